// EnShadowGenerator: turns one light into a shadow caster: its technique, per-light settings (biases, automatic
// near/far/extent, map size), two exclusion lists (nodes whose subtrees cast no shadow from it and nodes whose
// subtrees receive none) and the callbacks through which the active click generator keeps and finds its shadow
// maps. Generators are engine objects, saved with scenes and registered with the shadow manager.
#pragma once

#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnPointerList.h"

class EnPropertyState;
class EnShadowMap;
class EnShadowTechnique;

class EnShadowGenerator : public EnObject
{
public:
    static constexpr EnRTTI ms_RTTI{"EnShadowGenerator", &EnClassRecords::EnObject};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    EN_DECLARE_STREAM

public:
    enum : u16
    {
        FLAG_DIRTY = 0x0001,
        FLAG_SETTINGS_CHANGED = 0x0002,
        FLAG_STATIC = 0x0004,
        FLAG_ACTIVE = 0x0008,
        FLAG_RENDER_BACKFACES = 0x0010,
        FLAG_STRICT_SIZE = 0x0020,
        FLAG_AUTO_NEAR = 0x0040,
        FLAG_AUTO_FAR = 0x0080,
        FLAG_AUTO_EXTENT = 0x0100,
        FLAG_AUTO_POSITION = 0x0200,
        FLAGS_AUTOMATIC = 0x03C0,
    };
    static constexpr u16 DEFAULT_FLAGS = 0x03DB;
    static constexpr u16 DEFAULT_LIGHT_FLAGS = 0x03D3;
    static constexpr u16 DEFAULT_SIZE_HINT = 1024;
    // Face argument meaning any face.
    static constexpr u8 ANY_FACE = 255;
    // Object-constant ids answered by the default shader-constant getter.
    static constexpr u32 CONSTANT_SHADOW_BIAS = 28;
    static constexpr u32 CONSTANT_SHADOW_SLOPE_BIAS = 29;
    static constexpr u32 CONSTANT_VSM_POWER_EPSILON = 30;
    // Light index of a type code: 0 directional, 1 point, 2 spot, 3 none.
    static u32 GetLightIndex(u8 uTypeCode);

    // The table a click generator's prepare operation fills.
    struct Callbacks
    {
        EnShadowMap* (*m_pfnGetOwnedMap)(EnShadowGenerator*, void* pvContext, u8 uFace) = nullptr;
        bool (*m_pfnAssignMap)(EnShadowGenerator*, void* pvContext, EnShadowMap*, u8 uFace) = nullptr;
        void* (*m_pfnGetSlotMap)(EnShadowGenerator*, u32 uSlot, void* pvContext, u8 uFace) = nullptr;
        EnShadowMap* (*m_pfnGetMapByIndex)(EnShadowGenerator*, u32 uIndex) = nullptr;
        u32 (*m_pfnGetMapCount)(EnShadowGenerator*) = nullptr;
        void* m_pvSpare = nullptr;
        bool (*m_pfnGetShaderConstant)(void* pvOut, u32 uSize, EnShadowGenerator*, u32 uConstantId,
                                       const EnPropertyState* pkState) = nullptr;
        void (*m_pfnReleaseAll)(EnShadowGenerator*) = nullptr;
    };

    EnShadowGenerator();
    explicit EnShadowGenerator(EnDynamicEffect* pkLight);
    ~EnShadowGenerator() override;
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);

    //-----------------------------------------------------------------------------
    // activity
    //-----------------------------------------------------------------------------
    // False without a light, when activating a switched-off light, without a manager or when the manager has its
    // maximum active; the light's type code follows the resulting state.
    bool SetActive(bool bActive, bool bUpdateRenderState, bool bKeepShadowMaps);
    bool GetActive() const { return (m_uFlags & FLAG_ACTIVE) != 0; }

    //-----------------------------------------------------------------------------
    // maps
    //-----------------------------------------------------------------------------
    void MarkShadowMapsDirty();
    bool GetShadowMapsDirty() const { return GetFlag(FLAG_DIRTY); }
    // Whether a map still needs rendering; clears the dirty flag when none does.
    bool NeedsShadowMapRender();
    // False when inactive; takes the map out of the manager's available list (at the position when given).
    bool AssignShadowMap(EnShadowMap* pkMap, void* pvContext, void* pvListPosition, u8 uFace);
    void ReleaseAllShadowMaps();
    u32 GetShadowMapCount() const;
    EnShadowMap* GetShadowMap(u32 uIndex);
    EnShadowMap* GetOwnedShadowMap(void* pvContext, u8 uFace);
    bool HasShadowMap() const { return GetShadowMapCount() > 0; }
    // Every receiver's render objects rebuild their shaders (with or without this shadow).
    void MarkReceiversForMaterialUpdate();
    bool GetShaderConstant(void* pvOut, u32 uSize, u32 uConstantId, const EnPropertyState* pkState);
    // The default getter: the biases and the VSM power and epsilon.
    static bool DefaultGetShaderConstant(void* pvOut, u32 uSize, EnShadowGenerator* pkGenerator, u32 uConstantId,
                                         const EnPropertyState* pkState);

    //-----------------------------------------------------------------------------
    // exclusions
    //-----------------------------------------------------------------------------
    // Plain node pointers: the owners of the nodes take them out before the nodes go.
    EnPtrList<EnNode>& GetUnaffectedCasterNodeList() { return m_kUnaffectedCasters; }
    EnPtrList<EnNode>& GetUnaffectedReceiverNodeList() { return m_kUnaffectedReceivers; }
    static bool Contains(const EnPtrList<EnNode>& kList, const EnNode* pkNode);
    // False when already listed.
    bool AttachUnaffectedCasterNode(EnNode* pkNode);
    bool AttachUnaffectedReceiverNode(EnNode* pkNode);
    // True when the object lies under a node of the unaffected-receiver list.
    bool IsUnaffectedReceiver(const EnAVObject* pkObject) const;

    //-----------------------------------------------------------------------------
    // settings
    //-----------------------------------------------------------------------------
    static EnShadowGenerator* GetFromEffect(const EnDynamicEffect* pkEffect);
    EnDynamicEffect* GetAssignedLight() const { return m_pkLight; }
    // Not held (the light holds the generator); registration tells the light.
    void SetAssignedLight(EnDynamicEffect* pkLight) { m_pkLight = pkLight; }
    EnShadowTechnique* GetShadowTechnique() const { return m_pkTechnique; }
    void SetShadowTechnique(EnShadowTechnique* pkTechnique) { m_pkTechnique = pkTechnique; }
    bool IsDefaultDepthBias() const;
    u16 GetFlags() const { return m_uFlags; }
    bool GetFlag(u16 u) const { return (m_uFlags & u) != 0; }
    void SetFlag(u16 u, bool b) { m_uFlags = u16(b ? (m_uFlags | u) : (m_uFlags & ~u)); }
    bool GetStatic() const { return GetFlag(FLAG_STATIC); }
    void SetStatic(bool b) { SetFlag(FLAG_STATIC, b); }
    bool GetRenderBackfaces() const { return GetFlag(FLAG_RENDER_BACKFACES); }
    f32 GetDepthBias() const { return m_fDepthBias; }
    void SetDepthBias(f32 f) { m_fDepthBias = f; }
    f32 GetSlopeBias() const { return m_fSlopeBias; }
    void SetSlopeBias(f32 f) { m_fSlopeBias = f; }
    f32 GetNearDistance() const { return m_fNear; }
    void SetNearDistance(f32 f) { m_fNear = f; }
    f32 GetFarDistance() const { return m_fFar; }
    void SetFarDistance(f32 f) { m_fFar = f; }
    f32 GetDirectionalExtent() const { return m_fExtent; }
    void SetDirectionalExtent(f32 f) { m_fExtent = f; }
    u16 GetSizeHint() const { return m_uSizeHint; }
    void SetSizeHint(u16 u) { m_uSizeHint = u; }
    Callbacks& GetCallbacks() { return m_kCallbacks; }
    void* GetOwnerData() const { return m_pvOwnerData; }
    void SetOwnerData(void* pv) { m_pvOwnerData = pv; }

    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void ProcessClone(EnCloningProcess& kProcess) override;

private:
    u16 m_uFlags = DEFAULT_FLAGS;
    EnShadowTechnique* m_pkTechnique = nullptr;
    EnPtrList<EnNode> m_kUnaffectedCasters;
    EnPtrList<EnNode> m_kUnaffectedReceivers;
    Callbacks m_kCallbacks;
    EnDynamicEffect* m_pkLight = nullptr;
    void* m_pvOwnerData = nullptr;
    f32 m_fDepthBias = 0.0f;
    f32 m_fSlopeBias = 0.0f;
    f32 m_fNear = 0.0f;
    f32 m_fFar = 0.0f;
    f32 m_fExtent = 0.0f;
    u16 m_uSizeHint = DEFAULT_SIZE_HINT;
    // Loading: the technique's name until linking.
    EnFixedString m_kLoadedTechnique;
};
