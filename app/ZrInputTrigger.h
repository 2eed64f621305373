// ZrInputTrigger: named input actions (triggers) and the channels that switch them off in groups, the bindings that
// tie them to keys, buttons, axes and sticks, the static name records that declare both, the process-wide channel
// mask, and the reader of the triggers file.
#pragma once

#include "core/ZrAllocator.h"
#include "core/ZrLabel.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiObject.h"
#include "rtti/ZrScriptSymbolTable.h"

#include <vector>

class ZrInputManager;
class ZrXmlNode;

// The input classes live on the program's allocator.
#define ZR_INPUT_ALLOCATOR_NEW                                                                                        \
    static void* operator new(size_t size) { return ZrAllocator::AllocNoFail(size, 16); }         \
    static void operator delete(void* p) { ZrAllocator::Free(p); }                                                   \
    static void* operator new(size_t, void* place) { return place; }                                                \
    static void operator delete(void*, void*) {}

// Hash of the name tables.
struct ZrInputNameHash
{
    size_t operator()(const ZrString8& name) const { return ZrLabel8::HashNameN(name.CStr(), name.Length()); }
};

// One physical input of a trigger, evaluated on demand against the input manager's devices; a 16-byte record.
struct ZrInputBinding : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
    ZR_INPUT_ALLOCATOR_NEW

    enum EKind : u32
    {
        KIND_KEYBOARD_BUTTON = 0,
        KIND_MOUSE_BUTTON = 1,
        KIND_GAME_PAD_BUTTON = 2,
        KIND_KEYBOARD_AXIS = 3,
        KIND_MOUSE_AXIS = 4,
        KIND_GAME_PAD_ANALOG_AXIS = 5,
        KIND_GAME_PAD_BUTTON_AXIS = 6,
        KIND_NONE = 7, // never parsed: reads 0 and false
    };
    enum EState : u32
    {
        BUTTON_DOWN = 0,
        BUTTON_PRESSED = 1,
        BUTTON_RELEASED = 2,
        BUTTON_DOUBLE_CLICK = 3,
    };
    // Ports 0..MAX_PORT name pads; the main pad (GPP_MAINPAD, 0xFFFF) is stored as MAIN_PORT. A larger port would
    // spill into the kind bits.
    static constexpr u32 MAX_PORT = 6;
    static constexpr u32 MAIN_PORT = 7;
    static constexpr u32 MAIN_PAD = 0xFFFF;
    static bool IsValidPort(u32 port) { return port <= MAX_PORT || port == MAIN_PAD; }

    ZrInputBinding() = default;
    ZrInputBinding(EKind kind, EState state, u32 modifiers, u32 code, u32 code2 = 0, f32 gain = 1.0f);

    EKind GetKind() const { return static_cast<EKind>((m_uPacked >> 5) & 7); }
    EState GetState() const { return static_cast<EState>(m_uPacked & 3); }
    u32 GetPort() const { return (m_uPacked >> 2) & 7; }
    u32 GetModifiers() const { return m_uPacked >> 8; }
    // False (logged, nothing changed) for a port outside 0..6 and 0xFFFF.
    bool SetPort(u32 port);

    // Analog value: a button +1 held and -1 not, an axis in -gain..gain.
    f32 GetValue() const;
    bool GetBoolValue() const;

    u32 m_uPacked = KIND_NONE << 5; // bits 0-1 state, 2-4 pad port, 5-7 kind, 8-31 modifiers
    u32 m_uCode = 0;                // key, button, axis or stick mask; the low input of the two-input kinds
    u32 m_uCode2 = 0;               // the high input of the two-input kinds
    f32 m_fGain = 1.0f;

private:
    bool EvalKeyboardButton() const;
    bool EvalMouseButton() const;
    bool EvalPadButton() const;
    f32 EvalKeyboardAxis() const;
    f32 EvalMouseAxis() const;
    f32 EvalPadStick() const;
    f32 EvalPadButtonAxis() const;
};

// A named group of triggers with one bit of the channel mask.
class ZrInputChannel : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();
    ZR_INPUT_ALLOCATOR_NEW

    static constexpr u32 MAX_CHANNELS = 32;

    ZrInputChannel() = default;
    // A channel with the next free bit, enabled; null (logged) once all 32 bits are taken.
    static ZrInputChannel* Create(const char* name);

    const ZrString8& GetName() const { return m_strName; }
    u32 GetBit() const { return m_uBit; }
    bool IsEnabled() const { return (s_uGlobalMask & m_uBit) != 0; }
    void SetEnabled(bool enabled);

    // The process-wide mask of enabled channels.
    static u32 GetGlobalMask() { return s_uGlobalMask; }
    static void SetGlobalMask(u32 mask) { s_uGlobalMask = mask; }
    // Bits are handed out again from 1 (the input manager's destruction).
    static void ResetBits();

    ZrString8 m_strName;
    u32 m_uBit = 0;

private:
    static u32 s_uGlobalMask;
    static u32 s_uNextBit;
};

class ZrInputTrigger : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();
    ZR_INPUT_ALLOCATOR_NEW

    ZrInputTrigger() = default;
    explicit ZrInputTrigger(const char* name) : m_strName(name) {}
    ~ZrInputTrigger();
    ZrInputTrigger(const ZrInputTrigger&) = delete;
    ZrInputTrigger& operator=(const ZrInputTrigger&) = delete;

    // 0 while none of its channels is enabled; else the binding value of largest magnitude (the first on a tie).
    f32 GetValue() const;
    // False while none of its channels is enabled; else whether any binding is true.
    bool GetBoolValue() const;
    const ZrString8& GetName() const { return m_strName; }

    // The trigger owns the binding from here.
    void AddBinding(ZrInputBinding* binding);
    void ClearBindings();
    u32 GetBindingCount() const { return static_cast<u32>(m_vBindings.size()); }
    const ZrInputBinding* GetBinding(u32 index) const { return index < m_vBindings.size() ? m_vBindings[index] : nullptr; }
    // For the command page, which rebinds keys in place.
    ZrInputBinding* GetBinding(u32 index) { return index < m_vBindings.size() ? m_vBindings[index] : nullptr; }
    u32 GetChannelMask() const { return m_uChannelMask; }
    void AddChannelBits(u32 bits) { m_uChannelMask |= bits; }

private:
    std::vector<ZrInputBinding*, ZrScriptStlAllocator<ZrInputBinding*>> m_vBindings;
    u32 m_uChannelMask = 0;
    ZrString8 m_strName;
};

// A trigger declared in code: a static record beside the code that reads it. The input manager creates the trigger;
// read it through the record once the manager exists (null before and after).
class ZrInputTriggerName
{
public:
    explicit ZrInputTriggerName(const char* name);
    ZrInputTriggerName(const ZrInputTriggerName&) = delete;
    ZrInputTriggerName& operator=(const ZrInputTriggerName&) = delete;

    ZrInputTrigger* Get() const { return m_pTrigger; }
    ZrInputTrigger* operator->() const { return m_pTrigger; }
    // Inactive (0, false) while the manager does not exist.
    f32 GetValue() const { return m_pTrigger ? m_pTrigger->GetValue() : 0.0f; }
    bool GetBoolValue() const { return m_pTrigger && m_pTrigger->GetBoolValue(); }

    const char* m_pName;
    ZrInputTriggerName* m_pNext;
    ZrInputTrigger* m_pTrigger = nullptr;

    static ZrInputTriggerName* s_pHead; // in the reverse order of static initialisation
};

class ZrInputChannelName
{
public:
    explicit ZrInputChannelName(const char* name);
    ZrInputChannelName(const ZrInputChannelName&) = delete;
    ZrInputChannelName& operator=(const ZrInputChannelName&) = delete;

    ZrInputChannel* Get() const { return m_pChannel; }

    const char* m_pName;
    ZrInputChannelName* m_pNext;
    ZrInputChannel* m_pChannel = nullptr;

    static ZrInputChannelName* s_pHead;
};

// The six declared channels.
extern ZrInputChannelName g_kInputChannelInputEvents;
extern ZrInputChannelName g_kInputChannelDragAndDrop;
extern ZrInputChannelName g_kInputChannelInterface;
extern ZrInputChannelName g_kInputChannelInterfaceObjectContext;
extern ZrInputChannelName g_kInputChannelCamera;
extern ZrInputChannelName g_kInputChannelMatchTriggers;

// The parsers of the triggers file's elements (warnings only; a bad element never stops the file).
// A "channel" element: true when the element was one (with a name); false sends it on to ParseTrigger.
bool ParseChannel(ZrInputManager& manager, const ZrXmlNode& element, bool createUnknown);
void ParseTrigger(ZrInputManager& manager, const ZrXmlNode& element, u32 port, bool createUnknown);
// One "binding" child: appended to the trigger on success.
bool ParseBindings(ZrInputManager& manager, ZrInputTrigger& trigger, const ZrXmlNode& element, u32 port);
