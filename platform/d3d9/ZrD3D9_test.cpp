// ZrD3D9_test: the device interface, each device rule on both devices (the recording one and the OpenGL one,
// offscreen): creation rules, the reset rule, lock rules, the call ring, clears and read-backs; on the OpenGL device
// a textured quad and culling too.
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "platform/d3d9/ZrD3DX.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct Scope
{
    Scope() { ZrD3D9ResetHooks(); }
    ~Scope()
    {
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
    }
};

D3DPRESENT_PARAMETERS Windowed(u32 w, u32 h, HWND window)
{
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = w;
    p.BackBufferHeight = h;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = window;
    p.Windowed = 1;
    p.EnableAutoDepthStencil = 1;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    return p;
}

IDirect3DDevice9* MakeDevice(IDirect3D9* d3d, u32 w, u32 h, HWND window = nullptr)
{
    D3DPRESENT_PARAMETERS p = Windowed(w, h, window);
    IDirect3DDevice9* device = nullptr;
    EXPECT_EQ(D3D_OK, d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device));
    return device;
}

u32 PixelAt(IDirect3DDevice9* device, IDirect3DSurface9* surface, u32 x, u32 y)
{
    D3DSURFACE_DESC d;
    surface->GetDesc(&d);
    IDirect3DSurface9* copy = nullptr;
    EXPECT_EQ(D3D_OK, device->CreateOffscreenPlainSurface(d.Width, d.Height, d.Format, D3DPOOL_SYSTEMMEM, &copy, nullptr));
    EXPECT_EQ(D3D_OK, device->GetRenderTargetData(surface, copy));
    D3DLOCKED_RECT locked;
    EXPECT_EQ(D3D_OK, copy->LockRect(&locked, nullptr, D3DLOCK_READONLY));
    u32 v;
    std::memcpy(&v, static_cast<u8*>(locked.pBits) + y * u32(locked.Pitch) + x * 4, 4);
    copy->UnlockRect();
    copy->Release();
    return v;
}

struct GlScope
{
    GlScope()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        m_bVideo = ZrPlatformVideoStart();
        ZrPlatformSetOpenGLWindows(true);
        if (m_bVideo)
            m_pWindow = ZrPlatformCreateWindow("d3d9", 0, 0, 64, 64);
        ZrPlatformSetOpenGLWindows(false);
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_GL);
    }
    ~GlScope()
    {
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        if (m_pWindow)
            ZrPlatformDestroyWindow(m_pWindow);
        if (m_bVideo)
            ZrPlatformVideoStop();
    }
    bool m_bVideo = false;
    ZrPlatformWindow* m_pWindow = nullptr;
};

// The device tests run on both devices behind the one front: the recording device and the OpenGL one (offscreen).
class ZrD3D9DeviceTest : public ::testing::TestWithParam<EZrD3D9DeviceKind>
{
protected:
    void SetUp() override
    {
        if (GetParam() == ZR_D3D9_DEVICE_GL) {
            m_pGl = std::make_unique<GlScope>();
            ASSERT_NE(nullptr, m_pGl->m_pWindow);
        }
        ZrD3D9SetDeviceKind(GetParam());
    }
    HWND Window() const { return m_pGl ? m_pGl->m_pWindow : nullptr; }
    IDirect3DDevice9* Make(IDirect3D9* d3d, u32 w, u32 h) { return MakeDevice(d3d, w, h, Window()); }
    D3DPRESENT_PARAMETERS Parameters(u32 w, u32 h) const { return Windowed(w, h, Window()); }

    Scope m_kScope;
    std::unique_ptr<GlScope> m_pGl;
};

std::string DeviceName(const ::testing::TestParamInfo<EZrD3D9DeviceKind>& info)
{
    return info.param == ZR_D3D9_DEVICE_GL ? "OpenGL" : "Recording";
}
} // namespace

TEST(ZrD3D9Test, ModuleHooksAndTheDirect3DObject)
{
    Scope scope;
    ZrD3D9Module module;
    ASSERT_TRUE(ZrD3D9LoadModule(&module));
    EXPECT_NE(nullptr, module.m_pfnCreate9);
    EXPECT_NE(nullptr, module.m_pfnCreate9Ex);
    ZrD3D9GetHooks().m_bCreate9ExAbsent = true;
    ASSERT_TRUE(ZrD3D9LoadModule(&module));
    EXPECT_EQ(nullptr, module.m_pfnCreate9Ex);
    ZrD3D9GetHooks().m_bModuleAbsent = true;
    EXPECT_FALSE(ZrD3D9LoadModule(&module));
    EXPECT_EQ(nullptr, Direct3DCreate9(31));

    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(nullptr, d3d);
    void* ex = nullptr;
    EXPECT_EQ(E_NOINTERFACE, d3d->QueryInterface(IID_IDirect3D9Ex, &ex));
    EXPECT_EQ(1u, d3d->GetAdapterCount());
    EXPECT_FALSE(SUCCEEDED(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_SURFACE,
                                                  D3DFORMAT(MAKEFOURCC('I', 'N', 'S', 'T')))));
    EXPECT_EQ(D3D_OK, d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D24S8));
    DWORD levels = 0;
    EXPECT_EQ(D3D_OK, d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 1, D3DMULTISAMPLE_TYPE(5),
                                                      &levels));
    EXPECT_EQ(2u, levels);
    d3d->Release();
    EXPECT_EQ(0u, ZrD3D9LiveObjects(ZR_D3D9_OBJECT_DIRECT3D));
}

TEST_P(ZrD3D9DeviceTest, CreationFollowsTheCapsAndTheInjectedFailures)
{
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS p = Parameters(64, 64);
    IDirect3DDevice9* device = nullptr;
    ZrD3D9GetHooks().m_eCapsProfile = ZR_D3D9_CAPS_NO_HWVP;
    EXPECT_EQ(D3DERR_INVALIDCALL,
              d3d->CreateDevice(0, D3DDEVTYPE_HAL, Window(),
                                D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device));
    EXPECT_EQ(D3DERR_INVALIDCALL,
              d3d->CreateDevice(0, D3DDEVTYPE_HAL, Window(), D3DCREATE_MIXED_VERTEXPROCESSING, &p, &device));
    EXPECT_EQ(D3D_OK, d3d->CreateDevice(0, D3DDEVTYPE_HAL, Window(), D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device));
    ASSERT_NE(nullptr, device);
    device->Release();
    // Too many back buffers: the count is lowered and the call fails once.
    p.BackBufferCount = 7;
    EXPECT_EQ(D3DERR_INVALIDCALL,
              d3d->CreateDevice(0, D3DDEVTYPE_HAL, Window(), D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device));
    EXPECT_EQ(3u, p.BackBufferCount);
    ZrD3D9GetHooks().m_uFailCreateDevice = 1;
    EXPECT_EQ(D3DERR_NOTAVAILABLE,
              d3d->CreateDevice(0, D3DDEVTYPE_HAL, Window(), D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device));
    EXPECT_EQ(D3D_OK, d3d->CreateDevice(0, D3DDEVTYPE_HAL, Window(), D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device));
    device->Release();
    d3d->Release();
    EXPECT_EQ(0u, ZrD3D9LiveObjects(ZR_D3D9_OBJECT_DEVICE));
}

TEST_P(ZrD3D9DeviceTest, ResetRefusesWhileADefaultPoolResourceLives)
{
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = Make(d3d, 32, 32);
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &vb, nullptr));
    IDirect3DVertexBuffer9* managed = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &managed, nullptr));
    D3DPRESENT_PARAMETERS p = Parameters(48, 40);
    EXPECT_EQ(D3DERR_INVALIDCALL, device->Reset(&p));
    vb->Release();
    EXPECT_EQ(D3D_OK, device->Reset(&p));
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(D3D_OK, device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back));
    D3DSURFACE_DESC d;
    back->GetDesc(&d);
    EXPECT_EQ(48u, d.Width);
    EXPECT_EQ(40u, d.Height);
    back->Release();
    ZrD3D9GetHooks().m_uFailReset = 1;
    EXPECT_EQ(D3DERR_DEVICELOST, device->Reset(&p));
    managed->Release();
    device->Release();
    d3d->Release();
    EXPECT_EQ(0u, ZrD3D9LiveObjects(ZR_D3D9_OBJECT_VERTEX_BUFFER));
}

// 9Ex only: a one-level system-memory texture over the caller's bytes (rows without padding), which UpdateSurface
// copies into a default-pool level.
TEST_P(ZrD3D9DeviceTest, SystemMemoryTexturesOverTheCallersBytesOnlyOn9Ex)
{
    u8 aBytes[3 * 2 * 4];
    for (u32 i = 0; i < sizeof(aBytes); ++i)
        aBytes[i] = u8(i * 7 + 1);
    HANDLE hBytes = aBytes;
    IDirect3DTexture9* texture = nullptr;
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = Make(d3d, 32, 32);
    EXPECT_EQ(D3DERR_INVALIDCALL,
              device->CreateTexture(3, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &texture, &hBytes));
    device->Release();
    d3d->Release();

    IDirect3D9Ex* d3dEx = nullptr;
    ASSERT_EQ(D3D_OK, Direct3DCreate9Ex(D3D_SDK_VERSION, &d3dEx));
    device = Make(d3dEx, 32, 32);
    ASSERT_TRUE(device);
    // One level of system memory, over bytes that exist.
    HANDLE hNone = nullptr;
    EXPECT_EQ(D3DERR_INVALIDCALL, device->CreateTexture(3, 2, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &texture, &hBytes));
    EXPECT_EQ(D3DERR_INVALIDCALL, device->CreateTexture(3, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, &hBytes));
    EXPECT_EQ(D3DERR_INVALIDCALL, device->CreateTexture(3, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &texture, &hNone));
    ASSERT_EQ(D3D_OK, device->CreateTexture(3, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &texture, &hBytes));
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateTexture(3, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr));
    IDirect3DSurface9 *from = nullptr, *to = nullptr;
    ASSERT_EQ(D3D_OK, texture->GetSurfaceLevel(0, &from));
    ASSERT_EQ(D3D_OK, target->GetSurfaceLevel(0, &to));
    IDirect3DDevice9Ex* deviceEx = nullptr;
    ASSERT_EQ(D3D_OK, device->QueryInterface(IID_IDirect3DDevice9Ex, reinterpret_cast<void**>(&deviceEx)));
    EXPECT_EQ(D3D_OK, deviceEx->UpdateSurface(from, nullptr, to, nullptr));
    D3DLOCKED_RECT locked;
    ASSERT_EQ(D3D_OK, to->LockRect(&locked, nullptr, D3DLOCK_READONLY));
    for (u32 y = 0; y < 2; ++y)
        EXPECT_EQ(0, std::memcmp(static_cast<u8*>(locked.pBits) + y * u32(locked.Pitch), aBytes + y * 12, 12)) << y;
    to->UnlockRect();
    deviceEx->Release();
    from->Release();
    to->Release();
    texture->Release();
    target->Release();
    device->Release();
    d3dEx->Release();
}

TEST_P(ZrD3D9DeviceTest, TheGammaRampOfSwapChainZeroIsKept)
{
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = Make(d3d, 32, 32);
    D3DGAMMARAMP ramp{};
    device->GetGammaRamp(0, &ramp);
    EXPECT_EQ(0, ramp.red[0]);
    EXPECT_EQ(65535, ramp.blue[255]);
    D3DGAMMARAMP dark{};
    for (u32 i = 0; i < 256; ++i)
        dark.red[i] = dark.green[i] = dark.blue[i] = WORD(i * 128);
    device->SetGammaRamp(0, 0, &dark);
    D3DGAMMARAMP other{};
    for (u32 i = 0; i < 256; ++i)
        other.red[i] = 1;
    device->SetGammaRamp(1, 0, &other); // no such swap chain: nothing kept
    device->SetGammaRamp(0, 0, nullptr);
    device->GetGammaRamp(0, &ramp);
    for (u32 i = 0; i < 256; ++i) {
        EXPECT_EQ(WORD(i * 128), ramp.red[i]) << i;
        EXPECT_EQ(ramp.red[i], ramp.green[i]);
        EXPECT_EQ(ramp.red[i], ramp.blue[i]);
    }
    device->Release();
    d3d->Release();
}

TEST_P(ZrD3D9DeviceTest, DiscardAndNoOverwriteOnlyOnDynamicResources)
{
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = Make(d3d, 16, 16);
    IDirect3DVertexBuffer9* stat = nullptr;
    IDirect3DVertexBuffer9* dyn = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &stat, nullptr));
    ASSERT_EQ(D3D_OK, device->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &dyn,
                                                 nullptr));
    struct Row
    {
        IDirect3DVertexBuffer9* m_pBuffer;
        DWORD m_uFlags;
        HRESULT m_hrExpected;
    };
    const Row rows[] = {{stat, 0, D3D_OK},
                        {stat, D3DLOCK_READONLY, D3D_OK},
                        {stat, D3DLOCK_DISCARD, D3DERR_INVALIDCALL},
                        {stat, D3DLOCK_NOOVERWRITE, D3DERR_INVALIDCALL},
                        {dyn, D3DLOCK_DISCARD, D3D_OK},
                        {dyn, D3DLOCK_NOOVERWRITE, D3D_OK}};
    for (const Row& row : rows) {
        void* data = nullptr;
        EXPECT_EQ(row.m_hrExpected, row.m_pBuffer->Lock(0, 0, &data, row.m_uFlags)) << row.m_uFlags;
        if (SUCCEEDED(row.m_hrExpected)) {
            EXPECT_NE(nullptr, data);
            row.m_pBuffer->Unlock();
        }
    }
    void* data = nullptr;
    EXPECT_EQ(D3DERR_INVALIDCALL, stat->Lock(60, 8, &data, 0));
    stat->Release();
    dyn->Release();
    device->Release();
    d3d->Release();
}

TEST_P(ZrD3D9DeviceTest, ClearsReadBackAndDrawsAreRecorded)
{
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = Make(d3d, 8, 4);
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    ASSERT_EQ(D3D_OK, device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF7F00u, 1.0f, 0));
    D3DRECT right{4, 0, 8, 4};
    ASSERT_EQ(D3D_OK, device->Clear(1, &right, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0));
    EXPECT_EQ(0xFFFF7F00u, PixelAt(device, back, 3, 2));
    EXPECT_EQ(0xFF0000FFu, PixelAt(device, back, 4, 2));
    // A viewport limits a clear.
    D3DVIEWPORT9 vp{0, 0, 2, 2, 0.0f, 1.0f};
    device->SetViewport(&vp);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
    EXPECT_EQ(0xFF00FF00u, PixelAt(device, back, 1, 1));
    EXPECT_EQ(0xFFFF7F00u, PixelAt(device, back, 2, 2));

    ZrD3D9ClearCalls(device);
    struct V
    {
        float x, y, z, rhw;
        D3DCOLOR c;
    } tri[3] = {{0, 0, 0, 1, 0xFFFFFFFF}, {4, 0, 0, 1, 0xFFFFFFFF}, {0, 4, 0, 1, 0xFFFFFFFF}};
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    ASSERT_EQ(D3D_OK, device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(V)));
    ZrD3D9CallRecord calls[8];
    const u32 n = ZrD3D9GetCalls(device, calls, 8);
    ASSERT_GE(n, 1u);
    const ZrD3D9CallRecord& draw = calls[n - 1];
    EXPECT_EQ(u32(ZR_D3D9_CALL_DRAW), draw.m_eCall);
    EXPECT_EQ(u32(D3DPT_TRIANGLELIST), draw.m_uA);
    EXPECT_EQ(1u, draw.m_uB);
    EXPECT_EQ(u32(D3DCULL_NONE), draw.m_kStates.m_uCullMode);
    EXPECT_EQ(u32(D3DTOP_SELECTARG2), draw.m_kStates.m_uColorOp0);
    EXPECT_EQ(u32(D3DFVF_XYZRHW | D3DFVF_DIFFUSE), draw.m_kStates.m_uFVF);
    // The ring never grows past its size.
    ZrD3D9ClearCalls(device);
    for (u32 i = 0; i < ZR_D3D9_CALL_RING + 10; ++i)
        device->SetRenderState(D3DRS_LIGHTING, i & 1);
    std::vector<ZrD3D9CallRecord> all(ZR_D3D9_CALL_RING * 2);
    EXPECT_EQ(ZR_D3D9_CALL_RING, ZrD3D9GetCalls(device, all.data(), u32(all.size())));
    EXPECT_EQ(ZR_D3D9_CALL_RING + 10, ZrD3D9CountCalls(device, ZR_D3D9_CALL_SET_RENDER_STATE));
    back->Release();
    device->Release();
    d3d->Release();
}

// Large targets live on pages of their own (mapped on first touch): they start zeroed like every surface and keep
// what is drawn into them, at both ends of their memory.
TEST(ZrD3D9Test, ALargeRenderTargetStartsZeroedAndKeepsWhatIsClearedIntoIt)
{
    Scope scope;
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = MakeDevice(d3d, 8, 4);
    for (const u32 side : {64u, 257u, 1024u}) {
        IDirect3DSurface9* target = nullptr;
        ASSERT_EQ(D3D_OK, device->CreateRenderTarget(side, side, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, 0, &target,
                                                     nullptr));
        EXPECT_EQ(0u, PixelAt(device, target, 0, 0)) << side;
        EXPECT_EQ(0u, PixelAt(device, target, side - 1, side - 1)) << side;
        ASSERT_EQ(D3D_OK, device->SetRenderTarget(0, target));
        D3DRECT last{LONG(side - 1), LONG(side - 1), LONG(side), LONG(side)};
        ASSERT_EQ(D3D_OK, device->Clear(1, &last, D3DCLEAR_TARGET, 0xFF112233u, 1.0f, 0));
        D3DRECT first{0, 0, 1, 1};
        ASSERT_EQ(D3D_OK, device->Clear(1, &first, D3DCLEAR_TARGET, 0xFF445566u, 1.0f, 0));
        EXPECT_EQ(0xFF445566u, PixelAt(device, target, 0, 0)) << side;
        EXPECT_EQ(0u, PixelAt(device, target, 1, 0)) << side;
        EXPECT_EQ(0xFF112233u, PixelAt(device, target, side - 1, side - 1)) << side;
        IDirect3DSurface9* back = nullptr;
        device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
        device->SetRenderTarget(0, back);
        back->Release();
        target->Release();
    }
    device->Release();
    d3d->Release();
}

// A dynamic texture of any size reads zeros, and keeps what a lock of a part wrote and nothing else.
TEST(ZrD3D9Test, ALargeDynamicTextureStartsZeroedAndKeepsWhatIsWrittenIntoIt)
{
    Scope scope;
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = MakeDevice(d3d, 8, 4);
    for (const u32 side : {16u, 512u, 1024u}) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(D3D_OK, device->CreateTexture(side, side, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8, D3DPOOL_DEFAULT, &texture,
                                                nullptr));
        const RECT part{LONG(side / 2), LONG(side / 2), LONG(side / 2 + 2), LONG(side / 2 + 1)};
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(D3D_OK, texture->LockRect(0, &locked, &part, 0));
        static_cast<u8*>(locked.pBits)[0] = 0x5A;
        static_cast<u8*>(locked.pBits)[1] = 0xA5;
        texture->UnlockRect(0);
        ASSERT_EQ(D3D_OK, texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY));
        u32 set = 0, sum = 0;
        for (u32 y = 0; y < side; ++y)
            for (u32 x = 0; x < side; ++x) {
                const u8 v = static_cast<const u8*>(locked.pBits)[y * u32(locked.Pitch) + x];
                set += v != 0;
                sum += v;
            }
        const u8* middle = static_cast<const u8*>(locked.pBits) + (side / 2) * u32(locked.Pitch) + side / 2;
        EXPECT_EQ(0x5A, middle[0]) << side;
        EXPECT_EQ(0xA5, middle[1]) << side;
        EXPECT_EQ(2u, set) << side;
        EXPECT_EQ(0x5Au + 0xA5u, sum) << side;
        texture->UnlockRect(0);
        texture->Release();
    }
    device->Release();
    d3d->Release();
}

TEST_P(ZrD3D9DeviceTest, BuffersOfAnotherDeviceAreRefusedAndLeaveNothingBoundToDraw)
{
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* first = Make(d3d, 8, 8);
    IDirect3DDevice9* second = Make(d3d, 8, 8);
    IDirect3DVertexBuffer9 *own = nullptr, *foreign = nullptr;
    IDirect3DIndexBuffer9 *ownIndices = nullptr, *foreignIndices = nullptr;
    ASSERT_EQ(D3D_OK, second->CreateVertexBuffer(3 * 16, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &own, nullptr));
    ASSERT_EQ(D3D_OK, first->CreateVertexBuffer(300 * 16, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &foreign, nullptr));
    ASSERT_EQ(D3D_OK, second->CreateIndexBuffer(6, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ownIndices,
                                                nullptr));
    ASSERT_EQ(D3D_OK, first->CreateIndexBuffer(6, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                               &foreignIndices, nullptr));
    ASSERT_EQ(D3D_OK, second->SetStreamSource(0, own, 0, 16));
    ASSERT_EQ(D3D_OK, second->SetIndices(ownIndices));
    ASSERT_EQ(D3D_OK, second->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1));
    // The refused buffers also unbind the ones before them: a draw cannot read a buffer of the wrong size.
    EXPECT_EQ(D3DERR_INVALIDCALL, second->SetStreamSource(0, foreign, 0, 16));
    EXPECT_EQ(D3DERR_INVALIDCALL, second->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1));
    ASSERT_EQ(D3D_OK, second->SetStreamSource(0, own, 0, 16));
    EXPECT_EQ(D3DERR_INVALIDCALL, second->SetIndices(foreignIndices));
    ZrD3D9ClearCalls(second);
    EXPECT_EQ(D3DERR_INVALIDCALL, second->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1));
    EXPECT_EQ(0u, ZrD3D9CountCalls(second, ZR_D3D9_CALL_DRAW));
    foreignIndices->Release();
    ownIndices->Release();
    foreign->Release();
    own->Release();
    second->Release();
    first->Release();
    d3d->Release();
}

TEST_P(ZrD3D9DeviceTest, ReleaseOffTheDevicesThreadIsReported)
{
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = Make(d3d, 8, 8);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr));
    EXPECT_EQ(1u, ZrD3D9LiveObjects(ZR_D3D9_OBJECT_TEXTURE));
    const u32 before = ZrD3D9OffThreadReleases();
    std::thread([&] { texture->Release(); }).join();
    EXPECT_EQ(before + 1, ZrD3D9OffThreadReleases());
    EXPECT_EQ(0u, ZrD3D9LiveObjects(ZR_D3D9_OBJECT_TEXTURE));
    device->Release();
    d3d->Release();
}

TEST_P(ZrD3D9DeviceTest, StateBlockCapturesAndApplies)
{
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = Make(d3d, 8, 8);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    IDirect3DStateBlock9* block = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateStateBlock(D3DSBT_ALL, &block));
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    block->Apply();
    DWORD cull = 0;
    device->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(u32(D3DCULL_CW), cull);
    block->Release();
    device->Release();
    d3d->Release();
}

TEST_P(ZrD3D9DeviceTest, ARecordedStateBlockHoldsOnlyTheStatesItsRecordingSet)
{
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = Make(d3d, 8, 8);
    auto state = [device](D3DRENDERSTATETYPE which) {
        DWORD value = 0xDEADu;
        device->GetRenderState(which, &value);
        return u32(value);
    };
    auto viewY = [device]() {
        D3DMATRIX m{};
        device->GetTransform(D3DTS_VIEW, &m);
        return m._42;
    };
    D3DMATRIX identity{};
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetTransform(D3DTS_VIEW, &identity);

    ASSERT_EQ(D3D_OK, device->BeginStateBlock());
    EXPECT_EQ(D3DERR_INVALIDCALL, device->BeginStateBlock()) << "one recording at a time";
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    D3DMATRIX view = identity;
    view._42 = 7.0f;
    device->SetTransform(D3DTS_VIEW, &view);
    device->LightEnable(2, 1);
    IDirect3DStateBlock9* block = nullptr;
    ASSERT_EQ(D3D_OK, device->EndStateBlock(&block));
    ASSERT_NE(nullptr, block);
    IDirect3DStateBlock9* none = nullptr;
    EXPECT_EQ(D3DERR_INVALIDCALL, device->EndStateBlock(&none)) << "no recording is open";

    // The recording left the device as it was.
    EXPECT_EQ(u32(D3DCULL_CW), state(D3DRS_CULLMODE));
    EXPECT_EQ(0.0f, viewY());
    BOOL enabled = 1;
    EXPECT_EQ(D3DERR_INVALIDCALL, device->GetLightEnable(2, &enabled)) << "the light was never set on the device";

    // Applied, it sets what it recorded and nothing else.
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    block->Apply();
    EXPECT_EQ(u32(D3DCULL_NONE), state(D3DRS_CULLMODE));
    EXPECT_EQ(7.0f, viewY());
    ASSERT_EQ(D3D_OK, device->GetLightEnable(2, &enabled));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(u32(D3DZB_FALSE), state(D3DRS_ZENABLE));

    // A capture reads back only its own states.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    ASSERT_EQ(D3D_OK, block->Capture());
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    block->Apply();
    EXPECT_EQ(u32(D3DCULL_CCW), state(D3DRS_CULLMODE));
    EXPECT_EQ(u32(D3DZB_FALSE), state(D3DRS_ZENABLE));
    block->Release();

    // A reset ends an open recording, whose block would bring back the state from before it.
    ASSERT_EQ(D3D_OK, device->BeginStateBlock());
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    D3DPRESENT_PARAMETERS p = Parameters(8, 8);
    ASSERT_EQ(D3D_OK, device->Reset(&p));
    EXPECT_EQ(D3DERR_INVALIDCALL, device->EndStateBlock(&none));
    EXPECT_EQ(u32(D3DCULL_CCW), state(D3DRS_CULLMODE)) << "the reset's default";
    device->Release();
    d3d->Release();
}

namespace
{
constexpr u32 SHARE_EDGE = 64;
constexpr u64 SHARE_BYTES = u64(SHARE_EDGE) * SHARE_EDGE * 4;

std::vector<u8> LevelPixels(IDirect3DTexture9* texture)
{
    std::vector<u8> pixels(SHARE_BYTES);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(D3D_OK, texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY));
    for (u32 y = 0; locked.pBits && y < SHARE_EDGE; ++y)
        std::memcpy(pixels.data() + y * SHARE_EDGE * 4, static_cast<const u8*>(locked.pBits) + y * u32(locked.Pitch),
                    SHARE_EDGE * 4);
    texture->UnlockRect(0);
    return pixels;
}

void WriteLevel(IDirect3DTexture9* texture, const std::vector<u8>& pixels)
{
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(D3D_OK, texture->LockRect(0, &locked, nullptr, 0));
    for (u32 y = 0; y < SHARE_EDGE; ++y)
        std::memcpy(static_cast<u8*>(locked.pBits) + y * u32(locked.Pitch), pixels.data() + y * SHARE_EDGE * 4,
                    SHARE_EDGE * 4);
    texture->UnlockRect(0);
}
} // namespace

// Texture levels filled with equal pixels hold one copy between them, both as the renderer fills them on 9Ex (the
// default pool, copied from system memory) and on plain Direct3D 9 (the managed pool, written through locks); each
// level still reads its own pixels through locks and across a reset, and a write changes only the level written.
TEST_P(ZrD3D9DeviceTest, TextureLevelsWithEqualPixelsShareOneCopyAndAWriteChangesOnlyItsOwn)
{
    std::vector<u8> pattern(SHARE_BYTES), other(SHARE_BYTES), zeros(SHARE_BYTES, 0);
    for (u64 i = 0; i < SHARE_BYTES; ++i) {
        pattern[i] = u8(i * 13 + 5);
        other[i] = u8(i * 7 + 200);
    }
    for (const bool ex : {true, false}) {
        SCOPED_TRACE(ex ? "9Ex" : "plain");
        const u64 start = ZrD3D9SurfaceMemory();
        IDirect3D9Ex* d3dEx = nullptr;
        IDirect3D9* d3d = nullptr;
        if (ex) {
            ASSERT_EQ(D3D_OK, Direct3DCreate9Ex(D3D_SDK_VERSION, &d3dEx));
            d3d = d3dEx;
        } else {
            d3d = Direct3DCreate9(D3D_SDK_VERSION);
        }
        IDirect3DDevice9* device = Make(d3d, 32, 32);
        ASSERT_TRUE(device);
        const D3DPOOL pool = ex ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED;
        const u64 before = ZrD3D9SurfaceMemory();
        IDirect3DTexture9* textures[4] = {};
        for (IDirect3DTexture9*& texture : textures)
            ASSERT_EQ(D3D_OK, device->CreateTexture(SHARE_EDGE, SHARE_EDGE, 1, 0, D3DFMT_A8R8G8B8, pool, &texture,
                                                    nullptr));
        // Fresh levels read zeros, one block of them between the four.
        EXPECT_LE(ZrD3D9SurfaceMemory(), before + SHARE_BYTES);
        if (ex) {
            HANDLE bytes = pattern.data();
            IDirect3DTexture9* system = nullptr;
            ASSERT_EQ(D3D_OK, device->CreateTexture(SHARE_EDGE, SHARE_EDGE, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                    &system, &bytes));
            IDirect3DDevice9Ex* deviceEx = nullptr;
            ASSERT_EQ(D3D_OK, device->QueryInterface(IID_IDirect3DDevice9Ex, reinterpret_cast<void**>(&deviceEx)));
            IDirect3DSurface9* from = nullptr;
            ASSERT_EQ(D3D_OK, system->GetSurfaceLevel(0, &from));
            for (u32 i = 0; i < 3; ++i) {
                IDirect3DSurface9* to = nullptr;
                ASSERT_EQ(D3D_OK, textures[i]->GetSurfaceLevel(0, &to));
                EXPECT_EQ(D3D_OK, deviceEx->UpdateSurface(from, nullptr, to, nullptr));
                to->Release();
            }
            from->Release();
            system->Release();
            deviceEx->Release();
        } else {
            for (u32 i = 0; i < 3; ++i)
                WriteLevel(textures[i], pattern);
        }
        // The three equal levels and the fourth's zeros: two blocks, where each level of its own would take four.
        EXPECT_LE(ZrD3D9SurfaceMemory(), before + 2 * SHARE_BYTES);
        for (u32 i = 0; i < 4; ++i)
            EXPECT_TRUE(LevelPixels(textures[i]) == (i < 3 ? pattern : zeros)) << i;
        // Reading did not keep copies.
        EXPECT_LE(ZrD3D9SurfaceMemory(), before + 2 * SHARE_BYTES);
        WriteLevel(textures[1], other);
        WriteLevel(textures[3], pattern);
        EXPECT_LE(ZrD3D9SurfaceMemory(), before + 2 * SHARE_BYTES);
        // A reset keeps 9Ex's default pool and plain Direct3D 9's managed pool.
        D3DPRESENT_PARAMETERS p = Parameters(48, 40);
        EXPECT_EQ(D3D_OK, device->Reset(&p));
        for (u32 i = 0; i < 4; ++i)
            EXPECT_TRUE(LevelPixels(textures[i]) == (i == 1 ? other : pattern)) << i;
        for (IDirect3DTexture9* texture : textures)
            texture->Release();
        device->Release();
        d3d->Release();
        EXPECT_EQ(start, ZrD3D9SurfaceMemory());
    }
}

// A level written again and again stops sharing: each write would otherwise copy and compare the whole level.
TEST_P(ZrD3D9DeviceTest, ALevelWrittenOftenKeepsItsOwnPixels)
{
    std::vector<u8> pixels(SHARE_BYTES, 0);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = Make(d3d, 32, 32);
    const u64 start = ZrD3D9SurfaceMemory();
    IDirect3DTexture9* written = nullptr;
    IDirect3DTexture9* twin = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateTexture(SHARE_EDGE, SHARE_EDGE, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &written,
                                            nullptr));
    ASSERT_EQ(D3D_OK, device->CreateTexture(SHARE_EDGE, SHARE_EDGE, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &twin,
                                            nullptr));
    for (u32 round = 1; round <= 5; ++round) {
        for (u64 i = 0; i < SHARE_BYTES; ++i)
            pixels[i] = u8(i * round + round);
        WriteLevel(twin, pixels);
        WriteLevel(written, pixels);
        // The two equal levels hold one block after their first two writes, each its own after that.
        EXPECT_EQ(start + (round <= 2 ? 1 : 2) * SHARE_BYTES, ZrD3D9SurfaceMemory()) << round;
        EXPECT_TRUE(LevelPixels(written) == pixels) << round;
        EXPECT_TRUE(LevelPixels(twin) == pixels) << round;
    }
    written->Release();
    twin->Release();
    device->Release();
    d3d->Release();
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ZrD3D9DeviceTest,
                         ::testing::Values(ZR_D3D9_DEVICE_RECORDING, ZR_D3D9_DEVICE_GL), DeviceName);

TEST(ZrD3D9Test, MatricesOfD3DX)
{
    D3DXMATRIX m{};
    m._11 = 2.0f;
    m._22 = 4.0f;
    m._33 = 1.0f;
    m._44 = 1.0f;
    m._41 = 3.0f;
    D3DXMATRIX inverse;
    float det = 0.0f;
    ASSERT_NE(nullptr, D3DXMatrixInverse(&inverse, &det, &m));
    EXPECT_FLOAT_EQ(8.0f, det);
    EXPECT_FLOAT_EQ(0.5f, inverse._11);
    EXPECT_FLOAT_EQ(-1.5f, inverse._41);
    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, &m, &inverse);
    EXPECT_FLOAT_EQ(1.0f, product._11);
    EXPECT_FLOAT_EQ(0.0f, product._41);
    D3DXVECTOR4 v{1.0f, 1.0f, 0.0f, 1.0f}, out;
    D3DXVec4Transform(&out, &v, &m);
    EXPECT_FLOAT_EQ(5.0f, out.x);
    EXPECT_FLOAT_EQ(4.0f, out.y);
    D3DXMATRIX zero{};
    EXPECT_EQ(nullptr, D3DXMatrixInverse(&inverse, nullptr, &zero));
}

namespace
{
struct TexturedVertex
{
    float x, y, z, rhw;
    D3DCOLOR c;
    float u, v;
};
} // namespace

TEST(ZrD3D9GLTest, ClearsDrawsAndCullsAsDirect3D9)
{
    Scope scope;
    GlScope gl;
    ASSERT_NE(nullptr, gl.m_pWindow);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = MakeDevice(d3d, 64, 64, gl.m_pWindow);
    ASSERT_NE(nullptr, device);
    D3DADAPTER_IDENTIFIER9 id;
    d3d->GetAdapterIdentifier(0, 0, &id);
    EXPECT_STREQ("OpenGL 3.3 core device", id.Description);
    D3DCAPS9 caps;
    EXPECT_EQ(D3DERR_NOTAVAILABLE, d3d->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps));
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    ASSERT_EQ(D3D_OK, device->BeginScene());
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF7F00u, 1.0f, 0);
    EXPECT_EQ(0xFFFF7F00u, PixelAt(device, back, 0, 0));
    D3DRECT top{0, 0, 64, 8};
    device->Clear(1, &top, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
    // Row 0 is the top row.
    EXPECT_EQ(0xFF0000FFu, PixelAt(device, back, 10, 0) | 0xFF000000u);
    EXPECT_EQ(0xFFFF7F00u, PixelAt(device, back, 10, 8) | 0xFF000000u);

    // A 4 x 4 texture drawn 1:1 at -0.5 reads back texel for texel.
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr));
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    for (u32 y = 0; y < 4; ++y)
        for (u32 x = 0; x < 4; ++x) {
            const u32 texel = 0xFF000000u | ((x * 60) << 16) | ((y * 60) << 8) | (x * 16 + y);
            std::memcpy(static_cast<u8*>(locked.pBits) + y * u32(locked.Pitch) + x * 4, &texel, 4);
        }
    texture->UnlockRect(0);
    device->SetTexture(0, texture);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    const float o = 20.0f - 0.5f;
    TexturedVertex quad[4] = {{o, o, 0, 1, 0xFFFFFFFF, 0, 0},
                              {o + 4, o, 0, 1, 0xFFFFFFFF, 1, 0},
                              {o, o + 4, 0, 1, 0xFFFFFFFF, 0, 1},
                              {o + 4, o + 4, 0, 1, 0xFFFFFFFF, 1, 1}};
    ASSERT_EQ(D3D_OK, device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TexturedVertex)));
    for (u32 y = 0; y < 4; ++y)
        for (u32 x = 0; x < 4; ++x)
            EXPECT_EQ(0xFF000000u | ((x * 60) << 16) | ((y * 60) << 8) | (x * 16 + y),
                      PixelAt(device, back, 20 + x, 20 + y) | 0xFF000000u)
                << x << "," << y;
    EXPECT_EQ(0xFFFF7F00u, PixelAt(device, back, 19, 20) | 0xFF000000u);
    EXPECT_EQ(0xFFFF7F00u, PixelAt(device, back, 24, 20) | 0xFF000000u);

    // A clockwise triangle on screen draws under D3DCULL_CCW and not under D3DCULL_CW.
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    struct V
    {
        float x, y, z, rhw;
        D3DCOLOR c;
    };
    const V clockwise[3] = {{40, 40, 0, 1, 0xFF00FF00u}, {60, 40, 0, 1, 0xFF00FF00u}, {40, 60, 0, 1, 0xFF00FF00u}};
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof(V));
    EXPECT_EQ(0xFFFF7F00u, PixelAt(device, back, 44, 44) | 0xFF000000u);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof(V));
    EXPECT_EQ(0xFF00FF00u, PixelAt(device, back, 44, 44) | 0xFF000000u);
    ASSERT_EQ(D3D_OK, device->EndScene());
    EXPECT_EQ(D3D_OK, device->Present(nullptr, nullptr, nullptr, nullptr));
    texture->Release();
    back->Release();
    device->Release();
    d3d->Release();
    EXPECT_EQ(0u, ZrD3D9LiveObjects(ZR_D3D9_OBJECT_DEVICE));
}

// A texture whose lock named a part uploads only that part at its next use: the rest keeps what GL held, and a lock
// of the whole, or a copy into it, uploads it whole again.
TEST(ZrD3D9GLTest, ALockedPartOfATextureUploadsOnlyThatPart)
{
    if (!ZrD3D9GLCountsCalls())
        GTEST_SKIP() << "built without GL call counts";
    Scope scope;
    GlScope gl;
    ASSERT_NE(nullptr, gl.m_pWindow);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = MakeDevice(d3d, 64, 64, gl.m_pWindow);
    ASSERT_NE(nullptr, device);
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr));
    auto fill = [&](const RECT* part, u32 texel) {
        D3DLOCKED_RECT locked;
        ASSERT_EQ(D3D_OK, texture->LockRect(0, &locked, part, 0));
        const RECT whole{0, 0, 8, 8};
        const RECT& r = part ? *part : whole;
        for (LONG y = 0; y < r.bottom - r.top; ++y)
            for (LONG x = 0; x < r.right - r.left; ++x)
                std::memcpy(static_cast<u8*>(locked.pBits) + y * locked.Pitch + x * 4, &texel, 4);
        texture->UnlockRect(0);
    };
    device->SetTexture(0, texture);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    const float o = 10.0f - 0.5f;
    const TexturedVertex quad[4] = {{o, o, 0, 1, 0xFFFFFFFF, 0, 0},
                                    {o + 8, o, 0, 1, 0xFFFFFFFF, 1, 0},
                                    {o, o + 8, 0, 1, 0xFFFFFFFF, 0, 1},
                                    {o + 8, o + 8, 0, 1, 0xFFFFFFFF, 1, 1}};
    auto uploads = [&](const char* name) {
        ZrD3D9GLCallCount counts[128];
        const u32 kinds = ZrD3D9GetGLCallCounts(counts, 128);
        for (u32 i = 0; i < kinds; ++i)
            if (std::strcmp(counts[i].m_pName, name) == 0)
                return counts[i].m_uCalls;
        return 0u;
    };
    auto draw = [&] {
        ZrD3D9ClearGLCallCounts();
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        ASSERT_EQ(D3D_OK, device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TexturedVertex)));
        device->EndScene();
    };
    fill(nullptr, 0xFFFF0000u);
    draw();
    EXPECT_EQ(0xFFFF0000u, PixelAt(device, back, 10, 10) | 0xFF000000u);

    const RECT part{2, 3, 5, 6};
    const RECT other{6, 0, 8, 1};
    fill(&part, 0xFF00FF00u);
    fill(&other, 0xFF0000FFu);
    draw();
    EXPECT_EQ(1u, uploads("glTexSubImage2D")) << "the bounds of both parts, once";
    EXPECT_EQ(0u, uploads("glTexImage2D"));
    for (u32 y = 0; y < 8; ++y)
        for (u32 x = 0; x < 8; ++x) {
            const bool green = x >= 2 && x < 5 && y >= 3 && y < 6, blue = x >= 6 && y == 0;
            EXPECT_EQ(green ? 0xFF00FF00u : blue ? 0xFF0000FFu : 0xFFFF0000u,
                      PixelAt(device, back, 10 + x, 10 + y) | 0xFF000000u)
                << x << "," << y;
        }

    // Unchanged: nothing goes up; a lock of the whole goes up whole.
    draw();
    EXPECT_EQ(0u, uploads("glTexSubImage2D") + uploads("glTexImage2D"));
    fill(&part, 0xFFFFFFFFu);
    fill(nullptr, 0xFF808080u);
    draw();
    EXPECT_EQ(0u, uploads("glTexSubImage2D"));
    EXPECT_EQ(1u, uploads("glTexImage2D"));
    EXPECT_EQ(0xFF808080u, PixelAt(device, back, 13, 14) | 0xFF000000u);
    texture->Release();
    back->Release();
    device->Release();
    d3d->Release();
}

// The OpenGL device records its calls only when the process asked before it was made; the recording device always.
TEST(ZrD3D9GLTest, RecordsItsCallsOnlyWhenAsked)
{
    Scope scope;
    GlScope gl;
    ASSERT_NE(nullptr, gl.m_pWindow);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    for (const bool asked : {false, true}) {
        ZrD3D9SetGLCallRecording(asked);
        IDirect3DDevice9* device = MakeDevice(d3d, 64, 64, gl.m_pWindow);
        ASSERT_NE(nullptr, device);
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030u, 1.0f, 0);
        device->SetRenderState(D3DRS_LIGHTING, 0);
        EXPECT_EQ(asked ? 1u : 0u, ZrD3D9CountCalls(device, ZR_D3D9_CALL_CLEAR));
        EXPECT_EQ(asked ? 1u : 0u, ZrD3D9CountCalls(device, ZR_D3D9_CALL_SET_RENDER_STATE));
        device->EndScene();
        device->Release();
    }
    // Test binaries ask at start.
    ZrD3D9SetGLCallRecording(true);
    d3d->Release();
}

// A texture that outlives its device (the program released the device, the texture keeps it) is dropped while a
// second device draws: the second device's context stays current and its frame is whole, whether the first device's
// window is still there or went first (its going takes the first device's context, so the late drop touches no
// window that is gone).
TEST(ZrD3D9GLTest, ATextureDroppedAfterItsDeviceLeavesTheDrawingDeviceAsItWas)
{
    Scope scope;
    for (const bool windowGoesFirst : {false, true}) {
        SCOPED_TRACE(windowGoesFirst ? "the first window went first" : "the first window is still there");
        GlScope first;
        ASSERT_NE(nullptr, first.m_pWindow);
        IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
        IDirect3DDevice9* old = MakeDevice(d3d, 64, 64, first.m_pWindow);
        ASSERT_NE(nullptr, old);
        IDirect3DTexture9* late = nullptr;
        ASSERT_EQ(D3D_OK, old->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &late,
                                             nullptr));
        IDirect3DSurface9* lateLevel = nullptr;
        ASSERT_EQ(D3D_OK, late->GetSurfaceLevel(0, &lateLevel));
        old->BeginScene();
        old->SetRenderTarget(0, lateLevel);
        old->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
        EXPECT_EQ(0xFF00FF00u, PixelAt(old, lateLevel, 3, 3) | 0xFF000000u);
        old->EndScene();
        lateLevel->Release();
        old->Release();

        ZrPlatformSetOpenGLWindows(true);
        ZrPlatformWindow* second = ZrPlatformCreateWindow("d3d9 second", 0, 0, 64, 64);
        ZrPlatformSetOpenGLWindows(false);
        ASSERT_NE(nullptr, second);
        IDirect3DDevice9* device = MakeDevice(d3d, 64, 64, second);
        ASSERT_NE(nullptr, device);
        IDirect3DSurface9* back = nullptr;
        device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
        SDL_GLContext drawing = SDL_GL_GetCurrentContext();
        ASSERT_NE(nullptr, drawing);
        if (windowGoesFirst) {
            ZrPlatformDestroyWindow(first.m_pWindow);
            first.m_pWindow = nullptr;
            EXPECT_EQ(drawing, SDL_GL_GetCurrentContext()) << "the first window's going";
        }
        late->Release();
        EXPECT_EQ(drawing, SDL_GL_GetCurrentContext()) << "the late texture's drop";
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
        EXPECT_EQ(0xFFFF0000u, PixelAt(device, back, 20, 20) | 0xFF000000u);
        device->EndScene();
        back->Release();
        device->Release();
        ZrPlatformDestroyWindow(second);
        d3d->Release();
    }
}

//-----------------------------------------------------------------------------
// D3DX images
//-----------------------------------------------------------------------------
namespace
{
std::vector<u8> Dds(u32 w, u32 h, u32 mips, u32 pfFlags, u32 fourCC, u32 bits, const u32 masks[4], u32 caps2,
                    u32 depth, size_t dataBytes)
{
    std::vector<u8> out(128 + dataBytes, 0);
    auto put = [&](size_t at, u32 v) { std::memcpy(out.data() + at, &v, 4); };
    put(0, MAKEFOURCC('D', 'D', 'S', ' '));
    put(4, 124);
    put(8, 0x1007 | (mips > 1 ? 0x20000 : 0) | (depth > 1 ? 0x800000 : 0));
    put(12, h);
    put(16, w);
    put(24, depth);
    put(28, mips);
    put(76, 32);
    put(80, pfFlags);
    put(84, fourCC);
    put(88, bits);
    for (int i = 0; i < 4; ++i)
        put(92 + 4 * i, masks[i]);
    put(108, 0x1000);
    put(112, caps2);
    for (size_t i = 0; i < dataBytes; ++i)
        out[128 + i] = u8(i * 7);
    return out;
}
const u32 ARGB_MASKS[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000u};
const u32 NO_MASKS[4] = {0, 0, 0, 0};
} // namespace

TEST(ZrD3DXImageTest, DdsFilesMakeTheirTextureKindOnly)
{
    Scope scope;
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = MakeDevice(d3d, 8, 8);
    const std::vector<u8> plain = Dds(4, 2, 2, 0x41, 0, 32, ARGB_MASKS, 0, 1, 4 * 2 * 4 + 2 * 1 * 4);
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3D_OK, D3DXGetImageInfoFromFileInMemory(plain.data(), UINT(plain.size()), &info));
    EXPECT_EQ(4u, info.Width);
    EXPECT_EQ(2u, info.Height);
    EXPECT_EQ(2u, info.MipLevels);
    EXPECT_EQ(D3DFMT_A8R8G8B8, info.Format);
    EXPECT_EQ(D3DXIFF_DDS, info.ImageFileFormat);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateTextureFromFileInMemory(device, plain.data(), UINT(plain.size()), &texture));
    D3DLOCKED_RECT locked;
    ASSERT_EQ(D3D_OK, texture->LockRect(1, &locked, nullptr, D3DLOCK_READONLY));
    EXPECT_EQ(u8(32 * 7), static_cast<u8*>(locked.pBits)[0]);
    texture->UnlockRect(1);
    texture->Release();
    IDirect3DCubeTexture9* cube = nullptr;
    EXPECT_EQ(D3DXERR_INVALIDDATA, D3DXCreateCubeTextureFromFileInMemory(device, plain.data(), UINT(plain.size()), &cube));

    const std::vector<u8> cubeFile = Dds(4, 4, 1, 0x4, D3DFMT_DXT1, 0, NO_MASKS, 0x200 | 0xFC00, 1, 6 * 8);
    ASSERT_EQ(D3D_OK, D3DXCreateCubeTextureFromFileInMemory(device, cubeFile.data(), UINT(cubeFile.size()), &cube));
    EXPECT_EQ(1u, cube->GetLevelCount());
    cube->Release();
    const u32 masks565[4] = {0xF800, 0x7E0, 0x1F, 0};
    const std::vector<u8> volumeFile = Dds(2, 2, 1, 0x40, 0, 16, masks565, 0x200000, 4, 32);
    IDirect3DVolumeTexture9* volume = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateVolumeTextureFromFileInMemory(device, volumeFile.data(), UINT(volumeFile.size()), &volume));
    ASSERT_EQ(D3D_OK, D3DXGetImageInfoFromFileInMemory(volumeFile.data(), UINT(volumeFile.size()), &info));
    EXPECT_EQ(4u, info.Depth);
    volume->Release();

    struct Bad
    {
        std::vector<u8> m_kBytes;
        const char* m_pcWhy;
    };
    std::vector<u8> shortData = plain;
    shortData.resize(plain.size() - 1);
    std::vector<u8> huge = Dds(100000, 4, 1, 0x41, 0, 32, ARGB_MASKS, 0, 1, 16);
    std::vector<u8> tooManyLevels = Dds(4, 4, 9, 0x41, 0, 32, ARGB_MASKS, 0, 1, 4096);
    std::vector<u8> halfCube = Dds(4, 4, 1, 0x4, D3DFMT_DXT1, 0, NO_MASKS, 0x200 | 0x0C00, 1, 6 * 8);
    std::vector<u8> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.resize(200);
    const Bad bad[] = {{shortData, "one byte short"}, {huge, "side above the limit"},
                       {tooManyLevels, "more levels than the chain"}, {halfCube, "cube without all faces"},
                       {png, "not a DDS file"}, {{}, "empty"}};
    for (const Bad& b : bad) {
        EXPECT_EQ(D3DXERR_INVALIDDATA, D3DXGetImageInfoFromFileInMemory(b.m_kBytes.data(), UINT(b.m_kBytes.size()), &info))
            << b.m_pcWhy;
        texture = nullptr;
        EXPECT_FALSE(SUCCEEDED(D3DXCreateTextureFromFileInMemory(device, b.m_kBytes.data(), UINT(b.m_kBytes.size()),
                                                                 &texture)))
            << b.m_pcWhy;
        EXPECT_EQ(nullptr, texture);
    }
    device->Release();
    d3d->Release();
}

TEST(ZrD3DXImageTest, ScreenshotsReadBackThroughLibpng)
{
    Scope scope;
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = MakeDevice(d3d, 6, 3);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF7F00u, 1.0f, 0);
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    char dir[] = "/tmp/btv_d3dx_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    const std::string png = std::string(dir) + "/shot.png";
    ASSERT_EQ(D3D_OK, D3DXSaveSurfaceToFileA(png.c_str(), D3DXIFF_PNG, back, nullptr, nullptr));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(0, png_image_begin_read_from_file(&image, png.c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<u8> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_NE(0, png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(6u, image.width);
    EXPECT_EQ(3u, image.height);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        EXPECT_EQ(255, rgb[i]);
        EXPECT_EQ(127, rgb[i + 1]);
        EXPECT_EQ(0, rgb[i + 2]);
    }
    const std::string jpg = std::string(dir) + "/shot.jpg";
    EXPECT_EQ(D3D_OK, D3DXSaveSurfaceToFileA(jpg.c_str(), D3DXIFF_JPG, back, nullptr, nullptr));
    EXPECT_EQ(D3DERR_INVALIDCALL, D3DXSaveSurfaceToFileA((std::string(dir) + "/shot.bmp").c_str(), D3DXIFF_BMP, back,
                                                         nullptr, nullptr));
    EXPECT_EQ(D3DERR_INVALIDCALL,
              D3DXSaveSurfaceToFileA((std::string(dir) + "/missing/shot.png").c_str(), D3DXIFF_PNG, back, nullptr, nullptr));
    back->Release();
    device->Release();
    d3d->Release();
    std::remove(png.c_str());
    std::remove(jpg.c_str());
    rmdir(dir);
}
