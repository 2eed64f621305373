// ZrTackleDribblingComponent: the tracking of carrier and marker, the challenge and tackle decisions, the draw of the
// outcome, fouls and cards, the attacker's reaction and the ball nudges. The attacker's side (tricks, the dribbling
// target, the meeting estimate and the small queries) follows at the end.
#include "match/players/ZrTackleDribblingComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrOfficialsComponent.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/helpers/ZrMatchQueries.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ZrTackleDribblingSettings.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrUpdateContext.h"

#include <cmath>

using namespace ZrMatchPlayerStates;

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTackleDribblingComponent, "ZrTackleDribblingComponent", ZrActivityComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTackleDribblingComponent, 6, nullptr)

namespace
{
constexpr f32 kCos45 = 0.70710678f;
constexpr f32 kCos135 = -0.70710678f;
constexpr f32 kCos22_5 = 0.92387953f;
// The duels' margin of "points along" and of the winning chance.
constexpr f32 kDuelMargin = 0.00048828125f;
constexpr const char* kDuelName = "TackleDribbling";

ZrVec3 DuelSub(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX - b.m_fX, a.m_fY - b.m_fY, a.m_fZ - b.m_fZ);
}

f32 DuelDot(const ZrVec3& a, const ZrVec3& b)
{
    return a.m_fX * b.m_fX + a.m_fY * b.m_fY + a.m_fZ * b.m_fZ;
}

f32 DuelLength(const ZrVec3& v)
{
    return std::sqrt(DuelDot(v, v));
}

ZrVec3 DuelUnit(const ZrVec3& v)
{
    const f32 l = DuelLength(v);
    return l > 0.0f ? ZrVec3(v.m_fX / l, v.m_fY / l, v.m_fZ / l) : ZrVec3(0.0f, 0.0f, 0.0f);
}

bool DuelIsSetVector(const ZrVec3& v)
{
    return !(v.m_fX == ZrTackleDribblingComponent::UNSET && v.m_fY == ZrTackleDribblingComponent::UNSET &&
             v.m_fZ == ZrTackleDribblingComponent::UNSET);
}
} // namespace

// The players as the duel reads them.
namespace
{
ZrVec3 DuelPosition(const ZrPlayerEntity* p)
{
    return p ? p->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
}

ZrVec3 DuelForward(const ZrPlayerEntity* p)
{
    if (!p)
        return ZrVec3(1.0f, 0.0f, 0.0f);
    const ZrVec3 f = p->GetForward();
    const ZrVec3 flat = DuelUnit(ZrVec3(f.m_fX, f.m_fY, 0.0f));
    return DuelLength(flat) > 0.0f ? flat : ZrVec3(1.0f, 0.0f, 0.0f);
}

ZrVec3 DuelLeft(const ZrVec3& forward)
{
    return ZrVec3(-forward.m_fY, forward.m_fX, 0.0f);
}

ZrPlayerTasksComponent* DuelTasks(const ZrPlayerEntity* p)
{
    return p ? p->GetTasksComponent() : nullptr;
}

ZrTeamComponent* DuelTeam(const ZrPlayerEntity* p)
{
    const ZrPlayerTasksComponent* tasks = DuelTasks(p);
    return tasks ? tasks->GetTeam() : nullptr;
}

ZrVec3 DuelAttackDirection(const ZrPlayerEntity* p)
{
    const ZrTeamComponent* team = DuelTeam(p);
    return team ? team->GetAttackDirection() : ZrVec3(1.0f, 0.0f, 0.0f);
}

// The carrier's dribbling direction: his horizontal forward until the tasks keep one of their own.
ZrVec3 DuelDribblingDirection(const ZrPlayerEntity* p)
{
    return DuelForward(p);
}

// How long the carrier has been dribbling: his time on the ball while it is at his feet (none in the hands).
f32 DuelDribblingTime(const ZrPlayerEntity* p)
{
    const ZrPlayerTasksComponent* tasks = DuelTasks(p);
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(p);
    return tasks && ai && ai->GetBallAttachment() == ZrPlayerTasksComponent::BallLabel() ? tasks->GetBallControlTime()
                                                                                        : 0.0f;
}

bool DuelIsTurning(const ZrPlayerEntity* p)
{
    const ZrPlayerTasksComponent* tasks = DuelTasks(p);
    return tasks && tasks->IsTurningOrTurnAction();
}

bool DuelInAiState(const ZrPlayerEntity* p, EAiState state)
{
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(p);
    return ai && ai->IsInFsmState(Ai(state));
}

bool DuelIsAnimationBusy(const ZrPlayerEntity* p)
{
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(p);
    return ai && ai->IsCurrentStateLocked();
}

ZrLabel8 DuelAction(const ZrPlayerEntity* p)
{
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(p);
    return ai ? ai->GetCurrentAction() : ZrLabel8();
}

f32 DuelSkill(const ZrPlayerEntity* p, u32 index)
{
    return p ? p->GetAttributePercent(index) : 100.0f;
}
} // namespace

ZrTackleDribblingComponent::ZrTackleDribblingComponent()
{
    SetName(ZrString8(kDuelName));
}

ZrTackleDribblingComponent::~ZrTackleDribblingComponent() = default;

ZrTackleDribblingComponent* ZrTackleDribblingComponent::FindInActivity(const ZrComponentsTarget* activity)
{
    ZrComponent* component = activity ? activity->GetComponentByName(ZrString8(kDuelName)) : nullptr;
    return component && ZrRttiClass::IsKindOf(component->GetRtti(), GetStaticRtti())
               ? static_cast<ZrTackleDribblingComponent*>(component)
               : nullptr;
}

bool ZrTackleDribblingComponent::OnTargetAttach()
{
    if (!ZrActivityComponent::OnTargetAttach())
        return false;
    m_pMatch = GetOwner() ? ZrRttiKindCast<ZrMatchActivity>(GetOwner()) : nullptr;
    return true;
}

u32 ZrTackleDribblingComponent::NextRandom()
{
    if (!m_bSeeded) {
        m_kRandom.SetSeed(g_kRandomizerMatch.Draw());
        m_bSeeded = true;
    }
    return m_kRandom.Next();
}

void ZrTackleDribblingComponent::ResetDuel()
{
    m_kMeeting = Meeting();
    m_kReaction = Reaction();
    m_kTrick = Trick();
    m_kFoul = Foul();
    for (bool& flag : m_abOutcome)
        flag = false;
    for (bool& flag : m_abSituation)
        flag = false;
    m_bActive = false;
    m_bDecided = false;
}

bool ZrTackleDribblingComponent::IsPlayerGone(const ZrPlayerEntity* player) const
{
    return !player || player->GetLine() >= 5;
}

//-----------------------------------------------------------------------------
// Tracking
//-----------------------------------------------------------------------------

void ZrTackleDribblingComponent::Update(ZrUpdateContext& context)
{
    Step(context.GetUpdateTime(), context.GetUpdateTimeDelta());
}

void ZrTackleDribblingComponent::Step(f32 now, f32 stepLength)
{
    m_fNow = now;
    m_fStepLength = stepLength;
    if (!m_pMatch || m_pMatch->GetMatchState() != 4) {
        ResetDuel();
        m_bForcedFoul = false;
        if (!m_pMatch)
            return;
    }
    // A player who left the match mid-duel ends it without an outcome.
    if (m_bActive && (IsPlayerGone(m_pAttacker) || IsPlayerGone(m_pDefender))) {
        EndDuel();
        if (IsPlayerGone(m_pAttacker))
            m_pAttacker = nullptr;
        if (IsPlayerGone(m_pDefender))
            m_pDefender = nullptr;
    }
    const ZrBallEntity* ball = m_pMatch->GetBall();
    ZrPlayerEntity* owner = ball ? ball->GetOwnerPlayer() : nullptr;
    const ZrPlayerTasksComponent* ownerTasks = DuelTasks(owner);
    ZrPlayerEntity* marker = ownerTasks ? ownerTasks->GetMarkedBy() : nullptr;
    if (m_bActive) {
        const bool dribbling = DuelInAiState(m_pAttacker, AI_DOING_A_DRIBBLING);
        if (!DuelInAiState(m_pDefender, AI_DOING_A_TACKLE_CHALLENGE)) {
            if (!dribbling)
                ResetDuel();
            return;
        }
        const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pAttacker);
        const bool holds = ai && ai->GetBallAttachment() == ZrPlayerTasksComponent::BallLabel();
        if ((!holds && !dribbling) || (owner && owner != m_pAttacker && dribbling))
            ResetDuel();
        return;
    }
    if ((owner && owner != m_pAttacker) || (marker && marker != m_pDefender)) {
        ResetDuel();
        if (owner && marker) {
            m_pAttacker = owner;
            m_pDefender = marker;
        }
    }
    if (!owner) {
        m_pAttacker = nullptr;
        m_pDefender = nullptr;
    }
}

//-----------------------------------------------------------------------------
// The challenge
//-----------------------------------------------------------------------------

bool ZrTackleDribblingComponent::IsForwardTacklePossible() const
{
    if (!m_pAttacker || !m_pDefender)
        return false;
    const ZrVec3 a = DuelPosition(m_pAttacker);
    const ZrVec3 d = DuelPosition(m_pDefender);
    if (DuelLength(DuelSub(d, a)) > g_fTacklingForwardtackleMaxdistance || DuelIsTurning(m_pAttacker))
        return false;
    const ZrVec3 v = DuelDribblingDirection(m_pAttacker);
    const ZrVec3 next(a.m_fX + v.m_fX, a.m_fY + v.m_fY, a.m_fZ + v.m_fZ);
    if (DuelDot(DuelSub(next, d), v) > 0.0f)
        return false;
    const ZrPlayerTasksComponent* tasks = DuelTasks(m_pDefender);
    const ZrPitchUtility* pitch = ZrPitchUtility::Instance();
    const ZrTeamComponent* team = DuelTeam(m_pAttacker);
    return (tasks && tasks->HasTackleOrder()) || DuelDot(v, DuelAttackDirection(m_pAttacker)) > kDuelMargin ||
           (pitch && team && pitch->IsInLowZone(team->GetSideFlag(), a));
}

bool ZrTackleDribblingComponent::IsBackTacklePossible() const
{
    if (!m_pAttacker || !m_pDefender)
        return false;
    const ZrVec3 a = DuelPosition(m_pAttacker);
    const ZrVec3 d = DuelPosition(m_pDefender);
    if (DuelLength(DuelSub(d, a)) > g_fTacklingBacktackleMaxdistance || DuelIsTurning(m_pAttacker))
        return false;
    const ZrVec3 v = DuelDribblingDirection(m_pAttacker);
    const ZrVec3 next(a.m_fX + v.m_fX, a.m_fY + v.m_fY, a.m_fZ + v.m_fZ);
    if (DuelDot(DuelSub(next, d), v) < 0.0f)
        return false;
    const ZrPlayerTasksComponent* tasks = DuelTasks(m_pDefender);
    if (tasks && tasks->HasTackleOrder())
        return true;
    const ZrVec3 attack = DuelAttackDirection(m_pAttacker);
    const ZrPitchUtility* pitch = ZrPitchUtility::Instance();
    const ZrTeamComponent* team = DuelTeam(m_pAttacker);
    const bool along = DuelDot(v, attack) > kDuelMargin;
    if (!along && pitch && team && pitch->IsInLowZone(team->GetSideFlag(), a))
        return false;
    if (DuelDot(DuelUnit(v), DuelUnit(attack)) <= kCos45)
        return false;
    if (DuelSkill(m_pDefender, 1) < DuelSkill(m_pAttacker, 1) - g_fTacklingBacktackleMinspeeddifferenceforchasing) {
        // The chase is decided by where they would meet.
        const Meeting& m = m_kMeeting;
        if (!DuelIsSetVector(m.m_vPosition) || !DuelIsSetVector(m.m_vDirection))
            return false;
        const ZrVec3 to = DuelSub(m.m_vPosition, d);
        const f32 dist = DuelLength(to);
        const ZrVec3 u = DuelUnit(to);
        const f32 fu = DuelDot(m.m_vDirection, u);
        return kCos135 < fu && fu < kCos22_5 && DuelDot(m.m_vDirection, DuelForward(m_pDefender)) > 0.0f &&
               g_fTacklingMindistancetotargetBacktackle < dist && dist < g_fTacklingMaxdistancetotargetBacktackle;
    }
    return true;
}

bool ZrTackleDribblingComponent::ShouldChallenge() const
{
    if (!m_pAttacker || !m_pDefender || DuelIsAnimationBusy(m_pDefender))
        return false;
    if (!IsForwardTacklePossible() && !IsBackTacklePossible())
        return false;
    const ZrTeamComponent* team = DuelTeam(m_pDefender);
    const f32 danger = team ? team->GetDangerValue() : 0.0f;
    const ZrPlayerTasksComponent* tasks = DuelTasks(m_pDefender);
    f32 threshold = -1.0f;
    if (!(tasks && tasks->HasTackleOrder())) {
        const i32 pressing = team ? team->GetFormation().GetPressingType() : 1;
        threshold = pressing == 2   ? g_fTacklingDangerthresholdPresshard
                    : pressing == 0 ? g_fTacklingDangerthresholdPresslight
                                    : g_fTacklingDangerthresholdPressstandard;
        const ZrVec3 d = DuelSub(DuelPosition(m_pDefender), DuelPosition(m_pAttacker));
        const f32 limit = DuelDot(d, DuelAttackDirection(m_pAttacker)) > kDuelMargin
                              ? g_fTacklingDangerthresholdmodifierDefenderinfrontmaxdistance
                              : g_fTacklingDangerthresholdmodifierDefenderinbackmaxdistance;
        if (DuelLength(d) <= limit)
            threshold += g_fTacklingDangerthresholdmodifierBonusonclosedefender;
        if (team && team->IsInMomentum())
            threshold += g_fTacklingDangerthresholdmodifierBonusonmomentum;
        // A carrier who keeps running with the ball is challenged sooner.
        if (DuelDribblingTime(m_pAttacker) > g_fTacklingDribblingtimeskillmodifierMaxtime)
            threshold += g_fTacklingDangerthresholdmodifierBonusonlongdribbling;
    }
    return danger > threshold;
}

bool ZrTackleDribblingComponent::StartDuel(bool forceTrick)
{
    if (!m_pAttacker || !m_pDefender)
        return false;
    if (m_bActive)
        return true;
    ResetDuel();
    ChooseTrick();
    if (CanPlayTrick() && forceTrick) {
        m_iDuelKind = KIND_TRICK;
    } else {
        const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pAttacker);
        const u32 speed = ai ? ai->GetSpeedIndex() : 0u;
        m_iDuelKind = speed < 2 ? KIND_SLOW_RUN : KIND_RUN;
    }
    m_bActive = true;
    return true;
}

bool ZrTackleDribblingComponent::EndDuel()
{
    if (!m_bActive)
        return false;
    ResetDuel();
    return true;
}

bool ZrTackleDribblingComponent::TestTackleGeometry(i32 type)
{
    const Meeting& m = m_kMeeting;
    if (!m_pDefender || !DuelIsSetVector(m.m_vPosition) || !DuelIsSetVector(m.m_vDirection))
        return false;
    const ZrVec3 d = DuelPosition(m_pDefender);
    const ZrVec3 g = DuelForward(m_pDefender);
    const ZrVec3 f = m.m_vDirection;
    const ZrVec3 to = DuelSub(m.m_vPosition, d);
    const ZrVec3 u = DuelUnit(to);
    const f32 dist = DuelLength(to);
    const f32 fu = DuelDot(f, u);
    const bool beaten = m_abOutcome[FLAG_TACKLE_BEATEN];
    const f32 missed = g_fTacklingMaxdistancetotargetMissedtackle;
    switch (type) {
    case TACKLE_FORWARD: {
        const f32 top = beaten ? missed : g_fTacklingMaxdistancetotargetForwardtackle;
        return (fu < kCos135 && g_fTacklingMindistancetotargetForwardtackle < dist && dist < top) ||
               m_iDuelKind == KIND_TRICK;
    }
    case TACKLE_SIDE: {
        const f32 top = beaten ? missed : g_fTacklingMaxdistancetotargetSidetackle;
        return kCos135 < fu && fu < kCos45 && m_iDuelKind != KIND_TRICK && DuelDot(f, g) < 0.0f &&
               g_fTacklingMindistancetotargetSidetackle < dist && dist < top;
    }
    case TACKLE_BACK: {
        const f32 top = beaten ? missed : g_fTacklingMaxdistancetotargetBacktackle;
        return kCos135 < fu && fu < kCos22_5 && DuelDot(f, g) > 0.0f && g_fTacklingMindistancetotargetBacktackle < dist &&
               dist < top;
    }
    case TACKLE_SLIDE: {
        if (DuelIsAnimationBusy(m_pAttacker))
            return false;
        const ZrTeamComponent* team = DuelTeam(m_pDefender);
        const u32 style = team ? team->GetTacklingStyle() : 1u;
        const u32 percent = style == 2   ? g_uTacklingSlidingtackleprobabilityPercentageHardtackles
                            : style == 0 ? g_uTacklingSlidingtackleprobabilityPercentageLighttackles
                                         : g_uTacklingSlidingtackleprobabilityPercentageNormaltackles;
        if (!(Roll() < percent))
            return false;
        return 0.0f < fu && fu < kCos22_5 && DuelDot(g, f) > 0.0f && g_fTacklingMindistancetotargetSlidetackle < dist &&
               dist < g_fTacklingMaxdistancetotargetSlidetackle;
    }
    default:
        return false;
    }
}

ZrTackleDribblingComponent::ChallengeInput ZrTackleDribblingComponent::GatherChallengeInput(i32 tackleType) const
{
    ChallengeInput in;
    in.m_iTackleType = tackleType;
    in.m_fAttackerDribbling = DuelSkill(m_pAttacker, 6);
    in.m_fAttackerStrength = DuelSkill(m_pAttacker, 0);
    in.m_fDefenderMarking = DuelSkill(m_pDefender, 8);
    in.m_fDefenderStrength = DuelSkill(m_pDefender, 0);
    const ZrPlayerTasksComponent* tasks = DuelTasks(m_pAttacker);
    in.m_bFocusedMarking = tasks && tasks->GetMarkedBy() && tasks->GetTimeSinceMark() >
                                                                  g_fTacklingMarkingtimeskillmodifierMaxtime;
    in.m_bLongDribbling = DuelDribblingTime(m_pAttacker) > g_fTacklingDribblingtimeskillmodifierMaxtime;
    const ZrTeamComponent* attackers = DuelTeam(m_pAttacker);
    const ZrTeamComponent* defenders = DuelTeam(m_pDefender);
    in.m_bAttackerMomentum = attackers && attackers->IsInMomentum();
    in.m_bDefenderMomentum = defenders && defenders->IsInMomentum();
    in.m_bForwardsAligned = DuelDot(DuelForward(m_pAttacker), DuelForward(m_pDefender)) > kCos45;
    const ZrPitchUtility* pitch = ZrPitchUtility::Instance();
    if (pitch && m_pMatch && attackers && DuelIsSetVector(m_kMeeting.m_vPosition))
        in.m_bInBox = pitch->IsInZoneZero(m_pMatch->GetPitchId(), attackers->GetSideFlag(), m_kMeeting.m_vPosition);
    return in;
}

bool ZrTackleDribblingComponent::RollFoul(bool inBox)
{
    const u32 roll = Roll();
    if (m_bForcedFoul)
        return true;
    return roll < (inBox ? g_uTacklingPenaltyprobabilityPercentage : g_uTacklingFoulprobabilityPercentage);
}

bool ZrTackleDribblingComponent::ResolveChallenge(const ChallengeInput& in)
{
    for (bool& flag : m_abSituation)
        flag = false;
    const bool back = in.m_iTackleType == TACKLE_BACK;
    const bool slide = in.m_iTackleType == TACKLE_SLIDE;
    m_abSituation[SITUATION_BACK_TACKLE] = back;
    m_abSituation[SITUATION_SLIDE_TACKLE] = slide;
    m_abSituation[SITUATION_DEFENDER_UNCOVERED] = in.m_uCoverage == 0;
    m_abSituation[SITUATION_DEFENDER_COVERED] = in.m_uCoverage == 2;
    m_abSituation[SITUATION_FOCUSED_MARKING] = in.m_bFocusedMarking;
    m_abSituation[SITUATION_LONG_DRIBBLING] = in.m_bLongDribbling;
    m_abSituation[SITUATION_TRICK] = m_iDuelKind == KIND_TRICK;
    m_abSituation[SITUATION_FREE_MATE] = in.m_bFreeMate;
    for (bool& flag : m_abOutcome)
        flag = false;
    if (in.m_bAttackerMomentum && in.m_bDefenderMomentum)
        ZR_LOG_ERROR("%s", "Both teams in momentum\n");
    f32 modifier = 0.0f;
    if (back)
        modifier += g_fTacklingSkillmodifierBacktackle;
    if (slide)
        modifier += g_fTacklingSkillmodifierSlidetackle;
    if (!back && !slide) {
        if (m_abSituation[SITUATION_DEFENDER_UNCOVERED])
            modifier += g_fTacklingSkillmodifierDefenderuncovered;
        if (m_abSituation[SITUATION_DEFENDER_COVERED])
            modifier += g_fTacklingSkillmodifierDefendercovered;
    }
    if (in.m_bFocusedMarking)
        modifier += g_fTacklingSkillmodifierFocusedmarking;
    if (in.m_bLongDribbling)
        modifier += g_fTacklingSkillmodifierLongdribbling;
    if (m_abSituation[SITUATION_TRICK])
        modifier += g_fTacklingSkillmodifierTrick;
    if (in.m_bFreeMate)
        modifier += g_fTacklingSkillmodifierFreemate;
    if (in.m_bAttackerMomentum)
        modifier += g_fTacklingSkillmodifierAttmomentum;
    if (in.m_bDefenderMomentum)
        modifier += g_fTacklingSkillmodifierDefmomentum;
    m_fLastModifier = modifier;
    const f32 chance =
        in.m_fAttackerDribbling - in.m_fDefenderMarking + modifier + g_fTacklingChallengeBaseprobability;
    m_fLastChance = chance;
    const u32 roll = Roll();
    const bool trick = m_iDuelKind == KIND_TRICK;
    if (chance - f32(roll) > kDuelMargin) {
        const bool defenderFalls = in.m_fAttackerStrength - in.m_fDefenderStrength >
                                       g_fTacklingStrengthdifferenceDefenderfall &&
                                   in.m_bForwardsAligned;
        if (trick)
            m_abOutcome[FLAG_TRICK_SUCCEEDED] = true;
        else if (in.m_iTackleType == TACKLE_BACK)
            m_abOutcome[defenderFalls ? FLAG_DEFENDER_FALLS : FLAG_TACKLE_BEATEN] = true;
        else if (slide)
            m_abOutcome[FLAG_SLIDE_BEATEN] = true;
        else
            m_abOutcome[FLAG_TACKLE_BEATEN] = true;
        return true;
    }
    const bool foul = RollFoul(in.m_bInBox);
    m_abOutcome[FLAG_FOUL] = foul;
    const f32 lead = in.m_fDefenderStrength - in.m_fAttackerStrength;
    const bool runs = lead > g_fTacklingStrengthdifferenceDefendertacklerun;
    const bool attackerFalls = lead > g_fTacklingStrengthdifferenceAttackerfall;
    if (slide && !trick) {
        m_abOutcome[FLAG_ATTACKER_FALLS] = true;
    } else {
        m_abOutcome[FLAG_ATTACKER_FALLS] = attackerFalls;
        if (!trick && in.m_iTackleType == TACKLE_FORWARD)
            m_abOutcome[FLAG_DEFENDER_WINS_RUNNING] = runs && !foul;
    }
    return false;
}

i32 ZrTackleDribblingComponent::ChooseOutcome(i32 type) const
{
    const bool foul = m_abOutcome[FLAG_FOUL];
    const bool trick = m_iDuelKind == KIND_TRICK;
    const bool beaten = m_abOutcome[FLAG_TACKLE_BEATEN];
    const bool target = DuelIsSetVector(m_kTrick.m_vTarget);
    if (foul)
        return OUTCOME_FOUL;
    switch (type) {
    case TACKLE_SIDE:
    case TACKLE_FORWARD:
        if (trick)
            return m_abOutcome[FLAG_TRICK_SUCCEEDED] ? OUTCOME_ATTACKER_THROUGH : OUTCOME_BALL_WON;
        if (beaten && !target)
            return OUTCOME_NONE;
        if (target)
            return OUTCOME_ATTACKER_THROUGH;
        return type == TACKLE_FORWARD && m_abOutcome[FLAG_DEFENDER_WINS_RUNNING] ? OUTCOME_DEFENDER_RUNS_ON
                                                                                   : OUTCOME_BALL_WON;
    case TACKLE_SLIDE:
        if (trick)
            return OUTCOME_BALL_WON;
        return m_abOutcome[FLAG_SLIDE_BEATEN] || beaten ? OUTCOME_ATTACKER_THROUGH : OUTCOME_BALL_WON;
    case TACKLE_BACK:
        if (trick)
            return OUTCOME_BALL_WON;
        if (beaten && !target)
            return OUTCOME_NONE;
        if (m_abOutcome[FLAG_DEFENDER_FALLS])
            return OUTCOME_DEFENDER_FALLS;
        return beaten ? OUTCOME_ATTACKER_THROUGH : OUTCOME_BALL_WON;
    default:
        return OUTCOME_NONE;
    }
}

bool ZrTackleDribblingComponent::DecideTackle()
{
    if (!DuelInAiState(m_pDefender, AI_DOING_A_TACKLE_CHALLENGE) || !DuelInAiState(m_pAttacker, AI_DOING_A_DRIBBLING))
        return false;
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pAttacker);
    if (ai && ai->GetAnimationSpeedIndex() == ZrPersonAiComponent::SPEED_NONE && !ai->IsCurrentStateLocked())
        return false;
    EstimateMeetingPoint(std::nanf(""));
    i32 type = TACKLE_NONE;
    for (const i32 t : {i32(TACKLE_SIDE), i32(TACKLE_FORWARD), i32(TACKLE_SLIDE), i32(TACKLE_BACK)})
        if (TestTackleGeometry(t)) {
            type = t;
            break;
        }
    if (type == TACKLE_NONE)
        return false;
    if (!DuelIsSetVector(m_kTrick.m_vTarget)) {
        ResolveChallenge(GatherChallengeInput(type));
        EstimateMeetingPoint(std::nanf(""));
    }
    const i32 outcome = ChooseOutcome(type);
    if (outcome == OUTCOME_NONE)
        return false;
    m_kMeeting.m_iTackleType = type;
    m_kMeeting.m_iOutcome = outcome;
    m_bDecided = true;
    // Recorded with the decision as well: nothing else sets the trick record's further int that the duel update's
    // own recording waits for, so a foul would never be recorded.
    if (outcome == OUTCOME_FOUL && !HasFoulRecord())
        RecordFoul();
    return true;
}

//-----------------------------------------------------------------------------
// The duel update, the foul and the card
//-----------------------------------------------------------------------------

const ZrTackleDribblingComponent::Meeting* ZrTackleDribblingComponent::GetMeetingPoint()
{
    if (m_bActive) {
        if (m_kMeeting.m_iTackleNow == 0)
            DecideTackle();
        RunDuelUpdate();
    }
    return DuelIsSetVector(m_kMeeting.m_vDirection) ? &m_kMeeting : nullptr;
}

bool ZrTackleDribblingComponent::RunDuelUpdate()
{
    if (!DuelInAiState(m_pAttacker, AI_DOING_A_DRIBBLING) || !m_bDecided)
        return false;
    const i32 outcome = m_kMeeting.m_iOutcome;
    if (DuelIsTurning(m_pAttacker) && outcome != OUTCOME_ATTACKER_THROUGH)
        return false;
    if (m_kTrick.m_iKind == KIND_NONE)
        return false;
    if (m_abOutcome[FLAG_TRICK_SUCCEEDED] && m_kMeeting.m_iTackleType == TACKLE_SLIDE) {
        ZR_LOG_ERROR("%s", "Wrong combination!\n");
        return false;
    }
    const bool beaten = m_abOutcome[FLAG_TACKLE_BEATEN];
    const bool target = DuelIsSetVector(m_kTrick.m_vTarget);
    if ((!target && !DuelIsAnimationBusy(m_pAttacker) && m_kTrick.m_iKind != KIND_TRICK && !beaten) ||
        (outcome == OUTCOME_ATTACKER_THROUGH && !beaten && m_kTrick.m_iKind != KIND_TRICK))
        m_kTrick.m_fTime = 0.0f;
    // Nothing sets the trick record's further int but a trick's own phase: read for every duel, a tackle the
    // defender wins would never come. It holds back trick duels only.
    if (m_iDuelKind == KIND_TRICK && m_kTrick.m_iFurther == 0 && outcome != OUTCOME_ATTACKER_THROUGH)
        return false;
    const ZrVec3 d = DuelPosition(m_pDefender);
    const f32 f = DuelDot(DuelForward(m_pDefender), DuelUnit(DuelSub(m_kMeeting.m_vPosition, d)));
    if (m_abOutcome[FLAG_DEFENDER_FALLS]) {
        ZrVec3 flank;
        GetFlankPosition(flank);
        if (!(f > kCos45 && DuelLength(DuelSub(d, flank)) <= g_fTacklingDefenderfallDistancetoposThreshold))
            return false;
    }
    if (f > kCos135) {
        const bool trickTimeSet = m_kTrick.m_fTime != 0.0f && m_kTrick.m_fTime != UNSET;
        if (m_iDuelKind != KIND_TRICK || trickTimeSet)
            m_kMeeting.m_iTackleNow = 1;
        if (outcome == OUTCOME_FOUL && !HasFoulRecord())
            RecordFoul();
    }
    return true;
}

void ZrTackleDribblingComponent::RecordFoul()
{
    m_kFoul.m_vPosition = m_kMeeting.m_vPosition;
    m_kFoul.m_iCard = CARD_NONE;
    m_kFoul.m_fTime = m_kMeeting.m_fTime;
    // The attacker's tasks draw no injury yet: the foul does not injure.
    m_kFoul.m_kInjury = ZrLabel8();
    m_kFoul.m_iCard = ChooseCard(GatherCardInput());
    ++m_uFouls;
    // The foul into the action log by the defender; the officials restart from it, then the referee shows the card
    // (his showing logs it).
    ZrPlayerTasksComponent* tasks = DuelTasks(m_pDefender);
    if (tasks)
        tasks->ReportMatchAction(34, false);
    if (ZrOfficialsComponent* officials = m_pMatch ? m_pMatch->GetOfficials() : nullptr)
        officials->OnFoul(m_pDefender, m_kFoul.m_vPosition);
    if (tasks && m_kFoul.m_iCard != CARD_NONE)
        tasks->TakeCardForFoul(m_kFoul.m_iCard == CARD_YELLOW);
}

ZrTackleDribblingComponent::CardInput ZrTackleDribblingComponent::GatherCardInput() const
{
    CardInput in;
    in.m_iTackleType = m_kMeeting.m_iTackleType;
    const ZrTeamComponent* defenders = DuelTeam(m_pDefender);
    in.m_bPhaseBelowEight = !defenders || defenders->IsPhaseBelowEight();
    const ZrTeamComponent* attackers = DuelTeam(m_pAttacker);
    if (!attackers || !m_pMatch)
        return in;
    const ZrVec3 a = DuelPosition(m_pAttacker);
    const ZrVec3 f = DuelForward(m_pAttacker);
    const ZrVec3 attack = DuelUnit(attackers->GetAttackDirection());
    in.m_bHeadsToGoal = DuelDot(f, attack) > 0.0f;
    in.m_bForwardToAttack = DuelDot(f, attack) > kCos45;
    in.m_bForwardToGoal = DuelDot(f, DuelUnit(DuelSub(attackers->GetAttackedGoal(), a))) > kCos22_5;
    in.m_uPlayersTowardsGoal = CountPlayersTowardsGoal();
    // Nobody is counted on the defender's line towards goal until the match AI counts players in a run's way.
    in.m_uPlayersInWayClose = 0;
    const ZrPitchUtility* pitch = ZrPitchUtility::Instance();
    if (pitch) {
        const ZrLabel8 id = m_pMatch->GetPitchId();
        in.m_bInZoneZero = pitch->IsInZoneZero(id, attackers->GetSideFlag(), a);
        in.m_bInLowZone = pitch->IsInLowZone(attackers->GetSideFlag(), a);
        in.m_bInCentralCorridor = pitch->IsInCentralCorridor(id, a);
    }
    const ZrVec3 own = attackers->GetOwnGoal();
    const ZrVec3 goal = attackers->GetAttackedGoal();
    const ZrVec3 line = DuelSub(goal, own);
    const f32 span = DuelDot(line, line);
    in.m_bInOpposingHalf = span > 0.0f && DuelDot(DuelSub(a, own), line) / span > 0.5f;
    return in;
}

// In his way is where a shot of his would pass: inside the triangle from him to the posts of the goal he attacks. The
// fouling defender is not counted, nor the keeper: a run through on goal is one with only the keeper to beat.
u32 ZrTackleDribblingComponent::CountPlayersTowardsGoal() const
{
    const ZrTeamComponent* attackers = DuelTeam(m_pAttacker);
    const ZrTeamComponent* defenders = attackers ? attackers->GetOpponent() : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch = pitches && m_pMatch ? pitches->FindPitch(m_pMatch->GetPitchId()) : nullptr;
    if (!defenders || !pitch)
        return 0;
    const ZrVec3 a = DuelPosition(m_pAttacker);
    const ZrVec3 goal = attackers->GetAttackedGoal();
    const ZrVec3 along = DuelUnit(attackers->GetAttackDirection());
    const f32 half = 0.5f * pitch->m_afDimensions[ZrPitchInfo::GOAL_WIDTH];
    const ZrVec3 p1(goal.m_fX - along.m_fY * half, goal.m_fY + along.m_fX * half, 0.0f);
    const ZrVec3 p2(goal.m_fX + along.m_fY * half, goal.m_fY - along.m_fX * half, 0.0f);
    // The sign of the turn from u to v about the vertical.
    const auto cross = [](const ZrVec3& o, const ZrVec3& u, const ZrVec3& v) {
        return (u.m_fX - o.m_fX) * (v.m_fY - o.m_fY) - (u.m_fY - o.m_fY) * (v.m_fX - o.m_fX);
    };
    u32 count = 0;
    for (u32 i = 0; i < defenders->GetPlayerCount(); ++i) {
        const ZrPlayerEntity* player = defenders->GetPlayer(i);
        if (!player || player == m_pDefender || player->IsGoalkeeper() ||
            player->GetLine() >= ZrPlayerEntity::LINE_BENCH)
            continue;
        const ZrVec3 q = DuelPosition(player);
        const f32 c1 = cross(a, p1, q);
        const f32 c2 = cross(p1, p2, q);
        const f32 c3 = cross(p2, a, q);
        if ((c1 >= 0.0f && c2 >= 0.0f && c3 >= 0.0f) || (c1 <= 0.0f && c2 <= 0.0f && c3 <= 0.0f))
            ++count;
    }
    return count;
}

i32 ZrTackleDribblingComponent::ChooseCard(const CardInput& in)
{
    if (in.m_bPhaseBelowEight)
        return CARD_NONE;
    const bool back = in.m_iTackleType == TACKLE_BACK;
    const bool slide = in.m_iTackleType == TACKLE_SLIDE;
    if (in.m_bHeadsToGoal) {
        const bool clear = in.m_uPlayersTowardsGoal == 0;
        if (clear && (in.m_bInZoneZero || (in.m_bInLowZone && in.m_bInCentralCorridor)))
            return in.m_bForwardToAttack && in.m_bForwardToGoal && in.m_iTackleType != TACKLE_FORWARD ? CARD_RED
                                                                                                      : CARD_YELLOW;
        if (in.m_bInOpposingHalf && in.m_bInCentralCorridor && in.m_uPlayersInWayClose == 0 && (back || slide))
            return CARD_YELLOW;
    }
    const u32 roll = Roll();
    if ((slide && roll < g_uTacklingPercentageslidetackleYellowcard) ||
        (back && roll < g_uTacklingPercentagebacktackleYellowcard))
        return CARD_YELLOW;
    return CARD_NONE;
}

//-----------------------------------------------------------------------------
// The attacker's reaction
//-----------------------------------------------------------------------------

const ZrTackleDribblingComponent::Reaction& ZrTackleDribblingComponent::GetReaction()
{
    const ZrLabel8 action = DuelAction(m_pDefender);
    if (m_bActive && (action == ZrLabel8("SLIDINGTACKLE") || action == ZrLabel8("TACKLE") ||
                      action == ZrLabel8("DEFENSIVETACKLE") || action == ZrLabel8("DEFENSIVETORUNTACKLE")))
        ComputeReaction();
    return m_kReaction;
}

void ZrTackleDribblingComponent::ComputeReaction()
{
    if (m_kReaction.m_fStartTime != UNSET || !m_bDecided)
        return;
    Reaction r;
    r.m_kMovement = ZrLabel8("slowrunning");
    r.m_bFirst = false;
    r.m_bSecond = true;
    const f32 meet = m_kMeeting.m_fTime;
    r.m_fStartTime = meet - 1.5f * m_fStepLength;
    const i32 outcome = m_kMeeting.m_iOutcome;
    const bool foul = outcome == OUTCOME_FOUL;
    const bool injured = foul && !m_kFoul.m_kInjury.IsEmpty();
    const bool beatenClean = m_abOutcome[FLAG_TACKLE_BEATEN] && !m_abOutcome[FLAG_FOUL];
    const bool trickClean = m_abOutcome[FLAG_TRICK_SUCCEEDED] && !m_abOutcome[FLAG_FOUL];
    const bool attackerFalls = m_abOutcome[FLAG_ATTACKER_FALLS];
    const ZrVec3 left = DuelLeft(DuelForward(m_pAttacker));
    const bool defenderLeft = DuelDot(left, DuelSub(DuelPosition(m_pDefender), DuelPosition(m_pAttacker))) > 0.0f;
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pAttacker);
    const ZrLabel8 current = ai && ai->GetAnimationSpeedIndex() < ZrPersonAiComponent::SPEED_NONE
                                 ? ZrLabel8(ZrPlayerAiComponent::GetSpeedLabel(ai->GetAnimationSpeedIndex()))
                                 : ZrLabel8("slowrunning");
    // A fall: its injured id with the injury as object after an injuring foul.
    const auto fall = [&](const char* plain, const char* hurt, bool tackleObject) {
        if (injured) {
            r.m_kAnimation = ZrLabel8(hurt);
            r.m_kObject = m_kFoul.m_kInjury;
        } else {
            r.m_kAnimation = ZrLabel8(plain);
            r.m_kObject = tackleObject ? ZrLabel8("tackle") : ZrLabel8();
        }
    };
    const auto none = [&](f32 start) {
        r.m_kAnimation = ZrLabel8();
        r.m_kObject = ZrLabel8();
        r.m_fStartTime = start;
    };
    switch (m_kMeeting.m_iTackleType) {
    case TACKLE_FORWARD:
        if (m_iDuelKind == KIND_TRICK) {
            if (trickClean)
                none(0.0f);
            else
                fall("FALLBACKWARD", "FALLBACKWARDINJURED", true);
        } else if (beatenClean) {
            none(meet);
        } else if (m_iDuelKind == KIND_RUN) {
            if (defenderLeft)
                fall("FALLRIGHT", "FALLRIGHTINJURED", true);
            else
                fall("FALLLEFT", "FALLLEFTINJURED", true);
        } else if (attackerFalls || outcome == OUTCOME_DEFENDER_RUNS_ON || foul) {
            fall("FALLBACKWARD", "FALLBACKWARDINJURED", true);
        } else {
            r.m_kAnimation = ZrLabel8("STUMBLEBACKWARD");
        }
        break;
    case TACKLE_SIDE:
        if (m_iDuelKind == KIND_TRICK) {
            if (trickClean)
                none(0.0f);
            else
                fall("FALLBACKWARD", "FALLBACKWARDINJURED", true);
        } else if (outcome == OUTCOME_ATTACKER_THROUGH && beatenClean) {
            none(meet);
        } else if (attackerFalls && !foul) {
            r.m_kAnimation = ZrLabel8("FALLFORWARD");
        } else if (foul) {
            fall("FALLFORWARD", "FALLFORWARDINJURED", false);
        } else {
            r.m_kAnimation = ZrLabel8("STUMBLE");
            r.m_kMovement = current;
        }
        break;
    case TACKLE_BACK:
        if (outcome == OUTCOME_DEFENDER_FALLS) {
            r.m_kAnimation = ZrLabel8("OFFENSIVESTRUGGLE");
            r.m_kObject = ZrLabel8(defenderLeft ? "left" : "right");
            r.m_kMovement = current;
            r.m_bSecond = false;
            r.m_fStartTime = meet - g_fTacklingTimebeforetackleStruggle;
        } else if (outcome == OUTCOME_ATTACKER_THROUGH) {
            none(meet);
        } else if (attackerFalls || foul) {
            fall("FALLFORWARD", "FALLFORWARDINJURED", false);
        } else {
            r.m_kAnimation = ZrLabel8("STUMBLE");
            r.m_kMovement = current;
        }
        break;
    case TACKLE_SLIDE:
        if (outcome == OUTCOME_ATTACKER_THROUGH) {
            r.m_kAnimation = ZrLabel8("JUMP");
            r.m_kMovement = ZrLabel8("running");
            r.m_bSecond = false;
            r.m_fStartTime = meet - g_fTacklingTimebeforetackleJump;
        } else {
            fall("FALLFORWARD", "FALLFORWARDINJURED", false);
        }
        break;
    default:
        return;
    }
    m_kReaction = r;
}

//-----------------------------------------------------------------------------
// The ball nudges
//-----------------------------------------------------------------------------

void ZrTackleDribblingComponent::Nudge(const ZrVec3& direction, f32 force, bool successful)
{
    ZrBallEntity* ball = m_pMatch ? m_pMatch->GetBall() : nullptr;
    if (!ball || !DuelIsSetVector(direction))
        return;
    // The carrier's animation lets the ball go too: still holding it, he would take it back at his next tick.
    if (ZrPlayerAiComponent* carrier = ZrPlayerEntity::GetPlayerAiComponent(ball->GetOwnerPlayer()))
        carrier->ReleaseBall();
    ball->SetOwnerPlayer(nullptr);
    const ZrVec3 from = ball->GetTranslation();
    const ZrVec3 u = DuelUnit(ZrVec3(direction.m_fX, direction.m_fY, 0.0f));
    const ZrVec3 target(from.m_fX + u.m_fX * force, from.m_fY + u.m_fY * force, from.m_fZ);
    m_pMatch->KickBallWithTrajectory(*ball, target, ZrVec3(0.0f, 0.0f, 0.0f), force, 0.0f, false, false);
    if (!successful)
        return;
    ball->SetLastToucher(m_pDefender);
}

void ZrTackleDribblingComponent::NudgeBallSuccessful()
{
    const ZrVec3 f = m_kMeeting.m_vDirection;
    if (!DuelIsSetVector(f))
        return;
    f32 angle = 0.0f;
    const i32 type = m_kMeeting.m_iTackleType;
    if (type != TACKLE_SIDE && type != TACKLE_SLIDE) {
        const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pDefender);
        const bool right = ai && ai->GetCurrentVariantLabel() == ZrLabel8("forward_right");
        angle = right ? -0.78539816f : 0.78539816f;
        if (type == TACKLE_BACK)
            angle = -angle;
    }
    const f32 c = std::cos(angle), s = std::sin(angle);
    const ZrVec3 back(-f.m_fX, -f.m_fY, 0.0f);
    Nudge(ZrVec3(back.m_fX * c - back.m_fY * s, back.m_fX * s + back.m_fY * c, 0.0f),
          g_fTacklingBallforceoffsetNudgesuccessful, true);
}

void ZrTackleDribblingComponent::NudgeBallFoul()
{
    Nudge(m_kMeeting.m_vDirection, g_fTacklingBallforceoffsetNudgefoul, false);
}

void ZrTackleDribblingComponent::NudgeBallFall()
{
    Nudge(m_kMeeting.m_vDirection, g_fTacklingBallforceoffsetNudgefall, false);
}

void ZrTackleDribblingComponent::NudgeBallByOutcome()
{
    switch (m_kMeeting.m_iOutcome) {
    case OUTCOME_BALL_WON:
    case OUTCOME_DEFENDER_RUNS_ON:
        NudgeBallSuccessful();
        break;
    case OUTCOME_FOUL:
        NudgeBallFoul();
        break;
    case OUTCOME_DEFENDER_FALLS:
        NudgeBallFall();
        break;
    default:
        break;
    }
}

//-----------------------------------------------------------------------------
// The attacker's side: tricks, the dribbling target, the meeting point
//-----------------------------------------------------------------------------

const f32 ZrTackleDribblingComponent::CANDIDATE_ANGLES[5] = {-1.0471976f, -0.5235988f, 0.0f, 0.5235988f, 1.0471976f};

namespace
{
struct TrickPlacement
{
    const char* m_pId;
    f32 m_afSuccess[3];
    f32 m_afFailure[3];
};
// Ahead, lateral (left positive), time after the trick's start; the fifth is the training set's.
const TrickPlacement kTrickPlacements[] = {
    {"back_drag_left", {1.704f, 0.084f, 0.56f}, {1.704f, 0.084f, 0.36f}},
    {"back_drag_right", {1.704f, -0.084f, 0.56f}, {1.704f, -0.084f, 0.36f}},
    {"scissors_left", {2.875f, 0.0f, 0.88f}, {2.875f, 0.0f, 0.76f}},
    {"scissors_right", {2.875f, 0.0f, 0.88f}, {2.875f, 0.0f, 0.76f}},
    {"double_scissors_left", {3.558f, -0.435f, 1.08f}, {3.058f, 0.135f, 1.0f}},
    {"double_scissors_right", {3.558f, 0.435f, 1.08f}, {3.058f, -0.135f, 1.0f}},
    {"step_over_left", {2.609f, -0.325f, 0.48f}, {1.709f, -0.325f, 0.36f}},
    {"step_over_right", {2.609f, 0.325f, 0.48f}, {1.709f, 0.325f, 0.36f}},
    {"heel_flick_left", {0.795f, 0.146f, 0.24f}, {0.795f, 0.146f, 0.12f}},
    {"heel_flick_right", {0.795f, -0.146f, 0.24f}, {0.795f, -0.146f, 0.12f}},
};
// The match tricks by number: back drag, step over, scissors, double scissors.
const char* const kTrickIds[4][2] = {{"back_drag_left", "back_drag_right"},
                                     {"step_over_left", "step_over_right"},
                                     {"scissors_left", "scissors_right"},
                                     {"double_scissors_left", "double_scissors_right"}};

ZrVec3 DuelRotateAboutUp(const ZrVec3& v, f32 angle)
{
    const f32 c = std::cos(angle), s = std::sin(angle);
    return ZrVec3(v.m_fX * c - v.m_fY * s, v.m_fX * s + v.m_fY * c, v.m_fZ);
}

ZrVec3 DuelAdd(const ZrVec3& a, const ZrVec3& b, f32 scale = 1.0f)
{
    return ZrVec3(a.m_fX + b.m_fX * scale, a.m_fY + b.m_fY * scale, a.m_fZ + b.m_fZ * scale);
}

f32 DuelClamp01(f32 v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
} // namespace

ZrLabel8 ZrTackleDribblingComponent::TrickId(i32 trick, bool left)
{
    if (trick < 0 || trick > 3)
        return ZrLabel8();
    return ZrLabel8(kTrickIds[trick][left ? 0 : 1]);
}

bool ZrTackleDribblingComponent::GetTrickPlacement(ZrLabel8 trick, bool success, f32& ahead, f32& lateral, f32& time)
{
    for (const TrickPlacement& p : kTrickPlacements) {
        if (ZrLabel8(p.m_pId) != trick)
            continue;
        const f32* v = success ? p.m_afSuccess : p.m_afFailure;
        ahead = v[0];
        lateral = v[1];
        time = v[2];
        return true;
    }
    ahead = lateral = time = UNSET;
    return false;
}

i32 ZrTackleDribblingComponent::ChooseTrickIndex(f32 creativity, f32 d2)
{
    if (creativity - g_fTacklingUnlocktricksCreativitythreshold < -1.1920929e-07f)
        return -1;
    const f32 nearMin = g_fTacklingTackletoatrickMindistance * g_fTacklingTackletoatrickMindistance;
    const f32 nearMax = g_fTacklingTackletoatrickMaxdistance * g_fTacklingTackletoatrickMaxdistance;
    const f32 farMax = g_fTacklingTackletoatrickMaxdistanceDoublescissors *
                       g_fTacklingTackletoatrickMaxdistanceDoublescissors;
    const bool nearby = nearMin < d2 && d2 < nearMax;
    const bool far =
        creativity > g_fTacklingUnlocktricksCreativitythresholdDoublescissors && nearMin < d2 && d2 < farMax;
    i32 available[4];
    u32 count = 0;
    if (nearby)
        for (i32 t : {0, 1, 2})
            available[count++] = t;
    if (far)
        available[count++] = 3;
    if (count == 0)
        return -1;
    return available[NextRandom() % count];
}

void ZrTackleDribblingComponent::ChooseTrick()
{
    if (!m_pAttacker || !m_pDefender)
        return;
    const ZrVec3 a = DuelPosition(m_pAttacker);
    const ZrVec3 d = DuelPosition(m_pDefender);
    const ZrVec3 ad = DuelSub(a, d);
    const i32 trick = ChooseTrickIndex(DuelSkill(m_pAttacker, 12), DuelDot(ad, ad));
    if (trick < 0)
        return;
    const bool left = DuelDot(DuelLeft(DuelForward(m_pAttacker)), ad) >= 0.0f;
    m_kTrick.m_kTrick = TrickId(trick, left);
}

bool ZrTackleDribblingComponent::CanPlayTrick() const
{
    if (m_kTrick.m_kTrick.IsEmpty() || !m_pAttacker || !m_pDefender || DuelIsTurning(m_pAttacker))
        return false;
    const ZrVec3 v = DuelDribblingDirection(m_pAttacker);
    const ZrVec3 x = DuelAdd(DuelPosition(m_pAttacker), v);
    return DuelDot(v, DuelUnit(DuelSub(x, DuelPosition(m_pDefender)))) < kCos135;
}

bool ZrTackleDribblingComponent::IsHeadOn() const
{
    const i32 type = m_kMeeting.m_iTackleType;
    if (!DuelIsSetVector(m_kTrick.m_vTarget) || type == TACKLE_BACK || type == TACKLE_SLIDE || !m_pDefender)
        return false;
    const ZrVec3 u = DuelUnit(DuelSub(DuelPosition(m_pAttacker), DuelPosition(m_pDefender)));
    const f32 limit = std::cos(0.29452431f);
    return DuelDot(DuelForward(m_pDefender), u) > limit && DuelDot(DuelForward(m_pAttacker), u) < -limit;
}

void ZrTackleDribblingComponent::EstimateMeetingPoint(f32 t)
{
    if (!m_pAttacker)
        return;
    const ZrVec3 a = DuelPosition(m_pAttacker);
    const ZrVec3 fa = DuelForward(m_pAttacker);
    const ZrVec3 v = DuelDribblingDirection(m_pAttacker);
    m_kMeeting.m_vDirection = fa;
    f32 w = 1.0f;
    if (m_abOutcome[FLAG_FOUL]) {
        w = g_fTacklingWeighteddistanceplayerballFouldistance;
    } else if (m_abOutcome[FLAG_DEFENDER_FALLS]) {
        w = g_fTacklingWeighteddistanceplayerballDeffalldistance;
    } else if (m_abOutcome[FLAG_TACKLE_BEATEN]) {
        const ZrVec3 left = DuelLeft(fa);
        const bool apart = (DuelDot(left, DuelSub(DuelPosition(m_pDefender), a)) < 0.0f) != (DuelDot(left, v) < 0.0f);
        w = DuelIsTurning(m_pAttacker) && apart ? g_fTacklingWeighteddistanceplayerballTacklemisseddistanceAttackerturn
                                            : g_fTacklingWeighteddistanceplayerballTacklemisseddistance;
    }
    f32 b = 0.0f;
    if (t > g_fTacklingWeighteddistanceplayerballMinlookaheadforestimation) {
        b = m_iDuelKind == KIND_SLOW_RUN ? g_fTacklingAveragedistanceplayerballSlowrun
                                         : g_fTacklingAveragedistanceplayerballRun;
    } else {
        const ZrBallEntity* ball = m_pMatch ? m_pMatch->GetBall() : nullptr;
        b = ball ? DuelLength(DuelSub(ball->GetTranslation(), a)) : 0.0f;
    }
    const f32 lookahead = std::isnan(t) ? 0.0f : t;
    const bool headOn = IsHeadOn();
    const ZrVec3 r = m_abOutcome[FLAG_TACKLE_BEATEN] && m_kTrick.m_fTime < m_fNow + 0.5f * m_fStepLength ? fa : v;
    if (m_iDuelKind == KIND_TRICK) {
        const bool success = m_abOutcome[FLAG_TRICK_SUCCEEDED] && !m_abOutcome[FLAG_FOUL];
        f32 ahead = 0.0f, lateral = 0.0f, time = 0.0f;
        if (!GetTrickPlacement(m_kTrick.m_kTrick, success, ahead, lateral, time))
            return;
        const ZrVec3 offset = DuelAdd(ZrVec3(fa.m_fX * ahead, fa.m_fY * ahead, 0.0f), DuelLeft(fa), lateral);
        const bool playing = DuelAction(m_pAttacker) == ZrLabel8("DRIBBLINGTRICK") && DuelIsSetVector(m_kTrick.m_vTarget);
        m_kMeeting.m_vPosition = DuelAdd(playing ? m_kTrick.m_vTarget : a, offset);
        m_kMeeting.m_fTime = time;
        return;
    }
    if (headOn) {
        ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pAttacker);
        const f32 angle = ai ? ai->GetSignedAngleToPoint(m_kTrick.m_vTarget) : 0.0f;
        m_kMeeting.m_vPosition = DuelAdd(DuelAdd(a, fa), DuelRotateAboutUp(fa, angle));
    } else {
        // The gait's speed: slow run 1, run 2, as the tasks' animation speeds.
        const f32 s = m_iDuelKind == KIND_SLOW_RUN ? 1.0f : 2.0f;
        m_kMeeting.m_vPosition = DuelAdd(DuelAdd(a, r, w * b), r, s * lookahead);
    }
    m_kMeeting.m_fTime = m_fNow + lookahead;
    if (!m_abOutcome[FLAG_TACKLE_BEATEN])
        m_kTrick.m_fTime = UNSET;
    else if (DuelIsSetVector(m_kTrick.m_vTarget) && headOn)
        m_kTrick.m_fTime = m_kMeeting.m_fTime - g_fTacklingTimebeforetackleAttackerstartturn;
    else
        m_kTrick.m_fTime = 0.0f;
}

bool ZrTackleDribblingComponent::ChooseDribblingTargetFrom(const ZrVec3& a, const ZrVec3* defender,
                                                           const Candidate (&candidates)[5], const ZrVec3& goal,
                                                           const ZrVec3& attackDirection, bool attackGoalOrder)
{
    const f32 goalWeight =
        attackGoalOrder ? g_fTacklingScoreweightDirtogoalAttackgoal : g_fTacklingScoreweightDirtogoal;
    const f32 markerWeight =
        attackGoalOrder ? g_fTacklingScoreweightDirtomarkerAttackgoal : g_fTacklingScoreweightDirtomarker;
    f32 best = -UNSET;
    i32 winner = -1;
    const ZrVec3 toGoalUnit = DuelUnit(DuelSub(goal, a));
    const ZrVec3 toMarkerUnit = defender ? DuelUnit(DuelSub(*defender, a)) : ZrVec3(0.0f, 0.0f, 0.0f);
    for (i32 i = 0; i < 5; ++i) {
        const Candidate& c = candidates[i];
        f32 score = -UNSET;
        if (!c.m_bOffPitch) {
            const f32 toGoal = DuelClamp01(DuelDot(c.m_vDirection, toGoalUnit));
            const f32 toEnd = DuelClamp01(DuelDot(c.m_vDirection, attackDirection));
            const f32 away = defender ? DuelClamp01(1.0f - DuelDot(c.m_vDirection, toMarkerUnit)) : 1.0f;
            const f32 free = c.m_bOpponentNear ? 0.0f : 1.0f;
            score = goalWeight * toGoal + g_fTacklingScoreweightDirtoendline * toEnd + markerWeight * away +
                    g_fTacklingScoreweightOtheropponents * free;
        }
        if (winner < 0 || score > best) {
            best = score;
            winner = i;
        }
    }
    if (best == -UNSET)
        return false;
    m_kTrick.m_vTarget = DuelAdd(a, candidates[winner].m_vDirection, 20.0f);
    return true;
}

bool ZrTackleDribblingComponent::ChooseDribblingTarget()
{
    if (!m_pAttacker || !m_pMatch)
        return false;
    const ZrVec3 a = DuelPosition(m_pAttacker);
    const ZrVec3 v = DuelDribblingDirection(m_pAttacker);
    const ZrPitchUtility* pitch = ZrPitchUtility::Instance();
    const ZrPlayerTasksComponent* tasks = DuelTasks(m_pAttacker);
    // The five turns' sines and cosines, once.
    static const struct Turns
    {
        f32 m_afCos[5];
        f32 m_afSin[5];
        Turns()
        {
            for (u32 i = 0; i < 5; ++i) {
                m_afCos[i] = std::cos(CANDIDATE_ANGLES[i]);
                m_afSin[i] = std::sin(CANDIDATE_ANGLES[i]);
            }
        }
    } s_kTurns;
    Candidate candidates[5];
    for (u32 i = 0; i < 5; ++i) {
        Candidate& c = candidates[i];
        const f32 co = s_kTurns.m_afCos[i], si = s_kTurns.m_afSin[i];
        c.m_vDirection = ZrVec3(v.m_fX * co - v.m_fY * si, v.m_fX * si + v.m_fY * co, v.m_fZ);
        const ZrVec3 q = DuelAdd(a, c.m_vDirection, g_fTacklingDribblingtargetDistanceoffpitchcheck);
        c.m_bOffPitch = !pitch || !pitch->IsInsidePitch(m_pMatch->GetPitchId(), q, 0.0f);
        const ZrVec3 point = DuelAdd(a, c.m_vDirection, g_fTacklingDribblingtargetDistance);
        c.m_bOpponentNear =
            !c.m_bOffPitch && tasks && tasks->IsOpponentNearPoint(point, g_fTacklingDribblingtargetDistance);
    }
    const ZrTeamComponent* team = DuelTeam(m_pAttacker);
    const ZrVec3 goal = team ? team->GetAttackedGoal() : ZrVec3(0.0f, 0.0f, 0.0f);
    const ZrVec3 d = DuelPosition(m_pDefender);
    return ChooseDribblingTargetFrom(a, m_pDefender ? &d : nullptr, candidates, goal,
                                     DuelUnit(DuelAttackDirection(m_pAttacker)), tasks && tasks->HasAttackGoalOrder());
}

const ZrTackleDribblingComponent::Trick* ZrTackleDribblingComponent::GetTrickRecord()
{
    if (m_bActive)
        CheckDribble();
    return m_kTrick.m_iKind != KIND_NONE ? &m_kTrick : nullptr;
}

bool ZrTackleDribblingComponent::CheckDribble()
{
    if (!DuelInAiState(m_pAttacker, AI_DOING_A_DRIBBLING))
        return false;
    const bool beaten = m_abOutcome[FLAG_TACKLE_BEATEN];
    if (DuelAction(m_pAttacker) == ZrLabel8("DRIBBLINGTRICK") || (DuelIsSetVector(m_kTrick.m_vTarget) && beaten))
        return true;
    const bool turning = DuelIsTurning(m_pAttacker);
    if (m_kTrick.m_fTime != UNSET) {
        if (!beaten || (turning && m_kTrick.m_iFurther == 0))
            return true;
    } else if (beaten && turning && m_kTrick.m_iFurther == 0) {
        return true;
    }
    m_kTrick.m_fTime = UNSET;
    m_kTrick.m_iKind = m_iDuelKind;
    const ZrVec3 v = DuelDribblingDirection(m_pAttacker);
    const ZrVec3 x = DuelAdd(DuelPosition(m_pAttacker), v);
    const ZrVec3 toX = DuelSub(x, DuelPosition(m_pDefender));
    const f32 dist = DuelLength(toX);
    if (DuelDot(v, DuelUnit(toX)) < 0.0f) {
        if (m_iDuelKind == KIND_TRICK) {
            if (g_fTacklingMindistancetodefenderTrick < dist && dist < g_fTacklingMaxdistancetodefenderTrick)
                m_kTrick.m_fTime = 0.0f;
            else
                return true;
        } else {
            const f32 top = m_iDuelKind == KIND_SLOW_RUN ? g_fTacklingMaxdistancetodefenderNotrickSlowrun
                                                         : g_fTacklingMaxdistancetodefenderNotrickRun;
            if (!(g_fTacklingMindistancetodefenderNotrick < dist && dist < top))
                return true;
            m_kTrick.m_fTime = UNSET;
            if (beaten && !m_abOutcome[FLAG_FOUL] && !ChooseDribblingTarget()) {
                EndDuel();
                return false;
            }
        }
    } else {
        m_kTrick.m_fTime = UNSET;
    }
    m_kTrick.m_iFurther = 0;
    return true;
}

bool ZrTackleDribblingComponent::IsOkToTakeOver()
{
    if (!m_pAttacker || !m_pDefender)
        return false;
    ChooseTrick();
    if (!CanPlayTrick())
        return false;
    // The match AI's clear-path count is not built: nobody is counted in the way.
    const u32 inWay = 0;
    return inWay < 2;
}

bool ZrTackleDribblingComponent::GetBlockShotTarget(ZrVec3& out) const
{
    if (!m_pAttacker || !m_pDefender)
        return false;
    const ZrVec3 a = DuelPosition(m_pAttacker);
    const ZrVec3 fa = DuelForward(m_pAttacker);
    const ZrTeamComponent* team = DuelTeam(m_pAttacker);
    const ZrVec3 g = DuelUnit(DuelSub(team ? team->GetAttackedGoal() : a, a));
    const ZrVec3 t =
        DuelAdd(DuelAdd(a, fa, g_fTacklingBlockshottargetForwardoffset), g, g_fTacklingBlockshottargetGoaldiroffset);
    const ZrVec3 d = DuelPosition(m_pDefender);
    // The defender's way to the point crosses the attacker's step: no block.
    ZrVec3 crossing;
    if (ZrMatchQueries::IntersectSegments(t, d, a, DuelAdd(a, fa), crossing))
        return false;
    const ZrVec3 to = DuelSub(t, d);
    const f32 dist = DuelLength(to);
    const ZrVec3 fd = DuelForward(m_pDefender);
    if (DuelDot(fd, DuelUnit(to)) > kCos45 && DuelDot(fa, fd) > kCos135 && g_fTacklingBlockshottargetMindistance < dist &&
        dist < g_fTacklingBlockshottargetMaxdistance) {
        out = t;
        return true;
    }
    return false;
}

bool ZrTackleDribblingComponent::GetFlankPosition(ZrVec3& out) const
{
    if (!m_pAttacker)
        return false;
    const ZrVec3 a = DuelPosition(m_pAttacker);
    const ZrVec3 fa = DuelForward(m_pAttacker);
    const ZrVec3 left = DuelLeft(fa);
    const f32 s = m_pDefender && DuelDot(left, DuelSub(DuelPosition(m_pDefender), a)) < 0.0f ? -1.0f : 1.0f;
    out = DuelAdd(DuelAdd(a, fa, g_fTacklingRelativepostoflankopponentForward), left,
              s * g_fTacklingRelativepostoflankopponentSide);
    return true;
}
