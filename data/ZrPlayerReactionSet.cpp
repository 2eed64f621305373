// ZrPlayerReactionSet: the one psychology engine of the user's players: one reaction per cause moves the short-term
// and long-term mood values of a player every update, folds them into mood points and three category points, and
// match and club events change them at once.
#include "data/ZrPlayerReactionSet.h"

#include "data/ZrDataServiceHolder.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrFormationData.h"
#include "data/ZrPersonData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrPlayerReactions.h"
#include "data/ZrPsychologySettings.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadDataVolatile.h"
#include "data/ZrUserPlayerData.h"

#include <cmath>

namespace
{
ZrPlayerReactionSet* s_pReactionSet = nullptr;

// Squad and player values of the importance-graded events: [important, normal, irrelevant].
enum EImportance : u32
{
    IMPORTANCE_IMPORTANT = 0,
    IMPORTANCE_NORMAL = 1,
    IMPORTANCE_IRRELEVANT = 2,
};

f32 FactLerp(f32 u, f32 a, f32 b)
{
    return a + (b - a) * u;
}

f32 ByImportance(EImportance importance, f32 important, f32 normal, f32 irrelevant)
{
    return importance == IMPORTANCE_IMPORTANT ? important : importance == IMPORTANCE_NORMAL ? normal : irrelevant;
}

// For the squad in front (we scored, they missed a penalty...): with R winning, drawing, losing.
enum EEventSide : u32
{
    // Goal scored, penalty awarded to us, penalty missed.
    SIDE_FOR_US = 0,
    // Goal conceded, penalty against us, penalty saved.
    SIDE_AGAINST_US = 1,
};

EImportance GetImportance(ZrUserPlayerData& player, EEventSide side, bool goalScored)
{
    ZrSquadData squad = ZrPlayerData(player.GetPlayerRecord()).GetSquad();
    ZrSquadDataVolatile* data = squad.IsNull() ? nullptr : squad.GetVolatileData();
    if (!data)
        return IMPORTANCE_IRRELEVANT;
    const i32 r = data->m_eResultClass;
    const i32 d = data->m_iMatchResult;
    switch (r) {
    case 1:
        return side == SIDE_AGAINST_US && d == 1 ? IMPORTANCE_IMPORTANT : IMPORTANCE_NORMAL;
    case 2:
        return IMPORTANCE_IMPORTANT;
    case 3:
        if (side == SIDE_AGAINST_US)
            return IMPORTANCE_NORMAL;
        if (goalScored)
            return d < -1 ? IMPORTANCE_NORMAL : IMPORTANCE_IMPORTANT;
        return d == -1 ? IMPORTANCE_IMPORTANT : IMPORTANCE_NORMAL;
    default:
        return IMPORTANCE_IRRELEVANT;
    }
}

void RecordFact(ZrUserPlayerData& player, i32 code)
{
    if (ZrUserPlayerState* state = player.GetState())
        state->m_iLastFactCode = code;
}
} // namespace

//-----------------------------------------------------------------------------
// ZrPlayerReaction
//-----------------------------------------------------------------------------
u32 ZrPlayerReaction::GetCategory(u32 kind)
{
    switch (kind) {
    case KIND_TRAINING_CONDITION:
    case KIND_TRAINING_INTENSITY:
        return 0;
    case KIND_NEEDS:
    case KIND_PUNISHMENT:
        return 1;
    case KIND_FACT:
    case KIND_TACTICS:
    case KIND_RESULT:
        return 2;
    default:
        return NO_CATEGORY;
    }
}

void ZrPlayerReaction::UpdateMoodPoint(ZrUserPlayerData& player)
{
    ZrUserPlayerState* state = player.GetState();
    if (!state || m_uKind >= ZrUserPlayerState::MOOD_STATE_COUNT)
        return;
    f32 x = state->m_afPersonalityAngles[m_uKind];
    const f32 m = state->m_afMoodStateValues[m_uKind];
    if ((m_uKind == KIND_NEEDS || m_uKind == KIND_PUNISHMENT || m_uKind == KIND_TACTICS) &&
        !g_bSimulationSetPlayerPersonalityAngleToValueNew) {
        x += state->m_afMoodStateValues[0];
        x = x < -0.5f ? -0.5f : x > 0.5f ? 0.5f : x;
    }
    state->m_avMoodStateVectors[m_uKind] = ZrVec2(2.0f * m * (1.0f - std::fabs(x)), 2.0f * m * x);
}

//-----------------------------------------------------------------------------
// ZrPlayerReactionSet
//-----------------------------------------------------------------------------
ZrPlayerReactionSet::ZrPlayerReactionSet() = default;

ZrPlayerReactionSet::~ZrPlayerReactionSet()
{
    DestroyReactions();
}

void ZrPlayerReactionSet::CreateReactions()
{
    DestroyReactions();
    m_apkReactions[ZrPlayerReaction::KIND_FACT] = new ZrFactReaction();
    m_apkReactions[ZrPlayerReaction::KIND_NEEDS] = new ZrNeedsReaction();
    m_apkReactions[ZrPlayerReaction::KIND_PUNISHMENT] = new ZrPunishmentReaction();
    m_apkReactions[ZrPlayerReaction::KIND_TACTICS] = new ZrTacticsReaction();
    m_apkReactions[ZrPlayerReaction::KIND_TRAINING_CONDITION] = new ZrTrainingConditionReaction();
    m_apkReactions[ZrPlayerReaction::KIND_TRAINING_INTENSITY] = new ZrTrainingIntensityReaction();
    for (f32& count : m_afCategoryMembers)
        count = 0.0f;
    for (u32 kind = 0; kind < ZrPlayerReaction::KIND_COUNT; ++kind) {
        const u32 category = ZrPlayerReaction::GetCategory(kind);
        if (category < ZrPlayerReaction::CATEGORY_COUNT)
            m_afCategoryMembers[category] += 1.0f;
    }
}

void ZrPlayerReactionSet::DestroyReactions()
{
    for (ZrPlayerReaction*& reaction : m_apkReactions) {
        delete reaction;
        reaction = nullptr;
    }
}

ZrPlayerReaction* ZrPlayerReactionSet::GetReaction(u32 kind) const
{
    return kind < ZrPlayerReaction::KIND_COUNT ? m_apkReactions[kind] : nullptr;
}

ZrPlayerReactionSet* ZrPlayerReactionSet::Instance()
{
    return s_pReactionSet;
}

void ZrPlayerReactionSet::CreateInstance()
{
    if (s_pReactionSet)
        return;
    s_pReactionSet = new ZrPlayerReactionSet();
    s_pReactionSet->CreateReactions();
}

void ZrPlayerReactionSet::DestroyInstance()
{
    delete s_pReactionSet;
    s_pReactionSet = nullptr;
}

void ZrPlayerReactionSet::UpdatePlayer(ZrUserPlayerData& player)
{
    ZrUserPlayerState* state = player.GetState();
    if (!state)
        return;
    ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState();
    const bool playgroundDay = game && game->IsPlaygroundDay();
    const bool matchDay = game && game->IsMatchDay();
    if (!playgroundDay) {
        RunCycle(player, matchDay);
        return;
    }
    // One cycle per whole cycle time since the record's date, however the updates split the game hours: many short
    // steps of a float sum round differently from one long one, and a step taken once an update (a threshold, the
    // decay without punishment) would be taken as often as frames run, so that the values would follow the frame
    // rate. The rest of a cycle's time waits for later updates.
    ZrDate now;
    game->GetCurrentDate(&now);
    i64 seconds = state->m_kDate.Subtract(now).GetSeconds();
    if (seconds < 0) {
        // A clock set back gives no time: the hours count again from its date.
        state->m_kDate = now;
        seconds = 0;
    }
    if (seconds > MAX_CYCLES * CYCLE_SECONDS) {
        // A long break (the turn of a season, a record never set) runs its last week only.
        state->m_kDate = now;
        state->m_kDate.AddDifference(ZrDateDifference(-MAX_CYCLES * CYCLE_SECONDS));
        seconds = MAX_CYCLES * CYCLE_SECONDS;
    }
    const i64 cycles = seconds / CYCLE_SECONDS;
    for (i64 cycle = 0; cycle < cycles; ++cycle) {
        state->m_iElapsedSeconds = CYCLE_SECONDS;
        state->m_fElapsedHours = static_cast<f32>(CYCLE_SECONDS) / 3600.0f;
        RunCycle(player, matchDay);
        state->m_kDate.AddDifference(ZrDateDifference(CYCLE_SECONDS));
    }
    // Between cycles the points still show the events' changes (and a record just set up gets its points); folding
    // the same values again gives the same points, so this part may run as often as frames do.
    if (cycles == 0)
        RunCycle(player, matchDay, false);
}

void ZrPlayerReactionSet::RunCycle(ZrUserPlayerData& player, bool matchDay, bool react)
{
    ZrUserPlayerState* state = player.GetState();
    ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState();
    f32 clock = 0.0f;
    if (matchDay && react) {
        clock = game->GetMatchClock();
        state->m_fMachineDuration = clock - state->m_fLastMatchClock;
        state->m_fMachineDurationHours = state->m_fMachineDuration / 3600.0f;
    }
    if (react)
        for (ZrPlayerReaction* reaction : m_apkReactions)
            if (reaction)
                reaction->ComputeHourReaction(player);
    for (ZrPlayerReaction* reaction : m_apkReactions)
        if (reaction)
            reaction->Commit(player);
    for (ZrPlayerReaction* reaction : m_apkReactions)
        if (reaction)
            reaction->UpdateMoodPoint(player);

    ZrVec2 sums[ZrPlayerReaction::CATEGORY_COUNT] = {ZrVec2(0.0f, 0.0f), ZrVec2(0.0f, 0.0f), ZrVec2(0.0f, 0.0f)};
    for (u32 kind = 0; kind < ZrPlayerReaction::KIND_COUNT; ++kind) {
        const u32 category = ZrPlayerReaction::GetCategory(kind);
        if (category >= ZrPlayerReaction::CATEGORY_COUNT)
            continue;
        ZrVec2 point(0.0f, 0.0f);
        if (kind == ZrPlayerReaction::KIND_RESULT) {
            if (const ZrUserPersonState* person = player.GetUserPerson().GetState())
                point = ZrVec2(person->m_afMoodVector[0], person->m_afMoodVector[1]);
        } else if (kind < ZrUserPlayerState::MOOD_STATE_COUNT) {
            point = state->m_avMoodStateVectors[kind];
        }
        sums[category].m_fX += point.m_fX;
        sums[category].m_fY += point.m_fY;
    }
    for (u32 category = 0; category < ZrPlayerReaction::CATEGORY_COUNT; ++category) {
        const f32 scale = m_afCategoryMembers[category] > 0.0f ? 1.0f / m_afCategoryMembers[category] : 0.0f;
        if (react)
            state->m_avPreviousMacroStatePoints[category] = state->m_avMacroStatePoints[category];
        state->m_avMacroStatePoints[category] = ZrVec2(sums[category].m_fX * scale, sums[category].m_fY * scale);
    }
    if (matchDay && react)
        state->m_fLastMatchClock = clock;
}

f32 ZrPlayerReactionSet::GetExpectationReaction(ZrUserPlayerData& player)
{
    ZrSquadData squad = ZrPlayerData(player.GetPlayerRecord()).GetSquad();
    ZrSquadDataVolatile* data = squad.IsNull() ? nullptr : squad.GetVolatileData();
    if (!data)
        return 0.0f;
    const i32 r = data->m_eResultClass;
    const i32 e = data->m_eExpectationClass;
    if (r < 0 || r > 4)
        return 0.0f;
    if (g_bFactMatchScoreOnly) {
        const f32* scoreOnly[5] = {&g_fFactMatchScoreOnly1hreactionResultWinningWell,
                                   &g_fFactMatchScoreOnly1hreactionResultWinning,
                                   &g_fFactMatchScoreOnly1hreactionResultDrawing,
                                   &g_fFactMatchScoreOnly1hreactionResultLosing,
                                   &g_fFactMatchScoreOnly1hreactionResultLosingBadly};
        return *scoreOnly[r];
    }
    if (e < 0 || e > 2)
        return 0.0f;
    const f32* table[3][5] = {
        {&g_fFact1hreactionExpectationMoreThanResultWinningWell, &g_fFact1hreactionExpectationMoreThanResultWinning,
         &g_fFact1hreactionExpectationMoreThanResultDrawing, &g_fFact1hreactionExpectationMoreThanResultLosing,
         &g_fFact1hreactionExpectationMoreThanResultLosingBadly},
        {&g_fFact1hreactionExpectationMatchesResultWinningWell, &g_fFact1hreactionExpectationMatchesResultWinning,
         &g_fFact1hreactionExpectationMatchesResultDrawing, &g_fFact1hreactionExpectationMatchesResultLosing,
         &g_fFact1hreactionExpectationMatchesResultLosingBadly},
        {&g_fFact1hreactionExpectationLessThanResultWinningWell, &g_fFact1hreactionExpectationLessThanResultWinning,
         &g_fFact1hreactionExpectationLessThanResultDrawing, &g_fFact1hreactionExpectationLessThanResultLosing,
         &g_fFact1hreactionExpectationLessThanResultLosingBadly}};
    return *table[e][r];
}

void ZrPlayerReactionSet::ApplyFact(ZrUserPlayerData& player, f32 value)
{
    ZrUserPlayerState* state = player.GetState();
    if (!state)
        return;
    ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState();
    const ZrPlayerData self(player.GetPlayerRecord());
    const ZrSquadData squad = self.IsNull() ? ZrSquadData() : self.GetSquad();
    if (game && game->IsMatchDay()) {
        const u32 position = squad.IsNull() ? ZrFormationData::NO_POSITION
                                            : squad.GetCurrentFormation().GetPositionOfPlayer(self.GetRecord());
        if (position >= ZrFormationData::NO_POSITION)
            return;
        if (game->IsMatchInProgress()) {
            if (position >= 12 && position <= 17)
                value *= g_fFactPlayerMoodBenchFactModifier;
            ZrDivisionData division;
            const bool found = game->IsMatchPlayed() ? squad.GetDivisionOfLastMatch(&division)
                                                     : squad.GetDivisionOfNextMatch(&division);
            if (found && !division.IsNull() && ZrDivisionsDataTable::GetBound() &&
                ZrDivisionsDataTable::GetDivisionType(division.GetRecord()) == 0)
                value *= g_fFactPlayerMoodFriendlyMatchModifier;
        }
    }

    f32 influence = 0.0f;
    if (!squad.IsNull() && squad.HasCaptain()) {
        const ZrPlayerData captain = squad.GetCaptain();
        if (!captain.IsNull() && captain.IsUserPlayer()) {
            const ZrUserPlayerData captainData = captain.GetUserPlayerData();
            const f32 c = captainData.GetState()
                              ? captainData.GetState()->GetReactionLog(ZrPlayerReaction::KIND_FACT, 0, 0)
                              : 0.0f;
            if (c != 0.0f) {
                const f32 leadership = self.GetLeadership(true) / 100.0f;
                const f32 t = (leadership + 1.0f) / 2.0f;
                const f32 u = c >= 0.0f ? t : 1.0f - t;
                influence = FactLerp(u, g_fFactCaptainReactionMinLeadershipMultiplier,
                                 g_fFactCaptainReactionMaxLeadershipMultiplier) *
                            g_fFactCaptainReactionInfluence * c;
            }
        }
    }
    const f32 e = self.IsNull() ? 0.0f : self.GetPerson().GetEmotionality();
    const f32 emotionality =
        FactLerp((e + 1.0f) / 2.0f, g_fFactPlayerMoodMinEmotionalityModifier, g_fFactPlayerMoodMaxEmotionalityModifier);
    value = emotionality * (influence + value);
    const f32 shortTerm = Clamp(value);
    const f32 longTerm = Clamp(value * g_fFactSinglematchInfluence);
    state->SetReactionLog(ZrPlayerReaction::KIND_FACT, 0, 0, shortTerm);
    state->SetReactionLog(ZrPlayerReaction::KIND_FACT, 1, 0, longTerm);
    player.SetFact(ZrUserPlayerData::TERM_SHORT, Clamp(player.GetFact(ZrUserPlayerData::TERM_SHORT) + shortTerm));
    player.SetFact(ZrUserPlayerData::TERM_LONG, Clamp(player.GetFact(ZrUserPlayerData::TERM_LONG) + longTerm));
}

f32 ZrPlayerReactionSet::WeightByMatchTime(f32 v, bool rising)
{
    ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState();
    const f32 s = game ? game->GetMatchClock() : 0.0f;
    const f32 lo = g_fFactMatchReactionMinTimeMultiplier;
    const f32 hi = g_fFactMatchReactionMaxTimeMultiplier;
    // Not clamped: past 90 minutes the weights keep moving.
    const f32 d = (hi - lo) * s / 5400.0f;
    return rising ? v * (lo + d) : v * (hi - d);
}

void ZrPlayerReactionSet::OnYellowCard(ZrUserPlayerData& player)
{
    if (!GetReaction(ZrPlayerReaction::KIND_FACT))
        return;
    RecordFact(player, 2);
    ApplyFact(player, WeightByMatchTime(g_fFactMatchPlayerReactionYellowCard, false));
}

void ZrPlayerReactionSet::OnRedCard(ZrUserPlayerData& player)
{
    if (!GetReaction(ZrPlayerReaction::KIND_FACT))
        return;
    RecordFact(player, 3);
    ApplyFact(player, WeightByMatchTime(g_fFactMatchPlayerReactionRedCard, false));
}

void ZrPlayerReactionSet::OnTeamRedCard(ZrUserPlayerData& player, bool ourTeam)
{
    if (!GetReaction(ZrPlayerReaction::KIND_FACT))
        return;
    const f32 v = ourTeam ? g_fFactMatchTeamReactionRedCard : -g_fFactMatchTeamReactionRedCard;
    ApplyFact(player, WeightByMatchTime(v, false));
}

void ZrPlayerReactionSet::OnGoalScored(ZrUserPlayerData& player, bool scorer, bool assist)
{
    if (!GetReaction(ZrPlayerReaction::KIND_FACT))
        return;
    const EImportance imp = GetImportance(player, SIDE_FOR_US, true);
    f32 v = ByImportance(imp, g_fFactMatchTeamReactionGoalScoredImportant, g_fFactMatchTeamReactionGoalScored,
                         g_fFactMatchTeamReactionGoalScoredIrrelevant);
    if (scorer) {
        RecordFact(player, 5);
        v += ByImportance(imp, g_fFactMatchPlayerReactionModifierGoalScoredImportant,
                          g_fFactMatchPlayerReactionModifierGoalScored,
                          g_fFactMatchPlayerReactionModifierGoalScoredIrrelevant);
    } else if (assist) {
        RecordFact(player, 7);
        v += ByImportance(imp, g_fFactMatchPlayerReactionModifierAssistMadeImportant,
                          g_fFactMatchPlayerReactionModifierAssistMade,
                          g_fFactMatchPlayerReactionModifierAssistMadeIrrelevant);
    }
    ApplyFact(player, WeightByMatchTime(v, true));
}

void ZrPlayerReactionSet::OnGoalConceded(ZrUserPlayerData& player, bool ownGoal)
{
    if (!GetReaction(ZrPlayerReaction::KIND_FACT))
        return;
    const EImportance imp = GetImportance(player, SIDE_AGAINST_US, false);
    f32 v = ByImportance(imp, g_fFactMatchTeamReactionGoalConceededImportant, g_fFactMatchTeamReactionGoalConceeded,
                         g_fFactMatchTeamReactionGoalConceededIrrelevant);
    if (ownGoal) {
        RecordFact(player, 6);
        v += ByImportance(imp, g_fFactMatchPlayerReactionModifierOwngoalScoredImportant,
                          g_fFactMatchPlayerReactionModifierOwngoalScored,
                          g_fFactMatchPlayerReactionModifierOwngoalScoredIrrelevant);
    }
    ApplyFact(player, WeightByMatchTime(v, true));
}

void ZrPlayerReactionSet::OnPenaltyAwarded(ZrUserPlayerData& player, bool toUs, bool involved)
{
    if (!GetReaction(ZrPlayerReaction::KIND_FACT))
        return;
    if (involved)
        RecordFact(player, 8);
    const EImportance imp = GetImportance(player, toUs ? SIDE_FOR_US : SIDE_AGAINST_US, false);
    f32 v;
    if (toUs) {
        v = ByImportance(imp, g_fFactMatchTeamReactionPenaltyGainedImportant, g_fFactMatchTeamReactionPenaltyGained,
                         g_fFactMatchTeamReactionPenaltyGainedIrrelevant);
    } else {
        v = ByImportance(imp, g_fFactMatchTeamReactionPenaltyConcededImportant,
                         g_fFactMatchTeamReactionPenaltyConceded, g_fFactMatchTeamReactionPenaltyConcededIrrelevant);
        if (involved)
            v += ByImportance(imp, g_fFactMatchPlayerReactionModifierPenaltyConcededImportant,
                              g_fFactMatchPlayerReactionModifierPenaltyConceded,
                              g_fFactMatchPlayerReactionModifierPenaltyConcededIrrelevant);
    }
    ApplyFact(player, WeightByMatchTime(v, true));
}

void ZrPlayerReactionSet::OnPenaltyOutcome(ZrUserPlayerData& player, bool missed, bool involved)
{
    if (!GetReaction(ZrPlayerReaction::KIND_FACT))
        return;
    if (involved)
        RecordFact(player, missed ? 9 : 10);
    const EImportance imp = GetImportance(player, missed ? SIDE_FOR_US : SIDE_AGAINST_US, false);
    f32 v;
    if (missed) {
        v = ByImportance(imp, g_fFactMatchTeamReactionPenaltyMissedImportant, g_fFactMatchTeamReactionPenaltyMissed,
                         g_fFactMatchTeamReactionPenaltyMissedIrrelevant);
        if (involved)
            v += ByImportance(imp, g_fFactMatchPlayerReactionModifierPenaltyMissedImportant,
                              g_fFactMatchPlayerReactionModifierPenaltyMissed,
                              g_fFactMatchPlayerReactionModifierPenaltyMissedIrrelevant);
    } else {
        v = ByImportance(imp, g_fFactMatchTeamReactionPenaltySavedImportant, g_fFactMatchTeamReactionPenaltySaved,
                         g_fFactMatchTeamReactionPenaltySavedIrrelevant);
        if (involved)
            v += ByImportance(imp, g_fFactMatchPlayerReactionModifierPenaltySavedImportant,
                              g_fFactMatchPlayerReactionModifierPenaltySaved,
                              g_fFactMatchPlayerReactionModifierPenaltySavedIrrelevant);
    }
    ApplyFact(player, WeightByMatchTime(v, true));
}

void ZrPlayerReactionSet::OnShot(ZrUserPlayerData& player, bool ourShot, bool byPlayer)
{
    if (!GetReaction(ZrPlayerReaction::KIND_FACT))
        return;
    f32 v;
    if (ourShot) {
        v = g_fFactMatchTeamReactionShotTaken;
        if (byPlayer) {
            v += g_fFactMatchPlayerReactionModifierShotTaken;
            RecordFact(player, 4);
        }
    } else {
        v = g_fFactMatchTeamReactionShotConceded;
    }
    ApplyFact(player, v);
}

void ZrPlayerReactionSet::OnEasyChance(ZrUserPlayerData& player, bool missed, bool byPlayer)
{
    if (!GetReaction(ZrPlayerReaction::KIND_FACT))
        return;
    f32 v;
    if (missed) {
        v = g_fFactMatchTeamReactionEasyShotMissed;
        if (byPlayer) {
            v += g_fFactMatchPlayerReactionModifierEasyShotMissed;
            RecordFact(player, 4);
        }
    } else {
        v = g_fFactMatchTeamReactionEasyShotSaved;
    }
    ApplyFact(player, WeightByMatchTime(v, true));
}

f32 ZrPlayerReactionSet::AdjustByPersonality(const ZrUserPlayerData& player, f32 p)
{
    const ZrPlayerData self(player.GetPlayerRecord());
    const f32 s = self.IsNull() ? 0.0f : self.GetPerson().GetSelfConfidence();
    const f32 v = p + 0.2f * s;
    return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}

void ZrPlayerReactionSet::ResetShortTerm(ZrUserPlayerData& player)
{
    if (GetReaction(ZrPlayerReaction::KIND_FACT)) {
        player.SetFactTeamShortMatch(0.0f);
        player.SetFact(ZrUserPlayerData::TERM_SHORT, 0.0f);
    }
    if (GetReaction(ZrPlayerReaction::KIND_TACTICS))
        player.SetTactics(ZrUserPlayerData::TERM_SHORT, 0.0f);
}
