// ZrEnPSSMConfiguration tests: bias multipliers across slice-count changes, copies and indices past the count.
#include "scene/ZrEnPSSMConfiguration.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

TEST(ZrEnPSSMConfigurationTest, MultipliersFollowTheSliceCount)
{
    EnTestEngineScope kEngine;
    EnPointer<ZrEnPSSMConfiguration> sp(new ZrEnPSSMConfiguration);
    EXPECT_STREQ(sp->GetRTTI()->GetName(), "ZrEnPSSMConfiguration");
    EXPECT_TRUE(sp->GetRTTI()->IsKindOf(&EnClassRecords::EnPSSMConfiguration));
    ASSERT_EQ(sp->GetSliceCount(), 4);
    for (u8 i = 0; i < 4; ++i)
        EXPECT_EQ(sp->GetSliceBiasMultiplier(i), 1.0f);
    sp->SetSliceCount(2);
    sp->SetSliceBiasMultiplier(0, 0.5f);
    sp->SetSliceBiasMultiplier(1, 0.75f);
    // Growing keeps the leading multipliers and gives the new slices 1.0.
    sp->SetSliceCount(4);
    const f32 EXPECTED[4] = {0.5f, 0.75f, 1.0f, 1.0f};
    for (u8 i = 0; i < 4; ++i)
        EXPECT_EQ(sp->GetSliceBiasMultiplier(i), EXPECTED[i]) << int(i);

    // Past the count: read as 1.0, never written.
    sp->SetSliceBiasMultiplier(4, 9.0f);
    sp->SetSliceBiasMultiplier(16, 9.0f);
    EXPECT_EQ(sp->GetSliceBiasMultiplier(4), 1.0f);
    EXPECT_EQ(sp->GetSliceBiasMultiplier(16), 1.0f);
    sp->SetSliceCount(0);
    EXPECT_EQ(sp->GetSliceBiasMultiplier(0), 1.0f);

    sp->SetSliceCount(3);
    const f32 VALUES[3] = {0.25f, 0.5f, 2.0f};
    for (u8 i = 0; i < 3; ++i)
        sp->SetSliceBiasMultiplier(i, VALUES[i]);
    EnPointer<ZrEnPSSMConfiguration> spCopy(new ZrEnPSSMConfiguration(*sp));
    ASSERT_EQ(spCopy->GetSliceCount(), 3);
    for (u8 i = 0; i < 3; ++i)
        EXPECT_EQ(spCopy->GetSliceBiasMultiplier(i), VALUES[i]);
}
