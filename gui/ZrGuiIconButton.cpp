// ZrGuiIconButton and ZrGuiStatusIconButton: descriptors, the icon child and the scroll and fill settings.
#include "gui/ZrGuiIconButton.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrNumberText.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiChildren.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiRegistrations.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <cmath>
#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiIconButton, "ZrGuiIconButton", ZrGuiButton, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiIconButton, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiIconButton::Descriptor, "ZrGuiIconButton::Descriptor", ZrGuiButton::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiIconButton_Descriptor, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiStatusIconButton, "ZrGuiStatusIconButton", ZrGuiIconButton, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiStatusIconButton, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiStatusIconButton::Descriptor, "ZrGuiStatusIconButton::Descriptor",
                             ZrGuiIconButton::Descriptor, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiStatusIconButton_Descriptor,
                             6, nullptr)

namespace
{
const char* const ICON_BUTTON_INVALID =
    "ZrGuiIconButton::Descriptor::StreamLoad() Value '%s' is not valid for attribute '%s'\n";

ZrString16 IconButtonDecimal(u32 value)
{
    return ZrGuiWidget::Descriptor::Widen(ZrString8(std::to_string(value).c_str()));
}

// An unsigned number, or else the value of the 32-bit setting of that name.
bool IconButtonStartingIcon(const ZrString8& text, u32& out)
{
    if (ZrGuiLabel::Descriptor::ParseUnsigned(text, out))
        return true;
    const ZrSettingsRecord* record = ZrSettings::Find(text.CStr());
    if (!record)
        return false;
    const u32 type = record->m_uFlags & ZrSettings::TYPE_MASK;
    return (type == ZrSettings::TYPE_UINT || type == ZrSettings::TYPE_INT) &&
           ZrSettings::GetValue32(text.CStr(), ZrSettings::RIGHTS_MASK, &out);
}

// Exactly "true" is true.
bool IconButtonFlag(ZrGameStream& stream, ZrXmlNode* node, const char16_t* name, bool& out)
{
    ZrString8 text;
    if (!ZrGuiWidget::Descriptor::ReadTextAttribute(stream, node, name, text))
        return false;
    out = text == ZrString8("true");
    return true;
}

bool IconButtonUnsigned(ZrGameStream& stream, ZrXmlNode* node, const char16_t* name, const char* label, u32& out,
                        bool& given)
{
    ZrString8 text;
    given = ZrGuiWidget::Descriptor::ReadTextAttribute(stream, node, name, text);
    if (given && !ZrGuiLabel::Descriptor::ParseUnsigned(text, out)) {
        ZR_LOG_WARNING(ICON_BUTTON_INVALID, text.CStr(), label);
        return false;
    }
    return true;
}
} // namespace

//-----------------------------------------------------------------------------
// Icon button
//-----------------------------------------------------------------------------
bool ZrGuiIconButton::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiButton::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiIconButton::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    ZrString8 text;
    bool given = false;
    if (ReadTextAttribute(stream, node, u"startingIcon", text)) {
        if (!IconButtonStartingIcon(text, m_uStartingIcon)) {
            ZR_LOG_WARNING(ICON_BUTTON_INVALID, text.CStr(), "startingIcon");
            return false;
        }
        m_uIconButtonFlags |= GIVEN_STARTING_ICON;
    }
    if (!IconButtonUnsigned(stream, node, u"framesPerIcon", "framesPerIcon", m_uFramesPerIcon, given))
        return false;
    m_uIconButtonFlags |= given ? u32(GIVEN_FRAMES_PER_ICON) : 0u;
    if (!IconButtonUnsigned(stream, node, u"maxWidth", "maxWidth", m_uMaxWidth, given))
        return false;
    m_uIconButtonFlags |= given ? u32(GIVEN_MAX_WIDTH) : 0u;
    if (ReadTextAttribute(stream, node, u"icon", m_strIcon))
        m_uIconButtonFlags |= GIVEN_ICON;
    if (!IconButtonUnsigned(stream, node, u"delay", "delay", m_uDelay, given))
        return false;
    m_uIconButtonFlags |= given ? u32(GIVEN_DELAY) : 0u;
    if (ReadTextAttribute(stream, node, u"drift", text)) {
        u32 read = 0;
        if (!ZrParseFloats8(text.CStr(), &m_fDrift, 1, &read) || read != 1 || !std::isfinite(m_fDrift)) {
            ZR_LOG_WARNING(ICON_BUTTON_INVALID, text.CStr(), "drift");
            return false;
        }
        m_uIconButtonFlags |= GIVEN_DRIFT;
    }
    if (IconButtonFlag(stream, node, u"scroll", m_bScroll))
        m_uIconButtonFlags |= GIVEN_SCROLL;
    if (IconButtonFlag(stream, node, u"automaticResize", m_bResize))
        m_uIconButtonFlags |= GIVEN_RESIZE;
    return true;
}

bool ZrGuiIconButton::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiButton::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    const u32 f = m_uIconButtonFlags;
    if (f & GIVEN_STARTING_ICON)
        node->SetAttribute(ZrConstString16(u"startingIcon"), IconButtonDecimal(m_uStartingIcon));
    if (f & GIVEN_MAX_WIDTH)
        node->SetAttribute(ZrConstString16(u"maxWidth"), IconButtonDecimal(m_uMaxWidth));
    if (f & GIVEN_ICON)
        node->SetAttribute(ZrConstString16(u"icon"), Widen(m_strIcon));
    if (f & GIVEN_DELAY)
        node->SetAttribute(ZrConstString16(u"delay"), IconButtonDecimal(m_uDelay));
    if (f & GIVEN_DRIFT)
        node->SetAttribute(ZrConstString16(u"drift"), Widen(ZrFloatsToText8(&m_fDrift, 1)));
    if (f & GIVEN_FRAMES_PER_ICON)
        node->SetAttribute(ZrConstString16(u"framesPerIcon"), IconButtonDecimal(m_uFramesPerIcon));
    if (f & GIVEN_SCROLL)
        node->SetAttribute(ZrConstString16(u"scroll"), ZrConstString16(m_bScroll ? u"true" : u"false"));
    if (f & GIVEN_RESIZE)
        node->SetAttribute(ZrConstString16(u"automaticResize"), ZrConstString16(m_bResize ? u"true" : u"false"));
    return true;
}

void ZrGuiIconButton::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiIconButton::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiButton::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiIconButton Parent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    const u32 f = own ? own->m_uIconButtonFlags : 0;
    if (!(f & Descriptor::GIVEN_ICON)) {
        ZR_LOG_WARNING("ZrGuiIconButton icon tag not specified for %s\n", GetName().CStr());
        return false;
    }
    m_strIconClass = own->m_strIcon;
    m_uIconButtonFlags |= ICON_BUTTON_CLASS;
    if (f & Descriptor::GIVEN_STARTING_ICON)
        m_uStartingIcon = own->m_uStartingIcon;
    m_uFramesPerIcon = (f & Descriptor::GIVEN_FRAMES_PER_ICON) ? own->m_uFramesPerIcon : g_uGuiMultiIconDefaultNumFrames;
    if (f & Descriptor::GIVEN_SCROLL)
        m_bAutomaticScroll = own->m_bScroll;
    m_uMaxWidth = m_uDelay = 0;
    m_fDrift = 0.0f;
    if (m_bAutomaticScroll) {
        if (!(f & Descriptor::GIVEN_DELAY)) {
            ZR_LOG_WARNING("%s", "ZrGuiIconButton automatic scroll specified but missing delay\n");
            return false;
        }
        if (!(f & Descriptor::GIVEN_DRIFT)) {
            ZR_LOG_WARNING("%s", "ZrGuiIconButton automatic scroll specified but missing drif\n");
            return false;
        }
        m_uDelay = own->m_uDelay;
        m_fDrift = own->m_fDrift;
        if (f & Descriptor::GIVEN_MAX_WIDTH)
            m_uMaxWidth = own->m_uMaxWidth;
    }
    if (f & Descriptor::GIVEN_RESIZE) {
        m_bAutomaticResize = own->m_bResize;
        m_uIconButtonFlags |= ICON_BUTTON_RESIZE;
    }
    return true;
}

void ZrGuiIconButton::OnRegisterInternal()
{
    const bool first = IsFirstRegistration();
    ZrGuiButton::OnRegisterInternal();
    if (first && !m_kIcon) {
        m_kIcon = ZrGuiMakeChild<ZrGuiMultiIcon>(this, ZrGuiChildName(this, "Icon"));
        m_kIcon->SetFramesPerIcon(m_uFramesPerIcon);
        ZrString8 iconClass = m_strIconClass;
        if (!(m_uIconButtonFlags & ICON_BUTTON_CLASS) || iconClass.IsEmpty()) {
            iconClass = ZrString8("ListIconButton");
            ZR_LOG_WARNING("%s", "ZrGuiIconButton::OnRegisterInternal() No icon class defined. Ignore it if it's "
                                 "inside a list\n");
        }
        ZrFlashValue args[5];
        args[0].SetString(Descriptor::Widen(m_kIcon->GetName()));
        args[1].SetString(Descriptor::Widen(iconClass));
        args[2].SetNumber(static_cast<f32>(m_uMaxWidth));
        args[3].SetNumber(static_cast<f32>(m_uDelay));
        args[4].SetNumber(m_fDrift);
        CallFlashMethod(METHOD_CREATE_ICON, args, 5);
        m_kIcon->SetIcon(static_cast<i32>(m_uStartingIcon));
    }
    if (m_uIconButtonFlags & ICON_BUTTON_RESIZE)
        SetFlashPropertyBool(PROPERTY_AUTOMATIC_RESIZE, m_bAutomaticResize);
    SetFlashPropertyBool(PROPERTY_AUTOMATIC_SCROLL, m_bAutomaticScroll);
}

void ZrGuiIconButton::SetIconIndex(u32 icon)
{
    if (m_kIcon)
        m_kIcon->SetIcon(static_cast<i32>(icon));
}

u32 ZrGuiIconButton::GetIconIndex() const
{
    return m_kIcon ? static_cast<u32>(m_kIcon->GetCurrentIcon()) : 0;
}

//-----------------------------------------------------------------------------
// Status icon button
//-----------------------------------------------------------------------------
bool ZrGuiStatusIconButton::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiIconButton::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiStatusIconButton::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    return IconButtonUnsigned(stream, stream.GetCurrentLoadNode(), u"fillTime", "fillTime", m_uFillTime,
                              m_bFillTimeGiven);
}

bool ZrGuiStatusIconButton::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiIconButton::Descriptor::StreamSave(stream))
        return false;
    if (m_bFillTimeGiven)
        stream.GetCurrentSaveNode()->SetAttribute(ZrConstString16(u"fillTime"), IconButtonDecimal(m_uFillTime));
    return true;
}

void ZrGuiStatusIconButton::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiStatusIconButton::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiIconButton::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiStatusIconButton Parent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    m_uFillTime = own && own->m_bFillTimeGiven ? own->m_uFillTime : g_uGuiStatusIconButtonDefaultFillTime;
    return true;
}

void ZrGuiStatusIconButton::OnRegisterInternal()
{
    ZrGuiIconButton::OnRegisterInternal();
    SetFlashPropertyFloat(PROPERTY_FILL_TIME, m_uFillTime);
}
