// ZrFxKindStatus: the status, tooltip and balloon kinds: a status indicator's bar is filled (514 - 512) / (513 - 512)
// of its width; a tooltip bar shows its hint text (256), takes its icons (256 [icon]) and places its other widgets
// right to left (258 [child, type, undefined]; a type naming a style gives the child that style); a text balloon
// shows its text (512) in its balloon.
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace ZrFxStatusKindsImpl
{
constexpr u32 STATUS_MINIMUM = 512, STATUS_MAXIMUM = 513, STATUS_VALUE = 514;
// Read as one run of codes.
static_assert(STATUS_MAXIMUM == STATUS_MINIMUM + 1 && STATUS_VALUE == STATUS_MINIMUM + 2);
constexpr u32 BAR_HINT = 256, BAR_ICON = 256, BAR_PLACE = 258, BAR_BIND = 259;
constexpr u32 BALLOON_TEXT = 512;

const std::string* Text(const ZrFxValue* args, u32 count, u32 k)
{
    return k < count && args[k].GetType() == ZrFxValue::TYPE_STRING ? &args[k].GetString() : nullptr;
}

bool Number(const ZrFxValue* value, f64& out)
{
    if (!value || value->GetType() != ZrFxValue::TYPE_NUMBER || !std::isfinite(value->GetNumber()))
        return false;
    out = value->GetNumber();
    return true;
}

struct StatusData : ZrFxKindData
{
    i32 m_iFill = -1;
};

class StatusIndicatorKind : public ZrFxNodeKind
{
public:
    StatusIndicatorKind() : ZrFxNodeKind("StatusIndicator") {}
    void OnCreate(ZrFxMovieView& view, u32 node) override
    {
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        // A template named after the node ("<name>Fill") gives that bar its own fill; the others share "StatusFill".
        const std::string own = view.GetNode(node).m_strName + "Fill";
        ZrFxMovieDef::Template from = view.GetMovieDef()->ResolveTemplate(
            view.GetMovieDef()->FindTemplate(own) ? own : std::string("StatusFill"), "Shape");
        from.m_strKind = "Shape";
        auto data = std::make_unique<StatusData>();
        data->m_iFill = view.CreateNode(static_cast<i32>(node), view.GetNode(node).m_strName + "Fill", from, 0, 0,
                                        0.001f, h);
        view.SetKindData(node, std::move(data));
        Refill(view, node);
    }
    void OnProperty(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue&) override
    {
        if (code >= STATUS_MINIMUM && code <= STATUS_VALUE)
            Refill(view, node);
    }
    // The filled share of the range; 0 while the range is empty or a value is missing.
    static f64 Fraction(const ZrFxMovieView& view, u32 node)
    {
        f64 minimum = 0, maximum = 0, value = 0;
        const ZrFxValue* range[3];
        view.FindProperties(node, STATUS_MINIMUM, 3, range);
        if (!Number(range[0], minimum) || !Number(range[1], maximum) || !Number(range[2], value) ||
            maximum == minimum)
            return 0.0;
        return std::clamp((value - minimum) / (maximum - minimum), 0.0, 1.0);
    }

private:
    static void Refill(ZrFxMovieView& view, u32 node)
    {
        // Only OnCreate gives these nodes their data, and it is always a StatusData.
        StatusData* data = static_cast<StatusData*>(view.GetKindData(node));
        if (!data || data->m_iFill < 0)
            return;
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        const f64 fraction = Fraction(view, node);
        view.SetNodeLocal(static_cast<u32>(data->m_iFill), 0, 0, static_cast<f32>(w * fraction), h);
        view.SetNodeVisible(static_cast<u32>(data->m_iFill), fraction > 0);
    }
};

struct BarData : ZrFxKindData
{
    f32 m_fRight = -1; // the left edge of the elements placed so far; -1 before the first
};

class TooltipBarKind : public ZrFxNodeKind
{
public:
    TooltipBarKind() : ZrFxNodeKind("TooltipBar") {}
    void OnCreate(ZrFxMovieView& view, u32 node) override { view.SetKindData(node, std::make_unique<BarData>()); }
    void OnProperty(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue& value) override
    {
        if (code == BAR_HINT && value.GetType() == ZrFxValue::TYPE_STRING)
            view.SetNodeText(node, value.GetString());
    }
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        if (code == BAR_ICON || code == BAR_BIND)
            return true;
        if (code != BAR_PLACE)
            return false;
        const std::string* child = Text(args, count, 0);
        BarData* data = dynamic_cast<BarData*>(view.GetKindData(node));
        const i32 element = child ? view.FindChild(static_cast<i32>(node), *child) : -1;
        if (!data || element < 0) {
            view.LogLine("tooltip bar \"" + view.GetNode(node).m_strName + "\" has no element " +
                         (child ? child->substr(0, 64) : std::string("(none)")));
            return true;
        }
        f32 bx, by, bw, bh, x, y, w, h;
        view.GetNodeLocal(node, bx, by, bw, bh);
        view.GetNodeLocal(static_cast<u32>(element), x, y, w, h);
        if (data->m_fRight < 0)
            data->m_fRight = bw;
        data->m_fRight -= w;
        view.SetNodeLocal(static_cast<u32>(element), data->m_fRight, y, w, h);
        if (const std::string* type = Text(args, count, 1)) {
            const i32 style = view.GetMovieDef()->FindStyle(*type);
            if (style >= 0)
                view.SetNodeStyle(static_cast<u32>(element), style);
        }
        return true;
    }
};

class TextBalloonKind : public ZrFxNodeKind
{
public:
    TextBalloonKind() : ZrFxNodeKind("TextBalloon") {}
    // A text longer than the balloon's width goes on in lines below, instead of being cut at its edge.
    void OnCreate(ZrFxMovieView& view, u32 node) override { view.SetNodeTextLayout(node, 0, 0, true); }
    void OnProperty(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue& value) override
    {
        if (code == BALLOON_TEXT && value.GetType() == ZrFxValue::TYPE_STRING)
            view.SetNodeText(node, value.GetString());
    }
};

StatusIndicatorKind s_kStatusIndicatorKind;
TooltipBarKind s_kTooltipBarKind;
TextBalloonKind s_kTextBalloonKind;
} // namespace ZrFxStatusKindsImpl
