// ZrModel tests: mesh LOD masks and visibility contexts, names and render priorities, loading meshes from scene
// files, the LOD choice with hysteresis and as roots move every way they can, attaching and detaching meshes and
// engine objects, the descriptor's LOD table, the mesh loaders' descriptors and the bit reader; a skinned model's
// skins on its own bones, those its collections keep bound once they are done.
#include "scene/ZrModel.h"

#include "app/ZrCamera.h"
#include "app/ZrErrorContext.h"
#include "app/ZrEsfManager.h"
#include "app/ZrGameStream.h"
#include "app/ZrTextureManager.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlReader.h"
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnTimeSyncController.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "io/ZrTempFolderFixture.h"
#include "scene/ZrEsf.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrLight.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMeshCollection.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTransformHandler.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnDdsTestFiles.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestSkinStreams.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
class ModelTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrTestStartSceneFramework(); }
    void TearDown() override
    {
        ZrModel::EnableGlobalLod(false);
        ZrModel::SetGlobalLod(0);
    }
};

EnMesh* KitMesh(const char* name)
{
    EnMesh* mesh = new EnMesh;
    mesh->SetName(name);
    return mesh;
}

EnNode* KitNode(const char* name)
{
    EnNode* node = new EnNode;
    node->SetName(name);
    return node;
}

u8 Hidden(const ZrMesh& mesh)
{
    return u8(~ZrSceneGraphNode::VisibilityFromFlags(mesh.GetEngineObject()->GetFlags()));
}

// A model with the ranges, seen from the origin along x at distance d.
void See(ZrModel& model, f32 d)
{
    model.GetSceneGraphRoot()->SetLocalTranslation(ZrVec3(d, 0.0f, 0.0f));
    model.UpdateLod(ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), 1.0f);
}

template <class D>
ZrRefPtr<D> LoadDescriptor(ZrGameStream& stream, const char* xml)
{
    ZrRefPtr<ZrXmlNode> node = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml), u32(std::strlen(xml)), nullptr);
    if (!node)
        return ZrRefPtr<D>();
    ZrRefPtr<D> descriptor(new D);
    stream.PushLoadNode(node.Get());
    const bool loaded = descriptor->StreamLoadAttributes(stream) && descriptor->StreamLoad(stream);
    stream.PopLoadNode();
    return loaded ? descriptor : ZrRefPtr<D>();
}
} // namespace

TEST_F(ModelTest, MeshMasksAndVisibilityContexts)
{
    ZrRefPtr<ZrMesh> mesh(new ZrMesh(KitMesh("Shirt"), false, false));
    EXPECT_EQ(mesh->GetCameraLodMask(), 0u);
    EXPECT_EQ(mesh->GetShadowLodMask(), 0u);
    EXPECT_FALSE(mesh->IsCameraLodMaskValid());
    EXPECT_FALSE(mesh->IsShadowLodMaskValid());
    mesh->SetCameraLodEnabled(3, true);
    EXPECT_TRUE(mesh->IsCameraLodEnabled(3));
    EXPECT_FALSE(mesh->IsCameraLodMaskValid());
    mesh->SetCameraLodMask(0xFFFF);
    EXPECT_EQ(mesh->GetCameraLodMask(), 0x7FFFu);
    EXPECT_TRUE(mesh->IsCameraLodMaskValid());

    const u8 camera = ZrMesh::GetCameraLodContext();
    const u8 shadow = ZrMesh::GetShadowLodContext();
    ASSERT_NE(camera, 0);
    ASSERT_NE(shadow, 0);
    mesh->SetCameraLodMask(0b101);
    mesh->SetShadowLodMask(0);
    mesh->SetVisibleLod(2);
    EXPECT_EQ(Hidden(*mesh) & camera, 0);
    EXPECT_EQ(Hidden(*mesh) & shadow, shadow);
    EXPECT_TRUE(mesh->GetEngineObject()->GetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE));
    mesh->SetVisibleLod(1);
    EXPECT_EQ(Hidden(*mesh) & camera, camera);
    EXPECT_FALSE(mesh->GetEngineObject()->GetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE));

    mesh->SetVisible(false);
    const u16 flags = mesh->GetEngineObject()->GetFlags();
    mesh->SetVisible(false);
    EXPECT_EQ(mesh->GetEngineObject()->GetFlags(), flags);
    EXPECT_FALSE(mesh->IsVisible());
    mesh->SetVisible(true);
    EXPECT_TRUE(mesh->IsVisible());
}

TEST_F(ModelTest, MeshNamesAndRenderPriorities)
{
    EnPointer<EnNode> body = KitNode("Body");
    EnMesh* poly = KitMesh("Editable Poly");
    body->AttachChild(poly);
    ZrRefPtr<ZrMesh> mesh(new ZrMesh(poly, false, false));
    EXPECT_STREQ(mesh->GetName().CStr(), "Body");

    EXPECT_EQ(ZrMesh::GetRenderPriority(poly), 0);
    ZrMesh::SetRenderPriority(body, 7);
    EXPECT_EQ(ZrMesh::GetRenderPriority(poly), 7);
    ZrMesh::SetRenderPriority(poly, 3);
    EXPECT_EQ(ZrMesh::GetRenderPriority(poly), 3);
    ZrMesh::SetRenderPriority(poly, 0);
    EXPECT_EQ(poly->GetExtraData(EnFixedString("RenderPriority")), nullptr);
    EXPECT_EQ(ZrMesh::GetRenderPriority(poly), 7);

    // A clone carries the source's priority, and a copied world transform becomes the clone's local one.
    EnTransform world;
    world.m_kTranslate = EnPoint3(1.0f, 2.0f, 3.0f);
    world.m_fScale = -2.0f;
    poly->SetWorldTransform(world);
    ZrRefPtr<ZrMesh> copy(new ZrMesh(poly, true, true));
    EXPECT_NE(copy->GetEngineObject(), poly);
    EXPECT_EQ(ZrMesh::GetRenderPriority(copy->GetEngineObject()), 7);
    EXPECT_EQ(copy->GetEngineObject()->GetTranslate(), EnPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(copy->GetEngineObject()->GetScale(), 2.0f);
}

TEST_F(ModelTest, MeshesLoadFromSceneFilesByName)
{
    ZrRefPtr<ZrEsf> esf(new ZrEsf);
    EnNode* kit = KitNode("Kit");
    kit->AttachChild(KitMesh("L0_Shirt"));
    kit->AttachChild(KitMesh("L1_Shirt"));
    esf->AddObject(kit);

    ZrRefPtr<ZrMesh> direct = ZrMesh::LoadFromEsf(ZrString8("L0_Shirt"), esf.Get(), false, false);
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->GetEngineObject(), kit->GetAt(0));
    // A node's meshes are searched from the last child: the mesh takes the node's name, and so does its object.
    ZrRefPtr<ZrMesh> below = ZrMesh::LoadFromEsf(ZrString8("Kit"), esf.Get(), false, false);
    ASSERT_TRUE(below);
    EXPECT_EQ(below->GetEngineObject(), kit->GetAt(1));
    EXPECT_STREQ(below->GetName().CStr(), "Kit");
    EXPECT_STREQ(below->GetEngineObject()->GetName().GetString(), "Kit");

    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(ZrMesh::LoadFromEsf(ZrString8("Socks"), esf.Get(), false, false));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Cannot find mesh \"Socks\" in"), 1u);
}

TEST_F(ModelTest, MaterialsBindToMeshesAndFailedBindingsRestoreTheOldOne)
{
    const f32 uvs[6] = {};
    EnMesh* engine = KitMesh("Shirt");
    engine->AddStream(EnFixedString("TEXCOORD"), 0, EnDataStreamElement::F_FLOAT32_2, 3, 0x11,
                      EnDataStream::USAGE_VERTEX, uvs);
    engine->AddStream(EnFixedString("TEXCOORD"), 1, EnDataStreamElement::F_FLOAT32_2, 3, 0x11,
                      EnDataStream::USAGE_VERTEX, uvs);
    EnTexturingProperty* texturing = new EnTexturingProperty;
    texturing->SetMap(0, new EnTexturingProperty::Map(nullptr, 1));
    engine->AddProperty(texturing);
    ZrRefPtr<ZrMesh> mesh(new ZrMesh(engine, false, false));
    ZrMaterial* first = mesh->GetMaterial();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetMesh(), mesh.Get());
    EXPECT_EQ(mesh->GetMaterial(), first);

    // UV set 2 of the base map does not exist on the mesh: one line, and nothing changes.
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(first->SetTextureUvSet(ZrMaterial::BASE_MAP, 2));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Cannot find the UV set 2 on the target mesh (Base map)"),
              1u);
    EXPECT_TRUE(first->SetTextureUvSet(ZrMaterial::BASE_MAP, 0));

    // A mesh whose own base map names UV set 2 cannot take another material: the old one is bound again.
    EnMesh* bare = KitMesh("Bare");
    EnTexturingProperty* two = new EnTexturingProperty;
    two->SetMap(0, new EnTexturingProperty::Map(nullptr, 2));
    bare->AddProperty(two);
    ZrRefPtr<ZrMesh> other(new ZrMesh(bare, false, false));
    ZrRefPtr<ZrMaterial> original(new ZrMaterial);
    ZrRefPtr<ZrMaterial> refused(new ZrMaterial);
    EXPECT_FALSE(other->SetMaterial(refused.Get()));
    EXPECT_EQ(other->PeekMaterial(), nullptr);
    other->GetMaterial();
    EXPECT_FALSE(other->SetMaterial(refused.Get()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Trying to restore the original material of"), 1u);

    // A material that outlives its mesh forgets it and keeps its values.
    ZrRefPtr<ZrMaterial> shared(new ZrMaterial);
    shared->SetAlphaBlendingEnabled(true);
    {
        ZrRefPtr<ZrMesh> brief(new ZrMesh(KitMesh("Brief"), false, false));
        ASSERT_TRUE(brief->SetMaterial(shared.Get()));
        EXPECT_EQ(shared->GetMesh(), brief.Get());
    }
    EXPECT_EQ(shared->GetMesh(), nullptr);
    EXPECT_EQ(shared->GetEngineObject(), nullptr);
    EXPECT_TRUE(shared->IsAlphaBlendingEnabled());
}

TEST_F(ModelTest, LodChoiceWithHysteresis)
{
    ZrRefPtr<ZrModel> model(new ZrModel);
    model->SetLodCount(3);
    model->SetLodRange(0, 0.0f);
    model->SetLodRange(1, 10.0f);
    model->SetLodRange(2, 20.0f);
    EXPECT_EQ(model->GetCurrentLod(), 0u);
    struct Step
    {
        f32 d;
        u32 lod;
    };
    // From LOD 0, 10 reaches LOD 1; the band around 10 is [9.5, 10.5].
    const Step steps[] = {{5.0f, 0}, {10.0f, 1}, {9.6f, 1}, {9.4f, 0}, {10.0f, 1}, {10.4f, 1}, {20.0f, 2}, {25.0f, 2},
                          {19.5f, 2}, {18.0f, 1}, {5.0f, 0}};
    for (const Step& s : steps) {
        See(*model, s.d);
        EXPECT_EQ(model->GetCurrentLod(), s.lod) << s.d;
    }

    EXPECT_EQ(model->GetLodRange(5), FLT_MAX);
    model->SetLodRange(5, 1.0f);
    EXPECT_EQ(model->GetLodCount(), 3u);
    model->SetLodHysteresisThreshold(2.0f);
    EXPECT_FLOAT_EQ(model->GetLodHysteresisThreshold(), 0.999f);
    model->SetLodHysteresisThreshold(0.0f);
    EXPECT_FLOAT_EQ(model->GetLodHysteresisThreshold(), 0.001f);

    ZrModel::EnableGlobalLod(true);
    ZrModel::SetGlobalLod(7);
    See(*model, 0.0f);
    EXPECT_EQ(model->GetCurrentLod(), 2u);
    ZrModel::EnableGlobalLod(false);
    model->SetLodCount(1);
    See(*model, 100.0f);
    EXPECT_EQ(model->GetCurrentLod(), 0u);
}

TEST_F(ModelTest, AttachingAndDetachingMeshes)
{
    ZrRefPtr<ZrModel> model(new ZrModel);
    model->SetLodCount(2);
    model->SetLodRange(1, 10.0f);
    See(*model, 15.0f);
    ASSERT_EQ(model->GetCurrentLod(), 1u);

    // Attached at run time without masks: drawn for cameras at LOD 0 only, so hidden at LOD 1, and casting no
    // shadow; with LOD 1 in its camera mask it is seen at once.
    ZrRefPtr<ZrMesh> plain(new ZrMesh(KitMesh("L0_Shirt"), false, false));
    ASSERT_TRUE(model->AttachMesh(plain.Get(), nullptr, true));
    EXPECT_EQ(plain->GetCameraLodMask(), 1u);
    EXPECT_EQ(plain->GetShadowLodMask(), 0u);
    EXPECT_EQ(Hidden(*plain) & ZrMesh::GetCameraLodContext(), ZrMesh::GetCameraLodContext());
    ZrRefPtr<ZrMesh> far(new ZrMesh(KitMesh("L1_Shirt"), false, false));
    far->SetCameraLodMask(0b10);
    ASSERT_TRUE(model->AttachMesh(far.Get(), nullptr, true));
    EXPECT_EQ(far->GetShadowLodMask(), 0x7FFFu);
    EXPECT_EQ(Hidden(*far) & (ZrMesh::GetCameraLodContext() | ZrMesh::GetShadowLodContext()), 0);
    EXPECT_EQ(far->GetModel(), model.Get());
    EXPECT_EQ(far->GetEngineObject()->GetParent(), model->GetSceneGraphRoot()->GetEngineObject());

    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(model->AttachMesh(far.Get(), nullptr, true));
    EXPECT_EQ(model->GetMeshCount(), 2u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "is already attached to"), 1u);
    EXPECT_EQ(model->GetMeshByName(ZrString8("L1_Shirt")), far.Get());
    EXPECT_EQ(model->GetMeshByName(ZrString8("l1_shirt")), nullptr);

    ASSERT_TRUE(model->DetachMesh(far.Get()));
    EXPECT_EQ(far->GetModel(), nullptr);
    EXPECT_EQ(far->GetEngineObject()->GetParent(), nullptr);
    EXPECT_FALSE(model->DetachMesh(far.Get()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "is not attached to"), 1u);

    // An engine object's meshes all join, with the masks and priority given.
    EnNode* kit = KitNode("Kit");
    kit->AttachChild(KitMesh("A"));
    EnNode* inner = KitNode("Inner");
    inner->AttachChild(KitMesh("B"));
    kit->AttachChild(inner);
    ASSERT_TRUE(model->AttachEngineObject(kit, 0b11, -1, 4, false));
    EXPECT_EQ(model->GetMeshCount(), 3u);
    ZrMesh* b = model->GetMeshByName(ZrString8("B"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetCameraLodMask(), 0b11u);
    EXPECT_EQ(b->GetShadowLodMask(), 0x7FFFu);
    EXPECT_EQ(ZrMesh::GetRenderPriority(b->GetEngineObject()), 4);
    model->DetachAllMeshes();
    EXPECT_EQ(model->GetMeshCount(), 0u);
}

// A list of names detaches as the same names looked up and detached one by one would: the first mesh of each name
// still attached, a name listed twice the next of that name, unknown names and extra spaces passed over.
TEST_F(ModelTest, AListOfNamesDetachesTheFirstMeshOfEachNameAsLookUpsWould)
{
    ZrRefPtr<ZrModel> model(new ZrModel);
    std::vector<ZrRefPtr<ZrMesh>> meshes;
    for (const char* name : {"L0_Gloves", "L0_Vest", "L0_Gloves", "L1_Gloves", "L0_Shirt"}) {
        meshes.emplace_back(new ZrMesh(KitMesh(name), false, false));
        ASSERT_TRUE(model->AttachMesh(meshes.back().Get(), nullptr, true));
    }
    EXPECT_EQ(model->DetachMeshesNamed(ZrString8("")), 0u);
    EXPECT_EQ(model->DetachMeshesNamed(ZrString8("L0_Gloves  L2_Gloves L0_Vest")), 2u);
    EXPECT_EQ(meshes[0]->GetModel(), nullptr) << "the first of the name, as GetMeshByName finds it";
    EXPECT_EQ(meshes[2]->GetModel(), model.Get());
    EXPECT_EQ(meshes[1]->GetModel(), nullptr);
    EXPECT_EQ(meshes[1]->GetEngineObject()->GetParent(), nullptr);
    EXPECT_EQ(model->DetachMeshesNamed(ZrString8("L0_Gloves L0_Gloves L1_Gloves ")), 2u);
    EXPECT_EQ(meshes[2]->GetModel(), nullptr);
    EXPECT_EQ(meshes[3]->GetModel(), nullptr);
    EXPECT_EQ(model->GetMeshCount(), 1u);
    EXPECT_EQ(model->GetMeshByName(ZrString8("L0_Shirt")), meshes[4].Get());
}

// A model element with that many "lod" children, 1 apart.
std::string LodTable(u32 count)
{
    std::string xml = "<model><lod_ranges>";
    for (u32 i = 0; i < count; ++i)
        xml += "<lod from=\"" + std::to_string(i) + "\"/>";
    return xml + "</lod_ranges></model>";
}

TEST_F(ModelTest, LodTablesReadAndFail)
{
    struct Row
    {
        std::string xml;
        u32 count;
        f32 hysteresis;
        const char* error;
    };
    const Row rows[] = {
        {LodTable(15), 15, 0.05f, nullptr},
        {LodTable(16), 0, 0.0f, "The maximum number of LODs supported by ZrModel is 15. Found 16"},
        {"<model/>", 0, 0.05f, nullptr},
        {"<model><lod_ranges><lod from=\"0\"/><lod from=\"10\"/><lod from=\"10\"/></lod_ranges></model>", 3, 0.05f,
         nullptr},
        {"<model><lod_ranges hysteresis=\"0.2\"><lod from=\"0\"/></lod_ranges></model>", 1, 0.2f, nullptr},
        {"<model><lod_ranges><lod from=\"0\"/><lod from=\"10\"/><lod from=\"5\"/></lod_ranges></model>", 0, 0.0f,
         "Bad LOD ranges: LOD-1 (10) has a from-range greater than LOD-2 (5)"},
        {"<model><lod_ranges path=\"lods.xml\"><lod from=\"0\"/></lod_ranges></model>", 0, 0.0f,
         "Cannot mix inlined and external LOD ranges"},
        {"<model><lod_ranges><range from=\"0\"/></lod_ranges></model>", 0, 0.0f, "<range>"},
    };
    for (const Row& r : rows) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        ZrRefPtr<ZrModel::Descriptor> descriptor = LoadDescriptor<ZrModel::Descriptor>(stream, r.xml.c_str());
        if (r.error) {
            EXPECT_FALSE(descriptor) << r.xml;
            EXPECT_NE(std::strstr(stream.GetLastErrorMessage().CStr(), r.error), nullptr)
                << stream.GetLastErrorMessage().CStr();
            continue;
        }
        ASSERT_TRUE(descriptor) << r.xml << ": " << stream.GetLastErrorMessage().CStr();
        EXPECT_EQ(descriptor->m_kRanges.size(), r.count) << r.xml;
        EXPECT_FLOAT_EQ(descriptor->m_fHysteresis, r.hysteresis) << r.xml;
    }

    // A model initialised from a descriptor without meshes or ranges stays at LOD 0.
    ZrRefPtr<ZrModel::Descriptor> empty(new ZrModel::Descriptor);
    ZrRefPtr<ZrModel> model(new ZrModel);
    ASSERT_TRUE(model->StreamInit(empty.Get(), nullptr));
    See(*model, 50.0f);
    EXPECT_EQ(model->GetCurrentLod(), 0u);
    EXPECT_EQ(model->GetMeshCount(), 0u);
}

TEST_F(ModelTest, MoreLodsThanAMeshCanShowAreRefusedWithOneLine)
{
    const char* const message = "The maximum number of LODs supported by ZrModel is 15. Found 16";
    ZrRefPtr<ZrModel> model(new ZrModel);
    model->SetLodCount(15);
    EXPECT_EQ(model->GetLodRange(14), FLT_MAX);
    model->SetLodRange(14, 140.0f);
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, message);
    model->SetLodCount(16);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, message), before + 1);
    EXPECT_EQ(model->GetLodCount(), 15u);
    EXPECT_EQ(model->GetLodRange(14), 140.0f);
    // Shrinking keeps the first ranges; growing again gives new ones the largest float.
    model->SetLodCount(2);
    model->SetLodCount(3);
    EXPECT_EQ(model->GetLodRange(2), FLT_MAX);

    ZrRefPtr<ZrModel::Descriptor> descriptor(new ZrModel::Descriptor);
    descriptor->Prop_SetNumLodRange(16);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, message), before + 2);
    EXPECT_EQ(descriptor->Prop_GetNumLodRange(), 0u);
    // Filled past the reader's bound, the descriptor makes no model.
    descriptor->m_kRanges.assign(16, 1.0f);
    EXPECT_FALSE(model->StreamInit(descriptor.Get(), nullptr));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, message), before + 3);
}

TEST_F(ModelTest, LoaderLodMasksAndTheBitReader)
{
    struct Row
    {
        const char* xml;
        i32 camera;
        const char* error;
    };
    const Row rows[] = {
        {"<mesh esf=\"a.esf\" name=\"A\" lods=\"0\"/>", 0, nullptr},
        {"<mesh esf=\"a.esf\" name=\"A\" lods=\"101\"/>", 0b101, nullptr},
        {"<mesh esf=\"a.esf\" name=\"A\"/>", ZrMeshCollection::NO_LOD_MASK, nullptr},
        {"<mesh esf=\"a.esf\" name=\"A\" lods=\"1000000000000000\"/>", 0,
         "The maximum number of LODs supported by ZrMesh is 15. Found 16"},
    };
    for (const Row& r : rows) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        auto descriptor = LoadDescriptor<ZrDefaultMeshLoader::Descriptor>(stream, r.xml);
        if (r.error) {
            EXPECT_FALSE(descriptor) << r.xml;
            EXPECT_NE(std::strstr(stream.GetLastErrorMessage().CStr(), r.error), nullptr)
                << stream.GetLastErrorMessage().CStr();
            continue;
        }
        ASSERT_TRUE(descriptor) << r.xml << ": " << stream.GetLastErrorMessage().CStr();
        EXPECT_EQ(descriptor->m_iCameraLods, r.camera) << r.xml;
        EXPECT_STREQ(descriptor->m_strMeshName.CStr(), "A");
    }

    const u8 buffer[] = {0xB4, 0x0F};
    EXPECT_EQ(ZrMeshCollection::GetValueFromBuffer(buffer, 2, 0, 4), 11u);
    EXPECT_EQ(ZrMeshCollection::GetValueFromBuffer(buffer, 2, 4, 8), 0x40u);
    EXPECT_EQ(ZrMeshCollection::GetValueFromBuffer(buffer, 2, 6, 6), 0u);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(ZrMeshCollection::GetValueFromBuffer(buffer, 2, 0, 40), 0u);
    EXPECT_EQ(ZrMeshCollection::GetValueFromBuffer(buffer, 2, 10, 8), 0u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "GetValueFromBuffer"), 2u);

    ZrRefPtr<ZrDefaultMeshCollection::Descriptor> collection(new ZrDefaultMeshCollection::Descriptor);
    collection->Prop_SetSizeMeshLoader(1);
    ZrMeshLoader* first = collection->Prop_GetMeshLoader(0);
    collection->Prop_SetSizeMeshLoader(3);
    EXPECT_EQ(collection->Prop_GetMeshLoader(0), first);
    ASSERT_NE(collection->Prop_GetMeshLoader(2), nullptr);
    EXPECT_EQ(collection->Prop_GetMeshLoader(2)->GetRtti(), ZrDefaultMeshLoader::GetStaticRtti());
}

namespace
{
class ErrorRecorder : public ZrErrorContext
{
public:
    void ReportError(const ZrStringBase8& text) override { m_strErrorText = ZrString8(text); }
};

// Two top-level nodes: "Kit" { L0_Shirt, L1_Shirt } and "Extra" { Cap }.
std::string SaveShirtScene()
{
    EnPointer<EnNode> kit(KitNode("Kit"));
    kit->AttachChild(KitMesh("L0_Shirt"));
    kit->AttachChild(KitMesh("L1_Shirt"));
    EnPointer<EnNode> extra(KitNode("Extra"));
    // The cap takes textures: it has UV set 0.
    EnMesh* cap = KitMesh("Cap");
    const f32 uvs[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f};
    cap->AddStream(EnFixedString(EnRenderObject::GetCommonSemantic(5)), 0, EnDataStreamElement::F_FLOAT32_2, 3,
                   EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_GPU_READ, EnDataStream::USAGE_VERTEX, uvs);
    extra->AttachChild(cap);
    const std::vector<u8> bytes = EnSaveObjects({kit, extra});
    return std::string(bytes.begin(), bytes.end());
}

class MeshCollectionTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrTempFolderFixture::SetUp();
        WriteFile(Work() / "shirt.esf", SaveShirtScene());
        ZrEsfManager::Create();
    }
    void TearDown() override
    {
        ZrEsfManager::Destroy();
        ZrTempFolderFixture::TearDown();
    }

    static ZrRefPtr<ZrEsfMeshCollection> EsfCollection(const char* root, i32 lods)
    {
        ZrRefPtr<ZrEsfMeshCollection::Descriptor> descriptor(new ZrEsfMeshCollection::Descriptor);
        descriptor->m_kEsfPath = ZrPath(u"shirt.esf");
        descriptor->m_strRootName = ZrString8(root);
        descriptor->m_iCameraLods = lods;
        descriptor->m_iShadowLods = ZrMeshCollection::NO_LOD_MASK;
        descriptor->m_iRenderPriority = ZrModel::NO_RENDER_PRIORITY;
        ZrRefPtr<ZrEsfMeshCollection> collection(new ZrEsfMeshCollection);
        collection->StreamInit(descriptor.Get(), nullptr);
        return collection;
    }

    static ZrRefPtr<ZrMeshLoader> Loader(const char* mesh, const char* parent, i32 lods)
    {
        ZrRefPtr<ZrDefaultMeshLoader::Descriptor> descriptor(new ZrDefaultMeshLoader::Descriptor);
        descriptor->m_kEsfPath = ZrPath(u"shirt.esf");
        descriptor->m_strMeshName = ZrString8(mesh);
        descriptor->m_strParent = ZrString8(parent);
        descriptor->m_iCameraLods = lods;
        descriptor->m_iShadowLods = ZrMeshCollection::NO_LOD_MASK;
        ZrRefPtr<ZrMeshLoader> loader(new ZrDefaultMeshLoader);
        loader->StreamInit(descriptor.Get(), nullptr);
        return loader;
    }
};
} // namespace

TEST_F(MeshCollectionTest, SceneFileCollectionsHangEveryMeshUnderTheModel)
{
    // Without a root the second top-level node comes first.
    ZrRefPtr<ZrModel::Descriptor> descriptor(new ZrModel::Descriptor);
    descriptor->m_kRanges = {0.0f, 10.0f, 20.0f};
    descriptor->m_kCollections.push_back(ZrRefPtr<ZrMeshCollection>(EsfCollection("", 0b101).Get()));
    ZrRefPtr<ZrModel> model(new ZrModel);
    ErrorRecorder errors;
    ASSERT_TRUE(model->StreamInit(descriptor.Get(), &errors)) << errors.GetErrorText().CStr();
    ASSERT_EQ(model->GetMeshCount(), 3u);
    EnNode* root = static_cast<EnNode*>(model->GetSceneGraphRoot()->GetEngineObject());
    ASSERT_EQ(root->GetArrayCount(), 2u);
    EXPECT_STREQ(root->GetAt(0)->GetName().GetString(), "Extra");
    EXPECT_STREQ(root->GetAt(1)->GetName().GetString(), "Kit");
    ZrMesh* cap = model->GetMeshByName(ZrString8("Cap"));
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->GetCameraLodMask(), 0b101u);
    // The file is cloned, and read once.
    EXPECT_NE(cap->GetEngineObject(), ZrEsfManager::Find(ZrPath(u"shirt.esf"))->FindObjectByName("Cap"));

    // 5, 15, 25 and back switch LOD 0, 1, 2, 1, 0; the cap shows at LODs 0 and 2 only.
    const f32 distances[] = {5.0f, 15.0f, 25.0f, 15.0f, 5.0f};
    const u32 lods[] = {0, 1, 2, 1, 0};
    for (u32 i = 0; i < 5; ++i) {
        See(*model, distances[i]);
        EXPECT_EQ(model->GetCurrentLod(), lods[i]) << distances[i];
        EXPECT_EQ((Hidden(*cap) & ZrMesh::GetCameraLodContext()) == 0, lods[i] != 1) << distances[i];
    }

    // A named root that the file lacks, and a file that does not exist.
    ZrRefPtr<ZrModel> other(new ZrModel);
    EXPECT_FALSE(EsfCollection("Hat", -1)->LoadInto(other.Get(), &errors));
    EXPECT_STREQ(errors.GetErrorText().CStr(), "Cannot find object \"Hat\" in shirt.esf");
    ZrRefPtr<ZrEsfMeshCollection> kit = EsfCollection("Kit", -1);
    ASSERT_TRUE(kit->LoadInto(other.Get(), &errors));
    EXPECT_EQ(other->GetMeshCount(), 2u);
    EXPECT_EQ(kit->GetDescriptor(), nullptr);
}

TEST_F(MeshCollectionTest, DefaultCollectionsRunTheirLoadersInOrder)
{
    ZrRefPtr<ZrDefaultMeshCollection::Descriptor> descriptor(new ZrDefaultMeshCollection::Descriptor);
    descriptor->m_kLoaders.push_back(Loader("L0_Shirt", "", 0b1));
    descriptor->m_kLoaders.push_back(Loader("L1_Shirt", "", ZrMeshCollection::NO_LOD_MASK));
    ZrRefPtr<ZrDefaultMeshCollection> collection(new ZrDefaultMeshCollection);
    collection->StreamInit(descriptor.Get(), nullptr);
    ZrRefPtr<ZrModel> model(new ZrModel);
    ErrorRecorder errors;
    ASSERT_TRUE(collection->LoadInto(model.Get(), &errors)) << errors.GetErrorText().CStr();
    ASSERT_EQ(model->GetMeshCount(), 2u);
    const std::vector<ZrMesh*> meshes = model->GetMeshes();
    EXPECT_STREQ(meshes[0]->GetName().CStr(), "L0_Shirt");
    EXPECT_STREQ(meshes[1]->GetName().CStr(), "L1_Shirt");
    // Absent "lods" leaves the model's default: LOD 0 only.
    EXPECT_EQ(meshes[1]->GetCameraLodMask(), 1u);

    ZrRefPtr<ZrDefaultMeshCollection::Descriptor> lost(new ZrDefaultMeshCollection::Descriptor);
    ZrRefPtr<ZrMeshLoader> nowhere = Loader("L0_Shirt", "Nowhere", 1);
    lost->m_kLoaders.push_back(nowhere);
    ZrRefPtr<ZrDefaultMeshCollection> failing(new ZrDefaultMeshCollection);
    failing->StreamInit(lost.Get(), nullptr);
    EXPECT_FALSE(failing->LoadInto(model.Get(), &errors));
    const std::string expected =
        std::string("Cannot find a node called \"Nowhere\" when processing ") + nowhere->GetDebugName().CStr() + "\n";
    EXPECT_EQ(errors.GetErrorText().CStr(), expected);

    ZrRefPtr<ZrDefaultMeshCollection::Descriptor> missing(new ZrDefaultMeshCollection::Descriptor);
    missing->m_kLoaders.push_back(Loader("Sock", "", 1));
    ZrRefPtr<ZrDefaultMeshCollection> absent(new ZrDefaultMeshCollection);
    absent->StreamInit(missing.Get(), nullptr);
    EXPECT_FALSE(absent->LoadInto(model.Get(), &errors));
    EXPECT_STREQ(errors.GetErrorText().CStr(), "ZrDefaultMeshLoader cannot generate a mesh:\nshirt.esf, Sock");
}

// Render priorities below zero are read, kept and written back; text beyond a 32-bit integer is refused.
TEST_F(MeshCollectionTest, RenderPrioritiesMayBeNegativeAndKeepTheirSignThroughASave)
{
    const struct
    {
        const char* m_pPriority;
        bool m_bRead;
        i32 m_iPriority;
    } cases[] = {{"-3", true, -3}, {"12", true, 12}, {"-2147483648", true, -2147483647 - 1},
                 {"-2147483649", false, 0}, {"4294967295", false, 0}, {"two", false, 0}};
    for (const auto& c : cases) {
        const std::string loader = std::string("<mesh esf=\"a.esf\" name=\"A\" render_priority=\"") + c.m_pPriority + "\"/>";
        const std::string meshes = std::string("<meshes esf=\"shirt.esf\" render_priority=\"") + c.m_pPriority + "\"/>";
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        auto mesh = LoadDescriptor<ZrDefaultMeshLoader::Descriptor>(stream, loader.c_str());
        auto esf = LoadDescriptor<ZrEsfMeshCollection::Descriptor>(stream, meshes.c_str());
        EXPECT_EQ(bool(mesh), c.m_bRead) << c.m_pPriority << ": " << stream.GetLastErrorMessage().CStr();
        EXPECT_EQ(bool(esf), c.m_bRead) << c.m_pPriority;
        if (!c.m_bRead || !mesh || !esf)
            continue;
        EXPECT_EQ(mesh->Prop_GetRenderPriority(), c.m_iPriority);
        EXPECT_EQ(esf->m_iRenderPriority, c.m_iPriority);
        ZrGameStream saving(nullptr, nullptr, ZrGameStream::MODE_SAVE);
        ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"mesh"));
        saving.PushSaveNode(out.Get());
        ASSERT_TRUE(mesh->StreamSaveAttributes(saving)) << saving.GetLastErrorMessage().CStr();
        saving.PopSaveNode();
        ZrString16 text;
        ASSERT_TRUE(out->GetAttribute(ZrConstString16(u"render_priority"), text));
        EXPECT_STREQ(ZrToUtf8(text).CStr(), c.m_pPriority);
    }
}

// The scene-file path's text as a property: a text set is what the save writes; without one the path is written.
TEST_F(MeshCollectionTest, TheSceneFilePathsTextIsWhatTheSaveWrites)
{
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<ZrEsfMeshCollection::Descriptor> descriptor =
        LoadDescriptor<ZrEsfMeshCollection::Descriptor>(stream, "<meshes esf=\"shirt.esf\"/>");
    ASSERT_TRUE(descriptor) << stream.GetLastErrorMessage().CStr();
    const struct
    {
        const char16_t* m_pText;
        const char* m_pWritten;
    } cases[] = {{u"", "shirt.esf"}, {u"Kits/shirt.esf", "Kits/shirt.esf"}};
    for (const auto& c : cases) {
        descriptor->Prop_SetEsfPathFormat(ZrString16(c.m_pText));
        EXPECT_STREQ(ZrToUtf8(descriptor->Prop_GetEsfPathFormat()).CStr(), ZrToUtf8(ZrString16(c.m_pText)).CStr());
        ZrGameStream saving(nullptr, nullptr, ZrGameStream::MODE_SAVE);
        ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"meshes"));
        saving.PushSaveNode(out.Get());
        ASSERT_TRUE(descriptor->StreamSaveAttributes(saving)) << saving.GetLastErrorMessage().CStr();
        saving.PopSaveNode();
        ZrString16 text;
        ASSERT_TRUE(out->GetAttribute(ZrConstString16(u"esf"), text));
        EXPECT_STREQ(ZrToUtf8(text).CStr(), c.m_pWritten);
    }
}

TEST_F(MeshCollectionTest, BindingsGiveMeshesTheirMaterialsInDocumentOrder)
{
    const char* xml = "<meshes esf=\"shirt.esf\" root=\"Kit\">"
                      "<material mesh=\"L0_Shirt\" tag=\"front\"><alpha blend=\"true\"/></material>"
                      "<material mesh=\"L0_Shirt\"><alpha test=\"true\"/></material>"
                      "<material mesh=\"L1_Shirt\"/>"
                      "</meshes>";
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<ZrEsfMeshCollection::Descriptor> descriptor =
        LoadDescriptor<ZrEsfMeshCollection::Descriptor>(stream, xml);
    ASSERT_TRUE(descriptor) << stream.GetLastErrorMessage().CStr();
    // The scene initialises the materials it read.
    ASSERT_TRUE(stream.GetScene()->Build()) << stream.GetScene()->GetErrorText().CStr();
    ASSERT_EQ(descriptor->m_kBindings.m_kBindings.size(), 3u);
    EXPECT_STREQ(descriptor->m_kBindings.m_kBindings.front().m_strMeshName.CStr(), "L1_Shirt");

    // A save and reload keeps the list's order, so the same duplicate wins.
    ZrGameStream saving(stream.GetScene(), nullptr, ZrGameStream::MODE_SAVE);
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"meshes"));
    saving.PushSaveNode(out.Get());
    ASSERT_TRUE(ZrMeshMaterialBindings::StreamSave(descriptor->m_kBindings, saving));
    saving.PopSaveNode();
    ZrMeshMaterialBindings reloaded;
    ZrGameStream again(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    again.PushLoadNode(out.Get());
    ASSERT_TRUE(ZrMeshMaterialBindings::StreamLoad(reloaded, again, true)) << again.GetLastErrorMessage().CStr();
    again.PopLoadNode();
    ASSERT_TRUE(again.GetScene()->Build());
    ASSERT_EQ(reloaded.m_kBindings.size(), 3u);
    auto before = descriptor->m_kBindings.m_kBindings.begin();
    for (const ZrMeshMaterialBinding& binding : reloaded.m_kBindings) {
        EXPECT_EQ(binding.m_strMeshName, before->m_strMeshName);
        EXPECT_EQ(binding.m_kMaterial->IsAlphaBlendingEnabled(), before->m_kMaterial->IsAlphaBlendingEnabled());
        EXPECT_EQ(binding.m_kTags.GetCount(), before->m_kTags.GetCount());
        ++before;
    }

    ZrRefPtr<ZrEsfMeshCollection> collection(new ZrEsfMeshCollection);
    collection->StreamInit(descriptor.Get(), nullptr);
    ZrRefPtr<ZrModel> model(new ZrModel);
    ErrorRecorder errors;
    ASSERT_TRUE(collection->LoadInto(model.Get(), &errors)) << errors.GetErrorText().CStr();
    ZrMesh* front = model->GetMeshByName(ZrString8("L0_Shirt"));
    ASSERT_NE(front, nullptr);
    // The first in the document is applied last: blending, with its tag.
    EXPECT_TRUE(front->GetMaterial()->IsAlphaBlendingEnabled());
    EXPECT_EQ(front->GetTags().GetCount(), 1u);
    EXPECT_EQ(model->GetMeshByName(ZrString8("L1_Shirt"))->GetTags().GetCount(), 0u);

    ZrMeshMaterialBindings stray;
    stray.m_kBindings.emplace_back();
    stray.m_kBindings.back().m_strMeshName = ZrString8("Sock");
    EXPECT_FALSE(ZrMeshMaterialBindings::Apply(stray, model.Get(), &errors));
    EXPECT_STREQ(errors.GetErrorText().CStr(), "Cannot find a ZrMesh: \"Sock\"");

    ZrGameStream bad(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    EXPECT_FALSE(LoadDescriptor<ZrEsfMeshCollection::Descriptor>(bad, "<meshes esf=\"shirt.esf\"><texture/></meshes>"));
    EXPECT_NE(std::strstr(bad.GetLastErrorMessage().CStr(), "<texture>"), nullptr) << bad.GetLastErrorMessage().CStr();
}

TEST_F(MeshCollectionTest, SimpleModelsShowWholeSceneFiles)
{
    // A file holding no spatial object.
    EnPointer<EnStringExtraData> note(new EnStringExtraData);
    const std::vector<u8> bytes = EnSaveObjects({note});
    WriteFile(Work() / "note.esf", std::string(bytes.begin(), bytes.end()));

    const char* xml = "<object><esf path=\"shirt.esf\" visible=\"false\"/><esf path=\"shirt.esf\"/>"
                      "<esf path=\"note.esf\"/></object>";
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<ZrSimpleModel::Descriptor> descriptor = LoadDescriptor<ZrSimpleModel::Descriptor>(stream, xml);
    ASSERT_TRUE(descriptor) << stream.GetLastErrorMessage().CStr();
    ASSERT_EQ(descriptor->m_kEntries.size(), 3u);
    EXPECT_TRUE(descriptor->m_kEntries[1].m_bVisible);
    EXPECT_TRUE(descriptor->m_kEntries[1].m_bShadowCaster);

    ZrRefPtr<ZrSimpleModel> model(new ZrSimpleModel);
    ErrorRecorder errors;
    ASSERT_TRUE(model->StreamInit(descriptor.Get(), &errors)) << errors.GetErrorText().CStr();
    EXPECT_FALSE(model->IsAnimated());
    // Entries from the last, each file's nodes from its last: the visible pair, then the one hidden from cameras.
    EnNode* root = static_cast<EnNode*>(model->GetSceneGraphRoot()->GetEngineObject());
    ASSERT_EQ(root->GetArrayCount(), 4u);
    EXPECT_STREQ(root->GetAt(0)->GetName().GetString(), "Extra");
    EXPECT_STREQ(root->GetAt(1)->GetName().GetString(), "Kit");
    EXPECT_EQ(ZrSceneGraphNode::VisibilityFromFlags(root->GetAt(1)->GetFlags()) & 0x60, 0x60);
    const u8 visibility = ZrSceneGraphNode::VisibilityFromFlags(root->GetAt(3)->GetFlags());
    EXPECT_EQ(visibility & 0x40, 0);
    EXPECT_EQ(visibility & 0x20, 0x20);

    // A time controller anywhere in a clone makes the model animated.
    ZrRefPtr<ZrEsf> spinner(new ZrEsf);
    EnNode* spinning = KitNode("Spinner");
    EnNode* wheel = KitNode("Wheel");
    spinning->AttachChild(wheel);
    (new EnTimeSyncController)->SetTarget(wheel);
    spinner->AddObject(spinning);
    model->AttachEsf(spinner.Get(), true, true);
    EXPECT_TRUE(model->IsAnimated());

    ZrGameStream saving(nullptr, nullptr, ZrGameStream::MODE_SAVE);
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"object"));
    saving.PushSaveNode(out.Get());
    ASSERT_TRUE(descriptor->StreamSave(saving));
    ZrString16 first;
    ASSERT_TRUE(out->GetChild(0)->GetAttribute(ZrConstString16(u"path"), first));
    EXPECT_STREQ(ZrToUtf8(first).CStr(), "note.esf");

    EXPECT_FALSE(ZrSimpleModel::CreateFromEsf(ZrPath(u"absent.esf")));
    ZrRefPtr<ZrSimpleModel> shirt = ZrSimpleModel::CreateFromEsf(ZrPath(u"shirt.esf"));
    ASSERT_TRUE(shirt);
    EXPECT_FALSE(shirt->IsAnimated());
}

TEST_F(ModelTest, SkinnedMeshesFollowTheModelsSkeleton)
{
    ZrRefPtr<ZrSkinnedModel> model(new ZrSkinnedModel);
    model->SetLodCount(2);
    model->SetLodRange(1, 10.0f);
    // Without a skinning LOD controller the model behaves as a plain one.
    See(*model, 15.0f);
    EXPECT_EQ(model->GetCurrentLod(), 1u);
    EXPECT_EQ(model->GetSkinningLodController(), nullptr);

    EnNode* hip = KitNode("Hip");
    hip->AttachChild(KitNode("Knee"));
    EnSkinningLODController* controller = new EnSkinningLODController;
    controller->SetTarget(hip);
    ZrRefPtr<ZrSceneGraph> skeleton(new ZrSceneGraph(hip));
    ASSERT_TRUE(model->AttachSceneGraph(skeleton.Get()));

    // The mesh's bones come from another file's skeleton; "Toe" has no node in the model.
    EnPointer<EnNode> other = KitNode("Hip");
    EnNode* knee = KitNode("Knee");
    EnNode* toe = KitNode("Toe");
    other->AttachChild(knee);
    other->AttachChild(toe);
    EnMesh* engine = KitMesh("Legs");
    EnSkinningMeshModifier* modifier = new EnSkinningMeshModifier(3);
    modifier->SetBone(0, other);
    modifier->SetBone(1, knee);
    modifier->SetBone(2, toe);
    // An attached skin needs its root bone parent and its streams.
    modifier->SetRootBoneParent(other);
    EnTestAddSkinStreams(engine, 3, 3);
    ASSERT_TRUE(engine->AddModifierAt(0, modifier, true));
    ASSERT_TRUE(engine->IsModifierEnabled(0));

    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrRefPtr<ZrMesh> mesh(new ZrMesh(engine, false, false));
    ASSERT_TRUE(model->AttachMesh(mesh.Get(), nullptr, true));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Cannot find bone \"Toe\" when remapping"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Cannot find bone"), 1u);
    EnAVObject* root = model->GetSceneGraphRoot()->GetEngineObject();
    EXPECT_EQ(modifier->GetBone(0), hip);
    EXPECT_EQ(modifier->GetBone(1), hip->GetAt(0));
    EXPECT_EQ(modifier->GetBone(2), root);
    EXPECT_EQ(modifier->GetRootBoneParent(), root);
    EXPECT_TRUE(engine->IsModifierEnabled(0));

    // The controller was found with the mesh: the next LOD change reaches the bones.
    EXPECT_EQ(model->GetSkinningLodController(), controller);
    See(*model, 5.0f);
    EXPECT_EQ(model->GetCurrentLod(), 0u);
    See(*model, 15.0f);
    EXPECT_EQ(controller->GetRequestedBoneLOD(), 1u);
}

namespace
{
// A collection that runs a step on the model it fills, as a script would.
class StepCollection : public ZrMeshCollection
{
public:
    explicit StepCollection(std::function<bool(ZrModel*)> step) : m_fStep(std::move(step)) {}
    bool LoadInto(ZrModel* model, ZrErrorContext* context) override
    {
        return m_fStep(model) && ZrMeshCollection::LoadInto(model, context);
    }
    std::function<bool(ZrModel*)> m_fStep;
};

// A skinned mesh whose two bones belong to another file's skeleton.
EnMesh* ForeignSkin(const char* name, EnNode* otherHip, EnNode* otherKnee, EnSkinningMeshModifier** out)
{
    EnMesh* engine = KitMesh(name);
    auto* modifier = new EnSkinningMeshModifier(2);
    modifier->SetBone(0, otherHip);
    modifier->SetBone(1, otherKnee);
    modifier->SetRootBoneParent(otherHip);
    EnTestAddSkinStreams(engine, 3, 2);
    engine->AddModifierAt(0, modifier, true);
    *out = modifier;
    return engine;
}
} // namespace

TEST_F(ModelTest, TheCollectionsKeptSkinsFollowTheModelsSkeletonOnceTheyAreDone)
{
    ZrRefPtr<ZrSkinnedModel> model(new ZrSkinnedModel);
    EnNode* hip = KitNode("Hip");
    hip->AttachChild(KitNode("Knee"));
    ZrRefPtr<ZrSceneGraph> skeleton(new ZrSceneGraph(hip));
    ASSERT_TRUE(model->AttachSceneGraph(skeleton.Get()));
    EnPointer<EnNode> otherHip = KitNode("Hip");
    EnNode* otherKnee = KitNode("Knee");
    otherHip->AttachChild(otherKnee);
    EnSkinningMeshModifier* kept = nullptr;
    EnSkinningMeshModifier* dropped = nullptr;
    ZrRefPtr<ZrMesh> legs(new ZrMesh(ForeignSkin("Legs", otherHip, otherKnee, &kept), false, false));
    ZrRefPtr<ZrMesh> gloves(new ZrMesh(ForeignSkin("Gloves", otherHip, otherKnee, &dropped), false, false));

    // The collections fill the model from the last: the parts come first, then the choice takes the gloves away.
    // While they run, no skin is bound yet.
    EnAVObject* boundDuringChoice = nullptr;
    ZrRefPtr<ZrModel::Descriptor> descriptor(new ZrModel::Descriptor());
    descriptor->m_kCollections.push_back(ZrRefPtr<ZrMeshCollection>(new StepCollection([&](ZrModel* into) {
        boundDuringChoice = kept->GetBone(0);
        return into->DetachMesh(gloves.Get());
    })));
    descriptor->m_kCollections.push_back(ZrRefPtr<ZrMeshCollection>(new StepCollection([&](ZrModel* into) {
        return into->AttachMesh(legs.Get(), nullptr, true) && into->AttachMesh(gloves.Get(), nullptr, true);
    })));
    ZrErrorContext errors;
    ASSERT_TRUE(model->StreamInit(descriptor.Get(), &errors)) << errors.GetErrorText().CStr();
    EXPECT_EQ(boundDuringChoice, otherHip.Get());

    // The kept skin is on the model's bones; the one taken away was never bound.
    EnAVObject* root = model->GetSceneGraphRoot()->GetEngineObject();
    EXPECT_EQ(kept->GetBone(0), hip);
    EXPECT_EQ(kept->GetBone(1), hip->GetAt(0));
    EXPECT_EQ(kept->GetRootBoneParent(), root);
    EXPECT_EQ(dropped->GetBone(0), otherHip.Get());
    EXPECT_EQ(dropped->GetRootBoneParent(), otherHip.Get());
    EXPECT_EQ(legs->GetModel(), model.Get());
    EXPECT_EQ(gloves->GetModel(), nullptr);

    // A skin attached after the collections is bound at once, as before.
    EnSkinningMeshModifier* later = nullptr;
    ZrRefPtr<ZrMesh> boots(new ZrMesh(ForeignSkin("Boots", otherHip, otherKnee, &later), false, false));
    ASSERT_TRUE(model->AttachMesh(boots.Get(), nullptr, true));
    EXPECT_EQ(later->GetBone(0), hip);
}

TEST_F(ModelTest, TargetVolumesAreFoundByTagAndDistance)
{
    auto place = [](ZrSceneObject* object, ZrSceneObject::Descriptor* descriptor, f32 x) {
        descriptor->Prop_SetTranslation(ZrVec3(x, 0.0f, 0.0f));
        ZrTagList tags;
        ZrTagList::Parse(tags, ZrConstString16(u"target"));
        descriptor->Prop_SetTagList(tags);
        return object->StreamInit(descriptor, nullptr);
    };
    ZrRefPtr<ZrTargetVolume> near(new ZrTargetVolume), far(new ZrTargetVolume);
    ZrRefPtr<ZrTargetVolume::Descriptor> nearDescriptor(new ZrTargetVolume::Descriptor);
    nearDescriptor->m_kVolume = new ZrSphereBoundingVolume;
    ZrRefPtr<ZrTargetVolume::Descriptor> farDescriptor(new ZrTargetVolume::Descriptor);
    ASSERT_TRUE(place(near.Get(), nearDescriptor.Get(), 3.0f));
    ASSERT_TRUE(place(far.Get(), farDescriptor.Get(), -9.0f));
    near->SetName(ZrString8("Near"));
    far->SetName(ZrString8("Far"));
    ZrRefPtr<ZrModel> decoy(new ZrModel);
    ZrRefPtr<ZrModel::Descriptor> decoyDescriptor(new ZrModel::Descriptor);
    ASSERT_TRUE(place(decoy.Get(), decoyDescriptor.Get(), 0.5f));
    decoy->SetName(ZrString8("Decoy"));
    ZrRefPtr<ZrSceneObject> player(new ZrSceneObject);
    ZrRefPtr<ZrSceneObject::Descriptor> playerDescriptor(new ZrSceneObject::Descriptor);
    ASSERT_TRUE(player->StreamInit(playerDescriptor.Get(), nullptr));

    ZrRefPtr<ZrGameplayInterpreter> interpreter(new ZrGameplayInterpreter);
    for (ZrObject* object : {static_cast<ZrObject*>(far.Get()), static_cast<ZrObject*>(near.Get()),
                             static_cast<ZrObject*>(decoy.Get())})
        interpreter->RegisterObject(object, nullptr);
    EXPECT_EQ(interpreter->GetClosestTargetVolumeToEntityTaggedAs(player.Get(), ZrLabel8("target"), ZrLabel8("")),
              near.Get());
    EXPECT_EQ(interpreter->GetClosestTargetVolumeToEntityTaggedAs(player.Get(), ZrLabel8("goal"), ZrLabel8("")),
              nullptr);

    // The volume's sphere follows the root's local transform.
    near->GetSceneGraphRoot()->SetLocalScale(2.0f);
    ZrVec3 center(0.0f, 0.0f, 0.0f);
    f32 radius = 0.0f;
    ASSERT_TRUE(near->GetWorldBoundingSphere(center, radius));
    EXPECT_FLOAT_EQ(center.m_fX, 3.0f);
    EXPECT_FLOAT_EQ(radius, 2.0f);
    EXPECT_FALSE(far->GetWorldBoundingSphere(center, radius));
}

TEST_F(MeshCollectionTest, AModelDescriptionBuildsItsMeshesRangesAndMaterials)
{
    WriteFile(Work() / "lods.xml", "<lod_ranges hysteresis=\"0.05\"><lod from=\"0\"/><lod from=\"10\"/>"
                                   "<lod from=\"20\"/></lod_ranges>");
    const char* xml =
        "<model>"
        "<meshes loader=\"ZrEsfMeshCollection\" esf=\"shirt.esf\" root=\"Extra\" lods=\"100\">"
        "<material mesh=\"Cap\"><alpha blend=\"true\"/></material></meshes>"
        "<meshes><mesh esf=\"shirt.esf\" name=\"L0_Shirt\" lods=\"1\"/>"
        "<mesh esf=\"shirt.esf\" name=\"L1_Shirt\" lods=\"10\"/></meshes>"
        "<lod_ranges path=\"lods.xml\"/>"
        "</model>";
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<ZrModel::Descriptor> descriptor = LoadDescriptor<ZrModel::Descriptor>(stream, xml);
    ASSERT_TRUE(descriptor) << stream.GetLastErrorMessage().CStr();
    ASSERT_EQ(descriptor->m_kCollections.size(), 2u);
    EXPECT_EQ(descriptor->m_kCollections[1]->GetRtti(), ZrDefaultMeshCollection::GetStaticRtti());
    ASSERT_EQ(descriptor->m_kRanges.size(), 3u);
    ASSERT_TRUE(stream.GetScene()->Build()) << stream.GetScene()->GetErrorText().CStr();

    ZrRefPtr<ZrModel> model(new ZrModel);
    ErrorRecorder errors;
    ASSERT_TRUE(model->StreamInit(descriptor.Get(), &errors)) << errors.GetErrorText().CStr();
    ASSERT_EQ(model->GetMeshCount(), 3u);
    ZrMesh* cap = model->GetMeshByName(ZrString8("Cap"));
    ZrMesh* near = model->GetMeshByName(ZrString8("L0_Shirt"));
    ZrMesh* far = model->GetMeshByName(ZrString8("L1_Shirt"));
    ASSERT_TRUE(cap && near && far);
    EXPECT_TRUE(cap->GetMaterial()->IsAlphaBlendingEnabled());
    const u8 camera = ZrMesh::GetCameraLodContext();
    const f32 distances[] = {5.0f, 25.0f, 15.0f, 5.0f};
    const u32 lods[] = {0, 2, 1, 0};
    for (u32 i = 0; i < 4; ++i) {
        See(*model, distances[i]);
        ASSERT_EQ(model->GetCurrentLod(), lods[i]);
        EXPECT_EQ((Hidden(*near) & camera) == 0, lods[i] == 0);
        EXPECT_EQ((Hidden(*far) & camera) == 0, lods[i] == 1);
        EXPECT_EQ((Hidden(*cap) & camera) == 0, lods[i] == 2);
    }

    // Saved and read again: the same collections, ranges path and bindings.
    ZrGameStream saving(stream.GetScene(), nullptr, ZrGameStream::MODE_SAVE);
    ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"model"));
    saving.PushSaveNode(out.Get());
    ASSERT_TRUE(descriptor->StreamSaveAttributes(saving) && descriptor->StreamSave(saving))
        << saving.GetLastErrorMessage().CStr();
    saving.PopSaveNode();
    ZrGameStream again(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<ZrModel::Descriptor> reloaded(new ZrModel::Descriptor);
    again.PushLoadNode(out.Get());
    ASSERT_TRUE(reloaded->StreamLoadAttributes(again) && reloaded->StreamLoad(again))
        << again.GetLastErrorMessage().CStr();
    again.PopLoadNode();
    ASSERT_EQ(reloaded->m_kCollections.size(), 2u);
    EXPECT_EQ(reloaded->m_kRanges, descriptor->m_kRanges);
    EXPECT_STREQ(ZrToUtf8(reloaded->m_kRangesPath).CStr(), "lods.xml");
    auto* esf = dynamic_cast<ZrEsfMeshCollection::Descriptor*>(
        again.GetScene()->GetDescriptor(reloaded->m_kCollections[0].Get()));
    ASSERT_NE(esf, nullptr);
    EXPECT_EQ(esf->m_kBindings.m_kBindings.size(), 1u);
    EXPECT_EQ(esf->m_iCameraLods, 0b100);
}

// The volume's class as an editor sets it: another volume class makes a new volume of it, the same class keeps the
// volume, null changes nothing and a class that is no volume leaves none.
TEST_F(ModelTest, ATargetVolumesClassPropertyMakesVolumesOfTheClassSet)
{
    ZrRefPtr<ZrTargetVolume::Descriptor> descriptor(new ZrTargetVolume::Descriptor);
    EXPECT_EQ(descriptor->Prop_GetClassBoundingVolume(), nullptr);
    descriptor->Prop_SetClassBoundingVolume(nullptr);
    EXPECT_FALSE(descriptor->Prop_GetBoundingVolume());

    descriptor->Prop_SetClassBoundingVolume(ZrSphereBoundingVolume::GetStaticRtti());
    ZrRefPtr<ZrBoundingVolume> sphere(descriptor->Prop_GetBoundingVolume());
    ASSERT_TRUE(sphere);
    EXPECT_EQ(sphere->GetRtti(), ZrSphereBoundingVolume::GetStaticRtti());
    EXPECT_EQ(descriptor->Prop_GetClassBoundingVolume(), ZrSphereBoundingVolume::GetStaticRtti());
    descriptor->Prop_SetClassBoundingVolume(ZrSphereBoundingVolume::GetStaticRtti());
    EXPECT_EQ(descriptor->Prop_GetBoundingVolume(), sphere.Get());
    descriptor->Prop_SetClassBoundingVolume(nullptr);
    EXPECT_EQ(descriptor->Prop_GetBoundingVolume(), sphere.Get());

    descriptor->Prop_SetClassBoundingVolume(ZrBoxBoundingVolume::GetStaticRtti());
    ASSERT_TRUE(descriptor->Prop_GetBoundingVolume());
    EXPECT_EQ(descriptor->Prop_GetClassBoundingVolume(), ZrBoxBoundingVolume::GetStaticRtti());
    EXPECT_NE(descriptor->Prop_GetBoundingVolume(), sphere.Get());

    descriptor->Prop_SetClassBoundingVolume(ZrModel::Descriptor::GetStaticRtti());
    EXPECT_FALSE(descriptor->Prop_GetBoundingVolume());
    EXPECT_EQ(descriptor->Prop_GetClassBoundingVolume(), nullptr);
}

TEST_F(ModelTest, TheUpdateChoosesTheLodFromTheContextsCamera)
{
    ZrRefPtr<ZrModel> model(new ZrModel);
    model->SetLodCount(3);
    model->SetLodRange(0, 0.0f);
    model->SetLodRange(1, 10.0f);
    model->SetLodRange(2, 20.0f);
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    const ZrVec3 view = camera->GetWorldDirection();
    const f32 k = camera->GetLodAdjust();
    ASSERT_GT(k, 0.0f);
    ZrUpdateContext context;
    // Distances along the camera's view, scaled by its LOD adjustment; without a camera the LOD stays.
    struct Step
    {
        bool withCamera;
        f32 d;
        u32 lod;
    };
    const Step steps[] = {{true, 15.0f, 1}, {true, 25.0f, 2}, {false, 5.0f, 2}, {true, 5.0f, 0}};
    for (const Step& s : steps) {
        const f32 along = s.d / k;
        model->GetSceneGraphRoot()->SetLocalTranslation(ZrVec3(view.m_fX * along, view.m_fY * along, view.m_fZ * along));
        context.SetCamera(s.withCamera ? camera.Get() : nullptr);
        model->Update(context);
        EXPECT_EQ(model->GetCurrentLod(), s.lod) << s.d;
    }
    context.SetCamera(nullptr);
}

namespace
{
bool AppendText(void* context, const u8* bytes, u32 count)
{
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes), count);
    return true;
}

// The base map's texture of an engine object's texturing property, or null.
const EnObject* BaseTexture(const EnAVObject* object)
{
    auto* texturing = static_cast<EnTexturingProperty*>(object->GetProperty(EnProperty::TEXTURING));
    const EnTexturingProperty::Map* map =
        texturing && texturing->GetMapArrayCount() > EnTexturingProperty::BASE_INDEX
            ? texturing->GetMap(EnTexturingProperty::BASE_INDEX)
            : nullptr;
    return map ? map->GetTexture() : nullptr;
}
} // namespace

TEST_F(MeshCollectionTest, TwoModelsOfOneDocumentShareTheirTextureDrawItAndSaveInOrder)
{
    ZrStartSceneForTests();
    ZrTextureManager::Create();
    const std::vector<u8> dds = EnDdsTestFile::Dxt1().Build();
    WriteFile(Work() / "Textures" / "grass.dds", std::string(dds.begin(), dds.end()));
    WriteFile(Work() / "lods.xml", "<lod_ranges hysteresis=\"0.05\"><lod from=\"0\"/><lod from=\"10\"/>"
                                   "<lod from=\"20\"/></lod_ranges>");
    const std::string model =
        "<meshes loader=\"ZrEsfMeshCollection\" esf=\"shirt.esf\" root=\"Extra\" lods=\"100\">"
        "<material mesh=\"Cap\"><textures><base texture=\"Textures\\grass\"/></textures></material></meshes>"
        "<meshes><mesh esf=\"shirt.esf\" name=\"L0_Shirt\" lods=\"1\"/>"
        "<mesh esf=\"shirt.esf\" name=\"L1_Shirt\" lods=\"10\"/></meshes>"
        "<lod_ranges path=\"lods.xml\"/>";
    WriteFile(Work() / "kits.xml", "<stream><object class=\"ZrModel\" name=\"KitA\">" + model +
                                       "</object><object class=\"ZrModel\" name=\"KitB\">" + model +
                                       "</object><object class=\"ZrLight\" name=\"Lamp\" type=\"Point Light\">"
                                       "<affected id=\"KitA\"/><affected id=\"KitB\"/></object></stream>");
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrGameStream stream;
    ASSERT_TRUE(stream.Load(ZrPath(u"kits.xml"), false)) << stream.GetLastErrorMessage().CStr();
    ZrModel* kits[2] = {dynamic_cast<ZrModel*>(stream.GetScene()->FindObjectByName(ZrString8("KitA"))),
                        dynamic_cast<ZrModel*>(stream.GetScene()->FindObjectByName(ZrString8("KitB")))};
    auto* lamp = dynamic_cast<ZrLight*>(stream.GetScene()->FindObjectByName(ZrString8("Lamp")));
    ASSERT_TRUE(kits[0] && kits[1] && lamp);

    // One read of the texture serves both models' caps.
    ZrTexture* grass = ZrTextureManager::Instance()->GetCachedTexture(ZrPath(u"Textures\\grass")).Get();
    ASSERT_TRUE(grass);
    for (ZrModel* kit : kits) {
        ASSERT_EQ(kit->GetMeshCount(), 3u);
        ZrMesh* cap = kit->GetMeshByName(ZrString8("Cap"));
        ASSERT_TRUE(cap && cap->GetMaterial());
        EXPECT_EQ(cap->GetMaterial()->GetTexture(ZrMaterial::BASE_MAP), grass);
        EXPECT_EQ(BaseTexture(cap->GetEngineObject()), grass->GetEnTexture());
        EXPECT_TRUE(kit->HasEffect(lamp));
    }
    EXPECT_EQ(lamp->GetAffectedObjectCount(), 2u);
    auto* lampDescriptor = dynamic_cast<ZrLight::Descriptor*>(stream.GetScene()->GetDescriptor(lamp));
    ASSERT_TRUE(lampDescriptor);
    EXPECT_EQ(lampDescriptor->m_eType, ZrDynamicEffect::TYPE_POINT);

    // The camera moves out to 25 and back: LOD 0, 1, 2, 1, 0.
    const f32 distances[] = {5.0f, 15.0f, 25.0f, 15.0f, 5.0f};
    const u32 lods[] = {0, 1, 2, 1, 0};
    for (u32 i = 0; i < 5; ++i) {
        See(*kits[0], distances[i]);
        EXPECT_EQ(kits[0]->GetCurrentLod(), lods[i]) << distances[i];
    }

    // The recording renderer is handed both caps, each with the one texture.
    {
        EnPointer<EnRecordingRenderer> renderer(new EnRecordingRenderer(64, 64));
        EnPointer<En3DRenderView> view(new En3DRenderView);
        for (ZrModel* kit : kits)
            view->AppendScene(kit->GetSceneGraphRoot()->GetEngineObject());
        EnPointer<EnViewRenderClick> click(new EnViewRenderClick);
        click->AppendView(view);
        click->PerformRendering(1);
        u32 caps = 0;
        for (u32 i = 0; i < renderer->GetRecordCount(); ++i) {
            const EnRecordingRenderer::Record& record = renderer->GetRecord(i);
            if (record.m_eCall == EnRecordingRenderer::CALL_RENDER_IMMEDIATE && record.m_pkObject &&
                std::strcmp(record.m_pkObject->GetName().GetString(), "Cap") == 0) {
                ++caps;
                EXPECT_EQ(BaseTexture(record.m_pkObject), grass->GetEnTexture());
            }
        }
        EXPECT_EQ(caps, 2u);
    }

    // Saved and loaded again: the same ranges, collections, bindings and material, in the same order, and still one
    // texture.
    ZrRefPtr<ZrXmlNode> saved = stream.SaveToNode();
    ASSERT_TRUE(saved);
    std::string text;
    ASSERT_TRUE(ZrXmlNode::ExportDocument(AppendText, &text, saved.Get()));
    WriteFile(Work() / "again.xml", text);
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrGameStream again;
    ASSERT_TRUE(again.Load(ZrPath(u"again.xml"), false)) << again.GetLastErrorMessage().CStr() << text;
    for (const char* name : {"KitA", "KitB"}) {
        SCOPED_TRACE(name);
        ZrObject* before = stream.GetScene()->FindObjectByName(ZrString8(name));
        ZrObject* after = again.GetScene()->FindObjectByName(ZrString8(name));
        ASSERT_TRUE(after);
        auto* first = dynamic_cast<ZrModel::Descriptor*>(stream.GetScene()->GetDescriptor(before));
        auto* second = dynamic_cast<ZrModel::Descriptor*>(again.GetScene()->GetDescriptor(after));
        ASSERT_TRUE(first && second);
        EXPECT_EQ(second->m_kRanges, first->m_kRanges);
        EXPECT_STREQ(ZrToUtf8(second->m_kRangesPath).CStr(), "lods.xml");
        ASSERT_EQ(second->m_kCollections.size(), first->m_kCollections.size());
        for (size_t i = 0; i < first->m_kCollections.size(); ++i)
            EXPECT_EQ(second->m_kCollections[i]->GetRtti(), first->m_kCollections[i]->GetRtti());
        auto* esf = dynamic_cast<ZrEsfMeshCollection::Descriptor*>(
            again.GetScene()->GetDescriptor(second->m_kCollections[0].Get()));
        ASSERT_TRUE(esf);
        ASSERT_EQ(esf->m_kBindings.m_kBindings.size(), 1u);
        EXPECT_STREQ(esf->m_kBindings.m_kBindings.front().m_strMeshName.CStr(), "Cap");
        ZrModel* reloaded = dynamic_cast<ZrModel*>(after);
        ASSERT_TRUE(reloaded);
        ZrMesh* cap = reloaded->GetMeshByName(ZrString8("Cap"));
        ASSERT_TRUE(cap && cap->GetMaterial());
        EXPECT_EQ(cap->GetMaterial()->GetTexture(ZrMaterial::BASE_MAP), grass);
    }
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrTextureManager::Destroy();
}

namespace
{
// A handler that keeps its own translation, as the animation handlers do: while it is on, the node reports it.
class OwnValueHandler : public ZrTransformHandler
{
public:
    void GetLocalTransform(ZrTransform& out) override { out = m_kLocal; }
    void GetLocalTranslation(ZrVec3& out) override { out = m_kLocal.m_vTranslation; }
    void GetLocalRotation(ZrMat3& out) override { out = m_kLocal.m_mRotation; }
    f32 GetLocalScale() override { return m_kLocal.m_fScale; }
    void SetLocalTransform(const ZrTransform& transform) override { m_kLocal = transform; }
    void SetLocalTranslation(const ZrVec3& translation) override { m_kLocal.m_vTranslation = translation; }
    void SetLocalRotation(const ZrMat3& rotation) override { m_kLocal.m_mRotation = rotation; }
    void SetLocalScale(f32 scale) override { m_kLocal.m_fScale = scale; }
    ZrTransform m_kLocal;
};

// The LOD choice written out plainly, over the root node's reported translation, with its own current LOD.
struct ReferenceLod
{
    i32 Choose(const ZrModel& model, const ZrVec3& camera, const ZrVec3& view, f32 scale)
    {
        const ZrSceneGraphNode* root = model.GetSceneGraphRoot();
        const ZrVec3 p = root ? root->GetLocalTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
        const f32 along = view.m_fX * (p.m_fX - camera.m_fX) + view.m_fY * (p.m_fY - camera.m_fY) +
                          view.m_fZ * (p.m_fZ - camera.m_fZ);
        const f32 d = std::fabs(along * scale) * ZrModel::GetLodDistanceMultiplier();
        const f32 h = model.GetLodHysteresisThreshold();
        if (m_iCurrent >= 0) {
            const f32 range = model.GetLodRange(u32(m_iCurrent));
            if ((1.0f - h) * range <= d && d <= (1.0f + h) * range)
                return m_iCurrent;
        }
        i32 lod = 0;
        for (u32 i = model.GetLodCount(); i-- > 0;)
            if (model.GetLodRange(i) <= d) {
                lod = i32(i);
                break;
            }
        m_iCurrent = lod;
        return lod;
    }
    i32 m_iCurrent = -1;
};
} // namespace

// Models whose roots move through their nodes, straight on the engine node and through handlers that switch on and
// off, whose graphs are replaced and which arrive and leave: every frame's LOD is the one the plain reading of the
// root's reported translation gives.
TEST_F(ModelTest, TheLodFollowsEveryWayARootMoves)
{
    u32 state = 20261218;
    auto next = [&state](f32 lo, f32 hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * f32(state >> 8) / f32(1u << 24);
    };
    struct Entry
    {
        ZrRefPtr<ZrModel> m_kModel;
        ReferenceLod m_kReference;
        ZrRefPtr<OwnValueHandler> m_kHandler;
    };
    auto make = [&next]() {
        Entry entry;
        entry.m_kModel = new ZrModel;
        entry.m_kModel->SetLodCount(3);
        entry.m_kModel->SetLodRange(0, 0.0f);
        entry.m_kModel->SetLodRange(1, next(5.0f, 15.0f));
        entry.m_kModel->SetLodRange(2, next(20.0f, 40.0f));
        entry.m_kModel->SetLodHysteresisThreshold(next(0.0f, 0.2f));
        entry.m_kModel->GetSceneGraphRoot()->SetLocalTranslation(ZrVec3(next(0.0f, 50.0f), next(-5.0f, 5.0f), 0.0f));
        return entry;
    };
    std::vector<Entry> entries;
    for (u32 i = 0; i < 30; ++i)
        entries.push_back(make());
    // One model whose handler reports a far place and goes on and off every frame, its engine node near.
    Entry toggled = make();
    toggled.m_kHandler = new OwnValueHandler;
    ASSERT_TRUE(toggled.m_kModel->GetSceneGraphRoot()->AddTransformHandler(toggled.m_kHandler.Get(), false));
    const ZrVec3 view(1.0f, 0.0f, 0.0f);
    u32 changes = 0;
    for (u32 frame = 0; frame < 400; ++frame) {
        toggled.m_kHandler->SetEnabled(frame % 2 == 0);
        if (frame % 5 == 0) {
            EnAVObject* engine = toggled.m_kModel->GetSceneGraphRoot()->GetEngineObject();
            engine->SetTranslate(EnPoint3(next(0.0f, 4.0f), 0.0f, 0.0f));
            toggled.m_kHandler->SetLocalTranslation(ZrVec3(next(60.0f, 70.0f), 0.0f, 0.0f));
        }
        Entry& e = entries[u32(next(0.0f, f32(entries.size()) - 0.01f))];
        ZrSceneGraphNode* root = e.m_kModel->GetSceneGraphRoot();
        const ZrVec3 place(next(0.0f, 50.0f), next(-5.0f, 5.0f), 0.0f);
        switch (frame % 8) {
        case 0:
            root->SetLocalTranslation(place);
            break;
        case 1:
            root->GetEngineObject()->SetTranslate(EnPoint3(place.m_fX, place.m_fY, place.m_fZ));
            break;
        case 2:
            if (!e.m_kHandler) {
                e.m_kHandler = new OwnValueHandler;
                ASSERT_TRUE(root->AddTransformHandler(e.m_kHandler.Get(), false));
            }
            root->SetLocalTranslation(place);
            break;
        case 3:
            if (e.m_kHandler)
                e.m_kHandler->SetEnabled(!e.m_kHandler->IsEnabled());
            break;
        case 4:
            if (e.m_kHandler) {
                e.m_kHandler->SetEnabled(true);
                EXPECT_TRUE(root->RemoveTransformHandler(e.m_kHandler.Get()));
                e.m_kHandler = nullptr;
            }
            break;
        case 5: {
            ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph);
            graph->GetRootNode()->SetLocalTranslation(place);
            e.m_kModel->SetSceneGraph(graph.Get());
            e.m_kHandler = nullptr;
            break;
        }
        case 6:
            entries.push_back(make());
            break;
        default:
            if (entries.size() > 10)
                entries.erase(entries.begin() + i32(frame % entries.size()));
            break;
        }
        const ZrVec3 camera(next(-10.0f, 10.0f), 0.0f, 0.0f);
        const f32 scale = next(0.5f, 1.5f);
        entries.push_back(toggled);
        for (Entry& entry : entries) {
            const i32 before = entry.m_kModel->GetCurrentLodRaw();
            entry.m_kModel->UpdateLod(camera, view, scale);
            const i32 expected = entry.m_kReference.Choose(*entry.m_kModel, camera, view, scale);
            ASSERT_EQ(entry.m_kModel->GetCurrentLodRaw(), expected) << frame;
            changes += before != entry.m_kModel->GetCurrentLodRaw() ? 1 : 0;
        }
        toggled = entries.back();
        entries.pop_back();
    }
    EXPECT_GT(changes, 500u);
}

// A model read with its graph from a file (the club's people) and given LOD ranges shows one level of the graph's
// parts at a time, by the level their names carry; the same graph without ranges keeps drawing as it was read.
TEST_F(ModelTest, AGraphReadWithTheModelShowsOneLevelOfItsPartsAtATime)
{
    struct Part
    {
        const char* name;
        i32 level; // -1: no level, not listed
    };
    const Part parts[] = {{"L0_Shirt", 0}, {"L0_Head", 0}, {"L1_Shirt", 1}, {"L12_Cap", 12}, {"L15_Cap", -1},
                          {"LX_Cap", -1},  {"L0Cap", -1},  {"Stand", -1},   {"L_Cap", -1}};
    auto makeGraph = [&parts]() {
        EnNode* root = KitNode("Kit");
        EnNode* near = KitNode("KitNear");
        EnNode* far = KitNode("KitFar");
        root->AttachChild(near);
        root->AttachChild(far);
        for (const Part& part : parts)
            (part.level == 0 ? near : far)->AttachChild(KitMesh(part.name));
        return ZrRefPtr<ZrSceneGraph>(new ZrSceneGraph(root));
    };
    ZrRefPtr<ZrModel::Descriptor> descriptor(new ZrModel::Descriptor);
    descriptor->m_kSceneGraph = makeGraph();
    descriptor->m_kRanges = {0.0f, 12.0f};
    ZrRefPtr<ZrModel> model(new ZrModel);
    ASSERT_TRUE(model->StreamInit(descriptor.Get(), nullptr));
    // Initialised again from its descriptor, the parts stay in the graph and are listed once.
    ASSERT_TRUE(model->StreamInit(descriptor.Get(), nullptr));
    ASSERT_EQ(model->GetMeshCount(), 4u);
    for (const Part& part : parts) {
        ZrMesh* mesh = model->GetMeshByName(ZrString8(part.name));
        EXPECT_EQ(mesh != nullptr, part.level >= 0) << part.name;
        if (!mesh)
            continue;
        EXPECT_EQ(mesh->GetCameraLodMask(), 1u << part.level) << part.name;
        EXPECT_EQ(mesh->GetShadowLodMask(), 1u << part.level) << part.name;
        EXPECT_TRUE(mesh->GetEngineObject()->GetParent()) << part.name << " stays in the graph";
    }
    ZrMesh* nearShirt = model->GetMeshByName(ZrString8("L0_Shirt"));
    ZrMesh* nearHead = model->GetMeshByName(ZrString8("L0_Head"));
    ZrMesh* farShirt = model->GetMeshByName(ZrString8("L1_Shirt"));
    ASSERT_TRUE(nearShirt && nearHead && farShirt);
    const u8 camera = ZrMesh::GetCameraLodContext();
    const u8 shadow = ZrMesh::GetShadowLodContext();
    // Before any camera, at the first LOD.
    EXPECT_EQ(Hidden(*nearShirt) & camera, 0);
    EXPECT_NE(Hidden(*farShirt) & camera, 0);
    const f32 distances[] = {3.0f, 20.0f, 12.5f, 11.0f, 3.0f};
    const u32 lods[] = {0, 1, 1, 0, 0};
    for (u32 i = 0; i < 5; ++i) {
        See(*model, distances[i]);
        ASSERT_EQ(model->GetCurrentLod(), lods[i]) << distances[i];
        for (ZrMesh* mesh : {nearShirt, nearHead})
            EXPECT_EQ((Hidden(*mesh) & (camera | shadow)) == 0, lods[i] == 0) << distances[i];
        EXPECT_EQ((Hidden(*farShirt) & (camera | shadow)) == 0, lods[i] == 1) << distances[i];
    }
    // Detached by a caller, a part leaves the graph and the model's next initialisation does not list it again.
    ASSERT_TRUE(model->DetachMesh(nearHead));
    ASSERT_TRUE(model->StreamInit(descriptor.Get(), nullptr));
    EXPECT_EQ(model->GetMeshCount(), 3u);

    // The same graph without ranges lists none of its parts: it keeps drawing as it was read.
    ZrRefPtr<ZrModel::Descriptor> plain(new ZrModel::Descriptor);
    plain->m_kSceneGraph = makeGraph();
    ZrRefPtr<ZrModel> unranged(new ZrModel);
    ASSERT_TRUE(unranged->StreamInit(plain.Get(), nullptr));
    EXPECT_EQ(unranged->GetMeshCount(), 0u);
}
