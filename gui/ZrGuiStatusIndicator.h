// ZrGuiStatusIndicator: a bar or gauge between a minimum and a maximum (fatigue, match phases); its node draws the
// fill, the program sets the range and the value from a fraction.
#pragma once

#include "core/ZrDelegateList.h"
#include "gui/ZrGuiWidget.h"

class ZrGuiStatusIndicator : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EStatusCode : u32
    {
        EVENT_STATUS = 512,
        PROPERTY_MINIMUM = 512,
        PROPERTY_MAXIMUM = 513,
        PROPERTY_VALUE = 514,
        PROPERTY_515 = 515,
    };
    static constexpr i32 DEFAULT_MINIMUM = 0, DEFAULT_MAXIMUM = 10, NO_VALUE = -1;

    // "maximum" then "minimum", each a signed 32-bit integer; the flag is set when either was given, and saving then
    // writes both.
    class Descriptor : public ZrGuiWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        i32 m_iMinimum = DEFAULT_MINIMUM, m_iMaximum = DEFAULT_MAXIMUM;
        bool m_bGiven = false;
    };

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The widget's, then the maximum, the minimum and 515 = 0.
    void OnRegisterInternal() override;
    // 512 reaches the handlers.
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    void SetMinimum(i32 value);
    void SetMaximum(i32 value);
    // value = minimum + ceil((maximum - minimum) × fraction - 0.5) in single precision (halves round down), sent as
    // 514 and kept.
    void SetValueFraction(f32 fraction);
    // The value SetValueFraction gives the fraction, sent nowhere: callers that fill every frame write on a change.
    i32 ValueForFraction(f32 fraction) const;
    // SetValueFraction only when the fraction's value differs from the kept one; true when it was sent.
    bool SetValueFractionOnChange(f32 fraction);

    void AddStatusHandler(const ZrGuiHandler& handler) { ListAdd(m_kStatusHandlers, handler); }
    void RemoveStatusHandler(const ZrGuiHandler& handler) { ListRemove(m_kStatusHandlers, handler); }

    i32 GetMinimum() const { return m_iMinimum; }
    i32 GetMaximum() const { return m_iMaximum; }
    i32 GetValue() const { return m_iValue; }

private:
    i32 m_iMinimum = DEFAULT_MINIMUM, m_iMaximum = DEFAULT_MAXIMUM, m_iValue = NO_VALUE;
    ZrDelegateList m_kStatusHandlers;
};
