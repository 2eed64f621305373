// ZrGuiManager: the one owner of the open GUI interfaces: it opens queued interfaces in its update, gives each a
// depth in its kind's range and registers it for input, keeps the modal stack (pausing the others and switching
// trigger groups), pauses and restores every interface at once, and closes interfaces in the update after the call.
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrRefPtr.h"
#include "gui/ZrGuiCursorInterface.h"
#include "gui/ZrGuiInterface.h"
#include "rtti/ZrRttiObject.h"

#include <list>
#include <vector>

class ZrEventId;
class ZrFlash3DInputRouter;
class ZrFlashMovie;
class ZrGameInputStateScope;
class ZrGuiOverlayInputRouter;
class ZrRttiGenericClass;
class ZrUpdateContext;

// Posted (no data) when the first modal interface opens and when the last one leaves.
extern ZrEventId g_kEventGuiShowModalWindows;   // "ZR_GUI_SHOW_MODAL_WINDOWS"
extern ZrEventId g_kEventGuiRemoveModalWindows; // "ZR_GUI_REMOVE_MODAL_WINDOWS"

// Scripts see "Instance", "GetTopModal", "CloseInterface" and "GetInterfaceByRtti".
class ZrGuiManager : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // A second creation warns and answers true.
    static bool Create();
    // Closes everything and frees the singleton.
    static void Destroy();
    static ZrGuiManager* Get() { return s_pInstance; }
    static ZrGuiManager* Instance() { return s_pInstance; }

    // Queues the interface; nothing happens until the next update. Always true.
    bool OpenInterface(ZrGuiInterface* gui);
    // Moves an active interface to the close queue (once) and always runs its OnClose and its input removal; an
    // interface still in the open queue leaves it, and is queued for its detach when its initialisation ran.
    void CloseInterface(ZrGuiInterface* gui);
    void CloseAllInterfaces();
    // False while a queued interface is not COMPLETED at the start of an update pass.
    bool IsOpenQueueEmpty();
    // Pushes (true) or removes (false) a modal interface; removing one that is not the top warns and does nothing.
    void SetModal(ZrGuiInterface* gui, bool modal);
    // Pauses (true) or restores every active interface; a forced pause re-saves the flags and keeps the paused flag.
    void PauseInterfaces(bool pause, bool force);
    void Update(ZrUpdateContext* context);
    // The update with a time step of its own (CloseAllInterfaces uses 0).
    void UpdateStep(f32 timeStep);

    // The first active interface, front to back, of the class or derived from it; null when none. No lock.
    ZrGuiInterface* FindInterface(const ZrRttiGenericClass* type) const;
    ZrGuiInterface* FindInterfaceByLabel(ZrLabel8 label);
    bool HasModal() const { return !m_kModals.empty(); }
    ZrGuiInterface* GetTopModal() const { return m_kModals.empty() ? nullptr : m_kModals.back(); }
    f32 GetGuiTime() const { return m_fGuiTime; }

    // Whether the interface is active (completed and not closed).
    bool IsOpen(const ZrGuiInterface* gui) const;
    u32 GetOpenCount() const { return static_cast<u32>(m_kActive.size()); }
    bool IsPaused() const { return m_bPaused; }
    ZrGuiOverlayInputRouter* GetOverlayInputRouter() const { return m_kOverlayRouter.Get(); }
    ZrFlash3DInputRouter* Get3DInputRouter() const { return m_k3DRouter.Get(); }
    // The keyboard goes to the front-most shown, running 2D interface's keyboard movie (arrows move its focus,
    // Enter and Space press the focused widget), passing those in front that give the keys way to one behind them
    // (none behind: the front one); the movie that took it last, null when none.
    ZrFlashMovie* RouteKeyboard();
    // The script's name of FindInterface.
    ZrGuiInterface* GetInterfaceByRtti(const ZrRttiGenericClass* type) const { return FindInterface(type); }
    // The next free depth of a kind.
    u32 GetNextDepth(u32 kind) const { return kind < ZrGuiInterface::INTERFACE_TYPE_COUNT ? m_auNextDepth[kind] : 0; }

private:
    // The recursive lock of the manager: an owner thread only counts.
    class Lock
    {
    public:
        explicit Lock(ZrGuiManager* manager);
        ~Lock();

    private:
        ZrGuiManager* m_pManager;
    };

    ZrGuiManager();
    ~ZrGuiManager();
    void Initialize();
    void AttachLoadedInterface(ZrGuiInterface* gui);
    void ReassignDepths();
    bool IsInCloseQueue(const ZrGuiInterface* gui) const;
    static void SetTriggerGroup(const char* name, bool enabled);
    static bool IsTriggerGroupEnabled(const char* name);
    static bool IsModal3d(ZrGuiInterface* gui);

    // Loading jobs on workers take it as the main thread does: its owner is read before it is held.
    ZrRecursiveLock m_kLock;
    // The front is the most recently completed one.
    std::list<ZrRefPtr<ZrGuiInterface>> m_kActive;
    std::vector<ZrRefPtr<ZrGuiInterface>> m_kOpenQueue;
    std::vector<ZrRefPtr<ZrGuiInterface>> m_kCloseQueue;
    ZrGameInputStateScope* m_pInputScope = nullptr;
    ZrRefPtr<ZrGuiOverlayInputRouter> m_kOverlayRouter;
    ZrRefPtr<ZrFlash3DInputRouter> m_k3DRouter;
    bool m_bSavedJoypadClicks = true;
    // Plain pointers; the back is the top modal.
    std::vector<ZrGuiInterface*> m_kModals;
    u32 m_auNextDepth[ZrGuiInterface::INTERFACE_TYPE_COUNT] = {};
    u32 m_uModal3dCount = 0;
    f32 m_fGuiTime = 0.0f;
    bool m_bPaused = false;
    bool m_abSavedTriggerGroups[4] = {};
    std::vector<u8> m_kSavedPauseFlags;

    static ZrGuiManager* s_pInstance;
};
