// EnD3DXEffect drawing tests on the OpenGL device (offscreen): the game's "Blit" and "Gamma" effects loaded by the
// effect library from gamedata/Shaders and drawn through the renderer's mesh entry: a render texture copied to the
// back buffer equal pixel for pixel, and a grey frame raised by the gamma click's offset.
#include "engine/dx9/EnD3DXEffectShader.h"
#include "engine/dx9/EnD3DXEffectShaderLib.h"

#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnFrustum.h"
#include "engine/main/EnProperty.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/material/EnMaterial.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/material/shader/EnShaderConstantMap.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "engine/mesh/EnMesh.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
constexpr u32 SIDE = 64;
constexpr u8 QUAD_ACCESS = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;

class QuadMaterial : public EnMaterial
{
public:
    QuadMaterial(const char* pcName, EnShader* pkShader) : EnMaterial(EnFixedString(pcName)), m_spShader(pkShader) {}
    bool IsShaderCurrent(EnShader* pkShader, EnRenderObject*, EnPropertyState*, EnDynamicEffectState*, void*) override
    {
        return pkShader == m_spShader;
    }
    EnShader* GetCurrentShader(EnRenderObject*, EnPropertyState*, EnDynamicEffectState*, void*) override
    {
        return m_spShader;
    }
    void UnloadShaders() override {}
    EnPointer<EnShader> m_spShader;
};

class EnD3DXEffectDrawingTest : public testing::Test
{
protected:
    EnD3DXEffectDrawingTest()
    {
        if (EnShaderConstantMap::GetPredefinedMappingCount() == 0) {
            EnShaderConstantMap::CreatePredefinedMappings();
            m_bOwnTables = true;
        }
    }
    ~EnD3DXEffectDrawingTest() override
    {
        m_spLibrary = nullptr;
        EnD3DXEffectFactory::Shutdown();
        EnD3DXEffectLoader::Shutdown();
        m_kRenderer.Drop();
        if (m_bOwnTables)
            EnShaderConstantMap::DestroyPredefinedMappings();
    }
    EnShader* Shader(const char* pcName)
    {
        if (!m_spLibrary) {
            const std::string kDir = std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Shaders";
            const char* apc[1] = {kDir.c_str()};
            m_spLibrary = LoadD3DXEffectFiles(m_kRenderer.Get(), 1, apc, false);
        }
        EnShader* pk = m_spLibrary ? m_spLibrary->GetShader(m_kRenderer.Get(), pcName, 0) : nullptr;
        return pk && pk->Initialize() ? pk : nullptr;
    }
    // A quad over 0..1 in x and y at z 0, its coordinates (0, 0) at the top left, drawn by the shader; the shift of
    // half a pixel left and up lines texel centres up with Direct3D 9's pixel centres.
    EnMesh* Quad(EnShader* pkShader)
    {
        EnMesh* pkMesh = new EnMesh;
        pkMesh->SetName(EnFixedString("Quad"));
        const f32 afPositions[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
        const f32 afCoordinates[8] = {0, 1, 1, 1, 0, 0, 1, 0};
        pkMesh->AddStream(EnRenderObject::GetCommonSemanticName(1), 0, EnDataStreamElement::F_FLOAT32_3, 4,
                          QUAD_ACCESS, EnDataStream::USAGE_VERTEX, afPositions);
        pkMesh->AddStream(EnRenderObject::GetCommonSemanticName(5), 0, EnDataStreamElement::F_FLOAT32_2, 4,
                          QUAD_ACCESS, EnDataStream::USAGE_VERTEX, afCoordinates);
        const u16 auIndices[6] = {0, 1, 2, 1, 3, 2};
        EnDataStreamRef* pkIndex = pkMesh->AddStream(EnRenderObject::GetCommonSemanticName(16), 0,
                                                     EnDataStreamElement::F_UINT16_1, 6, QUAD_ACCESS,
                                                     EnDataStream::USAGE_VERTEX_INDEX, auIndices);
        pkMesh->SetSubmeshCount(1);
        pkIndex->BindRegionToSubmesh(0, {0, 6});
        EnTransform kWorld;
        kWorld.m_kTranslate = EnPoint3(-0.5f / SIDE, 0.5f / SIDE, 0.0f);
        pkMesh->SetLocalTransform(kWorld);
        pkMesh->SetWorldTransform(kWorld);
        EnPointer<QuadMaterial> spMaterial = new QuadMaterial("QuadMaterial", pkShader);
        EnMaterialInstanceList::ApplyAndActivateMaterial(pkMesh, spMaterial, 0);
        return pkMesh;
    }
    static void Texture(EnMesh* pkMesh, EnTexture* pkTexture)
    {
        EnPointer<EnTexturingProperty> spTexturing = new EnTexturingProperty;
        auto* pkMap = new EnTexturingProperty::ShaderMap;
        pkMap->SetTexture(pkTexture);
        spTexturing->SetShaderMap(0, pkMap);
        EnPointer<EnPropertyState> spState = new EnPropertyState;
        spState->SetProperty(spTexturing);
        pkMesh->SetPropertyState(spState);
    }
    // The 0..1 square fills the target through an orthographic camera.
    void Camera()
    {
        const EnFrustum kFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 0.5f, 10.0f, true);
        m_kRenderer.Get()->SetCameraData(EnPoint3(0.5f, 0.5f, -1.0f), EnPoint3(0, 0, 1), EnPoint3(0, 1, 0),
                                         EnPoint3(1, 0, 0), kFrustum, EnRectF{0.0f, 1.0f, 1.0f, 0.0f});
    }
    void Save(const char* pcName)
    {
        if (const char* pcDir = std::getenv("BTV_DX9_SHOT_DIR"))
            m_kRenderer.Get()->SaveScreenShot((std::string(pcDir) + "/" + pcName).c_str(), 1);
    }

    EnTestEngineScope m_kEngine;
    EnOffscreenRenderer m_kRenderer;
    EnPointer<EnShaderLibraryBase> m_spLibrary;
    bool m_bOwnTables = false;
};
} // namespace

TEST_F(EnD3DXEffectDrawingTest, BlitCopiesARenderTexturePixelForPixel)
{
    if (!m_kRenderer.Make(SIDE, SIDE))
        GTEST_SKIP() << "no OpenGL device";
    EnDX9Renderer* pkRenderer = m_kRenderer.Get();
    // Source textures upload through the image converter.
    EnPointer<EnImageConverter> spBefore = EnImageConverter::GetImageConverter();
    EnImageConverter::SetImageConverter(new EnDevImageConverter);
    EnShader* pkBlit = Shader("Blit");
    ASSERT_NE(nullptr, pkBlit);

    // A pattern that differs at every pixel, copied into a render texture, then to the back buffer.
    EnPointer<EnPixelData> spPattern = new EnPixelData(SIDE, SIDE, EnPixelFormat::RGBA32, 1, 1);
    for (u32 y = 0; y < SIDE; ++y)
        for (u32 x = 0; x < SIDE; ++x) {
            u8* p = spPattern->GetPixels(0) + (y * SIDE + x) * 4;
            p[0] = u8(x * 4 + 2), p[1] = u8(y * 4 + 1), p[2] = u8(((x ^ y) * 37) & 0xFF), p[3] = 255;
        }
    const EnTexture::FormatPreferences kPrefs{EnTexture::LAYOUT_COLOR_32, EnTexture::ALPHA_FORMAT_SMOOTH,
                                              EnTexture::MIPMAP_NO};
    EnPointer<EnSourceTexture> spSource = EnSourceTexture::Create(spPattern, kPrefs);
    ASSERT_NE(nullptr, spSource.Get());
    EnPointer<EnRenderedTexture> spTarget = EnRenderedTexture::Create(SIDE, SIDE, pkRenderer);
    ASSERT_NE(nullptr, spTarget.Get());
    EnPointer<EnRenderTargetGroup> spGroup = EnRenderTargetGroup::Create(spTarget->GetBuffer(), pkRenderer);
    ASSERT_NE(nullptr, spGroup.Get());
    EnPointer<EnMesh> spFirst = Quad(pkBlit), spSecond = Quad(pkBlit);
    Texture(spFirst, spSource);
    Texture(spSecond, spTarget);

    pkRenderer->SetBackgroundColor(EnColor(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(pkRenderer->BeginFrame());
    ASSERT_TRUE(pkRenderer->BeginUsingRenderTargetGroup(spGroup, EnRenderer::CLEAR_ALL));
    Camera();
    spFirst->RenderImmediate(pkRenderer);
    ASSERT_TRUE(pkRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(pkRenderer->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL));
    Camera();
    spSecond->RenderImmediate(pkRenderer);
    EnPointer<EnPixelData> spShot = pkRenderer->TakeScreenShot(nullptr, nullptr);
    Save("effect_library_blit.png");
    ASSERT_TRUE(pkRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(pkRenderer->EndFrame());
    ASSERT_NE(nullptr, spShot.Get());
    u32 uWrong = 0;
    for (u32 y = 0; y < SIDE; ++y)
        for (u32 x = 0; x < SIDE; ++x) {
            const u8* p = spPattern->GetPixels(0) + (y * SIDE + x) * 4;
            for (u32 c = 0; c < 3; ++c)
                uWrong += m_kRenderer.Channel(spShot, x, y, c) != p[c];
        }
    EnImageConverter::SetImageConverter(spBefore);
    EXPECT_EQ(0u, uWrong) << "first pixel " << u32(m_kRenderer.Channel(spShot, 0, 0, 0)) << " "
                          << u32(m_kRenderer.Channel(spShot, 0, 0, 1)) << " " << u32(m_kRenderer.Channel(spShot, 0, 0, 2));
}

TEST_F(EnD3DXEffectDrawingTest, GammaRaisesGreyByItsOffset)
{
    if (!m_kRenderer.Make(SIDE, SIDE))
        GTEST_SKIP() << "no OpenGL device";
    EnDX9Renderer* pkRenderer = m_kRenderer.Get();
    EnShader* pkGamma = Shader("Gamma");
    ASSERT_NE(nullptr, pkGamma);
    EnPointer<EnMesh> spQuad = Quad(pkGamma);
    // The correction click's global.
    const f32 fOffset = 0.25f;
    ASSERT_TRUE(EnShaderFactory::UpdateGlobalConstant(EnFixedString("fOffset"), 4, &fOffset));

    pkRenderer->SetBackgroundColor(EnColor(0.5f, 0.5f, 0.5f));
    ASSERT_TRUE(pkRenderer->BeginFrame());
    ASSERT_TRUE(pkRenderer->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL));
    Camera();
    spQuad->RenderImmediate(pkRenderer);
    EnPointer<EnPixelData> spShot = pkRenderer->TakeScreenShot(nullptr, nullptr);
    Save("effect_library_gamma.png");
    ASSERT_TRUE(pkRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(pkRenderer->EndFrame());
    ASSERT_NE(nullptr, spShot.Get());
    for (u32 uPixel : {0u, SIDE / 2, SIDE - 1})
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(191, int(m_kRenderer.Channel(spShot, uPixel, uPixel, c)), 2) << uPixel << " " << c;
}
