// ZrTreesDescription_test: the tree description reader and the files zrtrees wrote into the build tree: models the
// kit reads, the same bytes for the same description, forests, fixtures and refusals with their reasons.
#include "tests/ZrTestFileBytes.h"
#include "platform/treekit/ZrTreeKit.h"
#include "tools/trees/ZrTreesDescription.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<ZrTreesDescription::File> Read(const std::string& text, std::string& error)
{
    std::vector<ZrTreesDescription::File> files;
    ZrTreesDescription::Read(reinterpret_cast<const u8*>(text.data()), u32(text.size()), files, error);
    return files;
}

const ZrTreesDescription::File* Find(const std::vector<ZrTreesDescription::File>& files, const std::string& name)
{
    for (const auto& f : files)
        if (f.m_strName == name)
            return &f;
    return nullptr;
}
} // namespace

TEST(ZrTreesDescription, GameDescriptionGivesModelsTheKitReadsAndTheSameBytesTwice)
{
    const std::string text = ZrTestReadFileBytes(BTV_TREES_DESCRIPTION);
    ASSERT_FALSE(text.empty());
    std::string error;
    std::vector<ZrTreesDescription::File> first = Read(text, error), second = Read(text, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(first.size(), 5u);
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i].m_kBytes, second[i].m_kBytes) << first[i].m_strName;
    for (const char* name : {"Forests\\Club\\Broad.srt", "Forests\\Club\\Slim.srt", "Forests\\Club\\Bush.srt"}) {
        const ZrTreesDescription::File* file = Find(first, name);
        ASSERT_NE(file, nullptr) << name;
        ZrTreeKit::SModel model;
        ASSERT_TRUE(ZrTreeKit::ParseModel(file->m_kBytes.data(), file->m_kBytes.size(), model)) << name;
        EXPECT_FALSE(model.m_aLeafCards.empty());
        // The extents hold the trunk and every card.
        EXPECT_GE(model.m_afExtents[5], model.m_fTrunkHeight);
        for (const ZrTreeKit::SLeafCard& card : model.m_aLeafCards)
            EXPECT_LE(card.m_vCentre.z + card.m_fHalfHeight, model.m_afExtents[5] + 1e-4f);
        // The build tree holds the same bytes.
        std::string path = std::string(BTV_GAMEDATA_DIR) + "/" + ZrTreesDescription::OutputPath(name);
        std::string built = ZrTestReadFileBytes(path);
        EXPECT_EQ(std::vector<u8>(built.begin(), built.end()), file->m_kBytes) << path;
    }
    // The forest lists three blocks of model, count and that many five-number lines.
    const ZrTreesDescription::File* forest = Find(first, "Forests\\Club\\Grounds.stf");
    ASSERT_NE(forest, nullptr);
    std::string lines(forest->m_kBytes.begin(), forest->m_kBytes.end());
    EXPECT_EQ(lines.rfind("Broad.srt\r\n18\r\n", 0), 0u);
    EXPECT_NE(lines.find("Slim.srt\r\n14\r\n"), std::string::npos);
    EXPECT_NE(lines.find("Bush.srt\r\n30\r\n"), std::string::npos);
    // The club grounds' forest starts with the broad tree the grounds' render check looks at.
    const ZrTreesDescription::File* riverside = Find(first, "Forests\\Club\\Riverside.stf");
    ASSERT_NE(riverside, nullptr);
    lines.assign(riverside->m_kBytes.begin(), riverside->m_kBytes.end());
    EXPECT_EQ(lines.rfind("Broad.srt\r\n9\r\n-14 -44 0 0 1\r\n", 0), 0u);
    EXPECT_NE(lines.find("Slim.srt\r\n10\r\n"), std::string::npos);
}

TEST(ZrTreesDescription, TexturesArePaintedBesideTheModels)
{
    // BGRA without compression: a 128-byte header, then rows from the top; the leaf's corner is cut away.
    std::string leaf = ZrTestReadFileBytes(std::string(BTV_GAMEDATA_DIR) + "/Forests/Club/BroadLeaf.dds");
    ASSERT_EQ(leaf.size(), 128u + 64 * 64 * 4);
    EXPECT_EQ(u8(leaf[128 + 3]), 0);
    const size_t centre = 128 + (32 * 64 + 32) * 4;
    EXPECT_EQ(u8(leaf[centre + 3]), 255);
    EXPECT_EQ(u8(leaf[centre + 1]), 110); // green
    for (const char* name : {"BroadBark.dds", "BroadBillboard.dds", "SlimBark.dds", "SlimLeaf.dds", "BushLeaf.dds"})
        EXPECT_FALSE(ZrTestReadFileBytes(std::string(BTV_GAMEDATA_DIR) + "/Forests/Club/" + name).empty()) << name;
}

TEST(ZrTreesDescription, FixturesHoldTheOddCases)
{
    const std::string dir = BTV_TREES_FIXTURES_DIR;
    std::string cut = ZrTestReadFileBytes(dir + "/Cut.srt");
    ASSERT_EQ(cut.size(), 70u);
    ZrTreeKit::SModel model;
    EXPECT_FALSE(ZrTreeKit::ParseModel(reinterpret_cast<const u8*>(cut.data()), cut.size(), model));
    while (ZrTreeKit::GetError()) {
    }
    std::string odd = ZrTestReadFileBytes(dir + "/Odd.stf");
    EXPECT_EQ(odd.rfind("Readme first\r\nBroad.srt\r\n 3 \r\n10 0 0\r\n20 0 0 1.5\r\n", 0), 0u);
    ZrTreeKit::CCore broad;
    EXPECT_TRUE(broad.LoadTree((dir + "/Broad.srt").c_str(), false, 1.0f));
}

TEST(ZrTreesDescription, RefusesWithAReason)
{
    const std::string model = "<model name=\"A.srt\" sides=\"8\" bottom_radius=\"1\" top_radius=\"1\" height=\"2\" "
                              "colour=\"1 1 1\"";
    const struct
    {
        std::string text;
        const char* reason;
    } rows[] = {
        {"<forests/>", "root element"},
        {"<trees>" + model + " leaves=\"2\"/></trees>", "unknown attribute \"leaves\""},
        {"<trees><model name=\"A.srt\" sides=\"2\" bottom_radius=\"1\" top_radius=\"1\" height=\"2\" colour=\"1 1 "
         "1\"/></trees>",
         "\"sides\" must lie between 3 and 32"},
        {"<trees>" + model + " bark=\"a/b.dds\"/></trees>", "plain file name"},
        {"<trees><model name=\"..\\A.srt\"/></trees>", "not a relative path"},
        {"<trees>" + model + "><cards count=\"513\" seed=\"1\" centre=\"0 0 0\" spread=\"1 1 1\" half_width=\"1\" "
                             "half_height=\"1\"/></model></trees>",
         "\"count\" must lie between 1 and 512"},
        {"<trees>" + model + "/><cut name=\"B.srt\" model=\"A.srt\" bytes=\"9999\"/></trees>", "shorter"},
        {"<trees><cut name=\"B.srt\" model=\"A.srt\" bytes=\"1\"/></trees>", "names no model"},
        {"<trees><forest name=\"F.stf\"><grove model=\"A.txt\" count=\"1\" seed=\"1\" area=\"0 0 1 1\"/></forest>"
         "</trees>",
         "must name a .srt file"},
        {"<trees>" + model + "/>" + model + "/></trees>", "appears twice"},
        {"<trees><forest name=\"F.stf\"><line/></forest></trees>", "missing \"text\""},
    };
    for (const auto& row : rows) {
        std::string error;
        std::vector<ZrTreesDescription::File> files = Read(row.text, error);
        EXPECT_TRUE(files.empty()) << row.text;
        EXPECT_NE(error.find(row.reason), std::string::npos) << row.text << " -> " << error;
    }
}
