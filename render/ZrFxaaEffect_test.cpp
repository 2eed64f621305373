// ZrFxaaEffect tests: the constants set for a 1280 x 720 target, from the current setting values; the pass built for
// an output, quality 0 and an unknown quality, and a quality change rebuilding with the other file.
#include "render/ZrFxaaEffect.h"

#include "core/ZrRefPtr.h"
#include "core/ZrSettings.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/material/EnMaterial.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestSystemStart.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
f32 FloatAt(const ZrPostProcessingClick::ConstantRecord* record, u32 index)
{
    f32 value;
    std::memcpy(&value, record->m_auData + 4 * index, 4);
    return value;
}

TEST(FxaaEffectTest, ConstantsOfA1280By720Target)
{
    ZrTestStartSystem({});
    ZrSettings::SetFloatUnsafe("ZR_FXAA_QUALITY_EDGE_THRESHOLD", 0.2f);
    ZrPostProcessingClick::ClearRecords();
    ZrRefPtr<ZrFxaaEffect::Constants> setter(new ZrFxaaEffect::Constants());
    EXPECT_TRUE(setter->SetConstants(nullptr, 0, 1280, 720));
    ASSERT_EQ(ZrPostProcessingClick::GetRecordCount(), 4u);

    const ZrPostProcessingClick::ConstantRecord* size = ZrPostProcessingClick::GetRecord(0);
    EXPECT_STREQ(size->m_acName, "avScreenSizeInv");
    ASSERT_EQ(size->m_uSize, 8u);
    EXPECT_EQ(FloatAt(size, 0), 1.0f / 1280.0f);
    EXPECT_EQ(FloatAt(size, 1), 1.0f / 720.0f);
    const struct
    {
        const char* m_pName;
        f32 m_fValue;
    } rows[] = {{"fSubPixelAliasingRemoval", 0.75f}, {"fQualityEdgeThreshold", 0.2f}, {"fQualityEdgeThresholdMin", 0.0625f}};
    for (u32 i = 0; i < 3; ++i) {
        const ZrPostProcessingClick::ConstantRecord* record = ZrPostProcessingClick::GetRecord(i + 1);
        EXPECT_STREQ(record->m_acName, rows[i].m_pName);
        EXPECT_EQ(record->m_uSize, 4u);
        EXPECT_EQ(FloatAt(record, 0), rows[i].m_fValue);
    }
    ZrSettings::SetFloatUnsafe("ZR_FXAA_QUALITY_EDGE_THRESHOLD", 0.166f);
    EXPECT_FALSE(ZrPostProcessingClick::SetShaderConstant("", 4, &rows[0].m_fValue));
}
} // namespace

namespace
{
class FxaaEffectBuildTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_spRenderer = new EnRecordingRenderer(1280, 720);
        m_spOutput = m_spRenderer->GetDefaultRenderTargetGroup();
    }
    void TearDown() override { ZrSettings::SetUintUnsafe("ZR_FXAA_QUALITY", 1); }
    EnTestEngineScope m_kEngine;
    EnPointer<EnRecordingRenderer> m_spRenderer;
    EnPointer<EnRenderTargetGroup> m_spOutput;
};
} // namespace

TEST_F(FxaaEffectBuildTest, OneClickFromAnIntermediateTextureOfTheOutputsSize)
{
    ZrRefPtr<ZrFxaaEffect> effect(new ZrFxaaEffect());
    effect->SetEnabled(true);
    EnRenderTargetGroup* input = effect->UpdateClicks(m_spOutput);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input, effect->GetIntermediateGroup());
    ASSERT_NE(effect->GetIntermediateTexture(), nullptr);
    EXPECT_EQ(effect->GetIntermediateTexture()->GetWidth(), 1280u);
    EXPECT_EQ(effect->GetIntermediateTexture()->GetHeight(), 720u);
    ASSERT_EQ(effect->GetClickCount(), 1u);
    auto* click = static_cast<ZrPostProcessingClick*>(effect->GetClick(0));
    EXPECT_STREQ(click->GetName(), "FXAA");
    EXPECT_EQ(click->GetRenderTargetGroup(), m_spOutput.Get());
    EXPECT_EQ(click->GetTexture(0), effect->GetIntermediateTexture());
    EXPECT_EQ(click->GetConstantsSetterCount(), 1u);
    ASSERT_NE(click->GetMaterial(), nullptr);
    EXPECT_STREQ(click->GetMaterial()->GetName().GetString(), "FXAA_Low");
    // The setters run with the size of the target, right before the click draws.
    ZrPostProcessingClick::ClearRecords();
    click->Render(3);
    const ZrPostProcessingClick::ConstantRecord* size = ZrPostProcessingClick::FindRecord("avScreenSizeInv");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(FloatAt(size, 0), 1.0f / 1280.0f);
    EXPECT_EQ(FloatAt(size, 1), 1.0f / 720.0f);

    effect->ReleaseResources();
    EXPECT_EQ(effect->GetClickCount(), 0u);
    EXPECT_EQ(effect->GetIntermediateTexture(), nullptr);
    EXPECT_EQ(effect->GetMaterial(), nullptr);
}

TEST_F(FxaaEffectBuildTest, QualityZeroPassesTheOutputQualityFourFailsAndAChangeRebuilds)
{
    ZrRefPtr<ZrFxaaEffect> effect(new ZrFxaaEffect());
    effect->SetEnabled(true);
    ZrSettings::SetUintUnsafe("ZR_FXAA_QUALITY", 0);
    EXPECT_EQ(effect->UpdateClicks(m_spOutput), m_spOutput.Get());
    EXPECT_EQ(effect->GetClickCount(), 0u);
    EXPECT_FALSE(effect->IsDirty());

    ZrSettings::SetUintUnsafe("ZR_FXAA_QUALITY", 4);
    EXPECT_TRUE(effect->IsDirty());
    effect->ReleaseResources();
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(effect->UpdateClicks(m_spOutput), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before,
                                  "ZrFxaaEffect::UpdateClicksInternal error: unknown quality level\n"),
              1u);
    EXPECT_EQ(effect->GetClickCount(), 0u);

    // 1 -> 3 while running: dirty, and the rebuild takes the high-quality file.
    ZrSettings::SetUintUnsafe("ZR_FXAA_QUALITY", 1);
    effect->ReleaseResources();
    ASSERT_NE(effect->UpdateClicks(m_spOutput), nullptr);
    EXPECT_FALSE(effect->IsDirty());
    ZrSettings::SetUintUnsafe("ZR_FXAA_QUALITY", 3);
    EXPECT_TRUE(effect->IsDirty());
    effect->ReleaseResources();
    ASSERT_NE(effect->UpdateClicks(m_spOutput), nullptr);
    EXPECT_STREQ(effect->GetMaterial()->GetName().GetString(), "FXAA_High");
    EXPECT_EQ(effect->GetQuality(), 3u);
}
