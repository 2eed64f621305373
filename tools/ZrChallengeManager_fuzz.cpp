// ZrChallengeManager_fuzz: libFuzzer target for the challenge manager's outside input. The first byte chooses: even,
// the rest is a challenge definitions file loaded over an empty state; odd, the rest is the manager's saved stream
// (class version 2, or 1 when the byte is 3). No input may end the process; branches and challenges stay within
// their bounds, a stream read back reads back the same.
#include "club/progress/ZrChallengeManager.h"

#include "core/ZrXmlDocManager.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrFuzzStreamReader.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestRttiStream.h"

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
    if (size < 1 || size > 65536)
        return 0;
    if ((data[0] & 1) == 0) {
        ZrFuzzFolder& folder = ZrFuzzFolder::Get();
        folder.Clear();
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZR_FUZZ_CHECK(folder.Write("Challenges.xml", data + 1, size - 1));
        ZrRefPtr<ZrChallengeManager> manager(new ZrChallengeManager());
        manager->LoadDefinitions(folder.Path("Challenges.xml"));
        ZR_FUZZ_CHECK(manager->m_kChallengeBranches.size() <= 256);
        for (const auto& branch : manager->m_kChallengeBranches)
            ZR_FUZZ_CHECK(branch.m_kChallenges.size() <= 1024 && branch.m_uCurrent == 0);
        return 0;
    }
    auto* type = ZrChallengeManager::GetStaticRtti();
    type->m_uReserved = data[0] == 3 ? 1 : ZrChallengeManager::CLASS_VERSION;
    std::vector<ZrRefPtr<ZrRefObject>> made;
    ZrRefPtr<ZrChallengeManager> manager;
    {
        ZrFuzzStreamReader reader({type, ZrChallengeManager::ZrChallengeBranch::GetStaticRtti(),
                                   ZrChallenge::GetStaticRtti()});
        manager = reader.ReadRoot<ZrChallengeManager>(data + 1, size - 1, &made);
    }
    if (manager) {
        const std::vector<u8> bytes = ZrTestSaveBinary(type, manager.Get());
        std::vector<ZrRefPtr<ZrRefObject>> again;
        ZrFuzzStreamReader reader({type, ZrChallengeManager::ZrChallengeBranch::GetStaticRtti(),
                                   ZrChallenge::GetStaticRtti()});
        ZrChallengeManager* copy = reader.ReadRoot<ZrChallengeManager>(bytes.data(), bytes.size(), &again);
        ZR_FUZZ_CHECK(copy);
        ZR_FUZZ_CHECK(copy->m_uAwardedChallenges == manager->m_uAwardedChallenges);
        ZR_FUZZ_CHECK(copy->m_kChallengeBranches.size() == manager->m_kChallengeBranches.size());
    }
    type->m_uReserved = ZrChallengeManager::CLASS_VERSION;
    return 0;
}
