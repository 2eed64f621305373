// ZrPlayerReactions: the six causes of a user player's mood (match facts, needs, punishment, tactics, training
// conditions, training intensity): what each adds per hour and how it folds its values into a mood component.
#include "data/ZrPlayerReactions.h"

#include "core/ZrLogger.h"
#include "data/ZrBehaviorData.h"
#include "data/ZrDataModelModule.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrDataTables.h"
#include "data/ZrFormationData.h"
#include "data/ZrPersonData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrPsychologySettings.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadDataVolatile.h"
#include "data/ZrUserPlayerData.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"

#include <cmath>

namespace
{
f32 ReactionLerp(f32 u, f32 a, f32 b)
{
    return a + (b - a) * u;
}

f32 MoodClamp(f32 v)
{
    return ZrPlayerReactionSet::Clamp(v);
}

ZrPersonData PersonOf(const ZrUserPlayerData& player)
{
    const ZrPlayerData self(player.GetPlayerRecord());
    return self.IsNull() ? ZrPersonData() : self.GetPerson();
}

f32 EmotionalityOf(const ZrUserPlayerData& player)
{
    return PersonOf(player).GetEmotionality();
}

i32 BadBehaviorTypeOf(const ZrUserPlayerData& player)
{
    return player.GetBadBehavior().m_eType;
}

// The value of the key with the suffix of the bad-behaviour type (1 VIOLENCE .. 4 NORESPECT); 0 for another type.
f32 ByType(i32 type, f32 violence, f32 lateness, f32 noCare, f32 noRespect)
{
    switch (type) {
    case 1: return violence;
    case 2: return lateness;
    case 3: return noCare;
    case 4: return noRespect;
    default: return 0.0f;
    }
}

struct DayState
{
    ZrGameStateProvider* m_pGame;
    ZrPlayerStateProvider* m_pPlayers;
    bool m_bPlaygroundDay;
    bool m_bMatchDay;
};

DayState ReadDay()
{
    DayState day;
    day.m_pGame = ZrDataServiceHolder::GetGameState();
    day.m_pPlayers = ZrDataServiceHolder::GetPlayerState();
    day.m_bPlaygroundDay = day.m_pGame && day.m_pGame->IsPlaygroundDay();
    day.m_bMatchDay = day.m_pGame && day.m_pGame->IsMatchDay();
    return day;
}

bool IsPunished(ZrPlayerStateProvider* players, ZrUserPlayerData& player)
{
    return players && players->IsPunished(&player);
}

struct TrainingRecord
{
    bool m_bTraining = false;
    i32 m_iLocation = 0;
    i32 m_iType = 0;
    i32 m_iIntensity = 0;
};

TrainingRecord ReadTraining(const ZrUserPlayerData& player)
{
    TrainingRecord record;
    const ZrUserPlayerState* state = player.GetState();
    if (!state)
        return record;
    record.m_bTraining = state->m_bTrainerInputOpen != 0;
    if (!state->m_apTrainerInputs.empty()) {
        const ZrUserPlayerState::TrainerInput* last = state->m_apTrainerInputs.back();
        record.m_iLocation = last->m_iFirst;
        record.m_iType = last->m_iSecond;
        record.m_iIntensity = last->m_iThird;
    }
    return record;
}

f32 BandReaction(f32 current, f32 r, f32 lo, f32 hi)
{
    return current < lo ? r : current > hi ? -r : 0.0f;
}

// The injury reaction of both training causes: a by intensity and conditions, times the cause's percentage.
f32 TrainingInjuryValue(const ZrUserPlayerData& player, bool goodConditions, bool intensityKeys)
{
    const i32 i = ReadTraining(player).m_iIntensity;
    if (i < 0 || i > 3)
        return 0.0f;
    ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState();
    const u32 weather = game ? game->GetWeatherKind() : 0;
    const bool good = goodConditions || weather <= 2;
    f32 a;
    if (i == 0)
        a = good ? g_fTrainingInjuryPlayerReactionLow : g_fTrainingInjuryPlayerReactionMedium;
    else if (i == 1)
        a = g_fTrainingInjuryPlayerReactionMedium;
    else
        a = good ? g_fTrainingInjuryPlayerReactionMedium : g_fTrainingInjuryPlayerReactionHigh;
    const u32 band = i == 0 ? 0 : i == 1 ? 1 : 2;
    const f32* condition[2][3] = {
        {&g_fTrainingInjuryConditionPercentageExerciseConditionGoodIntensityLow,
         &g_fTrainingInjuryConditionPercentageExerciseConditionGoodIntensityMedium,
         &g_fTrainingInjuryConditionPercentageExerciseConditionGoodIntensityHigh},
        {&g_fTrainingInjuryConditionPercentageExerciseConditionBadIntensityLow,
         &g_fTrainingInjuryConditionPercentageExerciseConditionBadIntensityMedium,
         &g_fTrainingInjuryConditionPercentageExerciseConditionBadIntensityHigh}};
    const f32* intensity[2][3] = {
        {&g_fTrainingInjuryIntensityPercentageExerciseConditionGoodIntensityLow,
         &g_fTrainingInjuryIntensityPercentageExerciseConditionGoodIntensityMedium,
         &g_fTrainingInjuryIntensityPercentageExerciseConditionGoodIntensityHigh},
        {&g_fTrainingInjuryIntensityPercentageExerciseConditionBadIntensityLow,
         &g_fTrainingInjuryIntensityPercentageExerciseConditionBadIntensityMedium,
         &g_fTrainingInjuryIntensityPercentageExerciseConditionBadIntensityHigh}};
    const f32 p = intensityKeys ? *intensity[good ? 0 : 1][band] : *condition[good ? 0 : 1][band];
    return p * a;
}

// Shared by both training causes: the personality damps the change, and a change against the current mood counts more.
void ApplyTraining(ZrUserPlayerData& player, f32 x, f32 trait, f32 current, f32 negativeOnPositive,
                   f32 positiveOnNegative, u32 kind, bool intensity)
{
    f32 e = x * (1.0f - trait / 2.0f);
    if (e < 0.0f && current >= 0.0f)
        e *= negativeOnPositive;
    else if (e >= 0.0f && current < 0.0f)
        e *= positiveOnNegative;
    if (ZrUserPlayerState* state = player.GetState())
        state->SetReactionLog(kind, 0, 0, e);
    if (intensity)
        player.SetTrainerTrainIntensity(MoodClamp(current + e));
    else
        player.SetTrainerTrainCondition(MoodClamp(current + e));
}
} // namespace

//-----------------------------------------------------------------------------
// Match facts
//-----------------------------------------------------------------------------
void ZrFactReaction::Commit(ZrUserPlayerData& player)
{
    if (ZrUserPlayerState* state = player.GetState())
        state->m_afMoodStateValues[KIND_FACT] =
            MoodClamp(player.GetFact(ZrUserPlayerData::TERM_LONG) * g_fFactPeriodLongImportance +
                  player.GetFact(ZrUserPlayerData::TERM_SHORT) * g_fFactPeriodShortImportance);
}

void ZrFactReaction::ComputeHourReaction(ZrUserPlayerData& player)
{
    const DayState day = ReadDay();
    const ZrUserPlayerState* state = player.GetState();
    f32 value = 0.0f;
    if (state && day.m_bMatchDay && day.m_pGame->IsMatchInProgress() && state->m_fMachineDuration > 0.0f)
        value = state->m_fMachineDurationHours * ZrPlayerReactionSet::GetExpectationReaction(player);
    if (ZrPlayerReactionSet* set = ZrPlayerReactionSet::Instance())
        set->ApplyFact(player, value);
}

//-----------------------------------------------------------------------------
// Needs
//-----------------------------------------------------------------------------
void ZrNeedsReaction::Commit(ZrUserPlayerData& player)
{
    if (ZrUserPlayerState* state = player.GetState())
        state->m_afMoodStateValues[KIND_NEEDS] = MoodClamp(player.GetNeeds(ZrUserPlayerData::TERM_SHORT));
}

void ZrNeedsReaction::ComputeHourReaction(ZrUserPlayerData& player)
{
    ZrUserPlayerState* state = player.GetState();
    if (!state)
        return;
    const DayState day = ReadDay();
    f32 v = 0.0f;
    if (day.m_bPlaygroundDay && day.m_pPlayers) {
        i32 s = 0;
        i32 w = 0;
        f32 ts = 0.0f;
        f32 tw = 0.0f;
        day.m_pPlayers->GetStrongestVice(&player, &s, &ts);
        day.m_pPlayers->GetWeakestVice(&player, &w, &tw);
        const i32 h = g_iVicesAddictionThreshold;
        const bool night = day.m_pGame->IsNight();
        f32 raw = 0.0f;
        f32 limit = 0.0f;
        if (s > h) {
            const f32 intensity = f32(s) * 0.01f;
            limit = intensity;
            const f32 rate = ts > 0.0f ? (night ? g_fNeedsMoodAddiction1hPositiveReactionPercentageNight
                                                : g_fNeedsMoodAddiction1hPositiveReactionPercentageDay)
                                       : -(night ? g_fNeedsMoodAddiction1hNegativeReactionPercentageNight
                                                 : g_fNeedsMoodAddiction1hNegativeReactionPercentageDay);
            raw = rate * intensity;
        } else if (w < -h) {
            const f32 intensity = std::fabs(f32(w)) * 0.01f * 0.5f;
            limit = g_fNeedsMoodDesiresLimit;
            const f32 rate = tw >= 0.0f ? (night ? g_fNeedsMoodDesires1hPositiveReactionPercentageNight
                                                 : g_fNeedsMoodDesires1hPositiveReactionPercentageDay)
                                        : -(night ? g_fNeedsMoodDesires1hNegativeReactionPercentageNight
                                                  : g_fNeedsMoodDesires1hNegativeReactionPercentageDay);
            raw = rate * intensity;
        }
        if (std::fabs(player.GetNeeds(ZrUserPlayerData::TERM_SHORT)) < std::fabs(limit))
            v = state->m_fElapsedHours * raw;
    }
    const f32 emotionality = EmotionalityOf(player);
    for (u32 term = 0; term < 2; ++term) {
        f32 x = term == 0 ? v : v * g_fNeedsShortInfluenceOnLongTerms;
        x = MoodClamp(x * (1.0f + emotionality));
        state->SetReactionLog(KIND_NEEDS, term, 0, x);
    }
    // Not clamped: the needs values may leave the mood range over many updates.
    player.SetNeeds(ZrUserPlayerData::TERM_SHORT,
                    player.GetNeeds(ZrUserPlayerData::TERM_SHORT) + state->GetReactionLog(KIND_NEEDS, 0, 0));
    player.SetNeeds(ZrUserPlayerData::TERM_LONG,
                    player.GetNeeds(ZrUserPlayerData::TERM_LONG) + state->GetReactionLog(KIND_NEEDS, 1, 0));
}

//-----------------------------------------------------------------------------
// Punishment
//-----------------------------------------------------------------------------
void ZrPunishmentReaction::Commit(ZrUserPlayerData& player)
{
    if (ZrUserPlayerState* state = player.GetState())
        state->m_afMoodStateValues[KIND_PUNISHMENT] = MoodClamp(player.GetPunishment(ZrUserPlayerData::TERM_SHORT) * 0.35f +
                                                            player.GetPunishment(ZrUserPlayerData::TERM_LONG) * 0.65f);
}

f32 ZrPunishmentReaction::GetImportanceMultiplier(const ZrUserPlayerData& player)
{
    const f32 importance = ZrBehaviorData::ComputeSeverity(player.GetBadBehavior());
    return ReactionLerp(importance, g_fPunishmentBehaviorMinImportanceMultiplier, g_fPunishmentBehaviorMaxImportanceMultiplier);
}

void ZrPunishmentReaction::ComputeHourReaction(ZrUserPlayerData& player)
{
    const ZrUserPlayerState* state = player.GetState();
    const DayState day = ReadDay();
    if (!state || !day.m_bPlaygroundDay || state->m_fElapsedHours <= 0.0f)
        return;
    f32 v = 0.0f;
    const bool punished = IsPunished(day.m_pPlayers, player);
    if (punished) {
        const i32 type = BadBehaviorTypeOf(player);
        v = type != 0 ? ByType(type, g_fPunishmentPlayerReactionOnehourPunishmentGuiltyViolence,
                               g_fPunishmentPlayerReactionOnehourPunishmentGuiltyLateness,
                               g_fPunishmentPlayerReactionOnehourPunishmentGuiltyNocare,
                               g_fPunishmentPlayerReactionOnehourPunishmentGuiltyNorespect) *
                            GetImportanceMultiplier(player)
                      : g_fPunishmentPlayerReactionOnehourPunishmentInnocent;
    }
    if (day.m_pPlayers) {
        ZrArray<ZrUserPlayerData*> guilty;
        ZrArray<ZrUserPlayerData*> innocent;
        day.m_pPlayers->ListPunishedTeammates(&player, &guilty, &innocent);
        if (punished) {
            for (u32 i = 0; i < guilty.Count(); ++i) {
                const ZrUserPlayerData& mate = *guilty[i];
                v += ByType(BadBehaviorTypeOf(mate), g_fPunishmentTeamReactionOnehourPunishmentGuiltyViolence,
                            g_fPunishmentTeamReactionOnehourPunishmentGuiltyLateness,
                            g_fPunishmentTeamReactionOnehourPunishmentGuiltyNocare,
                            g_fPunishmentTeamReactionOnehourPunishmentGuiltyNorespect) *
                     GetImportanceMultiplier(mate);
            }
        }
        v += g_fPunishmentTeamReactionOnehourPunishmentInnocent * f32(innocent.Count());
    }
    if (ZrPlayerReactionSet* set = ZrPlayerReactionSet::Instance())
        set->ApplyPunishment(player, v * state->m_fElapsedHours);
}

void ZrPlayerReactionSet::ApplyPunishment(ZrUserPlayerData& player, f32 x)
{
    const f32 e = EmotionalityOf(player);
    const f32 h = x * ReactionLerp((e + 1.0f) / 2.0f, g_fPunishmentPlayerMoodMinEmotionalityMultiplier,
                           g_fPunishmentPlayerMoodMaxEmotionalityMultiplier);
    const f32 p = g_fPunishmentReactionPercentageLongPeriod;
    const f32 oldShort = player.GetPunishment(ZrUserPlayerData::TERM_SHORT);
    const f32 oldLong = player.GetPunishment(ZrUserPlayerData::TERM_LONG);
    f32 shortTerm;
    f32 longTerm;
    if (h != 0.0f) {
        shortTerm = MoodClamp(h);
        longTerm = MoodClamp(h * p);
    } else {
        // Without input both values step back towards 0 and rest inside -c .. c.
        const f32 c = g_fPunishmentPlayerReactionOnehourNoPunishment;
        shortTerm = oldShort < -c ? c : oldShort > c ? -c : 0.0f;
        longTerm = oldLong < -c ? p * c : oldLong > c ? -p * c : 0.0f;
    }
    if (ZrUserPlayerState* state = player.GetState()) {
        state->SetReactionLog(ZrPlayerReaction::KIND_PUNISHMENT, 0, 0, shortTerm);
        state->SetReactionLog(ZrPlayerReaction::KIND_PUNISHMENT, 1, 0, longTerm);
    }
    player.SetPunishment(ZrUserPlayerData::TERM_SHORT, MoodClamp(oldShort + shortTerm));
    player.SetPunishment(ZrUserPlayerData::TERM_LONG, MoodClamp(oldLong + longTerm));
}

void ZrPlayerReactionSet::OnUnpunishedBehaviourSeen(ZrUserPlayerData& player, const ZrUserPlayerData& offender)
{
    if (!GetReaction(ZrPlayerReaction::KIND_PUNISHMENT))
        return;
    const f32 v = ByType(BadBehaviorTypeOf(offender), g_fPunishmentTeamReactionPlayerUnpunishedGuiltyViolence,
                         g_fPunishmentTeamReactionPlayerUnpunishedGuiltyLateness,
                         g_fPunishmentTeamReactionPlayerUnpunishedGuiltyNocare,
                         g_fPunishmentTeamReactionPlayerUnpunishedGuiltyNorespect);
    // The importance enters twice, as the players have always felt it.
    const f32 m = ZrPunishmentReaction::GetImportanceMultiplier(offender);
    ApplyPunishment(player, v * m * m);
}

void ZrPlayerReactionSet::OnPunishmentAvoided(ZrUserPlayerData& player)
{
    if (!GetReaction(ZrPlayerReaction::KIND_PUNISHMENT))
        return;
    const f32 v = ByType(BadBehaviorTypeOf(player), g_fPunishmentGuiltyPlayerReactionPunishmentAvoidedViolence,
                         g_fPunishmentGuiltyPlayerReactionPunishmentAvoidedLateness,
                         g_fPunishmentGuiltyPlayerReactionPunishmentAvoidedNocare,
                         g_fPunishmentGuiltyPlayerReactionPunishmentAvoidedNorespect);
    ApplyPunishment(player, v * ZrPunishmentReaction::GetImportanceMultiplier(player));
    player.ClearBadBehaviorType();
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (events && !events->PostMessage(ZrEventMessage(&g_kEventRuleApplied, nullptr)))
        ZR_LOG_WARNING("Cannot queue a new message while shutting down.\n");
}

void ZrPlayerReactionSet::OnNoPunishmentNeeded(ZrUserPlayerData& player)
{
    if (GetReaction(ZrPlayerReaction::KIND_PUNISHMENT))
        ApplyPunishment(player, g_fPunishmentTeamReactionNoPunishmentNeeded);
}

void ZrPlayerReactionSet::OnInjured(ZrUserPlayerData& player, bool goodConditions, bool punishment)
{
    if (punishment && GetReaction(ZrPlayerReaction::KIND_PUNISHMENT))
        ApplyPunishment(player, BadBehaviorTypeOf(player) != 0 ? g_fPunishmentGuiltyPlayerReactionInjury
                                                               : g_fPunishmentInnocentPlayerReactionInjury);
    if (GetReaction(ZrPlayerReaction::KIND_TRAINING_CONDITION))
        ApplyTrainingCondition(player, TrainingInjuryValue(player, goodConditions, false));
    if (GetReaction(ZrPlayerReaction::KIND_TRAINING_INTENSITY))
        ApplyTrainingIntensity(player, TrainingInjuryValue(player, goodConditions, true));
}

void ZrPlayerReactionSet::OnTeammateInjured(ZrUserPlayerData& player, const ZrUserPlayerData& injured, bool flag)
{
    if (!flag || !GetReaction(ZrPlayerReaction::KIND_PUNISHMENT))
        return;
    ApplyPunishment(player, BadBehaviorTypeOf(injured) != 0 ? g_fPunishmentTeamReactionGuiltyPlayerInjury
                                                            : g_fPunishmentTeamReactionInnocentPlayerInjury);
}

//-----------------------------------------------------------------------------
// Tactics
//-----------------------------------------------------------------------------
void ZrTacticsReaction::Commit(ZrUserPlayerData& player)
{
    if (ZrUserPlayerState* state = player.GetState())
        state->m_afMoodStateValues[KIND_TACTICS] = MoodClamp(player.GetTactics(ZrUserPlayerData::TERM_SHORT) * 0.35f +
                                                         player.GetTactics(ZrUserPlayerData::TERM_LONG) * 0.65f);
}

f32 ZrTacticsReaction::ComputeTacticsValue(ZrUserPlayerData& player, f32 hours, u32 role)
{
    const ZrPlayerData self(player.GetPlayerRecord());
    const ZrPlayerDataVolatile* data = self.IsNull() ? nullptr : self.GetVolatile();
    const f32 current = player.GetTactics(ZrUserPlayerData::TERM_LONG);
    f32 f;
    if (data && (data->m_uFlags & ZrPlayerDataVolatile::FLAG_INJURED)) {
        f = BandReaction(current, g_fTactics1hreactionInjuredplayer, g_fTacticsMoodMinWhileInjured,
                         g_fTacticsMoodMaxWhileInjured);
    } else if (player.GetEnergy() <= g_fTacticsMaxEnergyToNeedRest) {
        // Energy runs 0 .. 100 and the threshold is compared unscaled, as it always was.
        f = BandReaction(current, g_fTactics1hreactionTiredplayer, g_fTacticsMoodMinWhileTired,
                         g_fTacticsMoodMaxWhileTired);
    } else if (data && !data->m_bAvailable) {
        f = BandReaction(current, g_fTactics1hreactionUnavailablePlayer, g_fTacticsMoodMinWhileUnavailable,
                         g_fTacticsMoodMaxWhileUnavailable);
    } else {
        const bool playing = role != 0;
        const ZrSquadData squad = self.IsNull() ? ZrSquadData() : self.GetSquad();
        const ZrSquadDataVolatile* squadData = squad.IsNull() ? nullptr : squad.GetVolatileData();
        const i32 difficulty = squadData ? squadData->m_eMatchClass : 3;
        f32 base = 0.0f;
        if (difficulty >= 0 && difficulty <= 2) {
            const f32 playingValues[3] = {g_fTactics1hreactionPlayingMatchEasy, g_fTactics1hreactionPlayingMatchNormal,
                                          g_fTactics1hreactionPlayingMatchHard};
            const f32 benchValues[3] = {g_fTactics1hreactionNotplayingMatchEasy,
                                        g_fTactics1hreactionNotplayingMatchNormal,
                                        g_fTactics1hreactionNotplayingMatchHard};
            base = playing ? playingValues[difficulty] : benchValues[difficulty];
        }
        const f32 relative =
            ZrUserPlayersDataTable::GetBound() && player.GetRecord() ? ZrUserPlayersDataTable::GetRelativeValue(player.GetRecord()) : 0.0f;
        f32 u;
        if (playing) {
            const f32 first = self.IsNull() ? 0.0f : self.GetRoleRating(0, 0);
            const f32 inRole = self.IsNull() ? 0.0f : self.ComputeRoleRating(role, 0);
            const f32 ratio = first != 0.0f ? inRole / first : 1.0f;
            base *= ReactionLerp(ratio, g_fTacticsPlayerMoodMinRoleMultiplier, g_fTacticsPlayerMoodMaxRoleMultiplier);
            u = 1.0f - relative;
        } else {
            u = relative;
        }
        f = ReactionLerp(u, g_fTacticsPlayerMoodMinPlayerskillMultiplier, g_fTacticsPlayerMoodMaxPlayerskillMultiplier) * base;
    }
    const f32 e = EmotionalityOf(player);
    return ReactionLerp((e + 1.0f) / 2.0f, g_fTacticsPlayerMoodMinEmotionalityMultiplier,
                g_fTacticsPlayerMoodMaxEmotionalityMultiplier) *
           f * hours;
}

void ZrTacticsReaction::ComputeHourReaction(ZrUserPlayerData& player)
{
    const ZrUserPlayerState* state = player.GetState();
    const DayState day = ReadDay();
    f32 v = 0.0f;
    if (state && day.m_bMatchDay && day.m_pGame->IsMatchInProgress() && state->m_fMachineDurationHours > 0.0f) {
        const ZrPlayerData self(player.GetPlayerRecord());
        const ZrSquadData squad = self.IsNull() ? ZrSquadData() : self.GetSquad();
        const ZrFormationData formation = squad.IsNull() ? ZrFormationData() : squad.GetCurrentFormation();
        const u32 position = formation.IsNull() ? ZrFormationData::NO_POSITION
                                                : formation.GetPositionOfPlayer(self.GetRecord());
        const u32 role = position >= 11 ? 0 : formation.GetRoleOfPosition(position);
        v = ComputeTacticsValue(player, state->m_fMachineDurationHours, role);
    }
    if (ZrPlayerReactionSet* set = ZrPlayerReactionSet::Instance())
        set->ApplyTactics(player, v);
}

void ZrPlayerReactionSet::ApplyTactics(ZrUserPlayerData& player, f32 x)
{
    const f32 shortTerm = MoodClamp(x);
    const f32 longTerm = MoodClamp(x * g_fTacticsSinglematchInfluence);
    if (ZrUserPlayerState* state = player.GetState()) {
        state->SetReactionLog(ZrPlayerReaction::KIND_TACTICS, 0, 0, shortTerm);
        state->SetReactionLog(ZrPlayerReaction::KIND_TACTICS, 1, 0, longTerm);
    }
    player.SetTactics(ZrUserPlayerData::TERM_SHORT, MoodClamp(player.GetTactics(ZrUserPlayerData::TERM_SHORT) + shortTerm));
    player.SetTactics(ZrUserPlayerData::TERM_LONG, MoodClamp(player.GetTactics(ZrUserPlayerData::TERM_LONG) + longTerm));
}

void ZrPlayerReactionSet::OnMatchStretchPlayed(ZrUserPlayerData& player)
{
    if (!GetReaction(ZrPlayerReaction::KIND_TACTICS))
        return;
    const ZrPlayerData self(player.GetPlayerRecord());
    const ZrPlayerDataVolatile* data = self.IsNull() ? nullptr : self.GetVolatile();
    const ZrUserPlayerState* state = player.GetState();
    ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState();
    if (!data || !state)
        return;
    // The two bytes that the match logic writes after the exit minute, then the match role.
    const f32 e = f32(data->m_uMinutesPlayed);
    const f32 p = f32(data->m_uSubstituteEntryMinute);
    const u32 role = u32(data->m_eMatchRole);
    const f32 cm = (game ? game->GetMatchClock() : 0.0f) / 60.0f;
    const f32 lm = state->m_fLastMatchClock / 60.0f;
    if (e > 0.0f) {
        const f32 t1 = p > lm ? e : e + p - lm;
        if (t1 > 0.0f)
            ApplyTactics(player, ZrTacticsReaction::ComputeTacticsValue(player, t1 / 60.0f, role));
    }
    f32 t2 = cm - e;
    if (t2 <= 0.0f)
        return;
    if (p > lm)
        t2 = p - lm;
    else if (e + p <= lm)
        t2 = cm - lm;
    if (t2 > 0.0f)
        ApplyTactics(player, ZrTacticsReaction::ComputeTacticsValue(player, t2 / 60.0f, role));
}

//-----------------------------------------------------------------------------
// Training conditions and intensity
//-----------------------------------------------------------------------------
void ZrTrainingConditionReaction::Commit(ZrUserPlayerData& player)
{
    if (ZrUserPlayerState* state = player.GetState())
        state->m_afMoodStateValues[KIND_TRAINING_CONDITION] = MoodClamp(player.GetTrainerTrainCondition());
}

f32 ZrTrainingConditionReaction::GetConditionValue(i32 location, u32 weather, f32 temperature)
{
    const bool inside = location == 1 || location == 2 || location == 4 || location == 5 || location == 7;
    const u32 band = temperature <= 10.0f ? 0 : temperature < 30.0f ? 1 : 2;
    // Weather kinds 0 CLEAR, 1 CLOUDY, 2 FOGGY, ... against the keys' order CLEAR, FOGGY, CLOUDY, ...
    static const u32 s_auKeyOfWeather[6] = {0, 2, 1, 3, 4, 5};
    const u32 key = weather < 6 ? s_auKeyOfWeather[weather] : 0;
    return *g_aapfTrainingConditionOneHour[inside ? 0 : 1][band][key];
}

void ZrTrainingConditionReaction::ComputeHourReaction(ZrUserPlayerData& player)
{
    const ZrUserPlayerState* state = player.GetState();
    const DayState day = ReadDay();
    if (!state || !day.m_bPlaygroundDay || state->m_fElapsedHours <= 0.0f)
        return;
    const TrainingRecord training = ReadTraining(player);
    f32 e;
    if (training.m_bTraining) {
        e = IsPunished(day.m_pPlayers, player)
                ? g_fTrainingConditionReactionOnehourDuringPunishment
                : GetConditionValue(training.m_iLocation, day.m_pGame->GetWeatherKind(), day.m_pGame->GetTemperature());
    } else if (player.GetTrainerTrainCondition() < g_fTrainingConditionNotrainingMoodMaxvalue) {
        e = day.m_pGame->IsNight() ? g_fTrainingConditionReactionOnehourNotrainingAfter6pm
                                   : g_fTrainingConditionReactionOnehourNotraining;
    } else {
        e = 0.0f;
    }
    if (ZrPlayerReactionSet* set = ZrPlayerReactionSet::Instance())
        set->ApplyTrainingCondition(player, e * state->m_fElapsedHours);
}

void ZrPlayerReactionSet::ApplyTrainingCondition(ZrUserPlayerData& player, f32 x)
{
    ApplyTraining(player, x, PersonOf(player).GetConscientiousness(), player.GetTrainerTrainCondition(),
                  g_fTrainingConditionReactionNegativeMoodPositiveMultiplier,
                  g_fTrainingConditionReactionPositiveMoodNegativeMultiplier,
                  ZrPlayerReaction::KIND_TRAINING_CONDITION, false);
}

void ZrTrainingIntensityReaction::Commit(ZrUserPlayerData& player)
{
    if (ZrUserPlayerState* state = player.GetState())
        state->m_afMoodStateValues[KIND_TRAINING_INTENSITY] = MoodClamp(player.GetTrainerTrainIntensity());
}

f32 ZrTrainingIntensityReaction::GetIntensityValue(i32 intensity, bool night, f32 current)
{
    switch (intensity) {
    case 0:
        if (night)
            return g_fTrainingIntensityReactionOnehourTrainingLowNight;
        return current < g_fTrainingIntensityTrainingLowMoodMaxvalue ? g_fTrainingIntensityReactionOnehourTrainingLow
                                                                      : 0.0f;
    case 1:
        if (night)
            return g_fTrainingIntensityReactionOnehourTrainingMediumNight;
        return current < g_fTrainingIntensityTrainingMediumMoodMaxvalue
                   ? g_fTrainingIntensityReactionOnehourTrainingMedium
                   : 0.0f;
    case 2:
    case 3:
        if (current > g_fTrainingIntensityTrainingHardMoodMinvalue)
            return night ? g_fTrainingIntensityReactionOnehourTrainingHardNight
                         : g_fTrainingIntensityReactionOnehourTrainingHard;
        return 0.0f;
    default:
        return 0.0f;
    }
}

f32 ZrTrainingIntensityReaction::GetEnergyModifier(const ZrUserPlayerData& player)
{
    f32 high = 0.0f;
    f32 low = 0.0f;
    if (ZrPlayerStateProvider* players = ZrDataServiceHolder::GetPlayerState())
        players->GetEnergyThresholds(&high, &low);
    const f32 energy = player.GetEnergy();
    if (energy > high)
        return g_fTrainingIntensityModifierOnehourEnergyHigh;
    if (energy > low)
        return g_fTrainingIntensityModifierOnehourEnergyMedium;
    return g_fTrainingIntensityModifierOnehourEnergyLow;
}

void ZrTrainingIntensityReaction::ComputeHourReaction(ZrUserPlayerData& player)
{
    const ZrUserPlayerState* state = player.GetState();
    const DayState day = ReadDay();
    if (!state || !day.m_bPlaygroundDay || state->m_fElapsedHours <= 0.0f)
        return;
    const TrainingRecord training = ReadTraining(player);
    const f32 current = player.GetTrainerTrainIntensity();
    const bool night = day.m_pGame->IsNight();
    f32 d;
    if (IsPunished(day.m_pPlayers, player)) {
        d = g_fTrainingIntensityReactionOnehourDuringPunishment;
    } else if (training.m_bTraining) {
        if (training.m_iType == EXERCISE_TYPE_PHYSIO_MASSAGE)
            d = g_fTrainingPhysioIntensityReactionOnehourMassage;
        else if (training.m_iType == EXERCISE_TYPE_PHYSIO_TREATMENT)
            d = g_fTrainingPhysioIntensityReactionOnehourTherapy;
        else
            d = GetIntensityValue(training.m_iIntensity, night, current);
        d += GetEnergyModifier(player);
    } else if (current < g_fTrainingIntensityNotrainingMoodMaxvalue) {
        d = night ? g_fTrainingIntensityReactionOnehourNotrainingNight : g_fTrainingIntensityReactionOnehourNotraining;
    } else {
        d = 0.0f;
    }
    const f32 x = state->m_fElapsedHours * d;
    if (x != 0.0f)
        if (ZrPlayerReactionSet* set = ZrPlayerReactionSet::Instance())
            set->ApplyTrainingIntensity(player, x);
}

void ZrPlayerReactionSet::ApplyTrainingIntensity(ZrUserPlayerData& player, f32 x)
{
    ApplyTraining(player, x, PersonOf(player).GetOpenness(), player.GetTrainerTrainIntensity(),
                  g_fTrainingIntensityReactionNegativeMoodPositiveMultiplier,
                  g_fTrainingIntensityReactionPositiveMoodNegativeMultiplier,
                  ZrPlayerReaction::KIND_TRAINING_INTENSITY, true);
}
