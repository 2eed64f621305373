// ZrGuiInterfaceGameEvents: the game's events shown one at a time in a modal pop-up box with pages (tutorial tips in
// the wide box, challenge and end-of-season events in the squared one). Entries wait in a queue while a legend or
// another modal interface is open. Without its movies (no Flash player) the interface stays unloaded and shows
// nothing, so headless every entry waits.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrRefPtr.h"
#include "gui/ZrGui2dInterface.h"

#include <deque>
#include <vector>

class ZrEventMessage;

// What a pop-up shows: its title and one text per page.
struct ZrGameEventInfo
{
    u32 m_uTitle = 0;
    std::vector<u32> m_kPageTexts;
};

class ZrGuiInterfaceGameEvents : public ZrGui2dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EKind : u32
    {
        KIND_TUTORIAL_TIP = 0,
        KIND_GAME_EVENT = 1,
    };
    // The interface manager has loaded it.
    static constexpr u32 STATE_OPEN = 3;

    ZrGuiInterfaceGameEvents();
    ~ZrGuiInterfaceGameEvents() override;

    // Loads both movies (loaded only with the squared one) and waits for the level to be loaded; always true.
    bool Initialise() override;
    void Detach() override;
    // Shows the front entry once nothing blocks it.
    void Update() override;

    // The event must outlive its entry.
    void Queue(u32 kind, const ZrGameEventInfo* event);
    u32 GetQueueSize() const { return u32(m_kQueue.size()); }
    bool IsPopUpShown() const { return m_kShownMovie.Get() != nullptr; }
    // Busy while a pop-up is shown.
    bool IsBusy() const { return IsPopUpShown(); }
    u32 GetState() const { return m_uState; }
    void OnLevelLoaded() { m_bLevelLoaded = true; }

    // The buttons: never past either end; close only from the last page.
    void NextPage();
    void PreviousPage();
    void Close();
    u32 GetPage() const { return m_uPage; }
    bool IsBackEnabled() const { return m_uPage > 0; }
    bool IsForwardEnabled() const { return m_pEvent && m_uPage + 1 < m_pEvent->m_kPageTexts.size(); }
    bool IsCancelEnabled() const { return m_bCancelEnabled; }
    const ZrGameEventInfo* GetShownEvent() const { return m_pEvent; }

    ZrDelegateList m_kPopupOpened;
    ZrDelegateList m_kPopupClosed;
    ZrDelegateList m_kQueueEmptied;

protected:
    // Loaded by Load; a class that draws them elsewhere may set them itself.
    ZrRefPtr<ZrGuiMovie> m_kWideMovie;
    ZrRefPtr<ZrGuiMovie> m_kSquaredMovie;
    bool m_bLoaded = false;

private:
    struct Entry
    {
        u32 m_uKind;
        const ZrGameEventInfo* m_pEvent;
    };
    static void OnLevelLoadedEvent(void* object, const ZrEventMessage& message);
    void Unsubscribe();
    bool IsBlocked() const;
    void Show(const Entry& entry);
    void SetButtons();

    std::deque<Entry> m_kQueue;
    ZrRefPtr<ZrGuiMovie> m_kShownMovie;
    const ZrGameEventInfo* m_pEvent = nullptr;
    u32 m_uPage = 0;
    u32 m_uState = 0;
    bool m_bLevelLoaded = false;
    bool m_bSubscribed = false;
    bool m_bCancelEnabled = false;
};
