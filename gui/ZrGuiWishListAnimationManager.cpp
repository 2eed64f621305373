// ZrGuiWishListAnimationManager: the relay of the wish-list animation's events.
#include "gui/ZrGuiWishListAnimationManager.h"

#include "core/ZrLogger.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiWishListAnimationManager, "ZrGuiWishListAnimationManager", ZrGuiPanel,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiWishListAnimationManager, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiSlowMotionAnimationManager, "ZrGuiSlowMotionAnimationManager", ZrGuiWidget,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiSlowMotionAnimationManager, 6, nullptr)

void ZrGuiWishListAnimationManager::OnRegisterInternal()
{
    ZrGuiWidget::OnRegisterInternal();
    SetFlashListener(EVENT_STARTED, true);
    SetFlashListener(EVENT_ENDED, true);
}

void ZrGuiWishListAnimationManager::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiWidget::OnEvent(code, args, count);
    if (code < 512 || code > 767)
        return;
    ZrRefPtr<ZrGuiWishListAnimationManager> hold(this);
    if (code == EVENT_STARTED) {
        ListCall(m_kStarted, this, 0);
        ZrFlashValue states[4];
        states[0].SetBool(false);
        for (u32 i = 1; i < 4; ++i)
            states[i].SetBool(true);
        CallFlashMethod(METHOD_STATES, states, 4);
    } else if (code == EVENT_ENDED) {
        ListCall(m_kEnded, this, 0);
    } else {
        ZR_LOG_WARNING("ZrGuiWishListAnimationManager::OnEvent: Unhandled event id 0x%08x\n", code);
    }
}
