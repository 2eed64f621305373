// EnSluiceScheduler_bench: the task pool against a serial run and against a plain pool of four std::thread workers
// with one mutex, a condition variable and a queue of the same blocks. Workload: 64 independent tasks of 262,144
// floats in and out, blocks of 4,096, about 40 floating-point operations per element, submitted as 16 batches of 4;
// and round trips of one-block batches. Run on a machine with at least 6 cores.
#include "core/ZrLogger.h"
#include "engine/main/EnMainSDM.h"
#include "engine/sluice/EnSluiceScheduler.h"
#include "tests/EnBenchEngineStart.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
constexpr u32 TASKS = 64, BATCHES = 16, ELEMENTS = 262144, BLOCK = 4096;

inline void Kernel40(const float* in, float* out, u32 count)
{
    for (u32 i = 0; i < count; ++i) {
        float x = in[i];
        for (u32 k = 0; k < 10; ++k) {
            x = x * 0.999f + 0.001f;
            x = x * 1.001f - 0.002f;
        }
        out[i] = x;
    }
}

class EnBenchKernel : public EnSluiceKernel
{
public:
    EnBenchKernel() : EnSluiceKernel("EnBenchKernel") {}
    void Execute(const EnSluiceBlock& block) override
    {
        Kernel40(block.GetInput(0).GetElements<float>(), block.GetOutput(0).GetElements<float>(),
                 block.GetOutput(0).m_uCount);
    }
};

// On the game's allocator, as every engine benchmark: the first one run starts the engine for all.
void StartEngine()
{
    EnBenchStartEngine();
    if (!EnSluiceIsStarted())
        EnSluiceStartup();
}

struct Workload
{
    std::vector<std::vector<float>> m_kIn, m_kOut;
    std::vector<EnSluiceStream*> m_kStreams;
    std::vector<EnSluiceBatch*> m_kBatches;
    EnBenchKernel m_kKernel;

    Workload() : m_kIn(TASKS, std::vector<float>(ELEMENTS, 0.5f)), m_kOut(TASKS, std::vector<float>(ELEMENTS))
    {
        for (u32 b = 0; b < BATCHES; ++b) {
            EnSluiceBatch* batch = EnSluiceBatch::Create();
            for (u32 t = b * (TASKS / BATCHES); t < (b + 1) * (TASKS / BATCHES); ++t) {
                m_kStreams.push_back(new EnSluiceStream(m_kIn[t].data(), 4, ELEMENTS, false));
                m_kStreams.push_back(new EnSluiceStream(m_kOut[t].data(), 4, ELEMENTS, false));
                EnSluiceTask* task = batch->AddTask(1, 1);
                task->AddInput(m_kStreams[m_kStreams.size() - 2]);
                task->AddOutput(m_kStreams.back());
                task->SetKernel(&m_kKernel);
                task->SetBlockSize(BLOCK);
            }
            m_kBatches.push_back(batch);
        }
    }
    ~Workload()
    {
        for (EnSluiceBatch* batch : m_kBatches)
            batch->Release();
        for (EnSluiceStream* stream : m_kStreams)
            delete stream;
    }
    void Run(EnSluiceScheduler* scheduler)
    {
        for (EnSluiceBatch* batch : m_kBatches)
            scheduler->Submit(batch, 0);
        for (EnSluiceBatch* batch : m_kBatches)
            scheduler->Wait(batch, EnSluiceScheduler::WAIT_FOREVER);
    }
};

// The plain reference: four threads, one mutex, a condition variable and a queue of blocks.
class PlainPool
{
public:
    struct Block
    {
        const float* m_pIn;
        float* m_pOut;
        u32 m_uCount;
    };

    PlainPool()
    {
        for (u32 i = 0; i < 4; ++i)
            m_kThreads.emplace_back([this] { Work(); });
    }
    ~PlainPool()
    {
        {
            std::lock_guard<std::mutex> lock(m_kMutex);
            m_bStop = true;
        }
        m_kWake.notify_all();
        for (std::thread& thread : m_kThreads)
            thread.join();
    }
    void Push(const Block& block)
    {
        {
            std::lock_guard<std::mutex> lock(m_kMutex);
            m_kQueue.push_back(block);
            ++m_uPending;
        }
        m_kWake.notify_one();
    }
    void WaitAll()
    {
        std::unique_lock<std::mutex> lock(m_kMutex);
        m_kDone.wait(lock, [this] { return m_uPending == 0; });
    }

private:
    void Work()
    {
        std::unique_lock<std::mutex> lock(m_kMutex);
        for (;;) {
            m_kWake.wait(lock, [this] { return m_bStop || !m_kQueue.empty(); });
            if (m_kQueue.empty())
                return;
            const Block block = m_kQueue.front();
            m_kQueue.pop_front();
            lock.unlock();
            Kernel40(block.m_pIn, block.m_pOut, block.m_uCount);
            lock.lock();
            if (--m_uPending == 0)
                m_kDone.notify_all();
        }
    }

    std::mutex m_kMutex;
    std::condition_variable m_kWake, m_kDone;
    std::deque<Block> m_kQueue;
    u32 m_uPending = 0;
    bool m_bStop = false;
    std::vector<std::thread> m_kThreads;
};

void SluiceBatches(benchmark::State& state)
{
    StartEngine();
    EnSluiceScheduler* scheduler = EnSluiceScheduler::Get();
    scheduler->SetWorkerCount(u32(state.range(0)));
    Workload work;
    for (auto _ : state)
        work.Run(scheduler);
    scheduler->SetWorkerCount(0);
}

void PlainBatches(benchmark::State& state)
{
    std::vector<std::vector<float>> in(TASKS, std::vector<float>(ELEMENTS, 0.5f)), out(TASKS, std::vector<float>(ELEMENTS));
    PlainPool pool;
    for (auto _ : state) {
        for (u32 t = 0; t < TASKS; ++t)
            for (u32 first = 0; first < ELEMENTS; first += BLOCK)
                pool.Push({in[t].data() + first, out[t].data() + first, BLOCK});
        pool.WaitAll();
    }
}

void SluiceRoundTrips(benchmark::State& state)
{
    StartEngine();
    EnSluiceScheduler* scheduler = EnSluiceScheduler::Get();
    scheduler->SetWorkerCount(4);
    std::vector<float> in(BLOCK, 0.5f), out(BLOCK);
    EnSluiceStream kIn(in.data(), 4, 64, false), kOut(out.data(), 4, 64, false);
    EnBenchKernel kernel;
    EnSluiceBatch* batch = EnSluiceBatch::Create();
    EnSluiceTask* task = batch->AddTask(1, 1);
    task->AddInput(&kIn);
    task->AddOutput(&kOut);
    task->SetKernel(&kernel);
    for (auto _ : state)
        for (u32 i = 0; i < 10000; ++i) {
            scheduler->Submit(batch, 0);
            scheduler->Wait(batch, EnSluiceScheduler::WAIT_FOREVER);
        }
    batch->Release();
    scheduler->SetWorkerCount(0);
}

void PlainRoundTrips(benchmark::State& state)
{
    std::vector<float> in(BLOCK, 0.5f), out(BLOCK);
    PlainPool pool;
    for (auto _ : state)
        for (u32 i = 0; i < 10000; ++i) {
            pool.Push({in.data(), out.data(), 64});
            pool.WaitAll();
        }
}
} // namespace

// Ratios within one run: SluiceBatches/4 against SluiceBatches/0 (serial) and against PlainBatches; SluiceRoundTrips
// against PlainRoundTrips.
BENCHMARK(SluiceBatches)->Name("EnSluice/Batches")->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainBatches)->Name("EnSluice/PlainPoolBatches")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SluiceRoundTrips)->Name("EnSluice/RoundTrips")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainRoundTrips)->Name("EnSluice/PlainPoolRoundTrips")->Unit(benchmark::kMillisecond)->UseRealTime();
