// ZrDbOrderedIndex tests: key orderings, distinct-key counts, ranges with offset, limit and direction, costs,
// unique refusal, and random tables checked against a plain model of the query.
#include "db/ZrDbOrderedIndex.h"

#include "core/ZrLogger.h"
#include "db/ZrDbHeap.h"
#include "db/ZrDbValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
class DbOrderedIndexTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        m_pDb = ZrDb::Create();
        m_pTable = m_pDb->CreateTable("O", 100000);
    }
    void TearDown() override { ZrDb::Destroy(m_pDb); }

    ZrDbRowRef NewRow()
    {
        ZrDbRowRef row;
        EXPECT_TRUE(m_pTable->NewRecord(&row));
        return row;
    }
    void SetInt(const ZrDbRowRef& row, ZrDbColumn* c, i64 x)
    {
        ZrDbValue v;
        v.BindRecord(row.m_uRecord, c);
        v.SetInt(x);
    }
    void SetNull(const ZrDbRowRef& row, ZrDbColumn* c)
    {
        ZrDbValue v;
        v.BindRecord(row.m_uRecord, c);
        v.SetNull();
    }
    i64 Get(const ZrDbRowRef& row, ZrDbColumn* c)
    {
        ZrDbValue v;
        v.BindRecord(row.m_uRecord, c);
        return v.IsNull() ? -999 : v.GetInt();
    }
    ZrDbValue Int(ZrDbColumn* c, i64 x)
    {
        ZrDbValue v(c);
        v.SetInt(x);
        return v;
    }
    std::vector<i64> Values(const ZrDbRowVector& rows, ZrDbColumn* c)
    {
        std::vector<i64> out;
        for (const ZrDbRowRef& r : rows)
            out.push_back(Get(r, c));
        return out;
    }
    ZrDbOrderedSet* Ordered(ZrDbIndex* index) { return static_cast<ZrDbOrderedSet*>(index); }
    // Live rows of a churning table and whether a unique index holds each: a record is held when no
    // held record has its key at the moment it is inserted or its key is written.
    struct Live
    {
        ZrDbRowRef row;
        i64 key;
        bool held;
    };
    void Hold(size_t i)
    {
        m_vLive[i].held = true;
        for (size_t j = 0; j < m_vLive.size(); ++j) {
            if (j != i && m_vLive[j].held && m_vLive[j].key == m_vLive[i].key)
                m_vLive[i].held = false;
        }
    }
    void WriteLive(size_t i, ZrDbColumn* k, i64 v)
    {
        SetInt(m_vLive[i].row, k, v);
        m_vLive[i].held = false;
        m_vLive[i].key = v;
        Hold(i);
    }
    void AddLive(ZrDbColumn* k, i64 v)
    {
        ZrDbRowRef row = NewRow();
        m_vLive.push_back(Live{row, Get(row, k), false});
        Hold(m_vLive.size() - 1);
        WriteLive(m_vLive.size() - 1, k, v);
    }
    void RemoveLive(size_t i)
    {
        u32 slot;
        ZrDbHeap::Get()->FindRecordOwner(m_vLive[i].row.m_uRecord, &slot);
        m_pTable->DeleteRecord(m_vLive[i].row.m_uRecord, slot);
        m_vLive.erase(m_vLive.begin() + static_cast<long>(i));
    }
    // "k >= 100" ascending with offset 5 and limit 20, and descending with offset 3 and limit 7, through
    // the index, against the sorted keys of the live rows it holds.
    void ExpectRanges(ZrDbIndex* index, ZrDbColumn* k, const std::string& stage)
    {
        bool unique = index->GetKind() == ZrDbIndex::INDEX_KIND_ORDERED_UNIQUE;
        std::vector<i64> keys;
        for (const Live& l : m_vLive) {
            EXPECT_EQ(Get(l.row, k), l.key);
            if (l.held || !unique)
                keys.push_back(l.key);
        }
        std::sort(keys.begin(), keys.end());
        auto from = std::lower_bound(keys.begin(), keys.end(), 100);
        std::vector<i64> up(from, keys.end()), down(up.rbegin(), up.rend());
        struct Case
        {
            bool descending;
            u32 offset, limit;
            const std::vector<i64>& all;
        } cases[] = {{false, 5, 20, up}, {true, 3, 7, down}};
        for (const Case& c : cases) {
            ZrDbQuery q;
            q.AddCondition(Int(k, 100), CONDITION_OP_GREATER_EQUAL);
            q.AddOrderBy(k, c.descending, 1);
            q.m_uOffset = c.offset;
            q.m_uLimit = c.limit;
            std::vector<i64> want;
            for (size_t i = c.offset; i < c.all.size() && want.size() < c.limit; ++i)
                want.push_back(c.all[i]);
            q.CompileFilter();
            ZrDbRowVector out;
            bool pending = true;
            index->Select(q, &out, &pending);
            EXPECT_FALSE(pending);
            EXPECT_EQ(Values(out, k), want) << stage << " " << c.descending;
        }
    }

    ZrDb* m_pDb = nullptr;
    ZrDbTable* m_pTable = nullptr;
    std::vector<Live> m_vLive;
};

// A descriptor laid out as in an image, not owned by the index.
struct Desc
{
    alignas(4) u8 m_aBytes[8] = {};
    Desc(u32 kind, u16 column, u16 mode)
    {
        auto* d = reinterpret_cast<ZrDbIndexDesc*>(m_aBytes);
        d->m_uFlags = static_cast<u8>(kind);
        d->m_uColumnCount = 1;
        d->m_aKeys[0].m_uColumn = column;
        d->m_aKeys[0].m_uStringMode = mode;
    }
    ZrDbIndexDesc* Get() { return reinterpret_cast<ZrDbIndexDesc*>(m_aBytes); }
};
} // namespace

TEST_F(DbOrderedIndexTest, KeyOrderingsOfIntegerRows)
{
    struct Row
    {
        u16 type;
        std::vector<i64> written;
        std::vector<i64> ordered; // as read back through a signed read
    } rows[] = {
        {ZrDb::COLUMN_TYPE_INT24, {0x7FFFFF, 0, -1}, {-1, 0, 0x7FFFFF}},
        {ZrDb::COLUMN_TYPE_UINT24, {0xFFFFFF, 0x7FFFFF, 0}, {0, 0x7FFFFF, 0xFFFFFF}},
        {ZrDb::COLUMN_TYPE_INT40, {0x80000000LL, 5, -1, -0x100000000LL}, {-0x100000000LL, -1, 5, 0x80000000LL}},
        {ZrDb::COLUMN_TYPE_UINT40, {0xFF00000000LL, 0x80000000LL, 5}, {5, 0x80000000LL, 0xFF00000000LL}},
        {ZrDb::COLUMN_TYPE_INT8, {127, -128, 0}, {-128, 0, 127}},
    };
    for (const Row& r : rows) {
        ZrDb::Destroy(m_pDb);
        m_pDb = ZrDb::Create();
        m_pTable = m_pDb->CreateTable("O", 100);
        ZrDbColumn* k = m_pTable->AddColumn("k", r.type);
        ZrDbIndex* index = m_pTable->AddIndex(k, ZrDbIndex::INDEX_KIND_ORDERED_MULTI);
        ASSERT_NE(index, nullptr);
        for (i64 v : r.written) {
            ZrDbValue value;
            value.BindRecord(NewRow().m_uRecord, k);
            if (r.type == ZrDb::COLUMN_TYPE_UINT24 || r.type == ZrDb::COLUMN_TYPE_UINT40)
                value.SetUint(static_cast<u64>(v));
            else
                value.SetInt(v);
        }
        ZrDbQuery q;
        q.AddOrderBy(k, false, 1);
        ZrDbRowVector out;
        m_pTable->Select(&out, q);
        std::vector<i64> got;
        for (const ZrDbRowRef& row : out) {
            ZrDbValue value;
            value.BindRecord(row.m_uRecord, k);
            bool isUnsigned = r.type == ZrDb::COLUMN_TYPE_UINT24 || r.type == ZrDb::COLUMN_TYPE_UINT40;
            got.push_back(isUnsigned ? static_cast<i64>(value.GetUint()) : value.GetInt());
        }
        EXPECT_EQ(got, r.ordered) << r.type;
        EXPECT_TRUE(Ordered(index)->CheckIntegrity());
    }
}

TEST_F(DbOrderedIndexTest, InstanceChoiceByTypeAndMode)
{
    struct Row
    {
        u16 type;
        u32 mode;
        u32 row;
        u32 boundMode;
    } rows[] = {
        {ZrDb::COLUMN_TYPE_UINT32, 1, 4, 1},   {ZrDb::COLUMN_TYPE_INT32, 2, 12, 1},  {148, 1, 4, 1},
        {164, 3, 17, 1},                        {164, 2, 18, 1 + 1},                   {209, 6, 24, 6},
        {180, 5, 27, 5},                        {228, 1, 29, 1},                       {36, 1, 33, 1},
        {100, 1, 34, 1},                        {113, 1, 35, 1},                       {117, 1, 36, 1},
        {241, 1, 37, 1},                        {ZrDb::COLUMN_TYPE_INT64, 1, 16, 1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ZrDbIndexKey::RowOf(r.type, r.mode), r.row) << r.type << " " << r.mode;
        EXPECT_EQ(ZrDbTypeOps::BoundMode(r.mode, r.type), r.boundMode) << r.type << " " << r.mode;
    }
}

TEST_F(DbOrderedIndexTest, UniqueNoCaseTextHoldsOneOfTwoSpellings)
{
    ZrDbColumn* s = m_pTable->AddColumn("s", ZrDb::COLUMN_TYPE_STRING8);
    Desc desc(ZrDbIndex::INDEX_KIND_ORDERED_UNIQUE, 0, 2);
    ZrDbIndex* index = ZrDbOrderedUniqueIndex::Create(desc.Get(), m_pTable);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(Ordered(index)->GetKey().m_uMode, 2u);
    ZrDbRowRef a = NewRow(), b = NewRow();
    ZrDbValue v;
    v.BindRecord(a.m_uRecord, s);
    v.SetText8("abc");
    v.BindRecord(b.m_uRecord, s);
    v.SetText8("ABC");
    index->Insert(a.m_uRecord);
    index->Insert(b.m_uRecord);
    EXPECT_EQ(index->GetCount(), 1u);
    index->Erase(b.m_uRecord); // refused: the held "abc" stays
    EXPECT_EQ(index->GetCount(), 1u);
    index->Erase(a.m_uRecord);
    EXPECT_EQ(index->GetCount(), 0u);
    delete index;

    Desc mode3(ZrDbIndex::INDEX_KIND_ORDERED_UNIQUE, 0, 3);
    index = ZrDbOrderedUniqueIndex::Create(mode3.Get(), m_pTable);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(Ordered(index)->GetKey().m_uMode, 1u);
    index->Insert(a.m_uRecord);
    index->Insert(b.m_uRecord);
    EXPECT_EQ(index->GetCount(), 2u);
    delete index;
}

TEST_F(DbOrderedIndexTest, MultiDistinctCountsThroughErasures)
{
    ZrDbColumn* k = m_pTable->AddColumn("k", ZrDb::COLUMN_TYPE_INT32);
    auto* index = static_cast<ZrDbOrderedMultiIndex*>(m_pTable->AddIndex(k, ZrDbIndex::INDEX_KIND_ORDERED_MULTI));
    ASSERT_NE(index, nullptr);
    std::vector<ZrDbRowRef> rows;
    for (i64 x : {5, 5, 7}) {
        rows.push_back(NewRow());
        SetInt(rows.back(), k, x);
    }
    EXPECT_EQ(index->GetDistinctCount(), 2u);
    u32 expected[] = {2, 1, 0};
    for (u32 i = 0; i < 3; ++i) {
        u32 slot;
        ZrDbHeap::Get()->FindRecordOwner(rows[i].m_uRecord, &slot);
        m_pTable->DeleteRecord(rows[i].m_uRecord, slot);
        EXPECT_EQ(index->GetDistinctCount(), expected[i]) << i;
        EXPECT_TRUE(index->CheckIntegrity());
    }
    EXPECT_EQ(index->GetCount(), 0u);
}

TEST_F(DbOrderedIndexTest, MultiRangeWithOffsetLimitAndDirection)
{
    ZrDbColumn* k = m_pTable->AddColumn("k", ZrDb::COLUMN_TYPE_INT32);
    ASSERT_NE(m_pTable->AddIndex(k, ZrDbIndex::INDEX_KIND_ORDERED_MULTI), nullptr);
    for (i64 x : {9, 11, 12, 13, 14, 15, 16})
        SetInt(NewRow(), k, x);
    for (bool descending : {false, true}) {
        ZrDbQuery q;
        q.AddCondition(Int(k, 10), CONDITION_OP_GREATER);
        q.m_uOffset = 2;
        q.m_uLimit = 3;
        if (descending)
            q.AddOrderBy(k, true, 1);
        ZrDbRowVector out;
        m_pTable->Select(&out, q);
        EXPECT_EQ(Values(out, k), descending ? std::vector<i64>({14, 13, 12}) : std::vector<i64>({13, 14, 15}));
        EXPECT_EQ(m_pTable->Count(q), 3u);
    }
}

TEST_F(DbOrderedIndexTest, MultiEqualKeysKeepInsertionOrderAndNullsComeFirst)
{
    ZrDbColumn* k = m_pTable->AddColumn("k", ZrDb::COLUMN_TYPE_INT32);
    ZrDbColumn* id = m_pTable->AddColumn("id", ZrDb::COLUMN_TYPE_INT32);
    auto* index = static_cast<ZrDbOrderedMultiIndex*>(m_pTable->AddIndex(k, ZrDbIndex::INDEX_KIND_ORDERED_MULTI));
    ZrDbRowRef a = NewRow(), b = NewRow(), c = NewRow(), n = NewRow();
    SetInt(a, id, 1);
    SetInt(b, id, 2);
    SetInt(c, id, 3);
    SetInt(n, id, 4);
    for (ZrDbRowRef r : {a, b, c})
        SetInt(r, k, 3);
    SetNull(n, k);
    SetInt(a, k, 3); // a rewrite moves a behind c
    EXPECT_EQ(index->GetDistinctCount(), 2u);
    for (bool descending : {false, true}) {
        ZrDbQuery q;
        q.AddOrderBy(k, descending, 1);
        ZrDbRowVector out;
        m_pTable->Select(&out, q);
        EXPECT_EQ(Values(out, id), descending ? std::vector<i64>({1, 3, 2, 4}) : std::vector<i64>({4, 2, 3, 1}));
    }
    EXPECT_TRUE(index->CheckIntegrity());
}

TEST_F(DbOrderedIndexTest, MultiEstimateCost)
{
    ZrDbColumn* k = m_pTable->AddColumn("k", ZrDb::COLUMN_TYPE_INT32);
    ZrDbColumn* o = m_pTable->AddColumn("o", ZrDb::COLUMN_TYPE_INT32);
    ZrDbIndex* index = m_pTable->AddIndex(k, ZrDbIndex::INDEX_KIND_ORDERED_MULTI);
    for (int i = 0; i < 100; ++i)
        SetInt(NewRow(), k, i % 25);
    ZrDbQuery none, eq, gt, both, other;
    eq.AddCondition(Int(k, 3), CONDITION_OP_EQUAL);
    gt.AddCondition(Int(k, 3), CONDITION_OP_GREATER);
    both.AddCondition(Int(k, 3), CONDITION_OP_GREATER);
    both.AddCondition(Int(k, 9), CONDITION_OP_LESS);
    other.AddCondition(Int(o, 3), CONDITION_OP_EQUAL);
    EXPECT_EQ(index->EstimateCost(none), 0xFFFFFFFFu);
    EXPECT_EQ(index->EstimateCost(eq), 80u);
    EXPECT_EQ(index->EstimateCost(gt), 320u);
    EXPECT_EQ(index->EstimateCost(both), 160u);
    EXPECT_EQ(index->EstimateCost(other), 0xFFFFFFFFu);
}

TEST_F(DbOrderedIndexTest, UniqueRangeDescendingAndSecondSortKey)
{
    ZrDbColumn* k = m_pTable->AddColumn("k", ZrDb::COLUMN_TYPE_INT32);
    ZrDbColumn* o = m_pTable->AddColumn("o", ZrDb::COLUMN_TYPE_INT32);
    ZrDbIndex* index = m_pTable->AddIndex(k, ZrDbIndex::INDEX_KIND_ORDERED_UNIQUE);
    for (int i = 1; i <= 10; ++i) {
        ZrDbRowRef r = NewRow();
        SetInt(r, k, i);
        SetInt(r, o, 100 - i);
    }
    ZrDbQuery q;
    q.AddCondition(Int(k, 3), CONDITION_OP_GREATER);
    q.AddCondition(Int(k, 8), CONDITION_OP_LESS_EQUAL);
    q.AddOrderBy(k, true, 1);
    q.m_uOffset = 1;
    q.m_uLimit = 2;
    ZrDbRowVector out;
    bool pending = true;
    index->Select(q, &out, &pending);
    EXPECT_EQ(Values(out, k), std::vector<i64>({7, 6}));
    EXPECT_FALSE(pending);
    EXPECT_EQ(index->CountMatches(q), 2u);

    q.AddOrderBy(o, false, 1);
    out.clear();
    pending = true;
    index->Select(q, &out, &pending);
    EXPECT_EQ(Values(out, k), std::vector<i64>({8, 7, 6, 5, 4}));
    EXPECT_TRUE(pending);
    out.clear();
    m_pTable->Select(&out, q);
    EXPECT_EQ(Values(out, k), std::vector<i64>({7, 6}));
}

TEST_F(DbOrderedIndexTest, UniqueCostOrderEqualityAndRefusal)
{
    ZrDbColumn* k = m_pTable->AddColumn("k", ZrDb::COLUMN_TYPE_INT32);
    ZrDbColumn* o = m_pTable->AddColumn("o", ZrDb::COLUMN_TYPE_INT32);
    auto* index = static_cast<ZrDbOrderedUniqueIndex*>(m_pTable->AddIndex(k, ZrDbIndex::INDEX_KIND_ORDERED_UNIQUE));
    ZrDbRowRef a = NewRow(), dup = NewRow();
    SetInt(a, k, 4);
    SetInt(a, o, 1);
    SetInt(dup, k, 4);
    EXPECT_EQ(index->GetCount(), 1u); // the duplicate is refused
    ZrDbQuery none, eq, gt, both, other, sortOther, sortOtherEq;
    eq.AddCondition(Int(k, 4), CONDITION_OP_EQUAL);
    gt.AddCondition(Int(k, 3), CONDITION_OP_GREATER);
    both.AddCondition(Int(k, 3), CONDITION_OP_GREATER);
    both.AddCondition(Int(k, 9), CONDITION_OP_LESS);
    other.AddCondition(Int(o, 3), CONDITION_OP_EQUAL);
    sortOther.AddOrderBy(o, false, 1);
    sortOtherEq.AddOrderBy(o, false, 1);
    sortOtherEq.AddCondition(Int(k, 4), CONDITION_OP_EQUAL);
    struct Row
    {
        ZrDbQuery* q;
        u32 cost;
        bool order;
    } rows[] = {{&none, 0xFFFFFFFFu, true}, {&eq, 8, true},           {&gt, 80, true},
                {&both, 40, true},          {&other, 0xFFFFFFFFu, true}, {&sortOther, 0xFFFFFFFFu, false},
                {&sortOtherEq, 8, true}};
    for (const Row& r : rows) {
        EXPECT_EQ(index->EstimateCost(*r.q), r.cost);
        EXPECT_EQ(index->ProvidesOrder(*r.q), r.order);
    }
    ZrDbRowVector out;
    bool pending = true;
    index->Select(eq, &out, &pending);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].m_uRecord, a.m_uRecord);
    EXPECT_FALSE(pending);
    eq.m_uOffset = 1;
    out.clear();
    pending = true;
    index->Select(eq, &out, &pending);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(pending);
    eq.m_uOffset = 0;
    eq.AddCondition(Int(o, 2), CONDITION_OP_EQUAL);
    out.clear();
    index->Select(eq, &out, &pending);
    EXPECT_TRUE(out.empty());
    // The refused duplicate's erasure leaves the held record; a key write moves the held one.
    u32 slot;
    ZrDbHeap::Get()->FindRecordOwner(dup.m_uRecord, &slot);
    m_pTable->DeleteRecord(dup.m_uRecord, slot);
    EXPECT_EQ(index->GetCount(), 1u);
    SetInt(a, k, 9);
    ZrDbQuery at9;
    at9.AddCondition(Int(k, 9), CONDITION_OP_EQUAL);
    EXPECT_EQ(index->CountMatches(at9), 1u);
    ZrDbQuery at4;
    at4.AddCondition(Int(k, 4), CONDITION_OP_EQUAL);
    EXPECT_EQ(index->CountMatches(at4), 0u);
    // Unmerged conditions: the equality wins over a bound put ahead of it, split or not.
    for (bool withOther : {false, true}) {
        ZrDbQuery mixed;
        mixed.AppendCondition(Int(k, 20), CONDITION_OP_GREATER, 1);
        mixed.AppendCondition(Int(k, 9), CONDITION_OP_EQUAL, 1);
        if (withOther)
            mixed.AppendCondition(Int(o, 1), CONDITION_OP_EQUAL, 1);
        mixed.CompileFilter();
        EXPECT_EQ(index->CountMatches(mixed), 1u) << withOther;
    }
    EXPECT_TRUE(index->CheckIntegrity());
}

TEST_F(DbOrderedIndexTest, FallbackKeyTypeTreatsEveryKeyAsEqual)
{
    ZrDbColumn* b = m_pTable->AddColumn("b", 241);
    ZrDbColumn* k = m_pTable->AddColumn("k", ZrDb::COLUMN_TYPE_INT32);
    ZrDbIndex* multi = m_pTable->AddIndex(b, ZrDbIndex::INDEX_KIND_ORDERED_MULTI);
    ZrDbIndex* unique = m_pTable->AddIndex(b, ZrDbIndex::INDEX_KIND_ORDERED_UNIQUE);
    for (int i = 0; i < 3; ++i)
        SetInt(NewRow(), k, i);
    EXPECT_EQ(multi->GetCount(), 3u);
    EXPECT_EQ(static_cast<ZrDbOrderedMultiIndex*>(multi)->GetDistinctCount(), 1u);
    EXPECT_EQ(unique->GetCount(), 1u);
    ZrDbValue operand(b);
    operand.SetBytes("x", 1);
    struct Row
    {
        u32 op;
        u32 multiCount;
    } rows[] = {{1, 3}, {2, 0}, {3, 3}, {4, 0}, {5, 3}};
    for (const Row& r : rows) {
        ZrDbQuery q;
        q.AppendCondition(operand, r.op, 1);
        q.CompileFilter();
        EXPECT_EQ(multi->CountMatches(q), r.multiCount) << r.op;
    }
}

// Random tables and queries: every index kind answers as a model of the query does.
// Integer keys descend by words read from the records; every pair orders as the column's compare says.
TEST_F(DbOrderedIndexTest, IntegerKeyWordsOrderAsTheCompare)
{
    const u16 types[] = {1, 2, 3, 4, 5, 6, 7, 8, 17, 18, 19, 20, 21, 22, 23, 24, 65, 68, 129, 131, 148};
    const i64 values[] = {0, 1, -1, 2, 127, 128, -128, -129, 255, 256, 0x7FFF, 0x8000, -0x8000, 0xFFFF, 0x7FFFFF,
                          0x800000, -0x800000, 0xFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF - 1, 0xFFFFFFFFLL, 0x100000000LL,
                          -0x100000000LL, 0x7FFFFFFFFFLL, 0x8000000000LL, -0x8000000000LL, 0x123456789ABCLL,
                          INT64_MAX, INT64_MIN, -2};
    for (u16 type : types) {
        for (bool nullable : {true, false}) {
            ZrDb::Destroy(m_pDb);
            m_pDb = ZrDb::Create();
            m_pTable = m_pDb->CreateTable("W", 1000);
            ZrDbColumn* c = m_pTable->AddColumn("k", type);
            ASSERT_NE(c, nullptr) << type;
            if (!nullable) {
                c->m_pDesc->m_uFlags &= ~ZrDbColumnDesc::FLAG_NULLABLE;
                m_pTable->UpdateLayout();
            }
            ZrDbIndexKey key;
            key.Bind(c, 1);
            ASSERT_TRUE(key.HasWord()) << type;
            std::vector<u32> records;
            for (i64 v : values) {
                ZrDbRowRef row = NewRow();
                ZrDbValue value;
                value.BindRecord(row.m_uRecord, c);
                value.SetInt(v);
                records.push_back(row.m_uRecord);
            }
            if (nullable) {
                ZrDbRowRef row = NewRow();
                SetNull(row, c);
                records.push_back(row.m_uRecord);
            }
            bool wide = (type & 0xF) >= 5 && (type & 0xF) <= 8;
            for (u32 a : records) {
                for (u32 b : records) {
                    u64 word;
                    bool has = key.WordOf(key.Of(b), &word);
                    ASSERT_EQ(has, !(wide && nullable)) << type;
                    if (!has)
                        continue;
                    u64 wa = key.WordOfRecord(a);
                    i32 byWords = wa < word ? -1 : wa > word ? 1 : 0;
                    i32 r = key.Compare(key.Of(a), key.Of(b));
                    i32 byCompare = r < 0 ? -1 : r > 0 ? 1 : 0;
                    ASSERT_EQ(byWords, byCompare) << type << " " << nullable << " " << a << " " << b;
                }
            }
        }
    }
    // Keys without words: floats, texts, dates, references and the fallback.
    for (u16 type : {36, 164, 114, 100, 241}) {
        ZrDb::Destroy(m_pDb);
        m_pDb = ZrDb::Create();
        m_pTable = m_pDb->CreateTable("W", 1000);
        ZrDbColumn* c = m_pTable->AddColumn("k", type);
        ASSERT_NE(c, nullptr) << type;
        ZrDbIndexKey key;
        key.Bind(c, 1);
        EXPECT_FALSE(key.HasWord()) << type;
    }
}

TEST_F(DbOrderedIndexTest, RandomQueriesMatchTheModel)
{
    std::mt19937 rng(1234);
    // 32-bit keys descend by words, nullable 64-bit ones by the generic compare.
    const u16 keyTypes[] = {ZrDb::COLUMN_TYPE_INT32, ZrDb::COLUMN_TYPE_INT64, ZrDb::COLUMN_TYPE_UINT16,
                            ZrDb::COLUMN_TYPE_INT24};
    const u32 kinds[] = {ZrDbIndex::INDEX_KIND_ORDERED_MULTI, ZrDbIndex::INDEX_KIND_ORDERED_UNIQUE};
    for (u32 run = 0; run < 8; ++run) {
        u16 keyType = keyTypes[run / 2];
        u32 kind = kinds[run % 2];
        for (int round = 0; round < 8; ++round) {
            ZrDb::Destroy(m_pDb);
            m_pDb = ZrDb::Create();
            m_pTable = m_pDb->CreateTable("R", 10000);
            ZrDbColumn* k = m_pTable->AddColumn("k", keyType);
            ZrDbColumn* id = m_pTable->AddColumn("id", ZrDb::COLUMN_TYPE_INT32);
            ZrDbColumn* y = m_pTable->AddColumn("y", ZrDb::COLUMN_TYPE_INT32);
            auto* index = Ordered(m_pTable->AddIndex(k, kind));
            bool unique = kind == ZrDbIndex::INDEX_KIND_ORDERED_UNIQUE;
            struct Rec
            {
                i64 k; // -999 for null
                i64 id, y;
            };
            std::vector<Rec> model;
            int n = 1 + static_cast<int>(rng() % 200);
            std::vector<i64> pool;
            for (int i = 0; i < 400; ++i)
                pool.push_back(i);
            std::shuffle(pool.begin(), pool.end(), rng);
            for (int i = 0; i < n; ++i) {
                ZrDbRowRef r = NewRow();
                Rec rec{unique ? pool[i] : static_cast<i64>(rng() % 30), i, static_cast<i64>(rng() % 3)};
                if (!unique && rng() % 10 == 0)
                    rec.k = -999;
                SetInt(r, id, rec.id);
                SetInt(r, y, rec.y);
                if (rec.k == -999)
                    SetNull(r, k);
                else
                    SetInt(r, k, rec.k);
                model.push_back(rec);
            }
            ASSERT_TRUE(index->CheckIntegrity());
            for (int qi = 0; qi < 60; ++qi) {
                ZrDbQuery q;
                i64 lo = -1000, hi = 1000, eq = -2000;
                i64 a = static_cast<i64>(rng() % (unique ? 400 : 30));
                switch (rng() % 5) {
                case 0:
                    q.AddCondition(Int(k, a), CONDITION_OP_EQUAL);
                    eq = a;
                    break;
                case 1:
                    q.AddCondition(Int(k, a), CONDITION_OP_GREATER);
                    lo = a + 1;
                    break;
                case 2:
                    q.AddCondition(Int(k, a), CONDITION_OP_GREATER_EQUAL);
                    q.AddCondition(Int(k, a + 10), CONDITION_OP_LESS);
                    lo = a;
                    hi = a + 9;
                    break;
                case 3:
                    q.AddCondition(Int(k, a), CONDITION_OP_LESS_EQUAL);
                    hi = a;
                    break;
                default:
                    break;
                }
                bool filterY = rng() % 2 == 0;
                if (filterY)
                    q.AddCondition(Int(y, 1), CONDITION_OP_EQUAL);
                bool descending = rng() % 2 == 0;
                q.AddOrderBy(k, descending, 1);
                bool byId = !unique || rng() % 2 == 0;
                if (byId)
                    q.AddOrderBy(id, descending, 1);
                q.m_uOffset = rng() % 4;
                q.m_uLimit = rng() % 3 == 0 ? ZrDbQuery::NO_LIMIT : 1 + rng() % 20;

                std::vector<Rec> want;
                for (const Rec& r : model) {
                    bool keyOk = eq != -2000 ? r.k == eq : (r.k == -999 ? lo == -1000 : r.k >= lo && r.k <= hi);
                    if (keyOk && (!filterY || r.y == 1))
                        want.push_back(r);
                }
                std::sort(want.begin(), want.end(), [&](const Rec& x, const Rec& z) {
                    if (x.k != z.k)
                        return descending ? x.k > z.k : x.k < z.k;
                    return descending ? x.id > z.id : x.id < z.id;
                });
                std::vector<i64> wantIds;
                for (size_t i = q.m_uOffset; i < want.size() && wantIds.size() < q.m_uLimit; ++i)
                    wantIds.push_back(want[i].id);

                ZrDbRowVector out;
                m_pTable->Select(&out, q);
                EXPECT_EQ(Values(out, id), wantIds) << keyType << " " << kind << " " << round << " " << qi;
                if (!q.m_vConditions.empty() || q.m_uOffset != 0 || q.m_uLimit != ZrDbQuery::NO_LIMIT) {
                    EXPECT_EQ(m_pTable->Count(q), wantIds.size()) << keyType << " " << kind << " " << round << " " << qi;
                }
            }
        }
    }
}

// NaN compares equal to everything: the walks stay bounded and every record can still be erased.
TEST_F(DbOrderedIndexTest, NanKeysAndOperandsStayBounded)
{
    ZrDbColumn* f = m_pTable->AddColumn("f", ZrDb::COLUMN_TYPE_FLOAT);
    ZrDbIndex* multi = m_pTable->AddIndex(f, ZrDbIndex::INDEX_KIND_ORDERED_MULTI);
    ZrDbIndex* unique = m_pTable->AddIndex(f, ZrDbIndex::INDEX_KIND_ORDERED_UNIQUE);
    std::vector<ZrDbRowRef> rows;
    for (f32 x : {3.0f, NAN, 1.0f, 7.0f, NAN, 2.0f, 9.0f, 5.0f}) {
        rows.push_back(NewRow());
        ZrDbValue v;
        v.BindRecord(rows.back().m_uRecord, f);
        v.SetFloat(x);
    }
    EXPECT_EQ(multi->GetCount(), 8u);
    for (u32 op = CONDITION_OP_EQUAL; op <= CONDITION_OP_LESS_EQUAL; ++op) {
        for (f32 operand : {NAN, 4.0f}) {
            ZrDbValue v(f);
            v.SetFloat(operand);
            for (bool descending : {false, true}) {
                ZrDbQuery q;
                q.AppendCondition(v, op, 1);
                q.AddOrderBy(f, descending, 1);
                q.CompileFilter();
                ZrDbRowVector out;
                bool pending = true;
                multi->Select(q, &out, &pending);
                EXPECT_LE(out.size(), 8u);
                EXPECT_LE(multi->CountMatches(q), 8u);
                out.clear();
                pending = true;
                unique->Select(q, &out, &pending);
                EXPECT_LE(out.size(), unique->GetCount());
            }
        }
    }
    for (const ZrDbRowRef& r : rows) {
        u32 slot;
        ZrDbHeap::Get()->FindRecordOwner(r.m_uRecord, &slot);
        m_pTable->DeleteRecord(r.m_uRecord, slot);
    }
    EXPECT_EQ(multi->GetCount(), 0u);
    EXPECT_EQ(static_cast<ZrDbOrderedMultiIndex*>(multi)->GetDistinctCount(), 0u);
    EXPECT_EQ(unique->GetCount(), 0u);
}

// Many key writes and deletions keep the tree balanced, sized and every record findable.
TEST_F(DbOrderedIndexTest, ChurnKeepsTheTreeSound)
{
    ZrDbColumn* k = m_pTable->AddColumn("k", ZrDb::COLUMN_TYPE_INT32);
    ZrDbIndex* multi = m_pTable->AddIndex(k, ZrDbIndex::INDEX_KIND_ORDERED_MULTI);
    ZrDbIndex* unique = m_pTable->AddIndex(k, ZrDbIndex::INDEX_KIND_ORDERED_UNIQUE);
    std::mt19937 rng(99);
    for (int step = 0; step < 3000; ++step) {
        u32 action = rng() % 10;
        if (action < 5 || m_vLive.empty()) {
            AddLive(k, rng() % 500);
        } else if (action < 8) {
            size_t i = rng() % m_vLive.size();
            WriteLive(i, k, rng() % 500);
        } else {
            RemoveLive(rng() % m_vLive.size());
        }
        if (step % 100 == 0) {
            ASSERT_TRUE(Ordered(multi)->CheckIntegrity()) << step;
            ASSERT_TRUE(Ordered(unique)->CheckIntegrity()) << step;
            // Queries between the writes: some find the nodes in key order, some after changes.
            ExpectRanges(multi, k, std::to_string(step));
            ExpectRanges(unique, k, std::to_string(step));
            ASSERT_TRUE(Ordered(multi)->CheckIntegrity()) << step;
        }
    }
    EXPECT_EQ(multi->GetCount(), m_vLive.size());
    EXPECT_TRUE(Ordered(multi)->CheckIntegrity());
    EXPECT_TRUE(Ordered(unique)->CheckIntegrity());
    ZrDbQuery all;
    all.AddOrderBy(k, true, 1);
    all.m_uOffset = 7;
    all.m_uLimit = 50;
    ZrDbRowVector out;
    m_pTable->Select(&out, all);
    std::vector<i64> keys = Values(out, k);
    EXPECT_TRUE(std::is_sorted(keys.rbegin(), keys.rend()));
}

// Growing, shrinking to nothing and growing again moves the nodes into key order several times; every
// stage keeps the tree sound and the ranges right.
TEST_F(DbOrderedIndexTest, GrowShrinkAndGrowAgain)
{
    ZrDbColumn* k = m_pTable->AddColumn("k", ZrDb::COLUMN_TYPE_INT32);
    ZrDbIndex* multi = m_pTable->AddIndex(k, ZrDbIndex::INDEX_KIND_ORDERED_MULTI);
    ZrDbIndex* unique = m_pTable->AddIndex(k, ZrDbIndex::INDEX_KIND_ORDERED_UNIQUE);
    auto check = [&](const char* stage) {
        ASSERT_TRUE(Ordered(multi)->CheckIntegrity()) << stage;
        ASSERT_TRUE(Ordered(unique)->CheckIntegrity()) << stage;
        ASSERT_EQ(multi->GetCount(), m_vLive.size()) << stage;
        ExpectRanges(multi, k, stage);
        ExpectRanges(unique, k, stage);
        ASSERT_TRUE(Ordered(multi)->CheckIntegrity()) << stage;
    };
    auto add = [&](u32 n, u32 seed) {
        for (u32 i = 0; i < n; ++i)
            AddLive(k, static_cast<i64>((i * 7919u + seed) % 5000u));
    };
    auto remove = [&](size_t keep) {
        while (m_vLive.size() > keep)
            RemoveLive(m_vLive.size() - 1);
    };
    add(3000, 1);
    check("grown");
    remove(40);
    check("shrunk");
    remove(0);
    check("empty");
    EXPECT_EQ(unique->GetCount(), 0u);
    add(700, 3);
    check("grown again");
}

TEST_F(DbOrderedIndexTest, MultiIndexMadeOverExistingRecordsMatchesOneMadeFirst)
{
    // An index made over a table's records fills in one go (sorted, where the key's order is total); its
    // order, equal keys in table order, nulls first, and its distinct count must be those of an index
    // that took the records one by one. Float keys with NaN take the one-by-one path.
    struct Case
    {
        u16 type;
        std::vector<f64> keys; // NAN for null
    };
    const f64 nan = std::nan("");
    const Case cases[] = {
        {ZrDb::COLUMN_TYPE_INT32, {5, 3, nan, 5, 1, 3, 5, nan, 2, -4}},
        {ZrDb::COLUMN_TYPE_UINT8, {7, 7, 7, 0, 255, 7, 0}},
        {ZrDb::COLUMN_TYPE_INT64, {nan, 4, 4, -1, nan, 4, 9}},
        {ZrDb::COLUMN_TYPE_FLOAT, {1.5, nan, 0.5, 1.5, -2, 0.5}},
        // Integer and reference keys sort by one word each: signs, the top bit and nulls must order as the compare.
        {ZrDb::COLUMN_TYPE_INT16, {-32768, 7, nan, -1, 7, 32767, -32768, 0}},
        {ZrDb::COLUMN_TYPE_UINT32, {4294967295.0, 1, nan, 2147483648.0, 1, 0, nan, 2147483647.0}},
        {ZrDb::COLUMN_TYPE_REFERENCE, {9, 3, nan, 9, 4294967295.0, 3, 2147483649.0, nan, 1}},
    };
    for (const Case& c : cases) {
        std::vector<i64> ids[2];
        u32 distinct[2] = {0, 0};
        for (u32 late = 0; late < 2; ++late) {
            ZrDbTable* t = m_pDb->CreateTable(late ? "Late" : "Early", 1000);
            ZrDbColumn* k = t->AddColumn("k", c.type);
            ZrDbColumn* id = t->AddColumn("id", ZrDb::COLUMN_TYPE_INT32);
            ZrDbOrderedMultiIndex* index = nullptr;
            if (!late)
                index = static_cast<ZrDbOrderedMultiIndex*>(t->AddIndex(k, ZrDbIndex::INDEX_KIND_ORDERED_MULTI));
            for (u32 i = 0; i < c.keys.size(); ++i) {
                ZrDbRowRef row;
                ASSERT_TRUE(t->NewRecord(&row));
                SetInt(row, id, i);
                ZrDbValue v;
                v.BindRecord(row.m_uRecord, k);
                bool isNull = std::isnan(c.keys[i]) && c.type != ZrDb::COLUMN_TYPE_FLOAT;
                if (isNull)
                    v.SetNull();
                else if (c.type == ZrDb::COLUMN_TYPE_FLOAT)
                    v.SetFloat(static_cast<f32>(c.keys[i]));
                else if (c.type == ZrDb::COLUMN_TYPE_REFERENCE)
                    v.SetRecord(static_cast<u32>(c.keys[i]));
                else
                    v.SetInt(static_cast<i64>(c.keys[i]));
            }
            if (late)
                index = static_cast<ZrDbOrderedMultiIndex*>(t->AddIndex(k, ZrDbIndex::INDEX_KIND_ORDERED_MULTI));
            ASSERT_NE(index, nullptr);
            EXPECT_TRUE(index->CheckIntegrity()) << c.type;
            distinct[late] = index->GetDistinctCount();
            ZrDbQuery q;
            q.AddOrderBy(k, false, 1);
            // The index's own walk, not the table's: a table sort would hide a wrong order in the index.
            ZrDbRowVector out;
            bool sortPending = false;
            index->Select(q, &out, &sortPending);
            for (const ZrDbRowRef& r : out) {
                ZrDbValue v;
                v.BindRecord(r.m_uRecord, id);
                ids[late].push_back(v.GetInt());
            }
            // The filled tree keeps working: one more record goes behind its equals.
            ZrDbRowRef extra;
            ASSERT_TRUE(t->NewRecord(&extra));
            EXPECT_TRUE(index->CheckIntegrity()) << c.type;
            EXPECT_EQ(index->GetCount(), c.keys.size() + 1) << c.type;
        }
        EXPECT_EQ(ids[1], ids[0]) << c.type;
        EXPECT_EQ(distinct[1], distinct[0]) << c.type;
        EXPECT_EQ(ids[0].size(), c.keys.size()) << c.type;
    }
}

TEST_F(DbOrderedIndexTest, FilledTreesKeepTheBalanceRulesAtEverySize)
{
    // A tree built in one go colours its deepest level red; every size must keep the balance rules, and
    // erasing and inserting afterwards must keep them too.
    ZrDbColumn* k = m_pTable->AddColumn("k", ZrDb::COLUMN_TYPE_INT32);
    std::vector<ZrDbRowRef> rows;
    for (u32 n = 1; n <= 70; ++n) {
        rows.push_back(NewRow());
        SetInt(rows.back(), k, static_cast<i64>((n * 37) % 11));
        auto* index = static_cast<ZrDbOrderedMultiIndex*>(m_pTable->AddIndex(k, ZrDbIndex::INDEX_KIND_ORDERED_MULTI));
        ASSERT_NE(index, nullptr);
        ASSERT_TRUE(index->CheckIntegrity()) << n;
        EXPECT_EQ(index->GetCount(), n);
        SetInt(rows[n / 2], k, 5);
        EXPECT_TRUE(index->CheckIntegrity()) << n;
        m_pTable->m_vIndexes.pop_back();
        delete index;
    }
}
