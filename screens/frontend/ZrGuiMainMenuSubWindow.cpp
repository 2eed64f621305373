// ZrGuiMainMenuSubWindow: the page base's widget look-ups, footer dispatch, popup, open/close and background job;
// the animated page's open and close through its manager widget.
#include "screens/frontend/ZrGuiMainMenuSubWindow.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrInputTrigger.h"
#include "core/ZrLogger.h"
#include "core/ZrTask.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiMainMenuSubWindowManager.h"
#include "gui/ZrGuiPanel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"

namespace
{
ZrInputTriggerName s_kTriggerCancel("CANCEL");
// The movie's method of any node: its first control takes the keys' focus, drawn, at the movie's next advance.
constexpr u32 METHOD_FOCUS_FIRST_INSIDE = 1026;

const char* const SUB_WINDOW_NAMES[ZrGuiMainMenuSubWindow::KIND_COUNT] = {
    "SELECT_LANGUAGE_WINDOW",
    "BACKGROUND_WINDOW",
    "LOAD_GAME_WINDOW",
    "SAVE_GAME_WINDOW",
    "TUTORIAL_WINDOW",
    "SETTINGS_WINDOW",
    "MATCH_OPTIONS_WINDOW",
    "AUDIO_SETTINGS_WINDOW",
    "VIDEO_SETTINGS_WINDOW",
    "COMMAND_SETTINGS_WINDOW",
    "GAME_SETTINGS_WINDOW",
    "MATCH_CAMERA_SETTINGS_WINDOW",
    "CREDITS_WINDOW",
    "QUIT_WINDOW",
    "CUSTOMIZE_USER_NAME_WINDOW",
    "SELECT_NATION_WINDOW",
    "SELECT_SQUAD_WINDOW",
    "CONFIRM_OR_CUSTOMIZE_TEAM_WINDOW",
    "CUSTOMIZE_TEAM_MAIN_WINDOW",
    "CUSTOMIZE_TEAM_NAME_WINDOW",
    "CUSTOMIZE_TEAM_LOGO_ADD_DETAILS_WINDOW",
    "CUSTOMIZE_TEAM_LOGO_DETAILS_WINDOW",
    "CUSTOMIZE_TEAM_PLAYER_EDIT_WINDOW",
    "CUSTOMIZE_TEAM_SELECT_KIT_TYPE_WINDOW",
    "CUSTOMIZE_TEAM_SELECT_KIT_PORTION_WINDOW",
    "CUSTOMIZE_TEAM_KIT_ADD_DETAILS_WINDOW",
    "CUSTOMIZE_TEAM_KIT_DETAILS_WINDOW",
    nullptr,
    nullptr,
};

template <class T>
T* FindChildOfClass(const char* name, ZrGuiWidget* parent, bool recursive)
{
    ZrGuiObject* found = parent ? parent->FindChildByName(ZrString8(name), recursive) : nullptr;
    T* typed = ZrRttiKindCast<T>(found);
    if (!typed)
        ZR_LOG_ERROR("Unable to find %s GUI widget\n", name);
    return typed;
}

void Show(ZrGuiWidget* widget, bool visible)
{
    if (widget)
        widget->SetVisible(visible);
}

void Enable(ZrGuiWidget* widget, bool enabled)
{
    if (widget)
        widget->SetDisabled(!enabled);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenuSubWindow, "ZrGuiMainMenuSubWindow", ZrRttiVirtualObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMainMenuSubWindow, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenuAnimatedSubWindow, "ZrGuiMainMenuAnimatedSubWindow", ZrGuiMainMenuSubWindow,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiMainMenuAnimatedSubWindow,
                             ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

//-----------------------------------------------------------------------------
// construction and look-ups
//-----------------------------------------------------------------------------

ZrGuiMainMenuSubWindow::ZrGuiMainMenuSubWindow(ZrGuiMainMenu* owner, u32 buttons)
    : m_uButtons(buttons), m_pOwner(owner)
{
}

ZrGuiMainMenuSubWindow::~ZrGuiMainMenuSubWindow()
{
    ReleaseWorkflow();
}

const char* ZrGuiMainMenuSubWindow::GetSubWindowName(u32 kind)
{
    return kind < KIND_COUNT ? SUB_WINDOW_NAMES[kind] : nullptr;
}

ZrGuiPanel* ZrGuiMainMenuSubWindow::FindPanel(const char* name, ZrGuiWidget* parent)
{
    return FindChildOfClass<ZrGuiPanel>(name, parent, false);
}

ZrGuiLabel* ZrGuiMainMenuSubWindow::FindLabel(const char* name, ZrGuiWidget* parent)
{
    return FindChildOfClass<ZrGuiLabel>(name, parent, false);
}

ZrGuiButton* ZrGuiMainMenuSubWindow::FindButton(const char* name, ZrGuiWidget* parent, bool recursive)
{
    return FindChildOfClass<ZrGuiButton>(name, parent, recursive);
}

ZrGuiMainMenuSubWindowManager* ZrGuiMainMenuSubWindow::FindPopupManager(ZrGuiWidget* popup)
{
    return FindChildOfClass<ZrGuiMainMenuSubWindowManager>("popupAnimationManager", popup, false);
}

ZrGuiButton* ZrGuiMainMenuSubWindow::GetFooterButton(u32 bit) const
{
    switch (bit) {
    case BUTTON_HOME: return m_pHomeButton;
    case BUTTON_BACK: return m_pBackButton;
    case BUTTON_CONFIRM: return m_pConfirmButton;
    case BUTTON_TRASH: return m_pTrashButton;
    case BUTTON_BACK_ARROW: return m_pBackArrowButton;
    default: return nullptr;
    }
}

bool ZrGuiMainMenuSubWindow::Initialize(ZrGuiWidget*, ZrGuiWidget* childWindow)
{
    ZrGuiPanel* footer = FindPanel("footerPanel", childWindow);
    if (!footer)
        return false;
    ZrGuiPanel* buttons = FindPanel("backAndConfirmPanel", footer);
    if (!buttons)
        return false;
    ZrGuiButton* home = FindButton("homeButton", buttons, false);
    ZrGuiButton* trash = home ? FindButton("trashButton", buttons, false) : nullptr;
    ZrGuiButton* arrow = trash ? FindButton("backButtonArrow", buttons, false) : nullptr;
    ZrGuiButton* back = arrow ? FindButton("backButton", buttons, false) : nullptr;
    ZrGuiButton* confirm = back ? FindButton("confirmButton", buttons, false) : nullptr;
    if (!confirm)
        return false;
    ZrGuiPanel* popup = FindPanel("popupClip", childWindow);
    ZrGuiMainMenuSubWindowManager* animation = popup ? FindPopupManager(popup) : nullptr;
    ZrGuiLabel* title = animation ? FindLabel("popupWarningTitle", popup) : nullptr;
    ZrGuiLabel* text = title ? FindLabel("popupWarningText", popup) : nullptr;
    ZrGuiButton* popupConfirm = text ? FindButton("popupConfirmBtn", popup, false) : nullptr;
    ZrGuiButton* popupCancel = popupConfirm ? FindButton("popupCancelBtn", popup, false) : nullptr;
    if (!popupCancel)
        return false;

    m_pFooterPanel = footer;
    m_pBackAndConfirmPanel = buttons;
    m_pHomeButton = home;
    m_pTrashButton = trash;
    m_pBackArrowButton = arrow;
    m_pBackButton = back;
    m_pConfirmButton = confirm;
    home->AddEventHandler(ZrBind<&ZrGuiMainMenuSubWindow::OnHomeEvent>(this), ZrGuiButton::DEFAULT_CLICK_MASK);
    trash->AddEventHandler(ZrBind<&ZrGuiMainMenuSubWindow::OnTrashEvent>(this), ZrGuiButton::DEFAULT_CLICK_MASK);
    arrow->AddEventHandler(ZrBind<&ZrGuiMainMenuSubWindow::OnBackEvent>(this), ZrGuiButton::DEFAULT_CLICK_MASK);
    back->AddEventHandler(ZrBind<&ZrGuiMainMenuSubWindow::OnBackEvent>(this), ZrGuiButton::DEFAULT_CLICK_MASK);
    confirm->AddEventHandler(ZrBind<&ZrGuiMainMenuSubWindow::OnConfirmEvent>(this), ZrGuiButton::DEFAULT_CLICK_MASK);

    m_pPopupClip = popup;
    m_pPopupAnimation = animation;
    // The popup starts hidden: closed at once.
    animation->SetIndex(0);
    m_pPopupTitle = title;
    m_pPopupText = text;
    m_pPopupConfirmButton = popupConfirm;
    m_pPopupCancelButton = popupCancel;
    m_uPopupButtons = 0;
    return true;
}

void ZrGuiMainMenuSubWindow::RemoveFooterHandlers()
{
    const struct
    {
        ZrGuiButton* m_pButton;
        ZrGuiHandlerFunction m_pFunction;
    } rows[] = {{m_pHomeButton, &ZrGuiBinding<&ZrGuiMainMenuSubWindow::OnHomeEvent>::Call},
                {m_pTrashButton, &ZrGuiBinding<&ZrGuiMainMenuSubWindow::OnTrashEvent>::Call},
                {m_pBackArrowButton, &ZrGuiBinding<&ZrGuiMainMenuSubWindow::OnBackEvent>::Call},
                {m_pBackButton, &ZrGuiBinding<&ZrGuiMainMenuSubWindow::OnBackEvent>::Call},
                {m_pConfirmButton, &ZrGuiBinding<&ZrGuiMainMenuSubWindow::OnConfirmEvent>::Call}};
    for (const auto& row : rows)
        if (row.m_pButton)
            row.m_pButton->EnableEventHandler(ZrGuiHandler{this, row.m_pFunction}, false);
}

void ZrGuiMainMenuSubWindow::Shutdown()
{
    DisarmPopup();
    StopListeningPopupOpened();
    StopListeningPopupClosed();
    RemoveFooterHandlers();
    SetContentClip(nullptr);
    m_iRequest = REQUEST_NONE;
    m_eState = STATE_CLOSED;
    m_pHomeButton = m_pTrashButton = m_pBackArrowButton = m_pBackButton = m_pConfirmButton = nullptr;
    m_pFooterPanel = m_pBackAndConfirmPanel = m_pPopupClip = nullptr;
    m_pPopupAnimation = nullptr;
    m_pPopupTitle = m_pPopupText = nullptr;
    m_pPopupConfirmButton = m_pPopupCancelButton = nullptr;
    m_uPopupButtons = 0;
    m_bListenPopupOpened = m_bListenPopupClosed = m_bPopupArmed = false;
    m_pNewGameParameters = nullptr;
    ReleaseWorkflow();
}

//-----------------------------------------------------------------------------
// update, footer and state machine
//-----------------------------------------------------------------------------

i32 ZrGuiMainMenuSubWindow::Update()
{
    if (s_kTriggerCancel.GetBoolValue()) {
        if (m_uPopupButtons != 0) {
            if (m_uPopupButtons & POPUP_CANCEL)
                ClosePopup(POPUP_RESULT_CANCEL);
        } else if (m_eState == STATE_OPEN && (m_uButtons & (BUTTON_BACK | BUTTON_BACK_ARROW)) != 0 && m_pOwner &&
                   m_pOwner->IsVisible()) {
            ZrGuiButton* button = (m_uButtons & BUTTON_BACK) ? m_pBackButton : m_pBackArrowButton;
            if (button && button->IsVisible() && !button->IsDisabledFlag())
                OnBack(button, 0);
        }
    }
    const i32 request = m_iRequest;
    m_iRequest = REQUEST_NONE;
    return request;
}

void ZrGuiMainMenuSubWindow::OnHomeEvent(ZrGuiWidget* widget, i32 value)
{
    if (m_eState == STATE_OPEN && (m_uButtons & BUTTON_HOME))
        OnHome(ZrRttiKindCast<ZrGuiButton>(widget), value);
}

void ZrGuiMainMenuSubWindow::OnTrashEvent(ZrGuiWidget* widget, i32 value)
{
    if (m_eState == STATE_OPEN && (m_uButtons & BUTTON_TRASH))
        OnTrash(ZrRttiKindCast<ZrGuiButton>(widget), value);
}

void ZrGuiMainMenuSubWindow::OnBackEvent(ZrGuiWidget* widget, i32 value)
{
    if (m_eState == STATE_OPEN && (m_uButtons & (BUTTON_BACK | BUTTON_BACK_ARROW)))
        OnBack(ZrRttiKindCast<ZrGuiButton>(widget), value);
}

void ZrGuiMainMenuSubWindow::OnConfirmEvent(ZrGuiWidget* widget, i32 value)
{
    if (m_eState == STATE_OPEN && (m_uButtons & BUTTON_CONFIRM))
        OnConfirm(ZrRttiKindCast<ZrGuiButton>(widget), value);
}

void ZrGuiMainMenuSubWindow::Open(u32 transition, bool immediate)
{
    m_eState = STATE_OPENING;
    Show(m_pFooterPanel, true);
    Show(m_pBackAndConfirmPanel, true);
    Enable(m_pConfirmButton, false);
    Enable(m_pBackButton, false);
    Enable(m_pContentClip, true);
    if (immediate)
        OnOpened();
    else
        BeginOpen(transition);
}

void ZrGuiMainMenuSubWindow::Close(u32 transition, bool immediate)
{
    m_eState = STATE_CLOSING;
    if (immediate)
        OnClosed();
    else
        BeginClose(transition);
}

void ZrGuiMainMenuSubWindow::BeginOpen(u32)
{
    OnOpened();
}

void ZrGuiMainMenuSubWindow::BeginClose(u32)
{
    OnClosed();
}

void ZrGuiMainMenuSubWindow::OnOpened()
{
    Show(m_pContentClip, true);
    m_eState = STATE_OPEN;
    m_iRequest = REQUEST_NONE;
    m_kOpened.Invoke2Pointers(this, nullptr);
    const u32 bits[] = {BUTTON_HOME, BUTTON_BACK, BUTTON_CONFIRM, BUTTON_TRASH, BUTTON_BACK_ARROW};
    for (u32 bit : bits)
        if (ZrGuiButton* button = GetFooterButton(bit)) {
            button->SetVisible((m_uButtons & bit) != 0);
            button->SetDisabled(false);
        }
    // A page opens with the keys' focus on its first control (before, the first arrow only found it and Enter
    // reached nothing); a page without one gives it to its footer.
    for (ZrGuiWidget* scope : {m_pContentClip, static_cast<ZrGuiWidget*>(m_pFooterPanel)})
        if (scope)
            scope->CallFlashMethod(METHOD_FOCUS_FIRST_INSIDE, nullptr, 0);
}

void ZrGuiMainMenuSubWindow::OnClosed()
{
    Show(m_pContentClip, false);
    Enable(m_pContentClip, false);
    m_eState = STATE_CLOSED;
    m_kClosed.Invoke2Pointers(this, nullptr);
}

void ZrGuiMainMenuSubWindow::SetNewGameParameters(ZrMainMenuNewGameParametersWithEvents* parameters)
{
    if (m_pNewGameParameters)
        OnParametersDetached(m_pNewGameParameters);
    m_pNewGameParameters = parameters;
    if (parameters)
        OnParametersAttached(parameters);
}

void ZrGuiMainMenuSubWindow::SetContentClip(ZrGuiWidget* clip)
{
    m_pContentClip = clip;
    Show(clip, false);
    Enable(clip, false);
}

void ZrGuiMainMenuSubWindow::ShowOption(ZrGuiButton* button, bool visible, bool selected)
{
    if (!button)
        return;
    button->SetVisible(visible);
    if (!visible)
        return;
    button->SetFlashPropertyInt(ZrGuiButton::PROPERTY_SELECTED, selected ? 1 : 0);
    if (!selected)
        button->SetPropertyString(516, ZrConstString16(u"up"));
}

//-----------------------------------------------------------------------------
// popup
//-----------------------------------------------------------------------------

void ZrGuiMainMenuSubWindow::StopListeningPopupOpened()
{
    if (m_bListenPopupOpened && m_pPopupAnimation)
        m_pPopupAnimation->RemoveFirstHandler(ZrBind<&ZrGuiMainMenuSubWindow::OnPopupOpenFinished>(this));
    m_bListenPopupOpened = false;
}

void ZrGuiMainMenuSubWindow::StopListeningPopupClosed()
{
    if (m_bListenPopupClosed && m_pPopupAnimation)
        m_pPopupAnimation->RemoveSecondHandler(ZrBind<&ZrGuiMainMenuSubWindow::OnPopupCloseFinished>(this));
    m_bListenPopupClosed = false;
}

void ZrGuiMainMenuSubWindow::DisarmPopup()
{
    if (m_bPopupArmed) {
        if (m_pPopupConfirmButton)
            m_pPopupConfirmButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuSubWindow::OnPopupConfirmEvent>(this),
                                                      false);
        if (m_pPopupCancelButton)
            m_pPopupCancelButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuSubWindow::OnPopupCancelEvent>(this), false);
    }
    m_bPopupArmed = false;
}

void ZrGuiMainMenuSubWindow::ShowPopup(const ZrStringBase16& title, const ZrStringBase16& text, u32 buttons)
{
    if (!m_pPopupClip || !m_pPopupAnimation)
        return;
    StopListeningPopupClosed();
    if (!m_bListenPopupOpened) {
        m_pPopupAnimation->AddFirstHandler(ZrBind<&ZrGuiMainMenuSubWindow::OnPopupOpenFinished>(this));
        m_bListenPopupOpened = true;
    }
    m_pPopupClip->SetVisible(true);
    m_pPopupClip->SetDisabled(true);
    SetPopupTexts(title, text);
    m_uPopupButtons = buttons;
    Show(m_pPopupConfirmButton, (buttons & POPUP_CONFIRM) != 0);
    Show(m_pPopupCancelButton, (buttons & POPUP_CANCEL) != 0);
    m_pPopupAnimation->Start();
    Enable(m_pContentClip, false);
    Enable(m_pFooterPanel, false);
}

void ZrGuiMainMenuSubWindow::SetPopupTexts(const ZrStringBase16& title, const ZrStringBase16& text)
{
    if (m_pPopupTitle)
        m_pPopupTitle->SetText(title);
    if (m_pPopupText)
        m_pPopupText->SetText(text);
}

void ZrGuiMainMenuSubWindow::DismissPopup()
{
    ClosePopup(POPUP_RESULT_DISMISSED);
}

void ZrGuiMainMenuSubWindow::OnPopupOpenFinished(ZrGuiWidget*, i32)
{
    if (!m_bPopupArmed) {
        m_pPopupConfirmButton->AddEventHandler(ZrBind<&ZrGuiMainMenuSubWindow::OnPopupConfirmEvent>(this),
                                                     ZrGuiButton::DEFAULT_CLICK_MASK);
        m_pPopupCancelButton->AddEventHandler(ZrBind<&ZrGuiMainMenuSubWindow::OnPopupCancelEvent>(this),
                                                    ZrGuiButton::DEFAULT_CLICK_MASK);
        m_bPopupArmed = true;
    }
    Enable(m_pPopupClip, true);
    Enable(m_pPopupConfirmButton, true);
    Enable(m_pPopupCancelButton, true);
    // The box's answer takes the keys' focus: Enter confirms at once (it reached nothing before).
    ZrGuiButton* answer = (m_uPopupButtons & POPUP_CONFIRM) ? m_pPopupConfirmButton
                                                                  : m_pPopupCancelButton;
    if (m_uPopupButtons & (POPUP_CONFIRM | POPUP_CANCEL))
        answer->SetFocussed(true);
    OnPopupShown();
}

void ZrGuiMainMenuSubWindow::OnPopupConfirmEvent(ZrGuiWidget*, i32)
{
    ClosePopup(POPUP_RESULT_CONFIRM);
}

void ZrGuiMainMenuSubWindow::OnPopupCancelEvent(ZrGuiWidget*, i32)
{
    ClosePopup(POPUP_RESULT_CANCEL);
}

void ZrGuiMainMenuSubWindow::ClosePopup(u32 result)
{
    if (!m_pPopupAnimation)
        return;
    m_pPopupAnimation->SetStoredArgument(static_cast<i32>(result));
    StopListeningPopupOpened();
    if (!m_bListenPopupClosed) {
        m_pPopupAnimation->AddSecondHandler(ZrBind<&ZrGuiMainMenuSubWindow::OnPopupCloseFinished>(this));
        m_bListenPopupClosed = true;
    }
    m_pPopupAnimation->SetIndex(0);
    Enable(m_pPopupClip, false);
    m_uPopupButtons = 0;
}

void ZrGuiMainMenuSubWindow::OnPopupCloseFinished(ZrGuiWidget*, i32 result)
{
    DisarmPopup();
    Show(m_pPopupClip, false);
    if (m_eState == STATE_OPEN) {
        OnPopupClosed(static_cast<u32>(result));
        return;
    }
    // Left on screen, the popup would cover a this whose content and footer stay disabled.
    Enable(m_pContentClip, true);
    Enable(m_pFooterPanel, true);
}

void ZrGuiMainMenuSubWindow::OnPopupClosed(u32)
{
    Enable(m_pContentClip, true);
    Enable(m_pFooterPanel, true);
}

//-----------------------------------------------------------------------------
// background job
//-----------------------------------------------------------------------------

void ZrGuiMainMenuSubWindow::ReleaseWorkflow()
{
    if (m_pBackgroundWorkflow) {
        m_pBackgroundWorkflow->Wait();
        m_pBackgroundWorkflow->Release();
        m_pBackgroundWorkflow = nullptr;
    }
}

void ZrGuiMainMenuSubWindow::RunInBackground(ZrTaskJob* job)
{
    ReleaseWorkflow();
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    if (!scheduler) {
        ZR_LOG_ERROR("ZrGuiMainMenuSubWindow::RunInBackground: no task scheduler\n");
        return;
    }
    ZrTask* task = ZrTask::Create();
    if (!task)
        return;
    task->SetAffinityMask(ZrTask::AFFINITY_WORKERS);
    task->SetJob(job);
    m_pBackgroundWorkflow = ZrTaskWorkflow::CreateWithTask(task);
    task->Release();
    if (m_pBackgroundWorkflow)
        scheduler->SubmitWorkflow(m_pBackgroundWorkflow);
}

//-----------------------------------------------------------------------------
// animated page
//-----------------------------------------------------------------------------

bool ZrGuiMainMenuAnimatedSubWindow::PostInitialize()
{
    if (m_pAnimationManager)
        return true;
    ZrGuiWidget* clip = GetContentClip();
    if (!clip)
        return false;
    for (u32 i = 0; i < clip->GetChildCount(); ++i)
        if (auto* manager = ZrRttiKindCast<ZrGuiMainMenuSubWindowManager>(clip->GetChild(i))) {
            m_pAnimationManager = manager;
            break;
        }
    if (!m_pAnimationManager)
        return false;
    m_pAnimationManager->SetIndex(0);
    m_pAnimationManager->AddFirstHandler(ZrBind<&ZrGuiMainMenuAnimatedSubWindow::OnOpenFinished>(this));
    m_pAnimationManager->AddSecondHandler(ZrBind<&ZrGuiMainMenuAnimatedSubWindow::OnCloseFinished>(this));
    return true;
}

void ZrGuiMainMenuAnimatedSubWindow::Shutdown()
{
    if (m_pAnimationManager) {
        m_pAnimationManager->SetStoredArgument(0);
        m_pAnimationManager->RemoveFirstHandler(ZrBind<&ZrGuiMainMenuAnimatedSubWindow::OnOpenFinished>(this));
        m_pAnimationManager->RemoveSecondHandler(ZrBind<&ZrGuiMainMenuAnimatedSubWindow::OnCloseFinished>(this));
        m_pAnimationManager = nullptr;
    }
    ZrGuiMainMenuSubWindow::Shutdown();
}

void ZrGuiMainMenuAnimatedSubWindow::BeginOpen(u32 transition)
{
    if (!m_pAnimationManager) {
        ZrGuiMainMenuSubWindow::BeginOpen(transition);
        return;
    }
    Show(GetContentClip(), true);
    Enable(GetContentClip(), false);
    m_pAnimationManager->Start();
}

void ZrGuiMainMenuAnimatedSubWindow::BeginClose(u32 transition)
{
    if (!m_pAnimationManager) {
        ZrGuiMainMenuSubWindow::BeginClose(transition);
        return;
    }
    Enable(GetContentClip(), false);
    m_pAnimationManager->SetIndex(transition);
}

void ZrGuiMainMenuAnimatedSubWindow::OnOpened()
{
    Show(GetContentClip(), true);
    Enable(GetContentClip(), true);
    ZrGuiMainMenuSubWindow::OnOpened();
}

void ZrGuiMainMenuAnimatedSubWindow::OnOpenFinished(ZrGuiWidget*, i32)
{
    if (GetState() == STATE_OPENING)
        OnOpened();
}

void ZrGuiMainMenuAnimatedSubWindow::OnCloseFinished(ZrGuiWidget*, i32)
{
    if (GetState() == STATE_CLOSING)
        OnClosed();
}
