// Tests of ZrPlayerEntityReplayComponent: only a player takes it, a replay shows him with his collision shapes off
// and gives them back as they were, and a state-machine line gets the player's own interface; in a match every
// player gets his lines, a replay shows him at his recorded places and live play goes on where it stopped.
#include "screens/match/ZrPlayerEntityReplayComponent.h"

#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrEngineControllerSequence.h"
#include "animation/ZrReplayTimeLine.h"
#include "animation/ZrReplayTimeLineComponent.h"
#include "animation/ZrReplayTimeLineInterfaceTransform.h"
#include "animation/ZrReplayTimeLineManager.h"
#include "animation/ZrReplayTimeLineManagerComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrMat3.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "engine/animation/EnSequenceData.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchReplayManager.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrComponent.h"
#include "scene/ZrPriorityCollection.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTransform.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
const char* const REFUSED = "ZrPlayerEntityReplayComponent can be attached only to ZrPlayerEntity";

class PlayerReplayComponentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrReplayTimeLineManager::Destroy();
        ZrReplayTimeLineManager::Create();
        m_kActivity = new ZrActivity();
        m_kActivity->SetName(ZrString8("TestMatch"));
        m_kTimeLines = new ZrReplayTimeLineManagerComponent();
        ASSERT_TRUE(m_kActivity->AttachComponent(m_kTimeLines.Get()));
    }
    void TearDown() override
    {
        m_kActivity->DetachAllEntities();
        m_kActivity->DetachAllComponents(true);
        ZrReplayTimeLineManager::Destroy();
    }

    // A player with a scene object in the activity, his replay component of the type started.
    ZrRefPtr<ZrPlayerEntityReplayComponent> AddPlayer(i32 type)
    {
        m_kPlayer = new ZrPlayerEntity();
        m_kPlayer->SetName(ZrString8("Player"));
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
        EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        EXPECT_TRUE(m_kPlayer->SetSceneObject(object.Get()));
        ZrRefPtr<ZrPlayerEntityReplayComponent> replay(new ZrPlayerEntityReplayComponent());
        replay->SetTimeLineType(type);
        EXPECT_TRUE(m_kPlayer->AttachComponent(replay.Get()));
        EXPECT_TRUE(m_kActivity->AttachEntity(m_kPlayer.Get()));
        if (!replay->GetInterface())
            replay->StartTimeLine();
        return replay;
    }

    ZrRefPtr<ZrActivity> m_kActivity;
    ZrRefPtr<ZrReplayTimeLineManagerComponent> m_kTimeLines;
    ZrRefPtr<ZrPlayerEntity> m_kPlayer;
};

constexpr f32 STEP = 0.04f;

// Runs along a line and turns at a steady rate from the activity's time only, as a scripted player.
class ScriptedPlayer : public ZrPlayerEntity
{
public:
    static ZrVec3 Place(f32 t, f32 lane) { return ZrVec3(0.3f * t - 20.0f, lane - 0.2f * t, 0.0f); }
    void OnUpdate(ZrUpdateContext& context) override
    {
        const f32 t = context.GetUpdateTime();
        SetTranslation(Place(t, m_fLane));
        ZrMat3 rotation;
        rotation.RotZ(0.02f * t + m_fLane);
        SetRotation(rotation);
    }
    f32 m_fLane = 0.0f;
};

// As the match screen sets it up: the time lines' keeper on the match activity, the players of both teams, the
// replay manager on the level; one player joins the activity before his lines, the other after them.
class MatchPlayerReplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartObjectModelForTests();
        ZrReplayTimeLineManager::Destroy();
        ZrReplayTimeLineManager::Create();
        m_pLines = ZrReplayTimeLineManager::Instance();
        m_kLevel = new ZrLevel();
        m_kActivity = new ZrMatchActivity();
        m_kLineKeeper = new ZrReplayTimeLineManagerComponent();
        ASSERT_TRUE(m_kActivity->AttachComponent(m_kLineKeeper.Get()));
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kActivity.Get()));
        for (u32 side = 0; side < 2; ++side) {
            m_akPlayers[side] = new ScriptedPlayer();
            m_akPlayers[side]->SetName(ZrString8(side ? "Away" : "Home"));
            m_akPlayers[side]->m_fLane = 3.0f * f32(side);
            ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
            ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
            ASSERT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
            ASSERT_TRUE(m_akPlayers[side]->SetSceneObject(object.Get()));
            m_akPlayers[side]->SetCollisionBodyActive(side == 0);
            // The home player animates: his animation line starts with his controller manager.
            if (side == 0) {
                m_pWrapper = AddSequences(m_akPlayers[side].Get());
                ASSERT_NE(m_pWrapper, nullptr);
            }
            ASSERT_TRUE(m_kActivity->AddPlayerToTeam(m_akPlayers[side].Get(), side));
        }
        // The home player's twin does all he does but has no replay lines: what he would be without the replay.
        m_kTwin = new ScriptedPlayer();
        m_kTwin->SetName(ZrString8("Twin"));
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
        ASSERT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        ASSERT_TRUE(m_kTwin->SetSceneObject(object.Get()));
        m_pTwinWrapper = AddSequences(m_kTwin.Get());
        ASSERT_NE(m_pTwinWrapper, nullptr);
        ASSERT_TRUE(m_kActivity->AttachEntity(m_kTwin.Get()));
        ASSERT_TRUE(m_kActivity->AttachPlayer(m_akPlayers[0].Get(), 0));
        EXPECT_EQ(ZrPlayerEntityReplayComponent::AttachToMatchPlayers(m_kActivity.Get()), 2u);
        EXPECT_EQ(ZrPlayerEntityReplayComponent::AttachToMatchPlayers(m_kActivity.Get()), 0u) << "once a player";
        ASSERT_TRUE(m_kActivity->AttachPlayer(m_akPlayers[1].Get(), 1));
        m_kReplays = new ZrMatchReplayManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kReplays.Get()));
        DispatchEvents();
    }
    void TearDown() override
    {
        m_kActivity->DetachAllEntities();
        m_kLevel->DetachAll();
        DispatchEvents();
        ZrReplayTimeLineManager::Destroy();
    }
    static ZrEngineControllerManager* AddSequences(ZrEntity* entity)
    {
        ZrEngineControllerManager* wrapper = entity->CreateControllerManager(false);
        for (const char* name : {"Run", "Walk"}) {
            ZrRefPtr<ZrEngineSequenceData> data(
                new ZrEngineSequenceData(new EnSequenceData(EnFixedString(name), 1.0f, EnSequenceData::LOOP)));
            if (!wrapper || !wrapper->AddSequenceData(data.Get()))
                return nullptr;
        }
        return wrapper;
    }
    static ZrEngineControllerSequence* Play(ZrEngineControllerManager* wrapper, const char* name)
    {
        return wrapper->ActivateSequenceByName(name, 0, 1.0f, 0.0f, -1, "", -1.0f, 0.0f, -1.0f, 0);
    }
    static void DispatchEvents()
    {
        ZrEventsManager* events = ZrEventsManager::Instance();
        events->ApplyPendingSubscriptions();
        events->DispatchQueuedMessages();
        events->ApplyPendingSubscriptions();
    }
    // One match-screen update: the running activity, the replay manager, then the time lines' clock.
    void Step()
    {
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(STEP);
        if (m_kActivity->IsRunning())
            m_kActivity->Update(context);
        m_kReplays->Update(context);
        m_pLines->Update(context, nullptr, m_kActivity->IsRunning());
        DispatchEvents();
    }
    // The player's lines in the order they were attached: animation, then transform.
    std::vector<ZrPlayerEntityReplayComponent*> Lines(u32 side) const
    {
        std::vector<ZrPlayerEntityReplayComponent*> found;
        const ZrPriorityCollection& components = m_akPlayers[side]->GetComponents();
        for (u32 i = 0; i < components.GetMainCount(); ++i) {
            auto* component = static_cast<ZrComponent*>(
                static_cast<ZrInteractiveObject*>(components.GetMainEntry(i).m_pObject));
            if (component &&
                ZrRttiClass::IsKindOf(component->GetRtti(), ZrPlayerEntityReplayComponent::GetStaticRtti()))
                found.push_back(static_cast<ZrPlayerEntityReplayComponent*>(component));
        }
        return found;
    }

    ZrReplayTimeLineManager* m_pLines = nullptr;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrMatchActivity> m_kActivity;
    ZrRefPtr<ZrReplayTimeLineManagerComponent> m_kLineKeeper;
    ZrRefPtr<ScriptedPlayer> m_akPlayers[2];
    ZrEngineControllerManager* m_pWrapper = nullptr;
    ZrRefPtr<ScriptedPlayer> m_kTwin;
    ZrEngineControllerManager* m_pTwinWrapper = nullptr;
    ZrRefPtr<ZrMatchReplayManager> m_kReplays;
};
} // namespace

TEST_F(PlayerReplayComponentTest, AnEntityThatIsNotAPlayerRefusesItWithOneLine)
{
    ZrRefPtr<ZrEntity> chicken(new ZrEntity());
    ZrRefPtr<ZrPlayerEntityReplayComponent> replay(new ZrPlayerEntityReplayComponent());
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(chicken->AttachComponent(replay.Get()));
    EXPECT_EQ(replay->GetOwner(), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, REFUSED), 1u);

    ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
    const u32 later = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(player->AttachComponent(replay.Get()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, later, REFUSED), 0u);
    EXPECT_TRUE(player->DetachComponent(replay.Get()));
}

TEST_F(PlayerReplayComponentTest, AStateMachineLineGetsThePlayersInterfaceAndOtherTypesTheBases)
{
    struct Case
    {
        i32 m_iType;
        const ZrRttiGenericClass* m_pInterface;
    };
    const Case cases[] = {
        {ZrReplayTimeLineTypes::TYPE_STATE_MACHINE, ZrReplayTimeLineInterfaceFSM::GetStaticRtti()},
        {ZrReplayTimeLineTypes::TYPE_TRANSFORM, ZrReplayTimeLineInterfaceTransform::GetStaticRtti()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_iType);
        ZrRefPtr<ZrPlayerEntityReplayComponent> replay = AddPlayer(c.m_iType);
        ASSERT_NE(replay->GetInterface(), nullptr);
        EXPECT_EQ(replay->GetInterface()->GetRtti(), c.m_pInterface);
        EXPECT_TRUE(replay->IsInterfaceCreated());
        ZrReplayTimeLine* line = replay->GetInterface()->GetTimeLine();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetType(), c.m_iType);
        EXPECT_EQ(line->GetOwner(), m_kPlayer.Get());
        EXPECT_EQ(m_kTimeLines->GetTimeLineCount(), 1u);
        if (c.m_iType == ZrReplayTimeLineTypes::TYPE_STATE_MACHINE) {
            const auto* fsm = static_cast<const ZrReplayTimeLineInterfaceFSM*>(replay->GetInterface());
            EXPECT_EQ(fsm->m_uValue, 0u);
            EXPECT_EQ(fsm->m_kState, ZrLabel8());
            EXPECT_EQ(fsm->m_kPreviousState, ZrLabel8());
        }
        m_kActivity->DetachAllEntities();
        EXPECT_EQ(m_kTimeLines->GetTimeLineCount(), 0u);
    }
}

TEST_F(PlayerReplayComponentTest, AReplayShowsThePlayerWithoutCollisionsAndGivesThemBackAsTheyWere)
{
    ZrRefPtr<ZrPlayerEntityReplayComponent> replay = AddPlayer(ZrReplayTimeLineTypes::TYPE_TRANSFORM);
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active);
        m_kPlayer->SetCollisionBodyActive(active);
        m_kPlayer->SetVisible(false);
        // His transform and animation lines each report the begin and the end.
        replay->OnReplayBegin();
        replay->OnReplayBegin();
        EXPECT_FALSE(m_kPlayer->IsCollisionBodyActive());
        EXPECT_TRUE(m_kPlayer->IsVisible());
        EXPECT_EQ(replay->GetSavedPhysicsState(), active);
        replay->OnReplayEnd();
        EXPECT_EQ(m_kPlayer->IsCollisionBodyActive(), active);
        m_kPlayer->SetCollisionBodyActive(!active);
        replay->OnReplayEnd();
        EXPECT_EQ(m_kPlayer->IsCollisionBodyActive(), !active);
        EXPECT_TRUE(m_kPlayer->IsVisible());
    }
}

TEST_F(MatchPlayerReplayTest, AReplayShowsThePlayersAtTheirRecordedPlacesAndLivePlayGoesOnWhereItStopped)
{
    // Each player, whether he joined before or after his lines, records his transform; his animation line records
    // once he has a controller manager (the away player has none: his waits).
    for (u32 side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const std::vector<ZrPlayerEntityReplayComponent*> lines = Lines(side);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]->GetTimeLineType(), ZrReplayTimeLineComponent::TIME_LINE_ANIMATION);
        EXPECT_EQ(lines[0]->GetInterface() != nullptr, side == 0);
        EXPECT_EQ(lines[0]->IsStartPending(), side == 1);
        EXPECT_EQ(lines[1]->GetTimeLineType(), ZrReplayTimeLineComponent::TIME_LINE_TRANSFORM);
        EXPECT_EQ(lines[1]->GetOptimizerFlags(), 0u) << "every step is kept";
        EXPECT_NE(lines[1]->GetInterface(), nullptr);
    }
    EXPECT_EQ(m_kLineKeeper->GetTimeLineCount(), 3u);
    // The away player's waiting line starts at the first step after his controller manager comes.
    ASSERT_NE(AddSequences(m_akPlayers[1].Get()), nullptr);
    Step();
    EXPECT_NE(Lines(1)[0]->GetInterface(), nullptr);
    EXPECT_FALSE(Lines(1)[0]->IsStartPending());
    EXPECT_EQ(m_kLineKeeper->GetTimeLineCount(), 4u);
    // He runs, and at 22 s walks instead.
    ZrEngineControllerSequence* run = Play(m_pWrapper, "Run");
    ZrEngineControllerSequence* twinRun = Play(m_pTwinWrapper, "Run");
    ASSERT_NE(run, nullptr);
    ASSERT_NE(twinRun, nullptr);
    const i32 runId = run->GetId();
    i32 walkId = -1;
    i32 twinWalkId = -1;
    for (u32 i = 0; i < 749; ++i) {
        if (i == 549) {
            ASSERT_TRUE(run->Deactivate(0.0f, false, false));
            ASSERT_TRUE(twinRun->Deactivate(0.0f, false, false));
            ZrEngineControllerSequence* walk = Play(m_pWrapper, "Walk");
            ZrEngineControllerSequence* twinWalk = Play(m_pTwinWrapper, "Walk");
            ASSERT_NE(walk, nullptr);
            ASSERT_NE(twinWalk, nullptr);
            walkId = walk->GetId();
            twinWalkId = twinWalk->GetId();
        }
        Step();
    }
    ASSERT_NE(m_pWrapper->FindSequenceById(walkId), nullptr);
    u32 runShown = 0;
    u32 walkShown = 0;
    ASSERT_NEAR(m_pLines->GetRecordedTime(), 30.0f, 1e-3f);
    for (u32 side = 0; side < 2; ++side)
        EXPECT_GT(Lines(side)[1]->GetInterface()->GetTimeLine()->GetEventCount(), 0u) << side;

    m_kReplays->StartReplay(true);
    u32 steps = 0;
    u32 checked = 0;
    bool began = false;
    ZrTransform live[2];
    f32 liveTime = 0.0f;
    ZrReplayTimeLine* line = Lines(0)[1]->GetInterface()->GetTimeLine();
    while (!began || m_pLines->GetMode() != ZrReplayTimeLineManager::MODE_LIVE || m_pLines->IsModeChangePending()) {
        Step();
        ASSERT_LT(++steps, 400u);
        if (m_pLines->GetMode() != ZrReplayTimeLineManager::MODE_PLAYING || !line->IsPlaying())
            continue;
        if (!began) {
            began = true;
            for (u32 side = 0; side < 2; ++side)
                live[side] = m_akPlayers[side]->GetTransform();
            liveTime = m_kActivity->GetActivityTime();
            continue;
        }
        // Each player stands where he was recorded at the replayed time, seen, with his collisions off.
        const f32 g = m_kLineKeeper->GetReplayTime();
        for (u32 side = 0; side < 2; ++side) {
            SCOPED_TRACE(side);
            const ZrVec3 recorded = ScriptedPlayer::Place(g, m_akPlayers[side]->m_fLane);
            const ZrVec3 shown = m_akPlayers[side]->GetTranslation();
            EXPECT_NEAR(shown.m_fX, recorded.m_fX, 1e-3f) << g;
            EXPECT_NEAR(shown.m_fY, recorded.m_fY, 1e-3f) << g;
            ZrMat3 turn;
            turn.RotZ(0.02f * g + m_akPlayers[side]->m_fLane);
            EXPECT_NEAR(m_akPlayers[side]->GetRotation()[0], turn[0], 1e-4f) << g;
            EXPECT_NEAR(m_akPlayers[side]->GetRotation()[1], turn[1], 1e-4f) << g;
            EXPECT_FALSE(m_akPlayers[side]->IsCollisionBodyActive());
            EXPECT_TRUE(m_akPlayers[side]->IsVisible());
        }
        // He is re-animated from what he did: running before 22 s, walking after.
        EXPECT_TRUE(m_pWrapper->IsReplaying());
        const ZrEngineControllerSequence* shown = m_pWrapper->FindSequenceById(g < 21.9f ? runId : walkId);
        if (g < 21.9f || g > 22.1f) {
            ASSERT_NE(shown, nullptr) << g;
            EXPECT_STREQ(shown->GetSequenceData()->GetName().CStr(), g < 21.9f ? "Run" : "Walk") << g;
            ++(g < 21.9f ? runShown : walkShown);
        }
        if (g > 22.1f) {
            EXPECT_EQ(m_pWrapper->FindSequenceById(runId), nullptr) << g;
        }
        ++checked;
    }
    EXPECT_GT(runShown, 40u);
    EXPECT_GT(walkShown, 150u);
    // His animation is live again as it stood: his twin's, who was never replayed.
    EXPECT_FALSE(m_pWrapper->IsReplaying());
    const ZrEngineControllerSequence* walking = m_pWrapper->FindSequenceById(walkId);
    const ZrEngineControllerSequence* twinWalking = m_pTwinWrapper->FindSequenceById(twinWalkId);
    ASSERT_NE(walking, nullptr);
    ASSERT_NE(twinWalking, nullptr);
    EXPECT_GT(twinWalking->GetCurrentTime(), 0.0f);
    EXPECT_EQ(walking->GetCurrentTime(), twinWalking->GetCurrentTime());
    EXPECT_EQ(walking->GetWeight(), twinWalking->GetWeight());
    EXPECT_EQ(m_pWrapper->FindSequenceById(runId), nullptr);
    EXPECT_NEAR(m_kLineKeeper->GetReplayStart(), liveTime - 10.0f, 1e-3f);
    EXPECT_GT(checked, 240u) << "the last 10 s were shown";
    // Back to live: exactly where play stopped, each player's collisions as they were.
    for (u32 side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const ZrTransform now = m_akPlayers[side]->GetTransform();
        EXPECT_EQ(now.m_vTranslation.m_fX, live[side].m_vTranslation.m_fX);
        EXPECT_EQ(now.m_vTranslation.m_fY, live[side].m_vTranslation.m_fY);
        EXPECT_EQ(now.m_vTranslation.m_fZ, live[side].m_vTranslation.m_fZ);
        for (u32 i = 0; i < 9; ++i)
            EXPECT_EQ(now.m_mRotation[i], live[side].m_mRotation[i]) << i;
        EXPECT_EQ(m_akPlayers[side]->IsCollisionBodyActive(), side == 0);
    }
    EXPECT_EQ(m_kActivity->GetActivityTime(), liveTime);
    // Live play goes on bit for bit as it would have without the replay.
    f32 expectedTime = liveTime;
    for (u32 i = 0; i < 50; ++i) {
        Step();
        expectedTime += STEP;
        const f32 t = m_kActivity->GetActivityTime();
        EXPECT_EQ(t, expectedTime);
        for (u32 side = 0; side < 2; ++side) {
            const ZrVec3 expected = ScriptedPlayer::Place(t, m_akPlayers[side]->m_fLane);
            EXPECT_EQ(m_akPlayers[side]->GetTranslation().m_fX, expected.m_fX) << t;
            EXPECT_EQ(m_akPlayers[side]->GetTranslation().m_fY, expected.m_fY) << t;
        }
        EXPECT_EQ(walking->GetCurrentTime(), twinWalking->GetCurrentTime()) << t;
    }
    EXPECT_TRUE(m_pLines->IsRecording());
}

TEST_F(MatchPlayerReplayTest, TheOfficialsGetTheirLinesOnceAndThoseWhoHaveOneAreLeftAlone)
{
    // The referee is in the activity before his lines, the first assistant joins after them, the second has his own
    // replay line already; there is no fourth official.
    ZrRefPtr<ZrEntity> officials[3];
    for (u32 i = 0; i < 3; ++i) {
        officials[i] = new ZrEntity();
        officials[i]->SetName(ZrString8(i == 0 ? "Referee" : i == 1 ? "FirstAssistant" : "SecondAssistant"));
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
        ASSERT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        ASSERT_TRUE(officials[i]->SetSceneObject(object.Get()));
    }
    ZrRefPtr<ZrReplayTimeLineComponent> own(new ZrReplayTimeLineComponent());
    own->SetTimeLineType(ZrReplayTimeLineComponent::TIME_LINE_TRANSFORM);
    ASSERT_TRUE(officials[2]->AttachComponent(own.Get()));
    ASSERT_TRUE(m_kActivity->AttachEntity(officials[0].Get(), 101));
    m_kActivity->SetOfficials(officials[0].Get(), officials[1].Get(), officials[2].Get(), nullptr);
    EXPECT_EQ(ZrPlayerEntityReplayComponent::AttachToMatchOfficials(m_kActivity.Get()), 2u);
    EXPECT_EQ(ZrPlayerEntityReplayComponent::AttachToMatchOfficials(m_kActivity.Get()), 0u) << "once an official";
    EXPECT_NE(officials[0]->GetReplayTransformInterface(), nullptr) << "in the activity: records at once";
    EXPECT_EQ(officials[1]->GetReplayTransformInterface(), nullptr) << "not in the activity yet";
    ASSERT_TRUE(m_kActivity->AttachEntity(officials[1].Get(), 102));
    EXPECT_NE(officials[1]->GetReplayTransformInterface(), nullptr);
    for (u32 i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        std::vector<const ZrReplayTimeLineComponent*> lines;
        const ZrPriorityCollection& components = officials[i]->GetComponents();
        for (u32 c = 0; c < components.GetMainCount(); ++c) {
            auto* component = static_cast<ZrComponent*>(
                static_cast<ZrInteractiveObject*>(components.GetMainEntry(c).m_pObject));
            if (component && ZrRttiClass::IsKindOf(component->GetRtti(), ZrReplayTimeLineComponent::GetStaticRtti()))
                lines.push_back(static_cast<const ZrReplayTimeLineComponent*>(component));
        }
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]->GetTimeLineType(), ZrReplayTimeLineComponent::TIME_LINE_ANIMATION);
        EXPECT_EQ(lines[1]->GetTimeLineType(), ZrReplayTimeLineComponent::TIME_LINE_TRANSFORM);
        EXPECT_EQ(lines[1]->GetOptimizerFlags(), 7u);
        EXPECT_EQ(lines[1]->GetDirectionThreshold(), 1.0f);
        EXPECT_EQ(lines[1]->GetOrientationThreshold(), i == 0 ? 0.0f : 5.0f);
        EXPECT_EQ(lines[1]->GetDistanceThreshold(), 0.1f);
    }
    m_kActivity->SetOfficials(nullptr, nullptr, nullptr, nullptr);
}
