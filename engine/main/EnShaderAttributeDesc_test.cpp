// EnShaderAttributeDesc tests: value sizes per type, typed values and what a type change releases, ranges that
// refuse other types, and copying.
#include "engine/main/EnShaderAttributeDesc.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class EnShaderAttributeDescTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

TEST_F(EnShaderAttributeDescTest, ValueSizesFollowTheTypeTable)
{
    const std::pair<u32, u32> sizes[] = {{0, 0}, {1, 1},  {2, 0},  {3, 4},  {4, 4},   {5, 8},  {6, 12}, {7, 16},
                                         {8, 36}, {9, 64}, {10, 16}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {99, 0}};
    for (const auto& [type, size] : sizes)
        EXPECT_EQ(EnShaderAttributeDesc::GetValueSize(type), size) << type;
}

TEST_F(EnShaderAttributeDescTest, StringsReuseOrReplaceTheirBuffer)
{
    EnPointer<EnShaderAttributeDesc> sp = new EnShaderAttributeDesc;
    EXPECT_EQ(sp->GetType(), 0u);
    sp->SetValue_String("");
    EXPECT_EQ(sp->GetType(), u32(EnShaderAttributeDesc::TYPE_STRING));
    EXPECT_EQ(sp->GetValue_String(), nullptr);
    EXPECT_EQ(sp->GetCapacity(), 0u);
    sp->SetValue_String("abc");
    EXPECT_STREQ(sp->GetValue_String(), "abc");
    EXPECT_EQ(sp->GetCapacity(), 4u);
    sp->SetValue_String("longer text");
    EXPECT_STREQ(sp->GetValue_String(), "longer text");
    EXPECT_EQ(sp->GetCapacity(), 12u);
    const char* buffer = sp->GetValue_String();
    sp->SetValue_String("ab");
    EXPECT_EQ(sp->GetValue_String(), buffer);
    EXPECT_STREQ(sp->GetValue_String(), "ab");
    EXPECT_EQ(sp->GetCapacity(), 12u);
    EXPECT_TRUE(sp->SetRange_UnsignedInt(3, 9)); // strings keep the two words too
    EXPECT_EQ(sp->GetMaximum_UnsignedInt(), 9u);

    sp->SetValue_Float(2.5f);
    EXPECT_EQ(sp->GetType(), u32(EnShaderAttributeDesc::TYPE_FLOAT));
    EXPECT_EQ(sp->GetValue_String(), nullptr);
    EXPECT_EQ(sp->GetCapacity(), 0u);
    EXPECT_FLOAT_EQ(sp->GetValue_Floats()[0], 2.5f);
}

TEST_F(EnShaderAttributeDescTest, ValuesColorsAndMatrices)
{
    EnPointer<EnShaderAttributeDesc> sp = new EnShaderAttributeDesc;
    sp->SetValue_Color(0.1f, 0.2f, 0.3f);
    EXPECT_EQ(sp->GetType(), 10u);
    EXPECT_FLOAT_EQ(sp->GetValue_Floats()[3], 1.0f);
    sp->SetValue_ColorA(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_FLOAT_EQ(sp->GetValue_Floats()[3], 0.4f);
    const float minimum[3] = {0, 0, 0}, maximum[3] = {1, 1, 1};
    EXPECT_TRUE(sp->SetRange_Color(minimum, maximum));
    EXPECT_FLOAT_EQ(sp->GetMinimum_Floats()[3], 1.0f);

    const float nine[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    sp->SetValue_Matrix3(nine);
    EXPECT_EQ(sp->GetType(), 8u);
    const float* v = sp->GetValue_Floats();
    EXPECT_FLOAT_EQ(v[4], 4.0f);
    EXPECT_FLOAT_EQ(v[10], 9.0f);

    sp->SetValue_Bool(true);
    EXPECT_TRUE(sp->GetValue_Bool());
    sp->SetValue_UnsignedInt(77);
    EXPECT_EQ(sp->GetValue_UnsignedInt(), 77u);
    EXPECT_TRUE(sp->SetRange_UnsignedInt(1, 100));
    sp->SetValue_Texture(3, "BlendMap0");
    EXPECT_EQ(sp->GetTextureSlot(), 3u);
    EXPECT_STREQ(sp->GetTextureMapName(), "BlendMap0");
    sp->SetValue_Texture(4, "");
    EXPECT_EQ(sp->GetTextureMapName(), nullptr);
}

TEST_F(EnShaderAttributeDescTest, RangesRefuseOtherTypes)
{
    EnPointer<EnShaderAttributeDesc> sp = new EnShaderAttributeDesc;
    const float p[2] = {1, 2}, q[2] = {3, 4};
    sp->SetValue_Point2(p);
    EXPECT_FALSE(sp->SetRange_Float(0, 1));
    EXPECT_FLOAT_EQ(sp->GetMinimum_Floats()[0], 0.0f);
    EXPECT_TRUE(sp->SetRange_Point2(p, q));
    EXPECT_FLOAT_EQ(sp->GetMaximum_Floats()[1], 4.0f);
    EXPECT_FALSE(sp->SetRange_UnsignedInt(0, 1));

    const u32 data[3] = {1, 2, 3}, low[3] = {0, 0, 0}, high[3] = {9, 9, 9};
    sp->SetValue_Array(data, 3, 4, 3);
    EXPECT_EQ(sp->GetType(), 14u);
    EXPECT_EQ(sp->GetCapacity(), 3u);
    EXPECT_EQ(std::memcmp(sp->GetArrayData(), data, sizeof(data)), 0);
    EXPECT_FALSE(sp->SetRange_Array(4, 2, low, high));
    EXPECT_TRUE(sp->SetRange_Array(4, 3, low, high));
    EXPECT_EQ(std::memcmp(sp->GetArrayMaximum(), high, sizeof(high)), 0);
    EXPECT_TRUE(sp->SetRange_Array(4, 3, low, nullptr));
    EXPECT_EQ(sp->GetArrayMinimum(), nullptr);
    EXPECT_EQ(sp->GetArrayMaximum(), nullptr);
    sp->SetRanged(true);
    sp->SetSecondaryFlag(true);
    EXPECT_EQ(sp->GetFlags(), 3u);
    sp->SetRanged(false);
    EXPECT_EQ(sp->GetFlags(), 2u);
}

TEST_F(EnShaderAttributeDescTest, CopyFromReplacesEverything)
{
    EnPointer<EnShaderAttributeDesc> spTarget = new EnShaderAttributeDesc;
    spTarget->SetName("old");
    spTarget->SetValue_String("old string");
    spTarget->SetValue_Texture(1, "OldMap");
    spTarget->SetValue_String("old string");

    EnPointer<EnShaderAttributeDesc> spSource = new EnShaderAttributeDesc;
    spSource->SetName("gloss power");
    spSource->SetDescription("How sharp");
    spSource->SetValue_Float(8.0f);
    spSource->SetRanged(true);
    EXPECT_TRUE(spSource->SetRange_Float(1.0f, 64.0f));

    EXPECT_EQ(spTarget->CopyFrom(*spSource), spTarget.Get());
    EXPECT_STREQ(spTarget->GetName(), "gloss_power");
    EXPECT_STREQ(spTarget->GetDescription(), "How sharp");
    EXPECT_EQ(spTarget->GetType(), 4u);
    EXPECT_EQ(spTarget->GetValue_String(), nullptr);
    EXPECT_EQ(spTarget->GetCapacity(), 0u);
    EXPECT_EQ(spTarget->GetTextureMapName(), nullptr);
    EXPECT_TRUE(spTarget->IsRanged());
    EXPECT_FLOAT_EQ(spTarget->GetValue_Floats()[0], 8.0f);
    EXPECT_FLOAT_EQ(spTarget->GetMaximum_Floats()[0], 64.0f);

    const u8 bytes[4] = {1, 2, 3, 4};
    spSource->SetValue_Array(bytes, 1, 2, 2);
    EXPECT_TRUE(spSource->SetRange_Array(2, 2, bytes, bytes));
    spTarget->CopyFrom(*spSource);
    EXPECT_NE(spTarget->GetArrayData(), spSource->GetArrayData());
    EXPECT_EQ(std::memcmp(spTarget->GetArrayMinimum(), bytes, 4), 0);
    EXPECT_EQ(spTarget->GetArrayElementSize(), 2u);
    spSource->SetValue_Texture(2, "GlowMap");
    spTarget->CopyFrom(*spSource);
    EXPECT_EQ(spTarget->GetArrayData(), nullptr);
    EXPECT_STREQ(spTarget->GetTextureMapName(), "GlowMap");
}
} // namespace
