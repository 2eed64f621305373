// ZrCareerWorldSettings: the settings of the club world's people, objects, interfaces and cameras.
// Keys that no class reads stay registered: scripts and settings files may set them.
#include "career/settings/ZrCareerWorldSettings.h"

//-----------------------------------------------------------------------------
// Drag and drop
//-----------------------------------------------------------------------------
ZR_SETTING_UCS2(g_kDragAndDropEligibilityRulesPath, "ZR_DRAG_AND_DROP_ELIGIBILITY_RULES_PATH",
    ZrSettings::CATEGORY_TUNABLE, u"Scripts\\Gameplay\\DragAndDrop\\DragAndDropEligibilityRules.xml");
ZR_SETTING_BOOL(g_bBoolDragAndDropLeftButtonDropActive, "ZR_BOOL_DRAG_AND_DROP_LEFT_BUTTON_DROP_ACTIVE",
    ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_UINT(g_uUintMaxNumDragEntities, "ZR_UINT_MAX_NUM_DRAG_ENTITIES", ZrSettings::CATEGORY_TUNABLE, 0u);
ZR_SETTING_INT(g_iIntMaxNumSelectionEntitiesWide, "ZR_INT_MAX_NUM_SELECTION_ENTITIES_WIDE",
    ZrSettings::CATEGORY_TUNABLE, 3);
ZR_SETTING_FLOAT(g_fFloatWidthBetweenSelectedEntities, "ZR_FLOAT_WIDTH_BETWEEN_SELECTED_ENTITIES",
    ZrSettings::CATEGORY_TUNABLE, 1.5f);
ZR_SETTING_FLOAT(g_fFloatNewRowWidthOffsetForSelectedEntities, "ZR_FLOAT_NEW_ROW_WIDTH_OFFSET_FOR_SELECTED_ENTITIES",
    ZrSettings::CATEGORY_TUNABLE, 0.75f);
ZR_SETTING_FLOAT(g_fFloatNewRowHeightForSelectedEntities, "ZR_FLOAT_NEW_ROW_HEIGHT_FOR_SELECTED_ENTITIES",
    ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fFloatNewRowDepthForSelectedEntities, "ZR_FLOAT_NEW_ROW_DEPTH_FOR_SELECTED_ENTITIES",
    ZrSettings::CATEGORY_TUNABLE, -1.0f);
ZR_SETTING_FLOAT(g_fFloatDragEntityZRotation, "ZR_FLOAT_DRAG_ENTITY_Z_ROTATION",
    ZrSettings::CATEGORY_TUNABLE, 2.0943952f);
ZR_SETTING_FLOAT(g_fFloatRectangleMinSize, "ZR_FLOAT_RECTANGLE_MIN_SIZE", ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fFloatRectangleMinDuration, "ZR_FLOAT_RECTANGLE_MIN_DURATION", ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_BOOL(g_bGameUseTaggedCollisionVolumesDuringDrag, "ZR_GAME_USE_TAGGED_COLLISION_VOLUMES_DURING_DRAG",
    ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_FLOAT(g_fFloatDragAndDropHighlightElapseTime, "ZR_FLOAT_DRAG_AND_DROP_HIGHLIGHT_ELAPSE_TIME",
    ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fFloatDragAndDropHighlightRange, "ZR_FLOAT_DRAG_AND_DROP_HIGHLIGHT_RANGE",
    ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fFloatMinDragHeight, "ZR_FLOAT_MIN_DRAG_HEIGHT", ZrSettings::CATEGORY_TUNABLE, 2.5f);
ZR_SETTING_FLOAT(g_fFloatSelectedEntitiesTranformationSpeed, "ZR_FLOAT_SELECTED_ENTITIES_TRANFORMATION_SPEED",
    ZrSettings::CATEGORY_TUNABLE, 5.0f);
//-----------------------------------------------------------------------------
// Supporter reactions
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fSupporterCursorReactionDistance, "ZR_SUPPORTER_CURSOR_REACTION_DISTANCE",
    ZrSettings::CATEGORY_TUNABLE, 2.0f);
//-----------------------------------------------------------------------------
// Referee tasks
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fGameMatchDelayKickoffTime, "ZR_GAME_MATCH_DELAY_KICKOFF_TIME",
    ZrSettings::CATEGORY_TUNABLE, 0.166f);
ZR_SETTING_FLOAT(g_fGameMatchDelayOutofplayTime, "ZR_GAME_MATCH_DELAY_OUTOFPLAY_TIME",
    ZrSettings::CATEGORY_TUNABLE, 0.266f);
//-----------------------------------------------------------------------------
// Arrows
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fArrowMiddlePointHeightMultiplier, "ZR_ARROW_MIDDLE_POINT_HEIGHT_MULTIPLIER",
    ZrSettings::CATEGORY_TUNABLE, 0.006f);
ZR_SETTING_FLOAT(g_fArrowMiddlePointHeightMaximum, "ZR_ARROW_MIDDLE_POINT_HEIGHT_MAXIMUM",
    ZrSettings::CATEGORY_TUNABLE, 16.0f);
ZR_SETTING_FLOAT(g_fArrowMiddlePointMaxDivider, "ZR_ARROW_MIDDLE_POINT_MAX_DIVIDER",
    ZrSettings::CATEGORY_TUNABLE, 0.8f);
ZR_SETTING_FLOAT(g_fArrowMiddlePointDistanceDivider, "ZR_ARROW_MIDDLE_POINT_DISTANCE_DIVIDER",
    ZrSettings::CATEGORY_TUNABLE, 4000.0f);
ZR_SETTING_FLOAT(g_fArrowScaleFactor, "ZR_ARROW_SCALE_FACTOR", ZrSettings::CATEGORY_TUNABLE, 0.0007f);
//-----------------------------------------------------------------------------
// Club-grounds interface
//-----------------------------------------------------------------------------
ZR_SETTING_UCS2(g_kGamePlaygroundWorldIconsDefinitionsPath, "ZR_GAME_PLAYGROUND_WORLD_ICONS_DEFINITIONS_PATH",
    ZrSettings::CATEGORY_TUNABLE, u"Scripts\\GUI\\PlaygroundIconDefinitions.xml");
ZR_SETTING_UCS2(g_kGameGameoverNewspaperTitleWin, "ZR_GAME_GAMEOVER_NEWSPAPER_TITLE_WIN",
    ZrSettings::CATEGORY_TUNABLE, u"You Won!!!");
ZR_SETTING_UCS2(g_kGameGameoverNewspaperTitleLose, "ZR_GAME_GAMEOVER_NEWSPAPER_TITLE_LOSE",
    ZrSettings::CATEGORY_TUNABLE, u"You have been kicked out");
ZR_SETTING_BOOL(g_bGameEnableCharacterLabel, "ZR_GAME_ENABLE_CHARACTER_LABEL", ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_ASCII(g_kGuiRemoveallplayersfromexercise, "ZR_GUI_REMOVEALLPLAYERSFROMEXERCISE",
    ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_ASCII(g_kGuiStopTrainings, "ZR_GUI_STOP_TRAININGS", ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_ASCII(g_kGuiDowhatyouwant, "ZR_GUI_DOWHATYOUWANT", ZrSettings::CATEGORY_TUNABLE, "");
//-----------------------------------------------------------------------------
// Free-look camera
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fFreeLookCamRotSpeed, "ZR_FREE_LOOK_CAM_ROT_SPEED", ZrSettings::CATEGORY_TUNABLE, 0.2f);
ZR_SETTING_FLOAT(g_fFreeLookCamTranslSpeed, "ZR_FREE_LOOK_CAM_TRANSL_SPEED", ZrSettings::CATEGORY_TUNABLE, 6.0f);
ZR_SETTING_FLOAT(g_fFreelookcameracontrollerLerprate, "ZR_FREELOOKCAMERACONTROLLER_LERPRATE",
    ZrSettings::CATEGORY_TUNABLE, 0.25f);
ZR_SETTING_FLOAT(g_fFreelookcameracontrollerLerpQt, "ZR_FREELOOKCAMERACONTROLLER_LERP_QT",
    ZrSettings::CATEGORY_TUNABLE, 0.8f);
ZR_SETTING_FLOAT(g_fFreelookCameraMarginsModeBorderThreshold, "ZR_FREELOOK_CAMERA_MARGINS_MODE_BORDER_THRESHOLD",
    ZrSettings::CATEGORY_TUNABLE, 0.15f);
//-----------------------------------------------------------------------------
// Ground orbit camera and buildings context
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fGroundOrbitCameraMaxRotationSpeed, "ZR_GROUND_ORBIT_CAMERA_MAX_ROTATION_SPEED",
    ZrSettings::CATEGORY_USER_OPTION, 0.925f);
ZR_SETTING_FLOAT(g_fGroundOrbitCameraMaxZoomSpeed, "ZR_GROUND_ORBIT_CAMERA_MAX_ZOOM_SPEED",
    ZrSettings::CATEGORY_USER_OPTION, 5.0f);
ZR_SETTING_FLOAT(g_fGroundOrbitCameraMaxGroundFocalPointVelocity,
    "ZR_GROUND_ORBIT_CAMERA_MAX_GROUND_FOCAL_POINT_VELOCITY",
    ZrSettings::CATEGORY_USER_OPTION, 55.0f);
ZR_SETTING_FLOAT(g_fGroundOrbitCameraRotationAcceleration, "ZR_GROUND_ORBIT_CAMERA_ROTATION_ACCELERATION",
    ZrSettings::CATEGORY_TUNABLE, 3.7f);
ZR_SETTING_FLOAT(g_fGroundOrbitCameraRotationSpeedDamping, "ZR_GROUND_ORBIT_CAMERA_ROTATION_SPEED_DAMPING",
    ZrSettings::CATEGORY_TUNABLE, 0.85f);
ZR_SETTING_FLOAT(g_fGroundOrbitCameraZoomAccelerationModifier, "ZR_GROUND_ORBIT_CAMERA_ZOOM_ACCELERATION_MODIFIER",
    ZrSettings::CATEGORY_TUNABLE, 0.012f);
ZR_SETTING_FLOAT(g_fGroundOrbitCameraZoomSpeedDamping, "ZR_GROUND_ORBIT_CAMERA_ZOOM_SPEED_DAMPING",
    ZrSettings::CATEGORY_TUNABLE, 0.9f);
ZR_SETTING_FLOAT(g_fGroundOrbitCameraZoomSpeedDampingDeadZone, "ZR_GROUND_ORBIT_CAMERA_ZOOM_SPEED_DAMPING_DEAD_ZONE",
    ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fGroundOrbitCameraMaxZoomDistance, "ZR_GROUND_ORBIT_CAMERA_MAX_ZOOM_DISTANCE",
    ZrSettings::CATEGORY_TUNABLE, 180.0f);
ZR_SETTING_FLOAT(g_fGroundOrbitCameraSpeedScale, "ZR_GROUND_ORBIT_CAMERA_SPEED_SCALE",
    ZrSettings::CATEGORY_TUNABLE, 48.0f);
ZR_SETTING_BOOL(g_bGroundOrbitCameraContextZoomEnabled, "ZR_GROUND_ORBIT_CAMERA_CONTEXT_ZOOM_ENABLED",
    ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_FLOAT(g_fGroundOrbitCameraGroundFocalPointVelocityMinZoomDistanceModifier,
    "ZR_GROUND_ORBIT_CAMERA_GROUND_FOCAL_POINT_VELOCITY_MIN_ZOOM_DISTANCE_MODIFIER",
    ZrSettings::CATEGORY_TUNABLE, 110.0f);
ZR_SETTING_FLOAT(g_fGroundOrbitCameraLookAtPointZDistanceFromGroundFocalPoint,
    "ZR_GROUND_ORBIT_CAMERA_LOOK_AT_POINT_Z_DISTANCE_FROM_GROUND_FOCAL_POINT",
    ZrSettings::CATEGORY_TUNABLE, 1.2f);
ZR_SETTING_FLOAT(g_fGroundOrbitCameraCurvatureModifier, "ZR_GROUND_ORBIT_CAMERA_CURVATURE_MODIFIER",
    ZrSettings::CATEGORY_TUNABLE, 50.0f);
ZR_SETTING_FLOAT(g_fGroundOrbitCameraMinCameraGroundDistanceFromFocalPoint,
    "ZR_GROUND_ORBIT_CAMERA_MIN_CAMERA_GROUND_DISTANCE_FROM_FOCAL_POINT",
    ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fGroundOrbitCameraMaxCurvatureZoomDistance, "ZR_GROUND_ORBIT_CAMERA_MAX_CURVATURE_ZOOM_DISTANCE",
    ZrSettings::CATEGORY_TUNABLE, 20.0f);
//-----------------------------------------------------------------------------
// Kit editor
//-----------------------------------------------------------------------------
ZR_SETTING_ASCII(g_kKitEditorDefaultCode, "ZR_KIT_EDITOR_DEFAULT_CODE", ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_ASCII(g_kKitEditorShirtMesh, "ZR_KIT_EDITOR_SHIRT_MESH",
    ZrSettings::CATEGORY_TUNABLE, "L0_PlayerShortTShirt");
ZR_SETTING_ASCII(g_kKitEditorShortsMesh, "ZR_KIT_EDITOR_SHORTS_MESH", ZrSettings::CATEGORY_TUNABLE, "L0_PlayerShorts");
ZR_SETTING_ASCII(g_kKitEditorSocksMesh, "ZR_KIT_EDITOR_SOCKS_MESH", ZrSettings::CATEGORY_TUNABLE, "L0_LongSocks");
ZR_SETTING_ASCII(g_kKitEditorDressingMeshes, "ZR_KIT_EDITOR_DRESSING_MESHES", ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_UCS2(g_kKitEditorScript, "ZR_KIT_EDITOR_SCRIPT",
    ZrSettings::CATEGORY_TUNABLE, u"Scripts\\Meshes\\PlayerMeshCollection\\0000.lua");
ZR_SETTING_BOOL(g_bKitEditorEnableFaceSwitch, "ZR_KIT_EDITOR_ENABLE_FACE_SWITCH", ZrSettings::CATEGORY_TUNABLE, true);
//-----------------------------------------------------------------------------
// Dialogues
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fDialogueCamHeight, "ZR_DIALOGUE_CAM_HEIGHT", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fDialogueCamOffset, "ZR_DIALOGUE_CAM_OFFSET", ZrSettings::CATEGORY_TUNABLE, 5.0f);
//-----------------------------------------------------------------------------
// Highlight effects
//-----------------------------------------------------------------------------
ZR_SETTING_RGB(g_kHighlightEffectTypeDefaultColour, "ZR_HIGHLIGHT_EFFECT_TYPE_DEFAULT_COLOUR",
    ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_FLOAT(g_fHighlightEffectTypeDefaultIntensity, "ZR_HIGHLIGHT_EFFECT_TYPE_DEFAULT_INTENSITY",
    ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_RGB(g_kHighlightEffectTypeContextColour, "ZR_HIGHLIGHT_EFFECT_TYPE_CONTEXT_COLOUR",
    ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_FLOAT(g_fHighlightEffectTypeContextIntensity, "ZR_HIGHLIGHT_EFFECT_TYPE_CONTEXT_INTENSITY",
    ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_RGB(g_kHighlightEffectTypeSelectableColour, "ZR_HIGHLIGHT_EFFECT_TYPE_SELECTABLE_COLOUR",
    ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_FLOAT(g_fHighlightEffectTypeSelectableIntensity, "ZR_HIGHLIGHT_EFFECT_TYPE_SELECTABLE_INTENSITY",
    ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_RGB(g_kHighlightEffectTypeNonSelectableColour, "ZR_HIGHLIGHT_EFFECT_TYPE_NON_SELECTABLE_COLOUR",
    ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_FLOAT(g_fHighlightEffectTypeNonSelectableIntensity, "ZR_HIGHLIGHT_EFFECT_TYPE_NON_SELECTABLE_INTENSITY",
    ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_RGB(g_kHighlightEffectTypeNonDroppableColour, "ZR_HIGHLIGHT_EFFECT_TYPE_NON_DROPPABLE_COLOUR",
    ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_FLOAT(g_fHighlightEffectTypeNonDroppableIntensity, "ZR_HIGHLIGHT_EFFECT_TYPE_NON_DROPPABLE_INTENSITY",
    ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fHighlightEffectTypeWithtimerTimer, "ZR_HIGHLIGHT_EFFECT_TYPE_WITHTIMER_TIMER",
    ZrSettings::CATEGORY_TUNABLE, 1.0f);
//-----------------------------------------------------------------------------
// Stadium lockers camera
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fStadiumLockersCameraLerp, "ZR_STADIUM_LOCKERS_CAMERA_LERP", ZrSettings::CATEGORY_TUNABLE, 0.45f);
ZR_SETTING_FLOAT(g_fStadiumLockersDialogueCamHeight, "ZR_STADIUM_LOCKERS_DIALOGUE_CAM_HEIGHT",
    ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fStadiumLockersDialogueCamOffset, "ZR_STADIUM_LOCKERS_DIALOGUE_CAM_OFFSET",
    ZrSettings::CATEGORY_TUNABLE, 5.0f);
//-----------------------------------------------------------------------------
// Audio director
//-----------------------------------------------------------------------------
ZR_SETTING_ASCII(g_kPlayerPickSound, "ZR_PLAYER_PICK_SOUND", ZrSettings::CATEGORY_TUNABLE, "SOUND_PLAYERPICK");
ZR_SETTING_FLOAT(g_fAudioSfxVolumeModalwindowFactor, "ZR_AUDIO_SFX_VOLUME_MODALWINDOW_FACTOR",
    ZrSettings::CATEGORY_TUNABLE, 0.1f);
//-----------------------------------------------------------------------------
// Person and player animation
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fHeadRotationSpead, "ZR_HEAD_ROTATION_SPEAD", ZrSettings::CATEGORY_TUNABLE, 0.05f);
ZR_SETTING_FLOAT(g_fHeadHorizRotationMaxAngle, "ZR_HEAD_HORIZ_ROTATION_MAX_ANGLE",
    ZrSettings::CATEGORY_TUNABLE, 1.5707964f);
ZR_SETTING_FLOAT(g_fHeadVertRotationMaxAngle, "ZR_HEAD_VERT_ROTATION_MAX_ANGLE",
    ZrSettings::CATEGORY_TUNABLE, 1.5707964f);
ZR_SETTING_FLOAT(g_fCharacterFastBlendTime, "ZR_CHARACTER_FAST_BLEND_TIME", ZrSettings::CATEGORY_TUNABLE, 0.05f);
ZR_SETTING_FLOAT(g_fCharacterStandardBlendTime, "ZR_CHARACTER_STANDARD_BLEND_TIME", ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fCharacterActionBlendTime, "ZR_CHARACTER_ACTION_BLEND_TIME", ZrSettings::CATEGORY_TUNABLE, 0.15f);
ZR_SETTING_FLOAT(g_fCharacterSlowBlendTime, "ZR_CHARACTER_SLOW_BLEND_TIME", ZrSettings::CATEGORY_TUNABLE, 0.2f);
ZR_SETTING_FLOAT(g_fCharacterBaseFreq, "ZR_CHARACTER_BASE_FREQ", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fAnimationSpeedFrequencyLimit, "ZR_ANIMATION_SPEED_FREQUENCY_LIMIT",
    ZrSettings::CATEGORY_TUNABLE, 0.3f);
ZR_SETTING_UINT(g_uSequencePriorityStandard, "ZR_SEQUENCE_PRIORITY_STANDARD", ZrSettings::CATEGORY_TUNABLE, 0u);
ZR_SETTING_FLOAT(g_fCharacterFastTimeObjInteraction, "ZR_CHARACTER_FAST_TIME_OBJ_INTERACTION",
    ZrSettings::CATEGORY_TUNABLE, 0.05f);
