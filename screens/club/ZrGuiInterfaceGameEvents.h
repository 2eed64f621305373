// ZrGuiInterfaceGameEvents: the game's events shown one at a time in a modal pop-up box with pages (tutorial tips in
// the wide box, challenge and end-of-season events in the squared one). Entries wait in a queue while a legend or
// another modal interface is open. While a pop-up is shown the camera has no controller, the club world takes no
// pointer input and the HUD's planner is closed. Without its movies (no Flash player) the interface stays unloaded
// and shows nothing, so headless every entry waits.
#pragma once

#include "club/progress/ZrTutorialTipManager.h"
#include "core/ZrDelegateList.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "gui/ZrGui2dInterface.h"

#include <deque>
#include <vector>

class ZrCameraController;
class ZrEventMessage;
class ZrLevel;
class ZrVideoDynamicTexture;

// What a pop-up shows: its title and per page a text key, a picture or a looped or single-run video (parallel lists
// by page; a page beyond a list reads an empty entry). A tutorial tip also carries its closing action.
struct ZrGameEventInfo
{
    ZrString8 m_strTitle;
    std::vector<ZrString8> m_kPageTexts;
    std::vector<ZrPath> m_kPagePictures;
    std::vector<ZrPath> m_kPageVideos;
    std::vector<bool> m_kPageVideoLooped;
    bool m_bTip = false;
    ZrTutorialTip m_kTip;

    u32 GetPageCount() const { return u32(m_kPageTexts.size()); }
    static ZrGameEventInfo FromTip(const ZrTutorialTip& tip);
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
    // The boxes keep the scale of ZR_GUI_GAME_EVENTS_MOVIE_SCALE: a changed setting lays them out again.
    bool HasScaleOverride() const override;
    // Each loaded box centred on the screen at that scale.
    void ResetScale() override;
    f32 GetScale() const { return m_fScale; }

    // The level whose camera, HUD and tip manager the pop-ups use (the common GUI manager's); not owned.
    void SetLevel(ZrLevel* level) { m_pLevel = level; }
    // Lets go of the controller a shown pop-up took from the camera, without handing it back.
    void DropSavedController();
    ZrLevel* GetLevel() const { return m_pLevel; }

    // The entry keeps its own copy of the event.
    void Queue(u32 kind, const ZrGameEventInfo& event);
    u32 GetQueueSize() const { return u32(m_kQueue.size()); }
    bool IsPopUpShown() const { return m_kShownMovie.Get() != nullptr; }
    // Busy while a pop-up is shown.
    bool IsBusy() const { return IsPopUpShown(); }
    u32 GetState() const { return m_uState; }
    void OnLevelLoaded() { m_bLevelLoaded = true; }

    // The buttons: never past either end; close runs the tip's closing action last.
    void NextPage();
    void PreviousPage();
    void Close();
    u32 GetPage() const { return m_uPage; }
    bool IsBackEnabled() const { return m_uPage > 0; }
    bool IsForwardEnabled() const { return IsPopUpShown() && m_uPage + 1 < m_kEvent.GetPageCount(); }
    bool IsCancelEnabled() const { return m_bCancelEnabled; }
    // The event shown; null when no pop-up is.
    const ZrGameEventInfo* GetShownEvent() const { return IsPopUpShown() ? &m_kEvent : nullptr; }
    ZrGuiMovie* GetShownMovie() const { return m_kShownMovie.Get(); }
    // The camera controller taken away while the pop-up is shown.
    ZrCameraController* GetSavedController() const { return m_kSavedController.Get(); }
    // The page's picture or video path given as "Picture.png"; empty when the page has neither.
    const ZrPath& GetShownPicture() const { return m_kShownPicture; }
    ZrVideoDynamicTexture* GetVideo() const { return m_kVideo.Get(); }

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
        ZrGameEventInfo m_kEvent;
    };
    static void OnLevelLoadedEvent(void* object, const ZrEventMessage& message);
    void Unsubscribe();
    bool IsBlocked() const;
    void Show(const Entry& entry);
    void DrawPage();
    void SetButtons();
    void DropVideo();
    // Takes the camera's controller away (after one tiny step) or gives it back.
    void FreezeCamera(bool freeze);
    void ClosePlanner(bool visible);

    std::deque<Entry> m_kQueue;
    // 0 until the first layout.
    f32 m_fScale = 0.0f;
    ZrRefPtr<ZrGuiMovie> m_kShownMovie;
    ZrGameEventInfo m_kEvent;
    ZrRefPtr<ZrCameraController> m_kSavedController;
    ZrRefPtr<ZrVideoDynamicTexture> m_kVideo;
    ZrPath m_kShownPicture;
    ZrLevel* m_pLevel = nullptr;
    u32 m_uPage = 0;
    u32 m_uState = 0;
    bool m_bLevelLoaded = false;
    bool m_bSubscribed = false;
    bool m_bCancelEnabled = false;
};
