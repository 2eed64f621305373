// ZrPlayerReactionComponent: the squad players' relationship shown to the one carried player.
#include "screens/match/ZrPlayerReactionComponent.h"

#include "ai/ZrGomapMessageManager.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "club/squad/ZrUserSquadManager.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "screens/club/ZrDragAndDropComponent.h"

#include <vector>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerReactionComponent, "ZrPlayerReactionComponent", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerReactionComponent, 6, nullptr)

ZR_SETTING_BOOL(g_bShowRelationshipEnabled, "ZR_SHOWRELATIONSHIP_ENABLED", ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_FLOAT(g_fShowRelationshipCursorDistance, "ZR_SHOWRELATIONSHIP_CURSOR_REACTION_DISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 3.0f);

namespace
{
const ZrLabel8 s_kReactionShowRelationship("ShowRelationship");
const ZrLabel8 s_kReactionStopShowRelationship("StopShowRelationship");

ZrDragAndDropComponent* ReactionDragOf(ZrLevel* level)
{
    return level ? static_cast<ZrDragAndDropComponent*>(
                       level->GetComponentByRtti(ZrDragAndDropComponent::GetStaticRtti()))
                 : nullptr;
}
} // namespace

ZrPlayerReactionComponent::ZrPlayerReactionComponent()
{
    SetRunning(false);
}

ZrPlayerReactionComponent::~ZrPlayerReactionComponent()
{
    Subscribe(false);
}

bool ZrPlayerReactionComponent::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    if (g_bShowRelationshipEnabled)
        Subscribe(true);
    return true;
}

bool ZrPlayerReactionComponent::OnTargetDetach(bool bulk)
{
    Subscribe(false);
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrPlayerReactionComponent::Subscribe(bool on)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (on == m_bSubscribed || !events)
        return;
    if (on)
        events->Subscribe(&g_kEventGameEventPlayersSelectionChange, ZrEventDelegate{this, &OnSelectionEvent});
    else
        events->Unsubscribe(&g_kEventGameEventPlayersSelectionChange, ZrEventDelegate{this, &OnSelectionEvent});
    m_bSubscribed = on;
}

void ZrPlayerReactionComponent::OnSelectionEvent(void* self, const ZrEventMessage&)
{
    static_cast<ZrPlayerReactionComponent*>(self)->OnSelectionChanged();
}

ZrEntity* ZrPlayerReactionComponent::SingleSelected() const
{
    const ZrDragAndDropComponent* drag = ReactionDragOf(GetLevel());
    if (!drag || drag->GetCarried().size() != 1)
        return nullptr;
    return drag->GetCarried().front().Get();
}

void ZrPlayerReactionComponent::OnSelectionChanged()
{
    if (!g_bShowRelationshipEnabled)
        return;
    const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(GetLevel());
    if (!squad || !ReactionDragOf(GetLevel()))
        return;
    if (SingleSelected()) {
        m_bSingleSelection = true;
        return;
    }
    std::vector<ZrGomapMessageManager::Attribute> none;
    for (u32 i = 0; i < squad->GetNumPlayers(); ++i)
        if (ZrPlayerBaseEntity* player = squad->GetPlayerAt(i))
            ZrGomapMessageManager::Get().DeliverMessage(s_kReactionStopShowRelationship, nullptr, player, &none);
    m_bSingleSelection = false;
}

void ZrPlayerReactionComponent::Update(ZrUpdateContext&)
{
    if (!g_bShowRelationshipEnabled || !m_bSingleSelection)
        return;
    const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(GetLevel());
    const ZrDragAndDropComponent* drag = ReactionDragOf(GetLevel());
    ZrEntity* selected = SingleSelected();
    if (!squad || !drag || !selected)
        return;
    const ZrVec3& point = drag->GetCursorPoint();
    const f32 reach = g_fShowRelationshipCursorDistance * g_fShowRelationshipCursorDistance;
    std::vector<ZrGomapMessageManager::Attribute> none;
    for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
        ZrPlayerBaseEntity* player = squad->GetPlayerAt(i);
        if (!player || player == selected)
            continue;
        const ZrVec3 at = player->GetTranslation();
        const f32 dx = at.m_fX - point.m_fX, dy = at.m_fY - point.m_fY, dz = at.m_fZ - point.m_fZ;
        // Nearer than the reach by more than a float's step of its square.
        if (reach - (dx * dx + dy * dy + dz * dz) > 1.1920929e-7f)
            ZrGomapMessageManager::Get().DeliverMessage(s_kReactionShowRelationship, selected, player, &none);
        else
            ZrGomapMessageManager::Get().DeliverMessage(s_kReactionStopShowRelationship, nullptr, player, &none);
    }
}
