// ZrGuiInterfacePlayerStats2d and ZrGuiInterfacePlayerStats3d: the player statistics screens (the HUD's overlay and
// the club grounds' 3D panel). The overlay loads "Flash\Gui\GuiPlayerStats2d.xml" and shows the chosen player:
// his data array through "_root.PlayerStatsManager.UpdatePlayerData", and the history list on its tab; the
// psychology tab is disabled for a player of another squad.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrDelegateList.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGui3dInterface.h"
#include "screens/match/ZrPlayerStatsPanel.h"
#include "screens/match/ZrPlayerStatsPortrait.h"

#include <vector>

class ZrComponentsTarget;
class ZrGuiButton;
class ZrGuiLabel;
class ZrGuiMultiIcon;
class ZrGuiStatusIndicator;
class ZrGuiMovie;
class ZrGuiScrollingList;

class ZrGuiInterfacePlayerStats2d : public ZrGui2dInterface
{
public:
    // The mode in which the HUD's panel follows the portrait bar.
    static constexpr u32 MODE_HUD = 3;

    // The layout; a layout that does not load leaves the interface without a panel (it shows nothing).
    bool Initialise() override;
    void Detach() override;
    // While shown on a player who walks the club world: his data sent again once at least 250 s of game time
    // have passed since it was last sent.
    void Update() override;
    static constexpr i64 REFRESH_SECONDS = 250;
    // The portrait scene's step per update (the interfaces update at the GUI's fixed step).
    static constexpr f32 PORTRAIT_STEP = 0.04f;
    u32 GetSendCount() const { return m_uSends; }
    void Prepare() { m_uMode = MODE_HUD; }
    u32 GetMode() const { return m_uMode; }
    // The level whose squad manager and injury manager tell his entity and injuries.
    void SetLevel(ZrComponentsTarget* level) { m_pLevel = level; }
    // A player record: his portrait taken, his data sent to the movie, then the selected tab's.
    void SetPlayer(u32 player);
    const ZrPlayerStatsPortrait& GetPortrait() const { return m_kPortrait; }
    // Waits for the portrait's load to end and shows it (as the next update would); false without one.
    bool WaitForPortrait();
    u32 GetPlayer() const { return m_uPlayer; }
    // No player shown: his portrait let go of.
    void Clear();
    void Refresh() { ++m_uRefreshes; }
    u32 GetRefreshCount() const { return m_uRefreshes; }
    // The tab buttons' handler: 0 attributes, 1 psychology, 2 history.
    void SelectTab(u32 tab);
    u32 GetTab() const { return m_uTab; }
    bool IsLoaded() const { return m_kMovie.Get() != nullptr; }
    ZrGuiMovie* GetPanelMovie() const { return m_kMovie.Get(); }

    // What was last sent, for its readers.
    const std::vector<ZrFlashValue>& GetLastPlayerData() const { return m_kPlayerData; }
    const std::vector<ZrPlayerStatsPanel::HistoryRow>& GetLastHistory() const { return m_kHistory; }
    const std::vector<ZrFlashValue>& GetLastAttributes() const { return m_kAttributes; }
    const ZrPlayerStatsPanel::Hints& GetLastHints() const { return m_kHints; }
    // The attributes tab: the stat items' values and trends sent to the movie, their labels' hints.
    void UpdatePlayerAttributes();
    bool IsPsychologyDisabled() const { return m_bPsychologyDisabled; }
    // The psychology tab's widgets from the player's user data (a player of another squad leaves them untouched).
    void UpdatePsychology();
    // The last mood icon, label text id, factor frames and vice bar states written.
    i32 GetMoodIcon() const { return m_iMoodIcon; }
    const ZrString8& GetMoodTextId() const { return m_strMoodTextId; }
    i32 GetFactorFrame(u32 element) const { return element < FACTOR_COUNT ? m_aiFactorFrames[element] : -1; }
    i32 GetViceState(u32 bar) const { return bar < VICE_COUNT ? m_aVices[bar].m_iState : -1; }

    static constexpr u32 FACTOR_COUNT = 7;
    static constexpr u32 VICE_COUNT = 6;

    ZrDelegateList m_kClosed;

private:
    // The selected tab's panel shown, the two others hidden (the movie has no tab frames of its own).
    void ShowTabPanel();
    // The loaded portrait drawn into the picture's texture; once drawn the loading panel over the picture goes.
    void OnPortraitLoaded();
    void HideLoadingPanel();
    void UpdatePlayerData();
    void UpdateHistory();
    void OnTab(ZrGuiWidget* widget, i32 value);
    void OnCancel(ZrGuiWidget* widget, i32 value);

    ZrRefPtr<ZrGuiMovie> m_kMovie;
    ZrPlayerStatsPortrait m_kPortrait;
    ZrGuiButton* m_apTabs[3] = {};
    ZrGuiButton* m_pCancel = nullptr;
    ZrGuiScrollingList* m_pHistory = nullptr;
    ZrComponentsTarget* m_pLevel = nullptr;
    struct ViceBar
    {
        ZrGuiStatusIndicator* m_pBar = nullptr;
        u32 m_uVice = 0;
        i32 m_iState = -1;
    };
    ZrGuiMultiIcon* m_pMoodIcon = nullptr;
    ZrGuiLabel* m_pMoodLabel = nullptr;
    ZrGuiMultiIcon* m_apFactors[FACTOR_COUNT] = {};
    ViceBar m_aVices[VICE_COUNT];
    i32 m_iMoodIcon = -1;
    ZrString8 m_strMoodTextId;
    i32 m_aiFactorFrames[FACTOR_COUNT] = {-1, -1, -1, -1, -1, -1, -1};
    std::vector<ZrFlashValue> m_kPlayerData;
    std::vector<ZrPlayerStatsPanel::HistoryRow> m_kHistory;
    std::vector<ZrFlashValue> m_kAttributes;
    ZrPlayerStatsPanel::Hints m_kHints;
    ZrGuiLabel* m_apValueLabels[ZrPlayerStatsPanel::STAT_ITEM_COUNT] = {};
    ZrGuiLabel* m_apSecondLabels[ZrPlayerStatsPanel::STAT_ITEM_COUNT] = {};
    u32 m_uMode = 0;
    u32 m_uPlayer = 0;
    u32 m_uRefreshes = 0;
    u32 m_uTab = 0;
    u32 m_uSends = 0;
    ZrDate m_kSentAt;
    bool m_bPsychologyDisabled = false;
};

class ZrGuiInterfacePlayerStats3d : public ZrGui3dInterface
{
public:
    void SetPlayer(u32 player) { m_uPlayer = player; }
    u32 GetPlayer() const { return m_uPlayer; }

private:
    u32 m_uPlayer = 0;
};
