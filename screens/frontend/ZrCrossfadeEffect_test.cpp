// ZrCrossfadeEffect tests on two models of plain meshes: the fade of the leaving model by elapsed time, the end
// (leaving model hidden, materials restored, finished list told once), duration 0, a material shared by both models,
// and a restart that fades again from the cached values.
#include "screens/frontend/ZrCrossfadeEffect.h"

#include "engine/mesh/EnMesh.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{
class CrossfadeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        m_kEngine.emplace();
        ZrStartSceneForTests();
        ZrStartObjectModelForTests();
        m_kLeaving = MakeModel(2);
        m_kArriving = MakeModel(1);
    }
    static ZrRefPtr<ZrModel> MakeModel(u32 meshes)
    {
        ZrRefPtr<ZrModel> model(new ZrModel());
        model->SetSceneGraph(new ZrSceneGraph());
        for (u32 i = 0; i < meshes; ++i) {
            EnMesh* engine = new EnMesh;
            engine->SetName(i == 0 ? "A" : "B");
            ZrRefPtr<ZrMesh> mesh(new ZrMesh(engine, false, false));
            model->AttachMesh(mesh.Get(), nullptr, true);
            ZrMaterial* material = mesh->GetMaterial();
            material->SetAlpha(0.8f);
            material->SetAlphaBlendingEnabled(false);
            material->SetZWriteEnabled(true);
        }
        return model;
    }
    static std::vector<ZrMaterial*> Materials(ZrModel* model)
    {
        std::vector<ZrMaterial*> out;
        for (ZrMesh* mesh : model->GetMeshes())
            out.push_back(mesh->GetMaterial());
        return out;
    }
    static bool Shown(ZrModel* model) { return (model->GetSceneGraph()->GetVisibilityFlags() & 0x80) != 0; }
    static void CountFinished(void* object) { ++*static_cast<int*>(object); }

    void TearDown() override
    {
        m_kLeaving = nullptr;
        m_kArriving = nullptr;
        m_kEngine.reset();
    }

    std::optional<EnTestEngineScope> m_kEngine;
    ZrRefPtr<ZrModel> m_kLeaving;
    ZrRefPtr<ZrModel> m_kArriving;
};
} // namespace

// Start shows both models; the arriving one stops writing depth and blending, the leaving one blends and fades by
// the elapsed part of the duration; at the end it is hidden and every material is as before, told once.
TEST_F(CrossfadeTest, TheLeavingModelFadesOutAndEverythingIsRestoredAtTheEnd)
{
    m_kLeaving->SetVisible(false);
    ZrRefPtr<ZrCrossfadeEffect> fade(new ZrCrossfadeEffect(m_kLeaving.Get(), m_kArriving.Get()));
    int finished = 0;
    fade->m_kFinished.Add(ZrDelegate(&finished, &CountFinished));
    fade->SetDuration(2.0f);
    fade->Start();
    EXPECT_TRUE(fade->IsRunning());
    EXPECT_TRUE(Shown(m_kLeaving.Get()));
    EXPECT_TRUE(Shown(m_kArriving.Get()));
    EXPECT_EQ(fade->GetCachedMaterialCount(), 3u);
    for (ZrMaterial* material : Materials(m_kArriving.Get())) {
        EXPECT_FALSE(material->IsZWriteEnabled());
        EXPECT_FALSE(material->IsAlphaBlendingEnabled());
        EXPECT_FLOAT_EQ(material->GetAlpha(), 0.8f);
    }
    for (ZrMaterial* material : Materials(m_kLeaving.Get()))
        EXPECT_TRUE(material->IsAlphaBlendingEnabled());

    const struct
    {
        f32 m_fStep;
        f32 m_fAlpha;
    } steps[] = {{0.5f, 0.8f * 0.75f}, {1.0f, 0.8f * 0.25f}};
    for (const auto& step : steps) {
        fade->Advance(step.m_fStep);
        for (ZrMaterial* material : Materials(m_kLeaving.Get()))
            EXPECT_NEAR(material->GetAlpha(), step.m_fAlpha, 1e-5f);
        EXPECT_FLOAT_EQ(Materials(m_kArriving.Get())[0]->GetAlpha(), 0.8f) << "the arriving model keeps its alpha";
        EXPECT_EQ(finished, 0);
    }
    fade->Advance(0.5f);
    EXPECT_FALSE(fade->IsRunning());
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Shown(m_kLeaving.Get()));
    EXPECT_TRUE(Shown(m_kArriving.Get()));
    for (ZrModel* model : {m_kLeaving.Get(), m_kArriving.Get()})
        for (ZrMaterial* material : Materials(model)) {
            EXPECT_FLOAT_EQ(material->GetAlpha(), 0.8f);
            EXPECT_FALSE(material->IsAlphaBlendingEnabled());
            EXPECT_TRUE(material->IsZWriteEnabled());
        }
    fade->Advance(1.0f);
    EXPECT_EQ(finished, 1) << "told once";

    // Started again, it fades from the cached values once more.
    fade->Start();
    EXPECT_TRUE(Shown(m_kLeaving.Get()));
    fade->Advance(1.0f);
    EXPECT_NEAR(Materials(m_kLeaving.Get())[0]->GetAlpha(), 0.4f, 1e-5f);
}

// Duration 0 finishes on the first update: the leaving model is hidden and the materials restored at once.
TEST_F(CrossfadeTest, ADurationOfZeroFinishesOnTheFirstUpdate)
{
    ZrRefPtr<ZrCrossfadeEffect> fade(new ZrCrossfadeEffect(m_kLeaving.Get(), m_kArriving.Get()));
    int finished = 0;
    fade->m_kFinished.Add(ZrDelegate(&finished, &CountFinished));
    fade->Start();
    fade->Advance(0.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Shown(m_kLeaving.Get()));
    for (ZrMaterial* material : Materials(m_kArriving.Get())) {
        EXPECT_TRUE(material->IsZWriteEnabled());
        EXPECT_FALSE(material->IsAlphaBlendingEnabled());
    }
}

// A material both models use is cached once, with the values it had when first seen, and restored to them.
TEST_F(CrossfadeTest, AMaterialSharedByBothModelsIsCachedOnceAndRestoredToItsFirstValues)
{
    ZrRefPtr<ZrMaterial> shared(Materials(m_kLeaving.Get())[0]);
    shared->SetAlpha(0.5f);
    ASSERT_TRUE(m_kArriving->GetMeshes()[0]->SetMaterial(shared.Get()));
    ZrRefPtr<ZrCrossfadeEffect> fade(new ZrCrossfadeEffect(m_kLeaving.Get(), m_kArriving.Get()));
    fade->SetDuration(1.0f);
    fade->Start();
    EXPECT_EQ(fade->GetCachedMaterialCount(), 2u);
    const ZrCrossfadeEffect::CachedMaterial* cached = fade->FindCached(shared.Get());
    ASSERT_NE(cached, nullptr);
    EXPECT_FLOAT_EQ(cached->m_fAlpha, 0.5f);
    EXPECT_FALSE(cached->m_bAlphaBlending);
    EXPECT_TRUE(cached->m_bZWrite);
    fade->Advance(0.5f);
    EXPECT_NEAR(shared->GetAlpha(), 0.25f, 1e-5f);
    fade->Advance(0.5f);
    EXPECT_FLOAT_EQ(shared->GetAlpha(), 0.5f);
    EXPECT_FALSE(shared->IsAlphaBlendingEnabled());
    EXPECT_TRUE(shared->IsZWriteEnabled());
}
