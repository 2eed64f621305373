// ZrGuiInterfaceCompetition: the 3D management screen of the season's competitions: a country and a competition
// chosen from the running season's divisions, three tabs (fixtures, standings, statistics) and up to six cup-round
// sub-tabs, each drawn by a view rebuilt whenever the competition changes.
#pragma once

#include "core/ZrTask.h"
#include "db/ZrDbRowRef.h"
#include "data/ZrCalendarMatchData.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGui3dInterface.h"
#include "screens/match/ZrGuiInterfaceMatchResults3D.h"

#include <unordered_map>
#include <vector>

class ZrCompetitionCupRoundView;
class ZrGuiButton;
class ZrGuiButtonGroup;
class ZrCompetitionView;
class ZrDivisionManager;
class ZrGuiDropdownMenu;
class ZrGuiWidget;

class ZrGuiInterfaceCompetition : public ZrGui3dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ETab : u32
    {
        TAB_FIXTURES = 0,
        TAB_STANDINGS = 1,
        TAB_STATISTICS = 2,
        TAB_COUNT = 3,
    };
    static constexpr u32 SUB_TAB_COUNT = 6;

    explicit ZrGuiInterfaceCompetition(ZrLevel* level = nullptr);
    ~ZrGuiInterfaceCompetition() override;

    void SetVisible(bool visible) override;
    // The interface manager's load: ASYNCHRONOUS_LOADING, the division manager of the level's simulation, then the
    // layout job on a worker (inline without a task scheduler).
    bool Initialise() override;
    // Builds the widget tree and subscribes the handlers; touches neither the level nor the database.
    void LoadLayoutJob();
    // On the main thread after the job: the country drop-down from the season's divisions.
    void OnLoadJobEnded() override;
    // On the main thread: the panel on its pick model, then completed.
    void MarkCompleted() override;
    void SetDisplayMode(i32 mode) override;
    void Detach() override;
    ZrGuiMovie* GetLoadedMovie() const { return m_kLoaded.Get(); }
    // Never holds a show back.
    bool IsModal() const override { return false; }

    //--- what the views read
    ZrDivisionManager* GetDivisionManager() const { return m_pDivisionManager; }
    void SetDivisionManager(ZrDivisionManager* manager) { m_pDivisionManager = manager; }
    // The user's current squad: the game application's, unless set.
    ZrDbRowRef GetUserSquad() const;
    void SetUserSquad(const ZrDbRowRef& squad) { m_kUserSquad = squad; }
    // The widget under which the views find their panels; null leaves the views without widgets.
    ZrGuiWidget* GetRootWidget() const { return m_pRoot; }
    void SetRootWidget(ZrGuiWidget* root) { m_pRoot = root; }
    ZrGuiWidget* FindWidget(const char* name) const;
    // A squad's crest as the lists take it, built once per squad while the views stand: every fixtures page and the
    // table show the same clubs again.
    const ZrFlashValue& GetLogoValue(const ZrDbRowRef& squad);

    //--- countries and competitions
    // The nations of the season's divisions: national ones by localised name, then the international entry.
    static void GetCountries(ZrDivisionManager* manager, std::vector<ZrDbRowRef>* out);
    // The nation's game divisions of types 1 to 3, by type.
    static void GetCompetitions(const ZrDbRowRef& nation, std::vector<ZrDbRowRef>* out);
    static u32 GetCompetitionIconIndex(const ZrDbRowRef& division);
    static i32 GetTrophyIconIndex(const ZrDbRowRef& division);
    // The nation of the user's last match's division, else the squad's own.
    ZrDbRowRef GetUserNation() const;
    // The countries of the manager's divisions as drop-down cells (text when asked, flag icon, the nation row as
    // user value), the nation's entry selected (the first when it is not listed). The club information screen
    // fills its country drop-down through it too. Without a drop-down only the list is made.
    static void FillCountryDropDown(ZrDivisionManager* manager, ZrGuiDropdownMenu* dropdown, const ZrDbRowRef& nation,
                                    bool withTexts, std::vector<ZrDbRowRef>* countries);
    // The competitions of the selected country as cells (name, icon, division row), the user's last match's
    // division selected (else the first), then the views built for the selection.
    void FillCompetitionsDropDown();
    // Chooses the country (its competitions listed, the user's division or the first chosen) and builds the views.
    void SelectCountry(const ZrDbRowRef& nation);
    void SelectCompetition(const ZrDbRowRef& division);
    ZrGuiDropdownMenu* GetCountryDropDown() const { return m_pCountryDropDown; }
    ZrGuiDropdownMenu* GetCompetitionsDropDown() const { return m_pCompetitionsDropDown; }
    const std::vector<ZrDbRowRef>& GetCountryList() const { return m_aCountries; }
    const std::vector<ZrDbRowRef>& GetCompetitionList() const { return m_aCompetitions; }
    ZrDbRowRef GetSelectedCountry() const { return m_kCountry; }
    ZrDbRowRef GetSelectedCompetition() const { return m_kCompetition; }

    //--- views
    void BuildCompetitionViews(const ZrDbRowRef& division);
    void RefreshViews();
    void SetTab(u32 tab);
    void SetSubTab(u32 subTab);
    u32 GetTab() const { return m_uTab; }
    u32 GetSubTab() const { return m_uSubTab; }
    ZrCompetitionView* GetView(u32 tab) const { return tab < TAB_COUNT ? m_akViews[tab] : nullptr; }
    ZrCompetitionCupRoundView* GetRoundView(u32 i) const { return i < SUB_TAB_COUNT ? m_akRoundViews[i] : nullptr; }
    bool IsStandingsTabEnabled() const { return m_bStandingsEnabled; }
    bool IsSubTabEnabled(u32 i) const { return i < SUB_TAB_COUNT && m_abSubTabEnabled[i]; }
    const ZrString16& GetSubTabText(u32 i) const { return m_astrSubTabs[i < SUB_TAB_COUNT ? i : 0]; }
    bool IsSubTabPanelShown() const { return m_bSubTabPanelShown; }

    //--- what the views open
    // The club information of the squad, players inert, this screen as the caller. Counted for the tests.
    void OpenTeamInformation(const ZrDbRowRef& squad);
    void OpenMatchResults(const ZrCalendarMatchData& match);
    u32 GetTeamInformationCalls() const { return m_uTeamInfoCalls; }
    ZrDbRowRef GetLastTeamInformation() const { return m_kLastTeamInfo; }
    u32 GetMatchResultsCalls() const { return m_uMatchResultsCalls; }
    ZrGuiInterfaceMatchResults3D* GetLastMatchResults() const { return m_kLastMatchResults.Get(); }

private:
    void DestroyViews(bool withStatistics);
    void Subscribe(bool on);
    void OnCancelClicked(ZrGuiWidget* widget, i32 value);
    void OnCountryChosen(ZrGuiWidget* widget, i32 value);
    void OnCompetitionChosen(ZrGuiWidget* widget, i32 value);
    // The row of a drop-down entry: the cell's user value, else the list's entry at that index.
    static ZrDbRowRef EntryRow(ZrGuiDropdownMenu* dropdown, const std::vector<ZrDbRowRef>& list, i32 index);
    void FillCompetitionsOf(const ZrDbRowRef& nation);
    void ApplySubTabButtons();
    void OnStep(ZrGuiWidget* widget, i32 value);
    void OnList(ZrGuiWidget* widget, i32 value);
    static void OnTabSelected(void* self, ZrGuiButtonGroup* group, ZrGuiButton* button);
    static void OnSubTabSelected(void* self, ZrGuiButtonGroup* group, ZrGuiButton* button);

    ZrRefPtr<ZrGuiMovie> m_kLoaded;
    ZrTaskMemberJob<ZrGuiInterfaceCompetition> m_kLoadJob{this, &ZrGuiInterfaceCompetition::LoadLayoutJob};
    bool m_bSubscribed = false;

    ZrDivisionManager* m_pDivisionManager = nullptr;
    ZrGuiWidget* m_pRoot = nullptr;
    ZrGuiDropdownMenu* m_pCountryDropDown = nullptr;
    ZrGuiDropdownMenu* m_pCompetitionsDropDown = nullptr;
    ZrDbRowRef m_kUserSquad{0, 0};
    u32 m_uTab = TAB_FIXTURES;
    u32 m_uSubTab = 0;
    ZrCompetitionView* m_akViews[TAB_COUNT] = {};
    ZrCompetitionCupRoundView* m_akRoundViews[SUB_TAB_COUNT] = {};
    bool m_abSubTabEnabled[SUB_TAB_COUNT] = {};
    ZrString16 m_astrSubTabs[SUB_TAB_COUNT];
    bool m_bStandingsEnabled = false;
    bool m_bSubTabPanelShown = false;
    std::vector<ZrDbRowRef> m_aCountries;
    std::vector<ZrDbRowRef> m_aCompetitions;
    ZrDbRowRef m_kCountry{0, 0};
    ZrDbRowRef m_kCompetition{0, 0};
    u32 m_uTeamInfoCalls = 0;
    ZrDbRowRef m_kLastTeamInfo{0, 0};
    u32 m_uMatchResultsCalls = 0;
    ZrRefPtr<ZrGuiInterfaceMatchResults3D> m_kLastMatchResults;
    std::unordered_map<u32, ZrFlashValue> m_kLogoValues;
};
