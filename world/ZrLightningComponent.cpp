// ZrLightningComponent: the light and dark intervals, their descriptor and the switching schedule.
#include "world/ZrLightningComponent.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnLight.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrDynamicEffect.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"

namespace
{
constexpr u16 LIGHTNING_FLAGS = 6;
const ZrConstString16 NODE_LIGHT(u"light");
const ZrConstString16 NODE_DARK(u"dark");
const ZrConstString16 ATTRIBUTE_AVERAGE(u"average");
const ZrConstString16 ATTRIBUTE_VARIANCE(u"variance");
// 2^-31 as a float: a state of 1 .. 2^31 - 1 becomes a fraction of one.
constexpr f32 STATE_TO_FRACTION = 4.656613e-10f;

void BuildDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrLightningComponent::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetLightAverage>(type, "Prop_GetLightAverage");
    ZrRttiRegisterMethod<D, &D::Prop_SetLightAverage>(type, "Prop_SetLightAverage");
    ZrRttiRegisterMethod<D, &D::Prop_GetLightVariance>(type, "Prop_GetLightVariance");
    ZrRttiRegisterMethod<D, &D::Prop_SetLightVariance>(type, "Prop_SetLightVariance");
    ZrRttiRegisterMethod<D, &D::Prop_GetDarkAverage>(type, "Prop_GetDarkAverage");
    ZrRttiRegisterMethod<D, &D::Prop_SetDarkAverage>(type, "Prop_SetDarkAverage");
    ZrRttiRegisterMethod<D, &D::Prop_GetDarkVariance>(type, "Prop_GetDarkVariance");
    ZrRttiRegisterMethod<D, &D::Prop_SetDarkVariance>(type, "Prop_SetDarkVariance");
}

// One child's pair; absent children keep what the fields hold.
bool LoadPair(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& name, f32& average, f32& variance)
{
    ZrXmlNode* child = node->FindChild(name);
    if (!child)
        return true;
    return stream.ReadFloatAttribute(child, ATTRIBUTE_AVERAGE, average) &&
           stream.ReadFloatAttribute(child, ATTRIBUTE_VARIANCE, variance);
}

void SavePair(ZrXmlNode* node, const ZrStringBase16& name, f32 average, f32 variance)
{
    if (average == 1.0f && variance == 0.0f)
        return;
    ZrRefPtr<ZrXmlNode> child = node->AddChild(name);
    ZrGameStream::WriteFloatAttribute(child.Get(), ATTRIBUTE_AVERAGE, average);
    ZrGameStream::WriteFloatAttribute(child.Get(), ATTRIBUTE_VARIANCE, variance);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLightningComponent, "ZrLightningComponent", ZrComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrLightningComponent, LIGHTNING_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLightningComponent::Descriptor, "ZrLightningComponent::Descriptor", ZrDescriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrLightningComponent_Descriptor, LIGHTNING_FLAGS,
                             BuildDescriptor)

bool ZrLightningComponent::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    return node && LoadPair(stream, node, NODE_LIGHT, m_fLightAverage, m_fLightVariance) &&
           LoadPair(stream, node, NODE_DARK, m_fDarkAverage, m_fDarkVariance);
}

bool ZrLightningComponent::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    SavePair(node, NODE_LIGHT, m_fLightAverage, m_fLightVariance);
    SavePair(node, NODE_DARK, m_fDarkAverage, m_fDarkVariance);
    return true;
}

ZrLightningComponent::ZrLightningComponent() : m_kRandom(i32(g_kRandomizerGame.Draw() ^ SEED_MASK))
{
}

bool ZrLightningComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrComponent::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())) {
        const Descriptor* own = static_cast<const Descriptor*>(descriptor);
        SetIntervals(own->m_fLightAverage, own->m_fLightVariance, own->m_fDarkAverage, own->m_fDarkVariance);
    }
    return true;
}

void ZrLightningComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrLightningComponent::SetIntervals(f32 lightAverage, f32 lightVariance, f32 darkAverage, f32 darkVariance)
{
    m_fLightAverage = lightAverage;
    m_fLightVariance = lightVariance;
    m_fDarkAverage = darkAverage;
    m_fDarkVariance = darkVariance;
}

EnLight* ZrLightningComponent::FindLight() const
{
    const ZrEntity* owner = ZrRttiKindCast<const ZrEntity>(GetOwner());
    ZrSceneObject* object = owner ? owner->GetSceneObject() : nullptr;
    ZrDynamicEffect* effect = object ? ZrRttiKindCast<ZrDynamicEffect>(object) : nullptr;
    EnDynamicEffect* engine = effect ? effect->GetEngineEffect() : nullptr;
    return engine ? EnDynamicCast<EnLight>(engine) : nullptr;
}

void ZrLightningComponent::Update(ZrUpdateContext& context)
{
    EnLight* light = FindLight();
    if (!light)
        return;
    const f32 now = context.GetUpdateTime();
    if (m_fNextSwitchTime < 0.0f)
        m_fNextSwitchTime = now;
    for (u32 switches = 0; now >= m_fNextSwitchTime && switches < MAX_SWITCHES_PER_UPDATE; ++switches) {
        f32 average, variance;
        if (light->GetDimmer() > 0.0f) {
            m_fRememberedIntensity = light->GetDimmer();
            light->SetDimmer(0.0f);
            average = m_fDarkAverage;
            variance = m_fDarkVariance;
        } else {
            light->SetDimmer(m_fRememberedIntensity);
            average = m_fLightAverage;
            variance = m_fLightVariance;
        }
        const f32 r = f32(m_kRandom.Next());
        const f32 interval = average + variance * (r * STATE_TO_FRACTION - 0.5f);
        // Not positive (or NaN), the schedule would never move past the update time.
        m_fNextSwitchTime += interval >= MIN_INTERVAL ? interval : MIN_INTERVAL;
    }
}
