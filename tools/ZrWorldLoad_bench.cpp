// ZrWorldLoad_bench: loading and binding the default world's three images from memory through the data database,
// beside reading the same files from the page cache in the same run. Goals: load and bind take at most 3 times the
// read on an idle machine, on two processors and with every processor busy, and never longer than with the loading
// thread alone; the arena's growth plus the table objects stay within 1.5 times the files' size. The counters
// "load_vs_read" and "memory_vs_files" report both. Each load starts from empty databases: unloading the world
// before it is timed on its own ("unload_us"), and "replace_vs_read" counts it in, as loading over a loaded
// world pays it. The images are handed to the loads as streams over blocks made once, outside the timing.
#include "core/ZrLogger.h"
#include "core/ZrThreadSystem.h"
#include "data/ZrDataCache.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataSchema.h"
#include "data/ZrDataTable.h"
#include "db/ZrDb.h"
#include "db/ZrDbArena.h"
#include "db/ZrDbIndex.h"
#include "db/ZrDbLoadWorkers.h"
#include "db/ZrDbQuery.h"
#include "db/ZrDbTable.h"
#include "db/ZrDbValue.h"
#include "io/ZrMemStream.h"
#include "platform/ZrPlatformEngine.h"
#include "platform/ZrPlatformThread.h"
#include "tools/world/ZrWorldDescription.h"
#include "tools/world/ZrWorldGenerator.h"
#include "tools/world/ZrWorldWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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
        // As in the game, loads run with the thread system up, so that large images share their work.
        if (!ZrThreadSystem::IsRunning())
            ZrThreadSystem::Start();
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

// The table objects' own memory: each object and its array of bound columns.
u64 TableObjectBytes(const ZrDataDatabase* data)
{
    u64 bytes = 0;
    for (u32 slot = 0; slot < ZrDataSchema::TABLE_COUNT; ++slot) {
        const ZrDataTable* table = data->GetTable(slot);
        if (table)
            bytes += sizeof(ZrDataTable) + ZrDataSchema::GetTable(slot)->m_uColumnCount * sizeof(ZrDbColumn*);
    }
    return bytes;
}

// Frees the table objects and empties the three databases.
void Unload(ZrDataDatabase* data)
{
    data->UnloadFormationTables();
    data->UnloadTrainTables();
    data->UnloadMainTables();
    for (ZrDb* db : {data->GetFormationDb(), data->GetTrainDb(), data->GetMainDb()})
        db->Clear();
}

// The images in memory as streams. A stream made from bytes takes a copy of them, which is no part of a
// load: each load reads through a stream that shares the image's block, from its start.
struct ImageStreams
{
    explicit ImageStreams(const WorldFiles& files)
    {
        for (u32 d = 0; d < DATABASES; ++d)
            m_apStreams[d] = new ZrMemStream(files.m_astrBytes[d].data(), files.m_astrBytes[d].size());
    }
    ~ImageStreams()
    {
        for (ZrMemStream* stream : m_apStreams)
            delete stream;
    }
    ZrMemStream* m_apStreams[DATABASES];
};

// `bindTime`, when given, receives the seconds spent binding the tables, apart from loading the images.
bool LoadAndBind(ZrDataDatabase* data, const ImageStreams& images, double* bindTime = nullptr)
{
    ZrMemStream formation(*images.m_apStreams[0]);
    ZrMemStream training(*images.m_apStreams[1]);
    ZrMemStream main(*images.m_apStreams[2]);
    u32 version = 0;
    double binding = 0;
    auto bind = [&binding](ZrDataDatabase* d, bool (ZrDataDatabase::*step)()) {
        auto start = std::chrono::steady_clock::now();
        bool bound = (d->*step)();
        binding += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return bound;
    };
    bool done = data->LoadFormationDb(&formation, version) && bind(data, &ZrDataDatabase::BindFormationTables) &&
                data->LoadTrainDb(&training, version) && bind(data, &ZrDataDatabase::BindTrainTables) &&
                data->LoadMainDb(&main, version) && bind(data, &ZrDataDatabase::BindMainTables);
    if (bindTime)
        *bindTime = binding;
    return done;
}

// The rows: the machine as it is, the process held to two processors, and every processor kept busy by a thread
// of the benchmark's own that spins for the whole row, as a player's other programs would. In the busy row the
// loads stay mostly on the loading thread (a worker that lost its processor would hold the run up), and a loop
// bound by the processor alone runs about a tenth slower there than on an idle machine, the read less so.
enum ELoadRow : i64
{
    LOAD_ROW_AS_IS = 0,
    LOAD_ROW_TWO_PROCESSORS = 1,
    LOAD_ROW_BUSY = 2,
};

// Keeps every processor busy while it lives.
class ProcessorHogs
{
public:
    ProcessorHogs()
    {
        u32 count = std::thread::hardware_concurrency();
        for (u32 i = 0; i < (count ? count : 1); ++i)
            m_vThreads.emplace_back([this] {
                volatile u64 sink = 0;
                while (!m_bStop.load(std::memory_order_relaxed))
                    sink = sink + 1;
            });
    }
    ~ProcessorHogs()
    {
        m_bStop.store(true);
        for (std::thread& thread : m_vThreads)
            thread.join();
    }

private:
    std::atomic<bool> m_bStop{false};
    std::vector<std::thread> m_vThreads;
};

// The middle value; the list is reordered.
double Median(std::vector<double>& values)
{
    if (values.empty())
        return 0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    double upper = values[middle];
    if (values.size() % 2 == 1)
        return upper;
    return (*std::max_element(values.begin(), values.begin() + middle) + upper) / 2;
}

// A new empty data database in place of the current one; no data cache keeps rows of the old one.
void FreshDataDatabase()
{
    ZrDataCacheRegistry::Flush();
    ZrDataDatabase::DestroyInstance();
    ZrDataDatabase::CreateInstance();
}

// Each iteration reads the files (twice, see below), loads with the load workers, and loads again with the loading
// thread alone, so that both loads see the same machine. The ratios are taken per iteration and their median
// reported: on a machine shared with other programs a few iterations wait long for a processor, and a sum would let
// those few decide the row. "load_vs_read" is the goal's ratio, "vs_one_thread" the parallel load against the
// one-thread load (at most 1); the "_us" figures are medians too, "read_after_loads_us" the first read's,
// "one_thread_bind_us" the part of the one-thread load spent binding the tables.
void BM_WorldLoadVsRead(benchmark::State& state)
{
    const WorldFiles& files = Files();
    const ELoadRow row = static_cast<ELoadRow>(state.range(0));
    u32 mask = ZrPlatformGetCurrentThreadAffinityMask();
    // Workers take the processors of the loading thread when they start.
    ZrDbLoadWorkers::Stop();
    if (row == LOAD_ROW_TWO_PROCESSORS && !ZrPlatformSetCurrentThreadAffinityMask(3u)) {
        state.SkipWithError("the process cannot be held to two processors");
        return;
    }
    std::unique_ptr<ProcessorHogs> hogs(row == LOAD_ROW_BUSY ? new ProcessorHogs : nullptr);
    FreshDataDatabase();
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    const ImageStreams images(files);
    // Memory once, from empty databases: later loads replace an image that is still held.
    u64 before = ZrDbArena::GetBytesInUse();
    if (!LoadAndBind(data, images))
        state.SkipWithError("the world did not load and bind");
    u64 memory = ZrDbArena::GetBytesInUse() - before + TableObjectBytes(data);
    std::string read[DATABASES];
    std::vector<double> readsAfterLoads, reads, loads, unloads, oneThreads, oneThreadBinds, loadVsRead, oneThreadVsRead, vsOneThread, replaceVsRead;
    // The two loads of an iteration take turns at going first, so that neither always finds the caches as the
    // read or the other load left them.
    bool oneThreadFirst = false;
    double oneThreadTime = 0, oneThreadBindTime = 0;
    auto loadOnThreadAlone = [&] {
        Unload(data);
        ZrDbLoadWorkers::SetWorkerLimit(0);
        auto start = std::chrono::steady_clock::now();
        if (!LoadAndBind(data, images, &oneThreadBindTime))
            state.SkipWithError("the world did not load and bind");
        oneThreadTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ZrDbLoadWorkers::SetWorkerLimit(ZrDbLoadWorkers::MAX_WORKERS);
    };
    for (auto _ : state) {
        // The reference is the second of two reads in a row. The first follows the previous iteration's loads,
        // and how fast it goes depends on what they left in the caches: between runs of one binary its median
        // moved by a third. The second read finds the reader's buffers and the file pages as the first left them,
        // the same in every iteration, whatever ran before.
        const double readAfterLoadsTime = ReadFiles(files, read);
        const double readTime = ReadFiles(files, read);
        if (oneThreadFirst)
            loadOnThreadAlone();
        auto start = std::chrono::steady_clock::now();
        Unload(data);
        auto loading = std::chrono::steady_clock::now();
        if (!LoadAndBind(data, images))
            state.SkipWithError("the world did not load and bind");
        auto end = std::chrono::steady_clock::now();
        const double unloadTime = std::chrono::duration<double>(loading - start).count();
        const double loadTime = std::chrono::duration<double>(end - loading).count();
        if (!oneThreadFirst)
            loadOnThreadAlone();
        oneThreadFirst = !oneThreadFirst;
        readsAfterLoads.push_back(readAfterLoadsTime);
        reads.push_back(readTime);
        loads.push_back(loadTime);
        unloads.push_back(unloadTime);
        oneThreads.push_back(oneThreadTime);
        oneThreadBinds.push_back(oneThreadBindTime);
        loadVsRead.push_back(loadTime / readTime);
        oneThreadVsRead.push_back(oneThreadTime / readTime);
        vsOneThread.push_back(loadTime / oneThreadTime);
        replaceVsRead.push_back((unloadTime + loadTime) / readTime);
    }
    // The process keeps a data database, as the game does: an empty one, with no cache left on this one's rows.
    FreshDataDatabase();
    hogs.reset();
    ZrDbLoadWorkers::Stop();
    ZrPlatformSetCurrentThreadAffinityMask(mask);
    state.counters["load_vs_read"] = Median(loadVsRead);
    state.counters["one_thread_vs_read"] = Median(oneThreadVsRead);
    state.counters["vs_one_thread"] = Median(vsOneThread);
    state.counters["replace_vs_read"] = Median(replaceVsRead);
    state.counters["unload_us"] = Median(unloads) * 1e6;
    state.counters["memory_vs_files"] = double(memory) / double(files.m_uTotalSize);
    state.counters["files_bytes"] = double(files.m_uTotalSize);
    state.counters["read_us"] = Median(reads) * 1e6;
    state.counters["read_after_loads_us"] = Median(readsAfterLoads) * 1e6;
    state.counters["load_us"] = Median(loads) * 1e6;
    state.counters["one_thread_us"] = Median(oneThreads) * 1e6;
    state.counters["one_thread_bind_us"] = Median(oneThreadBinds) * 1e6;
}
BENCHMARK(BM_WorldLoadVsRead)
    ->ArgName("row")
    ->Arg(LOAD_ROW_AS_IS)
    ->Arg(LOAD_ROW_TWO_PROCESSORS)
    ->Arg(LOAD_ROW_BUSY)
    ->Unit(benchmark::kMillisecond);

// A loaded table's indexes are filled at their first use: what the first query pays after a load (a player
// by id, filling the Players index on that column), and what filling every index of the world costs.
void BM_WorldIndexesAfterLoad(benchmark::State& state)
{
    const WorldFiles& files = Files();
    FreshDataDatabase();
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    const ImageStreams images(files);
    double firstQuery = 0, allIndexes = 0;
    for (auto _ : state) {
        Unload(data);
        if (!LoadAndBind(data, images)) {
            state.SkipWithError("the world did not load and bind");
            break;
        }
        ZrDb* db = data->GetMainDb();
        ZrDbTable* players = db->GetTable(static_cast<u32>(db->FindTable("Players")));
        ZrDbValue id(players->GetColumn(static_cast<u32>(players->FindColumn("uPlayerId"))));
        id.SetUint(1);
        ZrDbQuery query;
        query.AddCondition(id, CONDITION_OP_EQUAL);
        ZrDbRowVector rows;
        auto start = std::chrono::steady_clock::now();
        players->Select(&rows, query);
        auto first = std::chrono::steady_clock::now();
        for (ZrDb* each : {data->GetFormationDb(), data->GetTrainDb(), db}) {
            for (u32 t = 0; t < each->GetTableCount(); ++t) {
                for (ZrDbIndex* index : each->GetTable(t)->m_vIndexes)
                    benchmark::DoNotOptimize(index->GetCount());
            }
        }
        auto end = std::chrono::steady_clock::now();
        firstQuery += std::chrono::duration<double>(first - start).count();
        allIndexes += std::chrono::duration<double>(end - start).count();
    }
    // The process keeps a data database, as the game does: an empty one, with no cache left on this one's rows.
    FreshDataDatabase();
    state.counters["first_query_us"] = firstQuery * 1e6 / double(state.iterations());
    state.counters["all_indexes_us"] = allIndexes * 1e6 / double(state.iterations());
}
BENCHMARK(BM_WorldIndexesAfterLoad)->Unit(benchmark::kMillisecond);
} // namespace
