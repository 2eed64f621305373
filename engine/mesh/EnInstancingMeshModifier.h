// EnInstancingMeshModifier: makes a mesh hardware-instanced: keeps the instance transforms (from its instance nodes
// once per update, or as the application wrote them), the world bound over the instances, and with per-instance
// culling culls the active instances on the task pool each visible frame and packs the visible ones.
#pragma once

#include "engine/main/EnBound.h"
#include "engine/mesh/EnInstancingUtilities.h"
#include "engine/mesh/EnMeshModifier.h"

#include <atomic>
#include <vector>

class EnDataStream;
class EnMeshHWInstance;
class EnSluiceBatch;
class EnSluiceStream;
class EnSluiceTask;

class EnInstancingMeshModifier : public EnMeshModifier
{
    EN_DECLARE_RTTI(EnInstancingMeshModifier)

public:
    EnInstancingMeshModifier() = default;
    // Takes its nodes out of the scene graph.
    ~EnInstancingMeshModifier() override;
    static EnObject* CreateObject(const char* const*, u32);

    void SetTargetMesh(EnMesh* pkMesh) { m_pkTargetMesh = pkMesh; }
    EnMesh* GetTargetMesh() const { return m_pkTargetMesh; }
    // Ignored without a mesh or at the maximum count.
    void AddInstance(EnMeshHWInstance* pkNode);
    // The last node takes the removed one's place.
    void RemoveInstance(EnMeshHWInstance* pkNode);
    u32 GetInstanceCount() const { return u32(m_kInstanceNodes.size()); }
    EnMeshHWInstance* GetInstance(u32 i) const { return i < m_kInstanceNodes.size() ? m_kInstanceNodes[i] : nullptr; }
    void BindTransformStreams();
    void WriteNodeTransforms(EnMesh* pkMesh, bool bComputeBound);
    void MarkInstanceNodesDirty() { m_bInstanceNodesDirty = true; }
    bool GetPerInstanceCulling() const { return m_bPerInstanceCulling; }
    void SetPerInstanceCulling(bool b) { m_bPerInstanceCulling = b; }
    bool GetStaticBounds() const { return m_bStaticBounds; }
    void SetStaticBounds(bool b) { m_bStaticBounds = b; }
    bool GetUseInstanceNodes() const { return m_bUseInstanceNodes; }

    bool AreRequirementsMet(EnMesh* pkMesh, u32 uRendererId) override;
    using EnMeshModifier::AreRequirementsMet;
    void CollectRequirements(EnStreamRequirementSets& kSets) override;
    bool Attach(EnMesh* pkMesh) override;
    bool Detach(EnMesh* pkMesh) override;
    bool SubmitTasks(EnMesh* pkMesh, EnSyncPair& kPair, EnSluiceTaskGroupMap* pkManager) override;
    bool CompleteTasks(EnMesh* pkMesh, EnSyncPair& kPair) override;
    // "TRANSFORM_INSTANCED": true.
    bool QueryMaterialOption(const EnFixedString& kOption, bool& bValue) const override;
    void ContributeUpdateFlags(bool& bSelective, bool& bTransforms, bool& bRigid) override;
    // Let go by its mesh (also as the mesh goes): the nodes and the modifier stop naming it.
    void OnRemovedFromMesh(EnMesh* pkMesh) override;

    void StreamLoad(EnStream& kStream) override;
    void StreamLink(EnStream& kStream) override;
    void PostLinkObject(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void ProcessClone(EnCloningProcess& kProcess) override;

private:
    void ReleaseCulling();
    void UnlockCullingStreams();

    EnMesh* m_pkTargetMesh = nullptr;
    std::vector<EnMeshHWInstance*> m_kInstanceNodes;
    EnInstanceCullingKernel* m_pkCullingKernel = nullptr;
    EnPointer<EnSluiceTask> m_spCullingTask;
    EnSluiceBatch* m_pkCullingBatch = nullptr;
    // Outputs: visible transforms, scratch; inputs: source transforms, bound, planes, counter, scales.
    EnSluiceStream* m_apkStreams[7] = {};
    EnDataStream* m_pkLockedSource = nullptr;
    EnDataStream* m_pkLockedVisible = nullptr;
    std::vector<u8> m_kVisibleScratch;
    std::vector<f32> m_afInstanceScales;
    std::atomic<u32> m_uiVisibleCount{0};
    f32 m_akFrustumPlanes[6][4] = {};
    EnBound m_kBound;
    bool m_bUseInstanceNodes = false;
    bool m_bInstanceNodesDirty = true;
    bool m_bPerInstanceCulling = false;
    bool m_bStaticBounds = false;
    // Read at load, resolved at link.
    u32 m_uLoadedNodes = 0;
};
