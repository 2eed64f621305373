// ZrGuiInterfacePreMatch tests over a small generated world: the rating steps and team strengths it shows, the
// competition line of league and cup matches, the formations of each side, both layouts on the level's panel, the
// five buttons (central chooses play, skip asks first, cancel goes back unchanged, confirm skips) and a level
// without the panel.
#include "screens/match/ZrGuiInterfacePreMatch.h"

#include "app/ZrCamera.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrVec3.h"
#include "data/ZrDataTables.h"
#include "data/ZrMatchSetup.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "screens/club/ZrGuiCameraController.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestDataWorld.h"
#include "tests/ZrTestSimulationConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using P = ZrPlayersDataTable;

class PreMatchTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        const std::string data = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : {"Flash/ZrTheme.gfx", "Flash/ZrGuiMatchPresentation.gfx", "Flash/ZrGuiWarningBox.gfx",
                                 "Flash/Gui/PreMatch/ZrGuiMatchPresentation.xml",
                                 "Flash/Gui/Common/Pop-upBox/ZrGuiWarningBox.xml"})
            WriteFile(Work() / file, ReadFile(data + "/" + file));
        m_pWorld = std::make_unique<ZrTestDataWorldRunner>();
        m_pWorld->Start();
        ASSERT_TRUE(ZrTestLoadSimulationConfig());
        for (const auto& [key, text] : TEXTS)
            ASSERT_TRUE(ZrSettings::SetString16Value(key, ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(text)));
        m_kLevel = new ZrLevel();
    }
    void TearDown() override
    {
        m_kGui = nullptr;
        m_kLevel = nullptr;
        for (const auto& entry : TEXTS)
            ZrSettings::SetString16Value(entry.first, ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        m_pWorld->Stop();
        m_pWorld.reset();
        ZrGuiLayoutFixture::TearDown();
    }
    static inline const std::pair<const char*, const char16_t*> TEXTS[] = {
        {"ZR_GUI_PREMATCH_STADIUM", u"Stadium: %1"}, {"ZR_GUI_PREMATCH_REFEREE", u"Referee: %1"}};

    // A squad of the name at the stadium (none when null).
    u32 Squad(const char16_t* name, const char16_t* stadium = nullptr)
    {
        const u32 squad = m_pWorld->m_pData->GetSquadsTable()->CreateRow().m_uRecord;
        ZrSquadsDataTable::SetName(squad, ZrString16(name));
        ZrSquadsDataTable::SetDataValidated(squad, 1);
        if (stadium) {
            const ZrDbRowRef row = ZrStadiumsDataTable::GetBound()->CreateRow();
            ZrStadiumsDataTable::SetName(row.m_uRecord, ZrString16(stadium));
            ZrSquadsDataTable::SetStadium(squad, row);
        }
        return squad;
    }
    // A player of the squad with every skill at the value and the first role given.
    u32 Player(u32 squad, u32 role, i8 value)
    {
        const u32 player = m_pWorld->AddPlayer(++m_uIds);
        for (u32 k = 0; k < 16; ++k)
            ZrDataTable::WriteUint(P::GetBound()->GetColumn(19 + k), player, u64(u8(value)));
        P::SetFirstRole(player, i8(role));
        P::SetSquad(player, ZrDbRowRef::FromRecord(squad));
        return player;
    }
    // A 4-4-2 of the type whose first count positions hold players of the squad (their role the position's).
    ZrFormationData Formation(i8 type, u32 squad, u32 count, i8 value)
    {
        const std::vector<ZrTestPlace> places = ZrTestDataWorldRunner::Places442();
        const ZrFormationData formation = m_pWorld->AddFormation(type, places);
        for (u32 p = 0; p < count; ++p)
            formation.SetPlayerOfPosition(p, Player(squad, places[p].m_uRole, value));
        return formation;
    }
    // The match's calendar row in a division of the type, on the day; a cup's rounds: 6 days, then the active one.
    u32 Match(u8 type, u8 day)
    {
        const ZrDbRowRef division = ZrDivisionsDataTable::GetBound()->CreateRow();
        ZrDivisionsDataTable::SetInterfaceName(division.m_uRecord, ZrString16(u"Northern League"));
        ZrDivisionsDataTable::SetDivisionType(division.m_uRecord, type);
        const struct
        {
            const char16_t* m_pName;
            u8 m_uFixtures;
            bool m_bActive;
            f32 m_fImportance;
        } rounds[] = {{u"Groups, day %1", 6, false, 2.0f}, {u"Quarter-finals, leg %1", 2, true, 1.0f}};
        for (const auto& r : rounds) {
            const ZrDbRowRef round = ZrRoundsDataTable::GetBound()->CreateRow();
            ZrRoundsDataTable::SetInterfaceName(round.m_uRecord, ZrString16(r.m_pName));
            ZrRoundsDataTable::SetTotFixtures(round.m_uRecord, r.m_uFixtures);
            ZrRoundsDataTable::SetDivision(round.m_uRecord, division);
            ZrRoundsDataTable::SetActiveRound(round.m_uRecord, r.m_bActive);
            ZrRoundsDataTable::SetObjectiveImportance(round.m_uRecord, r.m_fImportance);
        }
        const ZrDbRowRef calendar = ZrCalendarsDataTable::GetBound()->CreateRow();
        ZrCalendarsDataTable::SetDivision(calendar.m_uRecord, division);
        const ZrDbRowRef match = ZrCalendarMatchesDataTable::GetBound()->CreateRow();
        ZrCalendarMatchesDataTable::SetCalendar(match.m_uRecord, calendar);
        ZrCalendarMatchesDataTable::SetDay(match.m_uRecord, day);
        return match.m_uRecord;
    }
    // The level's panel at (10, 20, 3), turned a quarter about the vertical axis.
    void Panel(const char* name = "PreMatchPanel", const ZrVec3& at = ZrVec3(10.0f, 20.0f, 3.0f))
    {
        ZrRefPtr<ZrTargetVolume> volume(new ZrTargetVolume());
        ZrRefPtr<ZrTargetVolume::Descriptor> descriptor(new ZrTargetVolume::Descriptor());
        descriptor->Prop_SetTranslation(at);
        descriptor->Prop_SetRotation(QUARTER);
        ASSERT_TRUE(volume->StreamInit(descriptor.Get(), nullptr));
        volume->SetName(ZrString8(name));
        ASSERT_TRUE(m_kLevel->AttachEntity(volume.Get()));
    }
    // Home and away squads (the user's on the side given, 2 neither), the match, the referee.
    ZrMatchSetup* SetupMatch(u32 home, u32 away, u32 userSide, u32 match)
    {
        m_kSetup = new ZrMatchSetup();
        m_kSetup->GetSide(0).m_kSquad = ZrSquadData(home);
        m_kSetup->GetSide(1).m_kSquad = ZrSquadData(away);
        m_kSetup->GetSide(0).m_uFlag = userSide == 0 ? 0 : 1;
        m_kSetup->GetSide(1).m_uFlag = userSide == 1 ? 0 : 1;
        m_kSetup->SetMatch(match);
        m_kSetup->m_strRefereeName = ZrString16(u"Ines Albrecht");
        return m_kSetup.Get();
    }
    ZrGuiInterfacePreMatch& Open()
    {
        m_kGui = new ZrGuiInterfacePreMatch(m_kLevel.Get(), m_kSetup.Get());
        m_kGui->m_kChoice.Add(ZrDelegate{this, &OnChoice});
        EXPECT_TRUE(m_kGui->Initialise());
        EXPECT_EQ(m_kGui->GetStatus(), ZrGuiInterface::LOADED);
        return *m_kGui;
    }
    static void OnChoice(void* self, u32 choice) { static_cast<PreMatchTest*>(self)->m_vChoices.push_back(choice); }
    std::string Text(const char* name) const
    {
        auto* label = ZrRttiKindCast<ZrGuiLabel>(m_kGui->GetPresentation()->FindChildByName(ZrString8(name), true));
        return label ? ZrTestNarrow(label->GetText()) : "<no label>";
    }
    void Click(ZrGuiMovie* movie, const char* name)
    {
        auto* button = ZrRttiKindCast<ZrGuiButton>(movie->FindChildByName(ZrString8(name), true));
        ASSERT_NE(button, nullptr) << name;
        button->OnEvent(516, nullptr, 0);
    }

    static inline const ZrMat3 QUARTER{0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    std::unique_ptr<ZrTestDataWorldRunner> m_pWorld;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrMatchSetup> m_kSetup;
    ZrRefPtr<ZrGuiInterfacePreMatch> m_kGui;
    std::vector<u32> m_vChoices;
    u32 m_uIds = 0;
};
} // namespace

TEST(PreMatchRatingStepTest, EachTenPercentIsOneStepAndNinetyAndAboveTheLast)
{
    const struct
    {
        f32 m_fPercent, m_fStep;
    } cases[] = {{0.0f, 0.1f}, {9.99f, 0.1f}, {10.0f, 0.2f}, {19.9f, 0.2f}, {55.0f, 0.6f},
                 {89.9f, 0.9f}, {90.0f, 1.0f}, {95.0f, 1.0f}, {100.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ZrSquadData::RatingStepOf(c.m_fPercent), c.m_fStep) << c.m_fPercent;
}

TEST(PreMatchSubstituteTest, AnArgumentHoldingThePlaceholderIsShownAsTyped)
{
    EXPECT_EQ(ZrTestNarrow(ZrGuiInterfacePreMatch::Substitute(ZrString16(u"Referee: %1"), ZrString16(u"A %1 B"))),
              "Referee: A %1 B");
    EXPECT_EQ(ZrTestNarrow(ZrGuiInterfacePreMatch::Substitute(ZrString16(u"no place"), ZrString16(u"x"))), "no place");
    EXPECT_EQ(ZrTestNarrow(ZrGuiInterfacePreMatch::Substitute(ZrString16(u""), ZrString16(u"x"))), "");
}

TEST_F(PreMatchTest, StrengthsCountThePlayersPresentAndAnEmptyGroupStaysZero)
{
    const u32 squad = Squad(u"Varnholm Rovers");
    // Keeper and four defenders only: no midfielder, no attacker.
    const ZrFormationData formation = Formation(2, squad, 5, 60);
    ZrPlayerList players;
    for (u32 p = 0; p < 11; ++p)
        if (const u32 player = formation.GetPlayerOfPosition(p))
            players.push_back(ZrPlayerData(player));
    ASSERT_EQ(players.size(), 5u);
    f32 strengths[7];
    ZrSquadData::ComputeTeamStrengths(strengths, players, &formation);
    EXPECT_GT(strengths[3], 0.0f);
    EXPECT_EQ(strengths[4], 0.0f);
    EXPECT_EQ(strengths[5], 0.0f);
    // The mean of the five best role ratings, as a percentage.
    f32 sum = 0.0f;
    for (const ZrPlayerData& player : players)
        sum += player.GetBestRoleRating(0);
    EXPECT_NEAR(strengths[3], sum * 100.0f / 5.0f, 1e-3f);
    EXPECT_NEAR(strengths[6], strengths[3], 1e-3f);
    // Every skill at 60: each skill group's mean is 60.
    for (u32 g = 0; g < 3; ++g)
        EXPECT_NEAR(strengths[g], 60.0f, 1e-3f) << g;
    // Nobody: all zero.
    ZrSquadData::ComputeTeamStrengths(strengths, {}, nullptr);
    for (f32 value : strengths)
        EXPECT_EQ(value, 0.0f);
}

TEST_F(PreMatchTest, ALeagueMatchShowsTheDivisionAloneACupMatchItsRoundAndMatchDay)
{
    EXPECT_EQ(ZrTestNarrow(ZrGuiInterfacePreMatch::CompetitionText(Match(0, 3))), "Northern League");
    // Day 8 of the cup: the second day of the active round, which follows the six days of the groups.
    EXPECT_EQ(ZrTestNarrow(ZrGuiInterfacePreMatch::CompetitionText(Match(2, 8))), "Northern League - Quarter-finals, leg 2");
    EXPECT_EQ(ZrTestNarrow(ZrGuiInterfacePreMatch::CompetitionText(0)), "");
}

TEST_F(PreMatchTest, ThePanelShowsBothSquadsTheirFiguresTheStadiumAndReferee)
{
    Panel();
    const u32 home = Squad(u"Varnholm Rovers", u"Harbour Park"), away = Squad(u"Kestrel Valley");
    // The user's formation (type 2) full, the opponents' (0x10) with three players.
    const ZrFormationData user = Formation(2, home, 11, 70);
    const ZrFormationData opponents = Formation(0x10, away, 3, 40);
    SetupMatch(home, away, 0, Match(0, 3));
    ZrGuiInterfacePreMatch& gui = Open();
    EXPECT_EQ(gui.GetFormation(0).GetRecord(), user.GetRecord());
    EXPECT_EQ(gui.GetFormation(1).GetRecord(), opponents.GetRecord());
    // Both layouts on the panel's place and turn.
    ASSERT_EQ(gui.GetItemCount(), 2u);
    for (u32 i = 0; i < 2; ++i) {
        const ZrSceneGraphNode* node = gui.GetItem(i).m_kModel->GetSceneGraphRoot();
        ASSERT_NE(node, nullptr);
        EXPECT_FLOAT_EQ(node->GetLocalTranslation().m_fX, 10.0f);
        EXPECT_FLOAT_EQ(node->GetLocalTranslation().m_fY, 20.0f);
        EXPECT_FLOAT_EQ(node->GetLocalTranslation().m_fZ, 3.0f);
        for (u32 k = 0; k < 9; ++k)
            EXPECT_FLOAT_EQ(node->GetLocalRotation()[k], QUARTER[k]);
    }
    EXPECT_TRUE(gui.GetPresentation()->GetFlashMovie()->IsVisible());
    EXPECT_FALSE(gui.GetWarningBox()->GetFlashMovie()->IsVisible());
    EXPECT_EQ(Text("textTeam01"), "Varnholm Rovers");
    EXPECT_EQ(Text("textTeam02"), "Kestrel Valley");
    EXPECT_EQ(Text("CompetitionText"), "Northern League");
    EXPECT_EQ(Text("stadiumText"), "Stadium: Harbour Park");
    EXPECT_EQ(Text("refereeText"), "Referee: Ines Albrecht");
    // The figures truncated to whole numbers; the away side's three players are a keeper and two defenders.
    const char* const labels[2][3] = {{"defenseValueTeam1", "midfieldValueTeam1", "attackValueTeam1"},
                                      {"defenseValueTeam2", "midfieldValueTeam2", "attackValueTeam2"}};
    for (u32 side = 0; side < 2; ++side)
        for (u32 part = 0; part < 3; ++part)
            EXPECT_EQ(Text(labels[side][part]), std::to_string(static_cast<int>(gui.GetFigure(side, part))))
                << side << part;
    EXPECT_GT(gui.GetFigure(0, 2), 0.0f);
    EXPECT_GT(gui.GetFigure(1, 0), 0.0f);
    EXPECT_EQ(gui.GetFigure(1, 1), 0.0f);
    EXPECT_EQ(gui.GetFigure(1, 2), 0.0f);
    // The overall indicator holds the squad's rating step on its ten steps.
    for (u32 side = 0; side < 2; ++side) {
        auto* indicator = ZrRttiKindCast<ZrGuiStatusIndicator>(gui.GetPresentation()->FindChildByName(
            ZrString8(side ? "overallValueTeam2" : "overallValueTeam1"), true));
        ASSERT_NE(indicator, nullptr);
        const f32 step = ZrSquadData(side ? away : home).GetRatingStep();
        EXPECT_EQ(indicator->GetValue(), static_cast<i32>(step * 10.0f + 0.5f)) << side;
    }
    EXPECT_TRUE(gui.CanChoose());
}

// The shared opponent formation holds no players yet, then another squad's: the opponents' figures come from their
// current formation and the eleven its rating puts in it, never zeros or a third squad's.
TEST_F(PreMatchTest, ASharedFormationWithoutTheSquadsPlayersTakesTheSquadsCurrentFormation)
{
    Panel();
    const u32 home = Squad(u"Varnholm Rovers"), away = Squad(u"Kestrel Valley"), other = Squad(u"Ostmark");
    Formation(2, home, 11, 70);
    const ZrFormationData shared = Formation(0x10, away, 0, 40);
    const std::vector<ZrTestPlace> places = ZrTestDataWorldRunner::Places442();
    const ZrFormationData current = m_pWorld->AddFormation(0, places);
    ZrSquadData(away).SetCurrentFormationId(ZrFormationsSettingsDataTable::GetFormationId(current.GetRecord()));
    for (const ZrTestPlace& place : places)
        Player(away, place.m_uRole, 55);
    ZrPlayerList lineUp, bench;
    ZrSquadData(away).ComputeFormationRating(current, lineUp, bench, true);
    ASSERT_GE(lineUp.size(), 11u);
    lineUp.resize(11);
    f32 expected[7];
    ZrSquadData::ComputeTeamStrengths(expected, lineUp, &current);
    for (const char* held : {"none", "another squad's"}) {
        if (std::string(held) != "none")
            for (u32 p = 0; p < 11; ++p)
                shared.SetPlayerOfPosition(p, Player(other, places[p].m_uRole, 95));
        SetupMatch(home, away, 0, 0);
        ZrGuiInterfacePreMatch& gui = Open();
        EXPECT_EQ(gui.GetFormation(1).GetRecord(), shared.GetRecord()) << held;
        for (u32 part = 0; part < 3; ++part) {
            EXPECT_GT(gui.GetFigure(1, part), 0.0f) << held << part;
            EXPECT_NEAR(gui.GetFigure(1, part), expected[3 + part], 1e-3f) << held << part;
        }
        EXPECT_GT(gui.GetFigure(0, 0), 0.0f) << held;
        gui.Detach();
    }
}

TEST_F(PreMatchTest, TheCameraControllerTakesTheCameraAtThePreMatchCameraLookingAtThePanel)
{
    Panel();
    Panel("PreMatchCamera", ZrVec3(10.0f, 14.0f, 3.0f));
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    m_kLevel->SetActiveCamera(camera.Get());
    SetupMatch(Squad(u"Varnholm Rovers"), Squad(u"Kestrel Valley"), 0, 0);
    ZrRefPtr<ZrGuiCameraController> controller(new ZrGuiCameraController());
    m_kGui = new ZrGuiInterfacePreMatch(m_kLevel.Get(), m_kSetup.Get());
    m_kGui->SetCameraController(controller.Get());
    ASSERT_TRUE(m_kGui->Initialise());
    EXPECT_EQ(camera->GetActiveController(), controller.Get());
    const ZrVec3 at = camera->GetTranslation();
    EXPECT_FLOAT_EQ(at.m_fX, 10.0f);
    EXPECT_FLOAT_EQ(at.m_fY, 14.0f);
    EXPECT_FLOAT_EQ(at.m_fZ, 3.0f);
    EXPECT_FLOAT_EQ(controller->GetTargetLookAt().m_fY, 20.0f);
    // The panel's centre straight ahead.
    f32 sx = 0.0f, sy = 0.0f;
    ASSERT_TRUE(camera->WorldPointToScreenPoint(ZrVec3(10.0f, 20.0f, 3.0f), sx, sy));
    EXPECT_NEAR(sx, 0.5f, 1e-4f);
    EXPECT_NEAR(sy, 0.5f, 1e-4f);
    m_kGui->Detach();
    camera->SetActiveController(nullptr);
}

TEST_F(PreMatchTest, WithNeitherSideTheUsersBothTakeTheOpponentsFormation)
{
    Panel();
    const u32 home = Squad(u"Varnholm Rovers"), away = Squad(u"Kestrel Valley");
    Formation(2, home, 11, 50);
    const ZrFormationData opponents = Formation(0x10, away, 11, 50);
    SetupMatch(home, away, 2, 0);
    ZrGuiInterfacePreMatch& gui = Open();
    EXPECT_EQ(gui.GetFormation(0).GetRecord(), opponents.GetRecord());
    EXPECT_EQ(gui.GetFormation(1).GetRecord(), opponents.GetRecord());
}

TEST_F(PreMatchTest, CentralPlaysSkipAsksFirstCancelGoesBackAndConfirmSkips)
{
    Panel();
    SetupMatch(Squad(u"Varnholm Rovers"), Squad(u"Kestrel Valley"), 0, 0);
    {
        ZrGuiInterfacePreMatch& gui = Open();
        Click(gui.GetPresentation(), "centralButton");
        EXPECT_EQ(m_vChoices, std::vector<u32>{2});
        // Closed: the handlers are gone, a second click chooses nothing.
        EXPECT_FALSE(gui.CanChoose());
    }
    m_vChoices.clear();
    ZrGuiInterfacePreMatch& gui = Open();
    Click(gui.GetPresentation(), "rightButton");
    EXPECT_TRUE(gui.IsWarningShown());
    EXPECT_TRUE(gui.GetWarningBox()->GetFlashMovie()->IsVisible());
    EXPECT_FALSE(gui.GetPresentation()->GetFlashMovie()->IsVisible());
    Click(gui.GetWarningBox(), "cancelButton");
    EXPECT_TRUE(m_vChoices.empty());
    EXPECT_FALSE(gui.IsWarningShown());
    EXPECT_TRUE(gui.GetPresentation()->GetFlashMovie()->IsVisible());
    EXPECT_FALSE(gui.GetWarningBox()->GetFlashMovie()->IsVisible());
    EXPECT_EQ(Text("textTeam01"), "Varnholm Rovers");
    Click(gui.GetPresentation(), "rightButton");
    Click(gui.GetWarningBox(), "confirmButton");
    EXPECT_EQ(m_vChoices, std::vector<u32>{3});
}

TEST_F(PreMatchTest, ALevelWithoutThePanelLogsAndLoadsNothing)
{
    Panel("SomethingElse");
    SetupMatch(Squad(u"Varnholm Rovers"), Squad(u"Kestrel Valley"), 0, 0);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kGui = new ZrGuiInterfacePreMatch(m_kLevel.Get(), m_kSetup.Get());
    EXPECT_FALSE(m_kGui->Initialise());
    EXPECT_EQ(m_kGui->GetItemCount(), 0u);
    EXPECT_FALSE(m_kGui->CanChoose());
    EXPECT_NE(ZrTestLogTextAfter(ZrLogger::ERROR, sequence).find("PreMatchPanel"), std::string::npos);
}
