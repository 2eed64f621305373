// ZrMatchActivity tests: the one rule of state changes (warned and still made), the restart point of each state
// (the saved state's in a substitution stoppage), the clock's whole seconds, the small-pitch test and the bench
// seats, the set-piece cue, the level's match found from within the level's own pass.
#include "match/ZrMatchActivity.h"

#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "core/ZrXmlDocManager.h"
#include "app/ZrLevel.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrTeamComponent.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrTestMatchLevel.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
class MatchActivityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrRandomizer::SeedAll();
        ASSERT_TRUE(m_kDocuments.IsReady());
        ASSERT_TRUE(ZrTestLoadBigPitch(m_kFiles));
        m_kMatch = new ZrMatchActivity();
    }
    void TearDown() override
    {
        m_kMatch->DetachAllComponents(false);
        m_kMatch = nullptr;
        ZrPitchUtility::DestroyInstance();
    }

    u32 Warnings(u32 sequence) const
    {
        return ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Bad match state change!");
    }

    // The process's document manager stays for the later tests.
    ZrTestXmlDocumentsScope m_kDocuments;
    ZrMemoryXmlFiles m_kFiles;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
};
} // namespace

TEST_F(MatchActivityTest, OneRuleGuardsTheStateAndABadChangeIsWarnedAndStillMade)
{
    const struct
    {
        u32 m_uFrom;
        u32 m_uTo;
        bool m_bAllowed;
    } changes[] = {{8, 23, true},  {8, 1, true},   {8, 37, true},   {8, 4, false},  {9, 23, true},  {9, 1, true},
                   {9, 37, false}, {17, 14, true}, {17, 16, true},  {17, 4, false}, {12, 26, true}, {12, 42, true},
                   {12, 4, false}, {42, 44, true}, {42, 0, false},  {44, 0, false}, {44, 44, false}, {4, 10, true},
                   {0, 45, true}};
    for (const auto& c : changes) {
        m_kMatch->SetMatchState(c.m_uFrom);
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        m_kMatch->SetMatchState(c.m_uTo);
        EXPECT_EQ(Warnings(sequence), c.m_bAllowed ? 0u : 1u) << c.m_uFrom << " -> " << c.m_uTo;
        EXPECT_EQ(m_kMatch->GetMatchState(), c.m_uTo) << c.m_uFrom << " -> " << c.m_uTo;
        EXPECT_EQ(m_kMatch->GetPreviousState(), c.m_uFrom) << c.m_uFrom << " -> " << c.m_uTo;
    }
    // The saved state comes back without the rule and keeps the previous state.
    m_kMatch->SetMatchState(4);
    m_kMatch->SetSavedState(29);
    m_kMatch->SetMatchState(21);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kMatch->RestoreSavedState();
    EXPECT_EQ(m_kMatch->GetMatchState(), 29u);
    EXPECT_EQ(m_kMatch->GetPreviousState(), 4u);
    EXPECT_EQ(Warnings(sequence), 0u);
}

TEST_F(MatchActivityTest, EachStateRestartsAtItsPointAndAStoppageAtItsSavedStates)
{
    ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    ZrVec3 kickOff;
    pitches->GetKickOffPosition(ZrLabel8("BigPitch"), kickOff);
    ZrVec3 out(9.0f, 9.0f, 9.0f);
    for (u32 state : {0u, 1u, 2u, 3u, 8u, 9u, 23u}) {
        m_kMatch->SetMatchState(state);
        ASSERT_TRUE(m_kMatch->GetOutOfPlayRestartPoint(out)) << state;
        EXPECT_EQ(out.m_fX, kickOff.m_fX) << state;
        EXPECT_EQ(out.m_fZ, kickOff.m_fZ) << state;
    }
    for (u32 state : {10u, 11u, 12u, 13u, 14u, 15u, 17u, 18u, 24u, 26u, 27u, 28u, 29u}) {
        m_kMatch->SetMatchState(state);
        EXPECT_TRUE(m_kMatch->GetOutOfPlayRestartPoint(out)) << state;
    }
    for (u32 state : {4u, 19u, 32u, 37u}) {
        m_kMatch->SetMatchState(state);
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(m_kMatch->GetOutOfPlayRestartPoint(out)) << state;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Unexpected match state"), 0u) << state;
    }
    for (u32 state : {5u, 20u, 22u, 30u, 40u, 45u}) {
        m_kMatch->SetMatchState(state);
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(m_kMatch->GetOutOfPlayRestartPoint(out)) << state;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence,
                                      "Unexpected match state in ZrMatchActivity::GetOutOfPlayRestartPoint " +
                                          std::to_string(state)),
                  1u);
    }
    // A stoppage answers for the state it returns to.
    m_kMatch->SetSavedState(4);
    m_kMatch->SetMatchState(21);
    EXPECT_FALSE(m_kMatch->GetOutOfPlayRestartPoint(out));
    m_kMatch->SetSavedState(2);
    EXPECT_TRUE(m_kMatch->GetOutOfPlayRestartPoint(out));
    EXPECT_EQ(out.m_fX, kickOff.m_fX);

    // Penalties: no side without a team; the shoot-out at the spot opposite to the first team's side flag, a
    // penalty at the spot of the side facing the team taking it.
    m_kMatch->SetMatchState(25);
    EXPECT_FALSE(m_kMatch->GetOutOfPlayRestartPoint(out));
    ZrRefPtr<ZrTeamComponent> first(new ZrTeamComponent(0));
    ZrRefPtr<ZrTeamComponent> second(new ZrTeamComponent(1));
    ASSERT_TRUE(m_kMatch->AttachComponent(first.Get()));
    ASSERT_TRUE(m_kMatch->AttachComponent(second.Get()));
    first->SetOpponent(second.Get());
    second->SetOpponent(first.Get());
    first->SetupEnds(ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), true);
    second->SetupEnds(ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-1.0f, 0.0f, 0.0f), false);
    ASSERT_EQ(m_kMatch->GetTeamComponent(0), first.Get());
    ZrVec3 spot0;
    ZrVec3 spot1;
    pitches->GetPenaltyKickPosition(ZrLabel8("BigPitch"), true, spot0);
    pitches->GetPenaltyKickPosition(ZrLabel8("BigPitch"), false, spot1);
    ASSERT_NE(spot0.m_fX, spot1.m_fX);
    m_kMatch->SetMatchState(39);
    ASSERT_TRUE(m_kMatch->GetOutOfPlayRestartPoint(out));
    EXPECT_EQ(out.m_fX, spot1.m_fX);
    m_kMatch->SetMatchState(25);
    EXPECT_FALSE(m_kMatch->GetOutOfPlayRestartPoint(out)) << "no one takes it";
    ZrRefPtr<ZrPlayerEntity> taker(new ZrPlayerEntity());
    first->SetRestartTaker(taker.Get());
    ASSERT_TRUE(m_kMatch->GetOutOfPlayRestartPoint(out));
    EXPECT_EQ(out.m_fX, spot1.m_fX) << "the first team shoots at the second team's end";
    first->SetRestartTaker(nullptr);
}

TEST_F(MatchActivityTest, TheClockTruncatesToWholeSecondsAndOnlyBigPitchIsNotSmall)
{
    m_kMatch->SetMatchClock(2670.9f);
    EXPECT_EQ(m_kMatch->GetMatchTime(), 2670u);
    EXPECT_FLOAT_EQ(m_kMatch->GetMatchClock(), 2670.9f);
    m_kMatch->SetMatchClock(-0.5f);
    EXPECT_EQ(m_kMatch->GetMatchTime(), 0u);
    EXPECT_FALSE(m_kMatch->HasPitch());
    m_kMatch->SetPitchId(ZrLabel8("SmallPitch"));
    EXPECT_TRUE(m_kMatch->HasPitch());
    EXPECT_FALSE(m_kMatch->IsPitchRotated()) << "no such record here";
}

TEST_F(MatchActivityTest, BenchSeatsAreFreedShuffledAndTakenUntilNoneIsLeft)
{
    ZrVec3 where;
    EXPECT_EQ(m_kMatch->GetFreeBenchSeat(true, &where), -1) << "no seat before the first reset";
    for (u32 seat = 0; seat < ZrMatchActivity::BENCH_SEAT_COUNT; ++seat)
        m_kMatch->SetBenchSeatPosition(seat, false, ZrVec3(f32(seat), 0.0f, 0.0f));
    m_kMatch->ResetBenchSeats();
    std::set<i32> seen;
    for (u32 taken = 0; taken < ZrMatchActivity::BENCH_SEAT_COUNT; ++taken) {
        const i32 seat = m_kMatch->GetFreeBenchSeat(false, &where);
        ASSERT_GE(seat, 0);
        EXPECT_EQ(where.m_fX, f32(seat));
        EXPECT_TRUE(m_kMatch->IsBenchSeatFree(u32(seat), false));
        m_kMatch->SetBenchSeatTaken(u32(seat), false, true);
        EXPECT_FALSE(m_kMatch->IsBenchSeatFree(u32(seat), false));
        seen.insert(seat);
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(m_kMatch->GetFreeBenchSeat(false, &where), -1);
    EXPECT_GE(m_kMatch->GetFreeBenchSeat(true, &where), 0) << "the other bench keeps its seats";
    EXPECT_TRUE(m_kMatch->IsBenchSeatFree(10, false));
    // A freed seat comes last, once.
    m_kMatch->SetBenchSeatTaken(3, false, false);
    m_kMatch->SetBenchSeatTaken(3, false, false);
    EXPECT_EQ(m_kMatch->GetFreeBenchSeat(false, &where), 3);
    m_kMatch->SetBenchSeatTaken(3, false, true);
    EXPECT_EQ(m_kMatch->GetFreeBenchSeat(false, &where), -1);

    // The shuffle repeats with the match's generator.
    const i32 state = g_kRandomizerMatch.GetState();
    ZrRefPtr<ZrMatchActivity> a(new ZrMatchActivity());
    a->ResetBenchSeats();
    g_kRandomizerMatch.SetState(state);
    ZrRefPtr<ZrMatchActivity> b(new ZrMatchActivity());
    b->ResetBenchSeats();
    for (u32 taken = 0; taken < ZrMatchActivity::BENCH_SEAT_COUNT; ++taken) {
        const i32 seat = a->GetFreeBenchSeat(true, nullptr);
        EXPECT_EQ(b->GetFreeBenchSeat(true, nullptr), seat);
        a->SetBenchSeatTaken(u32(seat), true, true);
        b->SetBenchSeatTaken(u32(seat), true, true);
    }
}

TEST_F(MatchActivityTest, TheSetPieceCueCountsDownItsUpdatesAndAFreshRequestWaitsForItsLastSixty)
{
    ZrUpdateContext context;
    EXPECT_EQ(m_kMatch->GetCueCountdown(), 0u);
    EXPECT_TRUE(m_kMatch->SignalCorner(ZrVec3(52.5f, 34.0f, 0.0f)));
    EXPECT_EQ(m_kMatch->GetCueCountdown(), 240u);
    EXPECT_TRUE(m_kMatch->IsCueRequested());
    EXPECT_FALSE(m_kMatch->IsCueArmed());
    m_kMatch->PostUpdateEntities(context);
    EXPECT_EQ(m_kMatch->GetCueCountdown(), 239u);
    EXPECT_FALSE(m_kMatch->IsCueRequested());
    EXPECT_TRUE(m_kMatch->IsCueArmed());
    // A penalty while the cue still runs long starts nothing new.
    EXPECT_TRUE(m_kMatch->SignalPenalty(ZrVec3(41.5f, 0.0f, 0.0f)));
    EXPECT_EQ(m_kMatch->GetCueCountdown(), 239u);
    EXPECT_FALSE(m_kMatch->IsCueRequested());
    while (m_kMatch->GetCueCountdown() >= 60)
        m_kMatch->PostUpdateEntities(context);
    EXPECT_EQ(m_kMatch->GetCueCountdown(), 59u);
    m_kMatch->RequestCue();
    EXPECT_EQ(m_kMatch->GetCueCountdown(), 240u);
    for (u32 i = 0; i < 300; ++i)
        m_kMatch->PostUpdateEntities(context);
    EXPECT_EQ(m_kMatch->GetCueCountdown(), 0u) << "the countdown stops at zero";
    // The match screen completes a cue.
    EXPECT_FALSE(m_kMatch->StartCue());
    EXPECT_EQ(m_kMatch->GetCueSteps(), 0u);
    EXPECT_TRUE(m_kMatch->IsCueRequested());
    EXPECT_EQ(m_kMatch->GetCueCountdown(), 0u);
    // Reduced mode never starts one.
    m_kMatch->PostUpdateEntities(context);
    m_kMatch->SetReducedMode(true);
    m_kMatch->RequestCue();
    EXPECT_TRUE(m_kMatch->SignalPenalty(ZrVec3(41.5f, 0.0f, 0.0f)));
    EXPECT_EQ(m_kMatch->GetCueCountdown(), 0u);
    EXPECT_FALSE(m_kMatch->IsCueRequested());
}

// The level's match is found from within the level's own pass over its activities (a replay ended by the match's
// update looked it up there, and a second pass over the same activities ended the process), as from outside it.
TEST(MatchActivityLevelTest, TheLevelsMatchIsFoundAlsoFromWithinTheLevelsPassOverItsActivities)
{
    ZrTestMatchLevel level;
    ZrLevel* owner = level.m_kLevel.Get();
    EXPECT_EQ(ZrMatchActivity::FindInLevel(owner), level.m_kActivity.Get());
    EXPECT_EQ(ZrMatchActivity::FindInLevel(nullptr), nullptr);
    u32 visited = 0;
    owner->GetActivities().ForEachLive([&](ZrObject*) {
        ++visited;
        EXPECT_TRUE(owner->GetActivities().IsIterating());
        EXPECT_EQ(ZrMatchActivity::FindInLevel(owner), level.m_kActivity.Get());
    });
    EXPECT_GT(visited, 0u);
    ZrTestMatchLevel empty;
    ASSERT_TRUE(empty.m_kLevel->DetachActivity(empty.m_kActivity.Get()));
    EXPECT_EQ(ZrMatchActivity::FindInLevel(empty.m_kLevel.Get()), nullptr);
}
