// ZrSceneBakerDefaultScene tests: the default values, the camera found inside a scene instance before or after the
// models, no camera and a second camera, the forced level of detail, the callbacks' renderer check (other kinds and
// the recording renderer do nothing; the Direct3D 10 renderer's set its alpha blend), and on the OpenGL device the
// quad scene baked through the scene baker (white inside, the clear colour outside), on Direct3D 10 as on Direct3D 9.
#include "render/ZrSceneBakerDefaultScene.h"

#include "app/ZrCamera.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflowGroup.h"
#include "core/ZrXmlDocManager.h"
#include "engine/d3d10/EnD3D10RenderStateManager.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneObject.h"
#include "tests/ZrBakeDeviceFixture.h"
#include "tests/ZrTestBakeQueue.h"
#include "tests/ZrTestPng.h"
#include "tests/ZrTestDirect3D10KindRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// Channel c (0 red .. 3 alpha) of an RGBA32 level 0 (bytes in that order).
u8 Rgba(const EnPixelData* data, u32 x, u32 y, u32 c)
{
    return data->GetPixels(0, 0)[(size_t(y) * data->GetWidth(0) + x) * 4 + c];
}

const char* const BAKE_CAMERA_XML = R"(<object class="ZrCamera" name="BakeCamera"><translation value="-5 0 0"/>
  <scene_object><frustum left="-0.5" right="0.5" top="0.5" bottom="-0.5" near="1" far="100" ortho="false"/>
  </scene_object></object>)";
const char* const BAKE_QUAD_XML = R"(<object class="ZrEntity" name="Quad"><scene_object class="ZrModel">
  <scene_graph class="ZrSceneGraph" esf="BakeQuad.esf" root="BakeQuad"/>
  <lod_ranges><lod from="0"/><lod from="10"/><lod from="20"/></lod_ranges></scene_object></object>)";

class QuadExporter : public ZrSceneBaker::Exporter
{
public:
    bool ExportTexture(EnPixelData* pixels) override
    {
        m_spPixels = pixels;
        return true;
    }
    EnPointer<EnPixelData> m_spPixels;
};

class ZrSceneBakerDefaultSceneTest : public ZrBakeDeviceFixture
{
protected:
    bool StartScene(bool gl, ZrRendererConfig::ERendererType type = ZrRendererConfig::RENDERER_TYPE_DX9)
    {
        if (!Start(gl, type))
            return false;
        std::filesystem::copy_file(std::filesystem::path(BTV_ESF_DIR) / "BakeQuad.esf", Work() / "BakeQuad.esf",
                                   std::filesystem::copy_options::overwrite_existing);
        ZrSceneBaker::Destroy();
        return ZrSceneBaker::Create();
    }
    void TearDown() override
    {
        ZrSceneBaker::Destroy();
        m_kBakes.Reset();
        ZrBakeDeviceFixture::TearDown();
    }
    void WriteScene(const char* name, const std::string& body)
    {
        WriteFile(Work() / name, "<stream>" + body + "</stream>");
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    static std::string Instance(const char* path)
    {
        return std::string("<object class=\"ZrSceneInstance\" name=\"Inner\" scene_path=\"") + path + "\"/>";
    }
    ZrTaskContext* Context() { return m_kBakes.Context(); }
    void RunBakes() { m_kBakes.RunBakes(); }
    EnPointer<EnPixelData> BakeQuad();
    ZrTestBakeQueue m_kBakes;
};
} // namespace

TEST(ZrSceneBakerDefaultSceneFresh, HoldsMinusOneThriceAndNothingElse)
{
    ZrRefPtr<ZrSceneBakerDefaultScene> scene(new ZrSceneBakerDefaultScene());
    for (i32 value : scene->GetDescription().m_aiValues)
        EXPECT_EQ(value, -1);
    EXPECT_FALSE(scene->GetDescription().m_bFirstFlag);
    EXPECT_TRUE(scene->GetDescription().m_bSecondFlag);
    EXPECT_TRUE(scene->GetPath().IsEmpty());
    EXPECT_EQ(scene->GetCamera(), nullptr);
    EXPECT_EQ(scene->GetLoadedScene(), nullptr);
    EXPECT_EQ(scene->GetSource(), nullptr);
    EXPECT_TRUE(scene->GetEntities().empty());
    EXPECT_TRUE(scene->GetSceneObjects().empty());
    EXPECT_TRUE(scene->GetObjects().empty());
    EXPECT_EQ(scene->GetRenderView(), nullptr);
}

TEST_F(ZrSceneBakerDefaultSceneTest, ACameraInsideAnInstanceIsFoundBeforeOrAfterTheModels)
{
    ASSERT_TRUE(StartScene(false));
    WriteScene("Camera.xml", BAKE_CAMERA_XML);
    struct Row
    {
        const char* m_pName;
        std::string m_strBody;
    };
    const Row rows[] = {{"CameraFirst.xml", Instance("Camera.xml") + BAKE_QUAD_XML},
                        {"CameraLast.xml", std::string(BAKE_QUAD_XML) + Instance("Camera.xml")},
                        {"CameraTop.xml", std::string(BAKE_CAMERA_XML) + BAKE_QUAD_XML}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_pName);
        WriteScene(row.m_pName, row.m_strBody);
        ZrRefPtr<ZrSceneBakerDefaultScene> scene(new ZrSceneBakerDefaultScene(ZrPath(ZrString16().FromUtf8(row.m_pName)),
                                                                              nullptr));
        ASSERT_TRUE(scene->LoadScene());
        ASSERT_NE(scene->GetCamera(), nullptr);
        EXPECT_EQ(scene->GetRenderView()->GetCamera(), scene->GetCamera()->GetEnCamera());
        EXPECT_EQ(scene->GetRenderView()->GetSceneCount(), 1u);
        // The camera and the quad's entity.
        EXPECT_EQ(scene->GetEntities().size(), 2u);
        EXPECT_TRUE(scene->UpdateScene());
        EnPointer<EnViewRenderClick> click = scene->CreateViewRenderClick();
        ASSERT_TRUE(click);
        EXPECT_EQ(click->GetClearMode(), u32(EnRenderer::CLEAR_ALL));
        EXPECT_FALSE(click->GetUseRendererBackgroundColor());
        EXPECT_EQ(click->GetBackgroundColor().m_fA, 0.0f);
        EXPECT_NE(click->GetProcessor(), nullptr);
    }
}

TEST_F(ZrSceneBakerDefaultSceneTest, NoCameraFailsWithItsLineAndASecondCameraStopsItsList)
{
    ASSERT_TRUE(StartScene(false));
    WriteScene("NoCamera.xml", BAKE_QUAD_XML);
    ZrRefPtr<ZrSceneBakerDefaultScene> none(new ZrSceneBakerDefaultScene(ZrPath(u"NoCamera.xml"), nullptr));
    EXPECT_FALSE(none->LoadScene());
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "ZrSceneBakerDefaultScene::LoadScene:no camera found in the portrait "
                                           "objects list\n"),
              1);
    std::string second(BAKE_CAMERA_XML);
    second.replace(second.find("BakeCamera"), 10, "OtherCamera");
    // The stream lists the objects in reverse document order: BakeCamera, OtherCamera, Quad.
    WriteScene("TwoCameras.xml", std::string(BAKE_QUAD_XML) + second + BAKE_CAMERA_XML);
    ZrRefPtr<ZrSceneBakerDefaultScene> two(new ZrSceneBakerDefaultScene(ZrPath(u"TwoCameras.xml"), nullptr));
    EXPECT_TRUE(two->LoadScene());
    EXPECT_EQ(CountLogged(ZrLogger::ERROR,
                          "ZrSceneBakerDefaultScene::LoadScene: multiple cameras found in the scene objects list\n"),
              1);
    // The quad came after the second camera in the same list: left out.
    EXPECT_EQ(two->GetRenderView()->GetSceneCount(), 0u);
    EXPECT_EQ(two->GetCamera()->GetName(), ZrString8("BakeCamera"));
    ZrRefPtr<ZrSceneBakerDefaultScene> missing(new ZrSceneBakerDefaultScene(ZrPath(u"Missing.xml"), nullptr));
    EXPECT_FALSE(missing->LoadScene());
}

TEST_F(ZrSceneBakerDefaultSceneTest, TheForcedLevelOfDetailKeepsTheLevelsUpToItAtZero)
{
    ASSERT_TRUE(StartScene(false));
    WriteScene("Lod.xml", std::string(BAKE_CAMERA_XML) + BAKE_QUAD_XML);
    struct Row
    {
        u32 m_uForced;
        f32 m_afRanges[3];
    };
    const Row rows[] = {{0, {0.0f, FLT_MAX, FLT_MAX}}, {1, {0.0f, 0.0f, FLT_MAX}}, {5, {0.0f, 0.0f, 0.0f}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_uForced);
        ZrSettings::SetUintUnsafe("ZR_SCENE_BAKER_DEFAULT_FORCED_LOD", row.m_uForced);
        ZrRefPtr<ZrSceneBakerDefaultScene> scene(new ZrSceneBakerDefaultScene(ZrPath(u"Lod.xml"), nullptr));
        ASSERT_TRUE(scene->LoadScene());
        ASSERT_EQ(scene->GetEntities().size(), 2u);
        ZrModel* model = nullptr;
        for (const ZrRefPtr<ZrEntity>& entity : scene->GetEntities())
            if (!model)
                model = ZrRttiKindCast<ZrModel>(entity->GetSceneObject());
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->GetLodCount(), 3u);
        for (u32 i = 0; i < 3; ++i)
            EXPECT_EQ(model->GetLodRange(i), row.m_afRanges[i]) << i;
    }
    ZrSettings::SetUintUnsafe("ZR_SCENE_BAKER_DEFAULT_FORCED_LOD", 0);
}

TEST_F(ZrSceneBakerDefaultSceneTest, TheCallbacksDoNothingWithoutTheDirect3D9OrDirect3D10Renderer)
{
    ASSERT_TRUE(StartScene(false));
    EXPECT_TRUE(ZrSceneBakerDefaultScene::PreProcessClick(nullptr, nullptr));
    EXPECT_TRUE(ZrSceneBakerDefaultScene::RestoreAlphaBlending());
    Stop();
    // No renderer, a renderer of the Direct3D 10 kind, and the engine's recording renderer, which answers the
    // Direct3D 9 kind without being that renderer: nothing runs.
    EXPECT_FALSE(ZrSceneBakerDefaultScene::PreProcessClick(nullptr, nullptr));
    EXPECT_FALSE(ZrSceneBakerDefaultScene::RestoreAlphaBlending());
    for (bool direct3D10 : {true, false}) {
        SCOPED_TRACE(direct3D10 ? "Direct3D 10 kind" : "recording renderer");
        EnPointer<EnRecordingRenderer> renderer(direct3D10 ? new ZrTestDirect3D10KindRenderer()
                                                           : new EnRecordingRenderer(16, 16));
        ASSERT_EQ(EnRenderer::GetRenderer(), renderer.Get());
        EXPECT_FALSE(ZrSceneBakerDefaultScene::PreProcessClick(nullptr, nullptr));
        EXPECT_FALSE(ZrSceneBakerDefaultScene::RestoreAlphaBlending());
    }
}

TEST_F(ZrSceneBakerDefaultSceneTest, TheCallbacksOfTheDirect3D10RendererAccumulateCoverageThroughItsAlphaBlend)
{
    // The Direct3D 10 manager needs a window: the OpenGL device's offscreen one.
    if (!StartScene(true, ZrRendererConfig::RENDERER_TYPE_DX10))
        GTEST_SKIP() << "no video for the OpenGL device";
    EnD3D10Renderer* renderer = EnDynamicCast<EnD3D10Renderer>(EnRenderer::GetRenderer());
    ASSERT_NE(renderer, nullptr);
    EnD3D10RenderStateManager* states = renderer->GetRenderStateManager();
    ASSERT_NE(states, nullptr);
    EXPECT_TRUE(ZrSceneBaker::RunsBakes());
    EXPECT_TRUE(ZrSceneBaker::DrawsPictures());
    D3D10_BLEND_DESC colour = states->GetBlendDesc();
    colour.SrcBlend = D3D10_BLEND_SRC_ALPHA;
    colour.DestBlend = D3D10_BLEND_INV_SRC_ALPHA;
    states->SetBlendFields(colour, 0x200 | 0x400);
    ASSERT_TRUE(ZrSceneBakerDefaultScene::PreProcessClick(nullptr, nullptr));
    EXPECT_TRUE(states->IsBlendDirty());
    EXPECT_EQ(states->GetBlendDesc().SrcBlendAlpha, D3D10_BLEND_ONE);
    EXPECT_EQ(states->GetBlendDesc().DestBlendAlpha, D3D10_BLEND_INV_SRC_ALPHA);
    EXPECT_EQ(states->GetBlendDesc().BlendOpAlpha, D3D10_BLEND_OP_ADD);
    // Colour blending stays as the materials set it.
    EXPECT_EQ(states->GetBlendDesc().SrcBlend, D3D10_BLEND_SRC_ALPHA);
    EXPECT_EQ(states->GetBlendDesc().DestBlend, D3D10_BLEND_INV_SRC_ALPHA);
    ASSERT_TRUE(ZrSceneBakerDefaultScene::RestoreAlphaBlending());
    EXPECT_EQ(states->GetBlendDesc().SrcBlendAlpha, states->GetDefaultBlendDesc().SrcBlendAlpha);
    EXPECT_EQ(states->GetBlendDesc().DestBlendAlpha, states->GetDefaultBlendDesc().DestBlendAlpha);
    EXPECT_EQ(states->GetBlendDesc().SrcBlend, D3D10_BLEND_SRC_ALPHA);
}

// The quad scene baked through the scene baker on the OpenGL device: RGBA pixels of 64 x 64, or null.
EnPointer<EnPixelData> ZrSceneBakerDefaultSceneTest::BakeQuad()
{
    WriteScene("Quad.xml", std::string(BAKE_CAMERA_XML) + BAKE_QUAD_XML);
    ZrRefPtr<ZrSceneBakerDefaultScene> scene(new ZrSceneBakerDefaultScene(ZrPath(u"Quad.xml"), nullptr));
    ZrRefPtr<QuadExporter> exporter(new QuadExporter);
    ZrBakingOptions options;
    options.SetSize(64, 64);
    options.SetFormat(ZrBakingOptions::FORMAT_RGBA);
    options.SetBackgroundColor(0.0f, 0.0f, 0.0f, 0.0f);
    ZrRefPtr<ZrTexture> texture = ZrSceneBaker::Get()->Request(options, scene.Get(), exporter.Get(), Context());
    EXPECT_TRUE(texture);
    if (!texture)
        return EnPointer<EnPixelData>();
    RunBakes();
    EXPECT_EQ(ZrSceneBaker::GetBakeState(texture.Get()), ZrSceneBaker::STATE_DONE);
    return exporter->m_spPixels;
}

// On Direct3D 10 the quad scene bakes as on Direct3D 9: before, its click answered false there and was skipped, so
// nothing was cleared nor drawn. Direct3D 10 puts a 3D scene's pixel centres where Direct3D 9 puts them, on the
// quad's edges (16 and 48), so both renderers break the edges' ties alike.
TEST_F(ZrSceneBakerDefaultSceneTest, AQuadBakeOnDirect3D10ReadsBackAsTheDirect3D9Bake)
{
    if (!StartScene(true))
        GTEST_SKIP() << "no video for the OpenGL device";
    EnPointer<EnPixelData> dx9 = BakeQuad();
    ASSERT_TRUE(dx9);
    ZrSceneBaker::Destroy();
    m_kBakes.Reset();
    Stop();
    ASSERT_TRUE(StartScene(true, ZrRendererConfig::RENDERER_TYPE_DX10));
    ASSERT_EQ(EnRenderer::RENDERER_ID_D3D10, EnRenderer::GetRenderer()->GetRendererID());
    EXPECT_TRUE(ZrSceneBaker::DrawsPictures());
    EnPointer<EnPixelData> dx10 = BakeQuad();
    ASSERT_TRUE(dx10);
    ASSERT_EQ(dx10->GetWidth(0), 64u);
    ASSERT_EQ(dx10->GetHeight(0), 64u);
    if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR")) {
        std::vector<u8> rgba(64 * 64 * 4);
        for (u32 i = 0; i < 64 * 64; ++i)
            for (u32 c = 0; c < 4; ++c) {
                const u32 a = dx10->GetPixels(0, 0)[i * 4 + 3];
                rgba[i * 4 + c] = c == 3 ? 255 : u8((dx10->GetPixels(0, 0)[i * 4 + c] * a + 64 * (255 - a)) / 255);
            }
        ZrTestPng::Write(std::string(dir) + "/bake_quad_dx10.png", 64, 64, rgba);
    }
    // The quad's inside (its edges' neighbours left out) and the background are the bake's exactly; every pixel,
    // the edges' too, is Direct3D 9's within 1/255.
    u32 wrong = 0, worst = 0;
    for (u32 y = 0; y < 64; ++y)
        for (u32 x = 0; x < 64; ++x)
            for (u32 c = 0; c < 4; ++c) {
                const bool inside = x >= 17 && x < 47 && y >= 17 && y < 47;
                const bool outside = x < 15 || x >= 49 || y < 15 || y >= 49;
                if (inside || outside)
                    wrong += Rgba(dx10, x, y, c) != (inside ? 255 : 0);
                const i32 d = i32(Rgba(dx9, x, y, c)) - i32(Rgba(dx10, x, y, c));
                worst = std::max(worst, u32(d < 0 ? -d : d));
            }
    EXPECT_EQ(wrong, 0u);
    EXPECT_LE(worst, 1u);
}

TEST_F(ZrSceneBakerDefaultSceneTest, TheQuadSceneBakesWhiteInsideAndTransparentOutside)
{
    if (!StartScene(true))
        GTEST_SKIP() << "no video for the OpenGL device";
    EnPointer<EnPixelData> baked = BakeQuad();
    ASSERT_TRUE(baked);
    const EnPixelData* pixels = baked;
    ASSERT_EQ(pixels->GetWidth(0), 64u);
    std::vector<u8> rgba(64 * 64 * 4);
    for (u32 y = 0; y < 64; ++y)
        for (u32 x = 0; x < 64; ++x)
            for (u32 c = 0; c < 4; ++c) {
                // Over dark grey, so that the transparent clear shows in the picture.
                const u32 a = Rgba(pixels, x, y, 3);
                rgba[(y * 64 + x) * 4 + c] = c == 3 ? 255 : u8((Rgba(pixels, x, y, c) * a + 64 * (255 - a)) / 255);
            }
    if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR"))
        ZrTestPng::Write(std::string(dir) + "/bake_quad.png", 64, 64, rgba);
    for (u32 c = 0; c < 4; ++c) {
        EXPECT_EQ(Rgba(pixels, 32, 32, c), 255) << c;
        EXPECT_EQ(Rgba(pixels, 2, 2, c), 0) << c;
        EXPECT_EQ(Rgba(pixels, 61, 61, c), 0) << c;
    }
    // The quad spans the middle half: 16 .. 47.
    EXPECT_EQ(Rgba(pixels, 17, 32, 0), 255);
    EXPECT_EQ(Rgba(pixels, 14, 32, 3), 0);
}
