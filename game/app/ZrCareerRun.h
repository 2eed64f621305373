// ZrCareerRun: a career played without a user: the command-line options that start or continue one with a budget of
// days or seasons, the settings such a run forces, the listener that counts the ended days and quits after the save
// of the last one, the watchdog that ends a stuck run, and the summary printed at the end.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"

#include <string>
#include <vector>

class ZrCommandLine;
class ZrComponentsTarget;
class ZrDivisionManager;
class ZrEventMessage;

class ZrCareerRun
{
public:
    // Bounds of the options' values, which come from outside.
    static constexpr u32 MAX_DAYS = 36500;
    static constexpr u32 MAX_SEASONS = 100;
    static constexpr u32 MAX_CLUB_NAME = 64;
    static constexpr u32 MAX_SEED = 2147483646;
    // Frames a day may spend loading screens, per frame of its budget: a load runs on the workers, so its frames
    // say nothing about the game; only a load that never ends reaches this.
    static constexpr u32 LOADING_FRAMES_PER_DAY_FRAME = 1000;
    // The summary's first places of the league table and the user's last results.
    static constexpr u32 SUMMARY_PLACES = 3;
    static constexpr u32 SUMMARY_RESULTS = 5;
    static constexpr i32 NO_SLOT = -1;
    // Update steps a match played in 3D may add to its day: its clock at the 90-minute factor, breaks and added
    // time at the fixed step, with room.
    static constexpr u32 FRAMES_PER_3D_MATCH = 60000;

    //-----------------------------------------------------------------------------
    // Options and settings
    //-----------------------------------------------------------------------------

    // Declares "--new-career", "--continue", "--club", "--days", "--seasons", "--seed", "--match-engine",
    // "--training" and "--training-log" with their settings.
    static void RegisterOptions(ZrCommandLine* commandLine);
    // The values of those options on the command line: false, with the one line that says what is wrong, for a value
    // that is missing, out of bounds or not a whole number, and for both "--new-career" and "--continue".
    static bool CheckArguments(const ZrCommandLine& commandLine, std::string* error);
    static bool IsNewCareerRequested();
    static bool IsContinueRequested();
    // "--training": the run's club days live their training session (the club grounds plan it by the headless
    // training plan and hold the day's automatic end for its minutes of level clock).
    static bool IsTrainingRequested();
    // "--training-log": a training run appends a club day's rounds, one a line, each with the day's number in the
    // run before it, and writes the run's whole log to the file (replacing it whole). True without the option; false,
    // with one line, when the file cannot be written.
    static bool AddTrainingDayToLog(const std::string& rounds);
    static constexpr u32 MAX_TRAINING_LOG_PATH = 240;
    // The update steps the watchdog grants a club day's session on top of its own: its minutes at the club day's
    // time factor and the fixed step, with room; 0 for settings that give none.
    static u32 TrainingSessionFrames();
    static constexpr u32 MAX_TRAINING_FRAMES = 1000000;
    static bool IsRequested() { return IsNewCareerRequested() || IsContinueRequested(); }
    // A career run whose "--match-engine" is "3d": the user's matches are played by the 3D match engine unattended.
    static bool IsMatchIn3dRequested();
    // "--club" names the user's club; a career run also forces its own mode (automatic skips, no loading interface,
    // fixed time step, no headless frame budget). False (logged) when a setting could not be written.
    static bool ApplySettings();
    // The seed a career run of this seed gives the generator of that seed setting.
    static i32 DeriveSeed(u32 seed, const char* key);
    // Sets the seed setting of every named generator the program holds, and the shuffle's, as a career run of this
    // seed does; false, with a line, when one cannot be set.
    static bool WriteSeeds(u32 seed);
    // The manager's name of a new career without a user.
    static ZrString16 GetCoachName();

    //-----------------------------------------------------------------------------
    // The run
    //-----------------------------------------------------------------------------

    ZrCareerRun();
    ~ZrCareerRun();
    ZrCareerRun(const ZrCareerRun&) = delete;
    ZrCareerRun& operator=(const ZrCareerRun&) = delete;

    // Reads the budget and the watchdog from the settings and listens to the days' events.
    void Begin();
    void End();
    bool IsRunning() const { return m_bRunning; }
    // One update step of the application: the check of the ended day's save, the end of the budget, the watchdog.
    // loading: a screen is loading, a step the watchdog counts apart.
    void Update(const char* switchState, const char* screen, bool loading);
    // Ends the run with exit code 1: the one line on stderr, then the application's quit.
    void Fail(const std::string& cause);
    // Marks the log where a step of the road begins (a screen's load, the end of a day): a failure of that step
    // names the first error logged after the mark (without its line end; empty when none).
    void MarkLog();
    std::string FirstErrorSinceMark() const;
    // What a person calls the place a screen shows, for the lines that say it failed: never a class name.
    static std::string DescribeScreen(const char* className);
    // The career's day as the lines that name it say it: "2013-08-17 (season week 3)".
    std::string DescribeCareerDay() const;
    // A log record's sequence prefix, "%08X ".
    static constexpr u32 SEQUENCE_BYTES = 9;
    bool HasFailed() const { return m_bFailed; }
    // Where the ended day's phase director is looked up; by default the running level screen's level.
    void SetDayLevel(ZrComponentsTarget* level) { m_pDayLevel = level; }

    u32 GetDaysPlayed() const { return m_uDaysPlayed; }
    u32 GetSeasonsEnded() const { return m_uSeasonsEnded; }
    u32 GetPresentationsPassed() const { return m_uPresentations; }
    // The latest valid save: the run's last one once a day has ended.
    i32 GetLastSaveSlot() const { return m_iLastSaveSlot; }
    // The latest valid save as the application found it to open the next screen. Found after the ended day's save,
    // the day's check takes it instead of checking every slot's files again; found before, it is not kept.
    void NoteLatestSlot(i32 slot);
    bool HasPostedQuit() const { return m_bQuitPosted; }

    //-----------------------------------------------------------------------------
    // Summary
    //-----------------------------------------------------------------------------

    struct TableLine
    {
        u32 m_uPosition = 0;
        std::string m_strClub;
        u32 m_uPlayed = 0;
        u32 m_uWon = 0;
        u32 m_uDrawn = 0;
        u32 m_uLost = 0;
        u32 m_uPoints = 0;
        i32 m_iGoalDifference = 0;
        bool m_bUser = false;
    };
    struct Result
    {
        ZrDate m_kDate;
        std::string m_strOpponent;
        bool m_bHome = false;
        u32 m_uFor = 0;
        u32 m_uAgainst = 0;
        std::string m_strCompetition;
    };
    struct Summary
    {
        bool m_bHasDate = false;
        ZrDate m_kDate;
        std::string m_strClub;
        std::string m_strLeague;
        u32 m_uSeasonYear = 0;
        // The first places, then the user's when it is not among them.
        std::vector<TableLine> m_vTable;
        // Most recent first.
        std::vector<Result> m_vResults;
        // With the whole table: the league matches of that season in every division of the world, and those scored.
        u32 m_uLeagueMatches = 0;
        u32 m_uLeagueMatchesScored = 0;
        // The season week the next day belongs to (the phase director's count); 0 when no director is known.
        u32 m_uNextWeek = 0;
        u32 m_uDaysPlayed = 0;
        // The new-players presentations that transfer windows brought and the run passed through.
        u32 m_uPresentations = 0;
        // The days the run had played when its first presentation came (before the next day).
        u32 m_uFirstPresentationAfter = 0;
        i32 m_iLastSaveSlot = NO_SLOT;
        // What the start-up's gameplay data held, in the order it was read (the game application's words); empty
        // leaves the line out.
        std::string m_strGameplayData;
    };
    // What the game databases say of the user's career; the table is ordered by the season's live division when the
    // manager holds it, else by a division made for the purpose from the same script.
    // wholeTable: every place of the table (the final table of a season), else the first places and the user's.
    static Summary BuildSummary(u32 daysPlayed, i32 lastSaveSlot, const ZrDivisionManager* manager,
                                bool wholeTable = false);
    static std::string FormatSummary(const Summary& summary);

private:
    ZrComponentsTarget* FindDayLevel() const;
    bool IsSeasonTurning() const;
    void CheckDaySave();
    void Quit();
    void Subscribe(bool subscribe);
    static void OnEndOfDay(void* object, const ZrEventMessage& message);
    static void OnPostPhaseSkip(void* object, const ZrEventMessage& message);
    static void OnNewPlayersPresentation(void* object, const ZrEventMessage& message);

    bool m_bRunning = false;
    bool m_bSubscribed = false;
    bool m_bFailed = false;
    bool m_bQuitPosted = false;
    bool m_bDayEnded = false;
    bool m_bSaveCheckPending = false;
    bool m_bLatestSlotNoted = false;
    i32 m_iNotedLatestSlot = NO_SLOT;
    u32 m_uDayBudget = 0;
    u32 m_uSeasonBudget = 1;
    u32 m_uFramesPerDay = 0;
    u32 m_uDaysPlayed = 0;
    u32 m_uSeasonsEnded = 0;
    u32 m_uPresentations = 0;
    u32 m_uFirstPresentationAfter = 0;
    u32 m_uLogMark = 0;
    u32 m_uDayFrames = 0;
    u32 m_uLoadingFrames = 0;
    i32 m_iLastSaveSlot = NO_SLOT;
    ZrComponentsTarget* m_pDayLevel = nullptr;
};
