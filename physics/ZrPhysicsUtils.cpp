// ZrPhysicsUtils: attaching and detaching the physics objects found under an object.
#include "physics/ZrPhysicsUtils.h"

#include "app/ZrEntity.h"
#include "app/ZrObject.h"
#include "physics/ZrPhysicsModule.h"
#include "physics/ZrPhysicsObject.h"
#include "physics/ZrPhysicsObjectsComponent.h"
#include "physics/ZrPhysicsScene.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrObjectGroup.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneInstance.h"

#include <vector>

namespace
{
void BuildUtils(ZrRttiGenericClass* type)
{
    ZrRttiRegisterStaticFunction<&ZrPhysicsUtils::AttachPhysicsObjects>(type, "AttachPhysicsObjects");
    ZrRttiRegisterStaticFunction<&ZrPhysicsUtils::DetachPhysicsObjects>(type, "DetachPhysicsObjects");
}

// Deeper than this a walk stops: a group may hold itself or an instance the group holding it.
constexpr u32 MAX_WALK_DEPTH = 32;

// The physics objects under root, in walk order: an entity's held objects, a scene instance's objects and a group's
// members walked in their order, a physics object itself; anything else holds none. Collected first, so that the
// actions cannot change what is walked.
void Collect(ZrRttiVirtualObject* root, std::vector<ZrRefPtr<ZrPhysicsObject>>& found, u32 depth)
{
    if (!root || depth > MAX_WALK_DEPTH)
        return;
    const ZrRttiVirtualClass* type = root->GetRtti();
    if (ZrRttiClass::IsKindOf(type, ZrEntity::GetStaticRtti())) {
        if (ZrPhysicsObjectsComponent* held = ZrPhysicsObjectsComponent::FindIn(static_cast<ZrEntity*>(root)))
            for (u32 i = 0; i < held->GetPhysicsObjectCount(); ++i)
                found.emplace_back(held->GetPhysicsObject(i));
    } else if (ZrRttiClass::IsKindOf(type, ZrSceneInstance::GetStaticRtti())) {
        if (ZrLinkProvider::Module* module = static_cast<ZrSceneInstance*>(root)->GetActiveModule())
            for (u32 i = 0; i < module->GetElementCount(); ++i)
                Collect(module->GetElement(i), found, depth + 1);
    } else if (ZrRttiClass::IsKindOf(type, ZrObjectGroup::GetStaticRtti())) {
        for (ZrRttiVirtualObject* member : static_cast<ZrObjectGroup*>(root)->GetImpl()->GetMembers())
            Collect(member, found, depth + 1);
    } else if (ZrRttiClass::IsKindOf(type, ZrPhysicsObject::GetStaticRtti()))
        found.emplace_back(static_cast<ZrPhysicsObject*>(root));
}

std::vector<ZrRefPtr<ZrPhysicsObject>> Found(ZrObject* root)
{
    std::vector<ZrRefPtr<ZrPhysicsObject>> found;
    Collect(root, found, 0);
    return found;
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrPhysicsUtils, "ZrPhysicsUtils", ZrRttiObject, RTTI_MODULE_PHYSICS, PHYSICS_CLASS_ZrPhysicsUtils,
                     ZR_RTTI_FLAGS_NEVER_CREATED, BuildUtils)

bool ZrPhysicsUtils::AttachPhysicsObjects(ZrObject* root, ZrPhysicsScene* scene)
{
    if (!root || !scene)
        return false;
    bool all = true;
    for (const ZrRefPtr<ZrPhysicsObject>& object : Found(root))
        all = scene->AttachPhysicsObject(object.Get()) && all;
    return all;
}

bool ZrPhysicsUtils::DetachPhysicsObjects(ZrObject* root, ZrPhysicsScene* scene)
{
    if (!root || !scene)
        return false;
    bool all = true;
    for (const ZrRefPtr<ZrPhysicsObject>& object : Found(root))
        all = scene->DetachPhysicsObject(object.Get()) && all;
    return all;
}
