// ZrSequenceManager tests: a KF file that holds no sequence data is refused with the class it holds; one that does
// gives its sequence, cached by path.
#include "app/ZrSequenceManager.h"

#include "app/ZrEsfManager.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/main/EnCamera.h"
#include "scene/ZrEsf.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

TEST(ZrSequenceManagerTest, AFileWithoutSequenceDataIsRefusedNamingItsClass)
{
    ZrTestStartSceneFramework();
    ZrStartSceneForTests();
    ZrSequenceManager::Create();
    const ZrPath path(u"Animations/idle_wave.kf");
    ZrRefPtr<ZrEsf> esf;
    bool inserted = false;
    ZrEsfManager::LoadCached(path, new EnCamera(), esf, inserted);
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(ZrSequenceManager::Instance()->LoadSequence(path, nullptr).Get(), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark,
                                  "ZrSequenceManager: the specified object is not an animation sequence\nKF file: "
                                  "Animations\\idle_wave.kf\nFound class: EnCamera\n"),
              1u);
    EXPECT_TRUE(ZrSequenceManager::Instance()->IsCacheEnabled());
    EXPECT_EQ(ZrSequenceManager::Instance()->GetCachedCount(), 0u);
    ZrSequenceManager::Destroy();
}

// A file whose first object is sequence data gives the sequence with its name and length; a second load is the cached
// one until the cache is turned off, which drops it.
TEST(ZrSequenceManagerTest, ASequenceFileGivesItsNameAndLengthOnceCached)
{
    ZrTestStartSceneFramework();
    ZrStartSceneForTests();
    ZrSequenceManager::Create();
    const ZrPath path(u"Animations/sweep.kf");
    ZrRefPtr<ZrEsf> esf;
    bool inserted = false;
    ZrEsfManager::LoadCached(path, new EnSequenceData(EnFixedString("Sweep"), 1.5f), esf, inserted);
    ZrSequenceManager* manager = ZrSequenceManager::Instance();
    ZrRefPtr<ZrEngineSequenceData> first = manager->LoadSequence(path, nullptr);
    ASSERT_TRUE(first);
    EXPECT_STREQ(first->GetName().CStr(), "Sweep");
    EXPECT_FLOAT_EQ(first->GetLength(), 1.5f);
    EXPECT_EQ(first->GetEngineSequence(), esf->GetObjectAt(0));
    EXPECT_EQ(manager->LoadSequence(path, nullptr).Get(), first.Get());
    EXPECT_EQ(manager->GetCachedCount(), 1u);
    manager->EnableCache(false);
    EXPECT_EQ(manager->GetCachedCount(), 0u);
    ZrRefPtr<ZrEngineSequenceData> uncached = manager->LoadSequence(path, nullptr);
    ASSERT_TRUE(uncached);
    EXPECT_NE(uncached.Get(), first.Get());
    EXPECT_EQ(manager->GetCachedCount(), 0u);
    ZrSequenceManager::Destroy();
}
