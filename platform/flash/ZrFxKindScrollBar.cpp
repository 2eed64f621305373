// ZrFxKindScrollBar: the scroll bar kind: its parts, range, thumb geometry and input.
#include "platform/flash/ZrFxKindScrollBar.h"

#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Named, not anonymous: files built as one unit must not see each other's helpers.
namespace ZrFxScrollBarKindImpl
{
constexpr u32 METHOD_RANGE = 512;
constexpr u32 METHOD_POSITION = 513;
constexpr u32 EVENT_POSITION = 512;
constexpr f32 MIN_THUMB = 8.0f;

struct ScrollData : ZrFxKindData
{
    u32 m_uPage = 1, m_uMaximum = 0;
    i32 m_iPosition = 0;
    i32 m_iUp = -1, m_iDown = -1, m_iThumb = -1;
    bool m_bDragging = false;
    f32 m_fGrab = 0.0f; // pointer minus thumb top while dragging
};

// A number within 0..2^24 (what travels exactly), else the fallback.
u32 ToCount(const ZrFxValue* args, u32 count, u32 k, u32 fallback)
{
    if (k >= count || args[k].GetType() != ZrFxValue::TYPE_NUMBER)
        return fallback;
    const f64 n = args[k].GetNumber();
    return std::isfinite(n) ? static_cast<u32>(std::clamp(std::trunc(n), 0.0, 16777216.0)) : fallback;
}

class ScrollBarKind : public ZrFxNodeKind
{
public:
    ScrollBarKind() : ZrFxNodeKind("ScrollBar") {}

    static ScrollData* Data(ZrFxMovieView& view, u32 node) { return dynamic_cast<ScrollData*>(view.GetKindData(node)); }

    void OnCreate(ZrFxMovieView& view, u32 node) override
    {
        auto data = std::make_unique<ScrollData>();
        const ZrFxMovieDef* def = view.GetMovieDef();
        const std::string base = view.GetNode(node).m_strName;
        data->m_iUp = view.CreateNode(static_cast<i32>(node), base + "Up", def->ResolveTemplate("ScrollArrow", "Shape"),
                                      0, 0);
        data->m_iDown = view.CreateNode(static_cast<i32>(node), base + "Down",
                                        def->ResolveTemplate("ScrollArrow", "Shape"), 0, 0);
        data->m_iThumb = view.CreateNode(static_cast<i32>(node), base + "Thumb",
                                         def->ResolveTemplate("ScrollThumb", "Shape"), 0, 0);
        view.SetKindData(node, std::move(data));
        Layout(view, node);
    }

    // Arrows square at both ends; the thumb's length is the page's share of the track, its place the position's.
    static void Layout(ZrFxMovieView& view, u32 node)
    {
        ScrollData* data = Data(view, node);
        if (!data)
            return;
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        const f32 arrow = std::min(w, h / 2);
        if (data->m_iUp >= 0)
            view.SetNodeLocal(static_cast<u32>(data->m_iUp), 0, 0, w, arrow);
        if (data->m_iDown >= 0)
            view.SetNodeLocal(static_cast<u32>(data->m_iDown), 0, h - arrow, w, arrow);
        if (data->m_iThumb < 0)
            return;
        const f32 track = std::max(0.0f, h - 2 * arrow);
        const f32 total = static_cast<f32>(data->m_uPage) + static_cast<f32>(data->m_uMaximum);
        const f32 length = total > 0 ? std::clamp(track * static_cast<f32>(data->m_uPage) / total, MIN_THUMB, track)
                                     : track;
        const f32 room = track - length;
        const f32 at = data->m_uMaximum ? room * static_cast<f32>(data->m_iPosition) / data->m_uMaximum : 0.0f;
        view.SetNodeLocal(static_cast<u32>(data->m_iThumb), 0, arrow + at, w, length);
        view.SetNodeVisible(static_cast<u32>(data->m_iThumb), data->m_uMaximum > 0);
    }

    static bool MoveTo(ZrFxMovieView& view, u32 node, i32 position, bool report)
    {
        ScrollData* data = Data(view, node);
        if (!data)
            return false;
        position = std::clamp(position, 0, static_cast<i32>(data->m_uMaximum));
        if (position == data->m_iPosition)
            return false;
        data->m_iPosition = position;
        Layout(view, node);
        if (report)
            view.SendNodeEvent(node, EVENT_POSITION, {ZrFxValue::Number(position)});
        return true;
    }

    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        ScrollData* data = Data(view, node);
        if (!data)
            return false;
        if (code == METHOD_RANGE) {
            data->m_uPage = std::max(1u, ToCount(args, count, 0, 1));
            data->m_uMaximum = ToCount(args, count, 2, 0);
            data->m_iPosition = std::min(data->m_iPosition, static_cast<i32>(data->m_uMaximum));
            Layout(view, node);
            return true;
        }
        if (code == METHOD_POSITION) {
            MoveTo(view, node, static_cast<i32>(ToCount(args, count, 0, 0)), false);
            return true;
        }
        return false;
    }

    bool OnPointerDown(ZrFxMovieView& view, u32 node, i32 hit, f32 /*x*/, f32 y) override
    {
        ScrollData* data = Data(view, node);
        if (!data)
            return false;
        if (hit >= 0 && hit == data->m_iUp)
            return MoveTo(view, node, data->m_iPosition - 1, true) || true;
        if (hit >= 0 && hit == data->m_iDown)
            return MoveTo(view, node, data->m_iPosition + 1, true) || true;
        f32 tx, ty, tw, th;
        view.GetNodeStageRect(static_cast<u32>(data->m_iThumb), tx, ty, tw, th);
        if (hit >= 0 && hit == data->m_iThumb) {
            data->m_bDragging = true;
            data->m_fGrab = y - ty;
            return true;
        }
        // The track: a page towards the pointer.
        const i32 page = static_cast<i32>(data->m_uPage);
        MoveTo(view, node, data->m_iPosition + (y < ty ? -page : page), true);
        return true;
    }

    void OnDrag(ZrFxMovieView& view, u32 node, f32 /*x*/, f32 y) override
    {
        ScrollData* data = Data(view, node);
        if (!data || !data->m_bDragging || !data->m_uMaximum)
            return;
        f32 bx, by, bw, bh, ux, uy, uw, uh, tx, ty, tw, th;
        view.GetNodeStageRect(node, bx, by, bw, bh);
        view.GetNodeStageRect(static_cast<u32>(data->m_iUp), ux, uy, uw, uh);
        view.GetNodeStageRect(static_cast<u32>(data->m_iThumb), tx, ty, tw, th);
        const f32 room = bh - 2 * uh - th;
        if (room <= 0)
            return;
        const f32 along = std::clamp(y - data->m_fGrab - (by + uh), 0.0f, room);
        MoveTo(view, node, static_cast<i32>(std::lround(along / room * static_cast<f32>(data->m_uMaximum))), true);
    }

    bool OnPointerUp(ZrFxMovieView& view, u32 node, i32, f32, f32, bool) override
    {
        if (ScrollData* data = Data(view, node))
            data->m_bDragging = false;
        return true;
    }

    bool OnWheel(ZrFxMovieView& view, u32 node, f32 delta) override
    {
        return ZrFxScrollBar::Wheel(view, node, delta);
    }

    bool OnKey(ZrFxMovieView& view, u32 node, u32 key, u8) override
    {
        if (key == 38)
            return ZrFxScrollBar::Step(view, node, -1);
        if (key == 40)
            return ZrFxScrollBar::Step(view, node, 1);
        return false;
    }
};

ScrollBarKind s_kScrollBarKind;
} // namespace ZrFxScrollBarKindImpl

bool ZrFxScrollBar::Step(ZrFxMovieView& view, u32 bar, i32 steps)
{
    ZrFxScrollBarKindImpl::ScrollData* data = ZrFxScrollBarKindImpl::ScrollBarKind::Data(view, bar);
    return data && ZrFxScrollBarKindImpl::ScrollBarKind::MoveTo(view, bar, data->m_iPosition + steps, true);
}

bool ZrFxScrollBar::Wheel(ZrFxMovieView& view, u32 bar, f32 delta)
{
    if (!std::isfinite(delta) || delta == 0.0f || !ZrFxScrollBarKindImpl::ScrollBarKind::Data(view, bar))
        return false;
    Step(view, bar, delta < 0 ? 1 : -1);
    return true;
}

void ZrFxScrollBar::SetRange(ZrFxMovieView& view, u32 bar, u32 page, u32 maximum)
{
    ZrFxScrollBarKindImpl::ScrollData* data = ZrFxScrollBarKindImpl::ScrollBarKind::Data(view, bar);
    if (!data)
        return;
    data->m_uPage = std::max(1u, page);
    data->m_uMaximum = maximum;
    data->m_iPosition = std::min(data->m_iPosition, static_cast<i32>(maximum));
    ZrFxScrollBarKindImpl::ScrollBarKind::Layout(view, bar);
}

i32 ZrFxScrollBar::GetPosition(ZrFxMovieView& view, u32 bar)
{
    ZrFxScrollBarKindImpl::ScrollData* data = ZrFxScrollBarKindImpl::ScrollBarKind::Data(view, bar);
    return data ? data->m_iPosition : 0;
}
