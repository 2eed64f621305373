// ZrSaveGameHelper benchmark (by hand): the default world's databases in the game, 50 automatic saves (staged beside
// their slot, each file written to a temporary name, flushed and renamed, the footer last, the slots rotating) and 50
// loads of the saved slot (footer checks, version, databases read back), against 50 copies of the same slot folder
// with the user-drive copy, in the same run. Goal: "save_vs_copy" at most 3. The user-drive copy flushes nothing:
// "save_vs_flushed_copy" compares with the same files each flushed to disk as a save's are, "save_vs_copy_cpu" the
// processor time alone; "load_vs_copy" for reference.
#include "game/flow/ZrSaveGameHelper.h"

#include "core/ZrLibraryModule.h"
#include "data/ZrDataCache.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataSchema.h"
#include "db/ZrDb.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/app/ZrGameApplication.h"
#include "io/ZrFileSystem.h"
#include "io/ZrMemStream.h"
#include "platform/ZrPlatformFile.h"
#include "platform/ZrPlatformProcess.h"
#include "tests/ZrBenchWorldImages.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
constexpr int ROUNDS = 50;
// A slot outside the career slots receives the copies.
constexpr i32 COPY_SLOT = 10;

const char* g_pStartFailure = "";

// The image file of a database of the default world.
std::string ImageFile(u32 database)
{
    return std::string(BTV_BENCH_SCRATCH_DIR) + "/save_slots_bench_" + std::to_string(database) + ".zrdb";
}

// The default world generated once and written as images under the build tree; at every call the drives under the
// benchmark's home and the images loaded as the game's databases, as other benchmarks of the run may have changed
// either.
bool StartWorld()
{
    static const bool s_bWritten = [] {
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        std::string images[ZrDataSchema::DATABASE_COUNT];
        const char* failure = ZrBenchDefaultWorldImages(std::string(BTV_WORLD_DIR) + "/Default.xml", images);
        for (u32 d = 0; d < ZrDataSchema::DATABASE_COUNT; ++d)
            std::ofstream(ImageFile(d), std::ios::binary).write(images[d].data(), std::streamsize(images[d].size()));
        const bool ok = failure == nullptr;
        if (!ok)
            g_pStartFailure = failure;
        return ok;
    }();
    if (!s_bWritten)
        return false;
    ZrLibraryModule::Start(GetApplicationModule());
    ZrPlatformSetEnvironment("XDG_DATA_HOME", BTV_BENCH_SCRATCH_DIR "/save_slots_bench");
    ZrFileSystem::ShutdownDrives();
    if (!ZrFileSystem::InitDrives() || !ZrSaveGameHelper::Instance()) {
        g_pStartFailure = "the drives or the save slots could not be started";
        return false;
    }
    ZrDataCacheRegistry::Flush();
    ZrDataDatabase::CreateInstance();
    // The writer's order is the schema's: formations, training, main.
    const ZrGameApplication::EDatabase order[] = {ZrGameApplication::DATABASE_FORMATIONS,
                                                   ZrGameApplication::DATABASE_TRAINING,
                                                   ZrGameApplication::DATABASE_MAIN};
    bool ok = true;
    for (u32 d = 0; d < ZrDataSchema::DATABASE_COUNT; ++d) {
        ZrString16 path;
        path.FromUtf8(ImageFile(d).c_str());
        ok = ZrGameApplication::LoadDatabaseFile(order[d], ZrPath(path)) && ok;
    }
    if (!ok)
        g_pStartFailure = "the default world's databases could not be loaded";
    return ok;
}

struct Times
{
    double m_fWall = 0;
    double m_fCpu = 0;
};

template <class F>
void Measure(Times& times, F&& work)
{
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    work();
    times.m_fCpu += double(std::clock() - cpu) / CLOCKS_PER_SEC;
    times.m_fWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::filesystem::path SlotFolder(i32 slot)
{
    return std::filesystem::path(BTV_BENCH_SCRATCH_DIR "/save_slots_bench/Saved Games/Zorvane/Application") /
           ("Save" + std::to_string(slot));
}

// The slot's files written plainly into the copy slot, each flushed to disk as a save's are.
bool FlushedCopy(i32 slot)
{
    bool ok = true;
    std::filesystem::create_directories(SlotFolder(COPY_SLOT));
    for (const auto& entry : std::filesystem::directory_iterator(SlotFolder(slot))) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::u16string target = (SlotFolder(COPY_SLOT) / entry.path().filename()).u16string();
        const i64 file = ZrPlatformFileOpen(target.c_str(), ZR_PLATFORM_FILE_WRITE, ZR_PLATFORM_CREATE_ALWAYS);
        ok = file != ZR_PLATFORM_INVALID_FILE && ZrPlatformFileWrite(file, bytes.data(), u32(bytes.size())) == bytes.size() &&
             ZrPlatformFileFlush(file) && ok;
        ok = (file == ZR_PLATFORM_INVALID_FILE || ZrPlatformFileClose(file)) && ok;
    }
    return ok;
}

void BM_SaveSlotsAgainstTheUserDriveCopy(benchmark::State& state)
{
    const bool ready = StartWorld();
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    if (!ready || !saves) {
        state.SkipWithError(g_pStartFailure);
        return;
    }
    Times save, load, copy, flushed;
    bool ok = true;
    for (auto _ : state) {
        Measure(save, [&] {
            for (int i = 0; i < ROUNDS; ++i)
                ok = saves->SaveGame(nullptr) && ok;
        });
        const i32 slot = saves->GetCurrentSlot();
        Measure(load, [&] {
            for (int i = 0; i < ROUNDS; ++i)
                ok = saves->LoadGame(slot, nullptr) && ok;
        });
        Measure(copy, [&] {
            for (int i = 0; i < ROUNDS; ++i)
                ok = ZrFileSystem::CopyUserDrive(slot, COPY_SLOT) && ok;
        });
        Measure(flushed, [&] {
            for (int i = 0; i < ROUNDS; ++i)
                ok = FlushedCopy(slot) && ok;
        });
    }
    if (!ok)
        state.SkipWithError("a save, a load or a copy failed");
    const double runs = double(state.iterations()) * ROUNDS;
    state.counters["save_vs_copy"] = save.m_fWall / copy.m_fWall;
    state.counters["save_vs_copy_cpu"] = save.m_fCpu / copy.m_fCpu;
    state.counters["save_vs_flushed_copy"] = save.m_fWall / flushed.m_fWall;
    state.counters["load_vs_copy"] = load.m_fWall / copy.m_fWall;
    state.counters["save_ms"] = save.m_fWall * 1000.0 / runs;
    state.counters["save_cpu_ms"] = save.m_fCpu * 1000.0 / runs;
    state.counters["load_ms"] = load.m_fWall * 1000.0 / runs;
    state.counters["copy_ms"] = copy.m_fWall * 1000.0 / runs;
    state.counters["copy_cpu_ms"] = copy.m_fCpu * 1000.0 / runs;
    state.counters["flushed_copy_ms"] = flushed.m_fWall * 1000.0 / runs;
}
BENCHMARK(BM_SaveSlotsAgainstTheUserDriveCopy)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
