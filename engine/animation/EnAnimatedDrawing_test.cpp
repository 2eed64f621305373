// Animated drawing tests on the OpenGL device (offscreen, 1280 x 720): controllers drive what is drawn. A morphed
// quad whose morph weights controller gives weight 0.5 to a target raised by 0.5 m draws 0.25 m up; a quad whose
// material colour controller runs from red to blue over one second shows the mix at half a second; a red quad whose
// alpha controller fades it to 0.5 shows half over a white background; a lit quad whose controller runs its diffuse
// colour the same way shows the mix times the light; a two-colour textured quad whose texture transform controller
// translates U by a half shows each half's colour where the other's was.
#include "engine/animation/EnKeyData.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/animation/EnMorphWeightsController.h"
#include "engine/animation/EnPropertyControllers.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnMeshCullingProcess.h"
#include "engine/mesh/EnMorphMeshModifier.h"
#include "tests/EnMeshDrawingTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Key = EnAnimationKey;

class EnAnimatedDrawingTest : public EnMeshDrawingTest
{
protected:
    // A 0.4 m quad facing the camera in the plane y = 0 (both faces), centred at height fZ.
    static std::vector<f32> Corners(f32 fZ)
    {
        std::vector<f32> k;
        for (u32 v = 0; v < 4; ++v)
            k.insert(k.end(), {(v & 1) ? 0.2f : -0.2f, 0.0f, ((v >> 1) & 1 ? 0.2f : -0.2f) + fZ});
        return k;
    }
    static void AddQuadStreams(EnMesh* pk, u8 uPositionAccess)
    {
        pk->AddStream("POSITION", 0, EnDataStreamElement::F_FLOAT32_3, 4, uPositionAccess, EnDataStream::USAGE_VERTEX,
                      Corners(0.0f).data());
        const u16 INDICES[12] = {0, 1, 3, 0, 3, 2, 0, 3, 1, 0, 2, 3};
        pk->AddStream("INDEX", 0, EnDataStreamElement::F_UINT16_1, 12,
                      EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ,
                      EnDataStream::USAGE_VERTEX_INDEX, INDICES);
        pk->SetModelBound(EnBound(EnPoint3(0.0f, 0.0f, 0.25f), 1.0f));
    }
    // A quad drawn unlit: its material's emissive colour is what shows. Answers that material.
    static EnMaterialProperty* MakeUnlitQuad(EnMesh* pkQuad)
    {
        AddQuadStreams(pkQuad, EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ);
        auto* pkVertexColors = new EnVertexColorProperty;
        pkVertexColors->SetSourceMode(EnVertexColorProperty::SOURCE_IGNORE);
        pkVertexColors->SetLightingMode(EnVertexColorProperty::LIGHTING_E);
        pkQuad->AddProperty(pkVertexColors);
        auto* pkMaterial = new EnMaterialProperty;
        pkQuad->AddProperty(pkMaterial);
        return pkMaterial;
    }
    // A material colour controller keyed linearly from red at 0 s to blue at 1 s on one of the material's colours,
    // started and updated to 0.5 s.
    static EnMaterialColorController* StartRedToBlue(EnMaterialProperty* pkMaterial,
                                                     u16 uColour)
    {
        auto* pd = new EnPosData;
        auto* pk = static_cast<EnPosKey*>(Key::GetCell(Key::POINT3_KEY, Key::LINEAR).m_pfnNewArray(2));
        pk[0] = {0.0f, {1.0f, 0.0f, 0.0f}};
        pk[1] = {1.0f, {0.0f, 0.0f, 1.0f}};
        pd->ReplaceKeys(pk, 2, Key::LINEAR);
        auto* pi = new EnPoint3Interpolator;
        pi->SetData(pd);
        auto* pkController = new EnMaterialColorController;
        pkController->SetTargetColor(uColour);
        pkController->SetInterpolator(pi);
        pkController->SetTarget(pkMaterial);
        pkController->ResetTimeExtrema();
        pkController->Start(0.0f);
        pkController->Update(0.5f);
        return pkController;
    }
    // The camera 5 m in front, looking along +y with z up, and the frame drawn over a dark blue.
    // A light given lights the scene.
    EnPointer<EnPixelData> Draw(EnMesh* pkQuad, const char* pcShot,
                                const EnColorA& kBackground = EnColorA(0.0f, 0.0f, 0.25f, 1.0f),
                                EnLight* pkLight = nullptr)
    {
        EnPointer<EnNode> spRoot = new EnNode;
        spRoot->AttachChild(pkQuad);
        if (pkLight) {
            spRoot->AttachChild(pkLight);
            pkLight->AttachAffectedNode(spRoot);
        }
        EnPointer<EnCamera> spCamera = new EnCamera;
        spCamera->SetTranslate(EnPoint3(0.0f, -5.0f, 0.0f));
        EnMatrix3 kLook;
        kLook.FromColumns(EnPoint3(0.0f, 1.0f, 0.0f), EnPoint3(0.0f, 0.0f, 1.0f), EnPoint3(1.0f, 0.0f, 0.0f));
        spCamera->SetRotate(kLook);
        spCamera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.28125f, -0.28125f, 1.0f, 100.0f, false));
        spRoot->AttachChild(spCamera);
        spRoot->Update(0.5f);
        spRoot->UpdateProperties();
        spRoot->UpdateEffects();
        EnPointer<En3DRenderView> spView(new En3DRenderView(spCamera, new EnMeshCullingProcess(nullptr)));
        spView->AppendScene(spRoot);
        return DrawView(spView, kBackground, pcShot);
    }
    // The pixel a point projects to, offset by whole pixels.
    void ExpectColour(const EnPixelData* pkShot, const EnPoint3& kAt, f32 fDown, const u8 (&auRgb)[3], u32 uTolerance)
    {
        f32 fX = 0.0f, fY = 0.0f;
        ASSERT_TRUE(m_kOffscreen.Project(kAt, fX, fY));
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(m_kOffscreen.Channel(pkShot, u32(fX), u32(fY + fDown), c), auRgb[c], uTolerance)
                << kAt.m_fZ << " (" << fDown << " px down) channel " << c;
    }
};
} // namespace

TEST_F(EnAnimatedDrawingTest, AMorphWeightOfAHalfFromItsControllerDrawsTheQuadAQuarterMetreUp)
{
    if (!m_kOffscreen.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    EnPointer<EnMesh> spQuad = new EnMesh;
    const u8 OUT = EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_MUTABLE | EnDataStream::ACCESS_GPU_READ;
    const u8 IN = EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;
    AddQuadStreams(spQuad, OUT);
    // Relative targets: target 0 is the quad itself, target 1 raises every corner by 0.5 m.
    spQuad->AddStream("MORPH_POSITION", 0, EnDataStreamElement::F_FLOAT32_3, 4, IN, EnDataStream::USAGE_VERTEX,
                      Corners(0.0f).data());
    const f32 RAISE[12] = {0, 0, 0.5f, 0, 0, 0.5f, 0, 0, 0.5f, 0, 0, 0.5f};
    spQuad->AddStream("MORPH_POSITION", 1, EnDataStreamElement::F_FLOAT32_3, 4, IN, EnDataStream::USAGE_VERTEX, RAISE);
    const f32 WEIGHTS[2] = {0.0f, 0.0f};
    spQuad->AddStream("MORPHWEIGHTS", 0, EnDataStreamElement::GetFormat(EnDataStreamElement::T_FLOAT32, 1, false), 2,
                      EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_MUTABLE,
                      EnDataStream::USAGE_USER, WEIGHTS);
    const u32 COLORS[4] = {0xFFFFC000u, 0xFFFFC000u, 0xFFFFC000u, 0xFFFFC000u}; // orange
    spQuad->AddStream("COLOR", 0, EnDataStreamElement::F_NORMUINT8_4_BGRA, 4,
                      EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ,
                      EnDataStream::USAGE_VERTEX, COLORS);
    EnPointer<EnMorphMeshModifier> spMorph = new EnMorphMeshModifier(2);
    spMorph->AddElement("POSITION", 0);
    spMorph->SetFlags(EnMorphMeshModifier::RELATIVE_TARGETS);
    ASSERT_TRUE(spQuad->AddModifierAt(0, spMorph, true));
    auto* pkVertexColors = new EnVertexColorProperty;
    pkVertexColors->SetSourceMode(EnVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColors->SetLightingMode(EnVertexColorProperty::LIGHTING_E);
    spQuad->AddProperty(pkVertexColors);

    // The controller on the quad: target 1 at weight 0.5; the base keeps 1 whatever its interpolator says.
    EnPointer<EnMorphWeightsController> spController = new EnMorphWeightsController(2);
    spController->SetInterpolator(new EnFloatInterpolator(0.0f), 0);
    spController->SetInterpolator(new EnFloatInterpolator(0.5f), 1);
    spController->SetTarget(spQuad);
    ASSERT_EQ(spController->GetTarget(), spQuad.Get());
    spController->ResetTimeExtrema();
    spController->Start(0.0f);

    EnPointer<EnPixelData> spShot = Draw(spQuad, "morph_weights_controller_half.png");
    ASSERT_NE(spShot.Get(), nullptr);
    EXPECT_FALSE(spMorph->GetFlags() & EnMorphMeshModifier::NEEDS_UPDATE) << "the controller's weights were blended";
    const u8 QUAD[3] = {255, 192, 0}, BACK[3] = {0, 0, 64};
    // The quad spans 0.05 to 0.45 m; its edges within a pixel of their places, and nothing left at the bottom.
    ExpectColour(spShot, EnPoint3(0.0f, 0.0f, 0.25f), 0.0f, QUAD, 1);
    ExpectColour(spShot, EnPoint3(0.0f, 0.0f, 0.45f), 1.5f, QUAD, 1);
    ExpectColour(spShot, EnPoint3(0.0f, 0.0f, 0.45f), -1.5f, BACK, 1);
    ExpectColour(spShot, EnPoint3(0.0f, 0.0f, 0.05f), -1.5f, QUAD, 1);
    ExpectColour(spShot, EnPoint3(0.0f, 0.0f, 0.05f), 1.5f, BACK, 1);
    ExpectColour(spShot, EnPoint3(0.0f, 0.0f, -0.1f), 0.0f, BACK, 1);
}

TEST_F(EnAnimatedDrawingTest, AMaterialColourControllerShowsItsMixAtHalfASecond)
{
    if (!m_kOffscreen.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    EnPointer<EnMesh> spQuad = new EnMesh;
    EnMaterialProperty* pkMaterial = MakeUnlitQuad(spQuad);

    EnPointer<EnMaterialColorController> spController =
        StartRedToBlue(pkMaterial, EnMaterialColorController::SELF_ILLUM);
    ASSERT_EQ(pkMaterial->GetEmittance(), EnColor(0.5f, 0.0f, 0.5f));

    EnPointer<EnPixelData> spShot = Draw(spQuad, "material_color_controller_half.png");
    ASSERT_NE(spShot.Get(), nullptr);
    const u8 MIX[3] = {128, 0, 128}, BACK[3] = {0, 0, 64};
    ExpectColour(spShot, EnPoint3(0.0f, 0.0f, 0.0f), 0.0f, MIX, 3);
    ExpectColour(spShot, EnPoint3(0.0f, 0.0f, 0.3f), 0.0f, BACK, 1);
}

TEST_F(EnAnimatedDrawingTest, ALitMaterialColourControllerShowsItsMixTimesTheLight)
{
    if (!m_kOffscreen.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    EnPointer<EnMesh> spQuad = new EnMesh;
    AddQuadStreams(spQuad, EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ);
    // Facing the camera: the normals point back along -y.
    const f32 NORMALS[12] = {0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0};
    spQuad->AddStream("NORMAL", 0, EnDataStreamElement::F_FLOAT32_3, 4,
                      EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ,
                      EnDataStream::USAGE_VERTEX, NORMALS);
    auto* pkMaterial = new EnMaterialProperty;
    pkMaterial->SetAmbientColor(EnColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetSpecularColor(EnColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetEmittance(EnColor(0.0f, 0.0f, 0.0f));
    spQuad->AddProperty(pkMaterial);

    EnPointer<EnMaterialColorController> spController =
        StartRedToBlue(pkMaterial, EnMaterialColorController::DIFFUSE);
    ASSERT_EQ(pkMaterial->GetDiffuseColor(), EnColor(0.5f, 0.0f, 0.5f));

    // A directional light travelling along +y, straight onto the quad, of colour (1, 0.8, 0.6).
    EnPointer<EnDirectionalLight> spLight = new EnDirectionalLight;
    EnMatrix3 kTurn;
    kTurn.FromColumns(EnPoint3(0.0f, 1.0f, 0.0f), EnPoint3(-1.0f, 0.0f, 0.0f), EnPoint3(0.0f, 0.0f, 1.0f));
    spLight->SetRotate(kTurn);
    spLight->SetDiffuseColor(EnColor(1.0f, 0.8f, 0.6f));
    spLight->SetAmbientColor(EnColor(0.0f, 0.0f, 0.0f));
    spLight->SetSpecularColor(EnColor(0.0f, 0.0f, 0.0f));
    EnPointer<EnPixelData> spShot =
        Draw(spQuad, "lit_material_color_controller_half.png", EnColorA(0.0f, 0.0f, 0.25f, 1.0f), spLight);
    ASSERT_NE(spShot.Get(), nullptr);
    ASSERT_NEAR(spLight->GetWorldDirection().m_fY, 1.0f, 1e-6f);
    // (0.5, 0, 0.5) times the light's (1, 0.8, 0.6), the light square on.
    const u8 LIT[3] = {128, 0, 77}, BACK[3] = {0, 0, 64};
    ExpectColour(spShot, EnPoint3(0.0f, 0.0f, 0.0f), 0.0f, LIT, 3);
    ExpectColour(spShot, EnPoint3(0.0f, 0.0f, 0.3f), 0.0f, BACK, 1);
}

TEST_F(EnAnimatedDrawingTest, AnAlphaControllerAtAHalfShowsTheQuadHalfOverTheBackground)
{
    if (!m_kOffscreen.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    EnPointer<EnMesh> spQuad = new EnMesh;
    EnMaterialProperty* pkMaterial = MakeUnlitQuad(spQuad);
    pkMaterial->SetEmittance(EnColor(1.0f, 0.0f, 0.0f));
    auto* pkAlpha = new EnAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    spQuad->AddProperty(pkAlpha);

    auto* pd = new EnFloatData;
    auto* pk = static_cast<EnFloatKey*>(Key::GetCell(Key::FLOAT_KEY, Key::LINEAR).m_pfnNewArray(2));
    pk[0] = {0.0f, 1.0f};
    pk[1] = {1.0f, 0.0f};
    pd->ReplaceKeys(pk, 2, Key::LINEAR);
    EnPointer<EnAlphaController> spController = new EnAlphaController;
    spController->SetInterpolator(new EnFloatInterpolator(pd));
    spController->SetTarget(pkMaterial);
    spController->ResetTimeExtrema();
    spController->Start(0.0f);
    spController->Update(0.5f);
    ASSERT_EQ(pkMaterial->GetAlpha(), 0.5f);

    EnPointer<EnPixelData> spShot =
        Draw(spQuad, "alpha_controller_half.png", EnColorA(1.0f, 1.0f, 1.0f, 1.0f));
    ASSERT_NE(spShot.Get(), nullptr);
    const u8 HALF[3] = {255, 128, 128}, WHITE[3] = {255, 255, 255};
    ExpectColour(spShot, EnPoint3(0.0f, 0.0f, 0.0f), 0.0f, HALF, 3);
    ExpectColour(spShot, EnPoint3(0.0f, 0.0f, 0.3f), 0.0f, WHITE, 1);
}

namespace
{
// A quad whose base map is a 2 x 2 texture, red on its left half and green on its right, sampled nearest; the quad's
// u runs from 0 to 1 left to right. Unlit and white, so the texture's colour is what shows.
EnTexturingProperty* MakeTexturedQuad(EnMesh* pkQuad)
{
    EnPointer<EnPixelData> spImage(new EnPixelData(2, 2, EnPixelFormat::RGBA32));
    u8* pu = spImage->GetPixels();
    for (u32 i = 0; i < 4; ++i) {
        const bool bRight = (i & 1) != 0;
        pu[4 * i + 0] = bRight ? 0 : 255;
        pu[4 * i + 1] = bRight ? 255 : 0;
        pu[4 * i + 2] = 0;
        pu[4 * i + 3] = 255;
    }
    EnPointer<EnSourceTexture> spTexture(EnSourceTexture::Create(spImage, EnTexture::ms_kDefaultPreferences));
    const f32 UV[8] = {0, 1, 1, 1, 0, 0, 1, 0};
    pkQuad->AddStream("TEXCOORD", 0, EnDataStreamElement::F_FLOAT32_2, 4,
                      EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ, EnDataStream::USAGE_VERTEX,
                      UV);
    auto* pkTexturing = new EnTexturingProperty;
    pkTexturing->SetMap(EnTexturingProperty::BASE_INDEX,
                        new EnTexturingProperty::Map(spTexture, 0, EnTexturingProperty::WRAP_S_WRAP_T,
                                                     EnTexturingProperty::FILTER_NEAREST));
    pkQuad->AddProperty(pkTexturing);
    return pkTexturing;
}
} // namespace

TEST_F(EnAnimatedDrawingTest, ATextureTransformControllerTranslatingUByAHalfSwapsTheTexturesHalves)
{
    if (!m_kOffscreen.Make(WIDTH, HEIGHT))
        GTEST_SKIP() << "no OpenGL device";
    EnPointer<EnMesh> spQuad = new EnMesh;
    EnMaterialProperty* pkMaterial = MakeUnlitQuad(spQuad);
    pkMaterial->SetEmittance(EnColor(1.0f, 1.0f, 1.0f));
    EnTexturingProperty* pkTexturing = MakeTexturedQuad(spQuad);
    const u8 RED[3] = {255, 0, 0}, GREEN[3] = {0, 255, 0};
    // Without a controller: red on the left quarter point, green on the right one.
    {
        EnPointer<EnPixelData> spShot = Draw(spQuad, "texture_transform_none.png");
        ASSERT_NE(spShot.Get(), nullptr);
        ExpectColour(spShot, EnPoint3(-0.1f, 0.0f, 0.0f), 0.0f, RED, 3);
        ExpectColour(spShot, EnPoint3(0.1f, 0.0f, 0.0f), 0.0f, GREEN, 3);
    }
    // U translated by 0 at 0 s to 1 at 1 s, updated to 0.5 s: each half shows the other's colour.
    auto* pd = new EnFloatData;
    auto* pk = static_cast<EnFloatKey*>(Key::GetCell(Key::FLOAT_KEY, Key::LINEAR).m_pfnNewArray(2));
    pk[0] = {0.0f, 0.0f};
    pk[1] = {1.0f, 1.0f};
    pd->ReplaceKeys(pk, 2, Key::LINEAR);
    EnPointer<EnTextureTransformController> spController = new EnTextureTransformController;
    spController->SetMap(false, EnTexturingProperty::BASE_INDEX);
    spController->SetOperation(EnTextureTransformController::TT_TRANSLATE_U);
    spController->SetInterpolator(new EnFloatInterpolator(pd));
    spController->SetTarget(pkTexturing);
    spController->ResetTimeExtrema();
    spController->Start(0.0f);
    spController->Update(0.5f);
    const EnTexturingProperty::Map* pkBase = pkTexturing->GetMap(EnTexturingProperty::BASE_INDEX);
    ASSERT_TRUE(pkBase && pkBase->m_pkTransform) << "a map without a transform gets one";
    ASSERT_EQ(pkBase->m_pkTransform->m_afTranslate[0], 0.5f);
    EnPointer<EnPixelData> spShot = Draw(spQuad, "texture_transform_half.png");
    ASSERT_NE(spShot.Get(), nullptr);
    ExpectColour(spShot, EnPoint3(-0.1f, 0.0f, 0.0f), 0.0f, GREEN, 3);
    ExpectColour(spShot, EnPoint3(0.1f, 0.0f, 0.0f), 0.0f, RED, 3);
}
