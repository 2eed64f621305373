// ZrGuiInterfaceMarket tests over the game's market layout and a squad built row by row: the rating icons, the
// sorting kinds, the formations offered and the preset line-up, the team analysis table, the purchase wishes in
// their three steps, the sale marks committed on close, the month tip, the tabs, a layout missing a widget, and the
// drawn pitch panel, role column and wish boxes.
#include "screens/club/ZrGuiInterfaceMarket.h"

#include "app/ZrLevel.h"
#include "app/ZrTextureManager.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "core/ZrXmlConditionalFilter.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserPlayerData.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiSlider.h"
#include "gui/ZrGuiWindow.h"
#include "platform/flash/ZrFxMovieView.h"
#include "screens/club/ZrGuiCameraController.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "screens/club/ZrPlayerSorting.h"
#include "screens/match/ZrMatchScreenHelpers.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiManager.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrInkMeasure.h"
#include "tests/ZrStripTexel.h"
#include "tests/ZrTestDataWorld.h"
#include "tests/ZrTestSimulationConfig.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlDocManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <string>

namespace
{
std::string Narrow(const ZrString16& text)
{
    std::string out;
    for (u32 i = 0; i < text.Length(); ++i)
        out += static_cast<char>(text.CStr()[i]);
    return out;
}

class MarketTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        const std::string data = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : {"Flash/ZrTheme.gfx", "Flash/ZrGuiMarket.gfx", "Flash/Gui/Market/ZrGuiMarket.xml"})
            WriteFile(Work() / file, ReadFile(data + "/" + file));
        m_pWorld = std::make_unique<ZrTestDataWorldRunner>();
        m_pWorld->Start();
        m_uSquad = m_pWorld->m_pData->GetSquadsTable()->CreateRow().m_uRecord;
        for (const auto& [key, text] : {std::pair{"ZR_GUI_MARKET_REG", u"REG"}, std::pair{"ZR_GUI_MARKET_SUB", u"SUB"},
                                        std::pair{"ZR_GUI_MARKET_RES", u"RES"},
                                        std::pair{"ZR_PLAYER_SKILL_SPEED", u"Speed"}})
            ASSERT_TRUE(ZrSettings::SetString16Value(key, ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(text)));
    }
    void TearDown() override
    {
        m_kScreen = nullptr;
        for (const char* key : {"ZR_GUI_MARKET_REG", "ZR_GUI_MARKET_SUB", "ZR_GUI_MARKET_RES", "ZR_PLAYER_SKILL_SPEED"})
            ZrSettings::SetString16Value(key, ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        m_pWorld->Stop();
        m_pWorld.reset();
        ZrGuiLayoutFixture::TearDown();
    }
    u32 Player(const char16_t* surname, i8 role, const char16_t* first = u"Al")
    {
        const u32 p = m_pWorld->AddPlayer(++m_uIds);
        ZrPlayersDataTable::SetSquad(p, ZrDbRowRef::FromRecord(m_uSquad));
        ZrPlayersDataTable::SetSurname(p, ZrString16(surname));
        ZrPlayersDataTable::SetFirstName(p, ZrString16(first));
        ZrPlayersDataTable::SetFirstRole(p, role);
        return p;
    }
    // Eleven for the 4-4-2 and five more.
    void Squad()
    {
        const struct
        {
            const char16_t* m_pName;
            i8 m_iRole;
        } players[] = {{u"Keeper", 64}, {u"Left", 69},  {u"Centre", 65}, {u"Middle", 65}, {u"Right", 73},
                       {u"Wing", 70},   {u"Mid", 66},   {u"Mido", 66},   {u"Flank", 74},  {u"Strike", 67},
                       {u"Shot", 67},   {u"Spare", 64}, {u"Back", 65},   {u"Mill", 66},   {u"Nine", 99},
                       {u"Tenth", 98}};
        for (const auto& p : players)
            m_vPlayers.push_back(Player(p.m_pName, p.m_iRole));
    }
    ZrGuiInterfaceMarket& Open()
    {
        m_kScreen = new ZrGuiInterfaceMarket();
        m_kScreen->SetUserSquad(ZrDbRowRef::FromRecord(m_uSquad));
        EXPECT_TRUE(m_kScreen->Initialise());
        EXPECT_EQ(m_kScreen->GetStatus(), ZrGuiInterface::LOADED);
        return *m_kScreen;
    }
    template <class T>
    T* W(const char* name) const
    {
        ZrGuiWidget* widget = m_kScreen->FindWidget(name);
        return widget ? ZrRttiKindCast<T>(widget) : nullptr;
    }
    std::string Names(const std::vector<ZrPlayerData>& players) const
    {
        std::string out;
        for (const ZrPlayerData& p : players)
            out += Narrow(p.GetSurname()) + ",";
        return out;
    }
    u32 OnSaleRows(u32 player) const
    {
        u32 n = 0;
        ZrDataTable* table = ZrOnSellPlayerDataTable::GetBound();
        for (u32 s = 0; s < table->GetRowCount(); ++s) {
            const ZrDbRowRef row = table->GetRowAt(s);
            n += row.m_uRecord && ZrOnSellPlayerDataTable::GetPlayer(row.m_uRecord).m_uRecord == player;
        }
        return n;
    }
    void Sell(u32 player) const
    {
        const u32 row = ZrOnSellPlayerDataTable::GetBound()->CreateRow().m_uRecord;
        ZrOnSellPlayerDataTable::SetPlayer(row, ZrDbRowRef::FromRecord(player));
    }
    // The row of the player in the sale list.
    i32 SaleRow(u32 player) const
    {
        const auto& players = m_kScreen->GetSquadPlayers();
        for (size_t i = 0; i < players.size(); ++i)
            if (players[i].GetRecord() == player)
                return static_cast<i32>(i);
        return -1;
    }
    // Ticks three skills and confirms the wish as regular or substitute.
    void Wish(i32 item, bool substitute, i32 a = 0, i32 b = 1, i32 c = 8)
    {
        m_kScreen->SelectTab(ZrGuiInterfaceMarket::TAB_INBOUND);
        m_kScreen->OnRoleSelected(item);
        for (i32 attribute : {a, b, c})
            m_kScreen->OnAttributeToggled(attribute, true);
        m_kScreen->OnWishOptionChanged(substitute);
        m_kScreen->OnBuyPressed();
    }

    std::unique_ptr<ZrTestDataWorldRunner> m_pWorld;
    ZrRefPtr<ZrGuiInterfaceMarket> m_kScreen;
    u32 m_uSquad = 0, m_uIds = 0;
    std::vector<u32> m_vPlayers;
};
} // namespace

TEST(MarketHelpersTest, RatingIconsRoleOrdersAndWishSkills)
{
    const struct
    {
        i32 m_iPercent;
        i32 m_iPlain, m_iHighlighted;
    } icons[] = {{77, 1, 2}, {76, 3, 4}, {27, 3, 4}, {26, 5, 6}, {0, 5, 6}, {100, 1, 2}};
    for (const auto& c : icons) {
        EXPECT_EQ(ZrGuiInterfaceMarket::GetRatingIconIndex(c.m_iPercent, false), c.m_iPlain) << c.m_iPercent;
        EXPECT_EQ(ZrGuiInterfaceMarket::GetRatingIconIndex(c.m_iPercent, true), c.m_iHighlighted) << c.m_iPercent;
    }
    EXPECT_EQ(ZrGuiInterfaceMarket::ToPercent(0.769f), 76) << "cut toward zero";

    for (u32 code = 0; code < 256; ++code) {
        if (ZrPlayerData::IsValidRole(code)) {
            EXPECT_EQ(GetRoleFromSortOrder(GetRoleSortOrder(code)), code);
        }
    }
    EXPECT_EQ(GetRoleFromSortOrder(0), 64u);
    EXPECT_EQ(GetRoleFromSortOrder(15), 99u);
    EXPECT_EQ(GetRoleFromSortOrder(16), 0u);
    EXPECT_EQ(GetRoleFromSortOrder(-1), 0u);

    const struct
    {
        i32 m_iRemove;
        bool m_bFound;
        i32 m_aiAfter[3];
    } removals[] = {{20, true, {21, 22, 46}}, {21, true, {20, 22, 46}}, {22, true, {20, 21, 46}},
                    {30, false, {20, 21, 22}}};
    for (const auto& c : removals) {
        ZrMarketWish wish;
        wish.AddSkill(20);
        wish.AddSkill(21);
        wish.AddSkill(22);
        EXPECT_FALSE(wish.AddSkill(23)) << "three at most";
        EXPECT_EQ(RemoveWishSkill(c.m_iRemove, wish), c.m_bFound);
        EXPECT_EQ(wish.m_iSkill1, c.m_aiAfter[0]);
        EXPECT_EQ(wish.m_iSkill2, c.m_aiAfter[1]);
        EXPECT_EQ(wish.m_iSkill3, c.m_aiAfter[2]);
        EXPECT_EQ(wish.GetSkillCount(), c.m_bFound ? 2u : 3u);
    }
}

TEST_F(MarketTest, SortKindsOrderBothWays)
{
    const u32 striker = Player(u"Zorn", 99), keeper = Player(u"Moss", 64), back = Player(u"Mossberg", 65);
    const u32 twin = Player(u"Moss", 66, u"Ben");
    std::vector<ZrPlayerData> players = {ZrPlayerData(striker), ZrPlayerData(keeper), ZrPlayerData(back),
                                         ZrPlayerData(twin)};
    const ZrFormationData none;
    ZrGuiInterfaceMarket::SortPlayers(players, ZrGuiInterfaceMarket::SORT_FIRST_ROLE, none, false);
    EXPECT_EQ(players.front().GetRecord(), keeper) << "goalkeepers first";
    EXPECT_EQ(players.back().GetRecord(), striker);
    ZrGuiInterfaceMarket::SortPlayers(players, ZrGuiInterfaceMarket::SORT_FIRST_ROLE, none, true);
    EXPECT_EQ(players.front().GetRecord(), striker);
    EXPECT_EQ(players.back().GetRecord(), keeper);
    ZrGuiInterfaceMarket::SortPlayers(players, ZrGuiInterfaceMarket::SORT_NAME, none, false);
    EXPECT_EQ(Names(players), "Moss,Moss,Mossberg,Zorn,") << "a name before the longer names it begins";
    EXPECT_EQ(players[0].GetRecord(), keeper) << "same surname: first name Al before Ben";
    EXPECT_EQ(players[1].GetRecord(), twin);
    ZrPlayerData(back).GetUserPlayerData().SetMarkedForSale(true);
    ZrGuiInterfaceMarket::SortPlayers(players, ZrGuiInterfaceMarket::SORT_SALE_MARK, none, true);
    EXPECT_EQ(players.front().GetRecord(), back) << "descending: the marked first";
    const std::vector<ZrPlayerData> before = players;
    ZrGuiInterfaceMarket::SortPlayers(players, 6, none, false);
    EXPECT_TRUE(players == before) << "an unknown kind leaves the order";
}

// With the game's skill weights the ratings differ: the rating kinds order by them both ways, and the team
// analysis's third column sorts the regulars by their rating in their formation role, lowest first.
TEST_F(MarketTest, RatingKindsOrderByTheRatingsAndTheThirdColumnByTheRoleRatingAscending)
{
    ASSERT_TRUE(ZrTestLoadSimulationConfig());
    Squad();
    for (size_t i = 0; i < m_vPlayers.size(); ++i)
        for (i32 skill = 0; skill < 16; ++skill)
            ZrPlayerData(m_vPlayers[i]).SetAttribute(skill, 0.05f + 0.045f * f32((i * 7 + skill) % 20), true);
    const ZrFormationData formation = m_pWorld->AddFormation(2, m_pWorld->Places442());
    ZrFormationsSettingsDataTable::SetTotPlayersOnField(formation.GetRecord(), 11);
    const auto roleRating = [&](const ZrPlayerData& p) {
        return p.ComputeRoleRating(formation.GetRoleOfPlayer(p.GetRecord()), 0);
    };
    const auto overall = [](const ZrPlayerData& p) { return p.GetBestRoleRating(0); };

    std::vector<ZrPlayerData> players;
    for (u32 p : m_vPlayers)
        players.push_back(ZrPlayerData(p));
    for (bool descending : {false, true}) {
        ZrGuiInterfaceMarket::SortPlayers(players, ZrGuiInterfaceMarket::SORT_OVERALL, formation, descending);
        for (size_t i = 1; i < players.size(); ++i)
            EXPECT_TRUE(descending ? overall(players[i - 1]) >= overall(players[i])
                                   : overall(players[i - 1]) <= overall(players[i]))
                << descending << " " << i;
        EXPECT_NE(overall(players.front()), overall(players.back())) << "ratings differ";
    }

    ZrGuiInterfaceMarket& screen = Open();
    ASSERT_EQ(screen.GetRegulars().size(), 11u);
    for (bool descending : {false, true}) {
        screen.TeamAnalysisSortByColumn(2);
        ASSERT_EQ(screen.IsTeamAnalysisSortDescending(), descending);
        const std::vector<ZrPlayerData>& regulars = screen.GetRegulars();
        for (size_t i = 1; i < regulars.size(); ++i)
            EXPECT_TRUE(descending ? roleRating(regulars[i - 1]) >= roleRating(regulars[i])
                                   : roleRating(regulars[i - 1]) <= roleRating(regulars[i]))
                << descending << " " << i;
        EXPECT_NE(roleRating(regulars.front()), roleRating(regulars.back())) << "ratings differ";
    }
}

TEST_F(MarketTest, FormationsOfferedThePresetLineUpAndTheMissingFormations)
{
    Squad();
    const auto places = m_pWorld->Places442();
    const ZrFormationData preset = m_pWorld->AddFormation(0, places);   // slot 0
    const ZrFormationData lower = m_pWorld->AddFormation(2, places);    // slot 1
    m_pWorld->AddFormation(4, places);                                  // slot 2, not offered
    const ZrFormationData upper = m_pWorld->AddFormation(2, places);    // slot 3
    for (const ZrFormationData& f : {preset, lower, upper})
        ZrFormationsSettingsDataTable::SetTotPlayersOnField(f.GetRecord(), 11);
    ZrGuiInterfaceMarket& screen = Open();
    ASSERT_FALSE(screen.HasLoadFailed());
    ASSERT_EQ(screen.GetFormations().size(), 3u) << "reverse slot order, bits 0x3c left out";
    EXPECT_EQ(screen.GetFormations()[0].GetRecord(), upper.GetRecord());
    EXPECT_EQ(screen.GetFormations()[2].GetRecord(), preset.GetRecord());
    EXPECT_EQ(screen.GetFormationIndex(), 1) << "of two rows with bit 1 the lower slot";
    EXPECT_EQ(screen.GetRegulars().size(), 11u);
    EXPECT_EQ(screen.GetOthers().size(), 5u);

    // The preset stores its computed eleven and bench every time it is picked.
    screen.SelectFormation(2);
    ASSERT_EQ(screen.GetRegulars().size(), 11u);
    for (u32 p = 0; p < 11; ++p)
        EXPECT_NE(preset.GetPlayerOfPosition(p), 0u) << p;
    const u32 first = preset.GetPlayerOfPosition(0);
    for (u32 p = 0; p < ZrFormationData::POSITION_COUNT; ++p)
        preset.ClearPlayerOfPosition(p);
    screen.SelectFormation(2);
    EXPECT_EQ(preset.GetPlayerOfPosition(0), first) << "stored again";
    EXPECT_EQ(ZrPlayersDataTable::GetFirstRole(first), 64);
}

TEST_F(MarketTest, WithoutAFormationTheTablesStayEmptyAndAFilledPositionShowsItsPanelAgain)
{
    Squad();
    {
        ZrGuiInterfaceMarket& screen = Open();
        ASSERT_FALSE(screen.HasLoadFailed());
        EXPECT_TRUE(screen.GetFormations().empty());
        EXPECT_TRUE(screen.GetRegulars().empty());
        EXPECT_TRUE(screen.GetSubstitutes().empty());
        screen.SelectFormation(0);
        screen.SetVisible(true);
        EXPECT_TRUE(screen.GetRegulars().empty()) << "nothing selected, nothing crashed";
    }
    // A formation with ten places: panel 11 hides; a formation with eleven shows it again.
    auto ten = m_pWorld->Places442();
    ten.resize(10);
    const ZrFormationData short10 = m_pWorld->AddFormation(2, ten);
    ZrFormationsSettingsDataTable::SetTotPlayersOnField(short10.GetRecord(), 11);
    const ZrFormationData full = m_pWorld->AddFormation(1, m_pWorld->Places442());
    ZrFormationsSettingsDataTable::SetTotPlayersOnField(full.GetRecord(), 11);
    ZrGuiInterfaceMarket& screen = Open();
    ASSERT_EQ(screen.GetFormations().size(), 2u);
    screen.SelectFormation(1);
    EXPECT_EQ(screen.GetCurrentFormation().GetRecord(), short10.GetRecord());
    ZrGuiPanel* eleventh = W<ZrGuiPanel>("PlayerPanel11");
    ASSERT_NE(eleventh, nullptr);
    EXPECT_FALSE(eleventh->IsVisible());
    screen.SelectFormation(0);
    EXPECT_TRUE(eleventh->IsVisible()) << "shown again once its position has a player";
    ZrGuiMultiIcon* icon = W<ZrGuiMultiIcon>("Player1");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetCurrentIcon(), 5) << "ratings 0 with no weights: the low icon";
    EXPECT_EQ(screen.GetRegulars().size(), 11u);
    screen.PitchPanelHighlightPlayer(0, true);
    EXPECT_EQ(icon->GetCurrentIcon(), 6);
}

TEST_F(MarketTest, TeamAnalysisTableSortsScrollsAndHighlights)
{
    Squad();
    ZrFormationsSettingsDataTable::SetTotPlayersOnField(m_pWorld->AddFormation(2, m_pWorld->Places442()).GetRecord(),
                                                        11);
    ZrGuiInterfaceMarket& screen = Open();
    ASSERT_EQ(screen.GetRegulars().size(), 11u);
    ZrGuiSlider* slider = W<ZrGuiSlider>("Slider");
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->IsVisible()) << "eleven regulars scroll";
    EXPECT_EQ(screen.GetTeamAnalysisSortColumn(), 0);
    EXPECT_FALSE(screen.IsTeamAnalysisSortDescending());
    ASSERT_NE(W<ZrGuiLabel>("regText1"), nullptr);
    EXPECT_EQ(Narrow(W<ZrGuiLabel>("regText1")->GetText()), "REG - A. Keeper") << "the goalkeeper's role sorts first";

    screen.TeamAnalysisSortByColumn(1);
    EXPECT_EQ(Names(screen.GetRegulars()).substr(0, 12), "Centre,Flank") << "by name ascending";
    screen.TeamAnalysisSortByColumn(1);
    EXPECT_TRUE(screen.IsTeamAnalysisSortDescending());
    EXPECT_EQ(Names(screen.GetRegulars()).substr(0, 11), "Wing,Strike") << "then descending";
    screen.TeamAnalysisSortByColumn(2);
    EXPECT_EQ(screen.GetTeamAnalysisSortColumn(), 2);
    EXPECT_FALSE(screen.IsTeamAnalysisSortDescending()) << "role rating ascending";

    // A row without substitute; the substitutes run parallel to the regulars.
    ASSERT_EQ(screen.GetSubstitutes().size(), screen.GetRegulars().size());
    EXPECT_FALSE(screen.OnSubstitutePressed(-1));
    EXPECT_FALSE(screen.OnRegularPressed(0)) << "no club-grounds manager: nothing shown";

    // Hovering a substitute button highlights nothing, but the wheel still scrolls.
    screen.TeamAnalysisSortByColumn(0);
    ZrGuiMultiIcon* keeperIcon = W<ZrGuiMultiIcon>("Player1");
    const i32 before = keeperIcon->GetCurrentIcon();
    screen.OnRowButtonOver(W<ZrGuiButton>("subButton1"));
    EXPECT_EQ(keeperIcon->GetCurrentIcon(), before);
    screen.OnRowButtonOut(W<ZrGuiButton>("subButton1"));
    screen.OnRowButtonOver(W<ZrGuiButton>("regularButton1"));
    EXPECT_EQ(keeperIcon->GetCurrentIcon(), before + 1) << "the row's regular is highlighted";
    screen.OnRowButtonOut(W<ZrGuiButton>("regularButton1"));
    EXPECT_EQ(keeperIcon->GetCurrentIcon(), before);
}

// A regular's or substitute's button asks the club grounds for his statistics; a row without substitute (no squad
// player beyond the eleven) asks nothing.
TEST_F(MarketTest, ARowsButtonsAskForTheirPlayersStatisticsAndARowWithoutSubstituteAsksNothing)
{
    Squad();
    ZrFormationsSettingsDataTable::SetTotPlayersOnField(m_pWorld->AddFormation(2, m_pWorld->Places442()).GetRecord(),
                                                        11);
    const struct
    {
        bool m_bOnlyEleven;
        bool m_bSubstituteAsks;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_bOnlyEleven);
        if (c.m_bOnlyEleven)
            for (size_t i = 11; i < m_vPlayers.size(); ++i)
                ZrPlayersDataTable::SetSquad(m_vPlayers[i], ZrDbRowRef{0, 0});
        ZrRefPtr<ZrLevel> level(new ZrLevel());
        ZrRefPtr<ZrPlaygroundGuiManager> grounds(new ZrPlaygroundGuiManager());
        ASSERT_TRUE(level->AttachComponent(grounds.Get()));
        m_kScreen = new ZrGuiInterfaceMarket(level.Get());
        m_kScreen->SetUserSquad(ZrDbRowRef::FromRecord(m_uSquad));
        ASSERT_TRUE(m_kScreen->Initialise());
        ASSERT_EQ(m_kScreen->GetRegulars().size(), 11u);
        EXPECT_TRUE(m_kScreen->OnRegularPressed(0));
        EXPECT_EQ(m_kScreen->GetSubstitutes()[0].IsNull(), c.m_bOnlyEleven);
        EXPECT_EQ(m_kScreen->OnSubstitutePressed(0), c.m_bSubstituteAsks);
        EXPECT_EQ(m_kScreen->GetStatsRequests(), c.m_bSubstituteAsks ? 2u : 1u);
        EXPECT_FALSE(m_kScreen->OnRegularPressed(11)) << "past the table";
        m_kScreen->Detach();
        m_kScreen = nullptr;
        level->DetachAllComponents(false);
    }
}

TEST_F(MarketTest, WishesAreStoredInThreeStepsAndAtMostTen)
{
    Squad();
    ZrFormationsSettingsDataTable::SetTotPlayersOnField(m_pWorld->AddFormation(2, m_pWorld->Places442()).GetRecord(),
                                                        11);
    ZrGuiInterfaceMarket& screen = Open();
    const std::vector<i32> roles = screen.GetListedRoles();
    ASSERT_FALSE(roles.empty());
    EXPECT_EQ(roles.front(), 64) << "by sort order, each role once";
    const i32 defender = static_cast<i32>(std::find(roles.begin(), roles.end(), 65) - roles.begin());
    ASSERT_LT(defender, static_cast<i32>(roles.size()));

    screen.SelectTab(ZrGuiInterfaceMarket::TAB_INBOUND);
    EXPECT_EQ(screen.GetInboundStep(), ZrGuiInterfaceMarket::INBOUND_STEP_WISH_LIST);
    screen.OnRoleSelected(defender);
    EXPECT_EQ(screen.GetInboundStep(), ZrGuiInterfaceMarket::INBOUND_STEP_ATTRIBUTES);
    // Not a goalkeeper: finishing (index 6) is offered, handling (5) is not.
    bool handling = false, finishing = false;
    for (u32 box = 0; box < ZrGuiInterfaceMarket::ATTRIBUTE_BOXES; ++box) {
        handling |= screen.GetAttributeOfBox(box) == 5;
        finishing |= screen.GetAttributeOfBox(box) == 6;
    }
    EXPECT_TRUE(finishing);
    EXPECT_FALSE(handling);
    for (i32 a : {0, 1, 8})
        screen.OnAttributeToggled(a, true);
    EXPECT_EQ(screen.GetInboundStep(), ZrGuiInterfaceMarket::INBOUND_STEP_CONFIRM);
    u32 disabled = 0;
    for (u32 n = 1; n <= 15; ++n)
        disabled += W<ZrGuiWidget>(("attribute" + std::to_string(n)).c_str())->IsDisabledFlag();
    EXPECT_EQ(disabled, 12u) << "the unticked boxes";
    screen.OnAttributeToggled(1, false);
    EXPECT_EQ(screen.GetInboundStep(), ZrGuiInterfaceMarket::INBOUND_STEP_ATTRIBUTES);
    disabled = 0;
    for (u32 n = 1; n <= 15; ++n)
        disabled += W<ZrGuiWidget>(("attribute" + std::to_string(n)).c_str())->IsDisabledFlag();
    EXPECT_EQ(disabled, 0u);
    EXPECT_TRUE(W<ZrGuiWidget>("buyButton")->IsDisabledFlag());
    EXPECT_EQ(screen.GetWish()->m_iSkill2, 27) << "skill 3 moved up";
    EXPECT_STREQ(W<ZrGuiLabel>("skill3")->GetTextKey().CStr(), "ZR_GUI_MARKET_ATTR_DEFAULT3");
    screen.OnAttributeToggled(2, true);
    screen.OnWishOptionChanged(false);
    screen.OnBuyPressed();
    ASSERT_EQ(screen.GetWishRows().size(), 1u);
    const u32 row = screen.GetWishRows()[0].m_uRecord;
    EXPECT_EQ(ZrMarketPreferenceDataTable::GetRole(row), 65);
    EXPECT_EQ(ZrMarketPreferenceDataTable::GetPriority(row), 2);
    EXPECT_EQ(ZrMarketPreferenceDataTable::GetImportance(row), 2) << "a regular";
    EXPECT_EQ(screen.GetInboundStep(), ZrGuiInterfaceMarket::INBOUND_STEP_WISH_LIST);

    // Changing the stored wish and storing it again rewrites the same row.
    screen.InboundShowAttributes(0);
    EXPECT_EQ(screen.GetEditedWish(), 0);
    EXPECT_EQ(screen.GetInboundStep(), ZrGuiInterfaceMarket::INBOUND_STEP_CONFIRM);
    screen.OnWishOptionChanged(true);
    screen.OnBuyPressed();
    ASSERT_EQ(screen.GetWishRows().size(), 1u);
    EXPECT_EQ(screen.GetWishRows()[0].m_uRecord, row);
    EXPECT_EQ(ZrMarketPreferenceDataTable::GetImportance(row), 4) << "now a substitute";

    // A stored wish of an unknown role is shown and stored as a goalkeeper one, offering handling.
    ZrMarketPreferenceDataTable::SetRole(row, 71);
    screen.InboundShowAttributes(0);
    EXPECT_EQ(screen.GetSelectedRole(), 64);
    handling = finishing = false;
    for (u32 box = 0; box < ZrGuiInterfaceMarket::ATTRIBUTE_BOXES; ++box) {
        handling |= screen.GetAttributeOfBox(box) == 5;
        finishing |= screen.GetAttributeOfBox(box) == 6;
    }
    EXPECT_TRUE(handling);
    EXPECT_FALSE(finishing) << "a goalkeeper wish leaves finishing out";
    screen.OnBuyPressed();
    EXPECT_EQ(ZrMarketPreferenceDataTable::GetRole(row), 64);

    // Ten wishes fill the list: the roles list and the movie's button are disabled; deleting one enables them.
    for (i32 i = 1; i < 10; ++i)
        Wish(defender, false);
    EXPECT_EQ(screen.GetWishRows().size(), 10u);
    EXPECT_TRUE(screen.IsRolesListDisabled());
    EXPECT_TRUE(screen.IsSelectRoleButtonDisabled());
    screen.InboundDeleteWish(0);
    EXPECT_EQ(screen.GetWishRows().size(), 9u);
    EXPECT_FALSE(screen.IsRolesListDisabled());
    EXPECT_FALSE(screen.IsSelectRoleButtonDisabled());
    EXPECT_EQ(ZrMarketPreferenceDataTable::GetBound()->GetLiveRowCount(), 9u);
    screen.InboundDeleteWish(9);
    EXPECT_EQ(screen.GetWishRows().size(), 9u) << "an index past the list does nothing";
}

// A person without a mouse: the screen's window moves the focus and presses as the 3D interface asks it to (the
// arrows, Enter and the pad alike), and the wish is recorded from the roles list to the buy box.
TEST_F(MarketTest, AWishIsRecordedByTheKeysAlone)
{
    Squad();
    ZrFormationsSettingsDataTable::SetTotPlayersOnField(m_pWorld->AddFormation(2, m_pWorld->Places442()).GetRecord(),
                                                        11);
    ZrGuiInterfaceMarket& screen = Open();
    const std::vector<i32> roles = screen.GetListedRoles();
    const i32 defender = static_cast<i32>(std::find(roles.begin(), roles.end(), 65) - roles.begin());
    ASSERT_LT(defender, static_cast<i32>(roles.size()));
    ASSERT_GT(defender, 0) << "the walk moves along the list";
    ASSERT_NE(W<ZrGuiWidget>("InboundPanel"), nullptr);
    ZrGuiWindow* window = W<ZrGuiWidget>("InboundPanel")->GetMovie()->GetWindow();
    ASSERT_NE(window, nullptr);
    ZrFxMovieView* view = View(window->GetMovie());
    screen.SelectTab(ZrGuiInterfaceMarket::TAB_INBOUND);
    const auto focusedOn = [&](const char* name) { return window->GetFocusedChild() == W<ZrGuiWidget>(name); };
    // Moves the focus one way until it rests on the widget.
    const auto reach = [&](const char* name, i32 direction) {
        for (int i = 0; i < 12 && !focusedOn(name); ++i) {
            window->MoveFocus(direction);
            view->Advance(0.0f);
        }
        return focusedOn(name);
    };
    const auto keyRow = [&](i32 row) {
        return Node(window->GetMovie(), ("Market.InboundPanel.RolesPanel.RolesScrollingList.RolesScrollingListR" +
                                         std::to_string(row)).c_str())
            .m_kProperties[513];
    };

    ASSERT_TRUE(reach("RolesScrollingList", ZrGuiWindow::DIRECTION_DOWN));
    EXPECT_EQ(keyRow(0), ZrFxValue::Bool(true)) << "the focus shows on the first role";
    for (i32 i = 0; i < defender; ++i)
        window->MoveFocus(ZrGuiWindow::DIRECTION_DOWN);
    EXPECT_TRUE(focusedOn("RolesScrollingList")) << "Down goes along the roles";
    EXPECT_EQ(keyRow(defender), ZrFxValue::Bool(true));
    EXPECT_EQ(keyRow(0), ZrFxValue::Bool(false));
    window->Select();
    EXPECT_EQ(screen.GetSelectedRole(), 65);
    EXPECT_EQ(screen.GetInboundStep(), ZrGuiInterfaceMarket::INBOUND_STEP_ATTRIBUTES);
    // Each skill's box shows its skill's name beside it (a text sent to its checked event's code never showed).
    const ZrString16 label = ZrPlayerData::GetSkillLabel(static_cast<u32>(19 + screen.GetAttributeOfBox(0)));
    ASSERT_GT(label.Length(), 0u);
    EXPECT_EQ(Node(window->GetMovie(), "Market.InboundPanel.InboundSecondStepPanel.attribute1").m_strShownText,
              Narrow(label));

    // Past the last role the focus moves down to the skills; three of them by Right and Enter.
    ASSERT_TRUE(reach("attribute1", ZrGuiWindow::DIRECTION_DOWN));
    view->Advance(0.0f);
    EXPECT_EQ(keyRow(defender), ZrFxValue::Bool(false)) << "the mark leaves with the focus";
    std::vector<i32> skills;
    for (u32 box = 0; box < 3; ++box) {
        const std::string name = "attribute" + std::to_string(box + 1);
        ASSERT_TRUE(reach(name.c_str(), ZrGuiWindow::DIRECTION_RIGHT));
        window->Select();
        skills.push_back(19 + screen.GetAttributeOfBox(box));
    }
    EXPECT_EQ(screen.GetInboundStep(), ZrGuiInterfaceMarket::INBOUND_STEP_CONFIRM);
    // Regular, then the buy box beside it.
    ASSERT_TRUE(reach("RegularButton", ZrGuiWindow::DIRECTION_DOWN) ||
                reach("RegularButton", ZrGuiWindow::DIRECTION_LEFT));
    window->Select();
    EXPECT_FALSE(W<ZrGuiWidget>("buyButton")->IsDisabledFlag());
    ASSERT_TRUE(reach("buyButton", ZrGuiWindow::DIRECTION_RIGHT));
    window->Select();
    ASSERT_EQ(screen.GetWishRows().size(), 1u);
    const u32 row = screen.GetWishRows()[0].m_uRecord;
    EXPECT_EQ(ZrMarketPreferenceDataTable::GetRole(row), 65);
    EXPECT_EQ(ZrMarketPreferenceDataTable::GetImportance(row), 2) << "a regular";
    EXPECT_EQ((std::vector<i32>{ZrMarketPreferenceDataTable::GetSkill1(row),
                                ZrMarketPreferenceDataTable::GetSkill2(row),
                                ZrMarketPreferenceDataTable::GetSkill3(row)}),
              skills);
    EXPECT_EQ(screen.GetInboundStep(), ZrGuiInterfaceMarket::INBOUND_STEP_WISH_LIST);
}

TEST_F(MarketTest, SaleMarksAreCommittedOnCloseAndOnlyWhereTheUserChangedThem)
{
    Squad();
    ZrFormationsSettingsDataTable::SetTotPlayersOnField(m_pWorld->AddFormation(2, m_pWorld->Places442()).GetRecord(),
                                                        11);
    const u32 twice = m_vPlayers[6], toggled = m_vPlayers[7], marked = m_vPlayers[13], later = m_vPlayers[14];
    Sell(twice);
    Sell(twice);
    ZrGuiInterfaceMarket& screen = Open();
    EXPECT_TRUE(screen.IsMarked(twice));
    EXPECT_EQ(screen.GetOutboundSortColumn(), 1);
    EXPECT_EQ(ZrPlayersDataTable::GetFirstRole(screen.GetSquadPlayers().front().GetRecord()), 64)
        << "the initial sort: goalkeepers first";
    screen.OutboundSortByColumn(1);
    EXPECT_EQ(ZrPlayersDataTable::GetFirstRole(screen.GetSquadPlayers().front().GetRecord()), 99)
        << "the second column button again: strikers first";

    screen.OutboundToggleSaleMark(SaleRow(toggled));
    screen.OutboundToggleSaleMark(SaleRow(toggled));
    screen.OutboundToggleSaleMark(SaleRow(twice));
    screen.OutboundToggleSaleMark(SaleRow(marked));
    EXPECT_TRUE(screen.IsMarked(marked));
    Sell(later); // the season's transfers, after the screen loaded
    screen.Close();
    EXPECT_EQ(OnSaleRows(toggled), 0u) << "ticked and unticked: unchanged";
    EXPECT_EQ(OnSaleRows(twice), 0u) << "both rows go";
    EXPECT_EQ(OnSaleRows(marked), 1u);
    EXPECT_EQ(OnSaleRows(later), 1u) << "a row added after the load survives";

    // The next showing reads the table again for the players the user left alone.
    screen.SetVisible(true);
    EXPECT_TRUE(screen.IsMarked(later));
    EXPECT_FALSE(screen.IsMarked(twice));

    // Bench positions read as substitute, no position as reserve.
    ZrGuiListContainer* list = W<ZrGuiListContainer>("OutboundList");
    ASSERT_NE(list, nullptr);
    const ZrFormationData formation = screen.GetCurrentFormation();
    u32 bench = 0, reserve = 0;
    for (u32 g = 0; g < screen.GetSquadPlayers().size(); ++g) {
        auto* place = ZrRttiKindCast<ZrGuiLabel>(list->GetCellWidget(2, g));
        if (!place)
            continue;
        const u32 position = formation.GetPositionOfPlayer(screen.GetSquadPlayers()[g].GetRecord());
        if (position >= 11 && position < 18) {
            EXPECT_EQ(Narrow(place->GetText()), "SUB");
            ++bench;
        } else if (position == 18) {
            EXPECT_EQ(Narrow(place->GetText()), "RES");
            ++reserve;
        }
    }
    EXPECT_EQ(bench + reserve, 5u);
}

TEST_F(MarketTest, TabsMonthTipCancelAndAMissingWidget)
{
    Squad();
    ZrFormationsSettingsDataTable::SetTotPlayersOnField(m_pWorld->AddFormation(2, m_pWorld->Places442()).GetRecord(),
                                                        11);
    ZrGuiInterfaceMarket& screen = Open();
    EXPECT_EQ(screen.GetTab(), ZrGuiInterfaceMarket::TAB_TEAM_ANALYSIS);
    screen.SelectTab(ZrGuiInterfaceMarket::TAB_OUTBOUND);
    W<ZrGuiLabel>("SelectedRoleLabel")->SetText(ZrString16(u"kept"));
    screen.SelectTab(ZrGuiInterfaceMarket::TAB_OUTBOUND);
    EXPECT_EQ(Narrow(W<ZrGuiLabel>("SelectedRoleLabel")->GetText()), "kept") << "the shown tab changes nothing";
    EXPECT_FALSE(W<ZrGuiPanel>("teamAnalysisPanel")->IsVisible());
    EXPECT_TRUE(W<ZrGuiPanel>("OutboundPanel")->IsVisible());
    screen.SetVisible(true);
    EXPECT_EQ(screen.GetTab(), ZrGuiInterfaceMarket::TAB_TEAM_ANALYSIS) << "showing returns to the team analysis";
    EXPECT_FALSE(screen.IsMonthTipShown()) << "no level: no scheduled events, no tip";
    screen.Close();
    EXPECT_FALSE(screen.IsVisible());

    // A layout without "OutboundList" fails the load with one level-3 line and no fatal one.
    std::string layout = ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/Gui/Market/ZrGuiMarket.xml");
    const size_t at = layout.find("name=\"OutboundList\"");
    ASSERT_NE(at, std::string::npos);
    layout.replace(at, 20, "name=\"OutboundLost\"");
    WriteFile(Work() / "Flash/Gui/Market/ZrGuiMarket.xml", layout);
    ZrXmlDocManager::GetInstance()->FlushCache();
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrRefPtr<ZrGuiInterfaceMarket> broken(new ZrGuiInterfaceMarket());
    broken->SetUserSquad(ZrDbRowRef::FromRecord(m_uSquad));
    broken->Initialise();
    EXPECT_EQ(broken->GetStatus(), ZrGuiInterface::LOADED);
    EXPECT_TRUE(broken->HasLoadFailed());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Cannot find OutboundList\n"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Error occurred during Outbound panel setup.\n"), 1u);
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::FATAL, sequence), "");
    broken->MarkCompleted();
    EXPECT_EQ(broken->GetStatus(), ZrGuiInterface::COMPLETED);
}

namespace
{
class MarketEvent : public ZrScheduledEventInformation
{
public:
    explicit MarketEvent(const ZrDate& date)
        : ZrScheduledEventInformation(date, ZrConstString16(u"Window"), ZrLabel8(), true, ZrConstString16(u"Window"),
                                      ZrConstString16(u"TransferMarket"), date, 0)
    {
    }
    bool Trigger() override { return true; }
};
} // namespace

TEST_F(MarketTest, TheMonthTipIsWrittenOnceAndAFirstSeasonOrMissingWindowReadsJanuary)
{
    Squad();
    ZrFormationsSettingsDataTable::SetTotPlayersOnField(m_pWorld->AddFormation(2, m_pWorld->Places442()).GetRecord(),
                                                        11);
    const struct
    {
        bool m_bEvent;
        ZrDate m_kDate;
        const char* m_pMonth;
    } cases[] = {{true, ZrDate(2013, 8, 20), "January"}, {true, ZrDate(2014, 8, 20), "August"},
                 {false, ZrDate(), "January"}};
    for (const auto& c : cases) {
        ZrRefPtr<ZrLevel> level(new ZrLevel());
        ZrRefPtr<ZrScheduledEventManager> events(new ZrScheduledEventManager());
        ASSERT_TRUE(level->AttachComponent(events.Get()));
        ZrRefPtr<MarketEvent> window(new MarketEvent(c.m_kDate));
        if (c.m_bEvent)
            events->AddScheduledEvent(window.Get());
        m_kScreen = new ZrGuiInterfaceMarket(level.Get());
        m_kScreen->SetUserSquad(ZrDbRowRef::FromRecord(m_uSquad));
        ASSERT_TRUE(m_kScreen->Initialise());
        m_kScreen->SetVisible(true);
        EXPECT_TRUE(m_kScreen->IsMonthTipShown());
        EXPECT_EQ(Narrow(m_kScreen->GetMonthTip()), c.m_pMonth) << c.m_kDate.GetYear();
        EXPECT_EQ(Narrow(W<ZrGuiLabel>("TransferMarketTipMonth")->GetText()), c.m_pMonth);
        // Shown again after the window moved: the tip stays as first written.
        W<ZrGuiLabel>("TransferMarketTipMonth")->SetText(ZrString16(u"kept"));
        m_kScreen->Close();
        m_kScreen->SetVisible(true);
        EXPECT_EQ(Narrow(W<ZrGuiLabel>("TransferMarketTipMonth")->GetText()), "kept");
        m_kScreen->Close();
        m_kScreen->Detach();
        m_kScreen = nullptr;
        level->DetachAllComponents(false);
    }
}

TEST_F(MarketTest, AtSliderValueFiveTheRowsShowRegularsFiveToTenAndSixRegularsHideTheSlider)
{
    Squad();
    ZrFormationsSettingsDataTable::SetTotPlayersOnField(m_pWorld->AddFormation(2, m_pWorld->Places442()).GetRecord(),
                                                        11);
    ZrGuiInterfaceMarket& screen = Open();
    ASSERT_EQ(screen.GetRegulars().size(), 11u);
    ZrGuiSlider* slider = W<ZrGuiSlider>("Slider");
    i32 maximum = -1;
    slider->GetFlashPropertyInt(maximum, ZrGuiSlider::PROPERTY_MAXIMUM);
    EXPECT_EQ(maximum, 5) << "eleven regulars over six rows: the node's range";
    slider->SetValue(5);
    screen.OnSliderChanged();
    for (u32 k = 1; k <= 6; ++k)
        EXPECT_EQ(Narrow(W<ZrGuiLabel>(("regText" + std::to_string(k)).c_str())->GetText()),
                  "REG - " + Narrow(screen.GetRegulars()[4 + k].GetDisplayShortName()))
            << k;
    // The wheel scrolls while a row is hovered, a substitute's too: one step up; not in the joypad mode, nor with
    // nothing hovered.
    ZrGuiInterfaceMarket::FrameInput wheel;
    wheel.m_fWheel = 1.0f;
    screen.ZrGui3dInterface::SetVisible(true); // shown as it is, without the showing's refresh
    screen.HandleFrameInput(wheel);
    EXPECT_EQ(slider->GetValue(), 5) << "nothing hovered";
    screen.OnRowButtonOver(W<ZrGuiButton>("subButton2"));
    wheel.m_bKeyboardMouse = false;
    screen.HandleFrameInput(wheel);
    EXPECT_EQ(slider->GetValue(), 5) << "the joypad mode";
    wheel.m_bKeyboardMouse = true;
    screen.HandleFrameInput(wheel);
    EXPECT_EQ(slider->GetValue(), 4);
    EXPECT_EQ(Narrow(W<ZrGuiLabel>("regText1")->GetText()), "REG - " + Narrow(screen.GetRegulars()[4].GetDisplayShortName()));

    // Six players: six regulars, the slider hidden at 0, the six rows filled.
    m_uSquad = m_pWorld->m_pData->GetSquadsTable()->CreateRow().m_uRecord;
    for (const char16_t* name : {u"Uno", u"Dos", u"Tres", u"Cuatro", u"Cinco", u"Seis"})
        Player(name, 66);
    ZrGuiInterfaceMarket& small = Open();
    ASSERT_EQ(small.GetRegulars().size(), 6u);
    ZrGuiSlider* smallSlider = W<ZrGuiSlider>("Slider");
    EXPECT_FALSE(smallSlider->IsVisible());
    EXPECT_EQ(smallSlider->GetValue(), 0);
    EXPECT_NE(Narrow(W<ZrGuiLabel>("regText6")->GetText()), "");
}

namespace
{
// The market's movie drawn as an overlay: the same layout with the overlay movie class.
class MarketOverlay : public ZrGui2dInterface
{
public:
    bool Initialise() override { return LoadGuiFile(ZrPath(u"Flash\\Gui\\Market\\ZrGuiMarketOverlay.xml")) != nullptr; }
};

class MarketDrawingTest : public ZrGuiGameFixture
{
protected:
    MarketDrawingTest() : ZrGuiGameFixture(1280, 720) {}
    void SetUp() override
    {
        ZrGuiGameFixture::SetUp();
        const std::string data = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : {"Flash/ZrTheme.gfx", "Flash/ZrGuiMarket.gfx"})
            WriteFile(Work() / file, ReadFile(data + "/" + file));
        // The rating icons' strip, as the build painted it, bound through the texture cache as the game's is.
        WriteFile(Work() / "Flash/Strips/Rating.dds", ReadFile(RatingStrip()));
        m_bOwnTextures = !ZrTextureManager::IsInitialized();
        ASSERT_TRUE(ZrTextureManager::Create());
        std::string layout = ReadFile(data + "/Flash/Gui/Market/ZrGuiMarket.xml");
        const size_t at = layout.find("ZrGuiMovie3D");
        ASSERT_NE(at, std::string::npos);
        layout.replace(at, 12, "ZrGuiMovie");
        WriteFile(Work() / "Flash/Gui/Market/ZrGuiMarketOverlay.xml", layout);
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_EMPTY", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"")));
        ASSERT_TRUE(ZrGameInputState::Create());
        m_pWorld = std::make_unique<ZrTestDataWorldRunner>();
        m_pWorld->Start();
    }
    void TearDown() override
    {
        m_kScreen = nullptr;
        m_kOverlay = nullptr;
        m_pWorld->Stop();
        m_pWorld.reset();
        ZrGuiGameFixture::TearDown();
        // The cached textures belong to the device just gone.
        if (m_bOwnTextures)
            ZrTextureManager::Destroy();
    }
    // Eleven players of a 4-4-2 on the market's movie, drawn as an overlay; answers the formation.
    ZrFormationData ShowMarket()
    {
        const u32 squad = m_pWorld->m_pData->GetSquadsTable()->CreateRow().m_uRecord;
        const i8 roles[11] = {64, 69, 65, 65, 73, 70, 66, 66, 74, 67, 67};
        for (u32 i = 0; i < 11; ++i) {
            const u32 p = m_pWorld->AddPlayer(100 + i);
            ZrPlayersDataTable::SetSquad(p, ZrDbRowRef::FromRecord(squad));
            ZrPlayersDataTable::SetSurname(p, ZrString16(u"Player"));
            ZrPlayersDataTable::SetFirstRole(p, roles[i]);
        }
        const ZrFormationData formation = m_pWorld->AddFormation(2, m_pWorld->Places442());
        ZrFormationsSettingsDataTable::SetTotPlayersOnField(formation.GetRecord(), 11);

        ZrGuiManager* manager = ZrGuiManager::Get();
        m_kOverlay = new MarketOverlay();
        manager->OpenInterface(m_kOverlay.Get());
        manager->UpdateStep(0.04f);
        ZrGuiMovie* movie = m_kOverlay->GetMovie(ZrLabel8("ZrGuiMarket"));
        EXPECT_NE(movie, nullptr);
        if (!movie)
            return formation;
        m_kScreen = new ZrGuiInterfaceMarket();
        m_kScreen->SetUserSquad(ZrDbRowRef::FromRecord(squad));
        m_kScreen->SetRootWidget(movie->GetWindow());
        EXPECT_TRUE(m_kScreen->Initialise());
        EXPECT_FALSE(m_kScreen->HasLoadFailed());
        EXPECT_EQ(m_kScreen->GetRegulars().size(), 11u);
        Pass();
        Pass();
        // The panels place themselves once the movie is ready: the screen writes them again as a showing does.
        m_kScreen->PitchPanelUpdate(m_kScreen->GetFormationIndex());
        Pass();
        return formation;
    }
    // The inked width of the row y0..y1 between x0 and x1 over the background, 0 without ink.
    static u32 Inked(const EnPixelData* picture, u32 x0, u32 x1, u32 y0, u32 y1, u32 background)
    {
        u32 first = 0, last = 0;
        return ZrTestInkedColumns(picture, x0, x1, y0, y1, background, first, last) ? last + 1 - first : 0;
    }
    u32 InkWidth(const ZrString16& text, u32 pixelSize)
    {
        std::u32string codePoints;
        for (u32 i = 0; i < text.Length(); ++i)
            codePoints += static_cast<char32_t>(text.CStr()[i]);
        return ZrTestInkWidth(m_kText, m_spFont, codePoints, pixelSize);
    }
    static std::string RatingStrip() { return std::string(BTV_GAMEDATA_BUILD_DIR) + "/Flash/Strips/Rating.dds"; }
    bool m_bOwnTextures = false;
    std::unique_ptr<ZrTestDataWorldRunner> m_pWorld;
    ZrRefPtr<MarketOverlay> m_kOverlay;
    ZrRefPtr<ZrGuiInterfaceMarket> m_kScreen;
    ZrFxTextEngine m_kText;
    std::shared_ptr<const std::string> m_spFont =
        std::make_shared<const std::string>(ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
};
} // namespace

TEST_F(MarketDrawingTest, TheTeamAnalysisShowsTheFormationOnThePitchPanelOnTheGlDevice)
{
    const ZrFormationData formation = ShowMarket();
    ASSERT_TRUE(m_kScreen);
    EnPointer<EnPixelData> picture = Frame("market_team_analysis.png");
    ASSERT_NE(picture.Get(), nullptr);
    ASSERT_EQ(picture->GetWidth(), 1280u);
    // The pitch (860, 100, 400 x 600) and the striker of position 9 at (0.84, 0.4): his panel (60 x 56) centred
    // at (860 + 0.4 * 400, 100 + (1 - 0.84) * 600), his rating icon (32 x 32) at (14, 0) in it.
    const ZrVec2 place = formation.GetPositionCoordinates(9);
    const f32 cx = 860.0f + place.m_fY * 400.0f, cy = 100.0f + (1.0f - place.m_fX) * 600.0f;
    const u32 iconX = static_cast<u32>(cx - 30.0f + 14.0f + 16.0f), iconY = static_cast<u32>(cy - 28.0f + 16.0f);
    // Position 9's icon is the tenth panel's; it shows its rating's frame of the strip.
    auto* icon = ZrRttiKindCast<ZrGuiMultiIcon>(m_kScreen->FindWidget("Player10"));
    ASSERT_NE(icon, nullptr);
    const u32 rating = ZrStripTexel(RatingStrip(), 8, static_cast<u32>(icon->GetCurrentIcon()));
    ASSERT_NE(rating, 0xFFFFFFFFu);
    EXPECT_TRUE(PixelIs(picture.Get(), iconX, iconY, rating)) << "the rating icon where the position lies";
    // Each rating its own colour.
    std::set<u32> ratings;
    for (u32 frame = 1; frame <= 6; ++frame)
        ratings.insert(ZrStripTexel(RatingStrip(), 8, frame));
    EXPECT_EQ(ratings.size(), 6u);
    EXPECT_TRUE(PixelIs(picture.Get(), 870, 400, 0x2E7D32)) << "the pitch between the positions";
    EXPECT_TRUE(PixelIs(picture.Get(), iconX, static_cast<u32>(cy - 45.0f), 0x2E7D32)) << "above the panel: pitch";
    EXPECT_TRUE(m_kScreen->FindWidget("teamAnalysisPanel")->IsVisible());
    EXPECT_FALSE(m_kScreen->FindWidget("InboundPanel")->IsVisible());
}

// The role column, the formation chooser, the skills' boxes and the buy box show their texts where the movie draws
// them (each as wide as FreeType inks it, one pixel either way).
TEST_F(MarketDrawingTest, TheRoleColumnTheSkillBoxesAndTheBuyBoxShowTheirTexts)
{
    // The bundled English texts: the roles', the skills' and the market's (the files hold both languages: the game's
    // filter keeps this one's blocks).
    const std::string data = BTV_GAMEDATA_SOURCE_DIR;
    ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
    ZrXmlCoreAppFilter::AddCoreConditions(documents->GetFilter());
    const bool filtered = documents->IsFilterEnabled();
    documents->SetFilterEnabled(true);
    for (const char* texts : {"Players.xml", "Market.xml"}) {
        WriteFile(Work() / "Settings/Language" / texts, ReadFile(data + "/Settings/Language/" + texts));
        ZrString16 path;
        path.FromUtf8((std::string("Settings\\Language\\") + texts).c_str());
        EXPECT_TRUE(ZrSettingsLoader::Load(ZrPath(path), ZrSettings::RIGHTS_LANGUAGE)) << texts;
    }
    documents->SetFilterEnabled(filtered);
    const ZrFormationData formation = ShowMarket();
    ASSERT_TRUE(m_kScreen);
    EnPointer<EnPixelData> analysis = Frame("market_role_column.png");
    ASSERT_NE(analysis.Get(), nullptr);
    // "roleButton1" (10, 50, 90 x 50 in the panel at (20, 100)) over the row fill, its role's short text centred.
    const ZrString16 role =
        ZrPlayerData::GetRoleLabel(formation.GetRoleOfPlayer(m_kScreen->GetRegulars()[0].GetRecord()));
    ASSERT_GT(role.Length(), 0u);
    // Whole and centred in its cell (the button draws its caption a size smaller than the row's labels).
    u32 first = 0, last = 0;
    ASSERT_TRUE(ZrTestInkedColumns(analysis.Get(), 30, 120, 152, 198, 0x22384A, first, last)) << "no role text";
    const int roleInk = int(last + 1 - first);
    EXPECT_GE(roleInk, int(InkWidth(role, 12)) - 1);
    EXPECT_LE(roleInk, int(InkWidth(role, 14)) + 1);
    EXPECT_NEAR(int(first + last + 1) / 2.0, 75.0, 2.0) << "centred in the cell 30..120";
    // "regularButton1" (110, 50, 290 x 50): the regular's name and rating stand in the row's middle (they stood in its
    // top third), read over the row's own fill left of them.
    {
        const u8* fill = analysis->GetPixels() + (160 * analysis->GetWidth() + 134) * 4;
        const u32 background = u32(fill[2]) << 16 | u32(fill[1]) << 8 | fill[0];
        int top = -1, bottom = -1;
        for (u32 y = 151; y < 199; ++y) {
            u32 a = 0, b = 0;
            if (ZrTestInkedColumns(analysis.Get(), 140, 410, y, y + 1, background, a, b)) {
                top = top < 0 ? int(y) : top;
                bottom = int(y);
            }
        }
        ASSERT_GE(top, 0) << "no text in the first row";
        EXPECT_NEAR((top + bottom + 1) / 2.0, 175.0, 3.0) << "the row's texts span rows " << top << ".." << bottom;
    }
    // "SelectFormationsButton" (10, 420, 300 x 36) shows the formation's shape.
    EXPECT_GT(Inked(analysis.Get(), 32, 328, 522, 554, 0x2D6A4F), 10u) << "the formation chooser's caption";

    // The Buy tab, a role chosen: the skills' boxes (the second step's panel at (440, 320) on the stage).
    m_kScreen->SelectTab(ZrGuiInterfaceMarket::TAB_INBOUND);
    const std::vector<i32> roles = m_kScreen->GetListedRoles();
    const i32 defender = static_cast<i32>(std::find(roles.begin(), roles.end(), 65) - roles.begin());
    ASSERT_LT(defender, static_cast<i32>(roles.size()));
    m_kScreen->OnRoleSelected(defender);
    ASSERT_EQ(m_kScreen->GetInboundStep(), ZrGuiInterfaceMarket::INBOUND_STEP_ATTRIBUTES);
    for (i32 a : {0, 1, 8})
        m_kScreen->OnAttributeToggled(a, true);
    m_kScreen->OnWishOptionChanged(false);
    Pass();
    EnPointer<EnPixelData> skills = Frame("market_skill_boxes.png");
    ASSERT_NE(skills.Get(), nullptr);
    const u32 cols[3] = {4, 132, 260}, rowsY[5] = {6, 38, 70, 102, 134};
    for (u32 n = 1; n <= ZrGuiInterfaceMarket::ATTRIBUTE_BOXES; ++n) {
        auto* box = ZrRttiKindCast<ZrGuiCheckBox>(m_kScreen->FindWidget(("attribute" + std::to_string(n)).c_str()));
        ASSERT_NE(box, nullptr) << n;
        ZrFlashValue text;
        box->GetFlashProperty(ZrGuiCheckBox::PROPERTY_TEXT, text);
        ASSERT_EQ(text.GetType(), ZrFlashValue::TYPE_STRING) << "box " << n << " names no skill";
        const ZrString16 label = text.GetString();
        ASSERT_GT(label.Length(), 0u) << "box " << n;
        // Beside the box's mark (22 x 22), up to the box's right border; over its own fill (ticked, or disabled as the
        // unticked ones are once three are ticked), read above the text.
        const u32 x = 440 + cols[(n - 1) % 3], y = 320 + rowsY[(n - 1) / 3];
        const u8* fill = skills->GetPixels() + ((y + 3) * skills->GetWidth() + x + 24) * 4;
        const u32 background = u32(fill[2]) << 16 | u32(fill[1]) << 8 | fill[0];
        const int inked = int(Inked(skills.Get(), x + 24, x + 112, y + 3, y + 19, background));
        EXPECT_NEAR(inked, int(InkWidth(label, 12)), 1) << "box " << n;
    }
    // The buy box (420, 442, 220 x 28 in the panel) says what it does.
    EXPECT_NEAR(int(Inked(skills.Get(), 440 + 30, 440 + 218, 544, 566, 0x0E141A)),
                int(InkWidth(ZrString16(u"Confirm the wish"), 16)), 1)
        << "the buy box's caption";
}

TEST_F(MarketTest, CancelTheMenuTriggersAndPadBHideAndCommitAndTheScreenShowsAgainWhole)
{
    Squad();
    ZrFormationsSettingsDataTable::SetTotPlayersOnField(m_pWorld->AddFormation(2, m_pWorld->Places442()).GetRecord(),
                                                        11);
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    m_kScreen = new ZrGuiInterfaceMarket(level.Get());
    m_kScreen->SetUserSquad(ZrDbRowRef::FromRecord(m_uSquad));
    ASSERT_TRUE(m_kScreen->Initialise());
    m_kScreen->MarkCompleted();
    ASSERT_EQ(m_kScreen->GetItemCount(), 1u) << "the movie on its pick model";
    EXPECT_EQ(m_kScreen->GetStatus(), ZrGuiInterface::COMPLETED);
    EXPECT_FALSE(m_kScreen->IsVisible()) << "completed hidden";
    enum EWay
    {
        CANCEL_BUTTON,
        CANCEL_TRIGGER,
        FORCE_CLOSE_TRIGGER,
        PAD_B,
    };
    const struct
    {
        EWay m_eWay;
        const char* m_pName;
    } cases[] = {{CANCEL_BUTTON, "\"Cancel\""},
                 {CANCEL_TRIGGER, "CANCEL"},
                 {FORCE_CLOSE_TRIGGER, "FORCE_CLOSE_MENU"},
                 {PAD_B, "PAD_B"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pName);
        m_kScreen->SetVisible(true);
        ASSERT_TRUE(m_kScreen->IsVisible());
        const u32 player = m_kScreen->GetSquadPlayers()[0].GetRecord();
        m_kScreen->OutboundToggleSaleMark(0);
        const bool marked = m_kScreen->IsMarked(player);
        if (c.m_eWay == CANCEL_BUTTON) {
            const ZrFlashValue click;
            W<ZrGuiButton>("Cancel")->OnEvent(ZrGuiButton::EVENT_CLICK, &click, 1);
        } else if (c.m_eWay == PAD_B) {
            ZrGuiInterfaceMarket::FrameInput input;
            input.m_bPadB = true;
            m_kScreen->SetPaused(true);
            m_kScreen->HandleFrameInput(input);
            EXPECT_TRUE(m_kScreen->IsVisible()) << "paused: nothing";
            m_kScreen->SetPaused(false);
            m_kScreen->HandleFrameInput(input);
        } else {
            ZrGui3dInterface::NavigationInput input;
            input.m_bCancel = c.m_eWay == CANCEL_TRIGGER;
            input.m_bForceClose = c.m_eWay == FORCE_CLOSE_TRIGGER;
            m_kScreen->Navigate(input);
        }
        EXPECT_FALSE(m_kScreen->IsVisible());
        EXPECT_EQ(m_kScreen->GetStatus(), ZrGuiInterface::COMPLETED) << "hidden, not unloaded";
        EXPECT_EQ(ZrPlayerData(player).IsOnSale(), marked) << "committed";
        // Shown again whole: its widgets and handlers are still there.
        m_kScreen->SetVisible(true);
        EXPECT_EQ(m_kScreen->GetTab(), ZrGuiInterfaceMarket::TAB_TEAM_ANALYSIS);
        EXPECT_EQ(m_kScreen->GetRegulars().size(), 11u);
        EXPECT_NE(W<ZrGuiButton>("Cancel")->GetHandlers().GetCount(516), 0u);
        m_kScreen->Close();
    }
    m_kScreen->Detach();
    EXPECT_EQ(W<ZrGuiButton>("Cancel")->GetHandlers().GetCount(516), 0u) << "the detach removes the handlers";
    m_kScreen = nullptr;
    level->DetachAllComponents(false);
}

TEST_F(MarketTest, HidingUnderAnotherModalLeavesTheStackAndTheController)
{
    Squad();
    const bool made = !ZrGuiManager::Get();
    if (made) {
        ASSERT_TRUE(ZrGuiManager::Create());
    }
    ZrGuiInterfaceMarket& screen = Open();
    ZrRefPtr<ZrGuiCameraController> camera(new ZrGuiCameraController());
    screen.SetCameraController(camera.Get());
    screen.SetVisible(true);
    EXPECT_EQ(ZrGuiManager::Get()->GetTopModal(), &screen);
    ZrRefPtr<ZrGuiInterface> cover(new ZrGuiInterface());
    ZrGuiManager::Get()->SetModal(cover.Get(), true);
    screen.SetVisible(false);
    EXPECT_EQ(ZrGuiManager::Get()->GetTopModal(), cover.Get());
    EXPECT_EQ(screen.GetCameraController(), camera.Get()) << "kept while covered";
    ZrGuiManager::Get()->SetModal(cover.Get(), false);
    EXPECT_EQ(ZrGuiManager::Get()->GetTopModal(), &screen) << "its entry kept";
    screen.Close();
    EXPECT_FALSE(ZrGuiManager::Get()->HasModal());
    EXPECT_EQ(screen.GetCameraController(), nullptr) << "forgotten once it hid on top";
    if (made)
        ZrGuiManager::Destroy();
}
