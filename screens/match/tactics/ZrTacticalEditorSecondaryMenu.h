// ZrTacticalEditorSecondaryMenu: the tactical editor's settings menu: the formation page (the list of built-in
// formations, a small pitch of the eleven positions, the formation's label) and six pages that each offer one team
// setting as a group of radio buttons with a description of the chosen value; header buttons switch the pages,
// command buttons save, load, leave, analyse the opponent or open the substitutions.
#pragma once

#include "data/ZrFormationData.h"
#include "platform/ZrTypes.h"
#include "screens/match/tactics/ZrTacticalEditorSubPanel.h"

#include <vector>

class ZrGuiPanel;
class ZrGuiRadioButton;
class ZrGuiWidget;

class ZrTacticalEditorSecondaryMenu : public ZrTacticalEditorSubPanel
{
public:
    using ZrTacticalEditorSubPanel::ZrTacticalEditorSubPanel;
    ~ZrTacticalEditorSecondaryMenu() override;

    void FindChildren() override;
    void BindHandlers(bool bind) override;
    void Release() override;

    // Every sub-panel hidden, the menu shown on the page of the editor's state with its header button selected.
    void Show();
    void ShowStatePage();
    void SelectHeaderButton(u32 state);
    void SetTitles(const char* title, const char* caption);
    void HideRadioPanels();
    ZrGuiPanel* GetVisibleRadioPanel();
    ZrGuiRadioButton* FindSelectedButton(ZrGuiPanel* panel);
    ZrGuiRadioButton* GetSelectedRadioButton();
    // The selected button's value; 0 (logged) without one.
    i32 GetSelectedValue();
    static void SelectRadioValue(ZrGuiPanel* panel, i32 value);
    static void ClearRadioSelection(ZrGuiPanel* panel);
    // The selected value into the working tactic's column of the editor's state (4 to 9).
    void StoreSelectedSetting();
    // Every piece highlighted 1 with counter-attack on, 2 with it off.
    void ShowCounterAttackOnPitch();
    void ShowDescription(ZrGuiRadioButton* button);
    // Stores, hides, returns the editor to its main state and confirms.
    void ApplyAndClose();
    // The radio button's value (its user value).
    static i32 ValueOf(const ZrGuiWidget* button);

    //--- the formation page
    void FillFormationList();
    void ClearFormationList();
    void RefreshFormationPage();
    void ShowPitchIcons(const ZrFormationData& formation);
    void HidePitchIcons();
    // True when a row has the edited formation's shape (that row selected, the others not).
    bool HighlightCurrentFormation();
    void UpdateFormationLabel();
    const ZrFormationData& GetHighlightedFormation() const { return m_kHighlighted; }
    // The rows listed (built-in formations of eleven, the current tactic among them).
    const std::vector<ZrFormationData>& GetFormationRows() const { return m_vRows; }

    //--- the handlers
    void OnFormationClicked(ZrGuiWidget* button, i32 value);
    // The list's row click (its bar over the row's button): that row's button clicked.
    void OnFormationRowClicked(ZrGuiWidget* list, i32 row);
    void OnFormationRowOver(ZrGuiWidget* list, i32 row);
    void OnFormationHover(ZrGuiWidget* button, i32 value);
    void OnFormationHoverEnd(ZrGuiWidget* button, i32 value);
    void OnRadioClicked(ZrGuiWidget* button, i32 value);
    void OnRadioHover(ZrGuiWidget* button, i32 value);
    void OnRadioHoverEnd(ZrGuiWidget* button, i32 value);
    // The save panel, or the incomplete-formation message while an unavailable player is on the field.
    void OnSaveClicked();
    // Applies and closes, or (a refused line-up in a match's situations) the substitutions with the error's box.
    void OnBackClicked();

private:
    // The radio buttons of the panel, by index (a child that is not one counts as missing).
    static std::vector<ZrGuiRadioButton*> ButtonsOf(ZrGuiPanel* panel);
    void FillSettingsPage(u32 state);
    void BindRadioButtons(bool bind);
    // The formation page of this menu (the editor's own entries into the formation state keep its own column).
    void ToFormation();
    void ToAttacking() { ChangeEditorState(5); }
    void ToDefending() { ChangeEditorState(7); }
    void ToCounterAttack() { ChangeEditorState(9); }
    void ToPassing() { ChangeEditorState(4); }
    void ToMentality() { ChangeEditorState(6); }
    void ToTackling() { ChangeEditorState(8); }
    void ToSpecialRoles() { ChangeEditorState(10); }
    void ToLoad() { ChangeEditorState(1); }
    void ToOpponentAnalysis() { ChangeEditorState(12); }
    void ToSubstitutions() { ChangeEditorState(11); }
    void ChangeEditorState(u32 state);
    ZrFormationData EditedFormation() const;

    ZrGuiPanel* m_apRadioPanels[3] = {nullptr, nullptr, nullptr};
    ZrFormationData m_kHighlighted;
    std::vector<ZrFormationData> m_vRows;
    bool m_bBound = false;
};
