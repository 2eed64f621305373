// ZrWorldLoad_bench: loading the default world's three images from memory, beside reading the same files from the
// page cache in the same run. Goals: loading takes at most 3 times the read; the arena grows by at most 1.5 times
// the files' size. The counters "load_vs_read" and "arena_vs_files" report both.
#include "core/ZrLogger.h"
#include "data/ZrDataSchema.h"
#include "db/ZrDb.h"
#include "db/ZrDbArena.h"
#include "io/ZrMemStream.h"
#include "tools/world/ZrWorldDescription.h"
#include "tools/world/ZrWorldGenerator.h"
#include "tools/world/ZrWorldWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
constexpr u32 DATABASES = ZrDataSchema::DATABASE_COUNT;

struct WorldFiles
{
    std::string m_astrPaths[DATABASES];
    std::string m_astrBytes[DATABASES];
    u64 m_uTotalSize = 0;
};

// Generates the default world once and writes its images into the build tree.
const WorldFiles& Files()
{
    static WorldFiles s_kFiles = [] {
        WorldFiles files;
        ZrLogger::Create();
        std::ifstream in(std::string(BTV_WORLD_DIR) + "/Default.xml", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ZrWorldDescription description;
        if (!description.Parse(reinterpret_cast<const u8*>(text.data()), u32(text.size())))
            std::abort();
        ZrWorld world;
        ZrWorldGenerator(description, 1).Generate(&world);
        ZrDb* dbs[DATABASES];
        for (ZrDb*& db : dbs)
            db = ZrDb::Create();
        if (!ZrWorldWriter::Write(world, dbs))
            std::abort();
        for (u32 d = 0; d < DATABASES; ++d) {
            ZrMemStream stream;
            dbs[d]->Save(&stream);
            files.m_astrBytes[d].assign(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
            files.m_astrPaths[d] = std::string(BTV_BENCH_SCRATCH_DIR) + "/world_bench_" + std::to_string(d) + ".zrdb";
            std::ofstream(files.m_astrPaths[d], std::ios::binary) << files.m_astrBytes[d];
            files.m_uTotalSize += files.m_astrBytes[d].size();
            ZrDb::Destroy(dbs[d]);
        }
        return files;
    }();
    return s_kFiles;
}

double ReadFiles(const WorldFiles& files, std::string* out)
{
    auto start = std::chrono::steady_clock::now();
    for (u32 d = 0; d < DATABASES; ++d) {
        FILE* f = std::fopen(files.m_astrPaths[d].c_str(), "rb");
        out[d].resize(files.m_astrBytes[d].size());
        size_t n = f ? std::fread(out[d].data(), 1, out[d].size(), f) : 0;
        if (f)
            std::fclose(f);
        benchmark::DoNotOptimize(n);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_WorldLoadVsRead(benchmark::State& state)
{
    const WorldFiles& files = Files();
    std::string read[DATABASES];
    double readTime = 0, loadTime = 0;
    u64 growth = 0;
    for (auto _ : state) {
        readTime += ReadFiles(files, read);
        ZrDb* dbs[DATABASES];
        u64 before = ZrDbArena::GetBytesInUse();
        auto start = std::chrono::steady_clock::now();
        for (u32 d = 0; d < DATABASES; ++d) {
            dbs[d] = ZrDb::Create();
            ZrMemStream stream(files.m_astrBytes[d].data(), files.m_astrBytes[d].size());
            u16 revision = 0;
            if (!dbs[d]->Load(&stream, &revision))
                state.SkipWithError("an image did not load");
        }
        loadTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        growth = ZrDbArena::GetBytesInUse() - before;
        for (ZrDb* db : dbs)
            ZrDb::Destroy(db);
    }
    state.counters["load_vs_read"] = loadTime / readTime;
    state.counters["arena_vs_files"] = double(growth) / double(files.m_uTotalSize);
    state.counters["files_bytes"] = double(files.m_uTotalSize);
}
BENCHMARK(BM_WorldLoadVsRead)->Unit(benchmark::kMillisecond);
} // namespace
