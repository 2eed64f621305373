// ZrInjuryManager_test: the injuries file, value by value, its faults, and the lookups over the bundled file.
#include "career/managers/ZrInjuryManager.h"

#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrXmlDocManager.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
class InjuryManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ASSERT_TRUE(ZrXmlDocManager::Create());
    }
    void TearDown() override { ZrXmlDocManager::Destroy(); }

    // Loads the document into a fresh manager, as the file under the default path.
    bool Load(ZrInjuryManager& manager, const std::string& xml)
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kFiles.Set(u"Test.xml", xml);
        return ZrInjuryManager::LoadInjuriesInfo(ZrPath(ZrConstString16(u"Scripts/Injuries/Test.xml")), &manager);
    }

    static std::string Injury(const std::string& name, const std::string& info)
    {
        return "<injury name=\"" + name + "\" symbol=\"S\" description=\"D\">" + info + "</injury>";
    }

    static std::string Info(const std::string& overrides)
    {
        // Defaults of a valid element; an override replaces the attribute of the same name.
        const char* names[] = {"type",       "min_units", "max_units", "seriousness", "inactive_ratio", "recurrence",
                               "contagious", "category",  "cause",     "treatment",   "animation"};
        const char* values[] = {"injury", "2", "4", "medium", "50", "YES", "NO", "leg", "sprinting", "rest", "limp"};
        std::string out = "<info";
        for (u32 i = 0; i < 11; ++i) {
            const std::string key = std::string(" ") + names[i] + "=";
            const size_t at = (" " + overrides).find(key);
            if (at != std::string::npos) {
                const size_t end = overrides.find('"', overrides.find('"', at) + 1);
                out += " " + overrides.substr(at, end + 1 - at);
            } else if (overrides.find(std::string("-") + names[i]) == std::string::npos) {
                out += key + "\"" + values[i] + "\"";
            }
        }
        return out + " />";
    }

    ZrMemoryXmlFiles m_kFiles;
};

ZrInjuryManager::InjuryInfo Find(const ZrInjuryManager& manager, const char* name)
{
    ZrInjuryManager::InjuryInfo info;
    EXPECT_TRUE(manager.FindInjuryInfo(ZrLabel8(name), &info)) << name;
    return info;
}
} // namespace

TEST_F(InjuryManagerTest, ReadsEveryAttribute)
{
    ZrInjuryManager manager;
    ASSERT_TRUE(Load(manager, "<config>" + Injury("Sore", Info("")) + "</config>"));
    const ZrInjuryManager::InjuryInfo info = Find(manager, "Sore");
    EXPECT_EQ(info.m_kLabel, ZrLabel8("Sore"));
    EXPECT_TRUE(info.m_strName == ZrConstString16(u"Sore"));
    EXPECT_STREQ(info.m_strSymbol.CStr(), "S");
    EXPECT_STREQ(info.m_strDescription.CStr(), "D");
    EXPECT_EQ(info.m_uType, ZrInjuryManager::TYPE_INJURY);
    EXPECT_EQ(info.m_uMinUnits, 2u);
    EXPECT_EQ(info.m_uMaxUnits, 4u);
    EXPECT_EQ(info.m_uSeriousness, ZrInjuryManager::SERIOUSNESS_MEDIUM);
    EXPECT_EQ(info.m_uInactiveRatio, 50u);
    EXPECT_TRUE(info.m_bRecurrence);
    EXPECT_FALSE(info.m_bContagious);
    EXPECT_EQ(info.m_uCategory, ZrInjuryManager::CATEGORY_LEG);
    EXPECT_EQ(info.m_uCause, ZrInjuryManager::CAUSE_SPRINTING);
    EXPECT_EQ(info.m_uTreatment, ZrInjuryManager::TREATMENT_REST);
    EXPECT_EQ(info.m_kAnimation, ZrLabel8("limp"));
}

TEST_F(InjuryManagerTest, AttributeValues)
{
    struct Row
    {
        const char* m_pOverride;
        const char* m_pLog; // expected error line, or null
        u32 ZrInjuryManager::InjuryInfo::*m_pField;
        u32 m_uExpected;
    };
    using I = ZrInjuryManager::InjuryInfo;
    const Row rows[] = {
        {"type=\"illness\"", nullptr, &I::m_uType, 1},
        {"type=\"Illness\"", "Injury has wrong type!", &I::m_uType, 0},
        {"min_units=\"5\" max_units=\"3\"", nullptr, &I::m_uMinUnits, 3},
        {"min_units=\"5\" max_units=\"3\"", nullptr, &I::m_uMaxUnits, 3},
        {"max_units=\"x7\"", nullptr, &I::m_uMaxUnits, 0},
        {"max_units=\"99999999999\"", nullptr, &I::m_uMaxUnits, 0},
        {"seriousness=\"hard\"", nullptr, &I::m_uSeriousness, 2},
        {"seriousness=\"grave\"", "Injury has wrong seriousness!", &I::m_uSeriousness, 0},
        {"category=\"neck\"", nullptr, &I::m_uCategory, 32},
        {"category=\"Neck\"", "Injury has wrong category", &I::m_uCategory, 1},
        {"treatment=\"physio\"", nullptr, &I::m_uTreatment, 1},
        {"treatment=\"massage\"", "Injury has wrong treatment!", &I::m_uTreatment, 1},
    };
    for (const Row& row : rows) {
        ZrInjuryManager manager;
        const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ASSERT_TRUE(Load(manager, "<config>" + Injury("A", Info(row.m_pOverride)) + "</config>")) << row.m_pOverride;
        EXPECT_EQ(Find(manager, "A").*row.m_pField, row.m_uExpected) << row.m_pOverride;
        if (row.m_pLog) {
            EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, row.m_pLog), 1u) << row.m_pOverride;
        }
    }
}

TEST_F(InjuryManagerTest, CausesAndBools)
{
    struct Row
    {
        const char* m_pCause;
        u16 m_uBits;
    };
    const Row rows[] = {
        {"wear_tear;free_time", 256 | 512},
        {"sprinting, jumping", 4 | 8},
        {"impact_player impact_fall", 1 | 2},
        {"nothing", 0},
    };
    for (const Row& row : rows) {
        ZrInjuryManager manager;
        ASSERT_TRUE(Load(manager, "<config>" + Injury("A", Info(std::string("cause=\"") + row.m_pCause + "\"")) +
                                      "</config>"));
        EXPECT_EQ(Find(manager, "A").m_uCause, row.m_uBits) << row.m_pCause;
    }
    ZrInjuryManager manager;
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(Load(manager, "<config>" + Injury("A", Info("recurrence=\"yes\" contagious=\"YES\"")) + "</config>"));
    EXPECT_FALSE(Find(manager, "A").m_bRecurrence);
    EXPECT_TRUE(Find(manager, "A").m_bContagious);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "Injury has wrong bool value!"), 1u);
}

TEST_F(InjuryManagerTest, FaultsStopTheLoadAndKeepWhatWasStored)
{
    struct Row
    {
        std::string m_strXml;
        bool m_bResult;
        u32 m_uStored;
        const char* m_pLog;
    };
    const Row rows[] = {
        {"<definitions>" + Injury("A", Info("")) + "</definitions>", false, 0, "Unexpected tag definitions"},
        {"<config/>", true, 0, nullptr},
        {"<config><other/>" + Injury("A", Info("")) + "</config>", true, 1, nullptr},
        {"<config>" + Injury("A", Info("")) + "<injury symbol=\"S\" description=\"D\"/>" + Injury("B", Info("")) +
             "</config>",
         false, 1, "Injury has no name!"},
        {"<config><injury name=\"A\" description=\"D\"/></config>", false, 0, "Injury has no symbol!"},
        {"<config><injury name=\"A\" symbol=\"S\"/></config>", false, 0, "Injury has no description!"},
        {"<config>" + Injury("A", "<data/>") + "</config>", false, 0, "invalid chindren tag for injury!"},
        {"<config>" + Injury("A", Info("-type")) + "</config>", false, 0, "Injury has no type!"},
        {"<config>" + Injury("A", Info("-animation")) + "</config>", false, 0, "Injury has no valid attribute!"},
        {"<config><injury", false, 0, "Error parsing"},
    };
    for (const Row& row : rows) {
        ZrInjuryManager manager;
        const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_EQ(Load(manager, row.m_strXml), row.m_bResult) << row.m_strXml;
        EXPECT_EQ(manager.GetDefinitionCount(), row.m_uStored) << row.m_strXml;
        if (row.m_pLog) {
            EXPECT_GE(ZrTestCountLogAfter(ZrLogger::ERROR, start, row.m_pLog), 1u) << row.m_strXml;
        }
    }
}

TEST_F(InjuryManagerTest, InjuryWithoutInfoHasTheDefaultsAndLaterInfoWins)
{
    ZrInjuryManager manager;
    ASSERT_TRUE(Load(manager, "<config>" + Injury("Bare", "") +
                                  Injury("Twice", Info("seriousness=\"light\"") + Info("seriousness=\"hard\"")) +
                                  Injury("Twice", Info("category=\"arm\"")) + "</config>"));
    const ZrInjuryManager::InjuryInfo bare = Find(manager, "Bare");
    EXPECT_EQ(bare.m_uType, ZrInjuryManager::TYPE_INJURY);
    EXPECT_EQ(bare.m_uSeriousness, ZrInjuryManager::SERIOUSNESS_LIGHT);
    EXPECT_EQ(bare.m_uCategory, ZrInjuryManager::CATEGORY_UPPER_BODY);
    EXPECT_EQ(bare.m_uTreatment, ZrInjuryManager::TREATMENT_PHYSIO);
    EXPECT_EQ(bare.m_kAnimation, ZrLabel8("normal"));
    EXPECT_EQ(bare.m_uCause, 0u);
    // The second element of a name replaces the first.
    EXPECT_EQ(manager.GetDefinitionCount(), 2u);
    EXPECT_EQ(Find(manager, "Twice").m_uCategory, ZrInjuryManager::CATEGORY_ARM);
    EXPECT_EQ(Find(manager, "Twice").m_uSeriousness, ZrInjuryManager::SERIOUSNESS_MEDIUM);
    EXPECT_FALSE(manager.FindInjuryInfo(ZrLabel8("Absent"), nullptr));
}

TEST_F(InjuryManagerTest, BundledFileGivesCandidatesForEveryCauseAndSeriousness)
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Scripts/Injuries/InjuriesInfo.xml", std::ios::binary);
    ASSERT_TRUE(file.good());
    std::stringstream bytes;
    bytes << file.rdbuf();
    m_kFiles.Set(u"InjuriesInfo.xml", bytes.str());

    // The constructor reads the file under the default path setting.
    ZrInjuryManager manager;
    ASSERT_TRUE(manager.AreDefinitionsLoaded());
    for (u32 bit = 1; bit <= ZrInjuryManager::CAUSE_FREE_TIME; bit <<= 1) {
        for (u32 seriousness = 0; seriousness <= 2; ++seriousness) {
            const auto candidates = manager.GetInjuryCandidates(bit, seriousness);
            EXPECT_FALSE(candidates.empty()) << bit << " " << seriousness;
            for (const auto& info : candidates) {
                EXPECT_EQ(info.m_uSeriousness, seriousness);
                EXPECT_TRUE(info.m_uCause & bit);
                EXPECT_LE(info.m_uMinUnits, info.m_uMaxUnits);
            }
        }
    }
    for (u32 seriousness = 0; seriousness <= 2; ++seriousness) {
        const auto illnesses = manager.GetIllnessCandidates(seriousness);
        ASSERT_FALSE(illnesses.empty());
        for (const auto& info : illnesses) {
            EXPECT_EQ(info.m_uType, ZrInjuryManager::TYPE_ILLNESS);
            EXPECT_EQ(info.m_uCause, ZrInjuryManager::CAUSE_FREE_TIME);
        }
    }
    // Two bits at once need both.
    EXPECT_TRUE(manager.GetInjuryCandidates(ZrInjuryManager::CAUSE_SPRINTING | ZrInjuryManager::CAUSE_CATCHING_BALL,
                                            0).empty());
    EXPECT_STREQ(manager.GetName().CStr(), "InjuryManager");
}

TEST_F(InjuryManagerTest, MissingFileLeavesTheManagerWithoutDefinitions)
{
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrInjuryManager manager;
    EXPECT_FALSE(manager.AreDefinitionsLoaded());
    EXPECT_EQ(manager.GetDefinitionCount(), 0u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "ZrInjuryManager(), xml file not found!"), 1u);
}
