// ZrTeamComponent: a side's line-up as its starting and bench players and its slot roles, its ends and possession.
#include "match/ZrTeamComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchManagerSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrUpdateContext.h"

namespace
{
// Components are neither assigned nor copied.
constexpr u16 TEAM_COMPONENT_FLAGS = 6;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTeamComponent, "ZrTeamComponent", ZrActivityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrTeamComponent, TEAM_COMPONENT_FLAGS, nullptr)

namespace
{
// A team is found by its side's name: a lookup by name reads the collection without a pass, so it is safe from
// any caller.
const char* SideName(u32 side)
{
    return (side & 1) == 0 ? "HomeTeam" : "AwayTeam";
}
} // namespace

ZrTeamComponent::ZrTeamComponent(u32 side) : m_uSide(side & 1), m_kUpdateGate(g_fMatchUpdatesPerSecond)
{
    SetName(ZrString8(SideName(m_uSide)));
}

ZrTeamComponent* ZrTeamComponent::FindInActivity(const ZrComponentsTarget* activity, u32 side)
{
    ZrComponent* component = activity ? activity->GetComponentByName(ZrString8(SideName(side))) : nullptr;
    return component && ZrRttiClass::IsKindOf(component->GetRtti(), GetStaticRtti())
               ? static_cast<ZrTeamComponent*>(component)
               : nullptr;
}

void ZrTeamComponent::SetSquad(const ZrMatchSetup::Side& side)
{
    m_kSquad = side.m_kSquad;
    m_kFormation = side.m_kFormation;
    m_aStartingIds.clear();
    m_aBenchIds.clear();
    m_aSlotRoles.clear();
    for (size_t i = 0; i < side.m_vEntries.size(); ++i) {
        const ZrMatchLineUpEntry& entry = side.m_vEntries[i];
        (i < STARTING_COUNT ? m_aStartingIds : m_aBenchIds).push_back(entry.m_pkPlayer);
        m_aSlotRoles.push_back(u32(entry.m_iKind));
    }
}

bool ZrTeamComponent::RefreshFormation(ZrMatchSetup& setup)
{
    if (!setup.FillSideFromFormation(m_uSide))
        return false;
    SetSquad(setup.GetSide(m_uSide));
    return true;
}

void ZrTeamComponent::SetupEnds(const ZrVec3& attackedGoal, const ZrVec3& ownGoal, const ZrVec3& attackDirection,
                                bool sideFlag)
{
    m_kAttackedGoal = attackedGoal;
    m_kOwnGoal = ownGoal;
    m_kAttackDirection = attackDirection;
    m_bSideFlag = sideFlag;
    GivePossessionBySideFlag();
}

void ZrTeamComponent::SwapEnds()
{
    const ZrVec3 attacked = m_kAttackedGoal;
    m_kAttackedGoal = m_kOwnGoal;
    m_kOwnGoal = attacked;
    m_kAttackDirection = ZrVec3(-m_kAttackDirection.m_fX, -m_kAttackDirection.m_fY, -m_kAttackDirection.m_fZ);
    m_bSideFlag = !m_bSideFlag;
    GivePossessionBySideFlag();
}

void ZrTeamComponent::GivePossessionBySideFlag()
{
    m_bInPossession = m_bSideFlag;
    if (m_pOpponent)
        m_pOpponent->m_bInPossession = !m_bSideFlag;
    if (!m_bInPossession)
        m_pReceiver = nullptr;
    else if (m_pOpponent)
        m_pOpponent->m_pReceiver = nullptr;
}

ZrMatchActivity* ZrTeamComponent::Match() const
{
    ZrComponentsTarget* owner = GetOwner();
    return owner ? ZrRttiKindCast<ZrMatchActivity>(owner) : nullptr;
}

u32 ZrTeamComponent::GetPlayerCount() const
{
    const ZrMatchActivity* match = Match();
    return match ? u32(match->GetTeam(m_uSide).m_kPlayers.size()) : 0u;
}

ZrPlayerEntity* ZrTeamComponent::GetPlayer(u32 index) const
{
    const ZrMatchActivity* match = Match();
    if (!match || index >= match->GetTeam(m_uSide).m_kPlayers.size())
        return nullptr;
    return match->GetTeam(m_uSide).m_kPlayers[index].Get();
}

void ZrTeamComponent::ResetMatchCounters()
{
    if (ZrMatchActivity* match = Match()) {
        match->GetTeam(m_uSide).m_uScore = 0;
        match->GetTeam(m_uSide).m_uShootoutGoals = 0;
    }
    for (u32& counter : m_auCounters)
        counter = 0;
    m_uPossessionTicks = 0;
}

void ZrTeamComponent::CountGoal()
{
    ZrMatchActivity* match = Match();
    if (!match)
        return;
    const u32 previous = match->GetPreviousState();
    if (previous >= 37 && previous <= 41)
        ++match->GetTeam(m_uSide).m_uShootoutGoals;
    else
        ++match->GetTeam(m_uSide).m_uScore;
}

u32 ZrTeamComponent::GetGoals() const
{
    const ZrMatchActivity* match = Match();
    return match ? match->GetTeam(m_uSide).m_uScore : 0u;
}

u32 ZrTeamComponent::GetShootOutGoals() const
{
    const ZrMatchActivity* match = Match();
    return match ? match->GetTeam(m_uSide).m_uShootoutGoals : 0u;
}

bool ZrTeamComponent::IsWinning() const
{
    return m_pOpponent && GetGoals() > m_pOpponent->GetGoals();
}

bool ZrTeamComponent::IsLosing() const
{
    return m_pOpponent && GetGoals() < m_pOpponent->GetGoals();
}

void ZrTeamComponent::Update(ZrUpdateContext& context)
{
    if (m_kUpdateGate.Tick(context.GetUpdateTimeDelta()))
        RunAnalysisTick();
}

void ZrTeamComponent::RunAnalysisTick()
{
    ZrMatchActivity* match = Match();
    if (!match || !match->IsMatchRunning())
        return;
    // The index wraps over the players: a side without any has no one to look at (the modulo would divide by 0).
    const u32 count = GetPlayerCount();
    if (count == 0)
        return;
    ++m_uAnalysisTicks;
    if (m_uAnalysisIndex == 0)
        m_bFullCycleDone = true;
    m_uAnalysisIndex = (m_uAnalysisIndex + 1) % count;
    for (u32 i = 0; i < count; ++i) {
        ZrPlayerEntity* player = GetPlayer(i);
        ZrPlayerPositionComponent* position = player ? player->GetPositionComponent() : nullptr;
        if (position && position->GetLine() >= 0 && position->GetLine() <= 3)
            position->CalculateTargetPosition(this);
    }
    if (!match->IsReducedMode() && m_bInPossession)
        ++m_uPossessionTicks;
}

void ZrTeamComponent::RepositionPlayers()
{
    const u32 count = GetPlayerCount();
    for (u32 i = 0; i < count; ++i) {
        ZrPlayerEntity* player = GetPlayer(i);
        ZrPlayerPositionComponent* position = player ? player->GetPositionComponent() : nullptr;
        if (position && position->GetLine() >= 0 && position->GetLine() <= 3 &&
            position->CalculateTargetPosition(this))
            player->SetTranslation(position->GetTarget());
    }
}
