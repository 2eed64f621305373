// ZrPhysicsObjectsComponent: the entity component that holds the physics objects bound to its entity's scene graph
// (rigid actors tied to its nodes), finds them by class, name or tag, and moves the actors to the same-named nodes
// when the entity changes its scene object.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "physics/ZrPhysicsObject.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrComponentsTarget;
class ZrEntity;
class ZrRttiVirtualClass;
class ZrSceneObject;

class ZrPhysicsObjectsComponent : public ZrEntityComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ZrPhysicsObjectsComponent() = default;
    // Held actors that still name the entity forget it: the entity may go before them.
    ~ZrPhysicsObjectsComponent() override;

    // The entity's component, or null.
    static ZrPhysicsObjectsComponent* FindIn(const ZrComponentsTarget* entity);

    bool OnTargetAttach() override;
    // Not bulk: every held actor is untied first (which takes it out of here), other objects removed.
    bool OnTargetDetach(bool bulk) override;
    // Each held actor tied to a node goes to the new graph's node of the same name when there is one.
    bool OnSceneObjectChanged(ZrSceneObject* sceneObject) override;

    // False when an object of the same id is held (attach) or none is (detach).
    bool AttachPhysicsObject(ZrPhysicsObject* object);
    bool DetachPhysicsObject(ZrPhysicsObject* object);
    u32 GetPhysicsObjectCount() const { return u32(m_kObjects.size()); }
    ZrPhysicsObject* GetPhysicsObject(u32 index) const
    {
        return index < m_kObjects.size() ? m_kObjects[index].Get() : nullptr;
    }
    // The first held object (in attach order) of the class or one derived from it, of the name (same bytes), or
    // holding the tag.
    ZrPhysicsObject* GetPhysicsObjectByRtti(const ZrRttiVirtualClass* type) const;
    ZrPhysicsObject* GetPhysicsObjectByName(const ZrStringBase8& name) const;
    ZrPhysicsObject* GetPhysicsObjectByTag(ZrLabel8 tag) const;

private:
    ZrEntity* OwnerEntity() const;

    // In attach order, so that lookups and moves never depend on addresses.
    std::vector<ZrRefPtr<ZrPhysicsObject>> m_kObjects;
    ZrEntity* m_pEntity = nullptr; // the owner while attached; not counted
};
