// ZrGuiMainMenuCustomizeNameSubWindow: the name input's events, the name's validity and the confirm button; the team
// name page's rename and shirt name.
#include "screens/frontend/ZrGuiMainMenuCustomizeNameSubWindow.h"

#include "app/ZrInputStringManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiTextInput.h"
#include "rtti/ZrRttiClass.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"

ZR_SETTING_UCS2(s_kNamePlaceholder, "ZR_GUI_KIT_EDITOR_EDIT_NAME_DEFAULT", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_INT(s_iMaxShirtName, "ZR_GUI_KIT_EDITOR_MAX_SHIRT_NAME_LENGTH", ZrSettings::CATEGORY_TUNABLE, 10);

namespace
{
ZrString16 Placeholder()
{
    return ZrSettings::GetString16Unsafe("ZR_GUI_KIT_EDITOR_EDIT_NAME_DEFAULT");
}

bool SameText(const ZrStringBase16& a, const ZrStringBase16& b)
{
    if (a.Length() != b.Length())
        return false;
    for (u32 i = 0; i < a.Length(); ++i)
        if (a.CStr()[i] != b.CStr()[i])
            return false;
    return true;
}
} // namespace

ZrGuiMainMenuCustomizeNameSubWindow::ZrGuiMainMenuCustomizeNameSubWindow(ZrGuiMainMenu* owner, u32 buttons, i32 mode)
    : ZrGuiMainMenuKitEditorSubWindow(owner, buttons, mode)
{
}

bool ZrGuiMainMenuCustomizeNameSubWindow::IsValidName(const ZrStringBase16& text)
{
    return text.Length() > 0 && !SameText(text, Placeholder()) && text.CStr()[0] != u' ';
}

bool ZrGuiMainMenuCustomizeNameSubWindow::InitNameEntry(ZrGuiWidget* childWindow, u32 backKind, u32 confirmKind)
{
    m_uBackKind = backKind;
    m_uConfirmKind = confirmKind;
    ZrGuiPanel* clip = FindPanel("nameSelectClip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    auto* input = ZrRttiKindCast<ZrGuiTextInput>(clip->FindChildByName(ZrString8("nameSelectText"), true));
    if (!input) {
        ZR_LOG_ERROR("Unable to find %s GUI widget\n", "nameSelectText");
        return false;
    }
    m_pInput = input;
    input->AddEventListHandler(ZrGuiWidget::EVENT_FOCUS_GAINED,
                               ZrBind<&ZrGuiMainMenuCustomizeNameSubWindow::OnFocusGainedEvent>(this));
    input->AddEventListHandler(ZrGuiWidget::EVENT_FOCUS_LOST,
                               ZrBind<&ZrGuiMainMenuCustomizeNameSubWindow::OnFocusLostEvent>(this));
    if (ZrInputStringManager* manager = ZrInputStringManager::Instance()) {
        manager->OnTextChanged().Add(ZrDelegate(this, &OnTextChangedEvent));
        manager->OnTextCommitted().Add(ZrDelegate(this, &OnSubmitEvent));
        m_bManagerSubscribed = true;
    }
    return true;
}

void ZrGuiMainMenuCustomizeNameSubWindow::Shutdown()
{
    if (m_pInput) {
        m_pInput->RemoveEventListHandler(ZrGuiWidget::EVENT_FOCUS_GAINED,
                                         ZrBind<&ZrGuiMainMenuCustomizeNameSubWindow::OnFocusGainedEvent>(this));
        m_pInput->RemoveEventListHandler(ZrGuiWidget::EVENT_FOCUS_LOST,
                                         ZrBind<&ZrGuiMainMenuCustomizeNameSubWindow::OnFocusLostEvent>(this));
    }
    if (m_bManagerSubscribed)
        if (ZrInputStringManager* manager = ZrInputStringManager::Instance()) {
            manager->OnTextChanged().Remove(ZrDelegate(this, &OnTextChangedEvent));
            manager->OnTextCommitted().Remove(ZrDelegate(this, &OnSubmitEvent));
        }
    m_bManagerSubscribed = false;
    m_pInput = nullptr;
    m_uFlags = 0;
    ZrGuiMainMenuKitEditorSubWindow::Shutdown();
}

void ZrGuiMainMenuCustomizeNameSubWindow::ShowName()
{
    if (!m_pInput)
        return;
    if (m_strName.Length() == 0) {
        m_pInput->SetText(Placeholder());
        m_uFlags |= FLAG_INVALID;
    } else {
        m_pInput->SetText(m_strName);
        m_uFlags &= ~FLAG_INVALID;
    }
}

void ZrGuiMainMenuCustomizeNameSubWindow::RefreshButtons(bool force)
{
    ZrGuiButton* confirm = GetFooterButton(BUTTON_CONFIRM);
    // A popup is up while it has buttons.
    if (GetPopupButtons() != 0) {
        for (u32 bit : {BUTTON_BACK_ARROW, BUTTON_BACK, BUTTON_CONFIRM})
            if (ZrGuiButton* button = GetFooterButton(bit))
                button->SetDisabled(true);
        if (m_pInput)
            m_pInput->SetDisabled(true);
        return;
    }
    if (m_pInput)
        m_pInput->SetDisabled(false);
    const bool invalid = (m_uFlags & FLAG_INVALID) != 0;
    const bool enabled = (m_uFlags & FLAG_CONFIRM_ENABLED) != 0;
    // The confirm button already matches the name.
    if (!force && enabled != invalid)
        return;
    if (confirm)
        confirm->SetDisabled(invalid);
    if (invalid)
        m_uFlags &= ~FLAG_CONFIRM_ENABLED;
    else
        m_uFlags |= FLAG_CONFIRM_ENABLED;
}

void ZrGuiMainMenuCustomizeNameSubWindow::BeginOpen(u32 transition)
{
    ZrGuiMainMenuKitEditorSubWindow::BeginOpen(transition);
    m_uFlags &= ~FLAG_LEAVING;
    ShowName();
}

void ZrGuiMainMenuCustomizeNameSubWindow::OnOpened()
{
    ZrGuiMainMenuKitEditorSubWindow::OnOpened();
    if (ZrGuiButton* home = GetFooterButton(BUTTON_HOME))
        home->SetFocussed(true);
    m_uFlags &= ~FLAG_EDITING;
    // Flag 4 equal to flag 1 makes the refresh set the button by the name.
    const u32 confirm = (m_uFlags & FLAG_INVALID) ? static_cast<u32>(FLAG_CONFIRM_ENABLED) : 0u;
    m_uFlags = (m_uFlags & ~FLAG_CONFIRM_ENABLED) | confirm;
    RefreshButtons(false);
}

void ZrGuiMainMenuCustomizeNameSubWindow::OnBack(ZrGuiButton*, i32)
{
    m_uFlags |= FLAG_LEAVING;
    if (m_pInput)
        m_pInput->EndEdit(false);
    SetRequest(static_cast<i32>(m_uBackKind));
}

void ZrGuiMainMenuCustomizeNameSubWindow::OnConfirm(ZrGuiButton*, i32)
{
    if (m_pInput) {
        m_strName = m_pInput->GetText();
        m_pInput->EndEdit(true);
    }
    SetRequest(static_cast<i32>(m_uConfirmKind));
}

void ZrGuiMainMenuCustomizeNameSubWindow::BeginEditHook()
{
    if (m_pInput)
        m_pInput->BeginEdit(0);
}

void ZrGuiMainMenuCustomizeNameSubWindow::EndEditHook()
{
    if (m_pInput)
        m_pInput->EndEdit(true);
}

void ZrGuiMainMenuCustomizeNameSubWindow::OnInputFocusGained()
{
    if (GetState() != STATE_OPEN || (m_uFlags & FLAG_EDITING) || !m_pInput)
        return;
    if ((m_uFlags & FLAG_INVALID) || SameText(m_pInput->GetText(), Placeholder()))
        m_pInput->SetText(ZrString16());
    BeginEditHook();
    m_uFlags |= FLAG_EDITING;
}

void ZrGuiMainMenuCustomizeNameSubWindow::OnInputFocusLost()
{
    if (GetState() != STATE_OPEN || !(m_uFlags & FLAG_EDITING) || !m_pInput)
        return;
    if (IsValidName(m_pInput->GetText())) {
        m_uFlags &= ~FLAG_INVALID;
    } else {
        m_uFlags |= FLAG_INVALID;
        if (!(m_uFlags & FLAG_LEAVING)) {
            m_pInput->SetText(Placeholder());
            if (ZrGuiButton* home = GetFooterButton(BUTTON_HOME))
                home->SetFocussed(true);
        }
    }
    EndEditHook();
    m_uFlags &= ~FLAG_EDITING;
}

void ZrGuiMainMenuCustomizeNameSubWindow::OnInputTextChanged()
{
    if (GetState() != STATE_OPEN || !(m_uFlags & FLAG_EDITING) || !m_pInput)
        return;
    if (IsValidName(m_pInput->GetText()))
        m_uFlags &= ~FLAG_INVALID;
    else
        m_uFlags |= FLAG_INVALID;
    RefreshButtons(false);
}

void ZrGuiMainMenuCustomizeNameSubWindow::OnInputSubmitted(const ZrString16& text)
{
    if (GetState() != STATE_OPEN)
        return;
    if (IsValidName(text))
        OnConfirm(GetFooterButton(BUTTON_CONFIRM), 0);
    OnInputFocusLost();
}

void ZrGuiMainMenuCustomizeNameSubWindow::OnFocusGainedEvent(ZrGuiWidget*, i32)
{
    OnInputFocusGained();
}

void ZrGuiMainMenuCustomizeNameSubWindow::OnFocusLostEvent(ZrGuiWidget*, i32)
{
    OnInputFocusLost();
}

void ZrGuiMainMenuCustomizeNameSubWindow::OnTextChangedEvent(void* object, void*, void*)
{
    static_cast<ZrGuiMainMenuCustomizeNameSubWindow*>(object)->OnInputTextChanged();
}

void ZrGuiMainMenuCustomizeNameSubWindow::OnSubmitEvent(void* object, void* text, void*)
{
    if (text)
        static_cast<ZrGuiMainMenuCustomizeNameSubWindow*>(object)->OnInputSubmitted(*static_cast<ZrString16*>(text));
}

//-----------------------------------------------------------------------------
// the team name page
//-----------------------------------------------------------------------------

ZrGuiMainMenuCustomizeTeamNameSubWindow::ZrGuiMainMenuCustomizeTeamNameSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuCustomizeNameSubWindow(owner, BUTTON_BACK | BUTTON_CONFIRM, MODE_NONE)
{
}

bool ZrGuiMainMenuCustomizeTeamNameSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    return ZrGuiMainMenuCustomizeNameSubWindow::Initialize(mainWindow, childWindow) &&
           InitNameEntry(childWindow, 18, 18);
}

void ZrGuiMainMenuCustomizeTeamNameSubWindow::OnParametersAttached(ZrMainMenuNewGameParametersWithEvents* parameters)
{
    parameters->GetEvent(ZrMainMenuNewGameParametersWithEvents::EVENT_TEAM_NAME_CHANGED)
        .Add(ZrDelegate(this, &OnTeamNameChanged));
    SetName(parameters->m_strTeamName);
    ShowName();
}

void ZrGuiMainMenuCustomizeTeamNameSubWindow::OnParametersDetached(ZrMainMenuNewGameParametersWithEvents* parameters)
{
    parameters->GetEvent(ZrMainMenuNewGameParametersWithEvents::EVENT_TEAM_NAME_CHANGED)
        .Remove(ZrDelegate(this, &OnTeamNameChanged));
}

void ZrGuiMainMenuCustomizeTeamNameSubWindow::OnTeamNameChanged(void* object, void* parameters, void*)
{
    auto* page = static_cast<ZrGuiMainMenuCustomizeTeamNameSubWindow*>(object);
    page->SetName(static_cast<ZrMainMenuNewGameParametersWithEvents*>(parameters)->m_strTeamName);
    page->ShowName();
}

ZrString16 ZrGuiMainMenuCustomizeTeamNameSubWindow::MakeShirtName(const ZrStringBase16& name, i32 maximum)
{
    const u32 n = name.Length();
    const char16_t* t = name.CStr();
    const u32 m = maximum > 0 ? static_cast<u32>(maximum) : 0;
    u32 b = 0;
    while (b < n && t[b] != u' ')
        ++b;
    while (b < n) {
        u32 d = b + 1;
        while (d < n && t[d] != u' ')
            ++d;
        if (m < d)
            break;
        b = d;
    }
    ZrString16 out;
    if (m < b) {
        if (m > 1)
            out.Append(t, m - 1);
        out.Append(u".");
    } else {
        out.Append(t, b);
    }
    return out;
}

void ZrGuiMainMenuCustomizeTeamNameSubWindow::OnConfirm(ZrGuiButton* button, i32 value)
{
    ZrGuiMainMenuCustomizeNameSubWindow::OnConfirm(button, value);
    ZrMainMenuNewGameParametersWithEvents* parameters = GetNewGameParameters();
    if (!parameters || SameText(GetName(), parameters->m_strTeamName))
        return;
    if (ZrKitEditorPlayerEntityComponent* component = GetPlayerComponent())
        component->SetPlayerName(ZrToUtf8(MakeShirtName(GetName(), s_iMaxShirtName)));
    const ZrString16 name = GetName();
    parameters->SetTeamName(name);
    parameters->SetTeamModified(true);
}
