// ZrVideoManager: the video manager of a program without a video decoder.
#include "media/video/ZrVideoManager.h"

ZrVideoManager* ZrVideoManager::s_pInstance = nullptr;

bool ZrVideoManager::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrVideoManager();
    return s_pInstance != nullptr;
}

void ZrVideoManager::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

bool ZrVideoManager::Initialize()
{
    if (m_uState != STATE_CREATED)
        return false;
    m_uState = STATE_INITIALISING;
    m_uState = STATE_INITIALISED;
    return true;
}

void ZrVideoManager::Shutdown()
{
    if (m_uState != STATE_INITIALISED)
        return;
    m_uState = STATE_SHUTTING_DOWN;
    m_uState = STATE_SHUT_DOWN;
}

ZrRefPtr<ZrVideoDynamicTexture> ZrVideoManager::Open(const ZrPath&)
{
    ++m_uOpenCount;
    return ZrRefPtr<ZrVideoDynamicTexture>();
}

void ZrVideoManager::Close(ZrVideoDynamicTexture*) {}
