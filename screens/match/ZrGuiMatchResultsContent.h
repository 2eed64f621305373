// ZrGuiMatchResultsContent: the two pages of a calendar match's results (the result page: competition, date, place,
// teams, modules, score, scorers and the man of the match; the details page: the header again and one row per player
// who took part) shared by the 2D and 3D results interfaces. The pages load inline or on a task-system worker; all
// filling, binding and showing runs on the main thread. The match's entries, goals and man of the match are built
// from its MatchesStatistics rows as plain data first, so that what the pages show is tested without them.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "db/ZrDbRowRef.h"
#include "platform/ZrTypes.h"

#include <vector>

class ZrGuiInterface;
class ZrGuiMovie;
class ZrGuiWidget;

class ZrGuiMatchResultsContent : public ZrObject
{
public:
    // The MatchesStatistics actions read here.
    enum EAction : u16
    {
        ACTION_GOAL = 0,
        ACTION_OWN_GOAL = 1,
        ACTION_YELLOW = 2,
        ACTION_RED = 3,
        ACTION_PENALTY_GOAL = 5,
        ACTION_INJURY = 6,
        ACTION_STARTER = 8,
        ACTION_OFF = 10,
        ACTION_ON = 11,
        ACTION_RATING = 12,
    };

    // One player who took part.
    struct PlayerEntry
    {
        i32 m_iTimeOn = 0;
        i32 m_iTimeOff = 0;
        u32 m_uPlayer = 0;
        u32 m_uSquad = 0;
        bool m_bYellow = false;
        bool m_bRed = false;
        bool m_bInjured = false;
        i32 m_iCardMinute = 0;
        i32 m_iGoals = 0;
        i32 m_iOwnGoals = 0;
        f32 m_fRating = 0.0f;
    };
    // One scorer of a credited side: his minutes in order, a penalty flag each, own goal from his first.
    struct GoalEvent
    {
        std::vector<i32> m_aMinutes;
        std::vector<bool> m_aPenalties;
        u32 m_uPlayer = 0;
        bool m_bOwnGoal = false;
    };
    // What the details page and the scorers show of a played match; side 0 home, 1 away.
    struct Details
    {
        std::vector<PlayerEntry> m_aEntries[2];
        std::vector<GoalEvent> m_aGoals[2];
        // The man of the match: side and index in its list; -1 when nobody took part.
        i32 m_iManSide = -1;
        i32 m_iManIndex = -1;
    };

    ZrGuiMatchResultsContent(const ZrPath& resultLayout, const ZrPath& detailsLayout, ZrGuiInterface* owner,
                             const ZrDbRowRef& match);
    ~ZrGuiMatchResultsContent() override;

    //--- the match's data
    // The entries, goals and man of the match of a played match's statistics rows.
    static void BuildDetails(u32 match, Details* out);
    // End minus time on: the end is the card minute of a sending-off, else the time off when set, else 120. A
    // booking alone does not end his match.
    static i32 MinutesOnPitch(const PlayerEntry& entry);
    // True when a ranks above b: rating, goals, minutes on the pitch, no red, no yellow.
    static bool CompareForManOfTheMatch(const PlayerEntry& a, const PlayerEntry& b);
    // "12'(P), 40' - A. Name" and the own-goal suffix.
    static ZrString16 FormatGoalEvent(const GoalEvent& event);
    // "(Yr)" for an injury, then "(D)" or "(R)" with the card minute for a sending-off, else "(Y)" for a booking.
    static ZrString16 CardText(const PlayerEntry& entry);
    // ZR_GUI_MATCH_RESULT_MANOFMATCH_FORMAT with the player's short name and his team's short name (made distinct
    // from the other team's when both are equal); empty without a man of the match.
    static ZrString16 ManOfTheMatchText(u32 match, const Details& details);
    // Every "%n" of the text (n 1 to 9) replaced in one pass: an argument's own "%2" stays as typed.
    static ZrString16 Substitute(const ZrStringBase16& text, const std::vector<ZrString16>& arguments);
    // ZR_GUI_GOAL_TIME_FORMAT with the minute and the suffix.
    static ZrString16 MinuteText(i32 minute, const ZrStringBase16& suffix);

    //--- the pages
    // A task workflow of one job (worker affinity mask 1) loads both pages; with inline, the pages load at once.
    void StartLoad(bool inlineLoad);
    // The job: both pages, then the owner's status LOADED.
    void Load();
    // The layout's top movie, hidden; null (logged) otherwise.
    static ZrRefPtr<ZrGuiMovie> LoadPage(const ZrPath& path);
    // Starts both pages, fills the header and (a played match) the details, binds the page buttons.
    void Show();
    // The page buttons' handlers go.
    void Hide();
    void ShowDetails();
    void ShowResult();
    void FillResult();
    void FillDetails();

    ZrGuiMovie* GetResultPage() const { return m_kResultMovie.Get(); }
    ZrGuiMovie* GetDetailsPage() const { return m_kDetailsMovie.Get(); }
    const ZrDbRowRef& GetMatch() const { return m_kMatch; }
    bool IsBound() const { return m_bBound; }
    // The handlers the page buttons hold, counted.
    u32 CountBoundHandlers() const;

private:
    void OnDetailsButton(ZrGuiWidget* widget, i32 value);
    void OnDetailsCancel(ZrGuiWidget* widget, i32 value);
    ZrGuiWidget* Find(ZrGuiMovie* page, const char* name) const;
    void FillHeader(ZrGuiMovie* page, bool played);

    ZrPath m_kResultLayout;
    ZrPath m_kDetailsLayout;
    ZrRefPtr<ZrGuiMovie> m_kResultMovie;
    ZrRefPtr<ZrGuiMovie> m_kDetailsMovie;
    ZrGuiInterface* m_pOwner;
    ZrDbRowRef m_kMatch;
    Details m_kDetails;
    bool m_bBound = false;
};
