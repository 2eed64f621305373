// Video manager tests: the Ogg allocation hooks' rounding of request sizes, their capacity header, and reallocation
// that keeps a block while it fits and frees it for size 0.
#include "media/video/ZrVideoManager.h"

#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(VideoManagerTest, OggRequestsAreRoundedToTheirBlocks)
{
    ZrStartSceneForTests();
    const struct
    {
        size_t m_uRequest;
        u32 m_uCapacity;
    } cases[] = {{0, 0},         {100, 100},     {16383, 16383}, {16384, 32764}, {24572, 32764},
                 {24573, 40956}, {32764, 40956}, {32765, 65532}, {40957, 65532}, {49148, 65532}, {49149, 81916}};
    for (const auto& row : cases) {
        EXPECT_EQ(ZrVideoManager::GetOggCapacity(row.m_uRequest), row.m_uCapacity) << row.m_uRequest;
        void* block = ZrVideoManager::OggAlloc(row.m_uRequest);
        ASSERT_NE(block, nullptr) << row.m_uRequest;
        EXPECT_EQ(ZrVideoManager::GetOggBlockCapacity(block), row.m_uCapacity);
        ZrVideoManager::OggFree(block);
    }
    ZrVideoManager::OggFree(nullptr);
}

TEST(VideoManagerTest, OggReallocKeepsAFittingBlockAndSizeZeroFrees)
{
    ZrStartSceneForTests();
    u8* block = static_cast<u8*>(ZrVideoManager::OggCalloc(4, 5000));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(ZrVideoManager::GetOggBlockCapacity(block), 32764u);
    for (u32 i = 0; i < 20000; ++i)
        ASSERT_EQ(block[i], 0) << i;
    block[0] = 7;
    EXPECT_EQ(ZrVideoManager::OggRealloc(block, 32764), block);
    u8* grown = static_cast<u8*>(ZrVideoManager::OggRealloc(block, 32765));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown[0], 7);
    EXPECT_EQ(ZrVideoManager::GetOggBlockCapacity(grown), 65532u);
    EXPECT_EQ(ZrVideoManager::OggRealloc(grown, 0), nullptr);
    void* fresh = ZrVideoManager::OggRealloc(nullptr, 10);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(ZrVideoManager::GetOggBlockCapacity(fresh), 10u);
    ZrVideoManager::OggFree(fresh);
    EXPECT_EQ(ZrVideoManager::OggCalloc(size_t(1) << 40, size_t(1) << 40), nullptr);
}
