// EnAnimationKey tests: the 21 registrations fill their cells with their key sizes once; a second call changes
// nothing; the cells no key type uses stay empty.
#include "engine/animation/EnAnimationKey.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <utility>

namespace
{
using Key = EnAnimationKey;
using Cell = EnAnimationKey::Cell;
} // namespace

TEST(EnAnimationKeyTest, EachRegistrationFillsItsCellOnceWithItsKeySize)
{
    const struct
    {
        bool (*m_pRegister)();
        u32 m_uContent, m_uType;
        u8 m_uSize;
    } cells[] = {
        {&Key::RegisterFloatNoInterp, Key::FLOAT_KEY, Key::NO_INTERP, 8},
        {&Key::RegisterFloatLinear, Key::FLOAT_KEY, Key::LINEAR, 8},
        {&Key::RegisterFloatBezier, Key::FLOAT_KEY, Key::BEZIER, 16},
        {&Key::RegisterFloatTCB, Key::FLOAT_KEY, Key::TCB, 28},
        {&Key::RegisterFloatStep, Key::FLOAT_KEY, Key::STEP, 8},
        {&Key::RegisterPoint3NoInterp, Key::POINT3_KEY, Key::NO_INTERP, 16},
        {&Key::RegisterPoint3Linear, Key::POINT3_KEY, Key::LINEAR, 16},
        {&Key::RegisterPoint3Bezier, Key::POINT3_KEY, Key::BEZIER, 64},
        {&Key::RegisterPoint3TCB, Key::POINT3_KEY, Key::TCB, 76},
        {&Key::RegisterPoint3Step, Key::POINT3_KEY, Key::STEP, 16},
        {&Key::RegisterRotNoInterp, Key::ROTATION_KEY, Key::NO_INTERP, 20},
        {&Key::RegisterRotLinear, Key::ROTATION_KEY, Key::LINEAR, 20},
        {&Key::RegisterRotBezier, Key::ROTATION_KEY, Key::BEZIER, 36},
        {&Key::RegisterRotTCB, Key::ROTATION_KEY, Key::TCB, 64},
        {&Key::RegisterRotEuler, Key::ROTATION_KEY, Key::EULER, u8(sizeof(EnEulerRotKey))},
        {&Key::RegisterRotStep, Key::ROTATION_KEY, Key::STEP, 20},
        {&Key::RegisterColorNoInterp, Key::COLOR_KEY, Key::NO_INTERP, 20},
        {&Key::RegisterColorLinear, Key::COLOR_KEY, Key::LINEAR, 20},
        {&Key::RegisterColorStep, Key::COLOR_KEY, Key::STEP, 20},
        {&Key::RegisterBoolNoInterp, Key::BOOL_KEY, Key::NO_INTERP, 8},
        {&Key::RegisterBoolStep, Key::BOOL_KEY, Key::STEP, 8},
    };
    u32 registered = 0;
    for (const auto& cell : cells) {
        // The process may have run a registration already (static initialisation): it wrote only if the cell was
        // empty, and either way the cell holds afterwards.
        const bool wasEmpty = !Key::IsRegistered(cell.m_uContent, cell.m_uType);
        EXPECT_EQ(cell.m_pRegister(), wasEmpty) << cell.m_uContent << " " << cell.m_uType;
        EXPECT_EQ(Key::GetKeySize(cell.m_uContent, cell.m_uType), cell.m_uSize) << cell.m_uContent << " " << cell.m_uType;
        EXPECT_FALSE(cell.m_pRegister()) << "a second call writes nothing";
        EXPECT_EQ(Key::GetKeySize(cell.m_uContent, cell.m_uType), cell.m_uSize);
    }
    Key::RegisterAll();
    for (u32 content = 0; content < Key::CONTENT_COUNT; ++content)
        for (u32 type = 0; type < Key::TYPE_COUNT; ++type)
            registered += Key::IsRegistered(content, type) ? 1 : 0;
    EXPECT_EQ(registered, 21u) << "exactly the 21 cells";
    for (const auto& [content, type] : {std::pair<u32, u32>{Key::FLOAT_KEY, Key::EULER}, {Key::BOOL_KEY, Key::LINEAR},
                                        {Key::COLOR_KEY, Key::BEZIER}, {4, Key::LINEAR}, {6, 0}, {0, 6}})
        EXPECT_EQ(Key::GetKeySize(content, type), 0u) << content << " " << type;
}

//-----------------------------------------------------------------------------
// Key operations and interpolation
//-----------------------------------------------------------------------------
namespace
{
constexpr f32 PI = 3.14159265358979f;

// The table is filled by static initialisation in the library; tests make sure of it.
class EnAnimationKeyOps : public ::testing::Test
{
protected:
    void SetUp() override { Key::RegisterAll(); }
};
} // namespace

TEST_F(EnAnimationKeyOps, FloatValueAtSearchesFromTheLastIndexAndClampsAtTheEnds)
{
    EnFloatKey linear[] = {{0.0f, 0.0f}, {1.0f, 10.0f}};
    EnFloatKey step[] = {{0.0f, 1.0f}, {1.0f, 2.0f}};
    const struct
    {
        const EnFloatKey* m_pkKeys;
        u32 m_eType;
        f32 m_fTime, m_fValue;
        u32 m_uStartIdx, m_uLastIdx;
    } cases[] = {
        {linear, Key::LINEAR, 0.25f, 2.5f, 0, 0},  {linear, Key::LINEAR, 1.0f, 10.0f, 0, 0},
        {linear, Key::LINEAR, 0.25f, 2.5f, 1, 0},  {linear, Key::LINEAR, 5.0f, 10.0f, 0, 1},
        {linear, Key::LINEAR, -1.0f, 0.0f, 1, 0},  {step, Key::STEP, 0.0f, 1.0f, 0, 0},
        {step, Key::STEP, 0.999f, 1.0f, 0, 0},     {step, Key::STEP, 1.0f, 2.0f, 0, 0},
        {step, Key::STEP, 7.0f, 2.0f, 0, 1},
        {linear, Key::LINEAR, std::nanf(""), 0.0f, 1, 0},
    };
    for (const auto& c : cases) {
        u32 uLast = c.m_uStartIdx;
        EXPECT_EQ(Key::ValueAt(c.m_fTime, c.m_pkKeys, c.m_eType, 2, uLast, sizeof(EnFloatKey)), c.m_fValue)
            << c.m_fTime;
        EXPECT_EQ(uLast, c.m_uLastIdx) << c.m_fTime;
    }
    // Going back restarts at key 0.
    u32 uLast = 0;
    EXPECT_EQ(Key::ValueAt(0.75f, linear, Key::LINEAR, 2, uLast, sizeof(EnFloatKey)), 7.5f);
    EXPECT_EQ(Key::ValueAt(0.25f, linear, Key::LINEAR, 2, uLast, sizeof(EnFloatKey)), 2.5f);
    EXPECT_EQ(uLast, 0u);
}

TEST_F(EnAnimationKeyOps, ValueAtPastTheLastKeyReadsNothingBeyondTheArray)
{
    // A heap array of exactly two keys: ASan reports a read of a third.
    void* pv = Key::GetCell(Key::FLOAT_KEY, Key::LINEAR).m_pfnNewArray(2);
    EnFloatKey* pk = static_cast<EnFloatKey*>(pv);
    pk[0] = {0.0f, 3.0f};
    pk[1] = {1.0f, 4.0f};
    for (u32 uStart : {0u, 1u}) {
        u32 uLast = uStart;
        EXPECT_EQ(Key::ValueAt(5.0f, pk, Key::LINEAR, 2, uLast, sizeof(EnFloatKey)), 4.0f);
    }
    EXPECT_EQ(Key::ClampedValueAt(5.0f, pk, Key::LINEAR, 2, sizeof(EnFloatKey)), 4.0f);
    EXPECT_EQ(Key::ClampedValueAt(0.5f, static_cast<EnFloatKey*>(nullptr), Key::LINEAR, 0, 8), 0.0f);
    Key::GetCell(Key::FLOAT_KEY, Key::LINEAR).m_pfnDeleteArray(pv);
}

TEST_F(EnAnimationKeyOps, SegmentAtEndsSegmentsAtKeyTimesByKind)
{
    EnFloatKey linear[] = {{0.0f, 0.0f}, {1.0f, 10.0f}};
    EnFloatKey step[] = {{0.0f, 1.0f}, {1.0f, 2.0f}};
    const struct
    {
        const EnFloatKey* m_pkKeys;
        u32 m_eType, m_uCount;
        f32 m_fTime, m_fStart, m_fEnd, m_fA, m_fB;
    } cases[] = {
        {step, Key::STEP, 2, 1.0f, 1.0f, 1.0f, 2.0f, 0.0f},
        {step, Key::STEP, 2, 0.5f, 0.0f, 1.0f, 1.0f, 0.0f},
        {linear, Key::LINEAR, 2, 1.0f, 0.0f, 1.0f, 0.0f, 10.0f},
        {linear, Key::LINEAR, 2, 3.0f, 1.0f, 1.0f, 10.0f, 0.0f},
        {linear, Key::LINEAR, 1, 3.0f, 0.0f, FLT_MAX, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        u32 uLast = 0;
        f32 fStart = -1, fEnd = -1, a = -1, b = -1, cc = -1, d = -1;
        Key::SegmentAt(c.m_fTime, c.m_pkKeys, c.m_eType, c.m_uCount, uLast, sizeof(EnFloatKey), fStart, fEnd, a, b,
                       cc, d);
        EXPECT_EQ(fStart, c.m_fStart) << c.m_eType << " " << c.m_fTime;
        EXPECT_EQ(fEnd, c.m_fEnd) << c.m_eType << " " << c.m_fTime;
        EXPECT_EQ(a, c.m_fA) << c.m_eType << " " << c.m_fTime;
        EXPECT_EQ(b, c.m_fB) << c.m_eType << " " << c.m_fTime;
        EXPECT_EQ(cc, 0.0f);
        EXPECT_EQ(d, 0.0f);
    }
    EXPECT_EQ(FLT_MAX, 3.4028235e38f);
}

TEST_F(EnAnimationKeyOps, CopyKeysInRangeMovesTheRangeToZero)
{
    EnFloatKey keys[] = {{0.0f, 5.0f}, {1.0f, 6.0f}, {2.0f, 7.0f}, {3.0f, 8.0f}};
    void* pvNew = nullptr;
    u32 uNew = 0;
    Key::CopyKeysInRange(Key::FLOAT_KEY, Key::LINEAR, keys, 4, 1.0f, 2.0f, pvNew, uNew);
    ASSERT_EQ(uNew, 2u);
    const EnFloatKey* pk = static_cast<const EnFloatKey*>(pvNew);
    EXPECT_EQ(pk[0].m_fTime, 0.0f);
    EXPECT_EQ(pk[0].m_fValue, 6.0f);
    EXPECT_EQ(pk[1].m_fTime, 1.0f);
    EXPECT_EQ(pk[1].m_fValue, 7.0f);
    Key::GetCell(Key::FLOAT_KEY, Key::LINEAR).m_pfnDeleteArray(pvNew);
    Key::CopyKeysInRange(Key::FLOAT_KEY, Key::LINEAR, keys, 4, 3.5f, 4.0f, pvNew, uNew);
    EXPECT_EQ(pvNew, nullptr);
    EXPECT_EQ(uNew, 0u);
}

TEST_F(EnAnimationKeyOps, Point3DerivativesByKind)
{
    EnPosKey keys[] = {{0.0f, {1, 2, 3}}, {1.0f, {4, 6, 8}}};
    const struct
    {
        u32 m_eType;
        EnPoint3 m_kD1;
    } cases[] = {{Key::STEP, {-3, -4, -5}}, {Key::LINEAR, {3, 4, 5}}};
    for (const auto& c : cases) {
        EnPoint3 kD1, kD2(9, 9, 9);
        Key::GetCell(Key::POINT3_KEY, c.m_eType).m_pfnInterpolateD1(0.5f, &keys[0], &keys[1], &kD1);
        Key::GetCell(Key::POINT3_KEY, c.m_eType).m_pfnInterpolateD2(0.5f, &keys[0], &keys[1], &kD2);
        EXPECT_EQ(kD1, c.m_kD1) << c.m_eType;
        EXPECT_EQ(kD2, EnPoint3(0, 0, 0)) << c.m_eType;
    }
}

TEST_F(EnAnimationKeyOps, RotationAlignmentPutsKeysInOneHemisphere)
{
    const EnQuaternion q(0.6f, 0.8f, 0.0f, 0.0f);
    EnRotKey keys[2];
    keys[0].m_fTime = 0.0f, keys[0].m_kQuat = q;
    keys[1].m_fTime = 1.0f, keys[1].m_kQuat = EnQuaternion::Negate(q);
    const Cell& kCell = Key::GetCell(Key::ROTATION_KEY, Key::LINEAR);
    kCell.m_pfnFillDerived(keys, 2, sizeof(EnRotKey));
    EXPECT_EQ(keys[1].m_kQuat, q);
    EXPECT_TRUE(kCell.m_pfnIsConstant(keys, 2));
    for (f32 t : {0.0f, 0.3f, 0.5f, 1.0f}) {
        u32 uLast = 0;
        const EnQuaternion k = Key::ValueAt(t, keys, Key::LINEAR, 2, uLast, sizeof(EnRotKey));
        EXPECT_NEAR(k.m_fW, q.m_fW, 5e-4f) << t;
        EXPECT_NEAR(k.m_fX, q.m_fX, 5e-4f) << t;
    }
}

TEST_F(EnAnimationKeyOps, InsertKeyKeepsTheCurve)
{
    // Into an empty float LINEAR array: one key of 0; at an existing time: false, unchanged.
    const Cell& kLinear = Key::GetCell(Key::FLOAT_KEY, Key::LINEAR);
    void* pv = nullptr;
    u32 uCount = 0;
    ASSERT_TRUE(kLinear.m_pfnInsertKey(0.5f, pv, uCount));
    ASSERT_EQ(uCount, 1u);
    EXPECT_EQ(static_cast<EnFloatKey*>(pv)[0].m_fTime, 0.5f);
    EXPECT_EQ(static_cast<EnFloatKey*>(pv)[0].m_fValue, 0.0f);
    void* pvBefore = pv;
    EXPECT_FALSE(kLinear.m_pfnInsertKey(0.5f, pv, uCount));
    EXPECT_EQ(pv, pvBefore);
    EXPECT_EQ(uCount, 1u);
    kLinear.m_pfnDeleteArray(pv);

    // Into the middle of a float BEZIER segment: the sampled curve is unchanged up to float precision.
    const Cell& kBezier = Key::GetCell(Key::FLOAT_KEY, Key::BEZIER);
    pv = kBezier.m_pfnNewArray(2);
    EnBezFloatKey* pk = static_cast<EnBezFloatKey*>(pv);
    pk[0].m_fTime = 0.0f, pk[0].m_fValue = 1.0f, pk[0].m_fInTan = 0.0f, pk[0].m_fOutTan = 4.0f;
    pk[1].m_fTime = 2.0f, pk[1].m_fValue = 3.0f, pk[1].m_fInTan = -2.0f, pk[1].m_fOutTan = 0.0f;
    uCount = 2;
    f32 afBefore[21];
    for (u32 s = 0; s <= 20; ++s) {
        u32 uLast = 0;
        afBefore[s] = Key::ValueAt(s * 0.1f, pk, Key::BEZIER, uCount, uLast, sizeof(EnBezFloatKey));
    }
    ASSERT_TRUE(kBezier.m_pfnInsertKey(0.7f, pv, uCount));
    ASSERT_EQ(uCount, 3u);
    pk = static_cast<EnBezFloatKey*>(pv);
    for (u32 s = 0; s <= 20; ++s) {
        u32 uLast = 0;
        EXPECT_NEAR(Key::ValueAt(s * 0.1f, pk, Key::BEZIER, uCount, uLast, sizeof(EnBezFloatKey)), afBefore[s],
                    1e-5f)
            << s;
    }
    kBezier.m_pfnDeleteArray(pv);
}

TEST_F(EnAnimationKeyOps, EulerKeyWithOnlyZ)
{
    const Cell& kEuler = Key::GetCell(Key::ROTATION_KEY, Key::EULER);
    EnEulerRotKey* pkEuler = static_cast<EnEulerRotKey*>(kEuler.m_pfnNewArray(1));
    EnFloatKey* pkZ = static_cast<EnFloatKey*>(Key::GetCell(Key::FLOAT_KEY, Key::LINEAR).m_pfnNewArray(2));
    pkZ[0] = {0.0f, 0.0f};
    pkZ[1] = {1.0f, PI};
    const u32 auiCounts[3] = {0, 0, 2};
    EnFloatKey* const apk[3] = {nullptr, nullptr, pkZ};
    const u32 aeTypes[3] = {0, 0, Key::LINEAR};
    Key::SetEulerChannels(*pkEuler, auiCounts, apk, aeTypes);
    EXPECT_EQ(pkEuler->m_aucKeySize[2], sizeof(EnFloatKey));
    u32 uLast = 0;
    const EnQuaternion k = Key::ValueAt(1.0f, pkEuler, Key::EULER, 1, uLast, kEuler.m_uKeySize);
    EXPECT_NEAR(k.m_fW, 0.0f, 1e-6f);
    EXPECT_EQ(k.m_fX, 0.0f);
    EXPECT_EQ(k.m_fY, 0.0f);
    EXPECT_NEAR(k.m_fZ, 1.0f, 1e-6f);

    // A copy holds its own channels, equal to the original's.
    EnEulerRotKey* pkCopy = static_cast<EnEulerRotKey*>(kEuler.m_pfnNewArray(1));
    kEuler.m_pfnCopyKey(pkCopy, pkEuler);
    EXPECT_NE(pkCopy->m_apkKeys[2], pkEuler->m_apkKeys[2]);
    EXPECT_TRUE(kEuler.m_pfnKeysEqual(pkCopy, pkEuler));
    // Inserting at 0.5 adds a key to the Z channel only.
    void* pv = pkCopy;
    u32 uCount = 1;
    EXPECT_TRUE(kEuler.m_pfnInsertKey(0.5f, pv, uCount));
    EXPECT_EQ(pkCopy->m_auiNumKeys[2], 3u);
    EXPECT_EQ(pkCopy->m_auiNumKeys[0], 0u);
    EXPECT_FALSE(kEuler.m_pfnKeysEqual(pkCopy, pkEuler));
    for (EnEulerRotKey* pk : {pkEuler, pkCopy}) {
        Key::ClearEulerKey(*pk);
        kEuler.m_pfnDeleteArray(pk);
    }
}

TEST_F(EnAnimationKeyOps, GuaranteeKeysAtInsertsOnTheCurve)
{
    const Cell& kCell = Key::GetCell(Key::ROTATION_KEY, Key::LINEAR);
    void* pv = kCell.m_pfnNewArray(2);
    EnRotKey* pk = static_cast<EnRotKey*>(pv);
    pk[0].m_fTime = 0.0f, pk[0].m_kQuat = EnQuaternion(1, 0, 0, 0);
    pk[1].m_fTime = 3.0f, pk[1].m_kQuat = EnQuaternion(0.6f, 0.8f, 0, 0);
    u32 uCount = 2;
    Key::GuaranteeKeysAt(Key::ROTATION_KEY, Key::LINEAR, pv, uCount, 1.0f, 2.0f);
    ASSERT_EQ(uCount, 4u);
    pk = static_cast<EnRotKey*>(pv);
    const f32 afTimes[] = {0, 1, 2, 3};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(pk[i].m_fTime, afTimes[i]);
    const EnQuaternion kExpected = EnQuaternion::Slerp(1.0f / 3.0f, EnQuaternion(1, 0, 0, 0), pk[3].m_kQuat);
    EXPECT_EQ(pk[1].m_kQuat, kExpected);
    kCell.m_pfnDeleteArray(pv);

    // A no-interpolation array has no insertion: nothing changes.
    void* pvEmpty = nullptr;
    u32 uEmpty = 0;
    Key::GuaranteeKeysAt(Key::FLOAT_KEY, Key::NO_INTERP, pvEmpty, uEmpty, 1.0f, 2.0f);
    EXPECT_EQ(pvEmpty, nullptr);
    EXPECT_EQ(uEmpty, 0u);
}

TEST_F(EnAnimationKeyOps, ConstancyAndEqualityByCell)
{
    EnTCBFloatKey tcb[2] = {};
    tcb[0].m_fTime = 0, tcb[0].m_fValue = 2;
    tcb[1].m_fTime = 1, tcb[1].m_fValue = 2;
    const Cell& kTCB = Key::GetCell(Key::FLOAT_KEY, Key::TCB);
    kTCB.m_pfnFillDerived(tcb, 2, sizeof(EnTCBFloatKey));
    EXPECT_TRUE(kTCB.m_pfnIsConstant(tcb, 2));
    tcb[1].m_fValue = 3;
    kTCB.m_pfnFillDerived(tcb, 2, sizeof(EnTCBFloatKey));
    EXPECT_FALSE(kTCB.m_pfnIsConstant(tcb, 2));
    EXPECT_EQ(tcb[0].m_fOutTan, 1.0f);
    // Derived fields are not compared.
    EnTCBFloatKey a = tcb[0], b = tcb[0];
    b.m_fOutTan = 99;
    EXPECT_TRUE(kTCB.m_pfnKeysEqual(&a, &b));
    b.m_fBias = 0.5f;
    EXPECT_FALSE(kTCB.m_pfnKeysEqual(&a, &b));
    EnBoolKey ba{0, 1}, bb{0, 1};
    EXPECT_TRUE(Key::GetCell(Key::BOOL_KEY, Key::STEP).m_pfnKeysEqual(&ba, &bb));
    EXPECT_EQ(Key::GetCell(Key::COLOR_KEY, Key::LINEAR).m_pfnFillDerived, nullptr);
    EXPECT_EQ(Key::GetCell(Key::FLOAT_KEY, Key::NO_INTERP).m_pfnNewArray(3), nullptr);
}

TEST_F(EnAnimationKeyOps, CoordinateFrameOfAStraightAndABentCurve)
{
    EnBezPosKey keys[2] = {};
    keys[0].m_kValue = {0, 0, 0}, keys[0].m_kOutTan = {1, 0, 0};
    keys[1].m_fTime = 1, keys[1].m_kValue = {1, 0, 0}, keys[1].m_kInTan = {1, 0, 0};
    const Cell& kCell = Key::GetCell(Key::POINT3_KEY, Key::BEZIER);
    kCell.m_pfnFillDerived(keys, 2, sizeof(EnBezPosKey));
    EnPoint3 kT, kN, kB;
    f32 fCurvature = -1;
    Key::CoordinateFrame(0.5f, &keys[0], &keys[1], Key::BEZIER, kT, kN, kB, fCurvature);
    EXPECT_EQ(fCurvature, 0.0f);
    EXPECT_EQ(kT, EnPoint3(1, 0, 0));
    EXPECT_EQ(kN, EnPoint3(0, -1, 0));
    EXPECT_EQ(kB, EnPoint3(0, 0, -1));
    EXPECT_EQ(kCell.m_pfnMaxCurvature(keys, 2), 0.0f);
    keys[1].m_kInTan = {0, 1, 0};
    kCell.m_pfnFillDerived(keys, 2, sizeof(EnBezPosKey));
    EXPECT_GT(kCell.m_pfnMaxCurvature(keys, 2), 0.0f);
}
