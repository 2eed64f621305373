// ZrTrainingGroundPunishmentReport: the ground rules screen's second panel. It reads the players' violations and the
// punishments that followed (PlayerViolations, PlayerDailyViolations) and shows one player's counts, the seven players
// who lead the violation tables and the violations of one of the last seven days. It writes nothing.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"

#include <vector>

class ZrGuiDropdownMenu;
class ZrGuiLabel;
class ZrGuiListContainer;
class ZrGuiPanel;
class ZrGuiRadioButton;
class ZrGuiStatusIndicator;
class ZrGuiWidget;

class ZrTrainingGroundPunishmentReport
{
public:
    static constexpr u32 LEADER_COUNT = 7;
    static constexpr u32 DAY_COUNT = 7;
    static constexpr u32 COUNT_KINDS = 4;

    // One listed violation.
    struct DailyRow
    {
        u32 m_uPlayer = 0;
        ZrString16 m_strSurname;
        u32 m_uRule = 0;
        // The rule's and the punishment's text keys; empty for a code without one.
        ZrString8 m_strRuleKey;
        ZrString8 m_strPunishmentKey;
    };
    // One day button: its week day and day of the month, n days before today.
    struct DayButton
    {
        ZrString16 m_strWeekDay;
        u32 m_uMonthDay = 0;
    };

    ZrTrainingGroundPunishmentReport() = default;
    ~ZrTrainingGroundPunishmentReport();
    ZrTrainingGroundPunishmentReport(const ZrTrainingGroundPunishmentReport&) = delete;
    ZrTrainingGroundPunishmentReport& operator=(const ZrTrainingGroundPunishmentReport&) = delete;

    // The report's widgets under the screen's root (missing ones are skipped) and their handlers.
    void Bind(ZrGuiWidget* root);
    void Unbind();

    // Once per opening: the squad's players in the drop-down, the first player's counts, the leaders, today's list
    // and the seven day buttons, from the date given.
    void Fill(const ZrDate& today);
    // The counts of the player (violence, respect, carelessness, lateness); zeros without his record.
    void ShowPlayerViolations(u32 playerRecord);
    // The violations of the day that many days before today.
    void FillDailyReport(u32 daysBefore);
    // The daily view shown (the statistics hidden), or the reverse.
    void ShowDailyInfo();
    void ShowStatistics();

    //--- what the report computed, for the widgets and for tests
    // The player of the first PlayerViolations record when sorted by the leader's column (0 when the table is
    // empty); ties go to the first record in table order.
    static u32 FindLeader(u32 leader);
    // The rule's text key (violence 1, respect 2, carelessness 4, lateness 8), the punishment's (0, 1, 2, 255);
    // empty for any other code.
    static const char* RuleTextKey(u32 rule);
    static const char* PunishmentTextKey(u32 punishment);
    // The violations recorded on the date's day.
    static std::vector<DailyRow> CollectDailyRows(const ZrDate& day);
    // The button's date: today less that many whole days.
    static ZrDate DayBefore(const ZrDate& today, u32 daysBefore);

    const std::vector<DailyRow>& GetDailyRows() const { return m_kDailyRows; }
    const DayButton& GetDayButton(u32 daysBefore) const { return m_akDays[daysBefore]; }
    u32 GetCount(u32 kind) const { return m_auCounts[kind]; }
    u32 GetShownDay() const { return m_uShownDay; }
    bool IsDailyInfoShown() const { return m_bDailyShown; }
    const std::vector<u32>& GetSquadPlayers() const { return m_kPlayers; }

private:
    void OnHeaderLeft(ZrGuiWidget*, i32);
    void OnHeaderRight(ZrGuiWidget*, i32);
    void OnPlayerSelected(ZrGuiWidget*, i32);
    void OnDayClicked(ZrGuiWidget* button, i32);
    void BindHandlers(bool on);

    ZrGuiWidget* m_pRoot = nullptr;
    ZrGuiRadioButton* m_apHeader[2] = {nullptr, nullptr};
    ZrGuiPanel* m_pStatistics = nullptr;
    ZrGuiPanel* m_pDaily = nullptr;
    ZrGuiDropdownMenu* m_pPlayers = nullptr;
    ZrGuiLabel* m_apCountLabels[COUNT_KINDS] = {};
    ZrGuiStatusIndicator* m_apCountBars[COUNT_KINDS] = {};
    ZrGuiLabel* m_apLeaders[LEADER_COUNT] = {};
    ZrGuiListContainer* m_pList = nullptr;
    ZrGuiRadioButton* m_apDayButtons[DAY_COUNT] = {};
    ZrGuiLabel* m_apDayDates[DAY_COUNT] = {};
    ZrGuiLabel* m_apDayTexts[DAY_COUNT] = {};
    bool m_bBound = false;

    ZrDate m_kToday;
    std::vector<u32> m_kPlayers;
    u32 m_auCounts[COUNT_KINDS] = {};
    std::vector<DailyRow> m_kDailyRows;
    DayButton m_akDays[DAY_COUNT];
    u32 m_uShownDay = 0;
    bool m_bDailyShown = true;
};
