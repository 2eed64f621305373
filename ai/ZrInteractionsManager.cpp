// ZrInteractionsManager: rule evaluation, creation, joining, starting, leaving, killing and the level update.
#include "ai/ZrInteractionsManager.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrSetupEvent.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "game/flow/ZrGameDirector.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>

namespace
{
constexpr u16 INTERACTIONS_MANAGER_FLAGS = 6;

const ZrLabel8 STEP_REQUEST("Request");
const ZrLabel8 STEP_JOIN_REQUEST("JoinRequest");
const ZrLabel8 STEP_STARTUP("Startup");
const ZrLabel8 STEP_TERMINATE_REQUEST("TerminateRequest");
const ZrLabel8 STEP_ENTITY_LEAVES("EntityLeavesInteraction");
const ZrLabel8 STEP_FINALISE("Finalise");
const ZrLabel8 STEP_KILL("KillInteraction");

const ZrLabel8 TARGET_MANAGER("InteractionManager");
const ZrLabel8 TARGET_INTERACTION("Interaction");
const ZrLabel8 TARGET_STEP_AGENT("StepRelatedAgent");

const ZrLabel8 MESSAGE_TERMINATE("TerminateInteraction");
const ZrLabel8 ATTRIBUTE_INITIATOR("Initiator");
const ZrLabel8 ATTRIBUTE_ACCEPTED("InteractionAccepted");

void BuildInteractionsManager(ZrRttiGenericClass* type)
{
    using M = ZrInteractionsManager;
    ZrRttiRegisterMethod<M, &M::TryInteraction>(type, "TryInteraction");
    ZrRttiRegisterMethod<M, &M::BroadcastInteraction>(type, "BroadcastInteraction");
    ZrRttiRegisterMethod<M, &M::TryTerminateInvolvementInInteraction>(type, "TryTerminateInvolvementInInteraction");
    ZrRttiRegisterMethod<M, &M::ForceTerminateInvolvementInInteraction>(type,
                                                                         "ForceTerminateInvolvementInInteraction");
    ZrRttiRegisterMethod<M, &M::KillInteraction>(type, "KillInteraction");
    ZrRttiRegisterMethod<M, &M::GetInteraction>(type, "GetInteraction");
    ZrRttiRegisterMethod<M, &M::GetCurrentEntityInteraction>(type, "GetCurrentEntityInteraction");
}

bool HasRole(const ZrInteraction* interaction, ZrLabel8 role, ZrAiAgentEntity* agent)
{
    std::vector<ZrAiAgentEntity*> people;
    interaction->GetEntitiesForRole(role, &people);
    return std::find(people.begin(), people.end(), agent) != people.end();
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInteractionsManager, "ZrInteractionsManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrInteractionsManager, INTERACTIONS_MANAGER_FLAGS, BuildInteractionsManager)

ZrInteractionsManager::ZrInteractionsManager()
{
    SetName(ZrString8("InteractionsManager"));
}

// The interactions go before the catalogue whose definitions they point at.
ZrInteractionsManager::~ZrInteractionsManager()
{
    m_kStacks.clear();
    m_kInteractions.clear();
}

ZrInteractionsManager* ZrInteractionsManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? ZrRttiKindCast<ZrInteractionsManager>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrInteractionsManager::OnTargetAttach()
{
    // Read once: a file that fails logs its own lines, the rest stays usable.
    if (!m_bDefinitionsLoaded) {
        (void)m_kDefinitions.LoadDefault();
        m_bDefinitionsLoaded = true;
    }
    return ZrLevelComponent::OnTargetAttach();
}

f32 ZrInteractionsManager::GetClock() const
{
    const ZrLevel* level = GetLevel();
    const ZrGameTimer* timer = level ? level->GetGameTimer() : nullptr;
    return timer ? timer->GetSeconds() : 0.0f;
}

//-----------------------------------------------------------------------------
// Rules

bool ZrInteractionsManager::RunRules(ZrInteraction* interaction, ZrLabel8 step, ZrAiAgentEntity* agent, bool strict)
{
    const ZrInteractionDefinition* definition = interaction ? interaction->GetDefinition() : nullptr;
    const std::vector<ZrInteractionDefinition::StepActor>* rules = definition ? definition->FindStep(step) : nullptr;
    if (!rules)
        return !strict;
    bool ok = true;
    // A copy: a command may change the definition's users, never the definition.
    const std::vector<ZrInteractionDefinition::StepActor> list = *rules;
    for (const ZrInteractionDefinition::StepActor& rule : list) {
        if (!rule.m_kCommands)
            continue;
        if (!(rule.m_kFilter == ZrLabel8()) && agent && !HasRole(interaction, rule.m_kFilter, agent))
            continue;
        if (rule.m_kName == TARGET_MANAGER) {
            ok = rule.m_kCommands->RunCommands(this, interaction) && ok;
        } else if (rule.m_kName == TARGET_INTERACTION) {
            ok = rule.m_kCommands->RunCommands(interaction, this) && ok;
        } else if (rule.m_kName == TARGET_STEP_AGENT) {
            ok = rule.m_kCommands->RunCommands(agent, interaction->GetInitiator()) && ok;
        } else {
            std::vector<ZrAiAgentEntity*> people;
            interaction->GetEntitiesForRole(rule.m_kName, &people);
            ZrAiAgentEntity* initiator = interaction->GetFirstEntityForRole(ATTRIBUTE_INITIATOR);
            for (ZrAiAgentEntity* person : people)
                ok = rule.m_kCommands->RunCommands(person, initiator) && ok;
        }
    }
    return ok;
}

//-----------------------------------------------------------------------------
// Creation, joining, starting, registration

u32 ZrInteractionsManager::NextId()
{
    do {
        ++m_uLastId;
    } while (m_uLastId == 0 || m_kInteractions.count(m_uLastId) != 0);
    return m_uLastId;
}

ZrRefPtr<ZrInteraction> ZrInteractionsManager::Create(ZrAiAgentEntity* initiator, ZrLabel8 kind)
{
    const ZrInteractionDefinition* definition = m_kDefinitions.Find(kind);
    if (!initiator || !definition) {
        ZR_LOG_ERROR("No interaction definition of kind %08x\n", kind.m_uValue);
        return ZrRefPtr<ZrInteraction>();
    }
    ZrRefPtr<ZrInteraction> interaction(new ZrInteraction(GetLevel(), definition, NextId()));
    interaction->AddInitiator(initiator);
    if (!RunRules(interaction.Get(), STEP_REQUEST, initiator, false))
        return ZrRefPtr<ZrInteraction>();
    return interaction;
}

bool ZrInteractionsManager::AddReceiver(ZrInteraction* interaction, ZrAiAgentEntity* receiver)
{
    if (!receiver)
        return false;
    interaction->AddPendingReceiver(receiver);
    if (!RunRules(interaction, STEP_JOIN_REQUEST, receiver, true)) {
        interaction->RemoveEntity(receiver);
        return false;
    }
    interaction->AcceptReceiver(receiver);
    return true;
}

bool ZrInteractionsManager::Start(ZrInteraction* interaction)
{
    if (!interaction->Prepare(GetClock())) {
        interaction->ReleaseAllMeetingObjects();
        return false;
    }
    return RunRules(interaction, STEP_STARTUP, nullptr, true);
}

bool ZrInteractionsManager::Register(ZrInteraction* interaction)
{
    if (m_kInteractions.count(interaction->GetInteractionId()) != 0) {
        ZR_LOG_ERROR("%s", "An interaction with the same id is already in the map\n");
        return false;
    }
    m_kInteractions[interaction->GetInteractionId()] = ZrRefPtr<ZrInteraction>(interaction);
    for (const ZrInteraction::InteractionEntityData* data : interaction->GetParticipants())
        m_kStacks[data->m_pParticipant->m_uObjectId].push_back(ZrRefPtr<ZrInteraction>(interaction));
    return true;
}

void ZrInteractionsManager::Unregister(ZrInteraction* interaction)
{
    ZrRefPtr<ZrInteraction> held(interaction);
    interaction->ReleaseAllMeetingObjects();
    for (const ZrInteraction::InteractionEntityData* data : interaction->GetParticipants()) {
        if (!data->IsActive())
            continue;
        auto stack = m_kStacks.find(data->m_pParticipant->m_uObjectId);
        if (stack == m_kStacks.end() || stack->second.empty() || stack->second.back().Get() != interaction) {
            ZR_LOG_ERROR("%s", "Interaction incongrouence\n");
            continue;
        }
        stack->second.pop_back();
    }
    m_kInteractions.erase(interaction->GetInteractionId());
}

bool ZrInteractionsManager::TryInteraction(ZrAiAgentEntity* initiator, ZrAiAgentEntity* receiver, ZrLabel8 kind)
{
    ZrRefPtr<ZrInteraction> interaction = Create(initiator, kind);
    if (!interaction)
        return false;
    if (AddReceiver(interaction.Get(), receiver) && Start(interaction.Get()))
        return Register(interaction.Get());
    return false;
}

u32 ZrInteractionsManager::BroadcastInteraction(ZrInteractionAiAgentFinder::Query* query)
{
    if (!query)
        return 0;
    ZrRefPtr<ZrInteraction> interaction = Create(query->m_pInitiator, query->m_kInteraction);
    if (!interaction)
        return 0;
    ZrGameDirector* director = ZrGameDirector::FindInLevel(GetLevel());
    ZrObjectFinder::ObjectList candidates;
    if (director)
        candidates.assign(director->GetActiveEntities().begin(), director->GetActiveEntities().end());
    query->Run(candidates);
    u32 remaining = u32(candidates.size());
    if (remaining < query->m_uMinimum)
        return 0;
    u32 joined = 0;
    for (size_t i = 0; i < candidates.size() && joined < query->m_uMaximum && remaining >= query->m_uMinimum; ++i) {
        auto* candidate = ZrRttiKindCast<ZrAiAgentEntity>(candidates[i]);
        if (candidate == query->m_pInitiator)
            continue;
        if (candidate && AddReceiver(interaction.Get(), candidate))
            ++joined;
        else
            --remaining;
    }
    if (joined >= query->m_uMinimum && Start(interaction.Get()) && Register(interaction.Get()))
        return joined;
    return 0;
}

//-----------------------------------------------------------------------------
// Look-ups

ZrInteraction* ZrInteractionsManager::GetInteraction(u32 id) const
{
    const auto found = m_kInteractions.find(id);
    if (found == m_kInteractions.end()) {
        ZR_LOG_ERROR("%s", "Invalid Interaction Id\n");
        return nullptr;
    }
    return found->second.Get();
}

ZrInteraction* ZrInteractionsManager::GetCurrentEntityInteraction(ZrAiAgentEntity* agent) const
{
    if (!agent)
        return nullptr;
    const auto stack = m_kStacks.find(agent->m_uObjectId);
    return stack == m_kStacks.end() || stack->second.empty() ? nullptr : stack->second.back().Get();
}

//-----------------------------------------------------------------------------
// Leaving and killing

bool ZrInteractionsManager::TryTerminateInvolvementInInteraction(ZrAiAgentEntity* agent)
{
    ZrInteraction* interaction = GetCurrentEntityInteraction(agent);
    if (!interaction)
        return true;
    ZrRefPtr<ZrInteraction> held(interaction);
    ZrAiAgentEntity* initiator = interaction->GetFirstEntityForRole(ATTRIBUTE_INITIATOR);
    const ZrInteraction::InteractionEntityData* initiatorData =
        initiator ? interaction->GetEntityInteractionData(initiator) : nullptr;
    if (agent != initiator && initiatorData && initiatorData->IsActive()) {
        // The initiator is asked; a failed delivery counts as accepted.
        ZrRefPtr<ZrGomapAttributesMap> ask(new ZrGomapAttributesMap());
        ask->SetAttributeVirtual(ATTRIBUTE_INITIATOR, initiator);
        if (ZrGomapMessageManager::Get().DeliverToGomaps(initiator, agent, MESSAGE_TERMINATE, ask.Get(), GetClock()) &&
            ask->HasAttribute(ATTRIBUTE_ACCEPTED) && ask->GetAttributeNumber(ATTRIBUTE_ACCEPTED) == 0.0f)
            return false;
    }
    if (!RunRules(interaction, STEP_TERMINATE_REQUEST, agent, false) ||
        !RunRules(interaction, STEP_ENTITY_LEAVES, agent, false))
        return false;
    RemoveAgent(agent);
    return true;
}

void ZrInteractionsManager::ForceTerminateInvolvementInInteraction(ZrAiAgentEntity* agent)
{
    if (TryTerminateInvolvementInInteraction(agent))
        return;
    ZrInteraction* interaction = GetCurrentEntityInteraction(agent);
    if (!interaction)
        return;
    (void)RunRules(interaction, STEP_ENTITY_LEAVES, agent, true);
    RemoveAgent(agent);
}

void ZrInteractionsManager::RemoveAgent(ZrAiAgentEntity* agent)
{
    ZrInteraction* current = GetCurrentEntityInteraction(agent);
    if (!current)
        return;
    ZrRefPtr<ZrInteraction> held(current);
    current->TerminateEntity(agent);
    m_kStacks[agent->m_uObjectId].pop_back();
    current->ReleaseMeetingObject(agent);
    // An interaction being killed is not killed again by the departures the kill makes.
    if (!current->CanContinue() &&
        std::find(m_kKilling.begin(), m_kKilling.end(), current) == m_kKilling.end())
        KillInteraction(current);
}

void ZrInteractionsManager::KillInteraction(ZrInteraction* interaction)
{
    if (!interaction)
        return;
    ZrRefPtr<ZrInteraction> held(interaction);
    m_kKilling.push_back(interaction);
    (void)RunRules(interaction, STEP_KILL, nullptr, false);
    // A copy of the order: leaving changes the records' flags, never the list.
    const std::vector<ZrInteraction::InteractionEntityData*> order = interaction->GetParticipants();
    for (const ZrInteraction::InteractionEntityData* data : order) {
        if (!data->IsActive())
            continue;
        ZrAiAgentEntity* agent = data->m_pParticipant;
        // The interactions stacked above this one go first.
        for (ZrInteraction* above = GetCurrentEntityInteraction(agent); above && above != interaction;
             above = GetCurrentEntityInteraction(agent)) {
            const u32 before = u32(m_kStacks[agent->m_uObjectId].size());
            KillInteraction(above);
            if (u32(m_kStacks[agent->m_uObjectId].size()) >= before)
                break; // nothing left him: never loop
        }
        if (data->IsActive())
            ForceTerminateInvolvementInInteraction(agent);
    }
    m_kKilling.erase(std::find(m_kKilling.begin(), m_kKilling.end(), interaction));
}

//-----------------------------------------------------------------------------
// The level update

void ZrInteractionsManager::Update(ZrUpdateContext& context)
{
    ZrLevelComponent::Update(context);
    UpdateInteractions();
}

void ZrInteractionsManager::UpdateInteractions()
{
    std::vector<ZrRefPtr<ZrInteraction>> finished;
    for (auto& entry : m_kInteractions) {
        if (entry.second->AreAllTerminated() && RunRules(entry.second.Get(), STEP_FINALISE, nullptr, false))
            finished.push_back(entry.second);
    }
    for (ZrRefPtr<ZrInteraction>& interaction : finished)
        Unregister(interaction.Get());
    // A copy: an update's messages may make someone leave.
    std::vector<ZrRefPtr<ZrInteraction>> live;
    for (auto& entry : m_kInteractions)
        live.push_back(entry.second);
    for (ZrRefPtr<ZrInteraction>& interaction : live)
        interaction->Update();
}
