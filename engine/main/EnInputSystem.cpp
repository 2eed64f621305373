// EnInputSystem: creation on the window, the enumeration of the devices, opening, re-acquiring and updating them.
#include "engine/main/EnInputSystem.h"

#include "platform/ZrPlatformInput.h"

namespace
{
const char* const DEFAULT_ACTION_NAMES[EnInputSystem::ACTION_COUNT] = {
    "Stick 1 Vert", "Stick 1 Horz", "Stick 2 Vert", "Stick 2 Horz", "Stick 3 Vert", "Stick 3 Horz",
    "Stick 4 Vert", "Stick 4 Horz", "D-Pad (LUP/DOWN/LEFT/RIGHT)", "R DOWN", "R RIGHT", "R LEFT", "R UP",
    "SELECT", "START", "L1", "R1", "L2", "R2", "A", "B",
};
} // namespace

bool EnInputSystem::GetDefaultActionSource(u32 action, u8* kind, u8* index)
{
    if (action < 8) {
        *kind = ZR_ACTION_SOURCE_AXIS;
        *index = static_cast<u8>(action);
    } else if (action == 8) {
        *kind = ZR_ACTION_SOURCE_HAT;
        *index = 0;
    } else if (action < ACTION_COUNT) {
        *kind = ZR_ACTION_SOURCE_BUTTON;
        *index = static_cast<u8>(action - 9);
    } else {
        return false;
    }
    return true;
}

EnInputSystem* EnInputSystem::Create(const CreateParams& params, u32* status)
{
    if (params.GetRTTI() != &EnClassRecords::DI8CreateParams) {
        if (status)
            *status = EN_INPUT_NO_INTERFACE;
        return nullptr;
    }
    // The engine allocator ends the process when it cannot serve: no failure path here.
    EnDI8InputSystem* system = new EnDI8InputSystem();
    for (u32 i = 0; i < ACTION_COUNT; ++i)
        system->m_apActionNames[i] = params.m_apActionNames[i] ? params.m_apActionNames[i] : DEFAULT_ACTION_NAMES[i];
    u32 result = system->InitializeDirectInput(params);
    if (result == EN_INPUT_OK) {
        system->CreateXInputPads();
        result = system->EnumerateDevices();
    }
    if (status)
        *status = result;
    if (result != EN_INPUT_OK) {
        // Nobody holds a reference yet.
        system->DeleteThis();
        return nullptr;
    }
    return system;
}

EnInputSystem::~EnInputSystem()
{
    m_kKeyboard.Release();
    m_kMouse.Release();
    for (EnPointer<EnInputGamePad>& pad : m_akPads)
        pad.Release();
    if (m_bStarted)
        ZrPlatformInputStop();
}

u32 EnInputSystem::InitializeDirectInput(const CreateParams& params)
{
    // This platform has no module handle: the window alone is required.
    if (!params.m_pWindow)
        return SetStatus(EN_INPUT_NO_INTERFACE);
    m_uKeyboardFlags = params.m_uKeyboardFlags;
    m_uMouseFlags = params.m_uMouseFlags;
    m_uGamePadCount = params.m_uGamePadCount;
    m_iAxisLow = params.m_iAxisLow;
    m_iAxisHigh = params.m_iAxisHigh;
    m_pWindow = params.m_pWindow;
    if (!ZrPlatformInputStart(m_pWindow))
        return SetStatus(EN_INPUT_CREATE_FAILED);
    m_bStarted = true;
    return SetStatus(EN_INPUT_OK);
}

void EnInputSystem::CreateXInputPads()
{
    for (u32 slot = 0; slot < USER_PAD_SLOTS; ++slot) {
        m_akPads[slot] = new EnInputXInputGamePad(slot, m_iAxisLow, m_iAxisHigh);
        if (m_uDeviceCount < MAX_DEVICES)
            m_akDevices[m_uDeviceCount++] = DeviceDescription{"XInput GamePad", DeviceDescription::KIND_GAMEPAD};
    }
}

u32 EnInputSystem::EnumerateDevices()
{
    if (m_bEnumerated)
        return SetStatus(EN_INPUT_ALREADY_ENUMERATED);
    // The platform lists one system keyboard and one system mouse; pads appear in the user slots only, so no pad is
    // seen twice and no query has to tell two pad interfaces apart.
    if (m_uDeviceCount < MAX_DEVICES)
        m_akDevices[m_uDeviceCount++] = DeviceDescription{"Keyboard", DeviceDescription::KIND_KEYBOARD};
    if (m_uDeviceCount < MAX_DEVICES)
        m_akDevices[m_uDeviceCount++] = DeviceDescription{"Mouse", DeviceDescription::KIND_MOUSE};
    CreateActionPads();
    m_bEnumerated = true;
    m_bEnumerationCompleted = true;
    return SetStatus(EN_INPUT_OK);
}

void EnInputSystem::CreateActionPads()
{
    // Controllers are read through the user slots already; only the other joysticks become action-map pads, so that
    // no pad is seen twice.
    ZrPlatformPadDevice devices[PAD_SLOTS];
    const u32 count = ZrPlatformListPadDevices(devices, PAD_SLOTS);
    u32 slot = USER_PAD_SLOTS;
    const u32 end = m_uGamePadCount < PAD_SLOTS ? m_uGamePadCount : PAD_SLOTS;
    for (u32 i = 0; i < count && slot < end; ++i) {
        if (devices[i].m_bController)
            continue;
        EnPointer<EnInputDI8GamePad> pad = new EnInputDI8GamePad(devices[i].m_iId, devices[i].m_acName, m_iAxisLow,
                                                                 m_iAxisHigh);
        bool mapped = true;
        for (u32 action = 0; action < ACTION_COUNT && mapped; ++action) {
            u8 kind = 0, index = 0;
            GetDefaultActionSource(action, &kind, &index);
            mapped = pad->AddActionMapping(action, kind, index) == EN_INPUT_OK;
        }
        // A joystick the platform will not open is left out, as an enumeration leaves out what it cannot create.
        if (!mapped || pad->Open() != EN_INPUT_OK)
            continue;
        m_akPads[slot++] = pad.Get();
        if (m_uDeviceCount < MAX_DEVICES)
            m_akDevices[m_uDeviceCount++] = DeviceDescription{pad->GetName(), DeviceDescription::KIND_GAMEPAD};
    }
}

const EnInputSystem::DeviceDescription* EnInputSystem::FindDevice(DeviceDescription::EKind kind) const
{
    for (u32 i = 0; i < m_uDeviceCount; ++i)
        if (m_akDevices[i].m_eKind == kind)
            return &m_akDevices[i];
    return nullptr;
}

u32 EnInputSystem::GetEnumerationStatus()
{
    if (!m_bEnumerationCompleted)
        return SetStatus(EN_INPUT_NOT_ENUMERATED);
    m_bEnumerationCompleted = false;
    return SetStatus(EN_INPUT_OK);
}

EnInputKeyboard* EnInputSystem::OpenKeyboardDevice()
{
    if (m_kKeyboard)
        return m_kKeyboard.Get();
    if (!m_pWindow) {
        SetStatus(EN_INPUT_NO_INTERFACE);
        return nullptr;
    }
    if (!FindDevice(DeviceDescription::KIND_KEYBOARD)) {
        SetStatus(EN_INPUT_NO_SUCH_KIND);
        return nullptr;
    }
    EnInputDI8Keyboard* keyboard = new EnInputDI8Keyboard(m_uKeyboardFlags);
    m_kKeyboard = keyboard;
    // A failed acquire leaves the device open, lost until the window has the focus.
    SetStatus(keyboard->Acquire());
    return keyboard;
}

EnInputMouse* EnInputSystem::OpenMouseDevice()
{
    if (m_kMouse)
        return m_kMouse.Get();
    if (!m_pWindow) {
        SetStatus(EN_INPUT_NO_INTERFACE);
        return nullptr;
    }
    if (!FindDevice(DeviceDescription::KIND_MOUSE)) {
        SetStatus(EN_INPUT_NO_SUCH_KIND);
        return nullptr;
    }
    EnInputDI8Mouse* mouse = new EnInputDI8Mouse(m_uMouseFlags);
    m_kMouse = mouse;
    SetStatus(mouse->Acquire());
    return mouse;
}

u32 EnInputSystem::ReacquireAllDevices()
{
    bool lost = false;
    if (m_kKeyboard && m_kKeyboard->Acquire() != EN_INPUT_OK)
        lost = true;
    if (m_kMouse && m_kMouse->Acquire() != EN_INPUT_OK)
        lost = true;
    for (EnPointer<EnInputGamePad>& pad : m_akPads)
        if (pad && pad->Acquire() != EN_INPUT_OK)
            lost = true;
    return SetStatus(lost ? EN_INPUT_LOST : EN_INPUT_OK);
}

u32 EnInputSystem::UpdateAllDevices()
{
    u32 result = EN_INPUT_OK;
    if (m_kKeyboard) {
        const u32 before = m_kKeyboard->GetModifierMask();
        const u32 status = m_kKeyboard->Update();
        if (status != EN_INPUT_OK)
            result = status;
        if (status != EN_INPUT_LOST && m_kMouse) {
            const u32 changed = (before ^ m_kKeyboard->GetModifierMask()) << 8;
            const u32 now = m_kKeyboard->GetModifierMask() << 8;
            m_kMouse->SetModifierMask((m_kMouse->GetModifierMask() & ~changed) | (now & changed));
        }
    }
    if (m_kMouse) {
        const u32 status = m_kMouse->Update();
        if (status != EN_INPUT_OK)
            result = status;
    }
    for (EnPointer<EnInputGamePad>& pad : m_akPads)
        if (pad)
            pad->Update();
    return SetStatus(result);
}
