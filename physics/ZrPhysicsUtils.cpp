// ZrPhysicsUtils: attaching and detaching the physics objects found under an object.
#include "physics/ZrPhysicsUtils.h"

#include "app/ZrEntity.h"
#include "app/ZrObject.h"
#include "physics/ZrPhysicsModule.h"
#include "physics/ZrPhysicsObject.h"
#include "physics/ZrPhysicsObjectsComponent.h"
#include "physics/ZrPhysicsScene.h"
#include "rtti/ZrRttiClass.h"

#include <vector>

namespace
{
void BuildUtils(ZrRttiGenericClass* type)
{
    ZrRttiRegisterStaticFunction<&ZrPhysicsUtils::AttachPhysicsObjects>(type, "AttachPhysicsObjects");
    ZrRttiRegisterStaticFunction<&ZrPhysicsUtils::DetachPhysicsObjects>(type, "DetachPhysicsObjects");
}

// The object itself when it is a physics object, else its entity's held physics objects, in their order.
std::vector<ZrRefPtr<ZrPhysicsObject>> Found(ZrObject* root)
{
    std::vector<ZrRefPtr<ZrPhysicsObject>> found;
    if (ZrPhysicsObject* object = ZrRttiKindCast<ZrPhysicsObject>(root)) {
        found.emplace_back(object);
    } else if (ZrEntity* entity = ZrEntity::DynamicCast(root)) {
        if (ZrPhysicsObjectsComponent* held = ZrPhysicsObjectsComponent::FindIn(entity))
            for (u32 i = 0; i < held->GetPhysicsObjectCount(); ++i)
                found.emplace_back(held->GetPhysicsObject(i));
    }
    return found;
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrPhysicsUtils, "ZrPhysicsUtils", ZrRttiObject, RTTI_MODULE_PHYSICS, PHYSICS_CLASS_ZrPhysicsUtils,
                     ZR_RTTI_FLAGS_NEVER_CREATED, BuildUtils)

bool ZrPhysicsUtils::AttachPhysicsObjects(ZrObject* root, ZrPhysicsScene* scene)
{
    if (!scene)
        return false;
    bool all = true;
    for (const ZrRefPtr<ZrPhysicsObject>& object : Found(root))
        all = scene->AttachPhysicsObject(object.Get()) && all;
    return all;
}

bool ZrPhysicsUtils::DetachPhysicsObjects(ZrObject* root, ZrPhysicsScene* scene)
{
    if (!scene)
        return false;
    bool all = true;
    for (const ZrRefPtr<ZrPhysicsObject>& object : Found(root))
        all = scene->DetachPhysicsObject(object.Get()) && all;
    return all;
}
