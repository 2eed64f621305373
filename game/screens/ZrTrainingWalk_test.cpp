// The squad's walk to the day's training exercises on the club grounds of a new career, headless: the headless plan
// assigns the fit players; each player's planner follows "Players", hears his assignment, walks him over the grounds'
// path graph to his role's hot spot and joins him to his exercise there, whose rounds then fall for him (the long
// runners jog round the track's markers, the sprinters' lines run); unassigned or stopped, he leaves it.
#include "ai/ZrGomap.h"
#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/settings/ZrCareerTrainingSettings.h"
#include "club/squad/ZrUserSquadManager.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRandomizer.h"
#include "data/ZrUserPlayerData.h"
#include "game/screens/ZrBtvScreen.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "match/ZrBallEntity.h"
#include "match/ZrBallPhysicsActor.h"
#include "match/ZrGameEvents.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraphNode.h"
#include "physics/ZrPhysicsScene.h"
#include "physics/ZrPhysicsSceneComponent.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrGroundsPeopleFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSequenceManagerScope.h"
#include "tests/ZrTestMatchDay.h"
#include "training/ZrExerciseUtilities.h"
#include "training/ZrHeadlessTrainingPlan.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingDrills.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseComponent.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExerciseRole.h"
#include "training/ZrTrainingPassingComponent.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
class TrainingWalkTest : public ZrGroundsPeopleFixture
{
protected:
    TrainingWalkTest() : ZrGroundsPeopleFixture(u"Scripts\\Gameplay\\People") {}
    // A new career's grounds loaded from the reseeded generators and stepped twice, with the walk's passing session
    // started at the given level; null after a fatal failure.
    ZrTrainingPassingComponent* StartNewCareerPassing(ZrGroundsScreenRun& grounds, u32 passingLevel);
};

f32 Flat(const ZrVec3& a, const ZrVec3& b)
{
    return std::hypot(a.m_fX - b.m_fX, a.m_fY - b.m_fY);
}

// Each squad player the plan assigned, his AI reset and set down a metre from his role's hot spot so that he joins
// soon.
std::vector<ZrPlayerEntity*> SetAssignedByTheirHotSpots(ZrTrainingExerciseManager* manager,
                                                        ZrUserSquadManager* squad)
{
    std::vector<ZrPlayerEntity*> players;
    for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
        auto* player = ZrRttiKindCast<ZrPlayerEntity>(squad->GetPlayerAt(i));
        const ZrTrainingExerciseRole* role = player ? manager->GetAssignedTrainingExerciseRoleOfPlayer(player) : nullptr;
        if (!role)
            continue;
        const ZrVec3 spot = role->GetHotSpot()->GetSceneGraphRoot()->GetWorldTranslation();
        player->GetAiComponent()->Reset();
        player->SetTranslation(ZrVec3(spot.m_fX + 1.0f, spot.m_fY, player->GetTranslation().m_fZ));
        players.push_back(player);
    }
    return players;
}

// The headless plan's session started on the loaded grounds, its players set by their hot spots; the plan's passing
// exercise (its level first set to the given one unless it is WALK_PLAN_LEVEL).
const u32 WALK_PLAN_LEVEL = ~0u;
ZrTrainingPassingComponent* StartWalkPassingSession(ZrLevel* level, u32 passingLevel)
{
    ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(level);
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ZrHeadlessTrainingPlan plan;
    if (!manager || !squad ||
        !plan.Load(ZrPath(u"Scripts\\Gameplay\\TrainingExercises\\HeadlessTrainingPlan.xml")) ||
        plan.StartSession(level) <= 10u)
        return nullptr;
    ZrTrainingPassingComponent* passing = nullptr;
    for (ZrPlayerEntity* player : SetAssignedByTheirHotSpots(manager, squad)) {
        const ZrTrainingExerciseRole* role = manager->GetAssignedTrainingExerciseRoleOfPlayer(player);
        if (auto* component = ZrRttiKindCast<ZrTrainingPassingComponent>(role->GetTrainingExercise()->GetComponent()))
            passing = component;
    }
    if (passing && passingLevel != WALK_PLAN_LEVEL)
        passing->SetExerciseLevel(passingLevel);
    return passing;
}

// Compared by their bits, so that two runs of one seed are alike to the last bit.
bool WalkRunsAlikeBitForBit(const std::vector<f32>& a, const std::vector<f32>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](f32 x, f32 y) {
               return std::memcmp(&x, &y, sizeof x) == 0;
           });
}

// What a run of a passing drill recorded: its ball's path and its counts.
struct WalkPassingRun
{
    std::vector<f32> m_kBalls;
    u32 m_uPasses = 0;
    u32 m_uReceptions = 0;
};

void ExpectWalkPassingRunsAlike(const WalkPassingRun& first, const WalkPassingRun& second, const char* balls)
{
    EXPECT_EQ(first.m_uPasses, second.m_uPasses);
    EXPECT_EQ(first.m_uReceptions, second.m_uReceptions);
    EXPECT_EQ(first.m_kBalls.size(), second.m_kBalls.size());
    EXPECT_TRUE(WalkRunsAlikeBitForBit(first.m_kBalls, second.m_kBalls)) << balls;
}
} // namespace

ZrTrainingPassingComponent* TrainingWalkTest::StartNewCareerPassing(ZrGroundsScreenRun& grounds, u32 passingLevel)
{
    ZrTrainingPassingComponent* passing = nullptr;
    [&]() {
        LoadNewCareer();
        if (HasFatalFailure())
            return;
        ZrRandomizer::SeedAll();
        ASSERT_TRUE(grounds.LoadAndStepTwice());
        passing = StartWalkPassingSession(grounds.m_kScreen->GetLevel(), passingLevel);
        ASSERT_TRUE(passing) << ZrTestLogText(ZrLogger::ERROR);
    }();
    return passing;
}

TEST_F(TrainingWalkTest, EachAssignedPlayerWalksToHisRolesHotSpotJoinsHisExerciseThereAndGetsItsRoundsTwiceAlike)
{
    ZrSequenceManagerScope sequences;
    // Each run reseeds the generators from the same fixed seeds, not the clock.
    ZrTestFixedSeedsScope seeds(1);
    // The first run goes until every player joined and had his first round; the second, as long as the first took
    // to its last join, to compare the walks.
    const auto run = [&](std::vector<f32>& positions, u32 limit, u32& lastJoin) {
        // The first run's session assigned the players in the career: the second starts from a new one too.
        LoadNewCareer();
        if (HasFatalFailure())
            return;
        ZrRandomizer::SeedAll();
        ZrGroundsScreenRun grounds;
        ASSERT_TRUE(grounds.Load());
        ZrRefPtr<ZrPlaygroundTestScreen>& screen = grounds.m_kScreen;
        const auto step = [&]() { grounds.Step(); };
        ZrLevel* level = screen->GetLevel();
        step();
        step();
        ZrTrainingActivity* training = ZrTrainingActivity::FindInLevel(level);
        ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(level);
        ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
        ASSERT_TRUE(training && manager && squad && level->GetGameTimer());
        // The squad stands in a row on the main pitch's half, 12 to 50 m from the exercises' hot spots, as it
        // would after its warm-up (from the car park the walk takes three times as long).
        for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
            ZrPlayerBaseEntity* player = squad->GetPlayerAt(i);
            ZrPersonAiComponent* ai = player ? player->GetAiComponent() : nullptr;
            ASSERT_TRUE(ai);
            ai->Reset();
            const ZrVec3 at = player->GetTranslation();
            player->SetTranslation(ZrVec3(-12.0f + f32(i), 12.0f, at.m_fZ));
        }
        step();
        ZrHeadlessTrainingPlan plan;
        ASSERT_TRUE(plan.Load(ZrPath(u"Scripts\\Gameplay\\TrainingExercises\\HeadlessTrainingPlan.xml")));
        const u32 assigned = plan.StartSession(level);
        ASSERT_GT(assigned, 10u) << ZrTestLogText(ZrLogger::WARNING);

        struct Walker
        {
            ZrPlayerEntity* m_pPlayer = nullptr;
            ZrTrainingExerciseComponent* m_pComponent = nullptr;
            ZrVec3 m_vSpot;
            ZrVec3 m_vStart;
            bool m_bWalked = false;
            i32 m_iJoinedAt = -1;
            ZrVec3 m_vJoinedAt;
            f32 m_fJoinedClock = 0.0f;
            f32 m_fEnergy = 0.0f;
            bool m_bJogged = false;
            f32 m_fFarthest = 0.0f;
            u32 m_uMarkers = 0;
        };
        std::vector<Walker> walkers;
        for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
            auto* player = ZrRttiKindCast<ZrPlayerEntity>(squad->GetPlayerAt(i));
            const ZrTrainingExerciseRole* role = player ? manager->GetAssignedTrainingExerciseRoleOfPlayer(player) : nullptr;
            if (!role)
                continue;
            ASSERT_TRUE(role->GetHotSpot() && role->GetTrainingExercise());
            Walker walker;
            walker.m_pPlayer = player;
            walker.m_pComponent = ZrRttiKindCast<ZrTrainingExerciseComponent>(role->GetTrainingExercise()->GetComponent());
            const ZrSceneGraphNode* spot = role->GetHotSpot()->GetSceneGraphRoot();
            ASSERT_TRUE(spot);
            walker.m_vSpot = spot->GetWorldTranslation();
            walker.m_vStart = player->GetTranslation();
            ASSERT_TRUE(walker.m_pComponent);
            EXPECT_EQ(training->GetPlayerExercise(player), nullptr) << "he walks there first";
            walkers.push_back(walker);
        }
        ASSERT_EQ(walkers.size(), assigned);

        u32 steps = 0;
        const auto everyoneJoined = [&]() {
            return std::all_of(walkers.begin(), walkers.end(), [](const Walker& w) { return w.m_iJoinedAt >= 0; });
        };
        for (; steps < limit && !everyoneJoined(); ++steps) {
            step();
            for (Walker& walker : walkers) {
                const ZrVec3 at = walker.m_pPlayer->GetTranslation();
                positions.insert(positions.end(), {at.m_fX, at.m_fY});
                if (walker.m_iJoinedAt >= 0)
                    continue;
                ZrPersonAiComponent* ai = walker.m_pPlayer->GetAiComponent();
                const ZrPersonAnimationComponent* animation = walker.m_pPlayer->GetAnimationComponent();
                walker.m_bWalked = walker.m_bWalked || (ai && ai->IsFollowingPath() && animation &&
                                                        animation->GetCurrentAnimation() == ZrLabel8("WALK"));
                if (training->GetPlayerExercise(walker.m_pPlayer) == walker.m_pComponent) {
                    walker.m_iJoinedAt = i32(steps);
                    walker.m_vJoinedAt = at;
                    walker.m_fJoinedClock = level->GetGameTimer()->GetSeconds();
                    walker.m_fEnergy = walker.m_pPlayer->GetEnergy();
                }
            }
        }
        lastJoin = steps;
        if (!everyoneJoined()) {
            ASSERT_TRUE(screen->BeginUnload(true));
            return;
        }
        // His exercise's rounds: each takes some of his energy. A long runner's first falls 200 s of the level's
        // clock after he joined; the passing pairs and the sprint's lines start their timers when they start.
        const auto allTired = [&]() {
            return std::all_of(walkers.begin(), walkers.end(),
                               [](const Walker& w) { return w.m_pPlayer->GetEnergy() < w.m_fEnergy; });
        };
        // The long runners jog round the track, marker to marker (the light level jogs every leg).
        std::vector<ZrVec3> markers;
        for (const char* name : {"RunningTrackTarget01", "RunningTrackTarget02", "RunningTrackTarget03",
                                 "RunningTrackTarget04"}) {
            ZrVec3 at(0.0f, 0.0f, 0.0f);
            ASSERT_TRUE(ZrGameplayInterpreter::GetObjectPosition(
                level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8(name)), &at))
                << name;
            markers.push_back(at);
        }
        const auto watchRunners = [&]() {
            for (Walker& walker : walkers) {
                walker.m_fFarthest =
                    std::max(walker.m_fFarthest, Flat(walker.m_pPlayer->GetTranslation(), walker.m_vJoinedAt));
                if (walker.m_pComponent->GetExerciseType() != u32(ZrTrainingExercisesDataTypes::EXERCISE_TYPE_RUN))
                    continue;
                walker.m_bJogged = walker.m_bJogged ||
                                   walker.m_pPlayer->GetAnimationComponent()->GetCurrentAnimation() == ZrLabel8("SLOWRUN");
                for (u32 m = 0; m < markers.size(); ++m)
                    if (Flat(walker.m_pPlayer->GetTranslation(), markers[m]) < 3.0f)
                        walker.m_uMarkers |= 1u << m;
            }
        };
        for (u32 i = 0; i < 1000 && !allTired(); ++i) {
            step();
            watchRunners();
        }
        // On until each long runner has passed a marker or two.
        for (u32 i = 0; i < 300; ++i) {
            step();
            watchRunners();
        }
        for (const Walker& walker : walkers) {
            SCOPED_TRACE(walker.m_pPlayer->GetDebugName().CStr());
            ASSERT_GE(walker.m_iJoinedAt, 0) << "he joined within " << steps * ZR_GROUNDS_STEP << " s; at "
                                            << walker.m_pPlayer->GetTranslation().m_fX << ","
                                            << walker.m_pPlayer->GetTranslation().m_fY << " spot " << walker.m_vSpot.m_fX
                                            << "," << walker.m_vSpot.m_fY << ZrTestLogText(ZrLogger::WARNING);
            EXPECT_TRUE(walker.m_bWalked) << "he walked there";
            EXPECT_GT(Flat(walker.m_vStart, walker.m_vSpot), 5.0f);
            EXPECT_LT(Flat(walker.m_vJoinedAt, walker.m_vSpot), 3.0f) << "he joined at his hot spot";
            EXPECT_TRUE(walker.m_pComponent->IsParticipant(walker.m_pPlayer));
            EXPECT_TRUE(walker.m_pPlayer->GetGomap()->HasStatusEffect(ZrLabel8("PerformingExercise")));
            const auto& participants = walker.m_pComponent->GetParticipants();
            const auto it = std::find_if(participants.begin(), participants.end(), [&](const auto& entry) {
                return entry.first == walker.m_pPlayer;
            });
            ASSERT_NE(it, participants.end());
            EXPECT_LT(walker.m_pPlayer->GetEnergy(), walker.m_fEnergy) << "a round of his exercise fell";
            // The passing pairs stand about their exercise's start position, beside the hot spot on its pitch.
            if (walker.m_pComponent->GetExerciseType() == u32(ZrTrainingExercisesDataTypes::EXERCISE_TYPE_PASSING)) {
                EXPECT_LT(Flat(walker.m_pPlayer->GetTranslation(), walker.m_vSpot), 15.0f) << "in his pair's place";
            }
            if (walker.m_pComponent->GetExerciseType() == u32(ZrTrainingExercisesDataTypes::EXERCISE_TYPE_RUN)) {
                EXPECT_GT(it->second, walker.m_fJoinedClock + 199.0f) << "his first round, 200 s after he joined";
                EXPECT_TRUE(walker.m_bJogged) << "he jogged";
                EXPECT_NE(walker.m_uMarkers, 0u) << "he ran round the track to its markers";
            }
            // Each line of sprinters runs its 40 m and slows down, the second after the first came back.
            if (walker.m_pComponent->GetExerciseType() == u32(ZrTrainingExercisesDataTypes::EXERCISE_TYPE_SPRINT)) {
                EXPECT_GT(walker.m_fFarthest, 40.0f) << "he sprinted";
            }
        }
        ASSERT_TRUE(screen->BeginUnload(true));
    };
    std::vector<f32> first, second;
    u32 joined = 0, again = 0;
    run(first, 4000, joined);
    if (HasFatalFailure())
        return;
    run(second, std::min(joined, 500u), again);
    ASSERT_LE(second.size(), first.size());
    first.resize(second.size());
    EXPECT_TRUE(WalkRunsAlikeBitForBit(first, second)) << "the same seed walks them alike bit for bit";
}

// A session's assignments are the career's: the next load of the grounds finds them, and the players assigned there
// wait for the session instead of walking to the place of their day at 9:00, as the others do. A new career holds
// none, and the whole squad walks at once; the tests that compare two runs start each from one.
TEST_F(TrainingWalkTest, ASessionsAssignmentsStayInTheCareerForTheNextLoadWhereTheAssignedWaitAndANewCareerHasNone)
{
    ZrSequenceManagerScope sequences;
    struct Load
    {
        u32 m_uPlayers = 0;
        u32 m_uAssigned = 0;
        u32 m_uWalking = 0;
        u32 m_uAssignedWalking = 0;
    };
    const auto load = [&](bool session, Load& out) {
        ZrRandomizer::SeedAll();
        ZrGroundsScreenRun grounds;
        ASSERT_TRUE(grounds.Load());
        ZrLevel* level = grounds.m_kScreen->GetLevel();
        ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(level);
        ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
        ASSERT_TRUE(manager && squad);
        std::vector<bool> assigned;
        for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
            const ZrPlayerBaseEntity* player = squad->GetPlayerAt(i);
            assigned.push_back(player && manager->GetAssignedTrainingExerciseRoleOfPlayer(player));
        }
        // The first step at 9:00 starts the day's walks.
        grounds.Step();
        for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
            ZrPlayerBaseEntity* player = squad->GetPlayerAt(i);
            ZrPersonAiComponent* ai = player ? player->GetAiComponent() : nullptr;
            ASSERT_TRUE(ai);
            const bool walking = ai->IsFollowingPath() || ai->WillFollowPath();
            ++out.m_uPlayers;
            out.m_uAssigned += assigned[i] ? 1u : 0u;
            out.m_uWalking += walking ? 1u : 0u;
            out.m_uAssignedWalking += walking && assigned[i] ? 1u : 0u;
        }
        if (session) {
            ZrHeadlessTrainingPlan plan;
            ASSERT_TRUE(plan.Load(ZrPath(u"Scripts\\Gameplay\\TrainingExercises\\HeadlessTrainingPlan.xml")));
            ASSERT_GT(plan.StartSession(level), 10u) << ZrTestLogText(ZrLogger::WARNING);
        }
        ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
    };
    Load first, next, fresh;
    load(true, first);
    if (HasFatalFailure())
        return;
    EXPECT_GT(first.m_uPlayers, 20u);
    EXPECT_EQ(first.m_uAssigned, 0u) << "a new career assigns nobody";
    EXPECT_EQ(first.m_uWalking, first.m_uPlayers) << "the whole squad walks to its day";
    load(false, next);
    if (HasFatalFailure())
        return;
    EXPECT_GT(next.m_uAssigned, 10u) << "the career keeps the session's assignments";
    EXPECT_LT(next.m_uAssigned, next.m_uPlayers);
    EXPECT_EQ(next.m_uAssignedWalking, 0u) << "the assigned wait for the session";
    EXPECT_EQ(next.m_uWalking, next.m_uPlayers - next.m_uAssigned) << "the others walk to their day";
    LoadNewCareer();
    if (HasFatalFailure())
        return;
    load(false, fresh);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(fresh.m_uAssigned, 0u);
    EXPECT_EQ(fresh.m_uWalking, fresh.m_uPlayers);
}

namespace
{
struct ExerciseNews
{
    const ZrEventId* m_pId;
    ZrPersonEntity* m_pPerson;
    ZrTrainingExercise* m_pExercise;
};

void HearExerciseNews(void* object, const ZrEventMessage& message)
{
    const auto* data = static_cast<const ZrExerciseEventData*>(message.GetData());
    static_cast<std::vector<ExerciseNews>*>(object)->push_back(
        {message.GetEventId(), data ? data->GetPerson() : nullptr, data ? data->GetExercise() : nullptr});
}
} // namespace

namespace
{
// What follows the joins in each case below.
enum class AfterJoining
{
    UNASSIGN_AND_STOP,
    ASSIGN_AGAIN,
    ASSIGN_AGAIN_AND_STOP,
};
} // namespace

class TrainingWalkAfterJoiningTest : public TrainingWalkTest
{
protected:
    void Run(AfterJoining after);
};

// Each assigned player set down a metre from his hot spot walks there and joins; his start is announced once. The next
// day's plan over the same level keeps him in his exercise without a second start; or else the first is
// unassigned: his behaviour takes him out of the exercise (no longer its participant, "PerformingExercise" cleared)
// and announces the end, and he does not join again; the manager's stop takes every other player out the same way.
TEST_F(TrainingWalkAfterJoiningTest, AnUnassignedOrStoppedPlayerLeavesHisExerciseAndItsEndIsAnnouncedOnce)
{
    Run(AfterJoining::UNASSIGN_AND_STOP);
}

TEST_F(TrainingWalkAfterJoiningTest, AssignedAgainByTheNextDaysPlanOverTheSameLevelEachStaysInHisExerciseWithoutASecondStart)
{
    Run(AfterJoining::ASSIGN_AGAIN);
}

// Assigned twice over one level, then stopped: every player leaves, the long runners and passers too.
TEST_F(TrainingWalkAfterJoiningTest, AssignedTwiceOverOneLevelAndThenStoppedEveryPlayerLeavesHisExercise)
{
    Run(AfterJoining::ASSIGN_AGAIN_AND_STOP);
}

void TrainingWalkAfterJoiningTest::Run(AfterJoining after)
{
    ZrSequenceManagerScope sequences;
    ZrRandomizer::SeedAll();
    ZrEventsManager* events = ZrEventsManager::Instance();
    std::vector<ExerciseNews> news;
    ZrEventId* const ids[] = {&g_kEventGamePersonStartedExercise, &g_kEventGamePersonEndedExercise};
    ZrGroundsScreenRun grounds;
    ASSERT_TRUE(grounds.Load(false, [&]() {
        for (ZrEventId* id : ids)
            events->Subscribe(id, ZrEventDelegate{&news, &HearExerciseNews});
    }));
    ZrRefPtr<ZrPlaygroundTestScreen>& screen = grounds.m_kScreen;
    const auto step = [&]() { grounds.Step(); };
    ZrLevel* level = screen->GetLevel();
    step();
    step();
    ZrTrainingActivity* training = ZrTrainingActivity::FindInLevel(level);
    ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(level);
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ASSERT_TRUE(training && manager && squad);
    ZrHeadlessTrainingPlan plan;
    ASSERT_TRUE(plan.Load(ZrPath(u"Scripts\\Gameplay\\TrainingExercises\\HeadlessTrainingPlan.xml")));
    ASSERT_GT(plan.StartSession(level), 10u);
    const std::vector<ZrPlayerEntity*> players = SetAssignedByTheirHotSpots(manager, squad);
    ASSERT_FALSE(players.empty());
    const auto joined = [&]() {
        return std::all_of(players.begin(), players.end(),
                           [&](ZrPlayerEntity* p) { return training->GetPlayerExercise(p) != nullptr; });
    };
    for (u32 i = 0; i < 200 && !joined(); ++i)
        step();
    ASSERT_TRUE(joined()) << ZrTestLogText(ZrLogger::WARNING);
    const auto count = [&](const ZrEventId* id, ZrPlayerEntity* player) {
        return std::count_if(news.begin(), news.end(), [&](const ExerciseNews& n) {
            return n.m_pId == id && n.m_pPerson == player;
        });
    };
    // The exercise log: his start opened an entry of his exercise's location, type and level.
    const auto logOf = [](ZrPlayerEntity* player) { return player->GetDataComponent()->GetUserPlayerData(); };
    for (ZrPlayerEntity* player : players) {
        EXPECT_EQ(count(&g_kEventGamePersonStartedExercise, player), 1) << player->GetDebugName().CStr();
        EXPECT_EQ(count(&g_kEventGamePersonEndedExercise, player), 0);
        const ZrTrainingExercise* exercise = manager->GetAssignedTrainingExerciseOfPlayer(player);
        ASSERT_TRUE(exercise);
        const ZrUserPlayerData log = logOf(player);
        EXPECT_TRUE(log.IsTrainerInputOpen()) << player->GetDebugName().CStr();
        EXPECT_EQ(log.GetLastTrainerInputFirst(), i32(exercise->GetLocationCategory()));
        EXPECT_EQ(log.GetLastTrainerInputSecond(), i32(exercise->GetExerciseType()));
        EXPECT_EQ(log.GetLastTrainerInputThird(), i32(exercise->GetExerciseLevel()));
    }

    if (after != AfterJoining::UNASSIGN_AND_STOP) {
        // The next day's plan over the same level assigns them again: each stays in his exercise, nothing starts again.
        std::vector<ZrTrainingExerciseComponent*> before;
        for (ZrPlayerEntity* player : players)
            before.push_back(training->GetPlayerExercise(player));
        ASSERT_EQ(plan.StartSession(level), u32(players.size()));
        for (u32 i = 0; i < 25; ++i)
            step();
        for (size_t i = 0; i < players.size(); ++i) {
            EXPECT_EQ(training->GetPlayerExercise(players[i]), before[i]) << players[i]->GetDebugName().CStr();
            EXPECT_EQ(count(&g_kEventGamePersonStartedExercise, players[i]), 1) << players[i]->GetDebugName().CStr();
        }
        if (after == AfterJoining::ASSIGN_AGAIN_AND_STOP) {
            manager->StopPlayersPerformingExercises();
            events->DispatchQueuedMessages();
            for (u32 i = 0; i < 50; ++i)
                step();
            for (size_t i = 0; i < players.size(); ++i) {
                SCOPED_TRACE(players[i]->GetDebugName().CStr());
                EXPECT_EQ(training->GetPlayerExercise(players[i]), nullptr);
                EXPECT_FALSE(before[i]->IsParticipant(players[i]));
                EXPECT_FALSE(players[i]->GetGomap()->HasStatusEffect(ZrLabel8("PerformingExercise")));
                EXPECT_EQ(count(&g_kEventGamePersonEndedExercise, players[i]), 1);
                EXPECT_FALSE(logOf(players[i]).IsTrainerInputOpen()) << "his log entry closed";
            }
        } else {
            for (ZrPlayerEntity* player : players)
                EXPECT_TRUE(logOf(player).IsTrainerInputOpen()) << "still open";
        }
        for (ZrEventId* id : ids)
            events->Unsubscribe(id, ZrEventDelegate{&news, &HearExerciseNews});
        ASSERT_TRUE(screen->BeginUnload(true));
        return;
    }

    // The first unassigned.
    ZrPlayerEntity* first = players.front();
    ZrTrainingExerciseComponent* component = training->GetPlayerExercise(first);
    ZrTrainingExercise* exercise = manager->GetAssignedTrainingExerciseOfPlayer(first);
    ASSERT_TRUE(component && exercise);
    manager->UnassignPlayerFromTrainingExercise(first, exercise->GetTrainingExerciseId());
    events->DispatchQueuedMessages();
    EXPECT_EQ(training->GetPlayerExercise(first), nullptr);
    EXPECT_FALSE(component->IsParticipant(first));
    EXPECT_FALSE(first->GetGomap()->HasStatusEffect(ZrLabel8("PerformingExercise")));
    ASSERT_EQ(count(&g_kEventGamePersonEndedExercise, first), 1);
    EXPECT_FALSE(logOf(first).IsTrainerInputOpen()) << "his log entry closed";
    for (u32 i = 0; i < 50; ++i)
        step();
    EXPECT_EQ(training->GetPlayerExercise(first), nullptr) << "he does not join again";

    // The manager's stop: every other player out, each end announced once.
    manager->StopPlayersPerformingExercises();
    events->DispatchQueuedMessages();
    for (u32 i = 0; i < 50; ++i)
        step();
    for (ZrPlayerEntity* player : players) {
        SCOPED_TRACE(player->GetDebugName().CStr());
        EXPECT_EQ(training->GetPlayerExercise(player), nullptr);
        EXPECT_FALSE(player->GetGomap()->HasStatusEffect(ZrLabel8("PerformingExercise")));
        EXPECT_EQ(count(&g_kEventGamePersonEndedExercise, player), 1);
        EXPECT_FALSE(logOf(player).IsTrainerInputOpen());
    }
    for (ZrEventId* id : ids)
        events->Unsubscribe(id, ZrEventDelegate{&news, &HearExerciseNews});
    ASSERT_TRUE(screen->BeginUnload(true));
}

// The passing pairs play real balls: each pair's ball is made in the main pitch's physics scene when the pair starts,
// a pass kicks it from the passer's feet along the ground, it runs away from him and his partner meets it (within
// reach of his feet) and passes it back; two runs of one seed move the balls alike bit for bit.
TEST_F(TrainingWalkTest, APassingPairsBallLeavesThePasserAndReachesTheReceiverAlikeTwice)
{
    ZrSequenceManagerScope sequences;
    // Each run reseeds the generators from the same fixed seeds, not the clock.
    ZrTestFixedSeedsScope seeds(1);
    using Run = WalkPassingRun;
    const auto run = [&](Run& out, u32 limit) {
        ZrGroundsScreenRun grounds;
        ZrTrainingPassingComponent* passing = StartNewCareerPassing(grounds, WALK_PLAN_LEVEL);
        if (!passing)
            return;
        ZrRefPtr<ZrPlaygroundTestScreen>& screen = grounds.m_kScreen;
        const auto step = [&]() { grounds.Step(); };
        ZrLevel* level = screen->GetLevel();
        // Both scenes of the grounds stand, named as the pitches name them.
        for (const char* name : {"StadiumPhysics", "TrainingPhysics"}) {
            auto* scene = ZrRttiKindCast<ZrPhysicsSceneComponent>(level->GetComponentByName(ZrString8(name)));
            ASSERT_TRUE(scene && scene->GetPhysicsScene()) << name << ZrTestLogText(ZrLogger::ERROR);
        }
        ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(level);
        ASSERT_TRUE(manager && passing) << ZrTestLogText(ZrLogger::ERROR);
        // Pair 0's ball: where each pass left from, how far it ran from its passer, where it was taken.
        ZrPlayerBaseEntity* lastHolder = nullptr;
        ZrVec3 kickedFrom;
        f32 farthest = 0.0f;
        u32 taken = 0;
        for (u32 i = 0; i < limit && taken < 4; ++i) {
            step();
            if (passing->GetPairs().empty() || !passing->GetPairs()[0].m_spBall)
                continue;
            const ZrTrainingPassingComponent::Pair& pair = passing->GetPairs()[0];
            ZrBallEntity* ball = pair.m_spBall.Get();
            const ZrVec3 at = ball->GetTranslation();
            out.m_kBalls.insert(out.m_kBalls.end(), {at.m_fX, at.m_fY, at.m_fZ});
            if (!lastHolder && pair.m_pHolder && taken == 0 && farthest == 0.0f) {
                // The first player holds it at his feet when the pair starts.
                EXPECT_EQ(pair.m_pHolder, pair.m_pFirst);
                ASSERT_TRUE(ball->GetPhysicsActor()) << "a physical ball";
                EXPECT_NE(ball->GetPhysicsActor()->GetPhysicsScene(), nullptr) << "in the main pitch's scene";
            }
            if (lastHolder && !pair.m_pHolder)
                kickedFrom = lastHolder->GetTranslation();
            if (!pair.m_pHolder)
                farthest = std::max(farthest, Flat(at, kickedFrom));
            if (pair.m_pHolder && lastHolder == nullptr && farthest > 0.0f) {
                // Taken by the partner of the last passer, at his feet, after a run of several metres.
                SCOPED_TRACE(taken);
                EXPECT_LE(Flat(at, pair.m_pHolder->GetTranslation()), ZrTrainingPassingComponent::RECEIVE_REACH + 0.5f);
                EXPECT_GT(farthest, 5.0f) << "the ball left the passer";
                EXPECT_LT(at.m_fZ, 1.0f);
                ++taken;
                farthest = 0.0f;
            }
            if (pair.m_pHolder && lastHolder && pair.m_pHolder != lastHolder)
                ADD_FAILURE() << "the ball changed hands without a pass";
            lastHolder = pair.m_pHolder;
        }
        EXPECT_GE(taken, 4u) << "passes " << passing->GetPassCount() << ZrTestLogText(ZrLogger::WARNING);
        out.m_uPasses = passing->GetPassCount();
        out.m_uReceptions = passing->GetReceptionCount();
        // The exercise's instance taken out of the world (as at the day's end) takes its balls out of the activity
        // and their bodies out of the scene.
        ZrRefPtr<ZrBallEntity> ball(passing->GetPairs()[0].m_spBall);
        ASSERT_TRUE(ball && ball->GetActivity());
        ZrPhysicsScene* scene = ball->GetPhysicsActor()->GetPhysicsScene();
        const u32 bodies = scene->GetPhysicsObjectCount();
        ZrTrainingExercise* exercise = manager->GetAssignedTrainingExerciseOfPlayer(
            ZrRttiKindCast<ZrPlayerEntity>(passing->GetPairs()[0].m_pFirst));
        ASSERT_TRUE(exercise);
        manager->DestroyExercise(*exercise);
        step();
        EXPECT_EQ(ball->GetActivity(), nullptr);
        EXPECT_LT(scene->GetPhysicsObjectCount(), bodies);
        EXPECT_EQ(ball->GetPhysicsActor(), nullptr);
        ASSERT_TRUE(screen->BeginUnload(true));
    };
    Run first, second;
    run(first, 6000);
    if (HasFatalFailure())
        return;
    run(second, 6000);
    ExpectWalkPassingRunsAlike(first, second, "the same seed moves the balls alike bit for bit");
}

// The medium level's pairs: one of the two runs. A pass to a standing partner goes lofted into the space before him,
// a pass to the runner along the ground; each pass by or to a standing player moves the runner's place, the
// receiver takes every ball at his feet, and two runs of one seed pass, aim and move the ball alike bit for bit.
TEST_F(TrainingWalkTest, AMediumPassingPairsRunnerMovesAndItsPassesGoLoftedAndAlongTheGroundAlikeTwice)
{
    ZrSequenceManagerScope sequences;
    ZrTestFixedSeedsScope seeds(1);
    struct Run : WalkPassingRun
    {
        std::vector<f32> m_kAims;
        u32 m_uShifts = 0;
    };
    const auto run = [&](Run& out, u32 limit) {
        ZrGroundsScreenRun grounds;
        ZrTrainingPassingComponent* passing = StartNewCareerPassing(grounds, ZrTrainingDrills::LEVEL_MEDIUM);
        if (!passing)
            return;
        ZrPlayerBaseEntity* lastHolder = nullptr;
        f32 peak = 0.0f;
        u32 lofted = 0;
        u32 along = 0;
        u32 taken = 0;
        for (u32 i = 0; i < limit && taken < 6; ++i) {
            grounds.Step();
            if (passing->GetPairs().empty() || !passing->GetPairs()[0].m_spBall)
                continue;
            const ZrTrainingPassingComponent::Pair& pair = passing->GetPairs()[0];
            const ZrVec3 at = pair.m_spBall->GetTranslation();
            out.m_kBalls.insert(out.m_kBalls.end(), {at.m_fX, at.m_fY, at.m_fZ});
            if (lastHolder && !pair.m_pHolder) {
                // A pass just left: its aim after the kick error.
                if (out.m_kAims.empty()) {
                    // The first pass, the runner's to his standing partner: aimed 8.5 m ahead of the pair's spot, then
                    // turned by the kick error by no more than the failure angle as seen from the ball.
                    const ZrVec3& d = passing->GetStartDirection();
                    const ZrVec3 space{pair.m_kSpot.m_fX + 8.5f * d.m_fX, pair.m_kSpot.m_fY + 8.5f * d.m_fY, 0.0f};
                    EXPECT_LE(Flat(pair.m_kLastAim, space), 8.5f * std::tan(35.0f * 0.017453292f) + 0.5f);
                    EXPECT_GT(Flat(pair.m_kLastAim, space), 0.0f) << "the kick error moved the aim";
                }
                out.m_kAims.insert(out.m_kAims.end(), {pair.m_kLastAim.m_fX, pair.m_kLastAim.m_fY});
                peak = 0.0f;
            }
            if (!pair.m_pHolder)
                peak = std::max(peak, at.m_fZ - pair.m_spBall->GetRadius());
            if (pair.m_pHolder && !lastHolder && !out.m_kAims.empty()) {
                SCOPED_TRACE(taken);
                EXPECT_LE(Flat(at, pair.m_pHolder->GetTranslation()), ZrTrainingPassingComponent::RECEIVE_REACH + 0.5f);
                (peak > 1.0f ? lofted : along) += 1;
                ++taken;
            }
            lastHolder = pair.m_pHolder;
        }
        EXPECT_GE(taken, 4u) << "passes " << passing->GetPassCount() << ZrTestLogText(ZrLogger::WARNING);
        EXPECT_GE(lofted, 1u) << "a pass into the space before a standing partner";
        EXPECT_GE(along, 1u) << "a pass to the runner";
        EXPECT_GE(passing->GetShiftCount(), 2u) << "the runner's place moved";
        out.m_uPasses = passing->GetPassCount();
        out.m_uReceptions = passing->GetReceptionCount();
        out.m_uShifts = passing->GetShiftCount();
        ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
    };
    Run first, second;
    run(first, 8000);
    if (HasFatalFailure())
        return;
    run(second, 8000);
    EXPECT_EQ(first.m_uShifts, second.m_uShifts);
    EXPECT_TRUE(WalkRunsAlikeBitForBit(first.m_kAims, second.m_kAims)) << "the same seed deviates the aims alike";
    ExpectWalkPassingRunsAlike(first, second, "the same seed moves the balls alike bit for bit");
}

// The hard level's circles: the passers join the outer circle and every third one the inner, the outer radius shrinks
// for one or two interceptors, the ball goes from outer player to outer player (never back to its passer) until an
// interceptor reaches it and swaps circles with its kicker; a run at the super level with the same seed passes and
// intercepts as the hard run bit for bit.
TEST_F(TrainingWalkTest, AHardPassingCirclesBallGoesAcrossItAndItsInterceptorSwapsAndSuperPlaysItAlike)
{
    ZrSequenceManagerScope sequences;
    ZrTestFixedSeedsScope seeds(1);
    struct Run : WalkPassingRun
    {
        u32 m_uInterceptions = 0;
    };
    const auto run = [&](Run& out, u32 limit, u32 passingLevel) {
        ZrGroundsScreenRun grounds;
        ZrTrainingPassingComponent* passing = StartNewCareerPassing(grounds, passingLevel);
        if (!passing)
            return;
        std::vector<ZrPlayerBaseEntity*> innerBefore;
        ZrPlayerBaseEntity* lastHolder = nullptr;
        u32 taken = 0;
        for (u32 i = 0; i < limit && (taken < 6 || passing->GetInterceptionCount() == 0); ++i) {
            grounds.Step();
            ASSERT_TRUE(passing->GetPairs().empty()) << "no pairs at the hard level";
            const size_t outer = passing->GetOuterCircle().size();
            const size_t inner = passing->GetInnerCircle().size();
            EXPECT_EQ(outer + inner, passing->GetParticipants().size());
            // Each joiner goes outside while the inner circle holds half the outer one, else inside.
            size_t wantOuter = 0;
            size_t wantInner = 0;
            for (size_t j = 0; j < outer + inner; ++j)
                (wantInner == wantOuter / 2 ? wantOuter : wantInner) += 1;
            EXPECT_EQ(outer, wantOuter);
            EXPECT_EQ(inner, wantInner);
            // An interception: the interceptor now passes outside, his kicker stands inside.
            if (passing->GetInterceptionCount() > out.m_uInterceptions) {
                out.m_uInterceptions = passing->GetInterceptionCount();
                bool swapped = false;
                for (const ZrTrainingPassingComponent::CirclePlayer& member : passing->GetOuterCircle())
                    swapped = swapped || std::find(innerBefore.begin(), innerBefore.end(), member.m_pPlayer) !=
                                             innerBefore.end();
                EXPECT_TRUE(swapped) << "the interceptor went to the outer circle";
            }
            innerBefore.clear();
            for (const ZrTrainingPassingComponent::CirclePlayer& member : passing->GetInnerCircle())
                innerBefore.push_back(member.m_pPlayer);
            ZrBallEntity* ball = passing->GetCircleBall();
            if (!ball)
                continue;
            const ZrVec3 at = ball->GetTranslation();
            out.m_kBalls.insert(out.m_kBalls.end(), {at.m_fX, at.m_fY, at.m_fZ});
            ZrPlayerBaseEntity* holder = nullptr;
            for (const ZrTrainingPassingComponent::CirclePlayer& member : passing->GetOuterCircle())
                if (Flat(at, member.m_pPlayer->GetTranslation()) <= ZrTrainingPassingComponent::RECEIVE_REACH + 0.5f)
                    holder = member.m_pPlayer;
            if (passing->GetReceptionCount() > taken) {
                EXPECT_NE(holder, nullptr) << "taken at an outer player's feet";
                EXPECT_NE(holder, lastHolder) << "never passed back to himself";
                lastHolder = holder;
                taken = passing->GetReceptionCount();
            }
        }
        EXPECT_GE(taken, 3u) << "passes " << passing->GetPassCount() << ZrTestLogText(ZrLogger::WARNING);
        EXPECT_GE(passing->GetParticipants().size(), 4u);
        const size_t inner = passing->GetInnerCircle().size();
        const f32 radius = passing->GetOuterRadius();
        EXPECT_FLOAT_EQ(radius, inner == 1 ? 5.0f : inner == 2 ? 7.5f : 10.0f);
        out.m_uPasses = passing->GetPassCount();
        out.m_uReceptions = passing->GetReceptionCount();
        EXPECT_GE(out.m_uInterceptions, 1u) << "an interceptor reached the ball";
        // The draw never names the passer, over the circle's own generator's values and the extremes.
        for (u32 value : {0u, 1u, 2u, 3u, 7u, 2147483646u, 4294967295u}) {
            const ZrPlayerBaseEntity* passer = passing->GetOuterCircle().front().m_pPlayer;
            const ZrPlayerBaseEntity* target = passing->DrawPassTarget(passer, value);
            EXPECT_TRUE(target && target != passer) << value;
        }
        ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
    };
    // The super level plays the hard level's circles: its run is the hard run's twin.
    Run first, second;
    run(first, 8000, ZrTrainingDrills::LEVEL_HARD);
    if (HasFatalFailure())
        return;
    run(second, 8000, ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_SUPER);
    EXPECT_EQ(first.m_uInterceptions, second.m_uInterceptions);
    ExpectWalkPassingRunsAlike(first, second, "the same seed moves the ball alike bit for bit");
}

// A passer of the circle who holds a critical failure falls backwards as he kicks; with no critical failure possible
// nobody falls.
TEST_F(TrainingWalkTest, AHardPassingCirclesPasserWithACriticalFailureFallsAsHeKicksAndNoneFallsWithout)
{
    ZrSequenceManagerScope sequences;
    ZrTestFixedSeedsScope seeds(1);
    const u32 savedLimit = g_uPlayerCriticalFailureLimit;
    struct Case
    {
        u32 m_uLimit;
        bool m_bFalls;
    };
    // Limit 0: every failed roll is critical; 100: none is.
    for (const Case& c : {Case{0u, true}, Case{100u, false}}) {
        SCOPED_TRACE(c.m_uLimit);
        g_uPlayerCriticalFailureLimit = c.m_uLimit;
        ZrGroundsScreenRun grounds;
        ZrTrainingPassingComponent* passing = StartNewCareerPassing(grounds, ZrTrainingDrills::LEVEL_HARD);
        if (!passing)
            break;
        u32 falls = 0;
        u32 passes = 0;
        bool rolled = false;
        for (u32 i = 0; i < 8000 && passing->GetPassCount() < 12 && falls == 0; ++i) {
            grounds.Step();
            // Once the circle plays, each of its players rolls until he fails: critical only with the limit 0.
            if (!rolled && passing->GetCircleBall()) {
                rolled = true;
                for (const auto* circle : {&passing->GetOuterCircle(), &passing->GetInnerCircle()})
                    for (const ZrTrainingPassingComponent::CirclePlayer& member : *circle) {
                        auto* footballer = ZrRttiKindCast<ZrPlayerEntity>(member.m_pPlayer);
                        ZrPlayerTrainingTasksComponent* tasks = footballer->GetTrainingTasksComponent();
                        // A player too skilled to fail holds none.
                        bool failed = false;
                        for (u32 k = 0; k < 1000 && !failed; ++k)
                            failed = !tasks->RollPassingFailure();
                        EXPECT_EQ(tasks->IsCriticalFailure(), c.m_bFalls && failed);
                    }
            }
            if (passing->GetPassCount() == passes)
                continue;
            passes = passing->GetPassCount();
            for (const ZrTrainingPassingComponent::CirclePlayer& member : passing->GetOuterCircle()) {
                auto* footballer = ZrRttiKindCast<ZrPlayerEntity>(member.m_pPlayer);
                const ZrPlayerAiComponent* ai = footballer ? ZrPlayerEntity::GetPlayerAiComponent(footballer) : nullptr;
                if (!ai || ai->GetCurrentAction() != ZrLabel8("FALLBACKWARD"))
                    continue;
                ++falls;
                EXPECT_TRUE(footballer->GetTrainingTasksComponent()->IsCriticalFailure()) << "only a critical failure fells";
            }
        }
        EXPECT_TRUE(rolled && passes >= 1) << ZrTestLogText(ZrLogger::WARNING);
        EXPECT_EQ(falls > 0, c.m_bFalls) << "passes " << passes;
        ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
    }
    g_uPlayerCriticalFailureLimit = savedLimit;
}

// When a player leaves the running circle the others' rounds stop until the rebuilt circle starts again, and then
// run from its start.
TEST_F(TrainingWalkTest, AHardPassingCirclesLeaverStopsTheOthersRoundsUntilTheRebuiltCircleStarts)
{
    ZrSequenceManagerScope sequences;
    ZrTestFixedSeedsScope seeds(1);
    ZrGroundsScreenRun grounds;
    ZrTrainingPassingComponent* passing = StartNewCareerPassing(grounds, ZrTrainingDrills::LEVEL_HARD);
    if (!passing)
        return;
    const auto allTimed = [&]() {
        for (const auto& participant : passing->GetParticipants())
            if (participant.second == FLT_MAX)
                return false;
        return !passing->GetParticipants().empty();
    };
    // The circle plays once every player's round runs and a pass was kicked.
    for (u32 i = 0; i < 8000 && !(passing->GetPassCount() > 0 && allTimed()); ++i)
        grounds.Step();
    ASSERT_TRUE(allTimed()) << ZrTestLogText(ZrLogger::WARNING);
    ASSERT_GE(passing->GetParticipants().size(), 4u);
    ZrPlayerBaseEntity* leaver = passing->GetOuterCircle().back().m_pPlayer;
    ASSERT_TRUE(passing->RemovePlayer(leaver, true));
    for (const auto& participant : passing->GetParticipants()) {
        EXPECT_NE(participant.first, leaver);
        EXPECT_EQ(participant.second, FLT_MAX) << participant.first->GetName().CStr() << "'s round stopped";
    }
    EXPECT_EQ(passing->GetOuterCircle().size() + passing->GetInnerCircle().size(), passing->GetParticipants().size());
    // Rebuilt (with him back when fewer than four stayed), the circle starts again and every round runs from that
    // start.
    const f32 left = passing->GetLevelClock();
    if (passing->GetParticipants().size() < 4u) {
        ASSERT_TRUE(passing->AddPlayer(leaver, ZrLabel8()));
    }
    for (u32 i = 0; i < 8000 && !allTimed(); ++i)
        grounds.Step();
    ASSERT_TRUE(allTimed()) << ZrTestLogText(ZrLogger::WARNING);
    for (const auto& participant : passing->GetParticipants())
        EXPECT_GE(participant.second, left);
    ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
}

// Three passers at the light level: one full pair and one waiting alone; every 20 s of the level clock the pairs'
// first players move on one pair, so another player waits, never sooner.
TEST_F(TrainingWalkTest, ALightPassingPairWaitingAloneSeesTheFirstPlayersRotateEveryTwentySeconds)
{
    ZrSequenceManagerScope sequences;
    ZrGroundsScreenRun grounds;
    ASSERT_TRUE(grounds.LoadAndStepTwice());
    ZrLevel* level = grounds.m_kScreen->GetLevel();
    ZrTrainingPassingComponent* passing = StartWalkPassingSession(level, WALK_PLAN_LEVEL);
    ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(level);
    ASSERT_TRUE(passing && manager) << ZrTestLogText(ZrLogger::ERROR);
    for (u32 i = 0; i < 400 && passing->GetParticipants().size() < 4; ++i)
        grounds.Step();
    ASSERT_EQ(passing->GetParticipants().size(), 4u);
    // One of the second pair leaves: three stay.
    auto* leaver = ZrRttiKindCast<ZrPlayerEntity>(passing->GetPairs()[1].m_pSecond);
    ZrTrainingExercise* exercise = leaver ? manager->GetAssignedTrainingExerciseOfPlayer(leaver) : nullptr;
    ASSERT_TRUE(exercise);
    manager->UnassignPlayerFromTrainingExercise(leaver, exercise->GetTrainingExerciseId());
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    grounds.Step();
    ASSERT_EQ(passing->GetParticipants().size(), 3u);
    ASSERT_EQ(passing->GetPairs().size(), 2u);
    const auto waiting = [&]() {
        const ZrTrainingPassingComponent::Pair& pair = passing->GetPairs()[1];
        return pair.m_pSecond ? nullptr : pair.m_pFirst;
    };
    ZrPlayerBaseEntity* const alone = waiting();
    ASSERT_NE(alone, nullptr);
    ZrPlayerBaseEntity* const firstOfFull = passing->GetPairs()[0].m_pFirst;
    const f32 since = level->GetGameTimer()->GetSeconds();
    for (u32 i = 0; i < 20000 && waiting() == alone; ++i)
        grounds.Step();
    ASSERT_NE(waiting(), alone) << "a rotation";
    const f32 took = level->GetGameTimer()->GetSeconds() - since;
    EXPECT_GT(took, 0.0f);
    EXPECT_LE(took, 20.0f + 0.5f);
    EXPECT_EQ(passing->GetPairs()[0].m_pFirst, alone) << "the one who waited plays";
    EXPECT_EQ(waiting(), firstOfFull) << "the first pair's first player waits";
    // The next rotation comes 20 s later, not sooner.
    const f32 rotated = level->GetGameTimer()->GetSeconds();
    ZrPlayerBaseEntity* const second = waiting();
    for (u32 i = 0; i < 20000 && waiting() == second; ++i)
        grounds.Step();
    ASSERT_NE(waiting(), second);
    EXPECT_NEAR(level->GetGameTimer()->GetSeconds() - rotated, 20.0f, 0.5f);
    ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
}

// A light-level receiver whose return roll fails keeps the ball and runs on with it at his feet; his partner's call
// is answered only while he runs on (a partner standing with the ball is not asked), and the called pass leaves him.
TEST_F(TrainingWalkTest, ALightPassingReceiverWhoKeepsTheBallRunsOnWithItUntilHisPartnerCallsForIt)
{
    ZrSequenceManagerScope sequences;
    ZrTestFixedSeedsScope seeds(1);
    ZrGroundsScreenRun grounds;
    ZrTrainingPassingComponent* passing = StartNewCareerPassing(grounds, WALK_PLAN_LEVEL);
    if (!passing)
        return;
    namespace States = ZrMatchPlayerStates;
    const auto runningOn = [](ZrPlayerBaseEntity* player) {
        const ZrPlayerAiComponent* ai = player ? ZrPlayerEntity::GetPlayerAiComponent(ZrPlayerEntity::DynamicCast(player))
                                               : nullptr;
        return ai && ai->IsInFsmState(States::Ai(States::AI_CONTINUING_WITH_SPEED_AND_DIRECTION));
    };
    ZrPlayerBaseEntity* lastHolder = nullptr;
    bool lastRunningOn = false;
    u32 lastCalled = 0;
    u32 carried = 0;
    u32 calledLeft = 0;
    bool pending = false;
    for (u32 i = 0; i < 12000 && calledLeft < 2; ++i) {
        grounds.Step();
        if (passing->GetPairs().empty() || !passing->GetPairs()[0].m_spBall)
            continue;
        const ZrTrainingPassingComponent::Pair& pair = passing->GetPairs()[0];
        const ZrVec3 at = pair.m_spBall->GetTranslation();
        // A called pass leaves a holder who ran on with the ball, at the update after the call.
        if (passing->GetCalledPassCount() != lastCalled) {
            EXPECT_TRUE(lastRunningOn || runningOn(pair.m_pHolder)) << "the call found him running on";
            pending = true;
        } else if (pending && lastHolder && !pair.m_pHolder) {
            EXPECT_TRUE(lastRunningOn) << "the called pass left a receiver running on";
            pending = false;
            ++calledLeft;
        }
        lastCalled = passing->GetCalledPassCount();
        lastRunningOn = runningOn(pair.m_pHolder);
        if (lastRunningOn) {
            // The ball goes at his feet.
            EXPECT_LE(Flat(at, pair.m_pHolder->GetTranslation()), ZrTrainingPassingComponent::RECEIVE_REACH);
            ++carried;
        }
        lastHolder = pair.m_pHolder;
    }
    EXPECT_GE(passing->GetRunOnCount(), 2u) << "passes " << passing->GetPassCount();
    EXPECT_GE(calledLeft, 2u) << "called " << passing->GetCalledPassCount() << " run on " << passing->GetRunOnCount();
    EXPECT_GT(carried, 0u);
    EXPECT_EQ(passing->GetCalledPassCount(), passing->GetRunOnCount()) << "each answered once";

    // The call itself, at the next receiver running on: with him standing it is not answered, running on it is (the
    // pass his partner's call already asked for is taken back first).
    bool checked = false;
    for (u32 i = 0; i < 12000 && !checked; ++i) {
        grounds.Step();
        if (passing->GetPairs().empty())
            continue;
        auto& pair = const_cast<ZrTrainingPassingComponent::Pair&>(passing->GetPairs()[0]);
        if (!runningOn(pair.m_pHolder) || !pair.m_pReceiver)
            continue;
        pair.m_bPassDue = false;
        ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(ZrPlayerEntity::DynamicCast(pair.m_pHolder));
        ASSERT_TRUE(ai->RequestReadyPose());
        ASSERT_TRUE(ai->IsInFsmState(States::Ai(States::AI_READY_POSE)));
        const u32 called = passing->GetCalledPassCount();
        EXPECT_TRUE(passing->OnExerciseEvent(pair.m_pReceiver, ZrLabel8("PassingEventCallPass")));
        EXPECT_FALSE(pair.m_bPassDue) << "a standing holder is not asked";
        EXPECT_EQ(passing->GetCalledPassCount(), called);
        ASSERT_TRUE(ai->RequestContinue());
        EXPECT_TRUE(passing->OnExerciseEvent(pair.m_pReceiver, ZrLabel8("PassingEventCallPass")));
        EXPECT_TRUE(pair.m_bPassDue) << "one running on passes at the next update";
        EXPECT_EQ(passing->GetCalledPassCount(), called + 1);
        checked = true;
    }
    EXPECT_TRUE(checked);
    ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
}

// Each pass of the circle rolls its target's passing: on success his next target is chosen while the ball comes and
// he plays it there on receiving it; on failure he chooses on receiving it, and with every failure critical he holds
// the critical failure from then on (with none critical he never does).
TEST_F(TrainingWalkTest, AHardPassingCirclesTargetRollsHisPassingToPlayTheBallOnOrTakeItFirst)
{
    ZrSequenceManagerScope sequences;
    ZrTestFixedSeedsScope seeds(1);
    const u32 savedLimit = g_uPlayerCriticalFailureLimit;
    for (const u32 limit : {0u, 100u}) {
        SCOPED_TRACE(limit);
        g_uPlayerCriticalFailureLimit = limit;
        ZrGroundsScreenRun grounds;
        ZrTrainingPassingComponent* passing = StartNewCareerPassing(grounds, ZrTrainingDrills::LEVEL_HARD);
        if (!passing)
            break;
        u32 passes = 0;
        u32 receptions = 0;
        u32 playedOn = 0;
        u32 chosenOnReceipt = 0;
        u32 failedRolls = 0;
        ZrPlayerBaseEntity* noted = nullptr;
        for (u32 i = 0; i < 12000 && (playedOn < 2 || chosenOnReceipt < 2); ++i) {
            grounds.Step();
            if (passing->GetPassCount() != passes) {
                passes = passing->GetPassCount();
                EXPECT_EQ(passing->GetTargetRollCount(), passes) << "one roll a pass";
                noted = passing->GetNextTarget();
                ZrPlayerBaseEntity* target = passing->GetPassTarget();
                ASSERT_NE(target, nullptr);
                EXPECT_NE(noted, target) << "never his own target";
                auto* footballer = ZrRttiKindCast<ZrPlayerEntity>(target);
                if (!noted) {
                    ++failedRolls;
                    EXPECT_EQ(footballer->GetTrainingTasksComponent()->IsCriticalFailure(), limit == 0u);
                }
            }
            if (passing->GetReceptionCount() != receptions) {
                receptions = passing->GetReceptionCount();
                if (noted) {
                    EXPECT_EQ(passing->GetPassTarget(), noted) << "played on to the target chosen in flight";
                    ++playedOn;
                } else {
                    ++chosenOnReceipt;
                }
                EXPECT_EQ(passing->GetPlayedOnCount(), playedOn);
                noted = nullptr;
            }
        }
        EXPECT_GE(playedOn, 2u) << "passes " << passes << " receptions " << receptions;
        EXPECT_GE(chosenOnReceipt, 2u);
        EXPECT_GE(failedRolls, 1u);
        ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
    }
    g_uPlayerCriticalFailureLimit = savedLimit;
}
