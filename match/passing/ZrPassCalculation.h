// ZrPassCalculation: a footballer's evaluation of his passes, and the kick launch solver that turns an aimed point
// into the ball's launch velocity and spin by the weather's kick parameters (ground passes, lofted balls, volleys
// and kicks over an apex height). The searches walk the passer's team-mates (or a grid of the pitch), rate one to
// three target points each and keep the best above their threshold in one record per pass kind; the ratings add up
// the shared terms of ZrPassTerms. Nothing is drawn or cached: a situation always gives the same record. The solver
// keeps no state: its operations are static.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "scene/ZrComponent.h"

class ZrBallEntity;
class ZrComponent;
class ZrPlayerEntity;
class ZrTeamComponent;
class ZrUpdateContext;
struct ZrPitchWeather;

class ZrPassCalculation : public ZrEntityComponent
{
public:
    ZrPassCalculation();
    ~ZrPassCalculation() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPassCalculation* FindIn(const ZrComponentsTarget* entity);

    // Back to the state a new component has: the records of ClearCandidates emptied.
    virtual void Reset();
    u32 GetResetCount() const { return m_uResets; }
    // Keeps the update time (no search reads it but the first-time pass).
    void Update(ZrUpdateContext& context) override;
    f32 GetUpdateTime() const { return m_fUpdateTime; }
    void SetUpdateTime(f32 time) { m_fUpdateTime = time; }

    //--- the records
    // The best pass of one kind: the receiver (null: none), the point and whether the receiver runs onto it.
    struct PassCandidate
    {
        ZrPlayerEntity* m_pkReceiver = nullptr;
        ZrVec3 m_vTarget = ZrVec3::Unset();
        bool m_bTargetIsPosition = false;
    };
    // The record index of each kind; record 0 is never filled.
    enum ERecord : u32
    {
        RECORD_NONE = 0,
        RECORD_TO_FEET = 1,
        RECORD_FORWARD = 2,
        RECORD_FORWARD_OPTION = 3,
        RECORD_CLOSE = 4,
        RECORD_SWITCH = 5,
        RECORD_COUNTER = 6,
        RECORD_BACK = 7,
        RECORD_FIRST_TIME = 8,
        RECORD_WIDE = 9,
        RECORD_INTO_SPACE = 10,
        RECORD_LEAD_TOWARD_GOAL = 11,
        RECORD_NEAR_GOAL = 12,
        RECORD_COUNT = 13,
    };
    // Record 0 for an index beyond them.
    const PassCandidate& GetCandidate(u32 record) const
    {
        return m_akCandidates[record < RECORD_COUNT ? record : 0];
    }
    // The receivers of records 1 to 5 and 7 to 9 cleared; 0, 6, 10, 11 and 12 kept.
    void ClearCandidates();

    //--- the entry searches (each fills its record)
    void ChoosePassNearGoal(ZrPlayerEntity* passer, const ZrTeamComponent& team);
    void ChooseLeadPassTowardGoal(ZrPlayerEntity* passer, const ZrTeamComponent& team);
    void ChoosePassIntoSpace(ZrPlayerEntity* passer, const ZrTeamComponent& team);
    void ChooseCounterPass(ZrPlayerEntity* passer, const ZrTeamComponent& team, f32 possessionTime);
    void ChoosePassToFeet(ZrPlayerEntity* passer, const ZrTeamComponent& team, bool underControl);
    void ChooseForwardPass(ZrPlayerEntity* passer, const ZrTeamComponent& team);

    //--- their ratings (-999.9 rejects)
    static f32 RatePassNearGoal(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, const ZrVec3& target,
                                const ZrTeamComponent& team);
    static f32 RateLeadPassTowardGoal(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver,
                                      const ZrVec3& target, const ZrTeamComponent& team);
    // Judged for the passer's team-mate nearest to the point.
    static f32 RatePassIntoSpace(const ZrPlayerEntity* passer, const ZrVec3& point, const ZrTeamComponent& team);
    static f32 RateCounterPass(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, const ZrVec3& target,
                               const ZrTeamComponent& team);
    static f32 RatePassToFeet(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, const ZrVec3& target,
                              const ZrTeamComponent& team);
    static f32 RateForwardPass(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, const ZrVec3& target,
                               const ZrTeamComponent& team);

    //--- the option searches (the close, must-close, safe-close and facing searches share one record)
    void FindForwardPass(ZrPlayerEntity* passer, const ZrTeamComponent& team);
    void FindClosePass(ZrPlayerEntity* passer, const ZrTeamComponent& team, const ZrPlayerEntity* lastPasser,
                       f32 timeOnBall);
    void FindMustClosePass(ZrPlayerEntity* passer, const ZrTeamComponent& team, const ZrPlayerEntity* lastPasser,
                           f32 timeOnBall);
    void FindSafeClosePass(ZrPlayerEntity* passer, const ZrTeamComponent& team, const ZrPlayerEntity* lastPasser,
                           f32 timeOnBall);
    void FindSwitchPass(ZrPlayerEntity* passer, const ZrTeamComponent& team, const ZrPlayerEntity* lastPasser,
                        f32 timeOnBall);
    void FindPassAlongFacing(ZrPlayerEntity* passer, const ZrTeamComponent& team, const ZrVec3& facing,
                             f32 timeOnBall);
    void FindBackPass(ZrPlayerEntity* passer, const ZrTeamComponent& team, const ZrPlayerEntity* lastPasser,
                      f32 timeOnBall);
    void FindFirstTimePass(ZrPlayerEntity* passer, const ZrTeamComponent& team, const ZrPlayerEntity* lastPasser);
    void FindWidePass(ZrPlayerEntity* passer, const ZrTeamComponent& team);

    // The thresholds the searches start from (a score must beat them).
    static f32 ClosePassThreshold(const ZrPlayerEntity* passer, const ZrTeamComponent& team, f32 timeOnBall);
    static f32 MustClosePassThreshold(f32 timeOnBall);
    static f32 BackPassThreshold(const ZrPlayerEntity* passer, const ZrTeamComponent& team, f32 timeOnBall);
    static f32 WidePassThreshold(const ZrPlayerEntity* passer, const ZrTeamComponent& team);
    // The common filter: not the passer, not off the pitch (lines 4 to 6), a goalkeeper only when allowed.
    static bool IsEligible(const ZrPlayerEntity* mate, const ZrPlayerEntity* passer, bool goalkeeperAllowed);

    //--- their ratings (-999.9 rejects)
    static f32 RateForwardPassOption(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, const ZrVec3& x,
                                     const ZrTeamComponent& team);
    static f32 RateClosePass(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, const ZrVec3& x,
                             const ZrTeamComponent& team, f32 timeOnBall);
    static f32 RateBackPass(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, const ZrVec3& x,
                            const ZrTeamComponent& team);
    // 0 for a point outside the pitch.
    static f32 RateFirstTimePass(const ZrPassCalculation& calculation, const ZrPlayerEntity* passer,
                                 const ZrPlayerEntity* receiver, const ZrVec3& x, const ZrTeamComponent& team);
    static f32 RatePassAlongFacing(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, const ZrVec3& x,
                                   const ZrTeamComponent& team, const ZrVec3& facing);
    static f32 RateMustClosePass(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, const ZrVec3& x,
                                 const ZrTeamComponent& team);
    static f32 RateSafeClosePass(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, const ZrVec3& x,
                                 const ZrTeamComponent& team);
    static f32 RateSwitchPass(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, const ZrVec3& x,
                              const ZrTeamComponent& team);
    static f32 RateWidePass(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, const ZrVec3& x,
                            const ZrTeamComponent& team);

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
    // The record takes the candidate when its score beats the best; the best follows.
    static void Offer(PassCandidate& record, f32& best, f32 score, ZrPlayerEntity* receiver, const ZrVec3& target,
                      bool isPosition);

    f32 m_fUpdateTime = 0.0f;
    PassCandidate m_akCandidates[RECORD_COUNT];
    u32 m_uResets = 0;
};
