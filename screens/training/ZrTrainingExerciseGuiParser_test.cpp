// ZrTrainingExerciseGuiParser tests: versions and sectors read with their strings, the value rule (digits only), the
// tips-movie rule, the first of two equal numbers answering, each missing attribute's line, the silent failures, the
// bounds, and the four shipped building menus.
#include "screens/training/ZrTrainingExerciseGuiParser.h"

#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Parser = ZrTrainingExerciseGuiParser;

const char* const ROOT_ATTRIBUTES = "submenuPath=\"Sub.xml\" script=\"Defs.xml\" buildingLabel=\"Gymnasium\"";

std::string Version(const char* value, const std::string& sectors, const char* mainModel = "Main.esf")
{
    return std::string("<version value=\"") + value + "\" mainMenuModel=\"" + mainModel +
           "\" subMenuModel=\"Sub.esf\" mainMenuMeshName=\"mainmesh\" subMenuMeshName=\"submesh\" "
           "sectorsMeshName=\"sectors\">" +
           sectors + "</version>";
}

std::string Sector(const char* value, const char* tips = "tipsBoxMovie=\"Tips.xml\"", const char* node = "Sector11")
{
    return std::string("<sector value=\"") + value + "\" nodeName=\"" + node +
           "\" selectedBox=\"Selected.esf\" selectionBox=\"Selection.esf\" selectedBoxTopMeshName=\"cube1x1\" "
           "selectedBoxTopMovie=\"Cube.xml\" " +
           tips + "/>";
}

class TrainingExerciseGuiParserTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrLogger::Create();
        ZrTempFolderFixture::SetUp();
    }
    bool Load(const std::string& body, const char* root = "interface", const char* attributes = ROOT_ATTRIBUTES)
    {
        WriteFile(Work() / "Gym.xml",
                  std::string("<") + root + " " + attributes + ">" + body + "</" + root + ">");
        ZrXmlDocManager::GetInstance()->FlushCache();
        return m_kParser.LoadFromXml(ZrPath(u"Gym.xml"));
    }
    static std::string Text(const ZrString16& text) { return ZrNarrow(text).CStr(); }
    Parser m_kParser;
};
} // namespace

TEST_F(TrainingExerciseGuiParserTest, VersionsAndSectorsAnswerTheirStringsByNumber)
{
    ASSERT_TRUE(Load(Version("0", Sector("0") + Sector("1", "tipsBoxMovieX=\"X.xml\" tipsBoxMovieY=\"Y.xml\"", "Sector12")) +
                     Version("2", "")));
    ZrString16 text;
    ZrString8 narrow;
    ASSERT_TRUE(m_kParser.GetSubmenuPath(text));
    EXPECT_EQ(Text(text), "Sub.xml");
    ASSERT_TRUE(m_kParser.GetScript(text));
    EXPECT_EQ(Text(text), "Defs.xml");
    ASSERT_TRUE(m_kParser.GetBuildingLabel(narrow));
    EXPECT_STREQ(narrow.CStr(), "Gymnasium");
    ASSERT_TRUE(m_kParser.GetMainMenuModel(0, text));
    EXPECT_EQ(Text(text), "Main.esf");
    ASSERT_TRUE(m_kParser.GetSectorsMeshName(2, narrow));
    EXPECT_STREQ(narrow.CStr(), "sectors");
    u8 count = 99;
    ASSERT_TRUE(m_kParser.GetSectorCount(0, count));
    EXPECT_EQ(count, 2u);
    ASSERT_TRUE(m_kParser.GetSectorCount(2, count));
    EXPECT_EQ(count, 0u);
    ZrLabel8 node;
    ASSERT_TRUE(m_kParser.GetSectorNodeName(0, 1, node));
    EXPECT_EQ(node, ZrLabel8("Sector12"));
    ASSERT_TRUE(m_kParser.GetSelectedBoxTopMeshName(0, 1, narrow));
    EXPECT_STREQ(narrow.CStr(), "cube1x1");
    ASSERT_TRUE(m_kParser.GetTipsBoxMovieX(0, 1, text));
    EXPECT_EQ(Text(text), "X.xml");
    ASSERT_TRUE(m_kParser.GetTipsBoxMovie(0, 1, text));
    EXPECT_TRUE(text.IsEmpty());
    // One with only the plain tips movie has empty X and Y movies.
    ASSERT_TRUE(m_kParser.GetTipsBoxMovieY(0, 0, text));
    EXPECT_TRUE(text.IsEmpty());
    // A missing version or sector answers false and leaves the output as it was.
    text = ZrString16(u"kept");
    EXPECT_FALSE(m_kParser.GetMainMenuModel(1, text));
    EXPECT_FALSE(m_kParser.GetSelectedBox(0, 7, text));
    EXPECT_FALSE(m_kParser.GetSelectedBox(1, 0, text));
    EXPECT_EQ(Text(text), "kept");
    count = 42;
    EXPECT_FALSE(m_kParser.GetSectorCount(5, count));
    EXPECT_EQ(count, 42u);
}

TEST_F(TrainingExerciseGuiParserTest, OfTwoEqualVersionsTheFirstAnswers)
{
    ASSERT_TRUE(Load(Version("1", Sector("0"), "First.esf") + Version("1", Sector("0", "tipsBoxMovie=\"T\"", "Other"),
                                                                     "Second.esf")));
    ZrString16 text;
    ASSERT_TRUE(m_kParser.GetMainMenuModel(1, text));
    EXPECT_EQ(Text(text), "First.esf");
    ZrLabel8 node;
    ASSERT_TRUE(m_kParser.GetSectorNodeName(1, 0, node));
    EXPECT_EQ(node, ZrLabel8("Sector11"));
    EXPECT_EQ(m_kParser.GetVersionCount(), 2u);
}

TEST_F(TrainingExerciseGuiParserTest, ValuesAreDigitsOnly)
{
    struct Row
    {
        const char* m_pText;
        bool m_bValid;
        i32 m_iValue;
    };
    const Row rows[] = {{"0", true, 0},       {"3", true, 3},      {"2147483647", true, 2147483647},
                        {"+3", false, 0},     {"-3", false, 0},    {"3a", false, 0},
                        {" 3", false, 0},     {"", false, 0},      {"2147483648", false, 0},
                        {"99999999999", false, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_pText);
        i32 value = -7;
        EXPECT_EQ(Parser::ParseValue(ZrString16().FromUtf8(row.m_pText), value), row.m_bValid);
        EXPECT_EQ(value, row.m_bValid ? row.m_iValue : -7);
    }
    u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Load(Version("0", "") + Version("+3", "")));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, before),
                            "InitializeStringsWithVersion() The 'value' attribute contains an invalid value:+3\n"),
              1u);
    // The version read before the failure stays.
    EXPECT_EQ(m_kParser.GetVersionCount(), 1u);
    before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Load(Version("0", Sector("3a"))));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, before),
                            "InitializeUpgradeVersion() The 'value' attribute contains an invalid value:3a\n"),
              1u);
    EXPECT_EQ(m_kParser.GetVersionCount(), 0u);
}

TEST_F(TrainingExerciseGuiParserTest, EachMissingPieceFailsWithItsLine)
{
    struct Row
    {
        std::string m_strBody;
        const char* m_pAttributes;
        const char* m_pLine;
    };
    const std::string full = Version("0", Sector("0"));
    const Row rows[] = {
        {full, "script=\"a\" buildingLabel=\"b\"", "LoadFromXml() Cannot find the submenuPath attribute inside Gym.xml.\n"},
        {full, "submenuPath=\"a\" buildingLabel=\"b\"", "LoadFromXml() Cannot find the script attribute inside Gym.xml.\n"},
        {full, "submenuPath=\"a\" script=\"b\"", "LoadFromXml() Cannot find the buildingLabel attribute inside Gym.xml.\n"},
        {"<sector/>", ROOT_ATTRIBUTES,
         "InitializeStringsWithVersion() Unexpected node (sector) found, was expecting 'version'\n"},
        {"<version/>", ROOT_ATTRIBUTES, "InitializeStringsWithVersion() Cannot find the 'value' attribute\n"},
        {"<version value=\"0\" mainMenuModel=\"m\" subMenuModel=\"s\" mainMenuMeshName=\"a\" subMenuMeshName=\"b\"/>",
         ROOT_ATTRIBUTES, "InitializeStringsWithVersion() Cannot find the 'sectorsMeshName' attribute\n"},
        {Version("0", "<version/>"), ROOT_ATTRIBUTES,
         "AddSector() Unexpected node (version) found, was expecting 'sector'\n"},
        {Version("0", "<sector/>"), ROOT_ATTRIBUTES, "AddSector() Cannot find the 'value' attribute\n"},
        {Version("0", "<sector value=\"0\" nodeName=\"n\"/>"), ROOT_ATTRIBUTES,
         "AddSector() Cannot find the 'selectedBox' attribute\n"},
        {Version("0", Sector("0", "tipsBoxMovieX=\"X\"")), ROOT_ATTRIBUTES,
         "AddSector() Cannot find the 'tipsBoxMovie' or 'tipsBoxMovieX/tipsBoxMovieY' attributes\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_pLine);
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(Load(row.m_strBody, "interface", row.m_pAttributes));
        const std::string errors = ZrTestLogTextAfter(ZrLogger::ERROR, before);
        EXPECT_EQ(ZrTestCountIn(errors, row.m_pLine), 1u) << errors;
        EXPECT_EQ(m_kParser.GetVersionCount(), 0u);
    }
}

TEST_F(TrainingExerciseGuiParserTest, AnotherRootOrAnUnreadableFileFailsSilently)
{
    u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Load(Version("0", Sector("0")), "menu"));
    EXPECT_FALSE(m_kParser.LoadFromXml(ZrPath(u"Missing.xml")));
    WriteFile(Work() / "Broken.xml", "<interface <<");
    ZrXmlDocManager::GetInstance()->FlushCache();
    EXPECT_FALSE(m_kParser.LoadFromXml(ZrPath(u"Broken.xml")));
    // Only the document reader's own lines: the parser adds none.
    const std::string errors = ZrTestLogTextAfter(ZrLogger::ERROR, before);
    EXPECT_EQ(ZrTestCountIn(errors, "LoadFromXml"), 0u);
    EXPECT_EQ(ZrTestCountIn(errors, "Initialize"), 0u);
    EXPECT_EQ(ZrTestCountIn(errors, "\n"), 2u) << errors;
    EXPECT_EQ(m_kParser.GetVersionCount(), 0u);
}

TEST_F(TrainingExerciseGuiParserTest, CountsAndTextsAreBounded)
{
    std::string versions;
    for (u32 i = 0; i <= Parser::MAX_VERSIONS; ++i)
        versions += Version(std::to_string(i).c_str(), "");
    u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Load(versions));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, before), "more than"), 1u);
    EXPECT_EQ(m_kParser.GetVersionCount(), Parser::MAX_VERSIONS);

    std::string sectors;
    for (u32 i = 0; i <= Parser::MAX_SECTORS; ++i)
        sectors += Sector(std::to_string(i).c_str());
    before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Load(Version("0", sectors)));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, before), "more than"), 1u);

    const std::string model(Parser::MAX_TEXT_UNITS + 10, 'm');
    before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(Load(Version("0", Sector("0"), model.c_str())));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::WARNING, before), "an attribute longer than"), 1u);
    ZrString16 text;
    ASSERT_TRUE(m_kParser.GetMainMenuModel(0, text));
    EXPECT_EQ(text.Length(), Parser::MAX_TEXT_UNITS);
}

TEST(TrainingExerciseGuiParserFilesTest, TheFourBuildingMenusReadWithASlotPerSectorOfTheirBuilding)
{
    ZrStartObjectModelForTests();
    ZrLogger::Create();
    struct Row
    {
        const char* m_pFile;
        const char* m_pLabel;
        u8 m_uSectors;
    };
    const Row rows[] = {{"Interfaces/Gym.xml", "Gymnasium", 10},
                        {"Interfaces/Locker.xml", "LockerRoom", 1},
                        {"Interfaces/Physiotherapist.xml", "PhysiotherapistOffice", 1},
                        {"Interfaces/Clinic.xml", "PsychologyClinic", 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_pFile);
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        Parser parser;
        const std::string path = std::string(BTV_GAMEDATA_SOURCE_DIR "/") + row.m_pFile;
        ASSERT_TRUE(parser.LoadFromXml(ZrPath(ZrString16().FromUtf8(path.c_str()))));
        EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, before), "");
        ZrString8 label;
        parser.GetBuildingLabel(label);
        EXPECT_STREQ(label.CStr(), row.m_pLabel);
        ZrString16 script;
        parser.GetScript(script);
        EXPECT_STREQ(ZrNarrow(script).CStr(), "Scripts\\GUI\\TrainingExerciseGuiDefinitions.xml");
        for (i32 version = 0; version < 3; ++version) {
            u8 count = 0;
            ASSERT_TRUE(parser.GetSectorCount(version, count));
            EXPECT_EQ(count, row.m_uSectors);
            ZrString16 movie;
            EXPECT_TRUE(parser.GetTipsBoxMovie(version, 1, movie));
            EXPECT_FALSE(movie.IsEmpty());
        }
    }
}
