// ZrDivisionCups_fuzz: libFuzzer target for the cup content a save game brings. The bytes describe a cup (its type,
// whether a Cups row carries its name, its feeders and their squads, seeds, random pot, squads sent, the groups of
// its first two rounds and the group index settings); the rows are built, checked and drawn. Nothing may crash or
// read past a list, and content the check passes is drawn whole: every first-round group gets a squad, no line.
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "data/ZrDataCache.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "season/ZrDivision.h"
#include "tests/ZrFuzzMainDb.h"

#include <string>

namespace
{
constexpr u32 FUZZ_CUP_MAX_FEEDERS = 3;
constexpr u32 FUZZ_CUP_MAX_SQUADS = 40;
constexpr u32 FUZZ_CUP_MAX_GROUPS = 20;
constexpr u32 FUZZ_CUP_INDEX_SLOTS = 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size > 256)
        return 0;
    // Every input starts from an empty Main database, as a loaded save game would.
    ZrFuzzBindEmptyMainDb();
    ZrFuzzBytes in{data, size};
    const u8 type = in.Next(2) ? ZrDivisionData::TYPE_EUROPEAN_CUP : ZrDivisionData::TYPE_NATIONAL_CUP;
    const bool named = in.Next(4) != 0;
    const u32 feederCount = in.Next(FUZZ_CUP_MAX_FEEDERS + 1);
    const u8 seeds = u8(in.Next(FUZZ_CUP_MAX_SQUADS + 1));
    const u8 randomPot = u8(in.Next(FUZZ_CUP_MAX_GROUPS + 1));
    const u8 totSquads = u8(in.Next(2 * FUZZ_CUP_MAX_SQUADS + 1));
    const u32 groups[2] = {in.Next(FUZZ_CUP_MAX_GROUPS + 1), in.Next(FUZZ_CUP_MAX_GROUPS + 1)};
    for (u32 k = 0; k < FUZZ_CUP_INDEX_SLOTS; ++k)
        ZrSettings::SetUint(("ZR_DATA_GROUP_INDEX_" + std::to_string(k + 1)).c_str(), 1, in.Next(FUZZ_CUP_MAX_GROUPS));

    const u32 division = ZrFuzzNewRow(ZrDivisionsDataTable::GetBound()).m_uRecord;
    ZR_FUZZ_CHECK(division != 0);
    ZrDivisionsDataTable::SetName(division, ZrString16(u"Fuzz Cup"));
    ZrDivisionsDataTable::SetLabel(division, ZrString8("FUZZ_CUP"));
    ZrDivisionsDataTable::SetDivisionType(division, type);
    ZrDivisionsDataTable::SetTotSquads(division, totSquads);
    const u32 cup = ZrFuzzNewRow(ZrCupsDataTable::GetBound()).m_uRecord;
    ZrCupsDataTable::SetName(cup, ZrString16(named ? u"Fuzz Cup" : u"Another Cup"));
    ZrCupsDataTable::SetSeeds(cup, seeds);
    ZrCupsDataTable::SetRandomPot(cup, randomPot);
    for (u32 f = 0; f < feederCount; ++f) {
        const u32 feeder = ZrFuzzNewRow(ZrDivisionsDataTable::GetBound()).m_uRecord;
        ZrDivisionsDataTable::SetDivisionType(feeder, ZrDivisionData::TYPE_LEAGUE);
        ZrDivisionsDataTable::SetGameDivision(feeder, u8(in.Next(2)));
        const u32 squads = in.Next(FUZZ_CUP_MAX_SQUADS + 1);
        for (u32 s = 0; s < squads; ++s) {
            const ZrDbRowRef squad = ZrFuzzNewRow(ZrSquadsDataTable::GetBound());
            const ZrDbRowRef entry = ZrFuzzNewRow(ZrDivisionsSquadsDataTable::GetBound());
            ZrDivisionsSquadsDataTable::SetSquad(entry.m_uRecord, squad);
            ZrDivisionsSquadsDataTable::SetDivision(entry.m_uRecord, ZrDbRowRef::FromRecord(feeder));
            ZrDivisionsSquadsDataTable::SetActive(entry.m_uRecord, in.Next(8) != 0);
        }
        const ZrDbRowRef link = ZrFuzzNewRow(ZrDivisionsCupsDataTable::GetBound());
        ZrDivisionsCupsDataTable::SetCup(link.m_uRecord, ZrDbRowRef::FromRecord(cup));
        ZrDivisionsCupsDataTable::SetDivision(link.m_uRecord, ZrDbRowRef::FromRecord(feeder));
        ZrDivisionsCupsDataTable::SetObjectiveImportance(link.m_uRecord, 1.0f - 0.1f * f32(f));
        ZrDivisionsCupsDataTable::SetTeamsPerDivision(link.m_uRecord, u8(in.Next(FUZZ_CUP_MAX_SQUADS + 1)));
    }
    for (u32 r = 0; r < 2; ++r) {
        const ZrDbRowRef round = ZrFuzzNewRow(ZrRoundsDataTable::GetBound());
        ZrRoundsDataTable::SetDivision(round.m_uRecord, ZrDbRowRef::FromRecord(division));
        ZrRoundsDataTable::SetObjectiveImportance(round.m_uRecord, 1.0f - 0.1f * f32(r));
        ZrRoundsDataTable::SetActiveRound(round.m_uRecord, r == 0);
        for (u32 g = 0; g < groups[r]; ++g) {
            const ZrDbRowRef group = ZrFuzzNewRow(ZrGroupsDataTable::GetBound());
            ZrGroupsDataTable::SetRound(group.m_uRecord, round);
            ZrGroupsDataTable::SetObjectiveImportance(group.m_uRecord, 1.0f - 0.01f * f32(g));
        }
    }
    // A few of the feeders' squads enter the cup itself, for the four-squad stage.
    const u32 stage = in.Next(6);
    for (u32 s = 0; s < stage && s < ZrSquadsDataTable::GetBound()->GetRowCount(); ++s) {
        const ZrDbRowRef entry = ZrFuzzNewRow(ZrDivisionsSquadsDataTable::GetBound());
        ZrDivisionsSquadsDataTable::SetSquad(entry.m_uRecord, ZrSquadsDataTable::GetBound()->GetRowAt(s));
        ZrDivisionsSquadsDataTable::SetDivision(entry.m_uRecord, ZrDbRowRef::FromRecord(division));
        ZrDivisionsSquadsDataTable::SetActive(entry.m_uRecord, true);
    }

    const ZrDivisionData cupDivision(division);
    const u32 problems = ZrDivision::CheckCupContent(cupDivision);
    ZrRefPtr<ZrDivision> live = new (ZrAllocator::Alloc(sizeof(ZrDivision), alignof(ZrDivision))) ZrDivision();
    live->Init(ZrPath(u"./Scripts/Simulation/Fuzz.lua"), ZrDbRowRef::FromRecord(division), false);
    const ZrDbRowRef calendar = ZrFuzzNewRow(ZrCalendarsDataTable::GetBound());
    ZrCalendarsDataTable::SetYear(calendar.m_uRecord, 2013);
    ZrCalendarsDataTable::SetDivision(calendar.m_uRecord, ZrDbRowRef::FromRecord(division));
    live->m_kCalendar = calendar;
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    if (type == ZrDivisionData::TYPE_NATIONAL_CUP)
        live->InitCup(ZrDate(2013, 9, 4, 20));
    else
        live->InitEuroCup(ZrDate(2013, 9, 17, 20));
    if (problems == 0) {
        ZR_FUZZ_CHECK(ZrLogger::GetSequence(ZrLogger::s_pSingleton) == sequence);
        std::vector<ZrRoundData> rounds;
        cupDivision.GetRounds(&rounds);
        ZrDbRowVector first;
        ZrDivision::GetRoundGroups(rounds[0].GetRow(), &first);
        for (const ZrDbRowRef& group : first)
            ZR_FUZZ_CHECK(ZrSquadsGroupsDataTable::GetBound()->CountEqual(ZrSquadsGroupsDataTable::COLUMN_GROUP,
                                                                          ZrDataKey::Row(group)) >= 1);
    }
    live->ComputeCup(ZrDate(2014, 5, 10, 18));
    live = nullptr;
    // The squads' run-time companions would outlive their rows.
    ZrDataCacheRegistry::Flush();
    ZrDataDatabase::Instance()->UnloadMainTables();
    return 0;
}
