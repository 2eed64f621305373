// ZrGuiWishListAnimationManager: a panel standing for the wish-list animation the movie plays; it passes the
// animation's two events (512, 513) back to the screen. ZrGuiSlowMotionAnimationManager is a widget class of its own
// name without behaviour.
#pragma once

#include "core/ZrDelegateList.h"
#include "gui/ZrGuiPanel.h"

class ZrGuiWishListAnimationManager : public ZrGuiPanel
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EWishListCode : u32
    {
        EVENT_STARTED = 512,
        EVENT_ENDED = 513,
        METHOD_STATES = 512,
    };

    // The widget's registration, then listeners 512 and 513.
    void OnRegisterInternal() override;
    // 512: handlers, then 512 [false, true, true, true]; 513: handlers.
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    void AddStartedHandler(const ZrGuiHandler& handler) { ListAdd(m_kStarted, handler); }
    void AddEndedHandler(const ZrGuiHandler& handler) { ListAdd(m_kEnded, handler); }

private:
    ZrDelegateList m_kStarted, m_kEnded;
};

class ZrGuiSlowMotionAnimationManager : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
