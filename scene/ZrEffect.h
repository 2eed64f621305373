// ZrEffect: a scene object that affects others (lights, texture and environment effects): it attaches itself to
// scene objects, which then call its node operations; kinds of effect override AttachAffectedNode and
// DetachAffectedNode. Every attach and detach holds the process-wide recursive effects lock, since the scene-file
// load job attaches from a worker.
#pragma once

#include "core/ZrMutex.h"
#include "scene/ZrSceneObject.h"

#include <unordered_map>

class ZrEffect : public ZrSceneObject
{
public:
    // The names of the objects to affect, as authored ("affected" children with an "id").
    class Descriptor : public ZrSceneObject::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        // An index at or past the count is refused: the getter answers an empty name, the setter changes nothing.
        ZrString8 Prop_GetAffected(u32 index) const;
        void Prop_SetAffected(const ZrString8& name, u32 index);
        u32 Prop_GetNumAffected() const { return u32(m_aAffected.size()); }
        void Prop_SetNumAffected(u32 count) { m_aAffected.resize(count); }

        std::vector<ZrString8, ZrScriptStlAllocator<ZrString8>> m_aAffected;
    };

    ZrEffect();
    ~ZrEffect() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The scene object's initialisation; then everything is detached and the affected names are linked once the
    // scene resolves them: an entity gives its scene object, a scene object itself, a scene-graph node its node.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;

    virtual bool AttachAffectedNode(ZrSceneGraphNode*) { return true; }
    virtual bool DetachAffectedNode(ZrSceneGraphNode*) { return true; }
    // Refused (logged) for itself and for an object it already affects; the object must accept the effect.
    virtual bool AttachAffectedObject(ZrSceneObject* object);
    // Refused (logged) for itself and for an object it does not affect.
    virtual bool DetachAffectedObject(ZrSceneObject* object);
    virtual void DetachAllAffected();
    // Both read under the effects lock (workers attach).
    u32 GetAffectedObjectCount() const;
    bool IsAffectedObject(const ZrSceneObject* object) const;

    // The effects lock, made by the scene module's start and destroyed by its stop; entering without it (a tool
    // that never started the module) does nothing.
    static void CreateStatic();
    static void DestroyStatic();
    static void EnterLock();
    static void LeaveLock();
    static ZrRecursiveLock* GetLock() { return s_pLock; }

    // Holds the effects lock for one scope.
    class LockScope
    {
    public:
        LockScope() { EnterLock(); }
        ~LockScope() { LeaveLock(); }
        LockScope(const LockScope&) = delete;
        LockScope& operator=(const LockScope&) = delete;
    };

private:
    // By object id; the entries are not held.
    std::unordered_map<u32, ZrSceneObject*> m_kObjects;

    static ZrRecursiveLock* s_pLock;
};
