// ZrGuiInterfaceCompetition: the competitions screen's choice of country and competition and its tab views.
#include "screens/club/ZrGuiInterfaceCompetition.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "club/season/ZrSimulationComponent.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrText.h"
#include "data/ZrCalendarData.h"
#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrSquadData.h"
#include "db/ZrIntroSort.h"
#include "game/app/ZrGameApplication.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiCompetitionsItem.h"
#include "gui/ZrGuiDropdownMenu.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiScrollingList.h"
#include "gui/ZrGuiTeamLogoNew.h"
#include "gui/ZrGuiWidget.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrCompetitionView.h"
#include "screens/club/ZrGuiGeneric3dWindow.h"
#include "screens/club/ZrGuiWidgetHelpers.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "screens/match/ZrGuiInterfaceMatchResults3D.h"
#include "season/ZrDivision.h"
#include "season/ZrDivisionManager.h"

#include <cstdio>
#include <string>

namespace
{
ZR_SETTING_UINT(s_uNationalCupIcon, "ZR_GUI_MI_NATIONAL_LEAGUE_CUP", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(s_uContinentalCupIcon, "ZR_GUI_MI_CONTINENTAL_CUP", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(s_uCup1, "ZR_GUI_MI_CUP_1", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(s_uCup2, "ZR_GUI_MI_CUP_2", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(s_uCup3, "ZR_GUI_MI_CUP_3", ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(s_uCup4, "ZR_GUI_MI_CUP_4", ZrSettings::CATEGORY_TUNABLE, 4u);
ZR_SETTING_UINT(s_uCup5, "ZR_GUI_MI_CUP_5", ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_UINT(s_uCup6, "ZR_GUI_MI_CUP_6", ZrSettings::CATEGORY_TUNABLE, 6u);
ZR_SETTING_UINT(s_uPenaltiesIcon, "ZR_GUI_MI_PENALTIES", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(s_uAwayRuleIcon, "ZR_GUI_MI_AWAYRULE", ZrSettings::CATEGORY_TUNABLE, 2u);

constexpr u8 TYPE_INTERNATIONAL = 3;
constexpr u32 COMPETITION_DROPDOWN_REFRESH = 523;
constexpr u32 COMPETITION_BUTTON_SELECTED = 513;

// A drop-down entry's cell: the text (property 512) when given, the icon and the row as user value.
void FillCompetitionCell(ZrGuiWidget* cell, const ZrString16* text, i32 icon, const ZrDbRowRef& row)
{
    if (!cell)
        return;
    if (auto* item = ZrRttiKindCast<ZrGuiCompetitionsItem>(cell))
        item->SetEntry(text, icon);
    else if (text)
        cell->SetPropertyString(ZrGuiWidget::PROPERTY_TEXT, *text);
    SetWidgetRowValue(cell, row);
}

ZrDbRowRef NationOf(const ZrDbRowRef& division)
{
    return division.IsEmpty() ? ZrDbRowRef{0, 0} : ZrDivisionsDataTable::GetNation(division.m_uRecord);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceCompetition, "ZrGuiInterfaceCompetition", ZrGui3dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfaceCompetition,
                             6 | ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR, nullptr)

ZrGuiInterfaceCompetition::ZrGuiInterfaceCompetition(ZrLevel* level)
{
    SetName(ZrString8("Competition"));
    SetLevel(level);
}

ZrGuiInterfaceCompetition::~ZrGuiInterfaceCompetition()
{
    WaitLoadJob();
    Subscribe(false);
    DestroyViews(true);
}

bool ZrGuiInterfaceCompetition::Initialise()
{
    SetStatus(ASYNCHRONOUS_LOADING);
    if (ZrLevel* level = GetLevel())
        if (auto* simulation = static_cast<ZrSimulationComponent*>(
                level->GetComponentByRtti(ZrSimulationComponent::GetStaticRtti())))
            m_pDivisionManager = simulation->GetCompetitionManager();
    StartLoadJob(&m_kLoadJob);
    return true;
}

void ZrGuiInterfaceCompetition::LoadLayoutJob()
{
    m_kLoaded = LoadGuiFile(ZrPath(u".\\Flash\\Gui\\Competitions\\ZrGuiCompetitions.xml"));
    if (!m_kLoaded) {
        SetStatus(LOADED);
        return;
    }
    SetRootWidget(m_kLoaded->GetWindow());
    Subscribe(true);
    m_akViews[TAB_STATISTICS] = new ZrCompetitionStatisticsView(this, FindWidget("StatisticsPanel"));
    if (ZrGuiWidget* standings = FindWidget("StandingsPanel"))
        standings->SetVisible(false);
    SetStatus(LOADED);
}

void ZrGuiInterfaceCompetition::OnLoadJobEnded()
{
    if (!m_kLoaded)
        return;
    m_kCountry = GetUserNation();
    FillCountryDropDown(m_pDivisionManager, m_pCountryDropDown, m_kCountry, true, &m_aCountries);
}

void ZrGuiInterfaceCompetition::MarkCompleted()
{
    if (m_kLoaded && GetItemCount() == 0)
        AddOnPickModel(m_kLoaded.Get(), nullptr, 1);
    // Escape (the cancel) closes the screen as its Close button does: without a mouse there is no other way out.
    if (m_kLoaded)
        SetCancelDelegate(
            m_kLoaded.Get(), [](void* self, ZrGuiMovie*) { static_cast<ZrGuiInterfaceCompetition*>(self)->OnCancelClicked(nullptr, 0); },
            this);
    ZrGui3dInterface::MarkCompleted();
    ZrGui3dInterface::SetVisible(false);
}

void ZrGuiInterfaceCompetition::SetDisplayMode(i32 mode)
{
    if (mode < 0 || mode > 2)
        return;
    SetPaused(mode != 0);
    ZrGui3dInterface::SetVisible(mode != 2);
}

void ZrGuiInterfaceCompetition::Detach()
{
    WaitLoadJob();
    Subscribe(false);
    DestroyViews(true);
    ZrGui3dInterface::Detach();
}

void ZrGuiInterfaceCompetition::Subscribe(bool on)
{
    if (on == m_bSubscribed || !m_pRoot)
        return;
    m_bSubscribed = on;
    m_pCountryDropDown = ZrRttiKindCast<ZrGuiDropdownMenu>(FindWidget("CountryDropDown"));
    m_pCompetitionsDropDown = ZrRttiKindCast<ZrGuiDropdownMenu>(FindWidget("CompetitionsDropDown"));
    const ZrGuiHandler country = ZrBind<&ZrGuiInterfaceCompetition::OnCountryChosen>(this),
    competition = ZrBind<&ZrGuiInterfaceCompetition::OnCompetitionChosen>(this);
    if (m_pCountryDropDown)
        on ? m_pCountryDropDown->AddSelectionHandler(country) : m_pCountryDropDown->RemoveSelectionHandler(country);
    if (m_pCompetitionsDropDown)
        on ? m_pCompetitionsDropDown->AddSelectionHandler(competition)
           : m_pCompetitionsDropDown->RemoveSelectionHandler(competition);
    const ZrGuiHandler cancel = ZrBind<&ZrGuiInterfaceCompetition::OnCancelClicked>(this),
    step = ZrBind<&ZrGuiInterfaceCompetition::OnStep>(this), list = ZrBind<&ZrGuiInterfaceCompetition::OnList>(this);
    for (const char* name : {"Cancel", "StepLeftButton", "StepRightButton", "StatisticsStepLeftButton",
                             "StatisticsStepRightButton"}) {
        auto* button = ZrRttiKindCast<ZrGuiButton>(FindWidget(name));
        if (!button)
            continue;
        const ZrGuiHandler& handler = std::string(name) == "Cancel" ? cancel : step;
        if (on)
            button->AddButtonHandler(516, handler);
        else
            button->RemoveButtonHandler(516, handler);
    }
    if (auto* fixtures = ZrRttiKindCast<ZrGuiScrollingList>(FindWidget("FixturesScrollingList"))) {
        if (on)
            fixtures->AddListHandler(516, list);
        else
            fixtures->RemoveListHandler(516, list);
    }
    const ZrGuiGroupHandler tab{this, &OnTabSelected}, subTab{this, &OnSubTabSelected};
    if (auto* group = ZrRttiKindCast<ZrGuiButtonGroup>(FindWidget("ButtonGroup"))) {
        if (on)
            group->AddChoiceHandler(tab);
        else
            group->RemoveChoiceHandler(tab);
    }
    if (auto* group = ZrRttiKindCast<ZrGuiButtonGroup>(FindWidget("ButtonGroupSubTab"))) {
        if (on)
            group->AddChoiceHandler(subTab);
        else
            group->RemoveChoiceHandler(subTab);
    }
}

void ZrGuiInterfaceCompetition::OnCancelClicked(ZrGuiWidget*, i32)
{
    for (ZrGuiDropdownMenu* dropdown : {m_pCountryDropDown, m_pCompetitionsDropDown})
        if (dropdown)
            dropdown->Close();
    SetVisible(false);
}

ZrDbRowRef ZrGuiInterfaceCompetition::EntryRow(ZrGuiDropdownMenu* dropdown, const std::vector<ZrDbRowRef>& list,
                                               i32 index)
{
    if (index < 0)
        return {0, 0};
    const ZrDbRowRef row = dropdown ? GetWidgetRowValue(dropdown->GetCellWidget(0, u32(index))) : ZrDbRowRef{0, 0};
    if (!row.IsEmpty())
        return row;
    return u32(index) < list.size() ? list[u32(index)] : ZrDbRowRef{0, 0};
}

void ZrGuiInterfaceCompetition::OnCountryChosen(ZrGuiWidget*, i32)
{
    if (m_pCountryDropDown)
        FillCompetitionsDropDown();
}

void ZrGuiInterfaceCompetition::OnCompetitionChosen(ZrGuiWidget*, i32)
{
    ZrGuiDropdownMenu* dropdown = m_pCompetitionsDropDown;
    if (!dropdown)
        return;
    m_kCompetition = EntryRow(dropdown, m_aCompetitions, dropdown->GetSelectedIndex());
    BuildCompetitionViews(m_kCompetition);
}

void ZrGuiInterfaceCompetition::OnStep(ZrGuiWidget* widget, i32)
{
    const std::string name = widget ? widget->GetName().CStr() : "";
    const bool left = name.find("Left") != std::string::npos;
    if (name.rfind("Statistics", 0) == 0) {
        auto* statistics = static_cast<ZrCompetitionStatisticsView*>(m_akViews[TAB_STATISTICS]);
        if (statistics)
            left ? statistics->StepLeft() : statistics->StepRight();
        return;
    }
    auto* fixtures = dynamic_cast<ZrCompetitionFixturesView*>(m_akViews[TAB_FIXTURES]);
    if (fixtures)
        left ? fixtures->StepLeft() : fixtures->StepRight();
}

void ZrGuiInterfaceCompetition::OnList(ZrGuiWidget*, i32 row)
{
    auto* fixtures = dynamic_cast<ZrCompetitionFixturesView*>(m_akViews[TAB_FIXTURES]);
    const ZrCalendarMatchData match = fixtures ? fixtures->MatchOfRow(row) : ZrCalendarMatchData();
    if (!match.IsNull())
        OpenMatchResults(match);
}

void ZrGuiInterfaceCompetition::OnTabSelected(void* self, ZrGuiButtonGroup*, ZrGuiButton* button)
{
    const std::string name = button ? button->GetName().CStr() : "";
    static_cast<ZrGuiInterfaceCompetition*>(self)->SetTab(name == "StandingsTabButton"    ? TAB_STANDINGS
                                                          : name == "StatisticsTabButton" ? TAB_STATISTICS
                                                                                          : TAB_FIXTURES);
}

void ZrGuiInterfaceCompetition::OnSubTabSelected(void* self, ZrGuiButtonGroup*, ZrGuiButton* button)
{
    const std::string name = button ? button->GetName().CStr() : "";
    u32 index = 0;
    if (name.size() == 7 && name.rfind("SubTab", 0) == 0 && name[6] >= '1' && name[6] <= '6')
        index = u32(name[6] - '1');
    static_cast<ZrGuiInterfaceCompetition*>(self)->SetSubTab(index);
}

void ZrGuiInterfaceCompetition::DestroyViews(bool withStatistics)
{
    for (u32 t = 0; t < TAB_COUNT; ++t) {
        if (t == TAB_STATISTICS && !withStatistics)
            continue;
        delete m_akViews[t];
        m_akViews[t] = nullptr;
    }
    for (ZrCompetitionCupRoundView*& view : m_akRoundViews) {
        delete view;
        view = nullptr;
    }
}

ZrDbRowRef ZrGuiInterfaceCompetition::GetUserSquad() const
{
    if (!m_kUserSquad.IsEmpty())
        return m_kUserSquad;
    ZrGameApplication* application = ZrGameApplication::Instance();
    return application ? application->GetUserCurrentSquad() : ZrDbRowRef{0, 0};
}

const ZrFlashValue& ZrGuiInterfaceCompetition::GetLogoValue(const ZrDbRowRef& squad)
{
    auto [entry, added] = m_kLogoValues.try_emplace(squad.m_uRecord);
    if (added) {
        u8 logo[ZrGuiTeamLogoNew::LOGO_BYTES] = {};
        ZrSquadData(squad.m_uRecord).GetLogo(logo);
        ZrGuiTeamLogoNew::BuildLogoValue(logo, entry->second);
    }
    return entry->second;
}

ZrGuiWidget* ZrGuiInterfaceCompetition::FindWidget(const char* name) const
{
    return m_pRoot ? m_pRoot->FindChild(ZrString8(name)) : nullptr;
}

ZrDbRowRef ZrGuiInterfaceCompetition::GetUserNation() const
{
    const ZrDbRowRef squad = GetUserSquad();
    if (squad.IsEmpty())
        return {0, 0};
    ZrDivisionData last;
    if (ZrSquadData(squad.m_uRecord).GetDivisionOfLastMatch(&last) && !last.IsNull())
        return NationOf(last.GetRow());
    return ZrSquadsDataTable::GetNation(squad.m_uRecord);
}

void ZrGuiInterfaceCompetition::GetCountries(ZrDivisionManager* manager, std::vector<ZrDbRowRef>* out)
{
    out->clear();
    if (!manager)
        return;
    ZrDbRowRef international{0, 0};
    for (u32 i = 0; i < manager->GetDivisionCount(); ++i) {
        const ZrDbRowRef division = manager->GetDivisionAt(i)->m_kDivisionData.GetRow();
        if (division.IsEmpty())
            continue;
        const ZrDbRowRef nation = NationOf(division);
        if (nation.IsEmpty())
            continue;
        if (ZrDivisionsDataTable::GetDivisionType(division.m_uRecord) == TYPE_INTERNATIONAL) {
            international = nation;
            continue;
        }
        bool known = false;
        for (const ZrDbRowRef& n : *out)
            known = known || n == nation;
        if (!known)
            out->push_back(nation);
    }
    ZrIntroSort(out->data(), static_cast<u32>(out->size()), [](const ZrDbRowRef& a, const ZrDbRowRef& b) {
        return ZrText::CompareCStrings(LocalizeText(ZrNationsDataTable::GetName(a.m_uRecord)).CStr(),
                                       LocalizeText(ZrNationsDataTable::GetName(b.m_uRecord)).CStr()) < 0;
    });
    // A nation with national divisions keeps its place among them; the international entry goes last otherwise.
    if (!international.IsEmpty()) {
        bool listed = false;
        for (const ZrDbRowRef& n : *out)
            listed = listed || n == international;
        if (!listed)
            out->push_back(international);
    }
}

void ZrGuiInterfaceCompetition::GetCompetitions(const ZrDbRowRef& nation, std::vector<ZrDbRowRef>* out)
{
    out->clear();
    ZrDbRowVector rows;
    ZrDataQuery(ZrDivisionsDataTable::GetBound())
        .Equal(ZrDivisionsDataTable::COLUMN_NATION, nation)
        .EqualUint(ZrDivisionsDataTable::COLUMN_GAME_DIVISION, 1)
        .Select(&rows);
    for (const ZrDbRowRef& row : rows) {
        const u8 type = ZrDivisionsDataTable::GetDivisionType(row.m_uRecord);
        if (type >= 1 && type <= TYPE_INTERNATIONAL)
            out->push_back(row);
    }
    // By type; the table's order among equal types.
    for (size_t i = 1; i < out->size(); ++i)
        for (size_t j = i; j > 0 && ZrDivisionsDataTable::GetDivisionType((*out)[j].m_uRecord) <
                                        ZrDivisionsDataTable::GetDivisionType((*out)[j - 1].m_uRecord);
             --j)
            std::swap((*out)[j], (*out)[j - 1]);
}

u32 ZrGuiInterfaceCompetition::GetCompetitionIconIndex(const ZrDbRowRef& division)
{
    const ZrDbRowRef nation = NationOf(division);
    u32 n = (nation.IsEmpty() ? 0u : ZrNationsDataTable::GetGuiMultiIconIndex(nation.m_uRecord)) * 3u - 1u;
    if (ZrDivisionsDataTable::GetDivisionType(division.m_uRecord) == 1)
        n += ZrDivisionsDataTable::GetObjectiveImportance(division.m_uRecord) > 0.99f ? 2u : 1u;
    return n;
}

i32 ZrGuiInterfaceCompetition::GetTrophyIconIndex(const ZrDbRowRef& division)
{
    if (division.IsEmpty())
        return static_cast<i32>(s_uContinentalCupIcon);
    const u8 type = ZrDivisionsDataTable::GetDivisionType(division.m_uRecord);
    if (type == 2)
        return static_cast<i32>(s_uNationalCupIcon);
    if (type == TYPE_INTERNATIONAL)
        return static_cast<i32>(s_uContinentalCupIcon);
    const ZrDbRowRef nation = NationOf(division);
    return static_cast<i32>(s_uContinentalCupIcon +
                            (nation.IsEmpty() ? 0u : ZrNationsDataTable::GetGuiMultiIconIndex(nation.m_uRecord)));
}

void ZrGuiInterfaceCompetition::FillCountryDropDown(ZrDivisionManager* manager, ZrGuiDropdownMenu* dropdown,
                                                    const ZrDbRowRef& nation, bool withTexts,
                                                    std::vector<ZrDbRowRef>* countries)
{
    GetCountries(manager, countries);
    if (!dropdown)
        return;
    dropdown->Clear();
    i32 selected = 0;
    for (const ZrDbRowRef& country : *countries) {
        u32 index = 0;
        if (!dropdown->AddRow(index))
            continue;
        const ZrString16 text = LocalizeText(ZrNationsDataTable::GetInterfaceName(country.m_uRecord));
        FillCompetitionCell(dropdown->GetCellWidget(0, index), withTexts ? &text : nullptr,
                            ZrNationsDataTable::GetGuiMultiIconIndex(country.m_uRecord), country);
        if (country == nation)
            selected = static_cast<i32>(index);
    }
    dropdown->SetSelectedIndex(selected);
}

void ZrGuiInterfaceCompetition::FillCompetitionsDropDown()
{
    FillCompetitionsOf(m_pCountryDropDown
                           ? EntryRow(m_pCountryDropDown, m_aCountries, m_pCountryDropDown->GetSelectedIndex())
                           : m_kCountry);
}

void ZrGuiInterfaceCompetition::FillCompetitionsOf(const ZrDbRowRef& nation)
{
    m_kCountry = nation;
    GetCompetitions(m_kCountry, &m_aCompetitions);
    const ZrDbRowRef squad = GetUserSquad();
    ZrDivisionData last;
    const bool hasLast =
        !squad.IsEmpty() && ZrSquadData(squad.m_uRecord).GetDivisionOfLastMatch(&last) && !last.IsNull();
    i32 selected = 0;
    if (m_pCompetitionsDropDown)
        m_pCompetitionsDropDown->SetRowCount(static_cast<u32>(m_aCompetitions.size()));
    for (u32 i = 0; i < m_aCompetitions.size(); ++i) {
        const ZrDbRowRef division = m_aCompetitions[i];
        if (hasLast && division.m_uRecord == last.GetRecord())
            selected = static_cast<i32>(i);
        if (!m_pCompetitionsDropDown)
            continue;
        const ZrString16 text = LocalizeText(ZrDivisionsDataTable::GetInterfaceName(division.m_uRecord));
        FillCompetitionCell(m_pCompetitionsDropDown->GetCellWidget(0, i), &text,
                            static_cast<i32>(GetCompetitionIconIndex(division)), division);
    }
    if (m_pCompetitionsDropDown)
        m_pCompetitionsDropDown->SetSelectedIndex(selected);
    m_kCompetition = m_aCompetitions.empty() ? ZrDbRowRef{0, 0} : m_aCompetitions[u32(selected)];
    BuildCompetitionViews(m_kCompetition);
    // The drop-downs show their new entries in this frame.
    if (m_kLoaded && m_kLoaded->GetFlashMovie())
        m_kLoaded->GetFlashMovie()->AdvanceNow();
}

void ZrGuiInterfaceCompetition::SelectCountry(const ZrDbRowRef& nation)
{
    FillCountryDropDown(m_pDivisionManager, m_pCountryDropDown, nation, true, &m_aCountries);
    FillCompetitionsOf(nation);
}

void ZrGuiInterfaceCompetition::SelectCompetition(const ZrDbRowRef& division)
{
    m_kCompetition = division;
    if (m_pCompetitionsDropDown)
        for (u32 i = 0; i < m_aCompetitions.size(); ++i)
            if (m_aCompetitions[i] == division)
                m_pCompetitionsDropDown->SetSelectedIndex(static_cast<i32>(i));
    BuildCompetitionViews(division);
}

void ZrGuiInterfaceCompetition::BuildCompetitionViews(const ZrDbRowRef& division)
{
    DestroyViews(false);
    // A crest edited since the last build shows anew.
    m_kLogoValues.clear();
    // Building reads and moves no match: every squad's last results walk the calendar's rows looked up once.
    ZrCalendarRowsScope calendarRows;
    if (!m_akViews[TAB_STATISTICS])
        m_akViews[TAB_STATISTICS] = new ZrCompetitionStatisticsView(this, FindWidget("StatisticsPanel"));
    auto* statistics = static_cast<ZrCompetitionStatisticsView*>(m_akViews[TAB_STATISTICS]);
    if (division.IsEmpty()) {
        statistics->Refresh(division);
        RefreshViews();
        return;
    }
    if (ZrDivisionsDataTable::GetDivisionType(division.m_uRecord) == 1) {
        m_akViews[TAB_FIXTURES] = new ZrCompetitionFixturesView(this, FindWidget("FixturesPanel"), division);
        m_akViews[TAB_STANDINGS] = new ZrCompetitionStandingsView(this, FindWidget("StandingsPanel"), division);
        m_bStandingsEnabled = true;
        if (ZrGuiWidget* standings = FindWidget("StandingsTabButton"))
            standings->SetDisabled(false);
        statistics->Refresh(division);
        RefreshViews();
        return;
    }

    std::vector<ZrRoundData> rounds;
    ZrDivisionData(division.m_uRecord).GetRounds(&rounds);
    // A round of no fixtures has no ties to show: it is skipped (the tie count would divide by zero).
    std::vector<ZrDbRowRef> shown;
    for (const ZrRoundData& round : rounds) {
        if (ZrRoundsDataTable::GetTotFixtures(round.GetRecord()) == 0) {
            ZR_LOG(ZrLogger::WARNING, "Competition round %u has no fixtures; skipped\n", round.GetRecord());
            continue;
        }
        shown.push_back(round.GetRow());
    }
    const ZrDbRowRef active = ZrDivisionData(division.m_uRecord).GetActiveRound();
    ZrDbRowVector cups;
    ZrDivisionData::GetCupsByLabel(ZrDivisionsDataTable::GetLabel(division.m_uRecord), &cups);
    const u32 randomPot = cups.empty() ? 0 : ZrCupsDataTable::GetRandomPot(cups[0].m_uRecord);
    bool locked = false;
    bool groupStage = false;
    for (u32 i = 0; i < SUB_TAB_COUNT; ++i) {
        m_astrSubTabs[i] = ZrString16();
        m_abSubTabEnabled[i] = false;
        if (i >= shown.size())
            continue;
        const ZrDbRowRef round = shown[i];
        m_abSubTabEnabled[i] = !locked;
        m_astrSubTabs[i] = ZrCompetitionView::KeyWithNumber(ZrRoundsDataTable::GetInterfaceName(round.m_uRecord), 0);
        if (!active.IsEmpty() && active == round) {
            m_uSubTab = i == 0 ? 0 : i - 1;
            if (i + 1 == shown.size()) {
                ZrCalendarData::Matches first;
                const ZrCalendarData calendar = ZrDivisionData(division.m_uRecord).GetCurrentCalendar();
                if (!calendar.IsNull())
                    calendar.GetMatchesOfDay(ZrDivisionData(division.m_uRecord).GetRoundFirstDay(round), &first);
                if (!first.empty() && first[0].IsPlayed())
                    m_uSubTab = i;
            }
            locked = ZrSettings::GetBoolUnsafe("ZR_GUI_COMPETITION_DISABLE_NEXT_ROUND");
        }
        const u32 fixtures = ZrRoundsDataTable::GetTotFixtures(round.m_uRecord);
        u32 ties = ZrRoundsDataTable::GetTotMatch(round.m_uRecord) / fixtures;
        if (i == 0 && randomPot != 0)
            ties = randomPot;
        m_akRoundViews[i] = ZrCompetitionCupRoundView::CreateCupRoundView(this, fixtures, ties, round);
        if (m_akRoundViews[i] && ties == 1)
            m_akRoundViews[i]->SetTrophyIcon(GetTrophyIconIndex(division));
        if (fixtures > 2) {
            delete m_akViews[TAB_STANDINGS];
            m_akViews[TAB_STANDINGS] = new ZrCompetitionGroupsView(this, FindWidget("InternationalCups"), round);
            groupStage = true;
        }
    }
    m_bStandingsEnabled = groupStage;
    if (ZrGuiWidget* standings = FindWidget("StandingsTabButton"))
        standings->SetDisabled(!groupStage);
    ApplySubTabButtons();
    if (m_uTab == TAB_STANDINGS) {
        m_uTab = TAB_FIXTURES;
        if (ZrGuiWidget* fixtures = FindWidget("FixturesTabButton"))
            fixtures->SetFlashPropertyBool(COMPETITION_BUTTON_SELECTED, true);
    }
    statistics->Refresh(division);
    RefreshViews();
}

void ZrGuiInterfaceCompetition::ApplySubTabButtons()
{
    char name[16];
    for (u32 i = 0; i < SUB_TAB_COUNT; ++i) {
        std::snprintf(name, sizeof(name), "SubTab%u", i + 1);
        ZrGuiWidget* button = FindWidget(name);
        if (!button)
            continue;
        button->SetDisabled(!m_abSubTabEnabled[i]);
        // A button's text is its caption.
        button->SetPropertyString(ZrRttiKindCast<ZrGuiButton>(button) ? u32(ZrGuiButton::PROPERTY_CAPTION)
                                                                       : u32(ZrGuiWidget::PROPERTY_TEXT),
                                  m_astrSubTabs[i]);
        SetWidgetRowValue(button, m_akRoundViews[i] ? m_akRoundViews[i]->GetRound() : ZrDbRowRef{0, 0});
        // One chosen sub-tab: a button chosen for an earlier competition showed chosen beside the new one.
        if (i != m_uSubTab)
            button->SetFlashPropertyBool(COMPETITION_BUTTON_SELECTED, false);
    }
    std::snprintf(name, sizeof(name), "SubTab%u", m_uSubTab + 1);
    if (ZrGuiWidget* selected = FindWidget(name))
        selected->SetFlashPropertyBool(COMPETITION_BUTTON_SELECTED, true);
}

void ZrGuiInterfaceCompetition::RefreshViews()
{
    for (u32 k = 0; k < TAB_COUNT; ++k) {
        if (m_akViews[k]) {
            m_akViews[k]->SetVisible(false);
            continue;
        }
        for (u32 j = 0; j < SUB_TAB_COUNT; ++j)
            if (m_akRoundViews[j])
                m_akRoundViews[j]->SetVisible(k == m_uTab && j == m_uSubTab);
    }
    if (m_akViews[m_uTab])
        m_akViews[m_uTab]->SetVisible(true);
    else if (m_akRoundViews[m_uSubTab])
        m_akRoundViews[m_uSubTab]->SetVisible(true);
    m_bSubTabPanelShown = m_akViews[m_uTab] == nullptr;
    if (ZrGuiWidget* panel = FindWidget("SubtabPanel"))
        panel->SetVisible(m_bSubTabPanelShown);
    for (ZrGuiDropdownMenu* dropdown : {m_pCountryDropDown, m_pCompetitionsDropDown})
        if (dropdown)
            dropdown->CallFlashMethod(COMPETITION_DROPDOWN_REFRESH, nullptr, 0);
}

void ZrGuiInterfaceCompetition::SetTab(u32 tab)
{
    m_uTab = tab < TAB_COUNT ? tab : TAB_FIXTURES;
    RefreshViews();
}

void ZrGuiInterfaceCompetition::SetSubTab(u32 subTab)
{
    m_uSubTab = subTab < SUB_TAB_COUNT ? subTab : 0;
    RefreshViews();
}

void ZrGuiInterfaceCompetition::SetVisible(bool visible)
{
    ZrGui3dInterface::SetVisible(visible);
    if (visible && !m_akViews[TAB_FIXTURES] && !m_akViews[TAB_STANDINGS] && !m_akRoundViews[0]) {
        // The load filled the country drop-down; without one the user's nation is chosen here.
        if (m_pCountryDropDown && m_pCountryDropDown->GetRowCount() > 0)
            FillCompetitionsDropDown();
        else
            SelectCountry(GetUserNation());
    }
    ZrGuiGeneric3dWindow::Placement placement;
    placement.m_pLevel = GetLevel();
    placement.m_pVolume = "CompetitionPanelVolume";
    placement.m_pCamera = "ClubInfoPanelCamera";
    if (GetItemCount() > 0) {
        ZrSceneObject* model = GetItem(GetItemCount() - 1).m_kModel.Get();
        placement.m_pModel = model ? model->GetSceneGraphRoot() : nullptr;
    }
    ZrGuiGeneric3dWindow::RunVisibilitySequence(*this, visible, placement);
}

void ZrGuiInterfaceCompetition::OpenTeamInformation(const ZrDbRowRef& squad)
{
    ++m_uTeamInfoCalls;
    m_kLastTeamInfo = squad;
    ZrLevel* level = GetLevel();
    auto* manager = level ? static_cast<ZrPlaygroundGuiManager*>(
                                level->GetComponentByRtti(ZrPlaygroundGuiManager::GetStaticRtti()))
                          : nullptr;
    if (manager)
        manager->OpenClubInfoOf(true, this, squad);
}

void ZrGuiInterfaceCompetition::OpenMatchResults(const ZrCalendarMatchData& match)
{
    ++m_uMatchResultsCalls;
    m_kLastMatchResults = new ZrGuiInterfaceMatchResults3D(GetLevel(), match.GetRow());
    if (ZrGuiManager* manager = ZrGuiManager::Get())
        manager->OpenInterface(m_kLastMatchResults.Get());
}
