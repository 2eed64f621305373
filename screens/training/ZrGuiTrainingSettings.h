// ZrGuiTrainingSettings: the settings, input triggers and constant lists declared with the training screens; the
// readers of this folder reach the variables, other code the keys by name.
#pragma once

#include "app/ZrInputTrigger.h"
#include "core/ZrColor.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"

extern u32 g_uGuiMiTrainingWhitePlayerSymbol;
extern u32 g_uGuiMiTrainingGreenPlayerSymbol;
extern u32 g_uGuiMiTrainingWhiteKeeperSymbol;
extern u32 g_uGuiMiTrainingGreenKeeperSymbol;
extern u32 g_uGuiMiTrainingTeamWorkIcon;
extern u32 g_uGuiMiTrainingGreenTeamWorkIcon;
extern u32 g_uGuiMiTrainingTacklingIcon;
extern u32 g_uGuiMiTrainingGreenTacklingIcon;
extern u32 g_uGuiMiTrainingStrengthIcon;
extern u32 g_uGuiMiTrainingGreenStrengthIcon;
extern u32 g_uGuiMiTrainingStaminaIcon;
extern u32 g_uGuiMiTrainingGreenStaminaIcon;
extern u32 g_uGuiMiTrainingSpeedLadderIcon;
extern u32 g_uGuiMiTrainingGreenSpeedLadderIcon;
extern u32 g_uGuiMiTrainingSetPiecesIcon;
extern u32 g_uGuiMiTrainingGreenSetPiecesIcon;
extern u32 g_uGuiMiTrainingPunishmentsIcon;
extern u32 g_uGuiMiTrainingGreenPunishmentsIcon;
extern u32 g_uGuiMiTrainingPressingIcon;
extern u32 g_uGuiMiTrainingGreenPressingIcon;
extern u32 g_uGuiMiTrainingPositioningIcon;
extern u32 g_uGuiMiTrainingGreenPositioningIcon;
extern u32 g_uGuiMiTrainingPassingIcon;
extern u32 g_uGuiMiTrainingGreenPassingIcon;
extern u32 g_uGuiMiTrainingNaturalFitnessIcon;
extern u32 g_uGuiMiTrainingGreenNaturalFitnessIcon;
extern u32 g_uGuiMiTrainingMentalityIcon;
extern u32 g_uGuiMiTrainingGreenMentalityIcon;
extern u32 g_uGuiMiTrainingMatchIcon;
extern u32 g_uGuiMiTrainingGreenMatchIcon;
extern u32 g_uGuiMiTrainingMarkingIcon;
extern u32 g_uGuiMiTrainingGreenMarkingIcon;
extern u32 g_uGuiMiTrainingLeadershipIcon;
extern u32 g_uGuiMiTrainingGreenLeadershipIcon;
extern u32 g_uGuiMiTrainingFormationIcon;
extern u32 g_uGuiMiTrainingGreenFormationIcon;
extern u32 g_uGuiMiTrainingFinishingIcon;
extern u32 g_uGuiMiTrainingGreenFinishingIcon;
extern u32 g_uGuiMiTrainingEnergyIcon;
extern u32 g_uGuiMiTrainingGreenEnergyIcon;
extern u32 g_uGuiMiTrainingDribblingIcon;
extern u32 g_uGuiMiTrainingGreenDribblingIcon;
extern u32 g_uGuiMiTrainingDeterminationIcon;
extern u32 g_uGuiMiTrainingGreenDeterminationIcon;
extern u32 g_uGuiMiTrainingCreativityIcon;
extern u32 g_uGuiMiTrainingGreenCreativityIcon;
extern u32 g_uGuiMiTrainingCAttackIcon;
extern u32 g_uGuiMiTrainingGreenCAttackIcon;
extern u32 g_uGuiMiTrainingAttackingIcon;
extern u32 g_uGuiMiTrainingGreenAttackingIcon;
extern u32 g_uGuiMiTrainingAerialSkillsIcon;
extern u32 g_uGuiMiTrainingGreenAerialSkillsIcon;
extern u32 g_uGuiMiTrainingSexIcon;
extern u32 g_uGuiMiTrainingGreenSexIcon;
extern u32 g_uGuiMiTrainingPartyLifeIcon;
extern u32 g_uGuiMiTrainingGreenPartyLifeIcon;
extern u32 g_uGuiMiTrainingEgotismIcon;
extern u32 g_uGuiMiTrainingGreenEgotismIcon;
extern u32 g_uGuiMiTrainingFoodIcon;
extern u32 g_uGuiMiTrainingGreenFoodIcon;
extern u32 g_uGuiMiTrainingAlcoholIcon;
extern u32 g_uGuiMiTrainingGreenAlcoholIcon;
extern u32 g_uGuiMiTrainingGamblingIcon;
extern u32 g_uGuiMiTrainingGreenGamblingIcon;
extern u32 g_uGuiMiTrainingInjuryIcon;
extern u32 g_uGuiMiTrainingGreenInjuryIcon;
extern u32 g_uGuiMiActivityAllSkillsIcon;
extern u32 g_uGuiMiActivityInjuryIcon;
extern u32 g_uGuiMiActivityTrainingMaxAerialAbility;
extern u32 g_uGuiMiActivityTrainingMaxCreativity;
extern u32 g_uGuiMiActivityTrainingMaxDetermination;
extern u32 g_uGuiMiActivityTrainingMaxDribbling;
extern u32 g_uGuiMiActivityTrainingMaxFinishing;
extern u32 g_uGuiMiActivityTrainingMaxSetPieces;
extern u32 g_uGuiMiActivityTrainingMaxLeadership;
extern u32 g_uGuiMiActivityTrainingMaxMarking;
extern u32 g_uGuiMiActivityTrainingMaxNaturalFitness;
extern u32 g_uGuiMiActivityTrainingMaxPassing;
extern u32 g_uGuiMiActivityTrainingMaxPositioning;
extern u32 g_uGuiMiActivityTrainingMaxSpeed;
extern u32 g_uGuiMiActivityTrainingMaxStamina;
extern u32 g_uGuiMiActivityTrainingMaxStrength;
extern u32 g_uGuiMiActivityTrainingMaxTeamWork;
extern u32 g_uGuiMiActivityTrainingMaxHandling;
extern u32 g_uGuiMiTrainingCounterWhite;
extern u32 g_uGuiMiTrainingCounterRed;
extern u32 g_uGuiMiTrainingCounterSelected;
extern u32 g_uGuiTipsActivityPriority;
extern f32 g_fGuiTrainingTipsZOffset;
extern f32 g_fGameTrainingtipsFillingTime;
extern f32 g_fGameTrainingtipsStartValue;
extern u32 g_uGuiMiTrainingTime;
extern u32 g_uGuiMiFreeTime;
extern u32 g_uGuiMiFeetRight;
extern u32 g_uGuiMiFeetLeft;
extern u32 g_uGuiMiFeetAmbidexter;
extern u32 g_uGuiMiAttributesUpgrade;
extern u32 g_uGuiMiAttributesDowngrade;
extern u32 g_uGuiMiAttributesWhiteUpgrade;
extern u32 g_uGuiMiAttributesWhiteDowngrade;
extern ZrColor g_kColourTrainingSelect;
extern ZrColor g_kColourTrainingDelete;
extern ZrColor g_kColourTrainingSuggestion;
extern ZrConstString8 g_kGuiEraseBox;
extern ZrConstString8 g_kGuiMoveBox;
extern ZrConstString8 g_kGuiPlaceBox;
extern ZrConstString16 g_kGuiTextBuildingTraining;
extern ZrConstString16 g_kGuiTextClinicActivities;
extern f32 g_fTrainingExerciseGuiZOffset;
extern f32 g_fGameDefaultInteractionDistance;
extern f32 g_fGameInteractionPositionMaxZDistance;

extern ZrInputTriggerName g_kTrainingTriggerSelect;
extern ZrInputTriggerName g_kTrainingTriggerPadA;
extern ZrInputTriggerName g_kTrainingTriggerPadB;
extern ZrInputTriggerName g_kTrainingTriggerPadY;
extern ZrInputTriggerName g_kTrainingTriggerPadR1;
extern ZrInputTriggerName g_kTrainingTriggerPadR2;
extern ZrInputTriggerName g_kTrainingTriggerPadL1;
extern ZrInputTriggerName g_kTrainingTriggerPadL2;
extern ZrInputTriggerName g_kTrainingTriggerMenuUp;
extern ZrInputTriggerName g_kTrainingTriggerMenuDown;
extern ZrInputTriggerName g_kTrainingTriggerMenuLeft;
extern ZrInputTriggerName g_kTrainingTriggerForceCloseMenu;
extern ZrInputTriggerName g_kTrainingTriggerGameToggleMoodIcon;
extern ZrInputTriggerName g_kTrainingTriggerGameToggleTrainingDesiresIcon;
extern ZrInputTriggerName g_kTrainingTriggerGameToggleVicesDesiresIcon;
extern ZrInputTriggerName g_kTrainingTriggerMouseLeftDoubleClick;
extern ZrInputTriggerName g_kTrainingTriggerMouseRightDoubleClick;
extern ZrInputTriggerName g_kTrainingTriggerMouseLeftClick;

// The input device setting names the joypad.
bool ZrTrainingIsJoypadInput();

constexpr u32 ZR_TRAINING_TRIGGER_COUNT = 18;
// The triggers' names, in the order they are declared.
extern const char* const g_apTrainingTriggerNames[ZR_TRAINING_TRIGGER_COUNT];
constexpr u32 ZR_TRAINING_BUILDING_INTERFACE_COUNT = 4;
// The building interfaces the training tips know: gym, clinic, locker room, physiotherapist.
extern const char16_t* const g_apTrainingBuildingInterfaces[ZR_TRAINING_BUILDING_INTERFACE_COUNT];
