// ZrGuiCheckBox: registration, events and the ticked state.
#include "gui/ZrGuiCheckBox.h"

#include "core/ZrLogger.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiCheckBox, "ZrGuiCheckBox", ZrGuiSelectableWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiCheckBox, 6, nullptr)

void ZrGuiCheckBox::OnRegisterInternal()
{
    ZrGuiSelectableWidget::OnRegisterInternal();
    const u32 first = ZrGuiButtonHandlers::FIRST_CODE;
    for (u32 code = first; code < first + ZrGuiButtonHandlers::LIST_COUNT + ZrGuiButtonHandlers::SET_COUNT; ++code)
        if (code == EVENT_CLICK || m_kHandlers.GetCount(code) > 0)
            SetFlashListener(code, true);
}

void ZrGuiCheckBox::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiSelectableWidget::OnEvent(code, args, count);
    if ((code & 0xFF00) != 0x200)
        return;
    ZrRefPtr<ZrGuiCheckBox> hold(this);
    switch (code) {
    case EVENT_TICKED: m_kHandlers.Call(code, this, ArgBool(args, count, 0, false) ? 1 : 0); return;
    case EVENT_STATE:
        m_kHandlers.Call(code, this, static_cast<i32>(ZrGuiButton::FrameLabelToState(ArgString(args, count, 0))));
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

void ZrGuiCheckBox::AddCheckBoxHandler(u32 code, const ZrGuiHandler& handler, u32 mask)
{
    m_kHandlers.Add(this, code, handler, mask);
}

void ZrGuiCheckBox::RemoveCheckBoxHandler(u32 code, const ZrGuiHandler& handler, u32 mask)
{
    m_kHandlers.Remove(this, code, handler, mask);
}

bool ZrGuiCheckBox::IsTicked()
{
    bool ticked = false;
    GetFlashPropertyBool(ticked, PROPERTY_TICKED);
    return ticked;
}
