// Zr4thOfficialAiComponent: the fourth official's walk along his path and the end of his requests.
#include "match/officials/Zr4thOfficialAiComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "match/officials/ZrForthOffTaskComponent.h"
#include "match/officials/ZrRefereeAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrFsmStateBase.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(Zr4thOfficialAiComponent, "Zr4thOfficialAiComponent", ZrPersonAiComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_Zr4thOfficialAiComponent, 6, nullptr)

Zr4thOfficialAiComponent* Zr4thOfficialAiComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<Zr4thOfficialAiComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

const ZrFsmStateBase& Zr4thOfficialAiComponent::GoingToPositionState()
{
    static const ZrFsmState<Zr4thOfficialAiComponent> s_kState("going to a position",
                                                               &Zr4thOfficialAiComponent::RunGoingToPosition);
    return s_kState;
}

bool Zr4thOfficialAiComponent::GoToPositions(const std::vector<ZrVec3>& points, u32 speedIndex)
{
    PersonStateData data;
    for (const ZrVec3& point : points)
        data.m_kPath.emplace_back(point);
    data.m_uSpeedIndex = speedIndex >= SPEED_NONE ? 0u : speedIndex;
    return RequestState(GoingToPositionState(), data, true);
}

bool Zr4thOfficialAiComponent::IsGoingToPosition() const
{
    return IsInFsmState(GoingToPositionState());
}

void Zr4thOfficialAiComponent::OnStateFinished(bool suppressFollowUp)
{
    (void)suppressFollowUp;
    if (ZrForthOffTaskComponent* tasks = ZrForthOffTaskComponent::FindIn(GetOwner())) {
        if (tasks->OnAnimationDone())
            return;
    }
    if (!EnterQueuedState())
        RequestState(WaitState(), PersonStateData(), true);
}

bool Zr4thOfficialAiComponent::RunGoingToPosition()
{
    PersonStateData& data = GetStateData();
    if (data.m_kPath.empty()) {
        OnStateFinished(false);
        return true;
    }
    // The person AI's path-follow is not built yet: the officials' step towards the first point, forward.
    if (ZrRefereeAiComponent::StepOfficial(ZrRttiKindCast<ZrEntity>(GetOwner()), data.m_kPath.front().m_vPosition,
                                           data.m_uSpeedIndex <= 3 ? data.m_uSpeedIndex : 0u, GetFrameTime())) {
        data.m_kPath.erase(data.m_kPath.begin());
        if (data.m_kPath.empty())
            OnStateFinished(false);
    }
    return true;
}
