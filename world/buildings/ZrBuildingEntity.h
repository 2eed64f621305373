// ZrBuildingEntity: a building of the club grounds, the building's face towards the rest of the game: it answers
// whether the building is open (from its model's state), takes requests to open, close or enter it and announces each
// one with ZR_GAME_BUILDING_STATE_CHANGED_EVENT, and keeps its internal objects: the level objects its description
// names as inside it, linked when the level resolves names and hidden while the building is closed. A light attached
// to its model lights the model's interiors as well.
#pragma once

#include "app/ZrEntity.h"
#include "core/ZrMutex.h"

#include <list>
#include <map>
#include <memory>
#include <vector>

class ZrBuildingModel;
class ZrLevel;
class ZrEventMessage;

class ZrBuildingEntity : public ZrEntity
{
public:
    enum EOpenState : u32
    {
        OPEN_STATE_CLOSED = 0,
        OPEN_STATE_OPEN = 1,
        OPEN_STATE_INSIDE = 2,
    };

    // The names of the internal objects, one "internal" child with an "id" each.
    class Descriptor : public ZrEntity::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 Prop_GetNumInternalObject() const { return u32(m_kInternalObjects.size()); }
        // New names are empty.
        void Prop_SetNumInternalObject(u32 count) { m_kInternalObjects.resize(count); }
        // An index at or past the count is refused: the getter answers an empty name, the setter changes nothing.
        ZrString8 Prop_GetInternalObject(u32 index) const;
        void Prop_SetInternalObject(const ZrString8& name, u32 index);

        std::vector<ZrString8, ZrScriptStlAllocator<ZrString8>> m_kInternalObjects;
    };
    // Shows or hides every internal object in a visibility context.
    struct VisibilityVisitor
    {
        bool m_bVisible;
        u8 m_uContext;
    };
    using InternalObjectCallback = bool (*)(ZrSceneObject* object, u32 user);
    // What a building group registers to follow the building into and out of the level; the flag is the one the
    // building's own detach was given.
    class GroupListener
    {
    public:
        virtual ~GroupListener() = default;
        virtual void OnAttached() = 0;
        virtual void OnDetached(u32 flag) = 0;
    };

    ZrBuildingEntity();
    ~ZrBuildingEntity() override;
    // The effect listener leaves the old model and joins the new one.
    bool SetSceneObject(ZrSceneObject* object) override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    // The object when it is a building entity (or a subclass); null otherwise.
    static ZrBuildingEntity* DynamicCast(ZrObject* object);
    static ZrBuildingEntity* DynamicCast(const ZrEventMessage& message);
    // The level's object of that name when it is a building: a building is found by its own name, not by its
    // model's. Null without a level, a name or such a building.
    static ZrBuildingEntity* FindInLevel(const ZrLevel* level, const ZrString8& name);

    // The scene object when it is a building model; null otherwise.
    ZrBuildingModel* GetBuildingModel() const;
    // 1 while the model opens or is open, 2 inside, 0 otherwise (also without a model).
    u32 GetOpenState() const;
    bool IsBuildingOpen() const { return GetOpenState() == OPEN_STATE_OPEN; }
    // Mode 0 close, 1 open, 2 enter: the model's requested state (any other mode writes none), then the state event
    // with the mode, posted even without a model.
    void SetOpenState(u32 mode);
    void SetBuildingOpen(bool open) { SetOpenState(open ? OPEN_STATE_OPEN : OPEN_STATE_CLOSED); }
    // True from construction and whenever the building is told to close; its address is read by the sound.
    const bool* GetClosedFlag() const { return &m_bClosed; }

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The entity's initialisation, then the scene object must be a building model ("Expected a %1, found a %2"
    // otherwise); the internal objects are emptied and their names handed to the level's link provider.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;

    // False with one warning when the object is already inside (or null). A closed building hides it at once in the
    // building visibility context.
    bool AttachInternalObject(ZrSceneObject* object);
    // False with one warning when the object is not inside; otherwise it is shown again in the building context.
    bool DetachInternalObject(ZrSceneObject* object);
    bool IsInternalObject(const ZrSceneObject* object) const;
    u32 GetInternalObjectCount() const;
    // Visits a copy of the internal objects taken under the lock, so a visit may attach or detach; true when every
    // visit answered true, stopping at the first false.
    bool ForEachInternalObject(const VisibilityVisitor& visitor);
    // Hands the building to the part component of every internal entity that has none yet: a level links its
    // names before its entities take their components, so the link alone finds none.
    void AdoptPartComponents();
    bool ForEachInternalObject(InternalObjectCallback callback, u32 user);

    // The base's attach (detach), then every group listener, in registration order. Main thread only.
    bool AttachToLevel() override;
    bool DetachFromLevel(bool value) override;
    // False when the listener is null or already registered (removing: not registered).
    bool AddGroupListener(GroupListener* listener);
    bool RemoveGroupListener(GroupListener* listener);
    u32 GetGroupListenerCount() const { return u32(m_kGroupListeners.size()); }

private:
    class EffectListener;

    std::vector<ZrRefPtr<ZrSceneObject>> CopyInternalObjects() const;

    bool m_bClosed = true;
    // Keyed by object id, so visits follow the objects' creation order.
    std::map<u32, ZrRefPtr<ZrSceneObject>> m_kInternalObjects;
    mutable ZrRecursiveLock m_kInternalLock;
    // Lights attached to the model light its interiors and its parts' interiors too.
    std::unique_ptr<EffectListener> m_pEffectListener;
    // Not owned: each building group removes its own before it goes.
    std::list<GroupListener*> m_kGroupListeners;
};
