// ZrPath3DManager: the one path manager.
#include "ai/ZrPath3DManager.h"

ZrPath3DManager* ZrPath3DManager::s_pInstance = nullptr;

bool ZrPath3DManager::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrPath3DManager();
    return s_pInstance != nullptr;
}

void ZrPath3DManager::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}
