// ZrPlayerTransfer_fuzz: libFuzzer target for the squads, players, sale lists and market preferences a save game
// brings into a transfer window. The bytes describe squads (in a game division or not, players per line, skill
// level), free players, players on sale, the user's squad and its preferences and the window's date; one window
// runs. It must end, and leave no OnSellPlayer row, no TransferPlayer row of the season or of its own date, and no
// player bought twice.
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "data/ZrDataCache.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerDataVolatile.h"
#include "season/ZrPlayerTransfer.h"
#include "tests/ZrFuzzMainDb.h"

#include <set>

namespace
{
constexpr u32 FUZZ_MARKET_MAX_SQUADS = 8;
constexpr u32 FUZZ_MARKET_MAX_LINE = 16;
constexpr u32 FUZZ_MARKET_MAX_FREE = 24;
constexpr u32 FUZZ_MARKET_MAX_PREFERENCES = 5;
constexpr u32 FUZZ_MARKET_SEASON = 2013;

u32 FuzzMarketPlayer(ZrFuzzBytes* in, u32 squad, u32 line)
{
    static const u8 kRoles[4] = {64, 65, 66, 67};
    const u32 player = ZrFuzzNewRow(ZrPlayersDataTable::GetBound()).m_uRecord;
    const u8 level = u8(30 + in->Next(60));
    for (u32 k = 0; k < ZrPlayerData::SKILL_COUNT; ++k)
        ZrDataTable::WriteUint(ZrPlayersDataTable::GetBound()->GetColumn(ZrPlayerData::FIRST_SKILL_COLUMN + k), player,
                               level);
    ZrPlayersDataTable::SetFirstRole(player, kRoles[line & 3]);
    if (in->Next(4) == 0)
        ZrPlayersDataTable::SetSecondRole(player, kRoles[in->Next(4)]);
    if (squad)
        ZrPlayersDataTable::SetSquad(player, ZrDbRowRef::FromRecord(squad));
    if (ZrPlayerDataVolatile* data = ZrPlayerData(player).GetVolatile())
        data->m_fMarketValue = f32(in->Next(100)) / 100.0f;
    return player;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size > 512)
        return 0;
    // Every input starts from an empty Main database, as a loaded save game would.
    ZrFuzzBindEmptyMainDb();
    ZrFuzzBytes in{data, size};
    const u32 league = ZrFuzzNewRow(ZrDivisionsDataTable::GetBound()).m_uRecord;
    ZrDivisionsDataTable::SetDivisionType(league, 1);
    ZrDivisionsDataTable::SetGameDivision(league, 1);
    const u32 other = ZrFuzzNewRow(ZrDivisionsDataTable::GetBound()).m_uRecord;
    ZrDivisionsDataTable::SetDivisionType(other, u8(in.Next(4)));

    std::vector<u32> squads;
    const u32 squadCount = in.Next(FUZZ_MARKET_MAX_SQUADS + 1);
    for (u32 s = 0; s < squadCount; ++s) {
        const u32 squad = ZrFuzzNewRow(ZrSquadsDataTable::GetBound()).m_uRecord;
        squads.push_back(squad);
        const ZrDbRowRef entry = ZrFuzzNewRow(ZrDivisionsSquadsDataTable::GetBound());
        ZrDivisionsSquadsDataTable::SetSquad(entry.m_uRecord, ZrDbRowRef::FromRecord(squad));
        ZrDivisionsSquadsDataTable::SetDivision(entry.m_uRecord, ZrDbRowRef::FromRecord(in.Next(2) ? league : other));
        ZrDivisionsSquadsDataTable::SetActive(entry.m_uRecord, in.Next(4) != 0);
        for (u32 line = 0; line < 4; ++line)
            for (u32 n = in.Next(FUZZ_MARKET_MAX_LINE); n > 0; --n) {
                const u32 player = FuzzMarketPlayer(&in, squad, line);
                if (in.Next(8) == 0)
                    ZrPlayerData(player).PutOnSale();
            }
    }
    for (u32 n = in.Next(FUZZ_MARKET_MAX_FREE + 1); n > 0; --n)
        FuzzMarketPlayer(&in, 0, in.Next(4));

    // The user's squad, if any, with players that carry user data and preferences.
    ZrSquadData user;
    if (!squads.empty() && in.Next(2)) {
        user = ZrSquadData(squads[in.Next(u32(squads.size()))]);
        const ZrDbRowRef row = ZrFuzzNewRow(ZrUserSquadsDataTable::GetBound());
        ZrUserSquadsDataTable::SetSquad(row.m_uRecord, user.GetRow());
        ZrPlayerList players;
        user.GetPlayers(players);
        for (const ZrPlayerData& player : players)
            if (in.Next(2))
                player.GetUserPlayerData();
        for (u32 n = in.Next(FUZZ_MARKET_MAX_PREFERENCES + 1); n > 0; --n) {
            const u32 preference = ZrFuzzNewRow(ZrMarketPreferenceDataTable::GetBound()).m_uRecord;
            ZrMarketPreferenceDataTable::SetRole(preference, i16(64 + in.Next(48)));
            ZrMarketPreferenceDataTable::SetSkill1(preference, i8(in.Next(40)));
            ZrMarketPreferenceDataTable::SetSkill2(preference, i8(in.Next(40)));
            ZrMarketPreferenceDataTable::SetSkill3(preference, i8(in.Next(40)));
            ZrMarketPreferenceDataTable::SetImportance(preference, i8(in.Next(6)));
        }
    }
    const ZrDate date(FUZZ_MARKET_SEASON + in.Next(2), 1 + in.Next(12), 1);

    ZrRefPtr<ZrPlayerTransfer> market = new (ZrAllocator::Alloc(sizeof(ZrPlayerTransfer), alignof(ZrPlayerTransfer)))
        ZrPlayerTransfer(ZrPath(u"./Scripts/TransferMarket/Fuzz.lua"), date);
    market->RunMarket(date, user, in.Next(2) != 0, FUZZ_MARKET_SEASON);

    ZR_FUZZ_CHECK(ZrOnSellPlayerDataTable::GetBound()->GetLiveRowCount() == 0);
    ZR_FUZZ_CHECK(ZrTransferPlayerDataTable::GetBound()->GetLiveRowCount() == 0);
    std::set<u32> bought;
    for (const ZrPlayerData& player : market->m_vBought)
        ZR_FUZZ_CHECK(bought.insert(player.GetRecord()).second);
    market = nullptr;
    // The squads' run-time companions would outlive their rows.
    ZrDataCacheRegistry::Flush();
    ZrDataDatabase::Instance()->UnloadMainTables();
    return 0;
}
