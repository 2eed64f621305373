// The coach's walk on the club grounds of a new career, headless: placed on the clubhouse's door node and given the
// behaviour "WalkBetweenBuildings", his planner runs the game's "WalkTo" action, whose hooks walk him over the
// grounds' path graph to the canteen's door node and report his arrival.
#include "ai/ZrAiAgentSetupManager.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrGomapSchedule.h"
#include "ai/ZrPath3DManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "ai/ZrStaffAiComponents.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrLevel.h"
#include "core/ZrLibraryModule.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "club/squad/ZrUserSquadManager.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrMath.h"
#include "core/ZrRandomizer.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "engine/main/EnSystem.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/flow/ZrGameDirector.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/screens/ZrBtvScreen.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrGroundsPeopleFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSequenceManagerScope.h"
#include "tests/ZrTestBuildWorld.h"
#include "world/ZrPersonEntity.h"
#include "world/ZrStaffEntities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The walking people's behaviours as the game loads them with every other script.
class CoachWalkTest : public ZrGroundsPeopleFixture
{
protected:
    CoachWalkTest() : ZrGroundsPeopleFixture(u"Scripts\\Gameplay\\People") {}
};

f32 CoachWalkDistanceToSegment(const ZrVec3& p, const ZrVec3& a, const ZrVec3& b)
{
    const f32 dx = b.m_fX - a.m_fX, dy = b.m_fY - a.m_fY;
    const f32 length = dx * dx + dy * dy;
    f32 t = length > 0.0f ? ((p.m_fX - a.m_fX) * dx + (p.m_fY - a.m_fY) * dy) / length : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.m_fX - (a.m_fX + t * dx), p.m_fY - (a.m_fY + t * dy));
}

// The step sounds his animation asks for, by owner, handed on to the game's handler.
std::vector<const ZrComponentsTarget*> g_kCoachWalkSteps;
ZrPersonAnimationComponent::SoundHandler g_pfnCoachWalkSound = nullptr;

bool CoachWalkRecordSound(ZrComponentsTarget* owner, u32 sound, const char* name)
{
    if (sound == ZrPersonAnimationComponent::SOUND_START && name && std::strcmp(name, "sound_step") == 0)
        g_kCoachWalkSteps.push_back(owner);
    return g_pfnCoachWalkSound ? g_pfnCoachWalkSound(owner, sound, name) : false;
}

u32 CoachWalkStepsOf(const ZrComponentsTarget* owner)
{
    return u32(std::count(g_kCoachWalkSteps.begin(), g_kCoachWalkSteps.end(), owner));
}

// The door node of a building by the data's rule: the drop area nearest the building.
u16 CoachWalkDoorOf(ZrLevel* level, const char* building)
{
    ZrEntity* entity = ZrRttiKindCast<ZrEntity>(level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8(building)));
    if (!entity)
        return ZrPathNode::NO_NODE;
    return ZrPath3DManager::Get()->GetClosestDropPoint(entity->GetTranslation(), ZrPathGraph::FLAG_IS_DROP_AREA).m_uNode;
}
} // namespace

// The coach stands on the clubhouse's door node and is given "WalkBetweenBuildings": the "WalkTo" action's hooks send
// him to the canteen's door node along the path the path manager found. At every step he lies within 0.5 m of the
// path's polyline; the nodes that carry his id are exactly those he tagged, each marked used and near him, and those
// he left behind are released; he walks ("WALK") while moving and stands ("STANCE") once there, within his arrival
// distance; his planner was poked by the path's end and the action succeeded (its effect "AtCanteen" holds). His walk
// asks for a step sound at each footfall and none while he stands. Two runs of the same seed give the same
// positions bit for bit at every step, and the same steps.
TEST_F(CoachWalkTest, GivenWalkBetweenBuildingsTheCoachWalksFromTheClubhouseDoorToTheCanteenDoorAlongHisPathTwiceAlike)
{
    ZrSequenceManagerScope sequences;
    g_pfnCoachWalkSound = ZrPersonAnimationComponent::GetSoundHandler();
    ZrPersonAnimationComponent::SetSoundHandler(&CoachWalkRecordSound);
    struct RestoreSound
    {
        ~RestoreSound()
        {
            ZrPersonAnimationComponent::SetSoundHandler(g_pfnCoachWalkSound);
            g_kCoachWalkSteps.clear();
        }
    } restoreSound;
    std::vector<u32> stepCounts;
    const auto run = [&](std::vector<f32>& positions) {
        ZrRandomizer::SeedAll();
        ZrGroundsScreenRun grounds;
        ASSERT_TRUE(grounds.Load());
        ZrRefPtr<ZrPlaygroundTestScreen>& screen = grounds.m_kScreen;
        const auto step = [&]() { grounds.Step(); };
        ZrLevel* level = screen->GetLevel();
        ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
        ASSERT_TRUE(director);
        // The morning check makes the staff in the first frame.
        step();
        step();
        auto* coach = ZrRttiKindCast<ZrCoachEntity>(director->GetEntity(ZrLabel8("Coach")));
        ASSERT_TRUE(coach) << ZrTestLogText(ZrLogger::ERROR);
        ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(coach);
        ZrPersonAnimationComponent* animation = coach->GetAnimationComponent();
        ASSERT_TRUE(ai && animation && coach->GetGomap());
        const ZrPath3DManager* paths = ZrPath3DManager::Get();
        ASSERT_TRUE(paths && paths->IsInitialised());
        const ZrPathGraph& graph = *paths->GetPathGraph();
        const u16 clubhouse = CoachWalkDoorOf(level, "Clubhouse"), canteen = CoachWalkDoorOf(level, "Canteen");
        ASSERT_LT(clubhouse, graph.GetCapacity());
        ASSERT_LT(canteen, graph.GetCapacity());
        ASSERT_NE(clubhouse, canteen);
        const ZrVec3 start = graph.GetPosition(clubhouse), door = graph.GetPosition(canteen);

        // On the clubhouse's door, standing; then the behaviour.
        ai->Reset();
        coach->SetTranslation(start);
        step();
        const u32 pokes = coach->GetGomap()->GetPokeCount();
        coach->InitialiseGomap(ZrLabel8("WalkBetweenBuildings"));
        EXPECT_FALSE(coach->GetGomap()->HasStatusEffect(ZrLabel8("AtCanteen")));
        for (u32 i = 0; i < 25 && !ai->IsFollowingPath(); ++i)
            step();
        ASSERT_TRUE(ai->IsFollowingPath()) << "the action's Activate sent him" << ZrTestLogText(ZrLogger::ERROR);
        const std::vector<ZrPathNode::Point>* way = ai->GetCurrentPath();
        ASSERT_TRUE(way && way->size() >= 3u);
        EXPECT_EQ(way->back().m_vPosition.m_fX, door.m_fX);
        EXPECT_EQ(way->back().m_vPosition.m_fY, door.m_fY);
        std::vector<ZrVec3> line{coach->GetTranslation()};
        for (const ZrPathNode::Point& point : *way)
            line.push_back(point.m_vPosition);
        EXPECT_LT(std::hypot(line[0].m_fX - start.m_fX, line[0].m_fY - start.m_fY), 0.5f);

        const i32 self = i32(coach->m_uObjectId);
        const u32 stepsBefore = CoachWalkStepsOf(coach);
        u32 walkingSteps = 0;
        bool walked = false;
        std::vector<u32> everTagged;
        u32 steps = 0;
        for (; steps < 2500 && (ai->IsFollowingPath() || ai->WillFollowPath()); ++steps) {
            step();
            const ZrVec3 at = coach->GetTranslation();
            positions.insert(positions.end(), {at.m_fX, at.m_fY, at.m_fZ});
            if (!ai->IsFollowingPath())
                break;
            walked = walked || animation->GetCurrentAnimation() == ZrLabel8("WALK");
            walkingSteps += animation->GetCurrentAnimation() == ZrLabel8("WALK") ? 1u : 0u;
            f32 nearest = FLT_MAX;
            for (size_t k = 0; k + 1 < line.size(); ++k)
                nearest = std::fmin(nearest, CoachWalkDistanceToSegment(at, line[k], line[k + 1]));
            ASSERT_LT(nearest, 0.5f) << "step " << steps;
            // The nodes that carry his id are the ones he tagged, used and about him.
            for (u16 n = 0; n < graph.GetCapacity(); ++n) {
                bool tagged = false;
                for (const ZrPathNode::Point& point : ai->GetTaggedPoints())
                    tagged = tagged || point.m_uNavmeshIndex == n;
                ASSERT_EQ(graph.GetNodeOwner(n) == self, tagged) << "node " << n << " step " << steps;
                if (!tagged)
                    continue;
                EXPECT_TRUE(graph.GetNodeStatus(n) & ZrPathGraph::FLAG_CURRENTLY_USED) << n;
                const ZrVec3 node = graph.GetPosition(n);
                EXPECT_LT(std::hypot(node.m_fX - at.m_fX, node.m_fY - at.m_fY), 4.5f) << "node " << n;
                if (std::find(everTagged.begin(), everTagged.end(), n) == everTagged.end())
                    everTagged.push_back(n);
            }
        }
        ASSERT_FALSE(ai->IsFollowingPath()) << "he arrived within " << steps * ZR_GROUNDS_STEP << " s";
        EXPECT_TRUE(walked);
        EXPECT_GE(everTagged.size(), way ? 3u : 0u) << "he tagged the nodes along his way";
        const ZrVec3 at = coach->GetTranslation();
        EXPECT_LE(std::hypot(at.m_fX - door.m_fX, at.m_fY - door.m_fY), ai->GetArrivalDistance(ZrPersonAiComponent::WALK));
        // What he left behind is released: only nodes about the door stay his.
        for (const u32 n : everTagged) {
            const ZrVec3 node = graph.GetPosition(u16(n));
            if (std::hypot(node.m_fX - door.m_fX, node.m_fY - door.m_fY) > 4.5f) {
                EXPECT_NE(graph.GetNodeOwner(n), self) << "node " << n << " released behind him";
            }
        }
        // The path's end poked his planner; its next update saw the arrival and the action succeeded.
        EXPECT_GT(coach->GetGomap()->GetPokeCount(), pokes);
        for (u32 i = 0; i < 10; ++i) {
            step();
            const ZrVec3 now = coach->GetTranslation();
            positions.insert(positions.end(), {now.m_fX, now.m_fY, now.m_fZ});
        }
        EXPECT_EQ(animation->GetCurrentAnimation(), ZrLabel8("STANCE"));
        // Steps while he walked (two a cycle of his walk, a little over a second), none once he stands.
        const u32 stepsWalked = CoachWalkStepsOf(coach) - stepsBefore;
        const f32 walkedSeconds = f32(walkingSteps) * ZR_GROUNDS_STEP;
        EXPECT_GE(f32(stepsWalked), walkedSeconds * 1.5f) << walkedSeconds << " s walking";
        EXPECT_LE(f32(stepsWalked), walkedSeconds * 2.5f + 2.0f) << walkedSeconds << " s walking";
        const u32 stepsStanding = CoachWalkStepsOf(coach);
        for (u32 i = 0; i < 25; ++i)
            step();
        EXPECT_EQ(CoachWalkStepsOf(coach), stepsStanding) << "no step while he stands";
        stepCounts.push_back(stepsWalked);
        EXPECT_TRUE(ai->IsWaiting());
        EXPECT_TRUE(coach->GetGomap()->HasStatusEffect(ZrLabel8("AtCanteen"))) << ZrTestLogText(ZrLogger::ERROR);
        ASSERT_TRUE(screen->BeginUnload(true));
    };
    std::vector<f32> first, second;
    run(first);
    if (HasFatalFailure())
        return;
    run(second);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin(), [](f32 a, f32 b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    })) << "the same seed walks him alike bit for bit";
    ASSERT_EQ(stepCounts.size(), 2u);
    EXPECT_EQ(stepCounts[0], stepCounts[1]) << "and steps alike";
}

namespace
{
// The figures on the kit footballer: the first squad player on the grounds, the coach and the secretary.
struct KitFigureCase
{
    const char* m_pName;
    ZrEntity* (*m_pFind)(ZrLevel* level, ZrGameDirector* director);
    // Carried by his gait's root motion, else stepped along by his AI.
    bool m_bRootMotion;
};
const KitFigureCase kKitFigures[] = {
    {"squad player",
     [](ZrLevel* level, ZrGameDirector*) -> ZrEntity* {
         ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
         return squad && squad->GetNumPlayers() > 0 ? squad->GetPlayerAt(0) : nullptr;
     },
     false},
    {"coach", [](ZrLevel*, ZrGameDirector* director) { return director->GetEntity(ZrLabel8("Coach")); }, true},
    {"secretary", [](ZrLevel*, ZrGameDirector* director) { return director->GetEntity(ZrLabel8("Secretary")); },
     true},
};
} // namespace

// Each figure on the kit footballer, sent walking 6 m along +x without the path finder, walks that way and faces it:
// after 1.5 s his hips' left (left thigh less right thigh, the skeleton's +x at rest) lies a quarter turn left of +x
// and his toes stand ahead of his feet, both within 5 degrees of +x, as his entity's forward does. The coach and the
// physiotherapist walk by their gait's root motion, as the secretary does; the squad player is stepped by his AI.
TEST_F(CoachWalkTest, EachFigureOnTheKitFootballerWalkingAlongPlusXFacesPlusX)
{
    ZrSequenceManagerScope sequences;
    ZrRandomizer::SeedAll();
    ZrGroundsScreenRun grounds;
    ASSERT_TRUE(grounds.Load());
    ZrRefPtr<ZrPlaygroundTestScreen>& screen = grounds.m_kScreen;
    const auto step = [&](f32 seconds) {
        for (f32 t = 0.0f; t < seconds; t += ZR_GROUNDS_STEP)
            grounds.Step();
    };
    ZrLevel* level = screen->GetLevel();
    ZrGameDirector* director = ZrGameDirector::FindInLevel(level);
    ASSERT_TRUE(director);
    // The morning check makes the staff in the first frame.
    step(2.0f * ZR_GROUNDS_STEP);
    EXPECT_TRUE(ZrPhysioDocAiComponent().WalksByRootMotion());
    const u16 door = CoachWalkDoorOf(level, "Clubhouse");
    ASSERT_NE(door, ZrPathNode::NO_NODE);
    const ZrVec3 origin = ZrPath3DManager::Get()->GetPathGraph()->GetPosition(door);
    const f32 DEGREE = ZrMath::PI / 180.0f;
    f32 lane = 0.0f;
    for (const KitFigureCase& row : kKitFigures) {
        SCOPED_TRACE(row.m_pName);
        ZrEntity* figure = row.m_pFind(level, director);
        ASSERT_TRUE(figure) << ZrTestLogText(ZrLogger::ERROR);
        ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(figure);
        ASSERT_TRUE(ai);
        const ZrSceneGraphNode* nodes[4] = {
            figure->GetSceneGraphNode(ZrString8("Bip01 L Thigh")), figure->GetSceneGraphNode(ZrString8("Bip01 R Thigh")),
            figure->GetSceneGraphNode(ZrString8("Bip01 L Toe0")), figure->GetSceneGraphNode(ZrString8("Bip01 R Toe0"))};
        const ZrSceneGraphNode* feet[2] = {figure->GetSceneGraphNode(ZrString8("Bip01 L Foot")),
                                           figure->GetSceneGraphNode(ZrString8("Bip01 R Foot"))};
        ASSERT_TRUE(nodes[0] && nodes[1] && nodes[2] && nodes[3] && feet[0] && feet[1]);
        // His own lane, 3 m apart, clear of the others; his day held off and he stopped, facing as he was placed, so
        // only the test walks him.
        ZrGroundsHoldStill(figure);
        ASSERT_TRUE(ai->GoWait(true));
        step(0.5f);
        figure->SetRotation(ZrMat3::IDENTITY);
        ai->Reset();
        const ZrVec3 start(origin.m_fX, origin.m_fY + lane, origin.m_fZ);
        lane += 3.0f;
        figure->SetTranslation(start);
        step(ZR_GROUNDS_STEP);
        ASSERT_TRUE(ai->GoToPoint(ZrVec3(start.m_fX + 6.0f, start.m_fY, start.m_fZ), false, true,
                                  ZrPersonAiComponent::WALK, ZrPersonAiComponent::ADD_TARGET_NODE));
        step(1.5f);
        const ZrVec3 at = figure->GetTranslation();
        ZrPersonEntity* person = ZrRttiKindCast<ZrPersonEntity>(figure);
        ZrPersonAnimationComponent* animation = person ? person->GetAnimationComponent() : nullptr;
        ASSERT_TRUE(animation);
        EXPECT_EQ(animation->GetCurrentAnimation(), ZrLabel8("WALK")) << "he walks";
        EXPECT_EQ(animation->MovesByRootMotion(), row.m_bRootMotion);
        EXPECT_GT(at.m_fX - start.m_fX, 0.5f) << "he walked ahead";
        EXPECT_LT(std::fabs(at.m_fY - start.m_fY), 0.1f) << "not sideways";
        const ZrVec3 forward = figure->GetForward();
        EXPECT_LT(std::fabs(ZrAtan2(forward.m_fY, forward.m_fX)), 5.0f * DEGREE) << "his entity faces +x";
        const auto place = [](const ZrSceneGraphNode* node) { return node->GetWorldTransform().m_vTranslation; };
        const auto apart = [&](const ZrSceneGraphNode* a, const ZrSceneGraphNode* b) {
            const ZrVec3 p = place(a), q = place(b);
            return ZrVec3(p.m_fX - q.m_fX, p.m_fY - q.m_fY, p.m_fZ - q.m_fZ);
        };
        const ZrVec3 left = apart(nodes[0], nodes[1]);
        // His left a quarter turn left of his forward.
        EXPECT_LT(std::fabs(ZrAtan2(-left.m_fX, left.m_fY)), 5.0f * DEGREE)
            << "his hips face +x: left " << left.m_fX << "," << left.m_fY;
        const ZrVec3 leftToe = apart(nodes[2], feet[0]), rightToe = apart(nodes[3], feet[1]);
        const ZrVec3 toes(leftToe.m_fX + rightToe.m_fX, leftToe.m_fY + rightToe.m_fY, 0.0f);
        EXPECT_LT(std::fabs(ZrAtan2(toes.m_fY, toes.m_fX)), 5.0f * DEGREE)
            << "his toes point along +x: " << toes.m_fX << "," << toes.m_fY;
        ASSERT_TRUE(ai->GoWait(true));
        step(0.5f);
    }
    ASSERT_TRUE(screen->BeginUnload(true));
}
