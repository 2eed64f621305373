// ZrTreesCullingThread_test: culling threads made from the affinity mask and kept across levels, batches requested,
// queued and signalled, and culls on a thread that give exactly the main thread's result.
#include "core/ZrLogger.h"
#include "core/ZrThreadSystem.h"
#include "core/ZrXmlDocManager.h"
#include "render/trees/ZrTreesCullingThread.h"
#include "render/trees/ZrTreesManager.h"
#include "tests/ZrMemoryXmlFiles.h"

#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

using namespace ZrTreeKit;

namespace
{
class ZrTreesCullingThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Engine objects (the render clicks) need the engine, started once per process.
        ZrTestStartSceneFramework();
        ZrLogger::Create();
        if (!ZrXmlDocManager::GetInstance())
            ZrXmlDocManager::Create();
        if (!ZrThreadSystem::IsRunning()) {
            ASSERT_TRUE(ZrThreadSystem::Start());
            m_bOwnThreads = true;
        }
        m_kFiles.Set(u"threads.xml", "<params><settings name=\"ZR_TREES_MULTI-THREADED\" value=\"true\"/></params>");
        m_kFiles.Set(u"single.xml", "<params/>");
    }
    void TearDown() override
    {
        if (m_bOwnThreads)
            ZrThreadSystem::Shutdown();
    }
    ZrMemoryXmlFiles m_kFiles;
    bool m_bOwnThreads = false;
};

// A small forest: a row of trees along +x and a view along it.
struct SRow
{
    CCore m_kTree;
    CForest m_kForest;
    CView m_kView;
    SRow()
    {
        SModel m;
        const f32 extents[6] = {-1, -1, 0, 1, 1, 5};
        std::memcpy(m.m_afExtents, extents, sizeof(extents));
        m.m_uTrunkSides = 4;
        CArray<u8> bytes;
        WriteModel(m, bytes);
        m_kTree.LoadTreeFromMemory(bytes.data(), bytes.size(), "Row.srt", 1.0f);
        m_kForest.RegisterTree(&m_kTree);
        CArray<CInstance> instances;
        for (int i = -20; i < 60; ++i) {
            CInstance instance;
            instance.SetPos({f32(i) * 25.0f, f32(i % 7) * 10.0f - 30.0f, 0});
            instances.push_back(instance);
        }
        const CCore* trees[1] = {&m_kTree};
        m_kForest.PopulateAtOnce(trees, &instances, 1);
        Mat4 projection;
        projection.m[10] = 2000.0f / 1999.0f;
        projection.m[11] = 1;
        projection.m[14] = -2000.0f / 1999.0f;
        projection.m[15] = 0;
        Mat4 view;
        const f32 rows[16] = {0, 0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, 1};
        std::memcpy(view.m, rows, sizeof(rows));
        m_kView.Set({0, 0, 2}, projection, view, 1, 2000);
    }
};

std::vector<u32> Indices(const CVisibleInstances& result)
{
    std::vector<u32> indices;
    for (size_t t = 0; t < result.GetTreeCount(); ++t)
        for (const SVisibleInstance& v : result.GetTree(t).m_aInstances)
            indices.push_back(v.m_uIndex);
    return indices;
}
} // namespace

TEST_F(ZrTreesCullingThreadTest, ThreadsFollowTheMaskAndStayAcrossLevels)
{
    const struct
    {
        const char16_t* file;
        u32 mask;
        u32 threads;
    } rows[] = {
        {u"threads.xml", 0b1011, 2}, {u"threads.xml", 0b1, 0},   {u"threads.xml", 0b110, 0},
        {u"threads.xml", 0xFF, 4},   {u"single.xml", 0b1111, 0},
    };
    for (const auto& row : rows) {
        ZrTreesManager manager;
        manager.SetAffinityMaskOverride(row.mask);
        manager.LoadConfiguration(ZrPath(row.file));
        ASSERT_EQ(manager.GetCullingThreadCount(), row.threads) << row.mask;
        for (u32 i = 0; i < row.threads; ++i) {
            if (ZrThreadSystem::GetProcessAffinityMask() & (1u << i)) { // the process may run on fewer
                EXPECT_EQ(manager.GetCullingThread(i)->GetAffinityMask(), 1u << i);
            }
            EXPECT_EQ(std::string(manager.GetCullingThread(i)->GetName()), "ZrTreesCullingThread_" + std::to_string(i));
        }
        EXPECT_EQ(manager.GetCullingThread(row.threads), nullptr);
    }
    // A second level with the same mask adds none; a wider one adds only the new ones.
    ZrTreesManager manager;
    manager.SetAffinityMaskOverride(0b11);
    manager.LoadConfiguration(ZrPath(u"threads.xml"));
    ZrTreesCullingThread* first = manager.GetCullingThread(0);
    manager.ReleaseConfiguration();
    manager.LoadConfiguration(ZrPath(u"threads.xml"));
    EXPECT_EQ(manager.GetCullingThreadCount(), 2u);
    EXPECT_EQ(manager.GetCullingThread(0), first);
    manager.ReleaseConfiguration();
    manager.SetAffinityMaskOverride(0b111);
    manager.LoadConfiguration(ZrPath(u"threads.xml"));
    EXPECT_EQ(manager.GetCullingThreadCount(), 3u);
    EXPECT_EQ(manager.GetCullingThread(0), first);
}

TEST_F(ZrTreesCullingThreadTest, ABatchRunsOnceAndCullsAsTheMainThreadDoes)
{
    SRow row;
    CVisibleInstances expected, onThread, shadow;
    row.m_kForest.CullAndComputeLOD(row.m_kView, expected);
    ASSERT_GT(expected.GetInstanceCount(), 5u);
    ZrSemaphore done;
    ZrTreesCullingThread* thread = new ZrTreesCullingThread("ZrTreesCullingThread_0", &done);
    thread->AddRef();
    ASSERT_TRUE(thread->Start());
    const u32 main = thread->AddCullTask(0, &row.m_kView, &row.m_kForest, &onThread, nullptr);
    CView split;
    split.Set({0, 0, 2}, row.m_kView.GetProjection(), row.m_kView.GetView(), 1, 2000);
    const u32 splitTask = thread->AddCullTask(1, &split, &row.m_kForest, &shadow, &row.m_kView);
    thread->QueueCullTask(main);
    thread->QueueCullTask(main); // once
    thread->QueueCullTask(splitTask);
    thread->QueueCullTask(7); // no such task
    EXPECT_EQ(thread->GetQueuedCullTaskCount(), 2u);
    EXPECT_TRUE(thread->StartCulling());
    const bool second = thread->StartCulling(); // false unless the first batch already ended
    done.Acquire();
    if (second)
        done.Acquire();
    EXPECT_FALSE(done.Acquire(50)); // no extra signal: each batch signalled once
    EXPECT_EQ(Indices(onThread), Indices(expected));
    EXPECT_EQ(Indices(shadow), Indices(expected));
    EXPECT_EQ(thread->GetQueuedCullTaskCount(), 0u);
    thread->Stop();
    thread->Release();
}

TEST_F(ZrTreesCullingThreadTest, RequestingTwiceBeforeTheThreadRunsAnswersFalse)
{
    ZrSemaphore done;
    ZrTreesCullingThread* thread = new ZrTreesCullingThread("ZrTreesCullingThread_0", &done);
    thread->AddRef();
    // Not started yet: the first request stands until the thread serves it.
    EXPECT_TRUE(thread->StartCulling());
    EXPECT_FALSE(thread->StartCulling());
    thread->QueueCullTask(0); // dropped while the batch is pending
    EXPECT_EQ(thread->GetQueuedCullTaskCount(), 0u);
    ASSERT_TRUE(thread->Start());
    done.Acquire();
    EXPECT_FALSE(done.Acquire(50));
    EXPECT_TRUE(thread->StartCulling());
    done.Acquire();
    thread->Stop();
    thread->Release();
}

namespace
{
struct SPopulation
{
    std::atomic<int> m_iRuns{0};
    const CVisibleInstances* m_pCulled = nullptr;
    bool m_bCulledFirst = false;
};
void Populate(void* generator, void*, void*, const f32*)
{
    SPopulation* p = static_cast<SPopulation*>(generator);
    if (p->m_iRuns.fetch_add(1) == 0)
        p->m_bCulledFirst = p->m_pCulled->GetInstanceCount() > 0;
}
} // namespace

TEST_F(ZrTreesCullingThreadTest, TheCullBatchSignalsBeforeThePopulationBatch)
{
    SRow row;
    CVisibleInstances result;
    SPopulation population;
    population.m_pCulled = &result;
    ZrSemaphore done;
    ZrTreesCullingThread* thread = new ZrTreesCullingThread("ZrTreesCullingThread_0", &done);
    thread->AddRef();
    thread->QueueCullTask(thread->AddCullTask(0, &row.m_kView, &row.m_kForest, &result, nullptr));
    thread->AddPopulateTask(Populate, &population, nullptr, nullptr, nullptr);
    thread->AddPopulateTask(Populate, &population, nullptr, nullptr, nullptr);
    EXPECT_TRUE(thread->StartCulling());
    EXPECT_TRUE(thread->StartPopulation());
    ASSERT_TRUE(thread->Start());
    done.Acquire();
    done.Acquire();
    EXPECT_EQ(population.m_iRuns.load(), 2);
    EXPECT_TRUE(population.m_bCulledFirst);
    thread->Stop();
    thread->Release();
}
