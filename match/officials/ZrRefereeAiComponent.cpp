// ZrRefereeAiComponent: the referee's steps forward, sideways and backward, and his turn-around.
#include "match/officials/ZrRefereeAiComponent.h"

#include "animation/ZrIds.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/officials/ZrRefTaskComponent.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRefereeAiComponent, "ZrRefereeAiComponent", ZrPersonAiComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrRefereeAiComponent, 6, nullptr)

namespace
{
constexpr f32 PI = 3.14159265f;
constexpr f32 TIME_EPSILON = 1.1920929e-07f;
// Reached within this radius (the person AI's arrival radius grows with its locomotion).
constexpr f32 ARRIVAL_RADIUS = 0.3f;
// The paces of the move types in metres a second: walk, slow run, run, sprint, for each way of moving.
constexpr f32 PACES[4] = {1.4f, 3.0f, 5.0f, 7.0f};
const char* const ANIMATIONS[ZrRefereeAiComponent::STANCE] = {
    "WALK",         "SLOWRUN",          "RUN",           "SPRINT",          "WALKSIDELEFT",
    "SLOWRUNSIDELEFT", "RUNSIDELEFT",   "WALKBACKWARD",  "SLOWRUNBACKWARD", "RUNBACKWARD",
    "WALKSIDERIGHT", "SLOWRUNSIDERIGHT", "RUNSIDERIGHT"};

f32 PaceOf(u32 type)
{
    if (type <= ZrRefereeAiComponent::SPRINT)
        return PACES[type];
    if (type <= ZrRefereeAiComponent::RUN_SIDE_LEFT)
        return PACES[type - ZrRefereeAiComponent::WALK_SIDE_LEFT];
    if (type <= ZrRefereeAiComponent::RUN_BACKWARD)
        return PACES[type - ZrRefereeAiComponent::WALK_BACKWARD];
    return PACES[std::min<u32>(type - ZrRefereeAiComponent::WALK_SIDE_RIGHT, 2)];
}
} // namespace

ZrRefereeAiComponent* ZrRefereeAiComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrRefereeAiComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrRefereeAiComponent::UsesXmlAnimation(ZrLabel8 animation) const
{
    return ZrPersonAiComponent::UsesXmlAnimation(animation) && PlaysOverUpperBody(*this, animation);
}

bool ZrRefereeAiComponent::PlaysOverUpperBody(const ZrPersonAiComponent& official, ZrLabel8 animation)
{
    const ZrPersonAnimationComponent* motions = official.GetAnimationComponent();
    ZrLabel8 variant;
    const ZrIds::AnimationRecord* record =
        motions ? motions->FindAnimation(animation, motions->GetCharacterState(), ZrLabel8(), variant) : nullptr;
    return record && (record->m_uFlags & ZrPersonAnimationComponent::FLAG_UP_BODY) != 0;
}

void ZrRefereeAiComponent::PlayGaitOf(ZrPersonAiComponent& official, u32 moveType)
{
    const ZrPersonAnimationComponent* motions = official.GetAnimationComponent();
    if (!motions)
        return;
    const ZrLabel8 gait(moveType < STANCE ? ANIMATIONS[moveType] : "STANCE");
    if (motions->GetCurrentAnimation() != gait)
        official.PlaySpeedAnimation(std::min<u32>(moveType, STANCE));
}

bool ZrRefereeAiComponent::MoveTo(const ZrVec3& point, u32 moveType)
{
    // A signal playing is completed first: the movement waits for its end.
    m_uMoveType = moveType >= STANCE ? WALK : moveType;
    m_kPath.assign(1, point);
    m_bGoing = true;
    return true;
}

f32 ZrRefereeAiComponent::AngleTo(const ZrVec3& point) const
{
    return AngleFrom(ZrRttiKindCast<ZrEntity>(GetOwner()), point);
}

bool ZrRefereeAiComponent::StepOfficial(ZrEntity* entity, const ZrVec3& target, u32 moveType, f32 deltaTime)
{
    if (!entity)
        return false;
    const bool backward = moveType >= WALK_BACKWARD && moveType <= RUN_BACKWARD;
    const f32 a = AngleFrom(entity, target);
    f32 turn = a;
    if (moveType >= WALK_SIDE_LEFT && moveType <= RUN_SIDE_LEFT)
        turn = a < -PI / 2.0f ? a + 3.0f * PI / 2.0f : a - PI / 2.0f;
    else if (moveType >= WALK_SIDE_RIGHT)
        turn = a >= PI / 2.0f ? a - 3.0f * PI / 2.0f : a + PI / 2.0f;
    if (!backward)
        entity->AddRotationAngle(-std::clamp(turn, -g_fMidMovementRotationLimit, g_fMidMovementRotationLimit), 0.0f,
                                 0.0f, 1.0f);
    const ZrVec3 at = entity->GetTranslation();
    const f32 dx = target.m_fX - at.m_fX;
    const f32 dy = target.m_fY - at.m_fY;
    f32 distance = std::sqrt(dx * dx + dy * dy);
    if (!backward && distance > 0.0f && std::fabs(deltaTime) >= TIME_EPSILON) {
        const f32 step = std::min(distance, PaceOf(std::min<u32>(moveType, RUN_SIDE_RIGHT)) * deltaTime);
        entity->SetTranslation(ZrVec3(at.m_fX + dx / distance * step, at.m_fY + dy / distance * step, at.m_fZ));
        distance -= step;
    }
    return distance * distance - ARRIVAL_RADIUS * ARRIVAL_RADIUS < TIME_EPSILON;
}

f32 ZrRefereeAiComponent::AngleFrom(const ZrEntity* entity, const ZrVec3& point)
{
    if (!entity)
        return 0.0f;
    const ZrVec3 at = entity->GetTranslation();
    const ZrVec3 forward = entity->GetForward();
    const f32 tx = point.m_fX - at.m_fX;
    const f32 ty = point.m_fY - at.m_fY;
    return std::atan2(forward.m_fX * ty - forward.m_fY * tx, forward.m_fX * tx + forward.m_fY * ty);
}

void ZrRefereeAiComponent::TurnTowards(const ZrVec3& point, f32 limit)
{
    TurnBy(AngleTo(point), limit);
}

f32 ZrRefereeAiComponent::SignalLengthOf(const ZrPersonAiComponent& official, ZrLabel8 animation, ZrLabel8 variant)
{
    const ZrPersonAnimationComponent* motions = official.GetAnimationComponent();
    f32 length = motions ? motions->GetAnimationLength(animation, variant) : 0.0f;
    // The match's officials may play without an animation component: the database's man tells.
    const ZrIds* ids = ZrIds::Instance();
    if (!(length > 0.0f) && ids)
        length = ZrPersonAnimationComponent::GetRecordLength(
            ids->FindRecord(animation, ZrLabel8("People"), ZrLabel8("male"), ZrLabel8("standing")),
            variant == ZrLabel8() ? ZrLabel8("generic") : variant);
    return length > 0.0f ? length : SIGNAL_LENGTH;
}

void ZrRefereeAiComponent::PlayAnimation(ZrLabel8 animation)
{
    // He stands for his signal, which plays over his upper body.
    PlayGaitOf(*this, STANCE);
    RunAnimation(animation, ZrLabel8(), true);
    m_bGoing = false;
    m_kPath.clear();
    m_kLocomotion = ZrLabel8();
    m_bAnimating = true;
    m_fSignalLength = SignalLengthOf(*this, animation, ZrLabel8());
    m_fAnimationLeft = m_fSignalLength;
    m_kAnimation = animation;
    ++m_uSignals;
}

void ZrRefereeAiComponent::Wait()
{
    m_bGoing = false;
    m_kPath.clear();
    m_kLocomotion = ZrLabel8();
    m_bAnimating = false;
    PlayGaitOf(*this, STANCE);
}

ZrLabel8 ZrRefereeAiComponent::GetCurrentAnimation() const
{
    if (m_bAnimating)
        return m_kAnimation;
    if (m_bGoing && m_kLocomotion != ZrLabel8())
        return m_kLocomotion;
    return ZrLabel8("STANCE");
}

void ZrRefereeAiComponent::TurnBy(f32 angle, f32 limit)
{
    ZrEntity* entity = ZrRttiKindCast<ZrEntity>(GetOwner());
    // The entity's positive turn takes the angle to a point down: the body turns towards the point.
    if (entity)
        entity->AddRotationAngle(-std::clamp(angle, -limit, limit), 0.0f, 0.0f, 1.0f);
}

void ZrRefereeAiComponent::SideStep(const ZrVec3& target)
{
    const f32 a = AngleTo(target);
    f32 turn;
    if (m_uMoveType <= RUN_SIDE_LEFT)
        turn = a < -PI / 2.0f ? a + 3.0f * PI / 2.0f : a - PI / 2.0f;
    else
        turn = a >= PI / 2.0f ? a - 3.0f * PI / 2.0f : a + PI / 2.0f;
    TurnBy(turn, g_fMidMovementRotationLimit);
}

bool ZrRefereeAiComponent::IsForwardLocomotion() const
{
    for (u32 type = WALK; type <= SPRINT; ++type)
        if (m_kLocomotion == ZrLabel8(ANIMATIONS[type]))
            return true;
    return false;
}

bool ZrRefereeAiComponent::BackwardStep(const ZrVec3& target, f32 deltaTime)
{
    const f32 a = AngleTo(target);
    // The turn that puts his back to the point.
    const f32 backTurn = a > 0.0f ? a - PI : a + PI;
    if (m_bTurning) {
        m_fTurnPlayed += deltaTime;
        // The animation turns him half round over its length; it ends once his back faces the point.
        TurnBy(backTurn, PI * deltaTime / TURN_LENGTH);
        const f32 deviation = PI - std::fabs(AngleTo(target));
        if (deviation < PI / 8.0f && m_fTurnPlayed >= TURN_LENGTH * 0.5f) {
            m_bTurning = false;
            RunAnimation(ZrLabel8("keep_same_state"), ZrLabel8(), true);
            // The turn ends on his body: his state kept, its sequence starts again.
            if (ZrPersonAnimationComponent* motions = GetAnimationComponent())
                motions->SetCharacterState(ZrLabel8("keep_same_state"));
        }
        return false;
    }
    if (IsForwardLocomotion() && std::fabs(a) > 3.0f * PI / 8.0f) {
        const bool right = a > 0.0f;
        RunAnimation(ZrLabel8(right ? "TURN180FORWARDTOBACKWARD_RIGHT" : "TURN180FORWARDTOBACKWARD_LEFT"), ZrLabel8(),
                     true);
        // The turn plays on his body; his own steps turn him meanwhile.
        if (ZrPersonAnimationComponent* motions = GetAnimationComponent())
            motions->PlayTurn180ForwardToBackward(right);
        m_bTurning = true;
        m_fTurnPlayed = 0.0f;
        m_kLocomotion = ZrLabel8();
        ++m_uTurns;
        return false;
    }
    TurnBy(backTurn, g_fMidMovementRotationLimit);
    return true;
}

void ZrRefereeAiComponent::StepAlongPath(f32 deltaTime)
{
    ZrEntity* entity = ZrRttiKindCast<ZrEntity>(GetOwner());
    if (!m_bGoing || m_bAnimating || !entity || std::fabs(deltaTime) < TIME_EPSILON)
        return;
    if (m_kPath.empty()) {
        m_bGoing = false;
        PlayGaitOf(*this, STANCE);
        return;
    }
    const ZrVec3 target = m_kPath.front();
    bool steps = true;
    if (m_uMoveType <= SPRINT)
        TurnBy(AngleTo(target), g_fMidMovementRotationLimit);
    else if (m_uMoveType <= RUN_SIDE_LEFT || m_uMoveType >= WALK_SIDE_RIGHT)
        SideStep(target);
    else
        steps = BackwardStep(target, deltaTime);
    const ZrVec3 at = entity->GetTranslation();
    const f32 dx = target.m_fX - at.m_fX;
    const f32 dy = target.m_fY - at.m_fY;
    f32 distance = std::sqrt(dx * dx + dy * dy);
    if (steps && distance > 0.0f) {
        const f32 step = std::min(distance, PaceOf(m_uMoveType) * deltaTime);
        entity->SetTranslation(ZrVec3(at.m_fX + dx / distance * step, at.m_fY + dy / distance * step, at.m_fZ));
        distance -= step;
    }
    if (distance * distance - ARRIVAL_RADIUS * ARRIVAL_RADIUS < TIME_EPSILON) {
        m_kPath.erase(m_kPath.begin());
        if (m_kPath.empty()) {
            m_bGoing = false;
            m_kLocomotion = ZrLabel8();
            PlayGaitOf(*this, STANCE);
        }
        return;
    }
    if (!m_bTurning) {
        m_kLocomotion = ZrLabel8(ANIMATIONS[m_uMoveType]);
        PlayGaitOf(*this, m_uMoveType);
    }
}

void ZrRefereeAiComponent::Update(ZrUpdateContext& context)
{
    ZrPersonAiComponent::Update(context);
    const f32 delta = context.GetUpdateTimeDelta();
    StepAlongPath(delta);
    if (!m_bAnimating || std::fabs(delta) < TIME_EPSILON)
        return;
    m_fAnimationLeft -= delta;
    if (m_fAnimationLeft > 0.0f)
        return;
    m_bAnimating = false;
    if (ZrRefTaskComponent* tasks = ZrRefTaskComponent::FindIn(GetOwner()))
        tasks->OnAnimationEnded();
}
