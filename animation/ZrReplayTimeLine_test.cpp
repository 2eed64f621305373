// Replay tests: the time line's active events, trimming and look-ups; the manager component's replay interval; the
// transform optimizer's thresholds and the interface's recording and interpolation; and a recorded stretch of a
// moving ball played back and left exactly where live play stopped.
#include "animation/ZrReplayTimeLine.h"

#include "animation/ZrReplayTimeLineComponent.h"
#include "animation/ZrReplayTimeLineInterfaceTransform.h"
#include "animation/ZrReplayTimeLineManager.h"
#include "animation/ZrReplayTimeLineManagerComponent.h"
#include "animation/ZrReplayTransformOptimizer.h"
#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "core/ZrQuaternion.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr f32 STEP = 0.04f;

ZrRefPtr<ZrReplayTimeLineEventTransform> MakeEvent(i32 channel, f32 start, f32 x)
{
    ZrRefPtr<ZrReplayTimeLineEventTransform> event(new ZrReplayTimeLineEventTransform());
    event->m_iId = channel;
    event->m_iKind = channel;
    event->m_fStart = start;
    event->m_kTransform = ZrTransform(ZrMat3::IDENTITY, ZrVec3(x, 0.0f, 0.0f), 1.0f);
    return event;
}

template <class D>
bool LoadDescriptor(ZrGameStream& stream, D& descriptor, const char* xml)
{
    ZrRefPtr<ZrXmlNode> node = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml), u32(std::strlen(xml)), nullptr);
    if (!node)
        return false;
    stream.PushLoadNode(node.Get());
    const bool loaded = descriptor.StreamLoad(stream);
    stream.PopLoadNode();
    return loaded;
}

void Close(ZrReplayTimeLineEvent* event, f32 end)
{
    event->m_fEnd = end;
    event->m_bClosed = true;
}

// Moves along x at a steady speed and turns slowly, from the activity's time only.
class ScriptedBall : public ZrEntity
{
public:
    void OnUpdate(ZrUpdateContext& context) override
    {
        const f32 t = context.GetUpdateTime();
        SetTranslation(ZrVec3(0.5f * t, 0.25f * std::floor(t), 0.0f));
        ZrMat3 rotation;
        rotation.RotZ(0.05f * t);
        SetRotation(rotation);
    }
};

// One activity with the manager component and a ball with a transform replay component.
struct ReplayMatch
{
    explicit ReplayMatch(bool withReplayComponent = true)
    {
        m_kActivity = new ZrActivity();
        m_kActivity->SetName(ZrString8("TestMatch"));
        m_kManagerComponent = new ZrReplayTimeLineManagerComponent();
        EXPECT_TRUE(m_kActivity->AttachComponent(m_kManagerComponent.Get()));
        m_kBall = new ScriptedBall();
        m_kBall->SetName(ZrString8("Ball"));
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
        EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        EXPECT_TRUE(m_kBall->SetSceneObject(object.Get()));
        if (withReplayComponent) {
            m_kReplay = new ZrReplayTimeLineComponent();
            m_kReplay->SetTimeLineType(ZrReplayTimeLineComponent::TIME_LINE_TRANSFORM);
            EXPECT_TRUE(m_kBall->AttachComponent(m_kReplay.Get()));
        }
        EXPECT_TRUE(m_kActivity->AttachEntity(m_kBall.Get()));
        if (m_kReplay && !m_kReplay->GetInterface())
            m_kReplay->StartTimeLine();
    }
    ~ReplayMatch()
    {
        m_kActivity->DetachAllEntities();
        m_kActivity->DetachAllComponents(true);
    }

    void Step()
    {
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(STEP);
        if (m_kActivity->IsRunning()) {
            m_kActivity->Update(context);
            ++m_uActivitySteps;
        }
        if (ZrReplayTimeLineManager* manager = ZrReplayTimeLineManager::Instance())
            manager->Update(context, nullptr, m_kActivity->IsRunning());
    }
    ZrReplayTimeLineInterfaceTransform* Interface() const
    {
        return static_cast<ZrReplayTimeLineInterfaceTransform*>(m_kReplay->GetInterface());
    }
    ZrReplayTimeLine* Line() const { return Interface()->GetTimeLine(); }

    ZrRefPtr<ZrActivity> m_kActivity;
    ZrRefPtr<ZrReplayTimeLineManagerComponent> m_kManagerComponent;
    ZrRefPtr<ScriptedBall> m_kBall;
    ZrRefPtr<ZrReplayTimeLineComponent> m_kReplay;
    u32 m_uActivitySteps = 0;
};

class ReplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrReplayTimeLineManager::Destroy();
        ZrReplayTimeLineManager::Create();
        m_pManager = ZrReplayTimeLineManager::Instance();
    }
    void TearDown() override { ZrReplayTimeLineManager::Destroy(); }

    // A live step of the manager alone: its recorded time grows by step.
    void Record(f32 seconds, f32 at = 0.0f)
    {
        ZrUpdateContext context;
        context.SetUpdateTime(at);
        context.SetUpdateTimeDelta(seconds);
        m_pManager->Update(context, nullptr, true);
    }
    // A live update of a free component at the given activity time.
    static void LiveAt(ZrReplayTimeLineManagerComponent& component, f32 time)
    {
        ZrUpdateContext context;
        context.SetUpdateTime(time);
        component.Update(context);
    }

    ZrReplayTimeLineManager* m_pManager = nullptr;
};
} // namespace

TEST_F(ReplayTest, AnEventIsActiveFromItsStartUntilBeforeItsEnd)
{
    ZrRefPtr<ZrReplayTimeLineEventTransform> event = MakeEvent(1, 2.0f, 0.0f);
    EXPECT_FALSE(event->IsActiveAt(1.999f));
    EXPECT_TRUE(event->IsActiveAt(2.0f));
    EXPECT_TRUE(event->IsActiveAt(1000.0f));
    Close(event.Get(), 3.0f);
    EXPECT_TRUE(event->IsActiveAt(2.999f));
    EXPECT_FALSE(event->IsActiveAt(3.0f));
}

TEST_F(ReplayTest, TrimmingKeepsTheWindowAndOpenEventsAndStopsWithTheRecording)
{
    m_pManager->StartRecording();
    Record(25.0f);
    ZrRefPtr<ZrReplayTimeLineManagerComponent> component(new ZrReplayTimeLineManagerComponent());
    ZrReplayTimeLine* line = component->CreateTimeLine(1, nullptr, ZrString8("Ball"));
    ZrRefPtr<ZrReplayTimeLineEventTransform> gone = MakeEvent(1, 14.0f, 0.0f);
    Close(gone.Get(), 14.9f);
    ZrRefPtr<ZrReplayTimeLineEventTransform> kept = MakeEvent(1, 14.0f, 0.0f);
    Close(kept.Get(), 15.0f);
    ZrRefPtr<ZrReplayTimeLineEventTransform> open = MakeEvent(2, 0.0f, 0.0f);
    line->AppendEvent(gone.Get());
    line->AppendEvent(kept.Get());
    line->AppendEvent(open.Get());
    LiveAt(*component, 25.0f);
    EXPECT_FLOAT_EQ(component->GetOldestKeptTime(), 15.0f);
    ASSERT_EQ(line->GetEventCount(), 2u);
    EXPECT_EQ(line->GetEventAt(0), kept.Get());
    EXPECT_EQ(line->GetEventAt(1), open.Get());
    EXPECT_EQ(line->GetEventAt(2), nullptr);

    // Stopped, nothing goes, however old.
    m_pManager->AddComponent(component.Get());
    m_pManager->StopRecording();
    EXPECT_FALSE(component->IsRecording());
    ZrRefPtr<ZrReplayTimeLineEventTransform> old = MakeEvent(1, 1.0f, 0.0f);
    Close(old.Get(), 2.0f);
    line->AppendEvent(old.Get());
    LiveAt(*component, 40.0f);
    EXPECT_EQ(line->GetEventCount(), 3u);
    EXPECT_FLOAT_EQ(component->GetCurrentTime(), 25.0f);

    // Clearing through the manager releases every event.
    m_pManager->ClearTimeLines();
    EXPECT_EQ(line->GetEventCount(), 0u);
    m_pManager->RemoveComponent(component.Get());
}

// A level's components go in any order: an interface outliving its manager asks nothing of it afterwards.
TEST_F(ReplayTest, AnInterfaceWhoseManagerWentFirstUnregistersWithoutIt)
{
    ZrRefPtr<ZrEntity> owner(new ZrEntity());
    ZrRefPtr<ZrReplayTimeLineManagerComponent> component(new ZrReplayTimeLineManagerComponent());
    ZrRefPtr<ZrReplayTimeLineInterfaceTransform> replay(
        new ZrReplayTimeLineInterfaceTransform(component.Get(), owner.Get()));
    replay->RegisterTimeLine(1, ZrString8("Ball"));
    ASSERT_TRUE(replay->IsRegistered());
    component = nullptr;
    EXPECT_FALSE(replay->IsRegistered());
    EXPECT_EQ(replay->GetManagerComponent(), nullptr);
    replay->UnregisterTimeLine();
    EXPECT_EQ(replay->GetReplayTime(), 0.0f);
}

TEST_F(ReplayTest, TrimmingRemovesEveryExpiredEventWhateverOrderTheyClosedIn)
{
    m_pManager->StartRecording();
    Record(25.0f);
    ZrRefPtr<ZrReplayTimeLineManagerComponent> component(new ZrReplayTimeLineManagerComponent());
    ZrReplayTimeLine* line = component->CreateTimeLine(0, nullptr, ZrString8("Referee"));
    // An open event first, then one closed late before one closed early, then a repeated one.
    ZrRefPtr<ZrReplayTimeLineEventTransform> open = MakeEvent(3, 1.0f, 0.0f);
    ZrRefPtr<ZrReplayTimeLineEventTransform> late = MakeEvent(1, 2.0f, 0.0f);
    ZrRefPtr<ZrReplayTimeLineEventTransform> early = MakeEvent(2, 3.0f, 0.0f);
    ZrRefPtr<ZrReplayTimeLineEventTransform> twice = MakeEvent(4, 4.0f, 0.0f);
    line->AppendEvent(open.Get());
    line->AppendEvent(late.Get());
    line->AppendEvent(early.Get());
    line->AppendEvent(twice.Get());
    line->AppendEvent(twice.Get());
    line->CloseOpenEvent(2, 5.0f);
    line->CloseOpenEvent(4, 6.0f);
    line->CloseOpenEvent(1, 20.0f);
    EXPECT_TRUE(twice->m_bClosed);
    LiveAt(*component, 25.0f);
    ASSERT_EQ(line->GetEventCount(), 2u);
    EXPECT_EQ(line->GetEventAt(0), open.Get());
    EXPECT_EQ(line->GetEventAt(1), late.Get());
    // Closing picks the open event of the id only, and the late one goes once it falls out of the window.
    line->CloseOpenEvent(1, 26.0f);
    EXPECT_FLOAT_EQ(late->m_fEnd, 20.0f);
    LiveAt(*component, 30.5f);
    ASSERT_EQ(line->GetEventCount(), 1u);
    EXPECT_EQ(line->GetEventAt(0), open.Get());
    line->CloseOpenEvent(3, 31.0f);
    LiveAt(*component, 41.5f);
    EXPECT_EQ(line->GetEventCount(), 0u);
}

TEST_F(ReplayTest, LookUpsFindTheNextEventAndCloseOnlyTheFirstOpenOne)
{
    ZrRefPtr<ZrReplayTimeLine> line(new ZrReplayTimeLine(1, ZrString8("Ball")));
    ZrRefPtr<ZrReplayTimeLineEventTransform> a = MakeEvent(1, 1.0f, 0.0f);
    ZrRefPtr<ZrReplayTimeLineEventTransform> b = MakeEvent(2, 1.0f, 0.0f);
    ZrRefPtr<ZrReplayTimeLineEventTransform> c = MakeEvent(1, 2.0f, 0.0f);
    line->AppendEvent(a.Get());
    line->AppendEvent(b.Get());
    line->AppendEvent(c.Get());
    EXPECT_EQ(line->FindNextEvent(a.Get(), 1.0f, -1), b.Get());
    EXPECT_EQ(line->FindNextEvent(a.Get(), 1.5f, -1), c.Get());
    EXPECT_EQ(line->FindNextEvent(a.Get(), 0.0f, 1), c.Get());
    EXPECT_EQ(line->FindNextEvent(c.Get(), 0.0f, -1), nullptr);
    EXPECT_EQ(line->FindNextEvent(nullptr, 0.0f, -1), nullptr);
    EXPECT_EQ(line->FindEventById(1), a.Get());
    EXPECT_EQ(line->FindEventById(1, 1), c.Get());
    EXPECT_EQ(line->FindEventById(1, 2), nullptr);

    line->CloseOpenEvent(1, 1.5f);
    EXPECT_TRUE(a->m_bClosed);
    EXPECT_FLOAT_EQ(a->m_fEnd, 1.5f);
    EXPECT_FALSE(c->m_bClosed);
    EXPECT_FALSE(b->m_bClosed);
    line->CloseEvent(c.Get(), 3.0f);
    EXPECT_TRUE(c->m_bClosed);
    line->CloseOpenEvent(7, 9.0f);
    EXPECT_FALSE(b->m_bClosed);
}

TEST_F(ReplayTest, TheReplayCoversTheWindowBeforeTheSwitch)
{
    struct Case
    {
        f32 m_fRecorded;
        f32 m_fStart;
    };
    for (const Case& c : {Case{25.0f, 20.0f}, Case{6.0f, 24.0f}}) {
        ZrReplayTimeLineManager::Destroy();
        ZrReplayTimeLineManager::Create();
        m_pManager = ZrReplayTimeLineManager::Instance();
        ZrRefPtr<ZrReplayTimeLineManagerComponent> component(new ZrReplayTimeLineManagerComponent());
        m_pManager->AddComponent(component.Get());
        m_pManager->StartRecording();
        Record(c.m_fRecorded);
        LiveAt(*component, 30.0f);
        m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
        Record(STEP, 30.0f);
        EXPECT_EQ(component->GetMode(), ZrReplayTimeLineManagerComponent::MODE_LIVE);
        EXPECT_TRUE(component->IsSwitchStep());
        Record(STEP, 30.0f);
        EXPECT_EQ(component->GetMode(), ZrReplayTimeLineManagerComponent::MODE_PLAYING);
        EXPECT_FLOAT_EQ(component->GetSwitchTime(), 30.0f) << c.m_fRecorded;
        EXPECT_FLOAT_EQ(component->GetReplayStart(), c.m_fStart) << c.m_fRecorded;
        EXPECT_FLOAT_EQ(component->GetReplayDuration(), 30.0f - c.m_fStart) << c.m_fRecorded;
        m_pManager->RemoveComponent(component.Get());
    }
}

TEST_F(ReplayTest, WithoutThresholdsEachCallRecordsBothChannelsClosingTheirPredecessors)
{
    ReplayMatch match;
    ASSERT_NE(match.m_kReplay->GetInterface(), nullptr);
    EXPECT_EQ(match.m_kBall->GetReplayTransformInterface(), match.Interface());
    EXPECT_TRUE(match.Interface()->GetUpdateOwner());
    match.m_kActivity->SetActivityTime(1.0f);
    match.Interface()->RecordTransform();
    match.m_kActivity->SetActivityTime(1.5f);
    match.Interface()->RecordTransform();
    ZrReplayTimeLine* line = match.Line();
    ASSERT_EQ(line->GetEventCount(), 4u);
    EXPECT_EQ(line->GetEventAt(0)->m_iKind, 1);
    EXPECT_EQ(line->GetEventAt(1)->m_iKind, 2);
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_TRUE(line->GetEventAt(i)->m_bClosed);
        EXPECT_FLOAT_EQ(line->GetEventAt(i)->m_fEnd, 1.5f);
        EXPECT_FALSE(line->GetEventAt(i + 2)->m_bClosed);
        EXPECT_FLOAT_EQ(line->GetEventAt(i + 2)->m_fStart, 1.5f);
    }
    // The component's update puts the replay handler at the front of the root node, once.
    ZrUpdateContext context;
    match.m_kReplay->Update(context);
    match.m_kReplay->Update(context);
    EXPECT_TRUE(match.m_kReplay->IsHandlerInstalled());
    ZrReplayTransformHandler* handler =
        ZrReplayTransformHandler::Cast(match.m_kBall->GetSceneGraphRoot()->GetTransformHandler());
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->IsLinked());
    EXPECT_EQ(ZrDefaultTransformHandler::Cast(handler->GetNextHandler()), nullptr);
}

TEST_F(ReplayTest, TheOptimizerThinsTheSamplesByItsThresholds)
{
    // Distance 0.25 (0.5 units) at 0.125 a step: a sample every fourth step; the first move reports a restart.
    {
        ReplayMatch match;
        match.m_kReplay->SetThresholds(ZrReplayTimeLineComponent::THRESHOLD_DISTANCE, 0.0f, 0.0f, 0.25f);
        ZrReplayTimeLineInterfaceTransform* replay = match.Interface();
        std::vector<u32> counts;
        for (u32 i = 0; i <= 9; ++i) {
            match.m_kActivity->SetActivityTime(f32(i));
            match.m_kBall->SetTranslation(ZrVec3(0.125f * f32(i), 0.0f, 0.0f));
            replay->RecordTransform();
            u32 translations = 0;
            for (u32 e = 0; e < match.Line()->GetEventCount(); ++e)
                translations += match.Line()->GetEventAt(e)->m_iKind == 1 ? 1 : 0;
            counts.push_back(translations);
        }
        // At rest nothing is recorded; step 1 restarts from rest, then every fourth step from the last recorded
        // place (the origin): steps 4 and 8.
        EXPECT_EQ(counts, (std::vector<u32>{0, 1, 1, 1, 2, 2, 2, 2, 3, 3}));
    }
    // Direction 0.1 rad without distance: once two samples are recorded, 0.2 rad off is skipped, along the
    // segment is recorded, a reversal is recorded with a restart.
    {
        ReplayMatch match;
        match.m_kReplay->SetThresholds(ZrReplayTimeLineComponent::THRESHOLD_DIRECTION, 0.1f, 0.0f, 0.0f);
        ZrReplayTransformOptimizer* optimizer = match.Interface()->GetOptimizer();
        ASSERT_NE(optimizer, nullptr);
        ZrTransform sample(ZrMat3::IDENTITY, ZrVec3(1.0f, 0.0f, 0.0f), 1.0f);
        optimizer->ShiftTranslation(sample);
        optimizer->StoreLast(sample);
        sample.m_vTranslation = ZrVec3(2.0f, 0.0f, 0.0f);
        optimizer->ShiftTranslation(sample);
        optimizer->StoreLast(sample);
        bool restart = false;
        ZrTransform off(ZrMat3::IDENTITY, ZrVec3(2.0f + std::cos(0.2f), std::sin(0.2f), 0.0f), 1.0f);
        optimizer->TestTranslation(off, restart); // a first step from rest
        optimizer->StoreLast(sample);
        restart = false;
        EXPECT_TRUE(optimizer->TestTranslation(off, restart));
        EXPECT_FALSE(restart);
        optimizer->StoreLast(sample);
        ZrTransform along(ZrMat3::IDENTITY, ZrVec3(3.0f, 0.0f, 0.0f), 1.0f);
        EXPECT_FALSE(optimizer->TestTranslation(along, restart));
        EXPECT_FALSE(restart);
        optimizer->StoreLast(sample);
        ZrTransform back(ZrMat3::IDENTITY, ZrVec3(1.5f, 0.0f, 0.0f), 1.0f);
        EXPECT_FALSE(optimizer->TestTranslation(back, restart));
        EXPECT_TRUE(restart);
    }
    // Orientation 5 degrees: 6 degrees is half-angle 3 and skipped, 12 degrees is recorded.
    {
        ZrRefPtr<ZrReplayTransformOptimizer> optimizer(new ZrReplayTransformOptimizer());
        optimizer->SetThreshold(ZrReplayTransformOptimizer::THRESHOLD_ORIENTATION, 5.0f);
        ZrTransform rest(ZrMat3::IDENTITY, ZrVec3(0.0f, 0.0f, 0.0f), 1.0f);
        optimizer->ShiftRotation(rest);
        optimizer->StoreLast(rest);
        bool restart = false;
        ZrTransform six = rest;
        six.m_mRotation.RotZ(6.0f * 3.1415927f / 180.0f);
        EXPECT_TRUE(optimizer->TestRotation(six, restart));
        ZrTransform twelve = rest;
        twelve.m_mRotation.RotZ(12.0f * 3.1415927f / 180.0f);
        restart = false;
        EXPECT_FALSE(optimizer->TestRotation(twelve, restart));
    }
}

TEST_F(ReplayTest, ARestartRecordsTheNextCallWithoutTheOptimizer)
{
    ReplayMatch match;
    ZrUpdateContext context;
    match.m_kReplay->Update(context); // the replay handler
    match.m_kReplay->SetThresholds(ZrReplayTimeLineComponent::THRESHOLD_DISTANCE, 0.0f, 0.0f, 100.0f);
    ZrReplayTimeLineInterfaceTransform* replay = match.Interface();
    match.m_kActivity->SetActivityTime(1.0f);
    replay->RecordTransform();
    const u32 before = match.Line()->GetEventCount();
    match.m_kActivity->SetActivityTime(2.0f);
    replay->RecordTransform();
    EXPECT_EQ(match.Line()->GetEventCount(), before); // at rest, not far enough
    replay->RestartRecording();
    EXPECT_TRUE(replay->IsRestartPending());
    EXPECT_EQ(match.Line()->GetEventCount(), before + 1);
    // Setting the transform through the node records at once while the restart is pending, past the optimizer.
    match.m_kActivity->SetActivityTime(3.0f);
    match.m_kBall->SetTranslation(ZrVec3(0.1f, 0.0f, 0.0f));
    EXPECT_FALSE(replay->IsRestartPending());
    ZrReplayTimeLineEvent* last = match.Line()->FindEventById(1, 1);
    ASSERT_NE(last, nullptr);
    EXPECT_FLOAT_EQ(last->m_fStart, 3.0f);
    EXPECT_FLOAT_EQ(static_cast<ZrReplayTimeLineEventTransform*>(last)->m_kTransform.m_vTranslation.m_fX, 0.1f);
    const u32 after = match.Line()->GetEventCount();
    match.m_kActivity->SetActivityTime(4.0f);
    match.m_kBall->SetTranslation(ZrVec3(0.2f, 0.0f, 0.0f));
    EXPECT_EQ(match.Line()->GetEventCount(), after);
}

TEST_F(ReplayTest, PlaybackInterpolatesBetweenEventsOnTheShorterArc)
{
    ReplayMatch match;
    match.m_kBall->SetRunning(false);
    ZrReplayTimeLine* line = match.Line();
    ZrRefPtr<ZrReplayTimeLineEventTransform> t0 = MakeEvent(1, 10.0f, 2.0f);
    ZrRefPtr<ZrReplayTimeLineEventTransform> t1 = MakeEvent(1, 11.0f, 4.0f);
    Close(t0.Get(), 11.0f);
    ZrRefPtr<ZrReplayTimeLineEventTransform> r0 = MakeEvent(2, 10.0f, 0.0f);
    ZrRefPtr<ZrReplayTimeLineEventTransform> r1 = MakeEvent(2, 11.0f, 0.0f);
    Close(r0.Get(), 11.0f);
    r0->m_kTransform.m_mRotation.RotZ(170.0f * 3.1415927f / 180.0f);
    r1->m_kTransform.m_mRotation.RotZ(-170.0f * 3.1415927f / 180.0f);
    line->AppendEvent(t0.Get());
    line->AppendEvent(r0.Get());
    line->AppendEvent(t1.Get());
    line->AppendEvent(r1.Get());

    // Recorded 20 s, switched at 20 s: the replay covers 10 s to 20 s.
    m_pManager->StartRecording();
    while (m_pManager->GetRecordedTime() < 20.0f)
        match.Step();
    line->Clear();
    line->AppendEvent(t0.Get());
    line->AppendEvent(r0.Get());
    line->AppendEvent(t1.Get());
    line->AppendEvent(r1.Get());
    const ZrTransform live = match.m_kBall->GetTransform();
    m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
    match.Step(); // the request
    EXPECT_FALSE(line->IsPlaying());
    match.Step(); // the switch, then a first playback step that only begins playback
    EXPECT_FALSE(match.m_kActivity->IsRunning());
    EXPECT_FALSE(line->IsBeginPending());
    EXPECT_TRUE(line->IsPlaying());
    const f32 start = match.m_kManagerComponent->GetReplayStart();
    const f32 duration = match.m_kManagerComponent->GetReplayDuration();
    ASSERT_NEAR(duration, 10.0f, 1e-3f);
    // The request and the switch were live steps of the activity too.
    ASSERT_NEAR(start, 10.08f, 1e-3f);
    EXPECT_EQ(match.Interface()->GetAddedCount(), 0);
    m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PAUSED);
    match.m_kManagerComponent->SetPosition((10.5f - start) / duration);
    ZrUpdateContext context;
    match.m_kManagerComponent->Update(context);
    const f32 g = match.m_kManagerComponent->GetReplayTime();
    const f32 w = (11.0f - g) / 1.0f;
    EXPECT_NEAR(match.m_kBall->GetTranslation().m_fX, 4.0f + w * (2.0f - 4.0f), 1e-5f);
    // 170 and -170 degrees meet across 180, not across 0.
    const ZrMat3 rotation = match.m_kBall->GetRotation();
    EXPECT_LT(rotation.GetRow(0).m_fX, -0.99f);

    // Cleared while playing back, the interface lets the events go and the ball stays where it is.
    const ZrVec3 before = match.m_kBall->GetTranslation();
    m_pManager->ClearTimeLines();
    EXPECT_EQ(line->GetEventCount(), 0u);
    EXPECT_TRUE(match.Interface()->GetCurrentEvents().empty());
    match.m_kManagerComponent->Update(context);
    EXPECT_EQ(match.m_kBall->GetTranslation().m_fX, before.m_fX);

    // Back to live: the live transform is written back and the activity runs again.
    m_pManager->SetMode(ZrReplayTimeLineManager::MODE_LIVE);
    match.Step();
    EXPECT_TRUE(match.m_kActivity->IsRunning());
    EXPECT_FALSE(line->IsPlaying());
    const ZrTransform back = match.m_kBall->GetTransform();
    EXPECT_EQ(back.m_vTranslation.m_fX, live.m_vTranslation.m_fX);
    EXPECT_EQ(back.m_vTranslation.m_fY, live.m_vTranslation.m_fY);
    for (u32 i = 0; i < 9; ++i)
        EXPECT_EQ(back.m_mRotation[i], live.m_mRotation[i]);
}

TEST_F(ReplayTest, PlaybackHandsOverEveryActiveEventWhereverTheReplayTimeGoes)
{
    // A long translation event under short ones, an open rotation, then (second case) one appended out of start order.
    for (const bool ordered : {true, false}) {
        SCOPED_TRACE(ordered);
        ReplayMatch match;
        match.m_kBall->SetRunning(false);
        m_pManager->StartRecording();
        while (m_pManager->GetRecordedTime() < 20.0f)
            match.Step();
        ZrReplayTimeLine* line = match.Line();
        line->Clear();
        std::vector<ZrRefPtr<ZrReplayTimeLineEventTransform>> events;
        events.push_back(MakeEvent(1, 10.0f, 0.0f));
        Close(events.back().Get(), 19.0f);
        for (u32 i = 0; i < 8; ++i) {
            events.push_back(MakeEvent(1, 10.0f + f32(i), f32(i)));
            Close(events.back().Get(), 11.0f + f32(i));
        }
        events.push_back(MakeEvent(2, 12.0f, 0.0f));
        if (!ordered) {
            events.push_back(MakeEvent(1, 11.5f, 9.0f));
            Close(events.back().Get(), 16.5f);
        }
        for (const ZrRefPtr<ZrReplayTimeLineEventTransform>& event : events)
            line->AppendEvent(event.Get());
        m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
        match.Step();
        match.Step();
        ASSERT_TRUE(line->IsPlaying());
        m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PAUSED);
        const f32 start = match.m_kManagerComponent->GetReplayStart();
        const f32 duration = match.m_kManagerComponent->GetReplayDuration();
        ZrUpdateContext context;
        for (const f32 at : {12.5f, 13.5f, 11.25f, 16.0f, 18.5f, 10.5f, 19.5f}) {
            SCOPED_TRACE(at);
            match.m_kManagerComponent->SetPosition((at - start) / duration);
            match.m_kManagerComponent->Update(context);
            const f32 g = match.m_kManagerComponent->GetReplayTime();
            std::vector<ZrReplayTimeLineEvent*> expected;
            for (u32 i = 0; i < line->GetEventCount(); ++i) {
                if (line->GetEventAt(i)->IsActiveAt(g))
                    expected.push_back(line->GetEventAt(i));
            }
            EXPECT_EQ(match.Interface()->GetCurrentEvents(), expected);
        }
        m_pManager->SetMode(ZrReplayTimeLineManager::MODE_LIVE);
        match.Step();
    }
}

TEST_F(ReplayTest, AMatchRecordsPlaysTheLastTenSecondsBackAndGoesOnAsIfNoReplayHadBeenShown)
{
    // The reference's manager component is not registered: the replay leaves it live.
    ZrReplayTimeLineManager::Destroy();
    ReplayMatch reference;
    ZrReplayTimeLineManager::Create();
    m_pManager = ZrReplayTimeLineManager::Instance();
    ReplayMatch replayed;
    m_pManager->StartRecording();
    // 30 s at 25 Hz.
    for (u32 i = 0; i < 750; ++i)
        replayed.Step();
    EXPECT_NEAR(m_pManager->GetRecordedTime(), 30.0f, 1e-3f);
    // Nothing older than the 10 s window stays: two channels, one event a step.
    EXPECT_LE(replayed.Line()->GetEventCount(), 2u * (250u + 2u));

    m_pManager->SetReturnToLiveAtEnd(true);
    m_pManager->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
    u32 steps = 0;
    u32 checked = 0;
    bool began = false;
    ZrTransform live;
    f32 liveTime = 0.0f;
    while (m_pManager->GetMode() != ZrReplayTimeLineManager::MODE_LIVE || m_pManager->IsModeChangePending()) {
        replayed.Step();
        ASSERT_LT(++steps, 400u);
        if (!replayed.Line()->IsPlaying() || m_pManager->GetMode() != ZrReplayTimeLineManager::MODE_PLAYING)
            continue;
        if (!began) {
            // The step that began playback applied nothing yet.
            began = true;
            live = replayed.m_kBall->GetTransform();
            liveTime = replayed.m_kActivity->GetActivityTime();
            continue;
        }
        // The ball stands where it was at the replay time: x is linear in time, so its samples interpolate it.
        const f32 g = replayed.m_kManagerComponent->GetReplayTime();
        EXPECT_NEAR(replayed.m_kBall->GetTranslation().m_fX, 0.5f * g, 1e-3f) << g;
        EXPECT_EQ(replayed.m_kActivity->GetActivityTime(), liveTime);
        ++checked;
    }
    EXPECT_NEAR(replayed.m_kManagerComponent->GetReplayStart(), liveTime - 10.0f, 1e-3f);
    EXPECT_GT(checked, 240u);
    EXPECT_TRUE(replayed.m_kActivity->IsRunning());
    const ZrTransform back = replayed.m_kBall->GetTransform();
    EXPECT_EQ(back.m_vTranslation.m_fX, live.m_vTranslation.m_fX);
    EXPECT_EQ(back.m_vTranslation.m_fY, live.m_vTranslation.m_fY);
    EXPECT_EQ(replayed.m_kActivity->GetActivityTime(), liveTime);

    // The reference runs as many activity steps without a replay; for 10 s more both go on bit for bit alike.
    while (reference.m_uActivitySteps < replayed.m_uActivitySteps)
        reference.Step();
    for (u32 i = 0; i < 250; ++i) {
        replayed.Step();
        reference.Step();
        ASSERT_EQ(replayed.m_kActivity->GetActivityTime(), reference.m_kActivity->GetActivityTime());
        const ZrTransform a = replayed.m_kBall->GetTransform();
        const ZrTransform b = reference.m_kBall->GetTransform();
        ASSERT_EQ(a.m_vTranslation.m_fX, b.m_vTranslation.m_fX);
        ASSERT_EQ(a.m_vTranslation.m_fY, b.m_vTranslation.m_fY);
        for (u32 k = 0; k < 9; ++k)
            ASSERT_EQ(a.m_mRotation[k], b.m_mRotation[k]);
    }
}

TEST_F(ReplayTest, NinetyMinutesKeepOnlyTheWindow)
{
    ReplayMatch match;
    m_pManager->StartRecording();
    u32 most = 0;
    for (u32 i = 0; i < 90u * 60u * 25u; ++i) {
        match.Step();
        most = std::max(most, match.Line()->GetEventCount());
    }
    // 10 s of 25 samples a second on two channels, plus the open ones and the one ending at the window's edge.
    EXPECT_LE(most, 2u * (250u + 2u));
    EXPECT_GE(most, 2u * 249u);
}

TEST_F(ReplayTest, DescriptorsReadTheTypeAndOnlyTheThresholdsGivenAndNeedTheComponentName)
{
    struct Case
    {
        const char* m_pXml;
        i32 m_iType;
        u32 m_uFlags;
    };
    const Case cases[] = {
        {R"(<component/>)", 3, 0},
        {R"(<component timeLineType="1"/>)", 1, 0},
        {R"(<component timeLineType="0" optDirection="1.0" optDistance="0.1"/>)", 0, 5},
        {R"(<component timeLineType="1" optDirection="1.0" optOrient="5.0" optDistance="0.1"/>)", 1, 7},
        {R"(<component timeLineType="one" optOrient="much"/>)", 3, 0},
    };
    for (const Case& c : cases) {
        ZrGameStream stream;
        ZrRefPtr<ZrReplayTimeLineComponent::Descriptor> descriptor(new ZrReplayTimeLineComponent::Descriptor());
        EXPECT_TRUE(LoadDescriptor(stream, *descriptor, c.m_pXml)) << c.m_pXml;
        EXPECT_EQ(descriptor->m_iTimeLineType, c.m_iType) << c.m_pXml;
        EXPECT_EQ(descriptor->m_uFlags, c.m_uFlags) << c.m_pXml;
    }
    // A component of type 3 makes no interface, and keeps trying.
    {
        ReplayMatch match(false);
        ZrRefPtr<ZrReplayTimeLineComponent> none(new ZrReplayTimeLineComponent());
        ZrGameStream stream;
        ZrRefPtr<ZrReplayTimeLineComponent::Descriptor> descriptor(new ZrReplayTimeLineComponent::Descriptor());
        ASSERT_TRUE(LoadDescriptor(stream, *descriptor, R"(<component optOrient="5.0"/>)"));
        ASSERT_TRUE(none->StreamInit(descriptor.Get(), nullptr));
        EXPECT_EQ(none->GetTimeLineType(), ZrReplayTimeLineComponent::TIME_LINE_NONE);
        EXPECT_FLOAT_EQ(none->GetOrientationThreshold(), 5.0f);
        ASSERT_TRUE(match.m_kBall->AttachComponent(none.Get()));
        none->StartTimeLine();
        EXPECT_EQ(none->GetInterface(), nullptr);
        EXPECT_TRUE(none->IsStartPending());
        EXPECT_EQ(match.m_kManagerComponent->GetTimeLineCount(), 0u);
        // Saved, the type is written and only the thresholds given.
        ZrRefPtr<ZrDescriptor> saved;
        none->CreateDescriptor(saved);
        ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"component"));
        stream.PushSaveNode(out.Get());
        EXPECT_TRUE(saved->StreamSave(stream));
        EXPECT_TRUE(out->HasAttribute(ZrConstString16(u"timeLineType")));
        EXPECT_TRUE(out->HasAttribute(ZrConstString16(u"optOrient")));
        EXPECT_FALSE(out->HasAttribute(ZrConstString16(u"optDirection")));
    }
    ZrGameStream stream;
    ZrRefPtr<ZrReplayTimeLineManagerComponent::Descriptor> manager(new ZrReplayTimeLineManagerComponent::Descriptor());
    EXPECT_FALSE(LoadDescriptor(stream, *manager, R"(<component/>)"));
    EXPECT_TRUE(LoadDescriptor(stream, *manager, R"(<component componentName="Replay"/>)"));
    EXPECT_EQ(std::strcmp(manager->m_strComponentName.CStr(), "Replay"), 0);
}

TEST_F(ReplayTest, TwoRunsRecordTheSameTimeLines)
{
    ReplayMatch first;
    ReplayMatch second;
    m_pManager->StartRecording();
    for (u32 i = 0; i < 750; ++i) {
        first.Step();
        second.Step();
    }
    ZrReplayTimeLine* a = first.Line();
    ZrReplayTimeLine* b = second.Line();
    ASSERT_EQ(a->GetEventCount(), b->GetEventCount());
    ASSERT_GT(a->GetEventCount(), 0u);
    for (u32 i = 0; i < a->GetEventCount(); ++i) {
        const ZrReplayTimeLineEventTransform* x = static_cast<ZrReplayTimeLineEventTransform*>(a->GetEventAt(i));
        const ZrReplayTimeLineEventTransform* y = static_cast<ZrReplayTimeLineEventTransform*>(b->GetEventAt(i));
        ASSERT_EQ(x->m_iKind, y->m_iKind) << i;
        ASSERT_EQ(x->m_fStart, y->m_fStart) << i;
        ASSERT_EQ(x->m_bClosed, y->m_bClosed) << i;
        ASSERT_EQ(x->m_fEnd, y->m_fEnd) << i;
        ASSERT_EQ(x->m_kTransform.m_vTranslation.m_fX, y->m_kTransform.m_vTranslation.m_fX) << i;
        ASSERT_EQ(x->m_kTransform.m_vTranslation.m_fY, y->m_kTransform.m_vTranslation.m_fY) << i;
        for (u32 k = 0; k < 9; ++k)
            ASSERT_EQ(x->m_kTransform.m_mRotation[k], y->m_kTransform.m_mRotation[k]) << i;
    }
}
