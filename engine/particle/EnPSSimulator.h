// EnPSSimulator: the particle system's modifier that moves it forward in time: an ordered list of steps, each one
// task of the task pool over the particle arrays, submitted in the update and completed at visibility.
#pragma once

#include "engine/mesh/EnMeshModifier.h"

#include <vector>

class EnPSParticleSystem;
class EnPSSimulatorStep;
class EnSluiceBatch;
class EnSluiceStream;
class EnSluiceTask;

class EnPSSimulator : public EnMeshModifier
{
    EN_DECLARE_RTTI(EnPSSimulator)

public:
    // Elements per block of the kernels: fixed, so the blocks (and the per-block random draws) do not depend on
    // the worker count.
    static constexpr i32 BLOCK_SIZE = 256;

    EnPSSimulator() = default;
    ~EnPSSimulator() override;
    static EnObject* CreateObject(const char* const*, u32);

    // -1 while attached; else the new step's index.
    i32 AddStep(EnPSSimulatorStep* pkStep);
    u32 GetStepCount() const { return u32(m_kSteps.size()); }
    EnPSSimulatorStep* GetStepAt(u32 i) const;
    EnPSSimulatorStep* FindStep(const EnRTTI* pkRTTI) const;
    void ResetSimulation();
    bool IsAttached() const { return !m_bDetached; }
    f32 GetLastSubmitTime() const { return m_fLastSubmit; }
    // How many steps the last submit handed to the task pool.
    u32 GetSubmittedStepCount() const { return m_uSubmitted; }

    bool AreRequirementsMet(EnMesh* pkMesh, u32 uRendererId) override;
    using EnMeshModifier::AreRequirementsMet;
    bool Attach(EnMesh* pkMesh) override;
    bool Detach(EnMesh* pkMesh) override;
    bool SubmitTasks(EnMesh* pkMesh, EnSyncPair& kPair, EnSluiceTaskGroupMap* pkManager) override;
    bool CompleteTasks(EnMesh* pkMesh, EnSyncPair& kPair) override;
    void ContributeUpdateFlags(bool& bSelective, bool& bTransforms, bool& bRigid) override;

    void StreamLoad(EnStream& kStream) override;
    bool RegisterStreamables(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void ProcessClone(EnCloningProcess& kProcess) override;

private:
    struct Binding
    {
        u32 m_uSemantic;
        EnSluiceStream* m_pkStream;
    };
    // Submits with the time; the manager may be null (then the steps run at once on this thread's pool).
    bool Submit(EnPSParticleSystem* pkSystem, f32 fTime, EnSluiceTaskGroupMap* pkManager);

    std::vector<EnPointer<EnObject>> m_kSteps;
    std::vector<EnPointer<EnSluiceTask>> m_kTasks;
    std::vector<EnSluiceBatch*> m_kWorkflows;
    std::vector<Binding> m_kInputBindings;
    std::vector<Binding> m_kOutputBindings;
    EnSluiceStream* m_pkOrdering = nullptr;
    u32 m_uOrderingWord = 0;
    EnPSParticleSystem* m_pkSystem = nullptr;
    f32 m_fLastSubmit = -1.0f;
    u32 m_uSubmitted = 0;
    bool m_bDetached = true;
};
