// ZrGuiTrainingSettings tests: every key of the training screens' block is registered once with its type, category
// and default (the training colours white, the highlight 0.2 above the slot), the 18 triggers are declared records,
// each the one trigger of its name for every reader, and the training tips' building interfaces come in their order.
#include "screens/training/ZrGuiTrainingSettings.h"

#include "app/ZrInputTrigger.h"
#include "tests/ZrInputTestSupport.h"
#include "tests/ZrTestSettingsTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
constexpr u32 F = ZrSettings::TYPE_FLOAT;
constexpr u32 U = ZrSettings::TYPE_UINT;
constexpr u32 A = ZrSettings::TYPE_ASCII;
constexpr u32 W = ZrSettings::TYPE_UCS2;
constexpr u32 RGB = ZrSettings::TYPE_RGB;

// clang-format off
const ZrTestSettingRow TRAINING_SCREEN_SETTINGS[] = {
    {"ZR_GUI_MI_TRAINING_WHITE_PLAYER_SYMBOL", U, 1, 1, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_PLAYER_SYMBOL", U, 1, 2, nullptr},
    {"ZR_GUI_MI_TRAINING_WHITE_KEEPER_SYMBOL", U, 1, 3, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_KEEPER_SYMBOL", U, 1, 4, nullptr},
    {"ZR_GUI_MI_TRAINING_TEAM_WORK_ICON", U, 1, 5, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_TEAM_WORK_ICON", U, 1, 6, nullptr},
    {"ZR_GUI_MI_TRAINING_TACKLING_ICON", U, 1, 7, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_TACKLING_ICON", U, 1, 8, nullptr},
    {"ZR_GUI_MI_TRAINING_STRENGTH_ICON", U, 1, 9, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_STRENGTH_ICON", U, 1, 10, nullptr},
    {"ZR_GUI_MI_TRAINING_STAMINA_ICON", U, 1, 11, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_STAMINA_ICON", U, 1, 12, nullptr},
    {"ZR_GUI_MI_TRAINING_SPEED_LADDER_ICON", U, 1, 13, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_SPEED_LADDER_ICON", U, 1, 14, nullptr},
    {"ZR_GUI_MI_TRAINING_SET_PIECES_ICON", U, 1, 15, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_SET_PIECES_ICON", U, 1, 16, nullptr},
    {"ZR_GUI_MI_TRAINING_PUNISHMENTS_ICON", U, 1, 17, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_PUNISHMENTS_ICON", U, 1, 18, nullptr},
    {"ZR_GUI_MI_TRAINING_PRESSING_ICON", U, 1, 19, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_PRESSING_ICON", U, 1, 20, nullptr},
    {"ZR_GUI_MI_TRAINING_POSITIONING_ICON", U, 1, 21, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_POSITIONING_ICON", U, 1, 22, nullptr},
    {"ZR_GUI_MI_TRAINING_PASSING_ICON", U, 1, 23, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_PASSING_ICON", U, 1, 24, nullptr},
    {"ZR_GUI_MI_TRAINING_NATURAL_FITNESS_ICON", U, 1, 25, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_NATURAL_FITNESS_ICON", U, 1, 26, nullptr},
    {"ZR_GUI_MI_TRAINING_MENTALITY_ICON", U, 1, 27, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_MENTALITY_ICON", U, 1, 28, nullptr},
    {"ZR_GUI_MI_TRAINING_MATCH_ICON", U, 1, 29, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_MATCH_ICON", U, 1, 30, nullptr},
    {"ZR_GUI_MI_TRAINING_MARKING_ICON", U, 1, 31, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_MARKING_ICON", U, 1, 32, nullptr},
    {"ZR_GUI_MI_TRAINING_LEADERSHIP_ICON", U, 1, 33, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_LEADERSHIP_ICON", U, 1, 34, nullptr},
    {"ZR_GUI_MI_TRAINING_FORMATION_ICON", U, 1, 35, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_FORMATION_ICON", U, 1, 36, nullptr},
    {"ZR_GUI_MI_TRAINING_FINISHING_ICON", U, 1, 37, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_FINISHING_ICON", U, 1, 38, nullptr},
    {"ZR_GUI_MI_TRAINING_ENERGY_ICON", U, 1, 39, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_ENERGY_ICON", U, 1, 40, nullptr},
    {"ZR_GUI_MI_TRAINING_DRIBBLING_ICON", U, 1, 41, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_DRIBBLING_ICON", U, 1, 42, nullptr},
    {"ZR_GUI_MI_TRAINING_DETERMINATION_ICON", U, 1, 43, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_DETERMINATION_ICON", U, 1, 44, nullptr},
    {"ZR_GUI_MI_TRAINING_CREATIVITY_ICON", U, 1, 45, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_CREATIVITY_ICON", U, 1, 46, nullptr},
    {"ZR_GUI_MI_TRAINING_C_ATTACK_ICON", U, 1, 47, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_C_ATTACK_ICON", U, 1, 48, nullptr},
    {"ZR_GUI_MI_TRAINING_ATTACKING_ICON", U, 1, 49, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_ATTACKING_ICON", U, 1, 50, nullptr},
    {"ZR_GUI_MI_TRAINING_AERIAL_SKILLS_ICON", U, 1, 51, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_AERIAL_SKILLS_ICON", U, 1, 52, nullptr},
    {"ZR_GUI_MI_TRAINING_SEX_ICON", U, 1, 53, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_SEX_ICON", U, 1, 54, nullptr},
    {"ZR_GUI_MI_TRAINING_PARTY_LIFE_ICON", U, 1, 55, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_PARTY_LIFE_ICON", U, 1, 56, nullptr},
    {"ZR_GUI_MI_TRAINING_EGOTISM_ICON", U, 1, 57, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_EGOTISM_ICON", U, 1, 58, nullptr},
    {"ZR_GUI_MI_TRAINING_FOOD_ICON", U, 1, 59, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_FOOD_ICON", U, 1, 60, nullptr},
    {"ZR_GUI_MI_TRAINING_ALCOHOL_ICON", U, 1, 61, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_ALCOHOL_ICON", U, 1, 62, nullptr},
    {"ZR_GUI_MI_TRAINING_GAMBLING_ICON", U, 1, 63, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_GAMBLING_ICON", U, 1, 64, nullptr},
    {"ZR_GUI_MI_TRAINING_INJURY_ICON", U, 1, 65, nullptr},
    {"ZR_GUI_MI_TRAINING_GREEN_INJURY_ICON", U, 1, 66, nullptr},
    {"ZR_GUI_MI_ACTIVITY_ALL_SKILLS_ICON", U, 1, 45, nullptr},
    {"ZR_GUI_MI_ACTIVITY_INJURY_ICON", U, 1, 46, nullptr},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_AERIAL_ABILITY", U, 1, 115, nullptr},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_CREATIVITY", U, 1, 116, nullptr},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_DETERMINATION", U, 1, 117, nullptr},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_DRIBBLING", U, 1, 118, nullptr},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_FINISHING", U, 1, 119, nullptr},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_SET_PIECES", U, 1, 120, nullptr},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_LEADERSHIP", U, 1, 121, nullptr},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_MARKING", U, 1, 122, nullptr},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_NATURAL_FITNESS", U, 1, 123, nullptr},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_PASSING", U, 1, 124, nullptr},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_POSITIONING", U, 1, 125, nullptr},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_SPEED", U, 1, 126, nullptr},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_STAMINA", U, 1, 127, nullptr},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_STRENGTH", U, 1, 128, nullptr},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_TEAM_WORK", U, 1, 129, nullptr},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_HANDLING", U, 1, 130, nullptr},
    {"ZR_GUI_MI_TRAINING_COUNTER_WHITE", U, 1, 1, nullptr},
    {"ZR_GUI_MI_TRAINING_COUNTER_RED", U, 1, 2, nullptr},
    {"ZR_GUI_MI_TRAINING_COUNTER_SELECTED", U, 1, 3, nullptr},
    {"ZR_GUI_TIPS_ACTIVITY_PRIORITY", U, 1, 1112, nullptr},
    {"ZR_GUI_TRAINING_TIPS_Z_OFFSET", F, 1, 0.12, nullptr},
    {"ZR_GAME_TRAININGTIPS_FILLING_TIME", F, 1, 1.0, nullptr},
    {"ZR_GAME_TRAININGTIPS_START_VALUE", F, 1, 0.3, nullptr},
    {"ZR_GUI_MI_TRAINING_TIME", U, 1, 1, nullptr},
    {"ZR_GUI_MI_FREE_TIME", U, 1, 2, nullptr},
    {"ZR_GUI_MI_FEET_RIGHT", U, 1, 1, nullptr},
    {"ZR_GUI_MI_FEET_LEFT", U, 1, 2, nullptr},
    {"ZR_GUI_MI_FEET_AMBIDEXTER", U, 1, 3, nullptr},
    {"ZR_GUI_MI_ATTRIBUTES_UPGRADE", U, 1, 1, nullptr},
    {"ZR_GUI_MI_ATTRIBUTES_DOWNGRADE", U, 1, 2, nullptr},
    {"ZR_GUI_MI_ATTRIBUTES_WHITE_UPGRADE", U, 1, 3, nullptr},
    {"ZR_GUI_MI_ATTRIBUTES_WHITE_DOWNGRADE", U, 1, 4, nullptr},
    {"ZR_COLOUR_TRAINING_SELECT", RGB, 1, 1.0, nullptr},
    {"ZR_COLOUR_TRAINING_DELETE", RGB, 1, 1.0, nullptr},
    {"ZR_COLOUR_TRAINING_SUGGESTION", RGB, 1, 1.0, nullptr},
    {"ZR_GUI_ERASE_BOX", A, 1, 0, u""},
    {"ZR_GUI_MOVE_BOX", A, 1, 0, u""},
    {"ZR_GUI_PLACE_BOX", A, 1, 0, u""},
    {"ZR_GUI_TEXT_BUILDING_TRAINING", W, 8, 0, u""},
    {"ZR_GUI_TEXT_CLINIC_ACTIVITIES", W, 8, 0, u""},
    {"ZR_TRAININGEXERCISEGUI_Z_OFFSET", F, 1, 0.2, nullptr},
    {"ZR_GAME_DEFAULT_INTERACTION_DISTANCE", F, 1, 1.5, nullptr},
    {"ZR_GAME_INTERACTION_POSITION_MAX_Z_DISTANCE", F, 1, 0.15, nullptr},
};
// clang-format on
} // namespace

TEST(GuiTrainingSettingsTest, EveryKeyIsRegisteredOnceWithItsDefault)
{
    ZrTestCheckSettingsTable(TRAINING_SCREEN_SETTINGS);
    EXPECT_EQ(g_uGuiMiTrainingInjuryIcon, 65u);
    EXPECT_EQ(g_uGuiMiTrainingGreenInjuryIcon, 66u);
    EXPECT_EQ(g_fTrainingExerciseGuiZOffset, 0.2f);
    for (const ZrColor* colour : {&g_kColourTrainingSelect, &g_kColourTrainingDelete, &g_kColourTrainingSuggestion})
        EXPECT_TRUE(colour->m_fR == 1.0f && colour->m_fG == 1.0f && colour->m_fB == 1.0f);
}

TEST(GuiTrainingSettingsTest, TheTrainingTriggersAreDeclaredAndTheTipsKnowTheFourBuildings)
{
    const char* const expected[] = {"SELECT", "PAD_A", "PAD_B", "PAD_Y", "PAD_R1", "PAD_R2", "PAD_L1", "PAD_L2", "MENU_UP", "MENU_DOWN", "MENU_LEFT", "FORCE_CLOSE_MENU", "GAME_TOGGLE_MOOD_ICON", "GAME_TOGGLE_TRAINING_DESIRES_ICON", "GAME_TOGGLE_VICES_DESIRES_ICON", "MOUSE_LEFT_DOUBLE_CLICK", "MOUSE_RIGHT_DOUBLE_CLICK", "MOUSE_LEFT_CLICK"};
    ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), ZR_TRAINING_TRIGGER_COUNT);
    for (u32 i = 0; i < ZR_TRAINING_TRIGGER_COUNT; ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_STREQ(g_apTrainingTriggerNames[i], expected[i]);
        bool declared = false;
        for (const ZrInputTriggerName* record = ZrInputTriggerName::s_pHead; record; record = record->m_pNext)
            declared = declared || std::strcmp(record->m_pName, expected[i]) == 0;
        EXPECT_TRUE(declared);
    }
    const char* const buildings[] = {"Interfaces\\Gym.xml", "Interfaces\\Clinic.xml", "Interfaces\\Locker.xml",
                                     "Interfaces\\Physiotherapist.xml"};
    for (u32 i = 0; i < ZR_TRAINING_BUILDING_INTERFACE_COUNT; ++i)
        EXPECT_EQ(std::u16string(g_apTrainingBuildingInterfaces[i]),
                  std::u16string(ZrString16().FromUtf8(buildings[i]).CStr()));
}

namespace
{
using TrainingTriggersTest = ZrInputTest;
} // namespace

// The input manager makes one trigger per declared name: each training trigger, and every other reader's record of the
// same name (the menus' and the pad's keys that other screens declare too), reads that one trigger, before and after
// the bundled triggers file binds its keys.
TEST_F(TrainingTriggersTest, EachTrainingTriggerIsTheOneTriggerOfItsNameForEveryReader)
{
    const auto check = [this](const char* when) {
        SCOPED_TRACE(when);
        for (const char* name : g_apTrainingTriggerNames) {
            SCOPED_TRACE(name);
            ZrInputTrigger* trigger = Trigger(name);
            ASSERT_NE(trigger, nullptr);
            u32 records = 0;
            for (const ZrInputTriggerName* record = ZrInputTriggerName::s_pHead; record; record = record->m_pNext)
                if (std::strcmp(record->m_pName, name) == 0) {
                    ++records;
                    EXPECT_EQ(record->Get(), trigger);
                }
            EXPECT_GE(records, 1u);
            if (std::strcmp(name, "PAD_B") == 0 || std::strcmp(name, "MENU_UP") == 0)
                EXPECT_GE(records, 2u) << "another screen reads it too";
        }
    };
    check("declared");
    std::ifstream in(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Settings/InputTriggers/ZrInputTriggers.xml",
                     std::ios::binary);
    ASSERT_TRUE(in);
    const std::string triggers((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NO_FATAL_FAILURE(Load(triggers));
    check("bound by the bundled file");
}
