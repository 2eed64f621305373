// ZrPlayerPositionComponent tests: a formation place taken, kept and restored, the formation data filled from the
// positions manager's record in its order and scaled to the match's pitch (kept when there is no record), the line
// 5 and 6 rule, the positioning error drawn in the drawing states only and anew after each place, the balanced
// random, and the team's slot tables; the positions manager's set-piece look-ups; the target of each match state
// (open play, kick-off, free kick with its shift, corner with the taker's step-in, none in state 21) kept inside
// the pitch.
#include "match/ZrPlayerPositionComponent.h"

#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "core/ZrXmlDocManager.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchPlayerPositionsManager.h"
#include "match/ZrMatchPlayerSettings.h"
#include "match/ZrPitchUtility.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "engine/main/EnSystem.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "scene/ZrModel.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
class PlayerPositionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrRandomizer::SeedAll();
        ASSERT_TRUE(m_kDocuments.IsReady());
        ASSERT_TRUE(ZrTestLoadBigPitch(m_kFiles));
        // The manager is the level's component, its files left unread: the tests set its rows.
        m_kLevel = new ZrLevel();
        m_kPositions = new ZrMatchPlayerPositionsManager();
        m_kPositions->m_bLoaded = true;
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kPositions.Get()));
        m_pPositions = m_kPositions.Get();
        m_kMatch = new ZrMatchActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kMatch.Get()));
        m_kSavedMin = g_fGameMatchMinBalancedPositioningError;
        m_kSavedMax = g_fGameMatchMaxBalancedPositioningError;
        m_kSavedError = g_kGameMatchMaxPositioningError;
        m_kSavedKickoffError = g_kGameMatchMaxPositioningErrorKickoff;
        // The shipped maxima are zero: distinct ones show which was drawn from.
        g_kGameMatchMaxPositioningError = ZrVec3(2.0f, 4.0f, 0.0f);
        g_kGameMatchMaxPositioningErrorKickoff = ZrVec3(6.0f, 10.0f, 0.0f);
    }
    void TearDown() override
    {
        g_fGameMatchMinBalancedPositioningError = m_kSavedMin;
        g_fGameMatchMaxBalancedPositioningError = m_kSavedMax;
        g_kGameMatchMaxPositioningError = m_kSavedError;
        g_kGameMatchMaxPositioningErrorKickoff = m_kSavedKickoffError;
        m_kLevel->DetachActivity(m_kMatch.Get());
        m_kLevel->DetachAllComponents(false);
        ZrPitchUtility::DestroyInstance();
    }

    // Record value i is (i + 1) / 100.
    static void Record(f32 (&values)[ZrMatchPlayerPositionsManager::RECORD_VALUE_COUNT], f32 offset = 0.0f)
    {
        for (u32 i = 0; i < ZrMatchPlayerPositionsManager::RECORD_VALUE_COUNT; ++i)
            values[i] = f32(i + 1) / 100.0f + offset;
    }

    // The process's document manager stays for the later tests.
    ZrTestXmlDocumentsScope m_kDocuments;
    ZrMemoryXmlFiles m_kFiles;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrMatchPlayerPositionsManager> m_kPositions;
    ZrMatchPlayerPositionsManager* m_pPositions = nullptr;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    f32 m_kSavedMin = 0.0f;
    f32 m_kSavedMax = 0.0f;
    ZrVec3 m_kSavedError = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 m_kSavedKickoffError = ZrVec3(0.0f, 0.0f, 0.0f);
};
} // namespace

TEST_F(PlayerPositionTest, APlaceFillsTheFormationDataInMetresAndKeepsThePreviousPlace)
{
    ZrPlayerPositionComponent c;
    EXPECT_EQ(c.GetPosition(), 15);
    EXPECT_EQ(c.GetLine(), 4);
    EXPECT_EQ(c.GetSide(), 2);
    EXPECT_EQ(c.GetTacticalAdjust(), 0);
    EXPECT_EQ(c.GetLastMatchState(), 46u);
    EXPECT_FALSE(c.HasTarget());

    f32 values[ZrMatchPlayerPositionsManager::RECORD_VALUE_COUNT];
    Record(values);
    ASSERT_TRUE(m_pPositions->SetRecord(4, 1, 2, values));
    m_kMatch->SetMatchState(4);
    c.SetPosition(1, 2, 7, 4, 33, 1, m_kMatch.Get());
    EXPECT_EQ(c.GetPosition(), 4);
    EXPECT_EQ(c.GetSide(), 1);
    EXPECT_EQ(c.GetTacticalAdjust(), 2);
    EXPECT_EQ(c.GetFormationCell(), 33);
    EXPECT_EQ(c.GetLine(), 1);
    EXPECT_EQ(c.GetSlot(), 7u);
    EXPECT_EQ(c.GetMatch(), m_kMatch.Get());
    EXPECT_EQ(c.GetPreviousPosition(), 15);
    EXPECT_EQ(c.GetPreviousLine(), 4);
    EXPECT_EQ(c.GetPreviousSide(), 2);
    // The record's groups in the component's order (restarts before kick-offs), x by 105, y by 68: each end group
    // is two x values then two y values, each point an x then a y.
    const u32 sources[18] = {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 8, 9, 10, 11, 24, 25};
    const bool across[18] = {false, false, true, true, false, false, true, true, false,
                             true,  false, true, false, true, false, true, false, true};
    for (u32 i = 0; i < 18; ++i)
        EXPECT_FLOAT_EQ(c.GetFormationValue(i), f32(sources[i] + 1) / 100.0f * (across[i] ? 68.0f : 105.0f)) << i;
    EXPECT_EQ(c.GetLastMatchState(), 4u);

    // No record for the next place: logged, the data stays, the place changes.
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    c.SetPosition(0, 0, 7, 9, 40, 2, m_kMatch.Get());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence,
                                  "could not fill player positions for position 9, side 0 and tactical adjust 0"),
              1u);
    EXPECT_EQ(c.GetPosition(), 9);
    EXPECT_EQ(c.GetPreviousPosition(), 4);
    EXPECT_FLOAT_EQ(c.GetFormationValue(ZrPlayerPositionComponent::LINEUP_Y), 0.26f * 68.0f);

    // Back to the place before: the record's data again.
    Record(values, 0.5f);
    ASSERT_TRUE(m_pPositions->SetRecord(4, 1, 2, values));
    c.RestorePreviousPosition();
    EXPECT_EQ(c.GetPosition(), 4);
    EXPECT_EQ(c.GetLine(), 1);
    EXPECT_EQ(c.GetPreviousPosition(), 9);
    EXPECT_FLOAT_EQ(c.GetFormationValue(ZrPlayerPositionComponent::DEFENDING_X_FAR), 0.51f * 105.0f);
    // The previous place set alone; the current stays.
    c.SetPreviousPosition(12, 0, 5, 3, 1);
    EXPECT_EQ(c.GetPreviousPosition(), 12);
    EXPECT_EQ(c.GetPreviousLine(), 3);
    EXPECT_EQ(c.GetPreviousTacticalAdjust(), 1);
    EXPECT_EQ(c.GetPosition(), 4);

    // Keys out of range are refused.
    EXPECT_FALSE(m_pPositions->SetRecord(16, 0, 0, values));
    EXPECT_FALSE(m_pPositions->SetRecord(0, 3, 0, values));
    EXPECT_FALSE(m_pPositions->SetRecord(0, 0, 3, values));
}

TEST_F(PlayerPositionTest, APlayerInLineFiveOrSixKeepsHisPlace)
{
    f32 values[ZrMatchPlayerPositionsManager::RECORD_VALUE_COUNT];
    Record(values);
    ASSERT_TRUE(m_pPositions->SetRecord(4, 1, 2, values));
    ASSERT_TRUE(m_pPositions->SetRecord(9, 0, 0, values));
    for (i32 line : {5, 6}) {
        ZrPlayerPositionComponent c;
        c.SetPosition(1, 2, 3, 4, 20, 1, m_kMatch.Get());
        c.SetLine(line);
        m_kMatch->SetMatchState(6);
        const ZrVec3 error = c.GetPositioningError();
        const u32 last = c.GetLastMatchState();
        c.SetPosition(0, 0, 5, 9, 40, 2, m_kMatch.Get());
        EXPECT_EQ(c.GetPosition(), 4) << line;
        EXPECT_EQ(c.GetSlot(), 3u) << line;
        EXPECT_EQ(c.GetLine(), line);
        EXPECT_EQ(c.GetPreviousPosition(), 15) << line;
        EXPECT_EQ(c.GetLastMatchState(), last) << line;
        EXPECT_EQ(c.GetPositioningError().m_fX, error.m_fX) << line;
        m_kMatch->SetMatchState(0);
    }
}

TEST_F(PlayerPositionTest, ThePositioningErrorIsDrawnInTheDrawingStatesAndAnewAfterEachPlace)
{
    g_fGameMatchMinBalancedPositioningError = 0.0f;
    g_fGameMatchMaxBalancedPositioningError = 5.0f;
    // Positioning 0 (no player owns the component) and minimum 0: the balanced value is 1, the error half the maximum.
    ZrPlayerPositionComponent c;
    const struct
    {
        u32 m_uState;
        const ZrVec3* m_pMaximum;
    } drawing[] = {{0, &g_kGameMatchMaxPositioningErrorKickoff}, {6, &g_kGameMatchMaxPositioningError},
                   {8, &g_kGameMatchMaxPositioningErrorKickoff}, {9, &g_kGameMatchMaxPositioningErrorKickoff},
                   {10, &g_kGameMatchMaxPositioningError},       {16, &g_kGameMatchMaxPositioningError}};
    for (const auto& d : drawing) {
        c.UpdatePositioningError(4);
        c.UpdatePositioningError(d.m_uState);
        EXPECT_FLOAT_EQ(c.GetPositioningError().m_fX, d.m_pMaximum->m_fX * 0.5f) << d.m_uState;
        EXPECT_FLOAT_EQ(c.GetPositioningError().m_fY, d.m_pMaximum->m_fY * 0.5f) << d.m_uState;
    }

    // With a balanced count of 5 the draws vary; a state seen last keeps the error, other states never draw.
    g_fGameMatchMinBalancedPositioningError = 5.0f;
    c.UpdatePositioningError(4);
    c.UpdatePositioningError(6);
    const f32 first = c.GetPositioningError().m_fX;
    EXPECT_LE(std::abs(first), g_kGameMatchMaxPositioningError.m_fX * 0.5f);
    EXPECT_NE(first, g_kGameMatchMaxPositioningError.m_fX * 0.5f);
    c.UpdatePositioningError(6);
    EXPECT_EQ(c.GetPositioningError().m_fX, first);
    for (u32 state : {1u, 4u, 5u, 7u, 17u, 21u, 37u, 44u}) {
        c.UpdatePositioningError(state);
        EXPECT_EQ(c.GetPositioningError().m_fX, first) << state;
    }

    // After a place the last state is 46: the same state draws again.
    f32 values[ZrMatchPlayerPositionsManager::RECORD_VALUE_COUNT];
    Record(values);
    ASSERT_TRUE(m_pPositions->SetRecord(4, 1, 2, values));
    m_kMatch->SetMatchState(12);
    c.UpdatePositioningError(12);
    const i32 before = g_kRandomizerMatch.GetState();
    const f32 kept = c.GetPositioningError().m_fX;
    c.SetPosition(1, 2, 7, 4, 33, 1, m_kMatch.Get());
    EXPECT_NE(g_kRandomizerMatch.GetState(), before);
    EXPECT_NE(c.GetPositioningError().m_fX, kept);
    EXPECT_EQ(c.GetLastMatchState(), 12u);
}

TEST_F(PlayerPositionTest, TheBalancedRandomIsTheMeanOfItsDraws)
{
    EXPECT_EQ(ZrPlayerPositionComponent::BalancedRandom(0.0f), 1.0f);
    EXPECT_EQ(ZrPlayerPositionComponent::BalancedRandom(1e-8f), 1.0f);
    // The same seed from the match's generator gives the same value.
    const i32 state = g_kRandomizerMatch.GetState();
    const f32 a = ZrPlayerPositionComponent::BalancedRandom(3.5f);
    g_kRandomizerMatch.SetState(state);
    EXPECT_EQ(ZrPlayerPositionComponent::BalancedRandom(3.5f), a);
    for (f32 n : {1.0f, 2.25f, 8.0f}) {
        const f32 v = ZrPlayerPositionComponent::BalancedRandom(n);
        EXPECT_GT(v, 0.0f) << n;
        EXPECT_LE(v, 1.0f) << n;
    }
    // One draw of a generator seeded with the match's next number.
    g_kRandomizerMatch.SetState(state);
    ZrRandUint local;
    local.SetSeed(g_kRandomizerMatch.Draw());
    g_kRandomizerMatch.SetState(state);
    EXPECT_EQ(ZrPlayerPositionComponent::BalancedRandom(1.0f), local.GetRandomFloat());
}

TEST_F(PlayerPositionTest, TheSlotTablesTakeSlotsZeroToSeventeenAndResetForgetsTheTarget)
{
    ZrPlayerPositionComponent c;
    c.SetMateDistance(17, 3.0f);
    c.SetOpponentDistance(0, 4.0f);
    c.SetMateAngle(5, 0.5f);
    c.SetOpponentAngle(9, -1.0f);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    c.SetMateDistance(18, 9.0f);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "no slot 18"), 1u);
    EXPECT_EQ(c.GetMateDistance(17), 3.0f);
    EXPECT_EQ(c.GetMateDistance(18), 0.0f);
    EXPECT_EQ(c.GetOpponentDistance(0), 4.0f);
    EXPECT_EQ(c.GetMateAngle(5), 0.5f);
    EXPECT_EQ(c.GetOpponentAngle(nullptr), 0.0f);

    c.SetNearestMate(nullptr, 2.0f);
    EXPECT_EQ(c.GetNearestMateDistance(), 2.0f);
    c.Reset();
    EXPECT_EQ(c.GetNearestMate(), nullptr);
    EXPECT_EQ(c.GetNearestOpponent(), nullptr);
    EXPECT_FALSE(c.HasTarget());
    EXPECT_EQ(c.GetMateDistance(17), 3.0f);
}

TEST_F(PlayerPositionTest, AttachedTheComponentReappliesItsPlaceWhenThePositionsAreReloaded)
{
    ZrEventsManager::Create();
    ZrEventsManager* events = ZrEventsManager::Instance();
    ASSERT_NE(events, nullptr);
    f32 values[ZrMatchPlayerPositionsManager::RECORD_VALUE_COUNT];
    Record(values);
    ASSERT_TRUE(m_pPositions->SetRecord(4, 1, 2, values));
    ZrRefPtr<ZrEntity> owner(new ZrEntity());
    ZrRefPtr<ZrPlayerPositionComponent> c(new ZrPlayerPositionComponent());
    ASSERT_TRUE(owner->AttachComponent(c.Get()));
    events->ApplyPendingSubscriptions();
    EXPECT_TRUE(c->IsFollowingReloads());
    c->SetPosition(1, 2, 7, 4, 33, 1, m_kMatch.Get());

    // New records, then the reload: the same place with the new data.
    Record(values, 0.25f);
    ASSERT_TRUE(m_pPositions->SetRecord(4, 1, 2, values));
    events->DispatchMessage(ZrEventMessage(&g_kEventGameMatchPlayerPositionsReloaded, nullptr));
    EXPECT_FLOAT_EQ(c->GetFormationValue(ZrPlayerPositionComponent::DEFENDING_X_FAR), 0.26f * 105.0f);
    EXPECT_EQ(c->GetPosition(), 4);
    EXPECT_EQ(c->GetPreviousPosition(), 4);

    // Detached it hears no more.
    ASSERT_TRUE(owner->DetachComponent(c.Get()));
    EXPECT_FALSE(c->IsFollowingReloads());
    EXPECT_EQ(events->GetSubscriberCount(&g_kEventGameMatchPlayerPositionsReloaded), 0u);
    Record(values, 0.5f);
    ASSERT_TRUE(m_pPositions->SetRecord(4, 1, 2, values));
    events->DispatchMessage(ZrEventMessage(&g_kEventGameMatchPlayerPositionsReloaded, nullptr));
    EXPECT_FLOAT_EQ(c->GetFormationValue(ZrPlayerPositionComponent::DEFENDING_X_FAR), 0.26f * 105.0f);
    // The later tests of the process get a fresh manager, not none.
    ZrEventsManager::Destroy();
    ZrEventsManager::Create();
}

TEST_F(PlayerPositionTest, TheSetPieceLookUpsMirrorRightAndLeftAndTheThrowInRowsInterpolate)
{
    f32 values[ZrMatchPlayerPositionsManager::RECORD_VALUE_COUNT];
    Record(values);
    ASSERT_TRUE(m_pPositions->SetRecord(2, 0, 1, values));
    Record(values, 1.0f);
    ASSERT_TRUE(m_pPositions->SetRecord(2, 2, 1, values));
    f32 x = 0.0f;
    f32 y = 0.0f;
    // Mirrored (ball below the centre): the record as it is; the first point out of possession, the second in it.
    ASSERT_TRUE(m_pPositions->GetCornerPosition(2, 0, 1, true, false, &x, &y));
    EXPECT_FLOAT_EQ(x, 0.17f);
    EXPECT_FLOAT_EQ(y, 0.18f);
    ASSERT_TRUE(m_pPositions->GetFreekickPosition(2, 0, 1, true, true, &x, &y));
    EXPECT_FLOAT_EQ(x, 0.23f);
    EXPECT_FLOAT_EQ(y, 0.24f);
    // Not mirrored: a left player reads the right record with y negated, a centre player his own negated.
    ASSERT_TRUE(m_pPositions->GetCornerPosition(2, 1, 1, false, true, &x, &y));
    EXPECT_FLOAT_EQ(x, 0.19f);
    EXPECT_FLOAT_EQ(y, -0.20f);
    ASSERT_TRUE(m_pPositions->GetFreekickPosition(2, 2, 1, false, false, &x, &y));
    EXPECT_FLOAT_EQ(x, 1.21f);
    EXPECT_FLOAT_EQ(y, -1.22f);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_pPositions->GetCornerPosition(2, 0, 1, false, true, &x, &y));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence,
                                  "could not find a corner position for position 2, side 0 and tactical adjust 1"),
              1u);

    // Throw-in rows at 0.2 and 0.6; defence attacking is index 1 of the near block, 10 of the far one.
    f32 first[ZrMatchPlayerPositionsManager::THROW_IN_VALUE_COUNT] = {};
    f32 second[ZrMatchPlayerPositionsManager::THROW_IN_VALUE_COUNT] = {};
    first[1] = 10.0f;
    second[1] = 30.0f;
    first[10] = -1.0f;
    second[10] = -3.0f;
    EXPECT_FALSE(m_pPositions->GetThrowinX(true, 0.4f, 1, 1, &x)) << "no rows";
    m_pPositions->AddThrowInRow(0.2f, first);
    m_pPositions->AddThrowInRow(0.6f, second);
    const struct
    {
        bool m_bNear;
        f32 m_fBall;
        f32 m_fX;
    } rows[] = {{true, 0.4f, 20.0f}, {true, 0.1f, 10.0f}, {true, 0.9f, 30.0f}, {false, 0.5f, -2.5f}};
    for (const auto& row : rows) {
        ASSERT_TRUE(m_pPositions->GetThrowinX(row.m_bNear, row.m_fBall, 1, 1, &x)) << row.m_fBall;
        EXPECT_FLOAT_EQ(x, row.m_fX) << row.m_fBall;
    }
    EXPECT_FALSE(m_pPositions->GetThrowinX(true, 0.4f, 4, 0, &x));
    EXPECT_FALSE(m_pPositions->GetThrowinX(true, 0.4f, 0, 0, &x));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "could not find a throw in X position for line 4"), 1u);
    // In possession the near block: y is the record's 28th value.
    ASSERT_TRUE(m_pPositions->GetThrowinPosition(2, 0, 1, 1, true, true, 0.4f, &x, &y));
    EXPECT_FLOAT_EQ(x, 20.0f);
    EXPECT_FLOAT_EQ(y, 0.28f);
}

namespace
{
// A footballer with only his position component.
class PlacedPlayer : public ZrPlayerEntity
{
public:
    PlacedPlayer() { CreatePositionComponent(); }
};

class PlayerTargetTest : public PlayerPositionTest
{
protected:
    void SetUp() override
    {
        PlayerPositionTest::SetUp();
        // The ball's translation lives in its model, an engine object.
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_kBall = new ZrBallEntity();
        ASSERT_TRUE(m_kBall->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        m_kMatch->SetBall(m_kBall.Get());
        m_kMatch->SetPitchId(ZrLabel8("BigPitch"));
        m_kTeam.SetOpponent(&m_kOther);
        m_kOther.SetOpponent(&m_kTeam);
        m_kTeam.SetupEnds(ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), true);
        // Targets without the error unless a case asks for it.
        g_kGameMatchMaxPositioningError = ZrVec3(0.0f, 0.0f, 0.0f);
        g_kGameMatchMaxPositioningErrorKickoff = ZrVec3(0.0f, 0.0f, 0.0f);
        m_kSavedTaker = g_kGameMatchKickoffTackerPosition;
        m_kSavedReceiver = g_kGameMatchKickoffReceiverPosition;
        m_fSavedCentreDistance = g_fGameMatchKickoffMinCentreDistance;
        m_fSavedFactor = g_fGameMatchFreekickBallDistanceFactor;
        m_fSavedWideFactor = g_fGameMatchFreekickBallDistanceFactorWide;
    }
    void TearDown() override
    {
        g_kGameMatchKickoffTackerPosition = m_kSavedTaker;
        g_kGameMatchKickoffReceiverPosition = m_kSavedReceiver;
        g_fGameMatchKickoffMinCentreDistance = m_fSavedCentreDistance;
        g_fGameMatchFreekickBallDistanceFactor = m_fSavedFactor;
        g_fGameMatchFreekickBallDistanceFactorWide = m_fSavedWideFactor;
        m_aPlayers.clear();
        m_kMatch->SetBall(nullptr);
        m_kBall = nullptr;
        PlayerPositionTest::TearDown();
    }

    // A player placed with the record (i + 1) / 100 at his key.
    PlacedPlayer* Place(i32 position, i32 side, i32 adjust, i32 line, f32 offset = 0.0f)
    {
        f32 values[ZrMatchPlayerPositionsManager::RECORD_VALUE_COUNT];
        Record(values, offset);
        m_pPositions->SetRecord(u32(position), u32(side), u32(adjust), values);
        m_aPlayers.emplace_back(new PlacedPlayer());
        m_aPlayers.back()->GetPositionComponent()->SetPosition(side, adjust, 0, position, 0, line, m_kMatch.Get());
        return m_aPlayers.back().Get();
    }

    void PutBall(f32 x, f32 y) { m_kBall->SetTranslation(ZrVec3(x, y, 0.0f)); }

    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrTeamComponent m_kTeam{0};
    ZrTeamComponent m_kOther{1};
    std::vector<ZrRefPtr<PlacedPlayer>> m_aPlayers;
    ZrVec3 m_kSavedTaker = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 m_kSavedReceiver = ZrVec3(0.0f, 0.0f, 0.0f);
    f32 m_fSavedCentreDistance = 0.0f;
    f32 m_fSavedFactor = 0.0f;
    f32 m_fSavedWideFactor = 0.0f;
};
} // namespace

TEST_F(PlayerTargetTest, OpenPlayFollowsTheBallInTheTeamsFrameAndStateTwentyOneStoresNothing)
{
    ZrPlayerPositionComponent* c = Place(4, 0, 0, 1)->GetPositionComponent();
    m_kMatch->SetMatchState(4);
    // Ball at 3/4 of the length and 1/4 of the width: x between near and far ends, y between touch lines A and B.
    PutBall(26.25f, -17.0f);
    const f32 e = 0.75f;
    const f32 d = 0.25f;
    const f32 attackX = 0.06f * 105.0f + (0.05f - 0.06f) * 105.0f * e;
    const f32 attackY = 0.07f * 68.0f + (0.08f - 0.07f) * 68.0f * d;
    ASSERT_TRUE(c->CalculateTargetPosition(&m_kTeam));
    EXPECT_FLOAT_EQ(c->GetTarget().m_fX, attackX);
    EXPECT_FLOAT_EQ(c->GetTarget().m_fY, attackY * 1.1f) << "in possession a centre back spreads by 1.1";
    EXPECT_EQ(c->GetTarget().m_fZ, 0.0f);
    EXPECT_TRUE(c->HasTarget());

    // The other side, out of possession: the ball mirrored into its frame, the offset taken from the centre.
    ASSERT_TRUE(m_kOther.GetSideFlag() == false && !m_kOther.IsInPossession());
    ASSERT_TRUE(c->CalculateTargetPosition(&m_kOther));
    const f32 defendX = 0.02f * 105.0f + (0.01f - 0.02f) * 105.0f * (1.0f - e);
    const f32 defendY = 0.03f * 68.0f + (0.04f - 0.03f) * 68.0f * (1.0f - d);
    EXPECT_FLOAT_EQ(c->GetTarget().m_fX, -defendX);
    EXPECT_FLOAT_EQ(c->GetTarget().m_fY, -defendY * (0.1f * defendX / 105.0f + 0.67f)) << "a defender narrows";

    // A free ball flying fast in a full match: its stored point; in a reduced match the ball itself.
    m_kBall->MeasureMotion(1.0f);
    PutBall(26.25f + 20.0f, -17.0f);
    m_kBall->MeasureMotion(1.0f);
    ASSERT_GT(m_kBall->GetSpeed(), 10.0f);
    m_kBall->SetPlayerVector(ZrVec3(26.25f, -17.0f, 0.0f));
    ASSERT_TRUE(c->CalculateTargetPosition(&m_kTeam));
    EXPECT_FLOAT_EQ(c->GetTarget().m_fX, attackX);
    m_kMatch->SetReducedMode(true);
    ASSERT_TRUE(c->CalculateTargetPosition(&m_kTeam));
    EXPECT_FLOAT_EQ(c->GetTarget().m_fX, 0.06f * 105.0f + (0.05f - 0.06f) * 105.0f * ((46.25f + 52.5f) / 105.0f));
    m_kMatch->SetReducedMode(false);

    // State 21: false, the target and its flag as they were.
    const ZrVec3 kept = c->GetTarget();
    m_kMatch->SetMatchState(21);
    EXPECT_FALSE(c->CalculateTargetPosition(&m_kTeam));
    EXPECT_TRUE(c->HasTarget());
    EXPECT_EQ(c->GetTarget().m_fX, kept.m_fX);
    EXPECT_EQ(c->GetTarget().m_fY, kept.m_fY);

    // States without a calculator of their own are logged and played as open play.
    for (u32 state : {7u, 19u, 33u, 45u}) {
        m_kMatch->SetMatchState(state);
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ASSERT_TRUE(c->CalculateTargetPosition(&m_kTeam)) << state;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence,
                                      ("Unexpected match state in ZrPlayerPositionComponent::CalculateTargetPosition " +
                                       std::to_string(state))
                                          .c_str()),
                  1u);
        EXPECT_FLOAT_EQ(c->GetTarget().m_fX, attackX) << state;
    }
}

TEST_F(PlayerTargetTest, AtAKickOffTheTakersStandAtTheirSettingsAndTheRestStayInTheirHalf)
{
    PlacedPlayer* taker = Place(12, 2, 0, 3);
    PlacedPlayer* receiver = Place(13, 2, 0, 3);
    PlacedPlayer* other = Place(9, 2, 0, 2);
    m_kTeam.SetSetPieceTaker(ZrTeamComponent::TAKER_KICK_OFF, taker);
    m_kTeam.SetSetPieceTaker(ZrTeamComponent::TAKER_KICK_OFF_PARTNER, receiver);
    g_kGameMatchMaxPositioningErrorKickoff = ZrVec3(30.0f, 4.0f, 0.0f);
    g_fGameMatchMinBalancedPositioningError = 0.0f;
    g_kGameMatchKickoffTackerPosition = ZrVec3(-0.5f, 1.0f, 0.0f);
    g_kGameMatchKickoffReceiverPosition = ZrVec3(-1.0f, -8.0f, 0.0f);
    g_fGameMatchKickoffMinCentreDistance = 2.0f;
    m_kMatch->SetMatchState(0);
    PutBall(0.0f, 0.0f);
    for (PlacedPlayer* p : {taker, receiver, other})
        p->GetPositionComponent()->SetPosition(2, 0, 0, p->GetPositionComponent()->GetPosition(), 0,
                                               p->GetPositionComponent()->GetLine(), m_kMatch.Get());
    ASSERT_TRUE(taker->GetPositionComponent()->CalculateTargetPosition(&m_kTeam));
    EXPECT_FLOAT_EQ(taker->GetPositionComponent()->GetTarget().m_fX, g_kGameMatchKickoffTackerPosition.m_fX);
    EXPECT_FLOAT_EQ(taker->GetPositionComponent()->GetTarget().m_fY, g_kGameMatchKickoffTackerPosition.m_fY);
    ASSERT_TRUE(receiver->GetPositionComponent()->CalculateTargetPosition(&m_kTeam));
    EXPECT_FLOAT_EQ(receiver->GetPositionComponent()->GetTarget().m_fX, g_kGameMatchKickoffReceiverPosition.m_fX);
    // Everyone else: his kick-off place plus the error (half the maximum here), at most at the minimum distance
    // behind the centre.
    ZrPlayerPositionComponent* c = other->GetPositionComponent();
    ASSERT_TRUE(c->CalculateTargetPosition(&m_kTeam));
    EXPECT_FLOAT_EQ(c->GetTarget().m_fX, -2.0f);
    EXPECT_FLOAT_EQ(c->GetTarget().m_fY, 0.12f * 68.0f + 2.0f);
    // Out of possession the takers are like everyone else.
    ASSERT_TRUE(taker->GetPositionComponent()->CalculateTargetPosition(&m_kOther));
    EXPECT_FLOAT_EQ(taker->GetPositionComponent()->GetTarget().m_fY, -(0.10f * 68.0f + 2.0f));
}

TEST_F(PlayerTargetTest, AFreeKickShiftsWithTheBallExceptADefenderInPossession)
{
    // The free-kick point (0.21, 0.22) of the record; the ball 20 m short of the attacked box, centrally.
    g_fGameMatchFreekickBallDistanceFactor = 0.5f;
    g_fGameMatchFreekickBallDistanceFactorWide = 0.25f;
    m_kMatch->SetMatchState(15);
    const f32 baseX = 0.21f * 105.0f;
    const struct
    {
        i32 m_iLine;
        bool m_bInPossession;
        f32 m_fBallX;
        f32 m_fBallY;
        f32 m_fShift;
    } cases[] = {
        {1, true, 16.5f, -5.0f, 0.0f},            // a defender in possession never shifts
        {2, true, 16.5f, -5.0f, 0.5f * -20.0f},   // a midfielder follows the ball back
        {3, true, 16.5f, -30.0f, 0.25f * -20.0f}, // wide of the box: the wide factor
        {1, false, -40.0f, -5.0f, 0.0f},          // out of possession, the ball beyond the line: no shift
        {1, false, -16.5f, -5.0f, 0.5f * 20.0f},  // out of possession every line shifts
        {3, false, -16.5f, -30.0f, 0.25f * 20.0f},
    };
    for (const auto& k : cases) {
        ZrPlayerPositionComponent* c = Place(8, 0, 0, k.m_iLine)->GetPositionComponent();
        m_kTeam.SetInPossession(k.m_bInPossession);
        PutBall(k.m_fBallX, k.m_fBallY);
        ASSERT_TRUE(c->CalculateTargetPosition(&m_kTeam)) << k.m_iLine;
        const f32 pointX = k.m_bInPossession ? 0.23f * 105.0f : baseX;
        EXPECT_FLOAT_EQ(c->GetTarget().m_fX, pointX + k.m_fShift) << k.m_iLine << k.m_bInPossession << k.m_fBallY;
    }
}

TEST_F(PlayerTargetTest, AtACornerTheTakersTwinStepsInAndABallLevelWithTheCentreIsNotBelow)
{
    // Two centre backs alike (place 4, right, normal); the taker is the other one.
    PlacedPlayer* taker = Place(4, 0, 0, 1);
    PlacedPlayer* twin = Place(4, 0, 0, 1);
    m_kTeam.SetRestartTaker(taker);
    f32 values[ZrMatchPlayerPositionsManager::RECORD_VALUE_COUNT];
    Record(values, 2.0f);
    ASSERT_TRUE(m_pPositions->SetRecord(3, 2, 0, values));
    m_kMatch->SetMatchState(13);
    m_kTeam.SetInPossession(false);
    PutBall(52.5f, -34.0f);
    ASSERT_TRUE(twin->GetPositionComponent()->CalculateTargetPosition(&m_kTeam));
    EXPECT_FLOAT_EQ(twin->GetPositionComponent()->GetTarget().m_fX, 51.5f)
        << "the centre record's corner point (2.17 lengths), kept inside the pitch";
    Record(values, 0.0f);
    values[16] = 0.1f;
    values[17] = 0.2f;
    ASSERT_TRUE(m_pPositions->SetRecord(3, 2, 0, values));
    ASSERT_TRUE(twin->GetPositionComponent()->CalculateTargetPosition(&m_kTeam));
    EXPECT_FLOAT_EQ(twin->GetPositionComponent()->GetTarget().m_fX, 0.1f * 105.0f);
    EXPECT_FLOAT_EQ(twin->GetPositionComponent()->GetTarget().m_fY, 0.2f * 68.0f) << "below: the record as it is";
    // The taker himself looks up his own place.
    ASSERT_TRUE(taker->GetPositionComponent()->CalculateTargetPosition(&m_kTeam));
    EXPECT_FLOAT_EQ(taker->GetPositionComponent()->GetTarget().m_fX, 0.17f * 105.0f);

    // The ball exactly level with the centre is not below: the centre record with y negated.
    PutBall(52.5f, 0.0f);
    ASSERT_TRUE(twin->GetPositionComponent()->CalculateTargetPosition(&m_kTeam));
    EXPECT_FLOAT_EQ(twin->GetPositionComponent()->GetTarget().m_fY, -0.2f * 68.0f);
}

TEST_F(PlayerTargetTest, EveryStoredTargetLiesAMetreInsideTheLines)
{
    // Formation values far outside the pitch, for both sides, in every state with a calculator.
    ZrPlayerPositionComponent* c = Place(7, 1, 0, 2, 3.0f)->GetPositionComponent();
    ZrPlayerPositionComponent* d = Place(8, 0, 0, 2, -4.0f)->GetPositionComponent();
    g_kGameMatchMaxPositioningError = ZrVec3(40.0f, 40.0f, 0.0f);
    for (u32 state = 0; state <= 44; ++state) {
        m_kMatch->SetMatchState(state);
        for (f32 x : {-60.0f, 0.0f, 60.0f}) {
            PutBall(x, x * 0.5f);
            for (ZrPlayerPositionComponent* p : {c, d}) {
                for (const ZrTeamComponent* team : {&m_kTeam, &m_kOther}) {
                    if (!p->CalculateTargetPosition(team))
                        continue;
                    const ZrVec3& t = p->GetTarget();
                    EXPECT_LE(std::fabs(t.m_fX), 51.5f + 1e-4f) << state << " " << x;
                    EXPECT_LE(std::fabs(t.m_fY), 33.0f + 1e-4f) << state << " " << x;
                }
            }
        }
    }
    EXPECT_EQ(m_kMatch->GetMatchState(), 44u);
}

TEST_F(PlayerTargetTest, AfterAPlaceTheNextRestartTargetDrawsANewError)
{
    g_kGameMatchMaxPositioningError = ZrVec3(2.0f, 4.0f, 0.0f);
    g_fGameMatchMinBalancedPositioningError = 5.0f;
    g_fGameMatchMaxBalancedPositioningError = 5.0f;
    ZrPlayerPositionComponent* c = Place(9, 2, 0, 2)->GetPositionComponent();
    m_kMatch->SetMatchState(6);
    ASSERT_TRUE(c->CalculateTargetPosition(&m_kTeam));
    const ZrVec3 first = c->GetTarget();
    ASSERT_TRUE(c->CalculateTargetPosition(&m_kTeam));
    EXPECT_EQ(c->GetTarget().m_fX, first.m_fX) << "the same state keeps the error";
    EXPECT_FLOAT_EQ(first.m_fX, 0.15f * 105.0f + c->GetPositioningError().m_fX) << "the restart place in possession";
    m_kMatch->SetMatchState(4);
    c->SetPosition(2, 0, 0, 9, 0, 2, m_kMatch.Get());
    m_kMatch->SetMatchState(6);
    const i32 before = g_kRandomizerMatch.GetState();
    ASSERT_TRUE(c->CalculateTargetPosition(&m_kTeam));
    EXPECT_NE(g_kRandomizerMatch.GetState(), before);
    EXPECT_NE(c->GetTarget().m_fX, first.m_fX);
}
