// ZrCompetitionView and its five views: the competitions screen's tab contents from the running season.
#include "screens/club/ZrCompetitionView.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "data/ZrCalendarData.h"
#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadGroupData.h"
#include "db/ZrIntroSort.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiScrollBar.h"
#include "gui/ZrGuiScrollingList.h"
#include "gui/ZrGuiTeamLogoNew.h"
#include "rtti/ZrRttiClass.h"
#include "screens/club/ZrGuiInterfaceCompetition.h"
#include "screens/club/ZrGuiWidgetHelpers.h"
#include "screens/club/ZrPlayerSorting.h"
#include "season/ZrDivision.h"
#include "season/ZrDivisionManager.h"
#include "season/simulation/ZrMatchSimulator.h"

#include <cstdio>
#include <utility>

namespace
{
ZR_SETTING_BOOL(s_bDisableNextRound, "ZR_GUI_COMPETITION_DISABLE_NEXT_ROUND", ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_UINT(s_uCapShare, "ZR_COMPETITION_PERCENTAGE_CAP_PLAYED_FOR_STATS", ZrSettings::CATEGORY_TUNABLE, 50u);
ZR_SETTING_RGB(s_kLostTeamColor, "ZR_GUI_COMPETITION_LOST_TEAM_COLOR", ZrSettings::CATEGORY_TUNABLE, 0.55f, 0.55f,
               0.55f);
ZR_SETTING_UCS2(s_strGroupName, "ZR_DATABASE_GROUP_NAME", ZrSettings::CATEGORY_LOCALISED, u"Group num%1");
ZR_SETTING_UCS2(s_strFirstRoundDay, "ZR_DATABASE_FIRST_ROUND_DAY_NAME", ZrSettings::CATEGORY_LOCALISED, u"DD%1");
ZR_SETTING_UCS2(s_strGoalsTitle, "ZR_GUI_COMPETITION_GOALS_LABEL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_strAssistsTitle, "ZR_GUI_COMPETITION_ASSISTS_LABEL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_strAverageTitle, "ZR_GUI_COMPETITION_AVERAGE_LABEL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_strNoGoals, "ZR_GUI_COMPETITION_NO_GOALS", ZrSettings::CATEGORY_LOCALISED, u"No goals scored yet");
ZR_SETTING_UCS2(s_strNoStatistics, "ZR_GUI_COMPETITION_NO_STATISTICS", ZrSettings::CATEGORY_LOCALISED,
                u"Nobody to list yet");

constexpr u32 LIST_CLICK = 516;

template <class T>
T* As(ZrGuiWidget* widget)
{
    return widget ? ZrRttiKindCast<T>(widget) : nullptr;
}

void SetText(ZrGuiWidget* widget, const ZrStringBase16& text)
{
    if (ZrGuiLabel* label = As<ZrGuiLabel>(widget))
        label->SetText(text);
    else if (widget)
        widget->SetPropertyString(ZrGuiWidget::PROPERTY_SECOND_TEXT, text);
}

void Show(ZrGuiWidget* widget, bool visible)
{
    if (widget)
        widget->SetVisible(visible);
}

void Disable(ZrGuiWidget* widget, bool disabled)
{
    if (widget)
        widget->SetDisabled(disabled);
}

ZrString16 Number(u32 value)
{
    return ZrString16(u"%1").Arg(value);
}

ZrFlashValue NumberValue(f32 value)
{
    ZrFlashValue v;
    v.SetNumber(value);
    return v;
}

ZrFlashValue StringValue(const ZrStringBase16& text)
{
    ZrFlashValue v;
    v.SetString(text);
    return v;
}


void SetLogo(ZrGuiWidget* widget, const ZrDbRowRef& squad)
{
    ZrGuiTeamLogoNew* logo = As<ZrGuiTeamLogoNew>(widget);
    if (!logo)
        return;
    u8 bytes[ZrGuiTeamLogoNew::LOGO_BYTES] = {};
    ZrSquadData(squad.m_uRecord).GetLogo(bytes);
    logo->SetLogoData(bytes);
    logo->SetVisible(true);
}

// The cells moved into one row (a braced list would copy each crest's nested arrays).
template <class... Cells>
ZrFlashValue RowValue(Cells&&... cells)
{
    std::vector<ZrFlashValue> values;
    values.reserve(sizeof...(Cells));
    (values.push_back(std::forward<Cells>(cells)), ...);
    ZrFlashValue v;
    v.SetArray(std::move(values));
    return v;
}

std::vector<ZrRoundData> RoundsOf(const ZrDbRowRef& division)
{
    std::vector<ZrRoundData> rounds;
    if (!division.IsEmpty())
        ZrDivisionData(division.m_uRecord).GetRounds(&rounds);
    return rounds;
}

ZrString16 RoundName(const ZrDbRowRef& round, u32 number)
{
    return ZrCompetitionView::KeyWithNumber(ZrRoundsDataTable::GetInterfaceName(round.m_uRecord), number);
}

u32 YearOf(const ZrDbRowRef& division, ZrDivision* live)
{
    if (live)
        return live->m_uiYear;
    const ZrCalendarData calendar = ZrDivisionData(division.m_uRecord).GetCurrentCalendar();
    return calendar.IsNull() ? 0 : ZrCalendarsDataTable::GetYear(calendar.GetRecord());
}

u8 CurrentMatchDay(const ZrDbRowRef& division)
{
    u8 day = 0;
    if (!division.IsEmpty() && !ZrDivisionData(division.m_uRecord).GetCurrentMatchDay(&day))
        day = 0;
    return day;
}

bool Involves(const ZrCalendarMatchData& match, const ZrDbRowRef& squad)
{
    if (squad.IsEmpty() || match.IsNull())
        return false;
    return ZrCalendarMatchesDataTable::GetSquadHome(match.GetRecord()).m_uRecord == squad.m_uRecord ||
           ZrCalendarMatchesDataTable::GetSquadAway(match.GetRecord()).m_uRecord == squad.m_uRecord;
}
} // namespace

//-----------------------------------------------------------------------------
// ZrCompetitionView
//-----------------------------------------------------------------------------

ZrCompetitionView::ZrCompetitionView(ZrGuiInterfaceCompetition* screen, ZrGuiWidget* panel)
    : m_pScreen(screen), m_pPanel(panel)
{
}

ZrCompetitionView::~ZrCompetitionView()
{
    Show(m_pPanel, false);
}

void ZrCompetitionView::SetVisible(bool visible)
{
    m_bVisible = visible;
    Show(m_pPanel, visible);
}

void ZrCompetitionView::OnMouseWheel(f32)
{
}

ZrFlashValue ZrCompetitionView::LogoValue(const ZrDbRowRef& squad) const
{
    if (m_pScreen)
        return m_pScreen->GetLogoValue(squad);
    u8 logo[ZrGuiTeamLogoNew::LOGO_BYTES] = {};
    ZrSquadData(squad.m_uRecord).GetLogo(logo);
    ZrFlashValue v;
    ZrGuiTeamLogoNew::BuildLogoValue(logo, v);
    return v;
}

ZrGuiWidget* ZrCompetitionView::Find(const char* name) const
{
    return m_pPanel ? m_pPanel->FindChild(ZrString8(name)) : nullptr;
}

ZrDbRowRef ZrCompetitionView::GetUserSquad() const
{
    return m_pScreen ? m_pScreen->GetUserSquad() : ZrDbRowRef{0, 0};
}

ZrDivision* ZrCompetitionView::FindDivisionObject(const ZrDbRowRef& division) const
{
    ZrDivisionManager* manager = m_pScreen ? m_pScreen->GetDivisionManager() : nullptr;
    return manager && !division.IsEmpty() ? manager->FindDivision(division) : nullptr;
}

void ZrCompetitionView::GetOrderedStandings(const ZrDbRowRef& group, const ZrDbRowRef& division, u32 year,
                                            std::vector<ZrSquadGroupData>* out) const
{
    out->clear();
    ZrDivisionData::GetSquadGroups(group, ZrDivisionData(division.m_uRecord), year, out);
    if (out->empty())
        return;
    ZrDivision* live = FindDivisionObject(division);
    if (live && live->GetMatchSimulator())
        live->GetMatchSimulator()->OrderChart(live, out, false);
    else
        ZrMatchSimulator::OrderChartOfDivision(out, nullptr, 0);
}

u32 ZrCompetitionView::ResultCodeOf(const ZrCalendarMatchData& match, const ZrDbRowRef& squad)
{
    if (match.IsNull() || !match.IsPlayed())
        return 0;
    const u32 home = ZrCalendarMatchesDataTable::GetHomeScore(match.GetRecord());
    const u32 away = ZrCalendarMatchesDataTable::GetAwayScore(match.GetRecord());
    if (home == away)
        return 2;
    if (ZrCalendarMatchesDataTable::GetSquadHome(match.GetRecord()).m_uRecord == squad.m_uRecord)
        return away < home ? 1 : 3;
    return away < home ? 3 : 1;
}

std::vector<u32> ZrCompetitionView::LastResults(const ZrDbRowRef& division, const ZrDbRowRef& squad, u32 limit,
                                                u32 count)
{
    std::vector<u32> out(count, 0);
    if (division.IsEmpty() || squad.IsEmpty())
        return out;
    const ZrCalendarData calendar = ZrDivisionData(division.m_uRecord).GetCurrentCalendar();
    if (calendar.IsNull())
        return out;
    ZrCalendarData::Matches matches;
    calendar.GetLastPlayedMatches(ZrSquadData(squad.m_uRecord), limit, &matches);
    // Newest first from the calendar, written oldest first.
    const u32 shown = std::min<u32>(count, static_cast<u32>(matches.size()));
    for (u32 i = 0; i < shown; ++i)
        out[i] = ResultCodeOf(matches[shown - 1 - i], squad);
    return out;
}

ZrString16 ZrCompetitionView::KeyWithNumber(const ZrStringBase16& key, u32 number)
{
    return LocalizeText(key).Arg(number);
}

//-----------------------------------------------------------------------------
// ZrCompetitionStandingsView
//-----------------------------------------------------------------------------

ZrCompetitionStandingsView::ZrCompetitionStandingsView(ZrGuiInterfaceCompetition* screen, ZrGuiWidget* panel,
                                                       const ZrDbRowRef& division)
    : ZrCompetitionView(screen, panel)
{
    m_pList = As<ZrGuiScrollingList>(Find("StandingsScrollingList"));
    Build(division);
    if (m_pList)
        m_pList->AddListHandler(LIST_CLICK, ZrBind<&ZrCompetitionStandingsView::OnListEvent>(this));
}

ZrCompetitionStandingsView::~ZrCompetitionStandingsView()
{
    if (m_pList)
        m_pList->RemoveListHandler(LIST_CLICK, ZrBind<&ZrCompetitionStandingsView::OnListEvent>(this));
}

void ZrCompetitionStandingsView::OnListEvent(ZrGuiWidget*, i32 value)
{
    OnRowClicked(value);
}

bool ZrCompetitionStandingsView::OnRowClicked(i32 row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_aSquads.size() || !m_pScreen)
        return false;
    m_pScreen->OpenTeamInformation(m_aSquads[static_cast<size_t>(row)]);
    return true;
}

u32 ZrCompetitionStandingsView::ZoneCode(u32 w, u32 n, u32 promote, u32 relegate, u32 playOff, u32 champion,
                                         u32 promotion)
{
    if (w == 0)
        return champion;
    if (w < promote)
        return promotion;
    if (w < playOff)
        return 6;
    if (w + relegate >= n)
        return 5;
    return 0;
}

void ZrCompetitionStandingsView::Build(const ZrDbRowRef& division)
{
    const std::vector<ZrRoundData> rounds = RoundsOf(division);
    if (rounds.empty())
        return;
    ZrDbRowVector groups;
    ZrDivisionData::GetGroupsOfRound(rounds[0].GetRow(), &groups);
    ZrDbRowVector rules;
    ZrDataQuery(ZrCompetitionsRulesDataTable::GetBound())
        .Equal(ZrCompetitionsRulesDataTable::COLUMN_ROUND_FROM, rounds[0].GetRow())
        .Select(&rules);
    if (groups.empty() || rules.empty())
        return;
    const u32 year = YearOf(division, FindDivisionObject(division));
    std::vector<ZrSquadGroupData> chart;
    GetOrderedStandings(groups[0], division, year, &chart);

    const u32 rule = rules[0].m_uRecord;
    const u32 promote = ZrCompetitionsRulesDataTable::GetHowManyToPromote(rule);
    const u32 relegate = ZrCompetitionsRulesDataTable::GetHowManyToRelegate(rule);
    const ZrDbRowRef roundTo = ZrCompetitionsRulesDataTable::GetRoundTo(rule);
    u32 champion = 2, promotion = 1, playOff = 0;
    if (rounds.size() > 1 && !roundTo.IsEmpty() && roundTo.m_uRecord == rounds[1].GetRecord()) {
        ZrDbRowVector next;
        ZrDivisionData::GetGroupsOfRound(roundTo, &next);
        playOff = promote;
        for (const ZrDbRowRef& g : next)
            playOff += ZrGroupsDataTable::GetTotSquads(g.m_uRecord);
        champion = 3;
        promotion = 4;
    }

    const ZrDbRowRef user = GetUserSquad();
    const u32 n = static_cast<u32>(chart.size());
    std::vector<ZrFlashValue> table;
    for (u32 w = 0; w < n; ++w) {
        const u32 record = chart[n - 1 - w].GetRecord();
        Row row{};
        row.m_kSquad = ZrSquadsGroupsDataTable::GetSquad(record);
        row.m_uZone = ZoneCode(w, n, promote, relegate, playOff, champion, promotion);
        const u32 league = ZrSquadData::FindLeagueRecord(row.m_kSquad.m_uRecord);
        const ZrDbRowRef nation = league ? ZrDivisionsDataTable::GetNation(league) : ZrDbRowRef{0, 0};
        if (!nation.IsEmpty() && ZrNationsDataTable::GetGuiMultiIconIndex(nation.m_uRecord) == 10 &&
            row.m_uZone >= 1 && row.m_uZone <= 3)
            row.m_uZone = 6;
        row.m_uWin = ZrSquadsGroupsDataTable::GetWin(record);
        row.m_uDraw = ZrSquadsGroupsDataTable::GetDraw(record);
        row.m_uLose = ZrSquadsGroupsDataTable::GetLose(record);
        row.m_uPlayed = static_cast<u8>(row.m_uWin + row.m_uLose + row.m_uDraw);
        row.m_uScored = ZrSquadsGroupsDataTable::GetGoalsScored(record);
        row.m_uTaken = ZrSquadsGroupsDataTable::GetGoalsTaken(record);
        row.m_uPoints = ZrSquadsGroupsDataTable::GetPoint(record);
        const std::vector<u32> last = LastResults(division, row.m_kSquad, 5, 5);
        for (u32 i = 0; i < 5; ++i)
            row.m_auLastFive[i] = last[i];

        std::vector<ZrFlashValue> cells;
        cells.reserve(16);
        cells.push_back(StringValue(Number(w + 1)));
        cells.push_back(NumberValue(f32(row.m_uZone)));
        cells.push_back(LogoValue(row.m_kSquad));
        cells.push_back(StringValue(ZrSquadData(row.m_kSquad.m_uRecord).GetName()));
        for (u32 value : {row.m_uPlayed, row.m_uWin, row.m_uDraw, row.m_uLose, row.m_uScored, row.m_uTaken,
                          row.m_uPoints})
            cells.push_back(NumberValue(f32(value)));
        for (u32 i = 0; i < 5; ++i)
            cells.push_back(NumberValue(f32(row.m_auLastFive[i])));
        ZrFlashValue line;
        line.SetArray(std::move(cells));
        table.push_back(std::move(line));
        m_aSquads.push_back(row.m_kSquad);
        if (m_iSelected < 0 && !user.IsEmpty() && row.m_kSquad.m_uRecord == user.m_uRecord)
            m_iSelected = static_cast<i32>(w);
        m_aRows.push_back(row);
    }
    if (m_pList) {
        m_pList->SetListData(table);
        if (m_iSelected >= 0)
            m_pList->SelectItem(static_cast<u32>(m_iSelected));
    }
}

//-----------------------------------------------------------------------------
// ZrCompetitionCupRoundView
//-----------------------------------------------------------------------------

ZrCompetitionCupRoundView* ZrCompetitionCupRoundView::CreateCupRoundView(ZrGuiInterfaceCompetition* screen,
                                                                         u32 fixtures, u32 ties,
                                                                         const ZrDbRowRef& round)
{
    const struct
    {
        const char* m_pPanel;
        const char* m_pSuffix;
        u32 m_uSlots;
    } layouts[] = {{"EuropeanCup", "European", 6},
                   {"roundCups", "", 8},
                   {"QuarterFinalsCups", "Quarter", 4},
                   {"SemiFinalsCups", "Semi", 2},
                   {"FinalsCups", "Finals", 1}};
    i32 pick = -1;
    if (fixtures > 2)
        pick = 0;
    else if (ties >= 8)
        pick = 1;
    else if (ties == 4)
        pick = 2;
    else if (ties == 2)
        pick = 3;
    else if (ties == 1)
        pick = 4;
    if (pick < 0)
        return nullptr;
    ZrGuiWidget* panel = screen ? screen->FindWidget(layouts[pick].m_pPanel) : nullptr;
    return new ZrCompetitionCupRoundView(screen, panel, layouts[pick].m_pSuffix, layouts[pick].m_uSlots, ties, round);
}

ZrCompetitionCupRoundView::ZrCompetitionCupRoundView(ZrGuiInterfaceCompetition* screen, ZrGuiWidget* panel,
                                                     const char* suffix, u32 slots, u32 ties, const ZrDbRowRef& round)
    : ZrCompetitionView(screen, panel), m_strPrefix(suffix), m_uSlots(slots), m_uTies(ties), m_kRound(round)
{
    m_pScrollBar = As<ZrGuiScrollBar>(FindSuffixed("ScrollBar"));
    if (m_pScrollBar) {
        m_bScrollable = slots != ties;
        if (!m_bScrollable)
            m_pScrollBar->SetVisible(false);
        else
            m_pScrollBar->AddPositionHandler(ZrBind<&ZrCompetitionCupRoundView::OnScroll>(this));
    } else {
        // Without a bar the ties beyond the slots are reached by the position alone (tests, headless).
        m_bScrollable = ties > slots;
    }
    Subscribe(As<ZrGuiButton>(FindSuffixed("myTeamButton")), &ZrGuiBinding<&ZrCompetitionCupRoundView::OnTie>::Call);
    for (u32 k = 0; k < slots; ++k)
        Subscribe(As<ZrGuiButton>(FindSuffixed("otherRoundButton", static_cast<i32>(k + 1))),
                  &ZrGuiBinding<&ZrCompetitionCupRoundView::OnTie>::Call);
    const ZrDbRowRef division = ZrRoundsDataTable::GetDivision(round.m_uRecord);
    const u8 fixtures = ZrRoundsDataTable::GetTotFixtures(round.m_uRecord);
    if (fixtures > 2) {
        const u8 first = ZrDivisionData(division.m_uRecord).GetRoundFirstDay(round);
        const u8 day = static_cast<u8>(CurrentMatchDay(division) - first);
        m_uMatchDay = day < fixtures ? day : 0;
        Subscribe(As<ZrGuiButton>(Find("EuropeanStepLeftButton")),
                  &ZrGuiBinding<&ZrCompetitionCupRoundView::OnStepLeft>::Call);
        Subscribe(As<ZrGuiButton>(Find("EuropeanStepRightButton")),
                  &ZrGuiBinding<&ZrCompetitionCupRoundView::OnStepRight>::Call);
    }
    if (ties == 1) {
        // The trophy of the one Cups row carrying the division's label; -1 for none or several.
        ZrDbRowVector cups;
        ZrDivisionData::GetCupsByLabel(ZrDivisionsDataTable::GetLabel(division.m_uRecord), &cups);
        SetTrophyIcon(cups.size() == 1 ? ZrDivisionData::GetCupRowIndex(cups[0]) : -1);
    }
    Show(m_pPanel, false);
}

ZrCompetitionCupRoundView::~ZrCompetitionCupRoundView()
{
    for (const auto& [button, function] : m_aButtons)
        button->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrGuiHandler{this, function});
    if (m_pScrollBar && m_bScrollable)
        m_pScrollBar->RemovePositionHandler(ZrBind<&ZrCompetitionCupRoundView::OnScroll>(this));
    Show(m_pPanel, false);
}

void ZrCompetitionCupRoundView::Subscribe(ZrGuiButton* button, ZrGuiHandlerFunction function)
{
    if (!button)
        return;
    button->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrGuiHandler{this, function});
    m_aButtons.emplace_back(button, function);
}

void ZrCompetitionCupRoundView::OnTie(ZrGuiWidget* widget, i32)
{
    OnTieButton(widget);
}

bool ZrCompetitionCupRoundView::OnTieButton(ZrGuiWidget* button)
{
    if (!m_bVisible || !button)
        return false;
    button->SetFlashPropertyBool(513, false);
    if (m_pScrollBar)
        m_pScrollBar->SetFlashPropertyInt(512, m_iScrollPos);
    const ZrDbRowRef match = GetWidgetRowValue(button);
    if (match.IsEmpty() || !m_pScreen)
        return false;
    m_pScreen->OpenMatchResults(ZrCalendarMatchData(match.m_uRecord));
    return true;
}

void ZrCompetitionCupRoundView::OnStepLeft(ZrGuiWidget*, i32)
{
    StepMatchDay(-1);
}

void ZrCompetitionCupRoundView::OnStepRight(ZrGuiWidget*, i32)
{
    StepMatchDay(1);
}

void ZrCompetitionCupRoundView::OnScroll(ZrGuiWidget*, i32 position)
{
    if (m_bVisible && m_bScrollable && position != m_iScrollPos)
        SetScrollPosition(position);
}

ZrGuiWidget* ZrCompetitionCupRoundView::FindSuffixed(const char* name, i32 number) const
{
    if (!m_pPanel)
        return nullptr;
    char text[96];
    if (number >= 0)
        std::snprintf(text, sizeof(text), "%s%d%s", name, number, m_strPrefix.CStr());
    else
        std::snprintf(text, sizeof(text), "%s%s", name, m_strPrefix.CStr());
    return m_pPanel->FindChild(ZrString8(text));
}

void ZrCompetitionCupRoundView::SetTrophyIcon(i32 index)
{
    m_iTrophy = index;
    if (ZrGuiMultiIcon* icon = As<ZrGuiMultiIcon>(FindSuffixed("cups")))
        icon->SetIcon(index);
}

void ZrCompetitionCupRoundView::SetVisible(bool visible)
{
    ZrCompetitionView::SetVisible(visible);
    if (m_pScrollBar)
        m_pScrollBar->SetVisible(visible && m_bScrollable);
    if (!visible)
        return;
    if (m_pScrollBar) {
        m_pScrollBar->SetPageAndRange(m_uSlots, GetScrollRange());
        m_pScrollBar->SetFlashPropertyInt(512, m_iScrollPos);
    }
    Refresh();
}

void ZrCompetitionCupRoundView::OnMouseWheel(f32 delta)
{
    if (!m_bVisible || !m_bScrollable)
        return;
    SetScrollPosition(m_iScrollPos + (delta < 0.0f ? -1 : 1));
}

void ZrCompetitionCupRoundView::SetScrollPosition(i32 position)
{
    if (!m_bScrollable)
        return;
    const i32 range = static_cast<i32>(GetScrollRange());
    m_iScrollPos = position < 0 ? 0 : position > range ? range : position;
    if (m_pScrollBar)
        m_pScrollBar->SetPosition(f32(m_iScrollPos));
    Refresh();
}

void ZrCompetitionCupRoundView::StepMatchDay(i32 step)
{
    const u8 fixtures = ZrRoundsDataTable::GetTotFixtures(m_kRound.m_uRecord);
    if (fixtures <= 2)
        return;
    if (step < 0 && m_uMatchDay > 0)
        --m_uMatchDay;
    else if (step > 0 && m_uMatchDay + 1 < fixtures)
        ++m_uMatchDay;
    else
        return;
    Refresh();
}

void ZrCompetitionCupRoundView::Refresh()
{
    if (m_pScrollBar)
        m_pScrollBar->SetFlashPropertyInt(512, m_iScrollPos);
    const ZrDbRowRef division = ZrRoundsDataTable::GetDivision(m_kRound.m_uRecord);
    const ZrDivisionData divisionData(division.m_uRecord);
    const ZrCalendarData calendar = divisionData.GetCurrentCalendar();
    const u8 first = divisionData.GetRoundFirstDay(m_kRound);
    const u8 fixtures = ZrRoundsDataTable::GetTotFixtures(m_kRound.m_uRecord);
    const bool twoLegs = fixtures == 2;
    const bool groupStage = fixtures > 2;

    ZrCalendarData::Matches a, b;
    if (!calendar.IsNull()) {
        if (twoLegs) {
            calendar.GetMatchesOfDay(first, &a);
            calendar.GetMatchesOfDay(first + 1u, &b);
        } else {
            calendar.GetMatchesOfDay(first + m_uMatchDay, &a);
            // With fewer than two groups every key is 0: the date order stays.
            ZrDbRowVector groups;
            ZrDivisionData::GetGroupsOfRound(m_kRound, &groups);
            if (groups.size() >= 2)
                ZrIntroSort(a.data(), static_cast<u32>(a.size()), &CompareMatchGroups);
        }
    }
    Show(FindSuffixed("SingleScore"), !twoLegs);
    Show(FindSuffixed("DoubleScore"), twoLegs);

    const ZrDbRowRef user = GetUserSquad();
    i32 u = -1;
    for (size_t i = 0; i < a.size() && u < 0; ++i)
        if (Involves(a[i], user))
            u = static_cast<i32>(i);
    bool played = !a.empty() && a[0].IsPlayed();
    if (twoLegs)
        played = played && !b.empty() && b[0].IsPlayed();
    if (groupStage)
        played = false;

    m_aSlots.assign(m_uSlots, Slot());
    for (u32 k = 0; k < m_uSlots; ++k) {
        i32 i = m_iScrollPos + static_cast<i32>(k);
        if (u >= 0) {
            if (i == 0)
                i = u;
            else if (i <= u)
                i = i - 1;
        }
        Slot& slot = m_aSlots[k];
        if (groupStage)
            slot.m_strGroup = KeyWithNumber(s_strGroupName, static_cast<u32>(i + 1));
        if (i < 0 || static_cast<size_t>(i) >= a.size()) {
            slot.m_strFirstLeg1 = slot.m_strFirstLeg2 = twoLegs ? ZrString16() : ZrString16(u"\\");
            ShowSlot(k, slot);
            continue;
        }
        const ZrCalendarMatchData& firstLeg = a[static_cast<size_t>(i)];
        bool team1Through = true;
        if (played) {
            // The first leg's result is the whole tie's (two legs summed, then away goals, then penalties).
            const u32 result = firstLeg.GetResult();
            if (result == ZrCalendarMatchData::RESULT_HOME_WIN_AWAY_GOALS ||
                result == ZrCalendarMatchData::RESULT_AWAY_WIN_AWAY_GOALS)
                slot.m_uMark = 1;
            else if (result == ZrCalendarMatchData::RESULT_HOME_WIN_PENALTIES ||
                     result == ZrCalendarMatchData::RESULT_AWAY_WIN_PENALTIES)
                slot.m_uMark = 2;
            team1Through = result < 2 || result > 7 || result % 2 == 0;
        }
        ZrCalendarMatchData shown = firstLeg;
        const bool secondPlayed = twoLegs && static_cast<size_t>(i) < b.size() && b[static_cast<size_t>(i)].IsPlayed();
        if (secondPlayed) {
            shown = b[static_cast<size_t>(i)];
            team1Through = !team1Through;
        }
        slot.m_bUsed = true;
        slot.m_kShown = shown;
        const u32 s = shown.GetRecord();
        slot.m_strTeam1 = ZrSquadData(ZrCalendarMatchesDataTable::GetSquadHome(s).m_uRecord).GetName();
        slot.m_strTeam2 = ZrSquadData(ZrCalendarMatchesDataTable::GetSquadAway(s).m_uRecord).GetName();
        slot.m_uThrough = played ? (team1Through ? 1 : 2) : 0;
        if (shown.IsPlayed()) {
            if (!twoLegs) {
                slot.m_strScore1 = Number(ZrCalendarMatchesDataTable::GetHomeScore(s));
                slot.m_strScore2 = Number(ZrCalendarMatchesDataTable::GetAwayScore(s));
                if (groupStage)
                    slot.m_strFirstLeg1 = slot.m_strFirstLeg2 = ZrString16(u"\\");
            } else if (!secondPlayed) {
                slot.m_strFirstLeg1 = Number(ZrCalendarMatchesDataTable::GetHomeScore(s));
                slot.m_strFirstLeg2 = Number(ZrCalendarMatchesDataTable::GetAwayScore(s));
            } else {
                // Team 1 is the second leg's home side, so it played the first leg away.
                const u32 f = firstLeg.GetRecord();
                slot.m_strFirstLeg1 = Number(ZrCalendarMatchesDataTable::GetAwayScore(f));
                slot.m_strFirstLeg2 = Number(ZrCalendarMatchesDataTable::GetHomeScore(f));
                slot.m_strScore1 = Number(ZrCalendarMatchesDataTable::GetHomeScore(s));
                slot.m_strScore2 = Number(ZrCalendarMatchesDataTable::GetAwayScore(s));
            }
        } else {
            slot.m_uMark = 0;
            slot.m_strFirstLeg1 = slot.m_strFirstLeg2 = twoLegs ? ZrString16() : ZrString16(u"\\");
        }
        ShowSlot(k, slot);
    }

    m_bMyTeamShown = u >= 0 && m_iScrollPos == 0;
    m_kMyTeamMatch = ZrCalendarMatchData();
    if (u >= 0) {
        const bool second = twoLegs && static_cast<size_t>(u) < b.size() && b[static_cast<size_t>(u)].IsPlayed();
        m_kMyTeamMatch = second ? b[static_cast<size_t>(u)] : a[static_cast<size_t>(u)];
    }
    if (ZrGuiWidget* mine = FindSuffixed("myTeamButton")) {
        mine->SetVisible(m_bMyTeamShown);
        mine->SetDisabled(!m_bMyTeamShown);
        SetWidgetRowValue(mine, m_kMyTeamMatch.GetRow());
    }

    if (m_uTies == 1) {
        m_strWinner = ZrString16();
        ZrGuiWidget* logo = FindSuffixed("WinnerlogoTeam");
        Show(logo, false);
        if (played && !a.empty()) {
            const ZrCalendarMatchData& final = b.empty() ? a[0] : b[0];
            const ZrDbRowRef winner = m_aSlots[0].m_uThrough == 2
                                          ? ZrCalendarMatchesDataTable::GetSquadAway(final.GetRecord())
                                          : ZrCalendarMatchesDataTable::GetSquadHome(final.GetRecord());
            m_strWinner = ZrSquadData(winner.m_uRecord).GetName();
            SetLogo(logo, winner);
        }
        SetText(FindSuffixed("WinnerTeam"), m_strWinner);
        SetTrophyIcon(ZrGuiInterfaceCompetition::GetTrophyIconIndex(division));
    }
    if (groupStage) {
        Disable(Find("EuropeanStepLeftButton"), m_uMatchDay == 0);
        Disable(Find("EuropeanStepRightButton"), m_uMatchDay + 1 >= fixtures);
        SetText(Find("EuropeanStepperLabel"), KeyWithNumber(s_strFirstRoundDay, m_uMatchDay + 1u));
    }
}

bool ZrCompetitionCupRoundView::CompareMatchGroups(const ZrCalendarMatchData& a, const ZrCalendarMatchData& b)
{
    auto indexOf = [](const ZrCalendarMatchData& match) {
        if (match.IsNull())
            return size_t(0);
        const ZrDbRowRef group = ZrCalendarMatchesDataTable::GetGroup(match.GetRecord());
        if (group.IsEmpty())
            return size_t(0);
        ZrDbRowVector groups;
        ZrDivisionData::GetGroupsOfRound(ZrGroupsDataTable::GetRound(group.m_uRecord), &groups);
        for (size_t i = 1; i < groups.size(); ++i)
            if (groups[i].m_uRecord == group.m_uRecord)
                return i;
        return size_t(0);
    };
    return indexOf(a) < indexOf(b);
}

void ZrCompetitionCupRoundView::ShowSlot(u32 k, const Slot& slot)
{
    if (!m_pPanel)
        return;
    const i32 one = static_cast<i32>(2 * k + 1), two = one + 1;
    SetText(FindSuffixed("Team", one), slot.m_strTeam1);
    SetText(FindSuffixed("Team", two), slot.m_strTeam2);
    const char* score = ZrRoundsDataTable::GetTotFixtures(m_kRound.m_uRecord) == 1 ? "SingleScoreTeam" : "TopScoreTeam";
    SetText(FindSuffixed(score, one), slot.m_strScore1);
    SetText(FindSuffixed(score, two), slot.m_strScore2);
    SetText(FindSuffixed("ScoreTeam", one), slot.m_strFirstLeg1);
    SetText(FindSuffixed("ScoreTeam", two), slot.m_strFirstLeg2);
    if (!slot.m_strGroup.IsEmpty())
        SetText(FindSuffixed("Group", static_cast<i32>(k + 1)), slot.m_strGroup);
    ZrGuiWidget* button = FindSuffixed("otherRoundButton", static_cast<i32>(k + 1));
    ZrGuiWidget* logo1 = FindSuffixed("logoTeam", one);
    ZrGuiWidget* logo2 = FindSuffixed("logoTeam", two);
    const bool oneLeg = ZrRoundsDataTable::GetTotFixtures(m_kRound.m_uRecord) == 1;
    ZrGuiLabel* events = As<ZrGuiLabel>(FindSuffixed(oneLeg ? "SingleEvents" : "Events", static_cast<i32>(k + 1)));
    SetWidgetRowValue(button, slot.m_bUsed ? slot.m_kShown.GetRow() : ZrDbRowRef{0, 0});
    if (!slot.m_bUsed) {
        Show(logo1, false);
        Show(logo2, false);
        Show(button, false);
        Disable(button, true);
        if (events)
            events->SetVisible(false);
        return;
    }
    const u32 s = slot.m_kShown.GetRecord();
    SetLogo(logo1, ZrCalendarMatchesDataTable::GetSquadHome(s));
    SetLogo(logo2, ZrCalendarMatchesDataTable::GetSquadAway(s));
    const ZrColor white(1.0f, 1.0f, 1.0f);
    if (ZrGuiLabel* t1 = As<ZrGuiLabel>(FindSuffixed("Team", one)))
        t1->SetColor(slot.m_uThrough == 2 ? s_kLostTeamColor : white);
    if (ZrGuiLabel* t2 = As<ZrGuiLabel>(FindSuffixed("Team", two)))
        t2->SetColor(slot.m_uThrough == 1 ? s_kLostTeamColor : white);
    const bool mine = Involves(slot.m_kShown, GetUserSquad());
    Show(button, !mine);
    Disable(button, mine);
    if (events) {
        if (slot.m_uMark == 1) {
            events->SetVisible(true);
            events->SetTextId(ZrString8("ZR_GUI_AWAYRULE_LETTER"));
            events->SetHintText(LocalizeText(ZrString16(u"@ZR_GUI_COMPETITION_AWAYRULE_LETTER_HINT")));
        } else if (slot.m_uMark == 2) {
            events->SetVisible(true);
            events->SetTextId(ZrString8("ZR_GUI_PENALTYSHOOTOUT_LETTER"));
            events->SetHintText(LocalizeText(ZrString16(u"@ZR_GUI_COMPETITION_PENALTY_LETTER_HINT")));
        } else {
            events->SetVisible(false);
        }
    }
}

//-----------------------------------------------------------------------------
// ZrCompetitionFixturesView
//-----------------------------------------------------------------------------

ZrCompetitionFixturesView::ZrCompetitionFixturesView(ZrGuiInterfaceCompetition* screen, ZrGuiWidget* panel,
                                                     const ZrDbRowRef& division)
    : ZrCompetitionView(screen, panel)
{
    m_pArrowPanel = screen ? screen->FindWidget("arrowPanel") : nullptr;
    const std::vector<ZrRoundData> rounds = RoundsOf(division);
    const ZrDbRowRef active = division.IsEmpty() ? ZrDbRowRef{0, 0} : ZrDivisionData(division.m_uRecord).GetActiveRound();
    u8 page = 1;
    u8 lastOfAll = 0;
    for (const ZrRoundData& round : rounds) {
        const u8 fixtures = ZrRoundsDataTable::GetTotFixtures(round.GetRecord());
        if (fixtures == 0) {
            ZR_LOG(ZrLogger::WARNING, "Competition round %u has no fixtures; skipped\n", round.GetRecord());
            continue;
        }
        const u32 ties = ZrRoundsDataTable::GetTotMatch(round.GetRecord()) / fixtures;
        m_aRounds.push_back(round.GetRow());
        m_aRoundFirstPage.push_back(page);
        m_aRoundFixtures.push_back(fixtures);
        ZrCompetitionCupRoundView* view = nullptr;
        u8 pages = fixtures;
        if (fixtures <= 2) {
            pages = 1;
            view = ZrCompetitionCupRoundView::CreateCupRoundView(screen, fixtures, ties, round.GetRow());
        }
        m_aRoundViews.push_back(view);
        const u8 last = static_cast<u8>(page + pages - 1);
        if (s_bDisableNextRound && !active.IsEmpty() && active.m_uRecord == round.GetRecord())
            m_uLastPage = last;
        lastOfAll = last;
        page = static_cast<u8>(page + pages);
    }
    if (!s_bDisableNextRound)
        m_uLastPage = lastOfAll;
    m_kCalendar = division.IsEmpty() ? ZrDbRowRef{0, 0} : ZrDivisionData(division.m_uRecord).GetCurrentCalendar().GetRow();
    m_uPage = CurrentMatchDay(division);
    if (m_uPage == 0)
        m_uPage = 1;
    // The two legs of a tie share one page.
    const u8 day = m_uPage;
    for (size_t i = 0; i < m_aRounds.size(); ++i)
        if (m_aRoundFirstPage[i] <= day && m_aRoundFixtures[i] == 2 && m_uPage > 1)
            --m_uPage;
    Refresh();
}

ZrCompetitionFixturesView::~ZrCompetitionFixturesView()
{
    SetVisible(false);
    for (ZrCompetitionCupRoundView* view : m_aRoundViews)
        delete view;
}

void ZrCompetitionFixturesView::SetVisible(bool visible)
{
    m_bVisible = visible;
    Show(m_pArrowPanel, visible);
    if (visible) {
        Refresh();
        return;
    }
    for (ZrCompetitionCupRoundView* view : m_aRoundViews)
        if (view)
            view->SetVisible(false);
    Show(m_pPanel, false);
}

void ZrCompetitionFixturesView::StepLeft()
{
    if (m_uPage > 1) {
        --m_uPage;
        Refresh();
    }
}

void ZrCompetitionFixturesView::StepRight()
{
    if (m_uPage < m_uLastPage) {
        ++m_uPage;
        Refresh();
    }
}

ZrString16 ZrCompetitionFixturesView::ScoreText(const ZrCalendarMatchData& match)
{
    if (!match.IsPlayed())
        return ZrString16(u" - ");
    const u32 r = match.GetRecord();
    return ZrString16(u"%1 - %2")
        .Arg(u32(ZrCalendarMatchesDataTable::GetHomeScore(r)))
        .Arg(u32(ZrCalendarMatchesDataTable::GetAwayScore(r)));
}

ZrCalendarMatchData ZrCompetitionFixturesView::MatchOfRow(i32 row) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_aPageMatches.size())
        return ZrCalendarMatchData();
    return m_aPageMatches[static_cast<size_t>(row)];
}

void ZrCompetitionFixturesView::Refresh()
{
    m_bLeftEnabled = m_uPage != 1;
    m_bRightEnabled = m_uPage != m_uLastPage;
    Disable(m_pArrowPanel ? m_pArrowPanel->FindChild(ZrString8("StepLeftButton")) : nullptr, !m_bLeftEnabled);
    Disable(m_pArrowPanel ? m_pArrowPanel->FindChild(ZrString8("StepRightButton")) : nullptr, !m_bRightEnabled);
    ZrGuiWidget* stepper = m_pArrowPanel ? m_pArrowPanel->FindChild(ZrString8("StepperLabel")) : nullptr;
    for (ZrCompetitionCupRoundView* view : m_aRoundViews)
        if (view)
            view->SetVisible(false);
    Show(m_pPanel, false);
    m_pShownCup = nullptr;
    m_aPageMatches.clear();
    m_aPageScores.clear();
    m_iUserRow = -1;

    i32 current = -1;
    for (size_t i = 0; i < m_aRounds.size(); ++i)
        if (m_aRoundFirstPage[i] <= m_uPage)
            current = static_cast<i32>(i);
    ZrGuiScrollingList* list = As<ZrGuiScrollingList>(Find("FixturesScrollingList"));
    if (current >= 0 && m_aRoundViews[static_cast<size_t>(current)]) {
        m_pShownCup = m_aRoundViews[static_cast<size_t>(current)];
        if (m_bVisible)
            m_pShownCup->SetVisible(true);
        else
            m_pShownCup->Refresh();
        m_strStepper = RoundName(m_pShownCup->GetRound(), 0);
        SetText(stepper, m_strStepper);
        m_bListDisabled = true;
        Disable(list, true);
        return;
    }
    const ZrDivisionData division(m_kCalendar.IsEmpty() ? 0u
                                                        : ZrCalendarsDataTable::GetDivision(m_kCalendar.m_uRecord).m_uRecord);
    u8 dayInRound = 0;
    const ZrDbRowRef round = division.IsNull() ? ZrDbRowRef{0, 0} : division.GetRoundOfDay(m_uPage, &dayInRound);
    m_strStepper = round.IsEmpty() ? ZrString16() : RoundName(round, dayInRound + 1u);
    SetText(stepper, m_strStepper);
    Show(m_pPanel, m_bVisible);
    m_bListDisabled = false;
    Disable(list, false);

    ZrCalendarData::Matches matches;
    if (!m_kCalendar.IsEmpty())
        ZrCalendarData(m_kCalendar.m_uRecord).GetMatchesOfDay(m_uPage, &matches);
    const ZrDbRowRef user = GetUserSquad();
    for (size_t i = 0; i < matches.size() && m_iUserRow < 0; ++i)
        if (Involves(matches[i], user))
            m_iUserRow = static_cast<i32>(i);
    if (m_iUserRow >= 0)
        m_aPageMatches.push_back(matches[static_cast<size_t>(m_iUserRow)]);
    for (size_t i = 0; i < matches.size(); ++i)
        if (static_cast<i32>(i) != m_iUserRow)
            m_aPageMatches.push_back(matches[i]);
    for (const ZrCalendarMatchData& match : m_aPageMatches)
        m_aPageScores.push_back(ScoreText(match));
    // A hidden page's rows are sent when the view is shown, which refreshes it.
    if (!m_bVisible)
        return;
    std::vector<ZrFlashValue> rows;
    rows.reserve(m_aPageMatches.size());
    for (size_t i = 0; i < m_aPageMatches.size(); ++i) {
        const u32 match = m_aPageMatches[i].GetRecord();
        const ZrDbRowRef home = ZrCalendarMatchesDataTable::GetSquadHome(match);
        const ZrDbRowRef away = ZrCalendarMatchesDataTable::GetSquadAway(match);
        rows.push_back(RowValue(StringValue(ZrSquadData(home.m_uRecord).GetName()), LogoValue(home),
                                StringValue(m_aPageScores[i]), LogoValue(away),
                                StringValue(ZrSquadData(away.m_uRecord).GetName())));
    }
    if (list) {
        list->SetListData(rows);
        if (m_iUserRow >= 0)
            list->SelectItem(0);
    }
}

//-----------------------------------------------------------------------------
// ZrCompetitionGroupsView
//-----------------------------------------------------------------------------

ZrCompetitionGroupsView::ZrCompetitionGroupsView(ZrGuiInterfaceCompetition* screen, ZrGuiWidget* panel,
                                                 const ZrDbRowRef& round)
    : ZrCompetitionView(screen, panel), m_kRound(round)
{
    m_pScrollBar = As<ZrGuiScrollBar>(Find("ScrollBarInternational"));
    if (m_pScrollBar) {
        m_pScrollBar->AddPositionHandler(ZrBind<&ZrCompetitionGroupsView::OnScroll>(this));
        m_pScrollBar->SetPageAndRange(3, 13);
        m_pScrollBar->SetFlashPropertyInt(512, 0);
    }
    char name[64];
    for (u32 r = 1; r <= 9; ++r)
        for (const char* pattern : {"InternationalCupOtherTeam%u", "InternationalCupMyTeam%u"}) {
            std::snprintf(name, sizeof(name), pattern, r);
            if (ZrGuiButton* button = As<ZrGuiButton>(Find(name))) {
                button->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrCompetitionGroupsView::OnSquad>(this));
                m_aButtons.push_back(button);
            }
        }
    Refresh();
}

ZrCompetitionGroupsView::~ZrCompetitionGroupsView()
{
    for (ZrGuiButton* button : m_aButtons)
        button->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrCompetitionGroupsView::OnSquad>(this));
    if (m_pScrollBar)
        m_pScrollBar->RemovePositionHandler(ZrBind<&ZrCompetitionGroupsView::OnScroll>(this));
    Show(m_pPanel, false);
}

void ZrCompetitionGroupsView::OnSquad(ZrGuiWidget* widget, i32)
{
    OnSquadButton(widget);
}

bool ZrCompetitionGroupsView::OnSquadButton(ZrGuiWidget* button)
{
    if (!button)
        return false;
    const ZrDbRowRef squad = GetWidgetRowValue(button);
    bool opened = false;
    if (!squad.IsEmpty() && m_pScreen) {
        m_pScreen->OpenTeamInformation(squad);
        opened = true;
    }
    button->SetFlashPropertyBool(513, false);
    return opened;
}

void ZrCompetitionGroupsView::OnScroll(ZrGuiWidget*, i32 position)
{
    if (m_bVisible && position != m_iScrollPos)
        SetScrollPosition(position);
}

void ZrCompetitionGroupsView::OnMouseWheel(f32 delta)
{
    if (m_bVisible)
        SetScrollPosition(m_iScrollPos + (delta < 0.0f ? -1 : 1));
}

void ZrCompetitionGroupsView::SetScrollPosition(i32 position)
{
    m_iScrollPos = position < 0 ? 0 : position > 13 ? 13 : position;
    if (m_pScrollBar)
        m_pScrollBar->SetPosition(f32(m_iScrollPos));
    Refresh();
}

void ZrCompetitionGroupsView::Refresh()
{
    const ZrDbRowRef division = ZrRoundsDataTable::GetDivision(m_kRound.m_uRecord);
    const u32 year = YearOf(division, FindDivisionObject(division));
    ZrDbRowVector groups;
    ZrDivisionData::GetGroupsOfRound(m_kRound, &groups);
    const ZrDbRowRef user = GetUserSquad();
    for (Line& line : m_akLines)
        line = Line{};
    // A line left without a squad opens nothing.
    for (ZrGuiButton* button : m_aButtons)
        SetWidgetRowValue(button, ZrDbRowRef{0, 0});
    char name[64];
    for (u32 g = 0; g < 3; ++g) {
        m_astrGroups[g] = KeyWithNumber(s_strGroupName, static_cast<u32>(m_iScrollPos) + g + 1);
        std::snprintf(name, sizeof(name), "Group%uInternational", g + 1);
        SetText(Find(name), m_astrGroups[g]);
        const size_t index = static_cast<size_t>(m_iScrollPos) + g;
        if (index >= groups.size())
            continue;
        std::vector<ZrSquadGroupData> chart;
        GetOrderedStandings(groups[index], division, year, &chart);
        for (u32 c = 0; c < 3; ++c) {
            if (2 - c >= chart.size())
                continue;
            const u32 record = chart[2 - c].GetRecord();
            Line& line = m_akLines[3 * g + c];
            line.m_kSquad = ZrSquadsGroupsDataTable::GetSquad(record);
            line.m_uPosition = c + 1;
            line.m_uWin = ZrSquadsGroupsDataTable::GetWin(record);
            line.m_uDraw = ZrSquadsGroupsDataTable::GetDraw(record);
            line.m_uLose = ZrSquadsGroupsDataTable::GetLose(record);
            line.m_uPlayed = static_cast<u8>(line.m_uWin + line.m_uLose + line.m_uDraw);
            line.m_uScored = ZrSquadsGroupsDataTable::GetGoalsScored(record);
            line.m_uTaken = ZrSquadsGroupsDataTable::GetGoalsTaken(record);
            line.m_uPoints = ZrSquadsGroupsDataTable::GetPoint(record);
            const std::vector<u32> results = LastResults(division, line.m_kSquad, 1000, 4);
            for (u32 i = 0; i < 4; ++i)
                line.m_auResults[i] = results[i];
            line.m_bMine = !user.IsEmpty() && user.m_uRecord == line.m_kSquad.m_uRecord;
            if (!m_pPanel)
                continue;
            const u32 r = 3 * g + c + 1;
            const struct
            {
                const char* m_pPattern;
                u32 m_uValue;
            } numbers[] = {{"PosTeam%u", line.m_uPosition}, {"PlayedRow%u", line.m_uPlayed},
                           {"WonRow%u", line.m_uWin},       {"TiedtandingRow%u", line.m_uDraw},
                           {"LostRow%u", line.m_uLose},     {"GoalRow%u", line.m_uScored},
                           {"GoalAgainstRow%u", line.m_uTaken}, {"PointsRow%u", line.m_uPoints}};
            for (const auto& n : numbers) {
                std::snprintf(name, sizeof(name), n.m_pPattern, r);
                SetText(Find(name), Number(n.m_uValue));
            }
            std::snprintf(name, sizeof(name), "Team%uInternational", r);
            SetText(Find(name), ZrSquadData(line.m_kSquad.m_uRecord).GetName());
            std::snprintf(name, sizeof(name), "logoTeam%uInternational", r);
            SetLogo(Find(name), line.m_kSquad);
            for (u32 i = 0; i < 4; ++i) {
                std::snprintf(name, sizeof(name), "LastFive%uRow%u", i + 1, r);
                if (ZrGuiMultiIcon* icon = As<ZrGuiMultiIcon>(Find(name)))
                    icon->SetIcon(static_cast<i32>(line.m_auResults[i]));
            }
            std::snprintf(name, sizeof(name), "InternationalCupOtherTeam%u", r);
            Show(Find(name), !line.m_bMine);
            SetWidgetRowValue(Find(name), line.m_kSquad);
            std::snprintf(name, sizeof(name), "InternationalCupMyTeam%u", r);
            Show(Find(name), line.m_bMine);
            SetWidgetRowValue(Find(name), line.m_kSquad);
        }
    }
}

//-----------------------------------------------------------------------------
// ZrCompetitionStatisticsView
//-----------------------------------------------------------------------------

ZrCompetitionStatisticsView::ZrCompetitionStatisticsView(ZrGuiInterfaceCompetition* screen, ZrGuiWidget* panel)
    : ZrCompetitionView(screen, panel)
{
    WriteTitles();
}

ZrCompetitionStatisticsView::~ZrCompetitionStatisticsView() = default;

u8 ZrCompetitionStatisticsView::MinimumCaps(u8 matchDay, u32 percentage)
{
    return static_cast<u8>(u32(matchDay) * percentage / 100u);
}

void ZrCompetitionStatisticsView::WriteTitles()
{
    const ZrConstString16* titles[CATEGORY_COUNT] = {&s_strGoalsTitle, &s_strAssistsTitle, &s_strAverageTitle};
    const ZrString16 title(*titles[m_uCategory]);
    SetText(Find("StatisticsTitleLabel"), title);
    SetText(Find("playerScoreHeaderLabel"), title);
}

void ZrCompetitionStatisticsView::StepLeft()
{
    m_uCategory = m_uCategory == 0 ? CATEGORY_COUNT - 1 : m_uCategory - 1;
    WriteTitles();
    ShowCategory();
}

void ZrCompetitionStatisticsView::StepRight()
{
    m_uCategory = m_uCategory + 1 >= CATEGORY_COUNT ? 0 : m_uCategory + 1;
    WriteTitles();
    ShowCategory();
}

void ZrCompetitionStatisticsView::Refresh(const ZrDbRowRef& division)
{
    for (u32 c = 0; c < CATEGORY_COUNT; ++c) {
        m_aRows[c].clear();
        m_aUserRows[c].clear();
    }
    if (!division.IsEmpty()) {
        const ZrDivisionData data(division.m_uRecord);
        const ZrCalendarData calendar = data.GetCurrentCalendar();
        const u32 year = calendar.IsNull() ? 0 : ZrCalendarsDataTable::GetYear(calendar.GetRecord());
        std::vector<ZrPlayerHistoryData> records;
        data.GetPlayerHistories(&records, year);
        const ZrDbRowRef user = GetUserSquad();
        const u8 minimum = MinimumCaps(CurrentMatchDay(division), s_uCapShare);
        using H = ZrPlayersHistoryDataTable;
        // Each history row is read once; the sorts compare the values read (the same order as comparing the rows).
        struct Entry
        {
            u32 m_uGoals, m_uAssists, m_uCaps;
            f32 m_fRating;
            ZrDbRowRef m_kPlayer, m_kSquad;
        };
        std::vector<Entry> entries;
        entries.reserve(records.size());
        for (const ZrPlayerHistoryData& record : records) {
            const u32 r = record.GetRecord();
            entries.push_back({H::GetTotGoals(r), H::GetTotAssists(r), H::GetTotCaps(r), H::GetRating(r),
                               H::GetPlayer(r), H::GetSquad(r)});
        }
        auto add = [&](u32 category, const Entry& entry, const ZrString16& value) {
            std::vector<Row>& rows = m_aRows[category];
            rows.push_back({static_cast<u32>(rows.size() + 1), entry.m_kPlayer, entry.m_kSquad, value});
            if (!user.IsEmpty() && entry.m_kSquad.m_uRecord == user.m_uRecord)
                m_aUserRows[category].push_back(static_cast<u32>(rows.size() - 1));
        };
        // Small counts repeat down a list: each text is made once.
        std::vector<ZrString16> numbers(256);
        auto number = [&numbers](u32 value) {
            if (value >= numbers.size())
                return Number(value);
            if (numbers[value].IsEmpty())
                numbers[value] = Number(value);
            return numbers[value];
        };
        std::vector<u32> order(entries.size());
        auto sortBy = [&](auto key) {
            for (u32 i = 0; i < order.size(); ++i)
                order[i] = i;
            ZrIntroSort(order.data(), static_cast<u32>(order.size()),
                        [&](u32 a, u32 b) { return key(entries[a]) < key(entries[b]); });
        };
        sortBy([](const Entry& e) { return e.m_uGoals; });
        for (size_t i = order.size(); i-- > 0;)
            if (const Entry& e = entries[order[i]]; e.m_uGoals)
                add(CATEGORY_GOALS, e, number(e.m_uGoals));
        sortBy([](const Entry& e) { return e.m_uAssists; });
        for (size_t i = order.size(); i-- > 0;)
            if (const Entry& e = entries[order[i]]; e.m_uAssists)
                add(CATEGORY_ASSISTS, e, number(e.m_uAssists));
        sortBy([](const Entry& e) { return e.m_fRating; });
        for (size_t i = order.size(); i-- > 0;) {
            const Entry& e = entries[order[i]];
            if (e.m_fRating > 1.0f && e.m_uCaps >= minimum) {
                char text[32];
                std::snprintf(text, sizeof(text), "%2.2f", static_cast<double>(e.m_fRating));
                add(CATEGORY_RATING, e, ZrString16().FromUtf8(text));
            }
        }
    }
    ShowCategory();
    m_bStepsEnabled = !(m_aRows[0].empty() && m_aRows[1].empty() && m_aRows[2].empty());
    Disable(Find("StatisticsStepLeftButton"), !m_bStepsEnabled);
    Disable(Find("StatisticsStepRightButton"), !m_bStepsEnabled);
}

void ZrCompetitionStatisticsView::ShowCategory()
{
    ZrGuiScrollingList* list = As<ZrGuiScrollingList>(Find("StatisticsScrollingList"));
    if (!list)
        return;
    std::vector<ZrFlashValue> rows;
    rows.reserve(m_aRows[m_uCategory].size());
    for (const Row& row : m_aRows[m_uCategory]) {
        const ZrPlayerData player(row.m_kPlayer.m_uRecord);
        const u32 role = player.GetFirstRole();
        rows.push_back(RowValue(NumberValue(f32(row.m_uRank)), StringValue(player.GetDisplayName()),
                                NumberValue(f32(GetRolePositionIcon(role))),
                                StringValue(ZrPlayerData::GetRoleLabel(role)),
                                StringValue(ZrSquadData(row.m_kSquad.m_uRecord).GetName()),
                                StringValue(row.m_strValue)));
    }
    list->SetListData(rows);
    for (u32 index : m_aUserRows[m_uCategory])
        list->HighlightItem(index);
    // An empty category says so.
    if (ZrGuiWidget* empty = Find("StatisticsEmptyLabel")) {
        SetText(empty, ZrString16(m_uCategory == CATEGORY_GOALS ? s_strNoGoals : s_strNoStatistics));
        Show(empty, rows.empty());
    }
}
