// Club page tests over the career pages' frame and the generated world: the nation's leagues by importance and their
// clubs by name, the first club chosen and shown, switching divisions, 24 clubs at most, a single division's arrows,
// the difficulty ranges, Confirm's copy of the club (30 players at most) into the new-game parameters, and the club's
// logo on the footballer with and without the palette choice.
#include "screens/frontend/ZrGuiMainMenuSelectSquadSubWindow.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "gui/ZrGuiCheckBox.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuSelectNationSubWindow.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "tests/ZrCareerPagesFixture.h"
#include "tests/ZrKitEditorPagesFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const char* const SQUAD_CLIP = "mainWindow.childWindow.teamSelectClip.";
using SquadPage = ZrGuiMainMenuSelectSquadSubWindow;

class SquadPageTest : public ZrCareerPagesFixture
{
protected:
    void SetUp() override
    {
        ZrCareerPagesFixture::SetUp();
        m_pPage = AddPage<SquadPage>(SquadPage::KIND);
    }
    // The page initialised, the parameters handed over and the world's second nation chosen.
    void Start()
    {
        ASSERT_EQ(InitializePages(), 1u);
        m_kMenu->ResetNewGameParameters();
        const std::vector<ZrDbRowRef> nations = ZrGuiMainMenuSelectNationSubWindow::ListSelectableNations();
        ASSERT_GE(nations.size(), 2u);
        Parameters().SetNation(nations[1]);
    }
    ZrMainMenuNewGameParametersWithEvents& Parameters() { return m_kMenu->GetNewGameParameters(); }
    static std::string Name(const ZrDbRowRef& squad)
    {
        return ZrToUtf8(ZrSquadsDataTable::GetName(squad.m_uRecord)).CStr();
    }
    void Check(u32 button)
    {
        ZrFlashValue value;
        value.SetBool(true);
        Widget<ZrGuiCheckBox>(("team" + std::to_string(button + 1)).c_str())
            ->OnEvent(ZrGuiCheckBox::EVENT_CHECKED, &value, 1);
    }

    SquadPage* m_pPage = nullptr;
};
} // namespace

// Kestrana's two leagues, the more important first, each with its 20 clubs by name; the first club is chosen and
// shown; buttons past the clubs are hidden; choosing a club shows it.
TEST_F(SquadPageTest, TheNationsLeaguesListTheirClubsByNameAndTheFirstIsChosen)
{
    Start();
    const auto& divisions = m_pPage->GetDivisions();
    ASSERT_EQ(divisions.size(), 2u);
    EXPECT_EQ(ZrToUtf8(ZrDivisionsDataTable::GetInterfaceName(divisions[0].m_kDivision.m_uRecord)),
              ZrString8("Kestranan Golden League"));
    for (const auto& division : divisions) {
        ASSERT_EQ(division.m_kSquads.size(), 20u);
        for (u32 i = 1; i < division.m_kSquads.size(); ++i)
            EXPECT_LT(Name(division.m_kSquads[i - 1]), Name(division.m_kSquads[i]));
    }
    Open(m_pPage, "teamAnimationManager");
    EXPECT_EQ(m_pPage->GetSelectedSquad(), divisions[0].m_kSquads[0]);
    EXPECT_EQ(Shown(std::string(SQUAD_CLIP) + "teamDivisionText"), "Kestranan Golden League");
    EXPECT_EQ(Shown(std::string(SQUAD_CLIP) + "teamSelectText"), Name(divisions[0].m_kSquads[0]));
    EXPECT_TRUE(Visible(std::string(SQUAD_CLIP) + "team20"));
    EXPECT_FALSE(Visible(std::string(SQUAD_CLIP) + "team21"));
    EXPECT_FALSE(Disabled(std::string(SQUAD_CLIP) + "divisionLeftBtn"));

    Check(2);
    EXPECT_EQ(m_pPage->GetSelectedTeam(), 2u);
    EXPECT_EQ(Shown(std::string(SQUAD_CLIP) + "teamSelectText"), Name(divisions[0].m_kSquads[2]));
}

// Switching the division selects its first club at once; the arrows wrap; a club chosen then is the only one checked.
TEST_F(SquadPageTest, SwitchingTheDivisionSelectsItsFirstClub)
{
    Start();
    Open(m_pPage, "teamAnimationManager");
    const auto& divisions = m_pPage->GetDivisions();
    Check(5);
    const struct
    {
        const char* m_pArrow;
        u32 m_uDivision;
    } steps[] = {{"divisionRightBtn", 1}, {"divisionRightBtn", 0}, {"divisionLeftBtn", 1}};
    for (const auto& step : steps) {
        Click(Widget<ZrGuiButton>(step.m_pArrow));
        EXPECT_EQ(m_pPage->GetShownDivision(), step.m_uDivision);
        EXPECT_EQ(m_pPage->GetSelectedDivision(), step.m_uDivision);
        EXPECT_EQ(m_pPage->GetSelectedTeam(), 0u);
        EXPECT_EQ(m_pPage->GetSelectedSquad(), divisions[step.m_uDivision].m_kSquads[0]);
        EXPECT_TRUE(Widget<ZrGuiCheckBox>("team1")->IsChecked());
    }
    // A club chosen after the arrow is the one checked: the division's first no longer shows checked beside it.
    Check(2);
    EXPECT_EQ(m_pPage->GetSelectedTeam(), 2u);
    for (u32 n = 1; n <= divisions[1].m_kSquads.size(); ++n)
        EXPECT_EQ(Widget<ZrGuiCheckBox>(("team" + std::to_string(n)).c_str())->IsChecked(), n == 3) << "team" << n;
}

// A league of more than 24 active clubs shows its first 24; inactive links are left out.
TEST_F(SquadPageTest, ALeagueOfMoreThanTwentyFourClubsShowsTwentyFour)
{
    const std::vector<ZrDbRowRef> nations = ZrGuiMainMenuSelectNationSubWindow::ListSelectableNations();
    std::vector<SquadPage::DivisionEntry> before = SquadPage::BuildDivisions(nations[1]);
    ASSERT_EQ(before.size(), 2u);
    // Six clubs of the second league join the first, and one link of the first goes inactive.
    for (u32 i = 0; i < 6; ++i) {
        const ZrDbRowRef link = ZrDivisionsSquadsDataTable::GetBound()->CreateRow();
        ZrDivisionsSquadsDataTable::SetSquad(link.m_uRecord, before[1].m_kSquads[i]);
        ZrDivisionsSquadsDataTable::SetDivision(link.m_uRecord, before[0].m_kDivision);
        ZrDivisionsSquadsDataTable::SetActive(link.m_uRecord, true);
    }
    const ZrDbRowRef inactive = ZrDivisionsSquadsDataTable::GetBound()->CreateRow();
    ZrDivisionsSquadsDataTable::SetSquad(inactive.m_uRecord, before[1].m_kSquads[7]);
    ZrDivisionsSquadsDataTable::SetDivision(inactive.m_uRecord, before[0].m_kDivision);
    ZrDivisionsSquadsDataTable::SetActive(inactive.m_uRecord, false);
    Start();
    ASSERT_EQ(m_pPage->GetDivisions()[0].m_kSquads.size(), SquadPage::MAX_CLUBS);
    for (const ZrDbRowRef& squad : m_pPage->GetDivisions()[0].m_kSquads)
        EXPECT_FALSE(squad == before[1].m_kSquads[7]) << "an inactive link";
    Open(m_pPage, "teamAnimationManager");
    EXPECT_TRUE(Visible(std::string(SQUAD_CLIP) + "team24"));
}

// A nation with one league disables both division arrows.
TEST_F(SquadPageTest, ASingleDivisionDisablesBothArrows)
{
    const std::vector<ZrDbRowRef> nations = ZrGuiMainMenuSelectNationSubWindow::ListSelectableNations();
    std::vector<SquadPage::DivisionEntry> before = SquadPage::BuildDivisions(nations[1]);
    ZrDivisionsDataTable::SetGameDivision(before[1].m_kDivision.m_uRecord, 0);
    Start();
    ASSERT_EQ(m_pPage->GetDivisions().size(), 1u);
    Open(m_pPage, "teamAnimationManager");
    EXPECT_TRUE(Disabled(std::string(SQUAD_CLIP) + "divisionLeftBtn"));
    EXPECT_TRUE(Disabled(std::string(SQUAD_CLIP) + "divisionRightBtn"));
}

// The label is that of the first range whose bound lies above the rating x 100; above every bound none.
TEST_F(SquadPageTest, TheDifficultyLabelIsTheFirstRangeAboveTheRating)
{
    const char* labels[] = {"ZR_EASY", "ZR_MEDIUM", "ZR_HARD"};
    const u32 bounds[] = {50, 75, 101};
    for (u32 i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        ASSERT_TRUE(ZrSettings::SetUint(("ZR_MAINMENU_GAME_DIFFICULTY_UPPER_BOUND_RANGE_" + n).c_str(),
                                        ZrSettings::RIGHTS_CONFIG, bounds[i]));
        ASSERT_TRUE(ZrSettings::SetStringValue(("ZR_MAINMENU_GAME_DIFFICULTY_VALUE_RANGE_" + n).c_str(),
                                               ZrSettings::RIGHTS_CONFIG, ZrString8(labels[i])));
    }
    const std::vector<SquadPage::DifficultyRange> ranges = SquadPage::ReadDifficultyRanges();
    ASSERT_EQ(ranges.size(), 3u);
    const struct
    {
        f32 m_fRating;
        const char* m_pLabel;
    } rows[] = {{0.0f, "ZR_EASY"}, {0.49f, "ZR_EASY"}, {0.5f, "ZR_MEDIUM"}, {0.75f, "ZR_HARD"}, {1.0f, "ZR_HARD"},
                {1.02f, nullptr}};
    for (const auto& row : rows) {
        const ZrString8* label = SquadPage::FindDifficultyLabel(ranges, row.m_fRating);
        if (row.m_pLabel) {
            ASSERT_NE(label, nullptr) << row.m_fRating;
            EXPECT_STREQ(label->CStr(), row.m_pLabel) << row.m_fRating;
        } else {
            EXPECT_EQ(label, nullptr) << row.m_fRating;
        }
    }
}

// Confirm copies the chosen club into the parameters (division, team, name, kits, players) and opens the hub; a
// squad of 31 players says so and gives 30.
TEST_F(SquadPageTest, ConfirmCopiesTheClubAndASquadOfThirtyOnePlayersGivesThirty)
{
    Start();
    Open(m_pPage, "teamAnimationManager");
    const auto& divisions = m_pPage->GetDivisions();
    Check(2);
    const ZrDbRowRef squad = divisions[0].m_kSquads[2];
    Click(m_pPage->GetFooterButton(ZrGuiMainMenuSubWindow::BUTTON_CONFIRM));
    EXPECT_EQ(m_pPage->Update(), 18);
    EXPECT_EQ(Parameters().m_kTeam, squad);
    EXPECT_EQ(Parameters().m_uDivision, divisions[0].m_kDivision.m_uRecord);
    EXPECT_EQ(ZrToUtf8(Parameters().m_strTeamName), ZrString8(Name(squad).c_str()));
    ZrDbRowVector players;
    ZrPlayersDataTable::SelectBySquad(squad, &players);
    ASSERT_LE(players.size(), 30u);
    EXPECT_EQ(Parameters().m_uPlayerCount, players.size());
    EXPECT_EQ(Parameters().m_aPlayers[0].m_kRow, players[0]);
    const ZrDataBlock kit = ZrSquadsDataTable::GetKit1(squad.m_uRecord);
    ASSERT_NE(kit.m_pBytes, nullptr);
    EXPECT_EQ(std::memcmp(Parameters().m_aKits[0], kit.m_pBytes, std::min<u32>(kit.m_uLength, 100)), 0);

    // Players of another club join until the squad counts 31.
    ZrDbRowVector others;
    ZrPlayersDataTable::SelectBySquad(divisions[0].m_kSquads[3], &others);
    for (size_t i = 0; players.size() + i < 31 && i < others.size(); ++i)
        ZrPlayersDataTable::SetSquad(others[i].m_uRecord, squad);
    players.clear();
    ZrPlayersDataTable::SelectBySquad(squad, &players);
    ASSERT_EQ(players.size(), 31u);
    SquadPage::CopySquadInto(squad, Parameters());
    EXPECT_EQ(Parameters().m_uPlayerCount, 30u);
    EXPECT_EQ(CountLogged(ZrLogger::WARNING, "Team " + Name(squad) + " has more than 30 players\n"), 1);
}

namespace
{
// The club page handed the kit editor's footballer, as the menu hands it.
class SquadDressingTest : public ZrKitEditorPagesFixture
{
protected:
    void SetUp() override
    {
        ZrKitEditorPagesFixture::SetUp();
        m_pPage = AddEditorPage<SquadPage>(SquadPage::KIND);
        StartPages(1);
        const std::vector<ZrDbRowRef> nations = ZrGuiMainMenuSelectNationSubWindow::ListSelectableNations();
        ASSERT_GE(nations.size(), 2u);
        Params().SetNation(nations[1]);
    }
    void TearDown() override
    {
        ZrSettings::SetBool("ZR_KIT_EDITOR_SQUAD_LOGO_TO_PALETTE", ZrSettings::RIGHTS_MASK, false);
        ZrKitEditorPagesFixture::TearDown();
    }
    SquadPage* m_pPage = nullptr;
};
} // namespace

// The footballer wears the chosen club's logo as the database has it, or, with the menu's palette choice, snapped to
// the editor palette as the logo pages snap it (every colour slot up to 12 then a palette entry).
TEST_F(SquadDressingTest, WithThePaletteChoiceTheClubsLogoIsSnappedToTheEditorPalette)
{
    std::vector<ZrColorAlpha> palette;
    ZrGuiMainMenuKitEditorSubWindow::LoadSelectColors(palette);
    ASSERT_EQ(palette.size(), 4u);
    for (const bool snap : {false, true}) {
        ASSERT_TRUE(ZrSettings::SetBool("ZR_KIT_EDITOR_SQUAD_LOGO_TO_PALETTE", ZrSettings::RIGHTS_MASK, snap));
        m_pPage->OnOpened();
        EXPECT_EQ(m_pPage->IsLogoSnappedToPalette(), snap);
        m_pPage->SelectTeam(snap ? 1 : 2);
        const ZrDbRowRef squad = m_pPage->GetSelectedSquad();
        ASSERT_FALSE(squad.IsEmpty());
        LogoCode expected;
        const ZrDataBlock stored = ZrSquadsDataTable::GetLogo(squad.m_uRecord);
        ASSERT_EQ(stored.m_uLength, LogoCode::BYTES);
        std::memcpy(expected.m_auData, stored.m_pBytes, LogoCode::BYTES);
        const LogoCode raw = expected;
        if (snap) {
            ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow::NormalizeLogo(expected, palette);
            ASSERT_FALSE(expected == raw) << "the club's logo has colours off the palette";
        }
        const LogoCode worn = LogoOf(PlayerComponent()->GetLogoGenerationCode());
        EXPECT_TRUE(worn == expected) << snap;
        if (!snap)
            continue;
        for (u32 slot = 0; slot <= 12; ++slot) {
            const ZrColorAlpha colour = worn.GetLogoColor(slot);
            EXPECT_TRUE(std::any_of(palette.begin(), palette.end(),
                                    [&](const ZrColorAlpha& entry) { return Same(colour, entry); }))
                << "slot " << slot;
        }
    }
}
