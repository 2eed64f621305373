// ZrD3D10_test: the Direct3D 10 interface on the recording machine: the modules bound by name, the adapters, outputs
// and modes each profile describes, device creation rules, format support and multisample levels, and that every
// object made is released.
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d10/ZrD3D10Hooks.h"

#include <gtest/gtest.h>
#include <png.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <array>
#include <dirent.h>
#include <fstream>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The OpenGL device's window: SDL's offscreen driver, an OpenGL window for the swap chains.
struct GlScope
{
    GlScope()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        m_bVideo = ZrPlatformVideoStart();
        ZrPlatformSetOpenGLWindows(true);
        if (m_bVideo)
            m_pWindow = ZrPlatformCreateWindow("d3d10", 0, 0, 64, 32);
        ZrPlatformSetOpenGLWindows(false);
        ZrD3D10SetDeviceKind(ZR_D3D10_DEVICE_GL);
    }
    ~GlScope()
    {
        ZrD3D10SetDeviceKind(ZR_D3D10_DEVICE_RECORDING);
        if (m_pWindow)
            ZrPlatformDestroyWindow(m_pWindow);
        if (m_bVideo)
            ZrPlatformVideoStop();
    }
    bool m_bVideo = false;
    ZrPlatformWindow* m_pWindow = nullptr;
};

class ZrD3D10Test : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrD3D10ResetHooks();
        for (u32 k = 0; k < ZR_D3D10_OBJECT_KIND_COUNT; ++k)
            m_auLiveBefore[k] = ZrD3D10LiveObjects(EZrD3D10ObjectKind(k));
    }
    void TearDown() override
    {
        ZrD3D10ResetHooks();
        for (u32 k = 0; k < ZR_D3D10_OBJECT_KIND_COUNT; ++k)
            EXPECT_EQ(m_auLiveBefore[k], ZrD3D10LiveObjects(EZrD3D10ObjectKind(k))) << "kind " << k;
    }
    static IDXGIFactory* Factory()
    {
        void* factory = nullptr;
        EXPECT_EQ(S_OK, CreateDXGIFactory(IID_IDXGIFactory, &factory));
        return static_cast<IDXGIFactory*>(factory);
    }
    static std::string Narrow(const WCHAR* text)
    {
        std::string s;
        for (; *text; ++text)
            s += char(*text);
        return s;
    }
    u32 m_auLiveBefore[ZR_D3D10_OBJECT_KIND_COUNT] = {};
};

TEST_F(ZrD3D10Test, ModulesBindTheirEntryPointsByName)
{
    HMODULE d3d10 = ZrD3D10LoadLibrary("D3D10.dll");
    HMODULE dxgi = ZrD3D10LoadLibrary("DXGI.dll");
    ASSERT_NE(nullptr, d3d10);
    ASSERT_NE(nullptr, dxgi);
    EXPECT_EQ(reinterpret_cast<void*>(&D3D10CreateDevice), ZrD3D10GetProcAddress(d3d10, "D3D10CreateDevice"));
    EXPECT_EQ(reinterpret_cast<void*>(&CreateDXGIFactory), ZrD3D10GetProcAddress(dxgi, "CreateDXGIFactory"));
    // Each module exports only its own names.
    EXPECT_EQ(nullptr, ZrD3D10GetProcAddress(d3d10, "CreateDXGIFactory"));
    EXPECT_EQ(nullptr, ZrD3D10GetProcAddress(dxgi, "D3D10CreateDevice"));
    EXPECT_EQ(nullptr, ZrD3D10GetProcAddress(d3d10, "NoSuchEntry"));
    // The 26 names the renderer binds at once.
    const char* const names[] = {
        "D3D10CreateBlob", "D3D10CreateDevice", "D3D10CreateDeviceAndSwapChain", "D3D10CreateStateBlock",
        "D3D10GetInputAndOutputSignatureBlob", "D3D10GetInputSignatureBlob", "D3D10GetOutputSignatureBlob",
        "D3D10StateBlockMaskDifference", "D3D10StateBlockMaskDisableAll", "D3D10StateBlockMaskDisableCapture",
        "D3D10StateBlockMaskEnableAll", "D3D10StateBlockMaskEnableCapture", "D3D10StateBlockMaskGetSetting",
        "D3D10StateBlockMaskIntersect", "D3D10StateBlockMaskUnion", "D3D10CompileShader", "D3D10DisassembleShader",
        "D3D10GetGeometryShaderProfile", "D3D10GetPixelShaderProfile", "D3D10GetVertexShaderProfile",
        "D3D10PreprocessShader", "D3D10ReflectShader", "D3D10CompileEffectFromMemory", "D3D10CreateEffectFromMemory",
        "D3D10CreateEffectPoolFromMemory", "D3D10DisassembleEffect"};
    std::vector<void*> bound;
    for (const char* name : names)
    {
        void* entry = ZrD3D10GetProcAddress(d3d10, name);
        EXPECT_NE(nullptr, entry) << name;
        for (void* other : bound)
            EXPECT_NE(other, entry) << name << " is bound to another name's function";
        bound.push_back(entry);
    }
    // The ones whose work comes later answer that it is not there and make nothing.
    ID3D10Blob* blob = reinterpret_cast<ID3D10Blob*>(&bound);
    const u8 code[4] = {};
    EXPECT_EQ(E_NOTIMPL, D3D10GetInputSignatureBlob(code, sizeof code, &blob));
    EXPECT_EQ(nullptr, blob);
    EXPECT_EQ(0, D3D10StateBlockMaskGetSetting(nullptr, 0, 0));
    ZrD3D10GetHooks().m_pMissingEntry = "D3D10CreateBlob";
    EXPECT_EQ(nullptr, ZrD3D10GetProcAddress(d3d10, "D3D10CreateBlob"));
    ZrD3D10GetHooks().m_pMissingEntry = nullptr;
    EXPECT_EQ(nullptr, ZrD3D10LoadLibrary("other.dll"));
    ZrD3D10FreeLibrary(d3d10);
    ZrD3D10FreeLibrary(dxgi);
    // A freed module answers no name.
    EXPECT_EQ(nullptr, ZrD3D10GetProcAddress(d3d10, "D3D10CreateDevice"));

    ZrD3D10GetHooks().m_bD3D10Absent = true;
    EXPECT_EQ(nullptr, ZrD3D10LoadLibrary("D3D10.dll"));
    ZrD3D10GetHooks().m_bNoCreateFactory = true;
    dxgi = ZrD3D10LoadLibrary("DXGI.dll");
    ASSERT_NE(nullptr, dxgi);
    EXPECT_EQ(nullptr, ZrD3D10GetProcAddress(dxgi, "CreateDXGIFactory"));
    ZrD3D10FreeLibrary(dxgi);
    ZrD3D10GetHooks().m_bDXGIAbsent = true;
    EXPECT_EQ(nullptr, ZrD3D10LoadLibrary("DXGI.dll"));
}

TEST_F(ZrD3D10Test, FactoryAnswersOnlyItsInterface)
{
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, CreateDXGIFactory(IID_IDXGIAdapter, &object));
    EXPECT_EQ(nullptr, object);
    EXPECT_EQ(DXGI_ERROR_INVALID_CALL, CreateDXGIFactory(IID_IDXGIFactory, nullptr));
}

// What each profile's machine looks like: per adapter, its outputs' mode counts in R8G8B8A8_UNORM.
struct MachineCase
{
    u32 m_eProfile;
    std::vector<std::vector<u32>> m_kModes; // [adapter][output]
    std::vector<std::string> m_kNames;
};
void PrintTo(const MachineCase& c, std::ostream* out) { *out << "profile " << c.m_eProfile; }
class ZrD3D10MachineTest : public ZrD3D10Test, public testing::WithParamInterface<MachineCase>
{
};

TEST_P(ZrD3D10MachineTest, EnumeratesAdaptersOutputsAndModes)
{
    const MachineCase& c = GetParam();
    ZrD3D10GetHooks().m_eProfile = c.m_eProfile;
    IDXGIFactory* factory = Factory();
    ASSERT_NE(nullptr, factory);
    u32 adapters = 0;
    IDXGIAdapter* adapter = nullptr;
    for (; factory->EnumAdapters(adapters, &adapter) == S_OK; ++adapters)
    {
        ASSERT_LT(adapters, c.m_kModes.size());
        DXGI_ADAPTER_DESC desc;
        ASSERT_EQ(S_OK, adapter->GetDesc(&desc));
        EXPECT_EQ(c.m_kNames[adapters], Narrow(desc.Description));
        EXPECT_GT(desc.DedicatedVideoMemory, 0u);
        u32 outputs = 0;
        IDXGIOutput* output = nullptr;
        for (; adapter->EnumOutputs(outputs, &output) == S_OK; ++outputs)
        {
            ASSERT_LT(outputs, c.m_kModes[adapters].size());
            UINT count = 99;
            ASSERT_EQ(S_OK, output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, nullptr));
            EXPECT_EQ(c.m_kModes[adapters][outputs], count);
            DXGI_OUTPUT_DESC outDesc;
            ASSERT_EQ(S_OK, output->GetDesc(&outDesc));
            EXPECT_EQ("\\\\.\\DISPLAY" + std::to_string(outputs + 1), Narrow(outDesc.DeviceName));
            // The output's parent is its adapter.
            void* parent = nullptr;
            ASSERT_EQ(S_OK, output->GetParent(IID_IDXGIAdapter, &parent));
            EXPECT_EQ(adapter, parent);
            static_cast<IDXGIAdapter*>(parent)->Release();
            output->Release();
        }
        EXPECT_EQ(nullptr, output);
        EXPECT_EQ(c.m_kModes[adapters].size(), outputs);
        adapter->Release();
    }
    EXPECT_EQ(nullptr, adapter);
    EXPECT_EQ(c.m_kModes.size(), adapters);
    factory->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, ZrD3D10MachineTest,
    testing::Values(MachineCase{ZR_D3D10_PROFILE_ONE_ADAPTER, {{7}}, {"Recording Adapter"}},
                    MachineCase{ZR_D3D10_PROFILE_TWO_ADAPTERS, {{7}, {7}}, {"Recording Adapter", "Recording Adapter Two"}},
                    MachineCase{ZR_D3D10_PROFILE_PERFHUD, {{7}, {7}}, {"Recording Adapter", "Recording PerfHUD Adapter"}},
                    MachineCase{ZR_D3D10_PROFILE_OUTPUT_WITHOUT_MODES, {{0, 7}, {}},
                                {"Recording Adapter", "Recording Adapter Headless"}}));

TEST_F(ZrD3D10Test, ModeListsComeInTheFourDisplayFormatsOnly)
{
    IDXGIFactory* factory = Factory();
    IDXGIAdapter* adapter = nullptr;
    ASSERT_EQ(S_OK, factory->EnumAdapters(0, &adapter));
    IDXGIOutput* output = nullptr;
    ASSERT_EQ(S_OK, adapter->EnumOutputs(0, &output));
    const struct
    {
        DXGI_FORMAT m_eFormat;
        UINT m_uCount;
    } cases[] = {{DXGI_FORMAT_R8G8B8A8_UNORM, 7}, {DXGI_FORMAT_R16G16B16A16_FLOAT, 7},
                 {DXGI_FORMAT_R10G10B10A2_UNORM, 7}, {DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, 7},
                 {DXGI_FORMAT_B8G8R8A8_UNORM, 0}, {DXGI_FORMAT_D24_UNORM_S8_UINT, 0}};
    for (const auto& c : cases)
    {
        UINT count = 0;
        EXPECT_EQ(S_OK, output->GetDisplayModeList(c.m_eFormat, 0, &count, nullptr));
        EXPECT_EQ(c.m_uCount, count) << c.m_eFormat;
    }
    // Filling: the list in the format asked, smallest first, the desktop's size last; a short array says so.
    DXGI_MODE_DESC modes[7];
    UINT count = 7;
    ASSERT_EQ(S_OK, output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, 0, &count, modes));
    EXPECT_EQ(640u, modes[0].Width);
    EXPECT_EQ(1920u, modes[6].Width);
    EXPECT_EQ(1080u, modes[6].Height);
    EXPECT_EQ(DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, modes[6].Format);
    EXPECT_EQ(60u, modes[6].RefreshRate.Numerator / modes[6].RefreshRate.Denominator);
    count = 3;
    EXPECT_EQ(DXGI_ERROR_MORE_DATA, output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, modes));
    EXPECT_EQ(3u, count);
    EXPECT_EQ(DXGI_ERROR_INVALID_CALL, output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, nullptr, modes));

    // The closest mode: the nearest size; zero sides match any; no list, not found.
    DXGI_MODE_DESC want{1300, 730, {0, 0}, DXGI_FORMAT_R8G8B8A8_UNORM, {}, {}};
    DXGI_MODE_DESC got{};
    ASSERT_EQ(S_OK, output->FindClosestMatchingMode(&want, &got, nullptr));
    EXPECT_EQ(1280u, got.Width);
    EXPECT_EQ(720u, got.Height);
    want.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
    EXPECT_EQ(DXGI_ERROR_NOT_FOUND, output->FindClosestMatchingMode(&want, &got, nullptr));

    DXGI_OUTPUT_DESC desc;
    ASSERT_EQ(S_OK, output->GetDesc(&desc));
    EXPECT_EQ(1920, desc.DesktopCoordinates.right - desc.DesktopCoordinates.left);
    EXPECT_EQ(1080, desc.DesktopCoordinates.bottom - desc.DesktopCoordinates.top);
    IDXGIOutput* none = output;
    EXPECT_EQ(DXGI_ERROR_NOT_FOUND, adapter->EnumOutputs(1, &none));
    EXPECT_EQ(nullptr, none);
    // Released in any order: children hold their parents (the fixture checks nothing is left).
    factory->Release();
    adapter->Release();
    output->Release();
}

TEST_F(ZrD3D10Test, WindowAssociationKeepsTheWindow)
{
    IDXGIFactory* factory = Factory();
    HWND window = reinterpret_cast<HWND>(0x10);
    EXPECT_EQ(S_OK, factory->MakeWindowAssociation(window, DXGI_MWA_NO_WINDOW_CHANGES | DXGI_MWA_NO_ALT_ENTER));
    HWND kept = nullptr;
    EXPECT_EQ(S_OK, factory->GetWindowAssociation(&kept));
    EXPECT_EQ(window, kept);
    EXPECT_EQ(DXGI_ERROR_INVALID_CALL, factory->MakeWindowAssociation(window, 8));
    factory->Release();
}

// Device creation by adapter and driver type.
TEST_F(ZrD3D10Test, DevicesFollowTheirAdapterAndDriverType)
{
    ZrD3D10GetHooks().m_eProfile = ZR_D3D10_PROFILE_PERFHUD;
    IDXGIFactory* factory = Factory();
    IDXGIAdapter* plain = nullptr;
    IDXGIAdapter* perfHUD = nullptr;
    ASSERT_EQ(S_OK, factory->EnumAdapters(0, &plain));
    ASSERT_EQ(S_OK, factory->EnumAdapters(1, &perfHUD));
    struct Case
    {
        IDXGIAdapter* m_pAdapter;
        D3D10_DRIVER_TYPE m_eType;
        HRESULT m_hr;
        i32 m_iAdapter;
    } cases[] = {
        {plain, D3D10_DRIVER_TYPE_HARDWARE, S_OK, 0},
        {nullptr, D3D10_DRIVER_TYPE_HARDWARE, S_OK, 0},       // the default adapter
        {nullptr, D3D10_DRIVER_TYPE_REFERENCE, S_OK, -1},     // the reference driver without adapter
        {plain, D3D10_DRIVER_TYPE_REFERENCE, E_INVALIDARG, 0}, // a reference driver takes no plain adapter
        {perfHUD, D3D10_DRIVER_TYPE_REFERENCE, S_OK, 1},      // but a PerfHUD one
        {perfHUD, D3D10_DRIVER_TYPE_HARDWARE, E_FAIL, 0},     // which has no hardware device
    };
    for (const Case& c : cases)
    {
        ID3D10Device* device = nullptr;
        const HRESULT hr = D3D10CreateDevice(c.m_pAdapter, c.m_eType, nullptr, D3D10_CREATE_DEVICE_SINGLETHREADED,
                                             D3D10_SDK_VERSION, &device);
        EXPECT_EQ(c.m_hr, hr) << c.m_eType << " " << c.m_iAdapter;
        if (hr != S_OK)
        {
            EXPECT_EQ(nullptr, device);
            continue;
        }
        ASSERT_NE(nullptr, device);
        ZrD3D10DeviceInfo info;
        ASSERT_TRUE(ZrD3D10GetDeviceInfo(device, &info));
        EXPECT_EQ(u32(c.m_eType), info.m_eDriverType);
        EXPECT_EQ(c.m_iAdapter, info.m_iAdapter);
        EXPECT_EQ(D3D10_CREATE_DEVICE_SINGLETHREADED, device->GetCreationFlags());
        EXPECT_EQ(S_OK, device->GetDeviceRemovedReason());
        device->Release();
    }
    ID3D10Device* device = nullptr;
    EXPECT_EQ(E_INVALIDARG, D3D10CreateDevice(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, 28, &device));
    EXPECT_EQ(S_FALSE, D3D10CreateDevice(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, D3D10_SDK_VERSION, nullptr));
    plain->Release();
    perfHUD->Release();
    factory->Release();
}

TEST_F(ZrD3D10Test, InjectedFailuresRefuseCreation)
{
    ZrD3D10GetHooks().m_uFailCreateDevice = 1;
    ZrD3D10GetHooks().m_bNoReferenceDriver = true;
    ID3D10Device* device = nullptr;
    EXPECT_EQ(E_FAIL, D3D10CreateDevice(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, D3D10_SDK_VERSION, &device));
    EXPECT_EQ(nullptr, device);
    EXPECT_EQ(DXGI_ERROR_UNSUPPORTED,
              D3D10CreateDevice(nullptr, D3D10_DRIVER_TYPE_REFERENCE, nullptr, 0, D3D10_SDK_VERSION, &device));
    // The failure was for one creation.
    ASSERT_EQ(S_OK, D3D10CreateDevice(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, D3D10_SDK_VERSION, &device));
    device->Release();
}

TEST_F(ZrD3D10Test, FormatSupportAndMultisampleLevels)
{
    ZrD3D10HookNoDepthSupport(DXGI_FORMAT_D24_UNORM_S8_UINT);
    ID3D10Device* device = nullptr;
    ASSERT_EQ(S_OK, D3D10CreateDevice(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, D3D10_SDK_VERSION, &device));
    const struct
    {
        DXGI_FORMAT m_eFormat;
        HRESULT m_hr;
        UINT m_uHas;
        UINT m_uHasNot;
    } cases[] = {
        {DXGI_FORMAT_R8G8B8A8_UNORM, S_OK, D3D10_FORMAT_SUPPORT_RENDER_TARGET | D3D10_FORMAT_SUPPORT_DISPLAY,
         D3D10_FORMAT_SUPPORT_DEPTH_STENCIL},
        {DXGI_FORMAT_D16_UNORM, S_OK, D3D10_FORMAT_SUPPORT_DEPTH_STENCIL, D3D10_FORMAT_SUPPORT_RENDER_TARGET},
        {DXGI_FORMAT_D24_UNORM_S8_UINT, S_OK, D3D10_FORMAT_SUPPORT_TEXTURE2D, D3D10_FORMAT_SUPPORT_DEPTH_STENCIL},
        {DXGI_FORMAT_BC1_UNORM, S_OK, D3D10_FORMAT_SUPPORT_SHADER_SAMPLE, D3D10_FORMAT_SUPPORT_RENDER_TARGET},
        {DXGI_FORMAT_R16_UINT, S_OK, D3D10_FORMAT_SUPPORT_IA_INDEX_BUFFER, 0},
        {DXGI_FORMAT_B8G8R8A8_UNORM, E_FAIL, 0, ~0u}, // not a Direct3D 10 format
        {DXGI_FORMAT_UNKNOWN, E_FAIL, 0, ~0u},
        {DXGI_FORMAT(200), E_FAIL, 0, ~0u},
    };
    for (const auto& c : cases)
    {
        UINT support = 0xDEAD;
        EXPECT_EQ(c.m_hr, device->CheckFormatSupport(c.m_eFormat, &support)) << c.m_eFormat;
        EXPECT_EQ(c.m_uHas, support & c.m_uHas) << c.m_eFormat;
        EXPECT_EQ(0u, support & c.m_uHasNot) << c.m_eFormat;
    }
    const struct
    {
        UINT m_uCount;
        HRESULT m_hr;
        UINT m_uLevels;
    } samples[] = {{0, E_FAIL, 0}, {1, S_OK, 1}, {2, S_OK, 2}, {3, S_OK, 0}, {4, S_OK, 4},
                   {8, S_OK, 8}, {16, S_OK, 0}, {32, S_OK, 0}, {33, E_FAIL, 0}};
    for (const auto& s : samples)
    {
        UINT levels = 99;
        EXPECT_EQ(s.m_hr, device->CheckMultisampleQualityLevels(DXGI_FORMAT_R8G8B8A8_UNORM, s.m_uCount, &levels))
            << s.m_uCount;
        EXPECT_EQ(s.m_uLevels, levels) << s.m_uCount;
    }
    // A format that cannot be a target has no levels.
    UINT levels = 99;
    EXPECT_EQ(S_OK, device->CheckMultisampleQualityLevels(DXGI_FORMAT_BC1_UNORM, 4, &levels));
    EXPECT_EQ(0u, levels);
    device->Release();
}

// The device rules run on both devices behind the one front: the recording device and the OpenGL one (offscreen),
// each with a swap chain on the window.
class ZrD3D10FrameTest : public ZrD3D10Test, public testing::WithParamInterface<EZrD3D10DeviceKind>
{
protected:
    void SetUp() override
    {
        ZrD3D10Test::SetUp();
        if (GetParam() == ZR_D3D10_DEVICE_GL)
        {
            m_pGl = std::make_unique<GlScope>();
            ASSERT_NE(nullptr, m_pGl->m_pWindow);
        }
        ASSERT_EQ(S_OK, D3D10CreateDevice(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, D3D10_SDK_VERSION, &m_pDevice));
        m_pFactory = Factory();
    }
    void TearDown() override
    {
        if (m_pChain)
            m_pChain->Release();
        if (m_pFactory)
            m_pFactory->Release();
        if (m_pDevice)
            m_pDevice->Release();
        m_pGl.reset();
        ZrD3D10Test::TearDown();
    }
    HWND Window() const { return m_pGl ? m_pGl->m_pWindow : nullptr; }
    DXGI_SWAP_CHAIN_DESC ChainDesc(u32 w, u32 h) const
    {
        DXGI_SWAP_CHAIN_DESC d{};
        d.BufferDesc = {w, h, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, {}, {}};
        d.SampleDesc = {1, 0};
        d.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
        d.BufferCount = 1;
        d.OutputWindow = Window();
        d.Windowed = 1;
        return d;
    }
    ID3D10Texture2D* Texture(u32 w, u32 h, DXGI_FORMAT format, D3D10_USAGE usage, UINT bind, UINT cpu, u32 levels = 1)
    {
        D3D10_TEXTURE2D_DESC d{w, h, levels, 1, format, {1, 0}, usage, bind, cpu, 0};
        ID3D10Texture2D* t = nullptr;
        EXPECT_EQ(S_OK, m_pDevice->CreateTexture2D(&d, nullptr, &t));
        return t;
    }
    // One pixel of a texture, read back through a staging copy.
    u32 Pixel(ID3D10Texture2D* texture, u32 x, u32 y)
    {
        D3D10_TEXTURE2D_DESC d;
        texture->GetDesc(&d);
        ID3D10Texture2D* staging = Texture(d.Width, d.Height, d.Format, D3D10_USAGE_STAGING, 0, D3D10_CPU_ACCESS_READ);
        m_pDevice->CopyResource(staging, texture);
        D3D10_MAPPED_TEXTURE2D mapped{};
        EXPECT_EQ(S_OK, staging->Map(0, D3D10_MAP_READ, 0, &mapped));
        u32 v = 0;
        std::memcpy(&v, static_cast<u8*>(mapped.pData) + y * mapped.RowPitch + x * 4, 4);
        staging->Unmap(0);
        staging->Release();
        return v;
    }
    // The texture's pixels as a PNG in BTV_TEST_PICTURES, when it is set, to be looked at.
    void SavePicture(ID3D10Texture2D* texture, const char* name)
    {
        const char* dir = std::getenv("BTV_TEST_PICTURES");
        if (!dir)
            return;
        D3D10_TEXTURE2D_DESC d;
        texture->GetDesc(&d);
        std::vector<u32> all(size_t(d.Width) * d.Height);
        for (u32 y = 0; y < d.Height; ++y)
            for (u32 x = 0; x < d.Width; ++x)
                all[size_t(y) * d.Width + x] = Pixel(texture, x, y);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = d.Width;
        image.height = d.Height;
        image.format = PNG_FORMAT_RGBA;
        png_image_write_to_file(&image, (std::string(dir) + "/" + name).c_str(), 0, all.data(), 0, nullptr);
    }
    ID3D10Device* m_pDevice = nullptr;
    IDXGIFactory* m_pFactory = nullptr;
    IDXGISwapChain* m_pChain = nullptr;
    std::unique_ptr<GlScope> m_pGl;
};

TEST_P(ZrD3D10FrameTest, ClearsTheBackBufferThroughItsViewAndPresents)
{
    DXGI_SWAP_CHAIN_DESC desc = ChainDesc(64, 32);
    ASSERT_EQ(S_OK, m_pFactory->CreateSwapChain(m_pDevice, &desc, &m_pChain));
    ID3D10Texture2D* back = nullptr;
    ASSERT_EQ(S_OK, m_pChain->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&back)));
    ID3D10RenderTargetView* view = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateRenderTargetView(back, nullptr, &view));
    ID3D10Texture2D* depth = Texture(64, 32, DXGI_FORMAT_D24_UNORM_S8_UINT, D3D10_USAGE_DEFAULT, D3D10_BIND_DEPTH_STENCIL, 0);
    ID3D10DepthStencilView* depthView = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateDepthStencilView(depth, nullptr, &depthView));

    m_pDevice->OMSetRenderTargets(1, &view, depthView);
    const float color[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    m_pDevice->ClearRenderTargetView(view, color);
    EXPECT_EQ(0xFF0080FFu, Pixel(back, 0, 0));
    EXPECT_EQ(0xFF0080FFu, Pixel(back, 63, 31));
    // Depth only: the stencil byte stays.
    m_pDevice->ClearDepthStencilView(depthView, D3D10_CLEAR_DEPTH | D3D10_CLEAR_STENCIL, 0.0f, 0x5A);
    m_pDevice->ClearDepthStencilView(depthView, D3D10_CLEAR_DEPTH, 1.0f, 0);
    D3D10_TEXTURE2D_DESC stagingDesc{64, 32, 1, 1, DXGI_FORMAT_D24_UNORM_S8_UINT, {1, 0}, D3D10_USAGE_STAGING, 0,
                                     D3D10_CPU_ACCESS_READ, 0};
    ID3D10Texture2D* staging = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateTexture2D(&stagingDesc, nullptr, &staging));
    m_pDevice->CopyResource(staging, depth);
    D3D10_MAPPED_TEXTURE2D mapped{};
    ASSERT_EQ(S_OK, staging->Map(0, D3D10_MAP_READ, 0, &mapped));
    u32 packed = 0;
    std::memcpy(&packed, mapped.pData, 4);
    EXPECT_EQ(0x5AFFFFFFu, packed);
    staging->Unmap(0);
    staging->Release();

    // The device holds what is bound.
    ID3D10RenderTargetView* bound = nullptr;
    ID3D10DepthStencilView* boundDepth = nullptr;
    m_pDevice->OMGetRenderTargets(1, &bound, &boundDepth);
    EXPECT_EQ(view, bound);
    EXPECT_EQ(depthView, boundDepth);
    bound->Release();
    boundDepth->Release();

    EXPECT_EQ(S_OK, m_pChain->Present(0, 0));
    EXPECT_EQ(S_OK, m_pChain->Present(0, DXGI_PRESENT_TEST));
    EXPECT_EQ(1u, ZrD3D10CountCalls(m_pDevice, ZR_D3D10_CALL_PRESENT));
    EXPECT_EQ(1u, ZrD3D10CountCalls(m_pDevice, ZR_D3D10_CALL_PRESENT_TEST));
    EXPECT_EQ(1u, ZrD3D10CountCalls(m_pDevice, ZR_D3D10_CALL_CLEAR_TARGET));
    EXPECT_EQ(2u, ZrD3D10CountCalls(m_pDevice, ZR_D3D10_CALL_CLEAR_DEPTH_STENCIL));
    EXPECT_EQ(DXGI_ERROR_INVALID_CALL, m_pChain->Present(5, 0));

    // Resizing waits until nothing outside the chain holds the back buffer; the bound view holds it too.
    EXPECT_EQ(DXGI_ERROR_INVALID_CALL, m_pChain->ResizeBuffers(1, 128, 96, DXGI_FORMAT_UNKNOWN, 0));
    m_pDevice->OMSetRenderTargets(0, nullptr, nullptr);
    view->Release();
    back->Release();
    ASSERT_EQ(S_OK, m_pChain->ResizeBuffers(0, 128, 96, DXGI_FORMAT_UNKNOWN, 0));
    ASSERT_EQ(S_OK, m_pChain->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&back)));
    D3D10_TEXTURE2D_DESC backDesc;
    back->GetDesc(&backDesc);
    EXPECT_EQ(128u, backDesc.Width);
    EXPECT_EQ(96u, backDesc.Height);
    EXPECT_EQ(DXGI_FORMAT_R8G8B8A8_UNORM, backDesc.Format);
    back->Release();
    depthView->Release();
    depth->Release();
}

TEST_P(ZrD3D10FrameTest, PresentAnswersComeFromTheHooksAndRemovalLasts)
{
    DXGI_SWAP_CHAIN_DESC desc = ChainDesc(16, 16);
    ASSERT_EQ(S_OK, m_pFactory->CreateSwapChain(m_pDevice, &desc, &m_pChain));
    ZrD3D10HookPresentResult(DXGI_STATUS_OCCLUDED);
    ZrD3D10HookPresentResult(S_OK);
    ZrD3D10HookPresentResult(DXGI_ERROR_DEVICE_HUNG);
    EXPECT_EQ(DXGI_STATUS_OCCLUDED, m_pChain->Present(0, 0));
    EXPECT_EQ(S_OK, m_pChain->Present(0, DXGI_PRESENT_TEST));
    EXPECT_EQ(S_OK, m_pDevice->GetDeviceRemovedReason());
    EXPECT_EQ(DXGI_ERROR_DEVICE_HUNG, m_pChain->Present(0, 0));
    // Removed for good: later presents, creations and maps say so.
    EXPECT_EQ(DXGI_ERROR_DEVICE_HUNG, m_pDevice->GetDeviceRemovedReason());
    EXPECT_EQ(DXGI_ERROR_DEVICE_HUNG, m_pChain->Present(0, 0));
    D3D10_TEXTURE2D_DESC d{4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT, 0, 0, 0};
    ID3D10Texture2D* t = nullptr;
    EXPECT_EQ(DXGI_ERROR_DEVICE_HUNG, m_pDevice->CreateTexture2D(&d, nullptr, &t));
    EXPECT_EQ(nullptr, t);
}

TEST_P(ZrD3D10FrameTest, SwapChainsRefuseWhatCannotBeShown)
{
    struct Case
    {
        const char* m_pName;
        u32 m_uWidth, m_uHeight, m_uCount;
        DXGI_FORMAT m_eFormat;
    } cases[] = {{"no size without a window", 0, 0, 1, DXGI_FORMAT_R8G8B8A8_UNORM},
                 {"no buffers", 16, 16, 0, DXGI_FORMAT_R8G8B8A8_UNORM},
                 {"nine buffers", 16, 16, 9, DXGI_FORMAT_R8G8B8A8_UNORM},
                 {"a format not shown", 16, 16, 1, DXGI_FORMAT_R32_FLOAT}};
    for (const Case& c : cases)
    {
        DXGI_SWAP_CHAIN_DESC desc = ChainDesc(c.m_uWidth, c.m_uHeight);
        desc.BufferCount = c.m_uCount;
        desc.BufferDesc.Format = c.m_eFormat;
        desc.OutputWindow = nullptr;
        IDXGISwapChain* chain = nullptr;
        EXPECT_EQ(DXGI_ERROR_INVALID_CALL, m_pFactory->CreateSwapChain(m_pDevice, &desc, &chain)) << c.m_pName;
        EXPECT_EQ(nullptr, chain) << c.m_pName;
    }
    DXGI_SWAP_CHAIN_DESC desc = ChainDesc(16, 16);
    IDXGISwapChain* chain = nullptr;
    if (Window())
    {
        // Zero sides take the window's.
        DXGI_SWAP_CHAIN_DESC sized = ChainDesc(0, 0);
        ASSERT_EQ(S_OK, m_pFactory->CreateSwapChain(m_pDevice, &sized, &chain));
        EXPECT_EQ(64u, sized.BufferDesc.Width);
        EXPECT_EQ(32u, sized.BufferDesc.Height);
        chain->Release();
        chain = nullptr;
    }
    EXPECT_EQ(DXGI_ERROR_INVALID_CALL, m_pFactory->CreateSwapChain(m_pFactory, &desc, &chain)); // not a device
    // Four samples of quality 2 exist; quality 4 does not.
    desc.SampleDesc = {4, 2};
    ASSERT_EQ(S_OK, m_pFactory->CreateSwapChain(m_pDevice, &desc, &m_pChain));
    desc.SampleDesc = {4, 4};
    EXPECT_EQ(DXGI_ERROR_INVALID_CALL, m_pFactory->CreateSwapChain(m_pDevice, &desc, &chain));
}

// Texture descriptions the device takes and refuses.
TEST_P(ZrD3D10FrameTest, TextureDescriptionsFollowUsageRules)
{
    const u8 bytes[64 * 4] = {};
    const D3D10_SUBRESOURCE_DATA initial{bytes, 16, 0};
    struct Case
    {
        const char* m_pName;
        D3D10_TEXTURE2D_DESC m_kDesc;
        bool m_bInitial;
        HRESULT m_hr;
    } cases[] = {
        {"default target", {4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT, D3D10_BIND_RENDER_TARGET, 0, 0}, false, S_OK},
        {"immutable with data", {4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_IMMUTABLE, D3D10_BIND_SHADER_RESOURCE, 0, 0}, true, S_OK},
        {"immutable without data", {4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_IMMUTABLE, D3D10_BIND_SHADER_RESOURCE, 0, 0}, false, E_INVALIDARG},
        {"dynamic written", {4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DYNAMIC, D3D10_BIND_SHADER_RESOURCE, D3D10_CPU_ACCESS_WRITE, 0}, false, S_OK},
        {"dynamic read", {4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DYNAMIC, D3D10_BIND_SHADER_RESOURCE, D3D10_CPU_ACCESS_READ, 0}, false, E_INVALIDARG},
        {"staging bound", {4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_STAGING, D3D10_BIND_SHADER_RESOURCE, D3D10_CPU_ACCESS_READ, 0}, false, E_INVALIDARG},
        {"block target", {4, 4, 1, 1, DXGI_FORMAT_BC1_UNORM, {1, 0}, D3D10_USAGE_DEFAULT, D3D10_BIND_RENDER_TARGET, 0, 0}, false, E_INVALIDARG},
        {"depth without support", {4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT, D3D10_BIND_DEPTH_STENCIL, 0, 0}, false, E_INVALIDARG},
        {"too many levels", {4, 4, 4, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT, 0, 0, 0}, false, E_INVALIDARG},
        {"cube of five", {4, 4, 1, 5, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT, 0, 0, D3D10_RESOURCE_MISC_TEXTURECUBE}, false, E_INVALIDARG},
        {"not a Direct3D 10 format", {4, 4, 1, 1, DXGI_FORMAT_B8G8R8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT, 0, 0, 0}, false, E_INVALIDARG},
        {"no width", {0, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT, 0, 0, 0}, false, E_INVALIDARG},
    };
    for (const Case& c : cases)
    {
        ID3D10Texture2D* t = nullptr;
        EXPECT_EQ(c.m_hr, m_pDevice->CreateTexture2D(&c.m_kDesc, c.m_bInitial ? &initial : nullptr, &t)) << c.m_pName;
        EXPECT_EQ(c.m_hr == S_OK, t != nullptr) << c.m_pName;
        if (t)
            t->Release();
    }
}

TEST_P(ZrD3D10FrameTest, BlockTexturesHaveBlockPitchesAndFullChains)
{
    // A 130 × 130 BC3 texture: rows of 33 blocks of 16 bytes; level 0 of 0 means the full chain of 8.
    ID3D10Texture2D* t = Texture(130, 130, DXGI_FORMAT_BC3_UNORM, D3D10_USAGE_STAGING, 0, D3D10_CPU_ACCESS_WRITE, 0);
    ASSERT_NE(nullptr, t);
    D3D10_TEXTURE2D_DESC d;
    t->GetDesc(&d);
    EXPECT_EQ(8u, d.MipLevels);
    D3D10_MAPPED_TEXTURE2D mapped{};
    ASSERT_EQ(S_OK, t->Map(0, D3D10_MAP_WRITE, 0, &mapped));
    EXPECT_EQ(33u * 16u, mapped.RowPitch);
    // One map at a time; a staging texture without read access is not read.
    D3D10_MAPPED_TEXTURE2D again{};
    EXPECT_EQ(E_INVALIDARG, t->Map(0, D3D10_MAP_WRITE, 0, &again));
    EXPECT_EQ(nullptr, again.pData);
    t->Unmap(0);
    EXPECT_EQ(E_INVALIDARG, t->Map(0, D3D10_MAP_READ, 0, &again));
    ASSERT_EQ(S_OK, t->Map(7, D3D10_MAP_WRITE, 0, &mapped)); // the 1 × 1 level is one block
    EXPECT_EQ(16u, mapped.RowPitch);
    t->Unmap(7);
    EXPECT_EQ(E_INVALIDARG, t->Map(8, D3D10_MAP_WRITE, 0, &mapped));
    t->Release();

    // A dynamic texture is only written, discarding.
    ID3D10Texture2D* dynamic = Texture(8, 8, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_USAGE_DYNAMIC, D3D10_BIND_SHADER_RESOURCE,
                                       D3D10_CPU_ACCESS_WRITE);
    ASSERT_NE(nullptr, dynamic);
    EXPECT_EQ(E_INVALIDARG, dynamic->Map(0, D3D10_MAP_WRITE, 0, &mapped));
    ASSERT_EQ(S_OK, dynamic->Map(0, D3D10_MAP_WRITE_DISCARD, 0, &mapped));
    EXPECT_EQ(32u, mapped.RowPitch);
    dynamic->Unmap(0);
    dynamic->Release();
}

TEST_P(ZrD3D10FrameTest, CubeTargetsHaveAViewPerFace)
{
    D3D10_TEXTURE2D_DESC d{8, 8, 1, 6, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT,
                           D3D10_BIND_RENDER_TARGET | D3D10_BIND_SHADER_RESOURCE, 0, D3D10_RESOURCE_MISC_TEXTURECUBE};
    ID3D10Texture2D* cube = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateTexture2D(&d, nullptr, &cube));
    ID3D10RenderTargetView* faces[6] = {};
    for (u32 face = 0; face < 6; ++face)
    {
        D3D10_RENDER_TARGET_VIEW_DESC v{};
        v.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
        v.ViewDimension = D3D10_RTV_DIMENSION_TEXTURE2DARRAY;
        v.Texture2DArray = {0, face, 1};
        ASSERT_EQ(S_OK, m_pDevice->CreateRenderTargetView(cube, &v, &faces[face]));
    }
    D3D10_RENDER_TARGET_VIEW_DESC past{};
    past.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    past.ViewDimension = D3D10_RTV_DIMENSION_TEXTURE2DARRAY;
    past.Texture2DArray = {0, 6, 1};
    ID3D10RenderTargetView* none = nullptr;
    EXPECT_EQ(E_INVALIDARG, m_pDevice->CreateRenderTargetView(cube, &past, &none));
    // A depth view of a colour texture is refused.
    ID3D10DepthStencilView* depth = nullptr;
    EXPECT_EQ(E_INVALIDARG, m_pDevice->CreateDepthStencilView(cube, nullptr, &depth));
    // Clearing face 2 leaves face 1.
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    m_pDevice->ClearRenderTargetView(faces[2], green);
    D3D10_TEXTURE2D_DESC s = d;
    s.Usage = D3D10_USAGE_STAGING;
    s.BindFlags = 0;
    s.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
    s.MiscFlags = 0;
    ID3D10Texture2D* staging = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateTexture2D(&s, nullptr, &staging));
    m_pDevice->CopyResource(staging, cube);
    D3D10_MAPPED_TEXTURE2D mapped{};
    u32 v = 0;
    ASSERT_EQ(S_OK, staging->Map(2, D3D10_MAP_READ, 0, &mapped));
    std::memcpy(&v, mapped.pData, 4);
    EXPECT_EQ(0xFF00FF00u, v);
    staging->Unmap(2);
    ASSERT_EQ(S_OK, staging->Map(1, D3D10_MAP_READ, 0, &mapped));
    std::memcpy(&v, mapped.pData, 4);
    EXPECT_EQ(0u, v);
    staging->Unmap(1);
    staging->Release();
    for (ID3D10RenderTargetView* f : faces)
        f->Release();
    // The views held the texture until now.
    cube->Release();
}

TEST_P(ZrD3D10FrameTest, EqualStateDescriptionsShareOneObjectWhileItLives)
{
    D3D10_BLEND_DESC blend{};
    for (u32 i = 0; i < 8; ++i)
    {
        blend.BlendEnable[i] = 1;
        blend.RenderTargetWriteMask[i] = D3D10_COLOR_WRITE_ENABLE_ALL;
    }
    blend.SrcBlend = blend.SrcBlendAlpha = D3D10_BLEND_SRC_ALPHA;
    blend.DestBlend = blend.DestBlendAlpha = D3D10_BLEND_INV_SRC_ALPHA;
    blend.BlendOp = blend.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    ID3D10BlendState* a = nullptr;
    ID3D10BlendState* b = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateBlendState(&blend, &a));
    ASSERT_EQ(S_OK, m_pDevice->CreateBlendState(&blend, &b));
    EXPECT_EQ(a, b);
    blend.BlendOp = D3D10_BLEND_OP_MAX;
    ID3D10BlendState* c = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateBlendState(&blend, &c));
    EXPECT_NE(a, c);
    D3D10_BLEND_DESC held;
    c->GetDesc(&held);
    EXPECT_EQ(D3D10_BLEND_OP_MAX, held.BlendOp);
    blend.SrcBlend = D3D10_BLEND(12); // no such factor
    ID3D10BlendState* bad = nullptr;
    EXPECT_EQ(E_INVALIDARG, m_pDevice->CreateBlendState(&blend, &bad));
    a->Release();
    b->Release();
    c->Release();

    // The depth-stencil description has padding: equality goes by its fields.
    D3D10_DEPTH_STENCIL_DESC ds1;
    std::memset(&ds1, 0x11, sizeof ds1);
    D3D10_DEPTH_STENCIL_DESC ds2;
    std::memset(&ds2, 0x22, sizeof ds2);
    for (D3D10_DEPTH_STENCIL_DESC* d : {&ds1, &ds2})
    {
        d->DepthEnable = 1;
        d->DepthWriteMask = D3D10_DEPTH_WRITE_MASK_ALL;
        d->DepthFunc = D3D10_COMPARISON_ALWAYS;
        d->StencilEnable = 0;
        d->StencilReadMask = d->StencilWriteMask = 0xFF;
        d->FrontFace = d->BackFace = {D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP,
                                      D3D10_COMPARISON_ALWAYS};
    }
    ID3D10DepthStencilState* s1 = nullptr;
    ID3D10DepthStencilState* s2 = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateDepthStencilState(&ds1, &s1));
    ASSERT_EQ(S_OK, m_pDevice->CreateDepthStencilState(&ds2, &s2));
    EXPECT_EQ(s1, s2);
    s1->Release();
    s2->Release();
    // Gone, a new description makes a new object.
    ZrD3D10ClearCalls(m_pDevice);
    ASSERT_EQ(S_OK, m_pDevice->CreateDepthStencilState(&ds1, &s1));
    ZrD3D10CallRecord calls[4];
    ASSERT_EQ(1u, ZrD3D10GetCalls(m_pDevice, calls, 4));
    EXPECT_EQ(u32(ZR_D3D10_CALL_CREATE_STATE), calls[0].m_eCall);
    EXPECT_EQ(1u, calls[0].m_uA);
    EXPECT_EQ(1u, calls[0].m_uB);
    s1->Release();
}

TEST_P(ZrD3D10FrameTest, ShaderResourceViewsCoverTheirLevelsAndSlices)
{
    ID3D10Texture2D* chain = Texture(64, 64, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_USAGE_DEFAULT, D3D10_BIND_SHADER_RESOURCE, 0, 0);
    ID3D10ShaderResourceView* view = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateShaderResourceView(chain, nullptr, &view));
    D3D10_SHADER_RESOURCE_VIEW_DESC d{};
    view->GetDesc(&d);
    EXPECT_EQ(D3D10_SRV_DIMENSION_TEXTURE2D, d.ViewDimension);
    EXPECT_EQ(7u, d.Texture2D.MipLevels) << "the whole chain of 64 to 1";
    // "All from the most detailed" becomes the count left.
    D3D10_SHADER_RESOURCE_VIEW_DESC asked{};
    asked.Format = DXGI_FORMAT_UNKNOWN;
    asked.ViewDimension = D3D10_SRV_DIMENSION_TEXTURE2D;
    asked.Texture2D = {2, 0xFFFFFFFFu};
    ID3D10ShaderResourceView* tail = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateShaderResourceView(chain, &asked, &tail));
    tail->GetDesc(&d);
    EXPECT_EQ(5u, d.Texture2D.MipLevels);
    EXPECT_EQ(DXGI_FORMAT_R8G8B8A8_UNORM, d.Format);
    struct Refused
    {
        const char* m_pName;
        D3D10_SRV_DIMENSION m_eDimension;
        UINT m_uMost, m_uLevels;
        DXGI_FORMAT m_eFormat;
    } refused[] = {{"past the chain", D3D10_SRV_DIMENSION_TEXTURE2D, 4, 4, DXGI_FORMAT_UNKNOWN},
                   {"no levels", D3D10_SRV_DIMENSION_TEXTURE2D, 0, 0, DXGI_FORMAT_UNKNOWN},
                   {"a cube of a 2D texture", D3D10_SRV_DIMENSION_TEXTURECUBE, 0, 1, DXGI_FORMAT_UNKNOWN},
                   {"multisampled of one sample", D3D10_SRV_DIMENSION_TEXTURE2DMS, 0, 1, DXGI_FORMAT_UNKNOWN},
                   {"another pixel size", D3D10_SRV_DIMENSION_TEXTURE2D, 0, 1, DXGI_FORMAT_R16_UNORM}};
    for (const Refused& r : refused)
    {
        D3D10_SHADER_RESOURCE_VIEW_DESC bad{};
        bad.Format = r.m_eFormat;
        bad.ViewDimension = r.m_eDimension;
        bad.Texture2D = {r.m_uMost, r.m_uLevels};
        ID3D10ShaderResourceView* none = nullptr;
        EXPECT_EQ(E_INVALIDARG, m_pDevice->CreateShaderResourceView(chain, &bad, &none)) << r.m_pName;
        EXPECT_EQ(nullptr, none) << r.m_pName;
    }
    // A texture not bound as a shader resource, and a depth format, have no such view.
    ID3D10Texture2D* target = Texture(8, 8, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_USAGE_DEFAULT, D3D10_BIND_RENDER_TARGET, 0);
    ID3D10ShaderResourceView* none = nullptr;
    EXPECT_EQ(E_INVALIDARG, m_pDevice->CreateShaderResourceView(target, nullptr, &none));
    ID3D10Texture2D* depth = Texture(8, 8, DXGI_FORMAT_D24_UNORM_S8_UINT, D3D10_USAGE_DEFAULT,
                                     D3D10_BIND_DEPTH_STENCIL | D3D10_BIND_SHADER_RESOURCE, 0);
    EXPECT_EQ(E_INVALIDARG, m_pDevice->CreateShaderResourceView(depth, nullptr, &none));
    // Its depth read as R24 with the stencil left out is a view.
    D3D10_SHADER_RESOURCE_VIEW_DESC r24{};
    r24.Format = DXGI_FORMAT_R24_UNORM_X8_TYPELESS;
    r24.ViewDimension = D3D10_SRV_DIMENSION_TEXTURE2D;
    r24.Texture2D = {0, 1};
    ID3D10ShaderResourceView* depthView = nullptr;
    EXPECT_EQ(S_OK, m_pDevice->CreateShaderResourceView(depth, &r24, &depthView));

    // A cube texture is viewed as a cube.
    D3D10_TEXTURE2D_DESC cd{16, 16, 1, 6, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT,
                            D3D10_BIND_SHADER_RESOURCE, 0, D3D10_RESOURCE_MISC_TEXTURECUBE};
    ID3D10Texture2D* cube = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateTexture2D(&cd, nullptr, &cube));
    ID3D10ShaderResourceView* cubeView = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateShaderResourceView(cube, nullptr, &cubeView));
    cubeView->GetDesc(&d);
    EXPECT_EQ(D3D10_SRV_DIMENSION_TEXTURECUBE, d.ViewDimension);

    // Bound views are held by the device and recorded with their range.
    ZrD3D10ClearCalls(m_pDevice);
    ID3D10ShaderResourceView* two[2] = {view, cubeView};
    m_pDevice->PSSetShaderResources(126, 2, two);
    m_pDevice->PSSetShaderResources(127, 2, two); // past slot 127: refused
    ZrD3D10CallRecord call;
    ASSERT_EQ(1u, ZrD3D10GetCalls(m_pDevice, &call, 1));
    EXPECT_EQ(u32(ZR_D3D10_CALL_SET_SHADER_RESOURCES), call.m_eCall);
    EXPECT_EQ(1u, call.m_uA);
    EXPECT_EQ(126u, call.m_uB);
    EXPECT_EQ(2u, call.m_uC);
    view->Release();
    cubeView->Release();
    chain->Release();
    cube->Release();
    EXPECT_LT(m_auLiveBefore[ZR_D3D10_OBJECT_TEXTURE] + 1, ZrD3D10LiveObjects(ZR_D3D10_OBJECT_TEXTURE))
        << "the bound views keep their textures";
    // Left bound when the device goes: the fixture counts that nothing is left.
    tail->Release();
    depthView->Release();
    depth->Release();
    target->Release();
}

TEST_P(ZrD3D10FrameTest, InputLayoutsCheckTheirElementsAndPlaceAppendedOnes)
{
    const u8 signature[4] = {1, 2, 3, 4};
    D3D10_INPUT_ELEMENT_DESC elements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, D3D10_APPEND_ALIGNED_ELEMENT, D3D10_INPUT_PER_VERTEX_DATA, 0},
        {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, D3D10_APPEND_ALIGNED_ELEMENT, D3D10_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 1, DXGI_FORMAT_R32G32_FLOAT, 1, D3D10_APPEND_ALIGNED_ELEMENT, D3D10_INPUT_PER_INSTANCE_DATA, 1},
    };
    ID3D10InputLayout* layout = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateInputLayout(elements, 4, signature, sizeof signature, &layout));
    ZrD3D10ClearCalls(m_pDevice);
    m_pDevice->IASetInputLayout(layout);
    m_pDevice->IASetInputLayout(nullptr);
    ZrD3D10CallRecord calls[2];
    ASSERT_EQ(2u, ZrD3D10GetCalls(m_pDevice, calls, 2));
    EXPECT_EQ(u32(ZR_D3D10_CALL_SET_INPUT_LAYOUT), calls[0].m_eCall);
    EXPECT_EQ(1u, calls[0].m_uA);
    EXPECT_EQ(0u, calls[1].m_uA);

    struct Case
    {
        const char* m_pName;
        u32 m_uElement;
        D3D10_INPUT_ELEMENT_DESC m_kDesc;
    } cases[] = {
        {"a second TEXCOORD 0", 2, {"texcoord", 0, DXGI_FORMAT_R32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0}},
        {"no semantic", 0, {"", 0, DXGI_FORMAT_R32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0}},
        {"slot 16", 0, {"POSITION", 0, DXGI_FORMAT_R32_FLOAT, 16, 0, D3D10_INPUT_PER_VERTEX_DATA, 0}},
        {"a block format", 0, {"POSITION", 0, DXGI_FORMAT_BC1_UNORM, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0}},
        {"a step rate per vertex", 0, {"POSITION", 0, DXGI_FORMAT_R32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 2}},
    };
    for (const Case& c : cases)
    {
        D3D10_INPUT_ELEMENT_DESC changed[4];
        std::memcpy(changed, elements, sizeof changed);
        changed[c.m_uElement] = c.m_kDesc;
        ID3D10InputLayout* none = nullptr;
        EXPECT_EQ(E_INVALIDARG, m_pDevice->CreateInputLayout(changed, 4, signature, sizeof signature, &none)) << c.m_pName;
        EXPECT_EQ(nullptr, none) << c.m_pName;
    }
    // Seventeen elements, and no signature, are refused.
    D3D10_INPUT_ELEMENT_DESC many[17];
    for (u32 i = 0; i < 17; ++i)
        many[i] = {"TEXCOORD", i, DXGI_FORMAT_R32_FLOAT, 0, D3D10_APPEND_ALIGNED_ELEMENT, D3D10_INPUT_PER_VERTEX_DATA, 0};
    ID3D10InputLayout* none = nullptr;
    EXPECT_EQ(E_INVALIDARG, m_pDevice->CreateInputLayout(many, 17, signature, sizeof signature, &none));
    EXPECT_EQ(S_OK, m_pDevice->CreateInputLayout(many, 16, signature, sizeof signature, &none));
    none->Release();
    EXPECT_EQ(E_INVALIDARG, m_pDevice->CreateInputLayout(elements, 4, nullptr, 0, &none));
    // Left bound when the device goes.
    m_pDevice->IASetInputLayout(layout);
    layout->Release();
}

TEST_P(ZrD3D10FrameTest, AResolveAveragesTheSamplesIntoASingleSampledTexture)
{
    D3D10_TEXTURE2D_DESC md{8, 8, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {4, 0}, D3D10_USAGE_DEFAULT,
                            D3D10_BIND_RENDER_TARGET, 0, 0};
    ID3D10Texture2D* samples = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateTexture2D(&md, nullptr, &samples));
    ID3D10RenderTargetView* view = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateRenderTargetView(samples, nullptr, &view));
    const float color[4] = {0.0f, 1.0f, 0.5f, 1.0f};
    m_pDevice->ClearRenderTargetView(view, color);
    ID3D10Texture2D* single = Texture(8, 8, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_USAGE_DEFAULT, D3D10_BIND_RENDER_TARGET, 0);
    m_pDevice->ResolveSubresource(single, 0, samples, 0, DXGI_FORMAT_R8G8B8A8_UNORM);
    EXPECT_EQ(0xFF80FF00u, Pixel(single, 0, 0));
    EXPECT_EQ(0xFF80FF00u, Pixel(single, 7, 7));
    // One sample into one, another size, or a format that cannot resolve: nothing copied.
    ID3D10Texture2D* other = Texture(8, 8, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_USAGE_DEFAULT, D3D10_BIND_RENDER_TARGET, 0);
    ID3D10Texture2D* small = Texture(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_USAGE_DEFAULT, D3D10_BIND_RENDER_TARGET, 0);
    ZrD3D10ClearCalls(m_pDevice);
    m_pDevice->ResolveSubresource(other, 0, single, 0, DXGI_FORMAT_R8G8B8A8_UNORM);
    m_pDevice->ResolveSubresource(small, 0, samples, 0, DXGI_FORMAT_R8G8B8A8_UNORM);
    m_pDevice->ResolveSubresource(other, 0, samples, 0, DXGI_FORMAT_BC1_UNORM);
    EXPECT_EQ(0u, ZrD3D10CountCalls(m_pDevice, ZR_D3D10_CALL_RESOLVE));
    EXPECT_EQ(0u, Pixel(other, 3, 3));
    view->Release();
    samples->Release();
    single->Release();
    other->Release();
    small->Release();
}

TEST_P(ZrD3D10FrameTest, SlotSettersRecordTheirRangeAndHoldWhatIsBound)
{
    D3D10_SAMPLER_DESC sd{D3D10_FILTER_MIN_MAG_MIP_POINT, D3D10_TEXTURE_ADDRESS_WRAP, D3D10_TEXTURE_ADDRESS_WRAP,
                          D3D10_TEXTURE_ADDRESS_WRAP, 0.0f, 1, D3D10_COMPARISON_NEVER, {0, 0, 0, 0}, 0.0f, 1000.0f};
    ID3D10SamplerState* sampler = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateSamplerState(&sd, &sampler));
    sd.Filter = D3D10_FILTER(0x100);
    ID3D10SamplerState* bad = nullptr;
    EXPECT_EQ(E_INVALIDARG, m_pDevice->CreateSamplerState(&sd, &bad));
    D3D10_BUFFER_DESC cd{64, D3D10_USAGE_DYNAMIC, D3D10_BIND_CONSTANT_BUFFER, D3D10_CPU_ACCESS_WRITE, 0};
    ID3D10Buffer* constants = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateBuffer(&cd, nullptr, &constants));

    ZrD3D10ClearCalls(m_pDevice);
    ID3D10SamplerState* two[2] = {sampler, sampler};
    m_pDevice->PSSetSamplers(14, 2, two);
    m_pDevice->PSSetSamplers(15, 2, two); // past slot 15: refused, not recorded
    ID3D10Buffer* cbs[3] = {constants, nullptr, nullptr};
    m_pDevice->VSSetConstantBuffers(0, 1, cbs);
    m_pDevice->VSSetConstantBuffers(13, 2, cbs); // past slot 13
    ZrD3D10CallRecord calls[8];
    ASSERT_EQ(2u, ZrD3D10GetCalls(m_pDevice, calls, 8));
    EXPECT_EQ(u32(ZR_D3D10_CALL_SET_SAMPLERS), calls[0].m_eCall);
    EXPECT_EQ(1u, calls[0].m_uA);
    EXPECT_EQ(14u, calls[0].m_uB);
    EXPECT_EQ(2u, calls[0].m_uC);
    EXPECT_EQ(u32(ZR_D3D10_CALL_SET_CONSTANT_BUFFERS), calls[1].m_eCall);
    EXPECT_EQ(0u, calls[1].m_uA);
    EXPECT_EQ(1u, calls[1].m_uC);

    // The device holds what is bound: released here, both live on until unbound.
    sampler->Release();
    constants->Release();
    EXPECT_LT(0u, ZrD3D10LiveObjects(ZR_D3D10_OBJECT_STATE));
    ID3D10Buffer* unbind[2] = {nullptr, nullptr};
    ID3D10SamplerState* noSamplers[2] = {nullptr, nullptr};
    m_pDevice->VSSetConstantBuffers(0, 1, unbind);
    m_pDevice->PSSetSamplers(14, 2, noSamplers);
    EXPECT_EQ(m_auLiveBefore[ZR_D3D10_OBJECT_STATE], ZrD3D10LiveObjects(ZR_D3D10_OBJECT_STATE));
    EXPECT_EQ(m_auLiveBefore[ZR_D3D10_OBJECT_BUFFER], ZrD3D10LiveObjects(ZR_D3D10_OBJECT_BUFFER));

    // Left bound when the device goes: its last release lets go of them (the fixture counts what is left).
    D3D10_RASTERIZER_DESC rd{D3D10_FILL_SOLID, D3D10_CULL_FRONT, 0, 0, 0.0f, 0.0f, 1, 0, 0, 0};
    ID3D10RasterizerState* raster = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateRasterizerState(&rd, &raster));
    m_pDevice->RSSetState(raster);
    raster->Release();
    ASSERT_EQ(S_OK, m_pDevice->CreateBuffer(&cd, nullptr, &constants));
    m_pDevice->PSSetConstantBuffers(0, 1, &constants);
    constants->Release();
}

// Buffer usages: which descriptions are taken and how each maps.
TEST_P(ZrD3D10FrameTest, BufferUsagesDecideCreationAndMapping)
{
    const u8 bytes[64] = {7};
    const D3D10_SUBRESOURCE_DATA initial{bytes, 0, 0};
    struct Case
    {
        const char* m_pName;
        D3D10_BUFFER_DESC m_kDesc;
        bool m_bInitial;
        HRESULT m_hrCreate;
        D3D10_MAP m_eMap;
        HRESULT m_hrMap;
    } cases[] = {
        {"immutable vertices", {64, D3D10_USAGE_IMMUTABLE, D3D10_BIND_VERTEX_BUFFER, 0, 0}, true, S_OK, D3D10_MAP_WRITE_DISCARD, E_INVALIDARG},
        {"immutable without data", {64, D3D10_USAGE_IMMUTABLE, D3D10_BIND_VERTEX_BUFFER, 0, 0}, false, E_INVALIDARG, D3D10_MAP_READ, S_OK},
        {"dynamic indices", {64, D3D10_USAGE_DYNAMIC, D3D10_BIND_INDEX_BUFFER, D3D10_CPU_ACCESS_WRITE, 0}, false, S_OK, D3D10_MAP_WRITE_DISCARD, S_OK},
        {"dynamic not overwritten", {64, D3D10_USAGE_DYNAMIC, D3D10_BIND_VERTEX_BUFFER, D3D10_CPU_ACCESS_WRITE, 0}, false, S_OK, D3D10_MAP_WRITE_NO_OVERWRITE, S_OK},
        {"dynamic constants not overwritten", {64, D3D10_USAGE_DYNAMIC, D3D10_BIND_CONSTANT_BUFFER, D3D10_CPU_ACCESS_WRITE, 0}, false, S_OK, D3D10_MAP_WRITE_NO_OVERWRITE, E_INVALIDARG},
        {"dynamic read", {64, D3D10_USAGE_DYNAMIC, D3D10_BIND_VERTEX_BUFFER, D3D10_CPU_ACCESS_READ, 0}, false, E_INVALIDARG, D3D10_MAP_READ, S_OK},
        {"dynamic bound to nothing", {64, D3D10_USAGE_DYNAMIC, 0, D3D10_CPU_ACCESS_WRITE, 0}, false, E_INVALIDARG, D3D10_MAP_READ, S_OK},
        {"default", {64, D3D10_USAGE_DEFAULT, D3D10_BIND_VERTEX_BUFFER, 0, 0}, false, S_OK, D3D10_MAP_WRITE_DISCARD, E_INVALIDARG},
        {"staging read back", {64, D3D10_USAGE_STAGING, 0, D3D10_CPU_ACCESS_READ, 0}, true, S_OK, D3D10_MAP_READ, S_OK},
        {"staging not written", {64, D3D10_USAGE_STAGING, 0, D3D10_CPU_ACCESS_READ, 0}, false, S_OK, D3D10_MAP_WRITE, E_INVALIDARG},
        {"constants of 20 bytes", {20, D3D10_USAGE_DEFAULT, D3D10_BIND_CONSTANT_BUFFER, 0, 0}, false, E_INVALIDARG, D3D10_MAP_READ, S_OK},
        {"constants bound as vertices too", {64, D3D10_USAGE_DEFAULT, D3D10_BIND_CONSTANT_BUFFER | D3D10_BIND_VERTEX_BUFFER, 0, 0}, false, E_INVALIDARG, D3D10_MAP_READ, S_OK},
        {"empty", {0, D3D10_USAGE_DEFAULT, D3D10_BIND_VERTEX_BUFFER, 0, 0}, false, E_INVALIDARG, D3D10_MAP_READ, S_OK},
    };
    for (const Case& c : cases)
    {
        ID3D10Buffer* b = nullptr;
        EXPECT_EQ(c.m_hrCreate, m_pDevice->CreateBuffer(&c.m_kDesc, c.m_bInitial ? &initial : nullptr, &b)) << c.m_pName;
        if (!b)
            continue;
        void* data = nullptr;
        EXPECT_EQ(c.m_hrMap, b->Map(c.m_eMap, 0, &data)) << c.m_pName;
        EXPECT_EQ(c.m_hrMap == S_OK, data != nullptr) << c.m_pName;
        if (data)
        {
            if (c.m_bInitial)
            {
                EXPECT_EQ(7, *static_cast<u8*>(data)) << c.m_pName;
            }
            void* again = nullptr;
            EXPECT_EQ(E_INVALIDARG, b->Map(c.m_eMap, 0, &again)) << c.m_pName; // one map at a time
            b->Unmap();
        }
        b->Release();
    }
}

TEST_P(ZrD3D10FrameTest, BuffersOfOneSizeCopyWholeAndAnImmutableOneTakesNoCopy)
{
    u8 bytes[64];
    for (u32 i = 0; i < 64; ++i)
        bytes[i] = u8(i * 3);
    const D3D10_SUBRESOURCE_DATA initial{bytes, 0, 0};
    const D3D10_BUFFER_DESC immutable{64, D3D10_USAGE_IMMUTABLE, D3D10_BIND_VERTEX_BUFFER, 0, 0};
    const D3D10_BUFFER_DESC staging{64, D3D10_USAGE_STAGING, 0, D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE, 0};
    const D3D10_BUFFER_DESC small{32, D3D10_USAGE_STAGING, 0, D3D10_CPU_ACCESS_READ, 0};
    ID3D10Buffer* source = nullptr;
    ID3D10Buffer* target = nullptr;
    ID3D10Buffer* other = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateBuffer(&immutable, &initial, &source));
    ASSERT_EQ(S_OK, m_pDevice->CreateBuffer(&staging, nullptr, &target));
    ASSERT_EQ(S_OK, m_pDevice->CreateBuffer(&small, nullptr, &other));
    m_pDevice->CopyResource(target, source);
    void* data = nullptr;
    ASSERT_EQ(S_OK, target->Map(D3D10_MAP_READ_WRITE, 0, &data));
    EXPECT_EQ(0, std::memcmp(bytes, data, 64));
    static_cast<u8*>(data)[5] = 200;
    m_pDevice->CopyResource(source, target); // mapped: refused
    target->Unmap();
    m_pDevice->CopyResource(source, target); // immutable: refused
    m_pDevice->CopyResource(other, target);  // another size: refused
    ID3D10Buffer* back = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateBuffer(&staging, nullptr, &back));
    m_pDevice->CopyResource(back, source);
    ASSERT_EQ(S_OK, back->Map(D3D10_MAP_READ, 0, &data));
    EXPECT_EQ(15, static_cast<u8*>(data)[5]) << "the immutable buffer kept its bytes";
    back->Unmap();
    ASSERT_EQ(S_OK, other->Map(D3D10_MAP_READ, 0, &data));
    EXPECT_EQ(0, static_cast<u8*>(data)[5]);
    other->Unmap();
    for (ID3D10Buffer* b : {source, target, other, back})
        b->Release();
}

// A texture copy between textures of as many subresources but of other level sizes (levels against slices, a
// block format against a pixel format of the same pixel size) is refused: it would leave the target's levels sized
// as the source's, and a later map, update or read-back ran past them.
TEST_P(ZrD3D10FrameTest, TextureCopiesBetweenOtherLevelSizesAreRefusedAndLeaveTheTargetWhole)
{
    struct Case
    {
        const char* m_pName;
        u32 m_uLevels, m_uSlices, m_uSourceLevels, m_uSourceSlices;
        DXGI_FORMAT m_eSourceFormat;
    };
    const Case cases[] = {
        {"two slices from two levels", 1, 2, 2, 1, DXGI_FORMAT_R8G8B8A8_UNORM},
        {"two levels from two slices", 2, 1, 1, 2, DXGI_FORMAT_R8G8B8A8_UNORM},
        {"pixels from blocks", 1, 1, 1, 1, DXGI_FORMAT_BC1_UNORM},
    };
    std::vector<u8> sourceBytes(8 * 8 * 4, 0x33);
    for (const Case& c : cases)
    {
        D3D10_SUBRESOURCE_DATA initial[2] = {{sourceBytes.data(), 0, 0}, {sourceBytes.data(), 0, 0}};
        const D3D10_TEXTURE2D_DESC sd{8, 8, c.m_uSourceLevels, c.m_uSourceSlices, c.m_eSourceFormat, {1, 0},
                                      D3D10_USAGE_IMMUTABLE, D3D10_BIND_SHADER_RESOURCE, 0, 0};
        const D3D10_TEXTURE2D_DESC dd{8, 8, c.m_uLevels, c.m_uSlices, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0},
                                      D3D10_USAGE_STAGING, 0, D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE, 0};
        ID3D10Texture2D* source = nullptr;
        ID3D10Texture2D* dest = nullptr;
        ASSERT_EQ(S_OK, m_pDevice->CreateTexture2D(&sd, initial, &source)) << c.m_pName;
        ASSERT_EQ(S_OK, m_pDevice->CreateTexture2D(&dd, nullptr, &dest)) << c.m_pName;
        const u32 subresources = c.m_uLevels * c.m_uSlices;
        for (u32 i = 0; i < subresources; ++i)
        {
            D3D10_MAPPED_TEXTURE2D mapped{};
            ASSERT_EQ(S_OK, dest->Map(i, D3D10_MAP_WRITE, 0, &mapped)) << c.m_pName;
            std::memset(mapped.pData, 0x5A, size_t(mapped.RowPitch) * (8 >> (i % c.m_uLevels)));
            dest->Unmap(i);
        }
        m_pDevice->CopyResource(dest, source);
        // Each subresource still holds its own rows, written whole again and read back whole.
        for (u32 i = 0; i < subresources; ++i)
        {
            const u32 rows = 8 >> (i % c.m_uLevels);
            D3D10_MAPPED_TEXTURE2D mapped{};
            ASSERT_EQ(S_OK, dest->Map(i, D3D10_MAP_READ_WRITE, 0, &mapped)) << c.m_pName;
            EXPECT_EQ(rows * 4, mapped.RowPitch) << c.m_pName << ", subresource " << i;
            const u8* bytes = static_cast<const u8*>(mapped.pData);
            size_t kept = 0;
            for (size_t o = 0; o < size_t(mapped.RowPitch) * rows; ++o)
                kept += bytes[o] == 0x5A;
            EXPECT_EQ(size_t(mapped.RowPitch) * rows, kept) << c.m_pName << ", subresource " << i;
            std::memset(mapped.pData, 0x5B, size_t(mapped.RowPitch) * rows);
            dest->Unmap(i);
        }
        source->Release();
        dest->Release();
    }
}

TEST_P(ZrD3D10FrameTest, UpdatesAndRegionCopiesMoveTheBoxedPixels)
{
    ID3D10Texture2D* source = Texture(8, 8, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_USAGE_DEFAULT, D3D10_BIND_SHADER_RESOURCE, 0);
    ID3D10Texture2D* dest = Texture(8, 8, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_USAGE_DEFAULT, D3D10_BIND_SHADER_RESOURCE, 0);
    const u32 red[4] = {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu};
    const D3D10_BOX box{2, 3, 0, 4, 5, 1}; // 2 × 2 at (2, 3)
    m_pDevice->UpdateSubresource(source, 0, &box, red, 8, 0);
    EXPECT_EQ(0xFF0000FFu, Pixel(source, 2, 3));
    EXPECT_EQ(0xFF0000FFu, Pixel(source, 3, 4));
    EXPECT_EQ(0u, Pixel(source, 4, 3));
    EXPECT_EQ(0u, Pixel(source, 1, 3));
    // The boxed pixels go to (6, 6).
    m_pDevice->CopySubresourceRegion(dest, 0, 6, 6, 0, source, 0, &box);
    EXPECT_EQ(0xFF0000FFu, Pixel(dest, 6, 6));
    EXPECT_EQ(0xFF0000FFu, Pixel(dest, 7, 7));
    EXPECT_EQ(0u, Pixel(dest, 5, 6));
    // Leaving the destination copies nothing; a box past the source either.
    m_pDevice->CopySubresourceRegion(dest, 0, 7, 0, 0, source, 0, &box);
    EXPECT_EQ(0u, Pixel(dest, 7, 0));
    const D3D10_BOX past{6, 6, 0, 9, 8, 1};
    m_pDevice->UpdateSubresource(source, 0, &past, red, 12, 0);
    EXPECT_EQ(1u, ZrD3D10CountCalls(m_pDevice, ZR_D3D10_CALL_UPDATE_SUBRESOURCE));
    EXPECT_EQ(1u, ZrD3D10CountCalls(m_pDevice, ZR_D3D10_CALL_COPY_REGION));

    // Block formats move whole blocks; a box cutting a block is refused.
    ID3D10Texture2D* blocks = Texture(8, 8, DXGI_FORMAT_BC1_UNORM, D3D10_USAGE_DEFAULT, D3D10_BIND_SHADER_RESOURCE, 0);
    const u8 block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const D3D10_BOX blockBox{4, 4, 0, 8, 8, 1};
    m_pDevice->UpdateSubresource(blocks, 0, &blockBox, block, 8, 0);
    const D3D10_BOX cut{2, 0, 0, 6, 4, 1};
    m_pDevice->UpdateSubresource(blocks, 0, &cut, block, 8, 0);
    EXPECT_EQ(2u, ZrD3D10CountCalls(m_pDevice, ZR_D3D10_CALL_UPDATE_SUBRESOURCE));
    blocks->Release();

    // Draws are recorded with their counts.
    m_pDevice->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    ZrD3D10ClearCalls(m_pDevice);
    m_pDevice->DrawIndexedInstanced(36, 5, 0, 0, 0);
    ZrD3D10CallRecord call;
    ASSERT_EQ(1u, ZrD3D10GetCalls(m_pDevice, &call, 1));
    EXPECT_EQ(u32(ZR_D3D10_CALL_DRAW), call.m_eCall);
    EXPECT_EQ(3u, call.m_uA);
    EXPECT_EQ(36u, call.m_uB);
    EXPECT_EQ(5u, call.m_uC);
    source->Release();
    dest->Release();
}

std::string DeviceName(const testing::TestParamInfo<EZrD3D10DeviceKind>& info)
{
    return info.param == ZR_D3D10_DEVICE_GL ? "OpenGL" : "Recording";
}
namespace
{
ID3D10Blob* CompileText(const char* text, const char* profile)
{
    ID3D10Blob* code = nullptr;
    ID3D10Blob* errors = nullptr;
    const HRESULT hr = D3D10CompileShader(text, std::strlen(text), "Draw.hlsl", nullptr, nullptr, "Main", profile, 0,
                                          &code, &errors);
    EXPECT_EQ(S_OK, hr) << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
    if (errors)
        errors->Release();
    return code;
}

const char* const DRAW_VS = "cbuffer cb0 : register(b0)\n{\n    float g_Scale;\n    float3 g_Tint;\n    float2 g_Offset;\n};\n"
                            "struct VsOut { float4 Pos : SV_Position; float2 UV : TEXCOORD0; float4 Tint : COLOR0; };\n"
                            "VsOut Main(float2 Pos : POSITION, float4 Color : COLOR)\n{\n    VsOut o;\n"
                            "    o.Pos = float4(Pos * g_Scale + g_Offset, 0.5, 1);\n"
                            "    o.UV = float2(Pos.x + 1, 1 - Pos.y);\n"
                            "    o.Tint = Color * float4(g_Tint, 1);\n    return o;\n}\n";
const char* const DRAW_PS = "Texture2D g_Map : register(t1);\nSamplerState g_Point : register(s0);\n"
                            "float4 Main(float4 Pos : SV_Position, float4 Tint : COLOR0, float2 UV : TEXCOORD0) : "
                            "SV_Target\n{\n    return g_Map.Sample(g_Point, UV) * Tint;\n}\n";
} // namespace

// A textured strip drawn with its constant buffer, input layout, texture and sampler: on the OpenGL device the top
// half's left quarter shows the texture's red texel, the next its green one tinted by the buffer's packed float3;
// the rest keeps the clear. The recording device records the draw and draws nothing.
TEST_P(ZrD3D10FrameTest, AStripDrawsWithItsConstantsTextureAndSampler)
{
    ID3D10Blob* vsCode = CompileText(DRAW_VS, "vs_4_0");
    ID3D10Blob* psCode = CompileText(DRAW_PS, "ps_4_0");
    ASSERT_TRUE(vsCode && psCode);
    ID3D10VertexShader* vs = nullptr;
    ID3D10PixelShader* ps = nullptr;
    ID3D10PixelShader* wrong = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateVertexShader(vsCode->GetBufferPointer(), vsCode->GetBufferSize(), &vs));
    ASSERT_EQ(S_OK, m_pDevice->CreatePixelShader(psCode->GetBufferPointer(), psCode->GetBufferSize(), &ps));
    // Byte code of the other type, or cut short, makes no shader.
    EXPECT_EQ(E_INVALIDARG, m_pDevice->CreatePixelShader(vsCode->GetBufferPointer(), vsCode->GetBufferSize(), &wrong));
    EXPECT_EQ(E_INVALIDARG, m_pDevice->CreatePixelShader(psCode->GetBufferPointer(), 16, &wrong));
    EXPECT_EQ(nullptr, wrong);

    const D3D10_INPUT_ELEMENT_DESC elements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
        {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, D3D10_APPEND_ALIGNED_ELEMENT, D3D10_INPUT_PER_VERTEX_DATA, 0}};
    ID3D10InputLayout* layout = nullptr;
    // The shader reads COLOR0: a layout without it is refused.
    EXPECT_EQ(E_INVALIDARG, m_pDevice->CreateInputLayout(elements, 1, vsCode->GetBufferPointer(),
                                                         vsCode->GetBufferSize(), &layout));
    ASSERT_EQ(S_OK, m_pDevice->CreateInputLayout(elements, 2, vsCode->GetBufferPointer(), vsCode->GetBufferSize(),
                                                 &layout));
    struct Vertex
    {
        float x, y;
        u32 color;
    };
    const Vertex strip[] = {{-1, 1, 0xFFFFFFFF}, {0, 1, 0xFFFFFFFF}, {-1, 0, 0xFFFFFFFF}, {0, 0, 0xFFFFFFFF}};
    D3D10_BUFFER_DESC vbDesc{sizeof strip, D3D10_USAGE_DEFAULT, D3D10_BIND_VERTEX_BUFFER, 0, 0};
    D3D10_SUBRESOURCE_DATA vbData{strip, 0, 0};
    ID3D10Buffer* vb = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateBuffer(&vbDesc, &vbData, &vb));
    // g_Scale 1, g_Tint (1, 0.5, 1) packed beside it, g_Offset (0, 0) in the next row.
    const float constants[8] = {1, 1, 0.5f, 1, 0, 0, 0, 0};
    D3D10_BUFFER_DESC cbDesc{sizeof constants, D3D10_USAGE_DYNAMIC, D3D10_BIND_CONSTANT_BUFFER, D3D10_CPU_ACCESS_WRITE, 0};
    ID3D10Buffer* cb = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateBuffer(&cbDesc, nullptr, &cb));
    void* mapped = nullptr;
    ASSERT_EQ(S_OK, cb->Map(D3D10_MAP_WRITE_DISCARD, 0, &mapped));
    std::memcpy(mapped, constants, sizeof constants);
    cb->Unmap();
    const u32 texels[2] = {0xFF0000FF, 0xFF00FF00}; // red, green (R first in memory)
    D3D10_TEXTURE2D_DESC mapDesc{2, 1, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_IMMUTABLE,
                                 D3D10_BIND_SHADER_RESOURCE, 0, 0};
    D3D10_SUBRESOURCE_DATA mapData{texels, 8, 0};
    ID3D10Texture2D* map = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateTexture2D(&mapDesc, &mapData, &map));
    ID3D10ShaderResourceView* mapView = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateShaderResourceView(map, nullptr, &mapView));
    D3D10_SAMPLER_DESC pointDesc{D3D10_FILTER_MIN_MAG_MIP_POINT, D3D10_TEXTURE_ADDRESS_CLAMP, D3D10_TEXTURE_ADDRESS_CLAMP,
                                 D3D10_TEXTURE_ADDRESS_CLAMP, 0, 1, D3D10_COMPARISON_NEVER, {}, 0, 1000};
    ID3D10SamplerState* point = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateSamplerState(&pointDesc, &point));
    D3D10_RASTERIZER_DESC rsDesc{D3D10_FILL_SOLID, D3D10_CULL_NONE, 0, 0, 0, 0, 1, 0, 0, 0};
    ID3D10RasterizerState* raster = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateRasterizerState(&rsDesc, &raster));

    ID3D10Texture2D* target = Texture(64, 32, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_USAGE_DEFAULT,
                                      D3D10_BIND_RENDER_TARGET | D3D10_BIND_SHADER_RESOURCE, 0);
    ID3D10RenderTargetView* rtv = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateRenderTargetView(target, nullptr, &rtv));
    const float blue[4] = {0, 0, 0.25f, 1};
    m_pDevice->ClearRenderTargetView(rtv, blue);
    m_pDevice->OMSetRenderTargets(1, &rtv, nullptr);
    const D3D10_VIEWPORT viewport{0, 0, 64, 32, 0, 1};
    m_pDevice->RSSetViewports(1, &viewport);
    m_pDevice->RSSetState(raster);
    const UINT stride = sizeof(Vertex), offset = 0;
    m_pDevice->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
    m_pDevice->IASetInputLayout(layout);
    m_pDevice->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    m_pDevice->VSSetShader(vs);
    m_pDevice->PSSetShader(ps);
    m_pDevice->VSSetConstantBuffers(0, 1, &cb);
    m_pDevice->PSSetShaderResources(1, 1, &mapView);
    m_pDevice->PSSetSamplers(0, 1, &point);
    ZrD3D10ClearCalls(m_pDevice);
    m_pDevice->Draw(4, 0);
    ZrD3D10CallRecord calls[4];
    ASSERT_EQ(1u, ZrD3D10GetCalls(m_pDevice, calls, 4));
    EXPECT_EQ(u32(ZR_D3D10_CALL_DRAW), calls[0].m_eCall);
    EXPECT_EQ(4u, calls[0].m_uB);

    const bool gl = GetParam() == ZR_D3D10_DEVICE_GL;
    const u32 red = 0xFF0000FF, green = 0xFF008000, clear = 0xFF400000;
    struct Probe
    {
        u32 x, y, drawn;
    };
    const Probe probes[] = {{0, 0, red},      {15, 15, red},  {16, 0, green}, {31, 15, green},
                            {32, 0, clear},   {0, 16, clear}, {63, 31, clear}, {20, 20, clear}};
    for (const Probe& p : probes)
    {
        const u32 v = Pixel(target, p.x, p.y);
        const u32 expected = gl ? p.drawn : clear;
        // Within 1/255 per channel.
        for (u32 c = 0; c < 32; c += 8)
            EXPECT_NEAR(double((v >> c) & 0xFF), double((expected >> c) & 0xFF), 1.0)
                << p.x << "," << p.y << " reads " << std::hex << v;
    }
    // The same texels as one BC1 block (red 565 in its left half, green in its right) draw alike.
    const u16 colours[2] = {0xF800, 0x07E0};
    u8 block[8] = {};
    std::memcpy(block, colours, 4);
    for (u32 row = 0; row < 4; ++row)
        block[4 + row] = 0x50; // indices 0, 0, 1, 1 from the left
    D3D10_TEXTURE2D_DESC bcDesc{4, 4, 1, 1, DXGI_FORMAT_BC1_UNORM, {1, 0}, D3D10_USAGE_IMMUTABLE,
                                D3D10_BIND_SHADER_RESOURCE, 0, 0};
    D3D10_SUBRESOURCE_DATA bcData{block, 8, 0};
    ID3D10Texture2D* bc = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateTexture2D(&bcDesc, &bcData, &bc));
    ID3D10ShaderResourceView* bcView = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateShaderResourceView(bc, nullptr, &bcView));
    m_pDevice->OMSetRenderTargets(0, nullptr, nullptr);
    m_pDevice->ClearRenderTargetView(rtv, blue);
    m_pDevice->OMSetRenderTargets(1, &rtv, nullptr);
    m_pDevice->PSSetShaderResources(1, 1, &bcView);
    m_pDevice->Draw(4, 0);
    for (const Probe& p : probes)
    {
        const u32 v = Pixel(target, p.x, p.y);
        const u32 expected = gl ? p.drawn : clear;
        for (u32 c = 0; c < 32; c += 8)
            EXPECT_NEAR(double((v >> c) & 0xFF), double((expected >> c) & 0xFF), 1.0)
                << "BC1 " << p.x << "," << p.y << " reads " << std::hex << v;
    }
    if (gl)
        SavePicture(target, "d3d10_strip.png");
    m_pDevice->OMSetRenderTargets(0, nullptr, nullptr);
    m_pDevice->VSSetShader(nullptr);
    m_pDevice->PSSetShader(nullptr);
    ID3D10Buffer* none = nullptr;
    m_pDevice->VSSetConstantBuffers(0, 1, &none);
    m_pDevice->IASetVertexBuffers(0, 1, &none, &stride, &offset);
    m_pDevice->IASetInputLayout(nullptr);
    ID3D10ShaderResourceView* noView = nullptr;
    m_pDevice->PSSetShaderResources(1, 1, &noView);
    ID3D10SamplerState* noSampler = nullptr;
    m_pDevice->PSSetSamplers(0, 1, &noSampler);
    m_pDevice->RSSetState(nullptr);
    for (IUnknown* o : std::initializer_list<IUnknown*>{rtv, target, raster, point, bcView, bc, mapView, map, cb, vb,
                                                         layout, ps, vs, psCode, vsCode})
        o->Release();
}

// A shader, a texture and a vertex buffer let go on another thread (a loader's) leave their OpenGL objects alone
// there: the device's own thread deletes them at its next call, and the device draws on. The recording device has no
// OpenGL objects and draws on alike.
TEST_P(ZrD3D10FrameTest, WhatAnotherThreadLetsGoIsDeletedOnTheDevicesOwnThread)
{
    ID3D10Blob* vsCode = CompileText(DRAW_VS, "vs_4_0");
    ID3D10Blob* psCode = CompileText(DRAW_PS, "ps_4_0");
    ASSERT_TRUE(vsCode && psCode);
    ID3D10VertexShader* vs = nullptr;
    ID3D10PixelShader* ps = nullptr;
    ID3D10PixelShader* second = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateVertexShader(vsCode->GetBufferPointer(), vsCode->GetBufferSize(), &vs));
    ASSERT_EQ(S_OK, m_pDevice->CreatePixelShader(psCode->GetBufferPointer(), psCode->GetBufferSize(), &ps));
    ASSERT_EQ(S_OK, m_pDevice->CreatePixelShader(psCode->GetBufferPointer(), psCode->GetBufferSize(), &second));
    const D3D10_INPUT_ELEMENT_DESC elements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
        {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, D3D10_APPEND_ALIGNED_ELEMENT, D3D10_INPUT_PER_VERTEX_DATA, 0}};
    ID3D10InputLayout* layout = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateInputLayout(elements, 2, vsCode->GetBufferPointer(), vsCode->GetBufferSize(),
                                                 &layout));
    struct Vertex
    {
        float x, y;
        u32 color;
    };
    const Vertex strip[] = {{-1, 1, 0xFFFFFFFF}, {1, 1, 0xFFFFFFFF}, {-1, -1, 0xFFFFFFFF}, {1, -1, 0xFFFFFFFF}};
    D3D10_BUFFER_DESC vbDesc{sizeof strip, D3D10_USAGE_DEFAULT, D3D10_BIND_VERTEX_BUFFER, 0, 0};
    D3D10_SUBRESOURCE_DATA vbData{strip, 0, 0};
    ID3D10Buffer* vb = nullptr;
    ID3D10Buffer* secondVb = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateBuffer(&vbDesc, &vbData, &vb));
    ASSERT_EQ(S_OK, m_pDevice->CreateBuffer(&vbDesc, &vbData, &secondVb));
    const float constants[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    D3D10_BUFFER_DESC cbDesc{sizeof constants, D3D10_USAGE_DEFAULT, D3D10_BIND_CONSTANT_BUFFER, 0, 0};
    D3D10_SUBRESOURCE_DATA cbData{constants, 0, 0};
    ID3D10Buffer* cb = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateBuffer(&cbDesc, &cbData, &cb));
    const u32 red = 0xFF0000FF, green = 0xFF00FF00;
    D3D10_TEXTURE2D_DESC mapDesc{1, 1, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_IMMUTABLE,
                                 D3D10_BIND_SHADER_RESOURCE, 0, 0};
    D3D10_SUBRESOURCE_DATA redData{&red, 4, 0}, greenData{&green, 4, 0};
    ID3D10Texture2D* map = nullptr;
    ID3D10Texture2D* secondMap = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateTexture2D(&mapDesc, &redData, &map));
    ASSERT_EQ(S_OK, m_pDevice->CreateTexture2D(&mapDesc, &greenData, &secondMap));
    ID3D10ShaderResourceView* mapView = nullptr;
    ID3D10ShaderResourceView* secondView = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateShaderResourceView(map, nullptr, &mapView));
    ASSERT_EQ(S_OK, m_pDevice->CreateShaderResourceView(secondMap, nullptr, &secondView));
    D3D10_RASTERIZER_DESC rsDesc{D3D10_FILL_SOLID, D3D10_CULL_NONE, 0, 0, 0, 0, 1, 0, 0, 0};
    ID3D10RasterizerState* raster = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateRasterizerState(&rsDesc, &raster));
    ID3D10Texture2D* target = Texture(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_USAGE_DEFAULT, D3D10_BIND_RENDER_TARGET, 0);
    ID3D10RenderTargetView* rtv = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateRenderTargetView(target, nullptr, &rtv));

    const bool gl = GetParam() == ZR_D3D10_DEVICE_GL;
    const float black[4] = {0, 0, 0, 1};
    const UINT stride = sizeof(Vertex), offset = 0;
    m_pDevice->OMSetRenderTargets(1, &rtv, nullptr);
    const D3D10_VIEWPORT viewport{0, 0, 4, 4, 0, 1};
    m_pDevice->RSSetViewports(1, &viewport);
    m_pDevice->RSSetState(raster);
    m_pDevice->IASetInputLayout(layout);
    m_pDevice->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    m_pDevice->VSSetShader(vs);
    m_pDevice->VSSetConstantBuffers(0, 1, &cb);
    const auto draw = [&](ID3D10PixelShader* shader, ID3D10Buffer* vertices, ID3D10ShaderResourceView* view) {
        m_pDevice->ClearRenderTargetView(rtv, black);
        m_pDevice->PSSetShader(shader);
        m_pDevice->IASetVertexBuffers(0, 1, &vertices, &stride, &offset);
        m_pDevice->PSSetShaderResources(1, 1, &view);
        m_pDevice->Draw(4, 0);
    };
    draw(ps, vb, mapView);
    // What the draw used, as OpenGL names it: its program, the vertex buffer and the sampled texture.
    GLint program = 0, buffer = 0, texture = 0;
    if (gl)
    {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        ASSERT_TRUE(program && buffer && texture);
        EXPECT_EQ(red, Pixel(target, 1, 1));
    }
    // Unbound, then let go on another thread: their last references go there.
    m_pDevice->PSSetShader(nullptr);
    ID3D10Buffer* noBuffer = nullptr;
    m_pDevice->IASetVertexBuffers(0, 1, &noBuffer, &stride, &offset);
    ID3D10ShaderResourceView* noView = nullptr;
    m_pDevice->PSSetShaderResources(1, 1, &noView);
    std::thread([&] {
        for (IUnknown* o : std::initializer_list<IUnknown*>{mapView, map, vb, ps})
            o->Release();
    }).join();
    if (gl)
    {
        EXPECT_TRUE(glIsProgram(GLuint(program)) && glIsBuffer(GLuint(buffer)) && glIsTexture(GLuint(texture)))
            << "kept until the device's own thread takes them";
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    }
    // The next call on the device's thread deletes them; the device draws on with the others.
    draw(second, secondVb, secondView);
    if (gl)
    {
        EXPECT_FALSE(glIsProgram(GLuint(program))) << "the program of the pair with the shader let go";
        EXPECT_FALSE(glIsBuffer(GLuint(buffer))) << "the vertex buffer let go";
        EXPECT_FALSE(glIsTexture(GLuint(texture))) << "the texture let go";
        EXPECT_EQ(green, Pixel(target, 1, 1));
    }
    m_pDevice->OMSetRenderTargets(0, nullptr, nullptr);
    m_pDevice->VSSetShader(nullptr);
    m_pDevice->PSSetShader(nullptr);
    m_pDevice->VSSetConstantBuffers(0, 1, &noBuffer);
    m_pDevice->IASetVertexBuffers(0, 1, &noBuffer, &stride, &offset);
    m_pDevice->IASetInputLayout(nullptr);
    m_pDevice->PSSetShaderResources(1, 1, &noView);
    m_pDevice->RSSetState(nullptr);
    for (IUnknown* o : std::initializer_list<IUnknown*>{rtv, target, raster, secondView, secondMap, cb, secondVb,
                                                         layout, second, vs, psCode, vsCode})
        o->Release();
}

// The tests' software renderer draws on the thread that calls it: a drawing thread of its own could still write into a
// frame's fence after the caller had freed it (a heap a later allocation found corrupted).
TEST_P(ZrD3D10FrameTest, TheSoftwareRendererRunsNoDrawingThreadOfItsOwn)
{
    ID3D10Texture2D* target = Texture(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_USAGE_DEFAULT, D3D10_BIND_RENDER_TARGET, 0);
    ID3D10RenderTargetView* rtv = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateRenderTargetView(target, nullptr, &rtv));
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    m_pDevice->ClearRenderTargetView(rtv, grey);
    EXPECT_EQ(0xFF808080u, Pixel(target, 3, 3));
    std::vector<std::string> drawing;
    if (DIR* tasks = opendir("/proc/self/task"))
    {
        while (dirent* task = readdir(tasks))
        {
            std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
            std::string name;
            if (task->d_name[0] != '.' && std::getline(comm, name) && name.rfind("llvmpipe", 0) == 0)
                drawing.push_back(name);
        }
        closedir(tasks);
    }
    EXPECT_TRUE(drawing.empty()) << drawing.size() << " drawing threads, the first " << drawing.front();
    rtv->Release();
    target->Release();
}

// A cube of six 2 x 2 faces, each texel its own colour, sampled by direction: each of the 24 columns of the target
// reads the texel its direction names by Direct3D's face table (+x: s = -z, t = -y; -x: s = z, t = -y; +y: s = x,
// t = z; -y: s = x, t = -z; +z: s = x, t = -y; -z: s = -x, t = -y; u = (s / |major| + 1) / 2, v likewise, v = 0 the
// face's first row). The recording device draws nothing.
TEST_P(ZrD3D10FrameTest, ACubeIsSampledByDirectionOnDirect3DsFaces)
{
    const char* const vsText = "struct VsOut { float4 Pos : SV_Position; float3 Dir : TEXCOORD0; };\n"
                               "VsOut Main(float2 Pos : POSITION, float3 Dir : TEXCOORD0)\n"
                               "{\n    VsOut o;\n    o.Pos = float4(Pos, 0.5, 1);\n    o.Dir = Dir;\n    return o;\n}\n";
    const char* const psText = "TextureCube g_Env : register(t0);\nSamplerState g_Point : register(s0);\n"
                               "float4 Main(float4 Pos : SV_Position, float3 Dir : TEXCOORD0) : SV_Target\n"
                               "{\n    return g_Env.Sample(g_Point, Dir);\n}\n";
    ID3D10Blob* vsCode = CompileText(vsText, "vs_4_0");
    ID3D10Blob* psCode = CompileText(psText, "ps_4_0");
    ASSERT_TRUE(vsCode && psCode);
    ID3D10VertexShader* vs = nullptr;
    ID3D10PixelShader* ps = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateVertexShader(vsCode->GetBufferPointer(), vsCode->GetBufferSize(), &vs));
    ASSERT_EQ(S_OK, m_pDevice->CreatePixelShader(psCode->GetBufferPointer(), psCode->GetBufferSize(), &ps));
    const D3D10_INPUT_ELEMENT_DESC elements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, D3D10_APPEND_ALIGNED_ELEMENT, D3D10_INPUT_PER_VERTEX_DATA, 0}};
    ID3D10InputLayout* layout = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateInputLayout(elements, 2, vsCode->GetBufferPointer(), vsCode->GetBufferSize(),
                                                 &layout));

    // Face f's texel (i, j) is red 40 f + 10, green 60 (2 j + i) + 20, blue 200.
    auto texel = [](u32 face, u32 i, u32 j) {
        return 0xFF000000u | (200u << 16) | ((60u * (2 * j + i) + 20) << 8) | (40u * face + 10);
    };
    u32 texels[6][4];
    D3D10_SUBRESOURCE_DATA faces[6];
    for (u32 f = 0; f < 6; ++f)
    {
        for (u32 t = 0; t < 4; ++t)
            texels[f][t] = texel(f, t % 2, t / 2);
        faces[f] = {texels[f], 8, 0};
    }
    D3D10_TEXTURE2D_DESC cubeDesc{2, 2, 1, 6, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_IMMUTABLE,
                                  D3D10_BIND_SHADER_RESOURCE, 0, D3D10_RESOURCE_MISC_TEXTURECUBE};
    ID3D10Texture2D* cube = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateTexture2D(&cubeDesc, faces, &cube));
    ID3D10ShaderResourceView* view = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateShaderResourceView(cube, nullptr, &view));
    D3D10_SHADER_RESOURCE_VIEW_DESC viewDesc;
    view->GetDesc(&viewDesc);
    EXPECT_EQ(D3D10_SRV_DIMENSION_TEXTURECUBE, viewDesc.ViewDimension);
    D3D10_SAMPLER_DESC pointDesc{D3D10_FILTER_MIN_MAG_MIP_POINT, D3D10_TEXTURE_ADDRESS_CLAMP, D3D10_TEXTURE_ADDRESS_CLAMP,
                                 D3D10_TEXTURE_ADDRESS_CLAMP, 0, 1, D3D10_COMPARISON_NEVER, {}, 0, 1000};
    ID3D10SamplerState* point = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateSamplerState(&pointDesc, &point));
    D3D10_RASTERIZER_DESC rsDesc{D3D10_FILL_SOLID, D3D10_CULL_NONE, 0, 0, 0, 0, 1, 0, 0, 0};
    ID3D10RasterizerState* raster = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateRasterizerState(&rsDesc, &raster));

    // One column per face and texel, its direction through the texel's centre.
    struct Vertex
    {
        float x, y, dx, dy, dz;
    };
    std::vector<Vertex> vertices;
    std::vector<u32> expected;
    for (u32 f = 0; f < 6; ++f)
        for (u32 t = 0; t < 4; ++t)
        {
            const u32 i = t % 2, j = t / 2;
            const float sc = 2.0f * (i + 0.5f) / 2.0f - 1.0f, tc = 2.0f * (j + 0.5f) / 2.0f - 1.0f;
            const float dirs[6][3] = {{1, -tc, -sc}, {-1, -tc, sc}, {sc, 1, tc},
                                      {sc, -1, -tc}, {sc, -tc, 1},  {-sc, -tc, -1}};
            const float* d = dirs[f];
            const u32 column = u32(expected.size());
            const float x0 = -1.0f + 2.0f * column / 24.0f, x1 = -1.0f + 2.0f * (column + 1) / 24.0f;
            const std::array<float, 2> corners[6] = {{x0, -1}, {x1, -1}, {x0, 1}, {x1, -1}, {x1, 1}, {x0, 1}};
            for (const std::array<float, 2>& c : corners)
                vertices.push_back({c[0], c[1], d[0], d[1], d[2]});
            expected.push_back(texel(f, i, j));
        }
    D3D10_BUFFER_DESC vbDesc{UINT(vertices.size() * sizeof(Vertex)), D3D10_USAGE_DEFAULT, D3D10_BIND_VERTEX_BUFFER, 0, 0};
    D3D10_SUBRESOURCE_DATA vbData{vertices.data(), 0, 0};
    ID3D10Buffer* vb = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateBuffer(&vbDesc, &vbData, &vb));

    ID3D10Texture2D* target = Texture(24, 1, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_USAGE_DEFAULT,
                                      D3D10_BIND_RENDER_TARGET | D3D10_BIND_SHADER_RESOURCE, 0);
    ID3D10RenderTargetView* rtv = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateRenderTargetView(target, nullptr, &rtv));
    const float black[4] = {0, 0, 0, 1};
    m_pDevice->ClearRenderTargetView(rtv, black);
    m_pDevice->OMSetRenderTargets(1, &rtv, nullptr);
    const D3D10_VIEWPORT viewport{0, 0, 24, 1, 0, 1};
    m_pDevice->RSSetViewports(1, &viewport);
    m_pDevice->RSSetState(raster);
    const UINT stride = sizeof(Vertex), offset = 0;
    m_pDevice->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
    m_pDevice->IASetInputLayout(layout);
    m_pDevice->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    m_pDevice->VSSetShader(vs);
    m_pDevice->PSSetShader(ps);
    m_pDevice->PSSetShaderResources(0, 1, &view);
    m_pDevice->PSSetSamplers(0, 1, &point);
    m_pDevice->Draw(UINT(vertices.size()), 0);

    const bool gl = GetParam() == ZR_D3D10_DEVICE_GL;
    for (u32 column = 0; column < 24; ++column)
    {
        const u32 v = Pixel(target, column, 0);
        const u32 want = gl ? expected[column] : 0xFF000000u;
        for (u32 c = 0; c < 32; c += 8)
            EXPECT_NEAR(double((v >> c) & 0xFF), double((want >> c) & 0xFF), 1.0)
                << "face " << column / 4 << " texel " << column % 4 << " reads " << std::hex << v;
    }
    if (gl)
        SavePicture(target, "d3d10_cube.png");
    m_pDevice->OMSetRenderTargets(0, nullptr, nullptr);
    m_pDevice->VSSetShader(nullptr);
    m_pDevice->PSSetShader(nullptr);
    ID3D10Buffer* none = nullptr;
    m_pDevice->IASetVertexBuffers(0, 1, &none, &stride, &offset);
    m_pDevice->IASetInputLayout(nullptr);
    ID3D10ShaderResourceView* noView = nullptr;
    m_pDevice->PSSetShaderResources(0, 1, &noView);
    ID3D10SamplerState* noSampler = nullptr;
    m_pDevice->PSSetSamplers(0, 1, &noSampler);
    m_pDevice->RSSetState(nullptr);
    for (IUnknown* o : std::initializer_list<IUnknown*>{rtv, target, raster, point, view, cube, vb, layout, ps, vs,
                                                         psCode, vsCode})
        o->Release();
}

// Indexed quads of one index list at three base vertices, with a depth buffer and blending: the far green quad
// loses the depth test to the red one, the near blue one blends half over it.
TEST_P(ZrD3D10FrameTest, IndexedDrawsTestDepthAndBlend)
{
    const char* const vsText = "struct VsOut { float4 Pos : SV_Position; float4 Color : COLOR0; };\n"
                               "VsOut Main(float3 Pos : POSITION, float4 Color : COLOR)\n"
                               "{\n    VsOut o;\n    o.Pos = float4(Pos, 1);\n    o.Color = Color;\n    return o;\n}\n";
    const char* const psText = "float4 Main(float4 Pos : SV_Position, float4 Color : COLOR0) : SV_Target\n"
                               "{\n    return Color;\n}\n";
    ID3D10Blob* vsCode = CompileText(vsText, "vs_4_0");
    ID3D10Blob* psCode = CompileText(psText, "ps_4_0");
    ASSERT_TRUE(vsCode && psCode);
    ID3D10VertexShader* vs = nullptr;
    ID3D10PixelShader* ps = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateVertexShader(vsCode->GetBufferPointer(), vsCode->GetBufferSize(), &vs));
    ASSERT_EQ(S_OK, m_pDevice->CreatePixelShader(psCode->GetBufferPointer(), psCode->GetBufferSize(), &ps));
    const D3D10_INPUT_ELEMENT_DESC elements[] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0},
        {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, D3D10_APPEND_ALIGNED_ELEMENT, D3D10_INPUT_PER_VERTEX_DATA, 0}};
    ID3D10InputLayout* layout = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateInputLayout(elements, 2, vsCode->GetBufferPointer(), vsCode->GetBufferSize(),
                                                 &layout));
    struct Vertex
    {
        float x, y, z;
        u32 color;
    };
    auto quad = [](Vertex* v, float x0, float x1, float z, u32 color) {
        v[0] = {x0, 1, z, color};
        v[1] = {x1, 1, z, color};
        v[2] = {x0, -1, z, color};
        v[3] = {x1, -1, z, color};
    };
    Vertex vertices[12];
    quad(vertices, -1, 1, 0.25f, 0xFF0000FF);    // red, everywhere
    quad(vertices + 4, -1, 0, 0.75f, 0xFF00FF00); // green, behind, left half
    quad(vertices + 8, 0, 1, 0.1f, 0x80FF0000);   // blue at half alpha, in front, right half
    const u16 indices[6] = {0, 1, 2, 2, 1, 3};
    D3D10_BUFFER_DESC vbDesc{sizeof vertices, D3D10_USAGE_DEFAULT, D3D10_BIND_VERTEX_BUFFER, 0, 0};
    D3D10_SUBRESOURCE_DATA vbData{vertices, 0, 0};
    ID3D10Buffer* vb = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateBuffer(&vbDesc, &vbData, &vb));
    D3D10_BUFFER_DESC ibDesc{sizeof indices, D3D10_USAGE_DEFAULT, D3D10_BIND_INDEX_BUFFER, 0, 0};
    D3D10_SUBRESOURCE_DATA ibData{indices, 0, 0};
    ID3D10Buffer* ib = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateBuffer(&ibDesc, &ibData, &ib));
    D3D10_RASTERIZER_DESC rsDesc{D3D10_FILL_SOLID, D3D10_CULL_NONE, 0, 0, 0, 0, 1, 0, 0, 0};
    ID3D10RasterizerState* raster = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateRasterizerState(&rsDesc, &raster));
    D3D10_BLEND_DESC blendDesc{};
    blendDesc.BlendEnable[0] = 1;
    blendDesc.SrcBlend = blendDesc.SrcBlendAlpha = D3D10_BLEND_SRC_ALPHA;
    blendDesc.DestBlend = blendDesc.DestBlendAlpha = D3D10_BLEND_INV_SRC_ALPHA;
    blendDesc.BlendOp = blendDesc.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    for (UINT8& mask : blendDesc.RenderTargetWriteMask)
        mask = 0xF;
    ID3D10BlendState* blend = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateBlendState(&blendDesc, &blend));

    ID3D10Texture2D* target = Texture(64, 32, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_USAGE_DEFAULT, D3D10_BIND_RENDER_TARGET, 0);
    ID3D10Texture2D* depth = Texture(64, 32, DXGI_FORMAT_D24_UNORM_S8_UINT, D3D10_USAGE_DEFAULT, D3D10_BIND_DEPTH_STENCIL, 0);
    ID3D10RenderTargetView* rtv = nullptr;
    ID3D10DepthStencilView* dsv = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateRenderTargetView(target, nullptr, &rtv));
    ASSERT_EQ(S_OK, m_pDevice->CreateDepthStencilView(depth, nullptr, &dsv));
    const float black[4] = {0, 0, 0, 1};
    m_pDevice->ClearRenderTargetView(rtv, black);
    m_pDevice->ClearDepthStencilView(dsv, D3D10_CLEAR_DEPTH, 1.0f, 0);
    m_pDevice->OMSetRenderTargets(1, &rtv, dsv);
    const D3D10_VIEWPORT viewport{0, 0, 64, 32, 0, 1};
    m_pDevice->RSSetViewports(1, &viewport);
    m_pDevice->RSSetState(raster);
    const UINT stride = sizeof(Vertex), offset = 0;
    m_pDevice->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
    m_pDevice->IASetIndexBuffer(ib, DXGI_FORMAT_R16_UINT, 0);
    m_pDevice->IASetInputLayout(layout);
    m_pDevice->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    m_pDevice->VSSetShader(vs);
    m_pDevice->PSSetShader(ps);
    m_pDevice->DrawIndexed(6, 0, 0);
    m_pDevice->DrawIndexed(6, 0, 4);
    m_pDevice->OMSetBlendState(blend, nullptr, 0xFFFFFFFF);
    m_pDevice->DrawIndexed(6, 0, 8);
    // Indices past the buffer's end draw nothing.
    m_pDevice->DrawIndexed(6, 2, 8);

    const bool gl = GetParam() == ZR_D3D10_DEVICE_GL;
    // Red on the left; on the right blue at half over red: 0.5 × 255 + 0.5 × 255 of the two channels.
    const u32 red = 0xFF0000FF, mixed = 0xFF800080, cleared = 0xFF000000;
    const u32 probes[][3] = {{0, 0, red}, {31, 31, red}, {32, 0, mixed}, {63, 31, mixed}};
    for (const auto& p : probes)
    {
        const u32 v = Pixel(target, p[0], p[1]);
        const u32 expected = gl ? p[2] : cleared;
        for (u32 c = 0; c < 24; c += 8)
            EXPECT_NEAR(double((v >> c) & 0xFF), double((expected >> c) & 0xFF), 1.0)
                << p[0] << "," << p[1] << " reads " << std::hex << v;
    }
    if (gl)
        SavePicture(target, "d3d10_indexed.png");
    m_pDevice->OMSetRenderTargets(0, nullptr, nullptr);
    m_pDevice->OMSetBlendState(nullptr, nullptr, 0xFFFFFFFF);
    m_pDevice->VSSetShader(nullptr);
    m_pDevice->PSSetShader(nullptr);
    ID3D10Buffer* none = nullptr;
    m_pDevice->IASetVertexBuffers(0, 1, &none, &stride, &offset);
    m_pDevice->IASetIndexBuffer(nullptr, DXGI_FORMAT_R16_UINT, 0);
    m_pDevice->IASetInputLayout(nullptr);
    m_pDevice->RSSetState(nullptr);
    for (IUnknown* o : std::initializer_list<IUnknown*>{dsv, rtv, depth, target, blend, raster, ib, vb, layout, ps, vs,
                                                         psCode, vsCode})
        o->Release();
}

// A constant buffer mixing a uint loop count, an int2 and floats (as the sky's does): on the OpenGL device the ints
// reach the program with their own bits, the loop runs 3 times and the int adds 20/255 to red.
TEST_P(ZrD3D10FrameTest, ABufferMixingIntsAndFloatsReachesTheProgramWithEachValue)
{
    const char* const vsText = "float4 Main(float2 Pos : POSITION) : SV_Position { return float4(Pos, 0.5, 1); }\n";
    const char* const psText = "cbuffer cbMix : register(b0)\n{\n    float g_Scale;\n    uint g_Count;\n    int2 g_Pair;\n"
                               "    float4 g_Colour;\n};\n"
                               "float4 Main(float4 Pos : SV_Position) : SV_Target\n{\n    float4 c = 0;\n"
                               "    for (uint i = 0; i < g_Count; ++i)\n        c += g_Colour * g_Scale;\n"
                               "    return c + float4(g_Pair.x, g_Pair.y, 0, 0) / 255.0;\n}\n";
    ID3D10Blob* vsCode = CompileText(vsText, "vs_4_0");
    ID3D10Blob* psCode = CompileText(psText, "ps_4_0");
    ASSERT_TRUE(vsCode && psCode);
    ID3D10VertexShader* vs = nullptr;
    ID3D10PixelShader* ps = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateVertexShader(vsCode->GetBufferPointer(), vsCode->GetBufferSize(), &vs));
    ASSERT_EQ(S_OK, m_pDevice->CreatePixelShader(psCode->GetBufferPointer(), psCode->GetBufferSize(), &ps));
    const D3D10_INPUT_ELEMENT_DESC element{"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0};
    ID3D10InputLayout* layout = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateInputLayout(&element, 1, vsCode->GetBufferPointer(), vsCode->GetBufferSize(),
                                                 &layout));
    const float strip[] = {-1, 1, 1, 1, -1, -1, 1, -1};
    D3D10_BUFFER_DESC vbDesc{sizeof strip, D3D10_USAGE_DEFAULT, D3D10_BIND_VERTEX_BUFFER, 0, 0};
    D3D10_SUBRESOURCE_DATA vbData{strip, 0, 0};
    ID3D10Buffer* vb = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateBuffer(&vbDesc, &vbData, &vb));
    // g_Scale 0.1, g_Count 3 beside it, g_Pair (20, 0), then g_Colour in the next row, as Direct3D 10 packs them.
    u32 constants[8] = {};
    const float scale = 0.1f, colour[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    std::memcpy(&constants[0], &scale, 4);
    constants[1] = 3;
    constants[2] = 20;
    std::memcpy(&constants[4], colour, 16);
    D3D10_BUFFER_DESC cbDesc{sizeof constants, D3D10_USAGE_DEFAULT, D3D10_BIND_CONSTANT_BUFFER, 0, 0};
    D3D10_SUBRESOURCE_DATA cbData{constants, 0, 0};
    ID3D10Buffer* cb = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateBuffer(&cbDesc, &cbData, &cb));
    D3D10_RASTERIZER_DESC rsDesc{D3D10_FILL_SOLID, D3D10_CULL_NONE, 0, 0, 0, 0, 1, 0, 0, 0};
    ID3D10RasterizerState* raster = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateRasterizerState(&rsDesc, &raster));
    ID3D10Texture2D* target = Texture(16, 16, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_USAGE_DEFAULT,
                                      D3D10_BIND_RENDER_TARGET | D3D10_BIND_SHADER_RESOURCE, 0);
    ID3D10RenderTargetView* rtv = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateRenderTargetView(target, nullptr, &rtv));
    const float black[4] = {0, 0, 0, 0};
    m_pDevice->ClearRenderTargetView(rtv, black);
    m_pDevice->OMSetRenderTargets(1, &rtv, nullptr);
    const D3D10_VIEWPORT viewport{0, 0, 16, 16, 0, 1};
    m_pDevice->RSSetViewports(1, &viewport);
    m_pDevice->RSSetState(raster);
    const UINT stride = 8, offset = 0;
    m_pDevice->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
    m_pDevice->IASetInputLayout(layout);
    m_pDevice->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    m_pDevice->VSSetShader(vs);
    m_pDevice->PSSetShader(ps);
    m_pDevice->PSSetConstantBuffers(0, 1, &cb);
    m_pDevice->Draw(4, 0);
    const bool gl = GetParam() == ZR_D3D10_DEVICE_GL;
    // 3 x 0.1 x the colour, red raised by 20/255: (96.5, 38.25, 19.1, 76.5).
    const double expected[4] = {gl ? 96.5 : 0.0, gl ? 38.25 : 0.0, gl ? 19.125 : 0.0, gl ? 76.5 : 0.0};
    for (u32 y : {0u, 8u, 15u}) {
        const u32 v = Pixel(target, y, y);
        for (u32 c = 0; c < 4; ++c)
            EXPECT_NEAR(double((v >> (8 * c)) & 0xFF), expected[c], 1.0) << y << " channel " << c << std::hex << " " << v;
    }
    m_pDevice->OMSetRenderTargets(0, nullptr, nullptr);
    m_pDevice->VSSetShader(nullptr);
    m_pDevice->PSSetShader(nullptr);
    ID3D10Buffer* none = nullptr;
    m_pDevice->PSSetConstantBuffers(0, 1, &none);
    m_pDevice->IASetVertexBuffers(0, 1, &none, &stride, &offset);
    m_pDevice->IASetInputLayout(nullptr);
    m_pDevice->RSSetState(nullptr);
    for (IUnknown* o : std::initializer_list<IUnknown*>{rtv, target, raster, cb, vb, layout, ps, vs, psCode, vsCode})
        o->Release();
}

namespace
{
const char* const PLAIN_VS = "float4 Main(float2 Pos : POSITION) : SV_Position\n{\n    return float4(Pos, 0.5, 1);\n}\n";
const char* const PLAIN_PS = "float4 Main(float4 Pos : SV_Position) : SV_Target\n{\n    return float4(1, 0, 0, 1);\n}\n";

// The names the context holds of one kind, asked of GL itself: names are handed out from 1 up.
u32 CountLiveGlNames(GLboolean (*isName)(GLuint))
{
    u32 live = 0;
    for (GLuint name = 1; name <= 4096; ++name)
        live += isName(name) ? 1 : 0;
    return live;
}
} // namespace

// A vertex buffer made anew for every draw, as dynamic geometry is, and shaders that go after their draws: the
// OpenGL device gives back each buffer's GL store and each linked program with them, so the context's count of
// either stays where it was however many frames go by.
TEST_P(ZrD3D10FrameTest, BuffersAndShadersThatGoTakeTheirGlObjectsWithThem)
{
    if (GetParam() != ZR_D3D10_DEVICE_GL)
        GTEST_SKIP() << "GL objects belong to the OpenGL device";
    ID3D10Blob* vsCode = CompileText(PLAIN_VS, "vs_4_0");
    ID3D10Blob* psCode = CompileText(PLAIN_PS, "ps_4_0");
    ASSERT_TRUE(vsCode && psCode);
    const D3D10_INPUT_ELEMENT_DESC element{"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D10_INPUT_PER_VERTEX_DATA, 0};
    ID3D10InputLayout* layout = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateInputLayout(&element, 1, vsCode->GetBufferPointer(), vsCode->GetBufferSize(),
                                                 &layout));
    ID3D10Texture2D* target = Texture(8, 8, DXGI_FORMAT_R8G8B8A8_UNORM, D3D10_USAGE_DEFAULT,
                                      D3D10_BIND_RENDER_TARGET | D3D10_BIND_SHADER_RESOURCE, 0);
    ID3D10RenderTargetView* rtv = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateRenderTargetView(target, nullptr, &rtv));
    m_pDevice->OMSetRenderTargets(1, &rtv, nullptr);
    const D3D10_VIEWPORT viewport{0, 0, 8, 8, 0, 1};
    m_pDevice->RSSetViewports(1, &viewport);
    D3D10_RASTERIZER_DESC rsDesc{D3D10_FILL_SOLID, D3D10_CULL_NONE, 0, 0, 0, 0, 1, 0, 0, 0};
    ID3D10RasterizerState* raster = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateRasterizerState(&rsDesc, &raster));
    m_pDevice->RSSetState(raster);
    m_pDevice->IASetInputLayout(layout);
    m_pDevice->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    const float strip[8] = {-1, 1, 1, 1, -1, -1, 1, -1};
    const UINT stride = 8, offset = 0;
    ID3D10Buffer* none = nullptr;
    // One frame: fresh shaders and a fresh dynamic buffer, drawn, unbound and released.
    auto frame = [&] {
        ID3D10VertexShader* vs = nullptr;
        ID3D10PixelShader* ps = nullptr;
        ASSERT_EQ(S_OK, m_pDevice->CreateVertexShader(vsCode->GetBufferPointer(), vsCode->GetBufferSize(), &vs));
        ASSERT_EQ(S_OK, m_pDevice->CreatePixelShader(psCode->GetBufferPointer(), psCode->GetBufferSize(), &ps));
        D3D10_BUFFER_DESC desc{sizeof strip, D3D10_USAGE_DYNAMIC, D3D10_BIND_VERTEX_BUFFER, D3D10_CPU_ACCESS_WRITE, 0};
        ID3D10Buffer* vb = nullptr;
        ASSERT_EQ(S_OK, m_pDevice->CreateBuffer(&desc, nullptr, &vb));
        void* mapped = nullptr;
        ASSERT_EQ(S_OK, vb->Map(D3D10_MAP_WRITE_DISCARD, 0, &mapped));
        std::memcpy(mapped, strip, sizeof strip);
        vb->Unmap();
        m_pDevice->IASetVertexBuffers(0, 1, &vb, &stride, &offset);
        m_pDevice->VSSetShader(vs);
        m_pDevice->PSSetShader(ps);
        m_pDevice->Draw(4, 0);
        m_pDevice->IASetVertexBuffers(0, 1, &none, &stride, &offset);
        m_pDevice->VSSetShader(nullptr);
        m_pDevice->PSSetShader(nullptr);
        for (IUnknown* o : std::initializer_list<IUnknown*>{vb, ps, vs})
            o->Release();
    };
    frame();
    // The draw reached GL: the target shows the pixel shader's red.
    EXPECT_EQ(0xFF0000FFu, Pixel(target, 4, 4));
    const u32 buffers = CountLiveGlNames(glIsBuffer), programs = CountLiveGlNames(glIsProgram);
    for (u32 i = 0; i < 6; ++i)
        frame();
    EXPECT_EQ(buffers, CountLiveGlNames(glIsBuffer));
    EXPECT_EQ(programs, CountLiveGlNames(glIsProgram));
    // What the first frame made went with it too: only the device's own objects are left.
    EXPECT_EQ(0u, buffers);
    EXPECT_EQ(0u, programs);

    m_pDevice->OMSetRenderTargets(0, nullptr, nullptr);
    m_pDevice->IASetInputLayout(nullptr);
    m_pDevice->RSSetState(nullptr);
    for (IUnknown* o : std::initializer_list<IUnknown*>{rtv, target, raster, layout, psCode, vsCode})
        o->Release();
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ZrD3D10FrameTest, testing::Values(ZR_D3D10_DEVICE_RECORDING, ZR_D3D10_DEVICE_GL),
                         DeviceName);

// The OpenGL kind's machine: one adapter named by the driver, one output with the display's modes.
TEST_F(ZrD3D10Test, TheOpenGLMachineIsTheDriversAdapterWithTheDisplaysModes)
{
    GlScope gl;
    ASSERT_NE(nullptr, gl.m_pWindow);
    IDXGIFactory* factory = Factory();
    IDXGIAdapter* adapter = nullptr;
    ASSERT_EQ(S_OK, factory->EnumAdapters(0, &adapter));
    DXGI_ADAPTER_DESC desc;
    ASSERT_EQ(S_OK, adapter->GetDesc(&desc));
    const std::string name = Narrow(desc.Description);
    // The driver's renderer string ("llvmpipe ..." on Mesa's software renderer), not the fallback of no context.
    EXPECT_FALSE(name.empty());
    EXPECT_NE("OpenGL", name) << "no context opened";
    IDXGIAdapter* second = nullptr;
    EXPECT_EQ(DXGI_ERROR_NOT_FOUND, factory->EnumAdapters(1, &second));
    IDXGIOutput* output = nullptr;
    ASSERT_EQ(S_OK, adapter->EnumOutputs(0, &output));
    IDXGIOutput* secondOutput = nullptr;
    EXPECT_EQ(DXGI_ERROR_NOT_FOUND, adapter->EnumOutputs(1, &secondOutput));
    ZrPlatformDisplayMode modes[64];
    const u32 displayModes = ZrPlatformGetDisplayModes(modes, 64);
    UINT count = 0;
    ASSERT_EQ(S_OK, output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, nullptr));
    // A display that lists no mode (the off-screen driver) offers its desktop, else the fixed list.
    ZrPlatformDisplayMode shown{};
    if (displayModes > 0)
        EXPECT_EQ(displayModes, count);
    else if (ZrPlatformGetDesktopMode(&shown))
        EXPECT_EQ(1u, count);
    else
        EXPECT_LT(0u, count);
    ASSERT_EQ(S_OK, output->GetDisplayModeList(DXGI_FORMAT_R32_FLOAT, 0, &count, nullptr));
    EXPECT_EQ(0u, count);
    ZrPlatformDisplayMode desktop{};
    DXGI_OUTPUT_DESC outputDesc;
    ASSERT_EQ(S_OK, output->GetDesc(&outputDesc));
    if (ZrPlatformGetDesktopMode(&desktop))
    {
        EXPECT_EQ(LONG(desktop.m_uWidth), outputDesc.DesktopCoordinates.right);
        EXPECT_EQ(LONG(desktop.m_uHeight), outputDesc.DesktopCoordinates.bottom);
    }
    output->Release();
    adapter->Release();
    factory->Release();
}

// Without OpenGL the kind makes no device: one line, and the creation fails.
TEST_F(ZrD3D10Test, TheOpenGLKindFailsWhereNoContextOpens)
{
    GlScope gl;
    setenv("BTV_GL_UNAVAILABLE", "1", 1);
    ID3D10Device* device = nullptr;
    EXPECT_EQ(E_FAIL, D3D10CreateDevice(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, D3D10_SDK_VERSION, &device));
    EXPECT_EQ(nullptr, device);
    unsetenv("BTV_GL_UNAVAILABLE");
}

// The window shows the back buffer upright: a frame cleared blue with a red box copied into its top-left corner.
TEST_F(ZrD3D10Test, TheOpenGLDevicePresentsTheBackBufferUprightInTheWindow)
{
    GlScope gl;
    ASSERT_NE(nullptr, gl.m_pWindow);
    ID3D10Device* device = nullptr;
    ASSERT_EQ(S_OK, D3D10CreateDevice(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, D3D10_SDK_VERSION, &device));
    IDXGIFactory* factory = Factory();
    DXGI_SWAP_CHAIN_DESC desc{};
    desc.BufferDesc = {64, 32, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, {}, {}};
    desc.SampleDesc = {1, 0};
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 1;
    desc.OutputWindow = gl.m_pWindow;
    desc.Windowed = 1;
    IDXGISwapChain* chain = nullptr;
    ASSERT_EQ(S_OK, factory->CreateSwapChain(device, &desc, &chain));
    ID3D10Texture2D* back = nullptr;
    ASSERT_EQ(S_OK, chain->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&back)));
    ID3D10RenderTargetView* view = nullptr;
    ASSERT_EQ(S_OK, device->CreateRenderTargetView(back, nullptr, &view));
    const float blue[4] = {0.0f, 0.25f, 1.0f, 1.0f};
    device->ClearRenderTargetView(view, blue);
    D3D10_TEXTURE2D_DESC boxDesc{16, 8, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT,
                                 D3D10_BIND_RENDER_TARGET, 0, 0};
    ID3D10Texture2D* box = nullptr;
    ASSERT_EQ(S_OK, device->CreateTexture2D(&boxDesc, nullptr, &box));
    ID3D10RenderTargetView* boxView = nullptr;
    ASSERT_EQ(S_OK, device->CreateRenderTargetView(box, nullptr, &boxView));
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    device->ClearRenderTargetView(boxView, red);
    device->CopySubresourceRegion(back, 0, 0, 0, 0, box, 0, nullptr);

    std::vector<u8> shown;
    ZrD3D10GetHooks().m_pPresentedPixels = &shown;
    ASSERT_EQ(S_OK, chain->Present(0, 0));
    ZrD3D10GetHooks().m_pPresentedPixels = nullptr;
    const u32 w = ZrD3D10GetHooks().m_uPresentedWidth, h = ZrD3D10GetHooks().m_uPresentedHeight;
    ASSERT_EQ(64u, w);
    ASSERT_EQ(32u, h);
    ASSERT_EQ(size_t(w) * h * 4, shown.size());
    if (const char* dir = std::getenv("BTV_TEST_PICTURES"))
    {
        const std::string path = std::string(dir) + "/d3d10_present.png";
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = w;
        image.height = h;
        image.format = PNG_FORMAT_RGBA;
        png_image_write_to_file(&image, path.c_str(), 0, shown.data(), 0, nullptr);
    }
    // Inside the box red, outside it the clear's blue (0.25 is 64 of 255), on every row: row 0 is the window's top.
    u32 wrong = 0;
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; ++x)
        {
            const u8* p = &shown[(size_t(y) * w + x) * 4];
            const bool inBox = x < 16 && y < 8;
            const int expected[3] = {inBox ? 255 : 0, inBox ? 0 : 64, inBox ? 0 : 255};
            for (u32 c = 0; c < 3; ++c)
                if (p[c] + 1 < expected[c] || p[c] > expected[c] + 1)
                {
                    ++wrong;
                    break;
                }
        }
    EXPECT_EQ(0u, wrong);

    // A window destroyed before its chain: the chain presents nowhere and still answers.
    ZrPlatformDestroyWindow(gl.m_pWindow);
    gl.m_pWindow = nullptr;
    shown.clear();
    ZrD3D10GetHooks().m_pPresentedPixels = &shown;
    EXPECT_EQ(S_OK, chain->Present(0, 0));
    ZrD3D10GetHooks().m_pPresentedPixels = nullptr;
    EXPECT_TRUE(shown.empty());
    DXGI_SWAP_CHAIN_DESC after{};
    chain->GetDesc(&after);
    EXPECT_EQ(nullptr, after.OutputWindow);

    boxView->Release();
    box->Release();
    view->Release();
    back->Release();
    chain->Release();
    factory->Release();
    device->Release();
}

TEST_F(ZrD3D10Test, BlobsProfilesAndADeviceWithItsSwapChain)
{
    ID3D10Blob* blob = nullptr;
    ASSERT_EQ(S_OK, D3D10CreateBlob(24, &blob));
    EXPECT_EQ(24u, blob->GetBufferSize());
    EXPECT_EQ(0, static_cast<u8*>(blob->GetBufferPointer())[23]);
    blob->Release();
    EXPECT_EQ(E_INVALIDARG, D3D10CreateBlob(0, &blob));
    EXPECT_EQ(nullptr, blob);

    DXGI_SWAP_CHAIN_DESC desc{};
    desc.BufferDesc = {32, 16, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, {}, {}};
    desc.SampleDesc = {1, 0};
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 1;
    desc.Windowed = 1;
    IDXGISwapChain* chain = nullptr;
    ID3D10Device* device = nullptr;
    ASSERT_EQ(S_OK, D3D10CreateDeviceAndSwapChain(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0, D3D10_SDK_VERSION,
                                                  &desc, &chain, &device));
    EXPECT_STREQ("vs_4_0", D3D10GetVertexShaderProfile(device));
    EXPECT_STREQ("gs_4_0", D3D10GetGeometryShaderProfile(device));
    EXPECT_STREQ("ps_4_0", D3D10GetPixelShaderProfile(device));
    EXPECT_EQ(nullptr, D3D10GetPixelShaderProfile(nullptr));
    EXPECT_EQ(S_OK, chain->Present(0, 0));
    EXPECT_EQ(1u, ZrD3D10CountCalls(device, ZR_D3D10_CALL_PRESENT));
    chain->Release();
    device->Release();
    // A chain that cannot be made leaves no device.
    desc.BufferCount = 0;
    EXPECT_EQ(DXGI_ERROR_INVALID_CALL, D3D10CreateDeviceAndSwapChain(nullptr, D3D10_DRIVER_TYPE_HARDWARE, nullptr, 0,
                                                                     D3D10_SDK_VERSION, &desc, &chain, &device));
    EXPECT_EQ(nullptr, device);
    EXPECT_EQ(nullptr, chain);
}
} // namespace
