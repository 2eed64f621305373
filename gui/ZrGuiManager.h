// ZrGuiManager: the interface manager: interfaces wait in a queue until the next update opens them, and close-all
// drops every one. Headless it keeps the lists and counts the calls for tests.
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrRefPtr.h"
#include "gui/ZrGuiInterface.h"

#include <vector>

class ZrRttiGenericClass;
class ZrUpdateContext;

class ZrGuiManager
{
public:
    static bool Create();
    static void Destroy();
    static ZrGuiManager* Get() { return s_pInstance; }

    // Queues the interface; the next update opens it: its Load (the attach) runs, and one that refuses is dropped.
    void OpenInterface(ZrGuiInterface* gui);
    // Takes it out of the queue or the open list; an open one is unloaded (its detach).
    void CloseInterface(ZrGuiInterface* gui);
    void CloseAllInterfaces();
    // True when no interface waits to be opened (under the manager's lock).
    bool IsLoadQueueEmpty();
    void Update(ZrUpdateContext* context);

    // The first open interface of the class or derived from it; null when none.
    ZrGuiInterface* FindInterface(const ZrRttiGenericClass* type) const;
    bool IsOpen(const ZrGuiInterface* gui) const;

    u32 GetOpenCount() const { return static_cast<u32>(m_kOpen.size()); }
    u32 GetUpdateCount() const { return m_uUpdateCount; }
    u32 GetCloseAllCount() const { return m_uCloseAllCount; }

private:
    mutable ZrMutex m_kLock;
    std::vector<ZrRefPtr<ZrGuiInterface>> m_kQueue;
    std::vector<ZrRefPtr<ZrGuiInterface>> m_kOpen;
    u32 m_uUpdateCount = 0;
    u32 m_uCloseAllCount = 0;

    static ZrGuiManager* s_pInstance;
};
