// ZrGuiMatchResult: the descriptor, registration, re-sending and the progress value.
#include "gui/ZrGuiMatchResult.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiLabel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <algorithm>
#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMatchResult, "ZrGuiMatchResult", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiMatchResult, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMatchResult::Descriptor, "ZrGuiMatchResult::Descriptor", ZrGuiWidget::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiMatchResult_Descriptor, 6, nullptr)

namespace
{
// An unsigned number, or else the value of the 32-bit setting of that name.
bool ResultIconNumber(const ZrString8& text, u32& out)
{
    if (ZrGuiLabel::Descriptor::ParseUnsigned(text, out))
        return true;
    const ZrSettingsRecord* record = ZrSettings::Find(text.CStr());
    if (!record)
        return false;
    const u32 type = record->m_uFlags & ZrSettings::TYPE_MASK;
    if (type != ZrSettings::TYPE_UINT && type != ZrSettings::TYPE_INT)
        return false;
    return ZrSettings::GetValue32(text.CStr(), ZrSettings::RIGHTS_MASK, &out);
}
} // namespace

bool ZrGuiMatchResult::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiMatchResult::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    const char* const invalid = "ZrGuiMatchResult::Descriptor::StreamLoad() Value '%s' is not valid for attribute '%s'\n";
    ZrString8 text;
    if (ReadTextAttribute(stream, node, u"framesPerIcon", text)) {
        if (!ZrGuiLabel::Descriptor::ParseUnsigned(text, m_uFramesPerIcon)) {
            ZR_LOG_WARNING(invalid, text.CStr(), "framesPerIcon");
            return false;
        }
        m_uResultFlags |= GIVEN_FRAMES_PER_ICON;
    }
    if (ReadTextAttribute(stream, node, u"startingIcon", text)) {
        if (!ResultIconNumber(text, m_uStartingIcon)) {
            ZR_LOG_WARNING(invalid, text.CStr(), "startingIcon");
            return false;
        }
        m_uResultFlags |= GIVEN_STARTING_ICON;
    }
    return true;
}

bool ZrGuiMatchResult::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uResultFlags & GIVEN_FRAMES_PER_ICON)
        node->SetAttribute(ZrConstString16(u"framesPerIcon"), Widen(ZrString8(std::to_string(m_uFramesPerIcon).c_str())));
    if (m_uResultFlags & GIVEN_STARTING_ICON)
        node->SetAttribute(ZrConstString16(u"startingIcon"), Widen(ZrString8(std::to_string(m_uStartingIcon).c_str())));
    return true;
}

void ZrGuiMatchResult::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiMatchResult::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiMatchResult Parent::StreamInit failed\n");
        return false;
    }
    if (const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor)) {
        if (own->m_uResultFlags & Descriptor::GIVEN_FRAMES_PER_ICON)
            m_uFramesPerIcon = own->m_uFramesPerIcon;
        if (own->m_uResultFlags & Descriptor::GIVEN_STARTING_ICON) {
            m_uStartingIcon = own->m_uStartingIcon;
            m_uResultFlags |= RESULT_STARTING_ICON;
        }
    }
    return true;
}

void ZrGuiMatchResult::OnRegisterInternal()
{
    const bool wasRegistered = !IsFirstRegistration();
    ZrGuiWidget::OnRegisterInternal();
    if (wasRegistered)
        SetIcon(m_uCurrentIcon);
    else if (m_uResultFlags & RESULT_STARTING_ICON)
        SetIcon(m_uStartingIcon);
    ResetRangeMaximum();
    ResetRangeMinimum();
    SetFlashListener(EVENT_CONTENT_REQUEST, true);
}

void ZrGuiMatchResult::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiWidget::OnEvent(code, args, count);
    if (code < 256 || code > 511)
        return;
    if (code != EVENT_CONTENT_REQUEST) {
        ZR_LOG_WARNING("ZrGuiMatchResult::OnEvent: Unhandled event id 0x%08x\n", code);
        return;
    }
    SetIcon(m_uCurrentIcon);
    for (u32 index : {2u, 1u, 3u, 0u, 4u})
        SetPropertyString(PROPERTY_TEXT_0 + index, m_astrTexts[index]);
}

void ZrGuiMatchResult::SetIcon(u32 icon)
{
    m_uResultFlags |= RESULT_ICON_SET;
    m_uCurrentIcon = icon;
    ZrFlashValue frame;
    frame.SetNumber(static_cast<f32>(icon * m_uFramesPerIcon));
    CallFlashMethod(METHOD_ICON, &frame, 1);
}

void ZrGuiMatchResult::SetProgress(f32 progress)
{
    // A NaN clamps to 0.
    const f32 x = progress > 0.0f ? std::min(progress, 1.0f) : 0.0f;
    const f32 range = static_cast<f32>(m_iRangeMaximum - m_iRangeMinimum);
    SetFlashPropertyInt(PROPERTY_PROGRESS, m_iRangeMinimum + static_cast<i32>(range * x));
}

void ZrGuiMatchResult::ResetRangeMinimum()
{
    m_iRangeMinimum = DEFAULT_RANGE_MINIMUM;
    SetFlashPropertyInt(PROPERTY_RANGE_MINIMUM, m_iRangeMinimum);
}

void ZrGuiMatchResult::ResetRangeMaximum()
{
    m_iRangeMaximum = DEFAULT_RANGE_MAXIMUM;
    SetFlashPropertyInt(PROPERTY_RANGE_MAXIMUM, m_iRangeMaximum);
}

void ZrGuiMatchResult::SetDisplayText(u32 index, const ZrStringBase16& text)
{
    if (index >= TEXT_COUNT)
        return;
    m_astrTexts[index] = ZrString16(text);
    SetPropertyString(PROPERTY_TEXT_0 + index, m_astrTexts[index]);
}
