// ZrTacticalEditorWarningBox: the editor's message and confirm boxes.
#include "screens/match/tactics/ZrTacticalEditorWarningBox.h"

#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"
#include "screens/match/tactics/ZrTacticalEditorFormationSlotsPanel.h"
#include "screens/match/tactics/ZrTacticalEditorPanelUtilities.h"

void ZrTacticalEditorWarningBox::BindHandlers(bool bind)
{
    if (bind == m_bBound)
        return;
    m_bBound = bind;
    ZrTacticalEditorPanelUtilities::BindButtonHandler(ZrConstString8("ButtonTop"), GetLayout(),
                                                      ZrBind<&ZrTacticalEditorWarningBox::OnTopClicked>(this), bind);
    ZrTacticalEditorPanelUtilities::BindButtonHandler(ZrConstString8("ButtonBottom"), GetLayout(),
                                                      ZrBind<&ZrTacticalEditorWarningBox::OnBottomClicked>(this), bind);
}

void ZrTacticalEditorWarningBox::OnTopClicked(ZrGuiWidget*, i32)
{
    OnTopButton();
}

void ZrTacticalEditorWarningBox::OnBottomClicked(ZrGuiWidget*, i32)
{
    OnBottomButton();
}

void ZrTacticalEditorWarningBox::SetMessage(const ZrStringBase16& text)
{
    if (auto* label = Find<ZrGuiLabel>("WarningLabel"))
        label->SetText(ZrString16(text));
}

void ZrTacticalEditorWarningBox::LabelButton(const char* name, const char* textId)
{
    auto* button = Find<ZrGuiButton>(name);
    if (!button)
        return;
    button->SetVisible(textId != nullptr);
    if (textId)
        button->SetTextKey(ZrConstString8(textId));
}

void ZrTacticalEditorWarningBox::Show(ZrTacticalEditorSubPanel* caller, ZrTacticalEditorWarningBox* box,
                                      const ZrStringBase16& text)
{
    if (!box)
        return;
    box->m_pCaller = caller;
    if (caller)
        caller->SetVisible(false);
    box->SetVisible(true);
    box->SetMessage(text);
}

void ZrTacticalEditorWarningBox::Close()
{
    SetVisible(false);
    if (m_pCaller)
        m_pCaller->SetVisible(true);
}

void ZrTacticalEditorMessageBox::SetMessage(const ZrStringBase16& text)
{
    ZrTacticalEditorWarningBox::SetMessage(text);
    LabelButton("ButtonTop", nullptr);
    LabelButton("ButtonBottom", "ZR_GUI_TACTICAL_EDITOR_WARNING_OK");
}

void ZrTacticalEditorConfirmBox::SetMessage(const ZrStringBase16& text)
{
    ZrTacticalEditorWarningBox::SetMessage(text);
    LabelButton("ButtonTop", "ZR_GUI_TACTICAL_EDITOR_WARNING_YES");
    LabelButton("ButtonBottom", "ZR_GUI_TACTICAL_EDITOR_WARNING_NO");
}

void ZrTacticalEditorConfirmBox::ShowConfirm(const ZrStringBase16& text, ZrTacticalEditorSubPanel* caller,
                                             ZrTacticalEditorConfirmBox* box, const ZrFormationData& tactic,
                                             const ZrStringBase16& name)
{
    if (!box)
        return;
    Show(caller, box, text);
    box->m_kTactic = tactic;
    box->m_strName = ZrString16(name);
}

void ZrTacticalEditorConfirmBox::OnYes()
{
    Close();
    ZrGuiInterfaceTacticalEditor* editor = GetEditor();
    if (!editor)
        return;
    if (m_strName.IsEmpty())
        editor->RemoveTactic(m_kTactic);
    else
        editor->SaveTacticAs(m_kTactic, m_strName);
    if (ZrTacticalEditorSavePanel* save = editor->GetSavePanel())
        save->Open();
}
