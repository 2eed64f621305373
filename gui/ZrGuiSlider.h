// ZrGuiSlider: the slider widget: its value is node property 515 and its node reports a changed value as event 512
// to the value list.
//
// Least form for the in-world audio console: the value, the value list and its event only; the range, live dragging,
// snapping and the descriptor's attributes come with the widget library.
#pragma once

#include "gui/ZrGuiWidget.h"

class ZrGuiSlider : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ESliderCode : u32
    {
        EVENT_VALUE_CHANGED = 512,
        PROPERTY_VALUE = 515,
    };

    // Listener 512 on when the value list has handlers.
    void OnRegisterInternal() override;
    // 512 calls the value list with the slider; other codes of band 0x200 are logged.
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    // Property 515 = value (number).
    void SetValue(i32 value);
    // Property 515 read as an integer; 0 when it cannot be read.
    i32 GetValue();
    // The first handler switches listener 512 on, removing the last one switches it off.
    void AddValueHandler(const ZrGuiHandler& handler);
    void RemoveValueHandler(const ZrGuiHandler& handler);
    u32 GetValueHandlerCount() const { return m_kValueList.GetCount(); }

private:
    ZrDelegateList m_kValueList;
};
