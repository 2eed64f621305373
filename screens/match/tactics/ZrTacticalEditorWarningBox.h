// ZrTacticalEditorWarningBox: the small box that stands in for the panel that asked: a message with one OK button
// (ZrTacticalEditorMessageBox) or a question with YES and NO (ZrTacticalEditorConfirmBox, which remembers the tactic
// and the name to overwrite or delete). The caller is hidden, not closed, and comes back as it was.
#pragma once

#include "core/ZrString.h"
#include "data/ZrFormationData.h"
#include "screens/match/tactics/ZrTacticalEditorSubPanel.h"

class ZrGuiWidget;

class ZrTacticalEditorWarningBox : public ZrTacticalEditorSubPanel
{
public:
    using ZrTacticalEditorSubPanel::ZrTacticalEditorSubPanel;

    // The clicks of "ButtonTop" and "ButtonBottom" reach each box's own answers.
    void BindHandlers(bool bind) override;
    virtual void SetMessage(const ZrStringBase16& text);
    virtual void OnTopButton() { Close(); }
    virtual void OnBottomButton() { Close(); }

    // The box remembers the caller (null: none) and hides it, shows itself with the ready text.
    static void Show(ZrTacticalEditorSubPanel* caller, ZrTacticalEditorWarningBox* box, const ZrStringBase16& text);
    // Hidden; the caller, if any, shown again.
    void Close();
    ZrTacticalEditorSubPanel* GetCaller() const { return m_pCaller; }

protected:
    // Labels the button with a text id; hidden when the id is null.
    void LabelButton(const char* name, const char* textId);

private:
    void OnTopClicked(ZrGuiWidget* widget, i32 value);
    void OnBottomClicked(ZrGuiWidget* widget, i32 value);

    ZrTacticalEditorSubPanel* m_pCaller = nullptr;
    bool m_bBound = false;
};

class ZrTacticalEditorMessageBox : public ZrTacticalEditorWarningBox
{
public:
    using ZrTacticalEditorWarningBox::ZrTacticalEditorWarningBox;
    // OK alone: "ButtonTop" hidden.
    void SetMessage(const ZrStringBase16& text) override;
};

class ZrTacticalEditorConfirmBox : public ZrTacticalEditorWarningBox
{
public:
    using ZrTacticalEditorWarningBox::ZrTacticalEditorWarningBox;
    void SetMessage(const ZrStringBase16& text) override;
    void OnTopButton() override { OnYes(); }

    // Show, remembering the tactic and the name (empty: a deletion).
    static void ShowConfirm(const ZrStringBase16& text, ZrTacticalEditorSubPanel* caller, ZrTacticalEditorConfirmBox* box,
                            const ZrFormationData& tactic, const ZrStringBase16& name);
    // Closes, then deletes the tactic (no name) or writes the edited tactic into it under the name; the save panel
    // opens again.
    void OnYes();
    const ZrFormationData& GetTactic() const { return m_kTactic; }
    const ZrString16& GetName() const { return m_strName; }

private:
    ZrFormationData m_kTactic;
    ZrString16 m_strName;
};
