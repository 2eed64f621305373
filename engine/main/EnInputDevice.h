// EnInputDevice: the engine's input devices: keyboard, mouse and game pad, each with a current and a previous state
// so that callers can ask for held, pressed and released, and a list of action mappings (which control of the device
// feeds which action of the action format); the platform's input door feeds them.
#pragma once

#include "platform/ZrPlatformInput.h"

#include "engine/main/EnClassRecords.h"
#include "engine/main/EnPtrSet.h"
#include "engine/main/EnRefObject.h"

struct ZrPlatformWindow;

// Statuses of the input library's operations; a device or the system keeps the last one.
enum EEnInputStatus : u32
{
    EN_INPUT_OK = 0,
    EN_INPUT_NO_INTERFACE = 0x80000002,     // no input interface, or no window
    EN_INPUT_CREATE_FAILED = 0x80000003,    // the input interface could not start, or enumeration failed
    EN_INPUT_NO_DEVICE = 0x80000004,        // no device behind the object
    EN_INPUT_NO_SUCH_KIND = 0x80000005,     // no enumerated device of the requested kind
    EN_INPUT_LOST = 0x80000006,             // input lost or not acquired
    EN_INPUT_OPEN_FAILED = 0x80000007,      // the device could not be created
    EN_INPUT_SETUP_FAILED = 0x80000008,     // data format, cooperative level or buffer size failed
    EN_INPUT_READ_FAILED = 0x80000009,
    EN_INPUT_REACQUIRE = 0x8000000A,        // a pad must be acquired again
    EN_INPUT_PAD_READ_FAILED = 0x8000000C,  // the pad of a user slot could not be read
    EN_INPUT_MAPPING_FAILED = 0x8000000D,   // the action-mapping list could not be allocated
    EN_INPUT_ACTION_FAILED = 0x80000014,    // an action of the action map could not be applied
    EN_INPUT_NOT_ENUMERATED = 0x80000030,   // the enumeration has not completed
    EN_INPUT_ALREADY_ENUMERATED = 0x80000031,
};

// Device flags: bits 30-31 the sharing mode, bits 28-29 the focus mode.
constexpr u32 EN_INPUT_EXCLUSIVE = 0x40000000;
constexpr u32 EN_INPUT_NONEXCLUSIVE = 0x80000000;
constexpr u32 EN_INPUT_FOREGROUND = 0x10000000;
constexpr u32 EN_INPUT_BACKGROUND = 0x20000000;
constexpr u32 EN_INPUT_SHARING_MASK = 0xC0000000;
constexpr u32 EN_INPUT_FOCUS_MASK = 0x30000000;

class EnInputDevice : public EnRefObject
{
public:
    virtual const EnRTTI* GetRTTI() const { return &EnClassRecords::EnInputDevice; }

    // Reads the new data; a status of EEnInputStatus.
    virtual u32 Update() = 0;
    // Update, then the action data of the mapped actions that changed; devices without action events only update.
    virtual u32 UpdateActionData() { return Update(); }
    virtual u32 Unacquire();
    virtual u32 Acquire();
    // The current state becomes the previous one: an edge is seen in one update step only.
    virtual void StorePreviousState() = 0;

    // Which control of the device feeds an action: the control's kind (EZrPlatformActionSource) and index.
    struct ActionMapping
    {
        u32 m_uAction;
        u8 m_uKind;
        u8 m_uIndex;
    };
    // The mapping of the action, null when the device maps none.
    virtual const ActionMapping* FindActionMapping(u32 action) const;
    // Maps the action (replacing its mapping); EN_INPUT_MAPPING_FAILED when the list cannot grow.
    virtual u32 AddActionMapping(u32 action, u8 kind, u8 index);
    u32 GetActionMappingCount() const { return m_kMappings.GetCount(); }

    bool IsAcquired() const { return m_bAcquired; }
    u32 GetLastStatus() const { return m_uLastStatus; }
    u32 GetFlags() const { return m_uFlags; }

protected:
    // A foreground device loses its input whenever the window lost the focus since it was acquired.
    bool LostFocus() const;
    u32 SetStatus(u32 status) { return m_uLastStatus = status; }

    u32 m_uFlags = EN_INPUT_NONEXCLUSIVE | EN_INPUT_FOREGROUND;
    u32 m_uLastStatus = EN_INPUT_OK;
    u32 m_uFocusLosses = 0;
    bool m_bAcquired = false;
    EnPtrSet<ActionMapping> m_kMappings;
};

//-----------------------------------------------------------------------------
// Keyboard
//-----------------------------------------------------------------------------

// Key codes 1..144 (the names of the triggers file follow them); these ones carry a modifier bit.
enum EEnKeyCode : u32
{
    EN_KEY_NONE = 0,
    EN_KEY_L_CONTROL = 29,
    EN_KEY_A = 30,
    EN_KEY_L_SHIFT = 42,
    EN_KEY_R_SHIFT = 54,
    EN_KEY_L_ALT = 56,
    EN_KEY_CAPITAL = 58,
    EN_KEY_R_CONTROL = 107,
    EN_KEY_R_ALT = 118,
    EN_KEY_LWIN = 130,
    EN_KEY_RWIN = 131,
    EN_KEY_LAST = 144,
};

// Modifier bits of the keyboard's mask; a bit is set while its key is held.
enum EEnKeyModifier : u32
{
    EN_MOD_L_CONTROL = 0x1,
    EN_MOD_R_CONTROL = 0x2,
    EN_MOD_L_ALT = 0x4,
    EN_MOD_R_ALT = 0x8,
    EN_MOD_L_WIN = 0x10,
    EN_MOD_R_WIN = 0x20,
    EN_MOD_L_SHIFT = 0x40,
    EN_MOD_R_SHIFT = 0x80,
    EN_MOD_CAPS_LOCK = 0x100,
};

// The modifier bit of a key, 0 for the others.
u32 EnGetKeyModifierBit(u32 code);

class EnInputKeyboard : public EnInputDevice
{
public:
    static constexpr u32 KEY_BITS = 256;

    const EnRTTI* GetRTTI() const override { return &EnClassRecords::EnInputKeyboard; }
    void StorePreviousState() override;

    u32 GetModifierMask() const { return m_uModifierMask; }
    bool GetCapsLockToggle() const { return m_bCapsLockToggle; }
    // Code 0 (and codes beyond the bitset) is never held.
    bool IsKeyDown(u32 code) const { return TestBit(m_auKeys, code); }
    bool WasKeyDown(u32 code) const { return TestBit(m_auPreviousKeys, code); }
    bool IsKeyPressed(u32 code) const { return IsKeyDown(code) && !WasKeyDown(code); }
    bool IsKeyReleased(u32 code) const { return !IsKeyDown(code) && WasKeyDown(code); }

protected:
    static bool TestBit(const u32* bits, u32 code)
    {
        return code != 0 && code < KEY_BITS && (bits[code >> 5] & (1u << (code & 31))) != 0;
    }
    void ApplyKey(u32 code, bool down);
    // Every key up: what a device that lost its input knows.
    void ClearKeys();

    u32 m_uModifierMask = 0;
    bool m_bCapsLockToggle = false;
    u32 m_auKeys[KEY_BITS / 32] = {};
    u32 m_auPreviousKeys[KEY_BITS / 32] = {};
};

class EnInputDI8Keyboard : public EnInputKeyboard
{
public:
    const EnRTTI* GetRTTI() const override { return &EnClassRecords::EnInputDI8Keyboard; }
    static constexpr u32 PENDING_SIZE = 64;

    explicit EnInputDI8Keyboard(u32 flags) { m_uFlags = flags; }
    u32 Update() override;

private:
    // A key changes once per read and one key is pressed per read (modifiers aside): a tap (press and release
    // within one frame) reads as a press, then a release at the next read, and taps of several keys within one
    // frame reach the bindings in their order, one a read. The later changes wait here, oldest first.
    ZrPlatformKeyEvent m_akPending[PENDING_SIZE] = {};
    u32 m_uPendingCount = 0;
};

//-----------------------------------------------------------------------------
// Mouse
//-----------------------------------------------------------------------------

class EnInputMouse : public EnInputDevice
{
public:
    static constexpr u32 BUTTON_COUNT = 8;
    static constexpr u32 AXIS_COUNT = 3; // horizontal, vertical, wheel
    static constexpr u32 BUFFER_SIZE = 64;

    struct Axis
    {
        i32 m_iCurrent = 0; // relative motion of the last read
        i32 m_iPrevious = 0;
    };
    struct Button
    {
        u8 m_uValue = 0; // 255 down, 0 up
        bool m_bDown = false;
        u8 m_uPreviousValue = 0;
        bool m_bPreviousDown = false;
    };

    const EnRTTI* GetRTTI() const override { return &EnClassRecords::EnInputMouse; }
    void StorePreviousState() override;

    // Bit n while button n is held; keyboard modifier bits n + 8 only through EnInputSystem::UpdateAllDevices.
    u32 GetModifierMask() const { return m_uModifierMask; }
    void SetModifierMask(u32 mask) { m_uModifierMask = mask; }
    // Raw relative motion of this frame on axis 0, 1 or 2; 0 for any other.
    i32 GetAxisValue(u32 axis) const { return axis < AXIS_COUNT ? m_akAxes[axis].m_iCurrent : 0; }
    bool IsButtonDown(u32 button) const { return button < BUTTON_COUNT && m_akButtons[button].m_bDown; }
    bool WasButtonDown(u32 button) const { return button < BUTTON_COUNT && m_akButtons[button].m_bPreviousDown; }
    bool IsButtonPressed(u32 button) const { return IsButtonDown(button) && !WasButtonDown(button); }
    bool IsButtonReleased(u32 button) const { return !IsButtonDown(button) && WasButtonDown(button); }

protected:
    void SetButton(u32 button, bool down);

    u32 m_uModifierMask = 0;
    Axis m_akAxes[AXIS_COUNT];
    Button m_akButtons[BUTTON_COUNT];
};

class EnInputDI8Mouse : public EnInputMouse
{
public:
    const EnRTTI* GetRTTI() const override { return &EnClassRecords::EnInputDI8Mouse; }
    explicit EnInputDI8Mouse(u32 flags);
    ~EnInputDI8Mouse() override;
    u32 Update() override;
    u32 Acquire() override;
    u32 Unacquire() override;
    // New sharing and focus modes; an exclusive mouse holds the cursor and reports motion only.
    u32 SetCooperativeLevel(u32 flags);

private:
    // A button changes once per read: a press and its release within one frame read as a press, then a release at
    // the next read, so a quick click is never lost. The later changes wait here, oldest first.
    ZrPlatformMouseButtonEvent m_akPending[ZR_PLATFORM_MOUSE_BUFFER] = {};
    u32 m_uPendingCount = 0;
};

//-----------------------------------------------------------------------------
// Game pad
//-----------------------------------------------------------------------------

class EnInputGamePad : public EnInputDevice
{
public:
    static constexpr u32 BUTTON_COUNT = 16;
    static constexpr u32 AXIS_COUNT = 8;
    static constexpr u32 BUTTON_THRESHOLD = 32; // an analog value from here up counts as down

    // The pad button names of the triggers file follow this order.
    enum EButton : u32
    {
        LUP, LDOWN, LLEFT, LRIGHT, L1, L2, R1, R2, RUP, RDOWN, RLEFT, RRIGHT, A, B, START, SELECT,
    };
    struct Axis
    {
        i32 m_iCurrent = 0;
        i32 m_iPrevious = 0;
        i32 m_iLow = -100;
        i32 m_iHigh = 100;
    };
    struct Button
    {
        u8 m_uValue = 0; // 0..255
        bool m_bDown = false;
        u8 m_uPreviousValue = 0;
        bool m_bPreviousDown = false;
    };

    EnInputGamePad(i32 low, i32 high);
    const EnRTTI* GetRTTI() const override { return &EnClassRecords::EnInputGamePad; }
    void StorePreviousState() override;
    // Motor speeds; 1 when no pad can take them.
    virtual u32 SetVibration(u16 left, u16 right);

    u32 GetModifierMask() const { return m_uModifierMask; }
    u32 GetButtonCount() const { return BUTTON_COUNT; }
    u32 GetAxisCount() const { return AXIS_COUNT; }
    u8 GetButtonValue(u32 button) const { return button < BUTTON_COUNT ? m_akButtons[button].m_uValue : 0; }
    bool IsButtonDown(u32 button) const { return button < BUTTON_COUNT && m_akButtons[button].m_bDown; }
    bool WasButtonDown(u32 button) const { return button < BUTTON_COUNT && m_akButtons[button].m_bPreviousDown; }
    bool IsButtonPressed(u32 button) const { return IsButtonDown(button) && !WasButtonDown(button); }
    bool IsButtonReleased(u32 button) const { return !IsButtonDown(button) && WasButtonDown(button); }
    // Axis 0 left horizontal, 1 left vertical, 2 and 3 the right stick, 4 to 7 the two extra sticks.
    i32 GetAxisValue(u32 axis) const { return axis < AXIS_COUNT ? m_akAxes[axis].m_iCurrent : 0; }
    const Axis& GetAxis(u32 axis) const { return m_akAxes[axis < AXIS_COUNT ? axis : 0]; }

    // Maps a raw value of [rawLow, rawHigh] into the axis range, flat within the dead zone around the centre.
    i32 MapAxis(u32 axis, i32 raw, i32 rawLow, i32 rawHigh, bool invert) const;
    void SetAxis(u32 axis, i32 value);
    void SetButton(u32 button, u8 value);
    f32 GetDeadZone() const { return m_fDeadZone; }

protected:
    u32 m_uModifierMask = 0;
    Axis m_akAxes[AXIS_COUNT];
    Button m_akButtons[BUTTON_COUNT];
    f32 m_fDeadZone = 0.2f;
};

// A pad of one of the four user slots of the platform's controller API.
class EnInputXInputGamePad : public EnInputGamePad
{
public:
    // Stick values whose magnitude is at most this read as centred.
    static constexpr i32 STICK_DEAD_ZONE = 6553;

    EnInputXInputGamePad(u32 userIndex, i32 low, i32 high);
    const EnRTTI* GetRTTI() const override { return &EnClassRecords::EnInputXInputGamePad; }
    u32 Update() override;
    u32 Acquire() override { return SetStatus(EN_INPUT_OK); }
    u32 SetVibration(u16 left, u16 right) override;
    u32 GetUserIndex() const { return m_uUserIndex; }

private:
    u32 m_uUserIndex;
    u32 m_uLastPacket = 0;
};

// A plain joystick (no controller of the user slots), read through the action map: each event names an action and
// sets the axis or button the action stands for.
class EnInputDI8GamePad : public EnInputGamePad
{
public:
    // Action events one update takes at most.
    static constexpr u32 MAX_EVENTS = 17;
    // The action data one UpdateActionData leaves: an action and its new value.
    struct ActionData
    {
        u32 m_uAction;
        i32 m_iValue;
    };

    EnInputDI8GamePad(i32 deviceId, const char* name, i32 low, i32 high);
    ~EnInputDI8GamePad() override;
    const EnRTTI* GetRTTI() const override { return &EnClassRecords::EnInputDI8GamePad; }

    // Opens the joystick with the device's action mappings; EN_INPUT_OPEN_FAILED when the platform refuses.
    u32 Open();
    // Applies the action events since the last read; EN_INPUT_REACQUIRE when the joystick went away.
    u32 Update() override;
    u32 UpdateActionData() override;
    u32 Acquire() override;
    u32 Unacquire() override;

    i32 GetDeviceId() const { return m_iDeviceId; }
    const char* GetName() const { return m_acName; }
    bool NeedsReacquire() const { return m_bReacquire; }
    u32 GetActionDataCount() const { return m_uActionData; }
    const ActionData& GetActionData(u32 index) const { return m_akActionData[index < MAX_EVENTS ? index : 0]; }

    // Sets the axis or buttons the action stands for: 0-7 the axes, 8 the directional pad (hundredths of a degree,
    // -1 none), 9-12 the right pad's up, down, left and right, then L1, R1, Start, Select, L2, R2, A and B.
    void ApplyAction(u32 action, i32 value);

private:
    i32 m_iDeviceId;
    char m_acName[64];
    bool m_bOpen = false;
    bool m_bReacquire = false;
    ActionData m_akActionData[MAX_EVENTS] = {};
    u32 m_uActionData = 0;
    u32 m_uEvents = 0;
    ActionData m_akEvents[MAX_EVENTS] = {};
};
