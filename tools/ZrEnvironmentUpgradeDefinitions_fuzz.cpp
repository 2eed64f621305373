// ZrEnvironmentUpgradeDefinitions_fuzz: libFuzzer target for the upgrade definitions file. No input may end the
// process; every list stays within its bound and every lookup of a stored level answers.
#include "career/upgrades/ZrEnvironmentUpgradeDefinitions.h"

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
    using Defs = ZrEnvironmentUpgradeDefinitions;
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    folder.Clear();
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZR_FUZZ_CHECK(folder.Write("Upgrades.xml", data, size));
    Defs defs;
    defs.Load(folder.Path("Upgrades.xml"));
    for (const auto& branch : defs.m_kBranchLevels) {
        ZR_FUZZ_CHECK(branch.second.size() <= Defs::MAX_LIST_LENGTH);
        for (u32 level = 1; level <= branch.second.size() && level < 256; ++level)
            ZR_FUZZ_CHECK(branch.first >= INVALID_BRANCH || defs.FindLevelDefinition(branch.first, u8(level)));
    }
    for (const auto& upgrade : defs.m_kUpgrades)
        for (const auto& version : upgrade.second.m_kVersions)
            ZR_FUZZ_CHECK(defs.FindUpgradeOfVersion(&version.second) == &upgrade.second);
    return 0;
}
