// ZrTreesForestFile_test: forest files: skipped lines, counts, short instance lines and files that ask for more
// instances than they hold, models named twice, including the generated fixtures.
#include "render/trees/ZrTreesForestFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<ZrTreesForestFile::Model> Parse(const std::string& text, const char* directory = "Forests\\")
{
    std::vector<ZrTreesForestFile::Model> models;
    ZrTreesForestFile::Parse(reinterpret_cast<const u8*>(text.data()), text.size(), directory, models);
    return models;
}
} // namespace

TEST(ZrTreesForestFile, FirstLineWithoutAModelIsSkippedAndShortLinesTakeDefaults)
{
    auto models = Parse("Readme first\r\nBroad.srt\r\n 3 \r\n10 0 0\r\n20 0 0 1.5\r\n30 -1 2 3.25 2\r\n\r\n"
                        "Bush.srt\n1\n5 5 0 0 0.5\n");
    ASSERT_EQ(models.size(), 2u);
    EXPECT_STREQ(models[0].m_strPath.CStr(), "Forests\\Broad.srt");
    ASSERT_EQ(models[0].m_aInstances.size(), 3u);
    const struct
    {
        f32 x, y, z, rotation, scale;
    } rows[] = {{10, 0, 0, 0, 1}, {20, 0, 0, 1.5f, 1}, {30, -1, 2, 3.25f, 2}};
    for (size_t i = 0; i < 3; ++i) {
        const auto& instance = models[0].m_aInstances[i];
        EXPECT_EQ(instance.m_afPosition[0], rows[i].x) << i;
        EXPECT_EQ(instance.m_afPosition[1], rows[i].y) << i;
        EXPECT_EQ(instance.m_afPosition[2], rows[i].z) << i;
        EXPECT_EQ(instance.m_fRotation, rows[i].rotation) << i;
        EXPECT_EQ(instance.m_fScale, rows[i].scale) << i;
    }
    ASSERT_EQ(models[1].m_aInstances.size(), 1u);
    EXPECT_EQ(models[1].m_aInstances[0].m_fScale, 0.5f);
}

TEST(ZrTreesForestFile, CountsTakeTheRadixAndNeverPassTheLinesLeft)
{
    const struct
    {
        std::string text;
        size_t instances;
    } rows[] = {
        {"A.srt\n0x2\n1 2 3\n4 5 6\n7 8 9\n", 2},   // hexadecimal
        {"A.srt\n010\n" + std::string(9, '\n') + "1 1 1\n", 1}, // octal 8, one line left
        {"A.srt\n999999999\n1 2 3\n", 1},           // far more than the file holds
        {"A.srt\nmany\n1 2 3\n", 0},                // unreadable counts 0; "1 2 3" is then no model line
        {"A.srt\n-4\n1 2 3\n", 0},
        {"A.srt", 0},                                // no count line
    };
    for (const auto& row : rows) {
        auto models = Parse(row.text);
        ASSERT_EQ(models.size(), 1u) << row.text;
        EXPECT_EQ(models[0].m_aInstances.size(), row.instances) << row.text;
    }
}

TEST(ZrTreesForestFile, UnreadableNumbersKeepTheirDefaults)
{
    auto models = Parse("A.srt\n3\n1  2 3 4 5\nx y z\n1 2 3 nan 5\n");
    ASSERT_EQ(models.size(), 1u);
    ASSERT_EQ(models[0].m_aInstances.size(), 3u);
    // A doubled blank ends the numbers after the first.
    EXPECT_EQ(models[0].m_aInstances[0].m_afPosition[0], 1.0f);
    EXPECT_EQ(models[0].m_aInstances[0].m_afPosition[1], 0.0f);
    EXPECT_EQ(models[0].m_aInstances[1].m_afPosition[0], 0.0f);
    EXPECT_EQ(models[0].m_aInstances[2].m_afPosition[2], 3.0f);
    EXPECT_EQ(models[0].m_aInstances[2].m_fRotation, 0.0f);
    EXPECT_EQ(models[0].m_aInstances[2].m_fScale, 1.0f);
}

TEST(ZrTreesForestFile, AModelLineWithANulIsNoModel)
{
    const std::string text = std::string("A\0B.srt\n1\n1 2 3\nC.srt\n0\n", 24);
    auto models = Parse(text, "");
    ASSERT_EQ(models.size(), 1u);
    EXPECT_STREQ(models[0].m_strPath.CStr(), "C.srt");
}

TEST(ZrTreesForestFile, AModelNamedAgainGathersItsInstancesUnderItsFirstEntry)
{
    auto models = Parse("A.srt\n2\n1 0 0\n2 0 0\nB.srt\n1\n9 9 9\nA.srt\n1\n3 0 0\nA.srt\n0\nB.srt\n1\n8 8 8\n");
    ASSERT_EQ(models.size(), 2u);
    EXPECT_STREQ(models[0].m_strPath.CStr(), "Forests\\A.srt");
    EXPECT_STREQ(models[1].m_strPath.CStr(), "Forests\\B.srt");
    ASSERT_EQ(models[0].m_aInstances.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(models[0].m_aInstances[i].m_afPosition[0], f32(i + 1)) << i;
    ASSERT_EQ(models[1].m_aInstances.size(), 2u);
    EXPECT_EQ(models[1].m_aInstances[1].m_afPosition[0], 8.0f);
}

TEST(ZrTreesForestFile, TheCapHoldsOverAModelsBlocksAndLinesPastItAreNoModelLines)
{
    const u32 cap = ZrTreesForestFile::MAX_INSTANCES_PER_MODEL;
    std::string text = "A.srt\n" + std::to_string(cap - 1) + "\n";
    for (u32 i = 0; i < cap - 1; ++i)
        text += "1 2 3\n";
    // The second block of A holds three lines, of which one fits; its other lines name a model but are instances.
    text += "A.srt\n3\n7 7 7\nC.srt\nD.srt\nB.srt\n1\n5 5 5\n";
    auto models = Parse(text);
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0].m_aInstances.size(), size_t(cap));
    EXPECT_EQ(models[0].m_aInstances.back().m_afPosition[0], 7.0f);
    EXPECT_STREQ(models[1].m_strPath.CStr(), "Forests\\B.srt");
    ASSERT_EQ(models[1].m_aInstances.size(), 1u);
}

// What a damaged file shows is answered (the first sign, for the line that tells the user), while reading goes on as
// before; a whole file answers nothing.
TEST(ZrTreesForestFile, TheFirstSignOfDamageIsAnsweredAndReadingGoesOn)
{
    const struct
    {
        std::string text;
        const char* damage; // null: whole
        size_t instances;   // of the first model
    } rows[] = {
        {"A.srt\n2\n1 2 3\n4 5 6 0.5 2\n", nullptr, 2},
        {"Readme\nA.srt\n1\n1 2 3\n", nullptr, 1},                  // a line before the first model is skipped
        {"", "it holds no tree model", 0},                           // empty
        {"\x11\x72\xd3\x34\x95", "it holds no tree model", 0},       // junk
        {"A.srt\n3\n1 2 3\n4 5 6\n", "a tree model's block asks for more instances than the file holds", 2}, // cut
        {"A.srt\n2\n1 2 3\n4 5", "an instance line holds fewer than three coordinates", 2},                 // cut
        {"A.srt\nmany\n", "a tree model's count of instances cannot be read", 0},
        {"A.srt", "a tree model's count of instances cannot be read", 0},
    };
    for (const auto& row : rows) {
        std::vector<ZrTreesForestFile::Model> models;
        const char* damage = ZrTreesForestFile::Parse(reinterpret_cast<const u8*>(row.text.data()), row.text.size(),
                                                      "", models);
        if (!row.damage)
            EXPECT_EQ(damage, nullptr) << row.text << ": " << damage;
        else
            EXPECT_STREQ(damage, row.damage) << row.text;
        EXPECT_EQ(models.empty() ? 0u : models[0].m_aInstances.size(), row.instances) << row.text;
    }
}
