// Shadow tests: the manager's technique and click-generator tables, generator activation and its light codes, map
// sizes, memory and the budget's purge, maps and their clicks, the validator and the swap processor, the click
// generators' ranking and light cameras, the techniques' formats, filters and VSM blur target, the node pools
// under four threads, and a spot light's frame of shadow clicks over the recording renderer.
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/frame/EnPSSMShadowClickGenerator.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnBillboardNode.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnBlockPoolAllocator.h"
#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnSystem.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnSwitchNode.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnZBufferProperty.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/mesh/EnMesh.h"
#include "tests/EnEsfBuilder.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestCuller.h"
#include "tests/EnTestEngineScope.h"
#include "tests/EnTestShadowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using M = EnShadowManager;
using R = EnRecordingRenderer;

EnTexture::FormatPreferences Prefs(u32 uLayout, u32 uMip = EnTexture::MIPMAP_NO)
{
    EnTexture::FormatPreferences k;
    k.m_ePixelLayout = uLayout;
    k.m_eAlphaFmt = EnTexture::ALPHA_FORMAT_DEFAULT;
    k.m_eMipMapped = uMip;
    return k;
}

// Counts the engine's requests made on the thread that built it and hands every request on.
class CountingAllocator : public EnMemAllocator
{
public:
    explicit CountingAllocator(EnMemAllocator* pkNext) : m_pkNext(pkNext) {}
    void Initialize() override { m_pkNext->Initialize(); }
    void Shutdown() override { m_pkNext->Shutdown(); }
    void* Allocate(size_t& size, size_t& alignment, u32 hint, EnMemEventKind kind, const char* file, i32 line,
                   const char* function) override
    {
        if (std::this_thread::get_id() == m_kOwner)
            ++m_uCount;
        return m_pkNext->Allocate(size, alignment, hint, kind, file, line, function);
    }
    void Deallocate(void* block, EnMemEventKind kind, size_t size) override { m_pkNext->Deallocate(block, kind, size); }
    void* Reallocate(void* block, size_t& size, size_t& alignment, u32 hint, EnMemEventKind kind, size_t currentSize,
                     const char* file, i32 line, const char* function) override
    {
        if (std::this_thread::get_id() == m_kOwner)
            ++m_uCount;
        return m_pkNext->Reallocate(block, size, alignment, hint, kind, currentSize, file, line, function);
    }
    EnMemAllocator* m_pkNext;
    std::thread::id m_kOwner = std::this_thread::get_id();
    u64 m_uCount = 0;
};

// A renderer whose depth buffers run out after a number of creations; without sharing each buffer fits only the
// target it was made for.
class ScarceDepthRenderer : public R
{
public:
    ScarceDepthRenderer() : R(64, 64) {}
    bool IsDepthBufferCompatible(En2DBuffer* pkBuffer, EnDepthStencilBuffer* pkDepth) override
    {
        if (!m_bNoSharing)
            return R::IsDepthBufferCompatible(pkBuffer, pkDepth);
        for (const auto& k : m_kMadeFor)
            if (k.first == pkBuffer && k.second == pkDepth)
                return true;
        return false;
    }
    EnDepthStencilBuffer* CreateCompatibleDepthStencilBuffer(En2DBuffer* pkBuffer) override
    {
        if (m_uLeft == 0)
            return nullptr;
        --m_uLeft;
        EnDepthStencilBuffer* pk = R::CreateCompatibleDepthStencilBuffer(pkBuffer);
        m_kMadeFor.push_back({pkBuffer, pk});
        return pk;
    }
    u32 m_uLeft = 1000;
    bool m_bNoSharing = false;
    std::vector<std::pair<const En2DBuffer*, const EnDepthStencilBuffer*>> m_kMadeFor;
};

class EnShadowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnTestRestartShadowManager());
        m_pkManager = M::GetShadowManager();
        m_pkManager->SetRendererShadowSupport(3, 0, 0, 0, 3, 0);
    }
    void TearDown() override
    {
        for (EnPointer<EnShadowGenerator>& sp : m_kGenerators)
            m_pkManager->RemoveShadowGenerator(sp);
        M::Shutdown();
        EXPECT_EQ(M::GetShadowManager(), nullptr);
    }
    template <class Light>
    Light* AddLight(const EnPoint3& kAt = EnPoint3(0, 0, 0), bool bOn = true)
    {
        auto* pk = new Light;
        pk->SetTranslate(kAt);
        pk->SetSwitch(bOn);
        pk->UpdateWorldData();
        m_kObjects.emplace_back(pk);
        return pk;
    }
    EnShadowGenerator* Generator(EnDynamicEffect* pkLight, bool bRegister = true)
    {
        m_kGenerators.emplace_back(new EnShadowGenerator(pkLight));
        if (bRegister)
            m_pkManager->AddShadowGenerator(m_kGenerators.back());
        return m_kGenerators.back();
    }
    EnRenderObject* Caster(EnNode* pkParent, const EnPoint3& kAt, f32 fRadius = 1.0f)
    {
        auto* pk = new EnRenderObject;
        pk->SetWorldBound(EnBound(kAt, fRadius));
        pkParent->AttachChild(pk);
        return pk;
    }
    u32 Count(R::ECall eCall) const
    {
        u32 n = 0;
        for (u32 i = 0; i < m_spRenderer->GetRecordCount(); ++i)
            n += m_spRenderer->GetRecord(i).m_eCall == eCall;
        return n;
    }

    EnTestEngineScope m_kEngine;
    EnPointer<ScarceDepthRenderer> m_spRenderer{new ScarceDepthRenderer};
    std::vector<EnPointer<EnObject>> m_kObjects;
    std::vector<EnPointer<EnShadowGenerator>> m_kGenerators;
    M* m_pkManager = nullptr;
};
} // namespace

//-----------------------------------------------------------------------------
// manager
//-----------------------------------------------------------------------------

TEST_F(EnShadowTest, StartingRegistersThreeTechniquesAndTheDefaultClickGenerator)
{
    EXPECT_FALSE(M::Initialize());
    const struct
    {
        u16 uID;
        const char* pcName;
        const char* pcDirRead;
        const char* pcSpotWrite;
        u32 uLayout;
    } ROWS[] = {{M::STANDARD_TECHNIQUE_ID, "EnStandardShadowTechnique", "ShadowMap", "WriteDepthToColor",
                 EnTexture::LAYOUT_SINGLE_32},
                {M::PCF_TECHNIQUE_ID, "EnPCFShadowTechnique", "PCFShadowMap", "WriteDepthToColor",
                 EnTexture::LAYOUT_SINGLE_32},
                {M::VSM_TECHNIQUE_ID, "EnVSMShadowTechnique", "VSMShadowMap", "WriteVSMDepthToColor",
                 EnTexture::LAYOUT_FLOAT_64}};
    for (u32 i = 0; i < 3; ++i) {
        EnShadowTechnique* pk = m_pkManager->GetKnownShadowTechnique(ROWS[i].uID);
        ASSERT_NE(pk, nullptr) << i;
        EXPECT_EQ(m_pkManager->GetActiveShadowTechnique(i), pk);
        EXPECT_EQ(m_pkManager->GetActiveShadowTechnique(EnFixedString(ROWS[i].pcName)), pk);
        EXPECT_EQ(pk->GetActiveTechniqueSlot(), i);
        EXPECT_STREQ(pk->GetReadFragmentName(EnShadowTechnique::LIGHT_DIRECTIONAL).GetString(), ROWS[i].pcDirRead);
        EXPECT_STREQ(pk->GetWriteFragmentName(EnShadowTechnique::LIGHT_SPOT).GetString(), ROWS[i].pcSpotWrite);
        EXPECT_STREQ(pk->GetWriteFragmentName(EnShadowTechnique::LIGHT_POINT).GetString(), "WriteDepthToColor");
        EXPECT_EQ(pk->GetShadowMapFormatPreferences().m_ePixelLayout, ROWS[i].uLayout);
        EXPECT_FLOAT_EQ(pk->GetDefaultDepthBias(EnShadowTechnique::LIGHT_POINT, true), 0.98f);
        EXPECT_FLOAT_EQ(pk->GetDefaultDepthBias(EnShadowTechnique::LIGHT_POINT, false), 0.96f);
        EXPECT_FLOAT_EQ(pk->GetDefaultDepthBias(EnShadowTechnique::LIGHT_SPOT, false), 0.0001f);
    }
    EXPECT_EQ(m_pkManager->GetActiveShadowTechnique(3u), nullptr);
    ASSERT_NE(m_pkManager->GetActiveShadowClickGenerator(), nullptr);
    EXPECT_EQ(m_pkManager->GetActiveShadowClickGenerator()->GetName(), EnFixedString("EnDefaultShadowClickGenerator"));
}

TEST_F(EnShadowTest, RegisteringInAUsedSlotOrIdentifierLeavesBothTables)
{
    EnShadowTechnique* apkActive[4];
    EnShadowTechnique* apkKnown[16];
    for (u32 i = 0; i < 4; ++i)
        apkActive[i] = m_pkManager->GetActiveShadowTechnique(i);
    for (u16 i = 0; i < 16; ++i)
        apkKnown[i] = m_pkManager->GetKnownShadowTechnique(i);
    const struct
    {
        u16 uSlot, uID;
        bool bAccepted;
    } ROWS[] = {{0, 9, false}, {3, M::PCF_TECHNIQUE_ID, false}, {3, 9, true}};
    for (const auto& r : ROWS) {
        EnPointer<EnShadowTechnique> sp(new EnStandardShadowTechnique);
        EXPECT_EQ(m_pkManager->RegisterShadowTechnique(sp, r.uSlot, r.uID), r.bAccepted);
        if (r.bAccepted) {
            EXPECT_EQ(m_pkManager->GetActiveShadowTechnique(r.uSlot), sp.Get());
            EXPECT_EQ(m_pkManager->GetKnownShadowTechnique(r.uID), sp.Get());
            EXPECT_EQ(sp->GetTechniqueID(), r.uID);
            continue;
        }
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(m_pkManager->GetActiveShadowTechnique(i), apkActive[i]);
        for (u16 i = 0; i < 16; ++i)
            EXPECT_EQ(m_pkManager->GetKnownShadowTechnique(i), apkKnown[i]);
        EXPECT_EQ(sp->GetTechniqueID(), EnShadowTechnique::UNREGISTERED);
    }
}

TEST_F(EnShadowTest, UnknownClickGeneratorNamesKeepTheCurrentOne)
{
    EnShadowClickGenerator* pkCurrent = m_pkManager->GetActiveShadowClickGenerator();
    EXPECT_FALSE(m_pkManager->SetActiveShadowClickGenerator(EnFixedString("NoSuchGenerator")));
    EXPECT_EQ(m_pkManager->GetActiveShadowClickGenerator(), pkCurrent);
    // A second generator of the same name is refused.
    EnPointer<EnShadowClickGenerator> spSame(new EnDefaultShadowClickGenerator);
    EXPECT_FALSE(m_pkManager->AddShadowClickGenerator(spSame));
    EnPointer<EnShadowClickGenerator> spOther(new EnDefaultShadowClickGenerator(EnFixedString("Other")));
    EXPECT_TRUE(m_pkManager->AddShadowClickGenerator(spOther));
    EXPECT_TRUE(m_pkManager->SetActiveShadowClickGenerator(EnFixedString("Other")));
    EXPECT_EQ(m_pkManager->GetActiveShadowClickGenerator(), spOther.Get());
}

TEST_F(EnShadowTest, ANinthActiveGeneratorIsDeactivatedAndItsLightFallsBack)
{
    for (u32 i = 0; i < 8; ++i) {
        EnPointLight* pk = AddLight<EnPointLight>(EnPoint3(f32(i), 0, 0));
        EXPECT_TRUE(Generator(pk)->GetActive());
        EXPECT_EQ(pk->GetEffectType(), 5);
    }
    EnSpotLight* pkSpot = AddLight<EnSpotLight>();
    EnShadowGenerator* pkNinth = Generator(pkSpot);
    EXPECT_FALSE(pkNinth->GetActive());
    EXPECT_EQ(pkSpot->GetEffectType(), 4);
    EXPECT_EQ(m_pkManager->GetActiveShadowGenerators().GetCount(), 8u);
    EXPECT_FALSE(pkNinth->SetActive(true, false, false));
    EXPECT_EQ(pkSpot->GetEffectType(), 4);
}

TEST_F(EnShadowTest, MapsAreClampedAndCountedByLayoutAndMipmaps)
{
    EnShadowMap* pk = m_pkManager->CreateShadowMap(4096, 4096, Prefs(EnTexture::LAYOUT_SINGLE_32), nullptr,
                                                   EnTexturingProperty::CLAMP_S_CLAMP_T,
                                                   EnTexturingProperty::FILTER_NEAREST);
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetTexture()->GetWidth(), 2048u);
    EXPECT_EQ(pk->GetTexture()->GetHeight(), 2048u);
    EXPECT_EQ(m_pkManager->GetTextureMemoryInUse(), 16u * 1024u * 1024u);
    const struct
    {
        u32 uLayout, uMip, uBytes;
        bool bCube;
    } ROWS[] = {{EnTexture::LAYOUT_SINGLE_8, EnTexture::MIPMAP_NO, 64, false},
                {EnTexture::LAYOUT_COLOR_16, EnTexture::MIPMAP_NO, 128, false},
                {EnTexture::LAYOUT_PALETTE_4, EnTexture::MIPMAP_NO, 32, false},
                {EnTexture::LAYOUT_FLOAT_64, EnTexture::MIPMAP_NO, 512, false},
                {EnTexture::LAYOUT_FLOAT_128, EnTexture::MIPMAP_NO, 1024, false},
                {EnTexture::LAYOUT_DEPTH, EnTexture::MIPMAP_NO, 256, false},
                {EnTexture::LAYOUT_SINGLE_32, EnTexture::MIPMAP_DEFAULT, 341, false},
                {EnTexture::LAYOUT_SINGLE_32, EnTexture::MIPMAP_NO, 1536, true}};
    for (const auto& r : ROWS)
        EXPECT_EQ(M::ComputeTextureMemory(8, 8, r.bCube, Prefs(r.uLayout, r.uMip)), r.uBytes) << r.uLayout;
    m_pkManager->DestroyShadowMap(pk);
    EXPECT_EQ(m_pkManager->GetTextureMemoryInUse(), 0u);
    EXPECT_EQ(m_pkManager->GetShadowMapCount(), 0u);
}

TEST_F(EnShadowTest, OverTheBudgetCubeMapsGoFirstThenMapsThenNothingAndNoGeneratorStops)
{
    // Six 1024 maps (4 MiB each) and two 512 cube maps (6 MiB each), one map assigned to an active generator.
    const EnTexture::FormatPreferences k32 = Prefs(EnTexture::LAYOUT_SINGLE_32);
    std::vector<EnShadowMap*> kMaps;
    for (u32 i = 0; i < 6; ++i)
        kMaps.push_back(m_pkManager->CreateShadowMap(1024, 1024, k32, nullptr, EnTexturingProperty::CLAMP_S_CLAMP_T,
                                                     EnTexturingProperty::FILTER_NEAREST));
    for (u32 i = 0; i < 2; ++i)
        ASSERT_NE(m_pkManager->CreateShadowCubeMap(512, k32, nullptr, EnTexturingProperty::CLAMP_S_CLAMP_T,
                                                   EnTexturingProperty::FILTER_NEAREST),
                  nullptr);
    EnShadowGenerator* pkGenerator = Generator(AddLight<EnSpotLight>());
    ASSERT_TRUE(pkGenerator->AssignShadowMap(kMaps[0], nullptr, nullptr, 0));
    ASSERT_EQ(m_pkManager->GetTextureMemoryInUse(), 36u << 20);
    // 48 MiB hold 12 more; 16 more take both cube maps and then one available map.
    m_pkManager->SetTextureBudget(48u << 20);
    EnShadowMap* pkBig = m_pkManager->CreateShadowMap(2048, 2048, k32, nullptr, EnTexturingProperty::CLAMP_S_CLAMP_T,
                                                      EnTexturingProperty::FILTER_NEAREST);
    ASSERT_NE(pkBig, nullptr);
    EXPECT_EQ(m_pkManager->GetShadowCubeMapCount(), 0u);
    EXPECT_EQ(m_pkManager->GetShadowMapCount(), 6u);
    EXPECT_EQ(m_pkManager->GetTextureMemoryInUse(), 36u << 20);
    // Too much even with every 1024 map gone: null; the assigned map and its generator stay.
    m_pkManager->SetTextureBudget(20u << 20);
    EXPECT_EQ(m_pkManager->CreateShadowMap(2048, 2048, k32, nullptr, EnTexturingProperty::CLAMP_S_CLAMP_T,
                                           EnTexturingProperty::FILTER_NEAREST),
              nullptr);
    EXPECT_TRUE(pkGenerator->GetActive());
    EXPECT_EQ(pkGenerator->GetShadowMap(0), kMaps[0]);
    EXPECT_EQ(m_pkManager->GetShadowMapCount(), 2u);
    EXPECT_EQ(m_pkManager->GetTextureMemoryInUse(), 20u << 20);
    ASSERT_EQ(m_pkManager->GetAvailableShadowMaps().GetCount(), 1u);
    EXPECT_EQ(m_pkManager->GetAvailableShadowMaps().GetHeadPos()->m_pkElement, pkBig);
}

TEST_F(EnShadowTest, EnablingShadowsNeedsShaderModelTwo)
{
    m_pkManager->SetShadowsEnabled(false, false);
    EXPECT_FALSE(m_pkManager->GetActive());
    EXPECT_FALSE(m_pkManager->SetRendererShadowSupport(1, 1, 0, 0, 3, 0));
    m_pkManager->SetShadowsEnabled(true, false);
    EXPECT_FALSE(m_pkManager->GetActive());
    EXPECT_TRUE(m_pkManager->SetRendererShadowSupport(2, 0, 0, 0, 2, 0));
    m_pkManager->SetShadowsEnabled(true, false);
    EXPECT_TRUE(m_pkManager->GetActive());
    // Reporting no support turns shadows off.
    EXPECT_FALSE(m_pkManager->SetRendererShadowSupport(3, 0, 0, 0, 1, 4));
    EXPECT_FALSE(m_pkManager->GetActive());
}

//-----------------------------------------------------------------------------
// generators
//-----------------------------------------------------------------------------

TEST_F(EnShadowTest, DeactivatingKeepsOrReturnsTheMaps)
{
    for (bool bKeep : {true, false}) {
        EnShadowGenerator* pk = Generator(AddLight<EnSpotLight>());
        auto* pkClicks = static_cast<EnDefaultShadowClickGenerator*>(m_pkManager->GetActiveShadowClickGenerator());
        EnShadowMap* pkMap = pkClicks->ObtainShadowMap(pk, nullptr, 0);
        ASSERT_NE(pkMap, nullptr);
        EXPECT_EQ(pkMap->GetRenderClick()->GetGenerator(), pk);
        EXPECT_TRUE(m_pkManager->GetAvailableShadowMaps().IsEmpty());
        EXPECT_TRUE(pk->SetActive(false, false, bKeep));
        EXPECT_EQ(pk->GetShadowMap(0), bKeep ? pkMap : nullptr) << bKeep;
        EXPECT_EQ(m_pkManager->GetAvailableShadowMaps().IsEmpty(), bKeep) << bKeep;
        EXPECT_EQ(pkMap->GetRenderClick()->GetGenerator(), bKeep ? pk : nullptr) << bKeep;
        EXPECT_EQ(pk->GetAssignedLight()->GetEffectType(), 4);
        m_pkManager->RemoveShadowGenerator(pk);
        m_pkManager->DestroyAllShadowMaps();
    }
}

TEST_F(EnShadowTest, ASwitchedOffLightCannotActivate)
{
    EnSpotLight* pkLight = AddLight<EnSpotLight>(EnPoint3(0, 0, 0), false);
    EnShadowGenerator* pk = Generator(pkLight);
    EXPECT_FALSE(pk->GetActive());
    EXPECT_FALSE(pk->SetActive(true, true, false));
    EXPECT_FALSE(pk->GetActive());
    EXPECT_EQ(pkLight->GetEffectType(), 4);
    // Switched on and propagated, it activates through the light.
    pkLight->SetSwitch(true, true);
    EXPECT_TRUE(pk->GetActive());
    EXPECT_EQ(pkLight->GetEffectType(), 7);
    pkLight->SetSwitch(false, true);
    EXPECT_FALSE(pk->GetActive());
    // Without a light nothing changes.
    EnPointer<EnShadowGenerator> spBare(new EnShadowGenerator);
    EXPECT_FALSE(spBare->SetActive(false, false, false));
    EXPECT_EQ(spBare->GetFlags(), EnShadowGenerator::DEFAULT_FLAGS);
}

TEST_F(EnShadowTest, TheDefaultVisitorCollectsSwitchNodesWholeAndSkipsExclusions)
{
    EnSpotLight* pkLight = AddLight<EnSpotLight>();
    EnPointer<EnNode> spRoot(new EnNode);
    EnRenderObject* pkA = Caster(spRoot, EnPoint3(1, 0, 0));
    EnPointer<EnSwitchNode> spSwitch(new EnSwitchNode);
    Caster(spSwitch, EnPoint3(2, 0, 0));
    spRoot->AttachChild(spSwitch);
    EnPointer<EnNode> spInner(new EnNode);
    EnRenderObject* pkB = Caster(spInner, EnPoint3(3, 0, 0));
    EnRenderObject* pkCulled = Caster(spInner, EnPoint3(4, 0, 0));
    pkCulled->SetAppCulled(true);
    spRoot->AttachChild(spInner);
    EnPointer<EnNode> spGround(new EnNode);
    EnRenderObject* pkGround = Caster(spGround, EnPoint3(0, -1, 0), 10.0f);
    spRoot->AttachChild(spGround);
    pkLight->AttachAffectedNode(spRoot);
    EnShadowGenerator* pk = Generator(pkLight);
    EXPECT_TRUE(pk->AttachUnaffectedCasterNode(spGround));
    EXPECT_FALSE(pk->AttachUnaffectedCasterNode(spGround));

    EnPtrList<EnAVObject> kList;
    m_pkManager->GetShadowVisitor()->GatherCasters(pk, kList);
    std::vector<EnAVObject*> kGot;
    for (auto* pkPos = kList.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        kGot.push_back(pkPos->m_pkElement);
    EXPECT_EQ(kGot, (std::vector<EnAVObject*>{pkA, spSwitch.Get(), pkB}));
    m_pkManager->GetShadowVisitor()->GatherReceivers(pk, kList);
    EXPECT_EQ(kList.GetCount(), 4u);
    EXPECT_EQ(kList.GetTailPos()->m_pkElement, pkGround);
    pkLight->DetachAffectedNode(spRoot);
}

// The scene's culling never walks below an application-culled node, so nothing there is gathered: not below a culled
// affected node, not below a culled node inside one, not below an affected node whose parent is culled (a building
// hidden through its root while the light lists an inner node of it). The subtrees leave out the same affected
// nodes and keep serving; the receivers follow the same rule.
TEST_F(EnShadowTest, TheVisitorGathersNothingAtOrBelowAnApplicationCulledNode)
{
    EnSpotLight* pkLight = AddLight<EnSpotLight>();
    // building > inner > B, inner affected; other > C and other > group > D, other affected.
    EnPointer<EnNode> spBuilding(new EnNode);
    EnNode* pkInner = new EnNode;
    spBuilding->AttachChild(pkInner);
    EnRenderObject* pkB = Caster(pkInner, EnPoint3(1, 0, 0));
    EnPointer<EnNode> spOther(new EnNode);
    EnRenderObject* pkC = Caster(spOther, EnPoint3(2, 0, 0));
    EnNode* pkGroup = new EnNode;
    spOther->AttachChild(pkGroup);
    EnRenderObject* pkD = Caster(pkGroup, EnPoint3(3, 0, 0));
    pkLight->AttachAffectedNode(pkInner);
    pkLight->AttachAffectedNode(spOther);
    EnShadowGenerator* pk = Generator(pkLight);
    EnShadowVisitor* pkVisitor = m_pkManager->GetShadowVisitor();
    ASSERT_NE(pkVisitor, nullptr);

    // In pointer order: the light lists its affected nodes newest first.
    const auto Listed = [](const EnPtrList<EnAVObject>& kList) {
        std::vector<EnAVObject*> kGot;
        for (auto* pkPos = kList.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
            kGot.push_back(pkPos->m_pkElement);
        std::sort(kGot.begin(), kGot.end());
        return kGot;
    };
    const auto Sorted = [](std::vector<EnAVObject*> k) {
        std::sort(k.begin(), k.end());
        return k;
    };
    struct Row
    {
        const char* m_pcWhat;
        EnAVObject* m_pkCulled;
        std::vector<EnAVObject*> m_kCasters, m_kSubtrees;
    };
    const Row kRows[] = {
        {"nothing culled", nullptr, {pkB, pkC, pkD}, {pkInner, spOther}},
        {"the affected node's parent culled", spBuilding, {pkC, pkD}, {spOther}},
        {"the affected node culled", pkInner, {pkC, pkD}, {spOther}},
        {"a node inside an affected node culled", pkGroup, {pkB, pkC}, {pkInner, spOther}},
        {"a caster culled", pkC, {pkB, pkD}, {pkInner, spOther}},
        {"shown again", nullptr, {pkB, pkC, pkD}, {pkInner, spOther}},
    };
    for (const Row& kRow : kRows) {
        if (kRow.m_pkCulled)
            kRow.m_pkCulled->SetAppCulled(true);
        EnPtrList<EnAVObject> kList;
        pkVisitor->GatherCasters(pk, kList);
        EXPECT_EQ(Listed(kList), Sorted(kRow.m_kCasters)) << kRow.m_pcWhat;
        pkVisitor->GatherReceivers(pk, kList);
        EXPECT_EQ(Listed(kList), Sorted(kRow.m_kCasters)) << kRow.m_pcWhat << ", receivers";
        EXPECT_TRUE(pkVisitor->GatherCasterSubtrees(pk, kList)) << kRow.m_pcWhat;
        EXPECT_EQ(Listed(kList), Sorted(kRow.m_kSubtrees)) << kRow.m_pcWhat;
        if (kRow.m_pkCulled)
            kRow.m_pkCulled->SetAppCulled(false);
    }
    pkLight->DetachAffectedNode(pkInner);
    pkLight->DetachAffectedNode(spOther);
}

//-----------------------------------------------------------------------------
// the scene-file record
//-----------------------------------------------------------------------------

namespace
{
// A file holding one generator without a light: the header, the class, the optional string table and the body.
std::vector<u8> GeneratorFile(u32 uVersion, u32 uUser, const std::vector<std::string>& kStrings, u32 uTechnique)
{
    EnEsfBuilder kBody;
    kBody.U32(uTechnique).U16(EnShadowGenerator::DEFAULT_FLAGS).U32(0).U32(0).U32(0xFFFFFFFFu).F32(0.25f);
    if (uUser >= 16777216)
        kBody.F32(0.5f);
    kBody.U16(256);
    if (uVersion >= 0x14030007)
        kBody.F32(1.0f).F32(2.0f).F32(3.0f);
    EnEsfBuilder b;
    b.Header(uVersion, 1, 1, uUser).U16(1).Sized("EnShadowGenerator").U16(0);
    if (uVersion >= 0x14020005)
        b.U32(u32(kBody.m_kBytes.size()));
    if (uVersion >= 0x14010001) {
        size_t uLongest = 0;
        for (const std::string& k : kStrings)
            uLongest = std::max(uLongest, k.size());
        b.U32(u32(kStrings.size())).U32(u32(uLongest));
        for (const std::string& k : kStrings)
            b.Sized(k);
    }
    b.U32(0);
    b.m_kBytes.insert(b.m_kBytes.end(), kBody.m_kBytes.begin(), kBody.m_kBytes.end());
    return b.TopObject().m_kBytes;
}
} // namespace

TEST_F(EnShadowTest, AGeneratorSavesAndLoadsWithItsLightListsAndTechnique)
{
    EnPointer<EnNode> spRoot(new EnNode);
    EnPointer<EnNode> spCasters(new EnNode), spReceivers(new EnNode);
    spRoot->AttachChild(spCasters);
    spRoot->AttachChild(spReceivers);
    EnPointer<EnSpotLight> spLight(new EnSpotLight);
    spRoot->AttachChild(spLight);
    EnPointer<EnShadowGenerator> spSaved(new EnShadowGenerator(spLight));
    spSaved->SetShadowTechnique(m_pkManager->GetKnownShadowTechnique(M::PCF_TECHNIQUE_ID));
    spSaved->AttachUnaffectedCasterNode(spCasters);
    spSaved->AttachUnaffectedReceiverNode(spReceivers);
    spSaved->SetDepthBias(0.125f);
    spSaved->SetSlopeBias(0.75f);
    spSaved->SetSizeHint(512);
    spSaved->SetNearDistance(1.5f);
    spSaved->SetFarDistance(40.0f);
    spSaved->SetDirectionalExtent(12.0f);
    spSaved->SetStatic(true);
    const std::vector<u8> kFile = EnSaveObjects({spRoot, spSaved});
    ASSERT_FALSE(kFile.empty());

    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile));
    auto* pk = EnDynamicCast<EnShadowGenerator>(kStream.GetObjectAt(1));
    ASSERT_NE(pk, nullptr);
    m_kGenerators.emplace_back(pk);
    EXPECT_EQ(pk->GetShadowTechnique(), m_pkManager->GetKnownShadowTechnique(M::PCF_TECHNIQUE_ID));
    EXPECT_EQ(pk->GetFlags(), spSaved->GetFlags());
    EXPECT_EQ(pk->GetDepthBias(), 0.125f);
    EXPECT_EQ(pk->GetSlopeBias(), 0.75f);
    EXPECT_EQ(pk->GetSizeHint(), 512);
    EXPECT_EQ(pk->GetNearDistance(), 1.5f);
    EXPECT_EQ(pk->GetFarDistance(), 40.0f);
    EXPECT_EQ(pk->GetDirectionalExtent(), 12.0f);
    auto* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_EQ(pk->GetUnaffectedCasterNodeList().GetHeadPos()->m_pkElement, pkRoot->GetAt(0));
    EXPECT_EQ(pk->GetUnaffectedReceiverNodeList().GetHeadPos()->m_pkElement, pkRoot->GetAt(1));
    // Linking registered it with the manager and tied it to its light.
    ASSERT_NE(pk->GetAssignedLight(), nullptr);
    EXPECT_EQ(pk->GetAssignedLight(), pkRoot->GetAt(2));
    EXPECT_EQ(EnShadowGenerator::GetFromEffect(pk->GetAssignedLight()), pk);
    EXPECT_EQ(pk->GetAssignedLight()->GetEffectType(), 7);
    EXPECT_EQ(m_pkManager->GetShadowGenerators().GetTailPos()->m_pkElement, pk);
    EXPECT_TRUE(pk->IsEqual(pk));
    EXPECT_FALSE(pk->IsEqual(spSaved));
}

TEST_F(EnShadowTest, OlderFilesLeaveDistancesAndSlopeBiasZeroAndUnknownTechniquesFallBack)
{
    const struct
    {
        u32 uVersion, uUser;
        f32 fSlope, fNear, fFar, fExtent;
    } ROWS[] = {{0x14030007, 16777216, 0.5f, 1.0f, 2.0f, 3.0f},
                {0x14030006, 16777216, 0.5f, 0.0f, 0.0f, 0.0f},
                {0x14060000, 16777215, 0.0f, 1.0f, 2.0f, 3.0f}};
    for (const auto& r : ROWS) {
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, GeneratorFile(r.uVersion, r.uUser, {"NoSuchTechnique"}, 0)))
            << std::hex << r.uVersion;
        auto* pk = EnDynamicCast<EnShadowGenerator>(kStream.GetObjectAt(0));
        ASSERT_NE(pk, nullptr);
        m_kGenerators.emplace_back(pk);
        EXPECT_EQ(pk->GetDepthBias(), 0.25f);
        EXPECT_EQ(pk->GetSlopeBias(), r.fSlope) << std::hex << r.uVersion;
        EXPECT_EQ(pk->GetNearDistance(), r.fNear) << std::hex << r.uVersion;
        EXPECT_EQ(pk->GetFarDistance(), r.fFar);
        EXPECT_EQ(pk->GetDirectionalExtent(), r.fExtent);
        EXPECT_EQ(pk->GetSizeHint(), 256);
        EXPECT_EQ(pk->GetShadowTechnique(), m_pkManager->GetActiveShadowTechnique(0u));
    }
    // With slot 0 empty, the first slot that holds a technique.
    m_pkManager->SetActiveShadowTechnique(0, nullptr);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, GeneratorFile(0x14060000, 16777216, {}, 0xFFFFFFFFu)));
    auto* pk = EnDynamicCast<EnShadowGenerator>(kStream.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    m_kGenerators.emplace_back(pk);
    EXPECT_EQ(pk->GetShadowTechnique(), m_pkManager->GetActiveShadowTechnique(1u));
    // Cut files fail cleanly.
    const std::vector<u8> kWhole = GeneratorFile(0x14060000, 16777216, {}, 0xFFFFFFFFu);
    for (size_t uCut : {size_t(4), size_t(10), size_t(20)}) {
        std::vector<u8> kShort(kWhole.begin(), kWhole.end() - long(uCut));
        EnStream kBad;
        EXPECT_FALSE(EnLoadObjects(kBad, kShort)) << uCut;
    }
}

//-----------------------------------------------------------------------------
// maps and clicks
//-----------------------------------------------------------------------------

TEST_F(EnShadowTest, DepthLayoutMapsDrawIntoTheirTextureAsDepthBuffer)
{
    EnShadowMap* pk = m_pkManager->CreateShadowMap(256, 256, Prefs(EnTexture::LAYOUT_DEPTH), nullptr,
                                                   EnTexturingProperty::CLAMP_S_CLAMP_T,
                                                   EnTexturingProperty::FILTER_NEAREST);
    ASSERT_NE(pk, nullptr);
    EnRenderTargetGroup* pkGroup = pk->GetRenderClick()->GetRenderTargetGroup();
    ASSERT_NE(pkGroup, nullptr);
    EXPECT_EQ(pkGroup->GetBufferCount(), 0u);
    ASSERT_NE(pkGroup->GetDepthStencilBuffer(), nullptr);
    EXPECT_EQ(pkGroup->GetDepthStencilBuffer()->GetRendererData(), pk->GetTexture()->GetBuffer()->GetRendererData());
    // A colour layout draws into the texture with a depth buffer of its own size.
    EnShadowMap* pkColour = m_pkManager->CreateShadowMap(256, 256, Prefs(EnTexture::LAYOUT_SINGLE_32), nullptr,
                                                         EnTexturingProperty::WRAP_S_WRAP_T,
                                                         EnTexturingProperty::FILTER_BILERP);
    ASSERT_NE(pkColour, nullptr);
    EnRenderTargetGroup* pkColourGroup = pkColour->GetRenderClick()->GetRenderTargetGroup();
    EXPECT_EQ(pkColourGroup->GetBuffer(0), pkColour->GetTexture()->GetBuffer());
    EXPECT_EQ(pkColourGroup->GetDepthStencilWidth(), 256u);
    EXPECT_EQ(pkColour->GetClampMode(), EnTexturingProperty::WRAP_S_WRAP_T);
    EXPECT_EQ(pkColour->GetFilterMode(), EnTexturingProperty::FILTER_BILERP);
    EXPECT_EQ(pkColour->GetMaxAnisotropy(), 1u);
    EXPECT_EQ(pkColour->GetRenderClick()->GetClearMode(), EnRenderer::CLEAR_ALL);
    EXPECT_EQ(pkColour->GetRenderClick()->GetValidator(), m_pkManager->GetClickValidator());
}

TEST_F(EnShadowTest, ACubeMapWithoutAFifthDepthBufferIsReleasedWholeAndItsNodeDropped)
{
    m_spRenderer->m_bNoSharing = true;
    m_spRenderer->m_uLeft = 4;
    const u32 uFree = EnShadowCubeMapPool::GetFreeCount();
    EXPECT_EQ(m_pkManager->CreateShadowCubeMap(128, Prefs(EnTexture::LAYOUT_SINGLE_32), nullptr,
                                               EnTexturingProperty::CLAMP_S_CLAMP_T,
                                               EnTexturingProperty::FILTER_NEAREST),
              nullptr);
    EXPECT_EQ(m_spRenderer->m_uLeft, 0u);
    EXPECT_EQ(m_pkManager->GetShadowCubeMapCount(), 0u);
    EXPECT_EQ(EnShadowCubeMapPool::GetFreeCount(), uFree == 0 ? EnShadowCubeMapPool::BLOCK_NODES : uFree);
    EXPECT_EQ(m_pkManager->GetTextureMemoryInUse(), 0u);
    EXPECT_TRUE(m_pkManager->GetAvailableShadowCubeMaps().IsEmpty());
    // With depth buffers it works, one per face.
    m_spRenderer->m_uLeft = 6;
    EnShadowCubeMap* pk = m_pkManager->CreateShadowCubeMap(128, Prefs(EnTexture::LAYOUT_SINGLE_32), nullptr,
                                                           EnTexturingProperty::CLAMP_S_CLAMP_T,
                                                           EnTexturingProperty::FILTER_NEAREST);
    ASSERT_NE(pk, nullptr);
    for (u32 f = 0; f < 6; ++f)
        EXPECT_EQ(pk->GetFaceClick(f)->GetRenderTargetGroup()->GetBuffer(0), pk->GetCubeMap()->GetFaceBuffer(f));
    EXPECT_EQ(m_pkManager->GetTextureMemoryInUse(), 128u * 128u * 6u * 4u);
}

TEST_F(EnShadowTest, TheValidatorSkipsLightsThatLightNothingVisible)
{
    EnPointer<EnShadowClickValidator> spValidator(new EnShadowClickValidator);
    EnSpotLight* pkLight = AddLight<EnSpotLight>();
    EnShadowGenerator* pk = Generator(pkLight);
    EnPointer<EnShadowRenderClick> spClick(new EnShadowRenderClick);
    spClick->SetGenerator(pk);
    spClick->SetClickFlag(EnShadowRenderClick::FLAG_NEEDS_RENDERING, false);
    // No camera or culling process: rendered.
    EXPECT_TRUE(spValidator->ValidateClick(spClick, 1));
    EXPECT_TRUE(spClick->GetNeedsRendering());
    EnPointer<EnCamera> spCamera(new EnCamera);
    EnPointer<EnTestCuller> spCuller(new EnTestCuller);
    spCuller->SetModeFlag(5);
    spValidator->SetCamera(spCamera);
    spValidator->SetCullingProcess(spCuller);
    EXPECT_FALSE(spValidator->ValidateClick(spClick, 2));
    EXPECT_EQ(spCuller->GetModeFlag(), 5);
    spClick->SetClickFlag(EnShadowRenderClick::FLAG_SKIP_VALIDATION, true);
    EXPECT_TRUE(spValidator->ValidateClick(spClick, 3));
    // A plain click is always rendered.
    EnPointer<EnViewRenderClick> spPlain(new EnViewRenderClick);
    EXPECT_TRUE(spValidator->ValidateClick(spPlain, 4));
    EXPECT_TRUE(spValidator->ValidateClick(nullptr, 4));
}

TEST_F(EnShadowTest, ASwapProcessorWithoutMaterialPassesTheListOn)
{
    EnPointer<EnMaterialSwapProcessor> sp(new EnMaterialSwapProcessor);
    EnPointer<EnRenderObject> spA(new EnRenderObject), spB(new EnRenderObject);
    EnRenderObjectList kIn{spA.Get(), spB.Get()}, kOut;
    sp->PreProcessList(&kIn, &kOut, nullptr);
    EXPECT_EQ(kOut, kIn);
    EXPECT_EQ(sp->GetMaterialExtraData(), 0xFFFFFFFFu);
}

//-----------------------------------------------------------------------------
// click generators
//-----------------------------------------------------------------------------

TEST_F(EnShadowTest, NinePointLightsKeepTheEightNearestAndDirectionalLightsRankFirst)
{
    EnPointer<EnCamera> spCamera(new EnCamera);
    spCamera->UpdateWorldData();
    m_pkManager->SetSceneCamera(spCamera);
    std::vector<EnShadowGenerator*> kPoint;
    // Registered far to near, so that each new one beyond eight finds the list full.
    for (u32 i = 0; i < 9; ++i) {
        kPoint.push_back(Generator(AddLight<EnPointLight>(EnPoint3(f32(10 - i), 0, 0))));
        kPoint.back()->SetSizeHint(64);
    }
    EXPECT_FALSE(kPoint[8]->GetActive());
    m_pkManager->GetShadowRenderClicks();
    for (u32 i = 0; i < 9; ++i)
        EXPECT_EQ(kPoint[i]->GetActive(), i != 0) << i;
    EXPECT_EQ(kPoint[0]->GetShadowMapCount(), 0u);
    EXPECT_EQ(kPoint[8]->GetShadowMapCount(), 1u);
    EXPECT_EQ(m_pkManager->GetShadowRenderClicks().GetCount(), 8u * 6u);
    // A far directional light outranks every point light.
    EnDirectionalLight* pkSun = AddLight<EnDirectionalLight>(EnPoint3(1000, 0, 0));
    EnShadowGenerator* pkSunShadow = Generator(pkSun);
    pkSunShadow->SetSizeHint(64);
    EXPECT_FALSE(pkSunShadow->GetActive());
    m_pkManager->GetShadowRenderClicks();
    EXPECT_TRUE(pkSunShadow->GetActive());
    EXPECT_EQ(pkSun->GetEffectType(), 6);
    EXPECT_FALSE(kPoint[1]->GetActive());
    EXPECT_EQ(kPoint[1]->GetShadowMapCount(), 0u);
}

TEST_F(EnShadowTest, ASpotLightWithoutCastersGetsAutomaticNearAndFarZero)
{
    EnShadowGenerator* pk = Generator(AddLight<EnSpotLight>());
    pk->SetNearDistance(5.0f);
    pk->SetFarDistance(50.0f);
    m_pkManager->GetShadowRenderClicks();
    EXPECT_EQ(pk->GetNearDistance(), 0.0f);
    EXPECT_EQ(pk->GetFarDistance(), 0.0f);
}

TEST_F(EnShadowTest, ASmallTurnOfADirectionalLightKeepsItsCamera)
{
    EnDirectionalLight* pkSun = AddLight<EnDirectionalLight>();
    EnPointer<EnNode> spRoot(new EnNode);
    Caster(spRoot, EnPoint3(0, 0, 0), 10.0f);
    pkSun->AttachAffectedNode(spRoot);
    EnShadowGenerator* pk = Generator(pkSun);
    m_pkManager->GetShadowRenderClicks();
    EnCamera* pkCamera = pk->GetShadowMap(0)->GetRenderClick()->GetShadowView()->GetCamera();
    // Automatic near, far and extent from the caster sphere: R, 3R, R.
    EXPECT_FLOAT_EQ(pkCamera->GetViewFrustum().m_fNear, 10.0f);
    EXPECT_FLOAT_EQ(pkCamera->GetViewFrustum().m_fFar, 30.0f);
    EXPECT_TRUE(pkCamera->GetViewFrustum().m_bOrtho);
    const EnPoint3 kBefore = pkCamera->GetWorldLocation();
    EnMatrix3 kTurn;
    kTurn.MakeZRotation(1e-8f);
    pkSun->SetRotate(kTurn);
    pkSun->UpdateWorldData();
    m_pkManager->GetShadowRenderClicks();
    EXPECT_EQ(pkCamera->GetWorldLocation(), kBefore);
    kTurn.MakeZRotation(0.5f);
    pkSun->SetRotate(kTurn);
    pkSun->UpdateWorldData();
    m_pkManager->GetShadowRenderClicks();
    EXPECT_NE(pkCamera->GetWorldLocation(), kBefore);
    pkSun->DetachAffectedNode(spRoot);
}

//-----------------------------------------------------------------------------
// techniques
//-----------------------------------------------------------------------------

TEST_F(EnShadowTest, TheVSMBlurTargetGrowsOnceAndScalesSmallerMaps)
{
    auto* pkVSM = static_cast<EnVSMShadowTechnique*>(m_pkManager->GetKnownShadowTechnique(M::VSM_TECHNIQUE_ID));
    const EnTexture::FormatPreferences kPrefs = pkVSM->GetShadowMapFormatPreferences();
    EnShadowMap* pkBig = m_pkManager->CreateShadowMap(1024, 1024, kPrefs, nullptr, EnTexturingProperty::CLAMP_S_CLAMP_T,
                                                      EnTexturingProperty::FILTER_NEAREST);
    EnShadowMap* pkSmall = m_pkManager->CreateShadowMap(512, 512, kPrefs, nullptr,
                                                        EnTexturingProperty::CLAMP_S_CLAMP_T,
                                                        EnTexturingProperty::FILTER_NEAREST);
    ASSERT_TRUE(pkBig && pkSmall);
    EXPECT_EQ(pkVSM->GetBlurTargetWidth(), 512.0f);
    pkVSM->AppendPostProcessClicks(pkBig, m_pkManager->GetActiveShadowClickGenerator());
    EXPECT_EQ(pkVSM->GetBlurTargetWidth(), 1024.0f);
    EXPECT_EQ(pkVSM->GetBlurTargetHeight(), 1024.0f);
    EXPECT_EQ(pkVSM->GetBlurTextureCreations(), 1u);
    EXPECT_EQ(pkVSM->GetLastScaleX(), 1.0f);
    pkVSM->AppendPostProcessClicks(pkSmall, m_pkManager->GetActiveShadowClickGenerator());
    EXPECT_EQ(pkVSM->GetBlurTargetWidth(), 1024.0f);
    EXPECT_EQ(pkVSM->GetBlurTextureCreations(), 1u);
    EXPECT_EQ(pkVSM->GetLastScaleX(), 0.5f);
    EXPECT_EQ(pkVSM->GetLastScaleY(), 0.5f);
    ASSERT_NE(pkVSM->GetBlurTexture(), nullptr);
    EXPECT_EQ(pkVSM->GetBlurTexture()->GetWidth(), 1024u);
}

TEST_F(EnShadowTest, TheVSMBlurPassesCopyThenModulateWithoutDepthTestOnBothFaces)
{
    EnShadowGenerator* pk = Generator(AddLight<EnSpotLight>());
    pk->SetShadowTechnique(m_pkManager->GetKnownShadowTechnique(M::VSM_TECHNIQUE_ID));
    pk->SetSizeHint(256);
    EnShadowManager::ClickList& kClicks = m_pkManager->GetShadowRenderClicks();
    ASSERT_EQ(kClicks.GetCount(), 3u) << "the map's click, then the two blur passes";
    auto Pass = [&](u32 uIndex) {
        auto* pkPos = kClicks.GetHeadPos();
        for (u32 i = 0; i < uIndex; ++i)
            pkPos = pkPos->m_pkNext;
        auto* pkClick = static_cast<EnViewRenderClick*>(pkPos->m_pkElement);
        return static_cast<EnScreenFillingRenderView*>(pkClick->GetViews().GetHeadPos()->m_pkElement);
    };
    for (u32 uPass = 1; uPass <= 2; ++uPass) {
        EnScreenFillingRenderView* pkView = Pass(uPass);
        auto* pkTexturing = static_cast<EnTexturingProperty*>(pkView->GetProperty(EnProperty::TEXTURING));
        ASSERT_NE(pkTexturing, nullptr);
        EXPECT_EQ(pkTexturing->GetApplyMode(), uPass == 1 ? 0u : 2u) << "replace, then modulate";
        auto* pkDepth = static_cast<EnZBufferProperty*>(pkView->GetProperty(EnProperty::ZBUFFER));
        ASSERT_NE(pkDepth, nullptr);
        EXPECT_FALSE(pkDepth->GetZBufferTest());
        EXPECT_FALSE(pkDepth->GetZBufferWrite());
        auto* pkStencil = static_cast<EnStencilProperty*>(pkView->GetProperty(EnProperty::STENCIL));
        ASSERT_NE(pkStencil, nullptr);
        EXPECT_EQ(pkStencil->GetDrawMode(), u16(EnStencilProperty::DRAW_BOTH));
        // The quad's state follows at once.
        EnPropertyState* pkState = pkView->GetScreenFillingQuad()->GetPropertyState();
        ASSERT_NE(pkState, nullptr);
        EXPECT_EQ(pkState->GetProperty(EnProperty::ZBUFFER), pkDepth);
        const EnTexturingProperty::Map* pkBase = pkTexturing->GetMap(EnTexturingProperty::BASE_INDEX);
        ASSERT_NE(pkBase, nullptr);
        if (uPass == 1) {
            EXPECT_EQ(pkBase->m_pkTransform, nullptr);
            continue;
        }
        // The 256 map read back from the 512 blur target: scale (0.5, -0.5) about the centre.
        ASSERT_NE(pkBase->m_pkTransform, nullptr);
        EXPECT_EQ(pkBase->m_pkTransform->m_afScale[0], 0.5f);
        EXPECT_EQ(pkBase->m_pkTransform->m_afScale[1], -0.5f);
        EXPECT_EQ(pkBase->m_pkTransform->m_afCenter[0], 0.5f);
    }
    const EnRectF& v = static_cast<EnViewRenderClick*>(kClicks.GetHeadPos()->m_pkNext->m_pkElement)->GetViewport();
    EXPECT_EQ(v, (EnRectF{0.0f, 0.5f, 1.0f, 0.5f}));
}

TEST_F(EnShadowTest, AVSMPointLightIsNeverBlurredAndWritesDepthToColor)
{
    auto* pkVSM = static_cast<EnVSMShadowTechnique*>(m_pkManager->GetKnownShadowTechnique(M::VSM_TECHNIQUE_ID));
    EnShadowGenerator* pk = Generator(AddLight<EnPointLight>());
    pk->SetShadowTechnique(pkVSM);
    pk->SetSizeHint(256);
    m_pkManager->GetShadowRenderClicks();
    ASSERT_EQ(pk->GetShadowMapCount(), 1u);
    EXPECT_TRUE(pk->GetShadowMap(0)->IsCubeMap());
    EXPECT_EQ(pkVSM->GetBlurTextureCreations(), 0u);
    EXPECT_EQ(pkVSM->GetBlurTexture(), nullptr);
    EXPECT_EQ(pk->GetShadowMap(0)->GetFilterMode(), EnTexturingProperty::FILTER_BILERP);
    EXPECT_STREQ(pkVSM->GetWriteFragmentName(EnShadowTechnique::LIGHT_POINT).GetString(), "WriteDepthToColor");
}

TEST_F(EnShadowTest, DepthTextureRenderersTurnSingleChannelMapsIntoDepthMaps)
{
    EnShadowTechnique* pkStandard = m_pkManager->GetKnownShadowTechnique(M::STANDARD_TECHNIQUE_ID);
    EnShadowTechnique* pkVSM = m_pkManager->GetKnownShadowTechnique(M::VSM_TECHNIQUE_ID);
    EXPECT_EQ(pkStandard->GetShadowMapFormatPreferences().m_ePixelLayout, EnTexture::LAYOUT_SINGLE_32);
    m_spRenderer->SetCapabilities(EnRenderer::CAPS_NONPOW2_TEXT | EnShadowTechnique::CAPS_DEPTH_TEXTURES);
    EXPECT_EQ(pkStandard->GetShadowMapFormatPreferences().m_ePixelLayout, EnTexture::LAYOUT_DEPTH);
    EXPECT_EQ(pkVSM->GetShadowMapFormatPreferences().m_ePixelLayout, EnTexture::LAYOUT_FLOAT_64);
    // From then on, also without the flag.
    m_spRenderer->SetCapabilities(EnRenderer::CAPS_NONPOW2_TEXT);
    EXPECT_EQ(pkStandard->GetShadowMapFormatPreferences().m_ePixelLayout, EnTexture::LAYOUT_DEPTH);
}

TEST_F(EnShadowTest, VarianceMapsAreReadFiltered)
{
    EnPointer<EnShadowTechnique> spVSM(new EnVSMShadowTechnique);
    EnPointer<EnShadowTechnique> spBase(new EnStandardShadowTechnique);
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

TEST_F(EnShadowTest, StandardAndPCFMapsSampleNearestAndVSMMapsBilinear)
{
    const struct
    {
        u16 uID;
        EnTexturingProperty::EFilterMode eFilter;
    } ROWS[] = {{M::STANDARD_TECHNIQUE_ID, EnTexturingProperty::FILTER_NEAREST},
                {M::PCF_TECHNIQUE_ID, EnTexturingProperty::FILTER_NEAREST},
                {M::VSM_TECHNIQUE_ID, EnTexturingProperty::FILTER_BILERP}};
    for (const auto& r : ROWS) {
        EnShadowMap* pk = m_pkManager->CreateShadowMap(64, 64, Prefs(EnTexture::LAYOUT_SINGLE_32), nullptr,
                                                       EnTexturingProperty::CLAMP_S_CLAMP_T,
                                                       EnTexturingProperty::FILTER_NEAREST_MIPNEAREST);
        ASSERT_NE(pk, nullptr);
        m_pkManager->GetKnownShadowTechnique(r.uID)->SetShadowMapFilter(pk);
        EXPECT_EQ(pk->GetFilterMode(), r.eFilter) << r.uID;
        EXPECT_EQ(pk->GetClampMode(), EnTexturingProperty::CLAMP_S_CLAMP_T);
    }
}

//-----------------------------------------------------------------------------
// pools
//-----------------------------------------------------------------------------

TEST(EnShadowMapNodePool, FourThreadsTakeAndGiveNodesWithoutLosingAny)
{
    EnTestEngineScope kEngine;
    auto Run = []() {
        std::vector<EnShadowMapPool::Node*> k2D;
        std::vector<EnShadowCubeMapPool::Node*> kCube;
        for (u32 uRound = 0; uRound < 50; ++uRound) {
            for (u32 i = 0; i < 40; ++i) {
                k2D.push_back(EnShadowMapPool::Take());
                kCube.push_back(EnShadowCubeMapPool::Take());
            }
            for (EnShadowMapPool::Node* pk : k2D) {
                EXPECT_FALSE(pk->m_kMap.IsCubeMap());
                EnShadowMapPool::Give(pk);
            }
            for (EnShadowCubeMapPool::Node* pk : kCube) {
                EXPECT_EQ(EnShadowCubeMapPool::FromMap(&pk->m_kMap), pk);
                EnShadowCubeMapPool::Give(pk);
            }
            k2D.clear();
            kCube.clear();
        }
    };
    std::vector<std::thread> kThreads;
    for (u32 t = 0; t < 4; ++t)
        kThreads.emplace_back(Run);
    for (std::thread& k : kThreads)
        k.join();
    // 160 nodes at most were out at once: one block of each pool holds them.
    EXPECT_EQ(EnShadowMapPool::GetFreeCount(), EnShadowMapPool::GetBlockCount() * 256);
    EXPECT_EQ(EnShadowCubeMapPool::GetFreeCount(), EnShadowCubeMapPool::GetBlockCount() * 640);
    EXPECT_EQ(EnShadowMapPool::GetBlockCount(), 1u);
    EnShadowMapPool::Teardown();
    EnShadowCubeMapPool::Teardown();
    EXPECT_EQ(EnShadowMapPool::GetBlockCount(), 0u);
}

//-----------------------------------------------------------------------------
// a frame
//-----------------------------------------------------------------------------

TEST_F(EnShadowTest, ASpotLightDrawsItsThreeCastersIntoItsMapBeforeTheScene)
{
    EnSpotLight* pkLight = AddLight<EnSpotLight>(EnPoint3(0, 0, 20));
    pkLight->SetSpotAngle(30.0f);
    EnPointer<EnNode> spRoot(new EnNode);
    std::vector<EnRenderObject*> kCasters;
    for (u32 i = 0; i < 3; ++i)
        kCasters.push_back(Caster(spRoot, EnPoint3(f32(i) * 2.0f, 0, 0)));
    EnPointer<EnNode> spGroundNode(new EnNode);
    EnRenderObject* pkGround = Caster(spGroundNode, EnPoint3(0, 0, -1), 20.0f);
    spRoot->AttachChild(spGroundNode);
    pkLight->AttachAffectedNode(spRoot);
    EnShadowGenerator* pk = Generator(pkLight);
    pk->SetSizeHint(512);
    pk->AttachUnaffectedCasterNode(spGroundNode);

    auto Frame = [&]() {
        M::ClickList& kClicks = m_pkManager->GetShadowRenderClicks();
        EnPointer<EnDefaultClickRenderStep> spStep(new EnDefaultClickRenderStep);
        for (auto* pkPos = kClicks.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
            spStep->GetRenderClicks().AddTail(pkPos->m_pkElement);
        EnPointer<EnRenderFrame> spFrame(new EnRenderFrame);
        spFrame->AppendRenderStep(spStep);
        m_spRenderer->ClearRecords();
        spFrame->Draw();
        spFrame->Display();
        return kClicks.GetCount();
    };
    EXPECT_EQ(Frame(), 1u);
    ASSERT_EQ(pk->GetShadowMapCount(), 1u);
    EnShadowMap* pkMap = pk->GetShadowMap(0);
    EXPECT_EQ(pkMap->GetTexture()->GetWidth(), 512u);
    std::vector<const EnRenderObject*> kDrawn;
    for (u32 i = 0; i < m_spRenderer->GetRecordCount(); ++i)
        if (m_spRenderer->GetRecord(i).m_eCall == R::CALL_RENDER_IMMEDIATE)
            kDrawn.push_back(m_spRenderer->GetRecord(i).m_pkObject);
    EXPECT_EQ(kDrawn, (std::vector<const EnRenderObject*>{kCasters[0], kCasters[1], kCasters[2]}));
    EXPECT_EQ(Count(R::CALL_BEGIN_TARGET), 1u);
    EXPECT_FALSE(pkMap->GetRenderClick()->GetNeedsRendering());
    // The camera sits at the light with the spot cone's frustum.
    EnCamera* pkCamera = pkMap->GetRenderClick()->GetShadowView()->GetCamera();
    EXPECT_EQ(pkCamera->GetWorldLocation(), EnPoint3(0, 0, 20));
    EXPECT_NEAR(pkCamera->GetViewFrustum().m_fRight, std::tan(30.0f * 3.1415927f / 180.0f), 1e-6f);
    (void)pkGround;

    // A static generator keeps its click out until a map is marked dirty.
    pk->SetStatic(true);
    EXPECT_EQ(Frame(), 0u);
    pk->MarkShadowMapsDirty();
    EXPECT_EQ(Frame(), 1u);
    EXPECT_EQ(Frame(), 0u);
    pk->SetStatic(false);
    EXPECT_EQ(Frame(), 1u);
    // Switching the light off removes the click from the next frame.
    pkLight->SetSwitch(false);
    EXPECT_EQ(Frame(), 0u);
    pkLight->DetachAffectedNode(spRoot);
}

//-----------------------------------------------------------------------------
// parallel splits
//-----------------------------------------------------------------------------

namespace
{
class EnPSSMTest : public EnShadowTest
{
protected:
    void SetUp() override
    {
        EnShadowTest::SetUp();
        m_spClicks = new EnPSSMShadowClickGenerator;
        ASSERT_TRUE(m_pkManager->SetActiveShadowClickGenerator(m_spClicks.Get()));
        m_spCamera = new EnCamera;
        m_spCamera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false));
        m_spCamera->UpdateWorldData();
        m_pkManager->SetSceneCamera(m_spCamera);
        m_pkSun = AddLight<EnDirectionalLight>();
        m_pkGenerator = Generator(m_pkSun);
        m_pkGenerator->SetSizeHint(512);
        EnPSSMShadowClickGenerator::SetDesignatedGenerator(m_pkGenerator);
    }
    void TearDown() override
    {
        EnPSSMShadowClickGenerator::SetDesignatedGenerator(nullptr);
        m_spClicks = nullptr;
        EnShadowTest::TearDown();
    }
    EnPSSMConfiguration* Configuration() { return m_spClicks->GetConfiguration(m_pkGenerator, true); }

    EnPointer<EnPSSMShadowClickGenerator> m_spClicks;
    EnPointer<EnCamera> m_spCamera;
    EnDirectionalLight* m_pkSun = nullptr;
    EnShadowGenerator* m_pkGenerator = nullptr;
};
} // namespace

TEST_F(EnPSSMTest, FourSlicesSplitHalfwayBetweenUniformAndLogarithmic)
{
    EXPECT_TRUE(EnPSSMShadowClickGenerator::IsPSSMGenerator(m_pkGenerator, m_pkSun));
    EXPECT_EQ(m_pkManager->GetShadowRenderClicks().GetCount(), 1u);
    const std::vector<f32>& d = Configuration()->GetSplitDistances();
    const f32 EXPECTED[5] = {1.0f, 14.456f, 30.25f, 53.436f, 100.0f};
    ASSERT_EQ(d.size(), 5u);
    for (u32 i = 0; i < 5; ++i)
        EXPECT_NEAR(d[i], EXPECTED[i], 0.0005f) << i;
    // The shaders see the inner splits, padded with the largest float.
    const std::vector<f32>& s = Configuration()->GetShaderSplitDistances();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_NEAR(s[0], 14.456f, 0.0005f);
    EXPECT_EQ(s[3], 3.4028235e+38f);
    EnShadowRenderClick* pkClick = m_pkGenerator->GetShadowMap(0)->GetRenderClick();
    EXPECT_EQ(pkClick->GetViews().GetCount(), 4u);
    // Four slices: row 0 (bottom) slices 3 and 2, row 1 slices 1 and 0.
    const std::vector<EnRectF>& v = Configuration()->GetSliceViewports();
    EXPECT_EQ(v[3], (EnRectF{0.0f, 0.5f, 0.5f, 0.0f}));
    EXPECT_EQ(v[2], (EnRectF{0.5f, 1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(v[1], (EnRectF{0.0f, 0.5f, 1.0f, 0.5f}));
    EXPECT_EQ(v[0], (EnRectF{0.5f, 1.0f, 1.0f, 0.5f}));
    f32 af[16];
    EXPECT_TRUE(m_pkGenerator->GetShaderConstant(af, sizeof af, EnPSSMShadowClickGenerator::CONSTANT_ATLAS_VIEWPORTS,
                                                 nullptr));
    EXPECT_EQ(af[0], 2.0f);
    EXPECT_EQ(af[2], -0.5f);
    EXPECT_EQ(af[3], 0.0f);
    EXPECT_TRUE(m_pkGenerator->GetShaderConstant(af, 4, EnShadowGenerator::CONSTANT_SHADOW_SLOPE_BIAS, nullptr));
    EXPECT_FALSE(m_pkGenerator->GetShaderConstant(af, 16, 99, nullptr));
}

TEST_F(EnPSSMTest, OneSliceIsThePlainDirectionalPath)
{
    Configuration()->SetSliceCount(4);
    m_pkManager->GetShadowRenderClicks();
    Configuration()->SetSliceCount(1);
    m_pkManager->GetShadowRenderClicks();
    EnShadowRenderClick* pkClick = m_pkGenerator->GetShadowMap(0)->GetRenderClick();
    EXPECT_EQ(pkClick->GetViews().GetCount(), 1u);
    const EnRect& r = pkClick->GetShadowView()->GetCamera()->GetViewPort();
    EXPECT_EQ(r.m_fLeft, 0.0f);
    EXPECT_EQ(r.m_fRight, 1.0f);
    EXPECT_EQ(r.m_fTop, 1.0f);
    EXPECT_EQ(r.m_fBottom, 0.0f);
    EXPECT_FALSE(Configuration()->GetFlag(EnPSSMConfiguration::FLAG_SLICES_CHANGED));
}

TEST_F(EnPSSMTest, AtlasLayoutsAndTheirBorders)
{
    // Three slices: two rows; row 0 holds slices 2 and 1, row 1 slice 0 at full width.
    Configuration()->SetSliceCount(3);
    m_spClicks->ComputeAtlasViewports(m_pkGenerator, 512, 512, 0);
    const std::vector<EnRectF>& v = Configuration()->GetSliceViewports();
    EXPECT_EQ(v[2], (EnRectF{0.0f, 0.5f, 0.5f, 0.0f}));
    EXPECT_EQ(v[1], (EnRectF{0.5f, 1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(v[0], (EnRectF{0.0f, 1.0f, 1.0f, 0.5f}));
    // PCF leaves two more texels between viewports: inner right and top edges move in.
    m_pkGenerator->SetShadowTechnique(m_pkManager->GetKnownShadowTechnique(M::PCF_TECHNIQUE_ID));
    Configuration()->SetSliceCount(4);
    Configuration()->SetViewportBorder(1);
    m_pkManager->GetShadowRenderClicks();
    EXPECT_FLOAT_EQ(v[3].m_fRight, 0.5f - 3.0f / 512.0f);
    EXPECT_FLOAT_EQ(v[3].m_fTop, 0.5f - 3.0f / 512.0f);
    EXPECT_EQ(v[2].m_fRight, 1.0f);
    EXPECT_EQ(v[0].m_fTop, 1.0f);
}

TEST_F(EnPSSMTest, AConfigurationInUseCannotGoToASecondGenerator)
{
    EnPointer<EnPSSMConfiguration> sp(new EnPSSMConfiguration);
    m_spClicks->SetConfiguration(m_pkGenerator, sp);
    EXPECT_EQ(m_spClicks->GetConfiguration(m_pkGenerator), sp.Get());
    EXPECT_TRUE(sp->GetFlag(EnPSSMConfiguration::FLAG_IN_USE));
    EnShadowGenerator* pkOther = Generator(AddLight<EnDirectionalLight>());
    m_spClicks->SetConfiguration(pkOther, sp);
    EXPECT_EQ(m_spClicks->GetConfiguration(pkOther), nullptr);
    // Removing it frees it for another.
    m_spClicks->SetConfiguration(m_pkGenerator, nullptr);
    EXPECT_FALSE(sp->GetFlag(EnPSSMConfiguration::FLAG_IN_USE));
    m_spClicks->SetConfiguration(pkOther, sp);
    EXPECT_EQ(m_spClicks->GetConfiguration(pkOther), sp.Get());
    // Copies start as the default's values, not in use.
    EnPointer<EnPSSMConfiguration> spCopy(new EnPSSMConfiguration(*sp));
    EXPECT_FALSE(spCopy->GetFlag(EnPSSMConfiguration::FLAG_IN_USE));
    EXPECT_EQ(spCopy->GetSliceCount(), 4);
    EXPECT_EQ(spCopy->GetLambda(), 0.5f);
}

namespace
{
// Frustum culling that counts its runs; meshes (unlike plain render objects) land in the visible set.
class CountingCuller : public EnCullingProcess
{
public:
    CountingCuller() : EnCullingProcess(&m_kVisible) {}
    void Process(EnCamera* pkCamera, EnAVObject* pkScene, VisibleArray* pkVisible) override
    {
        ++m_uRuns;
        DoCulling(pkCamera, pkScene, pkVisible);
    }
    void PreProcess() override {}
    void PostProcess() override {}
    VisibleArray m_kVisible{0, 64};
    u32 m_uRuns = 0;
};

// A modifier that asks for nothing.
class FreeModifier : public EnMeshModifier
{
public:
    bool AreRequirementsMet(EnMesh*, u32) override { return true; }
    bool Attach(EnMesh*) override { return true; }
    bool Detach(EnMesh*) override { return true; }
};

EnMesh* Mesh(EnNode* pkParent, const EnPoint3& kAt, f32 fRadius)
{
    auto* pk = new EnMesh;
    pk->SetWorldBound(EnBound(kAt, fRadius));
    pkParent->AttachChild(pk);
    return pk;
}

// Every click of the frame through its validator; the count of those that run.
u32 ValidateAll(EnShadowManager* pkManager, u32 uFrame)
{
    u32 n = 0;
    EnShadowManager::ClickList& k = pkManager->GetShadowRenderClicks();
    for (auto* pkPos = k.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        n += pkPos->m_pkElement->GetValidator()->ValidateClick(pkPos->m_pkElement, uFrame);
    return n;
}
} // namespace

TEST_F(EnShadowTest, TheValidatorCullsEachAffectedNodeOnceAFrameAndStopsAtTheFirstVisibleChild)
{
    EnPointer<CountingCuller> spCuller(new CountingCuller);
    EnPointer<EnCamera> spCamera(new EnCamera);
    spCamera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false));
    spCamera->UpdateWorldData();
    m_pkManager->SetSceneCamera(spCamera);
    m_pkManager->SetCullingProcess(spCuller);
    // The camera looks along x: the first two meshes lie behind it, the third and fourth in front.
    EnNode* pkRoot = new EnNode;
    m_kObjects.emplace_back(pkRoot);
    Mesh(pkRoot, EnPoint3(-10, 0, 0), 1.0f);
    Mesh(pkRoot, EnPoint3(-20, 0, 0), 1.0f);
    EnMesh* pkSeen = Mesh(pkRoot, EnPoint3(10, 0, 0), 1.0f);
    Mesh(pkRoot, EnPoint3(20, 0, 0), 1.0f);
    pkRoot->SetWorldBound(EnBound(EnPoint3(0, 0, 0), 21.0f));
    // Two spot lights and a point light (six face clicks) over the same node.
    std::vector<EnDynamicEffect*> kLights = {AddLight<EnSpotLight>(), AddLight<EnSpotLight>(),
                                             AddLight<EnPointLight>()};
    for (EnDynamicEffect* pk : kLights) {
        pk->AttachAffectedNode(pkRoot);
        Generator(pk)->SetSizeHint(64);
    }
    EXPECT_EQ(ValidateAll(m_pkManager, 1), 8u);
    EXPECT_EQ(spCuller->m_uRuns, 3u) << "one child at a time, up to the first that shows something";
    // Another frame culls again; the same frame's clicks validated twice do not.
    EXPECT_EQ(ValidateAll(m_pkManager, 2), 8u);
    EXPECT_EQ(spCuller->m_uRuns, 6u);
    // Nothing in view: every child culled once, no click runs.
    pkSeen->SetWorldBound(EnBound(EnPoint3(-30, 0, 0), 1.0f));
    pkRoot->GetAt(3)->SetWorldBound(EnBound(EnPoint3(-40, 0, 0), 1.0f));
    EXPECT_EQ(ValidateAll(m_pkManager, 3), 0u);
    EXPECT_EQ(spCuller->m_uRuns, 10u);
    // A switch node is culled whole, in one run: through its active child only.
    EnSwitchNode* pkSwitch = new EnSwitchNode;
    m_kObjects.emplace_back(pkSwitch);
    Mesh(pkSwitch, EnPoint3(10, 0, 0), 1.0f);
    pkSwitch->SetWorldBound(EnBound(EnPoint3(10, 0, 0), 1.0f));
    pkSwitch->SetIndex(0);
    for (EnDynamicEffect* pk : kLights) {
        pk->DetachAffectedNode(pkRoot);
        pk->AttachAffectedNode(pkSwitch);
    }
    EXPECT_EQ(ValidateAll(m_pkManager, 4), 8u);
    EXPECT_EQ(spCuller->m_uRuns, 11u);
    for (EnDynamicEffect* pk : kLights)
        pk->DetachAffectedNode(pkSwitch);
}

TEST_F(EnShadowTest, LightCamerasFollowTheirLightAcrossSteadyFrames)
{
    EnPointLight* pkPoint = AddLight<EnPointLight>(EnPoint3(1, 2, 3));
    EnSpotLight* pkSpot = AddLight<EnSpotLight>(EnPoint3(-4, 0, 2));
    EnShadowGenerator* pkCube = Generator(pkPoint);
    EnShadowGenerator* pkMap = Generator(pkSpot);
    pkCube->SetSizeHint(64);
    pkMap->SetSizeHint(64);
    const EnPoint3 AXIS[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}};
    const EnPoint3 UP[6] = {{0, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, 1, 0}};
    auto Check = [&](const EnPoint3& kPoint, const EnPoint3& kSpot, const EnMatrix3& kSpotRotate) {
        m_pkManager->GetShadowRenderClicks();
        auto* pkCubeMap = static_cast<EnShadowCubeMap*>(pkCube->GetShadowMap(0));
        ASSERT_NE(pkCubeMap, nullptr);
        for (u32 f = 0; f < 6; ++f) {
            const EnCamera* pkCamera = pkCubeMap->GetFaceClick(f)->GetShadowView()->GetCamera();
            EXPECT_EQ(pkCamera->GetWorldTranslate(), kPoint) << f;
            EXPECT_GT(pkCamera->GetWorldDirection().Dot(AXIS[f]), 0.9999f) << f;
            EXPECT_GT(pkCamera->GetWorldUpVector().Dot(UP[f]), 0.9999f) << f;
        }
        const EnCamera* pkSpotCamera = pkMap->GetShadowMap(0)->GetRenderClick()->GetShadowView()->GetCamera();
        EXPECT_EQ(pkSpotCamera->GetWorldTranslate(), kSpot);
        EXPECT_TRUE(pkSpotCamera->GetWorldRotate() == kSpotRotate);
    };
    Check(EnPoint3(1, 2, 3), EnPoint3(-4, 0, 2), pkSpot->GetWorldRotate());
    // A steady frame keeps the placements; moving and turning the lights moves the cameras the next frame.
    Check(EnPoint3(1, 2, 3), EnPoint3(-4, 0, 2), pkSpot->GetWorldRotate());
    pkPoint->SetTranslate(EnPoint3(5, 5, 5));
    pkPoint->UpdateWorldData();
    EnMatrix3 kTurn;
    kTurn.MakeZRotation(0.5f);
    pkSpot->SetRotate(kTurn);
    pkSpot->UpdateWorldData();
    Check(EnPoint3(5, 5, 5), EnPoint3(-4, 0, 2), pkSpot->GetWorldRotate());
}

namespace
{
class EnPSSMCullingTest : public EnPSSMTest
{
protected:
    void SetUp() override
    {
        EnPSSMTest::SetUp();
        m_spCuller = new CountingCuller;
        m_pkManager->SetCullingProcess(m_spCuller);
        m_pkRoot = new EnNode;
        m_kObjects.emplace_back(m_pkRoot);
        m_pkSun->AttachAffectedNode(m_pkRoot);
    }
    void TearDown() override
    {
        m_pkSun->DetachAffectedNode(m_pkRoot);
        EnPSSMTest::TearDown();
    }
    En3DRenderView* SliceView(u32 uSlice)
    {
        auto* pkPos = m_pkGenerator->GetShadowMap(0)->GetRenderClick()->GetViews().GetHeadPos();
        for (u32 i = 0; i < uSlice && pkPos; ++i)
            pkPos = pkPos->m_pkNext;
        return pkPos ? static_cast<En3DRenderView*>(pkPos->m_pkElement) : nullptr;
    }
    std::vector<EnAVObject*> Scenes(u32 uSlice)
    {
        std::vector<EnAVObject*> k;
        for (auto* pkPos = SliceView(uSlice)->GetScenes().GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
            k.push_back(pkPos->m_pkElement);
        return k;
    }

    EnPointer<CountingCuller> m_spCuller;
    EnNode* m_pkRoot = nullptr;
};
} // namespace

TEST_F(EnPSSMCullingTest, SlicesCullTheAffectedSubtreesWholeUnlessAnExclusionLiesInside)
{
    EnMesh* pkNear = Mesh(m_pkRoot, EnPoint3(5, 0, 0), 0.5f);
    EnNode* pkGround = new EnNode;
    m_pkRoot->AttachChild(pkGround);
    EnMesh* pkGroundMesh = Mesh(pkGround, EnPoint3(5, 0, -3), 2.0f);
    // No exclusions: each slice culls the affected node whole from its light camera (so its bound must hold its
    // children, as after an update) and draws the render objects that camera sees.
    m_pkRoot->SetWorldBound(EnBound(EnPoint3(5, 0, -2), 3.0f));
    pkGround->SetWorldBound(pkGroundMesh->GetWorldBound());
    m_pkManager->GetShadowRenderClicks();
    EXPECT_EQ(m_spCuller->m_uRuns, 1u) << "one culling of the one subtree for all slices";
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(Scenes(i), (std::vector<EnAVObject*>{pkNear, pkGroundMesh})) << i;
    // The ground's node casts nothing: the views get the gathered casters instead.
    m_pkGenerator->AttachUnaffectedCasterNode(pkGround);
    m_pkManager->GetShadowRenderClicks();
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(Scenes(i), (std::vector<EnAVObject*>{pkNear})) << i;
    // An excluded node holding the affected node: the same.
    m_pkGenerator->GetUnaffectedCasterNodeList().RemoveAll();
    m_pkSun->AttachUnaffectedNode(m_pkRoot);
    m_pkManager->GetShadowRenderClicks();
    EXPECT_TRUE(Scenes(0).empty());
    m_pkSun->DetachUnaffectedNode(m_pkRoot);
    (void)pkGroundMesh;
}

// The subtree culled once for all slices gives each slice what its own light camera's culling gives, in order:
// objects at every depth, beside and off the view, in nested nodes, one node's bound too small for its child.
TEST_F(EnPSSMCullingTest, OneCullingForAllSlicesGivesEachSliceWhatItsOwnCameraSees)
{
    EnPSSMConfiguration* pk = Configuration();
    pk->SetFlag(EnPSSMConfiguration::FLAG_FIT, false);
    pk->SetFlag(EnPSSMConfiguration::FLAG_STABILIZE, false);
    EnBound kAll;
    bool bFirst = true;
    for (f32 d : {2.0f, 5.0f, 11.0f, 23.0f, 47.0f, 90.0f, 140.0f}) {
        EnNode* pkRow = new EnNode;
        m_pkRoot->AttachChild(pkRow);
        EnBound kRow;
        bool bRowFirst = true;
        for (f32 y : {-1.5f, -0.6f, 0.0f, 0.4f, 1.2f})
            for (f32 z : {-0.9f, 0.2f, 0.7f, 3.0f}) {
                const EnMesh* pkMesh = Mesh(pkRow, EnPoint3(d, y * d, z * d), 0.05f * d);
                bRowFirst ? (void)(kRow = pkMesh->GetWorldBound()) : kRow.Merge(pkMesh->GetWorldBound());
                bRowFirst = false;
            }
        // The nearest row's node claims less than its children hold: a culling that tests the node drops them.
        pkRow->SetWorldBound(d == 2.0f ? EnBound(EnPoint3(-50.0f, 0.0f, 0.0f), 1.0f) : kRow);
        bFirst ? (void)(kAll = kRow) : kAll.Merge(kRow);
        bFirst = false;
    }
    m_pkRoot->SetWorldBound(kAll);
    m_spCuller->m_uRuns = 0;
    m_pkManager->GetShadowRenderClicks();
    EXPECT_EQ(m_spCuller->m_uRuns, 1u);
    std::set<size_t> kSizes;
    for (u32 i = 0; i < 4; ++i) {
        CountingCuller kOwn;
        EnCullingProcess::VisibleArray kSeen{0, 64};
        kOwn.Process(SliceView(i)->GetCamera(), m_pkRoot, &kSeen);
        std::vector<EnAVObject*> kExpected;
        for (u32 v = 0; v < kSeen.GetSize(); ++v)
            kExpected.push_back(kSeen.GetAt(v));
        EXPECT_EQ(Scenes(i), kExpected) << "slice " << i;
        kSizes.insert(kExpected.size());
    }
    EXPECT_GT(kSizes.size(), 1u) << "the slices should see different objects";
}

// Seeded scenes of nested groups under turned suns: every slice of the one shared culling draws exactly what its own
// camera's culling sees, objects straddling slice sides and groups wholly inside or outside included.
TEST_F(EnPSSMCullingTest, OnSeededScenesEverySliceDrawsWhatItsOwnCameraSees)
{
    EnPSSMConfiguration* pk = Configuration();
    pk->SetFlag(EnPSSMConfiguration::FLAG_FIT, false);
    pk->SetFlag(EnPSSMConfiguration::FLAG_STABILIZE, false);
    u32 uCompared = 0, uPartial = 0;
    for (u32 uSeed = 1; uSeed <= 12; ++uSeed) {
        std::mt19937 kRandom(uSeed);
        auto Uniform = [&](f32 a, f32 b) { return std::uniform_real_distribution<f32>(a, b)(kRandom); };
        EnMatrix3 kTurnZ, kTurnY;
        kTurnZ.MakeZRotation(Uniform(-1.2f, 1.2f));
        kTurnY.MakeRotation(Uniform(-1.2f, 1.2f), 0.0f, 1.0f, 0.0f);
        m_pkSun->SetRotate(kTurnZ * kTurnY);
        m_pkSun->UpdateWorldData();
        EnNode* pkScene = new EnNode;
        m_pkRoot->AttachChild(pkScene);
        EnBound kAll;
        bool bFirst = true;
        u32 uMeshesInScene = 0;
        // Groups of 1 to 40 meshes, some a level deeper; each node's bound holds its children.
        const u32 uGroups = 3 + kRandom() % 6;
        for (u32 g = 0; g < uGroups; ++g) {
            EnNode* pkGroup = new EnNode;
            pkScene->AttachChild(pkGroup);
            EnNode* pkInner = kRandom() % 2 ? new EnNode : nullptr;
            if (pkInner)
                pkGroup->AttachChild(pkInner);
            const EnPoint3 kAt(Uniform(-10.0f, 110.0f), Uniform(-40.0f, 40.0f), Uniform(-40.0f, 40.0f));
            const f32 fSpread = Uniform(0.5f, 30.0f);
            EnBound kGroup, kInner;
            bool bGroupFirst = true, bInnerFirst = true;
            const u32 uMeshes = 1 + kRandom() % 40;
            uMeshesInScene += uMeshes;
            for (u32 m = 0; m < uMeshes; ++m) {
                const bool bDeeper = pkInner && kRandom() % 2;
                const EnPoint3 kOffset(Uniform(-fSpread, fSpread), Uniform(-fSpread, fSpread),
                                       Uniform(-fSpread, fSpread));
                const EnMesh* pkMesh = Mesh(bDeeper ? pkInner : pkGroup, kAt + kOffset, Uniform(0.01f, 6.0f));
                if (bDeeper) {
                    bInnerFirst ? (void)(kInner = pkMesh->GetWorldBound()) : kInner.Merge(pkMesh->GetWorldBound());
                    bInnerFirst = false;
                }
                bGroupFirst ? (void)(kGroup = pkMesh->GetWorldBound()) : kGroup.Merge(pkMesh->GetWorldBound());
                bGroupFirst = false;
            }
            if (pkInner)
                pkInner->SetWorldBound(bInnerFirst ? EnBound(kAt, 0.0f) : kInner);
            pkGroup->SetWorldBound(kGroup);
            bFirst ? (void)(kAll = kGroup) : kAll.Merge(kGroup);
            bFirst = false;
        }
        pkScene->SetWorldBound(kAll);
        m_pkRoot->SetWorldBound(kAll);
        m_spCuller->m_uRuns = 0;
        m_pkManager->GetShadowRenderClicks();
        EXPECT_EQ(m_spCuller->m_uRuns, 1u) << "one culling for all slices, seed " << uSeed;
        for (u32 i = 0; i < 4; ++i) {
            CountingCuller kOwn;
            EnCullingProcess::VisibleArray kSeen{0, 64};
            kOwn.Process(SliceView(i)->GetCamera(), m_pkRoot, &kSeen);
            std::vector<EnAVObject*> kExpected;
            for (u32 v = 0; v < kSeen.GetSize(); ++v)
                kExpected.push_back(kSeen.GetAt(v));
            EXPECT_EQ(Scenes(i), kExpected) << "seed " << uSeed << ", slice " << i;
            uCompared += u32(kExpected.size());
            uPartial += !kExpected.empty() && kExpected.size() < uMeshesInScene ? 1 : 0;
        }
        m_pkRoot->DetachChild(pkScene);
    }
    EXPECT_GT(uCompared, 200u) << "the slices should see many objects";
    EXPECT_GT(uPartial, 10u);
}

// A steady frame reuses what the shared culling saw; each change of a bound, a flag, the children, a switch's
// choice, the sun, the scene camera, the splits or the culling's settings culls afresh, and after every frame each
// slice draws exactly what its own camera's culling sees. Seeded scenes of groups with a switch among them.
TEST_F(EnPSSMCullingTest, ASteadyFrameReusesWhatTheSlicesSawAndEveryChangeCullsAfresh)
{
    EnPSSMConfiguration* pk = Configuration();
    pk->SetFlag(EnPSSMConfiguration::FLAG_FIT, false);
    pk->SetFlag(EnPSSMConfiguration::FLAG_STABILIZE, false);
    u32 uCompared = 0;
    auto SlicesSeeTheirOwn = [&](const std::string& kWhat) {
        for (u32 i = 0; i < 4; ++i) {
            CountingCuller kOwn;
            kOwn.SetModeFlag(m_spCuller->GetModeFlag());
            EnCullingProcess::VisibleArray kSeen{0, 64};
            kOwn.Process(SliceView(i)->GetCamera(), m_pkRoot, &kSeen);
            std::vector<EnAVObject*> kExpected;
            for (u32 v = 0; v < kSeen.GetSize(); ++v)
                kExpected.push_back(kSeen.GetAt(v));
            EXPECT_EQ(Scenes(i), kExpected) << kWhat << ", slice " << i;
            uCompared += u32(kExpected.size());
        }
    };
    for (u32 uSeed = 1; uSeed <= 8; ++uSeed) {
        std::mt19937 kRandom(uSeed);
        auto Uniform = [&](f32 a, f32 b) { return std::uniform_real_distribution<f32>(a, b)(kRandom); };
        EnMatrix3 kTurn;
        kTurn.MakeZRotation(Uniform(-0.8f, 0.8f));
        m_pkSun->SetRotate(kTurn);
        m_pkSun->UpdateWorldData();
        m_spCamera->SetTranslate(EnPoint3(0, 0, 0));
        m_spCamera->UpdateWorldData();
        EnNode* pkScene = new EnNode;
        m_pkRoot->AttachChild(pkScene);
        std::vector<EnMesh*> kMeshes;
        std::vector<EnNode*> kGroups;
        for (u32 g = 0; g < 6; ++g) {
            EnNode* pkGroup = new EnNode;
            pkScene->AttachChild(pkGroup);
            kGroups.push_back(pkGroup);
            const EnPoint3 kAt(Uniform(0.0f, 100.0f), Uniform(-30.0f, 30.0f), Uniform(-30.0f, 30.0f));
            for (u32 m = 0, uMeshes = 2 + kRandom() % 20; m < uMeshes; ++m)
                kMeshes.push_back(Mesh(pkGroup, kAt + EnPoint3(Uniform(-8, 8), Uniform(-8, 8), Uniform(-8, 8)),
                                       Uniform(0.05f, 3.0f)));
        }
        // A switch showing one of two meshes.
        auto* pkSwitch = new EnSwitchNode;
        pkScene->AttachChild(pkSwitch);
        EnMesh* pkShown = Mesh(pkSwitch, EnPoint3(20, 1, 1), 1.0f);
        Mesh(pkSwitch, EnPoint3(20, -1, -1), 1.0f);
        pkSwitch->SetIndex(0);
        auto Bounds = [&]() {
            EnBound kAll = pkShown->GetWorldBound();
            pkSwitch->SetWorldBound(kAll);
            for (EnNode* pkGroup : kGroups) {
                EnBound kGroup;
                bool bFirst = true;
                for (u32 i = 0; i < pkGroup->GetArrayCount(); ++i)
                    if (EnAVObject* pkChild = pkGroup->GetAt(i)) {
                        bFirst ? (void)(kGroup = pkChild->GetWorldBound()) : kGroup.Merge(pkChild->GetWorldBound());
                        bFirst = false;
                    }
                pkGroup->SetWorldBound(bFirst ? EnBound(EnPoint3(0, 0, 0), 0.0f) : kGroup);
                if (!bFirst)
                    kAll.Merge(kGroup);
            }
            pkScene->SetWorldBound(kAll);
            m_pkRoot->SetWorldBound(kAll);
        };
        Bounds();
        const std::string kSeed = "seed " + std::to_string(uSeed);
        // Each change, then the frame after it.
        const std::vector<std::pair<const char*, std::function<void()>>> kChanges = {
            {"a new scene", [] {}},
            {"one mesh moved",
             [&] {
                 EnMesh* pkMoved = kMeshes[kRandom() % kMeshes.size()];
                 pkMoved->SetWorldBound(EnBound(pkMoved->GetWorldBound().m_kCenter + EnPoint3(Uniform(-30, 30),
                                                                                              Uniform(-30, 30), 0),
                                                pkMoved->GetWorldBound().m_fRadius));
             }},
            {"one mesh moved, its group's bound too",
             [&] {
                 EnMesh* pkMoved = kMeshes[kRandom() % kMeshes.size()];
                 pkMoved->SetWorldBound(
                     EnBound(pkMoved->GetWorldBound().m_kCenter + EnPoint3(0, Uniform(-40, 40), Uniform(-40, 40)),
                             pkMoved->GetWorldBound().m_fRadius));
                 Bounds();
             }},
            {"one mesh grown", [&] { kMeshes[kRandom() % kMeshes.size()]->SetWorldBound(EnBound(EnPoint3(50, 0, 0), 9)); }},
            {"one group culled by the application", [&] { kGroups[kRandom() % kGroups.size()]->SetAppCulled(true); }},
            {"one mesh detached",
             [&] {
                 const size_t i = kRandom() % kMeshes.size();
                 kMeshes[i]->GetParent()->DetachChild(kMeshes[i]);
                 kMeshes.erase(kMeshes.begin() + i);
             }},
            {"one mesh added", [&] { kMeshes.push_back(Mesh(kGroups[kRandom() % kGroups.size()], EnPoint3(30, 2, 2), 2)); }},
            {"the switch's choice", [&] { pkSwitch->SetIndex(1); }},
            {"the sun turned",
             [&] {
                 EnMatrix3 k;
                 k.MakeRotation(Uniform(0.1f, 0.6f), 0.0f, 1.0f, 0.0f);
                 m_pkSun->SetRotate(m_pkSun->GetRotate() * k);
                 m_pkSun->UpdateWorldData();
             }},
            {"the scene camera moved",
             [&] {
                 m_spCamera->SetTranslate(EnPoint3(Uniform(-5, 5), Uniform(-5, 5), 0));
                 m_spCamera->UpdateWorldData();
             }},
            {"the splits moved",
             [&] {
                 pk->SetLambda(Uniform(0.1f, 0.9f));
                 pk->SetFlag(EnPSSMConfiguration::FLAG_SLICES_CHANGED, true);
             }},
            {"the culling's settings", [&] { m_spCuller->SetModeFlag(u8(m_spCuller->GetModeFlag() + 1)); }},
        };
        for (const auto& kChange : kChanges) {
            const std::string kWhat = kSeed + ", " + kChange.first;
            kChange.second();
            const u32 uCullings = m_spClicks->GetSharedCullingCount(), uReuses = m_spClicks->GetSharedReuseCount();
            m_pkManager->GetShadowRenderClicks();
            EXPECT_EQ(m_spClicks->GetSharedCullingCount() - uCullings, 1u) << kWhat;
            EXPECT_EQ(m_spClicks->GetSharedReuseCount() - uReuses, 0u) << kWhat;
            SlicesSeeTheirOwn(kWhat);
            // The frame after the change is steady.
            m_pkManager->GetShadowRenderClicks();
            EXPECT_EQ(m_spClicks->GetSharedCullingCount() - uCullings, 1u) << kWhat << ", then steady";
            EXPECT_EQ(m_spClicks->GetSharedReuseCount() - uReuses, 1u) << kWhat << ", then steady";
            SlicesSeeTheirOwn(kWhat + ", then steady");
        }
        // A mesh with a modifier, whose visibility drives the modifier, culls every frame.
        EnPointer<FreeModifier> spModifier = new FreeModifier;
        ASSERT_TRUE(kMeshes.front()->AddModifierAt(0, spModifier, true));
        for (u32 uFrame = 0; uFrame < 2; ++uFrame) {
            const u32 uBefore = m_spClicks->GetSharedCullingCount();
            m_pkManager->GetShadowRenderClicks();
            EXPECT_EQ(m_spClicks->GetSharedCullingCount(), uBefore + 1) << kSeed << ", a modifier, frame " << uFrame;
            SlicesSeeTheirOwn(kSeed + ", a modifier");
        }
        ASSERT_TRUE(kMeshes.front()->RemoveModifier(spModifier));
        // A kind whose culling does more than walk its children culls every frame.
        auto* pkBillboard = new EnBillboardNode;
        pkScene->AttachChild(pkBillboard);
        Mesh(pkBillboard, EnPoint3(10, 0, 0), 1.0f);
        pkBillboard->SetWorldBound(EnBound(EnPoint3(10, 0, 0), 1.0f));
        m_pkManager->GetShadowRenderClicks();
        const u32 uCullings = m_spClicks->GetSharedCullingCount();
        m_pkManager->GetShadowRenderClicks();
        EXPECT_EQ(m_spClicks->GetSharedCullingCount(), uCullings + 1) << kSeed << ", a billboard";
        SlicesSeeTheirOwn(kSeed + ", a billboard");
        m_pkRoot->DetachChild(pkScene);
        m_spCuller->SetModeFlag(0);
    }
    EXPECT_GT(uCompared, 1000u) << "the slices should see many objects";
}

TEST_F(EnPSSMCullingTest, FittingShrinksASliceToItsCastersAndItsFarPlaneToItsReceivers)
{
    EnPSSMConfiguration* pk = Configuration();
    pk->SetFlag(EnPSSMConfiguration::FLAG_FIT, true);
    pk->SetFlag(EnPSSMConfiguration::FLAG_STABILIZE, false);
    // Two casters in the first slice (1 to 14.456 along x, the sun's direction too); only the smaller receives.
    EnMesh* pkBig = Mesh(m_pkRoot, EnPoint3(5, 0, 0), 0.5f);
    EnMesh* pkSmall = Mesh(m_pkRoot, EnPoint3(4.5f, 0, 0), 0.1f);
    EnNode* pkNoReceiver = new EnNode;
    m_pkRoot->AttachChild(pkNoReceiver);
    pkNoReceiver->AttachChild(pkBig);
    m_pkGenerator->AttachUnaffectedReceiverNode(pkNoReceiver);
    // The casters' subtree is culled whole, so its bound must hold its children, as after an update.
    m_pkRoot->SetWorldBound(EnBound(EnPoint3(5, 0, 0), 2.0f));
    pkNoReceiver->SetWorldBound(pkBig->GetWorldBound());
    m_pkManager->GetShadowRenderClicks();
    EnBound kCasters = pkBig->GetWorldBound();
    kCasters.Merge(pkSmall->GetWorldBound());
    const f32 R = kCasters.m_fRadius;
    const EnPoint3 kPosition = kCasters.m_kCenter - EnPoint3(1, 0, 0) * (2.0f * R);
    const EnCamera* pkCamera = SliceView(0)->GetCamera();
    EXPECT_NEAR(pkCamera->GetWorldTranslate().m_fX, kPosition.m_fX, 1e-5f);
    EXPECT_NEAR(pkCamera->GetWorldTranslate().m_fY, 0.0f, 1e-5f);
    const EnFrustum& f = pkCamera->GetViewFrustum();
    EXPECT_TRUE(f.m_bOrtho);
    EXPECT_NEAR(f.m_fRight, R, 1e-5f);
    EXPECT_NEAR(f.m_fLeft, -R, 1e-5f);
    // The receiver's sphere ends nearer than three caster radii.
    const f32 fReceiverEnd = (4.5f - kPosition.m_fX) + 0.1f;
    ASSERT_LT(fReceiverEnd, 3.0f * R);
    EXPECT_NEAR(f.m_fFar, fReceiverEnd, 1e-5f);
    // The slice draws what it saw of the casters: both.
    const std::vector<EnAVObject*> kDrawn = Scenes(0);
    EXPECT_EQ(kDrawn.size(), 2u);
    // Without fitting the slice keeps its sphere: the half-extent is the slice's radius, far three times it.
    pk->SetFlag(EnPSSMConfiguration::FLAG_FIT, false);
    m_pkManager->GetShadowRenderClicks();
    const EnFrustum& g = SliceView(0)->GetCamera()->GetViewFrustum();
    EXPECT_GT(g.m_fRight, 5.0f);
    EXPECT_NEAR(g.m_fFar, 3.0f * g.m_fRight, 1e-3f);
}

TEST_F(EnPSSMCullingTest, StabilisingPutsTheWorldOriginOnATexelCornerOfEverySlice)
{
    Mesh(m_pkRoot, EnPoint3(5, 0, 0), 0.5f);
    m_spCamera->SetTranslate(EnPoint3(0.37f, 0.21f, 0.13f));
    m_spCamera->UpdateWorldData();
    const u32 uSize = 512;
    // The texel position of the world origin in each slice, as the stabilising step measures it.
    auto Offsets = [&]() {
        m_pkManager->GetShadowRenderClicks();
        std::vector<f32> k;
        for (u32 i = 0; i < 4; ++i) {
            const EnCamera* pkCamera = SliceView(i)->GetCamera();
            const EnRect& v = pkCamera->GetViewPort();
            f32 x = 0.0f, y = 0.0f;
            pkCamera->WorldPtToScreenPt(EnPoint3(0, 0, 0), x, y, 0.00001f);
            const f32 w = std::fabs(v.m_fRight - v.m_fLeft), h = std::fabs(v.m_fTop - v.m_fBottom);
            k.push_back((x - v.m_fLeft) / w * w * uSize);
            k.push_back((y - v.m_fBottom) / h * h * uSize);
        }
        return k;
    };
    auto Fraction = [](f32 f) { return std::fabs(f - std::round(f)); };
    const std::vector<f32> kSnapped = Offsets();
    for (size_t i = 0; i < kSnapped.size(); ++i)
        EXPECT_LT(Fraction(kSnapped[i]), 0.01f) << i;
    // Without the step the origin falls between texel corners.
    Configuration()->SetFlag(EnPSSMConfiguration::FLAG_STABILIZE, false);
    const std::vector<f32> kFree = Offsets();
    f32 fLargest = 0.0f;
    for (f32 f : kFree)
        fLargest = std::fmax(fLargest, Fraction(f));
    EXPECT_GT(fLargest, 0.05f);
}

// The engine starts on a counting allocator here, before its worker threads, and only this thread's requests count.
TEST(EnShadowSteadyFrames, AllocateNothingOnceThePoolsAreWarm)
{
    ASSERT_FALSE(EnIsEngineStarted());
    EnBlockPoolAllocator kPool;
    CountingAllocator kCounter(&kPool);
    EnStartupOptions kOptions(&kCounter);
    EnEngineStartup(&kOptions);
    EnMainSDM::Init();
    {
        EnPointer<R> spRenderer(new R(64, 64));
        ASSERT_TRUE(EnTestRestartShadowManager());
        M* pkManager = M::GetShadowManager();
        EnPointer<EnNode> spRoot(new EnNode);
        for (u32 i = 0; i < 8; ++i) {
            auto* pk = new EnRenderObject;
            pk->SetWorldBound(EnBound(EnPoint3(f32(i), 0, 0), 1.0f));
            spRoot->AttachChild(pk);
        }
        EnPointer<EnCamera> spCamera(new EnCamera);
        spCamera->UpdateWorldData();
        pkManager->SetSceneCamera(spCamera);
        std::vector<EnPointer<EnDynamicEffect>> kLights{new EnSpotLight, new EnPointLight, new EnDirectionalLight};
        std::vector<EnPointer<EnShadowGenerator>> kGenerators;
        for (EnPointer<EnDynamicEffect>& sp : kLights) {
            sp->SetTranslate(EnPoint3(0, 0, 5));
            sp->UpdateWorldData();
            sp->AttachAffectedNode(spRoot);
            kGenerators.emplace_back(new EnShadowGenerator(sp));
            kGenerators.back()->SetSizeHint(64);
            pkManager->AddShadowGenerator(kGenerators.back());
        }
        EnShadowClickValidator* pkValidator = pkManager->GetClickValidator();
        auto Frame = [&]() {
            M::ClickList& k = pkManager->GetShadowRenderClicks();
            for (auto* pkPos = k.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
                pkValidator->ValidateClick(pkPos->m_pkElement, 1);
            return k.GetCount();
        };
        // The first frame makes the maps, which the count sees.
        kCounter.m_uCount = 0;
        EXPECT_EQ(Frame(), 8u);
        EXPECT_GT(kCounter.m_uCount, 0u);
        for (u32 i = 0; i < 3; ++i)
            EXPECT_EQ(Frame(), 8u);
        kCounter.m_uCount = 0;
        EXPECT_EQ(Frame(), 8u);
        EXPECT_EQ(kCounter.m_uCount, 0u);
        for (EnPointer<EnShadowGenerator>& sp : kGenerators)
            pkManager->RemoveShadowGenerator(sp);
        for (EnPointer<EnDynamicEffect>& sp : kLights)
            sp->DetachAffectedNode(spRoot);
        M::Shutdown();
    }
    EnMainSDM::Shutdown();
    EnEngineShutdown();
}
