// EnInputDevice: acquisition by window focus, the keyboard's bitsets and modifier mask, the mouse's buffered buttons
// and summed motion, the pads' buttons, sticks and axis mapping, action mappings and the action-map pads.
#include "engine/main/EnInputDevice.h"

#include "platform/ZrPlatformInput.h"

#include <cstdio>

const EnInputDevice::ActionMapping* EnInputDevice::FindActionMapping(u32 action) const
{
    for (u32 i = 0; i < m_kMappings.GetCount(); ++i)
        if (m_kMappings.GetData()[i].m_uAction == action)
            return &m_kMappings.GetData()[i];
    return nullptr;
}

u32 EnInputDevice::AddActionMapping(u32 action, u8 kind, u8 index)
{
    for (u32 i = 0; i < m_kMappings.GetCount(); ++i) {
        if (m_kMappings.GetAt(i).m_uAction == action) {
            m_kMappings.SetAt(i, ActionMapping{action, kind, index});
            return SetStatus(EN_INPUT_OK);
        }
    }
    if (m_kMappings.Add(ActionMapping{action, kind, index}) < 0)
        return SetStatus(EN_INPUT_MAPPING_FAILED);
    return SetStatus(EN_INPUT_OK);
}

u32 EnInputDevice::Unacquire()
{
    m_bAcquired = false;
    return SetStatus(EN_INPUT_OK);
}

u32 EnInputDevice::Acquire()
{
    // A foreground device gets input only while the window has the focus.
    if ((m_uFlags & EN_INPUT_FOCUS_MASK) == EN_INPUT_FOREGROUND && !ZrPlatformInputHasFocus()) {
        m_bAcquired = false;
        return SetStatus(EN_INPUT_LOST);
    }
    m_bAcquired = true;
    m_uFocusLosses = ZrPlatformInputFocusLosses();
    return SetStatus(EN_INPUT_OK);
}

bool EnInputDevice::LostFocus() const
{
    return (m_uFlags & EN_INPUT_FOCUS_MASK) == EN_INPUT_FOREGROUND && ZrPlatformInputFocusLosses() != m_uFocusLosses;
}

//-----------------------------------------------------------------------------
// Keyboard
//-----------------------------------------------------------------------------

u32 EnGetKeyModifierBit(u32 code)
{
    switch (code) {
    case EN_KEY_L_CONTROL: return EN_MOD_L_CONTROL;
    case EN_KEY_R_CONTROL: return EN_MOD_R_CONTROL;
    case EN_KEY_L_ALT: return EN_MOD_L_ALT;
    case EN_KEY_R_ALT: return EN_MOD_R_ALT;
    case EN_KEY_LWIN: return EN_MOD_L_WIN;
    case EN_KEY_RWIN: return EN_MOD_R_WIN;
    case EN_KEY_L_SHIFT: return EN_MOD_L_SHIFT;
    case EN_KEY_R_SHIFT: return EN_MOD_R_SHIFT;
    case EN_KEY_CAPITAL: return EN_MOD_CAPS_LOCK;
    default: return 0;
    }
}

void EnInputKeyboard::StorePreviousState()
{
    for (u32 i = 0; i < KEY_BITS / 32; ++i)
        m_auPreviousKeys[i] = m_auKeys[i];
}

void EnInputKeyboard::ApplyKey(u32 code, bool down)
{
    if (code == 0 || code >= KEY_BITS)
        return;
    const u32 bit = 1u << (code & 31);
    if (down) {
        if (code == EN_KEY_CAPITAL && !(m_auKeys[code >> 5] & bit))
            m_bCapsLockToggle = !m_bCapsLockToggle;
        m_auKeys[code >> 5] |= bit;
        m_uModifierMask |= EnGetKeyModifierBit(code);
    } else {
        m_auKeys[code >> 5] &= ~bit;
        m_uModifierMask &= ~EnGetKeyModifierBit(code);
    }
}

void EnInputKeyboard::ClearKeys()
{
    for (u32& word : m_auKeys)
        word = 0;
    m_uModifierMask = 0;
}

u32 EnInputDI8Keyboard::Update()
{
    ZrPlatformKeyEvent events[16];
    if (!m_bAcquired && Acquire() != EN_INPUT_OK)
        return SetStatus(EN_INPUT_LOST);
    if (LostFocus()) {
        // Key releases of the lost time never come: everything counts as up, and what was buffered is dropped.
        while (ZrPlatformReadKeyEvents(events, 16) != 0) {
        }
        ClearKeys();
        m_uPendingCount = 0;
        m_bAcquired = false;
        Acquire();
        return SetStatus(EN_INPUT_LOST);
    }
    // The waiting changes come first, then this read's, as one queue: a read takes changes in order until one would
    // be a key's second change or a second key's press (a modifier's aside); that one and every later change wait,
    // so keys typed faster than the frames reach the bindings one step a frame, in order. A full wait list drops the
    // newest.
    u32 touched[KEY_BITS / 32] = {};
    bool pressed = false;
    bool holding = false;
    ZrPlatformKeyEvent pending[PENDING_SIZE];
    u32 pendingCount = m_uPendingCount;
    for (u32 i = 0; i < pendingCount; ++i)
        pending[i] = m_akPending[i];
    m_uPendingCount = 0;
    const auto take = [&](const ZrPlatformKeyEvent& event) {
        const u32 code = event.m_uKey;
        if (code == 0 || code >= KEY_BITS)
            return;
        const u32 bit = 1u << (code & 31);
        const bool changes = event.m_bDown != IsKeyDown(code);
        const bool press = changes && event.m_bDown && EnGetKeyModifierBit(code) == 0;
        if (holding || ((touched[code >> 5] & bit) && changes) || (press && pressed)) {
            holding = true;
            if (m_uPendingCount < PENDING_SIZE)
                m_akPending[m_uPendingCount++] = event;
            return;
        }
        ApplyKey(code, event.m_bDown);
        touched[code >> 5] |= bit;
        pressed = pressed || press;
    };
    for (u32 i = 0; i < pendingCount; ++i)
        take(pending[i]);
    for (u32 count = ZrPlatformReadKeyEvents(events, 16); count != 0; count = ZrPlatformReadKeyEvents(events, 16))
        for (u32 i = 0; i < count; ++i)
            take(events[i]);
    return SetStatus(EN_INPUT_OK);
}

//-----------------------------------------------------------------------------
// Mouse
//-----------------------------------------------------------------------------

void EnInputMouse::StorePreviousState()
{
    for (Axis& axis : m_akAxes)
        axis.m_iPrevious = axis.m_iCurrent;
    for (Button& button : m_akButtons) {
        button.m_uPreviousValue = button.m_uValue;
        button.m_bPreviousDown = button.m_bDown;
    }
}

void EnInputMouse::SetButton(u32 button, bool down)
{
    if (button >= BUTTON_COUNT)
        return;
    m_akButtons[button].m_bDown = down;
    m_akButtons[button].m_uValue = down ? 255 : 0;
    if (down)
        m_uModifierMask |= 1u << button;
    else
        m_uModifierMask &= ~(1u << button);
}

EnInputDI8Mouse::EnInputDI8Mouse(u32 flags)
{
    m_uFlags = flags;
}

EnInputDI8Mouse::~EnInputDI8Mouse()
{
    if (m_bAcquired && (m_uFlags & EN_INPUT_SHARING_MASK) == EN_INPUT_EXCLUSIVE)
        ZrPlatformSetRelativeMouse(false);
}

u32 EnInputDI8Mouse::Acquire()
{
    const u32 status = EnInputDevice::Acquire();
    // A driver without a relative mode still reports motion: the exclusive mouse then merely leaves the cursor free.
    if (status == EN_INPUT_OK && (m_uFlags & EN_INPUT_SHARING_MASK) == EN_INPUT_EXCLUSIVE)
        ZrPlatformSetRelativeMouse(true);
    return status;
}

u32 EnInputDI8Mouse::Unacquire()
{
    if (m_bAcquired && (m_uFlags & EN_INPUT_SHARING_MASK) == EN_INPUT_EXCLUSIVE)
        ZrPlatformSetRelativeMouse(false);
    return EnInputDevice::Unacquire();
}

u32 EnInputDI8Mouse::SetCooperativeLevel(u32 flags)
{
    if ((flags & EN_INPUT_SHARING_MASK) == 0 || (flags & EN_INPUT_SHARING_MASK) == EN_INPUT_SHARING_MASK)
        return SetStatus(EN_INPUT_SETUP_FAILED);
    m_uFlags = flags;
    return SetStatus(EN_INPUT_OK);
}

u32 EnInputDI8Mouse::Update()
{
    ZrPlatformMouseRead read;
    if (!m_bAcquired && Acquire() != EN_INPUT_OK)
        return SetStatus(EN_INPUT_LOST);
    if (LostFocus()) {
        ZrPlatformReadMouse(&read);
        for (u32 button = 0; button < BUTTON_COUNT; ++button)
            SetButton(button, false);
        for (Axis& axis : m_akAxes)
            axis = Axis();
        m_bAcquired = false;
        Acquire();
        return SetStatus(EN_INPUT_LOST);
    }
    ZrPlatformReadMouse(&read);
    bool touched[BUTTON_COUNT] = {};
    if (read.m_bOverflow) {
        // Events were dropped: the buttons as they are now.
        const u32 held = ZrPlatformGetMouseButtons();
        for (u32 button = 0; button < BUTTON_COUNT; ++button) {
            SetButton(button, (held & (1u << button)) != 0);
            touched[button] = true;
        }
        m_uPendingCount = 0;
    } else {
        // The waiting changes come first, then this read's; a button's second change waits for the next read. A
        // change that comes with a move of the pointer waits one read too: what lies under the pointer is worked out
        // from the frame before, so on a slow frame a click given just after the pointer arrived on a button would
        // land where the pointer had been.
        ZrPlatformMouseButtonEvent events[2 * ZR_PLATFORM_MOUSE_BUFFER];
        u32 count = 0;
        for (u32 i = 0; i < m_uPendingCount; ++i)
            events[count++] = m_akPending[i];
        const u32 held = count;
        for (u32 i = 0; i < read.m_uButtonCount; ++i)
            events[count++] = read.m_akButtons[i];
        m_uPendingCount = 0;
        const bool moved = read.m_iDeltaX != 0 || read.m_iDeltaY != 0;
        bool waiting[BUTTON_COUNT] = {};
        for (u32 i = 0; i < count; ++i) {
            const u32 button = events[i].m_uButton;
            if (button >= BUTTON_COUNT)
                continue;
            const bool changes = events[i].m_bDown != m_akButtons[button].m_bDown;
            if (waiting[button] || (touched[button] && changes) || (moved && i >= held && changes)) {
                waiting[button] = true;
                if (m_uPendingCount < ZR_PLATFORM_MOUSE_BUFFER)
                    m_akPending[m_uPendingCount++] = events[i];
                continue;
            }
            if (!touched[button]) {
                m_akButtons[button].m_uPreviousValue = m_akButtons[button].m_uValue;
                m_akButtons[button].m_bPreviousDown = m_akButtons[button].m_bDown;
            }
            SetButton(button, events[i].m_bDown);
            touched[button] = true;
        }
    }
    for (u32 button = 0; button < BUTTON_COUNT; ++button) {
        if (touched[button])
            continue;
        m_akButtons[button].m_uPreviousValue = m_akButtons[button].m_uValue;
        m_akButtons[button].m_bPreviousDown = m_akButtons[button].m_bDown;
    }
    const i32 motion[AXIS_COUNT] = {read.m_iDeltaX, read.m_iDeltaY, read.m_iWheel};
    for (u32 axis = 0; axis < AXIS_COUNT; ++axis) {
        m_akAxes[axis].m_iPrevious = m_akAxes[axis].m_iCurrent;
        m_akAxes[axis].m_iCurrent = motion[axis];
    }
    return SetStatus(EN_INPUT_OK);
}

//-----------------------------------------------------------------------------
// Game pad
//-----------------------------------------------------------------------------

EnInputGamePad::EnInputGamePad(i32 low, i32 high)
{
    for (Axis& axis : m_akAxes) {
        axis.m_iLow = low;
        axis.m_iHigh = high;
    }
}

void EnInputGamePad::StorePreviousState()
{
    for (Axis& axis : m_akAxes)
        axis.m_iPrevious = axis.m_iCurrent;
    for (Button& button : m_akButtons) {
        button.m_uPreviousValue = button.m_uValue;
        button.m_bPreviousDown = button.m_bDown;
    }
}

u32 EnInputGamePad::SetVibration(u16, u16)
{
    return 1;
}

i32 EnInputGamePad::MapAxis(u32 axis, i32 raw, i32 rawLow, i32 rawHigh, bool invert) const
{
    if (rawHigh <= rawLow)
        return 0;
    const f32 v = static_cast<f32>(invert ? rawHigh + rawLow - raw : raw);
    const f32 e = (v - static_cast<f32>(rawLow)) / (static_cast<f32>(rawHigh) - static_cast<f32>(rawLow));
    const f32 upper = 0.5f + m_fDeadZone / 2.0f;
    const f32 lower = 0.5f - m_fDeadZone / 2.0f;
    f32 f = 0.5f;
    if (e > upper)
        f = 0.5f + (e - upper) * 0.5f / (1.0f - upper);
    else if (e < lower)
        f = e / lower * 0.5f;
    const Axis& range = GetAxis(axis);
    return static_cast<i32>(static_cast<f32>(range.m_iLow) + static_cast<f32>(range.m_iHigh - range.m_iLow) * f);
}

void EnInputGamePad::SetAxis(u32 axis, i32 value)
{
    if (axis < AXIS_COUNT)
        m_akAxes[axis].m_iCurrent = value;
}

void EnInputGamePad::SetButton(u32 button, u8 value)
{
    if (button >= BUTTON_COUNT)
        return;
    const bool down = value >= BUTTON_THRESHOLD;
    m_akButtons[button].m_uValue = value;
    m_akButtons[button].m_bDown = down;
    if (down)
        m_uModifierMask |= 1u << button;
    else
        m_uModifierMask &= ~(1u << button);
}

EnInputXInputGamePad::EnInputXInputGamePad(u32 userIndex, i32 low, i32 high)
    : EnInputGamePad(low, high), m_uUserIndex(userIndex)
{
    m_uFlags = EN_INPUT_NONEXCLUSIVE | EN_INPUT_BACKGROUND;
    m_bAcquired = true;
}

u32 EnInputXInputGamePad::Update()
{
    ZrPlatformPadState state;
    if (!ZrPlatformReadPad(m_uUserIndex, &state))
        return SetStatus(EN_INPUT_PAD_READ_FAILED);
    StorePreviousState();
    if (state.m_uPacket == m_uLastPacket)
        return SetStatus(EN_INPUT_OK);
    m_uLastPacket = state.m_uPacket;
    static const struct
    {
        u32 m_uBit;
        u32 m_uButton;
    } BUTTONS[] = {
        {ZR_PAD_DPAD_UP, LUP},          {ZR_PAD_DPAD_DOWN, LDOWN},      {ZR_PAD_DPAD_LEFT, LLEFT},
        {ZR_PAD_DPAD_RIGHT, LRIGHT},    {ZR_PAD_A, RDOWN},              {ZR_PAD_B, RRIGHT},
        {ZR_PAD_X, RLEFT},              {ZR_PAD_Y, RUP},                {ZR_PAD_LEFT_SHOULDER, L1},
        {ZR_PAD_RIGHT_SHOULDER, R1},    {ZR_PAD_LEFT_THUMB, A},         {ZR_PAD_RIGHT_THUMB, B},
        {ZR_PAD_START, START},          {ZR_PAD_BACK, SELECT},
    };
    SetButton(L2, state.m_uLeftTrigger);
    SetButton(R2, state.m_uRightTrigger);
    for (const auto& row : BUTTONS)
        SetButton(row.m_uButton, (state.m_uButtons & row.m_uBit) ? 255 : 0);
    const i32 sticks[4] = {state.m_iThumbLX, state.m_iThumbLY, state.m_iThumbRX, state.m_iThumbRY};
    for (u32 axis = 0; axis < 4; ++axis) {
        i32 raw = sticks[axis];
        if (raw >= -STICK_DEAD_ZONE && raw <= STICK_DEAD_ZONE)
            raw = 0;
        // The vertical axes read down positive, as the other pad devices report them.
        SetAxis(axis, MapAxis(axis, (axis & 1) ? (raw == -32768 ? 32767 : -raw) : raw, -32768, 32767, false));
    }
    return SetStatus(EN_INPUT_OK);
}

u32 EnInputXInputGamePad::SetVibration(u16 left, u16 right)
{
    return ZrPlatformRumblePad(m_uUserIndex, left, right) ? SetStatus(EN_INPUT_OK) : 1;
}

//-----------------------------------------------------------------------------
// Action-map pad
//-----------------------------------------------------------------------------

EnInputDI8GamePad::EnInputDI8GamePad(i32 deviceId, const char* name, i32 low, i32 high)
    : EnInputGamePad(low, high), m_iDeviceId(deviceId)
{
    std::snprintf(m_acName, sizeof(m_acName), "%s", name ? name : "Joystick");
    m_uFlags = EN_INPUT_NONEXCLUSIVE | EN_INPUT_BACKGROUND;
}

EnInputDI8GamePad::~EnInputDI8GamePad()
{
    if (m_bOpen)
        ZrPlatformCloseActionPad(m_iDeviceId);
}

u32 EnInputDI8GamePad::Open()
{
    if (m_bOpen)
        return SetStatus(EN_INPUT_OK);
    ZrPlatformActionSource sources[ZR_PLATFORM_MAX_ACTIONS] = {};
    u32 count = 0;
    for (u32 i = 0; i < m_kMappings.GetCount(); ++i) {
        const ActionMapping& mapping = m_kMappings.GetAt(i);
        if (mapping.m_uAction >= ZR_PLATFORM_MAX_ACTIONS)
            return SetStatus(EN_INPUT_ACTION_FAILED);
        sources[mapping.m_uAction] = ZrPlatformActionSource{mapping.m_uKind, mapping.m_uIndex};
        if (mapping.m_uAction + 1 > count)
            count = mapping.m_uAction + 1;
    }
    if (!ZrPlatformOpenActionPad(m_iDeviceId, sources, count))
        return SetStatus(EN_INPUT_OPEN_FAILED);
    m_bOpen = true;
    m_bAcquired = true;
    return SetStatus(EN_INPUT_OK);
}

u32 EnInputDI8GamePad::Acquire()
{
    if (!m_bOpen)
        return SetStatus(EN_INPUT_NO_DEVICE);
    if (!ZrPlatformIsActionPadAttached(m_iDeviceId)) {
        m_bAcquired = false;
        return SetStatus(EN_INPUT_LOST);
    }
    m_bAcquired = true;
    m_bReacquire = false;
    return SetStatus(EN_INPUT_OK);
}

u32 EnInputDI8GamePad::Unacquire()
{
    m_bAcquired = false;
    return SetStatus(EN_INPUT_OK);
}

void EnInputDI8GamePad::ApplyAction(u32 action, i32 value)
{
    const u8 button = value >= 128 ? 255 : 0;
    switch (action) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7:
        // Raw values read down positive on the vertical axes, as every pad device reports them.
        SetAxis(action, MapAxis(action, value, -32768, 32767, false));
        return;
    case 8: {
        // Eight directions, clockwise from up; anything else (-1 among them) is none.
        static const u8 DIRECTIONS[8] = {1, 1 | 8, 8, 2 | 8, 2, 2 | 4, 4, 1 | 4}; // up 1, down 2, left 4, right 8
        u8 bits = 0;
        if (value >= 0 && value % 4500 == 0 && value / 4500 < 8)
            bits = DIRECTIONS[value / 4500];
        SetButton(LUP, (bits & 1) ? 255 : 0);
        SetButton(LDOWN, (bits & 2) ? 255 : 0);
        SetButton(LLEFT, (bits & 4) ? 255 : 0);
        SetButton(LRIGHT, (bits & 8) ? 255 : 0);
        return;
    }
    default: break;
    }
    static const u32 BUTTONS[] = {RUP, RDOWN, RLEFT, RRIGHT, L1, R1, START, SELECT, L2, R2, A, B};
    if (action >= 9 && action - 9 < sizeof(BUTTONS) / sizeof(BUTTONS[0]))
        SetButton(BUTTONS[action - 9], button);
}

u32 EnInputDI8GamePad::Update()
{
    m_uActionData = 0;
    m_uEvents = 0;
    if (!m_bOpen)
        return SetStatus(EN_INPUT_NO_DEVICE);
    // Axes and buttons without an event keep their value and leave no edge.
    StorePreviousState();
    if (m_bReacquire && Acquire() != EN_INPUT_OK)
        return SetStatus(EN_INPUT_REACQUIRE);
    ZrPlatformActionEvent events[MAX_EVENTS];
    const i32 count = ZrPlatformReadActionPad(m_iDeviceId, events, MAX_EVENTS);
    if (count < 0) {
        m_bReacquire = true;
        m_bAcquired = false;
        return SetStatus(EN_INPUT_REACQUIRE);
    }
    for (i32 i = 0; i < count; ++i) {
        ApplyAction(events[i].m_uAction, events[i].m_iValue);
        m_akEvents[m_uEvents++] = ActionData{events[i].m_uAction, events[i].m_iValue};
    }
    return SetStatus(EN_INPUT_OK);
}

u32 EnInputDI8GamePad::UpdateActionData()
{
    const u32 status = Update();
    if (status != EN_INPUT_OK)
        return status;
    // Only the actions the device maps reach the caller.
    for (u32 i = 0; i < m_uEvents; ++i)
        if (FindActionMapping(m_akEvents[i].m_uAction))
            m_akActionData[m_uActionData++] = m_akEvents[i];
    return status;
}
