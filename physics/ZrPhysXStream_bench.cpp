// ZrPhysXStream benchmark (by hand): loading the generated stadium file (parse, read and link) against the bare XML
// parse of the same bytes, in one run. The load should stay within 3 times the parse.
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "physics/ZrPhysXStream.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
const std::string& StadiumText()
{
    static const std::string s_kText = [] {
        std::ifstream file(BTV_GAMEDATA_BUILD_DIR "/Physics/StadiumPhysics.xml", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }();
    return s_kText;
}

ZrRefPtr<ZrXmlNode> Parse(const std::string& text)
{
    u32 line = 0;
    return ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
}

void StadiumPhysicsLoad(benchmark::State& state)
{
    const std::string& text = StadiumText();
    for (auto _ : state) {
        ZrRefPtr<ZrXmlNode> root = Parse(text);
        ZrRefPtr<ZrPhysXStream> stream = new ZrPhysXStream;
        if (!root || !stream->Load(root.Get())) {
            state.SkipWithError("the generated stadium does not load");
            break;
        }
        benchmark::DoNotOptimize(stream->GetSceneCount());
    }
}
BENCHMARK(StadiumPhysicsLoad)->Unit(benchmark::kMicrosecond);

// The reference: the landed XML reader alone on the same bytes.
void StadiumPhysicsBareParse(benchmark::State& state)
{
    const std::string& text = StadiumText();
    for (auto _ : state) {
        ZrRefPtr<ZrXmlNode> root = Parse(text);
        if (!root) {
            state.SkipWithError("the generated stadium does not parse");
            break;
        }
        benchmark::DoNotOptimize(root.Get());
    }
}
BENCHMARK(StadiumPhysicsBareParse)->Unit(benchmark::kMicrosecond);
} // namespace
