// ZrGuiSlider: the value, its handlers and the value event.
#include "gui/ZrGuiSlider.h"

#include "core/ZrLogger.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiSlider, "ZrGuiSlider", ZrGuiWidget, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiSlider, 6,
                             nullptr)

void ZrGuiSlider::OnRegisterInternal()
{
    ZrGuiWidget::OnRegisterInternal();
    if (m_kValueList.GetCount() > 0)
        SetFlashListener(EVENT_VALUE_CHANGED, true);
}

void ZrGuiSlider::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiWidget::OnEvent(code, args, count);
    if ((code & 0xFF00) != 0x200)
        return;
    if (code != EVENT_VALUE_CHANGED) {
        ZR_LOG_WARNING("ZrGuiSlider::OnEvent: Unhandled event id 0x%08x\n", code);
        return;
    }
    ZrRefPtr<ZrGuiSlider> hold(this);
    ListCall(m_kValueList, this, 0);
}

void ZrGuiSlider::SetValue(i32 value)
{
    SetFlashPropertyInt(PROPERTY_VALUE, value);
}

i32 ZrGuiSlider::GetValue()
{
    i32 value = 0;
    GetFlashPropertyInt(value, PROPERTY_VALUE);
    return value;
}

void ZrGuiSlider::AddValueHandler(const ZrGuiHandler& handler)
{
    if (m_kValueList.GetCount() == 0)
        SetFlashListener(EVENT_VALUE_CHANGED, true);
    ListAdd(m_kValueList, handler);
}

void ZrGuiSlider::RemoveValueHandler(const ZrGuiHandler& handler)
{
    ListRemove(m_kValueList, handler);
    if (m_kValueList.GetCount() == 0)
        SetFlashListener(EVENT_VALUE_CHANGED, false);
}
