// ZrDynamicEffect: the type and active flag of its descriptor, the engine effect wrapped as the scene graph, and the
// affected nodes kept in step with the engine effect's list.
#include "scene/ZrDynamicEffect.h"

#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnLight.h"
#include "render/ZrShadowGenerator.h"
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
    ZrRttiRegisterMethod<D, &D::Prop_GetShadowGenerator>(type, "Prop_GetShadowGenerator");
    ZrRttiRegisterMethod<D, &D::Prop_SetShadowGenerator>(type, "Prop_SetShadowGenerator");
    ZrRttiRegisterMethod<D, &D::Prop_GetClassShadowGenerator>(type, "Prop_GetClassShadowGenerator");
    ZrRttiRegisterMethod<D, &D::Prop_SetClassShadowGenerator>(type, "Prop_SetClassShadowGenerator");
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

ZrDynamicEffect::Descriptor::Descriptor() = default;

ZrDynamicEffect::Descriptor::~Descriptor() = default;

void ZrDynamicEffect::Descriptor::Prop_SetActive(bool active)
{
    m_bActive = active;
    m_strActiveRaw.Clear();
}

void ZrDynamicEffect::Descriptor::Prop_SetShadowGenerator(ZrShadowGenerator* generator)
{
    if (generator == m_kShadowGenerator.Get())
        return;
    if (m_kShadowGenerator)
        m_kShadowGenerator->SetActive(false);
    m_kShadowGenerator = generator;
    if (m_kShadowGenerator)
        m_kShadowGenerator->SetActive(true);
}

const ZrRttiGenericClass* ZrDynamicEffect::Descriptor::Prop_GetClassShadowGenerator() const
{
    return m_kShadowGenerator ? m_kShadowGenerator->GetRtti() : nullptr;
}

void ZrDynamicEffect::Descriptor::Prop_SetClassShadowGenerator(const ZrRttiGenericClass* type)
{
    if (!type) {
        m_kShadowGenerator = nullptr;
        return;
    }
    if (type == Prop_GetClassShadowGenerator() || !ZrRttiClass::IsKindOf(type, ZrShadowGenerator::GetStaticRtti()))
        return;
    ZrRefPtr<ZrObject> object = ZrGameStream::CreateObject(type);
    if (object)
        m_kShadowGenerator = static_cast<ZrShadowGenerator*>(object.Get());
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
    m_kShadowGenerator = nullptr;
    if (ZrXmlNode* shadow = node->FindChild(ZrSceneNames::NAME_SHADOW)) {
        ZrRefPtr<ZrObject> object =
            stream.LoadObject(shadow, ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH,
                              ZrShadowGenerator::GetStaticRtti(), ZrShadowGenerator::GetStaticRtti());
        if (!object)
            return false;
        m_kShadowGenerator = static_cast<ZrShadowGenerator*>(object.Get());
    }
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
    if (m_kShadowGenerator) {
        ZrRefPtr<ZrXmlNode> shadow = node->AddChild(ZrSceneNames::NAME_SHADOW);
        if (!stream.SaveObject(shadow.Get(), m_kShadowGenerator.Get(), ZrSceneNames::NAME_CLASS,
                               ZrSceneNames::NAME_PATH))
            return false;
    }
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
    // Initialised already by its entity: the generator and the active flag stand.
    if (IsInitializedFrom(descriptor))
        return true;
    if (!ZrEffect::StreamInit(descriptor, context))
        return false;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())) {
        UpdateLightState();
        return true;
    }
    Descriptor* own = static_cast<Descriptor*>(descriptor);
    SetShadowGenerator(own->m_kShadowGenerator.Get(), context);
    SetActive(own->m_bActive);
    UpdateLightState();
    return true;
}

void ZrDynamicEffect::OnShutdown()
{
    if (EnDynamicCast<EnLight>(GetEngineEffect()))
        DetachAllAffected();
    SetShadowGenerator(nullptr, nullptr);
    ZrEffect::OnShutdown();
}

bool ZrDynamicEffect::OnAttach(ZrLevel* level)
{
    if (!ZrEffect::OnAttach(level))
        return false;
    return !m_kShadowGenerator || m_kShadowGenerator->AttachToLevel(level);
}

bool ZrDynamicEffect::OnDetach(ZrLevel* level, bool bulk)
{
    if (m_kShadowGenerator) {
        if (!m_kShadowGenerator->DetachFromLevel(level) || !m_kShadowGenerator->DetachFromDynamicEffect())
            return false;
        m_kShadowGenerator = nullptr;
    }
    return ZrEffect::OnDetach(level, bulk);
}

bool ZrDynamicEffect::SetShadowGenerator(ZrShadowGenerator* generator, ZrErrorContext* context)
{
    if (generator == m_kShadowGenerator.Get())
        return true;
    bool result = true;
    if (m_kShadowGenerator && !m_kShadowGenerator->DetachFromDynamicEffect()) {
        if (context)
            context->ReportError(ZrString8("Error detaching the shadow generator \"%1\" from the dynamic effect \"%2\"")
                                     .Arg(m_kShadowGenerator->GetDebugName())
                                     .Arg(GetDebugName()));
        result = false;
    }
    m_kShadowGenerator = generator;
    if (!generator)
        return result;
    if (!generator->AttachToDynamicEffect(this)) {
        if (context)
            context->ReportError(ZrString8("Error attaching the shadow generator \"%1\" to the dynamic effect \"%2\"")
                                     .Arg(generator->GetDebugName())
                                     .Arg(GetDebugName()));
        result = false;
    }
    return result;
}

bool ZrDynamicEffect::AttachAffectedObject(ZrSceneObject* object)
{
    if (!ZrEffect::AttachAffectedObject(object))
        return false;
    return !m_kShadowGenerator || m_kShadowGenerator->ExcludeObject(object);
}

bool ZrDynamicEffect::DetachAffectedObject(ZrSceneObject* object)
{
    const bool included = !m_kShadowGenerator || m_kShadowGenerator->IncludeObject(object);
    return ZrEffect::DetachAffectedObject(object) && included;
}

void ZrDynamicEffect::DetachAllAffected()
{
    if (m_kShadowGenerator)
        m_kShadowGenerator->ClearUnaffectedNodes();
    ZrEffect::DetachAllAffected();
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

u32 ZrDynamicEffect::GetAffectedNodeCount() const
{
    LockScope lock;
    return u32(m_kAffectedNodes.size());
}

bool ZrDynamicEffect::IsAffectedNode(ZrSceneGraphNode* node) const
{
    LockScope lock;
    return m_kAffectedNodes.count(node) != 0;
}

void ZrDynamicEffect::SetActive(bool active)
{
    // Under the lock: a worker's attach reads the flag and the engine switch together.
    LockScope lock;
    if (active == m_bActive)
        return;
    m_bActive = active;
    UpdateLightState();
}

void ZrDynamicEffect::SetVisibility(bool visible, u8 mask)
{
    LockScope lock;
    ZrEffect::SetVisibility(visible, mask);
    UpdateLightState();
}

void ZrDynamicEffect::UpdateLightState()
{
    // The whole switch holds the lock, so no attach from a worker falls between the nodes' detach and the engine
    // switch (it would leave its node in a switched-off light).
    LockScope lock;
    EnDynamicEffect* effect = GetEngineEffect();
    if (!effect)
        return;
    const bool on = m_bActive && ZrNodeVisibility::IsVisibleToCamera(GetSceneGraphRoot());
    if (effect->GetSwitch() == on)
        return;
    if (!on)
        for (ZrSceneGraphNode* node : m_kAffectedNodes)
            if (EnNode* engineNode = EngineNodeOf(node)) {
                effect->DetachAffectedNode(engineNode);
                RequestEffectsUpdate(node);
            }
    effect->SetSwitch(on);
    if (m_kShadowGenerator)
        m_kShadowGenerator->SetActive(on);
    if (on)
        for (ZrSceneGraphNode* node : m_kAffectedNodes)
            if (EnNode* engineNode = EngineNodeOf(node)) {
                effect->AttachAffectedNode(engineNode);
                RequestEffectsUpdate(node);
            }
}

namespace
{
void MarkGeneratorDirty(ZrShadowGenerator* generator)
{
    EnShadowGenerator* engine = generator ? generator->GetEngineGenerator() : nullptr;
    if (!engine)
        return;
    engine->SetFlag(EnShadowGenerator::FLAG_DIRTY, true);
    if (!engine->GetStatic())
        engine->MarkShadowMapsDirty();
}
} // namespace

bool ZrDynamicEffect::AttachAffectedNode(ZrSceneGraphNode* node)
{
    if (!node)
        return false;
    EnDynamicEffect* effect = GetEngineEffect();
    EnNode* engineNode = EngineNodeOf(node);
    LockScope lock;
    if (m_kAffectedNodes.count(node)) {
        ZR_LOG_ERROR("Node %s is already attached to %s\n", node->GetName(), GetDebugName().CStr());
        return false;
    }
    if (m_bActive && effect && effect->GetSwitch() && engineNode) {
        effect->AttachAffectedNode(engineNode);
        RequestEffectsUpdate(node);
    }
    MarkGeneratorDirty(m_kShadowGenerator.Get());
    m_kAffectedNodes.insert(node);
    return true;
}

bool ZrDynamicEffect::DetachAffectedNode(ZrSceneGraphNode* node)
{
    LockScope lock;
    if (!node || !m_kAffectedNodes.count(node)) {
        ZR_LOG_ERROR("Node %s is not attached to %s\n", node ? node->GetName() : "", GetDebugName().CStr());
        return false;
    }
    EnDynamicEffect* effect = GetEngineEffect();
    if (EnNode* engineNode = EngineNodeOf(node); effect && engineNode) {
        effect->DetachAffectedNode(engineNode);
        RequestEffectsUpdate(node);
    }
    MarkGeneratorDirty(m_kShadowGenerator.Get());
    m_kAffectedNodes.erase(node);
    return true;
}
