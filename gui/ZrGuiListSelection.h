// ZrGuiListSelection: the bar of one row of a list container: reports the row's clicks, roll-overs and visual
// states (band 0x200) to its handlers. ZrGuiListElement is a plain widget class that layouts name for list cells.
#pragma once

#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiSelectableWidget.h"

class ZrGuiListSelection : public ZrGuiSelectableWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ESelectionCode : u32
    {
        EVENT_SELECTED = 512,
        EVENT_STATE = 513,
        EVENT_CLICK = 516,
    };

    // The default click sound from ZR_GUI_DEFAULT_BUTTON_CLICK when that setting exists.
    ZrGuiListSelection();

    // The selectable registration, then listeners 512 and 516 for filled handler containers.
    void OnRegisterInternal() override;
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    // Codes 512 to 519; the first handler of a code switches its listener on, the last one removed off.
    void AddRowHandler(u32 code, const ZrGuiHandler& handler, u32 mask = 0xFFFFFFFFu);
    void RemoveRowHandler(u32 code, const ZrGuiHandler& handler, u32 mask = 0xFFFFFFFFu);
    u32 GetRowHandlerCount(u32 code) const { return m_kHandlers.GetCount(code); }

    // The list widgets' frame labels: "up" 0, "over" 1, "down"/"kb_down" 2, "release"/"kb_release" 3, "out" 4,
    // "disabled" 5, "selecting"/"kb_selecting" 6, compared exactly; anything else is 0.
    static u32 FrameLabelToState(const ZrStringBase16& label);

private:
    ZrGuiButtonHandlers m_kHandlers;
};

class ZrGuiListElement : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
