// ZrGuiScrollBar: registration, the position event and the calls to the node.
#include "gui/ZrGuiScrollBar.h"

#include "core/ZrLogger.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiScrollBar, "ZrGuiScrollBar", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiScrollBar, 6, nullptr)

void ZrGuiScrollBar::OnRegisterInternal()
{
    ZrGuiWidget::OnRegisterInternal();
    SetFlashListener(EVENT_POSITION, true);
}

void ZrGuiScrollBar::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiWidget::OnEvent(code, args, count);
    if (code < 512 || code > 767)
        return;
    if (code != EVENT_POSITION) {
        ZR_LOG_WARNING("ZrGuiScrollBar::OnEvent: Unhandled event id 0x%08x\n", code);
        return;
    }
    const i32 position = ArgInt(args, count, 0);
    if (position == m_iPosition)
        return;
    ZrRefPtr<ZrGuiScrollBar> hold(this);
    m_iPosition = position;
    SetCall(m_kPositionHandlers, this, position);
    if (m_bSoundEnabled)
        PlaySound(GetEventSound(SOUND_SLOT_SCROLL));
}

void ZrGuiScrollBar::SetPageAndRange(u32 page, u32 maximum)
{
    ZrFlashValue args[3];
    args[0].SetNumber(static_cast<f32>(page));
    args[1].SetNumber(0.0f);
    args[2].SetNumber(static_cast<f32>(maximum));
    CallFlashMethod(METHOD_PAGE_AND_RANGE, args, 3);
}

void ZrGuiScrollBar::SetPosition(f32 position)
{
    ZrFlashValue value;
    value.SetNumber(position);
    CallFlashMethod(METHOD_POSITION, &value, 1);
    // The node moves without reporting it: a later report of this same position is no change.
    if (position >= 0.0f)
        m_iPosition = static_cast<i32>(position);
}

void ZrGuiScrollBar::AddPositionHandler(const ZrGuiHandler& handler, u32 mask)
{
    if (m_kPositionHandlers.GetTotalCount() == 0)
        SetFlashListener(EVENT_POSITION, true);
    SetAdd(m_kPositionHandlers, handler, mask);
}

void ZrGuiScrollBar::RemovePositionHandler(const ZrGuiHandler& handler, u32 mask)
{
    SetRemove(m_kPositionHandlers, handler, mask);
    if (m_kPositionHandlers.GetTotalCount() == 0)
        SetFlashListener(EVENT_POSITION, false);
}
