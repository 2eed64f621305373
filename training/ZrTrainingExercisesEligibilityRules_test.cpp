// ZrTrainingExercisesEligibilityRules tests: the person counts and the rule a player matches, the injured levels, and
// the eligibility file's reader (what it keeps of failing elements, its bounds).
#include "training/ZrTrainingExercisesEligibilityRules.h"

#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "training/ZrTrainingExerciseRole.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace
{
using Rules = ZrTrainingExercisesEligibilityRules;
using Types = ZrTrainingExercisesDataTypes;

Rules::EligibilityRules Entry(u8 minimum, u8 maximum, std::vector<u32> levels, std::vector<u32> lines)
{
    Rules::EligibilityRules entry;
    entry.m_uMinPersons = minimum;
    entry.m_uMaxPersons = maximum;
    entry.m_kLevels = std::move(levels);
    entry.m_kPlayerLines = std::move(lines);
    return entry;
}

TEST(TrainingExercisesEligibilityRules, CountsSumTheEntriesOfTheLevelAndPlayersMatchByTheirLines)
{
    Rules rules;
    const ZrLabel8 attack("Attack");
    EXPECT_EQ(rules.CalculateMinNumPersons(Types::EXERCISE_TYPE_PASSING, 0, attack), 0u);
    EXPECT_EQ(rules.CalculateMaxNumPersons(Types::EXERCISE_TYPE_PASSING, 0, attack), 0u);
    // Both injured lists start empty.
    for (u32 level = 0; level < 3; ++level) {
        EXPECT_FALSE(rules.IsLevelAllowedForInjured(true, level)) << level;
        EXPECT_FALSE(rules.IsLevelAllowedForInjured(false, level)) << level;
    }

    ASSERT_TRUE(rules.AddRule(Types::EXERCISE_TYPE_PASSING, attack, Entry(2, 4, {Types::EXERCISE_LEVEL_LIGHT}, {3})));
    ASSERT_TRUE(rules.AddRule(Types::EXERCISE_TYPE_PASSING, attack, Entry(1, 2, {}, {1, 2})));
    // Out-of-range values read from a file: a level 4 and a line 7 match nothing.
    ASSERT_TRUE(rules.AddRule(Types::EXERCISE_TYPE_PASSING, attack, Entry(5, 5, {4}, {7})));
    ASSERT_TRUE(rules.AddRule(Types::EXERCISE_TYPE_PASSING, ZrLabel8("Defend"), Entry(1, 1, {}, {})));

    EXPECT_EQ(rules.CalculateMinNumPersons(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, attack), 3u);
    EXPECT_EQ(rules.CalculateMinNumPersons(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_MEDIUM, attack), 1u);
    EXPECT_EQ(rules.CalculateMaxNumPersons(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, attack), 6u);
    EXPECT_EQ(rules.CalculateMinNumPersons(Types::EXERCISE_TYPE_SHOTS, Types::EXERCISE_LEVEL_LIGHT, attack), 0u);
    EXPECT_EQ(rules.CalculateMinNumPersons(Types::EXERCISE_TYPE_PASSING, 0, ZrLabel8("Taker")), 0u);

    const struct
    {
        u32 m_uLevel;
        u32 m_auSlots[4];
        int m_iEntry; // index among the Attack entries, -1 none
    } cases[] = {
        {Types::EXERCISE_LEVEL_LIGHT, {67, 0, 0, 0}, 0},   // a forward (67 & 3 = 3) at light: the first entry
        {Types::EXERCISE_LEVEL_MEDIUM, {67, 0, 0, 0}, -1}, // no entry of medium lists forwards
        {Types::EXERCISE_LEVEL_MEDIUM, {67, 0, 66, 0}, 1}, // his third slot is a midfielder
        {Types::EXERCISE_LEVEL_LIGHT, {0, 0, 0, 0}, -1},   // no roles at all
        {Types::EXERCISE_LEVEL_LIGHT, {64, 0, 0, 0}, -1},  // a goalkeeper
        {4, {67, 65, 66, 0}, 1},                           // the entry of level 4 lists only line 7
        {4, {67, 0, 0, 0}, -1},
    };
    std::vector<const Rules::EligibilityRules*> entries;
    for (u32 lines : {3u, 1u}) {
        const u32 slots[4] = {lines == 3 ? 67u : 65u, 0, 0, 0};
        entries.push_back(
            rules.FindRulesForPlayer(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, attack, slots));
    }
    ASSERT_NE(entries[0], nullptr);
    ASSERT_NE(entries[1], nullptr);
    for (const auto& c : cases) {
        const Rules::EligibilityRules* found =
            rules.FindRulesForPlayer(Types::EXERCISE_TYPE_PASSING, c.m_uLevel, attack, c.m_auSlots);
        EXPECT_EQ(found, c.m_iEntry < 0 ? nullptr : entries[size_t(c.m_iEntry)])
            << c.m_uLevel << " " << c.m_auSlots[0] << " " << c.m_auSlots[2];
    }
    // An entry without player lines never applies.
    const u32 back[4] = {65, 66, 67, 64};
    EXPECT_EQ(rules.FindRulesForPlayer(Types::EXERCISE_TYPE_PASSING, 0, ZrLabel8("Defend"), back), nullptr);
}

class TrainingEligibilityFileTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrLogger::Create();
        ZrTempFolderFixture::SetUp();
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    bool Load(const std::string& body)
    {
        WriteFile(Work() / "Rules.xml", "<GameplaySpecs>" + body + "</GameplaySpecs>");
        ZrXmlDocManager::GetInstance()->FlushCache();
        return m_kRules.LoadEligibilityRules(ZrPath(u"Rules.xml"));
    }
    Rules m_kRules;
};

TEST_F(TrainingEligibilityFileTest, ElementsFillTheRulesAndFailingOnesKeepWhatTheyRead)
{
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Load(R"(
        <InjuryEligibility IsInjuredBodyPartInvolved="1">
          <Level Type="EXERCISE_LEVEL_LIGHT"/>
        </InjuryEligibility>
        <InjuryEligibility IsInjuredBodyPartInvolved="0">
          <Level Type="EXERCISE_LEVEL_LIGHT"/><Level Type="EXERCISE_LEVEL_MEDIUM"/><Other/>
        </InjuryEligibility>
        <TrainingExercise Type="EXERCISE_TYPE_SHOTS">
          <TrainingExerciseRole Name="TakeShot">
            <Level Type="EXERCISE_LEVEL_LIGHT"/>
            <Player MinNum="2" MaxNum="6" MinEnergyNeeded="20.5" IsInjuryRequired="true">
              <PlayerRole Type="ROLE_V_FORWARD"/><PlayerRole Type="ROLE_V_MID"/>
              <BodyPart Type="FOOT"/><BodyPart Type="LEG"/><BodyPart Type="arm"/>
            </Player>
          </TrainingExerciseRole>
          <TrainingExerciseRole Name="TakeShot">
            <Player MinNum="1"><PlayerRole Type="ROLE_V_BACK"/></Player>
          </TrainingExerciseRole>
          <TrainingExerciseRole Name="Goalkeeping">
            <Player MinNum="256" MaxNum="1"/>
          </TrainingExerciseRole>
          <Role/>
        </TrainingExercise>)"));
    EXPECT_TRUE(m_kRules.IsLevelAllowedForInjured(true, Types::EXERCISE_LEVEL_LIGHT));
    EXPECT_FALSE(m_kRules.IsLevelAllowedForInjured(true, Types::EXERCISE_LEVEL_MEDIUM));
    EXPECT_TRUE(m_kRules.IsLevelAllowedForInjured(false, Types::EXERCISE_LEVEL_MEDIUM));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "Only expecting a <Level> node.\n"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "Only expecting a <TrainingExerciseRole> node.\n"), 1u);

    const ZrLabel8 shot("TakeShot");
    ASSERT_EQ(m_kRules.GetRuleCount(Types::EXERCISE_TYPE_SHOTS, shot), 2u);
    const u32 forward[4] = {67, 0, 0, 0};
    const Rules::EligibilityRules* first =
        m_kRules.FindRulesForPlayer(Types::EXERCISE_TYPE_SHOTS, Types::EXERCISE_LEVEL_LIGHT, shot, forward);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_uMinPersons, 2u);
    EXPECT_EQ(first->m_uMaxPersons, 6u);
    EXPECT_FLOAT_EQ(first->m_fMinEnergy, 20.5f);
    EXPECT_TRUE(first->m_bInjuryRequired);
    EXPECT_EQ(first->m_kPlayerLines, (std::vector<u32>{3, 2}));
    EXPECT_EQ(first->m_uBodyParts, 4u | 128u);
    // The Player without MaxNum failed but keeps its MinNum.
    EXPECT_EQ(m_kRules.CalculateMinNumPersons(Types::EXERCISE_TYPE_SHOTS, Types::EXERCISE_LEVEL_MEDIUM, shot), 1u);
    EXPECT_EQ(m_kRules.CalculateMaxNumPersons(Types::EXERCISE_TYPE_SHOTS, Types::EXERCISE_LEVEL_MEDIUM, shot), 0u);
    EXPECT_EQ(m_kRules.CalculateMinNumPersons(Types::EXERCISE_TYPE_SHOTS, Types::EXERCISE_LEVEL_LIGHT, shot), 3u);
    // An 8-bit number above 255 fails its element; the entry is kept without it.
    const ZrLabel8 keeper("Goalkeeping");
    EXPECT_EQ(m_kRules.GetRuleCount(Types::EXERCISE_TYPE_SHOTS, keeper), 1u);
    EXPECT_EQ(m_kRules.CalculateMinNumPersons(Types::EXERCISE_TYPE_SHOTS, 0, keeper), 0u);
    EXPECT_EQ(m_kRules.CalculateMaxNumPersons(Types::EXERCISE_TYPE_SHOTS, 0, keeper), 1u);
}

TEST_F(TrainingEligibilityFileTest, AGoodFileLoadsAndLongListsAreCut)
{
    EXPECT_TRUE(Load(R"(<TrainingExercise Type="EXERCISE_TYPE_RUN"><TrainingExerciseRole Name="">
                          <Player MinNum="1" MaxNum="11"><PlayerRole Type="ROLE_V_BACK"/></Player>
                        </TrainingExerciseRole></TrainingExercise>)"));
    EXPECT_EQ(m_kRules.CalculateMaxNumPersons(Types::EXERCISE_TYPE_RUN, Types::EXERCISE_LEVEL_HARD, ZrLabel8()), 11u);

    std::string many = "<InjuryEligibility IsInjuredBodyPartInvolved=\"1\">";
    for (u32 i = 0; i <= Rules::MAX_ENTRIES; ++i)
        many += "<Level Type=\"EXERCISE_LEVEL_HARD\"/>";
    many += "</InjuryEligibility>";
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Load(many));
    EXPECT_EQ(m_kRules.GetInjuredLevels(true).size(), size_t(Rules::MAX_ENTRIES));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "the rest is cut\n"), 1u);
}

TEST_F(TrainingEligibilityFileTest, TheShippedFileLoadsAndNamesOnlyRolesTheComponentsAnswer)
{
    const std::string file =
        BTV_GAMEDATA_SOURCE_DIR "/Scripts/Gameplay/TrainingExercises/TrainingExercisesEligibilityRules.xml";
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(m_kRules.LoadEligibilityRules(ZrPath(ZrString16().FromUtf8(file.c_str()))));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, before), "");

    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    const std::regex exercise("<TrainingExercise Type=\"([A-Z0-9_]+)\">([\\s\\S]*?)</TrainingExercise>");
    const std::regex roleName("<TrainingExerciseRole Name=\"([A-Za-z]*)\"");
    u32 roles = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), exercise); it != std::sregex_iterator(); ++it) {
        const u32 type = Types::ParseExerciseType(ZrString16().FromUtf8((*it)[1].str().c_str()));
        EXPECT_LT(type, Types::EXERCISE_TYPE_NONE) << (*it)[1].str();
        const std::string body = (*it)[2].str();
        for (auto r = std::sregex_iterator(body.begin(), body.end(), roleName); r != std::sregex_iterator(); ++r) {
            const ZrLabel8 label((*r)[1].str().c_str());
            EXPECT_LT(ZrTrainingExerciseRole::GetRoleIndex(label), u32(ZrTrainingExerciseRole::ROLE_UNKNOWN))
                << (*r)[1].str();
            EXPECT_GT(m_kRules.GetRuleCount(type, label), 0u) << (*it)[1].str() << " " << (*r)[1].str();
            ++roles;
        }
    }
    EXPECT_GT(roles, 20u);
    // A corner has one taker at every level; an injured player trains only lightly, away from his injury.
    EXPECT_EQ(m_kRules.CalculateMaxNumPersons(Types::EXERCISE_TYPE_CORNER_KICK, Types::EXERCISE_LEVEL_HARD,
                                              ZrLabel8("Taker")),
              1u);
    EXPECT_TRUE(m_kRules.IsLevelAllowedForInjured(false, Types::EXERCISE_LEVEL_LIGHT));
    EXPECT_FALSE(m_kRules.IsLevelAllowedForInjured(false, Types::EXERCISE_LEVEL_MEDIUM));
    EXPECT_FALSE(m_kRules.IsLevelAllowedForInjured(true, Types::EXERCISE_LEVEL_LIGHT));
}
} // namespace
