// EnSluiceScheduler_test: threaded and serial runs, pass order and priorities, stages across workers, resizing,
// the mends under load (lost wake-ups, counter wrap, shutdown with queued work), determinism over worker counts and
// a seeded stress run. Order is checked by recorded sequence numbers, never by durations.
#include "engine/sluice/EnSluiceScheduler.h"

#include "engine/main/EnStaticDataManager.h"
#include "platform/ZrPlatformThread.h"
#include "tests/EnTestSluiceScope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace
{
// Waits, yielding, until done() holds; false after about ten seconds, so a fault fails the test instead of hanging.
template <class Done>
bool WaitFor(Done done)
{
    for (u32 i = 0; i < 10000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Holds every kernel that runs it until opened.
class EnTestGateKernel : public EnSluiceKernel
{
public:
    EnTestGateKernel() : EnSluiceKernel("EnTestGateKernel") {}
    void Execute(const EnSluiceBlock&) override
    {
        m_uEntered.fetch_add(1);
        WaitFor([this] { return m_bOpen.load(); });
    }
    std::atomic<bool> m_bOpen{false};
    std::atomic<u32> m_uEntered{0};
};

// Appends the tag of each block's first element to a shared log, in execution order.
class EnTestRecordKernel : public EnSluiceKernel
{
public:
    EnTestRecordKernel() : EnSluiceKernel("EnTestRecordKernel") {}
    void Execute(const EnSluiceBlock& block) override
    {
        const u32* tag = block.GetInput(0).GetElements<u32>();
        std::lock_guard<std::mutex> lock(m_kMutex);
        m_kOrder.push_back(*tag);
    }
    std::mutex m_kMutex;
    std::vector<u32> m_kOrder;
};

// Adds one to every output element.
class EnTestCountKernel : public EnSluiceKernel
{
public:
    EnTestCountKernel() : EnSluiceKernel("EnTestCountKernel") {}
    void Execute(const EnSluiceBlock& block) override
    {
        u32* out = block.GetOutput(0).GetElements<u32>();
        for (u32 i = 0; i < block.GetOutput(0).m_uCount; ++i)
            ++out[i];
    }
};

class EnSluiceSchedulerTest : public testing::Test
{
protected:
    EnSluiceScheduler* Scheduler() { return EnTestSluiceScope::Scheduler(); }
    void TearDown() override { EnSluiceScheduler::SetCounter(nullptr); }

    // A batch of one task reading tag and running kernel over one block.
    EnSluiceBatch* TaggedBatch(EnSluiceKernel* kernel, EnSluiceStream* tag)
    {
        EnSluiceBatch* batch = EnSluiceBatch::Create();
        EnSluiceTask* task = batch->AddTask(1, 0);
        task->AddInput(tag);
        task->SetKernel(kernel);
        return batch;
    }

    EnTestSluiceScope m_kScope;
};
} // namespace

TEST_F(EnSluiceSchedulerTest, WithThreadingOffABatchIsCompleteWhenSubmitReturns)
{
    ASSERT_TRUE(Scheduler()->SetWorkerCount(0));
    EXPECT_FALSE(Scheduler()->IsParallel());
    u32 out[10] = {};
    EnSluiceStream kOut(out, 4, 10, false);
    EnTestCountKernel kernel;
    EnSluiceBatch* batch = EnSluiceBatch::Create();
    EnSluiceTask* task = batch->AddTask(0, 1);
    task->AddOutput(&kOut);
    task->SetKernel(&kernel);
    task->SetBlockSize(3);
    EXPECT_TRUE(Scheduler()->Submit(batch, 2));
    EXPECT_EQ(batch->GetState(), u32(EnSluiceBatch::STATE_COMPLETE));
    EXPECT_TRUE(Scheduler()->Wait(batch, 0));
    for (u32 v : out)
        EXPECT_EQ(v, 1u);
    EXPECT_TRUE(Scheduler()->Submit(nullptr, 0));
    batch->Release();
}

TEST_F(EnSluiceSchedulerTest, AZeroTimeoutAnswersAtOnceAndATimedWaitEndsAfterTheWrap)
{
    ASSERT_TRUE(Scheduler()->SetWorkerCount(1));
    EnTestGateKernel gate;
    u32 tag = 0;
    EnSluiceStream kTag(&tag, 4, 1, false);
    EnSluiceBatch* batch = TaggedBatch(&gate, &kTag);
    Scheduler()->Submit(batch, 0);
    ASSERT_TRUE(WaitFor([&] { return gate.m_uEntered.load() == 1; }));

    // Each reading advances the injected counter by 1,000 ticks (0.1 ms), starting just below the 32-bit wrap.
    static std::atomic<u64> s_uNow;
    static std::atomic<u32> s_uReads;
    s_uNow = 0xFFFFFFFFull - 3000;
    s_uReads = 0;
    EnSluiceScheduler::SetCounter([]() -> u64 {
        s_uReads.fetch_add(1);
        return s_uNow.fetch_add(1000);
    });
    EXPECT_FALSE(Scheduler()->Wait(batch, 0));
    EXPECT_EQ(s_uReads.load(), 0u);
    // 1 ms is 10,000 ticks: one reading for the deadline, ten more to pass it.
    EXPECT_FALSE(Scheduler()->Wait(batch, 1000));
    EXPECT_EQ(s_uReads.load(), 11u);
    EnSluiceScheduler::SetCounter(nullptr);

    gate.m_bOpen = true;
    EXPECT_TRUE(Scheduler()->Wait(batch, EnSluiceScheduler::WAIT_FOREVER));
    EXPECT_EQ(batch->GetState(), u32(EnSluiceBatch::STATE_COMPLETE));
    batch->Release();
}

// The only worker is held by another batch: a waiter without a deadline runs its own batch's jobs (every block,
// then the completion) and returns while the gate is still shut; a waiter with a deadline runs none.
TEST_F(EnSluiceSchedulerTest, AWaiterRunsItsOwnBatchsJobsWhileTheWorkersAreBusy)
{
    ASSERT_TRUE(Scheduler()->SetWorkerCount(1));
    EnTestGateKernel gate;
    u32 tag = 0;
    EnSluiceStream kTag(&tag, 4, 1, false);
    EnSluiceBatch* held = TaggedBatch(&gate, &kTag);
    Scheduler()->Submit(held, 0);
    ASSERT_TRUE(WaitFor([&] { return gate.m_uEntered.load() == 1; }));

    EnTestCountKernel count;
    std::vector<u32> out(10, 0);
    EnSluiceStream kOut(out.data(), 4, 10, false);
    EnSluiceBatch* batch = EnSluiceBatch::Create();
    EnSluiceTask* task = batch->AddTask(0, 1);
    task->AddOutput(&kOut);
    task->SetKernel(&count);
    task->SetBlockSize(3);
    task->SetBlocksPerJob(1);
    Scheduler()->Submit(batch, 0);
    ASSERT_TRUE(WaitFor([&] { return batch->GetState() == u32(EnSluiceBatch::STATE_EXECUTING); }));
    EXPECT_FALSE(Scheduler()->Wait(batch, 2000));
    EXPECT_EQ(out, std::vector<u32>(10, 0)) << "a timed wait ran a job";

    std::atomic<bool> bReturned{false};
    std::thread kWaiter([&] {
        Scheduler()->Wait(batch, EnSluiceScheduler::WAIT_FOREVER);
        bReturned = true;
    });
    const bool bFinishedAlone = WaitFor([&] { return bReturned.load(); });
    gate.m_bOpen = true;
    kWaiter.join();
    EXPECT_TRUE(bFinishedAlone) << "the waiter waited for the held worker";
    EXPECT_EQ(batch->GetState(), u32(EnSluiceBatch::STATE_COMPLETE));
    EXPECT_EQ(out, std::vector<u32>(10, 1));
    EXPECT_TRUE(Scheduler()->Wait(held, EnSluiceScheduler::WAIT_FOREVER));
    batch->Release();
    held->Release();
}

TEST_F(EnSluiceSchedulerTest, TenBatchesReachTheQueuesEightThenTwoInReverse)
{
    // One worker runs the jobs in the order the submit thread queued them.
    ASSERT_TRUE(Scheduler()->SetWorkerCount(1));
    EnTestRecordKernel kernel;
    u32 tags[10];
    std::vector<EnSluiceStream*> streams;
    std::vector<EnSluiceBatch*> batches;
    for (u32 i = 0; i < 10; ++i) {
        tags[i] = i + 1;
        streams.push_back(new EnSluiceStream(&tags[i], 4, 1, false));
        batches.push_back(TaggedBatch(&kernel, streams.back()));
    }
    // Holding the lock keeps the submit thread from taking any until all ten are in.
    Scheduler()->GetLock().Enter();
    for (EnSluiceBatch* batch : batches)
        Scheduler()->Submit(batch, 0);
    Scheduler()->GetLock().Leave();
    // Watched, not waited for: a waiter would run its own batch's job ahead of the queue.
    const auto Complete = [](EnSluiceBatch* batch) {
        return WaitFor([batch] { return batch->GetState() == u32(EnSluiceBatch::STATE_COMPLETE); });
    };
    for (EnSluiceBatch* batch : batches)
        EXPECT_TRUE(Complete(batch));
    EXPECT_EQ(kernel.m_kOrder, (std::vector<u32>{8, 7, 6, 5, 4, 3, 2, 1, 10, 9}));

    // Priority 3 before priority 0 of the same pass, whatever the submission order.
    kernel.m_kOrder.clear();
    Scheduler()->GetLock().Enter();
    Scheduler()->Submit(batches[0], 0);
    Scheduler()->Submit(batches[1], 1);
    Scheduler()->Submit(batches[2], 3);
    Scheduler()->GetLock().Leave();
    for (u32 i = 0; i < 3; ++i)
        EXPECT_TRUE(Complete(batches[i]));
    EXPECT_EQ(kernel.m_kOrder, (std::vector<u32>{3, 2, 1}));
    for (EnSluiceBatch* batch : batches)
        batch->Release();
    for (EnSluiceStream* stream : streams)
        delete stream;
}

namespace
{
// Stage-0 kernels that wait (bounded) for each other to start, and a stage-1 kernel, recording sequence numbers.
struct OverlapLog
{
    std::atomic<u32> m_uClock{0};
    std::atomic<u32> m_uStarted{0};
    u32 m_auEnd[2] = {};
    u32 m_uLateStart = 0;
    bool m_bMet = false;
};

class EnTestMeetKernel : public EnSluiceKernel
{
public:
    EnTestMeetKernel(OverlapLog* log, u32 index) : EnSluiceKernel("EnTestMeetKernel"), m_pkLog(log), m_uIndex(index) {}
    void Execute(const EnSluiceBlock& block) override
    {
        m_pkLog->m_uStarted.fetch_add(1);
        const bool met = WaitFor([this] { return m_pkLog->m_uStarted.load() == 2; });
        if (m_uIndex == 0)
            m_pkLog->m_bMet = met;
        block.GetOutput(0).GetElements<u32>()[0] = 1;
        m_pkLog->m_auEnd[m_uIndex] = m_pkLog->m_uClock.fetch_add(1);
    }
    OverlapLog* m_pkLog;
    u32 m_uIndex;
};

class EnTestLateKernel : public EnSluiceKernel
{
public:
    explicit EnTestLateKernel(OverlapLog* log) : EnSluiceKernel("EnTestLateKernel"), m_pkLog(log) {}
    void Execute(const EnSluiceBlock&) override { m_pkLog->m_uLateStart = m_pkLog->m_uClock.fetch_add(1); }
    OverlapLog* m_pkLog;
};
} // namespace

TEST_F(EnSluiceSchedulerTest, TwoWorkersRunOneStageTogetherAndTheNextStageAfterIt)
{
    ASSERT_TRUE(Scheduler()->SetWorkerCount(2));
    OverlapLog log;
    EnTestMeetKernel first(&log, 0), second(&log, 1);
    EnTestLateKernel late(&log);
    u32 a = 0, b = 0;
    EnSluiceStream kA(&a, 4, 1, false), kB(&b, 4, 1, false);
    EnSluiceBatch* batch = EnSluiceBatch::Create();
    EnSluiceTask* last = batch->AddTask(2, 0);
    last->AddInput(&kA);
    last->AddInput(&kB);
    last->SetKernel(&late);
    EnSluiceTask* t0 = batch->AddTask(0, 1);
    t0->AddOutput(&kA);
    t0->SetKernel(&first);
    EnSluiceTask* t1 = batch->AddTask(0, 1);
    t1->AddOutput(&kB);
    t1->SetKernel(&second);
    Scheduler()->Submit(batch, 0);
    EXPECT_TRUE(Scheduler()->Wait(batch, EnSluiceScheduler::WAIT_FOREVER));
    EXPECT_TRUE(log.m_bMet);
    EXPECT_GT(log.m_uLateStart, log.m_auEnd[0]);
    EXPECT_GT(log.m_uLateStart, log.m_auEnd[1]);
    EXPECT_EQ(last->GetStage(), 1);
    batch->Release();
}

TEST_F(EnSluiceSchedulerTest, ShrinkingRemovesTheHighestIndexesAndZeroFinishesRunningBatches)
{
    ASSERT_TRUE(Scheduler()->SetWorkerCount(0));
    ASSERT_TRUE(Scheduler()->SetWorkerCount(4));
    EnSluiceWorkerPool* pool = Scheduler()->GetWorkerPool();
    ASSERT_NE(pool, nullptr);
    ASSERT_TRUE(Scheduler()->SetWorkerCount(2));
    EXPECT_EQ(pool->GetWorkerCount(), 2u);
    ASSERT_EQ(pool->GetLeftIndexes().GetCount(), 2u);
    EXPECT_EQ(pool->GetLeftIndexes()[0], 3u);
    EXPECT_EQ(pool->GetLeftIndexes()[1], 2u);
    EXPECT_EQ(pool->GetWorkerIndex(0), 0u);
    EXPECT_EQ(pool->GetWorkerIndex(1), 1u);
    ASSERT_TRUE(Scheduler()->SetWorkerCount(3));
    EXPECT_EQ(pool->GetWorkerIndex(2), 2u);

    EnTestGateKernel gate;
    u32 tag = 0;
    EnSluiceStream kTag(&tag, 4, 1, false);
    std::vector<EnSluiceBatch*> batches;
    for (u32 i = 0; i < 20; ++i) {
        batches.push_back(TaggedBatch(&gate, &kTag));
        Scheduler()->Submit(batches.back(), i % 4);
    }
    ASSERT_TRUE(WaitFor([&] { return gate.m_uEntered.load() >= 1; }));
    std::thread stopper([&] { Scheduler()->SetWorkerCount(0); });
    ASSERT_TRUE(WaitFor([&] { return !Scheduler()->IsParallel(); }));
    gate.m_bOpen = true;
    stopper.join();
    EXPECT_EQ(Scheduler()->GetWorkerCount(), 0u);
    EXPECT_EQ(gate.m_uEntered.load(), 20u);
    for (EnSluiceBatch* batch : batches) {
        EXPECT_EQ(batch->GetState(), u32(EnSluiceBatch::STATE_COMPLETE));
        batch->Release();
    }
}

TEST_F(EnSluiceSchedulerTest, FiveThousandBatchesFromFourThreadsAllCompleteBehindAGate)
{
    ASSERT_TRUE(Scheduler()->SetWorkerCount(2));
    EnTestGateKernel gate;
    u32 gateTags[2] = {};
    EnSluiceStream kGate0(&gateTags[0], 4, 1, false), kGate1(&gateTags[1], 4, 1, false);
    EnSluiceBatch* held = EnSluiceBatch::Create();
    held->AddTask(1, 0)->AddInput(&kGate0);
    held->AddTask(1, 0)->AddInput(&kGate1);
    held->GetTask(0)->SetKernel(&gate);
    held->GetTask(1)->SetKernel(&gate);
    Scheduler()->Submit(held, 3);
    ASSERT_TRUE(WaitFor([&] { return gate.m_uEntered.load() == 2; }));

    constexpr u32 THREADS = 4, PER_THREAD = 1250;
    EnTestCountKernel kernel;
    std::vector<u32> counts(THREADS * PER_THREAD, 0);
    std::vector<EnSluiceStream*> streams(counts.size());
    std::vector<EnSluiceBatch*> batches(counts.size());
    for (u32 i = 0; i < counts.size(); ++i) {
        streams[i] = new EnSluiceStream(&counts[i], 4, 1, false);
        batches[i] = EnSluiceBatch::Create();
        EnSluiceTask* task = batches[i]->AddTask(0, 1);
        task->AddOutput(streams[i]);
        task->SetKernel(&kernel);
    }
    std::vector<std::thread> clients;
    for (u32 t = 0; t < THREADS; ++t)
        clients.emplace_back([&, t] {
            for (u32 i = t * PER_THREAD; i < (t + 1) * PER_THREAD; ++i)
                Scheduler()->Submit(batches[i], i % 4);
        });
    for (std::thread& client : clients)
        client.join();
    gate.m_bOpen = true;
    for (u32 i = 0; i < batches.size(); ++i)
        ASSERT_TRUE(Scheduler()->Wait(batches[i], EnSluiceScheduler::WAIT_FOREVER)) << i;
    EXPECT_TRUE(Scheduler()->Wait(held, EnSluiceScheduler::WAIT_FOREVER));
    for (u32 i = 0; i < batches.size(); ++i) {
        EXPECT_EQ(batches[i]->GetState(), u32(EnSluiceBatch::STATE_COMPLETE));
        EXPECT_EQ(counts[i], 1u);
        batches[i]->Release();
        delete streams[i];
    }
    held->Release();
}

namespace
{
// Fills the job queue behind a gate, then queues more submissions than one pass takes; the stop arrives while the
// submit thread still waits for room in the job queue.
struct QueuedWork
{
    EnTestGateKernel m_kGate;
    EnTestCountKernel m_kCount;
    u32 m_uGateTag = 0;
    std::vector<u32> m_kCounts = std::vector<u32>(90, 0);
    std::vector<EnSluiceStream*> m_kStreams;
    std::vector<EnSluiceBatch*> m_kBatches;

    ~QueuedWork()
    {
        for (EnSluiceStream* stream : m_kStreams)
            delete stream;
    }

    void Submit(EnSluiceScheduler* scheduler, u32 from, u32 to)
    {
        for (u32 i = from; i < to; ++i) {
            m_kStreams.push_back(new EnSluiceStream(&m_kCounts[i], 4, 1, false));
            EnSluiceBatch* batch = EnSluiceBatch::Create();
            EnSluiceTask* task = batch->AddTask(0, 1);
            task->AddOutput(m_kStreams.back());
            task->SetKernel(&m_kCount);
            m_kBatches.push_back(batch);
            scheduler->Submit(batch, 0);
        }
    }

    // Returns with the gate open and the stop done by stop on another thread.
    template <class Stop>
    bool Run(EnSluiceScheduler* scheduler, Stop stop)
    {
        EnSluiceStream gateTag(&m_uGateTag, 4, 1, false);
        EnSluiceBatch* gate = EnSluiceBatch::Create();
        gate->AddTask(1, 0)->AddInput(&gateTag);
        gate->GetTask(0)->SetKernel(&m_kGate);
        scheduler->Submit(gate, 0);
        gate->Release();
        if (!WaitFor([&] { return m_kGate.m_uEntered.load() == 1; }))
            return false;
        // 70 batches of two jobs overfill the 128 places of the job queue.
        Submit(scheduler, 0, 70);
        EnSluiceWorkerPool* pool = scheduler->GetWorkerPool();
        if (!WaitFor([&] { return pool->GetQueuedCount() == EnSluiceWorkerPool::JOB_QUEUE_CAPACITY; }))
            return false;
        Submit(scheduler, 70, 90);
        std::thread stopper(stop);
        const bool stopping =
            WaitFor([&] { return scheduler->GetState() == EnSluiceScheduler::STATE_STOPPING; });
        m_kGate.m_bOpen = true;
        stopper.join();
        return stopping;
    }
};
} // namespace

TEST_F(EnSluiceSchedulerTest, StoppingWithBatchesQueuedCancelsThem)
{
    ASSERT_TRUE(Scheduler()->SetWorkerCount(1));
    QueuedWork work;
    EnSluiceScheduler* scheduler = Scheduler();
    ASSERT_TRUE(work.Run(scheduler, [scheduler] {
        scheduler->StopSubmitThread();
        scheduler->Stop();
    }));
    u32 cancelled = 0;
    for (u32 i = 0; i < work.m_kBatches.size(); ++i) {
        EnSluiceBatch* batch = work.m_kBatches[i];
        const u32 state = batch->GetState();
        EXPECT_TRUE(state == EnSluiceBatch::STATE_COMPLETE || state == EnSluiceBatch::STATE_CANCELLED) << i;
        if (state == EnSluiceBatch::STATE_CANCELLED) {
            ++cancelled;
            EXPECT_EQ(batch->GetTaskCount(), 0u);
            EXPECT_EQ(work.m_kCounts[i], 0u);
        } else {
            EXPECT_EQ(work.m_kCounts[i], 1u);
        }
        batch->Release();
    }
    // At least the twenty that never left the submission queue.
    EXPECT_GE(cancelled, 20u);
    EnSluiceShutdown();
    EnSluiceStartup();
}

TEST_F(EnSluiceSchedulerTest, ShuttingDownWithBatchesQueuedTouchesNoFreedPool)
{
    ASSERT_TRUE(Scheduler()->SetWorkerCount(1));
    QueuedWork work;
    ASSERT_TRUE(work.Run(Scheduler(), [&work] {
        // The scheduler holds the last references: cancelled batches go back to pools that still exist.
        for (EnSluiceBatch* batch : work.m_kBatches)
            batch->Release();
        EnSluiceShutdown();
    }));
    EXPECT_FALSE(EnSluiceIsStarted());
    EnSluiceStartup();
    EXPECT_NE(EnSluiceScheduler::Get(), nullptr);
}

namespace
{
// out[i] = sum of a float recurrence over in[i]: any reordering of blocks or a lost block changes the bits.
class EnTestFloatKernel : public EnSluiceKernel
{
public:
    EnTestFloatKernel() : EnSluiceKernel("EnTestFloatKernel") {}
    void Execute(const EnSluiceBlock& block) override
    {
        const float* in = block.GetInput(0).GetElements<float>();
        float* out = block.GetOutput(0).GetElements<float>();
        for (u32 i = 0; i < block.GetOutput(0).m_uCount; ++i) {
            float x = in[i];
            for (u32 k = 0; k < 8; ++k)
                x = x * 1.0001f + 0.37f / (1.0f + x * x);
            out[i] = x;
        }
    }
};

// A chain of four tasks over 20,000 elements in blocks of 333, run with the given worker count (submitted and
// waited for in one call when atOnce).
std::vector<float> RunChain(EnSluiceScheduler* scheduler, u32 workers, bool atOnce = false)
{
    scheduler->SetWorkerCount(workers);
    constexpr u32 N = 20000;
    std::vector<std::vector<float>> data(5, std::vector<float>(N));
    std::mt19937 random(7);
    for (float& v : data[0])
        v = std::uniform_real_distribution<float>(-2.0f, 2.0f)(random);
    std::vector<EnSluiceStream*> streams;
    for (auto& d : data)
        streams.push_back(new EnSluiceStream(d.data(), 4, N, false));
    EnTestFloatKernel kernel;
    EnSluiceBatch* batch = EnSluiceBatch::Create();
    for (u32 t = 4; t-- > 0;) {
        EnSluiceTask* task = batch->AddTask(1, 1);
        task->AddInput(streams[t]);
        task->AddOutput(streams[t + 1]);
        task->SetKernel(&kernel);
        task->SetBlockSize(333);
    }
    if (atOnce) {
        EXPECT_TRUE(scheduler->SubmitAndWait(batch, 1));
    } else {
        scheduler->Submit(batch, 1);
        scheduler->Wait(batch, EnSluiceScheduler::WAIT_FOREVER);
    }
    EXPECT_EQ(batch->GetState(), u32(EnSluiceBatch::STATE_COMPLETE));
    batch->Release();
    for (EnSluiceStream* stream : streams)
        delete stream;
    return data[4];
}
} // namespace

TEST_F(EnSluiceSchedulerTest, ResultsAreTheSameSeriallyAndOnOneOrManyWorkers)
{
    const std::vector<float> serial = RunChain(Scheduler(), 0);
    const std::vector<float> one = RunChain(Scheduler(), 1);
    const std::vector<float> four = RunChain(Scheduler(), 4);
    ASSERT_EQ(serial.size(), one.size());
    EXPECT_EQ(0, std::memcmp(serial.data(), one.data(), serial.size() * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(serial.data(), four.data(), serial.size() * sizeof(float)));
    // Submitted and waited for in one call: the same results, serially and threaded, and the workers and the
    // submit thread still stop (a running submit thread is no longer woken at such a batch's end).
    for (const u32 workers : {0u, 1u, 4u, 0u}) {
        const std::vector<float> atOnce = RunChain(Scheduler(), workers, true);
        ASSERT_EQ(serial.size(), atOnce.size());
        EXPECT_EQ(0, std::memcmp(serial.data(), atOnce.data(), serial.size() * sizeof(float))) << workers;
    }
    EXPECT_EQ(Scheduler()->GetPendingWorkCount(), 0u);
}

namespace
{
std::atomic<u32> s_uStressErrors{0};

// Every input element must already be written (1) when read; every output element is counted once.
class EnTestStressKernel : public EnSluiceKernel
{
public:
    EnTestStressKernel() : EnSluiceKernel("EnTestStressKernel") {}
    void Execute(const EnSluiceBlock& block) override
    {
        for (u32 j = 0; j < block.GetInputCount(); ++j) {
            const EnSluiceRange& in = block.GetInput(j);
            const u32* values = in.GetElements<u32>();
            for (u32 i = 0; i < in.m_uCount; ++i)
                if (values[i] != 1)
                    s_uStressErrors.fetch_add(1);
        }
        const EnSluiceRange& out = block.GetOutput(0);
        u32* values = out.GetElements<u32>();
        for (u32 i = 0; i < out.m_uCount; ++i)
            ++values[i];
    }
};

u32 StressRounds()
{
    const char* text = std::getenv("BTV_SLUICE_STRESS_ROUNDS");
    return text ? u32(std::strtoul(text, nullptr, 10)) : 60;
}

// One client: random graphs of up to six tasks over sources and earlier outputs, some read whole (fixed).
void StressClient(EnSluiceScheduler* scheduler, u32 seed, u32 rounds, std::atomic<u32>* incomplete)
{
    std::mt19937 random(seed);
    EnTestStressKernel kernel;
    const i32 blockSizes[] = {EnSluiceTask::SINGLE_BLOCK, 1, 7, 64, 256, 1000};
    for (u32 round = 0; round < rounds; ++round) {
        const u32 n = 1 + random() % 2000;
        const u32 sources = 1 + random() % 2, tasks = 1 + random() % 6;
        std::vector<std::vector<u32>> data(sources + tasks, std::vector<u32>(n, 0));
        std::vector<EnSluiceStream*> streams;
        for (u32 s = 0; s < data.size(); ++s) {
            if (s < sources)
                std::fill(data[s].begin(), data[s].end(), 1u);
            streams.push_back(new EnSluiceStream(data[s].data(), 4, n, random() % 5 == 0));
        }
        EnSluiceBatch* batch = EnSluiceBatch::Create();
        for (u32 t = 0; t < tasks; ++t) {
            EnSluiceTask* task = batch->AddTask(2, 1);
            const u32 inputs = random() % 3;
            for (u32 i = 0; i < inputs; ++i)
                task->AddInput(streams[random() % (sources + t)]);
            task->AddOutput(streams[sources + t]);
            task->SetKernel(&kernel);
            task->SetBlockSize(blockSizes[random() % 6]);
        }
        scheduler->Submit(batch, random() % 4);
        while (!scheduler->Wait(batch, random() % 3 == 0 ? 0 : random() % 2000)) {
        }
        if (batch->GetState() != EnSluiceBatch::STATE_COMPLETE)
            incomplete->fetch_add(1);
        batch->Release();
        for (u32 s = sources; s < data.size(); ++s)
            for (u32 v : data[s])
                if (v != 1)
                    s_uStressErrors.fetch_add(1);
        for (EnSluiceStream* stream : streams)
            delete stream;
    }
}
} // namespace

TEST_F(EnSluiceSchedulerTest, StressRandomGraphsWhileTheWorkerCountChanges)
{
    s_uStressErrors = 0;
    std::atomic<u32> incomplete{0};
    std::atomic<bool> done{false};
    const u32 rounds = StressRounds();
    std::vector<std::thread> clients;
    for (u32 c = 0; c < 3; ++c)
        clients.emplace_back(StressClient, Scheduler(), 100 + c, rounds, &incomplete);
    std::thread resizer([&] {
        std::mt19937 random(99);
        while (!done.load()) {
            Scheduler()->SetWorkerCount(random() % 9);
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        }
    });
    for (std::thread& client : clients)
        client.join();
    done = true;
    resizer.join();
    EXPECT_EQ(s_uStressErrors.load(), 0u);
    EXPECT_EQ(incomplete.load(), 0u);
}

TEST_F(EnSluiceSchedulerTest, TheLibraryIsRegisteredAfterTheMainLibrary)
{
    bool found = false;
    for (u32 i = 0; i < EnStaticDataManager::GetLibraryCount(); ++i) {
        const EnStaticDataManager::Library* library = EnStaticDataManager::GetLibrary(i);
        if (std::strcmp(library->m_pcName, "EnSluice") == 0) {
            found = true;
            EXPECT_STREQ(library->m_pcDependencies, "EnMain");
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(std::string(EnSluiceScheduler::SUBMIT_THREAD_NAME), "Sluice: Submit Thread");
}
