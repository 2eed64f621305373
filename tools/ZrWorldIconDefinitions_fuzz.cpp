// ZrWorldIconDefinitions_fuzz: libFuzzer target for the world-icon definitions file. The input is the file, loaded
// into a fresh table. No input may end the process; every definition sits under its own id, an id of the
// enumeration, and its activity type is one of the six.
#include "world/ZrWorldIconTypes.h"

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
    ZR_FUZZ_CHECK(folder.Write("Icons.xml", data, size));
    ZrWorldIconDefinitions table;
    ZrWorldIconDefinitionsLoader loader(&table);
    loader.LoadXmlFile(folder.Path("Icons.xml"), false);
    ZR_FUZZ_CHECK(table.size() <= ZrWorldIconTypes::ICON_COUNT);
    for (const auto& [id, definition] : table) {
        ZR_FUZZ_CHECK(id == u32(definition.m_eIconId) && id < ZrWorldIconTypes::ICON_COUNT);
        ZR_FUZZ_CHECK(u32(definition.m_eActivityType) <= ZrWorldIconTypes::ICON_ACTIVITY_TYPE_UNKNOWN);
    }
    return 0;
}
