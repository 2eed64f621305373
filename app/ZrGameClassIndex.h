// ZrGameClassIndex: the fixed class index of every reflected type of the game's module (career, club life, the club
// screens and the framework classes registered in it); a type id is the module base plus index << 8 and the binary
// serialization stream writes it, so an index never changes once given. It lives in the framework, the lowest layer
// that registers classes in the module, so that every layer above reads one table.
#pragma once

#include "core/ZrTypes.h"

// Indices 700 and up stay free for the test classes of the object-model tests.
enum EGameClassIndex : u32
{
    CLASS_INDEX_ZrSaveGameVersion = 0x0101,
    CLASS_INDEX_ZrToast = 0x0102,
    CLASS_INDEX_ZrToast_Functions = 0x0103,
    CLASS_INDEX_ZrToastManager = 0x0104,
    CLASS_INDEX_ZrStatisticsTracker = 0x0105,
    CLASS_INDEX_ZrStatisticsTracker_StatisticsMap = 0x0106,
    CLASS_INDEX_ZrStatisticsTracker_KeyList = 0x0107,
    CLASS_INDEX_ZrStatisticsTracker_StatisticsLinksMap = 0x0108,
    CLASS_INDEX_ZrCommonGuiManager = 0x0109,
    CLASS_INDEX_ZrPlaygroundGuiManager = 0x010A,
    CLASS_INDEX_ZrVice = 0x010B,
    CLASS_INDEX_ZrVice_Constants = 0x010C,
    CLASS_INDEX_ZrInjuryManager = 0x010D,
    CLASS_INDEX_ZrWeatherManager = 0x010E,
    CLASS_INDEX_ZrScheduledEventManager = 0x010F,
    CLASS_INDEX_ZrPlayerBaseEntity = 0x0110,
    CLASS_INDEX_ZrPlayerDataComponent = 0x0111,
    CLASS_INDEX_ZrSkillsManager = 0x0112,
    CLASS_INDEX_ZrEnergyManager = 0x0113,
    CLASS_INDEX_ZrDirector = 0x0114,
    CLASS_INDEX_ZrPromisesDirector = 0x0115,
    CLASS_INDEX_ZrPromisesDirector_PromisesEntry = 0x0116,
    CLASS_INDEX_ZrTimeManagementComponent = 0x0117,
    CLASS_INDEX_ZrGameDirector = 0x0118,
    CLASS_INDEX_ZrPhaseDirector = 0x0119,
    CLASS_INDEX_ZrScheduledEventInformation = 0x011A,
    CLASS_INDEX_ZrScheduledEventInfoScripted = 0x011B,
    CLASS_INDEX_ZrScheduledEvents = 0x011C,
    CLASS_INDEX_ZrLabelDateHashMap = 0x011D,
    CLASS_INDEX_ZrScheduledEventManager_HistoryFilters = 0x011E,
    CLASS_INDEX_ZrPersonAiComponent = 0x011F,
    CLASS_INDEX_ZrNonplayerDataComponent = 0x0120,
    CLASS_INDEX_ZrSaveGameHeader = 0x0130,
    CLASS_INDEX_ZrSaveGameFooter = 0x0131,
    CLASS_INDEX_ZrSaveGameFooter_FilesChecksumMap = 0x0132,
    CLASS_INDEX_ZrHumanMeshCollection_GenerationCode = 0x0133,
    CLASS_INDEX_ZrPlayerMeshCollection_GenerationCode = 0x0134,
    CLASS_INDEX_ZrKitEditorPlayerEntityComponent = 0x0135,
    CLASS_INDEX_ZrKitEditorPlayerEntityComponent_GenerationCode = 0x0136,
    CLASS_INDEX_ZrEndOfSeasonContent = 0x0137,
    CLASS_INDEX_ZrBuildingActivityManager = 0x0138,
    // The user squad in the club grounds.
    CLASS_INDEX_ZrUserSquadManager = 0x0160,
    CLASS_INDEX_ZrVicesManager = 0x0161,
    CLASS_INDEX_ZrActivityMoodDirector = 0x0162,
    CLASS_INDEX_ZrPersonalityTraitsManager = 0x0163,
    CLASS_INDEX_ZrPersonalityTraitsManager_Traits = 0x0164,
    CLASS_INDEX_ZrTrainingPunishmentsDirector = 0x0165,
    CLASS_INDEX_ZrTrainingPunishmentsDirector_Violations = 0x0166,
    CLASS_INDEX_ZrUserSquadUtilities = 0x0167,
    CLASS_INDEX_ZrTrainingExerciseManager = 0x0168,
    // The game flow: fades and level groups.
    CLASS_INDEX_ZrScreenTransitionLevelComponent = 0x0180,
    CLASS_INDEX_ZrScreenTransitionLevelComponent_Descriptor = 0x0181,
    CLASS_INDEX_ZrLevelGroup = 0x0182,
    CLASS_INDEX_ZrLevelAttachHelpers_SetEntitiesPriorityHelper = 0x0183,
    CLASS_INDEX_ZrLevelAttachHelpers_SetFollowableBuildingsHelper = 0x0184,
    CLASS_INDEX_ZrLevelAttachHelpers_DropShadowGeneratorsHelper = 0x0185,
    CLASS_INDEX_ZrLevelAttachHelpers_CameraCollisionHelper = 0x0186,
    // The season from the club world.
    CLASS_INDEX_ZrSimulationComponent = 0x0170,
    CLASS_INDEX_ZrScheduledEventInfoScriptedEntity = 0x0171,
    // The game application's layer.
    CLASS_INDEX_ZrGameApplication = 0x0150,
    CLASS_INDEX_ZrGameApplication_VideoConfiguration = 0x0151,
    CLASS_INDEX_ZrGameApplication_VideoConfiguration_Quality = 0x0152,
    CLASS_INDEX_ZrGameApplication_VideoConfiguration_AnisotropicFilterQuality = 0x0153,
    // The club grounds' cameras, cursor picking and persistent components.
    CLASS_INDEX_ZrGroundOrbitCameraController = 0x01B0,
    CLASS_INDEX_ZrGameGroundOrbitCameraController = 0x01B1,
    CLASS_INDEX_ZrPersistentComponentLoader = 0x01B2,
    CLASS_INDEX_ZrPersistentComponentLoader_Descriptor = 0x01B3,
    CLASS_INDEX_ZrInputEventsPickerComponent = 0x01B4,
    CLASS_INDEX_ZrAutoOrbitCameraController = 0x01B5,
    CLASS_INDEX_ZrSelectionAreaController = 0x01B6,
    CLASS_INDEX_ZrGuiInterfaceMultiSelection = 0x01B7,
    // Timed modifiers and the generated club-life events.
    CLASS_INDEX_ZrTimedModifier = 0x0190,
    CLASS_INDEX_ZrTimedModifierMulAdd = 0x0191,
    CLASS_INDEX_ZrTimedModifierLinear = 0x0192,
    CLASS_INDEX_ZrTimedModifierCurvePower = 0x0193,
    CLASS_INDEX_ZrTimedModifierCurveAsyn = 0x0194,
    CLASS_INDEX_ZrTimedModifierCurveAsynDouble = 0x0195,
    CLASS_INDEX_ZrTimedModifier_GroupsSet = 0x0196,
    CLASS_INDEX_ZrTimedModifiersCollection = 0x0197,
    CLASS_INDEX_ZrEventProbabilities = 0x0198,
    CLASS_INDEX_ZrGeneratedEventInfoScriptedEntity = 0x0199,
    CLASS_INDEX_ZrEventGenerator = 0x019A,
    CLASS_INDEX_ZrEventGenerator_EventsPersistentData = 0x019B,
    CLASS_INDEX_ZrEventGenerator_EntityEventsPersistentData = 0x019C,
    CLASS_INDEX_ZrEventGenerator_TObservedMood = 0x019D,
    CLASS_INDEX_ZrEventGenerator_ActiveModifiersEvent = 0x019E,
    CLASS_INDEX_ZrEventGenerator_ActiveModifiersVice = 0x019F,
    // The match: its activity, manager, cameras and proximity to the cursor.
    CLASS_INDEX_ZrMatchActivity = 0x01C0,
    CLASS_INDEX_ZrMatchManager = 0x01C1,
    CLASS_INDEX_ZrMatchCameraManager = 0x01C2,
    CLASS_INDEX_ZrPlayersProximityToCursorManager = 0x01C3,
    // Dialogues and the press.
    CLASS_INDEX_ZrSentence = 0x01A0,
    CLASS_INDEX_ZrDialogueComment = 0x01A1,
    CLASS_INDEX_ZrQuestion = 0x01A2,
    CLASS_INDEX_ZrPressQuestion = 0x01A3,
    CLASS_INDEX_ZrJudgement = 0x01A4,
    CLASS_INDEX_ZrDialogManager = 0x01A5,
    CLASS_INDEX_ZrPressConferenceManager = 0x01A6,
    CLASS_INDEX_ZrNewsPapersManager = 0x01A7,
    CLASS_INDEX_ZrAiAgentEntity = 0x01A8,
    CLASS_INDEX_ZrJournalistEntity = 0x01A9,
    CLASS_INDEX_ZrPresidentEntity = 0x01AA,
    CLASS_INDEX_ZrSupporterEntity = 0x01AB,
    CLASS_INDEX_ZrGuiInterfaceDialogueQuestion = 0x01AC,
    CLASS_INDEX_ZrInterfacePressConferenceCameraController = 0x01AD,
    CLASS_INDEX_ZrGuiCameraController = 0x01AE,
    CLASS_INDEX_ZrDialogueComponent = 0x01AF,
    // Dialogues: the scene objects and the talk interface (beyond the range of the press classes).
    CLASS_INDEX_ZrGeneralDialogue = 0x0139,
    CLASS_INDEX_ZrDialogueTextBalloon = 0x013A,
    CLASS_INDEX_ZrDialogueQuestionBalloon = 0x013B,
    CLASS_INDEX_ZrDialogueObject = 0x013C,
    CLASS_INDEX_ZrDialogueInteractiveObject = 0x013D,
    CLASS_INDEX_ZrGuiInterfaceDialogue = 0x013E,
    // The front end: the main menu and the kit editor's entities.
    CLASS_INDEX_ZrGuiMainMenuManager = 0x01D0,
    CLASS_INDEX_ZrKitEditorPlayerEntity = 0x01D1,
    CLASS_INDEX_ZrKitEditorLogoEntity = 0x01D2,
    CLASS_INDEX_ZrPlayersPresentationComponent = 0x01D3,
    CLASS_INDEX_ZrMainMenuNewGameParameters = 0x01D4,
    CLASS_INDEX_ZrMainMenuNewGameParametersWithEvents = 0x01D5,
    CLASS_INDEX_ZrKitEditorTransitionEffectEntity = 0x0201,
    // The club grounds' growth.
    CLASS_INDEX_ZrEnvironmentUpgradeManager = 0x0210,
    CLASS_INDEX_ZrChallenge = 0x0211,
    CLASS_INDEX_ZrChallenge_Array = 0x0212,
    CLASS_INDEX_ZrChallengeManager_ZrChallengeBranch = 0x0213,
    CLASS_INDEX_ZrChallengeManager_ZrChallengeBranchArray = 0x0214,
    CLASS_INDEX_ZrChallengeManager = 0x0215,
    // The agents' set-up manager (least form).
    CLASS_INDEX_ZrAiAgentSetupManager = 0x0220,
    CLASS_INDEX_ZrStadiumLockersManager = 0x0221,
    CLASS_INDEX_ZrMeetTheManager = 0x0222,
    // The front end's crossfade between two models.
    CLASS_INDEX_ZrCrossfadeEffect = 0x01F0,
    // The base of the transition effects (screens/match).
    CLASS_INDEX_ZrTransitionEffect = 0x035F,
    // The club-world vehicle's AI (the game module's registration gives it 208).
    CLASS_INDEX_ZrVehicleAiComponent = 208,
    // The club grounds' highlighted people, the icons over people, the interface
    // and match cameras, the match's players and ball.
    CLASS_INDEX_ZrAiAgentEntityHighlightedManager = 0x01E8,
    CLASS_INDEX_ZrPlayerIconEntity = 0x01E9,
    CLASS_INDEX_ZrInterpolationCameraController = 0x01EA,
    CLASS_INDEX_ZrTargetObjectInterpolationCameraController = 0x01EB,
    CLASS_INDEX_ZrInterfaceObserverCameraController = 0x01EC,
    CLASS_INDEX_ZrSlowMotionModeCameraController = 0x01ED,
    CLASS_INDEX_ZrPlayerEntity = 0x01EE,
    CLASS_INDEX_ZrBallEntity = 0x01EF,
    // Days, levels and saves: the day type.
    CLASS_INDEX_ZrPhaseDirector_DayType = 0x01E0,
    CLASS_INDEX_ZrAudioDirector = 0x01E1,
    // The sound component and its descriptor (media/audio).
    CLASS_INDEX_ZrSoundComponentDescriptor = 0x01E3,
    CLASS_INDEX_ZrSoundComponent = 0x01E4,
    CLASS_INDEX_ZrEntitySpawner = 0x01E2,
    // Calendar events for level components and for the scheduled event manager.
    CLASS_INDEX_ZrScheduledEventInfoScriptedComponent = 0x0218,
    CLASS_INDEX_ZrScheduledEventInfoScriptedManager = 0x0219,
    // The match level's windows.
    CLASS_INDEX_ZrMatchGuiManager = 0x0238,
    CLASS_INDEX_ZrMatchPlayerLabelsManager = 0x0239,
    // The club grounds' building zoom camera, tutorial tips and desire icons.
    CLASS_INDEX_ZrBuildingZoomCameraController = 0x0248,
    CLASS_INDEX_ZrTutorialTipManager = 0x024A,
    CLASS_INDEX_ZrDesiresIconsComponent = 0x024B,
    CLASS_INDEX_ZrGuiInterfaceLegend = 0x024C,
    // The front end's menu interface and overlay camera controller.
    CLASS_INDEX_ZrGuiMainMenu = 0x0240,
    CLASS_INDEX_ZrScreenSpaceCameraController = 0x0241,
    CLASS_INDEX_ZrPlayersPresentationOverlay = 0x0242,
    CLASS_INDEX_ZrPlayersPresentationInformation = 0x0243,
    // The match managers: the action log and the managers that follow it or serve the match screen.
    CLASS_INDEX_ZrMatchActionManager = 0x0268,
    CLASS_INDEX_ZrMatchCommandManager = 0x0269,
    CLASS_INDEX_ZrMatchSlowMotionManager = 0x026A,
    CLASS_INDEX_ZrMatchMoodManager = 0x026B,
    CLASS_INDEX_ZrMatchReplayManager = 0x026C,
    CLASS_INDEX_ZrMatchAITacticsManager = 0x026D,
    CLASS_INDEX_ZrMatchInvestigator = 0x026E,
    CLASS_INDEX_ZrMatchSupporterManager = 0x026F,
    CLASS_INDEX_ZrMatchPlayerStatisticalManager = 0x02B8,
    CLASS_INDEX_ZrMatchPlayerRatingsManager = 0x02B9,
    CLASS_INDEX_ZrDivergenceCheckManager = 0x02BA,
    CLASS_INDEX_ZrGuiInterfaceGameEvents = 0x02BB,
    CLASS_INDEX_ZrWorldIconTypes = 0x0278,
    CLASS_INDEX_ZrWorldIconTypes_IconsId = 0x0279,
    CLASS_INDEX_ZrDragAndDropComponent = 0x027A,
    CLASS_INDEX_ZrHighlightEffectController = 0x02B0,
    CLASS_INDEX_ZrGuiTrainingTips = 0x02B1,
    CLASS_INDEX_ZrPlaceComponent = 0x02B2,
    // A match side's line-up, as the stadium lockers read it.
    CLASS_INDEX_ZrTeamComponent = 0x0280,
    // The entity factory with its creation data and handler.
    CLASS_INDEX_ZrEntityFactory = 0x02C0,
    CLASS_INDEX_ZrEntityFactory_PlayerCreationData = 0x02C1,
    CLASS_INDEX_ZrEntityFactory_EntityHandler = 0x02C2,
    // The entity factory's enumerations as scripts see them, with the player mesh collection's dressing modes.
    CLASS_INDEX_ZrEntityFactory_WeatherType = 0x02D8,
    CLASS_INDEX_ZrEntityFactory_LocationType = 0x02D9,
    // 0x02DA stays free: the scheduled-event tests save a class of their own under it, and their streams seed a
    // fuzz target.
    CLASS_INDEX_ZrEntityFactory_DressingType = 0x02DB,
    CLASS_INDEX_ZrPlayerMeshCollection_DressingMode = 0x02DC,
    // The person entity in least form and the officials and the chicken the factory makes around skinned models.
    CLASS_INDEX_ZrPersonEntity = 0x02DD,
    CLASS_INDEX_ZrRefereeEntity = 0x02DE,
    CLASS_INDEX_ZrAssistantRefereeEntity = 0x02DF,
    CLASS_INDEX_Zr4thOfficialEntity = 0x02E0,
    CLASS_INDEX_ZrChickenEntity = 0x02E1,
    // The agents' planner in least form: its attributes map, the planner and the component holding an agent's two.
    CLASS_INDEX_ZrGomapAttributesMap = 0x02A0,
    CLASS_INDEX_ZrGomap = 0x02A1,
    CLASS_INDEX_ZrGomapComponent = 0x02A2,
    // The training ground's activity in least form.
    CLASS_INDEX_ZrTrainingActivity = 0x02A3,
    // The club grounds' buildings: the entity, its model and the level's buildings context.
    CLASS_INDEX_ZrBuildingEntity = 0x02A8,
    CLASS_INDEX_ZrBuildingModel = 0x02A9,
    CLASS_INDEX_ZrBuildingsContextComponent = 0x02AA,
    CLASS_INDEX_ZrBuildingEntity_Descriptor = 0x02E8,
    // The person the club grounds' camera follows.
    CLASS_INDEX_ZrPersonsContextComponent = 0x02FC,
    // The club screens' cursors (cursor interfaces of the GUI framework).
    CLASS_INDEX_ZrGuiCursor = 0x02FD,
    CLASS_INDEX_ZrGuiCursorJoypad = 0x02FE,
    CLASS_INDEX_ZrGuiInterfaceGameHUD = 0x02BC,
    // Not 0x13C (the dialogue object's): the window is a name in the registry only.
    CLASS_INDEX_ZrGuiGeneric3dWindow = 0x02BD,
    CLASS_INDEX_ZrGuiInterfaceBuildingIcons = 0x02BE,
    // The reflected type of a save slot number.
    CLASS_INDEX_ZrSaveSlot = 0x02F4,
    // The person animation component (animation/).
    CLASS_INDEX_ZrPersonAnimationComponent = 0x0270,
    // The club grounds' in-world audio console.
    CLASS_INDEX_ZrAudioPreferenceWindow = 0x0310,
    // The main menu's page bases and the kit editor's logo component (screens/frontend).
    CLASS_INDEX_ZrGuiMainMenuSubWindow = 0x0340,
    CLASS_INDEX_ZrGuiMainMenuAnimatedSubWindow = 0x0341,
    CLASS_INDEX_ZrGuiMainMenuKitEditorSubWindow = 0x0342,
    CLASS_INDEX_ZrKitEditorLogoEntityComponent = 0x0343,
    CLASS_INDEX_ZrKitEditorLogoEntityComponent_GenerationCode = 0x0344,
    CLASS_INDEX_ZrKitEditorPlayerEntityComponent_DeferredTextureUpdateData = 0x0345,
    CLASS_INDEX_ZrPlayerMeshCollection_Descriptor = 0x0346,
};
