// ZrMatchAITacticsManager: the computer side's preparation and its substitutions.
#include "match/ZrMatchAITacticsManager.h"

#include "app/ZrLevel.h"
#include "career/ZrGameClassIndex.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchAITacticsManager, "ZrMatchAITacticsManager", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrMatchAITacticsManager, 6, nullptr)

ZR_SETTING_UINT(g_uMatchMaxSubstitution, "ZR_MATCH_MAX_SUBSTITUTION", ZrSettings::CATEGORY_TUNABLE, 3);

ZrMatchAITacticsManager::ZrMatchAITacticsManager()
{
    SetName(ZrString8("MatchAITacticsManager"));
}

ZrMatchAITacticsManager::~ZrMatchAITacticsManager()
{
    if (m_pActions)
        m_pActions->Unsubscribe(this, &OnMatchActionDelegate);
}

bool ZrMatchAITacticsManager::OnTargetAttach()
{
    m_uSubstitutionsLeft = g_uMatchMaxSubstitution;
    m_pActions = ZrMatchActionManager::FindInLevel(GetLevel());
    if (m_pActions)
        m_pActions->Subscribe(this, &OnMatchActionDelegate);
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrMatchAITacticsManager::OnTargetDetach(bool bulk)
{
    if (m_pActions)
        m_pActions->Unsubscribe(this, &OnMatchActionDelegate);
    m_pActions = nullptr;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrMatchAITacticsManager::OnMatchActionDelegate(void*, void*, void*)
{
    // Injuries, red cards and the timed changes need the computer side's players on the pitch.
}
