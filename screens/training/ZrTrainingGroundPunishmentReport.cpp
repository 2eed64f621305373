// ZrTrainingGroundPunishmentReport: the violation counts, leaders and daily list of the ground rules screen.
#include "screens/training/ZrTrainingGroundPunishmentReport.h"

#include "core/ZrColor.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "gui/ZrGuiDropdownMenu.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiRadioButton.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiWidget.h"
#include "rtti/ZrRttiClass.h"

#include <string>

namespace
{
template <class T>
T* ReportWidget(ZrGuiWidget* root, const std::string& name)
{
    ZrGuiWidget* widget = root ? root->FindChild(ZrString8(name.c_str())) : nullptr;
    return widget ? ZrRttiKindCast<T>(widget) : nullptr;
}

ZrString16 ReportDecimal(u64 value)
{
    const std::string digits = std::to_string(value);
    return ZrString16(std::u16string(digits.begin(), digits.end()).c_str());
}

// The leaders' columns and orders: player01 has the fewest violations, the others the most of their column.
struct ReportLeaderColumn
{
    u32 m_uColumn;
    bool m_bAscending;
};
constexpr ReportLeaderColumn REPORT_LEADERS[ZrTrainingGroundPunishmentReport::LEADER_COUNT] = {
    {ZrPlayerViolationsDataTable::COLUMN_TOT_VIOLATIONS, true},
    {ZrPlayerViolationsDataTable::COLUMN_TOT_PUNISHED, false},
    {ZrPlayerViolationsDataTable::COLUMN_TOT_VIOLATIONS, false},
    {ZrPlayerViolationsDataTable::COLUMN_VIOLENT_BEHAVIOUR, false},
    {ZrPlayerViolationsDataTable::COLUMN_LATENESS, false},
    {ZrPlayerViolationsDataTable::COLUMN_NOCARE, false},
    {ZrPlayerViolationsDataTable::COLUMN_RESPECT_OF_THE_TEAM, false},
};

ZrString16 ReportSurname(u32 playerRecord)
{
    return playerRecord && ZrPlayersDataTable::GetBound() ? ZrPlayersDataTable::GetSurname(playerRecord) : ZrString16();
}

const ZrColor REPORT_TODAY_COLOUR(0.0f, 204.0f / 255.0f, 1.0f);
} // namespace

ZrTrainingGroundPunishmentReport::~ZrTrainingGroundPunishmentReport()
{
    Unbind();
}

void ZrTrainingGroundPunishmentReport::Bind(ZrGuiWidget* root)
{
    Unbind();
    m_pRoot = root;
    if (!root)
        return;
    m_apHeader[0] = ReportWidget<ZrGuiRadioButton>(root, "HeaderLeftButton");
    m_apHeader[1] = ReportWidget<ZrGuiRadioButton>(root, "HeaderRightButton");
    m_pStatistics = ReportWidget<ZrGuiPanel>(root, "StatisticsPanel");
    m_pDaily = ReportWidget<ZrGuiPanel>(root, "DailyInfoPanel");
    m_pPlayers = ReportWidget<ZrGuiDropdownMenu>(root, "dropdownRulesList");
    const char* const kinds[COUNT_KINDS] = {"violence", "respect", "carelessness", "lateness"};
    const char* const bars[COUNT_KINDS] = {"Violence", "Respect", "Carelessness", "Lateness"};
    for (u32 k = 0; k < COUNT_KINDS; ++k) {
        m_apCountLabels[k] = ReportWidget<ZrGuiLabel>(root, std::string(kinds[k]) + "TextNumber");
        m_apCountBars[k] = ReportWidget<ZrGuiStatusIndicator>(root, std::string(bars[k]) + "Indicator");
    }
    for (u32 i = 0; i < LEADER_COUNT; ++i)
        m_apLeaders[i] = ReportWidget<ZrGuiLabel>(root, "player0" + std::to_string(i + 1));
    m_pList = ReportWidget<ZrGuiListContainer>(root, "DailyReportList");
    for (u32 k = 0; k < DAY_COUNT; ++k) {
        const std::string day = "day0" + std::to_string(k + 1);
        m_apDayButtons[k] = ReportWidget<ZrGuiRadioButton>(root, day + "Button");
        m_apDayDates[k] = ReportWidget<ZrGuiLabel>(root, day + "TextDate");
        m_apDayTexts[k] = ReportWidget<ZrGuiLabel>(root, day + "Text");
    }
    BindHandlers(true);
}

void ZrTrainingGroundPunishmentReport::Unbind()
{
    BindHandlers(false);
    m_pRoot = nullptr;
    m_apHeader[0] = m_apHeader[1] = nullptr;
    m_pStatistics = m_pDaily = nullptr;
    m_pPlayers = nullptr;
    m_pList = nullptr;
    for (u32 k = 0; k < COUNT_KINDS; ++k) {
        m_apCountLabels[k] = nullptr;
        m_apCountBars[k] = nullptr;
    }
    for (u32 i = 0; i < LEADER_COUNT; ++i)
        m_apLeaders[i] = nullptr;
    for (u32 k = 0; k < DAY_COUNT; ++k)
        m_apDayButtons[k] = nullptr, m_apDayDates[k] = nullptr, m_apDayTexts[k] = nullptr;
}

void ZrTrainingGroundPunishmentReport::BindHandlers(bool on)
{
    if (on == m_bBound)
        return;
    m_bBound = on;
    const auto button = [on](ZrGuiRadioButton* radio, const ZrGuiHandler& handler) {
        if (!radio)
            return;
        if (on)
            radio->AddButtonHandler(516, handler);
        else
            radio->RemoveButtonHandler(516, handler);
    };
    button(m_apHeader[0], ZrBind<&ZrTrainingGroundPunishmentReport::OnHeaderLeft>(this));
    button(m_apHeader[1], ZrBind<&ZrTrainingGroundPunishmentReport::OnHeaderRight>(this));
    for (ZrGuiRadioButton* day : m_apDayButtons)
        button(day, ZrBind<&ZrTrainingGroundPunishmentReport::OnDayClicked>(this));
    if (m_pPlayers) {
        const ZrGuiHandler selected = ZrBind<&ZrTrainingGroundPunishmentReport::OnPlayerSelected>(this);
        if (on)
            m_pPlayers->AddSelectionHandler(selected);
        else
            m_pPlayers->RemoveSelectionHandler(selected);
    }
}

const char* ZrTrainingGroundPunishmentReport::RuleTextKey(u32 rule)
{
    switch (rule) {
    case 1: return "ZR_GUI_TRAINING_GROUND_VIOLENCE";
    case 2: return "ZR_GUI_TRAINING_GROUND_RESPECT";
    case 4: return "ZR_GUI_TRAINING_GROUND_CARELESSNESS";
    case 8: return "ZR_GUI_TRAINING_GROUND_LATENESS";
    default: return "";
    }
}

const char* ZrTrainingGroundPunishmentReport::PunishmentTextKey(u32 punishment)
{
    switch (punishment) {
    case 0: return "ZR_GUI_TRAINING_GROUND_PUNISHMENT_RIGHT";
    case 1: return "ZR_GUI_TRAINING_GROUND_PUNISHMENT_GRACED";
    case 2: return "ZR_GUI_TRAINING_GROUND_PUNISHMENT_OVERPUNISHED";
    case 255: return "ZR_GUI_TRAINING_GROUND_PUNISHMENT_NONE";
    default: return "";
    }
}

u32 ZrTrainingGroundPunishmentReport::FindLeader(u32 leader)
{
    ZrDataTable* table = ZrPlayerViolationsDataTable::GetBound();
    if (!table || leader >= LEADER_COUNT)
        return 0;
    const ReportLeaderColumn& order = REPORT_LEADERS[leader];
    ZrDbColumn* column = table->GetColumn(order.m_uColumn);
    u32 best = 0;
    u64 bestValue = 0;
    for (u32 slot = 0, n = table->GetRowCount(); slot < n; ++slot) {
        const ZrDbRowRef row = table->GetRowAt(slot);
        if (!row.m_uRecord)
            continue;
        const u64 value = ZrDataTable::ReadField<u32>(column, row.m_uRecord);
        if (!best || (order.m_bAscending ? value < bestValue : value > bestValue)) {
            best = row.m_uRecord;
            bestValue = value;
        }
    }
    return best ? ZrPlayerViolationsDataTable::GetPlayer(best).m_uRecord : 0;
}

ZrDate ZrTrainingGroundPunishmentReport::DayBefore(const ZrDate& today, u32 daysBefore)
{
    ZrDate day = today;
    day.AddDifference(ZrDateDifference(-static_cast<i64>(daysBefore) * 86400));
    return day;
}

std::vector<ZrTrainingGroundPunishmentReport::DailyRow> ZrTrainingGroundPunishmentReport::CollectDailyRows(
    const ZrDate& day)
{
    std::vector<DailyRow> rows;
    ZrDataTable* table = ZrPlayerDailyViolationsDataTable::GetBound();
    if (!table)
        return rows;
    using D = ZrPlayerDailyViolationsDataTable;
    for (u32 slot = 0, n = table->GetRowCount(); slot < n; ++slot) {
        const ZrDbRowRef row = table->GetRowAt(slot);
        // The whole day: a row of the same day of an earlier month is not the day's.
        if (!row.m_uRecord || D::GetDayIndex(row.m_uRecord) != day.Date())
            continue;
        DailyRow out;
        out.m_uPlayer = D::GetPlayer(row.m_uRecord).m_uRecord;
        out.m_strSurname = ReportSurname(out.m_uPlayer);
        out.m_uRule = D::GetViolatedRule(row.m_uRecord);
        out.m_strRuleKey = ZrString8(RuleTextKey(out.m_uRule));
        out.m_strPunishmentKey = ZrString8(PunishmentTextKey(D::GetPunishment(row.m_uRecord)));
        rows.push_back(out);
    }
    return rows;
}

void ZrTrainingGroundPunishmentReport::Fill(const ZrDate& today)
{
    m_kToday = today;
    m_kPlayers.clear();
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    if (!user.IsNull()) {
        ZrPlayerList players;
        user.GetSquad().GetPlayers(players);
        for (const ZrPlayerData& player : players)
            m_kPlayers.push_back(player.GetRecord());
    }
    if (m_pPlayers) {
        m_pPlayers->Clear();
        const ZrPlayerList shown = [this] {
            ZrPlayerList list;
            for (u32 record : m_kPlayers)
                list.push_back(ZrPlayerData(record));
            return list;
        }();
        for (const ZrPlayerData& player : shown) {
            u32 index = 0;
            if (!m_pPlayers->AddRow(index))
                continue;
            if (auto* cell = ZrRttiKindCast<ZrGuiLabel>(m_pPlayers->GetCellWidget(0, index)))
                cell->SetText(player.GetCompactName());
        }
        m_pPlayers->SetSelectedIndex(0);
    }
    ShowPlayerViolations(m_kPlayers.empty() ? 0 : m_kPlayers[0]);
    for (u32 i = 0; i < LEADER_COUNT; ++i) {
        const u32 leader = FindLeader(i);
        // Without a record the label keeps the layout's text.
        if (leader && m_apLeaders[i])
            m_apLeaders[i]->SetText(ReportSurname(leader));
    }
    FillDailyReport(0);
    for (u32 n = 0; n < DAY_COUNT; ++n) {
        const ZrDate day = DayBefore(today, n);
        DayButton& shown = m_akDays[n];
        shown.m_strWeekDay = day.GetWeekDayName(1);
        shown.m_uMonthDay = day.GetMonthDay();
        const u32 k = DAY_COUNT - 1 - n;
        if (m_apDayDates[k])
            m_apDayDates[k]->SetText(shown.m_strWeekDay);
        if (m_apDayTexts[k])
            m_apDayTexts[k]->SetText(ReportDecimal(shown.m_uMonthDay));
        if (n == 0) {
            if (m_apDayDates[k])
                m_apDayDates[k]->SetColor(REPORT_TODAY_COLOUR);
            if (m_apDayTexts[k])
                m_apDayTexts[k]->SetColor(REPORT_TODAY_COLOUR);
        }
        if (m_apDayButtons[k])
            m_apDayButtons[k]->SetSelected(n == 0);
    }
}

void ZrTrainingGroundPunishmentReport::ShowPlayerViolations(u32 playerRecord)
{
    for (u32& count : m_auCounts)
        count = 0;
    if (playerRecord && ZrPlayerViolationsDataTable::GetBound()) {
        ZrDbRowVector rows;
        ZrPlayerViolationsDataTable::SelectByPlayer(ZrDbRowRef::FromRecord(playerRecord), &rows);
        if (!rows.empty()) {
            const u32 r = rows[0].m_uRecord;
            m_auCounts[0] = ZrPlayerViolationsDataTable::GetViolentBehaviour(r);
            m_auCounts[1] = ZrPlayerViolationsDataTable::GetRespectOfTheTeam(r);
            m_auCounts[2] = ZrPlayerViolationsDataTable::GetNocare(r);
            m_auCounts[3] = ZrPlayerViolationsDataTable::GetLateness(r);
        }
    }
    for (u32 k = 0; k < COUNT_KINDS; ++k) {
        if (m_apCountLabels[k])
            m_apCountLabels[k]->SetText(ReportDecimal(m_auCounts[k]));
        if (m_apCountBars[k])
            m_apCountBars[k]->SetFlashPropertyInt(ZrGuiStatusIndicator::PROPERTY_VALUE, static_cast<i32>(m_auCounts[k]));
    }
}

void ZrTrainingGroundPunishmentReport::FillDailyReport(u32 daysBefore)
{
    m_uShownDay = daysBefore;
    m_kDailyRows = CollectDailyRows(DayBefore(m_kToday, daysBefore));
    if (!m_pList)
        return;
    m_pList->Clear();
    for (const DailyRow& row : m_kDailyRows) {
        u32 index = 0;
        if (!m_pList->AddRow(index))
            continue;
        if (auto* icon = ZrRttiKindCast<ZrGuiMultiIcon>(m_pList->GetCellWidget(1, index)))
            icon->SetIcon(static_cast<i32>(row.m_uRule));
        if (auto* name = ZrRttiKindCast<ZrGuiLabel>(m_pList->GetCellWidget(0, index)))
            name->SetText(row.m_strSurname);
        if (auto* rule = ZrRttiKindCast<ZrGuiLabel>(m_pList->GetCellWidget(2, index)); rule && !row.m_strRuleKey.IsEmpty())
            rule->SetTextId(row.m_strRuleKey);
        if (auto* punishment = ZrRttiKindCast<ZrGuiLabel>(m_pList->GetCellWidget(3, index));
            punishment && !row.m_strPunishmentKey.IsEmpty())
            punishment->SetTextId(row.m_strPunishmentKey);
    }
}

void ZrTrainingGroundPunishmentReport::ShowDailyInfo()
{
    m_bDailyShown = true;
    if (m_pStatistics)
        m_pStatistics->SetVisible(false);
    if (m_pDaily)
        m_pDaily->SetVisible(true);
}

void ZrTrainingGroundPunishmentReport::ShowStatistics()
{
    m_bDailyShown = false;
    if (m_pStatistics)
        m_pStatistics->SetVisible(true);
    if (m_pDaily)
        m_pDaily->SetVisible(false);
}

void ZrTrainingGroundPunishmentReport::OnHeaderLeft(ZrGuiWidget*, i32)
{
    ShowDailyInfo();
}

void ZrTrainingGroundPunishmentReport::OnHeaderRight(ZrGuiWidget*, i32)
{
    ShowStatistics();
}

void ZrTrainingGroundPunishmentReport::OnPlayerSelected(ZrGuiWidget*, i32)
{
    const i32 index = m_pPlayers ? m_pPlayers->GetSelectedIndex() : -1;
    if (index >= 0 && static_cast<size_t>(index) < m_kPlayers.size())
        ShowPlayerViolations(m_kPlayers[static_cast<size_t>(index)]);
}

void ZrTrainingGroundPunishmentReport::OnDayClicked(ZrGuiWidget* button, i32)
{
    for (u32 k = 0; k < DAY_COUNT; ++k)
        if (m_apDayButtons[k] && m_apDayButtons[k] == button)
            FillDailyReport(DAY_COUNT - 1 - k);
}
