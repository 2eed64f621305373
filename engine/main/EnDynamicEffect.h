// EnDynamicEffect: lights and other effects that act on subtrees: the nodes they affect and skip, kept consistent
// with EnNode in both directions; EnDynamicEffectState is the set of effects pushed down to a renderable object.
#pragma once

#include "engine/main/EnNode.h"

#include <initializer_list>

class EnDynamicEffect : public EnAVObject
{
    EN_DECLARE_RTTI(EnDynamicEffect)
    EN_DECLARE_STREAM

public:
    // Effect types 0-7 are lights (5-7 the point, directional and spot lights with a shadow generator); texture
    // effects are 8 and above.
    static constexpr u8 MAX_LIGHT_TYPE = 7;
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
    // With propagate, an attached shadow generator follows the switch (through the frame library's hook).
    void SetSwitch(bool b, bool bPropagate = false);
    u8 GetEffectType() const { return m_uType; }
    u32 GetIndex() const { return m_uIndex; }
    // The index number as the effect states sort it.
    i32 GetIndexNumber() const { return i32(m_uIndex); }
    u32 GetRevision() const { return m_uRevision; }
    void IncRevision(u32 uBy = 1) { m_uRevision += uBy; }
    // The renderer's record of this effect (the Direct3D 9 light entry); owned by the renderer, never cloned.
    void* GetRendererData() const { return m_pvRendererData; }
    void SetRendererData(void* pv) { m_pvRendererData = pv; }
    // What a dying effect calls so that the renderer drops its record; the renderer base installs it.
    using PurgeHook = void (*)(EnDynamicEffect* pkEffect);
    static void SetPurgeHook(PurgeHook pfnHook) { ms_pfnPurgeHook = pfnHook; }
    // A light's shadow generator, an EnShadowGenerator of the frame library; null when it casts no shadow.
    EnRefObject* GetShadowGenerator() const { return m_pkShadowGenerator; }
    // Not held. A generator raises a light code 2-4 to its shadow-casting variant 5-7; null lowers it back.
    void SetShadowGenerator(EnRefObject* pkGenerator);
    // Raises (2-4 to 5-7) or lowers (5-7 to 2-4) the light code; other codes stay.
    void SetShadowTypeCode(bool bShadowing);
    static constexpr u8 SHADOW_TYPE_OFFSET = 3;
    // What SetSwitch with propagate calls: the generator's SetActive (on, false, false).
    using ShadowSwitchHook = void (*)(EnRefObject* pkGenerator, bool bOn);
    static void SetShadowSwitchHook(ShadowSwitchHook pfnHook) { ms_pfnShadowSwitchHook = pfnHook; }
    // What a dying light calls so that its generator forgets it.
    using ShadowLightGoneHook = void (*)(EnRefObject* pkGenerator, EnDynamicEffect* pkLight);
    static void SetShadowLightGoneHook(ShadowLightGoneHook pfnHook) { ms_pfnShadowLightGoneHook = pfnHook; }

    void ProcessClone(EnCloningProcess& kProcess) override;

protected:
    void CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess);
    void SetEffectType(u8 uType) { m_uType = uType; }

    u8 m_uSwitch = 1;
    u8 m_uType = NO_TYPE;
    u32 m_uIndex;
    void* m_pvRendererData = nullptr;
    u32 m_uRevision = 1;
    // The frame library's EnShadowGenerator of a light (not held: the generator holds its light).
    EnRefObject* m_pkShadowGenerator = nullptr;
    EnPtrList<EnNode> m_kAffected;
    EnPtrList<EnNode> m_kUnaffected;
    static PurgeHook ms_pfnPurgeHook;
    static ShadowSwitchHook ms_pfnShadowSwitchHook;
    static ShadowLightGoneHook ms_pfnShadowLightGoneHook;
};

// The effects that act on one renderable object: lights sorted by index number, projected lights and shadows sorted
// the same way, one environment map and one fog map. The state holds no reference on its effects.
class EnDynamicEffectState : public EnRefObject
{
public:
    // One node of a list: two words from the engine allocator, owned by the state.
    struct ListItem
    {
        ListItem* m_pkNext;
        EnDynamicEffect* m_pkEffect;
    };

    EnDynamicEffectState() = default;
    EnDynamicEffectState(const EnDynamicEffectState&) = delete;
    EnDynamicEffectState& operator=(const EnDynamicEffectState&) = delete;
    ~EnDynamicEffectState() override;

    // A light goes to the light list; a texture effect by its texture type to its list or map slot (a map replaces
    // the held one), which sets the texture-effects byte. An effect of an index number already held is not added.
    void AddEffect(EnDynamicEffect* pkEffect);
    // The entry of the effect's index number goes; a map slot is cleared only when it holds this very effect. A
    // texture removal recomputes the byte. False when nothing was removed.
    bool RemoveEffect(EnDynamicEffect* pkEffect);
    // A new state (count 0) with copies of the lists (the same effects, in order), the maps and the byte.
    EnDynamicEffectState* Copy() const;

    // An empty source leaves the out list as it is; otherwise the out list becomes a node-for-node copy.
    static void CopyList(const ListItem* pkSource, ListItem*& pkOut);
    // Ascending by index number; an effect whose index is already listed is not added.
    static void InsertSorted(ListItem*& pkList, EnDynamicEffect* pkEffect);
    // Removes the entry with the effect's index number; false when none.
    static bool RemoveSorted(ListItem*& pkList, EnDynamicEffect* pkEffect);

    bool HasTextureEffects() const { return m_uHasTextureEffects != 0; }
    const ListItem* GetLightList() const { return m_pkLights; }
    const ListItem* GetProjectedLightList() const { return m_pkProjectedLights; }
    const ListItem* GetProjectedShadowList() const { return m_pkProjectedShadows; }
    EnDynamicEffect* GetEnvironmentMap() const { return m_pkEnvironmentMap; }
    EnDynamicEffect* GetFogMap() const { return m_pkFogMap; }

    // Over every list and both maps.
    bool Contains(const EnDynamicEffect* pkEffect) const;
    u32 GetEffectCount() const;
    // Calls the function with every effect: the lights, the projected lights and shadows, then the two maps.
    template <class Function>
    void ForEachEffect(Function kFunction) const
    {
        for (const ListItem* pkList : {m_pkLights, m_pkProjectedLights, m_pkProjectedShadows})
            for (const ListItem* pk = pkList; pk; pk = pk->m_pkNext)
                kFunction(pk->m_pkEffect);
        if (m_pkEnvironmentMap)
            kFunction(m_pkEnvironmentMap);
        if (m_pkFogMap)
            kFunction(m_pkFogMap);
    }

private:
    static void FreeList(ListItem*& pkList);
    void UpdateTextureEffectsFlag();

    u8 m_uHasTextureEffects = 0;
    ListItem* m_pkLights = nullptr;
    ListItem* m_pkProjectedLights = nullptr;
    ListItem* m_pkProjectedShadows = nullptr;
    EnDynamicEffect* m_pkEnvironmentMap = nullptr;
    EnDynamicEffect* m_pkFogMap = nullptr;
};
