// ZrArchiveWriter benchmark: writing a split archive of 725 and of 2,900 parts of 512 bytes into an empty folder. The
// "part" counter is the time per part; its ratio between the two rows shows whether the cost grows linearly.
#include "io/ZrArchiveWriter.h"

#include "core/ZrLogger.h"
#include "core/ZrThreadSystem.h"
#include "io/ZrFileSystem.h"
#include "io/ZrFractionedFileStream.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr u32 PART_SIZE = 512;
const char16_t* const PARTS_PATH = u"btv_split_archive_bench\\data%1.zr";

void RemoveParts(const ZrPath& path)
{
    for (u32 k = 0; ZrFileSystem::FileExistsOnDisk(ZrFractionedFileStream::GetPartPath(path, k)); ++k)
        ZrFileSystem::DeleteFile(ZrFractionedFileStream::GetPartPath(path, k));
}

void BM_WriteSplitArchive(benchmark::State& state)
{
    ZrLogger::Create();
    ZrThreadSystem::Start();
    ZrFileSystem::InitDrives();
    const ZrPath path(PARTS_PATH);
    ZrFileSystem::CreateDirectory(ZrPath(u"btv_split_archive_bench"), false); // may exist from an earlier row
    const u32 parts = u32(state.range(0));
    const std::vector<u8> image(size_t(parts) * PART_SIZE, 0x5A);
    RemoveParts(path);
    for (auto _ : state) {
        if (!ZrArchiveWriter::WriteImage(path, image.data(), u32(image.size()), PART_SIZE)) {
            state.SkipWithError("the split archive was not written");
            break;
        }
        state.PauseTiming();
        RemoveParts(path);
        state.ResumeTiming();
    }
    state.counters["part"] = benchmark::Counter(double(parts), benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(BM_WriteSplitArchive)->Arg(725)->Arg(2900)->Unit(benchmark::kMillisecond)->UseRealTime();
