// ZrGuiSlider: the slider's descriptor, registration and value events.
#include "gui/ZrGuiSlider.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrText.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiLabel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiSlider, "ZrGuiSlider", ZrGuiWidget, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiSlider, 6,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiSlider::Descriptor, "ZrGuiSlider::Descriptor", ZrGuiWidget::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiSlider_Descriptor, 6, nullptr)

//-----------------------------------------------------------------------------
// Descriptor
//-----------------------------------------------------------------------------
bool ZrGuiSlider::Descriptor::ParseSigned(const ZrStringBase8& text, i32& out)
{
    const ZrString8 copy(text);
    const char* cursor = copy.CStr();
    while (*cursor == ' ' || *cursor == '\t')
        ++cursor;
    u64 magnitude = 0;
    bool negative = false;
    if (!ZrParseInteger8(&cursor, &magnitude, &negative, 10))
        return false;
    while (*cursor == ' ' || *cursor == '\t')
        ++cursor;
    if (*cursor != '\0' || magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull))
        return false;
    out = negative ? static_cast<i32>(-static_cast<i64>(magnitude)) : static_cast<i32>(magnitude);
    return true;
}

bool ZrGuiSlider::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiSlider::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (ReadBoolAttribute(stream, node, u"liveDragging", m_bLiveDragging))
        m_uSliderFlags |= SLIDER_LIVE_DRAGGING;
    ZrString8 maximum, minimum;
    const bool hasMaximum = ReadTextAttribute(stream, node, u"maximum", maximum);
    const bool hasMinimum = ReadTextAttribute(stream, node, u"minimum", minimum);
    if (hasMaximum) {
        i32 max = 0, min = 0;
        if (!ParseSigned(maximum, max)) {
            ZR_LOG_WARNING("%s",
                           "ZrGuiSlider::Descriptor::StreamLoad() The 'maximum' attribute doesn't contain a valid number.\n");
            return false;
        }
        if (hasMinimum && !ParseSigned(minimum, min)) {
            ZR_LOG_WARNING("%s",
                           "ZrGuiSlider::Descriptor::StreamLoad() The 'minimum' attribute doesn't contain a valid number.\n");
            return false;
        }
        m_iMaximum = max;
        m_iMinimum = min;
        m_uSliderFlags |= SLIDER_RANGE;
    } else if (hasMinimum) {
        ZR_LOG_WARNING("%s", "ZrGuiSlider::Descriptor::StreamLoad() The attribute 'minimum' has been specified while "
                             "the 'maximum' has not.\n");
        return false;
    }
    ZrString8 snapping;
    if (ReadTextAttribute(stream, node, u"snapping", snapping)) {
        u32 step = 0;
        if (!ZrGuiLabel::Descriptor::ParseUnsigned(snapping, step)) {
            ZR_LOG_WARNING("%s",
                           "ZrGuiSlider::Descriptor::StreamLoad() The 'snapping' attribute doesn't contain a valid number.\n");
            return false;
        }
        if (step == 0) {
            ZR_LOG_WARNING("%s", "ZrGuiSlider::Descriptor::StreamLoad() The 'snapping' attribute cannot be 0.\n");
            return false;
        }
        m_uSnapping = step;
        m_uSliderFlags |= SLIDER_SNAPPING;
    }
    return true;
}

bool ZrGuiSlider::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    auto number = [](i64 value) { return Widen(ZrString8(std::to_string(value).c_str())); };
    if (m_uSliderFlags & SLIDER_LIVE_DRAGGING)
        node->SetAttribute(ZrConstString16(u"liveDragging"), ZrConstString16(m_bLiveDragging ? u"true" : u"false"));
    if (m_uSliderFlags & SLIDER_RANGE) {
        node->SetAttribute(ZrConstString16(u"maximum"), number(m_iMaximum));
        node->SetAttribute(ZrConstString16(u"minimum"), number(m_iMinimum));
    }
    if (m_uSliderFlags & SLIDER_SNAPPING)
        node->SetAttribute(ZrConstString16(u"snapping"), number(m_uSnapping));
    return true;
}

//-----------------------------------------------------------------------------
// ZrGuiSlider
//-----------------------------------------------------------------------------
void ZrGuiSlider::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiSlider::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiSliderParent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    if (!own)
        return true;
    if (own->m_uSliderFlags & SLIDER_LIVE_DRAGGING)
        m_bLiveDragging = own->m_bLiveDragging;
    if (own->m_uSliderFlags & SLIDER_RANGE) {
        m_iMinimum = own->m_iMinimum;
        m_iMaximum = own->m_iMaximum;
    }
    m_bSnappingGiven = (own->m_uSliderFlags & SLIDER_SNAPPING) != 0;
    if (m_bSnappingGiven)
        m_uSnapping = own->m_uSnapping;
    return true;
}

void ZrGuiSlider::OnRegisterInternal()
{
    ZrGuiWidget::OnRegisterInternal();
    if (m_kValueList.GetCount())
        SetFlashListener(EVENT_VALUE_CHANGED, true);
    SetFlashPropertyBool(PROPERTY_LIVE_DRAGGING, m_bLiveDragging);
    SetFlashPropertyInt(PROPERTY_MAXIMUM, m_iMaximum);
    SetFlashPropertyInt(PROPERTY_MINIMUM, m_iMinimum);
    SetFlashPropertyFloat(PROPERTY_SNAPPING_STEP, m_uSnapping);
    SetFlashPropertyBool(PROPERTY_SNAPPING_GIVEN, m_bSnappingGiven);
}

void ZrGuiSlider::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiWidget::OnEvent(code, args, count);
    if ((code & 0xFF00) != 0x200)
        return;
    if (code != EVENT_VALUE_CHANGED) {
        ZR_LOG_WARNING("ZrGuiSlider::OnEvent: Unhandled event id 0x%08x\n", code);
        return;
    }
    ZrRefPtr<ZrGuiSlider> hold(this);
    ListCall(m_kValueList, this, 0);
}

i32 ZrGuiSlider::GetValue()
{
    i32 value = 0;
    GetFlashPropertyInt(value, PROPERTY_VALUE);
    return value;
}

void ZrGuiSlider::AddValueHandler(const ZrGuiHandler& handler)
{
    const bool first = m_kValueList.GetCount() == 0;
    ListAdd(m_kValueList, handler);
    if (first && m_kValueList.GetCount())
        SetFlashListener(EVENT_VALUE_CHANGED, true);
}

void ZrGuiSlider::RemoveValueHandler(const ZrGuiHandler& handler)
{
    ListRemove(m_kValueList, handler);
    if (!m_kValueList.GetCount())
        SetFlashListener(EVENT_VALUE_CHANGED, false);
}
