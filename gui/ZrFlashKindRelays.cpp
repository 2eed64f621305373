// ZrFlashKindRelays: the game's animation relays (registered from gui/), which play their timeline and send their
// event when it ends: a wish list sends 512 then 513 when its animation ends; a main-menu sub-window manager plays
// from the start on 256 [0] and sends 256 at the end, and plays from frame n + 1 on 257 [n] and sends 257; a HUD
// picture sends 256 at its timeline's end. The pop-up notification, main-menu and slow-motion managers only play.
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"

#include <cmath>
#include <memory>

namespace ZrFlashRelayKindsImpl
{
struct RelayData : ZrFxKindData
{
    u32 m_uPending = 0; // the event to send at the end; 0: the kind's own
};

class RelayKind : public ZrFxNodeKind
{
public:
    RelayKind(const char* kind, u32 first, u32 second) : ZrFxNodeKind(kind), m_uFirst(first), m_uSecond(second) {}
    void OnCreate(ZrFxMovieView& view, u32 node) override { view.SetKindData(node, std::make_unique<RelayData>()); }
    void OnTimelineEnd(ZrFxMovieView& view, u32 node) override
    {
        RelayData* data = dynamic_cast<RelayData*>(view.GetKindData(node));
        const u32 pending = data && data->m_uPending ? data->m_uPending : m_uFirst;
        if (data)
            data->m_uPending = 0;
        if (pending)
            view.SendNodeEvent(node, pending);
        if (m_uSecond && pending == m_uFirst)
            view.SendNodeEvent(node, m_uSecond);
    }

protected:
    u32 m_uFirst, m_uSecond;
};

class SubWindowKind : public RelayKind
{
public:
    SubWindowKind() : RelayKind("MainMenuSubWindowManager", 256, 0) {}
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        if (code != 256 && code != 257)
            return false;
        RelayData* data = dynamic_cast<RelayData*>(view.GetKindData(node));
        f64 n = 0;
        if (count >= 1 && args[0].GetType() == ZrFxValue::TYPE_NUMBER && std::isfinite(args[0].GetNumber()))
            n = std::fmax(0.0, std::fmin(args[0].GetNumber(), 16777214.0));
        if (data)
            data->m_uPending = code;
        view.PlayNode(node, ZrFxValue::Number(code == 256 ? 1.0 : std::trunc(n) + 1));
        return true;
    }
};

RelayKind s_kWishListKind("WishListAnimationManager", 512, 513);
RelayKind s_kHudPictureKind("HUDPlayerPicAnimationManager", 256, 0);
SubWindowKind s_kSubWindowKind;
RelayKind s_kPopUpKind("PopUpNotificationAnimationManager", 0, 0);
RelayKind s_kMainMenuAnimationKind("MainMenuAnimationManager", 0, 0);
RelayKind s_kSlowMotionKind("SlowMotionAnimationManager", 0, 0);
} // namespace ZrFlashRelayKindsImpl
