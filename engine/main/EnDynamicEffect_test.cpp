// EnDynamicEffectState tests: sorted light lists, texture-effect slots and their flag byte, copies.
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnTextureEffect.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class EnDynamicEffectStateTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

std::vector<const EnDynamicEffect*> Listed(const EnDynamicEffectState::ListItem* pk)
{
    std::vector<const EnDynamicEffect*> k;
    for (; pk; pk = pk->m_pkNext)
        k.push_back(pk->m_pkEffect);
    return k;
}

EnTextureEffect* TextureEffect(u32 uType)
{
    EnTextureEffect* pk = new EnTextureEffect;
    pk->SetTextureType(uType);
    return pk;
}
} // namespace

// Index numbers grow with creation: the lights made third, seventh and fifth stand for the numbers 3, 7 and 5.
TEST_F(EnDynamicEffectStateTest, LightsSortByIndexNumberOnce)
{
    std::vector<EnPointer<EnPointLight>> kLights;
    for (int i = 0; i < 8; ++i)
        kLights.push_back(new EnPointLight);
    EnPointer<EnDynamicEffectState> spState(new EnDynamicEffectState);
    for (int i : {7, 3, 5, 3, 7})
        spState->AddEffect(kLights[i]);
    EXPECT_EQ(Listed(spState->GetLightList()),
              (std::vector<const EnDynamicEffect*>{kLights[3], kLights[5], kLights[7]}));
    EXPECT_FALSE(spState->HasTextureEffects());

    EXPECT_FALSE(spState->RemoveEffect(kLights[4]));
    EXPECT_FALSE(spState->RemoveEffect(kLights[0]));
    EXPECT_TRUE(spState->RemoveEffect(kLights[5]));
    EXPECT_EQ(Listed(spState->GetLightList()), (std::vector<const EnDynamicEffect*>{kLights[3], kLights[7]}));
    spState->AddEffect(kLights[0]);
    spState->AddEffect(kLights[6]);
    spState->AddEffect(nullptr);
    EXPECT_EQ(Listed(spState->GetLightList()),
              (std::vector<const EnDynamicEffect*>{kLights[0], kLights[3], kLights[6], kLights[7]}));
    EXPECT_FALSE(spState->HasTextureEffects());
}

TEST_F(EnDynamicEffectStateTest, TextureEffectsGoToTheirSlots)
{
    EnPointer<EnTextureEffect> spFog(TextureEffect(EnTextureEffect::FOG_MAP));
    EnPointer<EnTextureEffect> spOtherFog(TextureEffect(EnTextureEffect::FOG_MAP));
    EnPointer<EnTextureEffect> spEnvironment(TextureEffect(EnTextureEffect::ENVIRONMENT_MAP));
    EnPointer<EnTextureEffect> spShadow1(TextureEffect(EnTextureEffect::PROJECTED_SHADOW));
    EnPointer<EnTextureEffect> spShadow0(TextureEffect(EnTextureEffect::PROJECTED_SHADOW));
    EnPointer<EnTextureEffect> spProjected(TextureEffect(EnTextureEffect::PROJECTED_LIGHT));
    EnPointer<EnPointLight> spLight(new EnPointLight);

    EnPointer<EnDynamicEffectState> spState(new EnDynamicEffectState);
    spState->AddEffect(spFog);
    EXPECT_TRUE(spState->HasTextureEffects());
    EXPECT_EQ(spState->GetFogMap(), spFog.Get());
    // Removing another fog map leaves the held one and the byte.
    EXPECT_FALSE(spState->RemoveEffect(spOtherFog));
    EXPECT_EQ(spState->GetFogMap(), spFog.Get());
    EXPECT_TRUE(spState->HasTextureEffects());
    // A light never touches the byte.
    spState->AddEffect(spLight);
    spState->RemoveEffect(spLight);
    EXPECT_TRUE(spState->HasTextureEffects());
    EXPECT_TRUE(spState->RemoveEffect(spFog));
    EXPECT_EQ(spState->GetFogMap(), nullptr);
    EXPECT_FALSE(spState->HasTextureEffects());

    for (EnDynamicEffect* pk : {static_cast<EnDynamicEffect*>(spShadow0), static_cast<EnDynamicEffect*>(spShadow1),
                                static_cast<EnDynamicEffect*>(spProjected), static_cast<EnDynamicEffect*>(spEnvironment),
                                static_cast<EnDynamicEffect*>(spFog), static_cast<EnDynamicEffect*>(spOtherFog)})
        spState->AddEffect(pk);
    // The shadow made first has the lower index number.
    EXPECT_EQ(Listed(spState->GetProjectedShadowList()),
              (std::vector<const EnDynamicEffect*>{spShadow1, spShadow0}));
    EXPECT_EQ(Listed(spState->GetProjectedLightList()), (std::vector<const EnDynamicEffect*>{spProjected}));
    EXPECT_EQ(spState->GetEnvironmentMap(), spEnvironment.Get());
    EXPECT_EQ(spState->GetFogMap(), spOtherFog.Get());
    EXPECT_EQ(spState->GetEffectCount(), 5u);

    // A plain effect past the light types that is no texture effect changes nothing.
    EnPointer<EnDynamicEffect> spPlain(new EnDynamicEffect);
    spState->AddEffect(spPlain);
    EXPECT_EQ(spState->GetEffectCount(), 5u);
    EXPECT_FALSE(spState->RemoveEffect(spPlain));

    // Only the last texture effect clears the byte.
    spState->RemoveEffect(spOtherFog);
    spState->RemoveEffect(spEnvironment);
    spState->RemoveEffect(spProjected);
    spState->RemoveEffect(spShadow1);
    EXPECT_TRUE(spState->HasTextureEffects());
    spState->RemoveEffect(spShadow0);
    EXPECT_FALSE(spState->HasTextureEffects());
}

TEST_F(EnDynamicEffectStateTest, CopiesAreIndependent)
{
    EnPointer<EnPointLight> spA(new EnPointLight);
    EnPointer<EnSpotLight> spB(new EnSpotLight);
    EnPointer<EnTextureEffect> spFog(TextureEffect(EnTextureEffect::FOG_MAP));
    EnPointer<EnDynamicEffectState> spState(new EnDynamicEffectState);
    spState->AddEffect(spA);
    spState->AddEffect(spB);
    spState->AddEffect(spFog);
    EnPointer<EnDynamicEffectState> spCopy(spState->Copy());
    EXPECT_EQ(Listed(spCopy->GetLightList()), Listed(spState->GetLightList()));
    EXPECT_NE(spCopy->GetLightList(), spState->GetLightList());
    EXPECT_EQ(spCopy->GetFogMap(), spFog.Get());
    EXPECT_TRUE(spCopy->HasTextureEffects());
    spCopy->RemoveEffect(spA);
    spCopy->RemoveEffect(spFog);
    EXPECT_EQ(Listed(spState->GetLightList()), (std::vector<const EnDynamicEffect*>{spA, spB}));
    EXPECT_EQ(spState->GetFogMap(), spFog.Get());
    EXPECT_FALSE(spCopy->HasTextureEffects());

    // CopyList: an empty source leaves the out list; otherwise node for node.
    EnDynamicEffectState::ListItem* pkOut = nullptr;
    EnDynamicEffectState::CopyList(nullptr, pkOut);
    EXPECT_EQ(pkOut, nullptr);
    EnDynamicEffectState::CopyList(spState->GetLightList(), pkOut);
    EXPECT_EQ(Listed(pkOut), Listed(spState->GetLightList()));
    while (pkOut)
        EnDynamicEffectState::RemoveSorted(pkOut, pkOut->m_pkEffect);
    EXPECT_EQ(pkOut, nullptr);
}

namespace
{
std::vector<std::pair<EnRefObject*, bool>> s_kSwitched;
void RecordSwitch(EnRefObject* pk, bool bOn)
{
    s_kSwitched.push_back({pk, bOn});
}
} // namespace

TEST_F(EnDynamicEffectStateTest, AShadowGeneratorRaisesTheLightCodeAndSwitchesWithIt)
{
    EnPointer<EnSpotLight> spSpot(new EnSpotLight);
    EnPointer<EnPointLight> spPoint(new EnPointLight);
    EnPointer<EnAmbientLight> spAmbient(new EnAmbientLight);
    EnPointer<EnRefObject> spGenerator(new EnRefObject), spSecond(new EnRefObject);
    ASSERT_EQ(spSpot->GetEffectType(), 4);
    spSpot->SetShadowGenerator(spGenerator);
    EXPECT_EQ(spSpot->GetEffectType(), 7);
    spSpot->SetShadowGenerator(spSecond);
    EXPECT_EQ(spSpot->GetEffectType(), 7);
    spSpot->SetShadowGenerator(nullptr);
    EXPECT_EQ(spSpot->GetEffectType(), 4);
    spPoint->SetShadowGenerator(spGenerator);
    EXPECT_EQ(spPoint->GetEffectType(), 5);
    // An ambient light has no shadow-casting variant.
    const u8 uAmbient = spAmbient->GetEffectType();
    spAmbient->SetShadowGenerator(spGenerator);
    EXPECT_EQ(spAmbient->GetEffectType(), uAmbient);
    spAmbient->SetShadowGenerator(nullptr);

    s_kSwitched.clear();
    EnDynamicEffect::SetShadowSwitchHook(&RecordSwitch);
    spPoint->SetSwitch(false);
    spPoint->SetSwitch(false, true);
    spSpot->SetSwitch(true, true);
    EnDynamicEffect::SetShadowSwitchHook(nullptr);
    ASSERT_EQ(s_kSwitched.size(), 1u);
    EXPECT_EQ(s_kSwitched[0].first, spGenerator.Get());
    EXPECT_FALSE(s_kSwitched[0].second);
    EXPECT_FALSE(spPoint->GetSwitch());
    spPoint->SetShadowGenerator(nullptr);
}
