// EnSluiceBatch_test: preparation, stage analysis, partitioning into jobs and blocks, the task groups and the
// names of sync points, on the caller's thread.
#include "engine/sluice/EnSluiceBatch.h"

#include "engine/sluice/EnSluiceTaskGroupMap.h"
#include "tests/EnTestSluiceScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
class EnSluiceBatchTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(EnTestSluiceScope::Scheduler()->SetWorkerCount(0)); }

    EnTestSluiceScope m_kScope;
};

// Prepared and analysed as the submit thread does it; the tasks stay locked until FinishTasks.
void Analyse(EnSluiceBatch* batch)
{
    batch->Prepare();
    EnSluiceAnalyzer::Analyze(batch);
}

struct Recorded
{
    u32 m_uFirst;
    u32 m_uCount;
    std::vector<EnSluiceRange> m_kRanges;
};

// Blocks of one task's jobs, in order.
std::vector<Recorded> BlocksOf(const EnSluiceTask* task)
{
    std::vector<Recorded> out;
    const EnSluiceJobList& jobs = task->GetJobList();
    for (u32 j = 0; j < jobs.GetCount(); ++j)
        for (u32 b = 0; b < jobs.GetJob(j)->GetBlockCount(); ++b) {
            const EnSluiceBlock* block = jobs.GetJob(j)->GetBlock(b);
            Recorded r{block->GetFirst(), block->GetCount(), {}};
            for (u32 i = 0; i < u32(block->GetInputCount() + block->GetOutputCount()); ++i)
                r.m_kRanges.push_back(const_cast<EnSluiceBlock*>(block)->GetRange(i));
            out.push_back(r);
        }
    return out;
}

class EnTestDoubleKernel : public EnSluiceKernel
{
public:
    EnTestDoubleKernel() : EnSluiceKernel("EnTestDoubleKernel") {}
    void Execute(const EnSluiceBlock& block) override
    {
        const i32* in = block.GetInput(0).GetElements<i32>();
        i32* out = block.GetOutput(0).GetElements<i32>();
        for (u32 i = 0; i < block.GetOutput(0).m_uCount; ++i)
            out[i] = in[i] * 2;
    }
};
} // namespace

TEST_F(EnSluiceBatchTest, AChainOfStreamsGivesStagesAndTheCompletionTaskSortsLast)
{
    i32 s[4] = {}, t[4] = {}, u[4] = {};
    EnSluiceStream kS(s, 4, 4, false), kT(t, 4, 4, false), kU(u, 4, 4, false);
    EnSluiceBatch* batch = EnSluiceBatch::Create();
    ASSERT_NE(batch, nullptr);
    // Added in reverse, so the order comes from the analysis alone.
    EnSluiceTask* c = batch->AddTask(1, 1);
    EnSluiceTask* b = batch->AddTask(1, 1);
    EnSluiceTask* a = batch->AddTask(0, 1);
    c->AddInput(&kT);
    c->AddOutput(&kU);
    b->AddInput(&kS);
    b->AddOutput(&kT);
    a->AddOutput(&kS);
    EXPECT_EQ(batch->GetCompletionTask(), nullptr);
    Analyse(batch);

    EnSluiceTask* completion = batch->GetCompletionTask();
    ASSERT_NE(completion, nullptr);
    EXPECT_EQ(batch->GetKey(), completion->GetId());
    EXPECT_EQ(a->GetStage(), 0);
    EXPECT_EQ(b->GetStage(), 1);
    EXPECT_EQ(c->GetStage(), 2);
    EXPECT_EQ(completion->GetStage(), EnSluiceTask::COMPLETION_STAGE);
    ASSERT_EQ(batch->GetTaskCount(), 4u);
    EXPECT_EQ(batch->GetTask(0), a);
    EXPECT_EQ(batch->GetTask(1), b);
    EXPECT_EQ(batch->GetTask(2), c);
    EXPECT_EQ(batch->GetTask(3), completion);
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(batch->GetTask(i)->GetBatchKey(), batch->GetKey());
        EXPECT_TRUE(batch->GetTask(i)->GetFlags() & EnSluiceTask::FLAG_ANALYZED);
    }
    EXPECT_TRUE(a->GetFlags() & EnSluiceTask::FLAG_FIRST_STAGE);
    EXPECT_TRUE(c->GetFlags() & EnSluiceTask::FLAG_LAST_STAGE);
    EXPECT_FALSE(b->GetFlags() & (EnSluiceTask::FLAG_FIRST_STAGE | EnSluiceTask::FLAG_LAST_STAGE));
    // The completion task holds exactly one block.
    ASSERT_EQ(completion->GetJobList().GetCount(), 1u);
    EXPECT_EQ(completion->GetJobList().GetJob(0)->GetBlockCount(), 1u);
    batch->FinishTasks();
    batch->Release();
}

TEST_F(EnSluiceBatchTest, ABatchKeepsTheCompletionTaskItWasGiven)
{
    EnSluiceBatch* batch = EnSluiceBatch::Create();
    batch->AddTask(0, 0);
    EnSluiceTask* completion = batch->AddTask(0, 0, true);
    Analyse(batch);
    EXPECT_EQ(batch->GetTaskCount(), 2u);
    EXPECT_EQ(batch->GetCompletionTask(), completion);
    EXPECT_EQ(batch->GetKey(), completion->GetId());
    batch->FinishTasks();
    batch->Release();
}

TEST_F(EnSluiceBatchTest, TasksOfLiveBatchesHaveDistinctIds)
{
    std::vector<EnSluiceBatch*> batches;
    std::vector<u32> ids;
    for (u32 i = 0; i < 300; ++i) {
        batches.push_back(EnSluiceBatch::Create());
        ids.push_back(batches.back()->AddTask(0, 0)->GetId());
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(ids.front() == 0, false);
    for (EnSluiceBatch* batch : batches)
        batch->Release();
}

// By default one job holds every block; a task that asks for fewer blocks per job gets more jobs.
TEST_F(EnSluiceBatchTest, BlockSizesCutTheRangeIntoBlocksAndJobs)
{
    struct Case
    {
        i32 m_iBlockSize;
        u32 m_uElements;
        std::vector<u32> m_kCounts;
        u32 m_uBlocksPerJob;
        u32 m_uJobs;
    };
    const Case cases[] = {
        {256, 1000, {256, 256, 256, 232}, EnSluiceJob::MAX_BLOCKS, 1},
        {EnSluiceTask::SINGLE_BLOCK, 1000, {1000}, EnSluiceJob::MAX_BLOCKS, 1},
        {1000, 1000, {1000}, EnSluiceJob::MAX_BLOCKS, 1},
        {999, 1000, {999, 1}, EnSluiceJob::MAX_BLOCKS, 1},
        {0, 10, {10}, EnSluiceJob::MAX_BLOCKS, 1}, // a size that would never advance is one block
        {64, 0, {}, EnSluiceJob::MAX_BLOCKS, 1},
        {256, 1000, {256, 256, 256, 232}, 1, 4},
        {256, 1000, {256, 256, 256, 232}, 3, 2},
        {256, 1000, {256, 256, 256, 232}, 0, 4}, // 0 is taken as 1
        {EnSluiceTask::SINGLE_BLOCK, 1000, {1000}, 1, 1},
    };
    for (const Case& k : cases) {
        std::vector<float> in(k.m_uElements + 1), out(k.m_uElements + 1);
        EnSluiceStream kIn(in.data(), 4, k.m_uElements, false), kOut(out.data(), 4, k.m_uElements, false);
        EnSluiceBatch* batch = EnSluiceBatch::Create();
        EnSluiceTask* task = batch->AddTask(1, 1);
        task->AddInput(&kIn);
        task->AddOutput(&kOut);
        task->SetBlockSize(k.m_iBlockSize);
        task->SetBlocksPerJob(k.m_uBlocksPerJob);
        Analyse(batch);
        EXPECT_EQ(task->GetJobList().GetCount(), k.m_uJobs) << k.m_iBlockSize << " / " << k.m_uBlocksPerJob;
        std::vector<u32> counts;
        u32 next = 0;
        for (const Recorded& r : BlocksOf(task)) {
            counts.push_back(r.m_uCount);
            EXPECT_EQ(r.m_uFirst, next);
            EXPECT_EQ(r.m_kRanges[0].m_uOffset, next * 4);
            EXPECT_EQ(r.m_kRanges[1].m_uCount, r.m_uCount);
            next += r.m_uCount;
        }
        EXPECT_EQ(counts, k.m_kCounts) << k.m_iBlockSize << " over " << k.m_uElements;
        batch->FinishTasks();
        batch->Release();
    }
}

TEST_F(EnSluiceBatchTest, FixedInputsAreWholeAndInputsWithoutDataAreEmpty)
{
    float in[1000] = {}, table[7] = {}, out[1000] = {};
    EnSluiceStream kIn(in, 4, 1000, false), kTable(table, 4, 7, true), kAbsent(nullptr, 8, 1000, false),
        kOut(out, 4, 1000, false);
    EnSluiceBatch* batch = EnSluiceBatch::Create();
    EnSluiceTask* task = batch->AddTask(3, 1);
    // The fixed stream comes first: the range follows the first stream that is not fixed.
    task->AddInput(&kTable);
    task->AddInput(&kAbsent);
    task->AddInput(&kIn);
    task->AddOutput(&kOut);
    task->SetBlockSize(300);
    Analyse(batch);
    const std::vector<Recorded> blocks = BlocksOf(task);
    ASSERT_EQ(blocks.size(), 4u);
    for (const Recorded& r : blocks) {
        const EnSluiceRange& fixed = r.m_kRanges[0];
        EXPECT_EQ(fixed.m_pData, reinterpret_cast<u8*>(table));
        EXPECT_EQ(fixed.m_uOffset, 0u);
        EXPECT_EQ(fixed.m_uCount, 7u);
        EXPECT_EQ(fixed.m_uStride, 4u);
        const EnSluiceRange& absent = r.m_kRanges[1];
        EXPECT_EQ(absent.m_pData, nullptr);
        EXPECT_EQ(absent.m_uOffset | absent.m_uCount | absent.m_uStride, 0u);
        EXPECT_EQ(r.m_kRanges[2].m_uOffset, r.m_uFirst * 4);
        EXPECT_EQ(r.m_kRanges[3].m_uCount, r.m_uCount);
    }
    EXPECT_EQ(blocks.back().m_uCount, 100u);
    batch->FinishTasks();
    batch->Release();
}

TEST_F(EnSluiceBatchTest, AShorterOutputNeverGetsARangePastItsEnd)
{
    float in[1000] = {}, out[500] = {};
    EnSluiceStream kIn(in, 4, 1000, false), kOut(out, 4, 500, false);
    EnSluiceBatch* batch = EnSluiceBatch::Create();
    EnSluiceTask* task = batch->AddTask(1, 1);
    task->AddInput(&kIn);
    task->AddOutput(&kOut);
    task->SetBlockSize(256);
    Analyse(batch);
    const std::vector<Recorded> blocks = BlocksOf(task);
    ASSERT_EQ(blocks.size(), 4u);
    const u32 expected[4][2] = {{0, 256}, {256 * 4, 244}, {0, 0}, {0, 0}};
    for (u32 i = 0; i < 4; ++i) {
        const EnSluiceRange& r = blocks[i].m_kRanges[1];
        EXPECT_EQ(r.m_uOffset, expected[i][0]) << i;
        EXPECT_EQ(r.m_uCount, expected[i][1]) << i;
        EXPECT_LE(r.m_uOffset / 4 + r.m_uCount, 500u) << i;
    }
    batch->FinishTasks();
    batch->Release();
}

TEST_F(EnSluiceBatchTest, ACycleOfStreamsEndsTheAnalysisWithOneLine)
{
    i32 s[8] = {}, t[8] = {};
    EnSluiceStream kS(s, 4, 8, false), kT(t, 4, 8, false);
    EnSluiceBatch* batch = EnSluiceBatch::Create();
    EnSluiceTask* a = batch->AddTask(1, 1);
    EnSluiceTask* b = batch->AddTask(1, 1);
    a->AddInput(&kS);
    a->AddOutput(&kT);
    b->AddInput(&kT);
    b->AddOutput(&kS);
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    Analyse(batch);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, "through a cycle of streams"), 1u);
    EXPECT_NE(a->GetStage(), b->GetStage());
    batch->FinishTasks();
    batch->Release();

    // A task reading what it writes.
    batch = EnSluiceBatch::Create();
    EnSluiceTask* self = batch->AddTask(1, 1);
    self->AddInput(&kS);
    self->AddOutput(&kS);
    Analyse(batch);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, "through a cycle of streams"), 2u);
    batch->FinishTasks();
    batch->Release();
}

TEST_F(EnSluiceBatchTest, SortingOrdersAnyStagesAscending)
{
    const std::vector<std::vector<u16>> cases = {
        {3, 1, 2}, {0, 0, 0, 0}, {5, 4, 3, 2, 1, 0}, {1, 0, 1, 0, 1, 0, 2}, {7}, {2, 9, 2, 9, 2},
    };
    for (const std::vector<u16>& stages : cases) {
        EnSluiceBatch* batch = EnSluiceBatch::Create();
        for (u16 stage : stages)
            batch->AddTask(0, 0)->SetStage(stage);
        batch->SortTasks();
        for (u32 i = 1; i < batch->GetTaskCount(); ++i)
            EXPECT_LE(batch->GetTask(i - 1)->GetStage(), batch->GetTask(i)->GetStage());
        batch->Release();
    }
}

TEST_F(EnSluiceBatchTest, SerialRunExecutesEveryBlockAndARecycledTaskIsFresh)
{
    i32 in[100], out[100] = {};
    for (i32 i = 0; i < 100; ++i)
        in[i] = i;
    EnSluiceStream kIn(in, 4, 100, false), kOut(out, 4, 100, false);
    EnTestDoubleKernel kernel;
    EnSluiceBatch* batch = EnSluiceBatch::Create();
    EnSluiceTask* task = batch->AddTask(1, 1);
    task->AddInput(&kIn);
    task->AddOutput(&kOut);
    task->SetKernel(&kernel);
    task->SetBlockSize(7);
    task->SetBlocksPerJob(2);
    EnSluiceScheduler* scheduler = EnTestSluiceScope::Scheduler();
    ASSERT_TRUE(scheduler->Submit(batch, 0));
    EXPECT_EQ(batch->GetState(), u32(EnSluiceBatch::STATE_COMPLETE));
    EXPECT_TRUE(scheduler->Wait(batch, 0));
    for (i32 i = 0; i < 100; ++i)
        ASSERT_EQ(out[i], 2 * i);
    // Analysed tasks keep their jobs: a second run builds nothing.
    const EnSluiceJob* job = task->GetJobList().GetJob(0);
    in[99] = 1000;
    scheduler->Submit(batch, 0);
    EXPECT_EQ(task->GetJobList().GetJob(0), job);
    EXPECT_EQ(out[99], 2000);
    // A changed stream sends the task back to analysis.
    kOut.SetElementCount(50);
    EXPECT_TRUE(task->GetFlags() & EnSluiceTask::FLAG_RESET);
    EXPECT_FALSE(task->GetFlags() & EnSluiceTask::FLAG_ANALYZED);
    EXPECT_EQ(task->GetJobList().GetCount(), 0u);
    batch->Release();
    EXPECT_EQ(kIn.GetReaderCount() + kOut.GetWriterCount(), 0u);

    EnSluiceBatch* again = EnSluiceBatch::Create();
    EnSluiceTask* fresh = again->AddTask(0, 0);
    EXPECT_EQ(fresh->GetFlags(), 0x02C0);
    EXPECT_EQ(fresh->GetBlockSize(), -1);
    EXPECT_EQ(fresh->GetBlocksPerJob(), EnSluiceJob::MAX_BLOCKS);
    EXPECT_EQ(fresh->GetKernel(), nullptr);
    EXPECT_EQ(fresh->GetStage(), 0);
    again->Release();
}

TEST_F(EnSluiceBatchTest, GroupsBelowTheThresholdWaitForCompletion)
{
    EnSluiceTaskGroupMap map(3, 1, 64);
    const u32 key = EnSluiceMakeGroupKey(SYNC_UPDATE, SYNC_RENDER);
    EnSluiceBatch* batch = nullptr;
    for (u32 i = 0; i < 63; ++i) {
        EnSluiceBatch* scratch = EnSluiceBatch::Create();
        EnSluiceTask* task = scratch->AddTask(0, 0);
        EnSluiceBatch* got = map.AddTask(task, key, false);
        ASSERT_NE(got, nullptr);
        EXPECT_TRUE(!batch || got == batch);
        batch = got;
        got->Release();
        scratch->Release();
    }
    batch->AddRef();
    map.SubmitGroups(key, EnSluiceTaskGroupMap::EXACT);
    EXPECT_EQ(batch->GetState(), u32(EnSluiceBatch::STATE_IDLE));
    EXPECT_FALSE(map.CompleteGroups(EnSluiceMakeGroupKey(SYNC_VISIBLE, SYNC_RENDER), EnSluiceTaskGroupMap::EXACT));
    // A masked key matches by the completion point alone.
    EXPECT_TRUE(map.CompleteGroups(EnSluiceMakeGroupKey(SYNC_ANY, SYNC_RENDER), 0xFFFF));
    EXPECT_EQ(batch->GetState(), u32(EnSluiceBatch::STATE_COMPLETE));
    EXPECT_EQ(batch->GetTaskCount(), 64u);
    batch->Release();
}

TEST(EnSluiceNames, SyncPointsAndPrimitiveTypes)
{
    const std::pair<u32, const char*> sync[] = {
        {0x8000, "SyncAny"},        {0x8010, "SyncUpdate"},          {0x8020, "SyncPostUpdate"},
        {0x8030, "SyncVisible"},    {0x8040, "SyncRender"},          {0x8050, "SyncPhysicsSimulate"},
        {0x8060, "SyncPhysicsCompleted"}, {0x8070, "SyncReflections"}, {0x8080, "SyncPointUnknown"},
        {0, "SyncPointUnknown"},
    };
    for (const auto& [id, name] : sync)
        EXPECT_STREQ(EnSluiceGetSyncPointName(id), name) << id;
    EXPECT_STREQ(EnSluiceGetPrimitiveTypeName(0), "PRIMITIVE_TRIANGLES");
    EXPECT_STREQ(EnSluiceGetPrimitiveTypeName(5), "PRIMITIVE_POINTS");
    EXPECT_STREQ(EnSluiceGetPrimitiveTypeName(6), "");
}
