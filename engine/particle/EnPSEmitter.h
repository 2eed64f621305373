// EnPSEmitter: makes new particles in a particle system from its initial values and their random variations
// (drawn from the particle library's generator); EnPSVolumeEmitter places them in a volume set by a scene object,
// the box, cylinder and sphere below.
#pragma once

#include "engine/main/EnObject.h"
#include "engine/main/EnPoint3.h"
#include "engine/main/EnSharedString.h"

class EnAVObject;
class EnPSParticleSystem;
class EnTransform;

class EnPSEmitter : public EnObject
{
    EN_DECLARE_RTTI(EnPSEmitter)

public:
    EnFixedString m_kName;
    f32 m_fSpeed = 1.0f;
    f32 m_fSpeedVar = 0.0f;
    f32 m_fDeclination = 0.0f;
    f32 m_fDeclinationVar = 0.0f;
    f32 m_fPlanarAngle = 0.0f;
    f32 m_fPlanarAngleVar = 0.0f;
    u8 m_auColor[4] = {255, 255, 255, 255};
    f32 m_fRadius = 1.0f;
    f32 m_fRadiusVar = 0.0f;
    f32 m_fLifeSpan = 1.0f;
    f32 m_fLifeSpanVar = 0.0f;
    f32 m_fRotAngle = 0.0f;
    f32 m_fRotAngleVar = 0.0f;
    f32 m_fRotSpeed = 0.0f;
    f32 m_fRotSpeedVar = 0.0f;
    EnPoint3 m_kRotAxis = EnPoint3(1.0f, 0.0f, 0.0f);
    bool m_bRandomRotSpeedSign = false;
    bool m_bRandomRotAxis = true;

    const EnFixedString& GetName() const { return m_kName; }
    // Up to count particles born at the time with the given ages (null: all 0); how many were made.
    u32 EmitParticles(EnPSParticleSystem* pkSystem, f32 fTime, u32 uCount, const f32* pfAges);
    // Places the particle and turns its velocity into the system's space; false drops it.
    virtual bool ComputeParticleStart(EnPSParticleSystem* pkSystem, EnPoint3& kPosition, EnPoint3& kVelocity) = 0;

    void StreamLoad(EnStream& kStream) override;
    bool RegisterStreamables(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;

    // The settings above onto another emitter (a clone, or a converted older one).
    void CopyEmitterMembers(EnPSEmitter* pkClone) const;
};

class EnPSVolumeEmitter : public EnPSEmitter
{
    EN_DECLARE_RTTI(EnPSVolumeEmitter)

public:
    EnAVObject* m_pkEmitterObject = nullptr;

    bool ComputeParticleStart(EnPSParticleSystem* pkSystem, EnPoint3& kPosition, EnPoint3& kVelocity) override;
    virtual bool ComputeVolumeStart(const EnTransform& kE, EnPoint3& kPosition, EnPoint3& kVelocity) = 0;

    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    void ProcessClone(EnCloningProcess& kProcess) override;
    // An emitter object that the load does not keep is let go before it is freed.
    void PostLinkObject(EnStream& kStream) override;

protected:
    // Places p of the emitter object's space by the transform and turns the velocity.
    static void Place(const EnTransform& kE, const EnPoint3& p, EnPoint3& kPosition, EnPoint3& kVelocity);

private:
    // Held from the load until PostLinkObject: the stream may free it first otherwise.
    EnPointer<EnObject> m_spLoadHold;
};

class EnPSBoxEmitter : public EnPSVolumeEmitter
{
    EN_DECLARE_RTTI(EnPSBoxEmitter)

public:
    static EnObject* CreateObject(const char* const*, u32);
    f32 m_fWidth = 0.0f;
    f32 m_fHeight = 0.0f;
    f32 m_fDepth = 0.0f;

    bool ComputeVolumeStart(const EnTransform& kE, EnPoint3& kPosition, EnPoint3& kVelocity) override;
    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
};

class EnPSCylinderEmitter : public EnPSVolumeEmitter
{
    EN_DECLARE_RTTI(EnPSCylinderEmitter)

public:
    static EnObject* CreateObject(const char* const*, u32);
    f32 m_fEmitterRadius = 0.0f;
    f32 m_fHeight = 0.0f;

    bool ComputeVolumeStart(const EnTransform& kE, EnPoint3& kPosition, EnPoint3& kVelocity) override;
    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
};

class EnPSSphereEmitter : public EnPSVolumeEmitter
{
    EN_DECLARE_RTTI(EnPSSphereEmitter)

public:
    static EnObject* CreateObject(const char* const*, u32);
    f32 m_fEmitterRadius = 0.0f;

    bool ComputeVolumeStart(const EnTransform& kE, EnPoint3& kPosition, EnPoint3& kVelocity) override;
    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
};
