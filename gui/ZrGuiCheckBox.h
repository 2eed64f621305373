// ZrGuiCheckBox: the check box widget: its ticked state is node property 513, and its node's band 0x200 events reach
// the eight handler containers every button-like widget has (512 the ticked state as it changes, 516 the click).
//
// Least form for the in-world audio console: the handlers and events; the text, forced case, sounds of the layout
// and the descriptor's attributes come with the widget library.
#pragma once

#include "gui/ZrGuiButton.h"

class ZrGuiCheckBox : public ZrGuiSelectableWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ECheckBoxCode : u32
    {
        EVENT_TICKED = 512,
        EVENT_STATE = 513,
        EVENT_CLICK = 516,
        EVENT_OVER = 517,
        PROPERTY_TICKED = 513,
    };

    // The selectable widget's registration; listeners for the filled containers and 516 always.
    void OnRegisterInternal() override;
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    // Any code of 512 to 519, with its listener switched as the first is added and the last removed.
    void AddCheckBoxHandler(u32 code, const ZrGuiHandler& handler, u32 mask = 0xFFFFFFFFu);
    void RemoveCheckBoxHandler(u32 code, const ZrGuiHandler& handler, u32 mask = 0xFFFFFFFFu);
    const ZrGuiButtonHandlers& GetHandlers() const { return m_kHandlers; }
    // Property 513; false before the movie's ActionScript is ready.
    bool IsTicked();
    void SetTicked(bool ticked) { SetFlashPropertyBool(PROPERTY_TICKED, ticked); }

private:
    ZrGuiButtonHandlers m_kHandlers;
};
