// ZrTutorialTipManager_fuzz: libFuzzer target for the tip files. The input is a tip file loaded into a fresh
// manager. No input may end the process; every tip keeps as many pictures, videos and loop flags as texts, within
// the page bound, and timed tips keep a time of the day.
#include "club/progress/ZrTutorialTipManager.h"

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

void CheckTip(const ZrTutorialTip& tip)
{
    const size_t pages = tip.m_kPageTexts.size();
    ZR_FUZZ_CHECK(pages <= ZrTutorialTipManager::MAX_PAGES);
    ZR_FUZZ_CHECK(tip.m_kPagePictures.size() == pages && tip.m_kPageVideos.size() == pages &&
                  tip.m_kPageVideoLooped.size() == pages);
    ZR_FUZZ_CHECK(tip.m_iHour >= 0 && tip.m_iHour <= 23 && tip.m_iMinute >= 0 && tip.m_iMinute <= 59);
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
    ZR_FUZZ_CHECK(folder.Write("Tips.xml", data, size));
    ZrRefPtr<ZrTutorialTipManager> manager(new ZrTutorialTipManager());
    manager->LoadTips(folder.Path("Tips.xml"));
    for (u32 day = 0; day < 4; ++day)
        if (std::vector<ZrTutorialTip>* tips = manager->FindTimedTips(day))
            for (const ZrTutorialTip& tip : *tips)
                CheckTip(tip);
    if (ZrTutorialTip* tip = manager->FindEventTip(ZrLabel8("")))
        CheckTip(*tip);
    return 0;
}
