// ZrPersistentComponentLoader_fuzz: libFuzzer target for a persistent-components save folder: the first input byte
// picks the class an entry names, the rest is that component's file in the folder. A load answers a component of
// exactly the entry's class or none, a second entry without a file always starts fresh, and a component read back
// is written and read again whole.
#include "career/managers/ZrTimeManagementComponent.h"
#include "career/managers/ZrWeatherManager.h"
#include "club/season/ZrSimulationComponent.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestRttiStream.h"
#include "world/ZrPersistentComponentLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrStartObjectModelForTests();
        ZrFuzzFolder::Get();
        return true;
    }();
    (void)s_bStarted;
    if (size < 1 || size > (1u << 20))
        return 0;
    const char* const classes[] = {"ZrSimulationComponent", "ZrWeatherManager", "ZrTimeManagementComponent"};
    const char* type = classes[data[0] % 3];
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    folder.Clear();
    ZrPersistentComponentLoader::Entry entry;
    entry.m_strName = ZrString16(u"Kept");
    entry.m_strClass = ZrString8(type);
    const ZrString8 file = ZrToUtf8(ZrPersistentComponentLoader::MakeComponentPath(entry.m_strName, ZrPath(u"")));
    if (!folder.Write(file.CStr(), data + 1, size - 1))
        return 0;

    ZrRefPtr<ZrComponent> component = ZrPersistentComponentLoader::ReadComponent(
        data + 1, size - 1, ZrRttiAsClass(ZrRttiManager::GetRttiByName(type)), "fuzz");
    if (component) {
        ZR_FUZZ_CHECK(component->GetRtti() == ZrRttiManager::GetRttiByName(type));
        const std::vector<u8> bytes = ZrTestSaveBinary(component->GetRtti(), component.Get());
        ZR_FUZZ_CHECK(ZrPersistentComponentLoader::ReadComponent(bytes.data(), bytes.size(), component->GetRtti(), "again"));
    }

    // Through the folder, with a second entry that has no file: no target takes them, so the walk answers false,
    // but it must reach both entries without a fault.
    ZrPersistentComponentLoader loader;
    ZrPersistentComponentLoader::Entry fresh;
    fresh.m_strName = ZrString16(u"Fresh");
    fresh.m_strClass = ZrString8("ZrWeatherManager");
    loader.m_kEntries = {entry, fresh};
    ZR_FUZZ_CHECK(!loader.LoadComponents(nullptr, folder.Path("")));
    return 0;
}
