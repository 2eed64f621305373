// ZrDeferredRelease tests: nothing is held on the renderer's thread, a frame's objects are held until the flush and
// the node cache keeps its size, and deferring from several threads while the main thread flushes.
#include "app/ZrDeferredRelease.h"

#include "engine/frame/EnRecordingRenderer.h"
#include "engine/main/EnNode.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
class DeferredReleaseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        m_pQueue = ZrDeferredRelease::Instance();
        ASSERT_NE(m_pQueue, nullptr);
        m_pQueue->Clear();
    }
    void TearDown() override
    {
        if (m_pQueue)
            m_pQueue->Clear();
    }

    // A renderer of the Direct3D 9 kind whose thread is another one.
    static EnPointer<EnRecordingRenderer> MakeRendererOnAnotherThread()
    {
        EnPointer<EnRecordingRenderer> renderer;
        std::thread([&] { renderer = new EnRecordingRenderer(64, 64); }).join();
        return renderer;
    }

    ZrDeferredRelease* m_pQueue = nullptr;
};

TEST_F(DeferredReleaseTest, OnTheRenderersThreadNothingIsKept)
{
    EnPointer<EnRecordingRenderer> renderer(new EnRecordingRenderer(64, 64));
    EXPECT_TRUE(ZrDeferredRelease::CanReleaseNow());
    EnNode* node = new EnNode;
    node->IncRefCount();
    m_pQueue->Defer(node);
    EXPECT_EQ(node->GetRefCount(), 1u);
    EXPECT_EQ(m_pQueue->GetNodeCount(), 0u);
    node->DecRefCount(); // gone at once
}

TEST_F(DeferredReleaseTest, AFramesObjectsLiveUntilTheFlushAndTheCacheKeepsItsSize)
{
    EnPointer<EnRecordingRenderer> renderer = MakeRendererOnAnotherThread();
    EXPECT_FALSE(ZrDeferredRelease::CanReleaseNow());
    const u32 before = EnRefObject::GetTotalObjectCount();
    for (u32 i = 0; i < 200; ++i) {
        EnNode* node = new EnNode;
        node->IncRefCount();
        m_pQueue->Defer(node);
        EXPECT_EQ(node->GetRefCount(), 2u);
        node->DecRefCount(); // the holder's reference keeps it
    }
    EXPECT_EQ(EnRefObject::GetTotalObjectCount(), before + 200);
    EXPECT_EQ(m_pQueue->GetNodeCount(), 200u);
    m_pQueue->Flush();
    EXPECT_EQ(EnRefObject::GetTotalObjectCount(), before);
    // 73 nodes freed: one is kept only while fewer than 128 exist.
    EXPECT_EQ(m_pQueue->GetNodeCount(), 127u);
    // The next frame reuses the cached nodes.
    EnPointer<EnNode> again(new EnNode);
    m_pQueue->Defer(again);
    EXPECT_EQ(m_pQueue->GetNodeCount(), 127u);
    m_pQueue->Clear();
    EXPECT_EQ(m_pQueue->GetNodeCount(), 0u);
    EXPECT_EQ(again->GetRefCount(), 1u);
}

TEST_F(DeferredReleaseTest, DefersFromFourThreadsWhileTheMainThreadFlushes)
{
    EnPointer<EnRecordingRenderer> renderer = MakeRendererOnAnotherThread();
    const u32 before = EnRefObject::GetTotalObjectCount();
    std::atomic<u32> running{4};
    std::vector<std::thread> threads;
    for (u32 t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (u32 i = 0; i < 500; ++i) {
                EnNode* node = new EnNode;
                node->IncRefCount();
                m_pQueue->Defer(node);
                node->DecRefCount();
            }
            running.fetch_sub(1);
        });
    while (running.load() > 0)
        m_pQueue->Flush();
    for (std::thread& thread : threads)
        thread.join();
    m_pQueue->Flush();
    EXPECT_EQ(EnRefObject::GetTotalObjectCount(), before);
    EXPECT_LE(m_pQueue->GetNodeCount(), ZrDeferredRelease::GetCacheMaxSize());
}
} // namespace
