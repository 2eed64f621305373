// ZrGuiRadioButton: its descriptor, registration, events and labels.
#include "gui/ZrGuiRadioButton.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiRadioButton, "ZrGuiRadioButton", ZrGuiSelectableWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiRadioButton, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiRadioButton::Descriptor, "ZrGuiRadioButton::Descriptor",
                             ZrGuiSelectableWidget::Descriptor, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiRadioButton_Descriptor,
                             6, nullptr)

bool ZrGuiRadioButton::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiSelectableWidget::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    const struct
    {
        const char16_t* m_pName;
        u32 m_uFlag;
        ZrString8* m_pValue;
    } texts[] = {
        {u"text", RADIO_TEXT, &m_strText},
        {u"forcedCase", RADIO_FORCED_CASE, &m_strForcedCase},
        {u"group", RADIO_GROUP, &m_strGroup},
        {u"clickSound", RADIO_CLICK_SOUND, &m_strClickSound},
        {u"overSound", RADIO_OVER_SOUND, &m_strOverSound},
    };
    for (const auto& text : texts)
        if (ReadTextAttribute(stream, node, text.m_pName, *text.m_pValue))
            m_uRadioFlags |= text.m_uFlag;
    ZrString8 selected;
    m_bSelected = ReadTextAttribute(stream, node, u"selected", selected) && selected == ZrString8("true");
    m_uRadioFlags |= RADIO_SELECTED;
    return true;
}

bool ZrGuiRadioButton::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiSelectableWidget::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    const struct
    {
        const char16_t* m_pName;
        u32 m_uFlag;
        const ZrString8* m_pValue;
    } texts[] = {
        {u"text", RADIO_TEXT, &m_strText},
        {u"forcedCase", RADIO_FORCED_CASE, &m_strForcedCase},
        {u"group", RADIO_GROUP, &m_strGroup},
        {u"clickSound", RADIO_CLICK_SOUND, &m_strClickSound},
        {u"overSound", RADIO_OVER_SOUND, &m_strOverSound},
    };
    for (const auto& text : texts)
        if (m_uRadioFlags & text.m_uFlag)
            node->SetAttribute(ZrConstString16(text.m_pName), Widen(*text.m_pValue));
    if (m_uRadioFlags & RADIO_SELECTED)
        node->SetAttribute(ZrConstString16(u"selected"), ZrConstString16(m_bSelected ? u"true" : u"false"));
    return true;
}

ZrGuiRadioButton::ZrGuiRadioButton()
{
    ZrGuiButton::SetDefaultSounds(this);
}

void ZrGuiRadioButton::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiRadioButton::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiSelectableWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiRadioButton Parent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    const u32 flags = own ? own->m_uRadioFlags : 0;
    m_strText = (flags & RADIO_TEXT) ? own->m_strText : ZrString8("ZR_GUI_EMPTY");
    m_uRadioFlags |= RADIO_TEXT;
    if (flags & RADIO_FORCED_CASE) {
        m_strForcedCase = own->m_strForcedCase;
        m_uRadioFlags |= RADIO_FORCED_CASE;
    }
    if (flags & RADIO_GROUP) {
        m_strGroup = own->m_strGroup;
        m_uRadioFlags |= RADIO_GROUP;
    }
    if (flags & RADIO_SELECTED) {
        m_bSelected = own->m_bSelected;
        m_uRadioFlags |= RADIO_SELECTED;
    }
    ZrString8 sound;
    if ((flags & RADIO_CLICK_SOUND) && ZrGuiButton::ReadSoundSetting(own->m_strClickSound, sound))
        ReplaceEventSound(SOUND_SLOT_CLICK, sound);
    if ((flags & RADIO_OVER_SOUND) && ZrGuiButton::ReadSoundSetting(own->m_strOverSound, sound))
        ReplaceEventSound(SOUND_SLOT_OVER, sound);
    return true;
}

void ZrGuiRadioButton::OnRegisterInternal()
{
    ZrGuiSelectableWidget::OnRegisterInternal();
    if (m_uRadioFlags & RADIO_FORCED_CASE)
        SetFlashPropertyString8(PROPERTY_FORCED_CASE, m_strForcedCase);
    if (m_uRadioFlags & RADIO_TEXT)
        SetFlashPropertyString8(PROPERTY_CAPTION, m_strText);
    if (m_uRadioFlags & RADIO_GROUP)
        SetFlashPropertyString8(PROPERTY_GROUP, m_strGroup);
    if (m_uRadioFlags & RADIO_SELECTED)
        SetFlashPropertyBool(PROPERTY_SELECTED, m_bSelected);
    for (u32 code = ZrGuiButton::EVENT_SELECTED; code <= ZrGuiButton::EVENT_519; ++code)
        if (code == ZrGuiButton::EVENT_CLICK || m_kHandlers.GetCount(code))
            SetFlashListener(code, true);
}

void ZrGuiRadioButton::SetTextKey(const ZrStringBase8& key)
{
    m_strText = ZrString8(key);
    m_uRadioFlags |= RADIO_TEXT;
    SetFlashPropertyString8(PROPERTY_CAPTION, m_strText);
}

void ZrGuiRadioButton::SetSelected(bool selected)
{
    m_bSelected = selected;
    m_uRadioFlags |= RADIO_SELECTED;
    SetFlashPropertyBool(PROPERTY_SELECTED, selected);
}

bool ZrGuiRadioButton::ReadSelected()
{
    bool selected = m_bSelected;
    GetFlashPropertyBool(selected, PROPERTY_SELECTED);
    m_bSelected = selected;
    return selected;
}

void ZrGuiRadioButton::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiSelectableWidget::OnEvent(code, args, count);
    if ((code & 0xFF00) != 0x200)
        return;
    ZrRefPtr<ZrGuiRadioButton> hold(this);
    switch (code) {
    // A first argument that is no boolean counts as selected.
    case ZrGuiButton::EVENT_SELECTED: m_kHandlers.Call(code, this, ArgBool(args, count, 0, true) ? 1 : 0); return;
    case ZrGuiButton::EVENT_STATE:
        m_kHandlers.Call(code, this, static_cast<i32>(FrameLabelToState(ArgString(args, count, 0))));
        return;
    case ZrGuiButton::EVENT_PRESS:
    case ZrGuiButton::EVENT_515: m_kHandlers.Call(code, this, ArgInt(args, count, 0)); return;
    case ZrGuiButton::EVENT_CLICK:
        m_kHandlers.Call(code, this, ArgInt(args, count, 0));
        PlaySound(GetEventSound(SOUND_SLOT_CLICK));
        return;
    case ZrGuiButton::EVENT_OVER:
        m_kHandlers.Call(code, this, 0);
        PlaySound(GetEventSound(SOUND_SLOT_OVER));
        return;
    case ZrGuiButton::EVENT_518:
    case ZrGuiButton::EVENT_519: m_kHandlers.Call(code, this, 0); return;
    default: ZR_LOG_WARNING("ZrGuiRadioButton::OnEvent: Unhandled event id 0x%08x\n", code); return;
    }
}

void ZrGuiRadioButton::AddButtonHandler(u32 code, const ZrGuiHandler& handler, u32 mask)
{
    m_kHandlers.Add(this, code, handler, mask);
}

void ZrGuiRadioButton::RemoveButtonHandler(u32 code, const ZrGuiHandler& handler, u32 mask)
{
    m_kHandlers.Remove(this, code, handler, mask);
}

ZrConstString16 ZrGuiRadioButton::StateToFrameLabel(u32 state)
{
    return state == ZrGuiButton::STATE_UNSELECTED ? ZrConstString16(u"selected_up")
                                                   : ZrGuiButton::StateToFrameLabel(state);
}

u32 ZrGuiRadioButton::FrameLabelToState(const ZrStringBase16& label)
{
    // "unselected" is up, as every label the button does not know.
    return ZrString16(label) == ZrString16(u"unselected") ? ZrGuiButton::STATE_UP : ZrGuiButton::FrameLabelToState(label);
}
