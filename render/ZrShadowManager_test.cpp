// ZrShadowManager tests: the choice of the split-map generator among active generators, one-slice generators never
// chosen nor handed on, removal of a generator never added, the shadow switch re-choosing, and the shadow clicks of
// render pass 0 over the recording renderer (none without a scene camera, one with four slice views with it).
#include "render/ZrShadowManager.h"

#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "app/ZrRendererManager.h"
#include "core/ZrXmlDocManager.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/frame/EnShadowRenderClick.h"
#include "engine/main/EnLight.h"
#include "engine/mesh/EnMesh.h"
#include "render/ZrCullingProcess.h"
#include "render/ZrShadowGenerator.h"
#include "render/shadows/ZrEnPSSMSliceRenderView.h"
#include "render/shadows/ZrEnShadowClickGenerator.h"
#include "scene/ZrLight.h"
#include "scene/ZrScene.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrRecordingManagerScope.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string Sun(const char* name, u32 slices)
{
    std::string pssm;
    if (slices > 1) {
        pssm = "<pssm><slices lambda=\"0.5\">";
        for (u32 i = 0; i < slices; ++i)
            pssm += "<slice index=\"" + std::to_string(i) + "\"/>";
        pssm += "</slices></pssm>";
    }
    return std::string("<object class=\"ZrLight\" name=\"") + name +
           "\" type=\"Directional Light\"><shadow class=\"ZrShadowGenerator\"><technique "
           "name=\"EnPCFShadowTechnique\"/><size_hint value=\"1024\"/>" +
           pssm + "</shadow></object>";
}

class ZrShadowManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrNodeVisibility::ResetForTests();
        ASSERT_TRUE(ZrShadowManager::Create());
        m_pShadows = ZrShadowManager::Get();
        // Shader model 3 on both stages: shadows can be switched on.
        EnShadowManager::GetShadowManager()->SetRendererShadowSupport(3, 0, 0, 0, 3, 0);
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kFiles.Set(u"suns.xml", "<stream>" + Sun("A", 4) + Sun("B", 4) + Sun("C", 1) + "</stream>");
        ASSERT_TRUE(m_kStream.Load(ZrPath(u"suns.xml"), false)) << m_kStream.GetLastErrorMessage().CStr();
    }
    void TearDown() override
    {
        ZrShadowManager::Destroy();
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    ZrShadowGenerator* Generator(const char* name)
    {
        ZrLight* light = static_cast<ZrLight*>(m_kStream.GetScene()->FindObjectByName(ZrString8(name)));
        return light ? light->GetShadowGenerator() : nullptr;
    }
    static EnShadowGenerator* Engine(ZrShadowGenerator* generator) { return generator->GetEngineGenerator(); }

    ZrMemoryXmlFiles m_kFiles;
    ZrGameStream m_kStream;
    ZrShadowManager* m_pShadows = nullptr;
};
} // namespace

TEST_F(ZrShadowManagerTest, TheLastMultiSliceGeneratorOfferedDrawsTheSplitMaps)
{
    ZrShadowGenerator* a = Generator("A");
    ZrShadowGenerator* b = Generator("B");
    ZrShadowGenerator* c = Generator("C");
    ASSERT_TRUE(a && b && c);
    EXPECT_STREQ(EnShadowManager::GetShadowManager()->GetActiveShadowClickGenerator()->GetRTTI()->GetName(),
                 "ZrEnShadowClickGenerator");
    // Through a level, as the effects attach them.
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    level->StartShadows();
    ASSERT_TRUE(a->AttachToLevel(level.Get()));
    EXPECT_EQ(m_pShadows->GetPssmGenerator(), Engine(a));
    ASSERT_TRUE(b->AttachToLevel(level.Get()));
    EXPECT_EQ(m_pShadows->GetPssmGenerator(), Engine(b));
    ASSERT_TRUE(c->AttachToLevel(level.Get()));
    EXPECT_TRUE(m_pShadows->HasShadowGenerator(c));
    // One slice: never chosen, never handed to the click generator.
    EXPECT_EQ(m_pShadows->GetPssmGenerator(), Engine(b));
    ZrEnShadowClickGenerator* clicks = m_pShadows->GetClickGenerator();
    EXPECT_EQ(clicks->GetConfiguration(Engine(b)), b->GetEnPssmConfiguration());
    EXPECT_EQ(clicks->GetConfiguration(Engine(c)), nullptr);
    m_pShadows->ActivateShadowGenerator(c);
    EXPECT_EQ(m_pShadows->GetPssmGenerator(), Engine(b));

    // Deactivating the chosen one leaves none until another is offered.
    b->SetActive(false);
    EXPECT_FALSE(b->IsActive());
    EXPECT_EQ(m_pShadows->GetPssmGenerator(), nullptr);
    m_pShadows->ActivateShadowGenerator(a);
    EXPECT_EQ(m_pShadows->GetPssmGenerator(), Engine(a));

    // Activating an active generator calls neither the engine nor the manager: the choice stays cleared.
    m_pShadows->ClearPssmGenerator(Engine(a));
    a->SetActive(true);
    EXPECT_EQ(m_pShadows->GetPssmGenerator(), nullptr);

    // Off and on again: the active generators are offered in the engine's order, the last multi-slice one wins.
    b->SetActive(true);
    m_pShadows->ActivateShadowGenerator(a);
    m_pShadows->SetShadowsEnabled(false);
    EXPECT_FALSE(m_pShadows->AreShadowsEnabled());
    EXPECT_EQ(m_pShadows->GetPssmGenerator(), nullptr);
    m_pShadows->SetShadowsEnabled(true);
    const EnShadowGenerator* last = nullptr;
    for (auto* p = EnShadowManager::GetShadowManager()->GetActiveShadowGenerators().GetHeadPos(); p; p = p->m_pkNext)
        if (m_pShadows->GetConfiguration(p->m_pkElement) && m_pShadows->GetConfiguration(p->m_pkElement)->GetSliceCount() > 1)
            last = p->m_pkElement;
    ASSERT_TRUE(last);
    EXPECT_EQ(m_pShadows->GetPssmGenerator(), last);

    for (ZrShadowGenerator* generator : {a, b, c})
        EXPECT_TRUE(m_pShadows->RemoveShadowGenerator(generator)) << generator->GetName().CStr();
    level->StopShadows();
    EXPECT_EQ(m_pShadows->GetPssmGenerator(), nullptr);
    EXPECT_EQ(m_pShadows->GetShadowGeneratorCount(), 0u);
}

TEST_F(ZrShadowManagerTest, RemovingAGeneratorNeverAddedLogsBothTextsAndStillClearsItsLight)
{
    ZrShadowGenerator* a = Generator("A");
    ASSERT_TRUE(a);
    EnDynamicEffect* light = Engine(a)->GetAssignedLight();
    ASSERT_TRUE(light);
    light->SetShadowGenerator(Engine(a));
    const u32 engineText = ZrTestCountLog(ZrLogger::WARNING, "from the shadow manager");
    const u32 mapText = ZrTestCountLog(ZrLogger::WARNING, "Cannot remove the PSSM configuration from the map");
    EXPECT_FALSE(m_pShadows->RemoveShadowGenerator(a));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "from the shadow manager"), engineText + 1);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "Cannot remove the PSSM configuration from the map"), mapText + 1);
    EXPECT_EQ(light->GetShadowGenerator(), nullptr);
}

TEST_F(ZrShadowManagerTest, PassZeroHoldsTheSplitClickOnlyWithASceneCamera)
{
    ZrShadowManager::Destroy();
    ZrRecordingManagerScope recording;
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
    config->m_uWidth = 320;
    config->m_uHeight = 240;
    ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
    m_pShadows = ZrShadowManager::Get();
    ASSERT_TRUE(m_pShadows);
    // The engine knows the game's click generator by its own name and made it the active one.
    EXPECT_STREQ(m_pShadows->GetClickGenerator()->GetName().GetString(), "ZrEnShadowClickGenerator");
    EXPECT_EQ(EnShadowManager::GetShadowManager()->GetActiveShadowClickGenerator(),
              static_cast<EnShadowClickGenerator*>(m_pShadows->GetClickGenerator()));
    // Shadow maps are validated against what the manager's views show.
    EXPECT_EQ(EnShadowManager::GetShadowManager()->GetCullingProcess(),
              static_cast<EnCullingProcess*>(ZrRendererManager::Get()->GetCullingProcess()));
    ZrGameStream stream;
    ZrXmlDocManager::GetInstance()->FlushCache();
    m_kFiles.Set(u"sun.xml", "<stream>" + Sun("S", 4) + "</stream>");
    ASSERT_TRUE(stream.Load(ZrPath(u"sun.xml"), false)) << stream.GetLastErrorMessage().CStr();
    ZrLight* light = static_cast<ZrLight*>(stream.GetScene()->FindObjectByName(ZrString8("S")));
    ASSERT_TRUE(light && light->GetShadowGenerator());
    ASSERT_TRUE(m_pShadows->AddShadowGenerator(light->GetShadowGenerator()));
    ZrRenderPass* pass = ZrRendererManager::Get()->GetRenderPass(ZrRendererManager::PASS_PRE_PROCESS);

    // Without a scene camera: no click.
    ZrRendererManager::Get()->RenderFrame();
    EXPECT_EQ(pass->GetClickCount(), 0u);
    EXPECT_EQ(m_pShadows->GetShadowClickCount(), 0u);

    EnPointer<EnCamera> camera(new EnCamera);
    camera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.4f, -0.4f, 1.0f, 200.0f, false));
    camera->UpdateWorldData();
    EnShadowManager::GetShadowManager()->SetSceneCamera(camera);
    ZrRendererManager::Get()->RenderFrame();
    ASSERT_EQ(pass->GetClickCount(), 1u);
    auto* click = static_cast<EnShadowRenderClick*>(pass->GetRenderClicks().GetHeadPos()->m_pkElement);
    ASSERT_TRUE(click->GetRTTI()->IsKindOf(&EnClassRecords::EnViewRenderClick));
    EXPECT_EQ(click->GetViews().GetCount(), 4u);
    u32 slice = 0;
    for (auto* p = click->GetViews().GetHeadPos(); p; p = p->m_pkNext, ++slice) {
        ASSERT_TRUE(p->m_pkElement->GetRTTI()->IsKindOf(&ZrEnPSSMSliceRenderView::ms_RTTI));
        EXPECT_EQ(static_cast<ZrEnPSSMSliceRenderView*>(p->m_pkElement)->GetSliceIndex(), slice);
    }
    // The next frame replaces the click, it does not add one.
    ZrRendererManager::Get()->RenderFrame();
    EXPECT_EQ(pass->GetClickCount(), 1u);
    // The split maps draw before the scene: slot 0's click runs before a click of slot 2.
    struct Probe : EnRenderClick
    {
        u32 GetNumObjectsDrawn() const override { return 0; }
        f32 GetCullingTime() const override { return 0.0f; }
        f32 GetRenderingTime() const override { return 0.0f; }
        void PerformRendering(u32) override { *m_pLog += "scene "; }
        std::string* m_pLog = nullptr;
    };
    std::string order;
    EnPointer<EnNode> casters(new EnNode);
    EnPointer<EnMesh> caster(new EnMesh);
    caster->SetWorldBound(EnBound(EnPoint3(20.0f, 0.0f, 0.0f), 2.0f));
    casters->AttachChild(caster);
    casters->SetWorldBound(EnBound(EnPoint3(0, 0, 0), 1000.0f));
    light->GetEngineEffect()->AttachAffectedNode(casters);
    EnPointer<Probe> probe(new Probe());
    probe->m_pLog = &order;
    ZrRenderPass* opaque = ZrRendererManager::Get()->GetRenderPass(ZrRendererManager::PASS_OPAQUE);
    opaque->AddClick(probe);
    static_cast<EnRenderClick*>(pass->GetRenderClicks().GetHeadPos()->m_pkElement)
        ->SetPostProcessingCallback([](EnRenderClick*, void* log) { *static_cast<std::string*>(log) += "shadow "; },
                                    &order);
    ZrRendererManager::Get()->RenderFrame();
    EXPECT_EQ(order, "shadow scene ");
    opaque->RemoveClick(probe);
    light->GetEngineEffect()->DetachAffectedNode(casters);
    EXPECT_TRUE(m_pShadows->RemoveShadowGenerator(light->GetShadowGenerator()));
    EnShadowManager::GetShadowManager()->SetSceneCamera(nullptr);
    ZrRendererManager::Get()->RenderFrame();
    EXPECT_EQ(pass->GetClickCount(), 0u);
    ZrRendererManager::Destroy();
    EXPECT_EQ(ZrShadowManager::Get(), nullptr);
    // The material library's engine manager stays, back on its own click generator.
    ASSERT_NE(EnShadowManager::GetShadowManager(), nullptr);
    ASSERT_NE(EnShadowManager::GetShadowManager()->GetActiveShadowClickGenerator(), nullptr);
    EXPECT_STRNE(EnShadowManager::GetShadowManager()->GetActiveShadowClickGenerator()->GetName().GetString(),
                 ZrEnShadowClickGenerator::CLICK_GENERATOR_NAME);
    ASSERT_TRUE(ZrShadowManager::Create());
}

TEST_F(ZrShadowManagerTest, DestroyLeavesTheMaterialLibrarysEngineManagerWithItsTechniquesAndDefaultGenerator)
{
    // The scene framework's material library started the engine's manager before Create.
    ZrShadowManager::Destroy();
    EnShadowManager* engine = EnShadowManager::GetShadowManager();
    ASSERT_NE(engine, nullptr);
    EXPECT_NE(engine->GetKnownShadowTechnique(EnFixedString("EnPCFShadowTechnique")), nullptr);
    ASSERT_NE(engine->GetActiveShadowClickGenerator(), nullptr);
    EXPECT_STRNE(engine->GetActiveShadowClickGenerator()->GetName().GetString(),
                 ZrEnShadowClickGenerator::CLICK_GENERATOR_NAME);

    // A later level still loads its sun's generator.
    ZrGameStream stream;
    m_kFiles.Set(u"again.xml", "<stream>" + Sun("D", 1) + "</stream>");
    ZrXmlDocManager::GetInstance()->FlushCache();
    EXPECT_TRUE(stream.Load(ZrPath(u"again.xml"), false)) << stream.GetLastErrorMessage().CStr();
    ASSERT_TRUE(ZrShadowManager::Create());
}
