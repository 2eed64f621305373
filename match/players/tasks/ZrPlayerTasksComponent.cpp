// ZrPlayerTasksComponent: the component's reflection, its states and its reset.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrVec3.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrFsmStateBase.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerTasksComponent, "ZrPlayerTasksComponent", ZrFsmComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerTasksComponent, 6, nullptr)

ZrPlayerTasksComponent::ZrPlayerTasksComponent() = default;

ZrPlayerTasksComponent::~ZrPlayerTasksComponent() = default;

ZrPlayerTasksComponent* ZrPlayerTasksComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrPlayerTasksComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

const ZrFsmStateBase& ZrPlayerTasksComponent::NullTaskState()
{
    return ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_NULL_TASK);
}

const ZrFsmStateBase& ZrPlayerTasksComponent::DefaultTaskState()
{
    static const ZrFsmState<ZrPlayerTasksComponent> s_kState("default task", &ZrPlayerTasksComponent::RunsNothing);
    return s_kState;
}

void ZrPlayerTasksComponent::StartMatchTasks(u32)
{
    EnterState(&DefaultTaskState(), GetTimeEntered());
    ClearNextFsmState();
}

void ZrPlayerTasksComponent::SetNullTask()
{
    EnterState(&NullTaskState(), GetTimeEntered());
    ClearNextFsmState();
}

void ZrPlayerTasksComponent::Reset()
{
    m_pTeam = nullptr;
    m_kLastOrder = Order();
    m_uOrderCount = 0;
    ClearNextFsmState();
    EnterState(&NullTaskState(), 0.0f);
}

void ZrPlayerTasksComponent::CommitOffside(ZrMatchActivity& match)
{
    match.SetMatchState(12);
}

u32 ZrPlayerTasksComponent::DecideBallOut(ZrMatchActivity& match, const ZrVec3& position)
{
    constexpr u32 ERROR_STATE = 46;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch = pitches ? pitches->FindPitch(match.GetPitchId()) : nullptr;
    ZrPlayerEntity* player = ZrRttiKindCast<ZrPlayerEntity>(GetOwner());
    ZrTeamComponent* own = m_pTeam ? m_pTeam : player ? match.GetTeamComponent(player->GetTeam()) : nullptr;
    ZrTeamComponent* other = own ? own->GetOpponent() : nullptr;
    if (!pitch || !own || !other)
        return ERROR_STATE;
    const ZrLabel8 id = match.GetPitchId();
    // The side whose goal line the ball crossed (side 0's goal is the one a team with the side flag defends).
    for (bool f : {true, false}) {
        if (!pitches->IsBeyondGoalLine(id, f, position, 0.0f))
            continue;
        ZrTeamComponent* defending = own->GetSideFlag() == f ? own : other;
        ZrTeamComponent* attacking = defending == own ? other : own;
        const ZrVec3& centre = pitch->GetSidePoint(f ? 0 : 1, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
        const f32 halfGoal = pitch->m_afDimensions[ZrPitchInfo::GOAL_WIDTH] * 0.5f;
        const f32 across = match.IsPitchRotated() ? position.m_fX - centre.m_fX : position.m_fY - centre.m_fY;
        const bool inGoal = across > -halfGoal && across < halfGoal && position.m_fZ >= 0.0f &&
                            position.m_fZ <= pitch->m_afDimensions[ZrPitchInfo::GOAL_HIGH];
        if (inGoal) {
            attacking->CountGoal();
            match.RegisterGoal(attacking == own ? player : nullptr);
            // The side that conceded kicks off.
            attacking->SetInPossession(false);
            defending->SetInPossession(true);
            match.SetMatchState(attacking->GetSide() == 0 ? 8 : 9);
            return 23;
        }
        ZrTeamComponent* restarting = own == defending ? attacking : defending;
        restarting->SetInPossession(true);
        restarting->GetOpponent()->SetInPossession(false);
        return own == defending ? 13 : 11;
    }
    other->SetInPossession(true);
    own->SetInPossession(false);
    return 10;
}
