// ZrDbTable tests: record layout, table ids, pools and their growth, record deletion, owner lookups, enumeration texts.
#include "db/ZrDbTable.h"

#include "core/ZrLogger.h"
#include "db/ZrDbHeap.h"
#include "db/ZrDbValue.h"
#include "io/ZrMemStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
class DbTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        m_pDb = ZrDb::Create();
    }
    void TearDown() override { ZrDb::Destroy(m_pDb); }

    ZrDbTable* MakeTable(const char* name, std::initializer_list<u16> types)
    {
        ZrDbTable* t = m_pDb->CreateTable(name, 100);
        int i = 0;
        for (u16 type : types)
            t->AddColumn(("c" + std::to_string(i++)).c_str(), type);
        return t;
    }

    ZrDb* m_pDb = nullptr;
};

u32 IndexOf(const ZrDbRowRef& row)
{
    u32 index;
    ZrDbHeap::Get()->FindRecordOwner(row.m_uRecord, &index);
    return index;
}
} // namespace

TEST_F(DbTableTest, NullBitsAndFieldOffsets)
{
    ZrDbTable* t = MakeTable("T", {ZrDb::COLUMN_TYPE_UINT8, ZrDb::COLUMN_TYPE_INT32, ZrDb::COLUMN_TYPE_FLOAT,
                                   ZrDb::COLUMN_TYPE_UINT16});
    // Make the last column not nullable, as a loaded schema may.
    t->GetColumn(3)->m_pDesc->m_uFlags &= ~ZrDbColumnDesc::FLAG_NULLABLE;
    t->UpdateLayout();
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(t->GetColumn(i)->m_uFlagsOffset, 8u);
        EXPECT_EQ(t->GetColumn(i)->m_uNullMask, 1u << i);
    }
    EXPECT_EQ(t->GetColumn(3)->m_uNullMask, 0u);
    EXPECT_EQ(t->GetColumn(0)->m_uValueOffset, 9u);
    EXPECT_EQ(t->GetColumn(1)->m_uValueOffset, 10u);
    EXPECT_EQ(t->GetColumn(2)->m_uValueOffset, 14u);
    EXPECT_EQ(t->GetColumn(3)->m_uValueOffset, 18u);
    EXPECT_EQ(t->GetRecordSize(), 20u);
}

TEST_F(DbTableTest, LayoutWithoutNullableColumnsAndWithoutColumns)
{
    ZrDbTable* empty = MakeTable("E", {});
    // A new table has the layout of no columns from the start, so that it saves as it loads.
    EXPECT_EQ(empty->GetRecordSize(), 8u);
    empty->UpdateLayout();
    EXPECT_EQ(empty->GetRecordSize(), 8u);
    ZrDbTable* t = MakeTable("T", {ZrDb::COLUMN_TYPE_UINT32});
    t->GetColumn(0)->m_pDesc->m_uFlags &= ~ZrDbColumnDesc::FLAG_NULLABLE;
    t->UpdateLayout();
    EXPECT_EQ(t->GetColumn(0)->m_uValueOffset, 8u);
    EXPECT_EQ(t->GetRecordSize(), 12u);
}

TEST_F(DbTableTest, FixedWidths)
{
    struct Row
    {
        u16 type;
        u32 length;
        u32 width;
    } rows[] = {
        {ZrDb::COLUMN_TYPE_FIXED_STRING, 10, 11},  {ZrDb::COLUMN_TYPE_FIXED_WSTRING, 10, 22},
        {ZrDb::COLUMN_TYPE_FIXED_BINARY, 300, 302}, {ZrDb::COLUMN_TYPE_FIXED_BINARY, 255, 256},
        {ZrDb::COLUMN_TYPE_FIXED_BINARY, 0x10000, 0x10003},
    };
    for (const Row& r : rows) {
        ZrDbTable* t = MakeTable("F", {r.type});
        t->GetColumn(0)->SetLength(r.length);
        EXPECT_EQ(t->GetColumn(0)->GetWidth(), r.width) << r.type << " " << r.length;
        EXPECT_EQ(t->GetRecordSize(), 9 + r.width);
        EXPECT_EQ(t->m_pDesc->m_uFlags & ZrDbTableDesc::FLAG_LAYOUT_STALE, 0u);
    }
}

TEST_F(DbTableTest, EveryTypeCodeHasItsWidth)
{
    struct Row
    {
        u16 type;
        u32 width;
    } rows[] = {{1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 7},   {8, 8},   {17, 1},
                {18, 2},  {19, 3},  {20, 4},  {21, 5},  {22, 6},  {23, 7},  {24, 8},  {36, 4},  {52, 4},
                {65, 1},  {68, 4},  {72, 8},  {82, 2},  {84, 4},  {100, 4}, {113, 1}, {114, 2}, {115, 3},
                {117, 5}, {129, 1}, {130, 2}, {131, 3}, {132, 4}, {146, 2}, {147, 3}, {148, 4}, {209, 4},
                {212, 4}, {225, 4}, {228, 4}, {241, 4}, {244, 4}, {0, 0},   {9, 0},   {116, 0}, {213, 0},
                {255, 0}, {257, 0}, {356, 0}, {0xFFFF, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(ZrDb::FieldWidth(r.type, 0), r.width) << r.type;
    EXPECT_EQ(MakeTable("X", {})->AddColumn("bad", 116), nullptr);
}

TEST_F(DbTableTest, TableIdsAndSplitting)
{
    ZrDbTable* small = m_pDb->CreateTable("S", 10);
    ZrDbTable* large = m_pDb->CreateTable("L", 0x0FFFFFFF);
    EXPECT_EQ(small->GetIdAndSize(), 0u);
    EXPECT_EQ(large->GetIdAndSize(), 0x40000000u);
    EXPECT_EQ(small->m_pDesc->m_uFlags, 0x1003);
    struct Row
    {
        u32 word, id, index;
    } rows[] = {{0x40000005, 0x40000000, 5}, {0x300005, 0x300000, 5}, {0x3FFFFFFF, 0x3FF00000, 0xFFFFF},
                {0xF0000001, 0xF0000000, 1}};
    for (const Row& r : rows) {
        EXPECT_EQ(ZrDb::GetRecordIdTablePart(r.word), r.id);
        EXPECT_EQ(r.word & ZrDb::IndexMask(r.word), r.index);
    }
    EXPECT_EQ(m_pDb->FindTableIndexById(0x40000005), 1);
    EXPECT_EQ(m_pDb->FindTableIndexById(0x5), 0);
    EXPECT_EQ(m_pDb->FindTableIndexById(0x100000), -1);
}

// A target found among the ids read once is the one the walk over the tables finds, whatever the column names:
// none, each table, a word with record bits, an id no table has, the first of two tables sharing an id, and
// after a table is dropped.
TEST_F(DbTableTest, TargetsFoundAmongTheTableIdsAreThoseOfTheWalk)
{
    ZrDbTable* from = MakeTable("From", {ZrDb::COLUMN_TYPE_REFERENCE});
    ZrDbTable* small = m_pDb->CreateTable("S", 10);
    ZrDbTable* large = m_pDb->CreateTable("L", 0x0FFFFFFF);
    ZrDbTable* twin = m_pDb->CreateTable("Twin", 10);
    ZrDbTable* last = m_pDb->CreateTable("Last", 10);
    ZrDbColumn* ref = from->GetColumn(0);
    auto agree = [&](u32 param, const ZrDbTable* expected) {
        ref->m_pDesc->m_uParam = param;
        std::vector<u32> ids(m_pDb->GetTableCount());
        m_pDb->GetTableIds(ids.data());
        EXPECT_EQ(ref->GetTargetTable(), expected) << std::hex << param;
        EXPECT_EQ(ref->GetTargetTable(ids.data()), expected) << std::hex << param;
        EXPECT_EQ(ref->GetTargetTable(nullptr), expected) << std::hex << param;
        EXPECT_EQ(ZrDb::FindTableIndexById(param, ids.data(), u32(ids.size())), m_pDb->FindTableIndexById(param))
            << std::hex << param;
    };
    agree(ZrDb::NO_TARGET, nullptr);
    for (const ZrDbTable* t : {from, small, large, twin, last})
        agree(t->GetId(), t);
    agree(small->GetId() | 5, nullptr);
    agree(large->GetId() | 0x0FFFFFF, nullptr);
    agree(0x3FF00000, nullptr);
    const u32 twinId = twin->GetIdAndSize();
    twin->m_pDesc->m_uIdAndSize = small->GetIdAndSize();
    agree(small->GetId(), small);
    twin->m_pDesc->m_uIdAndSize = twinId;
    const u32 lastId = last->GetId();
    ASSERT_TRUE(m_pDb->DropTable(small));
    agree(lastId, last);
    agree(twinId, twin);
}

// A loaded table lays its columns out as UpdateLayout does: null bits over more than one byte, fields of every
// width (fixed lengths among them), nullable and not, in both orders.
TEST_F(DbTableTest, ALoadedTableIsLaidOutAsUpdateLayoutLaysItOut)
{
    const u16 types[] = {ZrDb::COLUMN_TYPE_UINT8,        ZrDb::COLUMN_TYPE_FIXED_STRING, ZrDb::COLUMN_TYPE_UINT24,
                         ZrDb::COLUMN_TYPE_REFERENCE,    ZrDb::COLUMN_TYPE_FIXED_WSTRING, ZrDb::COLUMN_TYPE_INT64,
                         ZrDb::COLUMN_TYPE_FIXED_BINARY, ZrDb::COLUMN_TYPE_WSTRING8,     ZrDb::COLUMN_TYPE_FLOAT,
                         ZrDb::COLUMN_TYPE_UINT16,       ZrDb::COLUMN_TYPE_DATE_TIME,    ZrDb::COLUMN_TYPE_UINT8};
    for (u32 pattern : {0x000u, 0xFFFu, 0x5A5u, 0xA5Au, 0x801u}) {
        SCOPED_TRACE(pattern);
        ZrDb* db = ZrDb::Create();
        ZrDbTable* t = db->CreateTable("T", 100);
        for (u32 i = 0; i < sizeof(types) / sizeof(types[0]); ++i) {
            ZrDbColumn* c = t->AddColumn(("c" + std::to_string(i)).c_str(), types[i]);
            ASSERT_NE(c, nullptr);
            if (ZrDb::IsFixedLengthType(types[i]))
                c->SetLength(3 + i);
            if (pattern & (1u << i))
                c->m_pDesc->m_uFlags &= ~ZrDbColumnDesc::FLAG_NULLABLE;
        }
        t->UpdateLayout();
        ZrDbRowRef row;
        ASSERT_TRUE(t->NewRecord(&row));
        ZrMemStream stream;
        ASSERT_TRUE(db->Save(&stream));
        ZrDb* loaded = ZrDb::Create();
        ZrMemStream in(stream.GetData(), stream.GetSize());
        ASSERT_TRUE(loaded->Load(&in, nullptr));
        ZrDbTable* l = loaded->GetTable(0);
        ASSERT_NE(l, nullptr);
        auto same = [&](const char* when) {
            ASSERT_EQ(l->GetColumnCount(), t->GetColumnCount()) << when;
            EXPECT_EQ(l->GetRecordSize(), t->GetRecordSize()) << when;
            for (u32 i = 0; i < t->GetColumnCount(); ++i) {
                const ZrDbColumn* a = t->GetColumn(i);
                const ZrDbColumn* b = l->GetColumn(i);
                EXPECT_EQ(b->m_uValueOffset, a->m_uValueOffset) << when << " " << i;
                EXPECT_EQ(b->m_uFlagsOffset, a->m_uFlagsOffset) << when << " " << i;
                EXPECT_EQ(b->m_uNullMask, a->m_uNullMask) << when << " " << i;
            }
        };
        same("loaded");
        EXPECT_EQ(l->m_pDesc->m_uFlags & ZrDbTableDesc::FLAG_LAYOUT_STALE, 0u);
        l->UpdateLayout();
        same("laid out again");
        ZrDb::Destroy(loaded);
        ZrDb::Destroy(db);
    }
}

// Loaded tables' column objects share rooms of their database's that each load takes again: every table keeps
// columns of its own, none overlapping another's, whether the tables are many, one is larger than a room's block,
// a table is dropped or an image of another shape is loaded over them.
TEST_F(DbTableTest, LoadedTablesKeepColumnsOfTheirOwnAcrossLoadsAndDrops)
{
    auto image = [](u32 tables, u32 columns, u32 wide) {
        ZrDb* db = ZrDb::Create();
        for (u32 t = 0; t < tables; ++t) {
            ZrDbTable* table = db->CreateTable(("T" + std::to_string(t)).c_str(), 100);
            const u32 count = t == 1 ? wide : columns + t % 7;
            for (u32 c = 0; c < count; ++c)
                table->AddColumn(("t" + std::to_string(t) + "c" + std::to_string(c)).c_str(),
                                 c % 3 ? ZrDb::COLUMN_TYPE_UINT32 : ZrDb::COLUMN_TYPE_UINT8);
        }
        ZrMemStream stream;
        EXPECT_TRUE(db->Save(&stream));
        ZrDb::Destroy(db);
        return stream;
    };
    auto check = [](ZrDb* db, const char* when) {
        std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
        for (u32 t = 0; t < db->GetTableCount(); ++t) {
            const ZrDbTable* table = db->GetTable(t);
            const std::string prefix = std::string(table->GetName()).replace(0, 1, "t");
            for (u32 c = 0; c < table->GetColumnCount(); ++c) {
                const ZrDbColumn* column = table->GetColumn(c);
                ASSERT_EQ(column->m_pTable, table) << when;
                ASSERT_EQ(column->GetName(), prefix + "c" + std::to_string(c)) << when;
                ASSERT_EQ(column->GetType(), c % 3 ? ZrDb::COLUMN_TYPE_UINT32 : ZrDb::COLUMN_TYPE_UINT8) << when;
                ASSERT_TRUE(column->m_vIndexes.empty()) << when;
            }
            if (table->GetColumnCount()) {
                auto first = reinterpret_cast<uintptr_t>(table->GetColumn(0));
                ranges.push_back({first, first + table->GetColumnCount() * sizeof(ZrDbColumn)});
            }
        }
        std::sort(ranges.begin(), ranges.end());
        for (size_t i = 1; i < ranges.size(); ++i)
            EXPECT_LE(ranges[i - 1].second, ranges[i].first) << when;
    };
    // Twenty tables of 30 to 36 columns fill more than one 16 KB block; table 1 alone needs more than one.
    ZrMemStream many = image(20, 30, 400), few = image(3, 5, 2);
    ZrDb* db = ZrDb::Create();
    for (const char* when : {"first load", "the same again"}) {
        ZrMemStream in(many.GetData(), many.GetSize());
        ASSERT_TRUE(db->Load(&in, nullptr)) << when;
        ASSERT_EQ(db->GetTableCount(), 20u);
        check(db, when);
    }
    ASSERT_TRUE(db->DropTable(db->GetTable(4)));
    ASSERT_TRUE(db->DropTable(db->GetTable(0)));
    check(db, "two tables dropped");
    ZrDbTable* added = db->CreateTable("T99", 10);
    ASSERT_NE(added->AddColumn("t99c0", ZrDb::COLUMN_TYPE_UINT8), nullptr);
    check(db, "a table added");
    ZrMemStream in(few.GetData(), few.GetSize());
    ASSERT_TRUE(db->Load(&in, nullptr));
    ASSERT_EQ(db->GetTableCount(), 3u);
    check(db, "another shape");
    ZrMemStream again(many.GetData(), many.GetSize());
    ASSERT_TRUE(db->Load(&again, nullptr));
    check(db, "many after few");
    ZrDb::Destroy(db);
}

TEST_F(DbTableTest, SmallAndLargeTableIdsRunOut)
{
    for (u32 i = 0; i < 1024; ++i)
        ASSERT_NE(m_pDb->CreateTable("s", 5), nullptr) << i;
    EXPECT_EQ(m_pDb->CreateTable("s", 5), nullptr);
    ZrDbTable* third = m_pDb->GetTable(3);
    EXPECT_EQ(third->GetId(), 0x300000u);
    EXPECT_TRUE(m_pDb->DropTable(third));
    ZrDbTable* again = m_pDb->CreateTable("again", 5);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetId(), 0x300000u);
    for (u32 i = 0; i < 12; ++i)
        ASSERT_NE(m_pDb->CreateTable("l", 0x0FFFFFFF), nullptr);
    EXPECT_EQ(m_pDb->CreateTable("l", 0x0FFFFFFF), nullptr);
    EXPECT_FALSE(m_pDb->DropTable(reinterpret_cast<ZrDbTable*>(this)));
}

TEST_F(DbTableTest, FindTableFindsTheLaterOfTwo)
{
    m_pDb->CreateTable("A", 5);
    m_pDb->CreateTable("B", 5);
    m_pDb->CreateTable("A", 5);
    EXPECT_EQ(m_pDb->FindTable("A"), 2);
    EXPECT_EQ(m_pDb->FindTable("B"), 1);
    EXPECT_EQ(m_pDb->FindTable("a"), -1);
    ZrDbTable* t = MakeTable("C", {1, 2, 1});
    t->GetColumn(2)->m_pDesc->m_uName = t->GetColumn(0)->m_pDesc->m_uName;
    EXPECT_EQ(t->FindColumn("c0"), 0);
    EXPECT_EQ(t->FindColumn("c1"), 1);
    EXPECT_EQ(t->FindColumn("zz"), -1);
}

TEST_F(DbTableTest, FindTablesAnswersAsFindTableForEachName)
{
    // Few tables and more than the small lookup holds, names repeated, and names no table has.
    for (u32 tables : {0u, 3u, 300u}) {
        ZrDb::Destroy(m_pDb);
        m_pDb = ZrDb::Create();
        for (u32 i = 0; i < tables; ++i)
            m_pDb->CreateTable(("T" + std::to_string(i % 7 == 3 ? 1 : i)).c_str(), 5);
        std::vector<std::string> names = {"T0", "T1", "T2", "T299", "T300", "t1", "", "T"};
        std::vector<const char*> asked;
        for (const std::string& name : names)
            asked.push_back(name.c_str());
        asked.push_back(nullptr);
        std::vector<i32> found(asked.size(), 99);
        m_pDb->FindTables(asked.data(), static_cast<u32>(asked.size()), found.data());
        for (u32 n = 0; n < asked.size(); ++n)
            EXPECT_EQ(found[n], m_pDb->FindTable(asked[n])) << tables << " tables, name " << n;
    }
    EXPECT_EQ(m_pDb->FindTable("T1"), 297);
}

TEST_F(DbTableTest, RunTimeColumnIsNullableWithNullDefault)
{
    ZrDbTable* t = MakeTable("T", {ZrDb::COLUMN_TYPE_INT32, ZrDb::COLUMN_TYPE_STRING8, ZrDb::COLUMN_TYPE_POINTER});
    for (u32 i = 0; i < 3; ++i) {
        ZrDbColumn* c = t->GetColumn(i);
        EXPECT_TRUE(c->IsNullable());
        EXPECT_EQ(c->m_pDesc->m_uDefaultFlags, 0xC4);
        EXPECT_EQ(c->m_pDesc->m_uDefaultTag, t->GetTag());
        if (i < 2) {
            EXPECT_TRUE(c->GetDefaultRef().IsNull());
        }
    }
    // The default's pseudo-record leads back to its table.
    u32 index;
    EXPECT_EQ(ZrDbHeap::Get()->FindRecordOwner(t->GetColumn(1)->GetPseudoRecord(), &index), t);
    EXPECT_EQ(index, 0xFFFFFFFFu);
    ZrDbRowRef row;
    ASSERT_TRUE(t->NewRecord(&row));
    ZrDbValue v;
    v.BindRecord(row.m_uRecord, t->GetColumn(0));
    EXPECT_TRUE(v.IsNull());
    v.BindRecord(row.m_uRecord, t->GetColumn(2));
    EXPECT_TRUE(v.IsNull());
}

TEST(DbPoolRows, FollowRecordSizeAndTableSize)
{
    struct Row
    {
        u32 recordSize, slots, largest, rows;
    } rows[] = {
        {40, 0, 0xFFFFF, 102},        {40, 2048, 0xFFFFF, 256},   {1, 0, 0xFFFFF, 1024},
        {5000, 0, 0xFFFFF, 2},         {40, 100000, 0xFFFFF, 1024}, {40, 0xFFFFF - 10, 0xFFFFF, 9},
        {40, 0xFFFFF - 1, 0xFFFFF, 0}, {40, 0xFFFFF, 0xFFFFF, 0},   {8, 0xFFFFF, 0xFFFFFFF, 1024},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ZrDbTable::PoolRows(r.recordSize, r.slots, r.largest), r.rows)
            << r.recordSize << " " << r.slots;
}

TEST_F(DbTableTest, PoolsGrowWithTheTable)
{
    // Record size 40: 8 header bytes, 1 null byte, a 31-byte field.
    ZrDbTable* t = MakeTable("T", {ZrDb::COLUMN_TYPE_FIXED_STRING});
    t->GetColumn(0)->SetLength(30);
    ASSERT_EQ(t->GetRecordSize(), 40u);
    ZrDbRowRef row;
    ASSERT_TRUE(t->NewRecord(&row));
    ASSERT_EQ(t->m_vPools.size(), 1u);
    EXPECT_EQ(t->m_vPools[0].m_uCapacity, 102u);
    EXPECT_EQ(t->m_vPools[0].m_uFirstIndex, 0u);
    while (t->m_vPools.size() < 12)
        ASSERT_TRUE(t->NewRecord(&row));
    u32 first = 0;
    for (const ZrDbPool& pool : t->m_vPools) {
        EXPECT_EQ(pool.m_uFirstIndex, first);
        EXPECT_EQ(pool.m_uCapacity, ZrDbTable::PoolRows(40, first, 0xFFFFF));
        first += pool.m_uCapacity;
    }
    EXPECT_EQ(t->GetSlotTotal(), first);
}

TEST_F(DbTableTest, HintNamesAFreeSlotAndFullPoolsGrowAtOnce)
{
    ZrDbTable* t = MakeTable("T", {ZrDb::COLUMN_TYPE_UINT32});
    ZrDbRowRef row;
    u32 capacity = 0;
    for (u32 i = 0; i < 400; ++i) {
        ASSERT_TRUE(t->NewRecord(&row));
        ASSERT_NE(t->m_uFreeHint, 0xFFFFFFFFu);
        ZrDbRowRef hinted;
        ASSERT_TRUE(t->RecordOfRowIndex(&hinted, t->m_uFreeHint));
        EXPECT_TRUE(ZrDbTable::IsFreeSlot(hinted.GetRecord()));
        capacity = t->m_vPools[0].m_uCapacity;
        if (i + 1 == capacity) {
            EXPECT_EQ(t->m_vPools.size(), 2u); // the last slot taken adds the next pool at once
        }
    }
    EXPECT_EQ(capacity, 4096u / 13u);
    EXPECT_EQ(t->CountRecords(), 400u);
}

TEST_F(DbTableTest, RecordsStartWithDefaultsAndHeader)
{
    ZrDbTable* t = MakeTable("T", {ZrDb::COLUMN_TYPE_UINT16, ZrDb::COLUMN_TYPE_STRING8});
    ZrDbValue def;
    def.BindDefault(t->GetColumn(0));
    ASSERT_TRUE(def.SetUint(77));
    def.BindDefault(t->GetColumn(1));
    ASSERT_TRUE(def.SetText8("dflt"));
    ZrDbRowRef a, b;
    ASSERT_TRUE(t->NewRecord(&a));
    ASSERT_TRUE(t->NewRecord(&b));
    const u8* rec = a.GetRecord();
    EXPECT_EQ(rec[0], 0xC4);
    EXPECT_EQ(ZrDbLoadU32(rec + 4), t->GetTag());
    EXPECT_EQ(a.m_uOwner, b.m_uOwner);
    ZrDbValue v;
    v.BindRecord(a.m_uRecord, t->GetColumn(0));
    EXPECT_EQ(v.GetUint(), 77u);
    v.BindRecord(a.m_uRecord, t->GetColumn(1));
    EXPECT_STREQ(v.GetText8(), "dflt");
    ZrDbValue w;
    w.BindRecord(b.m_uRecord, t->GetColumn(1));
    // Each record owns its own buffer.
    EXPECT_NE(ZrDbLoadU32(v.m_kRef.m_pValue), ZrDbLoadU32(w.m_kRef.m_pValue));
    EXPECT_TRUE(v.SetText8("changed"));
    EXPECT_STREQ(w.GetText8(), "dflt");
    EXPECT_EQ(rec[0] & ZR_DB_RECORD_CHANGED, ZR_DB_RECORD_CHANGED);
}

TEST_F(DbTableTest, DeleteRecordFreesSlotsAndPools)
{
    ZrDbTable* t = MakeTable("T", {ZrDb::COLUMN_TYPE_UINT32});
    std::vector<ZrDbRowRef> rows(10);
    for (auto& r : rows)
        ASSERT_TRUE(t->NewRecord(&r));
    ZrDbPool& pool = t->m_vPools[0];
    EXPECT_EQ(pool.m_uHighWater, 10u);
    t->DeleteRecord(rows[4].m_uRecord, IndexOf(rows[4]));
    EXPECT_EQ(pool.m_uLive, 9u);
    EXPECT_EQ(pool.m_uOccupied, 9u);
    EXPECT_EQ(t->m_uFreeHint, 4u);
    // Deleting twice changes nothing.
    t->DeleteRecord(rows[4].m_uRecord, IndexOf(rows[4]));
    EXPECT_EQ(pool.m_uLive, 9u);
    EXPECT_EQ(pool.m_uOccupied, 9u);
    // The top slots: the high-water mark drops over the free run below them.
    t->DeleteRecord(rows[9].m_uRecord, 9);
    EXPECT_EQ(pool.m_uHighWater, 9u);
    t->DeleteRecord(rows[5].m_uRecord, 5);
    t->DeleteRecord(rows[6].m_uRecord, 6);
    t->DeleteRecord(rows[7].m_uRecord, 7);
    t->DeleteRecord(rows[8].m_uRecord, 8);
    EXPECT_EQ(pool.m_uHighWater, 4u);
    EXPECT_EQ(t->GetSlotCount(), 4u);
    EXPECT_EQ(t->m_uFreeHint, 4u);
    // A new record reuses the hinted slot.
    ZrDbRowRef again;
    ASSERT_TRUE(t->NewRecord(&again));
    EXPECT_EQ(again.m_uRecord, rows[4].m_uRecord);
    t->DeleteRecord(again.m_uRecord, 4);
    for (u32 i = 0; i < 4; ++i)
        t->DeleteRecord(rows[i].m_uRecord, i);
    EXPECT_TRUE(t->m_vPools.empty());
    EXPECT_EQ(t->GetSlotTotal(), 0u);
    EXPECT_EQ(t->m_uFreeHint, 0xFFFFFFFFu);
}

TEST_F(DbTableTest, EmptyPoolsAtTheEndAreReleasedTogether)
{
    ZrDbTable* t = MakeTable("T", {ZrDb::COLUMN_TYPE_FIXED_STRING});
    t->GetColumn(0)->SetLength(1000); // record size 1010: pools of 4 slots
    std::vector<ZrDbRowRef> rows(11);
    for (auto& r : rows)
        ASSERT_TRUE(t->NewRecord(&r));
    ASSERT_EQ(t->m_vPools.size(), 3u);
    ASSERT_EQ(t->m_vPools[1].m_uCapacity, 4u);
    for (u32 i = 4; i < 8; ++i)
        t->DeleteRecord(rows[i].m_uRecord, i);
    EXPECT_EQ(t->m_vPools.size(), 3u); // the middle pool is empty but not last
    for (u32 i = 8; i < 11; ++i)
        t->DeleteRecord(rows[i].m_uRecord, i);
    ASSERT_EQ(t->m_vPools.size(), 1u);
    EXPECT_EQ(t->GetSlotTotal(), 4u);
    ZrDbRowRef row;
    ASSERT_TRUE(t->NewRecord(&row));
    ASSERT_TRUE(t->NewRecord(&row));
    EXPECT_EQ(t->m_vPools.size(), 2u);
    EXPECT_EQ(t->m_vPools[1].m_uFirstIndex, 4u);
}

TEST_F(DbTableTest, DeletingAReferencedRecordLowersOnlyTheLiveCount)
{
    ZrDbTable* t = MakeTable("T", {ZrDb::COLUMN_TYPE_UINT8});
    ZrDbRowRef a, b, c;
    ASSERT_TRUE(t->NewRecord(&a));
    ASSERT_TRUE(t->NewRecord(&b));
    ASSERT_TRUE(t->NewRecord(&c));
    b.GetRecord()[0] |= ZR_DB_RECORD_REFERENCED;
    u32 hint = t->m_uFreeHint;
    t->DeleteRecord(b.m_uRecord, 1);
    EXPECT_EQ(t->m_vPools[0].m_uLive, 2u);
    EXPECT_EQ(t->m_vPools[0].m_uOccupied, 3u);
    EXPECT_EQ(t->m_uFreeHint, hint);
    EXPECT_FALSE(ZrDbTable::IsLive(b.GetRecord()));
    EXPECT_FALSE(ZrDbTable::IsFreeSlot(b.GetRecord()));
    EXPECT_EQ(t->CountRecords(), 2u);
}

TEST_F(DbTableTest, ATableThatCannotGrowRefusesNewRecords)
{
    ZrDbTable* t = MakeTable("T", {ZrDb::COLUMN_TYPE_UINT8});
    // Pretend the record indexes are used up: slot count one below the largest index.
    t->m_pDesc->m_uIdAndSize = t->GetId() | (0xFFFFF - 1);
    ZrDbRowRef row{1, 2};
    EXPECT_FALSE(t->NewRecord(&row));
    EXPECT_TRUE(row.IsEmpty());
    EXPECT_EQ(row.m_uOwner, 0u);
    EXPECT_TRUE(t->m_vPools.empty());
    EXPECT_EQ(t->GetSlotTotal(), 0xFFFFEu);
}

TEST_F(DbTableTest, ForEachAndRowIndexes)
{
    ZrDbTable* t = MakeTable("T", {ZrDb::COLUMN_TYPE_UINT32});
    std::vector<ZrDbRowRef> rows(6);
    for (auto& r : rows)
        ASSERT_TRUE(t->NewRecord(&r));
    t->DeleteRecord(rows[2].m_uRecord, 2);
    std::vector<u32> seen;
    EXPECT_TRUE(t->ForEachRecord(
        [](const ZrDbRowRef& row, void* user) {
            static_cast<std::vector<u32>*>(user)->push_back(row.m_uRecord);
            return true;
        },
        &seen));
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[2], rows[3].m_uRecord);
    EXPECT_FALSE(t->ForEachRecord([](const ZrDbRowRef&, void*) { return false; }, nullptr));
    for (u32 i = 0; i < 6; ++i) {
        EXPECT_EQ(ZrDb::GetRecordId(rows[i].m_uRecord), t->GetId() | i);
        ZrDbRowRef back;
        ASSERT_TRUE(t->RecordOfRowIndex(&back, t->GetId() | i));
        EXPECT_EQ(back, rows[i]); // a free slot gets its handle too
    }
    EXPECT_EQ(ZrDb::GetRecordId(0x10), 0xFFFFFFFFu);
    ZrDbRowRef none;
    EXPECT_FALSE(t->RecordOfRowIndex(&none, 0x12345));
}

TEST_F(DbTableTest, HandlesOfTwoTablesDifferInOwner)
{
    ZrDbTable* t1 = MakeTable("A", {ZrDb::COLUMN_TYPE_UINT8});
    ZrDbTable* t2 = MakeTable("B", {ZrDb::COLUMN_TYPE_UINT8});
    ZrDbRowRef a, b;
    ASSERT_TRUE(t1->NewRecord(&a));
    ASSERT_TRUE(t2->NewRecord(&b));
    EXPECT_NE(a.m_uOwner, b.m_uOwner);
    EXPECT_EQ(ZrDbRowRef::FromRecord(0), (ZrDbRowRef{0, 0}));
    EXPECT_EQ(ZrDbRowRef::FromRecord(a.m_uRecord), a);
}

TEST_F(DbTableTest, ClearGivesEveryBlockBack)
{
    u64 before = ZrDbArena::GetBytesInUse();
    {
        ZrDb* db = ZrDb::Create();
        ZrDbTable* t = db->CreateTable("T", 5);
        t->AddColumn("s", ZrDb::COLUMN_TYPE_STRING16);
        t->AddColumn("e", ZrDb::COLUMN_TYPE_ENUM8)->SetEnumText("E#A,B");
        ZrDbRowRef row;
        for (int i = 0; i < 500; ++i) {
            ASSERT_TRUE(t->NewRecord(&row));
            ZrDbValue v;
            v.BindRecord(row.m_uRecord, t->GetColumn(0));
            v.SetText8("some text");
        }
        EXPECT_GT(ZrDbHeap::Get()->CountBlocksOf(db), 0u);
        db->Clear();
        EXPECT_EQ(ZrDbHeap::Get()->CountBlocksOf(db), 0u);
        EXPECT_EQ(db->GetTableCount(), 0u);
        ZrDb::Destroy(db);
    }
    EXPECT_EQ(ZrDbArena::GetBytesInUse(), before);
}

TEST_F(DbTableTest, DroppingATableKeepsTheOthers)
{
    ZrDbTable* a = MakeTable("A", {ZrDb::COLUMN_TYPE_UINT8});
    ZrDbTable* b = MakeTable("B", {ZrDb::COLUMN_TYPE_UINT8});
    ZrDbRowRef ra, rb;
    ASSERT_TRUE(a->NewRecord(&ra));
    ASSERT_TRUE(b->NewRecord(&rb));
    ASSERT_TRUE(m_pDb->DropTable(a));
    EXPECT_EQ(m_pDb->GetTableCount(), 1u);
    EXPECT_EQ(m_pDb->GetTable(0), b);
    EXPECT_EQ(ZrDbHeap::Get()->FindRecordOwner(rb.m_uRecord, nullptr), b);
    EXPECT_EQ(ZrDb::GetRecordId(rb.m_uRecord), b->GetId());
}

TEST(DbEnumText, ParseAndWriteBack)
{
    ZrLogger::Create();
    const char* text = "R#A,B=4,!C,D";
    const char* name;
    u32 nameLength;
    ZrDbVector<ZrDbEnumEntry> entries;
    ASSERT_TRUE(ZrDbEnumText::Parse(text, &name, &nameLength, &entries));
    EXPECT_EQ(std::string(name, nameLength), "R");
    struct Row
    {
        const char* label;
        i64 value;
        bool marked;
    } rows[] = {{"A", 0, true}, {"B", 4, true}, {"C", 5, false}, {"D", 6, true}};
    ASSERT_EQ(entries.size(), 4u);
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(std::string(entries[i].m_pLabel, entries[i].m_uLabelLength), rows[i].label);
        EXPECT_EQ(entries[i].m_iValue, rows[i].value);
        EXPECT_EQ(entries[i].m_bMarked, rows[i].marked);
    }
    char out[64];
    ZrDbEnumText::Write(out, sizeof(out), name, nameLength, entries);
    EXPECT_STREQ(out, "R#A=0,B=4,!C=5,D=6");

    struct Case
    {
        const char* text;
        const char* written;
    } cases[] = {{"X,Y=0x10,Z", "X=0,Y=16,Z=17"}, {"N#P=-3,Q", "N#P=-3,Q=-2"}, {"O=010", "O=8"}, {"", ""}};
    for (const Case& c : cases) {
        ASSERT_TRUE(ZrDbEnumText::Parse(c.text, &name, &nameLength, &entries)) << c.text;
        ZrDbEnumText::Write(out, sizeof(out), name, nameLength, entries);
        EXPECT_STREQ(out, c.written);
    }
    EXPECT_FALSE(ZrDbEnumText::Parse("A=zz", &name, &nameLength, &entries));
    char tiny[5];
    ZrDbEnumText::Parse(text, &name, &nameLength, &entries);
    EXPECT_EQ(ZrDbEnumText::Write(tiny, sizeof(tiny), name, nameLength, entries), 4u);
    EXPECT_STREQ(tiny, "R#A=");
}

TEST_F(DbTableTest, ColumnTextsAndTargets)
{
    ZrDbTable* a = MakeTable("A", {ZrDb::COLUMN_TYPE_ENUM8, ZrDb::COLUMN_TYPE_FLOAT_EXT, ZrDb::COLUMN_TYPE_REFERENCE});
    ZrDbTable* b = MakeTable("B", {});
    a->GetColumn(0)->SetEnumText("R#A,B");
    EXPECT_STREQ(a->GetColumn(0)->GetEnumText(), "R#A,B");
    a->GetColumn(0)->SetEnumText("S#X");
    EXPECT_STREQ(a->GetColumn(0)->GetEnumText(), "S#X");
    a->GetColumn(0)->SetEnumText(nullptr);
    EXPECT_EQ(a->GetColumn(0)->GetEnumText(), nullptr);
    f32 param;
    std::memcpy(&param, &a->GetColumn(1)->m_pDesc->m_uParam, 4);
    EXPECT_EQ(param, 1.0f);
    a->GetColumn(1)->SetFloatText("unit");
    EXPECT_STREQ(reinterpret_cast<const char*>(ZrDbArena::Ptr(a->GetColumn(1)->m_pDesc->m_uText)), "unit");
    ZrDbColumn* ref = a->GetColumn(2);
    EXPECT_EQ(ref->GetTargetTable(), nullptr);
    ref->SetTargetTable(b);
    EXPECT_EQ(ref->GetTargetTable(), b);
    ref->SetTargetTable(nullptr);
    EXPECT_EQ(ref->m_pDesc->m_uParam, 0xFFFFFFFFu);
    ref->m_pDesc->m_uParam = 0x3FF00000;
    EXPECT_EQ(ref->GetTargetTable(), nullptr);
    a->Rename("Z");
    EXPECT_STREQ(a->GetName(), "Z");
}

TEST_F(DbTableTest, AddColumnRefusesATableWithRecords)
{
    ZrDbTable* t = MakeTable("T", {ZrDb::COLUMN_TYPE_UINT8});
    ZrDbRowRef row;
    ASSERT_TRUE(t->NewRecord(&row));
    EXPECT_EQ(t->AddColumn("late", ZrDb::COLUMN_TYPE_UINT8), nullptr);
    EXPECT_EQ(t->GetColumnCount(), 1u);
}

TEST_F(DbTableTest, NextFreeSlotIsTheFirstFreeSlotOfTheFirstPoolWithRoom)
{
    ZrDbTable* t = MakeTable("T", {ZrDb::COLUMN_TYPE_FIXED_STRING});
    t->GetColumn(0)->SetLength(400); // pools of 10 slots
    std::vector<ZrDbRowRef> live;
    u32 seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    auto bruteForce = [t]() -> u32 {
        for (const ZrDbPool& pool : t->m_vPools) {
            for (u32 slot = 0; slot < pool.m_uCapacity; ++slot) {
                if (ZrDbTable::IsFreeSlot(ZrDbArena::Ptr(pool.m_uBlock) + slot * t->GetRecordSize()))
                    return pool.m_uFirstIndex + slot;
            }
        }
        return 0xFFFFFFFFu;
    };
    for (u32 step = 0; step < 3000; ++step) {
        if (live.size() < 20 || next() % 3 != 0) {
            t->m_uFreeHint = 0xFFFFFFFFu; // force the search
            u32 expected = bruteForce();
            ZrDbRowRef row;
            ASSERT_TRUE(t->NewRecord(&row));
            if (expected != 0xFFFFFFFFu) {
                ASSERT_EQ(IndexOf(row), expected) << step;
            }
            ASSERT_EQ(t->m_uFreeHint, bruteForce()) << step;
            live.push_back(row);
        } else {
            u32 k = next() % live.size();
            t->DeleteRecord(live[k].m_uRecord, IndexOf(live[k]));
            live.erase(live.begin() + k);
        }
        // The running count follows every pool's own count, also when pools go.
        u32 pooled = 0;
        for (const ZrDbPool& pool : t->m_vPools)
            pooled += pool.m_uLive;
        ASSERT_EQ(t->CountRecords(), pooled) << step;
        ASSERT_EQ(pooled, live.size()) << step;
    }
    EXPECT_EQ(t->CountRecords(), live.size());
}

TEST_F(DbTableTest, BadInputLeavesTheTableAlone)
{
    ZrDbTable* t = MakeTable("T", {ZrDb::COLUMN_TYPE_UINT8, ZrDb::COLUMN_TYPE_FIXED_STRING});
    ZrDbRowRef a, b;
    ASSERT_TRUE(t->NewRecord(&a));
    ASSERT_TRUE(t->NewRecord(&b));
    t->DeleteRecord(a.m_uRecord, 1); // the index of another record
    t->DeleteRecord(a.m_uRecord, 5000);
    EXPECT_EQ(t->CountRecords(), 2u);
    EXPECT_TRUE(ZrDbTable::IsLive(b.GetRecord()));
    u32 size = t->GetRecordSize();
    t->GetColumn(1)->SetLength(40); // would change the layout under live records
    EXPECT_EQ(t->GetRecordSize(), size);
    // A table without columns gets its layout with its first record.
    ZrDbTable* empty = m_pDb->CreateTable("E", 5);
    ZrDbRowRef row;
    ASSERT_TRUE(empty->NewRecord(&row));
    EXPECT_EQ(empty->GetRecordSize(), 8u);
    EXPECT_EQ(ZrDb::FindRecordOwner(row.m_uRecord, nullptr), empty);
}
