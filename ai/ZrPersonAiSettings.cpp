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
// clang-format off
ZR_SETTING_FLOAT(g_fGamePlayerIconsHeightMale, "ZR_GAME_PLAYER_ICONS_HEIGHT_MALE", ZrSettings::CATEGORY_TUNABLE, 2.1f);
ZR_SETTING_FLOAT(g_fGamePlayerIconsHeightFemale, "ZR_GAME_PLAYER_ICONS_HEIGHT_FEMALE", ZrSettings::CATEGORY_TUNABLE, 1.95f);
ZR_SETTING_FLOAT(g_fGamePlayerIconsHeightKid, "ZR_GAME_PLAYER_ICONS_HEIGHT_KID", ZrSettings::CATEGORY_TUNABLE, 1.7f);
ZR_SETTING_FLOAT(g_fCharDragMinHigh, "ZR_CHAR_DRAG_MIN_HIGH", ZrSettings::CATEGORY_TUNABLE, 2.5f);
ZR_SETTING_FLOAT(g_fCharDropMinHigh, "ZR_CHAR_DROP_MIN_HIGH", ZrSettings::CATEGORY_TUNABLE, 1.15f);
// clang-format on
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

const ZrLabel8 g_kLabelSitincar("SITINCAR");
const ZrLabel8 g_kLabelBeerGlass("BEER_GLASS");
const ZrLabel8 g_kLabelMartiniGlass("MARTINI_GLASS");
const ZrLabel8 g_kLabelPoolshot("POOLSHOT");
const ZrLabel8 g_kLabelReelinsuccessful("REELINSUCCESSFUL");
const ZrLabel8 g_kLabelWheelChair("wheel_chair");
const ZrLabel8 g_kLabelSimpleChair("simple_chair");
const ZrLabel8 g_kLabelStaticChair("static_chair");
const ZrLabel8 g_kLabelPubStool("pub_stool");
const ZrLabel8 g_kLabelGuestChair("guest_chair");
const ZrLabel8 g_kLabelBigSofa("big_sofa");
const ZrLabel8 g_kLabelRaisehand("RAISEHAND");
const ZrLabel8 g_kLabelSitdownbench("SITDOWNBENCH");
const ZrLabel8 g_kLabelSitdownstaticchair("SITDOWNSTATICCHAIR");
const ZrLabel8 g_kLabelSitdownsimplechair("SITDOWNSIMPLECHAIR");
const ZrLabel8 g_kLabelSitdownpubstool("SITDOWNPUBSTOOL");
const ZrLabel8 g_kLabelSitdownlockersroomorpitchbench("SITDOWNLOCKERSROOMORPITCHBENCH");
const ZrLabel8 g_kLabelSitdownlockersroom("SITDOWNLOCKERSROOM");
const ZrLabel8 g_kLabelSitdowntribune("SITDOWNTRIBUNE");
const ZrLabel8 g_kLabelSitdownwheelchair("SITDOWNWHEELCHAIR");
const ZrLabel8 g_kLabelSitdownguestchair("SITDOWNGUESTCHAIR");
const ZrLabel8 g_kLabelSitdownsofa("SITDOWNSOFA");
const ZrLabel8 g_kLabelSitdownmeetingchair("SITDOWNMEETINGCHAIR");
const ZrLabel8 g_kLabelSitdownpresidentchair("SITDOWNPRESIDENTCHAIR");
const ZrLabel8 g_kLabelSitdownfishingchair("SITDOWNFISHINGCHAIR");
const ZrLabel8 g_kLabelDressend("DRESSEND");
const ZrLabel8 g_kLabelSitlockersroommood("SITLOCKERSROOMMOOD");
const ZrLabel8 g_kLabelLowPressure("low_pressure");
const ZrLabel8 g_kLabelHighPressure("high_pressure");
const ZrLabel8 g_kLabelConcentrated("concentrated");
const ZrLabel8 g_kLabelLowCompetitiveness("low_competitiveness");
const ZrLabel8 g_kLabelHighCompetitiveness("high_competitiveness");
const ZrLabel8 g_kLabelIncreaseCompetitiveness("increase_competitiveness");
const ZrLabel8 g_kLabelDecreaseCompetitiveness("decrease_competitiveness");
const ZrLabel8 g_kLabelIncreasePressure("increase_pressure");
const ZrLabel8 g_kLabelDecreasePressure("decrease_pressure");
const ZrLabel8 g_kLabelMoodchange("MOODCHANGE");
const ZrLabel8 g_kLabelNeutral("neutral");
const ZrLabel8 g_kLabelSoundChangeClothes("sound_change_clothes");
const ZrLabel8 g_kLabelSoundCarParking("sound_car_parking");
const ZrLabel8 g_kLabelObjectDetached("ObjectDetached");
const ZrLabel8 g_kLabelMoodstance("MOODSTANCE");
const ZrLabel8 g_kLabelRightHandDummy("right_hand_dummy");
const ZrLabel8 g_kLabelLeftHandDummy("left_hand_dummy");
const ZrLabel8 g_kLabelMainDummy("main_dummy");
