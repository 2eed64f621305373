// EnShadowManager_test: the shadow system's start with its three techniques, the active-technique slots, the
// technique records' fragment names and filter reset, the generators' maps and exclusions, and the PSSM generator.
#include "engine/frame/EnShadowManager.h"

#include "engine/frame/EnPSSMShadowClickGenerator.h"
#include "engine/frame/EnShadowGenerator.h"
#include "engine/main/EnLight.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
class EnShadowManagerTest : public testing::Test
{
protected:
    void TearDown() override
    {
        if (EnShadowManager::GetShadowManager())
            EnShadowManager::Shutdown();
    }
    EnTestEngineScope m_kEngine;
};
} // namespace

TEST_F(EnShadowManagerTest, StartingRegistersTheThreeTechniques)
{
    EXPECT_EQ(EnShadowManager::GetShadowManager(), nullptr);
    ASSERT_TRUE(EnShadowManager::Initialize());
    EXPECT_FALSE(EnShadowManager::Initialize());
    EnShadowManager* pk = EnShadowManager::GetShadowManager();
    ASSERT_NE(pk, nullptr);
    EXPECT_TRUE(pk->GetActive());
    const struct
    {
        u16 uID;
        const EnRTTI* pkRTTI;
        const char* apcRead[3];
        const char* apcWrite[3];
    } TECHNIQUES[] = {
        {EnShadowManager::STANDARD_TECHNIQUE_ID, &EnStandardShadowTechnique::ms_RTTI,
         {"ShadowMap", "ShadowCubeMap", "SpotShadowMap"},
         {"WriteDepthToColor", "WriteDepthToColor", "WriteDepthToColor"}},
        {EnShadowManager::PCF_TECHNIQUE_ID, &EnPCFShadowTechnique::ms_RTTI,
         {"PCFShadowMap", "ShadowCubeMap", "SpotPCFShadowMap"},
         {"WriteDepthToColor", "WriteDepthToColor", "WriteDepthToColor"}},
        {EnShadowManager::VSM_TECHNIQUE_ID, &EnVSMShadowTechnique::ms_RTTI,
         {"VSMShadowMap", "ShadowCubeMap", "SpotVSMShadowMap"},
         {"WriteVSMDepthToColor", "WriteDepthToColor", "WriteVSMDepthToColor"}},
    };
    for (const auto& t : TECHNIQUES) {
        const EnShadowTechnique* pkTechnique = pk->GetKnownShadowTechnique(t.uID);
        ASSERT_NE(pkTechnique, nullptr) << t.uID;
        EXPECT_EQ(pkTechnique->GetRTTI(), t.pkRTTI);
        EXPECT_EQ(pkTechnique->GetTechniqueID(), t.uID);
        EXPECT_TRUE(pkTechnique->GetUseCubeMapForPointLight());
        for (u32 l = 0; l < 3; ++l) {
            EXPECT_STREQ(pkTechnique->GetReadFragmentName(l), t.apcRead[l]);
            EXPECT_STREQ(pkTechnique->GetWriteFragmentName(l), t.apcWrite[l]);
        }
        EXPECT_TRUE(pkTechnique->GetReadFragmentName(3).IsNull());
    }
    EXPECT_EQ(pk->GetKnownShadowTechnique(0), nullptr);
    EXPECT_EQ(pk->GetKnownShadowTechnique(99), nullptr);
    // The standard technique is active in slot 0; a technique set into a slot takes it as its slot.
    EXPECT_EQ(pk->GetActiveShadowTechnique(0), pk->GetKnownShadowTechnique(EnShadowManager::STANDARD_TECHNIQUE_ID));
    EXPECT_EQ(pk->GetActiveShadowTechnique(1), nullptr);
    EXPECT_EQ(pk->GetActiveShadowTechnique(4), nullptr);
    EXPECT_TRUE(pk->SetActiveShadowTechnique(3, pk->GetKnownShadowTechnique(EnShadowManager::VSM_TECHNIQUE_ID)));
    EXPECT_EQ(pk->GetKnownShadowTechnique(EnShadowManager::VSM_TECHNIQUE_ID)->GetActiveTechniqueSlot(), 3);
    EXPECT_FALSE(pk->SetActiveShadowTechnique(4, nullptr));
    EXPECT_FALSE(pk->RegisterShadowTechnique(new EnStandardShadowTechnique(0)));
    EnShadowManager::Shutdown();
    EXPECT_EQ(EnShadowManager::GetShadowManager(), nullptr);
}

TEST_F(EnShadowManagerTest, PreparingAMapClearsItsFilterMode)
{
    EnPointer<EnShadowTechnique> spTechnique(new EnStandardShadowTechnique(1));
    EnTexturingProperty::Map kMap;
    EXPECT_EQ(kMap.GetFilterMode(), 1u);
    spTechnique->PrepareShadowMapTextureMap(&kMap);
    EXPECT_EQ(kMap.GetFilterMode(), 0u);
    EXPECT_EQ(kMap.m_uFlags, 0x3000);
    spTechnique->PrepareShadowMapTextureMap(nullptr);
}

TEST_F(EnShadowManagerTest, VarianceMapsAreReadFiltered)
{
    EnPointer<EnShadowTechnique> spVSM(new EnVSMShadowTechnique(3));
    EnPointer<EnShadowTechnique> spBase(new EnStandardShadowTechnique(1));
    EnTexturingProperty::Map kVSM, kBase;
    kVSM.m_uFlags = kBase.m_uFlags = 0x3100;
    spVSM->PrepareShadowMapTextureMap(&kVSM);
    spBase->PrepareShadowMapTextureMap(&kBase);
    EXPECT_EQ(kVSM.m_uFlags, 0x3100);
    EXPECT_EQ(kBase.m_uFlags, 0x3000);
    // Another filter mode becomes 1, the clamp and coordinate bits stay.
    kVSM.m_uFlags = 0x2705;
    spVSM->PrepareShadowMapTextureMap(&kVSM);
    EXPECT_EQ(kVSM.m_uFlags, 0x2105);
    spVSM->PrepareShadowMapTextureMap(nullptr);
}

TEST_F(EnShadowManagerTest, GeneratorsKeepMapsTechniqueAndExclusions)
{
    EnPointer<EnShadowGenerator> spGenerator(new EnShadowGenerator);
    EXPECT_TRUE(spGenerator->GetActive());
    EXPECT_FALSE(spGenerator->HasShadowMap());
    spGenerator->AddShadowMap(nullptr);
    EXPECT_EQ(spGenerator->GetShadowMapCount(), 1u);
    EXPECT_FALSE(spGenerator->HasShadowMap());
    EnPointer<EnObject> spMap(new EnNode);
    spGenerator->AddShadowMap(spMap);
    EXPECT_TRUE(spGenerator->HasShadowMap());
    EXPECT_EQ(spGenerator->GetShadowMap(1), spMap.Get());
    EXPECT_EQ(spGenerator->GetShadowMap(2), nullptr);

    EnPointer<EnNode> spRoot(new EnNode);
    EnNode* pkChild = new EnNode;
    spRoot->AttachChild(pkChild);
    EXPECT_FALSE(spGenerator->IsUnaffectedReceiver(pkChild));
    spGenerator->GetUnaffectedReceiverNodeList().AddTail(spRoot);
    EXPECT_TRUE(spGenerator->IsUnaffectedReceiver(pkChild));
    EXPECT_TRUE(spGenerator->IsUnaffectedReceiver(spRoot));
    EXPECT_FALSE(spGenerator->IsUnaffectedReceiver(nullptr));
    spGenerator->GetUnaffectedReceiverNodeList().RemoveAll();

    EnPointer<EnPointLight> spLight(new EnPointLight);
    EXPECT_EQ(EnShadowGenerator::GetFromEffect(spLight), nullptr);
    spLight->SetShadowGenerator(spGenerator);
    EXPECT_EQ(EnShadowGenerator::GetFromEffect(spLight), spGenerator.Get());
    EXPECT_EQ(EnShadowGenerator::GetFromEffect(nullptr), nullptr);

    EnPointer<EnPSSMShadowClickGenerator> spClicks(new EnPSSMShadowClickGenerator);
    EXPECT_TRUE(spClicks->GetRTTI()->IsKindOf(&EnShadowClickGenerator::ms_RTTI));
    EXPECT_FALSE(spClicks->ServesGenerator(spGenerator, spLight));
    EnPointer<EnPSSMConfiguration> spConfiguration(new EnPSSMConfiguration);
    spClicks->SetConfiguration(spGenerator, spLight, spConfiguration);
    EXPECT_TRUE(spClicks->ServesGenerator(spGenerator, spLight));
    EXPECT_FALSE(spClicks->ServesGenerator(spGenerator, nullptr));
    EXPECT_EQ(spClicks->GetConfiguration(spGenerator), spConfiguration.Get());
    EXPECT_FALSE(spConfiguration->GetSliceTransitionEnabled());
}
