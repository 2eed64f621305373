// Bake scene tests: the template numbers, the template behind a sized output with the camera on its box, an
// output of 0 x 0, "Player_Model" and its pose, the portrait scene's animation components, the exporter's file name
// and failures, and on the OpenGL device a presentation bake at 1920 x 1200 (template outside the box, the scene in it).
#include "screens/club/ZrPlayersPresentationScene.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrCamera.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflowGroup.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrPlayerData.h"
#include "game/app/ZrAppScreensModule.h"
#include "rtti/ZrTaskContext.h"
#include "screens/club/ZrPlayersPresentationExporter.h"
#include "screens/club/ZrPortraitScene.h"
#include "tests/ZrBakeDeviceFixture.h"
#include "tests/ZrTestBakeQueue.h"
#include "tests/ZrTestDdsPicture.h"
#include "tests/ZrTestPng.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace
{
// Channel c (0 red .. 3 alpha) of an RGBA32 level 0 (bytes in that order).
u8 Rgba(const EnPixelData* data, u32 x, u32 y, u32 c)
{
    return data->GetPixels(0, 0)[(size_t(y) * data->GetWidth(0) + x) * 4 + c];
}

const char* const PRESENTATION_CAMERA = R"(<object class="ZrCamera" name="Camera"><translation value="-5 0 0"/>
  <scene_object><frustum left="-0.5" right="0.5" top="0.5" bottom="-0.5" near="1" far="100" ortho="false"/>
  </scene_object></object>)";
const char* const PRESENTATION_QUAD = R"(<object class="ZrEntity" name="Player_Model">
  <components><component class="ZrPersonAnimationComponent" name="Pose"/></components>
  <scene_object class="ZrModel"><scene_graph class="ZrSceneGraph" esf="BakeQuad.esf" root="BakeQuad"/></scene_object>
  </object>)";

class PresentationExporter : public ZrSceneBaker::Exporter
{
public:
    bool ExportTexture(EnPixelData* pixels) override
    {
        m_spPixels = pixels;
        return true;
    }
    EnPointer<EnPixelData> m_spPixels;
};

class ZrBakeScenesTest : public ZrBakeDeviceFixture
{
protected:
    bool StartScenes(bool gl)
    {
        if (!Start(gl))
            return false;
        ZrLibraryModule::Start(GetApplicationModule());
        std::filesystem::copy_file(std::filesystem::path(BTV_ESF_DIR) / "BakeQuad.esf", Work() / "BakeQuad.esf",
                                   std::filesystem::copy_options::overwrite_existing);
        // Template n: 16 x 10 texels of one colour (red 20 n).
        for (u32 n = 1; n <= 12; ++n) {
            std::vector<u8> rgba(16 * 10 * 4);
            for (u32 i = 0; i < 16 * 10; ++i) {
                rgba[i * 4 + 0] = u8(20 * n);
                rgba[i * 4 + 1] = 60;
                rgba[i * 4 + 2] = 40;
                rgba[i * 4 + 3] = 255;
            }
            char name[64];
            std::snprintf(name, sizeof(name), "LoadingScreenTemplate_%02u.dds", n);
            if (!ZrTestSaveDds(Work() / "FlashImages" / "LoadingScreenTemplates" / name, 16, 10, 1, rgba.data()))
                return false;
        }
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
    ZrTaskContext* Context() { return m_kBakes.Context(); }
    void RunBakes() { m_kBakes.RunBakes(); }
    ZrTestBakeQueue m_kBakes;
};
} // namespace

TEST(ZrPlayersPresentationSceneTemplates, NumberOneToTwelveWithTwoDigits)
{
    std::set<u32> seen;
    for (u32 seed = 0; seed < 2000; ++seed) {
        const u32 n = ZrPlayersPresentationScene::ChooseTemplate(seed);
        ASSERT_GE(n, 1u);
        ASSERT_LE(n, 12u);
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 12u);
    EXPECT_EQ(ZrPlayersPresentationScene::ChooseTemplate(42), ZrPlayersPresentationScene::ChooseTemplate(42));
    EXPECT_EQ(ZrPlayersPresentationScene::MakeTemplatePath(7),
              ZrPath(u"FlashImages\\LoadingScreenTemplates\\LoadingScreenTemplate_07.dds"));
    EXPECT_EQ(ZrPlayersPresentationScene::MakeTemplatePath(12),
              ZrPath(u"FlashImages\\LoadingScreenTemplates\\LoadingScreenTemplate_12.dds"));
}

TEST_F(ZrBakeScenesTest, ASizedOutputPutsTheTemplateBehindAndTheCameraOnTheBox)
{
    ASSERT_TRUE(StartScenes(false));
    WriteScene("Presentation.xml", std::string(PRESENTATION_CAMERA) + PRESENTATION_QUAD);
    ZrRefPtr<ZrPlayersPresentationScene> scene(new ZrPlayersPresentationScene(ZrPath(u"Presentation.xml"), nullptr));
    scene->SetOutputSize(1920, 1200);
    scene->SetPose(ZrLabel8("Pose_A"), ZrLabel8("Pose_B"), 1.5f);
    scene->SetTemplateSeed(9);
    ASSERT_TRUE(scene->LoadScene());
    ASSERT_NE(scene->GetBackground(), nullptr);
    EXPECT_EQ(scene->GetBackground()->GetWidth(), 16u);
    EXPECT_GE(scene->GetTemplateNumber(), 1u);
    ZrCamera* camera = scene->GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->GetViewportLeft(), 0.1672f, 1e-4f);
    EXPECT_NEAR(camera->GetViewportRight(), 0.8339f, 1e-4f);
    EXPECT_NEAR(camera->GetViewportTop(), 0.7992f, 1e-4f);
    EXPECT_NEAR(camera->GetViewportBottom(), 0.1992f, 1e-4f);
    EXPECT_NEAR(camera->GetAspectRatio(), 1280.0f / 720.0f, 1e-4f);
    // "Player_Model" plays its pose; the prepare step updates it at the pose's time.
    ASSERT_NE(scene->GetPlayerModel(), nullptr);
    ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(scene->GetPlayerModel());
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->GetPlayCount(), 1u);
    EXPECT_EQ(animation->GetPlayedFirst().m_uValue, ZrLabel8("Pose_A").m_uValue);
    EXPECT_EQ(animation->GetPlayedSecond().m_uValue, ZrLabel8("Pose_B").m_uValue);
    EXPECT_TRUE(scene->UpdateScene());
    EXPECT_EQ(scene->GetPoseTime(), 1.5f);
    EnPointer<EnViewRenderClick> click = scene->CreateViewRenderClick();
    ASSERT_TRUE(click);
    EXPECT_EQ(click->GetClearMode(), u32(EnRenderer::CLEAR_ALL));

    // A template that does not load fails the scene.
    std::filesystem::remove_all(Work() / "FlashImages");
    for (u32 t = 1; t <= 12; ++t)
        ZrTextureManager::Instance()->Forget(ZrPlayersPresentationScene::MakeTemplatePath(t));
    ZrRefPtr<ZrPlayersPresentationScene> bare(new ZrPlayersPresentationScene(ZrPath(u"Presentation.xml"), nullptr));
    bare->SetOutputSize(1920, 1200);
    EXPECT_FALSE(bare->LoadScene());
}

TEST_F(ZrBakeScenesTest, NoOutputSizeSkipsTheTemplateAndTheViewportButResetsTheFrustum)
{
    ASSERT_TRUE(StartScenes(false));
    std::string quad(PRESENTATION_QUAD);
    quad.replace(quad.find("Player_Model"), 12, "Someone_Else");
    WriteScene("Bare.xml", std::string(PRESENTATION_CAMERA) + quad);
    ZrRefPtr<ZrPlayersPresentationScene> scene(new ZrPlayersPresentationScene(ZrPath(u"Bare.xml"), nullptr));
    ASSERT_TRUE(scene->LoadScene());
    EXPECT_EQ(scene->GetBackground(), nullptr);
    ZrCamera* camera = scene->GetCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetViewportLeft(), 0.0f);
    EXPECT_EQ(camera->GetViewportRight(), 1.0f);
    // The frustum at the box's aspect, from the camera's own field of view (tan = 0.5).
    EXPECT_NEAR(camera->GetFrustum().m_fTop, 0.5f, 1e-5f);
    EXPECT_NEAR(camera->GetFrustum().m_fRight, 0.5f * 1280.0f / 720.0f, 1e-5f);
    // Without "Player_Model" nothing plays a pose.
    EXPECT_EQ(scene->GetPlayerModel(), nullptr);
    EXPECT_TRUE(scene->UpdateScene());
    EXPECT_TRUE(scene->CreateViewRenderClick());
}

TEST_F(ZrBakeScenesTest, APortraitKeepsEveryPersonsAnimationComponent)
{
    ASSERT_TRUE(StartScenes(false));
    WriteScene("Portrait.xml", std::string(PRESENTATION_CAMERA) + PRESENTATION_QUAD);
    ZrRefPtr<ZrPortraitScene> scene(new ZrPortraitScene(ZrPath(u"Portrait.xml"), nullptr));
    ASSERT_TRUE(scene->LoadScene());
    // The quad's entity is no person: no component is kept, and an empty list is ready at once.
    EXPECT_TRUE(scene->GetAnimations().empty());
    EXPECT_TRUE(scene->SetAnimationFrame(3.0f));

    // A person gets an animation component, and the portrait's player is handed to it.
    WriteScene("Sitter.xml", std::string(PRESENTATION_CAMERA) + "<object class=\"ZrPersonEntity\" name=\"Sitter\"/>");
    ZrRefPtr<ZrPortraitScene> sitter(new ZrPortraitScene(ZrPath(u"Sitter.xml"), nullptr));
    ASSERT_TRUE(sitter->LoadScene());
    ASSERT_EQ(sitter->GetAnimations().size(), 1u);
    EXPECT_EQ(sitter->GetAnimations()[0]->GetPlayer().GetRecord(), 0u) << "none at first";
    sitter->SetPlayer(ZrPlayerData(42));
    EXPECT_EQ(sitter->GetAnimations()[0]->GetPlayer().GetRecord(), 42u);
}

TEST_F(ZrBakeScenesTest, TheExporterNamesItsFileByIndexAndFailsWithoutData)
{
    ASSERT_TRUE(StartScenes(false));
    EXPECT_EQ(ZrPlayersPresentationExporter::MakeFileName(42), ZrString16(u"P000002A.DDS"));
    EXPECT_EQ(ZrPlayersPresentationExporter::MakePath(42), ZrPath(u"user:\\P000002A.DDS"));
    EnPointer<EnPixelData> pixels(new EnPixelData(4, 4, EnPixelFormat::RGBA32, 1, 1));
    ZrRefPtr<ZrPlayersPresentationExporter> none(new ZrPlayersPresentationExporter());
    EXPECT_FALSE(none->ExportTexture(pixels));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "ZrPlayersPresentationExporter::ExportTexture: presentation data is "
                                           "missing\n"),
              1);
    none->SetPresentationData(ZrDbRowRef{0, 0});
    EXPECT_FALSE(none->HasPresentationData());
    // Data but no baking manager: its line, and no mount is tried.
    ZrRefPtr<ZrPlayersPresentationExporter> orphan(new ZrPlayersPresentationExporter(42, nullptr, nullptr, nullptr));
    EXPECT_FALSE(orphan->ExportTexture(pixels));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "ZrPlayersPresentationExporter::ExportTexture: "
                                           "ZrPlayersPresentationBakingManager instance is null"),
              1);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Work()))
        EXPECT_NE(entry.path().filename().string(), "P000002A.DDS");
}

TEST_F(ZrBakeScenesTest, APresentationBakeShowsTheTemplateOutsideTheBoxAndTheSceneInIt)
{
    if (!StartScenes(true))
        GTEST_SKIP() << "no video for the OpenGL device";
    WriteScene("Presentation.xml", std::string(PRESENTATION_CAMERA) + PRESENTATION_QUAD);
    ZrRefPtr<ZrPlayersPresentationScene> scene(new ZrPlayersPresentationScene(ZrPath(u"Presentation.xml"), nullptr));
    scene->SetOutputSize(1920, 1200);
    scene->SetTemplateSeed(3);
    ZrRefPtr<PresentationExporter> exporter(new PresentationExporter);
    ZrBakingOptions options;
    options.SetSize(1920, 1200);
    options.SetFormat(ZrBakingOptions::FORMAT_RGBA);
    ZrRefPtr<ZrTexture> texture = ZrSceneBaker::Get()->Request(options, scene.Get(), exporter.Get(), Context());
    ASSERT_TRUE(texture);
    RunBakes();
    ASSERT_TRUE(exporter->m_spPixels);
    const EnPixelData* pixels = exporter->m_spPixels;
    ASSERT_EQ(pixels->GetWidth(0), 1920u);
    ASSERT_EQ(pixels->GetHeight(0), 1200u);
    const u32 n = ZrPlayersPresentationScene::ChooseTemplate(3);
    if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR")) {
        // A quarter-size copy is enough to see the template and the box.
        std::vector<u8> rgba(480 * 300 * 4);
        for (u32 y = 0; y < 300; ++y)
            for (u32 x = 0; x < 480; ++x)
                for (u32 c = 0; c < 4; ++c)
                    rgba[(y * 480 + x) * 4 + c] = c == 3 ? 255 : Rgba(pixels, x * 4, y * 4, c);
        ZrTestPng::Write(std::string(dir) + "/presentation_bake.png", 480, 300, rgba);
    }
    // Outside the box: the template's colour.
    EXPECT_NEAR(Rgba(pixels, 100, 100, 0), 20 * n, 2);
    EXPECT_NEAR(Rgba(pixels, 100, 100, 1), 60, 2);
    EXPECT_NEAR(Rgba(pixels, 100, 100, 2), 40, 2);
    // The box's centre: the scene's white quad.
    for (u32 c = 0; c < 3; ++c)
        EXPECT_EQ(Rgba(pixels, 961, 601, c), 255) << c;
    // In the box beside the quad: the template still.
    EXPECT_NEAR(Rgba(pixels, 400, 601, 0), 20 * n, 2);
}
