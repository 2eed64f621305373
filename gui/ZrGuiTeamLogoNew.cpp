// ZrGuiTeamLogoNew: the crest value of a logo description.
#include "gui/ZrGuiTeamLogoNew.h"

#include <vector>

void ZrGuiTeamLogoNew::BuildLogoValue(const u8* logo, ZrFlashValue& out)
{
    std::vector<ZrFlashValue> colours, measures, shape;
    ZrFlashValue number;
    for (u32 i = 0; i < 15; ++i) {
        const u8 high = logo[2 + 2 * i], low = logo[3 + 2 * i];
        const u32 channels[3] = {u32(high >> 3), u32(((high & 7u) << 3) | (low >> 5)), u32(low & 0x1Fu)};
        const f32 scales[3] = {31.0f, 63.0f, 31.0f};
        for (u32 c = 0; c < 3; ++c) {
            number.SetNumber(static_cast<f32>(channels[c]) / scales[c]);
            colours.push_back(number);
        }
    }
    for (u32 i = 32; i < 46; ++i) {
        number.SetNumber(static_cast<f32>(logo[i]));
        measures.push_back(number);
    }
    number.SetNumber(static_cast<f32>(logo[46] >> 4));
    shape.push_back(number);
    number.SetNumber(static_cast<f32>(logo[46] & 0x0F));
    shape.push_back(number);
    std::vector<ZrFlashValue> parts(3);
    parts[0].SetArray(colours);
    parts[1].SetArray(measures);
    parts[2].SetArray(shape);
    out.SetArray(parts);
}
