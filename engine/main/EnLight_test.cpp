// EnLight tests: the spot cone of old and new files, equality by class, and the derived world direction.
#include "engine/main/EnLight.h"
#include "tests/EnEsfBuilder.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
class EnLightTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

// A spot light of a file before 20.2.0.5 (no object sizes): the dynamic-effect part of that version, then the light.
std::vector<u8> SpotFile(u32 uVersion, f32 fOuter, f32 fInner)
{
    EnEsfBuilder k;
    k.NamedPart(uVersion).Spatial().U32(0).U32(0xFFFFFFFF); // transform, properties, collision object
    k.U8(1).U32(0);                       // switch, affected nodes
    k.F32(1.0f);                          // dimmer
    for (u32 i = 0; i < 9; ++i)
        k.F32(1.0f);
    k.F32(1.0f).F32(0.0f).F32(0.0f); // attenuation
    k.F32(fOuter);
    if (uVersion > 0x14020004)
        k.F32(fInner);
    k.F32(1.0f);
    EnEsfBuilder kFile;
    kFile.OneObject(uVersion, "EnSpotLight", u32(k.m_kBytes.size()));
    kFile.m_kBytes.insert(kFile.m_kBytes.end(), k.m_kBytes.begin(), k.m_kBytes.end());
    return kFile.TopObject().m_kBytes;
}
} // namespace

TEST_F(EnLightTest, SpotConesOfOldAndNewFiles)
{
    struct Row
    {
        u32 uVersion;
        f32 fOuter, fInner;
        f32 fInnerExpected, fCosOuter, fCosInner;
    };
    const Row ROWS[] = {
        {0x14020004, 60.0f, 30.0f, 0.0f, 0.5f, 1.0f},
        {0x14020005, 60.0f, 0.0f, 0.0f, 0.5f, 1.0f},
    };
    for (const Row& r : ROWS) {
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, SpotFile(r.uVersion, r.fOuter, r.fInner))) << kStream.GetLastErrorMessage();
        auto* pk = EnDynamicCast<EnSpotLight>(kStream.GetObjectAt(0));
        ASSERT_NE(pk, nullptr);
        EXPECT_EQ(pk->GetInnerSpotAngle(), r.fInnerExpected);
        EXPECT_NEAR(pk->GetOuterCosine(), r.fCosOuter, 1e-6f);
        EXPECT_EQ(pk->GetInnerCosine(), r.fCosInner);
        EXPECT_EQ(pk->GetEffectType(), 4);
    }
}

TEST_F(EnLightTest, EqualityAndRoundTrips)
{
    EnPointer<EnPointLight> spA(new EnPointLight), spB(new EnPointLight);
    EXPECT_TRUE(spA->IsEqual(spB));
    spB->SetQuadraticAttenuation(0.5f);
    EXPECT_FALSE(spA->IsEqual(spB));
    EnPointer<EnAmbientLight> spAmbA(new EnAmbientLight), spAmbB(new EnAmbientLight);
    EXPECT_TRUE(spAmbA->IsEqual(spAmbB));
    EXPECT_FALSE(spAmbA->IsEqual(spA));

    EnPointer<EnSpotLight> spSpot(new EnSpotLight);
    spSpot->SetSpotAngle(45.0f);
    spSpot->SetInnerSpotAngle(20.0f);
    spSpot->SetDiffuseColor(EnColor(0.2f, 0.4f, 0.6f));
    EnLight* const LIGHTS[] = {spAmbA, new EnDirectionalLight, spB, spSpot};
    for (EnLight* pk : LIGHTS) {
        EnPointer<EnLight> spKeep(pk);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({pk}))) << pk->GetClassName();
        EXPECT_TRUE(kStream.GetObjectAt(0)->IsEqual(pk)) << pk->GetClassName();
        EnPointer<EnObject> spClone(pk->Clone());
        EXPECT_TRUE(spClone->IsEqual(pk)) << pk->GetClassName();
        EXPECT_EQ(static_cast<EnLight*>(spClone.Get())->GetEffectType(), pk->GetEffectType());
    }
}

TEST_F(EnLightTest, WorldDirectionIsTheFirstColumn)
{
    EnPointer<EnDirectionalLight> sp(new EnDirectionalLight);
    const u32 uRevision = sp->GetRevision();
    sp->UpdateWorldData();
    EXPECT_EQ(sp->GetWorldDirection(), EnPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(sp->GetRevision(), uRevision + 1);

    EnPointer<EnSpotLight> spSpot(new EnSpotLight);
    EnMatrix3 kRotate;
    kRotate.MakeZRotation(3.1415927f / 2.0f);
    spSpot->SetRotate(kRotate);
    spSpot->UpdateWorldData();
    EXPECT_NEAR(spSpot->GetWorldDirection().Dot(kRotate.GetColumn(0)), 1.0f, 1e-6f);
}
