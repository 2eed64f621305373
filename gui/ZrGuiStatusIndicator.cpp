// ZrGuiStatusIndicator: the range's descriptor, registration and the value from a fraction.
#include "gui/ZrGuiStatusIndicator.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiSlider.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <cmath>
#include <cstdint>
#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiStatusIndicator, "ZrGuiStatusIndicator", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiStatusIndicator, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiStatusIndicator::Descriptor, "ZrGuiStatusIndicator::Descriptor",
                             ZrGuiWidget::Descriptor, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiStatusIndicator_Descriptor, 6,
                             nullptr)

bool ZrGuiStatusIndicator::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    ZrString8 text;
    if (ReadTextAttribute(stream, node, u"maximum", text)) {
        if (!ZrGuiSlider::Descriptor::ParseSigned(text, m_iMaximum)) {
            ZR_LOG_WARNING("%s", "ZrGuiStatusIndicator::Descriptor::StreamLoad() The 'maximum' attribute doesn't "
                                 "contain a valid number.\n");
            return false;
        }
        m_bGiven = true;
    }
    if (ReadTextAttribute(stream, node, u"minimum", text)) {
        if (!ZrGuiSlider::Descriptor::ParseSigned(text, m_iMinimum)) {
            ZR_LOG_WARNING("%s", "ZrGuiStatusIndicator::Descriptor::StreamLoad() The 'minimum' attribute doesn't "
                                 "contain a valid number.\n");
            return false;
        }
        m_bGiven = true;
    }
    return true;
}

bool ZrGuiStatusIndicator::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamSave(stream))
        return false;
    if (!m_bGiven)
        return true;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    node->SetAttribute(ZrConstString16(u"maximum"), Widen(ZrString8(std::to_string(m_iMaximum).c_str())));
    node->SetAttribute(ZrConstString16(u"minimum"), Widen(ZrString8(std::to_string(m_iMinimum).c_str())));
    return true;
}

void ZrGuiStatusIndicator::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiStatusIndicator::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiStatusIndicator Parent::StreamInit failed\n");
        return false;
    }
    if (const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor))
        if (own->m_bGiven) {
            m_iMinimum = own->m_iMinimum;
            m_iMaximum = own->m_iMaximum;
        }
    return true;
}

void ZrGuiStatusIndicator::OnRegisterInternal()
{
    ZrGuiWidget::OnRegisterInternal();
    SetMaximum(m_iMaximum);
    SetMinimum(m_iMinimum);
    SetFlashPropertyInt(PROPERTY_515, 0);
}

void ZrGuiStatusIndicator::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiWidget::OnEvent(code, args, count);
    if (code == EVENT_STATUS)
        ListCall(m_kStatusHandlers, this, 0);
    else if (code > EVENT_STATUS && code <= 767)
        ZR_LOG_WARNING("ZrGuiStatusIndicator::OnEvent: Unhandled event id 0x%08x\n", code);
}

void ZrGuiStatusIndicator::SetMinimum(i32 value)
{
    m_iMinimum = value;
    SetFlashPropertyInt(PROPERTY_MINIMUM, value);
}

void ZrGuiStatusIndicator::SetMaximum(i32 value)
{
    m_iMaximum = value;
    SetFlashPropertyInt(PROPERTY_MAXIMUM, value);
}

i32 ZrGuiStatusIndicator::ValueForFraction(f32 fraction) const
{
    const f32 range = static_cast<f32>(m_iMaximum - m_iMinimum);
    const f32 scaled = range * fraction - 0.5f;
    // A fraction far outside 0..1 (or not a number) must not overflow the conversion. Floats beyond 2^24 are whole,
    // so the bounds apply before the rounding up; within them it is done on integers (the library's ceil is a call
    // on a baseline build, and the HUD's bar asks every minute).
    i64 steps = 0;
    if (!std::isfinite(scaled))
        steps = 0;
    else if (scaled >= 2147483520.0f)
        steps = 2147483520;
    else if (scaled <= -2147483648.0f)
        steps = INT32_MIN;
    else {
        steps = static_cast<i64>(scaled);
        if (static_cast<f32>(steps) < scaled)
            ++steps;
    }
    const i64 value = static_cast<i64>(m_iMinimum) + steps;
    return static_cast<i32>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}

void ZrGuiStatusIndicator::SetValueFraction(f32 fraction)
{
    m_iValue = ValueForFraction(fraction);
    SetFlashPropertyInt(PROPERTY_VALUE, m_iValue);
}

bool ZrGuiStatusIndicator::SetValueFractionOnChange(f32 fraction)
{
    const i32 value = ValueForFraction(fraction);
    if (value == m_iValue)
        return false;
    m_iValue = value;
    SetFlashPropertyInt(PROPERTY_VALUE, m_iValue);
    return true;
}
