// ZrPersonAiSettings: the declarations, in table order.
#include "ai/ZrPersonAiSettings.h"

#include "core/ZrSettings.h"

ZR_SETTING_FLOAT(g_fCharacterMinDistanceToBeInPlace, "ZR_CHARACTER_MIN_DISTANCE_TO_BE_IN_PLACE",
                 ZrSettings::CATEGORY_TUNABLE, 0.05f);
ZR_SETTING_FLOAT(g_fCharacterReferenceTimeStep, "ZR_CHARACTER_REFERENCE_TIME_STEP",
                 ZrSettings::CATEGORY_TUNABLE, 25.0f);
ZR_SETTING_FLOAT(g_fGamePersonaicomponentLookaheadWalk, "ZR_GAME_PERSONAICOMPONENT_LOOKAHEAD_WALK",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fGamePersonaicomponentLookbackWalk, "ZR_GAME_PERSONAICOMPONENT_LOOKBACK_WALK",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fGamePersonaicomponentLookaheadCar, "ZR_GAME_PERSONAICOMPONENT_LOOKAHEAD_CAR",
                 ZrSettings::CATEGORY_TUNABLE, 64.0f);
ZR_SETTING_FLOAT(g_fCharacterPoolBallDistance, "ZR_CHARACTER_POOL_BALL_DISTANCE", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fPlayerLongRunExtraGap, "ZR_PLAYER_LONG_RUN_EXTRA_GAP", ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fCharacterMaxMovementDistance, "ZR_CHARACTER_MAX_MOVEMENT_DISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 4.0f);
ZR_SETTING_FLOAT(g_fMaterialSoundConcrete, "ZR_MATERIAL_SOUND_CONCRETE", ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fMaterialSoundCarpet, "ZR_MATERIAL_SOUND_CARPET", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fMaterialSoundDryGrass, "ZR_MATERIAL_SOUND_DRY_GRASS", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fMaterialSoundLinoleum, "ZR_MATERIAL_SOUND_LINOLEUM", ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fMaterialSoundFrozenGrass, "ZR_MATERIAL_SOUND_FROZEN_GRASS", ZrSettings::CATEGORY_TUNABLE, 4.0f);
ZR_SETTING_FLOAT(g_fMaterialSoundWood, "ZR_MATERIAL_SOUND_WOOD", ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fMaterialSoundWetGrass, "ZR_MATERIAL_SOUND_WET_GRASS", ZrSettings::CATEGORY_TUNABLE, 6.0f);
ZR_SETTING_FLOAT(g_fMaterialSoundBillboard, "ZR_MATERIAL_SOUND_BILLBOARD", ZrSettings::CATEGORY_TUNABLE, 7.0f);
ZR_SETTING_FLOAT(g_fMaterialSoundBar, "ZR_MATERIAL_SOUND_BAR", ZrSettings::CATEGORY_TUNABLE, 8.0f);
ZR_SETTING_FLOAT(g_fMaterialSoundBody, "ZR_MATERIAL_SOUND_BODY", ZrSettings::CATEGORY_TUNABLE, 9.0f);
ZR_SETTING_FLOAT(g_fMaterialSoundMetal, "ZR_MATERIAL_SOUND_METAL", ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(g_fSpeechMaleEuro, "ZR_SPEECH_MALE_EURO", ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fSpeechMaleLatino, "ZR_SPEECH_MALE_LATINO", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fSpeechMaleAfro, "ZR_SPEECH_MALE_AFRO", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fSpeechMaleTeen, "ZR_SPEECH_MALE_TEEN", ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fSpeechFemale, "ZR_SPEECH_FEMALE", ZrSettings::CATEGORY_TUNABLE, 4.0f);
ZR_SETTING_FLOAT(g_fSpeechFemaleTeen, "ZR_SPEECH_FEMALE_TEEN", ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_UCS2(g_kGamePersonParametersSteps, "ZR_GAME_PERSON_PARAMETERS_STEPS",
                ZrSettings::CATEGORY_STARTUP, u".\\Audio\\SoundParGroups\\Character\\Npcs\\ZrSoundParGroupSteps.dat");
ZR_SETTING_UCS2(g_kGamePersonParametersSpeechMale, "ZR_GAME_PERSON_PARAMETERS_SPEECH_MALE",
                ZrSettings::CATEGORY_STARTUP, u".\\Audio\\SoundParGroups\\Character\\Npcs\\"
                 "ZrSoundParGroupMaleSpeech.dat");
ZR_SETTING_UCS2(g_kGamePersonParametersSpeechFemale, "ZR_GAME_PERSON_PARAMETERS_SPEECH_FEMALE",
                ZrSettings::CATEGORY_STARTUP, u".\\Audio\\SoundParGroups\\Character\\Npcs\\"
                 "ZrSoundParGroupFemaleSpeech.dat");
ZR_SETTING_UCS2(g_kGamePersonParametersSpeechTeenMale, "ZR_GAME_PERSON_PARAMETERS_SPEECH_TEEN_MALE",
                ZrSettings::CATEGORY_STARTUP, u".\\Audio\\SoundParGroups\\Character\\Npcs\\"
                 "ZrSoundParGroupTeenMaleSpeech.dat");
ZR_SETTING_UCS2(g_kGamePersonParametersSpeechTeenFemale, "ZR_GAME_PERSON_PARAMETERS_SPEECH_TEEN_FEMALE",
                ZrSettings::CATEGORY_STARTUP, u".\\Audio\\SoundParGroups\\Character\\Npcs\\"
                 "ZrSoundParGroupTeenFemaleSpeech.dat");
