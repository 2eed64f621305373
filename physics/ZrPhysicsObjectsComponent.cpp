// ZrPhysicsObjectsComponent: the held physics objects of an entity, their lookups and their moves to a new scene
// object.
#include "physics/ZrPhysicsObjectsComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsModule.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"

#include <cstring>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysicsObjectsComponent, "ZrPhysicsObjectsComponent", ZrEntityComponent,
                             RTTI_MODULE_PHYSICS, PHYSICS_CLASS_ZrPhysicsObjectsComponent,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT, nullptr)

ZrPhysicsObjectsComponent::~ZrPhysicsObjectsComponent()
{
    for (const ZrRefPtr<ZrPhysicsObject>& object : m_kObjects)
        if (ZrPhysicsActor* actor = ZrRttiKindCast<ZrPhysicsActor>(object.Get()))
            if (m_pEntity && actor->GetTargetEntity() == m_pEntity)
                actor->ForgetTargetEntity();
}

ZrPhysicsObjectsComponent* ZrPhysicsObjectsComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? static_cast<ZrPhysicsObjectsComponent*>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

ZrEntity* ZrPhysicsObjectsComponent::OwnerEntity() const
{
    return ZrEntity::DynamicCast(GetOwner());
}

bool ZrPhysicsObjectsComponent::OnTargetAttach()
{
    m_pEntity = OwnerEntity();
    return true;
}

bool ZrPhysicsObjectsComponent::OnTargetDetach(bool bulk)
{
    if (!bulk)
        while (!m_kObjects.empty()) {
            ZrRefPtr<ZrPhysicsObject> first = m_kObjects.front();
            ZrPhysicsActor* actor = ZrRttiKindCast<ZrPhysicsActor>(first.Get());
            if (actor && actor->GetTargetEntity())
                actor->SetTargetEntity(nullptr, nullptr);
            // Untying took it out; anything else (or an actor tied elsewhere) goes by hand.
            if (!m_kObjects.empty() && m_kObjects.front() == first)
                m_kObjects.erase(m_kObjects.begin());
        }
    return true;
}

bool ZrPhysicsObjectsComponent::OnSceneObjectChanged(ZrSceneObject* sceneObject)
{
    if (!sceneObject)
        return false;
    ZrEntity* entity = OwnerEntity();
    ZrSceneGraph* graph = sceneObject->GetSceneGraph();
    // A copy: rebinding never changes the set here (the entity stays the same), but stay safe against it.
    const std::vector<ZrRefPtr<ZrPhysicsObject>> objects = m_kObjects;
    for (const ZrRefPtr<ZrPhysicsObject>& object : objects) {
        ZrPhysicsActor* actor = ZrRttiKindCast<ZrPhysicsActor>(object.Get());
        ZrSceneGraphNode* current = actor ? actor->GetTargetSceneGraphNode() : nullptr;
        if (!current || !graph || !entity)
            continue;
        if (ZrSceneGraphNode* node = graph->GetNode(ZrString8(current->GetName())))
            actor->SetTargetEntity(entity, node);
    }
    return true;
}

bool ZrPhysicsObjectsComponent::AttachPhysicsObject(ZrPhysicsObject* object)
{
    if (!object)
        return false;
    for (const ZrRefPtr<ZrPhysicsObject>& held : m_kObjects)
        if (held->m_uObjectId == object->m_uObjectId)
            return false;
    m_kObjects.push_back(object);
    return true;
}

bool ZrPhysicsObjectsComponent::DetachPhysicsObject(ZrPhysicsObject* object)
{
    for (auto it = m_kObjects.begin(); object && it != m_kObjects.end(); ++it)
        if ((*it)->m_uObjectId == object->m_uObjectId) {
            m_kObjects.erase(it);
            return true;
        }
    return false;
}

ZrPhysicsObject* ZrPhysicsObjectsComponent::GetPhysicsObjectByRtti(const ZrRttiVirtualClass* type) const
{
    for (const ZrRefPtr<ZrPhysicsObject>& object : m_kObjects)
        if (type && ZrRttiClass::IsKindOf(object->GetRtti(), type))
            return object.Get();
    return nullptr;
}

ZrPhysicsObject* ZrPhysicsObjectsComponent::GetPhysicsObjectByName(const ZrStringBase8& name) const
{
    for (const ZrRefPtr<ZrPhysicsObject>& object : m_kObjects) {
        const ZrString8& own = object->GetName();
        if (own.Length() == name.Length() && std::memcmp(own.CStr(), name.CStr(), name.Length()) == 0)
            return object.Get();
    }
    return nullptr;
}

ZrPhysicsObject* ZrPhysicsObjectsComponent::GetPhysicsObjectByTag(ZrLabel8 tag) const
{
    for (const ZrRefPtr<ZrPhysicsObject>& object : m_kObjects)
        if (ZrTagList::HasTag(object->GetTags(), tag))
            return object.Get();
    return nullptr;
}
