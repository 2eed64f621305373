// ZrTacticRecords_fuzz: libFuzzer target for the tactical editor's reading of FormationsSettings, which saves bring
// from outside: the input writes tactic rows (type, player count, eighteen player references to the squad, to
// another squad or to nobody, raw set-piece slots, places) beside one squad, then the editor opens, repairs, swaps,
// stores and closes. The saved list holds only eleven-player user tactics; after the repair nobody stands in two
// slots and every slot's player belongs to the squad; every taker slot is a pitch slot or none. (Fuzz targets sit
// one folder deep; the editor's files are under screens/match/tactics.)
#include "core/ZrLogger.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrFormationData.h"
#include "screens/match/tactics/ZrTacticRecords.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrTestDataImages.h"

#include <cstddef>
#include <vector>

namespace
{
using F = ZrFormationsSettingsDataTable;
using Places = ZrFormationsPlayerSettingsDataTable;
using P = ZrPlayersDataTable;

constexpr u32 PLAYERS = 20;

// Reads the input a byte at a time; 0 once it is spent.
struct Bytes
{
    const u8* m_pData;
    size_t m_uSize;
    size_t m_uAt = 0;
    u8 Next() { return m_uAt < m_uSize ? m_pData[m_uAt++] : 0; }
    bool Done() const { return m_uAt >= m_uSize; }
};

void CheckNoPlayerTwice(const ZrFormationData& tactic, u32 squad)
{
    std::vector<u32> seen;
    for (u32 slot = 0; slot < ZrFormationData::POSITION_COUNT; ++slot) {
        const u32 player = tactic.GetPlayerOfPosition(slot);
        if (!player)
            continue;
        for (u32 other : seen)
            ZR_FUZZ_CHECK(other != player);
        seen.push_back(player);
        ZR_FUZZ_CHECK(P::GetSquad(player).m_uRecord == squad);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (!ZrLogger::s_pSingleton)
        ZrLogger::Create();
    if (size > 4096 || !ZrTestBindEmptyDatabases())
        return 0;
    ZrDataDatabase* db = ZrDataDatabase::Instance();
    const u32 squad = db->GetSquadsTable()->CreateRow().m_uRecord;
    const u32 elsewhere = db->GetSquadsTable()->CreateRow().m_uRecord;
    ZrSquadsDataTable::SetDataValidated(squad, 1);
    ZrSquadsDataTable::SetDataValidated(elsewhere, 1);
    std::vector<u32> players;
    for (u32 i = 0; i < PLAYERS + 4; ++i) {
        const u32 player = db->GetPlayersTable()->CreateRow().m_uRecord;
        P::SetPlayerId(player, 100 + i);
        P::SetFirstRole(player, i8(i % 11 == 0 ? 64 : 65 + (i % 3)));
        P::SetLeadership(player, i8(i * 7 % 90));
        P::SetSquad(player, ZrDbRowRef::FromRecord(i < PLAYERS ? squad : elsewhere));
        players.push_back(player);
    }

    Bytes in{data, size};
    const u32 rows = in.Next() % 6;
    for (u32 r = 0; r < rows && !in.Done(); ++r) {
        const u32 row = db->GetFormationsSettingsTable()->CreateRow().m_uRecord;
        F::SetFormationId(row, in.Next());
        F::SetType(row, i8(in.Next()));
        F::SetTotPlayersOnField(row, in.Next() % 13);
        const char16_t name[] = {char16_t(u'A' + in.Next() % 26), 0};
        F::SetName(row, ZrString16(name));
        const ZrFormationData tactic(row);
        for (u32 slot = 0; slot < ZrFormationData::POSITION_COUNT; ++slot) {
            const u32 place = db->GetFormationsPlayerSettingsTable()->CreateRow().m_uRecord;
            Places::SetFormationRoleId(place, 1000 * (r + 1) + slot);
            Places::SetRole(place, in.Next());
            Places::SetPositionX(place, in.Next() / 255.0f);
            Places::SetPositionY(place, in.Next() / 255.0f);
            ZrDataTable::WriteRow(db->GetFormationsSettingsTable()->GetColumn(7 + slot), row,
                                  ZrDbRowRef::FromRecord(place));
            const u8 who = in.Next();
            if (who < players.size())
                tactic.SetPlayerOfPosition(slot, players[who]);
        }
        for (u32 column = 25; column <= 35; ++column)
            ZrDataTable::WriteUint(db->GetFormationsSettingsTable()->GetColumn(column), row, in.Next());
    }
    ZrSquadsDataTable::SetCurrentFormationId(squad, in.Next());

    const i32 situation = in.Next() % 3;
    ZrTacticRecords records{ZrSquadData(squad), situation, nullptr};
    if (!records.ReadTactics())
        return 0;
    const ZrTacticList& saved = records.GetSavedTactics();
    for (u32 i = 0; i < saved.Count(); ++i) {
        const u32 type = saved.Get(i).GetType();
        ZR_FUZZ_CHECK((type & 1) && !(type & (2 | 4 | 8)));
        ZR_FUZZ_CHECK(F::GetTotPlayersOnField(saved.Get(i).GetRecord()) == 11);
    }
    ZR_FUZZ_CHECK(records.ApplyFormation(ZrTacticRecords::APPLY_REPAIR));
    const ZrFormationData working = records.GetWorkingTactic();
    CheckNoPlayerTwice(working, squad);
    for (u32 swaps = in.Next() % 8; swaps > 0; --swaps) {
        const u32 a = players[in.Next() % players.size()], b = players[in.Next() % players.size()];
        (void)records.CanSwap(a, b);
        if (P::GetSquad(a).m_uRecord == squad && P::GetSquad(b).m_uRecord == squad)
            records.SwapPlayers(a, b);
        CheckNoPlayerTwice(working, squad);
    }
    for (u32 role = 0; role < ZrFormationData::SET_PIECE_COUNT; ++role) {
        const u32 slot = working.GetSetPieceTakerPosition(role);
        ZR_FUZZ_CHECK(slot < ZrFormationData::PITCH_POSITIONS || slot == ZrFormationData::NO_POSITION);
    }
    records.StoreTactic();
    CheckNoPlayerTwice(records.GetCurrentTacticRecord(), squad);
    records.OnClosing();
    return 0;
}
