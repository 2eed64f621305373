// Database image and hash index benchmark: point lookups through a unique hash index on 1,000,000 rows beside SQLite,
// loading a 100 MB image from memory, and loading it again after the arena freed other large blocks.
#include "core/ZrLogger.h"
#include "core/ZrThreadSystem.h"
#include "db/ZrDbHeap.h"
#include "db/ZrDbImage.h"
#include "db/ZrDbIndex.h"
#include "db/ZrDbLoadWorkers.h"
#include "db/ZrDbQuery.h"
#include "db/ZrDbTable.h"
#include "io/ZrMemStream.h"
#include "platform/ZrPlatformProcess.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
constexpr u32 ROWS = 1000000;

// Visits keys in a scattered order so that lookups do not walk memory in sequence.
u32 KeyOf(u32 i)
{
    return (i * 2654435761u) % ROWS;
}

ZrDbTable* MakeTable(ZrDb* db, u32 rows, bool unique)
{
    ZrDbTable* table = db->CreateTable("Players", 0x0FFFFFFF);
    ZrDbColumn* key = table->AddColumn("uId", ZrDb::COLUMN_TYPE_UINT32);
    ZrDbColumn* text = table->AddColumn("sName", ZrDb::COLUMN_TYPE_STRING8);
    ZrDbColumn* value = table->AddColumn("fValue", ZrDb::COLUMN_TYPE_FLOAT);
    ZrDbColumn* age = table->AddColumn("uAge", ZrDb::COLUMN_TYPE_UINT16);
    ZrDbColumn* money = table->AddColumn("iMoney", ZrDb::COLUMN_TYPE_INT64);
    if (unique)
        table->AddIndex(key, ZrDbIndex::INDEX_KIND_HASH_UNIQUE);
    char name[32];
    ZrDbValue v;
    for (u32 i = 0; i < rows; ++i) {
        ZrDbRowRef row;
        table->NewRecord(&row);
        v.BindRecord(row.m_uRecord, key);
        v.SetUint(i);
        std::snprintf(name, sizeof(name), "player %u", i);
        v.BindRecord(row.m_uRecord, text);
        v.SetText8(name);
        v.BindRecord(row.m_uRecord, value);
        v.SetFloat(static_cast<f32>(i % 1000) / 1000.0f);
        v.BindRecord(row.m_uRecord, age);
        v.SetUint(16 + i % 25);
        v.BindRecord(row.m_uRecord, money);
        v.SetInt(static_cast<i64>(i) * 1000);
    }
    return table;
}

void BM_DbHashUniqueLookup(benchmark::State& state)
{
    ZrLogger::Create();
    static ZrDb* s_pDb = ZrDb::Create();
    static ZrDbTable* s_pTable = MakeTable(s_pDb, ROWS, true);
    ZrDbColumn* key = s_pTable->GetColumn(0);
    ZrDbColumn* value = s_pTable->GetColumn(2);
    ZrDbValue probe(key);
    probe.SetUint(0);
    ZrDbQuery query;
    query.AddCondition(probe, CONDITION_OP_EQUAL);
    ZrDbValue& bound = query.m_vConditions[0]->m_kValue;
    ZrDbRowVector rows;
    ZrDbValue out;
    u32 i = 0;
    f32 sum = 0;
    for (auto _ : state) {
        bound.SetUint(KeyOf(i++));
        s_pTable->Select(&rows, query);
        out.BindRecord(rows[0].m_uRecord, value);
        sum += out.GetFloat();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DbHashUniqueLookup);

void BM_SqliteUniqueLookup(benchmark::State& state)
{
    static sqlite3* s_pDb = [] {
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        sqlite3_exec(db, "CREATE TABLE Players (uId INTEGER, sName TEXT, fValue REAL, uAge INTEGER, iMoney INTEGER)",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Players VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr);
        char name[32];
        for (u32 i = 0; i < ROWS; ++i) {
            std::snprintf(name, sizeof(name), "player %u", i);
            sqlite3_bind_int(insert, 1, static_cast<int>(i));
            sqlite3_bind_text(insert, 2, name, -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 3, static_cast<f32>(i % 1000) / 1000.0f);
            sqlite3_bind_int(insert, 4, static_cast<int>(16 + i % 25));
            sqlite3_bind_int(insert, 5, static_cast<int>(i));
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "CREATE UNIQUE INDEX PlayersId ON Players (uId)", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        return db;
    }();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(s_pDb, "SELECT fValue FROM Players WHERE uId = ?", -1, &stmt, nullptr);
    u32 i = 0;
    double sum = 0;
    for (auto _ : state) {
        sqlite3_bind_int(stmt, 1, static_cast<int>(KeyOf(i++)));
        sqlite3_step(stmt);
        sum += sqlite3_column_double(stmt, 0);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteUniqueLookup);

// faults, when given, receives the page faults the load took: on a machine shared with other programs its wall
// time mostly tells how long it waited for a processor, while the faults tell whether it found its pages in place.
double LoadSeconds(ZrDb* db, ZrMemStream* image, u64* faults = nullptr)
{
    image->Seek(0, ZrStream::SEEK_ORIGIN_BEGIN);
    const u64 faultsBefore = ZrPlatformGetPageFaultCount();
    auto start = std::chrono::steady_clock::now();
    u16 revision = 0;
    bool loaded = db->Load(image, &revision);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (faults)
        *faults = ZrPlatformGetPageFaultCount() - faultsBefore;
    return loaded ? seconds : -1.0;
}

// The image of about 100 MB the load benchmarks read: 2,000,000 records of MakeTable.
void MakeImage(ZrMemStream* image, bool unique)
{
    ZrDb* db = ZrDb::Create();
    MakeTable(db, 2000000, unique);
    db->Save(image);
    ZrDb::Destroy(db);
}

// An image of about 100 MB: 2,000,000 records of five columns with a text each; arg 1 adds a unique index.
void BM_DbLoadImage(benchmark::State& state)
{
    ZrLogger::Create();
    bool unique = state.range(0) != 0;
    ZrMemStream image;
    MakeImage(&image, unique);
    // As in the game, loads run with the thread system up; each iteration also loads on the loading thread alone.
    if (!ZrThreadSystem::IsRunning())
        ZrThreadSystem::Start();
    ZrDb* db = ZrDb::Create();
    double oneThread = 0;
    for (auto _ : state) {
        if (LoadSeconds(db, &image) < 0)
            state.SkipWithError("the image did not load");
        state.PauseTiming();
        ZrDbLoadWorkers::SetWorkerLimit(0);
        oneThread += LoadSeconds(db, &image);
        ZrDbLoadWorkers::SetWorkerLimit(ZrDbLoadWorkers::MAX_WORKERS);
        state.ResumeTiming();
    }
    ZrDb::Destroy(db);
    state.counters["MB"] = static_cast<double>(image.GetSize()) / 1e6;
    state.counters["one_thread_ms"] = oneThread * 1e3 / double(state.iterations());
    state.SetBytesProcessed(static_cast<i64>(state.iterations() * image.GetSize()));
}
BENCHMARK(BM_DbLoadImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The checks and conversions of a load alone, on an image already in memory whose pages were
// touched before: the part of a load that does not depend on how fast fresh pages come.
void BM_DbAdoptImage(benchmark::State& state)
{
    ZrLogger::Create();
    ZrMemStream image;
    MakeImage(&image, state.range(0) != 0);
    u32 size = static_cast<u32>(image.GetSize());
    const char owner = 0;
    u32 block = ZrDbHeap::Get()->AllocBlock(size, &owner);
    ZrDb* db = ZrDb::Create();
    for (auto _ : state) {
        state.PauseTiming();
        db->Clear();
        std::memcpy(ZrDbArena::Ptr(block), image.GetData(), size);
        state.ResumeTiming();
        if (!ZrDbImage::Adopt(db, block, size))
            state.SkipWithError("the image did not load");
    }
    db->Clear();
    ZrDb::Destroy(db);
    ZrDbHeap::Get()->FreeBlocksOf(&owner);
    state.SetBytesProcessed(static_cast<i64>(state.iterations() * size));
}
BENCHMARK(BM_DbAdoptImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The 100 MB image loaded into a new database (the reference), then, after five 50 MB blocks were allocated and
// freed, loaded twice into another: the second of those reuses the block the first freed, or one as large, and
// with its pages still in place should take no longer than the reference (goal: "second_vs_first" at most 1.5).
void BM_DbArenaReuse(benchmark::State& state)
{
    ZrLogger::Create();
    ZrMemStream image;
    MakeImage(&image, false);
    ZrDb* first = ZrDb::Create();
    u64 referenceFaults = 0, oneFaults = 0, twoFaults = 0, afterBlocksFaults = 0, secondFaults = 0;
    double reference = LoadSeconds(first, &image, &referenceFaults);
    ZrDb::Destroy(first);
    const u32 blockSize = 50u << 20;
    double afterBlocks = 0, second = 0;
    for (auto _ : state) {
        u32 blocks[5];
        for (u32& block : blocks) {
            block = ZrDbArena::Alloc(blockSize);
            if (block)
                std::memset(ZrDbArena::Ptr(block), 0, blockSize);
        }
        for (u32 block : blocks)
            ZrDbArena::Free(block, blockSize);
        ZrDb* db = ZrDb::Create();
        double one = LoadSeconds(db, &image, &oneFaults), two = LoadSeconds(db, &image, &twoFaults);
        afterBlocksFaults += oneFaults;
        secondFaults += twoFaults;
        ZrDb::Destroy(db);
        if (reference < 0 || one < 0 || two < 0) {
            state.SkipWithError("the image did not load");
            break;
        }
        afterBlocks += one;
        second += two;
    }
    double n = double(state.iterations());
    state.counters["first_ms"] = reference * 1e3;
    state.counters["after_blocks_ms"] = afterBlocks * 1e3 / n;
    state.counters["second_ms"] = second * 1e3 / n;
    state.counters["second_vs_first"] = second / n / reference;
    state.counters["first_faults"] = static_cast<double>(referenceFaults);
    state.counters["after_blocks_faults"] = static_cast<double>(afterBlocksFaults) / n;
    state.counters["second_faults"] = static_cast<double>(secondFaults) / n;
    state.counters["MB"] = static_cast<double>(image.GetSize()) / 1e6;
}
BENCHMARK(BM_DbArenaReuse)->Unit(benchmark::kMillisecond)->Iterations(3);
// Building the save image of a database as a career holds it: the image file named by BTV_BENCH_DB_IMAGE (a saved
// "MAINDB.GDB" of a season's end, say), else the generated world's Main database, loaded once and built again and
// again. The build is most of what a day's save costs.
void BM_DbBuildImage(benchmark::State& state)
{
    ZrLogger::Create();
    if (!ZrThreadSystem::IsRunning())
        ZrThreadSystem::Start();
    const char* named = std::getenv("BTV_BENCH_DB_IMAGE");
    const std::string path = named ? named : BTV_GAMEDATA_BUILD_DIR "/DB/Main.zrdb";
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ZrMemStream image(bytes.data(), bytes.size());
    ZrDb* db = ZrDb::Create();
    u16 revision = 0;
    if (bytes.empty() || !db->Load(&image, &revision)) {
        state.SkipWithError("the image did not load");
        ZrDb::Destroy(db);
        return;
    }
    const char owner = 0;
    u64 built = 0;
    for (auto _ : state) {
        u32 size = 0;
        const u32 block = ZrDbImage::Build(db, &owner, &size);
        if (!block) {
            state.SkipWithError("the image was not built");
            break;
        }
        built = size;
        ZrDbHeap::Get()->FreeBlocksOf(&owner);
    }
    ZrDb::Destroy(db);
    state.counters["MB"] = static_cast<double>(built) / 1e6;
    state.SetBytesProcessed(static_cast<i64>(state.iterations() * built));
}
BENCHMARK(BM_DbBuildImage)->Unit(benchmark::kMillisecond);
} // namespace
