// ZrSlowMotionEffect: its settings, the two constants setters, and the build of its targets and passes.
#include "screens/match/cameras/ZrSlowMotionEffect.h"

#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/frame/EnRenderer.h"
#include "engine/material/EnMaterial.h"
#include "engine/material/EnSingleShaderMaterial.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cmath>
#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSlowMotionEffect, "ZrSlowMotionEffect", ZrPostProcessingEffect, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrSlowMotionEffect, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSlowMotionEffect::Descriptor, "ZrSlowMotionEffect::Descriptor", ZrDescriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrSlowMotionEffect_Descriptor, 6, nullptr)

ZR_SETTING_UINT(g_uSlowMotionBlurNumSteps, "ZR_SLOW_MOTION_BLUR_NUM_STEPS", ZrSettings::CATEGORY_TUNABLE, 2);
ZR_SETTING_UINT(g_uSlowMotionBlurRadius, "ZR_SLOW_MOTION_BLUR_RADIUS", ZrSettings::CATEGORY_TUNABLE, 6);
ZR_SETTING_FLOAT(g_fSlowMotionBlurDistMult, "ZR_SLOW_MOTION_BLUR_DIST_MULT", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fSlowMotionBlurDecay, "ZR_SLOW_MOTION_BLUR_DECAY", ZrSettings::CATEGORY_TUNABLE, 0.9f);
ZR_SETTING_FLOAT(g_fSlowMotionBlurCenterOffsetX, "ZR_SLOW_MOTION_BLUR_CENTER_OFFSET_X", ZrSettings::CATEGORY_TUNABLE,
                 0.0f);
ZR_SETTING_FLOAT(g_fSlowMotionBlurCenterOffsetY, "ZR_SLOW_MOTION_BLUR_CENTER_OFFSET_Y", ZrSettings::CATEGORY_TUNABLE,
                 0.0f);
ZR_SETTING_FLOAT(g_fSlowMotionCenterDistanceBlurFactor, "ZR_SLOW_MOTION_CENTER_DISTANCE_BLUR_FACTOR",
                 ZrSettings::CATEGORY_TUNABLE, 1.25f);
ZR_SETTING_FLOAT(g_fSlowMotionCurrentStillWeight, "ZR_SLOW_MOTION_CURRENT_STILL_WEIGHT", ZrSettings::CATEGORY_TUNABLE,
                 0.5f);
// Per second.
ZR_SETTING_FLOAT(g_fSlowMotionAmountMaxSpeed, "ZR_SLOW_MOTION_AMOUNT_MAX_SPEED", ZrSettings::CATEGORY_TUNABLE, 2.0f);
// Per metre.
ZR_SETTING_FLOAT(g_fSlowMotionCameraMovementDecay, "ZR_SLOW_MOTION_CAMERA_MOVEMENT_DECAY",
                 ZrSettings::CATEGORY_TUNABLE, 0.625f);
// Per second.
ZR_SETTING_FLOAT(g_fSlowMotionTimeDecay, "ZR_SLOW_MOTION_TIME_DECAY", ZrSettings::CATEGORY_TUNABLE, 4.0f);

namespace
{
const ZrConstString16 SLOW_MOTION_ATTRIBUTE_AMOUNT(u"amount");
} // namespace

bool ZrSlowMotionEffect::Descriptor::StreamLoadAttributes(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoadAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    // An absent amount keeps the full strength; a present one must read.
    return !node || !node->FindAttributeValue(SLOW_MOTION_ATTRIBUTE_AMOUNT) ||
           stream.ReadFloatAttribute(node, SLOW_MOTION_ATTRIBUTE_AMOUNT, m_fAmount);
}

bool ZrSlowMotionEffect::Descriptor::StreamSaveAttributes(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSaveAttributes(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (node && m_fAmount != 1.0f)
        ZrGameStream::WriteFloatAttribute(node, SLOW_MOTION_ATTRIBUTE_AMOUNT, m_fAmount);
    return true;
}

bool ZrSlowMotionEffect::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrPostProcessingEffect::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        SetAmount(static_cast<const Descriptor*>(descriptor)->m_fAmount);
    return true;
}

void ZrSlowMotionEffect::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

namespace
{
// The creation flag of a render texture that a later pass reads.
constexpr u32 SLOW_MOTION_TEXTURE_FLAGS = 256;
} // namespace

ZrSlowMotionEffect::StepConstants::StepConstants(f32 sampleDistance, f32 amount)
    : m_fSampleDistance(sampleDistance), m_fTargetAmount(amount), m_fCurrentAmount(amount)
{
}

bool ZrSlowMotionEffect::StepConstants::SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width,
                                                     u32 height)
{
    if (!ConstantsSetter::SetConstants(click, frameCount, width, height))
        return false;
    const f32 centre[2] = {0.5f + g_fSlowMotionBlurCenterOffsetX, 0.5f + g_fSlowMotionBlurCenterOffsetY};
    const f32 distance = m_fSampleDistance * g_fSlowMotionBlurDistMult;
    ZrPostProcessingClick::SetShaderConstant("vBlurCenter", sizeof centre, centre);
    ZrPostProcessingClick::SetShaderConstant("fBlurSampleDist", 4, &distance);
    ZrPostProcessingClick::SetShaderConstant("fBlurSampleDecay", 4, &g_fSlowMotionBlurDecay);
    ZrPostProcessingClick::SetShaderConstant("fCenterDistBlurFactor", 4, &g_fSlowMotionCenterDistanceBlurFactor);
    ZrPostProcessingClick::SetShaderConstant("fCurrentStillWeight", 4, &g_fSlowMotionCurrentStillWeight);
    ZrPostProcessingClick::SetShaderConstant("fAmount", 4, &m_fCurrentAmount);
    return true;
}

void ZrSlowMotionEffect::StepConstants::Update(ZrUpdateContext& context)
{
    Advance(context.GetUpdateTimeDelta());
}

void ZrSlowMotionEffect::StepConstants::Advance(f32 seconds)
{
    const f32 most = std::max(0.0f, g_fSlowMotionAmountMaxSpeed * std::max(0.0f, seconds));
    const f32 gap = m_fTargetAmount - m_fCurrentAmount;
    // Within reach the target itself, so that no rounding leaves the effect a hair from its end.
    m_fCurrentAmount = std::fabs(gap) <= most ? m_fTargetAmount : m_fCurrentAmount + (gap > 0.0f ? most : -most);
}

bool ZrSlowMotionEffect::AccumulationConstants::SetConstants(ZrPostProcessingClick* click, u32 frameCount, u32 width,
                                                             u32 height)
{
    if (!ConstantsSetter::SetConstants(click, frameCount, width, height))
        return false;
    ZrPostProcessingClick::SetShaderConstant("fTimeDecay", 4, &m_fTimeDecay);
    return true;
}

void ZrSlowMotionEffect::AccumulationConstants::Update(ZrUpdateContext& context)
{
    ZrCamera* camera = context.GetCamera() ? context.GetCamera() : context.GetRenderCamera();
    Advance(camera ? camera->GetTranslation() : m_vLastCamera, context.GetUpdateTimeDelta());
}

void ZrSlowMotionEffect::AccumulationConstants::Advance(const ZrVec3& camera, f32 seconds)
{
    if (m_bFirstFrame) {
        m_fTimeDecay = 1.0f;
    } else {
        const f32 dx = camera.m_fX - m_vLastCamera.m_fX, dy = camera.m_fY - m_vLastCamera.m_fY,
                  dz = camera.m_fZ - m_vLastCamera.m_fZ;
        const f32 moved = std::sqrt(dx * dx + dy * dy + dz * dz);
        m_fTimeDecay = std::min(1.0f, moved * g_fSlowMotionCameraMovementDecay + seconds * g_fSlowMotionTimeDecay);
    }
    m_vLastCamera = camera;
    m_bFirstFrame = false;
}

ZrSlowMotionEffect::ZrSlowMotionEffect() = default;

ZrSlowMotionEffect::~ZrSlowMotionEffect()
{
    ReleaseResources();
}

ZrString8 ZrSlowMotionEffect::BlurMaterialName(u32 radius)
{
    return ZrString8((std::string("SlowMotionRadius") + std::to_string(radius)).c_str());
}

void ZrSlowMotionEffect::SetAmount(f32 amount)
{
    m_fAmount = amount;
    for (const ZrRefPtr<StepConstants>& step : m_aSteps)
        step->SetTargetAmount(amount);
}

void ZrSlowMotionEffect::Follow(bool slowMotion)
{
    const bool built = !m_aSteps.empty() && GetClickCount() != 0;
    // Built at amount 0 and then raised, so the passes ease in rather than start at full strength.
    SetAmount(slowMotion && built ? 1.0f : 0.0f);
    const bool easing = built && m_aSteps[0]->GetCurrentAmount() > 0.0f;
    SetEnabled(slowMotion || easing);
}

void ZrSlowMotionEffect::ReleaseResources()
{
    ZrPostProcessingEffect::ReleaseResources();
    m_spBlur = nullptr;
    m_spAccumulate = nullptr;
    m_aSteps.clear();
    m_spAccumulation = nullptr;
    EnRenderer* renderer = EnRenderer::GetRenderer();
    for (Target& target : m_aTargets) {
        if (target.m_spTexture && renderer)
            renderer->PurgeTexture(target.m_spTexture);
        target.m_spTexture = nullptr;
        target.m_spGroup = nullptr;
    }
}

bool ZrSlowMotionEffect::MakeTarget(Target& target, u32 width, u32 height)
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    if (!target.m_spTexture)
        target.m_spTexture = EnRenderedTexture::Create(width, height, renderer, EnTexture::FormatPreferences(),
                                                       SLOW_MOTION_TEXTURE_FLAGS);
    if (!target.m_spTexture) {
        ZR_LOG_ERROR("%s", "ZrSlowMotionEffect - error creating render texture\n");
        return false;
    }
    target.m_spGroup = EnRenderTargetGroup::Create(1u, renderer);
    if (!target.m_spGroup) {
        ZR_LOG_ERROR("%s", "ZrSlowMotionEffect - error creating render target group\n");
        return false;
    }
    if (!target.m_spGroup->AttachBuffer(target.m_spTexture->GetBuffer(), 0)) {
        ZR_LOG_ERROR("%s", "ZrSlowMotionEffect - error attaching buffer to render target group\n");
        return false;
    }
    return true;
}

EnRenderTargetGroup* ZrSlowMotionEffect::UpdateClicksInternal(EnRenderTargetGroup* output)
{
    EnRenderTargetGroup* source = ZrPostProcessingEffect::UpdateClicksInternal(output);
    if (!source)
        return nullptr;
    m_uSteps = g_uSlowMotionBlurNumSteps;
    m_uRadius = g_uSlowMotionBlurRadius;
    m_spBlur = EnSingleShaderMaterial::Create(BlurMaterialName(m_uRadius).CStr(), false);
    m_spAccumulate = EnSingleShaderMaterial::Create("AccumulateStills", false);
    const u32 w = source->GetWidth(0), h = source->GetHeight(0);
    Target& a = m_aTargets[0];
    Target& b = m_aTargets[1];
    Target& still = m_aTargets[2];
    if (!MakeTarget(a, w, h) || !MakeTarget(still, w, h) || (m_uSteps >= 2 && !MakeTarget(b, w, h)))
        return nullptr;
    // The stills start black once, and again whenever the chain is re-armed.
    AddInitClick(CreateInitClick(still.m_spGroup, false, false));
    m_spAccumulation = new AccumulationConstants();
    EnPointer<ZrPostProcessingClick> accumulate =
        new ZrPostProcessingClick("SlowMotion.AccumulateStills", m_spAccumulate, 1.0f, 1.0f);
    accumulate->SetTexture(0, a.m_spTexture);
    accumulate->SetRenderTargetGroup(still.m_spGroup);
    accumulate->AddConstantsSetter(m_spAccumulation.Get());
    AddClick(accumulate);

    f32 distance = 1.0f / f32(std::max(std::max(w, h), 1u));
    EnPointer<ZrPostProcessingClick> previous;
    m_aSteps.clear();
    for (u32 i = 0; i < m_uSteps; ++i) {
        const Target& input = (i % 2 == 0) ? a : b;
        if (previous)
            previous->SetRenderTargetGroup(input.m_spGroup);
        const std::string name = "SlowMotion.SlowmotionStep[" + std::to_string(i) + "]";
        EnPointer<ZrPostProcessingClick> step = new ZrPostProcessingClick(name.c_str(), m_spBlur, 1.0f, 1.0f);
        ZrRefPtr<StepConstants> constants(new StepConstants(distance, m_fAmount));
        step->SetTexture(0, input.m_spTexture);
        step->SetTexture(1, still.m_spTexture);
        step->AddConstantsSetter(constants.Get());
        m_aSteps.push_back(constants);
        AddClick(step);
        previous = step;
        distance *= f32(m_uRadius + 1);
    }
    if (previous)
        previous->SetRenderTargetGroup(source);
    return a.m_spGroup;
}

bool ZrSlowMotionEffect::IsDirtyInternal()
{
    return ZrPostProcessingEffect::IsDirtyInternal() || m_uSteps != g_uSlowMotionBlurNumSteps ||
           m_uRadius != g_uSlowMotionBlurRadius;
}
