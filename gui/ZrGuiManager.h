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

    //--- modal stack: the back is the top modal interface
    // Pushes (true) or removes (false) the interface; a removal of one that is not the top changes nothing (logged).
    void SetModal(ZrGuiInterface* gui, bool modal);
    bool HasModal() const { return !m_kModals.empty(); }
    ZrGuiInterface* GetTopModal() const { return m_kModals.empty() ? nullptr : m_kModals.back(); }

    u32 GetOpenCount() const { return static_cast<u32>(m_kOpen.size()); }
    u32 GetUpdateCount() const { return m_uUpdateCount; }
    u32 GetCloseAllCount() const { return m_uCloseAllCount; }

private:
    // Under the lock.
    void ForgetModal(const ZrGuiInterface* gui);

    mutable ZrMutex m_kLock;
    std::vector<ZrRefPtr<ZrGuiInterface>> m_kQueue;
    std::vector<ZrRefPtr<ZrGuiInterface>> m_kOpen;
    // Plain pointers (no reference held): closing an interface takes it off the stack.
    std::vector<ZrGuiInterface*> m_kModals;
    u32 m_uUpdateCount = 0;
    u32 m_uCloseAllCount = 0;

    static ZrGuiManager* s_pInstance;
};
