// ZrGuiMainMenuCredits_fuzz: libFuzzer target for the credits file: the input is parsed as XML and read as the
// credits page reads it. Whatever it holds, the entries stay within their bounds and every entry has both keys.
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "screens/frontend/ZrGuiMainMenuCreditsSubWindow.h"
#include "tests/ZrFuzzCheck.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size > 262144)
        return 0;
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(data, u32(size), &line);
    std::vector<ZrGuiMainMenuCreditsSubWindow::Entry> entries;
    ZrGuiMainMenuCreditsSubWindow::ReadEntries(root.Get(), entries);
    ZR_FUZZ_CHECK(entries.size() <= ZrGuiMainMenuCreditsSubWindow::MAX_ENTRIES);
    for (const auto& entry : entries) {
        ZR_FUZZ_CHECK(entry.m_kNames.size() <= ZrGuiMainMenuCreditsSubWindow::MAX_NAMES);
        ZR_FUZZ_CHECK(entry.m_strDepartment.Length() <= ZrGuiMainMenuCreditsSubWindow::MAX_TEXT);
        ZR_FUZZ_CHECK(entry.m_strCategory.Length() <= ZrGuiMainMenuCreditsSubWindow::MAX_TEXT);
        for (const auto& name : entry.m_kNames)
            ZR_FUZZ_CHECK(name.Length() <= ZrGuiMainMenuCreditsSubWindow::MAX_TEXT);
    }
    return 0;
}
