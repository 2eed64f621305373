// ZrPlayerRatingTable tests: the rating list read from its file, with its ranges and what it refuses, and the range
// look-up by line and count.
#include "match/ZrPlayerRatingTable.h"

#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace
{
ZrRefPtr<ZrPlayerRatingTable> LoadText(const char* text)
{
    ZrStartObjectModelForTests();
    if (!ZrXmlDocManager::GetInstance())
        ZrXmlDocManager::Create();
    ZrXmlDocManager::GetInstance()->FlushCache();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("btv_rating_" + std::to_string(std::random_device()()) + ".xml");
    std::ofstream(file) << text;
    ZrString16 path;
    path.FromUtf8(file.string().c_str());
    ZrRefPtr<ZrPlayerRatingTable> table(new ZrPlayerRatingTable());
    table->Load(ZrPath(path));
    std::filesystem::remove(file);
    return table;
}

f32 RatingOf(const ZrPlayerRatingTable* table, const char* statistic, u32 line, u32 count)
{
    const ZrPlayerRatingTable::Entry* entry = table->FindEntry(ZrLabel8(statistic).m_uValue);
    f32 rating = 0.0f;
    if (!entry || !ZrPlayerRatingTable::FindRating(*entry, ZrPlayerRatingTable::GetLineName(line), count, &rating))
        return 0.0f;
    return rating;
}
} // namespace

TEST(PlayerRatingTable, TheListReadsEveryGroupsStatisticsWithTheirRangesInOrder)
{
    const ZrRefPtr<ZrPlayerRatingTable> table = LoadText(R"(<?xml version="1.0"?>
<GameplaySpecs>
  <PlayerRatingList>
    <PlayerRating>
      <ScoredGoal>
        <Attacker StartValue="1" EndValue="1" Rating="1.0"/>
        <Attacker StartValue="1" EndValue="99" Rating="0.5"/>
        <Midfielder StartValue="2" EndValue="3" Rating="0.25"/>
      </ScoredGoal>
      <MadeUpStatistic>
        <Attacker StartValue="1" EndValue="1" Rating="4.0"/>
      </MadeUpStatistic>
    </PlayerRating>
    <TeamRating>
      <GoalsConceeded>
        <Defender StartValue="0" EndValue="0" Rating="1.0"/>
      </GoalsConceeded>
    </TeamRating>
  </PlayerRatingList>
</GameplaySpecs>)");
    ASSERT_EQ(table->GetEntries().size(), 3u);
    // The first range that holds the count wins; another line or count finds nothing.
    EXPECT_EQ(RatingOf(table.Get(), "ScoredGoal", 3, 1), 1.0f);
    EXPECT_EQ(RatingOf(table.Get(), "ScoredGoal", 3, 2), 0.5f);
    EXPECT_EQ(RatingOf(table.Get(), "ScoredGoal", 2, 1), 0.0f);
    EXPECT_EQ(RatingOf(table.Get(), "ScoredGoal", 2, 3), 0.25f);
    EXPECT_EQ(RatingOf(table.Get(), "ScoredGoal", 4, 1), 0.0f);
    // A statistic the match does not know stays without ranges; the teams' group loads with the player scope.
    EXPECT_TRUE(table->FindEntry(ZrLabel8("MadeUpStatistic").m_uValue)->m_akRanges.empty());
    EXPECT_EQ(table->FindEntry(ZrLabel8("GoalsConceeded").m_uValue)->m_eScope, ZrPlayerRatingTable::SCOPE_PLAYER);
    EXPECT_EQ(RatingOf(table.Get(), "GoalsConceeded", 1, 0), 1.0f);
}

TEST(PlayerRatingTable, ARangeWithoutItsThreeValuesIsRefusedAndTheOthersKept)
{
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    const ZrRefPtr<ZrPlayerRatingTable> table = LoadText(R"(<?xml version="1.0"?>
<GameplaySpecs>
  <PlayerRatingList>
    <PlayerRating>
      <Foul>
        <Defender StartValue="1" Rating="-0.1"/>
        <Defender StartValue="-2" EndValue="5" Rating="-0.1"/>
        <Defender StartValue="99999999999" EndValue="5" Rating="-0.1"/>
        <Midfielder StartValue="1" EndValue="5"/>
        <Attacker StartValue="2" EndValue="5" Rating="-0.2"/>
      </Foul>
    </PlayerRating>
  </PlayerRatingList>
</GameplaySpecs>)");
    const ZrPlayerRatingTable::Entry* foul = table->FindEntry(ZrLabel8("Foul").m_uValue);
    ASSERT_NE(foul, nullptr);
    // A negative count and one beyond 32 bits read 0 and keep their ranges.
    ASSERT_EQ(foul->m_akRanges.size(), 3u);
    EXPECT_EQ(foul->m_akRanges[0].m_uStart, 0u);
    EXPECT_EQ(foul->m_akRanges[1].m_uStart, 0u);
    EXPECT_EQ(RatingOf(table.Get(), "Foul", 3, 2), -0.2f);
    EXPECT_EQ(RatingOf(table.Get(), "Foul", 1, 3), -0.1f);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Invalid range in the player rating list"), 2u);
}

TEST(PlayerRatingTable, CountsReadInTheirBaseAndTheFirstEventOfANameIsFound)
{
    const ZrRefPtr<ZrPlayerRatingTable> table = LoadText(R"(<?xml version="1.0"?>
<GameplaySpecs>
  <PlayerRatingList>
    <PlayerRating>
      <Assist>
        <Defender StartValue="0" EndValue="0" Rating="0.5"/>
        <Defender StartValue="1" EndValue="3" Rating="1.0"/>
        <Defender StartValue="2" EndValue="9" Rating="2.0"/>
        <Midfielder StartValue="0x10" EndValue=" 0x20" Rating="3.0"/>
        <Attacker StartValue="010" EndValue="010" Rating="4.0"/>
      </Assist>
    </PlayerRating>
    <TeamRating>
      <Assist>
        <Defender StartValue="0" EndValue="99" Rating="9.0"/>
      </Assist>
    </TeamRating>
  </PlayerRatingList>
</GameplaySpecs>)");
    ASSERT_EQ(table->GetEntries().size(), 2u);
    EXPECT_EQ(table->FindEntry(ZrLabel8("Assist").m_uValue), &table->GetEntries()[0]);
    const struct
    {
        u32 m_uLine, m_uCount;
        f32 m_fRating;
    } cases[] = {
        {1, 0, 0.5f}, {1, 2, 1.0f}, {1, 5, 2.0f}, {2, 16, 3.0f}, {2, 32, 3.0f}, {2, 15, 0.0f},
        {3, 8, 4.0f}, {3, 10, 0.0f}, {4, 2, 0.0f}, {0, 1, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RatingOf(table.Get(), "Assist", c.m_uLine, c.m_uCount), c.m_fRating) << c.m_uLine << " " << c.m_uCount;
    const struct
    {
        const char* m_pText;
        u32 m_uValue;
    } counts[] = {{"0x10", 16}, {"-1", 0}, {"\t 7", 7}, {"017", 15}, {"08", 0}, {"4294967296", 0}, {"12ab", 0}, {"", 0}};
    for (const auto& c : counts)
        EXPECT_EQ(ZrPlayerRatingTable::ParseCount(c.m_pText), c.m_uValue) << c.m_pText;
}
