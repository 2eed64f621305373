// ZrSlowMotionEffect tests on the recording device: the targets and passes built for 2, 1 and 3 steps (which
// target each pass reads and writes), the blur material named by the radius, a step count or radius change asking
// for a rebuild, the constants of each pass, the amount's bounded easing and the stills' decay from time and
// camera movement; the effect's and its descriptor's reflection and the stored amount.
#include "screens/match/cameras/ZrSlowMotionEffect.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "core/ZrRefPtr.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"
#include "core/ZrSettings.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/material/EnMaterial.h"
#include "scene/ZrUpdateContext.h"
#include "app/ZrLevel.h"
#include "match/ZrMatchActivity.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrHeadlessMatch.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestSystemStart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
f32 SlowMotionFloatAt(const ZrPostProcessingClick::ConstantRecord* record, u32 index)
{
    f32 value;
    std::memcpy(&value, record->m_auData + 4 * index, 4);
    return value;
}

class SlowMotionEffectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSystem({});
        m_spRenderer = new EnRecordingRenderer(1280, 720);
        m_spOutput = m_spRenderer->GetDefaultRenderTargetGroup();
    }
    void TearDown() override
    {
        ZrSettings::SetUintUnsafe("ZR_SLOW_MOTION_BLUR_NUM_STEPS", 2);
        ZrSettings::SetUintUnsafe("ZR_SLOW_MOTION_BLUR_RADIUS", 6);
    }
    ZrPostProcessingClick* Click(ZrSlowMotionEffect& effect, u32 index) const
    {
        return static_cast<ZrPostProcessingClick*>(effect.GetClick(effect.GetInitClickCount() + index));
    }
    EnTestEngineScope m_kEngine;
    EnPointer<EnRecordingRenderer> m_spRenderer;
    EnPointer<EnRenderTargetGroup> m_spOutput;
};
} // namespace

TEST_F(SlowMotionEffectTest, ThePassesReadAndWriteTheirTargetsForTwoOneAndThreeSteps)
{
    const struct
    {
        u32 m_uSteps;
        bool m_bTargetB;
    } cases[] = {{2, true}, {1, false}, {3, true}};
    for (const auto& c : cases) {
        ZrSettings::SetUintUnsafe("ZR_SLOW_MOTION_BLUR_NUM_STEPS", c.m_uSteps);
        ZrRefPtr<ZrSlowMotionEffect> effect(new ZrSlowMotionEffect());
        effect->SetEnabled(true);
        EnRenderTargetGroup* input = effect->UpdateClicks(m_spOutput);
        ASSERT_NE(input, nullptr) << c.m_uSteps;
        EXPECT_EQ(input, effect->GetTargetA());
        EXPECT_EQ(effect->GetTargetB() != nullptr, c.m_bTargetB) << c.m_uSteps;
        ASSERT_NE(effect->GetStillTarget(), nullptr);
        EXPECT_EQ(effect->GetStepCount(), c.m_uSteps);
        EXPECT_EQ(effect->GetInitClickCount(), 1u) << "the stills are cleared once";
        ASSERT_EQ(effect->GetClickCount(), 2u + c.m_uSteps);
        ZrPostProcessingClick* accumulate = Click(*effect, 0);
        EXPECT_STREQ(accumulate->GetName(), "SlowMotion.AccumulateStills");
        EXPECT_EQ(accumulate->GetRenderTargetGroup(), effect->GetStillTarget());
        ASSERT_NE(accumulate->GetTexture(0), nullptr) << "target A's texture";
        EXPECT_STREQ(accumulate->GetMaterial()->GetName().GetString(), "AccumulateStills");
        for (u32 i = 0; i < c.m_uSteps; ++i) {
            ZrPostProcessingClick* step = Click(*effect, 1 + i);
            EXPECT_EQ(std::string(step->GetName()), "SlowMotion.SlowmotionStep[" + std::to_string(i) + "]");
            EXPECT_STREQ(step->GetMaterial()->GetName().GetString(), "SlowMotionRadius6");
            const bool last = i + 1 == c.m_uSteps;
            EnRenderTargetGroup* writes =
                last ? m_spOutput.Get() : (i % 2 == 0 ? effect->GetTargetB() : effect->GetTargetA());
            EXPECT_EQ(step->GetRenderTargetGroup(), writes) << c.m_uSteps << " steps, step " << i;
            // Even steps read target A (what the scene drew), odd ones target B.
            if (i % 2 == 0)
                EXPECT_EQ(step->GetTexture(0), accumulate->GetTexture(0)) << i;
            else
                EXPECT_NE(step->GetTexture(0), accumulate->GetTexture(0)) << i;
            EXPECT_NE(step->GetTexture(1), nullptr) << "the stills";
            EXPECT_NE(step->GetTexture(1), step->GetTexture(0));
        }
        effect->ReleaseResources();
        EXPECT_EQ(effect->GetClickCount(), 0u);
        EXPECT_EQ(effect->GetTargetA(), nullptr);
        EXPECT_EQ(effect->GetStillTarget(), nullptr);
        EXPECT_EQ(effect->GetBlurMaterial(), nullptr);
    }
}

TEST_F(SlowMotionEffectTest, AStepCountOrRadiusChangeAsksForARebuildAndTheRadiusNamesTheBlur)
{
    ZrRefPtr<ZrSlowMotionEffect> effect(new ZrSlowMotionEffect());
    effect->SetEnabled(true);
    ASSERT_NE(effect->UpdateClicks(m_spOutput), nullptr);
    EXPECT_FALSE(effect->NeedsRebuild());
    const struct
    {
        const char* m_pKey;
        u32 m_uValue;
    } cases[] = {{"ZR_SLOW_MOTION_BLUR_RADIUS", 4}, {"ZR_SLOW_MOTION_BLUR_NUM_STEPS", 3},
                 {"ZR_SLOW_MOTION_BLUR_NUM_STEPS", 1}};
    for (const auto& c : cases) {
        ZrSettings::SetUintUnsafe(c.m_pKey, c.m_uValue);
        EXPECT_TRUE(effect->NeedsRebuild()) << c.m_pKey << " " << c.m_uValue;
        ZrSettings::SetUintUnsafe("ZR_SLOW_MOTION_BLUR_NUM_STEPS", 2);
        ZrSettings::SetUintUnsafe("ZR_SLOW_MOTION_BLUR_RADIUS", 6);
        EXPECT_FALSE(effect->NeedsRebuild());
    }
    EXPECT_STREQ(ZrSlowMotionEffect::BlurMaterialName(6).CStr(), "SlowMotionRadius6");
    EXPECT_STREQ(ZrSlowMotionEffect::BlurMaterialName(12).CStr(), "SlowMotionRadius12");
}

TEST_F(SlowMotionEffectTest, EachPassSamplesRadiusPlusOneTimesFartherAndSendsItsConstants)
{
    ZrSettings::SetUintUnsafe("ZR_SLOW_MOTION_BLUR_NUM_STEPS", 3);
    ZrSettings::SetFloatUnsafe("ZR_SLOW_MOTION_BLUR_CENTER_OFFSET_X", 0.1f);
    ZrSettings::SetFloatUnsafe("ZR_SLOW_MOTION_BLUR_DIST_MULT", 2.0f);
    ZrRefPtr<ZrSlowMotionEffect> effect(new ZrSlowMotionEffect());
    effect->SetEnabled(true);
    ASSERT_NE(effect->UpdateClicks(m_spOutput), nullptr);
    ASSERT_EQ(effect->GetStepConstants().size(), 3u);
    const f32 distances[3] = {1.0f / 1280.0f, 7.0f / 1280.0f, 49.0f / 1280.0f};
    for (u32 i = 0; i < 3; ++i) {
        ZrSlowMotionEffect::StepConstants* step = effect->GetStepConstants()[i].Get();
        EXPECT_FLOAT_EQ(step->GetSampleDistance(), distances[i]) << i;
        ZrPostProcessingClick::ClearRecords();
        ASSERT_TRUE(step->SetConstants(nullptr, 0, 1280, 720));
        const ZrPostProcessingClick::ConstantRecord* centre = ZrPostProcessingClick::FindRecord("vBlurCenter");
        ASSERT_NE(centre, nullptr);
        EXPECT_EQ(centre->m_uSize, 8u);
        EXPECT_FLOAT_EQ(SlowMotionFloatAt(centre, 0), 0.6f);
        EXPECT_FLOAT_EQ(SlowMotionFloatAt(centre, 1), 0.5f);
        const struct
        {
            const char* m_pName;
            f32 m_fValue;
        } rows[] = {{"fBlurSampleDist", 2.0f * distances[i]}, {"fBlurSampleDecay", 0.9f},
                    {"fCenterDistBlurFactor", 1.25f}, {"fCurrentStillWeight", 0.5f}, {"fAmount", 1.0f}};
        for (const auto& row : rows) {
            const ZrPostProcessingClick::ConstantRecord* record = ZrPostProcessingClick::FindRecord(row.m_pName);
            ASSERT_NE(record, nullptr) << row.m_pName;
            EXPECT_FLOAT_EQ(SlowMotionFloatAt(record, 0), row.m_fValue) << row.m_pName;
        }
    }
    ZrSettings::SetFloatUnsafe("ZR_SLOW_MOTION_BLUR_CENTER_OFFSET_X", 0.0f);
    ZrSettings::SetFloatUnsafe("ZR_SLOW_MOTION_BLUR_DIST_MULT", 1.0f);
}

TEST_F(SlowMotionEffectTest, AnAmountChangeOfOneTakesHalfASecondAtTheDefaultSpeed)
{
    ZrRefPtr<ZrSlowMotionEffect> effect(new ZrSlowMotionEffect());
    effect->SetEnabled(true);
    effect->SetAmount(0.0f);
    ASSERT_NE(effect->UpdateClicks(m_spOutput), nullptr);
    for (const auto& step : effect->GetStepConstants())
        EXPECT_EQ(step->GetCurrentAmount(), 0.0f) << "built at the amount set";
    const struct
    {
        f32 m_fFrom, m_fTo, m_fDelta;
    } cases[] = {{0.0f, 1.0f, 0.04f}, {1.0f, 0.0f, 0.04f}, {0.0f, 1.0f, 0.1f}, {0.25f, 0.75f, 0.02f}};
    for (const auto& c : cases) {
        effect->SetAmount(c.m_fFrom);
        ZrUpdateContext jump;
        jump.SetUpdateTimeDelta(10.0f);
        effect->Update(jump);
        effect->SetAmount(c.m_fTo);
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(c.m_fDelta);
        f32 elapsed = 0.0f;
        while (effect->GetStepConstants()[0]->GetCurrentAmount() != c.m_fTo && elapsed < 5.0f) {
            effect->Update(context);
            elapsed += c.m_fDelta;
            for (const auto& step : effect->GetStepConstants())
                EXPECT_EQ(step->GetCurrentAmount(), effect->GetStepConstants()[0]->GetCurrentAmount());
        }
        const f32 least = std::abs(c.m_fTo - c.m_fFrom) / 2.0f;
        EXPECT_GE(elapsed + 1e-4f, least) << c.m_fFrom << " -> " << c.m_fTo;
        EXPECT_LT(elapsed, least + c.m_fDelta + 1e-4f);
    }
}

TEST(SlowMotionStillsTest, TheStillsFollowFastWhileTheCameraMovesAndSlowlyWhileItStands)
{
    ZrTestStartSystem({});
    ZrRefPtr<ZrSlowMotionEffect::AccumulationConstants> stills(new ZrSlowMotionEffect::AccumulationConstants());
    EXPECT_TRUE(stills->IsFirstFrame());
    const struct
    {
        ZrVec3 m_vCamera;
        f32 m_fSeconds, m_fDecay;
    } cases[] = {{{5.0f, 2.0f, 1.0f}, 0.04f, 1.0f},   // the first frame takes the picture whole
                 {{5.0f, 2.0f, 1.0f}, 0.04f, 0.16f},  // standing: time alone
                 {{5.0f, 3.0f, 1.0f}, 0.04f, 0.785f}, // a metre: 0.625 more
                 {{5.0f, 3.0f, 1.0f}, 0.0f, 0.0f},    // no time, no movement: the stills stay
                 {{9.0f, 6.0f, 1.0f}, 0.04f, 1.0f}};  // far: held at 1
    for (const auto& c : cases) {
        stills->Advance(c.m_vCamera, c.m_fSeconds);
        EXPECT_FLOAT_EQ(stills->GetTimeDecay(), c.m_fDecay) << c.m_vCamera.m_fY;
        ZrPostProcessingClick::ClearRecords();
        ASSERT_TRUE(stills->SetConstants(nullptr, 0, 1280, 720));
        const ZrPostProcessingClick::ConstantRecord* decay = ZrPostProcessingClick::FindRecord("fTimeDecay");
        ASSERT_NE(decay, nullptr);
        EXPECT_FLOAT_EQ(SlowMotionFloatAt(decay, 0), c.m_fDecay);
    }
    EXPECT_FALSE(stills->IsFirstFrame());
}

TEST_F(SlowMotionEffectTest, FollowingSlowMotionItEasesInOnceBuiltEasesOutAfterAndThenSwitchesOff)
{
    ZrRefPtr<ZrSlowMotionEffect> effect(new ZrSlowMotionEffect());
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.1f);
    effect->Follow(false);
    EXPECT_FALSE(effect->IsEnabled()) << "no slow motion: no passes";
    effect->Follow(true);
    EXPECT_TRUE(effect->IsEnabled());
    EXPECT_EQ(effect->GetAmount(), 0.0f) << "not built yet";
    // The manager's rebuild, then the frames.
    effect->ReleaseResources();
    ASSERT_NE(effect->UpdateClicks(m_spOutput), nullptr);
    ASSERT_EQ(effect->GetStepConstants()[0]->GetCurrentAmount(), 0.0f);
    f32 shown = 0.0f;
    for (u32 frame = 0; frame < 3; ++frame) {
        effect->Follow(true);
        effect->Update(context);
        const f32 now = effect->GetStepConstants()[0]->GetCurrentAmount();
        EXPECT_GT(now, shown) << frame;
        shown = now;
    }
    EXPECT_FLOAT_EQ(shown, 0.6f);
    u32 frames = 0;
    while (effect->IsEnabled() && frames < 20) {
        effect->Follow(false);
        effect->Update(context);
        ++frames;
    }
    EXPECT_FALSE(effect->IsEnabled());
    EXPECT_EQ(effect->GetStepConstants()[0]->GetCurrentAmount(), 0.0f);
    // 0.6 down at 0.2 a frame: three frames (a fourth when single precision leaves a hair), then one sees it out.
    EXPECT_GE(frames, 4u);
    EXPECT_LE(frames, 5u);
}

// The effect's frame work beside a match that plays: one run plain, one with the effect following slow motion on and
// off every 100 steps, updated with the level's camera at every step and drawn on the recording device. Both play the
// same match: the same steps, the same actions at the same times and places, the same end.
TEST_F(SlowMotionEffectTest, AMatchPlaysTheSameCourseWhileTheEffectFollowsSlowMotionAndDraws)
{
    constexpr u32 MOST_STEPS = 200000;
    std::vector<u8> actions[2];
    u32 steps[2] = {}, states[2] = {}, times[2] = {}, drawn = 0;
    for (u32 run = 0; run < 2; ++run) {
        ZrHeadlessMatch frame;
        ASSERT_TRUE(frame.SetUp(11, false, 8, true, BTV_GAMEDATA_BUILD_DIR));
        ZrMatchActivity& match = *frame.GetMatch();
        ZrRefPtr<ZrSlowMotionEffect> effect(new ZrSlowMotionEffect());
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(0.02f);
        bool over = false;
        while (frame.GetSteps() < MOST_STEPS && !over) {
            frame.Step();
            over = match.GetMatchState() == ZrMatchActivity::STATE_MATCH_OVER &&
                   !match.GetOfficials()->IsReportDelayRunning();
            if (run == 0)
                continue;
            const bool wasEnabled = effect->IsEnabled();
            effect->Follow((frame.GetSteps() / 100) % 2 == 1);
            if (effect->IsEnabled() != wasEnabled || effect->NeedsRebuild()) {
                effect->ReleaseResources();
                ASSERT_NE(effect->UpdateClicks(m_spOutput), nullptr);
            }
            context.SetCamera(frame.GetLevel()->GetActiveCamera());
            effect->Update(context);
            // Drawn every 25th step: the recording device keeps what it is asked to draw.
            for (u32 i = 0; frame.GetSteps() % 25 == 0 && i < effect->GetClickCount(); ++i) {
                effect->GetClick(i)->Render(frame.GetSteps());
                ++drawn;
            }
        }
        ASSERT_TRUE(over) << run;
        actions[run] = frame.ActionLogBytes();
        steps[run] = frame.GetSteps();
        states[run] = match.GetMatchState();
        times[run] = match.GetMatchTime();
    }
    EXPECT_GT(drawn, 200u) << "the effect drew beside the match";
    ASSERT_FALSE(actions[0].empty());
    EXPECT_EQ(actions[1], actions[0]);
    EXPECT_EQ(steps[1], steps[0]);
    EXPECT_EQ(states[1], states[0]);
    EXPECT_EQ(times[1], times[0]);
}

namespace
{
// Null when the text does not parse or an attribute does not read.
ZrRefPtr<ZrSlowMotionEffect::Descriptor> LoadSlowMotionDescriptor(const char* xml)
{
    ZrRefPtr<ZrXmlNode> node = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml), u32(std::strlen(xml)), nullptr);
    if (!node)
        return ZrRefPtr<ZrSlowMotionEffect::Descriptor>();
    ZrRefPtr<ZrDescriptor> made;
    ZrRefPtr<ZrSlowMotionEffect>(new ZrSlowMotionEffect())->CreateDescriptor(made);
    if (!made || !ZrRttiClass::IsKindOf(made->GetRtti(), ZrSlowMotionEffect::Descriptor::GetStaticRtti()))
        return ZrRefPtr<ZrSlowMotionEffect::Descriptor>();
    ZrRefPtr<ZrSlowMotionEffect::Descriptor> descriptor(static_cast<ZrSlowMotionEffect::Descriptor*>(made.Get()));
    ZrGameStream stream;
    stream.PushLoadNode(node.Get());
    const bool loaded = descriptor->StreamLoadAttributes(stream) && descriptor->StreamLoad(stream);
    stream.PopLoadNode();
    return loaded ? descriptor : ZrRefPtr<ZrSlowMotionEffect::Descriptor>();
}
} // namespace

TEST_F(SlowMotionEffectTest, TheEffectAndItsDescriptorAreReflectedAndTheAmountIsStoredOnlyUnlikeFullStrength)
{
    // The module's classes are registered by the object model's start.
    ZrStartSceneForTests();
    const struct
    {
        const char* m_pName;
        const char* m_pParent;
        u32 m_uIndex;
    } classes[] = {
        {"ZrSlowMotionEffect", "ZrPostProcessingEffect", CLASS_INDEX_ZrSlowMotionEffect},
        {"ZrSlowMotionEffect::Descriptor", "ZrDescriptor", CLASS_INDEX_ZrSlowMotionEffect_Descriptor},
    };
    for (const auto& c : classes) {
        const ZrRttiGenericClass* kind = ZrRttiAsClass(ZrRttiManager::GetRttiByName(c.m_pName));
        ASSERT_NE(kind, nullptr) << c.m_pName;
        ASSERT_NE(kind->GetParent(), nullptr) << c.m_pName;
        EXPECT_STREQ(kind->GetParent()->GetName(), c.m_pParent) << c.m_pName;
        EXPECT_EQ(ZrRttiTypeIdModule(kind->GetTypeId()), u32(RTTI_MODULE_GAME)) << c.m_pName;
        EXPECT_EQ(ZrRttiTypeIdClassIndex(kind->GetTypeId()), c.m_uIndex) << c.m_pName;
    }
    EXPECT_STREQ(ZrRefPtr<ZrSlowMotionEffect>(new ZrSlowMotionEffect())->GetRtti()->GetName(), "ZrSlowMotionEffect");

    // The amount read, absent (full strength) and unreadable.
    const struct
    {
        const char* m_pXml;
        bool m_bLoads;
        f32 m_fAmount;
        bool m_bWritten;
    } cases[] = {
        {R"(<effect amount="0.25"/>)", true, 0.25f, true},
        {R"(<effect/>)", true, 1.0f, false},
        {R"(<effect amount="1"/>)", true, 1.0f, false},
        {R"(<effect amount="0"/>)", true, 0.0f, true},
        {R"(<effect amount="strong"/>)", false, 0.0f, false},
    };
    for (const auto& c : cases) {
        ZrRefPtr<ZrSlowMotionEffect::Descriptor> descriptor = LoadSlowMotionDescriptor(c.m_pXml);
        ASSERT_EQ(bool(descriptor), c.m_bLoads) << c.m_pXml;
        if (!descriptor)
            continue;
        EXPECT_FLOAT_EQ(descriptor->m_fAmount, c.m_fAmount) << c.m_pXml;

        // The effect starts with the descriptor's amount, and so does every pass built after.
        ZrRefPtr<ZrSlowMotionEffect> made(new ZrSlowMotionEffect());
        ASSERT_TRUE(made->StreamInit(descriptor.Get(), nullptr)) << c.m_pXml;
        EXPECT_FLOAT_EQ(made->GetAmount(), c.m_fAmount) << c.m_pXml;
        ASSERT_NE(made->UpdateClicks(m_spOutput), nullptr) << c.m_pXml;
        for (const auto& step : made->GetStepConstants()) {
            EXPECT_FLOAT_EQ(step->GetTargetAmount(), c.m_fAmount) << c.m_pXml;
            EXPECT_FLOAT_EQ(step->GetCurrentAmount(), c.m_fAmount) << c.m_pXml;
        }
        made->ReleaseResources();

        ZrGameStream stream;
        ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"effect"));
        stream.PushSaveNode(out.Get());
        ASSERT_TRUE(descriptor->StreamSaveAttributes(stream)) << c.m_pXml;
        stream.PopSaveNode();
        EXPECT_EQ(out->FindAttributeValue(ZrConstString16(u"amount")) != nullptr, c.m_bWritten) << c.m_pXml;
        if (c.m_bWritten) {
            ZrRefPtr<ZrSlowMotionEffect::Descriptor> again(new ZrSlowMotionEffect::Descriptor());
            stream.PushLoadNode(out.Get());
            ASSERT_TRUE(again->StreamLoadAttributes(stream)) << c.m_pXml;
            stream.PopLoadNode();
            EXPECT_FLOAT_EQ(again->m_fAmount, c.m_fAmount) << c.m_pXml;
        }
    }
}
