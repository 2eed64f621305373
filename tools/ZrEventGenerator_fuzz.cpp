// ZrEventGenerator_fuzz: libFuzzer target for what a saved game brings back to the event generator: per player the
// timed modifiers active on behaviour types, vices and events, and two observed moods. A generator read back keeps
// its counts within what the stream held, holds only modifiers, reads back the same once written again, and its
// collections drop what expired without trouble.
#include "ai/ZrTimedModifiers.h"
#include "club/events/ZrEventGenerator.h"
#include "io/ZrMemStream.h"
#include "io/ZrRttiBinaryDeserializationProcess.h"
#include "io/ZrRttiBinarySerializationProcess.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <vector>

namespace
{
// Reads generators and modifiers only: other types' destructors may follow what a damaged stream put in them.
class GeneratorStreamReader : public ZrRttiBinaryDeserializationProcess
{
public:
    bool ReadObjectEntry(u32* index, ZrRttiGenericType** type, u32* count, bool* isArray) override
    {
        if (!ZrRttiBinaryDeserializationProcess::ReadObjectEntry(index, type, count, isArray))
            return false;
        const auto* cls = ZrRttiAsClass(*type);
        const bool modifier = cls && ZrRttiClass::IsKindOf(cls, ZrTimedModifier::GetStaticRtti()) &&
                              cls != ZrTimedModifier::GetStaticRtti();
        if (*isArray || (*type != ZrEventGenerator::GetStaticRtti() && !modifier)) {
            Reject("not an event generator or a timed modifier");
            return false;
        }
        return true;
    }
};

// The generator a stream holds (null when refused); every object made goes once nothing holds it.
ZrRefPtr<ZrEventGenerator> ReadGenerator(const u8* data, size_t size)
{
    ZrRefPtr<ZrMemStream> input = new ZrMemStream(data, size);
    GeneratorStreamReader reader;
    reader.SetStream(input.Get());
    ZrRttiGenericType* type = nullptr;
    void* root = reader.Deserialize(&type);
    std::vector<ZrRefPtr<ZrEventGenerator>> generators;
    std::vector<ZrRefPtr<ZrTimedModifier>> modifiers;
    for (u32 i = 0; i < reader.GetObjectCount(); ++i) {
        const ZrRttiDefaultDeserializationProcess::Object& object = reader.GetObject(i);
        auto* cls = static_cast<ZrRttiGenericClass*>(object.m_pType);
        if (cls == ZrEventGenerator::GetStaticRtti())
            generators.emplace_back(static_cast<ZrEventGenerator*>(object.m_pAddress));
        else
            modifiers.emplace_back(static_cast<ZrTimedModifier*>(
                ZrRttiClass::Convert(object.m_pAddress, cls, ZrTimedModifier::GetStaticRtti())));
    }
    if (!root || type != ZrEventGenerator::GetStaticRtti())
        return nullptr;
    return static_cast<ZrEventGenerator*>(root);
}

// Modifiers held in all collections, checking each as it goes.
u32 CountModifiers(ZrEventGenerator& generator, size_t size)
{
    u32 total = 0;
    auto check = [&](const ZrTimedModifiersCollection& collection) {
        ZR_FUZZ_CHECK(collection.GetCount() <= ZrTimedModifiersCollection::MAX_SAVED_MODIFIERS);
        for (u32 i = 0; i < collection.GetCount(); ++i)
            ZR_FUZZ_CHECK(collection.GetAt(i) != nullptr);
        total += collection.GetCount();
    };
    for (auto& [label, entry] : generator.m_kEventsPersistentData) {
        for (const ZrTimedModifiersCollection& collection : entry.m_kActiveModifiersBehaviorType)
            check(collection);
        for (const auto& [vice, collection] : entry.m_kActiveModifiersVice) {
            ZR_FUZZ_CHECK(IsVice(u32(vice)));
            check(collection);
        }
        for (const auto& pair : entry.m_kActiveModifiersEvent)
            check(pair.second);
    }
    // Every entry and every modifier took bytes of the stream.
    ZR_FUZZ_CHECK(generator.m_kEventsPersistentData.size() <= size);
    return total;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrStartObjectModelForTests();
        return true;
    }();
    (void)s_bStarted;
    ZrRefPtr<ZrEventGenerator> generator = ReadGenerator(data, size);
    if (!generator)
        return 0;
    const u32 modifiers = CountModifiers(*generator, size);
    const size_t players = generator->m_kEventsPersistentData.size();
    ZrRefPtr<ZrMemStream> output = new ZrMemStream;
    {
        ZrRttiBinarySerializationProcess writer;
        writer.SetStream(output.Get());
        writer.Serialize(ZrEventGenerator::GetStaticRtti(), generator.Get());
    }
    ZrRefPtr<ZrEventGenerator> again = ReadGenerator(output->GetData(), output->GetSize());
    ZR_FUZZ_CHECK(again && again->m_kEventsPersistentData.size() == players);
    ZR_FUZZ_CHECK(CountModifiers(*again, output->GetSize()) == modifiers);
    for (auto& [label, entry] : again->m_kEventsPersistentData) {
        entry.Expire(0.0f);
        entry.Expire(1.0e9f);
    }
    return 0;
}
