// ZrFxKindIconButtons: the icon button kinds (clicked as buttons): an icon button's 768 [icon, class, maxWidth,
// delay, drift] makes its multi-icon; property 768 (true) scrolls the icon after the delay (milliseconds) at drift
// pixels a second, wrapping within maxWidth, and 769 (true) sizes the icon to the button. A status icon button's bar
// fills over 1024's milliseconds after each click.
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ZrFxIconButtonKindsImpl
{
constexpr u32 MAKE_ICON = 768, SCROLL = 768, RESIZE = 769, FILL_TIME = 1024;
constexpr f64 MAX_MEASURE = 1e6;

bool Number(const ZrFxValue* args, u32 count, u32 k, f64& out)
{
    if (k >= count || args[k].GetType() != ZrFxValue::TYPE_NUMBER || !std::isfinite(args[k].GetNumber()))
        return false;
    out = std::clamp(args[k].GetNumber(), 0.0, MAX_MEASURE);
    return true;
}

struct IconButtonData : ZrFxKindData
{
    i32 m_iIcon = -1, m_iFill = -1;
    f64 m_dMaxWidth = 0, m_dDelay = 0, m_dDrift = 0;
    f64 m_dScrollTime = 0;
    f64 m_dFillTime = -1; // seconds since the click; -1 while no bar fills
};

class IconButtonKind : public ZrFxNodeKind
{
public:
    explicit IconButtonKind(const char* kind = "IconButton") : ZrFxNodeKind(kind) {}
    void OnCreate(ZrFxMovieView& view, u32 node) override
    {
        view.SetKindData(node, std::make_unique<IconButtonData>());
    }
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        if (code != MAKE_ICON)
            return false;
        IconButtonData* data = dynamic_cast<IconButtonData*>(view.GetKindData(node));
        if (!data || count < 2 || args[0].GetType() != ZrFxValue::TYPE_STRING ||
            args[1].GetType() != ZrFxValue::TYPE_STRING)
            return true;
        Number(args, count, 2, data->m_dMaxWidth);
        Number(args, count, 3, data->m_dDelay);
        Number(args, count, 4, data->m_dDrift);
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        ZrFxMovieDef::Template from = view.GetMovieDef()->ResolveTemplate(args[1].GetString(), "MultiIcon");
        from.m_strKind = "MultiIcon";
        data->m_iIcon = view.CreateNode(static_cast<i32>(node), args[0].GetString(), from, 0, 0,
                                        from.m_fWidth > 0 ? 0 : h, from.m_fHeight > 0 ? 0 : h);
        return true;
    }
    void OnProperty(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue& value) override
    {
        IconButtonData* data = dynamic_cast<IconButtonData*>(view.GetKindData(node));
        if (!data || data->m_iIcon < 0)
            return;
        if (code == SCROLL) {
            data->m_dScrollTime = 0;
            Shift(view, *data, 0);
        } else if (code == RESIZE && value == ZrFxValue::Bool(true)) {
            f32 x, y, w, h;
            view.GetNodeLocal(node, x, y, w, h);
            view.SetNodeLocal(static_cast<u32>(data->m_iIcon), 0, 0, w, h);
        }
    }
    void OnAdvance(ZrFxMovieView& view, u32 node, f32 seconds) override
    {
        IconButtonData* data = dynamic_cast<IconButtonData*>(view.GetKindData(node));
        if (!data)
            return;
        if (data->m_iIcon >= 0 && view.FindProperty(node, SCROLL) &&
            *view.FindProperty(node, SCROLL) == ZrFxValue::Bool(true)) {
            data->m_dScrollTime += seconds;
            const f64 moving = data->m_dScrollTime - data->m_dDelay / 1000.0;
            Shift(view, *data, moving > 0 ? moving * data->m_dDrift : 0);
        }
        if (data->m_dFillTime >= 0 && data->m_iFill >= 0) {
            data->m_dFillTime += seconds;
            const ZrFxValue* fill = view.FindProperty(node, FILL_TIME);
            const f64 total = fill && fill->GetType() == ZrFxValue::TYPE_NUMBER ? fill->GetNumber() / 1000.0 : 0;
            const f64 share = total > 0 ? std::min(1.0, data->m_dFillTime / total) : 1.0;
            f32 x, y, w, h;
            view.GetNodeLocal(node, x, y, w, h);
            view.SetNodeLocal(static_cast<u32>(data->m_iFill), 0, h * 0.85f, static_cast<f32>(w * share), h * 0.15f);
            view.SetNodeVisible(static_cast<u32>(data->m_iFill), share > 0);
            if (share >= 1.0)
                data->m_dFillTime = -1;
        }
    }

protected:
    // The icon moved left by the distance, wrapped within the maximum width (none: no wrap).
    static void Shift(ZrFxMovieView& view, const IconButtonData& data, f64 distance)
    {
        const f64 wrapped = data.m_dMaxWidth > 0 ? std::fmod(distance, data.m_dMaxWidth) : std::min(distance, MAX_MEASURE);
        f32 x, y, w, h;
        view.GetNodeLocal(static_cast<u32>(data.m_iIcon), x, y, w, h);
        view.SetNodeLocal(static_cast<u32>(data.m_iIcon), static_cast<f32>(-wrapped), y, w, h);
    }
};

class StatusIconButtonKind : public IconButtonKind
{
public:
    StatusIconButtonKind() : IconButtonKind("StatusIconButton") {}
    void OnCreate(ZrFxMovieView& view, u32 node) override
    {
        auto data = std::make_unique<IconButtonData>();
        ZrFxMovieDef::Template from = view.GetMovieDef()->ResolveTemplate("StatusFill", "Shape");
        from.m_strKind = "Shape";
        data->m_iFill = view.CreateNode(static_cast<i32>(node), view.GetNode(node).m_strName + "Fill", from, 0, 0,
                                        0.001f, 0.001f);
        if (data->m_iFill >= 0)
            view.SetNodeVisible(static_cast<u32>(data->m_iFill), false);
        view.SetKindData(node, std::move(data));
    }
    // The click goes on as a button's; the bar starts filling.
    bool OnClick(ZrFxMovieView& view, u32 node, bool) override
    {
        if (IconButtonData* data = dynamic_cast<IconButtonData*>(view.GetKindData(node)))
            data->m_dFillTime = 0;
        return false;
    }
};

IconButtonKind s_kIconButtonKind;
StatusIconButtonKind s_kStatusIconButtonKind;
} // namespace ZrFxIconButtonKindsImpl
