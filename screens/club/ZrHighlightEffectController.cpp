// ZrHighlightEffectController: the styles of the settings and the request sets of the entities.
#include "screens/club/ZrHighlightEffectController.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "screens/club/ZrHighlightComponent.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrHighlightEffectController, "ZrHighlightEffectController", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrHighlightEffectController, 6, nullptr)

namespace
{
// The event's data when it is an entity, else null: other data is ignored.
ZrEntity* HighlightEventEntity(const ZrEventMessage& message)
{
    const ZrRttiGenericClass* type = message.m_kData.GetType();
    if (!message.GetData() || !type || !ZrRttiClass::IsKindOf(type, ZrEntity::GetStaticRtti()))
        return nullptr;
    return static_cast<ZrEntity*>(message.GetData());
}
} // namespace

ZrHighlightEffectController::ZrHighlightEffectController()
{
    SetName(ZrString8("HighlightEffectController"));
    RegisterStyles();
}

ZrHighlightEffectController::~ZrHighlightEffectController()
{
    Unsubscribe();
}

void ZrHighlightEffectController::RegisterStyles()
{
    const struct
    {
        u32 m_uId;
        const ZrColor* m_pColour;
        const f32* m_pIntensity;
        bool m_bTimed;
    } styles[] = {
        {STYLE_DEFAULT, &g_kHighlightEffectTypeDefaultColour, &g_fHighlightEffectTypeDefaultIntensity, false},
        {STYLE_SELECTABLE, &g_kHighlightEffectTypeSelectableColour, &g_fHighlightEffectTypeSelectableIntensity, false},
        {STYLE_NON_SELECTABLE, &g_kHighlightEffectTypeNonSelectableColour,
         &g_fHighlightEffectTypeNonSelectableIntensity, false},
        {STYLE_CONTEXT, &g_kHighlightEffectTypeContextColour, &g_fHighlightEffectTypeContextIntensity, false},
        {STYLE_NON_DROPPABLE, &g_kHighlightEffectTypeNonDroppableColour,
         &g_fHighlightEffectTypeNonDroppableIntensity, false},
        {STYLE_TIMED_DEFAULT, &g_kHighlightEffectTypeDefaultColour, &g_fHighlightEffectTypeDefaultIntensity, true},
    };
    for (const auto& entry : styles) {
        Style& style = m_kStyles[entry.m_uId];
        style.m_uId = entry.m_uId;
        style.m_kColour = *entry.m_pColour;
        style.m_fIntensity = *entry.m_pIntensity;
        style.m_fTimer = entry.m_bTimed ? g_fHighlightEffectTypeWithtimerTimer : 0.0f;
    }
}

bool ZrHighlightEffectController::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    RegisterStyles();
    if (ZrEventsManager* events = ZrEventsManager::Instance(); events && !m_bSubscribed) {
        events->Subscribe(&g_kEventGameHighlightEffectRequest, ZrEventDelegate{this, &OnRequestEvent});
        events->Subscribe(&g_kEventGameHighlightEffectRemoval, ZrEventDelegate{this, &OnRemovalEvent});
        m_bSubscribed = true;
    }
    return true;
}

bool ZrHighlightEffectController::OnTargetDetach(bool bulk)
{
    Unsubscribe();
    m_kRequests.clear();
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrHighlightEffectController::Unsubscribe()
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (m_bSubscribed && events) {
        events->Unsubscribe(&g_kEventGameHighlightEffectRequest, ZrEventDelegate{this, &OnRequestEvent});
        events->Unsubscribe(&g_kEventGameHighlightEffectRemoval, ZrEventDelegate{this, &OnRemovalEvent});
        // The delegates name this object: the requests must be applied before it can go.
        events->ApplyPendingSubscriptions();
    }
    m_bSubscribed = false;
}

void ZrHighlightEffectController::OnRequestEvent(void* self, const ZrEventMessage& message)
{
    if (ZrEntity* entity = HighlightEventEntity(message))
        static_cast<ZrHighlightEffectController*>(self)->RequestHighlight(entity, message.GetParameter());
}

void ZrHighlightEffectController::OnRemovalEvent(void* self, const ZrEventMessage& message)
{
    if (ZrEntity* entity = HighlightEventEntity(message))
        static_cast<ZrHighlightEffectController*>(self)->RemoveHighlight(entity, message.GetParameter());
}

const ZrHighlightEffectController::Style* ZrHighlightEffectController::FindStyle(u32 id) const
{
    const auto it = m_kStyles.find(id);
    return it == m_kStyles.end() ? nullptr : &it->second;
}

ZrHighlightComponent* ZrHighlightEffectController::FindComponent(ZrEntity* entity)
{
    return entity ? static_cast<ZrHighlightComponent*>(entity->GetComponentByRtti(ZrHighlightComponent::GetStaticRtti()))
                  : nullptr;
}

void ZrHighlightEffectController::Apply(ZrEntity* entity, u32 style)
{
    const Style* found = FindStyle(style);
    ZrHighlightComponent* component = FindComponent(entity);
    if (!found || !component)
        return;
    component->SetColour(ZrVec3(found->m_kColour.GetR(), found->m_kColour.GetG(), found->m_kColour.GetB()));
    component->SetIntensityFactor(found->m_fIntensity);
    component->Enable(true, found->m_fTimer);
}

void ZrHighlightEffectController::SwitchOff(ZrEntity* entity)
{
    if (ZrHighlightComponent* component = FindComponent(entity)) {
        component->SetIntensityFactor(1.0f);
        component->Enable(false, 0.0f);
    }
}

void ZrHighlightEffectController::RequestHighlight(ZrEntity* entity, u32 style)
{
    if (!entity || !FindStyle(style))
        return;
    auto it = m_kRequests.find(entity);
    if (it != m_kRequests.end()) {
        SwitchOff(entity);
        it->second.second.insert(style);
    } else {
        it = m_kRequests.emplace(entity, std::make_pair(ZrRefPtr<ZrEntity>(entity), std::set<u32>{style})).first;
    }
    Apply(entity, *it->second.second.begin());
}

void ZrHighlightEffectController::RemoveHighlight(ZrEntity* entity, u32 style)
{
    const auto it = m_kRequests.find(entity);
    if (!FindStyle(style) || it == m_kRequests.end() || !it->second.second.erase(style))
        return;
    SwitchOff(entity);
    if (!it->second.second.empty())
        Apply(entity, *it->second.second.begin());
    else
        m_kRequests.erase(it);
}

u32 ZrHighlightEffectController::GetShownStyle(const ZrEntity* entity) const
{
    const auto it = m_kRequests.find(entity);
    return it == m_kRequests.end() ? NO_STYLE : *it->second.second.begin();
}

bool ZrHighlightEffectController::HasRequest(const ZrEntity* entity, u32 style) const
{
    const auto it = m_kRequests.find(entity);
    return it != m_kRequests.end() && it->second.second.count(style) != 0;
}
