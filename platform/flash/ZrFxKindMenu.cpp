// ZrFxKindMenu: the colour picker kind: it lays out its palette (516 ["0xRRGGBB,...,-1"]; -1 an empty slot) as
// square swatches left to right, marks the selected one (515 [i]) and sends 518 [i] for a click on swatch i.
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ZrFxMenuKindsImpl
{
constexpr u32 PICK_SELECT = 515, PICK_PALETTE = 516, PICK_CHOSEN = 518;
constexpr u32 MAX_SWATCHES = 64;

struct PickerData : ZrFxKindData
{
    std::vector<i32> m_aSwatches;
    i32 m_iMark = -1;
    u32 m_uCount = 0;
};

class ColorPickerKind : public ZrFxNodeKind
{
public:
    ColorPickerKind() : ZrFxNodeKind("ColorPicker") {}
    void OnCreate(ZrFxMovieView& view, u32 node) override { view.SetKindData(node, std::make_unique<PickerData>()); }
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        PickerData* data = dynamic_cast<PickerData*>(view.GetKindData(node));
        if (!data || (code != PICK_PALETTE && code != PICK_SELECT))
            return false;
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        if (code == PICK_SELECT) {
            if (count >= 1 && args[0].GetType() == ZrFxValue::TYPE_NUMBER && args[0].GetNumber() >= 0 &&
                args[0].GetNumber() < data->m_uCount) {
                const f32 i = std::trunc(static_cast<f32>(args[0].GetNumber()));
                if (data->m_iMark < 0)
                    data->m_iMark = MakeShape(view, node, view.GetNode(node).m_strName + "Mark", 0, 0, h, h / 8);
                if (data->m_iMark >= 0) {
                    view.SetNodeLocal(static_cast<u32>(data->m_iMark), i * h, h - h / 8, h, h / 8);
                    view.SetNodeFill(static_cast<u32>(data->m_iMark), true, 0xFFFFFFFFu);
                }
            }
            return true;
        }
        const std::string* palette = TextArgument(args, count, 0);
        if (!palette)
            return true;
        std::vector<std::string> entries;
        size_t start = 0;
        while (start <= palette->size() && entries.size() < MAX_SWATCHES) {
            const size_t comma = palette->find(',', start);
            entries.push_back(palette->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            if (i >= data->m_aSwatches.size())
                data->m_aSwatches.push_back(MakeShape(view, node, view.GetNode(node).m_strName + "Swatch" +
                                                                      std::to_string(i), 0, 0, h, h));
            const i32 swatch = data->m_aSwatches[i];
            if (swatch < 0)
                continue;
            char* end = nullptr;
            const bool hex = entries[i].rfind("0x", 0) == 0 && entries[i].size() <= 8;
            const unsigned long rgb = hex ? std::strtoul(entries[i].c_str() + 2, &end, 16) : 0;
            const bool colour = hex && end && *end == '\0' && entries[i].size() > 2;
            view.SetNodeLocal(static_cast<u32>(swatch), static_cast<f32>(i) * h, 0, h, h);
            view.SetNodeFill(static_cast<u32>(swatch), colour, static_cast<u32>(rgb) << 8 | 0xFF);
            view.SetNodeVisible(static_cast<u32>(swatch), colour);
        }
        for (size_t i = entries.size(); i < data->m_aSwatches.size(); ++i)
            if (data->m_aSwatches[i] >= 0)
                view.SetNodeVisible(static_cast<u32>(data->m_aSwatches[i]), false);
        data->m_uCount = static_cast<u32>(entries.size());
        return true;
    }
    bool OnPointerUp(ZrFxMovieView& view, u32 node, i32, f32 x, f32 y, bool inside) override
    {
        PickerData* data = dynamic_cast<PickerData*>(view.GetKindData(node));
        if (!data || !inside)
            return false;
        f32 sx, sy, sw, sh;
        view.GetNodeStageRect(node, sx, sy, sw, sh);
        const f32 index = sh > 0 ? std::floor((x - sx) / sh) : -1;
        if (index >= 0 && index < static_cast<f32>(data->m_uCount) && y >= sy && y < sy + sh)
            view.SendNodeEvent(node, PICK_CHOSEN, {ZrFxValue::Number(index)});
        return true;
    }
};

ColorPickerKind s_kColorPickerKind;
} // namespace ZrFxMenuKindsImpl
