// ZrPlayerAiComponent's contact states: "hooking the ball" (a control or a catch) and "hitting the ball" (a kick or a
// punch), the set pieces that lead into them (free kick, goal kick, the hand throw-in), the ball-touch report they end
// with, and the small plan operations the approach and the tasks use (the direct plans, facing the contact, the ball
// point, the hit reach and the alignment of the body with the planned contact).
#include "match/players/ai/ZrPlayerAiComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchNames.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrRttiClass.h"
#include "world/ZrEntityTurning.h"

#include <cfloat>
#include <cmath>

using namespace ZrMatchPlayerStates;

namespace
{
constexpr f32 kContactPi = 3.14159265f;
constexpr f32 kContactEighthPi = 0.3926991f;
constexpr f32 kContactEpsilon = 1.1920929e-7f;
// The wait before a contact below which its touch is not rescaled.
constexpr f32 kContactRescaleThreshold = 0.02f;

bool ContactIsSet(const ZrVec3& v)
{
    return !(v.m_fX == FLT_MAX && v.m_fY == FLT_MAX && v.m_fZ == FLT_MAX);
}

f32 ContactRounded(f32 value)
{
    return std::floor(value * 100.0f + 0.5f) / 100.0f;
}

ZrEntity* ContactOwner(const ZrComponent* component)
{
    return component->GetOwner() ? ZrRttiKindCast<ZrEntity>(component->GetOwner()) : nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
// The touch report and the contact states' entry
//-----------------------------------------------------------------------------

bool ZrPlayerAiComponent::IsAfterSave() const
{
    const ZrFsmStateBase* previous = GetPreviousFsmState();
    return previous == &Ai(AI_DOING_A_SAVE) || previous == &Ai(AI_DOING_A_SAVE_FROM_A_CROSS_BALL) ||
           previous == &Ai(AI_DOING_A_SAVE_SMOTHERING);
}

bool ZrPlayerAiComponent::OnBallTouchCallback()
{
    const ZrFsmStateBase* state = GetCurrentFsmState();
    u32 kind = 0;
    u32 detail = 0;
    const u32 mode = u32(GetStateData().m_iMode);
    if (state == &Ai(AI_HITTING_THE_BALL)) {
        kind = IsAfterSave() ? 3u : 1u;
        detail = IsAfterSave() ? 4u : mode;
    } else if (state == &Ai(AI_HOOKING_THE_BALL)) {
        kind = IsAfterSave() ? 4u : 0u;
        detail = IsAfterSave() ? 4u : mode;
    } else if (state == &Ai(AI_DOING_A_TACKLE) || state == &Ai(AI_DOING_A_PANIC_CONTROL_TACKLE)) {
        kind = 2;
        detail = 7;
    } else if (state == &Ai(AI_DOING_A_SLIDE_TACKLE)) {
        kind = 2;
        detail = 6;
    } else {
        return false;
    }
    RestoreBaseFrequency();
    // Headless no animation plays a kick to its end: it ends at its touch, or half a second after a touch that
    // found no ball (the hitting state would otherwise re-enter itself for ever).
    const ZrPersonAnimationComponent* animation = GetAnimation();
    const bool headless = state == &Ai(AI_HITTING_THE_BALL) &&
                          (!animation || !animation->IsActive() || !animation->GetActiveSequence());
    if (IsInMatch()) {
        ZrPlayerTasksComponent* tasks = GetPlayerEntity()->GetTasksComponent();
        if (tasks && !tasks->OnBallTouched(kind, detail)) {
            if (headless && GetGameTime() > GetTouchTime() + 0.5f)
                m_bContactRunning = false;
            return true;
        }
    }
    if (headless)
        m_bContactRunning = false;
    SetCurrentStateLocked(false);
    OnStateFinished(false);
    OnStateEntered();
    return true;
}

bool ZrPlayerAiComponent::OnBallTouchWithBallCheckCallback()
{
    return HasBallAtFeet() && OnBallTouchCallback();
}

void ZrPlayerAiComponent::EnterContactState(bool hit)
{
    SetTouchTime(0.0f);
    EnterState(&Ai(hit ? AI_HITTING_THE_BALL : AI_HOOKING_THE_BALL), GetGameTime());
    SetCurrentStateLocked(true);
}

void ZrPlayerAiComponent::SetPlanDirect(ZrLabel8 action, const ZrVec3& contact, ZrLabel8 group, ZrLabel8 speed,
                                        const ZrMat3& orientation)
{
    ZrBallContactPlan& plan = m_kContactPlan;
    plan.m_uActionLabel = action;
    plan.m_uGroupLabel = group;
    plan.m_uSpeedLabel = speed;
    plan.m_kOrientation = orientation;
    plan.m_vContactPoint = contact;
    plan.m_vStandPoint = ZrVec3(ZrBallContactPlan::UNSET, ZrBallContactPlan::UNSET, ZrBallContactPlan::UNSET);
    plan.m_uTrajectoryIndex = 0;
    plan.m_bReachable = true;
    plan.m_fContactTime = -1.0f;
    plan.m_fTouchLeadTime = -1.0f;
    plan.m_eFacingMode = ZrBallContactPlan::FACE_CONTACT_POINT;
    SetPlanRefresh(true);
    SetTurningInPlace(false);
}

void ZrPlayerAiComponent::SetPlanDirectForTackle(const ZrVec3& point, f32 time, u32 index)
{
    ZrBallContactPlan& plan = m_kContactPlan;
    plan.m_vContactPoint = point;
    plan.m_fContactTime = time;
    plan.m_uTrajectoryIndex = index;
    plan.m_bReachable = true;
    SetPlanRefresh(true);
    SetTurningInPlace(false);
}

bool ZrPlayerAiComponent::HasReachablePlan() const
{
    return ContactIsSet(m_kContactPlan.m_vContactPoint) && m_kContactPlan.m_uTrajectoryIndex != 0xFFFFFFFFu &&
           m_kContactPlan.m_bReachable;
}

void ZrPlayerAiComponent::FaceContact()
{
    ZrEntity* owner = ContactOwner(this);
    if (!owner)
        return;
    switch (m_kContactPlan.m_eFacingMode) {
    case ZrBallContactPlan::FACE_ORIENTATION:
        owner->SetRotation(m_kContactPlan.m_kOrientation);
        break;
    case ZrBallContactPlan::FACE_BALL:
        if (m_pBall)
            TurnEntityTowards(this, m_pBall->GetTranslation(), kContactPi);
        break;
    default:
        if (ContactIsSet(m_kContactPlan.m_vContactPoint))
            TurnEntityTowards(this, m_kContactPlan.m_vContactPoint, kContactPi);
        break;
    }
}

//-----------------------------------------------------------------------------
// The ball point, the reach and the alignment
//-----------------------------------------------------------------------------

bool ZrPlayerAiComponent::GetCurrentBallDataEntry(ZrIds::BallAnimation& out) const
{
    const ZrBallContactPlan& plan = m_kContactPlan;
    if (FindBallDataEntry(plan.m_uActionLabel, plan.m_uSpeedLabel, m_kCurrentAction, m_kCurrentVariant, out))
        return true;
    return FindBallDataEntry(plan.m_uActionLabel, ZrMatchPlayerNames::g_kLabelStanding, m_kCurrentAction,
                             m_kCurrentVariant, out);
}

bool ZrPlayerAiComponent::FindPlayingEntry(ZrIds::BallAnimation& out) const
{
    // A save's variant names its side of the dive, not a foot: then the entry of no side.
    return GetCurrentBallDataEntry(out) ||
           FindBallDataEntry(m_kContactPlan.m_uActionLabel, ZrMatchPlayerNames::g_kLabelStanding, m_kCurrentAction,
                             ZrLabel8("generic"), out);
}

ZrVec3 ZrPlayerAiComponent::GetBallPoint() const
{
    const ZrEntity* owner = ContactOwner(this);
    if (!owner)
        return ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 p = owner->GetTranslation();
    // No skeleton carries a ball bone here: the playing entry's pin is where its foot or hands meet the ball.
    ZrIds::BallAnimation entry;
    if (m_bContactRunning && FindPlayingEntry(entry)) {
        const ZrVec3 f = owner->GetForward();
        const ZrVec3 l = owner->GetLeft();
        p = ZrVec3(p.m_fX + f.m_fX * entry.m_fBallPinX + l.m_fX * entry.m_fBallPinY,
                   p.m_fY + f.m_fY * entry.m_fBallPinX + l.m_fY * entry.m_fBallPinY,
                   p.m_fZ + 0.5f * (entry.m_fBallPinZMin + entry.m_fBallPinZMax));
    }
    return ZrVec3(ContactRounded(p.m_fX), ContactRounded(p.m_fY), ContactRounded(p.m_fZ));
}

bool ZrPlayerAiComponent::CanHitBall() const
{
    const ZrEntity* owner = ContactOwner(this);
    if (!owner || !m_pBall)
        return false;
    const ZrVec3 node = GetBallPoint();
    const ZrVec3 root = owner->GetTranslation();
    const ZrPersonAnimationComponent* animation = GetAnimation();
    const bool save = animation && animation->IsActive() ? animation->IsSavingBall() : IsAfterSave();
    ZrVec3 reference(node.m_fX, node.m_fY, 0.0f);
    if (save)
        reference = ZrVec3(0.5f * (root.m_fX + node.m_fX), 0.5f * (root.m_fY + node.m_fY), 0.0f);
    f32 reach = g_fPlayerSuccessfullHitOffset;
    f32 height = g_fGoalieSuccessfullHitOffset;
    f32 reach2 = reach * reach;
    if (GetFrameTime() >= 0.04f) {
        reach2 = ScaleByFrameTime(reach2);
        height = ScaleByFrameTime(height);
    }
    if (save) {
        const f32 dx = node.m_fX - root.m_fX, dy = node.m_fY - root.m_fY, dz = node.m_fZ - root.m_fZ;
        const f32 half = 0.5f * (dx * dx + dy * dy + dz * dz);
        reach2 = (reach2 > half ? reach2 : half) + height * height;
    }
    const ZrVec3 ball = m_pBall->GetTranslation();
    const f32 bx = ball.m_fX - reference.m_fX, by = ball.m_fY - reference.m_fY;
    if (!(bx * bx + by * by <= reach2))
        return false;
    f32 top = node.m_fZ + height;
    if (const ZrIds* ids = ZrIds::Instance())
        top = top < ids->GetMaxBallPinZ() ? top : ids->GetMaxBallPinZ();
    return ball.m_fZ <= top;
}

void ZrPlayerAiComponent::AlignToContact()
{
    const f32 now = GetGameTime();
    const f32 touch = GetTouchTime();
    const ZrBallContactPlan& plan = m_kContactPlan;
    if (!(touch > now) || !ContactIsSet(plan.m_vContactPoint))
        return;
    if (plan.m_uTrajectoryIndex != 0 && now > plan.m_fContactTime + 0.5f * GetFrameTime())
        return;
    ZrEntity* owner = ContactOwner(this);
    if (!owner)
        return;
    const ZrVec3 b = GetBallPoint();
    const ZrVec3 c = plan.m_vContactPoint;
    const ZrVec3 p = owner->GetTranslation();
    const f32 cx = b.m_fX - c.m_fX, cy = b.m_fY - c.m_fY;
    const f32 remaining = touch - now;
    const f32 byTime = remaining / g_fPlayerInterpolationDistTime * g_fPlayerInterpolationDistPerTime;
    const f32 permitted = g_fPlayerMinInterpolationDist > byTime ? g_fPlayerMinInterpolationDist : byTime;
    const f32 nodeToPlayer = (b.m_fX - p.m_fX) * (b.m_fX - p.m_fX) + (b.m_fY - p.m_fY) * (b.m_fY - p.m_fY) +
                             p.m_fZ * p.m_fZ;
    const f32 contactToPlayer = (c.m_fX - p.m_fX) * (c.m_fX - p.m_fX) + (c.m_fY - p.m_fY) * (c.m_fY - p.m_fY) +
                                p.m_fZ * p.m_fZ;
    if (!(cx * cx + cy * cy < permitted * permitted - kContactEpsilon) && !(nodeToPlayer > contactToPlayer))
        return;
    const f32 elapsed = now - GetTimeEntered();
    f32 share = elapsed + remaining > 0.0f ? elapsed / (elapsed + remaining) : 1.0f;
    share = share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share);
    const ZrVec3 target(p.m_fX - cx, p.m_fY - cy, 0.0f);
    owner->SetTranslation(ZrVec3(p.m_fX + (target.m_fX - p.m_fX) * share, p.m_fY + (target.m_fY - p.m_fY) * share,
                                 p.m_fZ + (target.m_fZ - p.m_fZ) * share));
}

//-----------------------------------------------------------------------------
// The contact animation: playing it, its touch key and its frequency
//-----------------------------------------------------------------------------

bool ZrPlayerAiComponent::PlayContactAnimation(ZrLabel8 animation, ZrLabel8 variant)
{
    ZrPersonAnimationComponent* component = GetAnimation();
    if (component && component->IsActive() && !component->PlayAnimation(animation, component->GetObjectLabel()))
        return false;
    m_kCurrentAction = animation;
    m_pCurrentActionName = "";
    m_kCurrentVariant = variant;
    m_uAnimationSpeed = SPEED_NONE;
    m_bTurnRunning = false;
    m_bContactRunning = true;
    m_fContactStart = GetGameTime();
    m_fContactFrequency = g_fCharacterBaseFreq;
    return true;
}

f32 ZrPlayerAiComponent::GetTouchKeyTime() const
{
    const ZrPersonAnimationComponent* component = GetAnimation();
    if (component && component->IsActive() && component->GetActiveSequence())
        return component->GetEventTime("touchball");
    ZrIds::BallAnimation entry;
    if (!m_bContactRunning || !FindPlayingEntry(entry))
        return -FLT_MAX;
    // The entry's lead equals its sequence's key; it plays at the base frequency times the rescale.
    const f32 base = g_fCharacterBaseFreq > 0.0f ? g_fCharacterBaseFreq : 1.0f;
    return m_fContactStart + entry.m_fTimeToTouchBall * base / m_fContactFrequency;
}

bool ZrPlayerAiComponent::IsContactAnimationRunning(bool kick, bool save) const
{
    const ZrPersonAnimationComponent* component = GetAnimation();
    if (component && component->IsActive() && component->GetActiveSequence()) {
        if (save)
            return component->IsSavingBall();
        return kick ? component->IsKickingBall() : component->IsControllingBall();
    }
    return m_bContactRunning;
}

void ZrPlayerAiComponent::FitTouchToContact()
{
    const f32 now = GetGameTime();
    const f32 contact = m_kContactPlan.m_fContactTime;
    if (!(contact - now > kContactRescaleThreshold))
        return;
    const f32 key = GetTouchKeyTime();
    if (!(key - now > 0.0f))
        return;
    // Headless the key moves with the frequency: keep the start where the rescaled key lands on the contact.
    const f32 frequency = m_fContactFrequency * (key - now) / (contact - now);
    if (!(frequency > 0.0f) || !std::isfinite(frequency))
        return;
    const f32 base = g_fCharacterBaseFreq > 0.0f ? g_fCharacterBaseFreq : 1.0f;
    ZrIds::BallAnimation entry;
    if (FindPlayingEntry(entry) && entry.m_fTimeToTouchBall > 0.0f)
        m_fContactStart = contact - entry.m_fTimeToTouchBall * base / frequency;
    m_fContactFrequency = frequency;
    if (ZrPersonAnimationComponent* component = GetAnimation())
        if (component->IsActive())
            component->SetFrequency(frequency);
}

void ZrPlayerAiComponent::RestoreBaseFrequency()
{
    if (std::fabs(m_fContactFrequency - g_fCharacterBaseFreq) < kContactEpsilon)
        return;
    m_fContactFrequency = g_fCharacterBaseFreq;
    if (ZrPersonAnimationComponent* component = GetAnimation())
        if (component->IsActive())
            component->SetFrequency(g_fCharacterBaseFreq);
}

//-----------------------------------------------------------------------------
// "hooking the ball" and "hitting the ball"
//-----------------------------------------------------------------------------

bool ZrPlayerAiComponent::RunHooking()
{
    if (!m_pBall) {
        OnStateFinished(false);
        OnStateEntered();
        return true;
    }
    const bool afterSave = IsAfterSave();
    if (!IsContactAnimationRunning(false, afterSave)) {
        SetCurrentStateLocked(false);
        OnStateFinished(false);
        OnStateEntered();
        return true;
    }
    const f32 now = GetGameTime();
    if (GetPreviousFsmState() == &Ai(AI_DOING_A_SAVE_SMOTHERING)) {
        // The smother: its touch from the animation's key, a slide onto the contact early in the dive.
        if (GetTouchTime() == 0.0f) {
            const f32 key = GetTouchKeyTime();
            SetTouchTime(key == -FLT_MAX ? FLT_MAX : key);
        }
        const f32 touch = GetTouchTime();
        if (touch == FLT_MAX)
            return true;
        ZrEntity* owner = ContactOwner(this);
        const ZrVec3& c = m_kContactPlan.m_vContactPoint;
        if (owner && m_kCurrentAction == ZrMatchPlayerNames::g_kLabelSmothercatchsave && now - m_fContactStart < 0.5f) {
            const ZrVec3 p = owner->GetTranslation();
            const f32 dx = c.m_fX - p.m_fX, dy = c.m_fY - p.m_fY;
            if (dx * dx + dy * dy < g_fGoalieSmotherSaveDistLimit * g_fGoalieSmotherSaveDistLimit) {
                const f32 entered = GetTimeEntered();
                f32 share = touch - entered > 0.0f ? (now - entered) / (touch - entered) : 1.0f;
                share = share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share);
                owner->SetTranslation(ZrVec3(p.m_fX + dx * share, p.m_fY + dy * share, 0.0f));
            }
        }
        if (IsInMatch() && m_kContactPlan.m_fContactTime - now <= 0.5f * GetFrameTime())
            OnBallTouchCallback();
        return true;
    }
    if (GetTouchTime() == 0.0f) {
        SetTouchTime(m_kContactPlan.m_fContactTime);
        if (!afterSave)
            FitTouchToContact();
    }
    if (GetTouchTime() != -FLT_MAX)
        AlignToContact();
    if (GetTouchTime() > now + 0.5f * GetFrameTime())
        return true;
    OnBallTouchCallback();
    if (!afterSave)
        RestoreBaseFrequency();
    return true;
}

bool ZrPlayerAiComponent::RunHitting()
{
    if (!m_pBall) {
        OnStateFinished(false);
        OnStateEntered();
        return true;
    }
    const bool afterSave = IsAfterSave();
    if (!IsContactAnimationRunning(true, afterSave)) {
        SetCurrentStateLocked(false);
        OnStateFinished(false);
        OnStateEntered();
        // The kick is over and his tasks asked for nothing new: he stands ready. Left in this state he would
        // re-enter it for ever, and his tasks wait for the kick to end before they move him again.
        if (IsInFsmState(Ai(AI_HITTING_THE_BALL)))
            RequestReadyPose();
        return true;
    }
    const f32 now = GetGameTime();
    const bool holding = HasBallAtFeet() || HasBallInHands();
    if (GetTouchTime() == 0.0f) {
        if (holding || m_kContactPlan.m_fContactTime < 0.0f) {
            const f32 key = GetTouchKeyTime();
            SetTouchTime(key == -FLT_MAX ? FLT_MAX : key);
        } else {
            SetTouchTime(m_kContactPlan.m_fContactTime);
            if (!afterSave)
                FitTouchToContact();
        }
    }
    if (!holding && GetTouchTime() != FLT_MAX)
        AlignToContact();
    if (GetTouchTime() > now + 0.5f * GetFrameTime())
        return true;
    RestoreBaseFrequency();
    PersonStateData& data = GetStateData();
    ZrIds::BallAnimation entry;
    const bool found = FindBallDataEntry(m_kContactPlan.m_uActionLabel, m_kContactPlan.m_uSpeedLabel,
                                         m_kCurrentAction, m_kCurrentVariant, entry);
    if (!found || !(entry.m_fTimeToHitBall > 0.0f) || data.m_uFlag != 0) {
        OnBallTouchCallback();
        return true;
    }
    // Two phases: the ball is taken at the touch and struck at the hit.
    ZrBallEntity* ball = ZrRttiKindCast<ZrBallEntity>(m_pBall);
    const ZrEntity* owner = ContactOwner(this);
    const ZrEntity* holder = ball ? ball->GetOwnerPlayer() : nullptr;
    if (ball && (!holder || holder == owner) && CanHitBall()) {
        if (ZrPersonAnimationComponent* component = GetAnimation())
            component->SetWithBall(true);
        m_kBallAttachment = ZrPlayerTasksComponent::BallLabel();
        ball->SetOwnerPlayer(GetPlayerEntity());
        SetTouchTime(now + entry.m_fTimeToHitBall);
        data.m_uFlag = 1;
        return true;
    }
    SetCurrentStateLocked(false);
    if (ZrPersonAnimationComponent* component = GetAnimation())
        if (component->IsActive())
            component->SetCharacterState(ZrLabel8("keep_same_state"));
    m_bContactRunning = false;
    OnStateFinished(false);
    OnStateEntered();
    return true;
}

//-----------------------------------------------------------------------------
// Set pieces: the free kick and goal kick, the hand throw-in
//-----------------------------------------------------------------------------

bool ZrPlayerAiComponent::RequestFreeKick(i32 runUp, bool rightFoot)
{
    PersonStateData data;
    data.m_iMode = runUp;
    data.m_uFlag = rightFoot ? 1u : 0u;
    return RequestState(Ai(AI_KICKING_A_FREE_KICK), data, true);
}

bool ZrPlayerAiComponent::RequestGoalKick(bool rightFoot)
{
    PersonStateData data;
    data.m_uFlag = rightFoot ? 1u : 0u;
    return RequestState(Ai(AI_KICKING_A_GOAL_KICK), data, true);
}

bool ZrPlayerAiComponent::RunSetPieceKick()
{
    PersonStateData& data = GetStateData();
    const bool goalKick = GetCurrentFsmState() == &Ai(AI_KICKING_A_GOAL_KICK);
    const bool right = data.m_uFlag != 0;
    const char* action = goalKick ? "GOALKICK" : "FREEKICK";
    const char* variant = goalKick ? (right ? "right" : "left") : ChooseFreeKickVariant(data.m_iMode, right);
    if (!PlayContactAnimation(ZrLabel8(action), ZrLabel8(variant)))
        return true;
    m_pCurrentActionName = action;
    m_pCurrentVariant = variant;
    data.m_iMode = 3;
    const ZrEntity* owner = ContactOwner(this);
    const ZrVec3 contact = m_pBall ? m_pBall->GetTranslation() : ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX);
    SetPlanDirect(ZrMatchPlayerNames::g_kLabelFreeKick, contact, ZrLabel8("foot"),
                  ZrMatchPlayerNames::g_kLabelStanding, owner ? owner->GetRotation() : ZrMat3::IDENTITY);
    EnterContactState(true);
    return true;
}

bool ZrPlayerAiComponent::RunThrowIn()
{
    PersonStateData& data = GetStateData();
    if (data.m_uFlag != 0)
        return true; // thrown by ThrowInCallback
    ZrPersonAnimationComponent* component = GetAnimation();
    if (component)
        component->SetWithBall(false);
    if (!HasBallInHands()) {
        if (component)
            component->SetBallInHands(true);
        m_kBallAttachment = ZrPlayerTasksComponent::BallInHandsLabel();
        if (ZrBallEntity* ball = ZrRttiKindCast<ZrBallEntity>(m_pBall))
            ball->SetOwnerPlayer(GetPlayerEntity());
    }
    ZrVec3 target = data.m_kTargetPosition;
    if (!ContactIsSet(target) && data.m_pTargetEntity)
        target = data.m_pTargetEntity->GetTranslation();
    const char* variant = "";
    if (ContactIsSet(target)) {
        const ZrVec3 me = GetOwnerPosition();
        const f32 dx = target.m_fX - me.m_fX, dy = target.m_fY - me.m_fY, dz = target.m_fZ - me.m_fZ;
        const f32 a = GetSignedAngleToPoint(target);
        const f32 limit = g_fPlayerThrowinDistanceLimit;
        if (dx * dx + dy * dy + dz * dz - limit * limit <= -kContactEpsilon) {
            if (!(std::fabs(a) < kContactEighthPi))
                variant = a > 0.0f ? "left" : "right";
        } else {
            variant = "long";
            RotateEntityAboutUpClamped(this, a, kContactPi);
        }
    }
    if (!PlayContactAnimation(ZrMatchPlayerNames::g_kLabelThrowin, ZrLabel8(variant)))
        return true;
    m_pCurrentActionName = "THROWIN";
    m_pCurrentVariant = variant;
    SetCurrentStateLocked(true);
    data.m_uFlag = 1;
    return true;
}

//-----------------------------------------------------------------------------
// The kick target against the playing kick's output cone and reach
//-----------------------------------------------------------------------------

namespace
{
bool IsKickAction(ZrLabel8 action)
{
    return action == ZrMatchPlayerNames::g_kLabelBallKick || action == ZrMatchPlayerNames::g_kLabelFreeKick ||
           action == ZrMatchPlayerNames::g_kLabelBallControl;
}

// The entry's output direction turned by the plan's basis (columns forward, left, up), on the pitch plane.
ZrVec3 ContactOutput(const ZrMat3& basis, const ZrVec3& local)
{
    const f32 fx = basis[0], fy = basis[3], lx = basis[1], ly = basis[4];
    ZrVec3 out(fx * local.m_fX + lx * local.m_fY, fy * local.m_fX + ly * local.m_fY, 0.0f);
    out.Unitize();
    return out;
}
} // namespace

bool ZrPlayerAiComponent::IsTargetInKickCone(const ZrVec3& target) const
{
    if (!IsKickAction(m_kContactPlan.m_uActionLabel))
        return true;
    ZrIds::BallAnimation entry;
    if (!GetCurrentBallDataEntry(entry))
        return true;
    const ZrVec3 apex = ContactIsSet(m_kContactPlan.m_vContactPoint) ? m_kContactPlan.m_vContactPoint : GetBallPoint();
    const ZrVec3 axis = ContactOutput(m_kContactPlan.m_kOrientation, entry.m_kBallOutput);
    const f32 dx = target.m_fX - apex.m_fX, dy = target.m_fY - apex.m_fY;
    const f32 length = std::sqrt(dx * dx + dy * dy);
    if (entry.m_fOutputConeAngle < 360.0f && length > 0.0f &&
        (dx * axis.m_fX + dy * axis.m_fY) / length < std::cos(0.5f * entry.m_fOutputConeAngle * 0.017453292f))
        return false;
    return entry.m_fTargetDistance == FLT_MAX || length <= entry.m_fTargetDistance;
}

bool ZrPlayerAiComponent::ClampKickTarget(const ZrVec3& target, ZrVec3& out) const
{
    out = target;
    ZrIds::BallAnimation entry;
    if (!IsKickAction(m_kContactPlan.m_uActionLabel) || !GetCurrentBallDataEntry(entry))
        return true;
    const ZrVec3 c = ContactIsSet(m_kContactPlan.m_vContactPoint) ? m_kContactPlan.m_vContactPoint : GetBallPoint();
    const ZrVec3 axis = ContactOutput(m_kContactPlan.m_kOrientation, entry.m_kBallOutput);
    const f32 dx = target.m_fX - c.m_fX, dy = target.m_fY - c.m_fY;
    const f32 length = std::sqrt(dx * dx + dy * dy);
    const f32 reach = entry.m_fTargetDistance;
    const f32 half = 0.5f * entry.m_fOutputConeAngle * 0.017453292f;
    if (entry.m_fOutputConeAngle < 360.0f && length > 0.0f &&
        (dx * axis.m_fX + dy * axis.m_fY) / length < std::cos(half)) {
        // The cone's edge on the target's side, as far as the target or the reach.
        const f32 side = axis.m_fX * dy - axis.m_fY * dx;
        const f32 turn = side >= 0.0f ? half : -half;
        const f32 cs = std::cos(turn), sn = std::sin(turn);
        const ZrVec3 edge(axis.m_fX * cs - axis.m_fY * sn, axis.m_fX * sn + axis.m_fY * cs, 0.0f);
        const f32 along = length < reach ? length : reach;
        out = ZrVec3(c.m_fX + edge.m_fX * along, c.m_fY + edge.m_fY * along, target.m_fZ);
        return false;
    }
    if (reach != FLT_MAX && length > reach) {
        out = ZrVec3(c.m_fX + dx / length * reach, c.m_fY + dy / length * reach, target.m_fZ);
        return false;
    }
    return true;
}
