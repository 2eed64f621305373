// ZrFxKindIcons: the panel and icon kinds: a panel's 259 [label] plays its timeline at the label and 258 [x, y,
// panel] centres it at the fractions (x, y) of the named enclosing panel, and a panel with a stack gap keeps its
// shown buttons in one column; an icon's
// 256 [icon, key, button, label] makes its button and gives the movie's own label node the key, 257 the key again;
// a multi-icon's 256 [frame] shows one frame of its strip (its timeline and its image strip) and 258 [x, y, symbol]
// centres the icon at the fractions of the enclosing node the symbol names, or else places the symbol's template;
// a label icon's 256 text and 259 case.
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Named, not anonymous: files built as one unit must not see each other's helpers.
namespace ZrFxIconKindsImpl
{
constexpr u32 PANEL_PLAY_LABEL = 259, PANEL_PLACE = 258;
constexpr u32 ICON_BUILD = 256, ICON_KEY = 257;
constexpr u32 MULTI_SHOW_FRAME = 256, MULTI_PLACE = 258;
constexpr u32 LABEL_ICON_TEXT = 256, LABEL_ICON_CASE = 259;
// What the shown frame is kept as on a multi-icon node (its strip's frame, 0-based).
constexpr u32 MULTI_FRAME_SHOWN = 0x10000;
constexpr u32 MAX_PLACED = 256;

const std::string* Text(const ZrFxValue* args, u32 count, u32 k)
{
    return k < count && args[k].GetType() == ZrFxValue::TYPE_STRING ? &args[k].GetString() : nullptr;
}

bool Number(const ZrFxValue* args, u32 count, u32 k, f64& out)
{
    if (k >= count || args[k].GetType() != ZrFxValue::TYPE_NUMBER || !std::isfinite(args[k].GetNumber()))
        return false;
    out = args[k].GetNumber();
    return true;
}

// Centres the node at the fractions (x, y) of the named enclosing node; fractions outside 0..1 or an unknown name
// leave the node where it is (one line). False when the name encloses nothing (a multi-icon's symbol then names a
// template).
bool PlaceInEnclosing(ZrFxMovieView& view, u32 node, const ZrFxValue* args, u32 count, const char* what,
                      bool logUnknown)
{
    f64 fx = 0, fy = 0;
    const std::string* name = Text(args, count, 2);
    i32 panel = view.GetParent(node);
    while (name && panel >= 0 && view.GetNode(static_cast<u32>(panel)).m_strName != *name)
        panel = view.GetParent(static_cast<u32>(panel));
    const i32 parent = view.GetParent(node);
    if (name && (panel < 0 || parent < 0)) {
        if (logUnknown)
            view.LogLine(std::string(what) + " \"" + view.GetNode(node).m_strName + "\": no enclosing panel " +
                         name->substr(0, 64));
        return false;
    }
    if (!name || !Number(args, count, 0, fx) || !Number(args, count, 1, fy) || fx < 0 || fx > 1 || fy < 0 || fy > 1) {
        view.LogLine(std::string(what) + " \"" + view.GetNode(node).m_strName + "\": no place");
        return true;
    }
    f32 px, py, pw, ph, qx, qy, qw, qh, x, y, w, h;
    view.GetNodeStageRect(static_cast<u32>(panel), px, py, pw, ph);
    view.GetNodeStageRect(static_cast<u32>(parent), qx, qy, qw, qh);
    view.GetNodeLocal(node, x, y, w, h);
    const f32 cx = px + static_cast<f32>(fx) * pw, cy = py + static_cast<f32>(fy) * ph;
    view.SetNodeLocal(node, cx - qx - w * 0.5f, cy - qy - h * 0.5f, w, h);
    return true;
}

struct StackData : ZrFxKindData
{
    f32 m_fHeight = 0, m_fFirstY = 0;
};

class PanelKind : public ZrFxNodeKind
{
public:
    PanelKind() : ZrFxNodeKind("Panel") {}
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        if (code == PANEL_PLACE) {
            PlaceInEnclosing(view, node, args, count, "panel", true);
            return true;
        }
        if (code != PANEL_PLAY_LABEL || count < 1)
            return false;
        if (!view.PlayNode(node, args[0]))
            view.LogLine("panel \"" + view.GetNode(node).m_strName + "\" has no frame " + args[0].ToText().substr(0, 64));
        return true;
    }
    void OnCreate(ZrFxMovieView& view, u32 node) override
    {
        // The layout's own height and first button's top: the stacking moves nodes, which rewrites their places.
        const ZrFxMovieDef::Node& def = view.GetNode(node);
        if (def.m_fStackGap < 0)
            return;
        auto data = std::make_unique<StackData>();
        data->m_fHeight = def.m_fHeight;
        for (u32 child : def.m_aChildren)
            if (view.GetNode(child).m_strKind == "Button") {
                data->m_fFirstY = view.GetNode(child).m_fY;
                break;
            }
        view.SetKindData(node, std::move(data));
    }
    void OnAdvance(ZrFxMovieView& view, u32 node, f32) override { Stack(view, node); }

    // A stacking panel's shown buttons follow one another from its first button's place, each its own height and
    // the gap apart, so that buttons a variant hides leave no hole and the ones it shows never overlap; the panel
    // grows to hold them. A hidden panel is left alone (its children read as hidden).
    static void Stack(ZrFxMovieView& view, u32 node)
    {
        const auto* data = dynamic_cast<const StackData*>(view.GetKindData(node));
        if (!data || !view.IsNodeVisible(node))
            return;
        const ZrFxMovieDef::Node& def = view.GetNode(node);
        f32 y = data->m_fFirstY;
        bool any = false;
        for (u32 child : def.m_aChildren) {
            if (view.GetNode(child).m_strKind != "Button" || view.IsRemoved(child) || !view.IsNodeVisible(child))
                continue;
            f32 x, oldY, w, h;
            view.GetNodeLocal(child, x, oldY, w, h);
            if (oldY != y)
                view.SetNodeLocal(child, x, y, w, h);
            y += h + def.m_fStackGap;
            any = true;
        }
        if (!any)
            return;
        f32 x, top, w, h;
        view.GetNodeLocal(node, x, top, w, h);
        const f32 height = std::max(data->m_fHeight, y - def.m_fStackGap + data->m_fFirstY);
        if (height != h)
            view.SetNodeLocal(node, x, top, w, height);
    }

};

struct IconData : ZrFxKindData
{
    i32 m_iLabel = -1;
};

class IconKind : public ZrFxNodeKind
{
public:
    IconKind() : ZrFxNodeKind("Icon") {}
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        if (code == ICON_BUILD) {
            const std::string* icon = Text(args, count, 0);
            const std::string* key = Text(args, count, 1);
            const std::string* button = Text(args, count, 2);
            const std::string* label = Text(args, count, 3);
            if (!icon || !key || !button || !label)
                return true;
            f32 x, y, w, h;
            view.GetNodeLocal(node, x, y, w, h);
            ZrFxMovieDef::Template from = view.GetMovieDef()->ResolveTemplate(*icon, "Button");
            from.m_strKind = "Button";
            view.CreateNode(static_cast<i32>(node), *button, from, 0, 0, w, h);
            auto data = std::make_unique<IconData>();
            data->m_iLabel = view.FindChild(static_cast<i32>(node), *label);
            if (data->m_iLabel >= 0)
                view.SetNodeText(static_cast<u32>(data->m_iLabel), *key);
            view.SetKindData(node, std::move(data));
            return true;
        }
        return false;
    }
    void OnProperty(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue& value) override
    {
        IconData* data = dynamic_cast<IconData*>(view.GetKindData(node));
        if (code == ICON_KEY && data && data->m_iLabel >= 0 && value.GetType() == ZrFxValue::TYPE_STRING)
            view.SetNodeText(static_cast<u32>(data->m_iLabel), value.GetString());
    }
};

struct MultiData : ZrFxKindData
{
    u32 m_uPlaced = 0;
    // The frame of the node's image strip drawn (0-based).
    u32 m_uDrawn = 0;
};

class MultiIconKind : public ZrFxNodeKind
{
public:
    MultiIconKind() : ZrFxNodeKind("MultiIcon") {}
    void OnCreate(ZrFxMovieView& view, u32 node) override { view.SetKindData(node, std::make_unique<MultiData>()); }
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        f64 frame = 0, x = 0, y = 0;
        if (code == MULTI_SHOW_FRAME) {
            if (!Number(args, count, 0, frame) || frame < 0 || frame > 16777215.0)
                return true;
            // The strip's frames are the node's timeline frames (1-based); a strip shorter than the frame keeps
            // what it shows.
            view.StoreProperty(node, MULTI_FRAME_SHOWN, ZrFxValue::Number(std::trunc(frame)));
            view.PlayNode(node, ZrFxValue::Number(std::trunc(frame) + 1));
            // The image strip's frame likewise: one past the strip keeps the frame drawn.
            const ZrFxMovieDef::Image* strip = view.GetMovieDef()->FindImage(view.GetNode(node).m_strImage);
            MultiData* data = dynamic_cast<MultiData*>(view.GetKindData(node));
            if (data && strip && frame < strip->m_uFrames)
                data->m_uDrawn = static_cast<u32>(frame);
            view.MarkDirty();
            return true;
        }
        if (code == MULTI_PLACE) {
            // A symbol naming an enclosing node places the icon itself there (a position on a drawn pitch).
            if (PlaceInEnclosing(view, node, args, count, "multi-icon", false))
                return true;
            const std::string* symbol = Text(args, count, 2);
            MultiData* data = dynamic_cast<MultiData*>(view.GetKindData(node));
            if (!symbol || !data || !Number(args, count, 0, x) || !Number(args, count, 1, y) ||
                data->m_uPlaced >= MAX_PLACED)
                return true;
            ZrFxMovieDef::Template from = view.GetMovieDef()->ResolveTemplate(*symbol, "Shape");
            if (!view.GetMovieDef()->FindTemplate(*symbol))
                from.m_strKind = "Shape";
            view.CreateNode(static_cast<i32>(node), *symbol + std::to_string(data->m_uPlaced++), from,
                            static_cast<f32>(x), static_cast<f32>(y));
            return true;
        }
        return false;
    }
    bool GetImageFrame(const ZrFxMovieView& view, u32 node, u32& frame) const override
    {
        const MultiData* data = dynamic_cast<const MultiData*>(view.GetKindData(node));
        if (!data)
            return false;
        frame = data->m_uDrawn;
        return true;
    }
};

class LabelIconKind : public ZrFxNodeKind
{
public:
    LabelIconKind() : ZrFxNodeKind("LabelIcon") {}
    void OnProperty(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue& value) override
    {
        if (code == LABEL_ICON_TEXT && value.GetType() == ZrFxValue::TYPE_STRING)
            view.SetNodeText(node, value.GetString());
    }
    // "upper" and "lower" change ASCII letters.
    bool GetDrawnText(const ZrFxMovieView& view, u32 node, const std::string& shown, std::string& out) const override
    {
        const ZrFxValue* forced = view.FindProperty(node, LABEL_ICON_CASE);
        if (!forced || forced->GetType() != ZrFxValue::TYPE_STRING)
            return false;
        const bool upper = forced->GetString() == "upper", lower = forced->GetString() == "lower";
        if (!upper && !lower)
            return false;
        out = shown;
        for (char& c : out)
            if (upper && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            else if (lower && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return true;
    }
};

PanelKind s_kPanelKind;
IconKind s_kIconKind;
MultiIconKind s_kMultiIconKind;
LabelIconKind s_kLabelIconKind;
} // namespace ZrFxIconKindsImpl
