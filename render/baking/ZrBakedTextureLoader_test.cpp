// ZrBakedTextureLoader and ZrBakingSequence bakes: the key, a kit sequence baked on the OpenGL device into the bake
// cache as a seven-level DXT1 file (texels checked after decoding), the cached file taken after the save and after a
// restart, bakes again before the save and with export off, RGB compressed as RGBA, the transparent placeholder, the
// same bake on the recording device (its levels recorded, the same file), the backgrounds of a new and a split
// sequence, and a loader nested in a material.
#include "render/baking/ZrBakedTextureLoader.h"

#include "app/ZrGameStream.h"
#include "app/ZrRendererManager.h"
#include "app/ZrTextureManager.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflowGroup.h"
#include "core/ZrXmlDocManager.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnDxtBlockDecoder.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderer.h"
#include "engine/frame/EnSourceTexture.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "render/ZrBakingSequence.h"
#include "render/ZrRendererManagerDx9.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrScene.h"
#include "tests/ZrBakeDeviceFixture.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestBakeQueue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace
{
class ZrBakedTextureLoaderTest : public ZrBakeDeviceFixture
{
protected:
    bool StartWithCache(bool gl)
    {
        if (!Start(gl))
            return false;
        ZrString16 folder;
        folder.FromUtf8((Work() / "Cache" / "Baker").c_str());
        return ZrTextureBakerManager::Get()->SetOutputDirectory(ZrPath(folder));
    }
    // The bakes' context: their workflows go into a group the test waits on.
    ZrTaskContext* Context() { return m_kBakes.Context(); }
    void RunBakes() { m_kBakes.RunBakes(); }
    void TearDown() override
    {
        m_kBakes.Reset();
        ZrBakeDeviceFixture::TearDown();
    }
    ZrTestBakeQueue m_kBakes;
    static ZrRefPtr<ZrBakingSequence> KitSequence()
    {
        ZrRefPtr<ZrBakingSequence> sequence(new ZrBakingSequence());
        sequence->SetSize(64, 64);
        sequence->PushDefaultLayer(0, ZrPath(u"Textures\\Red"));
        sequence->PushMaskLayer(1, ZrPath(u"Textures\\Mask"), ZrColorAlpha(0, 0, 1, 1));
        return sequence;
    }
    u32 CacheFileCount() const
    {
        u32 count = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(Work() / "Cache" / "Baker", error))
            count += entry.path().extension() == ".dds" ? 1 : 0;
        return count;
    }
    // The read-backs the recording device made since the last clear, by size.
    static std::vector<u32> ReadBacks()
    {
        IDirect3DDevice9* device = ZrRendererManagerDx9::Get()->GetDX9Renderer()->GetD3DDevice();
        std::vector<ZrD3D9CallRecord> calls(ZR_D3D9_CALL_RING);
        calls.resize(ZrD3D9GetCalls(device, calls.data(), u32(calls.size())));
        std::vector<u32> sizes;
        for (const ZrD3D9CallRecord& c : calls)
            if (c.m_eCall == ZR_D3D9_CALL_GET_RENDER_TARGET_DATA)
                sizes.push_back(c.m_uA);
        return sizes;
    }
    static void ClearCalls() { ZrD3D9ClearCalls(ZrRendererManagerDx9::Get()->GetDX9Renderer()->GetD3DDevice()); }
    static u32 Word(const std::string& bytes, u32 offset)
    {
        u32 value = 0;
        std::memcpy(&value, bytes.data() + offset, 4);
        return value;
    }
    static std::filesystem::path FileOf(ZrTexture* texture)
    {
        std::string name = ZrToUtf8(texture->GetPath()).CStr();
        for (char& c : name)
            c = c == '\\' ? '/' : c;
        return std::filesystem::path(name);
    }
    static EnPixelData* PixelsOf(ZrTexture* texture)
    {
        EnSourceTexture* source = texture ? EnDynamicCast<EnSourceTexture>(texture->GetEnTexture()) : nullptr;
        return source ? source->GetPixelData() : nullptr;
    }
};
} // namespace

TEST_F(ZrBakedTextureLoaderTest, TheKeyNamesSizeColourFormatQualityAndLayers)
{
    ZrTestStartSceneFramework();
    ZrRefPtr<ZrTextureBaker> baker(new ZrTextureBaker);
    baker->SetSize(256, 256);
    baker->SetBackgroundColor(1, 1, 1, 0);
    ZrString16 key;
    ZrBakedTextureLoader::MakeKey(*baker, key);
    EXPECT_STREQ(ZrToUtf8(key).CStr(), "256x256 255;255;255;0 dxt1c dq");
    ZrRefPtr<ZrDefaultTextureLayer> layer(new ZrDefaultTextureLayer);
    layer->SetTexturePath(ZrPath(u"Textures\\Red"));
    baker->AddLayer(layer.Get());
    baker->SetQuality(ZrBakingOptions::QUALITY_HIGHEST);
    ZrBakedTextureLoader::MakeKey(*baker, key);
    EXPECT_STREQ(ZrToUtf8(key).CStr(), "256x256 255;255;255;0 dxt1c hq+\n\tTextures\\Red 255;255;255;255 src_alpha, "
                                       "inv_src_alpha, one, inv_src_alpha");
    const ZrString16 before = key;
    layer->SetColor(ZrColorAlpha(1, 0, 0, 1));
    ZrBakedTextureLoader::MakeKey(*baker, key);
    EXPECT_NE(ZrToUtf8(key), ZrToUtf8(before));
    baker->SetQuality(ZrBakingOptions::QUALITY_HIGH);
    baker->SetFormat(ZrBakingOptions::FORMAT_DXT5);
    ZrBakedTextureLoader::MakeKey(*baker, key);
    EXPECT_EQ(std::string(ZrToUtf8(key).CStr()).substr(0, 30), "256x256 255;255;255;0 dxt5 hq\n");
    baker->SetFormat(ZrBakingOptions::FORMAT_RGBA);
    EXPECT_EQ(ZrBakedTextureLoader::EstimateSize(*baker), 256u * 256 * 4 / 3 * 4);
}

TEST_F(ZrBakedTextureLoaderTest, TheKeyHoldsEachChannelWithinNoneAndFull)
{
    ZrTestStartSceneFramework();
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    struct Row
    {
        ZrColorAlpha m_kColor;
        const char* m_pChannels;
    };
    const Row rows[] = {
        {{-1, 0, 4, 1}, "0;0;255;255"},
        {{2, -0.0001f, 0.5f, -3}, "255;0;127;0"},
        {{nan, 1e30f, -1e30f, 1}, "0;255;0;255"},
        {{0.2f, 0.4f, 0.6f, 0.8f}, "51;102;153;204"},
    };
    for (const Row& row : rows) {
        ZrRefPtr<ZrTextureBaker> baker(new ZrTextureBaker);
        baker->SetSize(64, 64);
        baker->SetBackgroundColor(row.m_kColor.m_fR, row.m_kColor.m_fG, row.m_kColor.m_fB, row.m_kColor.m_fA);
        ZrRefPtr<ZrDefaultTextureLayer> layer(new ZrDefaultTextureLayer);
        layer->SetColor(row.m_kColor);
        baker->AddLayer(layer.Get());
        ZrString16 key;
        ZrBakedTextureLoader::MakeKey(*baker, key);
        const std::string channels = row.m_pChannels;
        EXPECT_EQ(std::string(ZrToUtf8(key).CStr()),
                  "64x64 " + channels + " dxt1c dq\n\t" + channels + " src_alpha, inv_src_alpha, one, inv_src_alpha")
            << channels;
    }
}

TEST_F(ZrBakedTextureLoaderTest, AKitSequenceBakesIntoTheCacheAndLoadsItAfterARestart)
{
    if (!StartWithCache(true))
        GTEST_SKIP() << "no video for the OpenGL device";
    ZrRefPtr<ZrBakingSequence> sequence = KitSequence();
    sequence->Bake(Context(), true);
    ZrRefPtr<ZrTexture> texture(sequence->GetTexture());
    ASSERT_TRUE(texture);
    // The transparent placeholder (16 x 16) shows until the bake is there.
    EXPECT_EQ(texture->GetWidth(), 16u);
    RunBakes();
    // Held: the renderer drops a static texture's pixels once it has made its data from them.
    EnPointer<EnPixelData> baked(PixelsOf(texture.Get()));
    ASSERT_TRUE(baked);
    EXPECT_TRUE(baked->GetPixelFormat() == EnPixelFormat::DXT1);
    EXPECT_EQ(baked->GetNumMipmapLevels(), 7u);
    ASSERT_EQ(CacheFileCount(), 1u);
    const std::filesystem::path file = FileOf(texture.Get());
    const std::string bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), 128u);
    EXPECT_EQ(bytes.substr(84, 4), "DXT1");
    u32 levels = 0;
    std::memcpy(&levels, bytes.data() + 28, 4);
    EXPECT_EQ(levels, 7u);
    // The renderer's data is made again from the bake on the texture manager's update.
    EXPECT_EQ(ZrTextureManager::Instance()->UpdateRendererData(), 1u);
    EXPECT_EQ(texture->GetWidth(), 64u);
    EnDxtBlockDecoder decoder;
    EnPointer<EnPixelData> decoded(decoder.Decompress(*baked));
    ASSERT_TRUE(decoded);
    const u8* left = decoded->GetPixels(0, 0) + (32 * 64 + 8) * 4;
    const u8* right = decoded->GetPixels(0, 0) + (32 * 64 + 56) * 4;
    EXPECT_EQ((left[0] >> 3) * 10000 + (left[1] >> 2) * 100 + (left[2] >> 3), 31);
    EXPECT_EQ((right[0] >> 3) * 10000 + (right[1] >> 2) * 100 + (right[2] >> 3), 310000);

    // After a restart the same sequence takes the file: no task, nothing drawn.
    texture = nullptr;
    sequence = nullptr;
    Stop();
    ASSERT_TRUE(StartWithCache(true));
    const auto written = std::filesystem::last_write_time(file);
    ZrRefPtr<ZrBakingSequence> again = KitSequence();
    again->Bake(Context(), true);
    EXPECT_EQ(ZrTaskScheduler::Get()->GetPendingTaskCount(), 0);
    ASSERT_TRUE(again->GetTexture());
    EXPECT_EQ(again->GetTexture()->GetWidth(), 64u);
    EXPECT_EQ(ZrTextureBakerManager::Get()->GetTargetCount(), 0u);
    EXPECT_EQ(std::filesystem::last_write_time(file), written);
}

TEST_F(ZrBakedTextureLoaderTest, BakesAgainBeforeTheSaveAndEveryRunWithExportOff)
{
    ASSERT_TRUE(StartWithCache(false));
    ClearCalls();
    ZrRefPtr<ZrBakingSequence> first = KitSequence();
    ZrRefPtr<ZrBakingSequence> second = KitSequence();
    first->Bake(Context(), true);
    // The loader looks only at the cache files: the second bake starts before the first is saved.
    second->Bake(Context(), true);
    EXPECT_NE(first->GetTexture(), nullptr);
    EXPECT_NE(second->GetTexture(), nullptr);
    RunBakes();
    EXPECT_EQ(CacheFileCount(), 1u);
    EXPECT_EQ(ReadBacks().size(), 2u * 7u) << "both drew their seven levels";

    // Once the file is saved, the same sequence loads it: no task, nothing drawn.
    ZrRefPtr<ZrBakingSequence> third = KitSequence();
    third->Bake(Context(), true);
    EXPECT_EQ(ZrTaskScheduler::Get()->GetPendingTaskCount(), 0);
    ASSERT_NE(third->GetTexture(), nullptr);
    EnPixelData* loaded = PixelsOf(third->GetTexture());
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->GetPixelFormat() == EnPixelFormat::DXT1);
    EXPECT_EQ(loaded->GetWidth(0), 64u);
    RunBakes();
    EXPECT_EQ(ReadBacks().size(), 2u * 7u);

    ZrRefPtr<ZrBakingSequence> unsaved = KitSequence();
    unsaved->SetSize(32, 32);
    for (u32 run = 0; run < 2; ++run) {
        ClearCalls();
        unsaved->Bake(Context(), false);
        RunBakes();
        EXPECT_EQ(ReadBacks().size(), 6u) << "run " << run << " drew again";
        EnPixelData* pixels = PixelsOf(unsaved->GetTexture());
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels->GetWidth(0), 32u);
    }
    EXPECT_EQ(CacheFileCount(), 1u);
}

// A save still to come when the bake manager goes: its destruction runs the bake to its end (the renderer's step
// on this thread) before the manager is gone, and the file is saved.
TEST_F(ZrBakedTextureLoaderTest, DestroyingTheBakeManagerFinishesTheBakesInFlightFirst)
{
    ASSERT_TRUE(StartWithCache(false));
    ZrRefPtr<ZrBakingSequence> sequence = KitSequence();
    sequence->Bake(Context(), true);
    ASSERT_TRUE(sequence->GetTexture());
    // Nothing ran the renderer's queue: the render, compress and save steps are all to come.
    ZrTextureBakerManager::Destroy();
    EXPECT_TRUE(Context()->IsDone());
    EXPECT_EQ(CacheFileCount(), 1u);
    EXPECT_NE(PixelsOf(sequence->GetTexture()), nullptr);
}

// A bake cancelled before its save (its context's group cancelled, as a screen leaving does): the loader lets go
// of itself and of the bake's texture, on the next bake and when the bake manager goes.
TEST_F(ZrBakedTextureLoaderTest, ACancelledBakesLoaderLetsGoOfItself)
{
    ASSERT_TRUE(StartWithCache(false));
    ZrRefPtr<ZrTextureBaker> baker(new ZrTextureBaker());
    baker->SetSize(64, 64);
    baker->SetExportEnabled(true);
    for (u32 run = 0; run < 2; ++run) {
        ZrRefPtr<ZrBakedTextureLoader> loader = ZrBakedTextureLoader::Create(baker.Get());
        ZrRefPtr<ZrTexture> texture = loader->GenerateTexture(Context());
        ASSERT_TRUE(texture);
        ASSERT_TRUE(loader->IsBaking());
        const i32 held = loader->GetRefCount();
        ASSERT_TRUE(ZrTaskScheduler::Get()->CancelGroup(Context()->GetWorkflowGroup()));
        if (run == 0)
            ZrTextureBakerManager::ReleaseCancelledBakes(); // as the next bake's start does
        else
            ZrTextureBakerManager::Destroy();
        EXPECT_FALSE(loader->IsBaking()) << "run " << run;
        EXPECT_EQ(loader->GetRefCount(), held - 1) << "run " << run;
        EXPECT_EQ(CacheFileCount(), 0u) << "run " << run;
        m_kBakes.Reset();
    }
}

// A bake's texture let go of meanwhile: the save's worker holds its last reference, and hands it to the rendering
// thread, whose next update releases it (its engine texture's renderer data goes on that thread only).
TEST_F(ZrBakedTextureLoaderTest, ABakedTextureLetGoOfMeanwhileIsReleasedOnTheRenderingThread)
{
    ASSERT_TRUE(StartWithCache(false));
    ZrRefPtr<ZrBakingSequence> sequence = KitSequence();
    sequence->Bake(Context(), true);
    ASSERT_TRUE(sequence->GetTexture());
    EnPointer<EnTexture> engine(sequence->GetTexture()->GetEnTexture());
    ASSERT_TRUE(engine);
    // A living ZrTexture is one extra datum of its engine texture.
    auto extras = [&engine] {
        u32 count = 0;
        while (engine->GetExtraDataAt(count))
            ++count;
        return count;
    };
    const u32 alive = extras();
    ASSERT_GT(alive, 0u);
    ZrTextureManager::Instance()->Forget(sequence->GetTexture()->GetPath());
    sequence = nullptr;
    RunBakes();
    EXPECT_EQ(ZrTextureManager::Instance()->GetQueuedReleaseCount(), 1u);
    EXPECT_EQ(extras(), alive) << "the worker let the texture go";
    ZrTextureManager::Instance()->UpdateRendererData();
    EXPECT_EQ(ZrTextureManager::Instance()->GetQueuedReleaseCount(), 0u);
    EXPECT_EQ(extras(), alive - 1);
}

// The recording device runs the drawn bake's steps: each level's target bound, drawn and read back; the cache file
// has the drawn file's format, size and levels, its texels the clear colour.
TEST_F(ZrBakedTextureLoaderTest, OnTheRecordingDeviceAKitSequenceRecordsItsLevelsAndWritesTheSameFile)
{
    ASSERT_TRUE(StartWithCache(false));
    ClearCalls();
    ZrRefPtr<ZrBakingSequence> sequence = KitSequence();
    sequence->Bake(Context(), true);
    ASSERT_TRUE(sequence->GetTexture());
    RunBakes();
    IDirect3DDevice9* device = ZrRendererManagerDx9::Get()->GetDX9Renderer()->GetD3DDevice();
    std::vector<ZrD3D9CallRecord> calls(ZR_D3D9_CALL_RING);
    calls.resize(ZrD3D9GetCalls(device, calls.data(), u32(calls.size())));
    u32 binds = 0, draws = 0;
    for (const ZrD3D9CallRecord& c : calls) {
        binds += c.m_eCall == ZR_D3D9_CALL_SET_RENDER_TARGET;
        draws += c.m_eCall == ZR_D3D9_CALL_DRAW;
    }
    EXPECT_EQ(binds, 7u);
    EXPECT_GE(draws, 7u);
    EXPECT_EQ(ReadBacks(), (std::vector<u32>{64, 32, 16, 8, 4, 2, 1}));

    ASSERT_EQ(CacheFileCount(), 1u);
    const std::string bytes = ReadFile(FileOf(sequence->GetTexture()));
    // 64 x 64 down to 1 x 1 in 8-byte blocks: 256 + 64 + 16 + 4 + 1 + 1 + 1 blocks.
    ASSERT_EQ(bytes.size(), 128u + 343u * 8u);
    EXPECT_EQ(bytes.substr(84, 4), "DXT1");
    EXPECT_EQ(Word(bytes, 12), 64u);
    EXPECT_EQ(Word(bytes, 16), 64u);
    EXPECT_EQ(Word(bytes, 28), 7u);
    // The clear colour: the background's white, opaque in a format without alpha.
    EnDxtBlockDecoder decoder;
    u8 texels[64];
    decoder.DecodeDxt1(reinterpret_cast<const u8*>(bytes.data()) + 128 + 8 * (8 * 16 + 2), texels);
    EXPECT_EQ(texels[0] >> 3, 31);
    EXPECT_EQ(texels[1] >> 2, 63);
    EXPECT_EQ(texels[2] >> 3, 31);
    EXPECT_EQ(texels[3], 255);
}

// A new sequence bakes on transparent white, the target of a split on opaque white (the recording device leaves the
// clear colour in every texel; RGBA keeps its alpha).
TEST_F(ZrBakedTextureLoaderTest, ANewSequenceBakesOnTransparentWhiteAndASplitTargetOnOpaqueWhite)
{
    ASSERT_TRUE(StartWithCache(false));
    ZrRefPtr<ZrBakingSequence> fresh = KitSequence();
    ZrRefPtr<ZrBakingSequence> split(new ZrBakingSequence());
    ASSERT_TRUE(fresh->SplitDarkMapLayers(split.Get(), 0));
    const struct
    {
        ZrBakingSequence* m_pSequence;
        u8 m_uAlpha;
        const char* m_pWhat;
    } rows[] = {{fresh.Get(), 0, "a new sequence"}, {split.Get(), 255, "a split target"}};
    for (const auto& row : rows) {
        row.m_pSequence->SetFormat(ZrBakingOptions::FORMAT_RGBA);
        row.m_pSequence->Bake(Context(), false);
    }
    RunBakes();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_pWhat);
        EnPixelData* pixels = PixelsOf(row.m_pSequence->GetTexture());
        ASSERT_NE(pixels, nullptr);
        ASSERT_TRUE(pixels->GetPixelFormat() == EnPixelFormat::RGBA32);
        ASSERT_EQ(pixels->GetWidth(0), 64u);
        const u8 expected[4] = {255, 255, 255, row.m_uAlpha};
        const u8* at = pixels->GetPixels(0, 0);
        for (u32 t = 0; t < 64 * 64; t += 97)
            ASSERT_EQ(std::memcmp(at + 4 * t, expected, 4), 0) << "texel " << t << " alpha " << u32(at[4 * t + 3]);
    }
}

TEST_F(ZrBakedTextureLoaderTest, RgbBakesAreCompressedAsRgba)
{
    ASSERT_TRUE(StartWithCache(false));
    ZrRefPtr<ZrBakingSequence> sequence = KitSequence();
    sequence->SetFormat(ZrBakingOptions::FORMAT_RGB);
    sequence->Bake(Context(), false);
    RunBakes();
    EnPixelData* pixels = PixelsOf(sequence->GetTexture());
    ASSERT_NE(pixels, nullptr);
    EXPECT_TRUE(pixels->GetPixelFormat() == EnPixelFormat::RGBA32);
    EXPECT_EQ(pixels->GetNumMipmapLevels(), 7u);

}

TEST_F(ZrBakedTextureLoaderTest, ALoaderWithoutABakerGivesNoTexture)
{
    ASSERT_TRUE(StartWithCache(false));
    ZrRefPtr<ZrBakedTextureLoader> loader = ZrBakedTextureLoader::Create(nullptr);
    EXPECT_FALSE(loader->GenerateTexture(nullptr));
    ZrRefPtr<ZrBakedTextureLoader> plain(new ZrBakedTextureLoader());
    EXPECT_FALSE(plain->GenerateTexture(nullptr));
}

// A finished bake queues its texture for the renderer. Queued twice (two bakes of one key done before a frame), or
// made by a draw from the new pixels before the queue came round (a presentation picture), the texture keeps the
// renderer's data made from the newest pixels: the renderer let those go, so there is nothing to make it from again,
// and purging it would leave the engine's missing-texture placeholder (the magenta the pictures' hair showed).
TEST_F(ZrBakedTextureLoaderTest, AQueuedTextureWhoseNewPixelsTheRendererTookKeepsItsData)
{
    ASSERT_TRUE(StartWithCache(true) || StartWithCache(false));
    ZrTextureManager* textures = ZrTextureManager::Instance();
    ASSERT_TRUE(textures && ZrTextureUtils::Get());
    EnPointer<EnSourceTexture> source(
        ZrTextureUtils::Get()->GetReplacementTexture(ZrTextureUtils::REPLACEMENT_BAKING));
    ASSERT_TRUE(source);
    ZrRefPtr<ZrTexture> texture(new ZrTexture());
    texture->SetTexture(ZrPath(), source, 1024);
    ASSERT_TRUE(source->CreateRendererData());
    ASSERT_TRUE(source->GetRendererData());
    ASSERT_EQ(source->GetPixelData(), nullptr) << "the renderer lets a static texture's pixels go";
    const auto red = [] {
        EnPointer<EnPixelData> pixels(new EnPixelData(8, 8, EnPixelFormat::RGBA32));
        for (u32 i = 0; i < 64; ++i) {
            u8* texel = pixels->GetPixels(0, 0) + 4 * i;
            texel[0] = 255;
            texel[1] = texel[2] = 0;
            texel[3] = 255;
        }
        return pixels;
    };
    // Two bakes of one key: one rebuild, from the newest pixels.
    ZrTextureUtils::SetTexturePixelData(texture.Get(), red());
    ZrTextureUtils::SetTexturePixelData(texture.Get(), red());
    ASSERT_EQ(textures->GetQueuedUpdateCount(), 2u);
    EXPECT_EQ(textures->UpdateRendererData(), 1u);
    EXPECT_EQ(textures->GetQueuedUpdateCount(), 0u);
    EXPECT_EQ(texture->GetWidth(), 8u);
    const EnTexture::RendererData* made = source->GetRendererData();
    ASSERT_TRUE(made);
    // A draw makes the data from the new pixels before the queue comes round: the queue leaves it.
    ZrTextureUtils::SetTexturePixelData(texture.Get(), red());
    ASSERT_EQ(textures->GetQueuedUpdateCount(), 1u);
    EnRenderer::GetRenderer()->PurgeTexture(source);
    ASSERT_TRUE(source->CreateRendererData());
    const EnTexture::RendererData* drawn = source->GetRendererData();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(textures->UpdateRendererData(), 0u);
    EXPECT_EQ(source->GetRendererData(), drawn) << "nothing purged";
    EXPECT_EQ(texture->GetWidth(), 8u);
}

// A loader in a material read from a stream bakes with its nested baker's size and its layer's colour, and the next
// frame gives the device the baked texels. Without a bake manager (no renderer) the material keeps an unbaked
// placeholder and still loads.
TEST_F(ZrBakedTextureLoaderTest, ALoaderInAStreamsMaterialBakesItsNestedLayersAndWithoutABakerKeepsAPlaceholder)
{
    ASSERT_TRUE(StartWithCache(true) || StartWithCache(false));
    ZrStartSceneForTests();
    WriteFile(Work() / "Material.xml", R"(<stream><object class="ZrMaterial" name="Hair"><textures>
  <base loader="ZrBakedTextureLoader" width="8" height="8" format="rgba">
    <layer class="ZrDefaultTextureLayer" color="1 0 0 1"/>
  </base></textures></object></stream>)");
    const auto load = [&] {
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrGameStream stream;
        EXPECT_TRUE(stream.Load(ZrPath(u"Material.xml"), false)) << stream.GetLastErrorMessage().CStr();
        ZrObject* found = stream.GetScene() ? stream.GetScene()->FindObjectByName(ZrString8("Hair")) : nullptr;
        ZrMaterial* material = dynamic_cast<ZrMaterial*>(found);
        EXPECT_NE(material, nullptr);
        return material ? material->GetTexture(ZrMaterial::BASE_MAP) : ZrRefPtr<ZrTexture>();
    };
    ZrRefPtr<ZrTexture> baked = load();
    ASSERT_TRUE(baked);
    EXPECT_NE(std::string(ZrToUtf8(baked->GetPath()).CStr()).find("Cache"), std::string::npos);
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    ZrTaskJobSlot* render = scheduler->CreateJobSlot(ZrTaskScheduler::RENDERER_KIND_MASK);
    for (u32 round = 0; round < 20000; ++round) {
        ZrTextureUtils::EnterTextureDataLock();
        const EnPixelData* pixels = PixelsOf(baked.Get());
        const bool done = pixels && pixels->GetWidth(0) == 8 && pixels->GetPixels(0, 0)[3] == 255;
        ZrTextureUtils::LeaveTextureDataLock();
        if (done)
            break;
        if (!scheduler->RunTasks(render, 1))
            ZrSleep(1);
    }
    scheduler->DestroyJobSlot(render);
    const EnPixelData* pixels = PixelsOf(baked.Get());
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->GetWidth(0), 8u) << "the baker took its size";
    ASSERT_TRUE(pixels->GetPixelFormat() == EnPixelFormat::RGBA32);
    const u8* middle = pixels->GetPixels(0, 0) + (4 * 8 + 4) * 4;
    EXPECT_EQ(std::vector<u8>(middle, middle + 4), (std::vector<u8>{255, 0, 0, 255})) << "the layer took its colour";
    // The device still holds the placeholder's texels: the next frame hands it the baked ones.
    EXPECT_EQ(ZrTextureManager::Instance()->GetQueuedUpdateCount(), 1u);
    ZrRendererManager::Get()->RenderFrame();
    EXPECT_EQ(ZrTextureManager::Instance()->GetQueuedUpdateCount(), 0u);

    ZrTextureBakerManager::Destroy();
    ZrRefPtr<ZrTexture> unbaked = load();
    ASSERT_TRUE(unbaked);
    EXPECT_NE(EnDynamicCast<EnSourceTexture>(unbaked->GetEnTexture()), nullptr);
    EXPECT_TRUE(unbaked->GetPath().IsEmpty()) << "nothing baked, nothing cached";
}
