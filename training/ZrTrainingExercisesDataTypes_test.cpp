// ZrTrainingExercisesDataTypes tests: fixed values, whole-text names, and the category and building mappings.
#include "training/ZrTrainingExercisesDataTypes.h"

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
