// ZrGomapComponent: the two planners of an agent, their start and the switching between them.
#include "ai/ZrGomapComponent.h"

#include "ai/ZrClubWorldAiSettings.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGomapStatusEffects.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "scene/ZrActivity.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <utility>

namespace
{
constexpr u16 GOMAP_COMPONENT_FLAGS = 6;

const ZrLabel8 LABEL_IDLE("Idle");
const ZrLabel8 LABEL_IDLE_BEHAVIOUR("IdleBehaviour");
const ZrLabel8 LABEL_RELOAD_EXTERNAL_DATA("ReloadExternalData");
const ZrLabel8 LABEL_MAIN_REQUIRES_UPDATE("MainGomapRequiresUpdate");

void BuildGomapComponent(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrGomapComponent, &ZrGomapComponent::GetMainGomap>(type, "GetMainGomap");
    ZrRttiRegisterMethod<ZrGomapComponent, &ZrGomapComponent::GetIdleGomap>(type, "GetIdleGomap");
}

// The BEHAVIOUR, GOMAP and PLACE effects of one gomap into another's own scopes, filter flags cleared.
void CopyEffects(ZrGomap& from, ZrGomap& to)
{
    for (u32 scope : {u32(STATUS_EFFECT_SCOPE_BEHAVIOUR), u32(STATUS_EFFECT_SCOPE_GOMAP),
                      u32(STATUS_EFFECT_SCOPE_PLACE)}) {
        const ZrGomapStatusEffects* set = from.GetScopeStatus(scope);
        if (!set)
            continue;
        for (ZrGomapStatusEffect effect : set->GetEffects()) {
            effect.m_bFilter = false;
            to.AddStatusEffect(effect);
        }
    }
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGomapComponent, "ZrGomapComponent", ZrEntityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGomapComponent, GOMAP_COMPONENT_FLAGS, BuildGomapComponent)

// The idle gomap's first name is kept as registered.
ZrGomapComponent::ZrGomapComponent()
    : m_kMain(ZrGomapFactory::MakeGomap("EntityGomap")), m_kIdle(ZrGomapFactory::MakeGomap("EndityIdleGomap"))
{
    SetName(ZrString8("GomapComponent"));
    CheckContent();
    m_uContentChecks = 0;
}

ZrGomapComponent::~ZrGomapComponent()
{
    Subscribe(false);
}

ZrGomapComponent* ZrGomapComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? static_cast<ZrGomapComponent*>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

ZrGomap* ZrGomapComponent::FindMainGomap(const ZrComponentsTarget* entity)
{
    ZrGomapComponent* component = FindIn(entity);
    return component ? component->GetMainGomap() : nullptr;
}

bool ZrGomapComponent::OnTargetAttach()
{
    if (!ZrEntityComponent::OnTargetAttach())
        return false;
    const ZrComponentsTarget* owner = GetOwner();
    const ZrString8 name = owner ? owner->GetName() : ZrString8();
    for (auto [gomap, suffix] : {std::pair{m_kMain.Get(), "_MainGomap"}, std::pair{m_kIdle.Get(), "_IdleGomap"}}) {
        if (!gomap)
            continue;
        gomap->SetName(name + suffix);
        gomap->Start(ZrDate(), owner, 0.0f, ZrLabel8());
    }
    Subscribe(true);
    return true;
}

bool ZrGomapComponent::OnTargetDetach(bool bulk)
{
    Subscribe(false);
    return ZrEntityComponent::OnTargetDetach(bulk);
}

void ZrGomapComponent::Subscribe(bool subscribe)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || subscribe == m_bSubscribed)
        return;
    m_bSubscribed = subscribe;
    const ZrEventDelegate delegate{this, &OnPhaseSkip};
    if (subscribe)
        events->Subscribe(&g_kEventGamePhaseSkip, delegate);
    else
        events->Unsubscribe(&g_kEventGamePhaseSkip, delegate);
}

void ZrGomapComponent::OnPhaseSkip(void* object, const ZrEventMessage&)
{
    static_cast<ZrGomapComponent*>(object)->SetHasUpdateWork(false);
}

void ZrGomapComponent::Notify(ZrLabel8 notification)
{
    if (notification != LABEL_RELOAD_EXTERNAL_DATA)
        return;
    for (ZrGomap* gomap : {m_kMain.Get(), m_kIdle.Get()}) {
        if (gomap)
            gomap->ReloadCurrentBehaviour();
    }
}

void ZrGomapComponent::SetMainGomap(ZrGomap* gomap, ZrGomapWorldStatus* world)
{
    m_kMain = gomap;
    if (m_kMain && world)
        m_kMain->SetWorldStatus(world);
    CheckContent();
}

void ZrGomapComponent::CheckContent()
{
    ++m_uContentChecks;
    const ZrGomapBehaviour* behaviour = m_kMain ? m_kMain->GetBehaviour() : nullptr;
    SetHasUpdateWork(behaviour && !behaviour->GetActions().empty());
}

ZrGameTimer* ZrGomapComponent::FindTimer() const
{
    if (m_kTimer)
        return m_kTimer.Get();
    // An agent's level is its activity's.
    const ZrEntity* entity = ZrRttiKindCast<const ZrEntity>(GetOwner());
    const ZrActivity* activity = entity ? entity->GetActivity() : nullptr;
    const ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    return level ? level->GetGameTimer() : nullptr;
}

void ZrGomapComponent::Update(ZrUpdateContext& context)
{
    ZrEntityComponent::Update(context);
    ZrGameTimer* timer = FindTimer();
    if (!timer || !m_kMain || !m_kIdle)
        return;
    // The component runs only while the main gomap has something to plan.
    const ZrGomapBehaviour* behaviour = m_kMain->GetBehaviour();
    if (!behaviour || behaviour->GetActions().empty()) {
        SetHasUpdateWork(false);
        return;
    }
    const ZrEntity* entity = ZrRttiKindCast<const ZrEntity>(GetOwner());
    const ZrDate date = timer->GetDate();
    const f32 time = timer->GetSeconds();
    const f32 factor = timer->GetTimeFactor();

    // 1. The main gomap.
    if (m_kIdle->HasStatusEffect(LABEL_IDLE_BEHAVIOUR)) {
        m_bMainActive = false;
    } else {
        if (!m_bMainActive) {
            if (m_kMain->GetNextUpdateTime() >= 0.0f)
                m_kMain->PokeFlexible(g_fGameIdleToMainGomapSwitchFlexibility);
            m_bMainActive = true;
        }
        m_kMain->Update(date, time, factor);
    }
    if (!m_bUpdateRequested &&
        (m_kMain->GetNextUpdateTime() <= time || m_kMain->IsReplanRequested() ||
         m_kMain->GetRequestedActionResult() != GOMAP_RESULT_NONE)) {
        // A planner is no object: the agent itself stands as the sender.
        m_kIdle->ReceiveMessage(entity, LABEL_MAIN_REQUIRES_UPDATE, nullptr, time);
        m_bUpdateRequested = true;
    }

    // 2. The idle gomap, while it has a behaviour.
    if (!m_kIdle->GetBehaviour())
        return;
    if (g_bGameDisableIdleGomapOfInvisibleAgents && entity && !entity->IsVisible() && !m_bIdleActive)
        return;
    if (m_kMain->HasStatusEffect(LABEL_IDLE)) {
        if (!m_bIdleActive) {
            CopyEffects(*m_kMain, *m_kIdle);
            m_kIdle->PokeFlexible(g_fGameMainToIdleGomapSwitchFlexibility);
            m_bIdleActive = true;
            m_bUpdateRequested = false;
        }
        m_kIdle->Update(date, time, factor);
    } else if (m_bIdleActive) {
        m_kIdle->Restart();
        m_bIdleActive = false;
    }
}

void ZrGomapComponent::Reset()
{
    for (ZrGomap* gomap : {m_kMain.Get(), m_kIdle.Get()}) {
        if (gomap)
            gomap->Restart();
    }
}

void ZrGomapComponent::Poke()
{
    for (ZrGomap* gomap : {m_kMain.Get(), m_kIdle.Get()}) {
        if (gomap)
            gomap->Poke();
    }
}
