// EnTextureEffect tests: the world projection of each coordinate mode, the anisotropy and trailer version gates,
// the type names and the texture link's type check.
#include "engine/main/EnTextureEffect.h"
#include "engine/main/EnLight.h"
#include "tests/EnEsfBuilder.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
class EnTextureEffectTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

// A texture effect whose texture link is given; with a second class, a second object of it is appended (an ambient
// light).
std::vector<u8> EffectFile(u32 uVersion, u32 uTextureLink = 0xFFFFFFFF, const char* pcSecond = nullptr)
{
    EnEsfBuilder k;
    k.NamedPart(uVersion).Spatial().U32(0).U32(0xFFFFFFFF).U8(1).U32(0);
    for (u32 i = 0; i < 9; ++i)
        k.F32(i % 4 == 0 ? 2.0f : 0.0f);
    k.F32(0.0f).F32(0.0f).F32(0.0f).U32(1); // translation, filter
    if (uVersion >= 0x14050004)
        k.U16(16);
    k.U32(0).U32(3).U32(2).U32(uTextureLink).U8(1); // clamp, type, coordinates, texture, plane enable
    k.F32(0.0f).F32(1.0f).F32(0.0f).F32(5.0f);
    if (uVersion < 0x0A030004)
        k.U16(0).U16(0);
    std::vector<std::pair<std::string, std::vector<u8>>> kObjects = {{"EnTextureEffect", k.m_kBytes}};
    if (pcSecond) {
        EnEsfBuilder kLight;
        kLight.NamedPart(uVersion).Spatial().U32(0).U32(0xFFFFFFFF).U8(1).U32(0).F32(1.0f);
        for (u32 i = 0; i < 9; ++i)
            kLight.F32(1.0f);
        kObjects.push_back({pcSecond, kLight.m_kBytes});
    }
    return EnEsfBuilder::File(uVersion, kObjects);
}
} // namespace

TEST_F(EnTextureEffectTest, WorldProjectionByCoordinateMode)
{
    EnPointer<EnTextureEffect> sp(new EnTextureEffect);
    sp->SetTextureCoordGen(EnTextureEffect::SPHERE_MAP);
    sp->UpdateWorldData();
    EXPECT_EQ(sp->GetWorldProjectionMatrix(), EnMatrix3(0, 0, 0.5f, 0, -0.5f, 0, 0, 0, 0));
    EXPECT_EQ(sp->GetWorldProjectionTranslation(), EnPoint3(0.5f, 0.5f, 0.0f));

    sp->SetTextureCoordGen(EnTextureEffect::WORLD_PARALLEL);
    sp->SetScale(2.0f);
    sp->SetTranslate(EnPoint3(2.0f, 0.0f, 0.0f));
    const u32 uRevision = sp->GetRevision();
    sp->UpdateWorldData();
    EXPECT_EQ(sp->GetWorldProjectionMatrix(), EnMatrix3(0.5f, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f));
    EXPECT_EQ(sp->GetWorldProjectionTranslation(), EnPoint3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(sp->GetRevision(), uRevision + 1);
    // World plane: normal (1, 0, 0), constant normal . T + 0 x s.
    EXPECT_EQ(sp->GetWorldClippingPlane().m_fConstant, 2.0f);

    sp->SetTextureCoordGen(EnTextureEffect::DIFFUSE_CUBE_MAP);
    sp->UpdateWorldData();
    EXPECT_EQ(sp->GetWorldProjectionMatrix(), EnMatrix3());
    EXPECT_EQ(sp->GetWorldProjectionTranslation(), EnPoint3(0.0f, 0.0f, 0.0f));
}

TEST_F(EnTextureEffectTest, VersionGatesAndTheTextureLink)
{
    struct Row
    {
        u32 uVersion;
        u16 uAnisotropy;
    };
    const Row ROWS[] = {{0x0A030003, 1}, {0x14050003, 1}, {0x14050004, 16}};
    for (const Row& r : ROWS) {
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, EffectFile(r.uVersion))) << r.uVersion << kStream.GetLastErrorMessage();
        auto* pk = EnDynamicCast<EnTextureEffect>(kStream.GetObjectAt(0));
        ASSERT_NE(pk, nullptr);
        EXPECT_EQ(pk->GetMaxAnisotropy(), r.uAnisotropy) << r.uVersion;
        EXPECT_EQ(pk->GetTextureType(), 3u);
        EXPECT_EQ(pk->GetTextureCoordGen(), 2u);
        EXPECT_TRUE(pk->GetClippingPlaneEnable());
        EXPECT_EQ(pk->GetModelClippingPlane().m_fConstant, 5.0f);
    }
    // A link to an object that is no texture loads as null.
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EffectFile(0x14010003, 1, "EnAmbientLight"))) << kStream.GetLastErrorMessage();
    auto* pk = EnDynamicCast<EnTextureEffect>(kStream.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetEffectTexture(), nullptr);

    // Save and clone keep what the comparison sees.
    EnPointer<EnObject> spClone(pk->Clone());
    EXPECT_TRUE(spClone->IsEqual(pk));
    EnStream kAgain;
    ASSERT_TRUE(EnLoadObjects(kAgain, EnSaveObjects({pk})));
    EXPECT_TRUE(kAgain.GetObjectAt(0)->IsEqual(pk));
}

TEST_F(EnTextureEffectTest, TypeNamesInAnyCase)
{
    struct Row
    {
        const char* pcName;
        bool bFound;
        u32 uType;
    };
    const Row ROWS[] = {{"fogmap", true, 3}, {"FOGMAP", true, 3}, {"FogMap", true, 3}, {"projectedLIGHT", true, 0},
                        {"EnvironmentMap", true, 2}, {"Fog", false, 0}, {nullptr, false, 0}};
    for (const Row& r : ROWS) {
        u32 uType = 99;
        EXPECT_EQ(EnTextureEffect::GetTextureTypeFromName(r.pcName, uType), r.bFound) << (r.pcName ? r.pcName : "null");
        if (r.bFound) {
            EXPECT_EQ(uType, r.uType) << r.pcName;
        }
    }
    EnPointer<EnTextureEffect> sp(new EnTextureEffect);
    sp->SetTextureType(7);
    EXPECT_TRUE(EnHasViewerLine(sp, "m_eTextureMode = UNKNOWN!!!"));
    EXPECT_TRUE(EnHasViewerLine(sp, "m_eCoordMode = WORLD_PARALLEL"));
}
