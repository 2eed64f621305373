// ZrGuiIcon and its kin: descriptors, initialisation, registration, events and the calls to their nodes.
// Sections: icon; label icon; the plain classes.
#include "gui/ZrGuiIcon.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiLabel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiIcon, "ZrGuiIcon", ZrGuiWidget, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiIcon, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiIcon::Descriptor, "ZrGuiIcon::Descriptor", ZrGuiWidget::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiIcon_Descriptor, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiLabelIcon, "ZrGuiLabelIcon", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiLabelIcon, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiLabelIcon::Descriptor, "ZrGuiLabelIcon::Descriptor", ZrGuiWidget::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiLabelIcon_Descriptor, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiKitIcon, "ZrGuiKitIcon", ZrGuiRadioButton, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiKitIcon, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiColorStatic, "ZrGuiColorStatic", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiColorStatic, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiColorStatic::Descriptor, "ZrGuiColorStatic::Descriptor", ZrGuiWidget::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiColorStatic_Descriptor, 6, nullptr)

namespace
{
const ZrConstString8 ICON_EMPTY_TEXT_KEY("ZR_GUI_EMPTY");

ZrFlashValue IconString8(const ZrStringBase8& text)
{
    ZrFlashValue value;
    value.SetString(ZrGuiWidget::Descriptor::Widen(ZrString8(text)));
    return value;
}
} // namespace

//-----------------------------------------------------------------------------
// Icon
//-----------------------------------------------------------------------------
bool ZrGuiIcon::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiIcon::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (ReadTextAttribute(stream, node, u"text", m_strText))
        m_uIconFlags |= ICON_TEXT;
    if (ReadTextAttribute(stream, node, u"icon", m_strIcon))
        m_uIconFlags |= ICON_ICON;
    return true;
}

bool ZrGuiIcon::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uIconFlags & ICON_TEXT)
        node->SetAttribute(ZrConstString16(u"text"), Widen(m_strText));
    if (m_uIconFlags & ICON_ICON)
        node->SetAttribute(ZrConstString16(u"icon"), Widen(m_strIcon));
    return true;
}

void ZrGuiIcon::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiIcon::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiIcon Parent::StreamInit failed\n");
        return false;
    }
    if (const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor)) {
        if (own->m_uIconFlags & ICON_TEXT)
            m_strText = own->m_strText;
        if (own->m_uIconFlags & ICON_ICON)
            m_strIcon = own->m_strIcon;
        m_uIconFlags |= own->m_uIconFlags & (ICON_TEXT | ICON_ICON);
    }
    return true;
}

bool ZrGuiIcon::Build(const ZrStringBase8& icon, const ZrStringBase8& text)
{
    // A second build would make a second button of the same name, which no node would ever address.
    if (m_kIconButton)
        return true;
    ZrString8 iconName(GetName()), labelName(GetName());
    iconName.Append("Icon");
    labelName.Append("Label");
    m_kIconButton = new ZrGuiButton();
    m_kIconButton->SetName(iconName);
    AddChild(m_kIconButton.Get());
    const ZrFlashValue args[4] = {IconString8(icon), IconString8(text), IconString8(iconName), IconString8(labelName)};
    CallFlashMethod(METHOD_BUILD, args, 4);
    SetText(text);
    return true;
}

bool ZrGuiIcon::BuildIfComplete()
{
    if ((m_uIconFlags & (ICON_TEXT | ICON_ICON)) != (ICON_TEXT | ICON_ICON))
        return false;
    return Build(ZrString8(m_strIcon), ZrString8(m_strText));
}

void ZrGuiIcon::SetText(const ZrStringBase8& text)
{
    m_strText = ZrString8(text);
    SetFlashPropertyString8(PROPERTY_TEXT, m_strText);
}

//-----------------------------------------------------------------------------
// Label icon
//-----------------------------------------------------------------------------
bool ZrGuiLabelIcon::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiLabelIcon::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (ReadTextAttribute(stream, node, u"text", m_strText))
        m_uLabelFlags |= LABEL_ICON_TEXT_KEY;
    if (ReadTextAttribute(stream, node, u"forcedCase", m_strForcedCase))
        m_uLabelFlags |= LABEL_ICON_FORCED_CASE;
    return true;
}

bool ZrGuiLabelIcon::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uLabelFlags & LABEL_ICON_TEXT_KEY)
        node->SetAttribute(ZrConstString16(u"text"), Widen(m_strText));
    if (m_uLabelFlags & LABEL_ICON_FORCED_CASE)
        node->SetAttribute(ZrConstString16(u"forcedCase"), Widen(m_strForcedCase));
    return true;
}

void ZrGuiLabelIcon::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiLabelIcon::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiLabelIcon Parent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    const u32 flags = own ? own->m_uLabelFlags : 0;
    m_strTextKey = (flags & LABEL_ICON_TEXT_KEY) ? own->m_strText : ZrString8(ICON_EMPTY_TEXT_KEY);
    m_uLabelFlags |= LABEL_ICON_TEXT_KEY;
    if (flags & LABEL_ICON_FORCED_CASE) {
        m_strForcedCase = own->m_strForcedCase;
        m_uLabelFlags |= LABEL_ICON_FORCED_CASE;
    }
    return true;
}

void ZrGuiLabelIcon::OnRegisterInternal()
{
    const bool first = IsFirstRegistration();
    ZrGuiWidget::OnRegisterInternal();
    if (m_uLabelFlags & LABEL_ICON_FORCED_CASE)
        SetFlashPropertyString8(PROPERTY_FORCED_CASE, m_strForcedCase);
    if (first) {
        if (m_uLabelFlags & LABEL_ICON_TEXT_KEY)
            SetTextKey(ZrString8(m_strTextKey));
    } else {
        SetPropertyString(PROPERTY_TEXT, m_strShownText);
    }
    SetFlashListener(EVENT_CONTENT_REQUEST, true);
}

void ZrGuiLabelIcon::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiWidget::OnEvent(code, args, count);
    if (code < 256 || code > 511)
        return;
    if (code != EVENT_CONTENT_REQUEST) {
        ZR_LOG_WARNING("ZrGuiLabelIcon::OnEvent: Unhandled event id 0x%08x\n", code);
        return;
    }
    if (m_uLabelFlags & LABEL_ICON_FORCED_CASE)
        SetFlashPropertyString8(PROPERTY_FORCED_CASE, m_strForcedCase);
    SetPropertyString(PROPERTY_TEXT, m_strShownText);
}

void ZrGuiLabelIcon::SetTextKey(const ZrStringBase8& key)
{
    m_uLabelFlags |= LABEL_ICON_TEXT_KEY;
    m_strTextKey = ZrString8(key);
    ZrString16 text;
    ZrStringBase16 view;
    // A missing key: the table's read logs its own line. An 8-bit setting is no localised text.
    const ZrSettingsRecord* record = ZrSettings::Find(m_strTextKey.CStr());
    if (record && (record->m_uFlags & ZrSettings::TYPE_MASK) != ZrSettings::TYPE_UCS2)
        ZR_LOG_WARNING("ZrGuiLabelIcon: the text setting %s is no 16-bit text\n", m_strTextKey.CStr());
    else if (ZrSettings::GetValue64(m_strTextKey.CStr(), ZrSettings::RIGHTS_MASK, &view))
        text = ZrString16(view);
    m_strShownText = text;
    SetPropertyString(PROPERTY_TEXT, m_strShownText);
}

//-----------------------------------------------------------------------------
// The plain classes
//-----------------------------------------------------------------------------
bool ZrGuiColorStatic::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiColorStatic::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    return true;
}

bool ZrGuiColorStatic::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamSave(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiColorStatic::Descriptor::StreamSave() Parent::StreamSave() failed\n");
        return false;
    }
    return true;
}

void ZrGuiColorStatic::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

void ZrGuiColorStatic::SetColor(const ZrColor& colour)
{
    ZrFlashValue value;
    value.SetNumber(ColorToNumber(colour));
    CallFlashMethod(METHOD_SET_COLOR, &value, 1);
}
