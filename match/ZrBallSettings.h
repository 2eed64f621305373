// ZrBallSettings: the ball entity's and the kick launch solver's tunables (description paths, creation parameter
// names, sound limits, the landing marker, spin rates); declared once, overridable from the settings files.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrString.h"

// The descriptions of a ball with and without physical properties, and the golden ball's model.
extern ZrConstString16 g_kBallEntityPhysicsPath;
extern ZrConstString16 g_kBallEntityNoPhysicsPath;
extern ZrConstString16 g_kGoldenBallModel;
// The trajectory simulator's tag ("%1" is the pitch's name) and the creation parameters' names.
extern ZrConstString16 g_kBallEntityTrajSimTagParamFormat;
extern ZrConstString8 g_kBallEntityTrajSimTagParam;
extern ZrConstString8 g_kBallEntityPitchTypeParam;
extern ZrConstString8 g_kBallEntityCompetitionTypeParam;
extern ZrConstString8 g_kBallEntityWeatherTypeParam;
// Sounds: a bounce is heard above the minimum vertical speed, its strength that speed over the maximum; a kick's,
// post's and net's strength the speed over the shot maximum; a kick below the squared speed sounds as a pass.
extern f32 g_fBallEntityBounceSoundMinZVelocity;
extern f32 g_fBallEntityBounceSoundMaxZVelocity;
extern f32 g_fBallEntityShotSoundMaxVelocity;
extern f32 g_fBallEntityPassSoundThresholdSqrVelocity;
// The landing marker's model, the flight's least highest point and the second height's largest value that show
// it, and the height it is drawn at.
extern ZrConstString16 g_kBallEntityBallTargetEsf;
extern f32 g_fBallEntityMinMaxHeightToShowBallTarget;
extern f32 g_fBallEntityMinTargetHeightToShowBallTarget;
extern f32 g_fBallEntityBallTargetHeight;
// Kept for the settings files; nothing reads them.
extern f32 g_fBallEntityInterpSpeed;
extern f32 g_fBallEntityBallTargetMinMovement;
extern f32 g_fBallMaxSpeedToApply;
extern f32 g_fBallHighPassBendLimit;
// The kick solver: the apex kick's least ground distance, the apex-to-distance ratio above which a lofted ball is
// steep, and the spin rates of steep and of normal balls.
extern f32 g_fBallMinVelToApply;
extern f32 g_fBallAngularRotationLimitRatio;
extern f32 g_fBallHighAngularRotation;
extern f32 g_fBallNormalAngularRotation;
