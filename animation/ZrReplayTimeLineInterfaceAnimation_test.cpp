// Animation replay tests: the events an activation, a weight change and a deactivation record, the weight curve's
// steps, and the rebuild at a replay time: the recorded weight, a blended sequence present, a morph that cannot be
// made falling back to an activation of its destination, and the manager given back on the return to live.
#include "animation/ZrReplayTimeLineInterfaceAnimation.h"

#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrEngineControllerSequence.h"
#include "animation/ZrReplayTimeLineComponent.h"
#include "animation/ZrReplayTimeLineManager.h"
#include "animation/ZrReplayTimeLineManagerComponent.h"
#include "app/ZrEntity.h"
#include "engine/animation/EnSequenceData.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr f32 ANIMATION_STEP = 0.04f;

class AnimationReplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrReplayTimeLineManager::Destroy();
        ZrReplayTimeLineManager::Create();
        m_pManager = ZrReplayTimeLineManager::Instance();
        m_kActivity = new ZrActivity();
        m_kManagerComponent = new ZrReplayTimeLineManagerComponent();
        ASSERT_TRUE(m_kActivity->AttachComponent(m_kManagerComponent.Get()));
        m_kReferee = new ZrEntity();
        m_kReferee->SetName(ZrString8("Referee"));
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
        ASSERT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        ASSERT_TRUE(m_kReferee->SetSceneObject(object.Get()));
        m_pWrapper = m_kReferee->CreateControllerManager(false);
        ASSERT_NE(m_pWrapper, nullptr);
        for (const char* name : {"Run", "Walk", "Point"}) {
            ZrRefPtr<ZrEngineSequenceData> data(
                new ZrEngineSequenceData(new EnSequenceData(EnFixedString(name), 1.0f, EnSequenceData::LOOP)));
            ASSERT_TRUE(m_pWrapper->AddSequenceData(data.Get()));
        }
        m_kReplay = new ZrReplayTimeLineComponent();
        m_kReplay->SetTimeLineType(ZrReplayTimeLineComponent::TIME_LINE_ANIMATION);
        ASSERT_TRUE(m_kReferee->AttachComponent(m_kReplay.Get()));
        ASSERT_TRUE(m_kActivity->AttachEntity(m_kReferee.Get()));
        if (!m_kReplay->GetInterface())
            m_kReplay->StartTimeLine();
        ASSERT_NE(m_kReplay->GetInterface(), nullptr);
        m_pManager->StartRecording();
    }
    void TearDown() override
    {
        m_kActivity->DetachAllEntities();
        m_kActivity->DetachAllComponents(true);
        ZrReplayTimeLineManager::Destroy();
    }

    ZrReplayTimeLineInterfaceAnimation* Interface() const
    {
        return static_cast<ZrReplayTimeLineInterfaceAnimation*>(m_kReplay->GetInterface());
    }
    ZrReplayTimeLine* Line() const { return Interface()->GetTimeLine(); }
    ZrReplayTimeLineEventAnimation* EventAt(u32 i) const
    {
        return static_cast<ZrReplayTimeLineEventAnimation*>(Line()->GetEventAt(i));
    }
    void Step()
    {
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(ANIMATION_STEP);
        if (m_kActivity->IsRunning())
            m_kActivity->Update(context);
        m_pManager->Update(context, nullptr, m_kActivity->IsRunning());
    }
    void StepUntil(f32 time)
    {
        while (m_kActivity->GetActivityTime() < time - 0.5f * ANIMATION_STEP)
            Step();
    }
    ZrEngineControllerSequence* Run(const char* name)
    {
        return m_pWrapper->ActivateSequenceByName(name, 0, 1.0f, 0.0f, -1, "", -1.0f, 0.0f, -1.0f, 0);
    }
    // Into playback and to the replay time, the manager paused there.
    void ReplayAt(f32 time)
    {
        m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
        while (!Line()->IsPlaying())
            Step();
        m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PAUSED);
        Seek(time);
    }
    void Seek(f32 time)
    {
        const f32 start = m_kManagerComponent->GetReplayStart();
        m_kManagerComponent->SetPosition((time - start) / m_kManagerComponent->GetReplayDuration());
        ZrUpdateContext context;
        m_kManagerComponent->Update(context);
    }

    ZrReplayTimeLineManager* m_pManager = nullptr;
    ZrRefPtr<ZrActivity> m_kActivity;
    ZrRefPtr<ZrReplayTimeLineManagerComponent> m_kManagerComponent;
    ZrRefPtr<ZrEntity> m_kReferee;
    ZrEngineControllerManager* m_pWrapper = nullptr;
    ZrRefPtr<ZrReplayTimeLineComponent> m_kReplay;
};
} // namespace

TEST_F(AnimationReplayTest, TheWeightCurveStepsAndKeepsOnlyChanges)
{
    ZrRefPtr<ZrReplayTimeLineEventAnimation> event(new ZrReplayTimeLineEventAnimation());
    event->AddWeight(3.0f, 1.0f);
    event->AddWeight(4.0f, 0.2f);
    event->AddWeight(4.0f, 0.5f);
    event->AddWeight(5.0f, 0.5f);
    ASSERT_EQ(event->m_kWeights.size(), 2u);
    EXPECT_FLOAT_EQ(event->WeightAt(2.0f), 1.0f);
    EXPECT_FLOAT_EQ(event->WeightAt(3.9f), 1.0f);
    EXPECT_FLOAT_EQ(event->WeightAt(4.0f), 0.5f);
    EXPECT_FLOAT_EQ(event->WeightAt(9.0f), 0.5f);
    // Trimmed to a window from 4.5, the weight inside is unchanged.
    event->AddWeight(6.0f, 0.8f);
    event->TrimWeights(4.5f);
    ASSERT_EQ(event->m_kWeights.size(), 2u);
    EXPECT_FLOAT_EQ(event->WeightAt(4.5f), 0.5f);
    EXPECT_FLOAT_EQ(event->WeightAt(6.0f), 0.8f);
}

TEST_F(AnimationReplayTest, AnActivationAWeightAndADeactivationRecordTheirEventsAndTheRebuildKeepsTheWeight)
{
    EXPECT_EQ(m_pWrapper->GetReplayInterface(), Interface());
    EXPECT_EQ(m_kReferee->GetReplayAnimationInterface(), Interface());
    StepUntil(3.0f);
    ZrEngineControllerSequence* run = Run("Run");
    ASSERT_NE(run, nullptr);
    const i32 id = run->GetId();
    StepUntil(4.0f);
    run->SetWeight(0.5f);
    StepUntil(6.0f);
    ASSERT_TRUE(run->Deactivate(0.2f, false, false));
    StepUntil(8.0f);
    ASSERT_EQ(Line()->GetEventCount(), 2u);
    ZrReplayTimeLineEventAnimation* activation = EventAt(0);
    EXPECT_EQ(activation->m_iKind, ZrReplayTimeLineInterfaceAnimation::KIND_ACTIVATION);
    EXPECT_EQ(activation->m_iId, id);
    EXPECT_NEAR(activation->m_fStart, 3.0f, 1e-3f);
    EXPECT_TRUE(activation->m_bClosed);
    EXPECT_NEAR(activation->m_fEnd, 6.0f, 1e-3f);
    ZrReplayTimeLineEventAnimation* deactivation = EventAt(1);
    EXPECT_EQ(deactivation->m_iKind, ZrReplayTimeLineInterfaceAnimation::KIND_DEACTIVATION);
    EXPECT_NEAR(deactivation->m_fStart, 6.0f, 1e-3f);
    EXPECT_NEAR(deactivation->m_fEnd, 6.2f, 1e-3f);
    EXPECT_NEAR(activation->WeightAt(4.5f), 0.5f, 1e-6f);

    ReplayAt(4.5f);
    EXPECT_TRUE(m_pWrapper->IsReplaying());
    ZrEngineControllerSequence* replayed = m_pWrapper->FindSequenceById(id);
    ASSERT_NE(replayed, nullptr);
    EXPECT_STREQ(replayed->GetSequenceData()->GetName().CStr(), "Run");
    EXPECT_FLOAT_EQ(replayed->GetWeight(), 0.5f);
    // An unchanged active set only reweights: the same wrapper sequence plays on.
    Seek(4.7f);
    EXPECT_EQ(m_pWrapper->FindSequenceById(id), replayed);
    // Within the deactivation the activation is over: nothing plays.
    Seek(6.1f);
    EXPECT_EQ(m_pWrapper->FindSequenceById(id), nullptr);

    m_pManager->SetMode(ZrReplayTimeLineManager::MODE_LIVE);
    Step();
    EXPECT_FALSE(m_pWrapper->IsReplaying());
    EXPECT_FALSE(Line()->IsPlaying());
    EXPECT_TRUE(m_kActivity->IsRunning());
}

TEST_F(AnimationReplayTest, ABlendedSequenceIsInTheReplayAndAFailedMorphActivatesItsDestination)
{
    StepUntil(3.0f);
    ZrEngineControllerSequence* run = Run("Run");
    ASSERT_NE(run, nullptr);
    StepUntil(5.0f);
    ZrEngineControllerSequence* walk =
        m_pWrapper->BlendFromSequence(run->GetId(), "Run", "Walk", 0.5f, 0.0f, 1.0f, 1.0f, -1, "", -1.0f, -1.0f);
    ASSERT_NE(walk, nullptr);
    const i32 walkId = walk->GetId();
    StepUntil(8.0f);
    ZrReplayTimeLineEventAnimation* blend = EventAt(Line()->GetEventCount() - 1);
    ASSERT_EQ(blend->m_iKind, ZrReplayTimeLineInterfaceAnimation::KIND_BLEND);
    EXPECT_STREQ(blend->m_strSecondName.CStr(), "Walk");
    // A morph from a sequence that never ran: the rebuild falls back to its destination.
    ZrRefPtr<ZrReplayTimeLineEventAnimation> morph(new ZrReplayTimeLineEventAnimation());
    morph->m_iKind = ZrReplayTimeLineInterfaceAnimation::KIND_MORPH;
    morph->m_iId = 4242;
    morph->m_iSourceId = 999;
    morph->m_fStart = 7.0f;
    morph->m_strSequenceName = ZrString8("Gone");
    morph->m_strSecondName = ZrString8("Point");
    const f32 parameters[6] = {0.3f, 1.0f, 0.7f, 1.0f, 0.0f, 0.0f};
    std::copy(parameters, parameters + 6, morph->m_afParameters);
    morph->AddWeight(7.0f, 1.0f);
    Line()->AppendEvent(morph.Get());

    ReplayAt(5.2f);
    ZrEngineControllerSequence* blended = m_pWrapper->FindSequenceById(walkId);
    ASSERT_NE(blended, nullptr);
    EXPECT_STREQ(blended->GetSequenceData()->GetName().CStr(), "Walk");
    Seek(7.5f);
    ZrEngineControllerSequence* point = m_pWrapper->FindSequenceById(4242);
    ASSERT_NE(point, nullptr);
    EXPECT_STREQ(point->GetSequenceData()->GetName().CStr(), "Point");
    EXPECT_FLOAT_EQ(point->GetWeight(), 0.7f);
}

TEST_F(AnimationReplayTest, BackToLiveTheManagerPlaysOnExactlyWhereItStopped)
{
    struct State
    {
        i32 m_iId;
        u32 m_uState;
        f32 m_fWeight;
    };
    auto states = [this]() {
        std::vector<State> out;
        for (u32 i = 0; i < m_pWrapper->GetSequenceCount(); ++i) {
            const ZrEngineControllerSequence* s = m_pWrapper->GetSequenceAt(i);
            out.push_back({s->GetId(), s->GetState(), s->GetWeight()});
        }
        return out;
    };
    StepUntil(1.0f);
    ZrEngineControllerSequence* run = Run("Run");
    ASSERT_NE(run, nullptr);
    StepUntil(2.0f);
    run->SetWeight(0.75f);
    ASSERT_NE(Run("Walk"), nullptr);
    StepUntil(12.0f);
    m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
    Step();
    const std::vector<State> live = states();
    const f32 liveTime = m_kActivity->GetActivityTime();
    ASSERT_EQ(live.size(), 2u);
    m_pManager->SetReturnToLiveAtEnd(true);
    u32 steps = 0;
    while (m_pManager->GetMode() != ZrReplayTimeLineManager::MODE_LIVE || m_pManager->IsModeChangePending()) {
        Step();
        ASSERT_LT(++steps, 400u);
    }
    EXPECT_FALSE(m_pWrapper->IsReplaying());
    // The switch's own step ran the activity once more; nothing moved after it.
    EXPECT_EQ(m_kActivity->GetActivityTime(), liveTime + ANIMATION_STEP);
    const std::vector<State> back = states();
    ASSERT_EQ(back.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(back[i].m_iId, live[i].m_iId);
        EXPECT_EQ(back[i].m_fWeight, live[i].m_fWeight);
        EXPECT_EQ(back[i].m_uState, live[i].m_uState);
    }
}

// A replay ended with the recording started again (as ending a goal's replay does) still rebuilds the manager for the
// return to live by the playback's window: a sequence running since the match began takes a few steps, not one for
// every millisecond since then.
TEST_F(AnimationReplayTest, TheReturnToLiveAfterTheRecordingStartedAgainStepsByThePlaybacksWindow)
{
    StepUntil(0.2f);
    ASSERT_NE(Run("Run"), nullptr);
    StepUntil(95.0f);
    ASSERT_NE(Run("Walk"), nullptr);
    StepUntil(100.0f);
    m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
    while (!Line()->IsPlaying())
        Step();
    for (u32 k = 0; k < 10; ++k)
        Step();
    const f32 window = m_kManagerComponent->GetPlaybackWindow();
    EXPECT_FLOAT_EQ(window, 10.0f);
    m_pManager->StartRecording();
    m_pManager->SetMode(ZrReplayTimeLineManager::MODE_LIVE);
    const u32 before = m_pWrapper->GetUpdateCount();
    Step();
    EXPECT_EQ(m_pManager->GetMode(), ZrReplayTimeLineManager::MODE_LIVE);
    EXPECT_FALSE(m_pManager->IsModeChangePending());
    EXPECT_FALSE(m_pWrapper->IsReplaying());
    // From the first sequence's start to the replay time, for each of the two events, by windows of 10 s.
    EXPECT_LT(m_pWrapper->GetUpdateCount() - before, 100u);
    EXPECT_EQ(m_pWrapper->GetSequenceCount(), 2u);
}
