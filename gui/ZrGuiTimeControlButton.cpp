// ZrGuiTimeControlButton: descriptor, sounds, registration and the band 0x200 events.
#include "gui/ZrGuiTimeControlButton.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiTimeControlButton, "ZrGuiTimeControlButton", ZrGuiSelectableWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiTimeControlButton, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiTimeControlButton::Descriptor, "ZrGuiTimeControlButton::Descriptor",
                             ZrGuiSelectableWidget::Descriptor, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiTimeControlButton_Descriptor, 6, nullptr)

bool ZrGuiTimeControlButton::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiSelectableWidget::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiTimeControlButton::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (ReadTextAttribute(stream, node, u"text", m_strText))
        m_uTimeFlags |= GIVEN_TEXT;
    if (ReadTextAttribute(stream, node, u"clickSound", m_strClickSound))
        m_uTimeFlags |= GIVEN_CLICK_SOUND;
    if (ReadTextAttribute(stream, node, u"overSound", m_strOverSound))
        m_uTimeFlags |= GIVEN_OVER_SOUND;
    return true;
}

bool ZrGuiTimeControlButton::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiSelectableWidget::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uTimeFlags & GIVEN_TEXT)
        node->SetAttribute(ZrConstString16(u"text"), Widen(m_strText));
    if (m_uTimeFlags & GIVEN_CLICK_SOUND)
        node->SetAttribute(ZrConstString16(u"clickSound"), Widen(m_strClickSound));
    if (m_uTimeFlags & GIVEN_OVER_SOUND)
        node->SetAttribute(ZrConstString16(u"overSound"), Widen(m_strOverSound));
    return true;
}

ZrGuiTimeControlButton::ZrGuiTimeControlButton()
{
    ZrGuiButton::SetDefaultSounds(this);
}

void ZrGuiTimeControlButton::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiTimeControlButton::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiSelectableWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiTimeControlButton Parent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    const u32 f = own ? own->m_uTimeFlags : 0;
    m_strText = (f & GIVEN_TEXT) ? own->m_strText : ZrString8("ZR_GUI_EMPTY");
    m_bTextGiven = true;
    ZrString8 sound;
    if ((f & GIVEN_CLICK_SOUND) && ZrSettings::Find(own->m_strClickSound.CStr()) &&
        ZrGuiButton::ReadSoundSetting(own->m_strClickSound, sound))
        ReplaceEventSound(SOUND_SLOT_CLICK, sound);
    if ((f & GIVEN_OVER_SOUND) && ZrSettings::Find(own->m_strOverSound.CStr()) &&
        ZrGuiButton::ReadSoundSetting(own->m_strOverSound, sound))
        ReplaceEventSound(SOUND_SLOT_OVER, sound);
    return true;
}

void ZrGuiTimeControlButton::OnRegisterInternal()
{
    ZrGuiSelectableWidget::OnRegisterInternal();
    if (m_bTextGiven)
        SetFlashPropertyString8(PROPERTY_TEXT, m_strText);
    for (u32 code = FIRST_EVENT; code <= LAST_EVENT; ++code)
        if (code == EVENT_CLICK || m_akHandlers[code - FIRST_EVENT].GetCount() > 0)
            SetFlashListener(code, true);
}

void ZrGuiTimeControlButton::AddTimeHandler(u32 code, const ZrGuiHandler& handler)
{
    if (code >= FIRST_EVENT && code <= LAST_EVENT)
        ListAdd(m_akHandlers[code - FIRST_EVENT], handler);
}

void ZrGuiTimeControlButton::RemoveTimeHandler(u32 code, const ZrGuiHandler& handler)
{
    if (code >= FIRST_EVENT && code <= LAST_EVENT)
        ListRemove(m_akHandlers[code - FIRST_EVENT], handler);
}

void ZrGuiTimeControlButton::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiSelectableWidget::OnEvent(code, args, count);
    if (code < FIRST_EVENT || code > 767)
        return;
    ZrRefPtr<ZrGuiTimeControlButton> hold(this);
    if (code > LAST_EVENT) {
        ZR_LOG_WARNING("ZrGuiTimeControlButton::OnEvent: Unhandled event id 0x%08x\n", code);
        return;
    }
    ZrDelegateList& list = m_akHandlers[code - FIRST_EVENT];
    switch (code) {
    case EVENT_SELECTED: ListCall(list, this, ArgBool(args, count, 0, false) ? 1 : 0); return;
    case EVENT_STATE:
        ListCall(list, this, static_cast<i32>(ZrGuiButton::FrameLabelToState(ArgString(args, count, 0))));
        return;
    case EVENT_CLICK:
        ListCall(list, this, ArgInt(args, count, 0));
        PlaySound(GetEventSound(SOUND_SLOT_CLICK));
        return;
    case EVENT_OVER:
        ListCall(list, this, 0);
        PlaySound(GetEventSound(SOUND_SLOT_OVER));
        return;
    case EVENT_518: ListCall(list, this, 0); return;
    default: ListCall(list, this, ArgInt(args, count, 0)); return;
    }
}
