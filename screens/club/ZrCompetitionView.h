// ZrCompetitionView and its five views: the contents of the competitions screen's tabs, read from the running
// season: a league's table by the competition script's order with zones and last results, the fixtures page by page,
// one cup round with both legs and how each tie was decided, the groups of an international round and the season's
// scorers, assist makers and ratings. Each view keeps what it sent so that the screen's tests read it back.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "data/ZrCalendarMatchData.h"
#include "db/ZrDbRowRef.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiWidget.h"

#include <utility>
#include <vector>

class ZrDivision;
class ZrDivisionManager;
class ZrGuiButton;
class ZrGuiInterfaceCompetition;
class ZrGuiLabel;
class ZrGuiScrollBar;
class ZrGuiScrollingList;
class ZrSquadGroupData;

class ZrCompetitionView
{
public:
    ZrCompetitionView(ZrGuiInterfaceCompetition* screen, ZrGuiWidget* panel);
    virtual ~ZrCompetitionView();
    ZrCompetitionView(const ZrCompetitionView&) = delete;
    ZrCompetitionView& operator=(const ZrCompetitionView&) = delete;

    // Stores the flag and shows or hides the panel.
    virtual void SetVisible(bool visible);
    virtual void OnMouseWheel(f32 delta);
    bool IsVisible() const { return m_bVisible; }
    ZrGuiWidget* GetPanel() const { return m_pPanel; }

    //--- season reads the views share
    // The season object of the division in the screen's division manager; null when there is none.
    ZrDivision* FindDivisionObject(const ZrDbRowRef& division) const;
    // The group's standings of the year, best placed last, through the competition script's "OrderChart" (the
    // division's season object; without one the script of the division's own row).
    void GetOrderedStandings(const ZrDbRowRef& group, const ZrDbRowRef& division, u32 year,
                             std::vector<ZrSquadGroupData>* out) const;
    // 0 no match, 1 won, 2 drawn, 3 lost, for the squad in a played match.
    static u32 ResultCodeOf(const ZrCalendarMatchData& match, const ZrDbRowRef& squad);
    // The squad's last played matches of the division's current calendar, oldest first, padded with 0 to count.
    static std::vector<u32> LastResults(const ZrDbRowRef& division, const ZrDbRowRef& squad, u32 limit, u32 count);
    // The text of a localisation key with its first placeholder filled.
    static ZrString16 KeyWithNumber(const ZrStringBase16& key, u32 number);

protected:
    ZrGuiWidget* Find(const char* name) const;
    ZrDbRowRef GetUserSquad() const;
    // The squad's crest as a list cell, through the screen's crests when there is a screen.
    ZrFlashValue LogoValue(const ZrDbRowRef& squad) const;

    ZrGuiInterfaceCompetition* m_pScreen;
    ZrGuiWidget* m_pPanel;
    bool m_bVisible = false;
};

class ZrCompetitionStandingsView : public ZrCompetitionView
{
public:
    struct Row
    {
        ZrDbRowRef m_kSquad;
        u32 m_uZone;
        u32 m_uPlayed, m_uWin, m_uDraw, m_uLose, m_uScored, m_uTaken, m_uPoints;
        u32 m_auLastFive[5];
    };

    ZrCompetitionStandingsView(ZrGuiInterfaceCompetition* screen, ZrGuiWidget* panel, const ZrDbRowRef& division);
    ~ZrCompetitionStandingsView() override;

    const std::vector<Row>& GetRows() const { return m_aRows; }
    const std::vector<ZrDbRowRef>& GetSquads() const { return m_aSquads; }
    // The user's row, -1 when the user's squad is not in the table.
    i32 GetSelectedRow() const { return m_iSelected; }
    // A row's click: the club information of its squad; other indices are ignored. True when it opened.
    bool OnRowClicked(i32 row);
    // Codes of a table of n rows: 0 none, 1 or 4 promotion, 2 or 3 champion, 5 relegation, 6 play-off.
    static u32 ZoneCode(u32 w, u32 n, u32 promote, u32 relegate, u32 playOff, u32 champion, u32 promotion);

private:
    void OnListEvent(ZrGuiWidget* widget, i32 value);
    void Build(const ZrDbRowRef& division);

    ZrGuiScrollingList* m_pList = nullptr;
    std::vector<ZrDbRowRef> m_aSquads;
    std::vector<Row> m_aRows;
    i32 m_iSelected = -1;
};

class ZrCompetitionCupRoundView : public ZrCompetitionView
{
public:
    // What a slot shows.
    struct Slot
    {
        bool m_bUsed = false;
        ZrCalendarMatchData m_kShown;
        ZrString16 m_strTeam1, m_strTeam2;
        ZrString16 m_strScore1, m_strScore2;
        ZrString16 m_strFirstLeg1, m_strFirstLeg2;
        // 0 none, 1 away goals, 2 penalties.
        u32 m_uMark = 0;
        // Which side went through (1 or 2); 0 when not played.
        u32 m_uThrough = 0;
        ZrString16 m_strGroup;
    };

    // The layout chosen by fixtures and ties; null when no layout fits.
    static ZrCompetitionCupRoundView* CreateCupRoundView(ZrGuiInterfaceCompetition* screen, u32 fixtures, u32 ties,
                                                         const ZrDbRowRef& round);
    // Order of a group-stage day: by the index of each match's group among its round's groups, counted from the
    // second group (the first group, or a group not found, counts as 0).
    static bool CompareMatchGroups(const ZrCalendarMatchData& a, const ZrCalendarMatchData& b);
    ~ZrCompetitionCupRoundView() override;

    void SetVisible(bool visible) override;
    void OnMouseWheel(f32 delta) override;
    void SetScrollPosition(i32 position);
    void StepMatchDay(i32 step);
    void SetTrophyIcon(i32 index);
    void Refresh();

    const ZrString8& GetSuffix() const { return m_strPrefix; }
    u32 GetSlotCount() const { return m_uSlots; }
    u32 GetTies() const { return m_uTies; }
    bool IsScrollable() const { return m_bScrollable; }
    i32 GetScrollPosition() const { return m_iScrollPos; }
    u32 GetScrollRange() const { return m_uTies > m_uSlots ? m_uTies - m_uSlots : 0; }
    u32 GetMatchDay() const { return m_uMatchDay; }
    i32 GetTrophyIcon() const { return m_iTrophy; }
    const ZrDbRowRef& GetRound() const { return m_kRound; }
    const std::vector<Slot>& GetSlots() const { return m_aSlots; }
    bool IsMyTeamButtonShown() const { return m_bMyTeamShown; }
    ZrCalendarMatchData GetMyTeamMatch() const { return m_kMyTeamMatch; }
    ZrString16 GetWinner() const { return m_strWinner; }

    // A tie's button ("myTeamButton" or "otherRoundButton%1"): when visible, the button unpressed, the bar's
    // position sent again and the match the button holds opened. True when a match was opened.
    bool OnTieButton(ZrGuiWidget* button);

private:
    ZrCompetitionCupRoundView(ZrGuiInterfaceCompetition* screen, ZrGuiWidget* panel, const char* suffix, u32 slots,
                              u32 ties, const ZrDbRowRef& round);
    ZrGuiWidget* FindSuffixed(const char* name, i32 number = -1) const;
    void ShowSlot(u32 k, const Slot& slot);
    void Subscribe(ZrGuiButton* button, ZrGuiHandlerFunction function);
    void OnTie(ZrGuiWidget* widget, i32 value);
    void OnStepLeft(ZrGuiWidget* widget, i32 value);
    void OnStepRight(ZrGuiWidget* widget, i32 value);
    void OnScroll(ZrGuiWidget* widget, i32 position);

    // The buttons subscribed and their handler functions, unsubscribed when the view goes.
    std::vector<std::pair<ZrGuiButton*, ZrGuiHandlerFunction>> m_aButtons;

    ZrString8 m_strPrefix;
    u32 m_uSlots;
    u32 m_uTies;
    bool m_bScrollable = false;
    ZrDbRowRef m_kRound;
    ZrGuiScrollBar* m_pScrollBar = nullptr;
    i32 m_iScrollPos = 0;
    u8 m_uMatchDay = 0;
    i32 m_iTrophy = 0;
    std::vector<Slot> m_aSlots;
    bool m_bMyTeamShown = false;
    ZrCalendarMatchData m_kMyTeamMatch;
    ZrString16 m_strWinner;
};

class ZrCompetitionFixturesView : public ZrCompetitionView
{
public:
    ZrCompetitionFixturesView(ZrGuiInterfaceCompetition* screen, ZrGuiWidget* panel, const ZrDbRowRef& division);
    ~ZrCompetitionFixturesView() override;

    void SetVisible(bool visible) override;
    void StepLeft();
    void StepRight();
    void Refresh();
    // The match a list row stands for (null for rows beyond the page).
    ZrCalendarMatchData MatchOfRow(i32 row) const;

    u8 GetPage() const { return m_uPage; }
    u8 GetLastPage() const { return m_uLastPage; }
    i32 GetUserRow() const { return m_iUserRow; }
    bool IsLeftEnabled() const { return m_bLeftEnabled; }
    bool IsRightEnabled() const { return m_bRightEnabled; }
    bool IsListDisabled() const { return m_bListDisabled; }
    // The page's rows, the user's match first: home, score, away.
    const std::vector<ZrCalendarMatchData>& GetPageMatches() const { return m_aPageMatches; }
    const std::vector<ZrString16>& GetPageScores() const { return m_aPageScores; }
    const ZrString16& GetStepperText() const { return m_strStepper; }
    // The cup view shown on this page, null for a match day.
    ZrCompetitionCupRoundView* GetShownCupView() const { return m_pShownCup; }
    static ZrString16 ScoreText(const ZrCalendarMatchData& match);

private:
    std::vector<u32> m_aRoundFirstPage;
    std::vector<ZrCompetitionCupRoundView*> m_aRoundViews;
    std::vector<u32> m_aRoundFixtures;
    std::vector<ZrDbRowRef> m_aRounds;
    ZrDbRowRef m_kCalendar{0, 0};
    u8 m_uLastPage = 0;
    u8 m_uPage = 1;
    i32 m_iUserRow = -1;
    bool m_bLeftEnabled = false, m_bRightEnabled = false, m_bListDisabled = false;
    std::vector<ZrCalendarMatchData> m_aPageMatches;
    std::vector<ZrString16> m_aPageScores;
    ZrString16 m_strStepper;
    ZrCompetitionCupRoundView* m_pShownCup = nullptr;
    ZrGuiWidget* m_pArrowPanel = nullptr;
};

class ZrCompetitionGroupsView : public ZrCompetitionView
{
public:
    struct Line
    {
        ZrDbRowRef m_kSquad;
        u32 m_uPosition, m_uPlayed, m_uWin, m_uDraw, m_uLose, m_uScored, m_uTaken, m_uPoints;
        u32 m_auResults[4];
        bool m_bMine;
    };

    ZrCompetitionGroupsView(ZrGuiInterfaceCompetition* screen, ZrGuiWidget* panel, const ZrDbRowRef& round);
    ~ZrCompetitionGroupsView() override;

    void OnMouseWheel(f32 delta) override;
    // A squad's button: the club information of the squad it holds, then the button unpressed. True when opened.
    bool OnSquadButton(ZrGuiWidget* button);
    void SetScrollPosition(i32 position);
    void Refresh();
    i32 GetScrollPosition() const { return m_iScrollPos; }
    // Nine lines: group slot g, line c at 3g + c; lines without a squad hold a null squad.
    const Line* GetLines() const { return m_akLines; }
    const ZrString16& GetGroupLabel(u32 g) const { return m_astrGroups[g < 3 ? g : 0]; }

private:
    void OnSquad(ZrGuiWidget* widget, i32 value);
    void OnScroll(ZrGuiWidget* widget, i32 position);

    ZrDbRowRef m_kRound;
    i32 m_iScrollPos = 0;
    ZrGuiScrollBar* m_pScrollBar = nullptr;
    std::vector<ZrGuiButton*> m_aButtons;
    Line m_akLines[9];
    ZrString16 m_astrGroups[3];
};

class ZrCompetitionStatisticsView : public ZrCompetitionView
{
public:
    enum ECategory : u32
    {
        CATEGORY_GOALS = 0,
        CATEGORY_ASSISTS = 1,
        CATEGORY_RATING = 2,
        CATEGORY_COUNT = 3,
    };
    struct Row
    {
        u32 m_uRank;
        ZrDbRowRef m_kPlayer;
        ZrDbRowRef m_kSquad;
        ZrString16 m_strValue;
    };

    ZrCompetitionStatisticsView(ZrGuiInterfaceCompetition* screen, ZrGuiWidget* panel);
    ~ZrCompetitionStatisticsView() override;

    void Refresh(const ZrDbRowRef& division);
    void StepLeft();
    void StepRight();
    u32 GetCategory() const { return m_uCategory; }
    const std::vector<Row>& GetRows(u32 category) const { return m_aRows[category % CATEGORY_COUNT]; }
    const std::vector<u32>& GetUserRows(u32 category) const { return m_aUserRows[category % CATEGORY_COUNT]; }
    bool AreStepsEnabled() const { return m_bStepsEnabled; }
    // The fewest caps a rating needs: match day × share ÷ 100, cut to 8 bits.
    static u8 MinimumCaps(u8 matchDay, u32 percentage);

private:
    void WriteTitles();
    void ShowCategory();

    u32 m_uCategory = CATEGORY_GOALS;
    std::vector<u32> m_aUserRows[CATEGORY_COUNT];
    std::vector<Row> m_aRows[CATEGORY_COUNT];
    bool m_bStepsEnabled = false;
};
