// ZrNeighbourFeatureSettings: settings, name ids and input triggers that the training exercises and mini-games, the
// player icons, the training ground's rules screen and the match replay read, declared here with their defaults.
// Keys, ids and triggers that no class reads stay registered: scripts and settings files may set them.
#pragma once

#include "app/ZrInputTrigger.h"
#include "core/ZrColor.h"
#include "core/ZrLabel.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"

//--- player icons: the size factor runs from MIN_SIZE to MAX_SIZE over the depth from MIN_DIST to MAX_DIST
extern f32 g_fPlayerIconMinDist;
extern f32 g_fPlayerIconMaxDist;
extern f32 g_fPlayerIconMinSize;
extern f32 g_fPlayerIconMaxSize;
// The factor of a player icon's base size at that depth along the camera's view direction: the depth clamped to
// the range, the factor linear in it; the near end's factor when the range is empty or inverted.
f32 ZrPlayerIconSizeFactor(f32 depth);
//--- the training ground's rules screen: a bar's percentage text at 1.0 or more
extern ZrColor g_kGuiColourTrainingGroundRulesRed;
//--- corner-kick and sprint exercises
extern f32 g_fTrainingCornerKickSecondsToWaitAfterShot;
extern f32 g_fTrainingCornerKickQueuePlayerDist;
extern f32 g_fTrainingCornerKickQueueGoalieDist;
extern f32 g_fTrainingCornerKickGoalieSkipExitDelay;
extern u32 g_uSprintLineLimit;
extern f32 g_fSprintEasyMeters;
extern f32 g_fSprintMidMeters;
extern f32 g_fSprintHardMeters;
extern f32 g_fSprintGoingBackQueueSideDist;
extern f32 g_fSprintSlowDown1Length;
extern f32 g_fSprintSlowDown2Length;
extern f32 g_fTrainingRunLinesDist;
extern f32 g_fTrainingRunQueueDist;

//--- name ids of the training exercises and mini-games
extern ZrLabel8 g_kLabelEventShotDone;
extern ZrLabel8 g_kLabelGenericSequence;
extern ZrLabel8 g_kLabelSucceedSequence;
extern ZrLabel8 g_kLabelFailSequence;
extern ZrLabel8 g_kLabelStartSequence;
extern ZrLabel8 g_kLabelEndSequence;
extern ZrLabel8 g_kLabelCoachIdle;
extern ZrLabel8 g_kLabelTrainingStretch;
extern ZrLabel8 g_kLabelEventPlayerPlayerCollision;
extern ZrLabel8 g_kLabelEventPlayerBallCollision;
extern ZrLabel8 g_kLabelEventBallGoalCollision;
extern ZrLabel8 g_kLabelEventPlayerGoalCollision;
extern ZrLabel8 g_kLabelAttackCornerKick;
extern ZrLabel8 g_kLabelCornerKickEventKickDone;
extern ZrLabel8 g_kLabelCornerKickEventGoalieCrossSave;
extern ZrLabel8 g_kLabelCornerKickEventInterceptionPointSet;
extern ZrLabel8 g_kLabelCornerKickEventShotDone;
//--- name ids of the player animation component and the supporters
extern ZrLabel8 g_kLabelNaturalFitness;
extern ZrLabel8 g_kLabelAerialAbility;
extern ZrLabel8 g_kLabelDribbling;
extern ZrLabel8 g_kLabelHandling;
extern ZrLabel8 g_kLabelCalmDown;
// The supporters' wave.
extern ZrLabel8 g_kLabelMakingMexicanWave;
//--- the training definitions' name that no reader reads
extern const ZrConstString16 g_kNameBaseDirectory;

//--- the match replay interface's triggers
extern ZrInputTriggerName g_kTriggerReplayMode;
extern ZrInputTriggerName g_kTriggerReplayFrameLeft;
extern ZrInputTriggerName g_kTriggerReplayFrameRight;
extern ZrInputTriggerName g_kTriggerReplayFrameContLeft;
extern ZrInputTriggerName g_kTriggerReplayFrameContRight;
