// A whole match played headless at fixed steps with the decisions double: the kick-off, each half's end at its
// clock with the added time inside the clamps, the change of ends and the final whistle with the result; a cup tie
// level after extra time goes to the shoot-out at 7200 and ends with a winner; two runs of one seed repeat every state
// change and every logged action byte for byte.
#include "tests/ZrHeadlessMatch.h"

#include "ai/ZrAiAgentSetupManager.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrColor.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderStateProperties.h"
#include "io/ZrFileSystem.h"
#include "match/ZrBallPhysicsActor.h"
#include "match/ZrDivergenceCheckManager.h"
#include "match/ZrMatchKitClash.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchManager.h"
#include "match/ZrMatchManagerSettings.h"
#include "match/ZrMatchPlayerPositionsManager.h"
#include "match/ZrOfficialsComponent.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/officials/ZrAssistRefTaskComponent.h"
#include "match/officials/ZrAssistantRefereeAiComponent.h"
#include "match/officials/ZrForthOffBoardComponent.h"
#include "match/officials/ZrRefTaskComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "physics/ZrPhysicsManagerParametersComponent.h"
#include "physics/ZrPhysicsObject.h"
#include "physics/ZrPhysicsObjectsComponent.h"
#include "physics/ZrPhysicsScene.h"
#include "physics/ZrPhysicsSceneComponent.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneInstance.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"
#include "tests/ZrLogCapture.h"
#include "world/ZrOfficialEntities.h"
#include "world/ZrPlayerFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr u32 MAXIMUM_STEPS = 200000;

using Change = ZrMatchDecisionsDouble::Change;

// The index of the first change into the state after the given index; the count of changes when none.
size_t FindChange(const std::vector<Change>& changes, u32 state, size_t from = 0)
{
    for (size_t i = from; i < changes.size(); ++i)
        if (changes[i].m_uState == state)
            return i;
    return changes.size();
}

// The divergence settings as they were before the test, given back at its end (the settings outlive a test).
struct KeptDivergenceSettings
{
    ZrString16 m_kPath = ZrSettings::GetString16Unsafe("ZR_GAME_DIRVERGENCE_FILE_PATH");
    bool m_bReplay = ZrSettings::GetBoolUnsafe("ZR_GAME_DIVERGENCE_REPLAY_MODE");
    ~KeptDivergenceSettings()
    {
        ZrSettings::SetString16Unsafe("ZR_GAME_DIRVERGENCE_FILE_PATH", m_kPath);
        ZrSettings::SetBoolUnsafe("ZR_GAME_DIVERGENCE_REPLAY_MODE", m_bReplay);
    }
};

// Names the divergence file (a plain name lies in the user's folder, which is made) and gives its native path.
std::filesystem::path UseDivergenceFile(const std::string& name)
{
    ZrString16 text;
    text.FromUtf8(name.c_str());
    ZrSettings::SetString16Unsafe("ZR_GAME_DIRVERGENCE_FILE_PATH", text);
    ZrPath resolved;
    if (!ZrFileSystem::GetAbsolutePath(ZrDivergenceCheckManager::ResolveFilePath(), resolved))
        return {};
    std::string native = ZrToUtf8(resolved).CStr();
    std::replace(native.begin(), native.end(), '\\', '/');
    const std::filesystem::path file(native);
    std::filesystem::create_directories(file.parent_path());
    return file;
}

std::vector<u8> ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Result(const ZrMatchActivity& match, const ZrOfficialsComponent& officials)
{
    char line[160];
    std::snprintf(line, sizeof(line), "%u-%u (shoot-out %u-%u), winner %u", match.GetTeam(0).m_uScore,
                  match.GetTeam(1).m_uScore, match.GetTeam(0).m_uShootoutGoals, match.GetTeam(1).m_uShootoutGoals,
                  officials.GetWinner());
    return line;
}

// A match of two squads of the generated world set up by the match manager, and that manager.
void SetUpWorldManagersMatch(ZrHeadlessMatch& frame, ZrMatchManager*& manager)
{
    frame.UseMatchManager(true);
    frame.UseWorldRows(true);
    ASSERT_TRUE(frame.SetUp(11, false, 4, true, BTV_GAMEDATA_BUILD_DIR));
    manager = frame.GetMatchManager();
    ASSERT_NE(manager, nullptr);
}
} // namespace

TEST(HeadlessMatchTest, JoiningALevelTheActivityMakesAndLinksItsTeamsAndOfficialsAndTheMatchGetsItsEndsAndBall)
{
    ZrHeadlessMatch frame;
    ASSERT_TRUE(frame.SetUp(1, false, 0, false, BTV_GAMEDATA_BUILD_DIR));
    ZrMatchActivity& match = *frame.GetMatch();
    ZrTeamComponent* teams[2] = {match.GetTeamComponent(0), match.GetTeamComponent(1)};
    ZrOfficialsComponent* officials = match.GetOfficials();
    ASSERT_NE(teams[0], nullptr);
    ASSERT_NE(teams[1], nullptr);
    ASSERT_NE(officials, nullptr);
    // Made in the order team 0, team 1, the officials; each other's opponents.
    u32 places[3] = {};
    const ZrComponent* made[3] = {teams[0], teams[1], officials};
    for (u32 i = 0; i < 3; ++i)
        ASSERT_TRUE(match.GetComponents().GetPriority(made[i], &places[i])) << i;
    EXPECT_LE(places[0], places[1]);
    EXPECT_LE(places[1], places[2]);
    EXPECT_EQ(teams[0]->GetOpponent(), teams[1]);
    EXPECT_EQ(teams[1]->GetOpponent(), teams[0]);
    // Activating again keeps them.
    const u32 count = match.GetComponents().CountLive();
    EXPECT_TRUE(match.Activate());
    EXPECT_EQ(match.GetComponents().CountLive(), count);
    EXPECT_EQ(match.GetTeamComponent(0), teams[0]);

    // Team 0 defends the side-0 goal (x = -52.5) with the side flag and the ball; team 1 the other.
    EXPECT_EQ(teams[0]->GetOwnGoal().m_fX, -52.5f);
    EXPECT_EQ(teams[0]->GetAttackedGoal().m_fX, 52.5f);
    EXPECT_EQ(teams[0]->GetAttackDirection().m_fX, 1.0f);
    EXPECT_TRUE(teams[0]->GetSideFlag());
    EXPECT_TRUE(teams[0]->IsInPossession());
    EXPECT_EQ(teams[1]->GetOwnGoal().m_fX, 52.5f);
    EXPECT_EQ(teams[1]->GetAttackDirection().m_fX, -1.0f);
    EXPECT_FALSE(teams[1]->GetSideFlag());
    EXPECT_FALSE(teams[1]->IsInPossession());
    ZrBallEntity* ball = match.GetBall();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetActivity(), &match);
    u32 priority = 0;
    ASSERT_TRUE(match.GetEntityPriority(ball, &priority));
    EXPECT_EQ(priority, g_uPriorityBallFree);
    EXPECT_EQ(ball->GetTranslation().m_fX, 0.0f);
    EXPECT_EQ(ball->GetTranslation().m_fZ, g_fPitchUtilsBallRadius) << "on the centre spot at its radius";
    u32 player = 0;
    ASSERT_TRUE(match.GetEntityPriority(match.GetTeam(1).m_kPlayers[3].Get(), &player));
    EXPECT_EQ(player, g_uPriorityPlayer + 14 + 3) << "fourteen a side";
    // The players are the factory's, by the squads' match set-ups (each side's first its goalkeeper), each with his
    // footballer's model and both match dresses; the stadium's benches hold the teams' seats.
    const std::vector<ZrAiAgentSetupManager::AgentRequest>& requests = frame.GetSetups()->GetAgentRequests();
    ASSERT_EQ(requests.size(), 28u);
    for (u32 i = 0; i < 28; ++i)
        EXPECT_EQ(requests[i].m_kSetup, ZrLabel8(i % 14 == 0 ? "MatchGoalkeeper" : "MatchPlayer")) << i;
    for (u32 side = 0; side < 2; ++side) {
        for (const ZrRefPtr<ZrPlayerEntity>& each : match.GetTeam(side).m_kPlayers) {
            EXPECT_NE(each->GetDataComponent(), nullptr);
            EXPECT_NE(ZrRttiKindCast<ZrModel>(each->GetSceneObject()), nullptr);
            for (const char* mode : {"Training", "ScrimmageVestModel"}) {
                ZrSceneObject* dresses = nullptr;
                EXPECT_TRUE(each->GetVisualModeParts(ZrLabel8(mode), nullptr, nullptr, &dresses) &&
                            ZrRttiKindCast<ZrModel>(dresses))
                    << side << " " << mode;
            }
        }
    }
    ZrVec3 seat;
    ASSERT_GE(match.GetFreeBenchSeat(true, &seat), 0);
    EXPECT_NEAR(seat.m_fY, -36.15f, 1e-3f) << "the stadium's bench";
    // The stadium's physics joined the level: its scene made, with the pitch, both goals and the boards in it as the
    // level's tagged objects.
    ZrLevel& level = *frame.GetLevel();
    EXPECT_NE(level.FindSceneInstance(ZrLabel8("Physics")), nullptr);
    auto* physics = static_cast<ZrPhysicsSceneComponent*>(
        level.GetComponentByRtti(ZrPhysicsSceneComponent::GetStaticRtti()));
    ASSERT_NE(physics, nullptr);
    ASSERT_NE(physics->GetPhysicsScene(), nullptr);
    EXPECT_TRUE(physics->GetPhysicsScene()->IsInitialized());
    EXPECT_NE(level.GetComponentByRtti(ZrPhysicsManagerParametersComponent::GetStaticRtti()), nullptr);
    for (const char* name : {"Pitch", "Posts01", "Posts02", "Boards"}) {
        const ZrPhysicsObject* body = physics->GetPhysicsScene()->GetPhysicsObjectByName(ZrString8(name));
        EXPECT_TRUE(body && ZrTagList::ContainsName(body->GetTags(), ZrConstString8(name))) << name;
    }
    // The ball is physical: its body, held by its physics-objects component, is in the stadium's scene, the match
    // listens to that scene and the ball's trajectory simulator is made.
    ZrBallPhysicsActor* body = ball->GetPhysicsActor();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetPhysicsScene(), physics->GetPhysicsScene());
    EXPECT_NE(body->GetNxActor(), nullptr);
    EXPECT_EQ(body->GetTargetEntity(), static_cast<ZrEntity*>(ball));
    const ZrPhysicsObjectsComponent* objects = ZrPhysicsObjectsComponent::FindIn(ball);
    EXPECT_TRUE(objects && objects->GetPhysicsObjectByRtti(ZrBallPhysicsActor::GetStaticRtti()) == body);
    EXPECT_EQ(match.GetPhysicsScene(), physics->GetPhysicsScene());
    EXPECT_TRUE(ball->HasTrajectorySimulator());
    // The ball is kept; an unknown pitch is refused.
    EXPECT_TRUE(match.InitializeMatch(ZrLabel8("BigPitch"), false, false));
    EXPECT_EQ(match.GetBall(), ball);
    EXPECT_FALSE(match.InitializeMatch(ZrLabel8("NoSuchPitch"), false, false));

    // A kick-off reset: state 0, the ball back on the spot and free, the takers cleared.
    match.SetMatchState(4);
    ball->SetOwnerPlayer(match.GetTeam(0).m_kPlayers[9].Get());
    ball->SetTranslation(ZrVec3(20.0f, 5.0f, 0.0f));
    teams[0]->SetRestartTaker(match.GetTeam(0).m_kPlayers[9].Get());
    match.ResetForKickOff();
    EXPECT_EQ(match.GetMatchState(), 0u);
    EXPECT_EQ(ball->GetOwnerPlayer(), nullptr);
    EXPECT_EQ(ball->GetTranslation().m_fX, 0.0f);
    EXPECT_EQ(teams[0]->GetRestartTaker(), nullptr);
    // A restart reset puts a free ball on the state's point; in play nothing moves.
    match.SetMatchState(28);
    ball->SetTranslation(ZrVec3(20.0f, 5.0f, 0.0f));
    match.ResetForRestart();
    ZrVec3 corner;
    ASSERT_TRUE(match.GetOutOfPlayRestartPoint(corner));
    EXPECT_EQ(ball->GetTranslation().m_fX, corner.m_fX);
    match.SetMatchState(4);
    ball->SetTranslation(ZrVec3(20.0f, 5.0f, 0.0f));
    match.ResetForRestart();
    EXPECT_EQ(ball->GetTranslation().m_fX, 20.0f);
}

TEST(HeadlessMatchTest, AFourFourTwoLineUpReadsKeeperDefenceMidfieldAndAttackLinesAndItsSubstitutesTheBench)
{
    ZrHeadlessMatch frame;
    ASSERT_TRUE(frame.SetUp(1, false, 0, false, BTV_GAMEDATA_BUILD_DIR));
    ZrMatchActivity& match = *frame.GetMatch();
    // Keeper, four defenders, four midfielders, two forwards, three substitutes; the keeper alone in line 0.
    const u32 lines[ZrHeadlessMatch::PLAYERS_PER_SIDE] = {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 4};
    for (u32 side = 0; side < 2; ++side) {
        const std::vector<ZrRefPtr<ZrPlayerEntity>>& players = match.GetTeam(side).m_kPlayers;
        ASSERT_EQ(players.size(), size_t(ZrHeadlessMatch::PLAYERS_PER_SIDE));
        for (u32 i = 0; i < ZrHeadlessMatch::PLAYERS_PER_SIDE; ++i) {
            const ZrPlayerEntity& player = *players[i];
            EXPECT_EQ(player.GetLine(), lines[i]) << side << " " << i;
            EXPECT_EQ(player.IsGoalkeeper(), lines[i] == 0) << side << " " << i;
            EXPECT_EQ(player.IsDefence(), lines[i] == 1) << side << " " << i;
            EXPECT_EQ(player.IsMidfield(), lines[i] == 2) << side << " " << i;
            EXPECT_EQ(player.IsAttack(), lines[i] == 3) << side << " " << i;
            EXPECT_EQ(ZrPlayerEntity::IsPlayerOnPitch(&player), lines[i] <= 3) << side << " " << i;
        }
    }
    // The stadium's level holds the players' reference positions, read from the generated files; a placed player
    // takes his formation data from them, scaled by the pitch.
    const ZrMatchPlayerPositionsManager* positions = ZrMatchPlayerPositionsManager::FindInLevel(frame.GetLevel());
    ASSERT_NE(positions, nullptr);
    EXPECT_TRUE(positions->IsLoaded());
    EXPECT_EQ(positions->GetPlayerPositions().size(), 144u);
    EXPECT_EQ(positions->GetThrowinPositions().size(), 5u);
    ZrPlayerPositionComponent* place = match.GetTeam(0).m_kPlayers[1]->GetPositionComponent();
    ASSERT_NE(place, nullptr);
    place->SetPosition(0, 0, 1, 2, 0, 1, &match);
    const ZrPitchInfo* pitch = ZrPitchUtility::Instance()->FindPitch(match.GetPitchId());
    ASSERT_NE(pitch, nullptr);
    const auto& row = positions->GetPlayerPositions().at(ZrMatchPlayerPositionsManager::KeyOf(2, 0, 0));
    EXPECT_FLOAT_EQ(place->GetFormationValue(ZrPlayerPositionComponent::DEFENDING_X_FAR),
                    row[0] * pitch->m_afDimensions[ZrPitchInfo::LENGTH]);
    EXPECT_FLOAT_EQ(place->GetFormationValue(ZrPlayerPositionComponent::KICKOFF_OUT_Y),
                    row[9] * pitch->m_afDimensions[ZrPitchInfo::WIDTH]);
}

TEST(HeadlessMatchTest, AMatchIsPlayedFromTheKickOffToTheFinalWhistleAndReportsItsResult)
{
    ZrHeadlessMatch frame;
    ASSERT_TRUE(frame.SetUp(7, false, 12, true, BTV_GAMEDATA_BUILD_DIR));
    const u32 logMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrMatchActivity& match = *frame.GetMatch();
    ZrOfficialsComponent* officials = match.GetOfficials();
    ASSERT_NE(officials, nullptr) << "the activity made its officials";
    ASSERT_NE(match.GetTeamComponent(0), nullptr);
    EXPECT_EQ(match.GetTeamComponent(0)->GetOpponent(), match.GetTeamComponent(1));
    // At 44:30 the fourth official holds up the board he carries, the added minutes lit in red on its right pair.
    while (frame.GetSteps() < MAXIMUM_STEPS && (match.GetPeriod() == 0 && match.GetMatchTime() < 2670))
        frame.Step();
    frame.Step();
    const Zr4thOfficialEntity* fourth = Zr4thOfficialEntity::DynamicCast(match.GetFourthOfficial());
    const u32 minutes = match.m_uAddedSeconds / 60;
    ZrForthOffBoardComponent* board = fourth ? ZrForthOffBoardComponent::FindIn(fourth->GetHeldObject()) : nullptr;
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetShownNumber(1), i32(minutes)) << "at " << match.GetMatchClock();
    ASSERT_NE(board->GetPositionMesh(ZrForthOffBoardComponent::RIGHT_LOW), nullptr);
    EXPECT_EQ(board->GetPositionMesh(ZrForthOffBoardComponent::RIGHT_LOW)
                  ->GetMaterial()
                  ->GetTexture(ZrMaterial::GLOW_MAP)
                  .Get(),
              board->GetDigitTexture(minutes % 10, ZrForthOffBoardComponent::RED));
    ASSERT_TRUE(frame.PlayToTheEnd(MAXIMUM_STEPS))
        << "state " << match.GetMatchState() << " ball " << match.GetBall()->GetTranslation().m_fX << ", "
        << match.GetBall()->GetTranslation().m_fY << ", " << match.GetBall()->GetTranslation().m_fZ;
    const std::vector<Change>& changes = frame.GetDecisions()->GetChanges();

    // The kick-off: from 0 (the reset before the first step) to 2, 3 and 4.
    ASSERT_GE(changes.size(), 3u);
    EXPECT_EQ(changes[0].m_uPrevious, 0u);
    const u32 kickOff[3] = {2, 3, 4};
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(changes[i].m_uState, kickOff[i]) << i;

    // The first half ends at 2700 plus its added time, the clock set back to 2700: 34, then 43; ends change.
    const size_t half = FindChange(changes, 34);
    ASSERT_LT(half, changes.size());
    EXPECT_EQ(changes[half].m_fClock, 2700.0f);
    EXPECT_EQ(changes[half].m_uPeriod, 1u);
    EXPECT_EQ(changes[half + 1].m_uState, 43u);
    // Its added time: what the events added before the last minute (none adds within it), clamped there to at
    // most two minutes; the half ended on the first update whose clock reached 2700 plus it (the ball allowing).
    const ZrMatchDecisionsDouble& decisions = *frame.GetDecisions();
    const u32 firstAdded = decisions.GetLastAddedSeconds(0);
    const u32 beforeLastMinute = decisions.GetAddedBeforeLastMinute(0);
    EXPECT_GT(beforeLastMinute, 0u) << "the first half's events added time";
    EXPECT_FALSE(decisions.HasAddedTimeRisenInLastMinute(0));
    EXPECT_EQ(f32(firstAdded), std::fmin(f32(beforeLastMinute), g_fMatchinjurytimeFirsthalfMaxseconds));
    EXPECT_EQ(firstAdded % 20u, 0u) << "a sum of the events' amounts (40, 20, 40, 40, 60)";
    const f32 lastFirstHalfClock = decisions.GetLastClock(0);
    EXPECT_GE(lastFirstHalfClock + 0.2f + 1e-3f, 2700.0f + f32(firstAdded)) << "the half did not end early";

    // The second half ends at 5400 plus its added time with 42, then 44.
    const size_t over = FindChange(changes, 42, half);
    ASSERT_LT(over, changes.size());
    EXPECT_EQ(changes[over].m_fClock, 5400.0f);
    EXPECT_EQ(changes[over + 1].m_uState, 44u);
    const u32 secondAdded = frame.GetDecisions()->GetLastAddedSeconds(1);
    EXPECT_GE(f32(secondAdded), g_fMatchinjurytimeSecondhalfMinseconds);
    EXPECT_LE(f32(secondAdded), g_fMatchinjurytimeSecondhalfMaxseconds);
    EXPECT_EQ(FindChange(changes, 37), changes.size()) << "a league match has no shoot-out";
    EXPECT_TRUE(match.GetTeamComponent(0)->GetSideFlag()) << "the ends changed at each period's end, twice";

    // Play was stopped and restarted, goals counted, the winner named as the score says.
    EXPECT_GE(frame.GetDecisions()->GetEventsDone(), 20u);
    for (u32 restart : {29u, 24u})
        EXPECT_LT(FindChange(changes, restart), changes.size()) << restart;
    const u32 s0 = match.GetTeam(0).m_uScore;
    const u32 s1 = match.GetTeam(1).m_uScore;
    EXPECT_GT(s0 + s1, 0u);
    // Each goal: 23 after 8 or 9, 8 again once the celebrations end, then 1 when the goal's out-of-play delay
    // is over, 2.75 s of clock after the goal (out of play the clock runs at one second a second).
    u32 goals = 0;
    for (size_t i = 0; i + 2 < changes.size(); ++i) {
        if (changes[i].m_uState != 23)
            continue;
        ++goals;
        EXPECT_TRUE(changes[i].m_uPrevious == 8 || changes[i].m_uPrevious == 9) << changes[i].m_uPrevious;
        EXPECT_EQ(changes[i + 1].m_uState, 8u) << changes[i].m_fClock;
        EXPECT_EQ(changes[i + 1].m_uPrevious, 23u);
        // 1 may pass on to 2 within the step that entered it.
        const bool waited = changes[i + 2].m_uState == 1 ||
                            (changes[i + 2].m_uState == 2 && changes[i + 2].m_uPrevious == 1);
        EXPECT_TRUE(waited) << changes[i + 2].m_uState << " after " << changes[i + 2].m_uPrevious;
        EXPECT_NEAR(changes[i + 2].m_fClock - changes[i].m_fClock, 2.75f, 2.5f * ZrHeadlessMatch::STEP)
            << changes[i].m_fClock;
    }
    EXPECT_EQ(goals, s0 + s1);
    EXPECT_EQ(officials->GetWinner(), s0 > s1 ? 0u : s0 < s1 ? 1u : ZrOfficialsComponent::NO_WINNER);
    // The log holds the two period ends and each substitute's coming on and going off, which the fourth official
    // carried out at stoppages.
    u32 ends = 0;
    u32 exchanged = 0;
    for (const ZrMatchAction& action : frame.GetActions()->GetActions()) {
        ends += action.m_uKind == ZrOfficialsComponent::ACTION_PERIOD_END ||
                action.m_uKind == ZrOfficialsComponent::ACTION_MATCH_RESULT;
        exchanged += action.m_uKind == 39 || action.m_uKind == 40;
    }
    EXPECT_EQ(ends, 2u);
    const u32 substitutions = decisions.GetSubstitutionsDone(0) + decisions.GetSubstitutionsDone(1);
    EXPECT_GT(substitutions, 0u);
    EXPECT_EQ(exchanged, 2 * substitutions);
    EXPECT_LT(FindChange(changes, 21), changes.size());
    // No change broke the state rule (a card shown during its foul used to set 17 back to 17).
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, logMark, "Bad match state change!"), 0u);
    testing::Test::RecordProperty("result", Result(match, *officials));
    std::printf("Headless match: %s after %u steps\n", Result(match, *officials).c_str(), frame.GetSteps());
}

TEST(HeadlessMatchTest, ACupTieLevelAfterExtraTimeIsDecidedByTheShootOut)
{
    ZrHeadlessMatch frame;
    ASSERT_TRUE(frame.SetUp(11, true, 6, false, BTV_GAMEDATA_BUILD_DIR));
    ZrMatchActivity& match = *frame.GetMatch();
    ASSERT_TRUE(frame.PlayToTheEnd(MAXIMUM_STEPS)) << "state " << match.GetMatchState();
    const std::vector<Change>& changes = frame.GetDecisions()->GetChanges();
    const ZrMatchDecisionsDouble& decisions = *frame.GetDecisions();

    // 90 minutes level: 35, then both periods of extra time with their clamps, then the shoot-out at 7200.
    const size_t second = FindChange(changes, 35);
    ASSERT_LT(second, changes.size());
    EXPECT_EQ(changes[second].m_fClock, 5400.0f);
    const size_t extra = FindChange(changes, 36, second);
    ASSERT_LT(extra, changes.size());
    EXPECT_EQ(changes[extra].m_fClock, 6300.0f);
    for (u32 period : {2u, 3u})
        EXPECT_LE(f32(decisions.GetLastAddedSeconds(period)), g_fMatchinjurytimeOvertimeMaxseconds) << period;
    const size_t shootOut = FindChange(changes, 37, extra);
    ASSERT_LT(shootOut, changes.size());
    EXPECT_EQ(changes[shootOut].m_fClock, 7200.0f);
    EXPECT_EQ(changes[shootOut].m_uPeriod, 4u);
    EXPECT_EQ(match.GetTeam(0).m_uScore, match.GetTeam(1).m_uScore);

    // Decided in 42 with a winner by the shoot-out's goals.
    const size_t over = FindChange(changes, 42, shootOut);
    ASSERT_LT(over, changes.size());
    EXPECT_EQ(changes[over].m_uPrevious, 41u);
    ZrOfficialsComponent* officials = match.GetOfficials();
    EXPECT_TRUE(officials->WasShootOutDecided());
    const u32 a = match.GetTeam(0).m_uShootoutGoals;
    const u32 b = match.GetTeam(1).m_uShootoutGoals;
    ASSERT_NE(a, b);
    EXPECT_EQ(officials->GetWinner(), a > b ? 0u : 1u);
    std::printf("Headless cup tie: %s after %u steps\n", Result(match, *officials).c_str(), frame.GetSteps());
}

TEST(HeadlessMatchTest, TwoRunsOfOneSeedRepeatEveryStateChangeAndEveryLoggedAction)
{
    std::vector<u8> traces[3];
    std::vector<u8> logs[3];
    const u32 seeds[3] = {23, 23, 24};
    for (u32 run = 0; run < 3; ++run) {
        ZrHeadlessMatch frame;
        ASSERT_TRUE(frame.SetUp(seeds[run], true, 10, true, BTV_GAMEDATA_BUILD_DIR));
        ASSERT_TRUE(frame.PlayToTheEnd(MAXIMUM_STEPS)) << run;
        traces[run] = frame.GetDecisions()->GetTrace();
        logs[run] = frame.ActionLogBytes();
    }
    ASSERT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_NE(traces[0], traces[2]) << "another seed plays another match";
}

// A match held still for a while (as a replay or the pause menu holds it) goes on as if it had never been held: the
// frames drawn meanwhile change nothing of its course. Held before the kick-off, and in play in the twentieth minute,
// when substitutes on the bench may warm up.
TEST(HeadlessMatchTest, FramesDrawnWhileTheMatchIsHeldChangeNothingOfItsCourse)
{
    struct Hold
    {
        const char* m_pWhen;
        f64 m_dMatchTime; // held at the first step that reaches it (-1 before the kick-off)
        u32 m_uFrames;
    };
    const Hold HOLDS[] = {
        {"never", 0.0, 0}, {"before the kick-off", -1.0, 300}, {"in the twentieth minute", 1210.0, 300}};
    std::vector<u8> traces[3];
    std::vector<u8> actions[3];
    std::string results[3];
    for (u32 run = 0; run < 3; ++run) {
        ZrHeadlessMatch frame;
        frame.UseMatchManager(true);
        ASSERT_TRUE(frame.SetUp(11, false, 8, true, BTV_GAMEDATA_BUILD_DIR));
        ZrMatchActivity& match = *frame.GetMatch();
        ZrOfficialsComponent* officials = match.GetOfficials();
        if (HOLDS[run].m_uFrames > 0) {
            // Played up to the hold (long before the end), then held for its frames.
            while (frame.GetSteps() < MAXIMUM_STEPS && HOLDS[run].m_dMatchTime >= 0.0 &&
                   f64(match.GetMatchTime()) < HOLDS[run].m_dMatchTime)
                frame.Step();
            match.SetRunning(false);
            for (u32 i = 0; i < HOLDS[run].m_uFrames; ++i)
                frame.Step();
            match.SetRunning(true);
        }
        frame.PlayToTheEnd(MAXIMUM_STEPS);
        ASSERT_EQ(match.GetMatchState(), u32(ZrMatchActivity::STATE_MATCH_OVER)) << HOLDS[run].m_pWhen;
        results[run] = Result(match, *officials);
        traces[run] = frame.GetDecisions()->GetTrace();
        actions[run] = frame.ActionLogBytes();
    }
    for (u32 run = 1; run < 3; ++run) {
        EXPECT_EQ(results[run], results[0]) << HOLDS[run].m_pWhen;
        // The frame's own state trace is compared for holds in play only: held before the kick-off it differs while
        // the match's result and actions do not.
        if (HOLDS[run].m_dMatchTime >= 0.0) {
            EXPECT_EQ(traces[run], traces[0]) << HOLDS[run].m_pWhen;
        }
        EXPECT_EQ(actions[run], actions[0]) << HOLDS[run].m_pWhen;
    }
}

TEST(HeadlessMatchTest, TwoRunsOfOneSeedWriteTheSameDivergenceFileAndAReplayOfItFindsNoDivergence)
{
    KeptDivergenceSettings kept;
    const std::string stem = "btv_headless_" + std::to_string(std::random_device()());
    struct Run
    {
        u32 m_uSeed;
        bool m_bReplay;
        const char* m_pFile;
    };
    // Record seed 23 twice and seed 24 once; replay the first file with seed 23 and with seed 24.
    const Run runs[5] = {{23, false, "a"}, {23, false, "b"}, {24, false, "c"}, {23, true, "a"}, {24, true, "a"}};
    std::vector<u8> files[3];
    u32 divergences[5] = {};
    u32 diverged[5] = {};
    u32 snapshots = 0;
    std::vector<std::filesystem::path> written;
    for (u32 i = 0; i < 5; ++i) {
        const Run& run = runs[i];
        const std::filesystem::path file = UseDivergenceFile(stem + "_" + run.m_pFile + ".bin");
        ASSERT_FALSE(file.empty());
        ZrSettings::SetBoolUnsafe("ZR_GAME_DIVERGENCE_REPLAY_MODE", run.m_bReplay);
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        {
            ZrHeadlessMatch frame;
            ASSERT_TRUE(frame.SetUp(run.m_uSeed, true, 10, true, BTV_GAMEDATA_BUILD_DIR));
            ASSERT_TRUE(frame.AttachDivergenceCheck());
            ASSERT_EQ(frame.GetDivergenceCheck()->GetMode(), run.m_bReplay ? ZrDivergenceCheckManager::MODE_REPLAY
                                                                           : ZrDivergenceCheckManager::MODE_RECORD);
            ASSERT_TRUE(frame.PlayToTheEnd(MAXIMUM_STEPS)) << i;
            frame.DetachDivergenceCheck();
            if (i == 0)
                snapshots = u32(frame.GetDivergenceCheck()->GetHistory().size());
            // The log's ring may have lost them under the file's end, repeated at every later update.
            diverged[i] = frame.GetDivergenceCheck()->GetDivergedSnapshots();
        }
        divergences[i] = ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Divergence:");
        if (!run.m_bReplay) {
            files[i] = ReadBytes(file);
            written.push_back(file);
        }
    }
    ASSERT_GT(snapshots, 1000u);
    // No agents yet: each snapshot is its 20-byte head and the ball's 52 bytes.
    EXPECT_EQ(files[0].size(), size_t(snapshots) * (20u + 52u));
    const auto differs = std::mismatch(files[0].begin(), files[0].end(), files[1].begin(), files[1].end());
    const size_t at = size_t(differs.first - files[0].begin());
    EXPECT_EQ(at, files[0].size()) << "snapshot " << at / 72 << ", byte " << at % 72 << " of 72 differs";
    EXPECT_NE(files[0], files[2]) << "another seed moves the ball elsewhere";
    EXPECT_EQ(divergences[3], 0u) << "the same seed repeats every snapshot";
    EXPECT_EQ(diverged[3], 0u);
    EXPECT_GT(diverged[4], 0u) << "another seed is found diverging";
    for (const std::filesystem::path& file : written)
        std::filesystem::remove(file);
}

TEST(HeadlessMatchTest, TheStadiumsBenchesGiveEachTeamTenSeatsAtTheirGroundNodesAndTheEntranceItsPlace)
{
    ZrHeadlessMatch frame;
    ASSERT_TRUE(frame.SetUp(1, false, 0, false, BTV_GAMEDATA_BUILD_DIR));
    ZrMatchActivity& match = *frame.GetMatch();
    // The generated stadium's level: its benches beside the south touchline give each team ten seats, team 0's
    // west of the halfway line; the entrance is the stadium's placed node.
    match.SetStadiumEntrancePosition(ZrVec3(1.0f, 2.0f, 3.0f));
    match.InitStadiumPositions();
    EXPECT_EQ(match.GetStadiumEntrancePosition().m_fX, 51.0f);
    EXPECT_EQ(match.GetStadiumEntrancePosition().m_fY, 0.0f);
    for (u32 team = 0; team < 2; ++team) {
        ZrVec3 seat(9.0f, 9.0f, 9.0f);
        ASSERT_GE(match.GetFreeBenchSeat(team == 0, &seat), 0) << team;
        EXPECT_NEAR(seat.m_fY, -36.15f, 1e-3f) << team;
        EXPECT_EQ(seat.m_fX < 0.0f, team == 0) << team;
    }

    // Two benches of the activity's own, as the stadium's art makes them, found before the level's: the seats'
    // ground nodes under a frame node, the second bench lacking its tenth node; both placed by their entity's
    // translation.
    std::vector<ZrRefPtr<ZrEntity>> entities;
    auto bench = [&](const char* name, const ZrVec3& at, u32 nodes) {
        EnNode* root = new EnNode;
        root->SetName(name);
        EnNode* frameNode = new EnNode;
        frameNode->SetName("Frame");
        frameNode->SetTranslate(EnPoint3(0.0f, 0.35f, 0.0f));
        root->AttachChild(frameNode);
        for (u32 i = 1; i <= nodes; ++i) {
            EnNode* ground = new EnNode;
            ground->SetName(("D_Bip01_Ground" + std::to_string(i)).c_str());
            ground->SetTranslate(EnPoint3(-2.7f + 0.6f * f32(i - 1), 0.0f, 0.0f));
            frameNode->AttachChild(ground);
        }
        ZrRefPtr<ZrModel> model(new ZrModel());
        model->SetSceneGraph(ZrRefPtr<ZrSceneGraph>(new ZrSceneGraph(root)).Get());
        ZrRefPtr<ZrEntity> entity(new ZrEntity());
        entity->SetName(ZrString8(name));
        EXPECT_TRUE(entity->SetSceneObject(model.Get()));
        entity->SetTranslation(at);
        EXPECT_TRUE(match.AttachEntity(entity.Get(), 200));
        entities.push_back(entity);
    };
    bench("TrainingBench 01", ZrVec3(-7.0f, -36.5f, 0.0f), 10);
    bench("TrainingBench 02", ZrVec3(7.0f, -36.5f, 0.0f), 9);
    ZrRefPtr<ZrEntity> entrance(new ZrEntity());
    entrance->SetName(ZrString8("StadiumEntrancePosition"));
    ZrRefPtr<ZrModel> place(new ZrModel());
    place->SetSceneGraph(ZrRefPtr<ZrSceneGraph>(new ZrSceneGraph(new EnNode)).Get());
    ASSERT_TRUE(entrance->SetSceneObject(place.Get()));
    entrance->SetTranslation(ZrVec3(0.0f, -40.0f, 0.0f));
    ASSERT_TRUE(match.AttachEntity(entrance.Get(), 201));
    match.SetBenchSeatTaken(3, true, true);
    match.InitStadiumPositions();
    EXPECT_EQ(match.GetStadiumEntrancePosition().m_fY, -40.0f);
    // Every seat is free again, each at its node; the second bench's missing tenth node leaves that seat at the
    // origin.
    for (u32 team = 0; team < 2; ++team) {
        std::vector<bool> seen(ZrMatchActivity::BENCH_SEAT_COUNT, false);
        for (u32 taken = 0; taken < ZrMatchActivity::BENCH_SEAT_COUNT; ++taken) {
            ZrVec3 at;
            const i32 index = match.GetFreeBenchSeat(team == 0, &at);
            ASSERT_GE(index, 0) << team;
            ASSERT_FALSE(seen[u32(index)]);
            seen[u32(index)] = true;
            const f32 x = (team == 0 ? -7.0f : 7.0f) - 2.7f + 0.6f * f32(index);
            const ZrVec3 expected = team == 1 && index == 9 ? ZrVec3(0.0f, 0.0f, 0.0f) : ZrVec3(x, -36.15f, 0.0f);
            EXPECT_NEAR(at.m_fX, expected.m_fX, 1e-5f) << team << " seat " << index;
            EXPECT_NEAR(at.m_fY, expected.m_fY, 1e-5f) << team << " seat " << index;
            EXPECT_EQ(at.m_fZ, 0.0f);
            match.SetBenchSeatTaken(u32(index), team == 0, true);
        }
        EXPECT_EQ(match.GetFreeBenchSeat(team == 0, nullptr), -1) << "ten taken";
    }
    for (const ZrRefPtr<ZrEntity>& entity : entities)
        match.DetachEntity(entity.Get());
    match.DetachEntity(entrance.Get());
}

TEST(HeadlessMatchTest, WhileTheFramePlaysTheRefereeShowsCardsAndAnOffsideIsFlaggedAndSignalled)
{
    // No events of the frame's own: the test makes them.
    ZrHeadlessMatch frame;
    ASSERT_TRUE(frame.SetUp(11, false, 0, true, BTV_GAMEDATA_BUILD_DIR));
    ZrMatchActivity& match = *frame.GetMatch();
    ZrOfficialsComponent* officials = match.GetOfficials();
    ZrRefTaskComponent* referee = match.GetRefereeTasks();
    ASSERT_NE(referee, nullptr) << "the frame's referee works for the match";
    // In play once the kick-off's whistle has sounded.
    for (u32 i = 0; i < 5000 && (match.GetMatchState() != 4 || referee->GetWhistles() == 0); ++i)
        frame.Step();
    ASSERT_EQ(match.GetMatchState(), 4u);
    EXPECT_TRUE(referee->IsInFsmState(ZrRefTaskComponent::DefaultTaskState()));

    // A red card in open play: the frame waits while he walks up and shows it, then plays on in 4.
    ZrPlayerEntity* fouler = match.GetTeam(1).m_kPlayers[4].Get();
    const u32 actionsBefore = u32(frame.GetActions()->GetActions().size());
    ASSERT_TRUE(match.RegisterCard(fouler, 0));
    EXPECT_TRUE(match.IsRefereeShowingCard());
    bool waited = true;
    u32 steps = 0;
    for (; steps < 3000 && match.IsRefereeShowingCard(); ++steps) {
        frame.Step();
        waited = waited && match.GetMatchState() == 4u;
    }
    EXPECT_FALSE(match.IsRefereeShowingCard());
    EXPECT_TRUE(waited);
    EXPECT_GT(steps, 75u) << "the card is shown, not skipped";
    EXPECT_EQ(fouler->GetTasksComponent()->GetCardLevel(), 3u);
    bool logged = false;
    const std::vector<ZrMatchAction>& actions = frame.GetActions()->GetActions();
    for (size_t i = actionsBefore; i < actions.size(); ++i)
        logged = logged || (actions[i].m_uKind == 38 && actions[i].m_kPlayer.Get() == fouler);
    EXPECT_TRUE(logged) << "the red card is in the match's action log";

    // An attacker beyond the second-last defender when his team-mate passes, then near a low free ball: the
    // officials catch him, and the referee signals the indirect free kick for him and whistles.
    for (u32 i = 0; i < 5000 && match.GetMatchState() != 4; ++i)
        frame.Step();
    ASSERT_EQ(match.GetMatchState(), 4u);
    ZrTeamComponent* attackers = match.GetTeamComponent(0);
    ZrTeamComponent* defenders = match.GetTeamComponent(1);
    const f32 towards = attackers->GetAttackedGoal().m_fX > 0.0f ? 1.0f : -1.0f;
    // The frame's players read no line of their own yet (every one reads 5): each side's eleven are given theirs and
    // places along the length, so the teams' analysis finds the defenders' second-last at 38 and the attackers' own
    // at 20 (the frame passes among numbers 5 to 9 in the middle third, never deeper).
    for (u32 i = 0; i < 11; ++i) {
        ZrPlayerEntity* own = defenders->GetPlayer(i);
        own->SetLine(i == 0 ? 0 : 1);
        own->SetTranslation(ZrVec3(towards * (i == 0 ? 50.0f : i == 2 ? 38.0f : 5.0f + f32(i)), -5.0f, 0.0f));
        ZrPlayerEntity* other = attackers->GetPlayer(i);
        other->SetLine(i == 0 ? 0 : 2);
        other->SetTranslation(ZrVec3(-towards * (i == 0 ? 50.0f : i == 2 ? 20.0f : f32(i)), 5.0f, 0.0f));
    }
    // The assistant of the attacked half runs his touch line up to the defenders' offside line.
    ZrAssistRefTaskComponent* flagging = match.GetAssistantTasks(towards > 0.0f ? 0 : 1);
    ZrEntity* flagger = frame.GetAssistant(towards > 0.0f ? 0 : 1);
    ASSERT_NE(flagging, nullptr);
    for (u32 i = 0; i < 1500 && match.GetMatchState() == 4u &&
                    std::fabs(flagger->GetTranslation().m_fX - towards * 38.0f) > 2.0f;
         ++i)
        frame.Step();
    ASSERT_EQ(match.GetMatchState(), 4u);
    // He stops once within 2 of his place.
    EXPECT_NEAR(flagger->GetTranslation().m_fX, towards * 38.0f, 2.05f) << "level with the offside line";
    EXPECT_NEAR(flagger->GetTranslation().m_fY, flagging->GetLineY(), 0.5f) << "on his touch line";
    const ZrVec3 otherAt = frame.GetAssistant(towards > 0.0f ? 1 : 0)->GetTranslation();
    EXPECT_LE(otherAt.m_fX * towards, 0.0f) << "the other assistant keeps to his half";
    ZrPlayerEntity* passer = attackers->GetPlayer(6);
    ZrPlayerEntity* runner = attackers->GetPlayer(10);
    runner->SetLine(3);
    runner->SetTranslation(ZrVec3(towards * 40.0f, 10.0f, 0.0f));
    match.RecordOffsidePositions(passer, attackers);
    ASSERT_GE(officials->GetOffsideRecordCount(), 1u);
    ZrBallEntity* ball = match.GetBall();
    ball->SetOwnerPlayer(nullptr);
    ball->SetTranslation(ZrVec3(towards * 40.0f, 13.0f, 0.11f));
    const u32 whistles = referee->GetWhistles();
    frame.Step();
    ASSERT_EQ(match.GetMatchState(), 12u);
    EXPECT_EQ(officials->GetOffsidePlayer(), runner);
    EXPECT_TRUE(referee->IsInFsmState(ZrRefTaskComponent::IndirectFreeKickState()));
    EXPECT_EQ(referee->GetSignalledPlayer(), runner);
    // The assistant at the ball's end runs level with the offside and raises his flag for the player, the right
    // arm, "medium" at 25 to 45 across; the flag comes down with the restart.
    EXPECT_EQ(match.GetAssistantAtBallsEnd(), flagging);
    EXPECT_TRUE(flagging->IsInFsmState(ZrAssistRefTaskComponent::ShowOffsideState()));
    EXPECT_EQ(flagging->GetOffsidePlayer(), runner);
    ZrAssistantRefereeAiComponent* flagAi =
        ZrAssistantRefereeAiComponent::FindIn(frame.GetAssistant(towards > 0.0f ? 0 : 1));
    ASSERT_NE(flagAi, nullptr);
    bool raised = false;
    for (u32 i = 0; i < 3000 && match.GetMatchState() == 12u; ++i) {
        frame.Step();
        raised = raised || (flagAi->IsSignalling() && flagAi->GetSignal() == ZrLabel8("CALLOFFSIDERIGHTARM") &&
                            flagAi->GetSignalVariant() == ZrLabel8("medium"));
    }
    EXPECT_TRUE(raised) << "the flag went up while the offside stood";
    const ZrVec3 flaggedAt = flagger->GetTranslation();
    EXPECT_NEAR(flaggedAt.m_fX, officials->GetOffsidePosition().m_fX, 2.5f) << "level with the offside";
    EXPECT_NEAR(flaggedAt.m_fY, flagging->GetLineY(), 0.5f) << "on his touch line";
    EXPECT_EQ(match.GetMatchState(), 26u);
    EXPECT_TRUE(flagging->IsInFsmState(ZrAssistRefTaskComponent::DefaultTaskState())) << "the flag is down";
    EXPECT_FALSE(flagAi->IsSignalling());
    for (u32 i = 0; i < 500 && !referee->IsInFsmState(ZrRefTaskComponent::DefaultTaskState()); ++i)
        frame.Step();
    EXPECT_TRUE(referee->IsInFsmState(ZrRefTaskComponent::DefaultTaskState()));
    EXPECT_GT(referee->GetWhistles(), whistles);
    ASSERT_TRUE(frame.PlayToTheEnd(MAXIMUM_STEPS)) << "the match plays on to its end";
}

TEST(HeadlessMatchTest, TheRefereeWhistlesKickOffsAndPeriodEndsAndShowsPossessionWhenTheBallGoesOut)
{
    ZrHeadlessMatch frame;
    ASSERT_TRUE(frame.SetUp(5, false, 0, false, BTV_GAMEDATA_BUILD_DIR));
    ZrMatchActivity& match = *frame.GetMatch();
    ZrRefTaskComponent* referee = match.GetRefereeTasks();
    ASSERT_NE(referee, nullptr);
    // The kick-off: he goes to his whistle as the taker stands at the ball, and it sounds after the hold.
    bool whistling = false;
    for (u32 i = 0; i < 5000 && match.GetMatchState() < 3; ++i) {
        frame.Step();
        whistling = whistling || referee->IsInFsmState(ZrRefTaskComponent::BlowWhistleState());
    }
    EXPECT_TRUE(whistling) << "the kick-off is whistled";
    for (u32 i = 0; i < 500 && referee->GetWhistles() == 0; ++i)
        frame.Step();
    EXPECT_EQ(referee->GetWhistles(), 1u);
    EXPECT_TRUE(referee->IsInFsmState(ZrRefTaskComponent::DefaultTaskState()));
    ASSERT_EQ(match.GetMatchState(), 4u);

    // A loose ball over the touch line: a throw-in, and the referee shows which side takes it.
    ZrBallEntity* ball = match.GetBall();
    const ZrPitchInfo* pitch = ZrPitchUtility::Instance()->FindPitch(match.GetPitchId());
    const f32 halfWidth = pitch->m_afDimensions[ZrPitchInfo::WIDTH] * 0.5f;
    ball->SetLastToucher(match.GetTeam(0).m_kPlayers[6].Get());
    ball->SetOwnerPlayer(nullptr);
    ball->SetTranslation(ZrVec3(5.0f, halfWidth + 2.0f, 0.11f));
    frame.Step();
    ASSERT_EQ(match.GetMatchState(), 10u);
    EXPECT_TRUE(referee->IsInFsmState(ZrRefTaskComponent::ShowPossessionState()));

    // The half ends with his whistle: the step that ends it puts him into it, the sound follows the 0.166 s hold.
    for (u32 i = 0; i < MAXIMUM_STEPS && match.GetPeriod() == 0; ++i)
        frame.Step();
    ASSERT_EQ(match.GetPeriod(), 1u);
    EXPECT_TRUE(referee->IsInFsmState(ZrRefTaskComponent::BlowWhistleState()));
    const u32 before = referee->GetWhistles();
    for (u32 i = 0; i < 50 && referee->GetWhistles() == before; ++i)
        frame.Step();
    EXPECT_EQ(referee->GetWhistles(), before + 1);
    ASSERT_TRUE(frame.PlayToTheEnd(MAXIMUM_STEPS));
    EXPECT_GE(referee->GetWhistles(), before + 3) << "the second half's kick-off and the final whistle";
}

// The match manager sets the match up from its description: the agents PlayerHome0... and PlayerAway0... by line-up
// index with the bench, each staged beside the stadium entrance one metre a player; the set-up's jobs activate the
// instance; the match then runs to its end and reports its result, two runs of one seed alike.
TEST(HeadlessMatchTest, AMatchSetUpByTheMatchManagerRunsToItsEndAndTwoRunsOfOneSeedRepeat)
{
    std::string results[2];
    std::vector<u8> traces[2];
    std::vector<u8> actions[2];
    for (u32 run = 0; run < 2; ++run) {
        ZrHeadlessMatch frame;
        frame.UseMatchManager(true);
        ASSERT_TRUE(frame.SetUp(11, false, 8, true, BTV_GAMEDATA_BUILD_DIR));
        ZrMatchManager* manager = frame.GetMatchManager();
        ZrMatchActivity& match = *frame.GetMatch();
        ASSERT_NE(manager, nullptr);
        EXPECT_TRUE(manager->IsInstanceRunning(0));
        EXPECT_EQ(manager->GetPendingJobCount(), 3u + 2u * ZrHeadlessMatch::PLAYERS_PER_SIDE);
        const ZrPitchInfo* pitch = ZrPitchUtility::Instance()->FindPitch(ZrLabel8("BigPitch"));
        ASSERT_NE(pitch, nullptr);
        const f32 corner = pitch->m_akPoints[ZrPitchInfo::POINT_CORNER_1].m_fY;
        const ZrVec3 entrance = match.GetStadiumEntrancePosition();
        for (u32 side = 0; side < 2; ++side) {
            for (u32 i = 0; i < ZrHeadlessMatch::PLAYERS_PER_SIDE; ++i) {
                ZrPlayerEntity* player = manager->GetSidePlayer(0, side, i);
                ASSERT_NE(player, nullptr) << side << " " << i;
                EXPECT_EQ(match.GetTeam(side).m_kPlayers[i].Get(), player) << side << " " << i;
                EXPECT_EQ(player->GetTeam(), side);
                EXPECT_EQ(player->GetMatchState() == ZrPlayerEntity::BENCH_STATE, i >= 11) << side << " " << i;
                // His creation function made him (his record lets its handler go once he is made): the agent of
                // his set-up, named by side and entry.
                const ZrString8 name = ZrMatchManager::GetAgentName(side, i);
                ASSERT_NE(frame.GetSetups()->FindAgentRecord(ZrLabel8(name)), nullptr) << name.CStr();
                EXPECT_EQ(frame.GetSetups()->GetAiAgentSetupLabel(ZrLabel8(name)),
                          ZrLabel8(i == 0 || i == 11 ? "GoalkeeperMatchSetup" : "PlayerMatchSetup"))
                    << name.CStr();
                EXPECT_EQ(player->GetName(), name);
                const ZrVec3 at = player->GetTranslation();
                // The substitutes are seated on their bench at the kick-off's reset.
                const ZrPlayerTasksComponent* tasks = player->GetTasksComponent();
                if (i >= 11) {
                    ASSERT_GE(tasks->GetBenchSeatIndex(), 0) << side << " " << i;
                    EXPECT_FLOAT_EQ(at.m_fY, tasks->GetBenchSeatPosition().m_fY) << side << " " << i;
                } else {
                    EXPECT_FLOAT_EQ(at.m_fX, entrance.m_fX + (side == 0 ? -0.5f : 0.5f)) << side << " " << i;
                    EXPECT_FLOAT_EQ(at.m_fY, f32(i) + corner + 25.0f) << side << " " << i;
                }
                EXPECT_FLOAT_EQ(at.m_fZ, 0.0f);
            }
        }
        EXPECT_EQ(ZrMatchManager::GetAgentName(1, 7), ZrString8("PlayerAway7"));
        ASSERT_TRUE(frame.PlayToTheEnd(MAXIMUM_STEPS)) << "state " << match.GetMatchState();
        results[run] = Result(match, *match.GetOfficials());
        traces[run] = frame.GetDecisions()->GetTrace();
        actions[run] = frame.ActionLogBytes();
    }
    std::printf("Headless match set up by the manager: %s\n", results[0].c_str());
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(actions[0], actions[1]);
    EXPECT_FALSE(actions[0].empty());
}

// A match of two squads of the generated world set up by the match manager: each player is his line-up row's, made
// from the manager's set-ups by the collections: his own synthesised face in the kit's plain head's place, one pair
// of boots, gloves only on the goalkeepers (the starter in goal and the first substitute, whose role is a
// goalkeeper's), his shirt in the stored shirt colour of the kit the match chose for his side, the goalkeepers' in
// their goalkeeper kit's; his training dresses and the bench's scrimmage vest are his own training dresses, the vest
// worn only in the latter; and the match is played to its end with them.
TEST(HeadlessMatchTest, AManagersMatchOfTheWorldsSquadsDressesEachRowInHisFaceAndHisSidesKit)
{
    ZrHeadlessMatch frame;
    ZrMatchManager* manager = nullptr;
    ASSERT_NO_FATAL_FAILURE(SetUpWorldManagersMatch(frame, manager));
    const ZrMatchKitClash::Choice& kits = manager->GetKitChoice();
    for (u32 side = 0; side < 2; ++side) {
        for (u32 i = 0; i < ZrHeadlessMatch::PLAYERS_PER_SIDE; ++i) {
            SCOPED_TRACE(std::to_string(side) + " " + std::to_string(i));
            ZrPlayerEntity* player = manager->GetSidePlayer(0, side, i);
            ASSERT_NE(player, nullptr);
            ASSERT_NE(player->GetDataComponent(), nullptr);
            EXPECT_EQ(player->GetDataComponent()->GetPlayerData().GetRecord(), frame.GetRow(side, i).GetRecord());
            auto* model = ZrRttiKindCast<ZrModel>(player->GetSceneObject());
            ASSERT_NE(model, nullptr);
            u32 heads = 0, boots = 0, gloves = 0;
            for (ZrMesh* mesh : model->GetMeshes()) {
                const std::string name = mesh->GetName().CStr();
                heads += name == "L0_PlayerHead" ? 1u : 0u;
                boots += name.find("_Boots") != std::string::npos ? 1u : 0u;
                gloves += name.find("_Gloves") != std::string::npos ? 1u : 0u;
            }
            const bool keeper = i == 0 || i == 11;
            EXPECT_EQ(heads, 1u) << "the face loader's head";
            ZrMesh* face = model->GetMeshByName(ZrString8("L0_PlayerHead"));
            ASSERT_TRUE(face && face->GetMaterial());
            EXPECT_TRUE(face->GetMaterial()->GetTexture(ZrMaterial::BASE_MAP)) << "his synthesised face";
            EXPECT_EQ(boots, 2u) << "one pair, near and far";
            EXPECT_EQ(gloves, keeper ? 2u : 0u) << "gloves in goal only";
            ZrMesh* shirt = model->GetMeshByName(ZrString8("L0_PlayerShortTShirt"));
            ASSERT_TRUE(shirt && shirt->GetEngineObject());
            const auto* material =
                static_cast<const EnMaterialProperty*>(shirt->GetEngineObject()->GetProperty(EnProperty::MATERIAL));
            ASSERT_NE(material, nullptr);
            // The stored kit's shirt colour (slot 0, bytes 8-9) of the kit chosen for his side.
            const u32 squad = frame.GetSquad(side).GetRecord();
            const u32 kit = keeper ? kits.m_auGoalkeeperKit[side] : kits.m_auKit[side];
            const ZrDataBlock block = keeper ? (kit ? ZrSquadsDataTable::GetKit2G(squad)
                                                    : ZrSquadsDataTable::GetKit1G(squad))
                                             : (kit ? ZrSquadsDataTable::GetKit2(squad)
                                                    : ZrSquadsDataTable::GetKit1(squad));
            ASSERT_TRUE(block.m_pBytes && block.m_uLength >= 10);
            const ZrColor stored = ZrSquadData::DecodeKitColour(block.m_pBytes + 8);
            EXPECT_EQ(material->GetDiffuseColor(), EnColor(stored.m_fR, stored.m_fG, stored.m_fB));
            // His dresses off the pitch are his training dresses: the scrimmage vest, near and far, only in the
            // bench's vest model.
            for (const char* mode : {"Training", "ScrimmageVestModel"}) {
                ZrSceneObject* dresses = nullptr;
                ASSERT_TRUE(player->GetVisualModeParts(ZrLabel8(mode), nullptr, nullptr, &dresses)) << mode;
                auto* dressModel = ZrRttiKindCast<ZrModel>(dresses);
                ASSERT_NE(dressModel, nullptr) << mode;
                u32 vests = 0;
                for (ZrMesh* mesh : dressModel->GetMeshes())
                    vests += std::string(mesh->GetName().CStr()).find("VestTop") != std::string::npos ? 1u : 0u;
                EXPECT_EQ(vests, std::string(mode) == "Training" ? 0u : 2u) << mode;
                EXPECT_NE(dressModel->GetMeshByName(ZrString8("L0_PlayerHead")), nullptr) << mode << ": his face";
            }
        }
    }
    ASSERT_TRUE(frame.PlayToTheEnd(MAXIMUM_STEPS)) << "state " << frame.GetMatch()->GetMatchState();
}

// A manager's match of the world's squads numbers each player with his squad number (the one the squad's screens and
// his shirt show), not with his place in the line-up; a substitution's board shows those numbers.
TEST(HeadlessMatchTest, AManagersMatchPlayerWearsHisSquadNumberAndTheBoardShowsIt)
{
    ZrHeadlessMatch frame;
    ZrMatchManager* manager = nullptr;
    ASSERT_NO_FATAL_FAILURE(SetUpWorldManagersMatch(frame, manager));
    u32 renumbered = 0;
    for (u32 side = 0; side < 2; ++side) {
        for (u32 i = 0; i < ZrHeadlessMatch::PLAYERS_PER_SIDE; ++i) {
            SCOPED_TRACE(std::to_string(side) + " " + std::to_string(i));
            const ZrPlayerEntity* player = manager->GetSidePlayer(0, side, i);
            ASSERT_NE(player, nullptr);
            const u32 squadNumber = frame.GetRow(side, i).GetShirtNumber();
            EXPECT_EQ(player->GetShirtNumber(), i32(squadNumber));
            renumbered += squadNumber != i + 1 ? 1u : 0u;
        }
    }
    EXPECT_GT(renumbered, 0u) << "the world's squad numbers are not the line-up's places";

    // Before the kick-off (the ball with nobody) the home side's first substitute comes on for its fifth starter.
    ZrMatchActivity& match = *frame.GetMatch();
    ZrPlayerEntity* on = manager->GetSidePlayer(0, 0, 11);
    ZrPlayerEntity* off = manager->GetSidePlayer(0, 0, 5);
    ASSERT_TRUE(on && off);
    ASSERT_TRUE(match.RequestSubstitution(on, off));
    Zr4thOfficialEntity* fourth = manager->GetFourthOfficial(0);
    ASSERT_NE(fourth, nullptr);
    const ZrForthOffBoardComponent* board = ZrForthOffBoardComponent::FindIn(fourth->GetHeldObject());
    ASSERT_NE(board, nullptr);
    for (u32 step = 0; step < 2000 && board->GetShownNumber(0) == ZrForthOffBoardComponent::BLANK; ++step)
        frame.Step();
    EXPECT_EQ(board->GetShownNumber(0), i32(frame.GetRow(0, 11).GetShirtNumber())) << "the incoming number";
    EXPECT_EQ(board->GetShownNumber(1), i32(frame.GetRow(0, 5).GetShirtNumber())) << "the outgoing number";
}

// A substitution asked for in open play waits for the next stoppage only: whichever restart comes first (a throw-in,
// a goal kick, a corner, a free kick or a goal's kick-off), the exchange begins before play resumes from it.
TEST(HeadlessMatchTest, ASubstitutionAskedForInPlayBeginsAtTheNextStoppage)
{
    std::set<u32> stoppages;
    for (const u32 seed : {3u, 7u, 11u}) {
        SCOPED_TRACE(seed);
        ZrHeadlessMatch frame;
        ASSERT_TRUE(frame.SetUp(seed, false, 12, true, BTV_GAMEDATA_BUILD_DIR));
        ZrMatchActivity& match = *frame.GetMatch();
        u32 asked = 0;
        while (frame.GetSteps() < MAXIMUM_STEPS && asked < 3 && match.GetPeriod() < 2) {
            frame.Step();
            // In play, past the double's own changes' start, with nothing pending: a midfielder for a substitute.
            if (match.GetMatchState() != 4 || match.GetMatchClock() < 300.0f * f32(asked + 1) ||
                match.IsSubstitutionPending() || match.IsSubstitutionInProgress())
                continue;
            ZrPlayerEntity* on = nullptr;
            ZrPlayerEntity* off = nullptr;
            for (const ZrRefPtr<ZrPlayerEntity>& player : match.GetTeam(0).m_kPlayers) {
                if (!on && player->GetMatchState() == ZrPlayerEntity::BENCH_STATE)
                    on = player.Get();
                if (!off && ZrPlayerEntity::IsPlayerOnPitch(player.Get()) && player->GetLine() == 2)
                    off = player.Get();
            }
            if (!on || !off)
                break;
            ASSERT_TRUE(match.RequestSubstitution(on, off));
            ++asked;
            // Play on to the first stoppage, then through it until play resumes or the exchange begins.
            u32 stoppage = 0;
            bool begun = false;
            while (frame.GetSteps() < MAXIMUM_STEPS && !begun) {
                frame.Step();
                const u32 state = match.GetMatchState();
                begun = match.IsSubstitutionInProgress() || !match.IsSubstitutionPending();
                if (!stoppage && state != 4)
                    stoppage = state;
                if (stoppage && state == 4 && !begun)
                    break;
            }
            stoppages.insert(stoppage);
            EXPECT_TRUE(begun) << "asked at " << asked << ": play resumed from state " << stoppage
                               << " with the change still waiting";
            while (frame.GetSteps() < MAXIMUM_STEPS && match.IsSubstitutionInProgress())
                frame.Step();
        }
        EXPECT_EQ(asked, 3u);
    }
    // The seeds' first stoppages: a foul, a throw-in and a goal among them.
    EXPECT_TRUE(stoppages.count(17) && stoppages.count(10) && stoppages.count(23)) << stoppages.size();
}

// The match manager makes the officials from the data folder's files: the referee in the chosen referee kit, each
// assistant holding his flag and the fourth official holding the board, all attached to the activity, no load failing.
TEST(HeadlessMatchTest, TheMatchManagerMakesTheOfficialsFromTheirFilesWithTheirFlagsAndBoard)
{
    ZrLogger::Create();
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrHeadlessMatch frame;
    frame.UseMatchManager(true);
    ASSERT_TRUE(frame.SetUp(3, false, 8, true, BTV_GAMEDATA_BUILD_DIR));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, sequence), "");
    ZrMatchManager* manager = frame.GetMatchManager();
    ZrMatchActivity& match = *frame.GetMatch();
    // Attached with the characters' and the objects' priorities.
    const auto isAttached = [&](const ZrEntity* entity) {
        u32 priority = 0;
        return entity && match.GetEntities().GetPriority(entity, &priority) && (priority == 2000 || priority == 3000);
    };
    ZrRefereeEntity* referee = manager->GetReferee(0);
    ASSERT_NE(referee, nullptr);
    EXPECT_TRUE(isAttached(referee));
    EXPECT_NE(referee->GetSceneObject(), nullptr);
    for (u32 i = 0; i < 2; ++i) {
        ZrAssistantRefereeEntity* assistant = manager->GetAssistant(0, i);
        ASSERT_NE(assistant, nullptr) << i;
        EXPECT_TRUE(isAttached(assistant)) << i;
        ZrEntity* flag = assistant->GetHeldObject();
        ASSERT_NE(flag, nullptr) << i;
        EXPECT_TRUE(isAttached(flag)) << i;
        EXPECT_NE(flag->GetSceneObject(), nullptr) << i;
    }
    EXPECT_NE(manager->GetAssistant(0, 0)->GetHeldObject(), manager->GetAssistant(0, 1)->GetHeldObject());
    Zr4thOfficialEntity* fourth = manager->GetFourthOfficial(0);
    ASSERT_NE(fourth, nullptr);
    EXPECT_TRUE(isAttached(fourth));
    ASSERT_NE(fourth->GetHeldObject(), nullptr);
    EXPECT_TRUE(isAttached(fourth->GetHeldObject()));
    EXPECT_NE(ZrForthOffBoardComponent::FindIn(fourth->GetHeldObject()), nullptr);
    // Each entity made its match AI and its tasks, which the activity runs: they are the match's officials, and
    // the flags and the board hang in their right hands.
    ASSERT_NE(referee->GetRefereeAiComponent(), nullptr);
    EXPECT_EQ(referee->GetTaskComponent(), ZrRefTaskComponent::FindIn(referee));
    EXPECT_NE(referee->GetTaskComponent(), nullptr);
    EXPECT_EQ(match.GetReferee(), referee);
    for (u32 i = 0; i < 2; ++i) {
        ZrAssistantRefereeEntity* assistant = manager->GetAssistant(0, i);
        ZrAssistantRefereeAiComponent* ai = assistant->GetAssistantRefereeAiComponent();
        ASSERT_NE(ai, nullptr) << i;
        EXPECT_NE(assistant->GetTaskComponent(), nullptr) << i;
        EXPECT_EQ(assistant->GetTaskComponent(), ZrAssistRefTaskComponent::FindIn(assistant)) << i;
        EXPECT_EQ(ai->GetHeldObject(ZrPersonAiComponent::DUMMY_RIGHT_HAND), assistant->GetHeldObject()) << i;
        EXPECT_TRUE(assistant->IsParentOf(assistant->GetHeldObject())) << i;
    }
    Zr4thOfficialAiComponent* fourthAi = fourth->Get4thOfficialAiComponent();
    ASSERT_NE(fourthAi, nullptr);
    EXPECT_EQ(fourth->GetTaskComponent(), ZrForthOffTaskComponent::FindIn(fourth));
    EXPECT_NE(fourth->GetTaskComponent(), nullptr);
    EXPECT_EQ(fourthAi->GetHeldObject(ZrPersonAiComponent::DUMMY_RIGHT_HAND), fourth->GetHeldObject());
    ASSERT_NE(fourth->GetSceneGraphNode(ZrString8("HandleDummyR")), nullptr);
    EXPECT_TRUE(fourth->IsParentOf(fourth->GetHeldObject()));
    EXPECT_EQ(frame.GetReferee(), referee) << "the frame plays with the manager's officials";
}

// The set-up's jobs order themselves by their dependencies alone: on the workers (the players' files loading there)
// it gives the same players, kits and places as inline.
TEST(HeadlessMatchTest, ASetUpOnTheWorkersGivesTheSamePlayersInTheSamePlacesAsInline)
{
    std::vector<std::string> placed[2];
    for (u32 run = 0; run < 2; ++run) {
        ZrHeadlessMatch frame;
        frame.UseMatchManager(true, run == 1);
        ASSERT_TRUE(frame.SetUp(5, false, 8, true, BTV_GAMEDATA_BUILD_DIR)) << "run " << run;
        ZrMatchManager* manager = frame.GetMatchManager();
        EXPECT_TRUE(manager->IsSetUpDone());
        EXPECT_TRUE(manager->IsInstanceRunning(0));
        for (u32 side = 0; side < 2; ++side) {
            for (u32 i = 0; i < ZrHeadlessMatch::PLAYERS_PER_SIDE; ++i) {
                const ZrPlayerEntity* player = manager->GetSidePlayer(0, side, i);
                ASSERT_NE(player, nullptr) << run << " " << side << " " << i;
                const ZrVec3 at = player->GetTranslation();
                char line[160];
                std::snprintf(line, sizeof(line), "%u %u role %u state %u at %.3f %.3f order %d", side, i,
                              player->GetRole(), player->GetMatchState(), at.m_fX, at.m_fY,
                              frame.GetMatch()->GetTeam(side).m_kPlayers[i].Get() == player ? 1 : 0);
                placed[run].push_back(line);
            }
        }
    }
    EXPECT_EQ(placed[0], placed[1]);
}

// A manager that leaves its screen while the set-up runs cancels the workflow before its jobs are freed: nothing of
// the set-up runs afterwards, the instance never runs and no player joins the match. The players it counted as loading
// are counted off once their jobs are freed (left counted, the next load's count never came back to 0).
TEST(HeadlessMatchTest, AManagerLeavingDuringItsSetUpCancelsItBeforeItsJobsAreFreed)
{
    const i32 loadingBefore = ZrPlayerFactory::GetPlayersLoading();
    {
        ZrHeadlessMatch frame;
        frame.UseMatchManager(true, true, true);
        ASSERT_TRUE(frame.SetUp(5, false, 8, true, BTV_GAMEDATA_BUILD_DIR));
        ZrMatchManager* manager = frame.GetMatchManager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->GetPendingJobCount(), 0u);
        EXPECT_TRUE(manager->IsSetUpDone());
        EXPECT_FALSE(manager->IsInstanceRunning(0));
        for (u32 side = 0; side < 2; ++side) {
            EXPECT_TRUE(frame.GetMatch()->GetTeam(side).m_kPlayers.empty()) << side;
            EXPECT_EQ(manager->GetSidePlayer(0, side, 0), nullptr) << side;
        }
    }
    EXPECT_EQ(ZrPlayerFactory::GetPlayersLoading(), loadingBefore);
}
