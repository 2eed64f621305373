// ZrGameStream benchmarks (by hand): loading and building a generated stream of 5,000 (and 20,000) named link and
// object groups, each with a tag, a link to another name and a parameter reference, against the bare XML parse of
// the same bytes. Load and build should stay within 3 times the parse, and four times the objects within 4.5 times
// the time (names and links are found through hash tables, never by scanning).
#include "app/ZrGameStream.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlReader.h"
#include "platform/ZrPlatformProcess.h"
#include "scene/ZrScene.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace
{
std::string MakeStream(u32 count)
{
    std::mt19937 random(1234);
    std::string text = "<stream>\n<param name=\"kind\" value=\"stand\"/>\n";
    for (u32 i = 0; i < count; ++i) {
        const u32 target = random() % count;
        text += "<object class=\"";
        text += i % 2 ? "ZrObjectGroup" : "ZrLinkGroup";
        text += "\" name=\"o" + std::to_string(i) + "\" tag=\"${kind}=" + std::to_string(i % 7) + "\">";
        text += "<element name=\"o" + std::to_string(target) + "\"/></object>\n";
    }
    return text + "</stream>\n";
}

void LoadAndBuild(benchmark::State& state)
{
    ZrStartSceneForTests();
    ZrMemoryXmlFiles files;
    files.Set(u"bench.xml", MakeStream(static_cast<u32>(state.range(0))));
    // Page faults tell first touches of memory (fresh pages for every load) apart from the work itself.
    const u64 faultsBefore = ZrPlatformGetPageFaultCount();
    for (auto _ : state) {
        // Only the load and build are timed: the teardown of the previous scene and document is not.
        state.PauseTiming();
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrGameStream* stream = new ZrGameStream();
        state.ResumeTiming();
        if (!stream->Load(ZrPath(u"bench.xml"), false))
            state.SkipWithError(stream->GetLastErrorMessage().CStr());
        benchmark::DoNotOptimize(stream->GetScene()->GetLinks().size());
        state.PauseTiming();
        delete stream;
        state.ResumeTiming();
    }
    state.counters["faults_per_load"] =
        static_cast<double>(ZrPlatformGetPageFaultCount() - faultsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(LoadAndBuild)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BareParse(benchmark::State& state)
{
    const std::string text = MakeStream(static_cast<u32>(state.range(0)));
    const u64 faultsBefore = ZrPlatformGetPageFaultCount();
    for (auto _ : state) {
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> root =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), static_cast<u32>(text.size()), &line);
        benchmark::DoNotOptimize(root.Get());
        state.PauseTiming();
        root = nullptr;
        state.ResumeTiming();
    }
    state.counters["faults_per_parse"] =
        static_cast<double>(ZrPlatformGetPageFaultCount() - faultsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BareParse)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
} // namespace
