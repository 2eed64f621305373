// ZrTeamMarkingComponent: who of a defending side marks which opponent and where. At most 25 times a second it rates
// three opponents' danger from nine positional factors, smooths every rating over time, assigns the markers (the
// users' orders first, then urgent attackers by cheapest weighted distance, then medium ones keeping their markers)
// and hands each marker his attacker and point through his marking component.
#pragma once

#include "core/ZrUpdateRateGate.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrComponentsTarget;
class ZrMatchActivity;
class ZrPlayerEntity;
class ZrTeamComponent;
class ZrUpdateContext;

class ZrTeamMarkingComponent : public ZrActivityComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    struct Attacker
    {
        ZrPlayerEntity* m_pAttacker = nullptr;
        f32 m_fScore = 0.0f;  // smoothed danger
        f32 m_fTarget = 0.0f; // this evaluation's danger
        f32 m_fPositionGroup = 0.0f;
        f32 m_fBallGroup = 0.0f;
        f32 m_fDefendersGroup = 0.0f;
    };
    struct Pair
    {
        ZrPlayerEntity* m_pDefender = nullptr;
        ZrPlayerEntity* m_pAttacker = nullptr;
        // From a marking order: no later improvement moves it.
        bool m_bLocked = false;
    };

    explicit ZrTeamMarkingComponent(u32 side = 0);

    // The side's marking among the activity's components; null when it has none.
    static ZrTeamMarkingComponent* FindInActivity(const ZrComponentsTarget* activity, u32 side);

    void SetTeams(ZrTeamComponent* own, ZrTeamComponent* opposing)
    {
        m_pOwnTeam = own;
        m_pOpposingTeam = opposing;
    }
    // The lists again from the players on the pitch (scores 0, no pairs), the thresholds copied and the match kept.
    void Prepare();

    void Update(ZrUpdateContext& context) override;
    // One evaluation with the delta time (the gate and the paused screen aside).
    void Evaluate(f32 deltaTime);

    //--- the steps
    // Every own player on the pitch loses his attacker and stands at his formation place; the opponents are marked
    // by nobody.
    void ResetMarkers();
    // The window of three attackers from the next index rated, every rating smoothed.
    void Score();
    void Assign();
    // Each pair's marker gets his attacker and a point between him and the defended goal.
    void Place();

    const std::vector<Attacker>& GetAttackers() const { return m_kAttackers; }
    const std::vector<Pair>& GetPairs() const { return m_kPairs; }
    // The smoothed score of the attacker; 0 for one not rated.
    f32 GetScore(const ZrPlayerEntity* attacker) const;
    void SetScore(const ZrPlayerEntity* attacker, f32 score);
    f32 GetBallCarrierScore() const { return m_fBallCarrierScore; }
    u32 GetNextAttacker() const { return m_uNextAttacker; }
    u32 GetEvaluations() const { return m_uEvaluations; }
    // How many times each attacker was rated, by list index.
    const std::vector<u32>& GetRatingCounts() const { return m_kRatings; }
    // The medium threshold of the state: dangerous in play (4), the set-piece one at 24, 28 and 29, else urgent.
    f32 GetThreshold(u32 state) const;

    // The plane distance, tripled unless the defender stands goal side of the attacker.
    f32 WeightedDistance(const ZrPlayerEntity* defender, const ZrPlayerEntity* attacker) const;
    // The danger of one attacker at his point, in 0..1 (its three groups stored in the record).
    f32 RateAttacker(Attacker& attacker) const;

private:
    ZrVec3 PositionOf(const ZrPlayerEntity* player) const;
    f32 PercentForward(const ZrTeamComponent* team, const ZrVec3& point) const;
    // b within the range of a and inside the cone of the angle (its aperture) whose axis runs from a to the point.
    static bool InCone(const ZrVec3& a, const ZrVec3& b, const ZrVec3& axisPoint, f32 angle, f32 range);
    bool AnyDefenderInCone(const ZrVec3& p, const ZrVec3& axisPoint, f32 angle, f32 range) const;
    // Exchanges defenders while the two pairs' summed cost falls enough.
    void Improve(size_t from, bool lockedAllowed);

    u32 m_uSide;
    ZrTeamComponent* m_pOwnTeam = nullptr;
    ZrTeamComponent* m_pOpposingTeam = nullptr;
    ZrMatchActivity* m_pMatch = nullptr;
    std::vector<Attacker> m_kAttackers;
    std::vector<Pair> m_kPairs;
    std::vector<ZrPlayerEntity*> m_kDefenders;
    std::vector<u32> m_kRatings;
    f32 m_fDangerThreshold = 0.3f;
    f32 m_fUrgentThreshold = 0.6f;
    ZrVec3 m_kBall = ZrVec3(0.0f, 0.0f, 0.0f);
    f32 m_fBallCarrierScore = 0.0f;
    f32 m_fDeltaTime = 0.0f;
    u32 m_uNextAttacker = 0;
    u32 m_uEvaluations = 0;
    ZrUpdateRateGate m_kUpdateGate;
};
