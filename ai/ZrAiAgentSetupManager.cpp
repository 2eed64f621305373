// ZrAiAgentSetupManager: the resolved set-up events, kept for the callers that ask.
#include "ai/ZrAiAgentSetupManager.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

namespace
{
constexpr u16 SETUP_MANAGER_FLAGS = 6;

void BuildSetupManager(ZrRttiGenericClass* type)
{
    using M = ZrAiAgentSetupManager;
    ZrRttiRegisterMethod<M, &M::ResolveAllAiAgentsSetupEvent>(type, "ResolveAllAiAgentsSetupEvent");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAiAgentSetupManager, "ZrAiAgentSetupManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrAiAgentSetupManager, SETUP_MANAGER_FLAGS, BuildSetupManager)

ZrAiAgentSetupManager::ZrAiAgentSetupManager()
{
    SetName(ZrString8("AiAgentSetupManager"));
}

ZrAiAgentSetupManager::~ZrAiAgentSetupManager() = default;

ZrAiAgentSetupManager* ZrAiAgentSetupManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrAiAgentSetupManager*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

void ZrAiAgentSetupManager::CreateAgent(ZrLabel8 setup, u32 playerData, ZrTaskContext* context)
{
    m_kAgentRequests.push_back(AgentRequest{setup, playerData, context});
}

void ZrAiAgentSetupManager::ResolveAllAiAgentsSetupEvent(ZrLabel8 event)
{
    m_kResolvedEvents.push_back(event);
}
