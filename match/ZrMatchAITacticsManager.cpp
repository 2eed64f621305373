// ZrMatchAITacticsManager: the computer side's preparation and its substitutions.
#include "match/ZrMatchAITacticsManager.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchAITacticsManager, "ZrMatchAITacticsManager", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrMatchAITacticsManager, 6, nullptr)

ZR_SETTING_UINT(g_uMatchMaxSubstitution, "ZR_MATCH_MAX_SUBSTITUTION", ZrSettings::CATEGORY_TUNABLE, 3);

ZrMatchAITacticsManager::ZrMatchAITacticsManager()
{
    SetName(ZrString8("MatchAITacticsManager"));
}

ZrMatchAITacticsManager::~ZrMatchAITacticsManager() = default;

bool ZrMatchAITacticsManager::OnTargetAttach()
{
    m_uSubstitutionsLeft = g_uMatchMaxSubstitution;
    m_kActions.Take(GetLevel());
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrMatchAITacticsManager::OnTargetDetach(bool bulk)
{
    m_kActions.Drop();
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrMatchAITacticsManager::OnMatchActionDelegate(void*, void*, void*)
{
    // Injuries, red cards and the timed changes need the computer side's players on the pitch.
}
