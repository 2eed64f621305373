// ZrPhysXDescription tests: the game's generated physics files load through the scene-file reader with the shapes,
// poses, materials, bodies and parameters their descriptions give; a description gives the same text every time;
// refused descriptions name their reason.
#include "tools/physx/ZrPhysXDescription.h"

#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "physics/ZrPhysXStream.h"
#include "tools/ZrToolFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
// The generated file of the name, loaded.
bool LoadGenerated(const char* name, ZrPhysXStream& stream)
{
    std::string text;
    if (!ZrToolReadFile((std::string(BTV_PHYSICS_DIR) + "/" + name + ".xml").c_str(), &text))
        return false;
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
    return root && stream.Load(root.Get());
}

const NxShapeDesc* ShapeNamed(const ZrPhysXStreamActor* actor, const std::string& name)
{
    for (u32 i = 0; actor && i < actor->GetShapeCount(); ++i)
        if (actor->GetShape(i)->GetName().CStr() == name)
            return actor->GetShape(i)->GetDesc();
    return nullptr;
}

f32 MaterialRestitution(const ZrPhysXStreamActor* actor, const std::string& name)
{
    for (u32 i = 0; actor && i < actor->GetShapeCount(); ++i)
        if (actor->GetShape(i)->GetName().CStr() == name && actor->GetShape(i)->GetMaterial())
            return actor->GetShape(i)->GetMaterial()->GetDesc()->restitution;
    return -1.0f;
}
} // namespace

TEST(ZrPhysXDescriptionTest, TheGeneratedStadiumHoldsItsGroundGoalsNetsAndBoards)
{
    ZrPhysXStream stream;
    ASSERT_TRUE(LoadGenerated("StadiumPhysics", stream)) << stream.GetErrorText().CStr();
    ZrPhysXStreamScene* scene = stream.FindScene(ZrString8("StadiumPhysics"));
    ASSERT_TRUE(scene);
    EXPECT_FLOAT_EQ(scene->GetDesc()->gravity.z, -9.81f);
    EXPECT_EQ(scene->GetDesc()->timeStepMethod, 0u);
    EXPECT_FLOAT_EQ(scene->GetDesc()->maxTimestep, 1.0f / 60.0f);
    EXPECT_EQ(scene->GetDesc()->maxIter, 8u);

    const ZrPhysXStreamActor* pitch = scene->FindActor(ZrString8("Pitch"));
    ASSERT_TRUE(pitch);
    ASSERT_EQ(pitch->GetShapeCount(), 1u);
    const NxPlaneShapeDesc* ground = static_cast<const NxPlaneShapeDesc*>(pitch->GetShape(0)->GetDesc());
    ASSERT_EQ(ground->type, NX_SHAPE_PLANE);
    EXPECT_EQ(ground->normal.z, 1.0f);
    EXPECT_EQ(ground->d, 0.0f);
    EXPECT_FLOAT_EQ(pitch->GetShape(0)->GetMaterial()->GetDesc()->restitution, 0.6f);
    EXPECT_FLOAT_EQ(pitch->GetShape(0)->GetMaterial()->GetDesc()->dynamicFriction, 0.4f);

    for (const char* id : {"Posts01", "Posts02"}) {
        SCOPED_TRACE(id);
        const ZrPhysXStreamActor* goal = scene->FindActor(ZrString8(id));
        ASSERT_TRUE(goal);
        EXPECT_EQ(goal->GetBodyDesc(), nullptr);
        EXPECT_EQ(goal->GetDesc()->group, 2);
        const f32 x = id[6] == '1' ? -52.56f : 52.56f;
        // Upright posts: the capsule's axis (its local y) turned onto z, standing at the post's middle height.
        for (const char* post : {"_PostLeft", "_PostRight"}) {
            const NxCapsuleShapeDesc* capsule =
                static_cast<const NxCapsuleShapeDesc*>(ShapeNamed(goal, std::string(id) + post));
            ASSERT_TRUE(capsule);
            ASSERT_EQ(capsule->type, NX_SHAPE_CAPSULE);
            EXPECT_FLOAT_EQ(capsule->radius, 0.06f);
            EXPECT_FLOAT_EQ(capsule->height, 2.44f);
            EXPECT_FLOAT_EQ(capsule->localPose.t.x, x);
            EXPECT_FLOAT_EQ(std::fabs(capsule->localPose.t.y), 3.66f);
            EXPECT_FLOAT_EQ(capsule->localPose.t.z, 1.22f);
            EXPECT_NEAR(capsule->localPose.m[7], 1.0f, 1e-6f); // row z, column y
            EXPECT_FLOAT_EQ(MaterialRestitution(goal, std::string(id) + post), 0.7f);
        }
        const NxCapsuleShapeDesc* bar = static_cast<const NxCapsuleShapeDesc*>(ShapeNamed(goal, std::string(id) + "_Bar"));
        ASSERT_TRUE(bar);
        EXPECT_FLOAT_EQ(bar->height, 7.32f);
        EXPECT_FLOAT_EQ(bar->localPose.t.z, 2.44f);
        EXPECT_NEAR(std::fabs(bar->localPose.m[4]), 1.0f, 1e-6f); // along y
        for (const char* net : {"_NetLeft", "_NetRight", "_NetBack", "_NetRoof"}) {
            const NxShapeDesc* box = ShapeNamed(goal, std::string(id) + net);
            ASSERT_TRUE(box) << net;
            EXPECT_EQ(box->type, NX_SHAPE_BOX);
            EXPECT_FLOAT_EQ(MaterialRestitution(goal, std::string(id) + net), 0.05f);
            // Behind the line, away from the pitch.
            EXPECT_GT(std::fabs(box->localPose.t.x), 52.56f) << net;
        }
        const NxBoxShapeDesc* body = static_cast<const NxBoxShapeDesc*>(ShapeNamed(goal, std::string(id) + "_Body"));
        ASSERT_TRUE(body);
        EXPECT_FLOAT_EQ(std::fabs(body->localPose.t.x), 54.56f);
        EXPECT_FLOAT_EQ(body->dimensions.y, 3.66f);
        EXPECT_EQ(goal->GetShapeCount(), 8u);
    }

    const ZrPhysXStreamActor* boards = scene->FindActor(ZrString8("Boards"));
    ASSERT_TRUE(boards);
    ASSERT_EQ(boards->GetShapeCount(), 4u);
    const NxBoxShapeDesc* west = static_cast<const NxBoxShapeDesc*>(ShapeNamed(boards, "BoardsWest"));
    ASSERT_TRUE(west);
    // 5 m outside the goal line, its inner face at 57.5 m.
    EXPECT_FLOAT_EQ(-west->localPose.t.x - west->dimensions.x, 57.5f);
    EXPECT_EQ(boards->GetDesc()->group, 3);
}

TEST(ZrPhysXDescriptionTest, TheBallPlayerTrainingAndParameterFilesHoldTheirValues)
{
    ZrPhysXStream ball;
    ASSERT_TRUE(LoadGenerated("BallPhysics", ball)) << ball.GetErrorText().CStr();
    ASSERT_TRUE(ball.FindScene(ZrString8("Ball")));
    const ZrPhysXStreamActor* actor = ball.FindScene(ZrString8("Ball"))->FindActor(ZrString8("Ball"));
    ASSERT_TRUE(actor && actor->GetBodyDesc() && actor->GetShapeCount() == 1);
    EXPECT_FLOAT_EQ(static_cast<const NxSphereShapeDesc*>(actor->GetShape(0)->GetDesc())->radius, 0.126f);
    EXPECT_FLOAT_EQ(actor->GetBodyDesc()->mass, 0.43f);
    EXPECT_FLOAT_EQ(actor->GetBodyDesc()->CCDMotionThreshold, 0.05f);
    EXPECT_FLOAT_EQ(actor->GetBodyDesc()->maxAngularVelocity, 400.0f) << "free to roll fast";
    EXPECT_EQ(actor->GetBodyDesc()->flags & 0x80u, 0u);
    EXPECT_EQ(actor->GetDesc()->contactReportFlags, 0x8Au);
    EXPECT_FLOAT_EQ(actor->GetShape(0)->GetMaterial()->GetDesc()->restitution, 0.7f);

    ZrPhysXStream player;
    ASSERT_TRUE(LoadGenerated("PlayerPhysics", player)) << player.GetErrorText().CStr();
    ASSERT_TRUE(player.FindScene(ZrString8("Player")));
    actor = player.FindScene(ZrString8("Player"))->FindActor(ZrString8("Player"));
    ASSERT_TRUE(actor && actor->GetBodyDesc() && actor->GetShapeCount() == 1);
    EXPECT_EQ(actor->GetBodyDesc()->flags & 0x80u, 0x80u);
    const NxCapsuleShapeDesc* body = static_cast<const NxCapsuleShapeDesc*>(actor->GetShape(0)->GetDesc());
    EXPECT_FLOAT_EQ(body->radius, 0.3f);
    EXPECT_FLOAT_EQ(body->height, 1.2f);
    EXPECT_EQ(actor->GetDesc()->contactReportFlags, 0x8Au);

    ZrPhysXStream training;
    ASSERT_TRUE(LoadGenerated("TrainingPhysics", training)) << training.GetErrorText().CStr();
    ASSERT_TRUE(training.FindScene(ZrString8("TrainingPhysics")));
    EXPECT_EQ(training.FindScene(ZrString8("TrainingPhysics"))->GetActors().size(), 5u);

    ZrPhysXStream parameters;
    ASSERT_TRUE(LoadGenerated("Parameters", parameters)) << parameters.GetErrorText().CStr();
    ASSERT_EQ(parameters.GetParameters().size(), 3u);
    EXPECT_FLOAT_EQ(parameters.GetParameters().at(1), 0.01f);  // NX_SKIN_WIDTH
    EXPECT_FLOAT_EQ(parameters.GetParameters().at(4), -0.5f);  // NX_BOUNCE_THRESHOLD
    EXPECT_EQ(parameters.GetParameters().at(8), 1.0f);   // NX_CONTINUOUS_CD
}

TEST(ZrPhysXDescriptionTest, ADescriptionGivesTheSameTextAndRefusedOnesNameTheirReason)
{
    std::string description;
    ASSERT_TRUE(ZrToolReadFile(BTV_PHYSICS_SOURCE_DIR "/StadiumPhysics.xml", &description));
    std::string first, second, error;
    ASSERT_TRUE(ZrPhysXDescription::Convert(reinterpret_cast<const u8*>(description.data()), u32(description.size()),
                                            first, error))
        << error;
    ASSERT_TRUE(ZrPhysXDescription::Convert(reinterpret_cast<const u8*>(description.data()), u32(description.size()),
                                            second, error));
    EXPECT_EQ(first, second);
    std::string generated;
    ASSERT_TRUE(ZrToolReadFile(BTV_PHYSICS_DIR "/StadiumPhysics.xml", &generated));
    EXPECT_EQ(generated, first);
    // The cooked fixture too: cooking the hull gives the same bytes each time.
    for (const char* name : {"OneScene", "OneSceneCooked", "Cloth"}) {
        description.clear(); // the reader appends
        ASSERT_TRUE(ZrToolReadFile((std::string(BTV_PHYSX_TESTDATA_DIR "/ZrPhysX") + name + ".xml").c_str(),
                                   &description));
        ASSERT_TRUE(ZrPhysXDescription::Convert(reinterpret_cast<const u8*>(description.data()),
                                                u32(description.size()), first, error))
            << error;
        ASSERT_TRUE(ZrPhysXDescription::Convert(reinterpret_cast<const u8*>(description.data()),
                                                u32(description.size()), second, error));
        EXPECT_EQ(first, second) << name;
        EXPECT_NE(first.find(std::string(name) == "Cloth" ? "<NxClothAttachDesc attachActor=\"Pole\""
                                                          : "<NxConvexShapeDesc meshData=\"Crate\">"),
                  std::string::npos)
            << name;
        EXPECT_EQ(first.find("<cookedData>") != std::string::npos, std::string(name) == "OneSceneCooked");
    }
    // A cloth mesh without masses still gives the reader both of its lists.
    const std::string massless = "<physics><cloth_mesh id=\"F\" points=\"0 0 0 1 0 0 0 1 0\" triangles=\"0 1 2\"/>"
                                 "<scene id=\"S\"><cloth id=\"C\" mesh=\"F\"/></scene></physics>";
    ASSERT_TRUE(ZrPhysXDescription::Convert(reinterpret_cast<const u8*>(massless.data()), u32(massless.size()), first,
                                            error))
        << error;
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(first.data()), u32(first.size()), &line);
    ZrPhysXStream stream;
    ASSERT_TRUE(root && stream.Load(root.Get())) << stream.GetErrorText().CStr();
    ASSERT_TRUE(stream.FindClothMesh(ZrString8("F")));
    EXPECT_TRUE(stream.FindClothMesh(ZrString8("F"))->GetVertexMasses().empty());

    const struct
    {
        const char* text;
        const char* reason;
    } cases[] = {
        {"<world/>", "the root element must be <physics>"},
        {"<physics><scene/></physics>", "<scene>: missing \"id\""},
        {"<physics><scene id=\"S\" method=\"SLOW\"/></physics>", "\"method\" is FIXED or VARIABLE"},
        {"<physics><scene id=\"S\"><actor id=\"A\"><box name=\"B\" material=\"M\"/></actor></scene></physics>",
         "the material \"M\" is not one of the scene's"},
        {"<physics><scene id=\"S\"><material id=\"M\" index=\"1\"/><material id=\"N\" index=\"1\"/></scene></physics>",
         "two materials of index 1"},
        {"<physics><scene id=\"S\"><material id=\"M\" index=\"65536\"/></scene></physics>", "\"index\" is a whole number"},
        {"<physics><scene id=\"S\"><material id=\"M\" index=\"1\"/><actor id=\"A\"/></scene></physics>",
         "an actor holds at least one shape"},
        {"<physics><scene id=\"S\"><material id=\"M\" index=\"1\"/><actor id=\"A\" body=\"flying\"><sphere name=\"s\" "
         "material=\"M\"/></actor></scene></physics>",
         "\"body\" is none, dynamic or kinematic"},
        {"<physics><scene id=\"S\"><material id=\"M\" index=\"1\"/><actor id=\"A\" mass=\"1\"><sphere name=\"s\" "
         "material=\"M\"/></actor></scene></physics>",
         "only an actor with a body has a \"mass\""},
        {"<physics><scene id=\"S\"><material id=\"M\" index=\"1\"/><actor id=\"A\" max_angular_velocity=\"9\"><sphere "
         "name=\"s\" material=\"M\"/></actor></scene></physics>",
         "\"ccd_threshold\" or a \"max_angular_velocity\""},
        {"<physics><scene id=\"S\"><material id=\"M\" index=\"1\"/><actor id=\"A\" body=\"dynamic\" "
         "max_angular_velocity=\"0\"><sphere name=\"s\" material=\"M\"/></actor></scene></physics>",
         "a \"max_angular_velocity\" above 0"},
        {"<physics><scene id=\"S\"><material id=\"M\" index=\"1\"/><actor id=\"A\"><box name=\"b\" material=\"M\" size=\"1 0 1\"/>"
         "</actor></scene></physics>",
         "a negative or zero size"},
        {"<physics><scene id=\"S\"><material id=\"M\" index=\"1\"/><actor id=\"A\"><box name=\"b\" material=\"M\" size=\"1 1\"/>"
         "</actor></scene></physics>",
         "\"size\" needs 3 numbers"},
        {"<physics><scene id=\"S\"><material id=\"M\" index=\"1\"/><actor id=\"A\"><sphere name=\"s\" material=\"M\" "
         "radius=\"1e9\"/></actor></scene></physics>",
         "beyond a million"},
        {"<physics><scene id=\"S\"><material id=\"M\" index=\"1\"/><goal id=\"G\" facing=\"up\" metal=\"M\" net=\"M\"/></scene>"
         "</physics>",
         "\"facing\" is +x, -x, +y or -y"},
        {"<physics><scene id=\"S\"><group_pair group0=\"1\" group1=\"2\" flags=\"TOUCHING\"/></scene></physics>",
         "TOUCHING is none"},
        {"<physics><scene id=\"S&quot;\"/></physics>", "holds a character XML would escape"},
        {"<physics><parameter name=\"NX_SKIN_WIDTH\"/></physics>", "<parameter>: missing \"value\""},
        {"<physics><parameter name=\"NX_SKIN\" value=\"1\"/></physics>", "\"NX_SKIN\" is no SDK parameter"},
        {"<physics><parameter name=\"NX_SKIN_WIDTH\" value=\"1\"/><parameter name=\"NX_SKIN_WIDTH\" value=\"2\"/>"
         "</physics>",
         "a second \"NX_SKIN_WIDTH\""},
        {"<physics><scene id=\"S\" colour=\"red\"/></physics>", "unknown attribute \"colour\""},
        {"<physics>", "not well-formed XML"},
        // Convex meshes and their shapes, collision pairs.
        {"<physics><convex_mesh id=\"C\" points=\"0 0 0 1 0 0 0 1 0\" triangles=\"0 1 2\"/></physics>",
         "at least 4 whole x, y, z triples"},
        {"<physics><convex_mesh id=\"C\" points=\"0 0 0 1 0 0 0 1 0 0 0 1\" triangles=\"0 1 4\"/></physics>",
         "names vertices of the mesh only"},
        {"<physics><convex_mesh id=\"C\" points=\"0 0 0 1 0 0 0 1 0 0 0 1\" triangles=\"0 1\"/></physics>",
         "whole triples of indices"},
        {"<physics><convex_mesh id=\"C\" points=\"0 0 0 1 0 0 0 1 0 0 0 1\" triangles=\"0 1 2\" cooked=\"yes\"/>"
         "</physics>",
         "\"cooked\" is true or false"},
        {"<physics><convex_mesh id=\"C\" points=\"0 0 0 1 0 0 0 1 0 2 2 0\" triangles=\"0 1 2\" cooked=\"true\"/>"
         "</physics>",
         "make no hull"},
        {"<physics><scene id=\"S\"><material id=\"M\" index=\"1\"/><actor id=\"A\"><convex name=\"c\" material=\"M\" "
         "mesh=\"C\"/></actor></scene></physics>",
         "the convex mesh \"C\" is not declared before its scene"},
        {"<physics><cloth_mesh id=\"F\" points=\"0 0 0 1 0 0 0 1 0\" triangles=\"0 1 2\" masses=\"1 1\"/></physics>",
         "\"masses\" holds one mass per vertex"},
        {"<physics><scene id=\"S\"><cloth id=\"C\" mesh=\"F\"/></scene></physics>",
         "the cloth mesh \"F\" is not declared before its scene"},
        {"<physics><cloth_mesh id=\"F\" points=\"0 0 0 1 0 0 0 1 0\" triangles=\"0 1 2\"/><scene id=\"S\">"
         "<cloth id=\"C\" mesh=\"F\"><attach actor=\"A\"/></cloth></scene></physics>",
         "the actor \"A\" is not one of the scene's before the cloth"},
        {"<physics><cloth_mesh id=\"F\" points=\"0 0 0 1 0 0 0 1 0\" triangles=\"0 1 2\"/><scene id=\"S\">"
         "<material id=\"M\" index=\"1\"/><actor id=\"A\"><sphere name=\"s\" material=\"M\"/></actor>"
         "<cloth id=\"C\" mesh=\"F\"><attach actor=\"A\" shape=\"1\"/></cloth></scene></physics>",
         "the actor \"A\" has no shape 1"},
        {"<physics><scene id=\"S\"><collision_pair group0=\"1\" group1=\"32\"/></scene></physics>",
         "\"group1\" is a whole number from 0 to 31"},
        {"<physics><scene id=\"S\"><collision_pair group0=\"1\" group1=\"2\" enable=\"no\"/></scene></physics>",
         "\"enable\" is true or false"},
    };
    for (const auto& k : cases) {
        std::string out;
        EXPECT_FALSE(ZrPhysXDescription::Convert(reinterpret_cast<const u8*>(k.text), u32(std::strlen(k.text)), out,
                                                 error))
            << k.text;
        EXPECT_NE(error.find(k.reason), std::string::npos) << k.text << " gave: " << error;
        EXPECT_TRUE(out.empty());
    }
}
