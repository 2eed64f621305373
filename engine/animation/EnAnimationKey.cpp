// EnAnimationKey: the registered key-type cells, their operations and the searches by time.
#include "engine/animation/EnAnimationKey.h"

#include "engine/main/EnStream.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

namespace
{
using Key = EnAnimationKey;
using Cell = EnAnimationKey::Cell;

Cell s_akCells[Key::CONTENT_COUNT * Key::TYPE_COUNT];
const Cell s_kEmptyCell;

template <class K>
const K& KeyAt(const void* pv, u32 i, u8 uSize)
{
    return *reinterpret_cast<const K*>(static_cast<const u8*>(pv) + size_t(i) * uSize);
}
template <class K>
K& KeyAt(void* pv, u32 i, u8 uSize)
{
    return *reinterpret_cast<K*>(static_cast<u8*>(pv) + size_t(i) * uSize);
}
f32 TimeAt(const void* pv, u32 i, u8 uSize)
{
    return KeyAt<EnFloatKey>(pv, i, uSize).m_fTime;
}

//-----------------------------------------------------------------------------
// Value-type traits
//-----------------------------------------------------------------------------
template <class V>
struct Values;
template <>
struct Values<f32>
{
    static f32 Default() { return 0.0f; }
    static f32 Lerp(f32 u, f32 a, f32 b) { return Key::Lerp(u, a, b); }
    static f32 Sub(f32 a, f32 b) { return a - b; }
    static f32 Zero() { return 0.0f; }
};
template <>
struct Values<EnPoint3>
{
    static EnPoint3 Default() { return EnPoint3(0.0f, 0.0f, 0.0f); }
    static EnPoint3 Lerp(f32 u, const EnPoint3& a, const EnPoint3& b) { return a * (1.0f - u) + b * u; }
    static EnPoint3 Sub(const EnPoint3& a, const EnPoint3& b) { return a - b; }
    static EnPoint3 Zero() { return EnPoint3(0.0f, 0.0f, 0.0f); }
};
template <>
struct Values<EnColorA>
{
    static EnColorA Default() { return EnColorA(0.0f, 0.0f, 0.0f, 1.0f); }
    static EnColorA Lerp(f32 u, const EnColorA& a, const EnColorA& b)
    {
        const f32 v = 1.0f - u;
        return EnColorA(v * a.m_fR + u * b.m_fR, v * a.m_fG + u * b.m_fG, v * a.m_fB + u * b.m_fB,
                        v * a.m_fA + u * b.m_fA);
    }
    static EnColorA Sub(const EnColorA& a, const EnColorA& b)
    {
        return EnColorA(a.m_fR - b.m_fR, a.m_fG - b.m_fG, a.m_fB - b.m_fB, a.m_fA - b.m_fA);
    }
    static EnColorA Zero() { return EnColorA(0.0f, 0.0f, 0.0f, 0.0f); }
};

// The value of a key of each base record.
f32& ValueOf(EnFloatKey& k) { return k.m_fValue; }
const f32& ValueOf(const EnFloatKey& k) { return k.m_fValue; }
EnPoint3& ValueOf(EnPosKey& k) { return k.m_kValue; }
const EnPoint3& ValueOf(const EnPosKey& k) { return k.m_kValue; }
EnQuaternion& ValueOf(EnRotKey& k) { return k.m_kQuat; }
const EnQuaternion& ValueOf(const EnRotKey& k) { return k.m_kQuat; }
EnColorA& ValueOf(EnColorKey& k) { return k.m_kColor; }
const EnColorA& ValueOf(const EnColorKey& k) { return k.m_kColor; }
bool ValueOf(const EnBoolKey& k) { return k.m_uValue != 0; }

//-----------------------------------------------------------------------------
// Arrays
//-----------------------------------------------------------------------------
template <class K>
void* NewArrayT(u32 uCount)
{
    if (uCount == 0 || u64(uCount) * sizeof(K) > 0xFFFFFFFFull)
        return nullptr;
    return new (std::nothrow) K[uCount];
}
template <class K>
void DeleteArrayT(void* pv)
{
    delete[] static_cast<K*>(pv);
}
template <class K>
void CopyKeyT(void* pvDest, const void* pvSource)
{
    std::memcpy(pvDest, pvSource, sizeof(K));
}

//-----------------------------------------------------------------------------
// Stream records, one field at a time
//-----------------------------------------------------------------------------
void ReadF(EnStream& s, f32& f) { s.Read(f); }
void ReadP(EnStream& s, EnPoint3& k)
{
    s.Read(k.m_fX);
    s.Read(k.m_fY);
    s.Read(k.m_fZ);
}
void ReadQ(EnStream& s, EnQuaternion& k)
{
    s.Read(k.m_fW);
    s.Read(k.m_fX);
    s.Read(k.m_fY);
    s.Read(k.m_fZ);
}
void WriteP(EnStream& s, const EnPoint3& k)
{
    s.Write(k.m_fX);
    s.Write(k.m_fY);
    s.Write(k.m_fZ);
}
void WriteQ(EnStream& s, const EnQuaternion& k)
{
    s.Write(k.m_fW);
    s.Write(k.m_fX);
    s.Write(k.m_fY);
    s.Write(k.m_fZ);
}

void ReadKey(EnStream& s, EnFloatKey& k) { ReadF(s, k.m_fTime), ReadF(s, k.m_fValue); }
void WriteKey(EnStream& s, const EnFloatKey& k) { s.Write(k.m_fTime), s.Write(k.m_fValue); }
void ReadKey(EnStream& s, EnBezFloatKey& k)
{
    ReadKey(s, static_cast<EnFloatKey&>(k));
    ReadF(s, k.m_fInTan), ReadF(s, k.m_fOutTan);
}
void WriteKey(EnStream& s, const EnBezFloatKey& k)
{
    WriteKey(s, static_cast<const EnFloatKey&>(k));
    s.Write(k.m_fInTan), s.Write(k.m_fOutTan);
}
template <class K>
void ReadTCB(EnStream& s, K& k)
{
    ReadF(s, k.m_fTension), ReadF(s, k.m_fContinuity), ReadF(s, k.m_fBias);
}
template <class K>
void WriteTCB(EnStream& s, const K& k)
{
    s.Write(k.m_fTension), s.Write(k.m_fContinuity), s.Write(k.m_fBias);
}
void ReadKey(EnStream& s, EnTCBFloatKey& k)
{
    ReadKey(s, static_cast<EnFloatKey&>(k));
    ReadTCB(s, k);
}
void WriteKey(EnStream& s, const EnTCBFloatKey& k)
{
    WriteKey(s, static_cast<const EnFloatKey&>(k));
    WriteTCB(s, k);
}
void ReadKey(EnStream& s, EnPosKey& k) { ReadF(s, k.m_fTime), ReadP(s, k.m_kValue); }
void WriteKey(EnStream& s, const EnPosKey& k) { s.Write(k.m_fTime), WriteP(s, k.m_kValue); }
void ReadKey(EnStream& s, EnBezPosKey& k)
{
    ReadKey(s, static_cast<EnPosKey&>(k));
    ReadP(s, k.m_kInTan), ReadP(s, k.m_kOutTan);
}
void WriteKey(EnStream& s, const EnBezPosKey& k)
{
    WriteKey(s, static_cast<const EnPosKey&>(k));
    WriteP(s, k.m_kInTan), WriteP(s, k.m_kOutTan);
}
void ReadKey(EnStream& s, EnTCBPosKey& k)
{
    ReadKey(s, static_cast<EnPosKey&>(k));
    ReadTCB(s, k);
}
void WriteKey(EnStream& s, const EnTCBPosKey& k)
{
    WriteKey(s, static_cast<const EnPosKey&>(k));
    WriteTCB(s, k);
}
void ReadKey(EnStream& s, EnRotKey& k) { ReadF(s, k.m_fTime), ReadQ(s, k.m_kQuat); }
void WriteKey(EnStream& s, const EnRotKey& k) { s.Write(k.m_fTime), WriteQ(s, k.m_kQuat); }
void ReadKey(EnStream& s, EnBezRotKey& k) { ReadKey(s, static_cast<EnRotKey&>(k)); }
void WriteKey(EnStream& s, const EnBezRotKey& k) { WriteKey(s, static_cast<const EnRotKey&>(k)); }
void ReadKey(EnStream& s, EnTCBRotKey& k)
{
    ReadKey(s, static_cast<EnRotKey&>(k));
    ReadTCB(s, k);
}
void WriteKey(EnStream& s, const EnTCBRotKey& k)
{
    WriteKey(s, static_cast<const EnRotKey&>(k));
    WriteTCB(s, k);
}
void ReadKey(EnStream& s, EnColorKey& k)
{
    ReadF(s, k.m_fTime);
    ReadF(s, k.m_kColor.m_fR), ReadF(s, k.m_kColor.m_fG), ReadF(s, k.m_kColor.m_fB), ReadF(s, k.m_kColor.m_fA);
}
void WriteKey(EnStream& s, const EnColorKey& k)
{
    s.Write(k.m_fTime);
    s.Write(k.m_kColor.m_fR), s.Write(k.m_kColor.m_fG), s.Write(k.m_kColor.m_fB), s.Write(k.m_kColor.m_fA);
}
void ReadKey(EnStream& s, EnBoolKey& k)
{
    ReadF(s, k.m_fTime);
    k.m_uValue = s.ReadBool() ? 1 : 0;
}
void WriteKey(EnStream& s, const EnBoolKey& k)
{
    s.Write(k.m_fTime);
    s.WriteBool(k.m_uValue != 0);
}

// The bytes of one key in a file, to check a count against the data left before allocating.
template <class K>
constexpr u32 FileBytes()
{
    if constexpr (std::is_same_v<K, EnBoolKey>)
        return 5;
    else if constexpr (std::is_same_v<K, EnBezFloatKey>)
        return 16;
    else if constexpr (std::is_same_v<K, EnTCBFloatKey>)
        return 20;
    else if constexpr (std::is_same_v<K, EnBezPosKey>)
        return 40;
    else if constexpr (std::is_same_v<K, EnTCBPosKey>)
        return 28;
    else if constexpr (std::is_same_v<K, EnTCBRotKey>)
        return 32;
    else if constexpr (std::is_base_of_v<EnRotKey, K> || std::is_same_v<K, EnColorKey>)
        return 20;
    else if constexpr (std::is_same_v<K, EnPosKey>)
        return 16;
    else
        return 8;
}

template <class K>
void* LoadKeysT(EnStream& s, u32 uCount)
{
    if (uCount == 0 || !s.CheckRoom(u64(uCount) * FileBytes<K>(), "animation keys"))
        return nullptr;
    K* pk = static_cast<K*>(NewArrayT<K>(uCount));
    if (!pk) {
        s.SetDamaged("animation keys could not be allocated");
        return nullptr;
    }
    for (u32 i = 0; i < uCount; ++i)
        ReadKey(s, pk[i]);
    return pk;
}
template <class K>
void SaveKeysT(EnStream& s, const void* pv, u32 uCount)
{
    for (u32 i = 0; pv && i < uCount; ++i)
        WriteKey(s, static_cast<const K*>(pv)[i]);
}

//-----------------------------------------------------------------------------
// Equality (derived fields not compared)
//-----------------------------------------------------------------------------
bool Equal(const EnFloatKey& a, const EnFloatKey& b) { return a.m_fTime == b.m_fTime && a.m_fValue == b.m_fValue; }
bool Equal(const EnBezFloatKey& a, const EnBezFloatKey& b)
{
    return Equal(static_cast<const EnFloatKey&>(a), b) && a.m_fInTan == b.m_fInTan && a.m_fOutTan == b.m_fOutTan;
}
template <class K>
bool EqualTCB(const K& a, const K& b)
{
    return a.m_fTension == b.m_fTension && a.m_fContinuity == b.m_fContinuity && a.m_fBias == b.m_fBias;
}
bool Equal(const EnTCBFloatKey& a, const EnTCBFloatKey& b)
{
    return Equal(static_cast<const EnFloatKey&>(a), b) && EqualTCB(a, b);
}
bool Equal(const EnPosKey& a, const EnPosKey& b) { return a.m_fTime == b.m_fTime && a.m_kValue == b.m_kValue; }
bool Equal(const EnBezPosKey& a, const EnBezPosKey& b)
{
    return Equal(static_cast<const EnPosKey&>(a), b) && a.m_kInTan == b.m_kInTan && a.m_kOutTan == b.m_kOutTan;
}
bool Equal(const EnTCBPosKey& a, const EnTCBPosKey& b)
{
    return Equal(static_cast<const EnPosKey&>(a), b) && EqualTCB(a, b);
}
bool Equal(const EnRotKey& a, const EnRotKey& b) { return a.m_fTime == b.m_fTime && a.m_kQuat == b.m_kQuat; }
bool Equal(const EnTCBRotKey& a, const EnTCBRotKey& b)
{
    return Equal(static_cast<const EnRotKey&>(a), b) && EqualTCB(a, b);
}
bool Equal(const EnColorKey& a, const EnColorKey& b) { return a.m_fTime == b.m_fTime && a.m_kColor == b.m_kColor; }
bool Equal(const EnBoolKey& a, const EnBoolKey& b) { return a.m_fTime == b.m_fTime && a.m_uValue == b.m_uValue; }
template <class K>
bool KeysEqualT(const void* pvA, const void* pvB)
{
    return Equal(*static_cast<const K*>(pvA), *static_cast<const K*>(pvB));
}

//-----------------------------------------------------------------------------
// IsConstant
//-----------------------------------------------------------------------------
template <class K>
bool ValuesConstant(const K* pk, u32 uCount)
{
    for (u32 i = 1; i < uCount; ++i)
        if (!(ValueOf(pk[i]) == ValueOf(pk[0])))
            return false;
    return true;
}
template <class K>
bool IsConstantT(const void* pv, u32 uCount)
{
    const K* pk = static_cast<const K*>(pv);
    if (uCount <= 1)
        return true;
    if (!ValuesConstant(pk, uCount))
        return false;
    const EnPoint3 kZero(0.0f, 0.0f, 0.0f);
    for (u32 i = 0; i < uCount; ++i) {
        if constexpr (std::is_same_v<K, EnBezFloatKey> || std::is_same_v<K, EnTCBFloatKey>) {
            if (pk[i].m_fInTan != 0.0f || pk[i].m_fOutTan != 0.0f)
                return false;
        } else if constexpr (std::is_same_v<K, EnBezPosKey> || std::is_same_v<K, EnTCBPosKey>) {
            if (!(pk[i].m_kInTan == kZero) || !(pk[i].m_kOutTan == kZero))
                return false;
        } else if constexpr (std::is_same_v<K, EnTCBRotKey>) {
            if (!(pk[i].m_kA == pk[0].m_kQuat) || !(pk[i].m_kB == pk[0].m_kQuat))
                return false;
        }
    }
    return true;
}

//-----------------------------------------------------------------------------
// Interpolation
//-----------------------------------------------------------------------------
template <class K, u32 TYPE>
void InterpolateT(f32 u, const void* pv0, const void* pv1, void* pvOut)
{
    const K& k0 = *static_cast<const K*>(pv0);
    const K& k1 = *static_cast<const K*>(pv1);
    if constexpr (TYPE == Key::STEP) {
        if constexpr (std::is_same_v<K, EnBoolKey>)
            *static_cast<bool*>(pvOut) = ValueOf(u < 1.0f ? k0 : k1);
        else
            *static_cast<std::decay_t<decltype(ValueOf(k0))>*>(pvOut) = ValueOf(u < 1.0f ? k0 : k1);
    } else if constexpr (std::is_same_v<K, EnFloatKey> || std::is_same_v<K, EnPosKey> ||
                         std::is_same_v<K, EnColorKey>) {
        using V = std::decay_t<decltype(ValueOf(k0))>;
        *static_cast<V*>(pvOut) = Values<V>::Lerp(u, ValueOf(k0), ValueOf(k1));
    } else if constexpr (std::is_same_v<K, EnBezFloatKey> || std::is_same_v<K, EnTCBFloatKey>) {
        *static_cast<f32*>(pvOut) = Key::Hermite(u, k0.m_fValue, k0.m_fOutTan, k1.m_fValue, k1.m_fInTan);
    } else if constexpr (std::is_same_v<K, EnBezPosKey> || std::is_same_v<K, EnTCBPosKey>) {
        *static_cast<EnPoint3*>(pvOut) = k0.m_kValue + (k0.m_kOutTan + (k0.m_kA + k0.m_kB * u) * u) * u;
    } else if constexpr (std::is_same_v<K, EnRotKey>) {
        *static_cast<EnQuaternion*>(pvOut) = EnQuaternion::Slerp(u, k0.m_kQuat, k1.m_kQuat);
    } else if constexpr (std::is_same_v<K, EnBezRotKey>) {
        *static_cast<EnQuaternion*>(pvOut) =
            EnQuaternion::Squad(u, k0.m_kQuat, k0.m_kIntQuat, k1.m_kIntQuat, k1.m_kQuat);
    } else if constexpr (std::is_same_v<K, EnTCBRotKey>) {
        *static_cast<EnQuaternion*>(pvOut) = EnQuaternion::Squad(u, k0.m_kQuat, k0.m_kA, k1.m_kB, k1.m_kQuat);
    }
}
// The no-interpolation cells' answers.
void InterpolateNoneFloat(f32, const void*, const void*, void*) {}
void InterpolateNonePoint3(f32, const void*, const void*, void* pv) { *static_cast<EnPoint3*>(pv) = EnPoint3(0, 0, 0); }
void InterpolateNoneRot(f32, const void*, const void*, void* pv) { *static_cast<EnQuaternion*>(pv) = EnQuaternion(); }
void InterpolateNoneColor(f32, const void*, const void*, void* pv)
{
    *static_cast<EnColorA*>(pv) = Values<EnColorA>::Default();
}
void InterpolateNoneBool(f32, const void*, const void*, void* pv) { *static_cast<bool*>(pv) = false; }

template <class K, u32 TYPE>
void InterpolateD1T(f32 u, const void* pv0, const void* pv1, void* pvOut)
{
    const K& k0 = *static_cast<const K*>(pv0);
    const K& k1 = *static_cast<const K*>(pv1);
    EnPoint3& kOut = *static_cast<EnPoint3*>(pvOut);
    if constexpr (TYPE == Key::STEP)
        kOut = k0.m_kValue - k1.m_kValue;
    else if constexpr (TYPE == Key::LINEAR)
        kOut = k1.m_kValue - k0.m_kValue;
    else
        kOut = k0.m_kOutTan + (k0.m_kA * 2.0f + k0.m_kB * (3.0f * u)) * u;
}
template <class K, u32 TYPE>
void InterpolateD2T(f32 u, const void* pv0, const void*, void* pvOut)
{
    EnPoint3& kOut = *static_cast<EnPoint3*>(pvOut);
    if constexpr (TYPE == Key::STEP || TYPE == Key::LINEAR) {
        (void)u, (void)pv0;
        kOut = EnPoint3(0.0f, 0.0f, 0.0f);
    } else {
        const K& k0 = *static_cast<const K*>(pv0);
        kOut = k0.m_kA * 2.0f + k0.m_kB * (6.0f * u);
    }
}
void InterpolateZeroPoint3(f32, const void*, const void*, void* pv) { *static_cast<EnPoint3*>(pv) = EnPoint3(0, 0, 0); }
f32 MaxCurvatureZero(const void*, u32) { return 0.0f; }

//-----------------------------------------------------------------------------
// Cubic coefficients
//-----------------------------------------------------------------------------
template <class K, u32 TYPE>
void CubicT(const void* pv, u32, u32 i, void* pvA, void* pvB, void* pvC, void* pvD)
{
    const K& k0 = static_cast<const K*>(pv)[i];
    const K& k1 = static_cast<const K*>(pv)[i + 1];
    if constexpr (std::is_same_v<K, EnBoolKey>) {
        *static_cast<f32*>(pvA) = k0.m_uValue ? 1.0f : 0.0f;
        *static_cast<f32*>(pvB) = *static_cast<f32*>(pvC) = *static_cast<f32*>(pvD) = 0.0f;
    } else if constexpr (std::is_base_of_v<EnRotKey, K>) {
        using Q = EnQuaternion;
        Q& a = *static_cast<Q*>(pvA);
        Q& b = *static_cast<Q*>(pvB);
        Q& c = *static_cast<Q*>(pvC);
        Q& d = *static_cast<Q*>(pvD);
        if constexpr (TYPE == Key::STEP) {
            a = b = c = d = k0.m_kQuat;
        } else if constexpr (std::is_same_v<K, EnBezRotKey>) {
            a = k0.m_kQuat, b = k1.m_kQuat, c = k0.m_kIntQuat, d = k1.m_kIntQuat;
        } else if constexpr (std::is_same_v<K, EnTCBRotKey>) {
            a = k0.m_kQuat, b = k1.m_kQuat, c = k0.m_kA, d = k1.m_kB;
        } else {
            a = k0.m_kQuat, b = k1.m_kQuat, c = k0.m_kQuat, d = k1.m_kQuat;
        }
    } else {
        using V = std::decay_t<decltype(ValueOf(k0))>;
        V& a = *static_cast<V*>(pvA);
        V& b = *static_cast<V*>(pvB);
        V& c = *static_cast<V*>(pvC);
        V& d = *static_cast<V*>(pvD);
        a = ValueOf(k0);
        if constexpr (TYPE == Key::STEP) {
            b = c = d = Values<V>::Zero();
        } else if constexpr (TYPE == Key::LINEAR) {
            b = Values<V>::Sub(ValueOf(k1), ValueOf(k0));
            c = d = Values<V>::Zero();
        } else if constexpr (std::is_same_v<V, f32>) {
            const f32 fDelta = k1.m_fValue - k0.m_fValue;
            b = k0.m_fOutTan;
            c = 3.0f * fDelta - (k1.m_fInTan + 2.0f * k0.m_fOutTan);
            d = k0.m_fOutTan + k1.m_fInTan - 2.0f * fDelta;
        } else {
            b = k0.m_kOutTan, c = k0.m_kA, d = k0.m_kB;
        }
    }
}

//-----------------------------------------------------------------------------
// Derived fields
//-----------------------------------------------------------------------------
void AlignRotations(void* pv, u32 uCount, u8 uSize)
{
    for (u32 i = 1; i < uCount; ++i) {
        const EnQuaternion& p = KeyAt<EnRotKey>(pv, i - 1, uSize).m_kQuat;
        EnQuaternion& q = KeyAt<EnRotKey>(pv, i, uSize).m_kQuat;
        if (p.m_fW * q.m_fW + p.m_fX * q.m_fX + p.m_fY * q.m_fY + p.m_fZ * q.m_fZ < 0.0f)
            q = EnQuaternion::Negate(q);
    }
    for (u32 i = 0; i < uCount; ++i) {
        f32& w = KeyAt<EnRotKey>(pv, i, uSize).m_kQuat.m_fW;
        w = w > 1.0f ? 1.0f : (w < -1.0f ? -1.0f : w);
    }
}
void FillRotLinear(void* pv, u32 uCount, u8 uSize) { AlignRotations(pv, uCount, uSize); }
void FillRotBezier(void* pv, u32 uCount, u8 uSize)
{
    if (uCount < 2)
        return;
    AlignRotations(pv, uCount, uSize);
    EnBezRotKey* pk = static_cast<EnBezRotKey*>(pv);
    for (u32 i = 0; i < uCount; ++i)
        pk[i].m_kIntQuat = EnQuaternion::Intermediate(pk[i ? i - 1 : 0].m_kQuat, pk[i].m_kQuat,
                                                      pk[i + 1 < uCount ? i + 1 : i].m_kQuat);
}
EnQuaternion QAdd(const EnQuaternion& a, const EnQuaternion& b) { return a.Add(b); }
void FillRotTCB(void* pv, u32 uCount, u8 uSize)
{
    if (uCount < 2)
        return;
    AlignRotations(pv, uCount, uSize);
    EnTCBRotKey* pk = static_cast<EnTCBRotKey*>(pv);
    for (u32 i = 0; i < uCount; ++i) {
        const EnTCBRotKey& kP = pk[i ? i - 1 : 0];
        const EnTCBRotKey& kN = pk[i + 1 < uCount ? i + 1 : i];
        EnTCBRotKey& k = pk[i];
        const EnQuaternion kLp = EnQuaternion::Log(EnQuaternion::Multiply(EnQuaternion::Conjugate(kP.m_kQuat), k.m_kQuat));
        const EnQuaternion kLn = EnQuaternion::Log(EnQuaternion::Multiply(EnQuaternion::Conjugate(k.m_kQuat), kN.m_kQuat));
        const f32 fSpan = kN.m_fTime - kP.m_fTime;
        const f32 m1 = fSpan != 0.0f ? (k.m_fTime - kP.m_fTime) / fSpan : 0.0f;
        const f32 m2 = fSpan != 0.0f ? (kN.m_fTime - k.m_fTime) / fSpan : 0.0f;
        const f32 t = 1.0f - k.m_fTension, c = k.m_fContinuity, b = k.m_fBias;
        const EnQuaternion kOut =
            QAdd(kLp.Scale((1.0f + c) * (1.0f + b)), kLn.Scale((1.0f - c) * (1.0f - b))).Scale(m1 * t);
        const EnQuaternion kIn =
            QAdd(kLp.Scale((1.0f - c) * (1.0f + b)), kLn.Scale((1.0f + c) * (1.0f - b))).Scale(m2 * t);
        k.m_kA = EnQuaternion::Multiply(k.m_kQuat, EnQuaternion::Exp(EnQuaternion::Subtract(kOut, kLn).Scale(0.5f)));
        k.m_kB = EnQuaternion::Multiply(k.m_kQuat, EnQuaternion::Exp(EnQuaternion::Subtract(kLp, kIn).Scale(0.5f)));
    }
}

// The TCB tangents of key i of values v (phantom end keys, unit spans at the ends).
template <class K, class V>
void TCBTangents(const K* pk, u32 uCount, u32 i, V& kIn, V& kOut)
{
    const V vi = ValueOf(pk[i]);
    const V vP = i > 0 ? ValueOf(pk[i - 1]) : vi * 2.0f - ValueOf(pk[1]);
    const V vN = i + 1 < uCount ? ValueOf(pk[i + 1]) : vi * 2.0f - ValueOf(pk[i - 1]);
    f32 dP = 1.0f, dN = 1.0f;
    if (i > 0 && i + 1 < uCount)
        dP = pk[i].m_fTime - pk[i - 1].m_fTime, dN = pk[i + 1].m_fTime - pk[i].m_fTime;
    const f32 fSum = dP + dN;
    const f32 t = 1.0f - pk[i].m_fTension, c = pk[i].m_fContinuity, b = pk[i].m_fBias;
    const V kBack = vi - vP, kFore = vN - vi;
    const f32 fInScale = fSum != 0.0f ? 2.0f * dP / fSum : 0.0f;
    const f32 fOutScale = fSum != 0.0f ? 2.0f * dN / fSum : 0.0f;
    kIn = (kBack * (0.5f * t * (1.0f - c) * (1.0f + b)) + kFore * (0.5f * t * (1.0f + c) * (1.0f - b))) * fInScale;
    kOut = (kBack * (0.5f * t * (1.0f + c) * (1.0f + b)) + kFore * (0.5f * t * (1.0f - c) * (1.0f - b))) * fOutScale;
}
void FillFloatTCB(void* pv, u32 uCount, u8)
{
    if (uCount < 2)
        return;
    EnTCBFloatKey* pk = static_cast<EnTCBFloatKey*>(pv);
    for (u32 i = 0; i < uCount; ++i)
        TCBTangents(pk, uCount, i, pk[i].m_fInTan, pk[i].m_fOutTan);
}
template <class K>
void FillPoint3Coefficients(K* pk, u32 uCount)
{
    for (u32 i = 0; i + 1 < uCount; ++i) {
        const EnPoint3 kDelta = pk[i + 1].m_kValue - pk[i].m_kValue;
        pk[i].m_kA = kDelta * 3.0f - pk[i].m_kOutTan * 2.0f - pk[i + 1].m_kInTan;
        pk[i].m_kB = pk[i].m_kOutTan + pk[i + 1].m_kInTan - kDelta * 2.0f;
    }
}
void FillPoint3TCB(void* pv, u32 uCount, u8)
{
    if (uCount < 2)
        return;
    EnTCBPosKey* pk = static_cast<EnTCBPosKey*>(pv);
    for (u32 i = 0; i < uCount; ++i)
        TCBTangents(pk, uCount, i, pk[i].m_kInTan, pk[i].m_kOutTan);
    FillPoint3Coefficients(pk, uCount);
}
void FillPoint3Bezier(void* pv, u32 uCount, u8) { FillPoint3Coefficients(static_cast<EnBezPosKey*>(pv), uCount); }
void FillNone(void*, u32, u8) {}

//-----------------------------------------------------------------------------
// Curvature
//-----------------------------------------------------------------------------
template <class K, u32 TYPE>
f32 MaxCurvatureT(const void* pv, u32 uCount)
{
    const K* pk = static_cast<const K*>(pv);
    f32 fMax = 0.0f;
    for (u32 i = 0; i + 1 < uCount; ++i)
        for (u32 s = 0; s <= 20; ++s) {
            EnPoint3 kD1, kD2;
            InterpolateD1T<K, TYPE>(f32(s) / 20.0f, &pk[i], &pk[i + 1], &kD1);
            InterpolateD2T<K, TYPE>(f32(s) / 20.0f, &pk[i], &pk[i + 1], &kD2);
            const f32 fSqr = kD1.SqrLength();
            if (fSqr > 0.0f) {
                const f32 fCurvature = kD1.Cross(kD2).Length() / fSqr;
                fMax = fCurvature > fMax ? fCurvature : fMax;
            }
        }
    return fMax;
}

//-----------------------------------------------------------------------------
// Insertion
//-----------------------------------------------------------------------------
template <class K>
constexpr u32 ContentOf()
{
    if constexpr (std::is_base_of_v<EnFloatKey, K>)
        return Key::FLOAT_KEY;
    else if constexpr (std::is_base_of_v<EnPosKey, K>)
        return Key::POINT3_KEY;
    else if constexpr (std::is_base_of_v<EnRotKey, K>)
        return Key::ROTATION_KEY;
    else if constexpr (std::is_same_v<K, EnColorKey>)
        return Key::COLOR_KEY;
    else
        return Key::BOOL_KEY;
}
template <class K, u32 TYPE>
bool InsertKeyT(f32 t, void*& pv, u32& uCount)
{
    const K* pkOld = static_cast<const K*>(pv);
    u32 uIndex = 0;
    if (!Key::FindInsertIndex(t, pv, uCount, sizeof(K), uIndex))
        return false;
    K* pk = static_cast<K*>(NewArrayT<K>(uCount + 1));
    if (!pk)
        return false;
    if (uIndex > 0)
        std::memcpy(pk, pkOld, sizeof(K) * uIndex);
    if (uIndex < uCount)
        std::memcpy(pk + uIndex + 1, pkOld + uIndex, sizeof(K) * (uCount - uIndex));
    K& k = pk[uIndex];
    k = K{};
    k.m_fTime = t;
    if constexpr (std::is_same_v<K, EnBoolKey>)
        k.m_uValue = Key::ClampedValueAt(t, pkOld, TYPE, uCount, sizeof(K)) ? 1 : 0;
    else
        ValueOf(k) = Key::ClampedValueAt(t, pkOld, TYPE, uCount, sizeof(K));
    if constexpr (std::is_same_v<K, EnBezFloatKey> || std::is_same_v<K, EnBezPosKey>) {
        if (uIndex > 0 && uIndex < uCount) {
            K& kP = pk[uIndex - 1];
            K& kN = pk[uIndex + 1];
            if constexpr (std::is_same_v<K, EnBezFloatKey>) {
                Key::SplitBezierSegment(kP.m_fTime, t, kN.m_fTime, kP.m_fValue, kP.m_fOutTan, kN.m_fValue,
                                        kN.m_fInTan, k.m_fInTan, k.m_fOutTan);
            } else {
                f32* const apf[][6] = {
                    {&kP.m_kValue.m_fX, &kP.m_kOutTan.m_fX, &kN.m_kValue.m_fX, &kN.m_kInTan.m_fX, &k.m_kInTan.m_fX,
                     &k.m_kOutTan.m_fX},
                    {&kP.m_kValue.m_fY, &kP.m_kOutTan.m_fY, &kN.m_kValue.m_fY, &kN.m_kInTan.m_fY, &k.m_kInTan.m_fY,
                     &k.m_kOutTan.m_fY},
                    {&kP.m_kValue.m_fZ, &kP.m_kOutTan.m_fZ, &kN.m_kValue.m_fZ, &kN.m_kInTan.m_fZ, &k.m_kInTan.m_fZ,
                     &k.m_kOutTan.m_fZ}};
                for (auto& c : apf)
                    Key::SplitBezierSegment(kP.m_fTime, t, kN.m_fTime, *c[0], *c[1], *c[2], *c[3], *c[4], *c[5]);
            }
        }
    }
    DeleteArrayT<K>(pv);
    pv = pk;
    ++uCount;
    const Cell& kCell = Key::GetCell(ContentOf<K>(), TYPE);
    if (kCell.m_pfnFillDerived)
        kCell.m_pfnFillDerived(pv, uCount, sizeof(K));
    return true;
}

//-----------------------------------------------------------------------------
// Euler keys
//-----------------------------------------------------------------------------
const Cell& FloatCell(u32 eType) { return Key::GetCell(Key::FLOAT_KEY, eType); }
void* NewEuler(u32 uCount) { return NewArrayT<EnEulerRotKey>(uCount); }
void DeleteEuler(void* pv) { DeleteArrayT<EnEulerRotKey>(pv); }
void CopyEuler(void* pvDest, const void* pvSource)
{
    EnEulerRotKey& d = *static_cast<EnEulerRotKey*>(pvDest);
    const EnEulerRotKey& s = *static_cast<const EnEulerRotKey*>(pvSource);
    for (u32 c = 0; c < 3; ++c) {
        d.m_auiNumKeys[c] = s.m_auiNumKeys[c];
        d.m_aeType[c] = s.m_aeType[c];
        d.m_aucKeySize[c] = s.m_aucKeySize[c];
        d.m_apkKeys[c] = nullptr;
        const Cell& kCell = FloatCell(s.m_aeType[c]);
        if (!s.m_apkKeys[c] || !kCell.m_pfnNewArray)
            continue;
        d.m_apkKeys[c] = static_cast<EnFloatKey*>(kCell.m_pfnNewArray(s.m_auiNumKeys[c]));
        if (!d.m_apkKeys[c]) {
            d.m_auiNumKeys[c] = 0;
            continue;
        }
        for (u32 i = 0; i < s.m_auiNumKeys[c]; ++i)
            kCell.m_pfnCopyKey(&KeyAt<EnFloatKey>(d.m_apkKeys[c], i, kCell.m_uKeySize),
                               &KeyAt<EnFloatKey>(s.m_apkKeys[c], i, kCell.m_uKeySize));
    }
}
bool EulerIsConstant(const void* pv, u32 uCount)
{
    if (uCount == 0)
        return true;
    const EnEulerRotKey& k = *static_cast<const EnEulerRotKey*>(pv);
    for (u32 c = 0; c < 3; ++c)
        if (k.m_auiNumKeys[c] && FloatCell(k.m_aeType[c]).m_pfnIsConstant &&
            !FloatCell(k.m_aeType[c]).m_pfnIsConstant(k.m_apkKeys[c], k.m_auiNumKeys[c]))
            return false;
    return true;
}
void EulerFillDerived(void* pv, u32 uCount, u8)
{
    if (uCount == 0)
        return;
    EnEulerRotKey& k = *static_cast<EnEulerRotKey*>(pv);
    for (u32 c = 0; c < 3; ++c)
        if (k.m_auiNumKeys[c] && FloatCell(k.m_aeType[c]).m_pfnFillDerived)
            FloatCell(k.m_aeType[c]).m_pfnFillDerived(k.m_apkKeys[c], k.m_auiNumKeys[c], k.m_aucKeySize[c]);
}
bool EulerKeysEqual(const void* pvA, const void* pvB)
{
    const EnEulerRotKey& a = *static_cast<const EnEulerRotKey*>(pvA);
    const EnEulerRotKey& b = *static_cast<const EnEulerRotKey*>(pvB);
    for (u32 c = 0; c < 3; ++c) {
        if (a.m_auiNumKeys[c] != b.m_auiNumKeys[c] || a.m_aeType[c] != b.m_aeType[c] ||
            a.m_aucKeySize[c] != b.m_aucKeySize[c])
            return false;
        const Cell& kCell = FloatCell(a.m_aeType[c]);
        for (u32 i = 0; i < a.m_auiNumKeys[c]; ++i)
            if (!kCell.m_pfnKeysEqual(&KeyAt<EnFloatKey>(a.m_apkKeys[c], i, a.m_aucKeySize[c]),
                                      &KeyAt<EnFloatKey>(b.m_apkKeys[c], i, b.m_aucKeySize[c])))
                return false;
    }
    return true;
}
bool EulerInsertKey(f32 t, void*& pv, u32& uCount)
{
    if (!pv || uCount == 0) {
        pv = NewEuler(1);
        if (!pv)
            return false;
        uCount = 1;
    }
    EnEulerRotKey& k = *static_cast<EnEulerRotKey*>(pv);
    bool bAny = false;
    for (u32 c = 0; c < 3; ++c) {
        const Cell& kCell = FloatCell(k.m_aeType[c]);
        if (k.m_auiNumKeys[c] == 0 || !kCell.m_pfnInsertKey)
            continue;
        void* pvKeys = k.m_apkKeys[c];
        if (kCell.m_pfnInsertKey(t, pvKeys, k.m_auiNumKeys[c]))
            bAny = true;
        k.m_apkKeys[c] = static_cast<EnFloatKey*>(pvKeys);
        k.m_auiLastIdx[c] = 0;
    }
    return bAny;
}
void EulerInterpolate(f32 t, const void* pv, const void*, void* pvOut)
{
    // The channels' search hints are the key's own.
    EnEulerRotKey& k = *const_cast<EnEulerRotKey*>(static_cast<const EnEulerRotKey*>(pv));
    f32 af[3] = {0.0f, 0.0f, 0.0f};
    for (u32 c = 0; c < 3; ++c)
        if (k.m_auiNumKeys[c])
            af[c] = Key::ValueAt(t, k.m_apkKeys[c], k.m_aeType[c], k.m_auiNumKeys[c], k.m_auiLastIdx[c],
                                 k.m_aucKeySize[c]);
    *static_cast<EnQuaternion*>(pvOut) = Key::EulerToQuaternion(af[0], af[1], af[2]);
}
void* EulerLoadKeys(EnStream& s, u32 uCount)
{
    if (uCount == 0)
        return nullptr;
    if (uCount != 1) {
        s.SetDamaged("an Euler rotation array holds one key");
        return nullptr;
    }
    EnEulerRotKey* pk = static_cast<EnEulerRotKey*>(NewEuler(1));
    if (!pk) {
        s.SetDamaged("animation keys could not be allocated");
        return nullptr;
    }
    for (u32 c = 0; c < 3 && !s.HasFailed(); ++c) {
        u32 uKeys = 0;
        s.Read(uKeys);
        if (uKeys == 0 || s.HasFailed())
            continue;
        u32 eType = 0;
        s.Read(eType);
        const Cell& kCell = FloatCell(eType);
        if (s.HasFailed() || eType == Key::NO_INTERP || !kCell.m_pfnLoadKeys) {
            s.SetDamaged("an Euler channel has no float key kind");
            break;
        }
        void* pvKeys = kCell.m_pfnLoadKeys(s, uKeys);
        if (!pvKeys)
            break;
        pk->m_auiNumKeys[c] = uKeys;
        pk->m_aeType[c] = eType;
        pk->m_aucKeySize[c] = kCell.m_uKeySize;
        pk->m_apkKeys[c] = static_cast<EnFloatKey*>(pvKeys);
    }
    if (s.HasFailed()) {
        Key::ClearEulerKey(*pk);
        DeleteEuler(pk);
        return nullptr;
    }
    return pk;
}
void EulerSaveKeys(EnStream& s, const void* pv, u32 uCount)
{
    if (!pv || uCount == 0)
        return;
    const EnEulerRotKey& k = *static_cast<const EnEulerRotKey*>(pv);
    for (u32 c = 0; c < 3; ++c) {
        s.Write(k.m_auiNumKeys[c]);
        if (k.m_auiNumKeys[c] == 0)
            continue;
        s.Write(k.m_aeType[c]);
        FloatCell(k.m_aeType[c]).m_pfnSaveKeys(s, k.m_apkKeys[c], k.m_auiNumKeys[c]);
    }
}

//-----------------------------------------------------------------------------
// NO_INTERP arrays: never hold keys
//-----------------------------------------------------------------------------
void* NewNone(u32) { return nullptr; }
void DeleteNone(void*) {}
void CopyNone(void*, const void*) {}
void SaveNone(EnStream&, const void*, u32) {}
void* LoadNone(EnStream&, u32) { return nullptr; }
bool EqualNone(const void*, const void*) { return true; }

template <class K, u32 TYPE>
Cell MakeCell()
{
    Cell c;
    if constexpr (TYPE == Key::NO_INTERP) {
        c.m_pfnDeleteArray = &DeleteNone;
        c.m_pfnNewArray = &NewNone;
        c.m_pfnCopyKey = &CopyNone;
        c.m_pfnSaveKeys = &SaveNone;
        c.m_pfnLoadKeys = &LoadNone;
        c.m_pfnKeysEqual = &EqualNone;
    } else {
        c.m_pfnIsConstant = &IsConstantT<K>;
        c.m_pfnCubicCoefficients = &CubicT<K, TYPE>;
        c.m_pfnInsertKey = &InsertKeyT<K, TYPE>;
        c.m_pfnDeleteArray = &DeleteArrayT<K>;
        c.m_pfnNewArray = &NewArrayT<K>;
        c.m_pfnCopyKey = &CopyKeyT<K>;
        c.m_pfnSaveKeys = &SaveKeysT<K>;
        c.m_pfnLoadKeys = &LoadKeysT<K>;
        c.m_pfnKeysEqual = &KeysEqualT<K>;
        c.m_pfnInterpolate = &InterpolateT<K, TYPE>;
    }
    c.m_uKeySize = u8(sizeof(K));
    return c;
}

// A cell is written by its own registration only, the first time.
bool Register(bool& registered, u32 content, u32 type, const Cell& kCell)
{
    if (registered)
        return false;
    registered = true;
    s_akCells[content * Key::TYPE_COUNT + type] = kCell;
    return true;
}

Cell FloatNoInterp()
{
    Cell c = MakeCell<EnFloatKey, Key::NO_INTERP>();
    c.m_pfnFillDerived = &FillNone;
    c.m_pfnInterpolate = &InterpolateNoneFloat;
    return c;
}
template <class K, u32 TYPE>
Cell Plain(Key::FillDerivedFn pfnFill)
{
    Cell c = MakeCell<K, TYPE>();
    c.m_pfnFillDerived = pfnFill;
    return c;
}
template <class K, u32 TYPE>
Cell Point3(Key::FillDerivedFn pfnFill, bool bCurvature)
{
    Cell c = Plain<K, TYPE>(pfnFill);
    c.m_pfnInterpolateD1 = &InterpolateD1T<K, TYPE>;
    c.m_pfnInterpolateD2 = &InterpolateD2T<K, TYPE>;
    c.m_pfnMaxCurvature = bCurvature ? &MaxCurvatureT<K, TYPE> : &MaxCurvatureZero;
    return c;
}
Cell Point3NoInterp()
{
    Cell c = MakeCell<EnPosKey, Key::NO_INTERP>();
    c.m_pfnFillDerived = &FillNone;
    c.m_pfnInterpolate = &InterpolateNonePoint3;
    c.m_pfnInterpolateD1 = c.m_pfnInterpolateD2 = &InterpolateZeroPoint3;
    c.m_pfnMaxCurvature = &MaxCurvatureZero;
    return c;
}
Cell RotNoInterp()
{
    Cell c = MakeCell<EnRotKey, Key::NO_INTERP>();
    c.m_pfnFillDerived = &FillRotLinear;
    c.m_pfnInterpolate = &InterpolateNoneRot;
    return c;
}
Cell RotEuler()
{
    Cell c;
    c.m_pfnIsConstant = &EulerIsConstant;
    c.m_pfnFillDerived = &EulerFillDerived;
    c.m_pfnInsertKey = &EulerInsertKey;
    c.m_pfnDeleteArray = &DeleteEuler;
    c.m_pfnNewArray = &NewEuler;
    c.m_pfnCopyKey = &CopyEuler;
    c.m_pfnSaveKeys = &EulerSaveKeys;
    c.m_pfnKeysEqual = &EulerKeysEqual;
    c.m_pfnInterpolate = &EulerInterpolate;
    c.m_pfnLoadKeys = &EulerLoadKeys;
    c.m_uKeySize = u8(sizeof(EnEulerRotKey));
    return c;
}
Cell ColorNoInterp()
{
    Cell c = MakeCell<EnColorKey, Key::NO_INTERP>();
    c.m_pfnInterpolate = &InterpolateNoneColor;
    return c;
}
Cell BoolNoInterp()
{
    Cell c = MakeCell<EnBoolKey, Key::NO_INTERP>();
    c.m_pfnFillDerived = &FillNone;
    c.m_pfnInterpolate = &InterpolateNoneBool;
    c.m_pfnInterpolateD1 = c.m_pfnInterpolateD2 = &InterpolateNoneBool;
    c.m_pfnMaxCurvature = &MaxCurvatureZero;
    return c;
}

//-----------------------------------------------------------------------------
// The searches
//-----------------------------------------------------------------------------
template <class V, class K>
V ValueAtT(f32 t, const K* pk, u32 eType, u32 uCount, u32& uLast, u8 uSize, u32 eContent, V kDefault)
{
    if (!pk || uCount == 0)
        return kDefault;
    const Cell& kCell = Key::GetCell(eContent, eType);
    V kValue = kDefault;
    if (eType == Key::EULER) {
        if (kCell.m_pfnInterpolate)
            kCell.m_pfnInterpolate(t, pk, pk, &kValue);
        return kValue;
    }
    // At or outside the ends the end keys answer.
    u32 i = 0;
    f32 u = 0.0f;
    if (!Key::FindSegment(t, pk, uCount, uLast, uSize, i, u))
        return V(ValueOf(KeyAt<K>(pk, i, uSize)));
    if (kCell.m_pfnInterpolate)
        kCell.m_pfnInterpolate(u, &KeyAt<K>(pk, i, uSize), &KeyAt<K>(pk, i + 1, uSize), &kValue);
    return kValue;
}

// The searches already answer the end keys outside the range and the default value without keys.
template <class K>
auto ClampedT(f32 t, const K* pk, u32 eType, u32 uCount, u8 uSize)
{
    u32 uLast = 0;
    return Key::ValueAt(t, pk, eType, uCount, uLast, uSize);
}

// The coefficients of a constant value.
void Constant(f32 v, f32& a, f32& b, f32& c, f32& d) { a = v, b = c = d = 0.0f; }
void Constant(const EnPoint3& v, EnPoint3& a, EnPoint3& b, EnPoint3& c, EnPoint3& d)
{
    a = v, b = c = d = EnPoint3(0.0f, 0.0f, 0.0f);
}
void Constant(const EnColorA& v, EnColorA& a, EnColorA& b, EnColorA& c, EnColorA& d)
{
    a = v, b = c = d = Values<EnColorA>::Zero();
}
void Constant(const EnQuaternion& v, EnQuaternion& a, EnQuaternion& b, EnQuaternion& c, EnQuaternion& d)
{
    a = b = c = d = v;
}
f32 CoefficientValue(const EnBoolKey& k) { return k.m_uValue ? 1.0f : 0.0f; }
template <class K>
auto CoefficientValue(const K& k)
{
    return ValueOf(k);
}

template <class K, class V>
void SegmentAtT(f32 t, const K* pk, u32 eType, u32 uCount, u32& uLast, u8 uSize, f32& fStart, f32& fEnd, V& a,
                V& b, V& c, V& d, u32 eContent)
{
    if (!pk || uCount == 0)
        return;
    if (uCount == 1) {
        Constant(V(CoefficientValue(KeyAt<K>(pk, 0, uSize))), a, b, c, d);
        fStart = 0.0f, fEnd = FLT_MAX, uLast = 0;
        return;
    }
    u32 i = uLast < uCount ? uLast : 0;
    if (TimeAt(pk, i, uSize) > t)
        i = 0;
    for (u32 j = i + 1; j < uCount; ++j) {
        const f32 tj = TimeAt(pk, j, uSize);
        if (t < tj || (t == tj && eType != Key::STEP)) {
            const Cell& kCell = Key::GetCell(eContent, eType);
            if (kCell.m_pfnCubicCoefficients)
                kCell.m_pfnCubicCoefficients(pk, uCount, i, &a, &b, &c, &d);
            fStart = TimeAt(pk, i, uSize), fEnd = tj, uLast = i;
            return;
        }
        i = j;
    }
    Constant(V(CoefficientValue(KeyAt<K>(pk, uCount - 1, uSize))), a, b, c, d);
    fStart = fEnd = TimeAt(pk, uCount - 1, uSize);
    uLast = uCount - 1;
}
} // namespace

#define EN_ANIMATION_KEY_REGISTER(name, content, type, make)                                                         \
    bool EnAnimationKey::name()                                                                                        \
    {                                                                                                                  \
        static bool s_bRegistered = false;                                                                             \
        return Register(s_bRegistered, content, type, make);                                                           \
    }

EN_ANIMATION_KEY_REGISTER(RegisterFloatNoInterp, FLOAT_KEY, NO_INTERP, FloatNoInterp())
EN_ANIMATION_KEY_REGISTER(RegisterFloatLinear, FLOAT_KEY, LINEAR, (Plain<EnFloatKey, LINEAR>(&FillNone)))
EN_ANIMATION_KEY_REGISTER(RegisterFloatBezier, FLOAT_KEY, BEZIER, (Plain<EnBezFloatKey, BEZIER>(&FillNone)))
EN_ANIMATION_KEY_REGISTER(RegisterFloatTCB, FLOAT_KEY, TCB, (Plain<EnTCBFloatKey, TCB>(&FillFloatTCB)))
EN_ANIMATION_KEY_REGISTER(RegisterFloatStep, FLOAT_KEY, STEP, (Plain<EnFloatKey, STEP>(&FillNone)))
EN_ANIMATION_KEY_REGISTER(RegisterPoint3NoInterp, POINT3_KEY, NO_INTERP, Point3NoInterp())
EN_ANIMATION_KEY_REGISTER(RegisterPoint3Linear, POINT3_KEY, LINEAR, (Point3<EnPosKey, LINEAR>(&FillNone, false)))
EN_ANIMATION_KEY_REGISTER(RegisterPoint3Bezier, POINT3_KEY, BEZIER,
                          (Point3<EnBezPosKey, BEZIER>(&FillPoint3Bezier, true)))
EN_ANIMATION_KEY_REGISTER(RegisterPoint3TCB, POINT3_KEY, TCB, (Point3<EnTCBPosKey, TCB>(&FillPoint3TCB, true)))
EN_ANIMATION_KEY_REGISTER(RegisterPoint3Step, POINT3_KEY, STEP, (Point3<EnPosKey, STEP>(&FillNone, false)))
EN_ANIMATION_KEY_REGISTER(RegisterRotNoInterp, ROTATION_KEY, NO_INTERP, RotNoInterp())
EN_ANIMATION_KEY_REGISTER(RegisterRotLinear, ROTATION_KEY, LINEAR, (Plain<EnRotKey, LINEAR>(&FillRotLinear)))
EN_ANIMATION_KEY_REGISTER(RegisterRotBezier, ROTATION_KEY, BEZIER, (Plain<EnBezRotKey, BEZIER>(&FillRotBezier)))
EN_ANIMATION_KEY_REGISTER(RegisterRotTCB, ROTATION_KEY, TCB, (Plain<EnTCBRotKey, TCB>(&FillRotTCB)))
EN_ANIMATION_KEY_REGISTER(RegisterRotEuler, ROTATION_KEY, EULER, RotEuler())
EN_ANIMATION_KEY_REGISTER(RegisterRotStep, ROTATION_KEY, STEP, (Plain<EnRotKey, STEP>(&FillRotLinear)))
EN_ANIMATION_KEY_REGISTER(RegisterColorNoInterp, COLOR_KEY, NO_INTERP, ColorNoInterp())
EN_ANIMATION_KEY_REGISTER(RegisterColorLinear, COLOR_KEY, LINEAR, (MakeCell<EnColorKey, LINEAR>()))
EN_ANIMATION_KEY_REGISTER(RegisterColorStep, COLOR_KEY, STEP, (MakeCell<EnColorKey, STEP>()))
EN_ANIMATION_KEY_REGISTER(RegisterBoolNoInterp, BOOL_KEY, NO_INTERP, BoolNoInterp())
EN_ANIMATION_KEY_REGISTER(RegisterBoolStep, BOOL_KEY, STEP, (Plain<EnBoolKey, STEP>(&FillNone)))

#undef EN_ANIMATION_KEY_REGISTER

namespace
{
// The table is whole before any key is used; the other users' runs change nothing.
const bool s_bAllRegistered = (EnAnimationKey::RegisterAll(), true);
} // namespace

void EnAnimationKey::RegisterAll()
{
    RegisterFloatNoInterp();
    RegisterFloatLinear();
    RegisterFloatBezier();
    RegisterFloatTCB();
    RegisterFloatStep();
    RegisterPoint3NoInterp();
    RegisterPoint3Linear();
    RegisterPoint3Bezier();
    RegisterPoint3TCB();
    RegisterPoint3Step();
    RegisterRotNoInterp();
    RegisterRotLinear();
    RegisterRotBezier();
    RegisterRotTCB();
    RegisterRotEuler();
    RegisterRotStep();
    RegisterColorNoInterp();
    RegisterColorLinear();
    RegisterColorStep();
    RegisterBoolNoInterp();
    RegisterBoolStep();
}

const EnAnimationKey::Cell& EnAnimationKey::GetCell(u32 content, u32 type)
{
    if (content >= CONTENT_COUNT || type >= TYPE_COUNT)
        return s_kEmptyCell;
    return s_akCells[content * TYPE_COUNT + type];
}

//-----------------------------------------------------------------------------
// Searches
//-----------------------------------------------------------------------------
f32 EnAnimationKey::ValueAt(f32 t, const EnFloatKey* pk, u32 e, u32 n, u32& uLast, u8 uSize)
{
    return ValueAtT<f32>(t, pk, e, n, uLast, uSize, FLOAT_KEY, 0.0f);
}
EnPoint3 EnAnimationKey::ValueAt(f32 t, const EnPosKey* pk, u32 e, u32 n, u32& uLast, u8 uSize)
{
    return ValueAtT<EnPoint3>(t, pk, e, n, uLast, uSize, POINT3_KEY, Values<EnPoint3>::Default());
}
EnQuaternion EnAnimationKey::ValueAt(f32 t, const EnRotKey* pk, u32 e, u32 n, u32& uLast, u8 uSize)
{
    return ValueAtT<EnQuaternion>(t, pk, e, n, uLast, uSize, ROTATION_KEY, EnQuaternion());
}
EnColorA EnAnimationKey::ValueAt(f32 t, const EnColorKey* pk, u32 e, u32 n, u32& uLast, u8 uSize)
{
    return ValueAtT<EnColorA>(t, pk, e, n, uLast, uSize, COLOR_KEY, Values<EnColorA>::Default());
}
bool EnAnimationKey::ValueAt(f32 t, const EnBoolKey* pk, u32 e, u32 n, u32& uLast, u8 uSize)
{
    return ValueAtT<bool>(t, pk, e, n, uLast, uSize, BOOL_KEY, false);
}

f32 EnAnimationKey::ClampedValueAt(f32 t, const EnFloatKey* pk, u32 e, u32 n, u8 uSize)
{
    return ClampedT(t, pk, e, n, uSize);
}
EnPoint3 EnAnimationKey::ClampedValueAt(f32 t, const EnPosKey* pk, u32 e, u32 n, u8 uSize)
{
    return ClampedT(t, pk, e, n, uSize);
}
EnQuaternion EnAnimationKey::ClampedValueAt(f32 t, const EnRotKey* pk, u32 e, u32 n, u8 uSize)
{
    return ClampedT(t, pk, e, n, uSize);
}
EnColorA EnAnimationKey::ClampedValueAt(f32 t, const EnColorKey* pk, u32 e, u32 n, u8 uSize)
{
    return ClampedT(t, pk, e, n, uSize);
}
bool EnAnimationKey::ClampedValueAt(f32 t, const EnBoolKey* pk, u32 e, u32 n, u8 uSize)
{
    return ClampedT(t, pk, e, n, uSize);
}

void EnAnimationKey::SegmentAt(f32 t, const EnFloatKey* pk, u32 e, u32 n, u32& uLast, u8 uSize, f32& fStart,
                               f32& fEnd, f32& a, f32& b, f32& c, f32& d)
{
    SegmentAtT(t, pk, e, n, uLast, uSize, fStart, fEnd, a, b, c, d, FLOAT_KEY);
}
void EnAnimationKey::SegmentAt(f32 t, const EnPosKey* pk, u32 e, u32 n, u32& uLast, u8 uSize, f32& fStart,
                               f32& fEnd, EnPoint3& a, EnPoint3& b, EnPoint3& c, EnPoint3& d)
{
    SegmentAtT(t, pk, e, n, uLast, uSize, fStart, fEnd, a, b, c, d, POINT3_KEY);
}
void EnAnimationKey::SegmentAt(f32 t, const EnRotKey* pk, u32 e, u32 n, u32& uLast, u8 uSize, f32& fStart,
                               f32& fEnd, EnQuaternion& a, EnQuaternion& b, EnQuaternion& c, EnQuaternion& d)
{
    SegmentAtT(t, pk, e, n, uLast, uSize, fStart, fEnd, a, b, c, d, ROTATION_KEY);
}
void EnAnimationKey::SegmentAt(f32 t, const EnColorKey* pk, u32 e, u32 n, u32& uLast, u8 uSize, f32& fStart,
                               f32& fEnd, EnColorA& a, EnColorA& b, EnColorA& c, EnColorA& d)
{
    SegmentAtT(t, pk, e, n, uLast, uSize, fStart, fEnd, a, b, c, d, COLOR_KEY);
}
void EnAnimationKey::SegmentAt(f32 t, const EnBoolKey* pk, u32 e, u32 n, u32& uLast, u8 uSize, f32& fStart,
                               f32& fEnd, f32& a, f32& b, f32& c, f32& d)
{
    SegmentAtT(t, pk, e, n, uLast, uSize, fStart, fEnd, a, b, c, d, BOOL_KEY);
}

bool EnAnimationKey::FindInsertIndex(f32 t, const void* pv, u32 uCount, u8 uSize, u32& uIndex)
{
    for (uIndex = 0; uIndex < uCount; ++uIndex) {
        const f32 fTime = TimeAt(pv, uIndex, uSize);
        if (fTime == t)
            return false;
        if (fTime > t)
            break;
    }
    return true;
}

namespace
{
void CopyRange(const Cell& kCell, const void* pv, u32 uCount, f32 fStart, f32 fEnd, void*& pvNew, u32& uNew)
{
    pvNew = nullptr;
    uNew = 0;
    const u8 uSize = kCell.m_uKeySize;
    u32 uFirst = uCount, uIn = 0;
    for (u32 i = 0; pv && i < uCount; ++i) {
        const f32 fTime = TimeAt(pv, i, uSize);
        if (fTime > fEnd)
            break;
        if (fTime >= fStart) {
            uFirst = uIn == 0 ? i : uFirst;
            ++uIn;
        }
    }
    if (uIn == 0 || !kCell.m_pfnNewArray || !(pvNew = kCell.m_pfnNewArray(uIn)))
        return;
    for (u32 i = 0; i < uIn; ++i) {
        kCell.m_pfnCopyKey(&KeyAt<EnFloatKey>(pvNew, i, uSize), &KeyAt<EnFloatKey>(pv, uFirst + i, uSize));
        KeyAt<EnFloatKey>(pvNew, i, uSize).m_fTime -= fStart;
    }
    uNew = uIn;
}
} // namespace

void EnAnimationKey::CopyKeysInRange(u32 eContent, u32 eType, const void* pv, u32 uCount, f32 fStart, f32 fEnd,
                                     void*& pvNew, u32& uNew)
{
    pvNew = nullptr;
    uNew = 0;
    if (eContent == ROTATION_KEY && eType == EULER) {
        if (!pv || uCount == 0)
            return;
        const EnEulerRotKey& k = *static_cast<const EnEulerRotKey*>(pv);
        EnEulerRotKey* pkNew = static_cast<EnEulerRotKey*>(NewEuler(1));
        if (!pkNew)
            return;
        u32 auiCounts[3];
        EnFloatKey* apk[3];
        u32 aeTypes[3];
        for (u32 c = 0; c < 3; ++c) {
            void* pvChannel = nullptr;
            CopyRange(FloatCell(k.m_aeType[c]), k.m_apkKeys[c], k.m_auiNumKeys[c], fStart, fEnd, pvChannel,
                      auiCounts[c]);
            apk[c] = static_cast<EnFloatKey*>(pvChannel);
            aeTypes[c] = auiCounts[c] ? k.m_aeType[c] : 0;
        }
        SetEulerChannels(*pkNew, auiCounts, apk, aeTypes);
        pvNew = pkNew;
        uNew = 1;
        return;
    }
    CopyRange(GetCell(eContent, eType), pv, uCount, fStart, fEnd, pvNew, uNew);
}

void EnAnimationKey::GuaranteeKeysAt(u32 eContent, u32 eType, void*& pv, u32& uCount, f32 fStart, f32 fEnd)
{
    if (eContent == ROTATION_KEY && eType == EULER) {
        if (!pv || uCount == 0)
            return;
        EnEulerRotKey& k = *static_cast<EnEulerRotKey*>(pv);
        for (u32 c = 0; c < 3; ++c) {
            if (k.m_auiNumKeys[c] == 0)
                continue;
            void* pvChannel = k.m_apkKeys[c];
            GuaranteeKeysAt(FLOAT_KEY, k.m_aeType[c], pvChannel, k.m_auiNumKeys[c], fStart, fEnd);
            k.m_apkKeys[c] = static_cast<EnFloatKey*>(pvChannel);
        }
        for (u32 c = 0; c < 3; ++c) {
            k.m_auiLastIdx[c] = 0;
            k.m_aucKeySize[c] = k.m_auiNumKeys[c] ? FloatCell(k.m_aeType[c]).m_uKeySize : 0;
        }
        return;
    }
    const Cell& kCell = GetCell(eContent, eType);
    if (!kCell.m_pfnInsertKey)
        return;
    if (uCount == 1 && pv && TimeAt(pv, 0, kCell.m_uKeySize) == fStart)
        return;
    kCell.m_pfnInsertKey(fStart, pv, uCount);
    kCell.m_pfnInsertKey(fEnd, pv, uCount);
}

void EnAnimationKey::SetEulerChannels(EnEulerRotKey& k, const u32 auiCounts[3], EnFloatKey* const apk[3],
                                      const u32 aeTypes[3])
{
    ClearEulerKey(k);
    for (u32 c = 0; c < 3; ++c) {
        k.m_auiNumKeys[c] = apk[c] ? auiCounts[c] : 0;
        k.m_aeType[c] = aeTypes[c];
        k.m_apkKeys[c] = apk[c];
        k.m_auiLastIdx[c] = 0;
        k.m_aucKeySize[c] = k.m_auiNumKeys[c] ? FloatCell(aeTypes[c]).m_uKeySize : 0;
    }
}

void EnAnimationKey::ClearEulerKey(EnEulerRotKey& k)
{
    for (u32 c = 0; c < 3; ++c) {
        if (k.m_apkKeys[c] && FloatCell(k.m_aeType[c]).m_pfnDeleteArray)
            FloatCell(k.m_aeType[c]).m_pfnDeleteArray(k.m_apkKeys[c]);
        k.m_auiNumKeys[c] = 0;
        k.m_aeType[c] = 0;
        k.m_apkKeys[c] = nullptr;
    }
}

//-----------------------------------------------------------------------------
// Mathematics
//-----------------------------------------------------------------------------
EnQuaternion EnAnimationKey::EulerToQuaternion(f32 fX, f32 fY, f32 fZ)
{
    const f32 cx = std::cos(fX * 0.5f), sx = std::sin(fX * 0.5f);
    const f32 cy = std::cos(fY * 0.5f), sy = std::sin(fY * 0.5f);
    const f32 cz = std::cos(fZ * 0.5f), sz = std::sin(fZ * 0.5f);
    return EnQuaternion(cx * cy * cz + sx * sy * sz, sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz,
                        cx * cy * sz - sx * sy * cz);
}

f32 EnAnimationKey::Hermite(f32 u, f32 p0, f32 m0, f32 p1, f32 m1)
{
    const f32 fDelta = p1 - p0;
    return p0 + u * (m0 + u * ((3.0f * fDelta - 2.0f * m0 - m1) + u * (m0 + m1 - 2.0f * fDelta)));
}

f32 EnAnimationKey::HermiteD1(f32 u, f32 p0, f32 m0, f32 p1, f32 m1)
{
    const f32 fDelta = p1 - p0;
    return m0 + u * (2.0f * (3.0f * fDelta - 2.0f * m0 - m1) + 3.0f * u * (m0 + m1 - 2.0f * fDelta));
}

void EnAnimationKey::SplitBezierSegment(f32 tP, f32 tK, f32 tN, f32 vP, f32& fOutP, f32 vN, f32& fInN, f32& fInK,
                                        f32& fOutK)
{
    const f32 fSpan = tN - tP;
    if (fSpan <= 0.0f)
        return;
    const f32 s = (tK - tP) / fSpan;
    const f32 fSlope = HermiteD1(s, vP, fOutP, vN, fInN) / fSpan;
    fInK = fSlope * (tK - tP);
    fOutK = fSlope * (tN - tK);
    fOutP = s * fOutP;
    fInN = (tN - tK) / fSpan * fInN;
}

void EnAnimationKey::CoordinateFrame(f32 u, const EnPosKey* pk0, const EnPosKey* pk1, u32 eType, EnPoint3& kTangent,
                                     EnPoint3& kNormal, EnPoint3& kBinormal, f32& fCurvature)
{
    const Cell& kCell = GetCell(POINT3_KEY, eType);
    EnPoint3 kD1(0, 0, 0), kD2(0, 0, 0);
    if (kCell.m_pfnInterpolateD1)
        kCell.m_pfnInterpolateD1(u, pk0, pk1, &kD1);
    if (kCell.m_pfnInterpolateD2)
        kCell.m_pfnInterpolateD2(u, pk0, pk1, &kD2);
    const f32 fSqr = kD1.SqrLength();
    const f32 fLength = std::sqrt(fSqr);
    kTangent = fLength > 0.0f ? kD1 / fLength : EnPoint3(0, 0, 0);
    fCurvature = fSqr > 0.0f ? kD1.Cross(kD2).Length() / fSqr : 0.0f;
    if (std::fabs(fCurvature) > 1e-6f) {
        kNormal = kD2 * fSqr - kD1 * kD1.Dot(kD2);
    } else {
        fCurvature = 0.0f;
        if (std::fabs(kTangent.m_fX) > 1e-6f || std::fabs(kTangent.m_fY) > 1e-6f)
            kNormal = EnPoint3(kTangent.m_fY, -kTangent.m_fX, 0.0f);
        else
            kNormal = EnPoint3(0.0f, -kTangent.m_fZ, kTangent.m_fY);
    }
    kNormal.Normalize();
    kBinormal = kTangent.Cross(kNormal);
}
