// ZrGameGomapManager: the planners' shared update budget emptied around a level's life.
#include "world/ZrGameGomapManager.h"

#include "ai/ZrGomapGraph.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

// Made by name, never copied through its descriptor.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGameGomapManager, "ZrGameGomapManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGameGomapManager, 6, nullptr)

bool ZrGameGomapManager::OnTargetAttach()
{
    const bool attached = ZrLevelComponent::OnTargetAttach();
    ClearScheduleStore();
    return attached;
}

bool ZrGameGomapManager::OnTargetDetach(bool bulk)
{
    ClearScheduleStore();
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrGameGomapManager::ClearScheduleStore()
{
    if (ZrGomapUpdateBudget* budget = ZrGomapUpdateBudget::Get())
        budget->Reset();
}
