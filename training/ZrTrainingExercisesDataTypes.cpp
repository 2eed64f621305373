// ZrTrainingExercisesDataTypes: the name tables of the exercise types and location categories.
#include "training/ZrTrainingExercisesDataTypes.h"

#include "app/ZrGameClassIndex.h"
#include "club/ZrBuildingActivityManager.h"
#include "data/ZrMatchTypes.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "world/ZrPlayerMeshCollection.h"

#include <cstddef>

namespace
{
// In value order: a name's index is its value.
const char16_t* const EXERCISE_TYPE_NAMES[] = {
    u"EXERCISE_TYPE_3_VS_3",
    u"EXERCISE_TYPE_5_VS_5",
    u"EXERCISE_TYPE_11_VS_11",
    u"EXERCISE_TYPE_ABDOMINAL_MACHINE",
    u"EXERCISE_TYPE_ATTACK_AND_DEFENCE",
    u"EXERCISE_TYPE_BENCH_PRESS",
    u"EXERCISE_TYPE_CORNER_KICK",
    u"EXERCISE_TYPE_CURE_ALCOHOL_ADDICTION",
    u"EXERCISE_TYPE_CURE_EGO_ADDICTION",
    u"EXERCISE_TYPE_CURE_FOOD_ADDICTION",
    u"EXERCISE_TYPE_CURE_GAMBLING_ADDICTION",
    u"EXERCISE_TYPE_CURE_PARTY_LIFE_ADDICTION",
    u"EXERCISE_TYPE_CURE_SEX_ADDICTION",
    u"EXERCISE_TYPE_FREE_KICK",
    u"EXERCISE_TYPE_GOALKEEPING",
    u"EXERCISE_TYPE_HURDLES",
    u"EXERCISE_TYPE_IMPROVE_RELATIONSHIP",
    u"EXERCISE_TYPE_LEG_PRESS",
    u"EXERCISE_TYPE_PASSING",
    u"EXERCISE_TYPE_PENALTY_KICK",
    u"EXERCISE_TYPE_PHYSIO_MASSAGE",
    u"EXERCISE_TYPE_PHYSIO_TREATMENT",
    u"EXERCISE_TYPE_POLES",
    u"EXERCISE_TYPE_SUPERTRAINING_MINIGOLF",
    u"EXERCISE_TYPE_PUNISHMENT_ACUPUNCTURE",
    u"EXERCISE_TYPE_PUNISHMENT_CATCH_THE_CHICKEN",
    u"EXERCISE_TYPE_SUPERTRAINING_CONVINCE_THE_CHICKEN",
    u"EXERCISE_TYPE_SUPERTRAINING_DOGHOUSE_TARGETING",
    u"EXERCISE_TYPE_PUNISHMENT_DRILL_SERGEANT",
    u"EXERCISE_TYPE_SUPERTRAINING_FOOT_PAINTING",
    u"EXERCISE_TYPE_PUNISHMENT_HEAVY_PENALTY_KICK",
    u"EXERCISE_TYPE_PUNISHMENT_JUMP_AND_KICK",
    u"EXERCISE_TYPE_SUPERTRAINING_RAPID_SAVES",
    u"EXERCISE_TYPE_PUNISHMENT_RUN_AND_DRAG",
    u"EXERCISE_TYPE_PUNISHMENT_SIMON",
    u"EXERCISE_TYPE_PUNISHMENT_SILHOUETTE_TARGETING",
    u"EXERCISE_TYPE_SUPERTRAINING_SUPER_TREADMILL",
    u"EXERCISE_TYPE_PUNISHMENT_TOOTHBRUSH_CLEANING",
    u"EXERCISE_TYPE_SUPERTRAINING_WEIGHTLIFTING",
    u"EXERCISE_TYPE_RUN",
    u"EXERCISE_TYPE_SHOTS",
    u"EXERCISE_TYPE_SPEED_LADDER",
    u"EXERCISE_TYPE_SPRINT",
    u"EXERCISE_TYPE_STEP_MACHINE",
    u"EXERCISE_TYPE_TACTICS_CREATIVITY",
    u"EXERCISE_TYPE_TACTICS_DETERMINATION",
    u"EXERCISE_TYPE_TACTICS_LEADERSHIP",
    u"EXERCISE_TYPE_TACTICS_POSITIONING",
    u"EXERCISE_TYPE_TACTICS_TEAMWORK",
    u"EXERCISE_TYPE_TREADMILL",
    u"EXERCISE_TYPE_SUPERTRAINING_SUPER_HAMSTER_WHEEL",
    u"EXERCISE_TYPE_SUPERTRAINING_FIRE_WALKING",
    u"EXERCISE_TYPE_SUPERTRAINING_ON_POLE_JUMPING",
    u"EXERCISE_TYPE_SUPERTRAINING_DEFUSE_BOMB",
    u"EXERCISE_TYPE_SUPERTRAINING_BOMB_PASSING",
    u"EXERCISE_TYPE_SUPERTRAINING_GREAT_SLOPE",
    u"EXERCISE_TYPE_SUPERTRAINING_SPARTAN_MACHINE",
    u"EXERCISE_TYPE_SUPERTRAINING_MARINE_TARGETS",
    u"EXERCISE_TYPE_SUPERTRAINING_DANCING_COREOGRAPHY",
};
static_assert(sizeof(EXERCISE_TYPE_NAMES) / sizeof(EXERCISE_TYPE_NAMES[0]) ==
              ZrTrainingExercisesDataTypes::EXERCISE_TYPE_NONE);

const char16_t* const LOCATION_CATEGORY_NAMES[] = {
    u"LOCATION_CATEGORY_GOALKEEPER_PITCH",
    u"LOCATION_CATEGORY_GYMNASIUM",
    u"LOCATION_CATEGORY_LOCKER_ROOM",
    u"LOCATION_CATEGORY_MAIN_PITCH",
    u"LOCATION_CATEGORY_PHYSIOTHERAPIST_OFFICE",
    u"LOCATION_CATEGORY_PSYCHOLOGY_CLINIC",
    u"LOCATION_CATEGORY_RUNNING_TRACK",
    u"LOCATION_CATEGORY_SMALL_PITCH",
};
static_assert(sizeof(LOCATION_CATEGORY_NAMES) / sizeof(LOCATION_CATEGORY_NAMES[0]) ==
              ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_NONE);

const char16_t* const EXERCISE_LEVEL_NAMES[] = {u"EXERCISE_LEVEL_LIGHT", u"EXERCISE_LEVEL_MEDIUM",
                                                u"EXERCISE_LEVEL_HARD", u"EXERCISE_LEVEL_SUPER"};
static_assert(sizeof(EXERCISE_LEVEL_NAMES) / sizeof(EXERCISE_LEVEL_NAMES[0]) ==
              ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_INVALID);

const char16_t* const SIDE_NAMES[] = {u"SIDE_LEFT", u"SIDE_RIGHT"};

// In value order; the values are the player mesh collection's dressing modes.
const char* const DRESSING_MODE_NAMES[] = {
    "SHORT_THROUSERS_SHORT_SHIRT_SHORT_SOCKS",
    "SHORT_THROUSERS_LONG_SHIRT_SHORT_SOCKS",
    "SHORT_THROUSERS_SHORT_SHIRT_LONG_SOCKS",
    "SHORT_THROUSERS_LONG_SHIRT_LONG_SOCKS",
    "LONG_THROUSERS_SHORT_SHIRT",
    "LONG_THROUSERS_LONG_SHIRT",
    "SHORT_THROUSERS_SHORT_SHIRT_NAKED_FEET",
    "STANDARD_TRAINING_UNIFORM",
    "STANDARD_TRAINING_UNIFORM_NAKED_FEET",
    "GLADIATOR_UNIFORM",
    "GLADIATOR_UNIFORM_NAKED_FEET",
};
static_assert(sizeof(DRESSING_MODE_NAMES) / sizeof(DRESSING_MODE_NAMES[0]) ==
              ZrPlayerMeshCollection::GLADIATOR_UNIFORM_NAKED_FEET + 1);
static_assert(ZrPlayerMeshCollection::SHORT_THROUSERS_SHORT_SHIRT_NAKED_FEET == 6 &&
              ZrPlayerMeshCollection::LONG_THROUSERS_SHORT_SHIRT == 4);

// In value order, the same numbers as the match's player lines.
const char16_t* const PLAYER_LINE_NAMES[] = {u"ROLE_V_GOALKEEPER", u"ROLE_V_BACK", u"ROLE_V_MID", u"ROLE_V_FORWARD"};
static_assert(ZrMatchTypes::GOAL == 0 && ZrMatchTypes::DEFENDER == 1 && ZrMatchTypes::MIDFIELDER == 2 &&
              ZrMatchTypes::ATTACKER == 3);

// Bit i of the body parts; the injuries' categories use the same bits.
const char16_t* const BODY_PART_NAMES[] = {u"INTERNAL", u"UPPER_BODY", u"FOOT", u"ARM",
                                           u"HEAD",     u"NECK",       u"HAND", u"LEG"};

// The building upgrade type of each category, by category.
constexpr u32 CATEGORY_UPGRADE_TYPES[] = {1, 2, 3, 5, 7, 9, 10, 12};
constexpr u32 NO_UPGRADE_TYPE = 15;
constexpr const char* CATEGORY_SECTOR_GROUPS[] = {
    "GoalkeeperPitchTrainingExerciseSectors",       "GymnasiumTrainingExerciseSectors",
    "LockerRoomTrainingExerciseSectors",            "MainPitchTrainingExerciseSectors",
    "PhysiotherapistOfficeTrainingExerciseSectors", "PsychologyClinicTrainingExerciseSectors",
    "RunningTrackTrainingExerciseSectors",          "SmallPitchTrainingExerciseSectors"};

template <size_t N> u32 FindName(const char16_t* const (&names)[N], const ZrStringBase16& name)
{
    const ZrString16 text(name);
    for (u32 i = 0; i < N; ++i)
        if (text == names[i])
            return i;
    return u32(N);
}

u32 FindName8(const ZrStringBase8& name)
{
    const ZrString8 text(name);
    constexpr u32 count = u32(sizeof(DRESSING_MODE_NAMES) / sizeof(DRESSING_MODE_NAMES[0]));
    for (u32 i = 0; i < count; ++i)
        if (text == DRESSING_MODE_NAMES[i])
            return i;
    return count;
}

ZrRttiEnumeratorType s_kExerciseType("ZrTrainingExercisesDataTypes::ExerciseType", 4, RTTI_MODULE_GAME,
                                     CLASS_INDEX_ZrTrainingExercisesDataTypes_ExerciseType);
ZrRttiEnumeratorType s_kExerciseLevel("ZrTrainingExercisesDataTypes::ExerciseLevel", 4, RTTI_MODULE_GAME,
                                      CLASS_INDEX_ZrTrainingExercisesDataTypes_ExerciseLevel);
ZrRttiEnumeratorType s_kLocationCategory("ZrTrainingExercisesDataTypes::LocationCategory", 4, RTTI_MODULE_GAME,
                                         CLASS_INDEX_ZrTrainingExercisesDataTypes_LocationCategory);

// The constants keep their names and values for the process's life; the names are the parsers' (ASCII) texts.
struct Enumerator
{
    char m_acName[64] = {};
    u32 m_uValue = 0;
};
Enumerator s_akTypes[sizeof(EXERCISE_TYPE_NAMES) / sizeof(EXERCISE_TYPE_NAMES[0])];
Enumerator s_akLevels[sizeof(EXERCISE_LEVEL_NAMES) / sizeof(EXERCISE_LEVEL_NAMES[0])];
Enumerator s_akCategories[sizeof(LOCATION_CATEGORY_NAMES) / sizeof(LOCATION_CATEGORY_NAMES[0])];

template <size_t N>
void RegisterEnumerators(ZrRttiGenericClass* type, ZrRttiEnumeratorType* enumeration,
                         const char16_t* const (&names)[N], Enumerator (&store)[N])
{
    for (u32 i = 0; i < N; ++i) {
        size_t c = 0;
        for (; names[i][c] && c + 1 < sizeof(store[i].m_acName); ++c)
            store[i].m_acName[c] = char(names[i][c]);
        store[i].m_acName[c] = 0;
        store[i].m_uValue = i;
        ZrRttiRegisterConstant(type, store[i].m_acName, &store[i].m_uValue, enumeration);
    }
}

void BuildDataTypes(ZrRttiGenericClass* type)
{
    RegisterEnumerators(type, &s_kExerciseType, EXERCISE_TYPE_NAMES, s_akTypes);
    RegisterEnumerators(type, &s_kExerciseLevel, EXERCISE_LEVEL_NAMES, s_akLevels);
    RegisterEnumerators(type, &s_kLocationCategory, LOCATION_CATEGORY_NAMES, s_akCategories);
}
} // namespace

// A holder of enumerators only: never created.
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrTrainingExercisesDataTypes, "ZrTrainingExercisesDataTypes", RTTI_MODULE_GAME,
                                  CLASS_INDEX_ZrTrainingExercisesDataTypes, ZR_RTTI_FLAGS_NEVER_CREATED, BuildDataTypes)

u32 ZrTrainingExercisesDataTypes::ParseExerciseType(const ZrStringBase16& name)
{
    return FindName(EXERCISE_TYPE_NAMES, name);
}

u32 ZrTrainingExercisesDataTypes::ParseLocationCategory(const ZrStringBase16& name)
{
    return FindName(LOCATION_CATEGORY_NAMES, name);
}

u32 ZrTrainingExercisesDataTypes::GetBuildingUpgradeType(u32 category)
{
    return category < LOCATION_CATEGORY_NONE ? CATEGORY_UPGRADE_TYPES[category] : NO_UPGRADE_TYPE;
}

const char* ZrTrainingExercisesDataTypes::GetSectorGroupName(u32 category)
{
    return category < LOCATION_CATEGORY_NONE ? CATEGORY_SECTOR_GROUPS[category] : nullptr;
}

u32 ZrTrainingExercisesDataTypes::GetLocationCategoryOfUpgradeType(u32 upgradeType)
{
    for (u32 category = 0; category < LOCATION_CATEGORY_NONE; ++category)
        if (CATEGORY_UPGRADE_TYPES[category] == upgradeType)
            return category;
    return LOCATION_CATEGORY_NONE;
}

u32 ZrTrainingExercisesDataTypes::ParseExerciseLevel(const ZrStringBase16& name)
{
    return FindName(EXERCISE_LEVEL_NAMES, name);
}

u32 ZrTrainingExercisesDataTypes::ParseSide(const ZrStringBase16& name)
{
    return FindName(SIDE_NAMES, name);
}

u32 ZrTrainingExercisesDataTypes::ParseVice(const ZrStringBase16& name)
{
    return ZrBuildingActivityManager::GetViceCode(name);
}

u32 ZrTrainingExercisesDataTypes::ParseDressingMode(const ZrStringBase8& name)
{
    const u32 mode = FindName8(name);
    return mode <= ZrPlayerMeshCollection::GLADIATOR_UNIFORM_NAKED_FEET
               ? mode
               : ZrPlayerMeshCollection::STANDARD_TRAINING_UNIFORM;
}

u32 ZrTrainingExercisesDataTypes::ParsePlayerLine(const ZrStringBase16& name)
{
    const u32 line = FindName(PLAYER_LINE_NAMES, name);
    return line < 4 ? line : 0;
}

u32 ZrTrainingExercisesDataTypes::ParseBodyPart(const ZrStringBase16& name)
{
    const u32 part = FindName(BODY_PART_NAMES, name);
    return part < 8 ? 1u << part : 0;
}
