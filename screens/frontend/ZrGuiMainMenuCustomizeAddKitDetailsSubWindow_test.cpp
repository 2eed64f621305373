// Kit-layers page tests: the shirt's seven layers on two pages, the move buttons' limits and the selection that
// follows a move, clear all on socks, the template threshold, paging that drops the selection, Back and Confirm,
// and the companion kits' normalisation that packs the layers.
#include "screens/frontend/ZrGuiMainMenuCustomizeAddKitDetailsSubWindow.h"

#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiLoadButton.h"
#include "tests/ZrKitEditorPagesFixture.h"

#include <gtest/gtest.h>

namespace
{
using Layers = ZrGuiMainMenuCustomizeAddKitDetailsSubWindow;

class KitLayersTest : public ZrKitEditorPagesFixture
{
protected:
    // Kit 0 with shirt layers 1..7 of patterns 21..27 (blue), the page opened on the portion.
    void Start(u32 portion)
    {
        SetText16("ZR_GUI_KIT_EDITOR_KIT_DETAIL_NUMBER_FORMAT", u"Layer %1");
        m_pPage = AddEditorPage<Layers>(Layers::KIND);
        StartPages(1);
        for (u32 p = 0; p < 3; ++p)
            for (u32 layer = 1; layer <= KitCode::LayerCount(p); ++layer) {
                m_kKit.SetPattern(p, layer, 20 + layer);
                m_kKit.SetPortionColor(p, layer, ZrColorAlpha(0, 0, 1, 1));
            }
        m_kKit.SetShirtTextColor(ZrColorAlpha(1, 0, 0, 1));
        m_kKit.SetTextOutline(0, ZrColorAlpha(0, 0, 1, 1));
        Params().SetCurrentKitIndex(0);
        Params().SetKit(0, m_kKit.m_auData);
        Params().SetEditedPortion(portion);
        Open(m_pPage, "modifyKitAnimationManager");
    }
    bool Disabled(u32 button) { return m_pPage->GetButton(button)->IsDisabledFlag(); }
    u32 ShownRows()
    {
        u32 shown = 0;
        for (u32 r = 0; r < Layers::ROWS; ++r)
            shown += m_pPage->GetRow(r)->IsVisible() ? 1 : 0;
        return shown;
    }
    void Press(u32 button) { Click(m_pPage->GetButton(button)); }
    void Check(u32 row)
    {
        ZrFlashValue on;
        on.SetBool(true);
        m_pPage->GetRow(row)->OnEvent(ZrGuiButton::EVENT_SELECTED, &on, 1);
    }
    KitCode m_kKit;
    Layers* m_pPage = nullptr;
};
} // namespace

TEST_F(KitLayersTest, TheShirtsSevenLayersTakeTwoPagesTheSecondWithItsFourthRowHidden)
{
    Start(0);
    EXPECT_EQ(ShownRows(), 4u);
    EXPECT_EQ(ZrToUtf8(m_pPage->GetNumberLabel(3)->GetText()), ZrString8("Layer 4"));
    EXPECT_TRUE(Disabled(Layers::NEXT_PAGE));
    EXPECT_FALSE(Disabled(Layers::PREVIOUS_PAGE));
    Press(Layers::PREVIOUS_PAGE);
    EXPECT_EQ(m_pPage->GetFirstVisible(), 4u);
    EXPECT_EQ(ShownRows(), 3u);
    EXPECT_FALSE(m_pPage->GetRow(3)->IsVisible());
    EXPECT_FALSE(m_pPage->GetNumberLabel(3)->IsVisible());
    EXPECT_EQ(ZrToUtf8(m_pPage->GetNumberLabel(0)->GetText()), ZrString8("Layer 5"));
    EXPECT_TRUE(Disabled(Layers::PREVIOUS_PAGE));
}

TEST_F(KitLayersTest, MovesStopAtTheEndsAndTheSelectionFollowsTheLayer)
{
    Start(1);
    Check(0);
    EXPECT_TRUE(Disabled(Layers::LAYER_DOWN)) << "the first layer goes no lower";
    EXPECT_FALSE(Disabled(Layers::LAYER_UP));
    Press(Layers::LAYER_UP);
    EXPECT_EQ(m_pPage->GetSelected(), 1);
    EXPECT_EQ(CurrentKit().GetPattern(1, 2), 21u) << "committed at once";
    EXPECT_EQ(CurrentKit().GetPattern(1, 1), 22u);
    Press(Layers::LAYER_UP);
    EXPECT_EQ(m_pPage->GetSelected(), 2);
    EXPECT_TRUE(Disabled(Layers::LAYER_UP)) << "the last layer goes no higher";
    Press(Layers::LAYER_UP);
    EXPECT_EQ(m_pPage->GetSelected(), 2);
    EXPECT_TRUE(PlayerComponent()->GetGenerationCode() == m_pPage->GetWork());
}

TEST_F(KitLayersTest, ClearAllOnSocksWhitensTheBaseAndLeavesTheTexts)
{
    Start(2);
    Press(Layers::CLEAR_ALL);
    const KitCode kit = CurrentKit();
    for (u32 layer = 1; layer <= 3; ++layer)
        EXPECT_EQ(kit.GetPattern(2, layer), KitCode::NO_PATTERN);
    EXPECT_TRUE(Same(kit.GetSocksColor(0), ZrColorAlpha(1, 1, 1, 1)));
    EXPECT_TRUE(Same(kit.GetShirtTextColor(), ZrColorAlpha(1, 0, 0, 1)));
    EXPECT_EQ(kit.GetValueFromBuffer(KitCode::SHIRT_OUTLINE_BIT, 1), 1u);

    m_pPage->Close(0, true);
    Params().SetEditedPortion(0);
    Open(m_pPage, "modifyKitAnimationManager");
    Press(Layers::CLEAR_ALL);
    EXPECT_TRUE(Same(CurrentKit().GetShirtTextColor(), ZrColorAlpha(0, 0, 0, 1)));
    EXPECT_EQ(CurrentKit().GetValueFromBuffer(KitCode::SHIRT_OUTLINE_BIT, 1), 0u) << "the outline is switched off";
}

TEST_F(KitLayersTest, ExactlyOnePointFiveUsesTheLightTemplate)
{
    Start(0);
    EXPECT_FALSE(m_pPage->UsesDarkTemplate(ZrColorAlpha(0.5f, 0.5f, 0.5f, 1)));
    EXPECT_TRUE(m_pPage->UsesDarkTemplate(ZrColorAlpha(0.5f, 0.5f, 0.5001f, 1)));
}

TEST_F(KitLayersTest, PagingDropsTheSelectionAndDisablesEditDetail)
{
    Start(0);
    Check(2);
    EXPECT_EQ(m_pPage->GetSelected(), 2);
    EXPECT_FALSE(Disabled(Layers::EDIT_DETAIL));
    Press(Layers::PREVIOUS_PAGE);
    EXPECT_EQ(m_pPage->GetSelected(), Layers::NONE);
    EXPECT_TRUE(Disabled(Layers::EDIT_DETAIL));
    Check(1);
    Press(Layers::EDIT_DETAIL);
    EXPECT_EQ(Params().m_iEditedLayer, 5);
    EXPECT_EQ(m_pPage->Update(), 26);
}

TEST_F(KitLayersTest, BackRestoresTheStoredKitAndConfirmStoresTheWork)
{
    Start(0);
    Check(0);
    Press(Layers::CLEAR_LAYER);
    EXPECT_EQ(CurrentKit().GetPattern(0, 1), KitCode::NO_PATTERN);
    Click(m_pPage->GetFooterButton(Layers::BUTTON_BACK));
    EXPECT_EQ(m_pPage->Update(), 24);
    EXPECT_TRUE(CurrentKit() == m_kKit);
    EXPECT_EQ(Params().m_iEditedLayer, Layers::NONE);

    Open(m_pPage, "modifyKitAnimationManager");
    Check(0);
    Press(Layers::CLEAR_LAYER);
    Press(Layers::PLACE_LEFT);
    EXPECT_EQ(PlayerComponent()->GetGenerationCode().GetValueFromBuffer(KitCode::LOGO_PLACEMENT_BIT, 2), 1u);
    Click(m_pPage->GetFooterButton(Layers::BUTTON_CONFIRM));
    EXPECT_EQ(m_pPage->Update(), 24);
    EXPECT_EQ(KitOf(Params().m_aKits[0]).GetPattern(0, 1), KitCode::NO_PATTERN);
    EXPECT_EQ(KitOf(Params().m_aKits[0]).GetValueFromBuffer(KitCode::LOGO_PLACEMENT_BIT, 2), 1u);
}

TEST_F(KitLayersTest, TheBaseAndTextButtonsOpenTheColourPageOnTheirSelector)
{
    Start(1);
    EXPECT_FALSE(m_pPage->GetButton(Layers::BASE_SHIRT)->IsVisible());
    EXPECT_TRUE(m_pPage->GetButton(Layers::BASE_SHORTS)->IsVisible());
    EXPECT_FALSE(m_pPage->GetButton(Layers::PLACE_LEFT)->IsVisible());
    EXPECT_FALSE(m_pPage->GetButton(Layers::RANDOM)->IsVisible());
    const struct
    {
        u32 m_uButton;
        i32 m_iLayer;
    } rows[] = {{Layers::BASE_SHORTS, -1}, {Layers::TEXT_OUTLINE, -2}, {Layers::TEXT_FILL, -3}};
    for (const auto& row : rows) {
        Press(row.m_uButton);
        EXPECT_EQ(Params().m_iEditedLayer, row.m_iLayer);
        EXPECT_EQ(m_pPage->Update(), 27);
    }
}

TEST_F(KitLayersTest, PackingMovesLaterLayersIntoEmptyOnes)
{
    KitCode code;
    const u32 patterns[7] = {255, 3, 255, 255, 5, 255, 7};
    for (u32 layer = 1; layer <= 7; ++layer) {
        code.SetPattern(0, layer, patterns[layer - 1]);
        code.SetColor(layer, ZrColorAlpha(0, 0, static_cast<f32>(layer) / 7.0f, 1));
    }
    Layers::PackLayers(code, 0);
    const u32 packed[7] = {3, 5, 7, 255, 255, 255, 255};
    for (u32 layer = 1; layer <= 7; ++layer)
        EXPECT_EQ(code.GetPattern(0, layer), packed[layer - 1]) << layer;
    EXPECT_TRUE(Same(code.GetColor(1), ZrColorAlpha(0, 0, 2.0f / 7.0f, 1)));
    EXPECT_TRUE(Same(code.GetColor(7), ZrColorAlpha(0, 0, 0, 1)));
}
