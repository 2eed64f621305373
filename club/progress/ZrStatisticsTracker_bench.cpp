// ZrStatisticsTracker benchmarks (by hand): 10,000 edits over 200 keys with 50 links, then one flush, against the
// same additions and link walk on a plain std::map<std::string, float>; the tracker should cost at most 3 times it.
#include "club/progress/ZrStatisticsTracker.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace
{
constexpr u32 KEY_COUNT = 200;
constexpr u32 LINK_COUNT = 50;
constexpr u32 EDIT_COUNT = 10000;

struct Workload
{
    Workload()
    {
        for (u32 i = 0; i < KEY_COUNT; ++i)
            m_vKeys.push_back("ZR_STAT_BENCH_" + std::to_string(i));
        // Key i links to key i + 100: fifty sources, each with one target, no chains.
        for (u32 i = 0; i < LINK_COUNT; ++i)
            m_vLinks.emplace_back(i + 100, i);
        // A fixed walk over the keys.
        u32 state = 12345;
        for (u32 i = 0; i < EDIT_COUNT; ++i) {
            state = state * 1103515245u + 12345u;
            m_vEdits.push_back((state >> 16) % KEY_COUNT);
        }
        for (const std::string& key : m_vKeys)
            m_vTexts.emplace_back(key.c_str());
    }
    std::vector<std::string> m_vKeys;
    std::vector<ZrString8> m_vTexts;
    std::vector<std::pair<u32, u32>> m_vLinks; // target, source
    std::vector<u32> m_vEdits;
};

const Workload& GetWorkload()
{
    static Workload s_kWorkload;
    return s_kWorkload;
}

void BM_StatisticsTracker(benchmark::State& state)
{
    const Workload& w = GetWorkload();
    for (auto _ : state) {
        state.PauseTiming();
        ZrRefPtr<ZrStatisticsTracker> tracker(new ZrStatisticsTracker());
        for (const auto& link : w.m_vLinks)
            tracker->LinkStat(w.m_vTexts[link.first], w.m_vTexts[link.second]);
        state.ResumeTiming();
        for (u32 key : w.m_vEdits)
            tracker->EditStat(w.m_vTexts[key], 1.0f);
        tracker->FlushChangedStatistics();
        benchmark::DoNotOptimize(tracker->GetStatistics().size());
    }
    state.SetItemsProcessed(state.iterations() * EDIT_COUNT);
}
BENCHMARK(BM_StatisticsTracker);

// The reference: the same additions, the same link walk, the same changed-key list.
void BM_StatisticsPlainMap(benchmark::State& state)
{
    const Workload& w = GetWorkload();
    for (auto _ : state) {
        state.PauseTiming();
        std::map<std::string, float> values;
        std::map<std::string, std::vector<std::string>> links;
        for (const auto& link : w.m_vLinks)
            links[w.m_vKeys[link.second]].push_back(w.m_vKeys[link.first]);
        std::vector<std::string> changed;
        state.ResumeTiming();
        for (u32 key : w.m_vEdits) {
            const std::string text(w.m_vTexts[key].CStr());
            const auto found = links.find(text);
            if (found != links.end())
                for (const std::string& target : found->second) {
                    values[target] += 1.0f;
                    changed.push_back(target);
                }
            values[text] += 1.0f;
            changed.push_back(text);
        }
        i64 sum = 0;
        for (const std::string& key : changed)
            sum += static_cast<i64>(values[key]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * EDIT_COUNT);
}
BENCHMARK(BM_StatisticsPlainMap);
} // namespace
