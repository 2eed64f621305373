// Extra-data controller tests: the floats-array index and its ID, controllers told apart by their names, the update
// from an interpolator into the named extra data, pose objects and the stream record.
#include "engine/animation/EnConstEvaluators.h"
#include "engine/animation/EnExtraDataControllers.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/main/EnNode.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
class EnExtraDataControllerTest : public testing::Test
{
protected:
    EnExtraDataControllerTest()
    {
        const f32 af[4] = {1.0f, 2.0f, 3.0f, 4.0f};
        m_pkWind = new EnFloatsExtraData(4, af);
        m_spNode->AddExtraData(EnFixedString("Wind"), m_pkWind);
        m_pkGust = new EnFloatExtraData(0.5f);
        m_spNode->AddExtraData(EnFixedString("Gust"), m_pkGust);
        m_pkCalm = new EnFloatExtraData(0.25f);
        m_spNode->AddExtraData(EnFixedString("Calm"), m_pkCalm);
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnNode> m_spNode = new EnNode;
    EnFloatsExtraData* m_pkWind = nullptr;
    EnFloatExtraData* m_pkGust = nullptr;
    EnFloatExtraData* m_pkCalm = nullptr;
};
} // namespace

TEST_F(EnExtraDataControllerTest, AFloatsArrayIndexOfMinusOneReadsZeroAndWritesNothing)
{
    EnPointer<EnFloatsExtraDataController> sp = new EnFloatsExtraDataController;
    sp->SetExtraDataName(EnFixedString("Wind"));
    sp->SetTarget(m_spNode);
    ASSERT_EQ(sp->GetCachedExtraData(), m_pkWind);
    EXPECT_TRUE(sp->IsRequiredTargetType(m_spNode));
    EXPECT_EQ(sp->GetFloatsExtraDataIndex(), -1);
    EXPECT_EQ(sp->GetTargetValue(), 0.0f);
    EXPECT_TRUE(sp->UpdateValue(0.0f, 9.0f, 0));
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(m_pkWind->GetValue(i), f32(i + 1)) << i;
    sp->SetFloatsExtraDataIndex(2);
    EXPECT_STREQ(sp->GetCtlrID(), "Wind[2]");
    sp->UpdateValue(0.0f, 9.0f, 0);
    EXPECT_EQ(m_pkWind->GetValue(2), 9.0f);
    EXPECT_EQ(sp->GetTargetValue(), 9.0f);

    // Three elements from index 2: the one past the array is ignored.
    EnPointer<EnFloatsExtraDataPoint3Controller> spPoint = new EnFloatsExtraDataPoint3Controller;
    spPoint->SetExtraDataName(EnFixedString("Wind"));
    spPoint->SetTarget(m_spNode);
    spPoint->SetFloatsExtraDataIndex(2);
    spPoint->UpdateValue(0.0f, EnPoint3(7.0f, 8.0f, 6.0f), 0);
    EXPECT_EQ(m_pkWind->GetValue(2), 7.0f);
    EXPECT_EQ(m_pkWind->GetValue(3), 8.0f);
    EXPECT_EQ(m_pkWind->GetSize(), 4u);
    EXPECT_EQ(spPoint->GetTargetValue(), EnPoint3(7.0f, 8.0f, 0.0f));
    EnPointer<EnFloatsExtraDataController> spNoName = new EnFloatsExtraDataController;
    EXPECT_EQ(spNoName->GetCtlrID(), nullptr);
    EXPECT_FALSE(spNoName->IsRequiredTargetType(m_spNode));
}

TEST_F(EnExtraDataControllerTest, TwoControllersOfOneClassAreToldApartByTheirNamesAndDriveTheirOwnData)
{
    EnPointer<EnFloatExtraDataController> spGust = new EnFloatExtraDataController;
    spGust->SetExtraDataName(EnFixedString("Gust"));
    EnPointer<EnFloatExtraDataController> spCalm = new EnFloatExtraDataController;
    spCalm->SetExtraDataName(EnFixedString("Calm"));
    spGust->SetTarget(m_spNode);
    spCalm->SetTarget(m_spNode);
    EXPECT_STREQ(spGust->GetCtlrID(), "Gust");
    EXPECT_STREQ(spCalm->GetCtlrID(), "Calm");
    spGust->SetInterpolator(new EnFloatInterpolator(0.75f));
    spGust->ResetTimeExtrema();
    spGust->Start(0.0f);
    spGust->Update(0.5f);
    EXPECT_EQ(m_pkGust->GetValue(), 0.75f);
    EXPECT_EQ(m_pkCalm->GetValue(), 0.25f);
    EnPointer<EnEvaluator> spPose = spCalm->CreatePoseEvaluator(0);
    auto* pkConst = EnDynamicCast<EnConstFloatEvaluator>(spPose.Get());
    ASSERT_TRUE(pkConst);
    EXPECT_EQ(pkConst->GetValue(), 0.25f);
    EnPointer<EnFloatExtraDataController> spMissing = new EnFloatExtraDataController;
    spMissing->SetExtraDataName(EnFixedString("Storm"));
    spMissing->SetTarget(m_spNode);
    EXPECT_EQ(spMissing->GetCachedExtraData(), nullptr);
    EXPECT_FALSE(spMissing->IsRequiredTargetType(m_spNode));
    EXPECT_TRUE(spMissing->UpdateValue(0.0f, 1.0f, 0)) << "missing extra data writes nothing";

    EnPointer<EnColorExtraDataController> spColor = new EnColorExtraDataController;
    EXPECT_TRUE(spColor->InterpolatorIsCorrectType(EnPointer<EnInterpolator>(new EnColorInterpolator).Get(), 0));
    EXPECT_FALSE(spColor->InterpolatorIsCorrectType(EnPointer<EnInterpolator>(new EnFloatInterpolator).Get(), 0));

    EnPointer<EnFloatsExtraDataController> spWind = new EnFloatsExtraDataController;
    spWind->SetExtraDataName(EnFixedString("Wind"));
    spWind->SetFloatsExtraDataIndex(3);
    const std::vector<u8> kFile = EnSaveObjects({spWind});
    EnWriteFuzzSeed("floats-extra-data-controller", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    auto* pk = EnDynamicCast<EnFloatsExtraDataController>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pk);
    EXPECT_TRUE(pk->IsEqual(spWind));
    EXPECT_EQ(pk->GetFloatsExtraDataIndex(), 3);
    EXPECT_STREQ(pk->GetCtlrID(), "Wind[3]");
}
