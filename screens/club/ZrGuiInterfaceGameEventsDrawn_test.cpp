// The tips' wide box drawn on the OpenGL device offscreen at its stage's size (1024 x 576): a caption longer than
// its box goes on in lines inside the box; no ink runs past the box's right edge towards the window's border.
#include "screens/club/ZrGuiInterfaceGameEvents.h"

#include "core/ZrXmlDocManager.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrHudTestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The bundled boxes, their movies read from the game data and drawn.
class DrawnTipBoxes : public ZrGuiInterfaceGameEvents
{
public:
    bool Initialise() override
    {
        const bool loaded = ZrGuiInterfaceGameEvents::Initialise();
        OnLevelLoaded();
        return loaded;
    }
    ZrGuiMovie* Wide() const { return m_kWideMovie.Get(); }
};

class TipBoxDrawnTest : public ZrGuiGameFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrGuiGameFixture::SetUp();
        const std::string source = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : ZR_TEST_POP_UP_BOX_FILES)
            WriteFile(Work() / file, ReadFile(source + "/" + file));
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    void TearDown() override
    {
        if (m_kBoxes)
            ZrGuiManager::Get()->CloseInterface(m_kBoxes.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kBoxes = nullptr;
        ZrGuiGameFixture::TearDown();
    }
    // Whether the pixel differs from the fill by more than 12 in a channel (the picture is BGRA).
    static bool Inked(const EnPixelData* picture, u32 x, u32 y, const u8* fill)
    {
        const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
        return std::abs(p[0] - fill[0]) > 12 || std::abs(p[1] - fill[1]) > 12 || std::abs(p[2] - fill[2]) > 12;
    }

    ZrRefPtr<DrawnTipBoxes> m_kBoxes;
};
} // namespace

TEST_F(TipBoxDrawnTest, ALongCaptionIsDrawnInLinesInsideItsBox)
{
    m_kBoxes = new DrawnTipBoxes();
    ZrGuiManager::Get()->OpenInterface(m_kBoxes.Get());
    Pass();
    ASSERT_EQ(m_kBoxes->GetStatus(), ZrGuiInterface::COMPLETED);
    ZrGameEventInfo tip;
    tip.m_strTitle = ZrString8("Morning training");
    tip.m_kPageTexts = {ZrString8("The morning session starts on the main pitch at nine: the goalkeepers work on their "
                                  "handling, the defenders on their heading and the forwards on their finishing.")};
    m_kBoxes->Queue(ZrGuiInterfaceGameEvents::KIND_TUTORIAL_TIP, tip);
    m_kBoxes->Update();
    ASSERT_TRUE(m_kBoxes->IsPopUpShown());
    for (int i = 0; i < 3; ++i)
        Pass();
    ASSERT_TRUE(m_kBoxes->Wide()->GetFlashMovie()->IsVisible());
    EnPointer<EnPixelData> picture = Frame("tip_long_caption.png");
    ASSERT_NE(picture.Get(), nullptr);
    ASSERT_EQ(picture->GetWidth(), 1024u);

    // The caption's box on the stage (the window at 112, 168; the box at 288, 48 in it, 496 x 136) and the window's
    // inner right edge (800 wide, a border of 2).
    const u32 left = 400, top = 216, right = 896, bottom = 352, windowRight = 910;
    // The window's fill, read in the box's bottom right corner, where no line reaches.
    const u8* fill = picture->GetPixels() + ((bottom - 3) * picture->GetWidth() + right - 3) * 4;
    EXPECT_FALSE(PixelIs(picture.Get(), right - 3, bottom - 3, 0x000000)) << "the window is drawn";
    // The caption's lines: bands of rows holding ink inside the box.
    std::vector<std::pair<u32, u32>> bands;
    bool in = false;
    for (u32 y = top; y < bottom; ++y) {
        bool any = false;
        for (u32 x = left; x < right && !any; ++x)
            any = Inked(picture.Get(), x, y, fill);
        if (any && !in)
            bands.push_back({y, y});
        if (any)
            bands.back().second = y;
        in = any;
    }
    ASSERT_GE(bands.size(), 2u) << "the caption stands in one line";
    EXPECT_LE(bands.size(), 4u);
    for (const auto& band : bands)
        EXPECT_LE(band.second - band.first, 24u) << "a line of the style's 16 px size at " << band.first;
    // Nothing between the box's right edge and the window's border, where a line that ran on would go.
    u32 beyond = 0;
    for (u32 y = top; y < bottom; ++y)
        for (u32 x = right + 1; x < windowRight; ++x)
            beyond += Inked(picture.Get(), x, y, fill);
    EXPECT_EQ(beyond, 0u) << "ink right of the caption's box";
}
