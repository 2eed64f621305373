// ZrWorldDescription_fuzz: libFuzzer target for the world description reader. A refused input leaves the description
// empty; an accepted one keeps every limit the generator relies on, and when it is small it generates and writes
// into the three databases without a refused value, with squads of the sizes and lines the game expects.
#include "core/ZrLogger.h"
#include "data/ZrDataSchema.h"
#include "db/ZrDb.h"
#include "tests/ZrFuzzCheck.h"
#include "tools/world/ZrWorldDescription.h"
#include "tools/world/ZrWorldGenerator.h"
#include "tools/world/ZrWorldWriter.h"

#include <cstdint>
#include <cstring>

namespace
{
void CheckCompetition(const ZrWorldCompetition& c)
{
    ZR_FUZZ_CHECK(!c.m_strLabel.empty() && c.m_strLabel.size() <= ZrWorldDescription::LABEL_CAPACITY);
    ZR_FUZZ_CHECK(c.m_fImportance >= 0.0f && c.m_fImportance <= 1.0f);
    ZR_FUZZ_CHECK(c.m_uSquads <= ZrWorldDescription::MAX_SQUADS);
}

void CheckWorld(const ZrWorldDescription& d, const ZrWorld& world)
{
    for (const ZrWorldSquad& s : world.m_vSquads) {
        u32 lines[4] = {};
        for (u32 p : s.m_vPlayers)
            lines[world.m_vPlayers[p].m_auRoles[0] & 3]++;
        u32 total = u32(s.m_vPlayers.size());
        ZR_FUZZ_CHECK(total >= ZrWorldGenerator::MIN_SQUAD && total <= ZrWorldGenerator::MAX_SQUAD);
        ZR_FUZZ_CHECK(lines[0] == ZrWorldGenerator::GOALKEEPERS);
        ZR_FUZZ_CHECK(lines[1] >= ZrWorldGenerator::MIN_LINE && lines[1] <= ZrWorldGenerator::MAX_LINE);
        ZR_FUZZ_CHECK(lines[2] >= ZrWorldGenerator::MIN_LINE && lines[2] <= ZrWorldGenerator::MAX_LINE);
        ZR_FUZZ_CHECK(lines[3] >= ZrWorldGenerator::MIN_ATTACKERS && lines[3] <= ZrWorldGenerator::MAX_ATTACKERS);
        ZR_FUZZ_CHECK(s.m_auColours[0] != s.m_auColours[1]);
    }
    for (const ZrWorldPlayer& p : world.m_vPlayers) {
        for (u8 skill : p.m_auSkills)
            ZR_FUZZ_CHECK(skill <= 100);
        ZR_FUZZ_CHECK(p.m_uJoinYear <= d.m_uYear && p.m_uJoinYear > p.m_uBirthYear);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZrLogger::Create();
    if (size > 1 << 20)
        return 0;
    ZrWorldDescription d;
    if (!d.Parse(data, u32(size))) {
        ZR_FUZZ_CHECK(d.m_vNations.empty() && d.m_vLanguages.empty());
        return 0;
    }
    ZR_FUZZ_CHECK(!d.m_vNations.empty() && !d.m_vClubWords.empty() && !d.m_vStadiumWords.empty());
    ZR_FUZZ_CHECK(d.m_vColours.size() >= 2);
    ZR_FUZZ_CHECK(d.m_uYear >= ZrWorldDescription::FIRST_YEAR && d.m_uYear <= ZrWorldDescription::LAST_YEAR);
    u32 squads = d.m_kFriendly.m_uSquads;
    for (const ZrWorldNationDesc& n : d.m_vNations) {
        ZR_FUZZ_CHECK(n.m_uLanguage < d.m_vLanguages.size());
        ZR_FUZZ_CHECK(n.m_uClimate < ZrWorldDescription::CLIMATE_COUNT);
        ZR_FUZZ_CHECK(!n.m_vLeagues.empty());
        CheckCompetition(n.m_kCup);
        for (const ZrWorldCompetition& league : n.m_vLeagues) {
            CheckCompetition(league);
            squads += league.m_uSquads;
        }
    }
    // Large worlds are the generator's own tests' business; small ones run whole here.
    if (squads > 40)
        return 0;
    ZrWorld world;
    ZrWorldGenerator(d, u32(size)).Generate(&world);
    CheckWorld(d, world);
    ZrDb* dbs[ZrDataSchema::DATABASE_COUNT];
    for (ZrDb*& db : dbs)
        db = ZrDb::Create();
    ZR_FUZZ_CHECK(ZrWorldWriter::Write(world, dbs));
    for (ZrDb* db : dbs)
        ZrDb::Destroy(db);
    return 0;
}
