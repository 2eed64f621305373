// ZrGuiMainMenuMatchOptionsSubWindow: the in-match options (tactical editor, replay, skip the match, the camera
// choice); ZrGuiMainMenuMatchCameraSettingsSubWindow: the choice of the default match camera.
#pragma once

#include "core/ZrRefPtr.h"
#include "rtti/ZrEventMessage.h"
#include "screens/frontend/ZrGuiMainMenuButtonsSubWindow.h"
#include "screens/match/cameras/ZrMatchCameraManager.h"

class ZrComponentsTarget;
class ZrLevel;

class ZrGuiMainMenuMatchOptionsSubWindow : public ZrGuiMainMenuButtonsSubWindow
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    explicit ZrGuiMainMenuMatchOptionsSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void OnMenuCompleted() override;
    void OnOpened() override;
    void OnBack(ZrGuiButton*, i32) override { SetRequest(1); }
    void OnConfirm(ZrGuiButton*, i32) override { SetRequest(1); }
    void OnHome(ZrGuiButton*, i32) override { SetRequest(1); }
    void OnPopupClosed(u32 result) override;

    bool IsPending() const { return m_bPending; }
    // The level of the running match, whose activity tells whether the tactical editor may open (none: never).
    void SetMatchLevel(ZrLevel* level) { m_pMatchLevel = level; }
    // The replay recorder's recorded milliseconds and its permission; neither answers yet, so the replay stays
    // disabled.
    static u32 GetRecordedReplayTime() { return 0; }
    static bool IsReplayAllowed() { return false; }
    // Whether the match level's activity lets the user open the tactical editor now.
    bool IsTacticalEditorAllowed() const;

private:
    void OnActionEvent(ZrGuiWidget* widget, i32 value);
    void OnCloseFinished(ZrGuiWidget* widget, i32 value);
    void RefreshButtons();
    static void Post(const ZrEventMessage& message);

    ZrGuiButton* m_pTacticalEditorButton = nullptr;
    ZrGuiButton* m_pSkipMatchButton = nullptr;
    ZrGuiButton* m_pReplayButton = nullptr;
    ZrEventMessage m_kPendingMessage;
    bool m_bPending = false;
    ZrGuiButton* m_pBackButton = nullptr;
    bool m_bListeningClose = false;
    ZrLevel* m_pMatchLevel = nullptr;
};

class ZrGuiMainMenuMatchCameraSettingsSubWindow : public ZrGuiMainMenuAnimatedSubWindow
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    explicit ZrGuiMainMenuMatchCameraSettingsSubWindow(ZrGuiMainMenu* owner);

    bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow) override;
    void Shutdown() override;
    void CollectSavedSettings(std::vector<ZrString8>& keys) override;
    void OnOpened() override;
    void OnBack(ZrGuiButton* button, i32 argument) override;

    // The level whose components hold the match's camera manager (none outside a match).
    void SetMatchLevel(ZrComponentsTarget* level) { m_pLevel = level; }
    u32 GetChosenCamera() const { return m_uChosen; }

private:
    void OnCameraEvent(ZrGuiWidget* widget, i32 value);
    void OnBackButtonEvent(ZrGuiWidget* widget, i32 value);

    u32 m_uChosen = 0;
    ZrRefPtr<ZrMatchCameraManager> m_kCameraManager;
    ZrGuiButton* m_pBackButton = nullptr;
    ZrGuiButton* m_apCameraButtons[4] = {};
    ZrComponentsTarget* m_pLevel = nullptr;
};
