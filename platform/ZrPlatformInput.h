// ZrPlatformInput: the input door over SDL2: key and mouse events captured as SDL queues them (one buffer per
// device, read by the engine's input devices), the window's focus as the devices see it, the cursor, the relative
// mouse mode, text input, game controllers in four user slots with rumble, the list of attached joysticks, and
// action pads: plain joysticks read through a map from actions to their axes, hats and buttons.
#pragma once

#include "platform/ZrTypes.h"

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

//-----------------------------------------------------------------------------
// attached devices and action pads
//-----------------------------------------------------------------------------
// An attached joystick. A controller (one the controller API knows) is read through the user slots; any other only
// as an action pad.
struct ZrPlatformPadDevice
{
    i32 m_iId; // the instance id, never reused while the process runs
    char m_acName[64];
    u16 m_uVendor;
    u16 m_uProduct;
    bool m_bController;
};
// Writes up to capacity devices in the system's order; the count written. 0 without the controller subsystem.
u32 ZrPlatformListPadDevices(ZrPlatformPadDevice* out, u32 capacity);

constexpr u32 ZR_PLATFORM_ACTION_PADS = 4;
constexpr u32 ZR_PLATFORM_MAX_ACTIONS = 32;
enum EZrPlatformActionSource : u8
{
    ZR_ACTION_SOURCE_NONE = 0,
    ZR_ACTION_SOURCE_AXIS = 1,   // value -32768..32767
    ZR_ACTION_SOURCE_HAT = 2,    // hundredths of a degree clockwise from up, -1 when centred
    ZR_ACTION_SOURCE_BUTTON = 3, // 255 down, 0 up
};
// Where an action's value comes from on the joystick.
struct ZrPlatformActionSource
{
    u8 m_eKind; // EZrPlatformActionSource
    u8 m_uIndex;
};
struct ZrPlatformActionEvent
{
    u32 m_uAction;
    i32 m_iValue;
};
// Opens the joystick as an action pad whose action n reads sources[n] (count at most ZR_PLATFORM_MAX_ACTIONS); a
// source the joystick lacks stays silent. False when there is no such joystick, it is a controller, it is open
// already or all action pads are taken.
bool ZrPlatformOpenActionPad(i32 id, const ZrPlatformActionSource* sources, u32 count);
// The actions whose value changed since the last read, in action order, up to capacity (the rest come with the next
// read); -1 when the pad is not open or its joystick went away.
i32 ZrPlatformReadActionPad(i32 id, ZrPlatformActionEvent* out, u32 capacity);
bool ZrPlatformIsActionPadAttached(i32 id);
void ZrPlatformCloseActionPad(i32 id);

//-----------------------------------------------------------------------------
// synthetic input, as a device would deliver it (tests and tools)
//-----------------------------------------------------------------------------
bool ZrPlatformPushKey(u32 key, bool down);
// The key's name as the keyboard layout gives it (SDL's name of the key at the code's place), UTF-8, cut to fit
// capacity with its zero; answers its length, 0 (and an empty text) for a code without a key.
u32 ZrPlatformGetKeyName(u32 key, char* out, u32 capacity);
bool ZrPlatformPushMouseMotion(i32 dx, i32 dy);
bool ZrPlatformPushMouseButton(u32 button, bool down);
// A button event as the mouse reports it, with the window pixel where it happened: the cursor answers that place
// for the mouse read that takes it and the next, wherever the pointer has gone since.
bool ZrPlatformPushMouseButtonAt(u32 button, bool down, i32 x, i32 y);
bool ZrPlatformPushMouseWheel(i32 notches);
// A virtual game controller; its id, or -1 (logged to stderr) when SDL cannot attach one.
i32 ZrPlatformAttachVirtualPad();
// Axis 0 left x, 1 left y (SDL's sign: down positive), 2 right x, 3 right y, 4 and 5 the triggers (0..32767).
bool ZrPlatformSetVirtualPadAxis(i32 pad, u32 axis, i16 value);
void ZrPlatformDetachVirtualPad(i32 pad);
// A virtual plain joystick (no controller) with that many axes, buttons and hats; its id, or -1 (logged to stderr).
i32 ZrPlatformAttachVirtualJoystick(u32 axes, u32 buttons, u32 hats);
bool ZrPlatformSetVirtualPadButton(i32 pad, u32 button, bool down);
// Hat bits: up 1, right 2, down 4, left 8.
bool ZrPlatformSetVirtualPadHat(i32 pad, u32 hat, u8 bits);

//-----------------------------------------------------------------------------
// the pad feed: a virtual pad driven from outside the process (window tests)
//-----------------------------------------------------------------------------
// With BTV_VIRTUAL_PAD naming a file, the input start attaches a virtual pad, and each pad read plays the lines
// appended to the file since the last read: "<button> <0|1>", the button by SDL's controller name ("a", "b",
// "dpdown", "start"...), or "<axis> <value>" for a stick or trigger. A line of neither form is skipped with one
// stderr line.
// One line of the feed (without its line end): the controller button (SDL's numbering) and its state; false for a
// line that is not of the form.
bool ZrPlatformParsePadFeedLine(const char* line, u32 length, u32* button, bool* down);
// A stick or trigger line of the feed, "<axis> <value>": the controller axis by SDL's name ("leftx", "lefty",
// "rightx", "righty", "lefttrigger", "righttrigger"; SDL's numbering) and its value, -32768..32767 (SDL's sign: down
// positive); false for a line that is not of that form or whose value is out of range.
bool ZrPlatformParsePadFeedAxisLine(const char* line, u32 length, u32* axis, i16* value);
