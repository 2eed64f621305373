// ZrFxKindSlider: the slider kind: properties 512 live dragging, 513 minimum, 514 maximum, 515 value, 516 snapping
// given, 517 step (as the game's slider sends them); a thumb and a fill drawn from the theme's templates. Dragging
// the thumb, a click on the track (one step towards the pointer) and the left and right keys move the value by the
// step within minimum..maximum; a change sends 512 [] (while dragging only when live, else at the release).
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
constexpr u32 SLIDER_LIVE = 512, SLIDER_MINIMUM = 513, SLIDER_MAXIMUM = 514, SLIDER_VALUE = 515, SLIDER_SNAPS = 516,
              SLIDER_STEP = 517;
constexpr u32 SLIDER_CHANGED = 512;
constexpr f32 SLIDER_THUMB_WIDTH = 14.0f;

struct SliderData : ZrFxKindData
{
    i32 m_iThumb = -1, m_iFill = -1;
    bool m_bDragging = false;
    bool m_bChangedInDrag = false;
    f32 m_fGrab = 0;
};

// Whole numbers within the 32-bit range the game reads them in.
f64 SliderNumber(const ZrFxMovieView& view, u32 node, u32 code, f64 fallback)
{
    const ZrFxValue* value = view.FindProperty(node, code);
    if (!value || value->GetType() != ZrFxValue::TYPE_NUMBER || !std::isfinite(value->GetNumber()))
        return fallback;
    return std::trunc(std::clamp(value->GetNumber(), -2147483648.0, 2147483647.0));
}

struct SliderRange
{
    f64 m_fMin, m_fMax, m_fStep;
    bool m_bSnaps;
};

SliderRange SliderRangeOf(const ZrFxMovieView& view, u32 node)
{
    SliderRange r;
    r.m_fMin = SliderNumber(view, node, SLIDER_MINIMUM, 0);
    r.m_fMax = std::max(r.m_fMin, SliderNumber(view, node, SLIDER_MAXIMUM, 10));
    r.m_fStep = std::max(1.0, SliderNumber(view, node, SLIDER_STEP, 1));
    const ZrFxValue* snaps = view.FindProperty(node, SLIDER_SNAPS);
    r.m_bSnaps = !snaps || snaps->GetType() != ZrFxValue::TYPE_BOOL || snaps->GetBool();
    return r;
}

// Within the range and, when snapping, on a step from the minimum.
f64 SliderFit(const SliderRange& r, f64 value)
{
    f64 v = std::clamp(std::round(value), r.m_fMin, r.m_fMax);
    if (r.m_bSnaps) {
        v = r.m_fMin + std::round((v - r.m_fMin) / r.m_fStep) * r.m_fStep;
        if (v > r.m_fMax)
            v -= r.m_fStep;
    }
    return std::clamp(v, r.m_fMin, r.m_fMax);
}

class ZrFxSliderKind : public ZrFxNodeKind
{
public:
    ZrFxSliderKind() : ZrFxNodeKind("Slider") {}

    void OnCreate(ZrFxMovieView& view, u32 node) override
    {
        auto data = std::make_unique<SliderData>();
        const ZrFxMovieDef* def = view.GetMovieDef();
        const ZrFxMovieDef::Node& self = view.GetNode(node);
        ZrFxMovieDef::Template fill = def->ResolveTemplate("SliderFill", "Shape");
        fill.m_strKind = "Shape";
        data->m_iFill = view.CreateNode(static_cast<i32>(node), self.m_strName + "Fill", fill, 0, 0, 1,
                                        self.m_fHeight);
        ZrFxMovieDef::Template thumb = def->ResolveTemplate("SliderThumb", "Shape");
        thumb.m_strKind = "Shape";
        data->m_iThumb = view.CreateNode(static_cast<i32>(node), self.m_strName + "Thumb", thumb, 0, 0,
                                         thumb.m_fWidth > 0 ? 0 : SLIDER_THUMB_WIDTH, self.m_fHeight);
        view.SetKindData(node, std::move(data));
        Layout(view, node);
    }

    void OnProperty(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue&) override
    {
        if (code < SLIDER_LIVE || code > SLIDER_STEP)
            return;
        // The game's writes keep the value in range without a report.
        const SliderRange r = SliderRangeOf(view, node);
        const f64 value = SliderNumber(view, node, SLIDER_VALUE, r.m_fMin);
        if (SliderFit(r, value) != value || !view.FindProperty(node, SLIDER_VALUE) ||
            view.FindProperty(node, SLIDER_VALUE)->GetType() != ZrFxValue::TYPE_NUMBER)
            view.StoreProperty(node, SLIDER_VALUE, ZrFxValue::Number(SliderFit(r, value)));
        Layout(view, node);
    }

    bool OnPointerDown(ZrFxMovieView& view, u32 node, i32 hit, f32 x, f32) override
    {
        SliderData* data = Data(view, node);
        if (!data || data->m_iThumb < 0)
            return false;
        f32 tx, ty, tw, th;
        view.GetNodeStageRect(static_cast<u32>(data->m_iThumb), tx, ty, tw, th);
        if (hit == data->m_iThumb) {
            data->m_bDragging = true;
            data->m_bChangedInDrag = false;
            data->m_fGrab = x - tx;
            return true;
        }
        const SliderRange r = SliderRangeOf(view, node);
        const f64 value = SliderNumber(view, node, SLIDER_VALUE, r.m_fMin);
        if (x < tx)
            Move(view, node, value - r.m_fStep, true);
        else if (x >= tx + tw)
            Move(view, node, value + r.m_fStep, true);
        return true;
    }

    void OnDrag(ZrFxMovieView& view, u32 node, f32 x, f32) override
    {
        SliderData* data = Data(view, node);
        if (!data || !data->m_bDragging)
            return;
        f32 sx, sy, sw, sh, tx, ty, tw, th;
        view.GetNodeStageRect(node, sx, sy, sw, sh);
        view.GetNodeStageRect(static_cast<u32>(data->m_iThumb), tx, ty, tw, th);
        const f32 room = sw - tw;
        const SliderRange r = SliderRangeOf(view, node);
        if (room <= 0 || r.m_fMax <= r.m_fMin)
            return;
        const f32 along = std::clamp(x - data->m_fGrab - sx, 0.0f, room);
        const bool live = Flag(view, node, SLIDER_LIVE);
        if (Move(view, node, r.m_fMin + along / room * (r.m_fMax - r.m_fMin), live) && !live)
            data->m_bChangedInDrag = true;
    }

    bool OnPointerUp(ZrFxMovieView& view, u32 node, i32, f32, f32, bool) override
    {
        SliderData* data = Data(view, node);
        if (data && data->m_bDragging) {
            data->m_bDragging = false;
            if (data->m_bChangedInDrag)
                view.SendNodeEvent(node, SLIDER_CHANGED);
            data->m_bChangedInDrag = false;
        }
        return true;
    }

    bool OnKey(ZrFxMovieView& view, u32 node, u32 key, u8) override
    {
        if (key != 37 && key != 39)
            return false;
        const SliderRange r = SliderRangeOf(view, node);
        const f64 value = SliderNumber(view, node, SLIDER_VALUE, r.m_fMin);
        Move(view, node, value + (key == 39 ? r.m_fStep : -r.m_fStep), true);
        return true;
    }

private:
    static SliderData* Data(ZrFxMovieView& view, u32 node) { return dynamic_cast<SliderData*>(view.GetKindData(node)); }
    static bool Flag(const ZrFxMovieView& view, u32 node, u32 code)
    {
        const ZrFxValue* value = view.FindProperty(node, code);
        return value && value->GetType() == ZrFxValue::TYPE_BOOL && value->GetBool();
    }
    // True when the value changed; reported at once when report is set.
    static bool Move(ZrFxMovieView& view, u32 node, f64 wanted, bool report)
    {
        const SliderRange r = SliderRangeOf(view, node);
        const f64 before = SliderNumber(view, node, SLIDER_VALUE, r.m_fMin);
        const f64 after = SliderFit(r, wanted);
        if (after == before && view.FindProperty(node, SLIDER_VALUE))
            return false;
        view.StoreProperty(node, SLIDER_VALUE, ZrFxValue::Number(after));
        Layout(view, node);
        if (report)
            view.SendNodeEvent(node, SLIDER_CHANGED);
        return true;
    }
    static void Layout(ZrFxMovieView& view, u32 node)
    {
        SliderData* data = Data(view, node);
        if (!data || data->m_iThumb < 0)
            return;
        f32 x, y, w, h, tx, ty, tw, th;
        view.GetNodeLocal(node, x, y, w, h);
        view.GetNodeLocal(static_cast<u32>(data->m_iThumb), tx, ty, tw, th);
        const SliderRange r = SliderRangeOf(view, node);
        const f64 value = SliderNumber(view, node, SLIDER_VALUE, r.m_fMin);
        const f32 t = r.m_fMax > r.m_fMin ? static_cast<f32>((value - r.m_fMin) / (r.m_fMax - r.m_fMin)) : 0.0f;
        const f32 at = std::clamp(t, 0.0f, 1.0f) * std::max(0.0f, w - tw);
        view.SetNodeLocal(static_cast<u32>(data->m_iThumb), at, 0, tw, h);
        if (data->m_iFill >= 0)
            view.SetNodeLocal(static_cast<u32>(data->m_iFill), 0, 0, at + tw / 2, h);
    }
};

ZrFxSliderKind s_kSliderKind;
} // namespace
