// ZrAtmosphere, ZrAtmosphereLevelComponent and ZrAtmospherePoint tests: a descriptor that changes only the exposure,
// the sun link's two warnings and a directional sun, the sky material following the level's HDR effect, the save's
// sun-name errors, and the points' weighted sums, masks, reset and read-back.
#include "render/environment/ZrAtmosphere.h"

#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "app/ZrPostProcessingManager.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "engine/main/EnLight.h"
#include "render/postprocessing/ZrHighDynamicRangeEffect.h"
#include "render/postprocessing/ZrPostProcessingManagerComponent.h"
#include "scene/ZrLight.h"
#include "scene/ZrScene.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestAtmosphere.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Bits = ZrSkyParameters;

class ZrAtmosphereTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
    }
    void TearDown() override
    {
        // The sky variants are process-wide; they must go while the engine still runs.
        ZrEnSkyMaterial::ReleaseAll();
        ZrPostProcessingManager::Destroy();
    }
    ZrAtmosphere* Load(ZrGameStream& stream, const std::string& xml)
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kFiles.Set(u"sky.xml", "<stream>" + xml + "</stream>");
        if (!stream.Load(ZrPath(u"sky.xml"), false))
            return nullptr;
        return static_cast<ZrAtmosphere*>(stream.GetScene()->FindObjectByName(ZrString8("A")));
    }
    // Another suite may have dropped the documents manager; this one makes it then.
    ZrTestXmlDocumentsScope m_kDocuments;
    ZrMemoryXmlFiles m_kFiles;
};

ZrRefPtr<ZrAtmospherePoint> Point(u32 mask, f32 exposure, const ZrColor& fog = ZrColor(0, 0, 0))
{
    ZrRefPtr<ZrAtmospherePoint> point(new ZrAtmospherePoint());
    point->SetMask(mask);
    point->GetParameters().SetValue(Bits::BIT_EXPOSURE, exposure);
    point->GetParameters().SetFogColor(fog);
    point->GetParameters().m_uMask = mask;
    return point;
}
} // namespace

TEST_F(ZrAtmosphereTest, OnlyTheGivenExposureChangesTheEngineValues)
{
    ZrRefPtr<ZrAtmosphere> plain(new ZrAtmosphere());
    ZrRefPtr<ZrAtmosphere::Descriptor> empty(new ZrAtmosphere::Descriptor());
    ASSERT_TRUE(plain->StreamInit(empty.Get(), nullptr));

    ZrGameStream stream;
    ZrAtmosphere* atmosphere = Load(stream, "<object class=\"ZrLight\" name=\"L\" type=\"Directional Light\"/>"
                                            "<object class=\"ZrAtmosphere\" name=\"A\" sun_light=\"L\" exposure=\"3.5\"/>");
    ASSERT_NE(atmosphere, nullptr) << stream.GetLastErrorMessage().CStr();
    EXPECT_FLOAT_EQ(atmosphere->GetExposure(), 3.5f);
    EXPECT_NE(plain->GetExposure(), 3.5f);
    for (u32 bit = 1; bit < Bits::BIT_SKYDOME_DETAIL_HORIZON_BIAS; ++bit)
        if (bit != Bits::BIT_EXPOSURE) {
            EXPECT_EQ(atmosphere->GetValue(bit), plain->GetValue(bit)) << bit;
        }
    EXPECT_EQ(atmosphere->GetSkyDome()->GetHorizonBias(), plain->GetSkyDome()->GetHorizonBias());
    // The sun was found by name: a directional light, whose affected nodes now hold the dome.
    ASSERT_NE(atmosphere->GetSunLight(), nullptr);
    EXPECT_TRUE(atmosphere->GetSunLight()->IsAffectedNode(atmosphere->GetSkyDome()));

    // A save needs exactly one sun name.
    auto* descriptor = static_cast<ZrAtmosphere::Descriptor*>(stream.GetScene()->GetDescriptor(atmosphere));
    ASSERT_NE(descriptor, nullptr);
    const struct
    {
        u32 m_uNames;
        const char* m_pError;
    } rows[] = {{0, "No sun name specified"}, {2, "More than one sunframe name specified"}};
    for (const auto& row : rows) {
        descriptor->m_aSunNames.assign(row.m_uNames, ZrString8("L"));
        ZrRefPtr<ZrXmlNode> saved = stream.SaveToNode();
        EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr()).find(row.m_pError), std::string::npos)
            << row.m_pError;
    }
    descriptor->m_aSunNames.assign(1, ZrString8("L"));
    ZrRefPtr<ZrXmlNode> saved = stream.SaveToNode();
    ASSERT_TRUE(saved);
}

TEST_F(ZrAtmosphereTest, ASunMustBeADirectionalLight)
{
    ZrGameStream stream;
    ZrAtmosphere* atmosphere = Load(stream, "<object class=\"ZrLight\" name=\"P\" type=\"Point Light\"/>"
                                            "<object class=\"ZrEntity\" name=\"E\"/>"
                                            "<object class=\"ZrLight\" name=\"L\" type=\"Directional Light\"/>"
                                            "<object class=\"ZrAtmosphere\" name=\"A\" sun_light=\"L\"/>");
    ASSERT_NE(atmosphere, nullptr) << stream.GetLastErrorMessage().CStr();
    EnLight* sun = atmosphere->GetSunLight();
    ASSERT_NE(sun, nullptr);
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    atmosphere->LinkSunLight(stream.GetScene()->FindObjectByName(ZrString8("P")));
    atmosphere->LinkSunLight(stream.GetScene()->FindObjectByName(ZrString8("E")));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before,
                                  "Could not link atmosphere to sun light: \"P\" is not a directional light\n"),
              1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before,
                                  "Could not link atmosphere to sun light: \"E\" is not associated with a light\n"),
              1u);
    // The previous sun stays.
    EXPECT_EQ(atmosphere->GetSunLight(), sun);
    atmosphere->LinkSunLight(nullptr);
    EXPECT_EQ(atmosphere->GetSunLight(), nullptr);
    EXPECT_FALSE(sun->IsAffectedNode(atmosphere->GetSkyDome()));
}

TEST_F(ZrAtmosphereTest, TheSkyMaterialFollowsTheLevelsHdrEffectWithinOneUpdate)
{
    ZrPostProcessingManager::Create();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrHighDynamicRangeEffect> hdr(new ZrHighDynamicRangeEffect());
    ZrRefPtr<ZrPostProcessingManagerComponent> post(new ZrPostProcessingManagerComponent());
    ZrRefPtr<ZrPostProcessingManagerComponent::Descriptor> postDescriptor(
        new ZrPostProcessingManagerComponent::Descriptor());
    postDescriptor->m_aEffects.emplace_back(hdr.Get());
    ASSERT_TRUE(post->StreamInit(postDescriptor.Get(), nullptr));
    ASSERT_TRUE(level->AttachComponent(post.Get()));

    ZrRefPtr<ZrAtmosphereLevelComponent> component = ZrTestMakeAtmosphereComponent();
    ASSERT_TRUE(component);
    ZrRefPtr<ZrAtmosphere> atmosphere(component->GetAtmosphere());
    EXPECT_EQ(atmosphere->GetOwner(), component.Get());
    ASSERT_TRUE(level->AttachComponent(component.Get()));
    ASSERT_NE(atmosphere->GetSkyClick(), nullptr);

    ASSERT_NE(ZrEnSkyMaterial::Get(true), ZrEnSkyMaterial::Get(false));
    ZrUpdateContext context;
    component->Update(context);
    EXPECT_FALSE(atmosphere->IsHdr());
    EXPECT_EQ(atmosphere->GetSkyDome()->GetSkyMaterial(), ZrEnSkyMaterial::Get(false));
    hdr->SetEnabled(true);
    component->Update(context);
    EXPECT_TRUE(atmosphere->IsHdr());
    EXPECT_EQ(atmosphere->GetSkyDome()->GetSkyMaterial(), ZrEnSkyMaterial::Get(true));
    hdr->SetEnabled(false);
    component->Update(context);
    EXPECT_FALSE(atmosphere->IsHdr());
    EXPECT_EQ(atmosphere->GetSkyDome()->GetSkyMaterial(), ZrEnSkyMaterial::Get(false));

    ASSERT_TRUE(level->DetachComponent(component.Get()));
    EXPECT_EQ(atmosphere->GetSkyClick(), nullptr);
    ASSERT_TRUE(level->DetachComponent(post.Get()));
}

TEST_F(ZrAtmosphereTest, PointsAddWithTheirWeightsOnlyWhatTheMaskHolds)
{
    const u32 exposure = 1u << Bits::BIT_EXPOSURE;
    const u32 fog = 1u << Bits::BIT_FOG_COLOR;
    ZrRefPtr<ZrAtmospherePoint> sum = Point(exposure, 9.0f);
    sum->BeginBlend();
    ZrRefPtr<ZrAtmospherePoint> one = Point(exposure, 1.0f);
    ZrRefPtr<ZrAtmospherePoint> three = Point(exposure, 3.0f);
    const f32 quarter = 0.25f;
    const f32 threeQuarters = 0.75f;
    sum->Accumulate(*one, &quarter, 1);
    sum->Accumulate(*three, &threeQuarters, 1);
    EXPECT_FLOAT_EQ(sum->GetParameters().GetValue(Bits::BIT_EXPOSURE), 2.5f);

    // Without the exposure bit nothing is added, nor applied.
    ZrRefPtr<ZrAtmospherePoint> other = Point(fog, 0.0f);
    other->BeginBlend();
    other->Accumulate(*three, &threeQuarters, 1);
    EXPECT_EQ(other->GetParameters().GetValue(Bits::BIT_EXPOSURE), 0.0f);
    ZrRefPtr<ZrAtmosphere> atmosphere(new ZrAtmosphere());
    ZrRefPtr<ZrAtmosphere::Descriptor> descriptor(new ZrAtmosphere::Descriptor());
    ASSERT_TRUE(atmosphere->StreamInit(descriptor.Get(), nullptr));
    const f32 before = atmosphere->GetExposure();
    other->Apply(atmosphere.Get());
    EXPECT_EQ(atmosphere->GetExposure(), before);
    sum->Apply(atmosphere.Get());
    EXPECT_FLOAT_EQ(atmosphere->GetExposure(), 2.5f);

    // One weight of 0.5 halves every masked value, the fog colour's three components included.
    ZrRefPtr<ZrAtmospherePoint> half = Point(fog | exposure, 0.0f);
    half->BeginBlend();
    ZrRefPtr<ZrAtmospherePoint> source = Point(fog | exposure, 4.0f, ZrColor(0.2f, 0.4f, 0.8f));
    source->GetParameters().SetValue(Bits::BIT_SUN_SIZE, 6.0f);
    const f32 halfWeight = 0.5f;
    half->Accumulate(*source, &halfWeight, 1);
    EXPECT_FLOAT_EQ(half->GetParameters().GetValue(Bits::BIT_EXPOSURE), 2.0f);
    EXPECT_FLOAT_EQ(half->GetParameters().m_kFogColor.m_fR, 0.1f);
    EXPECT_FLOAT_EQ(half->GetParameters().m_kFogColor.m_fG, 0.2f);
    EXPECT_FLOAT_EQ(half->GetParameters().m_kFogColor.m_fB, 0.4f);
    EXPECT_EQ(half->GetParameters().GetValue(Bits::BIT_SUN_SIZE), 0.0f);
    EXPECT_FLOAT_EQ(source->GetParameters().GetValue(Bits::BIT_EXPOSURE), 4.0f);

    // Another kind of point is refused with its line.
    ZrInterpolationPoint stranger;
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    half->Accumulate(stranger, &halfWeight, 1);
    half->AddChangeFlags(stranger, fog);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "ZrAtmospherePoint::WeightedAdd error"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "ZrAtmospherePoint::Assign error"), 1u);
}

TEST_F(ZrAtmosphereTest, ResetThenReadAttributesGivesBackBitsZeroToTwelve)
{
    ZrRefPtr<ZrAtmosphere> atmosphere(new ZrAtmosphere());
    ZrRefPtr<ZrAtmosphere::Descriptor> descriptor(new ZrAtmosphere::Descriptor());
    ASSERT_TRUE(atmosphere->StreamInit(descriptor.Get(), nullptr));
    atmosphere->SetFogColor(ZrColor(0.3f, 0.5f, 0.7f));
    for (u32 bit = 1; bit < Bits::BIT_COUNT; ++bit)
        atmosphere->SetValue(bit, 0.5f + f32(bit));
    ZrRefPtr<ZrAtmospherePoint> point(new ZrAtmospherePoint());
    point->GetParameters().SetValue(Bits::BIT_SKYDOME_DETAIL_HORIZON_BIAS, 42.0f);
    point->BeginBlend();
    EXPECT_EQ(point->GetParameters().m_kFogColor.m_fG, 0.0f);
    EXPECT_EQ(point->GetParameters().GetValue(Bits::BIT_SKYDOME_DETAIL_HORIZON_BIAS), 42.0f);
    point->Capture(atmosphere.Get());
    EXPECT_FLOAT_EQ(point->GetParameters().m_kFogColor.m_fB, 0.7f);
    for (u32 bit = 1; bit < Bits::BIT_SKYDOME_DETAIL_HORIZON_BIAS; ++bit)
        EXPECT_FLOAT_EQ(point->GetParameters().GetValue(bit), 0.5f + f32(bit)) << bit;
    EXPECT_EQ(point->GetParameters().GetValue(Bits::BIT_SKYDOME_DETAIL_HORIZON_BIAS), 42.0f);

    // A target that is no atmosphere.
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    point->Capture(nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence,
                                  "ZrAtmospherePoint::ReadAttributes error: target is not of type ZrAtmosphere\n"),
              1u);
}

TEST_F(ZrAtmosphereTest, TheComponentReadsItsAtmosphereWithAllFourteenAttributes)
{
    ZrGameStream stream;
    Load(stream, "<object class=\"ZrAtmosphereLevelComponent\" name=\"Sky\">"
                           "<atmosphere name=\"A\" sun_light=\"L\" fog_color=\"0.5 0.6 0.7\" phase_constant=\"-0.9\" "
                           "sun_size=\"2\" sun_intensity=\"20\" rayleigh_constant=\"0.0025\" mie_constant=\"0.001\" "
                           "red_wavelength=\"0.65\" green_wavelength=\"0.57\" blue_wavelength=\"0.475\" "
                           "exposure=\"2\" skydome_radius=\"900\" skydome_detail=\"2\" skydome_detail_axis_bias=\"1\" "
                           "skydome_detail_horizon_bias=\"1.5\"/></object>");
    auto* component =
        static_cast<ZrAtmosphereLevelComponent*>(stream.GetScene()->FindObjectByName(ZrString8("Sky")));
    ASSERT_NE(component, nullptr) << stream.GetLastErrorMessage().CStr();
    ZrAtmosphere* atmosphere = component->GetAtmosphere();
    ASSERT_NE(atmosphere, nullptr);
    EXPECT_FLOAT_EQ(atmosphere->GetSkydomeRadius(), 900.0f);
    EXPECT_FLOAT_EQ(atmosphere->GetSkyDome()->GetHorizonBias(), 1.5f);
    EXPECT_FLOAT_EQ(atmosphere->GetFogColor().m_fG, 0.6f);
    EXPECT_FLOAT_EQ(atmosphere->GetPhaseConstant(), -0.9f);
    auto* descriptor = static_cast<ZrAtmosphere::Descriptor*>(stream.GetScene()->GetDescriptor(atmosphere));
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->m_kParameters.m_uMask, (1u << Bits::BIT_COUNT) - 1);

    ZrXmlDocManager::GetInstance()->FlushCache();
    m_kFiles.Set(u"bad.xml", "<stream><object class=\"ZrAtmosphereLevelComponent\" name=\"Sky\"/></stream>");
    ZrGameStream bad;
    EXPECT_FALSE(bad.Load(ZrPath(u"bad.xml"), false));
}
