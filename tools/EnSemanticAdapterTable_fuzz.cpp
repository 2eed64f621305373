// EnSemanticAdapterTable_fuzz: libFuzzer target for the SemanticAdapterTable annotation parser, which reads effect
// files. The input is the annotation text up to its first zero byte. Every entry the parser adds is complete and in
// range, and a text that parses parses again into the same entries.
#include "core/ZrLogger.h"
#include "engine/main/EnBlockPoolAllocator.h"
#include "engine/material/EnSemanticAdapterTableParser.h"
#include "tests/ZrFuzzCheck.h"

#include <cstring>
#include <string>

namespace
{
void CheckEntries(const EnSemanticAdapterTable& table)
{
    const u32 mark = table.GetEntries().GetHighWaterMark();
    ZR_FUZZ_CHECK(mark <= table.GetEntryCount());
    ZR_FUZZ_CHECK(table.GetFilledCount() == mark);
    for (u32 i = 0; i < mark; ++i) {
        const EnSemanticAdapterTable::Entry& e = table.GetEntry(i);
        ZR_FUZZ_CHECK(!e.m_kGenericSemantic.IsNull() && !e.m_kRendererSemantic.IsNull());
        ZR_FUZZ_CHECK(e.m_uComponentCount >= 1 && e.m_uComponentCount <= 4);
        ZR_FUZZ_CHECK(e.m_uSharedPosition <= 3);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    ZrLogger::Create();
    static EnBlockPoolAllocator s_kAllocator;
    if (!EnMemGetInstalledAllocator())
        EnMemInstallAllocator(&s_kAllocator);
    static bool s_bStrings = false;
    if (!s_bStrings) {
        EnSharedStringTable::Create();
        s_bStrings = true;
    }
    if (size > 65536)
        return 0;
    const u8* zero = static_cast<const u8*>(std::memchr(data, 0, size));
    const std::string text(reinterpret_cast<const char*>(data), zero ? size_t(zero - data) : size);

    EnSemanticAdapterTable table;
    const bool parsed = EnParseSemanticAdapterTable(text.c_str(), &table);
    CheckEntries(table);
    if (parsed) {
        EnSemanticAdapterTable again(2);
        ZR_FUZZ_CHECK(EnParseSemanticAdapterTable(text.c_str(), &again));
        ZR_FUZZ_CHECK(again.GetEntries().GetHighWaterMark() == table.GetEntries().GetHighWaterMark());
        for (u32 i = 0; i < table.GetEntries().GetHighWaterMark(); ++i)
            ZR_FUZZ_CHECK(again.GetEntry(i) == table.GetEntry(i));
    }
    return 0;
}
