// ZrMatchPlayerLabelsManager: the labels over the match's players and their enable counter.
#include "screens/match/ZrMatchPlayerLabelsManager.h"

#include "app/ZrLevel.h"
#include "career/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "match/ZrMatchActivity.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchPlayerLabelsManager, "ZrMatchPlayerLabelsManager", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrMatchPlayerLabelsManager, 6, nullptr)

ZrMatchPlayerLabelsManager::ZrMatchPlayerLabelsManager()
{
    SetName(ZrString8("MatchPlayerLabelsManager"));
}

ZrMatchPlayerLabelsManager::~ZrMatchPlayerLabelsManager() = default;

bool ZrMatchPlayerLabelsManager::OnTargetAttach()
{
    m_kActivity = ZrMatchActivity::FindInLevel(GetLevel());
    if (!m_kActivity) {
        ZR_LOG_ERROR("%s", "Cannot find the match activity in the match manager");
        return false;
    }
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrMatchPlayerLabelsManager::OnTargetDetach(bool bulk)
{
    m_kLabels = nullptr;
    m_kActivity = nullptr;
    return ZrLevelComponent::OnTargetDetach(bulk);
}
