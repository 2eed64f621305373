// ZrMatchPlayerTuningSettings: the declarations, with their keys and defaults, and the shared threshold rules.
#include "match/ZrMatchPlayerTuningSettings.h"

#include "core/ZrSettings.h"

#include <cmath>

// clang-format off
ZR_SETTING_FLOAT(g_fGoalkeeperDeflectionDistanceToConsiderCloseToPost, "ZR_GOALKEEPER_DEFLECTION_DISTANCE_TO_CONSIDER_CLOSE_TO_POST", ZrSettings::CATEGORY_TUNABLE, 1.5f);
ZR_SETTING_FLOAT(g_fGoalkeeperDeflectionMinBallZToDeflectOverCrossbar, "ZR_GOALKEEPER_DEFLECTION_MIN_BALL_Z_TO_DEFLECT_OVER_CROSSBAR", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fGoalkeeperDeflectionLimitToConsiderAnimationDiveExtreme, "ZR_GOALKEEPER_DEFLECTION_LIMIT_TO_CONSIDER_ANIMATION_DIVE_EXTREME", ZrSettings::CATEGORY_TUNABLE, 1.5f);
ZR_SETTING_FLOAT(g_fGoalkeeperDeflectionMaxHighOffsetInHighSaves, "ZR_GOALKEEPER_DEFLECTION_MAX_HIGH_OFFSET_IN_HIGH_SAVES", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fGoalkeeperDeflectionBallSpeedDamp, "ZR_GOALKEEPER_DEFLECTION_BALL_SPEED_DAMP", ZrSettings::CATEGORY_TUNABLE, 0.3f);
ZR_SETTING_FLOAT(g_fShotDistanceToConsiderManOn, "ZR_SHOT_DISTANCE_TO_CONSIDER_MAN_ON", ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fShotDistanceToSwitchClearOnGoalRange, "ZR_SHOT_DISTANCE_TO_SWITCH_CLEAR_ON_GOAL_RANGE", ZrSettings::CATEGORY_TUNABLE, 25.0f);
ZR_SETTING_FLOAT(g_fShotDistanceToSmotheringGoalkeeper, "ZR_SHOT_DISTANCE_TO_SMOTHERING_GOALKEEPER", ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fPenaltyShotTargetZLimitToMissTheBall, "ZR_PENALTY_SHOT_TARGET_Z_LIMIT_TO_MISS_THE_BALL", ZrSettings::CATEGORY_TUNABLE, 1.5f);
ZR_SETTING_FLOAT(g_fPenaltyGoalkeeperWrongDiveDistanceFromGoalLine, "ZR_PENALTY_GOALKEEPER_WRONG_DIVE_DISTANCE_FROM_GOAL_LINE", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fMatchAttackDribbleClearOnPenaltySpotDistanceFactor, "ZR_MATCH_ATTACKDRIBBLE_CLEARONPENALTYSPOT_DISTANCEFACTOR", ZrSettings::CATEGORY_TUNABLE, 0.6f);
ZR_SETTING_FLOAT(g_fMatchPutBallOutOfPlayTimeAfterTouchThreshold, "ZR_MATCH_PUTBALLOUTOFPLAY_TIMEAFTERTOUCH_THRESHOLD", ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fMatchInjuryTimeAddOnTimeInjuryBuggered, "ZR_MATCHINJURYTIME_ADDONTIME_INJURYBUGGERED", ZrSettings::CATEGORY_TUNABLE, 60.0f);
ZR_SETTING_FLOAT(g_fMatchInjuryTimeAddOnTimeInjuryHurt, "ZR_MATCHINJURYTIME_ADDONTIME_INJURYHURT", ZrSettings::CATEGORY_TUNABLE, 30.0f);
ZR_SETTING_FLOAT(g_fMatchClearanceHeaderForce, "ZR_MATCH_CLEARANCEHEADER_FORCE", ZrSettings::CATEGORY_TUNABLE, 1.2f);
ZR_SETTING_FLOAT(g_fMatchLowPassHeaderForce, "ZR_MATCH_LOWPASSHEADER_FORCE", ZrSettings::CATEGORY_TUNABLE, 0.6f);
ZR_SETTING_FLOAT(g_fMatchHighPassHeaderForce, "ZR_MATCH_HIGHPASSHEADER_FORCE", ZrSettings::CATEGORY_TUNABLE, 0.8f);
ZR_SETTING_FLOAT(g_fMatchAdjustForceForShortPassesDistanceThreshold, "ZR_MATCH_ADJUSTFORCEFORSHORTPASSES_DISTANCETHRESHOLD", ZrSettings::CATEGORY_TUNABLE, 7.9f);
ZR_SETTING_FLOAT(g_fMatchAdjustForceForShortPassesForceFactor, "ZR_MATCH_ADJUSTFORCEFORSHORTPASSES_FORCEFACTOR", ZrSettings::CATEGORY_TUNABLE, 0.6f);
ZR_SETTING_FLOAT(g_fMatchLowPassForceFactor, "ZR_MATCH_LOWPASS_FORCEFACTOR", ZrSettings::CATEGORY_TUNABLE, 0.9f);
ZR_SETTING_FLOAT(g_fMatchHighPassForceFactor, "ZR_MATCH_HIGHPASS_FORCEFACTOR", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fMatchLongPassForceFactor, "ZR_MATCH_LONGPASS_FORCEFACTOR", ZrSettings::CATEGORY_TUNABLE, 1.2f);
ZR_SETTING_FLOAT(g_fMatchGoaliePassForceFactor, "ZR_MATCH_GOALIEPASS_FORCEFACTOR", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fMatchBackHeelPassMaxDistance, "ZR_MATCH_BACKHEELPASS_MAXDISTANCE", ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fMatchThrowInShortPassForceFactor, "ZR_MATCH_THROWINSHORTPASS_FORCEFACTOR", ZrSettings::CATEGORY_TUNABLE, 0.33f);
ZR_SETTING_FLOAT(g_fMatchThrowInLongPassForceFactor, "ZR_MATCH_THROWINLONGPASS_FORCEFACTOR", ZrSettings::CATEGORY_TUNABLE, 0.67f);
ZR_SETTING_FLOAT(g_fMatchFakeRunNoOrderOffsidePerceptionBias, "ZR_MATCH_FAKERUN_NOORDER_OFFSIDEPERCEPTIONBIAS", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fMatchFakeRunOrderOffsidePerceptionBias, "ZR_MATCH_FAKERUN_ORDER_OFFSIDEPERCEPTIONBIAS", ZrSettings::CATEGORY_TUNABLE, -3.0f);
ZR_SETTING_FLOAT(g_fMatchOrderRunDistanceForSpeedChange, "ZR_MATCH_ORDERRUN_DISTANCEFORSPEEDCHANGE", ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fMatchOrderPassContinueCurrentActionTimeToInterceptBallThreshold, "ZR_MATCH_ORDERPASS_CONTINUECURRENTACTION_TIMETOINTERCEPTBALLTHRESHOLD", ZrSettings::CATEGORY_TUNABLE, 0.3f);
ZR_SETTING_FLOAT(g_fMatchTacklingBlockShotDefenderReactionTime, "ZR_MATCH_TACKLING_BLOCKSHOT_DEFENDERREACTIONTIME", ZrSettings::CATEGORY_TUNABLE, 0.1f);
// clang-format on

namespace ZrMatchPlayerTuning
{
bool IsHighDeflection(f32 ballHeight)
{
    return ballHeight > g_fGoalkeeperDeflectionMinBallZToDeflectOverCrossbar;
}

bool IsExtremeDive(f32 sidewaysReach)
{
    return std::fabs(sidewaysReach) > g_fGoalkeeperDeflectionLimitToConsiderAnimationDiveExtreme;
}

f32 AdjustForceForShortPass(f32 targetDistance, f32 forceFactor)
{
    return targetDistance < g_fMatchAdjustForceForShortPassesDistanceThreshold
               ? g_fMatchAdjustForceForShortPassesForceFactor
               : forceFactor;
}

bool IsLongPass(f32 targetDistance)
{
    return targetDistance > LONG_PASS_DISTANCE;
}

ZrVec3 ClampBackHeelTarget(const ZrVec3& ball, const ZrVec3& target)
{
    const f32 dx = target.m_fX - ball.m_fX;
    const f32 dy = target.m_fY - ball.m_fY;
    const f32 dz = target.m_fZ - ball.m_fZ;
    const f32 length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const f32 limit = g_fMatchBackHeelPassMaxDistance;
    if (length <= limit)
        return target;
    const f32 s = limit / length;
    return ZrVec3(ball.m_fX + dx * s, ball.m_fY + dy * s, ball.m_fZ + dz * s);
}
} // namespace ZrMatchPlayerTuning
