// ZrDbQuery tests: condition merging, filters, scans with offset and limit, sorting, and the choice among indexes.
#include "db/ZrDbQuery.h"

#include "core/ZrLogger.h"
#include "db/ZrDbHeap.h"
#include "db/ZrDbIndex.h"
#include "db/ZrIntroSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
class DbQueryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        m_pDb = ZrDb::Create();
        m_pTable = m_pDb->CreateTable("Q", 1000);
        m_pX = m_pTable->AddColumn("x", ZrDb::COLUMN_TYPE_INT32);
        m_pY = m_pTable->AddColumn("y", ZrDb::COLUMN_TYPE_INT32);
        m_pS = m_pTable->AddColumn("s", ZrDb::COLUMN_TYPE_STRING8);
        m_pF = m_pTable->AddColumn("f", ZrDb::COLUMN_TYPE_FLOAT);
    }
    void TearDown() override { ZrDb::Destroy(m_pDb); }

    ZrDbRowRef Row(i64 x, i64 y = 0)
    {
        ZrDbRowRef row;
        EXPECT_TRUE(m_pTable->NewRecord(&row));
        ZrDbValue v;
        v.BindRecord(row.m_uRecord, m_pX);
        v.SetInt(x);
        v.BindRecord(row.m_uRecord, m_pY);
        v.SetInt(y);
        return row;
    }
    ZrDbValue Int(ZrDbColumn* c, i64 x)
    {
        ZrDbValue v(c);
        v.SetInt(x);
        return v;
    }
    i64 X(const ZrDbRowRef& row, ZrDbColumn* c = nullptr)
    {
        ZrDbValue v;
        v.BindRecord(row.m_uRecord, c ? c : m_pX);
        return v.IsNull() ? -999 : v.GetInt();
    }
    std::vector<i64> Xs(const ZrDbRowVector& rows, ZrDbColumn* c = nullptr)
    {
        std::vector<i64> out;
        for (const ZrDbRowRef& r : rows)
            out.push_back(X(r, c));
        return out;
    }
    struct Cond
    {
        u32 op;
        i64 value;
    };
    std::vector<Cond> Conditions(const ZrDbQuery& q)
    {
        std::vector<Cond> out;
        for (const ZrDbCondition* c : q.m_vConditions)
            out.push_back({c->m_eOp, c->m_eOp == 0 ? 0 : c->m_kValue.GetInt()});
        return out;
    }

    ZrDb* m_pDb = nullptr;
    ZrDbTable* m_pTable = nullptr;
    ZrDbColumn *m_pX, *m_pY, *m_pS, *m_pF;
};

} // namespace

TEST_F(DbQueryTest, MergingConditionsOnOneColumn)
{
    struct Step
    {
        u32 op;
        i64 v;
    };
    struct Case
    {
        std::vector<Step> add;
        std::vector<std::pair<u32, i64>> result; // op 0 alone: never
    } cases[] = {
        {{{3, 5}, {5, 5}}, {{1, 5}}},
        {{{2, 5}, {4, 3}}, {{0, 0}}},
        {{{1, 5}, {1, 5}}, {{1, 5}}},
        {{{1, 5}, {1, 6}}, {{0, 0}}},
        {{{2, 3}, {2, 7}}, {{2, 7}}},
        {{{3, 7}, {2, 7}}, {{2, 7}}},
        {{{2, 7}, {3, 7}}, {{2, 7}}},
        {{{4, 7}, {5, 7}}, {{4, 7}}},
        {{{5, 7}, {4, 9}}, {{5, 7}}},
        {{{2, 1}, {4, 9}}, {{2, 1}, {4, 9}}},
        {{{3, 1}, {5, 9}}, {{3, 1}, {5, 9}}},
        {{{3, 9}, {5, 1}}, {{0, 0}}},
        {{{1, 5}, {2, 4}}, {{1, 5}}},
        {{{1, 5}, {2, 5}}, {{0, 0}}},
        {{{1, 5}, {3, 6}}, {{0, 0}}},
        {{{1, 5}, {4, 6}}, {{1, 5}}},
        {{{1, 5}, {4, 5}}, {{0, 0}}},
        {{{1, 5}, {5, 4}}, {{0, 0}}},
        {{{5, 5}, {1, 5}}, {{1, 5}}},
        {{{2, 5}, {4, 3}, {1, 4}}, {{0, 0}}},
        {{{3, 2}, {5, 8}, {1, 4}}, {{1, 4}}},
    };
    for (const Case& c : cases) {
        ZrDbQuery q;
        for (const Step& s : c.add)
            q.AddCondition(Int(m_pX, s.v), s.op);
        auto got = Conditions(q);
        ASSERT_EQ(got.size(), c.result.size()) << c.add.size() << " " << c.add[0].op << " " << c.add[1].op;
        for (u32 i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].op, c.result[i].first) << c.add[0].op << "/" << c.add[1].op;
            EXPECT_EQ(got[i].value, c.result[i].second) << c.add[0].op << "/" << c.add[1].op;
        }
        if (q.IsNever()) {
            EXPECT_EQ(q.m_pFilter, ZrDbQuery::FilterFalse);
            q.AddCondition(Int(m_pY, 1), 1);
            EXPECT_EQ(q.m_vConditions.size(), 1u);
        }
    }
}

TEST_F(DbQueryTest, OtherColumnsAndModesAreNotMerged)
{
    ZrDbQuery q;
    q.AddCondition(Int(m_pX, 5), 1);
    q.AddCondition(Int(m_pY, 6), 1);
    EXPECT_EQ(q.m_vConditions.size(), 2u);
    ZrDbValue text(m_pS);
    text.SetText8("A");
    q.AppendCondition(text, 1, STRING_MODE_NO_CASE);
    ZrDbValue other(m_pS);
    other.SetText8("b");
    q.AddCondition(other, 1);
    EXPECT_EQ(q.m_vConditions.size(), 4u);
    EXPECT_FALSE(q.IsNever());
}

TEST_F(DbQueryTest, QueryOwnsCopiesOfItsValues)
{
    ZrDbValue v = Int(m_pX, 5);
    ZrDbQuery q;
    q.AddCondition(v, 1);
    v.SetInt(6);
    EXPECT_EQ(q.m_vConditions[0]->m_kValue.GetInt(), 5);
    ZrDbQuery copy(q);
    EXPECT_EQ(copy.m_vConditions[0]->m_kValue.m_uBlock, q.m_vConditions[0]->m_kValue.m_uBlock);
    EXPECT_NE(copy.m_vConditions[0], q.m_vConditions[0]);
    ZrDbQuery assigned;
    assigned = copy;
    EXPECT_EQ(assigned.m_vConditions.size(), 1u);
}

TEST_F(DbQueryTest, FiltersByConditionCount)
{
    ZrDbQuery q;
    EXPECT_EQ(ZrDbQuery::ChooseFilter(q), ZrDbQuery::FilterTrue);
    ZrDbColumn* cols[] = {m_pX, m_pY, m_pF, m_pS};
    ZrDbQuery::Filter want[] = {ZrDbQuery::FilterOne, ZrDbQuery::FilterTwo, ZrDbQuery::FilterThree,
                                ZrDbQuery::FilterAll};
    for (u32 i = 0; i < 4; ++i) {
        ZrDbValue v(cols[i]);
        ZrDbValue::Clear(&v);
        q.AddCondition(v, 1);
        q.CompileFilter();
        EXPECT_EQ(q.m_pFilter, want[i]);
    }
    q.m_uLimit = 0;
    q.CompileFilter();
    EXPECT_EQ(q.m_pFilter, ZrDbQuery::FilterFalse);
}

TEST_F(DbQueryTest, ScanWithOffsetAndLimit)
{
    for (i64 i = 0; i < 20; ++i)
        Row(i, i % 2);
    ZrDbQuery q;
    q.AddCondition(Int(m_pY, 1), 1); // odd x: 1, 3, 5, 7, 9, ...
    q.m_uOffset = 3;
    q.m_uLimit = 2;
    ZrDbRowVector rows;
    m_pTable->Select(&rows, q);
    EXPECT_EQ(Xs(rows), (std::vector<i64>{7, 9}));
    EXPECT_EQ(m_pTable->Count(q), 2u);
    q.m_uLimit = ZrDbQuery::NO_LIMIT;
    EXPECT_EQ(m_pTable->Count(q), 7u);
    q.m_uOffset = 20;
    m_pTable->Select(&rows, q);
    EXPECT_TRUE(rows.empty());
    ZrDbQuery all;
    all.m_uOffset = 20; // not below the record count: nothing, even without conditions
    m_pTable->Select(&rows, all);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(m_pTable->Count(all), 0u);
    all.m_uOffset = 0;
    EXPECT_EQ(m_pTable->Count(all), 20u);
    all.m_uLimit = 0;
    EXPECT_EQ(m_pTable->Count(all), 0u);
    m_pTable->Select(&rows, all);
    EXPECT_TRUE(rows.empty());
}

TEST_F(DbQueryTest, SortedSelectionCutsAfterSorting)
{
    i64 xs[] = {5, 3, 9, 1, 7, 2, 8, 6, 4, 0};
    for (i64 x : xs)
        Row(x);
    ZrDbQuery q;
    q.AddOrderBy(m_pX, false, 1);
    q.m_uOffset = 3;
    q.m_uLimit = 2;
    ZrDbRowVector rows;
    m_pTable->Select(&rows, q);
    EXPECT_EQ(Xs(rows), (std::vector<i64>{3, 4}));
    q.m_vSortKeys.clear();
    q.AddOrderBy(m_pX, true, 1);
    m_pTable->Select(&rows, q);
    EXPECT_EQ(Xs(rows), (std::vector<i64>{6, 5}));
    q.m_uLimit = ZrDbQuery::NO_LIMIT;
    q.m_uOffset = 8;
    m_pTable->Select(&rows, q);
    EXPECT_EQ(Xs(rows), (std::vector<i64>{1, 0}));
    EXPECT_EQ(q.AddOrderBy(m_pX, false, 1), 0u); // the same column and mode: not added
    EXPECT_EQ(q.m_vSortKeys.size(), 1u);
}

TEST_F(DbQueryTest, NullsFirstAscendingLastDescendingAndSecondKeys)
{
    std::pair<i64, i64> data[] = {{2, 1}, {1, 5}, {2, 0}, {1, 4}, {3, 9}};
    for (auto [x, y] : data)
        Row(x, y);
    ZrDbRowRef nullRow;
    ASSERT_TRUE(m_pTable->NewRecord(&nullRow)); // x and y null
    ZrDbQuery q;
    q.AddOrderBy(m_pX, false, 1);
    q.AddOrderBy(m_pY, true, 1);
    ZrDbRowVector rows;
    m_pTable->Select(&rows, q);
    EXPECT_EQ(Xs(rows), (std::vector<i64>{-999, 1, 1, 2, 2, 3}));
    EXPECT_EQ(Xs(rows, m_pY), (std::vector<i64>{-999, 5, 4, 1, 0, 9}));
    ZrDbQuery d;
    d.AddOrderBy(m_pX, true, 1);
    m_pTable->Select(&rows, d);
    EXPECT_EQ(X(rows.back()), -999);
    ZrDbQuery none;
    m_pTable->Select(&rows, none);
    EXPECT_EQ(X(rows[0]), 2); // collection order without keys
    EXPECT_EQ(X(rows[1]), 1);
}

TEST_F(DbQueryTest, SortMatchesAReferenceOnLargeInputs)
{
    std::mt19937 random(7);
    for (u32 n : {2u, 16u, 17u, 100u, 1000u, 5000u}) {
        m_pTable->DeleteAllRecords();
        std::vector<std::pair<i64, i64>> data;
        for (u32 i = 0; i < n; ++i)
            data.push_back({static_cast<i64>(random() % 50), static_cast<i64>(random() % 1000)});
        for (auto [x, y] : data)
            Row(x, y);
        ZrDbQuery q;
        q.AddOrderBy(m_pX, true, 1);
        q.AddOrderBy(m_pY, false, 1);
        ZrDbRowVector rows;
        m_pTable->Select(&rows, q);
        ASSERT_EQ(rows.size(), n);
        std::sort(data.begin(), data.end(), [](auto& a, auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
        for (u32 i = 0; i < n; ++i) {
            ASSERT_EQ(X(rows[i]), data[i].first) << n << " " << i;
            ASSERT_EQ(X(rows[i], m_pY), data[i].second) << n << " " << i;
        }
        // Already sorted and reversed inputs take the heap-sort path without trouble.
        m_pTable->Select(&rows, q);
        std::reverse(rows.begin(), rows.end());
        q.Sort(&rows);
        EXPECT_EQ(X(rows[0]), data[0].first);
    }
}

TEST_F(DbQueryTest, ADateOrderLeavesRowsWhereTheComparisonOfEachPairWould)
{
    // Dates read once per row must give the very order the cell-by-cell comparison gives, ties and nulls included:
    // the rows of one date keep the order the sort leaves them in, which saved games rely on.
    ZrDbColumn* when = m_pTable->AddColumn("when", ZrDb::COLUMN_TYPE_DATE_TIME);
    ZrDbColumn* day = m_pTable->AddColumn("day", ZrDb::COLUMN_TYPE_DATE);
    std::mt19937 random(11);
    for (u32 n : {2u, 17u, 380u, 3000u}) {
        m_pTable->DeleteAllRecords();
        for (u32 i = 0; i < n; ++i) {
            const ZrDbRowRef row = Row(i64(i));
            ZrDbValue v;
            for (ZrDbColumn* column : {when, day}) {
                v.BindRecord(row.m_uRecord, column);
                if (random() % 9 != 0)
                    v.SetDate(2013 + random() % 2, 1 + random() % 12, 1 + random() % 4, random() % 3 * 7, 0, 0);
            }
        }
        for (ZrDbColumn* column : {when, day}) {
            for (bool descending : {false, true}) {
                ZrDbQuery q;
                q.AddOrderBy(column, descending, 1);
                ZrDbRowVector rows;
                m_pTable->Select(&rows, q);
                ASSERT_EQ(rows.size(), n);
                ZrDbQuery none;
                ZrDbRowVector reference;
                m_pTable->Select(&reference, none);
                ZrIntroSort(reference.data(), n,
                            [&q](const ZrDbRowRef& a, const ZrDbRowRef& b) { return q.CompareRows(a, b) < 0; });
                EXPECT_EQ(Xs(rows), Xs(reference)) << n << (descending ? " descending" : " ascending");
            }
        }
    }
}

TEST_F(DbQueryTest, NaNKeysStayWithinTheRange)
{
    f32 nan = std::numeric_limits<f32>::quiet_NaN();
    std::mt19937 random(3);
    for (u32 i = 0; i < 3000; ++i) {
        ZrDbRowRef row;
        ASSERT_TRUE(m_pTable->NewRecord(&row));
        ZrDbValue v;
        v.BindRecord(row.m_uRecord, m_pF);
        v.SetFloat(random() % 3 == 0 ? nan : static_cast<f32>(random() % 100));
    }
    ZrDbQuery q;
    q.AddOrderBy(m_pF, false, 1);
    ZrDbRowVector rows;
    m_pTable->Select(&rows, q);
    EXPECT_EQ(rows.size(), 3000u);
    std::vector<u32> records;
    for (auto& r : rows)
        records.push_back(r.m_uRecord);
    std::sort(records.begin(), records.end());
    EXPECT_EQ(std::unique(records.begin(), records.end()), records.end()); // a permutation
}

TEST_F(DbQueryTest, NeverQueryAsksNoIndex)
{
    Row(4);
    ZrDbQuery q;
    q.AddCondition(Int(m_pX, 5), 2);
    q.AddCondition(Int(m_pX, 3), 4);
    ASSERT_TRUE(q.IsNever());
    ZrDbRowVector rows{ZrDbRowRef{1, 1}};
    m_pTable->Select(&rows, q);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(m_pTable->Count(q), 0u);
    EXPECT_EQ(m_pTable->DeleteWhere(q), 0u);
    EXPECT_EQ(m_pTable->CountRecords(), 1u);
}

TEST_F(DbQueryTest, DeleteWhereHonoursOffsetAndLimit)
{
    for (i64 i = 0; i < 10; ++i)
        Row(i);
    ZrDbQuery q;
    q.AddCondition(Int(m_pX, 2), 3);
    q.m_uOffset = 1;
    q.m_uLimit = 3;
    EXPECT_EQ(m_pTable->DeleteWhere(q), 3u);
    ZrDbQuery all;
    ZrDbRowVector rows;
    m_pTable->Select(&rows, all);
    EXPECT_EQ(Xs(rows), (std::vector<i64>{0, 1, 2, 6, 7, 8, 9}));
    EXPECT_EQ(m_pTable->DeleteAllRecords(), 7u);
    EXPECT_EQ(m_pTable->CountRecords(), 0u);
}

TEST_F(DbQueryTest, SplitConditions)
{
    ZrDbQuery q;
    q.AddCondition(Int(m_pX, 1), 3);
    q.AddCondition(Int(m_pY, 2), 1);
    q.AddCondition(Int(m_pX, 9), 4);
    ZrDbValue text(m_pS);
    text.SetText8("a");
    q.AppendCondition(text, 1, STRING_MODE_NO_CASE);
    q.AddOrderBy(m_pY, false, 1);
    q.m_uOffset = 4;
    q.m_uLimit = 6;
    ZrDbQuery match, rest;
    q.SplitConditions(m_pX, 3, &match, &rest); // mode 3 on an integer binds as 1
    ASSERT_EQ(match.m_vConditions.size(), 2u);
    EXPECT_EQ(match.m_vConditions[0]->m_eOp, 4u); // reverse order
    EXPECT_EQ(match.m_vConditions[1]->m_eOp, 3u);
    EXPECT_EQ(match.m_uOffset, 0u);
    EXPECT_EQ(match.m_uLimit, ZrDbQuery::NO_LIMIT);
    ASSERT_EQ(rest.m_vConditions.size(), 2u);
    EXPECT_EQ(rest.m_vConditions[0]->m_pColumn, m_pS);
    EXPECT_EQ(rest.m_uOffset, 4u);
    EXPECT_EQ(rest.m_uLimit, 6u);
    EXPECT_EQ(rest.m_vSortKeys.size(), 1u);
    q.SplitConditions(m_pS, 2, &match, &rest);
    EXPECT_EQ(match.m_vConditions.size(), 1u);
    q.SplitConditions(m_pS, 4, &match, &rest);
    EXPECT_EQ(match.m_vConditions.size(), 0u);
    ZrDbQuery never;
    never.AddCondition(Int(m_pX, 1), 1);
    never.AddCondition(Int(m_pX, 2), 1);
    never.SplitConditions(m_pX, 1, &match, &rest);
    EXPECT_TRUE(match.IsNever());
    EXPECT_TRUE(rest.IsNever());
}

namespace
{
// A scanning index with a fixed cost, to watch the table's choice.
class FakeIndex : public ZrDbIndex
{
public:
    FakeIndex(ZrDbIndexDesc* d, ZrDbTable* t) : ZrDbIndex(d, t) {}
    u32 GetCount() const override { return static_cast<u32>(m_vRecords.size()); }
    u32 EstimateCost(const ZrDbQuery& q) const override
    {
        ++m_uAsked;
        for (const ZrDbCondition* c : q.m_vConditions) {
            if (c->m_pColumn == GetKeyColumn())
                return m_uCost;
        }
        return 0xFFFFFFFFu;
    }
    bool ProvidesOrder(const ZrDbQuery& q) const override { return m_bOrder && !q.m_vSortKeys.empty(); }
    void Select(const ZrDbQuery& q, ZrDbRowVector* rows, bool* sortPending) const override
    {
        ++m_uSelected;
        m_bSawPending = *sortPending;
        u32 skip = *sortPending ? 0 : q.m_uOffset, left = *sortPending ? 0xFFFFFFFFu : q.m_uLimit;
        for (u32 r : m_vRecords) {
            if (!q.Matches(r) || (skip && skip--))
                continue;
            if (left == 0)
                break;
            rows->push_back(ZrDbRowRef::FromRecord(r));
            --left;
        }
    }
    u32 CountMatches(const ZrDbQuery&) const override { return 1234; }
    void Insert(u32 record) override { m_vRecords.push_back(record); }
    void Erase(u32 record) override
    {
        m_vRecords.erase(std::find(m_vRecords.begin(), m_vRecords.end(), record));
    }
    std::vector<u32> m_vRecords;
    u32 m_uCost = 50;
    bool m_bOrder = false;
    mutable u32 m_uAsked = 0, m_uSelected = 0;
    mutable bool m_bSawPending = false;
};
ZrDbIndex* MakeFake(ZrDbIndexDesc* d, ZrDbTable* t)
{
    return new FakeIndex(d, t);
}
} // namespace

TEST_F(DbQueryTest, CheapestIndexServesLaterCreatedWinsTies)
{
    ZrDbIndex::Factory installed = ZrDbIndex::GetFactory(ZrDbIndex::INDEX_KIND_ORDERED_MULTI);
    ZrDbIndex::SetFactory(ZrDbIndex::INDEX_KIND_ORDERED_MULTI, MakeFake);
    for (i64 i = 0; i < 10; ++i)
        Row(i, i);
    auto* first = static_cast<FakeIndex*>(m_pTable->AddIndex(m_pX, 1));
    auto* second = static_cast<FakeIndex*>(m_pTable->AddIndex(m_pX, 1));
    auto* onY = static_cast<FakeIndex*>(m_pTable->AddIndex(m_pY, 1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetCount(), 10u);
    EXPECT_EQ(m_pX->m_vIndexes.size(), 2u);
    ZrDbQuery q;
    q.AddCondition(Int(m_pX, 3), 3);
    ZrDbRowVector rows;
    m_pTable->Select(&rows, q);
    EXPECT_EQ(second->m_uSelected, 1u);
    EXPECT_EQ(first->m_uSelected, 0u);
    EXPECT_EQ(onY->m_uAsked, 1u);
    EXPECT_EQ(rows.size(), 7u);
    first->m_uCost = 10;
    m_pTable->Select(&rows, q);
    EXPECT_EQ(first->m_uSelected, 1u);
    EXPECT_EQ(m_pTable->Count(q), 1234u);
    // With a sort key, the index returns every match and the table sorts and cuts.
    q.AddOrderBy(m_pX, true, 1);
    q.m_uOffset = 1;
    q.m_uLimit = 2;
    m_pTable->Select(&rows, q);
    EXPECT_TRUE(first->m_bSawPending);
    EXPECT_EQ(Xs(rows), (std::vector<i64>{8, 7}));
    // No usable cost but a pending sort: the first index (last created first) providing order serves.
    ZrDbQuery sorted;
    sorted.AddOrderBy(m_pY, false, 1);
    onY->m_bOrder = true;
    first->m_bOrder = true;
    u32 before = onY->m_uSelected;
    m_pTable->Select(&rows, sorted);
    EXPECT_EQ(onY->m_uSelected, before + 1);
    EXPECT_EQ(rows.size(), 10u);
    // The never query asks nobody.
    u32 asked = first->m_uAsked;
    q.AddCondition(Int(m_pX, 1), 1); // x = 1 against x >= 3
    ASSERT_TRUE(q.IsNever());
    m_pTable->Select(&rows, q);
    EXPECT_EQ(first->m_uAsked, asked);
    // Indexes follow new and deleted records.
    ZrDbRowRef extra = Row(50);
    EXPECT_EQ(first->GetCount(), 11u);
    m_pTable->DeleteRecord(extra.m_uRecord, 10);
    EXPECT_EQ(first->GetCount(), 10u);
    ZrDbIndex::SetFactory(ZrDbIndex::INDEX_KIND_ORDERED_MULTI, installed);
}

TEST_F(DbQueryTest, IndexDescriptionsAndColumnLists)
{
    ZrDbIndex::Factory installed = ZrDbIndex::GetFactory(ZrDbIndex::INDEX_KIND_HASH_UNIQUE);
    ZrDbIndex::SetFactory(ZrDbIndex::INDEX_KIND_HASH_UNIQUE, MakeFake);
    ZrDbIndex* a = m_pTable->AddIndex(m_pX, 2);
    ZrDbIndex* b = m_pTable->AddIndex(m_pX, 2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->m_pDesc->m_uFlags, 0x82);
    EXPECT_EQ(a->m_pDesc->m_aKeys[0].m_uColumn, 0u);
    EXPECT_EQ(a->GetStringMode(), 1u);
    EXPECT_EQ(m_pX->m_vIndexes[0], a);
    EXPECT_EQ(m_pX->m_vIndexes[1], b);
    // A definition naming a column outside the table is refused.
    u32 address = m_pDb->AllocBlock(8);
    auto* desc = reinterpret_cast<ZrDbIndexDesc*>(ZrDbArena::Ptr(address));
    *desc = ZrDbIndexDesc{2, 1, 0, {{9, 1}}};
    EXPECT_EQ(ZrDbIndex::Create(desc, m_pTable), nullptr);
    // Destroying the first index leaves the second registered; its owned definition is freed.
    u32 descAddress = ZrDbArena::AddressOf(a->m_pDesc);
    m_pTable->m_vIndexes.erase(m_pTable->m_vIndexes.begin());
    delete a;
    EXPECT_EQ(ZrDbHeap::Get()->GetBlockSize(descAddress), 0u);
    ASSERT_EQ(m_pX->m_vIndexes.size(), 1u);
    EXPECT_EQ(m_pX->m_vIndexes[0], b);
    EXPECT_EQ(m_pTable->AddIndex(m_pX, 7), nullptr);
    ZrDbIndex::SetFactory(ZrDbIndex::INDEX_KIND_HASH_UNIQUE, installed);
}
