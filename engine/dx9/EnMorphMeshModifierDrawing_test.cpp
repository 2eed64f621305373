// Morph drawing tests on the OpenGL device (offscreen, 1280 x 720): a quad whose morph weight 1 lies on a target
// raised by 0.5 m, culled, morphed on the task pool and drawn by a 3D view, draws at the raised place.
#include "engine/main/EnCamera.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMeshCullingProcess.h"
#include "engine/mesh/EnMorphMeshModifier.h"
#include "tests/EnMeshDrawingTest.h"

#include <gtest/gtest.h>

#include <vector>

using EnMorphMeshModifierDrawingTest = EnMeshDrawingTest;

TEST_F(EnMorphMeshModifierDrawingTest, AQuadMorphedOntoARaisedTargetDrawsAtTheRaisedPlace)
{
    if (!m_kOffscreen.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    // A 0.4 m quad facing the camera in the plane y = 0; target t is it raised by t x 0.5 m.
    EnPointer<EnMesh> spQuad = new EnMesh;
    auto Corners = [](f32 fZ) {
        std::vector<f32> k;
        for (u32 v = 0; v < 4; ++v)
            k.insert(k.end(), {(v & 1) ? 0.2f : -0.2f, 0.0f, ((v >> 1) & 1 ? 0.2f : -0.2f) + fZ});
        return k;
    };
    const u8 OUT = EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_MUTABLE | EnDataStream::ACCESS_GPU_READ;
    const u8 IN = EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;
    spQuad->AddStream("POSITION", 0, EnDataStreamElement::F_FLOAT32_3, 4, OUT, EnDataStream::USAGE_VERTEX,
                      Corners(0.0f).data());
    for (u32 t = 0; t < 2; ++t)
        spQuad->AddStream("MORPH_POSITION", t, EnDataStreamElement::F_FLOAT32_3, 4, IN, EnDataStream::USAGE_VERTEX,
                          Corners(0.5f * f32(t)).data());
    const f32 WEIGHTS[2] = {0.0f, 1.0f};
    spQuad->AddStream("MORPHWEIGHTS", 0, EnDataStreamElement::GetFormat(EnDataStreamElement::T_FLOAT32, 1, false), 2,
                      EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_MUTABLE,
                      EnDataStream::USAGE_USER, WEIGHTS);
    const u32 COLORS[4] = {0xFFFFC000u, 0xFFFFC000u, 0xFFFFC000u, 0xFFFFC000u}; // A R G B: orange
    spQuad->AddStream("COLOR", 0, EnDataStreamElement::F_NORMUINT8_4_BGRA, 4,
                      EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ,
                      EnDataStream::USAGE_VERTEX, COLORS);
    const u16 INDICES[12] = {0, 1, 3, 0, 3, 2, 0, 3, 1, 0, 2, 3}; // both faces
    spQuad->AddStream("INDEX", 0, EnDataStreamElement::F_UINT16_1, 12,
                      EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ,
                      EnDataStream::USAGE_VERTEX_INDEX, INDICES);
    spQuad->SetModelBound(EnBound(EnPoint3(0.0f, 0.0f, 0.25f), 1.0f));
    EnPointer<EnMorphMeshModifier> spMorph = new EnMorphMeshModifier(2);
    spMorph->AddElement("POSITION", 0);
    ASSERT_TRUE(spQuad->AddModifierAt(0, spMorph, true));
    ASSERT_TRUE(spQuad->IsModifierEnabled(0));
    // The weights were written: the next visible frame blends them.
    spMorph->SetFlags(spMorph->GetFlags() | EnMorphMeshModifier::NEEDS_UPDATE);
    auto* pkVertexColors = new EnVertexColorProperty;
    pkVertexColors->SetSourceMode(EnVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColors->SetLightingMode(EnVertexColorProperty::LIGHTING_E);
    spQuad->AddProperty(pkVertexColors);

    EnPointer<EnNode> spRoot = new EnNode;
    spRoot->AttachChild(spQuad);
    EnPointer<EnCamera> spCamera = new EnCamera;
    spCamera->SetTranslate(EnPoint3(0.0f, -5.0f, 0.0f));
    EnMatrix3 kLook; // looking along +y, z up
    kLook.FromColumns(EnPoint3(0.0f, 1.0f, 0.0f), EnPoint3(0.0f, 0.0f, 1.0f), EnPoint3(1.0f, 0.0f, 0.0f));
    spCamera->SetRotate(kLook);
    spCamera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.28125f, -0.28125f, 1.0f, 100.0f, false));
    spRoot->AttachChild(spCamera);
    spRoot->Update(0.0f);
    spRoot->UpdateProperties();
    spRoot->UpdateEffects();

    EnPointer<En3DRenderView> spView(new En3DRenderView(spCamera, new EnMeshCullingProcess(nullptr)));
    spView->AppendScene(spRoot);
    EnPointer<EnPixelData> spShot = DrawView(spView, EnColorA(0.0f, 0.0f, 0.25f, 1.0f), "morphed_quad_raised.png");
    ASSERT_NE(spShot.Get(), nullptr);
    EXPECT_FALSE(spMorph->GetFlags() & EnMorphMeshModifier::NEEDS_UPDATE) << "blended during the frame";

    struct Probe
    {
        EnPoint3 kAt;
        u8 auRgb[3];
    };
    const Probe PROBES[] = {
        {EnPoint3(0.0f, 0.0f, 0.5f), {255, 192, 0}}, // the raised place: the quad
        {EnPoint3(0.0f, 0.0f, 0.0f), {0, 0, 64}},    // where it was: the clear colour
    };
    for (const Probe& p : PROBES) {
        f32 fX = 0.0f, fY = 0.0f;
        ASSERT_TRUE(m_kOffscreen.Project(p.kAt, fX, fY));
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(m_kOffscreen.Channel(spShot, u32(fX), u32(fY), c), p.auRgb[c], 1)
                << p.kAt.m_fZ << " channel " << c << " at " << fX << ", " << fY;
    }
}
