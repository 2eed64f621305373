// ZrGuiInterfaceMarket: the transfer market screen of the club grounds: the squad measured against a formation
// (regulars, best substitutes, ratings on a pitch panel), up to ten purchase wishes stored as MarketPreference rows
// and sale marks written to OnSellPlayer when the screen closes. It buys and sells nobody itself: the season's
// transfer window reads what it leaves.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrTask.h"
#include "data/ZrFormationData.h"
#include "data/ZrPlayerData.h"
#include "db/ZrDbRowRef.h"
#include "gui/ZrGui3dInterface.h"
#include "screens/club/ZrMarketWish.h"

#include <memory>
#include <unordered_map>
#include <vector>

class ZrGuiButton;
class ZrGuiLabel;
class ZrGuiPanel;
class ZrGuiScrollingList;
class ZrGuiWidget;

class ZrGuiInterfaceMarket : public ZrGui3dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ETab : i32
    {
        TAB_TEAM_ANALYSIS = 0,
        TAB_INBOUND = 1,
        TAB_OUTBOUND = 2,
        TAB_NONE = 3,
    };
    enum EInboundStep : i32
    {
        INBOUND_STEP_WISH_LIST = 0,
        INBOUND_STEP_ATTRIBUTES = 1,
        INBOUND_STEP_CONFIRM = 2,
    };
    enum ESortKind : i32
    {
        SORT_SALE_MARK = 0,
        SORT_FORMATION_POSITION = 1,
        SORT_FIRST_ROLE = 2,
        SORT_NAME = 3,
        SORT_ROLE_RATING = 4,
        SORT_OVERALL = 5,
    };
    static constexpr u32 MAX_WISHES = 10;
    static constexpr u32 TABLE_ROWS = 6;
    static constexpr u32 ATTRIBUTE_BOXES = 15;

    explicit ZrGuiInterfaceMarket(ZrLevel* level = nullptr);
    ~ZrGuiInterfaceMarket() override;

    //--- life cycle
    // The interface manager's load (StartLoading): ASYNCHRONOUS_LOADING, then Load on a mask-1 worker (inline
    // without a task scheduler).
    bool Initialise() override;
    // The layout, the wish, the widgets found and subscribed; LOADED. A missing widget fails the load (level 3);
    // the interface manager then closes the screen.
    void Load();
    // On the main thread after Load: the screen's data read and shown; a missing MarketPreference table fails the
    // load as a missing widget does.
    void OnLoadJobEnded() override;
    // What Load reads of the database: the formations, the squad, its sale marks and the stored wishes.
    void LoadScreenData();
    void MarkCompleted() override;
    void SetVisible(bool visible) override;
    void Update() override;
    void SetDisplayMode(i32 mode) override;
    void Detach() override;
    bool IsModal() const override { return false; }
    bool HasLoadFailed() const { return m_bLoadFailed; }
    ZrGuiMovie* GetLoadedMovie() const { return m_kLoaded.Get(); }

    //--- what the tests and the club-grounds manager set
    // The user's current squad: the game application's, unless set.
    ZrDbRowRef GetUserSquad() const;
    void SetUserSquad(const ZrDbRowRef& squad) { m_kUserSquad = squad; }
    // The widget under which the screen finds its widgets (the loaded movie's window by default); held, so that the
    // subscribed widgets outlive the screen's handlers.
    void SetRootWidget(ZrGuiWidget* root)
    {
        m_pRoot = root;
        m_kRootHold = root;
    }
    ZrGuiWidget* FindWidget(const char* name) const;

    //--- the screen (34.165)
    // Re-reads the formations, the squad and the sale marks (players the user did not touch take the table's
    // state), then shows the team analysis.
    void Refresh();
    void SelectTab(i32 tab);
    // Hides the screen and commits the sale marks.
    void Close();
    static i32 GetAttributeSkill(i32 index) { return 19 + index; }

    //--- formations and the pitch panel (34.166)
    void LoadFormations();
    void FillFormationsList();
    void SelectFormation(i32 index);
    void PitchPanelUpdate(i32 index);
    void PitchPanelHighlightPlayer(u32 position, bool highlighted);
    static i32 GetRatingIconIndex(i32 percent, bool highlighted);
    static ZrColor GetRatingColour(i32 percent);
    static i32 ToPercent(f32 rating) { return static_cast<i32>(rating * 100.0f); }

    //--- team analysis (34.167)
    void TeamAnalysisBuildSubstitutes();
    void TeamAnalysisUpdateTable();
    void TeamAnalysisSortByColumn(i32 column);
    void TeamAnalysisResort();
    void OnRowButtonOver(ZrGuiWidget* widget);
    void OnRowButtonOut(ZrGuiWidget* widget);
    void OnSliderChanged();
    // True when the row's player went to the statistics panel.
    bool OnRegularPressed(i32 row);
    bool OnSubstitutePressed(i32 row);
    // The slider moved by the mouse wheel as Update does (w the wheel's value).
    void ScrollTable(f32 wheel);
    // What Update reads of the input triggers each frame.
    struct FrameInput
    {
        bool m_bPadB = false;
        f32 m_fWheel = 0.0f;
        bool m_bKeyboardMouse = true;
    };
    // Update's part after the base's: nothing while paused or hidden; "PAD_B" closes; the wheel scrolls the table
    // while a row button is under the pointer in the keyboard-and-mouse mode.
    void HandleFrameInput(const FrameInput& input);

    //--- purchase wishes (34.168)
    void InboundFillRolesList();
    void InboundShowWishList();
    void InboundShowAttributes(i32 wish);
    void InboundSetAttributesComplete(bool complete);
    void InboundAddSkill(i32 attribute);
    void InboundRemoveSkill(i32 attribute);
    void InboundUpdateBuyButton();
    bool InboundStoreWish();
    void InboundDeleteWish(i32 index);
    void OnRoleSelected(i32 item);
    // The attribute box of the index ticked or unticked.
    void OnAttributeToggled(i32 attribute, bool ticked);
    // Regular (false) or substitute (true) chosen.
    void OnWishOptionChanged(bool substitute);
    void OnBuyPressed();

    //--- sale list (34.169, 34.170)
    void OutboundUpdateList();
    void OutboundSortByColumn(i32 column);
    void OutboundResort();
    void OutboundToggleSaleMark(i32 row);
    void CommitSaleMarks();
    static void SortPlayers(std::vector<ZrPlayerData>& players, i32 kind, const ZrFormationData& formation,
                            bool descending);

    //--- what the tests read
    i32 GetTab() const { return m_iTab; }
    i32 GetInboundStep() const { return m_iInboundStep; }
    i32 GetFormationIndex() const { return m_iFormation; }
    const std::vector<ZrFormationData>& GetFormations() const { return m_aFormations; }
    ZrFormationData GetCurrentFormation() const;
    const std::vector<ZrPlayerData>& GetSquadPlayers() const { return m_aSquadPlayers; }
    const std::vector<ZrPlayerData>& GetRegulars() const { return m_aRegulars; }
    const std::vector<ZrPlayerData>& GetOthers() const { return m_aOthers; }
    const std::vector<ZrPlayerData>& GetSubstitutes() const { return m_aSubstitutes; }
    const std::vector<ZrDbRowRef>& GetWishRows() const { return m_aWishRows; }
    const ZrMarketWish* GetWish() const { return m_pWish.get(); }
    i32 GetEditedWish() const { return m_iEditedWish; }
    i32 GetSelectedRole() const { return m_iSelectedRole; }
    i32 GetTeamAnalysisSortColumn() const { return m_iTeamAnalysisSortColumn; }
    bool IsTeamAnalysisSortDescending() const { return m_bTeamAnalysisSortDescending; }
    i32 GetOutboundSortColumn() const { return m_iOutboundSortColumn; }
    bool IsOutboundSortDescending() const { return m_bOutboundSortDescending; }
    bool IsMonthTipShown() const { return m_bMonthTipShown; }
    const ZrString16& GetMonthTip() const { return m_strMonthTip; }
    // The roles list's roles, item by item.
    std::vector<i32> GetListedRoles() const;
    bool IsMarked(u32 player) const;
    u32 GetStatsRequests() const { return m_uStatsRequests; }
    // Check box states the screen wrote ("attribute%1" 1..15; buy, regular, substitute).
    bool IsAttributeTicked(u32 box) const { return box < ATTRIBUTE_BOXES && m_abAttributeTicked[box]; }
    i32 GetAttributeOfBox(u32 box) const { return box < ATTRIBUTE_BOXES ? m_aiAttributeOfBox[box] : -1; }
    bool IsRegularChosen() const { return m_bRegularChosen; }
    bool IsSubstituteChosen() const { return m_bSubstituteChosen; }
    bool IsRolesListDisabled() const { return m_bRolesListDisabled; }
    bool IsSelectRoleButtonDisabled() const { return m_bSelectRoleButtonDisabled; }

private:
    struct Subscription
    {
        ZrGuiWidget* m_pWidget;
        u32 m_uCode;
        ZrGuiHandler m_kHandler;
    };
    template <class T>
    T* Find(const char* name) const;
    template <class T>
    T* FindIn(ZrGuiWidget* parent, const char* name) const;
    void Subscribe(ZrGuiWidget* widget, u32 code, ZrGuiHandlerFunction function);
    void UnsubscribeAll();
    bool PitchPanelSetup();
    bool TeamAnalysisPanelSetup();
    bool InboundPanelSetup();
    bool OutboundPanelSetup();
    void ReadSquad();
    void ReadSaleMarks(bool all);
    void ReadWishRows();
    void WriteMonthTip();
    void SetTexts(const char* name, const ZrStringBase16& text);
    void SetTextKey(const char* name, const char* key);
    void SetChecked(ZrGuiWidget* widget, bool checked);
    void SetDisabled(ZrGuiWidget* widget, bool disabled);
    void SetShown(ZrGuiWidget* widget, bool shown);
    void SetRowUserValue(ZrGuiWidget* widget, i32 value);
    static i32 UserValueOf(const ZrGuiWidget* widget);
    bool IsSubstituteWidgetChecked() const { return m_bSubstituteChosen; }
    i32 ExcludedAttribute() const { return m_iSelectedRole == 64 ? 6 : 5; }
    static const char* StepKey(i32 step);

    //--- handlers (the screen as object)
    void OnCancelPressed(ZrGuiWidget* widget, i32 value);
    void OnTabPressed(ZrGuiWidget* widget, i32 value);
    void OnTeamAnalysisColumnPressed(ZrGuiWidget* widget, i32 value);
    void OnRowOverHandler(ZrGuiWidget* widget, i32 value);
    void OnRowOutHandler(ZrGuiWidget* widget, i32 value);
    void OnRegularHandler(ZrGuiWidget* widget, i32 value);
    void OnSubstituteHandler(ZrGuiWidget* widget, i32 value);
    void OnSliderHandler(ZrGuiWidget* widget, i32 value);
    void OnFormationSelected(ZrGuiWidget* widget, i32 value);
    void OnRoleHandler(ZrGuiWidget* widget, i32 value);
    void OnBuyHandler(ZrGuiWidget* widget, i32 value);
    void OnWishOptionHandler(ZrGuiWidget* widget, i32 value);
    void OnCancelWishPressed(ZrGuiWidget* widget, i32 value);
    void OnChangeWishPressed(ZrGuiWidget* widget, i32 value);
    void OnAttributeHandler(ZrGuiWidget* widget, i32 value);
    void OnOutboundColumnPressed(ZrGuiWidget* widget, i32 value);
    void OnOutboundRowHandler(ZrGuiWidget* widget, i32 value);
    static void OnCloseHook(void* self, ZrGuiMovie* movie);

    i32 m_iInboundStep = INBOUND_STEP_WISH_LIST;
    i32 m_iTeamAnalysisSortColumn = 3;
    bool m_bTeamAnalysisSortDescending = false;
    i32 m_iOutboundSortColumn = 5;
    bool m_bOutboundSortDescending = false;
    std::unique_ptr<ZrMarketWish> m_pWish;
    i32 m_iFormation = 0;
    i32 m_iEditedWish = -1;
    ZrGuiWidget* m_pHoveredRowButton = nullptr;
    std::vector<ZrFormationData> m_aFormations;
    std::vector<ZrPlayerData> m_aSquadPlayers;
    std::vector<ZrPlayerData> m_aRegulars;
    std::vector<ZrPlayerData> m_aOthers;
    std::vector<ZrPlayerData> m_aSubstitutes;
    bool m_bMonthTipShown = false;
    ZrGuiScrollingList* m_pRolesList = nullptr;
    ZrGuiScrollingList* m_pFormationsList = nullptr;
    ZrGuiLabel* m_pSelectedRoleLabel = nullptr;
    i32 m_iSelectedRole = 0;
    i32 m_iTab = TAB_NONE;
    ZrGuiButton* m_pSelectFormationsButton = nullptr;
    ZrGuiPanel* m_pFormationsPanel = nullptr;
    ZrGuiPanel* m_pRolesPanel = nullptr;
    std::unordered_map<i32, i32> m_kRoleOfListItem;
    ZrTaskMemberJob<ZrGuiInterfaceMarket> m_kLoadJob{this, &ZrGuiInterfaceMarket::Load};
    std::vector<ZrDbRowRef> m_aWishRows;
    ZrGuiPanel* m_pTeamAnalysisPanel = nullptr;
    ZrGuiPanel* m_pInboundPanel = nullptr;
    ZrGuiPanel* m_pOutboundPanel = nullptr;
    ZrGuiButton* m_apTabButtons[3] = {};
    ZrGuiPanel* m_pPitchPanel = nullptr;

    // Beyond the market's own members: the movie, the root, the subscriptions, the marks' baseline and what the tests
    // read of the check boxes (their property 513 lives in the movie).
    ZrRefPtr<ZrGuiMovie> m_kLoaded;
    // A missing layout was told (once).
    bool m_bLayoutTold = false;
    ZrGuiWidget* m_pRoot = nullptr;
    ZrRefPtr<ZrGuiWidget> m_kRootHold;
    ZrDbRowRef m_kUserSquad{0, 0};
    std::vector<Subscription> m_aSubscriptions;
    bool m_bLoadFailed = false;
    bool m_bRegularsComputed = false;
    // Player record → the mark as the table had it when last read; a commit touches only changed marks.
    std::unordered_map<u32, bool> m_kMarkBaseline;
    ZrString16 m_strMonthTip;
    u32 m_uStatsRequests = 0;
    bool m_abAttributeTicked[ATTRIBUTE_BOXES] = {};
    i32 m_aiAttributeOfBox[ATTRIBUTE_BOXES] = {};
    bool m_bRegularChosen = false;
    bool m_bSubstituteChosen = false;
    bool m_bRolesListDisabled = false;
    bool m_bSelectRoleButtonDisabled = false;
};
