// ZrPlatformInput: the SDL2 side of the input door. An event watch sees every event as SDL queues it (pushed ones
// too), whoever pumps the queue later, and fills the key and mouse buffers the devices read. The lock is recursive:
// SDL calls made under it (the controller update) queue events that come back through the watch.
#include "platform/ZrPlatformInput.h"

#include "platform/ZrPlatform.h"
#include "platform/ZrPlatformWindow.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace
{
// Key code - 1 to SDL scancode, in the engine keyboard's order. Keys no SDL scancode stands for are UNKNOWN and never
// read as held.
const SDL_Scancode KEY_SCANCODES[ZR_PLATFORM_KEY_COUNT] = {
#include "platform/ZrPlatformKeyTable.inl"
};

constexpr u32 KEY_BUFFER = 256;
// SDL's controller update also looks for plugged and unplugged devices, a system call each time. Open pads are read
// once a frame at most (the slots of one frame share an update); with none open, the update runs this rarely unless
// SDL reports a device change.
constexpr u64 PAD_READ_MS = 1;
constexpr u64 HOT_PLUG_MS = 250;
// The mouse instance of the button events the program pushes itself (no real mouse has it).
constexpr Uint32 PUSHED_MOUSE_ID = SDL_TOUCH_MOUSEID - 1;

struct Capture
{
    std::recursive_mutex m_kLock;
    bool m_bStarted = false;
    u32 m_uWindowId = 0;
    bool m_bFocus = true;
    u32 m_uFocusLosses = 0;
    u8 m_auKeyOfScancode[SDL_NUM_SCANCODES] = {};
    ZrPlatformKeyEvent m_akKeys[KEY_BUFFER] = {};
    u32 m_uKeyHead = 0;
    u32 m_uKeyCount = 0;
    ZrPlatformMouseRead m_kMouse;
    // Where the buffer's last button event happened, and for how many more mouse reads the cursor answers that place:
    // on a frame slower than a click the pointer may have moved on before the frame reads the click, which then
    // belongs where it was pressed: one read for each of its changes (a button's second change waits for the next
    // read), and one more when it came with a move of the pointer (its changes wait one read then).
    bool m_bButtonPlace = false;
    i32 m_iButtonX = 0;
    i32 m_iButtonY = 0;
    i32 m_iPinX = 0;
    i32 m_iPinY = 0;
    u32 m_uPinReads = 0;
    // Pads have a lock of their own, never held with m_kLock: the controller calls take SDL's locks, and SDL calls the
    // event watch, which takes m_kLock, under those.
    std::mutex m_kPadLock;
    SDL_GameController* m_apPads[ZR_PLATFORM_PAD_SLOTS] = {};
    ZrPlatformPadState m_akLastPad[ZR_PLATFORM_PAD_SLOTS] = {};
    u64 m_uLastPadUpdate = 0; // SDL ticks of the last controller update
    // A device came or went (or a virtual pad changed): the next read updates at once.
    std::atomic<bool> m_bPadsChanged{true};
};

Capture s_kCapture;

struct VirtualPad
{
    i32 m_iId;
    SDL_Joystick* m_pJoystick;
};
VirtualPad s_akVirtualPads[ZR_PLATFORM_PAD_SLOTS] = {};

// A plain joystick read through its action map; guarded by the pad lock.
struct ActionPad
{
    SDL_Joystick* m_pJoystick = nullptr;
    i32 m_iId = -1;
    u32 m_uCount = 0;
    ZrPlatformActionSource m_akSources[ZR_PLATFORM_MAX_ACTIONS] = {};
    i32 m_aiLast[ZR_PLATFORM_MAX_ACTIONS] = {};
};
ActionPad s_akActionPads[ZR_PLATFORM_ACTION_PADS];

// The pad feed of BTV_VIRTUAL_PAD; guarded by the pad lock.
struct PadFeed
{
    i32 m_iPad = -1;
    std::string m_strPath;
    long m_lOffset = 0;
    std::string m_strPartial; // a line still being written
};
PadFeed s_kPadFeed;

void PlayPadFeed();

// SDL numbers the buttons 1 left, 2 middle, 3 right, 4 and 5 the side buttons; ours are 0 left, 1 right, 2 middle,
// 3 and 4 the side buttons (the triggers file's MOUSE_RIGHT is 1).
constexpr u8 SDL_OF_BUTTON[5] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1, SDL_BUTTON_X2};

u32 ButtonOfSdl(u8 sdl)
{
    for (u32 button = 0; button < 5; ++button)
        if (SDL_OF_BUTTON[button] == sdl)
            return button;
    return 5;
}

bool IsOurWindow(u32 windowId)
{
    // Pushed events may carry no window.
    return windowId == 0 || windowId == s_kCapture.m_uWindowId;
}

void TakeKey(const SDL_KeyboardEvent& key)
{
    // The device buffer reports transitions, not the system's auto-repeat.
    if (key.repeat || !IsOurWindow(key.windowID))
        return;
    const u32 code = static_cast<u32>(key.keysym.scancode) < SDL_NUM_SCANCODES
                         ? s_kCapture.m_auKeyOfScancode[key.keysym.scancode] : 0;
    if (code == 0 || s_kCapture.m_uKeyCount == KEY_BUFFER)
        return;
    const u32 at = (s_kCapture.m_uKeyHead + s_kCapture.m_uKeyCount) % KEY_BUFFER;
    s_kCapture.m_akKeys[at] = ZrPlatformKeyEvent{code, key.type == SDL_KEYDOWN};
    ++s_kCapture.m_uKeyCount;
}

void TakeMouseButton(const SDL_MouseButtonEvent& button)
{
    if (!IsOurWindow(button.windowID) || button.which == SDL_TOUCH_MOUSEID || button.button < 1 || button.button > 5)
        return;
    ZrPlatformMouseRead& mouse = s_kCapture.m_kMouse;
    if (mouse.m_uButtonCount == ZR_PLATFORM_MOUSE_BUFFER) {
        mouse.m_bOverflow = true;
        return;
    }
    mouse.m_akButtons[mouse.m_uButtonCount++] =
        ZrPlatformMouseButtonEvent{ButtonOfSdl(button.button), button.type == SDL_MOUSEBUTTONDOWN};
    // Pushed events carry no place of their own: the cursor stays wherever it is.
    if (button.which != PUSHED_MOUSE_ID) {
        s_kCapture.m_bButtonPlace = true;
        s_kCapture.m_iButtonX = button.x;
        s_kCapture.m_iButtonY = button.y;
    }
}

int Watch(void*, SDL_Event* e)
{
    std::lock_guard<std::recursive_mutex> hold(s_kCapture.m_kLock);
    if (!s_kCapture.m_bStarted)
        return 1;
    switch (e->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: TakeKey(e->key); break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED: s_kCapture.m_bPadsChanged.store(true); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: TakeMouseButton(e->button); break;
    case SDL_MOUSEMOTION:
        if (IsOurWindow(e->motion.windowID) && e->motion.which != SDL_TOUCH_MOUSEID) {
            s_kCapture.m_kMouse.m_iDeltaX += e->motion.xrel;
            s_kCapture.m_kMouse.m_iDeltaY += e->motion.yrel;
        }
        break;
    case SDL_MOUSEWHEEL:
        if (IsOurWindow(e->wheel.windowID) && e->wheel.which != SDL_TOUCH_MOUSEID) {
            const i32 notches = e->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e->wheel.y : e->wheel.y;
            s_kCapture.m_kMouse.m_iWheel += notches * ZR_PLATFORM_WHEEL_DELTA;
        }
        break;
    case SDL_WINDOWEVENT:
        if (e->window.windowID != s_kCapture.m_uWindowId)
            break;
        if (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST && s_kCapture.m_bFocus) {
            s_kCapture.m_bFocus = false;
            ++s_kCapture.m_uFocusLosses;
        } else if (e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            s_kCapture.m_bFocus = true;
        }
        break;
    default: break;
    }
    return 1;
}

// Gives every attached controller that no slot holds the first free slot; drops the ones that went away.
void AssignPads()
{
    for (u32 slot = 0; slot < ZR_PLATFORM_PAD_SLOTS; ++slot) {
        SDL_GameController*& pad = s_kCapture.m_apPads[slot];
        if (pad && !SDL_GameControllerGetAttached(pad)) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
            s_kCapture.m_akLastPad[slot] = ZrPlatformPadState();
        }
    }
    const int count = SDL_NumJoysticks();
    for (int device = 0; device < count; ++device) {
        if (!SDL_IsGameController(device))
            continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        bool held = false;
        u32 free = ZR_PLATFORM_PAD_SLOTS;
        for (u32 slot = 0; slot < ZR_PLATFORM_PAD_SLOTS; ++slot) {
            SDL_GameController* pad = s_kCapture.m_apPads[slot];
            if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id)
                held = true;
            else if (!pad && free == ZR_PLATFORM_PAD_SLOTS)
                free = slot;
        }
        if (held || free == ZR_PLATFORM_PAD_SLOTS)
            continue;
        s_kCapture.m_apPads[free] = SDL_GameControllerOpen(device);
    }
}

i16 NegateAxis(Sint16 value)
{
    return value == -32768 ? 32767 : static_cast<i16>(-value);
}

u8 TriggerOf(Sint16 value)
{
    return value <= 0 ? 0 : static_cast<u8>(static_cast<i32>(value) * 255 / 32767);
}
} // namespace

bool ZrPlatformInputStart(ZrPlatformWindow* window)
{
    if (!window || SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return false;
    // Pads are optional: without the controller subsystem they never report. Like the pad API they stand for, they
    // read whether or not the window has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    bool addWatch = false;
    {
        std::lock_guard<std::recursive_mutex> hold(s_kCapture.m_kLock);
        addWatch = !s_kCapture.m_bStarted;
        s_kCapture.m_bStarted = true;
        s_kCapture.m_uWindowId = ZrPlatformGetWindowId(window);
        s_kCapture.m_bFocus = true;
        s_kCapture.m_uFocusLosses = 0;
        std::memset(s_kCapture.m_auKeyOfScancode, 0, sizeof(s_kCapture.m_auKeyOfScancode));
        for (u32 i = 0; i < ZR_PLATFORM_KEY_COUNT; ++i)
            if (KEY_SCANCODES[i] != SDL_SCANCODE_UNKNOWN)
                s_kCapture.m_auKeyOfScancode[KEY_SCANCODES[i]] = static_cast<u8>(i + 1);
        s_kCapture.m_uKeyCount = 0;
        s_kCapture.m_kMouse = ZrPlatformMouseRead();
    }
    s_kCapture.m_bPadsChanged.store(true);
    // Outside the capture lock: SDL calls the watch under its own lock, and the watch takes the capture lock.
    if (addWatch)
        SDL_AddEventWatch(Watch, nullptr);
    const char* feed = std::getenv("BTV_VIRTUAL_PAD");
    if (feed && *feed && s_kPadFeed.m_iPad < 0) {
        s_kPadFeed.m_iPad = ZrPlatformAttachVirtualPad();
        s_kPadFeed.m_strPath = feed;
        s_kPadFeed.m_lOffset = 0;
        s_kPadFeed.m_strPartial.clear();
    }
    return true;
}

void ZrPlatformInputStop()
{
    {
        std::lock_guard<std::recursive_mutex> hold(s_kCapture.m_kLock);
        if (!s_kCapture.m_bStarted)
            return;
        s_kCapture.m_bStarted = false;
    }
    {
        std::lock_guard<std::mutex> pads(s_kCapture.m_kPadLock);
        for (u32 slot = 0; slot < ZR_PLATFORM_PAD_SLOTS; ++slot) {
            if (s_kCapture.m_apPads[slot])
                SDL_GameControllerClose(s_kCapture.m_apPads[slot]);
            s_kCapture.m_apPads[slot] = nullptr;
            s_kCapture.m_akLastPad[slot] = ZrPlatformPadState();
        }
        for (ActionPad& pad : s_akActionPads) {
            if (pad.m_pJoystick)
                SDL_JoystickClose(pad.m_pJoystick);
            pad = ActionPad();
        }
    }
    SDL_DelEventWatch(Watch, nullptr);
    if (s_kPadFeed.m_iPad >= 0) {
        ZrPlatformDetachVirtualPad(s_kPadFeed.m_iPad);
        s_kPadFeed = PadFeed();
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ZrPlatformInputIsStarted()
{
    std::lock_guard<std::recursive_mutex> hold(s_kCapture.m_kLock);
    return s_kCapture.m_bStarted;
}

bool ZrPlatformInputHasFocus()
{
    std::lock_guard<std::recursive_mutex> hold(s_kCapture.m_kLock);
    return s_kCapture.m_bFocus;
}

u32 ZrPlatformInputFocusLosses()
{
    std::lock_guard<std::recursive_mutex> hold(s_kCapture.m_kLock);
    return s_kCapture.m_uFocusLosses;
}

u32 ZrPlatformReadKeyEvents(ZrPlatformKeyEvent* out, u32 capacity)
{
    std::lock_guard<std::recursive_mutex> hold(s_kCapture.m_kLock);
    u32 taken = 0;
    while (taken < capacity && s_kCapture.m_uKeyCount > 0) {
        out[taken++] = s_kCapture.m_akKeys[s_kCapture.m_uKeyHead];
        s_kCapture.m_uKeyHead = (s_kCapture.m_uKeyHead + 1) % KEY_BUFFER;
        --s_kCapture.m_uKeyCount;
    }
    return taken;
}

void ZrPlatformReadMouse(ZrPlatformMouseRead* out)
{
    std::lock_guard<std::recursive_mutex> hold(s_kCapture.m_kLock);
    *out = s_kCapture.m_kMouse;
    s_kCapture.m_kMouse = ZrPlatformMouseRead();
    if (s_kCapture.m_bButtonPlace) {
        s_kCapture.m_iPinX = s_kCapture.m_iButtonX;
        s_kCapture.m_iPinY = s_kCapture.m_iButtonY;
        const u32 reads = out->m_uButtonCount + (out->m_iDeltaX != 0 || out->m_iDeltaY != 0 ? 1u : 0u);
        s_kCapture.m_uPinReads = reads > 2 ? reads : 2;
        s_kCapture.m_bButtonPlace = false;
    } else if (s_kCapture.m_uPinReads > 0) {
        --s_kCapture.m_uPinReads;
    }
}

u32 ZrPlatformGetMouseButtons()
{
    const Uint32 state = SDL_GetMouseState(nullptr, nullptr);
    u32 mask = 0;
    for (u32 button = 0; button < 5; ++button)
        if (state & SDL_BUTTON(SDL_OF_BUTTON[button]))
            mask |= 1u << button;
    return mask;
}

bool ZrPlatformSetRelativeMouse(bool relative)
{
    return SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE) == 0;
}

void ZrPlatformGetCursor(ZrPlatformWindow* window, i32* x, i32* y, bool* foreground)
{
    int px = 0, py = 0;
    SDL_GetMouseState(&px, &py);
    {
        std::lock_guard<std::recursive_mutex> hold(s_kCapture.m_kLock);
        if (s_kCapture.m_uPinReads > 0) {
            px = s_kCapture.m_iPinX;
            py = s_kCapture.m_iPinY;
        }
    }
    *x = px;
    *y = py;
    SDL_Window* focus = SDL_GetKeyboardFocus();
    *foreground = window && focus && SDL_GetWindowID(focus) == ZrPlatformGetWindowId(window);
}

void ZrPlatformEnableTextInput(bool enable)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (enable)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

bool ZrPlatformReadPad(u32 slot, ZrPlatformPadState* out)
{
    if (slot >= ZR_PLATFORM_PAD_SLOTS || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
        return false;
    if (!ZrPlatformInputIsStarted())
        return false;
    std::lock_guard<std::mutex> pads(s_kCapture.m_kPadLock);
    if (slot == 0 && s_kPadFeed.m_iPad >= 0)
        PlayPadFeed();
    bool open = false;
    for (SDL_GameController* each : s_kCapture.m_apPads)
        open = open || each;
    const u64 now = SDL_GetTicks64();
    if (s_kCapture.m_bPadsChanged.exchange(false) ||
        now - s_kCapture.m_uLastPadUpdate >= (open ? PAD_READ_MS : HOT_PLUG_MS)) {
        s_kCapture.m_uLastPadUpdate = now;
        SDL_GameControllerUpdate();
        AssignPads();
    }
    SDL_GameController* pad = s_kCapture.m_apPads[slot];
    if (!pad)
        return false;
    static const struct
    {
        SDL_GameControllerButton m_eButton;
        u32 m_uBit;
    } BUTTONS[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, ZR_PAD_DPAD_UP},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, ZR_PAD_DPAD_DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, ZR_PAD_DPAD_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, ZR_PAD_DPAD_RIGHT},
        {SDL_CONTROLLER_BUTTON_START, ZR_PAD_START},
        {SDL_CONTROLLER_BUTTON_BACK, ZR_PAD_BACK},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, ZR_PAD_LEFT_THUMB},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, ZR_PAD_RIGHT_THUMB},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ZR_PAD_LEFT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, ZR_PAD_RIGHT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_A, ZR_PAD_A},
        {SDL_CONTROLLER_BUTTON_B, ZR_PAD_B},
        {SDL_CONTROLLER_BUTTON_X, ZR_PAD_X},
        {SDL_CONTROLLER_BUTTON_Y, ZR_PAD_Y},
    };
    ZrPlatformPadState state;
    for (const auto& row : BUTTONS)
        if (SDL_GameControllerGetButton(pad, row.m_eButton))
            state.m_uButtons |= row.m_uBit;
    state.m_uLeftTrigger = TriggerOf(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    state.m_uRightTrigger = TriggerOf(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    state.m_iThumbLX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    state.m_iThumbLY = NegateAxis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    state.m_iThumbRX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
    state.m_iThumbRY = NegateAxis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    // SDL numbers no packets: a state that differs from the last read counts as a new one.
    ZrPlatformPadState& last = s_kCapture.m_akLastPad[slot];
    state.m_uPacket = last.m_uPacket;
    if (state.m_uButtons != last.m_uButtons || state.m_uLeftTrigger != last.m_uLeftTrigger ||
        state.m_uRightTrigger != last.m_uRightTrigger || state.m_iThumbLX != last.m_iThumbLX ||
        state.m_iThumbLY != last.m_iThumbLY || state.m_iThumbRX != last.m_iThumbRX || state.m_iThumbRY != last.m_iThumbRY)
        ++state.m_uPacket;
    last = state;
    *out = state;
    return true;
}

bool ZrPlatformRumblePad(u32 slot, u16 low, u16 high)
{
    if (slot >= ZR_PLATFORM_PAD_SLOTS)
        return false;
    std::lock_guard<std::mutex> pads(s_kCapture.m_kPadLock);
    SDL_GameController* pad = s_kCapture.m_apPads[slot];
    return pad && SDL_GameControllerRumble(pad, low, high, 1000) == 0;
}

bool ZrPlatformPushKey(u32 key, bool down)
{
    if (key == 0 || key > ZR_PLATFORM_KEY_COUNT || KEY_SCANCODES[key - 1] == SDL_SCANCODE_UNKNOWN)
        return false;
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.windowID = s_kCapture.m_uWindowId;
    e.key.keysym.scancode = KEY_SCANCODES[key - 1];
    e.key.keysym.sym = SDL_GetKeyFromScancode(KEY_SCANCODES[key - 1]);
    return SDL_PushEvent(&e) == 1;
}

bool ZrPlatformPushMouseMotion(i32 dx, i32 dy)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = s_kCapture.m_uWindowId;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return SDL_PushEvent(&e) == 1;
}

bool ZrPlatformPushMouseButton(u32 button, bool down)
{
    if (button > 4)
        return false;
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = s_kCapture.m_uWindowId;
    e.button.which = PUSHED_MOUSE_ID;
    e.button.button = SDL_OF_BUTTON[button];
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    return SDL_PushEvent(&e) == 1;
}

bool ZrPlatformPushMouseButtonAt(u32 button, bool down, i32 x, i32 y)
{
    if (button > 4)
        return false;
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = s_kCapture.m_uWindowId;
    e.button.button = SDL_OF_BUTTON[button];
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return SDL_PushEvent(&e) == 1;
}

bool ZrPlatformPushMouseWheel(i32 notches)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = s_kCapture.m_uWindowId;
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return SDL_PushEvent(&e) == 1;
}

namespace
{
// Attaches and opens a virtual joystick of the description; its id, or -1 (logged to stderr).
i32 AttachVirtual(const SDL_VirtualJoystickDesc& desc)
{
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return -1;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick* joystick = device < 0 ? nullptr : SDL_JoystickOpen(device);
    if (!joystick) {
        std::fprintf(stderr, "btv: cannot attach a virtual pad: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        return -1;
    }
    const i32 id = SDL_JoystickInstanceID(joystick);
    s_kCapture.m_bPadsChanged.store(true);
    for (VirtualPad& pad : s_akVirtualPads) {
        if (!pad.m_pJoystick) {
            pad = VirtualPad{id, joystick};
            return id;
        }
    }
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return -1;
}

SDL_Joystick* VirtualJoystick(i32 pad)
{
    for (VirtualPad& slot : s_akVirtualPads)
        if (slot.m_pJoystick && slot.m_iId == pad)
            return slot.m_pJoystick;
    return nullptr;
}
} // namespace

i32 ZrPlatformAttachVirtualPad()
{
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // The masks make SDL map the joystick's axes and buttons one to one onto the controller's.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "btv virtual pad";
    return AttachVirtual(desc);
}

i32 ZrPlatformAttachVirtualJoystick(u32 axes, u32 buttons, u32 hats)
{
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // A flight stick: SDL gives it no controller mapping.
    desc.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.nhats = static_cast<Uint16>(hats);
    desc.name = "btv virtual joystick";
    return AttachVirtual(desc);
}

bool ZrPlatformSetVirtualPadButton(i32 pad, u32 button, bool down)
{
    SDL_Joystick* joystick = VirtualJoystick(pad);
    if (!joystick)
        return false;
    s_kCapture.m_bPadsChanged.store(true);
    return SDL_JoystickSetVirtualButton(joystick, static_cast<int>(button), down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

bool ZrPlatformSetVirtualPadHat(i32 pad, u32 hat, u8 bits)
{
    SDL_Joystick* joystick = VirtualJoystick(pad);
    if (!joystick)
        return false;
    s_kCapture.m_bPadsChanged.store(true);
    return SDL_JoystickSetVirtualHat(joystick, static_cast<int>(hat), bits) == 0;
}

bool ZrPlatformSetVirtualPadAxis(i32 pad, u32 axis, i16 value)
{
    for (VirtualPad& slot : s_akVirtualPads)
        if (slot.m_pJoystick && slot.m_iId == pad) {
            s_kCapture.m_bPadsChanged.store(true);
            return SDL_JoystickSetVirtualAxis(slot.m_pJoystick, static_cast<int>(axis), value) == 0;
        }
    return false;
}

void ZrPlatformDetachVirtualPad(i32 pad)
{
    for (VirtualPad& slot : s_akVirtualPads) {
        if (!slot.m_pJoystick || slot.m_iId != pad)
            continue;
        SDL_JoystickClose(slot.m_pJoystick);
        slot = VirtualPad{};
        s_kCapture.m_bPadsChanged.store(true);
        const int count = SDL_NumJoysticks();
        for (int device = 0; device < count; ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == pad) {
                SDL_JoystickDetachVirtual(device);
                break;
            }
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        return;
    }
}

//-----------------------------------------------------------------------------
// Attached devices and action pads
//-----------------------------------------------------------------------------

u32 ZrPlatformListPadDevices(ZrPlatformPadDevice* out, u32 capacity)
{
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0)
        return 0;
    std::lock_guard<std::mutex> pads(s_kCapture.m_kPadLock);
    const int count = SDL_NumJoysticks();
    u32 written = 0;
    for (int device = 0; device < count && written < capacity; ++device) {
        ZrPlatformPadDevice& entry = out[written++];
        entry.m_iId = SDL_JoystickGetDeviceInstanceID(device);
        const char* name = SDL_JoystickNameForIndex(device);
        std::snprintf(entry.m_acName, sizeof(entry.m_acName), "%s", name ? name : "Joystick");
        entry.m_uVendor = SDL_JoystickGetDeviceVendor(device);
        entry.m_uProduct = SDL_JoystickGetDeviceProduct(device);
        entry.m_bController = SDL_IsGameController(device) == SDL_TRUE;
    }
    return written;
}

namespace
{
// The hat's bits as an angle in hundredths of a degree, clockwise from up; -1 centred.
i32 HatAngle(Uint8 bits)
{
    switch (bits) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return -1;
    }
}

// The source's value now; the rest value for a source the joystick lacks.
i32 SourceValue(SDL_Joystick* joystick, const ZrPlatformActionSource& source)
{
    switch (source.m_eKind) {
    case ZR_ACTION_SOURCE_AXIS:
        return source.m_uIndex < SDL_JoystickNumAxes(joystick) ? SDL_JoystickGetAxis(joystick, source.m_uIndex) : 0;
    case ZR_ACTION_SOURCE_HAT:
        return source.m_uIndex < SDL_JoystickNumHats(joystick) ? HatAngle(SDL_JoystickGetHat(joystick, source.m_uIndex))
                                                               : -1;
    case ZR_ACTION_SOURCE_BUTTON:
        return source.m_uIndex < SDL_JoystickNumButtons(joystick) && SDL_JoystickGetButton(joystick, source.m_uIndex)
                   ? 255
                   : 0;
    default: return 0;
    }
}

ActionPad* FindActionPad(i32 id)
{
    for (ActionPad& pad : s_akActionPads)
        if (pad.m_pJoystick && pad.m_iId == id)
            return &pad;
    return nullptr;
}
} // namespace

bool ZrPlatformOpenActionPad(i32 id, const ZrPlatformActionSource* sources, u32 count)
{
    if (!sources || count > ZR_PLATFORM_MAX_ACTIONS || SDL_WasInit(SDL_INIT_JOYSTICK) == 0)
        return false;
    std::lock_guard<std::mutex> pads(s_kCapture.m_kPadLock);
    if (FindActionPad(id))
        return false;
    ActionPad* free = nullptr;
    for (ActionPad& pad : s_akActionPads)
        if (!pad.m_pJoystick && !free)
            free = &pad;
    if (!free)
        return false;
    const int devices = SDL_NumJoysticks();
    for (int device = 0; device < devices; ++device) {
        if (SDL_JoystickGetDeviceInstanceID(device) != id)
            continue;
        if (SDL_IsGameController(device))
            return false;
        SDL_Joystick* joystick = SDL_JoystickOpen(device);
        if (!joystick)
            return false;
        free->m_pJoystick = joystick;
        free->m_iId = id;
        free->m_uCount = count;
        SDL_JoystickUpdate();
        for (u32 a = 0; a < count; ++a) {
            free->m_akSources[a] = sources[a];
            free->m_aiLast[a] = SourceValue(joystick, sources[a]);
        }
        return true;
    }
    return false;
}

i32 ZrPlatformReadActionPad(i32 id, ZrPlatformActionEvent* out, u32 capacity)
{
    std::lock_guard<std::mutex> pads(s_kCapture.m_kPadLock);
    ActionPad* pad = FindActionPad(id);
    if (!pad)
        return -1;
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(pad->m_pJoystick))
        return -1;
    u32 written = 0;
    for (u32 a = 0; a < pad->m_uCount && written < capacity; ++a) {
        const i32 value = SourceValue(pad->m_pJoystick, pad->m_akSources[a]);
        if (value == pad->m_aiLast[a])
            continue;
        pad->m_aiLast[a] = value;
        out[written++] = ZrPlatformActionEvent{a, value};
    }
    return static_cast<i32>(written);
}

bool ZrPlatformIsActionPadAttached(i32 id)
{
    std::lock_guard<std::mutex> pads(s_kCapture.m_kPadLock);
    ActionPad* pad = FindActionPad(id);
    return pad && SDL_JoystickGetAttached(pad->m_pJoystick) == SDL_TRUE;
}

void ZrPlatformCloseActionPad(i32 id)
{
    std::lock_guard<std::mutex> pads(s_kCapture.m_kPadLock);
    if (ActionPad* pad = FindActionPad(id)) {
        SDL_JoystickClose(pad->m_pJoystick);
        *pad = ActionPad();
    }
}

u32 ZrPlatformGetKeyName(u32 key, char* out, u32 capacity)
{
    if (!out || capacity == 0)
        return 0;
    out[0] = 0;
    if (key == 0 || key > ZR_PLATFORM_KEY_COUNT || KEY_SCANCODES[key - 1] == SDL_SCANCODE_UNKNOWN)
        return 0;
    const SDL_Keycode code = SDL_GetKeyFromScancode(KEY_SCANCODES[key - 1]);
    const char* name = code == SDLK_UNKNOWN ? nullptr : SDL_GetKeyName(code);
    if (!name || !*name)
        return 0;
    u32 length = 0;
    while (name[length] && length + 1 < capacity)
        ++length;
    // A cut never splits a UTF-8 sequence.
    while (length > 0 && length < std::strlen(name) && (u8(name[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(out, name, length);
    out[length] = 0;
    return length;
}

//-----------------------------------------------------------------------------
// The pad feed
//-----------------------------------------------------------------------------

bool ZrPlatformParsePadFeedLine(const char* line, u32 length, u32* button, bool* down)
{
    // "<name> <0|1>": a name of at most 31 characters, one space, one digit.
    if (!line || length < 3 || length > 33 || line[length - 2] != ' ' ||
        (line[length - 1] != '0' && line[length - 1] != '1'))
        return false;
    char name[32];
    const u32 size = length - 2;
    for (u32 i = 0; i < size; ++i) {
        if (line[i] <= ' ' || line[i] > '~')
            return false;
        name[i] = line[i];
    }
    name[size] = 0;
    const SDL_GameControllerButton found = SDL_GameControllerGetButtonFromString(name);
    if (found == SDL_CONTROLLER_BUTTON_INVALID)
        return false;
    *button = static_cast<u32>(found);
    *down = line[length - 1] == '1';
    return true;
}

bool ZrPlatformParsePadFeedAxisLine(const char* line, u32 length, u32* axis, i16* value)
{
    // "<name> <value>": a name of at most 31 characters, one space, an optional minus and one to five digits.
    if (!line || length < 3 || length > 40)
        return false;
    u32 space = 0;
    while (space < length && line[space] != ' ')
        ++space;
    if (space == 0 || space > 31 || space + 1 >= length)
        return false;
    char name[32];
    for (u32 i = 0; i < space; ++i) {
        if (line[i] <= ' ' || line[i] > '~')
            return false;
        name[i] = line[i];
    }
    name[space] = 0;
    u32 at = space + 1;
    const bool negative = line[at] == '-';
    if (negative)
        ++at;
    if (at >= length || length - at > 5)
        return false;
    i32 number = 0;
    for (; at < length; ++at) {
        if (line[at] < '0' || line[at] > '9')
            return false;
        number = number * 10 + (line[at] - '0');
    }
    if (negative)
        number = -number;
    if (number < -32768 || number > 32767)
        return false;
    const SDL_GameControllerAxis found = SDL_GameControllerGetAxisFromString(name);
    if (found == SDL_CONTROLLER_AXIS_INVALID)
        return false;
    *axis = static_cast<u32>(found);
    *value = static_cast<i16>(number);
    return true;
}

namespace
{
// Plays the lines appended to the feed since the last read; called under the pad lock. A second change of one button
// waits for the next read: a press and its release played in one read would leave no trace in the state it reads.
void PlayPadFeed()
{
    std::FILE* file = std::fopen(s_kPadFeed.m_strPath.c_str(), "rb");
    if (!file)
        return;
    char chunk[512];
    u64 changed = 0;
    bool held = false;
    if (std::fseek(file, s_kPadFeed.m_lOffset, SEEK_SET) == 0) {
        size_t got;
        while (!held && (got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
            for (size_t i = 0; i < got; ++i) {
                if (chunk[i] != '\n') {
                    // A line past any valid length is kept short: it is skipped at its end anyway.
                    if (s_kPadFeed.m_strPartial.size() < 64)
                        s_kPadFeed.m_strPartial += chunk[i];
                    ++s_kPadFeed.m_lOffset;
                    continue;
                }
                const std::string& line = s_kPadFeed.m_strPartial;
                u32 button = 0, axis = 0;
                bool down = false;
                i16 value = 0;
                const bool isButton =
                    ZrPlatformParsePadFeedLine(line.data(), static_cast<u32>(line.size()), &button, &down);
                const bool isAxis = !isButton &&
                    ZrPlatformParsePadFeedAxisLine(line.data(), static_cast<u32>(line.size()), &axis, &value);
                if (isButton || isAxis) {
                    // Buttons take the low 32 bits, axes the ones above.
                    const u64 bit = isButton ? (button < 32 ? u64(1) << button : 0) : (axis < 32 ? u64(1) << (32 + axis) : 0);
                    if (changed & bit) {
                        // Read again from this line's start next time.
                        s_kPadFeed.m_lOffset -= static_cast<long>(line.size());
                        s_kPadFeed.m_strPartial.clear();
                        held = true;
                        break;
                    }
                    changed |= bit;
                    if (isButton)
                        ZrPlatformSetVirtualPadButton(s_kPadFeed.m_iPad, button, down);
                    else
                        ZrPlatformSetVirtualPadAxis(s_kPadFeed.m_iPad, axis, value);
                } else {
                    std::fprintf(stderr,
                                 "btv: the pad feed's line \"%.40s\" is not \"<button> <0|1>\" nor \"<axis> <value>\"\n",
                                 line.c_str());
                }
                ++s_kPadFeed.m_lOffset;
                s_kPadFeed.m_strPartial.clear();
            }
        }
    }
    std::fclose(file);
}
} // namespace
