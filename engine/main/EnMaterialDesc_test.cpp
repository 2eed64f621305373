// EnMaterialDesc tests: a fresh description, its setters and the attributes it holds.
#include "engine/main/EnMaterialDesc.h"

#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
class EnMaterialDescTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

TEST_F(EnMaterialDescTest, SettersAndOwnedAttributes)
{
    EnMaterialDesc kDesc;
    EXPECT_TRUE(kDesc.GetName().IsNull());
    EXPECT_FALSE(kDesc.GetFlag());
    EXPECT_EQ(kDesc.GetNBTSourceUV(), 0xFFFF);
    EXPECT_STREQ(kDesc.GetHelpText(), "");
    kDesc.SetName(EnFixedString("Grass"));
    kDesc.SetFlag(true);
    kDesc.SetNBTMethod(0x3000);
    kDesc.SetNBTSourceUV(2);
    kDesc.SetHelpText("Blades in the wind.");
    kDesc.SetBonesPerPartition(30);
    EXPECT_STREQ(kDesc.GetName().GetString(), "Grass");
    EXPECT_TRUE(kDesc.GetFlag());
    EXPECT_EQ(kDesc.GetNBTMethod(), 0x3000u);
    EXPECT_EQ(kDesc.GetNBTSourceUV(), 2);
    EXPECT_STREQ(kDesc.GetHelpText(), "Blades in the wind.");
    EXPECT_EQ(kDesc.GetBonesPerPartition(), 30u);
    kDesc.SetHelpText(nullptr);
    EXPECT_STREQ(kDesc.GetHelpText(), "");

    EnPointer<EnShaderAttributeDesc> spAttribute(new EnShaderAttributeDesc);
    spAttribute->SetName("Tint Map");
    kDesc.AddAttribute(spAttribute);
    kDesc.AddAttribute(nullptr);
    ASSERT_EQ(kDesc.GetAttributeCount(), 1u);
    EXPECT_EQ(kDesc.GetAttribute(0), spAttribute.Get());
    EXPECT_EQ(kDesc.GetAttribute(1), nullptr);
    EXPECT_EQ(spAttribute->GetRefCount(), 2u);
}
} // namespace
