// ZrDbTable benchmark: a full-scan count with one condition over 1,000,000 rows, beside SQLite in memory.
#include "core/ZrLogger.h"
#include "db/ZrDbQuery.h"
#include "db/ZrDbTable.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace
{
constexpr u32 ROWS = 1000000;

// Row i: key i, text "player <i>", float (i * 7919 mod 1000) / 1000.
f32 FloatOf(u32 i)
{
    return static_cast<f32>((i * 7919u) % 1000u) / 1000.0f;
}

struct EngineFixture
{
    ZrDb* m_pDb;
    ZrDbTable* m_pTable;
    ZrDbColumn* m_pKey;
    ZrDbColumn* m_pText;
    ZrDbColumn* m_pFloat;

    EngineFixture()
    {
        ZrLogger::Create();
        m_pDb = ZrDb::Create();
        m_pTable = m_pDb->CreateTable("Players", 0x0FFFFFFF);
        m_pKey = m_pTable->AddColumn("uId", ZrDb::COLUMN_TYPE_UINT32);
        m_pText = m_pTable->AddColumn("sName", ZrDb::COLUMN_TYPE_STRING8);
        m_pFloat = m_pTable->AddColumn("fValue", ZrDb::COLUMN_TYPE_FLOAT);
        char name[32];
        ZrDbValue v;
        for (u32 i = 0; i < ROWS; ++i) {
            ZrDbRowRef row;
            m_pTable->NewRecord(&row);
            v.BindRecord(row.m_uRecord, m_pKey);
            v.SetUint(i);
            std::snprintf(name, sizeof(name), "player %u", i);
            v.BindRecord(row.m_uRecord, m_pText);
            v.SetText8(name);
            v.BindRecord(row.m_uRecord, m_pFloat);
            v.SetFloat(FloatOf(i));
        }
    }
    ~EngineFixture() { ZrDb::Destroy(m_pDb); }
};

EngineFixture& Engine()
{
    static EngineFixture* s = new EngineFixture();
    return *s;
}

void BM_DbScanCountFloatLess(benchmark::State& state)
{
    EngineFixture& e = Engine();
    ZrDbValue limit(e.m_pFloat);
    limit.SetFloat(0.25f);
    ZrDbQuery query;
    query.AddCondition(limit, CONDITION_OP_LESS);
    u32 count = 0;
    for (auto _ : state) {
        count = e.m_pTable->Count(query);
        benchmark::DoNotOptimize(count);
    }
    state.counters["matches"] = count;
    state.SetItemsProcessed(state.iterations() * ROWS);
}
BENCHMARK(BM_DbScanCountFloatLess)->Unit(benchmark::kMillisecond);

void BM_DbScanCountKeyGreater(benchmark::State& state)
{
    EngineFixture& e = Engine();
    ZrDbValue key(e.m_pKey);
    key.SetUint(ROWS / 2);
    ZrDbQuery query;
    query.AddCondition(key, CONDITION_OP_GREATER_EQUAL);
    u32 count = 0;
    for (auto _ : state) {
        count = e.m_pTable->Count(query);
        benchmark::DoNotOptimize(count);
    }
    state.counters["matches"] = count;
    state.SetItemsProcessed(state.iterations() * ROWS);
}
BENCHMARK(BM_DbScanCountKeyGreater)->Unit(benchmark::kMillisecond);

struct SqliteFixture
{
    sqlite3* m_pDb = nullptr;
    SqliteFixture()
    {
        sqlite3_open(":memory:", &m_pDb);
        sqlite3_exec(m_pDb, "CREATE TABLE Players (uId INTEGER, sName TEXT, fValue REAL)", nullptr, nullptr, nullptr);
        sqlite3_exec(m_pDb, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(m_pDb, "INSERT INTO Players VALUES (?, ?, ?)", -1, &insert, nullptr);
        char name[32];
        for (u32 i = 0; i < ROWS; ++i) {
            std::snprintf(name, sizeof(name), "player %u", i);
            sqlite3_bind_int(insert, 1, static_cast<int>(i));
            sqlite3_bind_text(insert, 2, name, -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 3, FloatOf(i));
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(m_pDb, "COMMIT", nullptr, nullptr, nullptr);
    }
};

SqliteFixture* Sqlite()
{
    static SqliteFixture* s = new SqliteFixture();
    return s;
}

void SqliteCount(benchmark::State& state, const char* sql, double bound)
{
    SqliteFixture* f = Sqlite();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(f->m_pDb, sql, -1, &stmt, nullptr);
    int count = 0;
    for (auto _ : state) {
        sqlite3_bind_double(stmt, 1, bound);
        sqlite3_step(stmt);
        count = sqlite3_column_int(stmt, 0);
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(count);
    }
    sqlite3_finalize(stmt);
    state.counters["matches"] = count;
    state.SetItemsProcessed(state.iterations() * ROWS);
}

void BM_SqliteScanCountFloatLess(benchmark::State& state)
{
    SqliteCount(state, "SELECT count(*) FROM Players WHERE fValue < ?", 0.25f);
}
BENCHMARK(BM_SqliteScanCountFloatLess)->Unit(benchmark::kMillisecond);

void BM_SqliteScanCountKeyGreater(benchmark::State& state)
{
    SqliteCount(state, "SELECT count(*) FROM Players WHERE uId >= ?", ROWS / 2);
}
BENCHMARK(BM_SqliteScanCountKeyGreater)->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// Creating records with a key, a text and a float, 100,000 per run, in a fresh database.
void BM_DbNewRecords(benchmark::State& state)
{
    ZrLogger::Create();
    char name[32];
    for (auto _ : state) {
        ZrDb* db = ZrDb::Create();
        ZrDbTable* table = db->CreateTable("Players", 0x0FFFFFFF);
        ZrDbColumn* key = table->AddColumn("uId", ZrDb::COLUMN_TYPE_UINT32);
        ZrDbColumn* text = table->AddColumn("sName", ZrDb::COLUMN_TYPE_STRING8);
        ZrDbColumn* value = table->AddColumn("fValue", ZrDb::COLUMN_TYPE_FLOAT);
        ZrDbValue v;
        for (u32 i = 0; i < 100000; ++i) {
            ZrDbRowRef row;
            table->NewRecord(&row);
            v.BindRecord(row.m_uRecord, key);
            v.SetUint(i);
            std::snprintf(name, sizeof(name), "player %u", i);
            v.BindRecord(row.m_uRecord, text);
            v.SetText8(name);
            v.BindRecord(row.m_uRecord, value);
            v.SetFloat(FloatOf(i));
        }
        ZrDb::Destroy(db);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_DbNewRecords)->Unit(benchmark::kMillisecond);
} // namespace
