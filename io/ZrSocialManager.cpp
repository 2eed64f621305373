// ZrSocialManager: the instance list and the module that makes the manager in static storage.
#include "io/ZrSocialManager.h"

#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLogger.h"
#include "io/ZrSocialInProcessStore.h"
#include "io/ZrSocialSteamInstance.h"
#include "rtti/ZrRttiManager.h"

#include <new>

namespace
{
alignas(ZrSocialManager) unsigned char s_aManagerStorage[sizeof(ZrSocialManager)];
ZrSocialManager* s_pManager = nullptr;
u32 s_uServiceState = LIFE_STATE_CONSTRUCTED;

// The module object registers itself by existing; the game's root module starts it.
ZrSocialModule s_kModule;
} // namespace

ZrSocialManager* ZrSocialManager::Instance()
{
    return s_pManager;
}

void ZrSocialManager::CreateInstances()
{
    if (m_uInstanceCount) {
        ZR_LOG_WARNING("ZrSocialManager::CreateInstances: the instances exist already\n");
        return;
    }
    if (ZrSocialInstance* store = new ZrSocialSteamInstance())
        m_akInstances[m_uInstanceCount++] = store;
    else
        ZR_LOG_ERROR("ZrSocialManager::CreateInstances: out of memory for the store back end\n");
    // The second back end (the registered-only one) yields no instance.
    m_pCurrentInstance = m_uInstanceCount ? m_akInstances[0].Get() : nullptr;
}

void ZrSocialManager::ReleaseAll()
{
    m_pCurrentInstance = nullptr;
    u32 count = m_uInstanceCount;
    m_uInstanceCount = 0;
    for (u32 i = 0; i < count; ++i)
        m_akInstances[i].Release();
}

void ZrSocialManager::Update(u32 value)
{
    // A delivery during an update may release the instances: each is kept until its update returns.
    ZrRefPtr<ZrSocialInstance> instances[MAX_INSTANCES];
    u32 count = m_uInstanceCount;
    for (u32 i = 0; i < count; ++i)
        instances[i] = m_akInstances[i];
    for (u32 i = 0; i < count; ++i)
        if (instances[i])
            instances[i]->Update(value);
}

ZrSocialModule* ZrSocialModule::Get()
{
    return &s_kModule;
}

void ZrSocialModule::StartDependencies()
{
    ZrLibraryModule::Start(ZrCoreLibraryModule::Get());
}

void ZrSocialModule::StartUp()
{
    ZrRttiManager::InitModule(RTTI_MODULE_ONLINE);
    s_uServiceState = LIFE_STATE_STARTING;
    s_pManager = new (s_aManagerStorage) ZrSocialManager();
    s_uServiceState = LIFE_STATE_RUNNING;
}

void ZrSocialModule::ShutDown()
{
    if (!s_pManager)
        return;
    s_uServiceState = LIFE_STATE_STOPPING;
    ZrSocialManager* manager = s_pManager;
    s_pManager = nullptr;
    manager->ReleaseAll();
    manager->~ZrSocialManager();
    // The process unloads the client library with the module that used it.
    ZrSocialInProcessStore::Uninstall();
    s_uServiceState = LIFE_STATE_STOPPED;
}

u32 ZrSocialModule::GetServiceState()
{
    return s_uServiceState;
}
