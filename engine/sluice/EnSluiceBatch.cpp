// EnSluiceBatch: batch life in the pool, preparation, stage analysis and the serial run.
#include "engine/sluice/EnSluiceBatch.h"

#include "core/ZrLogger.h"

EnSluiceBatch* EnSluiceBatch::Create()
{
    EnSluicePool<EnSluiceBatch>* pool = EnSluicePools::ms_pkBatches;
    if (!pool) {
        ZR_LOG_ERROR("EnSluiceBatch: the task pool does not run\n");
        return nullptr;
    }
    EnSluiceBatch* batch = pool->Take();
    batch->SetState(STATE_IDLE);
    batch->m_uPriority = 0;
    batch->m_uRefCount.store(1, std::memory_order_relaxed);
    return batch;
}

void EnSluiceBatch::Release()
{
    if (m_uRefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    Reset();
    SetState(STATE_IDLE);
    if (EnSluicePool<EnSluiceBatch>* pool = EnSluicePools::ms_pkBatches)
        pool->Give(this);
    else
        ZR_LOG_ERROR("EnSluiceBatch: a batch was released after the task pool stopped\n");
}

EnSluiceTask* EnSluiceBatch::AddTask(u32 inputCapacity, u32 outputCapacity, bool completion)
{
    EnSluiceTask* task = EnSluicePools::ms_pkTasks->Take();
    task->ReserveStreams(inputCapacity, outputCapacity);
    task->SetOwner(this);
    if (completion)
        task->MakeCompletionTask();
    m_kTasks.Add(task);
    return task;
}

void EnSluiceBatch::AddExistingTask(EnSluiceTask* task)
{
    if (!task)
        return;
    task->SetOwner(this);
    m_kTasks.Add(task);
}

EnSluiceTask* EnSluiceBatch::GetCompletionTask() const
{
    for (u32 i = 0; i < m_kTasks.GetCount(); ++i)
        if (m_kTasks.GetAt(i)->IsCompletionTask())
            return m_kTasks.GetAt(i);
    return nullptr;
}

void EnSluiceBatch::ResetTasks()
{
    for (u32 i = m_kTasks.GetCount(); i-- > 0;) {
        EnSluiceTask* task = m_kTasks.GetAt(i);
        if (!(task->GetFlags() & (EnSluiceTask::FLAG_ANALYZED | EnSluiceTask::FLAG_RESET)))
            task->ResetJobs();
    }
    m_kDispatched.Clear();
    m_uTaskResetWord = 0;
    m_iResetWord = -1;
}

void EnSluiceBatch::Prepare()
{
    EnSluiceTask* completion = GetCompletionTask();
    if (!completion)
        completion = AddTask(0, 0, true);
    m_uKey = completion->GetId();
    for (u32 i = 0; i < m_kTasks.GetCount(); ++i) {
        EnSluiceTask* task = m_kTasks.GetAt(i);
        task->SetFlags(static_cast<u16>(task->GetFlags() & ~EnSluiceTask::FLAG_RESET));
        task->SetBatchKey(m_uKey);
        task->Prepare();
    }
}

void EnSluiceBatch::SortTasks()
{
    if (m_kTasks.GetCount() > 1)
        SortRange(0, static_cast<i32>(m_kTasks.GetCount()) - 1);
}

// Quicksort with the last element as pivot; the left side by recursion, the right side in the loop.
void EnSluiceBatch::SortRange(i32 first, i32 last)
{
    while (first < last) {
        const u16 pivot = m_kTasks.GetAt(u32(last))->GetStage();
        i32 i = first - 1;
        i32 j = last;
        for (;;) {
            while (m_kTasks.GetAt(u32(++i))->GetStage() < pivot) {
            }
            while (pivot < m_kTasks.GetAt(u32(--j))->GetStage())
                if (j == first)
                    break;
            if (i >= j)
                break;
            m_kTasks.SwapEntries(u32(i), u32(j));
        }
        m_kTasks.SwapEntries(u32(i), u32(last));
        SortRange(first, i - 1);
        first = i + 1;
    }
}

void EnSluiceBatch::ExecuteAll()
{
    for (u32 i = 0; i < m_kTasks.GetCount(); ++i) {
        EnSluiceTask* task = m_kTasks.GetAt(i);
        if (!task->IsEnabled())
            continue;
        const EnSluiceJobList& jobs = task->GetJobList();
        for (u32 j = 0; j < jobs.GetCount(); ++j)
            jobs.GetJob(j)->Execute();
    }
    FinishTasks();
    SetState(STATE_COMPLETE);
}

void EnSluiceBatch::FinishTasks()
{
    for (u32 i = 0; i < m_kTasks.GetCount(); ++i)
        m_kTasks.GetAt(i)->Finish();
}

void EnSluiceBatch::Reset()
{
    m_kTasks.RemoveAll();
    m_iResetWord = -1;
    m_kDispatched.Clear();
    m_uKey = 0;
    SetHolder(nullptr, 0);
}

//-----------------------------------------------------------------------------
// analysis
//-----------------------------------------------------------------------------

void EnSluiceAnalyzer::Analyze(EnSluiceBatch* batch)
{
    for (u32 i = 0; i < batch->GetTaskCount(); ++i) {
        EnSluiceTask* task = batch->GetTask(i);
        const u16 flags = task->GetFlags();
        if ((flags & EnSluiceTask::FLAG_ANALYZED) || !(flags & EnSluiceTask::FLAG_ENABLED))
            continue;
        ComputeStage(task);
        task->SetFlags(static_cast<u16>(task->GetFlags() | EnSluiceTask::FLAG_ANALYZED));
    }
    batch->SortTasks();
}

// A task runs one stage after the latest writer of its inputs. A task met again while its writers are visited
// closes a cycle: that edge is left out, with one line, instead of recursing without end.
void EnSluiceAnalyzer::ComputeStage(EnSluiceTask* task)
{
    const u16 flags = task->GetFlags();
    if (flags & EnSluiceTask::FLAG_STAGE_COMPUTED)
        return;
    if (flags & EnSluiceTask::FLAG_VISITING) {
        ZR_LOG_ERROR("EnSluiceAnalyzer: task %u reads what it writes through a cycle of streams\n", task->GetId());
        return;
    }
    if ((flags & EnSluiceTask::FLAG_COMPLETION) && task->IsCompletionTask()) {
        task->SetStage(EnSluiceTask::COMPLETION_STAGE);
    } else if (flags & EnSluiceTask::FLAG_FIRST_STAGE) {
        task->SetStage(0);
    } else {
        task->SetFlags(static_cast<u16>(flags | EnSluiceTask::FLAG_VISITING));
        u32 stage = 0;
        for (u32 i = 0; i < task->GetInputCount(); ++i) {
            EnSluiceStream* stream = task->GetInput(i);
            for (u32 w = 0; EnSluiceTask* writer = stream->GetWriter(w); ++w) {
                ComputeStage(writer);
                if (u32(writer->GetStage()) + 1 > stage)
                    stage = u32(writer->GetStage()) + 1;
            }
        }
        task->SetStage(static_cast<u16>(stage));
        task->SetFlags(static_cast<u16>(task->GetFlags() & ~EnSluiceTask::FLAG_VISITING));
    }
    task->SetFlags(
        static_cast<u16>((task->GetFlags() & ~EnSluiceTask::FLAG_RESET) | EnSluiceTask::FLAG_STAGE_COMPUTED));
}
