// EnPSParticleSystem: a mesh that owns a pool of particles: the per-particle arrays every emitter, force and kernel
// reads or writes, the emitters, the optional bound updater, the reservation of new particles during the update
// and their removal after the simulation. Its modifiers are the simulator and the facing-quad generator.
#pragma once

#include "engine/main/EnTransform.h"
#include "engine/mesh/EnMesh.h"
#include "engine/particle/EnParticleSDM.h"

#include <vector>

class EnPSBoundUpdater;
class EnPSEmitter;
class EnPSSpawner;
class EnPSSimulator;

class EnPSParticleSystem : public EnMesh
{
    EN_DECLARE_RTTI(EnPSParticleSystem)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    static constexpr u32 FULL = 0xFFFFFFFF;
    // Most particles a file may ask for.
    static constexpr u32 MAX_PARTICLES = 1000000;

    EnPSParticleSystem() = default;
    EnPSParticleSystem(EnPSSimulator* pkSimulator, u32 uMax, bool bColors, bool bRotations, bool bRotationAxes,
                       bool bWorldSpace, EnPSBoundUpdater* pkBoundUpdater);
    ~EnPSParticleSystem() override;
    static EnObject* CreateObject(const char* const*, u32);
    // A system with the simulator's four standard steps (general, forces, final), a bound updater when asked and
    // the facing-quad generator when asked; null for a maximum above MAX_PARTICLES.
    static EnPSParticleSystem* Create(u32 uMax, bool bColors, bool bRotations, bool bWorldSpace, bool bBoundUpdater,
                                      bool bFacingQuads, bool bAttach);

    // The mesh particle system follows these with its copies.
    virtual void ResetParticles();
    virtual void CommitAddedParticles(bool bUpdateBound);
    virtual void InitializeParticleSize(u32 uIndex);
    void FinishSimulation();
    virtual void StoreUpdateTime(EnUpdateProcess& kProcess);
    // Whether an update pass moves the particles on: it updates controllers or brings a new time.
    bool IsTimeStep(EnUpdateProcess& kProcess) const;
    void ResolveSpawnsAndDeaths();
    virtual void RemoveParticleAt(u32 uIndex);
    // The index of a new particle, or FULL.
    u32 ReserveParticle();
    EnPSEmitter* FindEmitterByName(const EnFixedString& kName, u32& uIndex) const;
    void AddEmitter(EnPSEmitter* pkEmitter);

    u32 GetMaxNumParticles() const { return m_uMax; }
    u32 GetNumParticles() const { return m_uLive; }
    u32 GetFirstReserved() const { return m_uFirstReserved; }
    u32 GetNumReserved() const { return m_uReserved; }
    bool HasColors() const { return m_puColors != nullptr; }
    bool HasRotations() const { return m_pfRotAngles != nullptr && m_pfRotSpeeds != nullptr; }
    bool HasRotationAxes() const { return m_pfRotAxes != nullptr; }
    bool GetWorldSpace() const { return m_bWorldSpace; }
    void SetWorldSpace(bool b) { m_bWorldSpace = b; }
    f32 GetLastUpdateTime() const { return m_fLastUpdate; }
    EnPSSimulator* GetSimulator() const { return m_pkSimulator; }
    EnPSBoundUpdater* GetBoundUpdater() const;
    u32 GetEmitterCount() const { return u32(m_kEmitters.size()); }
    EnPSEmitter* GetEmitterAt(u32 i) const;
    const EnTransform& GetSavedWorldTransform() const { return m_kSavedWorld; }
    // The spawners that make particles here (each pointed back to this system) and the one for deaths of age.
    void AddSpawner(EnPSSpawner* pkSpawner);
    u32 GetSpawnerCount() const { return u32(m_kSpawners.size()); }
    EnPSSpawner* GetSpawnerAt(u32 i) const;
    void SetDeathSpawner(EnPSSpawner* pkSpawner);
    EnPSSpawner* GetDeathSpawner() const;
    // The per-frame spawner table the steps and colliders fill while the simulator prepares: the spawner's id
    // (its index), or 4095 when there is none or no room.
    u16 AddToSpawnerTable(EnPSSpawner* pkSpawner);
    u32 GetSpawnerTableSize() const { return u32(m_kSpawnerTable.size()); }
    bool IsSimulationPending() const { return m_bSimulationPending; }

    // The array of a semantic (null when absent) and its element size in bytes.
    void* GetArray(u32 uSemantic) const;
    static u32 GetElementSize(u32 uSemantic);
    f32* GetPositions() const { return m_pfPositions; }
    f32* GetVelocities() const { return m_pfVelocities; }
    f32* GetAges() const { return m_pfAges; }
    f32* GetLifeSpans() const { return m_pfLifeSpans; }
    f32* GetLastUpdates() const { return m_pfLastUpdates; }
    u32* GetFlags() const { return m_puFlags; }
    f32* GetRadii() const { return m_pfRadii; }
    f32* GetSizes() const { return m_pfSizes; }
    u8* GetColors() const { return m_puColors; }
    f32* GetRotAngles() const { return m_pfRotAngles; }
    f32* GetRotSpeeds() const { return m_pfRotSpeeds; }
    f32* GetRotAxes() const { return m_pfRotAxes; }

    void UpdateDownwardPass(EnUpdateProcess& kProcess) override;
    void UpdateSelectedDownwardPass(EnUpdateProcess& kProcess) override;
    void UpdateRigidDownwardPass(EnUpdateProcess& kProcess) override;
    void SetSelectiveUpdateFlags(bool& bSelective, bool bTransforms, bool& bRigid) override;
    void UpdateWorldData() override;
    void UpdateWorldBound() override;
    void RenderImmediate(EnRenderer* pkRenderer) override;
    // A simulator link that names none of the mesh's own modifiers is let go: nothing would hold it.
    void PostLinkObject(EnStream& kStream) override;

protected:
    // A simulator with the four standard steps: general, forces, colliders, final.
    static EnPSSimulator* CreateStandardSimulator();

private:
    void AllocateArrays(u32 uMax, bool bColors, bool bRotations, bool bRotationAxes);
    void FreeArrays();
    void CompleteAll();
    void Update(EnUpdateProcess& kProcess, u32 uKind);

    EnPSSimulator* m_pkSimulator = nullptr;
    EnPointer<EnObject> m_spBoundUpdater;
    std::vector<EnPointer<EnObject>> m_kEmitters;
    f32 m_fLastUpdate = -3.4028235e38f;
    u32 m_uMax = 0;
    u32 m_uLive = 0;
    u32 m_uFirstReserved = 0;
    u32 m_uReserved = 0;
    struct Pending
    {
        u32 m_uIndex;
        u32 m_uAction;
    };
    std::vector<Pending> m_kPending;
    EnTransform m_kSavedWorld;
    f32* m_pfPositions = nullptr;
    f32* m_pfVelocities = nullptr;
    f32* m_pfAges = nullptr;
    f32* m_pfLifeSpans = nullptr;
    f32* m_pfLastUpdates = nullptr;
    u32* m_puFlags = nullptr;
    f32* m_pfRadii = nullptr;
    f32* m_pfSizes = nullptr;
    u8* m_puColors = nullptr;
    f32* m_pfRotAngles = nullptr;
    f32* m_pfRotSpeeds = nullptr;
    f32* m_pfRotAxes = nullptr;
    std::vector<EnPointer<EnObject>> m_kSpawners;
    EnPointer<EnObject> m_spDeathSpawner;
    std::vector<EnPSSpawner*> m_kSpawnerTable;
    f32 m_fPreviousScale = 1.0f;
    bool m_bWorldSpace = true;
    bool m_bSimulationPending = false;
    bool m_bWorldDataComputed = false;
};
