// ZrRegisteredSettings benchmark: a million reads by key of random declared keys (the records' own key texts, as a
// walk of the table or a literal the linker merged with the declaration's gives them: lock, memo, rights check,
// copy), the same with copied key texts (hash and index probe each time), against a million plain reads of the same
// values through their variables. Bar: a read by key at most 20 times a plain read. Also the registration of every
// declaration of the program again (hash and bucket walk, the work of start-up registration; a registered symbol is
// found and kept).
#include "core/ZrSettings.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace
{
constexpr u32 READS = 1000000;

struct Declared
{
    ZrSettingsRecord *m_pRecord;
    const u32 *m_pValue;
};

// The 32-bit numbers of the table, in a fixed random order of a million reads.
const std::vector<Declared> &Reads()
{
    static std::vector<Declared> reads;
    if (!reads.empty())
        return reads;
    std::vector<Declared> numbers;
    ZrSettings::Lock();
    for (u32 b = 0; b < ZrSettings::BUCKET_COUNT; ++b)
        for (ZrSettingsRecord *r = ZrSettings::GetBucket(b); r; r = r->m_pNext)
        {
            const u32 type = r->m_uFlags & ZrSettings::TYPE_MASK;
            if (type == ZrSettings::TYPE_INT || type == ZrSettings::TYPE_UINT)
                numbers.push_back({r, static_cast<const u32 *>(r->m_pValue)});
        }
    ZrSettings::Unlock();
    std::mt19937 random(12345);
    reads.reserve(READS);
    for (u32 i = 0; i < READS; ++i)
        reads.push_back(numbers[random() % numbers.size()]);
    return reads;
}

void BM_SettingReadByKey(benchmark::State &state)
{
    const std::vector<Declared> &reads = Reads();
    for (auto _ : state)
    {
        u32 sum = 0;
        for (const Declared &read : reads)
        {
            u32 value = 0;
            ZrSettings::GetValue32(read.m_pRecord->m_pKey, ZrSettings::RIGHTS_MASK, &value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(i64(state.iterations()) * READS);
}
BENCHMARK(BM_SettingReadByKey)->Unit(benchmark::kMillisecond);

// The same reads with each key given as a copy of its text (a loader's buffer): every read hashes its key.
void BM_SettingReadByKeyCopiedText(benchmark::State &state)
{
    const std::vector<Declared> &reads = Reads();
    std::vector<std::string> copies;
    copies.reserve(reads.size());
    for (const Declared &read : reads)
        copies.emplace_back(read.m_pRecord->m_pKey);
    for (auto _ : state)
    {
        u32 sum = 0;
        for (const std::string &key : copies)
        {
            u32 value = 0;
            ZrSettings::GetValue32(key.c_str(), ZrSettings::RIGHTS_MASK, &value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(i64(state.iterations()) * READS);
}
BENCHMARK(BM_SettingReadByKeyCopiedText)->Unit(benchmark::kMillisecond);

void BM_SettingPlainRead(benchmark::State &state)
{
    const std::vector<Declared> &reads = Reads();
    for (auto _ : state)
    {
        u32 sum = 0;
        for (const Declared &read : reads)
        {
            // The address is the code's variable; the read must not be hoisted out of the loop.
            const u32 *value = read.m_pValue;
            benchmark::DoNotOptimize(value);
            sum += *value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(i64(state.iterations()) * READS);
}
BENCHMARK(BM_SettingPlainRead)->Unit(benchmark::kMillisecond);

void BM_SettingRegistrationOfEveryDeclaration(benchmark::State &state)
{
    std::vector<ZrSettingsRecord *> records;
    for (u32 b = 0; b < ZrSettings::BUCKET_COUNT; ++b)
        for (ZrSettingsRecord *r = ZrSettings::GetBucket(b); r; r = r->m_pNext)
            if (!(r->m_uFlags & (ZrSettings::OWNED_RECORD | ZrSettings::OWNED_TEXT)))
                records.push_back(r);
    for (auto _ : state)
        for (ZrSettingsRecord *r : records)
            ZrSettings::DefineSymbol(r->m_uFlags >> ZrSettings::CATEGORY_SHIFT & 31,
                                     r->m_uFlags & ZrSettings::TYPE_MASK, r, r->m_pKey, r->m_pValue);
    state.SetItemsProcessed(i64(state.iterations()) * i64(records.size()));
}
BENCHMARK(BM_SettingRegistrationOfEveryDeclaration)->Unit(benchmark::kMicrosecond);
} // namespace
