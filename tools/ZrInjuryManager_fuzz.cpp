// ZrInjuryManager_fuzz: libFuzzer target for the injuries file. Whatever the document holds, no more definitions
// are stored than it has "injury" elements, and every stored definition holds values of its tables.
#include "career/managers/ZrInjuryManager.h"

#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrObjectModelTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrStartObjectModelForTests();
        return true;
    }();
    (void)s_bStarted;
    if (size > 65536)
        return 0;
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(data, u32(size), &line);
    if (!root)
        return 0;
    u32 injuries = 0;
    for (u32 i = 0; i < root->GetChildCount(); ++i)
        injuries += root->GetChild(i)->GetName() == u"injury" ? 1 : 0;

    ZrRefPtr<ZrInjuryManager> manager(new ZrInjuryManager());
    const u32 before = manager->GetDefinitionCount();
    ZrInjuryManager::LoadInjuriesRoot(root.Get(), manager.Get());
    ZR_FUZZ_CHECK(manager->GetDefinitionCount() <= before + injuries);
    for (u32 seriousness = 0; seriousness < 4; ++seriousness) {
        for (u32 cause = 1; cause <= ZrInjuryManager::CAUSE_FREE_TIME; cause <<= 1) {
            for (const ZrInjuryManager::InjuryInfo& info : manager->GetInjuryCandidates(cause, seriousness)) {
                ZR_FUZZ_CHECK(info.m_uType == ZrInjuryManager::TYPE_INJURY);
                ZR_FUZZ_CHECK(info.m_uSeriousness == seriousness && seriousness <= 2);
                ZR_FUZZ_CHECK(info.m_uMinUnits <= info.m_uMaxUnits);
                ZR_FUZZ_CHECK((info.m_uCause & cause) && info.m_uCause < 1024);
                ZR_FUZZ_CHECK(info.m_uCategory && !(info.m_uCategory & (info.m_uCategory - 1)) &&
                              info.m_uCategory <= ZrInjuryManager::CATEGORY_LEG);
                ZR_FUZZ_CHECK(info.m_uTreatment <= ZrInjuryManager::TREATMENT_PHYSIO);
                ZrInjuryManager::InjuryInfo found;
                ZR_FUZZ_CHECK(manager->FindInjuryInfo(info.m_kLabel, &found));
            }
        }
        for (const ZrInjuryManager::InjuryInfo& info : manager->GetIllnessCandidates(seriousness))
            ZR_FUZZ_CHECK(info.m_uType == ZrInjuryManager::TYPE_ILLNESS && info.m_uMinUnits <= info.m_uMaxUnits);
    }
    return 0;
}
