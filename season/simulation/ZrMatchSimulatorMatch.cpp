// ZrMatchSimulator (matches): plays the unplayed matches of a day, decides one match from its recorded rows on, places
// its goals, assists and cards, rates the players and writes the result, the standings and the season history.
#include "core/ZrLogger.h"
#include "data/ZrDataQuery.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrDataTables.h"
#include "data/ZrFormationData.h"
#include "data/ZrMatchAftermath.h"
#include "data/ZrPersonData.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrPlayerReactionSet.h"
#include "data/ZrSquadDataVolatile.h"
#include "data/ZrSquadGroupData.h"
#include "data/ZrStatusData.h"
#include "data/ZrUserPlayerData.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrScriptObject.h"
#include "data/ZrCalendarData.h"
#include "data/ZrCalendarMatchData.h"
#include "season/ZrDivision.h"
#include "season/ZrSimulationTimer.h"
#include "season/simulation/ZrMatchSimulator.h"
#include "season/simulation/ZrMatchSimulatorSettings.h"

#include <algorithm>
#include <cmath>

namespace
{
using Stats = ZrMatchesStatisticsDataTable;
using CalMatches = ZrCalendarMatchesDataTable;
constexpr i32 MATCH_ROLE_GOALKEEPER = 64;
constexpr u32 FILTERED_PICK_DRAWS = 21;

ZrPlayerDataVolatile& Vol(const ZrPlayerData& player)
{
    return *player.GetVolatile();
}

bool IsSentOff(const ZrPlayerDataVolatile& v)
{
    return v.m_eCardState == 2 || v.m_eCardState == 3;
}

// Takes the minutes from..to (1-based, inclusive) out of the pool; minutes outside the pool are skipped with a log
// line.
void TakeMinuteRange(ZrSimulationTimer* pool, i32 from, i32 to)
{
    u32 words[ZrSimulationTimer::MASK_WORDS] = {};
    for (i32 m = from; m <= to; ++m) {
        if (m < 1 || m > i32(ZrSimulationTimer::LAST_MARKED_MINUTE)) {
            ZR_LOG_WARNING("%s", "uTime can't be <= MIN_TIME or > MAX_TIME!\n");
            continue;
        }
        words[(m - 1) / 32] |= 1u << ((m - 1) % 32);
    }
    pool->TakeMinutes(words);
}

// Draws from the picker until the test passes, 21 draws at most; a null player when none does.
template <class Test>
ZrPlayerData FilteredPick(ZrMatchSimulator::Picker& picker, Test test)
{
    if (picker.IsEmpty() || !(picker.GetTotal() > 0.0f))
        return ZrPlayerData();
    for (u32 i = 0; i < FILTERED_PICK_DRAWS; ++i) {
        const ZrPlayerData player = picker.Pick();
        if (test(player))
            return player;
    }
    return ZrPlayerData();
}
} // namespace

//--- days ------------------------------------------------------------------------------------------------------------

void ZrMatchSimulator::SimulateMatchesOfDay(const ZrDate& date)
{
    if (m_pkDivision) {
        ZrDbRowVector rows;
        CalMatches::SelectByCalendar(m_pkDivision->GetCalendar(), &rows);
        for (const ZrDbRowRef& row : rows) {
            const ZrCalendarMatchData match(row.m_uRecord);
            if (CalMatches::GetDate(row.m_uRecord).IsSameDay(date) && !match.IsPlayed())
                SimulateMatch(match, 0, false);
        }
    }
    ZrStatusData::SetCurrentDate(date);
}

void ZrMatchSimulator::SimulateMatchesBefore(const ZrDate& date)
{
    if (!m_pkDivision)
        return;
    ZrDbRowVector rows;
    CalMatches::SelectByCalendar(m_pkDivision->GetCalendar(), &rows);
    for (const ZrDbRowRef& row : rows) {
        const ZrCalendarMatchData match(row.m_uRecord);
        if (CalMatches::GetDate(row.m_uRecord) < date && !match.IsPlayed())
            SimulateMatch(match, 0, true);
    }
}

bool ZrMatchSimulator::ProcessUserMatch(const UserMatchSummary& summary, bool flag)
{
    (void)flag; // a skipped match and one played in 3D differ only in what the match screen recorded before
    const u32 record = summary.m_kMatch.m_uRecord;
    if (!m_pkDivision || record == 0 ||
        CalMatches::GetCalendar(record).m_uRecord != m_pkDivision->GetCalendar().m_uRecord) {
        ZR_LOG_ERROR("ZrMatchSimulator::ProcessUserMatch: the match is not of this division's season\n");
        return false;
    }
    const ZrCalendarMatchData match(record);
    if (match.IsPlayed())
        return true;
    // From minute 0 the user's running score starts level: left at the last match's result, it would colour the
    // players' reactions to this match's goals (and a resumed career would not carry it).
    for (const ZrSquadData& side : {summary.m_kHome, summary.m_kAway}) {
        ZrSquadDataVolatile* data = side.IsUserSquad() ? side.GetVolatileData() : nullptr;
        if (data) {
            data->m_iMatchResult = 0;
            data->ClassifyResult();
        }
    }
    if (SimulateMatch(match, 0, true))
        return true;
    ZR_LOG_ERROR("ZrMatchSimulator::ProcessUserMatch: match %u could not be simulated\n", record);
    return false;
}

bool ZrMatchSimulator::SaveMatchResult(const PlayedMatch& played)
{
    const u32 record = played.m_uRecord;
    if (!m_pkDivision || record == 0 ||
        CalMatches::GetCalendar(record).m_uRecord != m_pkDivision->GetCalendar().m_uRecord) {
        ZR_LOG_ERROR("%s", "ZrMatchSimulator::SaveMatchResult: the match is not of this division's season\n");
        return false;
    }
    if (ZrCalendarMatchData(record).IsPlayed()) {
        ZR_LOG_ERROR("ZrMatchSimulator::SaveMatchResult: match %u is already played\n", record);
        return false;
    }
    // A friendly counts for nobody: only its score is kept, so that the match stays played as it was watched.
    if (ZrDivisionsDataTable::GetDivisionType(m_pkDivision->m_kDivisionData.GetRecord()) == ZrDivision::TYPE_FRIENDLY) {
        CalMatches::SetHomePenalty(record, u8(played.m_bShootout ? played.m_uHomeShootout : 0));
        CalMatches::SetAwayPenalty(record, u8(played.m_bShootout ? played.m_uAwayShootout : 0));
        CalMatches::SetHomeScore(record, u8(played.m_uHomeScore));
        CalMatches::SetAwayScore(record, u8(played.m_uAwayScore));
        return true;
    }
    Match match;
    match.m_uRecord = record;
    match.m_uDivision = m_pkDivision->m_kDivisionData.GetRecord();
    match.m_uYear = m_pkDivision->m_uiYear;
    match.m_uEnd = played.m_uEnd;
    match.m_kHome.m_kSquad = ZrSquadData(CalMatches::GetSquadHome(record).m_uRecord);
    match.m_kAway.m_kSquad = ZrSquadData(CalMatches::GetSquadAway(record).m_uRecord);
    // The match was watched: every row it made is kept, as for any user match.
    const bool userMatch = m_bUserMatch;
    m_bUserMatch = true;
    // Each side serves one match day of its bans, as a simulated match serves them before its line-ups, and before
    // this match's cards add new ones. A match skipped midway never comes here: its simulation serves them.
    match.m_kHome.m_kSquad.CountBansDown(match.m_uDivision, match.m_uYear);
    match.m_kAway.m_kSquad.CountBansDown(match.m_uDivision, match.m_uYear);
    // The computer's injuries too, as its simulated matches count them, before this match's injuries; the user's
    // are counted by his own managers.
    for (const ZrSquadData& squad : {match.m_kHome.m_kSquad, match.m_kAway.m_kSquad})
        if (!squad.IsUserSquad())
            squad.CountInjuriesDown();

    // Line-ups, and each player's minutes on the pitch from his on and off times.
    std::vector<std::pair<ZrPlayerData, std::pair<u8, u8>>> onPitch; // player, (on, off)
    auto pitchEntry = [&](u32 player) -> std::pair<u8, u8>* {
        for (auto& entry : onPitch)
            if (entry.first.GetRecord() == player)
                return &entry.second;
        return nullptr;
    };
    // The starters' roles in the line-up, by which the match's performance finds them (the day's team strengths
    // may have cleared the ones the set-up gave).
    const auto ratingOf = [&](u32 player) -> const PlayedMatch::Rating* {
        for (const PlayedMatch::Rating& rating : played.m_vRatings)
            if (rating.m_uPlayer == player)
                return &rating;
        return nullptr;
    };
    for (u32 side = 0; side < 2; ++side) {
        for (u32 player : played.m_avStarters[side]) {
            const ZrPlayerData data(player);
            if (const PlayedMatch::Rating* rating = ratingOf(player); rating && rating->m_iRole != 0)
                Vol(data).m_eMatchRole = rating->m_iRole;
            Record(match, data, 0, ZrCalendarMatchData::ACTION_STARTER);
            AddHistory(match, data, ZrPlayerData::HISTORY_CAPS, 1);
            onPitch.push_back({data, {u8(0), played.m_uEnd}});
        }
        for (u32 player : played.m_avBench[side])
            Record(match, ZrPlayerData(player), 0, ZrCalendarMatchData::ACTION_BENCH);
    }

    std::vector<ZrPlayerData> booked;
    for (const PlayedMatch::Event& event : played.m_vEvents) {
        const ZrPlayerData player(event.m_uPlayer);
        if (player.IsNull())
            continue;
        const u8 minute = event.m_uMinute;
        switch (event.m_uAction) {
        case ZrCalendarMatchData::ACTION_GOAL:
        case ZrCalendarMatchData::ACTION_PENALTY_GOAL:
            AddHistory(match, player, ZrPlayerData::HISTORY_GOALS, 1);
            Vol(player).m_fMatchRatingBonus += g_fSimPlayerRatingsGoalScored;
            break;
        case ZrCalendarMatchData::ACTION_ASSIST:
            AddHistory(match, player, ZrPlayerData::HISTORY_ASSISTS, 1);
            break;
        case ZrCalendarMatchData::ACTION_YELLOW_CARD: {
            ZrPlayerDataVolatile& v = Vol(player);
            v.m_eCardState = (v.m_eCardState + 1) % 4;
            AddHistory(match, player, ZrPlayerData::HISTORY_YELLOW_CARDS, 1);
            if (v.m_eCardState == 2) {
                if (std::pair<u8, u8>* times = pitchEntry(event.m_uPlayer))
                    times->second = minute;
            }
            if (std::none_of(booked.begin(), booked.end(),
                             [&](const ZrPlayerData& p) { return p.GetRecord() == player.GetRecord(); }))
                booked.push_back(player);
            break;
        }
        case ZrCalendarMatchData::ACTION_RED_CARD:
            Vol(player).m_eCardState = 3;
            AddHistory(match, player, ZrPlayerData::HISTORY_RED_CARDS, 1);
            Vol(player).m_fMatchRatingBonus += g_fSimPlayerRatingsRedCard;
            if (std::pair<u8, u8>* times = pitchEntry(event.m_uPlayer))
                times->second = minute;
            break;
        case ZrCalendarMatchData::ACTION_INJURY:
            AddHistory(match, player, ZrPlayerData::HISTORY_INJURIES, 1);
            // The row is written only for an injury that keeps the player out, as the simulated match does.
            if (ZrMatchAftermath::DrawInjuryDuration(player, g_fSimPlayerMeanInjuriesTime) <= 0)
                continue;
            break;
        case ZrCalendarMatchData::ACTION_SUBSTITUTED_OUT:
            if (std::pair<u8, u8>* times = pitchEntry(event.m_uPlayer))
                times->second = minute;
            break;
        case ZrCalendarMatchData::ACTION_SUBSTITUTED_IN:
            AddHistory(match, player, ZrPlayerData::HISTORY_CAPS, 1);
            onPitch.push_back({player, {minute, played.m_uEnd}});
            break;
        case ZrCalendarMatchData::ACTION_OWN_GOAL:
            break;
        default:
            ZR_LOG_ERROR("ZrMatchSimulator::SaveMatchResult: action %u is not a match event\n", u32(event.m_uAction));
            continue;
        }
        Record(match, player, minute, event.m_uAction);
        if (event.m_uAction == ZrCalendarMatchData::ACTION_RED_CARD)
            BanForRedCard(match, player);
    }
    for (const auto& entry : onPitch) {
        const i32 minutes = i32(entry.second.second) - i32(entry.second.first);
        if (minutes > 0)
            AddHistory(match, entry.first, ZrPlayerData::HISTORY_MINUTES, minutes);
        // His match rating, in half points as the simulated match writes it (6.5 is 65).
        const PlayedMatch::Rating* rating = ratingOf(entry.first.GetRecord());
        if (rating && rating->m_fRating > 0.0f) {
            const f32 value = std::min(100.0f, std::max(10.0f, 5.0f * std::ceil(2.0f * rating->m_fRating - 0.5f)));
            Record(match, entry.first, u8(value), ZrCalendarMatchData::ACTION_RATING);
        }
    }
    ApplyBookings(match, booked);

    // The score; a level cup tie goes to the shoot-out's winner.
    const u32 h = played.m_uHomeScore, a = played.m_uAwayScore;
    EResult result = CompareScores(h, a);
    CalMatches::SetHomePenalty(record, u8(played.m_bShootout ? played.m_uHomeShootout : 0));
    CalMatches::SetAwayPenalty(record, u8(played.m_bShootout ? played.m_uAwayShootout : 0));
    if (played.m_bShootout && result == RESULT_DRAW && played.m_uHomeShootout != played.m_uAwayShootout)
        result = played.m_uHomeShootout > played.m_uAwayShootout ? RESULT_HOME_WIN : RESULT_AWAY_WIN;
    match.m_kHome.m_kSquad.RecordMatchPerformance(ZrDbRowRef::FromRecord(record), m_pkDivision->m_kDivisionData);
    match.m_kAway.m_kSquad.RecordMatchPerformance(ZrDbRowRef::FromRecord(record), m_pkDivision->m_kDivisionData);
    WriteMatchResult(record, h, a, result);
    m_bUserMatch = userMatch;
    return true;
}

//--- one match -------------------------------------------------------------------------------------------------------

void ZrMatchSimulator::SplitLineUp(const ZrDbRowVector& rows, const ZrSquadData& squad, ZrPlayerList* pitch,
                                   ZrPlayerList* bench)
{
    auto remove = [](ZrPlayerList* list, const ZrPlayerData& player) {
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [&](const ZrPlayerData& p) { return p.GetRecord() == player.GetRecord(); }),
                    list->end());
    };
    for (const ZrDbRowRef& row : rows) {
        const ZrDbRowRef ref = Stats::GetPlayer(row.m_uRecord);
        if (ref.IsEmpty())
            continue;
        const ZrPlayerData player(ref.m_uRecord);
        if (player.GetSquad().GetRecord() != squad.GetRecord())
            continue;
        switch (Stats::GetAction(row.m_uRecord)) {
        case ZrCalendarMatchData::ACTION_STARTER:
            pitch->push_back(player);
            break;
        case ZrCalendarMatchData::ACTION_SUBSTITUTED_IN:
            pitch->push_back(player);
            remove(bench, player);
            Vol(player).m_uSubstituteEntryMinute = Stats::GetTime(row.m_uRecord);
            break;
        case ZrCalendarMatchData::ACTION_BENCH:
            bench->push_back(player);
            break;
        case ZrCalendarMatchData::ACTION_INJURY:
        case ZrCalendarMatchData::ACTION_SUBSTITUTED_OUT:
            remove(pitch, player);
            break;
        default:
            break;
        }
    }
}

bool ZrMatchSimulator::SimulateMatch(const ZrCalendarMatchData& data, u8 start, bool force)
{
    if (data.IsNull() || !m_pkDivision)
        return false;
    const u32 record = data.GetRecord();
    const ZrSquadData homeSquad(CalMatches::GetSquadHome(record).m_uRecord);
    const ZrSquadData awaySquad(CalMatches::GetSquadAway(record).m_uRecord);
    // 1-2
    m_bUserMatch = homeSquad.IsUserSquad() || awaySquad.IsUserSquad();
    if (m_bUserMatch)
        m_vUserEvents.clear();
    if (!m_bEnabled || (!force && !m_bSimulateUserMatches && m_bUserMatch))
        return false;

    // 3
    ZrSimulationTimer pool;
    m_bExtraTime = false;
    const u32 T = g_uSimMaxOvertime, T2 = g_uSimMaxOvertimeExtraTime;
    Match match;
    match.m_uRecord = record;
    match.m_uDivision = m_pkDivision->m_kDivisionData.GetRecord();
    match.m_uYear = m_pkDivision->m_uiYear;
    match.m_uStart = start;
    match.m_pPool = &pool;
    Side& home = match.m_kHome;
    Side& away = match.m_kAway;
    home.m_kSquad = homeSquad;
    away.m_kSquad = awaySquad;

    // 4: the recorded rows, counted per side, their minutes out of the pool
    ZrDbRowVector rows;
    data.GetStatistics(&rows);
    std::vector<ZrMatchStatisticData> statistics;
    for (const ZrDbRowRef& row : rows)
        statistics.emplace_back(row.m_uRecord);
    u8 counters[ZrMatchStatisticData::COUNTERS] = {};
    ZrMatchStatisticData::Tally(statistics, homeSquad, counters);
    auto count = [&](ZrMatchStatisticData::ECounterPair pair, Side& side, u32 Side::*field) {
        side.*field = counters[&side == &home ? ZrMatchStatisticData::HomeCounter(pair)
                                               : ZrMatchStatisticData::AwayCounter(pair)];
    };
    for (Side* side : {&home, &away}) {
        count(ZrMatchStatisticData::PAIR_GOALS, *side, &Side::m_uGoals);
        count(ZrMatchStatisticData::PAIR_PENALTY_GOALS, *side, &Side::m_uPenalties);
        count(ZrMatchStatisticData::PAIR_YELLOW_CARDS, *side, &Side::m_uBookings);
        count(ZrMatchStatisticData::PAIR_RED_CARDS, *side, &Side::m_uRedCards);
        count(ZrMatchStatisticData::PAIR_INJURIES, *side, &Side::m_uInjuries);
        count(ZrMatchStatisticData::PAIR_SUBSTITUTIONS_IN, *side, &Side::m_uSubstitutions);
        count(ZrMatchStatisticData::PAIR_SHOOT_OUT, *side, &Side::m_uShootoutMisses);
    }
    u32 words[ZrSimulationTimer::MASK_WORDS] = {};
    ZrSimulationTimer::MarkEventMinutes(rows, words);
    pool.TakeMinutes(words);

    // 5
    const f32 fraction = f32(T - std::min<u32>(start, T)) / f32(T);
    const f32 regularMean = g_fSimAverageGoalsTeam * fraction;
    u32 E = T;
    match.m_uEnd = E;
    const bool cup = CalMatches::GetCouldGoToExtraTime(record);

    // 6: line-ups
    for (Side* side : {&home, &away}) {
        SplitLineUp(rows, side->m_kSquad, &side->m_vPitch, &side->m_vBench);
        if (!side->m_vPitch.empty())
            continue;
        // A season played without a database reload must still count bans and injuries down at every match.
        if (ZrSquadDataVolatile* v = side->m_kSquad.GetVolatileData())
            v->m_bPreparedForMatch = false;
        side->m_kSquad.PrepareForMatch(match.m_uDivision, match.m_uYear);
        ZrFormationData formation = side->m_kSquad.GetCurrentFormation();
        if (!side->m_kSquad.PrepareMatchLineUp(record, &formation, side->m_vPitch, side->m_vBench)) {
            home.m_vPitch.clear();
            away.m_vPitch.clear();
            return false;
        }
        for (const ZrPlayerData& player : side->m_vPitch)
            Vol(player).SetUsed(true);
    }

    // 7-8: a match that only finishes
    EResult result = CompareScores(home.Total(), away.Total());
    ZrGameStateProvider* provider = ZrDataServiceHolder::GetGameState();
    if (start >= T2) {
        if (result == RESULT_DRAW)
            result = SimulatePenaltyShootout(record, home.m_uShootoutMisses, away.m_uShootoutMisses) ? RESULT_HOME_WIN
                                                                                                     : RESULT_AWAY_WIN;
        WriteMatchResult(record, home.Total(), away.Total(), result);
        if (provider)
            provider->SetMatchClock(f32(T2 * 60));
        return true;
    }
    if (start >= T) {
        if (!NeedsExtraTime(ZrDbRowRef::FromRecord(record), home.Total(), away.Total(), &result)) {
            WriteMatchResult(record, home.Total(), away.Total(), result);
            if (provider)
                provider->SetMatchClock(f32(T * 60));
            return true;
        }
        m_bExtraTime = true;
        E = T2;
        match.m_uEnd = E;
    }

    // 9
    auto everyone = [&]() {
        ZrPlayerList all(away.m_vPitch);
        all.insert(all.end(), home.m_vPitch.begin(), home.m_vPitch.end());
        return all;
    };
    for (const ZrPlayerData& player : everyone()) {
        ZrPlayerDataVolatile& v = Vol(player);
        if (v.m_uExitMinute == ZrPlayerDataVolatile::EXIT_MINUTE_NONE) {
            v.m_uExitMinute = u8(E);
            v.m_uEntryMinute = start;
        }
        AddHistory(match, player, ZrPlayerData::HISTORY_MINUTES, i32(E));
    }

    // 10: a cup tie decides regular time first
    GoalCounts regular = {0, 0, 0, 0};
    const f32 cap = f32(g_uSimMax3dMatchGoalsDifference);
    auto shifted = [&](f32 d) {
        return cap != 0.0f ? d + (f32(home.Total()) - f32(away.Total())) / cap : d;
    };
    if (cup && start < T) {
        const f32 d = ComputeStrengthDifference(home.m_vPitch, away.m_vPitch);
        result = DrawOutcome(shifted(d));
        regular = {home.m_uGoals, away.m_uGoals, home.m_uPenalties, away.m_uPenalties};
        DrawGoalCounts(&result, regularMean, &regular, d);
        if (NeedsExtraTime(ZrDbRowRef::FromRecord(record), home.Total() + regular.m_uHomeGoals + regular.m_uHomePenalties,
                           away.Total() + regular.m_uAwayGoals + regular.m_uAwayPenalties, &result)) {
            m_bExtraTime = true;
            E = T2;
            match.m_uEnd = E;
            for (const ZrPlayerData& player : everyone())
                Vol(player).m_uMinutesPlayed = u8(T2);
        }
    }

    // 11: events
    {
        Picker injuries;
        BuildPicker(everyone(), WEIGHT_CARD, &injuries);
        m_kPoisson.SetMean(g_fSimPlayerMeanInjuries);
        const u32 n = u32(m_kPoisson.DrawInt());
        const u32 recorded = home.m_uInjuries + away.m_uInjuries;
        if (n >= recorded && home.m_vBench.size() >= n && away.m_vBench.size() >= n)
            PlaceInjuries(match, n - recorded, injuries);
    }
    {
        const u32 M = ZrDivisionsDataTable::GetTotSubstitution(match.m_uDivision);
        ZrWeightedRandom makeAll;
        makeAll.m_kGenerator = ZrRandUint(ZrSimulationRandomState());
        makeAll.Add(g_fSimMaxSubPercent);
        makeAll.Add(1.0f - g_fSimMaxSubPercent);
        const u32 fewer[2] = {static_cast<u32>(makeAll.Pick()), static_cast<u32>(makeAll.Pick())};
        for (Side* side : {&home, &away}) {
            const u32 K = M - std::min(M, fewer[side == &home ? 0 : 1]);
            Picker substitutions;
            BuildPicker(side->m_vPitch, WEIGHT_SUBSTITUTION, &substitutions);
            ZrPlayerList cameOn;
            if (K >= side->m_uSubstitutions && side->m_vBench.size() > K)
                MakeSubstitutions(match, *side, side->m_vBench, substitutions, K - side->m_uSubstitutions, &cameOn);
            for (const ZrPlayerData& player : cameOn) {
                ZrPlayerDataVolatile& v = Vol(player);
                v.m_uMinutesPlayed = u8(E - v.m_uSubstituteEntryMinute);
                v.m_uExitMinute = u8(T);
                side->m_vPitch.push_back(player);
            }
        }
    }
    for (Side* side : {&home, &away}) {
        BuildPicker(side->m_vPitch, WEIGHT_SCORER, &side->m_kScorers);
        BuildPicker(side->m_vPitch, WEIGHT_PENALTY_TAKER, &side->m_kPenaltyTakers);
        BuildPicker(side->m_vPitch, WEIGHT_CARD, &side->m_kCards);
    }
    {
        Picker bookings;
        BuildPicker(everyone(), WEIGHT_CARD, &bookings);
        m_kPoisson.SetMean(g_fSimAverageYellowCards);
        const u32 n = u32(m_kPoisson.DrawInt());
        const u32 recorded = home.m_uBookings + away.m_uBookings;
        std::vector<ZrPlayerData> booked;
        if (n >= recorded)
            PlaceBookings(match, std::min(n - recorded, g_uSimMaxRedCards), bookings, &booked);
    }
    {
        m_kPoisson.SetMean(g_fSimAverageRedCards);
        const i32 n = m_kPoisson.DrawInt() - i32(home.m_uRedCards + away.m_uRedCards);
        const u32 cards = std::min<u32>(u32(std::max(n, 0)), g_uSimMaxRedCards);
        u32 sentOff[2] = {0, 0};
        for (const ZrPlayerData& player : home.m_vPitch)
            sentOff[0] += Vol(player).m_eCardState == 2;
        for (const ZrPlayerData& player : away.m_vPitch)
            sentOff[1] += Vol(player).m_eCardState == 2;
        ZrRandUint random(ZrSimulationRandomState());
        u32 toHome = 0, toAway = 0;
        for (u32 i = 0; i < cards; ++i) {
            const bool even = (random.Next() & 1u) == 0;
            if (even && sentOff[0] + toHome + 1 <= g_uSimMaxRedCards)
                ++toHome;
            else if (sentOff[1] + toAway + 1 <= g_uSimMaxRedCards)
                ++toAway;
        }
        PlaceDismissals(match, home, toHome);
        PlaceDismissals(match, away, toAway);
    }

    // 12: regular time of a cup tie
    auto placePass = [&](GoalCounts counts) {
        for (Side* side : {&home, &away})
            side->m_vGoalList.clear();
        PlaceGoals(match, home, &counts.m_uHomeGoals, false);
        PlaceGoals(match, home, &counts.m_uHomePenalties, true);
        PlaceGoals(match, away, &counts.m_uAwayGoals, false);
        PlaceGoals(match, away, &counts.m_uAwayPenalties, true);
        m_kPoisson.SetMean(g_fSimAverageAssistsTeam);
        for (Side* side : {&home, &away}) {
            const u32 goals = side == &home ? counts.m_uHomeGoals + counts.m_uHomePenalties
                                            : counts.m_uAwayGoals + counts.m_uAwayPenalties;
            u32 assists;
            do
                assists = u32(m_kPoisson.DrawInt());
            while (assists > goals);
            PlaceAssists(match, *side, assists);
        }
        home.m_uGoals += counts.m_uHomeGoals;
        home.m_uPenalties += counts.m_uHomePenalties;
        away.m_uGoals += counts.m_uAwayGoals;
        away.m_uPenalties += counts.m_uAwayPenalties;
    };
    bool goalsDone = false;
    if (cup && start < T) {
        placePass(regular);
        if (match.m_bFailed) {
            result = CompareScores(home.Total(), away.Total());
            m_bExtraTime = NeedsExtraTime(ZrDbRowRef::FromRecord(record), home.Total(), away.Total(), &result);
        }
        goalsDone = !m_bExtraTime;
    }

    // 13-14: the goals of a league match or of extra time
    if (!goalsDone) {
        const f32 d = ComputeStrengthDifference(home.m_vPitch, away.m_vPitch);
        result = DrawOutcome(shifted(d));
        GoalCounts counts = {home.m_uGoals, away.m_uGoals, home.m_uPenalties, away.m_uPenalties};
        DrawGoalCounts(&result, m_bExtraTime ? g_fSimAverageExtraTimeGoalsTeam : regularMean, &counts, d);
        if (m_bExtraTime) {
            E = T2;
            match.m_uEnd = E;
            for (const ZrPlayerData& player : everyone()) {
                ZrPlayerDataVolatile& v = Vol(player);
                if (v.m_uExitMinute == T) {
                    v.m_uEntryMinute = u8(T);
                    v.m_uExitMinute = u8(T2);
                    AddHistory(match, player, ZrPlayerData::HISTORY_MINUTES, 30);
                }
            }
        }
        placePass(counts);
    }

    // 15-16
    if (match.m_bFailed)
        result = CompareScores(home.Total(), away.Total());
    CalMatches::SetHomePenalty(record, 0);
    CalMatches::SetAwayPenalty(record, 0);
    EResult unused = result;
    if (NeedsExtraTime(ZrDbRowRef::FromRecord(record), home.Total(), away.Total(), &unused))
        result = SimulatePenaltyShootout(record, 0, 0) ? RESULT_HOME_WIN : RESULT_AWAY_WIN;

    // 17-21
    const f32 weight = f32(start) / f32(E);
    RatePlayers(match, home.m_vPitch, home.Total(), away.Total(), weight);
    RatePlayers(match, away.m_vPitch, away.Total(), home.Total(), weight);
    homeSquad.RecordMatchPerformance(ZrDbRowRef::FromRecord(record), m_pkDivision->m_kDivisionData);
    awaySquad.RecordMatchPerformance(ZrDbRowRef::FromRecord(record), m_pkDivision->m_kDivisionData);
    WriteMatchResult(record, home.Total(), away.Total(), result);
    if (m_bUserMatch) {
        ReplayUserEvents();
        if (provider)
            provider->SetMatchClock(f32(E * 60));
    }
    return true;
}

//--- strength and weights --------------------------------------------------------------------------------------------

f32 ZrMatchSimulator::ComputeStrengthDifference(const ZrPlayerList& home, const ZrPlayerList& away) const
{
    const f32 L = f32(m_bExtraTime ? g_uSimMaxOvertimeExtraTime : g_uSimMaxOvertime);
    const f32 R = f32(g_uSimMinTimeRedCard);
    f32 sum = 0.0f;
    auto malus = [&](const ZrPlayerList& list, f32 sign) {
        for (const ZrPlayerData& player : list) {
            const ZrPlayerDataVolatile& v = Vol(player);
            if (!IsSentOff(v))
                continue;
            const f32 x = f32(v.m_uExitMinute);
            const f32 fraction = x > R ? (x - R) / (L - R) : x / L;
            sum += sign * (1.0f - fraction) * g_fSimSentOffMalus;
        }
    };
    malus(home, -1.0f);
    malus(away, 1.0f);
    auto mean = [](const ZrPlayerList& list) {
        const u32 n = std::min<u32>(u32(list.size()), 18);
        f32 total = 0.0f;
        for (u32 i = 0; i < n; ++i) {
            const i32 role = Vol(list[i]).m_eMatchRole;
            total += list[i].ComputeRoleRating(role ? u32(role) : list[i].GetFirstRole(), 0);
        }
        return n ? total / f32(n) : 0.0f;
    };
    return (mean(home) * g_fSimPlayerMeanMult - mean(away) * g_fSimPlayerMeanMult + sum) * g_fSimDifferenceWeight;
}

f32 ZrMatchSimulator::SelectionWeight(u32 kind, const ZrPlayerData& player)
{
    const u32 line = player.GetFirstRole() & 3u;
    switch (kind) {
    case WEIGHT_SCORER: {
        if (line == ZrSquadData::LINE_GOAL)
            return 0.0f;
        if (line == ZrSquadData::LINE_DEFENDER)
            return g_fSimMinWeight;
        const f32 v = g_fSimScoreValueMult;
        const f32 bonus = line == ZrSquadData::LINE_MIDFIELDER ? g_fSimMidfieldScoreBonus : g_fSimAttackerScoreBonus;
        return (100.0f * (1.0f - v) * player.GetDetermination(false) + 100.0f * v * player.GetFinishing(false)) *
               bonus;
    }
    case WEIGHT_CARD: {
        if (line == ZrSquadData::LINE_GOAL)
            return 1.0f;
        const f32 rate = line == ZrSquadData::LINE_DEFENDER     ? g_fSimDefenceYellowCardRate
                         : line == ZrSquadData::LINE_MIDFIELDER ? g_fSimMidfieldYellowCardRate
                                                                : g_fSimAttackYellowCardRate;
        f32 neuroticism = 0.0f, conscientiousness = 0.0f;
        const ZrDbRowRef person = ZrPlayersDataTable::GetPerson(player.GetRecord());
        if (!person.IsEmpty()) {
            neuroticism = f32(ZrPersonsDataTable::GetNeuroticism(person.m_uRecord)) / 100.0f;
            conscientiousness = f32(ZrPersonsDataTable::GetConscientiousness(person.m_uRecord)) / 100.0f;
        }
        const f32 w = player.GetMarking(false) + 0.5f * player.GetDetermination(false) + neuroticism + rate -
                      conscientiousness;
        return std::max(w, g_fSimMinWeight);
    }
    case WEIGHT_SUBSTITUTION: {
        const f32 factor = line == ZrSquadData::LINE_GOAL         ? 0.0f
                           : line == ZrSquadData::LINE_DEFENDER   ? g_fSimAttackerScoreBonus
                           : line == ZrSquadData::LINE_MIDFIELDER ? g_fSimMidfieldScoreBonus
                                                                  : 1.0f;
        const f32 w = 100.0f * (1.0f - player.GetStamina(false)) * factor +
                      100.0f * (1.0f - player.GetLeadership(false));
        return std::max(w, g_fSimMinWeight);
    }
    case WEIGHT_PENALTY_TAKER:
        if (line == ZrSquadData::LINE_MIDFIELDER)
            return 100.0f * player.GetFreeKicks(false) * g_fSimMidfieldScoreBonus;
        if (line == ZrSquadData::LINE_ATTACKER)
            return 100.0f * player.GetFreeKicks(false) * g_fSimAttackerScoreBonus;
        return 0.0f;
    default:
        return 0.0f;
    }
}

void ZrMatchSimulator::BuildPicker(const ZrPlayerList& players, u32 kind, Picker* picker)
{
    *picker = Picker();
    for (const ZrPlayerData& player : players)
        picker->Add(player, SelectionWeight(kind, player));
}

//--- goals and assists -----------------------------------------------------------------------------------------------

void ZrMatchSimulator::PlaceGoals(Match& match, Side& side, u32* count, bool penalty)
{
    Picker& picker = penalty ? side.m_kPenaltyTakers : side.m_kScorers;
    const u32 wanted = *count;
    for (u32 placed = 0; placed < wanted; ++placed) {
        ZrPlayerData scorer;
        if (!picker.IsEmpty() && picker.GetTotal() > 0.0f) {
            for (u32 rejected = 0;; ++rejected) {
                const ZrPlayerData player = picker.Pick();
                if (rejected >= g_uSimMaxIteration)
                    break; // the further draw is discarded
                const ZrPlayerDataVolatile& v = Vol(player);
                if (!(v.m_uFlags & ZrPlayerDataVolatile::FLAG_SUBSTITUTED) &&
                    i32(v.m_uExitMinute) - i32(v.m_uEntryMinute) >= i32(g_uSimMinGapSub)) {
                    scorer = player;
                    break;
                }
            }
        }
        u8 minute = 0;
        if (scorer.IsNull() ||
            !match.m_pPool->DrawMinute(Vol(scorer).m_uEntryMinute, Vol(scorer).m_uExitMinute, &minute)) {
            match.m_bFailed = true;
            *count = placed;
            return;
        }
        // Counted only once the goal has its minute: a goal never placed is no goal of the scorer.
        AddHistory(match, scorer, ZrPlayerData::HISTORY_GOALS, 1);
        const i32 gap = i32(g_uSimMinMinutesDiffBetweenGoals);
        TakeMinuteRange(match.m_pPool, std::max(1, minute - gap),
                        std::min(i32(Vol(scorer).m_uExitMinute), minute + gap));
        Vol(scorer).m_fMatchRatingBonus += g_fSimPlayerRatingsGoalScored;
        const u16 action = penalty ? ZrCalendarMatchData::ACTION_PENALTY_GOAL : ZrCalendarMatchData::ACTION_GOAL;
        Record(match, scorer, minute, action);
        RecordUserEvent(scorer, scorer.IsUserPlayer() ? 1 : 0, action, minute);
        side.m_vGoalList.emplace_back(minute, scorer);
    }
}

void ZrMatchSimulator::PlaceAssists(Match& match, Side& side, u32 count)
{
    for (u32 i = 0; i < count && !side.m_vGoalList.empty(); ++i) {
        ZrRandUint random(ZrSimulationRandomState());
        const u32 index = random.Next() % u32(side.m_vGoalList.size());
        const std::pair<u8, ZrPlayerData> goal = side.m_vGoalList[index];
        side.m_vGoalList.erase(side.m_vGoalList.begin() + index);
        if (side.m_kScorers.IsEmpty() || !(side.m_kScorers.GetTotal() > 0.0f))
            continue;
        ZrPlayerData assistant;
        for (u32 n = 0; n < g_uSimMaxIteration; ++n) {
            const ZrPlayerData player = side.m_kScorers.Pick();
            if (player.GetRecord() == goal.second.GetRecord())
                continue;
            if (goal.first >= Vol(player).m_uEntryMinute) {
                assistant = player;
                break;
            }
        }
        if (assistant.IsNull())
            continue;
        AddHistory(match, assistant, ZrPlayerData::HISTORY_ASSISTS, 1);
        Vol(assistant).m_fMatchRatingBonus += g_fSimPlayerRatingsAssist;
        Record(match, assistant, goal.first, ZrCalendarMatchData::ACTION_ASSIST);
        if (assistant.IsUserPlayer())
            RecordUserEvent(assistant, 1, ZrCalendarMatchData::ACTION_ASSIST, goal.first);
    }
}

//--- events ----------------------------------------------------------------------------------------------------------

void ZrMatchSimulator::PlaceInjuries(Match& match, u32 count, Picker& picker)
{
    for (u32 i = 0; i < count; ++i) {
        const ZrPlayerData player = FilteredPick(picker, [](const ZrPlayerData& p) {
            const ZrPlayerDataVolatile& v = Vol(p);
            return !IsSentOff(v) && !(v.m_uFlags & ZrPlayerDataVolatile::FLAG_INJURED) && v.m_bAvailable &&
                   p.GetInjuryDuration() == 0;
        });
        if (player.IsNull())
            continue;
        ZrPlayerDataVolatile& v = Vol(player);
        u8 minute = 0;
        if (!match.m_pPool->DrawMinute(v.m_uEntryMinute, v.m_uExitMinute, &minute))
            return;
        v.SetInjured();
        AddHistory(match, player, ZrPlayerData::HISTORY_INJURIES, 1);
        if (ZrMatchAftermath::DrawInjuryDuration(player, g_fSimPlayerMeanInjuriesTime) > 0)
            Record(match, player, minute, ZrCalendarMatchData::ACTION_INJURY);
        v.m_uExitMinute = minute;
    }
}

void ZrMatchSimulator::MakeSubstitutions(Match& match, Side& side, ZrPlayerList bench, Picker& picker, u32 count,
                                         ZrPlayerList* cameOn)
{
    auto exchange = [&](const ZrPlayerData& out, const ZrPlayerData& in, u8 t) {
        ZrPlayerDataVolatile& x = Vol(out);
        ZrPlayerDataVolatile& y = Vol(in);
        x.m_uFlags |= ZrPlayerDataVolatile::FLAG_SUBSTITUTED;
        x.m_uExitMinute = t;
        x.m_uMinutesPlayed = t;
        // A fixed 90 minutes, also in extra time.
        AddHistory(match, out, ZrPlayerData::HISTORY_MINUTES, i32(t) - 90);
        AddHistory(match, in, ZrPlayerData::HISTORY_MINUTES, 90 - i32(t));
        y.m_uEntryMinute = t;
        y.m_uSubstituteEntryMinute = t;
        y.m_eMatchRole = i32(out.GetFirstRole());
        AddHistory(match, in, ZrPlayerData::HISTORY_CAPS, 1);
        cameOn->push_back(in);
        // Off the bench copy, so that the fallback never brings the same player on twice.
        bench.erase(std::remove_if(bench.begin(), bench.end(),
                                   [&](const ZrPlayerData& p) { return p.GetRecord() == in.GetRecord(); }),
                    bench.end());
        Record(match, out, t, ZrCalendarMatchData::ACTION_SUBSTITUTED_OUT);
        Record(match, in, t, ZrCalendarMatchData::ACTION_SUBSTITUTED_IN);
    };
    auto replacement = [&](const ZrPlayerData& player) {
        return ZrSquadData::PickPlayerForRole(bench, player.GetFirstRole(), nullptr, true, true);
    };
    u32 made = 0;
    ZrPlayerList players;
    side.m_kSquad.GetPlayers(players);
    for (const ZrPlayerData& player : players) {
        const u8 flags = Vol(player).m_uFlags;
        if (!(flags & ZrPlayerDataVolatile::FLAG_INJURED) || !(flags & ZrPlayerDataVolatile::FLAG_USED) ||
            (flags & ZrPlayerDataVolatile::FLAG_SUBSTITUTED) || bench.empty())
            continue;
        ++made;
        ZrPlayerData in = replacement(player);
        if (in.IsNull())
            in = bench.front();
        exchange(player, in, Vol(player).m_uExitMinute);
    }
    const u32 W = m_bExtraTime ? g_uSimMaxExtraTimeSub : g_uSimMaxTimeSub;
    while (made < count && !bench.empty() && !picker.IsEmpty() && picker.GetTotal() > 0.0f) {
        ++made;
        ZrPlayerData chosen;
        u8 minute = 0;
        // Draws of unsuitable players are repeated; only draws without a minute count as failures.
        for (u32 failed = 0, draws = 0; failed < g_uSimMaxIteration && draws < 100 * g_uSimMaxIteration; ++draws) {
            const ZrPlayerData p = picker.Pick();
            const ZrPlayerDataVolatile& v = Vol(p);
            if (v.m_eMatchRole == MATCH_ROLE_GOALKEEPER || v.m_uSubstituteEntryMinute != 0) {
                ++failed;
                continue;
            }
            const u32 lo = std::max<u32>(v.m_uEntryMinute, g_uSimMinTimeSub);
            const u32 hi = std::min<u32>(v.m_uExitMinute, W);
            bool drawn = hi > lo && hi - lo > g_uSimMinGapSub && match.m_pPool->DrawMinute(lo, hi, &minute);
            if (!drawn) {
                if (lo == g_uSimMinTimeSub && hi == W)
                    TakeMinuteRange(match.m_pPool, i32(W), i32(W));
                ++failed;
                continue;
            }
            if (!IsSentOff(v) && !(v.m_uFlags & (ZrPlayerDataVolatile::FLAG_INJURED | ZrPlayerDataVolatile::FLAG_SUBSTITUTED))) {
                chosen = p;
                break;
            }
        }
        if (chosen.IsNull())
            continue;
        const ZrPlayerData in = replacement(chosen);
        if (!in.IsNull())
            exchange(chosen, in, minute);
    }
    for (const ZrPlayerData& player : *cameOn)
        Vol(player).SetUsed(false);
}

bool ZrMatchSimulator::PlaceBookings(Match& match, u32 count, Picker& picker, std::vector<ZrPlayerData>* booked)
{
    for (u32 i = 0; i < count; ++i) {
        const ZrPlayerData player = FilteredPick(picker, [](const ZrPlayerData& p) {
            const ZrPlayerDataVolatile& v = Vol(p);
            return !IsSentOff(v) && i32(v.m_uExitMinute) - i32(v.m_uEntryMinute) >= i32(g_uSimMinGapSub);
        });
        if (player.IsNull() || (Vol(player).m_uFlags & ZrPlayerDataVolatile::FLAG_SUBSTITUTED))
            continue;
        ZrPlayerDataVolatile& v = Vol(player);
        u32 from = std::max<u32>(v.m_uEntryMinute, g_uSimMinTimeRedCard);
        if (v.m_eCardState == 1) {
            // A second booking follows the first, so the player leaves at the later one.
            ZrMatchStatisticData first;
            ZrMatchStatisticData::Find(ZrDbRowRef::FromRecord(match.m_uRecord), player.GetRow(),
                                       ZrCalendarMatchData::ACTION_YELLOW_CARD, &first);
            if (!first.IsNull())
                from = std::max<u32>(from, Stats::GetTime(first.GetRecord()));
        }
        u8 minute = 0;
        if (!match.m_pPool->DrawMinute(from, v.m_uExitMinute, &minute))
            continue;
        Record(match, player, minute, ZrCalendarMatchData::ACTION_YELLOW_CARD);
        v.m_eCardState = (v.m_eCardState + 1) % 4;
        if (v.m_eCardState == 2)
            v.m_uExitMinute = minute;
        AddHistory(match, player, ZrPlayerData::HISTORY_YELLOW_CARDS, 1);
        if (std::none_of(booked->begin(), booked->end(),
                         [&](const ZrPlayerData& p) { return p.GetRecord() == player.GetRecord(); }))
            booked->push_back(player);
        if (player.IsUserPlayer())
            RecordUserEvent(player, 1, ZrCalendarMatchData::ACTION_YELLOW_CARD, minute);
    }
    return ApplyBookings(match, *booked);
}

bool ZrMatchSimulator::ApplyBookings(const Match& match, const std::vector<ZrPlayerData>& booked)
{
    ZrRefPtr<ZrScriptObject> script = m_pkDivision->GetScript();
    for (const ZrPlayerData& player : booked) {
        ZrPlayerDataVolatile& v = Vol(player);
        if (v.m_eCardState == 2)
            AddHistory(match, player, ZrPlayerData::HISTORY_YELLOW_CARDS, -2);
        v.m_fMatchRatingBonus += g_fSimPlayerRatingsYellowCard;
        u8 total = u8(player.GetHistoryYellowCards(match.m_uDivision, match.m_uYear));
        ZrRttiArg arg;
        ZrRttiArg::SetResult(ZrRttiType<u8>::Get(), &arg, &total);
        bool ban = false;
        ZrRttiArg answer;
        if (!script || !script->CallFunction("CalcYellowCard", &arg, 1, ZrRttiType<bool>::Get(), &answer))
            return false;
        if (const void* data = ZrRttiArg::GetData(&answer))
            ban = *static_cast<const bool*>(data);
        if (ban && ZrMatchAftermath::AddCardBan(ZrDbRowRef::FromRecord(match.m_uRecord), ZrMatchAftermath::BAN_BOOKINGS,
                                                ZrDbRowRef::FromRecord(match.m_uDivision), player))
            Record(match, player, u8(player.GetHistoryDaysToSkip(match.m_uDivision, match.m_uYear)),
                   ZrCalendarMatchData::ACTION_SUSPENSION);
    }
    return true;
}

void ZrMatchSimulator::PlaceDismissals(Match& match, Side& side, u32 count)
{
    const i32 limit = i32(g_uSimRedCardsLimit), gap = i32(g_uSimMinGapSub);
    // The minute a booked player got his booking in this match; 0 when none is recorded.
    auto bookingMinute = [&](const ZrPlayerData& player) -> i32 {
        ZrMatchStatisticData row;
        ZrMatchStatisticData::Find(ZrDbRowRef::FromRecord(match.m_uRecord), player.GetRow(),
                                   ZrCalendarMatchData::ACTION_YELLOW_CARD, &row);
        return row.IsNull() ? 0 : Stats::GetTime(row.GetRecord());
    };
    for (u32 i = 0; i < count; ++i) {
        const ZrPlayerData player = FilteredPick(side.m_kCards, [&](const ZrPlayerData& p) {
            const ZrPlayerDataVolatile& v = Vol(p);
            if (IsSentOff(v) || limit - i32(v.m_uEntryMinute) < gap)
                return false;
            return v.m_eCardState != 1 || std::max<i32>(v.m_uEntryMinute, bookingMinute(p)) < limit - gap;
        });
        if (player.IsNull())
            continue;
        ZrPlayerDataVolatile& v = Vol(player);
        if ((v.m_uFlags & ZrPlayerDataVolatile::FLAG_SUBSTITUTED) || v.m_eMatchRole == MATCH_ROLE_GOALKEEPER)
            continue;
        const i32 b = v.m_eCardState == 1 ? std::max<i32>(v.m_uEntryMinute, bookingMinute(player)) : 0;
        const i32 lo = std::max({i32(g_uSimMinTimeRedCard), i32(v.m_uEntryMinute), b});
        u8 minute = 0;
        if (!match.m_pPool->DrawMinute(u32(lo), u32(limit), &minute))
            continue;
        v.m_eCardState = 3;
        AddHistory(match, player, ZrPlayerData::HISTORY_RED_CARDS, 1);
        Record(match, player, minute, ZrCalendarMatchData::ACTION_RED_CARD);
        RecordUserEvent(player, player.IsUserPlayer() ? 1 : 0, ZrCalendarMatchData::ACTION_RED_CARD, minute);
        v.m_uExitMinute = minute;
        f32 change = g_fSimPlayerRatingsRedCard;
        if (minute - lo < i32(g_uSimPlayerRatingsMaxTimeForAdditionalMalus))
            change *= g_fSimPlayerRatingsRedCardMalusMultiplier;
        v.m_fMatchRatingBonus += change;
        BanForRedCard(match, player);
    }
}

void ZrMatchSimulator::BanForRedCard(const Match& match, const ZrPlayerData& player)
{
    if (ZrMatchAftermath::AddCardBan(ZrDbRowRef::FromRecord(match.m_uRecord), ZrMatchAftermath::BAN_RED_CARD,
                                     ZrDbRowRef::FromRecord(match.m_uDivision), player))
        Record(match, player, u8(player.GetHistoryDaysToSkip(match.m_uDivision, match.m_uYear)),
               ZrCalendarMatchData::ACTION_SUSPENSION);
}

bool ZrMatchSimulator::SimulatePenaltyShootout(u32 match, u32 homeMisses, u32 awayMisses)
{
    const u32 N = g_uSimShootoutFirstPhaseMaxPenalties, D = g_uSimShootoutFirstPhaseMaxPenaltiesDiff;
    ZrRandUint random(ZrSimulationRandomState());
    u32 H = CalMatches::GetHomePenalty(match), A = CalMatches::GetAwayPenalty(match);
    bool homeWins = false;
    bool decided = false;
    if (H + homeMisses < N && A + awayMisses < N) {
        H += random.Next() % (N - H - homeMisses + 1);
        A += random.Next() % (N - A - awayMisses + 1);
        if (H > A) {
            A = std::max<i32>(i32(A), i32(H) - i32(D));
            homeWins = decided = true;
        } else if (A > H) {
            H = std::max<i32>(i32(H), i32(A) - i32(D));
            decided = true;
        }
    } else if (H != A) {
        homeWins = H > A;
        decided = true;
    }
    if (!decided) {
        if ((random.Next() & 1u) == 0) {
            ++H;
            homeWins = true;
        } else {
            ++A;
        }
    }
    CalMatches::SetHomePenalty(match, u8(H));
    CalMatches::SetAwayPenalty(match, u8(A));
    return homeWins;
}

//--- ratings and writing ---------------------------------------------------------------------------------------------

void ZrMatchSimulator::RatePlayers(const Match& match, const ZrPlayerList& players, u32 own, u32 against,
                                   f32 weight) const
{
    ZrRandUint random(ZrSimulationRandomState());
    const f32 team = f32(own) * g_fSimTeamRatingsGoalScored + f32(against) * g_fSimTeamRatingsGoalConceded;
    for (const ZrPlayerData& player : players) {
        const ZrPlayerDataVolatile& v = Vol(player);
        const f32 q = 10.0f * player.ComputeRoleRating(v.m_eMatchRole ? u32(v.m_eMatchRole) : player.GetFirstRole(), 0);
        const f32 sign = q < g_fSimPlayerRatingsMeanThreshold ? -1.0f : 1.0f;
        const u32 steps = g_uSimPlayerRatingsMaxRandomVariation;
        const u32 k = steps ? random.Next() % steps : (random.Next(), 0u);
        const f32 variation = f32(k) * sign / 10.0f;
        ZrMatchStatisticData row;
        ZrMatchStatisticData::Find(ZrDbRowRef::FromRecord(match.m_uRecord), player.GetRow(),
                                   ZrCalendarMatchData::ACTION_RATING, &row);
        const f32 recorded = row.IsNull() ? 0.0f : weight * (f32(Stats::GetTime(row.GetRecord())) / 10.0f);
        const f32 simulated = (v.m_fMatchRatingBonus + team + g_fSimPlayerRatingsBasicRating + variation) *
                              (1.0f - weight);
        f32 value = 5.0f * std::ceil(2.0f * (recorded + simulated) - 0.5f);
        value = std::min(100.0f, std::max(10.0f, value));
        if (!g_bSimSaveDataForAllSimulatedMatches && !m_bUserMatch)
            continue;
        if (!row.IsNull())
            row.SetTime(u8(value));
        else
            Record(match, player, u8(value), ZrCalendarMatchData::ACTION_RATING);
    }
}

void ZrMatchSimulator::WriteMatchResult(u32 match, u32 h, u32 a, EResult r)
{
    const ZrDbRowRef group = CalMatches::GetGroup(match);
    const u32 calendar = CalMatches::GetCalendar(match).m_uRecord;
    const u32 year = calendar ? ZrCalendarsDataTable::GetYear(calendar) : 0;
    auto standing = [&](const ZrDbRowRef& squad) {
        ZrDbRowVector rows;
        if (!group.IsEmpty() && !squad.IsEmpty())
            ZrDataQuery(ZrSquadsGroupsDataTable::GetBound())
                .Equal(ZrSquadsGroupsDataTable::COLUMN_SQUAD, squad)
                .Equal(ZrSquadsGroupsDataTable::COLUMN_GROUP, group)
                .EqualYear(ZrSquadsGroupsDataTable::COLUMN_YEAR, year)
                .Select(&rows);
        return rows.empty() ? ZrSquadGroupData() : ZrSquadGroupData(rows.front().m_uRecord);
    };
    const ZrDbRowRef homeSquad = CalMatches::GetSquadHome(match), awaySquad = CalMatches::GetSquadAway(match);
    using G = ZrSquadsGroupsDataTable;
    auto update = [&](const ZrSquadGroupData& row, u32 points, u32 win, u32 draw, u32 lose, u32 scored, u32 taken) {
        if (row.IsNull())
            return;
        const u32 rec = row.GetRecord();
        row.SetPoint(u8(G::GetPoint(rec) + points));
        row.SetWin(u8(G::GetWin(rec) + win));
        row.SetDraw(u8(G::GetDraw(rec) + draw));
        row.SetLose(u8(G::GetLose(rec) + lose));
        row.SetGoalsScored(u8(G::GetGoalsScored(rec) + scored));
        row.SetGoalsTaken(u8(G::GetGoalsTaken(rec) + taken));
    };
    update(standing(homeSquad), r == RESULT_HOME_WIN ? 3 : r == RESULT_DRAW ? 1 : 0, r == RESULT_HOME_WIN,
           r == RESULT_DRAW, r == RESULT_AWAY_WIN, h, a);
    update(standing(awaySquad), r == RESULT_AWAY_WIN ? 3 : r == RESULT_DRAW ? 1 : 0, r == RESULT_AWAY_WIN,
           r == RESULT_DRAW, r == RESULT_HOME_WIN, a, h);
    CalMatches::SetHomeScore(match, u8(h));
    CalMatches::SetAwayScore(match, u8(a));

    const u32 division = calendar ? ZrCalendarsDataTable::GetDivision(calendar).m_uRecord : 0;
    const u32 type = division ? ZrDivisionsDataTable::GetDivisionType(division) : 0;
    const bool userHome = ZrSquadData(homeSquad.m_uRecord).IsUserSquad();
    const bool userAway = !userHome && ZrSquadData(awaySquad.m_uRecord).IsUserSquad();
    ZrGameStateProvider* provider = ZrDataServiceHolder::GetGameState();
    if (type == 0 || !(userHome || userAway) || !provider)
        return;
    const u32 g = userHome ? h : a, c = userHome ? a : h;
    const bool won = userHome ? r == RESULT_HOME_WIN : r == RESULT_AWAY_WIN;
    const bool lost = userHome ? r == RESULT_AWAY_WIN : r == RESULT_HOME_WIN;
    provider->Report(STAT_SEASON_MATCHES_PLAYED, 1.0f);
    provider->Report(STAT_SCORED_GOALS, f32(g));
    if (provider->IsActive())
        provider->Report(STAT_SEASON_MATCHES_WITH_COMMANDS, 1.0f);
    if (c == 0)
        provider->Report(STAT_CLEAN_SHEETS, 1.0f);
    if (won) {
        provider->Report(STAT_SEASON_VICTORIES, 1.0f);
        if (type == ZrDivision::TYPE_LEAGUE) {
            provider->Report(STAT_LEAGUE_VICTORIES, 1.0f);
            provider->Report(STAT_LEAGUE_CONSECUTIVE_VICTORIES, 1.0f);
        }
    }
    if (lost && type == ZrDivision::TYPE_LEAGUE) {
        provider->Report(STAT_SEASON_LEAGUE_DEFEATS, 1.0f);
        provider->ReportValue(STAT_LEAGUE_CONSECUTIVE_VICTORIES);
    }
}

void ZrMatchSimulator::ReplayUserEvents()
{
    ZrGameStateProvider* provider = ZrDataServiceHolder::GetGameState();
    if (provider)
        provider->SetMatchPlayed();
    const ZrSquadData squad = ZrUserSquadData::GetCurrent().GetSquad();
    ZrSquadDataVolatile* squadVolatile = squad.GetVolatileData();
    i32 g = squadVolatile ? squadVolatile->m_iMatchResult : 0;
    ZrPlayerList players;
    squad.GetPlayers(players);
    // Only line-up players who are user players have a psychology to move; others are skipped without a row made.
    std::vector<std::pair<ZrDbRowRef, ZrUserPlayerData>> lineUp;
    for (const ZrPlayerData& player : players) {
        const ZrPlayerDataVolatile* v = player.GetVolatile();
        if (v && v->m_eMatchRole != 0 && player.GetUserPlayerRecord() != 0)
            lineUp.emplace_back(player.GetRow(), ZrUserPlayerData(player.GetUserPlayerRecord()));
    }
    ZrPlayerReactionSet* reactions = ZrPlayerReactionSet::Instance();
    std::sort(m_vUserEvents.begin(), m_vUserEvents.end(),
              [](const UserEvent& a, const UserEvent& b) { return a.m_uMinute < b.m_uMinute; });
    // Each reaction looks for the division of the squad's last match; reactions play, add, remove and move no match.
    ZrCalendarRowsScope calendars;
    ZrCalendarSquadMatchesScope squadMatches;
    ZrLastMatchDivisionScope lastMatchDivisions;
    for (const UserEvent& event : m_vUserEvents) {
        if (provider)
            provider->SetMatchClock(f32(event.m_uMinute) * 60.0f);
        const bool ours = event.m_bUserSquad == 1;
        const bool goal = event.m_eAction == ZrCalendarMatchData::ACTION_GOAL ||
                          event.m_eAction == ZrCalendarMatchData::ACTION_PENALTY_GOAL;
        if (goal) {
            g += ours ? 1 : -1;
            if (squadVolatile) {
                squadVolatile->m_iMatchResult = g;
                squadVolatile->ClassifyResult();
            }
        }
        if (!reactions)
            continue;
        switch (event.m_eAction) {
        case ZrCalendarMatchData::ACTION_GOAL:
            for (auto& [row, user] : lineUp) {
                if (row == event.m_kPlayer)
                    reactions->OnGoalScored(user, true, false);
                else if (ours)
                    reactions->OnGoalScored(user, false, false);
                else
                    reactions->OnGoalConceded(user, false);
            }
            break;
        case ZrCalendarMatchData::ACTION_YELLOW_CARD:
            if (ours)
                for (auto& [row, user] : lineUp)
                    if (row == event.m_kPlayer)
                        reactions->OnYellowCard(user);
            break;
        case ZrCalendarMatchData::ACTION_RED_CARD:
            for (auto& [row, user] : lineUp) {
                if (row == event.m_kPlayer)
                    reactions->OnRedCard(user);
                else
                    reactions->OnTeamRedCard(user, ours);
            }
            break;
        case ZrCalendarMatchData::ACTION_ASSIST:
            if (ours)
                for (auto& [row, user] : lineUp)
                    if (row == event.m_kPlayer)
                        reactions->OnGoalScored(user, false, true);
            break;
        case ZrCalendarMatchData::ACTION_PENALTY_GOAL:
            // Only the first line-up player in squad order reacts to a penalty.
            if (!lineUp.empty()) {
                auto& [row, user] = lineUp.front();
                if (row == event.m_kPlayer)
                    reactions->OnGoalScored(user, true, false);
                else
                    reactions->OnPenaltyAwarded(user, ours, false);
            }
            break;
        default:
            break;
        }
    }
}

void ZrMatchSimulator::AddHistory(const Match& match, const ZrPlayerData& player, u32 column, i32 delta) const
{
    const ZrPlayerData::EHistory c = static_cast<ZrPlayerData::EHistory>(column);
    const u32 mask = c == ZrPlayerData::HISTORY_MINUTES ? 0xFFFFu : 0xFFu;
    const u32 value = (player.GetHistoryValue(c, match.m_uDivision, match.m_uYear) + u32(delta)) & mask;
    player.SetHistoryValue(c, value, match.m_uDivision, match.m_uYear);
}

void ZrMatchSimulator::Record(const Match& match, const ZrPlayerData& player, u8 time, u16 action) const
{
    if (action != ZrCalendarMatchData::ACTION_YELLOW_CARD && !g_bSimSaveDataForAllSimulatedMatches && !m_bUserMatch)
        return;
    ZrMatchStatisticData row;
    ZrMatchStatisticData::Create(player.GetRow(), ZrDbRowRef::FromRecord(match.m_uRecord), time, action, &row);
}

void ZrMatchSimulator::RecordUserEvent(const ZrPlayerData& player, u8 user, u32 action, u8 minute)
{
    if (m_bUserMatch)
        m_vUserEvents.push_back({player.GetRow(), user, action, minute});
}
