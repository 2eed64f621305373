// Zr4thOfficialAiComponent: the fourth official's walk along his path and the end of his requests.
#include "match/officials/Zr4thOfficialAiComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/officials/ZrForthOffTaskComponent.h"
#include "match/officials/ZrRefereeAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrFsmStateBase.h"

#include <cfloat>
#include <vector>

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

const ZrFsmStateBase& Zr4thOfficialAiComponent::PlayingAnimationState()
{
    static const ZrFsmState<Zr4thOfficialAiComponent> s_kState("playing an animation",
                                                               &Zr4thOfficialAiComponent::RunPlayingAnimation);
    return s_kState;
}

bool Zr4thOfficialAiComponent::UsesXmlAnimation(ZrLabel8 animation) const
{
    return ZrPersonAiComponent::UsesXmlAnimation(animation) &&
           ZrRefereeAiComponent::PlaysOverUpperBody(*this, animation);
}

bool Zr4thOfficialAiComponent::GoToPositions(const std::vector<ZrVec3>& points, u32 speedIndex, const ZrVec3& lookAt)
{
    PersonStateData data;
    for (const ZrVec3& point : points)
        data.m_kPath.emplace_back(point);
    data.m_uSpeedIndex = speedIndex >= SPEED_NONE ? 0u : speedIndex;
    data.m_kTargetPosition = lookAt;
    return RequestState(GoingToPositionState(), data, true);
}

bool Zr4thOfficialAiComponent::IsGoingToPosition() const
{
    return IsInFsmState(GoingToPositionState());
}

bool Zr4thOfficialAiComponent::PlayAnimation(ZrLabel8 animation)
{
    ZrRefereeAiComponent::PlayGaitOf(*this, STANCE);
    RunAnimation(animation, ZrLabel8(), true);
    PersonStateData data;
    data.m_fParameter = ZrRefereeAiComponent::SignalLengthOf(*this, animation, ZrLabel8());
    return RequestState(PlayingAnimationState(), data, true);
}

bool Zr4thOfficialAiComponent::IsPlayingAnimation() const
{
    return IsInFsmState(PlayingAnimationState());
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
        ZrRefereeAiComponent::PlayGaitOf(*this, STANCE);
        OnStateFinished(false);
        return true;
    }
    // The officials' step towards the first point, forward, at the gait his animation plays.
    const u32 gait = data.m_uSpeedIndex <= 3 ? data.m_uSpeedIndex : 0u;
    if (ZrRefereeAiComponent::StepOfficial(ZrRttiKindCast<ZrEntity>(GetOwner()), data.m_kPath.front().m_vPosition, gait,
                                           GetFrameTime())) {
        data.m_kPath.erase(data.m_kPath.begin());
        if (data.m_kPath.empty()) {
            ZrRefereeAiComponent::PlayGaitOf(*this, STANCE);
            if (data.m_kTargetPosition.m_fX != FLT_MAX) {
                if (ZrEntity* entity = ZrRttiKindCast<ZrEntity>(GetOwner()))
                    entity->AddRotationAngle(-ZrRefereeAiComponent::AngleFrom(entity, data.m_kTargetPosition), 0.0f,
                                             0.0f, 1.0f);
            }
            OnStateFinished(false);
        }
    } else if (!IsTurningInPlace()) {
        ZrRefereeAiComponent::PlayGaitOf(*this, gait);
    }
    return true;
}

bool Zr4thOfficialAiComponent::RunPlayingAnimation()
{
    // The time left is the state's parameter; a step of no time changes nothing. It ends within a tenth of a
    // millisecond of its length, so that steps adding up to it end it despite their rounding.
    PersonStateData& data = GetStateData();
    data.m_fParameter -= GetFrameTime();
    if (data.m_fParameter <= ANIMATION_END_TOLERANCE)
        OnStateFinished(false);
    return true;
}
