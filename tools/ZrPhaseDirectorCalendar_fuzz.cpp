// ZrPhaseDirectorCalendar_fuzz: libFuzzer target for the phase director's calendar file: whatever days and command
// lists it reads, a week of day switches keeps the day index inside the calendar and the next day runnable.
// BTV_FUZZ_SEEDS=dir writes seeds first.
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "game/flow/ZrPhaseDirector.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
std::string s_strPath;

void RemoveCalendar()
{
    std::remove(s_strPath.c_str());
}

void WriteSeeds(const char* folder)
{
    const char* seeds[][2] = {
        {"week", "<GameplaySpecs><Day Name=\"Mon\" Type=\"DAYTYPE_PLAYGROUND\"><Commands Name=\"StartOfDay\">"
                 "<Callback Function=\"F\"/></Commands></Day><Day Name=\"Match\" Type=\"DAYTYPE_MATCH\"/>"
                 "<Day Name=\"Sun\" Type=\"DAYTYPE_PLAYGROUND\"><Commands Name=\"EndOfDay\"><JumpToDay Name=\"Mon\"/>"
                 "</Commands></Day></GameplaySpecs>"},
        {"broken", "<GameplaySpecs><Day Type=\"DAYTYPE_HOLIDAY\"/><Day Name=\"X\"><Commands><JumpToDay/>"
                   "</Commands></Day><Definition Name=\"D\" Value=\"DAYTYPE_MATCH\"/><Day Name=\"Y\" Type=\"D\"/>"
                   "</GameplaySpecs>"},
        {"empty", "<GameplaySpecs/>"},
    };
    for (const auto& seed : seeds)
        std::ofstream(std::string(folder) + "/" + seed[0], std::ios::binary) << seed[1];
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ZrStartObjectModelForTests();
    ZrLogger::Create();
    ZrXmlDocManager::Create();
    s_strPath = (std::filesystem::temp_directory_path() / ("btv_fuzz_calendar_" + std::to_string(::getpid()) + ".xml"))
                    .string();
    std::atexit(RemoveCalendar);
    if (const char* folder = std::getenv("BTV_FUZZ_SEEDS"))
        WriteSeeds(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    std::ofstream(s_strPath, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    if (ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance())
        documents->FlushCache();
    ZrRefPtr<ZrPhaseDirector> phases(new ZrPhaseDirector());
    ZrString16 path;
    path.FromUtf8(s_strPath.c_str());
    phases->LoadCalendar(ZrPath(path));
    const u32 days = u32(phases->GetDaySpecifications().size());
    ZR_FUZZ_CHECK(days <= ZrPhaseDirector::MAX_CALENDAR_DAYS);
    for (u32 day = 0; day < 8; ++day) {
        phases->StartDay(phases->GetDayType());
        phases->SwitchPhase();
        ZR_FUZZ_CHECK(phases->m_uDaySpecificationIndex < (days ? days : 1));
        ZR_FUZZ_CHECK(phases->GetNextDayType() <= ZrPhaseDirector::DAYTYPE_MATCH);
    }
    return 0;
}
