// CompactFileSystem benchmark: a 64 MB file in LZ4 blocks read sequentially through the archive reader, against
// decoding the same blocks' pages with the LZ4 decoder alone. The ratio of the two byte rates is the figure.
#include "io/CompactFileSystem.h"

#include "core/ZrLogger.h"
#include "core/ZrThreadSystem.h"
#include "io/ZrArchiveToc.h"
#include "io/ZrArchiveWriter.h"
#include "io/ZrFileStream.h"
#include "io/ZrLz4.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr u32 FILE_SIZE = 64u << 20;

struct ArchiveBench
{
    std::filesystem::path m_kFolder;
    std::vector<u8> m_vImage;
    ZrArchiveFooter m_kFooter;
    bool m_bMounted = false;

    ArchiveBench()
    {
        ZrLogger::Create();
        ZrThreadSystem::Start();
        m_kFolder = std::filesystem::temp_directory_path() / "btv_archive_bench";
        std::filesystem::create_directories(m_kFolder);
        std::filesystem::current_path(m_kFolder);
        ZrFileSystem::InitDrives();
        CompactFileSystem::Register();
        // Well below the file size: every pass reads and decodes every block again, into slots already in use.
        CompactFileSystem::SetIoSettings(8u << 20, 2);

        // Text-like data: LZ4 packs it to roughly half, as game data tends to.
        std::string data(FILE_SIZE, '\0');
        u32 state = 12345;
        const char* words[] = {"player ", "club ", "match ", "season ", "training ", "goal ", "stadium ", "coach "};
        for (u32 i = 0; i < FILE_SIZE;) {
            state = state * 1103515245u + 12345u;
            const char* word = words[(state >> 16) % 8];
            for (u32 k = 0; word[k] && i < FILE_SIZE; ++k)
                data[i++] = (state >> 8) % 5 == 0 ? char(state >> 3) : word[k];
        }
        ZrArchiveWriter::Options options;
        ZrArchiveWriter writer(options);
        writer.AddFile(u"big.bin", data.data(), FILE_SIZE, true);
        writer.Build();
        m_vImage.assign(writer.GetImage(), writer.GetImage() + writer.GetImageSize());
        m_kFooter.Read(m_vImage.data() + m_vImage.size() - 52);
        writer.Save(ZrPath(u"bench.zr"));
        m_bMounted = Mount();
    }

    static bool Mount()
    {
        return ZrFileSystem::Mount(ZrPath(u"bench.zr"), ZrPath(u"additional_archives.zr"), ZrPath(u".\\"));
    }
};

ArchiveBench& Bench()
{
    static ArchiveBench s_kBench;
    return s_kBench;
}

void BM_ArchiveSequentialRead(benchmark::State& state)
{
    ArchiveBench& bench = Bench();
    if (!bench.m_bMounted) {
        state.SkipWithError("mount failed");
        return;
    }
    std::vector<u8> buffer(1u << 20);
    for (auto _ : state) {
        ZrFileStream stream(ZrPath(u"big.bin"), ZrFileStream::READ_ONLY);
        u64 total = 0;
        while (u64 got = stream.Read(buffer.data(), buffer.size()))
            total += got;
        if (total != FILE_SIZE)
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(i64(state.iterations()) * FILE_SIZE);
}
BENCHMARK(BM_ArchiveSequentialRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Lz4DecodeSameBlocks(benchmark::State& state)
{
    ArchiveBench& bench = Bench();
    const ZrArchiveFooter& footer = bench.m_kFooter;
    const u8* image = bench.m_vImage.data();
    u32 pages = footer.GetPagesPerBlock();
    u32 pageSize = footer.m_uBlockSize / pages;
    u32 entries = footer.m_uBlocksTocSize / 4;
    std::vector<u8> out(footer.m_uBlockSize);
    for (auto _ : state) {
        for (u32 b = 0; b + 1 < entries; ++b) {
            u32 entry;
            std::memcpy(&entry, image + footer.m_uTocOffset + 4 * b, 4);
            const u8* block = image + u64(entry) * footer.m_uUnit;
            for (u32 k = 0; k < pages; ++k) {
                u32 from, to;
                std::memcpy(&from, block + 4 * k, 4);
                std::memcpy(&to, block + 4 * (k + 1), 4);
                if (to - from == pageSize)
                    std::memcpy(out.data() + k * pageSize, block + from, pageSize);
                else if (ZrLz4::Decompress(block + from, to - from, out.data() + k * pageSize, pageSize) != i32(pageSize))
                    state.SkipWithError("corrupt page");
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(i64(state.iterations()) * FILE_SIZE);
}
BENCHMARK(BM_Lz4DecodeSameBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
