// EnObjectArena tests: objects made under a scope share slabs, each is released on its own (on any thread), and a slab
// goes once its last object is gone; requests the arena does not suit are left to the allocator.
#include "engine/main/EnNode.h"
#include "engine/main/EnObjectArena.h"
#include "engine/main/EnZBufferProperty.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
class EnObjectArenaTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};
} // namespace

TEST_F(EnObjectArenaTest, ASlabLastsUntilItsLastObjectIsReleased)
{
    const u32 uBefore = EnObjectArena::GetLiveSlabCount();
    std::vector<EnPointer<EnNode>> kNodes;
    {
        EnObjectArena kArena;
        EnObjectArena::Scope kScope(&kArena);
        for (u32 i = 0; i < 3; ++i)
            kNodes.emplace_back(new EnNode);
    }
    EnPointer<EnNode> spOutside(new EnNode);
    EXPECT_FALSE(EnObjectArena::Owns(spOutside));
    for (const auto& sp : kNodes)
        EXPECT_TRUE(EnObjectArena::Owns(sp));
    EXPECT_EQ(EnObjectArena::GetLiveSlabCount(), uBefore + 1);

    // The survivor is a whole object: it links children and keeps its name.
    kNodes[0] = nullptr;
    kNodes[1] = nullptr;
    EXPECT_EQ(EnObjectArena::GetLiveSlabCount(), uBefore + 1);
    kNodes[2]->SetName("Survivor");
    kNodes[2]->AttachChild(new EnNode);
    EXPECT_STREQ(kNodes[2]->GetName().GetString(), "Survivor");
    EXPECT_EQ(kNodes[2]->GetChildCount(), 1u);
    kNodes.clear();
    EXPECT_EQ(EnObjectArena::GetLiveSlabCount(), uBefore);
}

TEST_F(EnObjectArenaTest, ObjectsReleasedOnOtherThreadsGiveTheSlabBack)
{
    const u32 uBefore = EnObjectArena::GetLiveSlabCount();
    std::vector<EnZBufferProperty*> kObjects;
    {
        EnObjectArena kArena;
        EnObjectArena::Scope kScope(&kArena);
        // More than one slab holds.
        const u32 uCount = u32(2 * EnObjectArena::SLAB_BYTES / sizeof(EnZBufferProperty));
        for (u32 i = 0; i < uCount; ++i) {
            kObjects.push_back(new EnZBufferProperty);
            kObjects.back()->IncRefCount();
        }
    }
    EXPECT_GE(EnObjectArena::GetLiveSlabCount(), uBefore + 2);
    std::vector<std::thread> kThreads;
    const size_t uPart = kObjects.size() / 4 + 1;
    for (size_t uFirst = 0; uFirst < kObjects.size(); uFirst += uPart)
        kThreads.emplace_back([&kObjects, uFirst, uPart] {
            for (size_t i = uFirst; i < kObjects.size() && i < uFirst + uPart; ++i)
                kObjects[i]->DecRefCount();
        });
    for (auto& k : kThreads)
        k.join();
    EXPECT_EQ(EnObjectArena::GetLiveSlabCount(), uBefore);
}

TEST_F(EnObjectArenaTest, RequestsItDoesNotSuitGoToTheAllocator)
{
    EXPECT_EQ(EnObjectArena::TakeForThread(64), nullptr); // no arena serves this thread
    EnObjectArena kArena;
    {
        EnObjectArena::Scope kScope(&kArena);
        EXPECT_EQ(EnObjectArena::TakeForThread(EnObjectArena::MAX_OBJECT_BYTES + 1), nullptr);
        EXPECT_EQ(EnObjectArena::TakeForThread(0), nullptr);
        {
            // An inner scope without an arena stops the outer one until it ends.
            EnObjectArena::Scope kNone(nullptr);
            EXPECT_EQ(EnObjectArena::TakeForThread(64), nullptr);
        }
        void* pv = EnObjectArena::TakeForThread(64);
        ASSERT_NE(pv, nullptr);
        EXPECT_TRUE(EnObjectArena::Give(pv, 64));
    }
    void* pvOther = EnMemMalloc(64);
    EXPECT_FALSE(EnObjectArena::Owns(pvOther));
    EXPECT_FALSE(EnObjectArena::Give(pvOther, 64));
    EnMemFree(pvOther);
}
