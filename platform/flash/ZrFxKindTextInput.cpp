// ZrFxKindTextInput: the text input kind: it shows property 256 (the program types through its input-string
// manager), a caret at 258 while the program edits (listens to 257), 259 the maximum the program keeps, 260 password
// (one bullet per character), 262 a default text or key shown dimmed while 256 is empty. A click sends 257 [the caret
// under the pointer] and a drag 258 [anchor, current].
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"
#include "platform/flash/ZrFxUtf8.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace
{
constexpr u32 INPUT_TEXT = 256, INPUT_CARET = 258, INPUT_PASSWORD = 260, INPUT_DEFAULT = 262;
constexpr u32 INPUT_CLICKED = 257, INPUT_DRAGGED = 258;
constexpr f32 INPUT_DIMMED = 0.5f;
constexpr f32 INPUT_PADDING = 4.0f;
const char* const INPUT_BULLET = "\xE2\x80\xA2";

struct InputData : ZrFxKindData
{
    i32 m_iCaret = -1;
    i32 m_iAnchor = -1;
    i32 m_iLastDrag = -1;
    bool m_bPressed = false;
};

std::string InputValue(const ZrFxMovieView& view, u32 node)
{
    const ZrFxValue* text = view.FindProperty(node, INPUT_TEXT);
    return text && text->GetType() == ZrFxValue::TYPE_STRING ? text->GetString() : std::string();
}

bool InputPassword(const ZrFxMovieView& view, u32 node)
{
    const ZrFxValue* flag = view.FindProperty(node, INPUT_PASSWORD);
    return flag && flag->GetType() == ZrFxValue::TYPE_BOOL && flag->GetBool();
}

// What the field shows of its value: the value, or one bullet per character.
std::string InputShown(const ZrFxMovieView& view, u32 node)
{
    std::string value = InputValue(view, node);
    if (!InputPassword(view, node))
        return value;
    std::u32string codePoints;
    ZrFxUtf8::ToCodePoints(value, codePoints);
    std::string bullets;
    for (size_t i = 0; i < codePoints.size(); ++i)
        bullets += INPUT_BULLET;
    return bullets;
}

class ZrFxTextInputKind : public ZrFxNodeKind
{
public:
    ZrFxTextInputKind() : ZrFxNodeKind("TextInput") {}

    void OnCreate(ZrFxMovieView& view, u32 node) override
    {
        auto data = std::make_unique<InputData>();
        ZrFxMovieDef::Template caret = view.GetMovieDef()->ResolveTemplate("Caret", "Shape");
        caret.m_strKind = "Shape";
        data->m_iCaret = view.CreateNode(static_cast<i32>(node), view.GetNode(node).m_strName + "Caret", caret, 0,
                                         INPUT_PADDING, caret.m_fWidth > 0 ? 0 : 2,
                                         std::max(1.0f, view.GetNode(node).m_fHeight - 2 * INPUT_PADDING));
        view.SetKindData(node, std::move(data));
        // The text starts inside the frame.
        view.SetNodeTextLayout(node, -INPUT_PADDING, 0, false);
        Refresh(view, node);
    }

    void OnProperty(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue& value) override
    {
        if (code == INPUT_DEFAULT && value.GetType() == ZrFxValue::TYPE_STRING)
            view.SetNodeText(node, value.GetString()); // the node's own text: a key asks for its text
        Refresh(view, node);
    }

    void OnListen(ZrFxMovieView& view, u32 node, u32) override { Refresh(view, node); }
    void OnAdvance(ZrFxMovieView& view, u32 node, f32) override { Refresh(view, node); }

    bool GetDrawnText(const ZrFxMovieView& view, u32 node, const std::string& shown, std::string& out) const override
    {
        const std::string value = InputShown(view, node);
        out = value.empty() ? shown : value;
        return true;
    }

    bool OnPointerDown(ZrFxMovieView& view, u32 node, i32, f32 x, f32) override
    {
        InputData* data = Data(view, node);
        if (!data)
            return false;
        data->m_bPressed = true;
        data->m_iAnchor = data->m_iLastDrag = CaretAt(view, node, x);
        // A field pressed takes the focus, as a field does (its game side starts the entry on it).
        view.FocusNode(static_cast<i32>(node), false);
        view.SendNodeEvent(node, INPUT_CLICKED, {ZrFxValue::Number(data->m_iAnchor)});
        return true;
    }

    void OnDrag(ZrFxMovieView& view, u32 node, f32 x, f32) override
    {
        InputData* data = Data(view, node);
        if (!data || !data->m_bPressed)
            return;
        const i32 current = CaretAt(view, node, x);
        if (current == data->m_iLastDrag)
            return;
        data->m_iLastDrag = current;
        view.SendNodeEvent(node, INPUT_DRAGGED, {ZrFxValue::Number(data->m_iAnchor), ZrFxValue::Number(current)});
    }

    bool OnPointerUp(ZrFxMovieView& view, u32 node, i32, f32, f32, bool) override
    {
        if (InputData* data = Data(view, node))
            data->m_bPressed = false;
        return true;
    }

private:
    static InputData* Data(ZrFxMovieView& view, u32 node) { return dynamic_cast<InputData*>(view.GetKindData(node)); }

    // The character boundary nearest the pointer (stage pixels).
    static i32 CaretAt(ZrFxMovieView& view, u32 node, f32 x)
    {
        f32 sx, sy, sw, sh;
        view.GetNodeStageRect(node, sx, sy, sw, sh);
        const f32 along = x - sx - INPUT_PADDING;
        std::u32string codePoints;
        ZrFxUtf8::ToCodePoints(InputShown(view, node), codePoints);
        auto width = [&](size_t count) {
            return count ? view.MeasureNodeText(node, ZrFxUtf8::FromCodePoints(codePoints.substr(0, count))) : 0.0f;
        };
        // Prefix widths only grow: the caret goes before the first character whose middle lies right of the
        // pointer, found by halving (a long field costs a few layouts, not one per character).
        size_t low = 0, high = codePoints.size();
        while (low < high) {
            const size_t mid = (low + high) / 2;
            if (along < (width(mid) + width(mid + 1)) / 2)
                high = mid;
            else
                low = mid + 1;
        }
        return static_cast<i32>(low);
    }

    // The dimmed default, and the caret where 258 puts it while the program edits.
    static void Refresh(ZrFxMovieView& view, u32 node)
    {
        InputData* data = Data(view, node);
        const std::string shown = InputShown(view, node);
        view.SetNodeTextAlpha(node, shown.empty() ? INPUT_DIMMED : 1.0f);
        if (!data || data->m_iCaret < 0)
            return;
        const u32 caret = static_cast<u32>(data->m_iCaret);
        const ZrFxValue* at = view.FindProperty(node, INPUT_CARET);
        const bool editing = view.IsListening(node, INPUT_CLICKED);
        if (!editing || !at || at->GetType() != ZrFxValue::TYPE_NUMBER || !(at->GetNumber() >= 0)) {
            view.SetNodeVisible(caret, false);
            return;
        }
        std::u32string codePoints;
        ZrFxUtf8::ToCodePoints(shown, codePoints);
        const size_t count = std::min(codePoints.size(), static_cast<size_t>(std::min(at->GetNumber(), 1e6)));
        f32 x, y, w, h, cx, cy, cw, ch;
        view.GetNodeLocal(node, x, y, w, h);
        view.GetNodeLocal(caret, cx, cy, cw, ch);
        const f32 along = view.MeasureNodeText(node, ZrFxUtf8::FromCodePoints(codePoints.substr(0, count)));
        view.SetNodeLocal(caret, std::min(INPUT_PADDING + along, std::max(0.0f, w - cw)), cy, cw, ch);
        view.SetNodeVisible(caret, true);
    }
};

ZrFxTextInputKind s_kTextInputKind;
} // namespace
