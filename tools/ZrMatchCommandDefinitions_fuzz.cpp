// ZrMatchCommandDefinitions_fuzz: libFuzzer target for the match command list, outside input read at start-up. The
// bytes are one "GameplaySpecs" file loaded into an empty table. No input may end the process; the table and each
// command stay within their bounds, and every kept callback is a function name.
#include "core/ZrXmlDocManager.h"
#include "match/ZrMatchCommandDefinitions.h"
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
    ZR_FUZZ_CHECK(folder.Write("MatchCommands.xml", data, size));
    ZrMatchCommandDefinitions table;
    table.Load(folder.Path("MatchCommands.xml"));
    ZR_FUZZ_CHECK(table.GetCount() <= ZrMatchCommandDefinitions::MAX_COMMANDS);
    for (u32 i = 0; i < table.GetCount(); ++i) {
        const ZrMatchCommandDefinition& definition = table.GetAt(i);
        ZR_FUZZ_CHECK(table.Find(definition.m_kName) == &definition);
        ZR_FUZZ_CHECK(definition.GetConditions().size() <= ZrMatchCommandDefinitions::MAX_CHILDREN);
        ZR_FUZZ_CHECK(definition.m_kOverrides.size() <= ZrMatchCommandDefinitions::MAX_CHILDREN + 1);
        ZR_FUZZ_CHECK(definition.m_kRequirements.size() <= 6);
        ZR_FUZZ_CHECK(definition.m_strName.Length() <= ZrMatchCommandDefinitions::MAX_TEXT);
        ZR_FUZZ_CHECK(definition.GetCallbackFunction().Length() == 0 ||
                      ZrMatchCommandDefinitions::IsFunctionName(definition.GetCallbackFunction()));
        ZR_FUZZ_CHECK(definition.m_kVisible.m_eArrowType <= ZrMatchCommandTypes::ARROW_PASS);
        definition.Overrides(&table.GetAt(0));
    }
    return 0;
}
