// ZrGuiMultiIcon: the descriptor with its starting icon, registration, requests and the calls to the node.
#include "gui/ZrGuiMultiIcon.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiLabel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMultiIcon, "ZrGuiMultiIcon", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiMultiIcon, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMultiIcon::Descriptor, "ZrGuiMultiIcon::Descriptor", ZrGuiWidget::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiMultiIcon_Descriptor, 6, nullptr)

namespace
{
ZrString16 MultiIconDecimal(u32 value)
{
    return ZrGuiWidget::Descriptor::Widen(ZrString8(std::to_string(value).c_str()));
}

ZrFlashValue MultiIconString8(const ZrStringBase8& text)
{
    ZrFlashValue value;
    value.SetString(ZrGuiWidget::Descriptor::Widen(ZrString8(text)));
    return value;
}

// An unsigned number, or else the value of the unsigned setting of that name.
bool ReadIconNumber(const ZrString8& text, u32& out)
{
    if (ZrGuiLabel::Descriptor::ParseUnsigned(text, out))
        return true;
    const ZrSettingsRecord* record = ZrSettings::Find(text.CStr());
    if (!record || (record->m_uFlags & ZrSettings::TYPE_MASK) != ZrSettings::TYPE_UINT)
        return false;
    return ZrSettings::GetValue32(text.CStr(), ZrSettings::RIGHTS_MASK, &out);
}
} // namespace

bool ZrGuiMultiIcon::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiMultiIcon::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    const char* const invalid = "ZrGuiMultiIcon::Descriptor::StreamLoad() Value '%s' is not valid for attribute '%s'\n";
    ZrString8 text;
    if (ReadTextAttribute(stream, node, u"framesPerIcon", text)) {
        if (!ZrGuiLabel::Descriptor::ParseUnsigned(text, m_uFramesPerIcon)) {
            ZR_LOG_WARNING(invalid, text.CStr(), "framesPerIcon");
            return false;
        }
        m_uMultiFlags |= GIVEN_FRAMES_PER_ICON;
    }
    if (ReadTextAttribute(stream, node, u"startingIcon", text)) {
        if (!ReadIconNumber(text, m_uStartingIcon)) {
            ZR_LOG_WARNING(invalid, text.CStr(), "startingIcon");
            return false;
        }
        m_uMultiFlags |= GIVEN_STARTING_ICON;
    }
    return true;
}

bool ZrGuiMultiIcon::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uMultiFlags & GIVEN_FRAMES_PER_ICON)
        node->SetAttribute(ZrConstString16(u"framesPerIcon"), MultiIconDecimal(m_uFramesPerIcon));
    if (m_uMultiFlags & GIVEN_STARTING_ICON)
        node->SetAttribute(ZrConstString16(u"startingIcon"), MultiIconDecimal(m_uStartingIcon));
    return true;
}

void ZrGuiMultiIcon::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiMultiIcon::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiMultiIcon Parent::StreamInit failed\n");
        return false;
    }
    if (const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor)) {
        if (own->m_uMultiFlags & Descriptor::GIVEN_FRAMES_PER_ICON)
            m_uFramesPerIcon = own->m_uFramesPerIcon;
        if (own->m_uMultiFlags & Descriptor::GIVEN_STARTING_ICON) {
            m_uStartingIcon = own->m_uStartingIcon;
            m_uMultiFlags |= MULTI_STARTING_ICON;
        }
    }
    return true;
}

void ZrGuiMultiIcon::OnRegisterInternal()
{
    const bool first = IsFirstRegistration();
    ZrGuiWidget::OnRegisterInternal();
    if (first) {
        if (m_uMultiFlags & MULTI_STARTING_ICON)
            SetIcon(static_cast<i32>(m_uStartingIcon));
    } else if (m_iCurrentIcon != NO_ICON) {
        SetIcon(m_iCurrentIcon);
    }
    SetFlashListener(EVENT_CONTENT_REQUEST, true);
}

void ZrGuiMultiIcon::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiWidget::OnEvent(code, args, count);
    if (code < 256 || code > 511)
        return;
    if (code != EVENT_CONTENT_REQUEST) {
        ZR_LOG_WARNING("ZrGuiMultiIcon::OnEvent: Unhandled event id 0x%08x\n", code);
        return;
    }
    if (m_iCurrentIcon != NO_ICON)
        SetIcon(m_iCurrentIcon);
}

void ZrGuiMultiIcon::SetIcon(i32 icon)
{
    m_iCurrentIcon = icon;
    ZrFlashValue frame;
    frame.SetNumber(static_cast<f32>(static_cast<u32>(icon) * m_uFramesPerIcon));
    CallFlashMethod(METHOD_SHOW_FRAME, &frame, 1);
}

void ZrGuiMultiIcon::SetIconAt(f32 x, f32 y, const ZrStringBase8& symbol)
{
    ZrFlashValue args[3];
    args[0].SetNumber(x);
    args[1].SetNumber(y);
    args[2] = MultiIconString8(symbol);
    CallFlashMethod(METHOD_PLACE_SYMBOL, args, 3);
}

