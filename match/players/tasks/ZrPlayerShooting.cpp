// ZrPlayerTasksComponent: shooting: the clear-to-shoot test with its origin behind the ball and its corridor flags,
// the shot's start ("shoot" with the execution layer's shot request), the state "shoot" and the strike at the kick's
// touch (the aim at the attacked goal, its deviation and power, the kick through the pass calculation's solver).
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/helpers/ZrMatchFormulas.h"
#include "match/passing/ZrPassCalculation.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "platform/ZrTypes.h"

#include <cmath>
#include <vector>

using namespace ZrMatchPlayerStates;

namespace
{
constexpr f32 SHOT_SWITCH_RANGE = 25.0f;
constexpr f32 SHOT_FAR_OFFSET = -3.0f;
constexpr f32 SHOT_CLOSE_OFFSET = -1.5f;
constexpr f32 SHOT_MAN_ON = 3.0f;
constexpr f32 SHOT_SMOTHER_DISTANCE = 3.0f;
constexpr f32 SHOT_CORRIDOR_HALF_WIDTH = 1.5f;
constexpr u32 SHOT_ACTION = 0;
constexpr u32 SHOT_FINISHING = 6;
// The set-piece skill a penalty is deviated by.
constexpr u32 PENALTY_SKILL = 5;

f32 FlatLength(f32 x, f32 y)
{
    return std::sqrt(x * x + y * y);
}
} // namespace

bool ZrPlayerTasksComponent::GetShotOrigin(ZrVec3& origin) const
{
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ball || !ai || !m_pTeam || ai->GetBallAttachment() != BallLabel())
        return false;
    // Behind the ball along the attacking direction: 3 m for a far shot, 1.5 m for a close one.
    const ZrVec3& goal = m_pTeam->GetAttackedGoal();
    const ZrVec3& dir = m_pTeam->GetAttackDirection();
    const ZrVec3 at = m_pPlayer->GetTranslation();
    const f32 offset =
        FlatLength(at.m_fX - goal.m_fX, at.m_fY - goal.m_fY) > SHOT_SWITCH_RANGE ? SHOT_FAR_OFFSET : SHOT_CLOSE_OFFSET;
    const ZrVec3& b = ball->GetTranslation();
    origin = ZrVec3(b.m_fX + dir.m_fX * offset, b.m_fY + dir.m_fY * offset, 0.0f);
    return true;
}

u32 ZrPlayerTasksComponent::ComputeShotFlags(const ZrVec3& origin, u32& blockers) const
{
    blockers = 0;
    const ZrTeamComponent* opponents = m_pTeam ? m_pTeam->GetOpponent() : nullptr;
    if (!opponents || !m_pPlayer)
        return 0;
    const ZrVec3& goal = m_pTeam->GetAttackedGoal();
    const ZrVec3 at = m_pPlayer->GetTranslation();
    const f32 ahead =
        (origin.m_fX - at.m_fX) * (goal.m_fX - origin.m_fX) + (origin.m_fY - at.m_fY) * (goal.m_fY - origin.m_fY);
    u32 flags = ahead > 0.0f ? 0u : 64u;
    // The corridor from the origin to the goal point; the men on within the man-on radius of the origin.
    const f32 ux = goal.m_fX - origin.m_fX;
    const f32 uy = goal.m_fY - origin.m_fY;
    const f32 length2 = ux * ux + uy * uy;
    u32 menOn = 0;
    bool keeperSeen = false;
    const ZrPlayerEntity* keeper = nullptr;
    std::vector<ZrPlayerEntity*> others;
    opponents->GetPlayersOnPitch(others);
    for (const ZrPlayerEntity* other : others) {
        if (!other)
            continue;
        const ZrVec3 p = other->GetTranslation();
        if (FlatLength(p.m_fX - origin.m_fX, p.m_fY - origin.m_fY) < SHOT_MAN_ON)
            ++menOn;
        if (length2 <= 0.0f)
            continue;
        const f32 t = ((p.m_fX - origin.m_fX) * ux + (p.m_fY - origin.m_fY) * uy) / length2;
        if (t < 0.0f || t > 1.0f)
            continue;
        const f32 fx = origin.m_fX + ux * t - p.m_fX;
        const f32 fy = origin.m_fY + uy * t - p.m_fY;
        if (FlatLength(fx, fy) >= SHOT_CORRIDOR_HALF_WIDTH)
            continue;
        if (other->IsGoalkeeper()) {
            keeperSeen = true;
            keeper = other;
        } else {
            ++blockers;
        }
    }
    if (keeperSeen) {
        // The keeper is never a blocker; one smothering far enough off the origin, or moving otherwise, sets 8.
        const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(keeper);
        if (ai) {
            const ZrVec3 k = keeper->GetTranslation();
            const bool smothering = ai->IsInFsmState(Ai(AI_DOING_A_SAVE_SMOTHERING));
            if (smothering ? FlatLength(k.m_fX - origin.m_fX, k.m_fY - origin.m_fY) >= SHOT_SMOTHER_DISTANCE
                           : !ai->IsInFsmState(Ai(AI_READY_POSE)))
                flags |= 8u;
        }
    }
    if (blockers == 0)
        flags |= 4u;
    flags |= menOn & 3u;
    return flags | 0x30u;
}

bool ZrPlayerTasksComponent::IsClearToShoot(bool headerShot) const
{
    (void)headerShot;
    ZrVec3 origin;
    if (!m_pTeam || !GetShotOrigin(origin))
        return false;
    u32 blockers = 0;
    const u32 flags = ComputeShotFlags(origin, blockers);
    // The shot evaluator's least form: a free corridor from within the shooting range.
    const ZrVec3& goal = m_pTeam->GetAttackedGoal();
    return (flags & 4u) != 0 && FlatLength(origin.m_fX - goal.m_fX, origin.m_fY - goal.m_fY) < SHOT_SWITCH_RANGE;
}

bool ZrPlayerTasksComponent::TryShot()
{
    if (!m_pMatchActivity || m_pMatchActivity->GetMatchState() != 4 || IsBusyWithOrder() || !IsClearToShoot(false))
        return false;
    return GoToShoot(false);
}

bool ZrPlayerTasksComponent::GoToShoot(bool keepQueued)
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai || !m_pTeam)
        return false;
    const ZrVec3 aim = m_bOrderShootAtPosition && m_bTargetIsPosition ? m_vTargetPosition : m_pTeam->GetAttackedGoal();
    if (!ai->RequestKick(false, nullptr, aim, 1, 2))
        return false;
    m_pTargetPlayer = nullptr;
    if (!m_bOrderShootAtPosition)
        m_bTargetIsPosition = false;
    m_fShotCheckTime = m_fTime;
    if (!IsInFsmState(Task(TASK_SHOOT)))
        ChangeTask(Task(TASK_SHOOT), keepQueued);
    return true;
}

bool ZrPlayerTasksComponent::RunShoot()
{
    if (!m_pMatchActivity)
        return true;
    const u32 state = m_pMatchActivity->GetMatchState();
    const ZrBallEntity* ball = m_pMatchActivity->GetBall();
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ball || !ai || state == 6 || (state >= 8 && state <= 22) || ai->IsInFsmState(Ai(AI_READY_POSE))) {
        ChooseDefaultTask(false);
        return true;
    }
    const ZrPlayerEntity* owner = ball->GetOwnerPlayer();
    if (owner && owner != m_pPlayer) {
        ChooseDefaultTask(false);
        return true;
    }
    // Re-checked once a clock second, catching up one second an update.
    if (!owner && m_fTime > m_fShotCheckTime + 1.0f) {
        if (!IsClearToShoot(false)) {
            ChooseDefaultTask(false);
            return true;
        }
        m_fShotCheckTime += 1.0f;
    }
    return true;
}

bool ZrPlayerTasksComponent::ExecuteShot()
{
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch =
        pitches && m_pMatchActivity ? pitches->FindPitch(m_pMatchActivity->GetPitchId()) : nullptr;
    if (!ball || !m_pPlayer || !m_pTeam || !pitch)
        return false;
    const ZrVec3 b = ball->GetTranslation();
    const ZrVec3& dir = m_pTeam->GetAttackDirection();
    ZrMatchFormulas::Goal goal;
    goal.m_kCentre = m_pTeam->GetAttackedGoal();
    goal.m_kNormal = ZrVec3(-dir.m_fX, -dir.m_fY, 0.0f);
    goal.m_fWidth = pitch->m_afDimensions[ZrPitchInfo::GOAL_WIDTH];
    const f32 half = goal.m_fWidth * 0.5f;
    goal.m_kPost1 = ZrVec3(goal.m_kCentre.m_fX, goal.m_kCentre.m_fY + half, 0.0f);
    goal.m_kPost2 = ZrVec3(goal.m_kCentre.m_fX, goal.m_kCentre.m_fY - half, 0.0f);
    const ZrPlayerEntity* keeper = m_pTeam->GetOpponent() ? m_pTeam->GetOpponent()->GetGoalkeeper() : nullptr;
    const ZrVec3 k = keeper ? keeper->GetTranslation() : goal.m_kCentre;
    const ZrLabel8 pitchId = m_pMatchActivity->GetPitchId();
    const u32 state = m_pMatchActivity->GetMatchState();
    if (state == 25 || (state >= 38 && state <= 41))
        return ExecutePenaltyKick(goal.m_kCentre, goal.m_fWidth,
                                  pitches->IsInsideAnyBox(pitchId, m_pPlayer->GetTranslation(), 1.0f, false));
    const bool inBox = pitches->IsInsideBox(pitchId, !m_pTeam->GetSideFlag(), m_pPlayer->GetTranslation(), 0.0f, false);
    const f32 finishing = ZrTeamComponent::GetPlayingAttribute(m_pPlayer, SHOT_FINISHING);
    const u32 bits = ZrMatchFormulas::GetChipShotBits(0, m_pPlayer->GetTranslation(), k, goal.m_kCentre, false, false);
    const ZrVec3 aim =
        ZrMatchFormulas::ChooseShotTarget(m_pPlayer->GetTranslation(), b, goal,
                                          pitch->m_afDimensions[ZrPitchInfo::LENGTH] * 0.25f, k, bits, finishing, inBox,
                                          true);
    const ZrMatchFormulas::Deviation deviation = ZrMatchFormulas::DeviateShot(aim, b, finishing, false);
    const f32 chipSkill = ZrTeamComponent::GetPlayingAttribute(m_pPlayer, 12);
    const ZrMatchFormulas::Kick kick =
        ZrMatchFormulas::GetShotPower(bits, b, deviation.m_kTarget, aim, deviation.m_fNoise, dir, chipSkill);
    return StrikeShot(ball, kick.m_kTarget, kick.m_fMinHeight, kick.m_fPower);
}

bool ZrPlayerTasksComponent::ExecutePenaltyKick(const ZrVec3& goalPoint, f32 goalWidth, bool inBox)
{
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!ball || !m_pPlayer || !m_pTeam)
        return false;
    // Aimed beside the keeper to a drawn side, deviated by the kicker's set-piece skill.
    const ZrVec3 b = ball->GetTranslation();
    const ZrVec3& dir = m_pTeam->GetAttackDirection();
    const f32 skill = ZrTeamComponent::GetPlayingAttribute(m_pPlayer, PENALTY_SKILL);
    const ZrVec3 aim =
        ZrMatchFormulas::GetPenaltyAim(goalPoint, ZrVec3(dir.m_fX, dir.m_fY, 0.0f), goalWidth, skill, inBox);
    const ZrMatchFormulas::Kick kick = ZrMatchFormulas::GetPenaltyPower(ZrMatchFormulas::DeviatePenalty(aim, b, skill));
    return StrikeShot(ball, kick.m_kTarget, kick.m_fMinHeight, kick.m_fPower);
}

bool ZrPlayerTasksComponent::StrikeShot(ZrBallEntity* ball, const ZrVec3& target, f32 minHeight, f32 power)
{
    if (ball->GetOwnerPlayer() == m_pPlayer) {
        ball->SetOwnerPlayer(nullptr);
        if (ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer))
            ai->SetBallAttachment(ZrLabel8());
    }
    ball->SetLastTouchPlayer(m_pPlayer);
    const bool kicked = ZrPassCalculation::KickBallToTarget(this, ball, target, ZrVec3(0.0f, 0.0f, 0.0f), minHeight,
                                                            power, true, false, false, true);
    m_vLastShotTarget = target;
    ReportMatchAction(SHOT_ACTION, false);
    AfterKick(kicked);
    return kicked;
}

void ZrPlayerTasksComponent::AfterKick(bool kicked)
{
    m_bTargetIsPosition = false;
    if (kicked && m_pTeam) {
        // The team's last ball player is the record its passes keep.
        m_pTeam->SetLastPasser(m_pPlayer);
        if (m_pTeam->GetOpponent())
            m_pTeam->GetOpponent()->SetLastPasser(nullptr);
    }
}
