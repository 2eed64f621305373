// EnMeshCullingProcess: the culling pass's process for scenes with meshes: the frustum test of the base, meshes
// adding themselves to the visible set. The modifier workflow joins with the task pool (no modifier is submitted at
// visibility time yet, so the post-process step has nothing to wait for).
#pragma once

#include "engine/main/EnCullingProcess.h"

class EnMeshCullingProcess : public EnCullingProcess
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnMeshCullingProcess;

    explicit EnMeshCullingProcess(VisibleArray* pkVisible);
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    void Process(EnCamera* pkCamera, EnAVObject* pkScene, VisibleArray* pkVisible) override;
    void PreProcess() override {}
    void PostProcess() override {}

    bool GetSubmitModifiers() const { return m_bSubmitModifiers; }
    void SetSubmitModifiers(bool b) { m_bSubmitModifiers = b; }

private:
    bool m_bSubmitModifiers = true;
};
