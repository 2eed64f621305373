// ZrPersonAiSettings: the person AI component's locomotion, seating and sound settings and its labels;
// declared once, overridable from the settings files.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"

extern f32 g_fCharacterMinDistanceToBeInPlace;
extern f32 g_fCharacterReferenceTimeStep;
extern f32 g_fGamePersonaicomponentLookaheadWalk;
extern f32 g_fGamePersonaicomponentLookbackWalk;
extern f32 g_fGamePersonaicomponentLookaheadCar;
extern f32 g_fCharacterPoolBallDistance;
extern f32 g_fPlayerLongRunExtraGap;
extern f32 g_fCharacterMaxMovementDistance;
// The height of a person's icons over his head, and of a dragged or dropped person.
extern f32 g_fGamePlayerIconsHeightMale;
extern f32 g_fGamePlayerIconsHeightFemale;
extern f32 g_fGamePlayerIconsHeightKid;
extern f32 g_fCharDragMinHigh;
extern f32 g_fCharDropMinHigh;
extern f32 g_fMaterialSoundConcrete;
extern f32 g_fMaterialSoundCarpet;
extern f32 g_fMaterialSoundDryGrass;
extern f32 g_fMaterialSoundLinoleum;
extern f32 g_fMaterialSoundFrozenGrass;
extern f32 g_fMaterialSoundWood;
extern f32 g_fMaterialSoundWetGrass;
extern f32 g_fMaterialSoundBillboard;
extern f32 g_fMaterialSoundBar;
extern f32 g_fMaterialSoundBody;
extern f32 g_fMaterialSoundMetal;
extern f32 g_fSpeechMaleEuro;
extern f32 g_fSpeechMaleLatino;
extern f32 g_fSpeechMaleAfro;
extern f32 g_fSpeechMaleTeen;
extern f32 g_fSpeechFemale;
extern f32 g_fSpeechFemaleTeen;
extern ZrConstString16 g_kGamePersonParametersSteps;
extern ZrConstString16 g_kGamePersonParametersSpeechMale;
extern ZrConstString16 g_kGamePersonParametersSpeechFemale;
extern ZrConstString16 g_kGamePersonParametersSpeechTeenMale;
extern ZrConstString16 g_kGamePersonParametersSpeechTeenFemale;

//-----------------------------------------------------------------------------
// labels ("STANDUP" and "ATTITUDECHANGE" are the career ids', career/settings/ZrCareerIds.h)
//-----------------------------------------------------------------------------
// Action ids, chair kinds, attitude words, sounds and dummies of the person AI
extern const ZrLabel8 g_kLabelSitincar; // "SITINCAR"
extern const ZrLabel8 g_kLabelBeerGlass; // "BEER_GLASS"
extern const ZrLabel8 g_kLabelMartiniGlass; // "MARTINI_GLASS"
extern const ZrLabel8 g_kLabelPoolshot; // "POOLSHOT"
extern const ZrLabel8 g_kLabelReelinsuccessful; // "REELINSUCCESSFUL"
extern const ZrLabel8 g_kLabelWheelChair; // "wheel_chair"
extern const ZrLabel8 g_kLabelSimpleChair; // "simple_chair"
extern const ZrLabel8 g_kLabelStaticChair; // "static_chair"
extern const ZrLabel8 g_kLabelPubStool; // "pub_stool"
extern const ZrLabel8 g_kLabelGuestChair; // "guest_chair"
extern const ZrLabel8 g_kLabelBigSofa; // "big_sofa"
extern const ZrLabel8 g_kLabelRaisehand; // "RAISEHAND"
extern const ZrLabel8 g_kLabelSitdownbench; // "SITDOWNBENCH"
extern const ZrLabel8 g_kLabelSitdownstaticchair; // "SITDOWNSTATICCHAIR"
extern const ZrLabel8 g_kLabelSitdownsimplechair; // "SITDOWNSIMPLECHAIR"
extern const ZrLabel8 g_kLabelSitdownpubstool; // "SITDOWNPUBSTOOL"
extern const ZrLabel8 g_kLabelSitdownlockersroomorpitchbench; // "SITDOWNLOCKERSROOMORPITCHBENCH"
extern const ZrLabel8 g_kLabelSitdownlockersroom; // "SITDOWNLOCKERSROOM"
extern const ZrLabel8 g_kLabelSitdowntribune; // "SITDOWNTRIBUNE"
extern const ZrLabel8 g_kLabelSitdownwheelchair; // "SITDOWNWHEELCHAIR"
extern const ZrLabel8 g_kLabelSitdownguestchair; // "SITDOWNGUESTCHAIR"
extern const ZrLabel8 g_kLabelSitdownsofa; // "SITDOWNSOFA"
extern const ZrLabel8 g_kLabelSitdownmeetingchair; // "SITDOWNMEETINGCHAIR"
extern const ZrLabel8 g_kLabelSitdownpresidentchair; // "SITDOWNPRESIDENTCHAIR"
extern const ZrLabel8 g_kLabelSitdownfishingchair; // "SITDOWNFISHINGCHAIR"
extern const ZrLabel8 g_kLabelDressend; // "DRESSEND"
extern const ZrLabel8 g_kLabelSitlockersroommood; // "SITLOCKERSROOMMOOD"
extern const ZrLabel8 g_kLabelLowPressure; // "low_pressure"
extern const ZrLabel8 g_kLabelHighPressure; // "high_pressure"
extern const ZrLabel8 g_kLabelConcentrated; // "concentrated"
extern const ZrLabel8 g_kLabelLowCompetitiveness; // "low_competitiveness"
extern const ZrLabel8 g_kLabelHighCompetitiveness; // "high_competitiveness"
extern const ZrLabel8 g_kLabelIncreaseCompetitiveness; // "increase_competitiveness"
extern const ZrLabel8 g_kLabelDecreaseCompetitiveness; // "decrease_competitiveness"
extern const ZrLabel8 g_kLabelIncreasePressure; // "increase_pressure"
extern const ZrLabel8 g_kLabelDecreasePressure; // "decrease_pressure"
extern const ZrLabel8 g_kLabelMoodchange; // "MOODCHANGE"
extern const ZrLabel8 g_kLabelNeutral; // "neutral"
extern const ZrLabel8 g_kLabelSoundChangeClothes; // "sound_change_clothes"
extern const ZrLabel8 g_kLabelSoundCarParking; // "sound_car_parking"
extern const ZrLabel8 g_kLabelObjectDetached; // "ObjectDetached"
extern const ZrLabel8 g_kLabelMoodstance; // "MOODSTANCE"
extern const ZrLabel8 g_kLabelRightHandDummy; // "right_hand_dummy"
extern const ZrLabel8 g_kLabelLeftHandDummy; // "left_hand_dummy"
extern const ZrLabel8 g_kLabelMainDummy; // "main_dummy"
