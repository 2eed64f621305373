// ZrPlayerStatsPanel: what the player statistics screen shows of one player, read from the career data: the
// 24-value array of "_root.PlayerStatsManager.UpdatePlayerData", his career history rows, his roles' names and
// position icons, the key skills' names and the psychology tab's frames and bar states. The order of each array is
// the movie's contract. One panel object is the content both statistics interfaces carry (the HUD's overlay and the
// grounds' 3D panel): the layout's widgets found under its root, the shown player, his data sent to the movie, the
// tabs, the psychology widgets and the live portrait.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrString.h"
#include "data/ZrPlayerData.h"
#include "gui/ZrFlashValue.h"
#include "platform/ZrTypes.h"
#include "screens/match/ZrPlayerStatsPortrait.h"

#include <array>
#include <vector>

class ZrComponentsTarget;
class ZrFlashMovie;
class ZrGuiButton;
class ZrGuiInterface;
class ZrGuiLabel;
class ZrGuiMultiIcon;
class ZrGuiObject;
class ZrGuiScrollingList;
class ZrGuiStatusIndicator;
class ZrGuiWidget;

// What the panel asks of the interface carrying it.
class ZrPlayerStatsListener
{
public:
    virtual ~ZrPlayerStatsListener() = default;
    virtual void SetCloseOnCancel(bool close) = 0;
    // The interface's own close: the 3D panel hides, the overlay tells its opener.
    virtual void Close() = 0;
    virtual void SetTab(u32 tab) = 0;
};

class ZrPlayerStatsPanel
{
public:
    static constexpr u32 TAB_ATTRIBUTES = 0;
    static constexpr u32 TAB_PSYCHOLOGY = 1;
    static constexpr u32 TAB_HISTORY = 2;
    static constexpr i64 REFRESH_SECONDS = 250;
    // The portrait scene's step per update (the interfaces update at the GUI's fixed step).
    static constexpr f32 PORTRAIT_STEP = 0.04f;
    static constexpr u32 FACTOR_COUNT = 7;
    static constexpr u32 VICE_COUNT = 6;

    static constexpr u32 PLAYER_DATA_COUNT = 24;
    static constexpr u32 HISTORY_COLUMNS = 6;
    static constexpr u32 STAT_ITEM_COUNT = 15;
    static constexpr u32 SKILL_KIND_COUNT = 16;
    using HistoryRow = std::array<ZrString16, HISTORY_COLUMNS>;

    // What the array tells beside the player's own data.
    struct Context
    {
        bool m_bHasEntity = false;        // he walks the club world
        bool m_bPsychologyLocked = false;
        bool m_bOtherSquad = false;       // his squad is not the user's current squad
        u32 m_uMoodIcon = 0;              // 0 without user data
        u32 m_uInjuryIcon = 0;
        u32 m_uCardIcon = 0;
    };

    // The role's name ("goalkeeper", "centreBack", ...; empty outside the table).
    static const char* RoleName(u32 role);
    // Its position icon: the main one for his first role, the plain one for the others; the empty icon outside.
    static u32 RolePositionIcon(u32 role, bool first);
    // The role code of a role index 0 to 15 in the transfer market's order; 0 for any other index.
    static u32 RoleCodeOfIndex(u32 index);
    // Words 1 to 3 of the record hold roles: the first equal one is removed, the later ones move forward and 46
    // fills the third place; false when none is equal.
    static bool RemoveRole(u32 words[4], u32 role);
    // The name of a key-skill code 19 to 34 (the skill columns, speed to team work); empty outside.
    static const char* KeySkillName(u32 code);

    // What the attributes array reads of his entity, by skill kind (0 speed .. 15 team work): the skill modifier and
    // whether the skills manager says the skill reached its maximum.
    struct Skills
    {
        bool m_bHasEntity = false;
        f32 m_afModifier[SKILL_KIND_COUNT] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        bool m_abAtMaximum[SKILL_KIND_COUNT] = {};
    };
    // The hints of each stat item's value label and second label (both empty without an entity).
    struct Hints
    {
        std::array<ZrString16, STAT_ITEM_COUNT> m_astrValue;
        std::array<ZrString16, STAT_ITEM_COUNT> m_astrSecond;
    };
    // Stat item i (0 .. 14): its value label's name ("partialSpeed", ...) and the skill kind it reads.
    static const char* StatItemName(u32 item);
    static u32 StatItemSkill(u32 item);
    // The text id of the finishing item's name: a goalkeeper's item reads his handling and is named so.
    static const char* FinishingNameTextId(const ZrPlayerData& player);
    // The attributes array in the movie's order: per stat item the effective value, its trend, the value and the
    // potential trend; his best role rating as a fraction (1 without a first role); the names of his first role's
    // key skills. A goalkeeper's finishing item reads his handling.
    static void BuildAttributes(const ZrPlayerData& player, const Skills& skills, std::vector<ZrFlashValue>& out,
                                Hints& hints);

    // The 24 values in the movie's order.
    static void BuildPlayerData(const ZrPlayerData& player, const Context& context, std::vector<ZrFlashValue>& out);
    // His PlayersHistory records ordered by year, market, squad and division; consecutive ones of one year and
    // squad summed into one row: season, squad, caps, assists, goals, the rating averaged over the records with caps
    // (0.00 when none has any).
    static std::vector<HistoryRow> BuildHistory(const ZrPlayerData& player);

    // The psychology tab's mood-factor frame: 1 within the first threshold, else 2 to 4 positive and 5 to 7 negative
    // by the highest threshold the factor's size exceeds.
    static u32 FactorFrame(f32 factor, const f32 thresholds[3]);
    // A vice bar's state for a level fraction v (0 to 1) between the bar's lowest and highest states.
    static u32 ViceBarState(f32 v, u32 lowest, u32 highest);
    // Tenths of a percent as the hints write them: "+1.5", "-0.3", "0.0".
    static ZrString16 Tenths(i32 tenths);

    //--- the panel object
    ZrPlayerStatsPanel() = default;
    ~ZrPlayerStatsPanel();
    ZrPlayerStatsPanel(const ZrPlayerStatsPanel&) = delete;
    ZrPlayerStatsPanel& operator=(const ZrPlayerStatsPanel&) = delete;

    // The interface carrying the panel (its owner slots and the interface the GUI manager closes on cancel).
    void SetOwner(ZrPlayerStatsListener* owner, ZrGuiInterface* ownerInterface)
    {
        m_pOwner = owner;
        m_pOwnerInterface = ownerInterface;
    }
    // The level whose squad manager, injury, activity and vice managers tell his entity and state.
    void SetLevel(ZrComponentsTarget* level) { m_pLevel = level; }
    ZrComponentsTarget* GetLevel() const { return m_pLevel; }
    // The layout's widgets found under root (the movie, or the panel window inside it), their handlers bound, the
    // picture's texture made on the renderer; the flash movie takes the two "_root.PlayerStatsManager" calls.
    bool Initialize(ZrGuiObject* root, ZrFlashMovie* flash);
    // The handlers unbound, the portrait and its texture released, the widgets forgotten.
    void Shutdown();
    bool IsInitialized() const { return m_pRoot != nullptr; }

    // A player record: with showPortrait his portrait taken (the loading panel over the picture until it is
    // drawn), his data sent to the movie, then the selected tab's.
    void UpdatePlayerData(u32 player, bool showPortrait);
    // Each update while shown: the portrait brought up to date and drawn, and a walking player's data sent again
    // once at least 250 s of game time have passed since it was last sent. Hidden, the portrait is not drawn.
    void Update(bool visible);
    // The panel hidden: the portrait's click leaves the frames at once (the scene is kept).
    void PausePortrait() { m_kPortrait.Pause(); }
    void SelectTab(u32 tab);
    u32 GetTab() const { return m_uTab; }
    void SetCloseOnCancel(bool close) { m_bCloseOnCancel = close; }
    bool IsCloseOnCancel() const { return m_bCloseOnCancel; }
    // The cancel button's road: the portrait let go of, the interface closed through the GUI manager when close on
    // cancel is set and it is open there, then the owner's Close.
    void Cancel();
    // No player shown: his portrait let go of.
    void Clear();
    // Waits for the portrait's load to end (a walking player's scene file or another player's portrait object) and
    // shows it (as the next update would); false without a portrait to show.
    bool WaitForPortrait();

    u32 GetPlayer() const { return m_uPlayer; }
    const ZrPlayerStatsPortrait& GetPortrait() const { return m_kPortrait; }
    u32 GetSendCount() const { return m_uSends; }
    // What was last sent, for its readers.
    const std::vector<ZrFlashValue>& GetLastPlayerData() const { return m_kPlayerData; }
    const std::vector<HistoryRow>& GetLastHistory() const { return m_kHistory; }
    const std::vector<ZrFlashValue>& GetLastAttributes() const { return m_kAttributes; }
    const Hints& GetLastHints() const { return m_kHints; }
    // The attributes tab: the stat items' values and trends sent to the movie, their labels' hints.
    void UpdatePlayerAttributes();
    bool IsPsychologyDisabled() const { return m_bPsychologyDisabled; }
    // The psychology tab's widgets from the player's user data (a player of another squad leaves them untouched).
    void UpdatePsychology();
    void UpdateHistory();
    // The last mood icon, label text id, factor frames and vice bar states written.
    i32 GetMoodIcon() const { return m_iMoodIcon; }
    const ZrString8& GetMoodTextId() const { return m_strMoodTextId; }
    i32 GetFactorFrame(u32 element) const { return element < FACTOR_COUNT ? m_aiFactorFrames[element] : -1; }
    i32 GetViceState(u32 bar) const { return bar < VICE_COUNT ? m_aVices[bar].m_iState : -1; }

private:
    template <class T>
    T* Find(const char* name) const;
    // The selected tab's panel shown, the two others hidden (the movie has no tab frames of its own).
    void ShowTabPanel();
    void OnPortraitLoaded();
    void HideLoadingPanel();
    void OnTab(ZrGuiWidget* widget, i32 value);
    void OnCancel(ZrGuiWidget* widget, i32 value);

    struct ViceBar
    {
        ZrGuiStatusIndicator* m_pBar = nullptr;
        u32 m_uVice = 0;
        i32 m_iState = -1;
    };

    ZrPlayerStatsListener* m_pOwner = nullptr;
    ZrGuiInterface* m_pOwnerInterface = nullptr;
    ZrComponentsTarget* m_pLevel = nullptr;
    ZrGuiObject* m_pRoot = nullptr;
    ZrFlashMovie* m_pFlash = nullptr;
    ZrPlayerStatsPortrait m_kPortrait;
    ZrGuiButton* m_apTabs[3] = {};
    ZrGuiButton* m_pCancel = nullptr;
    ZrGuiScrollingList* m_pHistory = nullptr;
    ZrGuiMultiIcon* m_pMoodIcon = nullptr;
    ZrGuiLabel* m_pMoodLabel = nullptr;
    // The finishing item's name, which a goalkeeper's handling replaces.
    ZrGuiLabel* m_pFinishingName = nullptr;
    ZrGuiMultiIcon* m_apFactors[FACTOR_COUNT] = {};
    ViceBar m_aVices[VICE_COUNT];
    ZrGuiLabel* m_apValueLabels[STAT_ITEM_COUNT] = {};
    ZrGuiLabel* m_apSecondLabels[STAT_ITEM_COUNT] = {};
    i32 m_iMoodIcon = -1;
    ZrString8 m_strMoodTextId;
    i32 m_aiFactorFrames[FACTOR_COUNT] = {-1, -1, -1, -1, -1, -1, -1};
    std::vector<ZrFlashValue> m_kPlayerData;
    std::vector<HistoryRow> m_kHistory;
    std::vector<ZrFlashValue> m_kAttributes;
    Hints m_kHints;
    u32 m_uPlayer = 0;
    u32 m_uTab = 0;
    u32 m_uSends = 0;
    ZrDate m_kSentAt;
    bool m_bPsychologyDisabled = false;
    bool m_bPsychologyLocked = false;
    bool m_bCloseOnCancel = true;
};
