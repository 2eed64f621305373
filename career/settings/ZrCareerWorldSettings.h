// ZrCareerWorldSettings: the settings of the club world's people, objects, interfaces and cameras.
// Registered once, in table order, so that every reader, script and settings file reaches the same record.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"

//-----------------------------------------------------------------------------
// Drag and drop
//-----------------------------------------------------------------------------
extern ZrConstString16 g_kDragAndDropEligibilityRulesPath;
extern bool g_bBoolDragAndDropLeftButtonDropActive;
extern u32 g_uUintMaxNumDragEntities;
extern i32 g_iIntMaxNumSelectionEntitiesWide;
extern f32 g_fFloatWidthBetweenSelectedEntities;
extern f32 g_fFloatNewRowWidthOffsetForSelectedEntities;
extern f32 g_fFloatNewRowHeightForSelectedEntities;
extern f32 g_fFloatNewRowDepthForSelectedEntities;
extern f32 g_fFloatDragEntityZRotation;
extern f32 g_fFloatRectangleMinSize;
extern f32 g_fFloatRectangleMinDuration;
extern bool g_bGameUseTaggedCollisionVolumesDuringDrag;
extern f32 g_fFloatDragAndDropHighlightElapseTime;
extern f32 g_fFloatDragAndDropHighlightRange;
extern f32 g_fFloatMinDragHeight;
extern f32 g_fFloatSelectedEntitiesTranformationSpeed;
//-----------------------------------------------------------------------------
// Supporter reactions
//-----------------------------------------------------------------------------
extern f32 g_fSupporterCursorReactionDistance;
//-----------------------------------------------------------------------------
// Referee tasks
//-----------------------------------------------------------------------------
extern f32 g_fGameMatchDelayKickoffTime;
extern f32 g_fGameMatchDelayOutofplayTime;
//-----------------------------------------------------------------------------
// Arrows
//-----------------------------------------------------------------------------
extern f32 g_fArrowMiddlePointHeightMultiplier;
extern f32 g_fArrowMiddlePointHeightMaximum;
extern f32 g_fArrowMiddlePointMaxDivider;
extern f32 g_fArrowMiddlePointDistanceDivider;
extern f32 g_fArrowScaleFactor;
//-----------------------------------------------------------------------------
// Club-grounds interface
//-----------------------------------------------------------------------------
extern ZrConstString16 g_kGamePlaygroundWorldIconsDefinitionsPath;
extern ZrConstString16 g_kGameGameoverNewspaperTitleWin;
extern ZrConstString16 g_kGameGameoverNewspaperTitleLose;
extern bool g_bGameEnableCharacterLabel;
extern ZrConstString8 g_kGuiRemoveallplayersfromexercise;
extern ZrConstString8 g_kGuiStopTrainings;
extern ZrConstString8 g_kGuiDowhatyouwant;
//-----------------------------------------------------------------------------
// Free-look camera
//-----------------------------------------------------------------------------
extern f32 g_fFreeLookCamRotSpeed;
extern f32 g_fFreeLookCamTranslSpeed;
extern f32 g_fFreelookcameracontrollerLerprate;
extern f32 g_fFreelookcameracontrollerLerpQt;
extern f32 g_fFreelookCameraMarginsModeBorderThreshold;
//-----------------------------------------------------------------------------
// Ground orbit camera and buildings context
//-----------------------------------------------------------------------------
extern f32 g_fGroundOrbitCameraMaxRotationSpeed;
extern f32 g_fGroundOrbitCameraMaxZoomSpeed;
extern f32 g_fGroundOrbitCameraMaxGroundFocalPointVelocity;
extern f32 g_fGroundOrbitCameraRotationAcceleration;
extern f32 g_fGroundOrbitCameraRotationSpeedDamping;
extern f32 g_fGroundOrbitCameraZoomAccelerationModifier;
extern f32 g_fGroundOrbitCameraZoomSpeedDamping;
extern f32 g_fGroundOrbitCameraZoomSpeedDampingDeadZone;
extern f32 g_fGroundOrbitCameraMaxZoomDistance;
extern f32 g_fGroundOrbitCameraSpeedScale;
extern bool g_bGroundOrbitCameraContextZoomEnabled;
extern f32 g_fGroundOrbitCameraGroundFocalPointVelocityMinZoomDistanceModifier;
extern f32 g_fGroundOrbitCameraLookAtPointZDistanceFromGroundFocalPoint;
extern f32 g_fGroundOrbitCameraCurvatureModifier;
extern f32 g_fGroundOrbitCameraMinCameraGroundDistanceFromFocalPoint;
extern f32 g_fGroundOrbitCameraMaxCurvatureZoomDistance;
//-----------------------------------------------------------------------------
// Kit editor
//-----------------------------------------------------------------------------
extern ZrConstString8 g_kKitEditorDefaultCode;
extern ZrConstString8 g_kKitEditorShirtMesh;
extern ZrConstString8 g_kKitEditorShortsMesh;
extern ZrConstString8 g_kKitEditorSocksMesh;
extern ZrConstString8 g_kKitEditorDressingMeshes;
extern ZrConstString16 g_kKitEditorScript;
extern bool g_bKitEditorEnableFaceSwitch;
//-----------------------------------------------------------------------------
// Dialogues
//-----------------------------------------------------------------------------
extern f32 g_fDialogueCamHeight;
extern f32 g_fDialogueCamOffset;
//-----------------------------------------------------------------------------
// Highlight effects
//-----------------------------------------------------------------------------
extern ZrColor g_kHighlightEffectTypeDefaultColour;
extern f32 g_fHighlightEffectTypeDefaultIntensity;
extern ZrColor g_kHighlightEffectTypeContextColour;
extern f32 g_fHighlightEffectTypeContextIntensity;
extern ZrColor g_kHighlightEffectTypeSelectableColour;
extern f32 g_fHighlightEffectTypeSelectableIntensity;
extern ZrColor g_kHighlightEffectTypeNonSelectableColour;
extern f32 g_fHighlightEffectTypeNonSelectableIntensity;
extern ZrColor g_kHighlightEffectTypeNonDroppableColour;
extern f32 g_fHighlightEffectTypeNonDroppableIntensity;
extern f32 g_fHighlightEffectTypeWithtimerTimer;
//-----------------------------------------------------------------------------
// Stadium lockers camera
//-----------------------------------------------------------------------------
extern f32 g_fStadiumLockersCameraLerp;
extern f32 g_fStadiumLockersDialogueCamHeight;
extern f32 g_fStadiumLockersDialogueCamOffset;
//-----------------------------------------------------------------------------
// Audio director
//-----------------------------------------------------------------------------
extern ZrConstString8 g_kPlayerPickSound;
extern f32 g_fAudioSfxVolumeModalwindowFactor;
//-----------------------------------------------------------------------------
// Person and player animation
//-----------------------------------------------------------------------------
extern f32 g_fHeadRotationSpead;
extern f32 g_fHeadHorizRotationMaxAngle;
extern f32 g_fHeadVertRotationMaxAngle;
extern f32 g_fCharacterFastBlendTime;
extern f32 g_fCharacterStandardBlendTime;
extern f32 g_fCharacterActionBlendTime;
extern f32 g_fCharacterSlowBlendTime;
extern f32 g_fCharacterBaseFreq;
extern f32 g_fAnimationSpeedFrequencyLimit;
extern u32 g_uSequencePriorityStandard;
extern f32 g_fCharacterFastTimeObjInteraction;
