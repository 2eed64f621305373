// ZrAssistRefTaskComponent: an assistant referee's touch-line positioning and flag signals.
#include "match/officials/ZrAssistRefTaskComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrMath.h"
#include "core/ZrRandomizer.h"
#include "core/ZrString.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchManagerSettings.h"
#include "match/ZrOfficialsComponent.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/officials/ZrAssistantRefereeAiComponent.h"
#include "match/officials/ZrRefTaskComponent.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAssistRefTaskComponent, "ZrAssistRefTaskComponent", ZrFsmComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrAssistRefTaskComponent, 6, nullptr)

namespace
{
// The generator state is kept XORed with this mask (as the referee's).
constexpr u32 ASSIST_RANDOM_MASK = 123459876u;
constexpr f32 ASSIST_DEG_22_5 = 0.3926991f;
constexpr f32 ASSIST_DEG_45 = 0.7853982f;
constexpr f32 ASSIST_DEG_67_5 = 1.178097f;
constexpr f32 ASSIST_DEG_90 = 1.570796f;
constexpr f32 ASSIST_DEG_135 = 2.356194f;
// A turn on the spot per think step.
constexpr f32 ASSIST_TURN_LIMIT = 1.047198f;
// A foul farther than this is left to the other assistant.
constexpr f32 ASSIST_FOUL_REACH = 50.0f;

// Movement modes (the person AI's speed indexes).
enum : u32
{
    WALK = 0,
    SLOW_RUN = 1,
    RUN = 2,
    SPRINT = 3,
    SLOW_RUN_SIDE_LEFT = 5,
    RUN_SIDE_LEFT = 6,
    SLOW_RUN_SIDE_RIGHT = 11,
    RUN_SIDE_RIGHT = 12,
};

f32 AssistLength(const ZrVec3& v)
{
    return std::sqrt(v.m_fX * v.m_fX + v.m_fY * v.m_fY + v.m_fZ * v.m_fZ);
}

bool IsTurnAnimation(ZrLabel8 animation)
{
    return animation == ZrLabel8("TURN90RIGHT") || animation == ZrLabel8("TURN90LEFT") ||
           animation == ZrLabel8("TURN180LEFT") || animation == ZrLabel8("TURN180RIGHT");
}

// The left arm's and the right arm's signal by kind (corner, goal kick, foul, goal, -, throw-in); the goal kick
// shows the goal signal.
const char* const LEFT_ARM[6] = {"CALLCORNERLEFTARM", "CALLGOALLEFTARM", "CALLFOULLEFTARM", "CALLGOALLEFTARM",
                                 "CALLOFFSIDELEFTARM", "CALLTHROWINLEFTARM"};
const char* const RIGHT_ARM[6] = {"CALLCORNERRIGHTARM", "CALLGOALRIGHTARM", "CALLFOULRIGHTARM", "CALLGOALRIGHTARM",
                                  "CALLOFFSIDERIGHTARM", "CALLTHROWINRIGHTARM"};
} // namespace

ZrAssistRefTaskComponent::ZrAssistRefTaskComponent() : m_kUpdateLimiter(g_fMatchUpdatesPerSecond)
{
    SetName(ZrString8("AssistRefTasks"));
    m_uRandomSeed = g_kRandomizerMatch.Draw() ^ ASSIST_RANDOM_MASK;
    m_uRandomState = m_uRandomSeed;
    EnterState(&DefaultTaskState(), 0.0f);
}

ZrAssistRefTaskComponent::~ZrAssistRefTaskComponent() = default;

ZrAssistRefTaskComponent* ZrAssistRefTaskComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrAssistRefTaskComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

const ZrFsmStateBase& ZrAssistRefTaskComponent::DefaultTaskState()
{
    static const ZrFsmState<ZrAssistRefTaskComponent> s_kState("default task", &ZrAssistRefTaskComponent::RunDefault);
    return s_kState;
}

const ZrFsmStateBase& ZrAssistRefTaskComponent::ShowOffsideState()
{
    static const ZrFsmState<ZrAssistRefTaskComponent> s_kState("show offside",
                                                               &ZrAssistRefTaskComponent::RunShowOffside);
    return s_kState;
}

const ZrFsmStateBase& ZrAssistRefTaskComponent::ShowThrowInState()
{
    static const ZrFsmState<ZrAssistRefTaskComponent> s_kState("show throwin",
                                                               &ZrAssistRefTaskComponent::RunShowThrowIn);
    return s_kState;
}

const ZrFsmStateBase& ZrAssistRefTaskComponent::ShowCornerState()
{
    static const ZrFsmState<ZrAssistRefTaskComponent> s_kState("show corner", &ZrAssistRefTaskComponent::RunShowCorner);
    return s_kState;
}

const ZrFsmStateBase& ZrAssistRefTaskComponent::ShowGoalKickState()
{
    static const ZrFsmState<ZrAssistRefTaskComponent> s_kState("show goal kick",
                                                               &ZrAssistRefTaskComponent::RunShowGoalKick);
    return s_kState;
}

const ZrFsmStateBase& ZrAssistRefTaskComponent::ShowFoulState()
{
    static const ZrFsmState<ZrAssistRefTaskComponent> s_kState("show foul", &ZrAssistRefTaskComponent::RunShowFoul);
    return s_kState;
}

const ZrFsmStateBase& ZrAssistRefTaskComponent::ShowGoalState()
{
    static const ZrFsmState<ZrAssistRefTaskComponent> s_kState("show goal", &ZrAssistRefTaskComponent::RunShowGoal);
    return s_kState;
}

void ZrAssistRefTaskComponent::Enter(const ZrFsmStateBase& state)
{
    EnterState(&state, m_fTime);
}

ZrAssistantRefereeAiComponent* ZrAssistRefTaskComponent::Ai() const
{
    return ZrAssistantRefereeAiComponent::FindIn(m_pAssistant);
}

ZrVec3 ZrAssistRefTaskComponent::Position() const
{
    return m_pAssistant ? m_pAssistant->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
}

f32 ZrAssistRefTaskComponent::CentreX() const
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    return pitches && m_pMatch ? pitches->GetPitchCenterX(m_pMatch->GetPitchId()) : 0.0f;
}

f32 ZrAssistRefTaskComponent::CentreY() const
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    return pitches && m_pMatch ? pitches->GetPitchCenterY(m_pMatch->GetPitchId()) : 0.0f;
}

f32 ZrAssistRefTaskComponent::GetLineY() const
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!pitches || !m_pMatch)
        return 0.0f;
    const ZrLabel8 pitch = m_pMatch->GetPitchId();
    const f32 g = pitches->GetPitchFloatG(pitch);
    const f32 h = pitches->GetPitchFloatH(pitch);
    // Touch line A is the one of larger y, B the other: a metre beyond either is off the pitch.
    return m_bSide ? std::min(g, h) - 1.0f : std::max(g, h) + 1.0f;
}

f32 ZrAssistRefTaskComponent::HoldToHalf(f32 x) const
{
    const f32 centre = CentreX();
    if (m_bSide && x < centre)
        return centre;
    if (!m_bSide && x > centre)
        return centre;
    return x;
}

f32 ZrAssistRefTaskComponent::OtherOffsideLine() const
{
    return ZrRefTaskComponent::OffsideLineOf(m_pMatch, !m_bSide);
}

bool ZrAssistRefTaskComponent::IsWithin(const ZrVec3& point, f32 angle) const
{
    const ZrAssistantRefereeAiComponent* ai = Ai();
    return ai && std::fabs(ai->GetSignedAngleTo(point)) - angle <= -FLT_EPSILON;
}

bool ZrAssistRefTaskComponent::AttachToMatch(ZrMatchActivity* match, ZrEntity* assistant, bool side)
{
    if (!match || match->GetRtti() != ZrMatchActivity::GetStaticRtti())
        return false;
    m_pMatch = match;
    m_pAssistant = assistant;
    m_bSide = side;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrLabel8 pitch = match->GetPitchId();
    const f32 touchLine = pitches ? std::max(pitches->GetPitchFloatG(pitch), pitches->GetPitchFloatH(pitch)) : 0.0f;
    if (m_pAssistant)
        m_pAssistant->SetTranslation(ZrVec3(51.0f, touchLine + 25.0f, 0.0f));
    Enter(DefaultTaskState());
    return true;
}

void ZrAssistRefTaskComponent::Reset()
{
    if (m_pAssistant)
        m_pAssistant->SetTranslation(ZrVec3(CentreX(), CentreY(), 0.0f));
    m_uRandomState = m_uRandomSeed;
    m_bAtTarget = false;
    Enter(DefaultTaskState());
}

void ZrAssistRefTaskComponent::EnterShowGoalKick(f32 x, f32 y, f32 z)
{
    m_vRestartPosition = ZrVec3(x, y, z);
    Enter(ShowGoalKickState());
}

void ZrAssistRefTaskComponent::EnterShowCorner(f32 x, f32 y, f32 z)
{
    m_vRestartPosition = ZrVec3(x, y, z);
    Enter(ShowCornerState());
}

bool ZrAssistRefTaskComponent::EnterShowFoul(f32 x, f32 y, f32 z)
{
    const ZrVec3 at = Position();
    const ZrVec3 d(x - at.m_fX, y - at.m_fY, z - at.m_fZ);
    if (AssistLength(d) < ASSIST_FOUL_REACH) {
        m_vFoulPosition = ZrVec3(x, y, z);
        Enter(ShowFoulState());
    }
    return true;
}

void ZrAssistRefTaskComponent::EnterShowGoal(f32 x, f32 y, f32 z)
{
    m_vGoalPosition = ZrVec3(x, y, z);
    Enter(ShowGoalState());
}

void ZrAssistRefTaskComponent::EnterShowOffside(ZrPlayerEntity* player, f32 x, f32 y, f32 z)
{
    m_pOffsidePlayer = player;
    m_vOffsidePosition = ZrVec3(x, y, z);
    Enter(ShowOffsideState());
}

void ZrAssistRefTaskComponent::EnterShowThrowIn(f32 x, f32 y, f32 z)
{
    m_vThrowInPosition = ZrVec3(x, y, z);
    Enter(ShowThrowInState());
}

void ZrAssistRefTaskComponent::LowerFlag()
{
    if (ZrAssistantRefereeAiComponent* ai = Ai()) {
        if (ai->IsSignalling())
            ai->RequestState(ZrPersonAiComponent::WaitState(), ZrPersonAiComponent::PersonStateData(), true);
    }
    Enter(DefaultTaskState());
}

void ZrAssistRefTaskComponent::MoveToTarget()
{
    if (m_pAssistant)
        m_pAssistant->SetTranslation(m_vTarget);
    m_bAtTarget = true;
}

void ZrAssistRefTaskComponent::PlaceAtPosition()
{
    // Before his first positioning his target is the unset (99.9, 99.9, 99.9), off the pitch: his place on his
    // touch line level with the offside line is taken instead.
    if (m_vTarget.m_fX == 99.9f && m_vTarget.m_fY == 99.9f && m_vTarget.m_fZ == 99.9f) {
        ZrVec3 point(OtherOffsideLine(), CentreY(), 0.0f);
        if (const ZrPitchUtility* pitches = m_pMatch ? ZrPitchUtility::Instance() : nullptr)
            pitches->ClampInsidePitch(m_pMatch->GetPitchId(), point, -1.0f);
        m_vTarget = ZrVec3(HoldToHalf(point.m_fX), GetLineY(), 0.0f);
    }
    MoveToTarget();
    if (ZrAssistantRefereeAiComponent* ai = Ai())
        ai->Wait();
    Enter(DefaultTaskState());
}

bool ZrAssistRefTaskComponent::OnAnimationEnded()
{
    if (m_pAssistant && (IsInFsmState(ShowOffsideState()) || IsInFsmState(ShowThrowInState()) ||
                         IsInFsmState(ShowCornerState()) || IsInFsmState(ShowFoulState()) ||
                         IsInFsmState(ShowGoalState())))
        Enter(DefaultTaskState());
    return false;
}

bool ZrAssistRefTaskComponent::SetTarget(f32 x, f32 y, f32 z)
{
    const ZrVec3 d(m_vTarget.m_fX - x, m_vTarget.m_fY - y, m_vTarget.m_fZ - z);
    if (AssistLength(d) > 1.0f) {
        m_vTarget = ZrVec3(x, y, z);
        m_bAtTarget = false;
        return false;
    }
    return true;
}

void ZrAssistRefTaskComponent::SetTargetX(f32 x)
{
    if (std::fabs(m_vTarget.m_fX - x) > 1.0f) {
        m_vTarget.m_fX = x;
        m_bAtTarget = false;
    }
}

void ZrAssistRefTaskComponent::Update(ZrUpdateContext& context)
{
    if (!m_kUpdateLimiter.Tick(context.GetUpdateTimeDelta()))
        return;
    Think(context.GetUpdateTime());
}

void ZrAssistRefTaskComponent::Think(f32 time)
{
    m_fTime = time;
    RunCurrentFsmState();
}

bool ZrAssistRefTaskComponent::KeepGait(f32 d)
{
    ZrAssistantRefereeAiComponent* ai = Ai();
    if (!ai)
        return false;
    const ZrLabel8 current = ai->GetCurrentAnimation();
    // The band of the distance: 0 above 15, 1 above 12, 2 above 8, 3 above 2, 4 at most 2.
    const u32 band = d > 15.0f ? 0u : d > 12.0f ? 1u : d > 8.0f ? 2u : d > 2.0f ? 3u : 4u;
    // By gait and band: the mode to change to, or -1 to keep.
    static const i32 SPRINT_GAIT[5] = {-1, -1, RUN, SLOW_RUN, WALK};
    static const i32 RUN_GAIT[5] = {SPRINT, -1, -1, SLOW_RUN, WALK};
    static const i32 SLOW_RUN_GAIT[5] = {SPRINT, RUN, -1, -1, WALK};
    static const i32 WALK_GAIT[5] = {SPRINT, RUN, SLOW_RUN, -1, -1};
    const i32* row = current == ZrLabel8("SPRINT")    ? SPRINT_GAIT
                     : current == ZrLabel8("RUN")     ? RUN_GAIT
                     : current == ZrLabel8("SLOWRUN") ? SLOW_RUN_GAIT
                     : current == ZrLabel8("WALK")    ? WALK_GAIT
                                                      : nullptr;
    if (!row || row[band] < 0)
        return false;
    return !ai->SetLocomotion(u32(row[band]));
}

void ZrAssistRefTaskComponent::MoveOrder(u32 mode)
{
    if (ZrAssistantRefereeAiComponent* ai = Ai())
        ai->GoToPosition(m_vTarget, mode);
}

void ZrAssistRefTaskComponent::TurnTo(const ZrVec3& point)
{
    if (ZrAssistantRefereeAiComponent* ai = Ai())
        ai->TurnTowards(point, ASSIST_TURN_LIMIT);
}

bool ZrAssistRefTaskComponent::RunDefault()
{
    ZrAssistantRefereeAiComponent* ai = Ai();
    if (!m_pMatch || !ai)
        return true;
    const u32 state = m_pMatch->GetMatchState();
    const ZrVec3 r = Position();
    const f32 cx = CentreX();
    const f32 cy = CentreY();
    ZrVec3 facing(r.m_fX, cy, 0.0f);
    if (state >= 37 && state <= 41) {
        // Kept as written: the shoot-out places are fixed coordinates.
        if (m_bSide)
            SetTarget(63.0f, cy, 0.0f);
        else
            SetTarget(104.5f, cy + 10.0f, 0.0f);
        const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
        facing = ZrVec3(pitches ? pitches->GetPitchFloatB(m_pMatch->GetPitchId()) : 0.0f, cy - 10.0f, 0.0f);
    } else {
        f32 x;
        if (state == 13 || state == 28) {
            const ZrPlayerEntity* taker = nullptr;
            for (u32 side = 0; side < 2; ++side) {
                const ZrTeamComponent* team = m_pMatch->GetTeamComponent(side);
                if (team && team->GetSideFlag() != m_bSide)
                    taker = team->GetRestartTaker();
            }
            x = taker ? taker->GetTranslation().m_fX : r.m_fX;
            x = x > cx ? x - 2.0f : x + 2.0f;
        } else if (state == 10 || state == 29) {
            x = OtherOffsideLine();
            x = x > cx ? x + 2.0f : x - 2.0f;
        } else {
            ZrVec3 point(OtherOffsideLine(), cy, 0.0f);
            if (const ZrPitchUtility* pitches = ZrPitchUtility::Instance())
                pitches->ClampInsidePitch(m_pMatch->GetPitchId(), point, -1.0f);
            x = point.m_fX;
        }
        SetTarget(HoldToHalf(x), GetLineY(), 0.0f);
        ZrVec3 pending;
        const ZrOfficialsComponent* officials = m_pMatch->GetOfficials();
        const bool open = state != 13 && state != 28 && state != 10 && state != 29;
        if (open && officials && officials->GetFirstOffsidePosition(pending) &&
            (m_bSide ? pending.m_fX > cx : pending.m_fX < cx))
            SetTarget(pending.m_fX, GetLineY(), 0.0f);
    }
    const ZrVec3 toTarget(m_vTarget.m_fX - r.m_fX, m_vTarget.m_fY - r.m_fY, m_vTarget.m_fZ - r.m_fZ);
    f32 d = AssistLength(toTarget);
    const bool f1 = IsWithin(facing, ASSIST_DEG_67_5);
    const bool f2 = IsWithin(m_vTarget, ASSIST_DEG_22_5);
    const f32 a = ai->GetSignedAngleTo(m_vTarget);
    if (KeepGait(d))
        return true;
    // Before the kick-off he only turns on the spot.
    if (state == 2 && d > 2.0f)
        d = 2.0f;
    if (d < 1.0f) {
        if (!ai->IsStanding()) {
            ai->Wait();
            return true;
        }
        if (!f1)
            TurnTo(facing);
        m_bAtTarget = true;
    }
    if (m_bAtTarget) {
        if (!f1)
            TurnTo(facing);
        return true;
    }
    // Busy: a turn on the spot or a turn animation under way.
    const bool turning = ai->IsBusyTurning() || (ai->IsSignalling() && IsTurnAnimation(ai->GetSignal()));
    if (std::fabs(a) > ASSIST_DEG_135) {
        if (turning || f1)
            return true;
        ai->PlaySignal(ZrLabel8("TURN180LEFT"), ZrLabel8());
        return true;
    }
    if (d > 12.0f) {
        MoveOrder(SPRINT);
    } else if (d > 8.0f) {
        if (f2 || (!turning && std::fabs(a) > ASSIST_DEG_90))
            MoveOrder(RUN);
        else if (turning || std::fabs(a) <= ASSIST_DEG_45)
            return true;
        else
            MoveOrder(a > 0.0f ? RUN_SIDE_LEFT : RUN_SIDE_RIGHT);
    } else if (d > 2.0f) {
        const bool far = d > 4.0f;
        if (f2) {
            MoveOrder(far ? SLOW_RUN : WALK);
        } else if (!f1) {
            if (ai->IsStanding())
                TurnTo(facing);
            else
                ai->Wait();
        } else if (far) {
            MoveOrder(a > 0.0f ? RUN_SIDE_LEFT : RUN_SIDE_RIGHT);
        } else {
            MoveOrder(a > 0.0f ? SLOW_RUN_SIDE_LEFT : SLOW_RUN_SIDE_RIGHT);
        }
    } else if (!f1) {
        if (ai->IsStanding())
            TurnTo(facing);
        else
            ai->Wait();
    }
    return true;
}

ZrLabel8 ZrAssistRefTaskComponent::ChooseSignal(ESignal signal, ZrLabel8& variant) const
{
    variant = ZrLabel8();
    const ZrVec3 r = Position();
    if (signal == SIGNAL_OFFSIDE) {
        const f32 across = std::fabs(r.m_fY - m_vOffsidePosition.m_fY);
        if (across >= 50.0f)
            variant = ZrLabel8("far");
        else if (across >= 15.0f)
            variant = ZrLabel8("medium");
        return ZrLabel8(RIGHT_ARM[SIGNAL_OFFSIDE]);
    }
    const ZrPlayerEntity* player = nullptr;
    if (m_pMatch && signal == SIGNAL_FOUL) {
        const ZrOfficialsComponent* officials = m_pMatch->GetOfficials();
        player = officials ? officials->GetRestartTaker() : nullptr;
    } else if (m_pMatch && m_pMatch->GetBall()) {
        player = m_pMatch->GetBall()->GetOwnerPlayer();
    }
    const ZrTeamComponent* team = player && m_pMatch ? m_pMatch->GetTeamComponent(player->GetTeam()) : nullptr;
    if (!team)
        return ZrLabel8(RIGHT_ARM[signal]);
    const bool t = team->GetSideFlag();
    const f32 cy = CentreY();
    bool left;
    switch (signal) {
    case SIGNAL_CORNER:
    case SIGNAL_FOUL:
        left = cy > r.m_fY ? t : !t;
        break;
    case SIGNAL_GOAL:
        left = cy >= r.m_fY ? !t : t;
        break;
    default:
        left = cy >= r.m_fY ? t : !t;
        break;
    }
    return ZrLabel8(left ? LEFT_ARM[signal] : RIGHT_ARM[signal]);
}

bool ZrAssistRefTaskComponent::RunSignal(ESignal signal, const ZrVec3& point)
{
    ZrAssistantRefereeAiComponent* ai = Ai();
    if (!m_pMatch || !ai)
        return true;
    if (signal == SIGNAL_GOAL_KICK)
        m_vTarget.m_fX = point.m_fX;
    else
        SetTargetX(point.m_fX);
    SetTarget(HoldToHalf(m_vTarget.m_fX), GetLineY(), 0.0f);
    const ZrVec3 r = Position();
    const ZrVec3 toTarget(m_vTarget.m_fX - r.m_fX, m_vTarget.m_fY - r.m_fY, m_vTarget.m_fZ - r.m_fZ);
    const f32 d = AssistLength(toTarget);
    const u32 state = m_pMatch->GetMatchState();
    bool over = false;
    switch (signal) {
    case SIGNAL_CORNER:
        over = state != 13;
        break;
    case SIGNAL_GOAL_KICK:
        over = state != 11;
        break;
    case SIGNAL_FOUL:
        over = state != 14 && state != 15 && state != 16;
        break;
    case SIGNAL_GOAL:
        // The goal's celebration (23) comes before its kick-off states: ending there would cancel the flag the
        // moment the goal is given.
        over = state != 8 && state != 9 && state != 23;
        break;
    default:
        over = state != 12 && state != 26;
        break;
    }
    // The task ends with its state; the rest of this step still runs.
    if (over)
        Enter(DefaultTaskState());
    const bool f = IsWithin(m_vTarget, ASSIST_DEG_45);
    const f32 a = ai->GetSignedAngleTo(m_vTarget);
    if (d > 12.0f) {
        MoveOrder(SPRINT);
    } else if (d > 8.0f) {
        MoveOrder(f ? RUN : a > 0.0f ? RUN_SIDE_LEFT : RUN_SIDE_RIGHT);
    } else if (d > 2.0f) {
        MoveOrder(f ? SLOW_RUN : a > 0.0f ? SLOW_RUN_SIDE_LEFT : SLOW_RUN_SIDE_RIGHT);
    } else {
        if (!ai->IsStanding()) {
            ai->Wait();
            return true;
        }
        const ZrVec3 shown = signal == SIGNAL_OFFSIDE ? m_vOffsidePosition : ZrVec3(r.m_fX, CentreY(), 0.0f);
        TurnTo(shown);
        if (ZrMath::IsLess(std::fabs(ai->GetSignedAngleTo(shown)), ASSIST_DEG_22_5)) {
            ZrLabel8 variant;
            const ZrLabel8 arm = ChooseSignal(signal, variant);
            ai->PlaySignal(arm, variant);
        }
    }
    return true;
}

bool ZrAssistRefTaskComponent::RunShowThrowIn()
{
    ZrAssistantRefereeAiComponent* ai = Ai();
    if (!m_pMatch || !ai)
        return true;
    if (!ai->IsStanding()) {
        ai->Wait();
        return true;
    }
    if (m_pMatch->GetMatchState() != 10) {
        Enter(DefaultTaskState());
        return true;
    }
    const ZrVec3 r = Position();
    const ZrVec3 shown(r.m_fX, CentreY(), 0.0f);
    TurnTo(shown);
    if (IsWithin(shown, ASSIST_DEG_22_5)) {
        ZrLabel8 variant;
        const ZrLabel8 arm = ChooseSignal(SIGNAL_THROW_IN, variant);
        ai->PlaySignal(arm, variant);
    }
    return true;
}
