// EnMorphMeshModifier: blends morph targets into a mesh's streams on the task pool: per morphed element one target
// stream per target ("MORPH_" and the element's semantic, indexed by target) and the "MORPHWEIGHTS" stream; each
// submission blends every element, and the completion can recompute the normals from the morphed positions.
#pragma once

#include "engine/mesh/EnMeshModifier.h"

#include <vector>

class EnDataStream;
class EnMorphingKernel;
class EnSluiceBatch;
class EnSluiceStream;
class EnSluiceTask;

class EnMorphMeshModifier : public EnMeshModifier
{
    EN_DECLARE_RTTI(EnMorphMeshModifier)

public:
    static constexpr u8 RELATIVE_TARGETS = 0x01;
    static constexpr u8 UPDATE_NORMALS = 0x02;
    // Set by the weights' writer; cleared by a submission.
    static constexpr u8 NEEDS_UPDATE = 0x04;
    static constexpr u8 ALWAYS_UPDATE = 0x08;
    static constexpr u8 TASKS_OUTSTANDING = 0x10;
    static constexpr u8 BIND_POSE_STREAMS = 0x20;
    static constexpr u8 POST_UPDATE = 0x40;
    static constexpr u32 MAX_ELEMENTS = 32;
    static constexpr u32 REFUSED = 0xFFFFFFFF;

    explicit EnMorphMeshModifier(u16 uTargets = 0);
    ~EnMorphMeshModifier() override;
    static EnObject* CreateObject(const char* const*, u32);

    // Normalize is true for "NORMAL"; REFUSED once 32 elements exist.
    u32 AddElement(const EnFixedString& kSemantic, u32 uIndex);
    u32 GetElementCount() const { return u32(m_kElements.size()); }
    const EnFixedString& GetElementSemantic(u32 i) const { return m_kElements[i]->m_kSemantic; }
    u32 GetElementSemanticIndex(u32 i) const { return m_kElements[i]->m_uIndex; }
    bool GetElementNormalize(u32 i) const { return m_kElements[i]->m_bNormalize; }
    void SetElementNormalize(u32 i, bool b) { m_kElements[i]->m_bNormalize = b; }
    // The kernel parameter the attach computed, 0 before.
    u32 GetElementParameter(u32 i) const { return m_kElements[i]->m_uParameter; }
    // The element's task while attached, else null.
    const EnSluiceTask* GetElementTask(u32 i) const { return m_kElements[i]->m_spTask; }
    u8 GetFlags() const { return m_uFlags; }
    void SetFlags(u8 u) { m_uFlags = u; }
    u16 GetTargetCount() const { return m_uTargets; }
    static EnFixedString GetTargetName(const EnFixedString& kSemantic);
    // The largest semantic index of the name over the mesh's streams, -1 when none has it.
    static i32 MaxSemanticIndex(const EnMesh* pkMesh, const EnFixedString& kName);
    // The mesh's model bound enclosing every target shape of "POSITION"; false without a position element.
    bool ComputeMorphedBound(EnMesh* pkMesh);
    // Replaces the submit and complete points by those the flags ask for.
    virtual bool UpdateSyncPoints(EnMesh* pkMesh);

    void StreamLoad(EnStream& kStream) override;
    bool RegisterStreamables(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

    bool AreRequirementsMet(EnMesh* pkMesh, u32 uRendererId) override;
    using EnMeshModifier::AreRequirementsMet;
    void CollectRequirements(EnStreamRequirementSets& kSets) override;
    bool Attach(EnMesh* pkMesh) override;
    bool Detach(EnMesh* pkMesh) override;
    bool SubmitTasks(EnMesh* pkMesh, EnSyncPair& kPair, EnSluiceTaskGroupMap* pkManager) override;
    bool CompleteTasks(EnMesh* pkMesh, EnSyncPair& kPair) override;
    // "MORPHING": false.
    bool QueryMaterialOption(const EnFixedString& kOption, bool& bValue) const override;
    void ContributeUpdateFlags(bool& bSelective, bool& bTransforms, bool& bRigid) override;

private:
    struct Element
    {
        EnFixedString m_kSemantic;
        u32 m_uIndex = 0;
        bool m_bNormalize = false;
        u32 m_uParameter = 0;
        std::vector<EnSluiceStream*> m_kTargets;
        EnSluiceStream* m_pkOutput = nullptr;
        EnSluiceStream* m_pkParameter = nullptr;
        EnMorphingKernel* m_pkKernel = nullptr;
        EnPointer<EnSluiceTask> m_spTask;
        // One reference while submitted and not yet completed.
        EnSluiceBatch* m_pkBatch = nullptr;
        // The mesh streams the task runs over, locked from submission to completion: targets, then the output.
        std::vector<EnDataStream*> m_kLocked;
    };
    void Release(Element& k);
    bool LockElement(EnMesh* pkMesh, Element& k);
    void UnlockElement(Element& k);
    void RecomputeNormals(EnMesh* pkMesh);

    u8 m_uFlags = 0;
    u16 m_uTargets = 0;
    std::vector<Element*> m_kElements;
    EnSluiceStream* m_pkWeights = nullptr;
    EnDataStream* m_pkLockedWeights = nullptr;
    EnMesh* m_pkMesh = nullptr;
};
