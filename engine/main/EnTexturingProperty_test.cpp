// EnTexturingProperty tests: decal bookkeeping, the multi-texture bit, transforms and the z-buffer flags.
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnZBufferProperty.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class EnTexturingPropertyTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};
} // namespace

TEST_F(EnTexturingPropertyTest, DecalsAndTheMultiTextureBit)
{
    EnPointer<EnTexturingProperty> sp(new EnTexturingProperty);
    EXPECT_EQ(sp->GetMapArrayCount(), 0u);
    EXPECT_EQ(sp->GetApplyMode(), 2u);
    sp->SetMap(EnTexturingProperty::BASE_INDEX, new EnTexturingProperty::Map);
    EXPECT_FALSE(sp->HasMultiTexture()); // the base map alone is not multi-texturing
    sp->SetDecalMap(0, new EnTexturingProperty::Map);
    sp->SetDecalMap(2, new EnTexturingProperty::Map);
    EXPECT_EQ(sp->GetDecalCount(), 2u);
    EXPECT_EQ(sp->GetMapArrayCount(), 11u);
    EXPECT_EQ(sp->GetMap(9), nullptr);
    EXPECT_TRUE(sp->HasMultiTexture());
    sp->SetDecalMap(2, nullptr);
    EXPECT_EQ(sp->GetDecalCount(), 1u);
    sp->SetMap(8, nullptr); // index 8 is decal 0
    EXPECT_EQ(sp->GetDecalCount(), 0u);
    EXPECT_FALSE(sp->HasMultiTexture());

    u32 uIndex = 0;
    EXPECT_TRUE(EnTexturingProperty::GetMapIndexFromName("pARALLAX", uIndex));
    EXPECT_EQ(uIndex, 7u);
    EXPECT_FALSE(EnTexturingProperty::GetMapIndexFromName("Specular", uIndex));
    EXPECT_STREQ(EnTexturingProperty::GetMapNameFromIndex(9), "Shader");

    EnTexturingProperty::Map kMap(nullptr, 3, EnTexturingProperty::CLAMP_S_WRAP_T, EnTexturingProperty::FILTER_TRILERP);
    EXPECT_EQ(kMap.GetCoordSet(), 3u);
    EXPECT_EQ(kMap.GetClampMode(), 1u);
    EXPECT_EQ(kMap.GetFilterMode(), 2u);
    EXPECT_EQ(EnTexturingProperty::Map().m_uFlags, 0x3100);
}

TEST_F(EnTexturingPropertyTest, TransformMatrixByMethod)
{
    EnTexturingProperty::TextureTransform k;
    k.m_fRotate = 0.3f;
    k.m_afTranslate[0] = 0.25f;
    k.m_afTranslate[1] = -0.5f;
    k.m_afScale[0] = 2.0f;
    k.m_afScale[1] = 3.0f;
    f32 c = std::cos(0.3f), s = std::sin(0.3f);
    const EnMatrix3& m = k.GetMatrix(); // method 2 by default
    EXPECT_FLOAT_EQ(m.m_afEntry[0][0], c * 2.0f);
    EXPECT_FLOAT_EQ(m.m_afEntry[1][1], -c * 3.0f);
    EXPECT_FLOAT_EQ(m.m_afEntry[0][2], c * (0.25f - 0.5f) + s * (1.0f + 0.5f - 0.5f) + 0.5f);
    EXPECT_FALSE(k.m_bMatrixOutdated);
    k.m_uMethod = 0;
    k.m_bMatrixOutdated = true;
    EXPECT_FLOAT_EQ(k.GetMatrix().m_afEntry[1][0], s * 2.0f);
    EXPECT_EQ(k.GetMatrix().m_afEntry[2][2], 1.0f);
}

TEST_F(EnTexturingPropertyTest, ScaleMarksTheMatrixOutdatedOnlyWhenItChanges)
{
    EnTexturingProperty::TextureTransform kTransform;
    kTransform.GetMatrix();
    ASSERT_FALSE(kTransform.m_bMatrixOutdated);
    kTransform.SetScale(1.0f, 1.0f);
    kTransform.SetScale(1.0f, 1.0f);
    EXPECT_FALSE(kTransform.m_bMatrixOutdated);
    kTransform.SetScale(2.0f, 1.0f);
    EXPECT_TRUE(kTransform.m_bMatrixOutdated);
    kTransform.SetScale(2.0f, 1.0f);
    EXPECT_TRUE(kTransform.m_bMatrixOutdated);
    EXPECT_EQ(kTransform.m_afScale[0], 2.0f);
    kTransform.GetMatrix();
    kTransform.SetScale(2.0f, std::nanf(""));
    EXPECT_TRUE(kTransform.m_bMatrixOutdated);
}

TEST_F(EnTexturingPropertyTest, BaseTransformMakesOneBaseMap)
{
    EnPointer<EnTexturingProperty> spTexturing(new EnTexturingProperty);
    ASSERT_EQ(spTexturing->GetMap(EnTexturingProperty::BASE_INDEX), nullptr);
    auto* pkFirst = new EnTexturingProperty::TextureTransform;
    spTexturing->SetBaseTextureTransform(pkFirst);
    EnTexturingProperty::Map* pkBase = spTexturing->GetMap(EnTexturingProperty::BASE_INDEX);
    ASSERT_NE(pkBase, nullptr);
    EXPECT_EQ(pkBase->m_pkTransform, pkFirst);
    EXPECT_EQ(pkBase->m_uFlags, EnTexturingProperty::Map::DEFAULT_FLAGS);
    EXPECT_EQ(pkBase->GetTexture(), nullptr);
    // A second transform replaces the first on the same record.
    auto* pkSecond = new EnTexturingProperty::TextureTransform;
    spTexturing->SetBaseTextureTransform(pkSecond);
    EXPECT_EQ(spTexturing->GetMap(EnTexturingProperty::BASE_INDEX), pkBase);
    EXPECT_EQ(pkBase->m_pkTransform, pkSecond);
    EXPECT_EQ(spTexturing->GetMap(EnTexturingProperty::BASE_INDEX + 1), nullptr);
}

TEST_F(EnTexturingPropertyTest, ZBufferFlags)
{
    EnPointer<EnZBufferProperty> sp(new EnZBufferProperty);
    EXPECT_EQ(sp->GetFlags(), 15);
    EXPECT_EQ(sp->GetTestFunction(), EnZBufferProperty::TEST_LESSEQUAL);
    sp->SetTestFunction(EnZBufferProperty::TEST_GREATER);
    sp->SetZBufferWrite(false);
    EXPECT_TRUE(sp->GetZBufferTest());
    EXPECT_EQ(sp->GetFlags(), 1 | (4 << 2));
    EnPointer<EnZBufferProperty> spOther(new EnZBufferProperty);
    EXPECT_FALSE(sp->IsEqual(spOther));
    spOther->SetTestFunction(EnZBufferProperty::TEST_GREATER);
    spOther->SetZBufferWrite(false);
    EXPECT_TRUE(sp->IsEqual(spOther));
}
