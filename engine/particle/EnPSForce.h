// EnPSForce: a force on the particles of a system: a data block that the forces step copies for the kernel each
// frame the force is to act, brought into the particle system's space by Update. The concrete kinds below bind a
// scene object (gravity, drag, bomb) or a field object (the EnPSFieldForce family).
#pragma once

#include "engine/main/EnObject.h"
#include "engine/main/EnPoint3.h"
#include "engine/main/EnSharedString.h"

class EnAVObject;
class EnPSParticleSystem;
class EnTransform;

class EnPSForce : public EnObject
{
    EN_DECLARE_RTTI(EnPSForce)

public:
    enum EType : u32
    {
        FORCE_BOMB = 0,
        FORCE_DRAG = 1,
        FORCE_AIR_FIELD = 2,
        FORCE_DRAG_FIELD = 3,
        FORCE_GRAVITY_FIELD = 4,
        FORCE_RADIAL_FIELD = 5,
        FORCE_TURBULENCE_FIELD = 6,
        FORCE_VORTEX_FIELD = 7,
        FORCE_GRAVITY = 8,
        FORCE_TYPE_COUNT = 9,
    };
    static const char* GetTypeName(u32 uType);

    const EnFixedString& GetName() const { return m_kName; }
    void SetName(const EnFixedString& k) { m_kName = k; }
    // The class's own kind: the records and the kernel use it, never a stored value.
    virtual u32 GetOwnType() const = 0;
    u32 GetType() const { return m_eType; }
    bool GetActive() const { return m_bActive; }
    void SetActive(bool b) { m_bActive = b; }
    virtual u32 GetDataSize() const = 0;
    virtual const void* GetData() const = 0;
    // Prepares the data block for this frame; whether the force acts.
    virtual bool Update(EnPSParticleSystem* pkSystem, f32 fTime) = 0;

    void StreamLoad(EnStream& kStream) override;
    bool RegisterStreamables(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    // A bound object that the load does not keep (under no top-level object) is let go before it is freed.
    void PostLinkObject(EnStream& kStream) override;

    // inverse(world of the system) x (world of the object).
    static EnTransform ToParticleSpace(EnPSParticleSystem* pkSystem, EnAVObject* pkObject);
    // The object loaded for the link id when it is a scene object; else null with one line.
    static EnAVObject* ReadObjectLink(EnStream& kStream, const char* pcWhat);

protected:
    void CopyMembers(EnPSForce* pkClone, EnCloningProcess& kProcess);
    // The uncounted pointer to the bound object, or null for a class without one.
    virtual EnAVObject** BoundObjectSlot() { return nullptr; }
    // Holds the object from its load until PostLinkObject: the stream may free it first otherwise.
    EnAVObject* HoldWhileLoading(EnAVObject* pkObject);
    // The clone of the object when it was cloned too, else the object.
    static EnAVObject* MapClone(EnCloningProcess& kProcess, EnAVObject* pkObject);

    EnFixedString m_kName;
    u32 m_eType = 0;
    bool m_bActive = true;
    EnPointer<EnObject> m_spLoadHold;
};

// The gravity, drag and bomb data blocks (offsets as the kernel reads them).
struct EnPSGravityData
{
    EnPoint3 m_kAxis;
    f32 m_fDecay = 0.0f;
    f32 m_fStrength = 0.0f;
    f32 m_fTurbulence = 0.0f;
    f32 m_fTurbulenceScale = 0.0f;
    EnPoint3 m_kPosition;
    EnPoint3 m_kUnitAxis;
    u32 m_uForceType = 0;
};
static_assert(sizeof(EnPSGravityData) == 56);

struct EnPSDragData
{
    EnPoint3 m_kAxis;
    f32 m_fPercentage = 0.0f;
    f32 m_fRange = 0.0f;
    f32 m_fRangeFalloff = 0.0f;
    EnPoint3 m_kPosition;
    EnPoint3 m_kUnitAxis;
};
static_assert(sizeof(EnPSDragData) == 48);

struct EnPSBombData
{
    EnPoint3 m_kAxis;
    f32 m_fDecay = 0.0f;
    f32 m_fDeltaV = 0.0f;
    EnPoint3 m_kPosition;
    EnPoint3 m_kUnitAxis;
    u32 m_uDecayType = 0;
    u32 m_uSymmType = 0;
};
static_assert(sizeof(EnPSBombData) == 52);

// The first 20 bytes of every field force's block.
struct EnPSFieldData
{
    f32 m_fMagnitude = 0.0f;
    f32 m_fAttenuation = 0.0f;
    f32 m_fMaxDistance = 0.0f;
    f32 m_fMaxDistanceSquared = 0.0f;
    u8 m_bUseMaxDistance = 0;
    u8 m_auPad[3] = {0, 0, 0};
};
static_assert(sizeof(EnPSFieldData) == 20);

struct EnPSGravityFieldData
{
    EnPSFieldData m_kField;
    EnPoint3 m_kDirection;
    EnPoint3 m_kUnitDirection;
    EnPoint3 m_kSpaceDirection;
    EnPoint3 m_kPosition;
    f32 m_fHalfAttenuation = 0.0f;
};
static_assert(sizeof(EnPSGravityFieldData) == 72);

struct EnPSTurbulenceFieldData
{
    EnPSFieldData m_kField;
    f32 m_fFrequency = 0.0f;
    EnPoint3 m_kPosition;
};
static_assert(sizeof(EnPSTurbulenceFieldData) == 36);

struct EnPSVortexFieldData
{
    EnPSFieldData m_kField;
    EnPoint3 m_kDirection;
    EnPoint3 m_kPosition;
    EnPoint3 m_kUnitDirection;
};
static_assert(sizeof(EnPSVortexFieldData) == 56);

struct EnPSRadialFieldData
{
    EnPSFieldData m_kField;
    f32 m_fRadialType = 0.0f;
    EnPoint3 m_kPosition;
    f32 m_fHalfAttenuation = 0.0f;
};
static_assert(sizeof(EnPSRadialFieldData) == 40);

struct EnPSDragFieldData
{
    EnPSFieldData m_kField;
    EnPoint3 m_kDirection;
    EnPoint3 m_kPosition;
    EnPoint3 m_kUnitDirection;
    u8 m_bUseDirection = 0;
    u8 m_auPad[3] = {0, 0, 0};
};
static_assert(sizeof(EnPSDragFieldData) == 60);

struct EnPSAirFieldData
{
    EnPSFieldData m_kField;
    EnPoint3 m_kDirection;
    f32 m_fAirFriction = 0.0f;
    f32 m_fInheritedVelocity = 0.0f;
    f32 m_fSpread = 0.0f;
    EnPoint3 m_kUnitDirection = EnPoint3(1.0f, 0.0f, 0.0f);
    EnPoint3 m_kPosition;
    EnPoint3 m_kWindVelocity;
    EnPoint3 m_kWindDirection;
    f32 m_fWindSpeed = 0.0f;
    f32 m_fSpreadCosine = 0.0f;
    u8 m_bInheritRotation = 0;
    u8 m_bEnableSpread = 0;
    u8 m_auPad[2] = {0, 0};
};
static_assert(sizeof(EnPSAirFieldData) == 104);

class EnPSGravityForce : public EnPSForce
{
    EN_DECLARE_RTTI(EnPSGravityForce)

public:
    enum EForceType : u32
    {
        FORCE_PLANAR = 0,
        FORCE_SPHERICAL = 1,
    };
    static EnObject* CreateObject(const char* const*, u32);

    EnAVObject* m_pkObject = nullptr;
    EnAVObject** BoundObjectSlot() override { return &m_pkObject; }
    EnPSGravityData m_kData;

    u32 GetOwnType() const override { return FORCE_GRAVITY; }
    u32 GetDataSize() const override { return sizeof m_kData; }
    const void* GetData() const override { return &m_kData; }
    bool Update(EnPSParticleSystem* pkSystem, f32 fTime) override;
    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void ProcessClone(EnCloningProcess& kProcess) override;
};

class EnPSDragForce : public EnPSForce
{
    EN_DECLARE_RTTI(EnPSDragForce)

public:
    static EnObject* CreateObject(const char* const*, u32);

    EnAVObject* m_pkObject = nullptr;
    EnAVObject** BoundObjectSlot() override { return &m_pkObject; }
    EnPSDragData m_kData;

    u32 GetOwnType() const override { return FORCE_DRAG; }
    u32 GetDataSize() const override { return sizeof m_kData; }
    const void* GetData() const override { return &m_kData; }
    bool Update(EnPSParticleSystem* pkSystem, f32 fTime) override;
    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void ProcessClone(EnCloningProcess& kProcess) override;
};

class EnPSBombForce : public EnPSForce
{
    EN_DECLARE_RTTI(EnPSBombForce)

public:
    enum EDecay : u32
    {
        DECAY_NONE = 0,
        DECAY_LINEAR = 1,
        DECAY_EXPONENTIAL = 2,
    };
    enum ESymm : u32
    {
        SYMM_SPHERICAL = 0,
        SYMM_CYLINDRICAL = 1,
        SYMM_PLANAR = 2,
    };
    static EnObject* CreateObject(const char* const*, u32);

    EnAVObject* m_pkObject = nullptr;
    EnAVObject** BoundObjectSlot() override { return &m_pkObject; }
    EnPSBombData m_kData;

    u32 GetOwnType() const override { return FORCE_BOMB; }
    u32 GetDataSize() const override { return sizeof m_kData; }
    const void* GetData() const override { return &m_kData; }
    bool Update(EnPSParticleSystem* pkSystem, f32 fTime) override;
    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void ProcessClone(EnCloningProcess& kProcess) override;
};

class EnPSFieldForce : public EnPSForce
{
    EN_DECLARE_RTTI(EnPSFieldForce)

public:
    EnAVObject* m_pkFieldObject = nullptr;
    EnAVObject** BoundObjectSlot() override { return &m_pkFieldObject; }

    virtual EnPSFieldData& Field() = 0;
    const EnPSFieldData& Field() const { return const_cast<EnPSFieldForce*>(this)->Field(); }
    void SetMaxDistance(f32 f);

    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    void ProcessClone(EnCloningProcess& kProcess) override;

protected:
    void CopyFieldMembers(EnPSFieldForce* pkClone, EnCloningProcess& kProcess);
};

class EnPSGravityFieldForce : public EnPSFieldForce
{
    EN_DECLARE_RTTI(EnPSGravityFieldForce)

public:
    static EnObject* CreateObject(const char* const*, u32);

    EnPSGravityFieldData m_kData;
    // Also the unit Direction; a zero Direction pulls along (0, -1, 0).
    void SetDirection(const EnPoint3& k);

    EnPSFieldData& Field() override { return m_kData.m_kField; }
    u32 GetOwnType() const override { return FORCE_GRAVITY_FIELD; }
    u32 GetDataSize() const override { return sizeof m_kData; }
    const void* GetData() const override { return &m_kData; }
    bool Update(EnPSParticleSystem* pkSystem, f32 fTime) override;
    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
};

class EnPSTurbulenceFieldForce : public EnPSFieldForce
{
    EN_DECLARE_RTTI(EnPSTurbulenceFieldForce)

public:
    static EnObject* CreateObject(const char* const*, u32);

    EnPSTurbulenceFieldData m_kData;
    // Also the period: 1 / frequency, 10000 s below 0.0001.
    void SetFrequency(f32 f);
    f32 GetPeriod() const { return m_fPeriod; }

    EnPSFieldData& Field() override { return m_kData.m_kField; }
    u32 GetOwnType() const override { return FORCE_TURBULENCE_FIELD; }
    u32 GetDataSize() const override { return sizeof m_kData; }
    const void* GetData() const override { return &m_kData; }
    bool Update(EnPSParticleSystem* pkSystem, f32 fTime) override;
    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

private:
    f32 m_fPeriod = -3.4028235e38f;
    f32 m_fLastApplied = -3.4028235e38f;
};

class EnPSAirFieldForce : public EnPSFieldForce
{
    EN_DECLARE_RTTI(EnPSAirFieldForce)

public:
    static EnObject* CreateObject(const char* const*, u32);

    EnPSAirFieldData m_kData;
    // Also the unit Direction; a zero Direction blows along (1, 0, 0).
    void SetDirection(const EnPoint3& k);
    // Each clamped to 0..1.
    void SetAirFriction(f32 f);
    void SetInheritedVelocity(f32 f);
    void SetSpread(f32 f);

    EnPSFieldData& Field() override { return m_kData.m_kField; }
    u32 GetOwnType() const override { return FORCE_AIR_FIELD; }
    u32 GetDataSize() const override { return sizeof m_kData; }
    const void* GetData() const override { return &m_kData; }
    bool Update(EnPSParticleSystem* pkSystem, f32 fTime) override;
    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

private:
    EnPoint3 m_kPreviousPosition = EnPoint3(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f);
    f32 m_fPreviousTime = -3.4028235e38f;
};

class EnPSVortexFieldForce : public EnPSFieldForce
{
    EN_DECLARE_RTTI(EnPSVortexFieldForce)

public:
    static EnObject* CreateObject(const char* const*, u32);

    EnPSVortexFieldData m_kData;

    EnPSFieldData& Field() override { return m_kData.m_kField; }
    u32 GetOwnType() const override { return FORCE_VORTEX_FIELD; }
    u32 GetDataSize() const override { return sizeof m_kData; }
    const void* GetData() const override { return &m_kData; }
    bool Update(EnPSParticleSystem* pkSystem, f32 fTime) override;
    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
};

class EnPSRadialFieldForce : public EnPSFieldForce
{
    EN_DECLARE_RTTI(EnPSRadialFieldForce)

public:
    static EnObject* CreateObject(const char* const*, u32);

    EnPSRadialFieldData m_kData;
    // Clamped to 0..1.
    void SetRadialType(f32 f) { m_kData.m_fRadialType = f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f; }

    EnPSFieldData& Field() override { return m_kData.m_kField; }
    u32 GetOwnType() const override { return FORCE_RADIAL_FIELD; }
    u32 GetDataSize() const override { return sizeof m_kData; }
    const void* GetData() const override { return &m_kData; }
    bool Update(EnPSParticleSystem* pkSystem, f32 fTime) override;
    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
};

class EnPSDragFieldForce : public EnPSFieldForce
{
    EN_DECLARE_RTTI(EnPSDragFieldForce)

public:
    static EnObject* CreateObject(const char* const*, u32);

    EnPSDragFieldData m_kData;

    EnPSFieldData& Field() override { return m_kData.m_kField; }
    u32 GetOwnType() const override { return FORCE_DRAG_FIELD; }
    u32 GetDataSize() const override { return sizeof m_kData; }
    const void* GetData() const override { return &m_kData; }
    bool Update(EnPSParticleSystem* pkSystem, f32 fTime) override;
    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
};
