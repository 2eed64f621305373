// ZrGuiInterfaceReport: the monthly report in the president's office, a 3D window with two tabs: the president's
// seven satisfaction factors as percentages with bars (match satisfaction), and the user squad's matches of the
// current month with a rating each and their mean (performances).
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "db/ZrDbRowRef.h"
#include "core/ZrTask.h"
#include "gui/ZrGui3dInterface.h"

#include <vector>

class ZrGuiButton;
class ZrGuiButtonGroup;
class ZrGuiWidget;

class ZrGuiInterfaceReport : public ZrGui3dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 FACTOR_COUNT = 7;
    enum EResult : u32
    {
        RESULT_WON = 1,
        RESULT_DRAWN = 2,
        RESULT_LOST = 3,
    };
    // One match of the month as the performances tab shows it.
    struct MatchEntry
    {
        ZrString16 m_strHome, m_strAway;
        u32 m_uHomeScore = 0, m_uAwayScore = 0;
        u32 m_uResult = RESULT_DRAWN;
        // The date's day index (31-day months, 372-day years).
        u32 m_uDay = 0;
        ZrString16 m_strCompetition;
    };
    // What a row was given.
    struct RowShown
    {
        u32 m_uIcon = 0;
        f32 m_fValue = 0.0f;
        ZrString16 m_strDate;
    };

    explicit ZrGuiInterfaceReport(ZrLevel* level);
    ~ZrGuiInterfaceReport() override;

    //--- the interface manager's calls
    bool Initialise() override;
    // The layout, its handlers, the president's factors; status loaded.
    void LoadLayoutJob();
    // On the main thread after the job: the president's satisfaction factors.
    void OnLoadJobEnded() override;
    // The panel at "ClubInfoPanelVolume", the month's matches, completed.
    void MarkCompleted() override;
    void SetVisible(bool visible) override;
    // PAD_B closes the window while it is not paused.
    void Update() override;
    void Detach() override;

    //--- the window's steps over a widget tree (the layout's, or a test's)
    void Bind(ZrGuiWidget* root);
    void Unbind();
    // Factors in the user persons' order: results, players, supporters, press, board, tactics, achievements.
    void WriteSatisfaction(const f32 (&factors)[FACTOR_COUNT]);
    // One row per match whose row exists in "ListContainer"; the overall is the mean of their values.
    void WriteMatches(const std::vector<MatchEntry>& matches);
    void OnTabChanged(ZrGuiButtonGroup* group, ZrGuiButton* selected);
    // What Update does with the PAD_B trigger: closes while not paused.
    void OnPadB(bool active);
    void Close();

    //--- data
    // The president's factors; false (and 0.5 each) when the club has no president row.
    static bool ReadPresidentFactors(f32 (&factors)[FACTOR_COUNT]);
    // The squad's played matches in the date's month, in date order, each with its competition's name.
    static std::vector<MatchEntry> CollectMonthMatches(const ZrDbRowRef& squad, u32 dayIndex);
    // "day/month/year competition" of a day index.
    static ZrString16 DateText(u32 dayIndex, const ZrStringBase16& competition);
    static f32 ResultValue(u32 result);

    const std::vector<RowShown>& GetRowsShown() const { return m_aRows; }
    f32 GetOverall() const { return m_fOverall; }
    void SetUserSquad(const ZrDbRowRef& squad) { m_kSquad = squad; }
    // The day index the month is taken from; the level's game timer's when not set.
    void SetToday(u32 dayIndex) { m_uToday = dayIndex; }

private:
    void OnCloseClicked(ZrGuiWidget* widget, i32 value);
    static void OnTab(void* self, ZrGuiButtonGroup* group, ZrGuiButton* button);
    static void OnBack(void* self, ZrGuiMovie* movie);
    ZrGuiWidget* Find(const char* name) const;
    u32 Today() const;

    ZrRefPtr<ZrGuiMovie> m_kLoaded;
    // The load read no layout: the window says so and closes.
    bool m_bLayoutMissing = false;
    ZrRefPtr<ZrGuiWidget> m_kRoot;
    ZrGuiButton* m_pClose = nullptr;
    ZrGuiButtonGroup* m_pTabs = nullptr;
    std::vector<RowShown> m_aRows;
    f32 m_fOverall = 0.0f;
    ZrDbRowRef m_kSquad{0, 0};
    u32 m_uToday = 0xFFFFFFFFu;
    // The show sequence ran and no hiding undid it yet.
    bool m_bShown = false;
    ZrTaskMemberJob<ZrGuiInterfaceReport> m_kLoadJob{this, &ZrGuiInterfaceReport::LoadLayoutJob};
};
