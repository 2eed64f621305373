// ZrFacesManager: the one faces manager.
#include "world/ZrFacesManager.h"

ZrFacesManager* ZrFacesManager::s_pInstance = nullptr;

bool ZrFacesManager::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrFacesManager();
    return s_pInstance != nullptr;
}

void ZrFacesManager::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}
