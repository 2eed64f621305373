// Scene drawing tests: the lit boxes scene loaded through ZrEsfManager and drawn by a frame of one 3D view click with
// the standard material's generated shaders (the default on shader model 3.0) and with the fixed-function default
// shader: on the recording device each mesh's declaration, programs and primitive counts, and on the OpenGL device
// (offscreen) the pixels Direct3D 9's lighting formulas give, the generated shaders within 3/255 of them; a base map
// read in the background, drawn before and after its picture is put in.
#include "app/ZrEsfManager.h"

#include "app/ZrGameStream.h"
#include "app/ZrTextureManager.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "core/ZrTask.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "core/ZrXmlDocManager.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/mesh/EnMesh.h"
#include "io/ZrFileStream.h"
#include "io/ZrTempFolderFixture.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "render/ZrShadowGenerator.h"
#include "render/ZrRenderLayerServices.h"
#include "render/ZrShadowManager.h"
#include "render/shadows/ZrPssmConfiguration.h"
#include "scene/ZrLight.h"
#include "scene/ZrEsf.h"
#include "scene/ZrScene.h"
#include "tests/EnDdsTestFiles.h"
#include "tests/EnOffscreenRenderer.h"
#include "tests/EnTestShadowManager.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestServiceScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace
{
using Rgb = std::array<u8, 3>;

class EsfSceneDrawingTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrTempFolderFixture::SetUp();
        for (const char* name : {"LitBoxes.esf", "LitBoxesBase.dds", "ShadowBox.esf"})
            std::filesystem::copy_file(std::filesystem::path(BTV_ESF_DIR) / name, Work() / name);
        ZrEsfManager::Create();
        ZrD3D9ResetHooks();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    void TearDown() override
    {
        DropRenderer();
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        ZrEsfManager::Destroy();
        ZrTempFolderFixture::TearDown();
    }

    void DropRenderer()
    {
        m_spFrame = nullptr;
        m_spSceneClick = nullptr;
        m_spCamera = nullptr;
        m_spRoot = nullptr;
        m_kEsf = nullptr;
        m_pRenderer = nullptr;
        m_kOffscreen.Drop();
    }

    bool MakeRenderer(bool gl, bool fixedFunction = false, u32 width = WIDTH, u32 height = HEIGHT)
    {
        m_uWidth = width;
        m_uHeight = height;
        if (!m_kOffscreen.Make(width, height, gl))
            return false;
        m_pRenderer = m_kOffscreen.Get();
        if (fixedFunction)
            m_pRenderer->UseFallbackDefaultMaterial();
        return true;
    }

    // The scene through the manager, updated, and a frame of one 3D view click looking at it.
    bool LoadAndFrame() { return LoadAndFrame(u"LitBoxes.esf", nullptr, nullptr); }
    // The scene file's first object, and the camera at eye looking at target when both are given.
    bool LoadAndFrame(const char16_t* file, const EnPoint3* eye, const EnPoint3* target)
    {
        m_kEsf = ZrEsfManager::Find(ZrPath(file));
        if (!m_kEsf || m_kEsf->GetObjectCount() != 1)
            return false;
        m_spRoot = EnDynamicCast<EnNode>(m_kEsf->GetObjectAt(0));
        if (!m_spRoot)
            return false;
        EnPointer<EnUpdateProcess> process = new EnUpdateProcess;
        m_spRoot->UpdateWithProcess(*process);
        m_spRoot->UpdateProperties();
        m_spRoot->UpdateEffects();

        m_spCamera = new EnCamera;
        // Looking along +y, z up, right +x (the rotation's columns are direction, up and right).
        m_spCamera->SetTranslate(EnPoint3(0.0f, -7.0f, 1.6f));
        const f32 c = std::cos(0.15f), s = std::sin(0.15f);
        m_spCamera->SetRotate(EnMatrix3(0.0f, 0.0f, 1.0f, c, s, 0.0f, -s, c, 0.0f));
        m_spCamera->SetViewFrustum(EnFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 50.0f, false));
        EnPointer<EnUpdateProcess> cameraProcess = new EnUpdateProcess;
        m_spCamera->UpdateWithProcess(*cameraProcess);
        if (eye && target) {
            m_spCamera->SetTranslate(*eye);
            m_spCamera->UpdateWithProcess(*cameraProcess);
            if (!m_spCamera->LookAtWorldPoint(*target, EnPoint3(0.0f, 0.0f, 1.0f)))
                return false;
            m_spCamera->UpdateWithProcess(*cameraProcess);
        }
        EnPointer<En3DRenderView> view = new En3DRenderView(m_spCamera);
        view->AppendScene(m_spRoot);
        EnPointer<EnViewRenderClick> click = new EnViewRenderClick;
        click->AppendView(view);
        click->SetClearMode(EnRenderer::CLEAR_ALL);
        click->SetUseRendererBackgroundColor(false);
        click->SetBackgroundColor(EnColorA(0.25f, 0.5f, 0.75f, 1.0f));
        EnPointer<EnDefaultClickRenderStep> step = new EnDefaultClickRenderStep;
        step->GetRenderClicks().AddTail(click);
        m_spSceneClick = click;
        m_spFrame = new EnRenderFrame;
        m_spFrame->AppendRenderStep(step);
        return true;
    }

    // Draws the shadow clicks the engine's shadow manager has for this frame (when asked) and then the scene, saves
    // the frame under the name when BTV_DX9_SHOT_DIR is set, and reads the colours (R, G, B) at the world points.
    void Shoot(bool withShadow, const char* name, const std::vector<EnPoint3>& points, std::vector<Rgb>& out)
    {
        out.assign(points.size(), Rgb{});
        EnPointer<EnDefaultClickRenderStep> step = new EnDefaultClickRenderStep;
        if (withShadow) {
            EnShadowManager::ClickList& clicks = EnShadowManager::GetShadowManager()->GetShadowRenderClicks();
            for (auto* pos = clicks.GetHeadPos(); pos; pos = pos->m_pkNext)
                step->GetRenderClicks().AddTail(pos->m_pkElement);
        }
        step->GetRenderClicks().AddTail(m_spSceneClick);
        EnPointer<EnRenderFrame> frame = new EnRenderFrame;
        frame->AppendRenderStep(step);
        frame->Draw();
        EnPointer<EnPixelData> shot(m_pRenderer->TakeScreenShot(nullptr, nullptr));
        if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR"))
            m_pRenderer->SaveScreenShot((std::string(dir) + "/" + name).c_str(), 1);
        frame->Display();
        ASSERT_TRUE(shot);
        for (size_t k = 0; k < points.size(); ++k) {
            u32 x = 0, y = 0;
            Project(points[k], x, y);
            ASSERT_LT(x, m_uWidth);
            ASSERT_LT(y, m_uHeight);
            const u8* p = shot->GetPixels() + (size_t(y) * m_uWidth + x) * 4;
            for (u32 c = 0; c < 3; ++c)
                out[k][c] = p[2 - c];
        }
    }

    // The screen pixel of a world point through the renderer's view and projection.
    void Project(const EnPoint3& p, u32& x, u32& y) const
    {
        f32 fx = -1.0f, fy = -1.0f;
        m_kOffscreen.Project(p, fx, fy);
        x = fx < 0.0f ? m_uWidth : u32(fx);
        y = fy < 0.0f ? m_uHeight : u32(fy);
    }

    static constexpr u32 WIDTH = 320;
    static constexpr u32 HEIGHT = 240;
    u32 m_uWidth = WIDTH;
    u32 m_uHeight = HEIGHT;
    EnOffscreenRenderer m_kOffscreen;
    EnDX9Renderer* m_pRenderer = nullptr;
    ZrRefPtr<ZrEsf> m_kEsf;
    EnPointer<EnNode> m_spRoot;
    EnPointer<EnCamera> m_spCamera;
    EnPointer<EnRenderFrame> m_spFrame;
    EnPointer<EnViewRenderClick> m_spSceneClick;
};

// Direct3D 9's fixed-function colour of a face: emissive + ambient x global ambient + N.L x light diffuse x diffuse,
// each channel clamped; the global ambient reaches the device as 8-bit channels.
f32 Lit(f32 emissive, f32 material, f32 ambient, f32 nDotL, f32 light)
{
    const f32 packedAmbient = std::floor(ambient * 255.0f) / 255.0f;
    const f32 v = emissive + material * packedAmbient + std::max(nDotL, 0.0f) * light * material;
    return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}

u8 Byte(f32 f) { return u8(std::lround(f * 255.0f)); }
} // namespace

TEST_F(EsfSceneDrawingTest, TheRecordingDeviceGetsEachMeshsDeclarationStreamsIndicesAndPrimitives)
{
    for (const bool fixedFunction : {false, true}) {
        SCOPED_TRACE(fixedFunction ? "fixed function" : "standard material");
        DropRenderer();
        ZrEsfManager::Destroy();
        ZrEsfManager::Create();
        ASSERT_TRUE(MakeRenderer(false, fixedFunction));
        ASSERT_TRUE(LoadAndFrame());
        ZrD3D9ClearCalls(m_pRenderer->GetD3DDevice());
        m_spFrame->Draw();
        m_spFrame->Display();
        std::vector<ZrD3D9CallRecord> calls(ZR_D3D9_CALL_RING);
        const u32 n = ZrD3D9GetCalls(m_pRenderer->GetD3DDevice(), calls.data(), u32(calls.size()));
        std::vector<u32> primitives;
        std::vector<const void*> declarations;
        for (u32 i = 0; i < n; ++i)
            if (calls[i].m_eCall == ZR_D3D9_CALL_DRAW) {
                EXPECT_EQ(u32(D3DPT_TRIANGLELIST), calls[i].m_uA);
                EXPECT_EQ(1u, calls[i].m_uC) << "indexed";
                primitives.push_back(calls[i].m_uB);
                declarations.push_back(calls[i].m_kStates.m_pDeclaration);
                EXPECT_NE(nullptr, calls[i].m_kStates.m_pDeclaration);
                // The generated shaders run programs; the fixed-function one none.
                EXPECT_EQ(fixedFunction, calls[i].m_kStates.m_pVertexShader == nullptr);
                EXPECT_EQ(fixedFunction, calls[i].m_kStates.m_pPixelShader == nullptr);
            }
        // Three boxes of twelve triangles and the ground's two, each through its own declaration.
        EXPECT_EQ((std::vector<u32>{12, 12, 12, 2}), primitives);
        ASSERT_EQ(4u, declarations.size());
        EXPECT_NE(declarations[2], declarations[0]) << "the textured box reads colours and coordinates as well";
    }
}

// The same faces through the fixed-function shader and through the standard material's generated shaders: Direct3D
// 9's lighting formulas within 2/255 (fixed function) and 3/255 (generated), and each face turned to the light within
// 3/255 of the fixed-function pixel.
TEST_F(EsfSceneDrawingTest, TheOpenGLDeviceDrawsEachBoxInItsLitColour)
{
    // The light shines along (0.3, 0.8, -0.52): the -y faces, the tops and the textured box's -x face are lit.
    const f32 length = std::sqrt(0.3f * 0.3f + 0.8f * 0.8f + 0.52f * 0.52f);
    const f32 ambient = 0.2f, light = 0.9f;
    struct Face
    {
        const char* m_pcName;
        EnPoint3 m_kCentre;
        f32 m_fNDotL;
        f32 m_afEmissive[3];
        f32 m_afMaterial[3]; // diffuse and ambient
        bool m_bTextured;
    };
    const f32 vertex[3] = {1.0f, 128.0f / 255.0f, 64.0f / 255.0f};
    const f32 texel[3] = {51.0f / 255.0f, 204.0f / 255.0f, 1.0f};
    const f32 front = 0.8f / length, top = 0.52f / length, side = 0.3f / length;
    const Face faces[] = {
        {"red front", EnPoint3(-2.0f, -0.5f, 0.5f), front, {0, 0, 0}, {0.8f, 0.1f, 0.1f}, false},
        {"red top", EnPoint3(-2.0f, 0.0f, 1.0f), top, {0, 0, 0}, {0.8f, 0.1f, 0.1f}, false},
        {"green front", EnPoint3(0.0f, -0.5f, 0.5f), front, {0.05f, 0.05f, 0.05f}, {0.1f, 0.7f, 0.2f}, false},
        {"green top", EnPoint3(0.0f, 0.0f, 1.0f), top, {0.05f, 0.05f, 0.05f}, {0.1f, 0.7f, 0.2f}, false},
        // Vertex colours are the material's ambient and diffuse; the base map modulates the lit colour.
        {"textured front", EnPoint3(2.0f, -0.5f, 0.5f), front, {0, 0, 0}, {vertex[0], vertex[1], vertex[2]}, true},
        {"textured side", EnPoint3(1.5f, 0.0f, 0.5f), side, {0, 0, 0}, {vertex[0], vertex[1], vertex[2]}, true},
    };
    constexpr u32 FACES = sizeof(faces) / sizeof(faces[0]);
    u8 fixed[FACES][3] = {};
    for (const bool fixedFunction : {true, false}) {
        SCOPED_TRACE(fixedFunction ? "fixed function" : "standard material");
        // Each renderer loads the scene itself: its streams and bindings belong to that renderer's device.
        DropRenderer();
        ZrEsfManager::Destroy();
        ZrEsfManager::Create();
        if (!MakeRenderer(true, fixedFunction))
            GTEST_SKIP() << "no OpenGL device";
        ASSERT_NE(std::string::npos, std::string(m_pRenderer->GetDriverDescription()).find("OpenGL"));
        ASSERT_TRUE(LoadAndFrame());
        ZrD3D9ClearCalls(m_pRenderer->GetD3DDevice());
        m_spFrame->Draw();
        std::vector<ZrD3D9CallRecord> calls(ZR_D3D9_CALL_RING);
        const u32 n = ZrD3D9GetCalls(m_pRenderer->GetD3DDevice(), calls.data(), u32(calls.size()));
        u32 draws = 0;
        for (u32 i = 0; i < n; ++i)
            if (calls[i].m_eCall == ZR_D3D9_CALL_DRAW) {
                ++draws;
                EXPECT_EQ(fixedFunction, calls[i].m_kStates.m_pPixelShader == nullptr);
            }
        EXPECT_EQ(draws, 4u);
        EnPointer<EnPixelData> shot(m_pRenderer->TakeScreenShot(nullptr, nullptr));
        ASSERT_NE(nullptr, shot.Get());
        if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR"))
            m_pRenderer->SaveScreenShot(
                (std::string(dir) + (fixedFunction ? "/lit_boxes_gl_fixed.png" : "/lit_boxes_gl.png")).c_str(), 1);
        m_spFrame->Display();
        const u8* pixels = shot->GetPixels();
        for (u32 f = 0; f < FACES; ++f) {
            const Face& face = faces[f];
            SCOPED_TRACE(face.m_pcName);
            u32 x = 0, y = 0;
            Project(face.m_kCentre, x, y);
            ASSERT_LT(x, WIDTH);
            ASSERT_LT(y, HEIGHT);
            // Bytes B, G, R of the back buffer's BGRX pixels.
            const u8* p = pixels + (size_t(y) * WIDTH + x) * 4;
            for (u32 c = 0; c < 3; ++c) {
                const u8 got = p[2 - c];
                if (fixedFunction)
                    fixed[f][c] = got;
                else
                    EXPECT_NEAR(fixed[f][c], got, 3) << "channel " << c << " at " << x << "," << y;
                // The textured side's texel is not the centre one: only the front is checked by formula.
                if (face.m_bTextured && face.m_fNDotL != front)
                    continue;
                const f32 lit = Lit(face.m_afEmissive[c], face.m_afMaterial[c], ambient, face.m_fNDotL, light);
                EXPECT_NEAR(Byte(face.m_bTextured ? texel[c] * lit : lit), got, fixedFunction ? 2 : 3)
                    << "channel " << c << " at " << x << "," << y;
            }
        }
        // Above the boxes and the ground: the click's clear colour.
        const u8* sky = pixels + (size_t(4) * WIDTH + WIDTH / 2) * 4;
        EXPECT_NEAR(64, sky[2], 1);
        EXPECT_NEAR(128, sky[1], 1);
        EXPECT_NEAR(191, sky[0], 1);
    }
}

namespace
{
// Every worker of the scheduler kept busy until the scope ends, so that a load asked for meanwhile is still queued
// when the finish comes, which then reads it on its own thread.
class BusyWorkersScope : public ZrTaskJob
{
public:
    explicit BusyWorkersScope(ZrTaskScheduler* scheduler)
    {
        const u32 workers = scheduler->GetWorkerCount();
        for (u32 i = 0; i < workers; ++i) {
            ZrTaskWorkflow* workflow = ZrTaskWorkflow::Create();
            ZrTask* task = ZrTask::Create();
            task->SetJob(this);
            task->SetAffinityMask(ZrTask::AFFINITY_WORKERS);
            workflow->AddTask(task);
            task->Release();
            if (scheduler->SubmitWorkflow(workflow))
                m_kWorkflows.push_back(workflow);
            else
                workflow->Release();
        }
        std::unique_lock<std::mutex> lock(m_kLock);
        // A last guard only: each worker takes one as soon as it is free.
        m_bAllBusy = m_kChanged.wait_for(lock, std::chrono::seconds(120),
                                         [&] { return m_uStarted == workers && workers == m_kWorkflows.size(); });
    }
    ~BusyWorkersScope() override
    {
        {
            std::lock_guard<std::mutex> lock(m_kLock);
            m_bReleased = true;
        }
        m_kChanged.notify_all();
        for (ZrTaskWorkflow* workflow : m_kWorkflows) {
            workflow->Wait();
            workflow->Release();
        }
    }
    BusyWorkersScope(const BusyWorkersScope&) = delete;
    BusyWorkersScope& operator=(const BusyWorkersScope&) = delete;

    bool AllBusy() const { return m_bAllBusy; }
    void Invoke() override
    {
        std::unique_lock<std::mutex> lock(m_kLock);
        ++m_uStarted;
        m_kChanged.notify_all();
        m_kChanged.wait(lock, [&] { return m_bReleased; });
    }

private:
    std::vector<ZrTaskWorkflow*> m_kWorkflows;
    std::mutex m_kLock;
    std::condition_variable m_kChanged;
    u32 m_uStarted = 0;
    bool m_bReleased = false;
    bool m_bAllBusy = false;
};
} // namespace

// A base map read in the background: the scene read with the background texture policy draws at once, its textured
// box with the stand-in's white texel (the box's lit vertex colour alone); once the finish the renderer manager's
// frame runs has put the picture in (the texture manager's file under Textures, another colour than the scene's own
// file beside it), the next draw shows the picture on the same box, whoever read the file: a worker, the finish
// itself while every worker is busy, or the finish without a task system.
TEST_F(EsfSceneDrawingTest, ABaseMapReadInTheBackgroundIsDrawnOnceItsStandInIsFilled)
{
    const u8 picture[3] = {153, 102, 51};
    std::vector<u8> texels;
    for (u32 i = 0; i < 16; ++i)
        texels.insert(texels.end(), {picture[2], picture[1], picture[0], 0xFF});
    const std::vector<u8> dds = EnDdsTestFile::Bgra(4, 4, 1, texels).Build();
    WriteFile(Work() / "Textures" / "LitBoxesBase.dds", std::string(dds.begin(), dds.end()));

    const f32 front = 0.8f / std::sqrt(0.3f * 0.3f + 0.8f * 0.8f + 0.52f * 0.52f);
    const f32 vertex[3] = {1.0f, 128.0f / 255.0f, 64.0f / 255.0f};
    const f32 red[3] = {0.8f, 0.1f, 0.1f};
    // The textured box's front and the red box's front.
    const std::vector<EnPoint3> points{EnPoint3(2.0f, -0.5f, 0.5f), EnPoint3(-2.0f, -0.5f, 0.5f)};
    for (const char* reader : {"none", "busy", "workers"}) {
        SCOPED_TRACE(std::string("task system: ") + reader);
        const std::string mode(reader);
        ZrTestWorkersScope scope;
        if (mode != "none") {
            ASSERT_TRUE(scope.Start());
        } else if (ZrTaskScheduler::Get()) {
            continue; // the process runs its workers
        }
        DropRenderer();
        ZrEsfManager::Destroy();
        ZrEsfManager::Create();
        const bool ownTextures = !ZrTextureManager::Instance();
        ZrTextureManager::Create();
        ZrTextureManager* textures = ZrTextureManager::Instance();
        if (!MakeRenderer(true))
            GTEST_SKIP() << "no OpenGL device";
        std::optional<BusyWorkersScope> busy;
        if (mode == "busy") {
            busy.emplace(ZrTaskScheduler::Get());
            ASSERT_TRUE(busy->AllBusy());
        }

        ZrRefPtr<ZrFileStream> file(new ZrFileStream(ZrPath(u"LitBoxes.esf"), ZrFileStream::READ_ONLY));
        ZrRefPtr<ZrEsf> read(new ZrEsf(ZrPath(u"LitBoxes.esf")));
        EnStream engine;
        engine.SetTexturePalette(new ZrEsfTexturePolicy(true));
        ASSERT_TRUE(ZrEsf::Read(file.Get(), read.Get(), &engine));
        ASSERT_EQ(read->GetObjectCount(), 1u);
        ZrRefPtr<ZrEsf> cached;
        bool inserted = false;
        ZrEsfManager::LoadCached(ZrPath(u"LitBoxes.esf"), read->GetObjectAt(0), cached, inserted);
        ASSERT_TRUE(inserted);
        read = nullptr;
        cached = nullptr;
        ASSERT_TRUE(LoadAndFrame());
        EXPECT_EQ(textures->GetBackgroundLoadCount(), 1u);

        std::vector<Rgb> before, after;
        Shoot(false, ("background_map_" + mode + "_before.png").c_str(), points, before);
        EXPECT_EQ(textures->FinishBackgroundLoads(), 1u);
        busy.reset();
        Shoot(false, ("background_map_" + mode + "_after.png").c_str(), points, after);
        for (u32 c = 0; c < 3; ++c) {
            const f32 lit = Lit(0.0f, vertex[c], 0.2f, front, 0.9f);
            EXPECT_NEAR(int(before[0][c]), Byte(lit), 3) << "the stand-in's white, channel " << c;
            EXPECT_NEAR(int(after[0][c]), Byte(picture[c] / 255.0f * lit), 3) << "the picture, channel " << c;
            const int plain = Byte(Lit(0.0f, red[c], 0.2f, front, 0.9f));
            EXPECT_NEAR(int(before[1][c]), plain, 3) << "the red box, channel " << c;
            EXPECT_NEAR(int(after[1][c]), plain, 3) << "the red box, channel " << c;
        }
        EXPECT_EQ(textures->FinishBackgroundLoads(), 0u) << "nothing left to finish";

        // The cached textures' renderer data belong to this renderer.
        DropRenderer();
        if (ownTextures)
            ZrTextureManager::Destroy();
    }
}

// A spot light behind the red box with its shadow generator's map drawn before the scene: the ground where the box's
// outline falls from the light keeps only the ambient and sun light it has without the spot, while the ground the
// spot reaches between two boxes' shadows is lit by it. (Without a generator the spot lights the ground quad per
// vertex, and its corners lie outside the cone: the frame without the generator shows the ground's other light.)
TEST_F(EsfSceneDrawingTest, ASpotLightsShadowDarkensTheGroundInsideItsCastersOutlineOnly)
{
    if (!MakeRenderer(true))
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_TRUE(LoadAndFrame());
    EnShadowManager* shadows = EnShadowManager::GetShadowManager();
    ASSERT_TRUE(shadows && shadows->GetRendererShadowSupport());
    EnPointer<EnSpotLight> spot = new EnSpotLight;
    spot->SetSpotAngle(40.0f);
    spot->SetDiffuseColor(EnColor(0.8f, 0.8f, 0.8f));
    spot->SetAmbientColor(EnColor(0.0f, 0.0f, 0.0f));
    spot->SetSpecularColor(EnColor(0.0f, 0.0f, 0.0f));
    // At (-2, 2, 5), aimed at (-2, -1.5, 0): columns direction, and two axes across it.
    EnPoint3 direction(0.0f, -3.5f, -5.0f);
    direction.Normalize();
    EnPoint3 across(1.0f, 0.0f, 0.0f), third;
    EnPoint3::UnitCross(direction, across, third);
    EnMatrix3 rotation;
    rotation.FromColumns(direction, third, across);
    spot->SetRotate(rotation);
    spot->SetTranslate(EnPoint3(-2.0f, 2.0f, 5.0f));
    m_spRoot->AttachChild(spot);
    spot->AttachAffectedNode(m_spRoot);
    EnPointer<EnUpdateProcess> process = new EnUpdateProcess;
    m_spRoot->UpdateWithProcess(*process);
    m_spRoot->UpdateEffects();

    // The box's top edges fall on the ground between y = -1.125 and 0.125, x = -2.625 to -1.375 (0.5 further out
    // from the light than the box's own half width); the green box's shadow starts at x = -0.125.
    // The textured box's front lies outside the cone: its per-pixel shading keeps its vertex colours.
    const std::vector<EnPoint3> points{EnPoint3(-2.0f, -0.85f, 0.0f), EnPoint3(-1.0f, -0.85f, 0.0f),
                                       EnPoint3(2.0f, -0.5f, 0.5f)};
    std::vector<Rgb> lit, shadowed;
    Shoot(false, "spot_unshadowed.png", points, lit);
    EnPointer<EnShadowGenerator> generator = new EnShadowGenerator(spot);
    generator->SetSizeHint(512);
    ASSERT_TRUE(shadows->AddShadowGenerator(generator));
    m_spRoot->UpdateEffects();
    Shoot(true, "spot_shadowed.png", points, shadowed);
    shadows->RemoveShadowGenerator(generator);
    generator = nullptr;
    spot->DetachAffectedNode(m_spRoot);
    m_spRoot->DetachChild(spot);

    // The spot adds about 0.8 x 0.5 x N.L of the grey ground where it reaches: over 30 levels.
    for (u32 c = 0; c < 3; ++c) {
        EXPECT_GT(int(shadowed[1][c]), int(shadowed[0][c]) + 30) << "outside against inside, channel " << c;
        EXPECT_LE(int(shadowed[0][c]), int(lit[0][c]) + 3) << "inside: no spot light, channel " << c;
        EXPECT_GT(int(shadowed[1][c]), int(lit[1][c]) + 20) << "outside: the spot's light, channel " << c;
        EXPECT_NEAR(int(shadowed[2][c]), int(lit[2][c]), 4) << "textured box, channel " << c;
    }
    EXPECT_GT(int(shadowed[2][0]) + shadowed[2][1] + shadowed[2][2], 60) << "the textured box's front is not black";
}

namespace
{
// Points found from the red box's shadow on the ground (the box traced along the sun, which travels along
// (0.3, 0.8, -0.52)) and the camera: (-1.454, 1.089) lies behind the box, 7 px (the most any visible ground pixel
// has) inside the shadow's outline and the box's silhouette; (-0.9, 2.2) passes over and beside both boxes.
std::vector<EnPoint3> SunPoints()
{
    return {EnPoint3(-1.454f, 1.089f, 0.0f), EnPoint3(-0.9f, 2.2f, 0.0f)};
}

// The ground (material 0.5) under the ambient light 0.2 alone, and with the sun's 0.9 at N.L = 0.52 / |L|.
int GroundShadowed() { return Byte(Lit(0.0f, 0.5f, 0.2f, 0.0f, 0.0f)); }
int GroundLit()
{
    return Byte(Lit(0.0f, 0.5f, 0.2f, 0.52f / std::sqrt(0.3f * 0.3f + 0.8f * 0.8f + 0.52f * 0.52f), 0.9f));
}

// Both points read the lit ground without the shadow map. With it the point behind the box reads the ambient
// value (a sharp map) or at least half way from the lit value towards it (a slice whose texels are as wide as the
// shadow's 7 px margin, so filtering takes in lit texels); the point beside keeps the lit value.
void ExpectSunShadow(const std::vector<Rgb>& lit, const std::vector<Rgb>& shadowed, bool sharp)
{
    ASSERT_EQ(lit.size(), 2u);
    ASSERT_EQ(shadowed.size(), 2u);
    for (u32 c = 0; c < 3; ++c) {
        EXPECT_NEAR(int(lit[0][c]), GroundLit(), 3) << "behind the box without shadows, channel " << c;
        EXPECT_NEAR(int(lit[1][c]), GroundLit(), 3) << "beside the box without shadows, channel " << c;
        if (sharp)
            EXPECT_NEAR(int(shadowed[0][c]), GroundShadowed(), 3) << "behind the box: the sun is gone, channel " << c;
        else
            EXPECT_LT(int(shadowed[0][c]), (GroundShadowed() + GroundLit()) / 2) << "behind the box, channel " << c;
        EXPECT_NEAR(int(shadowed[1][c]), GroundLit(), 3) << "beside the box: still sunlit, channel " << c;
    }
}

// The sun with a shadow generator: the engine's directional map, drawn before the scene, leaves the ground behind the
// red box (along the sun's direction) with only the ambient light, while the ground beside it keeps the sun.
TEST_F(EsfSceneDrawingTest, TheSunsShadowDarkensTheGroundBehindABox)
{
    if (!MakeRenderer(true))
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_TRUE(LoadAndFrame());
    EnShadowManager* shadows = EnShadowManager::GetShadowManager();
    ASSERT_TRUE(shadows && shadows->GetRendererShadowSupport());
    auto* sun = EnDynamicCast<EnDirectionalLight>(m_spRoot->GetObjectByName(EnFixedString("Sun")));
    ASSERT_TRUE(sun);
    shadows->SetSceneCamera(m_spCamera);
    std::vector<Rgb> lit, shadowed;
    Shoot(false, "sun_unshadowed.png", SunPoints(), lit);
    EnPointer<EnShadowGenerator> generator = new EnShadowGenerator(sun);
    generator->SetSizeHint(1024);
    ASSERT_TRUE(shadows->AddShadowGenerator(generator));
    m_spRoot->UpdateEffects();
    Shoot(true, "sun_shadowed.png", SunPoints(), shadowed);
    EXPECT_GT(shadows->GetShadowRenderClicks().GetCount(), 0u);
    shadows->RemoveShadowGenerator(generator);
    shadows->SetSceneCamera(nullptr);
    generator = nullptr;
    m_spRoot->UpdateEffects();

    ExpectSunShadow(lit, shadowed, true);
}

// The game's sun: a light of the game stream whose shadow generator has four split slices, drawn through the game's
// shadow manager and its split-map click generator, shades the same ground as the engine's single map.
TEST_F(EsfSceneDrawingTest, TheGamesSplitMapSunShadowDarkensTheGroundBehindABox)
{
    // A shadow manager that no earlier renderer drew with (its maps and materials would be that renderer's).
    ASSERT_TRUE(EnTestRestartShadowManager());
    if (!MakeRenderer(true))
        GTEST_SKIP() << "no OpenGL device";
    ASSERT_TRUE(LoadAndFrame());
    ASSERT_TRUE(ZrShadowManager::Create());
    EnShadowManager* shadows = EnShadowManager::GetShadowManager();
    ASSERT_TRUE(shadows && shadows->GetRendererShadowSupport());
    // The level reader's corpus level: its sun has four split slices, a custom far plane far beyond the camera's
    // and slice transitions.
    std::filesystem::copy_file(std::filesystem::path(BTV_GAMEDATA_SOURCE_DIR) / "../tools/fuzz/ZrLevel/shadows",
                               Work() / "shadows.xml");
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrGameStream stream;
    ASSERT_TRUE(stream.Load(ZrPath(u"shadows.xml"), false)) << stream.GetLastErrorMessage().CStr();
    auto* light = static_cast<ZrLight*>(stream.GetScene()->FindObjectByName(ZrString8("Sun")));
    ASSERT_TRUE(light && light->GetShadowGenerator());
    ZrPssmConfiguration* pssm = light->GetShadowGenerator()->GetPssmConfiguration();
    ASSERT_TRUE(pssm && pssm->GetEngineConfiguration());
    EnPSSMConfiguration* configuration = pssm->GetEngineConfiguration();
    ASSERT_EQ(configuration->GetSliceCount(), 4u);
    ASSERT_TRUE(configuration->GetFlag(EnPSSMConfiguration::FLAG_CUSTOM_FAR));
    EXPECT_FLOAT_EQ(configuration->GetCustomFrustum().m_fFar, 300.0f);
    auto* engineLight = EnDynamicCast<EnLight>(light->GetEngineEffect());
    ASSERT_TRUE(engineLight);

    // The game's light replaces the scene's own sun, with its direction and colours.
    auto* sceneSun = EnDynamicCast<EnDirectionalLight>(m_spRoot->GetObjectByName(EnFixedString("Sun")));
    ASSERT_TRUE(sceneSun);
    sceneSun->DetachAffectedNode(m_spRoot);
    engineLight->SetRotate(sceneSun->GetWorldRotate());
    engineLight->SetDiffuseColor(EnColor(0.9f, 0.9f, 0.9f));
    engineLight->SetAmbientColor(EnColor(0.0f, 0.0f, 0.0f));
    engineLight->SetSpecularColor(EnColor(0.0f, 0.0f, 0.0f));
    m_spRoot->AttachChild(engineLight);
    engineLight->AttachAffectedNode(m_spRoot);
    EnPointer<EnUpdateProcess> process = new EnUpdateProcess;
    m_spRoot->UpdateWithProcess(*process);
    m_spRoot->UpdateEffects();
    shadows->SetSceneCamera(m_spCamera);

    std::vector<Rgb> lit, shadowed;
    Shoot(false, "pssm_unshadowed.png", SunPoints(), lit);
    ASSERT_TRUE(ZrShadowManager::Get()->AddShadowGenerator(light->GetShadowGenerator()));
    EXPECT_EQ(ZrShadowManager::Get()->GetPssmGenerator(), light->GetShadowGenerator()->GetEngineGenerator());
    m_spRoot->UpdateEffects();
    Shoot(true, "pssm_shadowed.png", SunPoints(), shadowed);
    EXPECT_GT(shadows->GetShadowRenderClicks().GetCount(), 0u);

    ZrShadowManager::Get()->RemoveShadowGenerator(light->GetShadowGenerator());
    shadows->SetSceneCamera(nullptr);
    engineLight->DetachAffectedNode(m_spRoot);
    m_spRoot->DetachChild(engineLight);
    sceneSun->AttachAffectedNode(m_spRoot);
    stream.GetScene()->Clear();
    // The engine start made the engine's manager: it stays for the next tests.
    ZrShadowManager::Destroy();
    ZrXmlDocManager::GetInstance()->FlushCache();
    EXPECT_NE(EnShadowManager::GetShadowManager(), nullptr);

    ExpectSunShadow(lit, shadowed, false);
}

// The convex hull of screen points (monotone chain), counter-clockwise in screen coordinates.
std::vector<std::array<f32, 2>> Hull(std::vector<std::array<f32, 2>> p)
{
    std::sort(p.begin(), p.end());
    std::vector<std::array<f32, 2>> h(2 * p.size());
    size_t k = 0;
    auto cross = [](const std::array<f32, 2>& o, const std::array<f32, 2>& a, const std::array<f32, 2>& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    h.resize(k - 1);
    return h;
}

// The signed distance in pixels of a screen point from a hull's outline: positive inside.
f32 InsideBy(const std::vector<std::array<f32, 2>>& hull, f32 x, f32 y)
{
    f32 inside = 1e9f;
    for (size_t i = 0; i < hull.size(); ++i) {
        const auto& a = hull[i];
        const auto& b = hull[(i + 1) % hull.size()];
        const f32 ex = b[0] - a[0], ey = b[1] - a[1];
        inside = std::min(inside, (ex * (y - a[1]) - ey * (x - a[0])) / std::sqrt(ex * ex + ey * ey));
    }
    return inside;
}

// The test level's sun (four split slices, PCF) over the 2 m box on the ground of albedo 0.8, drawn at 640 x 480
// through the game's shadow manager: the ground 8 px and more inside the box's shadow (the box's top corners traced
// along the sun onto the ground, then through the camera) keeps only the ambient 0.3, the ground 8 px and more
// outside it has the sun's 0.7 x N.L as well; with shadow quality 0 both read the lit value.
TEST_F(EsfSceneDrawingTest, TheSplitMapSunLeavesTheAmbientInsideTheBoxsShadowAndTheSunOutside)
{
    ASSERT_TRUE(EnTestRestartShadowManager());
    if (!MakeRenderer(true, false, 640, 480))
        GTEST_SKIP() << "no OpenGL device";
    const EnPoint3 eye(0.0f, -9.0f, 5.0f), target(1.0f, 0.5f, 0.0f);
    ASSERT_TRUE(LoadAndFrame(u"ShadowBox.esf", &eye, &target));
    ASSERT_TRUE(ZrShadowManager::Create());
    EnShadowManager* shadows = EnShadowManager::GetShadowManager();
    ASSERT_TRUE(shadows && shadows->GetRendererShadowSupport());
    std::filesystem::copy_file(std::filesystem::path(BTV_GAMEDATA_SOURCE_DIR) / "../tools/testdata/ZrShadowLevel.xml",
                               Work() / "ZrShadowLevel.xml");
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrGameStream stream;
    ASSERT_TRUE(stream.Load(ZrPath(u"ZrShadowLevel.xml"), false)) << stream.GetLastErrorMessage().CStr();
    auto* sun = static_cast<ZrLight*>(stream.GetScene()->FindObjectByName(ZrString8("Sun")));
    auto* ambient = static_cast<ZrLight*>(stream.GetScene()->FindObjectByName(ZrString8("Ambient")));
    ASSERT_TRUE(sun && ambient && sun->GetShadowGenerator());
    ASSERT_EQ(sun->GetShadowGenerator()->GetPssmConfiguration()->GetEngineConfiguration()->GetSliceCount(), 4u);
    auto* sunLight = EnDynamicCast<EnLight>(sun->GetEngineEffect());
    auto* ambientLight = EnDynamicCast<EnLight>(ambient->GetEngineEffect());
    ASSERT_TRUE(sunLight && ambientLight);

    // The sun travels along (0.6, 0.3, -0.74): the box's shadow falls beside it, towards +x, in the camera's view.
    EnPoint3 travel(0.6f, 0.3f, -0.74f);
    travel.Normalize();
    EnPoint3 across, third;
    EnPoint3::UnitCross(EnPoint3(0.0f, 0.0f, 1.0f), travel, across);
    EnPoint3::UnitCross(travel, across, third);
    EnMatrix3 rotation;
    rotation.FromColumns(travel, across, third);
    sunLight->SetRotate(rotation);
    for (EnLight* light : {sunLight, ambientLight}) {
        m_spRoot->AttachChild(light);
        light->AttachAffectedNode(m_spRoot);
    }
    EnPointer<EnUpdateProcess> process = new EnUpdateProcess;
    m_spRoot->UpdateWithProcess(*process);
    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();
    shadows->SetSceneCamera(m_spCamera);
    ASSERT_TRUE(ZrShadowManager::Get()->AddShadowGenerator(sun->GetShadowGenerator()));
    m_spRoot->UpdateEffects();

    const std::vector<EnPoint3> points{EnPoint3(2.0f, 0.6f, 0.0f), EnPoint3(3.5f, 0.6f, 0.0f)};
    const int dark = Byte(Lit(0.0f, 0.8f, 0.3f, 0.0f, 0.0f));
    const int sunlit = Byte(Lit(0.0f, 0.8f, 0.3f, -travel.m_fZ, 0.7f));
    std::vector<Rgb> shadowed, off;
    Shoot(true, "pssm_box_shadowed.png", points, shadowed);
    // The shadow's outline and the box's silhouette on the screen, through the frame's view and projection.
    auto screen = [&](const EnPoint3& p) {
        f32 x = -1.0f, y = -1.0f;
        EXPECT_TRUE(m_kOffscreen.Project(p, x, y));
        return std::array<f32, 2>{x, y};
    };
    std::vector<std::array<f32, 2>> shadowPoints, boxPoints;
    for (f32 x : {-1.0f, 1.0f})
        for (f32 y : {-1.0f, 1.0f}) {
            const EnPoint3 top(x, y, 2.0f);
            shadowPoints.push_back(screen(EnPoint3(x, y, 0.0f)));
            shadowPoints.push_back(screen(top + travel * (2.0f / -travel.m_fZ)));
            boxPoints.push_back(screen(EnPoint3(x, y, 0.0f)));
            boxPoints.push_back(screen(top));
        }
    const auto shadowHull = Hull(shadowPoints), boxHull = Hull(boxPoints);
    const std::array<f32, 2> inside = screen(points[0]), outside = screen(points[1]);
    ASSERT_GE(InsideBy(shadowHull, inside[0], inside[1]), 8.0f) << "inside the shadow";
    ASSERT_LE(InsideBy(boxHull, inside[0], inside[1]), -8.0f) << "clear of the box";
    ASSERT_LE(InsideBy(shadowHull, outside[0], outside[1]), -8.0f) << "outside the shadow";
    ASSERT_LE(InsideBy(boxHull, outside[0], outside[1]), -8.0f) << "clear of the box";

    ZrRenderLayerServices::Instance().SetShadows(false, 0);
    m_spRoot->UpdateEffects();
    Shoot(true, "pssm_box_quality0.png", points, off);
    ZrRenderLayerServices::Instance().SetShadows(true, 0);
    for (u32 c = 0; c < 3; ++c) {
        EXPECT_NEAR(int(shadowed[0][c]), dark, 3) << "inside the shadow, channel " << c;
        EXPECT_NEAR(int(shadowed[1][c]), sunlit, 3) << "outside the shadow, channel " << c;
        EXPECT_NEAR(int(off[0][c]), sunlit, 3) << "quality 0, inside, channel " << c;
        EXPECT_NEAR(int(off[1][c]), sunlit, 3) << "quality 0, outside, channel " << c;
    }

    ZrShadowManager::Get()->RemoveShadowGenerator(sun->GetShadowGenerator());
    shadows->SetSceneCamera(nullptr);
    for (EnLight* light : {sunLight, ambientLight}) {
        light->DetachAffectedNode(m_spRoot);
        m_spRoot->DetachChild(light);
    }
    stream.GetScene()->Clear();
    ZrShadowManager::Destroy();
    ZrXmlDocManager::GetInstance()->FlushCache();
}
} // namespace
