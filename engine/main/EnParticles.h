// EnParticles: the legacy geometry-based particles: a geometry object drawing particle data whose vertices are the
// particle positions, with per-particle radii, sizes and rotations. Also loaded under the "EnAutoNormal" names.
#pragma once

#include "engine/main/EnGeometry.h"

class EnQuaternion;

class EnParticlesData : public EnGeometryData
{
    EN_DECLARE_RTTI(EnParticlesData)
    EN_DECLARE_STREAM

public:
    EnParticlesData();
    ~EnParticlesData() override;

    f32* GetRadii() const { return m_pfRadii; }
    f32* GetSizes() const { return m_pfSizes; }
    // Four floats w, x, y, z per particle.
    f32* GetRotations() const { return m_pfRotations; }
    f32* GetRotationAngles() const { return m_pfAngles; }
    EnPoint3* GetRotationAxes() const { return m_pkAxes; }
    // Each array is taken over (engine allocator; null for none) and holds one entry per vertex.
    void SetArrays(f32* pfRadii, f32* pfSizes, f32* pfRotations, f32* pfAngles, EnPoint3* pkAxes);

    // The angle and axis of a rotation; a rotation about no axis gives angle 0 and the zero axis.
    static void ToAngleAxis(const f32* pfQuaternion, f32& fAngle, EnPoint3& kAxis);

    static EnObject* CreateObject(const char* const*, u32);

private:
    void FreeParticleArrays();

    f32* m_pfRadii = nullptr;
    f32* m_pfSizes = nullptr;
    f32* m_pfRotations = nullptr;
    f32* m_pfAngles = nullptr;
    EnPoint3* m_pkAxes = nullptr;
};

class EnParticles : public EnGeometry
{
    EN_DECLARE_RTTI(EnParticles)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    static EnObject* CreateObject(const char* const*, u32);
};
