// ZrPersonAiSettings: the person AI component's locomotion, seating and sound settings;
// declared once, overridable from the settings files.
#pragma once

#include "core/ZrString.h"
#include "core/ZrTypes.h"

extern f32 g_fCharacterMinDistanceToBeInPlace;
extern f32 g_fCharacterReferenceTimeStep;
extern f32 g_fGamePersonaicomponentLookaheadWalk;
extern f32 g_fGamePersonaicomponentLookbackWalk;
extern f32 g_fGamePersonaicomponentLookaheadCar;
extern f32 g_fCharacterPoolBallDistance;
extern f32 g_fPlayerLongRunExtraGap;
extern f32 g_fCharacterMaxMovementDistance;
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
