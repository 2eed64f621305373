// ZrGuiManager: the queue of interfaces to open, the open list and the calls a headless run makes.
#include "gui/ZrGuiManager.h"

#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>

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
    ZrRefPtr<ZrGuiInterface> closed;
    {
        ZrMutexScope lock(m_kLock);
        auto remove = [gui](std::vector<ZrRefPtr<ZrGuiInterface>>& list) {
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].Get() == gui) {
                    ZrRefPtr<ZrGuiInterface> removed = list[i];
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    return removed;
                }
            return ZrRefPtr<ZrGuiInterface>();
        };
        if (!remove(m_kQueue))
            closed = remove(m_kOpen);
        ForgetModal(gui);
    }
    // Outside the lock: a detach may close or open other interfaces.
    if (closed)
        closed->Unload();
}

ZrGuiInterface* ZrGuiManager::FindInterface(const ZrRttiGenericClass* type) const
{
    ZrMutexScope lock(m_kLock);
    for (const ZrRefPtr<ZrGuiInterface>& gui : m_kOpen)
        if (ZrRttiClass::IsKindOf(gui->GetRtti(), type))
            return gui.Get();
    return nullptr;
}

bool ZrGuiManager::IsOpen(const ZrGuiInterface* gui) const
{
    ZrMutexScope lock(m_kLock);
    for (const ZrRefPtr<ZrGuiInterface>& open : m_kOpen)
        if (open.Get() == gui)
            return true;
    return false;
}

void ZrGuiManager::CloseAllInterfaces()
{
    ZrMutexScope lock(m_kLock);
    ++m_uCloseAllCount;
    m_kQueue.clear();
    m_kOpen.clear();
    m_kModals.clear();
}

bool ZrGuiManager::IsLoadQueueEmpty()
{
    ZrMutexScope lock(m_kLock);
    return m_kQueue.empty();
}

void ZrGuiManager::Update(ZrUpdateContext*)
{
    std::vector<ZrRefPtr<ZrGuiInterface>> opening;
    {
        ZrMutexScope lock(m_kLock);
        ++m_uUpdateCount;
        opening.swap(m_kQueue);
    }
    // Loads run outside the lock: an attach may open further interfaces.
    for (ZrRefPtr<ZrGuiInterface>& gui : opening) {
        if (!gui->Load())
            continue;
        ZrMutexScope lock(m_kLock);
        m_kOpen.push_back(gui);
    }
}

void ZrGuiManager::SetModal(ZrGuiInterface* gui, bool modal)
{
    if (!gui)
        return;
    ZrMutexScope lock(m_kLock);
    if (!modal) {
        if (m_kModals.empty() || m_kModals.back() != gui) {
            ZR_LOG_WARNING("Trying to remove an interface of %s that wasn't in modal state\n",
                           gui->GetRtti() ? gui->GetRtti()->GetName() : "?");
            return;
        }
        m_kModals.pop_back();
        return;
    }
    m_kModals.push_back(gui);
}

void ZrGuiManager::ForgetModal(const ZrGuiInterface* gui)
{
    m_kModals.erase(std::remove(m_kModals.begin(), m_kModals.end(), gui), m_kModals.end());
}
