// EnTextureEffect: a dynamic effect that projects a texture onto what it affects (projected light or shadow,
// environment or fog map); it keeps the projection in model space and derives the world projection and clipping
// plane at every world update.
#pragma once

#include "engine/main/EnBound.h"
#include "engine/main/EnDynamicEffect.h"

class EnTextureEffect : public EnDynamicEffect
{
    EN_DECLARE_RTTI(EnTextureEffect)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    enum ETextureType : u32
    {
        PROJECTED_LIGHT = 0,
        PROJECTED_SHADOW = 1,
        ENVIRONMENT_MAP = 2,
        FOG_MAP = 3,
        TEXTURE_TYPE_MAX = 4,
    };
    enum ECoordGenType : u32
    {
        WORLD_PARALLEL = 0,
        WORLD_PERSPECTIVE = 1,
        SPHERE_MAP = 2,
        SPECULAR_CUBE_MAP = 3,
        DIFFUSE_CUBE_MAP = 4,
    };
    static constexpr u8 EFFECT_TYPE = 8;

    EnTextureEffect();

    void UpdateWorldData() override;
    // The world projection and plane from the model ones and the world transform; the revision grows by one.
    void UpdateProjections();

    const EnMatrix3& GetModelProjectionMatrix() const { return m_kModelProjMat; }
    void SetModelProjectionMatrix(const EnMatrix3& k) { m_kModelProjMat = k; }
    const EnPoint3& GetModelProjectionTranslation() const { return m_kModelProjTrans; }
    void SetModelProjectionTranslation(const EnPoint3& k) { m_kModelProjTrans = k; }
    const EnMatrix3& GetWorldProjectionMatrix() const { return m_kWorldProjMat; }
    const EnPoint3& GetWorldProjectionTranslation() const { return m_kWorldProjTrans; }
    // An EnTexture (the engine's texture classes live above this library).
    EnObject* GetEffectTexture() const { return m_spTexture; }
    void SetEffectTexture(EnObject* pkTexture) { m_spTexture = pkTexture; }
    u32 GetTextureFilter() const { return m_eFilter; }
    void SetTextureFilter(u32 e) { m_eFilter = e; }
    u32 GetTextureClamp() const { return m_eClamp; }
    void SetTextureClamp(u32 e) { m_eClamp = e; }
    u32 GetTextureType() const { return m_eTextureMode; }
    void SetTextureType(u32 e) { m_eTextureMode = e; }
    u32 GetTextureCoordGen() const { return m_eCoordMode; }
    void SetTextureCoordGen(u32 e) { m_eCoordMode = e; }
    const EnPlane& GetModelClippingPlane() const { return m_kModelPlane; }
    void SetModelClippingPlane(const EnPlane& k) { m_kModelPlane = k; }
    const EnPlane& GetWorldClippingPlane() const { return m_kWorldPlane; }
    bool GetClippingPlaneEnable() const { return m_bPlaneEnable; }
    void SetClippingPlaneEnable(bool b) { m_bPlaneEnable = b; }
    u16 GetMaxAnisotropy() const { return m_uMaxAnisotropy; }
    void SetMaxAnisotropy(u16 u) { m_uMaxAnisotropy = u; }

    // The type of a name, by handle first, then ignoring case; false when no type has it.
    static bool GetTextureTypeFromName(const EnFixedString& kName, u32& uType);
    static const EnFixedString& GetTextureTypeName(u32 uType);
    // The four type names live from the main library's start to its stop.
    static void InitTextureTypeNames();
    static void ShutdownTextureTypeNames();
    static EnObject* CreateObject(const char* const*, u32);

private:
    EnMatrix3 m_kModelProjMat;
    EnPoint3 m_kModelProjTrans;
    EnMatrix3 m_kWorldProjMat;
    EnPoint3 m_kWorldProjTrans;
    EnPointer<EnObject> m_spTexture;
    u32 m_eFilter = 0;       // FILTER_NEAREST
    u32 m_eClamp = 3;        // WRAP_S_WRAP_T
    u32 m_eTextureMode = PROJECTED_LIGHT;
    u32 m_eCoordMode = WORLD_PARALLEL;
    EnPlane m_kModelPlane{EnPoint3(1.0f, 0.0f, 0.0f), 0.0f};
    EnPlane m_kWorldPlane{EnPoint3(1.0f, 0.0f, 0.0f), 0.0f};
    u16 m_uMaxAnisotropy = 1;
    bool m_bPlaneEnable = false;
};
