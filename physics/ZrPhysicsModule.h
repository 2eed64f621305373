// ZrPhysicsModule: the physics library's module: starts the scene framework it builds on and registers reflection
// module 10, whose 53 class indices are fixed (type id (10 << 24) | (index << 8)) whether or not a class has landed.
#pragma once

#include "core/ZrLibraryModule.h"
#include "platform/ZrTypes.h"

enum EPhysicsClassIndex : u32
{
    PHYSICS_CLASS_ZrPhysXStreamClothMesh = 1,
    PHYSICS_CLASS_ZrPhysicsManagerParametersComponent_Descriptor = 2,
    PHYSICS_CLASS_ZrPhysXStreamBoxShape = 3,
    PHYSICS_CLASS_ZrPhysXStreamObject = 4,
    PHYSICS_CLASS_ZrPhysXStreamCcdSkeleton = 5,
    PHYSICS_CLASS_ZrPhysicsSceneComponent_Descriptor = 6,
    PHYSICS_CLASS_ZrPhysicsContactPair = 7,
    PHYSICS_CLASS_ZrPhysicsCloth_Descriptor = 8,
    PHYSICS_CLASS_ZrPhysicsCloth_ClothFlag = 9,
    PHYSICS_CLASS_ZrPhysXStreamActor = 10,
    PHYSICS_CLASS_ZrPhysicsSceneComponent = 11,
    PHYSICS_CLASS_ZrPhysXStreamScene = 12,
    PHYSICS_CLASS_ZrPhysicsActor_ActorFlag = 13,
    PHYSICS_CLASS_ZrPhysXStreamShape = 14,
    PHYSICS_CLASS_ZrPhysicsActor_BodyFlag = 15,
    PHYSICS_CLASS_ZrPhysicsActorTransformHandler = 16,
    PHYSICS_CLASS_ZrPhysicsActor = 17,
    PHYSICS_CLASS_ZrPhysicsScene = 18,
    PHYSICS_CLASS_ZrPhysicsObject_ForceMode = 19,
    PHYSICS_CLASS_ZrPhysicsContactPair_ContactFlag = 20,
    PHYSICS_CLASS_ZrPhysicsObjectsComponent = 21,
    PHYSICS_CLASS_ZrPhysXStreamCloth = 22,
    PHYSICS_CLASS_ZrPhysicsShape = 23,
    PHYSICS_CLASS_ZrPhysicsShape_ShapeFlag = 24,
    PHYSICS_CLASS_ZrPhysXStreamCapsuleShape = 25,
    PHYSICS_CLASS_ZrPhysXStreamSceneObject = 26,
    PHYSICS_CLASS_ZrPhysXStreamSphereShape = 27,
    PHYSICS_CLASS_ZrPhysicsEventsListenerComponent = 28,
    PHYSICS_CLASS_ZrPhysXStreamMesh = 29,
    PHYSICS_CLASS_ZrPhysXStream = 30,
    PHYSICS_CLASS_ZrPhysicsActor_Descriptor = 31,
    PHYSICS_CLASS_ZrPhysicsCloth = 32,
    PHYSICS_CLASS_ZrPhysicsObject_Descriptor = 33,
    PHYSICS_CLASS_ZrPhysicsObject = 34,
    PHYSICS_CLASS_ZrPhysicsEventsListenerComponent_Descriptor = 35,
    PHYSICS_CLASS_ZrPhysicsManagerParametersComponent = 36,
    PHYSICS_CLASS_ZrPhysXStreamPlaneShape = 37,
    PHYSICS_CLASS_ZrPhysicsManager = 38,
    PHYSICS_CLASS_ZrPhysXTypes = 39,
    PHYSICS_CLASS_ZrPhysXStreamMaterial = 40,
    PHYSICS_CLASS_ZrPhysicsContactPair_ShapePair = 41,
    PHYSICS_CLASS_ZrPhysicsContactPair_ContactPoint = 42,
    PHYSICS_CLASS_ZrPhysicsContactPair_ContactPatch = 43,
    PHYSICS_CLASS_ZrPhysicsLevelAttachHelper = 44,
    PHYSICS_CLASS_ZrPhysicsUtils = 45,
    PHYSICS_CLASS_ZrPhysicsPlaneShape = 46,
    PHYSICS_CLASS_ZrPhysXStreamConvexShape = 47,
    PHYSICS_CLASS_ZrPhysicsSphereShape = 48,
    PHYSICS_CLASS_ZrPhysicsTriangleMeshShape = 49,
    PHYSICS_CLASS_ZrPhysicsBoxShape = 50,
    PHYSICS_CLASS_ZrPhysicsCapsuleShape = 51,
    PHYSICS_CLASS_ZrPhysXStreamTriangleMeshShape = 52,
    PHYSICS_CLASS_ZrPhysicsConvexShape = 53,
    PHYSICS_CLASS_COUNT = 53,
};

class ZrPhysicsModule : public ZrLibraryModule
{
public:
    static ZrPhysicsModule* Get();

    void StartDependencies() override;
    void StartUp() override;
    // Builds every landed class of the module at its index; once per process.
    static void RegisterClasses();
};
