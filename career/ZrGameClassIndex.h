// ZrGameClassIndex: the fixed class index of every reflected type of the game's module (career, club life and the
// club screens); a type id is the module base plus index << 8 and the binary serialization stream writes it, so an
// index never changes once given.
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
    // The season from the club world.
    CLASS_INDEX_ZrSimulationComponent = 0x0170,
    CLASS_INDEX_ZrScheduledEventInfoScriptedEntity = 0x0171,
    // The game application's layer.
    CLASS_INDEX_ZrGameApplication = 0x0150,
    CLASS_INDEX_ZrGameApplication_VideoConfiguration = 0x0151,
    CLASS_INDEX_ZrGameApplication_VideoConfiguration_Quality = 0x0152,
    CLASS_INDEX_ZrGameApplication_VideoConfiguration_AnisotropicFilterQuality = 0x0153,
    // The front end: the main menu and the kit editor's entities.
    CLASS_INDEX_ZrGuiMainMenuManager = 0x01D0,
    CLASS_INDEX_ZrKitEditorPlayerEntity = 0x01D1,
    CLASS_INDEX_ZrKitEditorLogoEntity = 0x01D2,
    CLASS_INDEX_ZrPlayersPresentationComponent = 0x01D3,
    CLASS_INDEX_ZrKitEditorTransitionEffectEntity = 0x0201,
};
