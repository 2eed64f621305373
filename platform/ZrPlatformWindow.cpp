// ZrPlatformWindow: the SDL2 side of the window door; the only file that includes SDL's headers.
#include "platform/ZrPlatformWindow.h"

#include "platform/ZrPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include <dirent.h>
#include <semaphore.h>
#include <signal.h>
#include <thread>
#include <time.h>
#include <unistd.h>

struct ZrPlatformWindow
{
    SDL_Window* m_pWindow;
    u32 m_uId;
};

namespace
{
std::atomic<u32> s_uVideoUsers{0};
bool s_bHeadless = false;
// SDL hands out user event types at run time; the program's quit event takes one at the first start.
u32 s_uQuitEventType = 0;
// The last window created: a message box minimises it when it covers the screen.
ZrPlatformWindow* s_pLastWindow = nullptr;
// Windows made while set carry SDL's OpenGL flag, so that an OpenGL device can draw into them.
std::atomic<bool> s_bOpenGLWindows{false};

// A scripted session answers message boxes itself: no box is shown, as if its default had been taken at once.
std::atomic<bool> s_bBoxesAnswered{false};

//-----------------------------------------------------------------------------
// Termination signals
//-----------------------------------------------------------------------------
// SIGTERM and SIGINT ask the program to quit through its event queue, as the window's close does. A main loop held
// by a load or a modal box reads no event: a watcher thread then ends the process, so a signal ends it at any time.
std::atomic<u32> s_uPolls{0};
std::atomic<u32> s_uSignals{0};
sem_t s_kSignalSemaphore;
// Past this many milliseconds without an event read after a signal, the main loop counts as held.
constexpr u32 HELD_LOOP_MS = 10000;

void OnTerminationSignal(int)
{
    s_uSignals.fetch_add(1);
    sem_post(&s_kSignalSemaphore);
}

// SDL shows a message box from a child process of its own: ending without it would leave the box on the screen.
void EndChildren()
{
    DIR* proc = opendir("/proc");
    if (!proc)
        return;
    const pid_t self = getpid();
    while (dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end)
            continue;
        char path[64];
        std::snprintf(path, sizeof(path), "/proc/%ld/stat", pid);
        FILE* stat = std::fopen(path, "r");
        if (!stat)
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and parentheses, so the fields start after the last ')'.
        char line[512];
        const size_t n = std::fread(line, 1, sizeof(line) - 1, stat);
        std::fclose(stat);
        line[n] = 0;
        const char* close = std::strrchr(line, ')');
        char state = 0;
        long parent = 0;
        if (close && std::sscanf(close + 1, " %c %ld", &state, &parent) == 2 && parent == self)
            kill(static_cast<pid_t>(pid), SIGKILL);
    }
    closedir(proc);
}

[[noreturn]] void EndOnSignal(const char* why)
{
    EndChildren();
    char line[160];
    const int n = std::snprintf(line, sizeof(line), "btv: ended by a termination signal %s\n", why);
    if (n > 0)
        ZrPlatformWriteStderr(line, static_cast<size_t>(n) < sizeof(line) ? static_cast<size_t>(n) : sizeof(line) - 1);
    _exit(1);
}

void WatchTerminationSignals()
{
    for (;;) {
        while (sem_wait(&s_kSignalSemaphore) != 0) {
        }
        if (s_uVideoUsers.load() == 0)
            EndOnSignal("outside the main loop");
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        u32 polls = s_uPolls.load();
        u32 heldMs = 0;
        for (;;) {
            timespec until;
            clock_gettime(CLOCK_REALTIME, &until);
            until.tv_nsec += 100 * 1000000L;
            if (until.tv_nsec >= 1000000000L) {
                until.tv_nsec -= 1000000000L;
                ++until.tv_sec;
            }
            // A second signal: at once.
            if (sem_timedwait(&s_kSignalSemaphore, &until) == 0)
                EndOnSignal("given twice");
            const u32 now = s_uPolls.load();
            heldMs = now == polls ? heldMs + 100 : 0;
            polls = now;
            if (heldMs >= HELD_LOOP_MS)
                EndOnSignal("while the game was busy (a load or a box)");
        }
    }
}

void InstallTerminationSignals()
{
    static bool s_bInstalled = [] {
        if (sem_init(&s_kSignalSemaphore, 0, 0) != 0)
            return false;
        std::thread(WatchTerminationSignals).detach();
        return true;
    }();
    if (!s_bInstalled)
        return;
    // SDL's own handlers (set by its start) only queue a quit, which a held loop never reads: ours replace them.
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction action;
        std::memset(&action, 0, sizeof(action));
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(sig, &action, nullptr);
    }
}

void Complain(const char* what)
{
    char line[512];
    int n = std::snprintf(line, sizeof(line), "btv: %s: %s\n", what, SDL_GetError());
    if (n > 0)
        ZrPlatformWriteStderr(line, static_cast<size_t>(n) < sizeof(line) ? static_cast<size_t>(n) : sizeof(line) - 1);
}

bool IsDummyRequested()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::strcmp(driver, "dummy") == 0;
}

u32 KeyOf(const SDL_Keysym& key)
{
    switch (key.sym) {
    case SDLK_LEFT: return ZR_KEY_LEFT;
    case SDLK_RIGHT: return ZR_KEY_RIGHT;
    case SDLK_DELETE: return ZR_KEY_DELETE;
    case SDLK_HOME: return ZR_KEY_HOME;
    case SDLK_END: return ZR_KEY_END;
    case SDLK_v: return (key.mod & KMOD_CTRL) ? ZR_KEY_PASTE : ZR_KEY_OTHER;
    case SDLK_BACKSPACE: return ZR_KEY_BACKSPACE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return ZR_KEY_RETURN;
    default: return ZR_KEY_OTHER;
    }
}

// SDL_Keycode of a key of ours, for pushed events.
SDL_Keycode SymOf(u32 key)
{
    switch (key) {
    case ZR_KEY_LEFT: return SDLK_LEFT;
    case ZR_KEY_RIGHT: return SDLK_RIGHT;
    case ZR_KEY_DELETE: return SDLK_DELETE;
    case ZR_KEY_HOME: return SDLK_HOME;
    case ZR_KEY_END: return SDLK_END;
    case ZR_KEY_PASTE: return SDLK_v;
    case ZR_KEY_BACKSPACE: return SDLK_BACKSPACE;
    case ZR_KEY_RETURN: return SDLK_RETURN;
    default: return SDLK_UNKNOWN;
    }
}
} // namespace

bool ZrPlatformVideoStart()
{
    if (s_uVideoUsers.load() > 0) {
        s_uVideoUsers.fetch_add(1);
        return true;
    }
    // The program's own quit event ends the loop; a closed window must not end it behind the application's back.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    // SDL turns SIGINT and SIGTERM into a quit request only where they have their default action; a shell starting
    // the program in the background hands SIGINT over ignored, and the program could then not be stopped.
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction action;
        if (sigaction(sig, nullptr, &action) == 0 && !(action.sa_flags & SA_SIGINFO) &&
            action.sa_handler == SIG_IGN) {
            action.sa_handler = SIG_DFL;
            sigaction(sig, &action, nullptr);
        }
    }
    // No display advertised: straight to the driver that shows nothing (SDL would try its off-screen renderer).
    if (!std::getenv("SDL_VIDEODRIVER") && !ZrPlatformHasDisplay())
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!started && !IsDummyRequested()) {
        // No display here: windows still exist, on the driver that shows nothing.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    if (!started) {
        Complain("Cannot start the video subsystem");
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    s_bHeadless = driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
    if (s_uQuitEventType == 0) {
        const u32 type = SDL_RegisterEvents(1);
        s_uQuitEventType = type == static_cast<u32>(-1) ? 0 : type;
    }
    s_uVideoUsers.store(1);
    InstallTerminationSignals();
    return true;
}

void ZrPlatformVideoStop()
{
    if (s_uVideoUsers.load() == 0)
        return;
    if (s_uVideoUsers.fetch_sub(1) != 1)
        return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
    s_bHeadless = false;
}

bool ZrPlatformVideoIsHeadless()
{
    return s_uVideoUsers.load() > 0 && s_bHeadless;
}

bool ZrPlatformHasDisplay()
{
    if (s_uVideoUsers.load() > 0)
        return !s_bHeadless;
    if (IsDummyRequested())
        return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool ZrPlatformGetDesktopMode(ZrPlatformDisplayMode* mode)
{
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0)
        return false;
    mode->m_uWidth = static_cast<u32>(desktop.w);
    mode->m_uHeight = static_cast<u32>(desktop.h);
    mode->m_uRefreshRate = desktop.refresh_rate > 0 ? static_cast<u32>(desktop.refresh_rate) : 0;
    return true;
}

u32 ZrPlatformGetDisplayModes(ZrPlatformDisplayMode* modes, u32 capacity)
{
    return ZrPlatformGetDisplayModesOf(0, modes, capacity);
}

u32 ZrPlatformGetDisplayCount()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return 0;
    const int count = SDL_GetNumVideoDisplays();
    return count > 0 ? static_cast<u32>(count) : 0;
}

u32 ZrPlatformGetDisplayName(u32 display, char* out, u32 capacity)
{
    if (!out || capacity == 0)
        return 0;
    out[0] = 0;
    if (display >= ZrPlatformGetDisplayCount())
        return 0;
    const char* name = SDL_GetDisplayName(static_cast<int>(display));
    if (!name)
        return 0;
    u32 length = 0;
    while (name[length] && length + 1 < capacity)
        ++length;
    while (length > 0 && name[length] && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(out, name, length);
    out[length] = 0;
    return length;
}

u32 ZrPlatformGetDisplayModesOf(u32 display, ZrPlatformDisplayMode* modes, u32 capacity)
{
    if (!modes || display >= ZrPlatformGetDisplayCount())
        return 0;
    const int count = SDL_GetNumDisplayModes(static_cast<int>(display));
    u32 written = 0;
    for (int i = 0; i < count && written < capacity; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(static_cast<int>(display), i, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
            continue;
        modes[written++] = {static_cast<u32>(mode.w), static_cast<u32>(mode.h),
                            mode.refresh_rate > 0 ? static_cast<u32>(mode.refresh_rate) : 0};
    }
    return written;
}

ZrPlatformWindow* ZrPlatformCreateWindow(const char* titleUtf8, i32 x, i32 y, u32 width, u32 height)
{
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
        return nullptr;
    const u32 flags = SDL_WINDOW_HIDDEN | (s_bOpenGLWindows.load() ? SDL_WINDOW_OPENGL : 0);
    SDL_Window* sdl = SDL_CreateWindow(titleUtf8 ? titleUtf8 : "", x, y, static_cast<int>(width),
                                       static_cast<int>(height), flags);
    if (!sdl && (flags & SDL_WINDOW_OPENGL)) {
        // No OpenGL on this driver: a plain window, on which the OpenGL device will not open.
        Complain("SDL_CreateWindow with OpenGL");
        sdl = SDL_CreateWindow(titleUtf8 ? titleUtf8 : "", x, y, static_cast<int>(width), static_cast<int>(height),
                               SDL_WINDOW_HIDDEN);
    }
    if (!sdl) {
        Complain("SDL_CreateWindow");
        return nullptr;
    }
    ZrPlatformWindow* window = new (std::nothrow) ZrPlatformWindow{sdl, SDL_GetWindowID(sdl)};
    if (!window)
        SDL_DestroyWindow(sdl);
    else
        s_pLastWindow = window;
    return window;
}

void ZrPlatformSetOpenGLWindows(bool openGL) { s_bOpenGLWindows.store(openGL); }

bool ZrPlatformIsOpenGLWindow(const ZrPlatformWindow* window)
{
    return window && (SDL_GetWindowFlags(window->m_pWindow) & SDL_WINDOW_OPENGL) != 0;
}

void* ZrPlatformGetNativeWindow(ZrPlatformWindow* window) { return window ? window->m_pWindow : nullptr; }

namespace
{
struct WindowWatch
{
    ZrPlatformWindow* m_pWindow;
    ZrPlatformWindowGoneFn m_pfnGone;
    void* m_pUser;
};
std::mutex s_kWatchLock;
// Never freed: a window may go during the process's exit, after the statics.
std::vector<WindowWatch>& Watches()
{
    static auto* s_pWatches = new std::vector<WindowWatch>();
    return *s_pWatches;
}
} // namespace

void ZrPlatformWatchWindowGone(ZrPlatformWindow* window, ZrPlatformWindowGoneFn fn, void* user)
{
    if (!window || !fn)
        return;
    std::lock_guard<std::mutex> lock(s_kWatchLock);
    Watches().push_back({window, fn, user});
}

void ZrPlatformUnwatchWindowGone(ZrPlatformWindow* window, void* user)
{
    std::lock_guard<std::mutex> lock(s_kWatchLock);
    std::vector<WindowWatch>& watches = Watches();
    watches.erase(std::remove_if(watches.begin(), watches.end(),
                                 [&](const WindowWatch& w) { return w.m_pWindow == window && w.m_pUser == user; }),
                  watches.end());
}

void ZrPlatformDestroyWindow(ZrPlatformWindow* window)
{
    if (!window)
        return;
    if (s_pLastWindow == window)
        s_pLastWindow = nullptr;
    std::vector<WindowWatch> gone;
    {
        std::lock_guard<std::mutex> lock(s_kWatchLock);
        std::vector<WindowWatch>& watches = Watches();
        for (auto it = watches.begin(); it != watches.end();)
            if (it->m_pWindow == window) {
                gone.push_back(*it);
                it = watches.erase(it);
            } else {
                ++it;
            }
    }
    for (const WindowWatch& w : gone)
        w.m_pfnGone(w.m_pUser);
    SDL_DestroyWindow(window->m_pWindow);
    delete window;
}

u32 ZrPlatformGetWindowId(const ZrPlatformWindow* window)
{
    return window ? window->m_uId : 0;
}

void ZrPlatformShowWindow(ZrPlatformWindow* window)
{
    SDL_ShowWindow(window->m_pWindow);
    SDL_RaiseWindow(window->m_pWindow);
}

void ZrPlatformHideWindow(ZrPlatformWindow* window)
{
    if (window)
        SDL_HideWindow(window->m_pWindow);
}

bool ZrPlatformSetWindowTitle(ZrPlatformWindow* window, const char* titleUtf8)
{
    SDL_SetWindowTitle(window->m_pWindow, titleUtf8 ? titleUtf8 : "");
    return true;
}

void ZrPlatformGetWindowBorders(ZrPlatformWindow* window, i32* top, i32* left, i32* bottom, i32* right)
{
    int t = 0, l = 0, b = 0, r = 0;
    if (SDL_GetWindowBordersSize(window->m_pWindow, &t, &l, &b, &r) != 0)
        t = l = b = r = 0;
    *top = t;
    *left = l;
    *bottom = b;
    *right = r;
}

bool ZrPlatformGetWindowRect(ZrPlatformWindow* window, i32* x, i32* y, u32* width, u32* height)
{
    int px = 0, py = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window->m_pWindow, &px, &py);
    SDL_GetWindowSize(window->m_pWindow, &w, &h);
    *x = px;
    *y = py;
    *width = w > 0 ? static_cast<u32>(w) : 0;
    *height = h > 0 ? static_cast<u32>(h) : 0;
    return true;
}

bool ZrPlatformSetWindowRect(ZrPlatformWindow* window, i32 x, i32 y, u32 width, u32 height)
{
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
        return false;
    SDL_SetWindowSize(window->m_pWindow, static_cast<int>(width), static_cast<int>(height));
    SDL_SetWindowPosition(window->m_pWindow, x, y);
    return true;
}

bool ZrPlatformSetWindowFullscreen(ZrPlatformWindow* window, bool fullscreen, u32 width, u32 height)
{
    SDL_Window* sdl = window->m_pWindow;
    if (!fullscreen) {
        if (SDL_SetWindowFullscreen(sdl, 0) != 0) {
            Complain("SDL_SetWindowFullscreen");
            return false;
        }
        SDL_SetWindowBordered(sdl, SDL_TRUE);
        return true;
    }
    const int index = SDL_GetWindowDisplayIndex(sdl);
    const int display = index < 0 ? 0 : index;
    SDL_Rect bounds;
    SDL_DisplayMode desktop;
    if (SDL_GetDisplayBounds(display, &bounds) != 0 || SDL_GetDesktopDisplayMode(display, &desktop) != 0) {
        Complain("SDL_GetDisplayBounds");
        return false;
    }
    // A mode of the display's own other than the desktop's switches the display; any other size covers the desktop.
    u32 kind = SDL_WINDOW_FULLSCREEN_DESKTOP;
    int coverWidth = bounds.w, coverHeight = bounds.h;
    if (width != 0 && height != 0 && (i64(width) != desktop.w || i64(height) != desktop.h) && width <= 0x7FFFFFFFu &&
        height <= 0x7FFFFFFFu) {
        SDL_DisplayMode wanted;
        SDL_zero(wanted);
        wanted.w = static_cast<int>(width);
        wanted.h = static_cast<int>(height);
        SDL_DisplayMode closest;
        if (SDL_GetClosestDisplayMode(display, &wanted, &closest) && closest.w == wanted.w && closest.h == wanted.h &&
            SDL_SetWindowDisplayMode(sdl, &closest) == 0) {
            kind = SDL_WINDOW_FULLSCREEN;
            coverWidth = closest.w;
            coverHeight = closest.h;
        }
    }
    const u32 flags = SDL_GetWindowFlags(sdl);
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) == kind)
        return true;
    // Only a window manager moves a window over the display on the full-screen request; without one the window kept
    // its corner and hung off the screen. It is placed there itself first, without borders (SDL ignores placement
    // once the window is full screen).
    if ((flags & SDL_WINDOW_FULLSCREEN) == 0) {
        SDL_SetWindowBordered(sdl, SDL_FALSE);
        SDL_SetWindowPosition(sdl, bounds.x, bounds.y);
        SDL_SetWindowSize(sdl, coverWidth, coverHeight);
    }
    if (SDL_SetWindowFullscreen(sdl, kind) != 0) {
        Complain("SDL_SetWindowFullscreen");
        if ((SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) == 0)
            SDL_SetWindowBordered(sdl, SDL_TRUE);
        return false;
    }
    return true;
}

bool ZrPlatformSetWindowTopmost(ZrPlatformWindow* window, bool topmost)
{
    SDL_SetWindowAlwaysOnTop(window->m_pWindow, topmost ? SDL_TRUE : SDL_FALSE);
    return true;
}

void ZrPlatformMinimizeWindow(ZrPlatformWindow* window)
{
    SDL_MinimizeWindow(window->m_pWindow);
}

bool ZrPlatformIsWindowShown(const ZrPlatformWindow* window)
{
    if (!window)
        return false;
    const Uint32 flags = SDL_GetWindowFlags(window->m_pWindow);
    return (flags & SDL_WINDOW_SHOWN) && !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

bool ZrPlatformPollEvent(ZrPlatformWindow* window, ZrPlatformWindowEvent* out)
{
    s_uPolls.fetch_add(1);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        *out = ZrPlatformWindowEvent();
        if (s_uQuitEventType != 0 && e.type == s_uQuitEventType) {
            out->m_eKind = ZR_WINDOW_EVENT_QUIT;
            return true;
        }
        switch (e.type) {
        case SDL_QUIT:
            // With the last-window hint off, only a termination signal gets here: a request like the close button.
            out->m_eKind = ZR_WINDOW_EVENT_CLOSE;
            return true;
        case SDL_WINDOWEVENT:
            if (window && e.window.windowID != window->m_uId)
                continue;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: out->m_eKind = ZR_WINDOW_EVENT_CLOSE; return true;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                out->m_eKind = ZR_WINDOW_EVENT_SIZE;
                out->m_uWidth = e.window.data1 > 0 ? static_cast<u32>(e.window.data1) : 0;
                out->m_uHeight = e.window.data2 > 0 ? static_cast<u32>(e.window.data2) : 0;
                return true;
            case SDL_WINDOWEVENT_MINIMIZED: out->m_eKind = ZR_WINDOW_EVENT_SIZE; return true;
            case SDL_WINDOWEVENT_FOCUS_GAINED: out->m_eKind = ZR_WINDOW_EVENT_FOCUS_GAINED; return true;
            case SDL_WINDOWEVENT_FOCUS_LOST: out->m_eKind = ZR_WINDOW_EVENT_FOCUS_LOST; return true;
            default: continue;
            }
        case SDL_KEYDOWN:
            if (window && e.key.windowID != window->m_uId)
                continue;
            out->m_eKind = ZR_WINDOW_EVENT_KEY_DOWN;
            out->m_uKey = KeyOf(e.key.keysym);
            return true;
        case SDL_TEXTINPUT:
            if (window && e.text.windowID != window->m_uId)
                continue;
            out->m_eKind = ZR_WINDOW_EVENT_TEXT;
            std::memcpy(out->m_acText, e.text.text, sizeof(out->m_acText) - 1);
            out->m_acText[sizeof(out->m_acText) - 1] = 0;
            return true;
        default:
            continue;
        }
    }
    return false;
}

bool ZrPlatformPostQuit()
{
    if (s_uQuitEventType == 0)
        return false;
    SDL_Event e;
    SDL_zero(e);
    e.type = s_uQuitEventType;
    return SDL_PushEvent(&e) == 1;
}

bool ZrPlatformPushWindowEvent(ZrPlatformWindow* window, const ZrPlatformWindowEvent& event)
{
    SDL_Event e;
    SDL_zero(e);
    const u32 id = window ? window->m_uId : 0;
    switch (event.m_eKind) {
    case ZR_WINDOW_EVENT_QUIT: return ZrPlatformPostQuit();
    case ZR_WINDOW_EVENT_CLOSE:
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        break;
    case ZR_WINDOW_EVENT_SIZE:
        e.type = SDL_WINDOWEVENT;
        e.window.event = event.m_uWidth == 0 && event.m_uHeight == 0 ? SDL_WINDOWEVENT_MINIMIZED
                                                                     : SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.data1 = static_cast<Sint32>(event.m_uWidth);
        e.window.data2 = static_cast<Sint32>(event.m_uHeight);
        break;
    case ZR_WINDOW_EVENT_FOCUS_GAINED:
    case ZR_WINDOW_EVENT_FOCUS_LOST:
        e.type = SDL_WINDOWEVENT;
        e.window.event = event.m_eKind == ZR_WINDOW_EVENT_FOCUS_GAINED ? SDL_WINDOWEVENT_FOCUS_GAINED
                                                                      : SDL_WINDOWEVENT_FOCUS_LOST;
        break;
    case ZR_WINDOW_EVENT_KEY_DOWN:
        e.type = SDL_KEYDOWN;
        e.key.windowID = id;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = SymOf(event.m_uKey);
        e.key.keysym.mod = event.m_uKey == ZR_KEY_PASTE ? KMOD_LCTRL : KMOD_NONE;
        return SDL_PushEvent(&e) == 1;
    case ZR_WINDOW_EVENT_TEXT:
        e.type = SDL_TEXTINPUT;
        e.text.windowID = id;
        std::memcpy(e.text.text, event.m_acText, sizeof(e.text.text) - 1);
        return SDL_PushEvent(&e) == 1;
    default: return false;
    }
    e.window.windowID = id;
    return SDL_PushEvent(&e) == 1;
}

void ZrPlatformFlushEvents()
{
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

bool ZrPlatformShowMessageBox(const char* captionUtf8, const char* textUtf8)
{
    if (!ZrPlatformHasDisplay() || s_bBoxesAnswered.load())
        return false;
    // A full-screen window would hide the box: it steps aside first.
    if (s_pLastWindow && (SDL_GetWindowFlags(s_pLastWindow->m_pWindow) & SDL_WINDOW_FULLSCREEN))
        SDL_MinimizeWindow(s_pLastWindow->m_pWindow);
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, captionUtf8, textUtf8, nullptr) == 0;
}

void ZrPlatformAnswerMessageBoxes(bool answered)
{
    s_bBoxesAnswered.store(answered);
}

void ZrPlatformShowCursor(bool show)
{
    if (s_uVideoUsers.load() > 0)
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool ZrPlatformGetClipboardText(char* out, u32 capacity)
{
    if (capacity == 0 || s_uVideoUsers.load() == 0 || !SDL_HasClipboardText())
        return false;
    char* text = SDL_GetClipboardText();
    if (!text)
        return false;
    std::strncpy(out, text, capacity - 1);
    out[capacity - 1] = 0;
    const bool any = text[0] != 0;
    SDL_free(text);
    return any;
}

bool ZrPlatformSetClipboardText(const char* textUtf8)
{
    return s_uVideoUsers.load() > 0 && SDL_SetClipboardText(textUtf8 ? textUtf8 : "") == 0;
}
