// ZrTaskContext: the begin/switch/end stack of workflows, task linking, waiting and cancelling, and its descriptor.
#include "rtti/ZrTaskContext.h"

#include "core/ZrLogger.h"
#include "core/ZrTaskScheduler.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTaskContext, "ZrTaskContext", ZrRefObject, RTTI_MODULE_CORE, 126, 6, nullptr)

namespace
{
template <class T>
void Replace(T** held, T* value)
{
    if (*held == value)
        return;
    if (*held)
        (*held)->Release();
    *held = value;
    if (value)
        value->AddRef();
}

bool IsTaskOf(const ZrTaskWorkflow* workflow, const ZrTask* task)
{
    for (u32 i = 0; i < workflow->GetTaskCount(); ++i)
        if (workflow->GetTask(i) == task)
            return true;
    return false;
}

// Without a scheduler (tests, tools, when asked) the workflow's tasks run here, each once every task of the workflow it depends
// on has run: the order follows the dependencies alone, so it never depends on threads.
void RunInline(ZrTaskWorkflow* workflow)
{
    bool progressed = true;
    while (progressed) {
        progressed = false;
        for (u32 i = 0; i < workflow->GetTaskCount(); ++i) {
            ZrTask* task = workflow->GetTask(i);
            if (task->GetState() != ZrTask::STATE_NEW)
                continue;
            bool ready = true;
            for (u32 d = 0; d < task->GetDependencyCount() && ready; ++d) {
                const ZrTask* dependency = task->GetDependency(d);
                ready = !IsTaskOf(workflow, dependency) || dependency->GetState() == ZrTask::STATE_DONE;
            }
            if (!ready)
                continue;
            task->SetState(ZrTask::STATE_RUNNING);
            if (ZrTaskJob* job = task->GetJob())
                job->Invoke();
            task->SetState(ZrTask::STATE_DONE);
            progressed = true;
        }
    }
    for (u32 i = 0; i < workflow->GetTaskCount(); ++i) {
        if (workflow->GetTask(i)->GetState() == ZrTask::STATE_NEW) {
            ZR_LOG_ERROR("%s", "ZrTaskContext::EndWorkflow: tasks that wait on each other were not run\n");
            return;
        }
    }
}
} // namespace

ZrTaskContext::ZrTaskContext()
{
    m_kSavedWorkflows.Init();
}

ZrTaskContext::~ZrTaskContext()
{
    Cancel();
    Replace<ZrTask>(&m_pPrerequisiteTask, nullptr);
    Replace<ZrTask>(&m_pCurrentTask, nullptr);
    Replace<ZrTaskWorkflow>(&m_pFollowingWorkflow, nullptr);
    Replace<ZrTaskWorkflow>(&m_pCurrentWorkflow, nullptr);
    Replace<ZrTaskWorkflowGroup>(&m_pGroup, nullptr);
    for (u32 i = 0; i < m_kSavedWorkflows.m_uCount; ++i)
        if (m_kSavedWorkflows.m_ppData[i])
            m_kSavedWorkflows.m_ppData[i]->Release();
    m_kSavedWorkflows.Free();
}

ZrTaskWorkflow* ZrTaskContext::BeginWorkflow()
{
    ZrTaskWorkflow* saved = m_pCurrentWorkflow;
    if (!m_pCurrentWorkflow) {
        m_pCurrentWorkflow = ZrTaskWorkflow::Create();
        if (!m_pCurrentWorkflow)
            return nullptr;
    }
    if (!m_kSavedWorkflows.Push(saved)) {
        ZR_LOG_ERROR("ZrTaskContext::BeginWorkflow: out of memory\n");
        return m_pCurrentWorkflow;
    }
    if (saved)
        saved->AddRef();
    return m_pCurrentWorkflow;
}

void ZrTaskContext::SwitchWorkflow(ZrTaskWorkflow* workflow)
{
    if (!m_kSavedWorkflows.Push(m_pCurrentWorkflow)) {
        ZR_LOG_ERROR("ZrTaskContext::SwitchWorkflow: out of memory\n");
        return;
    }
    // The stack takes over the current reference.
    m_pCurrentWorkflow = workflow;
    if (workflow)
        workflow->AddRef();
}

void ZrTaskContext::EndWorkflow()
{
    if (m_kSavedWorkflows.m_uCount == 0)
        return;
    ZrTaskWorkflow* saved = m_kSavedWorkflows.m_ppData[--m_kSavedWorkflows.m_uCount];
    if (saved == m_pCurrentWorkflow) {
        // A nested end: the stack's reference goes, the current one stays.
        if (saved)
            saved->Release();
        return;
    }
    if (ZrTaskWorkflow* current = m_pCurrentWorkflow) {
        if (m_bRunsInlineAlways) {
            RunInline(current);
        } else if (m_pGroup) {
            m_pGroup->AddWorkflow(current);
        } else if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get()) {
            scheduler->SubmitWorkflow(current);
        } else if (m_bRunsInline) {
            RunInline(current);
        } else {
            ZR_LOG_ERROR("ZrTaskContext::EndWorkflow: the task scheduler is not running\n");
        }
        current->Release();
    }
    // The saved reference becomes the current one.
    m_pCurrentWorkflow = saved;
}

void ZrTaskContext::SetPrerequisiteTask(ZrTask* task)
{
    Replace(&m_pPrerequisiteTask, task);
}

void ZrTaskContext::SetCurrentTask(ZrTask* task)
{
    Replace(&m_pCurrentTask, task);
}

void ZrTaskContext::SetFollowingWorkflow(ZrTaskWorkflow* workflow)
{
    Replace(&m_pFollowingWorkflow, workflow);
}

void ZrTaskContext::SetWorkflowGroup(ZrTaskWorkflowGroup* group)
{
    Replace(&m_pGroup, group);
}

void ZrTaskContext::LinkTask(ZrTask* newTask, ZrTask* task)
{
    if (m_pCurrentTask && task)
        m_pCurrentTask->AddDependency(task);
    if (m_pPrerequisiteTask && newTask)
        newTask->AddDependency(m_pPrerequisiteTask);
    if (m_pCurrentWorkflow && m_pFollowingWorkflow && m_pFollowingWorkflow != m_pCurrentWorkflow)
        m_pFollowingWorkflow->AddPredecessor(m_pCurrentWorkflow);
}

void ZrTaskContext::Wait()
{
    if (m_pCurrentWorkflow)
        m_pCurrentWorkflow->Wait();
    if (m_pGroup)
        m_pGroup->WaitAll();
}

bool ZrTaskContext::IsDone()
{
    if (m_pGroup && !m_pGroup->Poll())
        return false;
    return !m_pCurrentWorkflow || m_pCurrentWorkflow->GetState() != ZrTaskWorkflow::STATE_PENDING;
}

void ZrTaskContext::Cancel()
{
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    if (!scheduler)
        return;
    if (m_pGroup)
        scheduler->CancelGroup(m_pGroup);
    if (m_pCurrentWorkflow)
        scheduler->CancelWorkflow(m_pCurrentWorkflow);
}
