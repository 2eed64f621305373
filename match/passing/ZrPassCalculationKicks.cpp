// ZrPassCalculation's kick launch solver: the weather's kick parameters, the ground, lofted, volley and apex solves
// and their hand-over to the ball's kick.
#include "match/passing/ZrPassCalculation.h"

#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrWeatherManager.h"
#include "core/ZrMath.h"
#include "data/ZrWeatherTypes.h"
#include "match/ZrBallEntity.h"
#include "match/ZrBallSettings.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchNames.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "screens/match/declarations/ZrOtherSubsystemSettings.h"

#include <cmath>

namespace
{
f32 Value(const ZrPitchWeather& params, ZrPassCalculation::EKickValue index)
{
    return params.m_afValues[index];
}

ZrVec3 KickScaled(const ZrVec3& v, f32 factor)
{
    return ZrVec3(v.m_fX * factor, v.m_fY * factor, v.m_fZ * factor);
}

// The direction crossed with the up axis (direction x Z): the axis a ball rolling along it spins about, negated.
ZrVec3 CrossUp(const ZrVec3& direction)
{
    return ZrVec3(direction.m_fY, -direction.m_fX, 0.0f);
}

// The rolling spin of a launch velocity.
ZrVec3 RollingSpin(const ZrVec3& velocity)
{
    ZrVec3 unit = velocity;
    unit.Unitize();
    return KickScaled(CrossUp(unit), -g_fBallNormalAngularRotation);
}

// The ground bands after the first: the ratio from the base and the distance, the hop from the band.
void GroundBand(const ZrPitchWeather& params, f32 base, f32 distance, bool (*before)(f32, f32), const ZrVec3& d,
                ZrVec3& velocity)
{
    using K = ZrPassCalculation;
    f32 ratio = 0.0f;
    f32 hop = 0.0f;
    if (before(distance, Value(params, K::KICK_GROUND_MAX_DIST_STEP2))) {
        ratio = base + distance * Value(params, K::KICK_GROUND_INCREASING_RATIO_STEP2);
        hop = Value(params, K::KICK_GROUND_BOUNCING_VALUE_STEP2);
    } else if (before(distance, Value(params, K::KICK_GROUND_MAX_DIST_STEP3))) {
        ratio = base - distance * Value(params, K::KICK_GROUND_DECREASING_RATIO_STEP3);
        hop = Value(params, K::KICK_GROUND_BOUNCING_VALUE_STEP3);
    } else {
        ratio = base - distance * Value(params, K::KICK_GROUND_DECREASING_RATIO_STEP4);
        hop = Value(params, K::KICK_GROUND_BOUNCING_VALUE_STEP4);
    }
    velocity = ZrVec3(d.m_fX * ratio, d.m_fY * ratio, hop);
}

bool StrictlyBefore(f32 distance, f32 end)
{
    return distance < end;
}

bool BeforeByEpsilon(f32 distance, f32 end)
{
    return distance - end <= -ZrMath::EPSILON;
}

ZrBallEntity* HeldBall(const ZrComponent* component)
{
    const ZrComponentsTarget* owner = component ? component->GetOwner() : nullptr;
    const ZrPlayerAiComponent* ai = ZrPlayerAiComponent::FindIn(owner);
    return ai ? ZrRttiKindCast<ZrBallEntity>(ai->GetBall()) : nullptr;
}

ZrBallEntity* MatchBall(const ZrComponent* component)
{
    const ZrEntity* owner = component ? ZrRttiKindCast<ZrEntity>(component->GetOwner()) : nullptr;
    const ZrMatchActivity* match = owner ? ZrRttiKindCast<ZrMatchActivity>(owner->GetActivity()) : nullptr;
    return match ? match->GetBall() : nullptr;
}

// The simulated kick of the feet kicks and the apex kick: the aimed point kept first.
bool Kick(ZrBallEntity* ball, const ZrVec3& target, const ZrVec3& velocity, const ZrVec3& spin, const ZrVec3& extra,
          f32 power, bool isHeader)
{
    ball->SetPlayerVector(target);
    return ball->KickTo(velocity, spin, extra, power, false, false, !isHeader, false);
}
} // namespace

ZrLabel8 ZrPassCalculation::GetWeatherBallLabel(const ZrComponent* component)
{
    const ZrComponentsTarget* owner = component ? component->GetOwner() : nullptr;
    const ZrLevel* level = owner ? ZrRttiKindCast<ZrLevel>(const_cast<ZrComponentsTarget*>(owner)) : nullptr;
    if (!level) {
        const ZrEntity* entity = owner ? ZrRttiKindCast<ZrEntity>(const_cast<ZrComponentsTarget*>(owner)) : nullptr;
        const ZrActivity* activity = entity ? entity->GetActivity() : nullptr;
        level = activity ? activity->GetLevel() : nullptr;
    }
    const ZrWeatherManager* weather =
        level ? ZrRttiKindCast<ZrWeatherManager>(level->GetComponentByRtti(ZrWeatherManager::GetStaticRtti()))
              : nullptr;
    if (weather && weather->GetWeather() == ZrWeatherTypes::WEATHER_RAINY)
        return ZrWeatherNames::g_kLabelRainy;
    if (weather && weather->GetWeather() == ZrWeatherTypes::WEATHER_STORMY)
        return ZrWeatherNames::g_kLabelStormy;
    return ZrWeatherNames::g_kLabelNormal;
}

const ZrPitchWeather& ZrPassCalculation::GetBuiltInKickParameters()
{
    // The shipped "normal" record's values.
    static const ZrPitchWeather s_kNormal = [] {
        ZrPitchWeather record;
        record.m_kId = ZrWeatherNames::g_kLabelNormal;
        const f32 values[ZrPitchWeather::VALUE_COUNT] = {1.221f, 7.0f,     0.562f, 12.0f, 0.0091f, 0.12f,
                                                         35.0f,  0.0098f,  0.08f,  0.00818f, 0.05f, 30.0f,
                                                         1.08f,  0.003f,   0.006f, 60.0f, 0.8f,  6.5f};
        for (u32 i = 0; i < ZrPitchWeather::VALUE_COUNT; ++i)
            record.m_afValues[i] = values[i];
        return record;
    }();
    return s_kNormal;
}

const ZrPitchWeather* ZrPassCalculation::FindKickParameters(ZrLabel8 weather)
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchWeather* found = pitches ? pitches->GetWeather(weather) : nullptr;
    return found ? found : &GetBuiltInKickParameters();
}

void ZrPassCalculation::ComputeGroundKickVelocity(const ZrVec3& displacement, f32 distance,
                                                  const ZrPitchWeather& params, ZrVec3& velocity, ZrVec3& spin)
{
    const f32 base = Value(params, KICK_GROUND_BASIC_RATIO);
    if (distance < Value(params, KICK_GROUND_MAX_DIST_STEP1))
        velocity = KickScaled(displacement, base + Value(params, KICK_GROUND_INCREASING_RATIO_STEP1));
    else
        GroundBand(params, base, distance, &StrictlyBefore, displacement, velocity);
    spin = RollingSpin(velocity);
}

void ZrPassCalculation::SolveKick(const ZrPitchWeather& params, const ZrVec3& ball, const ZrVec3& target, f32 apexZ,
                                  bool isShot, ZrVec3& velocity, ZrVec3& spin)
{
    ZrVec3 d(target.m_fX - ball.m_fX, target.m_fY - ball.m_fY, 0.0f);
    const f32 distance = d.Length();
    if (!isShot && apexZ < 0.5f) {
        ComputeGroundKickVelocity(d, distance, params, velocity, spin);
        return;
    }
    f32 h = apexZ - ball.m_fZ;
    const f32 dz = target.m_fZ - ball.m_fZ;
    const f32 g3 = Value(params, KICK_GROUND_MAX_DIST_STEP3);
    const f32 limit = Value(params, KICK_HIGH_DISTANCE_LIMIT);
    if (h < 0.5f || dz > h || distance > 2.0f * limit) {
        const f32 low = Value(params, KICK_MIN_PARABOLA_HIGH_OFFSET);
        const f32 high = Value(params, KICK_MAX_PARABOLA_HIGH_OFFSET);
        f32 extra = 0.0f;
        if (distance < g3)
            extra = dz >= 0.5f ? 0.0f : low * distance / g3;
        else
            extra = low + (high - low) * (distance - g3) / (Value(params, KICK_MAX_DIST_USED_FOR_COMPUTATIONS) - g3);
        if (extra + dz > h)
            h = extra + dz;
    }
    if (!(h > 0.15f))
        h = 0.15f;
    // Straight up to the apex: the angle of a flight of no length is undefined.
    if (distance < ZrMath::EPSILON) {
        velocity = ZrVec3(0.0f, 0.0f, std::sqrt(2.0f * GRAVITY * h));
        spin = ZrVec3(0.0f, 0.0f, 0.0f);
        return;
    }
    const f32 q = 1.0f - dz / h;
    const f32 reach = q > 0.0f ? distance + distance * std::sqrt(q) : distance;
    f32 theta = std::atan(2.0f * h * reach / (distance * distance));
    if (!(theta > 0.01f))
        theta = 0.01f;
    const f32 sine = std::sin(theta);
    const f32 speed = std::sqrt(2.0f * GRAVITY * h / (sine * sine));
    d.Unitize();
    velocity = ZrVec3(d.m_fX * speed * std::cos(theta), d.m_fY * speed * std::cos(theta), speed * sine);
    const f32 factor = distance < limit ? Value(params, KICK_HIGH_LOWER_DISTANCE_LIMIT_FACTOR)
                                        : Value(params, KICK_HIGH_HIGHER_DISTANCE_LIMIT_FACTOR);
    velocity = KickScaled(velocity, Value(params, KICK_HIGH_INCREASING_RATIO) + (distance - limit) * factor);
    const ZrVec3 axis = CrossUp(d);
    spin = g_fBallAngularRotationLimitRatio * distance < h ? KickScaled(axis, g_fBallHighAngularRotation)
                                                           : KickScaled(axis, -g_fBallNormalAngularRotation);
}

bool ZrPassCalculation::SolveFeetPass(const ZrPitchWeather& params, const ZrVec3& ball, const ZrVec3& target,
                                      ZrVec3& velocity, ZrVec3& spin)
{
    if (ball.m_fZ > target.m_fZ && ball.m_fZ > g_fPlayerFootCatchBallLimit)
        return false;
    ZrVec3 start = ball;
    if (target.m_fZ < start.m_fZ)
        start.m_fZ = target.m_fZ;
    const ZrVec3 d(target.m_fX - start.m_fX, target.m_fY - start.m_fY, target.m_fZ - start.m_fZ);
    f32 distance = d.Length();
    if (distance > 50.0f)
        distance = 50.0f;
    const f32 base = 0.9f * Value(params, KICK_GROUND_BASIC_RATIO);
    if (BeforeByEpsilon(distance, Value(params, KICK_GROUND_MAX_DIST_STEP1)))
        velocity = KickScaled(d, base + Value(params, KICK_GROUND_INCREASING_RATIO_STEP1));
    else
        GroundBand(params, base, distance, &BeforeByEpsilon, d, velocity);
    spin = RollingSpin(velocity);
    return true;
}

void ZrPassCalculation::SolveVolley(const ZrPitchWeather& params, const ZrVec3& ball, const ZrVec3& target,
                                    f32 ballSpeed, ZrVec3& velocity, ZrVec3& spin)
{
    const f32 speed = ballSpeed > 30.0f ? 30.0f : ballSpeed;
    const f32 pace = 1.0f + (speed - 10.0f) / 15.0f;
    ZrVec3 d(target.m_fX - ball.m_fX, target.m_fY - ball.m_fY, target.m_fZ - ball.m_fZ);
    if (target.m_fZ < 0.0f)
        d.m_fZ = -0.5f * ball.m_fZ;
    f32 distance = d.Length();
    if (distance > 18.0f)
        distance = 18.0f;
    const f32 base = 1.5f * Value(params, KICK_GROUND_BASIC_RATIO);
    f32 ratio = 0.0f;
    if (BeforeByEpsilon(distance, 0.2f * Value(params, KICK_GROUND_MAX_DIST_STEP1)))
        ratio = (base + Value(params, KICK_GROUND_INCREASING_RATIO_STEP1)) * pace;
    else if (BeforeByEpsilon(distance, Value(params, KICK_GROUND_MAX_DIST_STEP2)))
        ratio = (base + distance * Value(params, KICK_GROUND_INCREASING_RATIO_STEP2)) * pace * 0.5f;
    else
        ratio = (base - distance * Value(params, KICK_GROUND_DECREASING_RATIO_STEP3)) * pace;
    velocity = KickScaled(d, ratio);
    spin = RollingSpin(velocity);
}

ZrPassCalculation::EApexKick ZrPassCalculation::SolveApexKick(const ZrPitchWeather& params, const ZrVec3& ball,
                                                              const ZrVec3& target, const ZrVec3& extra, f32 apexZ,
                                                              ZrVec3& velocity, ZrVec3& spin)
{
    if (!(apexZ - target.m_fZ >= ZrMath::EPSILON && apexZ - 0.1f >= ZrMath::EPSILON))
        return target.m_fZ - 0.5f <= -ZrMath::EPSILON ? APEX_GROUND : APEX_TARGET;
    ZrVec3 d(target.m_fX - ball.m_fX, target.m_fY - ball.m_fY, 0.0f);
    const f32 distance = d.Length();
    if (distance - g_fBallMinVelToApply <= -ZrMath::EPSILON)
        return APEX_TOO_NEAR;
    const f32 reach = distance * (1.0f + std::sqrt(1.0f - target.m_fZ / apexZ));
    const f32 theta = std::atan(2.0f * apexZ * reach / (distance * distance));
    const f32 sine = std::sin(theta);
    f32 speed = std::sqrt(2.0f * GRAVITY * apexZ / (sine * sine));
    const bool zero = FloatNearlyEqual(extra.m_fX, 0.0f) && FloatNearlyEqual(extra.m_fY, 0.0f) &&
                      FloatNearlyEqual(extra.m_fZ, 0.0f);
    if (!zero)
        speed *= 1.1f;
    if (speed > 50.0f)
        speed = 50.0f;
    d.Unitize();
    velocity = ZrVec3(d.m_fX * speed * std::cos(theta), d.m_fY * speed * std::cos(theta), speed * sine);
    const f32 limit = Value(params, KICK_HIGH_DISTANCE_LIMIT);
    const f32 factor = distance - limit <= -ZrMath::EPSILON ? Value(params, KICK_HIGH_LOWER_DISTANCE_LIMIT_FACTOR)
                                                     : Value(params, KICK_HIGH_HIGHER_DISTANCE_LIMIT_FACTOR);
    velocity = KickScaled(velocity, Value(params, KICK_HIGH_INCREASING_RATIO) + (distance - limit) * factor);
    const ZrVec3 axis = CrossUp(d);
    spin = apexZ - g_fBallAngularRotationLimitRatio * distance >= ZrMath::EPSILON
               ? KickScaled(axis, -g_fBallHighAngularRotation)
               : KickScaled(axis, g_fBallNormalAngularRotation);
    const f32 length = velocity.Length();
    if (length > g_fGameMatchKickPowerLimit && length > 0.0f)
        velocity = KickScaled(velocity, g_fGameMatchKickPowerLimit / length);
    return APEX_KICKED;
}

ZrVec3 ZrPassCalculation::GetKickStart(const ZrBallEntity* ball)
{
    ZrMotionRecord record;
    if (ball && ball->GetCurrentMotionRecord(record))
        return record.m_kPosition;
    return ball ? ball->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
}

bool ZrPassCalculation::KickBallToTarget(const ZrComponent* component, ZrBallEntity* ball, const ZrVec3& target,
                                         const ZrVec3& extra, f32 apexZ, f32 power, bool isShot,
                                         bool isKeeperDeflection, bool isHeader, bool useSimulation)
{
    if (!ball)
        return false;
    return ComputeKickVelocity(*FindKickParameters(GetWeatherBallLabel(component)), ball, target, extra, apexZ, power,
                               isShot, isKeeperDeflection, isHeader, useSimulation);
}

bool ZrPassCalculation::ComputeKickVelocity(const ZrPitchWeather& params, ZrBallEntity* ball, const ZrVec3& target,
                                            const ZrVec3& extra, f32 apexZ, f32 power, bool isShot,
                                            bool isKeeperDeflection, bool isHeader, bool useSimulation)
{
    if (!ball)
        return false;
    ZrVec3 velocity;
    ZrVec3 spin;
    SolveKick(params, ball->GetTranslation(), target, apexZ, isShot, velocity, spin);
    ball->SetPlayerVector(target);
    if (useSimulation)
        return ball->KickTo(velocity, spin, extra, power, isShot, isKeeperDeflection, !isHeader, false);
    velocity.m_fX *= power;
    velocity.m_fY *= power;
    ball->ApplyShotVelocity(velocity);
    return true;
}

bool ZrPassCalculation::PassBallFromFeet(const ZrComponent* component, const ZrVec3& target, f32 power,
                                         bool isHeader)
{
    ZrBallEntity* ball = HeldBall(component);
    if (!ball)
        return false;
    ZrVec3 velocity;
    ZrVec3 spin;
    if (!SolveFeetPass(*FindKickParameters(GetWeatherBallLabel(component)), GetKickStart(ball), target, velocity,
                       spin))
        return KickAirborneBall(component, target, power, isHeader);
    return Kick(ball, target, velocity, spin, ZrVec3(0.0f, 0.0f, 0.0f), power, isHeader);
}

bool ZrPassCalculation::KickAirborneBall(const ZrComponent* component, const ZrVec3& target, f32 power,
                                         bool isHeader)
{
    ZrBallEntity* ball = HeldBall(component);
    if (!ball)
        return false;
    ZrVec3 velocity;
    ZrVec3 spin;
    SolveVolley(*FindKickParameters(GetWeatherBallLabel(component)), GetKickStart(ball), target, ball->GetSpeed(),
                velocity, spin);
    return Kick(ball, target, velocity, spin, ZrVec3(0.0f, 0.0f, 0.0f), power, isHeader);
}

bool ZrPassCalculation::KickBallOverHeight(const ZrVec3& target, const ZrComponent* component, const ZrVec3& extra,
                                           f32 apexZ, f32 power, bool isHeader)
{
    ZrBallEntity* ball = MatchBall(component);
    if (!ball)
        return false;
    ZrVec3 velocity;
    ZrVec3 spin;
    switch (SolveApexKick(*FindKickParameters(GetWeatherBallLabel(component)), GetKickStart(ball), target, extra,
                          apexZ, velocity, spin)) {
    case APEX_KICKED:
        return Kick(ball, target, velocity, spin, extra, power, isHeader);
    case APEX_TOO_NEAR:
        return false;
    case APEX_GROUND:
        return PassBallFromFeet(component, target, power, isHeader);
    default:
        return KickBallToTarget(component, ball, target, extra, apexZ, power, false, false, isHeader, true);
    }
}
