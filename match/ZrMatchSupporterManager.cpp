// ZrMatchSupporterManager: the crowd's figures and its reactions to the match.
#include "match/ZrMatchSupporterManager.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchSupporterManager, "ZrMatchSupporterManager", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrMatchSupporterManager, 6, nullptr)

ZrMatchSupporterManager::ZrMatchSupporterManager()
{
    SetName(ZrString8("MatchSupporterManager"));
}

ZrMatchSupporterManager::~ZrMatchSupporterManager() = default;

bool ZrMatchSupporterManager::OnTargetAttach()
{
    m_uCrowdCount = 0;
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrMatchSupporterManager::OnTargetDetach(bool bulk)
{
    m_kActions.Drop();
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrMatchSupporterManager::StartReacting()
{
    if (!m_kActions.IsTaken())
        m_kActions.Take(GetLevel());
}

void ZrMatchSupporterManager::AddEntityToCrowd(ZrEntity*)
{
}

void ZrMatchSupporterManager::OnMatchActionDelegate(void* object, void*, void*)
{
    ++static_cast<ZrMatchSupporterManager*>(object)->m_uActionsHeard;
}
