// ZrTrainingExercisesDataTypes tests: fixed values, whole-text names, the other parsers and their defaults, the role
// numbers, and the category and building mappings.
#include "training/ZrTrainingExercisesDataTypes.h"

#include "tests/ZrLogCapture.h"
#include "training/ZrTrainingExerciseRole.h"

#include <gtest/gtest.h>

using Types = ZrTrainingExercisesDataTypes;

TEST(TrainingExercisesDataTypesTest, NamesReadAsTheirFixedValuesAndAnythingElseAsNone)
{
    const struct
    {
        const char16_t* m_pName;
        u32 m_uType;
        u32 m_uCategory;
    } cases[] = {
        {u"EXERCISE_TYPE_3_VS_3", 0, 8},
        {u"EXERCISE_TYPE_PASSING", 18, 8},
        {u"EXERCISE_TYPE_SUPERTRAINING_MINIGOLF", 23, 8},
        {u"EXERCISE_TYPE_TREADMILL", 49, 8},
        {u"EXERCISE_TYPE_SUPERTRAINING_DANCING_COREOGRAPHY", 58, 8},
        {u"exercise_type_passing", 59, 8},
        {u"EXERCISE_TYPE_PASSING ", 59, 8},
        {u"LOCATION_CATEGORY_GOALKEEPER_PITCH", 59, 0},
        {u"LOCATION_CATEGORY_MAIN_PITCH", 59, 3},
        {u"LOCATION_CATEGORY_SMALL_PITCH", 59, 7},
        {u"Location_Category_Gymnasium", 59, 8},
        {u"", 59, 8},
    };
    for (const auto& c : cases) {
        const ZrString16 name(c.m_pName);
        EXPECT_EQ(Types::ParseExerciseType(name), c.m_uType) << ZrToUtf8(name).CStr();
        EXPECT_EQ(Types::ParseLocationCategory(name), c.m_uCategory) << ZrToUtf8(name).CStr();
    }
    EXPECT_EQ(u32(Types::EXERCISE_LEVEL_SUPER), 3u);
}

TEST(TrainingExercisesDataTypesTest, CategoryAndBuildingTypeAreExactInverses)
{
    for (u32 category = 0; category < Types::LOCATION_CATEGORY_NONE; ++category)
        EXPECT_EQ(Types::GetLocationCategoryOfUpgradeType(Types::GetBuildingUpgradeType(category)), category);
    EXPECT_EQ(Types::GetBuildingUpgradeType(Types::LOCATION_CATEGORY_MAIN_PITCH), 5u);
    EXPECT_EQ(Types::GetBuildingUpgradeType(8), 15u);
    EXPECT_EQ(Types::GetLocationCategoryOfUpgradeType(0), 8u);
    EXPECT_EQ(Types::GetLocationCategoryOfUpgradeType(15), 8u);
}

TEST(TrainingExercisesDataTypesTest, EveryParserReadsItsWholeNamesCaseSensitivelyElseItsDefault)
{
    enum EParser
    {
        LEVEL,
        SIDE,
        VICE,
        DRESSING,
        LINE,
        BODY,
    };
    const struct
    {
        EParser m_eParser;
        const char* m_pName;
        u32 m_uValue;
    } cases[] = {
        {LEVEL, "EXERCISE_LEVEL_LIGHT", 0},
        {LEVEL, "EXERCISE_LEVEL_HARD", 2},
        {LEVEL, "EXERCISE_LEVEL_SUPER", 3},
        {LEVEL, "EXERCISE_LEVEL_Super", 4},
        {LEVEL, "", 4},
        {SIDE, "SIDE_LEFT", 0},
        {SIDE, "SIDE_RIGHT", 1},
        {SIDE, "SIDE_LEFTS", 2},
        {VICE, "Vice_Food", 64},
        {VICE, "Vice_Ego", 69},
        {VICE, "Food", 0},
        {VICE, "vice_Sex", 0},
        {DRESSING, "SHORT_THROUSERS_SHORT_SHIRT_SHORT_SOCKS", 0},
        {DRESSING, "LONG_THROUSERS_SHORT_SHIRT", 4},
        {DRESSING, "SHORT_THROUSERS_SHORT_SHIRT_NAKED_FEET", 6},
        {DRESSING, "GLADIATOR_UNIFORM_NAKED_FEET", 10},
        {DRESSING, "standard_training_uniform", 7},
        {DRESSING, "", 7},
        {LINE, "ROLE_V_GOALKEEPER", 0},
        {LINE, "ROLE_V_BACK", 1},
        {LINE, "ROLE_V_FORWARD", 3},
        {LINE, "ROLE_V_STRIKER", 0},
        {BODY, "INTERNAL", 1},
        {BODY, "ARM", 8},
        {BODY, "LEG", 128},
        {BODY, "arm", 0},
        {BODY, "", 0},
    };
    for (const auto& c : cases) {
        const ZrString8 name8(c.m_pName);
        ZrString16 name;
        name.FromString8(name8);
        u32 value = 0xFFFFFFFFu;
        switch (c.m_eParser) {
        case LEVEL:
            value = Types::ParseExerciseLevel(name);
            break;
        case SIDE:
            value = Types::ParseSide(name);
            break;
        case VICE:
            value = Types::ParseVice(name);
            break;
        case DRESSING:
            value = Types::ParseDressingMode(name8);
            break;
        case LINE:
            value = Types::ParsePlayerLine(name);
            break;
        case BODY:
            value = Types::ParseBodyPart(name);
            break;
        }
        EXPECT_EQ(value, c.m_uValue) << int(c.m_eParser) << " " << c.m_pName;
    }
}

TEST(TrainingExercisesDataTypesTest, RoleLabelsGiveTheirNumbersAndAnUnknownOneWarnsOnce)
{
    const struct
    {
        const char* m_pLabel;
        u32 m_uIndex;
    } cases[] = {
        {"", 0},     {"AttackCornerKick", 1}, {"Taker", 2},       {"Defend", 3},      {"Attack", 4}, {"Home", 5},
        {"Away", 6}, {"TakeShot", 7},         {"GoalKeeping", 8}, {"Goalkeeping", 8},
    };
    ZrLogger::Create();
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    for (const auto& c : cases)
        EXPECT_EQ(ZrTrainingExerciseRole::GetRoleIndex(ZrLabel8(c.m_pLabel)), c.m_uIndex) << c.m_pLabel;
    EXPECT_EQ(ZrTrainingExerciseRole::GetRoleIndex(ZrLabel8()), 0u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "ZrTrainingExerciseRole unknown role\n"), 0u);

    EXPECT_EQ(ZrTrainingExerciseRole::GetRoleIndex(ZrLabel8("goalkeeping")), 9u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "ZrTrainingExerciseRole unknown role\n"), 1u);
}

TEST(TrainingExercisesDataTypesTest, ARoleStartsEmptyAndKeepsWhatItIsMadeWith)
{
    const ZrTrainingExerciseRole empty;
    EXPECT_TRUE(empty.GetTrainingExerciseRoleLabel().IsEmpty());
    EXPECT_EQ(empty.GetTrainingExercise(), nullptr);
    EXPECT_EQ(empty.GetHotSpot(), nullptr);
    const ZrTrainingExerciseRole taker(ZrLabel8("Taker"), nullptr, nullptr);
    EXPECT_EQ(taker.GetTrainingExerciseRoleLabel(), ZrLabel8("Taker"));
    EXPECT_NE(ZrTrainingExerciseRole::GetStaticRtti(), nullptr);
}
