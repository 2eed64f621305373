// ZrPresentationScreen: the players presentation before a new career (kind 0, new game) or when new players arrive
// (kind 1): its level holds the presentation component, whose pictures are baked into the save slot while the
// screen loads, under the overlay interface and the cursor. Leaving it asks the application to start the new career
// or to continue the current one.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrTask.h"
#include "game/screens/ZrBtvScreen.h"

#include <atomic>

class ZrEventMessage;
class ZrGuiCursor;
class ZrPlayersPresentationComponent;
class ZrPlayersPresentationOverlay;

class ZrPresentationScreen : public ZrBtvScreen
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // m_uReadyFlags: the load workflow reached its end; the portrait baking finished.
    static constexpr u32 READY_LOADED = 1u << 0;
    static constexpr u32 READY_BAKED = 1u << 1;

    enum ETrigger : u32
    {
        TRIGGER_PREVIOUS = 0,
        TRIGGER_NEXT = 1,
        TRIGGER_EXIT = 2,
        TRIGGER_SLIDE_SHOW = 3,
    };

    ZrPresentationScreen();
    ~ZrPresentationScreen() override;

    // Kind 0 with new game for a new career (the default), kind 1 without for newly arrived players.
    void SetPresentation(i32 kind, bool newGame)
    {
        m_iPresentationKind = kind;
        m_bNewGame = newGame;
    }
    i32 GetPresentationKind() const { return m_iPresentationKind; }
    bool IsNewCareer() const { return m_bNewGame; }

    bool Load(ZrTaskContext* context) override;
    bool Initialize() override;
    // Leaves through the user's exit at the first step after the switch when the automatic skip is set, and carries
    // out an exit asked for while that switch still ran.
    void Update(ZrUpdateContext& context) override;
    bool Unload(bool all) override;
    void HandleInput(ZrInputManager* input) override;
    // One trigger's action: the moves, leaving, the slide show's toggle (posted with its new value).
    void OnTrigger(ETrigger trigger);

    // The two ready jobs: whichever runs second marks the screen LOADED, once.
    void FirstReadyJob();
    void BakingDoneJob();
    u32 GetReadyFlags() const { return m_uReadyFlags.load(); }
    bool IsSlideShowOn() const { return m_bSlideShow; }
    // An exit asked for while the application's switch ran, carried out once it has ended.
    bool IsExitPending() const { return m_bExitPending; }
    ZrPlayersPresentationComponent* GetPresentation() const { return m_pPresentation; }
    ZrPlayersPresentationOverlay* GetOverlay() const { return m_kOverlay.Get(); }
    ZrGuiCursor* GetCursor() const { return m_kCursor.Get(); }

private:
    // The presentation component with its squad's pictures asked for, made on the loading thread before any job of
    // the load runs; the set-up job attaches it.
    void PrepareSquadBaking();
    void SetUpJob();
    void SetReady(u32 flag);
    void Post(const ZrEventId* event, u32 parameter);
    // Closes the interface in the interface manager and lets it go.
    template <class T> static void CloseInterface(ZrRefPtr<T>& gui);
    static void OnExit(void* object, const ZrEventMessage& message);
    // Asks the application for the next screen: the new career or the game continued.
    void Leave();

    ZrTaskMemberJob<ZrPresentationScreen> m_kSetUpJob{this, &ZrPresentationScreen::SetUpJob};
    ZrTaskMemberJob<ZrPresentationScreen> m_kFirstReadyJob{this, &ZrPresentationScreen::FirstReadyJob};
    ZrTaskMemberJob<ZrPresentationScreen> m_kBakingDoneJob{this, &ZrPresentationScreen::BakingDoneJob};
    ZrPlayersPresentationComponent* m_pPresentation = nullptr;
    ZrRefPtr<ZrPlayersPresentationComponent> m_kPrepared;
    ZrRefPtr<ZrPlayersPresentationOverlay> m_kOverlay;
    ZrRefPtr<ZrGuiCursor> m_kCursor;
    std::atomic<u32> m_uReadyFlags{0};
    i32 m_iPresentationKind = 0;
    bool m_bNewGame = true;
    bool m_bSlideShow = false;
    bool m_bSubscribed = false;
    bool m_bSkipPending = false;
    bool m_bExitPending = false;
};
