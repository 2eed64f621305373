// ZrInputManager: the one object through which the game reads keyboard, mouse and pads: it owns the engine input
// system, reads it once per frame, keeps the cursor in client pixels and the double clicks, recovers lost devices,
// and holds the triggers, channels and name tables that the triggers file fills.
#pragma once

#include "app/ZrInputTrigger.h"
#include "engine/main/EnInputSystem.h"

#include <unordered_map>

class ZrWindowWin32;

// True unless ZR_ENGINE_INPUT_DEVICE is exactly "JOYPAD".
bool IsKeyboardMouseInputMode();

class ZrInputManager : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();
    ZR_INPUT_ALLOCATOR_NEW

    enum GamePadPort : u32
    {
        GPP_MAINPAD = 0xFFFF,
    };

    // A manager exists afterwards unless it fails; a second call warns and keeps the first. The window is the
    // application's main window unless one is given.
    static bool Create(ZrWindowWin32* window = nullptr);
    static void Destroy();
    static ZrInputManager* Instance() { return s_pInstance; }
    static bool IsInitialized() { return s_pInstance != nullptr; }

    // Reads the devices, moves the cursor and detects double clicks; once per frame before the update steps.
    void BeginFrame();
    // The devices keep this step's state as the previous one; after each update step.
    void EndFrame();

    EnInputKeyboard* GetKeyboard() const;
    // Null in game-pad input mode.
    EnInputMouse* GetMouse() const;
    // The pad of a port (0..6), or of the main port for ZrInputBinding::MAIN_PORT (slot 0 while none was set).
    EnInputGamePad* GetGamePad(u32 port = ZrInputBinding::MAIN_PORT) const;
    EnInputSystem* GetInputSystem() const { return m_kInputSystem.Get(); }
    // Full screen: exclusive; windowed: shared. Nothing while ZR_INPUT_MANAGER_EXCLUSIVE_MOUSE holds.
    void SetMouseExclusive(bool exclusive);

    // Reads a triggers file (see ParseChannel, ParseTrigger); false only when the document cannot be read.
    bool LoadConfig(const ZrString16& path, u32 port, bool createUnknown, bool clear);
    // The same from a parsed document's root.
    bool LoadConfigFromRoot(const ZrXmlNode& root, u32 port, bool createUnknown, bool clear);
    ZrInputTrigger* FindTriggerByName(const ZrString8& name) const;
    ZrInputChannel* FindChannelByName(const ZrString8& name) const;
    // Enters a new trigger or channel (the triggers file's unknown names); null when the name exists or no bit is left.
    ZrInputTrigger* AddTrigger(const ZrString8& name);
    ZrInputChannel* AddChannel(const ZrString8& name);
    // ORs the bits of the channels of a "A | B" list into *mask; false at the first unknown name.
    bool ParseChannelList(const ZrString8& list, u32* mask) const;

    // Name tables of the triggers file; false for an unknown name.
    enum ETable : u32
    {
        TABLE_KEY_CODES,
        TABLE_KEYBOARD_MODIFIERS,
        TABLE_PAD_BUTTONS,
        TABLE_PAD_STICKS,
        TABLE_PAD_MASKS,
        TABLE_MOUSE_BUTTONS,
        TABLE_MOUSE_AXES,
        TABLE_MOUSE_MODIFIERS,
        TABLE_BUTTON_STATES,
        TABLE_COUNT,
    };
    bool LookupName(ETable table, const ZrString8& name, u32* value) const;
    // "A | B | C": each piece stripped of blanks, the values ORed; false at the first unknown piece.
    bool LookupNameList(ETable table, const ZrString8& list, u32* value) const;

    void GetClientAreaMousePos(f32* x, f32* y) const;
    // Axis 0: +-width / 2, 1: +-height / 2, 2 (wheel): +-(wheel delta * notches) / 2; false (logged) for others.
    bool GetMouseAxisRange(u32 axis, i32* min, i32* max) const;
    // The cursor in 0..1 of the window; false when an axis range fails.
    bool GetScreenSpaceCursorPos(f32* x, f32* y) const;
    // The screen-space position in the renderer's pixels; false without a renderer manager.
    bool GetViewportSpaceCursorPos(f32* x, f32* y) const;
    bool IsCursorInWindow() const { return m_bCursorInWindow; }
    // The pointer placed by a script in client pixels: from then on the system's pointer no longer moves it, so a
    // scripted session points alike in a window and on the dummy video driver.
    void PlaceCursor(f32 x, f32 y);
    bool IsCursorPlaced() const { return m_bCursorPlaced; }
    // Moves the pointer by client pixels, kept in the window, as the mouse's motion does (a pad's stick moving the
    // console cursor); the system's pointer moving later takes it on from wherever it is. A placed pointer stays.
    void MoveCursor(f32 dx, f32 dy);
    // Whether anybody points: always with a display; without one only once a script placed the pointer or the
    // mouse device moved it.
    bool HasPointer() const;
    // The key code (1..ZR_PLATFORM_KEY_COUNT) of a key's name in the triggers file ("KEY_RETURN"); 0 for none.
    static u32 FindKeyCode(const ZrStringBase8& name);
    bool IsLeftDoubleClick() const { return m_bLeftDoubleClick; }
    bool IsRightDoubleClick() const { return m_bRightDoubleClick; }
    bool IsDeviceLost() const { return m_bDeviceLost; }
    i32 GetWindowWidth() const { return m_iWindowWidth; }
    i32 GetWindowHeight() const { return m_iWindowHeight; }

    // False (logged, unchanged) for a port that names no pad slot.
    bool SetMainGamePadPort(u32 port);
    bool GetMainGamePadPort(u32* port) const;

    ~ZrInputManager();

private:
    using NameTable = std::unordered_map<ZrString8, u32, ZrInputNameHash, std::equal_to<ZrString8>,
                                         ZrScriptStlAllocator<std::pair<const ZrString8, u32>>>;
    template <class T>
    using ObjectTable = std::unordered_map<ZrString8, T*, ZrInputNameHash, std::equal_to<ZrString8>,
                                           ZrScriptStlAllocator<std::pair<const ZrString8, T*>>>;

    explicit ZrInputManager(ZrWindowWin32* window);
    bool Initialize();
    bool CreateInputSystem();
    void OpenDevices();
    // Acts on a device's update status; true when the devices were opened again.
    void HandleStatus(u32 status);
    void UpdateDoubleClick(u32 button, u32* countdown, bool* doubleClick);
    void UpdateCursorFromSystem();
    void ReadWindowSize();

    u32 m_uFlags = 0; // bit 0: a main pad port was set
    EnPointer<EnInputSystem> m_kInputSystem;
    u32 m_uMainPadPort = 0;
    ObjectTable<ZrInputTrigger> m_kTriggers;
    ObjectTable<ZrInputChannel> m_kChannels;
    NameTable m_akTables[TABLE_COUNT];
    ZrWindowWin32* m_pWindow = nullptr;
    i32 m_iWindowWidth = 0;
    i32 m_iWindowHeight = 0;
    f32 m_fCursorX = 0.0f;
    f32 m_fCursorY = 0.0f;
    u32 m_uLeftCountdown = 0;
    u32 m_uRightCountdown = 0;
    bool m_bLeftDoubleClick = false;
    bool m_bRightDoubleClick = false;
    bool m_bDeviceLost = false;
    bool m_bCursorInWindow = true;
    bool m_bKeyboardMouse = true;
    bool m_bCursorPlaced = false;
    bool m_bPointerMoved = false;
    // The system pointer's place in the window at the last read (none yet: the first read takes it).
    i32 m_iSystemCursorX = -0x7FFFFFFF;
    i32 m_iSystemCursorY = -0x7FFFFFFF;

    static ZrInputManager* s_pInstance;
};
