// The officials over the first 25 minutes of a headless match at 0.04 s steps (long enough for hundreds of settled
// samples of open play, short enough to play twice): the referee keeps his diagonal around the play, inside the lines
// and near the ball, and each assistant runs his touch line level with the offside line of his half (the second-last
// defender of the team defending it); two runs of one seed move them alike, byte for byte. About 7 s: two frames are
// set up and played, as the comparison needs. The players' ball-out decision has the officials signal the restart.
#include "tests/ZrHeadlessMatch.h"

#include "app/ZrEntity.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrOfficialsComponent.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/officials/ZrAssistRefTaskComponent.h"
#include "match/officials/ZrAssistantRefereeAiComponent.h"
#include "match/officials/ZrRefTaskComponent.h"
#include "match/officials/ZrRefereeAiComponent.h"
#include "scene/ZrFsmStateBase.h"
#include "world/ZrOfficialEntities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace
{
constexpr u32 MAXIMUM_STEPS = 200000;
// The match clock's seconds played.
constexpr u32 PLAYED_SECONDS = 1500;
// Open play counts once it has lasted this long (the officials need a moment to reach their places).
constexpr u32 SETTLE_STEPS = 125;

// What one match showed of its officials.
struct OfficialsRun
{
    // Every step's referee and assistant places, as bytes.
    std::vector<u8> m_kTrace;
    // Settled open-play samples: the referee's distance to the ball, how far outside the lines he stood, each
    // assistant's distance along the pitch from his offside line and across from his touch line.
    std::vector<f32> m_kRefereeToBall;
    f32 m_fRefereeOutside = 0.0f;
    std::vector<f32> m_kAssistantAlong[2];
    f32 m_fAssistantAcross[2] = {0.0f, 0.0f};
    u32 m_uRefereeMoves = 0;
    bool m_bPlayed = false;
};

void Append(std::vector<u8>& out, const ZrVec3& v)
{
    const f32 values[3] = {v.m_fX, v.m_fY, v.m_fZ};
    const u8* bytes = reinterpret_cast<const u8*>(values);
    out.insert(out.end(), bytes, bytes + sizeof(values));
}

f32 Quantile(std::vector<f32> values, f32 share)
{
    if (values.empty())
        return 0.0f;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * f32(values.size())))];
}

OfficialsRun PlayMatch(u32 seed)
{
    OfficialsRun run;
    ZrHeadlessMatch frame;
    if (!frame.SetUp(seed, false, 12, true, BTV_GAMEDATA_BUILD_DIR))
        return run;
    frame.SetStep(0.04f);
    ZrMatchActivity& match = *frame.GetMatch();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrLabel8 pitch = match.GetPitchId();
    const f32 cx = pitches->GetPitchCenterX(pitch);
    const f32 cy = pitches->GetPitchCenterY(pitch);
    const ZrPitchInfo* info = pitches->FindPitch(pitch);
    const f32 halfLength = info->m_afDimensions[ZrPitchInfo::LENGTH] * 0.5f;
    const f32 halfWidth = info->m_afDimensions[ZrPitchInfo::WIDTH] * 0.5f;
    ZrRefTaskComponent* referee = match.GetRefereeTasks();
    ZrOfficialsComponent* officials = match.GetOfficials();
    u32 lastState = match.GetMatchState();
    u32 settled = 0;
    ZrVec3 lastTarget = referee->GetTarget();
    while (frame.GetSteps() < MAXIMUM_STEPS) {
        frame.Step();
        if (match.GetMatchTime() >= PLAYED_SECONDS) {
            run.m_bPlayed = true;
            break;
        }
        const ZrVec3 r = frame.GetReferee()->GetTranslation();
        Append(run.m_kTrace, r);
        for (u32 i = 0; i < 2; ++i)
            Append(run.m_kTrace, frame.GetAssistant(i)->GetTranslation());
        const u32 state = match.GetMatchState();
        settled = state == lastState ? settled + 1 : 0;
        lastState = state;
        if (state != 4 || settled < SETTLE_STEPS || frame.GetSteps() % 5 != 0)
            continue;
        if (referee->IsInFsmState(ZrRefTaskComponent::DefaultTaskState())) {
            const ZrVec3 ball = match.GetBall()->GetTranslation();
            run.m_kRefereeToBall.push_back(std::hypot(r.m_fX - ball.m_fX, r.m_fY - ball.m_fY));
            const f32 outside = std::max(std::fabs(r.m_fX - cx) - halfLength, std::fabs(r.m_fY - cy) - halfWidth);
            run.m_fRefereeOutside = std::max(run.m_fRefereeOutside, outside);
            const ZrVec3 target = referee->GetTarget();
            run.m_uRefereeMoves += std::hypot(target.m_fX - lastTarget.m_fX, target.m_fY - lastTarget.m_fY) > 0.5f;
            lastTarget = target;
        }
        ZrVec3 pending;
        if (officials->GetFirstOffsidePosition(pending))
            continue;
        for (u32 i = 0; i < 2; ++i) {
            ZrAssistRefTaskComponent* tasks = match.GetAssistantTasks(i);
            if (!tasks->IsInFsmState(ZrAssistRefTaskComponent::DefaultTaskState()))
                continue;
            const bool side = tasks->GetSide();
            // His line: the offside line of the team whose side flag differs from his, inside the lines by 1 and
            // kept to his half.
            f32 line = ZrRefTaskComponent::OffsideLineOf(&match, !side);
            line = std::clamp(line, cx - halfLength + 1.0f, cx + halfLength - 1.0f);
            line = side ? std::max(line, cx) : std::min(line, cx);
            const ZrVec3 at = frame.GetAssistant(i)->GetTranslation();
            run.m_kAssistantAlong[i].push_back(std::fabs(at.m_fX - line));
            run.m_fAssistantAcross[i] = std::max(run.m_fAssistantAcross[i], std::fabs(at.m_fY - tasks->GetLineY()));
        }
    }
    return run;
}
// Play run on to open play, then the ball let go (its holder's team mate its last toucher) at the place given, out of
// play; expected receives the assistant whose call it is: the one at the ball's end or the one on its touch line.
void OfficialsBallOut(ZrHeadlessMatch& frame, ZrMatchActivity& match, const ZrVec3& at, bool atEnd,
                      ZrAssistRefTaskComponent*& expected)
{
    for (u32 i = 0; i < 20000 && match.GetMatchState() != 4; ++i)
        frame.Step();
    ASSERT_EQ(match.GetMatchState(), 4u);
    ZrBallEntity* ball = match.GetBall();
    // Let go first: the holder letting it go is its last toucher.
    ball->SetOwnerPlayer(nullptr);
    ball->SetLastToucher(match.GetTeam(0).m_kPlayers[6].Get());
    ball->SetTranslation(at);
    expected = atEnd ? match.GetAssistantAtBallsEnd() : match.GetAssistantOnBallsTouchLine();
    ASSERT_NE(expected, nullptr);
}
} // namespace

TEST(OfficialsMatchTest, TheRefereeKeepsNearThePlayAndEachAssistantLevelWithHisOffsideLineAndTwoRunsRepeat)
{
    const OfficialsRun first = PlayMatch(7);
    ASSERT_TRUE(first.m_bPlayed);
    ASSERT_GT(first.m_kRefereeToBall.size(), 300u) << "open play was sampled";
    std::printf("referee to ball: median %.2f, 90%% %.2f, max %.2f; outside %.2f; moves %u of %zu\n",
                Quantile(first.m_kRefereeToBall, 0.5f), Quantile(first.m_kRefereeToBall, 0.9f),
                Quantile(first.m_kRefereeToBall, 1.0f), first.m_fRefereeOutside, first.m_uRefereeMoves,
                first.m_kRefereeToBall.size());
    for (u32 i = 0; i < 2; ++i)
        std::printf("assistant %u along: median %.2f, 90%% %.2f, max %.2f; across %.2f; %zu samples\n", i,
                    Quantile(first.m_kAssistantAlong[i], 0.5f), Quantile(first.m_kAssistantAlong[i], 0.9f),
                    Quantile(first.m_kAssistantAlong[i], 1.0f), first.m_fAssistantAcross[i],
                    first.m_kAssistantAlong[i].size());
    // The referee: inside the lines, mostly within 25 m of the ball and never far from it, his target following play.
    EXPECT_LE(first.m_fRefereeOutside, 0.0f);
    EXPECT_LT(Quantile(first.m_kRefereeToBall, 0.5f), 25.0f);
    EXPECT_LT(Quantile(first.m_kRefereeToBall, 0.9f), 40.0f);
    EXPECT_LT(Quantile(first.m_kRefereeToBall, 1.0f), 55.0f);
    EXPECT_GT(first.m_uRefereeMoves * 5, u32(first.m_kRefereeToBall.size())) << "he follows the play";
    // Each assistant: on his touch line, level with his offside line within the 2 m where he stops and the 1 m shift
    // he ignores, apart from the moments the line runs away from him.
    for (u32 i = 0; i < 2; ++i) {
        ASSERT_GT(first.m_kAssistantAlong[i].size(), 300u) << i;
        EXPECT_LE(first.m_fAssistantAcross[i], 0.5f) << i;
        EXPECT_LT(Quantile(first.m_kAssistantAlong[i], 0.5f), 2.0f) << i;
        EXPECT_LT(Quantile(first.m_kAssistantAlong[i], 0.9f), 3.0f) << i;
        EXPECT_LT(Quantile(first.m_kAssistantAlong[i], 1.0f), 15.0f) << i;
    }
    const OfficialsRun second = PlayMatch(7);
    EXPECT_TRUE(second.m_kTrace == first.m_kTrace) << "two runs of one seed move the officials alike";
}

// The last toucher's ball-out decision has the officials signal: a throw-in by the assistant on the ball's touch
// line, a goal kick and a corner (with the set-piece cue) by the one at the ball's end, and a goal awarded by the
// referee and signalled by the assistant on the ball's touch line; a foul in the box is signalled as a penalty.
TEST(OfficialsMatchTest, TheBallOutDecisionAndAPenaltyHaveTheOfficialsSignalTheRestart)
{
    ZrHeadlessMatch frame;
    ASSERT_TRUE(frame.SetUp(5, false, 0, false, BTV_GAMEDATA_BUILD_DIR));
    ZrMatchActivity& match = *frame.GetMatch();
    const ZrPitchInfo* pitch = ZrPitchUtility::Instance()->FindPitch(match.GetPitchId());
    const f32 halfWidth = pitch->m_afDimensions[ZrPitchInfo::WIDTH] * 0.5f;
    const ZrTeamComponent& team = *match.GetTeamComponent(0);
    const f32 own = team.GetOwnGoal().m_fX, attacked = team.GetAttackedGoal().m_fX;
    const auto beyond = [](f32 line) { return line + (line > 0.0f ? 1.0f : -1.0f); };
    struct Case
    {
        ZrVec3 m_vAt;
        u32 m_uState;
        const ZrFsmStateBase* m_pSignal;
        bool m_bAtEnd;
        const char* m_pName;
    };
    const Case CASES[] = {
        {ZrVec3(5.0f, halfWidth + 2.0f, 0.11f), 10, &ZrAssistRefTaskComponent::ShowThrowInState(), false, "throw-in"},
        {ZrVec3(beyond(attacked), 20.0f, 0.11f), 11, &ZrAssistRefTaskComponent::ShowGoalKickState(), true,
         "goal kick"},
        {ZrVec3(beyond(own), -20.0f, 0.11f), 13, &ZrAssistRefTaskComponent::ShowCornerState(), true, "corner"},
        {ZrVec3(beyond(attacked), 0.5f, 0.5f), 23, &ZrAssistRefTaskComponent::ShowGoalState(), false, "goal"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.m_pName);
        ZrAssistRefTaskComponent* expected = nullptr;
        OfficialsBallOut(frame, match, c.m_vAt, c.m_bAtEnd, expected);
        if (HasFatalFailure())
            return;
        frame.Step();
        ASSERT_EQ(match.GetMatchState(), c.m_uState);
        EXPECT_TRUE(expected->IsInFsmState(*c.m_pSignal));
        for (u32 i = 0; i < 2; ++i)
            if (match.GetAssistantTasks(i) != expected) {
                EXPECT_FALSE(match.GetAssistantTasks(i)->IsInFsmState(*c.m_pSignal)) << "one assistant signals";
            }
        if (c.m_uState == 13) {
            EXPECT_TRUE(match.IsCueRequested() || match.GetCueCountdown() > 0) << "the corner's cue";
        }
        if (c.m_uState == 23) {
            EXPECT_TRUE(match.GetRefereeTasks()->IsInFsmState(ZrRefTaskComponent::AwardGoalState()));
        }
    }

    // A foul in team 0's own box: the penalty, signalled by the referee's free-kick task on its spot, with the
    // set-piece cue (the assistant on the ball's touch line signals it only from near enough).
    for (u32 i = 0; i < 20000 && match.GetMatchState() != 4; ++i)
        frame.Step();
    ASSERT_EQ(match.GetMatchState(), 4u);
    const u32 cues = match.GetCueCountdown();
    ZrPlayerEntity* defender = match.GetTeam(0).m_kPlayers[2].Get();
    match.GetOfficials()->OnFoul(defender, ZrVec3(own > 0.0f ? own - 6.0f : own + 6.0f, 3.0f, 0.0f));
    ASSERT_EQ(match.GetMatchState(), 16u);
    EXPECT_TRUE(match.GetRefereeTasks()->IsInFsmState(ZrRefTaskComponent::DirectFreeKickState()));
    EXPECT_TRUE(match.IsCueRequested() || match.GetCueCountdown() > cues) << "the penalty's cue";
}

// A corner and a goal, each from the ball crossing its line in a seeded match, raise their signal once: the corner
// flag of the assistant at the ball's end, the referee's goal award and the goal flag of the assistant on the ball's
// touch line, and nothing signals the same restart a second time until play runs again after it.
TEST(OfficialsMatchTest, ACornerAndAGoalEachRaiseTheirSignalOnceUntilPlayResumes)
{
    ZrHeadlessMatch frame;
    ASSERT_TRUE(frame.SetUp(5, false, 0, false, BTV_GAMEDATA_BUILD_DIR));
    ZrMatchActivity& match = *frame.GetMatch();
    const ZrTeamComponent& team = *match.GetTeamComponent(0);
    const auto beyond = [](f32 line) { return line + (line > 0.0f ? 1.0f : -1.0f); };
    const f32 cy = ZrPitchUtility::Instance()->GetPitchCenterY(match.GetPitchId());
    ZrRefereeAiComponent* refereeAi = ZrRefereeAiComponent::FindIn(frame.GetReferee());
    ASSERT_NE(refereeAi, nullptr);
    ZrAssistantRefereeAiComponent* assistantAi[2] = {ZrAssistantRefereeAiComponent::FindIn(frame.GetAssistant(0)),
                                                     ZrAssistantRefereeAiComponent::FindIn(frame.GetAssistant(1))};
    ASSERT_NE(assistantAi[0], nullptr);
    ASSERT_NE(assistantAi[1], nullptr);
    struct Case
    {
        ZrVec3 m_vAt;
        u32 m_uState;
        bool m_bAtEnd;
        // How far inside the ball's x the assistant stands.
        f32 m_fAway;
        // The referee's signal (none for a corner) and the assistant's flag, either arm.
        bool m_bAwarded;
        const char* m_pLeftArm;
        const char* m_pRightArm;
        const char* m_pName;
    };
    const Case CASES[] = {
        {ZrVec3(beyond(team.GetOwnGoal().m_fX), -20.0f, 0.11f), 13, true, 0.5f, false, "CALLCORNERLEFTARM",
         "CALLCORNERRIGHTARM", "corner"},
        {ZrVec3(beyond(team.GetAttackedGoal().m_fX), -0.5f, 0.5f), 23, false, 0.5f, true, "CALLGOALLEFTARM",
         "CALLGOALRIGHTARM", "goal"},
        // Farther off he runs level first, through the scorers' celebration.
        {ZrVec3(beyond(team.GetAttackedGoal().m_fX), -0.5f, 0.5f), 23, false, 6.0f, true, "CALLGOALLEFTARM",
         "CALLGOALRIGHTARM", "goal, run to first"},
    };
    const auto count = [](const std::vector<ZrLabel8>& signals, std::initializer_list<const char*> names) {
        u32 n = 0;
        for (const ZrLabel8& signal : signals)
            for (const char* name : names)
                n += signal == ZrLabel8(name);
        return n;
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.m_pName);
        ZrAssistRefTaskComponent* expected = nullptr;
        OfficialsBallOut(frame, match, c.m_vAt, c.m_bAtEnd, expected);
        if (HasFatalFailure())
            return;
        const u32 signaller = match.GetAssistantTasks(0) == expected ? 0 : 1;
        // He flags only while the restart's state lasts (well under a second for a corner) and only once level
        // with the ball: he stands near there already, as when play ran near that goal line, facing across.
        ZrEntity* assistant = frame.GetAssistant(signaller);
        const ZrVec3 at = assistant->GetTranslation();
        assistant->SetTranslation(ZrVec3(c.m_vAt.m_fX + (c.m_vAt.m_fX > 0.0f ? -c.m_fAway : c.m_fAway), at.m_fY, at.m_fZ));
        assistant->AddRotationAngle(
            -assistantAi[signaller]->GetSignedAngleTo(ZrVec3(assistant->GetTranslation().m_fX, cy, 0.0f)), 0.0f,
            0.0f, 1.0f);
        u32 refereeCount = refereeAi->GetSignalCount();
        u32 assistantCount[2] = {assistantAi[0]->GetSignalCount(), assistantAi[1]->GetSignalCount()};
        std::vector<ZrLabel8> refereeSignals, assistantSignals[2];
        frame.Step();
        ASSERT_EQ(match.GetMatchState(), c.m_uState);
        // Until open play has run again for a while after the restart.
        u32 open = 0;
        for (u32 i = 0; i < 20000 && open < 100; ++i) {
            frame.Step();
            open = match.GetMatchState() == 4 ? open + 1 : 0;
            if (refereeAi->GetSignalCount() != refereeCount) {
                refereeCount = refereeAi->GetSignalCount();
                refereeSignals.push_back(refereeAi->GetCurrentAnimation());
            }
            for (u32 a = 0; a < 2; ++a)
                if (assistantAi[a]->GetSignalCount() != assistantCount[a]) {
                    assistantCount[a] = assistantAi[a]->GetSignalCount();
                    assistantSignals[a].push_back(assistantAi[a]->GetSignal());
                }
        }
        ASSERT_EQ(open, 100u) << "play resumes after the restart";
        EXPECT_EQ(count(refereeSignals, {"ASSIGNGOAL"}), c.m_bAwarded ? 1u : 0u) << "the referee's award";
        EXPECT_EQ(count(assistantSignals[signaller], {c.m_pLeftArm, c.m_pRightArm}), 1u) << "his assistant flags once";
        EXPECT_EQ(count(assistantSignals[1 - signaller], {c.m_pLeftArm, c.m_pRightArm}), 0u) << "the other does not";
    }
}
