// EnDX9SourceTextureData tests: the format choices and the 9Ex level rule as tables, uploads on the recording device
// (levels byte for byte, skipped levels, placeholders and their codes, direct loading), precaching from a loader
// thread, and images from file to screen on the OpenGL device (offscreen).
#include "engine/dx9/EnDX9SourceTextureData.h"

#include "engine/dx9/EnDX9Formats.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/dx9/EnDX9TextureDataManager.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnDxtBlockDecoder.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSourceCubeMap.h"
#include "engine/frame/EnSourceTexture.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnDdsTestFiles.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace EnDX9SourceTextureDataTest
{
using R = EnDX9Renderer;
using T = EnTexture;

// A table holding exactly the given slots.
struct Table
{
    explicit Table(std::initializer_list<u32> kSlots)
    {
        static const D3DFORMAT FORMATS[22] = {
            D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8,
            D3DFMT_UNKNOWN,  D3DFMT_UNKNOWN, D3DFMT_DXT1,    D3DFMT_DXT3,     D3DFMT_DXT5,     D3DFMT_V8U8,
            D3DFMT_L6V5U5,   D3DFMT_X8L8V8U8, D3DFMT_L8,     D3DFMT_A8,       D3DFMT_R16F,     D3DFMT_G16R16F,
            D3DFMT_A16B16G16R16F, D3DFMT_R32F, D3DFMT_G32R32F, D3DFMT_A32B32G32R32F};
        for (u32 u : kSlots) {
            m_akFormats[u] = *EnPointerOwned(EnDX9CreatePixelFormat(FORMATS[u]));
            m_akFormats[u].m_uExtraData = u;
            m_apk[u] = &m_akFormats[u];
        }
    }
    struct EnPointerOwned
    {
        explicit EnPointerOwned(EnPixelFormat* pk) : m_pk(pk) {}
        ~EnPointerOwned() { delete m_pk; }
        const EnPixelFormat& operator*() const { return *m_pk; }
        EnPixelFormat* m_pk;
    };
    EnPixelFormat m_akFormats[22];
    const EnPixelFormat* m_apk[22] = {};
};

u32 SlotOf(const EnPixelFormat* pk)
{
    return pk ? pk->m_uExtraData : u32(R::TEXFMT_NONE);
}

class EnDX9TextureFormatTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_spBefore = EnImageConverter::GetImageConverter();
        EnImageConverter::SetImageConverter(new EnDevImageConverter);
    }
    void TearDown() override { EnImageConverter::SetImageConverter(m_spBefore); }

    EnTestEngineScope m_kEngine;
    EnPointer<EnImageConverter> m_spBefore;
};

TEST_F(EnDX9TextureFormatTest, DxtLevelsUnder9ExStopAtFourTexels)
{
    const struct
    {
        u32 uLevels, w, h, uExpected;
    } akCases[] = {{9, 256, 256, 7}, {3, 4, 4, 1}, {10, 512, 256, 7}, {1, 256, 256, 1}, {3, 8, 8, 2}, {2, 2, 2, 1}};
    for (const auto& k : akCases)
        EXPECT_EQ(EnDX9TextureDataBase::LimitDxtLevelsFor9Ex(k.uLevels, k.w, k.h), k.uExpected) << k.w << " " << k.uLevels;
}

TEST_F(EnDX9TextureFormatTest, FormatsForCreatedTextures)
{
    const Table kNo4444({R::TEXFMT_X1R5G5B5, R::TEXFMT_R5G6B5, R::TEXFMT_X8R8G8B8, R::TEXFMT_A1R5G5B5,
                         R::TEXFMT_A8R8G8B8});
    const Table kTargets({R::TEXFMT_R5G6B5, R::TEXFMT_X8R8G8B8, R::TEXFMT_A8R8G8B8});
    const Table kHalfOnly({R::TEXFMT_A8R8G8B8, R::TEXFMT_R16F, R::TEXFMT_A16B16G16R16F});
    const struct
    {
        const Table& kTable;
        u32 eLayout, eAlpha, uExpected;
    } akCases[] = {
        {kNo4444, T::LAYOUT_COLOR_16, T::ALPHA_FORMAT_SMOOTH, R::TEXFMT_A8R8G8B8},
        {kNo4444, T::LAYOUT_COLOR_16, T::ALPHA_FORMAT_BINARY, R::TEXFMT_A1R5G5B5},
        {kNo4444, T::LAYOUT_DEFAULT, T::ALPHA_FORMAT_DEFAULT, R::TEXFMT_X8R8G8B8},
        {kTargets, T::LAYOUT_PALETTE_8, T::ALPHA_FORMAT_NONE, R::TEXFMT_R5G6B5},
        {kHalfOnly, T::LAYOUT_FLOAT_128, T::ALPHA_FORMAT_NONE, R::TEXFMT_A16B16G16R16F},
        {kHalfOnly, T::LAYOUT_SINGLE_16, T::ALPHA_FORMAT_NONE, R::TEXFMT_R16F},
        {kHalfOnly, T::LAYOUT_DOUBLE_64, T::ALPHA_FORMAT_NONE, R::TEXFMT_A16B16G16R16F},
        {kTargets, T::LAYOUT_FLOAT_32, T::ALPHA_FORMAT_NONE, R::TEXFMT_NONE},
        {kTargets, T::LAYOUT_DEPTH, T::ALPHA_FORMAT_NONE, R::TEXFMT_NONE},
    };
    for (const auto& k : akCases) {
        const T::FormatPreferences kPrefs{k.eLayout, k.eAlpha, T::MIPMAP_NO};
        EXPECT_EQ(SlotOf(EnDX9TextureDataBase::FindFormatForPreferences(kPrefs, k.kTable.m_apk)), k.uExpected)
            << &k - akCases;
    }
}

TEST_F(EnDX9TextureFormatTest, FormatsForImages)
{
    const Table kAll({R::TEXFMT_X1R5G5B5, R::TEXFMT_R5G6B5, R::TEXFMT_X8R8G8B8, R::TEXFMT_A1R5G5B5, R::TEXFMT_A4R4G4B4,
                      R::TEXFMT_A8R8G8B8, R::TEXFMT_DXT1, R::TEXFMT_DXT3, R::TEXFMT_DXT5, R::TEXFMT_L8, R::TEXFMT_A8});
    const struct
    {
        const EnPixelFormat& kSource;
        u32 eLayout, eAlpha, uExpected;
    } akCases[] = {
        {EnPixelFormat::RGB24, T::LAYOUT_DEFAULT, T::ALPHA_FORMAT_DEFAULT, R::TEXFMT_X8R8G8B8},
        {EnPixelFormat::RGB24, T::LAYOUT_COLOR_16, T::ALPHA_FORMAT_DEFAULT, R::TEXFMT_R5G6B5},
        {EnPixelFormat::RGBA32, T::LAYOUT_DEFAULT, T::ALPHA_FORMAT_DEFAULT, R::TEXFMT_A8R8G8B8},
        {EnPixelFormat::RGBA32, T::LAYOUT_COLOR_16, T::ALPHA_FORMAT_BINARY, R::TEXFMT_A1R5G5B5},
        {EnPixelFormat::DXT1, T::LAYOUT_DEFAULT, T::ALPHA_FORMAT_DEFAULT, R::TEXFMT_DXT1},
        {EnPixelFormat::DXT5, T::LAYOUT_COLOR_32, T::ALPHA_FORMAT_DEFAULT, R::TEXFMT_A8R8G8B8},
        {EnPixelFormat::PAL8, T::LAYOUT_DEFAULT, T::ALPHA_FORMAT_DEFAULT, R::TEXFMT_X8R8G8B8},
        {EnPixelFormat::RGBA32_BE, T::LAYOUT_DEFAULT, T::ALPHA_FORMAT_DEFAULT, R::TEXFMT_NONE},
    };
    for (const auto& k : akCases) {
        const T::FormatPreferences kPrefs{k.eLayout, k.eAlpha, T::MIPMAP_NO};
        EXPECT_EQ(SlotOf(EnDX9TextureDataBase::FindClosestPixelFormat(k.kSource, kPrefs, kAll.m_apk)), k.uExpected)
            << &k - akCases;
    }
}

//-----------------------------------------------------------------------------
// On a renderer
//-----------------------------------------------------------------------------

class EnDX9SourceTextureDataTest : public testing::Test
{
protected:
    EnDX9SourceTextureDataTest()
    {
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::ShutdownDirect3D();
        EnDX9Renderer::SetD3D9ExDisabled(false);
        EnFrameSDM::Init();
        m_spBefore = EnImageConverter::GetImageConverter();
        EnImageConverter::SetImageConverter(new EnDevImageConverter);
        static std::atomic<int> s_iCounter{0};
        std::random_device kRandom;
        m_kRoot = std::filesystem::temp_directory_path() /
                  ("btv_dx9_texture_" + std::to_string(kRandom()) + "_" + std::to_string(s_iCounter++));
        std::filesystem::create_directory(m_kRoot);
    }
    ~EnDX9SourceTextureDataTest() override
    {
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnImageConverter::SetImageConverter(m_spBefore);
        std::error_code kError;
        std::filesystem::remove_all(m_kRoot, kError);
    }
    bool Make(u32 w, u32 h, HWND window = nullptr, u32 uFlags = 0)
    {
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = w;
        p.m_uHeight = h;
        p.m_pkDeviceWindow = window;
        p.m_pkFocusWindow = window;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        p.m_uFlags = uFlags;
        m_spRenderer = EnDX9Renderer::Create(p);
        return m_spRenderer != nullptr;
    }
    std::string Write(const char* pcName, const std::vector<u8>& k) const
    {
        std::ofstream kOut(m_kRoot / pcName, std::ios::binary);
        kOut.write(reinterpret_cast<const char*>(k.data()), std::streamsize(k.size()));
        return (m_kRoot / pcName).string();
    }
    static EnDX9SourceTextureData* DataOf(EnTexture* pk)
    {
        return pk ? dynamic_cast<EnDX9SourceTextureData*>(pk->GetRendererData()) : nullptr;
    }
    // The bytes of one level of the Direct3D texture, row by row without pitch padding.
    static std::vector<u8> LevelBytes(IDirect3DBaseTexture9* pkBase, u32 uLevel, u32 uRowBytes, u32 uRows)
    {
        auto* pk = static_cast<IDirect3DTexture9*>(pkBase);
        D3DLOCKED_RECT kLocked{};
        if (FAILED(pk->LockRect(uLevel, &kLocked, nullptr, D3DLOCK_READONLY)))
            return {};
        std::vector<u8> k(size_t(uRowBytes) * uRows);
        for (u32 r = 0; r < uRows; ++r)
            std::memcpy(k.data() + size_t(r) * uRowBytes, static_cast<u8*>(kLocked.pBits) + size_t(r) * kLocked.Pitch,
                        uRowBytes);
        pk->UnlockRect(uLevel);
        return k;
    }

    void ExpectUploadedLevels(bool bEx);

    EnTestEngineScope m_kEngine;
    EnPointer<EnDX9Renderer> m_spRenderer;
    EnPointer<EnImageConverter> m_spBefore;
    std::filesystem::path m_kRoot;
};

// A w x h 24-bit Targa, top row first, texel (x, y) = (x * 4, y * 4, x + y).
std::vector<u8> Tga(u32 w, u32 h)
{
    std::vector<u8> k = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, u8(w), u8(w >> 8), u8(h), u8(h >> 8), 24, 0x20};
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; ++x) {
            k.push_back(u8(x + y));
            k.push_back(u8(y * 4));
            k.push_back(u8(x * 4));
        }
    return k;
}

// Under 9Ex the levels live in the default pool and arrive through system-memory textures; otherwise they are
// managed and locked directly. Both hold the converter's bytes.
TEST_F(EnDX9SourceTextureDataTest, EveryUploadedLevelHoldsTheConvertedPixels)
{
    for (bool bEx : {true, false}) {
        SCOPED_TRACE(bEx ? "9Ex" : "Direct3D 9");
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ASSERT_TRUE(EnDX9Renderer::SetD3D9ExDisabled(!bEx));
        ExpectUploadedLevels(bEx);
    }
}

void EnDX9SourceTextureDataTest::ExpectUploadedLevels(bool bEx)
{
    ASSERT_TRUE(Make(64, 64));
    ASSERT_EQ(EnDX9Renderer::IsD3D9ExInUse(), bEx);
    const bool bWas = EnTexture::ms_bMipmapByDefault;
    EnTexture::ms_bMipmapByDefault = true;
    const std::string kName = Write("kit.tga", Tga(8, 4));
    EnPointer<EnSourceTexture> sp(EnSourceTexture::Create(kName.c_str(), EnTexture::ms_kDefaultPreferences));
    EnTexture::ms_bMipmapByDefault = bWas;
    ASSERT_TRUE(sp);
    EnDX9SourceTextureData* pk = DataOf(sp);
    ASSERT_TRUE(pk);
    EXPECT_FALSE(pk->IsPlaceholder());
    ASSERT_TRUE(pk->GetD3DTexture());
    EXPECT_EQ(pk->GetLevels(), 4u);
    EXPECT_EQ(pk->GetPixelFormat().m_uExtraData, u32(R::TEXFMT_X8R8G8B8));
    EXPECT_FALSE(sp->HasPixelData()); // released once uploaded

    // The converter's own output, level by level.
    EnPointer<EnPixelData> spRead(EnImageConverter::GetImageConverter()->ReadImageFile(kName.c_str(), nullptr));
    EnPointer<EnPixelData> spExpected(
        EnImageConverter::GetImageConverter()->ConvertPixelData(*spRead, pk->GetPixelFormat(), nullptr, true));
    ASSERT_TRUE(spExpected);
    ASSERT_EQ(spExpected->GetNumMipmapLevels(), 4u);
    for (u32 l = 0; l < 4; ++l) {
        const u32 w = spExpected->GetWidth(l), h = spExpected->GetHeight(l);
        const std::vector<u8> kGot = LevelBytes(pk->GetD3DTexture(), l, w * 4, h);
        ASSERT_EQ(kGot.size(), spExpected->GetSizeInBytes(l)) << l;
        EXPECT_EQ(0, std::memcmp(kGot.data(), spExpected->GetPixels(l), kGot.size())) << l;
    }
    EXPECT_EQ(pk->GetSize(), u32(spExpected->GetTotalSize()));
    D3DSURFACE_DESC kDesc{};
    ASSERT_EQ(static_cast<IDirect3DTexture9*>(pk->GetD3DTexture())->GetLevelDesc(0, &kDesc), D3D_OK);
    EXPECT_EQ(kDesc.Pool, bEx ? D3DPOOL_DEFAULT : D3DPOOL_MANAGED);
}

TEST_F(EnDX9SourceTextureDataTest, SkippedLevelsAreNeverUploaded)
{
    ASSERT_TRUE(Make(64, 64));
    m_spRenderer->SetMipmapSkipLevel(2);
    EnPointer<EnPixelData> spImage(new EnPixelData(512, 256, EnPixelFormat::RGBA32, 0, 1));
    ASSERT_EQ(spImage->GetNumMipmapLevels(), 10u);
    for (u32 l = 0; l < 10; ++l)
        std::memset(spImage->GetPixels(l), int(l * 10), spImage->GetSizeInBytes(l));
    EnPointer<EnSourceTexture> sp(
        EnSourceTexture::Create(spImage, {T::LAYOUT_COLOR_32, T::ALPHA_FORMAT_SMOOTH, T::MIPMAP_YES}));
    EnDX9SourceTextureData* pk = DataOf(sp);
    ASSERT_TRUE(pk && pk->GetD3DTexture());
    EXPECT_EQ(pk->GetWidth(), 128u);
    EXPECT_EQ(pk->GetHeight(), 64u);
    EXPECT_EQ(pk->GetSkippedLevels(), 2u);
    EXPECT_EQ(pk->GetD3DTexture()->GetLevelCount(), 8u);
    const std::vector<u8> kLevel0 = LevelBytes(pk->GetD3DTexture(), 0, 128 * 4, 64);
    ASSERT_FALSE(kLevel0.empty());
    EXPECT_EQ(kLevel0[0], 20);
    EXPECT_EQ(kLevel0.back(), 20);
    m_spRenderer->SetMipmapSkipLevel(0);
}

TEST_F(EnDX9SourceTextureDataTest, PlaceholdersTellWhy)
{
    ASSERT_TRUE(Make(64, 64));
    const std::string kPng = Write("crest.png", std::vector<u8>(64, 0x89));
    const struct
    {
        std::string kName;
        bool bLoadDirect;
        u32 uCode;
    } akCases[] = {
        {(m_kRoot / "missing.tga").string(), false, EnDX9SourceTextureData::CODE_NOT_FOUND},
        // Load-direct never tries a ".png"; the converter has no reader for it.
        {kPng, true, EnDX9SourceTextureData::CODE_UNKNOWN_FORMAT},
        {Write("broken.tga", std::vector<u8>(30, 0)), false, EnDX9SourceTextureData::CODE_NOT_LOADED},
        // D3DX answers invalid data for a Targa; the converter reads it.
        {Write("direct.tga", Tga(4, 4)), true, 0},
    };
    for (const auto& k : akCases) {
        EnPointer<EnSourceTexture> sp(
            EnSourceTexture::Create(k.kName.c_str(), EnTexture::ms_kDefaultPreferences, k.bLoadDirect));
        ASSERT_TRUE(sp) << k.kName;
        EnDX9SourceTextureData* pk = DataOf(sp);
        ASSERT_TRUE(pk && pk->GetD3DTexture()) << k.kName;
        EXPECT_EQ(pk->GetPlaceholderCode(), k.uCode) << k.kName;
        EXPECT_EQ(pk->IsPlaceholder(), k.uCode != 0);
    }
    // The missing file's placeholder is solid magenta in the device's format.
    EnPointer<EnSourceTexture> spMissing(
        EnSourceTexture::Create((m_kRoot / "none.dds").string().c_str(), EnTexture::ms_kDefaultPreferences));
    EnDX9SourceTextureData* pk = DataOf(spMissing);
    ASSERT_TRUE(pk && pk->GetD3DTexture());
    EXPECT_EQ(pk->GetWidth(), 32u);
    // The renderer's default format is R5G6B5 on the recording device: magenta is 0xF81F.
    ASSERT_EQ(pk->GetPixelFormat().m_uExtraData, m_spRenderer->GetDefaultTextureFormatSlot());
    ASSERT_EQ(pk->GetPixelFormat().m_uExtraData, u32(R::TEXFMT_R5G6B5));
    const std::vector<u8> kTexels = LevelBytes(pk->GetD3DTexture(), 0, 32 * 2, 32);
    ASSERT_EQ(kTexels.size(), 2048u);
    for (size_t i = 0; i < kTexels.size(); i += 2)
        ASSERT_EQ(kTexels[i] | kTexels[i + 1] << 8, 0xF81F) << i;

    // A DDS with the hint goes straight through D3DX.
    const std::vector<u8> kGrey(8 * 8 * 4, 0x40);
    const std::string kDds = Write("direct.dds", EnDdsTestFile::Dxt1Of(8, 8, kGrey.data()).Build());
    EnPointer<EnSourceTexture> spDirect(EnSourceTexture::Create(kDds.c_str(), EnTexture::ms_kDefaultPreferences, true));
    pk = DataOf(spDirect);
    ASSERT_TRUE(pk && pk->GetD3DTexture());
    EXPECT_FALSE(pk->IsPlaceholder());
    EXPECT_EQ(pk->GetWidth(), 8u);
    EXPECT_EQ(EnDX9GetD3DFormat(pk->GetPixelFormat()), D3DFMT_DXT1);

    // Cube faces that are not square.
    const std::string kCube = Write("cube.dds", EnDdsTestFile::Bgra(64, 32, 6, {}).Build());
    EnPointer<EnSourceCubeMap> spCube(EnSourceCubeMap::Create(kCube.c_str(), m_spRenderer, EnTexture::ms_kDefaultPreferences));
    ASSERT_TRUE(spCube);
    pk = DataOf(spCube);
    ASSERT_TRUE(pk);
    EXPECT_EQ(pk->GetPlaceholderCode(), EnDX9SourceTextureData::CODE_CUBE_SIZE);
    EXPECT_EQ(pk->GetD3DTexture()->GetType(), D3DRTYPE_CUBETEXTURE);
}

TEST_F(EnDX9SourceTextureDataTest, LoaderThreadsQueueAndTheFrameStartPrecaches)
{
    ASSERT_TRUE(Make(64, 64));
    EnDX9TextureDataManager* pkManager = m_spRenderer->GetTextureDataManager();
    ASSERT_TRUE(pkManager);
    const std::string kName = Write("a.tga", Tga(4, 4));
    EnPointer<EnSourceTexture> spHere(EnSourceTexture::Create(kName.c_str(), EnTexture::ms_kDefaultPreferences));
    EXPECT_TRUE(DataOf(spHere)); // on the rendering thread at once
    EnPointer<EnSourceTexture> aspLoaded[3];
    bool bPerformed = true;
    std::thread kLoader([&] {
        aspLoaded[0] = EnSourceTexture::Create(kName.c_str(), EnTexture::ms_kDefaultPreferences);
        bPerformed = m_spRenderer->PerformPrecache();
    });
    kLoader.join();
    ASSERT_TRUE(aspLoaded[0]);
    EXPECT_FALSE(bPerformed);
    EXPECT_EQ(pkManager->GetQueuedTextureCount(), 1u);
    EXPECT_FALSE(aspLoaded[0]->GetRendererData());
    EXPECT_TRUE(aspLoaded[0]->HasPixelData()); // read on the loader thread
    EXPECT_TRUE(m_spRenderer->PerformPrecache());
    EXPECT_TRUE(DataOf(aspLoaded[0]));
    EXPECT_EQ(pkManager->GetQueuedTextureCount(), 0u);
    EXPECT_EQ(pkManager->GetPrecacheArrayCapacity(), 2u);
    std::thread kThree([&] {
        for (EnPointer<EnSourceTexture>& sp : aspLoaded)
            sp = EnSourceTexture::Create(kName.c_str(), EnTexture::ms_kDefaultPreferences);
    });
    kThree.join();
    EXPECT_EQ(pkManager->GetQueuedTextureCount(), 3u);
    EXPECT_TRUE(m_spRenderer->PerformPrecache());
    EXPECT_EQ(pkManager->GetPrecacheArrayCapacity(), 8u);
    for (EnPointer<EnSourceTexture>& sp : aspLoaded)
        EXPECT_TRUE(DataOf(sp));
    // The manager's entry makes data on first use and reports its format.
    bool bChanged, bMip, bNpot;
    EXPECT_EQ(pkManager->PrepareTexture(spHere, bChanged, bMip, bNpot), DataOf(spHere)->GetD3DTexture());
    EXPECT_FALSE(bChanged);
    EXPECT_EQ(pkManager->GetFormat(spHere), u32(R::TEXFMT_X8R8G8B8));
    spHere->SetRendererData(nullptr);
    EXPECT_TRUE(pkManager->PrepareTexture(spHere, bChanged, bMip, bNpot));
    EXPECT_TRUE(bChanged);
    EXPECT_TRUE(m_spRenderer->PurgeAllTextures(false));
    EXPECT_FALSE(spHere->GetRendererData());
}

TEST_F(EnDX9SourceTextureDataTest, MultithreadedRenderersPrecacheFromAnyThread)
{
    ASSERT_TRUE(Make(64, 64, nullptr, EnDX9Renderer::CREATE_MULTITHREADED));
    const std::string kName = Write("a.tga", Tga(4, 4));
    EnPointer<EnSourceTexture> sp;
    bool bPerformed = false;
    std::thread kLoader([&] {
        sp = EnSourceTexture::Create(kName.c_str(), EnTexture::ms_kDefaultPreferences);
        bPerformed = m_spRenderer->PerformPrecache();
    });
    kLoader.join();
    EXPECT_TRUE(bPerformed);
    EXPECT_TRUE(DataOf(sp));
    sp = nullptr;
    m_spRenderer->ProcessDeferredReleases();
}
} // namespace EnDX9SourceTextureDataTest

//-----------------------------------------------------------------------------
// From file to screen on the OpenGL device
//-----------------------------------------------------------------------------

namespace EnDX9SourceTextureDataTest
{
struct ScreenVertex
{
    float x, y, z, rhw;
    D3DCOLOR c;
    float u, v;
};

// The texture drawn 1:1, point-sampled, with its top left at (x, y).
void DrawAt(IDirect3DDevice9* pkDevice, IDirect3DBaseTexture9* pkTexture, float x, float y, float w, float h)
{
    pkDevice->SetTexture(0, pkTexture);
    pkDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    pkDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    pkDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    pkDevice->SetRenderState(D3DRS_LIGHTING, 0);
    pkDevice->SetRenderState(D3DRS_ZENABLE, 0);
    pkDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    pkDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    const float a = x - 0.5f, b = y - 0.5f;
    const ScreenVertex akQuad[4] = {{a, b, 0, 1, 0xFFFFFFFF, 0, 0},
                                    {a + w, b, 0, 1, 0xFFFFFFFF, 1, 0},
                                    {a, b + h, 0, 1, 0xFFFFFFFF, 0, 1},
                                    {a + w, b + h, 0, 1, 0xFFFFFFFF, 1, 1}};
    pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(ScreenVertex));
}

bool Near(u32 a, u32 b)
{
    return (a > b ? a - b : b - a) <= 2;
}

TEST_F(EnDX9SourceTextureDataTest, ImagesFromFileToScreenOnTheOpenGLDevice)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_TRUE(ZrPlatformVideoStart());
    ASSERT_TRUE(ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("gl")));
    ASSERT_EQ(ZR_D3D9_DEVICE_GL, EnDX9Renderer::ChooseDevice());
    ZrPlatformWindow* pkWindow = ZrPlatformCreateWindow("textures", 0, 0, 256, 128);
    ZrPlatformSetOpenGLWindows(false);
    ZrSettings::SetStringValue("ZR_RENDERER_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8("auto"));
    ASSERT_NE(nullptr, pkWindow);
    ASSERT_TRUE(Make(256, 128, pkWindow));

    // A 64 x 64 DXT1 file of blocks along a gradient; its colours stay dark, where decoders that widen 5- and 6-bit
    // values with or without bit replication agree within 1.
    EnPointer<EnPixelData> spArt(new EnPixelData(64, 64, EnPixelFormat::RGBA32, 1, 1));
    for (u32 y = 0; y < 64; ++y)
        for (u32 x = 0; x < 64; ++x) {
            u8* p = spArt->GetPixels(0) + (y * 64 + x) * 4;
            p[0] = u8(x);
            p[1] = u8(y * 2);
            p[2] = u8(63 - x);
            p[3] = 255;
        }
    const std::string kDds = Write("art.dds", EnDdsTestFile::Dxt1Of(64, 64, spArt->GetPixels(0)).Build());
    const std::string kTga = Write("kit.tga", Tga(64, 64));
    const T::FormatPreferences kPrefs{T::LAYOUT_DEFAULT, T::ALPHA_FORMAT_DEFAULT, T::MIPMAP_NO};
    EnPointer<EnSourceTexture> spDxt(EnSourceTexture::Create(kDds.c_str(), kPrefs));
    EnPointer<EnSourceTexture> spTga(EnSourceTexture::Create(kTga.c_str(), kPrefs));
    EnPointer<EnSourceTexture> spMissing(EnSourceTexture::Create((m_kRoot / "gone.tga").string().c_str(), kPrefs));
    for (EnSourceTexture* pk : {spDxt.Get(), spTga.Get(), spMissing.Get()})
        ASSERT_TRUE(DataOf(pk) && DataOf(pk)->GetD3DTexture());
    EXPECT_FALSE(DataOf(spDxt)->IsPlaceholder());
    EXPECT_FALSE(DataOf(spTga)->IsPlaceholder());
    EXPECT_EQ(DataOf(spMissing)->GetPlaceholderCode(), EnDX9SourceTextureData::CODE_NOT_FOUND);

    // The texels the engine's decoder gives for the file's blocks.
    EnPointer<EnPixelData> spBlocks(EnImageConverter::GetImageConverter()->ReadImageFile(kDds.c_str(), nullptr));
    ASSERT_TRUE(spBlocks);
    ASSERT_EQ(spBlocks->GetPixelFormat(), EnPixelFormat::DXT1);
    EnDxtBlockDecoder kDecoder;
    EnPointer<EnPixelData> spDecoded(kDecoder.Decompress(*spBlocks));
    ASSERT_TRUE(spDecoded);

    m_spRenderer->SetBackgroundColor(EnColor(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(),
                                                          EnRenderer::CLEAR_ALL));
    IDirect3DDevice9* pkDevice = m_spRenderer->GetD3DDevice();
    DrawAt(pkDevice, DataOf(spDxt)->GetD3DTexture(), 0, 0, 64, 64);
    DrawAt(pkDevice, DataOf(spTga)->GetD3DTexture(), 64, 0, 64, 64);
    DrawAt(pkDevice, DataOf(spMissing)->GetD3DTexture(), 128, 0, 64, 64);
    EnPointer<EnPixelData> spShot(m_spRenderer->TakeScreenShot(nullptr, nullptr));
    ASSERT_TRUE(spShot);
    auto Screen = [&](u32 x, u32 y, u32 c) { return u32(spShot->GetPixels()[(y * 256 + x) * 4 + (2 - c)]); };
    u32 uWrong = 0;
    for (u32 y = 2; y < 64; y += 4)
        for (u32 x = 2; x < 64; x += 4) {
            const u8* pDxt = spDecoded->GetPixels(0) + (y * 64 + x) * 4;
            for (u32 c = 0; c < 3; ++c) {
                uWrong += !Near(Screen(x, y, c), pDxt[c]);
                const u32 auTga[3] = {x * 4, y * 4, x + y};
                uWrong += !Near(Screen(64 + x, y, c), auTga[c]);
                const u32 auMagenta[3] = {255, 0, 255};
                uWrong += !Near(Screen(128 + x, y, c), auMagenta[c]);
            }
        }
    EXPECT_EQ(uWrong, 0u);
    // A frame that shows the three, not a black one: the right of the picture stays the clear colour.
    EXPECT_EQ(Screen(220, 100, 0) + Screen(220, 100, 1) + Screen(220, 100, 2), 0u);
    EXPECT_GT(Screen(64 + 60, 60, 0), 200u);
    if (const char* pcDir = std::getenv("BTV_DX9_SHOT_DIR")) {
        const std::string kPath = std::string(pcDir) + "/textures_gl.png";
        EXPECT_TRUE(m_spRenderer->SaveScreenShot(kPath.c_str(), 1));
    }
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    spDxt = spTga = spMissing = nullptr;
    m_spRenderer = nullptr;
    ZrPlatformDestroyWindow(pkWindow);
    ZrPlatformVideoStop();
}
} // namespace EnDX9SourceTextureDataTest

//-----------------------------------------------------------------------------
// Dynamic and persistent texture data
//-----------------------------------------------------------------------------

#include "engine/dx9/EnDX9DataStream.h"
#include "engine/dx9/EnDX9DynamicTextureData.h"
#include "engine/dx9/EnDX9NodePool.h"
#include "engine/frame/EnDynamicTexture.h"
#include "engine/frame/EnRenderedCubeMap.h"
#include "engine/frame/EnRenderedTexture.h"
#include "tests/EnLegacyGeometryFixtures.h"
#include "tests/EnStreamRoundTrip.h"

namespace EnDX9SourceTextureDataTest
{
TEST_F(EnDX9SourceTextureDataTest, DynamicTexturesLockOnceAtATime)
{
    ASSERT_TRUE(Make(64, 64));
    EnPointer<EnDynamicTexture> sp(
        EnDynamicTexture::Create(8, 4, {T::LAYOUT_COLOR_32, T::ALPHA_FORMAT_SMOOTH, T::MIPMAP_NO}, false));
    ASSERT_TRUE(sp);
    auto* pk = dynamic_cast<EnDX9DynamicTextureData*>(sp->GetRendererData());
    ASSERT_TRUE(pk && pk->GetD3DTexture());
    EXPECT_EQ(pk->GetPixelFormat().m_uExtraData, u32(R::TEXFMT_A8R8G8B8));
    i32 iPitch = -1;
    void* pBits = sp->Lock(iPitch);
    ASSERT_TRUE(pBits);
    EXPECT_GE(iPitch, 32);
    std::memset(pBits, 0x7F, size_t(iPitch) * 4);
    i32 iSecond = -1;
    EXPECT_FALSE(sp->Lock(iSecond));
    EXPECT_EQ(iSecond, 0);
    EXPECT_TRUE(sp->Unlock());
    EXPECT_FALSE(sp->Unlock());
    EXPECT_TRUE(m_spRenderer->CreateDynamicTextureRendererData(sp));
    EXPECT_EQ(sp->GetRendererData(), pk);
}

TEST_F(EnDX9SourceTextureDataTest, RenderedTexturesGetATargetAndItsBuffer)
{
    ASSERT_TRUE(Make(64, 64));
    EnPointer<EnRenderedTexture> sp(
        EnRenderedTexture::Create(32, 16, m_spRenderer, {T::LAYOUT_COLOR_32, T::ALPHA_FORMAT_NONE, T::MIPMAP_NO}));
    ASSERT_TRUE(sp);
    auto* pk = dynamic_cast<EnDX9RenderedTextureData*>(sp->GetRendererData());
    ASSERT_TRUE(pk && pk->GetD3DTexture());
    EXPECT_TRUE(sp->GetBuffer()->GetRendererData());
    EnDX9TextureDataManager* pkManager = m_spRenderer->GetTextureDataManager();
    EXPECT_EQ(pkManager->GetFormat(sp), u32(R::TEXFMT_X8R8G8B8));
    EXPECT_TRUE(pkManager->PrecacheTexture(sp));
    EXPECT_TRUE(m_spRenderer->PurgeTexture(sp));
    EXPECT_FALSE(sp->GetBuffer()->GetRendererData());
    // Without its data a rendered texture has no format and nothing to precache.
    EXPECT_EQ(pkManager->GetFormat(sp), u32(R::TEXFMT_NONE));
    EXPECT_FALSE(pkManager->PrecacheTexture(sp));
}

TEST_F(EnDX9SourceTextureDataTest, RenderedCubeMapsGetACubeTargetAndSixFaceBuffers)
{
    ASSERT_TRUE(Make(64, 64));
    EnPointer<EnRenderedCubeMap> sp(
        EnRenderedCubeMap::Create(32, m_spRenderer, {T::LAYOUT_COLOR_32, T::ALPHA_FORMAT_SMOOTH, T::MIPMAP_NO}));
    ASSERT_TRUE(sp);
    auto* pk = dynamic_cast<EnDX9RenderedCubeMapData*>(sp->GetRendererData());
    ASSERT_TRUE(pk && pk->GetD3DTexture());
    EXPECT_EQ(pk->GetD3DTexture()->GetType(), D3DRTYPE_CUBETEXTURE);
    EXPECT_EQ(pk->GetWidth(), 32u);
    EXPECT_EQ(pk->GetPixelFormat().m_uExtraData, u32(R::TEXFMT_A8R8G8B8));
    // Each face buffer draws into its own face of the one cube texture.
    IDirect3DSurface9* apkFaces[6] = {};
    for (u32 f = 0; f < 6; ++f) {
        auto* pkFace = dynamic_cast<EnDX92DBufferData*>(sp->GetFaceBuffer(f)->GetRendererData());
        ASSERT_TRUE(pkFace) << f;
        apkFaces[f] = pkFace->GetSurface();
        IDirect3DSurface9* pkExpected = nullptr;
        ASSERT_EQ(static_cast<IDirect3DCubeTexture9*>(pk->GetD3DTexture())
                      ->GetCubeMapSurface(D3DCUBEMAP_FACES(f), 0, &pkExpected),
                  D3D_OK);
        EXPECT_EQ(apkFaces[f], pkExpected) << f;
        pkExpected->Release();
    }
    EXPECT_EQ(m_spRenderer->GetRenderedCubeMapDataCount(), 1u);
    EXPECT_EQ(m_spRenderer->GetRenderedTextureDataCount(), 0u);
    EXPECT_TRUE(m_spRenderer->CreateRenderedCubeMapRendererData(sp));
    EXPECT_EQ(sp->GetRendererData(), pk);
    EXPECT_TRUE(m_spRenderer->PurgeTexture(sp));
    for (u32 f = 0; f < 6; ++f)
        EXPECT_FALSE(sp->GetFaceBuffer(f)->GetRendererData()) << f;
    EXPECT_EQ(m_spRenderer->GetRenderedCubeMapDataCount(), 0u);
    // A cube map whose faces are missing has nothing to draw into.
    EXPECT_FALSE(m_spRenderer->CreateRenderedCubeMapRendererData(nullptr));
    EXPECT_FALSE(EnRenderedCubeMap::Create(24, m_spRenderer));
}

// Rendered textures, cube maps and dynamic textures live in the default pool: the device resets only once they are
// gone, and each has data again afterwards. Managed-pool image data stays.
TEST_F(EnDX9SourceTextureDataTest, DefaultPoolTexturesAreMadeAgainAroundADeviceReset)
{
    EnDX9Renderer::ShutdownDirect3D();
    ASSERT_TRUE(EnDX9Renderer::SetD3D9ExDisabled(true));
    ASSERT_TRUE(Make(64, 64));
    const EnTexture::FormatPreferences kPrefs{T::LAYOUT_COLOR_32, T::ALPHA_FORMAT_SMOOTH, T::MIPMAP_NO};
    EnPointer<EnRenderedTexture> spRendered(EnRenderedTexture::Create(32, 16, m_spRenderer, kPrefs));
    EnPointer<EnRenderedCubeMap> spCube(EnRenderedCubeMap::Create(16, m_spRenderer, kPrefs));
    EnPointer<EnDynamicTexture> spDynamic(EnDynamicTexture::Create(8, 4, kPrefs, false));
    EnPointer<EnDynamicTexture> spDropped(EnDynamicTexture::Create(4, 4, kPrefs, false));
    EnPointer<EnPixelData> spImage(new EnPixelData(8, 8, EnPixelFormat::RGBA32, 1, 1));
    EnPointer<EnSourceTexture> spSource(EnSourceTexture::Create(spImage, kPrefs));
    ASSERT_TRUE(spRendered && spCube && spDynamic && spDropped && spSource);
    EnTexture::RendererData* pkSourceData = spSource->GetRendererData();
    ASSERT_TRUE(DataOf(spSource) && DataOf(spSource)->GetD3DTexture());
    EXPECT_EQ(m_spRenderer->GetRenderedTextureDataCount(), 1u);
    EXPECT_EQ(m_spRenderer->GetRenderedCubeMapDataCount(), 1u);
    EXPECT_EQ(m_spRenderer->GetDynamicTextureDataCount(), 2u);

    IDirect3DDevice9* pkDevice = m_spRenderer->GetD3DDevice();
    D3DPRESENT_PARAMETERS kParameters{};
    kParameters.BackBufferWidth = 64;
    kParameters.BackBufferHeight = 64;
    kParameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    kParameters.BackBufferCount = 1;
    kParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    kParameters.Windowed = 1;
    D3DPRESENT_PARAMETERS kCopy = kParameters;
    EXPECT_NE(pkDevice->Reset(&kCopy), D3D_OK); // the targets and dynamic textures still live

    m_spRenderer->ReleaseDefaultPoolTextures();
    EXPECT_FALSE(spRendered->GetRendererData());
    EXPECT_FALSE(spRendered->GetBuffer()->GetRendererData());
    EXPECT_FALSE(spCube->GetRendererData());
    for (u32 f = 0; f < 6; ++f)
        EXPECT_FALSE(spCube->GetFaceBuffer(f)->GetRendererData()) << f;
    EXPECT_FALSE(spDynamic->GetRendererData());
    EXPECT_EQ(spSource->GetRendererData(), pkSourceData);
    EXPECT_EQ(m_spRenderer->GetRenderedTextureDataCount() + m_spRenderer->GetRenderedCubeMapDataCount() +
                  m_spRenderer->GetDynamicTextureDataCount(),
              0u);
    // The renderer holds the textures through the reset: one the game let go lives until the recreation.
    const u32 uTextures = EnTexture::GetListCount();
    spDropped = nullptr;
    EXPECT_EQ(EnTexture::GetListCount(), uTextures);

    kCopy = kParameters;
    ASSERT_EQ(pkDevice->Reset(&kCopy), D3D_OK);
    EXPECT_TRUE(m_spRenderer->RecreateDefaultPoolTextures());
    EXPECT_EQ(EnTexture::GetListCount(), uTextures - 1);
    EXPECT_TRUE(dynamic_cast<EnDX9RenderedTextureData*>(spRendered->GetRendererData()));
    EXPECT_TRUE(spRendered->GetBuffer()->GetRendererData());
    auto* pkCube = dynamic_cast<EnDX9RenderedCubeMapData*>(spCube->GetRendererData());
    ASSERT_TRUE(pkCube && pkCube->GetD3DTexture());
    EXPECT_EQ(pkCube->GetD3DTexture()->GetType(), D3DRTYPE_CUBETEXTURE);
    for (u32 f = 0; f < 6; ++f)
        EXPECT_TRUE(spCube->GetFaceBuffer(f)->GetRendererData()) << f;
    auto* pkDynamic = dynamic_cast<EnDX9DynamicTextureData*>(spDynamic->GetRendererData());
    ASSERT_TRUE(pkDynamic && pkDynamic->GetD3DTexture());
    EXPECT_EQ(pkDynamic->GetWidth(), 8u);
    i32 iPitch = 0;
    EXPECT_TRUE(spDynamic->Lock(iPitch));
    EXPECT_TRUE(spDynamic->Unlock());
    EXPECT_EQ(spSource->GetRendererData(), pkSourceData);
    EXPECT_EQ(m_spRenderer->GetRenderedTextureDataCount(), 1u);
    EXPECT_EQ(m_spRenderer->GetRenderedCubeMapDataCount(), 1u);
    EXPECT_EQ(m_spRenderer->GetDynamicTextureDataCount(), 1u);
    // Nothing is held after the recreation: a second one makes nothing.
    EXPECT_TRUE(m_spRenderer->RecreateDefaultPoolTextures());
    // Dropped data leaves the maps.
    spRendered = nullptr;
    spCube = nullptr;
    spDynamic = nullptr;
    EXPECT_EQ(m_spRenderer->GetRenderedTextureDataCount() + m_spRenderer->GetRenderedCubeMapDataCount() +
                  m_spRenderer->GetDynamicTextureDataCount(),
              0u);
}

TEST_F(EnDX9SourceTextureDataTest, ImagesBeyondTheAspectLimitShowTheSizePlaceholder)
{
    ZrD3D9GetHooks().m_uMaxTextureAspectRatio = 2;
    ASSERT_TRUE(Make(64, 64));
    const struct
    {
        u32 w, h, uCode;
    } akCases[] = {{512, 128, EnDX9SourceTextureData::CODE_SIZE},
                   {128, 512, EnDX9SourceTextureData::CODE_SIZE},
                   {256, 128, 0},
                   {128, 256, 0}};
    for (const auto& c : akCases) {
        EnPointer<EnPixelData> spImage(new EnPixelData(c.w, c.h, EnPixelFormat::RGBA32, 1, 1));
        EnPointer<EnSourceTexture> sp(
            EnSourceTexture::Create(spImage, {T::LAYOUT_COLOR_32, T::ALPHA_FORMAT_SMOOTH, T::MIPMAP_NO}));
        EnDX9SourceTextureData* pk = DataOf(sp);
        ASSERT_TRUE(pk && pk->GetD3DTexture()) << c.w << " x " << c.h;
        EXPECT_EQ(pk->GetPlaceholderCode(), c.uCode) << c.w << " x " << c.h;
        EXPECT_EQ(pk->GetWidth(), c.uCode ? 32u : c.w) << c.w << " x " << c.h;
    }
    // Without a limit the same image is uploaded.
    m_spRenderer = nullptr;
    EnDX9Renderer::ShutdownDirect3D();
    ZrD3D9GetHooks().m_uMaxTextureAspectRatio = 0;
    ASSERT_TRUE(Make(64, 64));
    EnPointer<EnPixelData> spImage(new EnPixelData(512, 128, EnPixelFormat::RGBA32, 1, 1));
    EnPointer<EnSourceTexture> sp(
        EnSourceTexture::Create(spImage, {T::LAYOUT_COLOR_32, T::ALPHA_FORMAT_SMOOTH, T::MIPMAP_NO}));
    ASSERT_TRUE(DataOf(sp));
    EXPECT_EQ(DataOf(sp)->GetPlaceholderCode(), 0u);
}

//-----------------------------------------------------------------------------
// Node pools and the mesh precache queue
//-----------------------------------------------------------------------------

TEST(EnDX9NodePoolTest, NodesComeFromBlocksOf128AndGoBackToTheFreeList)
{
    EnTestEngineScope kEngine;
    EnDX9NodePool<EnPointer<EnPixelData>> kPool;
    EXPECT_EQ(kPool.GetBlockCount(), 0u);
    std::vector<EnDX9NodePool<EnPointer<EnPixelData>>::Node*> kTaken;
    for (u32 i = 0; i < 129; ++i)
        kTaken.push_back(kPool.Take());
    EXPECT_EQ(kPool.GetBlockCount(), 2u);
    EXPECT_EQ(kPool.GetFreeCount(), 127u);
    // A node given back drops what it holds.
    EnPointer<EnPixelData> spData(new EnPixelData(4, 4, EnPixelFormat::RGBA32, 1, 1));
    kTaken[0]->m_kValue = spData;
    EXPECT_EQ(spData->GetRefCount(), 2u);
    kPool.Give(kTaken[0]);
    EXPECT_EQ(spData->GetRefCount(), 1u);
    // Freed nodes are handed out again before a new block.
    EXPECT_EQ(kPool.Take(), kTaken[0]);
    EXPECT_FALSE(kPool.FreeBlocks()); // nodes are out
    EXPECT_EQ(kPool.GetBlockCount(), 2u);
    for (auto* pk : kTaken)
        kPool.Give(pk);
    EXPECT_EQ(kPool.GetFreeCount(), 256u);
    EXPECT_TRUE(kPool.FreeBlocks());
    EXPECT_EQ(kPool.GetBlockCount(), 0u);
    EXPECT_EQ(kPool.GetFreeCount(), 0u);
}

TEST(EnDX9NodePoolTest, QueuesKeepTheirOrderAndFourThreadsShareOnePool)
{
    EnDX9NodePool<u32> kPool;
    std::mutex kLock;
    EnDX9NodeQueue<u32> kQueue(kPool);
    std::vector<std::thread> kThreads;
    for (u32 t = 0; t < 4; ++t)
        kThreads.emplace_back([&, t] {
            // A private queue from the shared pool, then the shared one under its owner's lock.
            EnDX9NodeQueue<u32> kOwn(kPool);
            for (u32 i = 0; i < 500; ++i)
                kOwn.Append(t * 1000 + i);
            kOwn.Clear();
            for (u32 i = 0; i < 500; ++i) {
                std::lock_guard<std::mutex> kGuard(kLock);
                kQueue.Append(t * 1000 + i);
            }
        });
    for (std::thread& k : kThreads)
        k.join();
    ASSERT_EQ(kQueue.GetCount(), 2000u);
    u32 auNext[4] = {0, 0, 0, 0};
    u32 uSeen = 0;
    for (auto* pk = kQueue.TakeAll(); pk;) {
        const u32 u = pk->m_kValue, t = u / 1000;
        ASSERT_LT(t, 4u);
        EXPECT_EQ(u % 1000, auNext[t]++); // each thread's entries in the order appended
        auto* pkNext = pk->m_pkNext;
        kPool.Give(pk);
        pk = pkNext;
        ++uSeen;
    }
    EXPECT_EQ(uSeen, 2000u);
    EXPECT_EQ(kQueue.GetCount(), 0u);
    EXPECT_EQ(kPool.GetFreeCount(), kPool.GetBlockCount() * 128u);
    EXPECT_GE(kPool.GetBlockCount(), 16u);
}

// Static GPU streams of a mesh queued from a loader thread upload at the next frame start; other streams wait for
// their own first use.
TEST_F(EnDX9SourceTextureDataTest, MeshesQueuedForPrecacheUploadAtTheFrameStart)
{
    ASSERT_TRUE(Make(64, 64));
    EnDX9TextureDataManager* pkManager = m_spRenderer->GetTextureDataManager();
    const float afPositions[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    EnPointer<EnMesh> spMesh(new EnMesh);
    const u8 uStatic = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;
    EnDataStreamRef* pkStatic = spMesh->AddStream(EnFixedString("POSITION"), 0, EnDataStreamElement::F_FLOAT32_3, 4,
                                                  uStatic, EnDataStream::USAGE_VERTEX, afPositions);
    EnDataStreamRef* pkMutable = spMesh->AddStream(
        EnFixedString("NORMAL"), 0, EnDataStreamElement::F_FLOAT32_3, 4,
        EnDataStream::ACCESS_CPU_WRITE_MUTABLE | EnDataStream::ACCESS_GPU_READ, EnDataStream::USAGE_VERTEX, afPositions);
    ASSERT_TRUE(pkStatic && pkMutable);
    auto* pkStaticStream = dynamic_cast<EnDX9DataStream*>(pkStatic->GetDataStream());
    auto* pkMutableStream = dynamic_cast<EnDX9DataStream*>(pkMutable->GetDataStream());
    ASSERT_TRUE(pkStaticStream && pkMutableStream);
    EXPECT_FALSE(pkStaticStream->GetVertexBuffer());

    EXPECT_FALSE(m_spRenderer->PrecacheMesh(nullptr, true));
    bool bQueued = false;
    std::thread kLoader([&] { bQueued = m_spRenderer->PrecacheMesh(spMesh, true); });
    kLoader.join();
    EXPECT_TRUE(bQueued);
    EXPECT_EQ(pkManager->GetQueuedMeshCount(), 1u);
    EXPECT_FALSE(pkStaticStream->GetVertexBuffer());
    const u32 uRefs = spMesh->GetRefCount();
    EXPECT_TRUE(m_spRenderer->PerformPrecache());
    EXPECT_EQ(pkManager->GetQueuedMeshCount(), 0u);
    EXPECT_EQ(spMesh->GetRefCount(), uRefs - 1); // the queue's reference is gone
    IDirect3DVertexBuffer9* pkBuffer = pkStaticStream->GetVertexBuffer();
    ASSERT_TRUE(pkBuffer);
    void* pv = nullptr;
    ASSERT_EQ(pkBuffer->Lock(pkStaticStream->GetBufferOffset(), sizeof(afPositions), &pv, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(0, std::memcmp(pv, afPositions, sizeof(afPositions)));
    pkBuffer->Unlock();
    EXPECT_FALSE(pkMutableStream->GetVertexBuffer());
}

TEST_F(EnDX9SourceTextureDataTest, PersistentDataUploadsAsItIsForThisPlatformOnly)
{
    ASSERT_TRUE(Make(64, 64));
    for (u32 uPlatform : {u32(EnPersistentSrcTextureRendererData::EN_DX9), u32(EnPersistentSrcTextureRendererData::EN_PS3)}) {
        EnPointer<EnDX9PersistentSrcTextureRendererData> spData(new EnDX9PersistentSrcTextureRendererData);
        spData->AllocateData(1, 1, 64);
        EnDX9GetPixelFormat(D3DFMT_A8R8G8B8, spData->GetPixelFormat());
        spData->SetBytesPerPixel(4);
        spData->SetTargetPlatform(uPlatform);
        spData->GetWidths()[0] = spData->GetHeights()[0] = 4;
        spData->GetOffsets()[0] = 0;
        spData->GetOffsets()[1] = 64;
        for (u32 i = 0; i < 64; ++i)
            spData->GetPixels()[i] = u8(i * 3);
        EnSourceTexture::ms_bPreloadRendererData = false;
        EnPointer<EnSourceTexture> sp(EnSourceTexture::Create("baked.dds", EnTexture::ms_kDefaultPreferences));
        EnSourceTexture::ms_bPreloadRendererData = true;
        sp->SetPersistentData(spData);
        EnDX9SourceTextureData* pk = EnDX9SourceTextureData::Create(sp, m_spRenderer);
        ASSERT_TRUE(pk && pk->GetD3DTexture());
        if (uPlatform == EnPersistentSrcTextureRendererData::EN_DX9) {
            EXPECT_FALSE(pk->IsPlaceholder());
            EXPECT_EQ(pk->GetSize(), 64u);
            const std::vector<u8> kGot = LevelBytes(pk->GetD3DTexture(), 0, 16, 4);
            ASSERT_EQ(kGot.size(), 64u);
            EXPECT_EQ(0, std::memcmp(kGot.data(), spData->GetPixels(), 64));
        } else {
            EXPECT_EQ(pk->GetPlaceholderCode(), EnDX9SourceTextureData::CODE_FORMAT);
        }
    }
}

TEST_F(EnDX9SourceTextureDataTest, PersistentDataLoadsAsTheRenderersClass)
{
    {
        EnStream kBefore;
        ASSERT_TRUE(EnLoadObjects(kBefore, EnLegacyFixtures::TextureData20_1_0_3()));
        EXPECT_FALSE(dynamic_cast<EnDX9PersistentSrcTextureRendererData*>(kBefore.GetObjectAt(0)));
    }
    ASSERT_TRUE(Make(64, 64));
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnLegacyFixtures::TextureData20_1_0_3())) << kStream.GetLastErrorMessage();
    auto* pk = dynamic_cast<EnDX9PersistentSrcTextureRendererData*>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pk);
    EXPECT_STREQ(pk->GetRTTI()->GetName(), "EnDX9PersistentSrcTextureRendererData");
    // Files before 20.2.0.6 carry no reserved value: it is the face size.
    EXPECT_EQ(pk->GetSecondSize(), 16u);
    EXPECT_EQ(pk->GetFaceSize(), 16u);
    EXPECT_EQ(pk->GetPixels()[5], 5);
    m_spRenderer = nullptr;
    EnStream kAfter;
    ASSERT_TRUE(EnLoadObjects(kAfter, EnLegacyFixtures::TextureData20_1_0_3()));
    EXPECT_FALSE(dynamic_cast<EnDX9PersistentSrcTextureRendererData*>(kAfter.GetObjectAt(0)));
}
} // namespace EnDX9SourceTextureDataTest
