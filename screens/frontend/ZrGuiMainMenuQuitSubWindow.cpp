// ZrGuiMainMenuQuitSubWindow: the two quit buttons, their questions and the answers turned into requests.
#include "screens/frontend/ZrGuiMainMenuQuitSubWindow.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiPanel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/frontend/ZrMainMenuTexts.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenuQuitSubWindow, "ZrGuiMainMenuQuitSubWindow", ZrGuiMainMenuAnimatedSubWindow,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiMainMenuQuitSubWindow, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenuTutorialSubWindow, "ZrGuiMainMenuTutorialSubWindow",
                             ZrGuiMainMenuAnimatedSubWindow, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMainMenuTutorialSubWindow, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZrGuiMainMenuQuitSubWindow::ZrGuiMainMenuQuitSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuAnimatedSubWindow(owner, BUTTON_BACK)
{
}

bool ZrGuiMainMenuQuitSubWindow::InFrontEnd() const
{
    return !GetOwner() || GetOwner()->GetVariant() == ZrGuiMainMenu::VARIANT_FRONT_END;
}

bool ZrGuiMainMenuQuitSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuAnimatedSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindPanel("QuitClip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    ZrGuiButton* desktop = FindButton("QuitToDesktopButton", clip, true);
    ZrGuiButton* menu = desktop ? FindButton("QuitToMainMenuButton", clip, true) : nullptr;
    ZrGuiButton* back = menu ? FindButton("quitClipBackBtn", clip, true) : nullptr;
    if (!back)
        return false;
    m_pQuitToDesktopButton = desktop;
    m_pQuitToMainMenuButton = menu;
    m_pBackButton = back;
    desktop->EnableEventHandler(ZrBind<&ZrGuiMainMenuQuitSubWindow::OnQuitEvent>(this), true);
    menu->EnableEventHandler(ZrBind<&ZrGuiMainMenuQuitSubWindow::OnQuitEvent>(this), true);
    back->EnableEventHandler(ZrBind<&ZrGuiMainMenuQuitSubWindow::OnBackButtonEvent>(this), true);
    return true;
}

void ZrGuiMainMenuQuitSubWindow::Shutdown()
{
    for (ZrGuiButton* button : {m_pQuitToDesktopButton, m_pQuitToMainMenuButton})
        if (button)
            button->EnableEventHandler(ZrBind<&ZrGuiMainMenuQuitSubWindow::OnQuitEvent>(this), false);
    if (m_pBackButton)
        m_pBackButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuQuitSubWindow::OnBackButtonEvent>(this), false);
    m_pQuitToDesktopButton = m_pQuitToMainMenuButton = m_pBackButton = nullptr;
    ZrGuiMainMenuAnimatedSubWindow::Shutdown();
}

void ZrGuiMainMenuQuitSubWindow::BeginOpen(u32 transition)
{
    ZrGuiMainMenuAnimatedSubWindow::BeginOpen(transition);
    if (InFrontEnd())
        for (ZrGuiButton* button : {m_pQuitToDesktopButton, m_pQuitToMainMenuButton, m_pBackButton})
            if (button)
                button->SetVisible(false);
}

void ZrGuiMainMenuQuitSubWindow::AskQuitToDesktop()
{
    m_bToMainMenu = false;
    ShowPopup(ZrMainMenuText("ZR_GUI_MAIN_MENU_QUIT_TO_DESKTOP_POPUP_TITLE"),
              ZrMainMenuText("ZR_GUI_MAIN_MENU_QUIT_TO_DESKTOP_POPUP_BODY"),
              POPUP_CONFIRM | POPUP_CANCEL);
}

void ZrGuiMainMenuQuitSubWindow::OnOpened()
{
    if (InFrontEnd()) {
        // The front end asks at once: the question is the page.
        SetButtons(0);
        AskQuitToDesktop();
    }
    ZrGuiMainMenuAnimatedSubWindow::OnOpened();
}

void ZrGuiMainMenuQuitSubWindow::OnQuitEvent(ZrGuiWidget* widget, i32)
{
    if (widget == m_pQuitToDesktopButton) {
        AskQuitToDesktop();
        return;
    }
    m_bToMainMenu = true;
    ShowPopup(ZrMainMenuText("ZR_GUI_MAIN_MENU_QUIT_TO_MAIN_MENU_POPUP_TITLE"),
                    ZrMainMenuText("ZR_GUI_MAIN_MENU_QUIT_TO_MAIN_MENU_POPUP_BODY"),
                    POPUP_CONFIRM | POPUP_CANCEL);
}

void ZrGuiMainMenuQuitSubWindow::OnBackButtonEvent(ZrGuiWidget* widget, i32 value)
{
    OnBack(ZrRttiKindCast<ZrGuiButton>(widget), value);
}

void ZrGuiMainMenuQuitSubWindow::OnBack(ZrGuiButton*, i32)
{
    SetRequest(1);
}

void ZrGuiMainMenuQuitSubWindow::OnPopupClosed(u32 result)
{
    ZrGuiMainMenuAnimatedSubWindow::OnPopupClosed(result);
    if (result == POPUP_RESULT_CANCEL)
        SetRequest(1);
    else
        SetRequest(m_bToMainMenu ? REQUEST_QUIT_TO_MAIN_MENU : REQUEST_QUIT_TO_DESKTOP);
}
