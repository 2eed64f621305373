// ZrGuiTrainingSettings: the settings, input triggers and constant lists that the training screens declare together:
// the training and activity icon frames, the tips' values, the screens' colours, boxes and texts, the interaction
// distances and the triggers the training menus read. Keys other code registers already are read by name, not
// registered twice.
#include "screens/training/ZrGuiTrainingSettings.h"

#include "core/ZrColor.h"
#include "core/ZrSettings.h"

#include <cstring>

namespace
{
constexpr u32 TRAINING_TUNABLE = ZrSettings::CATEGORY_TUNABLE;
constexpr u32 TRAINING_TEXTS = ZrSettings::CATEGORY_LOCALISED;
} // namespace

//-----------------------------------------------------------------------------
// Training icon frames (plain odd, highlighted the next even)
//-----------------------------------------------------------------------------
ZR_SETTING_UINT(g_uGuiMiTrainingWhitePlayerSymbol, "ZR_GUI_MI_TRAINING_WHITE_PLAYER_SYMBOL", TRAINING_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenPlayerSymbol, "ZR_GUI_MI_TRAINING_GREEN_PLAYER_SYMBOL", TRAINING_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiTrainingWhiteKeeperSymbol, "ZR_GUI_MI_TRAINING_WHITE_KEEPER_SYMBOL", TRAINING_TUNABLE, 3u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenKeeperSymbol, "ZR_GUI_MI_TRAINING_GREEN_KEEPER_SYMBOL", TRAINING_TUNABLE, 4u);
ZR_SETTING_UINT(g_uGuiMiTrainingTeamWorkIcon, "ZR_GUI_MI_TRAINING_TEAM_WORK_ICON", TRAINING_TUNABLE, 5u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenTeamWorkIcon, "ZR_GUI_MI_TRAINING_GREEN_TEAM_WORK_ICON", TRAINING_TUNABLE, 6u);
ZR_SETTING_UINT(g_uGuiMiTrainingTacklingIcon, "ZR_GUI_MI_TRAINING_TACKLING_ICON", TRAINING_TUNABLE, 7u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenTacklingIcon, "ZR_GUI_MI_TRAINING_GREEN_TACKLING_ICON", TRAINING_TUNABLE, 8u);
ZR_SETTING_UINT(g_uGuiMiTrainingStrengthIcon, "ZR_GUI_MI_TRAINING_STRENGTH_ICON", TRAINING_TUNABLE, 9u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenStrengthIcon, "ZR_GUI_MI_TRAINING_GREEN_STRENGTH_ICON", TRAINING_TUNABLE, 10u);
ZR_SETTING_UINT(g_uGuiMiTrainingStaminaIcon, "ZR_GUI_MI_TRAINING_STAMINA_ICON", TRAINING_TUNABLE, 11u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenStaminaIcon, "ZR_GUI_MI_TRAINING_GREEN_STAMINA_ICON", TRAINING_TUNABLE, 12u);
ZR_SETTING_UINT(g_uGuiMiTrainingSpeedLadderIcon, "ZR_GUI_MI_TRAINING_SPEED_LADDER_ICON", TRAINING_TUNABLE, 13u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenSpeedLadderIcon, "ZR_GUI_MI_TRAINING_GREEN_SPEED_LADDER_ICON",
    TRAINING_TUNABLE, 14u);
ZR_SETTING_UINT(g_uGuiMiTrainingSetPiecesIcon, "ZR_GUI_MI_TRAINING_SET_PIECES_ICON", TRAINING_TUNABLE, 15u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenSetPiecesIcon, "ZR_GUI_MI_TRAINING_GREEN_SET_PIECES_ICON", TRAINING_TUNABLE, 16u);
ZR_SETTING_UINT(g_uGuiMiTrainingPunishmentsIcon, "ZR_GUI_MI_TRAINING_PUNISHMENTS_ICON", TRAINING_TUNABLE, 17u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenPunishmentsIcon, "ZR_GUI_MI_TRAINING_GREEN_PUNISHMENTS_ICON",
    TRAINING_TUNABLE, 18u);
ZR_SETTING_UINT(g_uGuiMiTrainingPressingIcon, "ZR_GUI_MI_TRAINING_PRESSING_ICON", TRAINING_TUNABLE, 19u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenPressingIcon, "ZR_GUI_MI_TRAINING_GREEN_PRESSING_ICON", TRAINING_TUNABLE, 20u);
ZR_SETTING_UINT(g_uGuiMiTrainingPositioningIcon, "ZR_GUI_MI_TRAINING_POSITIONING_ICON", TRAINING_TUNABLE, 21u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenPositioningIcon, "ZR_GUI_MI_TRAINING_GREEN_POSITIONING_ICON",
    TRAINING_TUNABLE, 22u);
ZR_SETTING_UINT(g_uGuiMiTrainingPassingIcon, "ZR_GUI_MI_TRAINING_PASSING_ICON", TRAINING_TUNABLE, 23u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenPassingIcon, "ZR_GUI_MI_TRAINING_GREEN_PASSING_ICON", TRAINING_TUNABLE, 24u);
ZR_SETTING_UINT(g_uGuiMiTrainingNaturalFitnessIcon, "ZR_GUI_MI_TRAINING_NATURAL_FITNESS_ICON", TRAINING_TUNABLE, 25u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenNaturalFitnessIcon, "ZR_GUI_MI_TRAINING_GREEN_NATURAL_FITNESS_ICON",
    TRAINING_TUNABLE, 26u);
ZR_SETTING_UINT(g_uGuiMiTrainingMentalityIcon, "ZR_GUI_MI_TRAINING_MENTALITY_ICON", TRAINING_TUNABLE, 27u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenMentalityIcon, "ZR_GUI_MI_TRAINING_GREEN_MENTALITY_ICON", TRAINING_TUNABLE, 28u);
ZR_SETTING_UINT(g_uGuiMiTrainingMatchIcon, "ZR_GUI_MI_TRAINING_MATCH_ICON", TRAINING_TUNABLE, 29u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenMatchIcon, "ZR_GUI_MI_TRAINING_GREEN_MATCH_ICON", TRAINING_TUNABLE, 30u);
ZR_SETTING_UINT(g_uGuiMiTrainingMarkingIcon, "ZR_GUI_MI_TRAINING_MARKING_ICON", TRAINING_TUNABLE, 31u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenMarkingIcon, "ZR_GUI_MI_TRAINING_GREEN_MARKING_ICON", TRAINING_TUNABLE, 32u);
ZR_SETTING_UINT(g_uGuiMiTrainingLeadershipIcon, "ZR_GUI_MI_TRAINING_LEADERSHIP_ICON", TRAINING_TUNABLE, 33u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenLeadershipIcon, "ZR_GUI_MI_TRAINING_GREEN_LEADERSHIP_ICON", TRAINING_TUNABLE, 34u);
ZR_SETTING_UINT(g_uGuiMiTrainingFormationIcon, "ZR_GUI_MI_TRAINING_FORMATION_ICON", TRAINING_TUNABLE, 35u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenFormationIcon, "ZR_GUI_MI_TRAINING_GREEN_FORMATION_ICON", TRAINING_TUNABLE, 36u);
ZR_SETTING_UINT(g_uGuiMiTrainingFinishingIcon, "ZR_GUI_MI_TRAINING_FINISHING_ICON", TRAINING_TUNABLE, 37u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenFinishingIcon, "ZR_GUI_MI_TRAINING_GREEN_FINISHING_ICON", TRAINING_TUNABLE, 38u);
ZR_SETTING_UINT(g_uGuiMiTrainingEnergyIcon, "ZR_GUI_MI_TRAINING_ENERGY_ICON", TRAINING_TUNABLE, 39u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenEnergyIcon, "ZR_GUI_MI_TRAINING_GREEN_ENERGY_ICON", TRAINING_TUNABLE, 40u);
ZR_SETTING_UINT(g_uGuiMiTrainingDribblingIcon, "ZR_GUI_MI_TRAINING_DRIBBLING_ICON", TRAINING_TUNABLE, 41u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenDribblingIcon, "ZR_GUI_MI_TRAINING_GREEN_DRIBBLING_ICON", TRAINING_TUNABLE, 42u);
ZR_SETTING_UINT(g_uGuiMiTrainingDeterminationIcon, "ZR_GUI_MI_TRAINING_DETERMINATION_ICON", TRAINING_TUNABLE, 43u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenDeterminationIcon, "ZR_GUI_MI_TRAINING_GREEN_DETERMINATION_ICON",
    TRAINING_TUNABLE, 44u);
ZR_SETTING_UINT(g_uGuiMiTrainingCreativityIcon, "ZR_GUI_MI_TRAINING_CREATIVITY_ICON", TRAINING_TUNABLE, 45u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenCreativityIcon, "ZR_GUI_MI_TRAINING_GREEN_CREATIVITY_ICON", TRAINING_TUNABLE, 46u);
ZR_SETTING_UINT(g_uGuiMiTrainingCAttackIcon, "ZR_GUI_MI_TRAINING_C_ATTACK_ICON", TRAINING_TUNABLE, 47u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenCAttackIcon, "ZR_GUI_MI_TRAINING_GREEN_C_ATTACK_ICON", TRAINING_TUNABLE, 48u);
ZR_SETTING_UINT(g_uGuiMiTrainingAttackingIcon, "ZR_GUI_MI_TRAINING_ATTACKING_ICON", TRAINING_TUNABLE, 49u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenAttackingIcon, "ZR_GUI_MI_TRAINING_GREEN_ATTACKING_ICON", TRAINING_TUNABLE, 50u);
ZR_SETTING_UINT(g_uGuiMiTrainingAerialSkillsIcon, "ZR_GUI_MI_TRAINING_AERIAL_SKILLS_ICON", TRAINING_TUNABLE, 51u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenAerialSkillsIcon, "ZR_GUI_MI_TRAINING_GREEN_AERIAL_SKILLS_ICON",
    TRAINING_TUNABLE, 52u);
ZR_SETTING_UINT(g_uGuiMiTrainingSexIcon, "ZR_GUI_MI_TRAINING_SEX_ICON", TRAINING_TUNABLE, 53u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenSexIcon, "ZR_GUI_MI_TRAINING_GREEN_SEX_ICON", TRAINING_TUNABLE, 54u);
ZR_SETTING_UINT(g_uGuiMiTrainingPartyLifeIcon, "ZR_GUI_MI_TRAINING_PARTY_LIFE_ICON", TRAINING_TUNABLE, 55u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenPartyLifeIcon, "ZR_GUI_MI_TRAINING_GREEN_PARTY_LIFE_ICON", TRAINING_TUNABLE, 56u);
ZR_SETTING_UINT(g_uGuiMiTrainingEgotismIcon, "ZR_GUI_MI_TRAINING_EGOTISM_ICON", TRAINING_TUNABLE, 57u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenEgotismIcon, "ZR_GUI_MI_TRAINING_GREEN_EGOTISM_ICON", TRAINING_TUNABLE, 58u);
ZR_SETTING_UINT(g_uGuiMiTrainingFoodIcon, "ZR_GUI_MI_TRAINING_FOOD_ICON", TRAINING_TUNABLE, 59u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenFoodIcon, "ZR_GUI_MI_TRAINING_GREEN_FOOD_ICON", TRAINING_TUNABLE, 60u);
ZR_SETTING_UINT(g_uGuiMiTrainingAlcoholIcon, "ZR_GUI_MI_TRAINING_ALCOHOL_ICON", TRAINING_TUNABLE, 61u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenAlcoholIcon, "ZR_GUI_MI_TRAINING_GREEN_ALCOHOL_ICON", TRAINING_TUNABLE, 62u);
ZR_SETTING_UINT(g_uGuiMiTrainingGamblingIcon, "ZR_GUI_MI_TRAINING_GAMBLING_ICON", TRAINING_TUNABLE, 63u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenGamblingIcon, "ZR_GUI_MI_TRAINING_GREEN_GAMBLING_ICON", TRAINING_TUNABLE, 64u);
ZR_SETTING_UINT(g_uGuiMiTrainingInjuryIcon, "ZR_GUI_MI_TRAINING_INJURY_ICON", TRAINING_TUNABLE, 65u);
ZR_SETTING_UINT(g_uGuiMiTrainingGreenInjuryIcon, "ZR_GUI_MI_TRAINING_GREEN_INJURY_ICON", TRAINING_TUNABLE, 66u);
//-----------------------------------------------------------------------------
// Activity icon frames of the trained statistics
//-----------------------------------------------------------------------------
ZR_SETTING_UINT(g_uGuiMiActivityAllSkillsIcon, "ZR_GUI_MI_ACTIVITY_ALL_SKILLS_ICON", TRAINING_TUNABLE, 45u);
ZR_SETTING_UINT(g_uGuiMiActivityInjuryIcon, "ZR_GUI_MI_ACTIVITY_INJURY_ICON", TRAINING_TUNABLE, 46u);
ZR_SETTING_UINT(g_uGuiMiActivityTrainingMaxAerialAbility, "ZR_GUI_MI_ACTIVITY_TRAINING_MAX_AERIAL_ABILITY",
    TRAINING_TUNABLE, 115u);
ZR_SETTING_UINT(g_uGuiMiActivityTrainingMaxCreativity, "ZR_GUI_MI_ACTIVITY_TRAINING_MAX_CREATIVITY",
    TRAINING_TUNABLE, 116u);
ZR_SETTING_UINT(g_uGuiMiActivityTrainingMaxDetermination, "ZR_GUI_MI_ACTIVITY_TRAINING_MAX_DETERMINATION",
    TRAINING_TUNABLE, 117u);
ZR_SETTING_UINT(g_uGuiMiActivityTrainingMaxDribbling, "ZR_GUI_MI_ACTIVITY_TRAINING_MAX_DRIBBLING",
    TRAINING_TUNABLE, 118u);
ZR_SETTING_UINT(g_uGuiMiActivityTrainingMaxFinishing, "ZR_GUI_MI_ACTIVITY_TRAINING_MAX_FINISHING",
    TRAINING_TUNABLE, 119u);
ZR_SETTING_UINT(g_uGuiMiActivityTrainingMaxSetPieces, "ZR_GUI_MI_ACTIVITY_TRAINING_MAX_SET_PIECES",
    TRAINING_TUNABLE, 120u);
ZR_SETTING_UINT(g_uGuiMiActivityTrainingMaxLeadership, "ZR_GUI_MI_ACTIVITY_TRAINING_MAX_LEADERSHIP",
    TRAINING_TUNABLE, 121u);
ZR_SETTING_UINT(g_uGuiMiActivityTrainingMaxMarking, "ZR_GUI_MI_ACTIVITY_TRAINING_MAX_MARKING", TRAINING_TUNABLE, 122u);
ZR_SETTING_UINT(g_uGuiMiActivityTrainingMaxNaturalFitness, "ZR_GUI_MI_ACTIVITY_TRAINING_MAX_NATURAL_FITNESS",
    TRAINING_TUNABLE, 123u);
ZR_SETTING_UINT(g_uGuiMiActivityTrainingMaxPassing, "ZR_GUI_MI_ACTIVITY_TRAINING_MAX_PASSING", TRAINING_TUNABLE, 124u);
ZR_SETTING_UINT(g_uGuiMiActivityTrainingMaxPositioning, "ZR_GUI_MI_ACTIVITY_TRAINING_MAX_POSITIONING",
    TRAINING_TUNABLE, 125u);
ZR_SETTING_UINT(g_uGuiMiActivityTrainingMaxSpeed, "ZR_GUI_MI_ACTIVITY_TRAINING_MAX_SPEED", TRAINING_TUNABLE, 126u);
ZR_SETTING_UINT(g_uGuiMiActivityTrainingMaxStamina, "ZR_GUI_MI_ACTIVITY_TRAINING_MAX_STAMINA", TRAINING_TUNABLE, 127u);
ZR_SETTING_UINT(g_uGuiMiActivityTrainingMaxStrength, "ZR_GUI_MI_ACTIVITY_TRAINING_MAX_STRENGTH",
    TRAINING_TUNABLE, 128u);
ZR_SETTING_UINT(g_uGuiMiActivityTrainingMaxTeamWork, "ZR_GUI_MI_ACTIVITY_TRAINING_MAX_TEAM_WORK",
    TRAINING_TUNABLE, 129u);
ZR_SETTING_UINT(g_uGuiMiActivityTrainingMaxHandling, "ZR_GUI_MI_ACTIVITY_TRAINING_MAX_HANDLING",
    TRAINING_TUNABLE, 130u);
//-----------------------------------------------------------------------------
// Tips and the frames that only scripts and settings files name
//-----------------------------------------------------------------------------
ZR_SETTING_UINT(g_uGuiMiTrainingCounterWhite, "ZR_GUI_MI_TRAINING_COUNTER_WHITE", TRAINING_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiTrainingCounterRed, "ZR_GUI_MI_TRAINING_COUNTER_RED", TRAINING_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiTrainingCounterSelected, "ZR_GUI_MI_TRAINING_COUNTER_SELECTED", TRAINING_TUNABLE, 3u);
ZR_SETTING_UINT(g_uGuiTipsActivityPriority, "ZR_GUI_TIPS_ACTIVITY_PRIORITY", TRAINING_TUNABLE, 1112u);
ZR_SETTING_FLOAT(g_fGuiTrainingTipsZOffset, "ZR_GUI_TRAINING_TIPS_Z_OFFSET", TRAINING_TUNABLE, 0.12f);
ZR_SETTING_FLOAT(g_fGameTrainingtipsFillingTime, "ZR_GAME_TRAININGTIPS_FILLING_TIME", TRAINING_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fGameTrainingtipsStartValue, "ZR_GAME_TRAININGTIPS_START_VALUE", TRAINING_TUNABLE, 0.3f);
ZR_SETTING_UINT(g_uGuiMiTrainingTime, "ZR_GUI_MI_TRAINING_TIME", TRAINING_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiFreeTime, "ZR_GUI_MI_FREE_TIME", TRAINING_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiFeetRight, "ZR_GUI_MI_FEET_RIGHT", TRAINING_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiFeetLeft, "ZR_GUI_MI_FEET_LEFT", TRAINING_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiFeetAmbidexter, "ZR_GUI_MI_FEET_AMBIDEXTER", TRAINING_TUNABLE, 3u);
ZR_SETTING_UINT(g_uGuiMiAttributesUpgrade, "ZR_GUI_MI_ATTRIBUTES_UPGRADE", TRAINING_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiAttributesDowngrade, "ZR_GUI_MI_ATTRIBUTES_DOWNGRADE", TRAINING_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiAttributesWhiteUpgrade, "ZR_GUI_MI_ATTRIBUTES_WHITE_UPGRADE", TRAINING_TUNABLE, 3u);
ZR_SETTING_UINT(g_uGuiMiAttributesWhiteDowngrade, "ZR_GUI_MI_ATTRIBUTES_WHITE_DOWNGRADE", TRAINING_TUNABLE, 4u);
//-----------------------------------------------------------------------------
// The training screens' colours, boxes, texts and highlight height
//-----------------------------------------------------------------------------
ZR_SETTING_RGB(g_kColourTrainingSelect, "ZR_COLOUR_TRAINING_SELECT", TRAINING_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kColourTrainingDelete, "ZR_COLOUR_TRAINING_DELETE", TRAINING_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kColourTrainingSuggestion, "ZR_COLOUR_TRAINING_SUGGESTION", TRAINING_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_ASCII(g_kGuiEraseBox, "ZR_GUI_ERASE_BOX", TRAINING_TUNABLE, "");
ZR_SETTING_ASCII(g_kGuiMoveBox, "ZR_GUI_MOVE_BOX", TRAINING_TUNABLE, "");
ZR_SETTING_ASCII(g_kGuiPlaceBox, "ZR_GUI_PLACE_BOX", TRAINING_TUNABLE, "");
ZR_SETTING_UCS2(g_kGuiTextBuildingTraining, "ZR_GUI_TEXT_BUILDING_TRAINING", TRAINING_TEXTS, u"");
ZR_SETTING_UCS2(g_kGuiTextClinicActivities, "ZR_GUI_TEXT_CLINIC_ACTIVITIES", TRAINING_TEXTS, u"");
ZR_SETTING_FLOAT(g_fTrainingExerciseGuiZOffset, "ZR_TRAININGEXERCISEGUI_Z_OFFSET", TRAINING_TUNABLE, 0.2f);
ZR_SETTING_FLOAT(g_fGameDefaultInteractionDistance, "ZR_GAME_DEFAULT_INTERACTION_DISTANCE", TRAINING_TUNABLE, 1.5f);
ZR_SETTING_FLOAT(g_fGameInteractionPositionMaxZDistance, "ZR_GAME_INTERACTION_POSITION_MAX_Z_DISTANCE",
    TRAINING_TUNABLE,
    0.15f);

//-----------------------------------------------------------------------------
// Input triggers (one trigger per name, however many records name it)
//-----------------------------------------------------------------------------
ZrInputTriggerName g_kTrainingTriggerSelect("SELECT");
ZrInputTriggerName g_kTrainingTriggerPadA("PAD_A");
ZrInputTriggerName g_kTrainingTriggerPadB("PAD_B");
ZrInputTriggerName g_kTrainingTriggerPadY("PAD_Y");
ZrInputTriggerName g_kTrainingTriggerPadR1("PAD_R1");
ZrInputTriggerName g_kTrainingTriggerPadR2("PAD_R2");
ZrInputTriggerName g_kTrainingTriggerPadL1("PAD_L1");
ZrInputTriggerName g_kTrainingTriggerPadL2("PAD_L2");
ZrInputTriggerName g_kTrainingTriggerMenuUp("MENU_UP");
ZrInputTriggerName g_kTrainingTriggerMenuDown("MENU_DOWN");
ZrInputTriggerName g_kTrainingTriggerMenuLeft("MENU_LEFT");
ZrInputTriggerName g_kTrainingTriggerForceCloseMenu("FORCE_CLOSE_MENU");
ZrInputTriggerName g_kTrainingTriggerGameToggleMoodIcon("GAME_TOGGLE_MOOD_ICON");
ZrInputTriggerName g_kTrainingTriggerGameToggleTrainingDesiresIcon("GAME_TOGGLE_TRAINING_DESIRES_ICON");
ZrInputTriggerName g_kTrainingTriggerGameToggleVicesDesiresIcon("GAME_TOGGLE_VICES_DESIRES_ICON");
ZrInputTriggerName g_kTrainingTriggerMouseLeftDoubleClick("MOUSE_LEFT_DOUBLE_CLICK");
ZrInputTriggerName g_kTrainingTriggerMouseRightDoubleClick("MOUSE_RIGHT_DOUBLE_CLICK");
ZrInputTriggerName g_kTrainingTriggerMouseLeftClick("MOUSE_LEFT_CLICK");

const char* const g_apTrainingTriggerNames[ZR_TRAINING_TRIGGER_COUNT] = {
    "SELECT",
    "PAD_A",
    "PAD_B",
    "PAD_Y",
    "PAD_R1",
    "PAD_R2",
    "PAD_L1",
    "PAD_L2",
    "MENU_UP",
    "MENU_DOWN",
    "MENU_LEFT",
    "FORCE_CLOSE_MENU",
    "GAME_TOGGLE_MOOD_ICON",
    "GAME_TOGGLE_TRAINING_DESIRES_ICON",
    "GAME_TOGGLE_VICES_DESIRES_ICON",
    "MOUSE_LEFT_DOUBLE_CLICK",
    "MOUSE_RIGHT_DOUBLE_CLICK",
    "MOUSE_LEFT_CLICK",
};

const char16_t* const g_apTrainingBuildingInterfaces[ZR_TRAINING_BUILDING_INTERFACE_COUNT] = {
    u"Interfaces\\Gym.xml", u"Interfaces\\Clinic.xml", u"Interfaces\\Locker.xml", u"Interfaces\\Physiotherapist.xml"};

bool ZrTrainingIsJoypadInput()
{
    ZrConstString8 mode;
    return ZrSettings::GetValue64("ZR_ENGINE_INPUT_DEVICE", ZrSettings::RIGHTS_MASK, &mode) && mode.Length() == 6 &&
           std::memcmp(mode.CStr(), "JOYPAD", 6) == 0;
}
