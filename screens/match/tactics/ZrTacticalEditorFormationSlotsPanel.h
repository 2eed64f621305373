// ZrTacticalEditorFormationSlotsPanel: a scrolled column of numbered slots ("slot%1") that shows a list of tactic
// records from a first index; entries before the list's start are new-formation entries. ZrTacticalEditorLoadPanel:
// picking a saved tactic into the edited one. ZrTacticalEditorSavePanel: typing a name for a new tactic, overwriting
// or deleting a saved one after the confirm box asked.
#pragma once

#include "core/ZrString.h"
#include "data/ZrFormationData.h"
#include "platform/ZrTypes.h"
#include "screens/match/tactics/ZrTacticalEditorSubPanel.h"

#include <vector>

class ZrGuiTextInput;
class ZrGuiWidget;

class ZrTacticalEditorFormationSlotsPanel : public ZrTacticalEditorSubPanel
{
public:
    static constexpr i32 MAX_SLOTS = 1000;
    using ZrTacticalEditorSubPanel::ZrTacticalEditorSubPanel;

    // Fills the slot (from 0) with the row (null: a new formation); false when the layout has no such slot.
    virtual bool FillSlot(u32 slot, const ZrFormationData& row) = 0;

    // Once: "slot1", "slot2", ... until one is missing (each carries its index from 0).
    void CountSlots();
    // Slots from 0 show list[start - offset] onwards (null before the list's start); the rest are hidden.
    void FillSlots(i32 start, const std::vector<ZrFormationData>& list, i32 offset, i32 count);
    // The wheel's value (the trigger "MENU_WHEEL") moves the slider a step its way, within its range, while the panel
    // is shown, and the slots follow (the slider does not report a position it was given).
    void OnMouseWheel(f32 wheel);
    // The slider's page and range, kept for the wheel.
    void SetSliderRange(i32 page, i32 range);
    i32 GetSlotCount() const { return m_iSlotCount; }
    i32 GetFirstShown() const { return m_iFirstShown; }
    // The slider's position (0 without the slider).
    i32 GetSliderPosition() const;
    // The row a slot widget carries (null when none).
    static ZrFormationData RowOf(const ZrGuiWidget* widget);
    static void SetRow(ZrGuiWidget* widget, const ZrFormationData& row);
    // A user tactic's own name; any other row's name is a text id, shown as its text.
    static ZrString16 DisplayName(const ZrFormationData& row);

protected:
    // The slots from the slider's position, as its own report fills them.
    virtual void ShowFromSlider(i32 position) = 0;

private:
    i32 m_iFirstShown = 0;
    i32 m_iSlotCount = 0;
    i32 m_iSliderRange = 0;
};

class ZrTacticalEditorLoadPanel : public ZrTacticalEditorFormationSlotsPanel
{
public:
    using ZrTacticalEditorFormationSlotsPanel::ZrTacticalEditorFormationSlotsPanel;
    ~ZrTacticalEditorLoadPanel() override;

    void BindHandlers(bool bind) override;
    bool FillSlot(u32 slot, const ZrFormationData& row) override;
    // Every other panel hidden, this one shown and refreshed.
    void Open();
    // Slots cleared; the editor back on its formation state.
    void Close();
    void Refresh();
    void ClearSlots();
    // The editor takes the button's whole row, then the panel closes; a button without a row logs and stays.
    void OnSlotClicked(ZrGuiWidget* button, i32 value);

protected:
    void ShowFromSlider(i32 position) override { OnSlider(nullptr, position); }

private:
    void OnBack(ZrGuiWidget* widget, i32 value);
    void OnSlider(ZrGuiWidget* widget, i32 value);
    bool m_bBound = false;
};

class ZrTacticalEditorSavePanel : public ZrTacticalEditorFormationSlotsPanel
{
public:
    using ZrTacticalEditorFormationSlotsPanel::ZrTacticalEditorFormationSlotsPanel;
    ~ZrTacticalEditorSavePanel() override;

    void BindHandlers(bool bind) override;
    bool FillSlot(u32 slot, const ZrFormationData& row) override;
    void Open();
    // Hidden, the active input's edit cancelled and forgotten, the editor back on its formation state.
    void Close();
    void Refresh();
    // An existing row asks before it is overwritten; a new name is saved as a new tactic at once; no name: nothing.
    void ConfirmName(ZrGuiTextInput* input);

    //--- the widgets' handlers
    void OnInputFocus(ZrGuiWidget* input, i32 value);
    void OnInputBlur(ZrGuiWidget* input, i32 value);
    // The new-formation slot's confirm is enabled only while a name is typed.
    void OnTextChanged(ZrGuiWidget* input, i32 value);
    void OnConfirmClicked(ZrGuiWidget* button, i32 value);
    void OnDeleteClicked(ZrGuiWidget* button, i32 value);
    ZrGuiTextInput* GetActiveInput() const { return m_pActiveInput; }
    // The typed name as stored: blanks trimmed at both ends, at most the column's length.
    static ZrString16 CleanName(const ZrStringBase16& text);

protected:
    void ShowFromSlider(i32 position) override { OnSlider(nullptr, position); }

private:
    void OnBack(ZrGuiWidget* widget, i32 value);
    void OnSlider(ZrGuiWidget* widget, i32 value);
    void OnValidated(ZrGuiWidget* input, i32 value);
    // The slot (from 0) a widget of the slot belongs to: -1 when none.
    i32 SlotOf(const ZrGuiWidget* widget, const char* prefix) const;
    void BlurActive();
    ZrGuiTextInput* m_pActiveInput = nullptr;
    bool m_bBound = false;
};
