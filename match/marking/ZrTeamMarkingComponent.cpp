// ZrTeamMarkingComponent: the marking settings, the danger factors, the assignment and the marking points.
//
// Sections: settings; factors and geometry; life cycle and update; score; assign; place.
#include "match/marking/ZrTeamMarkingComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "app/ZrScreen.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchManagerSettings.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/helpers/ZrMatchVector.h"
#include "match/marking/ZrPlayerMarkingComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cmath>

//-----------------------------------------------------------------------------
// Settings
//-----------------------------------------------------------------------------

namespace
{
constexpr auto MARKING_CAT = ZrSettings::CATEGORY_TUNABLE;
// clang-format off
ZR_SETTING_FLOAT(g_fMarkingThresholdDangerous, "ZR_MATCH_MARKING_THRESHOLD_DANGEROUS", MARKING_CAT, 0.3f);
ZR_SETTING_FLOAT(g_fMarkingThresholdUrgent, "ZR_MATCH_MARKING_THRESHOLD_URGENT", MARKING_CAT, 0.6f);
ZR_SETTING_FLOAT(g_fMarkingThresholdSetPieces, "ZR_MATCH_MARKING_THRESHOLD_SETPIECES", MARKING_CAT, 0.45f);
ZR_SETTING_FLOAT(g_fMarkingLowerBoundDontTurnOff, "ZR_MATCH_MARKING_LOWERBOUND_DONTTURNOFF", MARKING_CAT, 0.25f);
ZR_SETTING_UINT(g_uMarkingAttackersPerFrame, "ZR_MATCH_MARKING_ATTACKERS_PER_FRAME", MARKING_CAT, 3);
ZR_SETTING_FLOAT(g_fMarkingDangerousnessTimeSpread, "ZR_MATCH_MARKING_DANGEROUSNESS_TIME_SPREAD", MARKING_CAT, 0.6f);
ZR_SETTING_FLOAT(g_fMarkingWeightedPenaltyIfBehind, "ZR_MATCH_MARKING_WEIGHTEDDISTANCE_PENALTYIFBEHIND", MARKING_CAT, 3.0f);
ZR_SETTING_FLOAT(g_fMarkingWeightedAngle, "ZR_MATCH_MARKING_WEIGHTEDDISTANCE_ANGLE", MARKING_CAT, 0.75f);
ZR_SETTING_FLOAT(g_fMarkingWeightedDistance, "ZR_MATCH_MARKING_WEIGHTEDDISTANCE_DISTANCE", MARKING_CAT, 15.0f);
ZR_SETTING_FLOAT(g_fMarkingHposWeight, "ZR_MATCH_MARKING_ADJUST_HPOS_WEIGHT", MARKING_CAT, 0.1f);
ZR_SETTING_FLOAT(g_fMarkingVposWeight, "ZR_MATCH_MARKING_ADJUST_VPOS_WEIGHT", MARKING_CAT, 0.2f);
ZR_SETTING_FLOAT(g_fMarkingPercentageForwardWeight, "ZR_MATCH_MARKING_ADJUST_PERCENTAGEFORWARD_WEIGHT", MARKING_CAT, 0.5f);
ZR_SETTING_FLOAT(g_fMarkingBallCarrierWeight, "ZR_MATCH_MARKING_ADJUST_BALLCARRIER_WEIGHT", MARKING_CAT, 0.6f);
ZR_SETTING_FLOAT(g_fMarkingDistanceFromBallWeight, "ZR_MATCH_MARKING_ADJUST_DISTANCEFROMBALL_WEIGHT", MARKING_CAT, 0.3f);
ZR_SETTING_FLOAT(g_fMarkingAheadTheBallWeight, "ZR_MATCH_MARKING_ADJUST_AHEADTHEBALL_WEIGHT", MARKING_CAT, 0.2f);
ZR_SETTING_FLOAT(g_fMarkingDistancePlayerAheadWeight, "ZR_MATCH_MARKING_ADJUST_DISTANCEPLAYERAHEAD_WEIGHT", MARKING_CAT, 0.1f);
ZR_SETTING_FLOAT(g_fMarkingClearToGoalWeight, "ZR_MATCH_MARKING_ADJUST_CLEARTOGOAL_WEIGHT", MARKING_CAT, 0.2f);
ZR_SETTING_FLOAT(g_fMarkingClearToEndLineWeight, "ZR_MATCH_MARKING_ADJUST_CLEARTOENDLINE_WEIGHT", MARKING_CAT, 0.2f);
ZR_SETTING_FLOAT(g_fMarkingGroupPositionWeight, "ZR_MATCH_MARKING_ADJUSTGROUP_POSITION_WEIGHT", MARKING_CAT, 0.4f);
ZR_SETTING_FLOAT(g_fMarkingGroupBallWeight, "ZR_MATCH_MARKING_ADJUSTGROUP_BALL_WEIGHT", MARKING_CAT, 0.3f);
ZR_SETTING_FLOAT(g_fMarkingGroupDefendersWeight, "ZR_MATCH_MARKING_ADJUSTGROUP_DEFENDERS_WEIGHT", MARKING_CAT, 0.3f);
ZR_SETTING_FLOAT(g_fMarkingPercentageForwardInterval1, "ZR_MATCH_MARKING_ADJUSTSCOREPERCENTAGEFORWARD_INTERVAL1", MARKING_CAT, 25.0f);
ZR_SETTING_FLOAT(g_fMarkingPercentageForwardInterval2, "ZR_MATCH_MARKING_ADJUSTSCOREPERCENTAGEFORWARD_INTERVAL2", MARKING_CAT, 50.0f);
ZR_SETTING_FLOAT(g_fMarkingPercentageForwardInterval3, "ZR_MATCH_MARKING_ADJUSTSCOREPERCENTAGEFORWARD_INTERVAL3", MARKING_CAT, 100.0f);
ZR_SETTING_FLOAT(g_fMarkingBallDistanceLimit1, "ZR_MATCH_MARKING_ADJUSTSCOREDISTANCEFROMBALL_DISTANCELIMIT1", MARKING_CAT, 6.0f);
ZR_SETTING_FLOAT(g_fMarkingBallDistanceLimit2, "ZR_MATCH_MARKING_ADJUSTSCOREDISTANCEFROMBALL_DISTANCELIMIT2", MARKING_CAT, 25.0f);
ZR_SETTING_FLOAT(g_fMarkingBallDistanceBlendMin, "ZR_MATCH_MARKING_ADJUSTSCOREDISTANCEFROMBALL_DISTANCEBLENDMIN", MARKING_CAT, 0.6f);
ZR_SETTING_FLOAT(g_fMarkingBallDistanceBlendMax, "ZR_MATCH_MARKING_ADJUSTSCOREDISTANCEFROMBALL_DISTANCEBLENDMAX", MARKING_CAT, 1.4f);
ZR_SETTING_FLOAT(g_fMarkingAheadTheBallLimit, "ZR_MATCH_MARKING_ADJUSTSCOREISPLAYERAHEADTHEBALL_DISTANCELIMIT", MARKING_CAT, 5.0f);
ZR_SETTING_FLOAT(g_fMarkingPlayerAheadConeAngle, "ZR_MATCH_MARKING_ADJUSTSCOREDISTANCEPLAYERAHEAD_CONEANGLE", MARKING_CAT, 0.33f);
ZR_SETTING_FLOAT(g_fMarkingPlayerAheadMaxDistance, "ZR_MATCH_MARKING_ADJUSTSCOREDISTANCEPLAYERAHEAD_MAXDISTANCE", MARKING_CAT, 15.0f);
ZR_SETTING_FLOAT(g_fMarkingClearToGoalConeAngle, "ZR_MATCH_MARKING_ADJUSTSCORECLEARTOGOAL_CONEANGLE", MARKING_CAT, 1.0f);
ZR_SETTING_FLOAT(g_fMarkingClearToGoalMaxDistance, "ZR_MATCH_MARKING_ADJUSTSCORECLEARTOGOAL_MAXDISTANCE", MARKING_CAT, 40.0f);
ZR_SETTING_FLOAT(g_fMarkingClearToEndLineConeAngle, "ZR_MATCH_MARKING_ADJUSTSCORECLEARTOENDLINE_CONEANGLE", MARKING_CAT, 0.33f);
ZR_SETTING_FLOAT(g_fMarkingClearToEndLineMaxDistance, "ZR_MATCH_MARKING_ADJUSTSCORECLEARTOENDLINE_MAXDISTANCE", MARKING_CAT, 15.0f);
ZR_SETTING_FLOAT(g_fMarkingImprovementFactor, "ZR_MATCH_MARKING_IMPROVEPAIR_IMPROVEMENTFACTOR", MARKING_CAT, 0.7f);
ZR_SETTING_FLOAT(g_fMarkingPointMinDistance, "ZR_MATCH_MARKING_POINTTOMARK_MINDISTANCE", MARKING_CAT, 1.5f);
ZR_SETTING_FLOAT(g_fMarkingPointMaxDistance, "ZR_MATCH_MARKING_POINTTOMARK_MAXDISTANCE", MARKING_CAT, 3.5f);
// Registered for tuning by key; the pair pruning, free-defender and two-defender steps do not read them yet.
ZR_SETTING_FLOAT(g_fMarkingPrunePairDistanceMax, "ZR_MATCH_MARKING_PRUNEPAIR_DISTANCEMAX", MARKING_CAT, 40.0f);
ZR_SETTING_FLOAT(g_fMarkingPrunePairMaxAttPercentageForward, "ZR_MATCH_MARKING_PRUNEPAIR_MAXATTPERCENTAGEFORWARD", MARKING_CAT, 85.0f);
ZR_SETTING_FLOAT(g_fMarkingFreeDefenderPercentageForwardMax, "ZR_MATCH_MARKING_FREEDEFENDER_PERCENTAGEFORWARDMAX", MARKING_CAT, 15.0f);
ZR_SETTING_FLOAT(g_fMarkingFreeDefenderLooseFactor, "ZR_MATCH_MARKING_FREEDEFENDER_WEIGHTEDDISTANCELOOSEFACTOR", MARKING_CAT, 1.2f);
ZR_SETTING_FLOAT(g_fMarkingFreeDefenderDistanceToGoalFactor, "ZR_MATCH_MARKING_FREEDEFENDER_DISTANCETOGOALFACTOR", MARKING_CAT, 0.9f);
ZR_SETTING_FLOAT(g_fMarkingFreeDefenderTightFactor, "ZR_MATCH_MARKING_FREEDEFENDER_WEIGHTEDDISTANCETIGHTFACTOR", MARKING_CAT, 0.6f);
ZR_SETTING_FLOAT(g_fMarkingAheadMarkerForwardLimit1, "ZR_MATCH_MARKING_ISPLAYERAHEADTHEMARKER_PERCENTAGEFORWARDLIMIT1", MARKING_CAT, 33.0f);
ZR_SETTING_FLOAT(g_fMarkingAheadMarkerForwardLimit2, "ZR_MATCH_MARKING_ISPLAYERAHEADTHEMARKER_PERCENTAGEFORWARDLIMIT2", MARKING_CAT, 66.0f);
ZR_SETTING_FLOAT(g_fMarkingAheadMarkerThreshold1, "ZR_MATCH_MARKING_ISPLAYERAHEADTHEMARKER_DISTANCETHRESHOLD1", MARKING_CAT, 3.0f);
ZR_SETTING_FLOAT(g_fMarkingAheadMarkerThreshold2, "ZR_MATCH_MARKING_ISPLAYERAHEADTHEMARKER_DISTANCETHRESHOLD2", MARKING_CAT, 1.5f);
ZR_SETTING_FLOAT(g_fMarkingAheadMarkerThresholdDefault, "ZR_MATCH_MARKING_ISPLAYERAHEADTHEMARKER_DISTANCETHRESHOLDDEFAULT", MARKING_CAT, 6.0f);
ZR_SETTING_FLOAT(g_fMarkingAttackerFarMinDefForward, "ZR_MATCH_MARKING_ATTACKERFAR_MINDEFPERCENTAGEFORWARD", MARKING_CAT, 20.0f);
ZR_SETTING_FLOAT(g_fMarkingAttackerFarMaxDiffForward, "ZR_MATCH_MARKING_ATTACKERFAR_MAXDIFFPERCENTAGEFORWARD", MARKING_CAT, 66.0f);
ZR_SETTING_FLOAT(g_fMarkingTwoDefendersMaxDefForward, "ZR_MATCH_MARKING_TWODEFENDERS_MAXDEFPERCENTAGEFORWARD", MARKING_CAT, 20.0f);
ZR_SETTING_FLOAT(g_fMarkingTwoDefendersMinAttForward, "ZR_MATCH_MARKING_TWODEFENDERS_MINATTPERCENTAGEFORWARD", MARKING_CAT, 66.0f);
ZR_SETTING_FLOAT(g_fMarkingTwoDefendersMaxPrevDefForward, "ZR_MATCH_MARKING_TWODEFENDERS_MAXPREVDEFPERCENTAGEFORWARD", MARKING_CAT, 75.0f);
ZR_SETTING_FLOAT(g_fMarkingTwoDefendersMaxBallForward, "ZR_MATCH_MARKING_TWODEFENDERS_MAXBALLPERCENTAGEFORWARD", MARKING_CAT, 66.0f);
ZR_SETTING_FLOAT(g_fMarkingTwoDefendersDistanceOther, "ZR_MATCH_MARKING_TWODEFENDERS_DISTANCEOTHERDEFENDER", MARKING_CAT, 15.0f);
ZR_SETTING_FLOAT(g_fMarkingTwoDefendersAngleOther, "ZR_MATCH_MARKING_TWODEFENDERS_ANGLEOTHERDEFENDER", MARKING_CAT, 1.0f);
ZR_SETTING_FLOAT(g_fMarkingCoverIntPointModifierNormal, "ZR_MATCH_MARKING_COVERINTPOINTMARKINGSCOREMODIFIER_NORMAL", MARKING_CAT, 1.0f);
ZR_SETTING_FLOAT(g_fMarkingCoverIntPointModifierNoCarrier,
                 "ZR_MATCH_MARKING_COVERINTPOINTMARKINGSCOREMODIFIER_COVERINTNOCARRIER", MARKING_CAT, 1.3f);
ZR_SETTING_FLOAT(g_fMarkingCoverIntPointModifierCarrier, "ZR_MATCH_MARKING_COVERINTPOINTMARKINGSCOREMODIFIER_COVERINTCARRIER",
                 MARKING_CAT, 0.7f);
// clang-format on

constexpr u16 TEAM_MARKING_FLAGS = 6;
constexpr f32 MARKING_PI = 3.14159265f;
constexpr f32 NO_COST = 3.4028235e38f;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTeamMarkingComponent, "ZrTeamMarkingComponent", ZrActivityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrTeamMarkingComponent, TEAM_MARKING_FLAGS, nullptr)

//-----------------------------------------------------------------------------
// Factors and geometry
//-----------------------------------------------------------------------------

namespace
{
f32 MarkPlaneDistance(const ZrVec3& a, const ZrVec3& b)
{
    return std::hypot(a.m_fX - b.m_fX, a.m_fY - b.m_fY);
}

// y0 at x0 to y1 at x1, clamped between them.
f32 Interp(f32 x, f32 x0, f32 x1, f32 y0, f32 y1)
{
    const f32 span = std::fabs(x1 - x0);
    const f32 t = span > 0.0f ? std::fabs(x - x0) / span : 1.0f;
    const f32 y = y0 + t * (y1 - y0);
    return std::min(std::max(y, std::min(y0, y1)), std::max(y0, y1));
}

bool IsOutOfPlay(const ZrPlayerEntity* player)
{
    return !player || player->GetLine() >= ZrPlayerEntity::LINE_BENCH;
}

const char* MarkingSideName(u32 side)
{
    return (side & 1) == 0 ? "HomeMarking" : "AwayMarking";
}
} // namespace

ZrTeamMarkingComponent::ZrTeamMarkingComponent(u32 side) : m_uSide(side & 1), m_kUpdateGate(g_fMatchUpdatesPerSecond)
{
    SetName(ZrString8(MarkingSideName(m_uSide)));
}

ZrTeamMarkingComponent* ZrTeamMarkingComponent::FindInActivity(const ZrComponentsTarget* activity, u32 side)
{
    ZrComponent* component = activity ? activity->GetComponentByName(ZrString8(MarkingSideName(side))) : nullptr;
    return component && ZrRttiClass::IsKindOf(component->GetRtti(), GetStaticRtti())
               ? static_cast<ZrTeamMarkingComponent*>(component)
               : nullptr;
}

ZrVec3 ZrTeamMarkingComponent::PositionOf(const ZrPlayerEntity* player) const
{
    const ZrPlayerPositionComponent* position = player->GetPositionComponent();
    if (m_pMatch && m_pMatch->GetMatchState() != 4 && position && position->HasTarget())
        return position->GetTarget();
    return player->GetTranslation();
}

f32 ZrTeamMarkingComponent::PercentForward(const ZrTeamComponent* team, const ZrVec3& point) const
{
    const f32 own = team->GetOwnGoal().m_fX;
    const f32 length = std::fabs(team->GetAttackedGoal().m_fX - own);
    return length > 0.0f ? 100.0f * std::fabs(point.m_fX - own) / length : 0.0f;
}

bool ZrTeamMarkingComponent::InCone(const ZrVec3& a, const ZrVec3& b, const ZrVec3& axisPoint, f32 angle, f32 range)
{
    const f32 dx = b.m_fX - a.m_fX;
    const f32 dy = b.m_fY - a.m_fY;
    const f32 d = std::hypot(dx, dy);
    if (!(d < range))
        return false;
    const f32 ax = axisPoint.m_fX - a.m_fX;
    const f32 ay = axisPoint.m_fY - a.m_fY;
    const f32 axis = std::hypot(ax, ay);
    if (d <= 0.0f || axis <= 0.0f)
        return true;
    const f32 cosine = (dx * ax + dy * ay) / (d * axis);
    return cosine >= std::cos(angle * 0.5f);
}

bool ZrTeamMarkingComponent::AnyDefenderInCone(const ZrVec3& p, const ZrVec3& axisPoint, f32 angle, f32 range) const
{
    for (const ZrPlayerEntity* defender : m_kDefenders) {
        if (InCone(p, defender->GetTranslation(), axisPoint, angle, range))
            return true;
    }
    return false;
}

f32 ZrTeamMarkingComponent::WeightedDistance(const ZrPlayerEntity* defender, const ZrPlayerEntity* attacker) const
{
    const ZrVec3& d = defender->GetTranslation();
    const ZrVec3& a = attacker->GetTranslation();
    const f32 distance = MarkPlaneDistance(d, a);
    const bool goalSide =
        m_pOwnTeam && InCone(a, d, m_pOwnTeam->GetOwnGoal(), g_fMarkingWeightedAngle * MARKING_PI, g_fMarkingWeightedDistance);
    return goalSide ? distance : distance * g_fMarkingWeightedPenaltyIfBehind;
}

f32 ZrTeamMarkingComponent::RateAttacker(Attacker& record) const
{
    const ZrPlayerEntity* attacker = record.m_pAttacker;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch = pitches && m_pMatch ? pitches->FindPitch(m_pMatch->GetPitchId()) : nullptr;
    if (!attacker || !pitch || !m_pOwnTeam || !m_pOpposingTeam)
        return 0.0f;
    const ZrLabel8 id = m_pMatch->GetPitchId();
    const u32 state = m_pMatch->GetMatchState();
    const ZrVec3 p = PositionOf(attacker);
    const ZrVec3& g = m_pOwnTeam->GetOwnGoal();
    const f32 length = pitch->m_afDimensions[ZrPitchInfo::LENGTH];
    const f32 halfWidth = pitch->m_afDimensions[ZrPitchInfo::WIDTH] * 0.5f;
    const f32 boxDistance = pitch->m_afDimensions[ZrPitchInfo::BOX_LENGTH];

    // HPOS: central is dangerous.
    const f32 lateral = std::fabs(p.m_fY - pitch->m_akPoints[ZrPitchInfo::POINT_CENTRE].m_fY);
    const f32 inner = 0.2857f * halfWidth;
    const f32 hpos = lateral < inner ? 1.0f : lateral > halfWidth ? 0.0f : (halfWidth - lateral) / (halfWidth - inner);
    // VPOS: near the defended end line.
    f32 vpos = 1.0f;
    if (!pitches->IsInsideBox(id, m_pOwnTeam->GetSideFlag(), p, 0.0f, false)) {
        const f32 d = std::fabs(p.m_fX - g.m_fX);
        const f32 third = g_fPitchUtilsBigPitchThirdDistance;
        vpos = d > 0.3f * length ? 0.0f
               : d > third       ? Interp(d, 0.3f * length, third, 0.0f, 0.5f)
                                 : Interp(d, third, boxDistance, 0.5f, 1.0f);
    }
    // PF: how far forward for his own side; nothing while offside.
    const f32 pf = PercentForward(m_pOpposingTeam, p);
    f32 forward = 0.0f;
    if (!m_pOpposingTeam->IsOffsidePosition(p) && !(pf < g_fMarkingPercentageForwardInterval1))
        forward = pf <= g_fMarkingPercentageForwardInterval2
                      ? Interp(pf, g_fMarkingPercentageForwardInterval1, g_fMarkingPercentageForwardInterval2, 0.0f, 0.5f)
                      : Interp(pf, g_fMarkingPercentageForwardInterval2, g_fMarkingPercentageForwardInterval3, 0.5f, 1.0f);
    // BALLCARRIER.
    const ZrBallEntity* ball = m_pMatch->GetBall();
    const ZrPlayerEntity* owner = ball ? static_cast<const ZrPlayerEntity*>(ball->GetOwnerPlayer()) : nullptr;
    const ZrPlayerEntity* possessor = owner ? owner : m_pOpposingTeam->GetReceiver();
    const f32 ballDistance = MarkPlaneDistance(p, m_kBall);
    const bool throwIn = (state == 10 || state == 29) && ballDistance < g_fMatchTeamThrowInReceiverDistance;
    const f32 carrier = attacker == possessor || throwIn ? 1.0f : 0.0f;
    // DISTANCEFROMBALL, its limit by the zone.
    const u32 zone = pitches->GetPitchZone(id, m_pOpposingTeam->GetSideFlag(), p);
    f32 limit = g_fMarkingBallDistanceLimit2;
    if (zone <= 2) {
        limit = g_fMarkingBallDistanceLimit1;
    } else if (zone <= 4) {
        const f32 e = MarkPlaneDistance(p, g);
        const f32 t = std::fabs((e - 0.33f * length) / (0.66f * length - 0.33f * length));
        limit = std::min(std::max(g_fMarkingBallDistanceLimit1 + (g_fMarkingBallDistanceLimit2 - g_fMarkingBallDistanceLimit1) * t,
                                  g_fMarkingBallDistanceLimit1),
                         g_fMarkingBallDistanceLimit2);
    }
    const f32 near = g_fMarkingBallDistanceBlendMin * limit;
    const f32 far = g_fMarkingBallDistanceBlendMax * limit;
    const f32 fromBall = ballDistance < near ? 1.0f : ballDistance > far ? 0.0f : Interp(ballDistance, far, near, 0.0f, 1.0f);
    // AHEADTHEBALL, along x only.
    const f32 dB = m_kBall.m_fX - p.m_fX;
    const f32 s = g.m_fX - p.m_fX < 0.0f ? -1.0f : 1.0f;
    const f32 aheadLimit = g_fMarkingAheadTheBallLimit;
    const f32 ahead = std::fabs(dB) > aheadLimit ? (dB * s < 0.0f ? 1.0f : 0.0f) : std::fabs(dB - aheadLimit * s) / (2.0f * aheadLimit);
    // The defenders' cover: ahead of him, towards the goal and towards the end line.
    const f32 playerAhead =
        AnyDefenderInCone(p, g, g_fMarkingPlayerAheadConeAngle * MARKING_PI / 4.0f, g_fMarkingPlayerAheadMaxDistance) ? 0.0f : 1.0f;
    const f32 clearToGoal =
        AnyDefenderInCone(p, g, g_fMarkingClearToGoalConeAngle * MARKING_PI / 2.0f, g_fMarkingClearToGoalMaxDistance) ? 0.0f : 1.0f;
    const ZrVec3 endLine(g.m_fX, p.m_fY, 0.0f);
    const f32 clearToEndLine =
        AnyDefenderInCone(p, endLine, g_fMarkingClearToEndLineConeAngle * MARKING_PI, g_fMarkingClearToEndLineMaxDistance) ? 0.0f : 1.0f;

    auto weighted = [](f32 a, f32 wa, f32 b, f32 wb, f32 c, f32 wc) {
        const f32 sum = wa + wb + wc;
        return sum > 0.0f ? (a * wa + b * wb + c * wc) / sum : 0.0f;
    };
    record.m_fPositionGroup = weighted(hpos, g_fMarkingHposWeight, vpos, g_fMarkingVposWeight, forward,
                                       g_fMarkingPercentageForwardWeight);
    record.m_fBallGroup = weighted(carrier, g_fMarkingBallCarrierWeight, fromBall, g_fMarkingDistanceFromBallWeight,
                                   ahead, g_fMarkingAheadTheBallWeight);
    record.m_fDefendersGroup = weighted(playerAhead, g_fMarkingDistancePlayerAheadWeight, clearToGoal,
                                        g_fMarkingClearToGoalWeight, clearToEndLine, g_fMarkingClearToEndLineWeight);
    return g_fMarkingGroupPositionWeight * record.m_fPositionGroup + g_fMarkingGroupBallWeight * record.m_fBallGroup +
           g_fMarkingGroupDefendersWeight * record.m_fDefendersGroup;
}

//-----------------------------------------------------------------------------
// Life cycle and update
//-----------------------------------------------------------------------------

void ZrTeamMarkingComponent::Prepare()
{
    m_kAttackers.clear();
    m_kDefenders.clear();
    m_kPairs.clear();
    m_kRatings.clear();
    m_uNextAttacker = 0;
    if (m_pOpposingTeam) {
        for (u32 i = 0; i < m_pOpposingTeam->GetPlayerCount(); ++i) {
            ZrPlayerEntity* player = m_pOpposingTeam->GetPlayer(i);
            if (ZrTeamComponent::IsOutfieldOnPitch(player)) {
                Attacker record;
                record.m_pAttacker = player;
                m_kAttackers.push_back(record);
            }
        }
    }
    m_kRatings.assign(m_kAttackers.size(), 0);
    if (m_pOwnTeam) {
        for (u32 i = 0; i < m_pOwnTeam->GetPlayerCount(); ++i) {
            ZrPlayerEntity* player = m_pOwnTeam->GetPlayer(i);
            if (ZrTeamComponent::IsOutfieldOnPitch(player))
                m_kDefenders.push_back(player);
        }
    }
    m_fDangerThreshold = g_fMarkingThresholdDangerous;
    m_fUrgentThreshold = g_fMarkingThresholdUrgent;
    // The teams belong to the same match activity as this component.
    ZrMatchActivity* match = m_pOwnTeam ? m_pOwnTeam->Match() : nullptr;
    if (match && !m_kAttackers.empty())
        m_pMatch = match;
}

void ZrTeamMarkingComponent::Update(ZrUpdateContext& context)
{
    if (!m_kUpdateGate.Tick(context.GetUpdateTimeDelta()))
        return;
    const ZrLevel* level = m_pMatch ? m_pMatch->GetLevel() : nullptr;
    const ZrScreen* screen = level ? level->GetScreen() : nullptr;
    if (screen && screen->IsLogicPaused())
        return;
    Evaluate(context.GetUpdateTimeDelta());
}

void ZrTeamMarkingComponent::Evaluate(f32 deltaTime)
{
    if (!m_pMatch || !m_pOwnTeam || !m_pOpposingTeam)
        return;
    const u32 state = m_pMatch->GetMatchState();
    if (state == 0 || state == 2) {
        ResetMarkers();
        m_kPairs.clear();
        return;
    }
    m_fDeltaTime = deltaTime;
    const ZrBallEntity* ball = m_pMatch->GetBall();
    m_kBall = ball ? ball->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
    m_fBallCarrierScore = 0.0f;
    if (m_pOwnTeam->IsInPossession()) {
        m_kPairs.clear();
        return;
    }
    ++m_uEvaluations;
    ResetMarkers();
    Score();
    Assign();
    Place();
}

void ZrTeamMarkingComponent::ResetMarkers()
{
    if (m_pOwnTeam) {
        for (u32 i = 0; i < m_pOwnTeam->GetPlayerCount(); ++i) {
            ZrPlayerEntity* player = m_pOwnTeam->GetPlayer(i);
            ZrPlayerMarkingComponent* marking = player ? player->GetMarkingComponent() : nullptr;
            const ZrPlayerPositionComponent* position = player ? player->GetPositionComponent() : nullptr;
            if (IsOutOfPlay(player) || !marking)
                continue;
            marking->SetMarkedAttacker(nullptr, position ? position->GetTarget() : player->GetTranslation(), 0.0f);
        }
    }
    if (m_pOpposingTeam) {
        for (u32 i = 0; i < m_pOpposingTeam->GetPlayerCount(); ++i) {
            ZrPlayerEntity* player = m_pOpposingTeam->GetPlayer(i);
            ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
            if (!IsOutOfPlay(player) && tasks)
                tasks->SetMarkedBy(nullptr);
        }
    }
}

f32 ZrTeamMarkingComponent::GetScore(const ZrPlayerEntity* attacker) const
{
    for (const Attacker& record : m_kAttackers) {
        if (record.m_pAttacker == attacker)
            return record.m_fScore;
    }
    return 0.0f;
}

void ZrTeamMarkingComponent::SetScore(const ZrPlayerEntity* attacker, f32 score)
{
    for (Attacker& record : m_kAttackers) {
        if (record.m_pAttacker == attacker) {
            record.m_fScore = score;
            record.m_fTarget = score;
        }
    }
}

f32 ZrTeamMarkingComponent::GetThreshold(u32 state) const
{
    if (state == 4)
        return m_fDangerThreshold;
    if (state == 24 || state == 28 || state == 29)
        return g_fMarkingThresholdSetPieces;
    return m_fUrgentThreshold;
}

//-----------------------------------------------------------------------------
// Score
//-----------------------------------------------------------------------------

void ZrTeamMarkingComponent::Score()
{
    const size_t n = m_kAttackers.size();
    if (n == 0)
        return;
    const u32 state = m_pMatch->GetMatchState();
    const u32 window = std::min<u32>(g_uMarkingAttackersPerFrame, u32(n));
    const ZrPlayerEntity* designated = m_pOpposingTeam->GetRestartTaker();
    for (u32 k = 0; k < window; ++k) {
        const size_t i = (m_uNextAttacker + k) % n;
        Attacker& record = m_kAttackers[i];
        ++m_kRatings[i];
        record.m_fTarget = 0.0f;
        const bool nearRestart = (state == 15 || state == 24) &&
                                 MarkPlaneDistance(PositionOf(record.m_pAttacker), m_kBall) <
                                     g_fMatchTeam10YardsRuleDistance;
        if (record.m_pAttacker != designated && !nearRestart)
            record.m_fTarget = RateAttacker(record);
    }
    const f32 spread = g_fMarkingDangerousnessTimeSpread;
    for (Attacker& record : m_kAttackers) {
        if (std::isnan(record.m_fScore))
            ZR_LOG_ERROR("%s", "Marking score is NaN\n");
        if (std::fabs(record.m_fScore) < 1.1920929e-7f)
            record.m_fScore = record.m_fTarget;
        record.m_fScore += (record.m_fTarget - record.m_fScore) * (m_fDeltaTime / spread);
        if (std::isnan(record.m_fScore))
            ZR_LOG_ERROR("%s", "Marking score is NaN\n");
        if (ZrTeamComponent::IsHoldingBall(record.m_pAttacker))
            m_fBallCarrierScore = record.m_fScore;
    }
    m_uNextAttacker = u32((m_uNextAttacker + g_uMarkingAttackersPerFrame) % n);
}

//-----------------------------------------------------------------------------
// Assign
//-----------------------------------------------------------------------------

void ZrTeamMarkingComponent::Improve(size_t from, bool lockedAllowed)
{
    for (size_t p = from; p < m_kPairs.size(); ++p) {
        if (m_kPairs[p].m_bLocked && !lockedAllowed)
            continue;
        for (size_t q = p + 1; q < m_kPairs.size(); ++q) {
            Pair& a = m_kPairs[p];
            Pair& b = m_kPairs[q];
            if (b.m_bLocked)
                continue;
            const f32 now = WeightedDistance(a.m_pDefender, a.m_pAttacker) + WeightedDistance(b.m_pDefender, b.m_pAttacker);
            const f32 swapped =
                WeightedDistance(b.m_pDefender, a.m_pAttacker) + WeightedDistance(a.m_pDefender, b.m_pAttacker);
            if (now * g_fMarkingImprovementFactor > swapped) {
                std::swap(a.m_pDefender, b.m_pDefender);
                q = p;
            }
        }
    }
}

void ZrTeamMarkingComponent::Assign()
{
    std::vector<Attacker> attackers = m_kAttackers;
    std::vector<ZrPlayerEntity*> defenders;
    const std::vector<Pair> old = m_kPairs;
    m_kPairs.clear();
    const u32 state = m_pMatch->GetMatchState();
    for (ZrPlayerEntity* defender : m_kDefenders) {
        if (defender->GetLine() == 0 || IsOutOfPlay(defender) || !ZrPlayerEntity::IsFreeToAct(defender))
            continue;
        defenders.push_back(defender);
    }
    // The users' orders first, locked.
    for (size_t d = 0; d < defenders.size();) {
        const ZrPlayerMarkingComponent* marking = defenders[d]->GetMarkingComponent();
        const i32 index = marking ? marking->GetOrderedTarget() : ZrPlayerMarkingComponent::NO_TARGET;
        const ZrPlayerEntity* target = index >= 0 ? m_pOpposingTeam->GetPlayer(u32(index)) : nullptr;
        auto found = std::find_if(attackers.begin(), attackers.end(),
                                  [target](const Attacker& a) { return target && a.m_pAttacker == target; });
        if (found == attackers.end()) {
            ++d;
            continue;
        }
        m_kPairs.push_back({defenders[d], found->m_pAttacker, true});
        attackers.erase(found);
        defenders.erase(defenders.begin() + std::ptrdiff_t(d));
    }
    const f32 threshold = GetThreshold(state);
    std::vector<Attacker> urgent;
    std::vector<Attacker> medium;
    for (const Attacker& a : attackers) {
        if (a.m_fScore > m_fUrgentThreshold)
            urgent.push_back(a);
        else if (a.m_fScore > g_fMarkingLowerBoundDontTurnOff)
            medium.push_back(a);
    }
    // The most dangerous first; equal scores keep the list's order.
    std::stable_sort(urgent.begin(), urgent.end(),
                     [](const Attacker& a, const Attacker& b) { return a.m_fScore > b.m_fScore; });
    auto takeCheapest = [&](const ZrPlayerEntity* attacker) {
        size_t best = 0;
        f32 bestCost = NO_COST;
        for (size_t d = 0; d < defenders.size(); ++d) {
            const f32 cost = WeightedDistance(defenders[d], attacker);
            if (d == 0 || cost < bestCost) {
                best = d;
                bestCost = cost;
            }
        }
        ZrPlayerEntity* chosen = defenders[best];
        defenders.erase(defenders.begin() + std::ptrdiff_t(best));
        return chosen;
    };
    for (const Attacker& a : urgent) {
        if (defenders.empty())
            break;
        m_kPairs.push_back({takeCheapest(a.m_pAttacker), a.m_pAttacker, false});
    }
    Improve(0, true);
    // Medium attackers keep a marker who is still free.
    for (size_t m = 0; m < medium.size();) {
        bool kept = false;
        for (const Pair& pair : old) {
            auto free = std::find(defenders.begin(), defenders.end(), pair.m_pDefender);
            if (pair.m_pAttacker == medium[m].m_pAttacker && free != defenders.end()) {
                m_kPairs.push_back(pair);
                defenders.erase(free);
                kept = true;
                break;
            }
        }
        if (kept)
            medium.erase(medium.begin() + std::ptrdiff_t(m));
        else
            ++m;
    }
    medium.erase(std::remove_if(medium.begin(), medium.end(),
                                [threshold](const Attacker& a) { return a.m_fScore < threshold; }),
                 medium.end());
    for (const Attacker& a : medium) {
        if (defenders.empty())
            break;
        m_kPairs.push_back({takeCheapest(a.m_pAttacker), a.m_pAttacker, false});
    }
}

//-----------------------------------------------------------------------------
// Place
//-----------------------------------------------------------------------------

void ZrTeamMarkingComponent::Place()
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch = pitches && m_pMatch ? pitches->FindPitch(m_pMatch->GetPitchId()) : nullptr;
    const f32 halfLength = pitch ? pitch->m_afDimensions[ZrPitchInfo::LENGTH] * 0.5f : 52.5f;
    const ZrVec3& g = m_pOwnTeam->GetOwnGoal();
    for (const Pair& pair : m_kPairs) {
        const ZrVec3& at = pair.m_pAttacker->GetTranslation();
        const f32 k = Interp(MarkPlaneDistance(g, at), g_fPitchUtilsBigPitchThirdDistance, halfLength,
                             g_fMarkingPointMinDistance, g_fMarkingPointMaxDistance);
        const ZrVec3 point = ZrMatchVector::AddScaled(at, ZrMatchVector::Unit(ZrMatchVector::Sub(g, at)), k);
        if (ZrPlayerMarkingComponent* marking = pair.m_pDefender->GetMarkingComponent())
            marking->SetMarkedAttacker(pair.m_pAttacker, point, 0.0f);
    }
}
