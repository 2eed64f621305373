// EnSluiceTask: one data-parallel task of the engine's task pool: a kernel over input and output streams of
// elements, cut into blocks that are grouped into jobs for the workers.
//
// Sections: ranges and blocks; kernels; streams and their data sources; jobs and the partitioner; the task; the
// library's pools.
#pragma once

#include "core/ZrMutex.h"
#include "engine/main/EnRefObject.h"
#include "engine/main/EnSharedString.h"
#include "engine/sluice/EnSluiceArray.h"
#include "engine/sluice/EnSluicePool.h"

#include <atomic>
#include <climits>

class EnSluiceBatch;
class EnSluiceJob;
class EnSluiceStream;
class EnSluiceTask;

//-----------------------------------------------------------------------------
// ranges and blocks
//-----------------------------------------------------------------------------

// What one block sees of one stream; an absent stream (no data) has an all-zero range.
struct EnSluiceRange
{
    u8* m_pData;   // the stream's data plus its base offset
    u32 m_uOffset; // bytes to the block's first element
    u32 m_uCount;
    u32 m_uStride;

    template <class T>
    T* GetElements() const
    {
        return m_pData ? reinterpret_cast<T*>(m_pData + m_uOffset) : nullptr;
    }
};

class EnSluiceKernel;

// The unit a kernel works on: one range per stream of the task, inputs first.
class EnSluiceBlock
{
public:
    EN_DECLARE_ENGINE_NEW
    EnSluiceBlock() = default;
    ~EnSluiceBlock() { EnMemAlignedFree(m_pkRanges); }
    EnSluiceBlock(const EnSluiceBlock&) = delete;
    EnSluiceBlock& operator=(const EnSluiceBlock&) = delete;

    // Room for the task's ranges; a compact task's table is cut to size.
    void SetRanges(u16 inputs, u16 outputs, bool compact);

    u32 GetInputCount() const { return m_uInputs; }
    u32 GetOutputCount() const { return m_uOutputs; }
    const EnSluiceRange& GetInput(u32 index) const { return m_pkRanges[index]; }
    const EnSluiceRange& GetOutput(u32 index) const { return m_pkRanges[m_uInputs + index]; }
    EnSluiceRange& GetRange(u32 index) { return m_pkRanges[index]; }
    u32 GetCount() const { return m_uCount; }
    u32 GetFirst() const { return m_uFirst; }
    EnSluiceKernel* GetKernel() const { return m_pkKernel; }

    EnSluiceRange* m_pkRanges = nullptr;
    u32 m_uCapacity = 0;
    u16 m_uInputs = 0;
    u16 m_uOutputs = 0;
    u32 m_uCount = 0;
    u32 m_uFirst = 0;
    EnSluiceKernel* m_pkKernel = nullptr;
};

//-----------------------------------------------------------------------------
// kernels
//-----------------------------------------------------------------------------

// The work done on each block. Kernels of one stage run on several threads at once, each on its own blocks.
class EnSluiceKernel
{
public:
    EN_DECLARE_ENGINE_NEW
    explicit EnSluiceKernel(const char* name) : m_kName(name) {}
    virtual ~EnSluiceKernel() = default;
    EnSluiceKernel(const EnSluiceKernel&) = delete;
    EnSluiceKernel& operator=(const EnSluiceKernel&) = delete;

    virtual void Execute(const EnSluiceBlock& block) = 0;
    const EnFixedString& GetName() const { return m_kName; }

private:
    EnFixedString m_kName;
};

// The completion task's kernel.
class EnNopKernel : public EnSluiceKernel
{
public:
    EnNopKernel() : EnSluiceKernel("EnNopKernel") {}
    void Execute(const EnSluiceBlock&) override {}
};

//-----------------------------------------------------------------------------
// streams
//-----------------------------------------------------------------------------

// Supplies a stream's data for the span of one run.
class EnSluiceDataSource
{
public:
    virtual ~EnSluiceDataSource() = default;
    virtual void* GetData(void* argument) = 0;
    virtual u32 GetElementCount(void* argument) = 0;
    virtual void ReleaseData(void* argument) = 0;
};

// Elements that tasks read and write; owned by the client, which keeps it alive while its tasks run.
class EnSluiceStream
{
public:
    EN_DECLARE_ENGINE_NEW
    enum : u8
    {
        FLAG_FIXED = 0x01,        // every block sees the whole stream
        FLAG_SOURCE_COUNT = 0x02, // the element count comes from the data source
    };

    EnSluiceStream(void* data, u16 stride, u32 count, bool fixed);
    // Leaves every task that holds it.
    virtual ~EnSluiceStream();
    EnSluiceStream(const EnSluiceStream&) = delete;
    EnSluiceStream& operator=(const EnSluiceStream&) = delete;

    // Removes the stream from all its tasks.
    void Detach();
    // Sends every task of the stream back to analysis, its jobs given back.
    void NotifyChanged();

    // A changed value notifies the stream's tasks.
    void SetData(void* data);
    void SetElementCount(u32 count);
    void SetBaseOffset(u32 bytes);
    // The source is asked for the data (and with countFromSource for the count) at each run.
    void SetDataSource(EnSluiceDataSource* source, void* argument, bool countFromSource);

    u8* GetData() const { return m_pData; }
    u32 GetBaseOffset() const { return m_uBaseOffset; }
    u32 GetElementCount() const { return m_uCount; }
    u32 GetSize() const { return m_uSize; }
    u16 GetStride() const { return m_uStride; }
    bool IsFixed() const { return (m_uFlags & FLAG_FIXED) != 0; }
    u32 GetReaderCount() const;
    u32 GetWriterCount() const;
    // Null past the end.
    EnSluiceTask* GetReader(u32 index) const;
    EnSluiceTask* GetWriter(u32 index) const;

private:
    friend class EnSluiceTask;

    u8 m_uFlags;
    bool m_bResolved = false;
    u16 m_uStride;
    EnSluiceArray<EnSluiceTask*> m_kReaders;
    EnSluiceArray<EnSluiceTask*> m_kWriters;
    u8* m_pData;
    u32 m_uSize;
    EnSluiceDataSource* m_pkSource = nullptr;
    void* m_pSourceArgument = nullptr;
    u32 m_uBaseOffset = 0;
    u32 m_uCount;
};

//-----------------------------------------------------------------------------
// jobs and the partitioner
//-----------------------------------------------------------------------------

// The unit handed to a worker: consecutive blocks of one task.
class EnSluiceJob
{
public:
    EN_DECLARE_ENGINE_NEW
    // Most blocks one job holds.
    static constexpr u32 MAX_BLOCKS = 65536;

    EnSluiceJob() = default;
    virtual ~EnSluiceJob() = default;
    EnSluiceJob(const EnSluiceJob&) = delete;
    EnSluiceJob& operator=(const EnSluiceJob&) = delete;

    // Takes blocks for the task; whether the task's partitioner still has elements for a further job.
    bool Fill(EnSluiceTask* task);
    // Every block back to the block pool.
    void ReleaseBlocks();
    // Runs every block's kernel in order.
    void Execute();

    u32 GetBlockCount() const { return m_uBlockCount; }
    EnSluiceBlock* GetBlock(u32 index) const { return m_kBlocks[index]; }
    EnSluiceBatch* GetBatch() const { return m_pkBatch; }
    u32 GetBatchKey() const { return m_uBatchKey; }
    u32 GetStage() const { return m_uStage; }
    bool IsDone() const { return m_bDone.load(std::memory_order_acquire); }

    EnSluiceArray<EnSluiceBlock*> m_kBlocks;
    EnSluiceBatch* m_pkBatch = nullptr;
    u32 m_uBatchKey = 0;
    u32 m_uStage = 0;
    u32 m_uBlockCount = 0;
    std::atomic<bool> m_bDone{false};

private:
    void MakeBlock(u32 index, EnSluiceTask* task);
};

// Cuts a task's element range into blocks of its block size.
class EnSluicePartitioner
{
public:
    EN_DECLARE_ENGINE_NEW
    EnSluicePartitioner() = default;
    virtual ~EnSluicePartitioner() = default;
    EnSluicePartitioner(const EnSluicePartitioner&) = delete;
    EnSluicePartitioner& operator=(const EnSluicePartitioner&) = delete;

    // The total is the count of the first non-fixed input, else of the first output, else 0.
    virtual void Init(EnSluiceTask* task);
    // Fills the job's block at index with the next elements and advances.
    virtual void NextBlock(EnSluiceJob* job, u32 index);
    virtual void InputRange(const EnSluiceStream* stream, EnSluiceRange* range) const;
    virtual void OutputRange(const EnSluiceStream* stream, EnSluiceRange* range) const;

    bool HasElements() const { return m_uNext < m_uTotal; }
    u32 GetTotal() const { return m_uTotal; }
    u32 GetBlockSize() const { return m_uBlockSize; }

private:
    // A block's share of a stream that follows the blocks.
    void SplitRange(const EnSluiceStream* stream, EnSluiceRange* range) const;

    u32 m_uBlockSize = INT_MAX;
    u32 m_uNext = 0;
    u32 m_uTotal = 0;
    u32 m_uCleared = 0;
    EnSluiceTask* m_pkTask = nullptr;
};

// A task's jobs.
class EnSluiceJobList
{
public:
    EnSluiceJobList() = default;
    EnSluiceJobList(const EnSluiceJobList&) = delete;
    EnSluiceJobList& operator=(const EnSluiceJobList&) = delete;

    void Build(EnSluiceTask* task);
    // Jobs, blocks and the partitioner back to their pools.
    void Release();

    u32 GetCount() const { return m_kJobs.GetCount(); }
    EnSluiceJob* GetJob(u32 index) const { return m_kJobs[index]; }
    EnSluicePartitioner* GetPartitioner() const { return m_pkPartitioner; }

private:
    EnSluiceArray<EnSluiceJob*> m_kJobs;
    EnSluiceTask* m_pkTask = nullptr;
    EnSluicePartitioner* m_pkPartitioner = nullptr;
};

//-----------------------------------------------------------------------------
// the task
//-----------------------------------------------------------------------------

class EnSluiceTask : public EnRefObject
{
public:
    enum : u16
    {
        FLAG_STAGE_COMPUTED = 0x0001,
        FLAG_FIRST_STAGE = 0x0002, // no input has a writer
        FLAG_LAST_STAGE = 0x0004,  // no output has a reader
        FLAG_COMPLETION = 0x0008,
        FLAG_ALIGNED = 0x0010, // every stream's data on a 128-byte boundary
        FLAG_ANALYZED = 0x0020,
        FLAG_FRESH = 0x0040,
        FLAG_ENABLED = 0x0080,
        FLAG_COMPACT = 0x0100, // storage cut to the counts
        FLAG_RESET = 0x0200,   // no jobs and no stage
        // Set while the analysis visits the task, so that a cycle ends instead of recursing.
        FLAG_VISITING = 0x0400,
        FRESH_FLAGS = FLAG_RESET | FLAG_ENABLED | FLAG_FRESH,
        DERIVED_FLAGS = 0x001F,
    };
    static constexpr u16 COMPLETION_STAGE = 999;
    static constexpr i32 SINGLE_BLOCK = -1;
    static constexpr u32 ALIGNMENT = 128;

    EnSluiceTask();
    ~EnSluiceTask() override = default;
    // A task from the pool with room for the streams, for a client to hold (counted) and add to batches again and
    // again; null with one line when the task pool does not run.
    static EnSluiceTask* Create(u32 inputCapacity, u32 outputCapacity);
    // The last reference returns the task to its pool.
    void DeleteThis() override { Recycle(); }

    // Under the task's lock; the stream learns its reader (writer). False when already there.
    bool AddInput(EnSluiceStream* stream);
    bool AddOutput(EnSluiceStream* stream);
    void RemoveInput(EnSluiceStream* stream);
    void RemoveOutput(EnSluiceStream* stream);

    void SetKernel(EnSluiceKernel* kernel) { m_pkKernel = kernel; }
    // Elements per block; SINGLE_BLOCK for one block over the whole range. Sends the task back to analysis.
    void SetBlockSize(i32 size);
    // Most blocks one job of this task holds (EnSluiceJob::MAX_BLOCKS unless set): a task whose blocks may run on
    // several workers at once asks for fewer. 0 is taken as 1. Sends the task back to analysis.
    void SetBlocksPerJob(u32 count);
    u32 GetBlocksPerJob() const { return m_uBlocksPerJob; }
    void SetEnabled(bool enabled);
    void SetCompact(bool compact);

    // Locks the task and builds its jobs unless it is analysed; the lock is held until Finish.
    void Prepare();
    // Releases the data of sourced streams and leaves the lock.
    void Finish();
    // Back to needing analysis: jobs, partitioner and stage go.
    void ResetJobs();

    ZrRecursiveLock& GetLock() { return m_kLock; }
    EnSluiceBatch* GetOwner() const { return m_pkOwner; }
    void SetOwner(EnSluiceBatch* owner) { m_pkOwner = owner; }
    u32 GetId() const { return m_uId; }
    u32 GetBatchKey() const { return m_uBatchKey; }
    void SetBatchKey(u32 key) { m_uBatchKey = key; }
    u16 GetFlags() const { return m_uFlags; }
    void SetFlags(u16 flags) { m_uFlags = flags; }
    bool HasFlags(u16 flags) const { return (m_uFlags & flags) == flags; }
    u16 GetStage() const { return m_uStage; }
    void SetStage(u16 stage) { m_uStage = stage; }
    i32 GetBlockSize() const { return m_iBlockSize; }
    EnSluiceKernel* GetKernel() const { return m_pkKernel; }
    bool IsCompletionTask() const { return m_bCompletion; }
    void MakeCompletionTask();
    bool IsEnabled() const { return (m_uFlags & FLAG_ENABLED) != 0; }
    u32 GetInputCount() const { return m_kInputs.GetCount(); }
    u32 GetOutputCount() const { return m_kOutputs.GetCount(); }
    EnSluiceStream* GetInput(u32 index) const { return m_kInputs[index]; }
    EnSluiceStream* GetOutput(u32 index) const { return m_kOutputs[index]; }
    void ReserveStreams(u32 inputs, u32 outputs);
    const EnSluiceJobList& GetJobList() const { return m_kJobList; }
    u32 GetBytesPerElement() const { return m_uBytesPerElement; }
    bool IsPrepared() const { return m_uPrepared != 0; }

private:
    friend class EnSluiceStream;
    void Recycle();
    bool LinkStream(EnSluiceArray<EnSluiceStream*>& streams, EnSluiceStream* stream, bool input);
    // The stream side of removing a stream; the caller holds the lock.
    void DropStream(EnSluiceArray<EnSluiceStream*>& streams, EnSluiceStream* stream, bool input);
    static void ResolveSource(EnSluiceStream* stream);

    ZrRecursiveLock m_kLock;
    EnSluiceBatch* m_pkOwner = nullptr;
    EnSluiceArray<EnSluiceStream*> m_kInputs;
    EnSluiceArray<EnSluiceStream*> m_kOutputs;
    // Unique among live tasks: tasks are never freed, and every one made takes the next number.
    u32 m_uId;
    u32 m_uBatchKey = 0;
    EnSluiceJobList m_kJobList;
    EnSluiceKernel* m_pkKernel = nullptr;
    u32 m_uBytesPerElement = 0;
    u32 m_uPrepared = 0;
    EnSluiceBatch* m_apkCompletionWords[2] = {nullptr, nullptr};
    i32 m_iBlockSize = SINGLE_BLOCK;
    u32 m_uBlocksPerJob = EnSluiceJob::MAX_BLOCKS;
    u16 m_uStage = 0;
    u16 m_uFlags = FRESH_FLAGS;
    bool m_bCompletion = false;
};

//-----------------------------------------------------------------------------
// the library's pools
//-----------------------------------------------------------------------------

// Made by the library's start-up, destroyed by its shutdown; null outside.
struct EnSluicePools
{
    static EnSluicePool<EnSluiceTask>* ms_pkTasks;
    static EnSluicePool<EnSluicePartitioner>* ms_pkPartitioners;
    static EnSluicePool<EnSluiceJob>* ms_pkJobs;
    static EnSluicePool<EnSluiceBlock>* ms_pkBlocks;
    static EnSluicePool<EnSluiceBatch>* ms_pkBatches;
    static EnNopKernel* ms_pkNopKernel;

    static void Create();
    static void Destroy();
};
