// ZrFlashManager: the one manager of the Flash layer.
#include "gui/ZrFlashManager.h"

ZrFlashManager* ZrFlashManager::s_pInstance = nullptr;

bool ZrFlashManager::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrFlashManager();
    return s_pInstance != nullptr;
}

void ZrFlashManager::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}
