// ZrGuiLayout_fuzz: libFuzzer target for a GUI layout with its movie. The input is the layout file, then a line
// "--movie--", then the movie it names as "Flash\Gui\F.swf"; both are loaded through a 2D interface's LoadGuiFile. No
// input may end the process; a layout either fails (null, the interface keeps no movie) or gives a ready movie that
// owns a Flash movie and answers its GuiId 0 with itself.
#include "gui/ZrGui2dInterface.h"

#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiMovie.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
const char* const FONTS = "<fonts><font originalName=\"$Body\" convertedName=\"DejaVu Sans\"/>"
                          "<source name=\"Flash\\ZrFontLibrary.gfx\"/></fonts>";
const char* const LIBRARY = "<movie width=\"1\" height=\"1\" fps=\"1\">"
                            "<font name=\"DejaVu Sans\" file=\"Fonts/DejaVuSans.ttf\" style=\"normal\"/></movie>";
const std::string SEPARATOR = "\n--movie--\n";

bool WriteText(const std::string& name, const std::string& text)
{
    return ZrFuzzFolder::Get().Write(name, text.data(), text.size());
}

bool WriteFonts()
{
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    const std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    std::filesystem::create_directories(folder.Root() / "Flash" / "Fonts");
    std::filesystem::create_directories(folder.Root() / "Flash" / "Gui");
    return !font.empty() && WriteText("Flash/Fonts/DejaVuSans.ttf", font) &&
           WriteText("Flash/Fonts/ZrFonts.xml", FONTS) && WriteText("Flash/ZrFontLibrary.gfx", LIBRARY);
}

bool Start()
{
    // The folder first: it becomes the current directory that the drives and the Flash folder are found in.
    ZrFuzzFolder::Get();
    static EnTestEngineScope s_kEngine;
    ZrTestStartSceneFramework();
    ZrLibraryModule::Start(ZrGuiModule::Get());
    if (!WriteFonts() || (!ZrXmlDocManager::GetInstance() && !ZrXmlDocManager::Create()))
        return false;
    ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                 ZrFuzzFolder::Get().Path("Flash/Fonts/ZrFonts.xml").ToString16());
    return ZrFlashManager::Create();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bReady = Start();
    ZR_FUZZ_CHECK(s_bReady);
    if (size > (1u << 20))
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find(SEPARATOR);
    const std::string layout = input.substr(0, split);
    const std::string movie = split == std::string::npos ? std::string() : input.substr(split + SEPARATOR.size());
    ZR_FUZZ_CHECK(WriteText("Flash/Gui/F.xml", layout) && WriteText("Flash/F.gfx", movie));
    ZrXmlDocManager::GetInstance()->FlushCache();
    {
        ZrRefPtr<ZrGui2dInterface> gui(new ZrGui2dInterface());
        ZrRefPtr<ZrGuiMovie> loaded = gui->LoadGuiFile(ZrFuzzFolder::Get().Path("Flash/Gui/F.xml"));
        if (loaded) {
            ZR_FUZZ_CHECK(gui->GetMovieCount() == 1);
            ZR_FUZZ_CHECK(loaded->GetFlashMovie() != nullptr);
            ZR_FUZZ_CHECK(loaded->IsActionScriptReady());
            ZR_FUZZ_CHECK(loaded->FindByGuiId(0) == loaded.Get());
        } else {
            ZR_FUZZ_CHECK(gui->GetMovieCount() == 0);
        }
    }
    // The movies of this input go before the next one.
    ZrFlashManager::Get()->FlushDestroyedMovies();
    return 0;
}
