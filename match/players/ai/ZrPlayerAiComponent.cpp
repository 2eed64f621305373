// ZrPlayerAiComponent: the component's reflection and its reset.
#include "match/players/ai/ZrPlayerAiComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerAiComponent, "ZrPlayerAiComponent", ZrPersonAiComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerAiComponent, 6, nullptr)

ZrPlayerAiComponent::ZrPlayerAiComponent() = default;

ZrPlayerAiComponent::~ZrPlayerAiComponent() = default;

ZrPlayerAiComponent* ZrPlayerAiComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrPlayerAiComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

void ZrPlayerAiComponent::Reset()
{
    m_pBall = nullptr;
    m_kAnimationState = ZrLabel8();
}

bool ZrPlayerAiComponent::IsInReceiveState() const
{
    return ZrMatchPlayerStates::IsReceiveState(GetCurrentFsmState());
}

bool ZrPlayerAiComponent::IsInKickState() const
{
    return ZrMatchPlayerStates::IsKickState(GetCurrentFsmState());
}
