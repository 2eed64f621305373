// EnMeshCullingProcess: the culling pass's process for scenes with meshes: the frustum test of the base, meshes
// adding themselves to the visible set and driving their modifiers at visibility time into the process's
// task-group map, and a post-process step that waits for every group.
#pragma once

#include "engine/main/EnCullingProcess.h"

class EnSluiceTaskGroupMap;

class EnMeshCullingProcess : public EnCullingProcess
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnMeshCullingProcess;

    // With null the process makes its own map (as the update process does) and owns it.
    explicit EnMeshCullingProcess(VisibleArray* pkVisible, EnSluiceTaskGroupMap* pkManager = nullptr);
    ~EnMeshCullingProcess() override;
    EnMeshCullingProcess(const EnMeshCullingProcess&) = delete;
    EnMeshCullingProcess& operator=(const EnMeshCullingProcess&) = delete;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    void Process(EnCamera* pkCamera, EnAVObject* pkScene, VisibleArray* pkVisible) override;
    void PreProcess() override {}
    void PostProcess() override;

    EnSluiceTaskGroupMap* GetWorkflowManager() const { return m_pkManager; }
    bool GetSubmitModifiers() const { return m_bSubmitModifiers; }
    void SetSubmitModifiers(bool b) { m_bSubmitModifiers = b; }
    bool OwnsManager() const { return m_bOwnsManager; }

private:
    EnSluiceTaskGroupMap* m_pkManager;
    bool m_bSubmitModifiers = true;
    bool m_bOwnsManager;
};
