// CompactFileSystem benchmark: a 64 MB file in LZ4 blocks read sequentially through the archive reader, against
// decoding the same blocks' pages with the LZ4 decoder alone on one thread. Both report wall time and the CPU time of
// the whole process, since the reader's decoding runs on its own threads.
#include "io/CompactFileSystem.h"

#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "core/ZrThreadSystem.h"
#include "io/ZrArchiveToc.h"
#include "io/ZrArchiveWriter.h"
#include "io/ZrFileSystem.h"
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
    u32 m_uPages = 0;
    u32 m_uPackedPages = 0; // pages stored as LZ4 blocks; the rest are stored as is

    // The archive is written once; each row mounts it for its span (MountScope).
    ArchiveBench()
    {
        ZrLogger::Create();
        if (!ZrThreadSystem::IsRunning())
            ZrThreadSystem::Start();
        m_kFolder = std::filesystem::temp_directory_path() / "btv_archive_bench";
        std::filesystem::create_directories(m_kFolder);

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
        CountPackedPages();
        writer.Save(FolderPath(u"bench.zr"));
    }

    // A file of the folder in the program's form (absolute, backslashes).
    ZrPath FolderPath(const char16_t* name) const
    {
        std::u16string text = (m_kFolder / std::filesystem::path(name)).u16string();
        for (char16_t& c : text)
            if (c == u'/')
                c = u'\\';
        return ZrPath(ZrString16(text.c_str()));
    }

    void CountPackedPages()
    {
        u32 pages = m_kFooter.GetPagesPerBlock();
        u32 pageSize = m_kFooter.m_uBlockSize / pages;
        for (u32 b = 0; b + 1 < m_kFooter.m_uBlocksTocSize / 4; ++b) {
            const u8* block = BlockAt(b);
            for (u32 k = 0; k < pages; ++k) {
                ++m_uPages;
                m_uPackedPages += Load(block + 4 * (k + 1)) - Load(block + 4 * k) != pageSize;
            }
        }
    }

    static u32 Load(const u8* p)
    {
        u32 value;
        std::memcpy(&value, p, 4);
        return value;
    }

    const u8* BlockAt(u32 b) const
    {
        return m_vImage.data() + u64(Load(m_vImage.data() + m_kFooter.m_uTocOffset + 4 * b)) * m_kFooter.m_uUnit;
    }

    // The reference means nothing unless it decodes: most pages must be packed.
    bool Check(benchmark::State& state, bool mounted) const
    {
        if (!mounted || m_uPackedPages * 10 < m_uPages * 9) {
            state.SkipWithError(mounted ? "most pages are stored as is" : "mount failed");
            return false;
        }
        state.counters["packed"] = double(m_vImage.size()) / FILE_SIZE;
        state.counters["lz4 pages"] = double(m_uPackedPages) / m_uPages;
        return true;
    }

};

// For a row's span: the archive reader mounted on the bench's archive, the bench's folder the current one, the reader's
// settings the bench's. Everything goes back as it was after the row, so that rows of other benchmarks, run before or
// after in any order, find the current folder, the drives and the archives as they left them.
class MountScope
{
public:
    explicit MountScope(const ArchiveBench& bench)
    {
        std::error_code error;
        m_kWorkingFolder = std::filesystem::current_path(error);
        ZrFileSystem::GetCurrentDir(m_kCurrentDir);
        m_pArchives = ZrFileSystem::GetArchives();
        m_uIoCache = CompactFileSystem::GetIoCacheSetting();
        m_uIoThreads = CompactFileSystem::GetIoThreadsSetting();
        ZrFileSystem::InitDrives();
        CompactFileSystem::Register();
        // Well below the file size: every pass reads and decodes every block again, into slots already in use.
        CompactFileSystem::SetIoSettings(8u << 20, 2);
        m_bMounted = ZrFileSystem::SetCurrentDir(bench.FolderPath(u""), true) &&
                     ZrFileSystem::Mount(ZrPath(u"bench.zr"), ZrPath(u"additional_archives.zr"), ZrPath(u".\\"));
    }
    ~MountScope()
    {
        if (ZrFileSystem::Archives* archives = ZrFileSystem::GetArchives())
            archives->Unmount();
        ZrFileSystem::SetArchives(m_pArchives);
        CompactFileSystem::SetIoSettings(m_uIoCache, m_uIoThreads);
        ZrPath::SetBaseDirectory(m_kCurrentDir);
        std::error_code error;
        if (!m_kWorkingFolder.empty())
            std::filesystem::current_path(m_kWorkingFolder, error);
    }
    MountScope(const MountScope&) = delete;
    MountScope& operator=(const MountScope&) = delete;

    bool IsMounted() const { return m_bMounted; }

private:
    std::filesystem::path m_kWorkingFolder;
    ZrPath m_kCurrentDir;
    ZrFileSystem::Archives* m_pArchives = nullptr;
    u32 m_uIoCache = 0;
    u32 m_uIoThreads = 0;
    bool m_bMounted = false;
};

ArchiveBench& Bench()
{
    static ArchiveBench s_kBench;
    return s_kBench;
}

void BM_ArchiveSequentialRead(benchmark::State& state)
{
    ArchiveBench& bench = Bench();
    MountScope mount(bench);
    if (!bench.Check(state, mount.IsMounted()))
        return;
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
BENCHMARK(BM_ArchiveSequentialRead)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_Lz4DecodeOneThread(benchmark::State& state)
{
    ArchiveBench& bench = Bench();
    if (!bench.Check(state, true))
        return;
    const ZrArchiveFooter& footer = bench.m_kFooter;
    u32 pages = footer.GetPagesPerBlock();
    u32 pageSize = footer.m_uBlockSize / pages;
    u32 entries = footer.m_uBlocksTocSize / 4;
    std::vector<u8> out(footer.m_uBlockSize);
    for (auto _ : state) {
        for (u32 b = 0; b + 1 < entries; ++b) {
            const u8* block = bench.BlockAt(b);
            for (u32 k = 0; k < pages; ++k) {
                u32 from = ArchiveBench::Load(block + 4 * k);
                u32 to = ArchiveBench::Load(block + 4 * (k + 1));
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
BENCHMARK(BM_Lz4DecodeOneThread)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
} // namespace
