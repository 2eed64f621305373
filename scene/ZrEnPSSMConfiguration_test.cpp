// ZrEnPSSMConfiguration tests: values across slice-count changes and copies.
#include "scene/ZrEnPSSMConfiguration.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

TEST(ZrEnPSSMConfigurationTest, ValuesFollowTheSliceCount)
{
    EnTestEngineScope kEngine;
    EnPointer<ZrEnPSSMConfiguration> sp(new ZrEnPSSMConfiguration);
    EXPECT_STREQ(sp->GetRTTI()->GetName(), "ZrEnPSSMConfiguration");
    EXPECT_TRUE(sp->GetRTTI()->IsKindOf(&EnClassRecords::EnPSSMConfiguration));
    sp->SetSliceCount(4);
    for (u8 i = 0; i < 4; ++i)
        sp->SetValue(i, 10.0f + i);
    sp->SetSliceCount(2);
    EXPECT_EQ(sp->GetSliceCount(), 2);
    EXPECT_EQ(sp->GetValue(0), 10.0f);
    EXPECT_EQ(sp->GetValue(1), 11.0f);
    sp->SetSliceCount(0);
    EXPECT_FALSE(sp->HasValues());

    sp->SetSliceCount(3);
    const f32 VALUES[3] = {0.25f, 0.5f, 0.75f};
    for (u8 i = 0; i < 3; ++i)
        sp->SetValue(i, VALUES[i]);
    EnPointer<ZrEnPSSMConfiguration> spCopy(new ZrEnPSSMConfiguration(*sp));
    ASSERT_EQ(spCopy->GetSliceCount(), 3);
    for (u8 i = 0; i < 3; ++i)
        EXPECT_EQ(spCopy->GetValue(i), VALUES[i]);
}
