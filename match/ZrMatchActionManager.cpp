// ZrMatchActionManager: the match's action log and its subscribers.
#include "match/ZrMatchActionManager.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchActionManager, "ZrMatchActionManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchActionManager, 6, nullptr)

ZrMatchActionManager::ZrMatchActionManager()
{
    SetName(ZrString8("MatchActionManager"));
}

ZrMatchActionManager::~ZrMatchActionManager() = default;

ZrMatchActionManager* ZrMatchActionManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrMatchActionManager*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrMatchActionManager::AddAction(const ZrMatchAction& action)
{
    if (action.m_uKind > ZrMatchAction::KIND_LAST) {
        ZR_LOG_ERROR("%s", "No parser because of unknown Match Action type");
        return false;
    }
    m_akActions.push_back(action);
    // A subscriber may log further actions: it gets its own copy, which the log's growth cannot move.
    ZrMatchAction stored = m_akActions.back();
    m_kActionAdded.Invoke2Pointers(this, &stored);
    return true;
}

ZrMatchAction ZrMatchActionManager::GetLastAction() const
{
    return m_akActions.empty() ? ZrMatchAction() : m_akActions.back();
}

bool ZrMatchActionSubscription::Take(const ZrComponentsTarget* level)
{
    Drop();
    m_kActions = ZrMatchActionManager::FindInLevel(level);
    if (m_kActions)
        m_kActions->Subscribe(m_pObject, m_pFunction);
    return IsTaken();
}

void ZrMatchActionSubscription::Drop()
{
    if (m_kActions)
        m_kActions->Unsubscribe(m_pObject, m_pFunction);
    m_kActions = nullptr;
}
