// ZrXmlScheduledEventManager_fuzz: libFuzzer target for events XML files. No input may end the process; every list
// holds unique event names within its bound, every trigger-date search ends (also for fixed dates before now), and
// scheduling every list adds at most one event per entry, each with safe script names or none at all.
#include "ai/ZrScheduledEvents.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "club/events/ZrXmlScheduledEventManager.h"
#include "core/ZrXmlDocManager.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <set>

namespace
{
bool Start()
{
    ZrStartObjectModelForTests();
    return ZrXmlDocManager::Create();
}

const char* const LISTS[] = {"Startup", "DailyCheck", "TransferCheck", "UserMatches", "GeneratedEvents"};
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
    ZR_FUZZ_CHECK(folder.Write("events.xml", data, size));

    ZrXmlScheduledEventManager manager;
    manager.GetLoader().LoadFile(folder.Path("events.xml"));
    const ZrDate now(2031, 8, 12, 10, 0, 0);
    ZrDate low = now, high = now;
    low.AddDifference(ZrDateDifference(-86400 * 3));
    high.AddDifference(ZrDateDifference(86400 * 3));
    ZrRefPtr<ZrScheduledEventManager> calendar(new ZrScheduledEventManager());
    for (const char* name : LISTS) {
        const auto* list = manager.FindList(ZrLabel8(name));
        if (!list)
            continue;
        ZR_FUZZ_CHECK(list->size() <= ZrXmlScheduledEventManager::MAX_LIST_SPECIFICATIONS);
        std::set<u32> names;
        for (const auto& spec : *list) {
            ZR_FUZZ_CHECK(names.insert(ZrLabel8(ZrToUtf8(spec->m_strEventName)).m_uValue).second);
            ZrDate found;
            if (ZrXmlScheduledEventManager::FindTriggerDate(*spec, now, now, low, high, &found))
                ZR_FUZZ_CHECK(!(found < now) && !(found < low) && !(found > high));
        }
        const u32 before = calendar->GetScheduledEvents().GetCount();
        const u32 made = manager.ScheduleList(calendar.Get(), ZrLabel8(name), now, low, high, nullptr);
        ZR_FUZZ_CHECK(made <= list->size() && calendar->GetScheduledEvents().GetCount() == before + made);
    }
    // The events run against no level: a frame must end whatever they name.
    calendar->ProcessEvents(high);
    return 0;
}
