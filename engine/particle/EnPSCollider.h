// EnPSCollider: a bounded plane or a sphere that particles bounce off, die at or spawn from. Each frame the
// collider brings its shape into the particle system's space and exposes a compact data block, which the colliders
// step copies into its records for the kernel on the task pool.
#pragma once

#include "engine/main/EnObject.h"
#include "engine/main/EnPoint3.h"
#include "engine/main/EnTransform.h"
#include "engine/main/EnRefObject.h"

class EnAVObject;
class EnPSParticleSystem;
class EnPSSpawner;

// The part every collider's data block begins with (offsets as the kernel reads them).
struct EnPSColliderCommon
{
    f32 m_fBounce = 1.0f;
    u16 m_uSpawnerId = 4095;
    u8 m_uSpawnOnCollide = 0;
    u8 m_uDieOnCollide = 0;
};
static_assert(sizeof(EnPSColliderCommon) == 8);

struct EnPSSphericalColliderData
{
    EnPSColliderCommon m_kCommon;
    f32 m_fRadius = 1.0f;
    EnPoint3 m_kWorldCenter;
    f32 m_fSqrWorldRadius = 1.0f;
    f32 m_fWorldRadius = 1.0f;
};
static_assert(sizeof(EnPSSphericalColliderData) == 32);

struct EnPSPlanarColliderData
{
    EnPSColliderCommon m_kCommon;
    f32 m_fWidth = 1.0f;
    f32 m_fHeight = 1.0f;
    EnPoint3 m_kXAxis;
    EnPoint3 m_kYAxis;
    EnPoint3 m_kWorldOrigin;
    f32 m_afWorldRotation[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    EnPoint3 m_kNormal;
    f32 m_fConstant = 0.0f;
    EnPoint3 m_kWorldXAxis;
    EnPoint3 m_kWorldYAxis;
    f32 m_fSqrHalfWidth = 0.5f;
    f32 m_fSqrHalfHeight = 0.5f;
};
static_assert(sizeof(EnPSPlanarColliderData) == 136);

class EnPSCollider : public EnObject
{
    EN_DECLARE_RTTI(EnPSCollider)

public:
    enum EType : u32
    {
        COLLIDER_PLANAR = 0,
        COLLIDER_SPHERICAL = 1,
        COLLIDER_TYPE_COUNT = 2,
    };
    static constexpr u16 NO_SPAWNER = 4095;

    virtual u32 GetDataSize() const = 0;
    virtual const void* GetData() const = 0;
    // Refreshes the spawner id and the shape in particle-system space.
    virtual bool Update(EnPSParticleSystem* pkSystem, f32 fTime);

    u32 GetType() const { return m_eType; }
    bool GetActive() const { return m_bActive; }
    void SetActive(bool b) { m_bActive = b; }
    f32 GetBounce() const { return m_pkCommon->m_fBounce; }
    void SetBounce(f32 f) { m_pkCommon->m_fBounce = f; }
    bool GetSpawnOnCollide() const { return m_pkCommon->m_uSpawnOnCollide != 0; }
    void SetSpawnOnCollide(bool b) { m_pkCommon->m_uSpawnOnCollide = b ? 1 : 0; }
    bool GetDieOnCollide() const { return m_pkCommon->m_uDieOnCollide != 0; }
    void SetDieOnCollide(bool b) { m_pkCommon->m_uDieOnCollide = b ? 1 : 0; }
    u16 GetSpawnerId() const { return m_pkCommon->m_uSpawnerId; }
    // Its index in the system's spawner table each frame becomes the spawner id; 4095 without one.
    EnPSSpawner* GetSpawner() const;
    void SetSpawner(EnPSSpawner* pk);
    EnAVObject* GetColliderObject() const { return m_pkColliderObject; }
    void SetColliderObject(EnAVObject* pk) { m_pkColliderObject = pk; }

    void StreamLoad(EnStream& kStream) override;
    bool RegisterStreamables(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    void ProcessClone(EnCloningProcess& kProcess) override;
    // A collider object that the load does not keep (under no top-level object) is let go before it is freed.
    void PostLinkObject(EnStream& kStream) override;

protected:
    EnPSCollider(u32 uType, EnPSColliderCommon* pkCommon) : m_eType(uType), m_pkCommon(pkCommon) {}
    void CopyMembers(EnPSCollider* pkClone, EnCloningProcess& kProcess);
    // Reads the collider object's link and holds it until PostLinkObject.
    void ReadColliderObject(EnStream& kStream);
    // Whether either world transform moved since the last computation; caches both.
    bool TransformsMoved(EnPSParticleSystem* pkSystem, EnTransform& kOut);

    u32 m_eType;
    bool m_bActive = true;
    EnPSColliderCommon* m_pkCommon;
    EnPointer<EnObject> m_spSpawner;
    EnAVObject* m_pkColliderObject = nullptr;
    EnPointer<EnObject> m_spLoadHold;
    EnTransform m_kColliderWorld;
    EnTransform m_kSystemWorld;
};

class EnPSSphericalCollider : public EnPSCollider
{
    EN_DECLARE_RTTI(EnPSSphericalCollider)

public:
    EnPSSphericalCollider(f32 fBounce = 1.0f, bool bSpawn = false, bool bDie = false, EnPSSpawner* pkSpawner = nullptr,
                          EnAVObject* pkObject = nullptr, f32 fRadius = 1.0f);
    static EnObject* CreateObject(const char* const*, u32);

    u32 GetDataSize() const override { return sizeof m_kData; }
    const void* GetData() const override { return &m_kData; }
    bool Update(EnPSParticleSystem* pkSystem, f32 fTime) override;
    f32 GetRadius() const { return m_kData.m_fRadius; }
    const EnPSSphericalColliderData& GetKernelData() const { return m_kData; }

    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

private:
    EnPSSphericalColliderData m_kData;
};

class EnPSPlanarCollider : public EnPSCollider
{
    EN_DECLARE_RTTI(EnPSPlanarCollider)

public:
    EnPSPlanarCollider(f32 fBounce = 1.0f, bool bSpawn = false, bool bDie = false, EnPSSpawner* pkSpawner = nullptr,
                       EnAVObject* pkObject = nullptr, f32 fWidth = 1.0f, f32 fHeight = 1.0f,
                       const EnPoint3& kXAxis = EnPoint3(1.0f, 0.0f, 0.0f),
                       const EnPoint3& kYAxis = EnPoint3(0.0f, 1.0f, 0.0f));
    static EnObject* CreateObject(const char* const*, u32);

    u32 GetDataSize() const override { return sizeof m_kData; }
    const void* GetData() const override { return &m_kData; }
    bool Update(EnPSParticleSystem* pkSystem, f32 fTime) override;
    const EnPSPlanarColliderData& GetKernelData() const { return m_kData; }

    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

private:
    EnPSPlanarColliderData m_kData;
};
