// ZrSimulationConfig tests: the bundled file loads silently and its rows sum to one; a table of broken documents, each
// refused with its own line and the closing line; bounded accessors; the goalkeeper's row.
#include "data/ZrSimulationConfig.h"

#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrTestDataImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
std::string ReadBundledFile()
{
    std::ifstream in(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Simulation/Configuration.xml", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// One role with the skills given, the other eleven with a single full weight.
std::string Roles(const std::string& firstRoleSkills, u32 roleCount = ZrSimulationConfig::ROLE_COUNT)
{
    std::string xml = "<roles><role name=\"GOALKEEPER\">" + firstRoleSkills + "</role>";
    for (u32 r = 1; r < roleCount; ++r) {
        xml += "<role name=\"" + std::string(ZrNarrow(ZrConstString16(ZrSimulationConfig::GetRoleName(r))).CStr()) +
               "\"><skill name=\"SPEED\" value=\"1\"/></role>";
    }
    return xml + "</roles>";
}

const char* kCriteria = R"(<criteria>
<criterion name="CRITERION_HARDCORE"><skill name="STRENGTH" value="1"/></criterion>
<criterion name="CRITERION_FAMILY"><skill name="TEAM_WORK" value="1"/></criterion>
<criterion name="CRITERION_TRIBUNE"><skill name="DRIBBLING" value="1"/></criterion>
</criteria>)";

struct Sections
{
    std::string m_strRoles = Roles("<skill name=\"HANDLING\" value=\"1\"/>");
    std::string m_strCriteria = kCriteria;
    std::string m_strKits = "<kit_patterns><kit index=\"3\" fraction=\"0.25\"/></kit_patterns>";
    std::string m_strVests = "<scrimmage_vests><scrimmage_vest index=\"0\" color=\"255,0,0\"/></scrimmage_vests>";
    std::string m_strArmbands = "<armbands><armband index=\"3\" color=\"0,0,255\"/></armbands>";
    std::string m_strExtra;

    std::string Document() const
    {
        return "<simulation>" + m_strRoles + m_strCriteria + m_strKits + m_strVests + m_strArmbands + m_strExtra +
               "</simulation>";
    }
};

class SimulationConfigTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartDataModel();
        EXPECT_TRUE(ZrSettings::SetString16Value("ZR_SIMULATION_CONFIG_PATH", ZrSettings::RIGHTS_CONFIG,
                                                 ZrConstString16(u"Scripts/Simulation/Configuration.xml")));
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }

    bool LoadText(ZrSimulationConfig* config, const std::string& xml)
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kFiles.Set(u"Configuration.xml", xml);
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        return config->Load();
    }

    std::string Errors() const { return ZrTestLogTextAfter(ZrLogger::ERROR, m_uSequence); }
    std::string Warnings() const { return ZrTestLogTextAfter(ZrLogger::WARNING, m_uSequence); }

    ZrMemoryXmlFiles m_kFiles;
    u32 m_uSequence = 0;
};
} // namespace

TEST_F(SimulationConfigTest, TheBundledFileLoadsSilentlyWithRowsSummingToOne)
{
    const std::string bytes = ReadBundledFile();
    ASSERT_FALSE(bytes.empty());
    ZrSimulationConfig config;
    ASSERT_TRUE(LoadText(&config, bytes));
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(Warnings(), "");
    auto sum = [](const ZrSimulationConfig::WeightSet& set) {
        f32 total = 0.0f;
        for (f32 w : set.m_afWeights)
            total += w;
        return total;
    };
    for (u32 r = 0; r < ZrSimulationConfig::ROLE_COUNT; ++r)
        EXPECT_NEAR(sum(config.GetRoleSet(r)), 1.0f, 1e-5f) << r;
    for (u32 c = 1; c < ZrSimulationConfig::CRITERION_COUNT; ++c)
        EXPECT_NEAR(sum(config.GetCriterionWeights(c)), 1.0f, 1e-5f) << c;
    EXPECT_EQ(sum(config.GetCriterionWeights(ZrSimulationConfig::CRITERION_DEFAULT)), 0.0f);
    // Kit colours far apart, so armbands and vests stand out from each other.
    auto apart = [](const ZrVec3& a, const ZrVec3& b) {
        return ZrVec3(a.m_fX - b.m_fX, a.m_fY - b.m_fY, a.m_fZ - b.m_fZ).SquaredLength();
    };
    for (u32 i = 0; i < ZrSimulationConfig::COLOR_COUNT; ++i) {
        for (u32 j = i + 1; j < ZrSimulationConfig::COLOR_COUNT; ++j) {
            EXPECT_GT(apart(config.GetArmbandColor(i), config.GetArmbandColor(j)), 0.25f) << i << j;
            EXPECT_GT(apart(config.GetScrimmageVestColor(i), config.GetScrimmageVestColor(j)), 0.25f) << i << j;
        }
    }
    // The goalkeeper's code reads the goalkeeper's row, whose main skill is handling; defenders read their own.
    EXPECT_EQ(&config.GetRoleWeights(64), &config.GetRoleSet(0));
    EXPECT_GT(config.GetRoleWeights(64).Get(5), 0.3f);
    EXPECT_EQ(&config.GetRoleWeights(65), &config.GetRoleSet(1));
}

TEST_F(SimulationConfigTest, DocumentsLoadOrFailWithTheirOwnLine)
{
    struct Case
    {
        const char* m_pName;
        void (*m_pEdit)(Sections&);
        const char* m_pError; // null: loads
    };
    const Case cases[] = {
        {"minimal", [](Sections&) {}, nullptr},
        {"sum within 0.01", [](Sections& s) {
             s.m_strRoles = Roles(R"(<skill name="SPEED" value="0.5"/><skill name="STAMINA" value="0.505"/>)");
         }, nullptr},
        {"sum off", [](Sections& s) {
             s.m_strRoles = Roles(R"(<skill name="SPEED" value="0.5"/><skill name="STAMINA" value="0.52"/>)");
         }, "skills do not sum to one\n"},
        {"role missing", [](Sections& s) { s.m_strRoles = Roles(R"(<skill name="SPEED" value="1"/>)", 11); },
         "role with id 11 was never initialized\n"},
        {"default criterion given", [](Sections& s) {
             s.m_strCriteria.insert(s.m_strCriteria.size() - 11,
                                    R"(<criterion name="CRITERION_DEFAULT"><skill name="SPEED" value="1"/></criterion>)");
         }, "criterion named CRITERION_DEFAULT initialized twice\n"},
        {"kit 41", [](Sections& s) { s.m_strKits = R"(<kit_patterns><kit index="41" fraction="0.5"/></kit_patterns>)"; },
         "index attribute out of ranges on tag kit\n"},
        {"kit 40", [](Sections& s) { s.m_strKits = R"(<kit_patterns><kit index="40" fraction="0.5"/></kit_patterns>)"; },
         nullptr},
        {"kit fraction", [](Sections& s) { s.m_strKits = R"(<kit_patterns><kit index="1" fraction="1.5"/></kit_patterns>)"; },
         "fraction_color_00 attribute out of ranges on tag kit\n"},
        {"kit index text", [](Sections& s) { s.m_strKits = R"(<kit_patterns><kit index="-1" fraction="1"/></kit_patterns>)"; },
         "Error parsing index attribute on tag kit\n"},
        {"armband 4", [](Sections& s) { s.m_strArmbands = R"(<armbands><armband index="4" color="0,0,0"/></armbands>)"; },
         "index attribute out of ranges on tag armband\n"},
        {"armband without index", [](Sections& s) { s.m_strArmbands = R"(<armbands><armband color="0,0,0"/></armbands>)"; },
         "armband tag misses index attribute\n"},
        {"vest colour", [](Sections& s) {
             s.m_strVests = R"(<scrimmage_vests><scrimmage_vest index="1" color="blue"/></scrimmage_vests>)";
         }, "Error parsing color attribute on tag scrimmage_vest\n"},
        {"vest channel above 255", [](Sections& s) {
             s.m_strVests = R"(<scrimmage_vests><scrimmage_vest index="1" color="0,20,5025"/></scrimmage_vests>)";
         }, "Error parsing color attribute on tag scrimmage_vest\n"},
        {"armband above 1", [](Sections& s) { s.m_strArmbands = R"(<armbands><armband index="2" color="1.5 0 0"/></armbands>)"; },
         "Error parsing color attribute on tag armband\n"},
        {"sixth section", [](Sections& s) { s.m_strExtra = "<weather/>"; }, "Unexpected tag weather\n"},
        {"armbands twice", [](Sections& s) { s.m_strExtra = "<armbands/>"; }, "armbands tag was declared twice\n"},
        {"no vests", [](Sections& s) { s.m_strVests = ""; }, "scrimmage_vests tag not found\n"},
        {"unknown skill", [](Sections& s) { s.m_strRoles = Roles(R"(<skill name="LUCK" value="1"/>)"); },
         "Error parsing skill name\n"},
        {"skill value text", [](Sections& s) { s.m_strRoles = Roles(R"(<skill name="SPEED" value="1x"/>)"); },
         "not a valid number while reading skill tag\n"},
        {"skill above 1", [](Sections& s) { s.m_strRoles = Roles(R"(<skill name="SPEED" value="1.2"/>)"); },
         "skill value out of range\n"},
        {"unknown role", [](Sections& s) { s.m_strRoles.insert(7, R"(<role name="LIBERO"/>)"); },
         "Error parsing role name\n"},
        {"wrong child", [](Sections& s) { s.m_strCriteria.insert(10, "<role/>"); }, "unexpected role tag found\n"},
    };
    for (const Case& c : cases) {
        Sections sections;
        c.m_pEdit(sections);
        ZrSimulationConfig config;
        const bool loaded = LoadText(&config, sections.Document());
        const std::string errors = Errors();
        if (!c.m_pError) {
            EXPECT_TRUE(loaded) << c.m_pName << ": " << errors;
            EXPECT_EQ(errors, "") << c.m_pName;
            continue;
        }
        EXPECT_FALSE(loaded) << c.m_pName;
        EXPECT_EQ(ZrTestCountIn(errors, c.m_pError), 1u) << c.m_pName << ": " << errors;
        EXPECT_EQ(ZrTestCountIn(errors, "Unable to load simulation configuration\n"), 1u) << c.m_pName;
    }
}

TEST_F(SimulationConfigTest, LoadedValuesAndBoundedAccessors)
{
    Sections sections;
    sections.m_strRoles = Roles(R"(<skill name="SPEED" value="0.5"/><skill name="STAMINA" value="0.505"/>)");
    ZrSimulationConfig config;
    ASSERT_TRUE(LoadText(&config, sections.Document()));
    const ZrSimulationConfig::WeightSet& keeper = config.GetRoleWeights(64);
    EXPECT_FLOAT_EQ(keeper.Get(0), 0.5f / 1.005f);
    EXPECT_FLOAT_EQ(keeper.Get(1), 0.505f / 1.005f);
    EXPECT_EQ(keeper.Get(16), 0.0f);
    // A defender does not read the goalkeeper's row.
    EXPECT_FLOAT_EQ(config.GetRoleWeights(65).Get(0), 1.0f);
    EXPECT_FLOAT_EQ(config.GetCriterionWeights(ZrSimulationConfig::CRITERION_HARDCORE).Get(3), 1.0f);
    // Codes without a row, and indexes past the tables, read zero weights, fraction 0 and white.
    for (u32 code : {0u, 63u, 68u, 71u, 75u, 255u}) {
        for (u32 k = 0; k < ZrSimulationConfig::SKILL_COUNT; ++k)
            EXPECT_EQ(config.GetRoleWeights(code).Get(k), 0.0f) << code;
    }
    EXPECT_EQ(config.GetCriterionWeights(4).Get(0), 0.0f);
    EXPECT_EQ(config.GetRoleSet(12).Get(0), 0.0f);
    EXPECT_FLOAT_EQ(config.GetKitFraction(3), 0.25f);
    EXPECT_FLOAT_EQ(config.GetKitFraction(40), 1.0f); // unmentioned
    EXPECT_EQ(config.GetKitFraction(41), 0.0f);
    EXPECT_EQ(config.GetKitFraction(255), 0.0f);
    EXPECT_FLOAT_EQ(config.GetScrimmageVestColor(0).m_fX, 1.0f);
    EXPECT_FLOAT_EQ(config.GetScrimmageVestColor(0).m_fY, 0.0f);
    EXPECT_FLOAT_EQ(config.GetArmbandColor(3).m_fX, 0.0f);
    EXPECT_FLOAT_EQ(config.GetArmbandColor(3).m_fZ, 1.0f);
    for (u32 i : {4u, 15u}) {
        EXPECT_FLOAT_EQ(config.GetArmbandColor(i).m_fZ, 1.0f);
        EXPECT_FLOAT_EQ(config.GetArmbandColor(i).m_fX, 1.0f);
        EXPECT_FLOAT_EQ(config.GetScrimmageVestColor(i).m_fY, 1.0f);
    }
}

TEST_F(SimulationConfigTest, AnUnreadableFileIsReportedInOneLineWithItsPathAndReason)
{
    // The document manager names the file and the reason; the configuration adds no line that says less.
    const struct
    {
        const char* m_pName;
        const char* m_pContent; // null: no file
        const char* m_pExpected;
    } cases[] = {
        {"missing", nullptr, "Configuration.xml for reading"},
        {"broken", "<broken", "Configuration.xml: wrong XML format"},
    };
    for (const auto& c : cases) {
        ZrSimulationConfig config;
        ZrXmlDocManager::GetInstance()->FlushCache();
        if (c.m_pContent)
            m_kFiles.Set(u"Configuration.xml", c.m_pContent);
        else
            m_kFiles.Remove(u"Configuration.xml");
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(config.Load()) << c.m_pName;
        const std::string errors = Errors();
        EXPECT_EQ(ZrTestCountIn(errors, "\n"), 1u) << c.m_pName << ": " << errors;
        EXPECT_EQ(ZrTestCountIn(errors, c.m_pExpected), 1u) << c.m_pName << ": " << errors;
        // Defaults stand: white colours, full fractions.
        EXPECT_FLOAT_EQ(config.GetKitFraction(0), 1.0f);
        EXPECT_FLOAT_EQ(config.GetArmbandColor(0).m_fY, 1.0f);
    }
}
