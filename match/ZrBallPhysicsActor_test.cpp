// ZrBallPhysicsActor tests: drag and spin only with air density and drag above 0, the spin force's floor and
// ceiling, negative setter and descriptor values read back 0, the descriptor's stream form with its range errors,
// the rolling resistance cut to 0.9 of the momentum, and drag and a touch's braking on the SDK ball.
#include "match/ZrBallPhysicsActor.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "physics/ZrPhysXStream.h"
#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsManager.h"
#include "physics/ZrPhysicsModule.h"
#include "physics/ZrPhysicsScene.h"
#include "scene/ZrScene.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrPhysicsFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
constexpr f32 kArea = 3.1415927f * 0.126f * 0.126f;
} // namespace

TEST(BallPhysicsActorTest, DragAndSpinNeedAirDensityAndDragAndTheSpinForceHasAFloorAndACeiling)
{
    ZrStartObjectModelForTests();
    ZrBallPhysicsActor ball;
    ball.EnableAirFriction(true);
    const ZrVec3 velocity(3.0f, 0.0f, 4.0f);
    // Spin along y of 6 at speed 5: |w| = 30, cut to 25.
    const ZrVec3 spin(0.0f, 6.0f, 0.0f);
    struct Row
    {
        f32 density, drag;
        bool applied;
    } rows[] = {{0.0f, 0.25f, false}, {1.2f, 0.0f, false}, {0.0f, 0.0f, false}, {1.2f, 0.25f, true}};
    for (const Row& row : rows) {
        ball.SetAirDensity(row.density);
        ball.SetDragCoefficient(row.drag);
        const f32 k = -0.5f * row.density * row.drag * kArea;
        EXPECT_FLOAT_EQ(ball.GetDragFactor(), k);
        const ZrVec3 drag = ball.ComputeAirFriction(velocity);
        const ZrVec3 lift = ball.ComputeSpinForce(spin, velocity);
        EXPECT_EQ(!drag.IsZero(), row.applied) << row.density << " " << row.drag;
        EXPECT_EQ(!lift.IsZero(), row.applied) << row.density << " " << row.drag;
        if (!row.applied)
            continue;
        EXPECT_FLOAT_EQ(drag.m_fX, k * 5.0f * 3.0f);
        EXPECT_FLOAT_EQ(drag.m_fZ, k * 5.0f * 4.0f);
        EXPECT_NEAR(lift.Length(), 750.0f * std::fabs(k), 1e-6f) << "k x 25 x w";
        EXPECT_FLOAT_EQ(lift.m_fY, k * 25.0f * 30.0f);
    }
    // |spin| x speed of 8 or less adds nothing; just above it does.
    EXPECT_TRUE(ball.ComputeSpinForce(ZrVec3(0.0f, 1.6f, 0.0f), velocity).IsZero());
    EXPECT_FALSE(ball.ComputeSpinForce(ZrVec3(0.0f, 1.61f, 0.0f), velocity).IsZero());
    ball.EnableAirFriction(false);
    EXPECT_TRUE(ball.ComputeAirFriction(velocity).IsZero()) << "the flag governs drag";
    EXPECT_TRUE(ball.ComputeSpinForce(spin, velocity).IsZero()) << "and the spin force";
}

TEST(BallPhysicsActorTest, NegativeValuesFromSettersAndDescriptorsReadBackZero)
{
    ZrStartObjectModelForTests();
    ZrBallPhysicsActor ball;
    ball.SetAirDensity(-1.0f);
    ball.SetDragCoefficient(-0.2f);
    ball.SetRollFrictionCoefficient(-3.0f);
    EXPECT_EQ(ball.GetAirDensity(), 0.0f);
    EXPECT_EQ(ball.GetDragCoefficient(), 0.0f);
    EXPECT_EQ(ball.GetRollFrictionCoefficient(), 0.0f);
    ZrRefPtr<ZrBallPhysicsActor::Descriptor> descriptor(new ZrBallPhysicsActor::Descriptor());
    descriptor->Prop_SetAirFrictionEnabled(true);
    descriptor->Prop_SetAirDensity(-1.2f);
    descriptor->Prop_SetDragCoefficient(0.25f);
    descriptor->Prop_SetRollFrictionEnabled(true);
    descriptor->Prop_SetRollFrictionCoefficient(-0.5f);
    ASSERT_TRUE(ball.Initialize(descriptor.Get(), nullptr));
    EXPECT_TRUE(ball.IsAirFrictionEnabled());
    EXPECT_TRUE(ball.IsRollFrictionEnabled());
    EXPECT_EQ(ball.GetAirDensity(), 0.0f);
    EXPECT_FLOAT_EQ(ball.GetDragCoefficient(), 0.25f);
    EXPECT_EQ(ball.GetRollFrictionCoefficient(), 0.0f);
    EXPECT_FLOAT_EQ(ball.GetRadius(), 0.126f);
}

TEST(BallPhysicsActorTest, TheDescriptorReadsBothElementsRefusesValuesOutOfRangeAndWritesAllFive)
{
    ZrStartObjectModelForTests();
    // The actor's class is an object only once its parent's module is built.
    ZrPhysicsModule::RegisterClasses();
    ZrTestXmlDocumentsScope documents;
    ZrMemoryXmlFiles files;
    // The body comes from the generated ball file, as in the ball's entity file.
    files.Set(u"BallPhysics.xml", ZrReadPhysicsTestFile(BTV_PHYSICS_DIR, "BallPhysics.xml"));
    const auto load = [&files](ZrGameStream& stream, const std::string& children) {
        ZrXmlDocManager::GetInstance()->FlushCache();
        files.Set(u"ball.xml", "<stream><object class=\"ZrBallPhysicsActor\" name=\"Ball\">"
                               "<nxu path=\"BallPhysics.xml\" scene=\"Ball\" object=\"Ball\"/>" +
                                   children + "</object></stream>");
        return stream.Load(ZrPath(u"ball.xml"), false);
    };
    ZrGameStream full;
    ASSERT_TRUE(load(full, "<air_friction enabled=\"true\" air_density=\"1.2\" drag_coefficient=\"0.25\"/>"
                           "<roll_friction enabled=\"true\" coefficient=\"0.35\"/>"))
        << full.GetLastErrorMessage().CStr();
    auto* ball =
        static_cast<ZrBallPhysicsActor*>(full.GetScene()->FindObjectOfType(ZrBallPhysicsActor::GetStaticRtti()));
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->IsAirFrictionEnabled());
    EXPECT_FLOAT_EQ(ball->GetAirDensity(), 1.2f);
    EXPECT_FLOAT_EQ(ball->GetDragCoefficient(), 0.25f);
    EXPECT_TRUE(ball->IsRollFrictionEnabled());
    EXPECT_FLOAT_EQ(ball->GetRollFrictionCoefficient(), 0.35f);
    ZrRefPtr<ZrXmlNode> saved = full.SaveToNode();
    ASSERT_TRUE(saved && saved->GetChildCount() > 0);
    ZrXmlNode* air = saved->GetChild(0)->FindChild(ZrConstString16(u"air_friction"));
    ZrXmlNode* roll = saved->GetChild(0)->FindChild(ZrConstString16(u"roll_friction"));
    ASSERT_TRUE(air && roll);
    ZrString16 text;
    for (const char16_t* name : {u"enabled", u"air_density", u"drag_coefficient"})
        EXPECT_TRUE(air->GetAttribute(name, text));
    for (const char16_t* name : {u"enabled", u"coefficient"})
        EXPECT_TRUE(roll->GetAttribute(name, text));

    ZrGameStream bare;
    ASSERT_TRUE(load(bare, "")) << "both elements are optional";
    auto* plain =
        static_cast<ZrBallPhysicsActor*>(bare.GetScene()->FindObjectOfType(ZrBallPhysicsActor::GetStaticRtti()));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->IsAirFrictionEnabled());
    EXPECT_EQ(plain->GetAirDensity(), 0.0f);

    const char* refused[] = {
        "<air_friction enabled=\"true\" air_density=\"-1\" drag_coefficient=\"0.25\"/>",
        "<air_friction enabled=\"true\" air_density=\"1.2\" drag_coefficient=\"1000.5\"/>",
        "<roll_friction enabled=\"true\" coefficient=\"-0.1\"/>",
    };
    for (const char* children : refused) {
        ZrGameStream stream;
        EXPECT_FALSE(load(stream, children)) << children;
        EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr()).find("is out of range"), std::string::npos)
            << children;
    }
}

TEST(BallPhysicsActorTest, TheRollingResistanceNeverTakesMoreThanNineTenthsOfTheMomentum)
{
    const f32 step = 0.016666668f;
    struct Row
    {
        ZrVec3 velocity;
        f32 normal, coefficient, expected;
    } rows[] = {
        // Fast: N x coefficient = 4.2 N, its impulse 0.07 below the momentum 2.15.
        {ZrVec3(5.0f, 0.0f, 0.0f), 4.2f, 1.0f, 4.2f},
        // Tiny: momentum 0.00043 below the impulse 0.07: cut to 0.9 of the momentum.
        {ZrVec3(0.0f, 0.001f, 0.0f), 4.2f, 1.0f, 0.9f * 0.43f * 0.001f},
        {ZrVec3(0.0f, 0.0f, 0.0f), 4.2f, 1.0f, 0.0f},
    };
    for (const Row& row : rows) {
        const ZrVec3 force = ZrBallPhysicsActor::ComputeRollFriction(row.velocity, 0.43f, row.normal, row.coefficient,
                                                                     step);
        EXPECT_NEAR(force.Length(), row.expected, row.expected * 1e-5f + 1e-9f);
        EXPECT_LE(force.Dot(row.velocity), 0.0f) << "against the motion";
    }
}

TEST(BallPhysicsActorTest, OnTheSdkBallDragSlowsItAndOneTouchBrakesItsRoll)
{
    ZrStartObjectModelForTests();
    ZrPhysicsModule::RegisterClasses();
    if (!ZrLogger::s_pSingleton)
        ZrLogger::Create();
    ASSERT_TRUE(ZrPhysicsManager::Create());
    {
        ZrRefPtr<ZrPhysXStream> file = ZrLoadPhysicsTestFile(BTV_PHYSICS_DIR, "BallPhysics.xml");
        ZrPhysXStreamScene* streamScene = file->FindScene(ZrString8("Ball"));
        ASSERT_NE(streamScene, nullptr);
        const auto fly = [&](bool drag) {
            ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(streamScene, true);
            ZrRefPtr<ZrPhysicsActor> made = ZrPhysicsActor::CreateFromStream(ZrBallPhysicsActor::GetStaticRtti(),
                                                                            streamScene->FindActor(ZrString8("Ball")));
            auto* ball = static_cast<ZrBallPhysicsActor*>(made.Get());
            EXPECT_TRUE(scene->AttachPhysicsObject(ball));
            ball->SetTranslation(ZrVec3(0.0f, 0.0f, 50.0f));
            ball->SetLinearVelocity(ZrVec3(30.0f, 0.0f, 0.0f));
            ball->EnableAirFriction(drag);
            ball->SetAirDensity(1.2f);
            ball->SetDragCoefficient(0.25f);
            for (u32 i = 0; i < 30; ++i) {
                ball->ApplyAirFriction();
                scene->Simulate(1.0f / 60.0f);
                scene->FetchResults();
            }
            const f32 speed = ball->GetLinearVelocity().m_fX;
            // A touch with roll friction on brakes it; without the touch bit, or for another pair, nothing.
            ball->EnableRollFriction(true);
            ball->SetRollFrictionCoefficient(1.0f);
            ball->SetLinearVelocity(ZrVec3(2.0f, 0.0f, 0.0f));
            ball->OnContact(ball, nullptr, ZrVec3(0.0f, 0.0f, 4.2f), 0);
            ball->OnContact(nullptr, nullptr, ZrVec3(0.0f, 0.0f, 4.2f), ZrBallPhysicsActor::CONTACT_TOUCH);
            ball->OnContact(nullptr, ball, ZrVec3(0.0f, 0.0f, 4.2f), ZrBallPhysicsActor::CONTACT_TOUCH);
            scene->Simulate(1.0f / 60.0f);
            scene->FetchResults();
            // One touch: 4.2 N over one step on 0.43 kg takes about 0.163 m/s.
            EXPECT_NEAR(ball->GetLinearVelocity().m_fX, 2.0f - 4.2f / 0.43f / 60.0f, 0.01f);
            return speed;
        };
        const f32 free = fly(false);
        const f32 braked = fly(true);
        EXPECT_FLOAT_EQ(free, 30.0f) << "no drag without air friction";
        // dv/dt = k v^2 / m: v = 30 / (1 + |k| 30 t / m) after half a second.
        const f32 k = 0.5f * 1.2f * 0.25f * kArea;
        EXPECT_NEAR(braked, 30.0f / (1.0f + k * 30.0f * 0.5f / 0.43f), 0.1f);
    }
    ZrPhysicsManager::Destroy();
}
