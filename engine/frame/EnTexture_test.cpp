// EnTexture tests: the process-wide list under creation and destruction (also from four threads), the mipmap
// default, and the placeholder images with their colours, faces, cache and format.
#include "engine/frame/EnTexture.h"

#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSourceTexture.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace EnTextureTest
{
class EnTextureTest : public testing::Test
{
protected:
    void SetUp() override { EnFrameSDM::Init(); }

    EnTestEngineScope m_kEngine;
};

EnSourceTexture* Named(const char* pc)
{
    return EnSourceTexture::Create(pc, EnTexture::ms_kDefaultPreferences);
}

TEST_F(EnTextureTest, TheListKeepsHeadAndTailAcrossRemovals)
{
    const u32 uBefore = EnTexture::GetListCount();
    EnTexture* pkOldTail = EnTexture::GetListTail();
    {
        EnPointer<EnSourceTexture> spOnly(Named("a.tga"));
        EXPECT_EQ(EnTexture::GetListTail(), spOnly.Get());
        EXPECT_EQ(spOnly->GetListPrev(), pkOldTail);
    }
    EXPECT_EQ(EnTexture::GetListTail(), pkOldTail);
    if (uBefore == 0) {
        EXPECT_EQ(EnTexture::GetListHead(), nullptr);
        EXPECT_EQ(EnTexture::GetListTail(), nullptr);
    }
    EnPointer<EnSourceTexture> spFirst(Named("a.tga"));
    EnPointer<EnSourceTexture> spSecond(Named("b.tga"));
    EXPECT_EQ(spFirst->GetListNext(), spSecond.Get());
    EXPECT_EQ(spSecond->GetListPrev(), spFirst.Get());
    spFirst = nullptr;
    EXPECT_EQ(EnTexture::GetListTail(), spSecond.Get());
    EXPECT_EQ(spSecond->GetListPrev(), pkOldTail);
    if (uBefore == 0) {
        EXPECT_EQ(EnTexture::GetListHead(), spSecond.Get());
    }
    spSecond = nullptr;
    EXPECT_EQ(EnTexture::GetListCount(), uBefore);
}

TEST_F(EnTextureTest, FourThreadsCreateAndDestroyUnderTheListLock)
{
    const u32 uBefore = EnTexture::GetListCount();
    std::vector<std::thread> kThreads;
    for (u32 t = 0; t < 4; ++t)
        kThreads.emplace_back([] {
            for (u32 i = 0; i < 500; ++i) {
                EnPointer<EnSourceTexture> spA(Named("a.tga"));
                EnPointer<EnSourceTexture> spB(Named("b.tga"));
                spA = nullptr;
            }
        });
    for (std::thread& k : kThreads)
        k.join();
    EXPECT_EQ(EnTexture::GetListCount(), uBefore);
    EnCriticalSection& kLock = EnTexture::GetListLock();
    kLock.Lock();
    u32 n = 0;
    for (EnTexture* pk = EnTexture::GetListHead(); pk; pk = pk->GetListNext())
        ++n;
    kLock.Unlock();
    EXPECT_EQ(n, uBefore);
}

TEST_F(EnTextureTest, MipmapsFollowTheFormatAndTheDefaultSwitch)
{
    const bool bWas = EnTexture::ms_bMipmapByDefault;
    EnTexture::FormatPreferences k;
    EnTexture::ms_bMipmapByDefault = false;
    EXPECT_FALSE(EnTexture::WantsMipmaps(k));
    EnTexture::ms_bMipmapByDefault = true;
    EXPECT_TRUE(EnTexture::WantsMipmaps(k));
    k.m_eMipMapped = EnTexture::MIPMAP_NO;
    EXPECT_FALSE(EnTexture::WantsMipmaps(k));
    EnTexture::ms_bMipmapByDefault = false;
    k.m_eMipMapped = EnTexture::MIPMAP_YES;
    EXPECT_TRUE(EnTexture::WantsMipmaps(k));
    EnTexture::ms_bMipmapByDefault = bWas;
}

TEST_F(EnTextureTest, PlaceholdersAreCachedCheckersOfTheirCodesColours)
{
    struct Row
    {
        u32 uCode;
        u32 uA, uB; // RGBA32 as little-endian words
        u32 uFaces;
    };
    const Row akRows[] = {
        {0x80000005, 0xFFFF00FF, 0xFFFF00FF, 1}, {0x80000000, 0xFFFF00FF, 0xFFFF00FF, 1},
        {0x80000002, 0xFF00FF00, 0xFF0000FF, 6}, {0x80000001, 0xFFFF0000, 0xFF00FFFF, 1},
        {0x80000004, 0xFF0000FF, 0xFF00FFFF, 1}, {0x8000000B, 0xFF00FF00, 0xFFFFFF00, 6},
    };
    for (const Row& k : akRows) {
        EnPointer<EnPixelData> sp(EnTexture::GetPlaceholderPixelData(nullptr, k.uCode));
        ASSERT_TRUE(sp) << std::hex << k.uCode;
        EXPECT_EQ(sp->GetWidth(0), 32u);
        EXPECT_EQ(sp->GetNumFaces(), k.uFaces);
        EXPECT_EQ(sp->GetPixelFormat(), EnPixelFormat::RGBA32);
        auto Texel = [&](u32 uFace, u32 r, u32 c) {
            const u8* p = sp->GetPixels(0, uFace) + (r * 32 + c) * 4;
            return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
        };
        const u32 uLast = k.uFaces - 1;
        EXPECT_EQ(Texel(0, 0, 0), k.uA) << std::hex << k.uCode;
        EXPECT_EQ(Texel(uLast, 31, 31), k.uA);
        EXPECT_EQ(Texel(0, 0, 16), k.uB);
        EXPECT_EQ(Texel(uLast, 16, 15), k.uB);
        EXPECT_EQ(EnTexture::GetPlaceholderPixelData(nullptr, k.uCode), sp.Get());
    }
    EXPECT_FALSE(EnTexture::GetPlaceholderPixelData(nullptr, 0));
    EXPECT_FALSE(EnTexture::GetPlaceholderPixelData(nullptr, 5));
    EXPECT_FALSE(EnTexture::GetPlaceholderPixelData(nullptr, 0x8000000E));

    // A new format rebuilds: 16-bit magenta keeps red and blue at full width.
    EnPointer<EnPixelData> spOld(EnTexture::GetPlaceholderPixelData(nullptr, 0x80000005));
    EnTexture::SetPlaceholderFormat(EnPixelFormat::BGR565);
    EnPointer<EnPixelData> spNew(EnTexture::GetPlaceholderPixelData(nullptr, 0x80000005));
    ASSERT_TRUE(spNew);
    EXPECT_NE(spNew.Get(), spOld.Get());
    EXPECT_EQ(spNew->GetPixelFormat(), EnPixelFormat::BGR565);
    EXPECT_EQ(spNew->GetPixels(0)[0] | spNew->GetPixels(0)[1] << 8, 0xF81F);
    EnTexture::InitPlaceholders();

    // An installed generator answers instead.
    static EnPixelData* s_pkSeen = nullptr;
    EnTexture::SetPlaceholderGenerator([](EnTexture*, u32) { return s_pkSeen; });
    EnPointer<EnPixelData> spMine(new EnPixelData(1, 1, EnPixelFormat::RGBA32, 1, 1));
    s_pkSeen = spMine;
    EXPECT_EQ(EnTexture::GetPlaceholderPixelData(nullptr, 0x80000001), spMine.Get());
    EnTexture::SetPlaceholderGenerator(nullptr);
    EXPECT_NE(EnTexture::GetPlaceholderPixelData(nullptr, 0x80000001), spMine.Get());
}
} // namespace EnTextureTest
