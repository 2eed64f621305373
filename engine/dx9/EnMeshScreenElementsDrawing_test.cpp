// Screen-element drawing tests on the OpenGL device (offscreen, 1280 x 720): a screen-element mesh of two coloured
// quads in a 2D mesh render view draws each at its rectangle, the clear colour between them.
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnZBufferProperty.h"
#include "engine/mesh/EnMesh2DRenderView.h"
#include "engine/mesh/EnMeshScreenElements.h"
#include "tests/EnMeshDrawingTest.h"

#include <gtest/gtest.h>

using EnMeshScreenElementsDrawingTest = EnMeshDrawingTest;

TEST_F(EnMeshScreenElementsDrawingTest, TwoQuadsDrawAtTheirRectanglesInTheirColours)
{
    if (!m_kOffscreen.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    // Made with the renderer current: Direct3D 9 colours are BGRA bytes.
    EnPointer<EnMeshScreenElements> spQuads = new EnMeshScreenElements(
        false, true, 0, 2, 1, 8, 4, 4, 2,
        EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_MUTABLE | EnDataStream::ACCESS_GPU_READ);
    ASSERT_EQ(spQuads->GetColorFormat(), EnDataStreamElement::F_NORMUINT8_4_BGRA);
    const i32 iRed = spQuads->Insert(4), iBlue = spQuads->Insert(4);
    ASSERT_TRUE(iRed >= 0 && iBlue >= 0);
    ASSERT_TRUE(spQuads->SetRectangle(iRed, 0.1f, 0.1f, 0.2f, 0.2f));
    ASSERT_TRUE(spQuads->SetRectangle(iBlue, 0.5f, 0.5f, 0.4f, 0.4f));
    EnDataStream* pkColors = spQuads->GetColorStream();
    ASSERT_NE(pkColors, nullptr);
    auto* puColors = static_cast<u32*>(pkColors->Lock(EnDataStream::LOCK_WRITE));
    ASSERT_NE(puColors, nullptr);
    for (u32 v = 0; v < 8; ++v)
        puColors[v] = v < 4 ? 0xFFFF0000u : 0xFF0000FFu; // A R G B
    pkColors->Unlock(EnDataStream::LOCK_WRITE);
    // Unlit vertex colours, no depth.
    auto* pkVertexColors = new EnVertexColorProperty;
    pkVertexColors->SetSourceMode(EnVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColors->SetLightingMode(EnVertexColorProperty::LIGHTING_E);
    spQuads->AddProperty(pkVertexColors);
    auto* pkDepth = new EnZBufferProperty;
    pkDepth->SetZBufferTest(false);
    pkDepth->SetZBufferWrite(false);
    spQuads->AddProperty(pkDepth);
    spQuads->UpdateProperties();

    EnPointer<EnMesh2DRenderView> spView = new EnMesh2DRenderView;
    spView->AppendScreenElements(spQuads);
    EnPointer<EnPixelData> spShot = DrawView(spView, EnColorA(0.0f, 0.25f, 0.0f, 1.0f), "screen_elements_two_quads.png");
    ASSERT_NE(spShot.Get(), nullptr);

    struct Probe
    {
        f32 fX, fY;
        u8 auRgb[3];
    };
    const Probe PROBES[] = {
        {0.2f, 0.2f, {255, 0, 0}},  // the red rectangle's centre
        {0.7f, 0.7f, {0, 0, 255}},  // the blue one's
        {0.4f, 0.4f, {0, 64, 0}},   // between them: the clear colour
        {0.05f, 0.9f, {0, 64, 0}},
    };
    for (const Probe& p : PROBES) {
        const u32 x = u32(p.fX * WIDTH), y = u32(p.fY * HEIGHT);
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(m_kOffscreen.Channel(spShot, x, y, c), p.auRgb[c], 1) << p.fX << ", " << p.fY << " channel " << c;
    }
}
