// ZrDbValue tests: heap buffers and the buffer heap, copy on write, writers and readers, packed dates and years.
#include "db/ZrDbValue.h"

#include "core/ZrLogger.h"
#include "db/ZrDbHeap.h"
#include "db/ZrDbIndex.h"
#include "db/ZrDbTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
class DbValueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        m_pDb = ZrDb::Create();
        m_pTable = m_pDb->CreateTable("V", 50);
    }
    void TearDown() override { ZrDb::Destroy(m_pDb); }

    ZrDbColumn* Add(u16 type) { return m_pTable->AddColumn("c", type); }
    std::vector<u8> BufferBytes(u32 data, u16 type)
    {
        u32 head = data - 2 - (type & 0xF);
        u32 size = ZrDbValue::BufferSize(type, ZrDbValue::BufferLength(data, type));
        const u8* p = ZrDbArena::Ptr(head);
        return std::vector<u8>(p, p + size);
    }

    ZrDb* m_pDb = nullptr;
    ZrDbTable* m_pTable = nullptr;
};
} // namespace

TEST_F(DbValueTest, BufferSizesAndHeads)
{
    struct Row
    {
        u16 type;
        u32 n, size;
    } rows[] = {{209, 3, 8}, {212, 3, 12}, {225, 3, 12}, {241, 3, 8}, {211, 0, 8}, {228, 2, 12}, {244, 5, 12}};
    for (const Row& r : rows)
        EXPECT_EQ(ZrDbValue::BufferSize(r.type, r.n), r.size) << r.type;

    ZrDbColumn* c209 = Add(209);
    ZrDbColumn* c212 = Add(212);
    ZrDbValue v(c209);
    ASSERT_TRUE(v.SetText8("abc"));
    u32 data = ZrDbLoadU32(v.m_kRef.m_pValue);
    std::vector<u8> want = {0x00, 0xD1, 3, 'a', 'b', 'c', 0};
    std::vector<u8> got = BufferBytes(data, 209);
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(std::vector<u8>(got.begin(), got.begin() + 7), want);
    ZrDbValue w(c212);
    ASSERT_TRUE(w.SetText8("abc"));
    got = BufferBytes(ZrDbLoadU32(w.m_kRef.m_pValue), 212);
    want = {0x00, 0xD4, 3, 0, 0, 0, 'a', 'b', 'c', 0};
    ASSERT_EQ(got.size(), 12u);
    EXPECT_EQ(std::vector<u8>(got.begin(), got.begin() + 10), want);
}

TEST_F(DbValueTest, EmptyTextKeepsABufferNullFreesIt)
{
    ZrDbColumn* c = Add(210);
    ZrDbValue v(c);
    ASSERT_TRUE(v.SetText8("", 0));
    u32 data = ZrDbLoadU32(v.m_kRef.m_pValue);
    ASSERT_NE(data, 0u);
    EXPECT_EQ(ZrDbValue::BufferLength(data, 210), 0u);
    EXPECT_STREQ(v.GetText8(), "");
    EXPECT_FALSE(v.IsNull());
    EXPECT_EQ(ZrDbValue::SetString8(data, m_pDb, 210, 0, true), 0u);
    ZrDbStoreU32(v.m_kRef.m_pValue, 0);
    EXPECT_TRUE(v.IsNull());
    ASSERT_TRUE(v.SetText8("x"));
    EXPECT_TRUE(v.SetText8(nullptr));
    EXPECT_EQ(ZrDbLoadU32(v.m_kRef.m_pValue), 0u);
    EXPECT_EQ(v.GetText8(), nullptr);
}

TEST_F(DbValueTest, ShorteningKeepsTheBufferLengtheningMovesIt)
{
    ZrDbColumn* c = Add(209);
    ZrDbValue v(c), after(c);
    ASSERT_TRUE(v.SetText8("abcdefghijklmnopqrst"));
    ASSERT_TRUE(after.SetText8("next")); // lies right after, so the text cannot grow in place
    u32 first = ZrDbLoadU32(v.m_kRef.m_pValue);
    ASSERT_TRUE(v.SetText8("abcde"));
    EXPECT_EQ(ZrDbLoadU32(v.m_kRef.m_pValue), first);
    EXPECT_STREQ(v.GetText8(), "abcde");
    ASSERT_TRUE(v.SetText8("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_NE(ZrDbLoadU32(v.m_kRef.m_pValue), first);
    EXPECT_STREQ(v.GetText8(), "abcdefghijklmnopqrstuvwxyz");
}

TEST_F(DbValueTest, BufferHeapMergesAndGivesWholeBlocksBack)
{
    ZrDbHeap* heap = ZrDbHeap::Get();
    ZrDb* db = ZrDb::Create();
    u32 blocks = heap->CountBlocksOf(db);
    std::vector<u32> buffers;
    for (int i = 0; i < 100; ++i)
        buffers.push_back(heap->AllocBuffer(db, 16));
    EXPECT_EQ(heap->CountBlocksOf(db), blocks + 1);
    EXPECT_EQ(heap->GetBlockSize(buffers[0]), 4097u);
    // Best fit takes the smallest free range that is large enough.
    heap->FreeBuffer(db, buffers[10], 16);
    heap->FreeBuffer(db, buffers[20], 16);
    heap->FreeBuffer(db, buffers[21], 16);
    EXPECT_EQ(heap->AllocBuffer(db, 12), buffers[10]);
    // Freed neighbours merged: the two ranges at 20 and 21 make one of 32 bytes.
    EXPECT_EQ(heap->AllocBuffer(db, 32), buffers[20]);
    for (int i = 0; i < 100; ++i) {
        if (i == 10)
            heap->FreeBuffer(db, buffers[i], 12);
        else if (i == 20)
            heap->FreeBuffer(db, buffers[i], 32);
        else if (i != 21)
            heap->FreeBuffer(db, buffers[i], 16);
    }
    EXPECT_EQ(heap->CountBlocksOf(db), blocks);
    EXPECT_EQ(heap->CountFreeRanges(db), 0u);
    // A larger request than the block size gets a block of its own size + 1.
    u32 big = heap->AllocBuffer(db, 10000);
    EXPECT_EQ(heap->GetBlockSize(big), 10001u);
    ZrDb::Destroy(db);
}

TEST_F(DbValueTest, CopiesShareUntilWritten)
{
    ZrDbColumn* c = Add(209);
    ZrDbValue a(c);
    ASSERT_TRUE(a.SetText8("one"));
    ZrDbValue b(a);
    EXPECT_EQ(a.m_uBlock, b.m_uBlock);
    EXPECT_EQ(ZrDbLoadU32(ZrDbArena::Ptr(a.m_uBlock)), 2u);
    ASSERT_TRUE(b.SetText8("two"));
    EXPECT_NE(a.m_uBlock, b.m_uBlock);
    EXPECT_STREQ(a.GetText8(), "one");
    EXPECT_STREQ(b.GetText8(), "two");
    ZrDbValue c2(a);
    ZrDbValue::Release(&a);
    EXPECT_EQ(a.m_uBlock, 0u);
    EXPECT_STREQ(c2.GetText8(), "one");
    EXPECT_EQ(ZrDbLoadU32(ZrDbArena::Ptr(c2.m_uBlock)), 1u);
    ZrDbValue d;
    ZrDbValue::CopyFrom(&d, &c2);
    EXPECT_NE(d.m_uBlock, c2.m_uBlock);
    EXPECT_NE(ZrDbLoadU32(d.m_kRef.m_pValue), ZrDbLoadU32(c2.m_kRef.m_pValue));
    EXPECT_STREQ(d.GetText8(), "one");
    ZrDbValue::Assign(&d, &d);
    EXPECT_STREQ(d.GetText8(), "one");
}

TEST_F(DbValueTest, ReleasingTheLastCopyFreesItsText)
{
    ZrDbColumn* c = Add(209);
    ZrDbHeap* heap = ZrDbHeap::Get();
    u32 blocksBefore = heap->CountBlocksOf(m_pDb);
    u64 bytes = ZrDbArena::GetBytesInUse();
    {
        ZrDbValue a(c);
        ASSERT_TRUE(a.SetText8(std::string(5000, 'x').c_str()));
        ZrDbValue b(a);
        EXPECT_GT(heap->CountBlocksOf(m_pDb), blocksBefore);
    }
    EXPECT_EQ(heap->CountBlocksOf(m_pDb), blocksBefore);
    EXPECT_EQ(ZrDbArena::GetBytesInUse(), bytes);
}

TEST_F(DbValueTest, ClearOfANonNullableColumn)
{
    ZrDbColumn* s = Add(209);
    ZrDbColumn* r = Add(100);
    s->m_pDesc->m_uFlags &= ~ZrDbColumnDesc::FLAG_NULLABLE;
    r->m_pDesc->m_uFlags &= ~ZrDbColumnDesc::FLAG_NULLABLE;
    m_pTable->UpdateLayout();
    ZrDbRowRef row;
    ASSERT_TRUE(m_pTable->NewRecord(&row));
    ZrDbValue v;
    v.BindRecord(row.m_uRecord, s);
    ASSERT_TRUE(v.SetText8("text"));
    ZrDbValue::Clear(&v);
    EXPECT_EQ(ZrDbLoadU32(v.m_kRef.m_pValue), 0u);
    EXPECT_EQ(v.m_kRef.m_pFlags, nullptr);
    v.BindRecord(row.m_uRecord, r);
    ASSERT_TRUE(v.SetRecord(row.m_uRecord));
    ZrDbValue::Clear(&v);
    EXPECT_EQ(v.GetRecord(), 0u);
}

TEST_F(DbValueTest, YearsAndPackedDates)
{
    ZrDbColumn* year = Add(113);
    ZrDbColumn* date = Add(114);
    ZrDbColumn* dt = Add(117);
    ZrDbColumn* time = Add(115);
    year->SetBaseYear(1950);
    date->SetBaseYear(1990);
    dt->SetBaseYear(2000);
    ZrDbValue y(year);
    struct Row
    {
        u32 year, stored;
    } rows[] = {{2013, 63}, {2100, 22}, {1950, 0}};
    for (const Row& r : rows) {
        ASSERT_TRUE(y.SetYear(r.year));
        EXPECT_EQ(y.m_kRef.m_pValue[0], r.stored);
    }
    ZrDbValue d(date);
    ASSERT_TRUE(d.SetUint(0));
    EXPECT_EQ(ZrDbValue::GetYear(d.m_kRef), 1990u);
    EXPECT_EQ(ZrDbValue::GetMonth(d.m_kRef), 1u);
    EXPECT_EQ(ZrDbValue::GetDay(d.m_kRef), 1u);
    EXPECT_EQ(ZrDbValue::ToDate(d.m_kRef).m_uDate, ZrDate(1990, 1, 1, 0, 0, 0).m_uDate);
    ASSERT_TRUE(d.SetDate(2013, 7, 31, 0, 0, 0));
    EXPECT_EQ(ZrDbValue::ToDate(d.m_kRef).m_uDate, ZrDate(2013, 7, 31, 0, 0, 0).m_uDate);
    ASSERT_TRUE(d.SetYear(2001)); // keeps day and month
    EXPECT_EQ(ZrDbValue::GetMonth(d.m_kRef), 7u);
    EXPECT_EQ(ZrDbValue::GetYear(d.m_kRef), 2001u);

    ZrDbValue v(dt);
    ASSERT_TRUE(v.SetUint(0));
    EXPECT_EQ(ZrDbValue::ToDate(v.m_kRef).m_uDate, ZrDate(2000, 1, 1, 0, 0, 0).m_uDate);
    ASSERT_TRUE(v.SetDate(2024, 2, 29, 13, 45, 59));
    EXPECT_EQ(ZrDbValue::ToDate(v.m_kRef).m_uDate, ZrDate(2024, 2, 29, 13, 45, 59).m_uDate);
    EXPECT_EQ(ZrDbValue::GetHour(v.m_kRef), 13u);
    EXPECT_EQ(ZrDbValue::GetMinute(v.m_kRef), 45u);
    u64 raw = v.GetUint() | (0x7Full << 17);
    ASSERT_TRUE(v.SetUint(raw));
    ASSERT_TRUE(v.SetYear(2030)); // clears bits 17-23, keeps the rest
    EXPECT_EQ(v.GetUint(), (raw & ~(0x7Full << 17) & ~(0x7Full << 33)) | (30ull << 33));

    ZrDbValue t(time);
    ASSERT_TRUE(t.SetDate(1, 1, 1, 23, 59, 58));
    EXPECT_EQ(ZrDbValue::GetDay(t.m_kRef), 0u);
    EXPECT_EQ(ZrDbValue::GetYear(t.m_kRef), 0u);
    EXPECT_EQ(ZrDbValue::ToDate(t.m_kRef).m_uDate, ZrDate(1, 1, 1, 23, 59, 58).m_uDate);
    EXPECT_EQ(ZrDbValue::ToDate(y.m_kRef).m_uDate, (372ull << 18));
    EXPECT_EQ(static_cast<u32>(ZrDbValue::ToDate(y.m_kRef).m_uDate), 0x05D00000u);
}

TEST_F(DbValueTest, WritersCheckTheColumnType)
{
    ZrDbColumn* f = Add(36);
    ZrDbColumn* i = Add(19);
    ZrDbColumn* w = Add(180);
    w->SetLength(4);
    ZrDbColumn* b = Add(196);
    b->SetLength(300);
    ZrDbColumn* p = Add(132);
    ZrDbValue vf(f), vi(i), vw(w), vb(b), vp(p), none;
    EXPECT_FALSE(vf.SetUint(3));
    EXPECT_FALSE(vf.SetText8("x"));
    EXPECT_FALSE(none.SetUint(1));
    EXPECT_TRUE(vf.SetFloat(2.5f));
    EXPECT_EQ(vf.GetFloat(), 2.5f);
    EXPECT_TRUE(vi.SetInt(-2));
    EXPECT_EQ(vi.GetInt(), -2);
    EXPECT_EQ(vi.GetUint(), 0xFFFFFEu);
    const char16_t text[] = u"abcdef";
    EXPECT_TRUE(vw.SetText16(text)); // cut to the declared length
    char16_t read[8];
    EXPECT_EQ(vw.CopyText16(read, 8), 4u);
    EXPECT_EQ(std::u16string(read), u"abcd");
    EXPECT_EQ(vw.CopyText16(read, 3), 2u);
    EXPECT_EQ(std::u16string(read), u"ab");
    ZrDbColumn* heap16 = Add(225);
    ZrDbValue vh(heap16);
    EXPECT_TRUE(vh.SetText16(u"xyz"));
    EXPECT_EQ(ZrDbLoadU32(vh.m_kRef.m_pValue) % 2, 1u); // one-byte length field: odd data address
    EXPECT_EQ(vh.CopyText16(read, 8), 3u);
    EXPECT_EQ(std::u16string(read), u"xyz");
    u8 bytes[400];
    for (int k = 0; k < 400; ++k)
        bytes[k] = static_cast<u8>(k);
    EXPECT_TRUE(vb.SetBytes(bytes, 260));
    u32 length;
    const u8* got = vb.GetBytes(&length);
    EXPECT_EQ(length, 260u);
    EXPECT_EQ(std::memcmp(got, bytes, 260), 0);
    // A length field claiming more than the capacity answers the capacity.
    const u8 claimed[2] = {0xFF, 0xFF};
    std::memcpy(vb.m_kRef.m_pValue + 300, claimed, 2);
    vb.GetBytes(&length);
    EXPECT_EQ(length, 300u);
    int object = 0;
    EXPECT_TRUE(vp.SetPointer(&object));
    EXPECT_EQ(vp.GetPointer(), &object);
    u32 handle = ZrDbLoadU32(vp.m_kRef.m_pValue);
    EXPECT_TRUE(vp.SetPointer(&object));
    EXPECT_EQ(ZrDbLoadU32(vp.m_kRef.m_pValue), handle);
}

TEST_F(DbValueTest, FixedLengthDefaults)
{
    ZrDbColumn* s = Add(164);
    s->SetLength(10);
    u32 data = ZrDbLoadU32(s->m_pDesc->m_auDefault);
    ASSERT_NE(data, 0u);
    EXPECT_EQ(ZrDbArena::Ptr(data)[-5], 0xF4);
    EXPECT_EQ(ZrDbLoadU32(ZrDbArena::Ptr(data) - 4), 11u);
    EXPECT_TRUE(s->GetDefaultRef().IsNull());
    ZrDbValue d;
    d.BindDefault(s);
    ASSERT_TRUE(d.SetText8("hello"));
    EXPECT_EQ(s->m_pDesc->m_uDefaultFlags & ZR_DB_RECORD_CHANGED, ZR_DB_RECORD_CHANGED);
    ZrDbRowRef row;
    ASSERT_TRUE(m_pTable->NewRecord(&row));
    ZrDbValue r;
    r.BindRecord(row.m_uRecord, s);
    EXPECT_STREQ(r.GetText8(), "hello");
    s->SetLength(2); // shrinks in place
    EXPECT_EQ(ZrDbLoadU32(s->m_pDesc->m_auDefault), data);
}

namespace
{
// Counts the calls the table core makes, to check the record-change protocol.
class CountingIndex : public ZrDbIndex
{
public:
    CountingIndex(ZrDbIndexDesc* d, ZrDbTable* t) : ZrDbIndex(d, t) {}
    u32 GetCount() const override { return m_uInserts - m_uErases; }
    u32 EstimateCost(const ZrDbQuery&) const override { return 0xFFFFFFFFu; }
    bool ProvidesOrder(const ZrDbQuery&) const override { return false; }
    void Select(const ZrDbQuery&, ZrDbRowVector*, bool*) const override {}
    u32 CountMatches(const ZrDbQuery&) const override { return 0; }
    void Insert(u32) override { ++m_uInserts; }
    void Erase(u32) override { ++m_uErases; }
    u32 m_uInserts = 0, m_uErases = 0;
};
ZrDbIndex* MakeCounting(ZrDbIndexDesc* d, ZrDbTable* t)
{
    return new CountingIndex(d, t);
}
// Hash indexes count their calls while it lives; the program's own come back for the later tests of this process,
// however a test ends.
struct CountingHashIndexes
{
    CountingHashIndexes() { ZrDbIndex::SetFactory(ZrDbIndex::INDEX_KIND_HASH_MULTI, MakeCounting); }
    ~CountingHashIndexes() { ZrDbIndex::SetFactory(ZrDbIndex::INDEX_KIND_HASH_MULTI, m_pInstalled); }
    ZrDbIndex::Factory m_pInstalled = ZrDbIndex::GetFactory(ZrDbIndex::INDEX_KIND_HASH_MULTI);
};
} // namespace

TEST_F(DbValueTest, RecordWritesEraseAndInsertTheColumnsIndexes)
{
    CountingHashIndexes counting;
    ZrDbColumn* a = Add(4);
    ZrDbColumn* b = Add(4);
    ZrDbRowRef row, other;
    ASSERT_TRUE(m_pTable->NewRecord(&row));
    ASSERT_TRUE(m_pTable->NewRecord(&other)); // keeps the pool after the first is deleted
    auto* ia = static_cast<CountingIndex*>(m_pTable->AddIndex(a, 0));
    auto* ib = static_cast<CountingIndex*>(m_pTable->AddIndex(b, 0));
    ASSERT_NE(ia, nullptr);
    EXPECT_EQ(ia->m_uInserts, 2u); // filled with the live records
    m_pTable->m_pDesc->m_uFlags &= ~ZrDbTableDesc::FLAG_CHANGED;
    ZrDbValue v;
    v.BindRecord(row.m_uRecord, a);
    ASSERT_TRUE(v.SetUint(5));
    EXPECT_EQ(ia->m_uErases, 1u);
    EXPECT_EQ(ia->m_uInserts, 3u);
    EXPECT_EQ(ib->m_uErases, 0u);
    EXPECT_NE(m_pTable->m_pDesc->m_uFlags & ZrDbTableDesc::FLAG_CHANGED, 0);
    m_pTable->DeleteRecord(row.m_uRecord, 0);
    EXPECT_EQ(ia->m_uErases, 2u);
    EXPECT_EQ(ib->m_uErases, 1u);
    // A write to a deleted record does not touch the indexes.
    ASSERT_TRUE(v.SetUint(6));
    EXPECT_EQ(ia->m_uErases, 2u);
    EXPECT_EQ(a->m_vIndexes.size(), 1u);
    ZrDbIndex::SetFactory(ZrDbIndex::INDEX_KIND_HASH_MULTI, nullptr);
    EXPECT_EQ(m_pTable->AddIndex(a, 0), nullptr);
}

TEST_F(DbValueTest, SetDateFromADateAndTheFieldWriters)
{
    ZrDbColumn* dt = Add(117);
    ZrDbColumn* date = Add(114);
    ZrDbColumn* time = Add(115);
    ZrDbColumn* year = Add(113);
    dt->SetBaseYear(2000);
    date->SetBaseYear(1990);
    year->SetBaseYear(2000);
    ZrDate when(2013, 12, 31, 23, 59, 58);

    ZrDbValue v(dt);
    ASSERT_TRUE(v.SetUint(0xFFFFFFFFFFull)); // every stored bit set, so kept and cleared bits show
    ASSERT_TRUE(v.SetDate(when));
    u64 raw = v.GetUint();
    struct Field
    {
        u32 shift, bits;
        u64 expected;
    } fields[] = {{0, 6, 58}, {6, 6, 59}, {12, 5, 23}, {17, 7, 0}, {24, 5, 30}, {29, 4, 11}, {33, 7, 13}};
    for (const Field& f : fields)
        EXPECT_EQ((raw >> f.shift) & ((1ull << f.bits) - 1), f.expected) << f.shift;
    EXPECT_EQ(ZrDbValue::ToDate(v.m_kRef).m_uDate, when.m_uDate);
    EXPECT_FALSE(v.IsNull());

    ZrDbValue d(date);
    ASSERT_TRUE(d.SetDate(ZrDate(1995, 6, 15, 10, 0, 0)));
    EXPECT_EQ(ZrDbValue::ToDate(d.m_kRef).m_uDate, ZrDate(1995, 6, 15).m_uDate);

    ZrDbValue t(time);
    ASSERT_TRUE(t.SetUint(0xFFFFFF));
    ASSERT_TRUE(t.SetDate(ZrDate(2020, 3, 4, 10, 20, 30)));
    EXPECT_EQ(t.GetUint(), u64(30 | 20 << 6 | 10 << 12)); // bits 17-23 cleared
    EXPECT_EQ(ZrDbValue::GetDay(t.m_kRef), 0u);

    // A year cell takes only the callbacks and the cleared null bit.
    ZrDbValue y(year);
    ASSERT_TRUE(y.SetUint(5));
    ASSERT_TRUE(y.SetNull());
    ASSERT_TRUE(y.SetDate(when));
    EXPECT_FALSE(y.IsNull());
    EXPECT_EQ(ZrDbValue::GetYear(y.m_kRef), 2005u);

    // Writers on a cell of another type change nothing; each masks its value to the field.
    ZrDbValue::SetHour(d.m_kRef, 5);
    ZrDbValue::SetMonth(t.m_kRef, 3);
    EXPECT_EQ(ZrDbValue::ToDate(d.m_kRef).m_uDate, ZrDate(1995, 6, 15).m_uDate);
    EXPECT_EQ(t.GetUint(), u64(30 | 20 << 6 | 10 << 12));
    ZrDbValue::SetMinute(t.m_kRef, 64 + 7);
    EXPECT_EQ(ZrDbValue::GetMinute(t.m_kRef), 7u);
    ZrDbValue::SetDay(d.m_kRef, 2);
    ZrDbValue::SetMonth(d.m_kRef, 12);
    EXPECT_EQ(ZrDbValue::ToDate(d.m_kRef).m_uDate, ZrDate(1995, 12, 2).m_uDate);

    EXPECT_EQ(ZrDb::GetRecordId(0x7FFFFFF0u), 0xFFFFFFFFu);
    ZrDbValue none;
    EXPECT_FALSE(none.SetDate(when));
}

// CopyValueInto is CopyValue framed by the destination's callbacks: a record cell leaves and re-enters its indexes.
TEST_F(DbValueTest, CopyValueIntoRunsTheDestinationsCallbacks)
{
    CountingHashIndexes counting;
    ZrDbColumn* number = Add(4);
    ZrDbColumn* text = Add(225);
    ZrDbRowRef from, to;
    ASSERT_TRUE(m_pTable->NewRecord(&from));
    ASSERT_TRUE(m_pTable->NewRecord(&to));
    auto* index = static_cast<CountingIndex*>(m_pTable->AddIndex(number, 0));
    ASSERT_NE(index, nullptr);
    ZrDbValue source, target;
    source.BindRecord(from.m_uRecord, number);
    ASSERT_TRUE(source.SetUint(42));
    u32 erases = index->m_uErases, inserts = index->m_uInserts;
    m_pTable->m_pDesc->m_uFlags &= ~ZrDbTableDesc::FLAG_CHANGED;

    target.BindRecord(to.m_uRecord, number);
    ASSERT_TRUE(ZrDbValue::CopyValue(source.GetRef(), &target));
    EXPECT_EQ(target.GetUint(), 42u);
    EXPECT_EQ(index->m_uErases, erases);
    ASSERT_TRUE(source.SetUint(43));
    erases = index->m_uErases;
    inserts = index->m_uInserts;
    ASSERT_TRUE(ZrDbValue::CopyValueInto(source.GetRef(), &target));
    EXPECT_EQ(target.GetUint(), 43u);
    EXPECT_EQ(index->m_uErases, erases + 1);
    EXPECT_EQ(index->m_uInserts, inserts + 1);
    EXPECT_NE(m_pTable->m_pDesc->m_uFlags & ZrDbTableDesc::FLAG_CHANGED, 0);

    // A null source makes the destination null; a text gets a buffer of its own.
    ZrDbValue nothing;
    nothing.BindRecord(from.m_uRecord, text);
    ZrDbValue words;
    words.BindRecord(to.m_uRecord, text);
    ASSERT_TRUE(words.SetText16(u"old"));
    ASSERT_TRUE(ZrDbValue::CopyValueInto(nothing.GetRef(), &words));
    EXPECT_TRUE(words.IsNull());
    ASSERT_TRUE(nothing.SetText16(u"four"));
    ASSERT_TRUE(ZrDbValue::CopyValueInto(nothing.GetRef(), &words));
    EXPECT_FALSE(words.IsNull());
    char16_t units[8];
    EXPECT_EQ(words.CopyText16(units, 8), 4u);
    EXPECT_EQ(std::u16string(units, 4), u"four");
    EXPECT_NE(ZrDbLoadU32(words.m_kRef.m_pValue), ZrDbLoadU32(nothing.m_kRef.m_pValue));
    ZrDbValue unbound;
    EXPECT_FALSE(ZrDbValue::CopyValueInto(source.GetRef(), &unbound));
}
