// EnMeshModifier: the base of the objects a mesh owns that rewrite its streams (skinning, morphing, instancing):
// attached to a mesh, submitted and completed at sync points each frame, then detached. The concrete modifiers
// come with their own libraries; the mesh drives only what is declared here.
#pragma once

#include "engine/main/EnObject.h"

#include <vector>

class EnMesh;

// The sync points of one submit or complete call, and the process that drives the pass (or null).
struct EnSyncPair
{
    u16 m_uSubmit;
    u16 m_uComplete;
    void* m_pvProcess = nullptr;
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

    // Whether the mesh has the streams the modifier needs.
    virtual bool AreRequirementsMet(EnMesh* pkMesh) = 0;
    virtual bool Attach(EnMesh* pkMesh) = 0;
    virtual bool Detach(EnMesh* pkMesh) = 0;
    // The mesh lists the modifier (again after a load has linked its tree), and has taken it out of its list (also
    // as the mesh goes, whose parent is then already gone).
    virtual void OnListedByMesh(EnMesh*) {}
    virtual void OnRemovedFromMesh(EnMesh*) {}
    virtual void SubmitTasks(EnMesh*, EnSyncPair&) {}
    // Waits for the tasks submitted for these points; true when none are left.
    virtual bool CompleteTasks(EnMesh*, EnSyncPair&) { return true; }

    // The sync points at which the mesh submits and completes this modifier's tasks; adding a point already present
    // answers its index.
    u32 AddSubmitSyncPoint(u16 uPoint);
    u32 AddCompleteSyncPoint(u16 uPoint);
    const std::vector<u16>& GetSubmitSyncPoints() const { return m_kSubmitPoints; }
    const std::vector<u16>& GetCompleteSyncPoints() const { return m_kCompletePoints; }

    // The record of the base: both lists, each a 32-bit count then 16-bit points, duplicates kept as read.
    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;

protected:
    void CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess);
    void ClearSyncPoints();

private:
    std::vector<u16> m_kSubmitPoints;
    std::vector<u16> m_kCompletePoints;
};
