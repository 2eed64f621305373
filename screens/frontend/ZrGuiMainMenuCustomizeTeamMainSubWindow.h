// ZrGuiMainMenuCustomizeTeamMainSubWindow: the team hub (kind 18): buttons to the name, logo, kit and player pages,
// Confirm that starts the career after the kit clash test, and Back that warns before changes are lost.
// ZrGuiMainMenuConfirmOrCustomizeTeamSubWindow (kind 17) beside it: keep the team and start, or customise it.
#pragma once

#include "data/ZrKitColorClash.h"
#include "screens/frontend/ZrGuiMainMenuButtonsSubWindow.h"

class ZrGuiMainMenuCustomizeTeamMainSubWindow : public ZrGuiMainMenuButtonsSubWindow
{
public:
    static constexpr u32 KIND = 18;
    enum EClash : u32
    {
        CLASH_NONE = 0,
        CLASH_PLAYERS = 1,
        CLASH_GOALKEEPERS = 2,
        CLASH_GOALKEEPER_PLAYERS = 3,
    };
    static constexpr u32 ALL_PORTIONS = 7;

    explicit ZrGuiMainMenuCustomizeTeamMainSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void BeginOpen(u32 transition) override;
    void OnOpened() override;
    // The hub shows the club's crest on the footballer's right.
    bool ShowsCrestBesideThePlayer() const override { return true; }
    void OnButtonClicked(ZrGuiButton* button, i32 argument) override;
    void OnBack(ZrGuiButton*, i32) override;
    void OnPopupClosed(u32 result) override;

    // A kit code's two main colours as the kit summary reads them, the minor second colour dropped.
    static ZrKitColorClash::Kit KitColours(const u8* code);
    // Kits 0 and 2 near: 1; kits 1 and 3 matching: 2; a goalkeeper kit matching an outfield kit: 3; else 0.
    static u32 ClashTest(const ZrKitColorClash::Kit (&kits)[4]);
    // The parameters' kits through the test; 0 without parameters or before the companion kits are made.
    u32 RunClashTest() const;
    bool IsClashWarningShown() const { return m_bClashWarning; }

private:
    void RefreshConfirm();
    void Discard();

    ZrGuiButton* m_pNameButton = nullptr;
    ZrGuiButton* m_pLogoButton = nullptr;
    ZrGuiButton* m_pKitButton = nullptr;
    ZrGuiButton* m_pPlayersButton = nullptr;
    ZrGuiButton* m_pConfirmButton = nullptr;
    ZrGuiButton* m_pBackButton = nullptr;
    bool m_bClashWarning = false;
};

class ZrGuiMainMenuConfirmOrCustomizeTeamSubWindow : public ZrGuiMainMenuButtonsSubWindow
{
public:
    static constexpr u32 KIND = 17;

    explicit ZrGuiMainMenuConfirmOrCustomizeTeamSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void OnButtonClicked(ZrGuiButton* button, i32 argument) override;
    void OnBack(ZrGuiButton*, i32) override { SetRequest(16); }

private:
    ZrGuiButton* m_pKeepButton = nullptr;
    ZrGuiButton* m_pCustomizeButton = nullptr;
    ZrGuiButton* m_pBackButton = nullptr;
};
