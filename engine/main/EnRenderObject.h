// EnRenderObject: the base of everything drawn: it keeps the property and effect states pushed down to it, its
// active material index and a flag byte. Material instances arrive with the material library, which fills the
// material part of the stream; until then files keep their material names only as table strings.
#pragma once

#include "engine/main/EnDynamicEffect.h"

class EnRenderObject : public EnAVObject
{
    EN_DECLARE_RTTI(EnRenderObject)
    EN_DECLARE_STREAM

public:
    EnRenderObject();
    ~EnRenderObject() override;

    void UpdatePropertiesDownward(EnPropertyState* pkState) override;
    void UpdateEffectsDownward(EnDynamicEffectState* pkState) override;

    EnPropertyState* GetPropertyState() const { return m_spPropertyState; }
    EnDynamicEffectState* GetEffectState() const { return m_spEffectState; }
    void SetPropertyState(EnPropertyState* pk) { m_spPropertyState = pk; }
    void SetEffectState(EnDynamicEffectState* pk);
    i32 GetActiveMaterialIndex() const { return m_iActiveMaterial; }
    u8 GetRenderFlags() const { return m_uFlagByte; }
    void SetRenderFlags(u8 u) { m_uFlagByte = u; }

    void ProcessClone(EnCloningProcess& kProcess) override;

    // The common vertex-semantic names of mesh data streams, 0 to 29 (0 and 19 have none); interned while the main
    // library runs.
    static constexpr u32 SEMANTIC_COUNT = 30;
    static const char* GetCommonSemantic(u32 uIndex);
    static void InitSemanticNames();
    static void ShutdownSemanticNames();
    // Whether a loaded object without materials takes the renderer's default material.
    static void SetApplyDefaultMaterial(bool b);
    static bool GetApplyDefaultMaterial();

protected:
    void CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess);

    EnPointer<EnPropertyState> m_spPropertyState;
    EnPointer<EnDynamicEffectState> m_spEffectState;
    i32 m_iActiveMaterial = -1;
    u8 m_uFlagByte = 0;
};
