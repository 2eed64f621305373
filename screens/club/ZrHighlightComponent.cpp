// ZrHighlightComponent: the material bindings, the fade states and the glow of a distance.
#include "screens/club/ZrHighlightComponent.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "app/ZrGameStream.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "engine/frame/EnRenderer.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderObject.h"
#include "engine/material/EnFragmentMaterial.h"
#include "engine/material/EnMaterialInstance.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrEnHighlightMaterial.h"
#include "scene/ZrEngineUtils.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

ZR_SETTING_FLOAT(g_fHighlightComponentDefaultRed, "ZR_HIGHLIGHT_COMPONENT_DEFAULT_RED", ZrSettings::CATEGORY_TUNABLE,
                 1.0f);
ZR_SETTING_FLOAT(g_fHighlightComponentDefaultGreen, "ZR_HIGHLIGHT_COMPONENT_DEFAULT_GREEN",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fHighlightComponentDefaultBlue, "ZR_HIGHLIGHT_COMPONENT_DEFAULT_BLUE", ZrSettings::CATEGORY_TUNABLE,
                 1.0f);
ZR_SETTING_FLOAT(g_fHighlightComponentDefaultTime, "ZR_HIGHLIGHT_COMPONENT_DEFAULT_TIME", ZrSettings::CATEGORY_TUNABLE,
                 0.2f);
ZR_SETTING_FLOAT(g_fHighlightComponentDefaultNearDist, "ZR_HIGHLIGHT_COMPONENT_DEFAULT_NEAR_DIST",
                 ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fHighlightComponentDefaultFarDist, "ZR_HIGHLIGHT_COMPONENT_DEFAULT_FAR_DIST",
                 ZrSettings::CATEGORY_TUNABLE, 100.0f);
ZR_SETTING_FLOAT(g_fHighlightComponentDefaultNearExp, "ZR_HIGHLIGHT_COMPONENT_DEFAULT_NEAR_EXP",
                 ZrSettings::CATEGORY_TUNABLE, 2.5f);
ZR_SETTING_FLOAT(g_fHighlightComponentDefaultFarExp, "ZR_HIGHLIGHT_COMPONENT_DEFAULT_FAR_EXP",
                 ZrSettings::CATEGORY_TUNABLE, 0.875f);
ZR_SETTING_FLOAT(g_fHighlightComponentDefaultNearIntensity, "ZR_HIGHLIGHT_COMPONENT_DEFAULT_NEAR_INTENSITY",
                 ZrSettings::CATEGORY_TUNABLE, 1.25f);
ZR_SETTING_FLOAT(g_fHighlightComponentDefaultFarIntensity, "ZR_HIGHLIGHT_COMPONENT_DEFAULT_FAR_INTENSITY",
                 ZrSettings::CATEGORY_TUNABLE, 1.25f);

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrHighlightComponent, "ZrHighlightComponent", ZrEntityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrHighlightComponent, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrHighlightComponent::Descriptor, "ZrHighlightComponent::Descriptor", ZrDescriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrHighlightComponent_Descriptor, 6, nullptr)

namespace
{
constexpr f32 UNSET_COLOUR_EPSILON = 1.1920929e-7f;

ZrModel* ModelOf(const ZrEntity* entity)
{
    ZrSceneObject* object = entity ? entity->GetSceneObject() : nullptr;
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), ZrModel::GetStaticRtti()))
        return nullptr;
    return static_cast<ZrModel*>(object);
}

bool IsMaterialKind(const EnMaterial* material, const EnRTTI* record)
{
    return material && material->GetRTTI()->IsKindOf(record);
}

EnRenderObject* RenderObjectOf(const ZrMesh* mesh)
{
    return mesh ? EnDynamicCast<EnRenderObject>(mesh->GetEngineObject()) : nullptr;
}

// The drawn objects of a subtree, children first.
void CollectRenderObjects(EnAVObject* object, std::vector<EnRenderObject*>& out, u32 depth)
{
    if (!object || depth > 512)
        return;
    if (EnNode* node = EnDynamicCast<EnNode>(object))
        for (u32 i = 0; i < node->GetArrayCount(); ++i)
            CollectRenderObjects(node->GetAt(i), out, depth + 1);
    if (EnRenderObject* drawn = EnDynamicCast<EnRenderObject>(object))
        out.push_back(drawn);
}
} // namespace

//-----------------------------------------------------------------------------
// Descriptor
//-----------------------------------------------------------------------------

namespace
{
const ZrConstString16 ATTRIBUTE_COLOUR(u"color");
const ZrConstString16 ATTRIBUTE_TRANSITION_TIME(u"transition_time");
const ZrConstString16 ATTRIBUTE_EXPONENT(u"exponent");
const ZrConstString16 ATTRIBUTE_INTENSITY(u"intensity");
const ZrConstString16 ATTRIBUTE_DISTANCE(u"distance");
const ZrConstString16 CHILD_NEAR(u"near");
const ZrConstString16 CHILD_FAR(u"far");

// An attribute that is present must read; an absent one leaves the value.
bool ReadOptionalFloat(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& name, f32& out)
{
    return !node->FindAttributeValue(name) || stream.ReadFloatAttribute(node, name, out);
}

bool ReadRange(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& name, ZrHighlightComponent::Range& out)
{
    ZrXmlNode* child = node->FindChild(name);
    return !child || (ReadOptionalFloat(stream, child, ATTRIBUTE_EXPONENT, out.m_fExponent) &&
                      ReadOptionalFloat(stream, child, ATTRIBUTE_INTENSITY, out.m_fIntensity) &&
                      ReadOptionalFloat(stream, child, ATTRIBUTE_DISTANCE, out.m_fDistance));
}

void WriteRange(ZrXmlNode* node, const ZrStringBase16& name, const ZrHighlightComponent::Range& range)
{
    if (range.m_fDistance < 0.0f)
        return;
    ZrRefPtr<ZrXmlNode> child = node->AddChild(name);
    ZrGameStream::WriteFloatAttribute(child.Get(), ATTRIBUTE_EXPONENT, range.m_fExponent);
    ZrGameStream::WriteFloatAttribute(child.Get(), ATTRIBUTE_INTENSITY, range.m_fIntensity);
    ZrGameStream::WriteFloatAttribute(child.Get(), ATTRIBUTE_DISTANCE, range.m_fDistance);
}
} // namespace

bool ZrHighlightComponent::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoadAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return true;
    if (node->FindAttributeValue(ATTRIBUTE_COLOUR) && !stream.ReadVectorAttribute(node, ATTRIBUTE_COLOUR, m_vColour))
        return false;
    return ReadOptionalFloat(stream, node, ATTRIBUTE_TRANSITION_TIME, m_fTransitionTime);
}

bool ZrHighlightComponent::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    return !node || (ReadRange(stream, node, CHILD_NEAR, m_kNear) && ReadRange(stream, node, CHILD_FAR, m_kFar));
}

bool ZrHighlightComponent::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSaveAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return true;
    if (m_vColour.m_fX != 0.0f || m_vColour.m_fY != 0.0f || m_vColour.m_fZ != 0.0f)
        ZrGameStream::WriteVectorAttribute(node, ATTRIBUTE_COLOUR, m_vColour);
    if (m_fTransitionTime >= 0.0f)
        ZrGameStream::WriteFloatAttribute(node, ATTRIBUTE_TRANSITION_TIME, m_fTransitionTime);
    return true;
}

bool ZrHighlightComponent::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    if (ZrXmlNode* node = stream.GetCurrentSaveNode()) {
        WriteRange(node, CHILD_NEAR, m_kNear);
        WriteRange(node, CHILD_FAR, m_kFar);
    }
    return true;
}

ZrHighlightComponent::ZrHighlightComponent() = default;

bool ZrHighlightComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrEntityComponent::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())) {
        const Descriptor* own = static_cast<const Descriptor*>(descriptor);
        m_vColour = own->m_vColour;
        m_kNear = own->m_kNear;
        m_kFar = own->m_kFar;
        m_fTransitionTime = own->m_fTransitionTime;
    }
    return true;
}

void ZrHighlightComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

ZrHighlightComponent::~ZrHighlightComponent()
{
    DropBindings();
}

f32 ZrHighlightComponent::GetTransitionTime() const
{
    return m_fTransitionTime < 0.0f ? g_fHighlightComponentDefaultTime : m_fTransitionTime;
}

void ZrHighlightComponent::ComputeGlow(f32 d, ZrVec3& colour, f32& exponent) const
{
    const Range defaultNear{g_fHighlightComponentDefaultNearExp, g_fHighlightComponentDefaultNearIntensity,
                            g_fHighlightComponentDefaultNearDist};
    const Range defaultFar{g_fHighlightComponentDefaultFarExp, g_fHighlightComponentDefaultFarIntensity,
                           g_fHighlightComponentDefaultFarDist};
    const Range& nearEnd = m_kNear.m_fDistance < 0.0f ? defaultNear : m_kNear;
    const Range& farEnd = m_kFar.m_fDistance < 0.0f ? defaultFar : m_kFar;
    const f32 span = farEnd.m_fDistance - nearEnd.m_fDistance;
    // Equal ends: a step at the common distance rather than a division by zero.
    f32 k = span != 0.0f ? (d - nearEnd.m_fDistance) / span : (d >= farEnd.m_fDistance ? 1.0f : 0.0f);
    k = std::clamp(k, 0.0f, 1.0f);
    exponent = nearEnd.m_fExponent + k * (farEnd.m_fExponent - nearEnd.m_fExponent);
    const f32 intensity =
        (nearEnd.m_fIntensity + k * (farEnd.m_fIntensity - nearEnd.m_fIntensity)) * m_fIntensityFactor;
    const bool unset = std::fabs(m_vColour.m_fX) <= UNSET_COLOUR_EPSILON &&
                       std::fabs(m_vColour.m_fY) <= UNSET_COLOUR_EPSILON &&
                       std::fabs(m_vColour.m_fZ) <= UNSET_COLOUR_EPSILON;
    colour = unset ? ZrVec3(g_fHighlightComponentDefaultRed, g_fHighlightComponentDefaultGreen,
                            g_fHighlightComponentDefaultBlue)
                   : m_vColour;
    colour = ZrVec3(colour.m_fX * intensity, colour.m_fY * intensity, colour.m_fZ * intensity);
}

void ZrHighlightComponent::UseHighlightMaterials(bool on)
{
    m_bOnHighlight = on;
    for (Binding& binding : m_kBindings) {
        EnRenderObject* object = RenderObjectOf(binding.m_kMesh.Get());
        if (!object)
            continue;
        if (on) {
            // The glow material is made at the mesh's first glow: a model never hovered makes none.
            if (!binding.m_pHighlight)
                binding.m_pHighlight = ZrEngineUtils::GetHighlightMaterial(binding.m_pBase);
            if (!binding.m_pHighlight)
                continue;
            ZrEngineUtils::ApplyHighlight(object, binding.m_pHighlight);
            EnMaterialInstanceList::ApplyAndActivateMaterial(object, binding.m_pHighlight,
                                                             EnMaterialInstance::NO_EXTRA_DATA);
        } else if (binding.m_pHighlight) {
            EnMaterialInstanceList::SetActiveMaterial(object, binding.m_pOwn);
            ZrEngineUtils::RemoveHighlight(object, binding.m_pHighlight);
        }
    }
}

void ZrHighlightComponent::SetGlow(const ZrVec3& colour, f32 exponent)
{
    if (exponent > 0.0f)
        UseHighlightMaterials(true);
    else if (m_eState == STATE_OFF)
        UseHighlightMaterials(false);
    m_vGlowColour = colour;
    m_fGlowExponent = exponent;
    for (Binding& binding : m_kBindings) {
        if (EnRenderObject* object = RenderObjectOf(binding.m_kMesh.Get())) {
            ZrEngineUtils::SetHighlightColor(object, colour);
            ZrEngineUtils::SetHighlightExponent(object, exponent);
        }
    }
}

void ZrHighlightComponent::ApplyGlow(f32 d)
{
    ZrVec3 colour;
    f32 exponent = 0.0f;
    ComputeGlow(d, colour, exponent);
    m_vGlowColour = colour;
    m_fGlowExponent = exponent;
    for (Binding& binding : m_kBindings) {
        if (EnRenderObject* object = RenderObjectOf(binding.m_kMesh.Get())) {
            ZrEngineUtils::SetHighlightColor(object, colour);
            ZrEngineUtils::SetHighlightExponent(object, exponent);
        }
    }
}

void ZrHighlightComponent::Enable(bool on, f32 duration)
{
    if (on) {
        if (m_eState == STATE_OFF) {
            UseHighlightMaterials(true);
            m_eState = STATE_FADING_IN;
        } else if (m_eState == STATE_FADING_OUT) {
            m_eState = STATE_FADING_IN;
        } else {
            return;
        }
    } else {
        if (m_eState == STATE_OFF || m_eState == STATE_FADING_OUT)
            return;
        m_eState = STATE_FADING_OUT;
    }
    // The new fade starts from where the old one stood.
    if (m_fProgress < 0.0f)
        m_fProgress = 0.0f;
    else if (m_fProgress < 1.0f)
        m_fProgress = 1.0f - m_fProgress;
    m_fRemaining = duration;
}

void ZrHighlightComponent::DropBindings()
{
    if (m_bOnHighlight)
        UseHighlightMaterials(false);
    m_bOnHighlight = false;
    m_kBindings.clear();
    m_kModel = ZrRefPtr<ZrModel>();
    m_uModelMeshCount = 0;
    m_bGraphBound = false;
}

void ZrHighlightComponent::Bind(ZrModel* model)
{
    const bool wasOn = m_bOnHighlight;
    DropBindings();
    m_kModel = ZrRefPtr<ZrModel>(model);
    if (!model)
        return;
    m_uModelMeshCount = model->GetMeshCount();
    std::vector<ZrRefPtr<ZrMesh>> meshes;
    // A model made from a scene graph (a squad player's footballer) lists no meshes of its own, or only the graph's
    // parts by their level: the graph's meshes glow, bound only once a glow is asked for, so that a player never
    // hovered makes no glow materials.
    const bool fromGraph = model->GetMeshCount() == 0 || model->ListsOnlyGraphMeshes();
    if (!fromGraph)
        for (ZrMesh* mesh : model->GetMeshes())
            meshes.emplace_back(mesh);
    m_bGraphBound = fromGraph && (wasOn || m_eState != STATE_OFF);
    if (m_bGraphBound && model->GetSceneGraphRoot()) {
        std::vector<EnRenderObject*> drawn;
        CollectRenderObjects(model->GetSceneGraphRoot()->GetEngineObject(), drawn, 0);
        for (EnRenderObject* object : drawn)
            meshes.emplace_back(new ZrMesh(object, false, false));
    }
    for (const ZrRefPtr<ZrMesh>& kept : meshes) {
        ZrMesh* mesh = kept.Get();
        EnRenderObject* object = RenderObjectOf(mesh);
        EnMaterial* own = object ? EnMaterialInstanceList::GetActiveMaterial(object) : nullptr;
        // A mesh without a material of its own is drawn with the renderer's default: its glow is made from that one,
        // and switching off gives the mesh back to the default (no active material).
        EnMaterial* base = own;
        if (object && !own && EnRenderer::GetRenderer())
            base = EnRenderer::GetRenderer()->GetDefaultMaterial();
        // Fragment materials are the highlightable kind; a highlight material is never wrapped again.
        if (!IsMaterialKind(base, &EnFragmentMaterial::ms_RTTI) ||
            IsMaterialKind(base, &ZrEnHighlightMaterial::ms_RTTI))
            continue;
        m_kBindings.push_back(Binding{ZrRefPtr<ZrMesh>(mesh), own, static_cast<EnFragmentMaterial*>(base), nullptr});
    }
    // A glow that was showing goes on over the new meshes.
    if (wasOn || m_eState != STATE_OFF)
        UseHighlightMaterials(true);
}

f32 ZrHighlightComponent::CameraDistance() const
{
    const ZrEntity* entity = ZrEntity::DynamicCast(GetOwner());
    const ZrActivity* activity = entity ? entity->GetActivity() : nullptr;
    const ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    const ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    if (!camera)
        return 0.0f;
    const ZrVec3 a = entity->GetTranslation();
    const ZrVec3 b = camera->GetTranslation();
    const ZrVec3 delta(a.m_fX - b.m_fX, a.m_fY - b.m_fY, a.m_fZ - b.m_fZ);
    return std::sqrt(delta.SquaredLength());
}

void ZrHighlightComponent::Update(ZrUpdateContext& context)
{
    Step(context.GetUpdateTimeDelta(), CameraDistance());
}

void ZrHighlightComponent::Step(f32 elapsed, f32 distance)
{
    ZrModel* model = ModelOf(ZrEntity::DynamicCast(GetOwner()));
    // The model's mesh count stands for its change counter: meshes come and go through the model only.
    if (model != m_kModel.Get() || (model && model->GetMeshCount() != m_uModelMeshCount) ||
        (model && (model->GetMeshCount() == 0 || model->ListsOnlyGraphMeshes()) && !m_bGraphBound &&
         (m_bOnHighlight || m_eState != STATE_OFF)))
        Bind(model);
    if (!model)
        return;
    const f32 transition = GetTransitionTime();
    const f32 step = transition > 0.0f ? elapsed / transition : 1.0f;
    if (m_eState == STATE_ON) {
        if (m_fRemaining > 0.0f) {
            m_fRemaining -= step;
            if (m_fRemaining <= 0.0f)
                Enable(false, 0.0f);
        }
    } else if (m_eState == STATE_FADING_IN || m_eState == STATE_FADING_OUT) {
        m_fProgress += step;
        if (m_fProgress < 1.0f) {
            ApplyGlow(distance);
        } else if (m_eState == STATE_FADING_OUT) {
            UseHighlightMaterials(false);
            m_eState = STATE_OFF;
            m_fProgress = -1.0f;
        } else {
            ApplyGlow(distance);
            m_eState = STATE_ON;
            m_fProgress = -1.0f;
        }
    }
}

bool ZrHighlightComponent::OnDeactivate(bool bulk)
{
    DropBindings();
    return ZrEntityComponent::OnDeactivate(bulk);
}
