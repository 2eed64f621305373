// Hash index tests: key-group order, growth and shrinking, costs, unique refusals, nulls, NaN and erasure by record.
#include "db/ZrDbHashMultiIndex.h"
#include "db/ZrDbHashUniqueIndex.h"

#include "core/ZrLogger.h"
#include "db/ZrDbHeap.h"
#include "db/ZrDbQuery.h"
#include "db/ZrDbValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
class DbHashIndexTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        m_pDb = ZrDb::Create();
        m_pTable = m_pDb->CreateTable("T", 1000);
        m_pKey = m_pTable->AddColumn("key", ZrDb::COLUMN_TYPE_UINT32);
        m_pOther = m_pTable->AddColumn("other", ZrDb::COLUMN_TYPE_UINT32);
    }
    void TearDown() override { ZrDb::Destroy(m_pDb); }

    u32 Add(u32 key, u32 other = 0)
    {
        ZrDbRowRef row;
        EXPECT_TRUE(m_pTable->NewRecord(&row));
        Set(row.m_uRecord, m_pKey, key);
        Set(row.m_uRecord, m_pOther, other);
        return row.m_uRecord;
    }
    static void Set(u32 record, ZrDbColumn* column, u32 v)
    {
        ZrDbValue value;
        value.BindRecord(record, column);
        value.SetUint(v);
    }
    void Delete(u32 record)
    {
        u32 index;
        ZrDbHeap::Get()->FindRecordOwner(record, &index);
        m_pTable->DeleteRecord(record, index);
    }
    ZrDbQuery Equal(ZrDbColumn* column, u32 v)
    {
        ZrDbQuery q;
        ZrDbValue value(column);
        value.SetUint(v);
        q.AddCondition(value, CONDITION_OP_EQUAL);
        return q;
    }
    std::vector<u32> Records(const ZrDbQuery& q)
    {
        ZrDbRowVector rows;
        m_pTable->Select(&rows, q);
        std::vector<u32> out;
        for (const ZrDbRowRef& r : rows)
            out.push_back(r.m_uRecord);
        return out;
    }

    ZrDb* m_pDb = nullptr;
    ZrDbTable* m_pTable = nullptr;
    ZrDbColumn* m_pKey = nullptr;
    ZrDbColumn* m_pOther = nullptr;
};
} // namespace

TEST_F(DbHashIndexTest, MultiKeyGroupOrder)
{
    auto* index = static_cast<ZrDbHashMultiIndex*>(m_pTable->AddIndex(m_pKey, ZrDbIndex::INDEX_KIND_HASH_MULTI));
    ASSERT_NE(index, nullptr);
    u32 a = Add(7), b = Add(7), c = Add(7);
    ZrDbQuery q = Equal(m_pKey, 7);
    EXPECT_EQ(Records(q), (std::vector<u32>{a, c, b}));
    Delete(a);
    EXPECT_EQ(Records(q), (std::vector<u32>{c, b}));
    u32 d = Add(7);
    EXPECT_EQ(Records(q), (std::vector<u32>{c, d, b}));
    EXPECT_EQ(index->GetDistinctKeyCount(), 1u);

    // Offset and limit within the group.
    q.m_uOffset = 2;
    q.m_uLimit = 1;
    EXPECT_EQ(m_pTable->Count(q), 1u);
    q.m_uOffset = 3;
    EXPECT_EQ(index->CountMatches(q), 0u);
    // With the sort pending the whole group comes back.
    ZrDbRowVector rows;
    bool pending = true;
    index->Select(q, &rows, &pending);
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_TRUE(pending);
}

TEST_F(DbHashIndexTest, MultiGrowthKeepsGroupOrder)
{
    auto* index = static_cast<ZrDbHashMultiIndex*>(m_pTable->AddIndex(m_pKey, ZrDbIndex::INDEX_KIND_HASH_MULTI));
    std::vector<u32> expected[3];
    for (u32 i = 0; i < 7; ++i) {
        u32 r = Add(i % 3);
        std::vector<u32>& g = expected[i % 3];
        g.insert(g.empty() ? g.end() : g.begin() + 1, r);
    }
    EXPECT_EQ(index->GetBucketCount(), 7u);
    u32 r = Add(1);
    expected[1].insert(expected[1].begin() + 1, r);
    EXPECT_EQ(index->GetBucketCount(), 23u);
    for (u32 k = 0; k < 3; ++k)
        EXPECT_EQ(Records(Equal(m_pKey, k)), expected[k]) << k;
    // Erasing keys of one record lowers the distinct count, of several does not.
    EXPECT_EQ(index->GetDistinctKeyCount(), 3u);
    u32 lone = Add(99);
    EXPECT_EQ(index->GetDistinctKeyCount(), 4u);
    Delete(lone);
    EXPECT_EQ(index->GetDistinctKeyCount(), 3u);
    Delete(expected[2][0]);
    EXPECT_EQ(index->GetDistinctKeyCount(), 3u);
    EXPECT_EQ(index->GetCount(), 7u);
}

TEST_F(DbHashIndexTest, MultiCosts)
{
    ZrDbIndex* index = m_pTable->AddIndex(m_pKey, ZrDbIndex::INDEX_KIND_HASH_MULTI);
    EXPECT_EQ(index->EstimateCost(Equal(m_pKey, 1)), 0xFFFFFFFFu); // no entries
    for (u32 i = 0; i < 100; ++i)
        Add(i % 20);
    ZrDbQuery q = Equal(m_pKey, 3);
    EXPECT_EQ(index->EstimateCost(q), 50u);
    EXPECT_EQ(m_pTable->Count(q), 5u);
    ZrDbValue v(m_pKey);
    v.SetUint(5);
    ZrDbQuery two = q;
    two.AppendCondition(v, CONDITION_OP_EQUAL, 1);
    ZrDbQuery greater;
    greater.AddCondition(v, CONDITION_OP_GREATER);
    ZrDbQuery otherMode;
    otherMode.AppendCondition(v, CONDITION_OP_EQUAL, 2);
    ZrDbQuery otherColumn = Equal(m_pOther, 0);
    for (const ZrDbQuery* unusable : {&two, &greater, &otherMode, &otherColumn})
        EXPECT_EQ(index->EstimateCost(*unusable), 0xFFFFFFFFu);
    EXPECT_TRUE(index->ProvidesOrder(greater));
    greater.AddOrderBy(m_pKey, false, 1);
    EXPECT_FALSE(index->ProvidesOrder(greater));
}

TEST_F(DbHashIndexTest, MultiFiltersOtherConditionsAndShrinks)
{
    auto* index = static_cast<ZrDbHashMultiIndex*>(m_pTable->AddIndex(m_pKey, ZrDbIndex::INDEX_KIND_HASH_MULTI));
    std::vector<u32> records;
    for (u32 i = 0; i < 60; ++i)
        records.push_back(Add(i % 2, i % 3));
    ZrDbQuery q = Equal(m_pKey, 1);
    ZrDbValue v(m_pOther);
    v.SetUint(0);
    q.AddCondition(v, CONDITION_OP_EQUAL);
    EXPECT_EQ(m_pTable->Count(q), 10u);
    q.m_uOffset = 8;
    EXPECT_EQ(Records(q).size(), 2u);
    EXPECT_EQ(index->GetBucketCount(), 97u);
    for (u32 i = 0; i < 55; ++i)
        Delete(records[i]);
    EXPECT_LT(index->GetBucketCount(), 97u);
    EXPECT_EQ(index->GetCount(), 5u);
    EXPECT_EQ(Records(Equal(m_pKey, 1)).size(), 3u);
}

TEST_F(DbHashIndexTest, NullAndNaNKeys)
{
    ZrDbTable* t = m_pDb->CreateTable("F", 100);
    ZrDbColumn* f = t->AddColumn("f", ZrDb::COLUMN_TYPE_FLOAT);
    ZrDbIndex* multi = t->AddIndex(f, ZrDbIndex::INDEX_KIND_HASH_MULTI);
    ZrDbIndex* unique = t->AddIndex(f, ZrDbIndex::INDEX_KIND_HASH_UNIQUE);
    auto add = [&](const f32* v) {
        ZrDbRowRef row;
        t->NewRecord(&row);
        ZrDbValue value;
        value.BindRecord(row.m_uRecord, f);
        if (v)
            value.SetFloat(*v);
        return row.m_uRecord;
    };
    const f32 nan = std::nanf(""), a = 1.25f, b = 1.75f;
    u32 n1 = add(nullptr), n2 = add(nullptr), x = add(&nan), y = add(&nan), ra = add(&a), rb = add(&b);
    EXPECT_EQ(unique->GetCount(), 5u); // one null, two NaNs, 1.25 and 1.75
    EXPECT_EQ(static_cast<ZrDbHashMultiIndex*>(multi)->GetDistinctKeyCount(), 5u);
    ZrDbQuery q;
    ZrDbValue null(f);
    null.SetNull();
    q.AddCondition(null, CONDITION_OP_EQUAL);
    ZrDbRowVector rows;
    bool pending = false;
    multi->Select(q, &rows, &pending);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].m_uRecord, n1);
    EXPECT_EQ(rows[1].m_uRecord, n2);
    ZrDbQuery qa;
    ZrDbValue va(f);
    va.SetFloat(1.75f);
    qa.AddCondition(va, CONDITION_OP_EQUAL);
    rows.clear();
    unique->Select(qa, &rows, &pending);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].m_uRecord, rb);
    ZrDbQuery qn;
    ZrDbValue vn(f);
    vn.SetFloat(nan);
    qn.AddCondition(vn, CONDITION_OP_EQUAL);
    EXPECT_EQ(multi->CountMatches(qn), 0u);
    EXPECT_EQ(unique->CountMatches(qn), 0u);
    // Deleting records with NaN keys leaves no entry behind.
    for (u32 r : {x, y, ra, n1}) {
        u32 index;
        ZrDbHeap::Get()->FindRecordOwner(r, &index);
        t->DeleteRecord(r, index);
    }
    EXPECT_EQ(multi->GetCount(), 2u);
    EXPECT_EQ(unique->GetCount(), 1u); // the second null was refused at insertion
}

TEST_F(DbHashIndexTest, UniqueKeepsFirstAndErasesOnlyItsOwnEntry)
{
    ZrDbIndex* index = m_pTable->AddIndex(m_pKey, ZrDbIndex::INDEX_KIND_HASH_UNIQUE);
    u32 first = Add(5), second = Add(5);
    ZrDbQuery q = Equal(m_pKey, 5);
    EXPECT_EQ(index->EstimateCost(q), 5u);
    EXPECT_EQ(m_pTable->Count(q), 1u);
    EXPECT_EQ(Records(q), std::vector<u32>{first});
    // Erasing the refused record must not drop the first one's entry.
    Delete(second);
    EXPECT_EQ(Records(q), std::vector<u32>{first});
    q.m_uOffset = 1;
    EXPECT_TRUE(Records(q).empty());
    EXPECT_EQ(m_pTable->Count(q), 0u);
    // A default key that is taken, then rewritten: the new key is found, the old holder no longer is.
    u32 zero = Add(0);
    ZrDbRowRef row;
    m_pTable->NewRecord(&row);
    Set(row.m_uRecord, m_pKey, 0);
    EXPECT_EQ(Records(Equal(m_pKey, 0)), std::vector<u32>{zero});
    Set(row.m_uRecord, m_pKey, 42);
    EXPECT_EQ(Records(Equal(m_pKey, 42)), std::vector<u32>{row.m_uRecord});
}

TEST_F(DbHashIndexTest, UniqueSortedQueryAndBuckets)
{
    auto* index = static_cast<ZrDbHashUniqueIndex*>(m_pTable->AddIndex(m_pKey, ZrDbIndex::INDEX_KIND_HASH_UNIQUE));
    std::vector<u32> records;
    for (u32 i = 0; i < 7; ++i)
        records.push_back(Add(i));
    EXPECT_EQ(index->GetBucketCount(), 7u);
    records.push_back(Add(7));
    EXPECT_EQ(index->GetBucketCount(), 23u);
    Delete(records[0]);
    Delete(records[1]);
    EXPECT_EQ(index->GetBucketCount(), 23u);
    Delete(records[2]);
    EXPECT_EQ(index->GetBucketCount(), 7u);
    EXPECT_EQ(index->GetCount(), 5u);
    for (u32 i = 3; i < 8; ++i)
        EXPECT_EQ(Records(Equal(m_pKey, i)), std::vector<u32>{records[i]});
    ZrDbQuery q = Equal(m_pKey, 4);
    q.AddOrderBy(m_pOther, true, 1);
    EXPECT_TRUE(index->ProvidesOrder(q));
    ZrDbRowVector rows;
    bool pending = true;
    index->Select(q, &rows, &pending);
    EXPECT_FALSE(pending);
    EXPECT_EQ(rows.size(), 1u);
}

TEST_F(DbHashIndexTest, StringModesAndKeylessColumns)
{
    ZrDbTable* t = m_pDb->CreateTable("S", 100);
    ZrDbColumn* s = t->AddColumn("s", ZrDb::COLUMN_TYPE_STRING8);
    ZrDbColumn* bin = t->AddColumn("b", ZrDb::COLUMN_TYPE_BINARY8);
    u32 address = m_pDb->AllocBlock(sizeof(ZrDbIndexDesc));
    auto* desc = reinterpret_cast<ZrDbIndexDesc*>(ZrDbArena::Ptr(address));
    *desc = ZrDbIndexDesc{u8(ZrDbIndex::INDEX_KIND_HASH_MULTI) | u8(ZrDbIndexDesc::FLAG_OWNED), 1, 0, {{0, 2}}};
    ZrDbIndex* noCase = ZrDbIndex::Create(desc, t);
    ASSERT_NE(noCase, nullptr);
    t->m_vIndexes.push_back(noCase);
    ZrDbIndex* keyless = t->AddIndex(bin, ZrDbIndex::INDEX_KIND_HASH_UNIQUE);
    for (const char* text : {"abc", "ABC", "abd"}) {
        ZrDbRowRef row;
        t->NewRecord(&row);
        ZrDbValue v;
        v.BindRecord(row.m_uRecord, s);
        v.SetText8(text);
        v.BindRecord(row.m_uRecord, bin);
        v.SetBytes("xy", 2);
    }
    ZrDbValue v(s);
    v.SetText8("aBc");
    ZrDbQuery exact;
    exact.AddCondition(v, CONDITION_OP_EQUAL);
    EXPECT_EQ(noCase->EstimateCost(exact), 0xFFFFFFFFu);
    ZrDbQuery folded;
    folded.AppendCondition(v, CONDITION_OP_EQUAL, 2);
    EXPECT_EQ(noCase->EstimateCost(folded), 15u);
    EXPECT_EQ(t->Count(folded), 2u);
    // A byte-array key has no equality: the index holds nothing and leaves queries to the scan.
    ZrDbValue bytes(bin);
    bytes.SetBytes("xy", 2);
    ZrDbQuery q;
    q.AddCondition(bytes, CONDITION_OP_EQUAL);
    EXPECT_EQ(keyless->GetCount(), 0u);
    EXPECT_EQ(keyless->EstimateCost(q), 0xFFFFFFFFu);
    EXPECT_EQ(t->Count(q), 3u);
}

TEST_F(DbHashIndexTest, IndexMadeOverExistingRecordsMatchesOneMadeFirst)
{
    // Records added before the index is made fill it in one go; the buckets and the key groups
    // must be those that inserting the records one by one gives.
    std::vector<u32> records;
    for (u32 i = 0; i < 100; ++i)
        records.push_back(Add(i % 20, i));
    auto* multi = static_cast<ZrDbHashMultiIndex*>(m_pTable->AddIndex(m_pKey, ZrDbIndex::INDEX_KIND_HASH_MULTI));
    auto* other = static_cast<ZrDbHashUniqueIndex*>(m_pTable->AddIndex(m_pOther, ZrDbIndex::INDEX_KIND_HASH_UNIQUE));
    EXPECT_EQ(multi->GetBucketCount(), 193u);
    EXPECT_EQ(other->GetBucketCount(), 193u);
    EXPECT_EQ(other->GetCount(), 100u);
    EXPECT_EQ(Records(Equal(m_pKey, 3)),
              (std::vector<u32>{records[3], records[83], records[63], records[43], records[23]}));
    EXPECT_EQ(Records(Equal(m_pOther, 57)), std::vector<u32>{records[57]});
}

TEST_F(DbHashIndexTest, FilledIndexKeepsWorkingThroughChurn)
{
    // A filled index holds its entries in one block of nodes; erased ones are reused and later entries
    // beyond the block are taken one by one. Every key group must stay right through that mix, and
    // dropping the index frees each kind of node once (the sanitizer build checks).
    std::vector<u32> records;
    for (u32 i = 0; i < 40; ++i)
        records.push_back(Add(i % 4, i));
    auto* multi = static_cast<ZrDbHashMultiIndex*>(m_pTable->AddIndex(m_pKey, ZrDbIndex::INDEX_KIND_HASH_MULTI));
    auto* unique = static_cast<ZrDbHashUniqueIndex*>(m_pTable->AddIndex(m_pOther, ZrDbIndex::INDEX_KIND_HASH_UNIQUE));
    ASSERT_NE(multi, nullptr);
    ASSERT_NE(unique, nullptr);
    std::vector<u32> live = records;
    auto erase = [&](u32 record) {
        Delete(record);
        live.erase(std::find(live.begin(), live.end(), record));
    };
    for (u32 i = 0; i < 40; i += 3)
        erase(records[i]);
    for (u32 i = 40; i < 100; ++i) {
        records.push_back(Add(i % 4, i));
        live.push_back(records.back());
    }
    for (u32 i = 99; i >= 60; i -= 2)
        erase(records[i]);
    for (u32 key = 0; key < 4; ++key) {
        std::vector<u32> got = Records(Equal(m_pKey, key));
        std::vector<u32> want;
        for (u32 r : live) {
            ZrDbValue v;
            v.BindRecord(r, m_pKey);
            if (v.GetUint() == key)
                want.push_back(r);
        }
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << key;
    }
    EXPECT_EQ(multi->GetCount(), live.size());
    EXPECT_EQ(unique->GetCount(), live.size());
    EXPECT_EQ(multi->GetDistinctKeyCount(), 4u);
    for (u32 r : live) {
        ZrDbValue v;
        v.BindRecord(r, m_pOther);
        EXPECT_EQ(Records(Equal(m_pOther, static_cast<u32>(v.GetUint()))), std::vector<u32>{r});
    }
}

TEST(DbHashSet, BucketOfAHashIsItsRemainder)
{
    // The bucket number comes from multiplications; it must be the remainder for every hash and count.
    std::vector<u32> divisors = {1, 2, 3, 7, 0xFFFFFFFFu, 0x80000000u};
    for (u32 p = 1; p < 0xFFFFFFFFu;) {
        p = ZrDbHashSet::NextPrime(p + 1);
        divisors.push_back(p);
        if (p == 4294967291u)
            break;
    }
    std::mt19937 random(7);
    for (u32 d : divisors) {
        u64 magic = ZrDbHashSet::ModMagic(d);
        std::vector<u32> values = {0, 1, d - 1, d, d + 1, 2 * d - 1, 2 * d, 0xFFFFFFFFu, 0xFFFFFFFEu};
        for (u32 i = 0; i < 2000; ++i)
            values.push_back(static_cast<u32>(random()));
        for (u32 v : values)
            ASSERT_EQ(ZrDbHashSet::FastMod(v, magic, d), v % d) << v << " % " << d;
    }
}

TEST(DbHashMultiIndex, FilledIndexHoldsTheKeyGroupsOfOneByOneInsertion)
{
    // A filled index links its records in one pass, and keys whose hash is their value are told apart by
    // the hash alone. Each group must still hold its records as the model does (first, then latest to
    // earliest), with a null kept apart from a value whose hash equals the null hash, and the filled index
    // must be the one that inserting the records one by one gives.
    struct Case
    {
        u16 m_uType;
        bool m_bHashIsValue;
    };
    const Case cases[] = {
        {ZrDb::COLUMN_TYPE_UINT8, true},      {ZrDb::COLUMN_TYPE_UINT16, true}, {ZrDb::COLUMN_TYPE_UINT24, true},
        {ZrDb::COLUMN_TYPE_UINT32, true},     {ZrDb::COLUMN_TYPE_INT8, true},   {ZrDb::COLUMN_TYPE_INT16, true},
        {ZrDb::COLUMN_TYPE_INT32, true},      {ZrDb::COLUMN_TYPE_REFERENCE, true}, {ZrDb::COLUMN_TYPE_UINT64, false},
        {ZrDb::COLUMN_TYPE_FLOAT, false},
    };
    ZrLogger::Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_uType);
        EXPECT_EQ(ZrDbHashIdentifiesValue(c.m_uType), c.m_bHashIsValue);
        ZrDb* db = ZrDb::Create();
        ZrDbTable* table = db->CreateTable("T", 1000);
        ZrDbColumn* key = table->AddColumn("key", c.m_uType);
        ZrDbColumn* other = table->AddColumn("other", ZrDb::COLUMN_TYPE_UINT32);
        // Raw fields: a reference at the null hash's address is out of reach of a built table, but a loaded
        // image may hold any address.
        std::vector<u32> records;
        std::vector<u64> values; // ~0 for null
        std::mt19937 random(static_cast<u32>(c.m_uType));
        for (u32 i = 0; i < 300; ++i) {
            ZrDbRowRef row;
            ASSERT_TRUE(table->NewRecord(&row));
            records.push_back(row.m_uRecord);
            ZrDbValue v;
            v.BindRecord(row.m_uRecord, other);
            v.SetUint(i);
            u32 pick = random() % 8;
            u64 value = pick == 0 ? ~0ull : pick == 1 ? u64(ZR_DB_NULL_HASH) : random() % 23;
            values.push_back(value);
        }
        // The fields are written after every record exists, so that no index sees a change.
        for (u32 i = 0; i < records.size(); ++i) {
            u8* p = ZrDbArena::Ptr(records[i]);
            bool null = values[i] == ~0ull;
            if (null)
                p[key->m_uFlagsOffset] |= key->m_uNullMask;
            else
                p[key->m_uFlagsOffset] &= static_cast<u8>(~key->m_uNullMask);
            u64 raw = values[i];
            if (c.m_uType == ZrDb::COLUMN_TYPE_FLOAT) {
                f32 f = static_cast<f32>(raw);
                u32 bits;
                std::memcpy(&bits, &f, 4);
                raw = bits;
            }
            std::memcpy(p + key->m_uValueOffset, &raw, key->GetWidth());
            // What the field holds once cut to its width is the value the model groups by.
            u64 stored = 0;
            std::memcpy(&stored, p + key->m_uValueOffset, key->GetWidth());
            values[i] = null ? ~0ull : stored;
        }
        auto* filled = static_cast<ZrDbHashMultiIndex*>(table->AddIndex(key, ZrDbIndex::INDEX_KIND_HASH_MULTI));
        ASSERT_NE(filled, nullptr);
        {
            // A definition of its own: the filled index owns and frees the table's.
            ZrDbIndexDesc desc = *filled->m_pDesc;
            desc.m_uFlags &= static_cast<u8>(~ZrDbIndexDesc::FLAG_OWNED);
            ZrDbHashMultiIndex single(&desc, table);
            single.Reserve(static_cast<u32>(records.size()));
            for (u32 r : records)
                single.Insert(r);

            std::vector<u64> keys = values;
            std::sort(keys.begin(), keys.end());
            keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
            EXPECT_EQ(filled->GetDistinctKeyCount(), keys.size());
            EXPECT_EQ(single.GetDistinctKeyCount(), keys.size());
            EXPECT_EQ(filled->GetBucketCount(), single.GetBucketCount());
            for (u64 k : keys) {
                std::vector<u32> want;
                for (u32 i = 0; i < records.size(); ++i) {
                    if (values[i] == k)
                        want.insert(want.empty() ? want.end() : want.begin() + 1, records[i]);
                }
                ZrDbQuery query;
                ZrDbValue value(key);
                ASSERT_TRUE(ZrDbValue::CopyValueInto(ZrDbFieldRef::OfRecord(want[0], key), &value));
                query.AddCondition(value, CONDITION_OP_EQUAL);
                for (const ZrDbHashMultiIndex* index : {static_cast<const ZrDbHashMultiIndex*>(filled),
                                                        static_cast<const ZrDbHashMultiIndex*>(&single)}) {
                    ZrDbRowVector rows;
                    bool pending = false;
                    index->Select(query, &rows, &pending);
                    std::vector<u32> got;
                    for (const ZrDbRowRef& r : rows)
                        got.push_back(r.m_uRecord);
                    EXPECT_EQ(got, want) << "key " << k << (index == filled ? " filled" : " one by one");
                }
            }
        }
        ZrDb::Destroy(db);
    }
}
