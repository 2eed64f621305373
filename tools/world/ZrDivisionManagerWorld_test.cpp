// Division manager over generated worlds: a whole season played day by day as the club's simulation drives it,
// then the tables, the fixtures and the end date agree; the world's content passes the manager's check.
#include "core/ZrSettings.h"
#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "data/ZrCalendarMatchData.h"
#include "season/ZrDivisionManager.h"
#include "season/ZrPlayerTransfer.h"
#include "season/ZrSeasonRecord.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestFileBytes.h"
#include "tests/ZrTestGeneratedWorld.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace
{
using SeasonRows = ZrCalendarMatchesDataTable;

class DivisionManagerWorldTest : public ZrTestGeneratedWorld
{
protected:
    void SetUp() override
    {
        m_iSavedShuffleSeed = ZrShuffleRandom::ReadSeedSetting();
        ZrSettings::SetInt("RANDOMIZER_SHUFFLE", 1, 20130);
        ZrTestGeneratedWorld::SetUp();
        m_kManager = new (ZrAllocator::Alloc(sizeof(ZrDivisionManager), alignof(ZrDivisionManager)))
            ZrDivisionManager();
        ZrString16 folder;
        folder.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Simulation/");
        m_kManager->SetScriptFolder(ZrPath(folder));
    }
    void TearDown() override
    {
        m_kManager = nullptr;
        ZrTestGeneratedWorld::TearDown();
        ZrSettings::SetInt("RANDOMIZER_SHUFFLE", 1, m_iSavedShuffleSeed);
    }

    static std::string MainImage()
    {
        ZrMemStream image;
        EXPECT_TRUE(ZrDataDatabase::Instance()->GetMainDb()->Save(&image));
        return std::string(reinterpret_cast<const char*>(image.GetData()), size_t(image.GetSize()));
    }

    bool AllFinished() const
    {
        for (u32 i = 0; i < m_kManager->GetDivisionCount(); ++i) {
            const ZrDivision* d = m_kManager->GetDivisionAt(i);
            std::vector<ZrRoundData> rounds;
            d->m_kDivisionData.GetRounds(&rounds);
            if (!rounds.empty() && !d->m_bIsFinished)
                return false;
        }
        return true;
    }

    // Plays day by day from the date as the club's simulation will: the day's matches with its rules, the user's
    // matches up to the next day, then the rules of any round completed by them. Stops when every division with
    // rounds has finished, or at the limit.
    ZrDate PlaySeason(ZrDate day, const ZrDate& limit)
    {
        ZrDateDifference oneDay(86400);
        while (day < limit && !AllFinished()) {
            m_kManager->SimulationStep(day);
            ZrDate next = day;
            next.AddDifference(oneDay);
            m_kManager->SimulateMatchesBefore(next);
            m_kManager->ApplyRulesOfCompletedRounds();
            day = next;
        }
        return day;
    }

    ZrRefPtr<ZrDivisionManager> m_kManager;
    i32 m_iSavedShuffleSeed = -1;
};

// The checks every finished season passes.
void ExpectSoundSeason(ZrDivisionManager& manager, u32 year, const ZrDate& endDate)
{
    for (u32 i = 0; i < manager.GetDivisionCount(); ++i) {
        const ZrDivision* division = manager.GetDivisionAt(i);
        const char* label = division->m_szDivisionLabel.CStr();
        const u32 d = division->m_kDivisionData.GetRecord();
        ZrDbRowVector matches;
        SeasonRows::SelectByCalendar(division->m_kDivisionData.GetCalendarOfYear(year).GetRow(), &matches);
        std::map<u32, u32> pointsByMatches; // group -> 3 decisive + 2 drawn
        std::map<u32, u32> played;
        for (const ZrDbRowRef& m : matches) {
            const ZrCalendarMatchData match(m.m_uRecord);
            ASSERT_TRUE(match.IsPlayed()) << label;
            EXPECT_FALSE(endDate < SeasonRows::GetDate(m.m_uRecord)) << label;
            const u32 h = SeasonRows::GetHomeScore(m.m_uRecord), a = SeasonRows::GetAwayScore(m.m_uRecord);
            // A cup match level after extra time is decided on penalties.
            const bool drawn =
                h == a && SeasonRows::GetHomePenalty(m.m_uRecord) == SeasonRows::GetAwayPenalty(m.m_uRecord);
            pointsByMatches[SeasonRows::GetGroup(m.m_uRecord).m_uRecord] += drawn ? 2 : 3;
            ++played[SeasonRows::GetSquadHome(m.m_uRecord).m_uRecord];
            ++played[SeasonRows::GetSquadAway(m.m_uRecord).m_uRecord];
        }
        // Friendlies keep no table: their squads enter no group at the season's start.
        for (const auto& [group, expected] : pointsByMatches) {
            if (ZrDivisionsDataTable::GetDivisionType(d) == ZrDivision::TYPE_FRIENDLY)
                break;
            ZrDbRowVector rows;
            ZrDataQuery(ZrSquadsGroupsDataTable::GetBound())
                .Equal(ZrSquadsGroupsDataTable::COLUMN_GROUP, ZrDbRowRef::FromRecord(group))
                .EqualYear(ZrSquadsGroupsDataTable::COLUMN_YEAR, year)
                .Select(&rows);
            u32 points = 0;
            for (const ZrDbRowRef& r : rows)
                points += ZrSquadsGroupsDataTable::GetPoint(r.m_uRecord);
            EXPECT_EQ(points, expected) << label;
        }
        if (ZrDivisionsDataTable::GetDivisionType(d) == ZrDivision::TYPE_LEAGUE) {
            const u32 n = ZrDivisionsDataTable::GetTotSquads(d);
            EXPECT_EQ(played.size(), n) << label;
            for (const auto& [squad, games] : played)
                EXPECT_EQ(games, 2 * (n - 1)) << label;
        }
    }
}
} // namespace

TEST_F(DivisionManagerWorldTest, EachWorldPlaysAWholeSeason)
{
    for (const char* file : {"World/Small.xml", "World/Default.xml"}) {
        TearDown();
        SetUp();
        ZrRandomizer::SeedAll();
        ZrWorldDescription description;
        LoadWorld(file, &description);
        ASSERT_FALSE(HasFatalFailure()) << file;
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ASSERT_TRUE(m_kManager->StartSeason(2013)) << file;
        // The world's content passes the check, and nothing else is reported at the start.
        EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, sequence), "") << file;
        ZrDate end;
        m_kManager->ComputeSeasonEndDate(ZrDate(2013, 7, 1), end);
        const ZrDate stopped = PlaySeason(ZrDate(2013, 7, 1), ZrDate(2014, 7, 1));
        EXPECT_TRUE(AllFinished()) << file << " stopped on " << stopped.GetYear() << "-" << stopped.GetMonth();
        ExpectSoundSeason(*m_kManager, 2013, end);

        // The transfer window between the seasons leaves no sale and none of its transfer rows behind.
        ZrString16 aging;
        aging.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/TransferMarket/PlayerAging.lua");
        const ZrDate window(2014, 6, 30);
        ZrRefPtr<ZrPlayerTransfer> market = new (ZrAllocator::Alloc(sizeof(ZrPlayerTransfer),
                                                                    alignof(ZrPlayerTransfer)))
            ZrPlayerTransfer(ZrPath(aging), window);
        market->RunMarket(window, ZrSquadData(), false, 2013);
        EXPECT_FALSE(market->m_vBought.empty()) << file;
        std::set<u32> bought;
        for (const ZrPlayerData& p : market->m_vBought)
            EXPECT_TRUE(bought.insert(p.GetRecord()).second) << file << " bought twice: " << p.GetRecord();
        EXPECT_EQ(ZrOnSellPlayerDataTable::GetBound()->GetLiveRowCount(), 0u) << file;
        // A bought player takes a number his new team-mates do not wear.
        for (u32 slot = 0; slot < ZrSquadsDataTable::GetBound()->GetRowCount(); ++slot) {
            ZrPlayerList players;
            ZrSquadData(ZrSquadsDataTable::GetBound()->GetRowAt(slot).m_uRecord).GetPlayers(players);
            std::set<u32> numbers;
            for (const ZrPlayerData& p : players)
                EXPECT_TRUE(numbers.insert(p.GetShirtNumber()).second) << file << " squad " << slot;
        }
        for (u32 year : {2013u, 2014u})
            EXPECT_EQ(ZrTransferPlayerDataTable::GetBound()->CountEqual(ZrTransferPlayerDataTable::COLUMN_YEAR,
                                                                        ZrDataKey::Year(year)),
                      0u)
                << file << " " << year;
        market = nullptr;

        // The next season: the planned moves land in their new leagues, which keep their sizes.
        std::vector<std::pair<u32, u32>> moves;
        ZrDataTable* transfers = ZrSquadsTransfersDataTable::GetBound();
        for (u32 i = 0; i < transfers->GetRowCount(); ++i) {
            const ZrDbRowRef t = transfers->GetRowAt(i);
            if (!t.IsEmpty())
                moves.emplace_back(ZrSquadsTransfersDataTable::GetSquad(t.m_uRecord).m_uRecord,
                                   ZrSquadsTransfersDataTable::GetGroupTo(t.m_uRecord).m_uRecord);
        }
        EXPECT_FALSE(moves.empty()) << file;
        m_kManager->ApplySquadTransfers(2013);
        ASSERT_TRUE(m_kManager->StartSeason(2014)) << file;
        u32 seededCups = 0;
        for (const auto& [squad, group] : moves) {
            const ZrDbRowRef row = ZrDataQuery(ZrSquadsGroupsDataTable::GetBound())
                                       .Equal(ZrSquadsGroupsDataTable::COLUMN_SQUAD, ZrDbRowRef::FromRecord(squad))
                                       .Equal(ZrSquadsGroupsDataTable::COLUMN_GROUP, ZrDbRowRef::FromRecord(group))
                                       .EqualYear(ZrSquadsGroupsDataTable::COLUMN_YEAR, 2014)
                                       .First();
            EXPECT_FALSE(row.IsEmpty()) << file;
            const ZrDbRowRef round = ZrGroupsDataTable::GetRound(group);
            const ZrDivision* target = m_kManager->FindDivision(ZrRoundsDataTable::GetDivision(round.m_uRecord));
            ASSERT_NE(target, nullptr);
            ZrDbRowVector matches;
            SeasonRows::SelectByCalendar(target->GetCalendar(), &matches);
            u32 games = 0;
            for (const ZrDbRowRef& m : matches)
                games += SeasonRows::GetSquadHome(m.m_uRecord).m_uRecord == squad ||
                         SeasonRows::GetSquadAway(m.m_uRecord).m_uRecord == squad;
            EXPECT_GT(games, 0u) << file << " " << target->m_szDivisionLabel.CStr();
        }
        // A national cup of two feeders seeds by last season's tables: the first league's 2013 champion goes
        // straight into the second round's first group.
        for (u32 i = 0; i < m_kManager->GetDivisionCount(); ++i) {
            ZrDivision* cup = m_kManager->GetDivisionAt(i);
            const u32 record = cup->m_kDivisionData.GetRecord();
            std::vector<ZrRoundData> rounds;
            cup->m_kDivisionData.GetRounds(&rounds);
            ZrDbRowVector firstGroups, secondGroups;
            if (ZrDivisionsDataTable::GetDivisionType(record) != ZrDivisionData::TYPE_NATIONAL_CUP || rounds.size() < 2)
                continue;
            ZrDivision::GetRoundGroups(rounds[0].GetRow(), &firstGroups);
            ZrDivision::GetRoundGroups(rounds[1].GetRow(), &secondGroups);
            if (firstGroups.size() != 16 || secondGroups.empty())
                continue;
            ZrDivision* league = nullptr;
            for (u32 k = 0; k < m_kManager->GetDivisionCount(); ++k) {
                ZrDivision* d = m_kManager->GetDivisionAt(k);
                const u32 r = d->m_kDivisionData.GetRecord();
                if (ZrDivisionsDataTable::GetDivisionType(r) == ZrDivision::TYPE_LEAGUE &&
                    ZrDivisionsDataTable::GetNation(r).m_uRecord == ZrDivisionsDataTable::GetNation(record).m_uRecord &&
                    (!league || ZrDivisionsDataTable::GetObjectiveImportance(r) >
                                    ZrDivisionsDataTable::GetObjectiveImportance(league->m_kDivisionData.GetRecord())))
                    league = d;
            }
            ASSERT_NE(league, nullptr) << cup->m_szDivisionLabel.CStr();
            std::vector<ZrSquadData> table;
            league->m_kDivisionData.GetChartSquads(2013, &table, league);
            ASSERT_FALSE(table.empty());
            const ZrDbRowRef seeded = ZrDataQuery(ZrSquadsGroupsDataTable::GetBound())
                                          .Equal(ZrSquadsGroupsDataTable::COLUMN_SQUAD, table[0].GetRow())
                                          .Equal(ZrSquadsGroupsDataTable::COLUMN_GROUP, secondGroups[0])
                                          .EqualYear(ZrSquadsGroupsDataTable::COLUMN_YEAR, 2014)
                                          .First();
            EXPECT_FALSE(seeded.IsEmpty()) << file << " " << cup->m_szDivisionLabel.CStr();
            ++seededCups;
        }
        if (std::string(file) == "World/Default.xml") {
            EXPECT_GT(seededCups, 0u);
        }

        for (u32 i = 0; i < m_kManager->GetDivisionCount(); ++i) {
            const ZrDivision* d = m_kManager->GetDivisionAt(i);
            const u32 record = d->m_kDivisionData.GetRecord();
            if (ZrDivisionsDataTable::GetDivisionType(record) != ZrDivision::TYPE_LEAGUE)
                continue;
            std::vector<ZrSquadData> squads;
            ZrDivisionData::CollectFilteredRows(d->m_kDivisionData, &squads);
            EXPECT_EQ(squads.size(), ZrDivisionsDataTable::GetTotSquads(record)) << d->m_szDivisionLabel.CStr();
        }
    }
}

// A cup round is scheduled only once the rules that fill its ties have run, whatever their priorities say (a
// generated world once wrapped its byte-wide priorities, so two ties were filled after their round was scheduled):
// every tie of two squads gets its match, and nothing is logged.
TEST_F(DivisionManagerWorldTest, EveryCupTieIsPlayedWhateverTheOrderOfItsRules)
{
    using Rules = ZrCompetitionsRulesDataTable;
    ZrRandomizer::SeedAll();
    ZrWorldDescription description;
    LoadWorld("World/Small.xml", &description);
    ASSERT_FALSE(HasFatalFailure());
    // The first rule that carries a winner on now runs after the rule that schedules the next round.
    u32 moved = 0;
    for (u32 slot = 0; slot < Rules::GetBound()->GetRowCount() && !moved; ++slot) {
        const u32 rule = Rules::GetBound()->GetRowAt(slot).m_uRecord;
        if (std::strcmp(Rules::GetRuleType(rule).CStr(), "MoveBestTeamToGroupFromDbRule") == 0) {
            Rules::SetPriority(rule, 100);
            moved = rule;
        }
    }
    ASSERT_NE(moved, 0u);
    const ZrDbRowRef cup = ZrRoundsDataTable::GetDivision(Rules::GetRoundFrom(moved).m_uRecord);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(m_kManager->StartSeason(2013));
    PlaySeason(ZrDate(2013, 7, 1), ZrDate(2014, 7, 1));
    EXPECT_TRUE(AllFinished());
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, sequence), "");

    const ZrDivision* division = m_kManager->FindDivision(cup);
    ASSERT_NE(division, nullptr);
    ZrDbRowVector matches;
    SeasonRows::SelectByCalendar(division->GetCalendar(), &matches);
    std::map<u32, u32> matchesOfGroup;
    for (const ZrDbRowRef& m : matches)
        ++matchesOfGroup[SeasonRows::GetGroup(m.m_uRecord).m_uRecord];
    std::vector<ZrRoundData> rounds;
    division->m_kDivisionData.GetRounds(&rounds);
    u32 ties = 0;
    for (const ZrRoundData& round : rounds) {
        ZrDbRowVector groups;
        ZrDivisionData::GetGroupsOfRound(round.GetRow(), &groups);
        for (const ZrDbRowRef& group : groups) {
            const u32 squads = ZrDataQuery(ZrSquadsGroupsDataTable::GetBound())
                                   .Equal(ZrSquadsGroupsDataTable::COLUMN_GROUP, group)
                                   .EqualYear(ZrSquadsGroupsDataTable::COLUMN_YEAR, 2013)
                                   .Count();
            EXPECT_EQ(squads, 2u) << ZrToUtf8(ZrGroupsDataTable::GetName(group.m_uRecord)).CStr();
            EXPECT_GE(matchesOfGroup[group.m_uRecord], 1u) << ZrToUtf8(ZrGroupsDataTable::GetName(group.m_uRecord)).CStr();
            ++ties;
        }
    }
    EXPECT_GE(ties, 3u);
}

namespace
{
constexpr const char* DETERMINISM_WORLD = "World/Small.xml";
const ZrDate SEASON_START(2013, 7, 1);
// Saves before any match, half-way through the leagues (they play from August to October) and in the cup's last
// rounds.
const ZrDate SAVE_DATES[] = {ZrDate(2013, 7, 1), ZrDate(2013, 9, 10), ZrDate(2013, 10, 20)};
const ZrDate SEASON_LIMIT(2014, 7, 1);
const ZrDate WINDOW(2014, 6, 30);

} // namespace

class DivisionManagerDeterminismTest : public DivisionManagerWorldTest
{
protected:
    // A fresh process per run: nothing of the parent's memory (addresses, caches) reaches the run.
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        DivisionManagerWorldTest::SetUp();
    }

    enum ERun
    {
        RUN_STRAIGHT, // the whole season, the window and the next season's start
        RUN_TO_SAVE,  // up to the save date; writes the image and the season record
        RUN_FROM_SAVE, // loads both into a fresh process and goes on as a straight run
    };

    // The child ends with its world still loaded: the parent's own teardown is what leak checks judge.
    [[noreturn]] static void EndChild(int code)
    {
        std::fflush(nullptr);
        std::_Exit(code);
    }

    // Writes the Main image at the season's end (path), after the transfer window (path.window) and once the next
    // season has started (path.next).
    [[noreturn]] void RunAndExit(ERun run, const std::string& path, const ZrDate& saveDate)
    {
        ZrRandomizer::SeedAll();
        ZrWorldDescription description;
        LoadWorld(DETERMINISM_WORLD, &description);
        bool ok = !HasFatalFailure();
        ZrDate day = SEASON_START;
        if (run == RUN_FROM_SAVE) {
            ZrDataDatabase* data = ZrDataDatabase::Instance();
            ZrDataCacheRegistry::Flush();
            data->UnloadMainTables();
            const std::string image = ZrTestReadFileBytes(path + ".main"), record = ZrTestReadFileBytes(path + ".record");
            ZrMemStream in(image.data(), image.size());
            u32 version = 0;
            ok = ok && data->LoadMainDb(&in, version) && data->BindMainTables();
            ZrMemStream back(record.data(), record.size());
            ok = ok && ZrSeasonRecord::Load(m_kManager.Get(), &back);
            day = saveDate;
        } else {
            ok = ok && m_kManager->StartSeason(2013);
        }
        if (run == RUN_TO_SAVE) {
            PlaySeason(day, saveDate);
            ZrMemStream record;
            ok = ok && ZrSeasonRecord::Save(*m_kManager, &record);
            ZrTestWriteFileBytes(path + ".main", MainImage());
            ZrTestWriteFileBytes(path + ".record",
                     std::string(reinterpret_cast<const char*>(record.GetData()), size_t(record.GetSize())));
            EndChild(ok && !HasFailure() ? 0 : 1);
        }
        PlaySeason(day, SEASON_LIMIT);
        ok = ok && AllFinished();
        ZrTestWriteFileBytes(path, MainImage());
        ZrString16 aging;
        aging.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/TransferMarket/PlayerAging.lua");
        {
            ZrRefPtr<ZrPlayerTransfer> market = new (
                ZrAllocator::Alloc(sizeof(ZrPlayerTransfer), alignof(ZrPlayerTransfer))) ZrPlayerTransfer(ZrPath(aging), WINDOW);
            market->RunMarket(WINDOW, ZrSquadData(), false, 2013);
        }
        m_kManager->ApplySquadTransfers(2013);
        ZrTestWriteFileBytes(path + ".window", MainImage());
        ok = ok && m_kManager->StartSeason(2014);
        ZrTestWriteFileBytes(path + ".next", MainImage());
        EndChild(ok && !HasFailure() ? 0 : 1);
    }
};

TEST_F(DivisionManagerDeterminismTest, TheSameSeedsGiveTheSameImagesAlsoAfterASaveAtAnyDate)
{
    // Names of this build's own, since another build's tests may run beside these; the death tests' children
    // may run the test again from its start, so the names come from the working folder, not from chance.
    const std::string base = testing::TempDir() + "btv_division_manager_" +
                             std::to_string(std::hash<std::string>{}(std::filesystem::current_path().string())) + "_";
    const char* const stages[] = {"", ".window", ".next"};
    const std::string first = base + "first", second = base + "second";
    EXPECT_EXIT(RunAndExit(RUN_STRAIGHT, first, SEASON_START), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(RunAndExit(RUN_STRAIGHT, second, SEASON_START), testing::ExitedWithCode(0), "");
    for (const char* stage : stages) {
        const std::string a = ZrTestReadFileBytes(first + stage);
        ASSERT_FALSE(a.empty()) << stage;
        EXPECT_TRUE(a == ZrTestReadFileBytes(second + stage)) << "two straight runs differ" << stage;
    }
    std::vector<std::string> written = {first, second};
    for (const ZrDate& date : SAVE_DATES) {
        const std::string loaded = base + "loaded_" + std::to_string(date.GetMonth()) + "_" +
                                   std::to_string(date.GetMonthDay());
        EXPECT_EXIT(RunAndExit(RUN_TO_SAVE, loaded, date), testing::ExitedWithCode(0), "");
        EXPECT_EXIT(RunAndExit(RUN_FROM_SAVE, loaded, date), testing::ExitedWithCode(0), "");
        for (const char* stage : stages)
            EXPECT_TRUE(ZrTestReadFileBytes(first + stage) == ZrTestReadFileBytes(loaded + stage))
                << "a run saved on " << date.GetMonth() << "/" << date.GetMonthDay() << " differs" << stage;
        written.push_back(loaded);
        written.push_back(loaded + ".main");
        written.push_back(loaded + ".record");
    }
    for (const std::string& path : written)
        for (const char* stage : stages)
            std::remove((path + stage).c_str());
}

TEST_F(DivisionManagerWorldTest, DamagedSeasonRecordsAreRefused)
{
    ZrDivisionManager& manager = *m_kManager;
    ZrMemStream good;
    ASSERT_TRUE(ZrSeasonRecord::Save(manager, &good));
    const std::string bytes(reinterpret_cast<const char*>(good.GetData()), size_t(good.GetSize()));
    const struct
    {
        const char* m_pName;
        std::string m_strBytes;
    } cases[] = {
        {"empty", ""},
        {"cut", bytes.substr(0, bytes.size() - 1)},
        {"other magic", "XXXX" + bytes.substr(4)},
        {"huge generator count", bytes.substr(0, 8) + std::string("\xff\xff\xff\x7f", 4) + bytes.substr(12)},
    };
    for (const auto& c : cases) {
        ZrMemStream in(c.m_strBytes.data(), c.m_strBytes.size());
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(ZrSeasonRecord::Load(&manager, &in)) << c.m_pName;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "ZrSeasonRecord::Load"), 1u) << c.m_pName;
        EXPECT_EQ(manager.GetDivisionCount(), 0u);
    }
}

namespace
{
// The first row of a table that passes the filter; null when none does.
template <class Filter> ZrDbRowRef FirstRow(ZrDataTable* table, Filter&& filter)
{
    for (u32 i = 0; table && i < table->GetRowCount(); ++i) {
        const ZrDbRowRef row = table->GetRowAt(i);
        if (!row.IsEmpty() && filter(row.m_uRecord))
            return row;
    }
    return {0, 0};
}
} // namespace

TEST_F(DivisionManagerWorldTest, BrokenWorldContentIsReportedAndTheSeasonStillPlays)
{
    using Rules = ZrCompetitionsRulesDataTable;
    struct Case
    {
        const char* m_pName;
        void (*m_pBreak)();
        const char* m_pLine;
        bool m_bStarts;
    };
    const Case cases[] = {
        {"a cup short of entrants",
         [] {
             const ZrDbRowRef cup = FirstRow(ZrCupsDataTable::GetBound(), [](u32) { return true; });
             ZrCupsDataTable::SetSeeds(cup.m_uRecord, 200);
         },
         "short of the cup's 200 seeds", true},
        {"a group of 0 squads",
         [] {
             const ZrDbRowRef group = FirstRow(ZrGroupsDataTable::GetBound(), [](u32) { return true; });
             ZrGroupsDataTable::SetTotSquads(group.m_uRecord, 0);
         },
         "holds 0 squads", true},
        {"a promotion larger than the table",
         [] {
             const ZrDbRowRef rule = FirstRow(Rules::GetBound(), [](u32 r) {
                 return std::strcmp(Rules::GetRuleType(r).CStr(), "RelegateAndPromoteClubsFromDbRule") == 0 &&
                        !Rules::GetGroupPromotion(r).IsEmpty();
             });
             Rules::SetHowManyToPromote(rule.m_uRecord, 60);
         },
         "moves 60 up", true},
        {"an unknown rule",
         [] {
             const ZrDbRowRef rule = FirstRow(Rules::GetBound(), [](u32) { return true; });
             Rules::SetRuleType(rule.m_uRecord, ZrString8("DeleteTheWorld"));
         },
         "unknown rule \"DeleteTheWorld\"", true},
        {"a script name with a separator",
         [] {
             const ZrDbRowRef division = FirstRow(ZrDivisionsDataTable::GetBound(), [](u32) { return true; });
             ZrDivisionsDataTable::SetScriptName(division.m_uRecord, ZrString16(u"../../League.lua"));
         },
         "is not a bare .lua file name", false},
        {"no type-0 division",
         [] {
             const ZrDbRowRef division = FirstRow(ZrDivisionsDataTable::GetBound(), [](u32 d) {
                 return ZrDivisionsDataTable::GetDivisionType(d) == ZrDivision::TYPE_FRIENDLY;
             });
             ZrDivisionsDataTable::SetDivisionType(division.m_uRecord, ZrDivision::TYPE_LEAGUE);
         },
         "no division of type 0", true},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        ZrRandomizer::SeedAll();
        ZrWorldDescription description;
        LoadWorld("World/Small.xml", &description);
        ASSERT_FALSE(HasFatalFailure()) << c.m_pName;
        c.m_pBreak();
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_EQ(m_kManager->StartSeason(2013), c.m_bStarts) << c.m_pName;
        EXPECT_GE(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, c.m_pLine), 1u)
            << c.m_pName << ZrTestLogTextAfter(ZrLogger::ERROR, sequence);
        if (c.m_bStarts)
            PlaySeason(ZrDate(2013, 7, 1), ZrDate(2014, 7, 1));
    }
}
