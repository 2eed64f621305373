// EnGFxManager tests: the bridge clock's steps, command dispatch, images, list removal, 3D culling and order, the
// overlay click's skip and viewport defaults, the player renderer's textures going with their movies and staying on
// the device that draws them, the list states prepared once and the one-byte atlas.
#include "engine/gfx/EnGFxManager.h"

#include "engine/gfx/EnGFxRenderer.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "platform/flash/ZrFxFileOpener.h"
#include "platform/flash/ZrFxMovieDef.h"

#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A windowed 16 x 16 device of the default adapter.
HRESULT MakeSmallDevice(IDirect3D9* d3d, IDirect3DDevice9** device)
{
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 16;
    p.BackBufferHeight = 16;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = 1;
    return d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, device);
}

// Two triangles over the 8-pixel square at the origin, in one colour.
ZrFxDrawList EightPixelSquare(u32 color)
{
    ZrFxDrawList list;
    for (const f32 corner : {0.0f, 1.0f, 2.0f, 3.0f}) {
        ZrFxVertex vertex{};
        vertex.m_fX = corner == 1.0f || corner == 2.0f ? 8.0f : 0.0f;
        vertex.m_fY = corner >= 2.0f ? 8.0f : 0.0f;
        vertex.m_fRhw = 1.0f;
        vertex.m_uColor = color;
        list.m_aVertices.push_back(vertex);
    }
    list.m_aIndices = {0, 1, 2, 0, 2, 3};
    return list;
}

u32 s_uNow = 0;
u32 TestTime(void*)
{
    return s_uNow;
}

const char* const MOVIE = R"(<movie width="100" height="50" fps="10" frames="100">
  <style name="Red" fill="#FF0000"/>
  <image name="Logo" w="8" h="8" src="Textures/Logo"/>
  <node name="Panel" kind="Shape" w="100" h="50" style="Red"/>
</movie>)";

class Recorder : public ZrFxFsCommandHandler
{
public:
    void Callback(ZrFxMovieView*, const char* command, const char*) override { m_aSeen.push_back(command); }
    std::vector<std::string> m_aSeen;
};

class EnGFxManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_uNow = 1000;
        EnGFxManager::SetTimeSource(TestTime, nullptr);
        m_pManager = new EnGFxManager();
        m_pManager->IncRefCount();
        m_pPlayer = new EnGFxPlayerRenderer();
        ASSERT_TRUE(m_pManager->Initialize(nullptr, nullptr, true, m_pPlayer));
        m_pOpener = new ZrFxMemoryOpener();
        m_pOpener->AddFile("Flash/Test.gfx", MOVIE);
        m_pManager->GetLoader()->SetState(FX_STATE_FILE_OPENER, m_pOpener);
    }
    void TearDown() override
    {
        m_pManager->DecRefCount();
        m_pOpener->Release();
        m_pPlayer->Release();
        EnGFxManager::SetTimeSource(nullptr, nullptr);
    }
    template <class T>
    T* Make()
    {
        T* movie = new T(m_pManager);
        EXPECT_TRUE(movie->Load(m_pManager->GetRenderer(), true, "Flash/Test.gfx", m_pManager->GetLoader()));
        return movie;
    }

    EnTestEngineScope m_kEngine;
    EnGFxManager* m_pManager = nullptr;
    EnGFxPlayerRenderer* m_pPlayer = nullptr;
    ZrFxMemoryOpener* m_pOpener = nullptr;
};
} // namespace

TEST_F(EnGFxManagerTest, FirstAdvanceStepsZeroAndALongPauseStepsOneSecond)
{
    EnGFxMovie* movie = Make<EnGFxMovie>();
    movie->m_uiCatchUpFrames = 1000; // every frame due runs, so frames count the seconds
    m_pManager->m_kOverlayMovies.push_back(movie);
    m_pManager->Advance(0);
    EXPECT_EQ(movie->m_pkView->GetCurrentFrame(), 0u);
    s_uNow += 3000;
    m_pManager->Advance(0);
    // 3 s passed, yet the step is 1 s: ten frames at 10 per second (one less when the float step falls short).
    const u32 frame = movie->m_pkView->GetCurrentFrame();
    EXPECT_GE(frame, 9u);
    EXPECT_LE(frame, 10u);
    EXPECT_EQ(movie->m_uiLastAdvanceTime, s_uNow);
    movie->m_bPaused = true;
    s_uNow += 500;
    m_pManager->Advance(0);
    EXPECT_EQ(movie->m_pkView->GetCurrentFrame(), frame);
    movie->m_bPaused = false;
    m_pManager->m_bEnabled = false;
    s_uNow += 500;
    m_pManager->Advance(0);
    EXPECT_EQ(movie->m_pkView->GetCurrentFrame(), frame);
    EXPECT_EQ(m_pManager->m_fAdvanceTime, 0.0f);
}

TEST_F(EnGFxManagerTest, SetInputFocusReachesNoCommandHandler)
{
    EnGFxMovie* movie = Make<EnGFxMovie>();
    Recorder* named = new Recorder();
    Recorder* listener = new Recorder();
    movie->SetCommandHandler("SetInputFocus", named);
    movie->SetCommandHandler("Go", named);
    movie->m_pkCommandListener = listener;
    movie->OnCommand(movie->m_pkView, "SetInputFocus", "");
    movie->OnCommand(movie->m_pkView, "Go", "1");
    movie->OnCommand(movie->m_pkView, "Unknown", "");
    EXPECT_EQ(named->m_aSeen, (std::vector<std::string>{"Go"}));
    EXPECT_EQ(listener->m_aSeen, (std::vector<std::string>{"Go", "Unknown"}));
    named->Release();
    movie->Release();
}

TEST_F(EnGFxManagerTest, ImagesAndRemovalRefuseWhatTheyDoNotKnow)
{
    EnGFxMovie* movie = Make<EnGFxMovie>();
    u32 w = 0, h = 0;
    EXPECT_TRUE(movie->GetImageSize("Logo", w, h));
    EXPECT_EQ(w, 8u);
    EXPECT_EQ(h, 8u);
    EXPECT_FALSE(movie->GetImageSize("Panel", w, h));
    EXPECT_FALSE(movie->SetImage("Panel", nullptr));
    EXPECT_FALSE(movie->SetImage(nullptr, nullptr));
    EXPECT_FALSE(m_pManager->RemoveMovie(movie));
    EXPECT_TRUE(m_pManager->RemoveMovie(nullptr));
    movie->AddRef();
    m_pManager->m_kTextureMovies.push_back(movie);
    m_pManager->m_pkFocusMovie = movie;
    EXPECT_TRUE(m_pManager->RemoveMovie(movie));
    EXPECT_TRUE(m_pManager->m_kTextureMovies.empty());
    EXPECT_EQ(m_pManager->m_pkFocusMovie, nullptr);
    EXPECT_EQ(movie->GetRefCount(), 1);
    movie->Release();
}

TEST_F(EnGFxManagerTest, AMovieWhollyBehindTheCameraIsCulledOneCrossingTheNearPlaneIsNot)
{
    EnGFxMovie3D* movie = Make<EnGFxMovie3D>();
    // Clip space: w = camera z, z = camera z - 1 (near plane at 1).
    const f32 projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0};
    movie->SetProjection3D(projection);
    const f32 s = 1.0f / 2000.0f; // twips to units
    struct Case
    {
        const char* m_pName;
        f32 m_afView[16];
        bool m_bCulled;
    } cases[] = {
        {"behind", {s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1}, true},
        {"in front", {s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1}, false},
        // The movie's y runs along the view axis from z -5 to +5.
        {"crossing", {s, 0, 0, 0, 0, 0, 10 * s * 2, 0, 0, 0, 1, 0, 0, 0, -5, 1}, false},
    };
    for (const Case& c : cases) {
        movie->SetView3D(c.m_afView);
        EXPECT_EQ(movie->IsCulled(), c.m_bCulled) << c.m_pName;
    }
    movie->Release();
}

TEST_F(EnGFxManagerTest, ThreeDMoviesDrawByPriorityThenFarthestFirst)
{
    EnGFxMovie3D* a = Make<EnGFxMovie3D>();
    EnGFxMovie3D* b = Make<EnGFxMovie3D>();
    EnGFxMovie3D* c = Make<EnGFxMovie3D>();
    a->m_iPriority = 5;
    b->m_iPriority = 10;
    c->m_iPriority = 10;
    a->m_kView3D[14] = 100.0f; // a is farthest, yet its priority is lower
    c->m_kView3D[14] = 50.0f;
    m_pManager->m_k3DMovies = {a, b, c};
    EXPECT_EQ(m_pManager->Sort3DMovies(), (std::vector<EnGFxMovie3D*>{c, b, a}));
}

TEST_F(EnGFxManagerTest, WithNoVisibleOverlayTheClickDrawsNothing)
{
    EnGFxMovie* overlay = Make<EnGFxMovie>();
    EnGFxMovie3D* plane = Make<EnGFxMovie3D>();
    plane->m_bCullingEnabled = false;
    overlay->m_bVisible = false;
    m_pManager->m_kOverlayMovies.push_back(overlay);
    m_pManager->m_k3DMovies.push_back(plane);
    m_pManager->m_fOverlayTime = 5.0f;
    m_pManager->GetOverlayClick()->PerformRendering(0);
    EXPECT_EQ(m_pManager->m_fOverlayTime, 0.0f);
    EXPECT_EQ(m_pPlayer->GetListCount(), 0u);
    EXPECT_EQ(m_pManager->GetRenderer()->GetBeginCount(), 0u);
    overlay->m_bVisible = true;
    m_pManager->GetOverlayClick()->PerformRendering(0);
    EXPECT_EQ(m_pPlayer->GetListCount(), 2u); // the plane, then the overlay
    EXPECT_EQ(m_pManager->GetRenderer()->GetEndCount(), 1u);
    EXPECT_EQ(m_pManager->GetOverlayClick(), m_pManager->GetOverlayClick());
}

TEST_F(EnGFxManagerTest, AViewportOfSizesZeroTakesTheMoviesOwn)
{
    EnGFxMovie* movie = Make<EnGFxMovie>();
    ASSERT_TRUE(movie->SetViewport(0, 0, 0, 0, 0.5f, 0, 0, 0));
    ZrFxViewport viewport;
    movie->m_pkView->GetViewport(viewport);
    EXPECT_EQ(viewport.m_iWidth, 100);
    EXPECT_EQ(viewport.m_iHeight, 50);
    EXPECT_EQ(viewport.m_iBufferWidth, 100);
    EXPECT_EQ(viewport.m_uFlags & ZrFxViewport::FLAG_ALPHA_BACKGROUND, ZrFxViewport::FLAG_ALPHA_BACKGROUND);
    EXPECT_EQ(movie->m_uiBufferWidth, 100u);
    ZrFxValue width, height;
    ASSERT_TRUE(movie->m_pkView->GetVariable(&width, "_root.EnViewportWidth"));
    ASSERT_TRUE(movie->m_pkView->GetVariable(&height, "_root.EnViewportHeight"));
    // Set in the player's string mode, the numbers arrive as their texts.
    EXPECT_EQ(width.GetString(), "100");
    EXPECT_EQ(height.GetString(), "50");
    movie->SetViewportFlag16(true);
    movie->m_pkView->GetViewport(viewport);
    EXPECT_EQ(viewport.m_uFlags & ZrFxViewport::FLAG_16, ZrFxViewport::FLAG_16);
    EXPECT_EQ(viewport.m_iWidth, 100);
    movie->Release();
}

TEST_F(EnGFxManagerTest, MoviesThatComeAndGoLeaveNoAtlasWithThePlayerRenderer)
{
    // A long career opens and closes movies by the thousand: each drawn one's glyph atlas goes with it.
    for (int round = 0; round < 3; ++round) {
        EnGFxMovie* movie = Make<EnGFxMovie>();
        movie->AddRef();
        m_pManager->m_kOverlayMovies.push_back(movie);
        m_pManager->GetOverlayClick()->PerformRendering(0);
        EXPECT_EQ(m_pPlayer->GetTextureCount(), 1u) << round;
        EXPECT_TRUE(m_pManager->RemoveMovie(movie));
        movie->Release();
        EXPECT_EQ(m_pPlayer->GetTextureCount(), 0u) << round;
    }
    // A texture that outlives the renderer that made it still takes its pixels and goes alone.
    auto* renderer = new EnGFxPlayerRenderer();
    ZrFxTexture* texture = renderer->CreateTexture(2, 2);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(renderer->GetTextureCount(), 1u);
    renderer->Detach();
    renderer->Release();
    const u8 pixels[4] = {0, 64, 128, 255};
    EXPECT_TRUE(texture->Update(pixels, 2, 2));
    texture->Release();
}

namespace
{
// The device that owns the texture stage 0 held at the device's last draw; null without a draw or a texture.
IDirect3DDevice9* OwnerOfLastDrawnTexture(IDirect3DDevice9* device)
{
    std::vector<ZrD3D9CallRecord> calls(ZR_D3D9_CALL_RING);
    const u32 count = ZrD3D9GetCalls(device, calls.data(), ZR_D3D9_CALL_RING);
    for (u32 i = count; i-- > 0;) {
        if (calls[i].m_eCall != ZR_D3D9_CALL_DRAW)
            continue;
        auto* texture = static_cast<IDirect3DBaseTexture9*>(const_cast<void*>(calls[i].m_kStates.m_pTexture0));
        IDirect3DDevice9* owner = nullptr;
        if (!texture || FAILED(texture->GetDevice(&owner)))
            return nullptr;
        owner->Release();
        return owner;
    }
    return nullptr;
}
} // namespace

TEST(EnGFxPlayerRendererDevices, AnAtlasDrawnOnASecondDeviceBindsATextureOfThatDevice)
{
    // Test after test a new device comes while a movie's atlas still holds its copy on the last one: binding that
    // copy on the new device samples a texture whose context is gone.
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    auto makeDevice = [d3d]() {
        IDirect3DDevice9* device = nullptr;
        EXPECT_EQ(D3D_OK, MakeSmallDevice(d3d, &device));
        return device;
    };
    ZrFxDrawList list = EightPixelSquare(0xFFFFFFFFu);
    const u8 pixels[4] = {255, 255, 255, 255};

    // The same renderer attached to the new device, and a new renderer on it drawing a movie's surviving atlas.
    for (const bool sameRenderer : {true, false}) {
        SCOPED_TRACE(sameRenderer ? "re-attached renderer" : "new renderer");
        IDirect3DDevice9* first = makeDevice();
        IDirect3DDevice9* second = makeDevice();
        ASSERT_TRUE(first && second);
        auto* renderer = new EnGFxPlayerRenderer();
        renderer->Attach(first);
        ZrFxTexture* atlas = renderer->CreateTexture(2, 2);
        ASSERT_NE(atlas, nullptr);
        ASSERT_TRUE(atlas->Update(pixels, 2, 2));
        ZrFxDrawCommand command;
        command.m_pTexture = atlas;
        command.m_uVertexCount = 4;
        command.m_uIndexCount = 6;
        command.m_uShapes = 1;
        list.m_aCommands = {command};
        renderer->DrawList(list);
        EXPECT_EQ(OwnerOfLastDrawnTexture(first), first);

        EnGFxPlayerRenderer* drawing = renderer;
        if (!sameRenderer) {
            renderer->Release();
            drawing = new EnGFxPlayerRenderer();
        }
        drawing->Attach(second);
        drawing->DrawList(list);
        EXPECT_EQ(drawing->GetDeviceDrawCount(), sameRenderer ? 2u : 1u);
        EXPECT_EQ(OwnerOfLastDrawnTexture(second), second);
        // Once the atlas left the first device, the first device holds none of its textures.
        atlas->Release();
        drawing->Release();
        EXPECT_EQ(first->Release(), 0u);
        EXPECT_EQ(second->Release(), 0u);
    }
    d3d->Release();
}

TEST(EnGFxPlayerRendererDevices, AListDrawsWithStatesPreparedAtAttachAndTheAtlasIsOneAlphaByteATexel)
{
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(D3D_OK, MakeSmallDevice(d3d, &device));
    // What a drawn scene leaves on the device.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    device->SetFVF(D3DFVF_XYZ);
    auto* renderer = new EnGFxPlayerRenderer();
    renderer->Attach(device);
    DWORD cull = 0;
    device->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(u32(D3DCULL_CW), cull) << "preparing the states leaves the device as it was";

    ZrFxDrawList list = EightPixelSquare(0xFF336699u);
    ZrFxDrawCommand command;
    command.m_uVertexCount = 4;
    command.m_uIndexCount = 6;
    command.m_uShapes = 1;
    list.m_aCommands = {command};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const u32 states = ZrD3D9CountCalls(device, ZR_D3D9_CALL_SET_RENDER_STATE);
        const u32 samplers = ZrD3D9CountCalls(device, ZR_D3D9_CALL_SET_SAMPLER_STATE);
        const u32 draws = ZrD3D9CountCalls(device, ZR_D3D9_CALL_DRAW);
        renderer->DrawList(list);
        EXPECT_EQ(states, ZrD3D9CountCalls(device, ZR_D3D9_CALL_SET_RENDER_STATE));
        EXPECT_EQ(samplers, ZrD3D9CountCalls(device, ZR_D3D9_CALL_SET_SAMPLER_STATE));
        ASSERT_EQ(draws + 1, ZrD3D9CountCalls(device, ZR_D3D9_CALL_DRAW));
        // The draw saw the movie's states, not the scene's.
        std::vector<ZrD3D9CallRecord> calls(ZR_D3D9_CALL_RING);
        const u32 count = ZrD3D9GetCalls(device, calls.data(), ZR_D3D9_CALL_RING);
        const ZrD3D9CallRecord* drawn = nullptr;
        for (u32 i = count; i-- > 0 && !drawn;)
            if (calls[i].m_eCall == ZR_D3D9_CALL_DRAW)
                drawn = &calls[i];
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->m_kStates.m_uCullMode, u32(D3DCULL_NONE));
        EXPECT_EQ(drawn->m_kStates.m_uZEnable, 0u);
        EXPECT_EQ(drawn->m_kStates.m_uAlphaBlendEnable, 1u);
        EXPECT_EQ(drawn->m_kStates.m_uLighting, 0u);
        EXPECT_EQ(drawn->m_kStates.m_uFVF, u32(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1));
        EXPECT_EQ(drawn->m_kStates.m_pVertexShader, nullptr);
        EXPECT_EQ(drawn->m_kStates.m_uColorOp0, u32(D3DTOP_SELECTARG1));
        EXPECT_EQ(drawn->m_kStates.m_uColorArg10, u32(D3DTA_DIFFUSE));
        // The scene sets its states again before the next list.
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        device->SetRenderState(D3DRS_LIGHTING, 1);
    }
    EXPECT_EQ(renderer->GetDeviceDrawCount(), 2u);

    // The glyph atlas goes to the device as one alpha byte a texel, its coverage as it is.
    ZrFxTexture* atlas = renderer->CreateTexture(4, 2);
    ASSERT_NE(atlas, nullptr);
    const u8 coverage[8] = {0, 17, 34, 51, 255, 128, 64, 1};
    ASSERT_TRUE(atlas->Update(coverage, 4, 2));
    list.m_aCommands[0].m_pTexture = atlas;
    renderer->DrawList(list);
    std::vector<ZrD3D9CallRecord> calls(ZR_D3D9_CALL_RING);
    const u32 count = ZrD3D9GetCalls(device, calls.data(), ZR_D3D9_CALL_RING);
    u32 last = count;
    while (last > 0 && calls[last - 1].m_eCall != ZR_D3D9_CALL_DRAW)
        --last;
    ASSERT_GT(last, 0u);
    auto* bound = static_cast<IDirect3DTexture9*>(
        static_cast<IDirect3DBaseTexture9*>(const_cast<void*>(calls[last - 1].m_kStates.m_pTexture0)));
    ASSERT_NE(bound, nullptr);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(D3D_OK, bound->GetLevelDesc(0, &desc));
    EXPECT_EQ(desc.Format, D3DFMT_A8);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(D3D_OK, bound->LockRect(0, &locked, nullptr, D3DLOCK_READONLY));
    for (u32 y = 0; y < 2; ++y)
        for (u32 x = 0; x < 4; ++x)
            EXPECT_EQ(static_cast<const u8*>(locked.pBits)[y * u32(locked.Pitch) + x], coverage[y * 4 + x]) << x << y;
    bound->UnlockRect(0);
    atlas->Release();
    renderer->Release();
    EXPECT_EQ(device->Release(), 0u) << "the prepared states went with the renderer";
    d3d->Release();
}
