// ZrGuiScrollBar: the scroll bar of lists: sends its page and range (512) and position (513) to its node, and
// passes the positions the node reports (event 512) to its position handlers, once per change.
#pragma once

#include "gui/ZrGuiWidget.h"

class ZrGuiScrollBar : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EScrollCode : u32
    {
        EVENT_POSITION = 512,
        METHOD_PAGE_AND_RANGE = 512,
        METHOD_POSITION = 513,
        // The event-sound slot of a scroll.
        SOUND_SLOT_SCROLL = 2,
    };

    // The widget's registration, then listener 512 on.
    void OnRegisterInternal() override;
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    // Method 512 [page, 0, maximum].
    void SetPageAndRange(u32 page, u32 maximum);
    // Method 513 [position]; the node does not report it, the stored position takes it (the handlers are not called).
    void SetPosition(f32 position);

    // Handlers get (bar, new position) under the current input mask; the first one switches listener 512 on, the
    // last one removed switches it off.
    void AddPositionHandler(const ZrGuiHandler& handler, u32 mask = 0xFFFFFFFFu);
    void RemovePositionHandler(const ZrGuiHandler& handler, u32 mask = 0xFFFFFFFFu);
    u32 GetPositionHandlerCount() const { return m_kPositionHandlers.GetTotalCount(); }

    i32 GetPosition() const { return m_iPosition; }
    void SetSoundEnabled(bool enabled) { m_bSoundEnabled = enabled; }
    bool IsSoundEnabled() const { return m_bSoundEnabled; }

private:
    bool m_bSoundEnabled = false;
    i32 m_iPosition = 0;
    ZrDelegateSet m_kPositionHandlers;
};
