// EnDynamicEffect: lights and other effects that act on subtrees: the nodes they affect and skip, kept consistent
// with EnNode in both directions; EnDynamicEffectState is the set of effects pushed down to a renderable object.
#pragma once

#include "engine/main/EnNode.h"

class EnDynamicEffect : public EnAVObject
{
    EN_DECLARE_RTTI(EnDynamicEffect)
    EN_DECLARE_STREAM

public:
    // Light types 0-4 go to a state's light list.
    static constexpr u8 MAX_LIGHT_TYPE = 4;
    static constexpr u8 NO_TYPE = 255;

    EnDynamicEffect();
    ~EnDynamicEffect() override;

    void AttachAffectedNode(EnNode* pkNode);
    void DetachAffectedNode(EnNode* pkNode);
    void AttachUnaffectedNode(EnNode* pkNode);
    void DetachUnaffectedNode(EnNode* pkNode);
    bool IsUnaffectedNode(const EnNode* pkNode) const;
    bool IsAffectedNode(const EnNode* pkNode) const;
    void DetachAllAffectedNodes();
    void DetachAllUnaffectedNodes();
    EnPtrList<EnNode>& GetAffectedNodes() { return m_kAffected; }
    EnPtrList<EnNode>& GetUnaffectedNodes() { return m_kUnaffected; }

    bool GetSwitch() const { return m_uSwitch != 0; }
    void SetSwitch(bool b) { m_uSwitch = b ? 1 : 0; }
    u8 GetEffectType() const { return m_uType; }
    u32 GetIndex() const { return m_uIndex; }
    u32 GetRevision() const { return m_uRevision; }
    void IncRevision(u32 uBy = 1) { m_uRevision += uBy; }

    void ProcessClone(EnCloningProcess& kProcess) override;

protected:
    void CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess);
    void SetEffectType(u8 uType) { m_uType = uType; }

    u8 m_uSwitch = 1;
    u8 m_uType = NO_TYPE;
    u32 m_uIndex;
    void* m_pvUser = nullptr;
    u32 m_uRevision = 1;
    void* m_pvShadowGenerator = nullptr; // shadow generators arrive with the frame renderer
    EnPtrList<EnNode> m_kAffected;
    EnPtrList<EnNode> m_kUnaffected;
};

class EnDynamicEffectState : public EnRefObject
{
public:
    EnDynamicEffectState() = default;
    EnDynamicEffectState(const EnDynamicEffectState& k);
    ~EnDynamicEffectState() override;

    // Lights to the light list, every other effect to the other list; an effect already held is not added again.
    void AddEffect(EnDynamicEffect* pkEffect);
    bool RemoveEffect(EnDynamicEffect* pkEffect);
    bool Contains(const EnDynamicEffect* pkEffect) const;
    u32 GetEffectCount() const { return m_kLights.GetCount() + m_kOthers.GetCount(); }
    EnPtrList<EnDynamicEffect>& GetLights() { return m_kLights; }
    EnPtrList<EnDynamicEffect>& GetOthers() { return m_kOthers; }

private:
    EnPtrList<EnDynamicEffect> m_kLights;
    EnPtrList<EnDynamicEffect> m_kOthers;
};
