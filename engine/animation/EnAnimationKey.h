// EnAnimationKey: the animation library's key records and its table of key operations, indexed by value type and key
// kind. Keys are plain records; the table plays the part of a virtual table, filled once by the 21 registrations.
#pragma once

#include "platform/ZrTypes.h"
#include "engine/main/EnColor.h"
#include "engine/main/EnPoint3.h"
#include "engine/main/EnQuaternion.h"

class EnStream;

//-----------------------------------------------------------------------------
// Key records (fields in the order of the file records; derived fields follow the stored ones)
//-----------------------------------------------------------------------------
struct EnFloatKey
{
    f32 m_fTime;
    f32 m_fValue;
};
struct EnBezFloatKey : EnFloatKey
{
    f32 m_fInTan;
    f32 m_fOutTan;
};
struct EnTCBFloatKey : EnFloatKey
{
    f32 m_fTension;
    f32 m_fContinuity;
    f32 m_fBias;
    f32 m_fInTan;  // derived
    f32 m_fOutTan; // derived
};
struct EnPosKey
{
    f32 m_fTime;
    EnPoint3 m_kValue;
};
struct EnBezPosKey : EnPosKey
{
    EnPoint3 m_kInTan;
    EnPoint3 m_kOutTan;
    EnPoint3 m_kA; // derived
    EnPoint3 m_kB; // derived
};
struct EnTCBPosKey : EnPosKey
{
    f32 m_fTension;
    f32 m_fContinuity;
    f32 m_fBias;
    EnPoint3 m_kInTan;  // derived
    EnPoint3 m_kOutTan; // derived
    EnPoint3 m_kA;      // derived
    EnPoint3 m_kB;      // derived
};
struct EnRotKey
{
    f32 m_fTime;
    EnQuaternion m_kQuat{0.0f, 0.0f, 0.0f, 0.0f};
};
struct EnBezRotKey : EnRotKey
{
    EnQuaternion m_kIntQuat{0.0f, 0.0f, 0.0f, 0.0f}; // derived
};
struct EnTCBRotKey : EnRotKey
{
    f32 m_fTension;
    f32 m_fContinuity;
    f32 m_fBias;
    EnQuaternion m_kA{0.0f, 0.0f, 0.0f, 0.0f}; // derived
    EnQuaternion m_kB{0.0f, 0.0f, 0.0f, 0.0f}; // derived
};
// Three float channels X, Y, Z, owned by the key; its time and quaternion are never read.
struct EnEulerRotKey : EnRotKey
{
    u32 m_auiNumKeys[3] = {0, 0, 0};
    u32 m_aeType[3] = {0, 0, 0};
    u8 m_aucKeySize[3] = {0, 0, 0};
    EnFloatKey* m_apkKeys[3] = {nullptr, nullptr, nullptr};
    u32 m_auiLastIdx[3] = {0, 0, 0};
};
struct EnColorKey
{
    f32 m_fTime;
    EnColorA m_kColor{0.0f, 0.0f, 0.0f, 0.0f};
};
struct EnBoolKey
{
    f32 m_fTime;
    u8 m_uValue;
};

class EnAnimationKey
{
public:
    enum KeyContent : u32 { FLOAT_KEY = 0, POINT3_KEY = 1, ROTATION_KEY = 2, COLOR_KEY = 3, BOOL_KEY = 5 };
    enum KeyType : u32 { NO_INTERP = 0, LINEAR = 1, BEZIER = 2, TCB = 3, EULER = 4, STEP = 5 };
    static constexpr u32 CONTENT_COUNT = 6;
    static constexpr u32 TYPE_COUNT = 6;

    // The table's entries (keys as untyped arrays; values through pointers to the value type's record).
    using IsConstantFn = bool (*)(const void* pvKeys, u32 uCount);
    using CubicCoefficientsFn = void (*)(const void* pvKeys, u32 uCount, u32 uIndex, void* pvA, void* pvB, void* pvC,
                                         void* pvD);
    using FillDerivedFn = void (*)(void* pvKeys, u32 uCount, u8 uSize);
    using InsertKeyFn = bool (*)(f32 fTime, void*& pvKeys, u32& uCount);
    using DeleteArrayFn = void (*)(void* pvKeys);
    using NewArrayFn = void* (*)(u32 uCount);
    using CopyKeyFn = void (*)(void* pvDest, const void* pvSource);
    using SaveKeysFn = void (*)(EnStream& kStream, const void* pvKeys, u32 uCount);
    using KeysEqualFn = bool (*)(const void* pvA, const void* pvB);
    using InterpolateFn = void (*)(f32 fU, const void* pvKey0, const void* pvKey1, void* pvValue);
    using MaxCurvatureFn = f32 (*)(const void* pvKeys, u32 uCount);
    using LoadKeysFn = void* (*)(EnStream& kStream, u32 uCount);

    struct Cell
    {
        IsConstantFn m_pfnIsConstant = nullptr;
        CubicCoefficientsFn m_pfnCubicCoefficients = nullptr;
        FillDerivedFn m_pfnFillDerived = nullptr;
        InsertKeyFn m_pfnInsertKey = nullptr;
        DeleteArrayFn m_pfnDeleteArray = nullptr;
        NewArrayFn m_pfnNewArray = nullptr;
        CopyKeyFn m_pfnCopyKey = nullptr;
        SaveKeysFn m_pfnSaveKeys = nullptr;
        KeysEqualFn m_pfnKeysEqual = nullptr;
        InterpolateFn m_pfnInterpolateD2 = nullptr;
        InterpolateFn m_pfnInterpolateD1 = nullptr;
        InterpolateFn m_pfnInterpolate = nullptr;
        MaxCurvatureFn m_pfnMaxCurvature = nullptr;
        LoadKeysFn m_pfnLoadKeys = nullptr;
        u8 m_uKeySize = 0;
    };

    // Each fills its one cell the first time in the process and answers true; later calls change nothing and answer
    // false.
    static bool RegisterFloatNoInterp();
    static bool RegisterFloatLinear();
    static bool RegisterFloatBezier();
    static bool RegisterFloatTCB();
    static bool RegisterFloatStep();
    static bool RegisterPoint3NoInterp();
    static bool RegisterPoint3Linear();
    static bool RegisterPoint3Bezier();
    static bool RegisterPoint3TCB();
    static bool RegisterPoint3Step();
    static bool RegisterRotNoInterp();
    static bool RegisterRotLinear();
    static bool RegisterRotBezier();
    static bool RegisterRotTCB();
    static bool RegisterRotEuler();
    static bool RegisterRotStep();
    static bool RegisterColorNoInterp();
    static bool RegisterColorLinear();
    static bool RegisterColorStep();
    static bool RegisterBoolNoInterp();
    static bool RegisterBoolStep();
    // All 21, as a source file using the library runs them at its start.
    static void RegisterAll();

    // The cell (all entries null outside the table or for a cell not registered).
    static const Cell& GetCell(u32 content, u32 type);
    // The cell's key size in bytes: 0 for a cell not registered or outside the table.
    static u8 GetKeySize(u32 content, u32 type) { return GetCell(content, type).m_uKeySize; }
    static bool IsRegistered(u32 content, u32 type) { return GetKeySize(content, type) != 0; }

    //-----------------------------------------------------------------------------
    // Searches by time (the key size is the stride)
    //-----------------------------------------------------------------------------
    // The bracket of a time, the scan resuming at the last index: false when one key answers (the only one, the
    // first at or before its time, the last at or after its time; a time that is not a number answers the first),
    // its index in uIndex; true for the segment from uIndex to uIndex + 1 at fraction fU. Never reads past the keys.
    [[gnu::always_inline]] static bool FindSegment(f32 fTime, const void* pvKeys, u32 uCount, u32& uLastIdx, u8 uSize,
                                                   u32& uIndex, f32& fU)
    {
        const u8* pu = static_cast<const u8*>(pvKeys);
        const auto TimeAt = [pu, uSize](u32 i) { return *reinterpret_cast<const f32*>(pu + size_t(i) * uSize); };
        u32 i = uLastIdx < uCount ? uLastIdx : 0;
        if (!(TimeAt(i) <= fTime))
            i = 0;
        if (uCount == 1 || (i == 0 && !(fTime > TimeAt(0)))) {
            uLastIdx = uIndex = 0;
            return false;
        }
        while (i + 1 < uCount && TimeAt(i + 1) < fTime)
            ++i;
        uLastIdx = uIndex = i;
        if (i == uCount - 1)
            return false;
        const f32 t0 = TimeAt(i), t1 = TimeAt(i + 1);
        fU = t1 > t0 ? (fTime - t0) / (t1 - t0) : 0.0f;
        return true;
    }
    // A time at or before the first key gives its value, at or after the last key the last one's; none gives the
    // default value.
    static f32 ValueAt(f32 fTime, const EnFloatKey* pkKeys, u32 eType, u32 uCount, u32& uLastIdx, u8 uSize);
    static EnPoint3 ValueAt(f32 fTime, const EnPosKey* pkKeys, u32 eType, u32 uCount, u32& uLastIdx, u8 uSize);
    static EnQuaternion ValueAt(f32 fTime, const EnRotKey* pkKeys, u32 eType, u32 uCount, u32& uLastIdx, u8 uSize);
    static EnColorA ValueAt(f32 fTime, const EnColorKey* pkKeys, u32 eType, u32 uCount, u32& uLastIdx, u8 uSize);
    static bool ValueAt(f32 fTime, const EnBoolKey* pkKeys, u32 eType, u32 uCount, u32& uLastIdx, u8 uSize);

    static f32 ClampedValueAt(f32 fTime, const EnFloatKey* pkKeys, u32 eType, u32 uCount, u8 uSize);
    static EnPoint3 ClampedValueAt(f32 fTime, const EnPosKey* pkKeys, u32 eType, u32 uCount, u8 uSize);
    static EnQuaternion ClampedValueAt(f32 fTime, const EnRotKey* pkKeys, u32 eType, u32 uCount, u8 uSize);
    static EnColorA ClampedValueAt(f32 fTime, const EnColorKey* pkKeys, u32 eType, u32 uCount, u8 uSize);
    static bool ClampedValueAt(f32 fTime, const EnBoolKey* pkKeys, u32 eType, u32 uCount, u8 uSize);

    // The segment holding the time: its cubic coefficients and end times.
    static void SegmentAt(f32 fTime, const EnFloatKey* pkKeys, u32 eType, u32 uCount, u32& uLastIdx, u8 uSize,
                          f32& fStart, f32& fEnd, f32& fA, f32& fB, f32& fC, f32& fD);
    static void SegmentAt(f32 fTime, const EnPosKey* pkKeys, u32 eType, u32 uCount, u32& uLastIdx, u8 uSize,
                          f32& fStart, f32& fEnd, EnPoint3& kA, EnPoint3& kB, EnPoint3& kC, EnPoint3& kD);
    static void SegmentAt(f32 fTime, const EnRotKey* pkKeys, u32 eType, u32 uCount, u32& uLastIdx, u8 uSize,
                          f32& fStart, f32& fEnd, EnQuaternion& kA, EnQuaternion& kB, EnQuaternion& kC,
                          EnQuaternion& kD);
    static void SegmentAt(f32 fTime, const EnColorKey* pkKeys, u32 eType, u32 uCount, u32& uLastIdx, u8 uSize,
                          f32& fStart, f32& fEnd, EnColorA& kA, EnColorA& kB, EnColorA& kC, EnColorA& kD);
    static void SegmentAt(f32 fTime, const EnBoolKey* pkKeys, u32 eType, u32 uCount, u32& uLastIdx, u8 uSize,
                          f32& fStart, f32& fEnd, f32& fA, f32& fB, f32& fC, f32& fD);

    // The first key later than the time (the count when none); false when a key has exactly that time.
    static bool FindInsertIndex(f32 fTime, const void* pvKeys, u32 uCount, u8 uSize, u32& uIndex);
    // The keys in [start, end], moved to start at 0, in a new array (null and 0 when none).
    static void CopyKeysInRange(u32 eContent, u32 eType, const void* pvKeys, u32 uCount, f32 fStart, f32 fEnd,
                                void*& pvNewKeys, u32& uNewCount);
    // Keys at both times (one key already at the start is left alone).
    static void GuaranteeKeysAt(u32 eContent, u32 eType, void*& pvKeys, u32& uCount, f32 fStart, f32 fEnd);
    static void SetEulerChannels(EnEulerRotKey& kKey, const u32 auiCounts[3], EnFloatKey* const apkKeys[3],
                                 const u32 aeTypes[3]);
    static void ClearEulerKey(EnEulerRotKey& kKey);

    //-----------------------------------------------------------------------------
    // Interpolation mathematics
    //-----------------------------------------------------------------------------
    static EnQuaternion EulerToQuaternion(f32 fX, f32 fY, f32 fZ);
    static void CoordinateFrame(f32 fU, const EnPosKey* pkKey0, const EnPosKey* pkKey1, u32 eType,
                                EnPoint3& kTangent, EnPoint3& kNormal, EnPoint3& kBinormal, f32& fCurvature);
    static f32 Lerp(f32 fU, f32 fA, f32 fB) { return (1.0f - fU) * fA + fU * fB; }
    static f32 Hermite(f32 fU, f32 fP0, f32 fM0, f32 fP1, f32 fM1);
    // The derivative of Hermite with respect to u.
    static f32 HermiteD1(f32 fU, f32 fP0, f32 fM0, f32 fP1, f32 fM1);
    // The tangents of a key K inserted between P and N so that the curve keeps its shape.
    static void SplitBezierSegment(f32 fTimeP, f32 fTimeK, f32 fTimeN, f32 fValueP, f32& fOutP, f32 fValueN,
                                   f32& fInN, f32& fInK, f32& fOutK);
};
