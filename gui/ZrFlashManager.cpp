// ZrFlashManager: the one manager of the Flash layer.
#include "gui/ZrFlashManager.h"

#include "core/ZrLogger.h"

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

ZrRefPtr<ZrFlashViewport> ZrFlashManager::CreateViewport(const ZrStringBase8& movie, u32 mode)
{
    if (movie.Length() == 0) {
        ZR_LOG_ERROR("ZrFlashManager: a viewport needs a movie name\n");
        return ZrRefPtr<ZrFlashViewport>();
    }
    ++m_uViewportCount;
    return ZrRefPtr<ZrFlashViewport>(new ZrFlashViewport(movie, mode));
}
