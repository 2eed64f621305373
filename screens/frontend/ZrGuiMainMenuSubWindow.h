// ZrGuiMainMenuSubWindow: the base of every page of the main menu: the shared footer (home, back, back arrow,
// confirm, trash), the modal warning popup, the open/close state machine and the request code by which a page asks
// the menu for another page or a command; ZrGuiMainMenuAnimatedSubWindow plays the page's open and close animations
// through the sub-window manager widget inside the page's clip.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiObject.h"

#include <vector>

class ZrGuiButton;
class ZrGuiLabel;
class ZrGuiMainMenu;
class ZrGuiMainMenuSubWindowManager;
class ZrGuiPanel;
class ZrGuiWidget;
class ZrKitEditorLogoEntity;
class ZrKitEditorPlayerEntity;
class ZrKitEditorTransitionEffectEntity;
class ZrMainMenuNewGameParametersWithEvents;
class ZrCameraController;
class ZrTaskJob;
class ZrTaskWorkflow;

class ZrGuiMainMenuSubWindow : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EState : u32
    {
        STATE_OPENING = 0,
        STATE_OPEN = 1,
        STATE_CLOSING = 2,
        STATE_CLOSED = 3,
    };
    // Footer mask bits.
    enum EButton : u32
    {
        BUTTON_HOME = 0x1,
        BUTTON_BACK = 0x2,
        BUTTON_CONFIRM = 0x4,
        BUTTON_TRASH = 0x8,
        BUTTON_BACK_ARROW = 0x10,
    };
    // Popup button bits and the results OnPopupClosed receives.
    enum EPopup : u32
    {
        POPUP_CONFIRM = 0x1,
        POPUP_CANCEL = 0x2,
        POPUP_RESULT_CONFIRM = 1,
        POPUP_RESULT_CANCEL = 2,
        POPUP_RESULT_DISMISSED = 255,
    };
    // Page kinds 0 to 28 (28 the empty entry), then the request codes.
    static constexpr u32 KIND_COUNT = 29;
    static constexpr u32 KIND_EMPTY = 28;
    enum ERequest : i32
    {
        REQUEST_RESERVED = 29,
        REQUEST_NONE = 30,
        REQUEST_QUIT_TO_DESKTOP = 31,
        REQUEST_QUIT_TO_MAIN_MENU = 32,
        REQUEST_START_NEW_GAME = 33,
        REQUEST_LOAD_GAME = 34,
        REQUEST_BACK_TO_GAME = 35,
    };

    ZrGuiMainMenuSubWindow(ZrGuiMainMenu* owner, u32 buttons);
    ~ZrGuiMainMenuSubWindow() override;
    ZrGuiMainMenuSubWindow(const ZrGuiMainMenuSubWindow&) = delete;
    ZrGuiMainMenuSubWindow& operator=(const ZrGuiMainMenuSubWindow&) = delete;

    //--- what the main menu calls
    // Finds the footer and the popup (each widget required; a miss logs "Unable to find %s GUI widget").
    virtual bool Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow);
    virtual void Shutdown();
    virtual void OnMenuCompleted() {}
    // "CANCEL" closes a popup that has a cancel button, else presses back; then the pending request once, else 30.
    virtual i32 Update();
    virtual void SetKitEditorPlayerEntity(ZrKitEditorPlayerEntity*) {}
    virtual void SetKitEditorLogoEntity(ZrKitEditorLogoEntity*) {}
    virtual void SetTransitionEffectEntity(ZrKitEditorTransitionEffectEntity*) {}
    virtual void SetCameraController(ZrCameraController*) {}
    // The base page owns no settings: clears the set.
    virtual void CollectSavedSettings(std::vector<ZrString8>& keys) { keys.clear(); }
    virtual void RefreshTexts() {}
    virtual void OnDatabaseChanged() {}
    virtual bool PostInitialize() { return true; }
    virtual void BeginOpen(u32 transition);
    virtual void BeginClose(u32 transition);
    virtual void OnOpened();
    virtual void OnClosed();
    virtual void OnParametersAttached(ZrMainMenuNewGameParametersWithEvents*) {}
    virtual void OnParametersDetached(ZrMainMenuNewGameParametersWithEvents*) {}
    virtual void OnBack(ZrGuiButton*, i32) {}
    virtual void OnConfirm(ZrGuiButton*, i32) {}
    virtual void OnHome(ZrGuiButton*, i32) {}
    virtual void OnTrash(ZrGuiButton*, i32) {}
    virtual void OnPopupShown() {}
    // Enables the content clip and the footer panel again.
    virtual void OnPopupClosed(u32 result);

    void Open(u32 transition, bool immediate);
    void Close(u32 transition, bool immediate);
    // Detaches the held object (also when it is the same one), then attaches the new one.
    void SetNewGameParameters(ZrMainMenuNewGameParametersWithEvents* parameters);
    // The kind's breadcrumb suffix; null for 27, 28 and any other value.
    static const char* GetSubWindowName(u32 kind);

    EState GetState() const { return m_eState; }
    u32 GetButtons() const { return m_uButtons; }
    // The footer mask the next OnOpened shows.
    void SetButtons(u32 buttons) { m_uButtons = buttons; }
    u32 GetPopupButtons() const { return m_uPopupButtons; }
    ZrGuiMainMenu* GetOwner() const { return m_pOwner; }
    ZrGuiWidget* GetContentClip() const { return m_pContentClip; }
    ZrMainMenuNewGameParametersWithEvents* GetNewGameParameters() const { return m_pNewGameParameters; }
    ZrTaskWorkflow* GetBackgroundWorkflow() const { return m_pBackgroundWorkflow; }
    ZrGuiPanel* GetPopupClip() const { return m_pPopupClip; }
    ZrGuiPanel* GetFooterPanel() const { return m_pFooterPanel; }
    ZrGuiButton* GetFooterButton(u32 bit) const;
    // Sets the request the next Update returns.
    void SetRequest(i32 request) { m_iRequest = request; }

    //--- services for the pages
    // Stores the clip; a clip is hidden and disabled.
    void SetContentClip(ZrGuiWidget* clip);
    // Direct children of parent (FindButton depth first when recursive) of the wanted class; a miss logs.
    ZrGuiPanel* FindPanel(const char* name, ZrGuiWidget* parent);
    ZrGuiLabel* FindLabel(const char* name, ZrGuiWidget* parent);
    ZrGuiButton* FindButton(const char* name, ZrGuiWidget* parent, bool recursive);
    void ShowPopup(const ZrStringBase16& title, const ZrStringBase16& text, u32 buttons);
    void SetPopupTexts(const ZrStringBase16& title, const ZrStringBase16& text);
    // Closes the popup with result 255.
    void DismissPopup();
    // Waits for the previous job, then runs this one on a worker (affinity 1) in a workflow of its own.
    void RunInBackground(ZrTaskJob* job);
    // Visibility; when visible property 513 = selected, and frame label 516 "up" when not selected.
    static void ShowOption(ZrGuiButton* button, bool visible, bool selected);

    // Each called as (listener, this page, null).
    ZrDelegateList m_kSettingsChanged;
    ZrDelegateList m_kOpened;
    ZrDelegateList m_kClosed;

protected:
    ZrGuiMainMenuSubWindowManager* FindPopupManager(ZrGuiWidget* popup);

private:
    void OnHomeEvent(ZrGuiWidget* widget, i32 value);
    void OnTrashEvent(ZrGuiWidget* widget, i32 value);
    void OnBackEvent(ZrGuiWidget* widget, i32 value);
    void OnConfirmEvent(ZrGuiWidget* widget, i32 value);
    void OnPopupConfirmEvent(ZrGuiWidget* widget, i32 value);
    void OnPopupCancelEvent(ZrGuiWidget* widget, i32 value);
    void OnPopupOpenFinished(ZrGuiWidget* widget, i32 value);
    void OnPopupCloseFinished(ZrGuiWidget* widget, i32 value);
    void ClosePopup(u32 result);
    void DisarmPopup();
    void StopListeningPopupOpened();
    void StopListeningPopupClosed();
    void RemoveFooterHandlers();
    void ReleaseWorkflow();

    u32 m_uButtons;
    ZrGuiMainMenu* m_pOwner;
    ZrGuiWidget* m_pContentClip = nullptr;
    i32 m_iRequest = REQUEST_NONE;
    EState m_eState = STATE_CLOSED;
    ZrGuiButton* m_pHomeButton = nullptr;
    ZrGuiButton* m_pTrashButton = nullptr;
    ZrGuiButton* m_pBackArrowButton = nullptr;
    ZrGuiButton* m_pBackButton = nullptr;
    ZrGuiButton* m_pConfirmButton = nullptr;
    ZrGuiPanel* m_pFooterPanel = nullptr;
    ZrGuiPanel* m_pBackAndConfirmPanel = nullptr;
    ZrGuiPanel* m_pPopupClip = nullptr;
    ZrGuiMainMenuSubWindowManager* m_pPopupAnimation = nullptr;
    ZrGuiLabel* m_pPopupTitle = nullptr;
    ZrGuiLabel* m_pPopupText = nullptr;
    ZrGuiButton* m_pPopupConfirmButton = nullptr;
    ZrGuiButton* m_pPopupCancelButton = nullptr;
    u32 m_uPopupButtons = 0;
    bool m_bListenPopupOpened = false;
    bool m_bListenPopupClosed = false;
    bool m_bPopupArmed = false;
    ZrTaskWorkflow* m_pBackgroundWorkflow = nullptr;
    ZrMainMenuNewGameParametersWithEvents* m_pNewGameParameters = nullptr;
};

class ZrGuiMainMenuAnimatedSubWindow : public ZrGuiMainMenuSubWindow
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    using ZrGuiMainMenuSubWindow::ZrGuiMainMenuSubWindow;

    void Shutdown() override;
    // False without a content clip or a direct child manager in it (no animations, no log).
    bool PostInitialize() override;
    void BeginOpen(u32 transition) override;
    void BeginClose(u32 transition) override;
    void OnOpened() override;

    ZrGuiMainMenuSubWindowManager* GetAnimationManager() const { return m_pAnimationManager; }

private:
    void OnOpenFinished(ZrGuiWidget* widget, i32 value);
    void OnCloseFinished(ZrGuiWidget* widget, i32 value);

    ZrGuiMainMenuSubWindowManager* m_pAnimationManager = nullptr;
};
