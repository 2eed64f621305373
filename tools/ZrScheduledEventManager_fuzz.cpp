// ZrScheduledEventManager_fuzz: libFuzzer target for what a save game brings back to the career's dated events and
// promises. Bit 0 of the first byte picks the input: a binary stream of a scheduled event manager (its sets of
// events, history filters, ignored groups and last date), or the promises director's saved list. A manager read
// back keeps its sets in date order, holds only scripts inside the gameplay folder, stays within its bounds, runs a
// frame of events and reads back the same once written again.
#include "ai/ZrScheduledEvents.h"
#include "career/managers/ZrPromisesDirector.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "core/ZrLogger.h"
#include "io/ZrMemStream.h"
#include "io/ZrRttiBinaryDeserializationProcess.h"
#include "io/ZrRttiBinarySerializationProcess.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrObjectModelTestSupport.h"

namespace
{
// A concrete scripted event, as the club's own kinds will be; it runs when its function's name is short.
class FuzzScriptedEvent : public ZrScheduledEventInfoScripted
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    bool Trigger() override { return m_strScriptFunction.Length() < 4; }
};
} // namespace

// The name and index the manager's tests save their scripted events under, so their streams seed this target.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(FuzzScriptedEvent, "ZrScheduledEventTestScripted", ZrScheduledEventInfoScripted,
                             RTTI_MODULE_GAME, 730, 6, nullptr)

namespace
{
// Reads managers and events only: other types' destructors may follow what a damaged stream put in them.
class ManagerStreamReader : public ZrRttiBinaryDeserializationProcess
{
public:
    bool ReadObjectEntry(u32* index, ZrRttiGenericType** type, u32* count, bool* isArray) override
    {
        if (!ZrRttiBinaryDeserializationProcess::ReadObjectEntry(index, type, count, isArray))
            return false;
        if (*isArray || (*type != ZrScheduledEventManager::GetStaticRtti() &&
                         *type != FuzzScriptedEvent::GetStaticRtti())) {
            Reject("not a scheduled event manager or an event");
            return false;
        }
        return true;
    }
};

// The manager a stream holds (null when refused); every object made goes once nothing holds it.
ZrRefPtr<ZrScheduledEventManager> ReadManager(const u8* data, size_t size)
{
    ZrRefPtr<ZrMemStream> input = new ZrMemStream(data, size);
    ManagerStreamReader reader;
    reader.SetStream(input.Get());
    ZrRttiGenericType* type = nullptr;
    void* root = reader.Deserialize(&type);
    std::vector<ZrRefPtr<ZrScheduledEventManager>> managers;
    std::vector<ZrRefPtr<ZrScheduledEventInformation>> events;
    for (u32 i = 0; i < reader.GetObjectCount(); ++i) {
        const ZrRttiDefaultDeserializationProcess::Object& object = reader.GetObject(i);
        auto* type = static_cast<ZrRttiGenericClass*>(object.m_pType);
        if (type == ZrScheduledEventManager::GetStaticRtti())
            managers.emplace_back(static_cast<ZrScheduledEventManager*>(object.m_pAddress));
        else
            events.emplace_back(static_cast<ZrScheduledEventInformation*>(
                ZrRttiClass::Convert(object.m_pAddress, type, ZrScheduledEventInformation::GetStaticRtti())));
    }
    if (!root || type != ZrScheduledEventManager::GetStaticRtti())
        return nullptr;
    return static_cast<ZrScheduledEventManager*>(root);
}

void CheckSet(const ZrScheduledEvents& set)
{
    ZR_FUZZ_CHECK(set.GetCount() <= ZrScheduledEvents::MAX_SAVED_EVENTS);
    for (u32 i = 0; i < set.GetCount(); ++i) {
        const ZrScheduledEventInformation* event = set.GetAt(i);
        ZR_FUZZ_CHECK(event != nullptr);
        ZR_FUZZ_CHECK(i == 0 || set.GetAt(i - 1)->m_Date <= event->m_Date);
        if (ZrRttiClass::IsKindOf(event->GetRtti(), ZrScheduledEventInfoScripted::GetStaticRtti()))
            ZR_FUZZ_CHECK(static_cast<const ZrScheduledEventInfoScripted*>(event)->IsSafe());
    }
}

void CheckManagerStream(const u8* data, size_t size)
{
    ZrRefPtr<ZrScheduledEventManager> manager = ReadManager(data, size);
    if (!manager)
        return;
    CheckSet(manager->GetScheduledEvents());
    CheckSet(manager->GetCompletedEvents());
    ZR_FUZZ_CHECK(manager->m_kHistoryFilters.size() <= ZrScheduledEventManager::MAX_LIST_ENTRIES);
    ZR_FUZZ_CHECK(manager->m_kIgnoreMap.size() <= ZrScheduledEventManager::MAX_LIST_ENTRIES);
    const u32 waiting = manager->GetScheduledEvents().GetCount();
    const u32 completed = manager->GetCompletedEvents().GetCount();
    ZrRefPtr<ZrMemStream> output = new ZrMemStream;
    {
        ZrRttiBinarySerializationProcess writer;
        writer.SetStream(output.Get());
        writer.Serialize(ZrScheduledEventManager::GetStaticRtti(), manager.Get());
    }
    ZrRefPtr<ZrScheduledEventManager> again = ReadManager(output->GetData(), output->GetSize());
    ZR_FUZZ_CHECK(again && again->GetScheduledEvents().GetCount() == waiting &&
                  again->GetCompletedEvents().GetCount() == completed &&
                  again->m_kIgnoreMap.size() == manager->m_kIgnoreMap.size() &&
                  again->m_kHistoryFilters.size() == manager->m_kHistoryFilters.size());
    // A frame at the last date reached, then a day later: whatever the dates, it ends.
    ZrDate now = manager->GetLastProcessEventDate();
    manager->ProcessEvents(now);
    now.AddDifference(ZrDateDifference(86400));
    manager->ProcessEvents(now);
    CheckSet(manager->GetScheduledEvents());
}

void CheckPromises(const u8* data, size_t size)
{
    ZrRefPtr<ZrPromisesDirector> director(new ZrPromisesDirector());
    ZrMemStream input(data, size);
    const bool loaded = director->LoadPromises(input);
    ZR_FUZZ_CHECK(director->m_kPromisesContainer.size() <= ZrPromisesDirector::MAX_SAVED_PROMISES);
    if (!loaded)
        return;
    ZrMemStream output;
    ZR_FUZZ_CHECK(director->SavePromises(output));
    output.Seek(0, ZrStream::SEEK_ORIGIN_BEGIN);
    ZrRefPtr<ZrPromisesDirector> again(new ZrPromisesDirector());
    ZR_FUZZ_CHECK(again->LoadPromises(output) &&
                  again->m_kPromisesContainer.size() == director->m_kPromisesContainer.size());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrStartObjectModelForTests();
        return true;
    }();
    (void)s_bStarted;
    if (size < 1 || size > (1u << 20))
        return 0;
    if (data[0] & 1)
        CheckPromises(data + 1, size - 1);
    else
        CheckManagerStream(data + 1, size - 1);
    return 0;
}
