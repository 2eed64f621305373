// ZrMatchPlayerTuningSettings: the tunables of how match players save, shoot, pass, head, dribble, run and tackle,
// declared once here for the player tasks that read them, with the few threshold rules the tasks share.
#pragma once

#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"

//--- goalkeeper deflections
extern f32 g_fGoalkeeperDeflectionDistanceToConsiderCloseToPost;
extern f32 g_fGoalkeeperDeflectionMinBallZToDeflectOverCrossbar;
extern f32 g_fGoalkeeperDeflectionLimitToConsiderAnimationDiveExtreme;
extern f32 g_fGoalkeeperDeflectionMaxHighOffsetInHighSaves;
extern f32 g_fGoalkeeperDeflectionBallSpeedDamp;
//--- shots
extern f32 g_fShotDistanceToConsiderManOn;
extern f32 g_fShotDistanceToSwitchClearOnGoalRange;
extern f32 g_fShotDistanceToSmotheringGoalkeeper;
extern f32 g_fPenaltyShotTargetZLimitToMissTheBall;
extern f32 g_fPenaltyGoalkeeperWrongDiveDistanceFromGoalLine;
//--- dribbles, ball out of play and injuries (the out-of-play threshold and the hurt time are read by nothing)
extern f32 g_fMatchAttackDribbleClearOnPenaltySpotDistanceFactor;
extern f32 g_fMatchPutBallOutOfPlayTimeAfterTouchThreshold;
extern f32 g_fMatchInjuryTimeAddOnTimeInjuryBuggered;
extern f32 g_fMatchInjuryTimeAddOnTimeInjuryHurt;
//--- headers and passes
extern f32 g_fMatchClearanceHeaderForce;
extern f32 g_fMatchLowPassHeaderForce;
extern f32 g_fMatchHighPassHeaderForce;
extern f32 g_fMatchAdjustForceForShortPassesDistanceThreshold;
extern f32 g_fMatchAdjustForceForShortPassesForceFactor;
extern f32 g_fMatchLowPassForceFactor;
extern f32 g_fMatchHighPassForceFactor;
extern f32 g_fMatchLongPassForceFactor;
extern f32 g_fMatchGoaliePassForceFactor;
extern f32 g_fMatchBackHeelPassMaxDistance;
extern f32 g_fMatchThrowInShortPassForceFactor;
extern f32 g_fMatchThrowInLongPassForceFactor;
//--- runs, orders and tackles
extern f32 g_fMatchFakeRunNoOrderOffsidePerceptionBias;
extern f32 g_fMatchFakeRunOrderOffsidePerceptionBias;
extern f32 g_fMatchOrderRunDistanceForSpeedChange;
extern f32 g_fMatchOrderPassContinueCurrentActionTimeToInterceptBallThreshold;
extern f32 g_fMatchTacklingBlockShotDefenderReactionTime;

// The rules the tasks apply with the current values (each read at the call, so a loaded value applies at once).
namespace ZrMatchPlayerTuning
{
// Beyond this a pass is long (metres from the ball).
constexpr f32 LONG_PASS_DISTANCE = 32.0f;

// Above the crossbar threshold (strictly): a high deflection; at or below it a low one.
bool IsHighDeflection(f32 ballHeight);
// A sideways reach strictly larger in absolute value than the limit is an extreme dive.
bool IsExtremeDive(f32 sidewaysReach);
// Strictly closer than the threshold the short-pass factor replaces the pass's own.
f32 AdjustForceForShortPass(f32 targetDistance, f32 forceFactor);
// Strictly farther than 32 m.
bool IsLongPass(f32 targetDistance);
// A back-heel target pulled in along its direction from the ball to the maximum distance (plane and height alike).
ZrVec3 ClampBackHeelTarget(const ZrVec3& ball, const ZrVec3& target);
} // namespace ZrMatchPlayerTuning
