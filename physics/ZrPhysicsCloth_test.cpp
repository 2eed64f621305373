// Physics cloths before their SDK cloth exists: loading from a level, finding the target entity's mesh, moving
// between entities' objects components, and the attachments recorded from scripts and from the file.
#include "physics/ZrPhysicsCloth.h"

#include "app/ZrEntity.h"
#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrVec3.h"
#include "core/ZrXmlDocManager.h"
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

#include <string>

namespace
{
class RecordingContext : public ZrErrorContext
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
        RecordingContext context;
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
