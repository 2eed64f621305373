// EnPSysModifier and the older modifier, emitter and collider classes: what scene files of older engine versions
// describe a particle system with. They only load, link, save and compare themselves; the conversion after a load
// builds the current classes from their settings. Each class lists its fields once (Fields) in file order, and one
// visitor reads, links, saves, registers and compares them.
#pragma once

#include "engine/main/EnColor.h"
#include "engine/main/EnObject.h"
#include "engine/main/EnPoint3.h"
#include "engine/main/EnRefObject.h"
#include "engine/main/EnSharedString.h"

#include "platform/ZrTypes.h"

#include <utility>
#include <vector>

class EnAVObject;
class EnStream;

namespace EnClassRecords
{
inline constexpr EnRTTI EnPSysFieldModifier{"EnPSysFieldModifier", &EnPSysModifier};
inline constexpr EnRTTI EnPSysBoxEmitter{"EnPSysBoxEmitter", &EnPSysVolumeEmitter};
inline constexpr EnRTTI EnPSysCylinderEmitter{"EnPSysCylinderEmitter", &EnPSysVolumeEmitter};
inline constexpr EnRTTI EnPSysSphereEmitter{"EnPSysSphereEmitter", &EnPSysVolumeEmitter};
inline constexpr EnRTTI EnPSysMeshEmitter{"EnPSysMeshEmitter", &EnPSysEmitter};
inline constexpr EnRTTI EnPSysRotationModifier{"EnPSysRotationModifier", &EnPSysModifier};
inline constexpr EnRTTI EnPSysGrowFadeModifier{"EnPSysGrowFadeModifier", &EnPSysModifier};
inline constexpr EnRTTI EnPSysColorModifier{"EnPSysColorModifier", &EnPSysModifier};
inline constexpr EnRTTI EnPSysPositionModifier{"EnPSysPositionModifier", &EnPSysModifier};
inline constexpr EnRTTI EnPSysBoundUpdateModifier{"EnPSysBoundUpdateModifier", &EnPSysModifier};
inline constexpr EnRTTI EnPSysSpawnModifier{"EnPSysSpawnModifier", &EnPSysModifier};
inline constexpr EnRTTI EnPSysAgeDeathModifier{"EnPSysAgeDeathModifier", &EnPSysModifier};
inline constexpr EnRTTI EnPSysMeshUpdateModifier{"EnPSysMeshUpdateModifier", &EnPSysModifier};
inline constexpr EnRTTI EnPSysColliderManager{"EnPSysColliderManager", &EnPSysModifier};
inline constexpr EnRTTI EnPSysPlanarCollider{"EnPSysPlanarCollider", &EnPSysCollider};
inline constexpr EnRTTI EnPSysSphericalCollider{"EnPSysSphericalCollider", &EnPSysCollider};
inline constexpr EnRTTI EnPSysBombModifier{"EnPSysBombModifier", &EnPSysModifier};
inline constexpr EnRTTI EnPSysDragModifier{"EnPSysDragModifier", &EnPSysModifier};
inline constexpr EnRTTI EnPSysGravityModifier{"EnPSysGravityModifier", &EnPSysModifier};
inline constexpr EnRTTI EnPSysAirFieldModifier{"EnPSysAirFieldModifier", &EnPSysFieldModifier};
inline constexpr EnRTTI EnPSysDragFieldModifier{"EnPSysDragFieldModifier", &EnPSysFieldModifier};
inline constexpr EnRTTI EnPSysGravityFieldModifier{"EnPSysGravityFieldModifier", &EnPSysFieldModifier};
inline constexpr EnRTTI EnPSysRadialFieldModifier{"EnPSysRadialFieldModifier", &EnPSysFieldModifier};
inline constexpr EnRTTI EnPSysTurbulenceFieldModifier{"EnPSysTurbulenceFieldModifier", &EnPSysFieldModifier};
inline constexpr EnRTTI EnPSysVortexFieldModifier{"EnPSysVortexFieldModifier", &EnPSysFieldModifier};
} // namespace EnClassRecords

// Visits fields in file order. Load reads (links as pending ids), link resolves them, save writes the newest
// layout, register registers held objects, digest records values and links for equality.
class EnPSysFields
{
public:
    enum EMode { LOAD, LINK, SAVE, REGISTER, DIGEST };
    EnPSysFields(EMode eMode, EnStream* pkStream);

    EMode GetMode() const { return m_eMode; }
    // The file's version while loading; the newest otherwise (every optional field then takes part).
    u32 GetVersion() const { return m_uVersion; }
    bool IsLoading() const { return m_eMode == LOAD; }

    void U8(u8& u);
    void Bool(bool& b);
    void U16(u16& u);
    void U32(u32& u);
    void F32(f32& f);
    void Vector(EnPoint3& k);
    void Colour(EnColorA& k);
    void String(EnFixedString& k);
    // A link held with a reference; an object not of the class becomes null with a warning.
    // Digest compares a deep link's objects too, any other link by presence.
    void Held(EnPointer<EnObject>& sp, const EnRTTI& kClass, const char* pcWhat, bool bDeep = true);
    void HeldList(std::vector<EnPointer<EnObject>>& kList, const EnRTTI& kClass, const char* pcWhat);
    // A scene-object link held only from load to post-link (uncounted after), or a back link to the owner: its id
    // is read and written, the pointer is the owner's to set.
    void Scene(EnObject*& pk, EnPointer<EnObject>& spLoadHold, const char* pcWhat);
    void Back(EnObject*& pk);

    // Digest: the values' bytes, and each link's object with whether the owner holds it.
    std::vector<u8> m_kBytes;
    std::vector<std::pair<EnObject*, bool>> m_kLinks;

private:
    EnObject* Resolve(const EnRTTI& kClass, const char* pcWhat);
    void Raw(void* pv, u32 uBytes);

    EMode m_eMode;
    EnStream* m_pkStream;
    u32 m_uVersion;
};

// The part every older class shares: its fields visited by EnPSysFields.
class EnPSysStreamable
{
public:
    virtual ~EnPSysStreamable() = default;
    virtual void Fields(EnPSysFields& kFields) = 0;
};

class EnPSysModifier : public EnObject, public EnPSysStreamable
{
    EN_DECLARE_RTTI(EnPSysModifier)
    EN_DECLARE_STREAM

public:
    EnFixedString m_kName;
    u32 m_uOrder = 0;
    EnObject* m_pkTarget = nullptr; // the older system holding it (set and cleared by the system); never followed
    bool m_bActive = true;

    void Fields(EnPSysFields& kFields) override;
    void PostLinkObject(EnStream& kStream) override;
};

class EnPSysFieldModifier : public EnPSysModifier
{
    EN_DECLARE_RTTI(EnPSysFieldModifier)

public:
    EnObject* m_pkFieldObject = nullptr;
    f32 m_fMagnitude = 0.0f;
    f32 m_fAttenuation = 0.0f;
    bool m_bUseMaxDistance = false;
    f32 m_fMaxDistance = 0.0f;

    void Fields(EnPSysFields& kFields) override;
    void PostLinkObject(EnStream& kStream) override;

private:
    EnPointer<EnObject> m_spFieldHold;
};

class EnPSysEmitter : public EnPSysModifier
{
    EN_DECLARE_RTTI(EnPSysEmitter)

public:
    f32 m_fSpeed = 0.0f;
    f32 m_fSpeedVar = 0.0f;
    f32 m_fDeclination = 0.0f;
    f32 m_fDeclinationVar = 0.0f;
    f32 m_fPlanarAngle = 0.0f;
    f32 m_fPlanarAngleVar = 0.0f;
    EnColorA m_kColor{1.0f, 1.0f, 1.0f, 1.0f};
    f32 m_fRadius = 1.0f;
    f32 m_fRadiusVar = 0.0f;
    f32 m_fLifeSpan = 0.0f;
    f32 m_fLifeSpanVar = 0.0f;

    void Fields(EnPSysFields& kFields) override;
};

class EnPSysVolumeEmitter : public EnPSysEmitter
{
    EN_DECLARE_RTTI(EnPSysVolumeEmitter)

public:
    EnObject* m_pkEmitterObject = nullptr;

    void Fields(EnPSysFields& kFields) override;
    void PostLinkObject(EnStream& kStream) override;

private:
    EnPointer<EnObject> m_spEmitterHold;
};

// A concrete older class: its record, create function and field list (the stream passes are its base's).
#define EN_PSYS_DECLARE(className)                                                                                 \
    EN_DECLARE_RTTI(className)                                                                                     \
                                                                                                                   \
public:                                                                                                            \
    static EnObject* CreateObject(const char* const*, u32);                                                        \
    void Fields(EnPSysFields& kFields) override;

class EnPSysBoxEmitter : public EnPSysVolumeEmitter
{
    EN_PSYS_DECLARE(EnPSysBoxEmitter)
    f32 m_fWidth = 0.0f;
    f32 m_fHeight = 0.0f;
    f32 m_fDepth = 0.0f;
};

class EnPSysCylinderEmitter : public EnPSysVolumeEmitter
{
    EN_PSYS_DECLARE(EnPSysCylinderEmitter)
    f32 m_fEmitterRadius = 0.0f;
    f32 m_fHeight = 0.0f;
};

class EnPSysSphereEmitter : public EnPSysVolumeEmitter
{
    EN_PSYS_DECLARE(EnPSysSphereEmitter)
    f32 m_fEmitterRadius = 0.0f;
};

class EnPSysMeshEmitter : public EnPSysEmitter
{
    EN_PSYS_DECLARE(EnPSysMeshEmitter)
    std::vector<EnPointer<EnObject>> m_kMeshes;
    u32 m_uInitialVelocityType = 0;
    u32 m_uEmissionType = 0;
    EnPoint3 m_kEmissionAxis{1.0f, 0.0f, 0.0f};
};

class EnPSysRotationModifier : public EnPSysModifier
{
    EN_PSYS_DECLARE(EnPSysRotationModifier)
    f32 m_fRotSpeed = 0.0f;
    f32 m_fRotSpeedVar = 0.0f;
    f32 m_fRotAngle = 0.0f;
    f32 m_fRotAngleVar = 0.0f;
    bool m_bRandomRotSpeedSign = false;
    bool m_bRandomRotAxis = true;
    EnPoint3 m_kRotAxis{1.0f, 0.0f, 0.0f};
};

class EnPSysGrowFadeModifier : public EnPSysModifier
{
    EN_PSYS_DECLARE(EnPSysGrowFadeModifier)
    f32 m_fGrowTime = 0.0f;
    u16 m_uGrowGeneration = 0;
    f32 m_fFadeTime = 0.0f;
    u16 m_uFadeGeneration = 0;
};

class EnPSysColorModifier : public EnPSysModifier
{
    EN_PSYS_DECLARE(EnPSysColorModifier)
    EnPointer<EnObject> m_spColorData; // an EnColorData
};

class EnPSysPositionModifier : public EnPSysModifier
{
    EN_PSYS_DECLARE(EnPSysPositionModifier)
};

class EnPSysBoundUpdateModifier : public EnPSysModifier
{
    EN_PSYS_DECLARE(EnPSysBoundUpdateModifier)
    u16 m_uUpdateSkip = 0;
};

class EnPSysSpawnModifier : public EnPSysModifier
{
    EN_PSYS_DECLARE(EnPSysSpawnModifier)
    u16 m_uNumSpawnGenerations = 1;
    f32 m_fPercentageSpawned = 1.0f;
    u16 m_uMinNumToSpawn = 1;
    u16 m_uMaxNumToSpawn = 1;
    f32 m_fSpawnSpeedChaos = 0.0f;
    f32 m_fSpawnDirChaos = 0.0f;
    f32 m_fLifeSpan = 0.0f;
    f32 m_fLifeSpanVar = 0.0f;
};

class EnPSysAgeDeathModifier : public EnPSysModifier
{
    EN_PSYS_DECLARE(EnPSysAgeDeathModifier)
    bool m_bSpawnOnDeath = false;
    EnPointer<EnObject> m_spSpawnModifier; // held: a spawn modifier outside the system's list stays alive
};

class EnPSysMeshUpdateModifier : public EnPSysModifier
{
    EN_PSYS_DECLARE(EnPSysMeshUpdateModifier)
    std::vector<EnPointer<EnObject>> m_kMeshes;
};

class EnPSysCollider : public EnObject, public EnPSysStreamable
{
    EN_DECLARE_RTTI(EnPSysCollider)
    EN_DECLARE_STREAM

public:
    ~EnPSysCollider() override;
    f32 m_fBounce = 1.0f;
    bool m_bSpawnOnCollide = false;
    bool m_bDieOnCollide = false;
    EnPointer<EnObject> m_spSpawnModifier;
    EnObject* m_pkParent = nullptr; // the collider manager holding the chain (set and cleared by it)
    // Held: the chain is owned link by link. The manager cuts a chain that repeats or runs past MAX_CHAIN.
    EnPointer<EnObject> m_spNext;
    EnObject* m_pkColliderObject = nullptr;

    void Fields(EnPSysFields& kFields) override;
    void PostLinkObject(EnStream& kStream) override;
    EnPSysCollider* GetNext() const;

protected:
    EnPointer<EnObject> m_spColliderHold;
};

class EnPSysPlanarCollider : public EnPSysCollider
{
    EN_PSYS_DECLARE(EnPSysPlanarCollider)
    f32 m_fWidth = 1.0f;
    f32 m_fHeight = 1.0f;
    EnPoint3 m_kXAxis{1.0f, 0.0f, 0.0f};
    EnPoint3 m_kYAxis{0.0f, 1.0f, 0.0f};
};

class EnPSysSphericalCollider : public EnPSysCollider
{
    EN_PSYS_DECLARE(EnPSysSphericalCollider)
    f32 m_fRadius = 1.0f;
};

class EnPSysColliderManager : public EnPSysModifier
{
    EN_PSYS_DECLARE(EnPSysColliderManager)
    static constexpr u32 MAX_CHAIN = 256;
    ~EnPSysColliderManager() override;
    EnPointer<EnObject> m_spFirstCollider;
    void PostLinkObject(EnStream& kStream) override;
    // The colliders of the chain in order (cut as at load).
    std::vector<EnPSysCollider*> GetColliders() const;
};

class EnPSysGravityModifier : public EnPSysModifier
{
    EN_PSYS_DECLARE(EnPSysGravityModifier)
    EnObject* m_pkGravityObject = nullptr;
    EnPoint3 m_kGravityAxis{1.0f, 0.0f, 0.0f};
    f32 m_fDecay = 0.0f;
    f32 m_fStrength = 1.0f;
    u32 m_uForceType = 0;
    f32 m_fTurbulence = 0.0f;
    f32 m_fTurbulenceScale = 1.0f;
    void PostLinkObject(EnStream& kStream) override;

private:
    EnPointer<EnObject> m_spHold;
};

class EnPSysDragModifier : public EnPSysModifier
{
    EN_PSYS_DECLARE(EnPSysDragModifier)
    EnObject* m_pkDragObject = nullptr;
    EnPoint3 m_kDragAxis{1.0f, 0.0f, 0.0f};
    f32 m_fPercentage = 0.05f;
    f32 m_fRange = 3.4028235e38f;
    f32 m_fRangeFalloff = 3.4028235e38f;
    void PostLinkObject(EnStream& kStream) override;

private:
    EnPointer<EnObject> m_spHold;
};

class EnPSysBombModifier : public EnPSysModifier
{
    EN_PSYS_DECLARE(EnPSysBombModifier)
    EnObject* m_pkBombObject = nullptr;
    EnPoint3 m_kBombAxis{1.0f, 0.0f, 0.0f};
    f32 m_fDecay = 0.0f;
    f32 m_fDeltaV = 0.0f;
    u32 m_uDecayType = 0;
    u32 m_uSymmType = 0;
    void PostLinkObject(EnStream& kStream) override;

private:
    EnPointer<EnObject> m_spHold;
};

class EnPSysVortexFieldModifier : public EnPSysFieldModifier
{
    EN_PSYS_DECLARE(EnPSysVortexFieldModifier)
    EnPoint3 m_kDirection{0.0f, 0.0f, 0.0f};
};

class EnPSysGravityFieldModifier : public EnPSysFieldModifier
{
    EN_PSYS_DECLARE(EnPSysGravityFieldModifier)
    EnPoint3 m_kDirection{0.0f, -1.0f, 0.0f};
};

class EnPSysTurbulenceFieldModifier : public EnPSysFieldModifier
{
    EN_PSYS_DECLARE(EnPSysTurbulenceFieldModifier)
    f32 m_fFrequency = 0.0f;
};

class EnPSysRadialFieldModifier : public EnPSysFieldModifier
{
    EN_PSYS_DECLARE(EnPSysRadialFieldModifier)
    f32 m_fRadialType = 0.0f;
};

class EnPSysDragFieldModifier : public EnPSysFieldModifier
{
    EN_PSYS_DECLARE(EnPSysDragFieldModifier)
    bool m_bUseDirection = false;
    EnPoint3 m_kDirection{0.0f, 0.0f, 0.0f};
};

class EnPSysAirFieldModifier : public EnPSysFieldModifier
{
    EN_PSYS_DECLARE(EnPSysAirFieldModifier)
    EnPoint3 m_kDirection{-1.0f, 0.0f, 0.0f};
    EnPoint3 m_kUnitDirection{-1.0f, 0.0f, 0.0f}; // not stored: the direction normalised at load
    f32 m_fAirFriction = 0.0f;
    f32 m_fInheritVelocity = 0.0f;
    bool m_bInheritRotation = false;
    bool m_bUnnamedFlag = false; // kept as stored
    bool m_bEnableSpread = false;
    f32 m_fSpread = 0.0f;
};
