// ZrSupporterReactionComponent: the stand's supporters cheer where the cursor points.
#include "ai/ZrSupporterReactionComponent.h"

#include "ai/ZrGomap.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapComponent.h"
#include "ai/ZrGomapMessageManager.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/settings/ZrCareerIds.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrActivity.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"
#include "screens/club/ZrDragAndDropComponent.h"
#include "world/ZrPeopleEntities.h"

#include <algorithm>
#include <climits>

namespace
{
using SupporterList = std::vector<ZrRefPtr<ZrSupporterEntity>>;

bool Contains(const SupporterList& list, const ZrSupporterEntity* supporter)
{
    return std::any_of(list.begin(), list.end(),
                       [supporter](const ZrRefPtr<ZrSupporterEntity>& held) { return held.Get() == supporter; });
}

void Erase(SupporterList* list, const ZrSupporterEntity* supporter)
{
    const auto same = [supporter](const ZrRefPtr<ZrSupporterEntity>& held) { return held.Get() == supporter; };
    list->erase(std::remove_if(list->begin(), list->end(), same), list->end());
}

void Post(ZrEventId* id, ZrRttiVirtualObject* data, i32 priority)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    ZrEventMessage message(id, data);
    message.SetPriority(priority);
    if (!events || !events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

ZrVec3 Sub(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX - b.m_fX, a.m_fY - b.m_fY, a.m_fZ - b.m_fZ);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSupporterReactionComponent, "ZrSupporterReactionComponent", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrSupporterReactionComponent, 6, nullptr)

ZrSupporterReactionComponent::ZrSupporterReactionComponent()
{
    // All its work comes from the pointer's notifications.
    SetHasUpdateWork(false);
}

ZrSupporterReactionComponent::~ZrSupporterReactionComponent() = default;

bool ZrSupporterReactionComponent::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    FollowActivities(true);
    SubscribeInput(true);
    return true;
}

bool ZrSupporterReactionComponent::OnTargetDetach(bool bulk)
{
    SubscribeInput(false);
    FollowActivities(false);
    return ZrLevelComponent::OnTargetDetach(bulk);
}

//-----------------------------------------------------------------------------
// Following the level's supporters
//-----------------------------------------------------------------------------

void ZrSupporterReactionComponent::FollowActivities(bool on)
{
    if (on) {
        ZrLevel* level = GetLevel();
        if (!level || m_pFollowedLevel)
            return;
        m_pFollowedLevel = level;
        level->GetActivityAttachedDelegates().Add(ZrDelegate(this, &OnActivityAttached));
        level->GetActivityDetachedDelegates().Add(ZrDelegate(this, &OnActivityDetached));
        level->GetActivities().ForEachLive([this](ZrObject* object) {
            if (auto* activity = dynamic_cast<ZrActivity*>(object))
                FollowActivity(activity, true);
        });
        return;
    }
    while (!m_kFollowedActivities.empty())
        FollowActivity(m_kFollowedActivities.back(), false);
    if (m_pFollowedLevel) {
        m_pFollowedLevel->GetActivityDetachedDelegates().Remove(ZrDelegate(this, &OnActivityDetached));
        m_pFollowedLevel->GetActivityAttachedDelegates().Remove(ZrDelegate(this, &OnActivityAttached));
        m_pFollowedLevel = nullptr;
    }
}

void ZrSupporterReactionComponent::FollowActivity(ZrActivity* activity, bool on)
{
    const auto found = std::find(m_kFollowedActivities.begin(), m_kFollowedActivities.end(), activity);
    if (on == (found != m_kFollowedActivities.end()))
        return;
    if (on) {
        activity->m_kEntityAttached.Add(ZrDelegate(this, &OnEntityAttached));
        activity->m_kEntityDetaching.Add(ZrDelegate(this, &OnEntityDetaching));
        m_kFollowedActivities.push_back(activity);
    } else {
        activity->m_kEntityDetaching.Remove(ZrDelegate(this, &OnEntityDetaching));
        activity->m_kEntityAttached.Remove(ZrDelegate(this, &OnEntityAttached));
        m_kFollowedActivities.erase(found);
    }
}

void ZrSupporterReactionComponent::AddSupporter(ZrSupporterEntity* supporter)
{
    if (!Contains(m_kSupporters, supporter))
        m_kSupporters.emplace_back(supporter);
}

void ZrSupporterReactionComponent::RemoveSupporter(ZrSupporterEntity* supporter)
{
    const ZrRefPtr<ZrSupporterEntity> keep(supporter);
    Erase(&m_kSupporters, supporter);
    // A supporter who left is no longer told anything, so he leaves the reacting list too.
    Erase(&m_kReacting, supporter);
}

void ZrSupporterReactionComponent::OnActivityAttached(void* self, void* activity, void*)
{
    if (auto* followed = dynamic_cast<ZrActivity*>(static_cast<ZrObject*>(activity)))
        static_cast<ZrSupporterReactionComponent*>(self)->FollowActivity(followed, true);
}

void ZrSupporterReactionComponent::OnActivityDetached(void* self, void* activity, void*)
{
    if (auto* followed = dynamic_cast<ZrActivity*>(static_cast<ZrObject*>(activity)))
        static_cast<ZrSupporterReactionComponent*>(self)->FollowActivity(followed, false);
}

void ZrSupporterReactionComponent::OnEntityAttached(void* self, void* entity, void*)
{
    if (ZrSupporterEntity* supporter = ZrSupporterEntity::DynamicCast(static_cast<ZrObject*>(entity)))
        static_cast<ZrSupporterReactionComponent*>(self)->AddSupporter(supporter);
}

void ZrSupporterReactionComponent::OnEntityDetaching(void* self, void* entity, void*)
{
    if (ZrSupporterEntity* supporter = ZrSupporterEntity::DynamicCast(static_cast<ZrObject*>(entity)))
        static_cast<ZrSupporterReactionComponent*>(self)->RemoveSupporter(supporter);
}

//-----------------------------------------------------------------------------
// The pointer
//-----------------------------------------------------------------------------

void ZrSupporterReactionComponent::SubscribeInput(bool on)
{
    using M = ZrInputEventsManager;
    M* input = M::Instance();
    if (!input || on == m_bInputSubscribed)
        return;
    m_bInputSubscribed = on;
    if (on) {
        input->GetEventList(M::ON_HOVER_ENTER_ENTITY).Subscribe(INPUT_MASK, &OnEnteredNotification, this);
        input->GetEventList(M::ON_HOVER_LEAVE_ENTITY).Subscribe(INPUT_MASK, &OnLeftNotification, this);
        input->GetEventList(M::ON_CURSOR_MOVED).Subscribe(INPUT_MASK, &OnCursorNotification, this);
    } else {
        input->GetEventList(M::ON_CURSOR_MOVED).Unsubscribe(&OnCursorNotification, this);
        input->GetEventList(M::ON_HOVER_LEAVE_ENTITY).Unsubscribe(&OnLeftNotification, this);
        input->GetEventList(M::ON_HOVER_ENTER_ENTITY).Unsubscribe(&OnEnteredNotification, this);
    }
}

void ZrSupporterReactionComponent::OnEnteredNotification(void* self, ZrObject* object, const ZrVec3&, bool)
{
    static_cast<ZrSupporterReactionComponent*>(self)->OnObjectEntered(object);
}

void ZrSupporterReactionComponent::OnLeftNotification(void* self, ZrObject* object, const ZrVec3&, bool)
{
    static_cast<ZrSupporterReactionComponent*>(self)->OnObjectLeft(object);
}

void ZrSupporterReactionComponent::OnCursorNotification(void* self, ZrObject*, const ZrVec3&, bool)
{
    static_cast<ZrSupporterReactionComponent*>(self)->OnCursorMoved();
}

void ZrSupporterReactionComponent::OnObjectEntered(ZrObject* object)
{
    if (!object || object->GetLabel() != g_kLabelTribune)
        return;
    m_bHovering = true;
    UpdateReaction();
}

void ZrSupporterReactionComponent::OnObjectLeft(ZrObject* object)
{
    if (!object || object->GetLabel() != g_kLabelTribune)
        return;
    m_bHovering = false;
    UpdateReaction();
}

void ZrSupporterReactionComponent::OnCursorMoved()
{
    if (m_bHovering)
        UpdateReaction();
}

bool ZrSupporterReactionComponent::FindTierPoint(ZrVec3* point)
{
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    if (!input)
        return false;
    const ZrLabel8 tier(g_kText8CollidableTier);
    for (const ZrPickHit& hit : input->GetRayHits()) {
        if (ZrPickHitHasTag(hit, tier)) {
            *point = hit.m_kPoint;
            return true;
        }
    }
    return false;
}

//-----------------------------------------------------------------------------
// The reaction
//-----------------------------------------------------------------------------

void ZrSupporterReactionComponent::UpdateReaction()
{
    ZrGomapMessageManager& messages = ZrGomapMessageManager::Get();
    // Held while the messages run: a handler may detach a supporter.
    const SupporterList supporters = m_kSupporters;
    SupporterList far = supporters;
    ZrVec3 spot(0.0f, 0.0f, 0.0f);
    if (FindTierPoint(&spot)) {
        ZrRefPtr<ZrGomapAttributesMap> data(new ZrGomapAttributesMap());
        data->SetAttributeGeneric(g_kLabelCollisionPoint, &spot, ZrString8("ZrVec3"));
        ZrLabel8 message = g_kLabelStartSupporterStandTeamReaction;
        ZrLevel* level = GetLevel();
        const auto* drag = static_cast<const ZrDragAndDropComponent*>(
            level ? level->GetComponentByRtti(ZrDragAndDropComponent::GetStaticRtti()) : nullptr);
        if (drag && drag->GetCarried().size() == 1)
            if (ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(drag->GetCarried()[0].Get())) {
                data->SetAttributeVirtual(ZrLabel8("Player"), player);
                message = g_kLabelStartSupporterStandPlayerReaction;
            }
        const f32 reach = g_fSupporterCursorReactionDistance;
        for (const ZrRefPtr<ZrSupporterEntity>& supporter : supporters) {
            const ZrGomap* gomap = ZrGomapComponent::FindMainGomap(supporter.Get());
            if (!gomap || !gomap->HasStatusEffect(g_kLabelInStand))
                continue;
            if (Sub(spot, supporter->GetTranslation()).SquaredLength() >= reach * reach)
                continue;
            Erase(&far, supporter.Get());
            if (Contains(m_kReacting, supporter.Get()))
                continue;
            Post(&g_kEventGameHighlightEffectRequest, supporter.Get(), INT_MAX);
            messages.DeliverToGomaps(supporter.Get(), this, message, data.Get());
            m_kReacting.push_back(supporter);
        }
    }
    for (const ZrRefPtr<ZrSupporterEntity>& supporter : far) {
        if (!Contains(m_kReacting, supporter.Get()))
            continue;
        Post(&g_kEventGameHighlightEffectRemoval, supporter.Get(), INT_MIN);
        messages.DeliverToGomaps(supporter.Get(), this, g_kLabelStopSupporterStandReaction,
                                 ZrRefPtr<ZrGomapAttributesMap>(new ZrGomapAttributesMap()).Get());
        Erase(&m_kReacting, supporter.Get());
    }
}
