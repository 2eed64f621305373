// ZrDivision: the live season of one competition: its calendar, the round-robin schedules of up to four half rounds
// turned into matches, a weighted distribution of match days, the competition's script and its match simulator.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrPath.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "data/ZrDivisionData.h"
#include "rtti/ZrRefObject.h"
#include "season/ZrScheduleList.h"

#include <vector>

class ZrCompetitionGenerator;
class ZrMatchSimulator;
class ZrScriptObject;

// The year of the first season (ZR_SIMULATION_GAME_TIMER_START_YEAR) and ZR_SIMULATION_DIVISION_TO_PLAY: which game
// divisions a career plays (0 all); any value but 0 also keeps the cups' entrants in their first-season order.
extern u32 g_uSimulationGameTimerStartYear;
extern u32 g_uSimulationDivisionToPlay;

class ZrDivision : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The half round ComputeSeasonDay writes; scripts pass the numbers.
    enum ROUND_NUMBER : u32
    {
        FIRST_HALF_ROUND = 0,
        SECOND_HALF_ROUND = 1,
        THIRD_HALF_ROUND = 2,
        FOURTH_HALF_ROUND = 3,
    };
    static constexpr u32 HALF_ROUNDS = 4;
    static constexpr u32 DAY_WEIGHTS = 7;
    // The end-of-season results of a squad.
    enum EEndOfSeason : u32
    {
        USER_WON_CUP = 0,
        USER_WON_PREMIER_LEAGUE = 1,
        USER_WON_SECOND_LEAGUE = 2,
        USER_PROMOTED_TO_EURO_CUP = 3,
        USER_PROMOTED_TO_LEAGUE = 4,
        USER_WON_FRIENDLY_MATCH = 5,
        NO_CHANGES = 6,
        USER_LOST_FRIENDLY_MATCH = 7,
        USER_RELEGATED_TO_LEAGUE = 8,
        USER_EXIT_FROM_CUP = 9,
        GAME_OVER = 10,
    };
    // uDivisionType values this class tells apart.
    static constexpr u8 TYPE_FRIENDLY = 0;
    static constexpr u8 TYPE_LEAGUE = 1;
    static constexpr u8 TYPE_GAME_OVER = 4;

    ZrDivision();
    ~ZrDivision() override;
    ZrDivision(const ZrDivision&) = delete;
    ZrDivision& operator=(const ZrDivision&) = delete;

    //--- script methods
    u32 GetNumSquads() const;
    u32 GetStartWeek() const;
    // Writes entries uFrom..uTo-1 of the half round as matches on the date and day; a call that breaks the list's
    // bounds or names a team beyond the active squads is refused with a log line and writes nothing.
    void ComputeSeasonDay(u32 day, u32 from, u32 to, const ZrDate& date, u32 half);
    void ComputeCup(const ZrDate& date);
    void InitCup(const ZrDate& date);
    void InitEuroCup(const ZrDate& date);
    void SetDistribution(u32 w1, u32 w2, u32 w3, u32 w4, u32 w5, u32 w6, u32 w7);
    void ResetSeason();
    void InitSeason();
    // The two named active squads never play at home on the same day of the first half round.
    void AddForbiddenMatches(ZrString8 teamA, ZrString8 teamB);
    u32 GetRandomDay();
    void SetFirstHalfRound(const ZrScheduleList& list) { m_akHalfRounds[0] = list; }
    void SetSecondHalfRound(const ZrScheduleList& list) { m_akHalfRounds[1] = list; }
    void SetThirdHalfRound(const ZrScheduleList& list) { m_akHalfRounds[2] = list; }
    void SetFourthHalfRound(const ZrScheduleList& list) { m_akHalfRounds[3] = list; }
    ZrScheduleList* GetFirstHalfRound() { return &m_akHalfRounds[0]; }
    ZrScheduleList* GetSecondHalfRound() { return &m_akHalfRounds[1]; }
    ZrScheduleList* GetThirdHalfRound() { return &m_akHalfRounds[2]; }
    ZrScheduleList* GetFourthHalfRound() { return &m_akHalfRounds[3]; }
    static void AdvanceOneWeek(ZrDate* date);
    // Forward to the next given week day (0 Sunday .. 6 Saturday); no move when the date already is that day.
    static void AdvanceToWeekDay(ZrDate* date, i32 weekDay);
    static ZrRandUint GenerateRandUint();

    //--- cup draws
    // The Cups row whose name is the division's localised name; null when none.
    static ZrDbRowRef FindCup(const ZrDivisionData& division);
    // The divisions of the cup's DivisionsCups rows, by objective importance then squads sent, both descending.
    static void GetCupEntrantDivisions(const ZrDbRowRef& cup, std::vector<ZrDivisionData>* out);
    // The round's groups by objective importance, highest first.
    static void GetRoundGroups(const ZrDbRowRef& round, ZrDbRowVector* out);
    // Whether the feeders of a cup of that year give their squads by rating rather than by last season's table.
    static bool UsesInitialCupOrder(u32 year);
    // A feeding division's squads, strongest first, as this cup seeds them in the year.
    void GetFeederOrder(const ZrDivisionData& feeder, u32 year, std::vector<ZrSquadData>* out);
    // Six matches of a group of three (a, b, c from pots 1, 2, 3) over twelve weeks from the date.
    void ScheduleEuroCupGroup(const ZrDbRowRef& group, const ZrDate& date, const ZrSquadData& a,
                              const ZrSquadData& b, const ZrSquadData& c);
    // Logs one line, naming the division, per way its cup content cannot be drawn as it stands (a missing Cups
    // row, too few entrants, too many groups, group index settings beyond the rounds); the number of lines.
    // Divisions that are no cups give 0.
    static u32 CheckCupContent(const ZrDivisionData& division);

    //--- season
    void Init(const ZrPath& scriptPath, const ZrDbRowRef& division, bool simulateUserMatches);
    // The script path of a Divisions row: "./Scripts/Simulation/" and its strScriptName.
    static ZrPath GetScriptPathOf(const ZrDivisionData& division);
    // Builds the year's calendar through the script's "Calc"; false (year kept) without the main database or
    // when the call fails.
    bool StartSeason(u32 year);
    bool DeleteSeason(u32 year);
    // A generated competition's season: a calendar of the start date's year and its first round from that date.
    // False (logged) without the main database or a first round.
    bool StartGeneratedSeason(const ZrCompetitionGenerator& generator);
    // Schedules every match of a round from the date; the gaps are seconds.
    void ScheduleRound(ZrDate startDate, const ZrDbRowRef& round, u32 firstDay, const ZrDateDifference& gapBeforeRound,
                       const ZrDateDifference& gapBetweenMatchDays);
    void GenerateRoundFixtures(const ZrDbRowRef& round, const ZrDateDifference& gapBeforeRound,
                               const ZrDateDifference& gapBetweenMatchDays);
    bool CheckRoundCompleted();
    // Whether the squad's season here is over, with its end-of-season result (NO_CHANGES while matches remain).
    bool ComputeEndOfSeasonResult(const ZrSquadData& squad, const ZrCalendarMatchData& match, u32* result);
    // The division's own script state through the script cache, loaded on first use; null (logged) when it cannot
    // be.
    ZrRefPtr<ZrScriptObject> GetScript();
    // Closes the script's state: a script that keeps the division in a global holds it there, so the division's
    // owner calls this when it lets the division go.
    void ReleaseScript();
    ZrMatchSimulator* GetMatchSimulator() const { return m_pkMatchSimulator; }
    ZrDbRowRef GetCalendar() const { return m_kCalendar; }

    bool m_bIsFinished;
    u16 m_uiYear;
    ZrString8 m_szDivisionLabel;
    f32 m_fTotalDayWeight;
    std::vector<f32> m_vCumulativeDayWeights;
    ZrRandUint m_kRandom;
    ZrPath m_kScriptPath;
    ZrDivisionData m_kDivisionData;
    ZrDbRowRef m_kCalendar{0, 0};
    ZrScheduleList m_akHalfRounds[HALF_ROUNDS];
    ZrMatchSimulator* m_pkMatchSimulator; // counted reference

private:
    void CreateScheduleMatches(ZrScheduleList* list, u32 first, u32 count, u32 day, const ZrDate& date, u32 leg,
                               bool swapped, const std::vector<ZrSquadGroupData>& squads, const ZrDbRowRef& group,
                               std::vector<ZrDbRowRef>* created);
    bool IsLastRound(const ZrDbRowRef& round) const;

    ZrRefPtr<ZrScriptObject> m_kScript;
};
