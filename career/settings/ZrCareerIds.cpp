// ZrCareerIds: labels, constant texts, trigger names and task-state texts of the career code.
#include "career/settings/ZrCareerIds.h"

//-----------------------------------------------------------------------------
// People groups and the animation conditions of the players
//-----------------------------------------------------------------------------
ZrLabel8 g_kLabelMen("Men");
ZrLabel8 g_kLabelWomen("Women");
ZrLabel8 g_kLabelKids("Kids");
ZrLabel8 g_kLabelNormal("normal");
ZrLabel8 g_kLabelDrunk("drunk");
ZrLabel8 g_kLabelSneaky("sneaky");
ZrLabel8 g_kLabelStomachache("stomachache");
ZrLabel8 g_kLabelCongaline("congaline");
ZrLabel8 g_kLabelExhausted("exhausted");
ZrLabel8 g_kLabelInjuryLightIll("INJURY_LIGHT_ILL");
ZrLabel8 g_kLabelInjuryHardIll("INJURY_HARD_ILL");
ZrLabel8 g_kLabelInjuryLightHead("INJURY_LIGHT_HEAD");
ZrLabel8 g_kLabelInjuryHardHead("INJURY_HARD_HEAD");
ZrLabel8 g_kLabelInjuryLightNeck("INJURY_LIGHT_NECK");
ZrLabel8 g_kLabelInjuryHardNeck("INJURY_HARD_NECK");
ZrLabel8 g_kLabelInjuryLightBack("INJURY_LIGHT_BACK");
ZrLabel8 g_kLabelInjuryHardBack("INJURY_HARD_BACK");
ZrLabel8 g_kLabelInjuryLightArmLeft("INJURY_LIGHT_ARM_LEFT");
ZrLabel8 g_kLabelInjuryHardArmLeft("INJURY_HARD_ARM_LEFT");
ZrLabel8 g_kLabelInjuryLightHandLeft("INJURY_LIGHT_HAND_LEFT");
ZrLabel8 g_kLabelInjuryHardHandLeft("INJURY_HARD_HAND_LEFT");
ZrLabel8 g_kLabelInjuryLightLegLeft("INJURY_LIGHT_LEG_LEFT");
ZrLabel8 g_kLabelInjuryHardLegLeft("INJURY_HARD_LEG_LEFT");
ZrLabel8 g_kLabelInjuryLightFootLeft("INJURY_LIGHT_FOOT_LEFT");
ZrLabel8 g_kLabelInjuryHardFootLeft("INJURY_HARD_FOOT_LEFT");
ZrLabel8 g_kLabelInjuryLightArmRight("INJURY_LIGHT_ARM_RIGHT");
ZrLabel8 g_kLabelInjuryHardArmRight("INJURY_HARD_ARM_RIGHT");
ZrLabel8 g_kLabelInjuryLightHandRight("INJURY_LIGHT_HAND_RIGHT");
ZrLabel8 g_kLabelInjuryHardHandRight("INJURY_HARD_HAND_RIGHT");
ZrLabel8 g_kLabelInjuryLightLegRight("INJURY_LIGHT_LEG_RIGHT");
ZrLabel8 g_kLabelInjuryHardLegRight("INJURY_HARD_LEG_RIGHT");
ZrLabel8 g_kLabelInjuryLightFootRight("INJURY_LIGHT_FOOT_RIGHT");
ZrLabel8 g_kLabelInjuryHardFootRight("INJURY_HARD_FOOT_RIGHT");
ZrLabel8 g_kLabelInjuryLightArm("INJURY_LIGHT_ARM");
ZrLabel8 g_kLabelInjuryHardArm("INJURY_HARD_ARM");
ZrLabel8 g_kLabelInjuryLightHand("INJURY_LIGHT_HAND");
ZrLabel8 g_kLabelInjuryHardHand("INJURY_HARD_HAND");
ZrLabel8 g_kLabelInjuryLightLeg("INJURY_LIGHT_LEG");
ZrLabel8 g_kLabelInjuryHardLeg("INJURY_HARD_LEG");
ZrLabel8 g_kLabelInjuryLightFoot("INJURY_LIGHT_FOOT");
ZrLabel8 g_kLabelInjuryHardFoot("INJURY_HARD_FOOT");
//-----------------------------------------------------------------------------
// Passing exercise events
//-----------------------------------------------------------------------------
ZrLabel8 g_kLabelPassingEventPassDone("PassingEventPassDone");
ZrLabel8 g_kLabelPassingEventBallReceived("PassingEventBallReceived");
ZrLabel8 g_kLabelPassingEventBallIntercepted("PassingEventBallIntercepted");
ZrLabel8 g_kLabelPassingEventCriticalFailure("PassingEventCriticalFailure");
ZrLabel8 g_kLabelPassingEventCallPass("PassingEventCallPass");
//-----------------------------------------------------------------------------
// Journalists and coach: task states; bench exercise
//-----------------------------------------------------------------------------
ZrLabel8 g_kLabelBenchexercise("BENCHEXERCISE");
//-----------------------------------------------------------------------------
// Drag and drop
//-----------------------------------------------------------------------------
ZrInputTriggerName g_kTriggerDragAndDropSecondaryContext("DRAG_AND_DROP_SECONDARY_CONTEXT");
ZrLabel8 g_kLabelCollidable("Collidable");
ZrLabel8 g_kLabelDragAndDropModeArea("DragAndDropModeArea");
ZrLabel8 g_kLabelDragAndDropModeNone("DragAndDropModeNone");
ZrLabel8 g_kLabelDragAndDropModeSingle("DragAndDropModeSingle");
ZrLabel8 g_kLabelDragAndDropModeSingleSecondary("DragAndDropModeSingleSecondary");
ZrLabel8 g_kLabelGroundHeight("GroundHeight");
ZrLabel8 g_kLabelHotSpot("HotSpot");
//-----------------------------------------------------------------------------
// Supporters
//-----------------------------------------------------------------------------
const ZrConstString8 g_kText8CollidableTier("Collidable_Tier");
ZrLabel8 g_kLabelTribune("Tribune");
ZrLabel8 g_kLabelCollisionPoint("CollisionPoint");
ZrLabel8 g_kLabelInStand("InStand");
ZrLabel8 g_kLabelStartSupporterStandTeamReaction("StartSupporterStandTeamReaction");
ZrLabel8 g_kLabelStartSupporterStandPlayerReaction("StartSupporterStandPlayerReaction");
ZrLabel8 g_kLabelStopSupporterStandReaction("StopSupporterStandReaction");
//-----------------------------------------------------------------------------
// Referee: constant texts and task states
//-----------------------------------------------------------------------------
const ZrConstString8 g_kText8RefereeStart("REFEREE_START");
const ZrConstString8 g_kText8RefereeEnd("REFEREE_END");
const ZrConstString8 g_kText8RefereeHalf("REFEREE_HALF");
const ZrConstString8 g_kText8RefereeLoud("REFEREE_LOUD");
const ZrConstString8 g_kText8RefereeSoft("REFEREE_SOFT");
//-----------------------------------------------------------------------------
// Building activities
//-----------------------------------------------------------------------------
ZrLabel8 g_kLabelCasinoActivityDefault("CasinoActivityDefault");
ZrLabel8 g_kLabelCasinoActivityMeetTheManager("CasinoActivityMeetTheManager");
ZrLabel8 g_kLabelCasinoActivityMeetThePlayer("CasinoActivityMeetThePlayer");
ZrLabel8 g_kLabelFanClubActivityDefault("FanClubActivityDefault");
ZrLabel8 g_kLabelFanClubActivityMeetThePlayer("FanClubActivityMeetThePlayer");
ZrLabel8 g_kLabelFanClubActivityMeetTheManager("FanClubActivityMeetTheManager");
ZrLabel8 g_kLabelDiscoActivityDefault("DiscoActivityDefault");
ZrLabel8 g_kLabelDiscoActivityChocolate("DiscoActivityChocolate");
ZrLabel8 g_kLabelDiscoActivityPoleDance("DiscoActivityPoleDance");
ZrLabel8 g_kLabelRestaurantActivityDefault("RestaurantActivityDefault");
ZrLabel8 g_kLabelRestaurantActivityBrazilian("RestaurantActivityBrazilian");
ZrLabel8 g_kLabelRestaurantActivityWine("RestaurantActivityWine");
ZrLabel8 g_kLabelPubActivityDefault("PubActivityDefault");
ZrLabel8 g_kLabelPubActivityPoker("PubActivityPoker");
ZrLabel8 g_kLabelPubActivitySingles("PubActivitySingles");
ZrLabel8 g_kLabelRadioActivityDefault("RadioActivityDefault");
ZrLabel8 g_kLabelRadioActivityMeetThePlayer("RadioActivityMeetThePlayer");
ZrLabel8 g_kLabelCasino("Casino");
ZrLabel8 g_kLabelFanClub("FanClub");
ZrLabel8 g_kLabelDisco("Disco");
ZrLabel8 g_kLabelRestaurant("Restaurant");
ZrLabel8 g_kLabelPub("Pub");
ZrLabel8 g_kLabelRadio("Radio");
//-----------------------------------------------------------------------------
// Skills
//-----------------------------------------------------------------------------
const ZrConstString16 g_akTextSkillIncrease[16] = {
    u"SkillIncreaseStrength", u"SkillIncreaseSpeed", u"SkillIncreaseStamina", u"SkillIncreaseNaturalFitness",
    u"SkillIncreaseAerialAbility", u"SkillIncreaseFreeKick", u"SkillIncreaseDribbling", u"SkillIncreasePassing",
    u"SkillIncreaseMarking", u"SkillIncreaseFinishing", u"SkillIncreaseHandling", u"SkillIncreasePositioning",
    u"SkillIncreaseCreativity", u"SkillIncreaseLeadership", u"SkillIncreaseDetermination",
    u"SkillIncreaseTeamWorking",
};
const ZrConstString16 g_akTextSkillDecrease[16] = {
    u"SkillDecreaseStrength", u"SkillDecreaseSpeed", u"SkillDecreaseStamina", u"SkillDecreaseNaturalFitness",
    u"SkillDecreaseAerialAbility", u"SkillDecreaseFreeKick", u"SkillDecreaseDribbling", u"SkillDecreasePassing",
    u"SkillDecreaseMarking", u"SkillDecreaseFinishing", u"SkillDecreaseHandling", u"SkillDecreasePositioning",
    u"SkillDecreaseCreativity", u"SkillDecreaseLeadership", u"SkillDecreaseDetermination",
    u"SkillDecreaseTeamWorking",
};
const ZrConstString8 g_akTextSkillGuiKeys[16] = {
    "ZR_GUI_SKILL_STRENGTH", "ZR_GUI_SKILL_SPEED", "ZR_GUI_SKILL_STAMINA", "ZR_GUI_SKILL_NATURAL_FITNESS",
    "ZR_GUI_SKILL_AERIAL_ABILITY", "ZR_GUI_SKILL_FREE_KICK", "ZR_GUI_SKILL_DRIBBLING", "ZR_GUI_SKILL_PASSING",
    "ZR_GUI_SKILL_MARKING", "ZR_GUI_SKILL_FINISHING", "ZR_GUI_SKILL_HANDLING", "ZR_GUI_SKILL_POSITIONING",
    "ZR_GUI_SKILL_CREATIVITY", "ZR_GUI_SKILL_LEADERSHIP", "ZR_GUI_SKILL_DETERMINATION", "ZR_GUI_SKILL_TEAM_WORKING",
};
//-----------------------------------------------------------------------------
// Shots and goalkeeping exercises
//-----------------------------------------------------------------------------
ZrLabel8 g_kLabelTakeShot("TakeShot");
ZrLabel8 g_kLabelGoalkeeping("Goalkeeping");
ZrLabel8 g_kLabelShotEventShotDone("ShotEventShotDone");
ZrLabel8 g_kLabelShotEventPassDone("ShotEventPassDone");
ZrLabel8 g_kLabelShotEventCoachBallReceived("ShotEventCoachBallReceived");
ZrLabel8 g_kLabelShotEventCoachPassDone("ShotEventCoachPassDone");
ZrLabel8 g_kLabelShotEventSlalomDone("ShotEventSlalomDone");
//-----------------------------------------------------------------------------
// Training machines
//-----------------------------------------------------------------------------
ZrLabel8 g_kLabelCharacterAnimation("CharacterAnimation");
ZrLabel8 g_kLabelGetOnMachineAnimation("GetOnMachineAnimation");
ZrLabel8 g_kLabelGetOffMachineAnimation("GetOffMachineAnimation");
ZrLabel8 g_kLabelObjectAnimation("ObjectAnimation");
ZrLabel8 g_kLabelInjuryAnimation("InjuryAnimation");
ZrLabel8 g_kLabelRunWhenReady("RunWhenReady");
ZrLabel8 g_kLabelLight("light");
ZrLabel8 g_kLabelMedium("medium");
ZrLabel8 g_kLabelHard("hard");
//-----------------------------------------------------------------------------
// Dialogues and pitch quality
//-----------------------------------------------------------------------------
ZrLabel8 g_kLabelAccepted("Accepted");
ZrLabel8 g_kLabelTryDialogue("TryDialogue");
ZrLabel8 g_kLabelPlayerUnderDialogueControlBehaviour("PlayerUnderDialogueControlBehaviour");
const ZrConstString8 g_akTextPitchQuality[3] = {
    "badPitch", "normalPitch", "goodPitch",
};
//-----------------------------------------------------------------------------
// Slalom moves
//-----------------------------------------------------------------------------
ZrLabel8 g_kLabelBackDragLeft("back_drag_left");
ZrLabel8 g_kLabelBackDragRight("back_drag_right");
ZrLabel8 g_kLabelScissorsLeft("scissors_left");
ZrLabel8 g_kLabelScissorsRight("scissors_right");
ZrLabel8 g_kLabelDoubleScissorsLeft("double_scissors_left");
ZrLabel8 g_kLabelDoubleScissorsRight("double_scissors_right");
ZrLabel8 g_kLabelTrainingslalom("TRAININGSLALOM");
//-----------------------------------------------------------------------------
// Tactics lesson and stadium lockers
//-----------------------------------------------------------------------------
ZrLabel8 g_kLabelGetattention("GETATTENTION");
ZrLabel8 g_kLabelExplaintactics("EXPLAINTACTICS");
ZrLabel8 g_kLabelExplainmotivation("EXPLAINMOTIVATION");
ZrLabel8 g_kLabelExplaincreativity("EXPLAINCREATIVITY");
ZrLabel8 g_kLabelEmptyRoom("EmptyRoom");
ZrLabel8 g_kLabelTrainingtacticallesson("TRAININGTACTICALLESSON");
ZrLabel8 g_kLabelLockersRoom("LockersRoom");
ZrLabel8 g_kLabelTacticsBoard("TacticsBoard");
const ZrConstString8 g_kText8DBip01Ground("D_Bip01_Ground");
ZrLabel8 g_kLabelStadiumLockersSceneActivated("StadiumLockersSceneActivated");
ZrLabel8 g_kLabelStadiumLockersSceneDeactivated("StadiumLockersSceneDeactivated");
ZrLabel8 g_kLabelStadiumLockersSceneStart("StadiumLockersSceneStart");
ZrLabel8 g_kLabelStadiumLockersSceneEnd("StadiumLockersSceneEnd");
ZrLabel8 g_kLabelStandup("STANDUP");
ZrLabel8 g_kLabelAttitudechange("ATTITUDECHANGE");
ZrLabel8 g_kLabelPlayers("Players");
//-----------------------------------------------------------------------------
// Free kicks, injuries and energy
//-----------------------------------------------------------------------------
ZrLabel8 g_kLabelTaker("Taker");
ZrLabel8 g_kLabelPlayerInjured("PlayerInjured");
ZrLabel8 g_kLabelPlayerInjuredAtNight("PlayerInjuredAtNight");
const ZrConstString16 g_kText16EnergyZero(u"EnergyZero");
ZrLabel8 g_kLabelPlayerNoEnergy("PlayerNoEnergy");
