// ZrMatchTestScreen: the clock and period texts, the penalty shoot-out, half and full time, the end-of-match report
// with the season's titles, the end of the match day and the match skipped by simulation.
#include "game/screens/ZrMatchTestScreen.h"

#include "app/ZrCamera.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/club/ZrEndOfSeasonContent.h"
#include "career/entities/ZrUserSquadUtilities.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "club/season/ZrSimulationComponent.h"
#include "club/squad/ZrUserSquadManager.h"
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "core/ZrSettings.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrFormationData.h"
#include "data/ZrMatchLineUpEntry.h"
#include "data/ZrMatchSetup.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadGroupData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrStatusData.h"
#include "data/ZrUserSquadData.h"
#include "game/app/ZrBtvApp.h"
#include "game/app/ZrCareerRun.h"
#include "io/ZrFileStream.h"
#include "match/ZrBallEntity.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchActionManager.h"
#include "match/ZrMatchCommandManager.h"
#include "match/ZrMatchManager.h"
#include "match/ZrMatchPlayerRatingsManager.h"
#include "match/ZrMatchPlayerStatisticalManager.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "scene/ZrClock.h"
#include "season/ZrDivision.h"
#include "season/ZrDivisionManager.h"
#include "screens/match/ZrGuiInterfaceMatchHUD.h"
#include "screens/match/ZrGuiInterfaceMatchResult.h"
#include "screens/match/ZrGuiInterfacePenaltyKickers.h"
#include "screens/match/ZrGuiInterfacePreMatch.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

extern bool g_bDebugAutomaticMatchSkip;

ZR_SETTING_FLOAT(g_fMatchUnattendedShowSeconds, "ZR_MATCH_UNATTENDED_SHOW_SECONDS", ZrSettings::CATEGORY_TUNABLE, 4.0f);
// 1 plays the match in the game's own time; a window test raises it so that a whole match fits in its minutes.
ZR_SETTING_FLOAT(g_fMatchTimeScale, "ZR_GAME_MATCH_TIME_SCALE", ZrSettings::CATEGORY_TUNABLE, 1.0f);
// A test hook: the file the match screen appends one line a drawn frame to (empty: none).
ZR_SETTING_UCS2(g_kMatchTraceFile, "ZR_GAME_MATCH_TRACE_FILE", ZrSettings::CATEGORY_TUNABLE, u"");

namespace
{
using Matches = ZrCalendarMatchesDataTable;
// The action log's kinds of the cards and substitutions.
constexpr u32 MATCH_ACTION_YELLOW_CARD = 37;
constexpr u32 MATCH_ACTION_RED_CARD = 38;
constexpr u32 MATCH_ACTION_SUBSTITUTED_IN = 39;
constexpr u32 MATCH_ACTION_SUBSTITUTED_OUT = 40;
// A match with its break and added time, as the clock counts a skipped one.
constexpr i64 SKIPPED_MATCH_SECONDS = 2 * 3600;

struct PeriodClock
{
    const char* m_pText;
    u32 m_uLastMinute;
};
const PeriodClock PERIOD_CLOCKS[4] = {{"ZR_GUI_TEXT_FIRST_HALF", 45},
                                      {"ZR_GUI_TEXT_SECOND_HALF", 90},
                                      {"ZR_GUI_TEXT_FIRST_OVERTIME", 105},
                                      {"ZR_GUI_TEXT_SECOND_OVERTIME", 120}};

// The national title statistic of a GUI icon index (1 to 10); null for none.
const char* NationalTitleStatistic(u32 icon)
{
    static const char* const TITLES[11] = {nullptr,
                                           "ZR_STAT_SEASON_ITALIAN_TITLES",
                                           "ZR_STAT_SEASON_ENGLISH_TITLES",
                                           "ZR_STAT_SEASON_FRENCH_TITLES",
                                           "ZR_STAT_SEASON_GERMAN_TITLES",
                                           "ZR_STAT_SEASON_SPANISH_TITLES",
                                           nullptr,
                                           "ZR_STAT_SEASON_POLAND_TITLES",
                                           "ZR_STAT_SEASON_UKRAINE_TITLES",
                                           "ZR_STAT_SEASON_RUSSIA_TITLES",
                                           "ZR_STAT_SEASON_USA_TITLES"};
    return icon < 11 ? TITLES[icon] : nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
// The clock
//-----------------------------------------------------------------------------

void ZrMatchTestScreen::RefreshClock()
{
    ZrMatchActivity* activity = GetMatchActivity();
    if (!m_bGoalMovieLoaded || !activity || !activity->m_bReady)
        return;
    const u32 t = activity->GetMatchTime();
    const u32 m = t / 60, s = t % 60;
    const u32 code = activity->GetMatchState();
    if (code == ZrMatchActivity::STATE_END_OF_PERIOD_STOP) {
        m_bFullTimeShown = true;
    } else if (code == ZrMatchActivity::STATE_MATCH_OVER && !m_bFullTimeShown) {
        ++m_uShowFullTimeCalls;
        m_bFullTimeShown = true;
    }
    if (!m_kHud)
        return;
    const u32 period = activity->GetPeriod();
    if (m_bHudTeamsSet) {
        m_kHud->SetScore(activity->GetTeam(0).m_uScore, activity->GetTeam(1).m_uScore);
        if (period == ZrMatchActivity::PERIOD_SHOOTOUT && code != ZrMatchActivity::STATE_MATCH_OVER)
            m_kHud->SetPenaltyShootout(activity->GetTeam(0).m_uShootoutGoals, activity->GetTeam(1).m_uShootoutGoals,
                                       activity->m_uShootoutKicks, activity->m_uKickingSide == 0,
                                       code == ZrMatchActivity::STATE_AFTER_SHOOTOUT_INTERFACE ||
                                           code == ZrMatchActivity::STATE_ENDED);
    }
    if (code == ZrMatchActivity::STATE_ENDED || code == ZrMatchActivity::STATE_MATCH_OVER) {
        m_kHud->SetClock(m, s, "");
        m_kHud->StopClock();
        return;
    }
    if (code == ZrMatchActivity::STATE_END_OF_PERIOD_STOP)
        return;
    if (period == ZrMatchActivity::PERIOD_SHOOTOUT) {
        m_kHud->SetClock(m, s, "ZR_GUI_TEXT_PENALTY_SHOOTOUT");
        m_kHud->StopClock();
        m_kHud->HideRecoveryTime();
        return;
    }
    if (period >= ZrMatchActivity::PERIOD_SHOOTOUT)
        return;
    if (period >= 1 && code == ZrMatchActivity::STATE_HALF_TIME_BREAK)
        return;
    const PeriodClock& clock = PERIOD_CLOCKS[period];
    const u32 minute = std::min(m, clock.m_uLastMinute);
    m_kHud->SetClock(minute, m < clock.m_uLastMinute ? s : 0, clock.m_pText);
    if (minute + 1 >= clock.m_uLastMinute)
        m_kHud->ShowRecoveryTime(activity->m_uAddedSeconds / 60, activity->m_bAddedTime);
    else
        m_kHud->HideRecoveryTime();
}

void ZrMatchTestScreen::ApplyMatchTimeScale()
{
    const f32 scale = g_fMatchTimeScale;
    if (m_bTimeScaleApplied || scale == 1.0f)
        return;
    if (!std::isfinite(scale) || scale < 0.01f || scale > 100.0f) {
        ZR_LOG_ERROR("ZrMatchTestScreen: refused match time scale %f\n", static_cast<double>(scale));
        return;
    }
    if (ZrBtvApp* app = ZrBtvApp::Instance()) {
        app->SetTimeScale(scale);
        m_bTimeScaleApplied = true;
    }
}

void ZrMatchTestScreen::PostRender()
{
    ZrBtvScreen::PostRender();
    WriteTraceLine();
}

void ZrMatchTestScreen::WriteTraceLine()
{
    if (m_bTraceRefused || !m_bReady)
        return;
    if (!m_pkTrace) {
        const char16_t* path = g_kMatchTraceFile.CStr();
        if (!path || !*path)
            return;
        m_pkTrace = std::make_unique<ZrFileStream>(ZrPath(path), ZrFileStream::APPEND);
        if (!m_pkTrace->IsOpened()) {
            ZR_LOG_ERROR("%s", "ZrMatchTestScreen: cannot open the match trace file\n");
            m_pkTrace = nullptr;
            m_bTraceRefused = true;
            return;
        }
    }
    ZrMatchActivity* activity = GetMatchActivity();
    f32 x = -1.0f, y = -1.0f;
    ZrCamera* camera = GetActiveCamera();
    ZrBallEntity* ball = activity ? activity->GetBall() : nullptr;
    f32 sx = 0.0f, sy = 0.0f;
    // The camera answers with y upwards; the trace's y runs down the window as its pixels do.
    if (camera && ball && camera->WorldPointToScreenPoint(ball->GetTranslation(), sx, sy)) {
        x = sx;
        y = 1.0f - sy;
    }
    // The fourth official's change: 1 waiting for a stoppage, 2 being carried out.
    const u32 substitution = !activity                                ? 0u
                             : activity->IsSubstitutionInProgress() ? 2u
                             : activity->IsSubstitutionPending()    ? 1u
                                                                    : 0u;
    // Who holds the ball: 0 nobody (loose or in flight), 1 a player of the user's team, 2 an opponent; a window
    // road that needs the user's carrier waits for it instead of guessing from the pixels.
    const ZrPlayerEntity* holder = ball ? ball->GetOwnerPlayer() : nullptr;
    const ZrTeamComponent* users = activity && holder ? activity->GetUserTeam() : nullptr;
    const u32 holding = !holder ? 0u : users && holder->GetTeam() == users->GetSide() ? 1u : 2u;
    // Whether a command of the user's has been carried out in this match (1) or not yet (0).
    const ZrMatchCommandManager* commands = GetCommandManager();
    const u32 given = commands && commands->WereCommandsGiven() ? 1u : 0u;
    const ZrBtvApp* app = ZrBtvApp::Instance();
    char line[192];
    const int length = std::snprintf(
        line, sizeof(line), "%llu %d %d %u %u %.2f %u %u %.4f %.4f %u %u %u\n",
        static_cast<unsigned long long>(app ? app->GetFrameCount() : 0), m_eInternalState, m_ePendingState,
        activity ? activity->GetMatchState() : 0u, activity ? activity->GetPeriod() : 0u,
        static_cast<double>(activity ? activity->GetMatchClock() : 0.0f), activity ? activity->GetTeam(0).m_uScore : 0u,
        activity ? activity->GetTeam(1).m_uScore : 0u, static_cast<double>(x), static_cast<double>(y), substitution,
        holding, given);
    if (length > 0 && m_pkTrace->Write(line, u64(length)) != u64(length)) {
        ZR_LOG_ERROR("%s", "ZrMatchTestScreen: cannot write the match trace file\n");
        m_pkTrace = nullptr;
        m_bTraceRefused = true;
    }
}

//-----------------------------------------------------------------------------
// Shoot-out, half time, full time
//-----------------------------------------------------------------------------

void ZrMatchTestScreen::OnShootout()
{
    if (m_kShootoutInterface)
        return;
    ZrMatchActivity* activity = GetMatchActivity();
    const u32 team = activity && activity->GetTeam(1).m_bUser ? 1 : 0;
    if (m_bUnattendedMatch) {
        // Nobody chooses the kickers of a match played unattended (the choice stayed open for good): the side's
        // players, best at shoot-outs first, as a choice closed with none picked.
        ZrRefPtr<ZrGuiInterfacePenaltyKickers> choice(
            new ZrGuiInterfacePenaltyKickers(activity ? activity->GetTeamComponent(team) : nullptr));
        choice->FillPlayerList();
        choice->CompleteOrder();
        OnShootoutInterfaceDone();
        return;
    }
    m_kShootoutInterface = new ZrGuiInterfacePenaltyKickers(team);
    m_kShootoutInterface->m_kDone.Add(ZrDelegate{this, &OnShootoutInterfaceDoneDelegate});
}

void ZrMatchTestScreen::OnShootoutInterfaceDone()
{
    if (ZrMatchActivity* activity = GetMatchActivity())
        activity->SetMatchState(ZrMatchActivity::STATE_AFTER_SHOOTOUT_INTERFACE);
}

void ZrMatchTestScreen::OnHalfTime()
{
    ChangeInternalState(INTERNAL_STATE_LOCKERS, CHANGE_IMMEDIATE);
    // The stadium lockers scene and the squad's places in it come with the lockers manager.
}

void ZrMatchTestScreen::OnLockersSceneComplete()
{
    PostEndOfMatch();
}

void ZrMatchTestScreen::OnFullTime()
{
    // Nobody closes the results of a match played unattended: its end ends the day.
    if (m_kHud && !m_bUnattendedMatch)
        m_kHud->OpenMatchResults(m_kMatchDescription ? m_kMatchDescription->GetMatch() : 0);
}

//-----------------------------------------------------------------------------
// The report and the season's titles
//-----------------------------------------------------------------------------

std::vector<const char*> ZrMatchTestScreen::GetSeasonOutcomeStatistics(i32 outcome, u32 divisionType, u32 iconIndex,
                                                                       bool usaInDivision)
{
    std::vector<const char*> statistics;
    switch (outcome) {
    case 0:
        statistics.push_back(divisionType == ZrEndOfSeasonContent::DIVISION_TYPE_EUROPEAN_CUP ? "ZR_STAT_CHAMPIONS"
                                                                                              : "ZR_STAT_CUPS");
        break;
    case 1:
        statistics.push_back("ZR_STAT_LEAGUES");
        break;
    case 2:
    case 4:
        statistics.push_back("ZR_STAT_PROMOTIONS");
        return statistics;
    default:
        return statistics;
    }
    if (const char* title = NationalTitleStatistic(iconIndex); title && (iconIndex != 10 || usaInDivision))
        statistics.push_back(title);
    return statistics;
}

void ZrMatchTestScreen::RecordSeasonOutcome(i32 outcome)
{
    const u32 match = m_kMatchDescription ? m_kMatchDescription->GetMatch() : 0;
    const ZrDbRowRef calendar = match ? Matches::GetCalendar(match) : ZrDbRowRef{0, 0};
    const ZrDbRowRef division = calendar.IsEmpty() ? ZrDbRowRef{0, 0} : ZrCalendarsDataTable::GetDivision(calendar.m_uRecord);
    const u32 type = division.IsEmpty() ? 0 : ZrDivisionsDataTable::GetDivisionType(division.m_uRecord);
    u32 icon = 0;
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    ZrDivisionData last;
    if (!user.IsNull() && user.GetSquad().GetDivisionOfLastMatch(&last)) {
        const ZrDbRowRef nation = ZrDivisionsDataTable::GetNation(last.GetRecord());
        icon = nation.IsEmpty() ? 0 : ZrNationsDataTable::GetGuiMultiIconIndex(nation.m_uRecord);
    }
    // The squads-group entries of the user squad manager tell a league of this division (the American title).
    const bool usaInDivision = icon == 10 && !last.IsNull() && last.GetRecord() == division.m_uRecord;
    ZrStatisticsTracker* tracker = FindLevelComponent<ZrStatisticsTracker>();
    for (const char* key : GetSeasonOutcomeStatistics(outcome, type, icon, usaInDivision)) {
        if (tracker)
            tracker->EditStat(ZrString8(key), 1.0f);
    }
}

void ZrMatchTestScreen::OnDisplayReport()
{
    // Also after a skip pressed once the whistle had gone: a simulated match is played already and not written again.
    RecordPlayedMatch();
    const u32 match = m_kMatchDescription ? m_kMatchDescription->GetMatch() : 0;
    const ZrDbRowRef calendar = match ? Matches::GetCalendar(match) : ZrDbRowRef{0, 0};
    const ZrDbRowRef division = calendar.IsEmpty() ? ZrDbRowRef{0, 0} : ZrCalendarsDataTable::GetDivision(calendar.m_uRecord);
    if (!division.IsEmpty() && ZrDivisionsDataTable::GetDivisionType(division.m_uRecord) != 0) {
        u32 outcome = SEASON_OUTCOME_NONE;
        ZrSimulationComponent* simulation = FindLevelComponent<ZrSimulationComponent>();
        ZrDivision* held = simulation && simulation->GetCompetitionManager()
                               ? simulation->GetCompetitionManager()->FindDivision(division)
                               : nullptr;
        const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
        if (held && !user.IsNull() &&
            held->ComputeEndOfSeasonResult(user.GetSquad(), ZrCalendarMatchData(match), &outcome)) {
            m_eSeasonOutcome = i32(outcome);
            RecordSeasonOutcome(m_eSeasonOutcome);
        }
    }
    // Nobody can close the result of a match played unattended: the day ends at once.
    if (m_bUnattendedMatch) {
        PostEndOfMatch();
        return;
    }
    if (!ChangeInternalState(INTERNAL_STATE_RESULT, CHANGE_IMMEDIATE))
        OnResultClosed();
}

void ZrMatchTestScreen::OnResultClosed()
{
    if (!m_kHud && m_kResultInterface)
        m_kResultInterface->m_kClosed.Remove(ZrDelegate{this, &OnResultClosedDelegate});
    if (m_eSeasonOutcome == SEASON_OUTCOME_NONE) {
        EndMatchDay();
        return;
    }
    if (!ChangeInternalState(INTERNAL_STATE_SEASON_END, CHANGE_IMMEDIATE))
        OnPopupClosed();
}

void ZrMatchTestScreen::OnPopupOpenedDelegate(void* object)
{
    static_cast<ZrMatchTestScreen*>(object)->OnPopupOpened();
}

void ZrMatchTestScreen::OnPopupClosedDelegate(void* object)
{
    static_cast<ZrMatchTestScreen*>(object)->OnPopupClosed();
}

void ZrMatchTestScreen::OnPopupOpened()
{
    if (m_eSeasonOutcome == SEASON_OUTCOME_NONE)
        SetLogicPause(true);
}

void ZrMatchTestScreen::OnPopupClosed()
{
    if (m_eSeasonOutcome == SEASON_OUTCOME_NONE)
        SetLogicPause(false);
    else
        EndMatchDay();
}

void ZrMatchTestScreen::EndMatchDay()
{
    if (m_eSeasonOutcome == SEASON_OUTCOME_MAIN_MENU) {
        if (ZrBtvApp* app = ZrBtvApp::Instance())
            app->RequestScreenByClassName("ZrMainMenuTestScreen", true);
        return;
    }
    PostEndOfMatch();
}

void ZrMatchTestScreen::PostEndOfMatch()
{
    ++m_uEndOfMatchPosts;
    Post(&g_kEventGameEndOfMatch, GetMatchActivity(), u32(m_bSkipped));
}

//-----------------------------------------------------------------------------
// The match played in 3D, into the career
//-----------------------------------------------------------------------------

ZrMatchSimulator::PlayedMatch ZrMatchTestScreen::MakePlayedMatch() const
{
    using C = ZrCalendarMatchData;
    ZrMatchSimulator::PlayedMatch played;
    const ZrMatchActivity* activity = GetMatchActivity();
    played.m_uRecord = m_kMatchDescription ? m_kMatchDescription->GetMatch() : 0;
    if (!activity || !played.m_uRecord)
        return played;
    const u32 homeSquad = Matches::GetSquadHome(played.m_uRecord).m_uRecord;
    // The side of a player by his squad, as the calendar names home and away; 2 for none.
    auto sideOf = [&](const ZrPlayerEntity* player) -> u32 {
        const u32 record = player ? player->GetPlayerRecord() : 0;
        if (!record)
            return 2;
        return ZrPlayersDataTable::GetSquad(record).m_uRecord == homeSquad ? 0u : 1u;
    };
    for (u32 team = 0; team < 2; ++team) {
        const ZrMatchActivity::Team& t = activity->GetTeam(team);
        const u32 side = t.m_kPlayers.empty() ? 2 : sideOf(t.m_kPlayers.front().Get());
        if (side == 0) {
            played.m_uHomeScore = t.m_uScore;
            played.m_uHomeShootout = t.m_uShootoutGoals;
        } else if (side == 1) {
            played.m_uAwayScore = t.m_uScore;
            played.m_uAwayShootout = t.m_uShootoutGoals;
        }
    }
    played.m_bShootout = activity->GetPeriod() >= ZrMatchActivity::PERIOD_SHOOTOUT &&
                         played.m_uHomeShootout + played.m_uAwayShootout > 0;
    played.m_uEnd = u8(activity->GetPeriod() >= 2 ? 120 : 90);

    // Starters and bench as the statistics took them at kick-off (a starter who went off, substituted or sent off,
    // is still one); the players' lines without statistics.
    ZrMatchPlayerStatisticalManager* statistics = FindLevelComponent<ZrMatchPlayerStatisticalManager>();
    for (u32 team = 0; team < 2; ++team) {
        for (const ZrRefPtr<ZrPlayerEntity>& player : activity->GetTeam(team).m_kPlayers) {
            const u32 side = sideOf(player.Get());
            const ZrPlayerMatchStatistics* record = statistics ? statistics->FindPlayerStatistics(player.Get()) : nullptr;
            if (side > 1 || (!record && player->GetLine() > ZrPlayerEntity::LINE_BENCH))
                continue;
            const bool starter = record ? record->m_fStartTime == 0.0f : player->GetLine() != ZrPlayerEntity::LINE_BENCH;
            (starter ? played.m_avStarters : played.m_avBench)[side].push_back(player->GetPlayerRecord());
            // His line-up role and the rating the match gave him, which the career keeps.
            ZrMatchSimulator::PlayedMatch::Rating rating;
            rating.m_uPlayer = player->GetPlayerRecord();
            rating.m_fRating = m_kRatingsManager ? m_kRatingsManager->GetPlayerRating(player.Get()) : 0.0f;
            for (u32 s = 0; s < 2 && m_kMatchDescription; ++s)
                for (const ZrMatchLineUpEntry& entry : m_kMatchDescription->GetSide(s).m_vEntries)
                    if (entry.m_pkPlayer == rating.m_uPlayer && starter)
                        rating.m_iRole = entry.m_iRole;
            played.m_vRatings.push_back(rating);
        }
    }

    // The logged events; the goals beyond the score are the shoot-out's.
    const ZrMatchActionManager* log = FindLevelComponent<ZrMatchActionManager>();
    if (!log)
        return played;
    const std::vector<ZrMatchAction>& actions = log->GetActions();
    u32 goals = played.m_uHomeScore + played.m_uAwayScore;
    for (u32 i = 0; i < actions.size(); ++i) {
        const ZrMatchAction& action = actions[i];
        const u32 record = action.m_kPlayer ? action.m_kPlayer->GetPlayerRecord() : 0;
        if (!record)
            continue;
        const u8 minute = u8(std::min<u32>(u32(std::max(action.m_fTime, 0.0f) / 60.0f) + 1, played.m_uEnd));
        switch (action.m_uKind) {
        case ZrMatchAction::KIND_GOAL: {
            if (goals == 0)
                break;
            --goals;
            // An own goal (logged unsuccessful) counts for the other side and has no assist.
            if (!action.m_bSuccessful) {
                played.m_vEvents.push_back({record, minute, u16(C::ACTION_OWN_GOAL)});
                break;
            }
            played.m_vEvents.push_back(
                {record, minute, u16(log->IsGoalFromPenalty(i) ? C::ACTION_PENALTY_GOAL : C::ACTION_GOAL)});
            ZrMatchAction assist;
            if (log->GetAssist(i, assist) && assist.m_kPlayer && assist.m_kPlayer->GetPlayerRecord() &&
                assist.m_kPlayer->GetPlayerRecord() != record)
                played.m_vEvents.push_back({assist.m_kPlayer->GetPlayerRecord(), minute, u16(C::ACTION_ASSIST)});
            break;
        }
        case MATCH_ACTION_YELLOW_CARD:
            played.m_vEvents.push_back({record, minute, u16(C::ACTION_YELLOW_CARD)});
            break;
        case MATCH_ACTION_RED_CARD:
            played.m_vEvents.push_back({record, minute, u16(C::ACTION_RED_CARD)});
            break;
        case MATCH_ACTION_SUBSTITUTED_IN:
            played.m_vEvents.push_back({record, minute, u16(C::ACTION_SUBSTITUTED_IN)});
            break;
        case MATCH_ACTION_SUBSTITUTED_OUT:
            played.m_vEvents.push_back({record, minute, u16(C::ACTION_SUBSTITUTED_OUT)});
            break;
        default:
            break;
        }
    }
    return played;
}

bool ZrMatchTestScreen::RecordPlayedMatch()
{
    if (m_bPlayedMatchRecorded)
        return false;
    const ZrMatchActivity* activity = GetMatchActivity();
    const u32 state = activity ? activity->GetMatchState() : 0;
    const u32 previous = activity ? activity->GetPreviousState() : 0;
    auto over = [](u32 code) { return code == ZrMatchActivity::STATE_ENDED || code == ZrMatchActivity::STATE_MATCH_OVER; };
    if (!activity || !(over(state) || over(previous)))
        return false;
    ZrSimulationComponent* simulation = FindLevelComponent<ZrSimulationComponent>();
    if (!simulation)
        return false;
    m_bPlayedMatchRecorded = true;
    const ZrMatchSimulator::PlayedMatch played = MakePlayedMatch();
    if (!played.m_uRecord || ZrCalendarMatchData(played.m_uRecord).IsPlayed())
        return false;
    ZrStatusData::SetCurrentDate(Matches::GetDate(played.m_uRecord));
    return simulation->RecordPlayedUserMatch(played);
}

//-----------------------------------------------------------------------------
// Skipping by simulation
//-----------------------------------------------------------------------------

namespace
{

// The user's bans are served as the other squads' are before their line-ups (the simulator leaves a side with rows
// alone, and the user's injuries are counted by his own managers): once per match, before the line-up is chosen. A
// played match, or one that already holds the user's line-up (a skip again after a failed simulation), counts nothing.
void CountUserBansForMatch(u32 calendarMatch)
{
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    if (user.IsNull() || !calendarMatch || ZrCalendarMatchData(calendarMatch).IsPlayed())
        return;
    const ZrDbRowRef calendar = Matches::GetCalendar(calendarMatch);
    if (calendar.IsEmpty())
        return;
    const ZrSquadData squad = user.GetSquad();
    ZrDbRowVector rows;
    ZrCalendarMatchData(calendarMatch).GetStatistics(&rows);
    for (const ZrDbRowRef& row : rows) {
        const ZrDbRowRef player = ZrMatchesStatisticsDataTable::GetPlayer(row.m_uRecord);
        if (!player.IsEmpty() && ZrPlayersDataTable::GetSquad(player.m_uRecord).m_uRecord == squad.GetRecord())
            return;
    }
    squad.CountBansDown(ZrCalendarsDataTable::GetDivision(calendar.m_uRecord).m_uRecord,
                        ZrCalendarsDataTable::GetYear(calendar.m_uRecord));
}

} // namespace

void ZrMatchTestScreen::RecordUserLineup(u32 calendarMatch)
{
    const ZrFormationData formation = ZrFormationData::GetDefault();
    if (formation.IsNull() || !calendarMatch)
        return;
    const ZrDbRowRef calendar = Matches::GetCalendar(calendarMatch);
    const u32 division = calendar.IsEmpty() ? 0 : ZrCalendarsDataTable::GetDivision(calendar.m_uRecord).m_uRecord;
    const u32 year = calendar.IsEmpty() ? 0 : ZrCalendarsDataTable::GetYear(calendar.m_uRecord);
    for (u32 position = 0; position < ZrFormationData::POSITION_COUNT; ++position) {
        const bool pitch = position < ZrFormationData::PITCH_POSITIONS;
        const ZrPlayerList& chosen = pitch ? m_kSkipLineUp : m_kSkipBench;
        const u32 index = pitch ? position : position - ZrFormationData::PITCH_POSITIONS;
        u32 record = formation.GetPlayerOfPosition(position);
        if (!record && index < chosen.size())
            record = chosen[index].GetRecord();
        if (!record)
            continue;
        const ZrPlayerData player(record);
        if (ZrPlayerDataVolatile* data = player.GetVolatile())
            data->m_eMatchRole = i32(formation.GetRoleOfPosition(position));
        const bool starter = pitch;
        ZrMatchStatisticData row;
        ZrMatchStatisticData::Create(player.GetRow(), ZrDbRowRef::FromRecord(calendarMatch), 0,
                                     starter ? ZrCalendarMatchData::ACTION_STARTER : ZrCalendarMatchData::ACTION_BENCH,
                                     &row);
        if (starter)
            player.SetHistoryCaps(u8(player.GetHistoryCaps(division, year) + 1), division, year);
    }
}

void ZrMatchTestScreen::OnDayFadedIn()
{
    if (m_eInternalState != INTERNAL_STATE_PRE_MATCH || m_bSkipped || m_bUnattended || m_bPreMatchOffered ||
        (m_kPreMatchInterface && m_kPreMatchInterface->CanChoose()))
        return;
    ZR_LOG(ZrLogger::DEBUG, "%s", "Nobody can choose before the match: it is simulated\n");
    m_bUnattended = true;
    m_bUnattendedSinceTaken = false;
}

void ZrMatchTestScreen::UpdateUnattended(u64 realCycles)
{
    if (!m_bUnattended || m_bUnattendedSkipPosted || m_bSkipped)
        return;
    if (!m_bUnattendedSinceTaken) {
        m_uUnattendedSince = realCycles;
        m_bUnattendedSinceTaken = true;
    }
    // Whole cycles: the stadium shows for the same updates however long the program ran before the day.
    const f64 shown = realCycles > m_uUnattendedSince
                          ? static_cast<f64>(realCycles - m_uUnattendedSince) / ZrClock::CYCLES_PER_SECOND
                          : 0.0;
    if (shown < static_cast<f64>(g_fMatchUnattendedShowSeconds))
        return;
    m_bUnattendedSkipPosted = true;
    // A career run asked for the 3D match: nobody watches, the match engine plays it to its whistle.
    if (ZrCareerRun::IsMatchIn3dRequested()) {
        if (ChangeInternalState(INTERNAL_STATE_PRESENTATION, CHANGE_IMMEDIATE)) {
            m_bUnattendedMatch = true;
            return;
        }
        ZR_LOG_ERROR("%s", "ZrMatchTestScreen: the unattended 3D match could not start: it is simulated\n");
    }
    Post(&g_kEventGameMatchSkip);
}

void ZrMatchTestScreen::OnMatchSkip()
{
    ZR_LOG_WARNING("%s", "Skipping match (simulation)\n");
    m_bSkipped = 1;
    ZrMatchActivity* activity = GetMatchActivity();
    const u32 match = m_kMatchDescription ? m_kMatchDescription->GetMatch() : 0;
    ZrSimulationComponent* simulation = FindLevelComponent<ZrSimulationComponent>();
    switch (m_eInternalState) {
    case INTERNAL_STATE_PRE_MATCH:
    case INTERNAL_STATE_PRE_MATCH_TACTICS:
        // A second skip request of one pre-match finds the match played: its line-up, result and day's end stand.
        if (match && ZrCalendarMatchData(match).IsPlayed()) {
            ZR_LOG_WARNING("ZrMatchTestScreen: match %u is already played, the skip changes nothing\n", match);
            return;
        }
        // The best-rated eleven fill the line-up only when the user confirmed none, before kick-off or on an earlier
        // day (the current tactic's stored mark): a confirmed one (a swap, a substitute brought in) is the line-up the
        // simulation plays while every place holds a player of the squad and none of its starters is injured or
        // banned; else the squad's choice replaces it (and clears the mark). Bans are served first: the editor showed
        // the availability of the last match, so a line-up confirmed today can also hold a player banned for this one.
        CountUserBansForMatch(match);
        if (!((m_kTacticalEditor && m_kTacticalEditor->WasConfirmed()) ||
              ZrFormationData::GetDefault().IsLineUpConfirmed()) ||
            !ZrUserSquadUtilities::IsUserLineupFit() || !ZrUserSquadUtilities::CheckUserLineup(nullptr))
            ZrUserSquadUtilities::ApplyDefaultFormation(&m_kSkipLineUp, &m_kSkipBench);
        BeginMatchCopy();
        RecordUserLineup(match);
        if (!match)
            return;
        ZrStatusData::SetCurrentDate(Matches::GetDate(match));
        // The simulation plays the match from minute 0 and records its result, round and season's end.
        if (simulation)
            simulation->SimulateUserMatch(match, 0);
        // The match takes its time on the clock as a played one does: the day ends after it, so that the day of
        // the season's last match ends past the season's last date and the next season starts.
        if (ZrGameTimer* timer = GetGameTimer()) {
            ZrDate after = Matches::GetDate(match);
            after.AddDifference(ZrDateDifference(SKIPPED_MATCH_SECONDS));
            if (timer->GetDate() < after)
                timer->SetDate(after);
        }
        // Nobody could answer the pre-match menu, so nobody could close a result either: the day ends at once.
        if (g_bDebugAutomaticMatchSkip || m_bUnattended)
            PostEndOfMatch();
        else
            OnDisplayReport();
        return;
    case INTERNAL_STATE_MATCH_PLAYING:
    case INTERNAL_STATE_IN_GAME_MENU:
        if (activity && activity->GetPreviousState() != ZrMatchActivity::STATE_ENDED &&
            activity->GetPreviousState() != ZrMatchActivity::STATE_MATCH_OVER) {
            if (!match)
                return;
            // The user's line-up goes in as a skip before kick-off writes it, his bans served first: the simulation
            // then leaves his squad alone, whose injuries his own managers count (it counted them a second time).
            CountUserBansForMatch(match);
            RecordUserLineup(match);
            // The activity's players hand their state over at this minute once they run.
            if (simulation)
                simulation->SimulateUserMatch(match, u8(std::min<u32>(activity->GetMatchTime() / 60, 255)));
        }
        OnDisplayReport();
        SetLogicPause(true);
        return;
    default:
        return;
    }
}
