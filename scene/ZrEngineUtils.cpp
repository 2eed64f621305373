// ZrEngineUtils: the tree searches, attaching with an effect, the forward vector, and the highlight material's
// request, cache and per-object constants.
#include "scene/ZrEngineUtils.h"

#include "core/ZrLogger.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnProperty.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnRefArray.h"
#include "engine/mesh/EnMesh.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrEnHighlightMaterial.h"
#include "scene/ZrSceneClassIndex.h"

#include <cstring>
#include <string>

namespace
{
void BuildEngineUtils(ZrRttiGenericClass* type)
{
    ZrRttiRegisterStaticFunction<&ZrEngineUtils::FillForwardComponent>(type, "FillForwardComponent");
}

const char* const CONSTANT_NAMES[] = {ZrEnHighlightMaterial::HIGHLIGHT_COLOR, ZrEnHighlightMaterial::HIGHLIGHT_EXPONENT,
                                      ZrEnHighlightMaterial::GLOW_COLOR, ZrEnHighlightMaterial::GLOW_FACTOR};
constexpr u32 CONSTANT_COUNT = 4;

// Held between StartMaterials and StopMaterials.
EnFixedString* s_pkNames = nullptr;
EnRefArray<ZrEnHighlightMaterial>* s_pkMaterials = nullptr;
EnPointer<EnMaterialNodeLibrary>* s_pspLibrary = nullptr;

EnFixedString ConstantName(u32 index)
{
    return s_pkNames ? s_pkNames[index] : EnFixedString(CONSTANT_NAMES[index]);
}

// The mesh library's record is matched by its name, which is unique among class records.
template <class Match>
EnObject* FindFirst(EnObject* object, const Match& match, u32 depth = 0)
{
    // Trees from damaged files may be deep: the search gives up below 512 levels rather than exhaust the stack.
    if (!object || depth > 512)
        return nullptr;
    if (match(object))
        return object;
    if (EnNode* node = EnDynamicCast<EnNode>(object))
        for (u32 i = node->GetArrayCount(); i-- > 0;)
            if (EnObject* found = FindFirst(node->GetAt(i), match, depth + 1))
                return found;
    return nullptr;
}

EnTimeController* FirstControllerOf(EnObjectNET* owner, const EnRTTI* record)
{
    for (EnTimeController* controller = owner->GetControllers(); controller; controller = controller->GetNext())
        if (controller->GetRTTI()->IsKindOf(record))
            return controller;
    return nullptr;
}

// The dynamic effect the object's effect state holds, lights first, or null.
EnDynamicEffect* HeldEffect(EnAVObject* object)
{
    EnRenderObject* render = EnDynamicCast<EnRenderObject>(object);
    EnDynamicEffectState* state = render ? render->GetEffectState() : nullptr;
    if (!state)
        return nullptr;
    EnDynamicEffect* first = nullptr;
    state->ForEachEffect([&first](EnDynamicEffect* effect) {
        if (!first)
            first = effect;
    });
    return first;
}

template <class T>
T* Constant(EnObjectNET* mesh, u32 index)
{
    return mesh ? EnDynamicCast<T>(mesh->GetExtraData(ConstantName(index))) : nullptr;
}

void SetThree(EnFloatsExtraData* data, const ZrVec3& value)
{
    if (!data)
        return;
    data->SetValue(0, value.m_fX);
    data->SetValue(1, value.m_fY);
    data->SetValue(2, value.m_fZ);
}

ZrEngineUtils::NodeLibraryLoader s_pLoader = nullptr;
ZrEngineUtils::MaterialSetup s_pMaterialSetup = nullptr;

// A library handed in wins; otherwise each new highlight material reads the file (the document cache keeps its tree).
EnPointer<EnMaterialNodeLibrary> LoadHighlightLibrary()
{
    if (s_pspLibrary && *s_pspLibrary)
        return *s_pspLibrary;
    return s_pLoader ? s_pLoader(ZrEngineUtils::HIGHLIGHT_LIBRARY_PATH) : EnPointer<EnMaterialNodeLibrary>();
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrEngineUtils, "ZrEngineUtils", ZrRttiObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrEngineUtils, 15,
                     BuildEngineUtils)

//-----------------------------------------------------------------------------
// Tree operations
//-----------------------------------------------------------------------------

EnObject* ZrEngineUtils::FindFirstOfClass(EnObject* object, const EnRTTI* record)
{
    return FindFirst(object, [record](EnObject* candidate) { return candidate->GetRTTI()->IsKindOf(record); });
}

EnObject* ZrEngineUtils::FindFirstMesh(EnObject* object)
{
    return FindFirst(object, [](EnObject* candidate) { return EnDynamicCast<EnMesh>(candidate) != nullptr; });
}

EnTimeController* ZrEngineUtils::FindController(EnObject* object, const EnRTTI* record)
{
    EnTimeController* found = nullptr;
    FindFirst(object, [record, &found](EnObject* candidate) {
        EnAVObject* spatial = EnDynamicCast<EnAVObject>(candidate);
        if (!spatial)
            return false;
        found = FirstControllerOf(spatial, record);
        for (auto* at = spatial->GetPropertyList().GetHeadPos(); at && !found; at = at->m_pkNext)
            found = FirstControllerOf(at->m_pkElement, record);
        return found != nullptr;
    });
    return found;
}

void ZrEngineUtils::AttachUnderNode(EnNode* parent, EnAVObject* object)
{
    if (!parent || !object)
        return;
    EnDynamicEffect* effect = HeldEffect(object);
    if (!effect) {
        parent->AttachChild(object);
        return;
    }
    EnDynamicEffect* clone = static_cast<EnDynamicEffect*>(effect->Clone());
    parent->AttachChild(clone);
    EnNode* holder = new EnNode;
    parent->AttachChild(holder);
    clone->AttachAffectedNode(holder);
    holder->AttachChild(object);
}

void ZrEngineUtils::FillForwardComponent(const ZrMat3& matrix, ZrVec3& result)
{
    result = ZrVec3(matrix[0], matrix[3], matrix[6]);
}

//-----------------------------------------------------------------------------
// The highlight material
//-----------------------------------------------------------------------------

void ZrEngineUtils::StartMaterials()
{
    if (s_pkNames)
        return;
    s_pkNames = new EnFixedString[CONSTANT_COUNT];
    for (u32 i = 0; i < CONSTANT_COUNT; ++i)
        s_pkNames[i] = EnFixedString(CONSTANT_NAMES[i]);
}

void ZrEngineUtils::StopMaterials()
{
    delete s_pkMaterials;
    s_pkMaterials = nullptr;
    delete s_pspLibrary;
    s_pspLibrary = nullptr;
    delete[] s_pkNames;
    s_pkNames = nullptr;
}

void ZrEngineUtils::SetHighlightNodeLibrary(EnMaterialNodeLibrary* library)
{
    if (!s_pspLibrary)
        s_pspLibrary = new EnPointer<EnMaterialNodeLibrary>;
    *s_pspLibrary = library;
}

void ZrEngineUtils::SetNodeLibraryLoader(NodeLibraryLoader loader)
{
    s_pLoader = loader;
}

void ZrEngineUtils::SetMaterialSetup(MaterialSetup setup)
{
    s_pMaterialSetup = setup;
}

u32 ZrEngineUtils::GetHighlightMaterialCount()
{
    return s_pkMaterials ? s_pkMaterials->GetCount() : 0;
}

ZrEnHighlightMaterial* ZrEngineUtils::GetHighlightMaterial(EnFragmentMaterial* base)
{
    if (!base)
        return nullptr;
    const std::string name = std::string(base->GetName().GetString() ? base->GetName().GetString() : "") + "_H";
    if (EnMaterial* existing = EnMaterial::GetMaterial(EnFixedString(name.c_str()))) {
        if (existing->GetRTTI()->IsKindOf(&ZrEnHighlightMaterial::ms_RTTI))
            return static_cast<ZrEnHighlightMaterial*>(existing);
        ZR_LOG_ERROR("Error: material \"%s\" is not of type ZrEnHighlightMaterial\n", name.c_str());
        return nullptr;
    }
    EnPointer<EnMaterialNodeLibrary> library = LoadHighlightLibrary();
    if (!library) {
        ZR_LOG_ERROR("Error loading material library for ZrEnHighlightMaterial\n");
        return nullptr;
    }
    ZrEnHighlightMaterial* material = new ZrEnHighlightMaterial(base, library);
    if (!s_pkMaterials)
        s_pkMaterials = new EnRefArray<ZrEnHighlightMaterial>;
    s_pkMaterials->Add(material);
    if (s_pMaterialSetup)
        s_pMaterialSetup(material);
    return material;
}

bool ZrEngineUtils::ApplyHighlight(EnObjectNET* mesh, ZrEnHighlightMaterial* material)
{
    if (!mesh || !material)
        return false;
    const f32 zero[3] = {0.0f, 0.0f, 0.0f};
    EnPointer<EnExtraData> data[CONSTANT_COUNT] = {new EnFloatsExtraData(3, zero), new EnFloatExtraData(1.0f),
                                                   new EnFloatsExtraData(3, zero), new EnFloatExtraData(0.0f)};
    bool all = true;
    for (u32 i = 0; i < CONSTANT_COUNT; ++i)
        all = mesh->AddExtraData(ConstantName(i), data[i]) && all;
    return all;
}

bool ZrEngineUtils::RemoveHighlight(EnObjectNET* mesh, ZrEnHighlightMaterial* material)
{
    if (!mesh || !material)
        return false;
    bool all = true;
    for (u32 i = 0; i < CONSTANT_COUNT; ++i)
        all = mesh->RemoveExtraData(ConstantName(i)) && all;
    return all;
}

void ZrEngineUtils::SetHighlightColor(EnObjectNET* mesh, const ZrVec3& color)
{
    SetThree(Constant<EnFloatsExtraData>(mesh, 0), color);
}

void ZrEngineUtils::SetHighlightExponent(EnObjectNET* mesh, f32 exponent)
{
    if (EnFloatExtraData* data = Constant<EnFloatExtraData>(mesh, 1))
        data->SetValue(exponent);
}

void ZrEngineUtils::SetGlowColor(EnObjectNET* mesh, const ZrVec3& color)
{
    SetThree(Constant<EnFloatsExtraData>(mesh, 2), color);
}

void ZrEngineUtils::SetGlowFactor(EnObjectNET* mesh, f32 factor)
{
    if (EnFloatExtraData* data = Constant<EnFloatExtraData>(mesh, 3))
        data->SetValue(factor);
}
