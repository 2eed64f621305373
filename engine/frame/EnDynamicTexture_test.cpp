// EnDynamicTexture tests: the renderer's capability check, the device size, locking and the texture list.
#include "engine/frame/EnDynamicTexture.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
class EnDynamicTextureTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};
} // namespace

TEST_F(EnDynamicTextureTest, SidesThatAreNoPowerOfTwoNeedACapability)
{
    const EnTexture::FormatPreferences kPrefs{EnTexture::LAYOUT_COLOR_32, EnTexture::ALPHA_FORMAT_NONE,
                                              EnTexture::MIPMAP_NO};
    EXPECT_EQ(EnDynamicTexture::Create(64, 64, kPrefs, false), nullptr); // no renderer
    EnPointer<EnRecordingRenderer> spRenderer(new EnRecordingRenderer(32, 32));
    EXPECT_EQ(spRenderer->GetFlags(), 8u);
    struct Row
    {
        u32 uCaps, uWidth, uHeight;
        bool bCreated;
    };
    const Row ROWS[] = {{0, 300, 256, false}, {4, 300, 256, true}, {8, 300, 256, true},
                        {0, 256, 64, true},   {0, 0, 64, false},   {8, 0, 64, false}};
    for (const Row& r : ROWS) {
        spRenderer->SetCapabilities(r.uCaps);
        EnPointer<EnDynamicTexture> sp(EnDynamicTexture::Create(r.uWidth, r.uHeight, kPrefs, true));
        EXPECT_EQ(sp.Get() != nullptr, r.bCreated) << r.uCaps << " " << r.uWidth << "x" << r.uHeight;
        if (sp) {
            EXPECT_EQ(sp->GetWidth(), r.uWidth);
            EXPECT_EQ(sp->GetFormatPreferences().m_ePixelLayout, u32(EnTexture::LAYOUT_COLOR_32));
            EXPECT_TRUE(sp->GetFlag());
        }
    }
}

TEST_F(EnDynamicTextureTest, DeviceSizeLockAndList)
{
    EnPointer<EnRecordingRenderer> spRenderer(new EnRecordingRenderer(32, 32));
    spRenderer->SetRoundTextureSides(true);
    const u32 uBefore = EnTexture::GetListCount();
    EnPointer<EnDynamicTexture> sp(EnDynamicTexture::Create(300, 200, EnTexture::FormatPreferences(), false));
    ASSERT_NE(sp.Get(), nullptr);
    EXPECT_EQ(sp->GetWidth(), 512u);
    EXPECT_EQ(sp->GetHeight(), 256u);
    EXPECT_EQ(EnTexture::GetListCount(), uBefore + 1);

    i32 iPitch = -1;
    u8* pu = static_cast<u8*>(sp->Lock(iPitch));
    ASSERT_NE(pu, nullptr);
    EXPECT_EQ(iPitch, 512 * 4);
    pu[iPitch * 255 + 511 * 4 + 3] = 0xAB; // the last byte of the last row
    EXPECT_TRUE(sp->Unlock());
    sp = nullptr;
    EXPECT_EQ(EnTexture::GetListCount(), uBefore);

    // A device that cannot make the texture: nothing is left behind.
    spRenderer->SetMaxTextureSize(128);
    EXPECT_EQ(EnDynamicTexture::Create(256, 256, EnTexture::FormatPreferences(), false), nullptr);
    EXPECT_EQ(EnTexture::GetListCount(), uBefore);
}
