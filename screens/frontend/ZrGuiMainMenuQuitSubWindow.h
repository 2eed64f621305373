// ZrGuiMainMenuQuitSubWindow: the quit page (to the desktop, or in game to the title menu), each through its
// question; ZrGuiMainMenuTutorialSubWindow: the front end's tutorial page, which has no content of its own.
#pragma once

#include "screens/frontend/ZrGuiMainMenuSubWindow.h"

class ZrGuiMainMenuQuitSubWindow : public ZrGuiMainMenuAnimatedSubWindow
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    explicit ZrGuiMainMenuQuitSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void BeginOpen(u32 transition) override;
    void OnOpened() override;
    void OnBack(ZrGuiButton* button, i32 argument) override;
    void OnPopupClosed(u32 result) override;

    bool IsQuitToMainMenu() const { return m_bToMainMenu; }

private:
    void OnQuitEvent(ZrGuiWidget* widget, i32 value);
    void OnBackButtonEvent(ZrGuiWidget* widget, i32 value);
    bool InFrontEnd() const;
    void AskQuitToDesktop();

    ZrGuiButton* m_pQuitToDesktopButton = nullptr;
    ZrGuiButton* m_pQuitToMainMenuButton = nullptr;
    ZrGuiButton* m_pBackButton = nullptr;
    bool m_bToMainMenu = false;
};

class ZrGuiMainMenuTutorialSubWindow : public ZrGuiMainMenuAnimatedSubWindow
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Back and confirm in its footer; neither does anything.
    explicit ZrGuiMainMenuTutorialSubWindow(ZrGuiMainMenu* owner)
        : ZrGuiMainMenuAnimatedSubWindow(owner, BUTTON_BACK | BUTTON_CONFIRM)
    {
    }
};
