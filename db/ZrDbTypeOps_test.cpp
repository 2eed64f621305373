// ZrDbTypeOps tests: the null rule, value orders and hashes of every type group, string modes and predicates.
#include "db/ZrDbTypeOps.h"

#include "core/ZrLogger.h"
#include "db/ZrDbQuery.h"
#include "db/ZrDbTable.h"
#include "db/ZrDbValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
class DbTypeOpsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        m_pDb = ZrDb::Create();
        m_pTable = m_pDb->CreateTable("T", 50);
    }
    void TearDown() override { ZrDb::Destroy(m_pDb); }

    // Two standalone values of a new column of the type, written raw.
    ZrDbColumn* Column(u16 type)
    {
        ZrDbColumn* c = m_pTable->AddColumn("c", type);
        if (type == 164 || type == 180)
            c->SetLength(16);
        return c;
    }
    static ZrDbTypeOps Ops(const ZrDbColumn* c, u32 mode = 1)
    {
        ZrDbTypeOps ops;
        ZrDbTypeOps::Bind(&ops, mode, c->GetType());
        return ops;
    }

    ZrDb* m_pDb = nullptr;
    ZrDbTable* m_pTable = nullptr;
};

ZrDbValue Raw(const ZrDbColumn* c, u64 bits)
{
    ZrDbValue v(c);
    ZrDbValue::PrepareWrite(&v);
    *v.m_kRef.m_pFlags &= static_cast<u8>(~v.m_kRef.m_uNullMask);
    std::memcpy(v.m_kRef.m_pValue, &bits, c->GetWidth() < 8 ? c->GetWidth() : 8);
    return v;
}

ZrDbValue Null(const ZrDbColumn* c)
{
    ZrDbValue v(c);
    ZrDbValue::Clear(&v);
    return v;
}

ZrDbValue Float(const ZrDbColumn* c, f32 f)
{
    ZrDbValue v(c);
    v.SetFloat(f);
    return v;
}
} // namespace

TEST_F(DbTypeOpsTest, IntegerOrders)
{
    struct Row
    {
        u16 type;
        u64 a, b;
        i32 compare;
    } rows[] = {
        {3, 0x800000, 0x7FFFFF, 1},          {19, 0x800000, 0x7FFFFF, -1},      {1, 0xFF, 0x01, 1},
        {17, 0xFF, 0x01, -1},                {2, 0x8000, 0x7FFF, 1},            {18, 0x8000, 0x7FFF, -1},
        {4, 0x80000000, 1, 1},               {20, 0x80000000, 1, -1},           {5, 0xFF00000000, 0, 1},
        {21, 0xFF00000000, 0, -1},           {21, 0x0100000000, 0xFFFFFFFF, 1}, {8, 0x1, 0x2, -1},
        {24, 0x8000000000000000, 1, -1},     {24, 0x100000000, 0xFFFFFFFF, 1},  {6, 0x1000000000000, 0, 0},
        {23, 0xFFFFFF00000000, 0, -1},       {65, 0x80, 0, -1},                 {72, ~0ull, 0, -1},
        {82, 65535, 0, 1},                   {129, 3, 3, 0},                    {148, 0xFFFFFFFF, 0, 1},
        {147, 0x800000, 0x7FFFFF, 1},        {100, 0x10, 0x20, -1},             {132, 7, 0, 1},
    };
    for (const Row& r : rows) {
        ZrDbColumn* c = Column(r.type);
        ZrDbTypeOps ops = Ops(c);
        ZrDbValue a = Raw(c, r.a), b = Raw(c, r.b);
        EXPECT_EQ(ops.m_pCompare(a.m_kRef, b.m_kRef), r.compare) << r.type;
        EXPECT_EQ(ops.m_pCompare(b.m_kRef, a.m_kRef), -r.compare) << r.type;
        EXPECT_EQ(ops.m_pLess(a.m_kRef, b.m_kRef), r.compare < 0) << r.type;
        EXPECT_EQ(ops.m_pEqual(a.m_kRef, b.m_kRef), r.compare == 0) << r.type;
        EXPECT_EQ(ops.m_uMode, 1u);
    }
}

TEST_F(DbTypeOpsTest, Hashes)
{
    struct Row
    {
        u16 type;
        u64 bits;
        u32 hash;
    } rows[] = {
        {1, 0xAB, 0xAB},          {17, 0xFF, 0xFFFFFFFF},           {19, 0x800000, 0xFF800000},
        {3, 0x800000, 0x800000},  {21, 0xFF00000000, 0xFFFFFFFF},   {5, 0xFF00000000, 0xFF},
        {21, 0x0212345678, 0x1234567A},                             {8, 0x0000000500000003, 6},
        {24, 0xFFFFFFFF00000001, 0xFFFFFFFE},                       {100, 0x1234, 0x1234},
        {100, 0, 0},              {113, 63, 63},                    {22, 0x800000000000, 0xFFFF8000},
    };
    for (const Row& r : rows) {
        ZrDbColumn* c = Column(r.type);
        ZrDbValue v = Raw(c, r.bits);
        EXPECT_EQ(Ops(c).m_pHash(v.m_kRef), r.hash) << r.type << " " << r.bits;
    }
}

TEST_F(DbTypeOpsTest, NullRule)
{
    u16 types[] = {1, 19, 24, 36, 100, 113, 114, 117, 164};
    for (u16 type : types) {
        ZrDbColumn* c = Column(type);
        ZrDbTypeOps ops = Ops(c);
        ZrDbValue n1 = Null(c), n2 = Null(c), v = Raw(c, 0);
        EXPECT_EQ(ops.m_pCompare(n1.m_kRef, n2.m_kRef), 0) << type;
        EXPECT_TRUE(ops.m_pEqual(n1.m_kRef, n2.m_kRef)) << type;
        EXPECT_FALSE(ops.m_pLess(n1.m_kRef, n2.m_kRef)) << type;
        EXPECT_EQ(ops.m_pCompare(n1.m_kRef, v.m_kRef), -1) << type;
        EXPECT_EQ(ops.m_pCompare(v.m_kRef, n1.m_kRef), 1) << type;
        EXPECT_TRUE(ops.m_pLess(n1.m_kRef, v.m_kRef)) << type;
        EXPECT_FALSE(ops.m_pLess(v.m_kRef, n1.m_kRef)) << type;
        EXPECT_FALSE(ops.m_pEqual(v.m_kRef, n1.m_kRef)) << type;
        EXPECT_EQ(ops.m_pHash(n1.m_kRef), ZR_DB_NULL_HASH) << type;
    }
    // A pointer-held text without an address is null whatever its null bit says.
    ZrDbColumn* s = Column(209);
    ZrDbValue missing(s);
    ZrDbValue::PrepareWrite(&missing);
    *missing.m_kRef.m_pFlags &= static_cast<u8>(~missing.m_kRef.m_uNullMask);
    ZrDbValue empty(s);
    empty.SetText8("");
    ZrDbTypeOps ops = Ops(s);
    EXPECT_EQ(ops.m_pHash(missing.m_kRef), ZR_DB_NULL_HASH);
    EXPECT_EQ(ops.m_pCompare(missing.m_kRef, empty.m_kRef), -1);
    EXPECT_EQ(ops.m_pHash(empty.m_kRef), 0u);
}

TEST_F(DbTypeOpsTest, Floats)
{
    ZrDbColumn* c = Column(36);
    ZrDbTypeOps ops = Ops(c);
    f32 nan = std::numeric_limits<f32>::quiet_NaN();
    struct Row
    {
        f32 v;
        u32 hash;
    } rows[] = {{2.7f, 2}, {-2.7f, 0xFFFFFFFE}, {1.0f, 1}, {1.9f, 1}, {-0.0f, 0}, {nan, 0}, {1e30f, 0},
                {-1e30f, 0}, {std::numeric_limits<f32>::infinity(), 0}, {4294967296.0f * 3 + 4096.0f, 4096}};
    for (const Row& r : rows) {
        ZrDbValue v = Float(c, r.v);
        EXPECT_EQ(ops.m_pHash(v.m_kRef), r.hash) << r.v;
    }
    ZrDbValue n = Float(c, nan), one = Float(c, 1.0f), two = Float(c, 2.0f), pz = Float(c, 0.0f),
              nz = Float(c, -0.0f);
    EXPECT_EQ(ops.m_pCompare(n.m_kRef, one.m_kRef), 0);
    EXPECT_EQ(ops.m_pCompare(one.m_kRef, n.m_kRef), 0);
    EXPECT_FALSE(ops.m_pEqual(n.m_kRef, one.m_kRef));
    EXPECT_FALSE(ops.m_pEqual(n.m_kRef, n.m_kRef));
    EXPECT_FALSE(ops.m_pLess(n.m_kRef, one.m_kRef));
    EXPECT_TRUE(ops.m_pEqual(pz.m_kRef, nz.m_kRef));
    EXPECT_EQ(ops.m_pCompare(one.m_kRef, two.m_kRef), -1);
    EXPECT_TRUE(ops.m_pLess(one.m_kRef, two.m_kRef));
}

TEST_F(DbTypeOpsTest, YearsDatesAndReferences)
{
    ZrDbColumn* y = Column(113);
    y->SetBaseYear(1950);
    ZrDbValue a = Raw(y, 0x05), b = Raw(y, 0x85);
    EXPECT_TRUE(Ops(y).m_pEqual(a.m_kRef, b.m_kRef));
    EXPECT_EQ(Ops(y).m_pHash(a.m_kRef), 1955u);

    ZrDbColumn* dt = Column(117);
    dt->SetBaseYear(2000);
    ZrDbValue morning(dt), evening(dt), nextDay(dt);
    morning.SetDate(2020, 5, 3, 8, 0, 0);
    evening.SetDate(2020, 5, 3, 20, 0, 0);
    nextDay.SetDate(2020, 5, 4, 1, 0, 0);
    EXPECT_EQ(Ops(dt).m_pCompare(morning.m_kRef, evening.m_kRef), -1);
    EXPECT_EQ(Ops(dt).m_pCompare(nextDay.m_kRef, evening.m_kRef), 1);
    u64 d = ZrDate(2020, 5, 3, 8, 0, 0).m_uDate;
    EXPECT_EQ(Ops(dt).m_pHash(morning.m_kRef), static_cast<u32>(d) ^ static_cast<u32>(d >> 32));

    ZrDbColumn* r = Column(100);
    ZrDbRowRef row1, row2;
    ASSERT_TRUE(m_pTable->NewRecord(&row1));
    ASSERT_TRUE(m_pTable->NewRecord(&row2));
    ZrDbValue p(r), q(r), none(r);
    p.SetRecord(row1.m_uRecord);
    q.SetRecord(row1.m_uRecord);
    none.SetRecord(0);
    EXPECT_TRUE(Ops(r).m_pEqual(p.m_kRef, q.m_kRef));
    EXPECT_EQ(Ops(r).m_pCompare(none.m_kRef, p.m_kRef), -1);
    EXPECT_EQ(Ops(r).m_pHash(none.m_kRef), 0u);
    ZrDbRowRef handle;
    EXPECT_TRUE(ZrDbRowRef::FromReferenceCell(p.m_kRef, &handle));
    EXPECT_EQ(handle, row1);
    EXPECT_FALSE(ZrDbRowRef::FromReferenceCell(none.m_kRef, &handle));
    EXPECT_TRUE(handle.IsEmpty());
}

TEST_F(DbTypeOpsTest, StringModes)
{
    struct Row
    {
        const char* a;
        const char* b;
        u32 mode;
        i32 compare;
    } rows[] = {
        {"Abc", "abc", 1, -1}, {"Abc", "abc", 2, 0},  {"Abc", "abc", 6, 0},  {"Abc", "abc", 5, -1},
        {"Abc", "abc", 3, -1}, {"Abc", "abc", 4, -1}, {"ab", "abc", 1, -1},  {"", "a", 1, -1},
        {"[x]", "(x)", 5, 0},  {"[x]", "(x)", 1, 1},  {"[X]", "(x)", 6, 0},  {"b", "a", 2, 1},
    };
    u16 types[] = {209, 164, 212, 225, 180};
    for (u16 type : types) {
        ZrDbColumn* c = Column(type);
        for (const Row& r : rows) {
            ZrDbTypeOps ops = Ops(c, r.mode);
            EXPECT_EQ(ops.m_uMode, (r.mode == 3 || r.mode == 4) ? 1u : r.mode);
            ZrDbValue a(c), b(c);
            if (type >= 225 || type == 180) {
                std::u16string wa(r.a, r.a + std::strlen(r.a)), wb(r.b, r.b + std::strlen(r.b));
                a.SetText16(wa.c_str());
                b.SetText16(wb.c_str());
            } else {
                a.SetText8(r.a);
                b.SetText8(r.b);
            }
            EXPECT_EQ(ops.m_pCompare(a.m_kRef, b.m_kRef), r.compare) << type << " " << r.a << " " << r.b << " "
                                                                      << r.mode;
            if (r.compare == 0) {
                EXPECT_EQ(ops.m_pHash(a.m_kRef), ops.m_pHash(b.m_kRef)) << type << " " << r.a;
            }
        }
    }
    // Mixed sides: a held text against a pointed-to one.
    ZrDbColumn* held = Column(164);
    ZrDbColumn* pointed = Column(209);
    ZrDbValue h(held), p(pointed);
    h.SetText8("same");
    p.SetText8("same");
    EXPECT_EQ(Ops(held).m_pCompare(h.m_kRef, p.m_kRef), 0);
    EXPECT_EQ(Ops(held).m_pHash(h.m_kRef), ((((u32('s') * 101 + 'a') * 101) + 'm') * 101) + 'e');
}

TEST_F(DbTypeOpsTest, CodesWithoutOperations)
{
    u16 types[] = {196, 241, 244};
    for (u16 type : types) {
        ZrDbColumn* c = Column(type);
        if (type == 196)
            c->SetLength(8);
        ZrDbTypeOps ops = Ops(c, 2);
        EXPECT_EQ(ops.m_uMode, 1u);
        EXPECT_EQ(ops.m_pCompare, nullptr);
        EXPECT_EQ(ops.m_pHash, nullptr);
        struct Row
        {
            u32 op;
            bool result;
        } rows[] = {{1, true}, {2, false}, {3, true}, {4, false}, {5, true}, {9, true}};
        for (const Row& r : rows)
            EXPECT_EQ(ZrDbSelectPredicate(type, r.op, 1), r.result ? ZrDbPredicateTrue : ZrDbPredicateFalse);
    }
}

TEST_F(DbTypeOpsTest, SameRowsShareTheirSets)
{
    u16 pairs[][2] = {{1, 129}, {2, 146}, {3, 147}, {4, 148}, {17, 65}, {20, 68}, {24, 72}, {84, 100}, {209, 212}};
    for (auto& p : pairs) {
        ZrDbTypeOps a, b;
        ZrDbTypeOps::Bind(&a, 1, p[0]);
        ZrDbTypeOps::Bind(&b, 1, p[1]);
        EXPECT_EQ(a.m_pCompare, b.m_pCompare) << p[0];
        EXPECT_EQ(a.m_pHash, b.m_pHash) << p[0];
    }
    ZrDbTypeOps s8, u8ops, s32, u32ops;
    ZrDbTypeOps::Bind(&s8, 1, 17);
    ZrDbTypeOps::Bind(&u8ops, 1, 1);
    ZrDbTypeOps::Bind(&s32, 1, 20);
    ZrDbTypeOps::Bind(&u32ops, 1, 4);
    EXPECT_EQ(s8.m_pEqual, u8ops.m_pEqual);
    EXPECT_EQ(s32.m_pHash, u32ops.m_pHash);
    EXPECT_NE(s32.m_pCompare, u32ops.m_pCompare);
    ZrDbTypeOps::Reset(&s8);
    EXPECT_EQ(s8.m_uMode, 1u);
    EXPECT_EQ(s8.m_pLess, nullptr);
}

TEST_F(DbTypeOpsTest, PredicatesOnRecords)
{
    ZrDbColumn* c = Column(20);
    ZrDbRowRef nullRow, fiveRow;
    ASSERT_TRUE(m_pTable->NewRecord(&nullRow));
    ASSERT_TRUE(m_pTable->NewRecord(&fiveRow));
    ZrDbValue rec;
    rec.BindRecord(fiveRow.m_uRecord, c);
    rec.SetInt(5);
    struct Row
    {
        u32 op;
        bool onNull, onFive;
    } rows[] = {{1, false, true}, {2, false, false}, {3, false, true}, {4, true, false}, {5, true, true}, {7, false, true}};
    ZrDbValue five(c);
    five.SetInt(5);
    for (const Row& r : rows) {
        ZrDbCondition* cond = ZrDbCondition::Make(r.op, 1, five, true);
        EXPECT_EQ(cond->m_pPredicate(nullRow.m_uRecord, *cond), r.onNull) << r.op;
        EXPECT_EQ(cond->m_pPredicate(fiveRow.m_uRecord, *cond), r.onFive) << r.op;
        ZrDbCondition::Delete(cond);
    }
    ZrDbValue nullValue = Null(c);
    ZrDbCondition* cond = ZrDbCondition::Make(1, 1, nullValue, true);
    EXPECT_TRUE(cond->m_pPredicate(nullRow.m_uRecord, *cond));
    EXPECT_FALSE(cond->m_pPredicate(fiveRow.m_uRecord, *cond));
    EXPECT_EQ(cond->CompareRecord(fiveRow.m_uRecord), 1);
    ZrDbCondition::Delete(cond);
}
