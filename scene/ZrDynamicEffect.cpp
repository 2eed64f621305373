// ZrDynamicEffect: the type and active flag of its descriptor, the engine effect wrapped as the scene graph, and the
// affected nodes kept in step with the engine effect's list.
#include "scene/ZrDynamicEffect.h"

#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnDynamicEffect.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneNames.h"

#include <algorithm>

namespace
{
ZrRttiEnumeratorType s_kTypeType("ZrDynamicEffect::Type", 4, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrDynamicEffect_Type);

struct EffectTypeRow
{
    ZrDynamicEffect::Type m_eValue;
    const char* m_pName;
    const ZrConstString16* m_pText;
};
const EffectTypeRow EFFECT_TYPES[] = {
    {ZrDynamicEffect::TYPE_AMBIENT, "Ambient", &ZrSceneNames::NAME_AMBIENT_LIGHT},
    {ZrDynamicEffect::TYPE_POINT, "Point", &ZrSceneNames::NAME_POINT_LIGHT},
    {ZrDynamicEffect::TYPE_DIRECTIONAL, "Directional", &ZrSceneNames::NAME_DIRECTIONAL_LIGHT},
    {ZrDynamicEffect::TYPE_SPOT, "Spot", &ZrSceneNames::NAME_SPOT_LIGHT},
    {ZrDynamicEffect::TYPE_TEXTURE_EFFECT, "Texture Effect", &ZrSceneNames::NAME_TEXTURE_EFFECT},
};

void BuildDynamicEffect(ZrRttiGenericClass* type)
{
    using C = ZrDynamicEffect;
    for (const EffectTypeRow& row : EFFECT_TYPES)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_eValue, &s_kTypeType);
    ZrRttiRegisterMethod<C, &C::IsActive>(type, "IsActive");
    ZrRttiRegisterMethod<C, &C::SetActive>(type, "SetActive");
}

void BuildDynamicEffectDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrDynamicEffect::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetTypeName>(type, "Prop_GetTypeName");
    ZrRttiRegisterMethod<D, &D::Prop_SetTypeName>(type, "Prop_SetTypeName");
    ZrRttiRegisterMethod<D, &D::Prop_GetActive>(type, "Prop_GetActive");
    ZrRttiRegisterMethod<D, &D::Prop_SetActive>(type, "Prop_SetActive");
}

bool IsTypeText(const ZrStringBase16& a, const ZrStringBase16& b)
{
    return a.Length() == b.Length() && std::char_traits<char16_t>::compare(a.CStr(), b.CStr(), a.Length()) == 0;
}

EnNode* EngineNodeOf(ZrSceneGraphNode* node)
{
    EnAVObject* object = node ? node->GetEngineObject() : nullptr;
    return object && object->GetFlag(EnAVObject::FLAG_IS_NODE) ? static_cast<EnNode*>(object) : nullptr;
}

void RequestEffectsUpdate(ZrSceneGraphNode* node)
{
    if (node->GetSceneGraph())
        node->GetSceneGraph()->RequestUpdate(ZrSceneGraph::UPDATE_EFFECTS);
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrDynamicEffect::Type>::Get()
{
    return &s_kTypeType;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDynamicEffect, "ZrDynamicEffect", ZrEffect, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrDynamicEffect, 6, BuildDynamicEffect)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDynamicEffect::Descriptor, "ZrDynamicEffect::Descriptor", ZrEffect::Descriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrDynamicEffect_Descriptor, 6,
                             BuildDynamicEffectDescriptor)

const ZrConstString16* ZrDynamicEffect::GetTypeText(u32 type)
{
    for (const EffectTypeRow& row : EFFECT_TYPES)
        if (row.m_eValue == type)
            return row.m_pText;
    return nullptr;
}

//-----------------------------------------------------------------------------
// ZrDynamicEffect::Descriptor
//-----------------------------------------------------------------------------

void ZrDynamicEffect::Descriptor::Prop_SetActive(bool active)
{
    m_bActive = active;
    m_strActiveRaw.Clear();
}

bool ZrDynamicEffect::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrEffect::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    ZrString16 text;
    if (!stream.ReadRequiredAttribute(node, ZrSceneNames::NAME_TYPE, text))
        return false;
    const EffectTypeRow* found = nullptr;
    for (const EffectTypeRow& row : EFFECT_TYPES)
        if (IsTypeText(*row.m_pText, text))
            found = &row;
    if (!found) {
        ZrString8 message("\"%1\" is not a valid type for %2. Possible type values are {%3, %4, %5, %6, %7}.");
        message = message.Arg(text).Arg(GetRtti()->GetTypeName());
        for (const EffectTypeRow& row : EFFECT_TYPES)
            message = message.Arg(*row.m_pText);
        stream.ReportError(message);
        return false;
    }
    m_eType = found->m_eValue;
    m_strActiveRaw.Clear();
    if (node->HasAttribute(ZrSceneNames::NAME_ACTIVE) &&
        !stream.ReadBoolAttribute(node, ZrSceneNames::NAME_ACTIVE, m_bActive, &m_strActiveRaw))
        return false;
    return true;
}

bool ZrDynamicEffect::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrEffect::Descriptor::StreamSave(stream))
        return false;
    const ZrConstString16* text = GetTypeText(m_eType);
    if (!text) {
        stream.ReportError(
            ZrString8("Invalid effect type \"%1\"for dynamic effect \"%2\"").Arg(u32(m_eType)).Arg(m_strName));
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    node->SetAttribute(ZrSceneNames::NAME_TYPE, *text);
    ZrGameStream::WriteBoolAttribute(node, ZrSceneNames::NAME_ACTIVE, m_bActive, m_strActiveRaw);
    return true;
}

//-----------------------------------------------------------------------------
// ZrDynamicEffect
//-----------------------------------------------------------------------------

ZrDynamicEffect::ZrDynamicEffect() = default;

ZrDynamicEffect::~ZrDynamicEffect() = default;

void ZrDynamicEffect::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrDynamicEffect::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrEffect::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        SetActive(static_cast<Descriptor*>(descriptor)->m_bActive);
    UpdateLightState();
    return true;
}

void ZrDynamicEffect::CreateSceneGraph(ZrRefPtr<ZrSceneGraph>& out, ZrSceneObject::Descriptor* descriptor,
                                       ZrTaskContext* taskContext, ZrLinkProvider* provider)
{
    Descriptor* own = descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())
                          ? static_cast<Descriptor*>(descriptor)
                          : nullptr;
    EnPointer<EnDynamicEffect> effect(CreateEngineEffect(own, taskContext, provider));
    out = effect ? new ZrSceneGraph(effect) : nullptr;
}

EnDynamicEffect* ZrDynamicEffect::CreateEngineEffect(Descriptor*, ZrTaskContext*, ZrErrorContext* context)
{
    const ZrString8 text =
        ZrString8("The effect type is not valid for this a class of type \"%1\"").Arg(GetRtti()->GetTypeName());
    if (context)
        context->ReportError(text);
    else
        ZR_LOG_WARNING("%s\n", text.CStr());
    return nullptr;
}

EnDynamicEffect* ZrDynamicEffect::GetEngineEffect() const
{
    ZrSceneGraphNode* root = GetSceneGraphRoot();
    return root ? EnDynamicCast<EnDynamicEffect>(root->GetEngineObject()) : nullptr;
}

void ZrDynamicEffect::SetActive(bool active)
{
    if (active == m_bActive)
        return;
    m_bActive = active;
    UpdateLightState();
}

void ZrDynamicEffect::SetVisibility(bool visible, u8 mask)
{
    ZrEffect::SetVisibility(visible, mask);
    UpdateLightState();
}

void ZrDynamicEffect::UpdateLightState()
{
    EnDynamicEffect* effect = GetEngineEffect();
    if (!effect)
        return;
    const bool on = m_bActive && ZrNodeVisibility::IsVisibleToCamera(GetSceneGraphRoot());
    if (effect->GetSwitch() == on)
        return;
    for (ZrSceneGraphNode* node : m_kAffectedNodes) {
        EnNode* engineNode = EngineNodeOf(node);
        if (!engineNode)
            continue;
        if (on)
            effect->AttachAffectedNode(engineNode);
        else
            effect->DetachAffectedNode(engineNode);
        RequestEffectsUpdate(node);
    }
    effect->SetSwitch(on);
}

bool ZrDynamicEffect::AttachToNode(ZrSceneGraphNode* node)
{
    if (!node)
        return false;
    EnDynamicEffect* effect = GetEngineEffect();
    EnNode* engineNode = EngineNodeOf(node);
    if (std::find(m_kAffectedNodes.begin(), m_kAffectedNodes.end(), node) != m_kAffectedNodes.end()) {
        ZR_LOG_ERROR("Node %s is already attached to %s\n", node->GetName(), GetDebugName().CStr());
        return false;
    }
    if (m_bActive && effect && effect->GetSwitch() && engineNode) {
        effect->AttachAffectedNode(engineNode);
        RequestEffectsUpdate(node);
    }
    m_kAffectedNodes.push_back(node);
    return true;
}

bool ZrDynamicEffect::DetachFromNode(ZrSceneGraphNode* node)
{
    auto found = std::find(m_kAffectedNodes.begin(), m_kAffectedNodes.end(), node);
    if (!node || found == m_kAffectedNodes.end()) {
        ZR_LOG_ERROR("Node %s is not attached to %s\n", node ? node->GetName() : "", GetDebugName().CStr());
        return false;
    }
    EnDynamicEffect* effect = GetEngineEffect();
    if (EnNode* engineNode = EngineNodeOf(node); effect && engineNode) {
        effect->DetachAffectedNode(engineNode);
        RequestEffectsUpdate(node);
    }
    m_kAffectedNodes.erase(found);
    return true;
}
