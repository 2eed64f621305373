// ZrGuiSlider: a value between a minimum and a maximum, moved in steps: it sends its range, snapping and live
// dragging to its node and calls its value handlers when the node reports a change (event 512).
#pragma once

#include "core/ZrDelegateList.h"
#include "gui/ZrGuiWidget.h"

class ZrGuiSlider : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ESliderCode : u32
    {
        EVENT_VALUE_CHANGED = 512,
        PROPERTY_LIVE_DRAGGING = 512,
        PROPERTY_MINIMUM = 513,
        PROPERTY_MAXIMUM = 514,
        PROPERTY_VALUE = 515,
        PROPERTY_SNAPPING_GIVEN = 516,
        PROPERTY_SNAPPING_STEP = 517,
    };
    enum ESliderFlag : u32
    {
        SLIDER_LIVE_DRAGGING = 0x1,
        SLIDER_RANGE = 0x2,
        SLIDER_SNAPPING = 0x4,
    };

    // "liveDragging" ("true"/"false"; other text sets nothing), "maximum" and "minimum" (signed 32-bit; a minimum
    // needs a maximum), "snapping" (unsigned 32-bit, not 0). A refused value fails the load.
    class Descriptor : public ZrGuiWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;
        // Decimal with an optional sign, blanks around it; false beyond 32 signed bits or for other text.
        static bool ParseSigned(const ZrStringBase8& text, i32& out);

        u32 m_uSliderFlags = 0;
        bool m_bLiveDragging = false;
        i32 m_iMinimum = 0, m_iMaximum = 10;
        u32 m_uSnapping = 1;
    };

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Listener 512 when handlers exist; then 512 live, 514 maximum, 513 minimum, 517 step and 516 snapping given.
    void OnRegisterInternal() override;
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    // Property 515.
    void SetValue(i32 value) { SetFlashPropertyInt(PROPERTY_VALUE, value); }
    // Property 515 as the node holds it (0 when it cannot be read).
    i32 GetValue();

    // Called with (slider, 0) on each reported change; the first one switches listener 512 on.
    void AddValueHandler(const ZrGuiHandler& handler);
    void RemoveValueHandler(const ZrGuiHandler& handler);
    u32 GetValueHandlerCount() const { return m_kValueList.GetCount(); }

    bool IsLiveDragging() const { return m_bLiveDragging; }
    i32 GetMinimum() const { return m_iMinimum; }
    i32 GetMaximum() const { return m_iMaximum; }
    u32 GetSnappingStep() const { return m_uSnapping; }
    bool IsSnappingGiven() const { return m_bSnappingGiven; }

private:
    bool m_bLiveDragging = false;
    i32 m_iMinimum = 0, m_iMaximum = 10;
    u32 m_uSnapping = 1;
    bool m_bSnappingGiven = true;
    ZrDelegateList m_kValueList;
};
