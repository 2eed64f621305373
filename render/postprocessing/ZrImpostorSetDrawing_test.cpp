// ZrImpostorSet drawn on the OpenGL device (offscreen, 320 x 240): three seat markers shown as impostor quads of two
// slot objects (a red and a blue box, each with a green cap, under an ambient light of 1.0), one pass rendering both
// slots into its atlas before the scene. At each marker's projected position the pixel is its slot's box colour,
// above it the cap's green, and beside and above the quads the background: the quads take the right cell, stand
// upright and have the slot box's size.
#include "render/postprocessing/ZrImpostorSet.h"

#include "app/ZrEsfManager.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrRandomizer.h"
#include "core/ZrTaskScheduler.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/EnGameEffectsScope.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
using Rgb = std::array<i32, 3>;
constexpr u32 IMPOSTOR_SHOT_WIDTH = 320;
constexpr u32 IMPOSTOR_SHOT_HEIGHT = 240;
const Rgb BACKGROUND{64, 64, 64};

class ZrImpostorSetDrawingTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrTempFolderFixture::SetUp();
        std::filesystem::copy_file(std::filesystem::path(BTV_ESF_DIR) / "ImpostorSet.esf", Work() / "ImpostorSet.esf");
        ZrEsfManager::Create();
        static bool seeded = false;
        if (!seeded) {
            ZrRandomizer::SeedAll();
            seeded = true;
        }
    }
    void TearDown() override
    {
        m_kEsf = nullptr;
        ZrEsfManager::Destroy();
        ZrTempFolderFixture::TearDown();
    }

    // The pixel (R, G, B) at a point of the frame read back.
    static Rgb At(const EnPixelData* shot, const EnOffscreenRenderer& renderer, const EnPoint3& point)
    {
        f32 fx = -1.0f, fy = -1.0f;
        renderer.Project(point, fx, fy);
        if (fx < 0.0f || fy < 0.0f || fx >= f32(IMPOSTOR_SHOT_WIDTH) || fy >= f32(IMPOSTOR_SHOT_HEIGHT))
            return Rgb{-1, -1, -1};
        const u8* p = shot->GetPixels() + (size_t(u32(fy)) * IMPOSTOR_SHOT_WIDTH + u32(fx)) * 4;
        return Rgb{p[2], p[1], p[0]};
    }
    static void ExpectNear(const Rgb& got, const Rgb& want, const char* what)
    {
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], want[c], 3) << what << " channel " << c;
    }

    ZrRefPtr<ZrEsf> m_kEsf;
};
} // namespace

TEST_F(ZrImpostorSetDrawingTest, EachMarkerShowsItsSlotObjectUprightAtTheSlotBoxsSize)
{
    EnOffscreenRenderer offscreen;
    if (!offscreen.Make(IMPOSTOR_SHOT_WIDTH, IMPOSTOR_SHOT_HEIGHT, true))
        GTEST_SKIP() << "no video for the OpenGL device";
    EnGameEffectsScope effects(offscreen);
    ASSERT_TRUE(effects.Load((std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Shaders").c_str()));

    m_kEsf = ZrEsfManager::Find(ZrPath(u"ImpostorSet.esf"));
    ASSERT_TRUE(m_kEsf);
    ASSERT_EQ(m_kEsf->GetObjectCount(), 1u);
    EnPointer<EnNode> scene = EnDynamicCast<EnNode>(m_kEsf->GetObjectAt(0));
    ASSERT_TRUE(scene);
    EnPointer<EnNode> root = EnDynamicCast<EnNode>(scene->GetObjectByName(EnFixedString("ImpostorRoot")));
    EnAVObject* slots[2] = {scene->GetObjectByName(EnFixedString("RedSlot")),
                            scene->GetObjectByName(EnFixedString("BlueSlot"))};
    ASSERT_TRUE(root && slots[0] && slots[1]);
    const EnPoint3 seats[3] = {EnPoint3(-2, 0, 0), EnPoint3(0, 1, 0), EnPoint3(2, -1, 0)};

    ZrRefPtr<ZrImpostorSet> set(new ZrImpostorSet());
    ZrRefPtr<ZrImpostorSet::Descriptor> description(new ZrImpostorSet::Descriptor());
    description->m_uTextureCount = 1;
    description->m_uTextureWidth = 256;
    description->m_uTextureHeight = 256;
    description->m_uSlotsCount = 2;
    description->m_kBoxCenter = ZrVec3(0.0f, 0.0f, 0.25f);
    description->m_kBoxExtent = ZrVec3(0.5f, 0.5f, 0.75f);
    ASSERT_TRUE(set->StreamInit(description.Get(), nullptr));
    if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get()) {
        ZrTaskJobSlot* render = scheduler->CreateJobSlot(ZrTaskScheduler::RENDERER_KIND_MASK);
        for (u32 round = 0; !set->IsRendererDataReady() && round < 100000; ++round)
            if (!scheduler->RunTasks(render, 1))
                ZrSleep(1);
        scheduler->DestroyJobSlot(render);
    }
    ASSERT_TRUE(set->IsRendererDataReady());
    ASSERT_TRUE(set->Build(root, set->GetSlotCount()));
    for (u32 s = 0; s < 2; ++s)
        set->GetSlotView(s)->AppendScene(slots[s]);
    EnPointer<EnUpdateProcess> process = new EnUpdateProcess;
    scene->UpdateWithProcess(*process);
    scene->UpdateProperties();
    scene->UpdateEffects();

    // The slot each seat's quad shows, from its vertices.
    ASSERT_EQ(set->GetLeafGroups().size(), 1u);
    EnMesh* mesh = set->GetLeafGroups()[0]->GetMesh();
    EnDataStream* stream = mesh->FindStreamBySemantic(EnFixedString("POSITION"), 0)->GetDataStream();
    const auto* v = static_cast<const f32*>(stream->Lock(EnDataStream::LOCK_TOOL_READ | EnDataStream::LOCK_READ));
    ASSERT_NE(v, nullptr);
    u32 slotOf[3];
    for (u32 q = 0; q < 3; ++q)
        slotOf[q] = u32(v[q * 24 + 5]);
    stream->Unlock(EnDataStream::LOCK_TOOL_READ | EnDataStream::LOCK_READ);

    // Looking along +y from y = -10, z up, right +x.
    EnPointer<EnCamera> camera = new EnCamera;
    camera->SetTranslate(EnPoint3(0.0f, -10.0f, 0.3f));
    camera->SetRotate(EnMatrix3(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f));
    camera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 50.0f, false));
    camera->Update(0.0f);
    set->UpdateWithCamera(camera);
    ASSERT_TRUE(set->IsRendererDataAttached());
    ASSERT_TRUE(set->GetPassClick(0)->GetActive());

    EnPointer<En3DRenderView> view = new En3DRenderView(camera);
    view->AppendScene(root);
    EnPointer<EnViewRenderClick> main = new EnViewRenderClick;
    main->AppendView(view);
    main->SetClearMode(EnRenderer::CLEAR_ALL);
    main->SetUseRendererBackgroundColor(false);
    main->SetBackgroundColor(EnColorA(64.0f / 255.0f, 64.0f / 255.0f, 64.0f / 255.0f, 1.0f));
    EnPointer<EnDefaultClickRenderStep> step = new EnDefaultClickRenderStep;
    step->GetRenderClicks().AddTail(set->GetPassClick(0));
    step->GetRenderClicks().AddTail(main);
    EnPointer<EnRenderFrame> frame = new EnRenderFrame;
    frame->AppendRenderStep(step);
    frame->Draw();
    EnPointer<EnPixelData> shot(offscreen.Get()->TakeScreenShot(nullptr, nullptr));
    if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR"))
        offscreen.Get()->SaveScreenShot((std::string(dir) + "/ImpostorSet.png").c_str(), 1);
    frame->Display();
    ASSERT_TRUE(shot);

    const Rgb colours[2] = {Rgb{255, 0, 0}, Rgb{0, 0, 255}};
    for (u32 q = 0; q < 3; ++q) {
        SCOPED_TRACE("seat " + std::to_string(q) + ", slot " + std::to_string(slotOf[q]));
        const EnPoint3& p = seats[q];
        ExpectNear(At(shot, offscreen, p), colours[slotOf[q]], "the marker");
        ExpectNear(At(shot, offscreen, p + EnPoint3(0.0f, 0.0f, -0.3f)), colours[slotOf[q]], "low on the box");
        ExpectNear(At(shot, offscreen, p + EnPoint3(0.0f, 0.0f, 0.75f)), Rgb{0, 255, 0}, "the cap");
        ExpectNear(At(shot, offscreen, p + EnPoint3(0.0f, 0.0f, 1.4f)), BACKGROUND, "above the slot box");
        ExpectNear(At(shot, offscreen, p + EnPoint3(0.0f, 0.0f, -0.9f)), BACKGROUND, "below the slot box");
        ExpectNear(At(shot, offscreen, p + EnPoint3(0.4f, 0.0f, 0.75f)), BACKGROUND, "beside the cap");
    }
    ExpectNear(At(shot, offscreen, EnPoint3(-1.0f, 0.0f, 0.0f)), BACKGROUND, "between the first two seats");
    ExpectNear(At(shot, offscreen, EnPoint3(1.0f, 0.0f, 0.0f)), BACKGROUND, "between the last two seats");
}
