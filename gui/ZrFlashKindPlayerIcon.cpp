// ZrFlashKindPlayerIcon: the game's player icon kind (registered from gui/): an icon shows a frame of its clip (512
// [frame]), makes its drop-down (513 [name, type]) and multi-icon (514 [name]), and 516 [pitch clip, draggable] places
// it on the centre of that node and lets it be dragged within it; 517 [x, y] puts its centre at those fractions of the
// pitch. A click sends 512; a drag that moved the icon sends 513 [x, y] (its centre's fractions of the pitch) when it
// ends.
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ZrFxPlayerIconKindImpl
{
constexpr u32 SHOW_FRAME = 512, MAKE_DROPDOWN = 513, MAKE_MULTI_ICON = 514, PLACE_ON_PITCH = 516, PLACE_AT = 517;
constexpr u32 EVENT_CLICK = 512, EVENT_DRAG_END = 513;

struct PlayerIconData : ZrFxKindData
{
    i32 m_iPitch = -1;
    bool m_bDraggable = false;
    bool m_bDragging = false, m_bMoved = false;
    f32 m_fGrabX = 0, m_fGrabY = 0; // pointer minus the icon's stage position at the press
};

class PlayerIconKind : public ZrFxNodeKind
{
public:
    PlayerIconKind() : ZrFxNodeKind("PlayerIcon") {}
    void OnCreate(ZrFxMovieView& view, u32 node) override { view.SetKindData(node, std::make_unique<PlayerIconData>()); }
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        PlayerIconData* data = dynamic_cast<PlayerIconData*>(view.GetKindData(node));
        const std::string* name = count >= 1 && args[0].GetType() == ZrFxValue::TYPE_STRING ? &args[0].GetString() : nullptr;
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        switch (code) {
        case SHOW_FRAME:
            if (count >= 1 && args[0].GetType() == ZrFxValue::TYPE_NUMBER && args[0].GetNumber() >= 0 &&
                args[0].GetNumber() <= 16777215.0)
                view.PlayNode(node, ZrFxValue::Number(std::trunc(args[0].GetNumber()) + 1));
            return true;
        case MAKE_DROPDOWN:
        case MAKE_MULTI_ICON: {
            if (!name)
                return true;
            const char* kind = code == MAKE_DROPDOWN ? "DropdownMenu" : "MultiIcon";
            ZrFxMovieDef::Template from = view.GetMovieDef()->ResolveTemplate(
                code == MAKE_DROPDOWN && count >= 2 && args[1].GetType() == ZrFxValue::TYPE_STRING ? args[1].GetString()
                                                                                                  : std::string(kind),
                kind);
            from.m_strKind = kind;
            view.CreateNode(static_cast<i32>(node), *name, from, code == MAKE_DROPDOWN ? 0 : 0, code == MAKE_DROPDOWN ? h : 0,
                            w, code == MAKE_DROPDOWN ? 0 : h);
            return true;
        }
        case PLACE_ON_PITCH: {
            const i32 pitch = name ? view.FindPath(*name) : -1;
            if (!data || pitch < 0) {
                view.LogLine("player icon \"" + view.GetNode(node).m_strName + "\" has no pitch " +
                             (name ? name->substr(0, 64) : std::string("(none)")));
                return true;
            }
            data->m_iPitch = pitch;
            data->m_bDraggable = count >= 2 && args[1] == ZrFxValue::Bool(true);
            f32 px, py, pw, ph;
            view.GetNodeStageRect(static_cast<u32>(pitch), px, py, pw, ph);
            MoveTo(view, node, *data, px + pw / 2 - w / 2, py + ph / 2 - h / 2);
            return true;
        }
        case PLACE_AT: {
            if (!data || data->m_iPitch < 0 || count < 2 || args[0].GetType() != ZrFxValue::TYPE_NUMBER ||
                args[1].GetType() != ZrFxValue::TYPE_NUMBER || !std::isfinite(args[0].GetNumber()) ||
                !std::isfinite(args[1].GetNumber()))
                return true;
            f32 px, py, pw, ph;
            view.GetNodeStageRect(static_cast<u32>(data->m_iPitch), px, py, pw, ph);
            const f32 fx = std::clamp(static_cast<f32>(args[0].GetNumber()), 0.0f, 1.0f);
            const f32 fy = std::clamp(static_cast<f32>(args[1].GetNumber()), 0.0f, 1.0f);
            MoveTo(view, node, *data, px + pw * fx - w / 2, py + ph * fy - h / 2);
            return true;
        }
        default: return false;
        }
    }
    bool OnPointerDown(ZrFxMovieView& view, u32 node, i32, f32 x, f32 y) override
    {
        PlayerIconData* data = dynamic_cast<PlayerIconData*>(view.GetKindData(node));
        if (!data || !data->m_bDraggable)
            return false;
        f32 sx, sy, sw, sh;
        view.GetNodeStageRect(node, sx, sy, sw, sh);
        data->m_bDragging = true;
        data->m_bMoved = false;
        data->m_fGrabX = x - sx;
        data->m_fGrabY = y - sy;
        return true;
    }
    void OnDrag(ZrFxMovieView& view, u32 node, f32 x, f32 y) override
    {
        PlayerIconData* data = dynamic_cast<PlayerIconData*>(view.GetKindData(node));
        if (!data || !data->m_bDragging)
            return;
        f32 sx, sy, sw, sh;
        view.GetNodeStageRect(node, sx, sy, sw, sh);
        if (std::fabs(x - data->m_fGrabX - sx) < 0.5f && std::fabs(y - data->m_fGrabY - sy) < 0.5f)
            return;
        MoveTo(view, node, *data, x - data->m_fGrabX, y - data->m_fGrabY);
        data->m_bMoved = true;
    }
    bool OnPointerUp(ZrFxMovieView& view, u32 node, i32, f32, f32, bool inside) override
    {
        PlayerIconData* data = dynamic_cast<PlayerIconData*>(view.GetKindData(node));
        if (!data || !data->m_bDragging)
            return false;
        data->m_bDragging = false;
        if (data->m_bMoved) {
            f32 sx, sy, sw, sh, px = 0, py = 0, pw = 0, ph = 0;
            view.GetNodeStageRect(node, sx, sy, sw, sh);
            if (data->m_iPitch >= 0)
                view.GetNodeStageRect(static_cast<u32>(data->m_iPitch), px, py, pw, ph);
            const f64 fx = pw > 0 ? (sx + sw / 2 - px) / pw : 0.5, fy = ph > 0 ? (sy + sh / 2 - py) / ph : 0.5;
            view.SendNodeEvent(node, EVENT_DRAG_END, {ZrFxValue::Number(fx), ZrFxValue::Number(fy)});
        }
        else if (inside)
            view.SendNodeEvent(node, EVENT_CLICK);
        return true;
    }
    bool OnClick(ZrFxMovieView& view, u32 node, bool) override
    {
        view.SendNodeEvent(node, EVENT_CLICK);
        return true;
    }

private:
    // The icon's stage position, kept within the pitch.
    static void MoveTo(ZrFxMovieView& view, u32 node, const PlayerIconData& data, f32 stageX, f32 stageY)
    {
        f32 sx, sy, sw, sh, lx, ly, lw, lh;
        view.GetNodeStageRect(node, sx, sy, sw, sh);
        view.GetNodeLocal(node, lx, ly, lw, lh);
        if (data.m_iPitch >= 0) {
            f32 px, py, pw, ph;
            view.GetNodeStageRect(static_cast<u32>(data.m_iPitch), px, py, pw, ph);
            stageX = std::clamp(stageX, px, std::max(px, px + pw - sw));
            stageY = std::clamp(stageY, py, std::max(py, py + ph - sh));
        }
        view.SetNodeLocal(node, lx + stageX - sx, ly + stageY - sy, lw, lh);
    }
};

PlayerIconKind s_kPlayerIconKind;
} // namespace ZrFxPlayerIconKindImpl
