// ZrEnvironmentUpgradeDefinitions tests: the definitions file's elements, attribute rules, replacements, refused
// children and bounds, and the lookups the environment upgrade manager uses.
#include "career/upgrades/ZrEnvironmentUpgradeDefinitions.h"

#include "core/ZrXmlDocManager.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Defs = ZrEnvironmentUpgradeDefinitions;

const char* const FILE_TEXT = R"(<GameplaySpecs>
  <Upgrade Type="ENVIRONMENT_UPGRADE_TYPE_GYMNASIUM" NavMeshFlag="FLAG_IS_GYM" Object="Gym" name="GYM_TITLE">
    <Version Number="1" SceneInstance="Gym_V1" IsActive="0" icon="-3" text1="GYM_V1_A"/>
    <Version Number="2" SceneInstance="Gym_V2" IsActive="1"/>
    <Version Number="3" SceneInstance="Gym_V3" IsActive="7" icon="12"/>
  </Upgrade>
  <Upgrade Type="environment_upgrade_type_stand" Object="Stand">
    <Version Number="258" SceneInstance="Stand_V2"/>
    <Picture/>
  </Upgrade>
  <ChallengeUpgradeBranch Type="GOALS_UPGRADE_BRANCH">
    <Level Number="9" ScoreValue="5">
      <ActivityApplicable Name="Sauna" Building="Gym" BuildingTextSetting="ZR_GYM"/>
      <ExercisesApplicable Location="LOCATION_CATEGORY_GYMNASIUM" PopUp="False">
        <Exercise Type="EXERCISE_TYPE_BENCH_PRESS"/>
        <Exercise Type="EXERCISE_TYPE_LEG_PRESS"/>
      </ExercisesApplicable>
    </Level>
    <Level Number="2" ScoreValue="300">
      <UpgradeApplicable Type="ENVIRONMENT_UPGRADE_TYPE_GYMNASIUM" Number="2" PopUp="FALSE"/>
      <UpgradeChoice Type="ENVIRONMENT_UPGRADE_TYPE_STAND"/>
    </Level>
    <Level Number="3" ScoreValue="1">
      <UpgradeApplicable Type="ENVIRONMENT_UPGRADE_TYPE_GYMNASIUM"/>
      <Bonus/>
    </Level>
  </ChallengeUpgradeBranch>
  <Vice Type="Food">
    <PunishmentIndex Number="0">
      <ExercisesApplicable Location="LOCATION_CATEGORY_MAIN_PITCH">
        <Exercise Type="EXERCISE_TYPE_PUNISHMENT_SIMON"/>
        <Drill/>
      </ExercisesApplicable>
    </PunishmentIndex>
  </Vice>
  <Vice Type="Vice_Food"/>
</GameplaySpecs>)";

class EnvironmentUpgradeDefinitionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    bool Load(const std::string& text)
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        const std::u16string name = u"Upgrades" + std::u16string(1, char16_t(u'A' + m_uLoads++)) + u".xml";
        m_kFiles.Set(name, text);
        return m_kDefs.Load(ZrPath(name.c_str()));
    }
    u32 Logged(u32 level, const char* text) const
    {
        return ZrTestCountIn(ZrTestLogTextAfter(level, m_uMark), text);
    }

    ZrMemoryXmlFiles m_kFiles;
    Defs m_kDefs;
    u32 m_uMark = 0;
    u32 m_uLoads = 0;
};
} // namespace

TEST_F(EnvironmentUpgradeDefinitionsTest, TheFileFillsTheThreeTablesAndReportsItsFaults)
{
    EXPECT_FALSE(Load(FILE_TEXT));
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Only expecting a <Version> node."), 1u);
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Only expecting an <Exercise> node."), 1u);
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Unrecognized node type."), 1u);
    EXPECT_EQ(Logged(ZrLogger::ERROR, "Looking for 'Number'"), 1u);

    const Defs::UpgradeDefinition* gym = m_kDefs.FindUpgrade(ENVIRONMENT_UPGRADE_TYPE_GYMNASIUM);
    ASSERT_NE(gym, nullptr);
    EXPECT_EQ(gym->m_uNavMeshFlag, 0x40000u);
    EXPECT_EQ(gym->m_strName, ZrString8("GYM_TITLE"));
    EXPECT_EQ(gym->m_strDescription, ZrString8("ZR_GUI_EMPTY"));
    ASSERT_EQ(gym->m_kVersions.size(), 3u);
    const Defs::VersionDefinition& v1 = gym->m_kVersions.at(1);
    EXPECT_FALSE(v1.m_bIsActive);
    EXPECT_EQ(v1.m_iIcon, -3);
    EXPECT_EQ(v1.m_strTexts[0], ZrString8("GYM_V1_A"));
    EXPECT_EQ(v1.m_strTexts[4], ZrString8("ZR_GUI_EMPTY"));
    EXPECT_TRUE(gym->m_kVersions.at(3).m_bIsActive);
    EXPECT_EQ(m_kDefs.FindUpgradeByObject(ZrLabel8("Gym").m_uValue), gym);
    EXPECT_EQ(m_kDefs.FindUpgradeOfVersion(m_kDefs.FindVersionBySceneInstance(ZrString8("Gym_V2"))), gym);
    EXPECT_EQ(m_kDefs.FindFirstVersion(*gym)->m_uNumber, 1u);

    // The lower-case stand name is no type; its version number keeps its low 8 bits.
    EXPECT_EQ(m_kDefs.FindUpgrade(ENVIRONMENT_UPGRADE_TYPE_STAND), nullptr);
    const Defs::UpgradeDefinition* none = m_kDefs.FindUpgrade(ENVIRONMENT_UPGRADE_TYPE_NONE);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->m_kVersions.begin()->first, 2u);
    EXPECT_EQ(m_kDefs.FindVersion(*none, 1), nullptr);
    EXPECT_EQ(Logged(ZrLogger::ERROR, "There is no version definition!"), 1u);

    // Levels by position, not by their "Number".
    EXPECT_EQ(m_kDefs.FindLevelDefinition(GOALS_UPGRADE_BRANCH, 0), nullptr);
    EXPECT_EQ(m_kDefs.FindLevelDefinition(GOALS_UPGRADE_BRANCH, 4), nullptr);
    EXPECT_EQ(m_kDefs.FindLevelDefinition(INVALID_BRANCH, 1), nullptr);
    const Defs::LevelDefinition* first = m_kDefs.FindLevelDefinition(GOALS_UPGRADE_BRANCH, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_uNumber, 9u);
    EXPECT_EQ(first->m_uScoreValue, 5u);
    ASSERT_EQ(first->m_kActivityUnlocks.size(), 1u);
    EXPECT_TRUE(first->m_kActivityUnlocks[0].m_bPopUp);
    ASSERT_EQ(first->m_kExerciseUnlocks.size(), 1u);
    EXPECT_EQ(first->m_kExerciseUnlocks[0].m_uLocationCategory, 1u);
    EXPECT_FALSE(first->m_kExerciseUnlocks[0].m_bPopUp);
    EXPECT_EQ(first->m_kExerciseUnlocks[0].m_kExerciseTypes, (std::vector<u32>{5, 17}));
    const Defs::LevelDefinition* second = m_kDefs.FindLevelDefinition(GOALS_UPGRADE_BRANCH, 2);
    EXPECT_EQ(second->m_uScoreValue, 300 % 256);
    ASSERT_EQ(second->m_kUpgradeItems.size(), 1u);
    EXPECT_EQ(second->m_kUpgradeItems[0].m_uVersionNumber, 2u);
    EXPECT_FALSE(second->m_kUpgradeItems[0].m_bPopUp);
    ASSERT_EQ(second->m_kUpgradeChoices.size(), 1u);
    EXPECT_EQ(second->m_kUpgradeChoices[0].m_eType, u32(ENVIRONMENT_UPGRADE_TYPE_STAND));
    EXPECT_EQ(second->m_kUpgradeChoices[0].m_uVersionNumber, 0u);
    // A missing "Number" of an applicable item is logged and gives 0.
    EXPECT_EQ(m_kDefs.FindLevelDefinition(GOALS_UPGRADE_BRANCH, 3)->m_kUpgradeItems[0].m_uVersionNumber, 0u);

    const std::vector<Defs::PunishmentStep>* food = m_kDefs.FindPunishmentSteps(64);
    ASSERT_NE(food, nullptr);
    ASSERT_EQ(food->size(), 1u);
    EXPECT_EQ((*food)[0].m_kExerciseUnlocks[0].m_kExerciseTypes, (std::vector<u32>{34}));
    // The enumerator name is not a vice word: stored under 0, where no vice looks.
    EXPECT_NE(m_kDefs.FindPunishmentSteps(0), nullptr);
}

TEST_F(EnvironmentUpgradeDefinitionsTest, PopUpIsTrueUnlessFalseInAnyCase)
{
    const struct
    {
        const char16_t* m_pText;
        bool m_bPopUp;
    } cases[] = {{u"False", false}, {u"FALSE", false}, {u"false", false}, {u"0", true}, {u"no", true},
                 {u"falsey", true}, {u"", true}};
    for (const auto& c : cases)
        EXPECT_EQ(ZrEnvironmentUpgradeDefinitionsLoader::ParsePopUp(ZrString16(c.m_pText)), c.m_bPopUp);
    EXPECT_EQ(ZrEnvironmentUpgradeDefinitionsLoader::ParseUnsigned(ZrString16(u"9.9")), 9u);
    EXPECT_EQ(ZrEnvironmentUpgradeDefinitionsLoader::ParseUnsigned(ZrString16(u"99999999999")), 0xFFFFFFFFu);
    EXPECT_EQ(ZrEnvironmentUpgradeDefinitionsLoader::ParseUnsigned(ZrString16(u"x1")), 0u);
}

TEST_F(EnvironmentUpgradeDefinitionsTest, LaterDefinitionsReplaceEarlierOnesAndListsAreBounded)
{
    std::string text = R"(<GameplaySpecs>
  <Upgrade Type="ENVIRONMENT_UPGRADE_TYPE_BRIDGE" Object="A"><Version Number="1" SceneInstance="A1"/>
    <Version Number="1" SceneInstance="A1b"/></Upgrade>
  <Upgrade Type="ENVIRONMENT_UPGRADE_TYPE_BRIDGE" Object="B"/>
  <ChallengeUpgradeBranch Type="LEAGUE_UPGRADE_BRANCH">)";
    for (u32 i = 0; i < Defs::MAX_LIST_LENGTH + 4; ++i)
        text += R"(<Level Number="1" ScoreValue="1"/>)";
    text += "</ChallengeUpgradeBranch></GameplaySpecs>";
    EXPECT_FALSE(Load(text));
    EXPECT_EQ(m_kDefs.FindUpgrade(ENVIRONMENT_UPGRADE_TYPE_BRIDGE)->m_strObjectName, ZrString8("B"));
    EXPECT_EQ(m_kDefs.m_kBranchLevels.at(LEAGUE_UPGRADE_BRANCH).size(), size_t(Defs::MAX_LIST_LENGTH));
    EXPECT_EQ(m_kDefs.FindLevelDefinition(LEAGUE_UPGRADE_BRANCH, 255)->m_uScoreValue, 1u);

    // Only the second version of one number remains; a file that does not parse leaves the tables empty.
    EXPECT_TRUE(Load(R"(<GameplaySpecs><Upgrade Type="ENVIRONMENT_UPGRADE_TYPE_BRIDGE" Object="A">
        <Version Number="1" SceneInstance="A1"/><Version Number="1" SceneInstance="A1b"/></Upgrade></GameplaySpecs>)"));
    EXPECT_EQ(m_kDefs.FindUpgrade(0)->m_kVersions.at(1).m_strSceneInstance, ZrString8("A1b"));
    EXPECT_FALSE(Load("<GameplaySpecs><Upgrade"));
    EXPECT_TRUE(m_kDefs.m_kUpgrades.empty());
}

// Element and attribute names match exactly: an "upgrade" is no "Upgrade", a "version" no "Version".
TEST_F(EnvironmentUpgradeDefinitionsTest, NamesMatchOnlyInTheirOwnLetterCase)
{
    // The misspelt version is refused, which fails the load; the rest is read.
    EXPECT_FALSE(Load(R"(<GameplaySpecs>
  <upgrade Type="ENVIRONMENT_UPGRADE_TYPE_BRIDGE" Object="A"><Version Number="1" SceneInstance="A1"/></upgrade>
  <Upgrade Type="ENVIRONMENT_UPGRADE_TYPE_GYMNASIUM" Object="Gym"><version Number="1" SceneInstance="G1"/>
    <Version Number="2" SceneInstance="G2" text1="T1" Text2="T2"/></Upgrade>
</GameplaySpecs>)"));
    EXPECT_EQ(m_kDefs.FindUpgrade(ENVIRONMENT_UPGRADE_TYPE_BRIDGE), nullptr);
    const Defs::UpgradeDefinition* gym = m_kDefs.FindUpgrade(ENVIRONMENT_UPGRADE_TYPE_GYMNASIUM);
    ASSERT_NE(gym, nullptr);
    ASSERT_EQ(gym->m_kVersions.size(), 1u);
    EXPECT_EQ(Logged(ZrLogger::WARNING, "Only expecting a <Version> node."), 1u);
    EXPECT_EQ(gym->m_kVersions.at(2).m_strTexts[0], ZrString8("T1"));
    EXPECT_EQ(gym->m_kVersions.at(2).m_strTexts[1], ZrString8("ZR_GUI_EMPTY"));
}
