// ZrTrainingExercisesDataTypes: the vocabulary of the training exercises (exercise types, levels, location categories,
// sides) and the name-to-value conversions that the exercise files use. Values are stored in the game databases and the
// definition files, so they never change.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

class ZrRttiGenericClass;

// Scripts see the exercise types, levels and location categories by their enumerators' names.
class ZrTrainingExercisesDataTypes
{
public:
    ZR_RTTI_DECLARE_GENERIC_CLASS();

    enum ExerciseType : u32
    {
        EXERCISE_TYPE_3_VS_3 = 0,
        EXERCISE_TYPE_5_VS_5 = 1,
        EXERCISE_TYPE_11_VS_11 = 2,
        EXERCISE_TYPE_ABDOMINAL_MACHINE = 3,
        EXERCISE_TYPE_ATTACK_AND_DEFENCE = 4,
        EXERCISE_TYPE_BENCH_PRESS = 5,
        EXERCISE_TYPE_CORNER_KICK = 6,
        EXERCISE_TYPE_CURE_ALCOHOL_ADDICTION = 7,
        EXERCISE_TYPE_CURE_EGO_ADDICTION = 8,
        EXERCISE_TYPE_CURE_FOOD_ADDICTION = 9,
        EXERCISE_TYPE_CURE_GAMBLING_ADDICTION = 10,
        EXERCISE_TYPE_CURE_PARTY_LIFE_ADDICTION = 11,
        EXERCISE_TYPE_CURE_SEX_ADDICTION = 12,
        EXERCISE_TYPE_FREE_KICK = 13,
        EXERCISE_TYPE_GOALKEEPING = 14,
        EXERCISE_TYPE_HURDLES = 15,
        EXERCISE_TYPE_IMPROVE_RELATIONSHIP = 16,
        EXERCISE_TYPE_LEG_PRESS = 17,
        EXERCISE_TYPE_PASSING = 18,
        EXERCISE_TYPE_PENALTY_KICK = 19,
        EXERCISE_TYPE_PHYSIO_MASSAGE = 20,
        EXERCISE_TYPE_PHYSIO_TREATMENT = 21,
        EXERCISE_TYPE_POLES = 22,
        EXERCISE_TYPE_SUPERTRAINING_MINIGOLF = 23,
        EXERCISE_TYPE_PUNISHMENT_ACUPUNCTURE = 24,
        EXERCISE_TYPE_PUNISHMENT_CATCH_THE_CHICKEN = 25,
        EXERCISE_TYPE_SUPERTRAINING_CONVINCE_THE_CHICKEN = 26,
        EXERCISE_TYPE_SUPERTRAINING_DOGHOUSE_TARGETING = 27,
        EXERCISE_TYPE_PUNISHMENT_DRILL_SERGEANT = 28,
        EXERCISE_TYPE_SUPERTRAINING_FOOT_PAINTING = 29,
        EXERCISE_TYPE_PUNISHMENT_HEAVY_PENALTY_KICK = 30,
        EXERCISE_TYPE_PUNISHMENT_JUMP_AND_KICK = 31,
        EXERCISE_TYPE_SUPERTRAINING_RAPID_SAVES = 32,
        EXERCISE_TYPE_PUNISHMENT_RUN_AND_DRAG = 33,
        EXERCISE_TYPE_PUNISHMENT_SIMON = 34,
        EXERCISE_TYPE_PUNISHMENT_SILHOUETTE_TARGETING = 35,
        EXERCISE_TYPE_SUPERTRAINING_SUPER_TREADMILL = 36,
        EXERCISE_TYPE_PUNISHMENT_TOOTHBRUSH_CLEANING = 37,
        EXERCISE_TYPE_SUPERTRAINING_WEIGHTLIFTING = 38,
        EXERCISE_TYPE_RUN = 39,
        EXERCISE_TYPE_SHOTS = 40,
        EXERCISE_TYPE_SPEED_LADDER = 41,
        EXERCISE_TYPE_SPRINT = 42,
        EXERCISE_TYPE_STEP_MACHINE = 43,
        EXERCISE_TYPE_TACTICS_CREATIVITY = 44,
        EXERCISE_TYPE_TACTICS_DETERMINATION = 45,
        EXERCISE_TYPE_TACTICS_LEADERSHIP = 46,
        EXERCISE_TYPE_TACTICS_POSITIONING = 47,
        EXERCISE_TYPE_TACTICS_TEAMWORK = 48,
        EXERCISE_TYPE_TREADMILL = 49,
        EXERCISE_TYPE_SUPERTRAINING_SUPER_HAMSTER_WHEEL = 50,
        EXERCISE_TYPE_SUPERTRAINING_FIRE_WALKING = 51,
        EXERCISE_TYPE_SUPERTRAINING_ON_POLE_JUMPING = 52,
        EXERCISE_TYPE_SUPERTRAINING_DEFUSE_BOMB = 53,
        EXERCISE_TYPE_SUPERTRAINING_BOMB_PASSING = 54,
        EXERCISE_TYPE_SUPERTRAINING_GREAT_SLOPE = 55,
        EXERCISE_TYPE_SUPERTRAINING_SPARTAN_MACHINE = 56,
        EXERCISE_TYPE_SUPERTRAINING_MARINE_TARGETS = 57,
        EXERCISE_TYPE_SUPERTRAINING_DANCING_COREOGRAPHY = 58, // name kept as registered
    };
    // One past the last type: no type.
    static constexpr u32 EXERCISE_TYPE_NONE = 59;

    enum ExerciseLevel : u32
    {
        EXERCISE_LEVEL_LIGHT = 0,
        EXERCISE_LEVEL_MEDIUM = 1,
        EXERCISE_LEVEL_HARD = 2,
        EXERCISE_LEVEL_SUPER = 3,
        EXERCISE_LEVEL_INVALID = 4,
    };

    enum LocationCategory : u32
    {
        LOCATION_CATEGORY_GOALKEEPER_PITCH = 0,
        LOCATION_CATEGORY_GYMNASIUM = 1,
        LOCATION_CATEGORY_LOCKER_ROOM = 2,
        LOCATION_CATEGORY_MAIN_PITCH = 3,
        LOCATION_CATEGORY_PHYSIOTHERAPIST_OFFICE = 4,
        LOCATION_CATEGORY_PSYCHOLOGY_CLINIC = 5,
        LOCATION_CATEGORY_RUNNING_TRACK = 6,
        LOCATION_CATEGORY_SMALL_PITCH = 7,
    };
    // One past the last category: not placed.
    static constexpr u32 LOCATION_CATEGORY_NONE = 8;

    // The side of a placement slot.
    enum ExerciseSide : u32
    {
        SIDE_LEFT = 0,
        SIDE_RIGHT = 1,
        SIDE_NONE = 2,
    };

    // Every parser compares the whole text, case-sensitively, with its names and answers its default for any other
    // text, silently. EXERCISE_TYPE_NONE for any other text.
    static u32 ParseExerciseType(const ZrStringBase16& name);
    // LOCATION_CATEGORY_NONE for any other text.
    static u32 ParseLocationCategory(const ZrStringBase16& name);
    // EXERCISE_LEVEL_INVALID for any other text.
    static u32 ParseExerciseLevel(const ZrStringBase16& name);
    // SIDE_NONE for any other text.
    static u32 ParseSide(const ZrStringBase16& name);
    // "Vice_Food" ... "Vice_Ego" give the club-life vice; Vice_Empty (0) for any other text.
    static u32 ParseVice(const ZrStringBase16& name);
    // A ZrPlayerMeshCollection::DressingMode; STANDARD_TRAINING_UNIFORM (7) for any other text.
    static u32 ParseDressingMode(const ZrStringBase8& name);
    // "ROLE_V_GOALKEEPER" ... "ROLE_V_FORWARD" give the ZrMatchTypes::PlayerLine of the goal to the attack (0 to 3);
    // any other text gives 0 as well.
    static u32 ParsePlayerLine(const ZrStringBase16& name);
    // One bit of ZrTrainingExerciseData::InjuryBodyPart; 0 for any other text.
    static u32 ParseBodyPart(const ZrStringBase16& name);
    // The environment-upgrade type of the category's building, 15 for any other category; and its inverse.
    static u32 GetBuildingUpgradeType(u32 category);
    static u32 GetLocationCategoryOfUpgradeType(u32 upgradeType);
    // The name of the level entity grouping the category's placement sectors; null past the last category.
    static const char* GetSectorGroupName(u32 category);
};
