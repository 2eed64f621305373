// ZrPhysicsModule: the physics module object and the reflection of the classes without a file of their own.
#include "physics/ZrPhysicsModule.h"

#include "physics/ZrPhysXStream.h"
#include "physics/ZrPhysXTypes.h"
#include "physics/ZrPhysicsLevelAttachHelper.h"
#include "physics/ZrPhysicsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneFrameworkModule.h"

namespace
{
ZrPhysicsModule s_kPhysicsModule;

// Made by their owners only: never created, copied or destroyed through the descriptor.
constexpr u16 NOT_MANAGED = ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR |
                            ZrRttiGenericType::FLAG_NO_ASSIGNMENT | ZrRttiGenericType::FLAG_NOT_MANAGED;
// Stream objects are created by the reader and never copied.
constexpr u16 STREAM_OBJECT = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsLevelAttachHelper, "ZrPhysicsLevelAttachHelper", ZrLevel::AttachHelper,
                             RTTI_MODULE_PHYSICS, PHYSICS_CLASS_ZrPhysicsLevelAttachHelper, NOT_MANAGED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPhysicsManager, "ZrPhysicsManager", ZrRttiObject, RTTI_MODULE_PHYSICS,
                     PHYSICS_CLASS_ZrPhysicsManager, NOT_MANAGED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPhysXTypes, "ZrPhysXTypes", ZrRttiObject, RTTI_MODULE_PHYSICS, PHYSICS_CLASS_ZrPhysXTypes, 0,
                     nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysXStreamObject, "ZrPhysXStreamObject", ZrRefObject, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysXStreamObject, STREAM_OBJECT, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysXStreamSceneObject, "ZrPhysXStreamSceneObject", ZrPhysXStreamObject,
                             RTTI_MODULE_PHYSICS, PHYSICS_CLASS_ZrPhysXStreamSceneObject, STREAM_OBJECT, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysXStreamMaterial, "ZrPhysXStreamMaterial", ZrPhysXStreamObject, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysXStreamMaterial, STREAM_OBJECT, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysXStreamMesh, "ZrPhysXStreamMesh", ZrPhysXStreamObject, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysXStreamMesh, STREAM_OBJECT, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysXStreamCcdSkeleton, "ZrPhysXStreamCcdSkeleton", ZrPhysXStreamMesh,
                             RTTI_MODULE_PHYSICS, PHYSICS_CLASS_ZrPhysXStreamCcdSkeleton, STREAM_OBJECT, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysXStreamClothMesh, "ZrPhysXStreamClothMesh", ZrPhysXStreamMesh, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysXStreamClothMesh, STREAM_OBJECT, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysXStreamCloth, "ZrPhysXStreamCloth", ZrPhysXStreamSceneObject, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysXStreamCloth, STREAM_OBJECT, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysXStreamShape, "ZrPhysXStreamShape", ZrPhysXStreamObject, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysXStreamShape, NOT_MANAGED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysXStreamBoxShape, "ZrPhysXStreamBoxShape", ZrPhysXStreamShape, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysXStreamBoxShape, STREAM_OBJECT, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysXStreamSphereShape, "ZrPhysXStreamSphereShape", ZrPhysXStreamShape, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysXStreamSphereShape, STREAM_OBJECT, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysXStreamCapsuleShape, "ZrPhysXStreamCapsuleShape", ZrPhysXStreamShape, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysXStreamCapsuleShape, STREAM_OBJECT, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysXStreamPlaneShape, "ZrPhysXStreamPlaneShape", ZrPhysXStreamShape, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysXStreamPlaneShape, STREAM_OBJECT, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysXStreamConvexShape, "ZrPhysXStreamConvexShape", ZrPhysXStreamShape, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysXStreamConvexShape, STREAM_OBJECT, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysXStreamTriangleMeshShape, "ZrPhysXStreamTriangleMeshShape", ZrPhysXStreamShape, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysXStreamTriangleMeshShape, STREAM_OBJECT, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysXStreamActor, "ZrPhysXStreamActor", ZrPhysXStreamSceneObject, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysXStreamActor, STREAM_OBJECT, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysXStreamScene, "ZrPhysXStreamScene", ZrPhysXStreamObject, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysXStreamScene, STREAM_OBJECT, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysXStream, "ZrPhysXStream", ZrRefObject, RTTI_MODULE_PHYSICS,
                             PHYSICS_CLASS_ZrPhysXStream, STREAM_OBJECT, nullptr)

ZrPhysicsModule* ZrPhysicsModule::Get()
{
    return &s_kPhysicsModule;
}

void ZrPhysicsModule::StartDependencies()
{
    ZrLibraryModule::Start(ZrSceneFrameworkModule::Get());
}

void ZrPhysicsModule::StartUp()
{
    RegisterClasses();
}

void ZrPhysicsModule::RegisterClasses()
{
    ZrRttiManager::InitModule(RTTI_MODULE_PHYSICS);
}
