// ZrGuiManager: the queue of interfaces to open, the open list and the calls a headless run makes.
#include "gui/ZrGuiManager.h"


ZrGuiManager* ZrGuiManager::s_pInstance = nullptr;

bool ZrGuiManager::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrGuiManager();
    return s_pInstance != nullptr;
}

void ZrGuiManager::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

void ZrGuiManager::OpenInterface(ZrGuiInterface* gui)
{
    if (!gui)
        return;
    ZrMutexScope lock(m_kLock);
    m_kQueue.push_back(ZrRefPtr<ZrGuiInterface>(gui));
}

void ZrGuiManager::CloseInterface(ZrGuiInterface* gui)
{
    ZrMutexScope lock(m_kLock);
    for (auto* list : {&m_kQueue, &m_kOpen})
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].Get() == gui) {
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
}

void ZrGuiManager::CloseAllInterfaces()
{
    ZrMutexScope lock(m_kLock);
    ++m_uCloseAllCount;
    m_kQueue.clear();
    m_kOpen.clear();
}

bool ZrGuiManager::IsLoadQueueEmpty()
{
    ZrMutexScope lock(m_kLock);
    return m_kQueue.empty();
}

void ZrGuiManager::Update(ZrUpdateContext*)
{
    ZrMutexScope lock(m_kLock);
    ++m_uUpdateCount;
    for (ZrRefPtr<ZrGuiInterface>& gui : m_kQueue)
        m_kOpen.push_back(gui);
    m_kQueue.clear();
}
