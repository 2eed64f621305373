#include "world/ZrAnimationComponent.h"

#include "animation/ZrEngineControllerManager.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrActivity.h"
#include "world/Zr2MovementsAnimationController.h"
#include "world/ZrNewSequenceManager.h"
#include "world/ZrSequencePlayer.h"

namespace
{
constexpr u16 ANIMATION_COMPONENT_FLAGS = 6;

void BuildAnimationComponent(ZrRttiGenericClass* type)
{
    using A = ZrAnimationComponent;
    ZrRttiRegisterMethod<A, &A::SetTargetSequence>(type, "SetTargetSequence");
}

// The owner's cumulative controller manager and a player over it and the level's sequences; null when the owner
// has no scene object to animate or its level no sequence manager.
ZrSequencePlayer* MakeSequencePlayer(ZrComponent* component, ZrRefPtr<ZrEngineControllerManager>* keep)
{
    ZrEntity* entity = ZrRttiKindCast<ZrEntity>(component->GetOwner());
    if (!entity)
        return nullptr;
    ZrNewSequenceManager* sequences = ZrFindSequenceManagerOf(component);
    if (!sequences) {
        ZR_LOG_WARNING("%s: the level has no sequence manager\n", entity->GetDebugName().CStr());
        return nullptr;
    }
    ZrEngineControllerManager* controllers = entity->CreateControllerManager(true);
    if (!controllers)
        return nullptr;
    if (keep)
        *keep = controllers;
    return new ZrSequencePlayer(controllers, sequences);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAnimationComponent, "ZrAnimationComponent", ZrEntityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrAnimationComponent, ANIMATION_COMPONENT_FLAGS, BuildAnimationComponent)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBehaviourComponent, "ZrBehaviourComponent", ZrEntityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrBehaviourComponent, ANIMATION_COMPONENT_FLAGS, nullptr)

ZrNewSequenceManager* ZrFindSequenceManagerOf(const ZrComponent* component)
{
    const ZrEntity* entity = component ? ZrRttiKindCast<ZrEntity>(component->GetOwner()) : nullptr;
    ZrActivity* activity = entity ? entity->GetActivity() : nullptr;
    ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    return level ? ZrRttiKindCast<ZrNewSequenceManager>(
                       level->GetComponentByRtti(ZrNewSequenceManager::GetStaticRtti()))
                 : nullptr;
}

//-----------------------------------------------------------------------------
// ZrAnimationComponent
//-----------------------------------------------------------------------------

ZrAnimationComponent::ZrAnimationComponent() = default;
ZrAnimationComponent::~ZrAnimationComponent() = default;

bool ZrAnimationComponent::OnActivate()
{
    if (ZrSequencePlayer* player = MakeSequencePlayer(this, &m_spControllers))
        m_spPlayer = player;
    return m_spPlayer != nullptr;
}

void ZrAnimationComponent::SetPlayer(ZrSequencePlayer* player)
{
    m_spPlayer = player;
    m_spControllers = player ? player->GetControllers() : nullptr;
}

bool ZrAnimationComponent::SetTargetSequence(ZrLabel8 label)
{
    return m_spPlayer && m_spPlayer->SetTargetSequence(label, ZrSequencePlayer::ENTRY_FREQUENCY);
}

void ZrAnimationComponent::Update(ZrUpdateContext&)
{
    if (!m_spPlayer)
        return;
    if (!m_spPlayer->HasPendingTransition() || m_spPlayer->GetTargetLabel().m_uValue == 0) {
        const u32 current = m_spPlayer->GetCurrentLabel().m_uValue;
        for (const Chain& chain : m_kChains) {
            if (chain.first.m_uValue == current) {
                // Asked again each update until a transition takes it; the player waits meanwhile.
                SetTargetSequence(chain.second);
                return;
            }
        }
    }
    m_spPlayer->Update();
}

//-----------------------------------------------------------------------------
// ZrBehaviourComponent
//-----------------------------------------------------------------------------

ZrBehaviourComponent::ZrBehaviourComponent() = default;

ZrBehaviourComponent::~ZrBehaviourComponent()
{
    m_spBehaviour = nullptr;
    m_spPlayer = nullptr;
}

bool ZrBehaviourComponent::OnActivate()
{
    if (ZrSequencePlayer* player = MakeSequencePlayer(this, nullptr))
        m_spPlayer = player;
    return m_spPlayer != nullptr;
}

void ZrBehaviourComponent::SetPlayer(ZrSequencePlayer* player)
{
    m_spPlayer = player;
}

void ZrBehaviourComponent::SetBehaviour(ZrAnimationControllerInstance* behaviour)
{
    m_spBehaviour = behaviour;
}

void ZrBehaviourComponent::Update(ZrUpdateContext& context)
{
    if (m_spBehaviour)
        m_spBehaviour->Update(context);
    if (m_spPlayer)
        m_spPlayer->Update();
}
