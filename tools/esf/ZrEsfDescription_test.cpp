// ZrEsfDescription tests: the generated grounds scene loads with its nodes, extra data, collision and height map; the
// generated skinned kit is worn on another skeleton; the generated spinner's controller makes its models and trees
// animated; a description gives the same bytes every time; refused descriptions name their reason.
#include "tools/esf/ZrEsfDescription.h"

#include "engine/animation/EnSequenceData.h"
#include "engine/animation/EnTransformController.h"
#include "engine/collision/EnCollisionData.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnStream.h"
#include "core/ZrLogger.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "scene/ZrEsf.h"
#include "scene/ZrHeightMap.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tools/ZrToolFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <cmath>
#include <cstring>

namespace
{
class ZrEsfDescriptionTest : public testing::Test
{
protected:
    void SetUp() override { ZrTestStartSceneFramework(); }

    static bool Read(const std::string& text, std::vector<EnPointer<EnObject>>& objects, std::string& error)
    {
        return ZrEsfDescription::Read(reinterpret_cast<const u8*>(text.data()), u32(text.size()), objects, error);
    }
};

EnAVObject* Child(EnObject* node, u32 index)
{
    return static_cast<EnNode*>(node)->GetAt(index);
}
} // namespace

TEST_F(ZrEsfDescriptionTest, TheGeneratedGroundsSceneLoadsWithEverythingItDescribes)
{
    std::string file;
    ASSERT_TRUE(ZrToolReadFile(BTV_ESF_DIR "/Grounds.esf", &file));
    EnStream stream;
    ASSERT_TRUE(EnLoadObjects(stream, std::vector<u8>(file.begin(), file.end()))) << stream.GetLastErrorMessage();
    ASSERT_EQ(stream.GetObjectCount(), 2u);

    EnNode* root = EnDynamicCast<EnNode>(stream.GetObjectAt(0));
    ASSERT_TRUE(root);
    EXPECT_STREQ(root->GetName().GetString(), "Root");
    EXPECT_EQ(root->GetTranslate(), EnPoint3(5.0f, 6.0f, 7.0f));
    ASSERT_EQ(root->GetChildCount(), 4u);
    EXPECT_STREQ(Child(root, 0)->GetName().GetString(), "Stand");
    EXPECT_STREQ(Child(root, 1)->GetName().GetString(), "Stand");
    EXPECT_EQ(Child(root, 0)->GetScale(), 2.0f);
    EXPECT_EQ(Child(root, 1)->GetRotate(), EnMatrix3(0, -1, 0, 1, 0, 0, 0, 0, 1));

    EnIntegerExtraData* priority =
        EnDynamicCast<EnIntegerExtraData>(Child(root, 2)->GetExtraData(EnFixedString("RenderPriority")));
    ASSERT_TRUE(priority);
    EXPECT_EQ(priority->GetValue(), 3);

    EnAVObject* post = Child(root, 3);
    EnStringExtraData* group = EnDynamicCast<EnStringExtraData>(post->GetExtraData(EnFixedString("Group")));
    ASSERT_TRUE(group);
    EXPECT_STREQ(group->GetValue().GetString(), "Collidable");
    EnCollisionData* collision = EnCollisionData::Of(post);
    ASSERT_TRUE(collision);
    ASSERT_TRUE(collision->GetModelABV());
    EXPECT_EQ(collision->GetModelABV()->Type(), EnBoundingVolume::TYPE_BOX);
    EXPECT_EQ(static_cast<EnBoxBV*>(collision->GetModelABV())->m_afExtent[2], 1.0f);

    EnAVObject* ground = EnDynamicCast<EnAVObject>(stream.GetObjectAt(1));
    ASSERT_TRUE(ground);
    ZrHeightMap* map = EnDynamicCast<ZrHeightMap>(ground->GetExtraData(EnFixedString("ZrHeightMap")));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->GetCellCount(), 2u);
    EXPECT_EQ(map->GetCellSize(), 1.0f);
    EXPECT_EQ(map->GetPoint(1, 1), EnPoint3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(map->GetPoint(2, 0), EnPoint3(1.0f, -1.0f, 0.0f));
    EXPECT_EQ(map->GetPosition(0.5f, 0.0f).m_fZ, 0.5f);

    // The turf: positions, upward normals and six indices, readable on the CPU.
    ASSERT_EQ(static_cast<EnNode*>(ground)->GetChildCount(), 1u);
    EnMesh* turf = EnDynamicCast<EnMesh>(Child(ground, 0));
    ASSERT_TRUE(turf);
    EXPECT_STREQ(turf->GetName().GetString(), "Turf");
    EXPECT_EQ(turf->GetStreamRefCount(), 3u);
    EXPECT_EQ(turf->GetVertexCount(0), 4u);
}

TEST_F(ZrEsfDescriptionTest, TheGeneratedLitBoxesCarryColoursCoordinatesPropertiesLightsAndTheirTexture)
{
    std::string file;
    ASSERT_TRUE(ZrToolReadFile(BTV_ESF_DIR "/LitBoxes.esf", &file));
    EnStream stream;
    ASSERT_TRUE(EnLoadObjects(stream, std::vector<u8>(file.begin(), file.end()))) << stream.GetLastErrorMessage();
    ASSERT_EQ(stream.GetObjectCount(), 1u);
    EnNode* scene = EnDynamicCast<EnNode>(stream.GetObjectAt(0));
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->GetChildCount(), 6u);
    EnAmbientLight* ambient = EnDynamicCast<EnAmbientLight>(Child(scene, 0));
    EnDirectionalLight* sun = EnDynamicCast<EnDirectionalLight>(Child(scene, 1));
    ASSERT_TRUE(ambient && sun);
    EXPECT_EQ(ambient->GetAmbientColor(), EnColor(0.2f, 0.2f, 0.2f));
    // The direction is the first column of the rotation, normalised.
    const EnMatrix3& rotation = sun->GetRotate();
    EXPECT_NEAR(rotation.m_afEntry[0][0], 0.3f / std::sqrt(1.0004f), 1e-5f);
    EXPECT_NEAR(rotation.m_afEntry[1][0], 0.8f / std::sqrt(1.0004f), 1e-5f);
    EXPECT_NEAR(rotation.m_afEntry[2][0], -0.52f / std::sqrt(1.0004f), 1e-5f);

    EnAVObject* textured = Child(scene, 4);
    EXPECT_STREQ(textured->GetName().GetString(), "TexturedBox");
    EnMaterialProperty* material = EnDynamicCast<EnMaterialProperty>(textured->GetProperty(EnProperty::MATERIAL));
    ASSERT_TRUE(material);
    EXPECT_EQ(material->GetDiffuseColor(), EnColor(0.9f, 0.9f, 0.6f));
    EnTexturingProperty* texturing =
        EnDynamicCast<EnTexturingProperty>(textured->GetProperty(EnProperty::TEXTURING));
    ASSERT_TRUE(texturing);
    EXPECT_EQ(texturing->GetApplyMode(), 2u);
    ASSERT_TRUE(texturing->GetMap(0));
    EnSourceTexture* base = EnDynamicCast<EnSourceTexture>(texturing->GetMap(0)->GetTexture());
    ASSERT_TRUE(base);
    EXPECT_NE(std::string(base->GetFileName().GetString()).find("LitBoxesBase.dds"), std::string::npos);
    EnVertexColorProperty* colors =
        EnDynamicCast<EnVertexColorProperty>(textured->GetProperty(EnProperty::VERTEX_COLOR));
    ASSERT_TRUE(colors);
    EXPECT_EQ(colors->GetSourceMode(), EnVertexColorProperty::SOURCE_AMB_DIFF);

    EnMesh* mesh = EnDynamicCast<EnMesh>(Child(textured, 0));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->GetVertexCount(0), 24u);
    EnDataStreamRef* color = mesh->FindStreamBySemantic(EnFixedString("COLOR"), 0);
    ASSERT_TRUE(color);
    EXPECT_EQ(color->GetDataStream()->GetElements().GetAt(0).m_uFormat, EnDataStreamElement::F_NORMUINT8_4_BGRA);
    const u8* bgra = static_cast<const u8*>(color->GetDataStream()->Lock(EnDataStream::LOCK_READ));
    ASSERT_TRUE(bgra);
    EXPECT_EQ(bgra[0], 64);
    EXPECT_EQ(bgra[1], 128);
    EXPECT_EQ(bgra[2], 255);
    EXPECT_EQ(bgra[3], 255);
    color->GetDataStream()->Unlock(EnDataStream::LOCK_READ);
    EXPECT_TRUE(mesh->FindStreamBySemantic(EnFixedString("TEXCOORD"), 0, EnDataStreamElement::F_FLOAT32_2));

    // The texture beside the scene: a 4 x 4 DDS of 32-bit texels.
    std::string dds;
    ASSERT_TRUE(ZrToolReadFile(BTV_ESF_DIR "/LitBoxesBase.dds", &dds));
    ASSERT_EQ(dds.size(), 128u + 64u);
    EXPECT_EQ(dds.compare(0, 4, "DDS "), 0);
}

TEST_F(ZrEsfDescriptionTest, AGeneratedSkinnedKitIsWornOnAnotherSkeletonWithItsMissingBoneOnTheRoot)
{
    EnStream kitStream, skeletonStream;
    for (auto [path, stream] : {std::pair{BTV_ESF_DIR "/SkinnedKit.esf", &kitStream},
                                std::pair{BTV_ESF_DIR "/Skeleton.esf", &skeletonStream}}) {
        std::string file;
        ASSERT_TRUE(ZrToolReadFile(path, &file)) << path;
        ASSERT_TRUE(EnLoadObjects(*stream, std::vector<u8>(file.begin(), file.end()))) << stream->GetLastErrorMessage();
    }
    EnNode* kit = EnDynamicCast<EnNode>(kitStream.GetObjectAt(0));
    ASSERT_TRUE(kit);
    EnMesh* legs = EnDynamicCast<EnMesh>(Child(Child(kit, 1), 0));
    ASSERT_TRUE(legs);
    auto* skin = EnDynamicCast<EnSkinningMeshModifier>(legs->GetModifierAt(0));
    ASSERT_TRUE(skin);
    // In its own file the skin holds the skeleton it was made on, and attaches.
    EXPECT_EQ(skin->GetRootBoneParent(), kit);
    ASSERT_EQ(skin->GetBoneCount(), 3u);
    EXPECT_EQ(skin->GetBone(0), Child(kit, 0));
    EXPECT_STREQ(skin->GetBone(2)->GetName().GetString(), "Toe");
    EXPECT_EQ(skin->GetSkinFlags(), EnSkinningMeshModifier::SOFTWARE_SKINNING);
    EXPECT_TRUE(legs->IsModifierEnabled(0));

    ZrRefPtr<ZrSkinnedModel> model(new ZrSkinnedModel);
    ZrRefPtr<ZrSceneGraph> skeleton(new ZrSceneGraph(EnDynamicCast<EnAVObject>(skeletonStream.GetObjectAt(0))));
    ASSERT_TRUE(model->AttachSceneGraph(skeleton.Get()));
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrRefPtr<ZrMesh> mesh(new ZrMesh(legs, false, false));
    ASSERT_TRUE(model->AttachMesh(mesh.Get(), nullptr, true));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Cannot find bone \"Toe\""), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Cannot find bone"), 1u);
    EnAVObject* hip = EnDynamicCast<EnAVObject>(skeletonStream.GetObjectAt(0));
    EXPECT_EQ(skin->GetBone(0), hip);
    EXPECT_EQ(skin->GetBone(1), Child(hip, 0));
    EXPECT_EQ(skin->GetBone(2), model->GetSceneGraphRoot()->GetEngineObject());
    EXPECT_TRUE(legs->IsModifierEnabled(0));
}

TEST_F(ZrEsfDescriptionTest, TheGeneratedSpinnersControllerMakesItsModelsAndTreesAnimated)
{
    std::string file;
    ASSERT_TRUE(ZrToolReadFile(BTV_ESF_DIR "/Spinner.esf", &file));
    EnStream stream;
    ASSERT_TRUE(EnLoadObjects(stream, std::vector<u8>(file.begin(), file.end()))) << stream.GetLastErrorMessage();
    EnNode* turnstile = EnDynamicCast<EnNode>(stream.GetObjectAt(0));
    ASSERT_TRUE(turnstile);
    EnAVObject* wheel = Child(turnstile, 0);
    EXPECT_EQ(turnstile->GetControllers(), nullptr);
    auto* controller = EnDynamicCast<EnTransformController>(wheel->GetControllers());
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->GetTarget(), wheel);
    EXPECT_EQ(controller->GetFrequency(), 2.0f);
    EXPECT_EQ(controller->GetPhase(), 0.5f);
    EXPECT_EQ(controller->GetLoKeyTime(), 0.0f);
    EXPECT_EQ(controller->GetHiKeyTime(), 4.0f);
    EXPECT_EQ(controller->GetCycleType(), EnTimeController::LOOP);

    // A simple model showing the file is animated, and so is a scene graph over it once scanned; the controller,
    // having no interpolator, leaves the wheel where it is.
    ZrRefPtr<ZrEsf> esf(new ZrEsf);
    esf->AddObject(turnstile);
    ZrRefPtr<ZrSimpleModel> model(new ZrSimpleModel);
    EXPECT_FALSE(model->IsAnimated());
    model->AttachEsf(esf.Get(), true, true);
    EXPECT_TRUE(model->IsAnimated());
    ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph(turnstile));
    graph->RequestUpdate(ZrSceneGraph::UPDATE_RESCAN | ZrSceneGraph::UPDATE_CONTROLLERS);
    ZrUpdateContext context;
    graph->Update(context);
    EXPECT_TRUE(graph->IsAnimated());
    EXPECT_EQ(wheel->GetTranslate(), EnPoint3(0.0f, 0.0f, 1.0f));
}

TEST_F(ZrEsfDescriptionTest, OneDescriptionGivesTheSameBytesEveryTime)
{
    const std::string text = "<esf><node name=\"A\" translation=\"1 2 3\"><string name=\"S\" value=\"x\"/>"
                             "<node name=\"B\"><collision><capsule extent=\"2\" radius=\"0.5\"/></collision></node>"
                             "</node><node name=\"C\"/></esf>";
    std::vector<u8> files[2];
    for (std::vector<u8>& file : files) {
        std::vector<EnPointer<EnObject>> objects;
        std::string error;
        ASSERT_TRUE(Read(text, objects, error)) << error;
        ASSERT_TRUE(ZrEsfDescription::Save(objects, file));
    }
    EXPECT_FALSE(files[0].empty());
    EXPECT_EQ(files[0], files[1]);
}

// Each primitive as one mesh of its node with positions, normals, texture coordinates and indices, loaded back from
// the saved file: its vertex and triangle counts, its normals of unit length and its extent.
TEST_F(ZrEsfDescriptionTest, PrimitivesAreMeshesWithNormalsAndTextureCoordinates)
{
    const struct
    {
        const char* m_pElement;
        u32 m_uVertices;
        u32 m_uTriangles;
        f32 m_afMin[3];
        f32 m_afMax[3];
    } cases[] = {
        {"<box center=\"1 0 1\" size=\"2 4 2\"/>", 24, 12, {0, -2, 0}, {2, 2, 2}},
        {"<roof center=\"0 0 1\" size=\"4 2 2\"/>", 14, 6, {-2, -1, 0}, {2, 1, 2}},
        {"<cylinder center=\"0 0 1\" radius=\"1\" height=\"2\" sides=\"4\"/>", 22, 16, {-1, -1, 0}, {1, 1, 2}},
        {"<capsule center=\"0 0 1\" radius=\"0.5\" height=\"2\" sides=\"4\"/>", 50, 72, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 2}},
        {"<plane center=\"0 0 0\" size=\"10 4\" cells=\"5 2\"/>", 18, 20, {-5, -2, 0}, {5, 2, 0}},
        {"<outline points=\"0 0 4 0 4 3\" base=\"1\" height=\"2\"/>", 16, 8, {0, 0, 1}, {4, 3, 3}},
        {"<lines points=\"0 0 10 0\" width=\"0.2\" z=\"0.5\"/>", 4, 2, {-0.1f, -0.1f, 0.5f}, {10.1f, 0.1f, 0.5f}},
        {"<lines points=\"0 0 2 0 2 2 0 2\" closed=\"true\" width=\"0.2\"/>", 16, 8, {-0.1f, -0.1f, 0.01f},
         {2.1f, 2.1f, 0.01f}},
        {"<arc center=\"0 0\" radius=\"2\" start=\"0\" stop=\"90\" segments=\"2\" width=\"0.2\"/>", 8, 4,
         {-0.130656f, -0.130656f, 0.01f}, {2.130656f, 2.130656f, 0.01f}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.m_pElement);
        std::vector<EnPointer<EnObject>> objects;
        std::string error;
        ASSERT_TRUE(Read(std::string("<esf><node name=\"N\">") + row.m_pElement + "</node></esf>", objects, error))
            << error;
        std::vector<u8> file;
        ASSERT_TRUE(ZrEsfDescription::Save(objects, file));
        EnStream stream;
        ASSERT_TRUE(EnLoadObjects(stream, file)) << stream.GetLastErrorMessage();
        EnMesh* mesh = EnDynamicCast<EnMesh>(Child(stream.GetObjectAt(0), 0));
        ASSERT_TRUE(mesh);
        EnDataStreamRef* positions = mesh->FindStreamBySemantic(EnFixedString("POSITION"), 0);
        EnDataStreamRef* normals = mesh->FindStreamBySemantic(EnFixedString("NORMAL"), 0);
        EnDataStreamRef* uvs = mesh->FindStreamBySemantic(EnFixedString("TEXCOORD"), 0);
        EnDataStreamRef* indices = mesh->FindStreamBySemantic(EnFixedString("INDEX"), 0);
        ASSERT_TRUE(positions && normals && uvs && indices);
        const u32 vertices = positions->GetDataStream()->GetCount();
        EXPECT_EQ(vertices, row.m_uVertices);
        EXPECT_EQ(uvs->GetDataStream()->GetCount(), vertices);
        EXPECT_EQ(indices->GetDataStream()->GetCount(), 3 * row.m_uTriangles);
        const f32* p = static_cast<const f32*>(positions->GetDataStream()->Lock(EnDataStream::LOCK_READ));
        const f32* n = static_cast<const f32*>(normals->GetDataStream()->Lock(EnDataStream::LOCK_READ));
        f32 lo[3] = {1e9f, 1e9f, 1e9f};
        f32 hi[3] = {-1e9f, -1e9f, -1e9f};
        for (u32 v = 0; v < vertices; ++v) {
            for (u32 k = 0; k < 3; ++k) {
                lo[k] = std::fmin(lo[k], p[3 * v + k]);
                hi[k] = std::fmax(hi[k], p[3 * v + k]);
            }
            EXPECT_NEAR(n[3 * v] * n[3 * v] + n[3 * v + 1] * n[3 * v + 1] + n[3 * v + 2] * n[3 * v + 2], 1.0f, 1e-4f);
        }
        normals->GetDataStream()->Unlock(EnDataStream::LOCK_READ);
        for (u32 k = 0; k < 3; ++k) {
            EXPECT_NEAR(lo[k], row.m_afMin[k], 1e-4f) << k;
            EXPECT_NEAR(hi[k], row.m_afMax[k], 1e-4f) << k;
        }
        // Culling tests the model bound: it holds every vertex and is centred on their box.
        const EnBound& bound = mesh->GetModelBound();
        EXPECT_NEAR(bound.m_kCenter.m_fX, (row.m_afMin[0] + row.m_afMax[0]) / 2, 1e-4f);
        EXPECT_NEAR(bound.m_kCenter.m_fY, (row.m_afMin[1] + row.m_afMax[1]) / 2, 1e-4f);
        EXPECT_NEAR(bound.m_kCenter.m_fZ, (row.m_afMin[2] + row.m_afMax[2]) / 2, 1e-4f);
        for (u32 v = 0; v < vertices; ++v) {
            const f32 dx = p[3 * v] - bound.m_kCenter.m_fX, dy = p[3 * v + 1] - bound.m_kCenter.m_fY;
            const f32 dz = p[3 * v + 2] - bound.m_kCenter.m_fZ;
            EXPECT_LE(std::sqrt(dx * dx + dy * dy + dz * dz), bound.m_fRadius + 1e-4f) << v;
        }
        positions->GetDataStream()->Unlock(EnDataStream::LOCK_READ);
    }
}

// Markers are rows of empty, named nodes: the seats an impostor set places its crowd on.
TEST_F(ZrEsfDescriptionTest, MarkersAreRowsOfEmptyNamedNodesStepByStep)
{
    std::vector<EnPointer<EnObject>> objects;
    std::string error;
    ASSERT_TRUE(Read("<esf><node name=\"Seats\"><markers name=\"Seat\" start=\"1 2 3\" step=\"0.5 0 0\" count=\"3\" "
                     "rows=\"2\" row_step=\"0 1 0.25\"/></node></esf>",
                     objects, error))
        << error;
    std::vector<u8> file;
    ASSERT_TRUE(ZrEsfDescription::Save(objects, file));
    EnStream stream;
    ASSERT_TRUE(EnLoadObjects(stream, file)) << stream.GetLastErrorMessage();
    EnNode* seats = EnDynamicCast<EnNode>(stream.GetObjectAt(0));
    ASSERT_TRUE(seats);
    ASSERT_EQ(seats->GetArrayCount(), 6u);
    const f32 expected[6][3] = {{1, 2, 3}, {1.5f, 2, 3}, {2, 2, 3}, {1, 3, 3.25f}, {1.5f, 3, 3.25f}, {2, 3, 3.25f}};
    for (u32 i = 0; i < 6; ++i) {
        EnNode* seat = EnDynamicCast<EnNode>(seats->GetAt(i));
        ASSERT_TRUE(seat) << i;
        EXPECT_STREQ(seat->GetName().GetString(), ("Seat" + std::to_string(i)).c_str());
        EXPECT_EQ(seat->GetArrayCount(), 0u);
        EXPECT_FLOAT_EQ(seat->GetTranslate().m_fX, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(seat->GetTranslate().m_fY, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(seat->GetTranslate().m_fZ, expected[i][2]) << i;
    }
}

// A sequence stands at the top of a keyframe file: written and read back, it is the file's first object with its
// name and key times, and its length runs from begin to end.
TEST_F(ZrEsfDescriptionTest, ASequenceIsAKeyframeFilesFirstObjectWithItsNameAndLength)
{
    std::vector<EnPointer<EnObject>> objects;
    std::string error;
    ASSERT_TRUE(Read("<esf><sequence name=\"Sweep\" duration=\"1.25\" cycle=\"loop\"/><node name=\"N\"/></esf>",
                     objects, error))
        << error;
    std::vector<u8> file;
    ASSERT_TRUE(ZrEsfDescription::Save(objects, file));
    EnStream stream;
    ASSERT_TRUE(EnLoadObjects(stream, file)) << stream.GetLastErrorMessage();
    ASSERT_EQ(stream.GetObjectCount(), 2u);
    auto* sequence = EnDynamicCast<EnSequenceData>(stream.GetObjectAt(0));
    ASSERT_TRUE(sequence);
    EXPECT_STREQ(sequence->GetName().GetString(), "Sweep");
    EXPECT_FLOAT_EQ(sequence->GetDuration(), 1.25f);
    EXPECT_EQ(sequence->GetCycleType(), u32(EnSequenceData::LOOP));
    EXPECT_EQ(sequence->GetEvaluatorCount(), 0u);
    EXPECT_TRUE(sequence->IsEqual(objects[0].Get()));
}

// A box's faces are textured in metres over its tile; a fitted box shows the texture once on its front and back,
// whatever their shape (a 2:1 panel shows all of a 2:1 movie), and its edge faces carry the front's edge texels (the
// left face u = 0, the right u = 1, the top v = 0), so that no squeezed copy shows on a thin panel's side. Faces in
// order front, right, back, left, top, bottom, four vertices each; the front's are bottom left, bottom right, top
// right, top left, the picture's top row at v = 0.
TEST_F(ZrEsfDescriptionTest, ABoxTilesItsTextureInMetresOrFitsItOnceOnItsFront)
{
    const struct
    {
        const char* m_pElement;
        f32 m_fFrontU, m_fFrontV;
        f32 m_fRightU, m_fLeftU, m_fTopV; // of each face's second vertex
    } cases[] = {
        {"<box size=\"1.2 0.02 0.6\"/>", 1.2f, 0.6f, 0.02f, 0.02f, 0.02f},
        {"<box size=\"1.2 0.02 0.6\" tile=\"0.3\"/>", 4.0f, 2.0f, 0.02f / 0.3f, 0.02f / 0.3f, 0.02f / 0.3f},
        {"<box size=\"1.2 0.02 0.6\" fit=\"false\"/>", 1.2f, 0.6f, 0.02f, 0.02f, 0.02f},
        {"<box size=\"1.2 0.02 0.6\" fit=\"true\"/>", 1.0f, 1.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.m_pElement);
        std::vector<EnPointer<EnObject>> objects;
        std::string error;
        ASSERT_TRUE(Read(std::string("<esf><node name=\"N\">") + row.m_pElement + "</node></esf>", objects, error))
            << error;
        EnMesh* mesh = EnDynamicCast<EnMesh>(Child(objects[0].Get(), 0));
        ASSERT_TRUE(mesh);
        EnDataStreamRef* uvs = mesh->FindStreamBySemantic(EnFixedString("TEXCOORD"), 0);
        ASSERT_TRUE(uvs && uvs->GetDataStream()->GetCount() == 24);
        const f32* uv = static_cast<const f32*>(uvs->GetDataStream()->Lock(EnDataStream::LOCK_READ));
        const f32 front[4][2] = {{0, row.m_fFrontV}, {row.m_fFrontU, row.m_fFrontV}, {row.m_fFrontU, 0}, {0, 0}};
        for (u32 v = 0; v < 4; ++v) {
            EXPECT_NEAR(uv[2 * v], front[v][0], 1e-5f) << v;
            EXPECT_NEAR(uv[2 * v + 1], front[v][1], 1e-5f) << v;
        }
        EXPECT_NEAR(uv[2 * 5], row.m_fRightU, 1e-5f);
        EXPECT_NEAR(uv[2 * 13], row.m_fLeftU, 1e-5f);
        EXPECT_NEAR(uv[2 * 17 + 1], row.m_fTopV, 1e-5f);
        uvs->GetDataStream()->Unlock(EnDataStream::LOCK_READ);
    }
}

// A part's decal: the second set projects the back (+y) faces of the primitive that names it over the decal's
// rectangle, upright and unmirrored seen from behind (its left corner at the larger x); the front and side faces,
// and every vertex of the part's other primitives, lie outside it.
TEST_F(ZrEsfDescriptionTest, ABackDecalLaysTheSecondSetOverThePartsBackAlone)
{
    std::vector<EnPointer<EnObject>> objects;
    std::string error;
    ASSERT_TRUE(Read("<esf><node name=\"N\"><part name=\"L0_Shirt\" uv_sets=\"2\">"
                     "<box center=\"0 0 1\" size=\"0.4 0.2 0.6\" back_decal=\"0.2 1.3 -0.2 0.7\"/>"
                     "<box center=\"1 0 1\"/></part></node></esf>",
                     objects, error))
        << error;
    EnMesh* mesh = EnDynamicCast<EnMesh>(Child(objects[0], 0));
    ASSERT_TRUE(mesh);
    EnDataStreamRef* positions = mesh->FindStreamBySemantic(EnFixedString("POSITION"), 0);
    EnDataStreamRef* normals = mesh->FindStreamBySemantic(EnFixedString("NORMAL"), 0);
    EnDataStreamRef* second = mesh->FindStreamBySemantic(EnFixedString("TEXCOORD"), 1);
    ASSERT_TRUE(positions && normals && second);
    ASSERT_EQ(positions->GetDataStream()->GetCount(), 48u);
    const f32* p = static_cast<const f32*>(positions->GetDataStream()->Lock(EnDataStream::LOCK_READ));
    const f32* n = static_cast<const f32*>(normals->GetDataStream()->Lock(EnDataStream::LOCK_READ));
    const f32* uv = static_cast<const f32*>(second->GetDataStream()->Lock(EnDataStream::LOCK_READ));
    u32 back = 0;
    for (u32 v = 0; v < 48; ++v) {
        if (v < 24 && n[3 * v + 1] > 0.5f) {
            ++back;
            // x 0.2 to -0.2 is u 0 to 1, z 1.3 to 0.7 is v 0 to 1.
            EXPECT_NEAR(uv[2 * v], (0.2f - p[3 * v]) / 0.4f, 1e-5f) << v;
            EXPECT_NEAR(uv[2 * v + 1], (1.3f - p[3 * v + 2]) / 0.6f, 1e-5f) << v;
        } else {
            EXPECT_EQ(uv[2 * v], -1.0f) << v;
            EXPECT_EQ(uv[2 * v + 1], -1.0f) << v;
        }
    }
    EXPECT_EQ(back, 4u) << "the box's back face";
    positions->GetDataStream()->Unlock(EnDataStream::LOCK_READ);
    normals->GetDataStream()->Unlock(EnDataStream::LOCK_READ);
    second->GetDataStream()->Unlock(EnDataStream::LOCK_READ);
}

// A part is one mesh of its primitives, each primitive's indices moved past the vertices before it; a second set of
// texture coordinates copies the first.
TEST_F(ZrEsfDescriptionTest, APartJoinsItsPrimitivesIntoOneMesh)
{
    std::vector<EnPointer<EnObject>> objects;
    std::string error;
    ASSERT_TRUE(Read("<esf><node name=\"N\"><part name=\"L0_Shirt\" uv_sets=\"2\"><box/>"
                     "<cylinder center=\"3 0 0\" sides=\"4\"/></part><part name=\"Single\"><box/></part>"
                     "<part name=\"Own\"><material diffuse=\"0.5 0.25 1\"/><box/></part></node></esf>",
                     objects, error))
        << error;
    std::vector<u8> file;
    ASSERT_TRUE(ZrEsfDescription::Save(objects, file));
    EnStream stream;
    ASSERT_TRUE(EnLoadObjects(stream, file)) << stream.GetLastErrorMessage();
    EnMesh* mesh = EnDynamicCast<EnMesh>(Child(stream.GetObjectAt(0), 0));
    ASSERT_TRUE(mesh);
    EXPECT_STREQ(mesh->GetName().GetString(), "L0_Shirt");
    EnDataStreamRef* positions = mesh->FindStreamBySemantic(EnFixedString("POSITION"), 0);
    EnDataStreamRef* indices = mesh->FindStreamBySemantic(EnFixedString("INDEX"), 0);
    EnDataStreamRef* first = mesh->FindStreamBySemantic(EnFixedString("TEXCOORD"), 0);
    EnDataStreamRef* second = mesh->FindStreamBySemantic(EnFixedString("TEXCOORD"), 1);
    ASSERT_TRUE(positions && indices && first && second);
    // A box's 24 vertices and 12 triangles, then a four-sided cylinder's 22 and 16.
    ASSERT_EQ(positions->GetDataStream()->GetCount(), 46u);
    ASSERT_EQ(indices->GetDataStream()->GetCount(), 84u);
    const u16* index = static_cast<const u16*>(indices->GetDataStream()->Lock(EnDataStream::LOCK_READ));
    u16 lowest = 0xFFFF, highest = 0;
    for (u32 i = 36; i < 84; ++i) {
        lowest = std::min(lowest, index[i]);
        highest = std::max(highest, index[i]);
    }
    indices->GetDataStream()->Unlock(EnDataStream::LOCK_READ);
    EXPECT_EQ(lowest, 24u) << "the cylinder's triangles name its own vertices";
    EXPECT_EQ(highest, 45u);
    const f32* a = static_cast<const f32*>(first->GetDataStream()->Lock(EnDataStream::LOCK_READ));
    const f32* b = static_cast<const f32*>(second->GetDataStream()->Lock(EnDataStream::LOCK_READ));
    EXPECT_EQ(std::vector<f32>(a, a + 92), std::vector<f32>(b, b + 92));
    first->GetDataStream()->Unlock(EnDataStream::LOCK_READ);
    second->GetDataStream()->Unlock(EnDataStream::LOCK_READ);
    EnMesh* single = EnDynamicCast<EnMesh>(Child(stream.GetObjectAt(0), 1));
    ASSERT_TRUE(single);
    EXPECT_FALSE(single->FindStreamBySemantic(EnFixedString("TEXCOORD"), 1)) << "one set unless asked";
    // A part's own material is its mesh's, not its node's.
    EnMesh* own = EnDynamicCast<EnMesh>(Child(stream.GetObjectAt(0), 2));
    ASSERT_TRUE(own);
    auto* material = static_cast<EnMaterialProperty*>(own->GetProperty(EnProperty::MATERIAL));
    ASSERT_TRUE(material);
    EXPECT_FLOAT_EQ(material->GetDiffuseColor().m_fG, 0.25f);
    EXPECT_FALSE(static_cast<EnAVObject*>(stream.GetObjectAt(0))->GetProperty(EnProperty::MATERIAL));
    EXPECT_FALSE(single->GetProperty(EnProperty::MATERIAL));
}

// A part with a root is skinned: every vertex carries its primitive's bone, or a blend from the bone at the
// primitive's top to its lower bone at its bottom, and the skin-to-bone transforms are the bind pose's, so that
// every bone places the skin where the file placed the mesh.
TEST_F(ZrEsfDescriptionTest, ASkinnedPartWeightsItsPrimitivesToTheirBones)
{
    std::vector<EnPointer<EnObject>> objects;
    std::string error;
    std::string text = "<esf><node name=\"Man\" translation=\"1 2 0\">"
                       "<node name=\"Upper\" translation=\"0 0 2\"><node name=\"Lower\" translation=\"0 0 -1\"/></node>"
                       "<node name=\"Body\" translation=\"0.5 0 0\"><part name=\"L0_Arm\" root=\"Man\">"
                       "<box bone=\"Upper\" center=\"0 0 2\" size=\"0.2 0.2 0.2\"/>"
                       "<box bone=\"Upper\" lower_bone=\"Lower\" center=\"0 0 1\" size=\"0.2 0.2 1\"/>"
                       "</part></node></node></esf>";
    ASSERT_TRUE(Read(text, objects, error)) << error;
    std::vector<u8> file;
    ASSERT_TRUE(ZrEsfDescription::Save(objects, file));
    EnStream stream;
    ASSERT_TRUE(EnLoadObjects(stream, file)) << stream.GetLastErrorMessage();
    EnNode* man = EnDynamicCast<EnNode>(stream.GetObjectAt(0));
    ASSERT_TRUE(man);
    man->Update(0.0f);
    EnMesh* mesh = EnDynamicCast<EnMesh>(man->GetObjectByName(EnFixedString("L0_Arm")));
    ASSERT_TRUE(mesh);
    auto* skin = static_cast<EnSkinningMeshModifier*>(mesh->GetModifierByType(&EnSkinningMeshModifier::ms_RTTI));
    ASSERT_TRUE(skin);
    ASSERT_EQ(skin->GetBoneCount(), 2u);
    EXPECT_EQ(skin->GetBone(0), man->GetObjectByName(EnFixedString("Upper")));
    EXPECT_EQ(skin->GetBone(1), man->GetObjectByName(EnFixedString("Lower")));
    EXPECT_EQ(skin->GetRootBoneParent(), man);
    for (u32 b = 0; b < 2; ++b) {
        const EnTransform placed = skin->GetBone(b)->GetWorldTransform() * skin->GetSkinToBone(b);
        const EnPoint3 corner = placed.TransformPoint(EnPoint3(0.1f, 0.1f, 0.5f));
        const EnPoint3 expected = mesh->GetWorldTransform().TransformPoint(EnPoint3(0.1f, 0.1f, 0.5f));
        EXPECT_NEAR(corner.m_fX, expected.m_fX, 1e-5f) << "bone " << b;
        EXPECT_NEAR(corner.m_fY, expected.m_fY, 1e-5f) << "bone " << b;
        EXPECT_NEAR(corner.m_fZ, expected.m_fZ, 1e-5f) << "bone " << b;
    }
    // The skinning streams beside the plain ones, one entry a vertex.
    const char* const names[] = {"POSITION", "POSITION_BP", "NORMAL_BP", "BLENDWEIGHT", "BLENDINDICES"};
    for (const char* name : names) {
        EnDataStreamRef* ref = mesh->FindStreamBySemantic(EnFixedString(name), 0);
        ASSERT_TRUE(ref) << name;
        EXPECT_EQ(ref->GetDataStream()->GetCount(), 48u) << name;
    }
    EnDataStreamRef* positions = mesh->FindStreamBySemantic(EnFixedString("POSITION"), 0);
    EnDataStreamRef* weights = mesh->FindStreamBySemantic(EnFixedString("BLENDWEIGHT"), 0);
    EnDataStreamRef* indices = mesh->FindStreamBySemantic(EnFixedString("BLENDINDICES"), 0);
    const f32* p = static_cast<const f32*>(positions->GetDataStream()->Lock(EnDataStream::LOCK_READ));
    const f32* w = static_cast<const f32*>(weights->GetDataStream()->Lock(EnDataStream::LOCK_READ));
    const u8* i = static_cast<const u8*>(indices->GetDataStream()->Lock(EnDataStream::LOCK_READ));
    ASSERT_TRUE(p && w && i);
    for (u32 v = 0; v < 48; ++v) {
        SCOPED_TRACE(v);
        const f32 z = p[3 * v + 2];
        // The first box all the upper bone's; the second from the upper bone at its top (1.5) to the lower at 0.5.
        const f32 upper = v < 24 ? 1.0f : z - 0.5f;
        EXPECT_EQ(i[4 * v], 0u);
        EXPECT_EQ(i[4 * v + 1], v < 24 ? 0u : 1u);
        EXPECT_NEAR(w[3 * v], upper, 1e-6f);
        EXPECT_NEAR(w[3 * v] + w[3 * v + 1] + w[3 * v + 2], 1.0f, 1e-6f);
    }
    positions->GetDataStream()->Unlock(EnDataStream::LOCK_READ);
    weights->GetDataStream()->Unlock(EnDataStream::LOCK_READ);
    indices->GetDataStream()->Unlock(EnDataStream::LOCK_READ);

    // More bones than the skinning program's matrices hold.
    text = "<esf><node name=\"R\"><part name=\"Many\" root=\"R\">";
    for (u32 b = 0; b <= ZrEsfDescription::MAX_PART_BONES; ++b)
        text += "<box bone=\"B" + std::to_string(b) + "\"/>";
    text += "</part></node></esf>";
    objects.clear();
    EXPECT_FALSE(Read(text, objects, error));
    EXPECT_NE(error.find("at most 30 bones"), std::string::npos) << error;
}

// A material is the node's standard-material properties: colours, the base map naming its file, vertex colours and
// the alpha test of cut-out textures.
TEST_F(ZrEsfDescriptionTest, AMaterialIsTheNodesPropertiesAndNamesItsTexture)
{
    std::vector<EnPointer<EnObject>> objects;
    std::string error;
    ASSERT_TRUE(Read("<esf><node name=\"Net\"><material diffuse=\"0.5 0.25 1\" alpha=\"0.5\" "
                     "texture=\"Environment\\Stadium\\Net.dds\" vertex_colour=\"true\" alpha_test=\"96\"/>"
                     "<box/></node><node name=\"Plain\"><material/><box/></node></esf>",
                     objects, error))
        << error;
    std::vector<u8> file;
    ASSERT_TRUE(ZrEsfDescription::Save(objects, file));
    EnStream stream;
    ASSERT_TRUE(EnLoadObjects(stream, file)) << stream.GetLastErrorMessage();
    ASSERT_EQ(stream.GetObjectCount(), 2u);
    EnAVObject* net = EnDynamicCast<EnAVObject>(stream.GetObjectAt(0));
    auto* material = static_cast<EnMaterialProperty*>(net->GetProperty(EnProperty::MATERIAL));
    ASSERT_TRUE(material);
    EXPECT_EQ(material->GetDiffuseColor(), EnColor(0.5f, 0.25f, 1.0f));
    EXPECT_EQ(material->GetAmbientColor(), EnColor(0.5f, 0.25f, 1.0f));
    EXPECT_EQ(material->GetAlpha(), 0.5f);
    auto* texturing = static_cast<EnTexturingProperty*>(net->GetProperty(EnProperty::TEXTURING));
    ASSERT_TRUE(texturing && texturing->GetMap(EnTexturingProperty::BASE_INDEX));
    auto* texture = EnDynamicCast<EnSourceTexture>(texturing->GetMap(EnTexturingProperty::BASE_INDEX)->GetTexture());
    ASSERT_TRUE(texture);
    EXPECT_STREQ(texture->GetFileName().GetString(), "Environment\\Stadium\\Net.dds");
    auto* colours = static_cast<EnVertexColorProperty*>(net->GetProperty(EnProperty::VERTEX_COLOR));
    ASSERT_TRUE(colours);
    EXPECT_EQ(colours->GetSourceMode(), EnVertexColorProperty::SOURCE_AMB_DIFF);
    auto* cutout = static_cast<EnAlphaProperty*>(net->GetProperty(EnProperty::ALPHA));
    ASSERT_TRUE(cutout);
    EXPECT_TRUE(cutout->GetAlphaTesting());
    EXPECT_FALSE(cutout->GetAlphaBlending());
    EXPECT_EQ(cutout->GetTestRef(), 96);

    EnAVObject* plain = EnDynamicCast<EnAVObject>(stream.GetObjectAt(1));
    ASSERT_TRUE(plain->GetProperty(EnProperty::MATERIAL));
    EXPECT_FALSE(plain->GetProperty(EnProperty::TEXTURING));
    EXPECT_FALSE(plain->GetProperty(EnProperty::ALPHA));
}

TEST_F(ZrEsfDescriptionTest, RefusedDescriptionsNameTheirReason)
{
    const struct
    {
        const char* m_pText;
        const char* m_pReason;
    } cases[] = {
        {"<esf><node name=\"A\"><lamp/></node></esf>", "<lamp>: unknown element"},
        {"<esf><node><pyramid size=\"1 1 1\"/></node></esf>", "<pyramid>: unknown element or primitive"},
        {"<esf><node><box size=\"1 -2 1\"/></node></esf>", "<box>: a negative or zero size"},
        {"<esf><node><roof size=\"1 1 0\"/></node></esf>", "<roof>: a negative or zero size"},
        {"<esf><node><plane size=\"-1 1\"/></node></esf>", "<plane>: a negative or zero size"},
        {"<esf><node><plane cells=\"0 2\"/></node></esf>", "\"cells\" are whole numbers from 1 to 250"},
        {"<esf><node><cylinder radius=\"-1\"/></node></esf>", "<cylinder>: a negative or zero size"},
        {"<esf><node><cylinder sides=\"2\"/></node></esf>", "\"sides\" is a whole number from 3 to 64"},
        {"<esf><node><capsule radius=\"1\" height=\"1\"/></node></esf>", "<capsule>: a negative or zero size"},
        {"<esf><node><outline points=\"0 0\"/></node></esf>", "\"points\" holds x y pairs"},
        {"<esf><node><lines points=\"0 0 1 1\" width=\"0\"/></node></esf>", "<lines>: a negative or zero size"},
        {"<esf><node><lines/></node></esf>", "missing \"points\""},
        {"<esf><node><arc start=\"90\" stop=\"0\"/></node></esf>", "\"stop\" comes after \"start\""},
        {"<esf><node><box tile=\"0\"/></node></esf>", "\"tile\" is above 0"},
        {"<esf><node><box fit=\"yes\"/></node></esf>", "\"fit\" is true or false"},
        {"<esf><node><box fit=\"true\" tile=\"2\"/></node></esf>", "a fitted box takes no \"tile\""},
        {"<esf><node><roof fit=\"true\"/></node></esf>", "<roof>: unknown attribute or child"},
        {"<esf><node><part><box/></part></node></esf>", "<part>: a part needs a \"name\""},
        {"<esf><node><part name=\"P\" uv_sets=\"3\"><box/></part></node></esf>", "\"uv_sets\" is 1 or 2"},
        {"<esf><node><part name=\"P\"/></node></esf>", "a part holds at least one primitive"},
        {"<esf><node><part name=\"P\"><box back_decal=\"1 1 0 0\"/></part></node></esf>",
         "a \"back_decal\" is laid on the second set of texture coordinates"},
        {"<esf><node><box back_decal=\"1 1 0 0\"/></node></esf>",
         "a \"back_decal\" is laid on the second set of texture coordinates"},
        {"<esf><node><part name=\"P\" uv_sets=\"2\"><box back_decal=\"1 1 1 0\"/></part></node></esf>",
         "a \"back_decal\" has a width and a height"},
        {"<esf><node><part name=\"P\" uv_sets=\"2\"><box back_decal=\"1 1 0\"/></part></node></esf>",
         "back_decal"},
        {"<esf><node><part name=\"P\"><material/></part></node></esf>", "a part holds at least one primitive"},
        {"<esf><node><part name=\"P\"><material/><material/><box/></part></node></esf>", "a part holds one material"},
        {"<esf><node name=\"B\"><box bone=\"B\"/></node></esf>", "only the primitives of a part with \"root\""},
        {"<esf><node name=\"B\"><part name=\"P\"><box bone=\"B\"/></part></node></esf>",
         "in a part with \"root\" every primitive names its \"bone\", elsewhere none"},
        {"<esf><node name=\"B\"><part name=\"P\" root=\"B\"><box bone=\"B\"/><box/></part></node></esf>",
         "in a part with \"root\" every primitive names its \"bone\""},
        {"<esf><node name=\"B\"><part name=\"P\" root=\"B\"><box lower_bone=\"B\"/></part></node></esf>",
         "every primitive names its \"bone\""},
        {"<esf><node name=\"B\"><part name=\"P\" root=\"B\"><box bone=\"\"/></part></node></esf>",
         "\"bone\" and \"lower_bone\" name nodes"},
        {"<esf><node name=\"B\"><part name=\"P\" root=\"B\"><box bone=\"Nobody\"/></part></node></esf>",
         "the bone \"Nobody\" names no node"},
        {"<esf><node name=\"B\"><part name=\"P\" root=\"Gone\"><box bone=\"B\"/></part></node></esf>",
         "the skin's root \"Gone\" names no node"},
        {"<esf><node><part name=\"P\"><box name=\"B\"/></part></node></esf>", "unnamed primitives only"},
        {"<esf><node><part name=\"P\"><mesh positions=\"0 0 0 1 0 0 0 1 0\"/></part></node></esf>",
         "unnamed primitives only"},
        {"<esf><node><part name=\"P\"><box size=\"0 1 1\"/></part></node></esf>", "<box>: a negative or zero size"},
        {"<esf><node><box colour=\"red\"/></node></esf>", "<box>: unknown attribute or child"},
        {"<esf><node><markers count=\"2\"/></node></esf>", "<markers>: markers need a \"name\""},
        {"<esf><node><markers name=\"S\" count=\"0\"/></node></esf>", "\"count\" and \"rows\" are whole numbers"},
        {"<esf><node><markers name=\"S\" rows=\"1.5\"/></node></esf>", "\"count\" and \"rows\" are whole numbers"},
        {"<esf><node><markers name=\"S\" count=\"4096\" rows=\"17\"/></node></esf>", "<markers>: too many nodes"},
        {"<esf><node><markers name=\"S\" seat=\"1\"/></node></esf>", "<markers>: unknown attribute or child"},
        {"<esf><node><material diffuse=\"2 0 0\"/></node></esf>", "colours and alpha lie between 0 and 1"},
        {"<esf><node><material/><material/></node></esf>", "a node holds one material"},
        {"<esf><node><material alpha_test=\"300\"/></node></esf>", "\"alpha_test\" is a reference from 0 to 255"},
        {"<esf><node><material vertex_colour=\"yes\"/></node></esf>", "\"vertex_colour\" is true or false"},
        {"<esf><node><material texture=\"\"/></node></esf>", "\"texture\" names a file"},
        {"<scene/>", "the root element must be <esf>"},
        {"<esf><string name=\"a\" value=\"b\"/></esf>",
         "only <node>, <switch>, <older_particles>, <sequence> and <dds> elements stand at the top"},
        {"<esf><sequence duration=\"1\"/></esf>", "a sequence needs a \"name\""},
        {"<esf><sequence name=\"S\"/></esf>", "a sequence needs a \"duration\""},
        {"<esf><sequence name=\"S\" duration=\"0\"/></esf>", "is above 0 and at most a day"},
        {"<esf><sequence name=\"S\" duration=\"1e9\"/></esf>", "is above 0 and at most a day"},
        {"<esf><sequence name=\"S\" duration=\"nan\"/></esf>", "\"duration\" needs 1 numbers"},
        {"<esf><sequence name=\"S\" duration=\"1\" cycle=\"bounce\"/></esf>", "is \"clamp\" or \"loop\""},
        {"<esf><sequence name=\"S\" duration=\"1\" end=\"1\"/></esf>", "<sequence>: unknown attribute or child"},
        {"<esf><node><material diffuse=\"1 0\"/></node></esf>", "\"diffuse\" needs 3 numbers"},
        {"<esf><node><material/><material/></node></esf>", "a node holds one material"},
        {"<esf><node><texturing apply=\"add\"/></node></esf>", "\"apply\" is replace, decal or modulate"},
        {"<esf><node><vertex_colors source=\"all\"/></node></esf>", "\"source\" is ignore, emissive or amb_diff"},
        {"<esf><node><light type=\"spot\"/></node></esf>", "\"type\" is ambient or directional"},
        {"<esf><node><light type=\"directional\" direction=\"0 0 0\"/></node></esf>", "is not a direction"},
        {"<esf><node><light type=\"ambient\" direction=\"1 0 0\"/></node></esf>", "has no direction"},
        {"<esf><node><mesh positions=\"0 0 0 1 0 0 0 1 0\" colors=\"1 1 1 1\"/></node></esf>",
         "\"colors\" needs 12 numbers"},
        {"<esf><node><mesh positions=\"0 0 0 1 0 0 0 1 0\" colors=\"0 0 0 1 0 0 0 1 0 0 0 2\"/></node></esf>",
         "outside 0 to 1"},
        {"<esf><dds file=\"../x.dds\" width=\"1\" height=\"1\" texels=\"0 0 0 1\"/></esf>", "a plain file name"},
        {"<esf><dds file=\"a/x.dds\" width=\"1\" height=\"1\" texels=\"0 0 0 1\"/></esf>", "a plain file name"},
        {"<esf><dds file=\"x.dds\" width=\"65\" height=\"1\" texels=\"0 0 0 1\"/></esf>", "from 1 to 64"},
        {"<esf><dds file=\"x.dds\" width=\"1\" height=\"1\" texels=\"0 0 0 1\"/><dds file=\"x.dds\" "
         "width=\"1\" height=\"1\" texels=\"0 0 0 1\"/></esf>",
         "two <dds> name one file"},
        {"<esf><node translation=\"1 2\"/></esf>", "\"translation\" needs 3 numbers"},
        {"<esf><node translation=\"1 2 3 4\"/></esf>", "more than 3 numbers"},
        {"<esf><node scale=\"nan\"/></esf>", "\"scale\" needs 1 numbers"},
        {"<esf><node colour=\"red\"/></esf>", "unknown attribute"},
        {"<esf><node hidden=\"maybe\"/></esf>", "\"hidden\" is true or false"},
        {"<esf><node><integer name=\"P\" value=\"3000000000\"/></node></esf>", "32-bit integer"},
        {"<esf><node><string name=\"P\" value=\"a\"/><string name=\"P\" value=\"b\"/></node></esf>",
         "a second extra data named \"P\""},
        {"<esf><node><collision><sphere/><box/></collision></node></esf>", "holds at most one volume"},
        {"<esf><node><collision><cone/></collision></node></esf>", "a volume is a <box>, <sphere> or <capsule>"},
        {"<esf><node><collision><box extents=\"1\"/></collision></node></esf>", "\"extents\" needs 3 numbers"},
        {"<esf><node><height_map radius=\"300\"/></node></esf>", "\"radius\" is above 0 and at most 256"},
        {"<esf><node><height_map radius=\"0\"/></node></esf>", "\"radius\" is above 0"},
        {"<esf><node><height_map radius=\"1\" heights=\"1 2\"/></node></esf>", "\"heights\" needs 9 numbers"},
        {"<esf><node><mesh positions=\"0 0\"/></node></esf>", "three numbers per vertex"},
        {"<esf><node><mesh positions=\"0 0 0 1 0 0 0 1 0\" indices=\"0 1 3\"/></node></esf>",
         "an index names no vertex"},
        {"<esf><node><mesh positions=\"0 0 0 1 0 0 0 1 0 1 1 0\"/></node></esf>", "three by three"},
        {"<esf><node><mesh positions=\"0 0 0 1 0 0 0 1 0\" normals=\"0 0 1\"/></node></esf>",
         "\"normals\" needs 9 numbers"},
        {"<esf><node><mesh positions=\"0 0 0 1 0 0 0 1 0\" bones=\"A\"/></node></esf>",
         "a skin needs both \"bones\" and \"root\""},
        {"<esf><node name=\"A\"><mesh positions=\"0 0 0 1 0 0 0 1 0\" bones=\"A B\" root=\"A\"/></node></esf>",
         "the bone \"B\" names no node"},
        {"<esf><node name=\"A\"><mesh positions=\"0 0 0 1 0 0 0 1 0\" bones=\"A\" root=\"R\"/></node></esf>",
         "the skin's root \"R\" names no node"},
        {"<esf><node><mesh positions=\"0 0 0 1 0 0 0 1 0\" bones=\" \" root=\"R\"/></node></esf>",
         "\"bones\" names 1 to 256 nodes"},
        {"<esf><node><mesh positions=\"0 0 0 1 0 0 0 1 0\" vertex_bones=\"0 0 0\"/></node></esf>",
         "\"vertex_bones\" needs \"bones\""},
        {"<esf><node name=\"A\"><mesh positions=\"0 0 0 1 0 0 0 1 0\" bones=\"A\" root=\"A\" vertex_bones=\"0 0\"/>"
         "</node></esf>",
         "\"vertex_bones\" holds one bone number per vertex"},
        {"<esf><node name=\"A\"><mesh positions=\"0 0 0 1 0 0 0 1 0\" bones=\"A\" root=\"A\" vertex_bones=\"0 1 0\"/>"
         "</node></esf>",
         "a vertex bone names no bone of \"bones\""},
        {"<esf><node><controller speed=\"2\"/></node></esf>", "<controller>: unknown attribute or child"},
        {"<esf><node><controller/><controller/></node></esf>", "a node holds one controller"},
        {"<esf><node><controller start=\"2\" stop=\"1\"/></node></esf>", "\"stop\" comes before \"start\""},
        {"<esf><node><controller cycle=\"bounce\"/></node></esf>", "\"cycle\" is loop, reverse or clamp"},
        {"<esf><node><controller frequency=\"fast\"/></node></esf>", "\"frequency\" needs 1 numbers"},
        {"<esf><node><collision mode=\"USE_ALL\"/></node></esf>", "\"mode\" is NOTEST, USE_OBB, USE_TRI"},
        {"<esf><node><collision propagation=\"SOMETIMES\"/></node></esf>", "\"propagation\" is ON_SUCCESS"},
        {"<esf><node><collision/></node></esf>", "USE_ABV needs a volume"},
        {"<esf><node><box collision=\"USE_ABV\"/></node></esf>", "a mesh's \"collision\" is USE_OBB or USE_TRI"},
        {"<esf><node><sphere rings=\"1\"/></node></esf>", "\"rings\" is a whole number from 2 to 128"},
        {"<esf><node><mesh positions=\"0 0 0 1 0 0 0 1 0 1 1 0\" indices=\"0 1 2 3\"/></node></esf>",
         "\"indices\" holds three vertex numbers per triangle"},
        {"<esf><node><mesh positions=\"0 0 0 1 0 0\" indices=\"0 1\" strip=\"true\"/></node></esf>",
         "\"indices\" of a strip hold at least three vertex numbers"},
        {"<esf><node><mesh positions=\"0 0 0 1 0 0 0 1 0\" index_bits=\"12\"/></node></esf>",
         "\"index_bits\" is 8, 16 or 32"},
        {"<esf><switch index=\"1\"><node/></switch></esf>", "\"index\" names a child, or is -1 for none"},
        {"<esf><node><switch index=\"0.5\"><node/></switch></node></esf>", "\"index\" names a child"},
        {"<esf><node><particles name=\"P\" max=\"0\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "</particles></node></esf>",
         "\"max\" is a count from 1 to 1000000"},
        {"<esf><node><particles name=\"P\" max=\"2000000\"/></node></esf>", "\"max\" is a count from 1 to 1000000"},
        {"<esf><node><particles name=\"P\" max=\"10\"/></node></esf>", "particles need a box_emitter"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"-1\"/>"
         "</particles></node></esf>",
         "\"birth_rate\" is from 0 to 1000000 a second"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\" "
         "color=\"1 2 3 256\"/></particles></node></esf>",
         "\"color\" is four bytes from 0 to 255"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\" "
         "life_span=\"0\"/></particles></node></esf>",
         "\"life_span\" and \"radius\" are above 0"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<box_emitter name=\"F\" size=\"1 1 1\" birth_rate=\"1\"/></particles></node></esf>",
         "a particle system holds one box_emitter"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<turbulence direction=\"1 0 0\"/></particles></node></esf>",
         "only an air, gravity or vortex field has a direction"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<drag percentage=\"1.5\"/></particles></node></esf>",
         "\"percentage\" is from 0 to 1"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<drag range=\"5\" range_falloff=\"1\"/></particles></node></esf>",
         "\"range\" is never negative nor above \"range_falloff\""},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<gravity spherical=\"yes\"/></particles></node></esf>",
         "\"spherical\" is true or false"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<bomb strength=\"1\"/></particles></node></esf>",
         "a bomb has an axis, \"delta_v\" and \"decay\" only"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<gravity delta_v=\"1\"/></particles></node></esf>",
         "only a bomb has a \"delta_v\""},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<radial_field frequency=\"2\"/></particles></node></esf>",
         "only turbulence has a frequency"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<vortex_field air_friction=\"0.5\"/></particles></node></esf>",
         "only an air field has air friction"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<ground_collider size=\"0 1\"/></particles></node></esf>",
         "\"size\" is above 0"},
        {"<esf><node name=\"A\"><particles name=\"P\" max=\"10\" masters=\"Nowhere\"><box_emitter name=\"E\" size=\"1 1 1\" "
         "birth_rate=\"1\"/></particles></node></esf>",
         "the master \"Nowhere\" names no node"},
        {"<esf><node name=\"A\"><particles name=\"P\" max=\"10\" masters=\"A\"><box_emitter name=\"E\" size=\"1 1 1\" "
         "birth_rate=\"1\"/></particles></node></esf>",
         "the master \"A\" holds a mesh particle system"},
        {"<esf><node name=\"A\"><particles name=\"P\" max=\"10\" masters=\"A\" pool_size=\"11\"><box_emitter name=\"E\" size=\"1 1 1\" "
         "birth_rate=\"1\"/></particles></node></esf>",
         "\"pool_size\" is a count up to \"max\", or -1 for the maximum"},
        {"<esf><node name=\"A\"><particles name=\"P\" max=\"10\" pool_size=\"2\"><box_emitter name=\"E\" size=\"1 1 1\" "
         "birth_rate=\"1\"/></particles></node></esf>",
         "only particles with \"masters\" have pools"},
        {"<esf><node name=\"A\"><particles name=\"P\" max=\"10\" masters=\"E\" auto_fill=\"yes\"><box_emitter name=\"E\" size=\"1 1 1\" "
         "birth_rate=\"1\"/></particles></node></esf>",
         "\"auto_fill\" is true or false"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<sphere_collider radius=\"0\"/></particles></node></esf>",
         "\"radius\" is above 0"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<sphere_collider die=\"maybe\"/></particles></node></esf>",
         "\"die\" is true or false"},
        {"<esf><node name=\"A\"><particles name=\"P\" max=\"4\" masters=\"B\"><box_emitter name=\"E\" "
         "size=\"1 1 1\" birth_rate=\"1\"/></particles></node><node name=\"B\"><particles name=\"Q\" max=\"4\" "
         "masters=\"E\"><box_emitter name=\"F\" size=\"1 1 1\" birth_rate=\"1\"/></particles></node></esf>",
         "the master \"B\" holds a mesh particle system"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<ground_collider size=\"1 1\" spawn=\"true\"/></particles></node></esf>",
         "a spawning collider needs a <spawner> before it"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<spawner/><sphere_collider spawn=\"1\"/></particles></node></esf>",
         "\"spawn\" is true or false"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<spawner min=\"3\" max=\"1\"/></particles></node></esf>",
         "\"max\" is never below \"min\""},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<spawner max=\"11\"/></particles></node></esf>",
         "\"min\" and \"max\" are counts up to the system's \"max\""},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<spawner generations=\"0\"/></particles></node></esf>",
         "\"generations\" is a count from 1 to 65535"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<spawner percentage=\"2\"/></particles></node></esf>",
         "\"percentage\" is from 0 to 1"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<spawner life_span=\"-1\"/></particles></node></esf>",
         "\"life_span\" and \"life_span_var\" are never negative"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<spawner death=\"no\"/></particles></node></esf>",
         "\"death\" is true or false"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<controller class=\"EnPSysUpdateCtlr\"/></particles></node></esf>",
         "\"class\" names a particle value controller or EnPSResetOnLoopCtlr"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<controller class=\"EnPSEmitterSpeedCtlr\" keys=\"0 1\"/></particles></node></esf>",
         "the controller needs a \"target\""},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<controller class=\"EnPSEmitterSpeedCtlr\" target=\"F\" keys=\"0 1\"/></particles></node></esf>",
         "a controller's \"target\" names no force or emitter of its kind"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<gravity name=\"G\"/><controller class=\"EnPSAirFieldSpreadCtlr\" target=\"G\" keys=\"0 1\"/>"
         "</particles></node></esf>",
         "a controller's \"target\" names no force or emitter of its kind"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<controller class=\"EnPSEmitterSpeedCtlr\" target=\"E\" keys=\"1 0 0 1\"/></particles></node></esf>",
         "the keys' times never decrease"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<gravity name=\"G\"/><controller class=\"EnPSForceActiveCtlr\" target=\"G\" keys=\"0 2\"/>"
         "</particles></node></esf>",
         "\"keys\" are 1 to 1024 pairs of time and 0 or 1"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<controller class=\"EnPSResetOnLoopCtlr\" target=\"E\"/></particles></node></esf>",
         "this controller has no target or keys"},
        {"<esf><node><particles name=\"P\" max=\"10\"><box_emitter name=\"E\" size=\"1 1 1\" birth_rate=\"1\"/>"
         "<controller class=\"EnPSResetOnLoopCtlr\" cycle=\"reverse\"/></particles></node></esf>",
         "\"cycle\" is loop or clamp"},
        {"<esf version=\"20.3.0.8\"/>", "\"version\" is 20.3.0.9 when given"},
        {"<esf stamp=\"1\"/>", "the root element must be <esf>, with a \"version\" at most"},
        {"<esf><node><older_particles name=\"P\" max=\"65536\"/></node></esf>",
         "\"max\" is a count from 1 to 65535"},
        {"<esf><node><older_particles max=\"4\"/></node></esf>", "older particles need a \"name\""},
        {"<esf><node><older_particles name=\"P\" max=\"4\"><colour keys=\"0 1 1 1\"/></older_particles></node>"
         "</esf>",
         "\"keys\" are 1 to 1024 groups of time and r g b a"},
        {"<esf><node><older_particles name=\"P\" max=\"4\"><age_death spawn=\"S\"/></older_particles></node>"
         "</esf>",
         "\"spawn\" names no spawn modifier written before"},
        {"<esf><node><older_particles name=\"P\" max=\"4\"><box_emitter object=\"Nowhere\"/></older_particles>"
         "</node></esf>",
         "the object \"Nowhere\" names no node"},
        {"<esf><node><older_particles name=\"P\" max=\"4\"><box_emitter depth=\"1\"/></older_particles>"
         "</node></esf>",
         "unknown attribute"},
        {"<esf><node><older_particles name=\"P\" max=\"4\"><spawn min=\"-1\"/></older_particles></node></esf>",
         "\"min\" is a whole number from 0 to 65535"},
        {"<esf><node><older_particles name=\"P\" max=\"4\"><colliders/></older_particles></node></esf>",
         "colliders hold 1 to 256 colliders"},
        {"<esf><node><older_particles name=\"P\" max=\"4\"><controller class=\"EnNode\"/></older_particles>"
         "</node></esf>",
         "\"class\" names an older particle controller"},
        {"<esf><node><older_particles name=\"P\" max=\"4\"><controller class=\"EnPSysNoSuchCtlr\"/>"
         "</older_particles></node></esf>",
         "\"class\" names an older particle controller"},
        {"<esf><node><older_particles name=\"P\" max=\"4\"><controller class=\"EnPSysUpdateCtlr\" "
         "modifier=\"M\"/></older_particles></node></esf>",
         "this controller drives no modifier"},
        {"<esf><node><older_particles name=\"P\" max=\"4\"><controller class=\"EnPSysGravityStrengthCtlr\"/>"
         "</older_particles></node></esf>",
         "the controller needs a \"modifier\""},
        {"<esf><node><older_particles name=\"P\" max=\"4\"><controller class=\"EnPSysGravityStrengthCtlr\" "
         "modifier=\"G\" keys=\"0\"/></older_particles></node></esf>",
         "\"keys\" are 1 to 1024 pairs of time and value"},
        {"<esf><node><older_particles name=\"P\" max=\"4\"><controller class=\"EnPSysModifierActiveCtlr\" "
         "modifier=\"G\" value=\"1\"/></older_particles></node></esf>",
         "\"value\" is true or false"},
        {"<esf><node><older_particles name=\"P\" max=\"4\"><rotation/></older_particles></node></esf>",
         "older particles hold box_emitter"},
        {"<esf><node><older_particles name=\"P\" max=\"4\"><colliders loop_to=\"2\"><sphere/><sphere/>"
         "</colliders></older_particles></node></esf>",
         "\"loop_to\" is the index of one of the colliders"},
        {"<esf><older_particles name=\"P\" max=\"4\" pool_size=\"2\"/></esf>", "are a mesh system's"},
        {"<esf><older_particles name=\"P\" max=\"4\" mesh=\"true\" generations=\"-1\"/></esf>",
         "\"generations\" is a whole number"},
        {"<esf><older_particles name=\"P\" max=\"4\"><mesh_update/></older_particles></esf>",
         "a mesh update holds <node> masters"},
        {"<esf><older_particles name=\"P\" max=\"4\"><mesh_update><box/></mesh_update></older_particles></esf>",
         "a mesh update holds <node> masters"},
        {"<esf><node name=\"\xC3\xA9\"/></esf>", "line 1: the description is plain ASCII text"},
        {"<esf><node>", "not well-formed XML"},
    };
    for (const auto& row : cases) {
        std::vector<EnPointer<EnObject>> objects;
        std::string error;
        EXPECT_FALSE(Read(row.m_pText, objects, error)) << row.m_pText;
        EXPECT_NE(error.find(row.m_pReason), std::string::npos) << row.m_pText << " gave: " << error;
        EXPECT_TRUE(objects.empty());
    }

    // Nesting beyond the bound is refused before it can exhaust the stack.
    std::string deep = "<esf>";
    for (u32 i = 0; i <= ZrEsfDescription::MAX_DEPTH; ++i)
        deep += "<node>";
    for (u32 i = 0; i <= ZrEsfDescription::MAX_DEPTH; ++i)
        deep += "</node>";
    deep += "</esf>";
    std::vector<EnPointer<EnObject>> objects;
    std::string error;
    EXPECT_FALSE(Read(deep, objects, error));
    EXPECT_NE(error.find("nodes nest too deep"), std::string::npos) << error;
}

TEST_F(ZrEsfDescriptionTest, ATextureThatIsNoFileOfTheDataFolderIsAMissingReference)
{
    const std::string text = "<esf><node><material texture=\"Art\\Textures.xml\"/></node></esf>";
    const std::string absent = "<esf><node><material texture=\"Art\\NoSuchPaint.dds\"/></node></esf>";
    std::vector<EnPointer<EnObject>> objects;
    std::string error;
    EXPECT_TRUE(ZrEsfDescription::Read(reinterpret_cast<const u8*>(text.data()), u32(text.size()),
                                       BTV_GAMEDATA_SOURCE_DIR, objects, error))
        << error;
    EXPECT_FALSE(ZrEsfDescription::Read(reinterpret_cast<const u8*>(absent.data()), u32(absent.size()),
                                        BTV_GAMEDATA_SOURCE_DIR, objects, error));
    EXPECT_NE(error.find("<material>: missing reference \"Art\\NoSuchPaint.dds\""), std::string::npos) << error;
    EXPECT_TRUE(objects.empty());
    // Without a data folder the name is not checked.
    EXPECT_TRUE(Read(absent, objects, error)) << error;
}

TEST_F(ZrEsfDescriptionTest, ASharedSkeletonBesideTheDescriptionStandsWhereItIsNamed)
{
    const std::string folder = testing::TempDir() + "esf_skeleton";
    std::filesystem::create_directories(folder);
    {
        std::ofstream skeleton(folder + "/Skeleton.xml");
        skeleton << "<skeleton><node name=\"Bip01\"><node name=\"Bip01 NonAccum\" translation=\"0 0 1\"/></node>"
                    "</skeleton>";
        std::ofstream two(folder + "/Two.xml");
        two << "<skeleton><node name=\"A\"/><node name=\"B\"/></skeleton>";
    }
    auto read = [&](const std::string& text, const std::string& root, std::vector<EnPointer<EnObject>>& objects,
                    std::string& error) {
        return ZrEsfDescription::Read(reinterpret_cast<const u8*>(text.data()), u32(text.size()), std::string(), root,
                                      objects, error);
    };
    std::vector<EnPointer<EnObject>> objects;
    std::string error;
    ASSERT_TRUE(read("<esf><node name=\"Body\"><skeleton file=\"Skeleton.xml\"/><node name=\"Mesh\"/></node></esf>",
                     folder, objects, error))
        << error;
    ASSERT_EQ(objects.size(), 1u);
    EnNode* body = static_cast<EnNode*>(objects[0].Get());
    ASSERT_EQ(body->GetArrayCount(), 2u);
    EXPECT_STREQ(Child(body, 0)->GetName(), "Bip01") << "the skeleton stands where it is named";
    EXPECT_STREQ(Child(Child(body, 0), 0)->GetName(), "Bip01 NonAccum");
    EXPECT_EQ(Child(Child(body, 0), 0)->GetTranslate().m_fZ, 1.0f);
    EXPECT_STREQ(Child(body, 1)->GetName(), "Mesh");

    const struct
    {
        const char* m_pcText;
        std::string m_strRoot;
        const char* m_pcReason;
    } refused[] = {
        {"<esf><node><skeleton file=\"Skeleton.xml\"/></node></esf>", "", "beside the description"},
        {"<esf><node><skeleton file=\"../Skeleton.xml\"/></node></esf>", folder, "beside the description"},
        {"<esf><node><skeleton file=\"Missing.xml\"/></node></esf>", folder, "cannot read"},
        {"<esf><node><skeleton file=\"Two.xml\"/></node></esf>", folder, "one <node> tree"},
        {"<esf><node><skeleton file=\"Skeleton.xml\"/><skeleton file=\"Skeleton.xml\"/></node></esf>", folder,
         "one skeleton"},
        {"<esf><node><skeleton file=\"Skeleton.xml\" at=\"1\"/></node></esf>", folder, "names its"},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(read(c.m_pcText, c.m_strRoot, objects, error)) << c.m_pcText;
        EXPECT_NE(error.find(c.m_pcReason), std::string::npos) << c.m_pcText << " gave " << error;
    }
}
