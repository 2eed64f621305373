#include "world/ZrAnimationComponent.h"

#include "animation/ZrEngineControllerManager.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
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
const ZrConstString16 ANIMATION_NODE_CHAIN(u"chain");
const ZrConstString16 ANIMATION_ATTRIBUTE_FROM(u"from");
const ZrConstString16 ANIMATION_ATTRIBUTE_TO(u"to");
const ZrConstString16 ANIMATION_ATTRIBUTE_START(u"start");

// A required sequence name, bounded.
bool ReadChainName(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& attribute, ZrString16& out)
{
    if (!stream.ReadRequiredAttribute(node, attribute, out))
        return false;
    if (out.Length() <= ZrAnimationComponent::MAX_NAME_LENGTH)
        return true;
    const ZrString8 text("The attribute \"%1\" is longer than %2 characters");
    stream.ReportError(text.Arg(ZrToUtf8(attribute)).Arg(ZrAnimationComponent::MAX_NAME_LENGTH));
    return false;
}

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
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAnimationComponent::Descriptor, "ZrAnimationComponent::Descriptor", ZrDescriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrAnimationComponent_Descriptor, ANIMATION_COMPONENT_FLAGS,
                             nullptr)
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

bool ZrAnimationComponent::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return false;
    m_kChains.clear();
    m_strStart = ZrString16();
    if (node->GetAttribute(ANIMATION_ATTRIBUTE_START, m_strStart) && m_strStart.Length() > MAX_NAME_LENGTH) {
        const ZrString8 text("The attribute \"%1\" is longer than %2 characters");
        stream.ReportError(text.Arg(ZrToUtf8(ANIMATION_ATTRIBUTE_START)).Arg(MAX_NAME_LENGTH));
        return false;
    }
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        ZrXmlNode* child = node->GetChild(i);
        if (child->GetName() != ANIMATION_NODE_CHAIN)
            continue;
        if (m_kChains.size() >= MAX_CHAINS) {
            const ZrString8 text("More than %1 chains");
            stream.ReportError(text.Arg(MAX_CHAINS));
            return false;
        }
        std::pair<ZrString16, ZrString16> chain;
        if (!ReadChainName(stream, child, ANIMATION_ATTRIBUTE_FROM, chain.first) ||
            !ReadChainName(stream, child, ANIMATION_ATTRIBUTE_TO, chain.second))
            return false;
        m_kChains.push_back(chain);
    }
    return true;
}

bool ZrAnimationComponent::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    if (m_strStart.Length() > 0)
        node->SetAttribute(ANIMATION_ATTRIBUTE_START, m_strStart);
    for (const auto& [from, to] : m_kChains) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(ANIMATION_NODE_CHAIN);
        child->SetAttribute(ANIMATION_ATTRIBUTE_FROM, from);
        child->SetAttribute(ANIMATION_ATTRIBUTE_TO, to);
    }
    return true;
}

ZrAnimationComponent::ZrAnimationComponent() = default;
ZrAnimationComponent::~ZrAnimationComponent() = default;

bool ZrAnimationComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrEntityComponent::StreamInit(descriptor, context))
        return false;
    if (auto* own = ZrRttiKindCast<Descriptor>(descriptor))
        for (const auto& [from, to] : own->m_kChains)
            AddChain(ZrLabel8(ZrToUtf8(from)), ZrLabel8(ZrToUtf8(to)));
    if (auto* own = ZrRttiKindCast<Descriptor>(descriptor); own && own->m_strStart.Length() > 0)
        m_kStart = ZrLabel8(ZrToUtf8(own->m_strStart));
    return true;
}

void ZrAnimationComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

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
    if (m_kStart.m_uValue != 0 && m_spPlayer->GetCurrentLabel().m_uValue == 0 && !m_spPlayer->HasPendingTransition())
        SetTargetSequence(m_kStart);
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
