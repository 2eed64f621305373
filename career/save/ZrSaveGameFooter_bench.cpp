// ZrSaveGameFooter_bench: writing a save slot of the default world (its three database images, the header and the
// footer with the content hashes, each file beside its target, flushed and moved over it) and checking it again,
// beside copying the same bytes into the same folder with plain platform writes, each file flushed to disk as the
// slot's are, in the same run. Goal: "slot_vs_copy" at most 1.5. "slot_vs_unflushed_copy" shows the same against
// writes left in the page cache, for reference only; "commit_ms" is the part of "slot_ms" spent flushing and moving
// the files (the footer's WriteSelf).
#include "career/save/ZrSaveGameFooter.h"
#include "career/save/ZrSaveGameHeader.h"
#include "career/save/ZrSaveGamePart.h"

#include "data/ZrDataSchema.h"
#include "db/ZrDb.h"
#include "io/ZrFileSystem.h"
#include "io/ZrMemStream.h"
#include "platform/ZrPlatformFile.h"
#include "platform/ZrPlatformProcess.h"
#include "tests/ZrBenchWorldImages.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
constexpr u32 DATABASES = ZrDataSchema::DATABASE_COUNT;
const char16_t* const FILE_NAMES[DATABASES] = {u"FORMDB.GDB", u"TRAINDB.GDB", u"MAINDB.GDB"};

struct SlotBench
{
    std::string m_astrImages[DATABASES];
    u64 m_uBytes = 0;
    bool m_bReady = false;
};

// The default world's images, made once; the user drive set up under the build tree.
const SlotBench& Bench()
{
    static SlotBench s_kBench = [] {
        SlotBench bench;
        ZrStartObjectModelForTests();
        ZrPlatformSetEnvironment("XDG_DATA_HOME", BTV_BENCH_SCRATCH_DIR "/save_bench");
        ZrFileSystem::ShutdownDrives();
        if (!ZrFileSystem::InitDrives())
            return bench;
        bench.m_bReady = ZrBenchDefaultWorldImages(std::string(BTV_WORLD_DIR) + "/Default.xml", bench.m_astrImages) ==
                         nullptr;
        for (const std::string& image : bench.m_astrImages)
            bench.m_uBytes += image.size();
        return bench;
    }();
    return s_kBench;
}

double g_fCommitSeconds = 0;

bool WriteSlot(const SlotBench& bench)
{
    const ZrPath slot(u"user:\\");
    ZrRefPtr<ZrSaveGameFooter> footer(new ZrSaveGameFooter);
    bool ok = true;
    for (u32 d = 0; d < DATABASES; ++d) {
        ZrPath path = slot;
        path.AppendText(FILE_NAMES[d]);
        ok = footer->WriteFile(path, bench.m_astrImages[d].data(), bench.m_astrImages[d].size()) && ok;
    }
    ZrSaveGameHeader header;
    header.m_strUserName = ZrString16(u"Ansel Morrow");
    header.m_strUserTeam = ZrString16(u"Vellport Rovers");
    header.StampForSave(1766000000);
    ok = footer->WritePart(u"SaveGameHeader", slot, ZrSaveGameHeader::GetStaticRtti(), &header) && ok;
    const auto start = std::chrono::steady_clock::now();
    ok = footer->WriteSelf(slot) && ok;
    g_fCommitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ok;
}

// The same bytes under other names in the same folder, written plainly; flushed or left to the page cache.
bool CopyBytes(const SlotBench& bench, const ZrPath& folder, bool flush)
{
    bool ok = true;
    for (u32 d = 0; d < DATABASES; ++d) {
        ZrPath path = folder;
        path.AppendText(u"copy_");
        path.AppendText(FILE_NAMES[d]);
        const i64 file = ZrPlatformFileOpen(path.CStr(), ZR_PLATFORM_FILE_WRITE, ZR_PLATFORM_CREATE_ALWAYS);
        const std::string& bytes = bench.m_astrImages[d];
        ok = file != ZR_PLATFORM_INVALID_FILE &&
             ZrPlatformFileWrite(file, bytes.data(), u32(bytes.size())) == bytes.size() && ok;
        if (flush)
            ok = ZrPlatformFileFlush(file) && ok;
        ok = ZrPlatformFileClose(file) && ok;
    }
    return ok;
}

template <class F>
double Seconds(F&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SaveSlotWriteAndCheck(benchmark::State& state)
{
    const SlotBench& bench = Bench();
    if (!bench.m_bReady || !ZrFileSystem::MountUserDrive(0)) {
        state.SkipWithError("the default world or the user drive could not be made");
        return;
    }
    ZrPath folder = ZrFileSystem::GetUserDrivePath(0);
    // Each repetition counts its own flushing.
    g_fCommitSeconds = 0;
    double slot = 0, check = 0, copy = 0, unflushed = 0;
    bool ok = true;
    for (auto _ : state) {
        copy += Seconds([&] { ok = CopyBytes(bench, folder, true) && ok; });
        unflushed += Seconds([&] { ok = CopyBytes(bench, folder, false) && ok; });
        slot += Seconds([&] { ok = WriteSlot(bench) && ok; });
        check += Seconds([&] { ok = ZrSaveGameFooter::IsSlotValid(ZrPath(u"user:\\"), true) && ok; });
    }
    ZrFileSystem::UnmountUserDrive();
    if (!ok)
        state.SkipWithError("a write failed");
    state.counters["slot_vs_copy"] = (slot + check) / copy;
    state.counters["slot_vs_unflushed_copy"] = (slot + check) / unflushed;
    state.counters["slot_ms"] = slot * 1000.0 / double(state.iterations());
    state.counters["check_ms"] = check * 1000.0 / double(state.iterations());
    state.counters["commit_ms"] = g_fCommitSeconds * 1000.0 / double(state.iterations());
    state.counters["copy_ms"] = copy * 1000.0 / double(state.iterations());
    state.counters["image_mb"] = double(bench.m_uBytes) / (1 << 20);
}
BENCHMARK(BM_SaveSlotWriteAndCheck)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace
