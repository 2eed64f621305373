// ZrWorkshopDownload_fuzz: libFuzzer target for the name a workshop download is stored under: the first 8 bytes are
// the item id (little-endian), the rest the item's file name in UTF-16 units. A name that is taken must be the id's
// hexadecimal, "-" and a base name ending ".zrdb" with no separator, ":", ".." or control character.
#include "core/ZrLogger.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeUserNameSubWindow.h"
#include "tests/ZrFuzzCheck.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrLogger::Create();
        return true;
    }();
    (void)s_bStarted;
    if (size < 8 || size > 8 + 2 * 1024)
        return 0;
    u64 id = 0;
    std::memcpy(&id, data, 8);
    std::vector<char16_t> units((size - 8) / 2);
    // An empty vector may hold no buffer at all, and memcpy takes none.
    if (!units.empty())
        std::memcpy(units.data(), data + 8, units.size() * 2);
    const ZrString16 name = ZrGuiMainMenuCustomizeUserNameSubWindow::MakeDownloadName(
        id, ZrConstString16(units.data(), static_cast<u32>(units.size())));
    if (name.Length() == 0)
        return 0;
    const char16_t* text = name.CStr();
    const u32 length = name.Length();
    ZR_FUZZ_CHECK(length <= 17 + ZrGuiMainMenuCustomizeUserNameSubWindow::MAX_DOWNLOAD_NAME);
    ZR_FUZZ_CHECK(length > 5 && std::memcmp(text + length - 5, u".zrdb", 10) == 0);
    u32 dash = 0;
    while (dash < length && text[dash] != u'-')
        ++dash;
    ZR_FUZZ_CHECK(dash >= 8 && dash < length);
    for (u32 i = 0; i < dash; ++i)
        ZR_FUZZ_CHECK((text[i] >= u'0' && text[i] <= u'9') || (text[i] >= u'A' && text[i] <= u'F'));
    for (u32 i = 0; i < length; ++i) {
        ZR_FUZZ_CHECK(text[i] >= 0x20 && text[i] != 0x7F && text[i] != u'/' && text[i] != u'\\' && text[i] != u':');
        ZR_FUZZ_CHECK(!(text[i] == u'.' && i + 1 < length && text[i + 1] == u'.'));
    }
    return 0;
}
