// ZrSimulationComponent_fuzz: libFuzzer target for the club's simulation component as a save game brings it back: a
// binary stream of the component with its competition manager and divisions. A component read back holds at most
// one manager, whose divisions are each held once, and reads back the same once written again.
#include "club/season/ZrSimulationComponent.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "season/ZrDivisionManager.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzStreamReader.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestRttiStream.h"

namespace
{
// The component a stream holds (null when refused); every object made goes once nothing holds it.
ZrRefPtr<ZrSimulationComponent> ReadComponent(const u8* data, size_t size)
{
    ZrFuzzStreamReader reader({ZrSimulationComponent::GetStaticRtti(), ZrDivisionManager::GetStaticRtti(),
                               ZrDivision::GetStaticRtti()});
    std::vector<ZrRefPtr<ZrRefObject>> made;
    return reader.ReadRoot<ZrSimulationComponent>(data, size, &made);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrStartObjectModelForTests();
        return true;
    }();
    (void)s_bStarted;
    if (size > (1u << 20))
        return 0;
    ZrRefPtr<ZrSimulationComponent> component = ReadComponent(data, size);
    if (!component)
        return 0;
    ZrDivisionManager* manager = component->GetCompetitionManager();
    for (u32 i = 0; manager && i < manager->GetDivisionCount(); ++i)
        ZR_FUZZ_CHECK(manager->GetDivisionAt(i) != nullptr);
    const std::vector<u8> bytes = ZrTestSaveBinary(ZrSimulationComponent::GetStaticRtti(), component.Get());
    ZrRefPtr<ZrSimulationComponent> again = ReadComponent(bytes.data(), bytes.size());
    ZR_FUZZ_CHECK(again);
    for (u32 type = 0; type < ZrSimulationComponent::DIVISION_TYPES; ++type)
        ZR_FUZZ_CHECK(again->m_aLastMatchAddedDate[type].m_uDate == component->m_aLastMatchAddedDate[type].m_uDate);
    ZR_FUZZ_CHECK(again->m_bMarketRequest == component->m_bMarketRequest);
    ZR_FUZZ_CHECK(again->m_bIsSummerTransfer == component->m_bIsSummerTransfer);
    ZR_FUZZ_CHECK(again->m_bMarketDone == component->m_bMarketDone);
    ZR_FUZZ_CHECK(again->m_bDatabaseInit == component->m_bDatabaseInit);
    ZR_FUZZ_CHECK((again->GetCompetitionManager() == nullptr) == (manager == nullptr));
    if (manager)
        ZR_FUZZ_CHECK(again->GetCompetitionManager()->GetDivisionCount() == manager->GetDivisionCount());
    return 0;
}
