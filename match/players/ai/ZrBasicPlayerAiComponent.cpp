// ZrBasicPlayerAiComponent: the modes of the owner and the inherited steps.
#include "match/players/ai/ZrBasicPlayerAiComponent.h"

#include "app/ZrGameClassIndex.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrUpdateContext.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBasicPlayerAiComponent, "ZrBasicPlayerAiComponent", ZrPersonAiComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrBasicPlayerAiComponent, 6, nullptr)

ZrBasicPlayerAiComponent::ZrBasicPlayerAiComponent() = default;

ZrBasicPlayerAiComponent::~ZrBasicPlayerAiComponent() = default;

ZrPlayerEntity* ZrBasicPlayerAiComponent::GetPlayerEntity() const
{
    return GetOwner() ? ZrRttiKindCast<ZrPlayerEntity>(GetOwner()) : nullptr;
}

bool ZrBasicPlayerAiComponent::IsInMatch() const
{
    const ZrPlayerEntity* player = GetPlayerEntity();
    return player && player->GetMode() == ZrPlayerEntity::MODE_MATCH;
}

bool ZrBasicPlayerAiComponent::IsInTraining() const
{
    const ZrPlayerEntity* player = GetPlayerEntity();
    return !player || player->GetMode() == ZrPlayerEntity::MODE_TRAINING;
}

bool ZrBasicPlayerAiComponent::IsFree() const
{
    const ZrPlayerEntity* player = GetPlayerEntity();
    return !player || player->GetMode() == ZrPlayerEntity::MODE_NONE;
}

void ZrBasicPlayerAiComponent::Update(ZrUpdateContext& context)
{
    ZrPersonAiComponent::Update(context);
}

bool ZrBasicPlayerAiComponent::OnTargetAttach()
{
    return ZrPersonAiComponent::OnTargetAttach();
}

void ZrBasicPlayerAiComponent::Reset()
{
    ClearNextFsmState();
    EnterStateNow(WaitState(), PersonStateData());
    ClearPreviousFsmState();
}
