// Physics cloths before their SDK cloth exists: loading from a level, finding the target entity's mesh, moving
// between entities' objects components, and the attachments recorded from scripts and from the file.
#include "physics/ZrPhysicsCloth.h"

#include "app/ZrEntity.h"
#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrVec3.h"
#include "core/ZrXmlDocManager.h"
#include "engine/main/EnAVObject.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "physics/ZrPhysXStream.h"
#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsManager.h"
#include "physics/ZrPhysicsModule.h"
#include "physics/ZrPhysicsObjectsComponent.h"
#include "physics/ZrPhysicsScene.h"
#include "physics/ZrPhysicsShape.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrPhysicsFileTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
class ClothErrorContext : public ZrErrorContext
{
};

class ClothTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartObjectModelForTests();
        ZrPhysicsModule::RegisterClasses();
        if (!ZrLogger::s_pSingleton)
            ZrLogger::Create();
        ASSERT_TRUE(ZrPhysicsManager::Create());
        m_spFile = ZrLoadPhysicsTestFile(BTV_PHYSX_FIXTURES_DIR, "Cloth.xml");
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        m_spFile = nullptr;
        ZrPhysicsManager::Destroy();
    }

    ZrPhysXStreamScene* Corner() const { return m_spFile->FindScene(ZrString8("Corner")); }
    u32 Logged(u32 level, const std::string& text) const { return ZrTestCountLogAfter(level, m_uSequence, text); }
    // An entity whose model holds one mesh of that name.
    static ZrRefPtr<ZrEntity> EntityWithMesh(const char* name)
    {
        static bool s_bMeshNames = (ZrMesh::CreateStatic(), true);
        EXPECT_TRUE(s_bMeshNames);
        ZrRefPtr<ZrModel> model(new ZrModel());
        ZrRefPtr<ZrMesh> mesh(new ZrMesh(new EnMesh, false, false));
        mesh->SetName(ZrString8(name));
        EXPECT_TRUE(model->AttachMesh(mesh.Get(), nullptr, false));
        ZrRefPtr<ZrEntity> entity(new ZrEntity);
        EXPECT_TRUE(entity->SetSceneObject(model.Get()));
        return entity;
    }
    static ZrMesh* MeshOf(ZrEntity* entity, const char* name)
    {
        return static_cast<ZrModel*>(entity->GetSceneObject())->GetMeshByName(ZrString8(name));
    }

    ZrRefPtr<ZrPhysXStream> m_spFile;
    u32 m_uSequence = 0;
};
} // namespace

TEST_F(ClothTest, ALevelsClothBindsItsFilesClothAndTakesItsTargetEntitysMesh)
{
    ZrMemoryXmlFiles files;
    ZrXmlDocManager::GetInstance()->FlushCache();
    files.Set(u"Cloth.xml", ZrReadPhysicsTestFile(BTV_PHYSX_FIXTURES_DIR, "Cloth.xml"));
    // A cloth without target loads bound to the file's cloth.
    files.Set(u"plain.xml", "<stream><object class=\"ZrPhysicsCloth\" name=\"Plain\"><nxu path=\"Physics/Cloth.xml\" "
                            "scene=\"Corner\" object=\"Flag\"/></object></stream>");
    ZrGameStream stream;
    ASSERT_TRUE(stream.Load(ZrPath(u"plain.xml"), false)) << stream.GetLastErrorMessage().CStr();
    ZrPhysicsCloth* plain = ZrRttiKindCast<ZrPhysicsCloth>(stream.GetScene()->FindObjectByName(ZrString8("Plain")));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->GetStreamCloth());
    EXPECT_FALSE(plain->GetTargetEntity());
    ZrRefPtr<ZrDescriptor> base = stream.GetScene()->GetDescriptor(plain);
    ASSERT_TRUE(base);
    EXPECT_TRUE(static_cast<ZrPhysicsCloth::Descriptor*>(base.Get())->GetTargetEntity().IsEmpty());
    // A target entity without a model fails the link, and with it the level, with the cloth's warning.
    ZrXmlDocManager::GetInstance()->FlushCache();
    files.Set(u"level.xml",
              "<stream><object class=\"ZrPhysicsCloth\" name=\"Net\"><nxu path=\"Physics/Cloth.xml\" scene=\"Corner\" "
              "object=\"Flag\"/><target entity=\"Goal\" mesh=\"NetMesh\"/></object><object class=\"ZrEntity\" "
              "name=\"Goal\"><scene_object class=\"ZrSceneObject\"/></object></stream>");
    ZrGameStream modelless;
    EXPECT_FALSE(modelless.Load(ZrPath(u"level.xml"), false));
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Cannot find a ZrModel scene object in ZrEntity-"), 1u);

    // A "target" needs its "mesh".
    ZrXmlDocManager::GetInstance()->FlushCache();
    files.Set(u"nomesh.xml", "<stream><object class=\"ZrPhysicsCloth\" name=\"Net\"><nxu path=\"Physics/Cloth.xml\" "
                             "scene=\"Corner\" object=\"Flag\"/><target entity=\"Goal\"/></object></stream>");
    ZrGameStream refusedLoad;
    EXPECT_FALSE(refusedLoad.Load(ZrPath(u"nomesh.xml"), false));

    // StreamInit's own errors: no scene, no cloth of that id.
    const struct
    {
        const char* m_pScene;
        const char* m_pObject;
        const char* m_pError;
    } refused[] = {
        {"Stadium", "Flag", "Cannot find a \"Stadium\" scene in Physics"},
        {"Corner", "Sail", "Cannot find a \"Sail\" cloth in Physics"},
    };
    for (const auto& k : refused) {
        ZrRefPtr<ZrPhysicsCloth::Descriptor> descriptor(new ZrPhysicsCloth::Descriptor);
        descriptor->SetNxuStreamPath(ZrPath(u"Physics/Cloth.xml"));
        descriptor->SetNxuSceneId(ZrString8(k.m_pScene));
        descriptor->SetNxuObjectId(ZrString8(k.m_pObject));
        ZrRefPtr<ZrPhysicsCloth> cloth(new ZrPhysicsCloth);
        ClothErrorContext context;
        EXPECT_FALSE(cloth->StreamInit(descriptor.Get(), &context)) << k.m_pError;
        EXPECT_EQ(std::string(context.GetErrorText().CStr()).rfind(k.m_pError, 0), 0u)
            << context.GetErrorText().CStr();
        EXPECT_FALSE(cloth->GetStreamCloth());
    }

    // The link's end: the named mesh of the entity's model, the cloth then held by its objects component.
    ZrRefPtr<ZrPhysicsCloth> net = ZrPhysicsCloth::CreateFromStream(ZrPhysicsCloth::GetStaticRtti(),
                                                                    Corner()->FindCloth(ZrString8("Flag")), nullptr);
    ASSERT_TRUE(net);
    net->SetName(ZrString8("Net"));
    ZrRefPtr<ZrEntity> goal = EntityWithMesh("NetMesh");
    EXPECT_FALSE(net->LinkTargetEntity(goal.Get(), ZrString8("Sail")));
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Cannot find mesh Sail in ZrEntity-"), 1u);
    EXPECT_FALSE(net->LinkTargetEntity(net.Get(), ZrString8("NetMesh"))) << "not an entity";
    ASSERT_TRUE(net->LinkTargetEntity(goal.Get(), ZrString8("NetMesh")));
    EXPECT_EQ(net->GetTargetEntity(), goal.Get());
    EXPECT_EQ(net->GetTargetMesh(), MeshOf(goal.Get(), "NetMesh"));
    ASSERT_TRUE(ZrPhysicsObjectsComponent::FindIn(goal.Get()));
    EXPECT_EQ(ZrPhysicsObjectsComponent::FindIn(goal.Get())->GetPhysicsObjectByName(ZrString8("Net")), net.Get());

    // The same entity with another mesh keeps the cloth where it is; a new entity takes it, with a new component.
    EXPECT_TRUE(net->SetTargetEntity(goal.Get(), nullptr));
    EXPECT_EQ(ZrPhysicsObjectsComponent::FindIn(goal.Get())->GetPhysicsObjectCount(), 1u);
    EXPECT_FALSE(net->GetTargetMesh());
    ZrRefPtr<ZrEntity> other = EntityWithMesh("Left");
    EXPECT_FALSE(ZrPhysicsObjectsComponent::FindIn(other.Get()));
    ASSERT_TRUE(net->SetTargetEntity(other.Get(), MeshOf(other.Get(), "Left")));
    EXPECT_EQ(ZrPhysicsObjectsComponent::FindIn(goal.Get())->GetPhysicsObjectCount(), 0u);
    ASSERT_TRUE(ZrPhysicsObjectsComponent::FindIn(other.Get()));
    EXPECT_EQ(ZrPhysicsObjectsComponent::FindIn(other.Get())->GetPhysicsObject(0), net.Get());
    EXPECT_TRUE(net->SetTargetEntity(nullptr, nullptr));
    EXPECT_EQ(ZrPhysicsObjectsComponent::FindIn(other.Get())->GetPhysicsObjectCount(), 0u);
    ZrXmlDocManager::GetInstance()->FlushCache();
}

TEST_F(ClothTest, AttachmentsAreRecordedUntilTheSdkClothExistsAndTheFilesAreMatchedByIds)
{
    // The scene makes a cloth per stream cloth after its actors; linking records the file's shape attachment.
    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(Corner(), true);
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->GetPhysicsObjectCount(), 2u);
    ZrPhysicsActor* pole = ZrRttiKindCast<ZrPhysicsActor>(scene->GetPhysicsObject(0));
    ZrPhysicsCloth* flag = ZrRttiKindCast<ZrPhysicsCloth>(scene->GetPhysicsObject(1));
    ASSERT_TRUE(pole && flag);
    EXPECT_FALSE(flag->GetTargetMesh());
    ZrPhysicsShape* poleShape = pole->GetPhysicsShape(0);
    ASSERT_TRUE(poleShape && poleShape->GetNxShape());
    EXPECT_EQ(flag->GetPendingShapeCount(), 1u);
    EXPECT_EQ(flag->GetPendingShapeFlags(poleShape), ZrPhysicsCloth::ATTACH_TWOWAY) << "the file's two-way";

    // A recorded shape keeps its first flags; a detach removes it silently, a second one warns.
    flag->AttachToShape(poleShape, 3);
    EXPECT_EQ(flag->GetPendingShapeFlags(poleShape), 1u);
    flag->DetachFromShape(poleShape);
    EXPECT_EQ(flag->GetPendingShapeCount(), 0u);
    EXPECT_EQ(Logged(ZrLogger::WARNING, " was not attached to "), 0u);
    flag->DetachFromShape(poleShape);
    EXPECT_EQ(Logged(ZrLogger::WARNING, " was not attached to ZrPhysicsCapsuleShape-"), 1u);
    // A shape outside any scene cannot be asked for.
    ZrRefPtr<ZrPhysicsActor> loose = ZrPhysicsActor::CreateFromStream(ZrPhysicsActor::GetStaticRtti(),
                                                                      Corner()->FindActor(ZrString8("Pole")));
    ASSERT_TRUE(loose && loose->GetPhysicsShape(0));
    flag->AttachToShape(loose->GetPhysicsShape(0), 1);
    EXPECT_EQ(Logged(ZrLogger::WARNING, "the shape is not attached to a physics scene"), 1u);
    EXPECT_EQ(flag->GetPendingShapeCount(), 0u);

    // The colliding-shapes request is marked by bit 31; one core actor, the last asked for.
    flag->AttachToCollidingShapes(1);
    EXPECT_EQ(flag->GetPendingCollidingShapes(), 0x80000001u);
    flag->AttachToCore(loose.Get(), 1.0f, 2.0f, 3.0f);
    flag->AttachToCore(pole, 5.0f, 0.5f, 0.25f);
    EXPECT_EQ(flag->GetPendingCoreActor(), pole);
    EXPECT_EQ(flag->GetPendingCoreParameters()[0], 5.0f);
    EXPECT_EQ(flag->GetPendingCoreParameters()[2], 0.25f);
    flag->AttachToShape(poleShape, 1);
    // Bound to a cloth again: every request goes.
    flag->BindStreamCloth(flag->GetStreamCloth());
    EXPECT_EQ(flag->GetPendingShapeCount(), 0u);
    EXPECT_FALSE(flag->GetPendingCoreActor());
    EXPECT_EQ(flag->GetPendingCollidingShapes(), 0u);
    EXPECT_EQ(flag->GetPendingCoreParameters()[0], 0.0f);

    // Forces, waking and sleeping need the SDK cloth: one warning each.
    flag->AddForceAtVertex(ZrVec3(0.0f, 0.0f, 1.0f), 0, ZrPhysicsObject::FM_FORCE);
    flag->AddForceAtPos(ZrVec3(0.0f, 0.0f, 1.0f), 1.0f, 0.5f, ZrPhysicsObject::FM_IMPULSE);
    flag->AddDirectedForceAtPos(ZrVec3(), ZrVec3(1.0f, 0.0f, 0.0f), 0.5f, ZrPhysicsObject::FM_FORCE);
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Cannot apply a force to ZrPhysicsCloth-"), 3u);
    flag->WakeUp(1.0f);
    flag->PutToSleep();
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Cannot wake-up ZrPhysicsCloth-"), 1u);
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Cannot put to sleep ZrPhysicsCloth-"), 1u);
    EXPECT_FALSE(flag->IsSleeping());
    EXPECT_TRUE(scene->Deinitialize());

    // A file attachment naming no actor of the scene fails the link with its line.
    ZrRefPtr<ZrPhysicsScene> bare = ZrPhysicsScene::Create(Corner(), false);
    ASSERT_TRUE(bare && bare->DetachPhysicsObject(bare->GetPhysicsObject(0)));
    EXPECT_FALSE(bare->Initialize());
    EXPECT_EQ(Logged(ZrLogger::ERROR, " and actor Pole. Skipped"), 1u);
    bare->Deinitialize();

    // Scripts reach the whole surface.
    const ZrRttiGenericClass* type = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrPhysicsCloth"));
    ASSERT_TRUE(type);
    for (const char* method : {"GetCollisionGroup", "SetCollisionGroup", "IsClothFlagSet", "SetClothFlag",
                               "AttachToShape", "AttachToCollidingShapes", "DetachFromShape", "AttachToCore",
                               "AddForceAtVertex", "AddForceAtPos", "AddDirectedForceAtPos", "IsSleeping", "WakeUp",
                               "PutToSleep", "GetTargetEntity", "GetTargetMesh", "SetTargetEntity"})
        EXPECT_GE(ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, method), 0) << method;
}

namespace
{
// A 1 m square flag of 5 x 5 vertices in the x-z plane with the given indices, as a model's only mesh "Flag".
ZrRefPtr<ZrEntity> FlagEntity(const std::vector<u16>& indices)
{
    std::vector<f32> points, normals;
    for (u32 v = 0; v < 25; ++v) {
        points.insert(points.end(), {0.25f * f32(v % 5), 0.0f, 0.25f * f32(v / 5)});
        normals.insert(normals.end(), {0.0f, -1.0f, 0.0f});
    }
    EnMesh* engine = new EnMesh;
    const u8 access = EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_MUTABLE;
    engine->AddStream(EnFixedString("POSITION"), 0, EnDataStreamElement::F_FLOAT32_3, 25, access,
                      EnDataStream::USAGE_VERTEX, points.data(), true);
    engine->AddStream(EnFixedString("NORMAL"), 0, EnDataStreamElement::F_FLOAT32_3, 25, access,
                      EnDataStream::USAGE_VERTEX, normals.data(), true);
    engine->AddStream(EnFixedString("INDEX"), 0, EnDataStreamElement::F_UINT16_1, u32(indices.size()), access,
                      EnDataStream::USAGE_VERTEX_INDEX, indices.data(), true);
    // The flag's lower edge 0.25 m up the pole.
    engine->SetTranslate(EnPoint3(0.0f, 0.0f, 0.25f));
    static bool s_bMeshNames = (ZrMesh::CreateStatic(), true);
    EXPECT_TRUE(s_bMeshNames);
    ZrRefPtr<ZrModel> model(new ZrModel());
    ZrRefPtr<ZrMesh> mesh(new ZrMesh(engine, false, false));
    mesh->SetName(ZrString8("Flag"));
    EXPECT_TRUE(model->AttachMesh(mesh.Get(), nullptr, false));
    ZrRefPtr<ZrEntity> entity(new ZrEntity);
    EXPECT_TRUE(entity->SetSceneObject(model.Get()));
    return entity;
}

std::vector<u16> GridIndices()
{
    std::vector<u16> indices;
    for (u16 j = 0; j < 4; ++j)
        for (u16 i = 0; i < 4; ++i) {
            const u16 a = u16(j * 5 + i);
            indices.insert(indices.end(), {a, u16(a + 1), u16(a + 5), u16(a + 1), u16(a + 6), u16(a + 5)});
        }
    return indices;
}

// The first POSITION element of the mesh's region, and the region's count.
NxVec3 MeshPosition(ZrMesh* mesh, u32 vertex, u32* count = nullptr)
{
    EnDataStreamElementLock lock(EnDynamicCast<EnMesh>(mesh->GetEngineObject()), EnFixedString("POSITION"), 0,
                                 EnDataStreamElement::F_FLOAT32_3, EnDataStream::LOCK_READ);
    u32 stride = 0;
    const u8* at = lock.ElementAt(0, stride);
    NxVec3 out;
    if (at)
        std::memcpy(&out, at + size_t(vertex) * stride, sizeof out);
    if (count)
        *count = lock.GetCount(0);
    return out;
}
} // namespace

TEST_F(ClothTest, AFlagIsMadeFromItsTargetMeshAfterAFetchSleepsOnThePoleAndABallWakesIt)
{
    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(Corner(), true);
    ASSERT_TRUE(scene);
    ZrPhysicsActor* pole = ZrRttiKindCast<ZrPhysicsActor>(scene->GetPhysicsObject(0));
    ZrPhysicsCloth* flag = ZrRttiKindCast<ZrPhysicsCloth>(scene->GetPhysicsObject(1));
    ASSERT_TRUE(pole && flag);
    ZrRefPtr<ZrEntity> entity = FlagEntity(GridIndices());
    ZrMesh* mesh = static_cast<ZrModel*>(entity->GetSceneObject())->GetMeshByName(ZrString8("Flag"));
    ASSERT_TRUE(flag->SetTargetEntity(entity.Get(), mesh));
    const NxVec3 rest = MeshPosition(mesh, 24);
    EXPECT_FALSE(flag->GetNxCloth()) << "not made when it joins";
    EXPECT_EQ(flag->GetPendingShapeCount(), 1u) << "the file's attachment, recorded";

    // The first update after a fetch makes it: asleep, its pole edge held, the record applied and emptied.
    scene->Simulate(1.0f / 60.0f);
    scene->FetchResults();
    NxCloth* sdk = flag->GetNxCloth();
    ASSERT_TRUE(sdk);
    EXPECT_TRUE(flag->IsSleeping());
    EXPECT_EQ(sdk->GetAttachedVertexCount(), 5u) << "the x = 0 edge on the pole";
    EXPECT_TRUE(sdk->IsVertexAttached(20));
    EXPECT_EQ(flag->GetPendingShapeCount(), 0u);
    EXPECT_EQ(sdk->userData, flag);
    EXPECT_EQ(sdk->GetPosition(24).z, 1.25f) << "made where the mesh stood";
    // Its target stays once it exists.
    ZrRefPtr<ZrEntity> other = FlagEntity(GridIndices());
    EXPECT_FALSE(flag->SetTargetEntity(other.Get(), nullptr));
    EXPECT_EQ(Logged(ZrLogger::ERROR, "Cannot set a target mesh: PhysX data already initialized"), 1u);
    EXPECT_EQ(flag->GetTargetEntity(), entity.Get());
    EXPECT_EQ(flag->GetCollisionGroup(), sdk->GetGroup());
    flag->SetClothFlag(ZrPhysicsCloth::CF_GRAVITY, true);
    EXPECT_TRUE(flag->IsClothFlagSet(ZrPhysicsCloth::CF_GRAVITY));

    // Moved after creation, the mesh still takes the vertices against the pose it was made at.
    mesh->GetEngineObject()->SetTranslate(EnPoint3(5.0f, 0.0f, 0.25f));
    mesh->GetEngineObject()->Update(0.0f, true);
    const NxVec3 before = MeshPosition(mesh, 24);
    for (u32 frame = 0; frame < 30; ++frame) {
        scene->Simulate(1.0f / 60.0f);
        scene->FetchResults();
    }
    EXPECT_TRUE(flag->IsSleeping()) << "nothing reached it";
    EXPECT_EQ(MeshPosition(mesh, 24).z, before.z);

    // A ball dropped on its top edge wakes it; the mesh follows, each stream region the cloth's vertex count.
    NxSphereShapeDesc sphere;
    sphere.radius = 0.3f;
    NxBodyDesc body;
    body.mass = 0.43f;
    NxActorDesc ballDesc;
    ballDesc.body = &body;
    ballDesc.globalPose.t = {0.75f, 0.0f, 2.0f};
    ballDesc.shapes.push_back(&sphere);
    ASSERT_TRUE(scene->GetNxScene()->CreateActor(ballDesc));
    for (u32 frame = 0; frame < 60; ++frame) {
        scene->Simulate(1.0f / 60.0f);
        scene->FetchResults();
    }
    EXPECT_FALSE(flag->IsSleeping());
    u32 count = 0;
    const NxVec3 corner = MeshPosition(mesh, 24, &count);
    EXPECT_EQ(count, flag->GetVertexCount());
    EXPECT_EQ(count, 25u);
    EXPECT_NE(corner.z, before.z) << "the free corner moved";
    EXPECT_LT(corner.z, 1.0f);
    const NxVec3 held = MeshPosition(mesh, 20);
    EXPECT_NEAR(held.x, 0.0f, 0.05f) << "in the mesh's own space, not where the mesh was moved to";
    EXPECT_NEAR(held.z, 1.0f, 0.05f);

    // Released, the mesh gets its own vertices back (its data may be shared with another model of its scene file),
    // and the next update makes it again.
    EXPECT_TRUE(flag->ReleasePhysicsData());
    EXPECT_FALSE(flag->GetNxCloth());
    const NxVec3 restored = MeshPosition(mesh, 24);
    EXPECT_EQ(std::memcmp(&restored, &rest, sizeof rest), 0);
    EXPECT_TRUE(scene->Deinitialize());
}

TEST_F(ClothTest, AMeshThatCannotMakeAClothIsReportedOnceAndTriedAgainOnlyForAnotherMesh)
{
    ZrRefPtr<ZrPhysicsScene> scene = ZrPhysicsScene::Create(Corner(), true);
    ASSERT_TRUE(scene);
    ZrPhysicsCloth* flag = ZrRttiKindCast<ZrPhysicsCloth>(scene->GetPhysicsObject(1));
    ASSERT_TRUE(flag);
    std::vector<u16> ten = GridIndices();
    ten.resize(10);
    ZrRefPtr<ZrEntity> broken = FlagEntity(ten);
    ZrMesh* brokenMesh = static_cast<ZrModel*>(broken->GetSceneObject())->GetMeshByName(ZrString8("Flag"));
    ASSERT_TRUE(flag->SetTargetEntity(broken.Get(), brokenMesh));
    for (u32 frame = 0; frame < 3; ++frame) {
        scene->Simulate(1.0f / 60.0f);
        scene->FetchResults();
    }
    EXPECT_FALSE(flag->GetNxCloth());
    EXPECT_EQ(Logged(ZrLogger::ERROR, "Wrong number of indices found in ZrMesh-"), 1u);
    EXPECT_EQ(Logged(ZrLogger::ERROR, "Cannot create the NxActor"), 1u);
    EXPECT_EQ(ZrPhysicsManager::Get()->GetFreeSdkSlots(), ZrPhysicsManager::SDK_LOCK_SLOTS)
        << "the lock went back";

    // Another mesh is tried at once.
    ZrRefPtr<ZrEntity> good = FlagEntity(GridIndices());
    ASSERT_TRUE(flag->SetTargetEntity(good.Get(),
                                      static_cast<ZrModel*>(good->GetSceneObject())->GetMeshByName(ZrString8("Flag"))));
    scene->Simulate(1.0f / 60.0f);
    scene->FetchResults();
    EXPECT_TRUE(flag->GetNxCloth());
    EXPECT_TRUE(scene->Deinitialize());
    EXPECT_FALSE(flag->GetNxCloth()) << "released with its scene";
}
