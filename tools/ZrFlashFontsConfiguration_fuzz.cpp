// ZrFlashFontsConfiguration_fuzz: libFuzzer target for the fonts configuration. The input is the configuration file,
// read beside a small font-library movie (and a broken one) through the game's file opener. No input may end the
// process; a refused file logs its error, an accepted one leaves the font map and the font library installed.
#include "gui/ZrFlashFileOpener.h"

#include "platform/flash/ZrFxLoader.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrLogCapture.h"

#include <filesystem>
#include <string>

namespace
{
bool Start()
{
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    std::filesystem::create_directories(folder.Root() / "Flash");
    const std::string library = "<movie width=\"1\" height=\"1\" fps=\"1\"/>";
    const std::string broken = "<movie width=\"0\"/>";
    return folder.Write("Flash/ZrFontLibrary.gfx", library.data(), library.size()) &&
           folder.Write("Flash/Broken.gfx", broken.data(), broken.size());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bReady = Start();
    ZR_FUZZ_CHECK(s_bReady);
    if (size > ZrFlashFontsConfiguration::MAX_FILE_BYTES)
        return 0;
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    ZR_FUZZ_CHECK(folder.Write("Fonts.xml", data, size));
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    auto* opener = new ZrFlashFileOpener();
    {
        ZrFxLoader loader(opener);
        const bool parsed = ZrFlashFontsConfiguration::Parse(folder.Path("Fonts.xml"), loader, *opener);
        ZR_FUZZ_CHECK(loader.GetState(FX_STATE_FONT_MAP) != nullptr);
        if (parsed)
            ZR_FUZZ_CHECK(loader.GetState(FX_STATE_FONT_LIB) != nullptr);
        else
            ZR_FUZZ_CHECK(ZrTestCountLogAfter(ZrLogger::ERROR, before, "ParseFontsConfiguration()") == 1);
    }
    opener->Release();
    return 0;
}
