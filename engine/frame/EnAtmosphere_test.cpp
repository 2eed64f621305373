// EnAtmosphere tests: the published defaults, when a parameter write reaches them, the guarded parameters, the path
// lengths and the processor-side colour.
#include "engine/frame/EnAtmosphere.h"
#include "engine/main/EnUpdateProcess.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
class EnAtmosphereTest : public testing::Test
{
protected:
    void Pass(EnAtmosphere* pk) { pk->UpdateWithProcess(m_kProcess); }
    static std::vector<f32> Floats(const EnAtmosphere& k, u32 uIndex)
    {
        auto* pk = static_cast<EnFloatsExtraData*>(k.GetPublishedData(uIndex));
        return std::vector<f32>(pk->GetArray(), pk->GetArray() + pk->GetSize());
    }
    static f32 Float(const EnAtmosphere& k, u32 uIndex)
    {
        return static_cast<EnFloatExtraData*>(k.GetPublishedData(uIndex))->GetValue();
    }
    EnTestEngineScope m_kEngine;
    EnUpdateProcess m_kProcess;
};
} // namespace

TEST_F(EnAtmosphereTest, DefaultsPublishAtTheFirstPass)
{
    EnPointer<EnAtmosphere> sp(new EnAtmosphere);
    EXPECT_EQ(Floats(*sp, EnAtmosphere::PUBLISHED_SCATTERING_CONSTS), std::vector<f32>(4, 0.0f));
    Pass(sp);
    using A = EnAtmosphere;
    const struct
    {
        u32 uIndex;
        std::vector<f32> kValues;
    } ROWS[] = {
        {A::PUBLISHED_SCATTERING_CONSTS, {0.0375f, 0.0225f, 0.031415928f, 0.018849557f}},
        {A::PUBLISHED_PLANET_DIMENSIONS, {10.25f, 105.0625f, 10.0f, 100.0f}},
        {A::PUBLISHED_SCALE_DEPTH, {4.0f, 0.25f, 16.0f, 1.0f}},
        {A::PUBLISHED_FRAME_DATA, {-0.99f, 0.9801f, 0.0f, 0.0f}},
        {A::PUBLISHED_UP_VECTOR, {0.0f, 0.0f, 1.0f}},
        {A::PUBLISHED_INV_WAVELENGTH4, {5.602046f, 9.473285f, 19.643803f}},
    };
    for (const auto& kRow : ROWS) {
        const std::vector<f32> kGot = Floats(*sp, kRow.uIndex);
        ASSERT_EQ(kGot.size(), kRow.kValues.size()) << A::GetPublishedName(kRow.uIndex);
        for (size_t i = 0; i < kGot.size(); ++i)
            EXPECT_FLOAT_EQ(kGot[i], kRow.kValues[i]) << A::GetPublishedName(kRow.uIndex) << " " << i;
    }
    EXPECT_EQ(Float(*sp, A::PUBLISHED_HDR_EXPOSURE), 2.0f);
    EXPECT_EQ(Float(*sp, A::PUBLISHED_FLOAT_SAMPLES), 5.0f);
    EXPECT_EQ(static_cast<EnIntegerExtraData*>(sp->GetPublishedData(A::PUBLISHED_INT_SAMPLES))->GetValue(), 5);
    EXPECT_FALSE(sp->IsDirty());
}

TEST_F(EnAtmosphereTest, WritesReachThePublishedValuesAtTheNextPassAndFrameDataEveryPass)
{
    EnPointer<EnAtmosphere> sp(new EnAtmosphere);
    Pass(sp);
    sp->SetHDRExposure(3.0f);
    sp->SetPhaseConstant(-0.5f);
    EXPECT_EQ(Float(*sp, EnAtmosphere::PUBLISHED_HDR_EXPOSURE), 2.0f);
    EXPECT_FLOAT_EQ(Floats(*sp, EnAtmosphere::PUBLISHED_FRAME_DATA)[0], -0.99f);
    Pass(sp);
    EXPECT_EQ(Float(*sp, EnAtmosphere::PUBLISHED_HDR_EXPOSURE), 3.0f);
    EXPECT_EQ(Floats(*sp, EnAtmosphere::PUBLISHED_FRAME_DATA), (std::vector<f32>{-0.5f, 0.25f, 0.0f, 0.0f}));
    // Frame data is rewritten on a pass with nothing dirty.
    static_cast<EnFloatsExtraData*>(sp->GetPublishedData(EnAtmosphere::PUBLISHED_FRAME_DATA))->SetValue(0, 7.0f);
    static_cast<EnFloatExtraData*>(sp->GetPublishedData(EnAtmosphere::PUBLISHED_HDR_EXPOSURE))->SetValue(9.0f);
    Pass(sp);
    EXPECT_EQ(Floats(*sp, EnAtmosphere::PUBLISHED_FRAME_DATA)[0], -0.5f);
    EXPECT_EQ(Float(*sp, EnAtmosphere::PUBLISHED_HDR_EXPOSURE), 9.0f);
}

TEST_F(EnAtmosphereTest, SampleCountZeroPublishesOneAndNoNaN)
{
    EnPointer<EnAtmosphere> sp(new EnAtmosphere);
    const u32 uBefore = ZrTestCountLog(2, "EnAtmosphere::SetSampleCount");
    sp->SetSampleCount(0);
    EXPECT_EQ(ZrTestCountLog(2, "EnAtmosphere::SetSampleCount"), uBefore + 1);
    Pass(sp);
    EXPECT_EQ(sp->GetSampleCount(), 1u);
    EXPECT_EQ(Float(*sp, EnAtmosphere::PUBLISHED_FLOAT_SAMPLES), 1.0f);
    EnColor k;
    sp->ComputeColor(k, EnPoint3(0.0f, 0.6f, 0.8f), EnPoint3(-0.9396926f, 0.0f, -0.3420201f), true);
    EXPECT_TRUE(std::isfinite(k.m_fR) && std::isfinite(k.m_fG) && std::isfinite(k.m_fB));
}

TEST_F(EnAtmosphereTest, RadiusWritesThatCloseTheShellAreRefused)
{
    EnPointer<EnAtmosphere> sp(new EnAtmosphere);
    Pass(sp);
    const struct
    {
        bool bOuter;
        f32 fValue;
        bool bAccepted;
    } ROWS[] = {{true, 10.0f, false}, {true, 9.0f, false}, {false, 10.25f, false}, {false, 11.0f, false},
                {true, 12.0f, true},  {false, 11.0f, true}};
    for (const auto& k : ROWS) {
        const f32 fInner = sp->GetInnerRadius(), fOuter = sp->GetOuterRadius();
        const u32 uBefore = ZrTestCountLog(2, "EnAtmosphere::Set");
        EXPECT_EQ(k.bOuter ? sp->SetOuterRadius(k.fValue) : sp->SetInnerRadius(k.fValue), k.bAccepted) << k.fValue;
        EXPECT_EQ(ZrTestCountLog(2, "EnAtmosphere::Set"), uBefore + (k.bAccepted ? 0u : 1u));
        if (!k.bAccepted) {
            EXPECT_EQ(sp->GetInnerRadius(), fInner);
            EXPECT_EQ(sp->GetOuterRadius(), fOuter);
        }
    }
    Pass(sp);
    EXPECT_FLOAT_EQ(Floats(*sp, EnAtmosphere::PUBLISHED_SCALE_DEPTH)[0], 1.0f);
}

TEST_F(EnAtmosphereTest, PathLengthsAndColours)
{
    EnPointer<EnAtmosphere> sp(new EnAtmosphere);
    Pass(sp);
    EXPECT_NEAR(sp->ComputePathLength(EnPoint3(0.0f, 0.0f, 1.0f)), 0.25f, 1e-5f);
    EXPECT_NEAR(sp->ComputePathLength(EnPoint3(1.0f, 0.0f, 0.0f)), 2.25f, 1e-5f);

    // Sun 20 degrees up in -x; light travels away from it.
    const f32 e = 20.0f * EnAtmosphere::PI / 180.0f;
    const EnPoint3 kSun(std::cos(e), 0.0f, -std::sin(e));
    EnColor kZenith, kHorizon, kSunward;
    sp->ComputeColor(kZenith, EnPoint3(0.0f, 0.0f, 1.0f), kSun, true);
    sp->ComputeColor(kHorizon, EnPoint3(1.0f, 0.0f, 0.0f), kSun, true);
    sp->ComputeColor(kSunward, EnPoint3(-std::cos(e), 0.0f, std::sin(e)), kSun, true);
    for (const EnColor& k : {kZenith, kHorizon, kSunward})
        for (f32 f : {k.m_fR, k.m_fG, k.m_fB})
            EXPECT_TRUE(f >= 0.0f && f <= 1.0f) << f;
    EXPECT_GT(kZenith.m_fB / kZenith.m_fR, kHorizon.m_fB / kHorizon.m_fR);
    // The Mie halo brightens the view towards the sun; without it the colour is Rayleigh light only.
    EnColor kSunwardNoMie;
    sp->ComputeColor(kSunwardNoMie, EnPoint3(-std::cos(e), 0.0f, std::sin(e)), kSun, false);
    EXPECT_GT(kSunward.m_fR, kSunwardNoMie.m_fR);
    EnColor kRayleigh, kMie;
    sp->ComputeScattering(EnPoint3(0.0f, 0.0f, 1.0f), kSun, kRayleigh, kMie);
    const EnColor kManual = sp->ToneMap(sp->ApplyPhase(EnPoint3(0.0f, 0.0f, 1.0f), kSun, kRayleigh, kMie));
    EXPECT_EQ(kManual, kZenith);
}

TEST_F(EnAtmosphereTest, AttachSharesTheObjectsAndRemoveTakesThemOff)
{
    EnPointer<EnAtmosphere> sp(new EnAtmosphere);
    EnPointer<EnNode> spTarget(new EnNode);
    sp->AttachExtraData(spTarget);
    ASSERT_EQ(spTarget->GetExtraDataSize(), EnAtmosphere::PUBLISHED_COUNT);
    for (u32 i = 0; i < EnAtmosphere::PUBLISHED_COUNT; ++i)
        EXPECT_EQ(spTarget->GetExtraData(EnAtmosphere::GetPublishedName(i)), sp->GetPublishedData(i));
    Pass(sp);
    EXPECT_EQ(static_cast<EnFloatExtraData*>(spTarget->GetExtraData("g_HDRExposure"))->GetValue(), 2.0f);
    sp->RemoveExtraData(spTarget);
    EXPECT_EQ(spTarget->GetExtraDataSize(), 0u);
}
