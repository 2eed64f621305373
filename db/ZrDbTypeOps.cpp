// ZrDbTypeOps: one small function per type group and operation, picked by type code and string mode.
#include "db/ZrDbTypeOps.h"

#include "db/ZrDbQuery.h"
#include "db/ZrDbTable.h"
#include "db/ZrDbText.h"
#include "db/ZrDbValue.h"

#include <cmath>
#include <cstring>

u16 ZrDbFieldRef::GetType() const
{
    return m_pColumn ? m_pColumn->GetType() : 0;
}

ZrDbFieldRef ZrDbFieldRef::OfRecord(u32 record, const ZrDbColumn* column)
{
    u8* p = ZrDbArena::Ptr(record);
    ZrDbFieldRef ref;
    ref.m_pValue = p + column->m_uValueOffset;
    ref.m_pColumn = column;
    ref.m_kRow = ZrDbRowRef::FromRecord(record);
    ref.m_pFlags = column->m_uNullMask ? p + column->m_uFlagsOffset : nullptr;
    ref.m_uNullMask = column->m_uNullMask;
    return ref;
}

namespace
{
//-----------------------------------------------------------------------------
// Value rules per group. Order() and HashOf() see non-null values only.
//-----------------------------------------------------------------------------

template <class T>
inline i32 Three(T a, T b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

template <u32 W>
struct UInt
{
    static u32 Read(const ZrDbFieldRef& r)
    {
        u32 v = 0;
        std::memcpy(&v, r.m_pValue, W);
        return v;
    }
    static i32 Order(const ZrDbFieldRef& a, const ZrDbFieldRef& b) { return Three(Read(a), Read(b)); }
    static u32 HashOf(const ZrDbFieldRef& a) { return Read(a); }
};

template <u32 W>
struct SInt
{
    static i32 Read(const ZrDbFieldRef& r)
    {
        u32 v = 0;
        std::memcpy(&v, r.m_pValue, W);
        if (W < 4 && (v >> (8 * W - 1)) & 1)
            v |= ~0u << (8 * W % 32);
        return static_cast<i32>(v);
    }
    static i32 Order(const ZrDbFieldRef& a, const ZrDbFieldRef& b) { return Three(Read(a), Read(b)); }
    static u32 HashOf(const ZrDbFieldRef& a) { return static_cast<u32>(Read(a)); }
};

// A 32-bit low word, then an H-byte high part.
template <u32 H, bool Signed>
struct Wide
{
    static void Read(const ZrDbFieldRef& r, u32* low, u32* high)
    {
        *low = ZrDbLoadU32(r.m_pValue);
        u32 h = 0;
        std::memcpy(&h, r.m_pValue + 4, H);
        if (Signed && H < 4 && (h >> (8 * H - 1)) & 1)
            h |= ~0u << (8 * H % 32);
        *high = h;
    }
    static i32 Order(const ZrDbFieldRef& a, const ZrDbFieldRef& b)
    {
        u32 al, ah, bl, bh;
        Read(a, &al, &ah);
        Read(b, &bl, &bh);
        i32 r = Signed ? Three(static_cast<i32>(ah), static_cast<i32>(bh)) : Three(ah, bh);
        return r ? r : Three(al, bl);
    }
    static u32 HashOf(const ZrDbFieldRef& a)
    {
        u32 l, h;
        Read(a, &l, &h);
        return l ^ h;
    }
};

struct Year
{
    static u32 Read(const ZrDbFieldRef& r) { return u16((r.m_pValue[0] & 0x7F) + r.m_pColumn->GetBaseYear()); }
    static i32 Order(const ZrDbFieldRef& a, const ZrDbFieldRef& b) { return Three(Read(a), Read(b)); }
    static u32 HashOf(const ZrDbFieldRef& a) { return Read(a); }
};

struct Date
{
    static i32 Order(const ZrDbFieldRef& a, const ZrDbFieldRef& b)
    {
        return Three(ZrDbValue::ToDate(a).m_uDate, ZrDbValue::ToDate(b).m_uDate);
    }
    static u32 HashOf(const ZrDbFieldRef& a)
    {
        u64 d = ZrDbValue::ToDate(a).m_uDate;
        return static_cast<u32>(d) ^ static_cast<u32>(d >> 32);
    }
};

// Texts: a 164/180 side holds its characters and has a null bit; any other side holds the
// text's address and is null when the address is missing.
template <bool Wide16>
const u8* TextOf(const ZrDbFieldRef& r)
{
    u16 type = r.GetType();
    if (ZrDb::IsFixedLengthType(type))
        return r.IsNull() ? nullptr : r.m_pValue;
    return ZrDbArena::Ptr(ZrDbLoadU32(r.m_pValue));
}

template <bool Wide16, u32 Mode>
struct Text
{
    static i32 Compare(const ZrDbFieldRef& a, const ZrDbFieldRef& b)
    {
        const u8* pa = TextOf<Wide16>(a);
        const u8* pb = TextOf<Wide16>(b);
        if (!pb)
            return pa ? 1 : 0;
        if (!pa)
            return -1;
        return Wide16 ? ZrDbText::Compare16(pa, pb, Mode)
                      : ZrDbText::Compare8(reinterpret_cast<const char*>(pa), reinterpret_cast<const char*>(pb), Mode);
    }
    static bool Less(const ZrDbFieldRef& a, const ZrDbFieldRef& b) { return Compare(a, b) < 0; }
    static bool Equal(const ZrDbFieldRef& a, const ZrDbFieldRef& b) { return Compare(a, b) == 0; }
    static u32 Hash(const ZrDbFieldRef& a)
    {
        const u8* p = TextOf<Wide16>(a);
        if (!p)
            return ZR_DB_NULL_HASH;
        return Wide16 ? ZrDbText::Hash16(p, Mode) : ZrDbText::Hash8(reinterpret_cast<const char*>(p), Mode);
    }
};

//-----------------------------------------------------------------------------
// The null rule around a value rule.
//-----------------------------------------------------------------------------

template <class G>
struct Nullable
{
    static i32 Compare(const ZrDbFieldRef& a, const ZrDbFieldRef& b)
    {
        bool bn = b.IsNull(), an = a.IsNull();
        if (bn)
            return an ? 0 : 1;
        if (an)
            return -1;
        return G::Order(a, b);
    }
    static bool Less(const ZrDbFieldRef& a, const ZrDbFieldRef& b) { return Compare(a, b) < 0; }
    static bool Equal(const ZrDbFieldRef& a, const ZrDbFieldRef& b) { return Compare(a, b) == 0; }
    static u32 Hash(const ZrDbFieldRef& a) { return a.IsNull() ? ZR_DB_NULL_HASH : G::HashOf(a); }
};

struct Float
{
    static f32 Read(const ZrDbFieldRef& r)
    {
        f32 v;
        std::memcpy(&v, r.m_pValue, 4);
        return v;
    }
    static i32 Compare(const ZrDbFieldRef& a, const ZrDbFieldRef& b)
    {
        bool bn = b.IsNull(), an = a.IsNull();
        if (bn)
            return an ? 0 : 1;
        if (an)
            return -1;
        f32 x = Read(a), y = Read(b);
        return x < y ? -1 : x > y ? 1 : 0; // a NaN compares equal to everything
    }
    static bool Less(const ZrDbFieldRef& a, const ZrDbFieldRef& b)
    {
        if (b.IsNull())
            return false;
        if (a.IsNull())
            return true;
        return Read(a) < Read(b);
    }
    static bool Equal(const ZrDbFieldRef& a, const ZrDbFieldRef& b)
    {
        bool an = a.IsNull(), bn = b.IsNull();
        if (an || bn)
            return an == bn;
        return Read(a) == Read(b);
    }
    static u32 Hash(const ZrDbFieldRef& a)
    {
        if (a.IsNull())
            return ZR_DB_NULL_HASH;
        f32 v = Read(a);
        // Truncation toward zero to 64 bits; NaN and values out of range give the processor's
        // "integer indefinite" 0x8000000000000000, whose low word is 0.
        if (!(std::fabs(v) < 9.2233720368547758e18f))
            return 0;
        return static_cast<u32>(static_cast<u64>(static_cast<i64>(v)));
    }
};

//-----------------------------------------------------------------------------
// Groups and predicates
//-----------------------------------------------------------------------------

struct Group
{
    ZrDbHashFn m_pHash;
    ZrDbLessFn m_pLess;
    ZrDbEqualFn m_pEqual;
    ZrDbCompareFn m_pCompare;
    ZrDbPredicate m_apPredicates[6]; // by operator 0..5; 0 stands for "any other" (equality)
};

template <ZrDbCompareFn C, u32 Op>
bool Predicate(u32 record, const ZrDbCondition& condition)
{
    ZrDbFieldRef ref = ZrDbFieldRef::OfRecord(record, condition.m_pColumn);
    i32 r = C(ref, condition.m_kValue.m_kRef);
    switch (Op) {
    case CONDITION_OP_GREATER:
        return r > 0;
    case CONDITION_OP_GREATER_EQUAL:
        return r >= 0;
    case CONDITION_OP_LESS:
        return r < 0;
    case CONDITION_OP_LESS_EQUAL:
        return r <= 0;
    default:
        return r == 0;
    }
}

template <class F, class E = F, class H = F>
constexpr Group MakeGroup()
{
    return Group{H::Hash,
                 F::Less,
                 E::Equal,
                 F::Compare,
                 {Predicate<F::Compare, 1>, Predicate<F::Compare, 1>, Predicate<F::Compare, 2>,
                  Predicate<F::Compare, 3>, Predicate<F::Compare, 4>, Predicate<F::Compare, 5>}}; 
}

using U8 = Nullable<UInt<1>>;
using U16 = Nullable<UInt<2>>;
using U24 = Nullable<UInt<3>>;
using U32 = Nullable<UInt<4>>;
using S8 = Nullable<SInt<1>>;
using S16 = Nullable<SInt<2>>;
using S24 = Nullable<SInt<3>>;
using S32 = Nullable<SInt<4>>;

const Group kU8 = MakeGroup<U8>();
const Group kU16 = MakeGroup<U16>();
const Group kU24 = MakeGroup<U24>();
const Group kU32 = MakeGroup<U32>();
const Group kU40 = MakeGroup<Nullable<Wide<1, false>>>();
const Group kU48 = MakeGroup<Nullable<Wide<2, false>>>();
const Group kU56 = MakeGroup<Nullable<Wide<3, false>>>();
const Group kU64 = MakeGroup<Nullable<Wide<4, false>>>();
// Signed groups share the equality (and where the rules agree, the hash) of their unsigned twins.
const Group kS8 = MakeGroup<S8, U8>();
const Group kS16 = MakeGroup<S16, U16>();
const Group kS24 = MakeGroup<S24>();
const Group kS32 = MakeGroup<S32, U32, U32>();
const Group kS40 = MakeGroup<Nullable<Wide<1, true>>>();
const Group kS48 = MakeGroup<Nullable<Wide<2, true>>>();
const Group kS56 = MakeGroup<Nullable<Wide<3, true>>>();
const Group kS64 = MakeGroup<Nullable<Wide<4, true>>, Nullable<Wide<4, false>>, Nullable<Wide<4, false>>>();
const Group kFloat = MakeGroup<Float>();
const Group kRef = MakeGroup<U32>();
const Group kYear = MakeGroup<Nullable<Year>>();
const Group kDate = MakeGroup<Nullable<Date>>();
const Group kText8[4] = {MakeGroup<Text<false, 1>>(), MakeGroup<Text<false, 2>>(), MakeGroup<Text<false, 5>>(),
                         MakeGroup<Text<false, 6>>()};
const Group kText16[4] = {MakeGroup<Text<true, 1>>(), MakeGroup<Text<true, 2>>(), MakeGroup<Text<true, 5>>(),
                          MakeGroup<Text<true, 6>>()};

const Group* FindGroup(u16 type, u32 mode)
{
    switch (type) {
    case 1: case 129:
        return &kU8;
    case 2: case 82: case 130: case 146:
        return &kU16;
    case 3: case 131: case 147:
        return &kU24;
    case 4: case 148:
        return &kU32;
    case 5:
        return &kU40;
    case 6:
        return &kU48;
    case 7:
        return &kU56;
    case 8:
        return &kU64;
    case 17: case 65:
        return &kS8;
    case 18: case 66:
        return &kS16;
    case 19: case 67:
        return &kS24;
    case 20: case 68:
        return &kS32;
    case 21: case 69:
        return &kS40;
    case 22: case 70:
        return &kS48;
    case 23: case 71:
        return &kS56;
    case 24: case 72:
        return &kS64;
    case 36: case 52:
        return &kFloat;
    case 84: case 100: case 132:
        return &kRef;
    case 113:
        return &kYear;
    case 114: case 115: case 117:
        return &kDate;
    case 164: case 209: case 210: case 211: case 212:
        return &kText8[ZrDbTypeOps::ModeSlot(mode)];
    case 180: case 225: case 226: case 227: case 228:
        return &kText16[ZrDbTypeOps::ModeSlot(mode)];
    default:
        return nullptr;
    }
}
} // namespace

bool ZrDbPredicateTrue(u32, const ZrDbCondition&)
{
    return true;
}

bool ZrDbPredicateFalse(u32, const ZrDbCondition&)
{
    return false;
}

ZrDbPredicate ZrDbSelectPredicate(u16 type, u32 op, u32 mode)
{
    const Group* group = FindGroup(type, mode);
    if (!group) // as if every value compared equal
        return op == CONDITION_OP_GREATER || op == CONDITION_OP_LESS ? ZrDbPredicateFalse : ZrDbPredicateTrue;
    return group->m_apPredicates[op >= 1 && op <= 5 ? op : 0];
}

ZrDbCompareFn ZrDbSelectCompare(u16 type, u32 mode)
{
    const Group* group = FindGroup(type, mode);
    return group ? group->m_pCompare : nullptr;
}

bool ZrDbHashIdentifiesValue(u16 type)
{
    // Their hash is the value itself (sign-extended or offset by the column's base year): no two values share one.
    const Group* group = FindGroup(type, 1);
    for (const Group* g : {&kU8, &kU16, &kU24, &kU32, &kS8, &kS16, &kS24, &kS32, &kRef, &kYear}) {
        if (group == g)
            return true;
    }
    return false;
}

bool ZrDbHashIsWord32(u16 type)
{
    const Group* group = FindGroup(type, 1);
    return group && group->m_pHash == kU32.m_pHash;
}

u32 ZrDbTypeOps::BoundMode(u32 mode, u16 type)
{
    if (!ZrDb::IsStringType(type))
        return 1;
    return mode == 2 || mode == 5 || mode == 6 ? mode : 1;
}

ZrDbTypeOps* ZrDbTypeOps::Bind(ZrDbTypeOps* ops, u32 mode, u16 type)
{
    const Group* group = FindGroup(type, mode);
    if (!group) {
        Reset(ops);
        return ops;
    }
    ops->m_uMode = BoundMode(mode, type);
    ops->m_pHash = group->m_pHash;
    ops->m_pLess = group->m_pLess;
    ops->m_pEqual = group->m_pEqual;
    ops->m_pCompare = group->m_pCompare;
    return ops;
}

void ZrDbTypeOps::Reset(ZrDbTypeOps* ops)
{
    ops->m_uMode = 1;
    ops->m_pHash = nullptr;
    ops->m_pLess = nullptr;
    ops->m_pEqual = nullptr;
    ops->m_pCompare = nullptr;
}
