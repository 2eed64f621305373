// EnMeshUpdateProcess: the update process meshes need to drive their modifiers: the task-group map into which they
// submit modifier tasks, whether to submit at all, and a post-update step that waits for every group.
#pragma once

#include "engine/main/EnUpdateProcess.h"

class EnSluiceTaskGroupMap;

class EnMeshUpdateProcess : public EnUpdateProcess
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnMeshUpdateProcess;
    // The map a process makes for itself: buckets, priority, submission threshold.
    static constexpr u32 MAP_BUCKETS = 64;
    static constexpr u32 MAP_PRIORITY = 1;
    static constexpr u32 MAP_THRESHOLD = 3;

    // With null the process makes its own map (when first asked for) and owns it; a caller's map stays the caller's.
    explicit EnMeshUpdateProcess(EnSluiceTaskGroupMap* pkManager = nullptr);
    ~EnMeshUpdateProcess() override;
    EnMeshUpdateProcess(const EnMeshUpdateProcess&) = delete;
    EnMeshUpdateProcess& operator=(const EnMeshUpdateProcess&) = delete;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    // Every group of the map is completed: each task submitted during the update is done when it returns.
    void PostUpdate(EnAVObject*) override;

    EnSluiceTaskGroupMap* GetWorkflowManager();
    bool GetSubmitModifiers() const { return m_bSubmitModifiers; }
    void SetSubmitModifiers(bool b) { m_bSubmitModifiers = b; }
    bool OwnsManager() const { return m_bOwnsManager; }

private:
    EnSluiceTaskGroupMap* m_pkManager;
    bool m_bSubmitModifiers = true;
    bool m_bOwnsManager;
};
