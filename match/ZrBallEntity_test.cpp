// ZrBallEntity tests: ownership (a non-player frees the ball like null), the teleported ball's one update in place,
// the landing marker's walk (never for a flat pass), the sound intensities, the record queries' bounds and the kick
// refused without a trajectory simulator.
#include "match/ZrBallEntity.h"

#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "match/ZrPlayerEntity.h"
#include "scene/ZrActivity.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
class BallEntityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_kActivity = new ZrActivity();
        m_kBall = new ZrBallEntity();
        ASSERT_TRUE(m_kBall->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        ASSERT_TRUE(m_kActivity->AttachEntity(m_kBall.Get(), g_uPriorityBallFree));
        m_kPlayer = new ZrPlayerEntity();
        ASSERT_TRUE(m_kPlayer->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
    }
    void TearDown() override { m_kActivity->DetachEntity(m_kBall.Get()); }
    void Step(f32 delta = 0.02f)
    {
        m_fTime += delta;
        m_kContext.SetUpdateTime(m_fTime);
        m_kContext.SetUpdateTimeDelta(delta);
        m_kBall->OnUpdate(m_kContext);
    }
    u32 Priority() const
    {
        u32 priority = 0;
        EXPECT_TRUE(m_kActivity->GetEntityPriority(m_kBall.Get(), &priority));
        return priority;
    }

    ZrRefPtr<ZrActivity> m_kActivity;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrRefPtr<ZrPlayerEntity> m_kPlayer;
    ZrUpdateContext m_kContext;
    f32 m_fTime = 1.0f;
};

// A flight from x = 0 at 25 records a second, heights by the function.
template <typename F> std::vector<ZrMotionRecord> Flight(u32 count, F height)
{
    std::vector<ZrMotionRecord> records(count);
    for (u32 i = 0; i < count; ++i) {
        records[i].m_fTime = f32(i) / 25.0f;
        records[i].m_kPosition = ZrVec3(f32(i), 0.0f, height(i));
    }
    return records;
}
} // namespace

TEST_F(BallEntityTest, APlayerTakesControlAndAnythingElseFreesTheBallLikeNull)
{
    EXPECT_TRUE(m_kBall->SetOwnerPlayer(m_kPlayer.Get()));
    EXPECT_EQ(m_kBall->GetState(), ZrBallEntity::STATE_CONTROLLED);
    EXPECT_EQ(m_kBall->GetOwnerPlayer(), m_kPlayer.Get());
    EXPECT_EQ(m_kBall->GetLastToucher(), m_kPlayer.Get());
    EXPECT_EQ(Priority(), g_uPriorityBallControlled) << "updated after the players while held";

    // A held ball follows its owner's ball point, rounded to the centimetre.
    m_kPlayer->SetTranslation(ZrVec3(3.004f, -2.0f, 0.0f));
    Step();
    EXPECT_FLOAT_EQ(m_kBall->GetTranslation().m_fX, 3.0f);

    ZrRefPtr<ZrEntity> post(new ZrEntity());
    EXPECT_FALSE(m_kBall->SetOwnerPlayer(post.Get()));
    EXPECT_EQ(m_kBall->GetState(), ZrBallEntity::STATE_FREE);
    EXPECT_EQ(m_kBall->GetOwnerPlayer(), nullptr);
    EXPECT_EQ(m_kBall->GetLastToucher(), m_kPlayer.Get()) << "the owner became the last toucher";
    EXPECT_EQ(Priority(), g_uPriorityBallFree);
    EXPECT_TRUE(m_kBall->SetOwnerPlayer(m_kPlayer.Get()));
    EXPECT_FALSE(m_kBall->SetOwnerPlayer(nullptr));
    EXPECT_EQ(m_kBall->GetState(), ZrBallEntity::STATE_FREE);

    // A touch by something else leaves the last toucher.
    m_kBall->SetLastTouchPlayer(post.Get());
    EXPECT_EQ(m_kBall->GetLastToucher(), m_kPlayer.Get());
    m_kBall->SetLastTouchPlayer(nullptr);
    EXPECT_EQ(m_kBall->GetLastToucher(), m_kPlayer.Get());
}

TEST_F(BallEntityTest, ATeleportedBallStaysInPlaceForExactlyOneUpdateThenIsFreeFromRest)
{
    EXPECT_TRUE(m_kBall->SetOwnerPlayer(m_kPlayer.Get()));
    m_kBall->SetPlayerVector(ZrVec3(1.0f, 1.0f, 1.0f));
    m_kBall->Teleport(ZrVec3(10.0f, 5.0f, 0.11f));
    EXPECT_EQ(m_kBall->GetState(), ZrBallEntity::STATE_TELEPORTED);
    EXPECT_EQ(m_kBall->GetOwnerPlayer(), nullptr);
    EXPECT_EQ(m_kBall->GetPlayerVector().m_fX, 0.0f);
    // An update without time changes nothing.
    Step(0.0f);
    EXPECT_EQ(m_kBall->GetState(), ZrBallEntity::STATE_TELEPORTED);
    Step();
    EXPECT_EQ(m_kBall->GetState(), ZrBallEntity::STATE_FREE);
    EXPECT_EQ(m_kBall->GetTranslation().m_fX, 10.0f);
    EXPECT_EQ(m_kBall->GetTranslation().m_fY, 5.0f);
    EXPECT_EQ(m_kBall->GetSpeed(), 0.0f);
    Step();
    EXPECT_EQ(m_kBall->GetState(), ZrBallEntity::STATE_FREE);

    // A full reset lets go of every player and kick flag.
    m_kBall->ResetAndTeleport(ZrVec3(0.0f, 0.0f, 0.11f));
    EXPECT_EQ(m_kBall->GetLastToucher(), nullptr);
    EXPECT_EQ(m_kBall->GetLastShooter(), nullptr);
    EXPECT_TRUE(m_kBall->IsFootKick());
}

TEST(BallTargetTest, OnlyALoftedFlightThatComesDownShowsWhereItLands)
{
    ZrVec3 at(9.0f, 9.0f, 9.0f);
    // A flat pass rolling at 0.11 and one skimming at 0.45 at most: never.
    EXPECT_FALSE(ZrBallEntity::FindBallTarget(Flight(20, [](u32) { return 0.11f; }), 0, at));
    EXPECT_FALSE(ZrBallEntity::FindBallTarget(
        Flight(20, [](u32 i) { return 0.11f + 0.34f * std::sin(f32(i) * 3.14159f / 19.0f); }), 0, at));
    EXPECT_EQ(at.m_fX, 9.0f) << "nothing written";
    EXPECT_FALSE(ZrBallEntity::FindBallTarget({}, 0, at));

    // A lob: up from 0.11 to about 8 m, down to its bounce at record 21 and up again; the marker lies where the
    // line through the last two records of the fall (extended) crosses 0.01 m.
    const auto lob = Flight(30, [](u32 i) {
        const f32 x = f32(i);
        return i <= 20 ? 0.11f + x * (20.5f - x) * 0.075f : 0.11f + (x - 21.0f) * (29.0f - x) * 0.05f;
    });
    for (u32 current : {0u, 5u, 15u}) {
        ASSERT_TRUE(ZrBallEntity::FindBallTarget(lob, current, at)) << current;
        const f32 h20 = lob[20].m_kPosition.m_fZ;
        const f32 h21 = lob[21].m_kPosition.m_fZ;
        EXPECT_NEAR(at.m_fX, 20.0f + (0.01f - h20) / (h21 - h20), 1e-4f) << current;
        EXPECT_EQ(at.m_fZ, ZrBallEntity::BALL_TARGET_HEIGHT);
    }
    // A flight still climbing to its last record never comes down.
    EXPECT_FALSE(ZrBallEntity::FindBallTarget(Flight(10, [](u32 i) { return 0.11f + f32(i); }), 0, at));
}

TEST(BallSoundTest, IntensitiesFollowTheSpeedAndABounceOfHalfAMetreASecondIsSilent)
{
    const struct
    {
        f32 m_fVertical;
        f32 m_fIntensity;
    } bounces[] = {{0.0f, -1.0f}, {0.5f, -1.0f}, {-0.5f, -1.0f}, {9.0f, 0.5f}, {-9.0f, 0.5f}, {18.0f, 1.0f},
                   {30.0f, 1.0f}};
    for (const auto& b : bounces)
        EXPECT_FLOAT_EQ(ZrBallEntity::BounceIntensity(b.m_fVertical), b.m_fIntensity) << b.m_fVertical;
    EXPECT_GT(ZrBallEntity::BounceIntensity(0.51f), 0.0f);
    EXPECT_FLOAT_EQ(ZrBallEntity::SoundIntensity(ZrVec3(0.0f, 0.0f, 0.0f)), 0.0f);
    EXPECT_FLOAT_EQ(ZrBallEntity::SoundIntensity(ZrVec3(300.0f, 400.0f, 0.0f)), 500.0f / 1500.0f);
    EXPECT_FLOAT_EQ(ZrBallEntity::SoundIntensity(ZrVec3(0.0f, 0.0f, -4000.0f)), 1.0f);
}

TEST_F(BallEntityTest, WithoutATrajectorySimulatorNoKickIsMadeAndNoRecordIsRead)
{
    EXPECT_TRUE(m_kBall->SetOwnerPlayer(m_kPlayer.Get()));
    m_kBall->SetName(ZrString8("MatchBall"));
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kBall->KickTo(ZrVec3(25.0f, 0.0f, 2.0f), ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), 1.0f,
                                 true, false, true, false));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark,
                                  "Cannot kick MatchBall: the trajectory simulator has not been initialized"),
              1u);
    EXPECT_EQ(m_kBall->GetState(), ZrBallEntity::STATE_CONTROLLED) << "still held";
    EXPECT_EQ(m_kBall->GetKickCount(), 0u);
    ZrMotionRecord record;
    EXPECT_FALSE(m_kBall->GetMotionRecordAt(m_kBall->GetReachableCount(), record));
    EXPECT_FALSE(m_kBall->GetTrajectoryRecordAt(m_kBall->GetTrajectoryCount(), record));
    // A kicked ball without records turns free at its first update.
    m_kBall->SetState(ZrBallEntity::STATE_KICKED);
    Step();
    EXPECT_EQ(m_kBall->GetState(), ZrBallEntity::STATE_FREE);
}
