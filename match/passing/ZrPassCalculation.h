// ZrPassCalculation: a footballer's evaluation of his passes, and the kick launch solver that turns an aimed point
// into the ball's launch velocity and spin by the weather's kick parameters (ground passes, lofted balls, volleys
// and kicks over an apex height). The solver keeps no state: its operations are static.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "scene/ZrComponent.h"

class ZrBallEntity;
class ZrComponent;
struct ZrPitchWeather;

class ZrPassCalculation : public ZrEntityComponent
{
public:
    ZrPassCalculation();
    ~ZrPassCalculation() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPassCalculation* FindIn(const ZrComponentsTarget* entity);

    // Back to the state a new component has.
    virtual void Reset();
    u32 GetResetCount() const { return m_uResets; }

    //--- the kick launch solver
    // Indices of a weather record's values (the pitches file's attribute order).
    enum EKickValue : u32
    {
        KICK_GROUND_BASIC_RATIO = 0,
        KICK_GROUND_MAX_DIST_STEP1,
        KICK_GROUND_INCREASING_RATIO_STEP1,
        KICK_GROUND_MAX_DIST_STEP2,
        KICK_GROUND_INCREASING_RATIO_STEP2,
        KICK_GROUND_BOUNCING_VALUE_STEP2,
        KICK_GROUND_MAX_DIST_STEP3,
        KICK_GROUND_DECREASING_RATIO_STEP3,
        KICK_GROUND_BOUNCING_VALUE_STEP3,
        KICK_GROUND_DECREASING_RATIO_STEP4,
        KICK_GROUND_BOUNCING_VALUE_STEP4,
        KICK_HIGH_DISTANCE_LIMIT,
        KICK_HIGH_INCREASING_RATIO,
        KICK_HIGH_LOWER_DISTANCE_LIMIT_FACTOR,
        KICK_HIGH_HIGHER_DISTANCE_LIMIT_FACTOR,
        KICK_MAX_DIST_USED_FOR_COMPUTATIONS,
        KICK_MIN_PARABOLA_HIGH_OFFSET,
        KICK_MAX_PARABOLA_HIGH_OFFSET,
    };
    // What the apex kick decided.
    enum EApexKick : u32
    {
        APEX_KICKED = 0,   // velocity and spin solved
        APEX_TOO_NEAR = 1, // nearer than the smallest distance on the pitch plane: nothing is kicked
        APEX_GROUND = 2,   // the apex is not above the target: a ground pass from the feet
        APEX_TARGET = 3,   // a target kick through the lofted solve
    };
    // The lofted solve's gravity.
    static constexpr f32 GRAVITY = 9.81f;

    // "rainy" or "stormy" by the weather manager of the component's level, else "normal".
    static ZrLabel8 GetWeatherBallLabel(const ZrComponent* component);
    // The weather's record from the pitch utility, else the "normal" one, else built-in values equal to the
    // shipped "normal" record (never null).
    static const ZrPitchWeather* FindKickParameters(ZrLabel8 weather);
    static const ZrPitchWeather& GetBuiltInKickParameters();

    // The ground pass of a horizontal displacement of length distance: its band's speed ratio and hop, and the
    // rolling spin.
    static void ComputeGroundKickVelocity(const ZrVec3& displacement, f32 distance, const ZrPitchWeather& params,
                                          ZrVec3& velocity, ZrVec3& spin);
    // A ground pass (not a shot, apex below 0.5) or a lofted ball through the wanted absolute apex height, from
    // the ball's position to the target.
    static void SolveKick(const ZrPitchWeather& params, const ZrVec3& ball, const ZrVec3& target, f32 apexZ,
                          bool isShot, ZrVec3& velocity, ZrVec3& spin);
    // The ground pass from the feet; false when the ball is high enough to be volleyed instead.
    static bool SolveFeetPass(const ZrPitchWeather& params, const ZrVec3& ball, const ZrVec3& target,
                              ZrVec3& velocity, ZrVec3& spin);
    // The volley of a ball in the air moving at the measured speed.
    static void SolveVolley(const ZrPitchWeather& params, const ZrVec3& ball, const ZrVec3& target, f32 ballSpeed,
                            ZrVec3& velocity, ZrVec3& spin);
    // The kick whose flight peaks at the absolute height apexZ; velocity and spin are set only for APEX_KICKED.
    static EApexKick SolveApexKick(const ZrPitchWeather& params, const ZrVec3& ball, const ZrVec3& target,
                                   const ZrVec3& extra, f32 apexZ, ZrVec3& velocity, ZrVec3& spin);

    // Solves by the current weather and kicks; answers the ball kick's result (false without a ball).
    static bool KickBallToTarget(const ZrComponent* component, ZrBallEntity* ball, const ZrVec3& target,
                                 const ZrVec3& extra, f32 apexZ, f32 power, bool isShot, bool isKeeperDeflection,
                                 bool isHeader, bool useSimulation);
    // The solver proper: the kick target becomes the target, then the simulated kick, or without simulation the
    // velocity set directly (its ground part times the power, no spin). False without a ball or a refused kick.
    static bool ComputeKickVelocity(const ZrPitchWeather& params, ZrBallEntity* ball, const ZrVec3& target,
                                    const ZrVec3& extra, f32 apexZ, f32 power, bool isShot, bool isKeeperDeflection,
                                    bool isHeader, bool useSimulation);
    // The ground pass of the ball the owner's AI holds, or its volley when the ball is in the air.
    static bool PassBallFromFeet(const ZrComponent* component, const ZrVec3& target, f32 power, bool isHeader);
    static bool KickAirborneBall(const ZrComponent* component, const ZrVec3& target, f32 power, bool isHeader);
    // The match ball kicked to peak at the absolute height apexZ, else passed from the feet or kicked to the target.
    static bool KickBallOverHeight(const ZrVec3& target, const ZrComponent* component, const ZrVec3& extra,
                                   f32 apexZ, f32 power, bool isHeader);
    // Where the feet kicks and the apex kick start: the ball's current point of its flight, else its translation.
    static ZrVec3 GetKickStart(const ZrBallEntity* ball);

private:
    u32 m_uResets = 0;
};
