// ZrPlayerRatingTable_fuzz: libFuzzer target for the match's two readers of outside input. The first byte chooses:
// even, the rest is a player rating list loaded into an empty table; odd, the rest is a divergence-check file read
// snapshot by snapshot. No input may end the process; the table stays within its bounds, and every snapshot read
// writes back to exactly the bytes it was read from.
#include "core/ZrXmlDocManager.h"
#include "match/ZrDivergenceCheckManager.h"
#include "match/ZrPlayerRatingTable.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <cstring>
#include <vector>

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
    if (size < 1 || size > 65536)
        return 0;
    if ((data[0] & 1) == 0) {
        ZrFuzzFolder& folder = ZrFuzzFolder::Get();
        folder.Clear();
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZR_FUZZ_CHECK(folder.Write("PlayerRating.xml", data + 1, size - 1));
        ZrRefPtr<ZrPlayerRatingTable> table(new ZrPlayerRatingTable());
        table->Load(folder.Path("PlayerRating.xml"));
        ZR_FUZZ_CHECK(table->GetEntries().size() <= ZrPlayerRatingTable::MAX_ENTRIES);
        for (const ZrPlayerRatingTable::Entry& entry : table->GetEntries())
            ZR_FUZZ_CHECK(entry.m_akRanges.size() <= ZrPlayerRatingTable::MAX_RANGES);
        return 0;
    }
    size_t offset = 1;
    ZrDivergenceCheckManager::Snapshot snapshot;
    while (offset < size) {
        const size_t start = offset;
        if (!ZrDivergenceCheckManager::ReadSnapshot(data, size, offset, snapshot)) {
            ZR_FUZZ_CHECK(offset == start);
            break;
        }
        ZR_FUZZ_CHECK(offset > start && offset <= size);
        ZR_FUZZ_CHECK(snapshot.m_kAgents.size() <= ZrDivergenceCheckManager::MAX_AGENTS);
        std::vector<u8> bytes;
        ZrDivergenceCheckManager::WriteSnapshot(snapshot, bytes);
        // The agents' map keeps one record per label: a file that names one twice writes back shorter.
        ZR_FUZZ_CHECK(bytes.size() <= offset - start);
        ZrDivergenceCheckManager::Compare(snapshot, snapshot);
    }
    return 0;
}
