// ZrKitEditorSettings_fuzz: libFuzzer target for the team customisation's readers of settings (outside input). The
// first byte picks the reader, the rest is its text: 0 a group of numbers, 1 a signed shift, 2 a kit code, 3 a logo
// code, 4 the outfield and goalkeeper palettes with the text as every list the random kit reads, 5 the random logo's
// lists. No input may end the process; groups stay within their bound, read codes give their own text back, and a
// random kit or logo either succeeds or leaves the code untouched.
#include "core/ZrSettings.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeKitPortionSubWindow.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <cstring>
#include <string>

namespace
{
bool Start()
{
    ZrTestStartSceneFramework();
    return true;
}

// The readers see the text up to its first NUL, as a C string.
std::string Upper(const std::string& text)
{
    std::string out = text.c_str();
    for (char& c : out)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    out[1] = 'x';
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bReady = Start();
    ZR_FUZZ_CHECK(s_bReady);
    if (size < 1 || size > (1u << 16))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    using Page = ZrGuiMainMenuKitEditorSubWindow;
    using KitCode = ZrKitEditorPlayerEntityComponent::GenerationCode;
    using LogoCode = ZrKitEditorLogoEntityComponent::GenerationCode;
    switch (data[0] % 6) {
    case 0:
        ZR_FUZZ_CHECK(Page::ReadGroupNumbers(text.c_str(), "fuzz group").size() <= Page::MAX_GROUP_ITEMS);
        break;
    case 1: {
        i32 value = 0;
        Page::ReadSignedNumber(text.c_str(), value);
        break;
    }
    case 2: {
        KitCode code;
        if (KitCode::FromText(text.c_str(), code))
            ZR_FUZZ_CHECK(std::string(code.ToText().CStr()) == Upper(text));
        break;
    }
    case 3: {
        LogoCode code;
        if (LogoCode::FromText(text.c_str(), code))
            ZR_FUZZ_CHECK(std::string(code.ToText().CStr()) == Upper(text));
        break;
    }
    case 4: {
        const ZrString8 value(text.c_str());
        for (const char* key : {"ZR_KIT_EDITOR_SELECT_COLORS", "ZR_KIT_EDITOR_KIT_RANDOM_COLOR_PALETTES",
                                "ZR_KIT_EDITOR_GOALKEEPERKIT_RANDOM_COLOR_PALETTES",
                                "ZR_KIT_EDITOR_SHIRT_RANDOM_BASE_CODES",
                                "ZR_KIT_EDITOR_GOALKEEPER_SHIRT_RANDOM_BASE_CODES"})
            ZrSettings::SetString8Unsafe(key, value);
        for (const auto& palette : ZrGuiMainMenuCustomizeKitPortionSubWindow::ReadOutfieldPalettes())
            ZR_FUZZ_CHECK(palette.size() >= 4);
        for (u32 kit = 0; kit < 2; ++kit) {
            KitCode code, before;
            if (!ZrGuiMainMenuCustomizeKitPortionSubWindow::GenerateKit(code, kit, {}, true, static_cast<u32>(size)))
                ZR_FUZZ_CHECK(code == before);
        }
        break;
    }
    default: {
        const ZrString8 value(text.c_str());
        ZrSettings::SetString8Unsafe("ZR_KIT_EDITOR_LOGO_RANDOM_BASES", value);
        ZrSettings::SetString8Unsafe("ZR_KIT_EDITOR_LOGO_RANDOM_COLORS_PALETTES", value);
        LogoCode code, before;
        if (!ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow::GenerateLogo(code, static_cast<u32>(size)))
            ZR_FUZZ_CHECK(code == before);
        break;
    }
    }
    return 0;
}
