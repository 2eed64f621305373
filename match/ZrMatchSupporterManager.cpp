// ZrMatchSupporterManager: the crowd's figures and its reactions to the match.
#include "match/ZrMatchSupporterManager.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrLabel.h"
#include "core/ZrSettings.h"
#include "render/postprocessing/ZrImpostorSet.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"

#include <cfloat>
#include <vector>

ZR_SETTING_UINT(g_uMatchSupportersLod, "ZR_MATCH_SUPPORTERS_LOD", ZrSettings::CATEGORY_TUNABLE, 2);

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
    if (!figure)
        return;
    // A model drawn into the atlas keeps its near levels whatever the pass camera's distance.
    if (ZrRttiClass::IsKindOf(figure->GetRtti(), ZrModel::GetStaticRtti())) {
        ZrModel* model = static_cast<ZrModel*>(figure);
        for (u32 i = 0; i < model->GetLodCount(); ++i)
            model->SetLodRange(i, i <= g_uMatchSupportersLod ? 0.0f : FLT_MAX);
    }
    if (m_pImpostorSet && m_pImpostorSet->AddSlotObject(m_uCrowdCount, figure))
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
