// Key-based interpolator tests: cached typed updates, pose parts beside keyed ones, collapse, time ranges, the bool
// timeline's passed keys and streams with and without data.
#include "engine/animation/EnKeyInterpolators.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
using Key = EnAnimationKey;

class EnKeyInterpolatorTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

template <class K>
K* MakeKeys(u32 content, u32 type, u32 count)
{
    return static_cast<K*>(Key::GetCell(content, type).m_pfnNewArray(count));
}

const EnQuaternion TURN_Z(std::cos(0.5f), 0.0f, 0.0f, std::sin(0.5f));

EnTransformData* RotPosData(bool bPos)
{
    auto* pd = new EnTransformData;
    EnRotKey* pkRot = MakeKeys<EnRotKey>(Key::ROTATION_KEY, Key::LINEAR, 2);
    pkRot[0].m_fTime = 0, pkRot[0].m_kQuat = EnQuaternion(1, 0, 0, 0);
    pkRot[1].m_fTime = 1, pkRot[1].m_kQuat = TURN_Z;
    pd->ReplaceRotKeys(pkRot, 2, Key::LINEAR);
    if (bPos) {
        EnPosKey* pkPos = MakeKeys<EnPosKey>(Key::POINT3_KEY, Key::LINEAR, 2);
        pkPos[0] = {0, {0, 0, 0}};
        pkPos[1] = {1, {4, 8, -4}};
        pd->ReplacePosKeys(pkPos, 2, Key::LINEAR);
    }
    return pd;
}

EnBoolData* BoolData(std::initializer_list<std::pair<f32, u8>> kKeys)
{
    auto* pd = new EnBoolData;
    EnBoolKey* pk = MakeKeys<EnBoolKey>(Key::BOOL_KEY, Key::STEP, u32(kKeys.size()));
    u32 i = 0;
    for (const auto& [fTime, uValue] : kKeys)
        pk[i++] = {fTime, uValue};
    pd->ReplaceKeys(pk, u32(kKeys.size()), Key::STEP);
    return pd;
}
} // namespace

TEST_F(EnKeyInterpolatorTest, ANewInterpolatorWasNeverUpdatedAndAnswersFalse)
{
    EnPointer<EnFloatInterpolator> sp = new EnFloatInterpolator;
    EXPECT_EQ(sp->GetLastTime(), -FLT_MAX);
    EnInterpolator* pk = sp;
    EnQuatTransform kT;
    EnColorA kC;
    EnPoint3 kP;
    EnQuaternion kQ;
    f32 f = 7.0f;
    bool b = true;
    EXPECT_FALSE(pk->Update(0.0f, nullptr, kT));
    EXPECT_FALSE(pk->Update(0.0f, nullptr, kC));
    EXPECT_FALSE(pk->Update(0.0f, nullptr, kP));
    EXPECT_FALSE(pk->Update(0.0f, nullptr, kQ));
    EXPECT_FALSE(pk->Update(0.0f, nullptr, f));
    EXPECT_EQ(f, 7.0f);
    EXPECT_FALSE(pk->Update(0.0f, nullptr, b));
    EXPECT_EQ(sp->GetLastTime(), -FLT_MAX);
}

TEST_F(EnKeyInterpolatorTest, TransformInterpolatorGivesTheSlerpTheLerpAndAnInvalidScale)
{
    EnPointer<EnTransformInterpolator> sp = new EnTransformInterpolator;
    sp->SetTransformData(RotPosData(true));
    EnQuatTransform k;
    ASSERT_TRUE(sp->Update(0.25f, nullptr, k));
    EXPECT_EQ(k.GetRotate(), EnQuaternion::Slerp(0.25f, EnQuaternion(1, 0, 0, 0), TURN_Z));
    EXPECT_EQ(k.GetTranslate(), EnPoint3(1, 2, -1));
    EXPECT_FALSE(k.IsScaleValid());
    EXPECT_EQ(sp->GetLastTime(), 0.25f);
    // The same time again answers the cache: keys changed underneath are not read.
    sp->GetTransformData()->GetPosKeys()[1].m_kValue = EnPoint3(100, 100, 100);
    EnQuatTransform kAgain;
    ASSERT_TRUE(sp->Update(0.25f, nullptr, kAgain));
    EXPECT_EQ(kAgain.GetTranslate(), EnPoint3(1, 2, -1));

    // Rotation keys only, with a valid pose translation: the pose part stays.
    EnQuatTransform kPose;
    kPose.SetTranslate(EnPoint3(5, 6, 7));
    EnPointer<EnTransformInterpolator> spPosed = new EnTransformInterpolator(kPose);
    spPosed->SetTransformData(RotPosData(false));
    ASSERT_TRUE(spPosed->Update(0.5f, nullptr, k));
    EXPECT_EQ(k.GetTranslate(), EnPoint3(5, 6, 7));
    EXPECT_TRUE(k.IsRotateValid());
    EXPECT_FALSE(k.IsScaleValid());
    EXPECT_TRUE(spPosed->GetChannelPosed(0));
    EXPECT_FALSE(spPosed->GetChannelPosed(1));
    EXPECT_FALSE(spPosed->GetChannelPosed(2));

    // No data and the invalid pose: false, the invalid transform out, never updated.
    EnPointer<EnTransformInterpolator> spEmpty = new EnTransformInterpolator;
    EXPECT_FALSE(spEmpty->Update(1.0f, nullptr, k));
    EXPECT_FALSE(k.IsTranslateValid() || k.IsRotateValid() || k.IsScaleValid());
    EXPECT_EQ(spEmpty->GetLastTime(), -FLT_MAX);
    const u32 aeContents[] = {Key::POINT3_KEY, Key::ROTATION_KEY, Key::FLOAT_KEY, 6};
    for (u16 c = 0; c < 4; ++c)
        EXPECT_EQ(spEmpty->GetKeyContent(c), aeContents[c]);
}

TEST_F(EnKeyInterpolatorTest, TimeRangesOverTheChannels)
{
    EnPointer<EnFloatInterpolator> sp = new EnFloatInterpolator;
    f32 fBegin = -1, fEnd = -1;
    sp->GetActiveTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 0.0f);
    EnFloatData* pd = new EnFloatData;
    EnFloatKey* pk = MakeKeys<EnFloatKey>(Key::FLOAT_KEY, Key::LINEAR, 1);
    pk[0] = {2.5f, 1.0f};
    pd->ReplaceKeys(pk, 1, Key::LINEAR);
    sp->SetData(pd);
    sp->GetActiveTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 2.5f);
    EXPECT_EQ(fEnd, 2.5f);
    EXPECT_EQ(sp->GetKeyCount(7), 1u);

    EnPointer<EnTransformInterpolator> spT = new EnTransformInterpolator;
    spT->SetTransformData(RotPosData(true));
    spT->GetActiveTimeRange(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 1.0f);
}

TEST_F(EnKeyInterpolatorTest, CollapseTurnsConstantKeysIntoAPose)
{
    EnPosData* pd = new EnPosData;
    EnPosKey* pk = MakeKeys<EnPosKey>(Key::POINT3_KEY, Key::LINEAR, 3);
    for (u32 i = 0; i < 3; ++i)
        pk[i] = {f32(i), {1, 2, 3}};
    pd->ReplaceKeys(pk, 3, Key::LINEAR);
    EnPointer<EnPoint3Interpolator> sp = new EnPoint3Interpolator;
    sp->SetData(pd);
    EXPECT_FALSE(sp->GetChannelPosed(0));
    sp->Collapse();
    EXPECT_EQ(sp->GetData(), nullptr);
    EXPECT_EQ(sp->GetPoseValue(), EnPoint3(1, 2, 3));
    EXPECT_TRUE(sp->GetChannelPosed(0));

    // Empty data: dropped, and the interpolator answers false.
    EnPointer<EnFloatInterpolator> spFloat = new EnFloatInterpolator(new EnFloatData);
    spFloat->Collapse();
    EXPECT_EQ(spFloat->GetData(), nullptr);
    f32 f = 0;
    EXPECT_FALSE(spFloat->Update(0.0f, nullptr, f));

    // A transform whose scale varies keeps only the scale keys.
    EnTransformData* pdT = new EnTransformData;
    EnFloatKey* pkS = MakeKeys<EnFloatKey>(Key::FLOAT_KEY, Key::LINEAR, 2);
    pkS[0] = {0, 1}, pkS[1] = {1, 2};
    pdT->ReplaceScaleKeys(pkS, 2, Key::LINEAR);
    EnPosKey* pkP = MakeKeys<EnPosKey>(Key::POINT3_KEY, Key::LINEAR, 1);
    pkP[0] = {0, {3, 3, 3}};
    pdT->ReplacePosKeys(pkP, 1, Key::LINEAR);
    EnPointer<EnTransformInterpolator> spT = new EnTransformInterpolator;
    spT->SetTransformData(pdT);
    spT->Collapse();
    ASSERT_TRUE(spT->GetTransformData());
    EXPECT_EQ(spT->GetTransformData()->GetNumPosKeys(), 0u);
    EXPECT_EQ(spT->GetTransformData()->GetNumScaleKeys(), 2u);
    EXPECT_EQ(spT->GetPoseValue().GetTranslate(), EnPoint3(3, 3, 3));
}

TEST_F(EnKeyInterpolatorTest, BoolTimelineReportsAKeyPassedBetweenUpdates)
{
    EnPointer<EnBoolData> spData = BoolData({{0.0f, 0}, {1.0f, 1}, {1.1f, 0}, {3.0f, 0}});
    EnPointer<EnBoolTimelineInterpolator> spTimeline = new EnBoolTimelineInterpolator(spData);
    EnPointer<EnBoolInterpolator> spPlain = new EnBoolInterpolator(spData.Get());
    const struct
    {
        f32 m_fTime;
        bool m_bTimeline, m_bPlain;
    } cases[] = {{0.5f, false, false}, {1.5f, true, false}, {2.0f, false, false}};
    for (const auto& c : cases) {
        bool bTimeline = !c.m_bTimeline, bPlain = !c.m_bPlain;
        EXPECT_TRUE(spTimeline->Update(c.m_fTime, nullptr, bTimeline));
        EXPECT_TRUE(spPlain->Update(c.m_fTime, nullptr, bPlain));
        EXPECT_EQ(bTimeline, c.m_bTimeline) << c.m_fTime;
        EXPECT_EQ(bPlain, c.m_bPlain) << c.m_fTime;
    }
}

TEST_F(EnKeyInterpolatorTest, InterpolatorsRoundTripWithAndWithoutData)
{
    EnPointer<EnTransformInterpolator> spT = new EnTransformInterpolator;
    spT->SetTransformData(RotPosData(true));
    EnPointer<EnFloatInterpolator> spEmpty = new EnFloatInterpolator(2.0f);
    EnPointer<EnBoolInterpolator> spBool = new EnBoolInterpolator(BoolData({{0.0f, 1}}));
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({spT, spEmpty, spBool}))) << kStream.GetLastErrorMessage();
    auto* pkT = EnDynamicCast<EnTransformInterpolator>(kStream.GetObjectAt(0));
    auto* pkEmpty = EnDynamicCast<EnFloatInterpolator>(kStream.GetObjectAt(1));
    auto* pkBool = EnDynamicCast<EnBoolInterpolator>(kStream.GetObjectAt(2));
    ASSERT_TRUE(pkT && pkEmpty && pkBool);
    EXPECT_TRUE(pkT->IsEqual(spT));
    EXPECT_TRUE(pkEmpty->IsEqual(spEmpty));
    EXPECT_EQ(pkEmpty->GetData(), nullptr);
    EXPECT_TRUE(pkBool->IsEqual(spBool));
    EnQuatTransform k;
    ASSERT_TRUE(pkT->Update(0.25f, nullptr, k));
    EXPECT_EQ(k.GetTranslate(), EnPoint3(1, 2, -1));

    // A sequence cut keeps the keys of [0.5, 1] moved to start at 0; the source keeps its own.
    EnPointer<EnInterpolator> spCut = spT->GetSequenceInterpolator(0.5f, 1.0f);
    auto* pkCut = EnDynamicCast<EnTransformInterpolator>(spCut.Get());
    ASSERT_TRUE(pkCut);
    EXPECT_NE(pkCut->GetTransformData(), spT->GetTransformData());
    EXPECT_EQ(pkCut->GetKeyCount(0), 1u);
    EXPECT_EQ(spT->GetKeyCount(0), 2u);
}

// Linear rotation channels take a shorter way to their slerp than the cell table: every answer, inside segments,
// at keys, before the first and after the last key, going back in time, equals the table's search bit for bit.
TEST_F(EnKeyInterpolatorTest, LinearRotationsAnswerAsTheKeySearchDoes)
{
    constexpr u32 KEYS = 5;
    auto* pd = new EnRotData;
    EnRotKey* pk = MakeKeys<EnRotKey>(Key::ROTATION_KEY, Key::LINEAR, KEYS);
    for (u32 i = 0; i < KEYS; ++i) {
        const f32 a = 0.3f * f32(i * i);
        pk[i].m_fTime = 0.5f * f32(i) + (i == 3 ? 0.25f : 0.0f);
        pk[i].m_kQuat = EnQuaternion(std::cos(a), std::sin(a) * 0.6f, 0.0f, std::sin(a) * 0.8f);
    }
    pd->ReplaceKeys(pk, KEYS, Key::LINEAR);
    EnPointer<EnQuaternionInterpolator> sp = new EnQuaternionInterpolator;
    sp->SetData(pd);
    u32 uLast = 0;
    const f32 TIMES[] = {-1.0f, 0.0f, 0.1f, 0.5f, 0.77f, 1.75f, 1.9f, 2.0f, 2.5f, 0.3f, 1.2f, 9.0f, 0.0f};
    for (const f32 t : TIMES) {
        EnQuaternion q;
        ASSERT_TRUE(sp->Update(t, nullptr, q)) << t;
        const EnQuaternion r =
            Key::ValueAt(t, pd->GetKeys(), pd->GetKeyType(), pd->GetNumKeys(), uLast, pd->GetKeySize());
        EXPECT_EQ(std::memcmp(&q, &r, sizeof q), 0) << t;
    }
}
