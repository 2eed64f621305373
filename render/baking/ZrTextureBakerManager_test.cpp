// ZrTextureBakerManager tests: the level arithmetic, layered bakes drawn level by level on the OpenGL device (texels
// checked after DXT decoding), the border in every level, colour channels past their ends baked at them, the same bakes on the recording device (its target binds,
// draws and read-backs recorded), the cube-map export, and the Direct3D 10 manager under a Direct3D 10 renderer.
#include "render/baking/ZrTextureBakerManager.h"
#include "render/baking/ZrTextureBakerManagerDx10.h"

#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnDdsImageFileReader.h"
#include "engine/frame/EnDxtBlockDecoder.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/frame/EnRenderedCubeMap.h"
#include "engine/frame/EnSourceTexture.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "render/ZrRendererManagerDx9.h"
#include "render/ZrSceneBaker.h"
#include "render/baking/ZrBakedTextureLoader.h"
#include "render/baking/ZrTextureBaker.h"
#include "render/baking/ZrTextureUtils.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrBakeDeviceFixture.h"
#include "tests/ZrTestDdsPicture.h"
#include "tests/ZrTestDirect3D10KindRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
class ZrTextureBakerManagerTest : public ZrBakeDeviceFixture
{
protected:
    // The kit bake: a red default layer and the mask coloured blue.
    static ZrRefPtr<ZrTextureBaker> KitBaker(u32 size)
    {
        ZrRefPtr<ZrTextureBaker> baker(new ZrTextureBaker);
        baker->SetSize(size, size);
        baker->SetFormat(ZrBakingOptions::FORMAT_DXT1C);
        ZrRefPtr<ZrDefaultTextureLayer> base(new ZrDefaultTextureLayer);
        base->SetTexturePath(ZrPath(u"Textures\\Red"));
        base->SetLoadFlags();
        ZrRefPtr<ZrDefaultTextureLayer> mask(new ZrDefaultTextureLayer);
        mask->SetTexturePath(ZrPath(u"Textures\\Mask"));
        mask->SetColor(ZrColorAlpha(0, 0, 1, 1));
        mask->SetLoadFlags();
        base->LoadResources(nullptr);
        mask->LoadResources(nullptr);
        baker->AddLayer(base.Get());
        baker->AddLayer(mask.Get());
        return baker;
    }

    // A bordered RGBA baker over a transparent background.
    static ZrRefPtr<ZrTextureBaker> BorderBaker(u32 size)
    {
        ZrRefPtr<ZrTextureBaker> baker(new ZrTextureBaker);
        baker->SetSize(size, size);
        baker->SetFormat(ZrBakingOptions::FORMAT_RGBA);
        baker->SetBackgroundColor(0, 0, 0, 0);
        baker->SetBorderColor(0, 1, 0, 1);
        return baker;
    }

    void CheckKit(const EnPixelData* baked)
    {
        ASSERT_NE(baked, nullptr);
        ASSERT_EQ(baked->GetNumMipmapLevels(), 7u);
        EXPECT_EQ(Texel(baked, 0, 8, 32, 2), 255);
        EXPECT_EQ(Texel(baked, 0, 8, 32, 0), 0);
        EXPECT_EQ(Texel(baked, 0, 56, 32, 0), 255);
        EXPECT_EQ(Texel(baked, 0, 56, 32, 2), 0);
        EnPointer<EnPixelData> dxt =
            ZrTextureUtils::CompressPixelData(const_cast<EnPixelData*>(baked), ZrTextureUtils::COMPRESS_DXT1, 0);
        ASSERT_TRUE(dxt);
        const std::vector<u8> dds = ZrTextureUtils::BuildDds(*dxt);
        EXPECT_EQ(std::memcmp(&dds[84], "DXT1", 4), 0);
        u32 levels = 0;
        std::memcpy(&levels, &dds[28], 4);
        EXPECT_EQ(levels, 7u);
        EnDxtBlockDecoder decoder;
        EnPointer<EnPixelData> decoded(decoder.Decompress(*dxt));
        ASSERT_TRUE(decoded);
        const u8* at = decoded->GetPixels(0, 0);
        // The decoder keeps the top bits of the 5-6-5 fields: 31 reads as 248.
        const u8* left = at + (32 * 64 + 8) * 4;
        const u8* right = at + (32 * 64 + 56) * 4;
        EXPECT_EQ(left[0] >> 3, 0);
        EXPECT_EQ(left[1] >> 2, 0);
        EXPECT_EQ(left[2] >> 3, 31);
        EXPECT_EQ(right[0] >> 3, 31);
        EXPECT_EQ(right[1] >> 2, 0);
        EXPECT_EQ(right[2] >> 3, 0);
    }
};
} // namespace

TEST_F(ZrTextureBakerManagerTest, LevelsFollowTheLargestSize)
{
    EXPECT_EQ(ZrTextureBakerManager::GetLevelCount(), 11u);
    EXPECT_EQ(ZrTextureBakerManager::GetFirstLevel(256, 128), 2u);
    EXPECT_EQ(ZrTextureBakerManager::GetBakeLevelCount(256, 128), 9u);
    EXPECT_EQ(ZrTextureBakerManager::GetFirstLevel(1024, 1024), 0u);
    EXPECT_EQ(ZrTextureBakerManager::GetFirstLevel(4, 4), 8u);
}

TEST_F(ZrTextureBakerManagerTest, AKitBakeOnTheGlDeviceIsBlueLeftAndRedRight)
{
    if (!Start(true))
        GTEST_SKIP() << "no video for the OpenGL device";
    ZrTextureBakerManager* manager = ZrTextureBakerManager::Get();
    ZrRefPtr<ZrTextureBaker> baker = KitBaker(64);
    EnPointer<EnPixelData> baked = manager->BakeToPixelData(baker.Get());
    EXPECT_EQ(manager->GetTargetCount(), 11u);
    EXPECT_EQ(manager->GetCurrentFirstLevel(), 4u);
    CheckKit(baked);
    // The last level halves everything to one texel between the two colours.
    EXPECT_NEAR(Texel(baked, 6, 0, 0, 0), 128, 3);
    EXPECT_NEAR(Texel(baked, 6, 0, 0, 2), 128, 3);
    if (const char* dir = std::getenv("BTV_BAKE_SHOT_DIR"))
        ZrTextureUtils::SaveTexture(ZrPath(ZrString16().FromUtf8((std::string(dir) + "/kit.dds").c_str())), baked);
}

TEST_F(ZrTextureBakerManagerTest, ABorderIsInTheOutermostPixelsOfEveryLevel)
{
    if (!Start(true))
        GTEST_SKIP() << "no video for the OpenGL device";
    ZrRefPtr<ZrTextureBaker> baker = BorderBaker(16);
    EnPointer<EnPixelData> baked = ZrTextureBakerManager::Get()->BakeToPixelData(baker.Get());
    ASSERT_TRUE(baked);
    ASSERT_EQ(baked->GetNumMipmapLevels(), 5u);
    for (u32 level = 0; level < 5; ++level) {
        const u32 size = baked->GetWidth(level);
        for (u32 y = 0; y < size; ++y)
            for (u32 x = 0; x < size; ++x) {
                const bool outer = x == 0 || y == 0 || x == size - 1 || y == size - 1;
                const u8 g = Texel(baked, level, x, y, 1), a = Texel(baked, level, x, y, 3);
                if (outer)
                    ASSERT_TRUE(g == 255 && a == 255 && Texel(baked, level, x, y, 0) == 0)
                        << "level " << level << " (" << x << ", " << y << "): " << u32(g) << " " << u32(a);
                else if (level == 0) {
                    ASSERT_EQ(a, 0) << "(" << x << ", " << y << ")";
                }
            }
    }
    // Without a border nothing is drawn: the transparent background alone.
    baker->ClearBorderColor();
    baked = ZrTextureBakerManager::Get()->BakeToPixelData(baker.Get());
    ASSERT_TRUE(baked);
    EXPECT_EQ(Texel(baked, 0, 0, 0, 3), 0);
    EXPECT_EQ(Texel(baked, 0, 15, 15, 1), 0);
}

// A channel below none or above full bakes as none or full, the texels and the key alike: a bake whose colours lie
// within 0..1 gives the same bytes. Left, a grey picture tinted by the layer's colour; right, the background.
TEST_F(ZrTextureBakerManagerTest, ChannelsBelowNoneOrAboveFullBakeAsNoneOrFull)
{
    if (!Start(true))
        GTEST_SKIP() << "no video for the OpenGL device";
    std::vector<u8> grey(16 * 16 * 4);
    for (u32 y = 0; y < 16; ++y)
        for (u32 x = 0; x < 16; ++x) {
            u8* t = &grey[(y * 16 + x) * 4];
            t[0] = t[1] = t[2] = x < 8 ? 128 : 0;
            t[3] = x < 8 ? 255 : 0;
        }
    ASSERT_TRUE(ZrTestSaveDds(Work() / "Textures" / "Grey.dds", 16, 16, 1, grey.data()));
    const auto bake = [](const ZrColorAlpha& background, const ZrColorAlpha& tint, ZrString16& key) {
        ZrRefPtr<ZrTextureBaker> baker(new ZrTextureBaker);
        baker->SetSize(16, 16);
        baker->SetFormat(ZrBakingOptions::FORMAT_RGBA);
        baker->SetBackgroundColor(background.m_fR, background.m_fG, background.m_fB, background.m_fA);
        ZrRefPtr<ZrDefaultTextureLayer> layer(new ZrDefaultTextureLayer);
        layer->SetTexturePath(ZrPath(u"Textures\\Grey"));
        layer->SetColor(tint);
        layer->SetLoadFlags();
        layer->LoadResources(nullptr);
        baker->AddLayer(layer.Get());
        ZrBakedTextureLoader::MakeKey(*baker, key);
        return ZrTextureBakerManager::Get()->BakeToPixelData(baker.Get());
    };
    struct Row
    {
        ZrColorAlpha m_kBackground, m_kTint;
        ZrColorAlpha m_kHeldBackground, m_kHeldTint;
        u8 m_auLeft[4], m_auRight[4];
    };
    const Row rows[] = {
        {{-1, 0.5f, 4, 1}, {2, 0.5f, -1, 1}, {0, 0.5f, 1, 1}, {1, 0.5f, 0, 1}, {128, 64, 0, 255}, {0, 127, 255, 255}},
        {{0.25f, -0.5f, 1.5f, 3}, {4, 4, 4, 4}, {0.25f, 0, 1, 1}, {1, 1, 1, 1}, {128, 128, 128, 255}, {63, 0, 255, 255}},
    };
    for (const Row& row : rows) {
        ZrString16 key, heldKey;
        EnPointer<EnPixelData> baked = bake(row.m_kBackground, row.m_kTint, key);
        EnPointer<EnPixelData> held = bake(row.m_kHeldBackground, row.m_kHeldTint, heldKey);
        ASSERT_TRUE(baked && held);
        EXPECT_EQ(ZrToUtf8(key), ZrToUtf8(heldKey));
        for (u32 c = 0; c < 4; ++c) {
            EXPECT_NEAR(Texel(baked, 0, 4, 8, c), row.m_auLeft[c], 1) << "left, channel " << c;
            EXPECT_NEAR(Texel(baked, 0, 12, 8, c), row.m_auRight[c], 1) << "right, channel " << c;
        }
        EXPECT_EQ(std::memcmp(baked->GetPixels(0, 0), held->GetPixels(0, 0), 16 * 16 * 4), 0);
        if (const char* dir = std::getenv("BTV_BAKE_SHOT_DIR"))
            ZrTextureUtils::SaveTexture(
                ZrPath(ZrString16().FromUtf8((std::string(dir) + "/held" + std::to_string(&row - rows) + ".dds").c_str())),
                baked);
    }
}

// A bordered 256 x 128 bake over an opaque background yields its 9 levels on Direct3D 10 as on Direct3D 9, each
// within 1/255: the first level's border green, its inside the background, and the halved levels alike. The 1 x 1
// level samples only the 2 x 1 level's row of its 2 x 2 target (once it sampled the unused row of background too,
// and read 26, 179, 77 instead of green).
TEST_F(ZrTextureBakerManagerTest, ABakeOnDirect3D10ReadsBackAsTheDirect3D9Bake)
{
    const auto bake = [] {
        ZrRefPtr<ZrTextureBaker> baker(new ZrTextureBaker);
        baker->SetSize(256, 128);
        baker->SetFormat(ZrBakingOptions::FORMAT_RGBA);
        baker->SetBackgroundColor(0.2f, 0.4f, 0.6f, 1.0f);
        baker->SetBorderColor(0, 1, 0, 1);
        return ZrTextureBakerManager::Get()->BakeToPixelData(baker.Get());
    };
    if (!Start(true))
        GTEST_SKIP() << "no video for the OpenGL device";
    EnPointer<EnPixelData> dx9 = bake();
    ASSERT_TRUE(dx9);
    Stop();
    ASSERT_TRUE(Start(true, ZrRendererConfig::RENDERER_TYPE_DX10));
    ASSERT_EQ(EnRenderer::RENDERER_ID_D3D10, EnRenderer::GetRenderer()->GetRendererID());
    EnPointer<EnPixelData> dx10 = bake();
    ASSERT_TRUE(dx10);
    ASSERT_EQ(9u, dx10->GetNumMipmapLevels());
    ASSERT_EQ(9u, dx9->GetNumMipmapLevels());
    EXPECT_EQ(Texel(dx10, 0, 0, 0, 1), 255);
    EXPECT_EQ(Texel(dx10, 0, 0, 0, 0), 0);
    EXPECT_NEAR(Texel(dx10, 0, 128, 64, 0), 51, 1);
    EXPECT_NEAR(Texel(dx10, 0, 128, 64, 1), 102, 1);
    EXPECT_NEAR(Texel(dx10, 0, 128, 64, 2), 153, 1);
    for (u32 level = 0; level < 9; ++level) {
        ASSERT_EQ(dx9->GetWidth(level), dx10->GetWidth(level));
        ASSERT_EQ(dx9->GetHeight(level), dx10->GetHeight(level));
        const u32 w = dx10->GetWidth(level), h = dx10->GetHeight(level);
        u32 worst = 0;
        for (u32 y = 0; y < h; ++y)
            for (u32 x = 0; x < w; ++x)
                for (u32 c = 0; c < 4; ++c) {
                    const i32 d = i32(Texel(dx9, level, x, y, c)) - i32(Texel(dx10, level, x, y, c));
                    worst = std::max(worst, u32(d < 0 ? -d : d));
                }
        EXPECT_LE(worst, 1u) << "level " << level;
    }
}

TEST_F(ZrTextureBakerManagerTest, TheRecordingDeviceBakesTheSameShapes)
{
    ASSERT_TRUE(Start(false));
    ZrTextureBakerManager* manager = ZrTextureBakerManager::Get();
    ZrRefPtr<ZrTextureBaker> baker = KitBaker(256);
    baker->SetSize(256, 128);
    IDirect3DDevice9* device = ZrRendererManagerDx9::Get()->GetDX9Renderer()->GetD3DDevice();
    ZrD3D9ClearCalls(device);
    EnPointer<EnPixelData> baked = manager->BakeToPixelData(baker.Get());
    ASSERT_TRUE(baked);
    // The device recorded the bake: each level's target bound and its layers drawn, then each level read back.
    std::vector<ZrD3D9CallRecord> calls(ZR_D3D9_CALL_RING);
    calls.resize(ZrD3D9GetCalls(device, calls.data(), u32(calls.size())));
    u32 binds = 0, draws = 0;
    std::vector<u32> readBacks;
    for (const ZrD3D9CallRecord& c : calls) {
        binds += c.m_eCall == ZR_D3D9_CALL_SET_RENDER_TARGET;
        draws += c.m_eCall == ZR_D3D9_CALL_DRAW;
        if (c.m_eCall == ZR_D3D9_CALL_GET_RENDER_TARGET_DATA) {
            EXPECT_EQ(c.m_uA, c.m_uB) << "the level targets are square";
            readBacks.push_back(c.m_uA);
        }
    }
    EXPECT_EQ(binds, 9u);
    EXPECT_GE(draws, 9u);
    EXPECT_EQ(readBacks, (std::vector<u32>{256, 128, 64, 32, 16, 8, 4, 2, 1}));
    EXPECT_EQ(manager->GetCurrentFirstLevel(), 2u);
    ASSERT_EQ(baked->GetNumMipmapLevels(), 9u);
    EXPECT_EQ(baked->GetWidth(0), 256u);
    EXPECT_EQ(baked->GetHeight(0), 128u);
    EXPECT_EQ(baked->GetWidth(8), 1u);
    EXPECT_EQ(baked->GetHeight(8), 1u);
    EnPointer<EnPixelData> dxt = ZrTextureUtils::CompressPixelData(baked, ZrTextureUtils::COMPRESS_DXT1, 0);
    ASSERT_TRUE(dxt);
    ASSERT_TRUE(ZrTextureUtils::SaveTexture(ZrPath(u"recorded.dds"), dxt));
    const std::string file = ReadFile(Work() / "recorded.dds");
    ASSERT_GT(file.size(), 128u);
    EXPECT_EQ(file.substr(84, 4), "DXT1");
}

TEST_F(ZrTextureBakerManagerTest, ACubeMapExportIsADxt1CubeTheReaderTakes)
{
    ASSERT_TRUE(Start(false));
    EnPointer<EnRenderedCubeMap> cube(EnRenderedCubeMap::Create(16, EnRenderer::GetRenderer()));
    ASSERT_TRUE(cube);
    ASSERT_TRUE(ZrTextureBakerManager::Get()->ExportRenderedCubemap(cube, ZrPath(u"probe.dds")));
    const std::string file = ReadFile(Work() / "probe.dds");
    ASSERT_EQ(file.size(), 128u + 6 * 16 * 8);
    EXPECT_EQ(file.substr(84, 4), "DXT1");
    u32 caps2 = 0;
    std::memcpy(&caps2, file.data() + 112, 4);
    EXPECT_EQ(caps2, 0xFE00u);
    EnPointer<EnTexture> loaded(EnDdsImageFileReader::ReadFile(reinterpret_cast<const u8*>(file.data()),
                                                               file.size(), EnTexture::FormatPreferences()));
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(ZrTextureBakerManager::Get()->ExportRenderedCubemap(nullptr, ZrPath(u"none.dds")));
}

// Under a renderer of the Direct3D 10 kind its manager is made: the cube-map export warns and fails, and textures
// read back through the running renderer (one of the wrong size, or none, reads nothing).
TEST_F(ZrTextureBakerManagerTest, UnderADirect3D10RendererItsManagerIsMadeAndDoesNotExportCubeMaps)
{
    ZrTestStartSceneFramework();
    ZrTextureBakerManager::Destroy();
    EnPointer<EnRecordingRenderer> renderer(new ZrTestDirect3D10KindRenderer());
    ASSERT_EQ(EnRenderer::GetRenderer(), renderer.Get());
    ZrTextureBakerManager::Create();
    ZrTextureBakerManager* manager = ZrTextureBakerManager::Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(ZrRttiKindCast<ZrTextureBakerManagerDx10>(manager), nullptr);
    EnPointer<EnRenderedCubeMap> cube(EnRenderedCubeMap::Create(16, renderer));
    EXPECT_FALSE(manager->ExportRenderedCubemap(cube, ZrPath(u"probe.dds")));
    EXPECT_EQ(CountLogged(ZrLogger::WARNING, "ZrTextureBakerManagerDx10::ExportRenderedCubemap not implemented yet\n"),
              1);
    EnPointer<EnPixelData> pixels(new EnPixelData(16, 16, EnPixelFormat::RGBA32, 1, 1));
    EnPointer<EnRenderedTexture> texture(EnRenderedTexture::Create(16, 16, renderer));
    EXPECT_TRUE(manager->ReadRenderedTexture(texture, pixels));
    EnPointer<EnRenderedTexture> wide(EnRenderedTexture::Create(32, 16, renderer));
    EXPECT_FALSE(manager->ReadRenderedTexture(wide, pixels));
    EXPECT_FALSE(manager->ReadRenderedTexture(nullptr, pixels));
    EXPECT_FALSE(ZrSceneBaker::DrawsPictures());
    ZrTextureBakerManager::Destroy();
}
