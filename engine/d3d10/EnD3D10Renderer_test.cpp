// EnD3D10Renderer_test: the Direct3D 10 renderer on the recording device: creation and its fall-backs, the swap-chain
// groups per window, frames that clear and present, the present statuses, cameras, depth buffers, screenshots and
// rendered textures and cube maps, the mip skip, and textures made on loader threads while frames run.
#include "engine/d3d10/EnCubeMapDepthStencilBuffer.h"
#include "engine/d3d10/EnD3D10BufferData.h"
#include "engine/d3d10/EnD3D10Error.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/d3d10/EnD3D10TextureData.h"
#include "engine/frame/EnDynamicTexture.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnRenderedCubeMap.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnFrustum.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrTestD3D10Library.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{
HWND FakeWindow(uintptr_t n) { return reinterpret_cast<HWND>(n * 0x100); }

class EnD3D10RendererTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrD3D10ResetHooks();
        m_kLibrary.Start();
    }
    void TearDown() override
    {
        m_spRenderer.Release();
        m_kLibrary.Stop();
        ZrD3D10ResetHooks();
        for (u32 k = 0; k < ZR_D3D10_OBJECT_KIND_COUNT; ++k)
            EXPECT_EQ(0u, ZrD3D10LiveObjects(EZrD3D10ObjectKind(k))) << "kind " << k;
    }
    // A renderer with a default 640 × 480 chain (no window; a display mode, so the closest mode keeps it) and its
    // D24S8 depth buffer.
    static EnD3D10Renderer::CreationParameters WithChain(u32 samples = 1)
    {
        EnD3D10Renderer::CreationParameters p;
        p.m_bCreateDefaultSwapChain = true;
        p.m_eDepthStencilFormat = DXGI_FORMAT_D24_UNORM_S8_UINT;
        p.m_kSwapChainDesc.BufferDesc.Width = 640;
        p.m_kSwapChainDesc.BufferDesc.Height = 480;
        p.m_kSwapChainDesc.SampleDesc = {samples, 0};
        p.m_kSwapChainDesc.Windowed = 1;
        return p;
    }
    EnD3D10Renderer* Make(const EnD3D10Renderer::CreationParameters& p)
    {
        EXPECT_TRUE(EnD3D10Renderer::Create(p, m_spRenderer));
        return m_spRenderer;
    }
    u32 Calls(EZrD3D10Call call) const { return ZrD3D10CountCalls(m_spRenderer->GetD3DDevice(), call); }
    // One frame of the default group with the clear flags.
    bool Frame(u32 clear)
    {
        EnD3D10Renderer* r = m_spRenderer;
        return r->BeginFrame() && r->BeginUsingDefaultRenderTargetGroup(clear) && r->EndUsingRenderTargetGroup() &&
               r->EndFrame() && r->DisplayFrame();
    }

    EnTestEngineScope m_kEngine;
    ZrTestD3D10Library m_kLibrary;
    EnPointer<EnD3D10Renderer> m_spRenderer;
};

TEST_F(EnD3D10RendererTest, DefaultParametersMakeADeviceWithoutDefaultGroup)
{
    EnD3D10Renderer* r = Make(EnD3D10Renderer::CreationParameters());
    ASSERT_NE(nullptr, r->GetD3DDevice());
    EXPECT_NE(nullptr, r->GetDeviceState());
    EXPECT_EQ(r, EnD3D10Renderer::GetRenderer());
    EXPECT_EQ(3u, r->GetRendererID());
    EXPECT_EQ(0x7Au, r->GetFlags());
    EXPECT_EQ(nullptr, r->GetDefaultRenderTargetGroup());
    EXPECT_EQ(nullptr, r->GetDefaultBackBuffer());
    EXPECT_EQ(0, r->GetAdapterIndex());
    EXPECT_EQ(1u, r->GetPresentInterval());
    EXPECT_NE(0u, r->QueryFormatSupport(DXGI_FORMAT_R8G8B8A8_UNORM));
    EXPECT_EQ(0u, r->QueryFormatSupport(86)) << "formats Direct3D 10 does not know stay 0";
    EXPECT_NE(std::string::npos, std::string(r->GetDriverDescription()).find(" (Hardware driver)"));
    // A second Initialize warns and makes nothing.
    EXPECT_FALSE(r->Initialize(EnD3D10Renderer::CreationParameters()));
    EXPECT_STREQ("EnD3D10Renderer WARNING: Attempting to initialize renderer that is already initialized.\n",
                 EnD3D10Error::GetLastWarningText());
    EnPointer<EnD3D10Renderer> second(r);
    EXPECT_TRUE(EnD3D10Renderer::Create(EnD3D10Renderer::CreationParameters(), second));
    EXPECT_NE(r, second.Get()) << "Create releases what the reference held and makes a new renderer";
}

TEST_F(EnD3D10RendererTest, TheAdapterIndexChoosesTheDeviceAndFallsBack)
{
    ZrD3D10GetHooks().m_eProfile = ZR_D3D10_PROFILE_TWO_ADAPTERS;
    struct Case
    {
        u32 m_uAdapter;
        u32 m_eDriverType;
        i32 m_iExpected;
        u32 m_eExpectedType;
    } cases[] = {
        {EnD3D10Renderer::ADAPTER_REFERENCE, D3D10_DRIVER_TYPE_HARDWARE, -1, D3D10_DRIVER_TYPE_REFERENCE},
        {7, D3D10_DRIVER_TYPE_HARDWARE, 0, D3D10_DRIVER_TYPE_HARDWARE},
        {1, D3D10_DRIVER_TYPE_HARDWARE, 1, D3D10_DRIVER_TYPE_HARDWARE},
        {1, D3D10_DRIVER_TYPE_REFERENCE, -1, D3D10_DRIVER_TYPE_REFERENCE},
    };
    for (const Case& c : cases) {
        EnD3D10Renderer::CreationParameters p;
        p.m_uAdapter = c.m_uAdapter;
        p.m_eDriverType = c.m_eDriverType;
        EnD3D10Renderer* r = Make(p);
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(c.m_iExpected, r->GetAdapterIndex()) << c.m_uAdapter;
        ZrD3D10DeviceInfo info;
        ASSERT_TRUE(ZrD3D10GetDeviceInfo(r->GetD3DDevice(), &info));
        EXPECT_EQ(c.m_eExpectedType, info.m_eDriverType) << c.m_uAdapter;
        EXPECT_EQ(c.m_iExpected, info.m_iAdapter) << c.m_uAdapter;
    }
}

TEST_F(EnD3D10RendererTest, SwitchToReferenceIsDroppedForMultisampling)
{
    EnD3D10Renderer::CreationParameters p = WithChain(4);
    p.m_uDeviceFlags |= D3D10_CREATE_DEVICE_SWITCH_TO_REF;
    EnD3D10Renderer* r = Make(p);
    ASSERT_NE(nullptr, r);
    ZrD3D10DeviceInfo info;
    ASSERT_TRUE(ZrD3D10GetDeviceInfo(r->GetD3DDevice(), &info));
    EXPECT_EQ(0u, info.m_uFlags & D3D10_CREATE_DEVICE_SWITCH_TO_REF);
    EXPECT_EQ(0u, r->GetCreationParameters().m_uDeviceFlags & D3D10_CREATE_DEVICE_SWITCH_TO_REF);
    EXPECT_EQ(0x0400u, r->GetDefaultBackBuffer()->GetRendererData()->GetMultiSample());
}

TEST_F(EnD3D10RendererTest, AFailedDeviceLeavesNoRenderer)
{
    // The machine is described first (its enumeration makes devices of its own).
    EnPointer<EnD3D10SystemDesc> system;
    EnD3D10SystemDesc::GetSystemDesc(system);
    ASSERT_TRUE(system && system->IsEnumerated());
    ZrD3D10GetHooks().m_uFailCreateDevice = 1;
    EXPECT_FALSE(EnD3D10Renderer::Create(WithChain(), m_spRenderer));
    EXPECT_EQ(nullptr, m_spRenderer.Get());
    EXPECT_EQ(4u, EnD3D10Error::GetLastErrorCode());
    EXPECT_EQ(nullptr, EnD3D10Renderer::GetRenderer());
}

TEST_F(EnD3D10RendererTest, AFrameClearsTheDefaultGroupAndPresentsIt)
{
    EnD3D10Renderer* r = Make(WithChain());
    EnRenderTargetGroup* group = r->GetDefaultRenderTargetGroup();
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(640u, group->GetWidth(0));
    ASSERT_NE(nullptr, r->GetDefaultDepthStencilBuffer());
    EXPECT_EQ(u32(DXGI_FORMAT_D24_UNORM_S8_UINT),
              EnD3D10SystemDesc::GetDXGIFormat(*group->GetDepthStencilPixelFormat()));
    EXPECT_TRUE(r->ValidateRenderTargetGroup(group));
    r->SetBackgroundColor(EnColorA(1.0f, 0.5f, 0.0f, 1.0f));

    ASSERT_TRUE(Frame(EnRenderer::CLEAR_ALL));
    EXPECT_EQ(1u, Calls(ZR_D3D10_CALL_CLEAR_TARGET));
    EXPECT_EQ(1u, Calls(ZR_D3D10_CALL_CLEAR_DEPTH_STENCIL));
    EXPECT_EQ(1u, Calls(ZR_D3D10_CALL_PRESENT));
    EXPECT_EQ(0u, r->GetPresentListSize());

    EnPixelData* shot = r->TakeScreenShot(nullptr, nullptr);
    ASSERT_NE(nullptr, shot);
    EXPECT_EQ(640u, shot->GetWidth());
    EXPECT_EQ(480u, shot->GetHeight());
    const u8* p = shot->GetPixels() + (479 * 640 + 639) * 4;
    EXPECT_EQ(255, p[0]);
    EXPECT_NEAR(128, p[1], 1);
    EXPECT_EQ(0, p[2]);
    EXPECT_EQ(255, p[3]);
    delete shot;

    // Flags 6 clear depth and stencil only.
    ASSERT_TRUE(Frame(EnRenderer::CLEAR_ZBUFFER | EnRenderer::CLEAR_STENCIL));
    EXPECT_EQ(1u, Calls(ZR_D3D10_CALL_CLEAR_TARGET));
    EXPECT_EQ(2u, Calls(ZR_D3D10_CALL_CLEAR_DEPTH_STENCIL));
    EXPECT_EQ(2u, Calls(ZR_D3D10_CALL_PRESENT));
}

TEST_F(EnD3D10RendererTest, TwoGroupsOnOneSwapChainPresentItOnce)
{
    EnD3D10Renderer* r = Make(WithChain());
    EnPointer<EnRenderTargetGroup> second(EnRenderTargetGroup::Create(r->GetDefaultBackBuffer(), r));
    ASSERT_TRUE(second);
    ASSERT_TRUE(r->BeginFrame());
    ASSERT_TRUE(r->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_BACKBUFFER));
    ASSERT_TRUE(r->EndUsingRenderTargetGroup());
    ASSERT_TRUE(r->BeginUsingRenderTargetGroup(second, EnRenderer::CLEAR_BACKBUFFER));
    EXPECT_EQ(second.Get(), r->GetCurrentRenderTargetGroup());
    ASSERT_TRUE(r->EndUsingRenderTargetGroup());
    EXPECT_EQ(nullptr, r->GetCurrentRenderTargetGroup());
    EXPECT_EQ(1u, r->GetPresentListSize());
    ASSERT_TRUE(r->EndFrame());
    ASSERT_TRUE(r->DisplayFrame());
    EXPECT_EQ(1u, Calls(ZR_D3D10_CALL_PRESENT));
}

TEST_F(EnD3D10RendererTest, PresentStatusesSetOccludedAndARemovedDeviceRefusesEveryFrame)
{
    EnD3D10Renderer* r = Make(WithChain());
    EXPECT_TRUE(r->HandleDeviceStatus(DXGI_STATUS_OCCLUDED));
    EXPECT_TRUE(r->IsOccluded());
    EXPECT_TRUE(r->HandleDeviceStatus(S_OK));
    EXPECT_FALSE(r->IsOccluded());

    // An occluded present; the next frame tests the chain (S_OK) and clears the flag.
    ZrD3D10HookPresentResult(DXGI_STATUS_OCCLUDED);
    ASSERT_TRUE(Frame(EnRenderer::CLEAR_ALL));
    EXPECT_TRUE(r->IsOccluded());
    ASSERT_TRUE(Frame(EnRenderer::CLEAR_ALL));
    EXPECT_FALSE(r->IsOccluded());
    EXPECT_EQ(1u, Calls(ZR_D3D10_CALL_PRESENT_TEST));

    ZrD3D10HookPresentResult(DXGI_ERROR_DEVICE_REMOVED);
    EXPECT_FALSE(Frame(EnRenderer::CLEAR_ALL));
    EXPECT_TRUE(r->IsDeviceRemoved());
    EXPECT_NE(std::string::npos, std::string(EnD3D10Error::GetLastWarningText()).find("has been removed"));
    EXPECT_FALSE(r->BeginFrame());
    EXPECT_FALSE(r->BeginFrame());

    EXPECT_FALSE(r->HandleDeviceStatus(E_FAIL));
    EXPECT_EQ(18u, EnD3D10Error::GetLastErrorCode());
}

TEST_F(EnD3D10RendererTest, EachWindowHasOneGroupAndTheDefaultStaysWhenItsWindowIsRecreated)
{
    EnD3D10Renderer::CreationParameters p = WithChain();
    p.m_kSwapChainDesc.OutputWindow = FakeWindow(1);
    EnD3D10Renderer* r = Make(p);
    EnRenderTargetGroup* first = r->GetDefaultRenderTargetGroup();
    ASSERT_EQ(first, r->GetSwapChainRenderTargetGroup(FakeWindow(1)));
    EXPECT_FALSE(r->CreateSwapChainRenderTargetGroup(p.m_kSwapChainDesc, 0, true, DXGI_FORMAT_D24_UNORM_S8_UINT));
    EXPECT_EQ(1u, r->GetSwapChainGroupCount());

    DXGI_SWAP_CHAIN_DESC other = p.m_kSwapChainDesc;
    other.OutputWindow = FakeWindow(2);
    ASSERT_TRUE(r->CreateSwapChainRenderTargetGroup(other, 0, false, 0));
    EXPECT_EQ(first, r->GetDefaultRenderTargetGroup()) << "a new window's group is not the default";
    EXPECT_EQ(nullptr, r->GetSwapChainRenderTargetGroup(FakeWindow(2))->GetDepthStencilBuffer());

    // The current group's window keeps its group.
    ASSERT_TRUE(r->BeginFrame());
    ASSERT_TRUE(r->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL));
    r->DestroySwapChainRenderTargetGroup(FakeWindow(1));
    EXPECT_EQ(first, r->GetSwapChainRenderTargetGroup(FakeWindow(1)));
    ASSERT_TRUE(r->EndUsingRenderTargetGroup());
    ASSERT_TRUE(r->EndFrame());
    ASSERT_TRUE(r->DisplayFrame());

    // Destroyed, the default moves to the remaining window's group; with none left a new group becomes it.
    r->DestroySwapChainRenderTargetGroup(FakeWindow(1));
    EXPECT_EQ(r->GetSwapChainRenderTargetGroup(FakeWindow(2)), r->GetDefaultRenderTargetGroup());
    r->DestroySwapChainRenderTargetGroup(FakeWindow(2));
    EXPECT_EQ(nullptr, r->GetDefaultRenderTargetGroup());
    ASSERT_TRUE(r->CreateSwapChainRenderTargetGroup(p.m_kSwapChainDesc, 0, true, DXGI_FORMAT_D24_UNORM_S8_UINT));
    ASSERT_NE(nullptr, r->GetDefaultRenderTargetGroup());
    EXPECT_EQ(r->GetSwapChainRenderTargetGroup(FakeWindow(1)), r->GetDefaultRenderTargetGroup());
    EXPECT_TRUE(Frame(EnRenderer::CLEAR_ALL));
}

TEST_F(EnD3D10RendererTest, ADepthFormatWithoutSupportFallsBackToACompatibleBufferOrNone)
{
    ZrD3D10HookNoDepthSupport(DXGI_FORMAT_D24_UNORM_S8_UINT);
    {
        EnD3D10Renderer* r = Make(WithChain());
        ASSERT_NE(nullptr, r->GetDefaultDepthStencilBuffer());
        EXPECT_EQ(u32(DXGI_FORMAT_D32_FLOAT_S8X24_UINT),
                  EnD3D10SystemDesc::GetDXGIFormat(*r->GetDefaultRenderTargetGroup()->GetDepthStencilPixelFormat()));
        // 16 depth bits without stencil try D16 first.
        const EnPixelFormat* d16 = r->FindClosestDepthStencilFormat(nullptr, 16, 0);
        ASSERT_NE(nullptr, d16);
        EXPECT_EQ(u32(DXGI_FORMAT_D16_UNORM), EnD3D10SystemDesc::GetDXGIFormat(*d16));
    }
    ZrD3D10HookNoDepthSupport(DXGI_FORMAT_D32_FLOAT_S8X24_UINT);
    ZrD3D10HookNoDepthSupport(DXGI_FORMAT_D32_FLOAT);
    ZrD3D10HookNoDepthSupport(DXGI_FORMAT_D16_UNORM);
    EnD3D10Renderer* r = Make(WithChain());
    ASSERT_NE(nullptr, r->GetDefaultRenderTargetGroup());
    EXPECT_EQ(nullptr, r->GetDefaultDepthStencilBuffer());
    EXPECT_STREQ("EnD3D10Renderer WARNING: Compatible depth/stencil buffer could not be created; render target group "
                 "will have no depth/stencil buffer.\n",
                 EnD3D10Error::GetLastWarningText());
    EXPECT_TRUE(Frame(EnRenderer::CLEAR_ALL));
    EXPECT_EQ(0u, Calls(ZR_D3D10_CALL_CLEAR_DEPTH_STENCIL));
}

TEST_F(EnD3D10RendererTest, CamerasSetTheProjectionTheViewportAndTheKeptFrustum)
{
    EnD3D10Renderer* r = Make(WithChain());
    ASSERT_TRUE(r->BeginFrame());
    ASSERT_TRUE(r->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL));
    const EnFrustum frustum(-2.0f, 2.0f, 1.0f, -1.0f, 1.0f, 101.0f, false);
    EnRectF half;
    half.m_fRight = 0.5f;
    r->SetInvertedWinding(true);
    r->SetCameraData(EnPoint3(1, 2, 3), EnPoint3(0, 0, 1), EnPoint3(0, 1, 0), EnPoint3(1, 0, 0), frustum, half);
    EXPECT_FLOAT_EQ(-2.0f / 4.0f, r->GetProjectionMatrix()[0][0]);
    EXPECT_FLOAT_EQ(101.0f / 100.0f, r->GetProjectionMatrix()[2][2]);
    EXPECT_FLOAT_EQ(-3.0f, r->GetViewMatrix()[3][2]);
    EnPoint3 l, d, u, rt;
    EnFrustum kept;
    EnRectF rect;
    r->GetCameraData(l, d, u, rt, kept, rect);
    EXPECT_EQ(EnPoint3(1, 2, 3), l);
    EXPECT_EQ(frustum, kept);
    EXPECT_EQ(half, rect);

    r->SetInvertedWinding(false);
    r->SetScreenSpaceCameraData(nullptr);
    r->GetCameraData(l, d, u, rt, kept, rect);
    EXPECT_EQ(EnRectF{}, rect);
    EXPECT_EQ(EnFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 10000.0f, true), kept);
    EXPECT_FLOAT_EQ(2.0f, r->GetProjectionMatrix()[0][0]);
    EXPECT_EQ(2u, Calls(ZR_D3D10_CALL_SET_VIEWPORTS));
    ASSERT_TRUE(r->EndUsingRenderTargetGroup());
}

// A camera's projection moves the scene half a pixel of its viewport right and down (clip x up by w / width, clip
// y down by w / height), so that its pixel centres lie where Direct3D 9 puts them; the screen-space camera keeps
// Direct3D 10's own centres.
TEST_F(EnD3D10RendererTest, ACamerasPixelCentresLieWhereDirect3D9PutsThemAndScreenSpaceKeepsItsOwn)
{
    EnD3D10Renderer* r = Make(WithChain());
    ASSERT_TRUE(r->BeginFrame());
    ASSERT_TRUE(r->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL));
    struct Case
    {
        const char* m_pcName;
        bool m_bOrtho;
        EnRectF m_kViewport;
        f32 m_fWide, m_fHigh; // the viewport in pixels of the 640 x 480 chain
    };
    const Case akCases[] = {{"perspective, whole target", false, EnRectF{0.0f, 1.0f, 1.0f, 0.0f}, 640.0f, 480.0f},
                            {"perspective, left half", false, EnRectF{0.0f, 0.5f, 1.0f, 0.0f}, 320.0f, 480.0f},
                            {"orthographic, lower quarter", true, EnRectF{0.0f, 1.0f, 0.25f, 0.0f}, 640.0f, 120.0f}};
    for (const Case& c : akCases) {
        // An off-centre frustum: its own offsets (0.5 across, -1/3 up) come before the half pixel.
        const EnFrustum frustum(-1.0f, 3.0f, 1.0f, -2.0f, 1.0f, 101.0f, c.m_bOrtho);
        r->SetCameraData(EnPoint3(1, 2, 3), EnPoint3(0, 0, 1), EnPoint3(0, 1, 0), EnPoint3(1, 0, 0), frustum,
                         c.m_kViewport);
        const f32(*p)[4] = r->GetProjectionMatrix();
        const u32 w = c.m_bOrtho ? 3 : 2; // the row that carries w
        EXPECT_FLOAT_EQ(-0.5f + 1.0f / c.m_fWide, p[w][0]) << c.m_pcName;
        EXPECT_FLOAT_EQ(1.0f / 3.0f - 1.0f / c.m_fHigh, p[w][1]) << c.m_pcName;
        EXPECT_FLOAT_EQ(0.5f, p[0][0]) << c.m_pcName;
        EXPECT_FLOAT_EQ(2.0f / 3.0f, p[1][1]) << c.m_pcName;
    }
    r->SetScreenSpaceCameraData(nullptr);
    EXPECT_FLOAT_EQ(0.0f, r->GetProjectionMatrix()[3][0]);
    EXPECT_FLOAT_EQ(0.0f, r->GetProjectionMatrix()[3][1]);
    ASSERT_TRUE(r->EndUsingRenderTargetGroup());
}

// A camera's depth terms are the quotients the Direct3D 9 renderer computes, to the last bit: for these ranges a
// product with the reciprocal of the range is a unit in the last place off, which flipped the depth test between
// two coplanar grass planes 160 m away on one renderer and not on the other.
TEST_F(EnD3D10RendererTest, ACamerasDepthTermsAreDirect3D9sQuotientsToTheLastBit)
{
    EnD3D10Renderer* r = Make(WithChain());
    ASSERT_TRUE(r->BeginFrame());
    ASSERT_TRUE(r->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL));
    struct Case
    {
        f32 m_fNear, m_fFar;
        bool m_bOrtho;
    };
    const Case akCases[] = {{0.1f, 1000.0f, false}, {0.3f, 500.0f, false}, {0.1f, 1000.0f, true}};
    for (const Case& c : akCases) {
        const EnFrustum frustum(-1.0f, 1.0f, 1.0f, -1.0f, c.m_fNear, c.m_fFar, c.m_bOrtho);
        r->SetCameraData(EnPoint3(1, 2, 3), EnPoint3(0, 0, 1), EnPoint3(0, 1, 0), EnPoint3(1, 0, 0), frustum,
                         EnRectF{0.0f, 1.0f, 1.0f, 0.0f});
        const f32(*p)[4] = r->GetProjectionMatrix();
        // volatile: each step rounded to a float, as the renderers' own expressions are.
        volatile f32 range = c.m_fFar - c.m_fNear, reciprocal = 1.0f / range;
        const f32 scale = c.m_bOrtho ? 1.0f / range : c.m_fFar / range;
        const f32 offset = c.m_bOrtho ? -c.m_fNear / range : -c.m_fFar * c.m_fNear / range;
        const f32 offsetByReciprocal = (c.m_bOrtho ? -c.m_fNear : -c.m_fFar * c.m_fNear) * reciprocal;
        EXPECT_NE(offset, offsetByReciprocal) << "a range where the two differ: " << c.m_fNear << " " << c.m_fFar;
        EXPECT_EQ(scale, p[2][2]) << c.m_fNear << " " << c.m_fFar << " " << c.m_bOrtho;
        EXPECT_EQ(offset, p[3][2]) << c.m_fNear << " " << c.m_fFar << " " << c.m_bOrtho;
        EXPECT_EQ(c.m_bOrtho ? 0.0f : 1.0f, p[2][3]);
    }
    ASSERT_TRUE(r->EndUsingRenderTargetGroup());
}

// A dynamic texture is written in its staging twin: a second lock is refused, and each unlock copies the whole
// twin into the texture shaders read, so a lock that writes one pixel keeps the others' earlier values; every
// pixel is made opaque.
TEST_F(EnD3D10RendererTest, ADynamicTexturesUnlockCopiesItsWholeStagingTwin)
{
    EnD3D10Renderer* r = Make(WithChain());
    ASSERT_NE(nullptr, r);
    EnPointer<EnDynamicTexture> spDynamic = EnDynamicTexture::Create(4, 2, EnTexture::FormatPreferences(), false);
    ASSERT_TRUE(spDynamic);
    auto* pkData = dynamic_cast<EnD3D10DynamicTextureData*>(spDynamic->GetRendererData());
    ASSERT_NE(nullptr, pkData);
    ID3D10Texture2D* pkShown = pkData->GetTexture();
    ASSERT_NE(nullptr, pkShown);
    D3D10_TEXTURE2D_DESC kDesc{};
    pkShown->GetDesc(&kDesc);
    EXPECT_EQ(D3D10_USAGE_DEFAULT, kDesc.Usage) << "shaders read a texture the CPU does not map";
    EXPECT_EQ(0u, kDesc.CPUAccessFlags);
    // What the shown texture holds, through a staging copy.
    const auto Shown = [&](std::vector<u32>& kOut) {
        D3D10_TEXTURE2D_DESC kRead = kDesc;
        kRead.Usage = D3D10_USAGE_STAGING;
        kRead.BindFlags = 0;
        kRead.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
        ID3D10Texture2D* pkRead = nullptr;
        ASSERT_TRUE(SUCCEEDED(r->GetD3DDevice()->CreateTexture2D(&kRead, nullptr, &pkRead)) && pkRead);
        r->GetD3DDevice()->CopyResource(pkRead, pkShown);
        D3D10_MAPPED_TEXTURE2D kMapped{};
        ASSERT_TRUE(SUCCEEDED(pkRead->Map(0, D3D10_MAP_READ, 0, &kMapped)));
        kOut.clear();
        for (u32 y = 0; y < 2; ++y)
            for (u32 x = 0; x < 4; ++x) {
                u32 u = 0;
                std::memcpy(&u, static_cast<const u8*>(kMapped.pData) + y * kMapped.RowPitch + x * 4, 4);
                kOut.push_back(u);
            }
        pkRead->Unmap(0);
        pkRead->Release();
    };
    i32 iPitch = 0;
    u8* pcBytes = static_cast<u8*>(spDynamic->Lock(iPitch));
    ASSERT_NE(nullptr, pcBytes);
    ASSERT_GE(iPitch, 16);
    i32 iSecond = 0;
    EXPECT_EQ(nullptr, spDynamic->Lock(iSecond)) << "one lock at a time";
    for (u32 y = 0; y < 2; ++y)
        for (u32 x = 0; x < 4; ++x) {
            const u32 u = 0x00010203u * (y * 4 + x + 1); // no alpha written
            std::memcpy(pcBytes + y * u32(iPitch) + x * 4, &u, 4);
        }
    ASSERT_TRUE(spDynamic->Unlock());
    std::vector<u32> kFirst;
    Shown(kFirst);
    for (u32 i = 0; i < 8; ++i)
        EXPECT_EQ(0xFF000000u | (0x00010203u * (i + 1)), kFirst[i]) << i;
    pcBytes = static_cast<u8*>(spDynamic->Lock(iPitch));
    ASSERT_NE(nullptr, pcBytes);
    const u32 uRed = 0x000000FFu;
    std::memcpy(pcBytes, &uRed, 4);
    ASSERT_TRUE(spDynamic->Unlock());
    EXPECT_FALSE(spDynamic->Unlock()) << "not locked";
    std::vector<u32> kSecond;
    Shown(kSecond);
    EXPECT_EQ(0xFF0000FFu, kSecond[0]);
    for (u32 i = 1; i < 8; ++i)
        EXPECT_EQ(kFirst[i], kSecond[i]) << "pixel " << i << " kept";
}

TEST_F(EnD3D10RendererTest, AScreenShotRectangleIsOrderedAndOneOutsideGivesNothing)
{
    EnD3D10Renderer* r = Make(WithChain());
    ASSERT_TRUE(Frame(EnRenderer::CLEAR_ALL));
    const EnRectU outside{640, 700, 0, 4};
    EXPECT_EQ(nullptr, r->TakeScreenShot(&outside, nullptr));
    const EnRectU reversed{10, 2, 30, 20}; // left, right, top, bottom
    EnPixelData* shot = r->TakeScreenShot(&reversed, nullptr);
    ASSERT_NE(nullptr, shot);
    EXPECT_EQ(8u, shot->GetWidth());
    EXPECT_EQ(10u, shot->GetHeight());
    delete shot;
}

// A target's whole read-back (the bakes' path) holds the screenshot's pixels; a buffer of no renderer reads nothing.
TEST_F(EnD3D10RendererTest, ATargetReadsBackThroughStagingAsTheScreenShotDoes)
{
    EnD3D10Renderer* r = Make(WithChain());
    r->SetBackgroundColor(EnColorA(0.25f, 0.5f, 1.0f, 1.0f));
    ASSERT_TRUE(Frame(EnRenderer::CLEAR_ALL));
    std::vector<u8> bytes;
    ASSERT_TRUE(r->ReadRenderTexture(r->GetDefaultBackBuffer(), bytes));
    ASSERT_EQ(size_t(640) * 480 * 4, bytes.size());
    EnPixelData* shot = r->TakeScreenShot(nullptr, nullptr);
    ASSERT_NE(nullptr, shot);
    EXPECT_EQ(0, std::memcmp(shot->GetPixels(), bytes.data(), bytes.size()));
    EXPECT_NEAR(64, bytes[0], 1);
    EXPECT_NEAR(128, bytes[1], 1);
    EXPECT_EQ(255, bytes[2]);
    delete shot;
    EnPointer<En2DBuffer> plain = En2DBuffer::Create(4, 4);
    EXPECT_FALSE(r->ReadRenderTexture(plain, bytes));
    EXPECT_FALSE(r->ReadRenderTexture(nullptr, bytes));
}

// A rendered cube map is one six-slice cube texture sampled through a cube view, each face buffer a render-target
// view of its own slice: the face groups clear their faces alone and each face reads back its colour.
TEST_F(EnD3D10RendererTest, ARenderedCubeMapHasSixFaceViewsOfOneCubeTexture)
{
    EnD3D10Renderer* r = Make(WithChain());
    const EnTexture::FormatPreferences prefs{EnTexture::LAYOUT_COLOR_32, EnTexture::ALPHA_FORMAT_SMOOTH,
                                             EnTexture::MIPMAP_NO};
    EnPointer<EnRenderedCubeMap> cube(EnRenderedCubeMap::Create(16, r, prefs));
    ASSERT_TRUE(cube);
    const auto* data = dynamic_cast<const EnD3D10TextureData*>(cube->GetRendererData());
    ASSERT_NE(nullptr, data);
    D3D10_TEXTURE2D_DESC desc{};
    data->GetTexture()->GetDesc(&desc);
    EXPECT_EQ(16u, desc.Width);
    EXPECT_EQ(16u, desc.Height);
    EXPECT_EQ(6u, desc.ArraySize);
    EXPECT_EQ(u32(D3D10_RESOURCE_MISC_TEXTURECUBE), desc.MiscFlags);
    EXPECT_EQ(u32(D3D10_BIND_RENDER_TARGET | D3D10_BIND_SHADER_RESOURCE), desc.BindFlags);
    D3D10_SHADER_RESOURCE_VIEW_DESC sampled{};
    data->GetView()->GetDesc(&sampled);
    EXPECT_EQ(D3D10_SRV_DIMENSION_TEXTURECUBE, sampled.ViewDimension);
    ID3D10RenderTargetView* views[6] = {};
    for (u32 face = 0; face < 6; ++face) {
        const auto* target = dynamic_cast<const EnD3D10RenderTargetBufferData*>(
            EnD3D102DBufferData::Of(cube->GetFaceBuffer(face)));
        ASSERT_NE(nullptr, target) << face;
        EXPECT_EQ(data->GetTexture(), target->GetTexture()) << face;
        views[face] = target->GetRenderTargetView();
        D3D10_RENDER_TARGET_VIEW_DESC view{};
        views[face]->GetDesc(&view);
        EXPECT_EQ(D3D10_RTV_DIMENSION_TEXTURE2DARRAY, view.ViewDimension) << face;
        EXPECT_EQ(face, view.Texture2DArray.FirstArraySlice);
        EXPECT_EQ(1u, view.Texture2DArray.ArraySize) << face;
        for (u32 other = 0; other < face; ++other)
            EXPECT_NE(views[other], views[face]) << face;
    }
    EnPointer<EnRenderTargetGroup> groups[6];
    EnRenderTargetGroup::CreateCubeMapGroups(groups, cube);
    ASSERT_TRUE(groups[0]);
    // Its faces share one six-face depth buffer.
    EnDepthStencilBuffer* depth = groups[0]->GetDepthStencilBuffer();
    ASSERT_NE(nullptr, depth);
    EXPECT_TRUE(depth->GetRTTI()->IsKindOf(&EnCubeMapDepthStencilBuffer::ms_RTTI));
    const EnD3D102DBufferData* depthData = EnD3D102DBufferData::Of(depth);
    ASSERT_NE(nullptr, depthData);
    D3D10_TEXTURE2D_DESC depthDesc{};
    depthData->GetTexture()->GetDesc(&depthDesc);
    EXPECT_EQ(6u, depthDesc.ArraySize);
    EXPECT_EQ(u32(D3D10_RESOURCE_MISC_TEXTURECUBE), depthDesc.MiscFlags);
    ASSERT_TRUE(r->BeginFrame());
    for (u32 face = 0; face < 6; ++face) {
        ASSERT_TRUE(groups[face]) << face;
        EXPECT_EQ(depth, groups[face]->GetDepthStencilBuffer()) << face;
        r->SetBackgroundColor(EnColorA(f32(face + 1) * 40.0f / 255.0f, 0.0f, 1.0f, 1.0f));
        ASSERT_TRUE(r->BeginUsingRenderTargetGroup(groups[face], EnRenderer::CLEAR_ALL));
        ASSERT_TRUE(r->EndUsingRenderTargetGroup());
    }
    ASSERT_TRUE(r->EndFrame());
    for (u32 face = 0; face < 6; ++face) {
        std::vector<u8> bytes;
        ASSERT_TRUE(r->ReadRenderTexture(cube->GetFaceBuffer(face), bytes)) << face;
        ASSERT_EQ(size_t(16) * 16 * 4, bytes.size());
        EXPECT_EQ((face + 1) * 40, bytes[0]) << face;
        EXPECT_EQ((face + 1) * 40, bytes[bytes.size() - 4]) << face;
        EXPECT_EQ(255, bytes[2]) << face;
    }
    // A size that is no power of two makes no cube.
    EXPECT_FALSE(EnRenderedCubeMap::Create(24, r, prefs));
}

// Source textures made on two loader threads while the renderer's thread runs frames: each waits in the pending list
// and gets its data at a frame's start, none twice, and once the loaders are done one more frame leaves none waiting.
TEST_F(EnD3D10RendererTest, TexturesMadeOnLoaderThreadsDuringFramesAllGetTheirDataAtAFramesStart)
{
    EnD3D10Renderer* r = Make(WithChain());
    constexpr u32 PER_THREAD = 24;
    std::vector<EnPointer<EnSourceTexture>> made[2];
    std::atomic<u32> done{0};
    const auto load = [&](u32 k) {
        for (u32 i = 0; i < PER_THREAD; ++i) {
            EnPointer<EnPixelData> texels = new EnPixelData(4, 4, EnPixelFormat::RGBA32, 1, 1);
            std::memset(texels->GetPixels(), int(40 * k + i), texels->GetSizeInBytes(0));
            made[k].push_back(EnSourceTexture::Create(texels, EnTexture::FormatPreferences()));
        }
        done.fetch_add(1);
    };
    std::thread first(load, 0u), second(load, 1u);
    while (done.load() < 2)
        ASSERT_TRUE(Frame(EnRenderer::CLEAR_ALL));
    first.join();
    second.join();
    ASSERT_TRUE(Frame(EnRenderer::CLEAR_ALL));
    EXPECT_EQ(0u, r->GetPendingTextureCount());
    for (u32 k = 0; k < 2; ++k) {
        ASSERT_EQ(PER_THREAD, made[k].size());
        for (u32 i = 0; i < PER_THREAD; ++i) {
            ASSERT_TRUE(made[k][i]) << k << " " << i;
            EXPECT_NE(nullptr, EnD3D10TextureData::ViewOf(made[k][i])) << k << " " << i;
        }
    }
}

// The renderer's mip skip leaves out the largest levels of the textures made after it: a 256 x 256 DXT1 picture of
// 9 levels with 2 skipped is a 64 x 64 BC1 texture of 7 levels; a skip past the levels keeps the smallest only.
TEST_F(EnD3D10RendererTest, TheMipSkipLeavesOutTheLargestLevelsButNeverTheLast)
{
    EnD3D10Renderer* r = Make(WithChain());
    const struct
    {
        u16 m_uSkip;
        u32 m_uSize, m_uLevels;
    } cases[] = {{0, 256, 9}, {2, 64, 7}, {20, 1, 1}};
    for (const auto& c : cases) {
        ASSERT_TRUE(r->SetMipmapSkipLevel(c.m_uSkip));
        EXPECT_EQ(c.m_uSkip, r->GetMipmapSkipLevel());
        EnPointer<EnPixelData> pixels = new EnPixelData(256, 256, EnPixelFormat::DXT1, 9, 1);
        ASSERT_EQ(9u, pixels->GetNumMipmapLevels());
        EnPointer<EnSourceTexture> texture = EnSourceTexture::Create(pixels, EnTexture::FormatPreferences());
        ASSERT_TRUE(texture) << c.m_uSkip;
        const auto* data = dynamic_cast<const EnD3D10TextureData*>(texture->GetRendererData());
        ASSERT_NE(nullptr, data) << c.m_uSkip;
        D3D10_TEXTURE2D_DESC desc{};
        data->GetTexture()->GetDesc(&desc);
        EXPECT_EQ(c.m_uSize, desc.Width) << c.m_uSkip;
        EXPECT_EQ(c.m_uSize, desc.Height) << c.m_uSkip;
        EXPECT_EQ(c.m_uLevels, desc.MipLevels) << c.m_uSkip;
        EXPECT_EQ(DXGI_FORMAT_BC1_UNORM, desc.Format) << c.m_uSkip;
    }
    r->SetMipmapSkipLevel(0);
}

// A rendered texture's multisample word: 0x0402 makes 4 samples of quality 2, sampled and drawn into through
// multisample views; 0 and 256 make one sample.
TEST_F(EnD3D10RendererTest, ARenderedTexturesMultisampleWordGivesItsSamplesAndQuality)
{
    EnD3D10Renderer* r = Make(WithChain());
    const EnTexture::FormatPreferences prefs{EnTexture::LAYOUT_COLOR_32, EnTexture::ALPHA_FORMAT_SMOOTH,
                                             EnTexture::MIPMAP_NO};
    const struct
    {
        u32 m_uWord, m_uSamples, m_uQuality;
    } cases[] = {{0x0402, 4, 2}, {0x0100, 1, 0}, {0, 1, 0}};
    for (const auto& c : cases) {
        EnPointer<EnRenderedTexture> texture(EnRenderedTexture::Create(64, 32, r, prefs, c.m_uWord));
        ASSERT_TRUE(texture) << c.m_uWord;
        const auto* data = dynamic_cast<const EnD3D10TextureData*>(texture->GetRendererData());
        ASSERT_NE(nullptr, data);
        D3D10_TEXTURE2D_DESC desc{};
        data->GetTexture()->GetDesc(&desc);
        EXPECT_EQ(c.m_uSamples, desc.SampleDesc.Count) << c.m_uWord;
        EXPECT_EQ(c.m_uQuality, desc.SampleDesc.Quality) << c.m_uWord;
        const bool multisampled = c.m_uSamples > 1;
        D3D10_SHADER_RESOURCE_VIEW_DESC sampled{};
        data->GetView()->GetDesc(&sampled);
        EXPECT_EQ(multisampled ? D3D10_SRV_DIMENSION_TEXTURE2DMS : D3D10_SRV_DIMENSION_TEXTURE2D,
                  sampled.ViewDimension)
            << c.m_uWord;
        const auto* target = dynamic_cast<const EnD3D10RenderTargetBufferData*>(
            EnD3D102DBufferData::Of(texture->GetBuffer()));
        ASSERT_NE(nullptr, target);
        D3D10_RENDER_TARGET_VIEW_DESC view{};
        target->GetRenderTargetView()->GetDesc(&view);
        EXPECT_EQ(multisampled ? D3D10_RTV_DIMENSION_TEXTURE2DMS : D3D10_RTV_DIMENSION_TEXTURE2D, view.ViewDimension)
            << c.m_uWord;
        EXPECT_EQ(u16((c.m_uSamples << 8) | c.m_uQuality), texture->GetBuffer()->GetRendererData()->GetMultiSample());
    }
}

// The compiler's macros: the caller's own when the renderer has none; else the caller's (an empty name skipped, the
// list cut at a null definition) merged over the "hlsl" and the global macros, 3 of them in a new array of 4 pairs.
TEST_F(EnD3D10RendererTest, ShaderMacrosMergeTheCallersOverTheRenderers)
{
    EnD3D10Renderer* r = Make(WithChain());
    const D3D10_SHADER_MACRO caller[] = {{"", "skipped"}, {"QUALITY", "2"}, {"CUT", nullptr}, {"AFTER", "1"},
                                         {nullptr, nullptr}};
    EXPECT_EQ(caller, r->GetShaderMacros("hlsl", caller));
    EXPECT_EQ(0u, r->GetShaderMacroCapacity());
    r->GetGlobalShaderMacroSettings()->AddMacro(EnFixedString("GLOBAL"), EnFixedString("a"));
    r->GetGlobalShaderMacroSettings()->AddMacro(EnFixedString("QUALITY"), EnFixedString("0"));
    r->GetShaderMacroSettings("hlsl", true)->AddMacro(EnFixedString("TYPED"), EnFixedString("b"));
    const D3D10_SHADER_MACRO* merged = r->GetShaderMacros("hlsl", caller);
    ASSERT_NE(caller, merged);
    EXPECT_EQ(4u, r->GetShaderMacroCapacity());
    std::map<std::string, std::string> got;
    u32 count = 0;
    for (const D3D10_SHADER_MACRO* m = merged; m->Name; ++m, ++count)
        got[m->Name] = m->Definition;
    EXPECT_EQ(3u, count);
    EXPECT_EQ(nullptr, merged[3].Definition);
    EXPECT_EQ((std::map<std::string, std::string>{{"GLOBAL", "a"}, {"QUALITY", "2"}, {"TYPED", "b"}}), got);
    r->RemoveAllShaderMacros();
}

TEST_F(EnD3D10RendererTest, ResizingTheChainKeepsItsSampleCountAndMakesANewDepthBuffer)
{
    EnD3D10Renderer* r = Make(WithChain(8));
    EnRenderTargetGroup* group = r->GetDefaultRenderTargetGroup();
    ASSERT_NE(nullptr, group);
    ASSERT_TRUE(Frame(EnRenderer::CLEAR_ALL)) << "the views bound by a frame do not keep the chain from resizing";
    ASSERT_TRUE(r->ResizeSwapChainBuffers(100, 50, nullptr));
    EXPECT_EQ(100u, group->GetWidth(0));
    EXPECT_EQ(50u, group->GetHeight(0));
    // The word is count << 8 | quality: 8 samples read 8, and the new depth buffer matches them.
    EXPECT_EQ(0x0800u, group->GetBuffer(0)->GetRendererData()->GetMultiSample());
    ASSERT_NE(nullptr, group->GetDepthStencilBuffer());
    EXPECT_EQ(100u, group->GetDepthStencilWidth());
    EXPECT_EQ(0x0800u, group->GetDepthStencilBuffer()->GetRendererData()->GetMultiSample());
    EXPECT_TRUE(r->IsDepthBufferCompatible(group->GetBuffer(0), group->GetDepthStencilBuffer()));
    EXPECT_EQ(1u, Calls(ZR_D3D10_CALL_RESIZE_BUFFERS));
    EXPECT_TRUE(Frame(EnRenderer::CLEAR_ALL));
    EXPECT_FALSE(r->ResizeSwapChainBuffers(10, 10, FakeWindow(9))) << "a window without a group";
}

TEST_F(EnD3D10RendererTest, PlainTargetDataDoesNotPresent)
{
    EnD3D10Renderer* r = Make(EnD3D10Renderer::CreationParameters());
    D3D10_TEXTURE2D_DESC desc{16, 16, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT,
                              D3D10_BIND_RENDER_TARGET, 0, 0};
    ID3D10Texture2D* texture = nullptr;
    ASSERT_EQ(S_OK, r->GetD3DDevice()->CreateTexture2D(&desc, nullptr, &texture));
    En2DBuffer* buffer = nullptr;
    EnD3D10RenderTargetBufferData* data = EnD3D10RenderTargetBufferData::Create(texture, buffer, nullptr);
    texture->Release();
    ASSERT_NE(nullptr, data);
    EnPointer<En2DBuffer> held(buffer);
    EXPECT_EQ(E_NOTIMPL, data->Present(0, false));
    EXPECT_EQ(16u, buffer->GetWidth());
    EXPECT_EQ(0x0100u, data->GetMultiSample());
}
TEST_F(EnD3D10RendererTest, AFullScreenChainTakesTheClosestModeAndAWindowedOneItsSize)
{
    EnD3D10Renderer::CreationParameters p = WithChain();
    p.m_kSwapChainDesc.BufferDesc.Width = 64;
    p.m_kSwapChainDesc.BufferDesc.Height = 32;
    EnD3D10Renderer* r = Make(p);
    EXPECT_EQ(64u, r->GetDefaultRenderTargetGroup()->GetWidth(0));
    EXPECT_EQ(32u, r->GetDefaultRenderTargetGroup()->GetHeight(0));
    p.m_kSwapChainDesc.Windowed = 0;
    r = Make(p);
    EXPECT_EQ(640u, r->GetDefaultRenderTargetGroup()->GetWidth(0)) << "the smallest mode of the output";
    EXPECT_EQ(480u, r->GetDefaultRenderTargetGroup()->GetHeight(0));
}

// The OpenGL device in an off-screen SDL window: the frame's clear reaches the window the chain presents into.
TEST_F(EnD3D10RendererTest, OnTheOpenGLDeviceAFrameClearsAndPresentsIntoTheWindow)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!ZrPlatformVideoStart())
        GTEST_SKIP() << "no video driver";
    ZrPlatformSetOpenGLWindows(true);
    ZrPlatformWindow* window = ZrPlatformCreateWindow("d3d10 renderer", 0, 0, 64, 32);
    ZrPlatformSetOpenGLWindows(false);
    if (!window) {
        ZrPlatformVideoStop();
        GTEST_SKIP() << "no OpenGL window";
    }
    ZrD3D10SetDeviceKind(ZR_D3D10_DEVICE_GL);
    std::vector<u8> presented;
    ZrD3D10GetHooks().m_pPresentedPixels = &presented;
    // A failed ASSERT returns early: the renderer, the hook, the window and the video still go, so later tests
    // find the recording device and no window open.
    struct GlWindowGuard
    {
        EnPointer<EnD3D10Renderer>& m_rspRenderer;
        ZrPlatformWindow* m_pkWindow;
        ~GlWindowGuard()
        {
            m_rspRenderer.Release();
            ZrD3D10GetHooks().m_pPresentedPixels = nullptr;
            ZrD3D10SetDeviceKind(ZR_D3D10_DEVICE_RECORDING);
            ZrPlatformDestroyWindow(m_pkWindow);
            ZrPlatformVideoStop();
        }
    } kGuard{m_spRenderer, window};
    {
        EnD3D10Renderer::CreationParameters p = WithChain();
        p.m_kSwapChainDesc.BufferDesc.Width = 64;
        p.m_kSwapChainDesc.BufferDesc.Height = 32;
        p.m_kSwapChainDesc.OutputWindow = window;
        p.m_bAssociateWindow = true;
        EnD3D10Renderer* r = Make(p);
        ASSERT_NE(nullptr, r);
        r->SetBackgroundColor(EnColorA(0.2f, 0.4f, 0.6f, 1.0f));
        ASSERT_TRUE(Frame(EnRenderer::CLEAR_ALL));
        EnPixelData* shot = r->TakeScreenShot(nullptr, nullptr);
        ASSERT_NE(nullptr, shot);
        const u8 expected[3] = {51, 102, 153};
        for (u32 corner : {0u, 63u, 31u * 64u, 31u * 64u + 63u})
            for (u32 c = 0; c < 3; ++c)
                EXPECT_NEAR(expected[c], shot->GetPixels()[corner * 4 + c], 2) << corner << " " << c;
        delete shot;
        ASSERT_EQ(64u * 32u * 4u, presented.size());
        for (u32 c = 0; c < 3; ++c)
            EXPECT_NEAR(expected[c], presented[(16 * 64 + 32) * 4 + c], 2) << c;
    }
}
} // namespace
