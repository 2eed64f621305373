// ZrDbOrderedIndex benchmark: a 10-row range with offset 100 through an ordered index on 1,000,000 rows,
// ascending and descending, beside SQLite's indexed range with a reused prepared statement.
#include "core/ZrLogger.h"
#include "db/ZrDbOrderedIndex.h"
#include "db/ZrDbValue.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

namespace
{
constexpr u32 ROWS = 1000000;

// Keys are scattered over the rows so that the tree, not the record order, gives the range.
u32 KeyOf(u32 i)
{
    return (i * 7919u) % ROWS;
}

struct OrderedFixture
{
    ZrDb* m_pDb;
    ZrDbTable* m_pTable;
    ZrDbColumn* m_pKey;
    ZrDbColumn* m_pValue;

    OrderedFixture()
    {
        ZrLogger::Create();
        m_pDb = ZrDb::Create();
        m_pTable = m_pDb->CreateTable("Players", 0x0FFFFFFF);
        m_pKey = m_pTable->AddColumn("uId", ZrDb::COLUMN_TYPE_UINT32);
        m_pValue = m_pTable->AddColumn("iValue", ZrDb::COLUMN_TYPE_INT32);
        ZrDbValue v;
        for (u32 i = 0; i < ROWS; ++i) {
            ZrDbRowRef row;
            m_pTable->NewRecord(&row);
            v.BindRecord(row.m_uRecord, m_pKey);
            v.SetUint(KeyOf(i));
            v.BindRecord(row.m_uRecord, m_pValue);
            v.SetInt(static_cast<i32>(i));
        }
        auto fill = std::chrono::steady_clock::now();
        m_pTable->AddIndex(m_pKey, ZrDbIndex::INDEX_KIND_ORDERED_MULTI);
        m_fFillMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - fill).count();
        // The first query after filling moves the index's nodes into key order, once; the benchmark
        // measures the queries after it.
        ZrDbQuery first;
        first.AddOrderBy(m_pKey, false, 1);
        first.m_uLimit = 1;
        ZrDbRowVector rows;
        auto start = std::chrono::steady_clock::now();
        m_pTable->Select(&rows, first);
        m_fSettleMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    double m_fSettleMs = 0;
    double m_fFillMs = 0;
};

OrderedFixture* Fixture()
{
    static OrderedFixture* s = new OrderedFixture();
    return s;
}

void EngineRange(benchmark::State& state, bool descending)
{
    OrderedFixture* f = Fixture();
    u32 lower = 400000;
    ZrDbRowVector rows;
    // Built once and its bound rewritten each time, as a prepared statement is rebound.
    ZrDbQuery query;
    ZrDbValue bound(f->m_pKey);
    bound.SetUint(lower);
    query.AddCondition(bound, CONDITION_OP_GREATER_EQUAL);
    query.AddOrderBy(f->m_pKey, descending, 1);
    query.m_uOffset = 100;
    query.m_uLimit = 10;
    ZrDbValue& operand = query.m_vConditions[0]->m_kValue;
    for (auto _ : state) {
        operand.SetUint(lower);
        f->m_pTable->Select(&rows, query);
        benchmark::DoNotOptimize(rows.data());
        lower = (lower + 7) % (ROWS / 2);
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["fill_ms"] = f->m_fFillMs;
    state.counters["settle_ms"] = f->m_fSettleMs;
}

void BM_DbOrderedRangeAscending(benchmark::State& state)
{
    EngineRange(state, false);
}
BENCHMARK(BM_DbOrderedRangeAscending);

void BM_DbOrderedRangeDescending(benchmark::State& state)
{
    EngineRange(state, true);
}
BENCHMARK(BM_DbOrderedRangeDescending);

struct SqliteRangeFixture
{
    sqlite3* m_pDb = nullptr;
    SqliteRangeFixture()
    {
        sqlite3_open(":memory:", &m_pDb);
        sqlite3_exec(m_pDb, "CREATE TABLE Players (uId INTEGER, iValue INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_exec(m_pDb, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(m_pDb, "INSERT INTO Players VALUES (?, ?)", -1, &insert, nullptr);
        for (u32 i = 0; i < ROWS; ++i) {
            sqlite3_bind_int(insert, 1, static_cast<int>(KeyOf(i)));
            sqlite3_bind_int(insert, 2, static_cast<int>(i));
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(m_pDb, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(m_pDb, "CREATE INDEX PlayersId ON Players (uId)", nullptr, nullptr, nullptr);
    }
};

void SqliteRange(benchmark::State& state, const char* sql)
{
    static SqliteRangeFixture* f = new SqliteRangeFixture();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(f->m_pDb, sql, -1, &stmt, nullptr);
    int lower = 400000, rows = 0, last = 0;
    for (auto _ : state) {
        sqlite3_bind_int(stmt, 1, lower);
        rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            last = sqlite3_column_int(stmt, 0);
            ++rows;
        }
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(last);
        lower = (lower + 7) % static_cast<int>(ROWS / 2);
    }
    sqlite3_finalize(stmt);
    state.counters["rows"] = rows;
}

void BM_SqliteIndexedRangeAscending(benchmark::State& state)
{
    SqliteRange(state, "SELECT rowid FROM Players WHERE uId >= ? ORDER BY uId ASC LIMIT 10 OFFSET 100");
}
BENCHMARK(BM_SqliteIndexedRangeAscending);

void BM_SqliteIndexedRangeDescending(benchmark::State& state)
{
    SqliteRange(state, "SELECT rowid FROM Players WHERE uId >= ? ORDER BY uId DESC LIMIT 10 OFFSET 100");
}
BENCHMARK(BM_SqliteIndexedRangeDescending);
} // namespace
