// ZrSequenceManager tests: a KF file that holds no sequence data is refused with the class it holds.
#include "app/ZrSequenceManager.h"

#include "app/ZrEsfManager.h"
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
