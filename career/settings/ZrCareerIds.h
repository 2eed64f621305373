// ZrCareerIds: labels, constant texts, trigger names and task-state texts of the career code.
// Built once during static initialisation; readers compare labels, never texts.
#pragma once

#include "app/ZrInputTrigger.h"
#include "core/ZrLabel.h"
#include "core/ZrString.h"

//-----------------------------------------------------------------------------
// People groups and the animation conditions of the players
//-----------------------------------------------------------------------------
extern ZrLabel8 g_kLabelMen;
extern ZrLabel8 g_kLabelWomen;
extern ZrLabel8 g_kLabelKids;
extern ZrLabel8 g_kLabelNormal;
extern ZrLabel8 g_kLabelDrunk;
extern ZrLabel8 g_kLabelSneaky;
extern ZrLabel8 g_kLabelStomachache;
extern ZrLabel8 g_kLabelCongaline;
extern ZrLabel8 g_kLabelExhausted;
extern ZrLabel8 g_kLabelInjuryLightIll;
extern ZrLabel8 g_kLabelInjuryHardIll;
extern ZrLabel8 g_kLabelInjuryLightHead;
extern ZrLabel8 g_kLabelInjuryHardHead;
extern ZrLabel8 g_kLabelInjuryLightNeck;
extern ZrLabel8 g_kLabelInjuryHardNeck;
extern ZrLabel8 g_kLabelInjuryLightBack;
extern ZrLabel8 g_kLabelInjuryHardBack;
extern ZrLabel8 g_kLabelInjuryLightArmLeft;
extern ZrLabel8 g_kLabelInjuryHardArmLeft;
extern ZrLabel8 g_kLabelInjuryLightHandLeft;
extern ZrLabel8 g_kLabelInjuryHardHandLeft;
extern ZrLabel8 g_kLabelInjuryLightLegLeft;
extern ZrLabel8 g_kLabelInjuryHardLegLeft;
extern ZrLabel8 g_kLabelInjuryLightFootLeft;
extern ZrLabel8 g_kLabelInjuryHardFootLeft;
extern ZrLabel8 g_kLabelInjuryLightArmRight;
extern ZrLabel8 g_kLabelInjuryHardArmRight;
extern ZrLabel8 g_kLabelInjuryLightHandRight;
extern ZrLabel8 g_kLabelInjuryHardHandRight;
extern ZrLabel8 g_kLabelInjuryLightLegRight;
extern ZrLabel8 g_kLabelInjuryHardLegRight;
extern ZrLabel8 g_kLabelInjuryLightFootRight;
extern ZrLabel8 g_kLabelInjuryHardFootRight;
extern ZrLabel8 g_kLabelInjuryLightArm;
extern ZrLabel8 g_kLabelInjuryHardArm;
extern ZrLabel8 g_kLabelInjuryLightHand;
extern ZrLabel8 g_kLabelInjuryHardHand;
extern ZrLabel8 g_kLabelInjuryLightLeg;
extern ZrLabel8 g_kLabelInjuryHardLeg;
extern ZrLabel8 g_kLabelInjuryLightFoot;
extern ZrLabel8 g_kLabelInjuryHardFoot;
//-----------------------------------------------------------------------------
// Passing exercise events
//-----------------------------------------------------------------------------
extern ZrLabel8 g_kLabelPassingEventPassDone;
extern ZrLabel8 g_kLabelPassingEventBallReceived;
extern ZrLabel8 g_kLabelPassingEventBallIntercepted;
extern ZrLabel8 g_kLabelPassingEventCriticalFailure;
extern ZrLabel8 g_kLabelPassingEventCallPass;
//-----------------------------------------------------------------------------
// Journalists and coach: task states; bench exercise
//-----------------------------------------------------------------------------
extern ZrLabel8 g_kLabelBenchexercise;
//-----------------------------------------------------------------------------
// Drag and drop
//-----------------------------------------------------------------------------
extern ZrInputTriggerName g_kTriggerDragAndDropSecondaryContext;
extern ZrLabel8 g_kLabelCollidable;
extern ZrLabel8 g_kLabelDragAndDropModeArea;
extern ZrLabel8 g_kLabelDragAndDropModeNone;
extern ZrLabel8 g_kLabelDragAndDropModeSingle;
extern ZrLabel8 g_kLabelDragAndDropModeSingleSecondary;
extern ZrLabel8 g_kLabelGroundHeight;
extern ZrLabel8 g_kLabelHotSpot;
//-----------------------------------------------------------------------------
// Supporters
//-----------------------------------------------------------------------------
extern const ZrConstString8 g_kText8CollidableTier;
extern ZrLabel8 g_kLabelTribune;
extern ZrLabel8 g_kLabelCollisionPoint;
extern ZrLabel8 g_kLabelInStand;
extern ZrLabel8 g_kLabelStartSupporterStandTeamReaction;
extern ZrLabel8 g_kLabelStartSupporterStandPlayerReaction;
extern ZrLabel8 g_kLabelStopSupporterStandReaction;
//-----------------------------------------------------------------------------
// Referee: constant texts and task states
//-----------------------------------------------------------------------------
extern const ZrConstString8 g_kText8RefereeStart;
extern const ZrConstString8 g_kText8RefereeEnd;
extern const ZrConstString8 g_kText8RefereeHalf;
extern const ZrConstString8 g_kText8RefereeLoud;
extern const ZrConstString8 g_kText8RefereeSoft;
//-----------------------------------------------------------------------------
// Building activities
//-----------------------------------------------------------------------------
extern ZrLabel8 g_kLabelCasinoActivityDefault;
extern ZrLabel8 g_kLabelCasinoActivityMeetTheManager;
extern ZrLabel8 g_kLabelCasinoActivityMeetThePlayer;
extern ZrLabel8 g_kLabelFanClubActivityDefault;
extern ZrLabel8 g_kLabelFanClubActivityMeetThePlayer;
extern ZrLabel8 g_kLabelFanClubActivityMeetTheManager;
extern ZrLabel8 g_kLabelDiscoActivityDefault;
extern ZrLabel8 g_kLabelDiscoActivityChocolate;
extern ZrLabel8 g_kLabelDiscoActivityPoleDance;
extern ZrLabel8 g_kLabelRestaurantActivityDefault;
extern ZrLabel8 g_kLabelRestaurantActivityBrazilian;
extern ZrLabel8 g_kLabelRestaurantActivityWine;
extern ZrLabel8 g_kLabelPubActivityDefault;
extern ZrLabel8 g_kLabelPubActivityPoker;
extern ZrLabel8 g_kLabelPubActivitySingles;
extern ZrLabel8 g_kLabelRadioActivityDefault;
extern ZrLabel8 g_kLabelRadioActivityMeetThePlayer;
extern ZrLabel8 g_kLabelCasino;
extern ZrLabel8 g_kLabelFanClub;
extern ZrLabel8 g_kLabelDisco;
extern ZrLabel8 g_kLabelRestaurant;
extern ZrLabel8 g_kLabelPub;
extern ZrLabel8 g_kLabelRadio;
//-----------------------------------------------------------------------------
// Skills
//-----------------------------------------------------------------------------
extern const ZrConstString16 g_akTextSkillIncrease[16];
extern const ZrConstString16 g_akTextSkillDecrease[16];
extern const ZrConstString8 g_akTextSkillGuiKeys[16];
//-----------------------------------------------------------------------------
// Shots and goalkeeping exercises
//-----------------------------------------------------------------------------
extern ZrLabel8 g_kLabelTakeShot;
extern ZrLabel8 g_kLabelGoalkeeping;
extern ZrLabel8 g_kLabelShotEventShotDone;
extern ZrLabel8 g_kLabelShotEventPassDone;
extern ZrLabel8 g_kLabelShotEventCoachBallReceived;
extern ZrLabel8 g_kLabelShotEventCoachPassDone;
extern ZrLabel8 g_kLabelShotEventSlalomDone;
//-----------------------------------------------------------------------------
// Training machines
//-----------------------------------------------------------------------------
extern ZrLabel8 g_kLabelCharacterAnimation;
extern ZrLabel8 g_kLabelGetOnMachineAnimation;
extern ZrLabel8 g_kLabelGetOffMachineAnimation;
extern ZrLabel8 g_kLabelObjectAnimation;
extern ZrLabel8 g_kLabelInjuryAnimation;
extern ZrLabel8 g_kLabelRunWhenReady;
extern ZrLabel8 g_kLabelLight;
extern ZrLabel8 g_kLabelMedium;
extern ZrLabel8 g_kLabelHard;
//-----------------------------------------------------------------------------
// Dialogues and pitch quality
//-----------------------------------------------------------------------------
extern ZrLabel8 g_kLabelAccepted;
extern ZrLabel8 g_kLabelTryDialogue;
extern ZrLabel8 g_kLabelPlayerUnderDialogueControlBehaviour;
extern const ZrConstString8 g_akTextPitchQuality[3];
//-----------------------------------------------------------------------------
// Slalom moves
//-----------------------------------------------------------------------------
extern ZrLabel8 g_kLabelBackDragLeft;
extern ZrLabel8 g_kLabelBackDragRight;
extern ZrLabel8 g_kLabelScissorsLeft;
extern ZrLabel8 g_kLabelScissorsRight;
extern ZrLabel8 g_kLabelDoubleScissorsLeft;
extern ZrLabel8 g_kLabelDoubleScissorsRight;
extern ZrLabel8 g_kLabelTrainingslalom;
//-----------------------------------------------------------------------------
// Tactics lesson and stadium lockers
//-----------------------------------------------------------------------------
extern ZrLabel8 g_kLabelGetattention;
extern ZrLabel8 g_kLabelExplaintactics;
extern ZrLabel8 g_kLabelExplainmotivation;
extern ZrLabel8 g_kLabelExplaincreativity;
extern ZrLabel8 g_kLabelEmptyRoom;
extern ZrLabel8 g_kLabelTrainingtacticallesson;
extern ZrLabel8 g_kLabelLockersRoom;
extern ZrLabel8 g_kLabelTacticsBoard;
extern const ZrConstString8 g_kText8DBip01Ground;
extern ZrLabel8 g_kLabelStadiumLockersSceneActivated;
extern ZrLabel8 g_kLabelStadiumLockersSceneDeactivated;
extern ZrLabel8 g_kLabelStadiumLockersSceneStart;
extern ZrLabel8 g_kLabelStadiumLockersSceneEnd;
extern ZrLabel8 g_kLabelStandup;
extern ZrLabel8 g_kLabelAttitudechange;
extern ZrLabel8 g_kLabelPlayers;
//-----------------------------------------------------------------------------
// Free kicks, injuries and energy
//-----------------------------------------------------------------------------
extern ZrLabel8 g_kLabelTaker;
extern ZrLabel8 g_kLabelPlayerInjured;
extern ZrLabel8 g_kLabelPlayerInjuredAtNight;
extern const ZrConstString16 g_kText16EnergyZero;
extern ZrLabel8 g_kLabelPlayerNoEnergy;

//-----------------------------------------------------------------------------
// Task-state texts: the states (text and method) are built with their components, from these texts.
//-----------------------------------------------------------------------------
inline constexpr const char* const TASK_STATES_JOURNALIST_AI[] = {
    "using camcoder", "using small camcoder",
};
inline constexpr const char* const TASK_STATES_COACH_AI[] = {
    "helping with the bench",
};
inline constexpr const char* const TASK_STATES_REF_TASK[] = {
    "default task", "direct free kick", "indirect free kick", "award goal", "show card", "show possession",
    "blow whistle",
};
inline constexpr const char* const TASK_STATES_4TH_OFFICIAL_AI[] = {
    "going to a position", "continuing with speed and direction",
};
inline constexpr const char* const TASK_STATES_ASSISTANT_REFEREE_AI[] = {
    "going to a position", "continuing with speed and direction",
};
inline constexpr const char* const TASK_STATES_PLAYER_TRAINING_TASKS[] = {
    "no training", "moving to a point", "training corner kick", "training shots", "training passes",
    "training possession", "doing the training match", "controlled by exercise",
};
inline constexpr const char* const TASK_STATES_PERSON_ANIMATION[] = {
    "shold never be here", "drag the character", "drop the character", "xml loaded state",
};
