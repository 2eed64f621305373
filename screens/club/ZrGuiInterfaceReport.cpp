// ZrGuiInterfaceReport: the president's satisfaction factors and the month's matches of the user squad.
#include "screens/club/ZrGuiInterfaceReport.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataTables.h"
#include "data/ZrNonplayerData.h"
#include "data/ZrUserPersonData.h"
#include "game/app/ZrGameApplication.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiList.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMatchResult.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrGuiGeneric3dWindow.h"
#include "screens/club/ZrGuiWidgetHelpers.h"

#include <algorithm>
#include <cmath>
#include <string>

ZR_SETTING_UINT(g_uGuiMiPlus, "ZR_GUI_MI_PLUS", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiMinus, "ZR_GUI_MI_MINUS", ZrSettings::CATEGORY_TUNABLE, 2u);

namespace
{
const char* const PERCENT_LABELS[ZrGuiInterfaceReport::FACTOR_COUNT] = {
    "LeaguePercent", "TeamPercent", "SupportersPercent", "PressPercent", "TournamentPercent", "TacticsPercent",
    "AchievementsPercent"};
const char* const INDICATORS[ZrGuiInterfaceReport::FACTOR_COUNT] = {
    "LeagueIndicator", "TeamIndicator", "SupportersIndicator", "PressIndicator", "TournamentIndicator",
    "TacticsIndicator", "AchievementsIndicator"};

ZrInputTriggerName s_kReportPadB("PAD_B");

template <class T>
T* ReportAs(ZrGuiWidget* widget)
{
    return widget ? ZrRttiKindCast<T>(widget) : nullptr;
}

std::u16string ReportDecimal(u64 value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// "%1%" filled with the integer part of x × 100.
ZrString16 Percent(f32 x)
{
    const f32 scaled = std::isfinite(x) ? std::trunc(std::max(0.0f, x) * 100.0f) : 0.0f;
    const std::u16string text = ReportDecimal(static_cast<u64>(std::min(scaled, 1.0e9f))) + u"%";
    return ZrString16(text.c_str());
}

struct MonthSearch
{
    ZrDbRowRef m_kSquad;
    u32 m_uMonth;
    std::vector<std::pair<u64, u32>> m_aFound;
};
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceReport, "ZrGuiInterfaceReport", ZrGui3dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfaceReport, 6 | ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR,
                             nullptr)

ZrGuiInterfaceReport::ZrGuiInterfaceReport(ZrLevel* level)
{
    SetName(ZrString8("MonthlyReport"));
    SetLevel(level);
}

ZrGuiInterfaceReport::~ZrGuiInterfaceReport()
{
    WaitLoadJob();
    Unbind();
}

bool ZrGuiInterfaceReport::Initialise()
{
    SetStatus(ASYNCHRONOUS_LOADING);
    StartLoadJob(&m_kLoadJob);
    return true;
}

void ZrGuiInterfaceReport::LoadLayoutJob()
{
    m_kLoaded = LoadGuiFile(ZrPath(u"Flash/Gui/MeetingRoom/ZrGuiMonthlyReport.xml"));
    m_bLayoutMissing = !m_kLoaded;
    ZrGuiWindow* root = m_kLoaded ? FindChildWindow(m_kLoaded.Get(), ZrString8("PlayerStatistics"), true) : nullptr;
    if (root)
        Bind(root);
    else
        ZR_LOG_ERROR("%s", "Unable to find PlayerStatistics GUI widget\n");
    SetStatus(LOADED);
}

void ZrGuiInterfaceReport::OnLoadJobEnded()
{
    // The president's factors are the database's, read on the main thread.
    f32 factors[FACTOR_COUNT];
    ReadPresidentFactors(factors);
    WriteSatisfaction(factors);
}

void ZrGuiInterfaceReport::MarkCompleted()
{
    if (m_kLoaded && GetItemCount() == 0 && AddOnPickModel(m_kLoaded.Get(), nullptr, 1))
        SetCancelDelegate(m_kLoaded.Get(), &OnBack, this);
    ZrDbRowRef squad = m_kSquad;
    if (squad.IsEmpty())
        if (ZrGameApplication* application = ZrGameApplication::Instance())
            squad = application->GetUserCurrentSquad();
    const std::vector<MatchEntry> matches = CollectMonthMatches(squad, Today());
    // One row per match: the container starts empty.
    if (auto* container = ReportAs<ZrGuiListContainer>(Find("ListContainer")))
        container->SetRowCount(static_cast<u32>(matches.size()));
    WriteMatches(matches);
    ZrGui3dInterface::MarkCompleted();
    ZrGuiGeneric3dWindow::ShowAtCompletion(*this);
}

u32 ZrGuiInterfaceReport::Today() const
{
    if (m_uToday != 0xFFFFFFFFu)
        return m_uToday;
    const ZrTimeManagementComponent* time = ZrTimeManagementComponent::FindInLevel(GetLevel());
    ZrGameTimer* timer = time ? time->GetGameTimer() : nullptr;
    return timer ? timer->GetDate().Date() : 0;
}

void ZrGuiInterfaceReport::SetVisible(bool visible)
{
    ZrGui3dInterface::SetVisible(visible);
    ZrGuiGeneric3dWindow::Placement placement;
    placement.m_pLevel = GetLevel();
    placement.m_pModel = GetItemCount() ? GetItem(0).m_kModel->GetSceneGraphRoot() : nullptr;
    placement.m_pVolume = "ClubInfoPanelVolume";
    placement.m_pCamera = "ReportPanelCamera";
    ZrGuiGeneric3dWindow::RunSequenceOnChange(*this, visible, placement, m_bShown);
}

void ZrGuiInterfaceReport::Update()
{
    ZrGui3dInterface::Update();
    if (ZrGuiGeneric3dWindow::RefuseWithoutLayout(*this, m_bLayoutMissing,
                                                  "Flash/Gui/MeetingRoom/ZrGuiMonthlyReport.xml"))
        return;
    OnPadB(s_kReportPadB.GetBoolValue());
}

void ZrGuiInterfaceReport::OnPadB(bool active)
{
    if (active && !IsPaused())
        Close();
}

void ZrGuiInterfaceReport::Detach()
{
    SetVisible(false);
    ZrGuiGeneric3dWindow::FinishClose(*this);
    m_bShown = false;
    Unbind();
    ZrGui3dInterface::Detach();
}

void ZrGuiInterfaceReport::Close()
{
    if (ZrGuiManager* manager = ZrGuiManager::Get(); manager && manager->IsOpen(this))
        manager->CloseInterface(this);
    else
        Detach();
}

ZrGuiWidget* ZrGuiInterfaceReport::Find(const char* name) const
{
    return m_kRoot ? m_kRoot->FindChild(ZrString8(name)) : nullptr;
}

void ZrGuiInterfaceReport::Bind(ZrGuiWidget* root)
{
    Unbind();
    m_kRoot = root;
    if (!root)
        return;
    m_pClose = ReportAs<ZrGuiButton>(Find("Close"));
    if (m_pClose)
        m_pClose->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfaceReport::OnCloseClicked>(this));
    else
        ZR_LOG_ERROR("%s", "Unable to find Close GUI widget\n");
    m_pTabs = ReportAs<ZrGuiButtonGroup>(Find("TabGroup"));
    if (m_pTabs)
        m_pTabs->AddChoiceHandler(ZrGuiGroupHandler{this, &OnTab});
}

void ZrGuiInterfaceReport::Unbind()
{
    if (m_pClose)
        m_pClose->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfaceReport::OnCloseClicked>(this));
    if (m_pTabs)
        m_pTabs->RemoveChoiceHandler(ZrGuiGroupHandler{this, &OnTab});
    m_pClose = nullptr;
    m_pTabs = nullptr;
    m_kRoot = nullptr;
}

bool ZrGuiInterfaceReport::ReadPresidentFactors(f32 (&factors)[FACTOR_COUNT])
{
    std::fill(std::begin(factors), std::end(factors), 0.5f);
    if (!ZrNonplayersDataTable::GetBound())
        return false;
    ZrDbRowVector rows;
    ZrNonplayersDataTable::SelectByType(ZrNonplayerData::NONPLAYER_PRESIDENT, &rows);
    for (const ZrDbRowRef& row : rows) {
        const ZrUserPersonData person = ZrNonplayerData(row.m_uRecord).GetUserPerson();
        if (person.IsNull())
            continue;
        for (u32 i = 0; i < FACTOR_COUNT; ++i)
            factors[i] = person.GetSatisfactionFactor(i);
        return true;
    }
    return false;
}

void ZrGuiInterfaceReport::WriteSatisfaction(const f32 (&factors)[FACTOR_COUNT])
{
    for (u32 i = 0; i < FACTOR_COUNT; ++i) {
        if (ZrGuiLabel* label = ReportAs<ZrGuiLabel>(Find(PERCENT_LABELS[i])))
            label->SetText(Percent(factors[i]));
        if (auto* bar = ReportAs<ZrGuiStatusIndicator>(Find(INDICATORS[i])))
            bar->SetValueFraction(factors[i]);
    }
    if (ZrGuiMultiIcon* trend = ReportAs<ZrGuiMultiIcon>(Find("LeagueTrend")))
        trend->SetIcon(static_cast<i32>(factors[0] >= 0.5f ? g_uGuiMiPlus : g_uGuiMiMinus));
}

f32 ZrGuiInterfaceReport::ResultValue(u32 result)
{
    return result == RESULT_WON ? 1.0f : result == RESULT_DRAWN ? 0.5f : 0.0f;
}

ZrString16 ZrGuiInterfaceReport::DateText(u32 dayIndex, const ZrStringBase16& competition)
{
    // "%1/%1/%1 %1": each Arg fills the first %1 left.
    const std::u16string text = ReportDecimal(dayIndex % 31 + 1) + u"/" + ReportDecimal(dayIndex / 31 % 12 + 1) + u"/" +
                                ReportDecimal(dayIndex / 372) + u" " + std::u16string(competition.CStr());
    return ZrString16(text.c_str());
}

std::vector<ZrGuiInterfaceReport::MatchEntry> ZrGuiInterfaceReport::CollectMonthMatches(const ZrDbRowRef& squad,
                                                                                        u32 dayIndex)
{
    std::vector<MatchEntry> out;
    ZrCalendarMatchesDataTable* table = ZrCalendarMatchesDataTable::GetBound();
    if (squad.IsEmpty() || !table)
        return out;
    MonthSearch search{squad, dayIndex / 31, {}};
    table->ForEachRow(
        [](const ZrDbRowRef& row, void* user) {
            auto* s = static_cast<MonthSearch*>(user);
            const u32 r = row.m_uRecord;
            using T = ZrCalendarMatchesDataTable;
            if (T::GetSquadHome(r) != s->m_kSquad && T::GetSquadAway(r) != s->m_kSquad)
                return true;
            if (T::GetDate(r).Date() / 31 != s->m_uMonth || !ZrCalendarMatchData(r).IsPlayed())
                return true;
            s->m_aFound.emplace_back(T::GetDate(r).Date(), r);
            return true;
        },
        &search);
    std::stable_sort(search.m_aFound.begin(), search.m_aFound.end());
    using T = ZrCalendarMatchesDataTable;
    for (const auto& [day, r] : search.m_aFound) {
        MatchEntry entry;
        const ZrDbRowRef home = T::GetSquadHome(r), away = T::GetSquadAway(r);
        entry.m_strHome = home.IsEmpty() ? ZrString16() : ZrSquadsDataTable::GetName(home.m_uRecord);
        entry.m_strAway = away.IsEmpty() ? ZrString16() : ZrSquadsDataTable::GetName(away.m_uRecord);
        entry.m_uHomeScore = T::GetHomeScore(r);
        entry.m_uAwayScore = T::GetAwayScore(r);
        const bool userHome = home == squad;
        const u32 own = userHome ? entry.m_uHomeScore : entry.m_uAwayScore;
        const u32 other = userHome ? entry.m_uAwayScore : entry.m_uHomeScore;
        entry.m_uResult = own > other ? RESULT_WON : own == other ? RESULT_DRAWN : RESULT_LOST;
        entry.m_uDay = static_cast<u32>(day);
        const ZrDbRowRef calendar = T::GetCalendar(r);
        const ZrDbRowRef division =
            calendar.IsEmpty() || !ZrCalendarsDataTable::GetBound() ? ZrDbRowRef{0, 0}
                                                                    : ZrCalendarsDataTable::GetDivision(calendar.m_uRecord);
        if (!division.IsEmpty())
            entry.m_strCompetition = LocalizeText(ZrDivisionsDataTable::GetName(division.m_uRecord));
        out.push_back(entry);
    }
    return out;
}

void ZrGuiInterfaceReport::WriteMatches(const std::vector<MatchEntry>& matches)
{
    m_aRows.clear();
    auto* container = ReportAs<ZrGuiListContainer>(Find("ListContainer"));
    f32 total = 0.0f;
    u32 count = 0;
    for (u32 i = 0; i < matches.size(); ++i) {
        auto* row = container ? ReportAs<ZrGuiMatchResult>(container->GetCellWidget(0, i)) : nullptr;
        if (!row)
            continue;
        const MatchEntry& match = matches[i];
        RowShown shown;
        shown.m_uIcon = match.m_uResult;
        shown.m_fValue = ResultValue(match.m_uResult);
        shown.m_strDate = DateText(match.m_uDay, match.m_strCompetition);
        row->SetPropertyString(258, match.m_strHome);
        row->SetPropertyString(257, match.m_strAway);
        row->SetPropertyString(259, ZrString16(ReportDecimal(match.m_uHomeScore).c_str()));
        row->SetPropertyString(256, ZrString16(ReportDecimal(match.m_uAwayScore).c_str()));
        row->SetPropertyString(260, Percent(shown.m_fValue));
        row->SetPropertyString(264, shown.m_strDate);
        row->SetProgress(shown.m_fValue);
        row->SetIcon(shown.m_uIcon);
        total += shown.m_fValue;
        ++count;
        m_aRows.push_back(shown);
    }
    // A month without a match has no mean: 0 and the bar hidden.
    m_fOverall = count ? total / static_cast<f32>(count) : 0.0f;
    if (ZrGuiLabel* percent = ReportAs<ZrGuiLabel>(Find("PerformancePercentage")))
        percent->SetText(Percent(m_fOverall));
    if (auto* bar = ReportAs<ZrGuiStatusIndicator>(Find("OverallIndicator"))) {
        bar->SetValueFraction(m_fOverall);
        bar->SetVisible(count != 0);
    }
}

void ZrGuiInterfaceReport::OnTabChanged(ZrGuiButtonGroup*, ZrGuiButton* selected)
{
    if (ZrGuiLabel* title = ReportAs<ZrGuiLabel>(Find("OverallTitle")))
        title->SetTextId(ZrString8("ZR_GUI_MARKET_ROLE"));
    ZrGuiWidget* satisfaction = Find("MatchSatisfactionPanel");
    ZrGuiWidget* performances = Find("PerformancesPanel");
    if (!satisfaction || !performances || !selected)
        return;
    if (selected->GetName() == ZrString8("LeftTabButton")) {
        satisfaction->SetVisible(true);
        performances->SetVisible(false);
    } else if (selected->GetName() == ZrString8("RightTabButton")) {
        satisfaction->SetVisible(false);
        performances->SetVisible(true);
    }
}

void ZrGuiInterfaceReport::OnCloseClicked(ZrGuiWidget*, i32)
{
    Close();
}

void ZrGuiInterfaceReport::OnTab(void* self, ZrGuiButtonGroup* group, ZrGuiButton* button)
{
    static_cast<ZrGuiInterfaceReport*>(self)->OnTabChanged(group, button);
}

void ZrGuiInterfaceReport::OnBack(void* self, ZrGuiMovie*)
{
    static_cast<ZrGuiInterfaceReport*>(self)->Close();
}
