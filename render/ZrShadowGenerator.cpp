// ZrShadowGenerator: its technique enumeration, name conversions and the exclusion lists.
#include "render/ZrShadowGenerator.h"

#include "app/ZrErrorContext.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneObject.h"

#include <cstring>

namespace
{
ZrRttiEnumeratorType s_kTechniqueType("ZrShadowGenerator::Technique", 4, RTTI_MODULE_ENGINE,
                                      CLASS_INDEX_ZrShadowGenerator_Technique);
ZrRttiEnumeratorType* s_pTechniqueCache = nullptr;

struct TechniqueRow
{
    const char* m_pName;
    ZrShadowGenerator::Technique m_eValue;
};
// The names are the engine's shadow technique classes.
constexpr TechniqueRow TECHNIQUES[] = {
    {"EnStandardShadowTechnique", ZrShadowGenerator::TECHNIQUE_STANDARD},
    {"EnPCFShadowTechnique", ZrShadowGenerator::TECHNIQUE_PCF},
    {"EnVSMShadowTechnique", ZrShadowGenerator::TECHNIQUE_VSM},
};

void BuildShadowGenerator(ZrRttiGenericClass* type)
{
    for (const TechniqueRow& row : TECHNIQUES)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_eValue, &s_kTechniqueType);
}

EnNode* EngineNodeOf(ZrSceneGraphNode* node)
{
    EnAVObject* object = node ? node->GetEngineObject() : nullptr;
    return object && object->GetFlag(EnAVObject::FLAG_IS_NODE) ? static_cast<EnNode*>(object) : nullptr;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrShadowGenerator, "ZrShadowGenerator", ZrObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrShadowGenerator, 6, BuildShadowGenerator)

ZrShadowGenerator::ZrShadowGenerator() : m_spEngine(new EnShadowGenerator)
{
}

ZrShadowGenerator::~ZrShadowGenerator() = default;

ZrRttiEnumeratorType* ZrShadowGenerator::GetTechniqueType(ZrErrorContext& context)
{
    if (s_pTechniqueCache)
        return s_pTechniqueCache;
    ZrRttiGenericType* type = &s_kTechniqueType;
    if (ZrRttiClass::IsKindOf(type->GetRtti(), ZrRttiEnumeratorType::GetStaticRtti())) {
        s_pTechniqueCache = static_cast<ZrRttiEnumeratorType*>(type);
        return s_pTechniqueCache;
    }
    context.ReportError(ZrString8("Could not find an enumerator typefor ZrShadowGenerator::Technique\n"));
    return nullptr;
}

bool ZrShadowGenerator::TechniqueFromName(const ZrString8& name, Technique& out, ZrErrorContext& context)
{
    ZrRttiEnumeratorType* type = GetTechniqueType(context);
    if (!type)
        return false;
    const i32 index = type->FindEnumeratorConstantIndexByName(name.CStr());
    if (index < 0) {
        context.ReportError(ZrString8("Could not find a shadow technique named \"%1\"\n").Arg(name));
        return false;
    }
    ZrRttiArg value;
    type->GetEnumeratorConstantValue(u32(index), &value);
    out = Technique(ZrRttiArg::GetIntegerValue(&value));
    return true;
}

bool ZrShadowGenerator::TechniqueToName(ZrString8& out, u32 technique, ZrErrorContext& context)
{
    ZrRttiEnumeratorType* type = GetTechniqueType(context);
    if (!type)
        return false;
    for (u32 i = 0; i < type->GetTotEnumeratorConstants(); ++i) {
        ZrRttiArg value;
        type->GetEnumeratorConstantValue(i, &value);
        if (ZrRttiArg::GetIntegerValue(&value) == i64(technique)) {
            out = ZrString8(type->GetEnumeratorConstantName(i));
            return true;
        }
    }
    context.ReportError(ZrString8("Could not find a shadow technique for value \"%1\"\n").Arg(technique));
    return false;
}

bool ZrShadowGenerator::SetNodeUnaffected(ZrSceneGraphNode* node, bool remove, ZrShadowGenerator* generator, u32 list)
{
    EnNode* engine = EngineNodeOf(node);
    if (!engine || !generator)
        return false;
    EnShadowGenerator* shadows = generator->GetEngineGenerator();
    EnPtrList<EnNode>& nodes =
        list == UNAFFECTED_CASTERS ? shadows->GetUnaffectedCasterNodeList() : shadows->GetUnaffectedReceiverNodeList();
    if (remove) {
        nodes.Remove(engine);
        return true;
    }
    if (EnShadowGenerator::Contains(nodes, engine))
        return false;
    nodes.AddHead(engine);
    return true;
}

bool ZrShadowGenerator::UpdateSceneObjectExclusions(bool remove, ZrShadowGenerator* generator, ZrSceneObject* object)
{
    ZrSceneGraphNode* root = object ? object->GetSceneGraphRoot() : nullptr;
    if (!root || !EngineNodeOf(root))
        return true;
    bool result = true;
    if (!object->IsShadowCaster())
        result = SetNodeUnaffected(root, remove, generator, UNAFFECTED_CASTERS);
    if (object->IsShadowReceiver())
        return result;
    if (!result)
        return false;
    return SetNodeUnaffected(root, remove, generator, UNAFFECTED_RECEIVERS);
}
