// ZrGuiLabel: the label's descriptor, registration, events and text resolution.
#include "gui/ZrGuiLabel.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrText.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiLabel, "ZrGuiLabel", ZrGuiWidget, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiLabel, 6,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiLabel::Descriptor, "ZrGuiLabel::Descriptor", ZrGuiWidget::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiLabel_Descriptor, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiTextArea, "ZrGuiTextArea", ZrGuiLabel, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiTextArea, 6,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiSkillLabel, "ZrGuiSkillLabel", ZrGuiLabel, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiSkillLabel, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiDateOrResultLabel, "ZrGuiDateOrResultLabel", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiDateOrResultLabel, 6, nullptr)

namespace
{
const ZrConstString8 EMPTY_TEXT_KEY("ZR_GUI_EMPTY");
} // namespace

//-----------------------------------------------------------------------------
// Descriptor
//-----------------------------------------------------------------------------
bool ZrGuiLabel::Descriptor::ParseUnsigned(const ZrStringBase8& text, u32& out)
{
    const ZrString8 copy(text);
    const char* cursor = copy.CStr();
    while (*cursor == ' ' || *cursor == '\t')
        ++cursor;
    if (*cursor == '-' || *cursor == '+')
        return false;
    u64 magnitude = 0;
    bool negative = false;
    if (!ZrParseInteger8(&cursor, &magnitude, &negative, 0) || negative || magnitude > 0xFFFFFFFFull)
        return false;
    while (*cursor == ' ' || *cursor == '\t')
        ++cursor;
    if (*cursor != '\0')
        return false;
    out = static_cast<u32>(magnitude);
    return true;
}

bool ZrGuiLabel::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiLabel::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (ReadTextAttribute(stream, node, u"text", m_strText))
        m_uLabelFlags |= LABEL_UNRESOLVED;
    if (ReadTextAttribute(stream, node, u"forcedCase", m_strForcedCase))
        m_uLabelFlags |= LABEL_FORCED_CASE;
    const struct
    {
        const char16_t* m_pName;
        const char* m_pName8;
        u32 m_uFlag;
        u32* m_pValue;
    } numbers[] = {
        {u"maxWidth", "maxWidth", LABEL_MAX_WIDTH, &m_uMaxWidth},
        {u"scrollingSpeed", "scrollingSpeed", LABEL_SCROLLING_SPEED, &m_uScrollingSpeed},
        {u"scrollingPause", "scrollingPause", LABEL_SCROLLING_PAUSE, &m_uScrollingPause},
    };
    for (const auto& number : numbers) {
        ZrString8 text;
        if (!ReadTextAttribute(stream, node, number.m_pName, text))
            continue;
        if (!ParseUnsigned(text, *number.m_pValue)) {
            ZR_LOG_WARNING("ZrGuiLabel::Descriptor::StreamLoad() Value '%s' is not valid for attribute '%s'\n",
                           text.CStr(), number.m_pName8);
            return false;
        }
        m_uLabelFlags |= number.m_uFlag;
    }
    if (ReadBoolAttribute(stream, node, u"autoScroll", m_bAutoScroll))
        m_uLabelFlags |= LABEL_AUTO_SCROLL;
    return true;
}

bool ZrGuiLabel::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uLabelFlags & LABEL_UNRESOLVED)
        node->SetAttribute(ZrConstString16(u"text"), Widen(m_strText));
    if (m_uLabelFlags & LABEL_FORCED_CASE)
        node->SetAttribute(ZrConstString16(u"forcedCase"), Widen(m_strForcedCase));
    const struct
    {
        const char16_t* m_pName;
        u32 m_uFlag;
        u32 m_uValue;
    } numbers[] = {
        {u"maxWidth", LABEL_MAX_WIDTH, m_uMaxWidth},
        {u"scrollingSpeed", LABEL_SCROLLING_SPEED, m_uScrollingSpeed},
        {u"scrollingPause", LABEL_SCROLLING_PAUSE, m_uScrollingPause},
    };
    for (const auto& number : numbers)
        if (m_uLabelFlags & number.m_uFlag)
            node->SetAttribute(ZrConstString16(number.m_pName),
                               Widen(ZrString8(std::to_string(number.m_uValue).c_str())));
    return true;
}

//-----------------------------------------------------------------------------
// ZrGuiLabel
//-----------------------------------------------------------------------------
void ZrGuiLabel::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiLabel::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiLabel Parent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    const u32 flags = own ? own->m_uLabelFlags : 0;
    m_strTextKey = (flags & LABEL_UNRESOLVED) ? own->m_strText : ZrString8(EMPTY_TEXT_KEY);
    m_uLabelFlags |= LABEL_UNRESOLVED;
    if (flags & LABEL_FORCED_CASE)
        m_strForcedCase = own->m_strForcedCase;
    if (flags & LABEL_MAX_WIDTH)
        m_uMaxWidth = own->m_uMaxWidth;
    if (flags & LABEL_SCROLLING_SPEED)
        m_uScrollingSpeed = own->m_uScrollingSpeed;
    if (flags & LABEL_SCROLLING_PAUSE)
        m_uScrollingPause = own->m_uScrollingPause;
    if (flags & LABEL_AUTO_SCROLL)
        m_bAutoScroll = own->m_bAutoScroll;
    m_uLabelFlags |= flags & ~LABEL_UNRESOLVED;
    return true;
}

void ZrGuiLabel::OnRegisterInternal()
{
    const bool first = IsFirstRegistration();
    ZrGuiWidget::OnRegisterInternal();
    if (m_uLabelFlags & LABEL_MAX_WIDTH)
        SetMaxWidth(m_uMaxWidth);
    if (m_uLabelFlags & LABEL_SCROLLING_SPEED)
        SetScrollingSpeed(m_uScrollingSpeed);
    if (m_uLabelFlags & LABEL_SCROLLING_PAUSE)
        SetScrollingPause(m_uScrollingPause);
    if (m_uLabelFlags & LABEL_FORCED_CASE)
        SetForcedCase(ZrString8(m_strForcedCase));
    if (m_uLabelFlags & LABEL_AUTO_SCROLL)
        SetAutoScroll(m_bAutoScroll);
    if (first) {
        if (m_uLabelFlags & LABEL_UNRESOLVED)
            SetTextId(ZrString8(m_strTextKey));
    } else {
        SetText(ZrString16(m_strText));
    }
    if (m_bColourGiven)
        SetColor(m_kColour);
    SetFlashListener(EVENT_TEXT_REQUEST, true);
}

void ZrGuiLabel::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiWidget::OnEvent(code, args, count);
    if ((code & 0xFF00) != 0x100)
        return;
    ZrRefPtr<ZrGuiLabel> hold(this);
    switch (code) {
    case EVENT_TEXT_REQUEST:
        if (m_uLabelFlags & LABEL_FORCED_CASE)
            SetForcedCase(ZrString8(m_strForcedCase));
        SetText(ZrString16(m_strText));
        return;
    case EVENT_LABEL: ListCall(m_kLabelEvents, this, 0); return;
    default: ZR_LOG_WARNING("ZrGuiLabel::OnEvent: Unhandled event id 0x%08x\n", code); return;
    }
}

void ZrGuiLabel::SetTextId(const ZrStringBase8& key)
{
    m_strTextKey = ZrString8(key);
    ZrStringBase16 view;
    ZrString16 text;
    // A missing key: the table's read logs its own line. An 8-bit setting is no localised text.
    const ZrSettingsRecord* record = ZrSettings::Find(m_strTextKey.CStr());
    if (record && (record->m_uFlags & ZrSettings::TYPE_MASK) != ZrSettings::TYPE_UCS2)
        ZR_LOG_WARNING("ZrGuiLabel: the text setting %s is no 16-bit text\n", m_strTextKey.CStr());
    else if (ZrSettings::GetValue64(m_strTextKey.CStr(), ZrSettings::RIGHTS_MASK, &view))
        text = ZrString16(view);
    SetText(text);
    m_bShowsKeyText = true;
}

void ZrGuiLabel::RefreshText()
{
    if (m_bShowsKeyText && !m_strTextKey.IsEmpty())
        SetTextId(ZrString8(m_strTextKey));
}

void ZrGuiLabel::SetText(const ZrStringBase16& text)
{
    m_bShowsKeyText = false;
    m_uLabelFlags &= ~LABEL_UNRESOLVED;
    // Into the label's own buffer: a text written every frame allocates nothing once it has room.
    m_strText = text;
    SetPropertyString(PROPERTY_LABEL_TEXT, m_strText);
}

void ZrGuiLabel::SetForcedCase(const ZrStringBase8& forcedCase)
{
    m_strForcedCase = ZrString8(forcedCase);
    SetFlashPropertyString8(PROPERTY_FORCED_CASE, m_strForcedCase);
}

void ZrGuiLabel::SetColor(const ZrColor& colour)
{
    m_bColourGiven = true;
    m_kColour = colour;
    ZrFlashValue value;
    value.SetNumber(ColorToNumber(colour));
    CallFlashMethod(METHOD_COLOR, &value, 1);
}

bool ZrGuiLabel::GetGivenColor(u32* rgb) const
{
    if (!m_bColourGiven || !rgb)
        return false;
    *rgb = static_cast<u32>(ColorToNumber(m_kColour));
    return true;
}

//-----------------------------------------------------------------------------
// ZrGuiSkillLabel
//-----------------------------------------------------------------------------
void ZrGuiSkillLabel::ResetDisplay()
{
    ZrFlashValue zero;
    zero.SetNumber(0.0f);
    CallFlashMethod(METHOD_RESET_DISPLAY, &zero, 1);
}

void ZrGuiSkillLabel::SetDisplayFrame(const ZrStringBase8& frameLabel)
{
    ZrFlashValue label;
    label.SetString(Descriptor::Widen(frameLabel));
    CallFlashMethod(METHOD_DISPLAY_FRAME, &label, 1);
}
