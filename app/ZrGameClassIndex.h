// ZrGameClassIndex: the fixed class index of every reflected type of the game's module (career, club life, the club
// screens and the framework classes registered in it); a type id is the module base plus index << 8 and the binary
// serialization stream writes it, so an index never changes once given. It lives in the framework, the lowest layer
// that registers classes in the module, so that every layer above reads one table.
#pragma once

#include "platform/ZrTypes.h"

// Indices 0x0F00 and up stay free for the test classes of the object-model tests.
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
    // The match's timekeeper.
    CLASS_INDEX_ZrOfficialsComponent = 0x0281,
    // The match's sounds played by name.
    CLASS_INDEX_ZrMatchSoundComponent = 0x0282,
    // The fourth official's tasks and his board.
    CLASS_INDEX_ZrForthOffTaskComponent = 0x0283,
    CLASS_INDEX_ZrForthOffBoardComponent = 0x0284,
    // The referee's locomotion.
    CLASS_INDEX_ZrRefereeAiComponent = 0x0285,
    // The referee's tasks.
    CLASS_INDEX_ZrRefTaskComponent = 0x0500,
    // The assistant referees' AI and tasks, the fourth official's AI.
    CLASS_INDEX_ZrAssistantRefereeAiComponent = 0x0501,
    CLASS_INDEX_ZrAssistRefTaskComponent = 0x0502,
    CLASS_INDEX_Zr4thOfficialAiComponent = 0x0503,
    // A planner's day schedule, for its script methods.
    CLASS_INDEX_ZrGomapSchedule = 0x0504,
    // The players' reference positions, a level component, with its rows and tables.
    CLASS_INDEX_ZrMatchPlayerPositionsManager = 0x0530,
    CLASS_INDEX_ZrMatchPlayerPositionsManager_ZrPlayerPositions = 0x0531,
    CLASS_INDEX_ZrMatchPlayerPositionsManager_ZrPlayerPositionsMap = 0x0532,
    CLASS_INDEX_ZrMatchPlayerPositionsManager_ZrPlayerThrowinPositions = 0x0533,
    CLASS_INDEX_ZrMatchPlayerPositionsManager_ZrPlayerThrowinPositionsArray = 0x0534,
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
    CLASS_INDEX_ZrBuildingIconEntity = 0x03E4,
    CLASS_INDEX_ZrGuiInterfacePlayerIcons = 0x03E5,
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
    // The main menu's button column, quit, settings, language, credits and match pages (screens/frontend).
    CLASS_INDEX_ZrGuiMainMenuButtonsSubWindow = 0x0380,
    CLASS_INDEX_ZrGuiMainMenuBackgroundSubWindow = 0x0381,
    CLASS_INDEX_ZrGuiMainMenuQuitSubWindow = 0x0382,
    CLASS_INDEX_ZrGuiMainMenuTutorialSubWindow = 0x0383,
    CLASS_INDEX_ZrGuiMainMenuSettingsSubWindow = 0x0384,
    CLASS_INDEX_ZrGuiMainMenuMatchOptionsSubWindow = 0x0385,
    CLASS_INDEX_ZrGuiMainMenuMatchCameraSettingsSubWindow = 0x0386,
    CLASS_INDEX_ZrGuiMainMenuAudioSettingsSubWindow = 0x0387,
    CLASS_INDEX_ZrGuiMainMenuCommandSettingsSubWindow = 0x0388,
    CLASS_INDEX_ZrGuiMainMenuGameSettingsSubWindow = 0x0389,
    CLASS_INDEX_ZrGuiMainMenuCreditsSubWindow = 0x038A,
    CLASS_INDEX_ZrGuiMainMenuVideoPcSettingsSubWindow = 0x038B,
    CLASS_INDEX_ZrGuiMainMenuLanguageSelectionSubWindow = 0x038C,
    // The small management windows: injuries, upgrade, lockers talk, report, newspaper, the script handler wrapper
    // and the registered classes without behaviour (screens/club, screens/training).
    CLASS_INDEX_ZrGuiInterfaceInjuryDetails = 0x03C0,
    CLASS_INDEX_ZrGuiInterfaceInjuryList = 0x03C1,
    CLASS_INDEX_ZrGuiInterfaceBuildingUpgrade = 0x03C2,
    CLASS_INDEX_ZrGuiInterfaceStadiumLockers = 0x03C3,
    CLASS_INDEX_ZrGuiInterfaceStadiumLockers3D = 0x03C4,
    CLASS_INDEX_ZrGuiInterfaceReport = 0x03C5,
    CLASS_INDEX_ZrGuiInterfaceNewspaper = 0x03C6,
    CLASS_INDEX_ZrInterfaceBaseHandlerWrapper = 0x03C7,
    CLASS_INDEX_ZrGuiInterfaceClinic = 0x03C8,
    CLASS_INDEX_ZrGuiInterfaceGym = 0x03C9,
    CLASS_INDEX_ZrGuiInterfaceLocker = 0x03CA,
    CLASS_INDEX_ZrGuiInterfacePhysio = 0x03CB,
    CLASS_INDEX_ZrGuiInterfaceEndSeason = 0x03CC,
    CLASS_INDEX_ZrGuiInterfaceGamePause = 0x03CD,
    CLASS_INDEX_ZrGuiInterfaceMatchOptions = 0x03CE,
    CLASS_INDEX_ZrGuiExerciseDefinitions = 0x03CF,
    CLASS_INDEX_ZrGuiInterfaceTrainingCommon = 0x03D0,
    CLASS_INDEX_ZrGuiInterfaceTrainingBase = 0x03D1,
    CLASS_INDEX_ZrInterfaceTrainingGroundRules = 0x03D2,
    CLASS_INDEX_ZrGuiInterfaceChallenges = 0x03D3,
    CLASS_INDEX_ZrGuiInterfaceTrainingScheduler = 0x03D4,
    CLASS_INDEX_ZrGuiInterfaceClubInfo = 0x0390,
    CLASS_INDEX_ZrGuiInterfaceCompetition = 0x0391,
    CLASS_INDEX_ZrGuiInterfaceMarket = 0x039A,
    CLASS_INDEX_ZrPortraitScene = 0x03F8,
    CLASS_INDEX_ZrPlayersPresentationScene = 0x03F9,
    CLASS_INDEX_ZrPlayersPresentationInformationDescriptor = 0x0440,
    CLASS_INDEX_ZrTrainingPossessionComponent = 0x0441,
    // The club grounds' fade and highlight components, the free-look camera and the mesh boundary (screens/club,
    // world).
    CLASS_INDEX_ZrFadeComponent = 0x0370,
    CLASS_INDEX_ZrHighlightComponent = 0x0371,
    CLASS_INDEX_ZrHighlightComponent_Descriptor = 0x0372,
    CLASS_INDEX_ZrFreeLookCameraController = 0x0373,
    CLASS_INDEX_ZrMeshBoundaryComponent = 0x0374,
    CLASS_INDEX_ZrGameCameraScrollingHelper = 0x0375,
    // The store's achievements (screens/frontend).
    CLASS_INDEX_ZrAchievementManager = 0x03F0,
    // The 3D match results a competition's match opens (screens/match).
    CLASS_INDEX_ZrGuiInterfaceMatchResults3D = 0x0460,
    // The fourth official's board's descriptor (match/officials).
    CLASS_INDEX_ZrForthOffBoardComponent_Descriptor = 0x0461,
    // The planner's values and authored data (ai).
    CLASS_INDEX_ZrTimedModifierCurve = 0x05B0,
    CLASS_INDEX_ZrTimedModifiersFactory = 0x05B1,
    CLASS_INDEX_ZrGomapGoalModifiers = 0x05B2,
    CLASS_INDEX_ZrGomapModifiersHelper = 0x05B3,
    // The planner's behaviours, actions, goals and plan graph (ai).
    CLASS_INDEX_ZrGomapMessageReceiver = 0x05B4,
    CLASS_INDEX_ZrGomapAction = 0x05B5,
    CLASS_INDEX_ZrGomapGoal = 0x05B6,
    CLASS_INDEX_ZrGomapBehaviour = 0x05B7,
    CLASS_INDEX_ZrGomapGraph = 0x05B8,
    CLASS_INDEX_ZrGomapLogger = 0x05B9,
    // The building model's descriptor and the building parts' fade components (world/buildings).
    CLASS_INDEX_ZrBuildingModel_Descriptor = 0x05E0,
    CLASS_INDEX_ZrBuildingPartComponent = 0x05E1,
    CLASS_INDEX_ZrBuildingRoofComponent = 0x05E2,
    CLASS_INDEX_ZrBuildingWallComponent = 0x05E3,
    // The agents' path-finding component (ai).
    CLASS_INDEX_ZrPathFindingComponent = 0x0610,
    // The level's people collision solver (ai).
    CLASS_INDEX_ZrPeopleCollisionsSolverManager = 0x0590,
    // The path graph and the path manager, as scripts see them (ai).
    CLASS_INDEX_ZrPathGraph = 0x0591,
    CLASS_INDEX_ZrPath3DManager = 0x0592,
    // The path graph's status bits, a path's point and the drop point, as scripts see them (ai).
    CLASS_INDEX_ZrPathGraph_NodeStatus = 0x0593,
    CLASS_INDEX_ZrPathNode_Point = 0x0594,
    CLASS_INDEX_ZrDropPoint = 0x0595,
    // A path graph's node and one level's path finder (ai).
    CLASS_INDEX_ZrPathNode = 0x0596,
    CLASS_INDEX_ZrPathfinder3D = 0x0597,
    // The path searches, the nodes' spatial index and the obstacle marking (ai).
    CLASS_INDEX_ZrKDTree = 0x0598,
    CLASS_INDEX_ZrPathfindingAlgorithmInterface = 0x0599,
    CLASS_INDEX_ZrAstarAlgorithm = 0x059A,
    CLASS_INDEX_ZrPathFinderUtility = 0x059B,
    // The state machines' base and states, the persons' and vehicles' data, the vehicle agent and the ownership
    // manager (world, ai).
    CLASS_INDEX_ZrFsmStateBase = 0x0620,
    CLASS_INDEX_ZrFsmComponent = 0x0621,
    CLASS_INDEX_ZrPersonDataComponent = 0x0622,
    CLASS_INDEX_ZrVehicleDataComponent = 0x0623,
    CLASS_INDEX_ZrVehicleEntity = 0x0624,
    CLASS_INDEX_ZrObjectOwnershipManager = 0x0625,
    // A footballer's match components (match, training, animation).
    CLASS_INDEX_ZrPlayerTasksComponent = 0x0626,
    CLASS_INDEX_ZrPlayerAiComponent = 0x0627,
    CLASS_INDEX_ZrPlayerPositionComponent = 0x0628,
    CLASS_INDEX_ZrPlayerMarkingComponent = 0x0629,
    CLASS_INDEX_ZrPlayerTrainingTasksComponent = 0x062A,
    CLASS_INDEX_ZrPlayerSupportRunsComponent = 0x062B,
    CLASS_INDEX_ZrPassCalculation = 0x062C,
    CLASS_INDEX_ZrPlayerAnimationComponent = 0x062D,
    // The least physics scene players link to (physics).
    CLASS_INDEX_ZrPhysicsScene = 0x062E,
    // The player factory's script functions (world).
    CLASS_INDEX_ZrPlayerFactory = 0x062F,
    // The object finder's script class, filters, sort methods and query (world).
    CLASS_INDEX_ZrObjectFinder = 0x0680,
    CLASS_INDEX_ZrObjectFinder_Filter = 0x0681,
    CLASS_INDEX_ZrObjectFinder_DistanceFilter = 0x0682,
    CLASS_INDEX_ZrObjectFinder_RangeFilter = 0x0683,
    CLASS_INDEX_ZrObjectFinder_OwnedFilter = 0x0684,
    CLASS_INDEX_ZrObjectFinder_TagFilter = 0x0685,
    CLASS_INDEX_ZrObjectFinder_ChildAttachmentFilter = 0x0686,
    CLASS_INDEX_ZrObjectFinder_SortMethod = 0x0687,
    CLASS_INDEX_ZrObjectFinder_NearestSortMethod = 0x0688,
    CLASS_INDEX_ZrObjectFinder_ShuffleSortMethod = 0x0689,
    CLASS_INDEX_ZrObjectFinder_Query = 0x068A,
    CLASS_INDEX_ZrAiAgentFinder = 0x068B,
    CLASS_INDEX_ZrAiAgentFinder_GroupFilter = 0x068C,
    CLASS_INDEX_ZrAiAgentFinder_PlaceFilter = 0x068D,
    CLASS_INDEX_ZrAiAgentFinder_StatusEffectFilter = 0x068E,
    CLASS_INDEX_ZrAiAgentFinder_WorstRelationshipSortMethod = 0x068F,
    CLASS_INDEX_ZrAiAgentFinder_BestRelationshipSortMethod = 0x0690,
    // The staff entities and their AI classes (world, ai).
    CLASS_INDEX_ZrCoachEntity = 0x0691,
    CLASS_INDEX_ZrAssistantManagerEntity = 0x0692,
    CLASS_INDEX_ZrPhysiotherapistEntity = 0x0693,
    CLASS_INDEX_ZrSecretaryEntity = 0x0694,
    CLASS_INDEX_ZrDjEntity = 0x0695,
    CLASS_INDEX_ZrCoachAiComponent = 0x0696,
    CLASS_INDEX_ZrPhysioDocAiComponent = 0x0697,
    CLASS_INDEX_ZrDjAiComponent = 0x0698,
    // The base cylinder marker and its colour record (world).
    CLASS_INDEX_ZrBaseCylinderEntity = 0x0699,
    CLASS_INDEX_ZrEntityColourComponent = 0x069A,
    // The supporters' AI (ai) and the car park's barrier (world).
    CLASS_INDEX_ZrSupporterAiComponent = 0x06B0,
    CLASS_INDEX_ZrCheckpointBarrierEntity = 0x06B1,
    // The club world's interactions (world).
    CLASS_INDEX_ZrInteraction = 0x06B2,
    CLASS_INDEX_ZrInteraction_InteractionEntityData = 0x06B3,
    CLASS_INDEX_ZrInteractionAiAgentFinder = 0x06B6,
    CLASS_INDEX_ZrInteractionAiAgentFinder_Query = 0x06B7,
    // The chickens' AI and the portraits people carry (world).
    CLASS_INDEX_ZrChickenAiComponent = 0x06B4,
    CLASS_INDEX_ZrPortraitComponent = 0x06B5,
    // The press conference's cameraman (world).
    CLASS_INDEX_ZrJournalistAnimationComponent = 0x06B8,
    // The mesh collections of persons and footballers and their descriptor (world).
    CLASS_INDEX_ZrHumanMeshCollection_Descriptor = 0x06C0,
    CLASS_INDEX_ZrHumanMeshCollection = 0x06C1,
    CLASS_INDEX_ZrPlayerMeshCollection = 0x06C2,
    CLASS_INDEX_ZrPlayerOutMeshCollection = 0x06C3,
    CLASS_INDEX_ZrPlayerOutMeshCollection_Descriptor = 0x06C4,
    CLASS_INDEX_ZrPlayerOutMeshCollection_GenerationCode = 0x06C5,
    // The face model's records (world).
    CLASS_INDEX_ZrFaceCoords = 0x06C6,
    CLASS_INDEX_ZrFaceShapeModes = 0x06C7,
    CLASS_INDEX_ZrFaceTextureModes = 0x06C8,
    // The scripted object collections (world).
    CLASS_INDEX_ZrObjectMeshCollection = 0x06C9,
    CLASS_INDEX_ZrObjectMeshCollection_Descriptor = 0x06CA,
    CLASS_INDEX_ZrObjectMeshCollection_GenerationCode = 0x06CB,
    CLASS_INDEX_ZrEnvObjectMeshCollection = 0x06CC,
    CLASS_INDEX_ZrEnvObjectMeshCollection_Descriptor = 0x06CD,
    CLASS_INDEX_ZrEnvObjectMeshCollection_GenerationCode = 0x06CE,
    CLASS_INDEX_ZrEnvObjectMeshCollection_ItemType = 0x06CF,
    // The portrait's scene description and the DJ's animation (world, animation).
    CLASS_INDEX_ZrPortraitComponent_Descriptor = 0x06E0,
    CLASS_INDEX_ZrDjAnimationComponent = 0x06E1,
    // The players' face meshes (world).
    CLASS_INDEX_ZrFaceMeshCollection = 0x06E2,
    CLASS_INDEX_ZrFaceMeshCollection_Descriptor = 0x06E3,
    CLASS_INDEX_ZrFaceMeshCollection_GenerationCode = 0x06E4,
    // The face loaders and the face texture layer (world).
    CLASS_INDEX_ZrFaceMeshLoader = 0x06E5,
    CLASS_INDEX_ZrFaceMeshLoader_Descriptor = 0x06E6,
    CLASS_INDEX_ZrFaceTextureLoader = 0x06E7,
    CLASS_INDEX_ZrFaceTextureLoader_Descriptor = 0x06E8,
    CLASS_INDEX_ZrFaceTextureLayer = 0x06E9,
    CLASS_INDEX_ZrFaceTextureLayer_Descriptor = 0x06EA,
    CLASS_INDEX_ZrPlayerFaceTextureLoader = 0x06EB,
    CLASS_INDEX_ZrPlayerFaceTextureLoader_Descriptor = 0x06EC,
    CLASS_INDEX_ZrPlayerHairsTextureLayer = 0x06ED,
    CLASS_INDEX_ZrPlayerHairsTextureLayer_Descriptor = 0x06EE,
    // The ball's authoring data (match).
    CLASS_INDEX_ZrBallEntity_Descriptor = 0x06A8,
    // The animation database (animation).
    CLASS_INDEX_ZrIds = 0x06F0,
    // The club world's newspaper boy and generic woman (world).
    CLASS_INDEX_ZrNewspaperBoyEntity = 0x06F1,
    CLASS_INDEX_ZrBasicFemaleEntity = 0x06F2,
    // The kit's shirt-decal layer and its descriptor (world).
    CLASS_INDEX_ZrPlayerMeshCollection_FlashDecalLayer = 0x06EF,
    CLASS_INDEX_ZrPlayerMeshCollection_FlashDecalLayer_Descriptor = 0x04C0,
    // Who of a side plays the free ball; the duels of ball carrier and marker (match).
    CLASS_INDEX_ZrBallInteractionComponent = 0x0480,
    CLASS_INDEX_ZrTackleDribblingComponent = 0x0481,
    // A side's marking assignment (match).
    CLASS_INDEX_ZrTeamMarkingComponent = 0x04A0,
    // The player AI's base of match, training and free modes (match).
    CLASS_INDEX_ZrBasicPlayerAiComponent = 0x04A1,
    // The ball's rigid body (match).
    CLASS_INDEX_ZrBallPhysicsActor = 0x0490,
    CLASS_INDEX_ZrBallPhysicsActor_Descriptor = 0x0491,
    // The camera's collision fades (world).
    CLASS_INDEX_ZrCollisionManager = 0x04C1,
    // The groups a level places in its places and buildings (world).
    CLASS_INDEX_ZrPlaceGroup = 0x04C2,
    CLASS_INDEX_ZrBuildingGroup = 0x04C3,
    CLASS_INDEX_ZrBuildingGroup_Descriptor = 0x04C4,
    // The club world's post office and interactions (ai).
    CLASS_INDEX_ZrGomapMessageManager = 0x0510,
    CLASS_INDEX_ZrInteractionsManager = 0x0511,
    CLASS_INDEX_ZrAiAgentFinder_InteractionFilter = 0x0512,
    // The base of the club world's moving agents (ai).
    CLASS_INDEX_ZrMobileAiComponent = 0x0513,
    // The training buildings' 3D menu versions and sectors (screens/training).
    CLASS_INDEX_ZrTrainingExerciseGuiParser_VersionData = 0x0514,
    CLASS_INDEX_ZrTrainingExerciseGuiParser_SectorData = 0x0515,
    // The training menus' exercise cube (screens/training).
    CLASS_INDEX_ZrTrainingExerciseCube = 0x0516,
    // The key-frame line of the time of day (ai).
    CLASS_INDEX_ZrTimeOfDayLine = 0x051C,
    // The pitches' records and queries, as scripts see them (match).
    CLASS_INDEX_ZrPitchUtility = 0x04D0,
    // A match player's replay component and his state machine's time line (screens/match).
    CLASS_INDEX_ZrPlayerEntityReplayComponent = 0x04C5,
    CLASS_INDEX_ZrReplayTimeLineInterfaceFSM = 0x04C6,
    CLASS_INDEX_ZrReplayTimeLineEventFSM = 0x04C7,
    // The club world's weather, season and navigation-mesh components (world/).
    CLASS_INDEX_ZrNavMeshManager = 0x0560,
    CLASS_INDEX_ZrWeatherLine = 0x0561,
    CLASS_INDEX_ZrWeatherLine_Descriptor = 0x0562,
    CLASS_INDEX_ZrSeasonLine = 0x0563,
    CLASS_INDEX_ZrLightningComponent = 0x0564,
    CLASS_INDEX_ZrLightningComponent_Descriptor = 0x0565,
    CLASS_INDEX_ZrPrecipitationLayer = 0x0566,
    CLASS_INDEX_ZrPrecipitationLayer_Descriptor = 0x0567,
    CLASS_INDEX_ZrFogController = 0x0568,
    CLASS_INDEX_ZrFogController_Descriptor = 0x0569,
    CLASS_INDEX_ZrFogPoint = 0x056A,
    CLASS_INDEX_ZrNewSequenceManager = 0x056B,
    CLASS_INDEX_ZrNewSequenceManager_Descriptor = 0x056C,
    CLASS_INDEX_ZrAnimationController = 0x056D,
    CLASS_INDEX_ZrAnimationComponent = 0x056E,
    CLASS_INDEX_ZrBehaviourComponent = 0x056F,
    CLASS_INDEX_ZrAnimationControllerInstance = 0x0570,
    CLASS_INDEX_Zr2MovementsAnimationController = 0x0571,
    CLASS_INDEX_Zr2MovementsAnimationController_Descriptor = 0x0572,
    CLASS_INDEX_Zr2MovementsAnimationControllerInstance = 0x0573,
    CLASS_INDEX_ZrAnimationComponent_Descriptor = 0x0574,
    CLASS_INDEX_ZrGameGomapManager = 0x0576,
    CLASS_INDEX_ZrAnimationGomapUtilities = 0x0577,
    // The football activities' parent (match).
    CLASS_INDEX_ZrSoccerActivity = 0x0575,
    // The training exercises' vocabulary and data (training).
    CLASS_INDEX_ZrTrainingExerciseRole = 0x0550,
    CLASS_INDEX_ZrTrainingExercisesEligibilityRules = 0x0551,
    CLASS_INDEX_ZrTrainingExercisesEligibilityRules_EligibilityRules = 0x0552,
    CLASS_INDEX_ZrTrainingExercise = 0x0553,
    // The ownership manager's queries, choose methods and group rule (ai).
    CLASS_INDEX_ZrObjectOwnershipManager_GroupFilterMode = 0x0554,
    CLASS_INDEX_ZrObjectOwnershipManager_ChooseMethod = 0x0555,
    CLASS_INDEX_ZrObjectOwnershipManager_RandomChooseMethod = 0x0556,
    CLASS_INDEX_ZrObjectOwnershipManager_NearestChooseMethod = 0x0557,
    CLASS_INDEX_ZrObjectOwnershipManager_AvailableForChatChooseMethod = 0x0558,
    CLASS_INDEX_ZrObjectOwnershipManager_Query = 0x0559,
    CLASS_INDEX_ZrExerciseUtilities = 0x0535,
    CLASS_INDEX_ZrExerciseEventData = 0x0536,
    CLASS_INDEX_ZrTrainingExercisesDataTypes = 0x0537,
    CLASS_INDEX_ZrTrainingExercisesDataTypes_ExerciseType = 0x0538,
    CLASS_INDEX_ZrTrainingExercisesDataTypes_ExerciseLevel = 0x0539,
    CLASS_INDEX_ZrTrainingExercisesDataTypes_LocationCategory = 0x053A,
    CLASS_INDEX_ZrTrainingExerciseData = 0x053B,
    CLASS_INDEX_ZrTrainingExerciseData_InjuryBodyPart = 0x053C,
    CLASS_INDEX_ZrTrainingExerciseDefinition = 0x053D,
    CLASS_INDEX_ZrTrainingExerciseDefinition_TypeDefinition = 0x053E,
    CLASS_INDEX_ZrTrainingExerciseDefinition_LevelDefinition = 0x053F,
    CLASS_INDEX_ZrTrainingExerciseComponent = 0x0540,
    // 0x0541: the training tests' exercise component.
    CLASS_INDEX_ZrExerciseRootTransformHandler = 0x0542,
    // 0x0543: the training activity tests' recording exercise component.
    CLASS_INDEX_ZrTrainingPassingComponent = 0x0544,
    CLASS_INDEX_ZrPunishmentSaveShotsComponent = 0x0545,
    CLASS_INDEX_ZrTrainingGoalieComponent = 0x0546,
    CLASS_INDEX_ZrTrainingShotsComponent = 0x0547,
    CLASS_INDEX_ZrTrainingFreeKicksComponent = 0x0548,
    CLASS_INDEX_ZrTrainingPenaltyKickComponent = 0x0549,
    CLASS_INDEX_ZrTrainingCornerKicksComponent = 0x054A,
    CLASS_INDEX_ZrTrainingLongRunComponent = 0x055A,
    CLASS_INDEX_ZrTrainingSprintComponent = 0x055B,
    CLASS_INDEX_ZrPunishmentRunningChickenComponent = 0x055C,
    // 0x055D: the training tests' exercise component that keeps what it hears (tests/ZrTestHeardTraining.h).
    // 0x055E: free (once the coach training tests' own copy of that exercise).
    // The match cameras (screens/match/cameras).
    CLASS_INDEX_ZrMatchCameraController = 0x0780,
    CLASS_INDEX_ZrMatchBroadcastVerticalCameraController = 0x0781,
    CLASS_INDEX_ZrMatchBroadcastHorizontalCameraController = 0x0782,
    CLASS_INDEX_ZrMatchFarHorizontalCameraController = 0x0783,
    CLASS_INDEX_ZrMatchBroadcastCameraController = 0x0784,
    CLASS_INDEX_ZrMatchPenaltyCameraController = 0x0785,
    CLASS_INDEX_ZrMatchCelebrationCameraController = 0x0786,
    CLASS_INDEX_ZrMatchBookCameraController = 0x0787,
    CLASS_INDEX_ZrMatchSubstitutionCameraController = 0x0788,
    CLASS_INDEX_ZrMatchEventCameraController = 0x0789,
    CLASS_INDEX_ZrGuiMatchRadar = 0x078A,
    CLASS_INDEX_ZrGuiInterfaceMatchHUD = 0x078B,
    // The break movie between match cameras and the virtual camera (screens/match/cameras).
    CLASS_INDEX_ZrMatchCameraTransition = 0x0588,
    CLASS_INDEX_ZrVirtualCameraManager = 0x0589,
    CLASS_INDEX_ZrVirtualCameraManager_Descriptor = 0x058A,
    // A level component the match levels may declare (screens/match).
    CLASS_INDEX_ZrInstantFeedbackManager = 0x058B,
    // The user's match commands (screens/match/commands).
    CLASS_INDEX_ZrMatchCommandUtilities = 0x07A0,
    CLASS_INDEX_MatchCommandParameters = 0x07A1,
    CLASS_INDEX_ZrArrowEntity = 0x07A2,
    // The screens around the match (screens/match).
    CLASS_INDEX_ZrGuiInterfacePreMatch = 0x07A3,
    CLASS_INDEX_ZrGuiInterfaceMatchResult = 0x07A4,
    // The club grounds' people and components (ai): 0x0800 to 0x08FF, taken in order.
    CLASS_INDEX_ZrSupporterReactionComponent = 0x0800,
    CLASS_INDEX_ZrJournalistAiComponent = 0x0801,
    CLASS_INDEX_ZrObjectTransitionComponent = 0x0802,
};
