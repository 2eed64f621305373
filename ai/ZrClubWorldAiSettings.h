// ZrClubWorldAiSettings: the club-world agents' settings: people collisions, gomap switches, ownership, sneezing,
// the agent entity and the path finder utility, with their labels;
// declared once, overridable from the settings files.
#pragma once

#include "core/ZrLabel.h"
#include "platform/ZrTypes.h"

extern f32 g_fGamePeopleCylinderDiameterSquared;
extern f32 g_fGameMainToIdleGomapSwitchFlexibility;
extern f32 g_fGameIdleToMainGomapSwitchFlexibility;
extern bool g_bGameDisableIdleGomapOfInvisibleAgents;
extern bool g_bGameObjectownershipDrawOnlyVolatile;
extern f32 g_fLightIllSneezeTime;
extern f32 g_fHardIllSneezeTime;
extern f32 g_fPathfiderUtlityNavmeshTreshold;
extern f32 g_fEmittanceMaxValue;
extern u32 g_uOpaqueObjectsRenderPriorityDifference;

//-----------------------------------------------------------------------------
// labels ("Collidable" is the career ids', career/settings/ZrCareerIds.h)
//-----------------------------------------------------------------------------
// Buildings context, gomaps, ownership, sneezing, scheduled events and interactions
extern const ZrLabel8 g_kLabelCameraFocalTarget; // "CameraFocalTarget"
extern const ZrLabel8 g_kLabelInteractable; // "Interactable"
extern const ZrLabel8 g_kLabelAlwaysOpenable; // "AlwaysOpenable"
extern const ZrLabel8 g_kLabelCollision; // "Collision"
extern const ZrLabel8 g_kLabelContext; // "Context"
extern const ZrLabel8 g_kLabelIdleBehaviour; // "IdleBehaviour"
extern const ZrLabel8 g_kLabelIdle; // "Idle"
extern const ZrLabel8 g_kLabelReloadExternalData; // "ReloadExternalData"
extern const ZrLabel8 g_kLabelGroup; // "Group"
extern const ZrLabel8 g_kLabelNodesOwnable; // "NodesOwnable"
extern const ZrLabel8 g_kLabelAquiredObject; // "AquiredObject"
extern const ZrLabel8 g_kLabelSitIn; // "SitIn"
extern const ZrLabel8 g_kLabelSneeze; // "SNEEZE"
extern const ZrLabel8 g_kLabelPowerful; // "powerful"
extern const ZrLabel8 g_kLabelStepmachineexercise; // "STEPMACHINEEXERCISE"
extern const ZrLabel8 g_kLabelScheduledStartup; // "Startup"
extern const ZrLabel8 g_kLabelDailyCheck; // "DailyCheck"
extern const ZrLabel8 g_kLabelTransferCheck; // "TransferCheck"
extern const ZrLabel8 g_kLabelEntityLeftInteraction; // "EntityLeftInteraction"
extern const ZrLabel8 g_kLabelRequest; // "Request"
extern const ZrLabel8 g_kLabelJoinRequest; // "JoinRequest"
extern const ZrLabel8 g_kLabelLateJoinRequest; // "LateJoinRequest"
extern const ZrLabel8 g_kLabelLateJoin; // "LateJoin"
extern const ZrLabel8 g_kLabelInteractionStartup; // "Startup"
extern const ZrLabel8 g_kLabelTerminateRequest; // "TerminateRequest"
extern const ZrLabel8 g_kLabelEntityLeavesInteraction; // "EntityLeavesInteraction"
extern const ZrLabel8 g_kLabelFinalise; // "Finalise"
extern const ZrLabel8 g_kLabelKillInteraction; // "KillInteraction"
extern const ZrLabel8 g_kLabelSortRandomShuffle; // "SortRandomShuffle"
extern const ZrLabel8 g_kLabelSortRandomShuffleSameInteraction; // "SortRandomShuffle_SameInteraction"
extern const ZrLabel8 g_kLabelSortNearest; // "SortNearest"
extern const ZrLabel8 g_kLabelSortWorstRelationship; // "SortWorstRelationship"
extern const ZrLabel8 g_kLabelSortBestRelationship; // "SortBestRelationship"
extern const ZrLabel8 g_kLabelSortBestRelationshipSameExercise; // "SortBestRelationship_SameExercise"
extern const ZrLabel8 g_kLabelSortWorstRelationshipSameExercise; // "SortWorstRelationship_SameExercise"
// The path finder utility and the agent entity
extern const ZrLabel8 g_kLabelMovable; // "Movable"
extern const ZrLabel8 g_kLabelNavCollide; // "NavCollide"
extern const ZrLabel8 g_kLabelAgent; // "Agent"
