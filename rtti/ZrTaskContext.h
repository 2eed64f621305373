// ZrTaskContext: a counted context through which layered code fills one workflow and hands it to a scheduler or a group.
#pragma once

#include "core/ZrTaskWorkflow.h"
#include "core/ZrTaskWorkflowGroup.h"
#include "rtti/ZrRefObject.h"

class ZrTaskContext : public ZrRefObject
{
public:
    ZrTaskContext();
    // A copy is a new, empty context: held tasks and workflows belong to one owner.
    ZrTaskContext(const ZrTaskContext&) : ZrTaskContext() {}
    ZrTaskContext& operator=(const ZrTaskContext&) { return *this; }
    // Cancels the group and the current workflow, then drops every reference.
    ~ZrTaskContext() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The workflow being filled, made when there is none. Nested begins fill one workflow.
    ZrTaskWorkflow* BeginWorkflow();
    // Makes workflow current until the matching EndWorkflow, which submits it.
    void SwitchWorkflow(ZrTaskWorkflow* workflow);
    // Submits the current workflow at the outermost end (or the end of a switch) and restores the saved one. Without
    // a group or a scheduler it runs the workflow's tasks here in their order when asked to, else it logs.
    void EndWorkflow();
    // Tests and tools that run no scheduler.
    void SetRunsInlineWithoutScheduler(bool inlined) { m_bRunsInline = inlined; }
    // The workflow runs here at its end even where a scheduler runs: what it makes exists when the call returns,
    // whatever the workers' pace (a gameplay script's creation must not depend on thread timing).
    void SetRunsInlineAlways(bool inlined) { m_bRunsInlineAlways = inlined; }

    void SetPrerequisiteTask(ZrTask* task);
    void SetCurrentTask(ZrTask* task);
    void SetFollowingWorkflow(ZrTaskWorkflow* workflow);
    void SetWorkflowGroup(ZrTaskWorkflowGroup* group);
    ZrTask* GetPrerequisiteTask() const { return m_pPrerequisiteTask; }
    ZrTask* GetCurrentTask() const { return m_pCurrentTask; }
    ZrTaskWorkflow* GetFollowingWorkflow() const { return m_pFollowingWorkflow; }
    ZrTaskWorkflow* GetCurrentWorkflow() const { return m_pCurrentWorkflow; }
    ZrTaskWorkflowGroup* GetWorkflowGroup() const { return m_pGroup; }
    u32 GetSavedWorkflowCount() const { return m_kSavedWorkflows.m_uCount; }

    // newTask follows the prerequisite task; the current task follows task; the following workflow follows the current one.
    void LinkTask(ZrTask* newTask, ZrTask* task);

    void Wait();
    bool IsDone();
    void Cancel();

private:
    ZrTask* m_pPrerequisiteTask = nullptr;
    ZrTask* m_pCurrentTask = nullptr;
    ZrTaskWorkflow* m_pFollowingWorkflow = nullptr;
    ZrTaskWorkflow* m_pCurrentWorkflow = nullptr;
    ZrTaskWorkflowGroup* m_pGroup = nullptr;
    ZrTaskPointerArray<ZrTaskWorkflow> m_kSavedWorkflows; // null entries allowed; each non-null one holds a reference
    bool m_bRunsInline = false;
    bool m_bRunsInlineAlways = false;
};
