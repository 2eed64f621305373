// ZrPhysicsManager: the physics manager of a program without the physics engine.
#include "physics/ZrPhysicsManager.h"

ZrPhysicsManager* ZrPhysicsManager::s_pInstance = nullptr;

bool ZrPhysicsManager::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrPhysicsManager();
    return s_pInstance != nullptr;
}

void ZrPhysicsManager::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

bool ZrPhysicsManager::Initialize()
{
    m_bInitialized = true;
    return true;
}
