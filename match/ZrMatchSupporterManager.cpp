// ZrMatchSupporterManager: the crowd's figures and its reactions to the match.
#include "match/ZrMatchSupporterManager.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrLabel.h"
#include "render/postprocessing/ZrImpostorSet.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"

#include <vector>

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
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    ZrLevel* level = GetLevel();
    m_pImpostorSet = level ? static_cast<ZrImpostorSet*>(level->GetComponentByRtti(ZrImpostorSet::GetStaticRtti()))
                           : nullptr;
    return true;
}

bool ZrMatchSupporterManager::OnTargetDetach(bool bulk)
{
    m_pImpostorSet = nullptr;
    m_kActions.Drop();
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrMatchSupporterManager::StartReacting()
{
    if (!m_kActions.IsTaken())
        m_kActions.Take(GetLevel());
}

void ZrMatchSupporterManager::AddEntityToCrowd(ZrEntity* entity)
{
    ZrSceneObject* figure = entity ? entity->GetSceneObject() : nullptr;
    if (!m_pImpostorSet || !figure)
        return;
    if (m_pImpostorSet->AddSlotObject(m_uCrowdCount, figure))
        ++m_uCrowdCount;
}

void ZrMatchSupporterManager::AddTaggedEntitiesToCrowd()
{
    ZrLevel* level = GetLevel();
    if (!level)
        return;
    const ZrLabel8 tag("crowd");
    std::vector<ZrEntity*> figures;
    for (u32 i = 0; i < level->GetSceneObjectCount(); ++i) {
        ZrEntity* entity = level->GetSceneObject(i)->GetEntity();
        if (entity && ZrTagList::HasTag(entity->GetTags(), tag))
            figures.push_back(entity);
    }
    for (ZrEntity* entity : figures)
        AddEntityToCrowd(entity);
}

void ZrMatchSupporterManager::OnMatchActionDelegate(void* object, void*, void*)
{
    ++static_cast<ZrMatchSupporterManager*>(object)->m_uActionsHeard;
}
