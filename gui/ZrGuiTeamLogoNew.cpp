// ZrGuiTeamLogoNew: the crest value from the logo description.
#include "gui/ZrGuiTeamLogoNew.h"

#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <cstring>
#include <utility>
#include <vector>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiTeamLogoNew, "ZrGuiTeamLogoNew", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiTeamLogoNew, 6, nullptr)

namespace
{
ZrFlashValue LogoNumber(f32 n)
{
    ZrFlashValue value;
    value.SetNumber(n);
    return value;
}
} // namespace

void ZrGuiTeamLogoNew::BuildLogoValue(const u8* logo, ZrFlashValue& out)
{
    std::vector<ZrFlashValue> colors, measures, nibbles;
    colors.reserve(COLOR_COUNT * 3);
    for (u32 i = 0; i < COLOR_COUNT; ++i) {
        // 5-6-5 bits, the first byte high.
        const u8 hi = logo[FIRST_COLOR_BYTE + 2 * i], lo = logo[FIRST_COLOR_BYTE + 2 * i + 1];
        const u32 red = hi >> 3, green = ((hi & 7u) << 3) | (lo >> 5), blue = lo & 0x1Fu;
        colors.push_back(LogoNumber(static_cast<f32>(red) / 31.0f));
        colors.push_back(LogoNumber(static_cast<f32>(green) / 63.0f));
        colors.push_back(LogoNumber(static_cast<f32>(blue) / 31.0f));
    }
    for (u32 i = 0; i < MEASURE_COUNT; ++i)
        measures.push_back(LogoNumber(static_cast<f32>(logo[FIRST_MEASURE_BYTE + i])));
    nibbles.push_back(LogoNumber(static_cast<f32>(logo[NIBBLE_BYTE] >> 4)));
    nibbles.push_back(LogoNumber(static_cast<f32>(logo[NIBBLE_BYTE] & 0x0F)));
    std::vector<ZrFlashValue> parts(3);
    parts[0].SetArray(std::move(colors));
    parts[1].SetArray(std::move(measures));
    parts[2].SetArray(std::move(nibbles));
    out.SetArray(std::move(parts));
}

void ZrGuiTeamLogoNew::BuildLogoValueCopy(const u8* logo, ZrFlashValue& out)
{
    u8 copy[LOGO_BYTES];
    std::memcpy(copy, logo, LOGO_BYTES);
    BuildLogoValue(copy, out);
}

void ZrGuiTeamLogoNew::SetLogoData(const u8* logo)
{
    ZrFlashValue crest;
    BuildLogoValue(logo, crest);
    CallFlashMethod(METHOD_SET_LOGO, &crest, 1);
}

void ZrGuiTeamLogoNew::ClearFlag()
{
    ZrFlashValue off;
    off.SetBool(false);
    CallFlashMethod(METHOD_CLEAR_FLAG, &off, 1);
}
