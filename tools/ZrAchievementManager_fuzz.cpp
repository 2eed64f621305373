// ZrAchievementManager_fuzz: libFuzzer target for the achievement definitions, read as a file over an empty list. No
// input may end the process; the list stays within its bound, holds each Id once and every entry has exactly one
// kind of condition.
#include "screens/frontend/ZrAchievementManager.h"

#include "core/ZrXmlDocManager.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrObjectModelTestSupport.h"

namespace
{
bool Start()
{
    ZrStartObjectModelForTests();
    return ZrXmlDocManager::GetInstance() || ZrXmlDocManager::Create();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bReady = Start();
    ZR_FUZZ_CHECK(s_bReady);
    if (size > 65536)
        return 0;
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    folder.Clear();
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZR_FUZZ_CHECK(folder.Write("Achievements.xml", data, size));
    ZrRefPtr<ZrAchievementManager> manager(new ZrAchievementManager());
    manager->LoadDefinitions(folder.Path("Achievements.xml"));
    ZR_FUZZ_CHECK(manager->GetAchievementCount() <= 1024);
    for (u32 i = 0; i < manager->GetAchievementCount(); ++i) {
        const ZrChallenge& a = manager->GetAchievement(i).m_kChallenge;
        const bool statistic = !a.m_strStat.IsEmpty() && !a.m_strOperator.IsEmpty();
        const bool function = !a.m_strFunctionCondition.IsEmpty() || !a.m_strFunctionProgress.IsEmpty();
        ZR_FUZZ_CHECK(statistic != function);
        for (u32 j = 0; j < i; ++j)
            ZR_FUZZ_CHECK(!(manager->GetAchievement(j).m_kChallenge.m_kId == a.m_kId));
    }
    return 0;
}
