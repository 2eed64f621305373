// EnRenderStateProperties tests: defaults and the fresh property state, old layouts, equality on setting bits,
// material indices and viewer texts.
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnZBufferProperty.h"
#include "tests/EnEsfBuilder.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class EnRenderStatePropertiesTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};
} // namespace

TEST_F(EnRenderStatePropertiesTest, AFreshStateHoldsTwelveDefaults)
{
    EnPointer<EnPropertyState> spState(new EnPropertyState);
    for (u32 i = 0; i < EnProperty::MAX_TYPES; ++i) {
        ASSERT_NE(spState->GetProperty(i), nullptr) << i;
        EXPECT_EQ(spState->GetProperty(i)->Type(), i);
    }
    EXPECT_EQ(static_cast<EnAlphaProperty*>(spState->GetProperty(EnProperty::ALPHA))->GetFlags(), 0x00EC);
    auto* pkStencil = static_cast<EnStencilProperty*>(spState->GetProperty(EnProperty::STENCIL));
    EXPECT_EQ(pkStencil->GetFlags(), 0x4180);
    EXPECT_EQ(pkStencil->GetMask(), 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<EnVertexColorProperty*>(spState->GetProperty(EnProperty::VERTEX_COLOR))->GetFlags(), 8);
    EXPECT_EQ(static_cast<EnShadeProperty*>(spState->GetProperty(EnProperty::SHADE))->GetFlags(), 1);
    EXPECT_EQ(static_cast<EnDitherProperty*>(spState->GetProperty(EnProperty::DITHER))->GetFlags(), 0);

    EnPointer<EnAlphaProperty> spAlpha(new EnAlphaProperty);
    EXPECT_TRUE(EnHasViewerLine(spAlpha, "m_bAlpha = false"));
    EXPECT_TRUE(EnHasViewerLine(spAlpha, "m_eSrcBlend = ALPHA_SRCALPHA"));
    EXPECT_TRUE(EnHasViewerLine(spAlpha, "m_eDestBlend = ALPHA_INVSRCALPHA"));
}

TEST_F(EnRenderStatePropertiesTest, AFreshStencilProperty)
{
    EnPointer<EnStencilProperty> spStencil(new EnStencilProperty);
    EXPECT_EQ(spStencil->GetFlags(), 0x4180);
    EXPECT_EQ(spStencil->GetReference(), 0u);
    EXPECT_EQ(spStencil->GetMask(), 0xFFFFFFFFu);
    EXPECT_STREQ(spStencil->GetRTTI()->GetName(), "EnStencilProperty");
}

TEST_F(EnRenderStatePropertiesTest, OldStencilAndVertexColorLayouts)
{
    EnEsfBuilder k;
    k.OneObject(0x14010001, "EnStencilProperty").NamedPart(0x14010001);
    k.U8(1).U32(2).U32(5).U32(255).U32(0).U32(0).U32(2).U32(3).TopObject();
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, k.m_kBytes)) << kStream.GetLastErrorMessage();
    auto* pkStencil = EnDynamicCast<EnStencilProperty>(kStream.GetObjectAt(0));
    ASSERT_NE(pkStencil, nullptr);
    EXPECT_EQ(pkStencil->GetFlags(), 0x2D01);
    EXPECT_EQ(pkStencil->GetReference(), 5u);
    EXPECT_EQ(pkStencil->GetMask(), 255u);
    std::vector<u8> kFile = EnSaveObjects({pkStencil});
    EXPECT_TRUE(EnContainsBytes(kFile, EnBytes().Put(u16(0x2D01)).Put(u32(5)).Put(u32(255))));

    EnEsfBuilder kColor;
    kColor.OneObject(0x14000004, "EnVertexColorProperty").NamedPart(0x14000004);
    kColor.U16(0).U32(2).U32(0).TopObject();
    ASSERT_TRUE(EnLoadObjects(kStream, kColor.m_kBytes)) << kStream.GetLastErrorMessage();
    auto* pkColor = EnDynamicCast<EnVertexColorProperty>(kStream.GetObjectAt(0));
    ASSERT_NE(pkColor, nullptr);
    EXPECT_EQ(pkColor->GetFlags(), 0x20);
}

TEST_F(EnRenderStatePropertiesTest, EqualityComparesOnlySettingBits)
{
    EnPointer<EnFogProperty> spFogA(new EnFogProperty), spFogB(new EnFogProperty);
    spFogA->SetFlags(0x0005);
    spFogB->SetFlags(0xFFF5 & ~0x0002);
    EXPECT_TRUE(spFogA->IsEqual(spFogB));
    spFogB->SetFogFunction(EnFogProperty::FOG_RANGE_SQ);
    EXPECT_FALSE(spFogA->IsEqual(spFogB));

    EnPointer<EnSpecularProperty> spSpecA(new EnSpecularProperty), spSpecB(new EnSpecularProperty);
    spSpecA->SetFlags(0x0002);
    EXPECT_TRUE(spSpecA->IsEqual(spSpecB));
    EnPointer<EnWireframeProperty> spWireA(new EnWireframeProperty), spWireB(new EnWireframeProperty);
    spWireA->SetFlags(0x0002);
    EXPECT_TRUE(spWireA->IsEqual(spWireB));
    EnPointer<EnDitherProperty> spDitherA(new EnDitherProperty), spDitherB(new EnDitherProperty);
    spDitherA->SetFlags(0x0100);
    EXPECT_TRUE(spDitherA->IsEqual(spDitherB));
    spDitherA->SetFlags(1);
    EXPECT_FALSE(spDitherA->IsEqual(spDitherB));
    EnPointer<EnStencilProperty> spStencilA(new EnStencilProperty), spStencilB(new EnStencilProperty);
    spStencilB->SetFlags(0x4181 & ~1);
    EXPECT_TRUE(spStencilA->IsEqual(spStencilB));
    spStencilB->SetFlags(0x8180);
    EXPECT_FALSE(spStencilA->IsEqual(spStencilB));

    EnPointer<EnMaterialProperty> spMatA(new EnMaterialProperty), spMatB(new EnMaterialProperty);
    EXPECT_NE(spMatA->GetIndex(), spMatB->GetIndex());
    EXPECT_TRUE(spMatA->IsEqual(spMatB));
    spMatA->SetShineness(8.0f);
    EnPointer<EnObject> spClone(spMatA->Clone());
    auto* pkClone = static_cast<EnMaterialProperty*>(spClone.Get());
    EXPECT_TRUE(pkClone->IsEqual(spMatA));
    EXPECT_GT(pkClone->GetIndex(), spMatB->GetIndex());
    EXPECT_FALSE(spMatA->IsEqual(spMatB));
}

TEST_F(EnRenderStatePropertiesTest, EveryClassRoundTripsAndNamesUnknownValues)
{
    EnPointer<EnStencilProperty> spStencil(new EnStencilProperty);
    spStencil->SetFlags(u16(9 << 12));
    EXPECT_TRUE(EnHasViewerLine(spStencil, "Test Funtion = UNKNOWN!!!"));
    EnPointer<EnFogProperty> spFog(new EnFogProperty);
    spFog->SetFogFunction(3);
    EXPECT_TRUE(EnHasViewerLine(spFog, "Function = UNKNOWN!!!"));

    EnPointer<EnAlphaProperty> spAlpha(new EnAlphaProperty);
    spAlpha->SetTestRef(77);
    EnPointer<EnMaterialProperty> spMaterial(new EnMaterialProperty);
    spMaterial->SetEmittance(EnColor(0.1f, 0.2f, 0.3f));
    EnPointer<EnVertexColorProperty> spColor(new EnVertexColorProperty);
    spColor->SetSourceMode(EnVertexColorProperty::SOURCE_AMB_DIFF);
    EnProperty* const PROPERTIES[] = {spFog,
                                      spAlpha,
                                      spMaterial,
                                      new EnSpecularProperty,
                                      new EnWireframeProperty,
                                      new EnShadeProperty,
                                      new EnDitherProperty,
                                      spColor,
                                      spStencil,
                                      new EnRendererSpecificProperty};
    for (EnProperty* pk : PROPERTIES) {
        EnPointer<EnProperty> spKeep(pk);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({pk}))) << pk->GetClassName();
        EXPECT_EQ(kStream.GetObjectAt(0)->GetRTTI(), pk->GetRTTI());
        EXPECT_TRUE(kStream.GetObjectAt(0)->IsEqual(pk)) << pk->GetClassName();
        EnPointer<EnObject> spClone(pk->Clone());
        EXPECT_TRUE(spClone->IsEqual(pk)) << pk->GetClassName();
    }
}
