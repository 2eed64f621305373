// ZrGuiListSelection: the row bar's registration, events and the frame-label table of the list widgets.
#include "gui/ZrGuiListSelection.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiListSelection, "ZrGuiListSelection", ZrGuiSelectableWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiListSelection, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiListElement, "ZrGuiListElement", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiListElement, 6, nullptr)

namespace
{
struct LabelState
{
    const char16_t* m_pLabel;
    u32 m_uState;
};
const LabelState LIST_LABELS[] = {
    {u"up", 0},         {u"over", 1},       {u"down", 2},      {u"kb_down", 2},      {u"release", 3},
    {u"kb_release", 3}, {u"out", 4},        {u"disabled", 5},  {u"selecting", 6},    {u"kb_selecting", 6},
};
} // namespace

u32 ZrGuiListSelection::FrameLabelToState(const ZrStringBase16& label)
{
    const ZrString16 text(label);
    for (const LabelState& entry : LIST_LABELS)
        if (text == ZrString16(entry.m_pLabel))
            return entry.m_uState;
    return 0;
}

ZrGuiListSelection::ZrGuiListSelection()
{
    ZrString8 sound;
    const ZrConstString8 click("ZR_GUI_DEFAULT_BUTTON_CLICK");
    if (ZrSettings::Find(ZrString8(click).CStr()) && ZrGuiButton::ReadSoundSetting(click, sound))
        SetEventSound(SOUND_SLOT_CLICK, sound);
}

void ZrGuiListSelection::OnRegisterInternal()
{
    ZrGuiSelectableWidget::OnRegisterInternal();
    if (m_kHandlers.GetCount(EVENT_SELECTED))
        SetFlashListener(EVENT_SELECTED, true);
    if (m_kHandlers.GetCount(EVENT_CLICK))
        SetFlashListener(EVENT_CLICK, true);
}

void ZrGuiListSelection::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiSelectableWidget::OnEvent(code, args, count);
    if (code < 512 || code > 767)
        return;
    ZrRefPtr<ZrGuiListSelection> hold(this);
    switch (code) {
    case 512: m_kHandlers.Call(code, this, ArgBool(args, count, 0, false) ? 1 : 0); return;
    case 513: m_kHandlers.Call(code, this, static_cast<i32>(FrameLabelToState(ArgString(args, count, 0)))); return;
    case 514:
    case 515:
    case 519: m_kHandlers.Call(code, this, ArgInt(args, count, 0)); return;
    case 516:
        m_kHandlers.Call(code, this, ArgInt(args, count, 0));
        PlaySound(GetEventSound(SOUND_SLOT_CLICK));
        return;
    case 517:
    case 518: m_kHandlers.Call(code, this, 0); return;
    default: ZR_LOG_WARNING("ZrGuiListSelection::OnEvent: Unhandled event id 0x%08x\n", code); return;
    }
}

void ZrGuiListSelection::AddRowHandler(u32 code, const ZrGuiHandler& handler, u32 mask)
{
    m_kHandlers.Add(this, code, handler, mask);
}

void ZrGuiListSelection::RemoveRowHandler(u32 code, const ZrGuiHandler& handler, u32 mask)
{
    m_kHandlers.Remove(this, code, handler, mask);
}
