// ZrFxaaEffect tests: the constants set for a 1280 x 720 target, from the current setting values.
#include "render/ZrFxaaEffect.h"

#include "core/ZrRefPtr.h"
#include "core/ZrSettings.h"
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
