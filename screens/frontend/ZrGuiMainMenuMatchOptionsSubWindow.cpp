// ZrGuiMainMenuMatchOptionsSubWindow: the actions posted at once or after the page's close animation, the skip
// question; the match camera page's camera buttons and its setting.
#include "screens/frontend/ZrGuiMainMenuMatchOptionsSubWindow.h"

#include "animation/ZrReplayTimeLineManager.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiMainMenuSubWindowManager.h"
#include "gui/ZrGuiPanel.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActivity.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "screens/frontend/ZrMainMenuTexts.h"
#include "screens/match/cameras/ZrMatchCameraManager.h"

#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenuMatchOptionsSubWindow, "ZrGuiMainMenuMatchOptionsSubWindow",
                             ZrGuiMainMenuButtonsSubWindow, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMainMenuMatchOptionsSubWindow, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenuMatchCameraSettingsSubWindow, "ZrGuiMainMenuMatchCameraSettingsSubWindow",
                             ZrGuiMainMenuAnimatedSubWindow, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMainMenuMatchCameraSettingsSubWindow, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)


namespace
{
constexpr u32 OPTIONS_PROPERTY_FRAME_LABEL = 517;
} // namespace

//-----------------------------------------------------------------------------
// match options
//-----------------------------------------------------------------------------

ZrGuiMainMenuMatchOptionsSubWindow::ZrGuiMainMenuMatchOptionsSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuButtonsSubWindow(owner, BUTTON_BACK, MODE_NONE)
{
}

bool ZrGuiMainMenuMatchOptionsSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuButtonsSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindPanel("matchOptionsClip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    if (!AddButton("SettingsMatchCameraButton", 11))
        return false;
    m_pTacticalEditorButton = FindButton("tacticalEditorBtn", clip, true);
    m_pSkipMatchButton = m_pTacticalEditorButton ? FindButton("skipMatchBtn", clip, true) : nullptr;
    m_pReplayButton = m_pSkipMatchButton ? FindButton("replayBtn", clip, true) : nullptr;
    m_pBackButton = m_pReplayButton ? FindButton("matchOptionsBackBtn", clip, true) : nullptr;
    if (!m_pBackButton)
        return false;
    for (ZrGuiButton* button : {m_pTacticalEditorButton, m_pSkipMatchButton, m_pReplayButton, m_pBackButton})
        button->EnableEventHandler(ZrBind<&ZrGuiMainMenuMatchOptionsSubWindow::OnActionEvent>(this), true);
    return true;
}

void ZrGuiMainMenuMatchOptionsSubWindow::Shutdown()
{
    for (ZrGuiButton* button : {m_pTacticalEditorButton, m_pSkipMatchButton, m_pReplayButton, m_pBackButton})
        if (button)
            button->EnableEventHandler(ZrBind<&ZrGuiMainMenuMatchOptionsSubWindow::OnActionEvent>(this), false);
    if (m_bListeningClose && GetAnimationManager())
        GetAnimationManager()->RemoveSecondHandler(ZrBind<&ZrGuiMainMenuMatchOptionsSubWindow::OnCloseFinished>(this));
    m_bListeningClose = false;
    m_pTacticalEditorButton = m_pSkipMatchButton = m_pReplayButton = m_pBackButton = nullptr;
    m_bPending = false;
    ZrGuiMainMenuButtonsSubWindow::Shutdown();
}

void ZrGuiMainMenuMatchOptionsSubWindow::OnMenuCompleted()
{
    if (!m_bListeningClose && GetAnimationManager()) {
        GetAnimationManager()->AddSecondHandler(ZrBind<&ZrGuiMainMenuMatchOptionsSubWindow::OnCloseFinished>(this));
        m_bListeningClose = true;
    }
}

bool ZrGuiMainMenuMatchOptionsSubWindow::IsTacticalEditorAllowed() const
{
    const ZrMatchActivity* activity = ZrMatchActivity::FindInLevel(m_pMatchLevel);
    return activity && activity->CanOpenTacticalEditor();
}

void ZrGuiMainMenuMatchOptionsSubWindow::RefreshButtons()
{
    const bool replay =
        GetRecordedReplayTime() >= u32(g_iReplayTimeManagerTimeMin > 0 ? g_iReplayTimeManagerTimeMin : 0) &&
        IsReplayAllowed();
    const struct
    {
        ZrGuiButton* m_pButton;
        bool m_bUsable;
    } rows[] = {{m_pReplayButton, replay}, {m_pTacticalEditorButton, IsTacticalEditorAllowed()}};
    // Usable again at a later opening: a button refused once (before the kick-off) must not stay refused.
    for (const auto& row : rows) {
        if (!row.m_pButton)
            continue;
        row.m_pButton->SetDisabled(!row.m_bUsable);
        if (!row.m_bUsable)
            row.m_pButton->SetFlashPropertyString8(OPTIONS_PROPERTY_FRAME_LABEL, ZrConstString8("unselected"));
    }
}

void ZrGuiMainMenuMatchOptionsSubWindow::OnOpened()
{
    ZrGuiMainMenuButtonsSubWindow::OnOpened();
    RefreshButtons();
}

void ZrGuiMainMenuMatchOptionsSubWindow::Post(const ZrEventMessage& message)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || !events->PostMessage(message))
        ZR_LOG_WARNING("Cannot queue a new message while shutting down.\n");
}

void ZrGuiMainMenuMatchOptionsSubWindow::OnActionEvent(ZrGuiWidget* widget, i32)
{
    if (widget == m_pTacticalEditorButton) {
        ZrEventMessage message(&g_kEventGameMatchStartupTacticalEditor, nullptr);
        Post(message);
        SetRequest(1);
    } else if (widget == m_pReplayButton) {
        m_kPendingMessage = ZrEventMessage(&g_kEventGameMatchReplayStart, nullptr);
        m_kPendingMessage.SetParameter(1);
        m_bPending = true;
        SetRequest(1);
    } else if (widget == m_pSkipMatchButton) {
        ShowPopup(ZrMainMenuText("ZR_GUI_MAIN_MENU_SKIP_MATCH_POPUP_TITLE"),
                        ZrMainMenuText("ZR_GUI_MAIN_MENU_SKIP_MATCH_POPUP_BODY"), POPUP_CONFIRM | POPUP_CANCEL);
    } else if (widget == m_pBackButton) {
        SetRequest(1);
    }
}

void ZrGuiMainMenuMatchOptionsSubWindow::OnPopupClosed(u32 result)
{
    ZrGuiMainMenuButtonsSubWindow::OnPopupClosed(result);
    RefreshButtons();
    if (result == POPUP_RESULT_CANCEL) {
        SetRequest(6);
        return;
    }
    m_kPendingMessage = ZrEventMessage(&g_kEventGameMatchSkip, nullptr);
    m_bPending = true;
    SetRequest(1);
}

// Posted once the menu is gone, so the match reacts without it.
void ZrGuiMainMenuMatchOptionsSubWindow::OnCloseFinished(ZrGuiWidget*, i32)
{
    if (!m_bPending)
        return;
    m_bPending = false;
    Post(m_kPendingMessage);
}

//-----------------------------------------------------------------------------
// match camera
//-----------------------------------------------------------------------------

ZrGuiMainMenuMatchCameraSettingsSubWindow::ZrGuiMainMenuMatchCameraSettingsSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuAnimatedSubWindow(owner, BUTTON_BACK)
{
}

bool ZrGuiMainMenuMatchCameraSettingsSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuAnimatedSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindPanel("matchCameraOptionsClip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    for (u32 n = 4; n >= 1; --n) {
        // A missing camera button is logged and skipped.
        ZrGuiButton* button = FindButton(("CameraButton" + std::to_string(n)).c_str(), clip, true);
        m_apCameraButtons[n - 1] = button;
        if (button)
            button->EnableEventHandler(ZrBind<&ZrGuiMainMenuMatchCameraSettingsSubWindow::OnCameraEvent>(this), true);
    }
    m_pBackButton = FindButton("matchCameraBackBtn", clip, true);
    if (!m_pBackButton)
        return false;
    m_pBackButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuMatchCameraSettingsSubWindow::OnBackButtonEvent>(this),
                                      true);
    return true;
}

void ZrGuiMainMenuMatchCameraSettingsSubWindow::Shutdown()
{
    for (ZrGuiButton*& button : m_apCameraButtons) {
        if (button)
            button->EnableEventHandler(ZrBind<&ZrGuiMainMenuMatchCameraSettingsSubWindow::OnCameraEvent>(this), false);
        button = nullptr;
    }
    if (m_pBackButton)
        m_pBackButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuMatchCameraSettingsSubWindow::OnBackButtonEvent>(this),
                                          false);
    m_pBackButton = nullptr;
    m_kCameraManager = nullptr;
    ZrGuiMainMenuAnimatedSubWindow::Shutdown();
}

void ZrGuiMainMenuMatchCameraSettingsSubWindow::CollectSavedSettings(std::vector<ZrString8>& keys)
{
    keys.assign(1, ZrString8("ZR_MATCH_CAMERA_DEFAULT"));
}

void ZrGuiMainMenuMatchCameraSettingsSubWindow::OnOpened()
{
    ZrGuiMainMenuAnimatedSubWindow::OnOpened();
    m_kCameraManager = m_pLevel ? ZrMatchCameraManager::FindInLevel(m_pLevel) : nullptr;
    m_uChosen = 0;
}

void ZrGuiMainMenuMatchCameraSettingsSubWindow::OnCameraEvent(ZrGuiWidget* widget, i32)
{
    if (!m_kCameraManager)
        return;
    for (u32 n = 1; n <= 4; ++n)
        if (m_apCameraButtons[n - 1] == widget) {
            m_uChosen = n;
            // Camera n is the match's camera kind n, as the match screen's camera keys choose it.
            if (m_kCameraManager->GetCameraMode() != n)
                m_kCameraManager->SetCameraMode(n);
        }
}

void ZrGuiMainMenuMatchCameraSettingsSubWindow::OnBackButtonEvent(ZrGuiWidget* widget, i32 value)
{
    OnBack(ZrRttiKindCast<ZrGuiButton>(widget), value);
}

void ZrGuiMainMenuMatchCameraSettingsSubWindow::OnBack(ZrGuiButton*, i32)
{
    if (m_uChosen != 0) {
        // The setting holds the camera kind (camera n is kind n), as the match reads it.
        ZrSettings::SetUint("ZR_MATCH_CAMERA_DEFAULT", ZrSettings::RIGHTS_INSTALL, m_uChosen);
        m_kSettingsChanged.Invoke2Pointers(this, nullptr);
    }
    SetRequest(6);
}
