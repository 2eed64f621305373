// ZrScratchStack_test: LIFO use, the alignment rounding of the layout, fallbacks, and threads without a stack.
#include "core/ZrScratchStack.h"

#include "core/ZrAllocator.h"
#include "core/ZrMemoryPartition.h"
#include "core/ZrLogger.h"
#include "core/ZrThread.h"
#include "core/ZrThreadSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace
{
class ZrScratchStackTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrAllocator::Start();
        ZrScratchStack::DestroyForCurrentThread();
        ASSERT_TRUE(ZrScratchStack::CreateForCurrentThread(1024));
        m_pStack = ZrScratchStack::GetCurrent();
        ASSERT_NE(m_pStack, nullptr);
    }
    void TearDown() override { ZrScratchStack::DestroyForCurrentThread(); }

    u32 Used() const { return static_cast<u32>(m_pStack->GetTop() - m_pStack->GetBase()); }

    ZrScratchStack* m_pStack = nullptr;
};

class ScratchThread : public ZrThread
{
public:
    explicit ScratchThread(u32 scratchSize) : ZrThread("scratch", 0) { m_uScratchSize = scratchSize; }
    void Run() override
    {
        ZrScratchStack* stack = ZrScratchStack::GetCurrent();
        m_uSeen = stack ? stack->GetRemaining() : 0;
        void* p = ZrAllocator::AllocScratch(100, 8);
        m_bOnStack = stack && p == stack->GetBase() + 8;
        ZrAllocator::FreeScratch(p);
    }
    std::atomic<u32> m_uSeen{0xFFFFFFFFu};
    std::atomic<bool> m_bOnStack{false};
};

u32 Word(const void* p)
{
    u32 v;
    std::memcpy(&v, p, 4);
    return v;
}
} // namespace

TEST_F(ZrScratchStackTest, FreshStack)
{
    EXPECT_EQ(m_pStack->GetRemaining(), 1024u);
    EXPECT_EQ(m_pStack->GetTop(), m_pStack->GetBase());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(m_pStack->GetBase()) % 4, 0u);
    EXPECT_FALSE(ZrScratchStack::CreateForCurrentThread(64)); // one per thread
    ZrScratchStack* odd = ZrScratchStack::Create(10);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->GetRemaining(), 12u); // rounded up to 4
    ZrScratchStack::Destroy(odd);
    EXPECT_EQ(ZrScratchStack::Create(0), nullptr);
}

TEST_F(ZrScratchStackTest, AlignmentRounding)
{
    // From a top that is a multiple of 4: P = the first multiple of the alignment at or above top + 4,
    // taken = (P - top + size + 7) & ~3.
    struct Row
    {
        u32 size, alignment;
    } rows[] = {{1, 1}, {1, 4}, {4, 4}, {5, 4}, {13, 2}, {8, 8}, {3, 16}, {100, 64}, {0, 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.size << " aligned " << row.alignment);
        u8* top = m_pStack->GetTop();
        u32 remaining = m_pStack->GetRemaining();
        u32 a = row.alignment < 4 ? 4 : row.alignment;
        uintptr_t expected = (reinterpret_cast<uintptr_t>(top) + 4 + a - 1) & ~uintptr_t(a - 1);
        u32 taken = static_cast<u32>((expected - reinterpret_cast<uintptr_t>(top) + row.size + 7) & ~uintptr_t(3));
        u8* p = static_cast<u8*>(ZrAllocator::AllocScratch(row.size, row.alignment));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p), expected);
        EXPECT_EQ(m_pStack->GetTop(), top + taken);
        EXPECT_EQ(m_pStack->GetRemaining(), remaining - taken);
        EXPECT_EQ(Word(p - 4), ZrScratchStack::STACK_MARKER);
        EXPECT_EQ(Word(m_pStack->GetTop() - 4), static_cast<u32>(top - m_pStack->GetBase()));
        ZrAllocator::FreeScratch(p);
        EXPECT_EQ(m_pStack->GetTop(), top);
        EXPECT_EQ(m_pStack->GetRemaining(), remaining);
    }
    // The layout's own example: 1 byte, alignment 1 takes 12 bytes and returns top + 4.
    u8* top = m_pStack->GetTop();
    u8* p = static_cast<u8*>(ZrAllocator::AllocScratch(1, 1));
    EXPECT_EQ(p, top + 4);
    EXPECT_EQ(Used(), 12u);
    ZrScratchFree(p);
    EXPECT_EQ(Used(), 0u);
}

TEST_F(ZrScratchStackTest, LifoFreesReturnTheStackToItsStart)
{
    void* a = ZrAllocator::AllocScratch(100, 4);
    void* b = ZrAllocator::AllocScratch(7, 8);
    void* c = ZrAllocator::AllocScratch(200, 16);
    std::memset(a, 1, 100);
    std::memset(b, 2, 7);
    std::memset(c, 3, 200);
    u32 afterB = 0;
    {
        ZrAllocator::FreeScratch(c);
        afterB = Used();
        // Out of order: logged and left alone.
        ZrAllocator::FreeScratch(a);
        EXPECT_EQ(Used(), afterB);
    }
    ZrAllocator::FreeScratch(b);
    EXPECT_LT(Used(), afterB);
    ZrAllocator::FreeScratch(a);
    EXPECT_EQ(Used(), 0u);
    EXPECT_EQ(m_pStack->GetRemaining(), 1024u);
    ZrAllocator::FreeScratch(nullptr);
}

TEST_F(ZrScratchStackTest, OversizeFallsBackToTheAllocator)
{
    void* held = ZrAllocator::AllocScratch(500, 4);
    u32 used = Used();
    struct Row
    {
        u32 size, alignment;
    } rows[] = {{600, 4}, {600, 64}, {100000, 16}, {2000, 8}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        u8* p = static_cast<u8*>(ZrAllocator::AllocScratch(row.size, row.alignment));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p < m_pStack->GetBase() || p >= m_pStack->GetBase() + 1024);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % row.alignment, 0u);
        EXPECT_EQ(Word(p - 4), ZrScratchStack::FALLBACK_MARKER);
        EXPECT_EQ(Used(), used);
        std::memset(p, 0x77, row.size);
        // A stack allocation may still come between; the fallback is freed through the allocator.
        void* small = ZrAllocator::AllocScratch(8, 4);
        ZrAllocator::FreeScratch(small);
        ZrAllocator::FreeScratch(p);
        EXPECT_EQ(Used(), used);
    }
    ZrAllocator::FreeScratch(held);
    EXPECT_EQ(Used(), 0u);
}

TEST_F(ZrScratchStackTest, ThreadWithoutAStackUsesTheAllocator)
{
    bool ok = false;
    std::thread other([&ok] {
        ok = ZrScratchStack::GetCurrent() == nullptr;
        void* p = ZrAllocator::AllocScratch(24, 8);
        ok = ok && ZrAllocator::GetPoolOf(p) == static_cast<i32>(ZrAllocator::GetPoolIndex(24, 8));
        ZrAllocator::FreeScratch(p);
        void* big = ZrAllocator::AllocScratch(4000, 4);
        ok = ok && ZrAllocator::GetPartitionOf(big) != nullptr;
        ZrScratchFree(big);
    });
    other.join();
    EXPECT_TRUE(ok);
}

TEST_F(ZrScratchStackTest, ThreadModeMakesAndDropsTheMainThreadStack)
{
    ZrScratchStack::DestroyForCurrentThread();
    EXPECT_EQ(ZrScratchStack::GetCurrent(), nullptr);
    ZrScratchStack::OnThreadMode(false);
    ZrScratchStack* stack = ZrScratchStack::GetCurrent();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->GetRemaining(), ZrScratchStack::s_uMainThreadSize);
    EXPECT_EQ(ZrScratchStack::s_uMainThreadSize, 65536u);
    ZrScratchStack::OnThreadMode(true);
    EXPECT_EQ(ZrScratchStack::GetCurrent(), nullptr);
    u32 saved = ZrScratchStack::s_uMainThreadSize;
    ZrScratchStack::s_uMainThreadSize = 0; // no stack
    ZrScratchStack::OnThreadMode(false);
    EXPECT_EQ(ZrScratchStack::GetCurrent(), nullptr);
    ZrScratchStack::s_uMainThreadSize = saved;
}

TEST_F(ZrScratchStackTest, ThreadSystemHooksMakeTheStacks)
{
    ZrScratchStack::DestroyForCurrentThread();
    ZrScratchStack::StartModule();
    ASSERT_TRUE(ZrThreadSystem::Start());
    ZrScratchStack* main = ZrScratchStack::GetCurrent();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetRemaining(), 65536u);
    EXPECT_NE(ZrMemoryPartition::GetPooledLow().m_pLock, nullptr); // the allocator's listener ran too

    u32 sizes[] = {4096, 0};
    for (u32 size : sizes) {
        ScratchThread* t = new ScratchThread(size);
        t->AddRef();
        ASSERT_TRUE(t->Start());
        EXPECT_TRUE(t->Join());
        EXPECT_EQ(t->m_uSeen.load(), size);
        EXPECT_EQ(t->m_bOnStack.load(), size != 0);
        t->Release();
    }
    ZrThreadSystem::Shutdown();
    EXPECT_EQ(ZrScratchStack::GetCurrent(), nullptr);
    EXPECT_EQ(ZrMemoryPartition::GetPooledLow().m_pLock, nullptr);
    ZrScratchStack::ShutdownModule();
}
