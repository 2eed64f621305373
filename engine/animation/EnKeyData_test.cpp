// Key data object tests: saved and loaded equal, an Euler channel's bytes, completion at two times, cutting to a
// range, the older stream names and damaged counts.
#include "engine/animation/EnAnimationSDM.h"
#include "engine/animation/EnKeyData.h"
#include "engine/animation/EnTransformData.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
using Key = EnAnimationKey;
constexpr f32 KEY_DATA_PI = 3.14159265358979f;

class EnKeyDataTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

template <class K>
K* NewKeys(u32 content, u32 type, u32 count)
{
    return static_cast<K*>(Key::GetCell(content, type).m_pfnNewArray(count));
}

// Rotation LINEAR keys (0, identity), (1, a quarter turn about z); position LINEAR keys (0, 0) and (1, (2, 4, 6)).
EnPointer<EnTransformData> LinearTransform()
{
    EnPointer<EnTransformData> sp = new EnTransformData;
    EnRotKey* pkRot = NewKeys<EnRotKey>(Key::ROTATION_KEY, Key::LINEAR, 2);
    pkRot[0].m_fTime = 0, pkRot[0].m_kQuat = EnQuaternion(1, 0, 0, 0);
    pkRot[1].m_fTime = 1, pkRot[1].m_kQuat = EnQuaternion(std::cos(KEY_DATA_PI / 4), 0, 0, std::sin(KEY_DATA_PI / 4));
    sp->ReplaceRotKeys(pkRot, 2, Key::LINEAR);
    EnPosKey* pkPos = NewKeys<EnPosKey>(Key::POINT3_KEY, Key::LINEAR, 2);
    pkPos[0] = {0, {0, 0, 0}};
    pkPos[1] = {1, {2, 4, 6}};
    sp->ReplacePosKeys(pkPos, 2, Key::LINEAR);
    return sp;
}

// A transform data whose rotation is one Euler key with channels X (LINEAR) and Z (STEP), Y empty.
EnPointer<EnTransformData> EulerTransform()
{
    EnPointer<EnTransformData> sp = new EnTransformData;
    EnEulerRotKey* pkEuler = NewKeys<EnEulerRotKey>(Key::ROTATION_KEY, Key::EULER, 1);
    EnFloatKey* pkX = NewKeys<EnFloatKey>(Key::FLOAT_KEY, Key::LINEAR, 2);
    pkX[0] = {0, 0.5f};
    pkX[1] = {2, 1.5f};
    EnFloatKey* pkZ = NewKeys<EnFloatKey>(Key::FLOAT_KEY, Key::STEP, 1);
    pkZ[0] = {0, 0.25f};
    const u32 auiCounts[3] = {2, 0, 1};
    EnFloatKey* const apk[3] = {pkX, nullptr, pkZ};
    const u32 aeTypes[3] = {Key::LINEAR, 0, Key::STEP};
    Key::SetEulerChannels(*pkEuler, auiCounts, apk, aeTypes);
    sp->ReplaceRotKeys(pkEuler, 1, Key::EULER);
    return sp;
}
} // namespace

TEST_F(EnKeyDataTest, TransformDataWithLinearAndEulerChannelsRoundTripEqual)
{
    EnPointer<EnTransformData> spLinear = LinearTransform();
    EnPointer<EnTransformData> spEuler = EulerTransform();
    const std::vector<u8> kFile = EnSaveObjects({spLinear, spEuler});
    ASSERT_FALSE(kFile.empty());
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    ASSERT_EQ(kStream.GetObjectCount(), 2u);
    auto* pkLinear = EnDynamicCast<EnTransformData>(kStream.GetObjectAt(0));
    auto* pkEuler = EnDynamicCast<EnTransformData>(kStream.GetObjectAt(1));
    ASSERT_TRUE(pkLinear && pkEuler);
    EXPECT_TRUE(pkLinear->IsEqual(spLinear));
    EXPECT_TRUE(pkEuler->IsEqual(spEuler));
    EXPECT_EQ(pkLinear->GetNumScaleKeys(), 0u);
    EXPECT_FALSE(pkLinear->IsEqual(spEuler));
    // Count 1, kind 4, then X: 2 keys LINEAR, Y: none, Z: 1 key STEP; then empty position and scale channels.
    EnBytes kRun;
    kRun.Put(u32(1)).Put(u32(4));
    kRun.Put(u32(2)).Put(u32(Key::LINEAR)).Put(0.0f).Put(0.5f).Put(2.0f).Put(1.5f);
    kRun.Put(u32(0));
    kRun.Put(u32(1)).Put(u32(Key::STEP)).Put(0.0f).Put(0.25f);
    kRun.Put(u32(0)).Put(u32(0));
    EXPECT_TRUE(EnContainsBytes(kFile, kRun));
    // The Euler channels answer through the rotation search: X at 1 is 1.0, Z 0.25.
    u32 uLast = 0;
    const EnQuaternion k =
        Key::ValueAt(1.0f, pkEuler->GetRotKeys(), Key::EULER, 1, uLast, pkEuler->GetRotKeySize());
    const EnQuaternion kExpected = Key::EulerToQuaternion(1.0f, 0.0f, 0.25f);
    EXPECT_EQ(k, kExpected);
}

TEST_F(EnKeyDataTest, EveryKindOfSingleChannelRoundTrips)
{
    const u32 aeFloatTypes[] = {Key::LINEAR, Key::BEZIER, Key::TCB, Key::STEP};
    for (u32 eType : aeFloatTypes) {
        EnPointer<EnFloatData> sp = new EnFloatData;
        const u8 uSize = Key::GetKeySize(Key::FLOAT_KEY, eType);
        void* pv = Key::GetCell(Key::FLOAT_KEY, eType).m_pfnNewArray(3);
        std::memset(pv, 0, size_t(uSize) * 3);
        for (u32 i = 0; i < 3; ++i) {
            EnFloatKey& k = *reinterpret_cast<EnFloatKey*>(static_cast<u8*>(pv) + i * uSize);
            k.m_fTime = f32(i), k.m_fValue = f32(i * i);
        }
        sp->ReplaceKeys(static_cast<EnFloatKey*>(pv), 3, eType);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({sp}))) << eType;
        EXPECT_TRUE(sp->IsEqual(kStream.GetObjectAt(0))) << eType;
    }
    EnPointer<EnColorData> spColor = new EnColorData;
    EnColorKey* pkColor = NewKeys<EnColorKey>(Key::COLOR_KEY, Key::LINEAR, 1);
    pkColor[0].m_fTime = 0.5f, pkColor[0].m_kColor = EnColorA(0.1f, 0.2f, 0.3f, 0.4f);
    spColor->ReplaceKeys(pkColor, 1, Key::LINEAR);
    EnPointer<EnPosData> spPos = new EnPosData;
    EnTCBPosKey* pkPos = NewKeys<EnTCBPosKey>(Key::POINT3_KEY, Key::TCB, 2);
    pkPos[0].m_fTime = 0, pkPos[0].m_kValue = {1, 2, 3}, pkPos[0].m_fTension = 0.5f;
    pkPos[0].m_fContinuity = pkPos[0].m_fBias = 0;
    pkPos[1].m_fTime = 1, pkPos[1].m_kValue = {4, 5, 6}, pkPos[1].m_fTension = 0;
    pkPos[1].m_fContinuity = 0.25f, pkPos[1].m_fBias = -0.5f;
    spPos->ReplaceKeys(pkPos, 2, Key::TCB);
    EnPointer<EnRotData> spRot = new EnRotData;
    EnTCBRotKey* pkRot = NewKeys<EnTCBRotKey>(Key::ROTATION_KEY, Key::TCB, 2);
    pkRot[0].m_fTime = 0, pkRot[0].m_kQuat = EnQuaternion(1, 0, 0, 0);
    pkRot[1].m_fTime = 1, pkRot[1].m_kQuat = EnQuaternion(0.6f, 0.8f, 0, 0);
    for (u32 i = 0; i < 2; ++i)
        pkRot[i].m_fTension = pkRot[i].m_fContinuity = pkRot[i].m_fBias = 0;
    spRot->ReplaceKeys(pkRot, 2, Key::TCB);
    EnPointer<EnBoolData> spBool = new EnBoolData;
    EnBoolKey* pkBool = NewKeys<EnBoolKey>(Key::BOOL_KEY, Key::STEP, 2);
    pkBool[0] = {0, 1};
    pkBool[1] = {1, 0};
    spBool->ReplaceKeys(pkBool, 2, Key::STEP);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({spColor, spPos, spRot, spBool})));
    EnObject* apk[] = {spColor, spPos, spRot, spBool};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_TRUE(apk[i]->IsEqual(kStream.GetObjectAt(i))) << i;
}

TEST_F(EnKeyDataTest, BoolKeysLoadAnyNonZeroByteAsOne)
{
    EnPointer<EnBoolData> sp = new EnBoolData;
    EnBoolKey* pk = NewKeys<EnBoolKey>(Key::BOOL_KEY, Key::STEP, 1);
    pk[0] = {0.5f, 1};
    sp->ReplaceKeys(pk, 1, Key::STEP);
    std::vector<u8> kFile = EnSaveObjects({sp});
    EnBytes kRun;
    kRun.Put(u32(1)).Put(u32(Key::STEP)).Put(0.5f).Put(u8(1));
    auto it = std::search(kFile.begin(), kFile.end(), kRun.m_k.begin(), kRun.m_k.end());
    ASSERT_NE(it, kFile.end());
    *(it + 12) = 7;
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile));
    auto* pkLoaded = EnDynamicCast<EnBoolData>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pkLoaded);
    EXPECT_EQ(pkLoaded->GetKeys()[0].m_uValue, 1u);
}

TEST_F(EnKeyDataTest, DamagedCountsAndKindsFailTheLoad)
{
    EnPointer<EnFloatData> sp = new EnFloatData;
    EnFloatKey* pk = NewKeys<EnFloatKey>(Key::FLOAT_KEY, Key::LINEAR, 2);
    pk[0] = {0, 1};
    pk[1] = {1, 2};
    sp->ReplaceKeys(pk, 2, Key::LINEAR);
    const std::vector<u8> kFile = EnSaveObjects({sp});
    EnBytes kRun;
    kRun.Put(u32(2)).Put(u32(Key::LINEAR)).Put(0.0f);
    const auto it = std::search(kFile.begin(), kFile.end(), kRun.m_k.begin(), kRun.m_k.end());
    ASSERT_NE(it, kFile.end());
    const size_t uAt = size_t(it - kFile.begin());
    const struct
    {
        size_t m_uOffset;
        u32 m_uValue;
    } cases[] = {{0, 0x40000000u}, {0, 3u}, {4, Key::EULER}, {4, 9u}};
    for (const auto& c : cases) {
        std::vector<u8> kDamaged = kFile;
        std::memcpy(&kDamaged[uAt + c.m_uOffset], &c.m_uValue, 4);
        EXPECT_NE(EnLoadError(kDamaged), 0u) << c.m_uOffset << " " << c.m_uValue;
    }
}

TEST_F(EnKeyDataTest, GuaranteeKeysAndSegmentData)
{
    EnPointer<EnRotData> spRot = new EnRotData;
    EnRotKey* pkRot = NewKeys<EnRotKey>(Key::ROTATION_KEY, Key::LINEAR, 2);
    pkRot[0].m_fTime = 0, pkRot[0].m_kQuat = EnQuaternion(1, 0, 0, 0);
    pkRot[1].m_fTime = 3, pkRot[1].m_kQuat = EnQuaternion(0.6f, 0, 0.8f, 0);
    spRot->ReplaceKeys(pkRot, 2, Key::LINEAR);
    spRot->GuaranteeKeys(1, 2);
    ASSERT_EQ(spRot->GetNumKeys(), 4u);
    for (u32 i = 1; i < 3; ++i) {
        const EnQuaternion k = EnQuaternion::Slerp(f32(i) / 3.0f, EnQuaternion(1, 0, 0, 0),
                                                   EnQuaternion(0.6f, 0, 0.8f, 0));
        EXPECT_EQ(spRot->GetKeys()[i].m_fTime, f32(i));
        EXPECT_NEAR(spRot->GetKeys()[i].m_kQuat.m_fW, k.m_fW, 1e-3f);
        EXPECT_NEAR(spRot->GetKeys()[i].m_kQuat.m_fY, k.m_fY, 1e-3f);
    }
    EnPointer<EnFloatData> spEmpty = new EnFloatData;
    spEmpty->GuaranteeKeys(1, 2);
    EXPECT_EQ(spEmpty->GetNumKeys(), 0u);
    EXPECT_EQ(spEmpty->GetKeys(), nullptr);

    EnPointer<EnFloatData> spFloat = new EnFloatData;
    EnFloatKey* pk = NewKeys<EnFloatKey>(Key::FLOAT_KEY, Key::LINEAR, 4);
    for (u32 i = 0; i < 4; ++i)
        pk[i] = {f32(i), f32(10 * i)};
    spFloat->ReplaceKeys(pk, 4, Key::LINEAR);
    EnPointer<EnFloatData> spSegment = spFloat->GetSegmentData(1, 2);
    ASSERT_TRUE(spSegment);
    ASSERT_EQ(spSegment->GetNumKeys(), 2u);
    EXPECT_EQ(spSegment->GetKeys()[0].m_fTime, 0.0f);
    EXPECT_EQ(spSegment->GetKeys()[0].m_fValue, 10.0f);
    EXPECT_EQ(spSegment->GetKeys()[1].m_fTime, 1.0f);
    EXPECT_EQ(spFloat->GetNumKeys(), 4u);
    EXPECT_EQ(spFloat->GetKeys()[1].m_fTime, 1.0f);

    EnPointer<EnTransformData> spEuler = EulerTransform();
    EnPointer<EnTransformData> spCut = spEuler->GetSegmentData(1, 2);
    ASSERT_TRUE(spCut);
    const EnEulerRotKey& kCut = *static_cast<const EnEulerRotKey*>(static_cast<const EnRotKey*>(spCut->GetRotKeys()));
    EXPECT_EQ(kCut.m_auiNumKeys[0], 1u); // X's key at 2 only
    EXPECT_EQ(kCut.m_apkKeys[0][0].m_fTime, 1.0f);
    EXPECT_EQ(kCut.m_auiNumKeys[2], 0u); // Z's key at 0 is outside
}

TEST_F(EnKeyDataTest, OlderStreamNamesCreateThePresentClasses)
{
    const struct
    {
        const char* m_pcName;
        const EnRTTI* m_pkClass;
    } cases[] = {
        {"EnKeyframeData", &EnTransformData::ms_RTTI},
        {"EnVisData", &EnBoolData::ms_RTTI},
        {"EnFloatData", &EnFloatData::ms_RTTI},
    };
    for (const auto& c : cases) {
        const EnCreateFunction pfnCreate = EnStream::FindCreateFunction(c.m_pcName);
        ASSERT_TRUE(pfnCreate) << c.m_pcName;
        EnPointer<EnObject> sp = pfnCreate(nullptr, 0);
        EXPECT_EQ(sp->GetRTTI(), c.m_pkClass) << c.m_pcName;
    }
}
