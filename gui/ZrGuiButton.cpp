// ZrGuiButton: the button family's handler containers, the button's descriptor, registration, events and labels.
#include "gui/ZrGuiButton.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiButton, "ZrGuiButton", ZrGuiSelectableWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiButton, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiButton::Descriptor, "ZrGuiButton::Descriptor", ZrGuiSelectableWidget::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiButton_Descriptor, 6, nullptr)

//-----------------------------------------------------------------------------
// ZrGuiButtonHandlers
//-----------------------------------------------------------------------------
void ZrGuiButtonHandlers::Add(ZrGuiWidget* widget, u32 code, const ZrGuiHandler& handler, u32 mask)
{
    if (!IsCode(code))
        return;
    if (GetCount(code) == 0)
        widget->SetFlashListener(code, true);
    if (IsList(code))
        ZrGuiWidget::ListAdd(m_akLists[code - FIRST_CODE], handler);
    else
        ZrGuiWidget::SetAdd(GetSet(code), handler, mask);
}

void ZrGuiButtonHandlers::Remove(ZrGuiWidget* widget, u32 code, const ZrGuiHandler& handler, u32 mask)
{
    if (!IsCode(code))
        return;
    if (IsList(code))
        ZrGuiWidget::ListRemove(m_akLists[code - FIRST_CODE], handler);
    else
        ZrGuiWidget::SetRemove(GetSet(code), handler, mask);
    if (GetCount(code) == 0)
        widget->SetFlashListener(code, false);
}

u32 ZrGuiButtonHandlers::GetCount(u32 code) const
{
    if (!IsCode(code))
        return 0;
    return IsList(code) ? m_akLists[code - FIRST_CODE].GetCount()
                        : m_akSets[code - FIRST_CODE - LIST_COUNT].GetTotalCount();
}

u32 ZrGuiButtonHandlers::GetMask(u32 code, const ZrGuiHandler& handler) const
{
    if (!IsCode(code) || IsList(code))
        return 0;
    return ZrGuiWidget::SetMask(m_akSets[code - FIRST_CODE - LIST_COUNT], handler);
}

void ZrGuiButtonHandlers::Call(u32 code, ZrGuiWidget* widget, i32 value)
{
    if (!IsCode(code))
        return;
    if (IsList(code))
        ZrGuiWidget::ListCall(m_akLists[code - FIRST_CODE], widget, value);
    else
        ZrGuiWidget::SetCall(GetSet(code), widget, value);
}

//-----------------------------------------------------------------------------
// Descriptor
//-----------------------------------------------------------------------------
bool ZrGuiButton::Descriptor::StreamLoad(ZrGameStream& stream)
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
        {u"text", BUTTON_TEXT, &m_strText},
        {u"xbox_shortcut", BUTTON_XBOX_SHORTCUT, &m_strXboxShortcut},
        {u"ps3_shortcut", BUTTON_PS3_SHORTCUT, &m_strPs3Shortcut},
        {u"forcedCase", BUTTON_FORCED_CASE, &m_strForcedCase},
        {u"clickSound", BUTTON_CLICK_SOUND, &m_strClickSound},
        {u"overSound", BUTTON_OVER_SOUND, &m_strOverSound},
    };
    for (const auto& text : texts)
        if (ReadTextAttribute(stream, node, text.m_pName, *text.m_pValue))
            m_uButtonFlags |= text.m_uFlag;
    return true;
}

bool ZrGuiButton::Descriptor::StreamSave(ZrGameStream& stream)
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
        {u"text", BUTTON_TEXT, &m_strText},
        {u"xbox_shortcut", BUTTON_XBOX_SHORTCUT, &m_strXboxShortcut},
        {u"ps3_shortcut", BUTTON_PS3_SHORTCUT, &m_strPs3Shortcut},
        {u"forcedCase", BUTTON_FORCED_CASE, &m_strForcedCase},
        {u"clickSound", BUTTON_CLICK_SOUND, &m_strClickSound},
        {u"overSound", BUTTON_OVER_SOUND, &m_strOverSound},
    };
    for (const auto& text : texts)
        if (m_uButtonFlags & text.m_uFlag)
            node->SetAttribute(ZrConstString16(text.m_pName), Widen(*text.m_pValue));
    return true;
}

//-----------------------------------------------------------------------------
// Sounds
//-----------------------------------------------------------------------------
namespace
{
const ZrConstString8 DEFAULT_CLICK_SOUND("ZR_GUI_DEFAULT_BUTTON_CLICK");
const ZrConstString8 DEFAULT_OVER_SOUND("ZR_GUI_DEFAULT_CURSOR_OVER");
} // namespace

bool ZrGuiButton::ReadSoundSetting(const ZrStringBase8& key, ZrString8& out)
{
    const ZrString8 name(key);
    const ZrSettingsRecord* record = ZrSettings::Find(name.CStr());
    ZrStringBase8 view;
    // A missing key: the table's read logs its own line. A 16-bit text would be copied as an 8-bit view.
    if (record && (record->m_uFlags & ZrSettings::TYPE_MASK) != ZrSettings::TYPE_ASCII) {
        ZR_LOG_WARNING("ZrGuiButton: the sound setting %s is no 8-bit text\n", name.CStr());
        return false;
    }
    if (!ZrSettings::GetValue64(name.CStr(), ZrSettings::RIGHTS_MASK, &view))
        return false;
    out = ZrString8(view);
    return true;
}

void ZrGuiButton::SetDefaultSounds(ZrGuiObject* object)
{
    // Only settings that exist: a missing default is no fault.
    ZrString8 sound;
    if (ZrSettings::Find(ZrString8(DEFAULT_CLICK_SOUND).CStr()) && ReadSoundSetting(DEFAULT_CLICK_SOUND, sound))
        object->SetEventSound(SOUND_SLOT_CLICK, sound);
    if (ZrSettings::Find(ZrString8(DEFAULT_OVER_SOUND).CStr()) && ReadSoundSetting(DEFAULT_OVER_SOUND, sound))
        object->SetEventSound(SOUND_SLOT_OVER, sound);
}

//-----------------------------------------------------------------------------
// ZrGuiButton
//-----------------------------------------------------------------------------
ZrGuiButton::ZrGuiButton()
{
    SetDefaultSounds(this);
}

void ZrGuiButton::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiButton::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiSelectableWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiButton Parent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    const u32 flags = own ? own->m_uButtonFlags : 0;
    m_strText = (flags & BUTTON_TEXT) ? own->m_strText : ZrString8("ZR_GUI_EMPTY");
    m_uButtonFlags |= BUTTON_TEXT;
    if (flags & BUTTON_FORCED_CASE) {
        m_strForcedCase = own->m_strForcedCase;
        m_uButtonFlags |= BUTTON_FORCED_CASE;
    }
    ZrString8 sound;
    if ((flags & BUTTON_CLICK_SOUND) && ReadSoundSetting(own->m_strClickSound, sound))
        ReplaceEventSound(SOUND_SLOT_CLICK, sound);
    if ((flags & BUTTON_OVER_SOUND) && ReadSoundSetting(own->m_strOverSound, sound))
        ReplaceEventSound(SOUND_SLOT_OVER, sound);
    return true;
}

void ZrGuiButton::OnRegisterInternal()
{
    ZrGuiSelectableWidget::OnRegisterInternal();
    if (m_uButtonFlags & BUTTON_FORCED_CASE)
        SetFlashPropertyString8(PROPERTY_FORCED_CASE, m_strForcedCase);
    if (m_uButtonFlags & BUTTON_TEXT)
        SetFlashPropertyString8(PROPERTY_CAPTION, m_strText);
    for (u32 code = EVENT_SELECTED; code <= EVENT_519; ++code)
        if (code == EVENT_515 || code == EVENT_CLICK || m_kHandlers.GetCount(code))
            SetFlashListener(code, true);
    if (ZrGuiButtonGroup* group = ZrRttiKindCast<ZrGuiButtonGroup>(GetParent()))
        group->ApplyToChild(this);
}

void ZrGuiButton::SetTextKey(const ZrStringBase8& key)
{
    m_strText = ZrString8(key);
    m_uButtonFlags |= BUTTON_TEXT;
    SetFlashPropertyString8(PROPERTY_CAPTION, m_strText);
}

void ZrGuiButton::RefreshText()
{
    if (m_uButtonFlags & BUTTON_TEXT)
        SetFlashPropertyString8(PROPERTY_CAPTION, m_strText);
}

void ZrGuiButton::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiSelectableWidget::OnEvent(code, args, count);
    if ((code & 0xFF00) != 0x200)
        return;
    ZrRefPtr<ZrGuiButton> hold(this);
    switch (code) {
    case EVENT_SELECTED: m_kHandlers.Call(code, this, ArgBool(args, count, 0, false) ? 1 : 0); return;
    case EVENT_STATE:
        m_kHandlers.Call(code, this, static_cast<i32>(FrameLabelToState(ArgString(args, count, 0))));
        return;
    // A first argument of another type reads 0 (for 515 too, which the movies define).
    case EVENT_PRESS:
    case EVENT_515: m_kHandlers.Call(code, this, ArgInt(args, count, 0)); return;
    case EVENT_CLICK:
        m_kHandlers.Call(code, this, ArgInt(args, count, 0));
        PlaySound(GetEventSound(SOUND_SLOT_CLICK));
        return;
    case EVENT_OVER:
        m_kHandlers.Call(code, this, 0);
        PlaySound(GetEventSound(SOUND_SLOT_OVER));
        return;
    // The second argument; fewer than two read 0.
    case EVENT_518: m_kHandlers.Call(code, this, ArgInt(args, count, 1)); return;
    case EVENT_519: m_kHandlers.Call(code, this, 0); return;
    default: ZR_LOG_WARNING("ZrGuiButton::OnEvent: Unhandled event id 0x%08x\n", code); return;
    }
}

void ZrGuiButton::AddEventHandler(const ZrGuiHandler& handler, u32 mask)
{
    if (m_kHandlers.GetCount(EVENT_CLICK) == 0)
        SetFlashListener(EVENT_CLICK, true);
    SetAdd(m_kHandlers.GetSet(EVENT_CLICK), handler, mask);
}

void ZrGuiButton::EnableEventHandler(const ZrGuiHandler& handler, bool enable)
{
    if (enable) {
        AddEventHandler(handler, DEFAULT_CLICK_MASK);
        return;
    }
    SetRemove(m_kHandlers.GetSet(EVENT_CLICK), handler, DEFAULT_CLICK_MASK);
    if (m_kHandlers.GetCount(EVENT_CLICK) == 0)
        SetFlashListener(EVENT_CLICK, false);
}

void ZrGuiButton::AddButtonHandler(u32 code, const ZrGuiHandler& handler, u32 mask)
{
    m_kHandlers.Add(this, code, handler, mask);
}

void ZrGuiButton::RemoveButtonHandler(u32 code, const ZrGuiHandler& handler, u32 mask)
{
    m_kHandlers.Remove(this, code, handler, mask);
}

void ZrGuiButton::SetColor(const ZrColor& colour)
{
    ZrFlashValue value;
    value.SetNumber(ColorToNumber(colour));
    CallFlashMethod(METHOD_COLOR, &value, 1);
}

namespace
{
const char16_t* const BUTTON_LABELS[] = {u"up",  u"over",     u"down",      u"release",
                                         u"out", u"disabled", u"selecting", u"unselected"};

struct LabelState
{
    const char16_t* m_pLabel;
    u32 m_uState;
};
const LabelState BUTTON_ACCEPTED[] = {
    {u"up", 0},        {u"over", 1},       {u"down", 2},      {u"kb_down", 2},       {u"release", 3},
    {u"kb_release", 3}, {u"out", 4},        {u"disabled", 5},  {u"selecting", 6},     {u"kb_selecting", 6},
};
} // namespace

ZrConstString16 ZrGuiButton::StateToFrameLabel(u32 state)
{
    return ZrConstString16(state < 8 ? BUTTON_LABELS[state] : BUTTON_LABELS[0]);
}

u32 ZrGuiButton::FrameLabelToState(const ZrStringBase16& label)
{
    const ZrString16 text(label);
    for (const LabelState& accepted : BUTTON_ACCEPTED)
        if (text == ZrString16(accepted.m_pLabel))
            return accepted.m_uState;
    return STATE_UP;
}
