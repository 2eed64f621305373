// ZrPlayerPositionComponent tests: a formation place taken, kept and restored, the formation data filled from the
// positions manager's record in its order and scaled to the match's pitch (kept when there is no record), the line
// 5 and 6 rule, the positioning error drawn in the drawing states only and anew after each place, the balanced
// random, and the team's slot tables.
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
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"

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
        ASSERT_TRUE(ZrXmlDocManager::Create());
        m_kFiles.Set(u"Pitches.xml",
                     "<config><pitch name=\"BigPitch\" physics_scene=\"Scene\" center_x=\"0\" center_y=\"0\" "
                     "center_z=\"0\" width=\"68\" length=\"105\" box_width=\"40\" box_length=\"16\" "
                     "six_yards_box_width=\"18\" six_yards_box_length=\"6\" goal_width=\"8\" goal_length=\"2\" "
                     "goal_high=\"2.5\" center_circle_radius=\"9\" /></config>");
        ZrPitchUtility::CreateInstance();
        ASSERT_TRUE(ZrPitchUtility::Instance()->LoadPitches(ZrPath(ZrConstString16(u"Scripts/PitchInfo/Pitches.xml"))));
        m_pPositions = ZrMatchPlayerPositionsManager::CreateInstance();
        m_pPositions->ClearRecords();
        m_kMatch = new ZrMatchActivity();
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
        ZrMatchPlayerPositionsManager::DestroyInstance();
        ZrPitchUtility::DestroyInstance();
        ZrXmlDocManager::Destroy();
    }

    // Record value i is (i + 1) / 100.
    static void Record(f32 (&values)[ZrMatchPlayerPositionsManager::RECORD_VALUE_COUNT], f32 offset = 0.0f)
    {
        for (u32 i = 0; i < ZrMatchPlayerPositionsManager::RECORD_VALUE_COUNT; ++i)
            values[i] = f32(i + 1) / 100.0f + offset;
    }

    ZrMemoryXmlFiles m_kFiles;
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
    m_kMatch->SetStateCode(4);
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
    // The record's groups in the component's order (restarts before kick-offs), x by 105, y by 68.
    const u32 sources[18] = {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 8, 9, 10, 11, 24, 25};
    for (u32 i = 0; i < 18; ++i)
        EXPECT_FLOAT_EQ(c.GetFormationValue(i), f32(sources[i] + 1) / 100.0f * ((i & 1) ? 68.0f : 105.0f)) << i;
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
        m_kMatch->SetStateCode(6);
        const ZrVec3 error = c.GetPositioningError();
        const u32 last = c.GetLastMatchState();
        c.SetPosition(0, 0, 5, 9, 40, 2, m_kMatch.Get());
        EXPECT_EQ(c.GetPosition(), 4) << line;
        EXPECT_EQ(c.GetSlot(), 3u) << line;
        EXPECT_EQ(c.GetLine(), line);
        EXPECT_EQ(c.GetPreviousPosition(), 15) << line;
        EXPECT_EQ(c.GetLastMatchState(), last) << line;
        EXPECT_EQ(c.GetPositioningError().m_fX, error.m_fX) << line;
        m_kMatch->SetStateCode(0);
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
    m_kMatch->SetStateCode(12);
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
    ZrEventsManager::Destroy();
}
