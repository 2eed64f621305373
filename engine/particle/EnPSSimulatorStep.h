// EnPSSimulatorStep: one step of the particle simulator: its kernel, the particle arrays it reads and writes (by
// semantic, bound by the simulator) and the parameter block it fills each frame. EnPSSimulatorGeneralStep grows,
// shrinks, colours and turns the particles; EnPSSimulatorForcesStep pushes them with its forces;
// EnPSSimulatorFinalStep moves and ages them and marks the dead.
#pragma once

#include "engine/main/EnObject.h"
#include "engine/particle/EnPSSimulatorKernels.h"

#include <vector>

class EnPSCollider;
class EnPSForce;
class EnPSParticleSystem;
class EnSluiceStream;
class EnSluiceTask;

class EnPSSimulatorStep : public EnObject
{
    EN_DECLARE_RTTI(EnPSSimulatorStep)

public:
    ~EnPSSimulatorStep() override;

    // The particle arrays the kernel reads, after the step's own fixed inputs, and those it writes, in kernel order.
    virtual void GetInputSemantics(std::vector<u32>& kSemantics) const = 0;
    virtual void GetOutputSemantics(std::vector<u32>& kSemantics) const = 0;
    // A task with the step's fixed inputs added; null when the task pool does not run.
    virtual EnSluiceTask* CreateStepTask(u32 uInputs, u32 uOutputs);
    virtual EnSluiceKernel* GetStepKernel() = 0;
    // Sets the frame's counts and parameters; false when the step has nothing to do.
    virtual bool PrepareStep(EnPSParticleSystem* pkSystem, f32 fTime) = 0;
    // The streams bound for the step (owned by the simulator) are noted here, and dropped by ReleaseStepStreams.
    void NoteStream(EnSluiceStream* pkStream) { m_kStreams.push_back(pkStream); }
    void ReleaseStepStreams();

    void GetViewerStrings(EnViewerStringArray* pkStrings) override;

protected:
    // Every bound stream gets the live count.
    void SetCounts(u32 uCount);
    virtual void AddFixedInputs(EnSluiceTask*) {}

    std::vector<EnSluiceStream*> m_kStreams;
};

class EnPSSimulatorGeneralStep : public EnPSSimulatorStep
{
    EN_DECLARE_RTTI(EnPSSimulatorGeneralStep)

public:
    EnPSSimulatorGeneralStep();
    ~EnPSSimulatorGeneralStep() override;
    static EnObject* CreateObject(const char* const*, u32);

    void SetColorKeys(const EnPSColorKey* pkKeys, u32 uCount);
    u32 GetColorKeyCount() const { return u32(m_kKeys.size()); }
    const EnPSColorKey* GetColorKeys() const { return m_kKeys.data(); }
    f32 m_fGrowTime = 0.0f;
    f32 m_fShrinkTime = 0.0f;
    u16 m_uGrowGeneration = 0;
    u16 m_uShrinkGeneration = 0;

    void GetInputSemantics(std::vector<u32>& kSemantics) const override;
    void GetOutputSemantics(std::vector<u32>& kSemantics) const override;
    EnSluiceKernel* GetStepKernel() override { return &m_kKernel; }
    bool PrepareStep(EnPSParticleSystem* pkSystem, f32 fTime) override;

    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

protected:
    void AddFixedInputs(EnSluiceTask* pkTask) override;

private:
    std::vector<EnPSColorKey> m_kKeys;
    EnPSGeneralParameters m_kParameters;
    EnSluiceStream* m_pkParameterStream = nullptr;
    EnSluiceStream* m_pkKeyStream = nullptr;
    EnPSSimulatorGeneralKernel m_kKernel;
};

class EnPSSimulatorForcesStep : public EnPSSimulatorStep
{
    EN_DECLARE_RTTI(EnPSSimulatorForcesStep)

public:
    EnPSSimulatorForcesStep();
    ~EnPSSimulatorForcesStep() override;
    static EnObject* CreateObject(const char* const*, u32);

    void AddForce(EnPSForce* pkForce);
    u32 GetForceCount() const { return u32(m_kForces.size()); }
    EnPSForce* GetForceAt(u32 i) const;
    // The first force of that name, or null.
    EnPSForce* FindForce(const EnFixedString& kName) const;
    // The records the last prepare wrote, for tests.
    u32 GetUsedBytes() const { return m_kHeader.m_uRecordBytes; }

    void GetInputSemantics(std::vector<u32>& kSemantics) const override;
    void GetOutputSemantics(std::vector<u32>& kSemantics) const override;
    EnSluiceKernel* GetStepKernel() override { return &m_kKernel; }
    bool PrepareStep(EnPSParticleSystem* pkSystem, f32 fTime) override;

    void StreamLoad(EnStream& kStream) override;
    bool RegisterStreamables(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void ProcessClone(EnCloningProcess& kProcess) override;

protected:
    void AddFixedInputs(EnSluiceTask* pkTask) override;

private:
    std::vector<EnPointer<EnObject>> m_kForces;
    EnPSForcesHeader m_kHeader;
    u8* m_puRecords = nullptr;
    u32 m_uRecordCapacity = 0;
    bool m_bRebuild = true;
    EnSluiceStream* m_pkHeaderStream = nullptr;
    EnSluiceStream* m_pkRecordStream = nullptr;
    EnPSSimulatorForcesKernel m_kKernel;
};

// Collides the particles with its colliders: bounce, death and spawn requests.
class EnPSSimulatorCollidersStep : public EnPSSimulatorStep
{
    EN_DECLARE_RTTI(EnPSSimulatorCollidersStep)

public:
    EnPSSimulatorCollidersStep();
    ~EnPSSimulatorCollidersStep() override;
    static EnObject* CreateObject(const char* const*, u32);

    void AddCollider(EnPSCollider* pkCollider);
    u32 GetColliderCount() const { return u32(m_kColliders.size()); }
    EnPSCollider* GetColliderAt(u32 i) const;
    // What the last prepare wrote, for tests.
    const EnPSCollidersParameters& GetParameters() const { return m_kParameters; }
    const u8* GetRecords() const { return m_puRecords; }

    void GetInputSemantics(std::vector<u32>& kSemantics) const override;
    void GetOutputSemantics(std::vector<u32>& kSemantics) const override;
    EnSluiceKernel* GetStepKernel() override { return &m_kKernel; }
    bool PrepareStep(EnPSParticleSystem* pkSystem, f32 fTime) override;

    void StreamLoad(EnStream& kStream) override;
    bool RegisterStreamables(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void ProcessClone(EnCloningProcess& kProcess) override;

protected:
    void AddFixedInputs(EnSluiceTask* pkTask) override;

private:
    std::vector<EnPointer<EnObject>> m_kColliders;
    EnPSCollidersParameters m_kParameters;
    u8* m_puRecords = nullptr;
    u32 m_uRecordCapacity = 0;
    bool m_bRebuild = true;
    EnSluiceStream* m_pkParameterStream = nullptr;
    EnSluiceStream* m_pkRecordStream = nullptr;
    EnPSSimulatorCollidersKernel m_kKernel;
};

class EnPSSimulatorFinalStep : public EnPSSimulatorStep
{
    EN_DECLARE_RTTI(EnPSSimulatorFinalStep)

public:
    EnPSSimulatorFinalStep();
    ~EnPSSimulatorFinalStep() override;
    static EnObject* CreateObject(const char* const*, u32);

    void GetInputSemantics(std::vector<u32>& kSemantics) const override;
    void GetOutputSemantics(std::vector<u32>& kSemantics) const override;
    EnSluiceKernel* GetStepKernel() override { return &m_kKernel; }
    bool PrepareStep(EnPSParticleSystem* pkSystem, f32 fTime) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

protected:
    void AddFixedInputs(EnSluiceTask* pkTask) override;

private:
    EnPSFinalParameters m_kParameters;
    EnSluiceStream* m_pkParameterStream = nullptr;
    EnPSSimulatorFinalKernel m_kKernel;
};
