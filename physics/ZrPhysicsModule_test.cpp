// The physics module's reflection: every landed class is found by its name and by its fixed type id.
#include "physics/ZrPhysicsModule.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <set>

TEST(ZrPhysicsModuleTest, EveryLandedClassHasItsFixedIndexAndTypeId)
{
    ZrStartObjectModelForTests();
    ZrPhysicsModule::RegisterClasses();
    ZrPhysicsModule::RegisterClasses(); // once only
    const struct
    {
        u32 m_uIndex;
        const char* m_pName;
    } classes[] = {
        {PHYSICS_CLASS_ZrPhysXStreamClothMesh, "ZrPhysXStreamClothMesh"},
        {PHYSICS_CLASS_ZrPhysXStreamObject, "ZrPhysXStreamObject"},
        {PHYSICS_CLASS_ZrPhysXStreamCloth, "ZrPhysXStreamCloth"},
        {PHYSICS_CLASS_ZrPhysXStreamCcdSkeleton, "ZrPhysXStreamCcdSkeleton"},
        {PHYSICS_CLASS_ZrPhysXStreamActor, "ZrPhysXStreamActor"},
        {PHYSICS_CLASS_ZrPhysXStreamScene, "ZrPhysXStreamScene"},
        {PHYSICS_CLASS_ZrPhysXStreamShape, "ZrPhysXStreamShape"},
        {PHYSICS_CLASS_ZrPhysXStreamBoxShape, "ZrPhysXStreamBoxShape"},
        {PHYSICS_CLASS_ZrPhysXStreamSphereShape, "ZrPhysXStreamSphereShape"},
        {PHYSICS_CLASS_ZrPhysXStreamCapsuleShape, "ZrPhysXStreamCapsuleShape"},
        {PHYSICS_CLASS_ZrPhysXStreamPlaneShape, "ZrPhysXStreamPlaneShape"},
        {PHYSICS_CLASS_ZrPhysXStreamConvexShape, "ZrPhysXStreamConvexShape"},
        {PHYSICS_CLASS_ZrPhysXStreamTriangleMeshShape, "ZrPhysXStreamTriangleMeshShape"},
        {PHYSICS_CLASS_ZrPhysicsScene, "ZrPhysicsScene"},
        {PHYSICS_CLASS_ZrPhysicsObject, "ZrPhysicsObject"},
        {PHYSICS_CLASS_ZrPhysicsActor, "ZrPhysicsActor"},
        {PHYSICS_CLASS_ZrPhysicsActorTransformHandler, "ZrPhysicsActorTransformHandler"},
        {PHYSICS_CLASS_ZrPhysicsShape, "ZrPhysicsShape"},
        {PHYSICS_CLASS_ZrPhysicsBoxShape, "ZrPhysicsBoxShape"},
        {PHYSICS_CLASS_ZrPhysicsSphereShape, "ZrPhysicsSphereShape"},
        {PHYSICS_CLASS_ZrPhysicsCapsuleShape, "ZrPhysicsCapsuleShape"},
        {PHYSICS_CLASS_ZrPhysicsPlaneShape, "ZrPhysicsPlaneShape"},
        {PHYSICS_CLASS_ZrPhysicsConvexShape, "ZrPhysicsConvexShape"},
        {PHYSICS_CLASS_ZrPhysicsTriangleMeshShape, "ZrPhysicsTriangleMeshShape"},
        {PHYSICS_CLASS_ZrPhysXStreamSceneObject, "ZrPhysXStreamSceneObject"},
        {PHYSICS_CLASS_ZrPhysXStreamMesh, "ZrPhysXStreamMesh"},
        {PHYSICS_CLASS_ZrPhysXStream, "ZrPhysXStream"},
        {PHYSICS_CLASS_ZrPhysicsManager, "ZrPhysicsManager"},
        {PHYSICS_CLASS_ZrPhysXTypes, "ZrPhysXTypes"},
        {PHYSICS_CLASS_ZrPhysXStreamMaterial, "ZrPhysXStreamMaterial"},
        {PHYSICS_CLASS_ZrPhysicsObjectsComponent, "ZrPhysicsObjectsComponent"},
        {PHYSICS_CLASS_ZrPhysicsObject_Descriptor, "ZrPhysicsObject::Descriptor"},
        {PHYSICS_CLASS_ZrPhysicsActor_Descriptor, "ZrPhysicsActor::Descriptor"},
        {PHYSICS_CLASS_ZrPhysicsContactPair, "ZrPhysicsContactPair"},
        {PHYSICS_CLASS_ZrPhysicsContactPair_ShapePair, "ZrPhysicsContactPair::ShapePair"},
        {PHYSICS_CLASS_ZrPhysicsContactPair_ContactPatch, "ZrPhysicsContactPair::ContactPatch"},
        {PHYSICS_CLASS_ZrPhysicsContactPair_ContactPoint, "ZrPhysicsContactPair::ContactPoint"},
        {PHYSICS_CLASS_ZrPhysicsActor_ActorFlag, "ZrPhysicsActor::ActorFlag"},
        {PHYSICS_CLASS_ZrPhysicsActor_BodyFlag, "ZrPhysicsActor::BodyFlag"},
        {PHYSICS_CLASS_ZrPhysicsObject_ForceMode, "ZrPhysicsObject::ForceMode"},
        {PHYSICS_CLASS_ZrPhysicsShape_ShapeFlag, "ZrPhysicsShape::ShapeFlag"},
        {PHYSICS_CLASS_ZrPhysicsContactPair_ContactFlag, "ZrPhysicsContactPair::ContactFlag"},
        {PHYSICS_CLASS_ZrPhysicsLevelAttachHelper, "ZrPhysicsLevelAttachHelper"},
        {PHYSICS_CLASS_ZrPhysicsManagerParametersComponent_Descriptor, "ZrPhysicsManagerParametersComponent::Descriptor"},
        {PHYSICS_CLASS_ZrPhysicsSceneComponent_Descriptor, "ZrPhysicsSceneComponent::Descriptor"},
        {PHYSICS_CLASS_ZrPhysicsCloth_Descriptor, "ZrPhysicsCloth::Descriptor"},
        {PHYSICS_CLASS_ZrPhysicsCloth_ClothFlag, "ZrPhysicsCloth::ClothFlag"},
        {PHYSICS_CLASS_ZrPhysicsSceneComponent, "ZrPhysicsSceneComponent"},
        {PHYSICS_CLASS_ZrPhysicsEventsListenerComponent, "ZrPhysicsEventsListenerComponent"},
        {PHYSICS_CLASS_ZrPhysicsCloth, "ZrPhysicsCloth"},
        {PHYSICS_CLASS_ZrPhysicsEventsListenerComponent_Descriptor, "ZrPhysicsEventsListenerComponent::Descriptor"},
        {PHYSICS_CLASS_ZrPhysicsManagerParametersComponent, "ZrPhysicsManagerParametersComponent"},
        {PHYSICS_CLASS_ZrPhysicsUtils, "ZrPhysicsUtils"},
    };
    std::set<u32> seen;
    for (const auto& c : classes) {
        EXPECT_TRUE(seen.insert(c.m_uIndex).second) << c.m_pName;
        ZrRttiGenericType* byName = ZrRttiManager::GetRttiByName(c.m_pName);
        ASSERT_TRUE(byName) << c.m_pName;
        const u32 id = (10u << 24) | (c.m_uIndex << 8);
        EXPECT_EQ(byName->GetTypeId(), id) << c.m_pName;
        EXPECT_EQ(ZrRttiManager::GetRttiById(id), byName) << c.m_pName;
    }
    EXPECT_EQ(seen.size(), size_t(PHYSICS_CLASS_COUNT)) << "every class of the module";
    EXPECT_EQ(*seen.begin(), 1u);
    EXPECT_EQ(*seen.rbegin(), u32(PHYSICS_CLASS_COUNT));
    EXPECT_EQ(PHYSICS_CLASS_ZrPhysicsActor, 0x11u) << "type id 0x0A001100";
    EXPECT_EQ(PHYSICS_CLASS_COUNT, 53u);
    const ZrRttiGenericClass* actor = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrPhysXStreamActor"));
    ASSERT_TRUE(actor);
    EXPECT_EQ(actor->GetParent(), ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrPhysXStreamSceneObject")));
    const ZrRttiGenericClass* runtime = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrPhysicsActor"));
    ASSERT_TRUE(runtime);
    EXPECT_EQ(runtime->GetParent(), ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrPhysicsObject")));
    const struct
    {
        const char* m_pClass;
        const char* m_pParent;
    } parents[] = {
        {"ZrPhysicsSceneComponent", "ZrLevelComponent"},
        {"ZrPhysicsSceneComponent::Descriptor", "ZrDescriptor"},
        {"ZrPhysicsManagerParametersComponent", "ZrComponent"},
        {"ZrPhysicsManagerParametersComponent::Descriptor", "ZrDescriptor"},
        {"ZrPhysicsEventsListenerComponent", "ZrComponent"},
        {"ZrPhysicsEventsListenerComponent::Descriptor", "ZrDescriptor"},
        {"ZrPhysicsCloth", "ZrPhysicsObject"},
        {"ZrPhysicsCloth::Descriptor", "ZrPhysicsObject::Descriptor"},
    };
    for (const auto& row : parents) {
        const ZrRttiGenericClass* type = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName(row.m_pClass));
        ASSERT_TRUE(type) << row.m_pClass;
        EXPECT_EQ(type->GetParent(), ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName(row.m_pParent))) << row.m_pClass;
    }
    // Registered only: a level attach helper whose class record makes nothing.
    ZrRttiGenericClass* helper = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrPhysicsLevelAttachHelper"));
    ASSERT_TRUE(helper);
    EXPECT_EQ(helper->GetParent(), ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrLevel::AttachHelper")));
    void* made = nullptr;
    EXPECT_FALSE(helper->Create(&made));
    EXPECT_FALSE(made);
}
