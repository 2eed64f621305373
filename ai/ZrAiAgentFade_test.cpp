// ZrAiAgentEntity fade tests: a fade request waits for the next update, the alpha follows the progress, the end
// lands at least FLT_EPSILON past the end time, refusals poke the gomaps, SetVisible cuts a fade short, a
// zero-length fade ends without dividing by zero, the glow runs through its states, and a model read with its graph
// fades the graph's meshes; every frame of a fade reaches the property the mesh shows, also one a material took
// anew mid-fade.
#include "ai/ZrAiAgentEntity.h"

#include "ai/ZrGomap.h"
#include "ai/ZrGomapComponent.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnSystem.h"
#include "engine/mesh/EnMesh.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{
using A = ZrAiAgentEntity;

class AiAgentFadeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_kAgent = new ZrAiAgentEntity();
        m_kAgent->CreateOwnComponents();
        ASSERT_TRUE(m_kAgent->AttachOwnComponents());
    }
    u32 Pokes() const { return m_kAgent->GetGomap()->GetPokeCount(); }
    // Models are engine objects; the meshes' shared names ("RenderPriority") come with the scene module's start.
    static void StartEngineForModels()
    {
        if (!EnIsEngineStarted())
            EnEngineStartup();
        static bool s_bMeshNames = (ZrMesh::CreateStatic(), true);
        ASSERT_TRUE(s_bMeshNames);
    }
    // The agent's model of one mesh of the given alpha, its fade materials rebuilt.
    void GiveOneMesh(f32 alpha, ZrRefPtr<ZrMesh>& mesh)
    {
        ASSERT_NO_FATAL_FAILURE(StartEngineForModels());
        m_kModel = new ZrModel();
        mesh = new ZrMesh(new EnMesh, false, false);
        ASSERT_TRUE(m_kModel->AttachMesh(mesh.Get(), nullptr, false));
        mesh->GetMaterial()->SetAlpha(alpha);
        ASSERT_TRUE(m_kAgent->SetSceneObject(m_kModel.Get()));
        m_kAgent->RebuildFadeMaterials();
    }

    ZrRefPtr<ZrAiAgentEntity> m_kAgent;
    ZrRefPtr<ZrModel> m_kModel;
};

TEST_F(AiAgentFadeTest, AFadeOutWaitsForTheNextUpdateAndEndsPastTheEndTime)
{
    ASSERT_NO_FATAL_FAILURE(StartEngineForModels());
    ZrRefPtr<ZrModel> model(new ZrModel());
    ZrRefPtr<ZrMesh> opaque(new ZrMesh(new EnMesh, false, false));
    ZrRefPtr<ZrMesh> blending(new ZrMesh(new EnMesh, false, false));
    ZrMesh::SetRenderPriority(opaque->GetEngineObject(), 7);
    ASSERT_TRUE(model->AttachMesh(opaque.Get(), nullptr, false));
    ASSERT_TRUE(model->AttachMesh(blending.Get(), nullptr, false));
    opaque->GetMaterial()->SetAlpha(0.8f);
    blending->GetMaterial()->SetAlpha(0.5f);
    blending->GetMaterial()->SetAlphaBlendingEnabled(true);
    ASSERT_TRUE(m_kAgent->SetSceneObject(model.Get()));
    m_kAgent->RebuildFadeMaterials();
    ASSERT_EQ(m_kAgent->GetFadeMaterials().size(), 2u);

    const u32 pokes = Pokes();
    ASSERT_TRUE(m_kAgent->StartFadeOut(0.5f));
    EXPECT_EQ(m_kAgent->GetFadeState(), A::FADE_STATE_VISIBLE);
    EXPECT_EQ(m_kAgent->GetRequestedFadeState(), A::FADE_STATE_HIDDEN);
    EXPECT_FALSE(m_kAgent->IsFading());
    EXPECT_FLOAT_EQ(opaque->GetMaterial()->GetAlpha(), 0.8f);

    m_kAgent->UpdateFade(10.0f);
    EXPECT_TRUE(m_kAgent->IsFading());
    EXPECT_TRUE(opaque->GetMaterial()->IsAlphaBlendingEnabled());
    // The opaque mesh draws with the blending ones while it fades; the blending mesh keeps its priority.
    EXPECT_EQ(ZrMesh::GetRenderPriority(opaque->GetEngineObject()), 6);
    EXPECT_EQ(ZrMesh::GetRenderPriority(blending->GetEngineObject()), 0);
    m_kAgent->UpdateFade(10.25f);
    EXPECT_NEAR(opaque->GetMaterial()->GetAlpha(), 0.4f, 1e-5f);
    EXPECT_NEAR(blending->GetMaterial()->GetAlpha(), 0.25f, 1e-5f);
    // Exactly at the end time the fade still runs.
    m_kAgent->UpdateFade(10.5f);
    EXPECT_TRUE(m_kAgent->IsFading());
    m_kAgent->UpdateFade(std::nextafter(10.5f, 11.0f));
    EXPECT_FALSE(m_kAgent->IsFading());
    EXPECT_EQ(m_kAgent->GetFadeState(), A::FADE_STATE_HIDDEN);
    // Back at the captured alpha and blending.
    EXPECT_FLOAT_EQ(opaque->GetMaterial()->GetAlpha(), 0.8f);
    EXPECT_FALSE(opaque->GetMaterial()->IsAlphaBlendingEnabled());
    EXPECT_EQ(ZrMesh::GetRenderPriority(opaque->GetEngineObject()), 7);
    EXPECT_TRUE(blending->GetMaterial()->IsAlphaBlendingEnabled());
    EXPECT_GT(Pokes(), pokes);
}

TEST_F(AiAgentFadeTest, AModelReadWithItsGraphFadesTheGraphsMeshesThroughTheirEngineProperties)
{
    ASSERT_NO_FATAL_FAILURE(StartEngineForModels());
    // A graph as a file gives it: a body and a head under the root, no mesh listed by the model.
    EnNode* root = new EnNode;
    root->SetName("Root");
    EnMesh* body = new EnMesh;
    body->SetName("Body");
    EnNode* neck = new EnNode;
    EnMesh* head = new EnMesh;
    head->SetName("Head");
    neck->AttachChild(head);
    root->AttachChild(body);
    root->AttachChild(neck);
    ZrRefPtr<ZrModel> model(new ZrModel());
    model->SetSceneGraph(new ZrSceneGraph(root));
    ASSERT_TRUE(model->GetMeshes().empty());
    ASSERT_TRUE(m_kAgent->SetSceneObject(model.Get()));
    m_kAgent->RebuildFadeMaterials();
    ASSERT_EQ(m_kAgent->GetFadeMaterials().size(), 2u) << "both meshes of the graph";
    EXPECT_EQ(m_kAgent->GetFadeMaterials()[0].m_kMesh->GetEngineObject(), body);
    EXPECT_EQ(m_kAgent->GetFadeMaterials()[1].m_kMesh->GetEngineObject(), head);

    ASSERT_TRUE(m_kAgent->StartFadeOut(0.5f));
    m_kAgent->UpdateFade(2.0f);
    m_kAgent->UpdateFade(2.25f);
    for (EnMesh* mesh : {body, head}) {
        const auto* material = static_cast<const EnMaterialProperty*>(mesh->GetProperty(EnProperty::MATERIAL));
        ASSERT_NE(material, nullptr) << "the fade reaches the engine mesh";
        EXPECT_NEAR(material->GetAlpha(), 0.5f, 1e-5f);
    }
    m_kAgent->UpdateFade(3.0f);
    EXPECT_EQ(m_kAgent->GetFadeState(), A::FADE_STATE_HIDDEN);
    for (EnMesh* mesh : {body, head})
        EXPECT_FLOAT_EQ(static_cast<const EnMaterialProperty*>(mesh->GetProperty(EnProperty::MATERIAL))->GetAlpha(),
                        1.0f);
    // A rebuild wraps the graph again rather than twice.
    m_kAgent->RebuildFadeMaterials();
    EXPECT_EQ(m_kAgent->GetFadeMaterials().size(), 2u);
}

TEST_F(AiAgentFadeTest, EachFadeFrameReachesTheDrawnPropertyAndAMaterialGivenMidFadeTakesTheNextFrame)
{
    ZrRefPtr<ZrMesh> mesh;
    ASSERT_NO_FATAL_FAILURE(GiveOneMesh(0.8f, mesh));
    ASSERT_TRUE(m_kAgent->StartFadeOut(1.0f));
    m_kAgent->UpdateFade(0.0f);
    const auto drawn = [&mesh] {
        return static_cast<const EnMaterialProperty*>(mesh->GetEngineObject()->GetProperty(EnProperty::MATERIAL));
    };
    ASSERT_NE(drawn(), nullptr);
    // Every frame is a change the renderer sees: a new value and a new revision of the property the mesh shows.
    for (const f32 time : {0.25f, 0.5f}) {
        SCOPED_TRACE(time);
        const u32 revision = drawn()->GetRevision();
        m_kAgent->UpdateFade(time);
        EXPECT_NEAR(drawn()->GetAlpha(), 0.8f * (1.0f - time), 1e-5f);
        EXPECT_NEAR(mesh->GetMaterial()->GetAlpha(), 0.8f * (1.0f - time), 1e-5f);
        EXPECT_GT(drawn()->GetRevision(), revision);
    }
    // A material given to the mesh mid-fade has no property of its own yet: the next frame makes it and fades it
    // from the alpha captured at the fade's start.
    ZrRefPtr<ZrMaterial> replacement(new ZrMaterial());
    ASSERT_TRUE(mesh->SetMaterial(replacement.Get()));
    m_kAgent->UpdateFade(0.75f);
    EXPECT_NEAR(replacement->GetAlpha(), 0.2f, 1e-5f);
    EXPECT_TRUE(replacement->GetChangeFlags() & ZrMaterial::CHANGE_ALPHA);
    // Bound to its mesh again, the material takes a copy of the property the mesh shows: the next frame writes the
    // copy, not the property the frames before wrote.
    const EnMaterialProperty* before = replacement->GetMaterialProperty();
    ASSERT_TRUE(replacement->BindEngineObject(mesh->GetEngineObject()));
    ASSERT_NE(replacement->GetMaterialProperty(), before);
    m_kAgent->UpdateFade(0.875f);
    EXPECT_EQ(drawn(), replacement->GetMaterialProperty());
    EXPECT_NEAR(drawn()->GetAlpha(), 0.1f, 1e-5f);
    m_kAgent->UpdateFade(2.0f);
    EXPECT_EQ(m_kAgent->GetFadeState(), A::FADE_STATE_HIDDEN);
    EXPECT_FLOAT_EQ(replacement->GetAlpha(), 0.8f);
}

TEST_F(AiAgentFadeTest, RefusedRequestsAnswerFalseAndPokeTheGomaps)
{
    struct Case
    {
        bool hidden;
        bool fadeIn;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.fadeIn);
        m_kAgent->SetVisible(!c.hidden);
        const u32 pokes = Pokes();
        EXPECT_FALSE(c.fadeIn ? m_kAgent->StartFadeIn(1.0f) : m_kAgent->StartFadeOut(1.0f));
        EXPECT_EQ(Pokes(), pokes + 1);
    }
    // A fading-out agent refuses a second fade-out.
    m_kAgent->SetVisible(true);
    ASSERT_TRUE(m_kAgent->StartFadeOut(1.0f));
    m_kAgent->UpdateFade(0.0f);
    EXPECT_FALSE(m_kAgent->StartFadeOut(1.0f));
}

TEST_F(AiAgentFadeTest, SetVisibleCutsAFadeShortAndAZeroLengthFadeEndsAtOnce)
{
    ZrRefPtr<ZrMesh> mesh;
    ASSERT_NO_FATAL_FAILURE(GiveOneMesh(0.6f, mesh));
    ASSERT_TRUE(m_kAgent->StartFadeOut(2.0f));
    m_kAgent->UpdateFade(1.0f);
    m_kAgent->UpdateFade(1.5f);
    ASSERT_TRUE(m_kAgent->IsFading());
    ASSERT_NEAR(mesh->GetMaterial()->GetAlpha(), 0.45f, 1e-5f);
    const u32 pokes = Pokes();
    m_kAgent->SetVisible(true);
    // Stopped at full alpha, drawn as before the fade, and seen.
    EXPECT_FLOAT_EQ(mesh->GetMaterial()->GetAlpha(), 0.6f);
    EXPECT_FALSE(mesh->GetMaterial()->IsAlphaBlendingEnabled());
    EXPECT_TRUE(m_kAgent->IsVisible());
    EXPECT_EQ(m_kAgent->GetFadeState(), A::FADE_STATE_VISIBLE);
    EXPECT_EQ(m_kAgent->GetRequestedFadeState(), A::FADE_STATE_VISIBLE);
    EXPECT_EQ(Pokes(), pokes + 1);
    m_kAgent->UpdateFade(1.75f);
    EXPECT_FALSE(m_kAgent->IsFading());
    EXPECT_FLOAT_EQ(mesh->GetMaterial()->GetAlpha(), 0.6f);

    // No length and a clock that does not move: it ends at the update after it began.
    ASSERT_TRUE(m_kAgent->StartFadeOut(0.0f));
    m_kAgent->UpdateFade(3.0f);
    EXPECT_TRUE(m_kAgent->IsFading());
    m_kAgent->UpdateFade(3.0f);
    EXPECT_EQ(m_kAgent->GetFadeState(), A::FADE_STATE_HIDDEN);
    ASSERT_TRUE(m_kAgent->StartFadeIn(0.0f));
    m_kAgent->UpdateFade(3.0f);
    m_kAgent->UpdateFade(3.0f);
    EXPECT_EQ(m_kAgent->GetFadeState(), A::FADE_STATE_VISIBLE);
}

TEST_F(AiAgentFadeTest, TheGlowRunsThroughItsStatesAndNeedsAVisibleAgent)
{
    ASSERT_TRUE(m_kAgent->StartEmittanceFall(1.0f, 0.5f));
    EXPECT_EQ(m_kAgent->GetFadeState(), A::FADE_STATE_EMITTANCE_FALLING);
    ASSERT_TRUE(m_kAgent->StartEmittanceRise(1.0f, 0.5f));
    EXPECT_EQ(m_kAgent->GetFadeState(), A::FADE_STATE_EMITTANCE_RISING);
    m_kAgent->UpdateFade(1.25f);
    EXPECT_EQ(m_kAgent->GetFadeState(), A::FADE_STATE_EMITTANCE_RISING);
    m_kAgent->UpdateFade(2.0f);
    EXPECT_EQ(m_kAgent->GetFadeState(), A::FADE_STATE_VISIBLE);
    m_kAgent->SetVisible(false);
    EXPECT_FALSE(m_kAgent->StartEmittanceRise(3.0f, 1.0f));
    EXPECT_FALSE(m_kAgent->StartEmittanceFall(3.0f, 1.0f));
    EXPECT_EQ(m_kAgent->GetFadeState(), A::FADE_STATE_HIDDEN);
}

TEST_F(AiAgentFadeTest, AnAgentWithoutAModelKeepsItsRecordsAndSaysSo)
{
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kAgent->RebuildFadeMaterials();
    EXPECT_TRUE(m_kAgent->GetFadeMaterials().empty());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Model cast failed.\n"), 1u);
}
} // namespace
