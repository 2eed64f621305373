// ZrGuiMainMenuSubWindowManager: the animation relay's calls, listeners and events.
#include "gui/ZrGuiMainMenuSubWindowManager.h"

#include "core/ZrLogger.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenuSubWindowManager, "ZrGuiMainMenuSubWindowManager", ZrGuiWidget,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiMainMenuSubWindowManager, 6, nullptr)

void ZrGuiMainMenuSubWindowManager::OnRegisterInternal()
{
    ZrGuiWidget::OnRegisterInternal();
    if (m_kFirstHandlers.GetCount() != 0)
        SetFlashListener(EVENT_OPEN_FINISHED, true);
    if (m_kSecondHandlers.GetCount() != 0)
        SetFlashListener(EVENT_CLOSE_FINISHED, true);
}

void ZrGuiMainMenuSubWindowManager::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiWidget::OnEvent(code, args, count);
    if (code < 256 || code > 511)
        return;
    if (code == EVENT_OPEN_FINISHED)
        ListCall(m_kFirstHandlers, this, m_iStoredArgument);
    else if (code == EVENT_CLOSE_FINISHED)
        ListCall(m_kSecondHandlers, this, m_iStoredArgument);
    else
        ZR_LOG_WARNING("ZrGuiMainMenuSubWindowManager::OnEvent: Unhandled event id 0x%08x\n", code);
}

void ZrGuiMainMenuSubWindowManager::Start()
{
    ZrFlashValue value;
    value.SetNumber(0.0f);
    CallFlashMethod(METHOD_OPEN, &value, 1);
}

void ZrGuiMainMenuSubWindowManager::SetIndex(u32 n)
{
    ZrFlashValue value;
    value.SetNumber(static_cast<f32>(n));
    CallFlashMethod(METHOD_CLOSE, &value, 1);
}

void ZrGuiMainMenuSubWindowManager::AddFirstHandler(const ZrGuiHandler& handler)
{
    const bool wasEmpty = m_kFirstHandlers.GetCount() == 0;
    ListAdd(m_kFirstHandlers, handler);
    if (wasEmpty)
        SetFlashListener(EVENT_OPEN_FINISHED, true);
}

void ZrGuiMainMenuSubWindowManager::RemoveFirstHandler(const ZrGuiHandler& handler)
{
    if (m_kFirstHandlers.GetCount() == 0)
        return;
    ListRemove(m_kFirstHandlers, handler);
    if (m_kFirstHandlers.GetCount() == 0)
        SetFlashListener(EVENT_OPEN_FINISHED, false);
}

void ZrGuiMainMenuSubWindowManager::AddSecondHandler(const ZrGuiHandler& handler)
{
    const bool wasEmpty = m_kSecondHandlers.GetCount() == 0;
    ListAdd(m_kSecondHandlers, handler);
    if (wasEmpty)
        SetFlashListener(EVENT_CLOSE_FINISHED, true);
}

void ZrGuiMainMenuSubWindowManager::RemoveSecondHandler(const ZrGuiHandler& handler)
{
    if (m_kSecondHandlers.GetCount() == 0)
        return;
    ListRemove(m_kSecondHandlers, handler);
    if (m_kSecondHandlers.GetCount() == 0)
        SetFlashListener(EVENT_CLOSE_FINISHED, false);
}
