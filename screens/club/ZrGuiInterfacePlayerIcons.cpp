// ZrGuiInterfacePlayerIcons: the multi-icon frame settings registered with the player icons, the icons' timing
// settings, the slots of each person with the choice of the visible one, and the border arrows. Each frame a Flash
// multi-icon shows is a uint setting, overridable from the settings XML; the dialogue moods and the vice and coaching
// activity icons are registered with the HUD and the career's icon settings, which read them first, so they stand
// there once.
#include "screens/club/ZrGuiInterfacePlayerIcons.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/settings/ZrCareerIconSettings.h"
#include "engine/main/EnCamera.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "match/ZrMatchCommandManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "screens/training/ZrIconUtilities.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiRegistrations.h"
#include "gui/ZrGuiWidget.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

ZR_SETTING_UINT(g_uGuiMiCharacterLabelRoleAttacker, "ZR_GUI_MI_CHARACTER_LABEL_ROLE_ATTACKER",
    ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiCharacterLabelRoleDefender, "ZR_GUI_MI_CHARACTER_LABEL_ROLE_DEFENDER",
    ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiCharacterLabelRoleMidfielder, "ZR_GUI_MI_CHARACTER_LABEL_ROLE_MIDFIELDER",
    ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uGuiMiCharacterLabelRoleGoalkeeper, "ZR_GUI_MI_CHARACTER_LABEL_ROLE_GOALKEEPER",
    ZrSettings::CATEGORY_TUNABLE, 4u);
ZR_SETTING_UINT(g_uGuiMiCardEmpty, "ZR_GUI_MI_CARD_EMPTY", ZrSettings::CATEGORY_TUNABLE, 0u);
ZR_SETTING_UINT(g_uGuiMiCardYellowcard, "ZR_GUI_MI_CARD_YELLOWCARD", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiCardRedcard, "ZR_GUI_MI_CARD_REDCARD", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiInjuryEmpty, "ZR_GUI_MI_INJURY_EMPTY", ZrSettings::CATEGORY_TUNABLE, 0u);
ZR_SETTING_UINT(g_uGuiMiInjuryInjury, "ZR_GUI_MI_INJURY_INJURY", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiInjuryBlue, "ZR_GUI_MI_INJURY_BLUE", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiInjuryYellow, "ZR_GUI_MI_INJURY_YELLOW", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiInjuryRed, "ZR_GUI_MI_INJURY_RED", ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uGuiMiYellowstarStar, "ZR_GUI_MI_YELLOWSTAR_STAR", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiRadioLocked, "ZR_GUI_MI_RADIO_LOCKED", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiRadioStreaming, "ZR_GUI_MI_RADIO_STREAMING", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiTacticsTactics, "ZR_GUI_MI_TACTICS_TACTICS", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiTacticsAttackingphase, "ZR_GUI_MI_TACTICS_ATTACKINGPHASE", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiTacticsDefensivephase, "ZR_GUI_MI_TACTICS_DEFENSIVEPHASE", ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uGuiMiTacticsPassing, "ZR_GUI_MI_TACTICS_PASSING", ZrSettings::CATEGORY_TUNABLE, 4u);
ZR_SETTING_UINT(g_uGuiMiTacticsMentality, "ZR_GUI_MI_TACTICS_MENTALITY", ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_UINT(g_uGuiMiTacticsContrasts, "ZR_GUI_MI_TACTICS_CONTRASTS", ZrSettings::CATEGORY_TUNABLE, 6u);
ZR_SETTING_UINT(g_uGuiMiTacticsMarking, "ZR_GUI_MI_TACTICS_MARKING", ZrSettings::CATEGORY_TUNABLE, 7u);
ZR_SETTING_UINT(g_uGuiMiTacticsCounterattack, "ZR_GUI_MI_TACTICS_COUNTERATTACK", ZrSettings::CATEGORY_TUNABLE, 8u);
ZR_SETTING_UINT(g_uGuiMiPitchExerciseActive, "ZR_GUI_MI_PITCH_EXERCISE_ACTIVE", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiPitchExerciseSelected, "ZR_GUI_MI_PITCH_EXERCISE_SELECTED", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiPitchSectorsActive, "ZR_GUI_MI_PITCH_SECTORS_ACTIVE", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiDialogueLeftTone, "ZR_GUI_MI_DIALOGUE_LEFT_TONE", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiDialogueRightTone, "ZR_GUI_MI_DIALOGUE_RIGHT_TONE", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiDialogueL1, "ZR_GUI_MI_DIALOGUE_L1", ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uGuiMiDialogueR1, "ZR_GUI_MI_DIALOGUE_R1", ZrSettings::CATEGORY_TUNABLE, 4u);
ZR_SETTING_UINT(g_uGuiMiMiniContinentalCup, "ZR_GUI_MI_MINI_CONTINENTAL_CUP", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiCursorBin, "ZR_GUI_MI_CURSOR_BIN", ZrSettings::CATEGORY_TUNABLE, 10u);
ZR_SETTING_UINT(g_uGuiMiCursorMoodNeutral, "ZR_GUI_MI_CURSOR_MOOD_NEUTRAL", ZrSettings::CATEGORY_TUNABLE, 96u);
ZR_SETTING_UINT(g_uGuiMiCursorMoodDepressed, "ZR_GUI_MI_CURSOR_MOOD_DEPRESSED", ZrSettings::CATEGORY_TUNABLE, 97u);
ZR_SETTING_UINT(g_uGuiMiCursorMoodEnthusiastic, "ZR_GUI_MI_CURSOR_MOOD_ENTHUSIASTIC",
    ZrSettings::CATEGORY_TUNABLE, 98u);
ZR_SETTING_UINT(g_uGuiMiCursorMoodHappy, "ZR_GUI_MI_CURSOR_MOOD_HAPPY", ZrSettings::CATEGORY_TUNABLE, 99u);
ZR_SETTING_UINT(g_uGuiMiCursorMoodSad, "ZR_GUI_MI_CURSOR_MOOD_SAD", ZrSettings::CATEGORY_TUNABLE, 100u);
ZR_SETTING_UINT(g_uGuiMiCursorMoodSerene, "ZR_GUI_MI_CURSOR_MOOD_SERENE", ZrSettings::CATEGORY_TUNABLE, 101u);
ZR_SETTING_UINT(g_uGuiMiCursorMoodUnmotivated, "ZR_GUI_MI_CURSOR_MOOD_UNMOTIVATED", ZrSettings::CATEGORY_TUNABLE, 102u);
ZR_SETTING_UINT(g_uGuiMiCursorFilterIssueGreenIcon, "ZR_GUI_MI_CURSOR_FILTER_ISSUE_GREEN_ICON",
    ZrSettings::CATEGORY_TUNABLE, 106u);
ZR_SETTING_UINT(g_uGuiMiCursorFilterIssueYellowIcon, "ZR_GUI_MI_CURSOR_FILTER_ISSUE_YELLOW_ICON",
    ZrSettings::CATEGORY_TUNABLE, 105u);
ZR_SETTING_UINT(g_uGuiMiCursorFilterIssueRedIcon, "ZR_GUI_MI_CURSOR_FILTER_ISSUE_RED_ICON",
    ZrSettings::CATEGORY_TUNABLE, 103u);
ZR_SETTING_UINT(g_uGuiMiCursorFilterIssueOrangeIcon, "ZR_GUI_MI_CURSOR_FILTER_ISSUE_ORANGE_ICON",
    ZrSettings::CATEGORY_TUNABLE, 104u);
ZR_SETTING_UINT(g_uGuiMiCursorOpenBuilding, "ZR_GUI_MI_CURSOR_OPEN_BUILDING", ZrSettings::CATEGORY_TUNABLE, 107u);
ZR_SETTING_UINT(g_uGuiMiCursorSymbolPlus, "ZR_GUI_MI_CURSOR_SYMBOL_PLUS", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiCursorSymbolMinus, "ZR_GUI_MI_CURSOR_SYMBOL_MINUS", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiDialogueNotAvailable, "ZR_GUI_MI_DIALOGUE_NOT_AVAILABLE", ZrSettings::CATEGORY_TUNABLE, 10u);
ZR_SETTING_UINT(g_uGuiMiDialogueUpset, "ZR_GUI_MI_DIALOGUE_UPSET", ZrSettings::CATEGORY_TUNABLE, 11u);
ZR_SETTING_UINT(g_uGuiMiDialogueUp, "ZR_GUI_MI_DIALOGUE_UP", ZrSettings::CATEGORY_TUNABLE, 12u);
ZR_SETTING_UINT(g_uGuiMiDialogueDown, "ZR_GUI_MI_DIALOGUE_DOWN", ZrSettings::CATEGORY_TUNABLE, 13u);
ZR_SETTING_UINT(g_uGuiMiDialogueRedInjury, "ZR_GUI_MI_DIALOGUE_RED_INJURY", ZrSettings::CATEGORY_TUNABLE, 14u);
ZR_SETTING_UINT(g_uGuiMiDialogueBlueInjury, "ZR_GUI_MI_DIALOGUE_BLUE_INJURY", ZrSettings::CATEGORY_TUNABLE, 15u);
ZR_SETTING_UINT(g_uGuiMiDialogueYellowInjury, "ZR_GUI_MI_DIALOGUE_YELLOW_INJURY", ZrSettings::CATEGORY_TUNABLE, 16u);
ZR_SETTING_UINT(g_uGuiMiDialogueMotivated, "ZR_GUI_MI_DIALOGUE_MOTIVATED", ZrSettings::CATEGORY_TUNABLE, 6u);
ZR_SETTING_UINT(g_uGuiMiIssueGreen, "ZR_GUI_MI_ISSUE_GREEN", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiIssueYellow, "ZR_GUI_MI_ISSUE_YELLOW", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiIssueRed, "ZR_GUI_MI_ISSUE_RED", ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uGuiMiIssueBlue, "ZR_GUI_MI_ISSUE_BLUE", ZrSettings::CATEGORY_TUNABLE, 4u);
ZR_SETTING_UINT(g_uGuiMiIssueBlueQuestionMark, "ZR_GUI_MI_ISSUE_BLUE_QUESTION_MARK", ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_UINT(g_uGuiMiHudMoodAngry, "ZR_GUI_MI_HUD_MOOD_ANGRY", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiHudMoodMotivated, "ZR_GUI_MI_HUD_MOOD_MOTIVATED", ZrSettings::CATEGORY_TUNABLE, 6u);
ZR_SETTING_UINT(g_uGuiMiHudMoodGreenExclamationMark, "ZR_GUI_MI_HUD_MOOD_GREEN_EXCLAMATION_MARK",
    ZrSettings::CATEGORY_TUNABLE, 10u);
ZR_SETTING_UINT(g_uGuiMiHudMoodYellowExclamationMark, "ZR_GUI_MI_HUD_MOOD_YELLOW_EXCLAMATION_MARK",
    ZrSettings::CATEGORY_TUNABLE, 11u);
ZR_SETTING_UINT(g_uGuiMiHudMoodRedExclamationMark, "ZR_GUI_MI_HUD_MOOD_RED_EXCLAMATION_MARK",
    ZrSettings::CATEGORY_TUNABLE, 12u);
ZR_SETTING_UINT(g_uGuiMiSkillUp, "ZR_GUI_MI_SKILL_UP", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiSkillDown, "ZR_GUI_MI_SKILL_DOWN", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiCommandBreakaway, "ZR_GUI_MI_COMMAND_BREAKAWAY", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiCommandBurst, "ZR_GUI_MI_COMMAND_BURST", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiCommandCallSetPlay, "ZR_GUI_MI_COMMAND_CALL_SET_PLAY", ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uGuiMiCommandCallBall, "ZR_GUI_MI_COMMAND_CALL_BALL", ZrSettings::CATEGORY_TUNABLE, 4u);
ZR_SETTING_UINT(g_uGuiMiCommandClear, "ZR_GUI_MI_COMMAND_CLEAR", ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_UINT(g_uGuiMiCommandForceAttack, "ZR_GUI_MI_COMMAND_FORCE_ATTACK", ZrSettings::CATEGORY_TUNABLE, 6u);
ZR_SETTING_UINT(g_uGuiMiCommandForceDefence, "ZR_GUI_MI_COMMAND_FORCE_DEFENCE", ZrSettings::CATEGORY_TUNABLE, 7u);
ZR_SETTING_UINT(g_uGuiMiCommandGoBack, "ZR_GUI_MI_COMMAND_GO_BACK", ZrSettings::CATEGORY_TUNABLE, 8u);
ZR_SETTING_UINT(g_uGuiMiCommandOpponentPenalty, "ZR_GUI_MI_COMMAND_OPPONENT_PENALTY", ZrSettings::CATEGORY_TUNABLE, 9u);
ZR_SETTING_UINT(g_uGuiMiCommandPosition, "ZR_GUI_MI_COMMAND_POSITION", ZrSettings::CATEGORY_TUNABLE, 10u);
ZR_SETTING_UINT(g_uGuiMiCommandMark, "ZR_GUI_MI_COMMAND_MARK", ZrSettings::CATEGORY_TUNABLE, 11u);
ZR_SETTING_UINT(g_uGuiMiCommandOffsideTrap, "ZR_GUI_MI_COMMAND_OFFSIDE_TRAP", ZrSettings::CATEGORY_TUNABLE, 12u);
ZR_SETTING_UINT(g_uGuiMiCommandPassBall, "ZR_GUI_MI_COMMAND_PASS_BALL", ZrSettings::CATEGORY_TUNABLE, 13u);
ZR_SETTING_UINT(g_uGuiMiCommandShoot, "ZR_GUI_MI_COMMAND_SHOOT", ZrSettings::CATEGORY_TUNABLE, 14u);
ZR_SETTING_UINT(g_uGuiMiCommandSitDown, "ZR_GUI_MI_COMMAND_SIT_DOWN", ZrSettings::CATEGORY_TUNABLE, 15u);
ZR_SETTING_UINT(g_uGuiMiCommandWarmUp, "ZR_GUI_MI_COMMAND_WARM_UP", ZrSettings::CATEGORY_TUNABLE, 16u);
ZR_SETTING_UINT(g_uGuiMiCommandWasteTime, "ZR_GUI_MI_COMMAND_WASTE_TIME", ZrSettings::CATEGORY_TUNABLE, 17u);
ZR_SETTING_UINT(g_uGuiMiCommandGo, "ZR_GUI_MI_COMMAND_GO", ZrSettings::CATEGORY_TUNABLE, 17u);
ZR_SETTING_UINT(g_uGuiMiCommandBack, "ZR_GUI_MI_COMMAND_BACK", ZrSettings::CATEGORY_TUNABLE, 19u);
ZR_SETTING_UINT(g_uGuiMiCommandEmpty, "ZR_GUI_MI_COMMAND_EMPTY", ZrSettings::CATEGORY_TUNABLE, 20u);
ZR_SETTING_UINT(g_uGuiMiLeftGreen, "ZR_GUI_MI_LEFT_GREEN", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiRightGreen, "ZR_GUI_MI_RIGHT_GREEN", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiLeftBlue, "ZR_GUI_MI_LEFT_BLUE", ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uGuiMiRightBlue, "ZR_GUI_MI_RIGHT_BLUE", ZrSettings::CATEGORY_TUNABLE, 4u);
ZR_SETTING_UINT(g_uGuiMiLeftYellow, "ZR_GUI_MI_LEFT_YELLOW", ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_UINT(g_uGuiMiRightYellow, "ZR_GUI_MI_RIGHT_YELLOW", ZrSettings::CATEGORY_TUNABLE, 6u);
ZR_SETTING_UINT(g_uGuiMiLeftRed, "ZR_GUI_MI_LEFT_RED", ZrSettings::CATEGORY_TUNABLE, 7u);
ZR_SETTING_UINT(g_uGuiMiRightRed, "ZR_GUI_MI_RIGHT_RED", ZrSettings::CATEGORY_TUNABLE, 8u);
ZR_SETTING_UINT(g_uGuiMiLowPriority, "ZR_GUI_MI_LOW_PRIORITY", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiNormalPriority, "ZR_GUI_MI_NORMAL_PRIORITY", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiHighPriority, "ZR_GUI_MI_HIGH_PRIORITY", ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uGuiMiArrowDefault, "ZR_GUI_MI_ARROW_DEFAULT", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiArrowAnimated, "ZR_GUI_MI_ARROW_ANIMATED", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiFeedbackMain, "ZR_GUI_MI_FEEDBACK_MAIN", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiFeedbackPressure, "ZR_GUI_MI_FEEDBACK_PRESSURE", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiFeedbackCompetitiveness, "ZR_GUI_MI_FEEDBACK_COMPETITIVENESS",
    ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiTrainingBackgroundDefault, "ZR_GUI_MI_TRAINING_BACKGROUND_DEFAULT",
    ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiTrainingBackgroundSelected, "ZR_GUI_MI_TRAINING_BACKGROUND_SELECTED",
    ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiActivitySupportersIcon, "ZR_GUI_MI_ACTIVITY_SUPPORTERS_ICON", ZrSettings::CATEGORY_TUNABLE, 7u);
ZR_SETTING_UINT(g_uGuiMiActivityJournalistIcon, "ZR_GUI_MI_ACTIVITY_JOURNALIST_ICON", ZrSettings::CATEGORY_TUNABLE, 8u);
ZR_SETTING_UINT(g_uGuiMiActivitySecretaryIcon, "ZR_GUI_MI_ACTIVITY_SECRETARY_ICON", ZrSettings::CATEGORY_TUNABLE, 9u);
ZR_SETTING_UINT(g_uGuiMiActivityPsychologistIcon, "ZR_GUI_MI_ACTIVITY_PSYCHOLOGIST_ICON",
    ZrSettings::CATEGORY_TUNABLE, 10u);
ZR_SETTING_UINT(g_uGuiMiActivityPresidentIcon, "ZR_GUI_MI_ACTIVITY_PRESIDENT_ICON", ZrSettings::CATEGORY_TUNABLE, 11u);
ZR_SETTING_UINT(g_uGuiMiActivityPhysiotherapyIcon, "ZR_GUI_MI_ACTIVITY_PHYSIOTHERAPY_ICON",
    ZrSettings::CATEGORY_TUNABLE, 12u);
ZR_SETTING_UINT(g_uGuiMiActivityCoachIcon, "ZR_GUI_MI_ACTIVITY_COACH_ICON", ZrSettings::CATEGORY_TUNABLE, 14u);
ZR_SETTING_UINT(g_uGuiMiActivityFitnessCoachIcon, "ZR_GUI_MI_ACTIVITY_FITNESS_COACH_ICON",
    ZrSettings::CATEGORY_TUNABLE, 15u);
ZR_SETTING_UINT(g_uGuiMiActivityAssistantManagerIcon, "ZR_GUI_MI_ACTIVITY_ASSISTANT_MANAGER_ICON",
    ZrSettings::CATEGORY_TUNABLE, 16u);
ZR_SETTING_UINT(g_uGuiMiActivitySecurityCheckpointIcon, "ZR_GUI_MI_ACTIVITY_SECURITY_CHECKPOINT_ICON",
    ZrSettings::CATEGORY_TUNABLE, 17u);
ZR_SETTING_UINT(g_uGuiMiActivityPressConferenceStart, "ZR_GUI_MI_ACTIVITY_PRESS_CONFERENCE_START",
    ZrSettings::CATEGORY_TUNABLE, 18u);
ZR_SETTING_UINT(g_uGuiMiActivityPressConferenceLocked, "ZR_GUI_MI_ACTIVITY_PRESS_CONFERENCE_LOCKED",
    ZrSettings::CATEGORY_TUNABLE, 19u);
ZR_SETTING_UINT(g_uGuiMiActivityFriendshipIcon, "ZR_GUI_MI_ACTIVITY_FRIENDSHIP_ICON",
    ZrSettings::CATEGORY_TUNABLE, 20u);
ZR_SETTING_UINT(g_uGuiMiActivityAttackingIcon, "ZR_GUI_MI_ACTIVITY_ATTACKING_ICON", ZrSettings::CATEGORY_TUNABLE, 22u);
ZR_SETTING_UINT(g_uGuiMiActivityCAttackIcon, "ZR_GUI_MI_ACTIVITY_C_ATTACK_ICON", ZrSettings::CATEGORY_TUNABLE, 23u);
ZR_SETTING_UINT(g_uGuiMiRadarRedArrowUp, "ZR_GUI_MI_RADAR_RED_ARROW_UP", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiRadarRedArrowUpRight, "ZR_GUI_MI_RADAR_RED_ARROW_UP_RIGHT", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiRadarRedArrowRight, "ZR_GUI_MI_RADAR_RED_ARROW_RIGHT", ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uGuiMiRadarRedArrowDownRight, "ZR_GUI_MI_RADAR_RED_ARROW_DOWN_RIGHT",
    ZrSettings::CATEGORY_TUNABLE, 4u);
ZR_SETTING_UINT(g_uGuiMiRadarRedArrowDown, "ZR_GUI_MI_RADAR_RED_ARROW_DOWN", ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_UINT(g_uGuiMiRadarRedArrowDownLeft, "ZR_GUI_MI_RADAR_RED_ARROW_DOWN_LEFT", ZrSettings::CATEGORY_TUNABLE, 6u);
ZR_SETTING_UINT(g_uGuiMiRadarRedArrowLeft, "ZR_GUI_MI_RADAR_RED_ARROW_LEFT", ZrSettings::CATEGORY_TUNABLE, 7u);
ZR_SETTING_UINT(g_uGuiMiRadarRedArrowUpLeft, "ZR_GUI_MI_RADAR_RED_ARROW_UP_LEFT", ZrSettings::CATEGORY_TUNABLE, 8u);
ZR_SETTING_UINT(g_uGuiMiRadarYellowArrowUp, "ZR_GUI_MI_RADAR_YELLOW_ARROW_UP", ZrSettings::CATEGORY_TUNABLE, 9u);
ZR_SETTING_UINT(g_uGuiMiRadarYellowArrowUpRight, "ZR_GUI_MI_RADAR_YELLOW_ARROW_UP_RIGHT",
    ZrSettings::CATEGORY_TUNABLE, 10u);
ZR_SETTING_UINT(g_uGuiMiRadarYellowArrowRight, "ZR_GUI_MI_RADAR_YELLOW_ARROW_RIGHT", ZrSettings::CATEGORY_TUNABLE, 11u);
ZR_SETTING_UINT(g_uGuiMiRadarYellowArrowDownRight, "ZR_GUI_MI_RADAR_YELLOW_ARROW_DOWN_RIGHT",
    ZrSettings::CATEGORY_TUNABLE, 12u);
ZR_SETTING_UINT(g_uGuiMiRadarYellowArrowDown, "ZR_GUI_MI_RADAR_YELLOW_ARROW_DOWN", ZrSettings::CATEGORY_TUNABLE, 13u);
ZR_SETTING_UINT(g_uGuiMiRadarYellowArrowDownLeft, "ZR_GUI_MI_RADAR_YELLOW_ARROW_DOWN_LEFT",
    ZrSettings::CATEGORY_TUNABLE, 14u);
ZR_SETTING_UINT(g_uGuiMiRadarYellowArrowLeft, "ZR_GUI_MI_RADAR_YELLOW_ARROW_LEFT", ZrSettings::CATEGORY_TUNABLE, 15u);
ZR_SETTING_UINT(g_uGuiMiRadarYellowArrowUpLeft, "ZR_GUI_MI_RADAR_YELLOW_ARROW_UP_LEFT",
    ZrSettings::CATEGORY_TUNABLE, 16u);
ZR_SETTING_UINT(g_uGuiMiRadarGreenArrowUp, "ZR_GUI_MI_RADAR_GREEN_ARROW_UP", ZrSettings::CATEGORY_TUNABLE, 17u);
ZR_SETTING_UINT(g_uGuiMiRadarGreenArrowUpRight, "ZR_GUI_MI_RADAR_GREEN_ARROW_UP_RIGHT",
    ZrSettings::CATEGORY_TUNABLE, 18u);
ZR_SETTING_UINT(g_uGuiMiRadarGreenArrowRight, "ZR_GUI_MI_RADAR_GREEN_ARROW_RIGHT", ZrSettings::CATEGORY_TUNABLE, 19u);
ZR_SETTING_UINT(g_uGuiMiRadarGreenArrowDownRight, "ZR_GUI_MI_RADAR_GREEN_ARROW_DOWN_RIGHT",
    ZrSettings::CATEGORY_TUNABLE, 20u);
ZR_SETTING_UINT(g_uGuiMiRadarGreenArrowDown, "ZR_GUI_MI_RADAR_GREEN_ARROW_DOWN", ZrSettings::CATEGORY_TUNABLE, 21u);
ZR_SETTING_UINT(g_uGuiMiRadarGreenArrowDownLeft, "ZR_GUI_MI_RADAR_GREEN_ARROW_DOWN_LEFT",
    ZrSettings::CATEGORY_TUNABLE, 22u);
ZR_SETTING_UINT(g_uGuiMiRadarGreenArrowLeft, "ZR_GUI_MI_RADAR_GREEN_ARROW_LEFT", ZrSettings::CATEGORY_TUNABLE, 23u);
ZR_SETTING_UINT(g_uGuiMiRadarGreenArrowUpLeft, "ZR_GUI_MI_RADAR_GREEN_ARROW_UP_LEFT",
    ZrSettings::CATEGORY_TUNABLE, 24u);
ZR_SETTING_UINT(g_uGuiMiRadarBlueArrowUp, "ZR_GUI_MI_RADAR_BLUE_ARROW_UP", ZrSettings::CATEGORY_TUNABLE, 25u);
ZR_SETTING_UINT(g_uGuiMiRadarBlueArrowUpRight, "ZR_GUI_MI_RADAR_BLUE_ARROW_UP_RIGHT",
    ZrSettings::CATEGORY_TUNABLE, 26u);
ZR_SETTING_UINT(g_uGuiMiRadarBlueArrowRight, "ZR_GUI_MI_RADAR_BLUE_ARROW_RIGHT", ZrSettings::CATEGORY_TUNABLE, 27u);
ZR_SETTING_UINT(g_uGuiMiRadarBlueArrowDownRight, "ZR_GUI_MI_RADAR_BLUE_ARROW_DOWN_RIGHT",
    ZrSettings::CATEGORY_TUNABLE, 28u);
ZR_SETTING_UINT(g_uGuiMiRadarBlueArrowDown, "ZR_GUI_MI_RADAR_BLUE_ARROW_DOWN", ZrSettings::CATEGORY_TUNABLE, 29u);
ZR_SETTING_UINT(g_uGuiMiRadarBlueArrowDownLeft, "ZR_GUI_MI_RADAR_BLUE_ARROW_DOWN_LEFT",
    ZrSettings::CATEGORY_TUNABLE, 30u);
ZR_SETTING_UINT(g_uGuiMiRadarBlueArrowLeft, "ZR_GUI_MI_RADAR_BLUE_ARROW_LEFT", ZrSettings::CATEGORY_TUNABLE, 31u);
ZR_SETTING_UINT(g_uGuiMiRadarBlueArrowUpLeft, "ZR_GUI_MI_RADAR_BLUE_ARROW_UP_LEFT", ZrSettings::CATEGORY_TUNABLE, 32u);
ZR_SETTING_UINT(g_uGuiMiRadarBlueQuestionArrowUp, "ZR_GUI_MI_RADAR_BLUE_QUESTION_ARROW_UP",
    ZrSettings::CATEGORY_TUNABLE, 33u);
ZR_SETTING_UINT(g_uGuiMiRadarBlueQuestionArrowUpRight, "ZR_GUI_MI_RADAR_BLUE_QUESTION_ARROW_UP_RIGHT",
    ZrSettings::CATEGORY_TUNABLE, 34u);
ZR_SETTING_UINT(g_uGuiMiRadarBlueQuestionArrowRight, "ZR_GUI_MI_RADAR_BLUE_QUESTION_ARROW_RIGHT",
    ZrSettings::CATEGORY_TUNABLE, 35u);
ZR_SETTING_UINT(g_uGuiMiRadarBlueQuestionArrowDownRight, "ZR_GUI_MI_RADAR_BLUE_QUESTION_ARROW_DOWN_RIGHT",
    ZrSettings::CATEGORY_TUNABLE, 36u);
ZR_SETTING_UINT(g_uGuiMiRadarBlueQuestionArrowDown, "ZR_GUI_MI_RADAR_BLUE_QUESTION_ARROW_DOWN",
    ZrSettings::CATEGORY_TUNABLE, 37u);
ZR_SETTING_UINT(g_uGuiMiRadarBlueQuestionArrowDownLeft, "ZR_GUI_MI_RADAR_BLUE_QUESTION_ARROW_DOWN_LEFT",
    ZrSettings::CATEGORY_TUNABLE, 38u);
ZR_SETTING_UINT(g_uGuiMiRadarBlueQuestionArrowLeft, "ZR_GUI_MI_RADAR_BLUE_QUESTION_ARROW_LEFT",
    ZrSettings::CATEGORY_TUNABLE, 39u);
ZR_SETTING_UINT(g_uGuiMiRadarBlueQuestionArrowUpLeft, "ZR_GUI_MI_RADAR_BLUE_QUESTION_ARROW_UP_LEFT",
    ZrSettings::CATEGORY_TUNABLE, 40u);
ZR_SETTING_UINT(g_uGuiMiRadarGoldArrowUp, "ZR_GUI_MI_RADAR_GOLD_ARROW_UP", ZrSettings::CATEGORY_TUNABLE, 41u);
ZR_SETTING_UINT(g_uGuiMiRadarGoldArrowUpRight, "ZR_GUI_MI_RADAR_GOLD_ARROW_UP_RIGHT",
    ZrSettings::CATEGORY_TUNABLE, 42u);
ZR_SETTING_UINT(g_uGuiMiRadarGoldArrowRight, "ZR_GUI_MI_RADAR_GOLD_ARROW_RIGHT", ZrSettings::CATEGORY_TUNABLE, 43u);
ZR_SETTING_UINT(g_uGuiMiRadarGoldArrowDownRight, "ZR_GUI_MI_RADAR_GOLD_ARROW_DOWN_RIGHT",
    ZrSettings::CATEGORY_TUNABLE, 44u);
ZR_SETTING_UINT(g_uGuiMiRadarGoldArrowDown, "ZR_GUI_MI_RADAR_GOLD_ARROW_DOWN", ZrSettings::CATEGORY_TUNABLE, 45u);
ZR_SETTING_UINT(g_uGuiMiRadarGoldArrowDownLeft, "ZR_GUI_MI_RADAR_GOLD_ARROW_DOWN_LEFT",
    ZrSettings::CATEGORY_TUNABLE, 46u);
ZR_SETTING_UINT(g_uGuiMiRadarGoldArrowLeft, "ZR_GUI_MI_RADAR_GOLD_ARROW_LEFT", ZrSettings::CATEGORY_TUNABLE, 47u);
ZR_SETTING_UINT(g_uGuiMiRadarGoldArrowUpLeft, "ZR_GUI_MI_RADAR_GOLD_ARROW_UP_LEFT", ZrSettings::CATEGORY_TUNABLE, 48u);
ZR_SETTING_UINT(g_uGuiMiRadarSilverArrowUp, "ZR_GUI_MI_RADAR_SILVER_ARROW_UP", ZrSettings::CATEGORY_TUNABLE, 49u);
ZR_SETTING_UINT(g_uGuiMiRadarSilverArrowUpRight, "ZR_GUI_MI_RADAR_SILVER_ARROW_UP_RIGHT",
    ZrSettings::CATEGORY_TUNABLE, 50u);
ZR_SETTING_UINT(g_uGuiMiRadarSilverArrowRight, "ZR_GUI_MI_RADAR_SILVER_ARROW_RIGHT", ZrSettings::CATEGORY_TUNABLE, 51u);
ZR_SETTING_UINT(g_uGuiMiRadarSilverArrowDownRight, "ZR_GUI_MI_RADAR_SILVER_ARROW_DOWN_RIGHT",
    ZrSettings::CATEGORY_TUNABLE, 52u);
ZR_SETTING_UINT(g_uGuiMiRadarSilverArrowDown, "ZR_GUI_MI_RADAR_SILVER_ARROW_DOWN", ZrSettings::CATEGORY_TUNABLE, 53u);
ZR_SETTING_UINT(g_uGuiMiRadarSilverArrowDownLeft, "ZR_GUI_MI_RADAR_SILVER_ARROW_DOWN_LEFT",
    ZrSettings::CATEGORY_TUNABLE, 54u);
ZR_SETTING_UINT(g_uGuiMiRadarSilverArrowLeft, "ZR_GUI_MI_RADAR_SILVER_ARROW_LEFT", ZrSettings::CATEGORY_TUNABLE, 55u);
ZR_SETTING_UINT(g_uGuiMiRadarSilverArrowUpLeft, "ZR_GUI_MI_RADAR_SILVER_ARROW_UP_LEFT",
    ZrSettings::CATEGORY_TUNABLE, 56u);

//-----------------------------------------------------------------------------
// The icons' timing (the settings of the club world's people, read by the icons only)
//-----------------------------------------------------------------------------

ZR_SETTING_FLOAT(g_fMoodEffectLength, "ZR_MOOD_EFFECT_LENGTH", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fSkillChangeEffectLength, "ZR_SKILL_CHANGE_EFFECT_LENGTH", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fViceChangeEffectLength, "ZR_VICE_CHANGE_EFFECT_LENGTH", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fMatchNameEffectLength, "ZR_MATCH_NAME_EFFECT_LENGTH", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fIssueEffectLength, "ZR_ISSUE_EFFECT_LENGTH", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fActivityBarLength, "ZR_ACTIVITY_BAR_LENGTH", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fGameIconFadeIn, "ZR_GAME_ICON_FADE_IN", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fGameIconFadeOut, "ZR_GAME_ICON_FADE_OUT", ZrSettings::CATEGORY_TUNABLE, 0.3f);
ZR_SETTING_FLOAT(g_fGameLabelFadeIn, "ZR_GAME_LABEL_FADE_IN", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fGameLabelFadeOut, "ZR_GAME_LABEL_FADE_OUT", ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fGameNameLabelFadeIn, "ZR_GAME_NAME_LABEL_FADE_IN", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fGameNameLabelFadeOut, "ZR_GAME_NAME_LABEL_FADE_OUT", ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fGameActivityBarFadeIn, "ZR_GAME_ACTIVITY_BAR_FADE_IN", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fGameActivityBarFadeOut, "ZR_GAME_ACTIVITY_BAR_FADE_OUT", ZrSettings::CATEGORY_TUNABLE, 0.4f);
ZR_SETTING_FLOAT(g_fGameNameLabelScale, "ZR_GAME_NAME_LABEL_SCALE", ZrSettings::CATEGORY_TUNABLE, 0.8f);
ZR_SETTING_FLOAT(g_fGamePlayerIconsFadeVerticalSpeed, "ZR_GAME_PLAYER_ICONS_FADE_VERTICAL_SPEED",
                 ZrSettings::CATEGORY_TUNABLE, 0.3f);
ZR_SETTING_FLOAT(g_fGamePlayericonZoffset, "ZR_GAME_PLAYERICON_ZOFFSET", ZrSettings::CATEGORY_TUNABLE, 0.8f);
ZR_SETTING_FLOAT(g_fGameIconTrainingZoffset, "ZR_GAME_ICON_TRAINING_ZOFFSET", ZrSettings::CATEGORY_TUNABLE, 0.3f);
ZR_SETTING_UINT(g_uGameRadarIconOffset, "ZR_GAME_RADAR_ICON_OFFSET", ZrSettings::CATEGORY_TUNABLE, 30u);
ZR_SETTING_FLOAT(g_fGameRadarNocornerRange, "ZR_GAME_RADAR_NOCORNER_RANGE", ZrSettings::CATEGORY_TUNABLE, 0.43f);
ZR_SETTING_FLOAT(g_fGameFilterRadarIconScale, "ZR_GAME_FILTER_RADAR_ICON_SCALE", ZrSettings::CATEGORY_TUNABLE, 0.05f);
ZR_SETTING_BOOL(g_bGameInstantFeedbackSlowMotionActivated, "ZR_GAME_INSTANT_FEEDBACK_SLOW_MOTION_ACTIVATED",
                ZrSettings::CATEGORY_TUNABLE, false);

// The match name label's role arrows; read only by the player icons, so registered here.
ZR_SETTING_UINT(g_uGuiMiPlayerNameArrowKeeper, "ZR_GUI_MI_PLAYER_NAME_ARROW_KEEPER", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiPlayerNameArrowDefender, "ZR_GUI_MI_PLAYER_NAME_ARROW_DEFENDER",
    ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiPlayerNameArrowMidfielder, "ZR_GUI_MI_PLAYER_NAME_ARROW_MIDFIELDER",
    ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uGuiMiPlayerNameArrowAttacker, "ZR_GUI_MI_PLAYER_NAME_ARROW_ATTACKER",
    ZrSettings::CATEGORY_TUNABLE, 4u);

namespace
{
using Icons = ZrGuiInterfacePlayerIcons;

// Per slot: display time, fade speeds, shown until removed (else the caller's choice), rising when not persistent,
// the vertical speed without rising, the height rule.
struct SlotTiming
{
    const f32* m_pDisplayTime;
    const f32* m_pFadeIn;
    const f32* m_pFadeOut;
    bool m_bAlwaysPersistent;
    bool m_bRisesUnlessPersistent;
    bool m_bSpeedWithoutRise;
    bool m_bHeightOffset;
};

const SlotTiming* TimingOf(u32 slot)
{
    static const SlotTiming timings[Icons::SLOT_COUNT] = {
        {&g_fSkillChangeEffectLength, &g_fGameIconFadeIn, &g_fGameIconFadeOut, true, false, true, true},
        {&g_fMoodEffectLength, &g_fGameIconFadeIn, &g_fGameIconFadeOut, true, false, true, false},
        {&g_fMoodEffectLength, &g_fGameIconFadeIn, &g_fGameIconFadeOut, false, true, false, false},
        {nullptr, nullptr, nullptr, false, false, false, false},
        {&g_fIssueEffectLength, &g_fGameLabelFadeIn, &g_fGameLabelFadeOut, false, false, false, false},
        {nullptr, nullptr, nullptr, false, false, false, false},
        {&g_fSkillChangeEffectLength, &g_fGameIconFadeIn, &g_fGameIconFadeOut, true, false, true, true},
        {&g_fIssueEffectLength, &g_fGameIconFadeIn, &g_fGameIconFadeOut, true, false, false, false},
        {&g_fMatchNameEffectLength, &g_fGameNameLabelFadeIn, &g_fGameNameLabelFadeOut, true, false, false, false},
        {nullptr, nullptr, nullptr, false, false, false, false},
        {&g_fSkillChangeEffectLength, &g_fGameIconFadeIn, &g_fGameIconFadeOut, false, true, false, true},
        {&g_fViceChangeEffectLength, &g_fGameIconFadeIn, &g_fGameIconFadeOut, false, true, false, true},
        {&g_fActivityBarLength, &g_fGameActivityBarFadeIn, &g_fGameActivityBarFadeOut, true, false, false, false},
        {&g_fSkillChangeEffectLength, &g_fGameIconFadeIn, &g_fGameIconFadeOut, true, false, true, true},
    };
    return slot < Icons::SLOT_COUNT && timings[slot].m_pDisplayTime ? &timings[slot] : nullptr;
}

// Six rows of eight frames (red, yellow, green, blue, gold, silver), filled from the radar settings on first use.
u32 RadarFrame(u32 row, u32 direction)
{
    static const char* const colours[6] = {"RED", "YELLOW", "GREEN", "BLUE", "GOLD", "SILVER"};
    static const char* const directions[8] = {"UP",   "UP_RIGHT",  "RIGHT", "DOWN_RIGHT",
                                              "DOWN", "DOWN_LEFT", "LEFT",  "UP_LEFT"};
    static u32 table[6][8];
    static bool filled = false;
    if (!filled) {
        for (u32 r = 0; r < 6; ++r)
            for (u32 d = 0; d < 8; ++d) {
                const std::string key = std::string("ZR_GUI_MI_RADAR_") + colours[r] + "_ARROW_" + directions[d];
                table[r][d] = ZrSettings::GetUintUnsafe(key.c_str());
            }
        filled = true;
    }
    return table[row][direction];
}
// The player data of a person's data component; null for anyone without player data.
const ZrPlayerData* IconPlayerOf(const ZrEntity* person)
{
    const auto* component = person ? static_cast<const ZrPlayerDataComponent*>(
                                         person->GetComponentByRtti(ZrPlayerDataComponent::GetStaticRtti()))
                                   : nullptr;
    return component && component->HasPlayer() ? &component->GetPlayerData() : nullptr;
}

template <class Widget> Widget* IconWidget(ZrGuiMovie* movie, const char* name)
{
    return movie ? ZrRttiKindCast<Widget>(movie->FindChildByName(ZrConstString8(name), true)) : nullptr;
}

ZrString16 IconDecimal(i32 value)
{
    ZrString16 text;
    text.FromUtf8(std::to_string(value).c_str());
    return text;
}

// A multi-icon of the slot's movie shows the frame; nothing without the movie or the widget.
void SetSlotFrame(const ZrGuiInterfacePlayerIcons::PlayerIconsData* data, u32 slot, const char* name, u32 frame)
{
    ZrGuiMovie* movie = data ? data->m_aMovies[slot].Get() : nullptr;
    auto* icon = movie ? ZrRttiKindCast<ZrGuiMultiIcon>(movie->FindChildByName(ZrConstString8(name), true)) : nullptr;
    if (icon)
        icon->SetIcon(i32(frame));
}

u32 SkillArrowFrame(i32 arrow)
{
    if (arrow == 0 || arrow == 1)
        return arrow == 0 ? g_uGuiMiSkillUp : g_uGuiMiSkillDown;
    return ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY");
}

} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfacePlayerIcons, "ZrGuiInterfacePlayerIcons", ZrGuiActivatorInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfacePlayerIcons, 6, nullptr)

ZrGuiInterfacePlayerIcons::ZrGuiInterfacePlayerIcons() = default;

ZrGuiInterfacePlayerIcons::~ZrGuiInterfacePlayerIcons()
{
    for (const std::unique_ptr<PlayerIconsData>& data : m_aData)
        for (const ZrRefPtr<ZrPlayerIconEntity>& icon : data->m_aIcons)
            if (icon) {
                icon->SetListener(nullptr);
                icon->SetOutOfScreenHandler(nullptr, nullptr);
            }
}

const char16_t* ZrGuiInterfacePlayerIcons::GetSlotLayout(u32 slot)
{
    static const char16_t* const LAYOUTS[SLOT_COUNT] = {
        u"Flash\\Gui\\Character\\ZrGuiPlayerActivity.xml",
        u"Flash\\Gui\\Character\\ZrGuiPlayerMoodIcon.xml",
        u"Flash\\Gui\\Character\\ZrGuiPlayerMoodIcon.xml",
        nullptr,
        u"Flash\\Gui\\Character\\ZrGuiCharacterLabelLight.xml",
        nullptr,
        u"Flash\\Gui\\Character\\ZrGuiPlayerFilters.xml",
        u"Flash\\Gui\\Character\\ZrGuiPlayerIssueIcon.xml",
        u"Flash\\Gui\\Character\\ZrGuiMatchPlayerName.xml",
        nullptr,
        u"Flash\\Gui\\Character\\ZrGuiPlayerActivity.xml",
        u"Flash\\Gui\\Character\\ZrGuiPlayerActivity.xml",
        u"Flash\\Gui\\Character\\ZrGuiPlayerActivity.xml",
        u"Flash\\Gui\\Character\\ZrGuiMatchIcons.xml",
    };
    return slot < SLOT_COUNT ? LAYOUTS[slot] : nullptr;
}

void ZrGuiInterfacePlayerIcons::ShowBorderMovie(ZrGuiMovie* movie, bool visible)
{
    if (ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr)
        if (flash->IsVisible() != visible)
            flash->SetVisible(visible);
}

void ZrGuiInterfacePlayerIcons::PlaceBorderMovie(ZrGuiMovie* movie, i32 x, i32 y, i32 width, i32 height) const
{
    ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr;
    if (!flash)
        return;
    i32 px, py, pw, ph, bw, bh;
    f32 alpha;
    u32 flags;
    flash->GetViewport(px, py, pw, ph, alpha, flags, bw, bh);
    const i32 w = width > 0 ? width : i32(flash->GetNativeWidth()), h = height > 0 ? height : i32(flash->GetNativeHeight());
    if (px == x && py == y && pw == w && ph == h && bw == m_iScreenWidth && bh == m_iScreenHeight)
        return;
    // The screen the arrows are placed on is the buffer; square pixels.
    flash->SetViewport(x, y, w, h, 1.0f, 0, m_iScreenWidth, m_iScreenHeight, 1.0f);
}

bool ZrGuiInterfacePlayerIcons::Initialise()
{
    m_pIconsActivity = m_pLevel ? m_pLevel->GetActivityByName(ZrString8("GuiIconsActivity")) : nullptr;
    return true;
}

void ZrGuiInterfacePlayerIcons::RemoveSlot(PlayerIconsData& data, u32 slot)
{
    if (ZrGuiMovie* movie = data.m_aMovies[slot].Get()) {
        if (slot == SLOT_ISSUE)
            if (auto* button = ZrRttiKindCast<ZrGuiButton>(movie->FindChildByName(ZrConstString8("issueButton"), true)))
                button->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK,
                                            ZrBind<&ZrGuiInterfacePlayerIcons::OnIssueClicked>(this));
        RemoveMovie(movie);
        data.m_aMovies[slot] = nullptr;
    }
    if (ZrPlayerIconEntity* icon = data.m_aIcons[slot].Get()) {
        icon->SetListener(nullptr);
        icon->SetOutOfScreenHandler(nullptr, nullptr);
        if (m_pIconsActivity && icon->GetActivity() == m_pIconsActivity)
            m_pIconsActivity->DetachEntity(icon);
        data.m_aIcons[slot] = nullptr;
    }
    data.m_uIconSlots &= ~(1u << slot);
}

void ZrGuiInterfacePlayerIcons::OnClose()
{
    for (const std::unique_ptr<PlayerIconsData>& data : m_aData) {
        for (u32 slot = 0; slot < SLOT_COUNT; ++slot)
            RemoveSlot(*data, slot);
        data->m_pRadarArrowsIcon = nullptr;
        for (ZrRefPtr<ZrGuiMovie>* border : {&data->m_kRadarArrows, &data->m_kRadarFilters})
            if (*border) {
                RemoveMovie(border->Get());
                *border = nullptr;
            }
    }
    m_pIconsActivity = nullptr;
    m_aData.clear();
    ZrGuiActivatorInterface::OnClose();
}

void ZrGuiInterfacePlayerIcons::OnIssueClicked(ZrGuiWidget* button, i32)
{
    if (!button || m_kIssueClicked.GetCount() == 0)
        return;
    for (const std::unique_ptr<PlayerIconsData>& data : m_aData) {
        ZrGuiMovie* movie = data->m_aMovies[SLOT_ISSUE].Get();
        if (movie && button->GetMovie() == movie) {
            m_kIssueClicked.InvokeEach(
                [](const ZrDelegate& d, void* person) {
                    reinterpret_cast<void (*)(void*, ZrEntity*)>(d.m_pFunction)(d.m_pObject,
                                                                                static_cast<ZrEntity*>(person));
                },
                data->m_pEntity);
            return;
        }
    }
}

ZrGuiInterfacePlayerIcons::PlayerIconsData* ZrGuiInterfacePlayerIcons::FindData(const ZrEntity* person)
{
    for (const std::unique_ptr<PlayerIconsData>& data : m_aData)
        if (data->m_pEntity == person)
            return data.get();
    return nullptr;
}

void ZrGuiInterfacePlayerIcons::ChooseVisibleSlot(PlayerIconsData& data)
{
    u32 bestKey = 2 * SLOT_COUNT, best = NO_SLOT;
    for (u32 i = 0; i < SLOT_COUNT; ++i) {
        const ZrPlayerIconEntity* icon = data.m_aIcons[i].Get();
        if (!icon || !icon->IsActive())
            continue;
        const u32 key = icon->IsPersistent() ? i + SLOT_COUNT : i;
        if (key < bestKey) {
            bestKey = key;
            best = i;
        }
    }
    if (best == NO_SLOT || best == SLOT_FILTER) {
        data.m_bRadarArrowsShown = false;
        ShowBorderMovie(data.m_kRadarArrows.Get(), false);
    }
    if (best != SLOT_FILTER) {
        data.m_bRadarFiltersShown = false;
        ShowBorderMovie(data.m_kRadarFilters.Get(), false);
    }
    data.m_uVisibleSlot = best;
    for (u32 i = 0; i < SLOT_COUNT; ++i) {
        ZrPlayerIconEntity* icon = data.m_aIcons[i].Get();
        if (!icon)
            continue;
        if (i == best) {
            if (icon->GetState() != ZrPlayerIconEntity::STATE_SHOWN)
                icon->SetState(ZrPlayerIconEntity::STATE_FADING_IN);
        } else if (icon->GetState() != ZrPlayerIconEntity::STATE_HIDDEN) {
            icon->SetState(ZrPlayerIconEntity::STATE_FADING_OUT);
        }
    }
}

void ZrGuiInterfacePlayerIcons::ArmIcon(ZrPlayerIconEntity* icon, u32 slot, bool persistent)
{
    const SlotTiming& timing = *TimingOf(slot);
    const bool kept = timing.m_bAlwaysPersistent || persistent;
    icon->SetDisplayTime(*timing.m_pDisplayTime);
    icon->SetPersistent(kept);
    const bool rises = timing.m_bRisesUnlessPersistent && !kept;
    icon->SetRising(rises);
    icon->SetVerticalSpeed(rises || timing.m_bSpeedWithoutRise ? g_fGamePlayerIconsFadeVerticalSpeed : 0.0f);
    icon->SetRise(0.0f);
    icon->SetActive(true);
    // The training height comes with the players' exercise state in the agents' planner.
    if (timing.m_bHeightOffset)
        icon->SetHeightOffset(g_fGamePlayericonZoffset);
}

ZrPlayerIconEntity* ZrGuiInterfacePlayerIcons::ShowSlot(ZrEntity* person, u32 slot, bool persistent)
{
    const SlotTiming* timing = TimingOf(slot);
    if (!person || !timing)
        return nullptr;
    PlayerIconsData* data = FindData(person);
    if (!data) {
        m_aData.push_back(std::make_unique<PlayerIconsData>());
        data = m_aData.back().get();
        data->m_pEntity = person;
    }
    ZrPlayerIconEntity* icon = data->m_aIcons[slot].Get();
    if (!icon) {
        data->m_aIcons[slot] = new ZrPlayerIconEntity();
        data->m_uIconSlots |= 1u << slot;
        icon = data->m_aIcons[slot].Get();
        icon->SetTarget(person);
        icon->SetOwnerData(data);
        icon->SetListener(this);
        icon->SetFadeSpeeds(*timing->m_pFadeIn, *timing->m_pFadeOut);
        if (slot == SLOT_MATCH_NAME)
            icon->SetScale(g_fGameNameLabelScale);
        // The slot's movie rides a pick model the icon carries; without a movie the icon still keeps its states.
        if (ZrGuiMovie* movie = LoadOnPickModel(ZrPath(GetSlotLayout(slot)), 1.0f)) {
            data->m_aMovies[slot] = movie;
            icon->SetSceneObject(m_kItems.back()->m_kModel.Get());
            ShowBorderMovie(movie, true);
            if (slot == SLOT_ISSUE)
                if (auto* button =
                        ZrRttiKindCast<ZrGuiButton>(movie->FindChildByName(ZrConstString8("issueButton"), true)))
                    button->AddButtonHandler(ZrGuiButton::EVENT_CLICK,
                                             ZrBind<&ZrGuiInterfacePlayerIcons::OnIssueClicked>(this));
        }
        // The grounds make their icons activity after the common interfaces open: looked up again until found.
        if (!m_pIconsActivity && m_pLevel)
            m_pIconsActivity = m_pLevel->GetActivityByName(ZrString8("GuiIconsActivity"));
        if (m_pIconsActivity)
            m_pIconsActivity->AttachEntity(icon);
    }
    ArmIcon(icon, slot, persistent);
    ChooseVisibleSlot(*data);
    return icon;
}

u32 ZrGuiInterfacePlayerIcons::GetVisibleIcon(const ZrEntity* person)
{
    const u32 empty = ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY");
    const PlayerIconsData* data = FindData(person);
    if (!data)
        return empty;
    const u32 slot = data->m_uVisibleSlot;
    ZrGuiMovie* movie = slot < SLOT_COUNT ? data->m_aMovies[slot].Get() : nullptr;
    switch (slot) {
    case SLOT_MOOD_READ: {
        auto* icon = movie ? ZrRttiKindCast<ZrGuiMultiIcon>(movie->FindChildByName(ZrConstString8("moodIcon"), true))
                           : nullptr;
        return icon ? u32(icon->GetCurrentIcon()) : empty;
    }
    case SLOT_FILTER: {
        if (!movie) {
            ZR_LOG_WARNING("%s", "ZrGuiInterfacePlayerIcons::GetVisibleIcon(): Filter icon is currently visible, but no "
                                 "corresponding movie object has been found.\n");
            return empty;
        }
        auto* icon = ZrRttiKindCast<ZrGuiMultiIcon>(movie->FindChildByName(ZrConstString8("IconsMultiIcon"), true));
        return icon ? u32(icon->GetCurrentIcon()) : empty;
    }
    case SLOT_ISSUE: {
        if (!movie) {
            ZR_LOG_WARNING("%s", "ZrGuiInterfacePlayerIcons::GetVisibleIcon(): Issue icon is currently visible, but no "
                                 "corresponding movie object has been found.\n");
            return empty;
        }
        auto* button = ZrRttiKindCast<ZrGuiIconButton>(movie->FindChildByName(ZrConstString8("issueButton"), true));
        // The cursor's issue frames stand where the activity's do, one row further.
        const u32 row = g_uGuiMiCursorFilterIssueGreenIcon - g_uGuiMiActivityFilterIssueGreenIcon;
        return button ? button->GetIconIndex() + row : empty;
    }
    default:
        return empty;
    }
}

ZrPlayerIconEntity* ZrGuiInterfacePlayerIcons::ShowIssueIcon(ZrEntity* person, i32 kind)
{
    PlayerIconsData* before = FindData(person);
    const bool created = !before || !before->m_aIcons[SLOT_ISSUE];
    ZrPlayerIconEntity* icon = ShowSlot(person, SLOT_ISSUE, true);
    if (!icon)
        return icon;
    PlayerIconsData* data = FindData(person);
    const u32 frames[] = {g_uGuiMiIssueRed, g_uGuiMiIssueYellow, g_uGuiMiIssueGreen, g_uGuiMiIssueBlue,
                          g_uGuiMiIssueBlueQuestionMark};
    ZrGuiMovie* movie = data->m_aMovies[SLOT_ISSUE].Get();
    ZrGuiObject* found = movie ? movie->FindChildByName(ZrConstString8("issueButton"), true) : nullptr;
    if (auto* button = found ? ZrRttiKindCast<ZrGuiIconButton>(found) : nullptr)
        button->SetIconIndex(kind >= 0 && kind < 5 ? frames[kind] : ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY"));
    if (!created)
        return icon;
    data->m_eIssueKind = kind;
    data->m_bHasRadarArrows = true;
    data->m_bRadarArrowsShown = false;
    if (!data->m_kRadarArrows) {
        data->m_kRadarArrows = LoadGuiFile(ZrPath(u"Flash\\Gui\\Character\\ZrGuiRadarArrows.xml"));
        ShowBorderMovie(data->m_kRadarArrows.Get(), false);
    }
    icon->SetOutOfScreenHandler(this, &ManageIssueOutOfScreen);
    return icon;
}

ZrPlayerIconEntity* ZrGuiInterfacePlayerIcons::ShowFilterIcon(ZrEntity* person, u32 frame)
{
    PlayerIconsData* before = FindData(person);
    const bool created = !before || !before->m_aIcons[SLOT_FILTER];
    ZrPlayerIconEntity* icon = ShowSlot(person, SLOT_FILTER, true);
    if (!icon)
        return icon;
    PlayerIconsData* data = FindData(person);
    SetSlotFrame(data, SLOT_FILTER, "IconsMultiIcon", frame);
    if (!created)
        return icon;
    data->m_bHasRadarFilters = true;
    data->m_bRadarFiltersShown = false;
    if (!data->m_kRadarFilters) {
        data->m_kRadarFilters = LoadGuiFile(ZrPath(u"Flash\\Gui\\Character\\ZrGuiPlayerRadarFilters.xml"));
        ShowBorderMovie(data->m_kRadarFilters.Get(), false);
    }
    icon->SetOutOfScreenHandler(this, &ManageFilterOutOfScreen);
    return icon;
}

ZrPlayerIconEntity* ZrGuiInterfacePlayerIcons::ShowMoodIcon(ZrEntity* person, i32 mood, bool persistent, i32 arrow)
{
    ZrPlayerIconEntity* icon = ShowSlot(person, SLOT_MOOD, persistent);
    if (icon) {
        SetSlotFrame(FindData(person), SLOT_MOOD, "moodIcon", MoodFrame(mood));
        SetSlotFrame(FindData(person), SLOT_MOOD, "ArrowMultiIcon", SkillArrowFrame(arrow));
    }
    return icon;
}

ZrPlayerIconEntity* ZrGuiInterfacePlayerIcons::ShowMoodChangeIcon(ZrEntity* person, bool increased, bool persistent)
{
    ZrPlayerIconEntity* icon = ShowSlot(person, SLOT_MOOD, persistent);
    if (icon) {
        SetSlotFrame(FindData(person), SLOT_MOOD, "moodIcon", increased ? g_uGuiMiDialogueUp : g_uGuiMiDialogueDown);
        SetSlotFrame(FindData(person), SLOT_MOOD, "ArrowMultiIcon", ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY"));
    }
    return icon;
}

ZrPlayerIconEntity* ZrGuiInterfacePlayerIcons::ShowInjuryIcon(ZrEntity* person, i32 severity)
{
    ZrPlayerIconEntity* icon = ShowSlot(person, SLOT_INJURY, true);
    if (icon) {
        const u32 frame = severity == 0   ? g_uGuiMiDialogueBlueInjury
                          : severity == 1 ? g_uGuiMiDialogueYellowInjury
                                          : g_uGuiMiDialogueRedInjury;
        SetSlotFrame(FindData(person), SLOT_INJURY, "moodIcon", frame);
    }
    return icon;
}

ZrPlayerIconEntity* ZrGuiInterfacePlayerIcons::ShowSkillChangeIcon(ZrEntity* person, i32 arrow, u32 frame,
                                                                   bool persistent)
{
    ZrPlayerIconEntity* icon = ShowSlot(person, SLOT_SKILL_CHANGE, persistent);
    if (icon) {
        SetSlotFrame(FindData(person), SLOT_SKILL_CHANGE, "IconsMultiIcon", frame);
        SetSlotFrame(FindData(person), SLOT_SKILL_CHANGE, "ArrowMultiIcon", SkillArrowFrame(arrow));
    }
    return icon;
}

ZrPlayerIconEntity* ZrGuiInterfacePlayerIcons::ShowDragFeedbackIcon(ZrEntity* person, u32 frame)
{
    ZrPlayerIconEntity* icon = ShowSlot(person, SLOT_DRAG_FEEDBACK, true);
    if (icon)
        SetSlotFrame(FindData(person), SLOT_DRAG_FEEDBACK, "IconsMultiIcon", frame);
    return icon;
}

ZrPlayerIconEntity* ZrGuiInterfacePlayerIcons::ShowActivityBar(ZrEntity* person, u32 frame, i32 number,
                                                               i32 percentage)
{
    ZrPlayerIconEntity* icon = ShowSlot(person, SLOT_ACTIVITY_BAR, true);
    PlayerIconsData* data = icon ? FindData(person) : nullptr;
    if (!data)
        return icon;
    ZrGuiMovie* movie = data->m_aMovies[SLOT_ACTIVITY_BAR].Get();
    const auto widget = [movie](const char* name) {
        return movie ? movie->FindChildByName(ZrConstString8(name), true) : nullptr;
    };
    if (percentage != data->m_iLastProgress) {
        data->m_iLastProgress = percentage;
        if (auto* progress = ZrRttiKindCast<ZrGuiStatusIndicator>(widget("progress")))
            progress->SetValueFraction(f32(percentage) / 100.0f);
    }
    if (f32(number) != data->m_fLastValue) {
        data->m_fLastValue = f32(number);
        if (auto* text = ZrRttiKindCast<ZrGuiLabel>(widget("text"))) {
            ZrString16 digits;
            digits.FromUtf8(std::to_string(number).c_str());
            text->SetText(digits);
        }
    }
    if (i32(frame) != data->m_iLastIcon) {
        data->m_iLastIcon = i32(frame);
        SetSlotFrame(data, SLOT_ACTIVITY_BAR, "IconsMultiIcon", frame);
    }
    return icon;
}

ZrPlayerIconEntity* ZrGuiInterfacePlayerIcons::ShowCharacterLabel(ZrEntity* person, bool persistent)
{
    PlayerIconsData* before = FindData(person);
    const bool created = !before || !before->m_aIcons[SLOT_LABEL];
    ZrPlayerIconEntity* icon = ShowSlot(person, SLOT_LABEL, persistent);
    const ZrPlayerData* player = icon && created ? IconPlayerOf(person) : nullptr;
    if (!player)
        return icon;
    ZrGuiMovie* movie = FindData(person)->m_aMovies[SLOT_LABEL].Get();
    auto* panel = IconWidget<ZrGuiWidget>(movie, "LabelPanel");
    const auto inPanel = [panel](const char* name) {
        return panel ? panel->FindChildByName(ZrConstString8(name), true) : nullptr;
    };
    if (auto* name = ZrRttiKindCast<ZrGuiLabel>(inPanel("playerName")))
        name->SetText(player->GetCompactName());
    const u32 role = player->GetFirstRole();
    const u32 symbols[] = {g_uGuiMiCharacterLabelRoleGoalkeeper, g_uGuiMiCharacterLabelRoleDefender,
                           g_uGuiMiCharacterLabelRoleMidfielder, g_uGuiMiCharacterLabelRoleAttacker};
    if (auto* symbol = ZrRttiKindCast<ZrGuiMultiIcon>(inPanel("roleSymbol")))
        symbol->SetIcon(i32(symbols[role % 4]));
    // The status shown is the player's energy, in percent; its integer part goes to the bar.
    const auto* component = static_cast<const ZrPlayerDataComponent*>(
        person->GetComponentByRtti(ZrPlayerDataComponent::GetStaticRtti()));
    if (auto* status = IconWidget<ZrGuiStatusIndicator>(movie, "statusIndicator"))
        status->SetFlashPropertyReal(ZrGuiStatusIndicator::PROPERTY_VALUE, f32(i32(component->GetEnergy())));
    if (auto* text = ZrRttiKindCast<ZrGuiLabel>(inPanel("roleLabel")))
        text->SetText(ZrPlayerData::GetRoleLabel(role));
    return icon;
}

ZrPlayerIconEntity* ZrGuiInterfacePlayerIcons::ShowViceChangeIcon(ZrEntity* person, i32 arrow, i32 vice,
                                                                  bool persistent, i32 number, i32 percentage,
                                                                  bool withBar)
{
    PlayerIconsData* before = FindData(person);
    const bool existed = before && before->m_aMovies[SLOT_VICE_CHANGE];
    ZrPlayerIconEntity* icon = ShowSlot(person, SLOT_VICE_CHANGE, persistent);
    if (!icon)
        return icon;
    PlayerIconsData* data = FindData(person);
    ZrGuiMovie* movie = data->m_aMovies[SLOT_VICE_CHANGE].Get();
    if (existed && withBar) {
        if (auto* progress = IconWidget<ZrGuiStatusIndicator>(movie, "progress")) {
            if (ZrFlashMovie* flash = movie->GetFlashMovie()) {
                ZrFlashValue colour;
                colour.SetString(ZrString16(u"Orange"));
                flash->Invoke(ZrConstString8("_root.ChangeIndicatorColor"), &colour, 1);
            }
            progress->SetValueFraction(f32(percentage) / 100.0f);
            progress->SetVisible(true);
        }
        if (auto* text = IconWidget<ZrGuiLabel>(movie, "text"))
            text->SetText(IconDecimal(number));
    }
    SetSlotFrame(data, SLOT_VICE_CHANGE, "ArrowMultiIcon", SkillArrowFrame(arrow));
    static const char* const viceKeys[] = {"ZR_GUI_MI_ACTIVITY_FOOD_ICON", "ZR_GUI_MI_ACTIVITY_ALCOHOL_ICON",
                                           "ZR_GUI_MI_ACTIVITY_SEX_ICON", "ZR_GUI_MI_ACTIVITY_PARTY_LIFE_ICON",
                                           "ZR_GUI_MI_ACTIVITY_GAMBLING_ICON", "ZR_GUI_MI_ACTIVITY_EGOTISM_ICON"};
    const u32 frame = vice >= 64 && vice <= 69 ? ZrSettings::GetUintUnsafe(viceKeys[vice - 64])
                                               : ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY");
    SetSlotFrame(data, SLOT_VICE_CHANGE, "IconsMultiIcon", frame);
    return icon;
}

ZrPlayerIconEntity* ZrGuiInterfacePlayerIcons::ShowMatchPlayerName(ZrEntity* person)
{
    ZrPlayerIconEntity* icon = ShowSlot(person, SLOT_MATCH_NAME, true);
    const ZrPlayerData* player = icon ? IconPlayerOf(person) : nullptr;
    if (!player)
        return icon;
    PlayerIconsData* data = FindData(person);
    ZrGuiMovie* movie = data->m_aMovies[SLOT_MATCH_NAME].Get();
    ZrString16 text = IconDecimal(i32(player->GetShirtNumber()));
    text.Append(u" ");
    const ZrString16 name = player->GetDisplayName();
    text.Append(name.CStr());
    for (const char* widget : {"playerName", "selectedPlayerName"})
        if (auto* label = IconWidget<ZrGuiLabel>(movie, widget))
            label->SetText(text);
    // The match's position component is not built yet: the line of the player's first role stands for its role.
    const u32 arrows[] = {g_uGuiMiPlayerNameArrowKeeper, g_uGuiMiPlayerNameArrowDefender,
                          g_uGuiMiPlayerNameArrowMidfielder, g_uGuiMiPlayerNameArrowAttacker};
    SetSlotFrame(data, SLOT_MATCH_NAME, "DownArrowMultiIcon", arrows[player->GetRoleLine(0)]);
    return icon;
}

bool ZrGuiInterfacePlayerIcons::SetMatchPlayerNameSelected(ZrEntity* person, bool selected)
{
    PlayerIconsData* data = FindData(person);
    auto* label = data ? IconWidget<ZrGuiLabel>(data->m_aMovies[SLOT_MATCH_NAME].Get(), "selectedPlayerName") : nullptr;
    if (!label) {
        ZR_LOG_WARNING("%s", "ZrGuiInterfacePlayerIcons::SetMatchPlayerNameSelected(): the person has no match name label\n");
        return false;
    }
    label->SetVisible(selected);
    return true;
}

ZrObject* ZrGuiInterfacePlayerIcons::GetPickedEntity()
{
    const u32 picked = GetPickedMovie();
    if (picked != 0)
        for (const std::unique_ptr<PlayerIconsData>& data : m_aData)
            for (u32 slot = 0; slot < SLOT_COUNT; ++slot)
                if (data->m_aMovies[slot] && data->m_aMovies[slot]->m_uObjectId == picked && data->m_aIcons[slot])
                    return data->m_aIcons[slot]->GetTarget();
    return ZrGuiActivatorInterface::GetPickedEntity();
}

void ZrGuiInterfacePlayerIcons::RemoveIcon(ZrEntity* person, u32 slot, bool fade)
{
    PlayerIconsData* data = FindData(person);
    ZrPlayerIconEntity* icon = data && slot < SLOT_COUNT ? data->m_aIcons[slot].Get() : nullptr;
    if (!icon)
        return;
    if (!fade) {
        icon->SetAlpha(0.0f);
        icon->SetState(ZrPlayerIconEntity::STATE_HIDDEN);
    } else if (icon->GetState() != ZrPlayerIconEntity::STATE_HIDDEN) {
        icon->SetState(ZrPlayerIconEntity::STATE_FADING_OUT);
    }
    icon->SetActive(false);
    ChooseVisibleSlot(*data);
}

void ZrGuiInterfacePlayerIcons::OnIconExpired(ZrPlayerIconEntity* icon)
{
    for (const std::unique_ptr<PlayerIconsData>& data : m_aData)
        for (u32 slot = 0; slot < SLOT_COUNT; ++slot)
            if (data->m_aIcons[slot].Get() == icon)
                RemoveIcon(data->m_pEntity, slot, true);
}

void ZrGuiInterfacePlayerIcons::OnIconAlphaChanged(ZrPlayerIconEntity* icon, f32 alpha)
{
    for (const std::unique_ptr<PlayerIconsData>& data : m_aData) {
        if (!ZrRttiKindCast<ZrPlayerBaseEntity>(data->m_pEntity))
            continue;
        for (u32 slot = 0; slot < SLOT_COUNT; ++slot) {
            if (data->m_aIcons[slot].Get() != icon)
                continue;
            if (ZrFlashMovie* flash = data->m_aMovies[slot] ? data->m_aMovies[slot]->GetFlashMovie() : nullptr) {
                ZrFlashValue value;
                value.SetNumber(alpha * 100.0f);
                flash->SetVariable(ZrConstString8("_root._alpha"), value);
            }
            return;
        }
    }
}

void ZrGuiInterfacePlayerIcons::Update()
{
    ZrGuiActivatorInterface::Update();
    const ZrGuiManager* manager = ZrGuiManager::Get();
    const f32 now = manager ? manager->GetGuiTime() : 0.0f;
    const f32 dt = m_fLastGuiTime >= 0.0f && now >= m_fLastGuiTime ? now - m_fLastGuiTime : 0.0f;
    m_fLastGuiTime = now;
    if (m_bPaused)
        return;
    AdvanceIcons(dt);
    PlaceIcons(m_pLevel ? m_pLevel->GetActiveCamera() : nullptr);
}

void ZrGuiInterfacePlayerIcons::PlaceIcons(const ZrCamera* camera)
{
    const EnCamera* engine = camera ? camera->GetEnCamera() : nullptr;
    // One facing for every icon: they all turn to the same camera.
    ZrMat3 facing;
    const bool faces = ZrIconUtilities::FacingRotation(camera, facing);
    for (size_t i = 0; i < m_aData.size(); ++i) {
        PlayerIconsData& data = *m_aData[i];
        if (!data.m_pEntity)
            continue;
        // The person's projection, centred on the screen with y upwards; behind the camera it is taken on the near
        // plane.
        bool projected = false;
        f32 px = 0.0f, py = 0.0f;
        // Read once: every icon of the person follows this point, his head where his AI knows it.
        const ZrVec3 at = ZrPersonAiComponent::HeadOrTranslation(data.m_pEntity);
        if (engine)
            projected = ZrPlayerIconEntity::ProjectToScreen(*engine, at, px, py);
        for (u32 slots = data.m_uIconSlots; slots != 0; slots &= slots - 1) {
            const u32 slot = u32(std::countr_zero(slots));
            ZrPlayerIconEntity* icon = data.m_aIcons[slot].Get();
            if (!icon || (!icon->IsShownSwitch() && !icon->IsAlwaysUpdating()))
                continue;
            if (faces && data.m_aMovies[slot]) {
                if (icon->GetTarget() == data.m_pEntity)
                    icon->Follow(facing, at);
                else
                    icon->Follow(facing);
            } else {
                icon->SetTranslation(icon->GetFloatPosition());
            }
            if (icon->HasOutOfScreenHandler() && engine)
                icon->ReportProjection(projected ? px : 0.0f, projected ? py : -2.0f);
        }
    }
}

void ZrGuiInterfacePlayerIcons::AdvanceIcons(f32 dt)
{
    // An icon's expiry may remove icons of its person: the slots are read again after each one.
    for (size_t i = 0; i < m_aData.size(); ++i)
        for (u32 slot = 0; slot < SLOT_COUNT; ++slot) {
            const u32 later = m_aData[i]->m_uIconSlots >> slot;
            if (later == 0)
                break;
            slot += u32(std::countr_zero(later));
            // An icon that may not show (its person away or in a vehicle) stands still unless it always updates.
            if (ZrPlayerIconEntity* icon = m_aData[i]->m_aIcons[slot].Get())
                if (icon->RefreshShown() || icon->IsAlwaysUpdating())
                    icon->Advance(dt);
        }
}

void ZrGuiInterfacePlayerIcons::SetPaused(bool paused)
{
    if (paused == m_bPaused)
        return;
    ++m_uPauseChanges;
    // The base pauses every slot movie (its items) and the border movies (its plain movies) and stores the flag.
    ZrGuiActivatorInterface::SetPaused(paused);
}

ZrPlayerIconEntity* ZrGuiInterfacePlayerIcons::ShowMatchCommandIcon(ZrEntity* person, const ZrString8& command)
{
    const auto* commands =
        m_pLevel ? static_cast<const ZrMatchCommandManager*>(
                       m_pLevel->GetComponentByRtti(ZrMatchCommandManager::GetStaticRtti()))
                 : nullptr;
    if (!commands || !person)
        return nullptr;
    ZrPlayerIconEntity* icon = ShowSlot(person, SLOT_MATCH_COMMAND, true);
    if (icon)
        SetSlotFrame(FindData(person), SLOT_MATCH_COMMAND, "MatchIcons", commands->GetCommandIconIndex(command));
    return icon;
}

bool ZrGuiInterfacePlayerIcons::ShowPlayerHint(ZrEntity* person)
{
    const auto* component = person ? static_cast<const ZrPlayerDataComponent*>(
                                         person->GetComponentByRtti(ZrPlayerDataComponent::GetStaticRtti()))
                                   : nullptr;
    if (!component || !component->HasPlayer())
        return false;
    const ZrPlayerData& player = component->GetPlayerData();
    char number[8];
    std::snprintf(number, sizeof(number), "%u", u32(player.GetShirtNumber()));
    ZrString16 text;
    text.FromUtf8(number);
    text.Append(u"  ");
    const ZrString16 name = player.GetDisplayName();
    text.Append(name.CStr());
    // The hint's three floats carry its colour.
    const ZrColor colour = ZrPlayerData::GetRoleHintColor(player.GetFirstRole());
    ZrRefPtr<ZrGuiHintText> hint(new ZrGuiHintText(text, ZrVec3(colour.GetR(), colour.GetG(), colour.GetB())));
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || !events->PostMessage(ZrEventMessage(&g_kEventGuiShowHintText, hint.Get()))) {
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
        return false;
    }
    return true;
}

void ZrGuiInterfacePlayerIcons::RemovePlayerHint()
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || !events->PostMessage(ZrEventMessage(&g_kEventGuiRemoveHintText, nullptr)))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

u32 ZrGuiInterfacePlayerIcons::MoodFrame(i32 mood)
{
    static const char* const keys[] = {"ZR_GUI_MI_DIALOGUE_DEPRESSED", "ZR_GUI_MI_DIALOGUE_SAD",
                                       "ZR_GUI_MI_DIALOGUE_UNMOTIVATED", "ZR_GUI_MI_DIALOGUE_NEUTRAL",
                                       "ZR_GUI_MI_DIALOGUE_SERENE", "ZR_GUI_MI_DIALOGUE_HAPPY",
                                       "ZR_GUI_MI_DIALOGUE_ENTHUSIASTIC", "ZR_GUI_MI_DIALOGUE_SERENE",
                                       "ZR_GUI_MI_DIALOGUE_ANGRY"};
    return mood >= 0 && mood < 9 ? ZrSettings::GetUintUnsafe(keys[mood]) : ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY");
}

//-----------------------------------------------------------------------------
// Border arrows
//-----------------------------------------------------------------------------

bool ZrGuiInterfacePlayerIcons::ComputeArrowDirection(f32 x, f32 y, u32& direction, f32& ix, f32& iy)
{
    const f32 yd = -y; // downwards
    const f32 range = g_fGameRadarNocornerRange;
    auto along = [range](f32 value, u32 straight, u32 negative, u32 positive) {
        return std::fabs(value) <= range ? straight : (value < 0.0f ? negative : positive);
    };
    // The edges in order; each only when the position lies beyond it. Parallel lines never meet.
    if (yd > 0.5f && yd != 0.0f) {
        ix = x * 0.5f / yd;
        iy = 0.5f;
        direction = along(ix, ARROW_DOWN, ARROW_DOWN_LEFT, ARROW_DOWN_RIGHT);
        return true;
    }
    if (yd < -0.5f && yd != 0.0f) {
        ix = x * -0.5f / yd;
        iy = -0.5f;
        direction = along(ix, ARROW_UP, ARROW_UP_LEFT, ARROW_UP_RIGHT);
        return true;
    }
    if (x < -0.5f && x != 0.0f) {
        ix = -0.5f;
        iy = yd * -0.5f / x;
        direction = along(iy, ARROW_LEFT, ARROW_UP_LEFT, ARROW_DOWN_LEFT);
        return true;
    }
    if (x > 0.5f && x != 0.0f) {
        ix = 0.5f;
        iy = yd * 0.5f / x;
        direction = along(iy, ARROW_RIGHT, ARROW_UP_RIGHT, ARROW_DOWN_RIGHT);
        return true;
    }
    return false;
}

u32 ZrGuiInterfacePlayerIcons::ArrowFrame(u32 direction, u32 visibleSlot, i32 issueKind)
{
    u32 row = 0;
    if (visibleSlot == SLOT_MOOD_READ || visibleSlot == SLOT_SKILL_CHANGE)
        row = 3;
    else if (visibleSlot == SLOT_ISSUE && issueKind >= 1 && issueKind <= 3)
        row = u32(issueKind);
    // Every column whose frame is the red one takes the row's: the red frames stand for the directions.
    const u32 red = RadarFrame(0, direction);
    for (u32 column = 0; column < 8; ++column)
        if (RadarFrame(0, column) == red)
            return RadarFrame(row, column);
    return red;
}

void ZrGuiInterfacePlayerIcons::ManageIssueOutOfScreen(void* owner, void* opaque, bool outOfScreen, f32 x, f32 y)
{
    auto* self = static_cast<ZrGuiInterfacePlayerIcons*>(owner);
    auto* data = static_cast<PlayerIconsData*>(opaque);
    if (!self || !data || !data->m_bHasRadarArrows)
        return;
    if (!outOfScreen) {
        data->m_bRadarArrowsShown = false;
        ShowBorderMovie(data->m_kRadarArrows.Get(), false);
        return;
    }
    data->m_bRadarArrowsShown = true;
    ShowBorderMovie(data->m_kRadarArrows.Get(), true);
    PlayerIconsData::ArrowInputs& last = data->m_kArrowInputs;
    if (last.m_bValid && last.m_fX == x && last.m_fY == y && last.m_uVisibleSlot == data->m_uVisibleSlot &&
        last.m_eIssueKind == data->m_eIssueKind && last.m_iScreenWidth == self->m_iScreenWidth &&
        last.m_iScreenHeight == self->m_iScreenHeight && last.m_pMovie == data->m_kRadarArrows.Get())
        return;
    last.m_bValid = false;
    u32 direction = 0;
    f32 ix = 0.0f, iy = 0.0f;
    if (!ComputeArrowDirection(x, y, direction, ix, iy)) {
        ZR_LOG_ERROR("%s", "ZrGuiInterfacePlayerIcons::ManageIssueOutOfScreen No intersection found on a out of screen "
                           "player\n");
        data->m_uArrowFrame = ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY");
        return;
    }
    data->m_uArrowFrame = ArrowFrame(direction, data->m_uVisibleSlot, data->m_eIssueKind);
    const i32 offset = i32(g_uGameRadarIconOffset);
    const i32 w = self->m_iScreenWidth - offset, h = self->m_iScreenHeight - offset;
    data->m_iArrowX = std::clamp(i32(std::trunc(f32(w) * ix)) + w / 2, 0, std::max(w, 0));
    data->m_iArrowY = std::clamp(i32(std::trunc(f32(h) * iy)) + h / 2, 0, std::max(h, 0));
    // The arrow's multi-icon is found once and told only of a new frame: the handler runs every frame.
    if (!data->m_pRadarArrowsIcon && data->m_kRadarArrows)
        data->m_pRadarArrowsIcon =
            ZrRttiKindCast<ZrGuiMultiIcon>(data->m_kRadarArrows->FindChildByName(ZrConstString8("radarArrows"), true));
    if (data->m_pRadarArrowsIcon && data->m_pRadarArrowsIcon->GetCurrentIcon() != i32(data->m_uArrowFrame))
        data->m_pRadarArrowsIcon->SetIcon(i32(data->m_uArrowFrame));
    self->PlaceBorderMovie(data->m_kRadarArrows.Get(), data->m_iArrowX, data->m_iArrowY, 0, 0);
    last = {x, y, data->m_uVisibleSlot, data->m_eIssueKind, self->m_iScreenWidth, self->m_iScreenHeight,
            data->m_kRadarArrows.Get(), data->m_pRadarArrowsIcon != nullptr};
}

void ZrGuiInterfacePlayerIcons::ManageFilterOutOfScreen(void* owner, void* opaque, bool outOfScreen, f32 x, f32 y)
{
    auto* self = static_cast<ZrGuiInterfacePlayerIcons*>(owner);
    auto* data = static_cast<PlayerIconsData*>(opaque);
    if (!self || !data || !data->m_bHasRadarFilters)
        return;
    data->m_bRadarFiltersShown = outOfScreen;
    ShowBorderMovie(data->m_kRadarFilters.Get(), outOfScreen);
    if (!outOfScreen)
        return;
    const i32 width = self->m_iScreenWidth, height = self->m_iScreenHeight;
    const i32 size = i32(std::trunc(f32(height) * g_fGameFilterRadarIconScale));
    const f32 cx = std::clamp(x, -0.5f, 0.5f), cy = std::clamp(-y, -0.5f, 0.5f);
    i32 px = i32(std::trunc(f32(width / 2) + f32(width) * cx));
    i32 py = i32(std::trunc(f32(height / 2) + f32(height) * cy));
    if (px == width)
        px -= size;
    if (py == height)
        py -= size;
    data->m_iArrowX = px;
    data->m_iArrowY = py;
    self->PlaceBorderMovie(data->m_kRadarFilters.Get(), px, py, size, size);
}
