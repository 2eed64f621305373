// EnMeshModifier: the base of the objects a mesh owns that rewrite its streams (skinning, morphing, instancing):
// attached to a mesh, submitted and completed at sync points each frame, then detached. The concrete modifiers
// come with their own libraries; the mesh drives only what is declared here.
// EnStreamRequirement and EnStreamRequirementSets: the streams, formats and accesses a modifier states it needs.
#pragma once

#include "engine/main/EnObject.h"
#include "engine/main/EnSharedString.h"

#include <vector>

class EnMesh;
class EnSluiceTaskGroupMap;

// The sync points of one submit or complete call, and the process that drives the pass (or null).
struct EnSyncPair
{
    u16 m_uSubmit;
    u16 m_uComplete;
    void* m_pvProcess = nullptr;
};

// The task-group key of a pair and the mask of a flush: a half whose point is SyncAny matches every point.
u32 EnSyncPairKey(const EnSyncPair& kPair);
u32 EnSyncPairMask(const EnSyncPair& kPair);

class EnStreamRequirement : public EnRefObject
{
public:
    EnFixedString m_kSemantic;
    u32 m_uSemanticIndex = 0;
    u32 m_uSharing = 0;
    u32 m_uStreamId = 0;
    u32 m_uUsage = 0;
    u8 m_uAccess = 0;
    // First choice first.
    std::vector<u32> m_kFormats;
};

class EnStreamRequirementSets
{
public:
    static constexpr u32 NONE_INDEX = 0xFFFFFFFF;

    explicit EnStreamRequirementSets(u32 uRendererId) : m_uRendererId(uRendererId) {}
    u32 GetRendererId() const { return m_uRendererId; }

    u32 NewSet();
    // The record's position in the set, or NONE_INDEX for a set that was not made.
    u32 AddRequirement(u32 uSet, const EnFixedString& kSemantic, u32 uIndex, u32 uSharing, u32 uStreamId, u32 uUsage,
                       u8 uAccess, u32 uFormat);
    u32 AddRequirementToSet(u32 uSet, EnStreamRequirement* pkRecord);
    u32 GetSetCount() const { return u32(m_kSets.size()); }
    u32 GetRequirementCount(u32 uSet) const { return uSet < m_kSets.size() ? u32(m_kSets[uSet].size()) : 0; }
    EnStreamRequirement* GetRequirement(u32 uSet, u32 i) const;

private:
    u32 m_uRendererId;
    std::vector<std::vector<EnPointer<EnStreamRequirement>>> m_kSets;
};

class EnMeshModifier : public EnObject
{
    EN_DECLARE_RTTI(EnMeshModifier)

public:
    static constexpr u16 SYNC_ANY = 0x8000;
    static constexpr u16 SYNC_UPDATE = 0x8010;
    static constexpr u16 SYNC_POST_UPDATE = 0x8020;
    static constexpr u16 SYNC_VISIBLE = 0x8030;
    static constexpr u16 SYNC_RENDER = 0x8040;

    // Whether the mesh has the streams the modifier needs for the renderer of that id.
    virtual bool AreRequirementsMet(EnMesh*, u32) { return true; }
    // The same for the current renderer (2 Direct3D 9, 3 Direct3D 10, 5 without one).
    bool AreRequirementsMet(EnMesh* pkMesh);
    static u32 GetCurrentRendererId();
    virtual bool Attach(EnMesh* pkMesh) = 0;
    virtual bool Detach(EnMesh* pkMesh) = 0;
    // The mesh lists the modifier (again after a load has linked its tree), and has taken it out of its list (also
    // as the mesh goes, whose parent is then already gone).
    virtual void OnListedByMesh(EnMesh*) {}
    virtual void OnRemovedFromMesh(EnMesh*) {}
    // True when work went to the manager for this pair.
    virtual bool SubmitTasks(EnMesh*, EnSyncPair&, EnSluiceTaskGroupMap*) { return false; }
    // Waits for the tasks submitted for these points.
    virtual bool CompleteTasks(EnMesh*, EnSyncPair&) { return true; }
    // True when the modifier answers the option, whose value it then writes.
    virtual bool QueryMaterialOption(const EnFixedString&, bool&) const { return false; }
    virtual void CollectRequirements(EnStreamRequirementSets&) {}
    virtual void ContributeUpdateFlags(bool& bSelective, bool& bTransforms, bool& bRigid)
    {
        bSelective = false;
        bTransforms = false;
        bRigid = true;
    }

    // The sync points at which the mesh submits and completes this modifier's tasks; adding a point already present
    // answers its index; removing moves the last point into its place.
    u32 AddSubmitSyncPoint(u16 uPoint);
    u32 AddCompleteSyncPoint(u16 uPoint);
    void RemoveSubmitSyncPoint(u16 uPoint);
    void RemoveCompleteSyncPoint(u16 uPoint);
    // SyncAny: whether the list holds any point.
    bool HasSubmitSyncPoint(u16 uPoint) const;
    bool HasCompleteSyncPoint(u16 uPoint) const;
    const std::vector<u16>& GetSubmitSyncPoints() const { return m_kSubmitPoints; }
    const std::vector<u16>& GetCompleteSyncPoints() const { return m_kCompletePoints; }

    // The record of the base: both lists, each a 32-bit count then 16-bit points, duplicates kept as read.
    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    // Every point of this one is one of the other's (one direction only).
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;

protected:
    void CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess);
    void ClearSyncPoints();

private:
    std::vector<u16> m_kSubmitPoints;
    std::vector<u16> m_kCompletePoints;
};
