// ZrVehicleAiComponent and ZrVehicleEntity tests: the engine's rpm along the gear profile (holding at 0.95 until a
// decelerate request), the idle rpm by type, a car driving a road of the path graph within its speeds (the broken one
// too) twice alike, parking that moving does not undo, the wait after the way clears, the turn towards the point
// after next, a dropped request answering false, missing axle dummies, the wheels turning and the passengers
// sharing the car's visibility, fades and messages.
#include "ai/ZrVehicleAiComponent.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrPath3DManager.h"
#include "ai/ZrPathFindingComponent.h"
#include "ai/ZrVehicleEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSystem.h"
#include "game/flow/ZrGameDirector.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrPathGraphFixtures.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrVehicleDataComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using V = ZrVehicleAiComponent;
using Point = ZrPathNode::Point;

constexpr f32 STEP = 0.04f;
constexpr u32 ROAD_NODES = 16;
constexpr f32 ROAD_SPACING = 4.0f;

// A straight road of vehicle nodes along x, 4 m apart and a side road up from node 4.
ZrPathGraph Road()
{
    std::vector<ZrPathGraphFixtureNode> nodes;
    std::vector<std::pair<u16, u16>> pairs;
    for (u32 i = 0; i < ROAD_NODES; ++i) {
        nodes.push_back({ROAD_SPACING * f32(i), 0.0f, ZrPathGraph::FLAG_WALKABLE_BY_VEHICLE});
        if (i > 0)
            pairs.emplace_back(u16(i - 1), u16(i));
    }
    nodes.push_back({16.0f, 4.0f, ZrPathGraph::FLAG_WALKABLE_BY_VEHICLE});
    pairs.emplace_back(u16(4), u16(ROAD_NODES));
    return ZrMakeFixtureGraph(nodes, ZrBothWays(pairs));
}

std::vector<Point> RoadPath(u32 first, u32 last)
{
    std::vector<Point> path;
    for (u32 i = first; i <= last; ++i)
        path.emplace_back(i, ZrVec3(ROAD_SPACING * f32(i), 0.0f, 0.0f));
    return path;
}

class VehicleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ZrRandomizer::SeedAll();
        ZrPath3DManager::Destroy();
        ASSERT_TRUE(ZrPath3DManager::Create());
        ZrPath3DManager::Get()->LoadGraph(Road(), ZrMat3::IDENTITY, ZrVec3(0.0f, 0.0f, 0.0f));
        m_kLevel = ZrRefPtr<ZrLevel>(new ZrLevel());
        m_kDirector = ZrRefPtr<ZrGameDirector>(new ZrGameDirector());
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kDirector.Get()));
    }
    void TearDown() override
    {
        for (auto& car : m_kCars)
            car->DetachAllComponents(true);
        m_kCars.clear();
        m_kLevel->DetachAllComponents(false);
        m_kLevel->DetachAllActivities();
        m_kDirector = ZrRefPtr<ZrGameDirector>();
        m_kLevel = ZrRefPtr<ZrLevel>();
        ZrPath3DManager::Destroy();
        ZrRandomizer::ShutdownAll();
    }

    // A car at the road's start facing along it, with its three axles (or without the front-left one).
    ZrVehicleEntity& MakeCar(bool frontLeftAxle = true)
    {
        ZrRefPtr<ZrVehicleEntity> car(new ZrVehicleEntity());
        car->SetName(ZrString8((std::string("Car") + std::to_string(m_kCars.size())).c_str()));
        ZrRefPtr<ZrModel> model(new ZrModel());
        car->SetSceneObject(model.Get());
        auto* root = EnDynamicCast<EnNode>(car->GetSceneGraphRoot()->GetEngineObject());
        EXPECT_NE(root, nullptr);
        for (const char* name : {"FrontLeft_Axle", "FrontRight_Axle", "Rear_Axle"}) {
            if (!frontLeftAxle && std::string(name) == "FrontLeft_Axle")
                continue;
            auto* axle = new EnNode;
            axle->SetName(EnFixedString(name));
            root->AttachChild(axle);
        }
        EXPECT_TRUE(car->PostCreate());
        EXPECT_TRUE(m_kDirector->AttachEntityToDefaultActivity(car.Get(), car->GetGroups()));
        EXPECT_TRUE(car->AttachComponent(new ZrPathFindingComponent()));
        car->CreateOwnComponents();
        EXPECT_TRUE(car->AttachOwnComponents());
        EXPECT_NE(car->GetAiComponent(), nullptr);
        car->GetAiComponent()->RotateToDirection(ZrVec3(1.0f, 0.0f, 0.0f), 0.0f);
        m_kCars.push_back(car);
        return *car;
    }

    void Step(V& ai)
    {
        m_fTime += STEP;
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(STEP);
        context.SetUpdateTime(m_fTime);
        ai.Update(context);
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrGameDirector> m_kDirector;
    std::vector<ZrRefPtr<ZrVehicleEntity>> m_kCars;
    f32 m_fTime = 0.0f;
};

ZrVec3 Travel(const ZrEntity& car)
{
    const ZrVec3 left = car.GetLeft();
    return ZrVec3(-left.m_fX, -left.m_fY, -left.m_fZ);
}
} // namespace

TEST(VehicleEngineSound, TheRpmRisesThroughTheSevenGearsHoldsAndFallsBackToIdle)
{
    V::EngineSound engine;
    EXPECT_EQ(engine.GetState(), u32(V::EngineSound::IDLE));
    EXPECT_EQ(engine.Advance(0.0f), engine.GetIdleRpm()) << "idle";
    engine.SetIdleRpm(V::EngineSound::IdleRpmOfType(ZrLabel8("Car7")));
    engine.Accelerate();
    // Step 0 rises from idle to 0.95 over 3 s: halfway, sin(pi/4) of the way.
    EXPECT_NEAR(engine.Advance(0.0f), 0.303f, 1e-6f);
    EXPECT_NEAR(engine.Advance(1.5f), 0.303f + std::sin(0.7854f) * (0.95f - 0.303f), 1e-5f);
    engine.Accelerate(); // ignored while accelerating
    EXPECT_EQ(engine.GetStepIndex(), 1u);
    // Each step starts where the profile says: the falls from 0.95, the rises from 0.5.
    const f32 starts[] = {3.0f, 4.0f, 8.5f, 9.5f, 16.5f, 17.5f};
    const f32 from[] = {0.95f, 0.5f, 0.95f, 0.5f, 0.95f, 0.5f};
    for (u32 i = 0; i < 6; ++i) {
        EXPECT_NEAR(engine.Advance(starts[i]), from[i], 1e-5f) << "step " << i + 1;
        EXPECT_EQ(engine.GetStepIndex(), i + 2);
    }
    // The last rise ends at 0.95 and the rpm holds there.
    EXPECT_NEAR(engine.Advance(25.5f), 0.95f, 1e-5f);
    for (f32 t : {26.0f, 40.0f, 400.0f})
        EXPECT_EQ(engine.Advance(t), 0.95f) << t;
    EXPECT_EQ(engine.GetState(), u32(V::EngineSound::ACCELERATING));
    engine.Decelerate(400.0f);
    EXPECT_EQ(engine.GetState(), u32(V::EngineSound::DECELERATING));
    EXPECT_NEAR(engine.Advance(401.0f), 0.95f + std::sin(0.7854f) * (0.303f - 0.95f), 1e-5f);
    EXPECT_NEAR(engine.Advance(402.0f), 0.303f, 1e-5f);
    EXPECT_EQ(engine.GetState(), u32(V::EngineSound::IDLE));
    engine.Decelerate(403.0f); // only from accelerating
    EXPECT_EQ(engine.GetState(), u32(V::EngineSound::IDLE));

    const struct
    {
        const char* m_pType;
        f32 m_fIdle;
    } types[] = {{"Car2_Bus", 0.385f}, {"Car4_Truck", 0.322f}, {"Car9", 0.495f}, {"Car10", 0.495f}, {"Car1", 0.303f},
                 {"", 0.303f}};
    for (const auto& row : types)
        EXPECT_EQ(V::EngineSound::IdleRpmOfType(ZrLabel8(row.m_pType)), row.m_fIdle) << row.m_pType;
}

TEST_F(VehicleTest, ACarDrivesItsRoadWithinItsSpeedsAndStopsAtTheEndTwiceAlike)
{
    std::vector<ZrVec3> first;
    for (u32 run = 0; run < 2; ++run) {
        ZrVehicleEntity& car = MakeCar();
        V& ai = *car.GetAiComponent();
        EXPECT_EQ(ai.GetCarState(), u32(V::CAR_STATE_OFF));
        ASSERT_TRUE(ai.StartPath(RoadPath(1, 10), V::CRUISE, true));
        EXPECT_TRUE(ai.IsFollowingPath());
        f32 top = 0.0f;
        for (u32 i = 0; i < 500 && ai.IsFollowingPath(); ++i) {
            Step(ai);
            EXPECT_GE(ai.GetSpeed(), 0.0f);
            EXPECT_LE(ai.GetSpeed(), 10.0f);
            top = std::fmax(top, ai.GetSpeed());
            const ZrVec3 at = car.GetTranslation();
            EXPECT_NEAR(at.m_fY, 0.0f, 1e-4f) << i;
            if (run == 0) {
                first.push_back(at);
            } else if (i < first.size()) {
                EXPECT_EQ(at.m_fX, first[i].m_fX) << "the same steps give the same drive, step " << i;
            }
        }
        EXPECT_TRUE(ai.IsWaiting()) << "the end of the road";
        EXPECT_EQ(top, 10.0f);
        EXPECT_EQ(car.GetTranslation().m_fX, 40.0f);
        EXPECT_EQ(ai.GetCarState(), u32(V::CAR_STATE_CRUISE));
        const ZrVec3 travel = Travel(car);
        EXPECT_NEAR(travel.m_fX, 1.0f, 1e-3f) << "facing along the road";
        EXPECT_TRUE(ai.IsAtEndOfCurrentPath(0.01f));
        // Parked at the end it still holds the last nodes: the next car would queue behind it.
        ai.ClearGraphTaggedNodes();
        m_fTime = 0.0f;
    }

    // Broken: at most 3 m/s.
    ZrVehicleEntity& broken = MakeCar();
    broken.GetVehicleDataComponent()->SetIsBroken(true);
    V& ai = *broken.GetAiComponent();
    ASSERT_TRUE(ai.StartPath(RoadPath(1, 4), V::CRUISE, true));
    f32 top = 0.0f;
    for (u32 i = 0; i < 500 && ai.IsFollowingPath(); ++i) {
        Step(ai);
        top = std::fmax(top, ai.GetSpeed());
    }
    EXPECT_EQ(top, 3.0f);
}

TEST_F(VehicleTest, AParkedCarStaysParkedAndAfterABlockItWaitsItsSecondsThoughTheWayClears)
{
    ZrVehicleEntity& car = MakeCar();
    V& ai = *car.GetAiComponent();
    ai.SetCarState(V::CAR_STATE_PARKED);
    ASSERT_TRUE(ai.StartPath(RoadPath(1, 3), V::CRUISE, true));
    for (u32 i = 0; i < 100 && ai.IsFollowingPath(); ++i) {
        Step(ai);
        EXPECT_EQ(ai.GetCarState(), u32(V::CAR_STATE_PARKED)) << i;
    }
    EXPECT_FALSE(ai.IsEngineSoundOn());
    ai.SetCarState(V::CAR_STATE_OFF);

    // A person tags the crossing two nodes ahead: the car stops, then waits 0.75 s once it clears.
    const ZrPath3DManager* manager = ZrPath3DManager::Get();
    manager->SetNodeFlag(6, ZrPathGraph::FLAG_IS_CAR_PEDESTRANT_CHECK, true);
    ASSERT_TRUE(ai.StartPath(RoadPath(4, 12), V::CRUISE, true));
    // It drives on until the crossing comes within its look-ahead, brakes and stands.
    for (u32 i = 0; i < 75; ++i)
        Step(ai);
    const f32 x0 = car.GetTranslation().m_fX;
    EXPECT_LT(x0, 24.0f - 4.0f);
    for (u32 i = 0; i < 25; ++i)
        Step(ai);
    EXPECT_EQ(car.GetTranslation().m_fX, x0) << "held";
    EXPECT_EQ(ai.GetSpeed(), 0.0f);
    const f32 lastBlocked = ai.GetBlockedSince();
    EXPECT_EQ(lastBlocked, m_fTime);
    manager->SetNodeFlag(6, ZrPathGraph::FLAG_IS_CAR_PEDESTRANT_CHECK, false);
    f32 moved = -1.0f;
    for (u32 i = 0; i < 50 && moved < 0.0f; ++i) {
        Step(ai);
        if (car.GetTranslation().m_fX != x0)
            moved = m_fTime;
    }
    ASSERT_GT(moved, 0.0f);
    EXPECT_GE(moved - lastBlocked, 0.75f - 1e-4f);
    EXPECT_LT(moved - lastBlocked, 0.75f + STEP + 1e-4f) << "and then goes";
}

TEST_F(VehicleTest, ReachingAPointTurnsTowardsThePointAfterNextAndTheWheelsTurn)
{
    const struct
    {
        std::vector<Point> m_kPath;
        ZrVec3 m_kAim;
    } rows[] = {
        {{Point(4, ZrVec3(16.0f, 0.0f, 0.0f)), Point(16, ZrVec3(16.0f, 4.0f, 0.0f)),
          Point(ZrMobileAiComponent::NO_NODE, ZrVec3(16.0f, 8.0f, 0.0f))},
         ZrVec3(16.0f, 8.0f, 0.0f)},
        {{Point(4, ZrVec3(16.0f, 0.0f, 0.0f)), Point(16, ZrVec3(16.0f, 4.0f, 0.0f))}, ZrVec3(16.0f, 0.0f, 0.0f)},
    };
    for (const auto& row : rows) {
        ZrVehicleEntity& car = MakeCar();
        V& ai = *car.GetAiComponent();
        const ZrVec3 from(15.9f, 0.0f, 0.0f);
        car.SetTranslation(from);
        ASSERT_TRUE(ai.StartPath(row.m_kPath, V::CRUISE, true));
        // 1 m/s for 0.2 s reaches the first point 0.1 m ahead.
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(0.2f);
        context.SetUpdateTime(m_fTime += 0.2f);
        ai.Update(context);
        ASSERT_EQ(ai.GetCurrentRecord().m_kPath.size(), row.m_kPath.size() - 1);
        ZrQuaternion aim = ZrQuaternion::FromMatrix(
            ai.VehicleRotation(ZrVec3(row.m_kAim.m_fX - from.m_fX, row.m_kAim.m_fY - from.m_fY, 0.0f)));
        aim.Normalize();
        const ZrQuaternion& target = ai.GetTurnTarget();
        EXPECT_NEAR(std::fabs(target.Dot(aim)), 1.0f, 1e-5f) << row.m_kPath.size() << " points";
        EXPECT_LT(ai.GetTurnProgress(), 1.0f);
        // The rear axle rolled the distance driven: 40 degrees a metre.
        ZrSceneGraphNode* rear = car.GetSceneGraphNode(ZrString8("Rear_Axle"));
        ASSERT_NE(rear, nullptr);
        EXPECT_LT(rear->GetLocalRotation()[4], 1.0f - 1e-4f) << "rolled";
        ai.ClearGraphTaggedNodes();
    }
    // The car's rotation stays a rotation (no mirror), facing the way asked.
    const ZrMat3 m = rows[0].m_kPath.empty() ? ZrMat3::IDENTITY : m_kCars[0]->GetAiComponent()->VehicleRotation(
                                                                       ZrVec3(0.6f, 0.8f, 0.0f));
    const f32 det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                    m[2] * (m[3] * m[7] - m[4] * m[6]);
    EXPECT_NEAR(det, 1.0f, 1e-5f);
}

TEST_F(VehicleTest, ABusyCarQueuesOneRequestAndAnswersFalseForTheOneItDrops)
{
    ZrVehicleEntity& car = MakeCar();
    V& ai = *car.GetAiComponent();
    ASSERT_TRUE(ai.StartPath(RoadPath(1, 10), V::CRUISE, true));
    EXPECT_TRUE(ai.StartPath(RoadPath(11, 12), V::CRUISE, false)) << "queued";
    EXPECT_EQ(ai.GetNextFsmState(), &ZrMobileAiComponent::FollowPathState());
    EXPECT_EQ(ai.GetNextRecord().m_kPath.size(), 2u);
    EXPECT_FALSE(ai.StartPath(RoadPath(13, 14), V::CRUISE, false)) << "dropped (the caller hears so)";
    EXPECT_EQ(ai.GetCurrentRecord().m_kPath.size(), 2u) << "the queued one was applied";
    EXPECT_EQ(ai.GetPreviousRecord().m_kPath.size(), 10u);
    EXPECT_FALSE(ai.HasNextFsmState());
    // No volume, no point, no drive.
    EXPECT_FALSE(ai.GoToTargetVolume(nullptr, true, false, false, true, V::CRUISE, ZrMobileAiComponent::ADD_TARGET_NODE));
    // A searched drive starts at once when forced, facing its first point.
    ai.GoWait(true);
    EXPECT_TRUE(ai.IsWaiting());
    EXPECT_TRUE(ai.GoToPoint(ZrVec3(24.0f, 0.0f, 0.0f), true, true, V::CRUISE, ZrMobileAiComponent::ADD_TARGET_NODE));
    EXPECT_TRUE(ai.IsFollowingPath());
}

TEST_F(VehicleTest, AMissingAxleDummyIsLoggedAndTheWheelsStayPut)
{
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, "Missing Front Left Dummy on Vehicle");
    ZrVehicleEntity& car = MakeCar(false);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "Missing Front Left Dummy on Vehicle"), before + 1);
    V& ai = *car.GetAiComponent();
    ASSERT_TRUE(ai.StartPath(RoadPath(1, 2), V::CRUISE, true));
    for (u32 i = 0; i < 20; ++i)
        Step(ai);
    EXPECT_GT(car.GetTranslation().m_fX, 0.0f) << "it drives all the same";
    EXPECT_EQ(car.GetSceneGraphNode(ZrString8("Rear_Axle"))->GetLocalRotation()[4], 1.0f);
}

TEST_F(VehicleTest, PassengersShareTheCarsVisibilityAndFades)
{
    ZrVehicleEntity& car = MakeCar();
    ZrVehicleDataComponent* data = car.GetVehicleDataComponent();
    data->SetNumSeats(3);
    ZrRefPtr<ZrAiAgentEntity> driver(new ZrAiAgentEntity());
    ZrRefPtr<ZrAiAgentEntity> passenger(new ZrAiAgentEntity());
    ZrRefPtr<ZrModel> driverModel(new ZrModel()), passengerModel(new ZrModel());
    driver->SetSceneObject(driverModel.Get());
    passenger->SetSceneObject(passengerModel.Get());
    ASSERT_TRUE(data->SetDriver(driver.Get()));
    ASSERT_TRUE(data->SetPassenger(2, passenger.Get()));
    std::vector<ZrAiAgentEntity*> order;
    car.ForEachPassenger([&order](ZrAiAgentEntity& p) { order.push_back(&p); });
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], driver.Get()) << "seat order";

    car.SetVisible(false);
    EXPECT_FALSE(driver->IsVisible());
    EXPECT_FALSE(passenger->IsVisible());
    EXPECT_EQ(passenger->GetFadeState(), ZrAiAgentEntity::FADE_STATE_HIDDEN);
    EXPECT_FALSE(car.StartFadeOut(1.0f)) << "only while visible";
    EXPECT_TRUE(car.StartFadeIn(1.0f));
    EXPECT_EQ(driver->GetRequestedFadeState(), ZrAiAgentEntity::FADE_STATE_VISIBLE);
    EXPECT_EQ(passenger->GetRequestedFadeState(), ZrAiAgentEntity::FADE_STATE_VISIBLE);
    car.SetVisible(true);
    EXPECT_TRUE(driver->IsVisible());
    // Fading out lifts the car by up to 2.5 m.
    car.SetTranslation(ZrVec3(1.0f, 2.0f, 0.5f));
    ASSERT_TRUE(car.StartFadeOut(2.0f));
    car.m_fFadeStartTime = 10.0f;
    car.m_fFadeEndTime = 12.0f;
    car.SetFadeProgress(11.0f, false);
    EXPECT_NEAR(car.GetTranslation().m_fZ, 0.5f + 0.5f * 2.5f, 1e-5f);
    // A message to the passengers goes to each one's planner; these two have none, so each refusal is logged once.
    const u32 refused = ZrTestCountLog(ZrLogger::ERROR, "Invalid message receiver");
    car.SendMessageToPassengers(ZrLabel8("ArrivedAtBay"));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Invalid message receiver"), refused + 2);
    data->RemovePassenger(driver.Get());
    data->RemovePassenger(passenger.Get());
}
