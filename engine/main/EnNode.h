// EnNode: the interior node of the scene graph: an indexed array of children whose slots stay stable, the dynamic
// effects that apply to its subtree, and the recursive update, push-down and culling visits.
#pragma once

#include "engine/main/EnAVObject.h"

class EnDynamicEffect;
class EnDynamicEffectState;

class EnNode : public EnAVObject
{
    EN_DECLARE_RTTI(EnNode)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    explicit EnNode(u32 uChildCapacity = 0);
    ~EnNode() override;

    void UpdateControllers(f32 fTime) override;
    void UpdateNodeBound() override;
    EnAVObject* GetObjectByName(const EnFixedString& kName) override;
    void CollectObjectsOfExactType(const EnRTTI* pkRTTI, EnPtrList<EnAVObject>& kList) override;
    void SetSelectiveUpdateFlags(bool& bSelective, bool bTransforms, bool& bRigid) override;
    void UpdateDownwardPass(EnUpdateProcess& kProcess) override;
    void UpdateSelectedDownwardPass(EnUpdateProcess& kProcess) override;
    void UpdateRigidDownwardPass(EnUpdateProcess& kProcess) override;
    void UpdatePropertiesDownward(EnPropertyState* pkState) override;
    void UpdateEffectsDownward(EnDynamicEffectState* pkState) override;
    void UpdateWorldBound() override;
    void OnVisible(EnCullingProcess& kProcess) override;
    void PurgeRendererData() override;

    // Leaves any previous parent; stored in the lowest empty slot with bFirstFree, else appended.
    virtual void AttachChild(EnAVObject* pkChild, bool bFirstFree = false);
    // The slot is emptied (the used size shrinks only for the last slot); null when not a child.
    virtual EnPointer<EnAVObject> DetachChild(EnAVObject* pkChild);
    virtual EnPointer<EnAVObject> DetachChildAt(u32 uIndex);
    // Replaces the slot and answers the previous occupant; beyond the used size the array grows and null is answered.
    virtual EnPointer<EnAVObject> SetAt(u32 uIndex, EnAVObject* pkChild);
    virtual bool GrowChildArray(u32 uCount);
    // Every child leaves (parent cleared, reference dropped); the slots stay.
    void DetachAllChildren();
    virtual void UpdateUpwardPass();

    void AttachEffect(EnDynamicEffect* pkEffect);
    void DetachEffect(EnDynamicEffect* pkEffect);
    void DetachAllEffects();
    EnPtrList<EnDynamicEffect>& GetEffectList() { return m_kEffects; }

    // The property state of the parent chain with this node's properties merged in (no copy).
    EnPointer<EnPropertyState> PushLocalProperties();
    EnPointer<EnDynamicEffectState> PushLocalEffects(EnDynamicEffectState* pkState, bool bCopy);
    // The effect state built along the parent chain (null at a root without effects).
    EnPointer<EnDynamicEffectState> GetEffectState();

    u32 GetArrayCount() const { return m_kChildren.GetSize(); }
    u32 GetChildCount() const { return m_kChildren.GetEffectiveSize(); }
    u32 GetChildCapacity() const { return m_kChildren.GetCapacity(); }
    EnAVObject* GetAt(u32 uIndex) const { return m_kChildren.GetAt(uIndex); }
    const EnBound& GetModelBound() const { return m_kModelBound; }

    void PostLinkObject(EnStream& kStream) override;
    static EnObject* CreateObject(const char* const*, u32);

protected:
    void MergeChildBounds();

    EnObjectArray<EnAVObject> m_kChildren;
    EnPtrList<EnDynamicEffect> m_kEffects;
    EnBound m_kModelBound;

private:
    // The registration walk's hints for a child it visits soon, a step apart each (see RegisterStreamables).
    void PrefetchChildLines(const EnAVObject* pkChild) const;
    void PrefetchChildLinks(const EnAVObject* pkChild, const EnStream& kStream) const;
    static void PrefetchChildTargets(const EnAVObject* pkChild);
};
