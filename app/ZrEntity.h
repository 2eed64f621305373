// ZrEntity: the object of the game world: a components target that lives in an activity, which updates it while it
// runs, and owns a link group for its members. Its scene object and the rest of its world come with later steps.
#pragma once

#include "app/ZrComponentsTarget.h"
#include "core/ZrRefPtr.h"

class ZrActivity;
class ZrLinkGroup;
class ZrSceneObject;
class ZrUpdateContext;

class ZrEntity : public ZrComponentsTarget
{
public:
    class Descriptor : public ZrComponentsTarget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    };

    ZrEntity();
    ~ZrEntity() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Before the last reference goes: every component is detached in bulk.
    void OnShutdown() override;

    // The level calls it before it adds the entity to an activity and ignores the result.
    virtual bool PrepareLevelAttach();
    // Registers with the level's gameplay interpreter and activates every component; false when refused.
    virtual bool AttachToLevel();
    // Deactivates every component with the value, then unregisters from the interpreter.
    virtual bool DetachFromLevel(bool value);
    // Empty here; kinds of entity add their per-step work.
    virtual void OnUpdate(ZrUpdateContext& context);

    // The activity's per-step call: the components' pass, OnUpdate, then the scene object's update.
    void Update(ZrUpdateContext& context);
    // Called by the activity that takes (gives up) the entity.
    bool AttachToActivity(ZrActivity* activity);
    bool DetachFromActivity(bool value);

    ZrActivity* GetActivity() const { return m_pActivity; }
    bool IsRunning() const { return m_bRunning; }
    void SetRunning(bool running) { m_bRunning = running; }
    ZrLinkGroup* GetLinkGroup() const { return m_kLinkGroup.Get(); }

    // Takes the scene object (and gives it this entity); null is refused (logged).
    bool SetSceneObject(ZrSceneObject* object);
    ZrSceneObject* GetSceneObject() const { return m_kSceneObject.Get(); }

    // The object when it is an entity, else null.
    static ZrEntity* DynamicCast(ZrObject* object);

private:
    ZrActivity* m_pActivity = nullptr;
    ZrRefPtr<ZrLinkGroup> m_kLinkGroup;
    bool m_bRunning = true;
    ZrRefPtr<ZrSceneObject> m_kSceneObject;
};
