// ZrBakedTextureLoader and ZrBakingSequence bakes: the key, a kit sequence baked on the OpenGL device into the bake
// cache as a seven-level DXT1 file (texels checked after decoding), the cached file taken after a restart, bakes
// again before the save and with export off, RGB compressed as RGBA, the transparent placeholder, and the same bake
// on the recording device.
#include "render/baking/ZrBakedTextureLoader.h"

#include "core/ZrTaskScheduler.h"
#include "core/ZrPerfTimer.h"
#include "engine/frame/EnDxtBlockDecoder.h"
#include "engine/frame/EnSourceTexture.h"
#include "render/ZrBakingSequence.h"
#include "core/ZrTaskWorkflowGroup.h"
#include "rtti/ZrTaskContext.h"
#include "tests/ZrBakeDeviceFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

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
    ZrTaskContext* Context()
    {
        if (!m_kContext) {
            m_kContext = new ZrTaskContext();
            ZrTaskWorkflowGroup* group = ZrTaskWorkflowGroup::Create(true);
            m_kContext->SetWorkflowGroup(group);
            group->Release();
        }
        return m_kContext.Get();
    }
    // Runs the renderer's job queue (mask 2) until every bake has finished; workers do the rest.
    void RunBakes()
    {
        ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
        ASSERT_NE(scheduler, nullptr);
        ZrTaskJobSlot* render = scheduler->CreateJobSlot(ZrTaskScheduler::RENDERER_KIND_MASK);
        u32 round = 0;
        for (; !Context()->IsDone() && round < 100000; ++round)
            if (!scheduler->RunTasks(render, 1))
                ZrSleep(1);
        scheduler->DestroyJobSlot(render);
        EXPECT_TRUE(Context()->IsDone());
    }
    void TearDown() override
    {
        m_kContext = nullptr;
        ZrBakeDeviceFixture::TearDown();
    }
    ZrRefPtr<ZrTaskContext> m_kContext;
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
    std::string name = ZrToUtf8(texture->GetPath()).CStr();
    for (char& c : name)
        c = c == '\\' ? '/' : c;
    const std::filesystem::path file(name);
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
    ZrRefPtr<ZrBakingSequence> first = KitSequence();
    ZrRefPtr<ZrBakingSequence> second = KitSequence();
    first->Bake(Context(), true);
    // The loader looks only at the cache files: the second bake starts before the first is saved.
    second->Bake(Context(), true);
    EXPECT_NE(first->GetTexture(), nullptr);
    EXPECT_NE(second->GetTexture(), nullptr);
    RunBakes();
    EXPECT_EQ(CacheFileCount(), 1u);

    ZrRefPtr<ZrBakingSequence> unsaved = KitSequence();
    unsaved->SetSize(32, 32);
    for (u32 run = 0; run < 2; ++run) {
        unsaved->Bake(Context(), false);
        RunBakes();
        EnPixelData* pixels = PixelsOf(unsaved->GetTexture());
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels->GetWidth(0), 32u);
    }
    EXPECT_EQ(CacheFileCount(), 1u);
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
