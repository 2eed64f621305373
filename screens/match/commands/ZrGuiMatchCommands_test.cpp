// ZrGuiMatchCommands tests, over the shipped command definitions and a stand-in match: the command-mode road by the
// pointer (hover, press, select, point ahead, bind the right context command "Run", leave: the run ordered, the
// charge spent, commands given), the full-charge rule, the selected player never his own target, a dear context
// command shown as none with the arrow red, a bound player clicked again refunded, a second bind refused, two
// exclusive commands without target players replacing each other, an executing command without an arrow, the
// circle states, an opponent offering the tackle only with the ball at his feet and the mark bound to him, team
// commands in slots 0 and 7 only outside command mode, hiding leaving command mode, the pad's road by its triggers,
// the goal test of the ray through the cursor with the cursor's context events, and the goal kick's own box.
#include "screens/match/commands/ZrGuiMatchCommands.h"

#include "app/ZrCamera.h"
#include "app/ZrEsfManager.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "engine/main/EnFrustum.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchCommandDefinitions.h"
#include "match/ZrMatchCommandManager.h"
#include "match/ZrMatchSlowMotionManager.h"
#include "match/ZrMatchUserCommandEvent.h"
#include "io/ZrFileSystem.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "screens/match/ZrMatchPlayerLabelsManager.h"
#include "screens/match/commands/ZrArrowEntity.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMatchCommandsTestMatch.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using G = ZrGuiMatchCommands;
const char* const FULL_CHARGE = "ZR_GAME_MATCH_COMMANDS_REQUIRE_FULL_CHARGE";

class MatchCommandsInterfaceTest : public ZrMatchCommandsTestMatch
{
protected:
    void SetUp() override
    {
        ZrMatchCommandsTestMatch::SetUp();
        if (!ZrXmlDocManager::GetInstance())
            ZrXmlDocManager::Create();
        ZrXmlDocManager::GetInstance()->FlushCache();
        // The shipped definitions, read through the memory files as the pitch is.
        std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Scripts/Match/MatchCommands.xml",
                           std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        ASSERT_TRUE(file.good());
        m_kFiles.Set(u"MatchCommands.xml", bytes.str());
        ZrMatchCommandDefinitions* table = ZrMatchCommandDefinitions::CreateInstance();
        ASSERT_TRUE(table->Load(ZrPath(ZrConstString16(u"Scripts/Match/MatchCommands.xml"))));
        ASSERT_GT(table->GetCount(), 10u);
        ASSERT_TRUE(ZrTestLoadBigPitch(m_kFiles));
        m_kMatch->SetMatchState(4);
        m_pUser = m_kMatch->GetUserTeam();
        m_kManager = new ZrMatchCommandManager();
        m_kSlowMotion = new ZrMatchSlowMotionManager();
        m_kSlowMotion->SetBar(100.0f);
        m_kGui = new G();
        ASSERT_TRUE(m_kGui->Setup(m_kManager.Get(), m_kSlowMotion.Get(), m_kMatch.Get()));
        m_kGui->BuildSpots();
        m_kGui->Connect();
        m_kGui->SetVisible(true);
    }
    void TearDown() override
    {
        ZrSettings::SetBool(FULL_CHARGE, ZrSettings::RIGHTS_CONFIG, false);
        m_kGui = nullptr;
        ZrMatchCommandDefinitions::DestroyInstance();
        ZrMatchCommandsTestMatch::TearDown();
    }
    ZrPlayerEntity* User(u32 i) const { return m_pUser->GetPlayer(i); }
    // The ends as the match sets them on its pitch: the first team defends the pitch's first goal line.
    void SetEndsAsTheMatchDoes()
    {
        const ZrPitchInfo* pitch = ZrPitchUtility::Instance()->FindPitch(m_kMatch->GetPitchId());
        ASSERT_NE(pitch, nullptr);
        const ZrVec3& own = pitch->GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
        const ZrVec3& attacked = pitch->GetSidePoint(1, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
        const ZrVec3& d = pitch->GetSidePoint(0, ZrPitchInfo::SIDE_DIRECTION);
        m_kMatch->GetTeamComponent(0)->SetupEnds(attacked, own, d, true);
        m_kMatch->GetTeamComponent(1)->SetupEnds(own, attacked, ZrVec3(-d.m_fX, -d.m_fY, -d.m_fZ), false);
    }
    i32 State(ZrPlayerEntity* player) const { return m_kGui->GetSpot(u32(m_kGui->FindSpot(player))).m_iState; }
    // Hover, press and release over the player: he is selected.
    void Select(ZrPlayerEntity* player)
    {
        m_kGui->OnEntityHovered(player);
        G::Triggers press;
        press.m_bPreselect = true;
        m_kGui->HandleTriggers(press);
        G::Triggers primary;
        primary.m_bPrimary = true;
        m_kGui->HandleTriggers(primary);
        m_kGui->OnEntityLeft(player);
    }
    void Press(bool primary)
    {
        G::Triggers t;
        (primary ? t.m_bPrimary : t.m_bSecondary) = true;
        m_kGui->HandleTriggers(t);
    }

    ZrMemoryXmlFiles m_kFiles;
    ZrTeamComponent* m_pUser = nullptr;
    ZrRefPtr<ZrMatchCommandManager> m_kManager;
    ZrRefPtr<ZrMatchSlowMotionManager> m_kSlowMotion;
    ZrRefPtr<G> m_kGui;
};


// Over a button in command mode each of the user's players who can take its command (its conditions hold for him
// and it costs no more than the projected charge) shows the command's icon over him and the others none: the pass
// only the player with the ball, the run every player. A bound player keeps his own command's icon when the pointer
// leaves the button, the others' go; leaving command mode takes every icon down.
TEST_F(MatchCommandsInterfaceTest, AHoveredButtonShowsItsCommandOverEachPlayerWhoCanTakeIt)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ASSERT_TRUE(level->AttachComponent(m_kManager.Get()));
    ZrRefPtr<ZrGuiInterfacePlayerIcons> icons(new ZrGuiInterfacePlayerIcons());
    icons->SetLevel(level.Get());
    for (u32 i = 0; i < 11; ++i)
        User(i)->SetPlayerIcons(icons.Get());
    auto shown = [&](u32 i) {
        const ZrGuiInterfacePlayerIcons::PlayerIconsData* data = icons->FindData(User(i));
        const ZrPlayerIconEntity* icon =
            data ? data->m_aIcons[ZrGuiInterfacePlayerIcons::SLOT_MATCH_COMMAND].Get() : nullptr;
        return icon && icon->IsActive();
    };
    ASSERT_EQ(m_kGui->GetSlotCommand(5), ZrString8("Pass"));
    ASSERT_EQ(m_kGui->GetSlotCommand(4), ZrString8("Run"));
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(User(6)));
    ASSERT_TRUE(m_kGui->RequestCommandMode());
    m_kGui->UpdateEligiblePlayers();
    for (u32 i = 0; i < 11; ++i)
        EXPECT_FALSE(shown(i)) << "no button hovered, player " << i;

    m_kGui->OnButtonOver(5);
    m_kGui->UpdateEligiblePlayers();
    for (u32 i = 0; i < 11; ++i) {
        EXPECT_EQ(shown(i), i == 6) << "pass, player " << i;
        EXPECT_EQ(m_kGui->GetSpot(u32(m_kGui->FindSpot(User(i)))).m_bEligible, i == 6) << i;
    }
    m_kGui->OnButtonOver(4);
    m_kGui->UpdateEligiblePlayers();
    for (u32 i = 0; i < 11; ++i)
        EXPECT_TRUE(shown(i)) << "run, player " << i;

    const ZrMatchCommandUtilities::Params point = At(10.0f);
    ASSERT_TRUE(m_kGui->AssignCommand(ZrString8("Run"), m_kGui->FindSpot(User(3)), Of(User(3)), &point));
    m_kGui->OnButtonOut();
    m_kGui->UpdateEligiblePlayers();
    for (u32 i = 0; i < 11; ++i)
        EXPECT_EQ(shown(i), i == 3) << "after the hover, player " << i;
    m_kGui->LeaveCommandMode();
    for (u32 i = 0; i < 11; ++i)
        EXPECT_FALSE(shown(i)) << "after command mode, player " << i;

    for (u32 i = 0; i < 11; ++i)
        User(i)->SetPlayerIcons(nullptr);
    icons->OnClose();
    level->DetachAllComponents(false);
}

TEST_F(MatchCommandsInterfaceTest, ThePointerBindsARunThatLeavingCommandModeOrders)
{
    ASSERT_EQ(m_kGui->GetSpotCount(), 11u);
    EXPECT_EQ(m_kGui->GetSlotCommand(0), ZrString8("Offside"));
    EXPECT_EQ(m_kGui->GetSlotCommand(4), ZrString8("Run"));
    ASSERT_TRUE(m_kGui->RequestCommandMode());
    EXPECT_TRUE(m_kSlowMotion->IsActive());
    EXPECT_EQ(m_kGui->GetMode(), G::MODE_OPEN);

    ZrPlayerEntity* midfielder = User(6);
    m_kGui->OnEntityHovered(midfielder);
    EXPECT_EQ(State(midfielder), G::SPOT_HOVER);
    Select(midfielder);
    EXPECT_EQ(m_kGui->GetMode(), G::MODE_TARGETING);
    EXPECT_EQ(m_kGui->GetSelectedPlayer(), midfielder);
    EXPECT_EQ(State(midfielder), G::SPOT_SELECTED);
    EXPECT_TRUE(m_kGui->GetSpot(u32(m_kGui->FindSpot(midfielder))).m_bCircleShown);
    ASSERT_NE(m_kGui->GetDrawnArrow(), nullptr);
    EXPECT_EQ(m_kGui->GetDrawnArrow()->GetArrowType(), ZrArrowEntity::TYPE_TARGET);

    // An empty point ahead: no ball, so no pass on the left; the run on the right.
    const f32 ahead = m_pUser->GetAttackedGoal().m_fX > 0.0f ? 25.0f : -25.0f;
    const ZrVec3 point(ahead, 10.0f, 0.0f);
    m_kGui->OnCursorMoved(point);
    EXPECT_TRUE(m_kGui->IsTargetValid());
    EXPECT_EQ(m_kGui->GetContextCommand(0), ZrString8());
    EXPECT_EQ(m_kGui->GetContextCommand(1), ZrString8("Run"));
    EXPECT_TRUE(m_kGui->IsSlotEnabled(4)) << "the run's slot taken by the context";
    EXPECT_FALSE(m_kGui->IsArrowInvalid());
    Press(false);
    // Bound, the context is cleared through its setter: the run's slot is given back.
    EXPECT_EQ(m_kGui->GetContextCommand(1), ZrString8());
    EXPECT_FALSE(m_kGui->IsSlotEnabled(4)) << "the run's slot given back";
    const G::Spot& spot = m_kGui->GetSpot(u32(m_kGui->FindSpot(midfielder)));
    EXPECT_TRUE(spot.m_bBound);
    ASSERT_NE(spot.m_kArrow, nullptr);
    EXPECT_EQ(spot.m_kArrow->GetArrowType(), ZrArrowEntity::TYPE_GO_TO);
    EXPECT_EQ(State(midfielder), G::SPOT_ASSIGNED);
    EXPECT_EQ(m_kGui->GetMode(), G::MODE_OPEN);
    const f32 cost = m_kManager->GetCommandCost(ZrString8("Run"));
    EXPECT_FLOAT_EQ(m_kGui->GetProjectedCharge(), 1.0f - cost);
    // Hovered, a bound player shows the remove state.
    m_kGui->OnEntityHovered(midfielder);
    EXPECT_EQ(State(midfielder), G::SPOT_REMOVE);
    m_kGui->OnEntityLeft(midfielder);
    EXPECT_EQ(State(midfielder), G::SPOT_ASSIGNED);

    // Leaving command mode runs it once: the run to the point, the charge fell by its cost.
    const u32 before = Count(midfielder);
    G::Triggers leave;
    leave.m_bLeave = true;
    m_kGui->HandleTriggers(leave);
    EXPECT_FALSE(m_kGui->IsCommandModeOpen());
    EXPECT_FALSE(m_kSlowMotion->IsActive());
    EXPECT_EQ(Count(midfielder), before + 1);
    EXPECT_EQ(Last(midfielder), ZrPlayerTasksComponent::ORDER_RUN);
    EXPECT_EQ(Tasks(midfielder).GetLastOrder().m_kPoint.m_fX, point.m_fX);
    EXPECT_FLOAT_EQ(m_kSlowMotion->GetBar(), (1.0f - cost) * 100.0f);
    EXPECT_TRUE(m_kManager->WereCommandsGiven());
    EXPECT_FALSE(m_kGui->GetSpot(u32(m_kGui->FindSpot(midfielder))).m_bBound);
}

TEST_F(MatchCommandsInterfaceTest, TheFullChargeRuleTheSelectedPlayersOwnPointAndADearCommand)
{
    ASSERT_TRUE(ZrSettings::SetBool(FULL_CHARGE, ZrSettings::RIGHTS_CONFIG, true));
    m_kSlowMotion->SetBar(60.0f);
    G::Triggers enter;
    enter.m_bEnter = true;
    m_kGui->HandleTriggers(enter);
    EXPECT_FALSE(m_kGui->IsCommandModeOpen());
    m_kGui->OnPlayPausePressed();
    EXPECT_FALSE(m_kGui->IsCommandModeOpen());
    ASSERT_TRUE(ZrSettings::SetBool(FULL_CHARGE, ZrSettings::RIGHTS_CONFIG, false));

    // Ten per cent left: both context commands are dearer, the arrow turns red.
    m_kSlowMotion->SetBar(10.0f);
    m_kGui->UpdateChargeIndicators();
    EXPECT_FLOAT_EQ(m_kGui->GetProjectedCharge(), 0.1f);
    m_kGui->HandleTriggers(enter);
    ASSERT_TRUE(m_kGui->IsCommandModeOpen());
    Select(User(6));
    m_kGui->OnCursorMoved(ZrVec3(0.0f, 20.0f, 0.0f));
    EXPECT_EQ(m_kGui->GetContextCommand(1), ZrString8());
    EXPECT_TRUE(m_kGui->IsArrowInvalid());

    // Enough charge again, but pointing at the selected player himself binds nothing.
    m_kGui->LeaveCommandMode();
    m_kSlowMotion->SetBar(100.0f);
    m_kGui->UpdateChargeIndicators();
    m_kGui->EnterCommandMode();
    Select(User(6));
    m_kGui->OnEntityHovered(User(6));
    m_kGui->OnCursorMoved(User(6)->GetTranslation());
    EXPECT_FALSE(m_kGui->IsTargetValid());
    EXPECT_EQ(m_kGui->GetContextCommand(1), ZrString8());
    Press(false);
    Press(true);
    EXPECT_FALSE(m_kGui->GetSpot(u32(m_kGui->FindSpot(User(6)))).m_bBound);
    EXPECT_FALSE(m_kGui->AssignWithTarget(User(6)->GetTranslation(), ZrString8("Run")));
}

// The match's player labels learn each change of the selection: selected, moved, toggled off, and cleared by leaving
// command mode, by a bound command and by closing.
TEST_F(MatchCommandsInterfaceTest, ThePlayerLabelsFollowTheSelection)
{
    // The labels attach only beside a match activity; the commands reach them through their match's level.
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrMatchActivity> stand(new ZrMatchActivity());
    ASSERT_TRUE(level->AttachActivity(stand.Get()));
    ZrRefPtr<ZrMatchPlayerLabelsManager> labels(new ZrMatchPlayerLabelsManager());
    ASSERT_TRUE(level->AttachComponent(labels.Get()));
    m_kMatch->SetLevel(level.Get());

    m_kGui->EnterCommandMode();
    Select(User(6));
    ASSERT_EQ(m_kGui->GetSelectedPlayer(), User(6));
    EXPECT_EQ(labels->GetSelectedPlayer(), User(6));
    Select(User(7));
    ASSERT_EQ(m_kGui->GetSelectedPlayer(), User(7));
    EXPECT_EQ(labels->GetSelectedPlayer(), User(7));
    m_kGui->LeaveCommandMode();
    EXPECT_EQ(labels->GetSelectedPlayer(), nullptr) << "leaving command mode";

    m_kGui->EnterCommandMode();
    Select(User(6));
    ASSERT_EQ(labels->GetSelectedPlayer(), User(6));
    ASSERT_TRUE(m_kGui->AssignWithTarget(ZrVec3(10.0f, 0.0f, 0.0f), ZrString8("Run")));
    EXPECT_EQ(labels->GetSelectedPlayer(), nullptr) << "a bound command";

    Select(User(7));
    ASSERT_EQ(labels->GetSelectedPlayer(), User(7));
    m_kGui->OnClose();
    EXPECT_EQ(labels->GetSelectedPlayer(), nullptr) << "closing";
    m_kGui = nullptr;

    m_kMatch->SetLevel(nullptr);
    level->DetachAll();
}

TEST_F(MatchCommandsInterfaceTest, BindingRemovingAndReplacingKeepTheCharge)
{
    m_kGui->EnterCommandMode();
    const ZrString8 run("Run");
    const f32 cost = m_kManager->GetCommandCost(run);
    const i32 a = m_kGui->FindSpot(User(6));
    const i32 b = m_kGui->FindSpot(User(7));
    const ZrMatchCommandUtilities::Params point(m_pUser, ZrVec3(10.0f, 0.0f, 0.0f));
    ASSERT_TRUE(m_kGui->AssignCommand(run, a, Of(User(6)), &point));
    // A second bind to the same player fails and leaves the charge.
    EXPECT_FALSE(m_kGui->AssignCommand(ZrString8("HoldPosition"), a, Of(User(6)), nullptr));
    EXPECT_FLOAT_EQ(m_kGui->GetProjectedCharge(), 1.0f - cost);

    // Clicking the bound player again removes his command and refunds it.
    Select(User(6));
    EXPECT_FALSE(m_kGui->GetSpot(u32(a)).m_bBound);
    EXPECT_FLOAT_EQ(m_kGui->GetProjectedCharge(), 1.0f);
    EXPECT_EQ(m_kGui->GetMode(), G::MODE_OPEN);

    // Two exclusive commands without target players: the second replaces the first, which is refunded.
    const ZrString8 attack("AttackGoal");
    ASSERT_TRUE(m_kManager->CancelsCommand(attack, run));
    ASSERT_TRUE(m_kGui->AssignCommand(run, a, Of(User(6)), &point));
    ASSERT_TRUE(m_kGui->AssignCommand(attack, b, Of(User(7)), &point));
    EXPECT_FALSE(m_kGui->GetSpot(u32(a)).m_bBound);
    EXPECT_TRUE(m_kGui->GetSpot(u32(b)).m_bBound);
    EXPECT_FLOAT_EQ(m_kGui->GetProjectedCharge(), 1.0f - m_kManager->GetCommandCost(attack));
}

TEST_F(MatchCommandsInterfaceTest, AnExecutingCommandWithoutAnArrowTakesTheExecutingColour)
{
    ASSERT_TRUE(ZrSettings::SetRgb("ZR_GAME_MATCH_COMMANDS_SPOT_COLOR_EXECUTING", ZrSettings::RIGHTS_CONFIG,
                                   ZrColor(0.0f, 1.0f, 0.5f)));
    m_kGui->EnterCommandMode();
    // The shot's arrow while executing is none.
    const i32 spot = m_kGui->FindSpot(User(9));
    const ZrMatchCommandUtilities::Params goal(m_pUser, ZrVec3(52.5f, 0.0f, 0.0f));
    ASSERT_TRUE(m_kGui->AssignCommand(ZrString8("ShootArrow"), spot, Of(User(9)), &goal));
    EXPECT_NE(m_kGui->GetSpot(u32(spot)).m_kArrow, nullptr);
    m_kGui->LeaveCommandMode();
    // The player's decisions report taking the command up through the match's event.
    QueueUserCommandOnEvent(User(9));
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    const G::Spot& executing = m_kGui->GetSpot(u32(spot));
    EXPECT_EQ(executing.m_iState, G::SPOT_EXECUTING);
    EXPECT_EQ(executing.m_kArrow, nullptr);
    EXPECT_EQ(executing.m_kCircleColour.GetG(), 1.0f);
    EXPECT_EQ(executing.m_kCircleColour.GetB(), 0.5f);
    QueueObjectEvent(User(9));
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(m_kGui->GetSpot(u32(spot)).m_iState, G::SPOT_NONE);
    // An invalid state logs and is stored; the colour stays.
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kGui->SetPlayerHoverState(spot, 6);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Invalid state value (6)"), 1u);
    EXPECT_EQ(m_kGui->GetSpot(u32(spot)).m_iState, 6);
    EXPECT_EQ(m_kGui->GetSpot(u32(spot)).m_kCircleColour.GetB(), 0.5f);
    ZrSettings::SetRgb("ZR_GAME_MATCH_COMMANDS_SPOT_COLOR_EXECUTING", ZrSettings::RIGHTS_CONFIG,
                       ZrColor(1.0f, 1.0f, 1.0f));
}

TEST_F(MatchCommandsInterfaceTest, TeamCommandsRunOnlyOutsideCommandModeAndHidingLeavesIt)
{
    // The offside trap of slot 0, on its key: every defender of the user's team steps up; the charge is spent.
    m_kGui->UpdateChargeIndicators();
    ASSERT_TRUE(m_kGui->IsSlotEnabled(0));
    G::Triggers team;
    team.m_bTeamPrimary = true;
    m_kGui->HandleTriggers(team);
    for (u32 i = 1; i <= 4; ++i)
        EXPECT_EQ(Last(User(i)), ZrPlayerTasksComponent::ORDER_OFFSIDE_TRAP) << i;
    const f32 cost = m_kManager->GetCommandCost(ZrString8("Offside"));
    EXPECT_FLOAT_EQ(m_kSlowMotion->GetBar(), 100.0f - cost * 100.0f);

    // In command mode the team buttons do nothing.
    m_kGui->EnterCommandMode();
    const u32 before = Count(User(1));
    m_kGui->ExecuteTeamCommand(m_kGui->GetSlotCommand(0));
    m_kGui->OnButtonPressed(0);
    EXPECT_EQ(Count(User(1)), before);
    m_kGui->SetVisible(false);
    EXPECT_FALSE(m_kGui->IsCommandModeOpen());
    EXPECT_FALSE(m_kSlowMotion->IsActive());
    // The button itself outside command mode.
    m_kGui->OnButtonPressed(0);
    EXPECT_EQ(Count(User(1)), before + 1);
}

TEST_F(MatchCommandsInterfaceTest, AnOpponentUnderTheCursorOffersTheTackleOnlyWithTheBallAtHisFeet)
{
    ZrPlayerEntity* opponent = m_kMatch->GetOtherTeam()->GetPlayer(6);
    ZrRefPtr<ZrPlayerAnimationComponent> animation(new ZrPlayerAnimationComponent());
    ASSERT_TRUE(opponent->AddVisualMode(ZrLabel8("Match"), nullptr, animation.Get(), nullptr));
    opponent->SetVisualMode(ZrLabel8("Match"), true);
    m_kGui->EnterCommandMode();
    Select(User(6));
    m_kGui->OnEntityHovered(opponent);
    m_kGui->OnCursorMoved(opponent->GetTranslation());
    EXPECT_EQ(m_kGui->GetContextCommand(0), ZrString8());
    EXPECT_EQ(m_kGui->GetContextCommand(1), ZrString8("Mark"));
    // With the ball at his feet the tackle is offered on the left.
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(opponent));
    animation->SetObjectLabel(ZrLabel8("ball"));
    m_kGui->OnCursorMoved(opponent->GetTranslation());
    EXPECT_EQ(m_kGui->GetContextCommand(0), ZrString8("Tackle"));
    EXPECT_EQ(m_kGui->GetContextCommand(1), ZrString8("Mark"));
    // The mark binds with him as its target; its arrow is the marking line.
    Press(false);
    const G::Spot& spot = m_kGui->GetSpot(u32(m_kGui->FindSpot(User(6))));
    ASSERT_TRUE(spot.m_bBound);
    EXPECT_EQ(spot.m_kBound.m_strId, ZrString8("Mark"));
    EXPECT_EQ(spot.m_kBound.m_kTarget.m_pPlayer, opponent);
    ASSERT_NE(spot.m_kArrow, nullptr);
    EXPECT_EQ(spot.m_kArrow->GetArrowType(), ZrArrowEntity::TYPE_MARKING);
    m_kGui->LeaveCommandMode();
    EXPECT_EQ(Last(User(6)), ZrPlayerTasksComponent::ORDER_MARK);
    EXPECT_EQ(Tasks(User(6)).GetLastOrder().m_pTarget, opponent);
    m_kBall->SetOwnerPlayer(nullptr);
}

// The pad alone, as its buttons fire the bundled triggers: Back opens command mode; the console cursor hovers a
// player and A (pressed: the press, released: the primary action) selects him; over a team-mate A binds the left
// command, the pass to him, with its pass arrow; the cursor's click on a player records him as the last clicked;
// B leaves command mode and the pass is ordered to the team-mate, the charge falling by its cost.
TEST_F(MatchCommandsInterfaceTest, ThePadAloneSelectsAPlayerAndBindsAPassToATeamMate)
{
    G::Triggers back, aDown, aUp, b;
    back.m_bEnter = true;
    aDown.m_bPreselect = true;
    aUp.m_bPrimary = true;
    b.m_bLeave = true;
    ZrPlayerEntity* passer = User(6);
    ZrPlayerEntity* receiver = User(9);
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(passer));
    m_kGui->HandleTriggers(back);
    ASSERT_TRUE(m_kGui->IsCommandModeOpen());
    EXPECT_TRUE(m_kSlowMotion->IsActive());

    m_kGui->OnEntityHovered(passer);
    m_kGui->OnEntityClicked(passer);
    EXPECT_EQ(m_kGui->GetLastClicked(), passer);
    m_kGui->HandleTriggers(aDown);
    EXPECT_EQ(m_kGui->GetMode(), G::MODE_PRESSED);
    m_kGui->HandleTriggers(aUp);
    EXPECT_EQ(m_kGui->GetSelectedPlayer(), passer);
    EXPECT_EQ(m_kGui->GetMode(), G::MODE_TARGETING);
    m_kGui->OnEntityLeft(passer);

    // The stick brings the console cursor onto the team-mate.
    m_kGui->OnEntityHovered(receiver);
    m_kGui->OnCursorMoved(receiver->GetTranslation());
    EXPECT_TRUE(m_kGui->IsTargetValid());
    EXPECT_EQ(m_kGui->GetContextCommand(0), ZrString8("Pass"));
    m_kGui->HandleTriggers(aDown);
    EXPECT_EQ(m_kGui->GetMode(), G::MODE_TARGETING);
    m_kGui->HandleTriggers(aUp);
    const G::Spot& spot = m_kGui->GetSpot(u32(m_kGui->FindSpot(passer)));
    ASSERT_TRUE(spot.m_bBound);
    EXPECT_EQ(spot.m_kBound.m_strId, ZrString8("Pass"));
    EXPECT_EQ(spot.m_kBound.m_kTarget.m_pPlayer, receiver);
    ASSERT_NE(spot.m_kArrow, nullptr);
    EXPECT_EQ(spot.m_kArrow->GetArrowType(), ZrArrowEntity::TYPE_PASS);
    EXPECT_EQ(m_kGui->GetMode(), G::MODE_OPEN);
    m_kGui->OnEntityLeft(receiver);

    const f32 cost = m_kManager->GetCommandCost(ZrString8("Pass"));
    const u32 before = Count(passer);
    m_kGui->HandleTriggers(b);
    EXPECT_FALSE(m_kGui->IsCommandModeOpen());
    EXPECT_FALSE(m_kSlowMotion->IsActive());
    EXPECT_EQ(Count(passer), before + 1);
    EXPECT_EQ(Last(passer), ZrPlayerTasksComponent::ORDER_PASS);
    EXPECT_EQ(Tasks(passer).GetLastOrder().m_pTarget, receiver);
    EXPECT_FLOAT_EQ(m_kSlowMotion->GetBar(), (1.0f - cost) * 100.0f);
    EXPECT_TRUE(m_kManager->WereCommandsGiven());
    m_kBall->SetOwnerPlayer(nullptr);
}

TEST_F(MatchCommandsInterfaceTest, ThePadAloneBindsARunToOpenGrassOnItsSecondButtonAndLeavingOrdersIt)
{
    G::Triggers enter, aDown, aUp, x, b;
    enter.m_bEnter = true;
    aDown.m_bPreselect = true;
    aUp.m_bPrimary = true;
    x.m_bSecondary = true;
    b.m_bLeave = true;
    ZrPlayerEntity* runner = User(7);
    m_kGui->HandleTriggers(enter);
    ASSERT_TRUE(m_kGui->IsCommandModeOpen());
    m_kGui->OnEntityHovered(runner);
    m_kGui->HandleTriggers(aDown);
    m_kGui->HandleTriggers(aUp);
    ASSERT_EQ(m_kGui->GetSelectedPlayer(), runner);
    ASSERT_EQ(m_kGui->GetMode(), G::MODE_TARGETING);
    m_kGui->OnEntityLeft(runner);

    // The stick brings the cursor onto open grass ahead: without the ball nothing on A, the run on X.
    const f32 ahead = m_pUser->GetAttackedGoal().m_fX > 0.0f ? 20.0f : -20.0f;
    const ZrVec3 point(ahead, -12.0f, 0.0f);
    m_kGui->OnCursorMoved(point);
    ASSERT_TRUE(m_kGui->IsTargetValid());
    EXPECT_EQ(m_kGui->GetContextCommand(0), ZrString8());
    EXPECT_EQ(m_kGui->GetContextCommand(1), ZrString8("Run"));
    m_kGui->HandleTriggers(aUp);
    EXPECT_FALSE(m_kGui->GetSpot(u32(m_kGui->FindSpot(runner))).m_bBound) << "A binds nothing here";
    EXPECT_EQ(m_kGui->GetMode(), G::MODE_TARGETING);
    m_kGui->HandleTriggers(x);
    const G::Spot& spot = m_kGui->GetSpot(u32(m_kGui->FindSpot(runner)));
    ASSERT_TRUE(spot.m_bBound);
    EXPECT_EQ(spot.m_kBound.m_strId, ZrString8("Run"));
    ASSERT_NE(spot.m_kArrow, nullptr);
    EXPECT_EQ(spot.m_kArrow->GetArrowType(), ZrArrowEntity::TYPE_GO_TO);
    EXPECT_EQ(m_kGui->GetMode(), G::MODE_OPEN);

    // B leaves command mode: he is ordered to run to the point once.
    const u32 before = Count(runner);
    m_kGui->HandleTriggers(b);
    EXPECT_FALSE(m_kGui->IsCommandModeOpen());
    EXPECT_EQ(Count(runner), before + 1);
    EXPECT_EQ(Last(runner), ZrPlayerTasksComponent::ORDER_RUN);
    EXPECT_FLOAT_EQ(Tasks(runner).GetLastOrder().m_kPoint.m_fX, point.m_fX);
    EXPECT_FLOAT_EQ(Tasks(runner).GetLastOrder().m_kPoint.m_fY, point.m_fY);
}

// The interface's own pick, through a level camera 31 m before the players: the segment distance, then the
// nearest player whose body on the screen passes within the reach of the cursor (a team-mate, an opponent, none
// beyond the reach, none off the pitch, none without a camera or a window size), the held player kept within his
// reach, and the user's players alone.
class MatchCommandsPickTest : public MatchCommandsInterfaceTest
{
protected:
    void SetUp() override
    {
        MatchCommandsInterfaceTest::SetUp();
        // Everybody far behind, but for the three the cases use.
        for (u32 i = 0; i < 11; ++i) {
            User(i)->SetTranslation(ZrVec3(-30.0f + 6.0f * f32(i), 60.0f, 0.0f));
            Opponent(i)->SetTranslation(ZrVec3(-27.0f + 6.0f * f32(i), 60.0f, 0.0f));
        }
        User(6)->SetTranslation(ZrVec3(0.0f, 1.0f, 0.0f));
        User(9)->SetTranslation(ZrVec3(6.0f, 1.0f, 0.0f));
        Opponent(5)->SetTranslation(ZrVec3(0.9f, 1.0f, 0.0f));
        m_kLevel = new ZrLevel();
        m_kCamera = new ZrCamera();
        m_kCamera->SetFrustum(EnFrustum(-0.5f, 0.5f, 0.3f, -0.3f, 1.0f, 1000.0f, false));
        m_kCamera->SetTranslation(ZrVec3(0.0f, -30.0f, 6.0f));
        m_kCamera->LookAt(ZrVec3(0.0f, 1.0f, 1.0f));
        m_kLevel->SetActiveCamera(m_kCamera.Get());
        m_kMatch->SetLevel(m_kLevel.Get());
    }
    void TearDown() override
    {
        m_kMatch->SetLevel(nullptr);
        MatchCommandsInterfaceTest::TearDown();
    }
    // A point of the world in pixels of the 1280 x 720 window from its top left.
    std::pair<f32, f32> Pixels(const ZrVec3& point) const
    {
        f32 x = 0.0f, y = 0.0f;
        m_kCamera->WorldPointToScreenPoint(point, x, y);
        return {x * W, (1.0f - y) * H};
    }
    // The middle of his body in pixels.
    std::pair<f32, f32> Body(ZrPlayerEntity* player) const
    {
        const ZrVec3 feet = player->GetTranslation();
        return Pixels(ZrVec3(feet.m_fX, feet.m_fY, feet.m_fZ + 0.5f * G::PICK_BODY_HEIGHT));
    }
    ZrPlayerEntity* Opponent(u32 i) const { return m_kMatch->GetOtherTeam()->GetPlayer(i); }
    ZrPlayerEntity* PickAtPixels(f32 x, f32 y) const { return m_kGui->PickPlayer(x / W, y / H, W, H); }
    bool FrameAt(std::pair<f32, f32> at) { return m_kGui->PickAt(at.first / W, at.second / H, W, H, false); }

    static constexpr f32 W = 1280.0f, H = 720.0f;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrCamera> m_kCamera;
};

TEST_F(MatchCommandsPickTest, TheNearestPlayerWhoseBodyOnTheScreenPassesWithinTheReachIsPicked)
{
    struct Segment
    {
        f32 m_fPx, m_fPy, m_fAx, m_fAy, m_fBx, m_fBy, m_fSquared;
    };
    const Segment segments[] = {
        {5.0f, 0.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f},   // on it
        {5.0f, 3.0f, 0.0f, 0.0f, 10.0f, 0.0f, 9.0f},   // beside its middle
        {13.0f, 4.0f, 0.0f, 0.0f, 10.0f, 0.0f, 25.0f}, // past its end: to the end
        {-3.0f, 0.0f, 0.0f, 0.0f, 10.0f, 0.0f, 9.0f},  // before its start
        {3.0f, 4.0f, 0.0f, 0.0f, 0.0f, 0.0f, 25.0f},   // a point for a segment
    };
    for (const Segment& c : segments)
        EXPECT_FLOAT_EQ(G::SquaredDistanceToSegment(c.m_fPx, c.m_fPy, c.m_fAx, c.m_fAy, c.m_fBx, c.m_fBy),
                        c.m_fSquared)
            << c.m_fPx << " " << c.m_fPy;

    const f32 reach = G::PICK_REACH * H;
    const auto [mx, my] = Body(User(6));
    const auto [fx, fy] = Pixels(User(6)->GetTranslation());
    const auto [ox, oy] = Body(Opponent(5));
    // A metre is about 41 pixels across on the screen: the opponent 0.9 m to his right, both within the reach of the
    // point between them.
    ASSERT_GT(ox - mx, reach);
    ASSERT_LT(ox - mx, 2.0f * reach);
    struct Case
    {
        const char* m_pWhat;
        f32 m_fX, m_fY;
        ZrPlayerEntity* m_pPicked;
    };
    const Case cases[] = {
        {"his body's middle", mx, my, User(6)},
        {"his feet", fx, fy, User(6)},
        {"just within the reach to his left", mx - 0.9f * reach, my, User(6)},
        {"just within the reach above his head", mx, my - (fy - my) - 0.9f * reach, User(6)},
        {"beyond the reach to his left", mx - 1.1f * reach, my, nullptr},
        {"beyond the reach above his head", mx, my - (fy - my) - 1.1f * reach, nullptr},
        {"between him and the opponent, nearer him", mx + 0.4f * (ox - mx), my, User(6)},
        {"between him and the opponent, nearer the opponent", mx + 0.6f * (ox - mx), my, Opponent(5)},
        {"the opponent's body", ox, oy, Opponent(5)},
        {"the team-mate's body", Body(User(9)).first, Body(User(9)).second, User(9)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PickAtPixels(c.m_fX, c.m_fY), c.m_pPicked) << c.m_pWhat;
    // The held player stays picked while he is within the reach, though another is nearer; the user's players
    // alone leave the opponent out.
    const f32 nearerThem = mx + 0.6f * (ox - mx);
    EXPECT_EQ(m_kGui->PickPlayer(nearerThem / W, my / H, W, H, false, User(6)), User(6));
    EXPECT_EQ(m_kGui->PickPlayer(nearerThem / W, my / H, W, H, false, User(9)), Opponent(5)) << "out of his reach";
    EXPECT_EQ(m_kGui->PickPlayer(ox / W, oy / H, W, H, true), nullptr);
    EXPECT_EQ(m_kGui->PickPlayer(nearerThem / W, my / H, W, H, true), User(6));

    // Off the pitch he is not picked, nor is anybody without a window size or without the level's camera.
    const u32 line = User(6)->GetLine();
    User(6)->SetLine(ZrPlayerEntity::LINE_OFF);
    EXPECT_EQ(PickAtPixels(mx, my), nullptr);
    User(6)->SetLine(line);
    EXPECT_EQ(PickAtPixels(mx, my), User(6));
    EXPECT_EQ(m_kGui->PickPlayer(mx / W, my / H, 0.0f, H), nullptr);
    m_kMatch->SetLevel(nullptr);
    EXPECT_EQ(PickAtPixels(mx, my), nullptr);
}

// Frame by frame in command mode: only the user's players are picked until one is selected, the pick holds a player
// who runs on under a still cursor (pressed, even out of his reach), the scene's hover events are not followed
// meanwhile, the press and the release select him, who may then point at an opponent; on the team-mate the pick alone (the cursor's
// pitch point unchanged) offers the pass, which A binds and leaving command mode orders. Outside command mode, and
// over an interface, nobody is picked.
TEST_F(MatchCommandsPickTest, APressActsOnThePickedPlayerWhileHeRunsAndThePickOffersThePassToATeamMate)
{
    ZrPlayerEntity* passer = User(6);
    ZrPlayerEntity* receiver = User(9);
    const auto at = Body(passer);
    EXPECT_FALSE(FrameAt(at)) << "outside command mode";
    EXPECT_EQ(m_kGui->GetHoveredPlayer(), nullptr);
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(passer));
    ASSERT_TRUE(m_kGui->RequestCommandMode());
    // Nobody but the user's players is picked before one is selected.
    ASSERT_TRUE(FrameAt(Body(Opponent(5))));
    EXPECT_EQ(m_kGui->GetHoveredPlayer(), nullptr);
    ASSERT_TRUE(FrameAt(at));
    EXPECT_TRUE(m_kGui->IsPickingPlayers());
    EXPECT_EQ(m_kGui->GetHoveredPlayer(), passer);
    EXPECT_EQ(State(passer), G::SPOT_HOVER);
    // The scene's thin pick losing him changes nothing while the interface picks.
    m_kGui->OnEntityLeft(passer);
    m_kGui->OnEntityHovered(receiver);
    EXPECT_EQ(m_kGui->GetHoveredPlayer(), passer);

    G::Triggers aDown, aUp, b;
    aDown.m_bPreselect = true;
    aUp.m_bPrimary = true;
    b.m_bLeave = true;
    m_kGui->HandleTriggers(aDown);
    EXPECT_EQ(m_kGui->GetMode(), G::MODE_PRESSED);
    // Four frames of a sprint (0.15 m a frame) under the still cursor, then a jump far out of his reach (the camera
    // turning): pressed, he stays picked while the cursor stays.
    for (u32 frame = 1; frame <= 4; ++frame) {
        passer->SetTranslation(ZrVec3(0.15f * f32(frame), 1.0f, 0.0f));
        ASSERT_TRUE(FrameAt(at));
        EXPECT_EQ(m_kGui->GetHoveredPlayer(), passer) << "frame " << frame;
    }
    passer->SetTranslation(ZrVec3(4.0f, 1.0f, 0.0f));
    ASSERT_TRUE(FrameAt(at));
    EXPECT_EQ(m_kGui->GetHoveredPlayer(), passer) << "pressed, under the still cursor";
    EXPECT_EQ(m_kGui->GetMode(), G::MODE_PRESSED);
    passer->SetTranslation(ZrVec3(0.6f, 1.0f, 0.0f));
    m_kGui->HandleTriggers(aUp);
    EXPECT_EQ(m_kGui->GetSelectedPlayer(), passer);
    EXPECT_EQ(m_kGui->GetMode(), G::MODE_TARGETING);

    // Selected, he can point at an opponent (2.4 m off, out of his reach), whose body must then be nearer the cursor
    // (within the aim's reach, half the selection's), and back at himself.
    Opponent(5)->SetTranslation(ZrVec3(3.0f, 1.0f, 0.0f));
    const auto [ax, ay] = Body(Opponent(5));
    ASSERT_TRUE(FrameAt({ax - 0.7f * G::PICK_REACH * H, ay}));
    EXPECT_EQ(m_kGui->GetHoveredPlayer(), nullptr) << "beside him, a point";
    ASSERT_TRUE(FrameAt({ax - 0.7f * G::PICK_TARGET_REACH * H, ay}));
    EXPECT_EQ(m_kGui->GetHoveredPlayer(), Opponent(5));
    ASSERT_TRUE(FrameAt(Body(passer)));
    EXPECT_EQ(m_kGui->GetHoveredPlayer(), passer);
    // The cursor's pitch point comes first in a frame, the pick after it: the pass shows once he is picked.
    m_kGui->OnCursorMoved(receiver->GetTranslation());
    EXPECT_EQ(m_kGui->GetContextCommand(0), ZrString8()) << "the selected player himself under the cursor";
    ASSERT_TRUE(FrameAt(Body(receiver)));
    EXPECT_EQ(m_kGui->GetHoveredPlayer(), receiver);
    EXPECT_TRUE(m_kGui->IsTargetValid());
    EXPECT_EQ(m_kGui->GetContextCommand(0), ZrString8("Pass"));
    m_kGui->HandleTriggers(aDown);
    m_kGui->HandleTriggers(aUp);
    const G::Spot& spot = m_kGui->GetSpot(u32(m_kGui->FindSpot(passer)));
    ASSERT_TRUE(spot.m_bBound);
    EXPECT_EQ(spot.m_kBound.m_strId, ZrString8("Pass"));
    EXPECT_EQ(spot.m_kBound.m_kTarget.m_pPlayer, receiver);

    // Over an interface nobody is picked.
    ASSERT_TRUE(m_kGui->PickAt(at.first / W, at.second / H, W, H, true));
    EXPECT_EQ(m_kGui->GetHoveredPlayer(), nullptr);

    const u32 before = Count(passer);
    m_kGui->HandleTriggers(b);
    EXPECT_FALSE(m_kGui->IsPickingPlayers());
    EXPECT_EQ(Count(passer), before + 1);
    EXPECT_EQ(Last(passer), ZrPlayerTasksComponent::ORDER_PASS);
    EXPECT_EQ(Tasks(passer).GetLastOrder().m_pTarget, receiver);
    m_kBall->SetOwnerPlayer(nullptr);
}

// The events the cursor reads, in arrival order: (0 left, 1 right, 2 removal; the icon index).
std::vector<std::pair<u32, u32>> g_kCursorEvents;
void OnLeftContext(void*, const ZrEventMessage& m) { g_kCursorEvents.emplace_back(0u, m.GetParameter()); }
void OnRightContext(void*, const ZrEventMessage& m) { g_kCursorEvents.emplace_back(1u, m.GetParameter()); }
void OnContextRemoval(void*, const ZrEventMessage& m) { g_kCursorEvents.emplace_back(2u, m.GetParameter()); }

// The ray from the level's camera through the cursor's pitch point meets the goal the team attacks: in
// its mouth the goal's pair (the shot, attacking the goal) with the arrow's end turned towards the goal; beside it
// the target invalid and the arrow red; short of the goal line, or towards the own goal, the space's pair. With
// ZR_GAME_CURSOR_CTX_ICONS the cursor hears the empty icon on selection, each context command's icon, and the
// removal once a command is bound.
TEST_F(MatchCommandsInterfaceTest, TheRayThroughTheAttackedGoalMouthOffersTheGoalsCommandsAndTellsTheCursor)
{
    SetEndsAsTheMatchDoes();
    // x along the attack: the attacked goal line at x = 52.5 * a.
    const f32 a = m_pUser->GetAttackedGoal().m_fX > 0.0f ? 1.0f : -1.0f;
    ZrVec3 hit;
    struct Case
    {
        ZrVec3 m_vEye, m_vPoint;
        u32 m_uAnswer;
    };
    // The eye 6 m up at x = 30: the ray to (60, y, 0) crosses the goal line at 1.5 m high.
    const Case cases[] = {
        {{30.0f * a, 0.0f, 6.0f}, {60.0f * a, 0.0f, 0.0f}, 1u},   // inside the mouth
        {{30.0f * a, 0.0f, 6.0f}, {60.0f * a, 10.0f, 0.0f}, 2u},  // beside the post (7.5 m across)
        {{30.0f * a, 0.0f, 12.0f}, {60.0f * a, 0.0f, 0.0f}, 2u},  // over the bar (3 m high)
        {{30.0f * a, 0.0f, 6.0f}, {50.0f * a, 0.0f, 0.0f}, 0u},   // the point short of the goal line
        {{30.0f * a, 0.0f, 6.0f}, {-60.0f * a, 0.0f, 0.0f}, 0u},  // towards the own goal
    };
    m_kGui->EnterCommandMode();
    Select(User(6));
    for (const Case& c : cases)
        EXPECT_EQ(m_kGui->HitAttackedGoal(c.m_vEye, c.m_vPoint, hit), c.m_uAnswer)
            << c.m_vPoint.m_fX << " " << c.m_vPoint.m_fY << " " << c.m_vEye.m_fZ;
    EXPECT_NEAR(hit.m_fX, 52.5f * a, 1e-3f);
    m_kGui->LeaveCommandMode();

    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    level->SetActiveCamera(camera.Get());
    camera->SetTranslation(ZrVec3(30.0f * a, 0.0f, 6.0f));
    m_kMatch->SetLevel(level.Get());
    ZrSettings::SetBool("ZR_GAME_CURSOR_CTX_ICONS", ZrSettings::RIGHTS_CONFIG, true);
    ZrEventsManager* events = ZrEventsManager::Instance();
    ASSERT_NE(events, nullptr);
    events->Subscribe(&g_kEventGameCursorLeftContextSet, ZrEventDelegate{nullptr, &OnLeftContext});
    events->Subscribe(&g_kEventGameCursorRightContextSet, ZrEventDelegate{nullptr, &OnRightContext});
    events->Subscribe(&g_kEventGameCursorContextRemoval, ZrEventDelegate{nullptr, &OnContextRemoval});
    events->ApplyPendingSubscriptions();
    g_kCursorEvents.clear();

    ASSERT_TRUE(m_kBall->SetOwnerPlayer(User(6)));
    m_kGui->EnterCommandMode();
    Select(User(6));
    events->DispatchQueuedMessages();
    u32 empty = 0;
    ASSERT_TRUE(ZrSettings::GetValue32("ZR_GUI_MI_COMMAND_EMPTY", 0, &empty));
    const std::vector<std::pair<u32, u32>> selected = {{0u, empty}, {1u, empty}};
    EXPECT_EQ(g_kCursorEvents, selected);
    g_kCursorEvents.clear();

    m_kGui->OnCursorMoved(ZrVec3(56.0f * a, 0.0f, 0.0f));
    EXPECT_TRUE(m_kGui->IsTargetValid());
    EXPECT_EQ(m_kGui->GetContextCommand(0), ZrString8("ShootArrow"));
    EXPECT_EQ(m_kGui->GetContextCommand(1), ZrString8("AttackGoal"));
    ASSERT_NE(m_kGui->GetDrawnArrow(), nullptr);
    EXPECT_FALSE(m_kGui->IsArrowInvalid());
    const ZrMat3 towardsGoal = ZrArrowEntity::BuildEndRotation(ZrVec3(a, 0.0f, 0.0f));
    for (u32 i = 0; i < 9; ++i)
        EXPECT_NEAR(m_kGui->GetDrawnArrow()->GetEndRotation()[i], towardsGoal[i], 1e-5f) << i;
    events->DispatchQueuedMessages();
    const std::vector<std::pair<u32, u32>> goal = {{0u, m_kGui->GetCommandIconIndex(ZrString8("ShootArrow"))},
                                                   {1u, m_kGui->GetCommandIconIndex(ZrString8("AttackGoal"))}};
    EXPECT_EQ(g_kCursorEvents, goal);
    EXPECT_NE(goal[0].second, empty);
    g_kCursorEvents.clear();

    // Beside the post: the space's pair, but the target invalid and the arrow red.
    m_kGui->OnCursorMoved(ZrVec3(56.0f * a, 10.0f, 0.0f));
    EXPECT_FALSE(m_kGui->IsTargetValid());
    EXPECT_EQ(m_kGui->GetContextCommand(1), ZrString8("Run"));
    EXPECT_TRUE(m_kGui->IsArrowInvalid());
    // Short of the goal line: the space's pair, the end rotation reset.
    m_kGui->OnCursorMoved(ZrVec3(40.0f * a, 5.0f, 0.0f));
    EXPECT_TRUE(m_kGui->IsTargetValid());
    EXPECT_EQ(m_kGui->GetContextCommand(1), ZrString8("Run"));
    EXPECT_FALSE(m_kGui->IsArrowInvalid());
    EXPECT_FLOAT_EQ(m_kGui->GetDrawnArrow()->GetEndRotation()[0], 1.0f);
    events->DispatchQueuedMessages();
    g_kCursorEvents.clear();

    // Back in the mouth, the shot binds: the cursor's context icons are removed.
    m_kGui->OnCursorMoved(ZrVec3(56.0f * a, 0.0f, 0.0f));
    events->DispatchQueuedMessages();
    g_kCursorEvents.clear();
    Press(true);
    const G::Spot& spot = m_kGui->GetSpot(u32(m_kGui->FindSpot(User(6))));
    EXPECT_TRUE(spot.m_bBound);
    EXPECT_EQ(spot.m_kBound.m_strId, ZrString8("ShootArrow"));
    events->DispatchQueuedMessages();
    ASSERT_FALSE(g_kCursorEvents.empty());
    EXPECT_EQ(g_kCursorEvents.front().first, 2u);

    m_kGui->LeaveCommandMode();
    m_kBall->SetOwnerPlayer(nullptr);
    events->Unsubscribe(&g_kEventGameCursorLeftContextSet, ZrEventDelegate{nullptr, &OnLeftContext});
    events->Unsubscribe(&g_kEventGameCursorRightContextSet, ZrEventDelegate{nullptr, &OnRightContext});
    events->Unsubscribe(&g_kEventGameCursorContextRemoval, ZrEventDelegate{nullptr, &OnContextRemoval});
    events->ApplyPendingSubscriptions();
    ZrSettings::SetBool("ZR_GAME_CURSOR_CTX_ICONS", ZrSettings::RIGHTS_CONFIG, false);
    m_kMatch->SetLevel(nullptr);
}

// At a goal kick (states 11 and 27) a point in the team's own box or behind its own goal line is refused; the box
// it attacks is not. Other states refuse neither.
TEST_F(MatchCommandsInterfaceTest, AtAGoalKickAPointInTheOwnBoxIsRefusedAndTheAttackedBoxIsNot)
{
    SetEndsAsTheMatchDoes();
    const f32 a = m_pUser->GetAttackedGoal().m_fX > 0.0f ? 1.0f : -1.0f;
    struct Case
    {
        u32 m_uState;
        f32 m_fX;
        bool m_bBound;
    };
    const Case cases[] = {
        {11u, -45.0f * a, false}, {27u, -45.0f * a, false}, {11u, -54.0f * a, false},
        {11u, 45.0f * a, true},   {27u, 45.0f * a, true},   {4u, -45.0f * a, true},
    };
    for (const Case& c : cases) {
        m_kMatch->SetMatchState(c.m_uState);
        m_kGui->EnterCommandMode();
        Select(User(6));
        const ZrVec3 point(c.m_fX, 0.0f, 0.0f);
        m_kGui->OnCursorMoved(point);
        EXPECT_EQ(m_kGui->IsTargetValid(), c.m_bBound) << c.m_uState << " " << c.m_fX;
        EXPECT_EQ(m_kGui->AssignWithTarget(point, ZrString8("Run")), c.m_bBound) << c.m_uState << " " << c.m_fX;
        m_kGui->RemoveAllCommands();
        m_kGui->LeaveCommandMode();
    }
    m_kMatch->SetMatchState(4);
}

// With the level's "GuiIconsActivity" the circles and arrows are the game's models attached to it: the hovered
// player's circle in the hover colour, the bound run's arrow showing its "GoTo" group; leaving command mode takes
// the arrows off and hides the circles.
class MatchCommandsDrawnModelsTest : public MatchCommandsInterfaceTest
{
protected:
    void SetUp() override
    {
        MatchCommandsInterfaceTest::SetUp();
        for (const char16_t* name : {u"Arrow.xml", u"Target.xml"}) {
            const std::string utf8 = name[0] == u'A' ? "Arrow.xml" : "Target.xml";
            std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Object/GUI/Arrows/XML/" + utf8,
                               std::ios::binary);
            std::stringstream bytes;
            bytes << file.rdbuf();
            ASSERT_TRUE(file.good()) << utf8;
            m_kFiles.Set(name, bytes.str());
        }
        // The models' scene files come from the build tree's data folder.
        ASSERT_TRUE(ZrFileSystem::InitDrives());
        ASSERT_TRUE(ZrFileSystem::GetCurrentDir(m_kFolder));
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
        m_bEntered = true;
        ZrEsfManager::Create();
        m_kLevel = new ZrLevel();
        m_kIcons = new ZrActivity();
        m_kIcons->SetName(ZrString8("GuiIconsActivity"));
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kIcons.Get()));
        m_kMatch->SetLevel(m_kLevel.Get());
    }
    void TearDown() override
    {
        if (m_kGui)
            m_kGui->OnClose();
        m_kMatch->SetLevel(nullptr);
        m_kIcons = nullptr;
        m_kLevel = nullptr;
        ZrEsfManager::Destroy();
        if (m_bEntered)
            ZrFileSystem::SetCurrentDir(m_kFolder, true);
        MatchCommandsInterfaceTest::TearDown();
    }
    static bool Shown(ZrArrowEntity* arrow, const char* group)
    {
        ZrSceneGraphNode* node = arrow->GetSceneGraphNode(ZrString8(group));
        return node && (node->GetVisibility() & 0x80) != 0;
    }
    static ZrColor Emittance(ZrArrowEntity* arrow)
    {
        ZrModel* model = ZrRttiKindCast<ZrModel>(arrow->GetSceneObject());
        ZrMesh* mesh = model && !model->GetMeshes().empty() ? model->GetMeshes()[0] : nullptr;
        return mesh && mesh->GetMaterial() ? mesh->GetMaterial()->GetEmittanceColor() : ZrColor(0.0f, 0.0f, 0.0f);
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrActivity> m_kIcons;
    ZrPath m_kFolder;
    bool m_bEntered = false;
};

TEST_F(MatchCommandsDrawnModelsTest, TheCirclesAndTheRunsArrowAreTheGamesModelsOnTheIconsActivity)
{
    ASSERT_TRUE(m_kGui->RequestCommandMode());
    ZrPlayerEntity* midfielder = User(6);
    m_kGui->OnEntityHovered(midfielder);
    const G::Spot& spot = m_kGui->GetSpot(u32(m_kGui->FindSpot(midfielder)));
    ASSERT_NE(spot.m_kCircle, nullptr);
    EXPECT_EQ(spot.m_kCircle->GetActivity(), m_kIcons.Get());
    EXPECT_TRUE(Shown(spot.m_kCircle.Get(), "Target"));
    const ZrColor hover = G::GetSpotColour(G::SPOT_HOVER);
    EXPECT_FLOAT_EQ(Emittance(spot.m_kCircle.Get()).m_fR, hover.m_fR);
    EXPECT_FLOAT_EQ(Emittance(spot.m_kCircle.Get()).m_fG, hover.m_fG);
    EXPECT_FLOAT_EQ(Emittance(spot.m_kCircle.Get()).m_fB, hover.m_fB);
    // The circle stands at his feet.
    spot.m_kCircle->UpdateShape();
    ZrSceneGraphNode* ring = spot.m_kCircle->GetSceneGraphNode(ZrString8("Target"));
    ASSERT_NE(ring, nullptr);
    EXPECT_NEAR(ring->GetLocalTranslation().m_fX, midfielder->GetTranslation().m_fX, 1e-4f);
    EXPECT_NEAR(ring->GetLocalTranslation().m_fY, midfielder->GetTranslation().m_fY, 1e-4f);

    Select(midfielder);
    const f32 ahead = m_pUser->GetAttackedGoal().m_fX > 0.0f ? 25.0f : -25.0f;
    m_kGui->OnCursorMoved(ZrVec3(ahead, 10.0f, 0.0f));
    Press(false);
    ASSERT_TRUE(spot.m_bBound);
    ASSERT_NE(spot.m_kArrow, nullptr);
    ZrRefPtr<ZrArrowEntity> arrow = spot.m_kArrow;
    EXPECT_EQ(arrow->GetActivity(), m_kIcons.Get());
    EXPECT_TRUE(Shown(arrow.Get(), "GoTo"));
    EXPECT_FALSE(Shown(arrow.Get(), "Pass_Arrow"));
    EXPECT_FALSE(Shown(arrow.Get(), "Target"));

    G::Triggers leave;
    leave.m_bLeave = true;
    m_kGui->HandleTriggers(leave);
    EXPECT_EQ(arrow->GetActivity(), nullptr);
    EXPECT_EQ(spot.m_kArrow, nullptr);
    EXPECT_FALSE(spot.m_kCircle && spot.m_kCircle->IsVisible());
}
} // namespace
