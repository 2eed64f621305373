// ZrGuiInterfaceClubInfo: the 3D management screen that presents one club (logo, town, stadium, nation) with its
// squad's player list sortable by five columns, and lets the user browse any club by country and squad.
#pragma once

#include "core/ZrString.h"
#include "core/ZrTask.h"
#include "data/ZrPlayerData.h"
#include "db/ZrDbRowRef.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGui3dInterface.h"

#include <memory>
#include <vector>

class ZrDivisionManager;
class ZrShirtRenderRecord;
class ZrTaskWorkflow;
class ZrTaskWorkflowGroup;
class ZrGuiButton;
class ZrGuiButtonGroup;
class ZrGuiDropdownMenu;
class ZrGuiWidget;

class ZrGuiInterfaceClubInfo : public ZrGui3dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 COLUMN_COUNT = 5;
    enum ETab : u32
    {
        TAB_PLAYERS = 0,
        TAB_HONOURS = 1,
        TAB_NONE = 2,
    };
    // One list row as sent.
    struct Row
    {
        ZrString16 m_strShirt;
        ZrString16 m_strName;
        u32 m_uPositionIcon;
        ZrString16 m_strRole;
        f32 m_fRating;
        ZrString16 m_strNation;
    };

    ZrGuiInterfaceClubInfo(ZrLevel* level, const ZrDbRowRef& squad);
    ~ZrGuiInterfaceClubInfo() override;

    // The shirts: loading (0 by the load, 1 for a newly chosen squad) and shown (2).
    enum EShirtState : u32
    {
        SHIRTS_LOADING = 0,
        SHIRTS_RELOADING = 1,
        SHIRTS_SHOWN = 2,
    };
    static constexpr u32 SHIRT_SIZE = 256;

    void SetVisible(bool visible) override;
    // The base update, then CheckShirtsReady.
    void Update() override;
    // The interface manager's load: the division manager of the level's simulation, then the layout job on a worker
    // (inline without a task scheduler).
    bool Initialise() override;
    // Disables (false) or enables the players list, the five column headers and the two tab buttons under root.
    static void EnableListWidgets(ZrGuiWidget* root, bool enable);
    // Builds the widget tree and subscribes the handlers; touches neither the level nor the database.
    void LoadLayoutJob();
    // On the main thread: the panel on its pick model, the club filled in, then completed and hidden.
    void MarkCompleted() override;
    void Detach() override;
    ZrGuiMovie* GetLoadedMovie() const { return m_kLoaded.Get(); }
    bool IsModal() const override { return false; }
    bool HasScaleOverride() const { return m_bScaleOverride; }

    //--- what the manager hands over
    void SetSquad(const ZrDbRowRef& squad);
    void SetPlayersInert(bool inert) { m_bPlayersInert = inert; }
    bool ArePlayersInert() const { return m_bPlayersInert; }
    void SetDivisionManager(ZrDivisionManager* manager) { m_pDivisionManager = manager; }
    // The widget under which the screen finds its widgets; null leaves it without widgets.
    void SetRootWidget(ZrGuiWidget* root) { m_pRoot = root; }

    //--- the screen's steps
    // What the layout job does after loading: headers, countries, the first tab and the squad.
    void Prepare();
    void ShowSquad(const ZrDbRowRef& squad);
    void OnColumnClicked(u32 column);
    void SetTab(u32 tab);
    // Input triggers of the joypad mode: "PAD_R2" and "PAD_L2" step the tab within 0 and 1.
    void OnTabTrigger(bool right);
    // The screen's own triggers of one update, after the 3D interface's navigation.
    struct PadInput
    {
        bool m_bPadB = false, m_bForceClose = false;
        bool m_bPadR2 = false, m_bMenuRight = false, m_bPadL2 = false, m_bMenuLeft = false;
    };
    // Outside the joypad mode only "FORCE_CLOSE_MENU" counts; a paused screen, one without a window, or with its
    // window disabled does nothing. "PAD_B"/"FORCE_CLOSE_MENU" hide the screen, then "PAD_R2"/"MENU_RIGHT" and
    // "PAD_L2"/"MENU_LEFT" step the tab; the first match wins.
    void HandlePadInput(const PadInput& input, bool joypad);
    // True when the click asked for the player's statistics.
    bool OnPlayerClicked(i32 row);
    // The squads listed for the nation (a lone international division: its squads by name; else the nation's
    // squads by name that play a game division's league).
    static void GetNationSquads(const ZrDbRowRef& nation, std::vector<ZrDbRowRef>* out);
    void SelectCountry(const ZrDbRowRef& nation);
    // Three or more words keep the first and last and shorten the middle ones to initials.
    static ZrString16 ShortenStadiumName(const ZrStringBase16& text);
    static u32 GetColumnSortKind(u32 column);

    //--- what the tests read
    const ZrDbRowRef& GetSquad() const { return m_kSquad; }
    const std::vector<ZrPlayerData>& GetPlayers() const { return m_akPlayers; }
    const std::vector<Row>& GetRows() const { return m_aRows; }
    u32 GetHeaderIcon(u32 column) const { return column < COLUMN_COUNT ? m_auHeaderIcons[column] : 0; }
    u32 GetSortColumn() const { return m_uSortColumn; }
    bool GetSortFlag() const { return m_bSortFlag; }
    u32 GetTab() const { return m_uTab; }
    const ZrString16& GetCityText() const { return m_strCity; }
    const ZrString16& GetStadiumText() const { return m_strStadium; }
    const ZrString16& GetNationText() const { return m_strNation; }
    const std::vector<ZrDbRowRef>& GetSquadList() const { return m_aSquadList; }
    ZrDbRowRef GetSelectedCountry() const { return m_kCountry; }
    const std::vector<ZrDbRowRef>& GetCountries() const { return m_aCountries; }
    u32 GetShirtState() const { return m_eShirtState; }

    //--- the shirts
    // The two records (kits 0 and 1) and a new workflow group, then both shirt tasks in one workflow.
    void StartShirts();
    // Adds the kit's load task (0 home, 1 away) to the workflow; nothing without one, or when the load job's stream
    // has no parameter table.
    void StartShirtJob(u32 kit, ZrTaskWorkflow* workflow);
    // Once the loads are done: both shirts drawn and handed to the movie, the loading panel hidden; a squad chosen
    // while they loaded has its own shirts loaded next.
    void CheckShirtsReady();
    // True when no shirt load is in flight.
    bool AreShirtsLoaded();
    // After a device reset: the shown squad is forgotten and selected again, so that its shirts are drawn anew.
    void ResetScale();
    // "0x" and the row id of the squad's captain as eight upper-case hexadecimal digits (-1 without a captain).
    static ZrString16 FormatCaptainRowId(const ZrDbRowRef& squad);
    ZrShirtRenderRecord* GetShirtRecord(u32 kit) const { return kit < 2 ? m_akShirtRenders[kit].get() : nullptr; }
    const ZrDbRowRef& GetShirtSquad() const { return m_kShirtSquad; }
    bool HasPendingShirtSquad() const { return m_bShirtSquadPending; }
    u32 GetStatsRequests() const { return m_uStatsRequests; }

private:
    ZrGuiWidget* Find(const char* name) const;
    void Subscribe(bool on);
    void OnHeader(ZrGuiWidget* widget, i32 value);
    void OnCancelClicked(ZrGuiWidget* widget, i32 value);
    void OnRow(ZrGuiWidget* widget, i32 value);
    static void OnTabSelected(void* self, ZrGuiButtonGroup* group, ZrGuiButton* button);
    void OnCountrySelected(ZrGuiWidget* widget, i32 value);
    void OnTeamChosen(ZrGuiWidget* widget, i32 value);
    // Any event of either drop-down: its property 768 enables or disables the list widgets beside it.
    void OnDropDownEvent(ZrGuiWidget* widget, i32 value);
    // The squads of the nation into "CompetitionsDropDown", the shown squad selected, then that squad shown.
    void FillTeamDropDown(const ZrDbRowRef& nation);
    // The drop-downs lay their entries out again (method 523).
    void RefreshDropDowns();

    ZrRefPtr<ZrGuiMovie> m_kLoaded;
    // The load read no layout: the window says so and closes.
    bool m_bLayoutMissing = false;
    ZrTaskMemberJob<ZrGuiInterfaceClubInfo> m_kLoadJob{this, &ZrGuiInterfaceClubInfo::LoadLayoutJob};
    bool m_bSubscribed = false;
    void SortPlayers();
    void FillPlayerList();
    void WriteHeaderIcons();
    void OnTeamSelected(const ZrDbRowRef& squad);
    // The squad's shirts: loaded at once when the last ones are shown, else kept for when they are.
    void QueueShirtsOf(const ZrDbRowRef& squad);

    u32 m_uTab = TAB_NONE;
    bool m_bPlayersInert = false;
    u32 m_uSortColumn = 0;
    bool m_bSortFlag = false;
    ZrDbRowRef m_kSquad{0, 0};
    std::vector<ZrPlayerData> m_akPlayers;
    ZrDivisionManager* m_pDivisionManager = nullptr;
    u32 m_eShirtState = SHIRTS_LOADING;
    std::unique_ptr<ZrShirtRenderRecord> m_akShirtRenders[2];
    ZrTaskWorkflowGroup* m_pShirtGroup = nullptr;
    // The squad whose shirts load or show, and one chosen while they loaded.
    ZrDbRowRef m_kShirtSquad{0, 0};
    ZrDbRowRef m_kPendingShirtSquad{0, 0};
    bool m_bShirtSquadPending = false;
    bool m_bScaleOverride = false;
    // In the manager's modal stack: shown again from under another modal, it is not pushed a second time.
    bool m_bModalShown = false;
    bool m_bForceRefresh = true;

    ZrGuiWidget* m_pRoot = nullptr;
    std::vector<Row> m_aRows;
    u32 m_auHeaderIcons[COLUMN_COUNT] = {};
    ZrString16 m_strCity, m_strStadium, m_strNation;
    std::vector<ZrDbRowRef> m_aSquadList;
    std::vector<ZrDbRowRef> m_aCountries;
    ZrGuiDropdownMenu* m_pCountryDropDown = nullptr;
    ZrGuiDropdownMenu* m_pTeamDropDown = nullptr;
    ZrDbRowRef m_kCountry{0, 0};
    u32 m_uStatsRequests = 0;
};
