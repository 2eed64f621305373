// Logo-details and logo-layers page tests: symbols found in the lower group, the group shift drawn but not stored,
// group switches that reset and preview, thirteen layers on four pages, Confirm with an unchanged logo, the random
// logo's colours from the top layer down, random logos kept without bases or full palettes, and a shape previewed
// without being committed.
#include "screens/frontend/ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeKitPortionSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeLogoDetailsSubWindow.h"

#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiLoadButton.h"
#include "gui/ZrGuiRadioButton.h"
#include "tests/ZrKitEditorPagesFixture.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using LogoDetailsPage = ZrGuiMainMenuCustomizeLogoDetailsSubWindow;
using LogoLayersPage = ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow;

class LogoPagesTest : public ZrKitEditorPagesFixture
{
protected:
    void Start()
    {
        SetText8("ZR_GUI_KIT_EDITOR_LOGO_DETAIL_GROUP_0", "1,2,3");
        SetText8("ZR_GUI_KIT_EDITOR_LOGO_DETAIL_GROUP_1", "5,6");
        SetText8("ZR_GUI_KIT_EDITOR_LOGO_DETAIL_GROUP_2", "6,7");
        SetText8("ZR_GUI_KIT_EDITOR_LOGO_DETAIL_GROUP_SHIFT_1", "100");
        m_pLayers = AddEditorPage<LogoLayersPage>(LogoLayersPage::KIND);
        m_pDetails = AddEditorPage<LogoDetailsPage>(LogoDetailsPage::KIND);
        StartPages(2);
        Params().SetEditedPortion(3);
    }
    void Check(ZrGuiWidget* widget)
    {
        ZrFlashValue on;
        on.SetBool(true);
        widget->OnEvent(ZrGuiButton::EVENT_SELECTED, &on, 1);
    }
    // The team logo with symbols on the given layers.
    void SetTeamLogo(std::initializer_list<u32> layers, u32 symbol = 6)
    {
        LogoCode logo;
        for (u32 layer = 1; layer <= LogoCode::LAYER_COUNT; ++layer)
            logo.SetSymbol(layer, LogoCode::NO_SYMBOL);
        for (u32 layer : layers)
            logo.SetSymbol(layer, symbol);
        Params().SetLogo(logo.m_auData);
    }
    LogoLayersPage* m_pLayers = nullptr;
    LogoDetailsPage* m_pDetails = nullptr;
};
} // namespace

TEST_F(LogoPagesTest, ASymbolInTwoGroupsIsFoundInTheLowerOne)
{
    Start();
    SetTeamLogo({1});
    Params().SetEditedLayer(0);
    Open(m_pDetails, "details2AnimationManager");
    EXPECT_EQ(m_pDetails->GetCurrentGroup(), 1u);
    EXPECT_EQ(m_pDetails->GetSelected(), 1u);
    EXPECT_TRUE(Widget<ZrGuiRadioButton>("groupBtn2")->IsVisible());
}

// The group buttons are radio buttons: their names go to the caption, which the button draws (they stood blank).
TEST_F(LogoPagesTest, TheGroupButtonsShowTheirGroupsNames)
{
    SetText16("ZR_GUI_KIT_EDITOR_LOGO_DETAIL_GROUP_LABEL_0", u"Emblems");
    SetText16("ZR_GUI_KIT_EDITOR_LOGO_DETAIL_GROUP_LABEL_1", u"Animals");
    Start();
    SetTeamLogo({1});
    Params().SetEditedLayer(0);
    Open(m_pDetails, "details2AnimationManager");
    EXPECT_EQ(Shown("mainWindow.childWindow.modifyDetails2Clip.groupBtn1"), "Emblems");
    EXPECT_EQ(Shown("mainWindow.childWindow.modifyDetails2Clip.groupBtn2"), "Animals");
}

TEST_F(LogoPagesTest, TheShiftIsDrawnButNotStored)
{
    Start();
    SetTeamLogo({1}, 1);
    Params().SetEditedLayer(0);
    Open(m_pDetails, "details2AnimationManager");
    EXPECT_EQ(m_pDetails->DrawnSymbol(5), 105u);
    EXPECT_EQ(m_pDetails->DrawnSymbol(2), 2u);
    EXPECT_EQ(m_pDetails->DrawnSymbol(40), 40u) << "a symbol no group lists is drawn as it is";
    Check(Widget<ZrGuiRadioButton>("groupBtn2"));
    EXPECT_EQ(m_pDetails->GetCurrentGroup(), 1u);
    EXPECT_EQ(m_pDetails->GetSelected(), 0u);
    EXPECT_EQ(LogoComponent()->GetLogoGenerationCode().GetSymbol(1), 5u) << "the switch previews at once";
    EXPECT_EQ(m_kLogo->m_uFlags & ZrKitEditorLogoEntity::FLAG_SPIN, 0u) << "the logo comes to rest";
    Click(m_pDetails->GetFooterButton(LogoDetailsPage::BUTTON_CONFIRM));
    EXPECT_EQ(m_pDetails->Update(), 20);
    EXPECT_EQ(CurrentLogo().GetSymbol(1), 5u);
}

TEST_F(LogoPagesTest, ThirteenLayersTakeFourPagesTheLastWithOneRow)
{
    Start();
    Open(m_pLayers, "detailsAnimationManager");
    u32 pages = 1;
    while (!m_pLayers->GetButton(LogoLayersPage::PREVIOUS_PAGE)->IsDisabledFlag() && pages < 10) {
        Click(m_pLayers->GetButton(LogoLayersPage::PREVIOUS_PAGE));
        ++pages;
    }
    EXPECT_EQ(pages, 4u);
    EXPECT_EQ(m_pLayers->GetFirstVisible(), 12u);
    u32 shown = 0;
    for (u32 r = 0; r < LogoLayersPage::ROWS; ++r)
        shown += m_pLayers->GetRow(r)->IsVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1u);
}

TEST_F(LogoPagesTest, ConfirmWithAnUnchangedLogoStillDressesThePlayer)
{
    Start();
    SetTeamLogo({2, 3});
    Params().SetTeamModified(false);
    Open(m_pLayers, "detailsAnimationManager");
    Click(m_pLayers->GetFooterButton(LogoLayersPage::BUTTON_CONFIRM));
    EXPECT_EQ(m_pLayers->Update(), 18);
    EXPECT_FALSE(Params().m_bTeamModified);
    EXPECT_EQ(std::memcmp(PlayerComponent()->GetLogoGenerationCode(), Params().m_aLogo, LogoCode::BYTES), 0);

    Open(m_pLayers, "detailsAnimationManager");
    Check(m_pLayers->GetRow(1));
    Click(m_pLayers->GetButton(LogoLayersPage::CLEAR_LAYER));
    Click(m_pLayers->GetFooterButton(LogoLayersPage::BUTTON_CONFIRM));
    EXPECT_TRUE(Params().m_bTeamModified);
    EXPECT_EQ(LogoOf(Params().m_aLogo).GetSymbol(2), LogoCode::NO_SYMBOL);
}

TEST_F(LogoPagesTest, ARandomLogoColoursItsLayersFromTheTopDown)
{
    Start();
    LogoCode base;
    for (u32 layer = 1; layer <= LogoCode::LAYER_COUNT; ++layer)
        base.SetSymbol(layer, LogoCode::NO_SYMBOL);
    for (u32 layer : {1u, 2u, 13u})
        base.SetSymbol(layer, 3);
    base.SetShapeIndex(5);
    SetText8("ZR_KIT_EDITOR_LOGO_RANDOM_BASES", base.ToText().CStr());
    // Q = red, blue, white, black.
    SetText8("ZR_KIT_EDITOR_LOGO_RANDOM_COLORS_PALETTES", "255,0,0\n0,0,255\n255,255,255\n0,0,0");
    const ZrColorAlpha q[4] = {ZrColorAlpha(1, 0, 0, 1), ZrColorAlpha(0, 0, 1, 1), ZrColorAlpha(1, 1, 1, 1),
                               ZrColorAlpha(0, 0, 0, 1)};
    for (u32 seed : {3u, 8u, 1000u, 65537u}) {
        LogoCode logo;
        ASSERT_TRUE(LogoLayersPage::GenerateLogo(logo, seed));
        EXPECT_TRUE(Same(logo.GetLogoColor(13), q[0]));
        EXPECT_TRUE(Same(logo.GetLogoColor(2), q[3]));
        EXPECT_TRUE(Same(logo.GetLogoColor(1), q[0]));
        EXPECT_TRUE(Same(logo.GetLogoColor(0), q[1]) || Same(logo.GetLogoColor(0), q[3])) << "Q[1] or black";
        EXPECT_EQ(logo.GetValueFromBuffer(LogoCode::OUTLINE_BIT, 4), LogoCode::OUTLINE_SLOT);
        EXPECT_TRUE(Same(logo.GetOutline(), q[3])) << "the last colour or black: both black here";
        LogoCode again;
        ASSERT_TRUE(LogoLayersPage::GenerateLogo(again, seed));
        EXPECT_TRUE(logo == again) << "one seed, one logo";
    }
    Open(m_pLayers, "detailsAnimationManager");
    Click(m_pLayers->GetButton(LogoLayersPage::RANDOM));
    EXPECT_EQ(CurrentLogo().GetSymbol(13), 3u);
    EXPECT_TRUE(LogoComponent()->GetLogoGenerationCode() == CurrentLogo());
}

TEST_F(LogoPagesTest, WithoutBasesOrAFullPaletteTheLogoStays)
{
    Start();
    const std::string message = ZrGuiMainMenuCustomizeKitPortionSubWindow::NO_COLORS_MESSAGE;
    LogoCode logo;
    logo.SetLogoColor(0, ZrColorAlpha(0, 1, 0, 1));
    const LogoCode before = logo;
    SetText8("ZR_KIT_EDITOR_LOGO_RANDOM_COLORS_PALETTES", "255,0,0\n0,0,255\n255,255,255\n0,0,0");
    u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(LogoLayersPage::GenerateLogo(logo, 11)) << "no base";
    EXPECT_EQ(ZrTestCountLogAfter(3, sequence, message), 1u);
    SetText8("ZR_KIT_EDITOR_LOGO_RANDOM_BASES", LogoCode().ToText().CStr());
    SetText8("ZR_KIT_EDITOR_LOGO_RANDOM_COLORS_PALETTES", "255,0,0\n0,0,255\n255,255,255");
    sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(LogoLayersPage::GenerateLogo(logo, 11)) << "three colours make no palette";
    EXPECT_EQ(ZrTestCountLogAfter(3, sequence, message), 1u);
    EXPECT_TRUE(logo == before);
}

TEST_F(LogoPagesTest, AShapeIsPreviewedAndCommittedOnlyWithTheNextChange)
{
    Start();
    SetTeamLogo({1, 2});
    Open(m_pLayers, "detailsAnimationManager");
    Check(m_pLayers->GetShape(4));
    EXPECT_EQ(LogoComponent()->GetLogoGenerationCode().GetShapeIndex(), 4u);
    EXPECT_EQ(CurrentLogo().GetShapeIndex(), 0u) << "not committed";
    Check(m_pLayers->GetRow(0));
    Click(m_pLayers->GetButton(LogoLayersPage::LAYER_UP));
    EXPECT_EQ(CurrentLogo().GetShapeIndex(), 4u) << "the next change commits it";
}

TEST_F(LogoPagesTest, CustomisingTheTeamNormalisesItsLogo)
{
    Start();
    LogoCode logo;
    for (u32 layer = 1; layer <= LogoCode::LAYER_COUNT; ++layer)
        logo.SetSymbol(layer, layer == 3 ? 9 : LogoCode::NO_SYMBOL);
    logo.SetLogoColor(3, ZrColorAlpha(0.9f, 0.1f, 0.1f, 1));
    logo.SetValueToBuffer(LogoCode::OUTLINE_BIT, 4, LogoCode::NO_OUTLINE);
    Params().SetLogo(logo.m_auData);
    Params().SetCustomiseTeam(true);
    const LogoCode team = LogoOf(Params().m_aLogo);
    EXPECT_EQ(team.GetSymbol(1), 9u);
    EXPECT_EQ(team.GetSymbol(3), LogoCode::NO_SYMBOL);
    EXPECT_TRUE(Same(team.GetLogoColor(1), ZrColorAlpha(1, 0, 0, 1)));
    EXPECT_EQ(team.GetValueFromBuffer(LogoCode::OUTLINE_BIT, 4), LogoCode::OUTLINE_SLOT) << "switched on";
}
