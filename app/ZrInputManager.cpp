// ZrInputManager: creation on the main window, the name tables of the triggers file, the per-frame reading of the
// devices with cursor, double clicks and lost-device recovery, and the loading of the triggers file.
#include "app/ZrInputManager.h"

#include "app/ZrApplication.h"
#include "app/ZrRendererManager.h"
#include "app/ZrWindowWin32.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "platform/ZrPlatformInput.h"
#include "platform/ZrPlatformWindow.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

#include <cstring>

namespace
{
constexpr u32 INPUT_TUNABLE = ZrSettings::CATEGORY_TUNABLE;
ZR_SETTING_BOOL(s_bExclusiveMouse, "ZR_INPUT_MANAGER_EXCLUSIVE_MOUSE", INPUT_TUNABLE, true);
ZR_SETTING_INT(s_iWheelDelta, "ZR_INPUT_MANAGER_WHEEL_DELTA", INPUT_TUNABLE, 120);
ZR_SETTING_INT(s_iWheelNotches, "ZR_INPUT_MANAGER_MAX_MOUSE_WHEEL_NOTCHES_ROTATION", INPUT_TUNABLE, 5);
ZR_SETTING_INT(s_iDoubleClickCountdown, "ZR_INPUT_MANAGER_DOUBLE_CLICK_COUNTDOWN", INPUT_TUNABLE, 10);
ZR_SETTING_FLOAT(s_fMouseSpeedFactor, "ZR_MOUSESPEEDFACTOR", ZrSettings::CATEGORY_USER_OPTION, 1.0f);
ZR_SETTING_BOOL(s_bDrawCursor, "ZR_ENGINE_WIN32_DRAW_CURSOR_IN_PLACE_OF_WINDOWS_CURSOR", INPUT_TUNABLE, true);

ZrRttiEnumeratorType s_kPortType("ZrInputManager::GamePadPort", 4, RTTI_MODULE_ENGINE,
                                 CLASS_INDEX_ZrInputManager_GamePadPort);
const u32 MAIN_PAD = ZrInputManager::GPP_MAINPAD;

void BuildInputManager(ZrRttiGenericClass* type)
{
    using C = ZrInputManager;
    ZrRttiRegisterStaticFunction<&C::IsInitialized>(type, "IsInitialized");
    ZrRttiRegisterStaticFunction<&C::Instance>(type, "Instance");
    ZrRttiRegisterMethod<C, &C::LoadConfig>(type, "LoadConfig");
    ZrRttiRegisterMethod<C, &C::FindTriggerByName>(type, "FindTriggerByName");
    ZrRttiRegisterMethod<C, &C::FindChannelByName>(type, "FindChannelByName");
    ZrRttiRegisterMethod<C, &C::SetMainGamePadPort>(type, "SetMainGamePadPort");
    ZrRttiRegisterMethod<C, &C::IsCursorInWindow>(type, "IsCursorInWindow");
    ZrRttiRegisterConstant(type, "GPP_MAINPAD", &MAIN_PAD, &s_kPortType);
}

// The key names, codes 1..144 in order.
const char* const KEY_NAMES[] = {
    "KEY_ESCAPE", "KEY_1", "KEY_2", "KEY_3", "KEY_4", "KEY_5", "KEY_6", "KEY_7", "KEY_8", "KEY_9", "KEY_0",
    "KEY_MINUS", "KEY_EQUALS", "KEY_BACK", "KEY_TAB", "KEY_Q", "KEY_W", "KEY_E", "KEY_R", "KEY_T", "KEY_Y", "KEY_U",
    "KEY_I", "KEY_O", "KEY_P", "KEY_LBRACKET", "KEY_RBRACKET", "KEY_RETURN", "KEY_L_CONTROL", "KEY_A", "KEY_S",
    "KEY_D", "KEY_F", "KEY_G", "KEY_H", "KEY_J", "KEY_K", "KEY_L", "KEY_SEMICOLON", "KEY_APOSTROPHE", "KEY_GRAVE",
    "KEY_L_SHIFT", "KEY_BACKSLASH", "KEY_Z", "KEY_X", "KEY_C", "KEY_V", "KEY_B", "KEY_N", "KEY_M", "KEY_COMMA",
    "KEY_PERIOD", "KEY_SLASH", "KEY_R_SHIFT", "KEY_NUMPADSTAR", "KEY_L_ALT", "KEY_SPACE", "KEY_CAPITAL", "KEY_F1",
    "KEY_F2", "KEY_F3", "KEY_F4", "KEY_F5", "KEY_F6", "KEY_F7", "KEY_F8", "KEY_F9", "KEY_F10", "KEY_NUMLOCK",
    "KEY_SCROLL", "KEY_NUMPAD7", "KEY_NUMPAD8", "KEY_NUMPAD9", "KEY_NUMPADMINUS", "KEY_NUMPAD4", "KEY_NUMPAD5",
    "KEY_NUMPAD6", "KEY_NUMPADPLUS", "KEY_NUMPAD1", "KEY_NUMPAD2", "KEY_NUMPAD3", "KEY_NUMPAD0", "KEY_NUMPADPERIOD",
    "KEY_OEM_102", "KEY_F11", "KEY_F12", "KEY_F13", "KEY_F14", "KEY_F15", "KEY_KANA", "KEY_ABNT_C1", "KEY_CONVERT",
    "KEY_NOCONVERT", "KEY_YEN", "KEY_ABNT_C2", "KEY_NUMPADEQUALS", "KEY_PREVTRACK", "KEY_AT", "KEY_COLON",
    "KEY_UNDERLINE", "KEY_KANJI", "KEY_STOP", "KEY_AX", "KEY_UNLABELED", "KEY_NEXTTRACK", "KEY_NUMPADENTER",
    "KEY_R_CONTROL", "KEY_MUTE", "KEY_CALCULATOR", "KEY_PLAYPAUSE", "KEY_MEDIASTOP", "KEY_VOLUMEDOWN", "KEY_VOLUMEUP",
    "KEY_WEBHOME", "KEY_NUMPADCOMMA", "KEY_NUMPADDIVIDE", "KEY_SYSRQ", "KEY_R_ALT", "KEY_PAUSE", "KEY_HOME", "KEY_UP",
    "KEY_PGUP", "KEY_LEFT", "KEY_RIGHT", "KEY_END", "KEY_DOWN", "KEY_PGDOWN", "KEY_INSERT", "KEY_DELETE", "KEY_LWIN",
    "KEY_RWIN", "KEY_APPS", "KEY_POWER", "KEY_SLEEP", "KEY_WAKE", "KEY_WEBSEARCH", "KEY_WEBFAVORITES",
    "KEY_WEBREFRESH", "KEY_WEBSTOP", "KEY_WEBFORWARD", "KEY_WEBBACK", "KEY_MYCOMPUTER", "KEY_MAIL",
    "KEY_MEDIASELECT",
};
static_assert(sizeof(KEY_NAMES) / sizeof(KEY_NAMES[0]) == ZR_PLATFORM_KEY_COUNT, "one name per key code");

struct NameValue
{
    const char* m_pName;
    u32 m_uValue;
};
const NameValue KEYBOARD_MODIFIERS[] = {
    {"NONE", 0},        {"L_CONTROL", 0x1}, {"R_CONTROL", 0x2}, {"L_ALT", 0x4},       {"R_ALT", 0x8},  {"L_WIN", 0x10},
    {"R_WIN", 0x20},    {"L_SHIFT", 0x40},  {"R_SHIFT", 0x80},  {"CAPS_LOCK", 0x100}, {"ANY", 0x200},
};
const NameValue MOUSE_BUTTONS[] = {
    {"MOUSE_LEFT", 0}, {"MOUSE_RIGHT", 1}, {"MOUSE_MIDDLE", 2}, {"MOUSE_X1", 3},
    {"MOUSE_X2", 4},   {"MOUSE_X3", 5},    {"MOUSE_X4", 6},     {"MOUSE_X5", 7},
};
const NameValue MOUSE_AXES[] = {{"MOUSE_AXIS_X", 0}, {"MOUSE_AXIS_Y", 1}, {"MOUSE_AXIS_Z", 2}};
const NameValue MOUSE_MODIFIERS[] = {
    {"MOUSE_MOD_NONE", 0},          {"MOUSE_MOD_LEFT", 0x1},        {"MOUSE_MOD_RIGHT", 0x2},
    {"MOUSE_MOD_MIDDLE", 0x4},      {"MOUSE_MOD_X1", 0x8},          {"MOUSE_MOD_X2", 0x10},
    {"MOUSE_MOD_X3", 0x20},         {"MOUSE_MOD_X4", 0x40},         {"MOUSE_MOD_X5", 0x80},
    {"MOUSE_MOD_L_CONTROL", 0x100}, {"MOUSE_MOD_R_CONTROL", 0x200}, {"MOUSE_MOD_L_ALT", 0x400},
    {"MOUSE_MOD_R_ALT", 0x800},     {"MOUSE_MOD_L_WIN", 0x1000},    {"MOUSE_MOD_R_WIN", 0x2000},
    {"MOUSE_MOD_L_SHIFT", 0x4000},  {"MOUSE_MOD_R_SHIFT", 0x8000},  {"MOUSE_MOD_CAPS_LOCK", 0x10000},
    {"MOUSE_MOD_ANY", 0x20000},
};
const char* const PAD_BUTTONS[] = {
    "LUP", "LDOWN", "LLEFT", "LRIGHT", "L1", "L2", "R1", "R2", "RUP", "RDOWN", "RLEFT", "RRIGHT", "A", "B", "START", "SELECT",
};
const NameValue PAD_STICKS[] = {
    {"PAD_STICK_LEFT", 0x10000}, {"PAD_STICK_RIGHT", 0x20000}, {"PAD_STICK_X1", 0x40000},
    {"PAD_STICK_X2", 0x80000},   {"PAD_STICK_MASK", 0xF0000},  {"PAD_STICK_AXIS_H", 0x1},
    {"PAD_STICK_AXIS_V", 0x2},   {"PAD_STICK_AXIS_3", 0x4},    {"PAD_STICK_AXIS_MASK", 0xF},
};
const NameValue BUTTON_STATES[] = {
    {"BUTTON_DOWN", 0}, {"BUTTON_PRESSED", 1}, {"BUTTON_RELEASED", 2}, {"BUTTON_DOUBLE_CLICK", 3},
};

ZrString8 Trimmed(const char* begin, const char* end)
{
    while (begin < end && *begin == ' ')
        ++begin;
    while (end > begin && end[-1] == ' ')
        --end;
    return ZrString8(ZrConstString8(begin, static_cast<u32>(end - begin)));
}
} // namespace


ZR_RTTI_DEFINE_CLASS(ZrInputManager, "ZrInputManager", ZrRttiObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrInputManager,
                     ZR_RTTI_FLAGS_NEVER_CREATED, BuildInputManager)

ZrInputManager* ZrInputManager::s_pInstance = nullptr;

bool IsKeyboardMouseInputMode()
{
    // A view of the stored text, compared at once: asked every frame, the mode must not allocate.
    ZrConstString8 mode;
    if (!ZrSettings::GetValue64("ZR_ENGINE_INPUT_DEVICE", 1, &mode))
        return true;
    return !(mode.Length() == 6 && std::memcmp(mode.CStr(), "JOYPAD", 6) == 0);
}

//-----------------------------------------------------------------------------
// Life
//-----------------------------------------------------------------------------

bool ZrInputManager::Create(ZrWindowWin32* window)
{
    if (s_pInstance) {
        ZR_LOG_WARNING("ZrInputManager has been already created\n");
        return true;
    }
    if (!window && ZrApplication::Instance())
        window = ZrApplication::Instance()->GetWindow();
    s_pInstance = new ZrInputManager(window);
    if (!s_pInstance->Initialize()) {
        Destroy();
        return false;
    }
    return true;
}

void ZrInputManager::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

ZrInputManager::ZrInputManager(ZrWindowWin32* window) : m_pWindow(window)
{
    for (ZrInputTriggerName* record = ZrInputTriggerName::s_pHead; record; record = record->m_pNext) {
        const ZrString8 name(record->m_pName);
        if (m_kTriggers.count(name)) {
            // One trigger per name, however many records name it.
            record->m_pTrigger = m_kTriggers[name];
            continue;
        }
        record->m_pTrigger = new ZrInputTrigger(record->m_pName);
        m_kTriggers[name] = record->m_pTrigger;
    }
    for (ZrInputChannelName* record = ZrInputChannelName::s_pHead; record; record = record->m_pNext) {
        const ZrString8 name(record->m_pName);
        if (m_kChannels.count(name)) {
            record->m_pChannel = m_kChannels[name];
            continue;
        }
        record->m_pChannel = ZrInputChannel::Create(record->m_pName);
        if (record->m_pChannel)
            m_kChannels[name] = record->m_pChannel;
    }
    for (u32 i = 0; i < ZR_PLATFORM_KEY_COUNT; ++i)
        m_akTables[TABLE_KEY_CODES][ZrString8(KEY_NAMES[i])] = i + 1;
    for (const NameValue& row : KEYBOARD_MODIFIERS)
        m_akTables[TABLE_KEYBOARD_MODIFIERS][ZrString8(row.m_pName)] = row.m_uValue;
    for (u32 i = 0; i < EnInputGamePad::BUTTON_COUNT; ++i) {
        m_akTables[TABLE_PAD_BUTTONS][ZrString8("PAD_") + PAD_BUTTONS[i]] = i;
        m_akTables[TABLE_PAD_MASKS][ZrString8("PAD_MASK_") + PAD_BUTTONS[i]] = 1u << i;
    }
    m_akTables[TABLE_PAD_MASKS][ZrString8("PAD_MASK_NONE")] = 0;
    for (const NameValue& row : PAD_STICKS)
        m_akTables[TABLE_PAD_STICKS][ZrString8(row.m_pName)] = row.m_uValue;
    for (const NameValue& row : MOUSE_BUTTONS)
        m_akTables[TABLE_MOUSE_BUTTONS][ZrString8(row.m_pName)] = row.m_uValue;
    for (const NameValue& row : MOUSE_AXES)
        m_akTables[TABLE_MOUSE_AXES][ZrString8(row.m_pName)] = row.m_uValue;
    for (const NameValue& row : MOUSE_MODIFIERS)
        m_akTables[TABLE_MOUSE_MODIFIERS][ZrString8(row.m_pName)] = row.m_uValue;
    for (const NameValue& row : BUTTON_STATES)
        m_akTables[TABLE_BUTTON_STATES][ZrString8(row.m_pName)] = row.m_uValue;
}

ZrInputManager::~ZrInputManager()
{
    m_kInputSystem.Release();
    // The records would point at freed objects; they read inactive until the next manager.
    for (ZrInputTriggerName* record = ZrInputTriggerName::s_pHead; record; record = record->m_pNext)
        record->m_pTrigger = nullptr;
    for (ZrInputChannelName* record = ZrInputChannelName::s_pHead; record; record = record->m_pNext)
        record->m_pChannel = nullptr;
    for (auto& entry : m_kTriggers)
        delete entry.second;
    for (auto& entry : m_kChannels)
        delete entry.second;
    ZrInputChannel::ResetBits();
}

bool ZrInputManager::Initialize()
{
    if (!CreateInputSystem()) {
        ZR_LOG_ERROR("Cannot create a EnInputSystem object\n");
        return false;
    }
    const u32 status = m_kInputSystem->GetEnumerationStatus();
    if (status == EN_INPUT_NOT_ENUMERATED || status == 0x80000032) {
        ZR_LOG_ERROR("Cannot enumerate the input devices\n");
        return false;
    }
    ReadWindowSize();
    m_fCursorX = static_cast<f32>(m_iWindowWidth >> 1);
    m_fCursorY = static_cast<f32>(m_iWindowHeight >> 1);
    m_bKeyboardMouse = IsKeyboardMouseInputMode();
    OpenDevices();
    return true;
}

bool ZrInputManager::CreateInputSystem()
{
    if (!m_pWindow || !m_pWindow->GetHandle())
        return false;
    EnDI8InputSystem::DI8CreateParams params;
    params.m_uKeyboardFlags = EN_INPUT_NONEXCLUSIVE | EN_INPUT_FOREGROUND;
    params.m_uMouseFlags = s_bExclusiveMouse ? EN_INPUT_EXCLUSIVE | EN_INPUT_FOREGROUND
                                             : EN_INPUT_NONEXCLUSIVE | EN_INPUT_FOREGROUND;
    params.m_uGamePadCount = 2;
    params.m_iAxisLow = -100;
    params.m_iAxisHigh = 100;
    params.m_pInstance = m_pWindow->m_pModule;
    params.m_pWindow = m_pWindow->GetHandle();
    m_kInputSystem = EnInputSystem::Create(params);
    return m_kInputSystem.Get() != nullptr;
}

void ZrInputManager::OpenDevices()
{
    m_kInputSystem->ReacquireAllDevices();
    if (!m_kInputSystem->OpenKeyboardDevice())
        ZR_LOG_WARNING("Cannot open the keyboard device\n");
    if (!m_kInputSystem->OpenMouseDevice())
        ZR_LOG_WARNING("Cannot open the mouse device\n");
}

void ZrInputManager::ReadWindowSize()
{
    u32 width = 0, height = 0;
    if (m_pWindow && m_pWindow->GetClientSize(&width, &height)) {
        // Whether the pointer lies in the window was judged against the old size: the next read judges anew.
        if (static_cast<i32>(width) != m_iWindowWidth || static_cast<i32>(height) != m_iWindowHeight)
            m_bCursorInWindow = false;
        m_iWindowWidth = static_cast<i32>(width);
        m_iWindowHeight = static_cast<i32>(height);
    }
}

//-----------------------------------------------------------------------------
// Frame
//-----------------------------------------------------------------------------

void ZrInputManager::HandleStatus(u32 status)
{
    if (status == EN_INPUT_LOST) {
        m_bDeviceLost = true;
    } else if (status == EN_INPUT_REACQUIRE) {
        OpenDevices();
    } else if (status == EN_INPUT_OK && m_bDeviceLost) {
        OpenDevices();
        m_bDeviceLost = false;
    }
}

void ZrInputManager::BeginFrame()
{
    ReadWindowSize();
    m_bKeyboardMouse = IsKeyboardMouseInputMode();
    if (EnInputKeyboard* keyboard = GetKeyboard())
        HandleStatus(keyboard->Update());
    EnInputMouse* mouse = GetMouse();
    if (mouse)
        HandleStatus(mouse->Update());
    for (u32 slot = 0; slot < EnInputSystem::USER_PAD_SLOTS; ++slot)
        if (EnInputGamePad* pad = m_kInputSystem ? m_kInputSystem->GetGamePad(slot) : nullptr)
            pad->Update();
    // A placed pointer moves only when placed again: the mouse's motion is the script's alone.
    if (mouse && !m_bCursorPlaced) {
        if (mouse->GetAxisValue(0) != 0 || mouse->GetAxisValue(1) != 0)
            m_bPointerMoved = true;
        const f32 speed = s_fMouseSpeedFactor;
        m_fCursorX += static_cast<f32>(mouse->GetAxisValue(0)) * speed;
        m_fCursorY += static_cast<f32>(mouse->GetAxisValue(1)) * speed;
        const f32 width = static_cast<f32>(m_iWindowWidth);
        const f32 height = static_cast<f32>(m_iWindowHeight);
        m_fCursorX = m_fCursorX < 0.0f ? 0.0f : (m_fCursorX > width ? width : m_fCursorX);
        m_fCursorY = m_fCursorY < 0.0f ? 0.0f : (m_fCursorY > height ? height : m_fCursorY);
    }
    m_bLeftDoubleClick = false;
    m_bRightDoubleClick = false;
    UpdateDoubleClick(0, &m_uLeftCountdown, &m_bLeftDoubleClick);
    UpdateDoubleClick(1, &m_uRightCountdown, &m_bRightDoubleClick);
    UpdateCursorFromSystem();
}

void ZrInputManager::UpdateDoubleClick(u32 button, u32* countdown, bool* doubleClick)
{
    const EnInputMouse* mouse = GetMouse();
    if (mouse && mouse->IsButtonPressed(button)) {
        if (*countdown > 0) {
            *doubleClick = true;
            *countdown = 0;
        } else {
            *countdown = s_iDoubleClickCountdown > 0 ? static_cast<u32>(s_iDoubleClickCountdown) : 0;
        }
    } else if (*countdown > 0) {
        --*countdown;
    }
}

void ZrInputManager::UpdateCursorFromSystem()
{
    // A full screen is a window over the whole display: the system's pointer stays the pointer there too.
    if (m_bCursorPlaced || !s_bDrawCursor || s_bExclusiveMouse || !GetMouse() || !m_pWindow)
        return;
    i32 x = 0, y = 0;
    bool foreground = false;
    ZrPlatformGetCursor(m_pWindow->GetHandle(), &x, &y, &foreground);
    if (!foreground) {
        m_bCursorInWindow = false;
        return;
    }
    // A window moved or resized under the pointer, or a pointer placed by the system, changes its place in the
    // window without any motion of the mouse device: that place counts as well as a motion.
    const bool placeChanged = x != m_iSystemCursorX || y != m_iSystemCursorY;
    m_iSystemCursorX = x;
    m_iSystemCursorY = y;
    const EnInputMouse* mouse = GetMouse();
    if (mouse->GetAxisValue(0) == 0 && mouse->GetAxisValue(1) == 0 && !placeChanged && m_bCursorInWindow)
        return;
    i32 width = m_iWindowWidth, height = m_iWindowHeight;
    if (const ZrRendererManager* renderer = ZrRendererManager::Get()) {
        width = static_cast<i32>(renderer->GetScreenWidth());
        height = static_cast<i32>(renderer->GetStoredHeight());
    }
    m_fCursorX = static_cast<f32>(x < 0 ? 0 : (x > width ? width : x));
    m_fCursorY = static_cast<f32>(y < 0 ? 0 : (y > height ? height : y));
    m_bCursorInWindow = x >= 0 && y >= 0 && x < m_iWindowWidth && y < m_iWindowHeight;
}

bool ZrInputManager::HasPointer() const
{
    return m_bCursorPlaced || m_bPointerMoved || !ZrPlatformVideoIsHeadless();
}

void ZrInputManager::PlaceCursor(f32 x, f32 y)
{
    const f32 width = static_cast<f32>(m_iWindowWidth), height = static_cast<f32>(m_iWindowHeight);
    m_fCursorX = x < 0.0f ? 0.0f : (x > width ? width : x);
    m_fCursorY = y < 0.0f ? 0.0f : (y > height ? height : y);
    m_bCursorPlaced = true;
    m_bCursorInWindow = true;
}

void ZrInputManager::MoveCursor(f32 dx, f32 dy)
{
    if (m_bCursorPlaced || (dx == 0.0f && dy == 0.0f))
        return;
    const f32 width = static_cast<f32>(m_iWindowWidth), height = static_cast<f32>(m_iWindowHeight);
    const f32 x = m_fCursorX + dx, y = m_fCursorY + dy;
    m_fCursorX = x < 0.0f ? 0.0f : (x > width ? width : x);
    m_fCursorY = y < 0.0f ? 0.0f : (y > height ? height : y);
    m_bPointerMoved = true;
    m_bCursorInWindow = true;
}

u32 ZrInputManager::FindKeyCode(const ZrStringBase8& name)
{
    for (u32 i = 0; i < ZR_PLATFORM_KEY_COUNT; ++i)
        if (std::strlen(KEY_NAMES[i]) == name.Length() && std::memcmp(KEY_NAMES[i], name.CStr(), name.Length()) == 0)
            return i + 1;
    return 0;
}

void ZrInputManager::EndFrame()
{
    if (EnInputKeyboard* keyboard = GetKeyboard())
        keyboard->StorePreviousState();
    if (EnInputMouse* mouse = GetMouse())
        mouse->StorePreviousState();
    for (u32 slot = 0; slot < EnInputSystem::USER_PAD_SLOTS; ++slot)
        if (EnInputGamePad* pad = m_kInputSystem ? m_kInputSystem->GetGamePad(slot) : nullptr)
            pad->StorePreviousState();
}

//-----------------------------------------------------------------------------
// Devices
//-----------------------------------------------------------------------------

EnInputKeyboard* ZrInputManager::GetKeyboard() const
{
    return m_kInputSystem ? m_kInputSystem->GetKeyboard() : nullptr;
}

EnInputMouse* ZrInputManager::GetMouse() const
{
    return m_kInputSystem && m_bKeyboardMouse ? m_kInputSystem->GetMouse() : nullptr;
}

EnInputGamePad* ZrInputManager::GetGamePad(u32 port) const
{
    if (!m_kInputSystem)
        return nullptr;
    if (port == ZrInputBinding::MAIN_PORT)
        port = (m_uFlags & 1) ? m_uMainPadPort : 0;
    return port < EnInputSystem::USER_PAD_SLOTS ? m_kInputSystem->GetGamePad(port) : nullptr;
}

void ZrInputManager::SetMouseExclusive(bool exclusive)
{
    if (s_bExclusiveMouse || !m_kInputSystem)
        return;
    EnInputDI8Mouse* mouse = static_cast<EnInputDI8Mouse*>(m_kInputSystem->GetMouse());
    if (!mouse)
        return;
    mouse->Unacquire();
    mouse->SetCooperativeLevel(exclusive ? EN_INPUT_EXCLUSIVE | EN_INPUT_FOREGROUND
                                         : EN_INPUT_NONEXCLUSIVE | EN_INPUT_FOREGROUND);
    mouse->Acquire();
}

bool ZrInputManager::SetMainGamePadPort(u32 port)
{
    if (port >= EnInputSystem::USER_PAD_SLOTS && port != GPP_MAINPAD) {
        ZR_LOG_WARNING("ZrInputManager::SetMainGamePadPort() Invalid game pad port %u.\n", port);
        return false;
    }
    // The main pad of the main pad is the first slot.
    m_uMainPadPort = port == GPP_MAINPAD ? 0 : port;
    m_uFlags |= 1;
    return true;
}

bool ZrInputManager::GetMainGamePadPort(u32* port) const
{
    if (!(m_uFlags & 1))
        return false;
    *port = m_uMainPadPort;
    return true;
}

//-----------------------------------------------------------------------------
// Cursor
//-----------------------------------------------------------------------------

void ZrInputManager::GetClientAreaMousePos(f32* x, f32* y) const
{
    *x = m_fCursorX;
    *y = m_fCursorY;
}

bool ZrInputManager::GetMouseAxisRange(u32 axis, i32* min, i32* max) const
{
    switch (axis) {
    case 0: *max = m_iWindowWidth >> 1; break;
    case 1: *max = m_iWindowHeight >> 1; break;
    case 2: *max = (s_iWheelDelta * s_iWheelNotches) / 2; break;
    default: ZR_LOG_ERROR("ZrInputManager::GetMouseAxisRange: unknown axis value\n"); return false;
    }
    *min = -*max;
    return true;
}

bool ZrInputManager::GetScreenSpaceCursorPos(f32* x, f32* y) const
{
    i32 minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (!GetMouseAxisRange(0, &minX, &maxX) || !GetMouseAxisRange(1, &minY, &maxY))
        return false;
    *x = m_fCursorX / static_cast<f32>(maxX - minX);
    *y = m_fCursorY / static_cast<f32>(maxY - minY);
    return true;
}

bool ZrInputManager::GetViewportSpaceCursorPos(f32* x, f32* y) const
{
    const ZrRendererManager* renderer = ZrRendererManager::Get();
    if (!renderer || !GetScreenSpaceCursorPos(x, y))
        return false;
    *x *= static_cast<f32>(renderer->GetScreenWidth());
    *y *= static_cast<f32>(renderer->GetStoredHeight());
    return true;
}

//-----------------------------------------------------------------------------
// Triggers and the triggers file
//-----------------------------------------------------------------------------

bool ZrInputManager::LookupName(ETable table, const ZrString8& name, u32* value) const
{
    if (table >= TABLE_COUNT)
        return false;
    const auto found = m_akTables[table].find(name);
    if (found == m_akTables[table].end())
        return false;
    *value = found->second;
    return true;
}

bool ZrInputManager::LookupNameList(ETable table, const ZrString8& list, u32* value) const
{
    u32 result = 0;
    const char* text = list.CStr();
    const char* end = text + list.Length();
    for (const char* begin = text; begin <= end;) {
        const char* bar = begin;
        while (bar < end && *bar != '|')
            ++bar;
        u32 piece = 0;
        if (!LookupName(table, Trimmed(begin, bar), &piece))
            return false;
        result |= piece;
        begin = bar + 1;
    }
    *value = result;
    return true;
}

bool ZrInputManager::ParseChannelList(const ZrString8& list, u32* mask) const
{
    const char* text = list.CStr();
    const char* end = text + list.Length();
    for (const char* begin = text; begin <= end;) {
        const char* bar = begin;
        while (bar < end && *bar != '|')
            ++bar;
        const ZrInputChannel* channel = FindChannelByName(Trimmed(begin, bar));
        if (!channel)
            return false;
        *mask |= channel->GetBit();
        begin = bar + 1;
    }
    return true;
}

ZrInputTrigger* ZrInputManager::FindTriggerByName(const ZrString8& name) const
{
    const auto found = m_kTriggers.find(name);
    return found == m_kTriggers.end() ? nullptr : found->second;
}

ZrInputChannel* ZrInputManager::FindChannelByName(const ZrString8& name) const
{
    const auto found = m_kChannels.find(name);
    return found == m_kChannels.end() ? nullptr : found->second;
}

ZrInputTrigger* ZrInputManager::AddTrigger(const ZrString8& name)
{
    if (FindTriggerByName(name))
        return nullptr;
    ZrInputTrigger* trigger = new ZrInputTrigger(name.CStr());
    m_kTriggers[name] = trigger;
    return trigger;
}

ZrInputChannel* ZrInputManager::AddChannel(const ZrString8& name)
{
    if (FindChannelByName(name))
        return nullptr;
    ZrInputChannel* channel = ZrInputChannel::Create(name.CStr());
    if (channel)
        m_kChannels[name] = channel;
    return channel;
}

bool ZrInputManager::LoadConfig(const ZrString16& path, u32 port, bool createUnknown, bool clear)
{
    if (clear)
        for (auto& entry : m_kTriggers)
            entry.second->ClearBindings();
    ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = documents ? documents->LoadDocument(ZrPath(path)) : ZrRefPtr<ZrXmlNode>();
    if (!root)
        return false;
    return LoadConfigFromRoot(*root, port, createUnknown, false);
}

bool ZrInputManager::LoadConfigFromRoot(const ZrXmlNode& root, u32 port, bool createUnknown, bool clear)
{
    if (clear)
        for (auto& entry : m_kTriggers)
            entry.second->ClearBindings();
    for (u32 i = 0; i < root.GetChildCount(); ++i) {
        const ZrXmlNode& element = *root.GetChild(i);
        if (!ParseChannel(*this, element, createUnknown))
            ParseTrigger(*this, element, port, createUnknown);
    }
    return true;
}
