// ZrWorldWriter tests: the default world made as zrworld makes it (role-weighted skills, shirt ranges, captains by
// the game's rule) plays by the game's rules once loaded: captains kept on first wrap, ratings, stars, league order,
// line-ups of the current formation; both worlds hold cups their draws can use.
#include "tools/world/ZrWorldWriter.h"

#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "data/ZrDataCache.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrFormationData.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadDataVolatile.h"
#include "db/ZrDb.h"
#include "io/ZrMemStream.h"
#include "season/ZrDivision.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestDataImages.h"
#include "tests/ZrTestGeneratedWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace
{
using WorldWriterTest = ZrTestGeneratedWorld;
} // namespace

TEST_F(WorldWriterTest, TheDefaultWorldPlaysByTheGamesRules)
{
    ZrWorldDescription description;
    LoadWorld("World/Default.xml", &description);
    ASSERT_FALSE(HasFatalFailure());
    using S = ZrSquadsDataTable;
    ZrDataTable* squads = S::GetBound();
    std::map<u32, f32> ratings;
    for (u32 slot = 0; slot < squads->GetRowCount(); ++slot) {
        const u32 record = squads->GetRowAt(slot).m_uRecord;
        const u32 captain = S::GetCaptain(record).m_uRecord;
        ASSERT_NE(captain, 0u) << slot;
        EXPECT_EQ(S::GetDataValidated(record), 0);
        const ZrSquadData squad(record);
        EXPECT_EQ(S::GetDataValidated(record), 1);
        EXPECT_EQ(S::GetCaptain(record).m_uRecord, captain);
        for (u32 c = 0; c < 4; ++c) {
            const f32 r = squad.ComputeRating(c, true, true);
            EXPECT_GT(r, 0.0f);
            EXPECT_LT(r, 1.0f);
        }
        ratings[record] = squad.ComputeRating(0, true, true);
        EXPECT_GE(squad.GetStars(), 0.1f);
        EXPECT_LE(squad.GetStars(), 1.0f);

        // Shirt numbers lie in their line's ranges and differ within the squad.
        ZrPlayerList players;
        squad.GetPlayers(players);
        std::set<u32> numbers;
        for (const ZrPlayerData& p : players) {
            const u32 n = p.GetShirtNumber();
            const u32 line = p.GetRoleLine(0);
            const bool inRange = line == 0 ? n >= 12 && n < 19 : line == 1 ? (n >= 20 && n < 39) || (n >= 80 && n < 85)
                                 : line == 2 ? (n >= 40 && n < 59) || (n >= 86 && n < 91)
                                             : (n >= 60 && n < 79) || (n >= 92 && n < 97);
            EXPECT_TRUE(inRange) << n << " line " << line;
            EXPECT_TRUE(numbers.insert(n).second) << n;
            EXPECT_GE(p.GetPreferredFoot(), 1u);
            EXPECT_LE(p.GetPreferredFoot(), 3u);
        }

        const ZrFormationData formation = squad.GetCurrentFormation();
        ASSERT_FALSE(formation.IsNull()) << slot;
        ZrPlayerList lineUp, bench;
        squad.ComputeFormationRating(formation, lineUp, bench, true);
        ASSERT_EQ(lineUp.size(), 11u) << slot;
        ASSERT_EQ(bench.size(), 7u) << slot;
        EXPECT_EQ(lineUp[0].GetFirstRole(), 64u);
        std::set<u32> chosen;
        for (const ZrPlayerList* list : {&lineUp, &bench}) {
            for (const ZrPlayerData& p : *list) {
                EXPECT_EQ(p.GetSquad().GetRecord(), record);
                EXPECT_TRUE(chosen.insert(p.GetRecord()).second);
            }
        }
        ZrPlayerList byCost;
        EXPECT_TRUE(squad.AssignLineUp(players, formation, byCost));
        EXPECT_EQ(std::count_if(byCost.begin(), byCost.end(), [](const ZrPlayerData& p) { return !p.IsNull(); }), 11);
        squad.ClearTakenFlags();
    }

    // Each nation's first league rates above its second on average.
    using D = ZrDivisionsDataTable;
    std::map<u32, std::vector<u32>> leaguesOfNation;
    for (u32 slot = 0; slot < D::GetBound()->GetRowCount(); ++slot) {
        const u32 division = D::GetBound()->GetRowAt(slot).m_uRecord;
        if (D::GetDivisionType(division) == 1)
            leaguesOfNation[D::GetNation(division).m_uRecord].push_back(division);
    }
    u32 compared = 0;
    for (const auto& [nation, leagues] : leaguesOfNation) {
        if (leagues.size() < 2)
            continue;
        f32 mean[2] = {0.0f, 0.0f};
        for (u32 l = 0; l < 2; ++l) {
            ZrDbRowVector members;
            ZrDivisionsSquadsDataTable::SelectByDivision(ZrDbRowRef::FromRecord(leagues[l]), &members);
            for (const ZrDbRowRef& m : members)
                mean[l] += ratings[ZrDivisionsSquadsDataTable::GetSquad(m.m_uRecord).m_uRecord];
            mean[l] /= f32(members.size());
        }
        EXPECT_GT(mean[0], mean[1]) << nation;
        ++compared;
    }
    EXPECT_GT(compared, 0u);
}

// Kick-off in a small world: every player of both squads gets an attitude and no row is made; wrapping one squad's
// players as user players makes one UserPlayers and one UserPersons row each, and a second pass none.
TEST_F(WorldWriterTest, MatchAttitudeAndUserPlayersOfASmallWorld)
{
    ZrWorldDescription description;
    LoadWorld("World/Small.xml", &description);
    ASSERT_FALSE(HasFatalFailure());
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ZrDataTable* squads = ZrSquadsDataTable::GetBound();
    ASSERT_GE(squads->GetLiveRowCount(), 2u);
    const ZrSquadData home(squads->GetRowAt(0).m_uRecord);
    const ZrSquadData away(squads->GetRowAt(1).m_uRecord);

    auto rowCounts = [data]() {
        return std::vector<u32>{data->GetUserPlayersTable()->GetLiveRowCount(),
                                data->GetUserPersonsTable()->GetLiveRowCount(),
                                data->GetPersonsTable()->GetLiveRowCount(), data->GetPlayersTable()->GetLiveRowCount()};
    };
    const std::vector<u32> before = rowCounts();
    home.StartMatchAttitude(away);
    away.StartMatchAttitude(home);
    EXPECT_EQ(rowCounts(), before);
    for (const ZrSquadData& squad : {home, away}) {
        ZrPlayerList players;
        squad.GetPlayers(players);
        ASSERT_FALSE(players.empty());
        for (const ZrPlayerData& player : players) {
            const ZrPlayerDataVolatile* v = player.GetVolatile();
            EXPECT_GE(v->m_eAttitudeClass, 0);
            EXPECT_LE(v->m_eAttitudeClass, 8);
            EXPECT_TRUE(v->m_fX >= -1.0f && v->m_fX <= 1.0f) << v->m_fX;
            EXPECT_TRUE(v->m_fY >= -1.0f && v->m_fY <= 1.0f) << v->m_fY;
        }
    }
    // Opposite expectations: the two sides see the same match from both ends.
    EXPECT_NEAR(home.GetVolatileData()->m_fMatchExpectation, -away.GetVolatileData()->m_fMatchExpectation, 1e-4f);

    ZrPlayerList players;
    home.GetPlayers(players);
    for (const ZrPlayerData& player : players)
        EXPECT_NE(player.GetUserPlayerData().GetUserPerson().GetRecord(), 0u);
    const u32 n = u32(players.size());
    EXPECT_EQ(data->GetUserPlayersTable()->GetLiveRowCount(), before[0] + n);
    EXPECT_EQ(data->GetUserPersonsTable()->GetLiveRowCount(), before[1] + n);
    for (const ZrPlayerData& player : players)
        player.GetUserPlayerData();
    EXPECT_EQ(data->GetUserPlayersTable()->GetLiveRowCount(), before[0] + n);
    EXPECT_EQ(data->GetUserPersonsTable()->GetLiveRowCount(), before[1] + n);
}

TEST_F(WorldWriterTest, BothWorldsHoldCupsTheirDrawsCanUse)
{
    struct Case
    {
        const char* m_pFile;
        u32 m_uNationalFeeders;
        u32 m_uFirstRoundGroups; // of a national cup, also in its second round with two feeders
    };
    const Case cases[] = {{"World/Small.xml", 1, 2}, {"World/Default.xml", 2, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pFile);
        ZrWorldDescription description;
        LoadWorld(c.m_pFile, &description);
        ASSERT_FALSE(HasFatalFailure());
        ZrRandomizer::SeedAll(); // divisions draw their own generators from the simulation one
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrDataTable* divisions = ZrDivisionsDataTable::GetBound();
        u32 cups = 0;
        for (u32 slot = 0; slot < divisions->GetRowCount(); ++slot) {
            const ZrDbRowRef row = divisions->GetRowAt(slot);
            const u8 type = ZrDivisionsDataTable::GetDivisionType(row.m_uRecord);
            if (type != ZrDivisionData::TYPE_NATIONAL_CUP && type != ZrDivisionData::TYPE_EUROPEAN_CUP)
                continue;
            ++cups;
            const ZrDivisionData data(row.m_uRecord);
            SCOPED_TRACE(ZrDivisionsDataTable::GetLabel(row.m_uRecord).CStr());
            EXPECT_EQ(ZrDivision::CheckCupContent(data), 0u);
            const ZrDbRowRef cup = ZrDivision::FindCup(data);
            ASSERT_FALSE(cup.IsEmpty());
            std::vector<ZrDivisionData> feeders;
            ZrDivision::GetCupEntrantDivisions(cup, &feeders);
            std::vector<ZrRoundData> rounds;
            data.GetRounds(&rounds);
            ASSERT_GE(rounds.size(), 2u);
            ZrDbRowVector first, second;
            ZrDivision::GetRoundGroups(rounds[0].GetRow(), &first);
            ZrDivision::GetRoundGroups(rounds[1].GetRow(), &second);
            if (type == ZrDivisionData::TYPE_NATIONAL_CUP) {
                EXPECT_EQ(feeders.size(), c.m_uNationalFeeders);
                EXPECT_EQ(first.size(), c.m_uFirstRoundGroups);
                if (feeders.size() == 2) {
                    EXPECT_EQ(second.size(), c.m_uFirstRoundGroups);
                }
            }

            // The draw fills every first-round group and writes its rows without a line.
            ZrRefPtr<ZrDivision> live = new (ZrAllocator::Alloc(sizeof(ZrDivision), alignof(ZrDivision))) ZrDivision();
            live->Init(ZrDivision::GetScriptPathOf(data), row, false);
            const ZrDbRowRef calendar = ZrCalendarsDataTable::GetBound()->CreateRow();
            ZrCalendarsDataTable::SetYear(calendar.m_uRecord, 2013);
            ZrCalendarsDataTable::SetDivision(calendar.m_uRecord, row);
            live->m_kCalendar = calendar;
            if (type == ZrDivisionData::TYPE_NATIONAL_CUP)
                live->InitCup(ZrDate(2013, 9, 4, 20));
            else
                live->InitEuroCup(ZrDate(2013, 9, 17, 20, 45));
            for (const ZrDbRowRef& group : first) {
                ZrDbRowVector members;
                ZrSquadsGroupsDataTable::GetBound()->SelectEqual(ZrSquadsGroupsDataTable::COLUMN_GROUP,
                                                                 ZrDataKey::Row(group), &members);
                EXPECT_GE(members.size(), 1u);
            }
            ZrDbRowVector matches;
            ZrCalendarMatchesDataTable::GetBound()->SelectEqual(ZrCalendarMatchesDataTable::COLUMN_CALENDAR,
                                                                ZrDataKey::Row(calendar), &matches);
            EXPECT_FALSE(matches.empty());
        }
        EXPECT_GE(cups, 1u);
        EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, sequence), "");

        // A round's rules run in the order they were written: their byte-wide priorities rise from 1 and never wrap
        // (the default world writes more rules than a byte counts).
        using Rules = ZrCompetitionsRulesDataTable;
        std::map<u32, std::vector<i32>> priorities;
        for (u32 slot = 0; slot < Rules::GetBound()->GetRowCount(); ++slot) {
            const u32 rule = Rules::GetBound()->GetRowAt(slot).m_uRecord;
            priorities[Rules::GetRoundFrom(rule).m_uRecord].push_back(Rules::GetPriority(rule));
        }
        for (const auto& [round, list] : priorities)
            for (size_t i = 0; i < list.size(); ++i)
                EXPECT_EQ(list[i], i32(i + 1)) << ZrToUtf8(ZrRoundsDataTable::GetName(round)).CStr();
    }
}
