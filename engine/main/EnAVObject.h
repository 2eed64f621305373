// EnAVObject: everything with a place in the scene graph: local and world transforms, world bound, properties, an
// optional collision object and the update protocol (downward, selective, rigid and upward passes).
#pragma once

#include "engine/main/EnBound.h"
#include "engine/main/EnPointerList.h"
#include "engine/main/EnProperty.h"

class EnNode;
class EnCullingProcess;
class EnUpdateProcess;
class EnDynamicEffectState;

class EnAVObject : public EnObjectNET
{
    EN_DECLARE_RTTI(EnAVObject)
    EN_DECLARE_STREAM

public:
    enum : u16
    {
        FLAG_APP_CULLED = 0x0001,
        FLAG_SELECTIVE_UPDATE = 0x0002,
        FLAG_SELECTIVE_TRANSFORMS = 0x0004,
        FLAG_SELECTIVE_PROPERTY_CONTROLLERS = 0x0008,
        FLAG_SELECTIVE_RIGID = 0x0010,
        FLAG_NO_SORT = 0x0040,
        FLAG_FORCE_TRANSFORMS = 0x0080,
        FLAG_IS_NODE = 0x0100,
    };

    EnAVObject();
    ~EnAVObject() override;

    //-----------------------------------------------------------------------------
    // update
    //-----------------------------------------------------------------------------
    virtual void UpdateControllers(f32 fTime);
    virtual void UpdateNodeBound() {}
    // This object when the handle is non-null and is its name.
    virtual EnAVObject* GetObjectByName(const EnFixedString& kName);
    virtual void CollectObjectsOfExactType(const EnRTTI* pkRTTI, EnPtrList<EnAVObject>& kList);
    virtual void SetSelectiveUpdateFlags(bool& bSelective, bool bTransforms, bool& bRigid);
    virtual void UpdateDownwardPass(EnUpdateProcess& kProcess);
    virtual void UpdateSelectedDownwardPass(EnUpdateProcess& kProcess);
    virtual void UpdateRigidDownwardPass(EnUpdateProcess& kProcess);
    virtual void UpdatePropertiesDownward(EnPropertyState*) {}
    virtual void UpdateEffectsDownward(EnDynamicEffectState*) {}
    virtual void UpdateWorldData();
    virtual void UpdateWorldBound() {}
    virtual void OnVisible(EnCullingProcess&) {}
    virtual void PurgeRendererData() {}

    // Uses the process-wide default update process; nothing when none is installed.
    void Update(f32 fTime, bool bUpdateControllers = true);
    void UpdateWithProcess(EnUpdateProcess& kProcess);
    void UpdateSelectedWithProcess(EnUpdateProcess& kProcess);
    static void SetDefaultUpdateProcess(EnUpdateProcess* pkProcess);
    static EnUpdateProcess* GetDefaultUpdateProcess();
    void UpdateProperties();
    void UpdateEffects();
    void UpdateObjectControllers(f32 fTime, bool bProperties);

    //-----------------------------------------------------------------------------
    // properties
    //-----------------------------------------------------------------------------
    // At the head of the list: the newest property comes first; duplicates of a type are kept.
    void AddProperty(EnProperty* pkProperty);
    EnProperty* GetProperty(u32 uType) const;
    EnPointer<EnProperty> RemoveProperty(u32 uType);
    // The first entry that holds this very property (by identity, not type) goes with the list's reference.
    void DetachProperty(EnProperty* pkProperty);
    void RemoveAllProperties() { m_kProperties.RemoveAll(); }
    EnPointerList<EnProperty>& GetPropertyList() { return m_kProperties; }
    // Hints for a walk that reads this object soon (a save's registration): the lines it reads of a scene object, its
    // first bytes (class, name, extra data list, flags) and its property list, without reading them.
    void PrefetchRegistrationLines() const
    {
        __builtin_prefetch(this);
        __builtin_prefetch(&m_uFlags);
        __builtin_prefetch(&m_kProperties);
        __builtin_prefetch(&m_spCollisionObject);
    }
    // As PrefetchExtraDataList and PrefetchExtraData: the property list's first entry once the list's line is in,
    // then the first property once that entry is in.
    void PrefetchPropertyList() const
    {
        if (auto* pkNode = m_kProperties.GetHeadPos())
            __builtin_prefetch(pkNode);
    }
    void PrefetchFirstProperty() const
    {
        if (auto* pkNode = m_kProperties.GetHeadPos())
            __builtin_prefetch(pkNode->m_pkElement);
    }
    // The state with this object's properties written into it (walking head to tail); a copy first when asked.
    EnPointer<EnPropertyState> MergeLocalProperties(EnPropertyState* pkState, bool bCopy);
    bool HasPropertyControllers() const;

    //-----------------------------------------------------------------------------
    // place in the graph
    //-----------------------------------------------------------------------------
    void AttachParent(EnNode* pkParent);
    void SetParentPointer(EnNode* pkParent);
    // How often a parent was set or cleared on the calling thread: a loader compares the change over its load with
    // the attaches it noted itself, to learn whether anything else moved a node.
    static u32 GetParentChangeCount();
    EnNode* GetParent() const { return m_pkParent; }
    void SetCollisionObject(EnObject* pkObject) { m_spCollisionObject = pkObject; }
    EnObject* GetCollisionObject() const { return m_spCollisionObject; }
    // Hands the object to the culling process unless the application culled it.
    void Cull(EnCullingProcess& kProcess);

    //-----------------------------------------------------------------------------
    // accessors
    //-----------------------------------------------------------------------------
    const EnMatrix3& GetRotate() const { return m_kLocal.m_kRotate; }
    void SetRotate(const EnMatrix3& k) { m_kLocal.m_kRotate = k; }
    const EnPoint3& GetTranslate() const { return m_kLocal.m_kTranslate; }
    void SetTranslate(const EnPoint3& k) { m_kLocal.m_kTranslate = k; }
    f32 GetScale() const { return m_kLocal.m_fScale; }
    void SetScale(f32 f) { m_kLocal.m_fScale = f; }
    const EnTransform& GetLocalTransform() const { return m_kLocal; }
    void SetLocalTransform(const EnTransform& k) { m_kLocal = k; }
    const EnTransform& GetWorldTransform() const { return m_kWorld; }
    void SetWorldTransform(const EnTransform& k) { m_kWorld = k; }
    const EnPoint3& GetWorldTranslate() const { return m_kWorld.m_kTranslate; }
    const EnMatrix3& GetWorldRotate() const { return m_kWorld.m_kRotate; }
    f32 GetWorldScale() const { return m_kWorld.m_fScale; }
    const EnBound& GetWorldBound() const { return m_kWorldBound; }
    void SetWorldBound(const EnBound& k) { m_kWorldBound = k; }
    u16 GetFlags() const { return m_uFlags; }
    void SetFlags(u16 uFlags) { m_uFlags = uFlags; }
    bool GetFlag(u16 uMask) const { return (m_uFlags & uMask) != 0; }
    void SetFlag(u16 uMask, bool b) { m_uFlags = u16(b ? (m_uFlags | uMask) : (m_uFlags & ~uMask)); }
    bool GetAppCulled() const { return GetFlag(FLAG_APP_CULLED); }
    void SetAppCulled(bool b) { SetFlag(FLAG_APP_CULLED, b); }
    // Set on an object and its ancestors when a dynamic effect joins or leaves it, so whoever renders a graph can
    // propagate effects only for roots that changed. Kept out of the flag word: that word is streamed.
    bool GetEffectsChanged() const { return m_bEffectsChanged; }
    void SetEffectsChanged(bool b) { m_bEffectsChanged = b; }
    void MarkEffectsChanged();

    void ProcessClone(EnCloningProcess& kProcess) override;
    // The mesh library's copy into an existing object that shares this object's properties.
    void CopyMembersSharingProperties(EnAVObject* pkTarget, EnCloningProcess& kProcess);

protected:
    void CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess);
    bool HasTransformController() const;

    u16 m_uFlags = FLAG_SELECTIVE_RIGID;
    bool m_bEffectsChanged = false;
    EnNode* m_pkParent = nullptr; // the parent holds the reference
    EnBound m_kWorldBound;
    EnTransform m_kLocal;
    EnTransform m_kWorld;
    EnPointerList<EnProperty> m_kProperties;
    EnPointer<EnObject> m_spCollisionObject;
};
