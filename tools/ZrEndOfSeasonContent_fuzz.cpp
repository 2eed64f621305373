// ZrEndOfSeasonContent_fuzz: libFuzzer target for the end-of-season pages file. No input may end the process; every
// nation stored has a known index and hands any result's page to an interface.
#include "career/club/ZrEndOfSeasonContent.h"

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
    ZR_FUZZ_CHECK(folder.Write("EndOfSeason.xml", data, size));
    ZrRefPtr<ZrEndOfSeasonContent> content(new ZrEndOfSeasonContent);
    content->LoadFile(folder.Path("EndOfSeason.xml"));
    ZR_FUZZ_CHECK(content->GetNationCount() <= ZrEndOfSeasonContent::NATION_COUNT);
    for (u32 nation = 0; nation < ZrEndOfSeasonContent::NATION_COUNT; ++nation) {
        if (!content->FindPages(nation))
            continue;
        ZrEndOfSeasonContent::Page shown;
        // Result 0 in a cup of type 3 would post an event: type 1 keeps the queue empty.
        for (u32 result = 0; result < ZrEndOfSeasonContent::RESULT_COUNT; ++result)
            ZR_FUZZ_CHECK(content->ShowFor(&shown, nation, 1, result));
    }
    return 0;
}
