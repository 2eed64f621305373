// ZrPlatformInput: the input door over SDL2: key and mouse events captured as SDL queues them (one buffer per
// device, read by the engine's input devices), the window's focus as the devices see it, the cursor, the relative
// mouse mode, text input, and game controllers in four user slots with rumble.
#pragma once

#include "core/ZrTypes.h"

struct ZrPlatformWindow;

// Key codes run from 1 to ZR_PLATFORM_KEY_COUNT in the engine keyboard's order; 0 is no key.
constexpr u32 ZR_PLATFORM_KEY_COUNT = 144;
// Button events a mouse read returns at most; more since the last read overflow the buffer.
constexpr u32 ZR_PLATFORM_MOUSE_BUFFER = 64;
// Wheel units per notch, as the system's wheel messages count them.
constexpr i32 ZR_PLATFORM_WHEEL_DELTA = 120;
constexpr u32 ZR_PLATFORM_PAD_SLOTS = 4;

struct ZrPlatformKeyEvent
{
    u32 m_uKey; // 1..144
    bool m_bDown;
};

struct ZrPlatformMouseButtonEvent
{
    u32 m_uButton; // 0 left, 1 right, 2 middle, 3 and 4 the side buttons
    bool m_bDown;
};

// What a mouse read takes out of the buffer: the button events in order and the motion summed since the last read.
struct ZrPlatformMouseRead
{
    ZrPlatformMouseButtonEvent m_akButtons[ZR_PLATFORM_MOUSE_BUFFER];
    u32 m_uButtonCount = 0;
    bool m_bOverflow = false; // button events were dropped: take the buttons from ZrPlatformGetMouseButtons
    i32 m_iDeltaX = 0;
    i32 m_iDeltaY = 0;
    i32 m_iWheel = 0; // notches * ZR_PLATFORM_WHEEL_DELTA
};

// Pad buttons, one bit each, in the layout of the common pad API.
enum EZrPlatformPadButton : u32
{
    ZR_PAD_DPAD_UP = 0x0001,
    ZR_PAD_DPAD_DOWN = 0x0002,
    ZR_PAD_DPAD_LEFT = 0x0004,
    ZR_PAD_DPAD_RIGHT = 0x0008,
    ZR_PAD_START = 0x0010,
    ZR_PAD_BACK = 0x0020,
    ZR_PAD_LEFT_THUMB = 0x0040,
    ZR_PAD_RIGHT_THUMB = 0x0080,
    ZR_PAD_LEFT_SHOULDER = 0x0100,
    ZR_PAD_RIGHT_SHOULDER = 0x0200,
    ZR_PAD_A = 0x1000,
    ZR_PAD_B = 0x2000,
    ZR_PAD_X = 0x4000,
    ZR_PAD_Y = 0x8000,
};

struct ZrPlatformPadState
{
    u32 m_uPacket = 0;     // changes whenever the state read differs from the slot's previous read
    u32 m_uButtons = 0;    // EZrPlatformPadButton bits
    u8 m_uLeftTrigger = 0; // 0..255
    u8 m_uRightTrigger = 0;
    i16 m_iThumbLX = 0; // -32768..32767, up positive on the vertical axes
    i16 m_iThumbLY = 0;
    i16 m_iThumbRX = 0;
    i16 m_iThumbRY = 0;
};

// Starts capturing the input of the window (and the controller subsystem); false (nothing captured) when the video
// subsystem does not run. Stop ends the capture and closes the pads.
bool ZrPlatformInputStart(ZrPlatformWindow* window);
void ZrPlatformInputStop();
bool ZrPlatformInputIsStarted();

// Whether the captured window has the focus, and how often it lost it since the start.
bool ZrPlatformInputHasFocus();
u32 ZrPlatformInputFocusLosses();

// Takes up to capacity key events, oldest first; the count taken.
u32 ZrPlatformReadKeyEvents(ZrPlatformKeyEvent* out, u32 capacity);
// Takes the mouse buffer.
void ZrPlatformReadMouse(ZrPlatformMouseRead* out);
// The buttons SDL holds down now, bit n for button n.
u32 ZrPlatformGetMouseButtons();
// Relative mode: the cursor is hidden and held, only motion counts. False where the driver cannot.
bool ZrPlatformSetRelativeMouse(bool relative);
// The cursor in the window's client coordinates; foreground: the window has the keyboard focus.
void ZrPlatformGetCursor(ZrPlatformWindow* window, i32* x, i32* y, bool* foreground);
// Text input events (composed characters) arrive while enabled.
void ZrPlatformEnableTextInput(bool enable);

// The pad of a user slot (0..3); false when none is there.
bool ZrPlatformReadPad(u32 slot, ZrPlatformPadState* out);
// Motor speeds 0..65535 for about a second; false when no pad is in the slot or it cannot rumble.
bool ZrPlatformRumblePad(u32 slot, u16 low, u16 high);

// ---- synthetic input, as a device would deliver it (tests and tools)
bool ZrPlatformPushKey(u32 key, bool down);
bool ZrPlatformPushMouseMotion(i32 dx, i32 dy);
bool ZrPlatformPushMouseButton(u32 button, bool down);
bool ZrPlatformPushMouseWheel(i32 notches);
// A virtual game controller; its id, or -1 (logged to stderr) when SDL cannot attach one.
i32 ZrPlatformAttachVirtualPad();
// Axis 0 left x, 1 left y (SDL's sign: down positive), 2 right x, 3 right y, 4 and 5 the triggers (0..32767).
bool ZrPlatformSetVirtualPadAxis(i32 pad, u32 axis, i16 value);
void ZrPlatformDetachVirtualPad(i32 pad);
