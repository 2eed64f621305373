// ZrMatchManager: the two match instances, the start of a match on the level's activity and the end of a match,
// which hands the day back to the level's phase director.
#include "match/ZrMatchManager.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "club/season/ZrSimulationComponent.h"
#include "core/ZrLogger.h"
#include "data/ZrDivisionData.h"
#include "data/ZrMatchTypes.h"
#include "data/ZrUserSquadData.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchNames.h"
#include "match/ZrTeamComponent.h"
#include "ai/ZrDirector.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "season/ZrDivision.h"
#include "season/ZrDivisionManager.h"
#include "season/simulation/ZrMatchSimulator.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchManager, "ZrMatchManager", ZrComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchManager, 6, nullptr)

ZrMatchManager::ZrMatchManager()
{
    SetName(ZrString8("MatchManager"));
}

ZrMatchManager::~ZrMatchManager()
{
    if (m_bSubscribed) {
        if (ZrEventsManager* events = ZrEventsManager::Instance())
            events->Unsubscribe(&g_kEventGameEndOfMatch, ZrEventDelegate{this, &OnEndOfMatch});
    }
}

bool ZrMatchManager::OnTargetAttach()
{
    if (!ZrComponent::OnTargetAttach())
        return false;
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (events && !m_bSubscribed) {
        events->Subscribe(&g_kEventGameEndOfMatch, ZrEventDelegate{this, &OnEndOfMatch});
        m_bSubscribed = true;
    }
    return true;
}

bool ZrMatchManager::OnTargetDetach(bool bulk)
{
    const bool detached = ZrComponent::OnTargetDetach(bulk);
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (events && m_bSubscribed) {
        events->Unsubscribe(&g_kEventGameEndOfMatch, ZrEventDelegate{this, &OnEndOfMatch});
        // The delegate names this object, which may go before the next dispatch.
        events->ApplyPendingSubscriptions();
        m_bSubscribed = false;
    }
    return detached;
}

ZrMatchActivity* ZrMatchManager::GetMatchActivity(u32 index) const
{
    return index < INSTANCE_COUNT ? m_akInstances[index].m_kActivity.Get() : nullptr;
}

ZrPlayerEntity* ZrMatchManager::GetPlayer(u32 index, u32 team, u32 n) const
{
    ZrMatchActivity* activity = GetMatchActivity(index);
    if (!activity || team > 1)
        return nullptr;
    const std::vector<ZrRefPtr<ZrPlayerEntity>>& players = activity->GetTeam(team).m_kPlayers;
    return n < players.size() ? players[n].Get() : nullptr;
}

ZrBallEntity* ZrMatchManager::GetBall(u32 index) const
{
    ZrMatchActivity* activity = GetMatchActivity(index);
    return activity ? activity->GetBall() : nullptr;
}

bool ZrMatchManager::IsInstanceSetUp(u32 index) const
{
    return index < INSTANCE_COUNT && m_akInstances[index].m_kSetup && m_akInstances[index].m_kActivity;
}

bool ZrMatchManager::StartMatch(ZrMatchSetup* setup)
{
    if (!setup)
        return false;
    MatchInstance& instance = m_akInstances[setup->m_uWord2 & 1];
    instance.m_kSetup = setup;
    const bool hasDate = !(setup->GetDate() == ZrDate());
    ZrTimeManagementComponent* time = ZrTimeManagementComponent::FindInLevel(m_pLevel);
    if (ZrGameTimer* timer = time ? time->GetGameTimer() : nullptr; timer && hasDate) {
        if (!setup->GetMatch())
            timer->SetStartDate(setup->GetDate());
        timer->SetDate(setup->GetDate());
    }
    ZrMatchActivity* activity = nullptr;
    if (m_pLevel) {
        m_pLevel->GetActivities().ForEachLive([&activity](ZrObject* object) {
            if (!activity && ZrRttiClass::IsKindOf(object->GetRtti(), ZrMatchActivity::GetStaticRtti()))
                activity = static_cast<ZrMatchActivity*>(object);
        });
    }
    instance.m_kActivity = activity;
    return activity != nullptr;
}

bool ZrMatchManager::SetUpTeams(ZrMatchSetup* setup)
{
    if (!setup)
        return false;
    const u32 index = setup->m_uWord2 & 1;
    if (!IsInstanceSetUp(index))
        return false;
    PrepareInstance(index);
    CreateTeams(*setup, *m_akInstances[index].m_kActivity);
    m_akInstances[index].m_bRunning = true;
    return true;
}

void ZrMatchManager::CreateTeams(ZrMatchSetup& setup, ZrMatchActivity& activity)
{
    // Players are updated in the order they were made, the home side first.
    u32 order = 0;
    for (u32 side = 0; side < 2; ++side) {
        // Each side's team component, made once per activity, holds the side's squad and line-up.
        ZrTeamComponent* team = ZrTeamComponent::FindInActivity(&activity, side);
        if (!team) {
            ZrRefPtr<ZrTeamComponent> made(new ZrTeamComponent(side));
            if (!activity.AttachComponent(made.Get()))
                ZR_LOG_ERROR("ZrMatchManager: the team of side %u could not join the match activity\n", side);
            team = ZrTeamComponent::FindInActivity(&activity, side);
        }
        if (team)
            team->SetSquad(setup.GetSide(side));
        std::vector<ZrRefPtr<ZrPlayerEntity>>& players = activity.GetTeam(side).m_kPlayers;
        if (!players.empty())
            continue;
        for (const ZrMatchLineUpEntry& entry : setup.GetSide(side).m_vEntries) {
            ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
            player->SetPlayerRecord(entry.m_pkPlayer);
            // The match reads the position's kind as the role; its line follows from it.
            player->SetRole(u32(entry.m_iKind));
            player->SetTeam(side);
            player->SetMatchState(entry.m_iKind == i32(ZrMatchTypes::SUB) ? ZrPlayerEntity::BENCH_STATE : 0);
            // He joins the activity, which updates him and records him for a replay, and then his team.
            if (!activity.AttachPlayer(player.Get(), order++))
                ZR_LOG_ERROR("ZrMatchManager: a player of side %u could not join the match activity\n", side);
            activity.AddPlayerToTeam(player.Get(), side);
        }
    }
    // The ball joins the activity on the stadium's pitch; without the pitch record it stays a bare ball.
    if (!activity.GetBall() && !activity.InitializeMatch(ZrPitchNames::g_kLabelBigPitch, false, setup.GetMatch() != 0))
        activity.SetBall(ZrRefPtr<ZrBallEntity>(new ZrBallEntity()).Get());
    // The entrance and both benches' seats from the stadium's level.
    activity.InitStadiumPositions();
}

void ZrMatchManager::PrepareInstance(u32 index)
{
    if (index >= INSTANCE_COUNT || m_akInstances[index].m_bPrepared)
        return;
    // The squads' match preparation comes with the match's teams.
    m_akInstances[index].m_bPrepared = true;
}

bool ZrMatchManager::ReleaseInstance(u32 index)
{
    if (index >= INSTANCE_COUNT)
        return false;
    MatchInstance& instance = m_akInstances[index];
    ZrRefPtr<ZrMatchActivity> activity = instance.m_kActivity;
    instance.m_kActivity = nullptr;
    instance.m_bRunning = false;
    instance.m_bPrepared = false;
    if (activity && activity->GetLevel())
        return activity->GetLevel()->DetachActivity(activity.Get());
    return true;
}

ZrMatchManager::MatchInstance* ZrMatchManager::FindInstance(const ZrMatchActivity* activity)
{
    for (MatchInstance& instance : m_akInstances) {
        if (activity && instance.m_kActivity.Get() == activity)
            return &instance;
    }
    ZR_LOG_ERROR("%s", "Match Activity doesn't match the match manager instances");
    return nullptr;
}

void ZrMatchManager::PlaceUserSquadInLeague()
{
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    ZrSimulationComponent* simulation =
        m_pLevel ? static_cast<ZrSimulationComponent*>(
                       m_pLevel->GetComponentByRtti(ZrSimulationComponent::GetStaticRtti()))
                 : nullptr;
    ZrDivisionData division;
    if (user.IsNull() || !simulation || !simulation->GetCompetitionManager() ||
        !user.GetSquad().GetDivisionOfLastMatch(&division))
        return;
    ZrDivision* held = simulation->GetCompetitionManager()->FindDivision(division.GetRow());
    if (held && held->GetMatchSimulator())
        user.SetGroupPosition(division, held->GetMatchSimulator()->GetSquadPosition(held, user.GetSquad()));
}

void ZrMatchManager::EndOfMatch(ZrMatchActivity* activity, u32 skipped)
{
    MatchInstance* instance = FindInstance(activity);
    if (instance && skipped == 0 && instance->m_kSetup && instance->m_kSetup->GetMatch())
        PlaceUserSquadInLeague();
    if (instance)
        instance->m_bRunning = false;
    if (IsInstanceRunning(0) || IsInstanceRunning(1))
        return;
    ZrDirector* phases =
        m_pLevel ? static_cast<ZrDirector*>(m_pLevel->GetComponentByName(ZrString8("PhaseDirector"))) : nullptr;
    if (!phases) {
        ZR_LOG_ERROR("%s", "ZrMatchManager: the level has no phase director to end the day\n");
        return;
    }
    ++m_uEndedDays;
    phases->EndDay();
}

void ZrMatchManager::OnEndOfMatch(void* object, const ZrEventMessage& message)
{
    // The data is seen as its most-derived class: only a match activity is taken.
    const bool isActivity = message.m_kData.GetType() == ZrMatchActivity::GetStaticRtti();
    ZrMatchActivity* activity = isActivity ? static_cast<ZrMatchActivity*>(message.GetData()) : nullptr;
    static_cast<ZrMatchManager*>(object)->EndOfMatch(activity, message.GetParameter());
}
