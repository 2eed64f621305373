// Colour page and colour model tests: 5-6-5 storage round trips, alpha out of the distance, the outline's extra
// transparent entry that switches the outline off, the logo outline that is off, the player's turn to the edited
// part and back, and Back that keeps the working code after previews.
#include "screens/frontend/ZrGuiMainMenuCustomizeColorSubWindow.h"

#include "gui/ZrGuiColorPicker.h"
#include "tests/ZrKitEditorPagesFixture.h"

#include <gtest/gtest.h>

namespace
{
using ColorPage = ZrGuiMainMenuCustomizeColorSubWindow;

class ColorPageTest : public ZrKitEditorPagesFixture
{
protected:
    void SetUp() override
    {
        ZrKitEditorPagesFixture::SetUp();
        m_pPage = AddEditorPage<ColorPage>(ColorPage::KIND);
        StartPages(1);
    }
    void Edit(u32 portion, i32 layer)
    {
        Params().SetEditedPortion(portion);
        Params().SetEditedLayer(layer);
    }
    ColorPage* m_pPage = nullptr;
};
} // namespace

// A colour written into a code reads back as its 5-6-5 value widened again; the grid's own colours are exact.
TEST(ColorModel, CodesStoreColoursAsFiveSixFive)
{
    using Code = ZrKitEditorPlayerEntityComponent::GenerationCode;
    const struct
    {
        ZrColorAlpha m_kIn;
        u16 m_uStored;
        ZrColorAlpha m_kOut;
    } rows[] = {
        {ZrColorAlpha(1, 0, 0, 1), 0xF800, ZrColorAlpha(1, 0, 0, 1)},
        {ZrColorAlpha(0, 1, 0, 0), 0x07E0, ZrColorAlpha(0, 1, 0, 1)},
        {ZrColorAlpha(1, 1, 1, 1), 0xFFFF, ZrColorAlpha(1, 1, 1, 1)},
        {ZrColorAlpha(0.5f, 0.5f, 0.5f, 1), 0x7BEF, ZrColorAlpha(123 / 255.0f, 125 / 255.0f, 123 / 255.0f, 1)},
    };
    for (const auto& row : rows) {
        Code code;
        code.SetColor(3, row.m_kIn);
        EXPECT_EQ(code.GetValueFromBuffer(Code::FIRST_COLOR_BIT + 48, 16), row.m_uStored);
        const ZrColorAlpha out = code.GetColor(3);
        EXPECT_NEAR(out.m_fR, row.m_kOut.m_fR, 1e-6f);
        EXPECT_NEAR(out.m_fG, row.m_kOut.m_fG, 1e-6f);
        EXPECT_NEAR(out.m_fB, row.m_kOut.m_fB, 1e-6f);
        EXPECT_EQ(out.m_fA, 1.0f);
        // Snapped to the grid, a colour survives the round trip unchanged.
        std::vector<ZrColorAlpha> snapped = {row.m_kIn};
        ZrGuiMainMenuKitEditorSubWindow::SnapColorsTo565(snapped);
        code.SetColor(4, snapped[0]);
        EXPECT_EQ(code.GetValueFromBuffer(Code::FIRST_COLOR_BIT + 64, 16), row.m_uStored);
    }
}

// Alpha is not a colour difference; below 0.8 is similar.
TEST(ColorModel, AlphaDoesNotCountAndSimilarIsBelowPointEight)
{
    EXPECT_EQ(ZrKitColorClash::Distance(ZrColor(0.2f, 0.4f, 0.6f), ZrColor(0.2f, 0.4f, 0.6f)), 0.0f);
    EXPECT_TRUE(ZrGuiMainMenuKitEditorSubWindow::IsSimilarColor(ZrColorAlpha(0.2f, 0.4f, 0.6f, 1),
                                                                ZrColorAlpha(0.2f, 0.4f, 0.6f, 0)));
    const std::vector<ZrColorAlpha> palette = {ZrColorAlpha(0, 0, 0, 0), ZrColorAlpha(0, 0, 0, 1)};
    EXPECT_EQ(ZrGuiMainMenuKitEditorSubWindow::FindNearestColor(palette, ZrColorAlpha(0, 0, 0, 1)), 0u)
        << "colours differing only in alpha tie: the first wins";
    EXPECT_FALSE(ZrGuiMainMenuKitEditorSubWindow::IsSimilarColor(ZrColorAlpha(1, 1, 1, 1), ZrColorAlpha(0, 0, 0, 1)));
}

TEST_F(ColorPageTest, TheShirtOutlineOffersTransparentWhichSwitchesTheOutlineOff)
{
    Edit(0, ColorPage::LAYER_BASE);
    Open(m_pPage, "colorsAnimationManager");
    EXPECT_EQ(m_pPage->GetPalette().size(), 4u);
    m_pPage->Close(0, true);

    KitCode kit = CurrentKit();
    kit.SetTextOutline(0, ZrColorAlpha(0, 0, 1, 1));
    Params().SetCurrentKit(kit.m_auData);
    ASSERT_EQ(CurrentKit().GetValueFromBuffer(KitCode::SHIRT_OUTLINE_BIT, 1), 1u);
    Edit(0, ColorPage::LAYER_OUTLINE);
    Open(m_pPage, "colorsAnimationManager");
    ASSERT_EQ(m_pPage->GetPalette().size(), 5u);
    EXPECT_EQ(m_pPage->GetColorIndex(), 1u) << "the blue outline shows blue";
    EXPECT_EQ(ZrGuiColorPicker::PaletteText(m_pPage->GetPalette()), ZrString16(u"0xFF0000,0xFF,0xFFFFFF,0x0,-1"));
    m_pPage->OnColorChosen(4);
    EXPECT_EQ(PlayerComponent()->GetGenerationCode().GetValueFromBuffer(KitCode::SHIRT_OUTLINE_BIT, 1), 0u)
        << "the preview shows the outline off";
    EXPECT_EQ(CurrentKit().GetValueFromBuffer(KitCode::SHIRT_OUTLINE_BIT, 1), 1u) << "not written before Confirm";
    Click(m_pPage->GetFooterButton(ColorPage::BUTTON_CONFIRM));
    EXPECT_EQ(CurrentKit().GetValueFromBuffer(KitCode::SHIRT_OUTLINE_BIT, 1), 0u);
    EXPECT_EQ(m_pPage->Update(), 25);
}

TEST_F(ColorPageTest, ALogoOutlineThatIsOffReadsTransparentAndConfirmSwitchesItOn)
{
    LogoCode logo = CurrentLogo();
    logo.SetValueToBuffer(LogoCode::OUTLINE_BIT, 4, LogoCode::NO_OUTLINE);
    Params().SetCurrentLogo(logo.m_auData);
    EXPECT_EQ(CurrentLogo().GetOutline().m_fA, 0.0f);
    Edit(3, ColorPage::LAYER_OUTLINE);
    Open(m_pPage, "colorsAnimationManager");
    EXPECT_EQ(m_pPage->GetMode(), ColorPage::MODE_LOGO);
    EXPECT_EQ(m_pPage->GetPalette().size(), 4u) << "no transparent entry for the logo";
    EXPECT_EQ(m_pPage->GetColorIndex(), 3u) << "transparent black is nearest to black";
    Click(m_pPage->GetFooterButton(ColorPage::BUTTON_CONFIRM));
    EXPECT_EQ(CurrentLogo().GetValueFromBuffer(LogoCode::OUTLINE_BIT, 4), LogoCode::OUTLINE_SLOT);
    EXPECT_EQ(m_pPage->Update(), 20);
}

TEST_F(ColorPageTest, TheShirtTurnsThePlayerToItsBackUntilThePageCloses)
{
    Edit(0, ColorPage::LAYER_BASE);
    Open(m_pPage, "colorsAnimationManager");
    EXPECT_EQ(m_kPlayer->m_uViewKind, ZrKitEditorPlayerEntity::VIEW_BACK);
    m_pPage->Close(0, false);
    EXPECT_EQ(m_kPlayer->m_uViewKind, 0u);
    Edit(1, ColorPage::LAYER_TEXT);
    Open(m_pPage, "colorsAnimationManager");
    EXPECT_EQ(m_kPlayer->m_uViewKind, ZrKitEditorPlayerEntity::VIEW_SIDE);
}

TEST_F(ColorPageTest, BackKeepsTheWorkingCodeAfterPreviews)
{
    Edit(2, ColorPage::LAYER_BASE);
    const KitCode before = CurrentKit();
    Open(m_pPage, "colorsAnimationManager");
    for (u32 k : {0u, 1u, 2u}) {
        m_pPage->OnColorChosen(k);
        EXPECT_TRUE(Same(PlayerComponent()->GetGenerationCode().GetColor(KitCode::SOCKS_SLOT), m_pPage->GetPalette()[k]));
    }
    Click(m_pPage->GetFooterButton(ColorPage::BUTTON_BACK));
    EXPECT_EQ(m_pPage->Update(), 25);
    EXPECT_TRUE(CurrentKit() == before);
}
