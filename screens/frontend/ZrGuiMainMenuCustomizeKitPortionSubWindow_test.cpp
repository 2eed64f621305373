// Kit-portion page and random kit tests: the outfield and goalkeeper rules on a known palette and base, one seed one
// kit, palettes similar to used colours and missing palettes or bases keep the kit with the message, the companion
// kits made by Back once all three portions were entered, and the default kit that makes none.
#include "screens/frontend/ZrGuiMainMenuCustomizeKitPortionSubWindow.h"

#include "tests/ZrKitEditorPagesFixture.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using Portion = ZrGuiMainMenuCustomizeKitPortionSubWindow;
const ZrColorAlpha KIT_RED(1, 0, 0, 1), KIT_BLUE(0, 0, 1, 1), KIT_WHITE(1, 1, 1, 1), KIT_BLACK(0, 0, 0, 1),
    KIT_GREEN(0, 1, 0, 1);

class KitPortionTest : public ZrKitEditorPagesFixture
{
protected:
    void SetUp() override
    {
        ZrKitEditorPagesFixture::SetUp();
        SetText8("ZR_KIT_EDITOR_SELECT_COLORS", "255,0,0\n0,0,255\n255,255,255\n0,0,0\n0,255,0");
        // One palette red, blue, white, black; a second green, blue, white, black; a dangling red.
        SetText8("ZR_KIT_EDITOR_KIT_RANDOM_COLOR_PALETTES", "255,0,0\n0,0,255\n255,255,255\n 0,0,0 \n"
                                                             "0,250,0\n0,0,255\n255,255,255\n0,0,0\n255,0,0");
        SetText8("ZR_KIT_EDITOR_GOALKEEPERKIT_RANDOM_COLOR_PALETTES", "0,255,0\nnot a colour");
        m_kBase.SetPattern(0, 1, 1);
        m_kBase.SetPattern(0, 2, 2);
        for (u32 layer = 3; layer <= 7; ++layer)
            m_kBase.SetPattern(0, layer, KitCode::NO_PATTERN);
        m_kBase.SetPattern(1, 1, 3);
        m_kBase.SetPattern(1, 2, KitCode::NO_PATTERN);
        m_kBase.SetPattern(2, 1, KitCode::NO_PATTERN);
        m_kBase.SetPattern(2, 2, 4);
        m_kBase.SetColor(3, KIT_GREEN);
        SetText8("ZR_KIT_EDITOR_SHIRT_RANDOM_BASE_CODES", std::string("  ") + m_kBase.ToText().CStr() + "\r\n");
        SetText8("ZR_KIT_EDITOR_GOALKEEPER_SHIRT_RANDOM_BASE_CODES", m_kBase.ToText().CStr());
    }
    void OpenPage()
    {
        m_pPage = AddEditorPage<Portion>(Portion::KIND);
        StartPages(1);
        Open(m_pPage, "kitChoiceAnimationManager");
    }
    KitCode m_kBase;
    Portion* m_pPage = nullptr;
};
} // namespace

TEST_F(KitPortionTest, TheOutfieldRuleColoursTheBasesPatternedLayersFromOnePalette)
{
    const std::vector<std::vector<ZrColorAlpha>> palettes = Portion::ReadOutfieldPalettes();
    ASSERT_EQ(palettes.size(), 2u) << "the dangling ninth colour is no palette";
    EXPECT_TRUE(Same(palettes[1][0], KIT_GREEN)) << "listed colours take their nearest editor colour";
    for (u32 seed : {1u, 77u, 123456u, 0x7FFFFFFFu}) {
        KitCode code;
        ASSERT_TRUE(Portion::GenerateKit(code, 0, {}, false, seed));
        const ZrColorAlpha first = code.GetColor(1);
        EXPECT_TRUE(Same(first, KIT_RED) || Same(first, KIT_GREEN)) << seed;
        EXPECT_TRUE(Same(code.GetColor(2), KIT_BLUE));
        EXPECT_TRUE(Same(code.GetColor(3), KIT_GREEN)) << "a layer without pattern keeps its colour";
        EXPECT_TRUE(Same(code.GetShortsColor(1), first));
        EXPECT_TRUE(Same(code.GetSocksColor(2), KIT_BLUE));
        EXPECT_TRUE(Same(code.GetColor(9), KIT_BLACK));
        EXPECT_EQ(code.GetValueFromBuffer(KitCode::SHIRT_OUTLINE_BIT, 2), 3u);
        const ZrColorAlpha base = code.GetColor(0);
        EXPECT_TRUE(Same(base, KIT_BLACK) || Same(base, KIT_WHITE));
        EXPECT_TRUE(Same(code.GetShortsColor(0), base) && Same(code.GetSocksColor(0), base));
        const ZrColorAlpha text = code.GetShirtTextColor();
        EXPECT_TRUE(Same(text, KIT_WHITE) || Same(text, KIT_BLACK));
    }
}

TEST_F(KitPortionTest, OneSeedGivesOneKit)
{
    KitCode a, b, c;
    ASSERT_TRUE(Portion::GenerateKit(a, 0, {}, false, 4242));
    ASSERT_TRUE(Portion::GenerateKit(b, 0, {}, false, 4242));
    EXPECT_TRUE(a == b);
    ASSERT_TRUE(Portion::GenerateKit(a, 1, {}, false, 99));
    ASSERT_TRUE(Portion::GenerateKit(c, 1, {}, false, 99));
    EXPECT_TRUE(a == c);
}

TEST_F(KitPortionTest, TheGoalkeeperRuleUsesOneColourEverywhere)
{
    KitCode code;
    ASSERT_TRUE(Portion::GenerateKit(code, 3, {}, false, 5));
    const ZrColorAlpha c = code.GetColor(0);
    EXPECT_TRUE(Same(c, KIT_GREEN) || Same(c, KIT_WHITE)) << "an unreadable colour reads white";
    for (u32 slot : {1u, 2u, 10u, 11u, 16u, 18u})
        EXPECT_TRUE(Same(code.GetColor(slot), c)) << slot;
    EXPECT_TRUE(Same(code.GetColor(9), KIT_BLACK));
}

TEST_F(KitPortionTest, WithoutPalettesOrBasesTheKitStaysAndTheMessageIsLogged)
{
    const std::string message = Portion::NO_COLORS_MESSAGE;
    KitCode code;
    code.SetColor(0, KIT_BLUE);
    const KitCode before = code;
    u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Portion::GenerateKit(code, 0, {KIT_BLUE}, true, 7)) << "both palettes hold a colour like blue";
    EXPECT_TRUE(code == before);
    EXPECT_EQ(ZrTestCountLogAfter(3, sequence, message), 1u);

    SetText8("ZR_KIT_EDITOR_KIT_RANDOM_COLOR_PALETTES", "255,0,0\n0,0,255\n255,255,255");
    sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Portion::GenerateKit(code, 2, {}, false, 7)) << "three colours make no palette";
    EXPECT_EQ(ZrTestCountLogAfter(3, sequence, message), 1u);

    SetText8("ZR_KIT_EDITOR_GOALKEEPER_SHIRT_RANDOM_BASE_CODES", "0x12");
    sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Portion::GenerateKit(code, 1, {}, false, 7)) << "a base code of the wrong length is none";
    EXPECT_TRUE(code == before);
    EXPECT_EQ(ZrTestCountLogAfter(3, sequence, message), 1u);
}

TEST_F(KitPortionTest, BackAfterAllThreePortionsMakesTheCompanionKitsOnce)
{
    // The zeroed first kit is black: a palette without black stays available.
    SetText8("ZR_KIT_EDITOR_KIT_RANDOM_COLOR_PALETTES", "255,0,0\n0,0,255\n255,255,255\n0,255,0");
    OpenPage();
    Params().SetCompanionKitsMade(false);
    Params().SetEditedPortions(0);
    const KitCode kit0 = KitOf(Params().m_aKits[0]);
    for (const char* button : {"editShirtBtn", "editShortsBtn", "editSocksBtn"}) {
        Click(Widget<ZrGuiButton>(button));
        EXPECT_EQ(m_pPage->Update(), 25);
    }
    EXPECT_EQ(Params().m_uEditedPortion, 2u);
    EXPECT_EQ(Params().m_uEditedPortions, 7u);
    Click(Widget<ZrGuiButton>("kitChoiceBackBtn"));
    EXPECT_EQ(m_pPage->Update(), 18);
    EXPECT_TRUE(Params().m_bCompanionKitsMade);
    EXPECT_TRUE(KitOf(Params().m_aKits[0]) == kit0);
    EXPECT_EQ(KitOf(Params().m_aKits[2]).GetPattern(0, 1), 1u) << "the second kit comes from a base";
    Click(Widget<ZrGuiButton>("kitChoiceBackBtn"));
    EXPECT_EQ(m_pPage->Update(), 23);
}

TEST_F(KitPortionTest, TheDefaultKitRestoresTheStartingCodeAndMakesNoCompanions)
{
    OpenPage();
    KitCode starting;
    starting.SetColor(0, KIT_RED);
    Params().SetDefaultKit(0, starting.m_auData);
    KitCode edited;
    edited.SetColor(0, KIT_BLUE);
    Params().SetKit(0, edited.m_auData);
    Params().SetCurrentKit(edited.m_auData);
    Params().SetEditedPortions(0);
    Click(Widget<ZrGuiButton>("kitChoiceDefaultBtn"));
    EXPECT_TRUE(KitOf(Params().m_aKits[0]) == starting);
    EXPECT_TRUE(CurrentKit() == starting);
    EXPECT_TRUE(PlayerComponent()->GetGenerationCode() == starting);
    EXPECT_EQ(Params().m_uEditedPortions, 7u);
    EXPECT_TRUE(Params().m_bDefaultsRestored);
    const KitCode kit2 = KitOf(Params().m_aKits[2]);
    Click(Widget<ZrGuiButton>("kitChoiceBackBtn"));
    EXPECT_EQ(m_pPage->Update(), 18);
    EXPECT_FALSE(Params().m_bCompanionKitsMade);
    EXPECT_TRUE(KitOf(Params().m_aKits[2]) == kit2);
}

TEST_F(KitPortionTest, TheRandomButtonStoresANewKitAndShowsIt)
{
    OpenPage();
    Params().SetCurrentKitIndex(2);
    Click(Widget<ZrGuiButton>("kitChoiceRandomBtn"));
    EXPECT_EQ(KitOf(Params().m_aKits[2]).GetPattern(0, 1), 1u);
    EXPECT_TRUE(CurrentKit() == KitOf(Params().m_aKits[2]));
    EXPECT_TRUE(PlayerComponent()->GetGenerationCode() == CurrentKit());
    EXPECT_EQ(Params().m_iEditedLayer, Portion::NO_LAYER);
    EXPECT_EQ(PlayerComponent()->GetDressingMode() & 7u, 7u);
}
