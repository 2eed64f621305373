// EnPSSimulator: the steps' tasks and stream bindings, the submit in the update and the completion.
#include "engine/particle/EnPSSimulator.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/particle/EnPSParticleSystem.h"
#include "engine/particle/EnPSSimulatorStep.h"
#include "engine/sluice/EnSluiceBatch.h"
#include "engine/sluice/EnSluiceScheduler.h"
#include "engine/sluice/EnSluiceTaskGroupMap.h"

#include "core/ZrLogger.h"

EnObject* EnPSSimulator::CreateObject(const char* const*, u32)
{
    return new EnPSSimulator;
}

EnPSSimulator::~EnPSSimulator()
{
    Detach(m_pkSystem);
}

i32 EnPSSimulator::AddStep(EnPSSimulatorStep* pkStep)
{
    if (!m_bDetached || !pkStep)
        return -1;
    m_kSteps.emplace_back(pkStep);
    return i32(m_kSteps.size() - 1);
}

EnPSSimulatorStep* EnPSSimulator::GetStepAt(u32 i) const
{
    return i < m_kSteps.size() ? static_cast<EnPSSimulatorStep*>(m_kSteps[i].Get()) : nullptr;
}

EnPSSimulatorStep* EnPSSimulator::FindStep(const EnRTTI* pkRTTI) const
{
    for (const EnPointer<EnObject>& sp : m_kSteps)
        if (sp && sp->GetRTTI()->IsKindOf(pkRTTI))
            return static_cast<EnPSSimulatorStep*>(sp.Get());
    return nullptr;
}

void EnPSSimulator::ResetSimulation()
{
    EnSyncPair kAll{SYNC_ANY, SYNC_ANY, nullptr};
    CompleteTasks(m_pkSystem, kAll);
    m_fLastSubmit = -1.0f;
}

bool EnPSSimulator::AreRequirementsMet(EnMesh* pkMesh, u32)
{
    return pkMesh && pkMesh->GetRTTI()->IsKindOf(&EnPSParticleSystem::ms_RTTI);
}

//-----------------------------------------------------------------------------
// attaching
//-----------------------------------------------------------------------------

bool EnPSSimulator::Attach(EnMesh* pkMesh)
{
    auto* pkSystem = EnDynamicCast<EnPSParticleSystem>(pkMesh);
    if (!pkSystem)
        return false;
    if (!m_bDetached)
        Detach(m_pkSystem);
    AddSubmitSyncPoint(SYNC_UPDATE);
    AddCompleteSyncPoint(SYNC_VISIBLE);
    m_pkSystem = pkSystem;
    if (pkSystem->GetMaxNumParticles() == 0) {
        m_bDetached = false;
        return true;
    }
    if (!m_pkOrdering)
        m_pkOrdering = new EnSluiceStream(&m_uOrderingWord, sizeof m_uOrderingWord, 1, true);
    std::vector<u32> kIn, kOut;
    for (u32 s = 0; s < m_kSteps.size(); ++s) {
        EnPSSimulatorStep* pkStep = GetStepAt(s);
        if (!pkStep)
            return false;
        pkStep->GetInputSemantics(kIn);
        pkStep->GetOutputSemantics(kOut);
        EnPointer<EnSluiceTask> spTask = pkStep->CreateStepTask(u32(kIn.size()) + 4, u32(kOut.size()) + 1);
        if (!spTask)
            return false;
        m_kTasks.push_back(spTask);
        m_kWorkflows.push_back(nullptr);
        spTask->SetKernel(pkStep->GetStepKernel());
        for (u32 uSemantic : kIn) {
            EnSluiceStream* pkStream = nullptr;
            for (const Binding& k : m_kOutputBindings)
                if (k.m_uSemantic == uSemantic) {
                    pkStream = k.m_pkStream;
                    break;
                }
            if (!pkStream) {
                pkStream = new EnSluiceStream(pkSystem->GetArray(uSemantic),
                                              u16(EnPSParticleSystem::GetElementSize(uSemantic)), 0, false);
                m_kInputBindings.push_back({uSemantic, pkStream});
            }
            pkStep->NoteStream(pkStream);
            spTask->AddInput(pkStream);
        }
        for (u32 uSemantic : kOut) {
            auto* pkStream = new EnSluiceStream(pkSystem->GetArray(uSemantic),
                                                u16(EnPSParticleSystem::GetElementSize(uSemantic)), 0, false);
            m_kOutputBindings.push_back({uSemantic, pkStream});
            pkStep->NoteStream(pkStream);
            spTask->AddOutput(pkStream);
        }
        // Only the streams order the tasks: the last step waits for every other.
        if (s + 1 < m_kSteps.size())
            spTask->AddOutput(m_pkOrdering);
        else
            spTask->AddInput(m_pkOrdering);
        spTask->SetBlockSize(BLOCK_SIZE);
        spTask->SetBlocksPerJob(4);
    }
    m_fLastSubmit = -1.0f;
    m_bDetached = false;
    return true;
}

bool EnPSSimulator::Detach(EnMesh*)
{
    EnSyncPair kAll{SYNC_ANY, SYNC_ANY, nullptr};
    if (!m_bDetached)
        CompleteTasks(m_pkSystem, kAll);
    for (u32 s = 0; s < m_kSteps.size(); ++s)
        if (EnPSSimulatorStep* pk = GetStepAt(s))
            pk->ReleaseStepStreams();
    for (EnSluiceBatch*& pk : m_kWorkflows)
        if (pk) {
            pk->Release();
            pk = nullptr;
        }
    m_kWorkflows.clear();
    m_kTasks.clear();
    for (Binding& k : m_kInputBindings)
        delete k.m_pkStream;
    for (Binding& k : m_kOutputBindings)
        delete k.m_pkStream;
    m_kInputBindings.clear();
    m_kOutputBindings.clear();
    delete m_pkOrdering;
    m_pkOrdering = nullptr;
    m_bDetached = true;
    RemoveSubmitSyncPoint(SYNC_UPDATE);
    RemoveCompleteSyncPoint(SYNC_VISIBLE);
    m_pkSystem = nullptr;
    return true;
}

//-----------------------------------------------------------------------------
// each frame
//-----------------------------------------------------------------------------

bool EnPSSimulator::SubmitTasks(EnMesh* pkMesh, EnSyncPair& kPair, EnSluiceTaskGroupMap* pkManager)
{
    auto* pkSystem = EnDynamicCast<EnPSParticleSystem>(pkMesh);
    auto* pkProcess = static_cast<EnUpdateProcess*>(kPair.m_pvProcess);
    // A file's sync points may name another pass, whose process is no update process: only the update submits.
    if (!pkSystem || !pkProcess || m_bDetached ||
        (kPair.m_uSubmit != SYNC_UPDATE && kPair.m_uSubmit != SYNC_POST_UPDATE))
        return false;
    return Submit(pkSystem, pkProcess->GetTime(), pkManager);
}

bool EnPSSimulator::Submit(EnPSParticleSystem* pkSystem, f32 fTime, EnSluiceTaskGroupMap* pkManager)
{
    if (fTime == m_fLastSubmit)
        return false;
    EnSyncPair kAll{SYNC_ANY, SYNC_ANY, nullptr};
    CompleteTasks(pkSystem, kAll);
    pkSystem->CommitAddedParticles(true);
    m_uSubmitted = 0;
    if (pkSystem->GetNumParticles() == 0 || m_kTasks.size() != m_kSteps.size())
        return false;
    const u32 uKey = EnSluiceMakeGroupKey(SYNC_UPDATE, SYNC_VISIBLE);
    EnSluiceBatch* pkOwn = nullptr;
    for (u32 s = 0; s < m_kSteps.size(); ++s) {
        if (!GetStepAt(s)->PrepareStep(pkSystem, fTime))
            continue;
        EnSluiceBatch* pkBatch = nullptr;
        if (pkManager) {
            pkBatch = pkManager->AddTask(m_kTasks[s], uKey, false);
        } else {
            // Without a manager every step of this frame goes in one batch of its own.
            // The batch's first reference is this submit's own, dropped once it is handed over.
            if (!pkOwn)
                pkOwn = EnSluiceBatch::Create();
            if (pkOwn) {
                pkOwn->AddExistingTask(m_kTasks[s]);
                pkOwn->AddRef();
                pkBatch = pkOwn;
            }
        }
        if (m_kWorkflows[s])
            m_kWorkflows[s]->Release();
        m_kWorkflows[s] = pkBatch;
        m_uSubmitted += pkBatch ? 1 : 0;
    }
    if (pkOwn) {
        if (EnSluiceScheduler* pkScheduler = EnSluiceScheduler::Get())
            pkScheduler->Submit(pkOwn, 1);
        pkOwn->Release();
    }
    m_fLastSubmit = fTime;
    return m_uSubmitted != 0;
}

bool EnPSSimulator::CompleteTasks(EnMesh* pkMesh, EnSyncPair&)
{
    bool bWaited = false;
    for (EnSluiceBatch*& pk : m_kWorkflows) {
        if (!pk)
            continue;
        if (EnSluiceScheduler* pkScheduler = EnSluiceScheduler::Get())
            pkScheduler->Wait(pk, EnSluiceScheduler::WAIT_FOREVER);
        pk->Release();
        pk = nullptr;
        bWaited = true;
    }
    auto* pkSystem = EnDynamicCast<EnPSParticleSystem>(pkMesh);
    if (bWaited && pkSystem)
        pkSystem->FinishSimulation();
    return true;
}

void EnPSSimulator::ContributeUpdateFlags(bool& bSelective, bool& bTransforms, bool& bRigid)
{
    bSelective = true;
    bTransforms = false;
    bRigid = false;
}

//-----------------------------------------------------------------------------
// stream, equality, cloning
//-----------------------------------------------------------------------------

void EnPSSimulator::StreamLoad(EnStream& kStream)
{
    EnMeshModifier::StreamLoad(kStream);
    u32 uSteps = 0;
    kStream.Read(uSteps);
    if (!kStream.CheckRoom(u64(uSteps) * 4, "particle simulator steps"))
        return;
    for (u32 i = 0; i < uSteps && !kStream.HasFailed(); ++i) {
        EnObject* pk = kStream.ReadLinkedObject();
        if (!pk)
            continue;
        auto* pkStep = EnDynamicCast<EnPSSimulatorStep>(pk);
        if (!pkStep) {
            ZR_LOG_WARNING("EnPSSimulator: a linked object of class %s is no simulator step; left out\n",
                           pk->GetRTTI()->GetName());
            continue;
        }
        AddStep(pkStep);
    }
}

bool EnPSSimulator::RegisterStreamables(EnStream& kStream)
{
    for (const EnPointer<EnObject>& sp : m_kSteps)
        if (sp)
            sp->RegisterStreamables(kStream);
    return EnMeshModifier::RegisterStreamables(kStream);
}

void EnPSSimulator::StreamSave(EnStream& kStream)
{
    EnMeshModifier::StreamSave(kStream);
    kStream.Write(u32(m_kSteps.size()));
    for (const EnPointer<EnObject>& sp : m_kSteps)
        kStream.SaveLinkID(sp);
}

bool EnPSSimulator::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPSSimulator>(pkOther);
    if (!pk || !EnMeshModifier::IsEqual(pkOther) || m_kSteps.size() != pk->m_kSteps.size())
        return false;
    for (u32 i = 0; i < m_kSteps.size(); ++i) {
        EnObject* a = m_kSteps[i];
        EnObject* b = pk->m_kSteps[i];
        if ((a == nullptr) != (b == nullptr) || (a && !a->IsEqual(b)))
            return false;
    }
    return true;
}

void EnPSSimulator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnMeshModifier::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPSSimulator"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("NumSteps", u32(m_kSteps.size())));
}

EnObject* EnPSSimulator::CreateClone(EnCloningProcess& kProcess)
{
    auto* pkClone = new EnPSSimulator;
    CopyMembers(pkClone, kProcess);
    // The clone's own sync points come with its attach.
    pkClone->ClearSyncPoints();
    for (const EnPointer<EnObject>& sp : m_kSteps)
        if (sp)
            pkClone->AddStep(static_cast<EnPSSimulatorStep*>(sp->CreateSharedClone(kProcess)));
    return pkClone;
}

void EnPSSimulator::ProcessClone(EnCloningProcess& kProcess)
{
    EnMeshModifier::ProcessClone(kProcess);
    for (const EnPointer<EnObject>& sp : m_kSteps)
        if (sp)
            sp->ProcessClone(kProcess);
}
