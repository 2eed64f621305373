// ZrWindowWin32: the program's one top-level window (name kept as registered) over the platform's window door: its
// creation centred on the desktop, the non-blocking message pump that runs the frames, and the window procedure
// that turns window events into calls on the application.
#pragma once

#include "app/ZrWindow.h"
#include "platform/ZrPlatformWindow.h"

// Where typed keys and characters go; the text input layer plugs in here.
class ZrWindowTextSink
{
public:
    virtual ~ZrWindowTextSink() = default;
    virtual void OnKey(u32 key) = 0;                   // EZrPlatformKey: left, right, delete, home, end
    virtual void OnCharacter(char16_t c, u32 flag) = 0; // flag: 0 or 1, as the pasting passes each character twice
};

class ZrWindowWin32 : public ZrWindow
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrWindowWin32();
    ~ZrWindowWin32() override;

    // Allocates the main window; the caller keeps the counted reference.
    static ZrWindowWin32* CreateMainWindow();

    bool Create(ZrWindowSettings& settings) override;
    void RunMessageLoop() override;
    void Close() override;
    bool GetTitle(ZrString16& out) const override;
    bool SetTitle(const char16_t* title) override;
    bool GetClientSize(u32* width, u32* height) const override;
    bool Resize(u32 width, u32 height) override;
    bool IsFullscreen() const override { return m_bFullScreen; }
    bool SetFullscreen(bool fullscreen) override;

    // One event, as the pump dispatches it.
    void WindowProc(const ZrPlatformWindowEvent& event);
    // Takes queued events without running frames until none waits or the quit event came; true on the quit event.
    bool PumpPending();
    // One pass of the message loop: one waiting event, else a frame (or the inactive full screen's pause and
    // sleep); false once the quit event came.
    bool PumpOnce();

    bool HasFocus() const { return m_bHasFocus; }
    bool IsApplicationActive() const { return m_bApplicationActive; }
    bool IsPaused() const { return m_bPaused; }
    // False while minimised or hidden.
    bool IsShown() const { return ZrPlatformIsWindowShown(m_pWindow); }
    ZrPlatformWindow* GetHandle() const { return m_pWindow; }
    static void SetTextSink(ZrWindowTextSink* sink) { s_pTextSink = sink; }

    ZrPlatformWindow* m_pWindow = nullptr;
    void* m_pModule = nullptr; // no module handle on this platform
    ZrString16 m_strTitle;
    u32 m_uClientWidth = 0;
    u32 m_uClientHeight = 0;
    bool m_bFullScreen = false;
    bool m_bHasFocus = false;
    bool m_bApplicationActive = false;
    bool m_bPaused = false;

private:
    void Paste();

    static ZrWindowTextSink* s_pTextSink;
};
