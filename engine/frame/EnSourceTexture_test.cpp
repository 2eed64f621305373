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
