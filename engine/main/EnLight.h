// EnLight: the dynamic effects that light geometry: the abstract light with dimmer and colours, and the ambient,
// directional, point and spot lights with their attenuation, derived world direction and cone.
#pragma once

#include "engine/main/EnColor.h"
#include "engine/main/EnDynamicEffect.h"

class EnLight : public EnDynamicEffect
{
    EN_DECLARE_RTTI(EnLight)
    EN_DECLARE_STREAM

public:
    f32 GetDimmer() const { return m_fDimmer; }
    void SetDimmer(f32 f) { m_fDimmer = f; IncRevision(); }
    const EnColor& GetAmbientColor() const { return m_kAmb; }
    void SetAmbientColor(const EnColor& k) { m_kAmb = k; IncRevision(); }
    const EnColor& GetDiffuseColor() const { return m_kDiff; }
    void SetDiffuseColor(const EnColor& k) { m_kDiff = k; IncRevision(); }
    const EnColor& GetSpecularColor() const { return m_kSpec; }
    void SetSpecularColor(const EnColor& k) { m_kSpec = k; IncRevision(); }

protected:
    void CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess);

    f32 m_fDimmer = 1.0f;
    EnColor m_kAmb{1.0f, 1.0f, 1.0f};
    EnColor m_kDiff{1.0f, 1.0f, 1.0f};
    EnColor m_kSpec{1.0f, 1.0f, 1.0f};
};

class EnAmbientLight : public EnLight
{
    EN_DECLARE_RTTI(EnAmbientLight)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    EnAmbientLight() { SetEffectType(0); }
    static EnObject* CreateObject(const char* const*, u32);
};

class EnDirectionalLight : public EnLight
{
    EN_DECLARE_RTTI(EnDirectionalLight)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    EnDirectionalLight() { SetEffectType(3); }
    static EnObject* CreateObject(const char* const*, u32);

    // The first column of the world rotation, as of the last world update.
    const EnPoint3& GetWorldDirection() const { return m_kWorldDir; }
    void UpdateWorldData() override;

private:
    EnPoint3 m_kWorldDir{1.0f, 0.0f, 0.0f};
};

class EnPointLight : public EnLight
{
    EN_DECLARE_RTTI(EnPointLight)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    EnPointLight() { SetEffectType(2); }
    static EnObject* CreateObject(const char* const*, u32);

    f32 GetConstantAttenuation() const { return m_fAtten0; }
    void SetConstantAttenuation(f32 f) { m_fAtten0 = f; IncRevision(); }
    f32 GetLinearAttenuation() const { return m_fAtten1; }
    void SetLinearAttenuation(f32 f) { m_fAtten1 = f; IncRevision(); }
    f32 GetQuadraticAttenuation() const { return m_fAtten2; }
    void SetQuadraticAttenuation(f32 f) { m_fAtten2 = f; IncRevision(); }
    void UpdateWorldData() override;

protected:
    f32 m_fAtten0 = 1.0f;
    f32 m_fAtten1 = 0.0f;
    f32 m_fAtten2 = 0.0f;
};

class EnSpotLight : public EnPointLight
{
    EN_DECLARE_RTTI(EnSpotLight)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    EnSpotLight() { SetEffectType(4); }
    static EnObject* CreateObject(const char* const*, u32);

    const EnPoint3& GetWorldDirection() const { return m_kWorldDir; }
    // Angles in degrees; setting one recomputes its cosine. Every setter advances the revision.
    f32 GetSpotAngle() const { return m_fOuterSpotAngle; }
    void SetSpotAngle(f32 f);
    f32 GetInnerSpotAngle() const { return m_fInnerSpotAngle; }
    void SetInnerSpotAngle(f32 f);
    f32 GetSpotExponent() const { return m_fSpotExponent; }
    void SetSpotExponent(f32 f) { m_fSpotExponent = f; IncRevision(); }
    f32 GetOuterCosine() const { return m_fCosOuter; }
    f32 GetInnerCosine() const { return m_fCosInner; }
    void UpdateWorldData() override;

private:
    EnPoint3 m_kWorldDir{1.0f, 0.0f, 0.0f};
    f32 m_fOuterSpotAngle = 0.0f;
    f32 m_fInnerSpotAngle = 0.0f;
    f32 m_fSpotExponent = 1.0f;
    f32 m_fCosOuter = 1.0f;
    f32 m_fCosInner = 1.0f;
};
