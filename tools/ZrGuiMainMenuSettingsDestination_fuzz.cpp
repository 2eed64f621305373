// ZrGuiMainMenuSettingsDestination_fuzz: libFuzzer target for the settings destination a settings file may name:
// the input's byte pairs are the destination's 16-bit text. Whatever it holds, an accepted destination names the
// user's or the installation drive without a ".." part, and one on the user's drive lies under the user's folder.
#include "core/ZrLogger.h"
#include "io/ZrFileSystem.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "tests/ZrFuzzCheck.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrLogger::Create();
        ZrFileSystem::InitDrives();
        return true;
    }();
    (void)s_bStarted;
    if (size > 8192)
        return 0;
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const char16_t unit = char16_t(data[i] | data[i + 1] << 8);
        if (unit == 0)
            break;
        text += unit;
    }
    ZrPath out;
    if (!ZrGuiMainMenu::ResolveSettingsDestination(ZrString16(text.c_str()), out))
        return 0;
    ZR_FUZZ_CHECK(out.IsValid());
    const bool user = text.rfind(u"user:", 0) == 0;
    ZR_FUZZ_CHECK(user || text.rfind(u"installation:", 0) == 0);
    for (size_t start = text.find(u':') + 1; start <= text.size();) {
        size_t end = text.find_first_of(u"/\\", start);
        if (end == std::u16string::npos)
            end = text.size();
        ZR_FUZZ_CHECK(text.compare(start, end - start, u"..") != 0);
        start = end + 1;
    }
    if (user) {
        const ZrPath& root = ZrFileSystem::GetUserSavesRoot();
        ZR_FUZZ_CHECK(std::u16string(out.CStr()).rfind(std::u16string(root.CStr()), 0) == 0);
    }
    return 0;
}
