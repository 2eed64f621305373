// ZrGuiCheckBox: the check box's descriptor, sounds, registration and events.
#include "gui/ZrGuiCheckBox.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiListSelection.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiCheckBox, "ZrGuiCheckBox", ZrGuiSelectableWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiCheckBox, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiCheckBox::Descriptor, "ZrGuiCheckBox::Descriptor", ZrGuiSelectableWidget::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiCheckBox_Descriptor, 6, nullptr)

const ZrConstString8 ZrGuiCheckBox::IDLE_FRAME("up");

namespace
{
const struct
{
    const char16_t* m_pName;
    u32 m_uFlag;
    ZrString8 ZrGuiCheckBox::Descriptor::*m_pField;
} CHECK_ATTRIBUTES[] = {
    {u"text", ZrGuiCheckBox::CHECK_TEXT, &ZrGuiCheckBox::Descriptor::m_strText},
    {u"forcedCase", ZrGuiCheckBox::CHECK_FORCED_CASE, &ZrGuiCheckBox::Descriptor::m_strForcedCase},
    {u"clickSound", ZrGuiCheckBox::CHECK_CLICK_SOUND, &ZrGuiCheckBox::Descriptor::m_strClickSound},
    {u"overSound", ZrGuiCheckBox::CHECK_OVER_SOUND, &ZrGuiCheckBox::Descriptor::m_strOverSound},
};
} // namespace

//-----------------------------------------------------------------------------
// Descriptor
//-----------------------------------------------------------------------------
bool ZrGuiCheckBox::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiSelectableWidget::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiCheckBox::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    for (const auto& attribute : CHECK_ATTRIBUTES)
        if (ReadTextAttribute(stream, node, attribute.m_pName, this->*attribute.m_pField))
            m_uCheckFlags |= attribute.m_uFlag;
    return true;
}

bool ZrGuiCheckBox::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiSelectableWidget::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    for (const auto& attribute : CHECK_ATTRIBUTES)
        if (m_uCheckFlags & attribute.m_uFlag)
            node->SetAttribute(ZrConstString16(attribute.m_pName), Widen(this->*attribute.m_pField));
    return true;
}

//-----------------------------------------------------------------------------
// ZrGuiCheckBox
//-----------------------------------------------------------------------------
ZrGuiCheckBox::ZrGuiCheckBox()
{
    ZrGuiButton::SetDefaultSounds(this);
}

void ZrGuiCheckBox::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiCheckBox::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiSelectableWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiCheckBox Parent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    const u32 flags = own ? own->m_uCheckFlags : 0;
    m_strText = (flags & CHECK_TEXT) ? own->m_strText : ZrString8("ZR_GUI_EMPTY");
    m_uCheckFlags |= CHECK_TEXT;
    ZrString8 sound;
    if ((flags & CHECK_CLICK_SOUND) && ZrGuiButton::ReadSoundSetting(own->m_strClickSound, sound))
        ReplaceEventSound(SOUND_SLOT_CLICK, sound);
    if ((flags & CHECK_OVER_SOUND) && ZrGuiButton::ReadSoundSetting(own->m_strOverSound, sound))
        ReplaceEventSound(SOUND_SLOT_OVER, sound);
    if (flags & CHECK_FORCED_CASE) {
        m_strForcedCase = own->m_strForcedCase;
        m_uCheckFlags |= CHECK_FORCED_CASE;
    }
    return true;
}

void ZrGuiCheckBox::OnRegisterInternal()
{
    ZrGuiSelectableWidget::OnRegisterInternal();
    if (m_uCheckFlags & CHECK_FORCED_CASE)
        SetForcedCase(ZrString8(m_strForcedCase));
    if (m_uCheckFlags & CHECK_TEXT)
        SetPropertyString(PROPERTY_TEXT, Descriptor::Widen(m_strText));
    for (u32 code = ZrGuiButtonHandlers::FIRST_CODE; ZrGuiButtonHandlers::IsCode(code); ++code)
        if (code == EVENT_CLICK || m_kHandlers.GetCount(code))
            SetFlashListener(code, true);
}

void ZrGuiCheckBox::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiSelectableWidget::OnEvent(code, args, count);
    if (code < 512 || code > 767)
        return;
    ZrRefPtr<ZrGuiCheckBox> hold(this);
    switch (code) {
    case EVENT_CHECKED: m_kHandlers.Call(code, this, ArgBool(args, count, 0, false) ? 1 : 0); return;
    case EVENT_STATE:
        m_kHandlers.Call(code, this, static_cast<i32>(ZrGuiListSelection::FrameLabelToState(ArgString(args, count, 0))));
        return;
    case 514:
    case 515:
    case 519: m_kHandlers.Call(code, this, ArgInt(args, count, 0)); return;
    case EVENT_CLICK:
        m_kHandlers.Call(code, this, ArgInt(args, count, 0));
        PlaySound(GetEventSound(SOUND_SLOT_CLICK));
        return;
    case EVENT_OVER:
        m_kHandlers.Call(code, this, 0);
        PlaySound(GetEventSound(SOUND_SLOT_OVER));
        return;
    case 518: m_kHandlers.Call(code, this, 0); return;
    default: ZR_LOG_WARNING("ZrGuiCheckBox::OnEvent: Unhandled event id 0x%08x\n", code); return;
    }
}

void ZrGuiCheckBox::SetForcedCase(const ZrStringBase8& forcedCase)
{
    m_strForcedCase = ZrString8(forcedCase);
    SetPropertyString(PROPERTY_FORCED_CASE, Descriptor::Widen(m_strForcedCase));
}

bool ZrGuiCheckBox::IsChecked()
{
    bool checked = false;
    GetFlashPropertyBool(checked, PROPERTY_CHECKED);
    return checked;
}
