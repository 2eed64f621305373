// ZrFxKindWindow: the window kind, a focus scope: property 260 answers the focused child's name and moves the focus
// to a child named in it; methods 256 [bar, type] and 257 [header] bind those nodes, 259 [name] the title label
// (made in the title strip when the movie has none), 260 [1-4] moves the focus up, down, left or right by the
// children's places, 261 [] clicks the focused child, 262 [] closes open drop-downs, 263 [] focuses the first child
// quietly (not drawn until keys or 260 move it). Arrows and Enter inside the window act as 260 and 261; both offer
// an arrow to the focused widget's kind first.
#include "platform/flash/ZrFxKindDropdown.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr u32 WINDOW_FOCUSED_CHILD = 260;
constexpr u32 WINDOW_BIND_BAR = 256, WINDOW_BIND_HEADER = 257, WINDOW_BIND_TITLE = 259, WINDOW_MOVE_FOCUS = 260,
              WINDOW_SELECT = 261, WINDOW_CANCEL = 262, WINDOW_FOCUS_FIRST = 263;
constexpr u32 WINDOW_KEY_ENTER = 13;
constexpr f32 WINDOW_TITLE_HEIGHT = 40.0f;

struct WindowData : ZrFxKindData
{
    std::string m_strBar, m_strBarType, m_strHeader;
    i32 m_iTitle = -1;
};

bool WindowInside(const ZrFxMovieView& view, i32 node, u32 scope)
{
    for (i32 n = node; n >= 0; n = view.GetParent(static_cast<u32>(n)))
        if (n == static_cast<i32>(scope))
            return true;
    return false;
}

// Depth first below the scope (not the scope itself); -1 for none.
i32 WindowFind(const ZrFxMovieView& view, u32 scope, const std::string& name)
{
    std::vector<u32> stack(view.GetNode(scope).m_aChildren.rbegin(), view.GetNode(scope).m_aChildren.rend());
    while (!stack.empty()) {
        const u32 n = stack.back();
        stack.pop_back();
        if (view.GetNode(n).m_strName == name)
            return static_cast<i32>(n);
        const auto& children = view.GetNode(n).m_aChildren;
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return -1;
}

bool WindowFocusable(const ZrFxMovieView& view, u32 n)
{
    return view.GetNode(n).m_bFocusable && view.GetGuiId(n) && !view.IsNodeDisabled(n) && !view.IsRemoved(n) &&
           view.IsNodeVisible(n);
}

i32 WindowFirstFocusable(const ZrFxMovieView& view, u32 scope)
{
    std::vector<u32> stack(view.GetNode(scope).m_aChildren.rbegin(), view.GetNode(scope).m_aChildren.rend());
    while (!stack.empty()) {
        const u32 n = stack.back();
        stack.pop_back();
        if (WindowFocusable(view, n))
            return static_cast<i32>(n);
        const auto& children = view.GetNode(n).m_aChildren;
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return -1;
}

class ZrFxWindowKind : public ZrFxNodeKind
{
public:
    ZrFxWindowKind() : ZrFxNodeKind("Window") {}

    void OnCreate(ZrFxMovieView& view, u32 node) override { view.SetKindData(node, std::make_unique<WindowData>()); }

    bool OnGetProperty(const ZrFxMovieView& view, u32 node, u32 code, ZrFxValue& out) const override
    {
        if (code != WINDOW_FOCUSED_CHILD)
            return false;
        const i32 focus = view.GetFocusNode();
        out = ZrFxValue::String(focus >= 0 && focus != static_cast<i32>(node) && WindowInside(view, focus, node)
                                    ? view.GetNode(static_cast<u32>(focus)).m_strName
                                    : std::string());
        return true;
    }

    void OnProperty(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue& value) override
    {
        if (code != WINDOW_FOCUSED_CHILD || value.GetType() != ZrFxValue::TYPE_STRING)
            return;
        const i32 child = WindowFind(view, node, value.GetString());
        if (child < 0 || !WindowFocusable(view, static_cast<u32>(child))) {
            view.LogLine("Window: no focusable child \"" + value.GetString().substr(0, 64) + "\"");
            return;
        }
        view.FocusNode(child, true);
    }

    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        auto* data = static_cast<WindowData*>(view.GetKindData(node));
        if (!data)
            return false;
        auto text = [&](u32 k) -> const std::string* {
            return k < count && args[k].GetType() == ZrFxValue::TYPE_STRING ? &args[k].GetString() : nullptr;
        };
        switch (code) {
        case WINDOW_BIND_BAR:
            if (text(0)) {
                data->m_strBar = *text(0);
                data->m_strBarType = text(1) ? *text(1) : std::string();
            }
            return true;
        case WINDOW_BIND_HEADER:
            if (text(0))
                data->m_strHeader = *text(0);
            return true;
        case WINDOW_BIND_TITLE: {
            if (!text(0))
                return true;
            i32 title = WindowFind(view, node, *text(0));
            if (title < 0) {
                ZrFxMovieDef::Template from = view.GetMovieDef()->ResolveTemplate("WindowTitle", "Label");
                if (from.m_strKind != "Label")
                    from.m_strKind = "Label";
                title = view.CreateNode(static_cast<i32>(node), *text(0), from, 0, 0, view.GetNode(node).m_fWidth,
                                        from.m_fHeight > 0 ? 0 : WINDOW_TITLE_HEIGHT);
            }
            data->m_iTitle = title;
            return true;
        }
        case WINDOW_MOVE_FOCUS: {
            static const u32 keys[] = {38, 40, 37, 39};
            if (count != 1 || args[0].GetType() != ZrFxValue::TYPE_NUMBER || !(args[0].GetNumber() >= 1) ||
                args[0].GetNumber() > 4) {
                view.LogLine("Window method 260 takes a direction 1 to 4");
                return true;
            }
            Move(view, node, keys[static_cast<u32>(args[0].GetNumber()) - 1]);
            return true;
        }
        case WINDOW_SELECT:
            Select(view, node);
            return true;
        case WINDOW_CANCEL: ZrFxDropdown::CloseWithin(view, node); return true;
        case WINDOW_FOCUS_FIRST:
            view.FocusNode(WindowFirstFocusable(view, node), false, true);
            return true;
        default: return false;
        }
    }

    bool OnKey(ZrFxMovieView& view, u32 node, u32 key, u8) override
    {
        // Nothing that way: unhandled, as the movie's own focus keys answer.
        if (key >= 37 && key <= 40)
            return Move(view, node, key);
        if (key == WINDOW_KEY_ENTER) {
            Select(view, node);
            return true;
        }
        return false;
    }

private:
    // Out of the window or nowhere, the focus comes to its first child; inside, it moves by the places.
    static bool Move(ZrFxMovieView& view, u32 node, u32 key)
    {
        const i32 focus = view.GetFocusNode();
        if (focus < 0 || focus == static_cast<i32>(node) || !WindowInside(view, focus, node)) {
            const i32 first = WindowFirstFocusable(view, node);
            view.FocusNode(first, true);
            return first >= 0;
        }
        // The focused widget and its parents inside the window take the arrows first, as the movie's own keys do
        // (a list moves along its rows), so that a move asked by the game acts as the key would.
        if (WindowFocusable(view, static_cast<u32>(focus)))
            for (i32 n = focus; n >= 0 && n != static_cast<i32>(node); n = view.GetParent(static_cast<u32>(n))) {
                ZrFxNodeKind* kind = view.GetNodeKind(static_cast<u32>(n));
                if (kind && kind->OnKey(view, static_cast<u32>(n), key, 0))
                    return true;
            }
        if (view.MoveFocusWithin(static_cast<i32>(node), key))
            return true;
        view.FocusNode(focus, true); // nothing that way: a quiet focus shows where it is
        return false;
    }
    static void Select(ZrFxMovieView& view, u32 node)
    {
        const i32 focus = view.GetFocusNode();
        if (focus >= 0 && focus != static_cast<i32>(node) && WindowInside(view, focus, node))
            view.ClickNode(static_cast<u32>(focus), true);
    }
};

ZrFxWindowKind s_kWindowKind;
} // namespace
