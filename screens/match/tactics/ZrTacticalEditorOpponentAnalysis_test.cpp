// ZrTacticalEditorOpponentAnalysis's rules: the arrows cycle over the first four coming matches, the areas' choice
// with its ties, and the earlier of two equal players stays best or weakest; and the panel over a loaded layout and
// the editor of a squad with coming matches: the figures of both sides coloured against each other, the line-ups,
// the best and weakest players and areas, the arrows' steps and when they show, and the two compared players.
#include "screens/match/tactics/ZrTacticalEditorOpponentAnalysis.h"

#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrStatusData.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "rtti/ZrRttiClass.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"
#include "screens/match/tactics/ZrTacticRecords.h"
#include "screens/match/tactics/ZrTacticalEditorPlayerListsPanel.h"
#include "screens/match/tactics/ZrTacticalEditorPanelTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
using Analysis = ZrTacticalEditorOpponentAnalysis;
}

TEST(TacticalEditorOpponentAnalysisTest, TheArrowsCycleOverTheFirstFourComingMatches)
{
    const struct
    {
        i32 m_iIndex, m_iMatches, m_iShown;
    } cases[] = {
        {0, 0, 0},  {-1, 0, 0},                          // none: nothing to show
        {1, 6, 1},  {3, 6, 3},  {4, 6, 0}, {-1, 6, 3},  // five or more: the first four, left on the first the fourth
        {2, 2, 0},  {-1, 2, 1}, {1, 2, 1},              // two: the last is the second
        {-1, 1, 0}, {1, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Analysis::NormaliseOpponentIndex(c.m_iIndex, c.m_iMatches), c.m_iShown)
            << c.m_iIndex << " of " << c.m_iMatches;
    // Stepping right from the first of six shows 0, 1, 2, 3, then 0 again.
    i32 index = 0;
    std::string shown;
    for (int step = 0; step < 5; ++step) {
        shown += std::to_string(index);
        index = Analysis::NormaliseOpponentIndex(index + 1, 6);
    }
    EXPECT_EQ(shown, "01230");
}

TEST(TacticalEditorOpponentAnalysisTest, TheAreasComeFromTheFiguresWithTiesLeavingDefenceOut)
{
    using A = Analysis::EArea;
    const struct
    {
        f32 m_fDefence, m_fMidfield, m_fAttack;
        A m_eBest, m_eWeakest;
    } cases[] = {
        // Equal attack and midfield with a higher defence: defence best, attack weakest.
        {70.0f, 60.0f, 60.0f, Analysis::AREA_DEFENCE, Analysis::AREA_ATTACK},
        {50.0f, 60.0f, 60.0f, Analysis::AREA_MIDFIELD, Analysis::AREA_DEFENCE},
        {60.0f, 60.0f, 60.0f, Analysis::AREA_MIDFIELD, Analysis::AREA_ATTACK},
        {65.0f, 60.0f, 70.0f, Analysis::AREA_ATTACK, Analysis::AREA_MIDFIELD},
        {70.0f, 60.0f, 70.0f, Analysis::AREA_ATTACK, Analysis::AREA_MIDFIELD},
        {80.0f, 70.0f, 60.0f, Analysis::AREA_DEFENCE, Analysis::AREA_ATTACK},
    };
    for (const auto& c : cases) {
        A best = Analysis::AREA_ATTACK, weakest = Analysis::AREA_ATTACK;
        Analysis::ChooseAreas(c.m_fDefence, c.m_fMidfield, c.m_fAttack, &best, &weakest);
        EXPECT_EQ(best, c.m_eBest) << c.m_fDefence << " " << c.m_fMidfield << " " << c.m_fAttack;
        EXPECT_EQ(weakest, c.m_eWeakest) << c.m_fDefence << " " << c.m_fMidfield << " " << c.m_fAttack;
    }
    EXPECT_STREQ(Analysis::AreaTextId(Analysis::AREA_DEFENCE), "ZR_GUI_PREMATCH_DEFENSE_VALUE");
    EXPECT_STREQ(Analysis::AreaTextId(Analysis::AREA_MIDFIELD), "ZR_GUI_PREMATCH_MIDFIELD_VALUE");
    EXPECT_STREQ(Analysis::AreaTextId(7), "ZR_GUI_PREMATCH_ATTACK_VALUE");
}

TEST(TacticalEditorOpponentAnalysisTest, EqualRatingsKeepTheEarlierPlayerAsBestOrWeakest)
{
    i32 best = 9, weakest = 9;
    Analysis::ChooseBestAndWeakest({0.6f, 0.8f, 0.8f, 0.4f, 0.4f}, &best, &weakest);
    EXPECT_EQ(best, 1);
    EXPECT_EQ(weakest, 3);
    // A new best is not tested as the weakest: the first stays weakest when the rest only rise.
    Analysis::ChooseBestAndWeakest({0.5f, 0.6f, 0.7f}, &best, &weakest);
    EXPECT_EQ(best, 2);
    EXPECT_EQ(weakest, 0);
    Analysis::ChooseBestAndWeakest({0.5f, 0.5f}, &best, &weakest);
    EXPECT_EQ(best, 0);
    EXPECT_EQ(weakest, 0);
    Analysis::ChooseBestAndWeakest({}, &best, &weakest);
    EXPECT_EQ(best, -1);
    EXPECT_EQ(weakest, -1);
}

namespace
{
using Editor = ZrGuiInterfaceTacticalEditor;

const char* const FIGURE_STEMS[7] = {"OverallSkillLabel",  "AttackSkillLabel",   "MidfieldSkillLabel", "DefendingSkillLabel",
                                     "PhysicalSkillLabel", "TecnicalSkillLabel", "TacticalSkillLabel"};
const char* const ANALYSIS_LABELS[] = {"UserTeamName",     "OpponentTeamName",   "FormationText1",     "FormationText2",
                                       "BestPlayerText1",  "WeakestPlayerText1", "BestPlayerText2",    "WeakestPlayerText2",
                                       "BestAreaText1",    "WeakestAreaText1",   "BestAreaText2",      "WeakestAreaText2",
                                       "CompetitionName",  "AttributesTitle"};
const char* const ANALYSIS_BUTTONS[] = {"back", "switchButton", "LeftArrowButton", "RightArrowButton"};
const char* const ANALYSIS_PANELS[] = {"UserListPanel", "OpponentListPanel", "StatsPanel1", "StatsPanel2",
                                       "AttributesOverallPanel", "AttributesDetailsPanel"};

std::string AnalysisListNodes(const char* name, u32 columns, int x)
{
    std::string m = std::string("<node name=\"") + name + "\" kind=\"ListContainer\" x=\"" + std::to_string(x) +
                    "\" y=\"300\" w=\"300\" h=\"300\">";
    for (u32 c = 0; c < columns; ++c)
        m += "<node name=\"" + std::string(name) + "C" + std::to_string(c) + "\" kind=\"List\" w=\"60\"/>";
    return m + "</node>";
}

std::string AnalysisListObjects(const char* name, u32 columns)
{
    std::string l = std::string("<object class=\"ZrGuiListContainer\" name=\"") + name +
                    "\" skinPrefix=\"RowBar\" scrollBar=\"ScrollBar\" maximum=\"20\">";
    for (u32 c = 0; c < columns; ++c)
        l += "<object class=\"ZrGuiList\" name=\"" + std::string(name) + "C" + std::to_string(c) +
             "\" elementClass=\"ZrGuiLabel\"/>";
    return l + "</object>";
}

std::string AnalysisMovie()
{
    std::string m = R"(<movie width="1280" height="720" fps="30"><template name="RowBar" kind="ListSelection" h="20"/>
      <node name="Analysis" kind="Window" x="0" y="0" w="1280" h="720">)";
    int y = 0;
    const auto node = [&m, &y](const std::string& name, const char* kind) {
        m += "<node name=\"" + name + "\" kind=\"" + kind + "\" x=\"0\" y=\"" + std::to_string(y += 10) +
             "\" w=\"60\" h=\"10\"/>";
    };
    for (const char* l : ANALYSIS_LABELS)
        node(l, "Label");
    for (const char* f : FIGURE_STEMS)
        for (const char* side : {"1", "2"})
            node(std::string(f) + side, "SkillLabel");
    node("AttributesTitleLabel1", "SkillLabel");
    node("AttributesTitleLabel2", "SkillLabel");
    for (const char* b : ANALYSIS_BUTTONS)
        node(b, "Button");
    for (const char* p : ANALYSIS_PANELS)
        node(p, "Panel");
    m += AnalysisListNodes("UserTeamList", 4, 300) + AnalysisListNodes("OpponentTeamList", 4, 600) +
         AnalysisListNodes("AttributesDetailsList", 3, 900);
    return m + "</node></movie>";
}

std::string AnalysisLayout()
{
    std::string l = R"(<object class="ZrGuiMovie" name="TacticsAnalysis" swf="Flash\Gui\ZrGuiTacticsAnalysis.swf">
      <object class="ZrGuiWindow" name="Analysis">)";
    for (const char* n : ANALYSIS_LABELS)
        l += std::string("<object class=\"ZrGuiLabel\" name=\"") + n + "\"/>";
    for (const char* f : FIGURE_STEMS)
        for (const char* side : {"1", "2"})
            l += std::string("<object class=\"ZrGuiSkillLabel\" name=\"") + f + side + "\"/>";
    l += R"(<object class="ZrGuiSkillLabel" name="AttributesTitleLabel1"/>)"
         R"(<object class="ZrGuiSkillLabel" name="AttributesTitleLabel2"/>)";
    for (const char* b : ANALYSIS_BUTTONS)
        l += std::string("<object class=\"ZrGuiButton\" name=\"") + b + "\"/>";
    for (const char* p : ANALYSIS_PANELS)
        l += std::string("<object class=\"ZrGuiPanel\" name=\"") + p + "\"/>";
    l += AnalysisListObjects("UserTeamList", 4) + AnalysisListObjects("OpponentTeamList", 4) +
         AnalysisListObjects("AttributesDetailsList", 3);
    return l + "</object></object>";
}

struct AnalysisColour
{
    const char* m_pKey;
    ZrColor m_kColour;
};
const AnalysisColour COLOURS[3] = {{"ZR_GAME_TACTICAL_EDITOR_BETTER_ATTRIBUTE_COLOR", ZrColor(0.0f, 1.0f, 0.0f)},
                                   {"ZR_GAME_TACTICAL_EDITOR_WORSE_ATTRIBUTE_COLOR", ZrColor(1.0f, 0.0f, 0.0f)},
                                   {"ZR_GAME_TACTICAL_EDITOR_EVEN_ATTRIBUTE_COLOR", ZrColor(0.0f, 0.0f, 1.0f)}};

// The tactics world's squad as the user's, entered in a league whose calendar of the season holds its coming matches
// against squads of eleven players each.
class AnalysisWorld : public ZrTacticsPanelTestWorld
{
public:
    void Start()
    {
        ZrTacticsPanelTestWorld::Start();
        const u32 user = m_pData->GetUserSquadsTable()->CreateRow().m_uRecord;
        ZrUserSquadsDataTable::SetSquad(user, Squad().GetRow());
        m_uDivision = m_pData->GetDivisionsTable()->CreateRow().m_uRecord;
        const u32 link = m_pData->GetDivisionsSquadsTable()->CreateRow().m_uRecord;
        ZrDivisionsSquadsDataTable::SetSquad(link, ZrDbRowRef::FromRecord(m_uSquad));
        ZrDivisionsSquadsDataTable::SetDivision(link, ZrDbRowRef::FromRecord(m_uDivision));
        ZrDivisionsSquadsDataTable::SetActive(link, true);
        m_uCalendar = m_pData->GetCalendarsTable()->CreateRow().m_uRecord;
        ZrCalendarsDataTable::SetDivision(m_uCalendar, ZrDbRowRef::FromRecord(m_uDivision));
        ZrCalendarsDataTable::SetYear(m_uCalendar, u32(GetCurrentSeasonYear()));
    }
    // An opponent of eleven players of the 4-4-2's roles, every skill at the value.
    u32 AddOpponent(const char16_t* name, i8 value)
    {
        const u32 squad = m_pData->GetSquadsTable()->CreateRow().m_uRecord;
        S::SetName(squad, ZrString16(name));
        const std::vector<ZrTestPlace> places = Places442();
        std::vector<u32> players;
        for (u32 i = 0; i < 11; ++i)
            players.push_back(AddSquadPlayer(squad, places[i].m_uRole, i == 9 ? i8(value + 10) : value));
        m_vOpponents.push_back(players);
        return squad;
    }
    // The shared opponent formation holding the first opponent's eleven.
    void AddOpponentFormation()
    {
        ZrFormationData formation = AddFormation(0x10, Places442(), u"Opponent");
        for (u32 i = 0; i < 11; ++i)
            formation.SetPlayerOfPosition(i, m_vOpponents[0][i]);
    }
    // The match on day n, the user's squad at home on even days.
    void AddMatch(u8 day, u32 opponent)
    {
        const u32 row = m_pData->GetCalendarMatchesTable()->CreateRow().m_uRecord;
        ZrCalendarMatchesDataTable::SetCalendar(row, ZrDbRowRef::FromRecord(m_uCalendar));
        ZrCalendarMatchesDataTable::SetDate(row, ZrDate(u32(GetCurrentSeasonYear()), 3, day, 15, 0));
        ZrCalendarMatchesDataTable::SetDay(row, day);
        ZrCalendarMatchesDataTable::SetSquadHome(row, ZrDbRowRef::FromRecord(day % 2 ? opponent : m_uSquad));
        ZrCalendarMatchesDataTable::SetSquadAway(row, ZrDbRowRef::FromRecord(day % 2 ? m_uSquad : opponent));
    }
    // The division's competition for the matches: its type and names, an active round and a group every match is in.
    void NameCompetition(u8 type, const char16_t* name, const char16_t* interfaceName, const char16_t* roundName)
    {
        ZrDivisionsDataTable::SetDivisionType(m_uDivision, type);
        ZrDivisionsDataTable::SetName(m_uDivision, ZrString16(name));
        ZrDivisionsDataTable::SetInterfaceName(m_uDivision, ZrString16(interfaceName));
        if (m_uRound)
            return;
        const u32 round = m_pData->GetRoundsTable()->CreateRow().m_uRecord;
        ZrRoundsDataTable::SetDivision(round, ZrDbRowRef::FromRecord(m_uDivision));
        ZrRoundsDataTable::SetActiveRound(round, true);
        ZrRoundsDataTable::SetInterfaceName(round, ZrString16(roundName));
        const u32 group = m_pData->GetGroupsTable()->CreateRow().m_uRecord;
        ZrGroupsDataTable::SetRound(group, ZrDbRowRef::FromRecord(round));
        ZrDbRowVector rows;
        ZrCalendarMatchesDataTable::SelectByCalendar(ZrDbRowRef::FromRecord(m_uCalendar), &rows);
        for (const ZrDbRowRef& row : rows)
            ZrCalendarMatchesDataTable::SetGroup(row.m_uRecord, ZrDbRowRef::FromRecord(group));
        m_uRound = round;
    }
    u32 m_uRound = 0;
    std::vector<std::vector<u32>> m_vOpponents;
    u32 m_uDivision = 0;
    u32 m_uCalendar = 0;
};

class TacticalEditorOpponentAnalysisPanelTest : public ZrTacticalEditorPanelTestFixture<AnalysisWorld>
{
protected:
    void SetUp() override
    {
        StartWorld("ZrGuiTacticsAnalysis", AnalysisMovie(), "TacticsAnalysis", AnalysisLayout());
        for (const auto& c : COLOURS)
            ZrSettings::SetRgb(c.m_pKey, ZrSettings::RIGHTS_MASK, c.m_kColour);
        ASSERT_NO_FATAL_FAILURE(OpenGui(u"Flash\\Gui\\TacticsAnalysis.xml", "TacticsAnalysis"));
    }
    void TearDown() override
    {
        m_pPanel.reset();
        m_pEditor.reset();
        CloseGui();
        for (const auto& c : COLOURS)
            ZrSettings::SetRgb(c.m_pKey, ZrSettings::RIGHTS_MASK, ZrColor(1.0f, 1.0f, 1.0f));
        StopWorld();
    }
    void OpenPanel(u32 situation)
    {
        CreateEditor();
        ASSERT_NO_FATAL_FAILURE(OpenOnSquad(situation));
        m_pPanel = std::make_unique<ZrTacticalEditorOpponentAnalysis>(
            m_pEditor.get(), m_pMovie->FindChildByName(ZrConstString8("Analysis"), true));
        m_pPanel->FindChildren();
        m_pPanel->BindHandlers(true);
        m_pEditor->SetOpponentAnalysisPanel(m_pPanel.get());
        m_pEditor->ChangeState(Editor::STATE_OPPONENT_ANALYSIS);
        ASSERT_TRUE(m_pPanel->IsVisible());
    }
    template <class T>
    T* Widget(const char* name)
    {
        return ZrRttiKindCast<T>(m_pMovie->FindChildByName(ZrConstString8(name), true));
    }
    std::string Text(const char* name) { return ZrTestNarrow(Widget<ZrGuiLabel>(name)->GetText()); }
    std::string Key(const char* name) { return Widget<ZrGuiLabel>(name)->GetTextKey().CStr(); }
    u32 ShownColour(const char* name)
    {
        ZrGuiManager::Get()->UpdateStep(0.04f);
        return Node(m_pMovie, (std::string("Analysis.") + name).c_str()).m_uTextColor;
    }
    static void Press(ZrGuiButton* button)
    {
        ZrFlashValue zero;
        zero.SetNumber(0.0f);
        ASSERT_NE(button, nullptr);
        button->OnEvent(ZrGuiButton::EVENT_CLICK, &zero, 1);
    }
    std::string Cell(const char* list, u32 column, u32 row)
    {
        ZrGuiWidget* cell = Widget<ZrGuiListContainer>(list)->GetCellWidget(column, row);
        return cell ? ZrTestNarrow(ZrRttiKindCast<ZrGuiLabel>(cell)->GetText()) : "<none>";
    }

    std::unique_ptr<ZrTacticalEditorOpponentAnalysis> m_pPanel;
};
} // namespace

// Without a coming match the user's side is filled, the opponent's stays empty and the arrows are hidden.
TEST_F(TacticalEditorOpponentAnalysisPanelTest, NoComingMatchLeavesTheOpponentEmptyAndHidesTheArrows)
{
    OpenPanel(0);
    EXPECT_TRUE(m_pPanel->GetUpcomingMatches().empty());
    EXPECT_TRUE(m_pPanel->GetOpponent().IsNull());
    EXPECT_EQ(Text("OpponentTeamName"), "");
    EXPECT_EQ(Text("OverallSkillLabel2"), "");
    EXPECT_FALSE(Text("OverallSkillLabel1").empty());
    EXPECT_EQ(Widget<ZrGuiListContainer>("UserTeamList")->GetRowCount(), 11u);
    EXPECT_EQ(Widget<ZrGuiListContainer>("OpponentTeamList")->GetRowCount(), 0u);
    EXPECT_FALSE(Widget<ZrGuiWidget>("LeftArrowButton")->IsVisible());
    EXPECT_FALSE(Widget<ZrGuiWidget>("RightArrowButton")->IsVisible());
}

// Five coming matches away from a match: the arrows show and cycle over the first four opponents (left on the first
// shows the fourth); opened for a match the same five hide the arrows.
TEST_F(TacticalEditorOpponentAnalysisPanelTest, TheArrowsCycleOverTheFirstFourOpponentsOnlyAwayFromAMatch)
{
    const char16_t* names[5] = {u"Alder", u"Birch", u"Cedar", u"Damson", u"Elm"};
    for (u8 i = 0; i < 5; ++i)
        m_pWorld->AddMatch(u8(i + 1), m_pWorld->AddOpponent(names[i], 50));
    OpenPanel(0);
    EXPECT_EQ(m_pPanel->GetUpcomingMatches().size(), 5u);
    EXPECT_TRUE(Widget<ZrGuiWidget>("LeftArrowButton")->IsVisible());
    EXPECT_TRUE(Widget<ZrGuiWidget>("RightArrowButton")->IsVisible());
    std::string shown = Text("OpponentTeamName");
    for (u32 step = 0; step < 4; ++step) {
        Press(Widget<ZrGuiButton>("RightArrowButton"));
        shown += " " + Text("OpponentTeamName");
    }
    EXPECT_EQ(shown, "Alder Birch Cedar Damson Alder");
    Press(Widget<ZrGuiButton>("LeftArrowButton"));
    EXPECT_EQ(Text("OpponentTeamName"), "Damson");
    EXPECT_EQ(m_pPanel->GetOpponentIndex(), 3);

    m_pPanel.reset();
    m_pEditor.reset();
    OpenPanel(2);
    EXPECT_EQ(m_pPanel->GetUpcomingMatches().size(), 5u);
    EXPECT_EQ(Text("OpponentTeamName"), "Alder");
    EXPECT_FALSE(Widget<ZrGuiWidget>("LeftArrowButton")->IsVisible());
    EXPECT_FALSE(Widget<ZrGuiWidget>("RightArrowButton")->IsVisible());
}

// The figures of both sides are truncated and coloured against each other (the stronger opponent better, the user
// worse); the opponent's line-up is the shared opponent formation's eleven; the best and weakest players and areas
// come from their rules; the back button returns to the formation state.
TEST_F(TacticalEditorOpponentAnalysisPanelTest, BothSidesFiguresLineUpsAndBestAndWeakestAreFilled)
{
    const u32 opponent = m_pWorld->AddOpponent(u"Alder", 90);
    m_pWorld->AddOpponentFormation();
    m_pWorld->AddMatch(2, opponent);
    OpenPanel(0);
    ASSERT_EQ(m_pPanel->GetOpponent().GetRecord(), opponent) << "the other squad of a home match";
    EXPECT_EQ(Text("OpponentTeamName"), "Alder");
    ZrPlayerList user, theirs;
    for (u32 i = 0; i < 11; ++i) {
        user.push_back(ZrPlayerData(m_pWorld->m_vPlayers[i]));
        theirs.push_back(ZrPlayerData(m_pWorld->m_vOpponents[0][i]));
    }
    f32 own[7], other[7];
    ZrTacticalEditorOpponentAnalysis::ComputeFigures(user, ZrFormationData::FindFirstOfType(2), own);
    ZrTacticalEditorOpponentAnalysis::ComputeFigures(theirs, ZrFormationData::FindFirstOfType(0x10), other);
    for (u32 i = 0; i < 7; ++i) {
        const std::string a = std::string(FIGURE_STEMS[i]) + "1", b = std::string(FIGURE_STEMS[i]) + "2";
        EXPECT_EQ(Text(a.c_str()), std::to_string(i32(std::trunc(own[i])))) << a;
        EXPECT_EQ(Text(b.c_str()), std::to_string(i32(std::trunc(other[i])))) << b;
        ASSERT_LT(own[i], other[i]) << FIGURE_STEMS[i];
        EXPECT_EQ(ShownColour(a.c_str()), 0xFF0000u) << a;
        EXPECT_EQ(ShownColour(b.c_str()), 0x00FF00u) << b;
    }
    EXPECT_EQ(Cell("OpponentTeamList", 2, 9), ZrTestNarrow(ZrPlayerData(m_pWorld->m_vOpponents[0][9]).GetDisplayShortName()));
    EXPECT_EQ(Cell("OpponentTeamList", 1, 0),
              std::to_string(ZrPlayerData(m_pWorld->m_vOpponents[0][0]).GetShirtNumber()));
    EXPECT_EQ(Cell("OpponentTeamList", 3, 0), "");
    EXPECT_EQ(Text("FormationText2"), ZrTestNarrow(ZrFormationData::FindFirstOfType(0x10).GetModuleText()));
    // Best and weakest by best role rating: the user's eleven field players, the first eleven of the opponent
    // squad's players.
    const auto roleAndName = [](const ZrPlayerData& p) {
        return ZrTestNarrow(ZrPlayerData::GetRoleLabel(p.GetFirstRole())) + " " + ZrTestNarrow(p.GetDisplayShortName());
    };
    ZrPlayerList squadPlayers;
    ZrSquadData(opponent).GetPlayers(squadPlayers);
    ASSERT_EQ(squadPlayers.size(), 11u);
    const struct
    {
        const ZrPlayerList& m_kPlayers;
        const char* m_pBest;
        const char* m_pWeakest;
    } sides[] = {{user, "BestPlayerText1", "WeakestPlayerText1"}, {squadPlayers, "BestPlayerText2", "WeakestPlayerText2"}};
    for (const auto& side : sides) {
        std::vector<f32> ratings;
        for (const ZrPlayerData& p : side.m_kPlayers)
            ratings.push_back(p.GetBestRoleRating(0));
        i32 best = -1, weakest = -1;
        ZrTacticalEditorOpponentAnalysis::ChooseBestAndWeakest(ratings, &best, &weakest);
        ASSERT_NE(best, weakest) << side.m_pBest;
        EXPECT_EQ(Text(side.m_pBest), roleAndName(side.m_kPlayers[size_t(best)]));
        EXPECT_EQ(Text(side.m_pWeakest), roleAndName(side.m_kPlayers[size_t(weakest)]));
    }
    using A = ZrTacticalEditorOpponentAnalysis;
    A::EArea best = A::AREA_ATTACK, weakest = A::AREA_ATTACK;
    A::ChooseAreas(other[3], other[2], other[1], &best, &weakest);
    EXPECT_EQ(Key("BestAreaText2"), A::AreaTextId(best));
    EXPECT_EQ(Key("WeakestAreaText2"), A::AreaTextId(weakest));
    A::ChooseAreas(own[3], own[2], own[1], &best, &weakest);
    EXPECT_EQ(Key("BestAreaText1"), A::AreaTextId(best));
    EXPECT_EQ(Key("WeakestAreaText1"), A::AreaTextId(weakest));

    Press(Widget<ZrGuiButton>("back"));
    EXPECT_EQ(m_pEditor->GetState(), Editor::STATE_FORMATION);
    EXPECT_FALSE(m_pPanel->IsVisible());
}

// The view starts overall; the switch shows the detailed panels. A marked row of each list compares the two players:
// their overall ratings and sixteen skills, coloured against each other; a hovered row takes the marked one's place
// until the pointer leaves.
TEST_F(TacticalEditorOpponentAnalysisPanelTest, TheSwitchShowsTheDetailsAndMarkedRowsCompareTwoPlayers)
{
    const u32 opponent = m_pWorld->AddOpponent(u"Alder", 90);
    m_pWorld->AddOpponentFormation();
    m_pWorld->AddMatch(1, opponent);
    OpenPanel(0);
    EXPECT_TRUE(Widget<ZrGuiWidget>("StatsPanel1")->IsVisible());
    EXPECT_FALSE(Widget<ZrGuiWidget>("AttributesDetailsPanel")->IsVisible());
    EXPECT_EQ(Key("AttributesTitle"), "ZR_GUI_TACTICAL_EDITOR_SUBSTITUTIONS_COMPARISON");
    Press(Widget<ZrGuiButton>("switchButton"));
    EXPECT_FALSE(Widget<ZrGuiWidget>("StatsPanel1")->IsVisible());
    EXPECT_TRUE(Widget<ZrGuiWidget>("AttributesDetailsPanel")->IsVisible());
    EXPECT_TRUE(Widget<ZrGuiWidget>("UserListPanel")->IsVisible());
    EXPECT_EQ(Key("AttributesTitle"), "ZR_GUI_TACTICAL_EDITOR_SUBSTITUTIONS_OVERALL_COMPARISON");
    EXPECT_EQ(std::string(Widget<ZrGuiButton>("switchButton")->GetText().CStr()),
              "ZR_GUI_TACTICAL_EDITOR_SUBSTITUTIONS_SWITCH_TO_OVERALL");
    ASSERT_EQ(Widget<ZrGuiListContainer>("AttributesDetailsList")->GetRowCount(), 16u);
    EXPECT_EQ(Cell("AttributesDetailsList", 0, 0), "");
    EXPECT_EQ(Text("AttributesTitleLabel1"), "");

    const auto rating = [](u32 player) {
        return std::to_string(i32(std::ceil(ZrPlayerData(player).GetBestRoleRating(0) * 100.0f - 0.5f)));
    };
    const auto skill = [](u32 player, u32 k) {
        return std::to_string(i32(std::ceil(ZrPlayerData(player).GetAttribute(i32(k), false, true) * 100.0f - 0.5f)));
    };
    const u32 mine = m_pWorld->m_vPlayers[5], theirs = m_pWorld->m_vOpponents[0][5];
    m_pPanel->MarkRow(Widget<ZrGuiListContainer>("UserTeamList"), 5);
    m_pPanel->MarkRow(Widget<ZrGuiListContainer>("OpponentTeamList"), 5);
    m_pPanel->ComparePlayers();
    EXPECT_EQ(Text("AttributesTitleLabel1"), rating(mine));
    EXPECT_EQ(Text("AttributesTitleLabel2"), rating(theirs));
    EXPECT_EQ(ShownColour("AttributesTitleLabel1"), 0xFF0000u);
    EXPECT_EQ(ShownColour("AttributesTitleLabel2"), 0x00FF00u);
    for (u32 k : {0u, 8u, 15u}) {
        EXPECT_EQ(Cell("AttributesDetailsList", 0, k), skill(mine, k)) << k;
        EXPECT_EQ(Cell("AttributesDetailsList", 2, k), skill(theirs, k)) << k;
    }
    // Hovering the user's keeper compares him instead; leaving the row brings the marked one back.
    ZrGuiListContainer* list = Widget<ZrGuiListContainer>("UserTeamList");
    ZrFlashValue row;
    row.SetNumber(0.0f);
    list->OnEvent(521, &row, 1);
    EXPECT_EQ(Text("AttributesTitleLabel1"), rating(m_pWorld->m_vPlayers[0]));
    list->OnEvent(522, &row, 1);
    EXPECT_EQ(Text("AttributesTitleLabel1"), rating(mine));
}

// The shown match's competition: a league shows its interface name; a cup its name, a blank and its active round's
// name with the match day within the round.
TEST_F(TacticalEditorOpponentAnalysisPanelTest, TheCompetitionLineNamesTheLeagueOrTheCupAndItsRound)
{
    m_pWorld->AddMatch(3, m_pWorld->AddOpponent(u"Alder", 50));
    const struct
    {
        u8 m_uType;
        const char* m_pExpected;
    } cases[] = {{0, "Northern League"}, {2, "Harbour Cup Round %1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_uType);
        m_pWorld->NameCompetition(c.m_uType, u"Harbour Cup", u"Northern League", u"Round %1");
        OpenPanel(0);
        std::string expected = c.m_pExpected;
        if (const size_t at = expected.find("%1"); at != std::string::npos) {
            const ZrDivisionData division(m_pWorld->m_uDivision);
            expected.replace(at, 2, std::to_string(division.GetDayInRound(ZrDbRowRef::FromRecord(m_pWorld->m_uRound), 3)));
        }
        EXPECT_EQ(Text("CompetitionName"), expected);
        m_pPanel.reset();
        m_pEditor.reset();
    }
}
