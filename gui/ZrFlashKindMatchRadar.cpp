// ZrFlashKindMatchRadar: the match radar's kind (registered from gui/): at creation it makes its shapes (the frame, the
// pitch, 22 player markers and the ball, drawn in that order), all hidden; the root function "ZrGuiRadarPlace" [index,
// x, y, width, height, red x 65536 + green x 256 + blue, alpha] shows shape `index` at that rectangle (fractions of
// the node) in that colour, "ZrGuiRadarHide" [index] hides it.
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ZrFxMatchRadarKindImpl
{
constexpr u32 SHAPE_COUNT = 25;

struct RadarData : ZrFxKindData
{
    std::vector<i32> m_aShapes;
};

bool IsFraction(const ZrFxValue& value)
{
    return value.GetType() == ZrFxValue::TYPE_NUMBER && value.GetNumber() >= -1.0 && value.GetNumber() <= 2.0;
}

class MatchRadarKind : public ZrFxNodeKind
{
public:
    MatchRadarKind() : ZrFxNodeKind("MatchRadar") {}
    void OnCreate(ZrFxMovieView& view, u32 node) override
    {
        auto data = std::make_unique<RadarData>();
        for (u32 i = 0; i < SHAPE_COUNT; ++i) {
            const i32 shape = MakeShape(view, node, "radar" + std::to_string(i), 0, 0, 1, 1);
            if (shape >= 0)
                view.SetNodeVisible(static_cast<u32>(shape), false);
            data->m_aShapes.push_back(shape);
        }
        view.SetKindData(node, std::move(data));
    }
    const char* GetFunctionPrefix() const override { return "ZrGuiRadar"; }
    bool OnInvoke(ZrFxMovieView& view, u32 node, const std::string& function, const ZrFxValue* args, u32 count,
                  ZrFxValue* /*result*/) override
    {
        auto* data = static_cast<RadarData*>(view.GetKindData(node));
        if (!data || count < 1 || args[0].GetType() != ZrFxValue::TYPE_NUMBER || !(args[0].GetNumber() >= 0) ||
            args[0].GetNumber() >= SHAPE_COUNT)
            return false;
        const i32 shape = data->m_aShapes[static_cast<size_t>(args[0].GetNumber())];
        if (shape < 0)
            return false;
        if (function == "ZrGuiRadarHide") {
            view.SetNodeVisible(static_cast<u32>(shape), false);
            return true;
        }
        if (function != "ZrGuiRadarPlace" || count != 7)
            return false;
        for (u32 i = 1; i < 5; ++i)
            if (!IsFraction(args[i]))
                return false;
        if (args[5].GetType() != ZrFxValue::TYPE_NUMBER || !(args[5].GetNumber() >= 0) ||
            args[5].GetNumber() > 16777215.0 || args[6].GetType() != ZrFxValue::TYPE_NUMBER ||
            !(args[6].GetNumber() >= 0) || args[6].GetNumber() > 1.0)
            return false;
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        view.SetNodeLocal(static_cast<u32>(shape), static_cast<f32>(args[1].GetNumber()) * w,
                          static_cast<f32>(args[2].GetNumber()) * h,
                          std::max(static_cast<f32>(args[3].GetNumber()) * w, 0.001f),
                          std::max(static_cast<f32>(args[4].GetNumber()) * h, 0.001f));
        const u32 rgb = static_cast<u32>(std::trunc(args[5].GetNumber()));
        const u32 alpha = static_cast<u32>(std::lround(args[6].GetNumber() * 255.0));
        view.SetNodeFill(static_cast<u32>(shape), true, rgb << 8 | alpha);
        view.SetNodeVisible(static_cast<u32>(shape), true);
        return true;
    }
};

MatchRadarKind s_kMatchRadarKind;
} // namespace ZrFxMatchRadarKindImpl
