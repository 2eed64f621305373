// ZrTexture and ZrTextureManager tests: ".dds" before ".esf" and the missing-file line, one read per path, the dummy
// texture, the texture utilities' replacements, the size estimates and the link from an engine texture back to its
// handle.
#include "app/ZrEsfManager.h"
#include "app/ZrRenderingServices.h"
#include "app/ZrTexture.h"
#include "app/ZrTextureManager.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskScheduler.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnSystem.h"
#include "engine/frame/EnPixelData.h"
#include "io/ZrTempFolderFixture.h"
#include "render/baking/ZrTextureUtils.h"
#include "scene/ZrEsf.h"
#include "tests/EnDdsTestFiles.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrTestServiceScope.h"

#include <string>

namespace
{
class DummyServices : public ZrRenderingServices
{
public:
    DummyServices() : m_spDummy(MakeDummy()) {}
    EnTexture* GetDummyTexture() const override { return m_spDummy; }
    static EnSourceTexture* MakeDummy()
    {
        const std::vector<u8> bytes = EnDdsTestFile().Build();
        EnSourceTexture::Shape shape;
        shape.m_uWidth = shape.m_uHeight = 4;
        shape.m_kFormat.FromMasks(EnPixelFormat::FORMAT_RGBA, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
        return EnSourceTexture::Create(shape, bytes.data() + 128, 64, EnTexture::FormatPreferences());
    }
    EnPointer<EnSourceTexture> m_spDummy;
};

class ZrTextureTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        // As the game's engine start-up: every image family reads.
        m_spConverter = EnImageConverter::GetImageConverter();
        EnImageConverter::SetImageConverter(new EnDevImageConverter);
        ZrTexture::CreateStatic();
        ZrRenderingServices::Install(&m_kServices);
        ZrTextureManager::Create();
    }
    void TearDown() override
    {
        ZrTextureManager::Destroy();
        // The handle's shared name lives in the engine's string pool, which the scope's end frees.
        if (!m_bEngineWasRunning)
            ZrTexture::DestroyStatic();
        ZrRenderingServices::Install(nullptr);
        ZrSettings::SetBoolUnsafe("ZR_TEXTURE_MANAGER_ENABLE_DUMMY_TEXTURE", false);
        EnImageConverter::SetImageConverter(m_spConverter);
        m_spConverter = nullptr;
        ZrTempFolderFixture::TearDown();
    }
    void WriteBytes(const char* name, const std::vector<u8>& bytes)
    {
        WriteFile(Work() / "Textures" / name, std::string(bytes.begin(), bytes.end()));
    }

    // Read before the scope starts the engine.
    const bool m_bEngineWasRunning = EnIsEngineStarted();
    EnTestEngineScope m_kEngine;
    DummyServices m_kServices;
    EnPointer<EnImageConverter> m_spConverter;
};
} // namespace

TEST_F(ZrTextureTest, DdsComesBeforeEsfAndAMissingFileLogsOnce)
{
    WriteBytes("grass.dds", EnDdsTestFile().Build());
    WriteBytes("grass.esf", {1, 2, 3});
    WriteBytes("rock.esf", {1, 2, 3});
    ZrTextureManager* manager = ZrTextureManager::Instance();

    ZrRefPtr<ZrTexture> grass = manager->LoadTexture(ZrPath(u"Textures\\grass"), 0);
    ASSERT_TRUE(grass);
    EXPECT_EQ(grass->GetWidth(), 4u);
    EXPECT_EQ(grass->GetEstimatedSize(), 128u + 64u); // the file's size
    EXPECT_TRUE(manager->IsTextureCached(ZrPath(u"Textures\\grass")));
    // The second user shares the first load.
    EXPECT_EQ(manager->LoadTexture(ZrPath(u"Textures\\grass"), 0).Get(), grass.Get());
    EXPECT_EQ(manager->GetCachedTexture(ZrPath(u"Textures\\grass")).Get(), grass.Get());

    // Without a ".dds" the scene file is read; a broken one leaves the dummy texture.
    ZrRefPtr<ZrTexture> rock = manager->LoadTexture(ZrPath(u"Textures\\rock.png"), 0);
    ASSERT_TRUE(rock);
    EXPECT_EQ(CountLogged(3, "Cannot load an ESF stream in $ "), 1);
    EXPECT_EQ(rock->GetEnTexture(), m_kServices.GetDummyTexture());
    EXPECT_EQ(rock->GetEstimatedSize(), 1u);

    EXPECT_FALSE(manager->LoadTexture(ZrPath(u"Textures\\sand"), ZrTextureManager::LT_SILENT));
    EXPECT_EQ(CountLogged(3, "file not found"), 0);
    EXPECT_FALSE(manager->LoadTexture(ZrPath(u"Textures\\sand"), 0));
    EXPECT_EQ(CountLogged(3, "Cannot load Textures\\sand: file not found\n"), 1);
    EXPECT_FALSE(manager->GetCachedTexture(ZrPath(u"Textures\\sand")));
}

TEST_F(ZrTextureTest, ATextureOnlySceneFileGivesItsSourceTexture)
{
    EnPointer<EnSourceTexture> spSaved(EnSourceTexture::Create("Textures\\turf.dds", EnTexture::FormatPreferences()));
    WriteBytes("turf.esf", EnSaveObjects({spSaved}));
    ZrRefPtr<ZrTexture> turf = ZrTextureManager::Instance()->LoadTexture(ZrPath(u"Textures\\turf"), 0);
    ASSERT_TRUE(turf);
    EnSourceTexture* source = EnDynamicCast<EnSourceTexture>(turf->GetEnTexture());
    ASSERT_TRUE(source);
    EXPECT_NE(source, m_kServices.GetDummyTexture());
    EXPECT_STREQ(source->GetFileName().GetString(), "Textures\\turf.dds");
    EXPECT_EQ(CountLogged(3, "Cannot find a EnSourceTexture object"), 0);
}

TEST_F(ZrTextureTest, DamagedImagesAndTheDummySetting)
{
    std::vector<u8> damaged = EnDdsTestFile().Build();
    damaged[4] = 99; // header size
    WriteBytes("broken.dds", damaged);
    WriteBytes("grass.dds", EnDdsTestFile::Dxt1().Build());
    ZrTextureManager* manager = ZrTextureManager::Instance();

    ZrRefPtr<ZrTexture> broken = manager->LoadTexture(ZrPath(u"Textures\\broken"), ZrTextureManager::LT_SILENT);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->GetEnTexture(), m_kServices.GetDummyTexture());
    EXPECT_EQ(broken->GetEstimatedSize(), 1u);
    EXPECT_EQ(CountLogged(3, "Cannot load"), 0);
    manager->Forget(ZrPath(u"Textures\\broken"));
    manager->LoadTexture(ZrPath(u"Textures\\broken"), 0);
    EXPECT_EQ(CountLogged(3, "Cannot load Textures\\broken\n"), 1);

    ZrSettings::SetBoolUnsafe("ZR_TEXTURE_MANAGER_ENABLE_DUMMY_TEXTURE", true);
    ZrRefPtr<ZrTexture> grass = manager->LoadTexture(ZrPath(u"Textures\\grass"), ZrTextureManager::LT_FLUSH_END_LOAD);
    ASSERT_TRUE(grass);
    EXPECT_EQ(grass->GetEnTexture(), m_kServices.GetDummyTexture());
    EXPECT_EQ(manager->GetEndOfLoadCount(), 1u);
    manager->FlushEndOfLoad();
    EXPECT_EQ(manager->GetEndOfLoadCount(), 0u);
    EXPECT_EQ(manager->GetCachedTexture(ZrPath(u"Textures\\grass")).Get(), grass.Get());
}

// With the texture utilities (as the game starts), a picture that cannot load shows replacement 0's red and the
// dummy mode replacement 2's pale blue, each a texture of its own over the shared replacement pixels.
TEST_F(ZrTextureTest, TheUtilitiesReplacementsStandInForABrokenFileAndInTheDummyMode)
{
    ZrTextureUtils::Create();
    std::vector<u8> damaged = EnDdsTestFile().Build();
    damaged[4] = 99; // header size
    WriteBytes("broken.dds", damaged);
    WriteBytes("grass.dds", EnDdsTestFile::Dxt1().Build());
    ZrTextureManager* manager = ZrTextureManager::Instance();
    auto pixelsOf = [](const ZrTexture* texture) -> const EnPixelData* {
        const auto* source = EnDynamicCast<EnSourceTexture>(texture->GetEnTexture());
        return source ? source->GetPixelData() : nullptr;
    };
    ZrRefPtr<ZrTexture> broken = manager->LoadTexture(ZrPath(u"Textures\\broken"), ZrTextureManager::LT_SILENT);
    ASSERT_TRUE(broken);
    ZrTextureUtils* utils = ZrTextureUtils::Get();
    EXPECT_EQ(pixelsOf(broken.Get()), utils->GetReplacementPixelData(ZrTextureUtils::REPLACEMENT_MISSING));
    EXPECT_EQ(broken->GetEstimatedSize(), 1u);
    ZrSettings::SetBoolUnsafe("ZR_TEXTURE_MANAGER_ENABLE_DUMMY_TEXTURE", true);
    ZrRefPtr<ZrTexture> grass = manager->LoadTexture(ZrPath(u"Textures\\grass"), 0);
    ASSERT_TRUE(grass);
    EXPECT_EQ(pixelsOf(grass.Get()), utils->GetReplacementPixelData(ZrTextureUtils::REPLACEMENT_DUMMY));
    EXPECT_NE(grass->GetEnTexture(), broken->GetEnTexture());
    grass = nullptr;
    broken = nullptr;
    manager->Forget(ZrPath(u"Textures\\grass"));
    manager->Forget(ZrPath(u"Textures\\broken"));
    ZrTextureUtils::Destroy();
}

TEST_F(ZrTextureTest, SizeEstimates)
{
    struct Row
    {
        u32 uFormat;
        u8 uBits;
        u32 uExpected;
    };
    const Row ROWS[] = {{EnPixelFormat::FORMAT_RGBA, 32, 349524},
                        {EnPixelFormat::FORMAT_DXT1, 0, 43690},
                        {EnPixelFormat::FORMAT_DXT3, 0, 87381},
                        {EnPixelFormat::FORMAT_DXT5, 0, 87381}};
    std::vector<u8> pixels(256 * 256 * 4);
    for (const Row& row : ROWS) {
        EnSourceTexture::Shape shape;
        shape.m_uWidth = shape.m_uHeight = 256;
        if (row.uBits)
            shape.m_kFormat.FromMasks(row.uFormat, row.uBits, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
        else
            shape.m_kFormat.FromMasks(row.uFormat, 0, 0, 0, 0, 0);
        EnPointer<EnSourceTexture> texture(
            EnSourceTexture::Create(shape, pixels.data(), pixels.size(), EnTexture::FormatPreferences()));
        ASSERT_NE(texture, nullptr);
        ZrRefPtr<ZrTexture> handle = ZrTexture::FromEnTexture(texture, ZrTexture::ESTIMATE_SIZE);
        EXPECT_EQ(handle->GetEstimatedSize(), 0u);
        // With pixels the estimate is their size; once the renderer holds them, the shape decides.
        handle->SetEstimatedSize(ZrTexture::ESTIMATE_SIZE);
        EXPECT_EQ(handle->GetEstimatedSize(), texture->GetPixelDataSize());
        texture->SetRendererData(new EnTexture::RendererData(256, 256));
        texture->DestroyAppPixelData();
        handle->SetEstimatedSize(ZrTexture::ESTIMATE_SIZE);
        EXPECT_EQ(handle->GetEstimatedSize(), row.uExpected) << row.uFormat;
    }
    ZrRefPtr<ZrTexture> empty(new ZrTexture);
    empty->SetEstimatedSize(0);
    EXPECT_EQ(empty->GetEstimatedSize(), 1u);
    EXPECT_EQ(CountLogged(3, "uEstimatedSize parameter was 0"), 1);
    empty->SetEstimatedSize(ZrTexture::ESTIMATE_SIZE);
    EXPECT_EQ(CountLogged(3, "It is not possible to estimate"), 1);
}

TEST_F(ZrTextureTest, AnEngineTextureFindsItsHandle)
{
    EnPointer<EnSourceTexture> texture(DummyServices::MakeDummy());
    ZrRefPtr<ZrTexture> first = ZrTexture::FromEnTexture(texture, 77);
    EXPECT_EQ(first->GetEstimatedSize(), 77u);
    EXPECT_EQ(ZrTexture::FromEnTexture(texture, 5).Get(), first.Get());
    EXPECT_FALSE(ZrTexture::FromEnTexture(nullptr, 5));
    EXPECT_EQ(texture->GetExtraDataSize(), 1u);
    EXPECT_FALSE(first->IsRendererDataEnabled());
    first.Reset(nullptr);
    // The handle's end detaches it; the next request makes a new one.
    EXPECT_EQ(texture->GetExtraDataSize(), 0u);
    ZrRefPtr<ZrTexture> second = ZrTexture::FromEnTexture(texture, ZrTexture::ESTIMATE_SIZE);
    EXPECT_EQ(second->GetEstimatedSize(), 0u);
    EXPECT_EQ(second->GetEnTexture(), texture);
}

namespace
{
const EnSourceTexture* SourceOf(const ZrTexture* texture)
{
    return texture ? EnDynamicCast<EnSourceTexture>(texture->GetEnTexture()) : nullptr;
}

// The picture a texture shows: its size and its top level's bytes.
std::string PictureOf(const ZrTexture* texture)
{
    const EnSourceTexture* source = SourceOf(texture);
    const EnPixelData* pixels = source ? source->GetPixelData() : nullptr;
    if (!pixels)
        return "none";
    const u8* bytes = pixels->GetPixels(0, 0);
    return std::to_string(pixels->GetWidth(0)) + "x" + std::to_string(pixels->GetHeight(0)) + ":" +
           std::string(reinterpret_cast<const char*>(bytes), size_t(pixels->GetSizeInBytes(0)));
}
} // namespace

// A background load answers at once with a stand-in the finish fills in place; the picture is the one a plain load
// reads, with no task system and with the workers alike, and a missing file leaves the cache as a plain load does.
TEST_F(ZrTextureTest, ABackgroundLoadFillsItsStandInWhenFinishedWithOrWithoutWorkers)
{
    WriteBytes("grass.dds", EnDdsTestFile().Build());
    WriteBytes("turf.dds", EnDdsTestFile().Build());
    ZrTextureManager* manager = ZrTextureManager::Instance();
    const std::string expected = PictureOf(manager->LoadTexture(ZrPath(u"Textures\\turf"), 0).Get());
    ASSERT_NE(expected, "none");

    for (const bool workers : {false, true}) {
        SCOPED_TRACE(workers ? "workers" : "no task system");
        // Another test of the same process may have left its scheduler running.
        if (!workers && ZrTaskScheduler::Get())
            continue;
        ZrTestWorkersScope scope;
        if (workers) {
            ASSERT_TRUE(scope.Start());
        }
        ASSERT_EQ(ZrTaskScheduler::Get() != nullptr, workers);

        const ZrPath grassPath(u"Textures\\grass");
        const i64 size = ZrTextureManager::GetTextureFileSize(grassPath);
        EXPECT_EQ(size, 128 + 64);
        ZrRefPtr<ZrTexture> grass = manager->LoadTextureAsync(grassPath, nullptr, size);
        ASSERT_TRUE(grass);
        EnTexture* shown = grass->GetEnTexture();
        ASSERT_TRUE(SourceOf(grass.Get()));
        EXPECT_EQ(grass->GetEstimatedSize(), u32(size));
        EXPECT_TRUE(manager->IsTextureCached(grassPath));
        // Asked again before the finish: the same texture, no second load.
        EXPECT_EQ(manager->LoadTextureAsync(grassPath, nullptr, size).Get(), grass.Get());
        EXPECT_EQ(manager->LoadTexture(grassPath, 0).Get(), grass.Get());
        // A texture cached already is answered as it is.
        EXPECT_EQ(manager->LoadTextureAsync(ZrPath(u"Textures\\turf"), nullptr, -1).Get(),
                  manager->GetCachedTexture(ZrPath(u"Textures\\turf")).Get());
        ZrRefPtr<ZrTexture> sand = manager->LoadTextureAsync(ZrPath(u"Textures\\sand"), nullptr, -1);
        ASSERT_TRUE(sand);
        EXPECT_EQ(sand->GetEstimatedSize(), 1u);
        EXPECT_EQ(manager->GetBackgroundLoadCount(), 2u);

        EXPECT_EQ(manager->FinishBackgroundLoads(), 2u);
        EXPECT_EQ(manager->GetBackgroundLoadCount(), 0u);
        EXPECT_EQ(grass->GetEnTexture(), shown);
        EXPECT_EQ(PictureOf(grass.Get()), expected);
        EXPECT_EQ(grass->GetEstimatedSize(), 128u + 64u);
        // No file: the stand-in stays with its holder and the path is looked for again next time.
        EXPECT_EQ(PictureOf(sand.Get()).substr(0, 4), "1x1:");
        EXPECT_FALSE(manager->IsTextureCached(ZrPath(u"Textures\\sand")));
        EXPECT_EQ(CountLogged(3, "Cannot load Textures\\sand"), 0);
        EXPECT_EQ(manager->FinishBackgroundLoads(), 0u);

        manager->Forget(grassPath);
    }
}

// Loads still running when the manager goes are waited for and dropped.
TEST_F(ZrTextureTest, TheManagerWaitsForItsBackgroundLoadsWhenItGoes)
{
    WriteBytes("grass.dds", EnDdsTestFile().Build());
    ZrTestWorkersScope workers;
    ASSERT_TRUE(workers.Start());
    ZrRefPtr<ZrTexture> grass =
        ZrTextureManager::Instance()->LoadTextureAsync(ZrPath(u"Textures\\grass"), nullptr, -1);
    ASSERT_TRUE(grass);
    ZrTextureManager::Destroy();
    EXPECT_EQ(PictureOf(grass.Get()).substr(0, 4), "1x1:");
    ZrTextureManager::Create();
}

// The scene files' texture policy: a name under the external texture folder is the texture manager's texture, shared
// by every file; a name with no file, an empty name and a policy without a manager answer nothing and log nothing.
// The background variant answers the stand-in at once, whose picture the finish puts in.
TEST_F(ZrTextureTest, TheSceneFilePolicyAnswersTheManagersTextures)
{
    WriteBytes("grass.dds", EnDdsTestFile().Build());
    WriteBytes("turf.dds", EnDdsTestFile().Build());
    ZrEsfManager::Create();
    ZrTextureManager* manager = ZrTextureManager::Instance();
    EnPointer<ZrEsfTexturePolicy> policy(new ZrEsfTexturePolicy);
    EnPointer<ZrEsfTexturePolicy> background(new ZrEsfTexturePolicy(true));
    EXPECT_FALSE(policy->IsBackground());
    EXPECT_TRUE(background->IsBackground());

    EnObject* grass = policy->GetTexture("grass.dds", nullptr);
    ZrRefPtr<ZrTexture> cached = manager->GetCachedTexture(ZrPath(u"Textures\\grass.dds"));
    ASSERT_TRUE(cached);
    EXPECT_EQ(grass, cached->GetEnTexture());
    EXPECT_EQ(policy->GetTexture("grass.dds", nullptr), grass);
    EXPECT_EQ(background->GetTexture("grass.dds", nullptr), grass);
    // Never the requester itself.
    EXPECT_EQ(policy->GetTexture("grass.dds", grass), nullptr);
    EXPECT_EQ(policy->GetTexture("rock.dds", nullptr), nullptr);
    EXPECT_EQ(policy->GetTexture("", nullptr), nullptr);
    EXPECT_EQ(background->GetTexture("rock.dds", nullptr), nullptr);
    EXPECT_EQ(manager->GetBackgroundLoadCount(), 0u);
    EXPECT_EQ(CountLogged(3, "rock"), 0);

    EnObject* turf = background->GetTexture("turf.dds", nullptr);
    ASSERT_NE(turf, nullptr);
    EXPECT_EQ(manager->GetBackgroundLoadCount(), 1u);
    EXPECT_EQ(background->GetTexture("turf.dds", nullptr), turf);
    EXPECT_EQ(manager->FinishBackgroundLoads(), 1u);
    EXPECT_EQ(PictureOf(manager->GetCachedTexture(ZrPath(u"Textures\\turf.dds")).Get()),
              PictureOf(cached.Get()));

    // A scene file naming the texture by file shares the manager's; one naming a file nobody has keeps its own.
    const bool preload = EnSourceTexture::ms_bPreloadRendererData;
    EnSourceTexture::ms_bPreloadRendererData = false;
    EnPointer<EnSourceTexture> spNamed(EnSourceTexture::Create("grass.dds", EnTexture::FormatPreferences()));
    EnPointer<EnSourceTexture> spMissing(EnSourceTexture::Create("rock.dds", EnTexture::FormatPreferences()));
    EnSourceTexture::ms_bPreloadRendererData = preload;
    const std::vector<u8> scene = EnSaveObjects({spNamed, spMissing});
    WriteFile(Work() / "scene.esf", std::string(scene.begin(), scene.end()));
    ZrRefPtr<ZrEsf> esf = ZrEsfManager::Find(ZrPath(u"scene.esf"));
    ASSERT_TRUE(esf);
    ASSERT_EQ(esf->GetObjectCount(), 2u);
    EXPECT_EQ(esf->GetObjectAt(0), grass);
    auto* missing = EnDynamicCast<EnSourceTexture>(esf->GetObjectAt(1));
    ASSERT_NE(missing, nullptr);
    EXPECT_STREQ(missing->GetFileName().GetString(), "rock.dds");
    esf = nullptr;

    ZrEsfManager::Destroy();
    ZrTextureManager::Destroy();
    EXPECT_EQ(policy->GetTexture("grass.dds", nullptr), nullptr);
    ZrTextureManager::Create();
}
