// EnDX9Renderer tests: the system description, creation with its fall-backs and failures, capabilities, buffer data
// and formats, the render-state cache and lights, clears, screenshots and the camera, and the first picture on the
// recording and the OpenGL device (offscreen), and a lit, textured quad through the standard material there.
#include "engine/dx9/EnDX9Renderer.h"

#include "engine/dx9/EnDX9DataStream.h"

#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnMatrix3.h"
#include "engine/main/EnProperty.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/material/EnStandardMaterial.h"
#include "engine/material/shader/EnShaderConstantMap.h"
#include "engine/mesh/EnMesh.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>
#include <chrono>
#include <future>
#include <thread>

#include <string>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
class EnDX9Test : public testing::Test
{
protected:
    EnDX9Test()
    {
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::ShutdownDirect3D();
        EnDX9Renderer::SetD3D9ExDisabled(false);
    }
    ~EnDX9Test() override
    {
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        EnDX9Renderer::SetD3D9ExDisabled(false);
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    }
    static EnDX9Renderer::CreationParameters Parameters(u32 w, u32 h, HWND window = nullptr)
    {
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = w;
        p.m_uHeight = h;
        p.m_pkDeviceWindow = window;
        p.m_pkFocusWindow = window;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        return p;
    }
    bool Make(const EnDX9Renderer::CreationParameters& p)
    {
        m_spRenderer = EnDX9Renderer::Create(p);
        return m_spRenderer != nullptr;
    }
    // One frame that binds and clears the default group.
    void ClearFrame()
    {
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(),
                                                              EnRenderer::CLEAR_ALL));
    }
    void EndFrame()
    {
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        ASSERT_TRUE(m_spRenderer->EndFrame());
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnDX9Renderer> m_spRenderer;
};

// The renderer's pixel format is BGRX32 for an X8R8G8B8 back buffer: bytes B, G, R, X.
void ExpectAll(const EnPixelData* pixels, u8 r, u8 g, u8 b)
{
    ASSERT_NE(nullptr, pixels);
    const u8* p = pixels->GetPixels();
    u32 wrong = 0;
    for (u32 i = 0; i < pixels->GetWidth() * pixels->GetHeight(); ++i)
        if (p[i * 4] != b || p[i * 4 + 1] != g || p[i * 4 + 2] != r)
            ++wrong;
    EXPECT_EQ(0u, wrong);
}
} // namespace

//-----------------------------------------------------------------------------
// system description
//-----------------------------------------------------------------------------
TEST_F(EnDX9Test, WithoutTheModuleNothingIsCreated)
{
    ZrD3D9GetHooks().m_bModuleAbsent = true;
    EXPECT_EQ(-1, EnDX9Renderer::CreateDirect3D());
    EXPECT_EQ(-1, EnDX9Renderer::CreateDirect3D());
    EXPECT_EQ(nullptr, EnDX9Renderer::GetSystemDesc());
    EXPECT_EQ(nullptr, EnDX9Renderer::Create(Parameters(64, 64)));
    EXPECT_STREQ("Creation failed: Could not initialize DirectX9", EnDX9Renderer::GetLastError());
}

TEST_F(EnDX9Test, NineExIsPreferredUnlessDisabledBeforeLoading)
{
    EXPECT_TRUE(EnDX9Renderer::SetD3D9ExDisabled(true));
    ASSERT_EQ(0, EnDX9Renderer::CreateDirect3D());
    EXPECT_FALSE(EnDX9Renderer::IsD3D9ExInUse());
    EXPECT_EQ(D3DPOOL_MANAGED, EnDX9Renderer::GetManagedPool());
    EXPECT_FALSE(EnDX9Renderer::SetD3D9ExDisabled(false));
    EnDX9Renderer::ShutdownDirect3D();
    EXPECT_TRUE(EnDX9Renderer::SetD3D9ExDisabled(false));
    ASSERT_EQ(0, EnDX9Renderer::CreateDirect3D());
    EXPECT_TRUE(EnDX9Renderer::IsD3D9ExInUse());
    EXPECT_EQ(D3DPOOL_DEFAULT, EnDX9Renderer::GetManagedPool());
    EXPECT_FALSE(EnDX9Renderer::SetD3D9ExDisabled(true));
}

// A device kind chosen after the Direct3D object was made replaces it: the object makes devices of its own kind only,
// and a renderer left over from a test on the recording device would give every later renderer a recording device.
// The same kind keeps the object.
TEST_F(EnDX9Test, ADeviceKindChosenLaterReplacesTheDirect3DObjectOfTheFormerKind)
{
    auto driver = [] {
        D3DADAPTER_IDENTIFIER9 identifier{};
        EXPECT_EQ(D3D_OK, EnDX9Renderer::GetDirect3D()->GetAdapterIdentifier(0, 0, &identifier));
        return std::string(identifier.Driver);
    };
    ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    ASSERT_EQ(0, EnDX9Renderer::CreateDirect3D());
    IDirect3D9* first = EnDX9Renderer::GetDirect3D();
    EXPECT_EQ(driver(), "btv-recording");
    ASSERT_EQ(0, EnDX9Renderer::CreateDirect3D());
    EXPECT_EQ(EnDX9Renderer::GetDirect3D(), first) << "the same kind keeps its object";
    ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_GL);
    ASSERT_EQ(0, EnDX9Renderer::CreateDirect3D());
    EXPECT_EQ(driver(), "btv-gl33");
    EXPECT_EQ(ZrD3D9LiveObjects(ZR_D3D9_OBJECT_DIRECT3D), 1u) << "the former object was let go";
    ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    ASSERT_NE(EnDX9Renderer::GetSystemDesc(), nullptr);
    EXPECT_EQ(driver(), "btv-recording") << "the description asks for the chosen kind's object";
    EnDX9Renderer::ShutdownDirect3D();
}

TEST_F(EnDX9Test, DescriptionModesRatesAndDepthChoice)
{
    const EnDX9SystemDesc* system = EnDX9Renderer::GetSystemDesc();
    ASSERT_NE(nullptr, system);
    ASSERT_EQ(1u, system->GetAdapterCount());
    const EnDX9AdapterDesc* adapter = system->GetAdapter(0);
    u32 rate = 75;
    const EnDX9ModeDesc* mode = adapter->FindMode(D3DFMT_X8R8G8B8, 1024, 768, rate);
    ASSERT_NE(nullptr, mode);
    EXPECT_EQ((std::vector<u32>{60, 75}), mode->m_kRefreshRates);
    EXPECT_EQ(32u, mode->m_uBitsPerPixel);
    EnDX9ModeDesc rates;
    struct RateRow
    {
        std::vector<u32> m_kRates;
        u32 m_uAsked, m_uExpected;
    };
    const RateRow rows[] = {{{60, 75}, 0, 0}, {{60, 75}, 59, 60}, {{60, 75}, 70, 75}, {{60, 70}, 65, 60}};
    for (const RateRow& row : rows) {
        rates.m_kRefreshRates = row.m_kRates;
        EXPECT_EQ(row.m_uExpected, rates.GetClosestRefreshRate(row.m_uAsked)) << row.m_uAsked;
    }
    const EnDX9DeviceDesc* hal = adapter->GetDevice(D3DDEVTYPE_HAL);
    ASSERT_TRUE(hal->IsValid());
    EXPECT_TRUE(hal->CanRenderWindowed());
    EXPECT_EQ(u32(EnDX9Renderer::FB_X8R8G8B8), hal->FindFrameBufferFormat(true, 32));
    struct DepthRow
    {
        u32 m_uDepth, m_uStencil;
        D3DFORMAT m_eExpected;
    };
    const DepthRow depths[] = {{16, 1, D3DFMT_D15S1}, {24, 4, D3DFMT_D24S8}, {16, 0, D3DFMT_D16}, {24, 8, D3DFMT_D24S8}};
    for (const DepthRow& row : depths)
        EXPECT_EQ(row.m_eExpected, hal->FindDepthStencilFormat(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, row.m_uDepth,
                                                               row.m_uStencil))
            << row.m_uDepth << "/" << row.m_uStencil;
    const EnDX9DisplayFormatDesc* display = hal->FindDisplayFormat(D3DFMT_X8R8G8B8);
    ASSERT_NE(nullptr, display);
    EXPECT_EQ(0u, display->GetQualityLevels(4, true, D3DFMT_X8R8G8B8, D3DFMT_D32_LOCKABLE));
    EXPECT_FALSE(display->IsMultisampleSupported(true, 4, D3DFMT_X8R8G8B8, D3DFMT_D32_LOCKABLE));
    EXPECT_TRUE(display->IsMultisampleSupported(true, 0, D3DFMT_X8R8G8B8, D3DFMT_D32_LOCKABLE));
    EXPECT_EQ(2u, display->GetQualityLevels(4, true, D3DFMT_X8R8G8B8, D3DFMT_D24S8));
}

TEST_F(EnDX9Test, AMissingReferenceDeviceLeavesTheHalDevice)
{
    ZrD3D9GetHooks().m_bNoReferenceDevice = true;
    const EnDX9SystemDesc* system = EnDX9Renderer::GetSystemDesc();
    ASSERT_NE(nullptr, system);
    EXPECT_TRUE(system->GetAdapter(0)->GetDevice(D3DDEVTYPE_HAL)->IsValid());
    EXPECT_FALSE(system->GetAdapter(0)->GetDevice(D3DDEVTYPE_REF)->IsValid());
}

//-----------------------------------------------------------------------------
// creation
//-----------------------------------------------------------------------------
TEST_F(EnDX9Test, CreationFailuresLeaveTheirText)
{
    EnDX9Renderer::CreationParameters p = Parameters(64, 64);
    p.m_uDeviceKind = 7;
    EXPECT_FALSE(Make(p));
    EXPECT_STREQ("Creation failed: Invalid 3D device type", EnDX9Renderer::GetLastError());
    p = Parameters(64, 64);
    p.m_uAdapter = 1;
    EXPECT_FALSE(Make(p));
    EXPECT_STREQ("Creation failed: Invalid Adapter", EnDX9Renderer::GetLastError());
    p = Parameters(64, 64);
    p.m_uFlags = EnDX9Renderer::CREATE_FULLSCREEN;
    EXPECT_FALSE(Make(p));
    EXPECT_STREQ("Creation failed: Could not match desired fullscreen mode", EnDX9Renderer::GetLastError());
    ZrD3D9GetHooks().m_eCapsProfile = ZR_D3D9_CAPS_ONE_STAGE;
    EnDX9Renderer::ShutdownDirect3D();
    EXPECT_FALSE(Make(Parameters(64, 64)));
    EXPECT_STREQ("Creation failed: Device does not support single-pass multi-texture", EnDX9Renderer::GetLastError());
}

// The current renderer is a Direct3D 9 one only while it is: the recording renderer answers the same identifier,
// and a renderer gone is never answered again, whichever renderer comes after it.
TEST_F(EnDX9Test, TheCurrentRendererIsTheDirect3D9OneOnlyWhileItIs)
{
    ASSERT_TRUE(Make(Parameters(64, 64)));
    EnDX9Renderer* first = m_spRenderer;
    EXPECT_EQ(first, EnDX9Renderer::GetDX9Renderer());
    {
        EnPointer<EnRecordingRenderer> recording = new EnRecordingRenderer(16, 16);
        ASSERT_EQ(EnDX9Renderer::RENDERER_ID, recording->GetRendererID());
        EXPECT_EQ(nullptr, EnDX9Renderer::GetDX9Renderer()) << "a recording renderer made after it";
    }
    EXPECT_EQ(nullptr, EnDX9Renderer::GetDX9Renderer()) << "no current renderer";
    EnPointer<EnDX9Renderer> second = EnDX9Renderer::Create(Parameters(32, 32));
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(second.Get(), EnDX9Renderer::GetDX9Renderer());
    m_spRenderer = nullptr;
    EXPECT_EQ(second.Get(), EnDX9Renderer::GetDX9Renderer()) << "an older renderer went";
    second = nullptr;
    EXPECT_EQ(nullptr, EnDX9Renderer::GetDX9Renderer());
    // Renderers made and dropped in turn: each answers while current, none after it went.
    for (u32 i = 0; i < 4; ++i) {
        EnPointer<EnRecordingRenderer> recording = new EnRecordingRenderer(16, 16);
        EXPECT_EQ(nullptr, EnDX9Renderer::GetDX9Renderer());
        recording = nullptr;
        ASSERT_TRUE(Make(Parameters(64, 64)));
        EXPECT_EQ(m_spRenderer.Get(), EnDX9Renderer::GetDX9Renderer());
        m_spRenderer = nullptr;
        EXPECT_EQ(nullptr, EnDX9Renderer::GetDX9Renderer());
    }
}

TEST_F(EnDX9Test, APureDeviceFallsBackToSoftwareVertexProcessing)
{
    ZrD3D9GetHooks().m_eCapsProfile = ZR_D3D9_CAPS_NO_HWVP;
    EnDX9Renderer::CreationParameters p = Parameters(64, 64);
    p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_PURE;
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(Make(p));
    EXPECT_EQ(3u, ZrTestCountLogAfter(ZrLogger::WARNING, before,
                                      "Could not create device of desired type - trying next-lower device type"));
    EXPECT_EQ(u32(D3DCREATE_SOFTWARE_VERTEXPROCESSING), m_spRenderer->GetBehaviorFlags() & 0xF0);
    const std::string text = m_spRenderer->GetDriverDescription();
    EXPECT_EQ(" SWVP)", text.substr(text.size() - 6));
}

TEST_F(EnDX9Test, DriverTextMultisampleAndBackBufferCounts)
{
    EnDX9Renderer::CreationParameters p = Parameters(64, 64);
    p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_PURE;
    p.m_uFlags = EnDX9Renderer::CREATE_MULTITHREADED;
    p.m_uMultisample = 0x00040003;
    p.m_uBackBufferCount = 7;
    ASSERT_TRUE(Make(p));
    const std::string text = m_spRenderer->GetDriverDescription();
    EXPECT_EQ("(HAL-PURE MT HWVP)", text.substr(text.find('(')));
    // Five samples; the device reports two quality levels, so quality 3 becomes 1.
    EXPECT_EQ(0x0501, m_spRenderer->GetDefaultBackBuffer()->GetRendererData()->GetMultiSample());
    EXPECT_EQ(3u, m_spRenderer->GetCreationParameters().m_uBackBufferCount);
}

TEST_F(EnDX9Test, CapsProfilesDecideFlagsAndTheDefaultMaterial)
{
    struct Row
    {
        u32 m_eProfile;
        u32 m_uFlagsWanted, m_uFlagsNot;
        bool m_bFixedFunction;
    };
    const Row rows[] = {{ZR_D3D9_CAPS_SM3, 0x08 | 0x40 | 0x20 | 0x02, 0x04, false},
                        {ZR_D3D9_CAPS_POW2_ONLY, 0x40, 0x0C, false},
                        {ZR_D3D9_CAPS_PS14, 0x08, 0x20, true}};
    for (const Row& row : rows) {
        ZrD3D9GetHooks().m_eCapsProfile = row.m_eProfile;
        EnDX9Renderer::ShutdownDirect3D();
        ASSERT_TRUE(Make(Parameters(32, 32))) << row.m_eProfile;
        EXPECT_EQ(row.m_uFlagsWanted, m_spRenderer->GetFlags() & row.m_uFlagsWanted) << row.m_eProfile;
        EXPECT_EQ(0u, m_spRenderer->GetFlags() & row.m_uFlagsNot) << row.m_eProfile;
        EXPECT_EQ(row.m_bFixedFunction, m_spRenderer->UsesFixedFunctionDefaultMaterial()) << row.m_eProfile;
        m_spRenderer = nullptr;
    }
}

TEST_F(EnDX9Test, StageTablesFollowTheFilterAndProjectionCaps)
{
    struct Row
    {
        u32 m_eProfile;
        u32 m_uAnisoMin, m_uAnisoMag, m_uProjected;
    };
    const Row rows[] = {{ZR_D3D9_CAPS_SM3, D3DTEXF_ANISOTROPIC, D3DTEXF_ANISOTROPIC, 0x103},
                        {ZR_D3D9_CAPS_PLAIN_FILTERS, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTTFF_COUNT2}};
    const u32 clamp[4][2] = {{3, 3}, {3, 1}, {1, 3}, {1, 1}};
    const u32 fixed[6][3] = {{1, 1, 0}, {2, 2, 0}, {2, 2, 2}, {1, 1, 1}, {1, 1, 2}, {2, 2, 1}};
    for (const Row& row : rows) {
        ZrD3D9GetHooks().m_eCapsProfile = row.m_eProfile;
        EnDX9Renderer::ShutdownDirect3D();
        ASSERT_TRUE(Make(Parameters(32, 32))) << row.m_eProfile;
        for (u32 mode = 0; mode < 4; ++mode)
            for (u32 axis = 0; axis < 2; ++axis)
                EXPECT_EQ(clamp[mode][axis], EnDX9Renderer::GetClampAddress(mode, axis)) << mode << " " << axis;
        for (u32 mode = 0; mode < 6; ++mode)
            for (u32 slot = 0; slot < 3; ++slot)
                EXPECT_EQ(fixed[mode][slot], EnDX9Renderer::GetFilter(mode, slot)) << mode << " " << slot;
        EXPECT_EQ(row.m_uAnisoMin, EnDX9Renderer::GetFilter(6, EnDX9Renderer::FILTER_MIN)) << row.m_eProfile;
        EXPECT_EQ(row.m_uAnisoMag, EnDX9Renderer::GetFilter(6, EnDX9Renderer::FILTER_MAG)) << row.m_eProfile;
        EXPECT_EQ(u32(D3DTEXF_LINEAR), EnDX9Renderer::GetFilter(6, EnDX9Renderer::FILTER_MIP));
        EXPECT_EQ(row.m_uProjected, EnDX9Renderer::GetProjectedTransformFlags()) << row.m_eProfile;
        // Out of range: no state value.
        EXPECT_EQ(0u, EnDX9Renderer::GetClampAddress(4, 0));
        EXPECT_EQ(0u, EnDX9Renderer::GetClampAddress(0, 2));
        EXPECT_EQ(0u, EnDX9Renderer::GetFilter(7, 0));
        EXPECT_EQ(0u, EnDX9Renderer::GetFilter(0, 3));
        m_spRenderer = nullptr;
    }
}

TEST_F(EnDX9Test, TextureTablesHoldWhatTheDeviceTakes)
{
    ASSERT_TRUE(Make(Parameters(32, 32)));
    EXPECT_EQ(u32(EnDX9Renderer::TEXFMT_R5G6B5), m_spRenderer->GetDefaultTextureFormatSlot());
    EXPECT_EQ(nullptr, m_spRenderer->GetTextureFormat(0, 6));
    ASSERT_NE(nullptr, m_spRenderer->GetTextureFormat(0, EnDX9Renderer::TEXFMT_DXT5));
    EXPECT_EQ(i32(D3DFMT_DXT5), m_spRenderer->GetTextureFormat(0, EnDX9Renderer::TEXFMT_DXT5)->m_iRendererHint);
    // Render targets: no block-compressed or luminance slots.
    EXPECT_EQ(nullptr, m_spRenderer->GetTextureFormat(1, EnDX9Renderer::TEXFMT_DXT1));
    EXPECT_EQ(nullptr, m_spRenderer->GetTextureFormat(1, EnDX9Renderer::TEXFMT_L8));
    EXPECT_NE(nullptr, m_spRenderer->GetTextureFormat(1, EnDX9Renderer::TEXFMT_A8R8G8B8));
}

TEST_F(EnDX9Test, ResetRefusesWhileADefaultPoolBufferLives)
{
    // Direct3D 9's rule; a 9Ex device keeps its default-pool resources across a reset.
    for (const bool ex : {false, true}) {
        SCOPED_TRACE(ex ? "9Ex" : "9");
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ASSERT_TRUE(EnDX9Renderer::SetD3D9ExDisabled(!ex));
        ASSERT_TRUE(Make(Parameters(32, 32)));
        IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
        IDirect3DVertexBuffer9* vb = nullptr;
        ASSERT_EQ(D3D_OK, device->CreateVertexBuffer(256, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &vb, nullptr));
        D3DPRESENT_PARAMETERS p =
            static_cast<EnDX9OnscreenBufferData*>(m_spRenderer->GetDefaultBackBuffer()->GetRendererData())
                ->GetPresentParameters();
        EXPECT_EQ(ex ? D3D_OK : D3DERR_INVALIDCALL, device->Reset(&p));
        // A refused reset leaves the device to be reset.
        EXPECT_EQ(ex ? D3D_OK : D3DERR_DEVICENOTRESET, device->TestCooperativeLevel());
        vb->Release();
        EXPECT_EQ(D3D_OK, device->Reset(&p));
        EXPECT_EQ(D3D_OK, device->TestCooperativeLevel());
    }
}

//-----------------------------------------------------------------------------
// formats and buffer data
//-----------------------------------------------------------------------------
TEST_F(EnDX9Test, PixelFormatsToDirect3DFormats)
{
    EXPECT_EQ(D3DFMT_A8B8G8R8, EnDX9GetD3DFormat(EnPixelFormat::RGBA32));
    EXPECT_EQ(D3DFMT_A8R8G8B8, EnDX9GetD3DFormat(EnPixelFormat::BGRA32));
    EXPECT_EQ(D3DFMT_UNKNOWN, EnDX9GetD3DFormat(EnPixelFormat::ARGB32));
    EXPECT_EQ(D3DFMT_UNKNOWN, EnDX9GetD3DFormat(EnPixelFormat::RGBA5551));
    EnPixelFormat hinted = EnPixelFormat::ARGB32;
    hinted.m_iRendererHint = 75;
    EXPECT_EQ(D3DFORMAT(75), EnDX9GetD3DFormat(hinted));
    for (u32 f = 0; f < 260; ++f) {
        EnPixelFormat* made = EnDX9CreatePixelFormat(D3DFORMAT(f));
        EXPECT_EQ(D3DFORMAT(f), EnDX9GetD3DFormat(*made)) << f;
        delete made;
    }
    EnPixelFormat r3g3b2;
    EnDX9GetPixelFormat(D3DFMT_R3G3B2, r3g3b2);
    EXPECT_EQ(8, r3g3b2.m_uBitsPerPixel);
    r3g3b2.m_iRendererHint = EnPixelFormat::NO_HINT;
    EXPECT_EQ(D3DFMT_R3G3B2, EnDX9GetD3DFormat(r3g3b2));
    EXPECT_EQ(32, EnDX9GetBitsPerPixel(D3DFMT_G16R16));
    EXPECT_EQ(0, EnDX9GetBitsPerPixel(D3DFMT_DXT1));
    EXPECT_EQ(-1, EnDX9GetBitsPerPixel(D3DFMT_A1));
    EXPECT_STREQ("UNKNOWN", EnDX9GetFormatName(D3DFMT_D32_LOCKABLE));
    EXPECT_STREQ("D3DFMT_A8R8G8B8", EnDX9GetFormatName(D3DFMT_A8R8G8B8));
    EXPECT_STREQ("D3DERR_DEVICELOST", EnDX9GetErrorName(ZR_D3D_HR(0x88760868)));
    EXPECT_STREQ("UNKNOWN!", EnDX9GetErrorName(S_OK));
}

TEST_F(EnDX9Test, MultisamplePacking)
{
    EXPECT_EQ(0xFF03, EnDX9PackMultisample(D3DMULTISAMPLE_NONMASKABLE, 3));
    EXPECT_EQ(0x100, EnDX9PackMultisample(D3DMULTISAMPLE_NONE, 0));
    struct Row
    {
        u16 m_uValue;
        D3DMULTISAMPLE_TYPE m_eType;
        u32 m_uQuality;
    };
    const Row rows[] = {{0, D3DMULTISAMPLE_NONE, 0}, {0x1100, D3DMULTISAMPLE_NONMASKABLE, 0},
                        {0x0402, D3DMULTISAMPLE_4_SAMPLES, 2}};
    for (const Row& row : rows) {
        D3DMULTISAMPLE_TYPE type;
        u32 quality;
        EnDX9UnpackMultisample(row.m_uValue, type, quality);
        EXPECT_EQ(row.m_eType, type) << row.m_uValue;
        EXPECT_EQ(row.m_uQuality, quality) << row.m_uValue;
    }
    EXPECT_EQ(0x0400, EnPackSampleCount(4, 0));
    EXPECT_EQ(0x0100, EnPackSampleCount(0, 0));
}

TEST_F(EnDX9Test, BindingASurfaceTwiceCallsTheDeviceOnce)
{
    ASSERT_TRUE(Make(Parameters(32, 32)));
    IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                            &texture, nullptr));
    En2DBuffer* buffer = nullptr;
    EnDX9TextureBufferData* data = EnDX9TextureBufferData::Create(texture, buffer);
    texture->Release();
    ASSERT_NE(nullptr, data);
    EnPointer<En2DBuffer> spBuffer(buffer);
    EXPECT_EQ(32u, buffer->GetWidth());
    const u32 before = ZrD3D9CountCalls(device, ZR_D3D9_CALL_SET_RENDER_TARGET);
    EXPECT_TRUE(data->SetRenderTarget(device, 1));
    EXPECT_TRUE(data->SetRenderTarget(device, 1));
    EXPECT_EQ(before + 1, ZrD3D9CountCalls(device, ZR_D3D9_CALL_SET_RENDER_TARGET));
    EXPECT_TRUE(EnDX92DBufferData::ClearRenderTarget(device, 0));
    EXPECT_EQ(before + 1, ZrD3D9CountCalls(device, ZR_D3D9_CALL_SET_RENDER_TARGET));
    EXPECT_FALSE(data->SetRenderTarget(device, EnDX92DBufferData::GetMaxTargets()));
    EXPECT_FALSE(data->SetDepthTarget(device));
    EXPECT_FALSE(data->Recreate(device));
    EXPECT_TRUE(EnDX92DBufferData::ClearRenderTarget(device, 1));
}

//-----------------------------------------------------------------------------
// data streams
//-----------------------------------------------------------------------------
TEST_F(EnDX9Test, AStreamThatOutlivesItsRendererIsMadeAgainOnTheNextDevice)
{
    // A scene kept in a cache keeps its streams across renderers: their buffers must follow the device.
    ASSERT_TRUE(Make(Parameters(32, 32)));
    EnDataStreamElementSet position;
    position.AddElement(EnDataStreamElement::F_FLOAT32_3);
    EnPointer<EnDataStream> spStatic(EnDataStreamFactory::Get()->Create(
        position, 4, EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ,
        EnDataStream::USAGE_VERTEX));
    EnDX9DataStream* stream = static_cast<EnDX9DataStream*>(spStatic.Get());
    f32* written = static_cast<f32*>(stream->Lock(EnDataStream::LOCK_WRITE));
    ASSERT_NE(nullptr, written);
    for (u32 i = 0; i < 12; ++i)
        written[i] = f32(i) + 0.5f;
    stream->Unlock(EnDataStream::LOCK_WRITE);
    stream->UpdateFromSystemCopy(false);
    ASSERT_NE(nullptr, stream->GetVertexBuffer());
    IDirect3DDevice9* firstDevice = m_spRenderer->GetD3DDevice();

    m_spRenderer = nullptr;
    ASSERT_TRUE(Make(Parameters(32, 32)));
    IDirect3DDevice9* secondDevice = m_spRenderer->GetD3DDevice();
    ASSERT_NE(firstDevice, secondDevice);
    stream->UpdateFromSystemCopy(false);
    IDirect3DVertexBuffer9* buffer = stream->GetVertexBuffer();
    ASSERT_NE(nullptr, buffer);
    IDirect3DDevice9* owner = nullptr;
    ASSERT_EQ(D3D_OK, buffer->GetDevice(&owner));
    EXPECT_EQ(secondDevice, owner);
    owner->Release();
    EXPECT_EQ(D3D_OK, secondDevice->SetStreamSource(0, buffer, 0, 12));
    // The bytes came along.
    void* bytes = nullptr;
    ASSERT_EQ(D3D_OK, buffer->Lock(0, 0, &bytes, D3DLOCK_READONLY));
    EXPECT_EQ(0.5f, static_cast<const f32*>(bytes)[0]);
    EXPECT_EQ(11.5f, static_cast<const f32*>(bytes)[11]);
    buffer->Unlock();
    // On the same device nothing is made again.
    stream->UpdateFromSystemCopy(false);
    EXPECT_EQ(buffer, stream->GetVertexBuffer());
    secondDevice->SetStreamSource(0, nullptr, 0, 0);
    spStatic = nullptr;
}

TEST_F(EnDX9Test, VolatileStreamsShareARingBuffer)
{
    ASSERT_TRUE(Make(Parameters(32, 32)));
    EnDataStreamFactory* factory = EnDataStreamFactory::Get();
    ASSERT_NE(nullptr, dynamic_cast<EnDX9DataStreamFactory*>(factory));
    EnDataStreamElementSet position;
    position.AddElement(EnDataStreamElement::F_FLOAT32_3);
    const u8 access = EnDataStream::ACCESS_CPU_WRITE_VOLATILE | EnDataStream::ACCESS_GPU_READ;
    EnPointer<EnDataStream> sp1(factory->Create(position, 10, access, EnDataStream::USAGE_VERTEX));
    EnPointer<EnDataStream> sp2(factory->Create(position, 20, access, EnDataStream::USAGE_VERTEX));
    EnDX9DataStream* s1 = static_cast<EnDX9DataStream*>(sp1.Get());
    EnDX9DataStream* s2 = static_cast<EnDX9DataStream*>(sp2.Get());
    EXPECT_EQ(EnDX9DataStream::POLICY_INTERLOCKED, s1->GetPolicy());
    EXPECT_EQ(2u, m_spRenderer->GetResetListSize());
    ASSERT_NE(nullptr, s1->Lock(EnDataStream::LOCK_WRITE));
    s1->Unlock(EnDataStream::LOCK_WRITE);
    s1->UpdateFromSystemCopy(false);
    s2->UpdateFromSystemCopy(false);
    EXPECT_EQ(s1->GetRecord(), s2->GetRecord());
    EXPECT_EQ(0u, s1->GetBufferOffset());
    EXPECT_EQ(u32(D3DLOCK_DISCARD), s1->GetLastLockFlags());
    EXPECT_EQ(120u, s2->GetBufferOffset());
    EXPECT_EQ(u32(D3DLOCK_NOOVERWRITE), s2->GetLastLockFlags());
    EXPECT_NE(nullptr, s1->GetVertexBuffer());
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    s1->UpdateFromSystemCopy(false);
    EXPECT_EQ(0u, s1->GetBufferOffset());
    EXPECT_EQ(u32(D3DLOCK_DISCARD), s1->GetLastLockFlags());
    EXPECT_FALSE(s1->EnableSystemMemoryCopy(false));

    EnDataStreamElementSet wide;
    wide.AddElement(EnDataStreamElement::F_FLOAT32_4);
    EnPointer<EnDataStream> spLarge(factory->Create(wide, 65536, access, EnDataStream::USAGE_VERTEX));
    EnDX9DataStream* large = static_cast<EnDX9DataStream*>(spLarge.Get());
    EXPECT_EQ(1048576u, large->GetSize());
    large->UpdateFromSystemCopy(false);
    ASSERT_NE(nullptr, large->GetRecord());
    EXPECT_EQ(1048576u, large->GetRecord()->m_uCapacity);
    EXPECT_EQ(nullptr, m_spRenderer->FindSharedRecord(false, 16));

    EnDataStreamElementSet bytes;
    bytes.AddElement(EnDataStreamElement::GetFormat(EnDataStreamElement::T_UINT8, 1, false));
    EnPointer<EnDataStream> spIndex(factory->Create(bytes, 6, EnDataStream::ACCESS_CPU_WRITE_STATIC,
                                                    EnDataStream::USAGE_VERTEX_INDEX));
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    static_cast<EnDX9DataStream*>(spIndex.Get())->UpdateFromSystemCopy(false);
    EXPECT_EQ(nullptr, static_cast<EnDX9DataStream*>(spIndex.Get())->GetIndexBuffer());
    EXPECT_EQ(1u, ZrTestCountLogAfter(ZrLogger::WARNING, before, "unknown format for index buffer"));
    sp1 = nullptr;
    sp2 = nullptr;
    spLarge = nullptr;
    spIndex = nullptr;
    EXPECT_EQ(0u, m_spRenderer->GetResetListSize());
}

// A reset takes the reset-list lock before the renderer lock; a thread holding the renderer lock that makes and
// drops a default-pool stream must not wait for the reset-list lock, or the two would deadlock.
TEST_F(EnDX9Test, AStreamMadeUnderTheRendererLockNeverWaitsForTheResetListLock)
{
    ASSERT_TRUE(Make(Parameters(32, 32)));
    EnDataStreamElementSet position;
    position.AddElement(EnDataStreamElement::F_FLOAT32_3);
    const u8 access = EnDataStream::ACCESS_CPU_WRITE_VOLATILE | EnDataStream::ACCESS_GPU_READ;
    std::promise<u32> listed;
    std::future<u32> done = listed.get_future();
    std::thread worker;
    std::future_status status;
    {
        std::lock_guard<std::recursive_mutex> resetting(m_spRenderer->GetResetListLock());
        worker = std::thread([&] {
            m_spRenderer->LockRenderer();
            EnPointer<EnDataStream> stream(
                EnDataStreamFactory::Get()->Create(position, 4, access, EnDataStream::USAGE_VERTEX));
            const u32 size = m_spRenderer->GetResetListSize();
            stream = nullptr;
            m_spRenderer->UnlockRenderer();
            listed.set_value(size);
        });
        // The bound only ends a failing run; a passing one never waits for it.
        status = done.wait_for(std::chrono::seconds(60));
    }
    worker.join();
    EXPECT_EQ(std::future_status::ready, status) << "the stream waited for the reset-list lock";
    EXPECT_EQ(1u, done.get());
    EXPECT_EQ(0u, m_spRenderer->GetResetListSize());
}

TEST_F(EnDX9Test, AStaticStreamRefusesASecondWrite)
{
    ASSERT_TRUE(Make(Parameters(32, 32)));
    EnDataStreamElementSet position;
    position.AddElement(EnDataStreamElement::F_FLOAT32_3);
    EnPointer<EnDataStream> sp(EnDataStreamFactory::Get()->Create(position, 4, EnDataStream::ACCESS_CPU_WRITE_STATIC,
                                                                   EnDataStream::USAGE_VERTEX));
    ASSERT_NE(nullptr, sp->Lock(EnDataStream::LOCK_WRITE));
    sp->Unlock(EnDataStream::LOCK_WRITE);
    EXPECT_EQ(nullptr, sp->Lock(EnDataStream::LOCK_WRITE));
    EXPECT_NE(nullptr, sp->Lock(EnDataStream::LOCK_WRITE | EnDataStream::LOCK_TOOL_WRITE));
    sp->Unlock(EnDataStream::LOCK_WRITE | EnDataStream::LOCK_TOOL_WRITE);
}

//-----------------------------------------------------------------------------
// render states and lights
//-----------------------------------------------------------------------------
TEST_F(EnDX9Test, RenderStatesFogCullAndBaseline)
{
    ASSERT_TRUE(Make(Parameters(32, 32)));
    EnDX9RenderStateCache* cache = m_spRenderer->GetRenderStateCache();
    IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
    EXPECT_EQ(0xFFFF7F00u, EnDX9RenderStateCache::PackColor(1.0f, 0.5f, 0.0f));
    EnPointer<EnFogProperty> spFog(new EnFogProperty);
    spFog->SetFog(true);
    spFog->SetFogColor(EnColor(1.0f, 0.5f, 0.0f));
    spFog->SetDepth(0.5f);
    cache->ApplyFog(*spFog);
    DWORD value = 0;
    device->GetRenderState(D3DRS_FOGCOLOR, &value);
    EXPECT_EQ(0xFFFF7F00u, value);
    spFog->SetFogFunction(EnFogProperty::FOG_VERTEX_ALPHA);
    cache->ApplyFog(*spFog);
    device->GetRenderState(D3DRS_FOGENABLE, &value);
    EXPECT_EQ(0u, value);
    EnPointer<EnStencilProperty> spStencil(new EnStencilProperty);
    spStencil->SetFlags(u16((spStencil->GetFlags() & ~0xC00) | (EnStencilProperty::DRAW_BOTH << 10)));
    for (u32 swap : {0u, 1u}) {
        cache->SetLeftRightSwap(swap);
        cache->ApplyStencil(*spStencil);
        device->GetRenderState(D3DRS_CULLMODE, &value);
        EXPECT_EQ(u32(D3DCULL_NONE), value) << swap;
    }
    // A redundant set makes no call; the baseline again leaves stage 0 modulating.
    const u32 before = ZrD3D9CountCalls(device, ZR_D3D9_CALL_SET_RENDER_STATE);
    cache->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    EXPECT_EQ(before, ZrD3D9CountCalls(device, ZR_D3D9_CALL_SET_RENDER_STATE));
    cache->InitRenderStates();
    cache->InitRenderStates();
    ZrD3D9CallRecord calls[ZR_D3D9_CALL_RING];
    const u32 n = ZrD3D9GetCalls(device, calls, ZR_D3D9_CALL_RING);
    u32 colorOp = 0;
    for (u32 i = 0; i < n; ++i)
        if (calls[i].m_eCall == ZR_D3D9_CALL_SET_STAGE_STATE && calls[i].m_uA == 0 && calls[i].m_uB == D3DTSS_COLOROP)
            colorOp = calls[i].m_uC;
    EXPECT_EQ(u32(D3DTOP_MODULATE), colorOp);
}

TEST_F(EnDX9Test, TenPointLightsEnableEightAndAmbientsClamp)
{
    ASSERT_TRUE(Make(Parameters(32, 32)));
    EnDX9LightManager* lights = m_spRenderer->GetLightManager();
    EnPointer<EnDynamicEffectState> spState(new EnDynamicEffectState);
    std::vector<EnPointer<EnPointLight>> points;
    for (u32 i = 0; i < 10; ++i) {
        points.emplace_back(new EnPointLight);
        spState->AddEffect(points.back());
    }
    EnPointer<EnAmbientLight> spGrey(new EnAmbientLight), spRed(new EnAmbientLight);
    spGrey->SetAmbientColor(EnColor(0.5f, 0.5f, 0.5f));
    spRed->SetAmbientColor(EnColor(0.75f, 0.0f, 0.0f));
    spState->AddEffect(spGrey);
    spState->AddEffect(spRed);
    // Lighting mode 1 (emissive, ambient and diffuse), source ignore.
    lights->ApplyLighting(spState, 0, false, 0x8);
    EXPECT_EQ(8u, lights->GetActiveCount());
    IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
    u32 enabled = 0;
    for (u32 i = 0; i < 10; ++i) {
        const EnDX9LightManager::Entry* entry = lights->FindEntry(points[i]);
        BOOL on = 0;
        if (entry && SUCCEEDED(device->GetLightEnable(entry->m_uIndex, &on)) && on)
            ++enabled;
    }
    EXPECT_EQ(8u, enabled);
    DWORD ambient = 0;
    device->GetRenderState(D3DRS_AMBIENT, &ambient);
    EXPECT_EQ(0xFFFF7F7Fu, ambient);
    // A dimmed light is skipped; the same state twice sends nothing new.
    points[0]->SetDimmer(0.005f);
    lights->DisableActiveLights();
    lights->ApplyLighting(spState, 0, false, 0x8);
    EXPECT_EQ(8u, lights->GetActiveCount());
    lights->ReleaseAllLights();
    EXPECT_EQ(0u, lights->GetActiveCount());
}

TEST_F(EnDX9Test, ALightReachesItsEntryThroughItsLink)
{
    ASSERT_TRUE(Make(Parameters(32, 32)));
    EnDX9LightManager* lights = m_spRenderer->GetLightManager();
    IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
    EnPointer<EnDynamicEffectState> spState(new EnDynamicEffectState);
    EnPointer<EnPointLight> spLight(new EnPointLight);
    spState->AddEffect(spLight);
    lights->ApplyLighting(spState, 0, false, 0x8);
    const EnDX9LightManager::Entry* entry = lights->FindEntry(spLight);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(entry, spLight->GetRendererData());
    const u32 index = entry->m_uIndex;
    // An unchanged light is not sent again; an edited one is, under the same index.
    const u32 sent = ZrD3D9CountCalls(device, ZR_D3D9_CALL_SET_LIGHT);
    lights->DisableActiveLights();
    lights->ApplyLighting(spState, 0, false, 0x8);
    EXPECT_EQ(sent, ZrD3D9CountCalls(device, ZR_D3D9_CALL_SET_LIGHT));
    spLight->SetDiffuseColor(EnColor(1.0f, 0.0f, 0.0f));
    lights->DisableActiveLights();
    lights->ApplyLighting(spState, 0, false, 0x8);
    EXPECT_EQ(sent + 1, ZrD3D9CountCalls(device, ZR_D3D9_CALL_SET_LIGHT));
    EXPECT_EQ(index, lights->FindEntry(spLight)->m_uIndex);
    // A clone starts without an entry of its own rather than sharing the original's.
    EnPointer<EnPointLight> spClone(static_cast<EnPointLight*>(spLight->Clone()));
    EXPECT_EQ(nullptr, spClone->GetRendererData());
    // A dying light purges itself: the manager forgets it and its index is free again.
    spState->RemoveEffect(spLight);
    spLight = nullptr;
    EXPECT_EQ(0u, lights->GetActiveCount());
    EnPointer<EnDynamicEffectState> spOther(new EnDynamicEffectState);
    spOther->AddEffect(spClone);
    lights->ApplyLighting(spOther, 0, false, 0x8);
    ASSERT_NE(nullptr, lights->FindEntry(spClone));
    EXPECT_EQ(1u, lights->GetActiveCount());
    // A reset unlinks every light.
    lights->ReleaseAllLights();
    EXPECT_EQ(nullptr, spClone->GetRendererData());
    // The renderer's end unlinks the lights it still holds.
    lights->DisableActiveLights();
    lights->ApplyLighting(spOther, 0, false, 0x8);
    EXPECT_NE(nullptr, spClone->GetRendererData());
    m_spRenderer = nullptr;
    EXPECT_EQ(nullptr, spClone->GetRendererData());
}

TEST_F(EnDX9Test, AMaterialEditedInPlaceIsSentAgain)
{
    ASSERT_TRUE(Make(Parameters(32, 32)));
    EnDX9RenderStateCache* cache = m_spRenderer->GetRenderStateCache();
    IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
    EnPointer<EnMaterialProperty> spMaterial(new EnMaterialProperty), spOther(new EnMaterialProperty);
    auto sends = [&] { return ZrD3D9CountCalls(device, ZR_D3D9_CALL_SET_MATERIAL); };
    const u32 before = sends();
    cache->ApplyMaterial(*spMaterial);
    EXPECT_EQ(before + 1, sends());
    ASSERT_NE(nullptr, spMaterial->GetRendererData());
    cache->ApplyMaterial(*spMaterial);
    EXPECT_EQ(before + 1, sends());
    // The same property, its colour changed: the device gets the new colour.
    spMaterial->SetDiffuseColor(EnColor(1.0f, 0.25f, 0.0f));
    spMaterial->SetAlpha(0.5f);
    cache->ApplyMaterial(*spMaterial);
    EXPECT_EQ(before + 2, sends());
    const EnDX9RenderStateCache::MaterialRecord* record = cache->GetCurrentMaterialRecord();
    ASSERT_NE(nullptr, record);
    EXPECT_FLOAT_EQ(1.0f, record->m_kMaterial.Diffuse.r);
    EXPECT_FLOAT_EQ(0.25f, record->m_kMaterial.Diffuse.g);
    EXPECT_FLOAT_EQ(0.5f, record->m_kMaterial.Diffuse.a);
    EXPECT_FLOAT_EQ(0.5f, record->m_kMaterial.Ambient.a);
    // Switching between two unchanged properties sends each switch.
    cache->ApplyMaterial(*spOther);
    cache->ApplyMaterial(*spMaterial);
    EXPECT_EQ(before + 4, sends());
    // A purged current property is forgotten: the next one is sent even if it reuses the memory.
    spOther = nullptr;
    spMaterial = nullptr;
    EXPECT_EQ(nullptr, cache->GetCurrentMaterialRecord());
    EnPointer<EnMaterialProperty> spNew(new EnMaterialProperty);
    cache->ApplyMaterial(*spNew);
    EXPECT_EQ(before + 5, sends());
    // The baseline makes the default property current again, to be sent on its first use.
    cache->InitRenderStates();
    const EnMaterialProperty* defaults =
        static_cast<const EnMaterialProperty*>(EnPropertyState::GetDefault(EnProperty::MATERIAL));
    ASSERT_NE(nullptr, defaults);
    EXPECT_EQ(defaults->GetRendererData(), cache->GetCurrentMaterialRecord());
    cache->ApplyMaterial(*defaults);
    EXPECT_EQ(before + 6, sends());
    // The renderer's end unhooks the records it made.
    m_spRenderer = nullptr;
    EXPECT_EQ(nullptr, spNew->GetRendererData());
    EXPECT_EQ(nullptr, defaults->GetRendererData());
}

//-----------------------------------------------------------------------------
// clears, screenshots and the camera
//-----------------------------------------------------------------------------
TEST_F(EnDX9Test, ViewportClearsItsRectangle)
{
    ASSERT_TRUE(Make(Parameters(640, 480)));
    m_spRenderer->SetBackgroundColor(EnColor(0.0f, 0.0f, 1.0f));
    ClearFrame();
    m_spRenderer->SetBackgroundColor(EnColor(1.0f, 0.5f, 0.0f));
    const EnRectF quarter{0.5f, 1.0f, 1.0f, 0.5f};
    m_spRenderer->ClearBuffer(&quarter, EnRenderer::CLEAR_BACKBUFFER);
    EndFrame();
    struct Row
    {
        u32 m_uX, m_uY;
        bool m_bCleared;
    };
    const Row rows[] = {{320, 0, true}, {639, 239, true}, {319, 0, false}, {320, 240, false}, {0, 479, false}};
    for (const Row& row : rows) {
        EnRectU one{row.m_uX, row.m_uX + 1, row.m_uY, row.m_uY + 1};
        EnPointer<EnPixelData> sp(m_spRenderer->TakeScreenShot(&one, nullptr));
        ASSERT_NE(nullptr, sp.Get());
        const u8* p = sp->GetPixels();
        EXPECT_EQ(row.m_bCleared ? 0x00 : 0xFF, p[0]) << row.m_uX << "," << row.m_uY;
        EXPECT_EQ(row.m_bCleared ? 0xFF : 0x00, p[2]) << row.m_uX << "," << row.m_uY;
    }
    EnColorA c;
    m_spRenderer->GetBackgroundColor(c);
    EXPECT_FLOAT_EQ(1.0f, c.m_fA);
    EXPECT_FLOAT_EQ(127.0f / 255.0f, c.m_fG);
}

TEST_F(EnDX9Test, ScreenshotAreasAndFiles)
{
    ASSERT_TRUE(Make(Parameters(640, 480)));
    m_spRenderer->SetBackgroundColor(EnColor(1.0f, 0.5f, 0.0f));
    ClearFrame();
    EndFrame();
    EnRectU whole{0, 640, 0, 480};
    EnPointer<EnPixelData> sp(m_spRenderer->TakeScreenShot(&whole, nullptr));
    ASSERT_NE(nullptr, sp.Get());
    EXPECT_EQ(640u, sp->GetWidth());
    EXPECT_EQ(480u, sp->GetHeight());
    const EnRectU outside{700, 800, 0, 10}, backwards{10, 5, 0, 10}, upside{0, 10, 8, 2};
    for (const EnRectU& area : {outside, backwards, upside})
        EXPECT_EQ(nullptr, m_spRenderer->TakeScreenShot(&area, nullptr));

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "btv_dx9_shots" / "deeper";
    std::filesystem::remove_all(dir.parent_path());
    const std::string png = (dir / "shot.png").string();
    ASSERT_TRUE(m_spRenderer->SaveScreenShot(png.c_str(), 1));
    std::ifstream in(png, std::ios::binary);
    std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(0, std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(640u, u32(bytes[16] << 24 | bytes[17] << 16 | bytes[18] << 8 | bytes[19]));
    EXPECT_EQ(480u, u32(bytes[20] << 24 | bytes[21] << 16 | bytes[22] << 8 | bytes[23]));
    const std::string other = (dir.parent_path() / "none" / "shot.bmp").string();
    EXPECT_FALSE(m_spRenderer->SaveScreenShot(other.c_str(), 3));
    EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "none"));
    std::filesystem::remove_all(dir.parent_path());
}

TEST_F(EnDX9Test, CameraMatricesAndViewports)
{
    ASSERT_TRUE(Make(Parameters(640, 480)));
    const EnPoint3 e(1.0f, 2.0f, 3.0f), d(0.0f, 0.0f, 1.0f), u(0.0f, 1.0f, 0.0f), r(1.0f, 0.0f, 0.0f);
    m_spRenderer->Do_SetCameraData(e, d, u, r, EnFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100.0f, false),
                                   EnRectF{0.0f, 0.5f, 1.0f, 0.5f});
    const D3DMATRIX& p = m_spRenderer->GetProjectionMatrix();
    EXPECT_FLOAT_EQ(1.0f, p._11);
    EXPECT_FLOAT_EQ(1.0f, p._22);
    EXPECT_FLOAT_EQ(100.0f / 99.0f, p._33);
    EXPECT_FLOAT_EQ(-100.0f / 99.0f, p._43);
    EXPECT_FLOAT_EQ(1.0f, p._34);
    EXPECT_FLOAT_EQ(0.0f, p._44);
    D3DVIEWPORT9 vp;
    m_spRenderer->GetD3DDevice()->GetViewport(&vp);
    EXPECT_EQ(0u, vp.X);
    EXPECT_EQ(0u, vp.Y);
    EXPECT_EQ(320u, vp.Width);
    EXPECT_EQ(240u, vp.Height);
    EnPoint3 e2, d2, u2, r2;
    EnFrustum f2;
    EnRectF v2;
    m_spRenderer->Do_GetCameraData(e2, d2, u2, r2, f2, v2);
    EXPECT_FLOAT_EQ(3.0f, e2.m_fZ);
    EXPECT_FLOAT_EQ(1.0f, d2.m_fZ);
    EXPECT_FLOAT_EQ(100.0f, f2.m_fFar);
    EXPECT_FLOAT_EQ(0.5f, v2.m_fRight);
    EXPECT_TRUE(m_spRenderer->SetInvertedWinding(true));
    EXPECT_TRUE(m_spRenderer->GetInvertedWinding());
    m_spRenderer->Do_SetCameraData(e, d, u, r, EnFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100.0f, false),
                                   EnRectF{0.0f, 1.0f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(-1.0f, m_spRenderer->GetProjectionMatrix()._11);
    m_spRenderer->SetInvertedWinding(false);
    m_spRenderer->Do_SetCameraData(e, d, u, r, EnFrustum(0.0f, 640.0f, 480.0f, 0.0f, 0.0f, 1.0f, true),
                                   EnRectF{0.0f, 1.0f, 1.0f, 0.0f});
    const D3DMATRIX& o = m_spRenderer->GetProjectionMatrix();
    EXPECT_FLOAT_EQ(2.0f / 640.0f, o._11);
    EXPECT_FLOAT_EQ(-1.0f, o._41);
    EXPECT_FLOAT_EQ(-1.0f, o._42);
    EXPECT_FLOAT_EQ(1.0f, o._33);
    EXPECT_FLOAT_EQ(1.0f, o._44);
}

//-----------------------------------------------------------------------------
// the first picture
//-----------------------------------------------------------------------------
namespace
{
struct TexturedVertex
{
    float x, y, z, rhw;
    D3DCOLOR c;
    float u, v;
};

// A 2 x 2 texture (red, green / blue, white), point-filtered, on a quad over the central 128 x 128 of 256 x 256.
void DrawQuad(IDirect3DDevice9* device, IDirect3DTexture9** made)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, EnDX9Renderer::GetManagedPool(), &texture,
                                            nullptr));
    D3DLOCKED_RECT locked;
    ASSERT_EQ(D3D_OK, texture->LockRect(0, &locked, nullptr, 0));
    const u32 texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    for (u32 y = 0; y < 2; ++y)
        std::memcpy(static_cast<u8*>(locked.pBits) + y * u32(locked.Pitch), texels + y * 2, 8);
    texture->UnlockRect(0);
    device->SetTexture(0, texture);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    const float a = 64.0f - 0.5f, b = 192.0f - 0.5f;
    const TexturedVertex quad[4] = {{a, a, 0, 1, 0xFFFFFFFF, 0, 0},
                                    {b, a, 0, 1, 0xFFFFFFFF, 1, 0},
                                    {a, b, 0, 1, 0xFFFFFFFF, 0, 1},
                                    {b, b, 0, 1, 0xFFFFFFFF, 1, 1}};
    ASSERT_EQ(D3D_OK, device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TexturedVertex)));
    *made = texture;
}

bool Near(u8 a, u8 b) { return (a > b ? a - b : b - a) <= 2; }
} // namespace

TEST_F(EnDX9Test, FirstPictureOnTheRecordingDevice)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_TRUE(ZrPlatformVideoStart());
    ZrPlatformWindow* window = ZrPlatformCreateWindow("first", 0, 0, 256, 256);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(Make(Parameters(256, 256, window)));
    m_spRenderer->SetBackgroundColor(EnColor(1.0f, 0.5f, 0.0f));
    ClearFrame();
    EnPointer<EnPixelData> sp(m_spRenderer->TakeScreenShot(nullptr, nullptr));
    ExpectAll(sp, 255, 127, 0);
    IDirect3DTexture9* texture = nullptr;
    DrawQuad(m_spRenderer->GetD3DDevice(), &texture);
    ZrD3D9CallRecord calls[4];
    const u32 n = ZrD3D9GetCalls(m_spRenderer->GetD3DDevice(), calls, 4);
    ASSERT_GE(n, 1u);
    const ZrD3D9CallRecord& draw = calls[n - 1];
    EXPECT_EQ(u32(ZR_D3D9_CALL_DRAW), draw.m_eCall);
    EXPECT_EQ(u32(D3DPT_TRIANGLESTRIP), draw.m_uA);
    EXPECT_EQ(2u, draw.m_uB);
    EXPECT_EQ(u32(D3DTOP_MODULATE), draw.m_kStates.m_uColorOp0);
    EXPECT_EQ(u32(D3DCULL_NONE), draw.m_kStates.m_uCullMode);
    EXPECT_NE(nullptr, draw.m_kStates.m_pTexture0);
    EndFrame();
    // The recording device draws nothing: the picture stays the clear colour.
    sp = m_spRenderer->TakeScreenShot(nullptr, nullptr);
    ExpectAll(sp, 255, 127, 0);
    texture->Release();
    m_spRenderer = nullptr;
    ZrPlatformDestroyWindow(window);
    ZrPlatformVideoStop();
}

TEST_F(EnDX9Test, FirstPictureOnTheOpenGLDevice)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_TRUE(ZrPlatformVideoStart());
    ASSERT_TRUE(ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("gl")));
    ASSERT_EQ(ZR_D3D9_DEVICE_GL, EnDX9Renderer::ChooseDevice());
    ZrPlatformWindow* window = ZrPlatformCreateWindow("first", 0, 0, 256, 256);
    ZrPlatformSetOpenGLWindows(false);
    ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("auto"));
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(Make(Parameters(256, 256, window)));
    EXPECT_NE(std::string::npos, std::string(m_spRenderer->GetDriverDescription()).find("OpenGL"));
    m_spRenderer->SetBackgroundColor(EnColor(1.0f, 0.5f, 0.0f));
    ClearFrame();
    EnPointer<EnPixelData> sp(m_spRenderer->TakeScreenShot(nullptr, nullptr));
    ExpectAll(sp, 255, 127, 0);
    IDirect3DTexture9* texture = nullptr;
    DrawQuad(m_spRenderer->GetD3DDevice(), &texture);
    sp = m_spRenderer->TakeScreenShot(nullptr, nullptr);
    ASSERT_NE(nullptr, sp.Get());
    struct Probe
    {
        u32 m_uX, m_uY;
        u8 m_uR, m_uG, m_uB;
    };
    const Probe probes[] = {{96, 96, 255, 0, 0},     {160, 96, 0, 255, 0},   {96, 160, 0, 0, 255},
                            {160, 160, 255, 255, 255}, {63, 128, 255, 127, 0}, {192, 128, 255, 127, 0},
                            {128, 63, 255, 127, 0},  {128, 192, 255, 127, 0}, {64, 64, 255, 0, 0},
                            {191, 191, 255, 255, 255}};
    for (const Probe& probe : probes) {
        const u8* p = sp->GetPixels() + (probe.m_uY * 256 + probe.m_uX) * 4;
        EXPECT_TRUE(Near(p[2], probe.m_uR) && Near(p[1], probe.m_uG) && Near(p[0], probe.m_uB))
            << probe.m_uX << "," << probe.m_uY << ": " << u32(p[2]) << " " << u32(p[1]) << " " << u32(p[0]);
    }
    if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR")) {
        const std::string path = std::string(dir) + "/first_picture_gl.png";
        EXPECT_TRUE(m_spRenderer->SaveScreenShot(path.c_str(), 1));
    }
    EndFrame();
    texture->Release();
    m_spRenderer = nullptr;
    ZrPlatformDestroyWindow(window);
    ZrPlatformVideoStop();
}

// The Direct3D 10 renderer's lit, textured quad (its mesh tests) drawn through Direct3D 9: the standard material's
// generated programs, its base map sampled and lit by an ambient light of 0.25 and a directional light of 0.5 shining
// straight at it. Inside the quad every pixel is the texel times 0.75, outside the clear, as on Direct3D 10.
TEST_F(EnDX9Test, TheStandardMaterialDrawsALitTexturedQuadOnTheOpenGLDeviceAsDirect3D10Does)
{
    constexpr u32 W = 64, H = 32;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_TRUE(ZrPlatformVideoStart());
    ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_GL);
    ZrPlatformSetOpenGLWindows(true);
    ZrPlatformWindow* window = ZrPlatformCreateWindow("standard quad", 0, 0, W, H);
    ZrPlatformSetOpenGLWindows(false);
    ASSERT_NE(nullptr, window);
    const bool bOwnTables = EnShaderConstantMap::GetPredefinedMappingCount() == 0;
    if (bOwnTables)
        EnShaderConstantMap::CreatePredefinedMappings();
    ASSERT_TRUE(Make(Parameters(W, H, window)));

    // The quad over x 0.25..0.75, y 0.25..0.75 at z 0, facing the camera, in one submesh.
    EnPointer<EnMesh> spMesh = new EnMesh;
    const f32 afQuad[12] = {0.25f, 0.75f, 0, 0.75f, 0.75f, 0, 0.25f, 0.25f, 0, 0.75f, 0.25f, 0};
    const f32 afNormals[12] = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
    const f32 afUV[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    const u16 auIndices[6] = {0, 2, 1, 2, 3, 1};
    const u8 uAccess = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;
    spMesh->AddStream(EnRenderObject::GetCommonSemanticName(1), 0, EnDataStreamElement::F_FLOAT32_3, 4, uAccess,
                      EnDataStream::USAGE_VERTEX, afQuad);
    spMesh->AddStream(EnRenderObject::GetCommonSemanticName(2), 0, EnDataStreamElement::F_FLOAT32_3, 4, uAccess,
                      EnDataStream::USAGE_VERTEX, afNormals);
    spMesh->AddStream(EnRenderObject::GetCommonSemanticName(5), 0, EnDataStreamElement::F_FLOAT32_2, 4, uAccess,
                      EnDataStream::USAGE_VERTEX, afUV);
    EnDataStreamRef* pkIndex =
        spMesh->AddStream(EnRenderObject::GetCommonSemanticName(16), 0, EnDataStreamElement::F_UINT16_1, 6, uAccess,
                          EnDataStream::USAGE_VERTEX_INDEX, auIndices);
    spMesh->SetSubmeshCount(1);
    pkIndex->BindRegionToSubmesh(0, {0, 6});
    spMesh->SetPrimitiveType(EnMesh::PRIMITIVE_TRIANGLES);

    const u8 auTexel[4] = {200, 120, 40, 255};
    EnPointer<EnImageConverter> spConverter = EnImageConverter::GetImageConverter();
    EnImageConverter::SetImageConverter(new EnDevImageConverter);
    EnPointer<EnPixelData> spPixels = new EnPixelData(4, 4, EnPixelFormat::RGBA32, 1, 1);
    for (u32 i = 0; i < 16; ++i)
        for (u32 c = 0; c < 4; ++c)
            spPixels->GetPixels()[i * 4 + c] = auTexel[c];
    EnPointer<EnSourceTexture> spTexture = EnSourceTexture::Create(spPixels, EnTexture::ms_kDefaultPreferences);
    EnImageConverter::SetImageConverter(spConverter);
    ASSERT_NE(nullptr, spTexture);
    EnPointer<EnTexturingProperty> spTexturing = new EnTexturingProperty();
    spTexturing->SetMap(EnTexturingProperty::BASE_INDEX, new EnTexturingProperty::Map(spTexture, 0));
    EnPointer<EnMaterialProperty> spColours = new EnMaterialProperty();
    spColours->SetAmbientColor(EnColor(1, 1, 1));
    spColours->SetDiffuseColor(EnColor(1, 1, 1));
    spColours->SetSpecularColor(EnColor(0, 0, 0));
    spColours->SetEmittance(EnColor(0, 0, 0));
    EnPointer<EnPropertyState> spState = new EnPropertyState();
    spState->SetProperty(spTexturing);
    spState->SetProperty(spColours);
    spMesh->SetPropertyState(spState);
    EnPointer<EnDirectionalLight> spSun = new EnDirectionalLight();
    EnMatrix3 kTurn;
    kTurn.MakeRotation(1.5707963f, 0, 1, 0);
    spSun->SetRotate(kTurn);
    spSun->SetDiffuseColor(EnColor(0.5f, 0.5f, 0.5f));
    spSun->SetAmbientColor(EnColor(0, 0, 0));
    spSun->SetSpecularColor(EnColor(0, 0, 0));
    spSun->Update(0.0f);
    EnPointer<EnAmbientLight> spAmbient = new EnAmbientLight();
    spAmbient->SetAmbientColor(EnColor(0.25f, 0.25f, 0.25f));
    spAmbient->SetDiffuseColor(EnColor(0, 0, 0));
    spAmbient->SetSpecularColor(EnColor(0, 0, 0));
    spAmbient->Update(0.0f);
    EnPointer<EnDynamicEffectState> spEffects = new EnDynamicEffectState();
    spEffects->AddEffect(spSun);
    spEffects->AddEffect(spAmbient);
    spMesh->SetEffectState(spEffects);
    const std::filesystem::path kCache = std::filesystem::temp_directory_path() / "btv_dx9_standard_quad";
    std::filesystem::remove_all(kCache);
    EnPointer<EnStandardMaterial> spMaterial = new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary(), false);
    m_spRenderer->SetupProgramCache(spMaterial, 0, kCache.string().c_str());
    ASSERT_TRUE(EnMaterialInstanceList::ApplyAndActivateMaterial(spMesh, spMaterial, 0));

    m_spRenderer->SetBackgroundColor(EnColor(0.0f, 0.0f, 0.25f));
    ClearFrame();
    const EnFrustum kFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 0.5f, 10.0f, true);
    m_spRenderer->SetCameraData(EnPoint3(0.5f, 0.5f, -1.0f), EnPoint3(0, 0, 1), EnPoint3(0, 1, 0),
                                EnPoint3(1, 0, 0), kFrustum, EnRectF{0.0f, 1.0f, 1.0f, 0.0f});
    spMesh->RenderImmediate(m_spRenderer);
    EnPointer<EnPixelData> spShot(m_spRenderer->TakeScreenShot(nullptr, nullptr));
    ASSERT_NE(nullptr, spShot.Get());
    if (const char* dir = std::getenv("BTV_DX9_SHOT_DIR")) {
        EXPECT_TRUE(m_spRenderer->SaveScreenShot((std::string(dir) + "/dx9_standard_lit_textured_quad.png").c_str(), 1));
    }
    EndFrame();
    // Bytes B, G, R; the quad covers pixels 16..47 by 8..23.
    u32 uInside = 0, uWrong = 0;
    for (u32 y = 0; y < H; ++y)
        for (u32 x = 0; x < W; ++x) {
            const u8* p = spShot->GetPixels() + (y * W + x) * 4;
            const bool bInside = x >= 17 && x < 47 && y >= 9 && y < 23;
            const bool bOutside = x < 15 || x >= 49 || y < 7 || y >= 25;
            if (!bInside && !bOutside)
                continue;
            const double afWant[3] = {bInside ? auTexel[0] * 0.75 : 0.0, bInside ? auTexel[1] * 0.75 : 0.0,
                                      bInside ? auTexel[2] * 0.75 : 64.0};
            bool bBad = false;
            for (u32 c = 0; c < 3; ++c)
                bBad |= std::abs(double(p[2 - c]) - afWant[c]) > 2.0;
            if (bBad && uWrong++ < 4)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << u32(p[2]) << " " << u32(p[1]) << " "
                              << u32(p[0]);
            uInside += bInside ? 1 : 0;
        }
    EXPECT_EQ(0u, uWrong);
    EXPECT_GT(uInside, 0u);
    EnMaterialInstanceList::RemoveMaterial(spMesh, spMaterial);
    std::filesystem::remove_all(kCache);
    spMesh = nullptr;
    spMaterial = nullptr;
    m_spRenderer = nullptr;
    if (bOwnTables)
        EnShaderConstantMap::DestroyPredefinedMappings();
    ZrPlatformDestroyWindow(window);
    ZrPlatformVideoStop();
}
