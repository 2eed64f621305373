// ZrPlatformWindow: the window door over SDL2: the video subsystem (with the "dummy" driver where no display
// exists), one top-level window, the non-blocking event queue, the message box, the cursor and the clipboard.
#pragma once

#include "platform/ZrTypes.h"

struct ZrPlatformWindow; // opaque; one per created window

// Window events in the program's own terms; rows SDL has no counterpart for never appear.
enum EZrPlatformWindowEvent : u32
{
    ZR_WINDOW_EVENT_NONE = 0,
    ZR_WINDOW_EVENT_QUIT = 1,         // the program's own quit event (ZrPlatformPostQuit): ends the message loop
    ZR_WINDOW_EVENT_CLOSE = 2,        // the user asks to close the window (close button, or a termination signal)
    ZR_WINDOW_EVENT_SIZE = 3,         // new client size; a minimised window reports 0 x 0
    ZR_WINDOW_EVENT_FOCUS_GAINED = 4, // focus and activation together
    ZR_WINDOW_EVENT_FOCUS_LOST = 5,
    ZR_WINDOW_EVENT_KEY_DOWN = 6,     // m_uKey: EZrPlatformKey
    ZR_WINDOW_EVENT_TEXT = 7,         // m_acText: UTF-8, zero-terminated
};

enum EZrPlatformKey : u32
{
    ZR_KEY_OTHER = 0,
    ZR_KEY_LEFT = 1,
    ZR_KEY_RIGHT = 2,
    ZR_KEY_DELETE = 3,
    ZR_KEY_HOME = 4,
    ZR_KEY_END = 5,
    ZR_KEY_PASTE = 6, // Ctrl+V
    ZR_KEY_BACKSPACE = 7,
    ZR_KEY_RETURN = 8, // either Enter key
};

struct ZrPlatformWindowEvent
{
    u32 m_eKind = ZR_WINDOW_EVENT_NONE;
    u32 m_uWidth = 0;
    u32 m_uHeight = 0;
    u32 m_uKey = ZR_KEY_OTHER;
    char m_acText[32] = {};
};

struct ZrPlatformDisplayMode
{
    u32 m_uWidth;
    u32 m_uHeight;
    u32 m_uRefreshRate; // Hz, 0 when unknown
};

// Starts the video subsystem once per process (counted). Where no display can be opened, falls back to SDL's
// "dummy" driver; SDL_VIDEODRIVER set by the caller is honoured. False (logged) when not even that starts.
bool ZrPlatformVideoStart();
void ZrPlatformVideoStop();
// True once started on the "dummy" driver: windows exist, nothing is shown.
bool ZrPlatformVideoIsHeadless();
// Whether a message box can be shown: a real display is running, or (before the start) one is advertised.
bool ZrPlatformHasDisplay();

// The desktop's mode on the primary display; false (logged) when it cannot be read.
bool ZrPlatformGetDesktopMode(ZrPlatformDisplayMode* mode);
// The full-screen modes of the primary display, at most capacity of them, as the video driver lists them; the count
// written (0 when the video subsystem is not running or lists none).
u32 ZrPlatformGetDisplayModes(ZrPlatformDisplayMode* modes, u32 capacity);
// The displays the video driver lists (0 when the video subsystem is not running), a display's name (UTF-8, cut to
// capacity with its zero; its length, 0 when unknown) and its full-screen modes as ZrPlatformGetDisplayModes gives
// the primary display's.
u32 ZrPlatformGetDisplayCount();
u32 ZrPlatformGetDisplayName(u32 display, char* out, u32 capacity);
u32 ZrPlatformGetDisplayModesOf(u32 display, ZrPlatformDisplayMode* modes, u32 capacity);

// A hidden, non-resizable window with the given client rectangle; null (logged) on failure.
ZrPlatformWindow* ZrPlatformCreateWindow(const char* titleUtf8, i32 x, i32 y, u32 width, u32 height);
void ZrPlatformDestroyWindow(ZrPlatformWindow* window);
// Called with user just before the window goes, on the destroying thread (a device drawing into it lets go of its
// context there); a window's watchers are called in the order added, and each is forgotten with the window.
using ZrPlatformWindowGoneFn = void (*)(void* user);
void ZrPlatformWatchWindowGone(ZrPlatformWindow* window, ZrPlatformWindowGoneFn fn, void* user);
void ZrPlatformUnwatchWindowGone(ZrPlatformWindow* window, void* user);
// Windows created after this carry the OpenGL flag (the OpenGL device draws into them); off by default.
void ZrPlatformSetOpenGLWindows(bool openGL);
bool ZrPlatformIsOpenGLWindow(const ZrPlatformWindow* window);
// The SDL window behind it, for the OpenGL device of platform/d3d9 only.
void* ZrPlatformGetNativeWindow(ZrPlatformWindow* window);
// The number the event queue names the window by; 0 for none.
u32 ZrPlatformGetWindowId(const ZrPlatformWindow* window);
void ZrPlatformShowWindow(ZrPlatformWindow* window);
// Unmaps the window (a window that cannot be drawn in is never left standing black).
void ZrPlatformHideWindow(ZrPlatformWindow* window);
bool ZrPlatformSetWindowTitle(ZrPlatformWindow* window, const char* titleUtf8);
// Border thickness around the client area; all 0 where the driver has no decorations.
void ZrPlatformGetWindowBorders(ZrPlatformWindow* window, i32* top, i32* left, i32* bottom, i32* right);
// Client rectangle: position on the desktop and size.
bool ZrPlatformGetWindowRect(ZrPlatformWindow* window, i32* x, i32* y, u32* width, u32* height);
bool ZrPlatformSetWindowRect(ZrPlatformWindow* window, i32 x, i32 y, u32 width, u32 height);
// Full screen over the window's display, or back to a captioned window (its size and place are the caller's). A
// width and height naming one of the display's own modes other than the desktop's switch the display to it; any other
// size (0 x 0 too) covers the desktop. Works with or without a window manager.
bool ZrPlatformSetWindowFullscreen(ZrPlatformWindow* window, bool fullscreen, u32 width = 0, u32 height = 0);
bool ZrPlatformSetWindowTopmost(ZrPlatformWindow* window, bool topmost);
void ZrPlatformMinimizeWindow(ZrPlatformWindow* window);
// False while the window is hidden or minimised (nobody can see what it draws); false for null.
bool ZrPlatformIsWindowShown(const ZrPlatformWindow* window);

// Takes the next event without waiting; false when none waits. Events of other windows are dropped.
bool ZrPlatformPollEvent(ZrPlatformWindow* window, ZrPlatformWindowEvent* event);
// Queues the program's own quit event; false when the queue refuses it.
bool ZrPlatformPostQuit();
// Queues an event as the system would deliver it for this window (tests, and synthetic input later).
bool ZrPlatformPushWindowEvent(ZrPlatformWindow* window, const ZrPlatformWindowEvent& event);
// Drops every queued event.
void ZrPlatformFlushEvents();

// A modal warning box with the caption; false when no display can show it or boxes are answered.
bool ZrPlatformShowMessageBox(const char* captionUtf8, const char* textUtf8);
// While set, no box is shown (a scripted session takes each box's default itself): the show answers false.
void ZrPlatformAnswerMessageBoxes(bool answered);
void ZrPlatformShowCursor(bool show);
// The clipboard's text as UTF-8 into out (zero-terminated, cut at capacity); false when it holds none.
bool ZrPlatformGetClipboardText(char* out, u32 capacity);
bool ZrPlatformSetClipboardText(const char* textUtf8);
