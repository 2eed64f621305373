// ZrGuiInterfaceLegend_fuzz: libFuzzer target for the legend's resource file. The input is the resource file read by
// a fresh legend. No input may end the process; there is one entry list per category title, and choosing any
// category index stays within them.
#include "gui/ZrGuiInterfaceLegend.h"

#include "core/ZrXmlDocManager.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrObjectModelTestSupport.h"

namespace
{
bool Start()
{
    ZrStartObjectModelForTests();
    return ZrXmlDocManager::GetInstance() || ZrXmlDocManager::Create();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bReady = Start();
    ZR_FUZZ_CHECK(s_bReady);
    if (size > 65536)
        return 0;
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    folder.Clear();
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZR_FUZZ_CHECK(folder.Write("Legend.xml", data, size));
    ZrRefPtr<ZrGuiInterfaceLegend> legend(new ZrGuiInterfaceLegend(nullptr));
    legend->LoadResources(folder.Path("Legend.xml"));
    const size_t categories = legend->GetCategoryTitles().size();
    ZR_FUZZ_CHECK(legend->GetCategoryEntries().size() == categories);
    for (u32 index = 0; index < categories + 2; ++index) {
        legend->OnCategorySelected(index);
        ZR_FUZZ_CHECK(legend->GetSelectedCategory() == ZrGuiInterfaceLegend::NONE_SELECTED ||
                      legend->GetSelectedCategory() < categories);
    }
    return 0;
}
