// ZrLockFreeStack tests: order, TakeAll, and no lost or doubled nodes under concurrent push and pop.
#include "core/ZrLockFreeStack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
struct Node
{
    ZrLockFreeNode m_kLink;
    u32 m_uValue;
};
} // namespace

TEST(ZrLockFreeStack, PushPopIsLastInFirstOut)
{
    ZrLockFreeStack stack;
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.Pop(), nullptr);
    Node nodes[4] = {};
    for (u32 i = 0; i < 4; ++i) {
        nodes[i].m_uValue = i;
        stack.Push(&nodes[i]);
    }
    EXPECT_FALSE(stack.IsEmpty());
    for (u32 i = 4; i-- > 0;)
        EXPECT_EQ(static_cast<Node*>(stack.Pop())->m_uValue, i);
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_TRUE(stack.IsEmpty());
}

TEST(ZrLockFreeStack, TakeAllReturnsTheChainAndEmptiesTheStack)
{
    ZrLockFreeStack stack;
    EXPECT_EQ(stack.TakeAll(), nullptr);
    Node nodes[3] = {};
    for (auto& n : nodes)
        stack.Push(&n);
    Node* chain = static_cast<Node*>(stack.TakeAll());
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.Pop(), nullptr);
    ASSERT_EQ(chain, &nodes[2]);
    EXPECT_EQ(chain->m_kLink.m_pNext, &nodes[1].m_kLink);
    EXPECT_EQ(nodes[1].m_kLink.m_pNext, &nodes[0].m_kLink);
    EXPECT_EQ(nodes[0].m_kLink.m_pNext, nullptr);
    // The stack goes on working after a take.
    stack.Push(&nodes[0]);
    EXPECT_EQ(stack.Pop(), &nodes[0]);
}

TEST(ZrLockFreeStack, ConcurrentPushAndPopLoseAndDoubleNothing)
{
    constexpr u32 THREADS = 8;
    constexpr u32 NODES_PER_THREAD = 256;
    constexpr u32 ROUNDS = 2000;
    ZrLockFreeStack stack;
    std::vector<Node> nodes(THREADS * NODES_PER_THREAD);
    for (u32 i = 0; i < nodes.size(); ++i) {
        nodes[i].m_uValue = i;
        stack.Push(&nodes[i]);
    }
    // Every thread pops a handful and pushes them back, over and over: ABA territory.
    std::vector<std::thread> threads;
    for (u32 t = 0; t < THREADS; ++t) {
        threads.emplace_back([&stack] {
            Node* held[8];
            for (u32 r = 0; r < ROUNDS; ++r) {
                u32 n = 0;
                while (n < 8) {
                    Node* p = static_cast<Node*>(stack.Pop());
                    if (!p)
                        break;
                    held[n++] = p;
                }
                while (n > 0)
                    stack.Push(held[--n]);
            }
        });
    }
    for (auto& t : threads)
        t.join();
    std::vector<u32> seen(nodes.size(), 0);
    u32 count = 0;
    while (Node* p = static_cast<Node*>(stack.Pop())) {
        ++seen[p->m_uValue];
        ++count;
    }
    EXPECT_EQ(count, nodes.size());
    for (u32 i = 0; i < seen.size(); ++i)
        ASSERT_EQ(seen[i], 1u) << "node " << i;
}

TEST(ZrLockFreeStack, TakeAllWhileOthersPushKeepsEveryNode)
{
    constexpr u32 THREADS = 4;
    constexpr u32 PER_THREAD = 20000;
    ZrLockFreeStack stack;
    std::vector<Node> nodes(THREADS * PER_THREAD);
    std::atomic<u32> done{0};
    std::vector<std::thread> threads;
    for (u32 t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            for (u32 i = 0; i < PER_THREAD; ++i) {
                Node& n = nodes[t * PER_THREAD + i];
                n.m_uValue = t * PER_THREAD + i;
                stack.Push(&n);
            }
            done.fetch_add(1);
        });
    }
    std::vector<u32> seen(nodes.size(), 0);
    auto drain = [&] {
        for (Node* p = static_cast<Node*>(stack.TakeAll()); p;) {
            Node* next = reinterpret_cast<Node*>(p->m_kLink.m_pNext);
            ++seen[p->m_uValue];
            p = next;
        }
    };
    while (done.load() < THREADS)
        drain();
    for (auto& t : threads)
        t.join();
    drain();
    for (u32 i = 0; i < seen.size(); ++i)
        ASSERT_EQ(seen[i], 1u) << "node " << i;
}

// A pop that read {A, tag} must not succeed after the head was taken and rebuilt with A on top again.
TEST(ZrLockFreeStack, TakeAllMovesTheTagOn)
{
    ZrLockFreeStack stack;
    Node a{}, b{}, c{};
    stack.Push(&b);
    stack.Push(&a);
    // Simulate the stale reader's view by taking and rebuilding to the same top with a different next.
    u64 before[2];
    static_assert(sizeof(ZrLockFreeStack) == sizeof(before));
    std::memcpy(before, static_cast<const void*>(&stack), sizeof(before));
    EXPECT_EQ(stack.TakeAll(), &a);
    stack.Push(&c);
    stack.Push(&a);
    u64 after[2];
    std::memcpy(after, static_cast<const void*>(&stack), sizeof(after));
    EXPECT_EQ(before[0], after[0]);
    EXPECT_NE(before[1], after[1]);
}
