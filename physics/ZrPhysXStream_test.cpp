// Reading physics scene files: the SDK description and parameters, scenes with their fields and defaults,
// materials, actors with bodies and shapes in document order, group pairs, the links to materials, and the message
// each invalid file leaves; each shape element's class and the runtime shape it makes.
#include "physics/ZrPhysXStream.h"

#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "physics/ZrPhysicsModule.h"
#include "physics/ZrPhysicsShape.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
ZrRefPtr<ZrXmlNode> Xml(const std::string& text)
{
    u32 line = 0;
    return ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
}

// A collection of the given children.
std::string File(const std::string& children)
{
    return "<NXUSTREAM2><NxuPhysicsCollection>" + children + "</NxuPhysicsCollection></NXUSTREAM2>";
}

const std::string kMaterial = "<NxMaterialDesc id=\"Grass\" materialIndex=\"0\"><restitution>0.6</restitution>"
                              "<dynamicFriction>0.4</dynamicFriction></NxMaterialDesc>";

std::string Shape(const char* tag, const char* own, const char* name, u32 material = 0)
{
    return std::string("<") + tag + " " + own + "><NxShapeDesc name=\"" + name + "\"><materialIndex>" +
           std::to_string(material) + "</materialIndex></NxShapeDesc></" + tag + ">";
}

// Writes the text as a seed of the reader's fuzz target when BTV_FUZZ_SEED_DIR names the seeds' folder.
void WriteSeed(const std::string& name, const std::string& text)
{
    const char* dir = std::getenv("BTV_FUZZ_SEED_DIR");
    if (!dir)
        return;
    std::ofstream(std::string(dir) + "/" + name + ".xml", std::ios::binary) << text;
}

bool Load(ZrPhysXStream& stream, const std::string& text)
{
    ZrRefPtr<ZrXmlNode> root = Xml(text);
    EXPECT_TRUE(root) << text;
    return root && stream.Load(root.Get());
}
} // namespace

TEST(ZrPhysXStreamTest, AFileLoadsItsScenesActorsShapesAndParameters)
{
    const std::string text = File(
        "<NxPhysicsSDKDesc id=\"SDK\"><hwPageSize>1</hwPageSize><hwPageMax>2</hwPageMax>"
        "<hwConvexMax>3</hwConvexMax></NxPhysicsSDKDesc>"
        "<NxParameterDesc param=\"NX_SKIN_WIDTH\" value=\"0.01\"/>"
        "<NxParameterDesc param=\"NX_PENALTY_FORCE\" value=\"2\"/><NxParameterDesc param=\"NX_PENALTY_FORCE\" value=\"3\"/>"
        "<NxSceneDesc id=\"StadiumPhysics\"><gravity>0 0 -9.81</gravity><gravity>1 1 1</gravity>"
        "<maxIter>8</maxIter><timeStepMethod>NX_TIMESTEP_FIXED</timeStepMethod><unknownField>x</unknownField>" +
        kMaterial +
        "<NxMaterialDesc id=\"Metal\" materialIndex=\"1\"><restitution>0.7</restitution></NxMaterialDesc>"
        "<NxActorDesc id=\"Pitch\" name=\"Pitch\" hasBody=\"false\"><NxBodyDesc/>" +
        Shape("NxPlaneShapeDesc", "normal=\"0 0 1\" d=\"0\"", "Ground") +
        "</NxActorDesc><NxActorDesc id=\"Posts01\" name=\"Posts01\" hasBody=\"false\">" +
        Shape("NxSphereShapeDesc", "radius=\"0.1\"", "A", 1) + Shape("NxBoxShapeDesc", "dimensions=\"1 2 3\"", "B", 1) +
        Shape("NxCapsuleShapeDesc", "radius=\"0.06\" height=\"2.32\"", "C", 1) +
        "<compartment/></NxActorDesc>"
        "<NxActorDesc id=\"Ball\" name=\"Ball\" hasBody=\"true\"><NxBodyDesc><mass>0.43</mass>"
        "<CCDMotionThreshold>0.05</CCDMotionThreshold></NxBodyDesc><contactReportFlags>0x8A</contactReportFlags>" +
        Shape("NxSphereShapeDesc", "radius=\"0.126\"", "Ball") +
        "</NxActorDesc>"
        "<NxActorGroupPair group0=\"3\" group1=\"4\"><NxContactPairFlag id=\"flags\">"
        "<NX_NOTIFY_ON_START_TOUCH>true</NX_NOTIFY_ON_START_TOUCH></NxContactPairFlag></NxActorGroupPair>"
        "<NxCollisionGroupPair group0=\"1\" group1=\"2\" enable=\"false\"/></NxSceneDesc>");
    WriteSeed("stadium-sample", text);
    ZrPhysXStream stream;
    ASSERT_TRUE(Load(stream, text)) << stream.GetErrorText().CStr();
    ASSERT_TRUE(stream.GetSdkDesc());
    EXPECT_EQ(stream.GetSdkDesc()->hwPageMax, 2u);
    EXPECT_EQ(stream.GetSdkDesc()->gpuHeapSize, 128u);
    // The ignored parameter is never stored, so never a duplicate.
    ASSERT_EQ(stream.GetParameters().size(), 1u);
    EXPECT_EQ(stream.GetParameters().at(1), 0.01f);

    ZrPhysXStreamScene* scene = stream.FindScene(ZrString8("StadiumPhysics"));
    ASSERT_TRUE(scene);
    EXPECT_FALSE(stream.FindScene(ZrString8("stadiumphysics")));
    const NxSceneDesc* d = scene->GetDesc();
    EXPECT_EQ(d->gravity.z, -9.81f);
    EXPECT_EQ(d->gravity.x, 0.0f);
    EXPECT_EQ(d->maxIter, 8u);
    EXPECT_EQ(d->flags, 0x44u);
    EXPECT_EQ(d->staticStructure, 4u);
    EXPECT_EQ(d->maxBounds, nullptr);
    EXPECT_EQ(scene->GetFilter(), nullptr);
    ASSERT_TRUE(scene->FindMaterial(0));
    EXPECT_EQ(scene->FindMaterial(0)->GetDesc()->restitution, 0.6f);
    EXPECT_EQ(scene->FindMaterial(0)->GetDesc()->dirOfAnisotropy.x, 1.0f);

    ZrPhysXStreamActor* pitch = scene->FindActor(ZrString8("Pitch"));
    ASSERT_TRUE(pitch);
    EXPECT_EQ(pitch->GetBodyDesc(), nullptr);
    EXPECT_EQ(pitch->GetDesc()->body, nullptr);
    ASSERT_EQ(pitch->GetShapeCount(), 1u);
    EXPECT_EQ(pitch->GetShape(0)->GetType(), NX_SHAPE_PLANE);
    EXPECT_EQ(static_cast<const NxPlaneShapeDesc*>(pitch->GetShape(0)->GetDesc())->normal.z, 1.0f);
    EXPECT_EQ(pitch->GetShape(0)->GetMaterial(), scene->FindMaterial(0));

    // A sphere, a box and a capsule keep their order in the shapes and in the description's list.
    ZrPhysXStreamActor* posts = scene->FindActor(ZrString8("Posts01"));
    ASSERT_TRUE(posts);
    ASSERT_EQ(posts->GetShapeCount(), 3u);
    const NxShapeType order[3] = {NX_SHAPE_SPHERE, NX_SHAPE_BOX, NX_SHAPE_CAPSULE};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(posts->GetShape(i)->GetType(), order[i]);
        EXPECT_EQ(posts->GetDesc()->shapes[i], posts->GetShape(i)->GetDesc());
        EXPECT_EQ(posts->GetShape(i)->GetDesc()->shapeFlags, 0x120008u);
    }
    EXPECT_STREQ(posts->GetShape(1)->GetDesc()->name, "B");
    EXPECT_EQ(static_cast<const NxBoxShapeDesc*>(posts->GetShape(1)->GetDesc())->dimensions.y, 2.0f);
    EXPECT_EQ(static_cast<const NxCapsuleShapeDesc*>(posts->GetShape(2)->GetDesc())->height, 2.32f);

    ZrPhysXStreamActor* ball = scene->FindActor(ZrString8("Ball"));
    ASSERT_TRUE(ball && ball->GetBodyDesc());
    EXPECT_EQ(ball->GetDesc()->body, ball->GetBodyDesc());
    EXPECT_EQ(ball->GetBodyDesc()->mass, 0.43f);
    EXPECT_EQ(ball->GetBodyDesc()->angularDamping, 0.05f);
    EXPECT_EQ(ball->GetBodyDesc()->flags, 0x900u);
    EXPECT_EQ(ball->GetDesc()->contactReportFlags, 0x8Au);
    EXPECT_STREQ(ball->GetDesc()->name, "Ball");

    ASSERT_EQ(scene->GetActorGroupPairs().size(), 1u);
    EXPECT_EQ(scene->GetActorGroupPairs()[0].flags, 0x2u);
    ASSERT_EQ(scene->GetCollisionGroupPairs().size(), 1u);
    EXPECT_FALSE(scene->GetCollisionGroupPairs()[0].enable);
}

TEST(ZrPhysXStreamTest, AnInvalidFileLeavesItsReason)
{
    const std::string scene = "<NxSceneDesc id=\"S\">" + kMaterial;
    const struct
    {
        std::string text;
        const char* error;
    } cases[] = {
        {"<NXUSTREAM3/>", "Found an unknown <NXUSTREAM3> node, <NXUSTREAM2> expected"},
        {"<NXUSTREAM2/>", "Cannot find a <NxuPhysicsCollection> child in the <NXUSTREAM2> node"},
        {File("<NxPhysicsSDKDesc id=\"sdk\"/>"), "Cannot find a <NxPhysicsSDKDesc> node with a \"SDK\" id"},
        {File("<NxParameterDesc param=\"NX_SKIN_WIDTH\" value=\"1\"/><NxParameterDesc param=\"NX_SKIN_WIDTH\" "
              "value=\"2\"/>"),
         "Found a duplicated SDK parameter: \"NX_SKIN_WIDTH\"\n"},
        {File("<NxParameterDesc param=\"NX_SKIN\" value=\"1\"/>"), "Unknown NxParameter value: NX_SKIN"},
        {File("<NxSceneDesc hasMaxBounds=\"true\"/>"), "Cannot find a <maxBounds> child in the <NxSceneDesc> node"},
        {File("<NxSceneDesc hasLimits=\"true\"/>"), "Cannot find a <NxSceneLimits> node with a \"limits\" id"},
        {File("<NxSceneDesc><NxSceneFlags/></NxSceneDesc>"),
         "Cannot find a \"id\" attribute in the <NxSceneFlags> node"},
        {File(scene + "<NxActorDesc name=\"A\"/></NxSceneDesc>"),
         "Cannot find a \"hasBody\" attribute in the <NxActorDesc> node"},
        {File(scene + "<NxActorDesc name=\"A\" hasBody=\"true\"/></NxSceneDesc>"),
         "Cannot find a <NxBodyDesc> child in the <NxActorDesc> node"},
        {File(scene + "<NxActorDesc name=\"A\" hasBody=\"false\"><compartment>1</compartment></NxActorDesc>"
                      "</NxSceneDesc>"),
         "Cannot parse a <compartment> child of a <NxActorDesc> node: not supported"},
        {File("<NxSceneDesc><NxMaterialDesc materialIndex=\"65536\"/></NxSceneDesc>"),
         "Cannot parse \"65536\" as a number"},
        {File("<NxSceneDesc><NxMaterialDesc/></NxSceneDesc>"),
         "Cannot find a \"materialIndex\" attribute in the <NxMaterialDesc> node"},
        {File("<NxSceneDesc><NxMaterialDesc materialIndex=\"0\" hasSpring=\"1\"/></NxSceneDesc>"),
         "The value \"1\" for the \"hasSpring\" attribute of a <NxMaterialDesc> node is not supported"},
        {File("<NxSceneDesc><NxMaterialDesc id=\"A\" materialIndex=\"3\"/><NxMaterialDesc id=\"B\" "
              "materialIndex=\"3\"/></NxSceneDesc>"),
         "The \"B\" and \"A\" material have same index: 3"},
        // The material is looked up in the shape's own scene only.
        {File("<NxSceneDesc id=\"T\"><NxMaterialDesc materialIndex=\"5\"/></NxSceneDesc>" + scene +
              "<NxActorDesc name=\"A\" hasBody=\"false\">" + Shape("NxSphereShapeDesc", "radius=\"1\"", "Ball", 5) +
              "</NxActorDesc></NxSceneDesc>"),
         "Cannot find the material #5 for shape \"Ball\""},
        {File(scene + "<NxActorDesc name=\"A\" hasBody=\"false\"><NxSphereShapeDesc/></NxActorDesc></NxSceneDesc>"),
         "Cannot find a <NxShapeDesc> child in the <NxSphereShapeDesc> node"},
        {File(scene + "<NxActorDesc name=\"A\" hasBody=\"false\"><NxSphereShapeDesc><NxShapeDesc name=\"s\"/>"
                      "</NxSphereShapeDesc></NxActorDesc></NxSceneDesc>"),
         "Cannot find a \"radius\" attribute in the <NxSphereShapeDesc> node"},
        {File(scene + "<NxActorDesc name=\"A\" hasBody=\"false\">" +
              Shape("NxBoxShapeDesc", "dimensions=\"1 2\"", "b") + "</NxActorDesc></NxSceneDesc>"),
         "Cannot parse \"1 2\" as a NxVec3 value"},
        {File(scene + "<NxCollisionGroupPair group0=\"1\" group1=\"2\"/></NxSceneDesc>"),
         "Cannot find a \"enable\" attribute in the <NxCollisionGroupPair> node"},
        {File(scene + "<NxActorDesc name=\"A\" hasBody=\"maybe\"/></NxSceneDesc>"),
         "Cannot parse \"maybe\" as a boolean value"},
    };
    u32 uCase = 0;
    for (const auto& k : cases) {
        WriteSeed("invalid-" + std::to_string(++uCase), k.text);
        ZrPhysXStream stream;
        EXPECT_FALSE(Load(stream, k.text)) << k.text;
        EXPECT_EQ(std::string(stream.GetErrorText().CStr()), k.error) << k.text;
    }
}

TEST(ZrPhysXStreamTest, FirstObjectsOfAnIdAreKeptAndFlagsReplaceTheirDefaults)
{
    const std::string text = File("<NxSceneDesc id=\"S\"><maxIter>1</maxIter><NxSceneFlags id=\"other\"/></NxSceneDesc>"
                                  "<NxSceneDesc id=\"S\"><maxIter>2</maxIter></NxSceneDesc>"
                                  "<NxSceneDesc id=\"F\" hasFilter=\"true\"><NxSceneFlags id=\"flags\"/>"
                                  "<filterOp1>NX_FILTEROP_OR</filterOp1></NxSceneDesc>");
    WriteSeed("first-ids-and-flags", text);
    ZrPhysXStream stream;
    ASSERT_TRUE(Load(stream, text)) << stream.GetErrorText().CStr();
    EXPECT_EQ(stream.GetSceneCount(), 2u);
    ASSERT_TRUE(stream.FindScene(ZrString8("S")));
    EXPECT_EQ(stream.FindScene(ZrString8("S"))->GetDesc()->maxIter, 1u);
    EXPECT_EQ(stream.FindScene(ZrString8("S"))->GetDesc()->flags, 0x44u);
    ZrPhysXStreamScene* filtered = stream.FindScene(ZrString8("F"));
    ASSERT_TRUE(filtered && filtered->GetFilter());
    EXPECT_EQ(filtered->GetDesc()->flags, 0u);
    EXPECT_EQ(filtered->GetFilter()->filterOp1, 1u);
    EXPECT_EQ(filtered->GetFilter()->filterOp0, 0u);
    EXPECT_EQ(stream.GetSdkDesc(), nullptr);
}

// A file whose document cannot be read says so, where it once left no reason for the level loader to report.
TEST(ZrPhysXStreamTest, AFileThatCannotBeReadNamesItself)
{
    ZrLogger::Create();
    ASSERT_TRUE(ZrXmlDocManager::GetInstance() || ZrXmlDocManager::Create());
    const ZrPath path(ZrString16(u"Physics\\NoSuchPhysics.xml"));
    ZrPhysXStream stream;
    EXPECT_FALSE(stream.Load(path));
    EXPECT_EQ(std::string(stream.GetErrorText().CStr()),
              std::string("Cannot read the physics file ") + ZrNarrow(path.ToString16()).CStr());
}

namespace
{
std::string Convex(const std::string& id, const std::string& inner)
{
    return "<NxConvexMeshDesc id=\"" + id + "\">" + inner + "</NxConvexMeshDesc>";
}
} // namespace

TEST(ZrPhysXStreamTest, MeshesReadTheirGeometryOrCookedBytesAndShapesLinkToThem)
{
    // Cooked bytes: pairs of digits, blanks between pairs, a dangling last digit dropped.
    const struct
    {
        const char* text;
        u32 size;
        std::vector<u8> bytes;
    } cooked[] = {{"0A1b FF", 3, {0x0A, 0x1B, 0xFF}}, {"0A\n1B", 2, {0x0A, 0x1B}}, {"0A1", 1, {0x0A}}};
    for (const auto& k : cooked) {
        ZrPhysXStream stream;
        ASSERT_TRUE(Load(stream, File(Convex("M", std::string("<cookedData>") + k.text + "</cookedData><cookedDataSize>" +
                                                      std::to_string(k.size) + "</cookedDataSize>"))))
            << stream.GetErrorText().CStr();
        ZrPhysXStreamMesh* mesh = stream.FindConvexMesh(ZrString8("M"));
        ASSERT_TRUE(mesh) << k.text;
        ASSERT_TRUE(mesh->HasCookedData());
        ZrPhysXMemoryStream* bytes = mesh->GetCookedData();
        ASSERT_EQ(bytes->GetSize(), k.bytes.size());
        EXPECT_EQ(std::vector<u8>(bytes->GetData(), bytes->GetData() + bytes->GetSize()), k.bytes) << k.text;
        // Positioned at the start.
        EXPECT_EQ(bytes->ReadByte(), 0x0A);
        NxSimpleTriangleMesh desc;
        desc.numVertices = 99;
        EXPECT_FALSE(mesh->FillSimpleMeshDesc(desc));
        EXPECT_EQ(desc.numVertices, 99u);
    }

    // Plain geometry: nine values and three indices make one triangle.
    ZrPhysXStream stream;
    ASSERT_TRUE(Load(stream, File(Convex("T", "<points>0 0 0 1 0 0 0 1 0</points><triangles>0 1 0x2</triangles>"))))
        << stream.GetErrorText().CStr();
    NxSimpleTriangleMesh desc;
    ASSERT_TRUE(stream.FindConvexMesh(ZrString8("T"))->FillSimpleMeshDesc(desc));
    EXPECT_EQ(desc.numVertices, 3u);
    EXPECT_EQ(desc.numTriangles, 1u);
    EXPECT_EQ(desc.pointStrideBytes, 12u);
    EXPECT_EQ(desc.triangleStrideBytes, 12u);
    EXPECT_EQ(static_cast<const u32*>(desc.triangles)[2], 2u);

    const std::string triangle = "<points>0 0 0 1 0 0 0 1 0</points><triangles>0 1 2</triangles>";
    const struct
    {
        std::string text;
        const char* error;
    } bad[] = {
        {File(Convex("M", "<cookedData>0A1b FF</cookedData><cookedDataSize>4</cookedDataSize>")),
         "Wrong number of bytes in the cooked data for \"M\""},
        // A bad digit used to fail with no reason at all.
        {File(Convex("M", "<cookedData>0 A</cookedData><cookedDataSize>1</cookedDataSize>")),
         "Cannot decode the cooked data of \"M\""},
        {File(Convex("M", "<cookedData>0G</cookedData><cookedDataSize>1</cookedDataSize>")),
         "Cannot decode the cooked data of \"M\""},
        {File(Convex("M", "<cookedData>0A</cookedData>")),
         "Cannot find a <cookedDataSize> child in the <NxConvexMeshDesc> node"},
        {File(Convex("M", "<cookedData>0A</cookedData><cookedDataSize>16777217</cookedDataSize>")),
         "The cooked data of \"M\" is larger than 16777216 bytes"},
        {File(Convex("M", "<cookedData/><triangles/>")), "Cannot find a <points> child in the <NxConvexMeshDesc> node"},
        {File(Convex("M", "<points>0 0 0 1 0 0 0</points><triangles/>")),
         "Wrong number of vertices in a triangle mesh called \"M\""},
        {File(Convex("M", "<points>0 0 0 1 0 0 0 1 0</points><triangles>0 1 2 0</triangles>")),
         "Wrong number of indices in a triangle mesh called \"M\""},
        {File(Convex("M", "<points>0 0 0 1 0 0 0 1 0</points><triangles>0 -1 2</triangles>")),
         "Cannot parse \"-1\" as a number while reading a <triangles> node"},
        {File(Convex("M", "<points>0 0 0 1 0 0 0 1 0</points><triangles>0 1 3</triangles>")),
         "A triangle of the mesh \"M\" names the vertex 3 of 3"},
        {File(Convex("M", "<cookedData>0A</cookedData><cookedDataSize>1</cookedDataSize>"
                          "<NX_MF_16_BIT_INDICES>true</NX_MF_16_BIT_INDICES>")),
         "Simple meshes with 16-bit indices are not supported: \"M\""},
        {File("<NxCCDSkeletonDesc id=\"C\"/>"),
         "Cannot find a <NxSimpleTriangleMesh> child in the <NxCCDSkeletonDesc> node"},
        // Shapes find meshes of their kind only.
        {File("<NxTriangleMeshDesc id=\"Tri\">" + triangle + "</NxTriangleMeshDesc><NxSceneDesc>" + kMaterial +
              "<NxActorDesc name=\"A\" hasBody=\"false\"><NxConvexShapeDesc meshData=\"Tri\"><NxShapeDesc id=\"Hull\" "
              "name=\"h\"/></NxConvexShapeDesc></NxActorDesc></NxSceneDesc>"),
         "Cannot find the convex mesh \"Tri\" for convex shape \"Hull\""},
        {File("<NxTriangleMeshDesc id=\"Tri\">" + triangle + "</NxTriangleMeshDesc><NxSceneDesc>" + kMaterial +
              "<NxActorDesc name=\"A\" hasBody=\"false\"><NxSphereShapeDesc radius=\"1\"><NxShapeDesc name=\"s\">"
              "<CCDSkeleton>Tri</CCDSkeleton></NxShapeDesc></NxSphereShapeDesc></NxActorDesc></NxSceneDesc>"),
         "Cannot find the CCD skeleton \"Tri\" for shape \"s\""},
        {File(Convex("Hull", triangle) + "<NxSceneDesc>" + kMaterial +
              "<NxActorDesc name=\"A\" hasBody=\"false\"><NxTriangleMeshShapeDesc meshData=\"Hull\"><NxShapeDesc "
              "id=\"Floor\" name=\"f\"/></NxTriangleMeshShapeDesc></NxActorDesc></NxSceneDesc>"),
         "Cannot find the triangle mesh \"Hull\" for shape \"Floor\""},
        {File(Convex("M", "<points>0 0 0 1 0 0 0 1 x</points><triangles/>")),
         "Cannot parse \"x\" as a number while reading a <points> node"},
    };
    u32 uCase = 0;
    for (const auto& k : bad) {
        WriteSeed("invalid-mesh-" + std::to_string(++uCase), k.text);
        ZrPhysXStream refused;
        EXPECT_FALSE(Load(refused, k.text)) << k.text;
        EXPECT_EQ(std::string(refused.GetErrorText().CStr()), k.error) << k.text;
    }

    // A scene placed before its meshes links to them: meshes are read first.
    const std::string linked = File(
        "<NxSceneDesc>" + kMaterial +
        "<NxActorDesc name=\"A\" hasBody=\"false\"><NxConvexShapeDesc meshData=\"Hull\"><NxShapeDesc name=\"h\">"
        "<CCDSkeleton>Skeleton</CCDSkeleton></NxShapeDesc></NxConvexShapeDesc><NxTriangleMeshShapeDesc "
        "meshData=\"Ground\"><NxShapeDesc name=\"g\"><CCDSkeleton/></NxShapeDesc></NxTriangleMeshShapeDesc>"
        "</NxActorDesc></NxSceneDesc>" +
        Convex("Hull", triangle) + "<NxTriangleMeshDesc id=\"Ground\">" + triangle +
        "</NxTriangleMeshDesc><NxCCDSkeletonDesc id=\"Skeleton\"><NxSimpleTriangleMesh>" + triangle +
        "</NxSimpleTriangleMesh></NxCCDSkeletonDesc>");
    WriteSeed("meshes-after-their-scene", linked);
    ZrPhysXStream meshes;
    ASSERT_TRUE(Load(meshes, linked)) << meshes.GetErrorText().CStr();
    const ZrPhysXStreamActor* actor = meshes.FindScene(ZrString8())->FindActor(ZrString8());
    ASSERT_TRUE(actor && actor->GetShapeCount() == 2);
    EXPECT_EQ(actor->GetShape(0)->GetMesh(), meshes.FindConvexMesh(ZrString8("Hull")));
    EXPECT_EQ(actor->GetShape(0)->GetCcdSkeleton(), meshes.FindCcdSkeleton(ZrString8("Skeleton")));
    EXPECT_EQ(actor->GetShape(1)->GetMesh(), meshes.FindTriangleMesh(ZrString8("Ground")));
    EXPECT_EQ(actor->GetShape(1)->GetCcdSkeleton(), nullptr);
}

TEST(ZrPhysXStreamTest, AMemoryStreamReadsBackWhatItStores)
{
    ZrPhysXMemoryStream stream;
    stream.StoreByte(0xA5).StoreWord(0xBEEF).StoreDword(0x01020304u).StoreFloat(2.5f).StoreDouble(-0.125);
    EXPECT_EQ(stream.GetSize(), 19u);
    stream.Rewind();
    EXPECT_EQ(stream.ReadByte(), 0xA5);
    EXPECT_EQ(stream.ReadWord(), 0xBEEF);
    EXPECT_EQ(stream.ReadDword(), 0x01020304u);
    EXPECT_EQ(stream.ReadFloat(), 2.5f);
    EXPECT_EQ(stream.ReadDouble(), -0.125);
    EXPECT_EQ(stream.GetBytesLeft(), 0u);
    // Past the end: nothing read, the value 0.
    EXPECT_EQ(stream.ReadDword(), 0u);
    // Little-endian, as stored.
    EXPECT_EQ(stream.GetData()[1], 0xEF);
    // A second read without a rewind goes on where the first stopped.
    stream.Rewind();
    EXPECT_EQ(stream.ReadByte(), 0xA5);
    EXPECT_EQ(stream.GetBytesLeft(), 18u);
    EXPECT_EQ(stream.ReadWord(), 0xBEEF);
}

namespace
{
// A cloth mesh of two triangles over four vertices, with the masses and vertex flags given.
std::string ClothMesh(const std::string& id, const std::string& masses, const std::string& flags,
                      const std::string& extra = "")
{
    return "<NxClothMeshDesc id=\"" + id +
           "\"><NxSimpleTriangleMesh><points>0 0 0 1 0 0 0 1 0 1 1 0</points><triangles>0 1 2 1 3 2</triangles>"
           "<NX_MF_FLIPNORMALS>true</NX_MF_FLIPNORMALS></NxSimpleTriangleMesh><vertexMasses>" +
           masses + "</vertexMasses><vertexFlags>" + flags + "</vertexFlags>" + extra + "</NxClothMeshDesc>";
}

// A scene holding a two-shape actor "Pole" and a cloth over the mesh with the attachment given.
std::string ClothScene(const std::string& mesh, const std::string& attachment)
{
    return File(mesh + "<NxSceneDesc>" + kMaterial + "<NxActorDesc id=\"Pole\" name=\"Pole\" hasBody=\"false\">" +
                Shape("NxSphereShapeDesc", "radius=\"0.1\"", "Top") +
                Shape("NxBoxShapeDesc", "dimensions=\"1 1 1\"", "Foot") +
                "</NxActorDesc><NxClothDesc id=\"Flag\" name=\"Flag\"><clothMesh>Cloth</clothMesh>"
                "<thickness>0.02</thickness>" +
                attachment + "</NxClothDesc></NxSceneDesc>");
}
} // namespace

TEST(ZrPhysXStreamTest, AClothReadsItsDescriptionAndLinksItsMeshAndAttachments)
{
    const std::string text = ClothScene(ClothMesh("Cloth", "1 1 0.5 0.5", ""),
                                        "<NxClothAttachDesc attachActor=\"Pole\" attachShapeIndex=\"1\" "
                                        "twoWay=\"true\"/><NxClothAttachDesc attachActor=\"Pole\" "
                                        "attachShapeIndex=\"99\"><core>true</core></NxClothAttachDesc>");
    WriteSeed("cloth-with-two-attachments", text);
    ZrRefPtr<ZrPhysXStream> stream = new ZrPhysXStream;
    ASSERT_TRUE(Load(*stream, text)) << stream->GetErrorText().CStr();
    const ZrPhysXStreamScene* scene = stream->FindScene(ZrString8());
    ASSERT_TRUE(scene);
    const ZrPhysXStreamCloth* cloth = scene->FindCloth(ZrString8("Flag"));
    ASSERT_TRUE(cloth);
    EXPECT_STREQ(cloth->GetDesc()->name, "Flag");
    EXPECT_FLOAT_EQ(cloth->GetDesc()->thickness, 0.02f);
    EXPECT_FLOAT_EQ(cloth->GetDesc()->tearFactor, 1.5f) << "the default";
    EXPECT_EQ(cloth->GetDesc()->flags, 0x20u) << "gravity by default";
    EXPECT_EQ(cloth->GetDesc()->validBounds.min.x, 3.402823466e+38f);
    EXPECT_EQ(cloth->GetClothMesh(), stream->FindClothMesh(ZrString8("Cloth")));
    ASSERT_EQ(cloth->GetAttachments().size(), 2u);
    const ZrPhysXStreamActor* pole = scene->FindActor(ZrString8("Pole"));
    const ZrPhysXStreamClothAttachment& shape = cloth->GetAttachments()[0];
    EXPECT_EQ(shape.m_spActor.Get(), pole);
    EXPECT_EQ(shape.m_spShape.Get(), pole->GetShape(1));
    EXPECT_TRUE(shape.m_bTwoWay);
    EXPECT_FALSE(shape.m_bTearable);
    const ZrPhysXStreamClothAttachment& core = cloth->GetAttachments()[1];
    EXPECT_TRUE(core.m_bCore);
    EXPECT_EQ(core.m_spActor.Get(), pole);
    EXPECT_EQ(core.m_spShape.Get(), nullptr) << "a core attachment's index is not checked";

    NxClothMeshDesc desc;
    ASSERT_TRUE(cloth->GetClothMesh()->FillClothMeshDesc(desc));
    EXPECT_EQ(desc.numVertices, 4u);
    EXPECT_EQ(desc.numTriangles, 2u);
    EXPECT_EQ(desc.vertexMassStrideBytes, 4u);
    EXPECT_EQ(static_cast<const f32*>(desc.vertexMasses)[2], 0.5f);
    EXPECT_EQ(desc.vertexFlagStrideBytes, 0u) << "no flags";
    EXPECT_EQ(desc.vertexFlags, nullptr);
    EXPECT_EQ(desc.flags, 0x1u) << "the simple mesh's flip";

    // The mesh and cloth outlive the stream.
    ZrRefPtr<ZrPhysXStreamCloth> kept = scene->FindCloth(ZrString8("Flag"));
    stream = nullptr;
    EXPECT_EQ(kept->GetClothMesh()->GetVertexMasses().size(), 4u);
}

TEST(ZrPhysXStreamTest, ClothMeshFlagsReplaceTheMeshFlagsAndVertexFlagsComeOnePerVertex)
{
    ZrPhysXStream stream;
    const std::string text = File(ClothMesh(
        "Cloth", "", "NX_CLOTH_VERTEX_ATTACHED NX_CLOTH_VERTEX_TEARABLE NX_CLOTH_VERTEX_ATTACHED NX_CLOTH_VERTEX_TEARABLE",
        "<weldingDistance>0.001</weldingDistance><NxClothMeshFlags id=\"mMeshFlags\"><NX_CLOTH_MESH_TEARABLE>true"
        "</NX_CLOTH_MESH_TEARABLE></NxClothMeshFlags>"));
    WriteSeed("cloth-mesh-flags", text);
    ASSERT_TRUE(Load(stream, text)) << stream.GetErrorText().CStr();
    const ZrPhysXStreamClothMesh* mesh = stream.FindClothMesh(ZrString8("Cloth"));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->GetFlags(), 0x100u);
    EXPECT_EQ(mesh->GetVertexFlags(), (std::vector<u32>{0x1, 0x80, 0x1, 0x80}));
    EXPECT_FLOAT_EQ(mesh->GetWeldingDistance(), 0.001f);
    NxClothMeshDesc desc;
    ASSERT_TRUE(mesh->FillClothMeshDesc(desc));
    EXPECT_EQ(desc.vertexMasses, nullptr);
    EXPECT_EQ(desc.vertexMassStrideBytes, 0u);
    EXPECT_EQ(desc.vertexFlagStrideBytes, 4u);
}

TEST(ZrPhysXStreamTest, InvalidClothsNameTheirReason)
{
    const std::string attach = "<NxClothAttachDesc attachActor=\"Pole\" attachShapeIndex=\"1\"/>";
    const struct
    {
        const char* seed;
        std::string text;
        const char* message;
    } cases[] = {
        {"cloth-mesh-three-masses", ClothScene(ClothMesh("Cloth", "1 1 1", ""), attach),
         "Vertex number mismatch between the vertex array and the vertex masses array in Cloth"},
        {"cloth-mesh-two-vertex-flags",
         ClothScene(ClothMesh("Cloth", "", "NX_CLOTH_VERTEX_ATTACHED NX_CLOTH_VERTEX_ATTACHED"), attach),
         "Vertex number mismatch between the vertex array and the vertex flags array in Cloth"},
        {"cloth-mesh-without-masses",
         File("<NxClothMeshDesc id=\"Cloth\"><NxSimpleTriangleMesh><points/><triangles/></NxSimpleTriangleMesh>"
              "<vertexFlags/></NxClothMeshDesc>"),
         "Cannot find a <vertexMasses> child in the <NxClothMeshDesc> node"},
        {"cloth-mesh-without-simple-mesh", File("<NxClothMeshDesc id=\"Cloth\"><vertexMasses/><vertexFlags/>"
                                                "</NxClothMeshDesc>"),
         "Cannot find a <NxSimpleTriangleMesh> child in the <NxClothMeshDesc> node"},
        {"cloth-shape-index-past-the-shapes",
         ClothScene(ClothMesh("Cloth", "", ""), "<NxClothAttachDesc attachActor=\"Pole\" attachShapeIndex=\"2\"/>"),
         "Cannot find the shape #2 in the actor \"Pole\""},
        {"cloth-attached-to-a-missing-actor",
         ClothScene(ClothMesh("Cloth", "", ""), "<NxClothAttachDesc attachActor=\"Mast\"/>"),
         "Cannot find the actor \"Mast\""},
        {"cloth-without-its-mesh", ClothScene(ClothMesh("Other", "", ""), attach),
         "Cannot find the cloth mesh \"Cloth\" for cloth \"Flag\""},
        {"cloth-with-a-compartment",
         ClothScene(ClothMesh("Cloth", "", ""), attach + "<compartment>1</compartment>"),
         "Cannot parse a <compartment> child of a <NxClothDesc> node: not supported"},
    };
    for (const auto& c : cases) {
        WriteSeed(c.seed, c.text);
        ZrPhysXStream stream;
        EXPECT_FALSE(Load(stream, c.text)) << c.seed;
        EXPECT_STREQ(stream.GetErrorText().CStr(), c.message) << c.seed;
    }
}

TEST(ZrPhysXStreamTest, EachShapeElementReadsIntoItsClassWhichMakesTheRuntimeShapeOfItsKind)
{
    ZrStartObjectModelForTests();
    ZrPhysicsModule::RegisterClasses();
    const std::string triangle = "<points>0 0 0 1 0 0 0 1 0</points><triangles>0 1 2</triangles>";
    const std::string text = File(
        Convex("Hull", triangle) + "<NxTriangleMeshDesc id=\"Ground\">" + triangle + "</NxTriangleMeshDesc><NxSceneDesc>" +
        kMaterial + "<NxActorDesc name=\"A\" hasBody=\"false\">" + Shape("NxBoxShapeDesc", "dimensions=\"1 2 3\"", "b") +
        Shape("NxSphereShapeDesc", "radius=\"0.5\"", "s") + Shape("NxCapsuleShapeDesc", "radius=\"0.3\" height=\"1.2\"", "c") +
        Shape("NxPlaneShapeDesc", "normal=\"0 0 1\" d=\"0\"", "p") + Shape("NxConvexShapeDesc", "meshData=\"Hull\"", "h") +
        Shape("NxTriangleMeshShapeDesc", "meshData=\"Ground\"", "g") + "</NxActorDesc></NxSceneDesc>");
    WriteSeed("every-shape-kind", text);
    ZrPhysXStream stream;
    ASSERT_TRUE(Load(stream, text)) << stream.GetErrorText().CStr();
    const ZrPhysXStreamActor* actor = stream.FindScene(ZrString8())->FindActor(ZrString8());
    ASSERT_TRUE(actor);
    const struct
    {
        const char* streamClass;
        const char* runtimeClass;
    } kinds[] = {{"ZrPhysXStreamBoxShape", "ZrPhysicsBoxShape"},
                 {"ZrPhysXStreamSphereShape", "ZrPhysicsSphereShape"},
                 {"ZrPhysXStreamCapsuleShape", "ZrPhysicsCapsuleShape"},
                 {"ZrPhysXStreamPlaneShape", "ZrPhysicsPlaneShape"},
                 {"ZrPhysXStreamConvexShape", "ZrPhysicsConvexShape"},
                 {"ZrPhysXStreamTriangleMeshShape", "ZrPhysicsTriangleMeshShape"}};
    ASSERT_EQ(actor->GetShapeCount(), 6u);
    for (u32 i = 0; i < 6; ++i) {
        ZrPhysXStreamShape* shape = actor->GetShape(i);
        EXPECT_EQ(shape->GetRtti(), ZrRttiManager::GetRttiByName(kinds[i].streamClass)) << kinds[i].streamClass;
        EXPECT_EQ(ZrRttiClass::AsClass(shape->GetRtti())->GetParent(),
                  ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrPhysXStreamShape")));
        // Each call makes a new shape on the same stream shape, with its own copy of its description.
        ZrRefPtr<ZrPhysicsShape> made = shape->CreateShape();
        ZrRefPtr<ZrPhysicsShape> again = shape->CreateShape();
        ASSERT_TRUE(made && again);
        EXPECT_NE(made.Get(), again.Get());
        EXPECT_EQ(made->GetRtti(), ZrRttiManager::GetRttiByName(kinds[i].runtimeClass)) << kinds[i].runtimeClass;
        EXPECT_EQ(made->GetStreamShape(), shape);
        ASSERT_TRUE(made->GetDesc());
        EXPECT_NE(made->GetDesc(), shape->GetDesc());
        EXPECT_NE(made->GetDesc(), again->GetDesc());
        EXPECT_EQ(made->GetDesc()->type, shape->GetDesc()->type);
        EXPECT_EQ(std::string(made->GetDesc()->name ? made->GetDesc()->name : ""),
                  std::string(shape->GetDesc()->name ? shape->GetDesc()->name : ""));
    }
}

TEST(ZrPhysXStreamTest, TheGeneratedOneSceneFixturesLoadPlainAndCooked)
{
    for (const char* name : {"OneScene", "OneSceneCooked"}) {
        std::ifstream file(std::string(BTV_PHYSX_FIXTURES_DIR) + "/" + name + ".xml", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty()) << name;
        WriteSeed(std::string("fixture-") + name, text);
        ZrPhysXStream stream;
        ASSERT_TRUE(Load(stream, text)) << name << ": " << stream.GetErrorText().CStr();
        EXPECT_EQ(stream.GetParameters().at(1), 0.01f) << name;
        ZrPhysXStreamScene* scene = stream.FindScene(ZrString8("Yard"));
        ASSERT_TRUE(scene) << name;
        ASSERT_EQ(scene->GetActors().size(), 1u);
        ASSERT_EQ(scene->GetCollisionGroupPairs().size(), 1u);
        EXPECT_EQ(scene->GetCollisionGroupPairs()[0].group0, 1u);
        EXPECT_EQ(scene->GetCollisionGroupPairs()[0].group1, 2u);
        EXPECT_FALSE(scene->GetCollisionGroupPairs()[0].enable);
        const ZrPhysXStreamActor* actor = scene->FindActor(ZrString8("Yard"));
        ASSERT_TRUE(actor && actor->GetShapeCount() == 3u) << name;
        EXPECT_EQ(actor->GetShape(0)->GetType(), NX_SHAPE_PLANE);
        EXPECT_EQ(actor->GetShape(1)->GetType(), NX_SHAPE_SPHERE);
        EXPECT_EQ(static_cast<const NxSphereShapeDesc*>(actor->GetShape(1)->GetDesc())->radius, 0.126f);
        ASSERT_EQ(actor->GetShape(2)->GetType(), NX_SHAPE_CONVEX);
        ZrPhysXStreamMesh* crate = stream.FindConvexMesh(ZrString8("Crate"));
        ASSERT_TRUE(crate);
        EXPECT_EQ(actor->GetShape(2)->GetMesh(), crate);
        if (std::string(name) == "OneScene") {
            NxSimpleTriangleMesh desc;
            ASSERT_TRUE(crate->FillSimpleMeshDesc(desc));
            EXPECT_EQ(desc.numVertices, 8u);
            EXPECT_EQ(desc.numTriangles, 12u);
        } else {
            // The cooked hull: magic, version 1, kind 1 (convex), the cube's eight corners.
            ASSERT_TRUE(crate->HasCookedData());
            ZrPhysXMemoryStream* bytes = crate->GetCookedData();
            bytes->Rewind();
            EXPECT_EQ(bytes->ReadDword(), 0x4B43525Au);
            EXPECT_EQ(bytes->ReadDword(), 1u);
            EXPECT_EQ(bytes->ReadDword(), 1u);
            EXPECT_EQ(bytes->ReadDword(), 8u);
            bytes->Rewind();
        }
    }
}

TEST(ZrPhysXStreamTest, TheGeneratedClothFixtureLinksItsMeshAndAttachment)
{
    std::ifstream file(std::string(BTV_PHYSX_FIXTURES_DIR) + "/Cloth.xml", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    WriteSeed("fixture-Cloth", text);
    ZrPhysXStream stream;
    ASSERT_TRUE(Load(stream, text)) << stream.GetErrorText().CStr();
    ZrPhysXStreamClothMesh* mesh = stream.FindClothMesh(ZrString8("Flag"));
    ASSERT_TRUE(mesh);
    NxClothMeshDesc desc;
    ASSERT_TRUE(mesh->FillClothMeshDesc(desc));
    EXPECT_EQ(desc.numVertices, 4u);
    EXPECT_EQ(desc.numTriangles, 2u);
    EXPECT_EQ(desc.vertexMassStrideBytes, 4u);
    EXPECT_EQ(mesh->GetVertexMasses(), (std::vector<f32>{1.0f, 1.0f, 0.5f, 0.5f}));
    ZrPhysXStreamScene* scene = stream.FindScene(ZrString8("Corner"));
    ASSERT_TRUE(scene);
    ZrPhysXStreamCloth* cloth = scene->FindCloth(ZrString8("Flag"));
    ASSERT_TRUE(cloth);
    EXPECT_EQ(cloth->GetClothMesh(), mesh);
    EXPECT_EQ(cloth->GetDesc()->thickness, 0.02f);
    ASSERT_EQ(cloth->GetAttachments().size(), 1u);
    const ZrPhysXStreamClothAttachment& attachment = cloth->GetAttachments()[0];
    EXPECT_EQ(attachment.m_spActor.Get(), scene->FindActor(ZrString8("Pole")));
    EXPECT_EQ(attachment.m_spShape.Get(), scene->FindActor(ZrString8("Pole"))->GetShape(0));
    EXPECT_TRUE(attachment.m_bTwoWay);
    EXPECT_FALSE(attachment.m_bCore);
}
