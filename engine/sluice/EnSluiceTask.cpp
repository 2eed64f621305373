// EnSluiceTask: streams, partitioning into blocks and jobs, task preparation and the library's pools.
#include "engine/sluice/EnSluiceTask.h"

#include "core/ZrLogger.h"
#include "engine/sluice/EnSluiceBatch.h"

#include <cstring>

namespace
{
// Task ids start at 1: a worker's running key 0 means idle.
std::atomic<u32> s_uNextTaskId{1};

// Guards the reader and writer lists of every stream: a stream's client and the thread that recycles its tasks (the
// submit thread, when it drops the last reference of a finished batch) change them at the same time.
ZrRecursiveLock s_kLinkLock;

void ClearRange(EnSluiceRange* range)
{
    std::memset(range, 0, sizeof(*range));
}

u32 BlockElements(u32 blockSize, u32 next, u32 total)
{
    const u32 left = total - next;
    return blockSize < left ? blockSize : left;
}
} // namespace

EnSluicePool<EnSluiceTask>* EnSluicePools::ms_pkTasks = nullptr;
EnSluicePool<EnSluicePartitioner>* EnSluicePools::ms_pkPartitioners = nullptr;
EnSluicePool<EnSluiceJob>* EnSluicePools::ms_pkJobs = nullptr;
EnSluicePool<EnSluiceBlock>* EnSluicePools::ms_pkBlocks = nullptr;
EnSluicePool<EnSluiceBatch>* EnSluicePools::ms_pkBatches = nullptr;
EnNopKernel* EnSluicePools::ms_pkNopKernel = nullptr;

void EnSluicePools::Create()
{
    ms_pkTasks = EnNew<EnSluicePool<EnSluiceTask>>(128u);
    ms_pkPartitioners = EnNew<EnSluicePool<EnSluicePartitioner>>(128u);
    ms_pkJobs = EnNew<EnSluicePool<EnSluiceJob>>(128u);
    ms_pkBlocks = EnNew<EnSluicePool<EnSluiceBlock>>(1024u);
    ms_pkNopKernel = new EnNopKernel;
    ms_pkBatches = EnNew<EnSluicePool<EnSluiceBatch>>(128u);
}

// Batches first: their tasks go back to the task pool, their jobs to the job pool, while both still exist.
void EnSluicePools::Destroy()
{
    EnDelete(ms_pkBatches);
    ms_pkBatches = nullptr;
    EnDelete(ms_pkPartitioners);
    EnDelete(ms_pkJobs);
    EnDelete(ms_pkBlocks);
    delete ms_pkNopKernel;
    ms_pkPartitioners = nullptr;
    ms_pkJobs = nullptr;
    ms_pkBlocks = nullptr;
    ms_pkNopKernel = nullptr;
    EnDelete(ms_pkTasks);
    ms_pkTasks = nullptr;
}

//-----------------------------------------------------------------------------
// blocks
//-----------------------------------------------------------------------------

void EnSluiceBlock::SetRanges(u16 inputs, u16 outputs, bool compact)
{
    const u32 need = u32(inputs) + outputs;
    if (m_uCapacity < need || (compact && m_uCapacity != need)) {
        EnMemAlignedFree(m_pkRanges);
        m_pkRanges = need ? static_cast<EnSluiceRange*>(EnMemAlignedMalloc(sizeof(EnSluiceRange) * need,
                                                                           alignof(EnSluiceRange)))
                          : nullptr;
        m_uCapacity = need;
    }
    for (u32 i = 0; i < need; ++i)
        ClearRange(&m_pkRanges[i]);
    m_uInputs = inputs;
    m_uOutputs = outputs;
}

//-----------------------------------------------------------------------------
// streams
//-----------------------------------------------------------------------------

EnSluiceStream::EnSluiceStream(void* data, u16 stride, u32 count, bool fixed)
    : m_uFlags(fixed ? FLAG_FIXED : 0), m_uStride(stride), m_pData(static_cast<u8*>(data)), m_uSize(u32(stride) * count),
      m_uCount(count)
{
}

EnSluiceStream::~EnSluiceStream()
{
    Detach();
}

// The task is taken under the link lock and removed under its own lock: it may leave by itself meanwhile.
void EnSluiceStream::Detach()
{
    for (;;) {
        s_kLinkLock.Enter();
        EnSluiceTask* reader = m_kReaders.GetCount() ? m_kReaders[m_kReaders.GetCount() - 1] : nullptr;
        EnSluiceTask* writer = m_kWriters.GetCount() ? m_kWriters[m_kWriters.GetCount() - 1] : nullptr;
        s_kLinkLock.Leave();
        if (reader)
            reader->RemoveInput(this);
        else if (writer)
            writer->RemoveOutput(this);
        else
            return;
    }
}

void EnSluiceStream::NotifyChanged()
{
    s_kLinkLock.Enter();
    EnSluiceArray<EnSluiceTask*>* lists[2] = {&m_kReaders, &m_kWriters};
    for (EnSluiceArray<EnSluiceTask*>* list : lists)
        for (u32 i = 0; i < list->GetCount(); ++i)
            (*list)[i]->ResetJobs();
    s_kLinkLock.Leave();
}

u32 EnSluiceStream::GetReaderCount() const
{
    s_kLinkLock.Enter();
    const u32 count = m_kReaders.GetCount();
    s_kLinkLock.Leave();
    return count;
}

u32 EnSluiceStream::GetWriterCount() const
{
    s_kLinkLock.Enter();
    const u32 count = m_kWriters.GetCount();
    s_kLinkLock.Leave();
    return count;
}

EnSluiceTask* EnSluiceStream::GetWriter(u32 index) const
{
    s_kLinkLock.Enter();
    EnSluiceTask* task = index < m_kWriters.GetCount() ? m_kWriters[index] : nullptr;
    s_kLinkLock.Leave();
    return task;
}

EnSluiceTask* EnSluiceStream::GetReader(u32 index) const
{
    s_kLinkLock.Enter();
    EnSluiceTask* task = index < m_kReaders.GetCount() ? m_kReaders[index] : nullptr;
    s_kLinkLock.Leave();
    return task;
}

void EnSluiceStream::SetData(void* data)
{
    if (static_cast<u8*>(data) == m_pData)
        return;
    m_pData = static_cast<u8*>(data);
    NotifyChanged();
}

void EnSluiceStream::SetElementCount(u32 count)
{
    if (count == m_uCount)
        return;
    m_uCount = count;
    m_uSize = u32(m_uStride) * count;
    NotifyChanged();
}

void EnSluiceStream::SetBaseOffset(u32 bytes)
{
    if (bytes == m_uBaseOffset)
        return;
    m_uBaseOffset = bytes;
    NotifyChanged();
}

void EnSluiceStream::SetDataSource(EnSluiceDataSource* source, void* argument, bool countFromSource)
{
    m_pkSource = source;
    m_pSourceArgument = argument;
    m_bResolved = false;
    m_uFlags = static_cast<u8>(countFromSource ? (m_uFlags | FLAG_SOURCE_COUNT) : (m_uFlags & ~FLAG_SOURCE_COUNT));
}

//-----------------------------------------------------------------------------
// jobs
//-----------------------------------------------------------------------------

bool EnSluiceJob::Fill(EnSluiceTask* task)
{
    EnSluicePool<EnSluiceBlock>* pool = EnSluicePools::ms_pkBlocks;
    pool->GetLock().Enter();
    m_bDone.store(false, std::memory_order_relaxed);
    u32 count = 0;
    EnSluicePartitioner* partitioner = task->GetJobList().GetPartitioner();
    if (task->IsCompletionTask()) {
        MakeBlock(0, task);
        count = 1;
    } else if (partitioner) {
        const u32 limit = task->GetBlocksPerJob();
        while (partitioner->HasElements() && count < limit)
            MakeBlock(count++, task);
    }
    while (m_kBlocks.GetCount() > count)
        pool->Give(m_kBlocks.RemoveLast());
    m_uBlockCount = count;
    if (task->GetFlags() & EnSluiceTask::FLAG_COMPACT)
        m_kBlocks.Compact();
    pool->GetLock().Leave();
    return partitioner && partitioner->HasElements();
}

void EnSluiceJob::MakeBlock(u32 index, EnSluiceTask* task)
{
    EnSluiceBlock* block;
    if (index < m_kBlocks.GetCount()) {
        block = m_kBlocks[index];
    } else {
        block = EnSluicePools::ms_pkBlocks->Take();
        m_kBlocks.Add(block);
    }
    block->SetRanges(static_cast<u16>(task->GetInputCount()), static_cast<u16>(task->GetOutputCount()),
                     (task->GetFlags() & EnSluiceTask::FLAG_COMPACT) != 0);
    block->m_uCount = 0;
    block->m_uFirst = 0;
    if (!task->IsCompletionTask())
        task->GetJobList().GetPartitioner()->NextBlock(this, index);
    block->m_pkKernel = task->GetKernel();
}

void EnSluiceJob::ReleaseBlocks()
{
    EnSluicePool<EnSluiceBlock>* pool = EnSluicePools::ms_pkBlocks;
    pool->GetLock().Enter();
    while (m_kBlocks.GetCount())
        pool->Give(m_kBlocks.RemoveLast());
    pool->GetLock().Leave();
    m_uBlockCount = 0;
}

void EnSluiceJob::Execute()
{
    for (u32 i = 0; i < m_uBlockCount; ++i) {
        const EnSluiceBlock* block = m_kBlocks[i];
        if (block->m_pkKernel)
            block->m_pkKernel->Execute(*block);
    }
    m_bDone.store(true, std::memory_order_release);
}

//-----------------------------------------------------------------------------
// the partitioner
//-----------------------------------------------------------------------------

void EnSluicePartitioner::Init(EnSluiceTask* task)
{
    m_uNext = 0;
    m_uCleared = 0;
    m_pkTask = task;
    m_uTotal = 0;
    bool found = false;
    for (u32 i = 0; i < task->GetInputCount() && !found; ++i)
        if (!task->GetInput(i)->IsFixed()) {
            m_uTotal = task->GetInput(i)->GetElementCount();
            found = true;
        }
    if (!found && task->GetOutputCount())
        m_uTotal = task->GetOutput(0)->GetElementCount();
    // A size of 0 would never advance: it is read as one block, like SINGLE_BLOCK.
    const i32 size = task->GetBlockSize();
    m_uBlockSize = size > 0 ? u32(size) : u32(INT_MAX);
}

void EnSluicePartitioner::NextBlock(EnSluiceJob* job, u32 index)
{
    EnSluiceBlock* block = job->GetBlock(index);
    block->m_uCount = BlockElements(m_uBlockSize, m_uNext, m_uTotal);
    block->m_uFirst = m_uNext;
    const u32 inputs = m_pkTask->GetInputCount();
    for (u32 i = 0; i < inputs; ++i) {
        const EnSluiceStream* stream = m_pkTask->GetInput(i);
        if (stream->GetData())
            InputRange(stream, &block->GetRange(i));
    }
    for (u32 i = 0; i < m_pkTask->GetOutputCount(); ++i) {
        const EnSluiceStream* stream = m_pkTask->GetOutput(i);
        if (stream->GetData())
            OutputRange(stream, &block->GetRange(inputs + i));
    }
    m_uNext += block->m_uCount;
}

void EnSluicePartitioner::InputRange(const EnSluiceStream* stream, EnSluiceRange* range) const
{
    if (!stream->IsFixed()) {
        SplitRange(stream, range);
        return;
    }
    range->m_pData = stream->GetData() + stream->GetBaseOffset();
    range->m_uOffset = 0;
    range->m_uCount = stream->GetElementCount();
    range->m_uStride = stream->GetStride();
}

void EnSluicePartitioner::OutputRange(const EnSluiceStream* stream, EnSluiceRange* range) const
{
    SplitRange(stream, range);
}

// A stream shorter than the task's range gets only the elements it has: a block past its end sees none.
void EnSluicePartitioner::SplitRange(const EnSluiceStream* stream, EnSluiceRange* range) const
{
    range->m_pData = stream->GetData() + stream->GetBaseOffset();
    range->m_uStride = stream->GetStride();
    const u32 count = stream->GetElementCount();
    if (m_uNext < count) {
        range->m_uOffset = m_uNext * stream->GetStride();
        range->m_uCount = BlockElements(m_uBlockSize, m_uNext, m_uTotal);
        if (range->m_uCount > count - m_uNext)
            range->m_uCount = count - m_uNext;
    } else {
        range->m_uOffset = 0;
        range->m_uCount = 0;
    }
}

//-----------------------------------------------------------------------------
// the job list
//-----------------------------------------------------------------------------

void EnSluiceJobList::Build(EnSluiceTask* task)
{
    Release();
    m_pkTask = task;
    if (!task->IsCompletionTask()) {
        m_pkPartitioner = EnSluicePools::ms_pkPartitioners->Take();
        m_pkPartitioner->Init(task);
    }
    EnSluicePool<EnSluiceJob>* pool = EnSluicePools::ms_pkJobs;
    pool->GetLock().Enter();
    bool more = true;
    while (more) {
        EnSluiceJob* job = pool->Take();
        m_kJobs.Add(job);
        more = job->Fill(task);
    }
    pool->GetLock().Leave();
    if (task->GetFlags() & EnSluiceTask::FLAG_COMPACT)
        m_kJobs.Compact();
}

void EnSluiceJobList::Release()
{
    if (m_kJobs.GetCount()) {
        EnSluicePool<EnSluiceJob>* pool = EnSluicePools::ms_pkJobs;
        pool->GetLock().Enter();
        while (m_kJobs.GetCount()) {
            EnSluiceJob* job = m_kJobs.RemoveLast();
            job->ReleaseBlocks();
            pool->Give(job);
        }
        pool->GetLock().Leave();
    }
    if (m_pkPartitioner) {
        EnSluicePools::ms_pkPartitioners->Give(m_pkPartitioner);
        m_pkPartitioner = nullptr;
    }
}

//-----------------------------------------------------------------------------
// the task
//-----------------------------------------------------------------------------

EnSluiceTask::EnSluiceTask()
{
    u32 id = s_uNextTaskId.fetch_add(1, std::memory_order_relaxed);
    if (id == 0)
        id = s_uNextTaskId.fetch_add(1, std::memory_order_relaxed);
    m_uId = id;
}

EnSluiceTask* EnSluiceTask::Create(u32 inputCapacity, u32 outputCapacity)
{
    if (!EnSluicePools::ms_pkTasks) {
        ZR_LOG_ERROR("EnSluiceTask: the task pool does not run\n");
        return nullptr;
    }
    EnSluiceTask* task = EnSluicePools::ms_pkTasks->Take();
    task->ReserveStreams(inputCapacity, outputCapacity);
    return task;
}

void EnSluiceTask::ReserveStreams(u32 inputs, u32 outputs)
{
    m_kInputs.Reserve(inputs);
    m_kOutputs.Reserve(outputs);
}

void EnSluiceTask::MakeCompletionTask()
{
    m_bCompletion = true;
    m_pkKernel = EnSluicePools::ms_pkNopKernel;
    m_uFlags &= static_cast<u16>(~(FLAG_ANALYZED | FLAG_RESET));
    m_apkCompletionWords[0] = m_apkCompletionWords[1] = m_pkOwner;
}

// A new input changes this task's stage alone; a new output changes the stages of the stream's readers too.
bool EnSluiceTask::LinkStream(EnSluiceArray<EnSluiceStream*>& streams, EnSluiceStream* stream, bool input)
{
    if (!stream)
        return false;
    m_kLock.Enter();
    const bool added = streams.Find(stream) < 0;
    if (added) {
        streams.Add(stream);
        s_kLinkLock.Enter();
        (input ? stream->m_kReaders : stream->m_kWriters).Add(this);
        s_kLinkLock.Leave();
        if (input)
            ResetJobs();
        else
            stream->NotifyChanged();
    }
    m_kLock.Leave();
    return added;
}

bool EnSluiceTask::AddInput(EnSluiceStream* stream)
{
    return LinkStream(m_kInputs, stream, true);
}

bool EnSluiceTask::AddOutput(EnSluiceStream* stream)
{
    return LinkStream(m_kOutputs, stream, false);
}

void EnSluiceTask::DropStream(EnSluiceArray<EnSluiceStream*>& streams, EnSluiceStream* stream, bool input)
{
    const i32 at = streams.Find(stream);
    if (at < 0)
        return;
    streams.RemoveAtSwap(u32(at));
    EnSluiceArray<EnSluiceTask*>& tasks = input ? stream->m_kReaders : stream->m_kWriters;
    s_kLinkLock.Enter();
    const i32 self = tasks.Find(this);
    if (self >= 0)
        tasks.RemoveAtSwap(u32(self));
    s_kLinkLock.Leave();
    m_uFlags &= static_cast<u16>(~FLAG_ANALYZED);
}

void EnSluiceTask::RemoveInput(EnSluiceStream* stream)
{
    m_kLock.Enter();
    DropStream(m_kInputs, stream, true);
    m_kLock.Leave();
}

void EnSluiceTask::RemoveOutput(EnSluiceStream* stream)
{
    m_kLock.Enter();
    DropStream(m_kOutputs, stream, false);
    m_kLock.Leave();
}

void EnSluiceTask::SetBlockSize(i32 size)
{
    m_kLock.Enter();
    if (size != m_iBlockSize) {
        m_iBlockSize = size;
        ResetJobs();
    }
    m_kLock.Leave();
}

void EnSluiceTask::SetBlocksPerJob(u32 count)
{
    if (count == 0)
        count = 1;
    if (count > EnSluiceJob::MAX_BLOCKS)
        count = EnSluiceJob::MAX_BLOCKS;
    m_kLock.Enter();
    if (count != m_uBlocksPerJob) {
        m_uBlocksPerJob = count;
        ResetJobs();
    }
    m_kLock.Leave();
}

void EnSluiceTask::SetEnabled(bool enabled)
{
    m_kLock.Enter();
    if (enabled != IsEnabled()) {
        m_uFlags = static_cast<u16>(enabled ? (m_uFlags | FLAG_ENABLED) : (m_uFlags & ~FLAG_ENABLED));
        ResetJobs();
    }
    m_kLock.Leave();
}

void EnSluiceTask::SetCompact(bool compact)
{
    m_kLock.Enter();
    m_uFlags = static_cast<u16>(compact ? (m_uFlags | FLAG_COMPACT) : (m_uFlags & ~FLAG_COMPACT));
    m_kLock.Leave();
}

void EnSluiceTask::ResetJobs()
{
    m_uFlags &= static_cast<u16>(~FLAG_ANALYZED);
    if (m_uFlags & FLAG_RESET)
        return;
    m_kJobList.Release();
    m_uStage = 0;
    m_uBytesPerElement = 0;
    m_uPrepared = 0;
    m_uFlags = static_cast<u16>((m_uFlags & ~DERIVED_FLAGS) | FLAG_RESET);
}

void EnSluiceTask::ResolveSource(EnSluiceStream* stream)
{
    if (!stream->m_pkSource || stream->m_bResolved)
        return;
    stream->SetData(stream->m_pkSource->GetData(stream->m_pSourceArgument));
    if (stream->m_uFlags & EnSluiceStream::FLAG_SOURCE_COUNT)
        stream->SetElementCount(stream->m_pkSource->GetElementCount(stream->m_pSourceArgument));
    stream->m_bResolved = true;
}

void EnSluiceTask::Prepare()
{
    m_kLock.Enter();
    if (IsEnabled()) {
        for (u32 i = 0; i < m_kOutputs.GetCount(); ++i)
            ResolveSource(m_kOutputs[i]);
        for (u32 i = 0; i < m_kInputs.GetCount(); ++i)
            ResolveSource(m_kInputs[i]);
    }
    if (m_uFlags & FLAG_ANALYZED)
        return;
    if (m_uFlags & FLAG_COMPACT) {
        m_kInputs.Compact();
        m_kOutputs.Compact();
    }
    m_uFlags = static_cast<u16>(m_bCompletion ? (m_uFlags | FLAG_COMPLETION) : (m_uFlags & ~FLAG_COMPLETION));
    u32 bytes = 0;
    u32 unaligned = 0;
    bool outputRead = false;
    bool inputWritten = false;
    EnSluiceArray<EnSluiceStream*>* lists[2] = {&m_kOutputs, &m_kInputs};
    for (EnSluiceArray<EnSluiceStream*>* list : lists)
        for (u32 i = 0; i < list->GetCount(); ++i) {
            EnSluiceStream* stream = (*list)[i];
            stream->m_uSize = u32(stream->m_uStride) * stream->m_uCount;
            bytes += stream->m_uStride;
            if (reinterpret_cast<uintptr_t>(stream->m_pData) % ALIGNMENT)
                ++unaligned;
            if (list == &m_kOutputs)
                outputRead |= stream->GetReaderCount() != 0;
            else
                inputWritten |= stream->GetWriterCount() != 0;
        }
    m_uBytesPerElement = bytes;
    u16 flags = static_cast<u16>(m_uFlags & ~(FLAG_FIRST_STAGE | FLAG_LAST_STAGE | FLAG_ALIGNED));
    if (!outputRead)
        flags |= FLAG_LAST_STAGE;
    if (!inputWritten)
        flags |= FLAG_FIRST_STAGE;
    if (unaligned == 0)
        flags |= FLAG_ALIGNED;
    m_uFlags = flags;
    m_kJobList.Build(this);
    m_uFlags &= static_cast<u16>(~FLAG_RESET);
    m_uPrepared = 1;
}

void EnSluiceTask::Finish()
{
    if (IsEnabled()) {
        EnSluiceArray<EnSluiceStream*>* lists[2] = {&m_kInputs, &m_kOutputs};
        for (EnSluiceArray<EnSluiceStream*>* list : lists)
            for (u32 i = 0; i < list->GetCount(); ++i) {
                EnSluiceStream* stream = (*list)[i];
                if (stream->m_pkSource && stream->m_bResolved) {
                    stream->m_pkSource->ReleaseData(stream->m_pSourceArgument);
                    stream->m_bResolved = false;
                }
            }
    }
    m_kLock.Leave();
}

void EnSluiceTask::Recycle()
{
    EnSluicePool<EnSluiceTask>* pool = EnSluicePools::ms_pkTasks;
    if (!pool) {
        ZR_LOG_ERROR("EnSluiceTask: a task was released after the task pool stopped\n");
        return;
    }
    // Under the lock: a client destroying one of the streams removes it from this task at the same time.
    m_kLock.Enter();
    ResetJobs();
    while (m_kInputs.GetCount())
        DropStream(m_kInputs, m_kInputs[m_kInputs.GetCount() - 1], true);
    while (m_kOutputs.GetCount())
        DropStream(m_kOutputs, m_kOutputs[m_kOutputs.GetCount() - 1], false);
    m_pkOwner = nullptr;
    m_uFlags = FRESH_FLAGS;
    m_pkKernel = nullptr;
    m_iBlockSize = SINGLE_BLOCK;
    m_uBlocksPerJob = EnSluiceJob::MAX_BLOCKS;
    m_uStage = 0;
    m_bCompletion = false;
    m_apkCompletionWords[0] = m_apkCompletionWords[1] = nullptr;
    m_kLock.Leave();
    pool->Give(this);
}
