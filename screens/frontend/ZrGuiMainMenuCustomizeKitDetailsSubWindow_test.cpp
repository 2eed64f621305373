// Kit-type and kit-details page tests: the kit buttons choose the edited kit, the pattern groups' pages (16 give
// two, 15 one), a choice previewed then dropped by Back or stored by Confirm, no thumbnails without a layer, and the
// group setting read as numbers (bad pieces skipped).
#include "screens/frontend/ZrGuiMainMenuCustomizeKitDetailsSubWindow.h"

#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiLoadButton.h"
#include "tests/ZrKitEditorPagesFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Details = ZrGuiMainMenuCustomizeKitDetailsSubWindow;
using KitType = ZrGuiMainMenuCustomizeKitTypeSubWindow;

class KitDetailsTest : public ZrKitEditorPagesFixture
{
protected:
    // A shirt group of count patterns 10, 11, ...; the page opened on shirt layer 2.
    void Start(u32 count, i32 layer = 1)
    {
        std::string group;
        for (u32 i = 0; i < count; ++i)
            group += (i ? "," : "") + std::to_string(10 + i);
        SetText8("ZR_GUI_KIT_EDITOR_KIT_DETAIL_GROUP_0", group);
        SetText16("ZR_GUI_KIT_EDITOR_CUSTOMIZE_KIT_DETAILS_VIEW", u"%1 of %2");
        m_pPage = AddEditorPage<Details>(Details::KIND);
        StartPages(1);
        Params().SetEditedPortion(0);
        Params().SetEditedLayer(layer);
        Open(m_pPage, "kit2AnimationManager");
    }
    ZrGuiRadioKitIconButton* Slot(u32 n) { return Widget<ZrGuiRadioKitIconButton>(("modifyKitDetail" + std::to_string(n)).c_str()); }
    u32 ShownSlots()
    {
        u32 shown = 0;
        for (u32 n = 1; n <= Details::SLOTS; ++n)
            shown += Slot(n)->IsVisible() ? 1 : 0;
        return shown;
    }
    std::string PageText() { return ZrToUtf8(Widget<ZrGuiLabel>("modifyKit2DetailsPagesLabel")->GetText()).CStr(); }
    Details* m_pPage = nullptr;
};
} // namespace

TEST_F(KitDetailsTest, SixteenPatternsMakeTwoPagesTheSecondWithOneThumbnail)
{
    Start(16);
    EXPECT_EQ(ShownSlots(), 15u);
    EXPECT_EQ(PageText(), "1 of 2");
    EXPECT_TRUE(Widget<ZrGuiButton>("modifyKit2DetailsPrevBtn")->IsDisabledFlag());
    EXPECT_FALSE(Widget<ZrGuiButton>("modifyKit2DetailsNextBtn")->IsDisabledFlag());
    Click(Widget<ZrGuiButton>("modifyKit2DetailsNextBtn"));
    EXPECT_EQ(m_pPage->GetFirstVisible(), 15u);
    EXPECT_EQ(ShownSlots(), 1u);
    EXPECT_TRUE(Slot(1)->IsVisible());
    EXPECT_EQ(PageText(), "2 of 2");
    EXPECT_TRUE(Widget<ZrGuiButton>("modifyKit2DetailsNextBtn")->IsDisabledFlag());
}

TEST_F(KitDetailsTest, FifteenPatternsMakeOnePageWithBothPageButtonsDisabled)
{
    Start(15);
    EXPECT_EQ(ShownSlots(), 15u);
    EXPECT_EQ(PageText(), "1 of 1");
    EXPECT_TRUE(Widget<ZrGuiButton>("modifyKit2DetailsPrevBtn")->IsDisabledFlag());
    EXPECT_TRUE(Widget<ZrGuiButton>("modifyKit2DetailsNextBtn")->IsDisabledFlag());
}

TEST_F(KitDetailsTest, AChoiceIsPreviewedDroppedByBackAndStoredByConfirm)
{
    Start(16);
    const KitCode before = CurrentKit();
    ZrFlashValue on;
    on.SetBool(true);
    Slot(2)->OnEvent(ZrGuiButton::EVENT_SELECTED, &on, 1);
    m_pPage->OnColorChosen(0);
    EXPECT_EQ(PlayerComponent()->GetGenerationCode().GetPattern(0, 2), 11u);
    EXPECT_TRUE(Same(PlayerComponent()->GetGenerationCode().GetColor(2), ZrColorAlpha(1, 0, 0, 1)));
    Click(m_pPage->GetFooterButton(Details::BUTTON_BACK));
    EXPECT_EQ(m_pPage->Update(), 25);
    EXPECT_TRUE(CurrentKit() == before);

    Open(m_pPage, "kit2AnimationManager");
    Slot(2)->OnEvent(ZrGuiButton::EVENT_SELECTED, &on, 1);
    m_pPage->OnColorChosen(0);
    Click(m_pPage->GetFooterButton(Details::BUTTON_CONFIRM));
    EXPECT_EQ(m_pPage->Update(), 25);
    EXPECT_EQ(CurrentKit().GetPattern(0, 2), 11u);
    EXPECT_TRUE(Same(CurrentKit().GetColor(2), ZrColorAlpha(1, 0, 0, 1)));
}

TEST_F(KitDetailsTest, ANegativeEditedLayerShowsNoThumbnail)
{
    Start(16, -1);
    EXPECT_EQ(ShownSlots(), 0u);
}

TEST_F(KitDetailsTest, TheOpenedLayersPatternIsSelectedOnItsPage)
{
    SetText8("ZR_GUI_KIT_EDITOR_KIT_DETAIL_GROUP_0", "10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26");
    KitCode kit;
    kit.SetPattern(0, 3, 26);
    m_pPage = AddEditorPage<Details>(Details::KIND);
    StartPages(1);
    Params().SetCurrentKit(kit.m_auData);
    Params().SetEditedPortion(0);
    Params().SetEditedLayer(2);
    Open(m_pPage, "kit2AnimationManager");
    EXPECT_EQ(m_pPage->GetSelected(), 16u);
    EXPECT_EQ(m_pPage->GetFirstVisible(), 15u);
}

// Pieces that are no number, are negative or do not fit 32 bits are skipped; prefixes choose the base.
TEST(KitDetailGroups, PiecesReadAsUnsignedNumbers)
{
    const std::vector<u32> numbers = ZrGuiMainMenuKitEditorSubWindow::ReadGroupNumbers(
        " 7, 0x1F,010,x,-3,4294967295,4294967296, 12abc,", "test group");
    EXPECT_EQ(numbers, (std::vector<u32>{7, 31, 8, 4294967295u, 12}));
    i32 shift = 0;
    EXPECT_TRUE(ZrGuiMainMenuKitEditorSubWindow::ReadSignedNumber("-100", shift));
    EXPECT_EQ(shift, -100);
    EXPECT_FALSE(ZrGuiMainMenuKitEditorSubWindow::ReadSignedNumber("2147483648", shift));
    EXPECT_FALSE(ZrGuiMainMenuKitEditorSubWindow::ReadSignedNumber("none", shift));
}

TEST_F(KitDetailsTest, TheKitButtonsChooseTheEditedKit)
{
    KitType* type = AddEditorPage<KitType>(KitType::KIND);
    m_pPage = AddEditorPage<Details>(Details::KIND);
    StartPages(2);
    u8 kit[Parameters::KIT_BYTES] = {};
    kit[50] = 9;
    Params().SetKit(2, kit);
    Open(type, "kitAnimationManager");
    Click(Widget<ZrGuiButton>("kit3Btn"));
    EXPECT_EQ(type->Update(), 24);
    EXPECT_EQ(Params().m_uCurrentKitIndex, 2u);
    EXPECT_EQ(Params().m_aCurrentKit[50], 9);
    Click(Widget<ZrGuiButton>("kitClipBackBtn"));
    EXPECT_EQ(type->Update(), 18);
}
