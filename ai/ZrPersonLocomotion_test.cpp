// Person locomotion tests: the mobile AI's paths, tags, zone and teleport queries; the person AI's request rule,
// pause and speed labels; arrival, the exact approach's turns, facing and the walk slowing where the way is held; and
// a person walking a searched path over a small grid of the path graph, tagging the nodes under him and releasing
// them behind him. Most test people have no accumulation root, so their AI steps them along at the walk's database
// speed; one with a skeleton, his AI attached before his animation, is moved by his walk's root motion.
#include "ai/ZrPersonAiComponent.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrPath3DManager.h"
#include "ai/ZrPathFindingComponent.h"
#include "ai/ZrVehicleAiComponent.h"
#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrMath.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "engine/main/EnSystem.h"
#include "game/flow/ZrGameDirector.h"
#include "engine/main/EnMatrix3.h"
#include "engine/main/EnNode.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrScriptManager.h"
#include "rtti/ZrScriptObject.h"
#include "scene/ZrModel.h"
#include "scene/ZrTransform.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrPathGraphFixtures.h"
#include "tests/ZrPersonAnimationTestData.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrPersonAnimationHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace PersonLocomotionTests
{
using AI = ZrPersonAiComponent;
using Point = ZrPathNode::Point;

constexpr f32 STEP = 0.04f;
constexpr u32 COLUMNS = 6;
constexpr u32 ROWS = 4;
constexpr f32 SPACING = 2.0f;

const char* g_pcGender = "Men";
bool DescribePerson(const ZrComponentsTarget*, ZrPersonAnimationOwner& out)
{
    out.m_bAgent = true;
    out.m_bPerson = true;
    out.m_kGender = ZrLabel8(g_pcGender);
    out.m_kGroups = {ZrLabel8("People")};
    return true;
}

// A grid of person and vehicle nodes 2 m apart with 8-neighbour links, node c + r x COLUMNS at (2c, 2r).
ZrPathGraph Grid()
{
    return ZrFixtureGridGraph(COLUMNS, ROWS, SPACING,
                              ZrPathGraph::FLAG_WALKABLE_BY_PERSON | ZrPathGraph::FLAG_WALKABLE_BY_VEHICLE);
}

f32 DistanceToSegment(const ZrVec3& p, const ZrVec3& a, const ZrVec3& b)
{
    const f32 abx = b.m_fX - a.m_fX, aby = b.m_fY - a.m_fY;
    const f32 length2 = abx * abx + aby * aby;
    f32 t = length2 > 0.0f ? ((p.m_fX - a.m_fX) * abx + (p.m_fY - a.m_fY) * aby) / length2 : 0.0f;
    t = std::fmax(0.0f, std::fmin(1.0f, t));
    const f32 dx = a.m_fX + abx * t - p.m_fX, dy = a.m_fY + aby * t - p.m_fY;
    return std::sqrt(dx * dx + dy * dy);
}

class PersonLocomotionTest : public ::testing::Test
{
protected:
    explicit PersonLocomotionTest(bool walkRootMotion = false) : m_kData(walkRootMotion) {}
    void SetUp() override
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ZrRandomizer::SeedAll();
        m_kOldQuery = ZrPersonAnimationComponent::GetOwnerQuery();
        ZrPersonAnimationComponent::SetOwnerQuery(&DescribePerson);
        g_pcGender = "Men";
        ZrPath3DManager::Destroy();
        ASSERT_TRUE(ZrPath3DManager::Create());
        ZrPath3DManager::Get()->LoadGraph(Grid(), ZrMat3::IDENTITY, ZrVec3(0.0f, 0.0f, 0.0f));
        m_kLevel = ZrRefPtr<ZrLevel>(new ZrLevel());
        m_kDirector = ZrRefPtr<ZrGameDirector>(new ZrGameDirector());
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kDirector.Get()));
    }
    void TearDown() override
    {
        for (Person& person : m_kPeople) {
            person.m_kAnimation->Deactivate();
            // A cumulative manager's accumulating handler leaves the root with it.
            if (person.m_kManager && person.m_kManager->IsCumulative())
                person.m_kAgent->ReleaseControllerManager();
            person.m_kAgent->DetachAllComponents(true);
            person.m_kAgent->SetControllerManager(nullptr);
        }
        m_kPeople.clear();
        m_kLevel->DetachAllComponents(false);
        m_kLevel->DetachAllActivities();
        m_kDirector = ZrRefPtr<ZrGameDirector>();
        m_kLevel = ZrRefPtr<ZrLevel>();
        ZrPath3DManager::Destroy();
        ZrPersonAnimationComponent::SetOwnerQuery(m_kOldQuery);
        ZrRandomizer::ShutdownAll();
    }

    struct Person
    {
        ZrRefPtr<ZrAiAgentEntity> m_kAgent;
        ZrRefPtr<ZrEngineControllerManager> m_kManager;
        ZrRefPtr<ZrPersonAnimationComponent> m_kAnimation;
        ZrRefPtr<AI> m_kAi;
    };

    // A person of the level standing at the point facing +x, with his path finder, animation and AI.
    Person& MakePerson(const ZrVec3& at, bool animated = true)
    {
        Person person;
        person.m_kAgent = new ZrAiAgentEntity();
        person.m_kAgent->SetName(ZrString8((std::string("Person") + std::to_string(m_kPeople.size())).c_str()));
        ZrRefPtr<ZrModel> model(new ZrModel());
        person.m_kAgent->SetSceneObject(model.Get());
        person.m_kAgent->SetTranslation(at);
        EXPECT_TRUE(m_kDirector->AttachEntityToDefaultActivity(person.m_kAgent.Get(), person.m_kAgent->GetGroups()));
        if (!ZrRttiKindCast<ZrPathFindingComponent>(
                person.m_kAgent->GetComponentByRtti(ZrPathFindingComponent::GetStaticRtti()))) {
            EXPECT_TRUE(person.m_kAgent->AttachComponent(new ZrPathFindingComponent()));
        }
        person.m_kManager = new ZrEngineControllerManager(person.m_kAgent.Get(), nullptr, false, 0.0f);
        person.m_kAgent->SetControllerManager(person.m_kManager.Get());
        person.m_kAnimation = new ZrPersonAnimationComponent();
        EXPECT_TRUE(person.m_kAgent->AttachComponent(person.m_kAnimation.Get()));
        person.m_kAi = new AI();
        EXPECT_TRUE(person.m_kAgent->AttachComponent(person.m_kAi.Get()));
        EXPECT_EQ(person.m_kAnimation->Activate(), animated);
        m_kPeople.push_back(person);
        return m_kPeople.back();
    }

    // One step of the level: the manager, the animation, then the AI.
    void Step(Person& person, f32 delta = STEP)
    {
        m_kContext.SetUpdateTimeDelta(delta);
        m_kContext.SetUpdateTime(m_kContext.GetUpdateTime() + delta);
        person.m_kManager->Update(m_kContext);
        person.m_kAnimation->Update(m_kContext);
        person.m_kAi->Update(m_kContext);
    }

    static ZrVec3 Direction(f32 degrees)
    {
        const f32 a = degrees * 3.14159265f / 180.0f;
        return ZrVec3(std::cos(a), std::sin(a), 0.0f);
    }

    const ZrPathGraph& Graph() const { return *ZrPath3DManager::Get()->GetPathGraph(); }

    ZrPersonAnimationTestData m_kData;
    ZrPersonAnimationComponent::OwnerQuery m_kOldQuery = nullptr;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrGameDirector> m_kDirector;
    std::vector<Person> m_kPeople;
    ZrUpdateContext m_kContext;
};

//-----------------------------------------------------------------------------
// The mobile AI
//-----------------------------------------------------------------------------

TEST_F(PersonLocomotionTest, PathsKeepTheirPointsByTheSearchTheAgentAndTheMode)
{
    Person& p = MakePerson(ZrVec3(0.0f, 0.0f, 0.0f));
    AI& ai = *p.m_kAi;
    std::vector<Point> path;

    // Without path finding: the bare target.
    ZrSettings::SetBoolUnsafe("ZR_GAME_DISABLE_PATHFINDING", true);
    ASSERT_TRUE(ai.ComputePathToPoint(path, ZrVec3(8.0f, 4.0f, 0.0f), true, AI::ADD_TARGET_NODE));
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0].m_uNavmeshIndex, 0xFFFFu);
    EXPECT_EQ(path[0].m_vPosition.m_fX, 8.0f);
    ZrSettings::SetBoolUnsafe("ZR_GAME_DISABLE_PATHFINDING", false);

    // A search of one point: the node twice, the second at the target.
    path.clear();
    ai.ComputePathToPoint(path, ZrVec3(0.3f, 0.2f, 0.0f), true, AI::ADD_TARGET_NODE);
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0].m_uNavmeshIndex, 0u);
    EXPECT_EQ(path[1].m_uNavmeshIndex, 0u);
    EXPECT_EQ(path[1].m_vPosition.m_fX, 0.3f);

    // Several points: as searched with DO_NOT_ADD_TARGET_NODE, else ending at the target with the last node's index.
    ZrPathFindingComponent* finder = ai.GetPathFindingComponent();
    ASSERT_NE(finder, nullptr);
    std::vector<Point> raw;
    bool reached = false;
    ASSERT_TRUE(finder->FindPath(raw, ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(8.3f, 4.0f, 0.0f),
                                 false, 0, false, &reached));
    ASSERT_GE(raw.size(), 3u);
    std::vector<Point> searched;
    ai.ComputePathToPoint(searched, ZrVec3(8.3f, 4.0f, 0.0f), true, AI::DO_NOT_ADD_TARGET_NODE);
    ASSERT_EQ(searched.size(), raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
        EXPECT_EQ(searched[i].m_uNavmeshIndex, raw[i].m_uNavmeshIndex) << i;
    path.clear();
    ai.ComputePathToPoint(path, ZrVec3(8.3f, 4.0f, 0.0f), true, AI::ADD_TARGET_NODE);
    EXPECT_EQ(path.back().m_vPosition.m_fX, 8.3f);
    EXPECT_EQ(path.back().m_uNavmeshIndex, raw.back().m_uNavmeshIndex);

    // A vehicle drops the node under its start and gets no target.
    ZrRefPtr<ZrAiAgentEntity> car(new ZrAiAgentEntity());
    ZrRefPtr<ZrModel> model(new ZrModel());
    car->SetSceneObject(model.Get());
    ASSERT_TRUE(car->AttachComponent(new ZrPathFindingComponent()));
    ZrRefPtr<ZrVehicleAiComponent> vehicle(new ZrVehicleAiComponent());
    ASSERT_TRUE(car->AttachComponent(vehicle.Get()));
    std::vector<Point> driven;
    vehicle->ComputePathToPoint(driven, ZrVec3(8.3f, 4.0f, 0.0f), true, AI::ADD_TARGET_NODE);
    std::vector<Point> full;
    ZrPathFindingComponent* carFinder = vehicle->GetPathFindingComponent();
    ASSERT_NE(carFinder, nullptr);
    ASSERT_TRUE(carFinder->FindPath(full, ZrVec3(0.0f, 0.0f, 0.0f), car->GetLeft(), ZrVec3(8.3f, 4.0f, 0.0f), false, 1,
                                 true, &reached));
    ASSERT_GE(full.size(), 2u);
    ASSERT_EQ(driven.size(), full.size() - 1);
    EXPECT_EQ(driven.front().m_uNavmeshIndex, full[1].m_uNavmeshIndex);
    EXPECT_EQ(driven.back().m_vPosition.m_fX, full.back().m_vPosition.m_fX) << "no target point";
    car->DetachAllComponents(true);
}

TEST_F(PersonLocomotionTest, ZoneQueriesBlockedPathsAndTeleports)
{
    Person& p = MakePerson(ZrVec3(2.1f, 2.0f, 0.0f));
    AI& ai = *p.m_kAi;
    const ZrPath3DManager& manager = *ZrPath3DManager::Get();
    const i32 self = i32(p.m_kAgent->m_uObjectId);
    const u16 near = u16(1 + COLUMNS);

    EXPECT_TRUE(ai.IsZoneAroundTranslationAvailable(ZrPathGraph::FLAG_CURRENTLY_USED, 1.0f));
    manager.SetNodeFlag(near, ZrPathGraph::FLAG_CURRENTLY_USED, true);
    manager.SetNodeOwner(near, self);
    EXPECT_TRUE(ai.IsZoneAroundTranslationAvailable(ZrPathGraph::FLAG_CURRENTLY_USED, 1.0f)) << "his own node";
    manager.SetNodeOwner(near, self + 1);
    EXPECT_FALSE(ai.IsZoneAroundTranslationAvailable(ZrPathGraph::FLAG_CURRENTLY_USED, 1.0f));
    EXPECT_TRUE(ai.IsZoneAroundTranslationAvailable(ZrPathGraph::FLAG_IS_CAR_PEDESTRANT_CHECK, 1.0f))
        << "a node missing the mask";
    manager.SetNodeFlag(near, ZrPathGraph::FLAG_CURRENTLY_USED, false);
    manager.ClearNodeOwner(near);

    // Waiting, his path is empty: nothing is blocked and nothing tagged.
    ASSERT_TRUE(ai.IsWaiting());
    EXPECT_FALSE(ai.IsPathBlocked(1.0f, 1.0f));
    EXPECT_TRUE(ai.GetTaggedPoints().empty());
    for (u32 i = 0; i < COLUMNS * ROWS; ++i)
        EXPECT_EQ(Graph().GetNodeOwner(i), ZrPathGraph::NO_OWNER) << i;

    ai.TeleportToNearestNavMeshNode(ZrLabel8("Walkable"));
    EXPECT_EQ(p.m_kAgent->GetTranslation().m_fX, 2.0f);
    ai.TeleportToNearestNavMeshNode(ZrLabel8("Elsewhere"));
    const ZrVec3 at = p.m_kAgent->GetTranslation();
    EXPECT_EQ(at.m_fX, 0.0f);
    EXPECT_EQ(at.m_fY, 0.0f);
    EXPECT_EQ(at.m_fZ, 0.0f);
}

//-----------------------------------------------------------------------------
// The person AI's state machine
//-----------------------------------------------------------------------------

TEST_F(PersonLocomotionTest, TheRequestRuleThePauseAndTheSpeedLabels)
{
    Person& p = MakePerson(ZrVec3(0.0f, 0.0f, 0.0f));
    AI& ai = *p.m_kAi;
    EXPECT_FALSE(ai.IsBusy()) << "waiting";
    ai.EnterStateNow(AI::UserControlledState(), AI::PersonStateData());
    EXPECT_FALSE(ai.IsBusy()) << "user controlled";
    ai.EnterStateNow(AI::WaitState(), AI::PersonStateData());

    // Unlocked "wait": a request that is not immediate starts at once.
    ASSERT_TRUE(ai.GoToPoint(ZrVec3(8.0f, 0.0f, 0.0f), true, false, AI::WALK, AI::ADD_TARGET_NODE));
    EXPECT_TRUE(ai.IsFollowingPath());
    EXPECT_TRUE(ai.IsBusy());
    // Busy: a second request queues; a third applies the second and queues itself.
    ASSERT_TRUE(ai.RequestState(AI::DialogueModeState(), AI::PersonStateData(), false));
    EXPECT_TRUE(ai.IsFollowingPath());
    EXPECT_EQ(ai.GetNextFsmState(), &AI::DialogueModeState());
    ASSERT_TRUE(ai.RequestState(AI::XmlLoadedState(), AI::PersonStateData(), false));
    EXPECT_TRUE(ai.IsInDialogueMode());
    EXPECT_EQ(ai.GetNextFsmState(), &AI::XmlLoadedState());
    // Locked with a busy pending state: refused.
    ai.SetCurrentStateLocked(true);
    EXPECT_FALSE(ai.RequestState(AI::DialogueModeState(), AI::PersonStateData(), false));
    EXPECT_TRUE(ai.IsInDialogueMode());

    // Paused: only the clock moves.
    const ZrVec3 before = p.m_kAgent->GetTranslation();
    const f32 frame = ai.GetFrameTime();
    m_kContext.SetUpdateTime(7.5f);
    m_kContext.SetUpdateTimeDelta(0.0f);
    ai.Update(m_kContext);
    EXPECT_EQ(ai.GetGameTime(), 7.5f);
    EXPECT_EQ(ai.GetFrameTime(), frame);
    EXPECT_TRUE(ai.IsInDialogueMode());
    EXPECT_EQ(p.m_kAgent->GetTranslation().m_fX, before.m_fX);

    EXPECT_EQ(AI::SpeedFromMovementState(ZrLabel8("flying")), u32(AI::STANCE));
    EXPECT_EQ(AI::SpeedFromMovementState(ZrLabel8("walking_backward")), u32(AI::WALK_BACKWARD));
    EXPECT_EQ(AI::GetMovementStateLabel(AI::RUN_SIDE_RIGHT), ZrLabel8("running_side_right"));
    // Unset points are refused.
    EXPECT_FALSE(ai.GoToPoint(ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX), true, true, AI::WALK, AI::ADD_TARGET_NODE));
}

//-----------------------------------------------------------------------------
// Locomotion
//-----------------------------------------------------------------------------

TEST_F(PersonLocomotionTest, ArrivalSpeedsAndFacing)
{
    struct Case
    {
        const char* m_pcGender;
        u32 m_uSpeed;
        f32 m_fArrival;
        const char* m_pcGait;
    };
    for (const Case& c : {Case{"Men", AI::WALK, 0.4f, "WALK"}, Case{"Men", AI::RUN, 1.2f, "RUN"},
                          Case{"Women", AI::SPRINT, 0.4f, "WALK"}, Case{"Men", AI::STANCE, 0.2f, "STANCE"}}) {
        SCOPED_TRACE(std::string(c.m_pcGender) + " " + c.m_pcGait);
        g_pcGender = c.m_pcGender;
        // The test data animates men only: a woman's request is seen as the walk it asks for.
        const bool man = std::string(c.m_pcGender) == "Men";
        Person& p = MakePerson(ZrVec3(0.0f, 0.0f, 0.0f), man);
        AI& ai = *p.m_kAi;
        EXPECT_FLOAT_EQ(ai.GetArrivalDistance(c.m_uSpeed), c.m_fArrival);
        const u32 gaits = p.m_kAnimation->GetGaitPlayCount();
        ai.PlaySpeedAnimation(c.m_uSpeed);
        if (man)
            EXPECT_EQ(p.m_kAnimation->GetCurrentAnimation(), ZrLabel8(c.m_pcGait));
        else
            EXPECT_EQ(p.m_kAnimation->GetGaitPlayCount(), gaits + 1) << "the walk, not the sprint";
    }
    g_pcGender = "Men";

    // A point within the arrival distance, off to the left: reached on the first step, not turned to.
    Person& p = MakePerson(ZrVec3(2.0f, 2.0f, 0.0f));
    AI& ai = *p.m_kAi;
    const ZrVec3 forward = p.m_kAgent->GetForward();
    ASSERT_TRUE(ai.GoToPoint(ZrVec3(2.0f, 2.3f, 0.0f), false, true, AI::WALK, AI::ADD_TARGET_NODE));
    Step(p);
    EXPECT_TRUE(ai.GetStateData().m_kPath.empty()) << "reached";
    Step(p);
    EXPECT_TRUE(ai.IsWaiting());
    EXPECT_EQ(p.m_kAgent->GetForward().m_fX, forward.m_fX);
    EXPECT_EQ(p.m_kAgent->GetForward().m_fY, forward.m_fY);

    EXPECT_TRUE(ai.IsFacingCurrentTargetToDir(0.1f)) << "no target is facing";
}

TEST_F(PersonLocomotionTest, TheExactApproachTurnsPastAnEighthOfPiAndOtherwiseCorrectsTheHeadingInPlace)
{
    struct Case
    {
        f32 m_fDegrees;
        bool m_bTurnPlays;
    };
    for (const Case& c : {Case{30.0f, true}, Case{20.0f, false}}) {
        SCOPED_TRACE(c.m_fDegrees);
        Person& p = MakePerson(ZrVec3(4.0f, 2.0f, 0.0f));
        AI& ai = *p.m_kAi;
        const ZrVec3 direction = Direction(c.m_fDegrees);
        ASSERT_TRUE(ai.GoToExactPoint(ZrVec3(4.1f, 2.0f, 0.0f), direction, false, true, AI::WALK,
                                      AI::ADD_TARGET_NODE));
        bool turned = false;
        for (u32 i = 0; i < 100 && !ai.IsWaiting(); ++i) {
            Step(p);
            turned = turned || p.m_kAnimation->GetCurrentAnimation() == ZrLabel8("TURN90LEFT");
        }
        EXPECT_EQ(turned, c.m_bTurnPlays);
        if (c.m_bTurnPlays)
            continue;
        ASSERT_TRUE(ai.IsWaiting()) << "placed";
        EXPECT_NEAR(p.m_kAgent->GetTranslation().m_fX, 4.1f, 1e-5f);
        EXPECT_NEAR(ai.GetAngleToDirection(direction), 0.0f, 0.02f) << "the final placement turns him";
    }
}

TEST_F(PersonLocomotionTest, AHeldWaySlowsTheWalkToSevenTenthsAndAFreeOneBringsItBackToExactlyOne)
{
    Person& p = MakePerson(ZrVec3(0.0f, 0.0f, 0.0f));
    AI& ai = *p.m_kAi;
    const ZrPath3DManager& manager = *ZrPath3DManager::Get();
    ASSERT_TRUE(ai.GoToPoint(ZrVec3(10.0f, 0.0f, 0.0f), true, true, AI::WALK, AI::ADD_TARGET_NODE));
    ASSERT_TRUE(ai.HasMultiPointPath());
    // Another person holds the node after the one he stands on; the first pass tags his own node only.
    manager.SetNodeFlag(1, ZrPathGraph::FLAG_CURRENTLY_USED, true);
    manager.SetNodeOwner(1, i32(p.m_kAgent->m_uObjectId) + 100);
    ai.SetStepTimes(ai.GetGameTime() + STEP, STEP);
    ASSERT_TRUE(ai.UpdateFollowPath());
    EXPECT_EQ(ai.GetWalkSpeedAdjustment(), 0.0f);
    for (u32 i = 0; i < 15; ++i) {
        ai.SetStepTimes(ai.GetGameTime() + STEP, STEP);
        ASSERT_TRUE(ai.UpdateFollowPath());
    }
    EXPECT_FLOAT_EQ(ai.GetWalkSpeedAdjustment(), -0.3f);
    EXPECT_FLOAT_EQ(p.m_kAnimation->GetWalkParameter(), -0.3f) << "the walk at 0.7 of its frequency";
    manager.SetNodeFlag(1, ZrPathGraph::FLAG_CURRENTLY_USED, false);
    manager.ClearNodeOwner(1);
    for (u32 i = 0; i < 20; ++i) {
        ai.SetStepTimes(ai.GetGameTime() + STEP, STEP);
        ai.UpdateFollowPath();
    }
    EXPECT_EQ(ai.GetWalkSpeedAdjustment(), 0.0f);
    EXPECT_EQ(ai.GetWalkSpeedAdjustmentStep(), 0.0f);
    EXPECT_EQ(p.m_kAnimation->GetWalkParameter(), 0.0f) << "frequency 1.0 again";
}

// Put down by the cursor, he lands, stands and claims the nearest node when it lies within the claim distance.
TEST_F(PersonLocomotionTest, ADroppedPersonLandsStandsAndClaimsTheNearestNodeOnlyWhenItIsNearEnough)
{
    struct Case
    {
        ZrVec3 m_kAt;
        u32 m_uClaimed;
    };
    for (const Case& c : {Case{ZrVec3(2.3f, 2.0f, 0.0f), u32(1 + COLUMNS)}, Case{ZrVec3(3.0f, 3.0f, 0.0f), 0xFFFFFFFFu}}) {
        SCOPED_TRACE(c.m_uClaimed);
        Person& p = MakePerson(c.m_kAt);
        AI& ai = *p.m_kAi;
        ai.StartCarried();
        EXPECT_TRUE(ai.IsCarried());
        EXPECT_TRUE(ai.IsBusy());
        ai.SetDropPoint(0.0f, 1 + COLUMNS);
        EXPECT_FALSE(ai.IsCarried());
        for (u32 i = 0; i < 100 && !ai.IsWaiting(); ++i)
            Step(p);
        ASSERT_TRUE(ai.IsWaiting()) << "he stands again and waits for his planner's next target";
        EXPECT_EQ(ai.GetClaimedDropNode(), c.m_uClaimed);
        if (c.m_uClaimed != 0xFFFFFFFFu) {
            EXPECT_EQ(Graph().GetNodeOwner(c.m_uClaimed), i32(p.m_kAgent->m_uObjectId));
            EXPECT_TRUE(Graph().GetNodeStatus(c.m_uClaimed) & ZrPathGraph::FLAG_CURRENTLY_USED);
            ai.ClearGraphTaggedNodes();
            EXPECT_EQ(Graph().GetNodeOwner(c.m_uClaimed), ZrPathGraph::NO_OWNER) << "released with his tags";
        }
    }
}

//-----------------------------------------------------------------------------
// A walk along a searched path
//-----------------------------------------------------------------------------

TEST_F(PersonLocomotionTest, APersonWalksTheSearchedPathTaggingTheNodesUnderHimAndStandsAtItsEnd)
{
    Person& p = MakePerson(ZrVec3(0.0f, 0.0f, 0.0f));
    AI& ai = *p.m_kAi;
    const i32 self = i32(p.m_kAgent->m_uObjectId);
    const ZrVec3 target(10.0f, 6.0f, 0.0f);
    ASSERT_TRUE(ai.GoToPoint(target, true, false, AI::WALK, AI::ADD_TARGET_NODE));
    ASSERT_TRUE(ai.IsFollowingPath());
    // The polyline he must keep to: his start, then the path's points.
    std::vector<ZrVec3> line{p.m_kAgent->GetTranslation()};
    for (const Point& point : ai.GetStateData().m_kPath)
        line.push_back(point.m_vPosition);
    ASSERT_GE(line.size(), 4u);
    EXPECT_EQ(line.back().m_fX, target.m_fX);

    bool walked = false;
    std::vector<u32> everTagged;
    for (u32 i = 0; i < 1000 && !ai.IsWaiting(); ++i) {
        Step(p);
        walked = walked || p.m_kAnimation->GetCurrentAnimation() == ZrLabel8("WALK");
        const ZrVec3 at = p.m_kAgent->GetTranslation();
        if (i % 12 == 0 && !ai.IsWaiting()) {
            f32 nearest = FLT_MAX;
            for (size_t k = 0; k + 1 < line.size(); ++k)
                nearest = std::fmin(nearest, DistanceToSegment(at, line[k], line[k + 1]));
            EXPECT_LT(nearest, 0.5f) << "step " << i;
        }
        // Exactly the tagged nodes are his, each marked used.
        for (u32 n = 0; n < COLUMNS * ROWS; ++n) {
            bool tagged = false;
            for (const Point& point : ai.GetTaggedPoints())
                tagged = tagged || point.m_uNavmeshIndex == n;
            ASSERT_EQ(Graph().GetNodeOwner(n) == self, tagged) << "node " << n << " step " << i;
            if (tagged) {
                EXPECT_TRUE(Graph().GetNodeStatus(n) & ZrPathGraph::FLAG_CURRENTLY_USED);
                if (std::find(everTagged.begin(), everTagged.end(), n) == everTagged.end())
                    everTagged.push_back(n);
            }
        }
    }
    ASSERT_TRUE(ai.IsWaiting()) << "arrived";
    EXPECT_TRUE(walked);
    EXPECT_GE(everTagged.size(), 3u) << "he tagged the nodes ahead of him as he went";
    const ZrVec3 at = p.m_kAgent->GetTranslation();
    EXPECT_LE(std::hypot(at.m_fX - target.m_fX, at.m_fY - target.m_fY), ai.GetArrivalDistance(AI::WALK));
    Step(p);
    EXPECT_EQ(p.m_kAnimation->GetCurrentAnimation(), ZrLabel8("STANCE"));
    // Only the node he stands on stays his.
    ASSERT_EQ(ai.GetTaggedPoints().size(), 1u);
    EXPECT_EQ(ai.GetTaggedPoints()[0].m_uNavmeshIndex, u32(5 + 3 * COLUMNS));
    EXPECT_TRUE(ai.IsAtEndOfCurrentPath(0.0f));
}

// Two runs of one walk give the same positions bit for bit at every step.
TEST_F(PersonLocomotionTest, TheSameWalkTwiceGivesTheSamePositionsBitForBit)
{
    std::vector<ZrVec3> runs[2];
    for (std::vector<ZrVec3>& run : runs) {
        m_kContext.SetUpdateTime(0.0f);
        Person& p = MakePerson(ZrVec3(0.0f, 6.0f, 0.0f));
        ASSERT_TRUE(p.m_kAi->GoToPoint(ZrVec3(10.0f, 0.5f, 0.0f), true, true, AI::WALK, AI::ADD_TARGET_NODE));
        for (u32 i = 0; i < 400 && !p.m_kAi->IsWaiting(); ++i) {
            Step(p);
            run.push_back(p.m_kAgent->GetTranslation());
        }
        p.m_kAi->ClearGraphTaggedNodes();
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i) {
        ASSERT_EQ(runs[0][i].m_fX, runs[1][i].m_fX) << i;
        ASSERT_EQ(runs[0][i].m_fY, runs[1][i].m_fY) << i;
    }
}

//-----------------------------------------------------------------------------
// The script surface
//-----------------------------------------------------------------------------

// Each script call of the person AI, made from Lua on a man at the origin facing +x with a bench (an entity of the
// level named "Bench" at (8, 4), its node "D_Bip01_Ground" 1 m along +y from it and turned a quarter): what it
// answers, the line it logs, and what it leaves behind.
TEST_F(PersonLocomotionTest, EachScriptCallAnswersLogsAndLeavesWhatItsTableRowSays)
{
    Person& p = MakePerson(ZrVec3(0.0f, 0.0f, 0.0f));
    AI& ai = *p.m_kAi;
    ZrRefPtr<ZrAiAgentEntity> bench(new ZrAiAgentEntity());
    bench->SetName(ZrString8("Bench"));
    ZrRefPtr<ZrModel> model(new ZrModel());
    bench->SetSceneObject(model.Get());
    bench->SetTranslation(ZrVec3(8.0f, 4.0f, 0.0f));
    auto* root = EnDynamicCast<EnNode>(bench->GetSceneGraphRoot()->GetEngineObject());
    ASSERT_TRUE(root);
    auto* ground = new EnNode;
    ground->SetName(EnFixedString("D_Bip01_Ground"));
    ground->SetTranslate(EnPoint3(0.0f, 1.0f, 0.0f));
    EnMatrix3 quarter;
    quarter.MakeRotation(1.57079633f, 0.0f, 0.0f, 1.0f);
    ground->SetRotate(quarter);
    root->AttachChild(ground);
    ASSERT_TRUE(m_kDirector->AttachEntityToDefaultActivity(bench.Get(), bench->GetGroups()));

    const char* const script =
        "function GoToNothing(ai, other) return ai:GoToObject(nil, true, true, 0, 0) end\n"
        "function GoToBench(ai, other) return ai:GoToObject(other, true, true, 0, 0) end\n"
        "function GoToNoVolume(ai, other) return ai:GoToTargetVolume(nil, true, false, false, true, 0, 0) end\n"
        "function GoToNobodysNode(ai, other) return ai:GoToEntityNode('Nobody', 'D_Bip01_Ground', true) end\n"
        "function GoToAMissingNode(ai, other) return ai:GoToEntityNode('Bench', 'D_Nowhere', true) end\n"
        "function GoNearTheBench(ai, other) return ai:GoNearEntity('Bench', true) end\n"
        "function ServeAtTheBench(ai, other) return ai:GoToChairForServing('Bench', true) end\n"
        "function FaceTheBenchWhileWaiting(ai, other) return ai:ForceFollowPathFinalDirectionByObject(other) end\n"
        "function WalkThenFaceTheBench(ai, other)\n"
        "  return ai:GoToPoint(ZrVec3(8, 0, 0), true, true, 0, 0) and ai:ForceFollowPathFinalDirectionByObject(other)\n"
        "end\n"
        "function LookLeftByHalfARadian(ai, other) ai:ForceRotationToLookAt(ZrVec3(0, 5, 0), 0.5) return true end\n"
        "function FaceThirtyDegreesLeft(ai, other)\n"
        "  ai:ForceRotationToFaceDirection(ZrVec3(0.8660254, 0.5, 0), 1.0) return true\n"
        "end\n"
        "function IsFiveDegreesWithinAFifth(ai, other) return ai:IsInTargetDirection(ZrVec3(10, 0.8748866, 0), 0.2) end\n"
        "function IsTwentyDegreesWithinAFifth(ai, other)\n"
        "  return ai:IsInTargetDirection(ZrVec3(10, 3.6397023, 0), 0.2)\n"
        "end\n"
        "function IsAMan(ai, other) return ai:IsMale() and not ai:IsFemale() and not ai:IsKid() end\n"
        "function IsIdle(ai, other)\n"
        "  return not ai:IsSit() and not ai:IsActing() and not ai:IsPlayingXmlAnimation() and\n"
        "         not ai:IsDressingCompleted() and not ai:IsCurrentStateNonStoppable()\n"
        "end\n"
        "function LooksAtTheBench(ai, other) return ai:SetTargetToLookAt(other) and ai:HasTargetToLookAt() end\n"
        "function LooksAway(ai, other) ai:SetTargetToLookAt(nil) return ai:HasTargetToLookAt() end\n"
        "function NextPointOfAWalk(ai, other)\n"
        "  local point = ZrDropPoint()\n"
        "  local walks = ai:GoToPoint(ZrVec3(8, 0, 0), true, true, 0, 0)\n"
        "  local filled = ai:FillCurrentPointInfo(point)\n"
        "  return walks and filled and point:GetPoint():GetX() == 0 and point:GetPoint():GetY() == 0\n"
        "end\n"
        "function RestartsToWait(ai, other)\n"
        "  ai:GoToPoint(ZrVec3(8, 0, 0), true, true, 0, 0) ai:Restart() return ai:IsWaiting()\n"
        "end\n";
    ZrRefPtr<ZrScriptObject> object(new ZrScriptObject("person_ai"));
    ASSERT_TRUE(object->LoadFromMemory(script, u32(std::strlen(script)), "person_ai.lua"));

    // The node's heading as the game reads its rotation.
    const ZrMat3 turned = bench->GetSceneGraphNode(ZrString8("D_Bip01_Ground"))->GetLocalTransform().m_mRotation;
    const f32 quarterTurn = std::atan2(turned[3], turned[0]);
    EXPECT_NEAR(std::fabs(quarterTurn), 1.57079633f, 1e-4f);
    const struct Row
    {
        const char* m_pFunction;
        bool m_bAnswer;
        const char* m_pLine;      // an error or warning it logs, or null
        bool m_bWalks;            // he is then on his way
        ZrVec3 m_kDestination;    // where to, when he walks
        f32 m_fFinalHeading;      // the walk's final heading, when set (FLT_MAX: none)
        f32 m_fHeading;           // his heading after the call
    } rows[] = {
        {"GoToNothing", false, "ZrPersonAiComponent::GoToObject: pObject is NULL!", false, {}, FLT_MAX, 0.0f},
        {"GoToBench", true, nullptr, true, {8.0f, 4.0f, 0.0f}, FLT_MAX, 0.0f},
        {"GoToNoVolume", false, nullptr, false, {}, FLT_MAX, 0.0f},
        {"GoToNobodysNode", false, nullptr, false, {}, FLT_MAX, 0.0f},
        {"GoToAMissingNode", false, nullptr, false, {}, FLT_MAX, 0.0f},
        {"GoNearTheBench", true, nullptr, true, {8.0f, 5.0f, 0.0f}, quarterTurn, 0.0f},
        {"ServeAtTheBench", false, nullptr, false, {}, FLT_MAX, 0.0f},
        {"FaceTheBenchWhileWaiting", false, "FOLLOW_PATH state not found", false, {}, FLT_MAX, 0.0f},
        {"WalkThenFaceTheBench", true, nullptr, true, {8.0f, 0.0f, 0.0f}, 1.57079633f, 0.0f},
        {"LookLeftByHalfARadian", true, nullptr, false, {}, FLT_MAX, 0.5f},
        {"FaceThirtyDegreesLeft", true, nullptr, false, {}, FLT_MAX, 0.52359878f},
        {"IsFiveDegreesWithinAFifth", true, nullptr, false, {}, FLT_MAX, 0.0f},
        {"IsTwentyDegreesWithinAFifth", false, nullptr, false, {}, FLT_MAX, 0.0f},
        {"IsAMan", true, nullptr, false, {}, FLT_MAX, 0.0f},
        {"IsIdle", true, nullptr, false, {}, FLT_MAX, 0.0f},
        {"LooksAtTheBench", true, nullptr, false, {}, FLT_MAX, 0.0f},
        {"LooksAway", false, nullptr, false, {}, FLT_MAX, 0.0f},
        {"NextPointOfAWalk", true, nullptr, true, {8.0f, 0.0f, 0.0f}, FLT_MAX, 0.0f},
        {"RestartsToWait", true, nullptr, false, {}, FLT_MAX, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_pFunction);
        // Each row starts from the man standing at the origin facing +x.
        ai.Reset();
        p.m_kAgent->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
        p.m_kAgent->SetRotation(ZrMat3::IDENTITY);
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrRttiArg args[2];
        AI* self = &ai;
        ZrAiAgentEntity* other = bench.Get();
        ZrRttiArg::SetResult(ZrRttiType<AI*>::Get(), &args[0], &self);
        ZrRttiArg::SetResult(ZrRttiType<ZrAiAgentEntity*>::Get(), &args[1], &other);
        ZrRttiArg result;
        ASSERT_TRUE(object->CallFunction(row.m_pFunction, args, 2, ZrRttiType<bool>::Get(), &result));
        EXPECT_EQ(*static_cast<bool*>(ZrRttiArg::GetData(&result)), row.m_bAnswer);
        for (ZrRttiArg& arg : args)
            ZrRttiArg::Clear(&arg);
        if (row.m_pLine) {
            EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, row.m_pLine) +
                          ZrTestCountLogAfter(ZrLogger::WARNING, mark, row.m_pLine),
                      1u);
        }
        EXPECT_EQ(ai.IsFollowingPath(), row.m_bWalks);
        if (row.m_bWalks) {
            const ZrVec3 to = ai.GetStateData().m_kDestination;
            EXPECT_NEAR(to.m_fX, row.m_kDestination.m_fX, 1e-5f);
            EXPECT_NEAR(to.m_fY, row.m_kDestination.m_fY, 1e-5f);
            const ZrVec3 final = ai.GetStateData().m_kTargetPosition;
            if (row.m_fFinalHeading == FLT_MAX) {
                EXPECT_EQ(final.m_fX, FLT_MAX);
            } else {
                EXPECT_NEAR(std::atan2(final.m_fY, final.m_fX), row.m_fFinalHeading, 1e-4f);
            }
        }
        const ZrVec3 forward = p.m_kAgent->GetForward();
        EXPECT_NEAR(std::atan2(forward.m_fY, forward.m_fX), row.m_fHeading, 1e-3f);
    }
    // Standing off the graph, the point he is told is the drop area nearest him.
    ai.Reset();
    p.m_kAgent->SetTranslation(ZrVec3(3.1f, 2.2f, 0.0f));
    ZrDropPoint nearest;
    ASSERT_TRUE(ai.FillCurrentPointInfo(&nearest));
    EXPECT_EQ(nearest.m_uNode, 2u + COLUMNS);
    EXPECT_EQ(nearest.m_vPosition.m_fX, 4.0f);
    EXPECT_EQ(nearest.m_vPosition.m_fY, 2.0f);
    EXPECT_FALSE(ai.FillCurrentPointInfo(nullptr));
    // The look-at target is the animation's too: set, it tells the head to turn; cleared, it stops.
    ai.SetTargetToLookAt(bench.Get());
    EXPECT_TRUE(p.m_kAnimation->IsHeadRotationActive());
    ai.SetTargetToLookAt(nullptr);
    EXPECT_FALSE(p.m_kAnimation->IsHeadRotationActive());
    ai.Reset();
    object->CollectGarbage();
    if (ZrScriptManager::Get())
        ZrScriptManager::Get()->ProcessDeferredDestroys();
}

// A target volume's point: its place, a run there taking the long-run gap, facing the volume's first axis when
// asked; without a level the request is refused.
TEST_F(PersonLocomotionTest, GoToTargetVolumeRunsToTheVolumeFacingItsAxisWhenAskedWithTheLongRunGap)
{
    Person& p = MakePerson(ZrVec3(0.0f, 0.0f, 0.0f));
    AI& ai = *p.m_kAi;
    ZrRefPtr<ZrTargetVolume> volume(new ZrTargetVolume());
    ZrRefPtr<ZrTargetVolume::Descriptor> descriptor(new ZrTargetVolume::Descriptor());
    descriptor->Prop_SetTranslation(ZrVec3(6.0f, 2.0f, 0.0f));
    // A quarter turn left: its first axis is +y.
    descriptor->Prop_SetRotation(ZrMat3(0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(volume->StreamInit(descriptor.Get(), nullptr));
    ZrSettings::SetFloatUnsafe("ZR_PLAYER_LONG_RUN_EXTRA_GAP", 0.5f);
    const struct
    {
        u32 m_uSpeed;
        bool m_bFace;
        f32 m_fGap;
    } cases[] = {{AI::SLOW_RUN, true, 0.5f}, {AI::SPRINT, false, 0.5f}, {AI::WALK, true, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_uSpeed);
        ai.Reset();
        ASSERT_TRUE(ai.GoToTargetVolume(volume.Get(), true, false, c.m_bFace, true, c.m_uSpeed, AI::ADD_TARGET_NODE));
        ASSERT_TRUE(ai.IsFollowingPath());
        EXPECT_EQ(ai.GetStateData().m_kDestination.m_fX, 6.0f);
        EXPECT_EQ(ai.GetStateData().m_kDestination.m_fY, 2.0f);
        EXPECT_EQ(ai.GetStateData().m_uSpeedIndex, c.m_uSpeed);
        EXPECT_EQ(ai.GetLongRunExtraGap(), c.m_fGap);
        const ZrVec3 final = ai.GetStateData().m_kTargetPosition;
        if (c.m_bFace) {
            EXPECT_NEAR(final.m_fX, 0.0f, 1e-6f);
            EXPECT_NEAR(final.m_fY, 1.0f, 1e-6f);
        } else {
            EXPECT_EQ(final.m_fX, FLT_MAX);
        }
    }
    ZrSettings::SetFloatUnsafe("ZR_PLAYER_LONG_RUN_EXTRA_GAP", 0.0f);
    // Outside any level nobody goes anywhere.
    ZrRefPtr<ZrAiAgentEntity> alone(new ZrAiAgentEntity());
    ZrRefPtr<AI> loose(new AI());
    ASSERT_TRUE(alone->AttachComponent(loose.Get()));
    EXPECT_FALSE(loose->GoToTargetVolume(volume.Get(), true, false, false, true, AI::WALK, AI::ADD_TARGET_NODE));
    alone->DetachAllComponents(true);
}

// The head looks at its target: the yaw and pitch from the way the head faces (against its second axis, as every
// bone of the skeleton) to the target (a person's head when he has a person AI, else the object's place) by the
// approximate arctangent, the pitch as the rise over the level distance, handed on at each update; the range test
// is strict; without a head node, or without a target, both angles are 0.
TEST_F(PersonLocomotionTest, TheHeadTurnsToItsTargetAPersonsHeadOrAnObjectsPlaceWithinItsRange)
{
    const auto addHead = [](Person& person) {
        auto* root = EnDynamicCast<EnNode>(person.m_kAgent->GetSceneGraphRoot()->GetEngineObject());
        auto* head = new EnNode;
        head->SetName(EnFixedString("Bip01 Head"));
        head->SetTranslate(EnPoint3(0.0f, 0.0f, 1.7f));
        root->AttachChild(head);
    };
    // Copies: a second person moves the first in the fixture's list.
    Person looker = MakePerson(ZrVec3(0.0f, 0.0f, 0.0f));
    Person other = MakePerson(ZrVec3(5.0f, 5.0f, 0.0f));
    AI& ai = *looker.m_kAi;
    f32 yaw = 1.0f, pitch = 1.0f;
    EXPECT_FALSE(ai.GetHeadAnglesTo(other.m_kAgent.Get(), yaw, pitch)) << "no head node yet";
    addHead(looker);
    const auto wrap = [](f32 a) { return a > 3.14159265f ? a - 6.2831853f : (a < -3.14159265f ? a + 6.2831853f : a); };
    // The other man has no head node: his place, 1.7 m below the head.
    ASSERT_TRUE(ai.GetHeadAnglesTo(other.m_kAgent.Get(), yaw, pitch));
    EXPECT_FLOAT_EQ(yaw, wrap(ZrApproxAtan2(5.0f, 5.0f) - ZrApproxAtan2(-1.0f, 0.0f)));
    EXPECT_FLOAT_EQ(pitch, ZrApproxAtan2(-1.7f, std::sqrt(50.0f)) - ZrApproxAtan2(0.0f, 1.0f));
    EXPECT_GT(yaw, 2.3f) << "the head faces south: the other, north-east, is three eighths of a turn to its left";
    // With a head, his head: level with the looker's.
    addHead(other);
    ASSERT_TRUE(ai.GetHeadAnglesTo(other.m_kAgent.Get(), yaw, pitch));
    EXPECT_FLOAT_EQ(pitch, 0.0f);
    EXPECT_TRUE(ai.IsLookAtTargetWithinRange(other.m_kAgent.Get(), std::fabs(yaw) + 0.01f, 0.01f));
    EXPECT_FALSE(ai.IsLookAtTargetWithinRange(other.m_kAgent.Get(), std::fabs(yaw), 0.01f)) << "strictly inside";
    EXPECT_FALSE(ai.IsLookAtTargetWithinRange(nullptr, 10.0f, 10.0f));

    // The update hands the angles on while the target is set and clears them with it.
    EXPECT_TRUE(ai.SetTargetToLookAt(other.m_kAgent.Get()));
    Step(looker);
    EXPECT_FLOAT_EQ(ai.GetHeadYaw(), yaw);
    EXPECT_FLOAT_EQ(ai.GetHeadPitch(), 0.0f);
    EXPECT_TRUE(looker.m_kAnimation->IsHeadRotationActive());
    ai.StopCurrentState(0);
    EXPECT_FALSE(ai.HasTargetToLookAt()) << "stopping clears the look-at target";
    Step(looker);
    EXPECT_EQ(ai.GetHeadYaw(), 0.0f);
    EXPECT_EQ(ai.GetHeadPitch(), 0.0f);
    EXPECT_FALSE(looker.m_kAnimation->IsHeadRotationActive());
}

// A copied machine: a walk with a queued dialogue comes over whole (path, destination, speed, mode, the clock and
// the previous animation request); a state that is not copied ("user controlled") leaves the copy waiting.
TEST_F(PersonLocomotionTest, CopyStateFromTakesTheWalkAndTheQueuedDialogueButNotAnUncopiedState)
{
    Person from = MakePerson(ZrVec3(0.0f, 0.0f, 0.0f));
    Person to = MakePerson(ZrVec3(0.0f, 6.0f, 0.0f));
    from.m_kAi->SetStepTimes(12.5f, STEP);
    ASSERT_TRUE(from.m_kAi->GoToPoint(ZrVec3(10.0f, 0.0f, 0.0f), true, true, AI::SLOW_RUN, AI::ADD_TARGET_NODE));
    ASSERT_TRUE(from.m_kAi->RequestState(AI::DialogueModeState(), AI::PersonStateData(), false));
    ASSERT_EQ(from.m_kAi->GetNextFsmState(), &AI::DialogueModeState()) << "queued behind the walk";
    to.m_kAi->CopyStateFrom(*from.m_kAi);
    const AI& copy = *to.m_kAi;
    EXPECT_EQ(copy.GetClock(), 12.5f);
    ASSERT_TRUE(copy.IsFollowingPath());
    EXPECT_EQ(copy.GetNextFsmState(), &AI::DialogueModeState());
    const AI::PersonStateData& walk = copy.GetStateData();
    const AI::PersonStateData& original = from.m_kAi->GetStateData();
    ASSERT_EQ(walk.m_kPath.size(), original.m_kPath.size());
    for (size_t i = 0; i < walk.m_kPath.size(); ++i) {
        EXPECT_EQ(walk.m_kPath[i].m_uNavmeshIndex, original.m_kPath[i].m_uNavmeshIndex) << i;
        EXPECT_EQ(walk.m_kPath[i].m_vPosition.m_fX, original.m_kPath[i].m_vPosition.m_fX) << i;
    }
    EXPECT_EQ(walk.m_kDestination.m_fX, 10.0f);
    EXPECT_EQ(walk.m_uSpeedIndex, u32(AI::SLOW_RUN));
    EXPECT_EQ(walk.m_uFlag, original.m_uFlag);
    EXPECT_EQ(walk.m_iMode, original.m_iMode);
    EXPECT_EQ(copy.GetPreviousStateData().m_kAnimation, from.m_kAi->GetPreviousStateData().m_kAnimation);

    // "user controlled" is not copied: the copy starts over, waiting, nothing queued.
    from.m_kAi->Reset();
    from.m_kAi->EnterStateNow(AI::UserControlledState(), AI::PersonStateData());
    to.m_kAi->CopyStateFrom(*from.m_kAi);
    EXPECT_TRUE(to.m_kAi->IsWaiting());
    EXPECT_EQ(to.m_kAi->GetNextFsmState(), nullptr);
}

//-----------------------------------------------------------------------------
// Root motion
//-----------------------------------------------------------------------------

// The world's own description, with the test data's person: whether his AI walks by root motion is the world's.
bool DescribeWorldPerson(const ZrComponentsTarget* owner, ZrPersonAnimationOwner& out)
{
    if (!ZrDescribePersonAnimationOwner(owner, out))
        return false;
    out.m_bPerson = true;
    out.m_kGender = ZrLabel8("Men");
    out.m_kGroups = {ZrLabel8("People")};
    return true;
}

class PersonRootMotionTest : public PersonLocomotionTest
{
protected:
    PersonRootMotionTest() : PersonLocomotionTest(true) {}

    // A person with the skeleton's accumulation root ("Bip01" over "Bip01 NonAccum" a metre up), his AI attached
    // before his animation as the world's people attach them; the animation makes his manager at its activation.
    Person& MakeSkeletonPerson(const ZrVec3& at, AI* ai = nullptr)
    {
        ZrPersonAnimationComponent::SetOwnerQuery(&DescribeWorldPerson);
        Person person;
        person.m_kAgent = new ZrAiAgentEntity();
        person.m_kAgent->SetName(ZrString8((std::string("Walker") + std::to_string(m_kPeople.size())).c_str()));
        ZrRefPtr<ZrModel> model(new ZrModel());
        person.m_kAgent->SetSceneObject(model.Get());
        auto* root = EnDynamicCast<EnNode>(person.m_kAgent->GetSceneGraphRoot()->GetEngineObject());
        EXPECT_NE(root, nullptr);
        // The art turns its skeleton a quarter about the way it faces: the root's frame is not the entity's.
        auto* turned = new EnNode;
        turned->SetName(EnFixedString("Turned"));
        EnMatrix3 quarter;
        quarter.MakeRotation(1.57079633f, 1.0f, 0.0f, 0.0f);
        turned->SetRotate(quarter);
        root->AttachChild(turned);
        auto* bip = new EnNode;
        bip->SetName(EnFixedString("Bip01"));
        bip->SetTranslate(EnPoint3(0.0f, 1.0f, 0.0f));
        turned->AttachChild(bip);
        auto* nonAccum = new EnNode;
        nonAccum->SetName(EnFixedString("Bip01 NonAccum"));
        bip->AttachChild(nonAccum);
        person.m_kAgent->SetTranslation(at);
        EXPECT_TRUE(m_kDirector->AttachEntityToDefaultActivity(person.m_kAgent.Get(), person.m_kAgent->GetGroups()));
        EXPECT_TRUE(person.m_kAgent->AttachComponent(new ZrPathFindingComponent()));
        person.m_kAi = ai ? ai : new AI();
        EXPECT_TRUE(person.m_kAgent->AttachComponent(person.m_kAi.Get()));
        person.m_kAnimation = new ZrPersonAnimationComponent();
        EXPECT_TRUE(person.m_kAgent->AttachComponent(person.m_kAnimation.Get()));
        EXPECT_FALSE(person.m_kAnimation->HasRootMotion()) << "his AI came first and found no animation";
        EXPECT_TRUE(person.m_kAnimation->Activate());
        person.m_kManager = person.m_kAgent->GetControllerManager();
        m_kPeople.push_back(person);
        return m_kPeople.back();
    }

    // The skeleton's accumulation root in the world: where the drawn person stands.
    static ZrVec3 SkeletonAt(const Person& p)
    {
        EnAVObject* root = p.m_kAgent->GetSceneGraphRoot()->GetEngineObject();
        EnAVObject* turned = root->GetObjectByName(EnFixedString("Turned"));
        EnAVObject* bip = root->GetObjectByName(EnFixedString("Bip01"));
        const ZrTransform world = ZrTransform::FromEngine(root->GetLocalTransform()) *
                                  ZrTransform::FromEngine(turned->GetLocalTransform()) *
                                  ZrTransform::FromEngine(bip->GetLocalTransform());
        return world.m_vTranslation;
    }

    // Walks him from the start to the target; the positions of every step.
    std::vector<ZrVec3> Walk(const ZrVec3& from, const ZrVec3& target)
    {
        m_kContext.SetUpdateTime(0.0f);
        Person& p = MakeSkeletonPerson(from);
        AI& ai = *p.m_kAi;
        EXPECT_TRUE(p.m_kAnimation->MovesByRootMotion());
        EXPECT_NEAR(SkeletonAt(p).m_fY, from.m_fY, 1e-4f) << "the skeleton starts on the entity";
        EXPECT_TRUE(ai.GoToPoint(target, true, false, AI::WALK, AI::ADD_TARGET_NODE));
        std::vector<ZrVec3> line{p.m_kAgent->GetTranslation()};
        for (const Point& point : ai.GetStateData().m_kPath)
            line.push_back(point.m_vPosition);
        EXPECT_GE(line.size(), 3u);
        std::vector<ZrVec3> run;
        bool walked = false;
        for (u32 i = 0; i < 1000 && !ai.IsWaiting(); ++i) {
            Step(p);
            walked = walked || p.m_kAnimation->GetCurrentAnimation() == ZrLabel8("WALK");
            const ZrVec3 at = p.m_kAgent->GetTranslation();
            run.push_back(at);
            const ZrVec3 skeleton = SkeletonAt(p);
            EXPECT_NEAR(skeleton.m_fX, at.m_fX, 1e-4f) << "step " << i;
            EXPECT_NEAR(skeleton.m_fY, at.m_fY, 1e-4f) << "step " << i;
            EXPECT_NEAR(skeleton.m_fZ, at.m_fZ, 1e-4f) << "step " << i;
            if (i % 12 == 0 && !ai.IsWaiting()) {
                f32 nearest = FLT_MAX;
                for (size_t k = 0; k + 1 < line.size(); ++k)
                    nearest = std::fmin(nearest, DistanceToSegment(at, line[k], line[k + 1]));
                EXPECT_LT(nearest, 0.5f) << "step " << i;
            }
        }
        EXPECT_TRUE(walked);
        EXPECT_TRUE(ai.IsWaiting()) << "arrived";
        const ZrVec3 end = p.m_kAgent->GetTranslation();
        EXPECT_LE(std::hypot(end.m_fX - target.m_fX, end.m_fY - target.m_fY), ai.GetArrivalDistance(AI::WALK));
        ai.ClearGraphTaggedNodes();
        return run;
    }
};

// His walk's root motion, not his AI, carries him along the searched path; his skeleton stays on him; twice the same.
TEST_F(PersonRootMotionTest, TheWalksRootMotionCarriesHimAlongThePathWithHisSkeletonOnHimTwiceAlike)
{
    const std::vector<ZrVec3> first = Walk(ZrVec3(0.0f, 6.0f, 0.0f), ZrVec3(10.0f, 0.5f, 0.0f));
    ASSERT_GT(first.size(), 10u);
    const std::vector<ZrVec3> second = Walk(ZrVec3(0.0f, 6.0f, 0.0f), ZrVec3(10.0f, 0.5f, 0.0f));
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i].m_fX, second[i].m_fX) << i;
        ASSERT_EQ(first[i].m_fY, second[i].m_fY) << i;
    }
}

// The match's people: their AI places them itself and walks by no root motion.
class PlacedPersonAi : public AI
{
public:
    bool WalksByRootMotion() const override { return false; }
    // Its "wait" leaves the animation to the match's tasks.
    bool UpdateWait() override { return true; }
};

// A person whose AI places him (as the match places its players and officials) is not carried by his gait's root
// motion: looped for several cycles, the walk keeps his skeleton on his entity, which stays where it is put, and a
// placement moves the skeleton with it; the AI sees that no root motion moves him.
TEST_F(PersonRootMotionTest, APersonWhoseAiPlacesHimKeepsHisSkeletonOnHimThroughALoopedGait)
{
    m_kContext.SetUpdateTime(0.0f);
    Person& p = MakeSkeletonPerson(ZrVec3(2.0f, 4.0f, 0.0f), new PlacedPersonAi());
    EXPECT_FALSE(p.m_kAnimation->MovesByRootMotion());
    ASSERT_TRUE(p.m_kAnimation->PlayWalk());
    for (u32 i = 0; i < 100; ++i) {
        Step(p);
        // The match moves him a little each step; the skeleton follows the entity, never the walk's 1.4 m a cycle.
        if (i == 60)
            p.m_kAgent->SetTranslation(ZrVec3(3.0f, 4.5f, 0.0f));
        const ZrVec3 at = p.m_kAgent->GetTranslation();
        const ZrVec3 expected = i < 60 ? ZrVec3(2.0f, 4.0f, 0.0f) : ZrVec3(3.0f, 4.5f, 0.0f);
        EXPECT_NEAR(at.m_fX, expected.m_fX, 1e-5f) << "step " << i;
        EXPECT_NEAR(at.m_fY, expected.m_fY, 1e-5f) << "step " << i;
        const ZrVec3 skeleton = SkeletonAt(p);
        EXPECT_NEAR(skeleton.m_fX, at.m_fX, 1e-4f) << "step " << i;
        EXPECT_NEAR(skeleton.m_fY, at.m_fY, 1e-4f) << "step " << i;
        EXPECT_NEAR(skeleton.m_fZ, at.m_fZ, 1e-4f) << "step " << i;
        ASSERT_EQ(p.m_kAnimation->GetCurrentAnimation(), ZrLabel8("WALK")) << "step " << i;
    }
}

// A person whose AI leaves him to his gait's root motion and keeps whatever plays.
class CarriedWaitingAi : public AI
{
public:
    bool UpdateWait() override { return true; }
};

// The root motion a placing AI drops is kept for whoever asks: taken step by step through a looped walk, it adds up
// to the way the same walk carries a person who takes his root motion, while the placed one stays put; what was taken
// is not given again.
TEST_F(PersonRootMotionTest, TheRootMotionAPlacingAiDropsAddsUpToTheWayTheSameGaitCarriesAnother)
{
    m_kContext.SetUpdateTime(0.0f);
    const ZrVec3 start(2.0f, 4.0f, 0.0f);
    Person& carried = MakeSkeletonPerson(start, new CarriedWaitingAi());
    ASSERT_TRUE(carried.m_kAnimation->MovesByRootMotion());
    ASSERT_TRUE(carried.m_kAnimation->PlayWalk());
    for (u32 i = 0; i < 100; ++i)
        Step(carried);
    const ZrVec3 end = carried.m_kAgent->GetTranslation();
    const ZrVec3 way(end.m_fX - start.m_fX, end.m_fY - start.m_fY, end.m_fZ - start.m_fZ);
    ASSERT_GT(std::hypot(way.m_fX, way.m_fY), 1.0f) << "the walk carried him";
    EXPECT_EQ(carried.m_kAnimation->TakeDroppedRootTravel().m_fX, 0.0f) << "taken root motion is never dropped";

    Person& placed = MakeSkeletonPerson(start, new PlacedPersonAi());
    ASSERT_FALSE(placed.m_kAnimation->MovesByRootMotion());
    ASSERT_TRUE(placed.m_kAnimation->PlayWalk());
    ZrVec3 dropped(0.0f, 0.0f, 0.0f);
    for (u32 i = 0; i < 100; ++i) {
        Step(placed);
        const ZrVec3 d = placed.m_kAnimation->TakeDroppedRootTravel();
        dropped = ZrVec3(dropped.m_fX + d.m_fX, dropped.m_fY + d.m_fY, dropped.m_fZ + d.m_fZ);
        const ZrVec3 again = placed.m_kAnimation->TakeDroppedRootTravel();
        ASSERT_EQ(again.m_fX, 0.0f) << "step " << i;
        ASSERT_EQ(again.m_fY, 0.0f) << "step " << i;
        const ZrVec3 at = placed.m_kAgent->GetTranslation();
        ASSERT_NEAR(at.m_fX, start.m_fX, 1e-5f) << "step " << i;
        ASSERT_NEAR(at.m_fY, start.m_fY, 1e-5f) << "step " << i;
    }
    EXPECT_NEAR(dropped.m_fX, way.m_fX, 1e-3f);
    EXPECT_NEAR(dropped.m_fY, way.m_fY, 1e-3f);
    EXPECT_NEAR(dropped.m_fZ, way.m_fZ, 1e-3f);
}

// A run in place whose root motion goes 2 m along his facing each one-second cycle, as the training's runs and jumps
// carry theirs; read before any animation component is made.
void AddDash(ZrPersonAnimationTestData& data)
{
    namespace R = ZrPersonAnimationTestRecords;
    data.AddRecords(R::Record("DASH", "", R::Step("DASH", true)), true);
    data.Sequence("DASH", 1.0f, true, {}, 2.0f);
}

// The way a person goes in the steps, from where he stood.
ZrVec3 Way(const ZrVec3& from, const ZrVec3& to)
{
    return ZrVec3(to.m_fX - from.m_fX, to.m_fY - from.m_fY, 0.0f);
}

// A person his AI places is carried by the travel of the database animation he plays where he stands as far as one
// whose root motion is taken; the walk he played before it does not add its way; a set point steers the travel
// straight to it and stops him on it; his skeleton stays on him.
TEST_F(PersonRootMotionTest, APlacedPersonIsCarriedByTheTravelOfTheAnimationHePlaysWhereHeStands)
{
    AddDash(m_kData);
    m_kContext.SetUpdateTime(0.0f);
    const ZrVec3 start(2.0f, 4.0f, 0.0f);
    const u32 steps = 40;
    Person& carried = MakeSkeletonPerson(start, new CarriedWaitingAi());
    ASSERT_TRUE(carried.m_kAnimation->MovesByRootMotion());
    ASSERT_TRUE(carried.m_kAi->RunAnimation(ZrLabel8("DASH"), ZrLabel8()));
    for (u32 i = 0; i < steps; ++i)
        Step(carried);
    ASSERT_TRUE(carried.m_kAi->IsPlayingXmlAnimation());
    const ZrVec3 way = Way(start, carried.m_kAgent->GetTranslation());
    ASSERT_GT(std::hypot(way.m_fX, way.m_fY), 2.0f) << "the dash carried the one who takes his root motion";

    // The side point 1 m off his way: the steered one ends on it.
    const ZrVec3 side(start.m_fX - way.m_fY / std::hypot(way.m_fX, way.m_fY),
                      start.m_fY + way.m_fX / std::hypot(way.m_fX, way.m_fY), 0.0f);
    struct PlacedCase
    {
        const char* m_pName;
        bool m_bWalkFirst;
        bool m_bSteered;
    };
    const PlacedCase cases[] = {{"dashing", false, false}, {"dashing after a walk", true, false},
                                {"dashing steered", false, true}};
    for (const PlacedCase& c : cases) {
        Person& placed = MakeSkeletonPerson(start, new PlacedPersonAi());
        ASSERT_FALSE(placed.m_kAnimation->MovesByRootMotion());
        if (c.m_bWalkFirst) {
            ASSERT_TRUE(placed.m_kAnimation->PlayWalk());
            for (u32 i = 0; i < 25; ++i)
                Step(placed);
        }
        ASSERT_TRUE(placed.m_kAi->RunAnimation(ZrLabel8("DASH"), ZrLabel8())) << c.m_pName;
        if (c.m_bSteered)
            placed.m_kAi->SetTravelTowards(side);
        for (u32 i = 0; i < steps; ++i)
            Step(placed);
        ASSERT_TRUE(placed.m_kAi->IsPlayingXmlAnimation()) << c.m_pName;
        const ZrVec3 at = placed.m_kAgent->GetTranslation();
        const ZrVec3 expected = c.m_bSteered ? side : ZrVec3(start.m_fX + way.m_fX, start.m_fY + way.m_fY, 0.0f);
        EXPECT_NEAR(at.m_fX, expected.m_fX, 1e-3f) << c.m_pName;
        EXPECT_NEAR(at.m_fY, expected.m_fY, 1e-3f) << c.m_pName;
        EXPECT_NEAR(at.m_fZ, start.m_fZ, 1e-5f) << c.m_pName;
        const ZrVec3 skeleton = SkeletonAt(placed);
        EXPECT_NEAR(skeleton.m_fX, at.m_fX, 1e-4f) << c.m_pName;
        EXPECT_NEAR(skeleton.m_fY, at.m_fY, 1e-4f) << c.m_pName;
        EXPECT_EQ(placed.m_kAnimation->TakeDroppedRootTravel().m_fX, 0.0f) << c.m_pName << ": his AI took it all";
    }
}
} // namespace PersonLocomotionTests
