// ZrSaveShotsObjects_fuzz: libFuzzer target for the save-shots punishment's objects file. The input is the file.
// No input may end the process; the list keeps within its bounds, every weight is a finite number from 0 to the
// largest allowed, the total is their sum, every path stays below the game data, and every draw takes an object of
// positive weight or none.
#include "training/ZrPunishmentSaveShotsComponent.h"

#include "core/ZrPath.h"
#include "core/ZrXmlDocManager.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <cmath>
#include <cstddef>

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
    static ZrRefPtr<ZrPunishmentSaveShotsComponent> s_kComponent(new ZrPunishmentSaveShotsComponent());
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    folder.Clear();
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZR_FUZZ_CHECK(folder.Write("Objects.xml", data, size));
    using Shots = ZrPunishmentSaveShotsComponent;
    Shots& component = *s_kComponent;
    component.LoadObjects(folder.Path("Objects.xml"));
    const std::vector<Shots::ObjectToThrow>& objects = component.GetObjects();
    ZR_FUZZ_CHECK(objects.size() <= Shots::MAX_OBJECTS);
    f32 total = 0.0f;
    for (const Shots::ObjectToThrow& object : objects) {
        ZR_FUZZ_CHECK(std::isfinite(object.m_fProbability));
        ZR_FUZZ_CHECK(object.m_fProbability >= 0.0f && object.m_fProbability <= Shots::MAX_WEIGHT);
        ZR_FUZZ_CHECK(object.m_uActionMask <= 15);
        ZR_FUZZ_CHECK(object.m_kPath.IsValid() && !object.m_kPath.IsEmpty());
        ZR_FUZZ_CHECK(ZrPath::StaysBelowItsFolder(object.m_kPath.ToString16()));
        total += object.m_fProbability;
    }
    ZR_FUZZ_CHECK(std::isfinite(component.GetTotalProbability()) && total == component.GetTotalProbability());
    for (f32 fraction : {0.0f, 0.25f, 0.5f, 0.999f, 1.0f}) {
        const i32 picked = Shots::PickObject(objects, total, fraction * total);
        ZR_FUZZ_CHECK(picked < i32(objects.size()));
        ZR_FUZZ_CHECK(total > 0.0f ? picked >= 0 && objects[u32(picked)].m_fProbability > 0.0f : picked == -1);
    }
    return 0;
}
