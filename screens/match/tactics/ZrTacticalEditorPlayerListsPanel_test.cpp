// ZrTacticalEditorPlayerListsPanel's rules on their own (display rounding in floats, the comparison, the need vice,
// the markers, the compared sides, a made change's minute) and the substitutions menu over a loaded layout: the lists
// before and during a match, two substitutes clicked in a match keep the last, the first player clicked again gives
// way to the second, the swap, the pending pairs' colours, one compared player, the steppers and AutoPick.
#include "screens/match/tactics/ZrTacticalEditorPlayerListsPanel.h"

#include "club/squad/ZrVicesManager.h"
#include "core/ZrSettings.h"
#include "data/ZrPlayerData.h"
#include "data/ZrUserPlayerData.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "rtti/ZrRttiClass.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"
#include "screens/match/tactics/ZrMovableObject.h"
#include "screens/match/tactics/ZrTacticRecords.h"
#include "screens/match/tactics/ZrTacticalEditorPitch.h"
#include "screens/match/tactics/ZrTacticalEditorPanelTestFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using Lists = ZrTacticalEditorPlayerListsPanel;
using Editor = ZrGuiInterfaceTacticalEditor;
constexpr u32 NONE = Lists::NO_SELECTION;
} // namespace

TEST(TacticalEditorComparisonRulesTest, ValuesRoundHalvesDownwardAndCompareAsShown)
{
    const struct
    {
        f32 m_fValue;
        i32 m_iShown;
    } rounding[] = {{72.5f, 72}, {72.4f, 72}, {72.6f, 73}, {0.5f, 0}, {99.5f, 99}, {-0.6f, -1}, {0.0f, 0}};
    for (const auto& r : rounding)
        EXPECT_EQ(Lists::DisplayRound(r.m_fValue), r.m_iShown) << r.m_fValue;
    EXPECT_EQ(Lists::Compare(72.5f, 72.4f), Lists::COMPARE_EVEN);
    EXPECT_EQ(Lists::Compare(72.6f, 72.4f), Lists::COMPARE_BETTER);
    EXPECT_EQ(Lists::Compare(60.0f, 72.4f), Lists::COMPARE_WORSE);
    EXPECT_EQ(Lists::Compare(Lists::MISSING, 5.0f), Lists::COMPARE_EVEN);
    EXPECT_EQ(Lists::Compare(5.0f, Lists::MISSING), Lists::COMPARE_EVEN);
}

// A made change shows its minute rounded up: a second into the second minute is the 2nd.
TEST(TacticalEditorComparisonRulesTest, AMadeChangesMinuteIsItsSecondsRoundedUp)
{
    const struct
    {
        f32 m_fSeconds;
        i32 m_iMinute;
    } minutes[] = {{0.04f, 1}, {59.96f, 1}, {60.0f, 1}, {60.04f, 2}, {119.99f, 2}, {2700.0f, 45}, {2700.04f, 46},
                   {5400.0f, 90}, {5460.5f, 92}};
    for (const auto& m : minutes)
        EXPECT_EQ(Lists::ChangeMinute(m.m_fSeconds), m.m_iMinute) << m.m_fSeconds;
}

TEST(TacticalEditorComparisonRulesTest, TheNeedIconShowsAnAddictionAboveTheThresholdElseTheLargerMagnitude)
{
    const struct
    {
        f32 m_afValues[6];
        u32 m_uVice;
    } cases[] = {
        // The strongest (vice 66) is above 100: shown although the weakest (-150) is larger.
        {{10.0f, 5.0f, 120.0f, -150.0f, 0.0f, 0.0f}, 66},
        // Below the threshold the larger magnitude wins: the weakest (67).
        {{10.0f, 5.0f, 50.0f, -80.0f, 0.0f, 0.0f}, 67},
        // Equal magnitudes: the strongest.
        {{60.0f, -60.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 64},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lists::ChooseNeedVice(c.m_afValues, 100.0f), c.m_uVice);
}

TEST(TacticalEditorComparisonRulesTest, TheMarkersAndTheComparedSidesFollowTheSelections)
{
    const struct
    {
        u32 m_uFirst, m_uSide1, m_uSide2, m_uLeft, m_uRight;
    } markers[] = {{7, 7, 8, 1, 2}, {7, 7, NONE, 1, 0}, {8, 7, 8, 2, 1}, {8, NONE, 8, 0, 1}, {NONE, 7, 8, 0, 0},
                   {9, 7, 8, 0, 0}};
    for (const auto& m : markers) {
        u32 left = 99, right = 99;
        Lists::MarkerIcons(m.m_uFirst, m.m_uSide1, m.m_uSide2, &left, &right);
        EXPECT_EQ(left, m.m_uLeft) << m.m_uFirst << " " << m.m_uSide1 << " " << m.m_uSide2;
        EXPECT_EQ(right, m.m_uRight) << m.m_uFirst << " " << m.m_uSide1 << " " << m.m_uSide2;
    }
    // m and s the selections by list, then the hovered players of each list.
    const struct
    {
        u32 m_uM, m_uS, m_uHoverM, m_uHoverS, m_uLeft, m_uRight;
    } sides[] = {{1, 2, 3, 4, 1, 2},       {1, NONE, 3, 4, 1, 3}, {1, NONE, NONE, 4, 1, 4},
                 {NONE, 2, 3, 4, 3, 2},    {NONE, 2, NONE, 4, 4, 2}, {NONE, NONE, 3, 4, 3, 4},
                 {NONE, NONE, NONE, 4, NONE, 4}};
    for (const auto& s : sides) {
        u32 left = 99, right = 99;
        Lists::ChooseCompared(s.m_uM, s.m_uS, s.m_uHoverM, s.m_uHoverS, &left, &right);
        EXPECT_EQ(left, s.m_uLeft);
        EXPECT_EQ(right, s.m_uRight);
    }
}

namespace
{
std::string ListNodes(const char* name, u32 columns, int x)
{
    std::string m = std::string("<node name=\"") + name + "\" kind=\"ListContainer\" x=\"" + std::to_string(x) +
                    "\" y=\"40\" w=\"300\" h=\"600\">";
    for (u32 c = 0; c < columns; ++c)
        m += "<node name=\"" + std::string(name) + "C" + std::to_string(c) + "\" kind=\"List\" w=\"36\"/>";
    return m + "</node>";
}

std::string ListObjects(const char* name, u32 columns)
{
    std::string l = std::string("<object class=\"ZrGuiListContainer\" name=\"") + name +
                    "\" skinPrefix=\"RowBar\" scrollBar=\"ScrollBar\" maximum=\"30\">";
    for (u32 c = 0; c < columns; ++c)
        l += "<object class=\"ZrGuiList\" name=\"" + std::string(name) + "C" + std::to_string(c) +
             "\" elementClass=\"ZrGuiLabel\"/>";
    return l + "</object>";
}

const char* const SUBS_LABELS[] = {"EnergySkillLabel1", "OverallSkillLabel1", "TechnicalSkillLabel1",
                                   "PhysicalSkillLabel1", "TacticalSkillLabel1", "EnergySkillLabel2",
                                   "OverallSkillLabel2", "TechnicalSkillLabel2", "PhysicalSkillLabel2",
                                   "TacticalSkillLabel2", "AttributesTitle", "MatchPlayersTitle", "SubstitutesTitle",
                                   "SpecialTipLabel"};
const char* const SUBS_BUTTONS[] = {"back", "LeftStepper", "RightStepper", "AutoPick", "ChangeButton"};
const char* const SUBS_ICONS[] = {"MoodIcon1", "NeedIcon1", "MoodIcon2", "NeedIcon2"};

std::string SubsMovie()
{
    std::string m = R"(<movie width="1280" height="720" fps="30"><template name="RowBar" kind="ListSelection" h="20"/>
      <node name="Subs" kind="Window" x="0" y="0" w="1280" h="720">)";
    m += ListNodes("MatchPlayersList", 8, 0) + ListNodes("SubstitutesList", 8, 320);
    m += R"(<node name="AttributesOverallPanel" kind="Panel" x="640" y="40" w="300" h="300">)";
    int y = 0;
    for (const char* l : SUBS_LABELS)
        m += std::string("<node name=\"") + l + "\" kind=\"Label\" x=\"0\" y=\"" + std::to_string(y += 20) +
             "\" w=\"100\" h=\"18\"/>";
    for (const char* i : SUBS_ICONS)
        m += std::string("<node name=\"") + i + "\" kind=\"MultiIcon\" x=\"120\" y=\"" + std::to_string(y += 20) +
             "\" w=\"18\" h=\"18\"/>";
    m += R"(</node><node name="AttributesDetailsPanel" kind="Panel" x="960" y="40" w="300" h="400">)";
    m += ListNodes("AttributesDetailsList", 3, 0) + "</node>";
    int x = 600;
    for (const char* b : SUBS_BUTTONS)
        m += std::string("<node name=\"") + b + "\" kind=\"Button\" x=\"" + std::to_string(x += 60) +
             "\" y=\"680\" w=\"50\" h=\"30\"/>";
    return m + "</node></movie>";
}

std::string SubsLayout()
{
    std::string l = R"(<object class="ZrGuiMovie" name="TacticsSubs" swf="Flash\Gui\ZrGuiTacticsSubs.swf">
      <object class="ZrGuiWindow" name="Subs">)";
    l += ListObjects("MatchPlayersList", 8) + ListObjects("SubstitutesList", 8);
    l += R"(<object class="ZrGuiPanel" name="AttributesOverallPanel">)";
    for (const char* n : SUBS_LABELS)
        l += std::string("<object class=\"ZrGuiLabel\" name=\"") + n + "\"/>";
    for (const char* i : SUBS_ICONS)
        l += std::string("<object class=\"ZrGuiMultiIcon\" name=\"") + i + "\"/>";
    l += R"(</object><object class="ZrGuiPanel" name="AttributesDetailsPanel">)" +
         ListObjects("AttributesDetailsList", 3) + "</object>";
    for (const char* b : SUBS_BUTTONS)
        l += std::string("<object class=\"ZrGuiButton\" name=\"") + b + "\"/>";
    return l + "</object></object>";
}

class TacticalEditorSubstitutionsTest : public ZrTacticalEditorPanelTestFixture<>
{
protected:
    void SetUp() override
    {
        StartWorld("ZrGuiTacticsSubs", SubsMovie(), "TacticsSubs", SubsLayout());
        ZrSettings::SetRgb("ZR_GAME_TACTICAL_EDITOR_EVEN_ATTRIBUTE_COLOR", ZrSettings::RIGHTS_MASK, ZrColor(0.0f, 1.0f, 0.0f));
        ASSERT_NO_FATAL_FAILURE(OpenGui(u"Flash\\Gui\\TacticsSubs.xml", "TacticsSubs"));
    }
    void TearDown() override
    {
        m_pMenu.reset();
        m_pEditor.reset();
        CloseGui();
        ZrSettings::SetRgb("ZR_GAME_TACTICAL_EDITOR_EVEN_ATTRIBUTE_COLOR", ZrSettings::RIGHTS_MASK, ZrColor(1.0f, 1.0f, 1.0f));
        StopWorld();
    }
    void OpenMenu(u32 situation)
    {
        CreateEditor();
        ASSERT_NO_FATAL_FAILURE(OpenOnSquad(situation));
        m_pMenu = std::make_unique<ZrTacticalEditorSubstitutionsMenu>(m_pEditor.get(),
                                                                      m_pMovie->FindChildByName(ZrConstString8("Subs"), true));
        m_pMenu->FindChildren();
        m_pMenu->BindHandlers(true);
        // The editor's substitutions state opens it.
        m_pEditor->SetSubstitutionsPanel(m_pMenu.get());
        m_pEditor->ChangeState(Editor::STATE_SUBSTITUTIONS);
        ASSERT_TRUE(m_pMenu->IsVisible());
    }
    ZrGuiListContainer* List(const char* name)
    {
        return ZrRttiKindCast<ZrGuiListContainer>(m_pMovie->FindChildByName(ZrConstString8(name), true));
    }
    template <class T>
    T* Widget(const char* name)
    {
        return ZrRttiKindCast<T>(m_pMovie->FindChildByName(ZrConstString8(name), true));
    }
    std::vector<u32> Players(const char* list)
    {
        std::vector<u32> out;
        for (u32 row = 0; row < List(list)->GetRowCount(); ++row)
            out.push_back(Lists::PlayerOfRow(List(list), i32(row)));
        return out;
    }
    std::vector<u32> Range(u32 from, u32 to)
    {
        return std::vector<u32>(m_pWorld->m_vPlayers.begin() + from, m_pWorld->m_vPlayers.begin() + to);
    }
    static void Press(ZrGuiButton* button)
    {
        ZrFlashValue zero;
        zero.SetNumber(0.0f);
        ASSERT_NE(button, nullptr);
        button->OnEvent(ZrGuiButton::EVENT_CLICK, &zero, 1);
    }
    u32 ShownColour(const char* label)
    {
        Pass();
        return Node(m_pMovie, (std::string("Subs.AttributesOverallPanel.") + label).c_str()).m_uTextColor;
    }
    void Pass() { ZrGuiManager::Get()->UpdateStep(0.04f); }
    u32 P(u32 i) const { return m_pWorld->m_vPlayers[i]; }

    std::unique_ptr<ZrTacticalEditorSubstitutionsMenu> m_pMenu;
};
} // namespace

TEST_F(TacticalEditorSubstitutionsTest, BeforeAMatchTheRightListShowsTheBenchThenTheReservesAndAutoPickIsOn)
{
    OpenMenu(1);
    EXPECT_EQ(Players("MatchPlayersList"), Range(0, 11));
    std::vector<u32> right = Range(11, 18);
    right.push_back(P(18));
    right.push_back(P(19));
    EXPECT_EQ(Players("SubstitutesList"), right);
    EXPECT_FALSE(Widget<ZrGuiButton>("AutoPick")->IsDisabledFlag());
    EXPECT_TRUE(Widget<ZrGuiButton>("ChangeButton")->IsDisabledFlag());

    // A field player and a bench player selected: the change is allowed and exchanges them.
    m_pMenu->ClickPlayer(P(5), false);
    m_pMenu->ClickPlayer(P(14), true);
    EXPECT_EQ(m_pMenu->GetFirstSelection(), P(5));
    EXPECT_EQ(m_pMenu->GetSecondSelection(), P(14));
    EXPECT_FALSE(Widget<ZrGuiButton>("ChangeButton")->IsDisabledFlag());
    Press(Widget<ZrGuiButton>("ChangeButton"));
    EXPECT_EQ(Players("MatchPlayersList")[5], P(14));
    EXPECT_EQ(m_pMenu->GetFirstSelection(), NONE);
    EXPECT_TRUE(Widget<ZrGuiButton>("ChangeButton")->IsDisabledFlag());

    // Clicking the first selection again clears both and promotes the second.
    m_pMenu->ClickPlayer(P(2), false);
    m_pMenu->ClickPlayer(P(3), false);
    m_pMenu->ClickPlayer(P(2), false);
    EXPECT_EQ(m_pMenu->GetFirstSelection(), P(3));
    EXPECT_EQ(m_pMenu->GetSecondSelection(), NONE);
}

TEST_F(TacticalEditorSubstitutionsTest, DuringAMatchOnlyTheBenchIsListedAndTwoSubstitutesClickedKeepTheLast)
{
    OpenMenu(2);
    EXPECT_EQ(Players("SubstitutesList"), Range(11, 18));
    EXPECT_TRUE(Widget<ZrGuiButton>("AutoPick")->IsDisabledFlag());
    m_pMenu->ClickPlayer(P(12), true);
    m_pMenu->ClickPlayer(P(15), true);
    EXPECT_EQ(m_pMenu->GetFirstSelection(), P(15));
    EXPECT_EQ(m_pMenu->GetSecondSelection(), NONE);
}

TEST_F(TacticalEditorSubstitutionsTest, APendingSubstitutionShowsHappeningNowOnBothPlayersRows)
{
    OpenMenu(2);
    // The edited line-up differs from the one in force: the substitute comes on, the midfielder goes off.
    m_pEditor->GetRecords()->SwapPlayers(P(5), P(14));
    m_pMenu->Show();
    const auto status = [this](const char* list, u32 player) {
        const i32 row = Lists::FindRowOfPlayer(List(list), player);
        EXPECT_GE(row, 0);
        auto* label = row >= 0 ? ZrRttiKindCast<ZrGuiLabel>(List(list)->GetCellWidget(4, u32(row))) : nullptr;
        return label ? std::string(label->GetTextKey().CStr()) + "|" + ZrTestNarrow(label->GetText()) : std::string("?");
    };
    EXPECT_EQ(status("MatchPlayersList", P(14)).substr(0, 34), "ZR_GUI_SUBSTITUTIONS_HAPPENING_NOW");
    EXPECT_EQ(status("SubstitutesList", P(5)).substr(0, 34), "ZR_GUI_SUBSTITUTIONS_HAPPENING_NOW");
    // Nobody else is changing.
    EXPECT_EQ(status("MatchPlayersList", P(4)), "|");
    EXPECT_EQ(status("SubstitutesList", P(12)), "|");
}

// Four pending pairs: the incoming players' status takes the three pair colours in their rows' order, the fourth
// the first again, and each outgoing player's the colour of the one replacing him; a refill keeps them.
TEST_F(TacticalEditorSubstitutionsTest, PendingPairsCycleThroughTheThreeColoursAndBothPlayersOfAPairShareOne)
{
    OpenMenu(2);
    const std::pair<u32, u32> pairs[] = {{1, 11}, {3, 12}, {5, 14}, {7, 16}};
    for (const auto& p : pairs)
        m_pEditor->GetRecords()->SwapPlayers(P(p.first), P(p.second));
    const auto colour = [this](const char* list, u32 player) {
        const i32 row = Lists::FindRowOfPlayer(List(list), player);
        EXPECT_GE(row, 0) << list << " " << player;
        auto* cell = row >= 0 ? ZrRttiKindCast<ZrGuiLabel>(List(list)->GetCellWidget(4, u32(row))) : nullptr;
        u32 rgb = 0;
        EXPECT_TRUE(cell && cell->GetGivenColor(&rgb)) << list << " " << row;
        return rgb;
    };
    for (u32 fill = 0; fill < 2; ++fill) {
        m_pMenu->Show();
        std::vector<u32> in, out;
        for (const auto& p : pairs) {
            in.push_back(colour("MatchPlayersList", P(p.second)));
            out.push_back(colour("SubstitutesList", P(p.first)));
        }
        // The first colour is the orange: full red, no blue.
        EXPECT_EQ(in[0] >> 16, 0xFFu) << std::hex << in[0];
        EXPECT_EQ(in[0] & 0xFFu, 0u) << std::hex << in[0];
        EXPECT_NE(in[0], in[1]);
        EXPECT_NE(in[1], in[2]);
        EXPECT_NE(in[0], in[2]);
        EXPECT_EQ(in[3], in[0]) << "the fourth pair takes the first colour again";
        EXPECT_EQ(out, in) << "fill " << fill;
        // Nobody else is changing: an unchanged row's status takes no pair colour.
        const i32 still = Lists::FindRowOfPlayer(List("MatchPlayersList"), P(4));
        ASSERT_GE(still, 0);
        auto* stillCell = ZrRttiKindCast<ZrGuiLabel>(List("MatchPlayersList")->GetCellWidget(4, u32(still)));
        u32 none = 0;
        EXPECT_FALSE(stillCell && stillCell->GetGivenColor(&none)) << std::hex << none;
    }
}

TEST_F(TacticalEditorSubstitutionsTest, OneComparedPlayerLeavesTheOtherSideEmptyAndEvenAndTheSteppersToggleTheView)
{
    OpenMenu(1);
    m_pMenu->ShowComparison(P(4), NONE);
    const char* left[] = {"EnergySkillLabel1", "OverallSkillLabel1", "TechnicalSkillLabel1", "PhysicalSkillLabel1",
                          "TacticalSkillLabel1"};
    const char* right[] = {"EnergySkillLabel2", "OverallSkillLabel2", "TechnicalSkillLabel2", "PhysicalSkillLabel2",
                           "TacticalSkillLabel2"};
    for (const char* l : left) {
        EXPECT_FALSE(Widget<ZrGuiLabel>(l)->GetText().IsEmpty()) << l;
        EXPECT_EQ(ShownColour(l), 0x00FF00u) << l;
    }
    for (const char* r : right)
        EXPECT_TRUE(Widget<ZrGuiLabel>(r)->GetText().IsEmpty()) << r;
    // Skills of 44 out of 127 show as their hundredths.
    EXPECT_EQ(ZrTestNarrow(Widget<ZrGuiLabel>("TechnicalSkillLabel1")->GetText()),
              std::to_string(Lists::DisplayRound(ZrPlayerData(P(4)).GetTechnicalAverage(false) * 100.0f)));

    EXPECT_TRUE(Widget<ZrGuiWidget>("AttributesOverallPanel")->IsVisible());
    Press(Widget<ZrGuiButton>("LeftStepper"));
    EXPECT_EQ(m_pMenu->GetComparisonMode(), Lists::MODE_DETAILED);
    EXPECT_TRUE(Widget<ZrGuiWidget>("AttributesDetailsPanel")->IsVisible());
    EXPECT_FALSE(Widget<ZrGuiWidget>("AttributesOverallPanel")->IsVisible());
    m_pMenu->ShowComparison(P(4), NONE);
    ZrGuiListContainer* details = List("AttributesDetailsList");
    ASSERT_EQ(details->GetRowCount(), 17u);
    EXPECT_FALSE(ZrRttiKindCast<ZrGuiLabel>(details->GetCellWidget(0, 3))->GetText().IsEmpty());
    EXPECT_TRUE(ZrRttiKindCast<ZrGuiLabel>(details->GetCellWidget(2, 3))->GetText().IsEmpty());
    Press(Widget<ZrGuiButton>("RightStepper"));
    EXPECT_EQ(m_pMenu->GetComparisonMode(), Lists::MODE_OVERALL);
}

// The need icon shows the club screens' vice icon of the chosen vice for its value: a strongest vice above the
// threshold shows its addiction icon even when the weakest has a larger magnitude; below it the larger magnitude wins
// (a desire); an absent side shows the empty icon.
TEST_F(TacticalEditorSubstitutionsTest, TheNeedIconShowsTheChosenVicesIconForItsValue)
{
    const struct
    {
        const char* m_pKey;
        u32 m_uIcon;
    } icons[] = {{"ZR_GUI_MI_ACTIVITY_FILTER_ALCOHOL_ADDICTION", 21}, {"ZR_GUI_MI_ACTIVITY_FILTER_SEX_DESIRE", 32},
                 {"ZR_GUI_MI_ACTIVITY_FILTER_SEX_ADDICTION", 33}, {"ZR_GUI_MI_EMPTY", 7}};
    for (const auto& i : icons)
        ZrSettings::SetUint(i.m_pKey, ZrSettings::RIGHTS_MASK, i.m_uIcon);
    const u32 threshold = u32(ZrSettings::GetIntUnsafe("ZR_VICES_ADDICTION_THRESHOLD"));
    const u32 record = ZrPlayerData(P(4)).GetUserPlayerData().GetRecord();
    const struct
    {
        f32 m_fAlcohol, m_fSex;
        u32 m_uIcon;
    } cases[] = {
        {f32(threshold) + 1.0f, -f32(threshold) - 50.0f, 21}, // the strongest above: its addiction
        {10.0f, -f32(threshold) - 5.0f, 32},                  // below: the weakest's larger magnitude, a desire
        {10.0f, f32(threshold) + 20.0f, 33},
    };
    OpenMenu(1);
    for (const auto& c : cases) {
        ZrVicesManager::WriteBaseVice(record, 65, c.m_fAlcohol);
        ZrVicesManager::WriteBaseVice(record, 66, c.m_fSex);
        m_pMenu->ShowComparison(P(4), NONE);
        EXPECT_EQ(Widget<ZrGuiMultiIcon>("NeedIcon1")->GetCurrentIcon(), i32(c.m_uIcon)) << c.m_fAlcohol << " " << c.m_fSex;
        EXPECT_EQ(Widget<ZrGuiMultiIcon>("NeedIcon2")->GetCurrentIcon(), 7);
    }
    for (const auto& i : icons)
        ZrSettings::SetUint(i.m_pKey, ZrSettings::RIGHTS_MASK, 0);
}

// A chosen player's piece is highlighted 4 (its symbol selected) while he is chosen; clicking him again lets him and
// his piece go (highlight 1).
TEST_F(TacticalEditorSubstitutionsTest, AChosenFieldPlayersPieceIsHighlightedUntilHeIsLetGo)
{
    OpenMenu(1);
    ZrTacticalEditorPitch* pitch = m_pEditor->GetPitch();
    ASSERT_NE(pitch, nullptr);
    ZrMovableObject* piece = nullptr;
    for (u32 i = 0; i < ZrTacticalEditorPitch::PIECES && !piece; ++i)
        if (pitch->GetPiece(i)->GetPlayer() == P(6))
            piece = pitch->GetPiece(i);
    ASSERT_NE(piece, nullptr);
    m_pMenu->ClickPlayer(P(6), true);
    EXPECT_EQ(m_pMenu->GetFirstSelection(), P(6));
    EXPECT_EQ(piece->GetHighlight(), 4);
    m_pMenu->ClickPlayer(P(6), true);
    EXPECT_EQ(m_pMenu->GetFirstSelection(), NONE);
    EXPECT_EQ(piece->GetHighlight(), 1);
}
