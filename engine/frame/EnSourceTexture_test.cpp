// EnSourceTexture stream tests: the record's fields and their order in the file, a round trip with and without
// persistent data, and the create function the frame library registers.
#include "engine/frame/EnSourceTexture.h"

#include "engine/main/EnNode.h"
#include "engine/main/EnPersistentSrcTextureRendererData.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
class EnSourceTextureStreamTest : public testing::Test
{
protected:
    void SetUp() override { EnFrameSDM::Init(); }

    EnTestEngineScope m_kEngine;
};

EnSourceTexture* LoadedTexture(EnStream& kStream, const std::vector<u8>& kFile)
{
    if (!EnLoadObjects(kStream, kFile) || kStream.GetObjectCount() != 1)
        return nullptr;
    return EnDynamicCast<EnSourceTexture>(kStream.GetObjectAt(0));
}
} // namespace

TEST_F(EnSourceTextureStreamTest, ANamedTextureKeepsItsNameAndPreferences)
{
    const EnTexture::FormatPreferences kPrefs{EnTexture::LAYOUT_COMPRESSED, EnTexture::ALPHA_FORMAT_SMOOTH,
                                              EnTexture::MIPMAP_YES};
    EnPointer<EnSourceTexture> spTexture(EnSourceTexture::Create("Textures\\grass.dds", kPrefs));
    spTexture->SetStatic(false);
    spTexture->SetLoadDirect(true);
    const std::vector<u8> kFile = EnSaveObjects({spTexture});
    ASSERT_FALSE(kFile.empty());
    // Layout, mipmap format, alpha format (in that order), then the static, load-direct and persistent flags.
    EnBytes kTail;
    kTail.Put(u32(0xFFFFFFFF)).Put(u32(3)).Put(u32(1)).Put(u32(2)).Put(u8(0)).Put(u8(1)).Put(u8(0));
    EXPECT_NE(std::search(kFile.begin(), kFile.end(), kTail.m_k.begin(), kTail.m_k.end()), kFile.end());

    EnStream kStream;
    EnSourceTexture* pkLoaded = LoadedTexture(kStream, kFile);
    ASSERT_TRUE(pkLoaded) << kStream.GetLastErrorMessage();
    EXPECT_STREQ(pkLoaded->GetFileName().GetString(), "Textures\\grass.dds");
    EXPECT_EQ(pkLoaded->GetFormatPreferences().m_eAlphaFmt, u32(EnTexture::ALPHA_FORMAT_SMOOTH));
    EXPECT_EQ(pkLoaded->GetFormatPreferences().m_eMipMapped, u32(EnTexture::MIPMAP_YES));
    EXPECT_FALSE(pkLoaded->GetStatic());
    EXPECT_TRUE(pkLoaded->GetLoadDirect());
    EXPECT_EQ(pkLoaded->GetLinkedData(), nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(spTexture));
}

TEST_F(EnSourceTextureStreamTest, PersistentDataTravelsAsTheLinkedObject)
{
    EnPointer<EnSourceTexture> spTexture(EnSourceTexture::Create("kit.dds", EnTexture::FormatPreferences()));
    EnPointer<EnPersistentSrcTextureRendererData> spData(new EnPersistentSrcTextureRendererData);
    // One 2 x 2 level of 4 bytes per texel.
    spData->AllocateData(1, 1, 16);
    spData->SetBytesPerPixel(4);
    spData->GetWidths()[0] = spData->GetHeights()[0] = 2;
    spData->GetOffsets()[0] = 0;
    spData->GetOffsets()[1] = 16;
    spData->SetSecondSize(16);
    spTexture->SetLinkedData(spData, true);
    EnStream kStream;
    EnSourceTexture* pkLoaded = LoadedTexture(kStream, EnSaveObjects({spTexture}));
    ASSERT_TRUE(pkLoaded) << kStream.GetLastErrorMessage();
    EXPECT_TRUE(pkLoaded->GetPersistent());
    EXPECT_TRUE(EnDynamicCast<EnPersistentSrcTextureRendererData>(pkLoaded->GetLinkedData()));
    EXPECT_TRUE(pkLoaded->IsEqual(spTexture));
}

TEST_F(EnSourceTextureStreamTest, ALinkToAnythingButPersistentDataIsDropped)
{
    // A texture marked persistent whose link names a node, beside a plain one: neither keeps a link.
    EnPointer<EnSourceTexture> spNode(EnSourceTexture::Create("a.dds", EnTexture::FormatPreferences()));
    spNode->SetLinkedData(new EnNode, true);
    EnPointer<EnSourceTexture> spPlain(EnSourceTexture::Create("b.dds", EnTexture::FormatPreferences()));
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({spNode, spPlain})));
    for (u32 i = 0; i < kStream.GetObjectCount(); ++i) {
        EnSourceTexture* pkLoaded = EnDynamicCast<EnSourceTexture>(kStream.GetObjectAt(i));
        ASSERT_TRUE(pkLoaded);
        EXPECT_EQ(pkLoaded->GetLinkedData(), nullptr);
        EXPECT_FALSE(pkLoaded->GetPersistent());
    }
}

//-----------------------------------------------------------------------------
// Creation, renderer data and reading through the converter
//-----------------------------------------------------------------------------

#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnNoiseTexture.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/frame/EnSourceCubeMap.h"
#include "tests/EnEsfBuilder.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace
{
class EnSourceTextureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnFrameSDM::Init();
        static std::atomic<int> s_iCounter{0};
        std::random_device kRandom;
        m_kRoot = std::filesystem::temp_directory_path() /
                  ("btv_source_texture_" + std::to_string(kRandom()) + "_" + std::to_string(s_iCounter++));
        std::filesystem::create_directory(m_kRoot);
        m_spBefore = EnImageConverter::GetImageConverter();
        EnImageConverter::SetImageConverter(new EnDevImageConverter);
    }
    void TearDown() override
    {
        EnImageConverter::SetImageConverter(m_spBefore);
        std::error_code kError;
        std::filesystem::remove_all(m_kRoot, kError);
    }
    std::string Write(const char* pcName, const std::vector<u8>& k) const
    {
        std::ofstream kOut(m_kRoot / pcName, std::ios::binary);
        kOut.write(reinterpret_cast<const char*>(k.data()), std::streamsize(k.size()));
        return (m_kRoot / pcName).string();
    }

    EnTestEngineScope m_kEngine;
    std::filesystem::path m_kRoot;
    EnPointer<EnImageConverter> m_spBefore;
};

std::vector<u8> Tga1x1(u8 r, u8 g, u8 b)
{
    return {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0x20, b, g, r};
}
} // namespace

TEST_F(EnSourceTextureTest, CreationAsksTheCurrentRendererAndFailsWhenItRefuses)
{
    ASSERT_TRUE(EnSourceTexture::ms_bPreloadRendererData);
    ASSERT_EQ(EnRenderer::GetRenderer(), nullptr);
    EnPointer<EnSourceTexture> spNone(EnSourceTexture::Create("a/b//c.tga", EnTexture::ms_kDefaultPreferences));
    ASSERT_TRUE(spNone);
    EXPECT_EQ(spNone->GetRendererData(), nullptr);
    EXPECT_STREQ(spNone->GetFileName().GetString(), "a\\b\\c.tga");
    EXPECT_STREQ(spNone->GetPlatformFileName().GetString(), "a\\b\\c.tga");
    EXPECT_EQ(spNone->GetWidth(), 0u);

    EnPointer<EnRecordingRenderer> spRenderer(new EnRecordingRenderer(8, 8));
    EnPointer<EnSourceTexture> spAccepted(EnSourceTexture::Create("a.tga", EnTexture::ms_kDefaultPreferences, true));
    ASSERT_TRUE(spAccepted);
    EXPECT_TRUE(spAccepted->GetLoadDirect());
    EXPECT_EQ(spRenderer->GetSourceTextureCalls(), 1u);
    spRenderer->SetSourceTextureAnswer(false);
    const u32 uTextures = EnTexture::GetListCount();
    EXPECT_FALSE(EnSourceTexture::Create("a.tga", EnTexture::ms_kDefaultPreferences));
    EnPointer<EnPixelData> spData(new EnPixelData(1, 1, EnPixelFormat::RGBA32, 1, 1));
    EXPECT_FALSE(EnSourceTexture::Create(spData, EnTexture::ms_kDefaultPreferences));
    EXPECT_EQ(spData->GetRefCount(), 1u);
    EXPECT_EQ(EnTexture::GetListCount(), uTextures);
    EnSourceTexture::ms_bPreloadRendererData = false;
    EXPECT_TRUE(EnPointer<EnSourceTexture>(EnSourceTexture::Create("a.tga", EnTexture::ms_kDefaultPreferences)));
    EnSourceTexture::ms_bPreloadRendererData = true;
}

// A thread that defers (nested scopes too) asks the renderer nothing and keeps the pixels it made; other threads, and
// this one once the scopes end, preload as before.
TEST_F(EnSourceTextureTest, AThreadThatDefersKeepsItsPixelsAndAsksTheRendererNothing)
{
    EnPointer<EnRecordingRenderer> spRenderer(new EnRecordingRenderer(8, 8));
    EnPointer<EnPixelData> spData(new EnPixelData(1, 1, EnPixelFormat::RGBA32, 1, 1));
    {
        EnSourceTexture::DeferRendererDataScope kDefer;
        {
            EnSourceTexture::DeferRendererDataScope kNested;
            EXPECT_FALSE(EnSourceTexture::IsPreloading());
        }
        EXPECT_FALSE(EnSourceTexture::IsPreloading());
        EnPointer<EnSourceTexture> sp(EnSourceTexture::Create(spData, EnTexture::ms_kDefaultPreferences));
        ASSERT_TRUE(sp);
        EXPECT_EQ(spRenderer->GetSourceTextureCalls(), 0u);
        EXPECT_EQ(sp->GetPixelData(), spData.Get());
        bool bOther = false;
        std::thread([&bOther] { bOther = EnSourceTexture::IsPreloading(); }).join();
        EXPECT_TRUE(bOther);
    }
    EXPECT_TRUE(EnSourceTexture::IsPreloading());
    EXPECT_TRUE(EnPointer<EnSourceTexture>(EnSourceTexture::Create(spData, EnTexture::ms_kDefaultPreferences)));
    EXPECT_EQ(spRenderer->GetSourceTextureCalls(), 1u);
}

TEST_F(EnSourceTextureTest, PixelsAreReadOnDemandAndDroppedOnceTheRendererHoldsTheImage)
{
    const std::string kName = Write("kit.tga", Tga1x1(10, 20, 30));
    EnPointer<EnSourceTexture> sp(EnSourceTexture::Create(kName.c_str(), EnTexture::ms_kDefaultPreferences));
    ASSERT_TRUE(sp);
    EXPECT_FALSE(sp->HasPixelData());
    sp->LoadPixelDataFromFile();
    ASSERT_TRUE(sp->HasPixelData());
    EXPECT_EQ(sp->GetWidth(), 1u);
    EXPECT_EQ(sp->GetPixelData()->GetPixels(0)[0], 10);
    EXPECT_EQ(sp->GetPixelFormat(), EnPixelFormat::RGB24);

    EnPointer<EnSourceTexture> spMissing(
        EnSourceTexture::Create((m_kRoot / "none.tga").string().c_str(), EnTexture::ms_kDefaultPreferences));
    spMissing->LoadPixelDataFromFile();
    EXPECT_FALSE(spMissing->HasPixelData());

    // With renderer data the static texture lets its pixels go; the renderer's size answers then.
    sp->SetRendererData(new EnTexture::RendererData(64, 32));
    EXPECT_TRUE(sp->CreateRendererData());
    EXPECT_FALSE(sp->HasPixelData());
    EXPECT_EQ(sp->GetWidth(), 64u);
}

TEST_F(EnSourceTextureTest, SavingWritesTheExternalFlagAndTheLink)
{
    EnPointer<EnSourceTexture> spNamed(EnSourceTexture::Create("grass.dds", EnTexture::ms_kDefaultPreferences));
    EnPointer<EnPixelData> spPixels(new EnPixelData(2, 2, EnPixelFormat::RGBA32, 1, 1));
    EnPointer<EnSourceTexture> spHolding(EnSourceTexture::Create(spPixels, EnTexture::ms_kDefaultPreferences));
    // Named: external 1, the name's string index 0, no link.
    EnBytes kExternal;
    kExternal.Put(u8(1)).Put(u32(0)).Put(u32(0xFFFFFFFF)).Put(u32(6));
    const std::vector<u8> kOne = EnSaveObjects({spNamed});
    EXPECT_NE(std::search(kOne.begin(), kOne.end(), kExternal.m_k.begin(), kExternal.m_k.end()), kOne.end());
    // Holding pixels: external 0, no name, the link to object 1 (the pixel data).
    EnBytes kInternal;
    kInternal.Put(u8(0)).Put(u32(0xFFFFFFFF)).Put(u32(1)).Put(u32(6));
    const std::vector<u8> kTwo = EnSaveObjects({spHolding});
    EXPECT_NE(std::search(kTwo.begin(), kTwo.end(), kInternal.m_k.begin(), kInternal.m_k.end()), kTwo.end());
}

TEST_F(EnSourceTextureTest, OlderFilesLackTheLaterFlags)
{
    struct Row
    {
        u32 uVersion;
        bool bLoadDirect, bPersistentByte;
    };
    // Files up to 10.1.0.102 would lack the load-direct hint too, but the stream refuses anything before
    // 10.1.0.114 as too old.
    const Row akRows[] = {
        {EnStreamVersion(10, 1, 0, 114), true, false},
        {EnStreamVersion(20, 1, 0, 3), true, false},
        {EnStreamVersion(20, 1, 0, 4), true, true},
    };
    for (const Row& k : akRows) {
        EnEsfBuilder b;
        b.NamedPart(k.uVersion);
        // Not external, no name (inline length 0 or no table index), no link.
        b.U8(0);
        if (k.uVersion > EnStreamVersion(20, 1, 0, 0))
            b.U32(0xFFFFFFFF);
        else
            b.U32(0);
        b.U32(0xFFFFFFFF).U32(EnTexture::LAYOUT_COLOR_32).U32(EnTexture::MIPMAP_NO).U32(EnTexture::ALPHA_FORMAT_NONE);
        b.U8(0);
        if (k.bLoadDirect)
            b.U8(1);
        if (k.bPersistentByte)
            b.U8(1);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, EnEsfBuilder::File(k.uVersion, {{"EnSourceTexture", b.m_kBytes}})))
            << std::hex << k.uVersion << " " << kStream.GetLastErrorMessage();
        auto* pk = EnDynamicCast<EnSourceTexture>(kStream.GetObjectAt(0));
        ASSERT_TRUE(pk);
        EXPECT_EQ(pk->GetLoadDirect(), k.bLoadDirect) << std::hex << k.uVersion;
        // A persistent flag without persistent data linked does not stay set.
        EXPECT_FALSE(pk->GetPersistent());
        EXPECT_FALSE(pk->GetStatic());
        EXPECT_EQ(pk->GetFormatPreferences().m_ePixelLayout, u32(EnTexture::LAYOUT_COLOR_32));
        EXPECT_EQ(pk->GetFormatPreferences().m_eMipMapped, u32(EnTexture::MIPMAP_NO));
    }
}

TEST_F(EnSourceTextureTest, TexturesOfOneFileNamingOneImageBecomeLinksToTheFirst)
{
    const std::string kName = Write("crest.tga", Tga1x1(1, 2, 3));
    EnPointer<EnSourceTexture> spA(EnSourceTexture::Create(kName.c_str(), EnTexture::ms_kDefaultPreferences));
    EnPointer<EnSourceTexture> spB(EnSourceTexture::Create(kName.c_str(), EnTexture::ms_kDefaultPreferences));
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({spA, spB})));
    ASSERT_EQ(kStream.GetObjectCount(), 2u);
    EXPECT_EQ(kStream.GetObjectAt(0), kStream.GetObjectAt(1));
    EXPECT_EQ(kStream.GetTexture(EnDynamicCast<EnSourceTexture>(kStream.GetObjectAt(0))->GetPlatformFileName().GetString(),
                                 nullptr),
              kStream.GetObjectAt(0));
}

// The texture standing in for the second one links in its place and reads the second one's links, so the objects
// after it link as they were saved.
TEST_F(EnSourceTextureTest, ObjectsAfterATextureNamedTwiceLinkAsSaved)
{
    const std::string kName = Write("crest.tga", Tga1x1(1, 2, 3));
    for (bool bExternal : {false, true}) {
        EnPointer<EnSourceTexture> spA(EnSourceTexture::Create(kName.c_str(), EnTexture::ms_kDefaultPreferences));
        EnPointer<EnSourceTexture> spB(EnSourceTexture::Create(kName.c_str(), EnTexture::ms_kDefaultPreferences));
        if (!bExternal) {
            spA->SetPixelData(new EnPixelData(1, 1, EnPixelFormat::RGBA32));
            spB->SetPixelData(new EnPixelData(1, 1, EnPixelFormat::RGBA32));
        }
        EnPointer<EnNode> spRoot(new EnNode);
        spRoot->SetName("Root");
        EnPointer<EnNode> spChild(new EnNode);
        spChild->SetName("Child");
        spRoot->AttachChild(spChild);
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({spA, spB, spRoot}))) << bExternal;
        ASSERT_EQ(kStream.GetObjectCount(), 3u) << bExternal;
        EXPECT_EQ(kStream.GetObjectAt(0), kStream.GetObjectAt(1)) << bExternal;
        EnNode* pkRoot = EnDynamicCast<EnNode>(kStream.GetObjectAt(2));
        ASSERT_TRUE(pkRoot) << bExternal;
        ASSERT_EQ(pkRoot->GetChildCount(), 1u) << bExternal;
        ASSERT_TRUE(pkRoot->GetAt(0)) << bExternal;
        EXPECT_STREQ(pkRoot->GetAt(0)->GetName().GetString(), "Child") << bExternal;
    }
}

TEST_F(EnSourceTextureTest, NoiseTexturesHalveEachLevelAndRepeatForASeed)
{
    EnPointer<EnNoiseTexture> sp(EnNoiseTexture::Create(128, 0, 0));
    ASSERT_TRUE(sp);
    EnPixelData* pk = sp->GetPixelData();
    ASSERT_TRUE(pk);
    EXPECT_EQ(pk->GetNumMipmapLevels(), 8u);
    EXPECT_EQ(pk->GetWidth(7), 1u);
    EXPECT_EQ(pk->GetPixelFormat(), EnPixelFormat::I8);
    EXPECT_EQ(sp->GetFormatPreferences().m_ePixelLayout, u32(EnTexture::LAYOUT_SINGLE_8));
    EXPECT_STREQ(sp->GetRTTI()->GetName(), "EnNoiseTexture");
    EnPointer<EnNoiseTexture> spAgain(EnNoiseTexture::Create(128, 0, 0));
    EXPECT_TRUE(spAgain->GetPixelData()->IsEqual(pk));
    EnPointer<EnNoiseTexture> spOther(EnNoiseTexture::Create(128, 1, 0));
    EXPECT_FALSE(spOther->GetPixelData()->IsEqual(pk));
    // Every texel of level 1 is one of its block's four.
    const u8* p0 = pk->GetPixels(0);
    const u8* p1 = pk->GetPixels(1);
    u32 uSpread = 0;
    for (u32 y = 0; y < 64; ++y)
        for (u32 x = 0; x < 64; ++x) {
            const u8 u = p1[y * 64 + x];
            const u8* q = p0 + 2 * y * 128 + 2 * x;
            EXPECT_TRUE(u == q[0] || u == q[1] || u == q[128] || u == q[129]);
            uSpread |= u;
        }
    EXPECT_EQ(uSpread, 0xFFu);
    EXPECT_FALSE(EnNoiseTexture::Create(100, 0, 0));
    EXPECT_TRUE(EnPointer<EnNoiseTexture>(EnNoiseTexture::Create(100, 0, 2)));
    EXPECT_STREQ(EnNoiseTexture::ms_kGreyscaleNoiseName.GetString(), "GreyscaleNoise");
}

TEST_F(EnSourceTextureTest, CubeFacesMustAgree)
{
    EnPointer<EnPixelData> aspFaces[6];
    EnPixelData* apk[6];
    for (u32 f = 0; f < 6; ++f) {
        aspFaces[f] = new EnPixelData(2, 2, EnPixelFormat::RGBA32, 2, 1);
        std::fill(aspFaces[f]->GetPixels(0), aspFaces[f]->GetPixels(0) + aspFaces[f]->GetFaceSize(), u8(f + 1));
        apk[f] = aspFaces[f];
    }
    EnPointer<EnPixelData> spCube(EnSourceCubeMap::AssembleFaces(apk));
    ASSERT_TRUE(spCube);
    EXPECT_EQ(spCube->GetNumFaces(), 6u);
    EXPECT_EQ(spCube->GetNumMipmapLevels(), 2u);
    EXPECT_EQ(spCube->GetPixels(1, 5)[0], 6);
    EXPECT_EQ(spCube->GetPixels(0, 2)[15], 3);
    EnPointer<EnPixelData> spSmall(new EnPixelData(1, 1, EnPixelFormat::RGBA32, 1, 1));
    EnPointer<EnPixelData> spFewer(new EnPixelData(2, 2, EnPixelFormat::RGBA32, 1, 1));
    EnPointer<EnPixelData> spOther(new EnPixelData(2, 2, EnPixelFormat::BGRA32, 2, 1));
    for (EnPixelData* pkOdd : {static_cast<EnPixelData*>(spSmall), static_cast<EnPixelData*>(spFewer),
                               static_cast<EnPixelData*>(spOther), static_cast<EnPixelData*>(nullptr)}) {
        apk[3] = pkOdd;
        EXPECT_FALSE(EnSourceCubeMap::AssembleFaces(apk));
    }
}
