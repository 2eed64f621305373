// ZrGuiMainMenuSubWindowManager and the HUD picture relay: listeners by handlers, events to the handlers.
#include "gui/ZrGuiMainMenuSubWindowManager.h"

#include "core/ZrLogger.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenuSubWindowManager, "ZrGuiMainMenuSubWindowManager", ZrGuiWidget,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiMainMenuSubWindowManager, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiHUDPlayerPicAnimationManager, "ZrGuiHUDPlayerPicAnimationManager", ZrGuiWidget,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiHUDPlayerPicAnimationManager, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenuAnimationManager, "ZrGuiMainMenuAnimationManager", ZrGuiWidget,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiMainMenuAnimationManager, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiPopUpNotificationAnimationManager, "ZrGuiPopUpNotificationAnimationManager",
                             ZrGuiWidget, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiPopUpNotificationAnimationManager, 6,
                             nullptr)

void ZrGuiMainMenuSubWindowManager::OnRegisterInternal()
{
    ZrGuiWidget::OnRegisterInternal();
    if (m_kFirstHandlers.GetCount() > 0)
        SetFlashListener(EVENT_FIRST, true);
    if (m_kSecondHandlers.GetCount() > 0)
        SetFlashListener(EVENT_SECOND, true);
}

void ZrGuiMainMenuSubWindowManager::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiWidget::OnEvent(code, args, count);
    if (code < 256 || code > 511)
        return;
    ZrRefPtr<ZrGuiMainMenuSubWindowManager> hold(this);
    if (code == EVENT_FIRST)
        ListCall(m_kFirstHandlers, this, m_iStoredArgument);
    else if (code == EVENT_SECOND)
        ListCall(m_kSecondHandlers, this, m_iStoredArgument);
    else
        ZR_LOG_WARNING("ZrGuiMainMenuSubWindowManager::OnEvent: Unhandled event id 0x%08x\n", code);
}

void ZrGuiMainMenuSubWindowManager::Start()
{
    ZrFlashValue zero;
    zero.SetNumber(0.0f);
    CallFlashMethod(METHOD_START, &zero, 1);
}

void ZrGuiMainMenuSubWindowManager::SetIndex(u32 index)
{
    ZrFlashValue n;
    n.SetNumber(static_cast<f32>(index));
    CallFlashMethod(METHOD_SET_INDEX, &n, 1);
}

void ZrGuiMainMenuSubWindowManager::AddFirstHandler(const ZrGuiHandler& handler)
{
    if (m_kFirstHandlers.GetCount() == 0)
        SetFlashListener(EVENT_FIRST, true);
    ListAdd(m_kFirstHandlers, handler);
}

void ZrGuiMainMenuSubWindowManager::AddSecondHandler(const ZrGuiHandler& handler)
{
    if (m_kSecondHandlers.GetCount() == 0)
        SetFlashListener(EVENT_SECOND, true);
    ListAdd(m_kSecondHandlers, handler);
}

void ZrGuiMainMenuSubWindowManager::RemoveFirstHandler(const ZrGuiHandler& handler)
{
    if (m_kFirstHandlers.GetCount() == 0)
        return;
    ListRemove(m_kFirstHandlers, handler);
    if (m_kFirstHandlers.GetCount() == 0)
        SetFlashListener(EVENT_FIRST, false);
}

void ZrGuiMainMenuSubWindowManager::RemoveSecondHandler(const ZrGuiHandler& handler)
{
    if (m_kSecondHandlers.GetCount() == 0)
        return;
    ListRemove(m_kSecondHandlers, handler);
    if (m_kSecondHandlers.GetCount() == 0)
        SetFlashListener(EVENT_SECOND, false);
}

void ZrGuiHUDPlayerPicAnimationManager::OnRegisterInternal()
{
    ZrGuiWidget::OnRegisterInternal();
    if (m_kHandlers.GetCount() > 0)
        SetFlashListener(EVENT_ENDED, true);
}

void ZrGuiHUDPlayerPicAnimationManager::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiWidget::OnEvent(code, args, count);
    if (code < 256 || code > 511)
        return;
    ZrRefPtr<ZrGuiHUDPlayerPicAnimationManager> hold(this);
    if (code == EVENT_ENDED)
        ListCall(m_kHandlers, this, 0);
    else
        ZR_LOG_WARNING("ZrGuiHUDPlayerPicAnimationManager::OnEvent: Unhandled event id 0x%08x\n", code);
}
