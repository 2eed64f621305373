// EnInputSystem: the engine's input library: created on the main window, it enumerates the keyboard, the mouse, the
// pads of four user slots and the plain joysticks (action-map pads in the slots after them), opens the devices and
// updates them. EnDI8InputSystem is the one implementation (name kept as registered); it reads everything through
// the platform's input door.
#pragma once

#include "engine/main/EnInputDevice.h"

class EnInputSystem : public EnRefObject
{
public:
    static constexpr u32 PAD_SLOTS = 8;
    static constexpr u32 USER_PAD_SLOTS = 4; // the slots of the platform's controller API
    static constexpr u32 ACTION_COUNT = 21;

    // What the system is created with; the parameters of the one implementation derive from it.
    class CreateParams : public EnRefObject
    {
    public:
        virtual const EnRTTI* GetRTTI() const { return &EnClassRecords::CreateParams; }

        u32 m_uReserved = 0;
        u32 m_uKeyboardFlags = EN_INPUT_NONEXCLUSIVE | EN_INPUT_FOREGROUND;
        u32 m_uMouseFlags = EN_INPUT_NONEXCLUSIVE | EN_INPUT_FOREGROUND;
        u32 m_uGamePadCount = 8;
        i32 m_iAxisLow = -100;
        i32 m_iAxisHigh = 100;
        void* m_pInstance = nullptr;          // no module handle on this platform; not required
        ZrPlatformWindow* m_pWindow = nullptr; // required
        const char* m_apActionNames[ACTION_COUNT] = {}; // null: the default name of the row
    };

    // A device an enumeration found.
    struct DeviceDescription
    {
        enum EKind : u32
        {
            KIND_KEYBOARD = 0,
            KIND_MOUSE = 1,
            KIND_GAMEPAD = 2,
        };
        const char* m_pName;
        EKind m_eKind;
    };

    const EnRTTI* GetRTTI() const { return &EnClassRecords::EnInputSystem; }

    // The action format's control for an action: axes 0-7 feed actions 0-7, the first hat action 8 and buttons
    // 0-11 actions 9-20. False beyond the format.
    static bool GetDefaultActionSource(u32 action, u8* kind, u8* index);

    // The system, or null when params are not the implementation's or initialisation fails; *status (when given)
    // receives the status either way.
    static EnInputSystem* Create(const CreateParams& params, u32* status = nullptr);
    ~EnInputSystem() override;

    // EN_INPUT_OK once after the enumeration completed (the flag is then cleared), else EN_INPUT_NOT_ENUMERATED.
    u32 GetEnumerationStatus();
    // The device, opened once and then returned again; null with the last status set when it cannot be.
    EnInputKeyboard* OpenKeyboardDevice();
    EnInputMouse* OpenMouseDevice();
    // Acquires keyboard, mouse and pads again; EN_INPUT_LOST when any of them stays lost.
    u32 ReacquireAllDevices();
    // Updates every device; the keyboard's changed modifier bits go to the mouse's mask (bit n to bit n + 8).
    u32 UpdateAllDevices();

    EnInputKeyboard* GetKeyboard() const { return m_kKeyboard.Get(); }
    EnInputMouse* GetMouse() const { return m_kMouse.Get(); }
    EnInputGamePad* GetGamePad(u32 slot) const { return slot < PAD_SLOTS ? m_akPads[slot].Get() : nullptr; }
    u32 GetLastStatus() const { return m_uLastStatus; }
    const char* GetActionName(u32 action) const { return action < ACTION_COUNT ? m_apActionNames[action] : nullptr; }
    u32 GetDeviceCount() const { return m_uDeviceCount; }
    const DeviceDescription* GetDevice(u32 index) const { return index < m_uDeviceCount ? &m_akDevices[index] : nullptr; }

protected:
    EnInputSystem() = default;
    u32 InitializeDirectInput(const CreateParams& params);
    void CreateXInputPads();
    u32 EnumerateDevices();
    const DeviceDescription* FindDevice(DeviceDescription::EKind kind) const;
    u32 SetStatus(u32 status) { return m_uLastStatus = status; }

    static constexpr u32 MAX_DEVICES = 12;
    void CreateActionPads();

    u32 m_uLastStatus = EN_INPUT_OK;
    u32 m_uKeyboardFlags = 0;
    u32 m_uMouseFlags = 0;
    u32 m_uGamePadCount = 0;
    i32 m_iAxisLow = -100;
    i32 m_iAxisHigh = 100;
    ZrPlatformWindow* m_pWindow = nullptr;
    bool m_bStarted = false;
    EnPointer<EnInputKeyboard> m_kKeyboard;
    EnPointer<EnInputMouse> m_kMouse;
    EnPointer<EnInputGamePad> m_akPads[PAD_SLOTS];
    DeviceDescription m_akDevices[MAX_DEVICES] = {};
    u32 m_uDeviceCount = 0;
    const char* m_apActionNames[ACTION_COUNT] = {};
    bool m_bEnumerated = false;
    bool m_bEnumerationCompleted = false;
};

class EnDI8InputSystem : public EnInputSystem
{
public:
    class DI8CreateParams : public CreateParams
    {
    public:
        const EnRTTI* GetRTTI() const override { return &EnClassRecords::DI8CreateParams; }
    };

    const EnRTTI* GetRTTI() const { return &EnClassRecords::EnDI8InputSystem; }

private:
    friend class EnInputSystem;
    EnDI8InputSystem() = default;
};
