// EnParticleSystem, EnMeshParticleSystem and their data EnPSysData, EnMeshPSysData: the older particle systems of
// scene files of older engine versions, kept only until the conversion after the load replaces them.
#pragma once

#include "engine/main/EnParticles.h"
#include "engine/particle/EnPSysModifiers.h"

#include "platform/ZrTypes.h"

#include <vector>

namespace EnClassRecords
{
inline constexpr EnRTTI EnParticleSystem{"EnParticleSystem", &EnParticles};
inline constexpr EnRTTI EnMeshParticleSystem{"EnMeshParticleSystem", &EnParticleSystem};
inline constexpr EnRTTI EnPSysData{"EnPSysData", &EnParticlesData};
inline constexpr EnRTTI EnMeshPSysData{"EnMeshPSysData", &EnPSysData};
} // namespace EnClassRecords

class EnParticleSystem : public EnParticles
{
    EN_DECLARE_RTTI(EnParticleSystem)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    ~EnParticleSystem() override;
    static EnObject* CreateObject(const char* const*, u32);

    bool GetWorldSpace() const { return m_bWorldSpace; }
    void SetWorldSpace(bool b) { m_bWorldSpace = b; }
    // Sorted by Order, ascending; an equal Order goes after the modifiers already there. Sets its target.
    void AddModifier(EnPSysModifier* pkModifier);
    u32 GetModifierCount() const { return u32(m_kModifiers.size()); }
    EnPSysModifier* GetModifierAt(u32 i) const;
    EnPSysModifier* FindModifierByName(const EnFixedString& kName) const;
    // Held objects that are the system or above it would hold it in a cycle: they are let go, with a warning.
    void PostLinkObject(EnStream& kStream) override;

protected:
    bool m_bWorldSpace = true;
    std::vector<EnPointer<EnObject>> m_kModifiers;
};

class EnMeshParticleSystem : public EnParticleSystem
{
    EN_DECLARE_RTTI(EnMeshParticleSystem)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    static EnObject* CreateObject(const char* const*, u32);
};

class EnPSysData : public EnParticlesData
{
    EN_DECLARE_RTTI(EnPSysData)
    EN_DECLARE_STREAM

public:
    // What each particle carries besides the geometry's arrays.
    struct Particle
    {
        EnPoint3 m_kVelocity;
        f32 m_fAge = 0.0f;
        f32 m_fLifeSpan = 0.0f;
        f32 m_fLastUpdate = 0.0f;
        u16 m_uGeneration = 0;
        u16 m_uCode = 0;
    };
    static EnObject* CreateObject(const char* const*, u32);

    // One entry per vertex.
    std::vector<Particle> m_kParticles;
    std::vector<f32> m_kRotationSpeeds; // empty when the data has none
    u16 m_uAddedCount = 0;
    u16 m_uAddedIndex = 0;

    // The particle capacity: the geometry's vertex count.
    u32 GetCapacity() const { return GetVertexCount(); }
    bool HasColors() const { return GetColors() != nullptr; }
    bool HasRotationAngles() const { return GetRotationAngles() != nullptr; }
};

class EnMeshPSysData : public EnPSysData
{
    EN_DECLARE_RTTI(EnMeshPSysData)
    EN_DECLARE_STREAM

public:
    static EnObject* CreateObject(const char* const*, u32);

    EnPointer<EnObject> m_spParticleMeshes; // a node
    bool m_bAutoFillPools = false;
    u32 m_uPoolSize = 0;
    u32 m_uNumGenerations = 1;
};
