// EnDX9RendererReset tests: lost frames and their notifications, resets that rebuild rendered, cube and dynamic
// textures, reset-list streams, buffers and shaders in order, failed resets that hold nothing and leave the device
// lost, re-creation with its fall-back, and releases queued off the rendering thread (several threads at once).
#include "engine/dx9/EnDX9Renderer.h"

#include "engine/dx9/EnD3DShader.h"
#include "engine/dx9/EnDX9DataStream.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9ShaderConstantCache.h"
#include "engine/frame/EnDynamicTexture.h"
#include "engine/frame/EnRenderedCubeMap.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/frame/EnShadowManager.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnTestEngineScope.h"
#include "tests/EnTestShadowManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
using R = EnDX9Renderer;
using T = EnTexture;

// What the notification functions saw, in call order: 'L' lost, 'B' before a reset, 'A' after it.
struct Calls
{
    std::vector<char> m_kSeen;
    bool m_bAnswer = true;
};
bool OnLost(void* data)
{
    auto* calls = static_cast<Calls*>(data);
    calls->m_kSeen.push_back('L');
    return calls->m_bAnswer;
}
bool OnReset(bool before, void* data)
{
    auto* calls = static_cast<Calls*>(data);
    calls->m_kSeen.push_back(before ? 'B' : 'A');
    return calls->m_bAnswer;
}

// A shader that counts the renderer's notices.
class CountingShader : public EnD3DShaderInterface
{
public:
    void NotifyDeviceLost() override { ++m_uLost; }
    void NotifyDeviceReset() override { ++m_uReset; }
    u32 m_uLost = 0, m_uReset = 0;
};

class EnDX9ResetTest : public testing::Test
{
protected:
    EnDX9ResetTest()
    {
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::ShutdownDirect3D();
        // Plain Direct3D 9: a reset needs every default-pool resource gone.
        EnDX9Renderer::SetD3D9ExDisabled(true);
    }
    ~EnDX9ResetTest() override
    {
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        EnDX9Renderer::SetD3D9ExDisabled(false);
        ZrD3D9ResetHooks();
    }
    static R::CreationParameters Parameters(u32 w, u32 h)
    {
        R::CreationParameters p;
        p.m_uWidth = w;
        p.m_uHeight = h;
        p.m_uDeviceKind = R::DEVICE_HAL_HWVP;
        return p;
    }
    bool Make(u32 w = 64, u32 h = 64)
    {
        m_spRenderer = R::Create(Parameters(w, h));
        return m_spRenderer != nullptr;
    }
    u32 Count(EZrD3D9Call call) { return ZrD3D9CountCalls(m_spRenderer->GetD3DDevice(), call); }
    void Frame()
    {
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(),
                                                              EnRenderer::CLEAR_ALL));
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        ASSERT_TRUE(m_spRenderer->EndFrame());
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
    }
    u32 Width() { return m_spRenderer->GetDefaultRenderTargetGroup()->GetWidth(0); }

    EnTestEngineScope m_kEngine;
    EnPointer<R> m_spRenderer;
};

// The default-pool things a reset must release and rebuild, with the references the test keeps.
struct DefaultPoolScene
{
    explicit DefaultPoolScene(R* renderer)
    {
        const T::FormatPreferences prefs{T::LAYOUT_COLOR_32, T::ALPHA_FORMAT_SMOOTH, T::MIPMAP_NO};
        m_spRendered = EnRenderedTexture::Create(32, 16, renderer, prefs);
        m_spCube = EnRenderedCubeMap::Create(16, renderer, prefs);
        m_spDynamic = EnDynamicTexture::Create(8, 4, prefs, false);
        EnDataStreamElementSet position;
        position.AddElement(EnDataStreamElement::F_FLOAT32_3);
        const u8 access = EnDataStream::ACCESS_CPU_WRITE_VOLATILE | EnDataStream::ACCESS_GPU_READ;
        m_spStream = EnDataStreamFactory::Get()->Create(position, 4, access, EnDataStream::USAGE_VERTEX);
        Stream()->UpdateFromSystemCopy(false);
        renderer->AddShader(m_spShader);
    }
    EnDX9DataStream* Stream() const { return static_cast<EnDX9DataStream*>(m_spStream.Get()); }
    bool AllHaveData() const
    {
        return m_spRendered->GetRendererData() && m_spCube->GetRendererData() && m_spDynamic->GetRendererData();
    }

    EnPointer<EnRenderedTexture> m_spRendered;
    EnPointer<EnRenderedCubeMap> m_spCube;
    EnPointer<EnDynamicTexture> m_spDynamic;
    EnPointer<EnDataStream> m_spStream;
    EnPointer<CountingShader> m_spShader{new CountingShader};
};
} // namespace

TEST_F(EnDX9ResetTest, LostFramesCallTheLostFunctionsOnceAndDrawNothing)
{
    ASSERT_TRUE(Make());
    Calls first, second;
    m_spRenderer->AddLostDeviceNotificationFunc(nullptr, &first); // skipped
    m_spRenderer->AddLostDeviceNotificationFunc(&OnLost, &first);
    m_spRenderer->AddLostDeviceNotificationFunc(&OnLost, &second);
    const u32 removed = m_spRenderer->AddLostDeviceNotificationFunc(&OnLost, &second);
    m_spRenderer->RemoveLostDeviceNotificationFunc(removed);
    m_spRenderer->AddResetNotificationFunc(nullptr, nullptr); // skipped
    m_spRenderer->AddResetNotificationFunc(&OnReset, &first);
    const u32 scenes = Count(ZR_D3D9_CALL_BEGIN_SCENE), clears = Count(ZR_D3D9_CALL_CLEAR);

    ZrD3D9GetHooks().m_hrCooperativeLevel = D3DERR_DEVICELOST;
    Frame();
    Frame();
    EXPECT_TRUE(m_spRenderer->IsDeviceLost());
    EXPECT_EQ(first.m_kSeen, std::vector<char>({'L'}));
    EXPECT_EQ(second.m_kSeen, std::vector<char>({'L'}));
    EXPECT_EQ(Count(ZR_D3D9_CALL_BEGIN_SCENE), scenes);
    EXPECT_EQ(Count(ZR_D3D9_CALL_CLEAR), clears);

    // The device can be reset: the next frame does it and draws.
    ZrD3D9GetHooks().m_hrCooperativeLevel = D3DERR_DEVICENOTRESET;
    Frame();
    EXPECT_FALSE(m_spRenderer->IsDeviceLost());
    EXPECT_EQ(m_spRenderer->GetResetCount(), 1u);
    EXPECT_EQ(first.m_kSeen, std::vector<char>({'L', 'B', 'A'}));
    EXPECT_EQ(Count(ZR_D3D9_CALL_BEGIN_SCENE), scenes + 1);
    Frame();
    EXPECT_EQ(m_spRenderer->GetResetCount(), 1u);

    // A lost-device function answering false stops the later ones.
    first.m_bAnswer = false;
    ZrD3D9GetHooks().m_hrCooperativeLevel = D3DERR_DEVICELOST;
    Frame();
    EXPECT_EQ(first.m_kSeen.back(), 'L');
    EXPECT_EQ(second.m_kSeen.size(), 1u);
}

// Owners that only know their function and data find and remove their entries by them, every copy at once.
TEST_F(EnDX9ResetTest, ResetFunctionsAreFoundAndRemovedByFunctionAndData)
{
    ASSERT_TRUE(Make());
    Calls kept, removed;
    m_spRenderer->AddResetNotificationFunc(&OnReset, &kept);
    m_spRenderer->AddResetNotificationFunc(&OnReset, &removed);
    m_spRenderer->AddResetNotificationFunc(&OnReset, &removed);
    EXPECT_TRUE(m_spRenderer->HasResetNotificationFunc(&OnReset, &removed));
    EXPECT_FALSE(m_spRenderer->HasResetNotificationFunc(&OnReset, nullptr));
    m_spRenderer->RemoveResetNotificationFunc(&OnReset, &removed);
    EXPECT_FALSE(m_spRenderer->HasResetNotificationFunc(&OnReset, &removed));
    EXPECT_TRUE(m_spRenderer->HasResetNotificationFunc(&OnReset, &kept));
    ASSERT_TRUE(m_spRenderer->ResetDevice());
    EXPECT_EQ(kept.m_kSeen, std::vector<char>({'B', 'A'}));
    EXPECT_TRUE(removed.m_kSeen.empty());
}

TEST_F(EnDX9ResetTest, AResetRebuildsEveryDefaultPoolResourceAfterReleasingIt)
{
    ASSERT_TRUE(Make());
    ASSERT_TRUE(EnTestRestartShadowManager());
    EnPointer<EnShadowGenerator> spActive(new EnShadowGenerator), spOff(new EnShadowGenerator);
    // New generators start dirty; only the active one is marked again by the reset.
    spActive->SetFlag(EnShadowGenerator::FLAG_DIRTY, false);
    spOff->SetFlag(EnShadowGenerator::FLAG_DIRTY | EnShadowGenerator::FLAG_ACTIVE, false);
    EnShadowManager::GetShadowManager()->SetShadowGeneratorActive(spActive, true);
    EnShadowManager::GetShadowManager()->SetShadowGeneratorActive(spOff, true);
    {
        DefaultPoolScene scene(m_spRenderer);
        ASSERT_TRUE(scene.AllHaveData());
        ASSERT_NE(scene.Stream()->GetVertexBuffer(), nullptr);
        ASSERT_EQ(m_spRenderer->GetResetListSize(), 1u);
        Calls calls;
        m_spRenderer->AddResetNotificationFunc(&OnReset, &calls);
        const u32 refusals = ZrD3D9GetHooks().m_uResetsRefusedForLiveResources;

        ASSERT_TRUE(m_spRenderer->ResetDevice());
        EXPECT_EQ(ZrD3D9GetHooks().m_uResetsRefusedForLiveResources, refusals); // nothing lived at Reset
        EXPECT_EQ(calls.m_kSeen, std::vector<char>({'B', 'A'}));
        EXPECT_TRUE(scene.AllHaveData());
        EXPECT_NE(scene.m_spRendered->GetBuffer()->GetRendererData(), nullptr);
        EXPECT_EQ(m_spRenderer->GetRenderedTextureDataCount(), 1u);
        EXPECT_EQ(m_spRenderer->GetRenderedCubeMapDataCount(), 1u);
        EXPECT_EQ(m_spRenderer->GetDynamicTextureDataCount(), 1u);
        EXPECT_NE(scene.Stream()->GetVertexBuffer(), nullptr);
        EXPECT_EQ(scene.m_spShader->m_uLost, 1u);
        EXPECT_EQ(scene.m_spShader->m_uReset, 1u);
        EXPECT_EQ(scene.m_spShader->GetRefCount(), 1u);
        EXPECT_EQ(scene.m_spStream->GetRefCount(), 1u);
        EXPECT_TRUE(spActive->GetShadowMapsDirty());
        EXPECT_FALSE(spOff->GetShadowMapsDirty());

        // The rebuilt stream takes new data and the frame draws into the new back buffer.
        auto* data = static_cast<f32*>(scene.m_spStream->Lock(EnDataStream::LOCK_WRITE));
        ASSERT_NE(data, nullptr);
        for (u32 i = 0; i < 12; ++i)
            data[i] = f32(i) + 0.5f;
        scene.m_spStream->Unlock(EnDataStream::LOCK_WRITE);
        scene.Stream()->UpdateFromSystemCopy(false);
        IDirect3DVertexBuffer9* vb = scene.Stream()->GetVertexBuffer();
        ASSERT_NE(vb, nullptr);
        void* bytes = nullptr;
        ASSERT_EQ(vb->Lock(scene.Stream()->GetBufferOffset(), 48, &bytes, D3DLOCK_READONLY), D3D_OK);
        EXPECT_EQ(static_cast<f32*>(bytes)[11], 11.5f);
        vb->Unlock();
        Frame();
        m_spRenderer->RemoveShader(scene.m_spShader);
        EXPECT_EQ(scene.m_spShader->GetD3DRenderer(), nullptr);
        EXPECT_EQ(m_spRenderer->GetShaderListSize(), 0u);
    }
    EnShadowManager::Shutdown();
}

// Both ways a reset fails: a notification refusing before the device's reset, and the device's reset failing.
TEST_F(EnDX9ResetTest, AFailedResetHoldsNothingAndLeavesTheDeviceLost)
{
    ASSERT_TRUE(Make());
    for (const bool refusedByNotification : {true, false}) {
        SCOPED_TRACE(refusedByNotification ? "notification" : "device");
        DefaultPoolScene scene(m_spRenderer);
        Calls calls;
        calls.m_bAnswer = !refusedByNotification;
        const u32 entry = m_spRenderer->AddResetNotificationFunc(&OnReset, &calls);
        ZrD3D9GetHooks().m_uFailReset = refusedByNotification ? 0 : 1;
        const u32 resets = Count(ZR_D3D9_CALL_RESET);
        const u32 textures = ZrD3D9LiveObjects(ZR_D3D9_OBJECT_TEXTURE);
        const u32 listed = EnTexture::GetListCount();

        EXPECT_FALSE(m_spRenderer->ResetDevice());
        EXPECT_TRUE(m_spRenderer->IsDeviceLost());
        EXPECT_EQ(Count(ZR_D3D9_CALL_RESET), resets + (refusedByNotification ? 0u : 1u));
        EXPECT_EQ(calls.m_kSeen, std::vector<char>({'B'}));
        // No reference is left over: the test's own are the only ones.
        EXPECT_EQ(scene.m_spRendered->GetRefCount(), 1u);
        EXPECT_EQ(scene.m_spCube->GetRefCount(), 1u);
        EXPECT_EQ(scene.m_spDynamic->GetRefCount(), 1u);
        EXPECT_EQ(scene.m_spStream->GetRefCount(), 1u);
        EXPECT_EQ(scene.m_spShader->GetRefCount(), 1u);
        EXPECT_EQ(EnTexture::GetListCount(), listed);
        EXPECT_LT(ZrD3D9LiveObjects(ZR_D3D9_OBJECT_TEXTURE), textures);

        // The next frame resets again; once that goes through, the textures have data again.
        m_spRenderer->RemoveResetNotificationFunc(entry);
        Frame();
        EXPECT_EQ(Count(ZR_D3D9_CALL_RESET), resets + (refusedByNotification ? 1u : 2u));
        EXPECT_FALSE(m_spRenderer->IsDeviceLost());
        EXPECT_TRUE(scene.AllHaveData());
        m_spRenderer->RemoveShader(scene.m_spShader);
    }
}

// The constant cache skips writes of what the device holds; a reset device holds nothing, so every constant goes
// again, whether the reset was asked for or followed a lost device.
TEST_F(EnDX9ResetTest, AResetDeviceGetsEveryConstantAgain)
{
    ASSERT_TRUE(Make());
    EnDX9RenderStateCache* cache = m_spRenderer->GetRenderStateCache();
    EnDX9ShaderConstantCache* constants = cache->GetShaderConstantCache();
    ASSERT_NE(constants, nullptr);
    IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
    const f32 values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const BOOL flag[1] = {1};
    auto write = [&] {
        constants->SetVertexShaderConstantF(6, values, 2);
        constants->SetPixelShaderConstantF(3, values, 1);
        constants->SetPixelShaderConstantB(2, flag, 1);
        cache->CommitShaderConstants();
    };
    // The banks (vertex float, pixel float, pixel bool) whose written registers reached the device since the clear.
    auto sent = [&] {
        std::vector<ZrD3D9CallRecord> calls(ZR_D3D9_CALL_RING);
        calls.resize(ZrD3D9GetCalls(device, calls.data(), u32(calls.size())));
        std::vector<u32> banks;
        for (const ZrD3D9CallRecord& r : calls) {
            if (r.m_eCall != ZR_D3D9_CALL_SET_CONSTANTS)
                continue;
            const u32 first = r.m_uA == EnDX9ShaderConstantCache::BANK_VERTEX_FLOAT  ? 6
                              : r.m_uA == EnDX9ShaderConstantCache::BANK_PIXEL_FLOAT ? 3
                                                                                     : 2;
            const u32 count = r.m_uA == EnDX9ShaderConstantCache::BANK_VERTEX_FLOAT ? 2 : 1;
            if (r.m_uB <= first && r.m_uB + r.m_uC >= first + count)
                banks.push_back(r.m_uA);
        }
        return banks;
    };
    const std::vector<u32> all = {EnDX9ShaderConstantCache::BANK_VERTEX_FLOAT,
                                  EnDX9ShaderConstantCache::BANK_PIXEL_FLOAT,
                                  EnDX9ShaderConstantCache::BANK_PIXEL_BOOL};
    ZrD3D9ClearCalls(device);
    write();
    EXPECT_EQ(sent(), all);
    // Equal writes to a device that holds them send nothing.
    ZrD3D9ClearCalls(device);
    write();
    EXPECT_TRUE(sent().empty());
    for (const bool lost : {false, true}) {
        ZrD3D9ClearCalls(device);
        if (lost) {
            ZrD3D9GetHooks().m_hrCooperativeLevel = D3DERR_DEVICELOST;
            Frame();
            ZrD3D9GetHooks().m_hrCooperativeLevel = D3DERR_DEVICENOTRESET;
            Frame();
        } else {
            ASSERT_TRUE(m_spRenderer->ResetDevice());
        }
        write();
        EXPECT_EQ(sent(), all) << (lost ? "restored after a lost device" : "reset");
        ZrD3D9ClearCalls(device);
        write();
        EXPECT_TRUE(sent().empty()) << (lost ? "restored after a lost device" : "reset");
    }
    EXPECT_EQ(m_spRenderer->GetResetCount(), 2u);
}

TEST_F(EnDX9ResetTest, RecreateAnswersAndKeepsTheParametersItCouldNotApply)
{
    ASSERT_TRUE(Make(64, 64));
    const u32 resets = Count(ZR_D3D9_CALL_RESET);
    // An unsupported full-screen size fails before the device is touched.
    R::CreationParameters full = Parameters(1234, 567);
    full.m_uFlags = R::CREATE_FULLSCREEN;
    EXPECT_EQ(m_spRenderer->Recreate(full), R::RECREATESTATUS_FAILED);
    EXPECT_EQ(Count(ZR_D3D9_CALL_RESET), resets);
    EXPECT_EQ(m_spRenderer->GetCreationParameters().m_uWidth, 64u);
    EXPECT_FALSE(m_spRenderer->IsDeviceLost());

    // The new parameters fail, the old ones come back.
    ZrD3D9GetHooks().m_uFailReset = 1;
    EXPECT_EQ(m_spRenderer->Recreate(Parameters(96, 48)), R::RECREATESTATUS_RESTORED);
    EXPECT_EQ(m_spRenderer->GetCreationParameters().m_uWidth, 64u);
    EXPECT_EQ(m_spRenderer->GetCreationParameters().m_uHeight, 64u);
    EXPECT_EQ(Width(), 64u);
    EXPECT_FALSE(m_spRenderer->IsDeviceLost());

    // Neither: the device stays lost until a reset succeeds.
    ZrD3D9GetHooks().m_uFailReset = 2;
    EXPECT_EQ(m_spRenderer->Recreate(Parameters(96, 48)), R::RECREATESTATUS_FAILED);
    EXPECT_TRUE(m_spRenderer->IsDeviceLost());
    EXPECT_EQ(m_spRenderer->GetCreationParameters().m_uWidth, 64u);

    EXPECT_EQ(m_spRenderer->Recreate(Parameters(96, 48)), R::RECREATESTATUS_OK);
    EXPECT_EQ(m_spRenderer->GetCreationParameters().m_uWidth, 96u);
    EXPECT_EQ(Width(), 96u);
    EXPECT_FALSE(m_spRenderer->IsDeviceLost());
    Frame();
}

TEST_F(EnDX9ResetTest, ReleasesOffTheRenderingThreadWaitForTheNextFrame)
{
    ASSERT_TRUE(Make());
    // The count is the process's: earlier tests may have released off the thread on purpose.
    const u32 offThread = ZrD3D9OffThreadReleases();
    IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
    auto make = [&]() {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        return texture;
    };
    const u32 live = ZrD3D9LiveObjects(ZR_D3D9_OBJECT_TEXTURE);
    IDirect3DTexture9* loaded = make();
    u32 answer = 0;
    std::thread loader([&]() { answer = m_spRenderer->ReleaseResource(loaded, R::RELEASE_TEXTURE); });
    loader.join();
    EXPECT_EQ(answer, 1u);
    EXPECT_EQ(m_spRenderer->GetDeferredReleaseCount(R::RELEASE_TEXTURE), 1u);
    EXPECT_EQ(ZrD3D9LiveObjects(ZR_D3D9_OBJECT_TEXTURE), live + 1);
    // Only the rendering thread drains the queues.
    std::thread other([&]() { m_spRenderer->ProcessDeferredReleases(); });
    other.join();
    EXPECT_EQ(m_spRenderer->GetDeferredReleaseCount(R::RELEASE_TEXTURE), 1u);
    Frame();
    EXPECT_EQ(m_spRenderer->GetDeferredReleaseCount(R::RELEASE_TEXTURE), 0u);
    EXPECT_EQ(ZrD3D9LiveObjects(ZR_D3D9_OBJECT_TEXTURE), live);
    EXPECT_EQ(ZrD3D9OffThreadReleases(), offThread);

    // On the rendering thread: at once, answering Release's count.
    IDirect3DTexture9* here = make();
    here->AddRef();
    EXPECT_EQ(m_spRenderer->ReleaseResource(here, R::RELEASE_TEXTURE), 1u);
    EXPECT_EQ(m_spRenderer->ReleaseResource(here, R::RELEASE_TEXTURE), 0u);
    EXPECT_EQ(m_spRenderer->ReleaseResource(nullptr, R::RELEASE_TEXTURE), 0u);
    EXPECT_EQ(ZrD3D9LiveObjects(ZR_D3D9_OBJECT_TEXTURE), live);
}

// Four loader threads release buffers and textures of every kind while the rendering thread runs frames.
TEST_F(EnDX9ResetTest, FourThreadsReleaseWhileFramesDrainTheQueues)
{
    ASSERT_TRUE(Make());
    const u32 offThread = ZrD3D9OffThreadReleases();
    IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
    constexpr u32 PER_THREAD = 64;
    std::vector<std::pair<IUnknown*, u32>> objects;
    for (u32 i = 0; i < 4 * PER_THREAD; ++i) {
        if (i % 2 == 0) {
            IDirect3DVertexBuffer9* vb = nullptr;
            ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vb, nullptr), D3D_OK);
            objects.push_back({vb, R::RELEASE_VERTEX_BUFFER});
        } else {
            IDirect3DTexture9* texture = nullptr;
            ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
            objects.push_back({texture, R::RELEASE_TEXTURE});
        }
    }
    const u32 buffers = ZrD3D9LiveObjects(ZR_D3D9_OBJECT_VERTEX_BUFFER);
    const u32 textures = ZrD3D9LiveObjects(ZR_D3D9_OBJECT_TEXTURE);
    std::atomic<u32> done{0};
    std::vector<std::thread> loaders;
    for (u32 t = 0; t < 4; ++t)
        loaders.emplace_back([&, t]() {
            for (u32 i = 0; i < PER_THREAD; ++i) {
                const auto& [object, kind] = objects[t * PER_THREAD + i];
                m_spRenderer->ReleaseResource(object, kind);
            }
            done.fetch_add(1);
        });
    while (done.load() < 4)
        Frame();
    for (std::thread& loader : loaders)
        loader.join();
    Frame();
    EXPECT_EQ(ZrD3D9LiveObjects(ZR_D3D9_OBJECT_VERTEX_BUFFER), buffers - 2 * PER_THREAD);
    EXPECT_EQ(ZrD3D9LiveObjects(ZR_D3D9_OBJECT_TEXTURE), textures - 2 * PER_THREAD);
    EXPECT_EQ(ZrD3D9OffThreadReleases(), offThread);
}
