// ZrAtmosphere, ZrAtmosphereLevelComponent and ZrAtmospherePoint: the sky's set-up, attributes, sun link, HDR
// material switch and render click; the level component's forwarding; the point's blending; the classes'
// reflection.
#include "render/environment/ZrAtmosphere.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "engine/frame/EnShadowGenerator.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnRenderStateProperties.h"
#include "render/postprocessing/ZrHighDynamicRangeEffect.h"
#include "render/postprocessing/ZrPostProcessingManagerComponent.h"
#include "rtti/ZrCallbackList.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrLight.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrUpdateContext.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAtmosphere, "ZrAtmosphere", ZrComponentsTarget, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrAtmosphere, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAtmosphere::Descriptor, "ZrAtmosphere::Descriptor", ZrComponentsTarget::Descriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrAtmosphere_Descriptor, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAtmosphereLevelComponent, "ZrAtmosphereLevelComponent", ZrLevelComponent,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrAtmosphereLevelComponent, 6, nullptr)

namespace
{
void BuildAtmosphereComponentDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrAtmosphereLevelComponent::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetAtmosphere>(type, "Prop_GetAtmosphere");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAtmosphereLevelComponent::Descriptor, "ZrAtmosphereLevelComponent::Descriptor",
                             ZrDescriptor, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrAtmosphereLevelComponent_Descriptor, 6,
                             BuildAtmosphereComponentDescriptor)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAtmospherePoint, "ZrAtmospherePoint", ZrInterpolationPoint, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrAtmospherePoint, 6, nullptr)

namespace
{
const ZrConstString16 NAME_SUN_LIGHT(u"sun_light");
const ZrConstString16 NAME_ATMOSPHERE(u"atmosphere");
// The engine's directional lights, without and with a shadow generator.
constexpr u8 DIRECTIONAL_LIGHT = 3;
constexpr u8 DIRECTIONAL_SHADOW_LIGHT = 6;

class SunLinkHandler : public ZrAbstractHandler
{
public:
    bool Handle(uintptr_t requester, uintptr_t target) override
    {
        auto* owner = reinterpret_cast<ZrObject*>(requester);
        if (!owner || !ZrRttiClass::IsKindOf(owner->GetRtti(), ZrAtmosphere::GetStaticRtti()))
            return false;
        static_cast<ZrAtmosphere*>(owner)->LinkSunLight(reinterpret_cast<ZrObject*>(target));
        return true;
    }
};

ZrLight* LightOf(ZrObject* object)
{
    if (!object)
        return nullptr;
    if (ZrRttiClass::IsKindOf(object->GetRtti(), ZrLight::GetStaticRtti()))
        return static_cast<ZrLight*>(object);
    if (ZrRttiClass::IsKindOf(object->GetRtti(), ZrEntity::GetStaticRtti())) {
        ZrSceneObject* scene = static_cast<ZrEntity*>(object)->GetSceneObject();
        if (scene && ZrRttiClass::IsKindOf(scene->GetRtti(), ZrLight::GetStaticRtti()))
            return static_cast<ZrLight*>(scene);
    }
    return nullptr;
}

void RemoveFromCasterList(EnLight* light, EnNode* node)
{
    if (EnShadowGenerator* generator = light ? EnShadowGenerator::GetFromEffect(light) : nullptr) {
        generator->GetUnaffectedCasterNodeList().Remove(node);
        generator->GetUnaffectedReceiverNodeList().Remove(node);
    }
}
} // namespace

//-----------------------------------------------------------------------------
// descriptor
//-----------------------------------------------------------------------------

bool ZrAtmosphere::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrComponentsTarget::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    ZrString8 sun;
    if (!node || !stream.ReadStringAttribute(node, NAME_SUN_LIGHT, sun))
        return false;
    m_aSunNames.push_back(sun);
    return ReadSkyParameters(stream, node, m_kParameters);
}

bool ZrAtmosphere::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrComponentsTarget::Descriptor::StreamSave(stream))
        return false;
    if (m_aSunNames.empty()) {
        stream.ReportError(ZrConstString8("No sun name specified"));
        return false;
    }
    if (m_aSunNames.size() > 1) {
        stream.ReportError(ZrConstString8("More than one sunframe name specified"));
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    ZrGameStream::WriteStringAttribute(node, NAME_SUN_LIGHT, m_aSunNames[0]);
    WriteSkyParameters(node, m_kParameters);
    return true;
}

//-----------------------------------------------------------------------------
// the atmosphere
//-----------------------------------------------------------------------------

ZrAtmosphere::ZrAtmosphere() = default;

ZrAtmosphere::~ZrAtmosphere()
{
    if (m_spEnvironment)
        UnlinkSunLight();
}

void ZrAtmosphere::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrAtmosphere::Shutdown(bool bulk)
{
    if (m_spEnvironment)
        UnlinkSunLight();
    return ZrComponentsTarget::Shutdown(bulk);
}

bool ZrAtmosphere::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (m_spEnvironment)
        UnlinkSunLight();
    if (!ZrComponentsTarget::StreamInit(descriptor, context))
        return false;
    m_spEnvironment = new EnEnvironment();
    EnAtmosphere* scattering = m_spEnvironment->CreateAtmosphere();
    m_spSkyDome = new ZrEnSkyDome();
    m_spSkyDome->SetSkyMaterial(ZrEnSkyMaterial::Get(m_bHdr));
    m_spSkyDome->SetAtmosphere(scattering);
    m_spEnvironment->SetSky(m_spSkyDome);
    // The fog the sky click colours from the atmosphere and clears with (disabled for the scene).
    m_spEnvironment->CreateDefaultFogProperty();
    m_spSkyClick = nullptr;
    m_spSkyView = nullptr;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    const ZrSkyParameters& parameters = own->m_kParameters;
    for (u32 bit = 0; bit < ZrSkyParameters::BIT_COUNT; ++bit) {
        if (!parameters.Has(bit))
            continue;
        if (bit == ZrSkyParameters::BIT_FOG_COLOR)
            SetFogColor(parameters.m_kFogColor);
        else
            SetValue(bit, parameters.GetValue(bit));
    }
    ZrLinkProvider* provider = context ? context->GetLinkProvider() : nullptr;
    if (provider && !own->m_aSunNames.empty()) {
        ZrRefPtr<ZrCallbackList> handler(new ZrCallbackList());
        handler->PushBack(new SunLinkHandler(), LINK_KIND_LINK);
        handler->PushBack(new ZrDoNothingHandler(), LINK_KIND_UNLINK);
        ZrLinkProvider::Vector<ZrString8> names(own->m_aSunNames.begin(), own->m_aSunNames.end());
        provider->RequestLink(this, handler.Get(), names, 0);
    }
    return true;
}

void ZrAtmosphere::UnlinkSunLight()
{
    if (m_spSun && m_spSkyDome) {
        m_spSun->DetachAffectedNode(m_spSkyDome);
        RemoveFromCasterList(m_spSun, m_spSkyDome);
        m_spSkyDome->SetSunLight(nullptr);
    }
    m_spSun = nullptr;
}

void ZrAtmosphere::LinkSunLight(ZrObject* object)
{
    if (!object) {
        UnlinkSunLight();
        return;
    }
    ZrLight* light = LightOf(object);
    if (!light) {
        ZR_LOG_WARNING("Could not link atmosphere to sun light: \"%s\" is not associated with a light\n",
                       object->GetName().CStr());
        return;
    }
    EnDynamicEffect* effect = light->GetEngineEffect();
    const u8 kind = effect ? effect->GetEffectType() : EnDynamicEffect::NO_TYPE;
    if (kind != DIRECTIONAL_LIGHT && kind != DIRECTIONAL_SHADOW_LIGHT) {
        ZR_LOG_WARNING("Could not link atmosphere to sun light: \"%s\" is not a directional light\n",
                       object->GetName().CStr());
        return;
    }
    auto* sun = static_cast<EnLight*>(effect);
    if (sun == m_spSun || !m_spSkyDome)
        return;
    UnlinkSunLight();
    m_spSun = sun;
    // Joins the light's affected nodes and, with a shadow generator, its unaffected casters (no duplicates).
    m_spSkyDome->SetSunLight(sun);
}

void ZrAtmosphere::SetValue(u32 bit, f32 value)
{
    EnAtmosphere* scattering = GetScattering();
    if (!scattering || !m_spSkyDome)
        return;
    switch (bit) {
    case ZrSkyParameters::BIT_PHASE_CONSTANT: scattering->SetPhaseConstant(value); break;
    case ZrSkyParameters::BIT_SUN_SIZE: scattering->SetSunSizeMultiplier(value); break;
    case ZrSkyParameters::BIT_SUN_INTENSITY: scattering->SetSunIntensity(value); break;
    case ZrSkyParameters::BIT_RAYLEIGH_CONSTANT: scattering->SetRayleighConstant(value); break;
    case ZrSkyParameters::BIT_MIE_CONSTANT: scattering->SetMieConstant(value); break;
    case ZrSkyParameters::BIT_RED_WAVELENGTH: scattering->SetRedWavelength(value); break;
    case ZrSkyParameters::BIT_GREEN_WAVELENGTH: scattering->SetGreenWavelength(value); break;
    case ZrSkyParameters::BIT_BLUE_WAVELENGTH: scattering->SetBlueWavelength(value); break;
    case ZrSkyParameters::BIT_EXPOSURE: scattering->SetHDRExposure(value); break;
    case ZrSkyParameters::BIT_SKYDOME_RADIUS: m_spSkyDome->SetRadius(value); break;
    case ZrSkyParameters::BIT_SKYDOME_DETAIL: m_spSkyDome->SetDetail(value); break;
    case ZrSkyParameters::BIT_SKYDOME_DETAIL_AXIS_BIAS: m_spSkyDome->SetAxisBias(value); break;
    case ZrSkyParameters::BIT_SKYDOME_DETAIL_HORIZON_BIAS: m_spSkyDome->SetHorizonBias(value); break;
    default: break;
    }
}

f32 ZrAtmosphere::GetValue(u32 bit) const
{
    EnAtmosphere* scattering = GetScattering();
    if (!scattering || !m_spSkyDome)
        return 0.0f;
    switch (bit) {
    case ZrSkyParameters::BIT_PHASE_CONSTANT: return scattering->GetPhaseConstant();
    case ZrSkyParameters::BIT_SUN_SIZE: return scattering->GetSunSizeMultiplier();
    case ZrSkyParameters::BIT_SUN_INTENSITY: return scattering->GetSunIntensity();
    case ZrSkyParameters::BIT_RAYLEIGH_CONSTANT: return scattering->GetRayleighConstant();
    case ZrSkyParameters::BIT_MIE_CONSTANT: return scattering->GetMieConstant();
    case ZrSkyParameters::BIT_RED_WAVELENGTH: return scattering->GetRedWavelength();
    case ZrSkyParameters::BIT_GREEN_WAVELENGTH: return scattering->GetGreenWavelength();
    case ZrSkyParameters::BIT_BLUE_WAVELENGTH: return scattering->GetBlueWavelength();
    case ZrSkyParameters::BIT_EXPOSURE: return scattering->GetHDRExposure();
    case ZrSkyParameters::BIT_SKYDOME_RADIUS: return m_spSkyDome->GetRadius();
    case ZrSkyParameters::BIT_SKYDOME_DETAIL: return m_spSkyDome->GetDetail();
    case ZrSkyParameters::BIT_SKYDOME_DETAIL_AXIS_BIAS: return m_spSkyDome->GetAxisBias();
    // The horizon bias has no getter: points never read it back.
    default: return 0.0f;
    }
}

void ZrAtmosphere::SetFogColor(const ZrColor& color)
{
    if (!m_spEnvironment)
        return;
    EnFogProperty* fog = m_spEnvironment->GetFogProperty();
    if (!fog) {
        fog = m_spEnvironment->CreateDefaultFogProperty();
        m_spEnvironment->SetFogProperty(fog);
    }
    fog->SetFogColor(EnColor(color.m_fR, color.m_fG, color.m_fB));
}

ZrColor ZrAtmosphere::GetFogColor() const
{
    EnFogProperty* fog = m_spEnvironment ? m_spEnvironment->GetFogProperty() : nullptr;
    if (!fog)
        return ZrColor(0.0f, 0.0f, 0.0f);
    const EnColor& color = fog->GetFogColor();
    return ZrColor(color.m_fR, color.m_fG, color.m_fB);
}

bool ZrAtmosphere::GetFogFromAtmosphere() const
{
    return m_spEnvironment && m_spEnvironment->GetFogFromAtmosphere();
}

void ZrAtmosphere::SetFogFromAtmosphere(bool on)
{
    if (m_spEnvironment)
        m_spEnvironment->SetFogFromAtmosphere(on);
}

bool ZrAtmosphere::GetClearWithFog() const
{
    return m_spEnvironment && m_spEnvironment->GetClearWithFog();
}

void ZrAtmosphere::SetClearWithFog(bool on)
{
    if (m_spEnvironment)
        m_spEnvironment->SetClearWithFog(on);
}

bool ZrAtmosphere::FindHdr() const
{
    ZrLevel* level = m_pOwner ? m_pOwner->GetLevel() : nullptr;
    ZrComponent* found =
        level ? level->GetComponentByRtti(ZrPostProcessingManagerComponent::GetStaticRtti()) : nullptr;
    if (!found)
        return false;
    for (const ZrRefPtr<ZrPostProcessingEffect>& effect :
         static_cast<ZrPostProcessingManagerComponent*>(found)->GetEffects())
        if (effect && effect->IsEnabled() &&
            ZrRttiClass::IsKindOf(effect->GetRtti(), ZrHighDynamicRangeEffect::GetStaticRtti()))
            return true;
    return false;
}

void ZrAtmosphere::Update(ZrUpdateContext& context)
{
    UpdateComponents(context);
    if (m_spSkyView && context.GetCamera())
        m_spSkyView->SetCamera(context.GetCamera()->GetEnCamera());
    const bool hdr = FindHdr();
    if (hdr != m_bHdr && m_spSkyDome) {
        m_bHdr = hdr;
        m_spSkyDome->SetSkyMaterial(ZrEnSkyMaterial::Get(hdr));
    }
    // The sun's shadow generator may come after the link: the dome neither casts nor receives its shadows (a dome
    // round the whole scene would shade all of it).
    if (EnShadowGenerator* generator = m_spSun && m_spSkyDome ? EnShadowGenerator::GetFromEffect(m_spSun) : nullptr) {
        generator->AttachUnaffectedCasterNode(m_spSkyDome);
        generator->AttachUnaffectedReceiverNode(m_spSkyDome);
    }
    // The update pass publishes the atmosphere's constants (without it the sky and the fog stay black); the first
    // one also gives the dome its properties and effects.
    if (!m_spEnvironment)
        return;
    if (!m_bPropertiesApplied) {
        m_bPropertiesApplied = true;
        m_spEnvironment->UpdateProperties();
        m_spEnvironment->UpdateEffects();
    }
    m_spEnvironment->Update(context.GetUpdateTime());
}

bool ZrAtmosphere::OnTargetAttach()
{
    ZrLevel* level = m_pOwner ? m_pOwner->GetLevel() : nullptr;
    ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    EnViewRenderClick* click =
        m_spEnvironment ? m_spEnvironment->CreateSkyRenderClick(camera ? camera->GetEnCamera() : nullptr) : nullptr;
    m_spSkyClick = click;
    if (!click) {
        ZR_LOG_ERROR("ZrAtmosphere::OnTargetAttach error - could not create the atmosphere render click\n");
        return false;
    }
    if (!click->GetRTTI()->IsKindOf(&EnClassRecords::EnViewRenderClick)) {
        ZR_LOG_ERROR("ZrAtmosphere::OnTargetAttach error - the sky render clickis not of type \"%s\"\n",
                     EnClassRecords::EnViewRenderClick.GetName());
        m_spSkyClick = nullptr;
        return false;
    }
    EnRefList<EnRenderView>& views = click->GetViews();
    if (views.IsEmpty()) {
        ZR_LOG_ERROR("ZrAtmosphere::OnTargetAttach error - the sky view renderclick does not have a render view\n");
        m_spSkyClick = nullptr;
        return false;
    }
    EnRenderView* first = views.GetHeadPos()->m_pkElement;
    if (!first || !first->GetRTTI()->IsKindOf(&EnClassRecords::En3DRenderView)) {
        ZR_LOG_ERROR("ZrAtmosphere::OnTargetAttach error - the sky render viewis not of type \"%s\"\n",
                     EnClassRecords::En3DRenderView.GetName());
        m_spSkyClick = nullptr;
        return false;
    }
    if (views.GetHeadPos()->m_pkNext) {
        ZR_LOG_ERROR("ZrAtmosphere::OnTargetAttach error - the sky view renderclick has more than one a render "
                     "view\n");
        m_spSkyClick = nullptr;
        return false;
    }
    m_spSkyView = static_cast<En3DRenderView*>(first);
    if (ZrRendererManager* renderer = ZrRendererManager::Get())
        renderer->QueueRenderClick(click, ZrRendererManager::PASS_BACKGROUND);
    return true;
}

bool ZrAtmosphere::OnTargetDetach()
{
    if (m_spSkyClick)
        if (ZrRendererManager* renderer = ZrRendererManager::Get())
            renderer->QueueRemoveRenderClick(m_spSkyClick, ZrRendererManager::PASS_BACKGROUND);
    m_spSkyClick = nullptr;
    m_spSkyView = nullptr;
    UnlinkSunLight();
    return true;
}

//-----------------------------------------------------------------------------
// the level component
//-----------------------------------------------------------------------------

bool ZrAtmosphereLevelComponent::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    // The component's own element names the component's class, so the atmosphere is its "atmosphere" child
    // (class optional, or "path" to a file).
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    ZrXmlNode* child = node ? node->FindChild(NAME_ATMOSPHERE) : nullptr;
    if (!child) {
        stream.ReportError(ZrConstString8("An atmosphere component needs an <atmosphere> element"));
        return false;
    }
    ZrRefPtr<ZrObject> object = stream.LoadObject(child, ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH,
                                                  ZrAtmosphere::GetStaticRtti(), ZrAtmosphere::GetStaticRtti());
    if (!object)
        return false;
    m_kAtmosphere = static_cast<ZrAtmosphere*>(object.Get());
    return true;
}

bool ZrAtmosphereLevelComponent::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream) || !m_kAtmosphere)
        return false;
    ZrRefPtr<ZrXmlNode> child = stream.GetCurrentSaveNode()->AddChild(NAME_ATMOSPHERE);
    return stream.SaveObject(child.Get(), m_kAtmosphere.Get(), ZrSceneNames::NAME_CLASS, ZrSceneNames::NAME_PATH);
}

bool ZrAtmosphereLevelComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrLevelComponent::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        m_kAtmosphere = static_cast<const Descriptor*>(descriptor)->m_kAtmosphere;
    if (m_kAtmosphere)
        m_kAtmosphere->SetOwner(this);
    return true;
}

void ZrAtmosphereLevelComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrAtmosphereLevelComponent::Update(ZrUpdateContext& context)
{
    if (m_kAtmosphere)
        m_kAtmosphere->Update(context);
}

bool ZrAtmosphereLevelComponent::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    return !m_kAtmosphere || m_kAtmosphere->OnTargetAttach();
}

bool ZrAtmosphereLevelComponent::OnTargetDetach(bool bulk)
{
    if (m_kAtmosphere)
        m_kAtmosphere->OnTargetDetach();
    return ZrLevelComponent::OnTargetDetach(bulk);
}

//-----------------------------------------------------------------------------
// the point
//-----------------------------------------------------------------------------

ZrAtmospherePoint::ZrAtmospherePoint() : ZrInterpolationPoint(ZrSkyParameters::BIT_COUNT) {}

ZrAtmosphere* ZrAtmospherePoint::FindAtmosphere(ZrObject* target)
{
    if (target && ZrRttiClass::IsKindOf(target->GetRtti(), ZrAtmosphere::GetStaticRtti()))
        return static_cast<ZrAtmosphere*>(target);
    ZR_LOG_ERROR("Could not get a target of type \"%s\" from \"%s\"\n", "ZrAtmosphere",
                 target ? target->GetName().CStr() : "");
    return nullptr;
}

bool ZrAtmospherePoint::Load(ZrGameStream& stream)
{
    if (!ZrInterpolationPoint::Load(stream))
        return false;
    ZrSkyParameters read;
    if (!ReadSkyParameters(stream, stream.GetCurrentLoadNode(), read))
        return false;
    m_kParameters = read;
    m_uMask = read.m_uMask;
    return true;
}

bool ZrAtmospherePoint::Save(ZrGameStream& stream)
{
    if (!ZrInterpolationPoint::Save(stream))
        return false;
    m_kParameters.m_uMask = m_uMask;
    WriteSkyParameters(stream.GetCurrentSaveNode(), m_kParameters);
    return true;
}

void ZrAtmospherePoint::AddChangeFlags(const ZrInterpolationPoint& source, u32 bits)
{
    ZrInterpolationPoint::AddChangeFlags(source, bits);
    if (!ZrRttiClass::IsKindOf(source.GetRtti(), GetStaticRtti())) {
        ZR_LOG_ERROR("ZrAtmospherePoint::Assign error: other interpolation point is not of type ZrAtmospherePoint\n");
        return;
    }
    const ZrSkyParameters& other = static_cast<const ZrAtmospherePoint&>(source).m_kParameters;
    if (bits & (1u << ZrSkyParameters::BIT_FOG_COLOR))
        m_kParameters.m_kFogColor = other.m_kFogColor;
    for (u32 bit = 1; bit < ZrSkyParameters::BIT_COUNT; ++bit)
        if (bits & (1u << bit))
            m_kParameters.m_afValues[bit - 1] = other.m_afValues[bit - 1];
}

void ZrAtmospherePoint::Capture(ZrObject* target)
{
    ZrAtmosphere* atmosphere = FindAtmosphere(target);
    if (!atmosphere) {
        ZR_LOG_ERROR("ZrAtmospherePoint::ReadAttributes error: target is not of type ZrAtmosphere\n");
        return;
    }
    m_kParameters.m_kFogColor = atmosphere->GetFogColor();
    for (u32 bit = 1; bit < ZrSkyParameters::BIT_SKYDOME_DETAIL_HORIZON_BIAS; ++bit)
        m_kParameters.m_afValues[bit - 1] = atmosphere->GetValue(bit);
}

void ZrAtmospherePoint::Apply(ZrObject* target)
{
    ZrAtmosphere* atmosphere = FindAtmosphere(target);
    if (!atmosphere) {
        ZR_LOG_ERROR("ZrAtmospherePoint::ApplyAttributes error: target is not of type ZrAtmosphere\n");
        return;
    }
    for (u32 bit = 0; bit < ZrSkyParameters::BIT_COUNT; ++bit) {
        if (!(m_uMask & (1u << bit)))
            continue;
        if (bit == ZrSkyParameters::BIT_FOG_COLOR)
            atmosphere->SetFogColor(m_kParameters.m_kFogColor);
        else
            atmosphere->SetValue(bit, m_kParameters.m_afValues[bit - 1]);
    }
}

void ZrAtmospherePoint::BeginBlend()
{
    m_kParameters.m_kFogColor = ZrColor(0.0f, 0.0f, 0.0f);
    for (u32 bit = 1; bit < ZrSkyParameters::BIT_SKYDOME_DETAIL_HORIZON_BIAS; ++bit)
        m_kParameters.m_afValues[bit - 1] = 0.0f;
}

void ZrAtmospherePoint::Accumulate(const ZrInterpolationPoint& point, const f32* weights, u32 weightCount)
{
    if (!ZrRttiClass::IsKindOf(point.GetRtti(), GetStaticRtti())) {
        ZR_LOG_ERROR(
            "ZrAtmospherePoint::WeightedAdd error: other interpolation point is not of type ZrAtmospherePoint\n");
        return;
    }
    if (!weights || weightCount == 0)
        return;
    const ZrSkyParameters& other = static_cast<const ZrAtmospherePoint&>(point).m_kParameters;
    if (m_uMask & (1u << ZrSkyParameters::BIT_FOG_COLOR)) {
        const f32 w = WeightOf(weights, weightCount, 0);
        m_kParameters.m_kFogColor.m_fR += w * other.m_kFogColor.m_fR;
        m_kParameters.m_kFogColor.m_fG += w * other.m_kFogColor.m_fG;
        m_kParameters.m_kFogColor.m_fB += w * other.m_kFogColor.m_fB;
    }
    for (u32 bit = 1; bit < ZrSkyParameters::BIT_COUNT; ++bit)
        if (m_uMask & (1u << bit))
            m_kParameters.m_afValues[bit - 1] += WeightOf(weights, weightCount, bit) * other.m_afValues[bit - 1];
}
