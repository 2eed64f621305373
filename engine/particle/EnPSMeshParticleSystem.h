// EnPSMeshParticleSystem: a particle system drawn as copies of scene objects: a master per generation, a pool of
// ready copies per generation, and a container node whose child i is the copy of live particle i.
#pragma once

#include "engine/main/EnNode.h"
#include "engine/particle/EnPSParticleSystem.h"

#include "platform/ZrTypes.h"

#include <vector>

namespace EnClassRecords
{
inline constexpr EnRTTI EnPSMeshParticleSystem{"EnPSMeshParticleSystem", &EnPSParticleSystem};
} // namespace EnClassRecords

class EnPSMeshParticleSystem : public EnPSParticleSystem
{
    EN_DECLARE_RTTI(EnPSMeshParticleSystem)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    EnPSMeshParticleSystem() = default;
    // A pool size of FULL (-1) means the maximum count.
    EnPSMeshParticleSystem(EnPSSimulator* pkSimulator, u32 uMax, bool bColors, bool bRotations, bool bWorldSpace,
                           EnPSBoundUpdater* pkBoundUpdater, u32 uPoolSize, u32 uGenerations, bool bAutoFill);
    ~EnPSMeshParticleSystem() override;
    static EnObject* CreateObject(const char* const*, u32);
    // The simulator's four standard steps, a bound updater when asked, rotation axes with rotations, no quads;
    // null for a maximum above MAX_PARTICLES.
    static EnPSMeshParticleSystem* Create(u32 uMax, bool bColors, bool bRotations, bool bWorldSpace,
                                          bool bBoundUpdater, bool bAttach, u32 uPoolSize, u32 uGenerations,
                                          bool bAutoFill);

    void ResetParticles() override;
    void CommitAddedParticles(bool bUpdateBound) override;
    void InitializeParticleSize(u32 uIndex) override;
    void StoreUpdateTime(EnUpdateProcess& kProcess) override;
    void RemoveParticleAt(u32 uIndex) override;

    u32 GetNumGenerations() const { return u32(m_kMasters.size()); }
    EnAVObject* GetMasterAt(u32 i) const { return i < m_kMasters.size() ? m_kMasters[i].Get() : nullptr; }
    // Grows the master list as needed; a null master leaves its generation without copies.
    void SetMasterAt(u32 i, EnAVObject* pkMaster);
    u32 GetPoolCount(u32 uGeneration) const;
    EnNode* GetContainer() const { return m_spContainer; }
    u32 GetPoolSize() const { return m_uPoolSize; }
    bool GetAutoFillPools() const { return m_bAutoFill; }
    // Every empty slot of every pool gets a clone of its master.
    void FillPools();

    void SetSelectiveUpdateFlags(bool& bSelective, bool bTransforms, bool& bRigid) override;
    void UpdatePropertiesDownward(EnPropertyState* pkState) override;
    void UpdateEffectsDownward(EnDynamicEffectState* pkState) override;
    void UpdateWorldData() override;
    void UpdateWorldBound() override;
    void OnVisible(EnCullingProcess& kProcess) override;
    void PurgeRendererData() override;
    void RenderImmediate(EnRenderer* pkRenderer) override;
    // The system, then every mesh inside its masters (through nodes), so a model's mesh settings reach the
    // masters its copies are cloned from.
    void CollectMeshes(std::vector<EnMesh*>& kMeshes) override;
    void PostLinkObject(EnStream& kStream) override;

private:
    u32 GenerationOf(u32 uIndex) const;
    void ReturnToPool(u32 uGeneration, EnPointer<EnAVObject> spCopy);
    void MakePools();
    // Masters that are the system or above it become null, with a warning.
    void DropMastersHoldingTheSystem();

    EnPointer<EnNode> m_spContainer;
    std::vector<std::vector<EnPointer<EnAVObject>>> m_kPools;
    std::vector<EnPointer<EnAVObject>> m_kMasters;
    u32 m_uPoolSize = 0;
    bool m_bAutoFill = false;
};
