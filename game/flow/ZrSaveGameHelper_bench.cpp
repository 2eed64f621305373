// ZrSaveGameHelper benchmark (by hand): the default world's databases in the game, 50 automatic saves (staged beside
// their slot, each file written to a temporary name, flushed and renamed, the footer last, the slots rotating) and 50
// loads of the saved slot (footer checks, version, databases read back), against 50 copies of the same slot folder
// with the user-drive copy, in the same run. Goal: "save_vs_copy" at most 3; "load_vs_copy" for reference.
#include "game/flow/ZrSaveGameHelper.h"

#include "core/ZrLibraryModule.h"
#include "data/ZrDataSchema.h"
#include "db/ZrDb.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/app/ZrGameApplication.h"
#include "io/ZrFileSystem.h"
#include "io/ZrMemStream.h"
#include "platform/ZrPlatformProcess.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tools/world/ZrWorldDescription.h"
#include "tools/world/ZrWorldGenerator.h"
#include "tools/world/ZrWorldWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
constexpr int ROUNDS = 50;
// A slot outside the career slots receives the copies.
constexpr i32 COPY_SLOT = 10;

// The default world generated, written as images under the build tree and loaded as the game's databases.
bool StartWorld()
{
    static const bool s_bReady = [] {
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        ZrPlatformSetEnvironment("XDG_DATA_HOME", BTV_BENCH_SCRATCH_DIR "/save_slots_bench");
        ZrFileSystem::ShutdownDrives();
        if (!ZrFileSystem::InitDrives() || !ZrSaveGameHelper::Instance())
            return false;
        std::ifstream in(std::string(BTV_WORLD_DIR) + "/Default.xml", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ZrWorldDescription description;
        if (!description.Parse(reinterpret_cast<const u8*>(text.data()), u32(text.size())))
            return false;
        ZrWorld world;
        ZrWorldGenerator(description, 1).Generate(&world);
        ZrDb* dbs[ZrDataSchema::DATABASE_COUNT];
        for (ZrDb*& db : dbs)
            db = ZrDb::Create();
        bool ok = ZrWorldWriter::Write(world, dbs);
        // The writer's order is the schema's: formations, training, main.
        const ZrGameApplication::EDatabase order[] = {ZrGameApplication::DATABASE_FORMATIONS,
                                                       ZrGameApplication::DATABASE_TRAINING,
                                                       ZrGameApplication::DATABASE_MAIN};
        for (u32 d = 0; d < ZrDataSchema::DATABASE_COUNT; ++d) {
            ZrMemStream stream;
            ok = dbs[d]->Save(&stream) && ok;
            const std::string file = std::string(BTV_BENCH_SCRATCH_DIR) + "/save_slots_bench_" + std::to_string(d) +
                                     ".zrdb";
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(stream.GetData()), std::streamsize(stream.GetSize()));
            ZrString16 path;
            path.FromUtf8(file.c_str());
            ok = ZrGameApplication::LoadDatabaseFile(order[d], ZrPath(path)) && ok;
            ZrDb::Destroy(dbs[d]);
        }
        return ok;
    }();
    return s_bReady;
}

template <class F>
double Seconds(F&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SaveSlotsAgainstTheUserDriveCopy(benchmark::State& state)
{
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    if (!StartWorld() || !saves) {
        state.SkipWithError("the default world or the save slots could not be made");
        return;
    }
    double save = 0, load = 0, copy = 0;
    bool ok = true;
    for (auto _ : state) {
        save += Seconds([&] {
            for (int i = 0; i < ROUNDS; ++i)
                ok = saves->SaveGame(nullptr) && ok;
        });
        const i32 slot = saves->GetCurrentSlot();
        load += Seconds([&] {
            for (int i = 0; i < ROUNDS; ++i)
                ok = saves->LoadGame(slot, nullptr) && ok;
        });
        copy += Seconds([&] {
            for (int i = 0; i < ROUNDS; ++i)
                ok = ZrFileSystem::CopyUserDrive(slot, COPY_SLOT) && ok;
        });
    }
    if (!ok)
        state.SkipWithError("a save, a load or a copy failed");
    const double runs = double(state.iterations()) * ROUNDS;
    state.counters["save_vs_copy"] = save / copy;
    state.counters["load_vs_copy"] = load / copy;
    state.counters["save_ms"] = save * 1000.0 / runs;
    state.counters["load_ms"] = load * 1000.0 / runs;
    state.counters["copy_ms"] = copy * 1000.0 / runs;
}
BENCHMARK(BM_SaveSlotsAgainstTheUserDriveCopy)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
