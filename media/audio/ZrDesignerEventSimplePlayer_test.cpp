// Simple player tests: hearing distances against the listener camera (refused loops resume in step, refused
// one-shots are dropped, no owner is never in range) and the velocity that follows the owner.
#include "media/audio/ZrDesignerEventSimplePlayer.h"

#include "app/ZrCamera.h"
#include "engine/main/EnAVObject.h"
#include "media/audio/ZrDesignerEvent.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/audio/ZrDesignerEventProject.h"
#include "platform/sound/ZrSoundEventSystem.h"
#include "scene/ZrClock.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>

namespace
{
class SimplePlayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR, &m_kClock));
        m_pAudio = ZrDesignerEventManager::Get();
        // Engine objects come after the engine's start.
        m_kListener = new ZrCamera();
        m_kOwner = new ZrSceneObject();
        m_kOwner->SetSceneGraph(new ZrSceneGraph());
        m_pAudio->SetListenerCamera(m_kListener.Get());
    }
    void TearDown() override
    {
        m_pAudio->SetListenerCamera(nullptr);
        ZrStopAudioForTests();
    }
    void Step(f64 seconds)
    {
        m_kClock.m_dNow += seconds;
        m_kContext.SetUpdateTime(static_cast<f32>(m_kClock.m_dNow));
        m_pAudio->Update(m_kContext);
    }
    // A player of the test project's event; a hearing distance makes it check the listener's distance.
    ZrRefPtr<ZrDesignerEventSimplePlayer> Player(const char* event, f32 hearing, ZrSceneObject* owner)
    {
        ZrRefPtr<ZrDesignerEventSimplePlayer> player(new ZrDesignerEventSimplePlayer(ZrConstString8(event)));
        ZrDesignerEventProject* project = m_pAudio->GetProject(ZrConstString8("Test"));
        player->SetHearingDistance(hearing);
        player->SetEvent(project ? project->GetEvent(ZrConstString8("G\\Sub"), ZrConstString8(event)) : nullptr);
        if (owner)
            player->Follow(owner);
        return player;
    }
    // World positions are those of the last engine update.
    static void Place(ZrSceneGraphNode* node, f32 x, f32 y, f32 z = 0.0f)
    {
        node->SetLocalTranslation(ZrVec3(x, y, z));
        node->GetEngineObject()->UpdateWorldData();
    }
    static void Place(ZrCamera* camera, f32 x, f32 y, f32 z = 0.0f) { Place(camera->GetSceneGraphRoot(), x, y, z); }
    static void Place(ZrSceneObject* object, f32 x, f32 y) { Place(object->GetSceneGraphRoot(), x, y); }
    static ZrSound::Vector Attribute(ZrDesignerEventSimplePlayer* player, bool velocity)
    {
        ZrSound::Vector position{0, 0, 0}, speed{0, 0, 0};
        player->GetInstance()->GetHandle()->get3DAttributes(&position, &speed, nullptr);
        return velocity ? speed : position;
    }

    ZrDesignerEventManager* m_pAudio = nullptr;
    ZrAudioTestClock m_kClock;
    ZrUpdateContext m_kContext;
    ZrRefPtr<ZrCamera> m_kListener;
    ZrRefPtr<ZrSceneObject> m_kOwner;
};
} // namespace

// Distance checks come once in ten updates: a loop refused at 1.0 s starts when its turn finds the listener near,
// as far into the sound as the time since the refusal.
TEST_F(SimplePlayerTest, ALoopRefusedWhileTheListenerIsFarStartsNearAtTheTimeSinceTheRefusal)
{
    Place(m_kOwner.Get(), 0.0f, 0.0f);
    Place(m_kListener.Get(), 100.0f, 0.0f);
    Step(1.0);
    ZrRefPtr<ZrDesignerEventSimplePlayer> loop = Player("loop", 10.0f, m_kOwner.Get());
    ASSERT_TRUE(loop->IsLooping());
    loop->Play();
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_TRUE(loop->IsOutOfRange());
    for (int i = 0; i < 20; ++i)
        Step(0.1);
    EXPECT_FALSE(loop->IsPlaying());
    // Only the two plane coordinates count: 5 away on the ground, far above.
    Place(m_kListener.Get(), 3.0f, 4.0f, 500.0f);
    f32 started = -1.0f;
    for (int i = 0; i < 10 && started < 0.0f; ++i) {
        Step(0.1);
        if (loop->IsPlaying())
            started = m_kContext.GetUpdateTime();
    }
    ASSERT_GT(started, 0.0f);
    EXPECT_FALSE(loop->IsOutOfRange());
    EXPECT_FALSE(loop->WasStartedByRange());
    f32 offset = -1.0f;
    ASSERT_EQ(loop->GetInstance()->GetHandle()->getPropertyByIndex(ZrSound::EVENT_PROPERTY_START_OFFSET, &offset,
                                                                   true),
              ZrSound::RESULT_OK);
    EXPECT_NEAR(offset, started - 1.0f, 1e-4f);
    EXPECT_GT(offset, 2.0f);
}

TEST_F(SimplePlayerTest, AOneShotRefusedByDistanceIsDroppedNotDelayed)
{
    Place(m_kOwner.Get(), 0.0f, 0.0f);
    Place(m_kListener.Get(), 100.0f, 0.0f);
    Step(0.1);
    ZrRefPtr<ZrDesignerEventSimplePlayer> shot = Player("oneshot", 10.0f, m_kOwner.Get());
    ASSERT_FALSE(shot->IsLooping());
    shot->Play();
    EXPECT_FALSE(shot->IsPlaying());
    EXPECT_FALSE(shot->IsOutOfRange());
    Place(m_kListener.Get(), 1.0f, 0.0f);
    for (int i = 0; i < 20; ++i) {
        Step(0.1);
        EXPECT_FALSE(shot->IsPlaying());
    }
    // Near, the same player plays at once.
    shot->Play();
    EXPECT_TRUE(shot->IsPlaying());
}

// A player with a hearing distance and a position but no owner waits for a listener it can never be near.
TEST_F(SimplePlayerTest, WithoutAnOwnerAPlayerIsNeverInRange)
{
    Place(m_kListener.Get(), 0.0f, 0.0f);
    const ZrVec3 atTheListener(0.0f, 0.0f, 0.0f);
    ZrRefPtr<ZrDesignerEventSimplePlayer> automatic = Player("loop", 10.0f, nullptr);
    automatic->SetPositionSource(&atTheListener);
    automatic->SetPlayAuto(true);
    ZrRefPtr<ZrDesignerEventSimplePlayer> asked = Player("loop", 10.0f, nullptr);
    asked->SetPositionSource(&atTheListener);
    Step(0.1);
    asked->Play();
    EXPECT_TRUE(asked->IsOutOfRange());
    for (int i = 0; i < 20; ++i)
        Step(0.1);
    EXPECT_FALSE(automatic->IsPlaying());
    EXPECT_FALSE(automatic->WasStartedByRange());
    EXPECT_FALSE(asked->IsPlaying());
    // The same with an owner at that place starts on its turn.
    automatic->Follow(m_kOwner.Get());
    Place(m_kOwner.Get(), 0.0f, 0.0f);
    for (int i = 0; i < 10 && !automatic->IsPlaying(); ++i)
        Step(0.1);
    EXPECT_TRUE(automatic->IsPlaying());
    EXPECT_TRUE(automatic->WasStartedByRange());
}

// The owner's velocity is its move over the time between two updates; updates closer than FLT_EPSILON give zero.
TEST_F(SimplePlayerTest, UpdatesUnderFltEpsilonApartGiveVelocityZero)
{
    Place(m_kOwner.Get(), 0.0f, 0.0f);
    Step(0.1);
    ZrRefPtr<ZrDesignerEventSimplePlayer> shot = Player("oneshot", 0.0f, m_kOwner.Get());
    shot->Play();
    ASSERT_TRUE(shot->IsPlaying());
    Step(0.1);
    Place(m_kOwner.Get(), 1.0f, 0.0f);
    Step(0.1);
    EXPECT_NEAR(Attribute(shot.Get(), true).x, 10.0f, 1e-2f);
    EXPECT_FLOAT_EQ(Attribute(shot.Get(), false).x, 1.0f);
    Place(m_kOwner.Get(), 2.0f, 0.0f);
    const f32 before = m_kContext.GetUpdateTime();
    Step(5e-8);
    ASSERT_GT(m_kContext.GetUpdateTime(), before);
    ASSERT_LT(m_kContext.GetUpdateTime() - before, FLT_EPSILON);
    EXPECT_EQ(Attribute(shot.Get(), true).x, 0.0f);
    EXPECT_FLOAT_EQ(Attribute(shot.Get(), false).x, 2.0f);
    // Not moving: velocity zero whatever the move.
    shot->SetNotMoving(true);
    Place(m_kOwner.Get(), 3.0f, 0.0f);
    Step(0.1);
    EXPECT_EQ(Attribute(shot.Get(), true).x, 0.0f);
    EXPECT_FLOAT_EQ(Attribute(shot.Get(), false).x, 3.0f);
}

// Far into the game clock a float time steps by 1/128 s (2^16 s) or 1/8 s (2^20 s): a speed taken over the
// difference of two such times jumped between frames. Counted in cycles, both speeds hold steady.
TEST_F(SimplePlayerTest, TheOwnersAndTheListenersSpeedsHoldHoweverLongTheGameRan)
{
    const struct
    {
        f64 m_dOffset;
    } rows[] = {{1.0}, {65536.0}, {1048576.0}};
    for (const auto& row : rows) {
        ZrClock game, real;
        game.m_uTotalCycles = static_cast<u64>(row.m_dOffset * ZrClock::CYCLES_PER_SECOND);
        real.m_uTotalCycles = game.m_uTotalCycles;
        Place(m_kOwner.Get(), 0.0f, 0.0f);
        Place(m_kListener.Get(), 0.0f, 0.0f);
        ZrUpdateContext context;
        context.AdvanceSubStep(game, real, 0.04f);
        m_pAudio->Update(context);
        ZrRefPtr<ZrDesignerEventSimplePlayer> shot = Player("oneshot", 0.0f, m_kOwner.Get());
        shot->Play();
        ASSERT_TRUE(shot->IsPlaying()) << row.m_dOffset;
        // The player's first update only takes the owner's place.
        context.AdvanceSubStep(game, real, 0.04f);
        m_pAudio->Update(context);
        for (int frame = 1; frame <= 6; ++frame) {
            Place(m_kOwner.Get(), 0.4f * static_cast<f32>(frame), 0.0f);
            Place(m_kListener.Get(), 0.0f, 0.2f * static_cast<f32>(frame));
            context.AdvanceSubStep(game, real, 0.04f);
            m_pAudio->Update(context);
            // A step of 0.04 s is 119,999 cycles: the speeds are a hair over 10 and 5.
            EXPECT_NEAR(Attribute(shot.Get(), true).x, 10.0f, 1e-3f) << row.m_dOffset << " frame " << frame;
            ZrSound::Vector position{0, 0, 0}, velocity{0, 0, 0};
            m_pAudio->GetEventSystem()->get3DListenerAttributes(0, &position, &velocity, nullptr, nullptr);
            EXPECT_NEAR(std::fabs(velocity.x) + std::fabs(velocity.y) + std::fabs(velocity.z), 5.0f, 1e-3f)
                << row.m_dOffset << " frame " << frame;
        }
        shot->Stop();
    }
}

// A player standing still sends nothing new, yet a new handle of its instance hears the position at once.
TEST_F(SimplePlayerTest, AStillOwnersPositionReachesEveryNewHandle)
{
    Place(m_kOwner.Get(), 4.0f, 0.0f);
    Step(0.1);
    ZrRefPtr<ZrDesignerEventSimplePlayer> shot = Player("oneshot", 0.0f, m_kOwner.Get());
    shot->Play();
    ASSERT_TRUE(shot->IsPlaying());
    Step(0.1);
    Step(0.1);
    EXPECT_FLOAT_EQ(Attribute(shot.Get(), false).x, 4.0f);
    EXPECT_EQ(Attribute(shot.Get(), true).x, 0.0f);
    const u64 serial = shot->GetInstance()->GetHandleSerial();
    Step(0.6);
    shot->Play();
    ASSERT_TRUE(shot->IsPlaying());
    EXPECT_NE(shot->GetInstance()->GetHandleSerial(), serial);
    EXPECT_FLOAT_EQ(Attribute(shot.Get(), false).x, 4.0f);
}

// A one-shot that finished leaves the updates; played again it returns to them and follows its owner anew.
TEST_F(SimplePlayerTest, AOneShotPlayedAgainAfterItFinishedFollowsItsOwnerAgain)
{
    Place(m_kOwner.Get(), 4.0f, 0.0f);
    Step(0.1);
    ZrRefPtr<ZrDesignerEventSimplePlayer> shot = Player("oneshot", 0.0f, m_kOwner.Get());
    shot->Play();
    ASSERT_TRUE(shot->IsPlaying());
    Step(0.6);
    Step(0.1);
    ASSERT_FALSE(shot->IsPlaying());
    EXPECT_FALSE(shot->IsRegistered());
    EXPECT_FALSE(m_pAudio->IsUpdatable(shot.Get()));
    shot->Play();
    ASSERT_TRUE(shot->IsPlaying());
    EXPECT_TRUE(shot->IsRegistered());
    EXPECT_TRUE(m_pAudio->IsUpdatable(shot.Get()));
    Place(m_kOwner.Get(), 7.0f, 0.0f);
    Step(0.1);
    EXPECT_FLOAT_EQ(Attribute(shot.Get(), false).x, 7.0f);
    EXPECT_NEAR(Attribute(shot.Get(), true).x, 30.0f, 1e-2f);
    // Finished again, it leaves again.
    Step(0.6);
    Step(0.1);
    EXPECT_FALSE(shot->IsRegistered());
}

// A loop waiting out of range waits for its turn in the manager's walk; any call from outside, or its start, wakes
// it, and from then on it follows its owner in every update.
TEST_F(SimplePlayerTest, ALoopWaitingOutOfRangeWaitsForItsTurnAndWakesForAnyChange)
{
    Place(m_kOwner.Get(), 0.0f, 0.0f);
    Place(m_kListener.Get(), 100.0f, 0.0f);
    Step(0.1);
    ZrRefPtr<ZrDesignerEventSimplePlayer> loop = Player("loop", 10.0f, m_kOwner.Get());
    loop->Play();
    ASSERT_TRUE(loop->IsOutOfRange());
    EXPECT_FALSE(loop->IsWaitingForTurn());
    Step(0.1);
    EXPECT_TRUE(loop->IsWaitingForTurn());
    EXPECT_TRUE(loop->IsRegistered());
    // Changes from outside wake it; its next update sends it back to waiting.
    const std::function<void()> CHANGES[] = {
        [&] { loop->SetNotMoving(false); },
        [&] { loop->SetOffset(ZrVec3(0.0f, 0.0f, 0.0f)); },
        [&] { loop->SetPaused(false); },
        [&] { loop->SetHearingDistance(10.0f); },
        [&] { loop->Follow(m_kOwner.Get()); },
        [&] { loop->Play(); },
    };
    for (const auto& change : CHANGES) {
        change();
        EXPECT_FALSE(loop->IsWaitingForTurn());
        Step(0.1);
        EXPECT_TRUE(loop->IsWaitingForTurn());
    }
    // Near, its turn starts it; from then on every update sends the owner's position.
    Place(m_kListener.Get(), 1.0f, 0.0f);
    for (int i = 0; i < 10 && !loop->IsPlaying(); ++i)
        Step(0.1);
    ASSERT_TRUE(loop->IsPlaying());
    EXPECT_FALSE(loop->IsWaitingForTurn());
    for (f32 x : {2.0f, 3.0f, 4.0f}) {
        Place(m_kOwner.Get(), x, 0.0f);
        Step(0.1);
        EXPECT_FLOAT_EQ(Attribute(loop.Get(), false).x, x);
    }
    // Stopped, it leaves the updates; played near, it starts at once and follows again.
    loop->Stop();
    Step(0.1);
    EXPECT_FALSE(loop->IsRegistered());
    EXPECT_FALSE(loop->IsWaitingForTurn());
    loop->Play();
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_FALSE(loop->IsWaitingForTurn());
    Place(m_kOwner.Get(), 5.0f, 0.0f);
    Step(0.1);
    EXPECT_FLOAT_EQ(Attribute(loop.Get(), false).x, 5.0f);
}

// The owner's position is read where its engine root keeps it: moves show at once, and a new scene graph, a new
// owner or a graph-less owner is found again, never read through the old root.
TEST_F(SimplePlayerTest, APlayerFollowsItsOwnersMovesNewGraphsAndNewOwners)
{
    ZrRefPtr<ZrDesignerEventSimplePlayer> loop = Player("loop", 0.0f, m_kOwner.Get());
    Place(m_kOwner.Get(), 1.0f, 0.0f);
    loop->Play();
    ASSERT_TRUE(loop->IsPlaying());
    Step(0.1);
    EXPECT_FLOAT_EQ(Attribute(loop.Get(), false).x, 1.0f);
    Place(m_kOwner.Get(), 2.0f, 0.0f);
    Step(0.1);
    EXPECT_FLOAT_EQ(Attribute(loop.Get(), false).x, 2.0f);

    // The old graph stays alive elsewhere, so its root still answers: only the layout stamp tells the player.
    ZrRefPtr<ZrSceneGraph> old(m_kOwner->GetSceneGraph());
    m_kOwner->SetSceneGraph(new ZrSceneGraph());
    Place(m_kOwner.Get(), 3.0f, 0.0f);
    Place(old->GetRootNode(), 9.0f, 0.0f);
    Step(0.1);
    EXPECT_FLOAT_EQ(Attribute(loop.Get(), false).x, 3.0f);

    ZrRefPtr<ZrSceneObject> other(new ZrSceneObject());
    other->SetSceneGraph(new ZrSceneGraph());
    Place(other.Get(), 5.0f, 0.0f);
    loop->Follow(other.Get());
    Step(0.1);
    EXPECT_FLOAT_EQ(Attribute(loop.Get(), false).x, 5.0f);

    other->SetSceneGraph(nullptr);
    Step(0.1);
    EXPECT_FLOAT_EQ(Attribute(loop.Get(), false).x, 0.0f);
    loop->Stop();
}
