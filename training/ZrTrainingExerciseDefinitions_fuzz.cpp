// ZrTrainingExerciseDefinitions_fuzz: libFuzzer target for the training exercise definitions file. The input is the
// file. No input may end the process; every location's types and every type's placements stay within their bound,
// every stored scene path stays below the data folder, and the placement lookups answer a stored placement or null.
#include "training/ZrTrainingExerciseDefinition.h"

#include "core/ZrXmlDocManager.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "training/ZrTrainingExercisesDataTypes.h"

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
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    folder.Clear();
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZR_FUZZ_CHECK(folder.Write("Definitions.xml", data, size));
    using Definition = ZrTrainingExerciseDefinition;
    std::map<u32, Definition> locations;
    std::map<u32, u32> buildings;
    Definition::LoadDefinitions(folder.Path("Definitions.xml"), locations, buildings);
    ZR_FUZZ_CHECK(locations.size() <= ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_NONE + 1);
    for (const auto& location : locations) {
        ZR_FUZZ_CHECK(location.second.m_kTypes.size() <= Definition::MAX_ENTRIES);
        for (const auto& entry : location.second.m_kTypes) {
            const Definition::TypeDefinition& type = entry.second;
            ZR_FUZZ_CHECK(type.GetPlacementCount() <= Definition::MAX_ENTRIES);
            for (const auto& version : type.m_kLevels)
                for (const auto& placement : version.second)
                    ZR_FUZZ_CHECK(ZrPath::StaysBelowItsFolder(placement.second.m_strXml) &&
                                  ZrPath::StaysBelowItsFolder(placement.second.m_strEntity));
            for (u32 level = 0; level <= ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_INVALID; ++level) {
                for (u8 version : {u8(0), u8(1), u8(255)}) {
                    for (u8 slot : {u8(0), u8(1), u8(6), u8(255)}) {
                        const Definition::TypeDefinition::LevelDefinition* found =
                            type.FindLevelDefinition(version, level, slot);
                        ZR_FUZZ_CHECK(!found || found->m_uLevel == level);
                    }
                    for (u32 side = 0; side < 3; ++side)
                        ZR_FUZZ_CHECK(type.GetSlotForSide(version, level, side) != 0);
                    type.HasEnvironmentLevel(version, level, 3);
                }
            }
        }
    }
    return 0;
}
