// ZrBallInteractionComponent: the requests' refresh, the first player, the team-mates' release and the contest of the
// two teams' first players.
#include "match/players/ZrBallInteractionComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrRandomizer.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchManagerSettings.h"
#include "match/ZrMatchNames.h"
#include "match/ZrMatchPlayerSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrUpdateContext.h"

#include <cfloat>
#include <cmath>

using namespace ZrMatchPlayerStates;

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBallInteractionComponent, "ZrBallInteractionComponent", ZrActivityComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrBallInteractionComponent, 6, nullptr)

namespace
{
constexpr f32 kInteractionEpsilon = 1.1920929e-07f;

bool InteractionIsSetPoint(const ZrVec3& v)
{
    return !(v.m_fX == FLT_MAX && v.m_fY == FLT_MAX && v.m_fZ == FLT_MAX);
}

f32 InteractionSquaredDistance(const ZrVec3& a, const ZrVec3& b)
{
    const f32 dx = a.m_fX - b.m_fX, dy = a.m_fY - b.m_fY, dz = a.m_fZ - b.m_fZ;
    return dx * dx + dy * dy + dz * dz;
}

const char* InteractionName(u32 side)
{
    return (side & 1) == 0 ? "HomeBallInteraction" : "AwayBallInteraction";
}

// The nine states in which a player plays a free ball.
bool InteractionIsBallState(const ZrFsmStateBase* state)
{
    for (const EAiState s : {AI_WAITING_THE_BALL, AI_GOING_TO_TAKE_THE_BALL,
                             AI_GOING_TO_TAKE_THE_BALL_AND_STOP_MOVEMENT, AI_HOOKING_THE_BALL,
                             AI_WAITING_THE_BALL_AND_PASSING_IT, AI_PASSING_THE_BALL,
                             AI_WAITING_THE_BALL_AND_DOING_A_SHOT, AI_DOING_A_SHOT, AI_HITTING_THE_BALL})
        if (state == &Ai(s))
            return true;
    return false;
}

bool InteractionIsInTask(const ZrPlayerEntity* player, ETaskState task)
{
    const ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
    return tasks && tasks->IsInFsmState(Task(task));
}

bool InteractionIsAnimationBusy(const ZrPlayerEntity* player)
{
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(player);
    return ai && (ai->IsCurrentStateLocked() || ai->IsContactAnimationRunning(true, false) ||
                  ai->IsContactAnimationRunning(false, false));
}
} // namespace

ZrBallInteractionComponent::ZrBallInteractionComponent() : m_kUpdateGate(g_fMatchUpdatesPerSecond) {}

ZrBallInteractionComponent::~ZrBallInteractionComponent() = default;

ZrBallInteractionComponent* ZrBallInteractionComponent::FindInActivity(const ZrComponentsTarget* activity,
                                                                       const ZrTeamComponent* team)
{
    if (!activity || !team)
        return nullptr;
    ZrComponent* component = activity->GetComponentByName(ZrString8(InteractionName(team->GetSide())));
    return component && ZrRttiClass::IsKindOf(component->GetRtti(), GetStaticRtti())
               ? static_cast<ZrBallInteractionComponent*>(component)
               : nullptr;
}

ZrBallInteractionComponent* ZrBallInteractionComponent::GetOpposingComponent() const
{
    const ZrComponentsTarget* activity = GetOwner();
    return FindInActivity(activity, m_pOpposingTeam);
}

void ZrBallInteractionComponent::SetTeams(ZrTeamComponent* own, ZrTeamComponent* opposing)
{
    m_pOwnTeam = own;
    m_pOpposingTeam = opposing;
    if (own)
        SetName(ZrString8(InteractionName(own->GetSide())));
}

ZrBallInteractionRequest* ZrBallInteractionComponent::FindRequest(const ZrPlayerEntity* player)
{
    for (ZrBallInteractionRequest& request : m_kRequests)
        if (request.m_pPlayer == player)
            return &request;
    return nullptr;
}

bool ZrBallInteractionComponent::RequestInteraction(ZrPlayerEntity* player)
{
    if (!player)
        return false;
    ZrBallInteractionRequest* request = FindRequest(player);
    if (!request) {
        ZrBallInteractionRequest made;
        made.m_pPlayer = player;
        m_kRequests.push_back(made);
        return true;
    }
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(player);
    if (!InteractionIsSetPoint(request->m_kContact.m_vContactPoint) || !ai || !ai->HasReachableContact())
        return true;
    return request->m_bFirst;
}

const ZrBallInteractionRequest* ZrBallInteractionComponent::GetFirstRequest() const
{
    for (const ZrBallInteractionRequest& request : m_kRequests)
        if (InteractionIsSetPoint(request.m_kContact.m_vContactPoint) &&
            (request.m_bFirst || m_kRequests.size() == 1))
            return &request;
    return nullptr;
}

bool ZrBallInteractionComponent::IsFirstOnBallBy(f32 margin) const
{
    const ZrBallInteractionRequest* ours = GetFirstRequest();
    if (!ours)
        return false;
    const ZrBallInteractionComponent* opposing = GetOpposingComponent();
    const ZrBallInteractionRequest* theirs = opposing ? opposing->GetFirstRequest() : nullptr;
    if (!theirs)
        return true;
    return (ours->m_kContact.m_fContactTime + margin) - theirs->m_kContact.m_fContactTime <= -kInteractionEpsilon;
}

bool ZrBallInteractionComponent::IsEvidentlyArrivingBeforeKeeper() const
{
    return IsArrivingBeforeKeeperBy(g_fGameMatchPlayerevidentlyarrivingfirstTimethreshold);
}

bool ZrBallInteractionComponent::IsArrivingBeforeKeeperBy(f32 margin) const
{
    const ZrPlayerEntity* keeper = m_pOpposingTeam ? m_pOpposingTeam->GetGoalkeeper() : nullptr;
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(keeper);
    ZrBallContact contact;
    if (!ai || !ai->GetBallContact(contact) || InteractionIsInTask(keeper, TASK_IS_IN_GOAL))
        return false;
    const ZrBallInteractionRequest* ours = GetFirstRequest();
    if (!ours)
        return true;
    return ours->m_kContact.m_fContactTime + margin - contact.m_fContactTime < -kInteractionEpsilon;
}

f32 ZrBallInteractionComponent::GetActivityTime() const
{
    return m_fOwnTime;
}

void ZrBallInteractionComponent::Update(ZrUpdateContext& context)
{
    if (!m_kUpdateGate.Tick(context.GetUpdateTimeDelta()))
        return;
    m_fOwnTime = context.GetUpdateTime();
    RunPass(m_fOwnTime);
}

void ZrBallInteractionComponent::RunPass(f32 now)
{
    m_fOwnTime = now;
    ++m_uPasses;
    const ZrMatchActivity* match = m_pOwnTeam ? m_pOwnTeam->Match() : nullptr;
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    const bool kicked = ball && ball->GetState() == ZrBallEntity::STATE_KICKED;
    // 1. The refresh: a request of a state just begun is left alone; one out of the ball states goes.
    for (size_t i = 0; i < m_kRequests.size();) {
        ZrBallInteractionRequest& request = m_kRequests[i];
        ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(request.m_pPlayer);
        const ZrFsmStateBase* state = ai ? ai->GetCurrentFsmState() : nullptr;
        const bool away = InteractionIsInTask(request.m_pPlayer, TASK_AWAY_FROM_THE_BALL);
        const f32 elapsed = ai ? now - ai->GetTimeEntered() : FLT_MAX;
        if (elapsed < g_fGameMatchInteractionrequestTimeafterstatestart &&
            state != &Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION) && !away) {
            ++i;
            continue;
        }
        if (!InteractionIsBallState(state) || away) {
            m_kRequests.erase(m_kRequests.begin() + i);
            continue;
        }
        if (!InteractionIsSetPoint(request.m_kContact.m_vContactPoint) && !kicked && ai->IsContactPending() &&
            !InteractionIsAnimationBusy(request.m_pPlayer))
            request.m_kContact = ai->GetContactPlan();
        if (InteractionIsSetPoint(request.m_kContact.m_vContactPoint) && ai->GetContactPlan() != request.m_kContact)
            request.m_kContact = ai->GetContactPlan();
        request.m_bFirst = false;
        ++i;
    }
    // 2. The first: the earliest contact still to come; the earlier request on a tie.
    ZrBallInteractionRequest* first = nullptr;
    for (ZrBallInteractionRequest& request : m_kRequests) {
        if (!InteractionIsSetPoint(request.m_kContact.m_vContactPoint) || !(request.m_kContact.m_fContactTime > now))
            continue;
        if (!first || request.m_kContact.m_fContactTime < first->m_kContact.m_fContactTime)
            first = &request;
    }
    if (first)
        first->m_bFirst = true;
    // 3. The team-mates behind him are released.
    if (m_kRequests.size() > 1) {
        const ZrBallInteractionRequest* leader = GetFirstRequest();
        ZrPlayerEntity* leaderPlayer = leader ? leader->m_pPlayer : nullptr;
        // The calls may change the players' states, not this list.
        const std::vector<ZrBallInteractionRequest> requests = m_kRequests;
        for (const ZrBallInteractionRequest& request : requests) {
            const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(request.m_pPlayer);
            if (request.m_bFirst || !InteractionIsSetPoint(request.m_kContact.m_vContactPoint) ||
                !(request.m_kContact.m_fContactTime > now) || !ai || !InteractionIsBallState(ai->GetCurrentFsmState()))
                continue;
            if (ZrPlayerTasksComponent* tasks = request.m_pPlayer->GetTasksComponent())
                tasks->OnOtherPlayerFirst(leaderPlayer);
        }
    }
    ContestFirstPlayers(now);
}

void ZrBallInteractionComponent::ContestFirstPlayers(f32 now)
{
    (void)now;
    const ZrBallInteractionComponent* opposing = GetOpposingComponent();
    const ZrBallInteractionRequest* a = GetFirstRequest();
    const ZrBallInteractionRequest* b = opposing ? opposing->GetFirstRequest() : nullptr;
    if (!a || !b)
        return;
    ZrPlayerEntity* pa = a->m_pPlayer;
    ZrPlayerEntity* pb = b->m_pPlayer;
    const ZrPlayerAiComponent* aiA = ZrPlayerEntity::GetPlayerAiComponent(pa);
    const ZrPlayerAiComponent* aiB = ZrPlayerEntity::GetPlayerAiComponent(pb);
    ZrBallContact ca, cb;
    if (!aiA || !aiB || !aiA->GetBallContact(ca) || !aiB->GetBallContact(cb))
        return;
    for (const ZrPlayerEntity* p : {pa, pb})
        if (InteractionIsInTask(p, TASK_MISS_THE_BALL) || InteractionIsInTask(p, TASK_COVER_INTERCEPT_POINT))
            return;
    if (!InteractionIsInTask(pa, TASK_CLEAR) || !InteractionIsInTask(pb, TASK_CLEAR))
        return;
    const f32 limit = g_fGameMatchSurrendplayerMaxsqdistanceIntpoint;
    const bool meet = InteractionSquaredDistance(ca.m_vStandPoint, cb.m_vStandPoint) < limit ||
                      (InteractionSquaredDistance(ca.m_vContactPoint, cb.m_vContactPoint) < limit &&
                       std::fabs(ca.m_fContactTime - cb.m_fContactTime) < 0.02f);
    if (!meet)
        return;
    const bool header = ca.m_uGroupLabel == ZrLabel8("head") || ca.m_uGroupLabel == ZrLabel8("jump_head");
    const u32 skill = header ? 4u : 14u;
    ZrRandUint random;
    random.SetSeed(g_kRandomizerMatch.Draw());
    const u32 bonus = g_uGameMatchSurrendplayerRandombonusonskills;
    const auto score = [&](const ZrPlayerEntity* p) {
        const u32 draw = random.Next();
        return p->GetAttributePercent(0) + p->GetAttributePercent(skill) + f32(bonus ? draw % bonus : 0u);
    };
    const f32 scoreA = score(pa);
    const f32 scoreB = score(pb);
    if (scoreA > scoreB) {
        if (ZrPlayerTasksComponent* tasks = pb->GetTasksComponent())
            tasks->OnBallContestLost(ca.m_fContactTime);
    } else if (ZrPlayerTasksComponent* tasks = pa->GetTasksComponent()) {
        tasks->OnBallContestLost(cb.m_fContactTime);
    }
}
