// ZrGuiInterfacePlayerStats2d and ZrGuiInterfacePlayerStats3d: the player statistics screens (the HUD's overlay and
// the club grounds' 3D panel), each carrying one player stats panel. The overlay loads
// "Flash\Gui\GuiPlayerStats2d.xml", the 3D panel "Flash\Gui\GuiPlayerStats3d.xml"; the panel shows the chosen
// player: his data array through "_root.PlayerStatsManager.UpdatePlayerData", and the history list on its tab; the
// psychology tab is disabled for a player of another squad.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrDelegateList.h"
#include "core/ZrTask.h"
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

class ZrGuiInterfacePlayerStats2d : public ZrGui2dInterface, public ZrPlayerStatsListener
{
public:
    // The mode in which the HUD's panel follows the portrait bar.
    static constexpr u32 MODE_HUD = 3;
    static constexpr i64 REFRESH_SECONDS = ZrPlayerStatsPanel::REFRESH_SECONDS;
    static constexpr f32 PORTRAIT_STEP = ZrPlayerStatsPanel::PORTRAIT_STEP;
    static constexpr u32 FACTOR_COUNT = ZrPlayerStatsPanel::FACTOR_COUNT;
    static constexpr u32 VICE_COUNT = ZrPlayerStatsPanel::VICE_COUNT;

    ZrGuiInterfacePlayerStats2d();
    // The layout; a layout that does not load leaves the interface without a panel (it shows nothing).
    bool Initialise() override;
    void Detach() override;
    // While shown: the panel's update (the live portrait, a walking player's data sent again at most once per
    // 250 s of game time).
    void Update() override;
    // Hidden, the portrait draws no more.
    void SetVisible(bool visible) override;
    u32 GetSendCount() const { return m_kPanel.GetSendCount(); }
    // The HUD keeps its overlay open and only hides it: its cancel does not close it through the GUI manager.
    void Prepare()
    {
        m_uMode = MODE_HUD;
        m_kPanel.SetCloseOnCancel(false);
    }
    u32 GetMode() const { return m_uMode; }
    void SetLevel(ZrComponentsTarget* level) { m_kPanel.SetLevel(level); }
    // A player record: his portrait taken, his data sent to the movie, then the selected tab's.
    void SetPlayer(u32 player) { m_kPanel.UpdatePlayerData(player, true); }
    ZrPlayerStatsPanel& GetPanel() { return m_kPanel; }
    const ZrPlayerStatsPortrait& GetPortrait() const { return m_kPanel.GetPortrait(); }
    bool WaitForPortrait() { return m_kPanel.WaitForPortrait(); }
    u32 GetPlayer() const { return m_kPanel.GetPlayer(); }
    void Clear() { m_kPanel.Clear(); }
    void Refresh() { ++m_uRefreshes; }
    u32 GetRefreshCount() const { return m_uRefreshes; }
    // The tab buttons' handler: 0 attributes, 1 psychology, 2 history.
    void SelectTab(u32 tab) { m_kPanel.SelectTab(tab); }
    u32 GetTab() const { return m_kPanel.GetTab(); }
    bool IsLoaded() const { return m_kMovie.Get() != nullptr; }
    ZrGuiMovie* GetPanelMovie() const { return m_kMovie.Get(); }
    const std::vector<ZrFlashValue>& GetLastPlayerData() const { return m_kPanel.GetLastPlayerData(); }
    const std::vector<ZrPlayerStatsPanel::HistoryRow>& GetLastHistory() const { return m_kPanel.GetLastHistory(); }
    const std::vector<ZrFlashValue>& GetLastAttributes() const { return m_kPanel.GetLastAttributes(); }
    const ZrPlayerStatsPanel::Hints& GetLastHints() const { return m_kPanel.GetLastHints(); }
    void UpdatePlayerAttributes() { m_kPanel.UpdatePlayerAttributes(); }
    bool IsPsychologyDisabled() const { return m_kPanel.IsPsychologyDisabled(); }
    void UpdatePsychology() { m_kPanel.UpdatePsychology(); }
    i32 GetMoodIcon() const { return m_kPanel.GetMoodIcon(); }
    const ZrString8& GetMoodTextId() const { return m_kPanel.GetMoodTextId(); }
    i32 GetFactorFrame(u32 element) const { return m_kPanel.GetFactorFrame(element); }
    i32 GetViceState(u32 bar) const { return m_kPanel.GetViceState(bar); }

    // The owner slots: the close tells the opener through the "closed" list.
    void SetCloseOnCancel(bool close) override { m_kPanel.SetCloseOnCancel(close); }
    void Close() override;
    void SetTab(u32) override {}

    ZrDelegateList m_kClosed;

private:
    ZrRefPtr<ZrGuiMovie> m_kMovie;
    ZrPlayerStatsPanel m_kPanel;
    u32 m_uMode = 0;
    u32 m_uRefreshes = 0;
};

// The grounds' 3D statistics panel: the same panel over "Flash\Gui\GuiPlayerStats3d.xml" (its window
// "PlayerStatistics"), loaded by a load job, placed at "ClubInfoPanelVolume" and looked at from
// "ClubInfoPanelCamera" while shown, modal; its cancel hides it.
class ZrGuiInterfacePlayerStats3d : public ZrGui3dInterface, public ZrPlayerStatsListener
{
public:
    static constexpr const char* LAYOUT = "Flash\\Gui\\GuiPlayerStats3d.xml";

    ZrGuiInterfacePlayerStats3d();
    ~ZrGuiInterfacePlayerStats3d() override;

    bool Initialise() override;
    void Detach() override;
    void Update() override;
    void SetVisible(bool visible) override;
    // His data sent (portrait included), then the psychology sub-panel reset to the stored tab.
    void SetPlayer(u32 player);
    u32 GetPlayer() const { return m_kPanel.GetPlayer(); }
    void SelectTab(u32 tab) { m_kPanel.SelectTab(tab); }
    ZrPlayerStatsPanel& GetPanel() { return m_kPanel; }
    const ZrPlayerStatsPanel& GetPanel() const { return m_kPanel; }
    ZrGuiMovie* GetPanelMovie() const { return m_kLoaded.Get(); }
    bool IsLayoutMissing() const { return m_bLayoutMissing; }

    void SetCloseOnCancel(bool close) override { m_kPanel.SetCloseOnCancel(close); }
    // Hides the panel.
    void Close() override { SetVisible(false); }
    void SetTab(u32 tab) override { m_uStoredTab = tab; }
    u32 GetStoredTab() const { return m_uStoredTab; }
    // The main thread's part after the load job: the panel bound to the layout's window, the movie placed on its
    // pick model; completed hidden.
    void MarkCompleted() override;

private:
    // The worker's part: the layout and its window, the panel bound to it.
    void LoadLayoutJob();

    ZrRefPtr<ZrGuiMovie> m_kLoaded;
    ZrPlayerStatsPanel m_kPanel;
    u32 m_uStoredTab = 0;
    bool m_bLayoutMissing = false;
    bool m_bShown = false;
    ZrTaskMemberJob<ZrGuiInterfacePlayerStats3d> m_kLoadJob{this, &ZrGuiInterfacePlayerStats3d::LoadLayoutJob};
};
