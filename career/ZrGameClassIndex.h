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
    // The game application's layer.
    CLASS_INDEX_ZrGameApplication = 0x0150,
    CLASS_INDEX_ZrGameApplication_VideoConfiguration = 0x0151,
    CLASS_INDEX_ZrGameApplication_VideoConfiguration_Quality = 0x0152,
    CLASS_INDEX_ZrGameApplication_VideoConfiguration_AnisotropicFilterQuality = 0x0153,
};
