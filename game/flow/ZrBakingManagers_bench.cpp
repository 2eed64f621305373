// ZrBakingManagers benchmark (by hand): 1,000 portrait requests for 100 players of the build's world, 90% of them
// answered from the portrait cache, and 1,000 requests the cache answers alone, against 1,000 reads of the same
// cached files through the file system. The goal: a cached request costs at most 2x the read.
#include "game/flow/ZrBakingManagers.h"

#include "app/ZrTexture.h"
#include "app/ZrTextureManager.h"
#include "core/ZrSystem.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrPlayerData.h"
#include "game/app/ZrAppScreensModule.h"
#include "io/ZrFileStream.h"
#include "platform/ZrPlatformProcess.h"
#include "game/app/ZrGameApplication.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr u32 PLAYERS = 100;
constexpr u32 REQUESTS = 1000;
// Every round bakes 100 new sizes, so the cache grows with the rounds: both sides run the same fixed number of
// rounds, whatever time the library would choose.
constexpr u32 ROUNDS = 10;

struct PortraitBench
{
    PortraitBench()
    {
        if (ZrSystem::GetState() != ZrSystem::STATE_RUNNING) {
            ZrPlatformSetEnvironment("SDL_VIDEODRIVER", "dummy");
            ZrStartOptions options;
            options.m_pRootModule = GetApplicationModule();
            ZrSystem::Start(options);
        }
        if (!LoadPlayers())
            return;
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "btv_portrait_bench";
        std::filesystem::remove_all(folder);
        ZrString16 text;
        text.FromUtf8(folder.c_str());
        m_kFolder = ZrPath(text);
        m_kPortraits.SetOutputDirectory(m_kFolder);
        m_kDescription.m_strScene = ZrString16(u"Portrait_Head");
        // Every portrait baked once: later requests are cached.
        for (const ZrPlayerData& player : m_kPlayers) {
            m_kPortraits.LoadPortraitTexture(player, 64, 64, 0, m_kDescription, nullptr);
            ZrString16 key;
            ZrPortraitBakingManager::MakeCacheKey(player, 64, 64, 0, m_kDescription, key);
            ZrPath file = m_kFolder;
            file.Append(m_kPortraits.GetCache().GetNaming().GetFileName(key));
            m_kFiles.push_back(file);
        }
        m_bReady = !m_kPlayers.empty();
    }

    // The Main image alone, as the game's main database, and its first players; false when it does not load. At
    // every row: another benchmark of the run may have put another database in its place, whose records the players
    // would not name.
    bool LoadPlayers()
    {
        ZrTextureManager::Create();
        m_kPlayers.clear();
        // The test helper's asserts cannot link into the benchmarks.
        ZrString16 world;
        world.FromUtf8((std::string(BTV_GAMEDATA_BUILD_DIR) + "/DB/Main.zrdb").c_str());
        // Without the image (a build that did not generate it) every row reports the error instead of crashing.
        if (!ZrGameApplication::LoadDatabaseFile(ZrGameApplication::DATABASE_MAIN, ZrPath(world)) ||
            !ZrDataDatabase::Instance() || !ZrDataDatabase::Instance()->GetPlayersTable())
            return false;
        const ZrPlayersDataTable* players = ZrDataDatabase::Instance()->GetPlayersTable();
        for (u32 slot = 0; slot < players->GetRowCount() && m_kPlayers.size() < PLAYERS; ++slot)
            if (!players->GetRowAt(slot).IsEmpty())
                m_kPlayers.emplace_back(players->GetRowAt(slot).m_uRecord);
        return !m_kPlayers.empty();
    }

    ZrPath m_kFolder;
    ZrPortraitBakingManager m_kPortraits;
    std::vector<ZrPlayerData> m_kPlayers;
    std::vector<ZrPath> m_kFiles;
    ZrBakeDescription m_kDescription;
    bool m_bReady = false;
};

PortraitBench& Bench()
{
    static PortraitBench s_kBench;
    return s_kBench;
}

// The bench's players, or null after the row was marked as failed.
PortraitBench* ReadyBench(benchmark::State& state)
{
    static bool s_bFirst = true;
    PortraitBench& bench = Bench();
    if (!s_bFirst)
        bench.m_bReady = bench.m_bReady && bench.LoadPlayers();
    s_bFirst = false;
    if (bench.m_bReady)
        return &bench;
    state.SkipWithError("the world's Main image did not load (build the btv_world_images target)");
    return nullptr;
}

void BM_PortraitRequests(benchmark::State& state)
{
    PortraitBench* ready = ReadyBench(state);
    if (!ready)
        return;
    PortraitBench& bench = *ready;
    u32 round = 0;
    for (auto _ : state) {
        for (u32 i = 0; i < REQUESTS; ++i) {
            // One request in ten asks for a size not baked yet.
            const u32 width = (i % 10 == 9) ? 65 + round * REQUESTS + i : 64;
            ZrRefPtr<ZrTexture> texture =
                bench.m_kPortraits.LoadPortraitTexture(bench.m_kPlayers[i % PLAYERS], width, 64, 0, bench.m_kDescription,
                                                       nullptr);
            benchmark::DoNotOptimize(texture.Get());
        }
        ++round;
    }
    state.SetItemsProcessed(state.iterations() * REQUESTS);
}
BENCHMARK(BM_PortraitRequests)->Unit(benchmark::kMillisecond)->Iterations(ROUNDS);

// The goal's own measure: requests that the cache answers, without the bakes of the mixed run.
void BM_PortraitCachedRequests(benchmark::State& state)
{
    PortraitBench* ready = ReadyBench(state);
    if (!ready)
        return;
    PortraitBench& bench = *ready;
    for (auto _ : state) {
        for (u32 i = 0; i < REQUESTS; ++i) {
            ZrRefPtr<ZrTexture> texture = bench.m_kPortraits.LoadPortraitTexture(bench.m_kPlayers[i % PLAYERS], 64, 64,
                                                                                 0, bench.m_kDescription, nullptr);
            benchmark::DoNotOptimize(texture.Get());
        }
    }
    state.SetItemsProcessed(state.iterations() * REQUESTS);
}
BENCHMARK(BM_PortraitCachedRequests)->Unit(benchmark::kMillisecond)->Iterations(ROUNDS);

void BM_PortraitFileReadsReference(benchmark::State& state)
{
    PortraitBench* ready = ReadyBench(state);
    if (!ready)
        return;
    PortraitBench& bench = *ready;
    std::vector<u8> buffer(4096);
    for (auto _ : state) {
        for (u32 i = 0; i < REQUESTS; ++i) {
            ZrFileStream stream(bench.m_kFiles[i % PLAYERS], ZrFileStream::READ_ONLY);
            benchmark::DoNotOptimize(stream.Read(buffer.data(), buffer.size()));
        }
    }
    state.SetItemsProcessed(state.iterations() * REQUESTS);
}
BENCHMARK(BM_PortraitFileReadsReference)->Unit(benchmark::kMillisecond)->Iterations(ROUNDS);
} // namespace
