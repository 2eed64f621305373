// ZrInputTrigger: evaluation of bindings and triggers against the devices, the channel bits and mask, the static name
// records, and the parsers of the triggers file's channel, trigger and binding elements.
//
// Sections: bindings - channels - triggers and records - the triggers file.
#include "app/ZrInputTrigger.h"

#include "app/ZrInputManager.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

#include <cmath>
#include <cstdlib>

namespace
{
void BuildBinding(ZrRttiGenericClass* type)
{
    using C = ZrInputBinding;
    ZrRttiRegisterField(type, "m_uPacked", &C::m_uPacked);
    ZrRttiRegisterField(type, "m_uCode", &C::m_uCode);
    ZrRttiRegisterField(type, "m_uCode2", &C::m_uCode2);
    ZrRttiRegisterField(type, "m_fGain", &C::m_fGain);
    ZrRttiRegisterMethod<C, &C::GetValue>(type, "GetValue");
    ZrRttiRegisterMethod<C, &C::GetBoolValue>(type, "GetBoolValue");
    ZrRttiRegisterMethod<C, &C::SetPort>(type, "SetPort");
}

void BuildChannel(ZrRttiGenericClass* type)
{
    using C = ZrInputChannel;
    ZrRttiRegisterField(type, "m_strName", &C::m_strName);
    ZrRttiRegisterField(type, "m_uBit", &C::m_uBit);
    ZrRttiRegisterMethod<C, &C::IsEnabled>(type, "IsEnabled");
    ZrRttiRegisterMethod<C, &C::SetEnabled>(type, "SetEnabled");
}

void BuildTrigger(ZrRttiGenericClass* type)
{
    using C = ZrInputTrigger;
    ZrRttiRegisterMethod<C, &C::GetValue>(type, "GetValue");
    ZrRttiRegisterMethod<C, &C::GetBoolValue>(type, "GetBoolValue");
    ZrRttiRegisterMethod<C, &C::GetName>(type, "GetName");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrInputBinding, "ZrInputBinding", ZrRttiObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrInputBinding, 0,
                     BuildBinding)
ZR_RTTI_DEFINE_CLASS(ZrInputChannel, "ZrInputChannel", ZrRttiObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrInputChannel, 0,
                     BuildChannel)
ZR_RTTI_DEFINE_CLASS(ZrInputTrigger, "ZrInputTrigger", ZrRttiObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrInputTrigger,
                     ZR_RTTI_FLAGS_NEVER_CREATED, BuildTrigger)

ZrInputChannelName g_kInputChannelInputEvents("INPUT_EVENTS");
ZrInputChannelName g_kInputChannelDragAndDrop("DRAG_AND_DROP");
ZrInputChannelName g_kInputChannelInterface("INTERFACE");
ZrInputChannelName g_kInputChannelInterfaceObjectContext("INTERFACE_OBJECT_CONTEXT");
ZrInputChannelName g_kInputChannelCamera("CAMERA");
ZrInputChannelName g_kInputChannelMatchTriggers("MATCH_TRIGGERS");

//-----------------------------------------------------------------------------
// Bindings
//-----------------------------------------------------------------------------

namespace
{
constexpr u32 KEY_MODIFIER_ANY = 0x200;
constexpr u32 MOUSE_MODIFIER_ANY = 0x20000;

// The modifier bits of the eight modifier keys (not the caps key, which is no modifier of its own).
u32 OwnModifierBit(u32 key)
{
    return key == EN_KEY_CAPITAL ? 0 : EnGetKeyModifierBit(key);
}
} // namespace

ZrInputBinding::ZrInputBinding(EKind kind, EState state, u32 modifiers, u32 code, u32 code2, f32 gain)
    : m_uPacked((modifiers << 8) | (static_cast<u32>(kind) << 5) | static_cast<u32>(state)), m_uCode(code),
      m_uCode2(code2), m_fGain(gain)
{
}

bool ZrInputBinding::SetPort(u32 port)
{
    if (!IsValidPort(port)) {
        ZR_LOG_WARNING("ZrInputBinding::SetPort() Invalid game pad port %u.\n", port);
        return false;
    }
    const u32 stored = port == MAIN_PAD ? MAIN_PORT : port;
    m_uPacked = (m_uPacked & ~(7u << 2)) | (stored << 2);
    return true;
}

f32 ZrInputBinding::GetValue() const
{
    switch (GetKind()) {
    case KIND_KEYBOARD_BUTTON: return EvalKeyboardButton() ? 1.0f : -1.0f;
    case KIND_MOUSE_BUTTON: return EvalMouseButton() ? 1.0f : -1.0f;
    case KIND_GAME_PAD_BUTTON: return EvalPadButton() ? 1.0f : -1.0f;
    case KIND_KEYBOARD_AXIS: return EvalKeyboardAxis();
    case KIND_MOUSE_AXIS: return EvalMouseAxis();
    case KIND_GAME_PAD_ANALOG_AXIS: return EvalPadStick();
    case KIND_GAME_PAD_BUTTON_AXIS: return EvalPadButtonAxis();
    default: return 0.0f;
    }
}

bool ZrInputBinding::GetBoolValue() const
{
    switch (GetKind()) {
    case KIND_KEYBOARD_BUTTON: return EvalKeyboardButton();
    case KIND_MOUSE_BUTTON: return EvalMouseButton();
    case KIND_GAME_PAD_BUTTON: return EvalPadButton();
    case KIND_NONE: return false;
    default:
        ZR_LOG_WARNING("Cannot retrieve an axis of an input device as a boolean value\n");
        return false;
    }
}

bool ZrInputBinding::EvalKeyboardButton() const
{
    const ZrInputManager* manager = ZrInputManager::Instance();
    const EnInputKeyboard* keyboard = manager ? manager->GetKeyboard() : nullptr;
    if (!keyboard)
        return false;
    const u32 required = GetModifiers() | OwnModifierBit(m_uCode);
    if (keyboard->GetModifierMask() != required && !(required & KEY_MODIFIER_ANY))
        return false;
    switch (GetState()) {
    case BUTTON_DOWN: return keyboard->IsKeyDown(m_uCode);
    case BUTTON_PRESSED: return keyboard->IsKeyPressed(m_uCode);
    case BUTTON_RELEASED: return keyboard->IsKeyReleased(m_uCode);
    default: return false;
    }
}

bool ZrInputBinding::EvalMouseButton() const
{
    const ZrInputManager* manager = ZrInputManager::Instance();
    const EnInputMouse* mouse = manager ? manager->GetMouse() : nullptr;
    if (!mouse)
        return false;
    const EState state = GetState();
    const u32 modifiers = GetModifiers();
    const u32 mask = mouse->GetModifierMask();
    const u32 own = state == BUTTON_RELEASED || m_uCode >= EnInputMouse::BUTTON_COUNT ? 0 : 1u << m_uCode;
    if (modifiers == 0 && mask != own)
        return false;
    if (modifiers != MOUSE_MODIFIER_ANY && (mask & modifiers) != modifiers)
        return false;
    switch (state) {
    case BUTTON_DOWN: return mouse->IsButtonDown(m_uCode);
    case BUTTON_PRESSED: return mouse->IsButtonPressed(m_uCode);
    case BUTTON_RELEASED: return mouse->IsButtonReleased(m_uCode);
    case BUTTON_DOUBLE_CLICK:
        return (m_uCode == 0 && manager->IsLeftDoubleClick()) || (m_uCode == 1 && manager->IsRightDoubleClick());
    }
    return false;
}

bool ZrInputBinding::EvalPadButton() const
{
    const ZrInputManager* manager = ZrInputManager::Instance();
    const EnInputGamePad* pad = manager ? manager->GetGamePad(GetPort()) : nullptr;
    if (!pad || (pad->GetModifierMask() & GetModifiers()) != GetModifiers() || m_uCode >= pad->GetButtonCount())
        return false;
    bool held = false;
    switch (GetState()) {
    case BUTTON_DOWN: held = pad->IsButtonDown(m_uCode); break;
    case BUTTON_PRESSED: held = pad->IsButtonPressed(m_uCode); break;
    case BUTTON_RELEASED: held = pad->IsButtonReleased(m_uCode); break;
    default: return false;
    }
    return (held ? 1.0f : 0.0f) >= 1.1920929e-7f;
}

f32 ZrInputBinding::EvalKeyboardAxis() const
{
    const ZrInputManager* manager = ZrInputManager::Instance();
    const EnInputKeyboard* keyboard = manager ? manager->GetKeyboard() : nullptr;
    if (!keyboard)
        return 0.0f;
    const u32 rest = keyboard->GetModifierMask() & ~(OwnModifierBit(m_uCode) | OwnModifierBit(m_uCode2));
    if (rest != GetModifiers())
        return 0.0f;
    f32 value = 0.0f;
    if (keyboard->IsKeyDown(m_uCode))
        value = -1.0f;
    if (keyboard->IsKeyDown(m_uCode2))
        value = 1.0f;
    return value * m_fGain;
}

f32 ZrInputBinding::EvalMouseAxis() const
{
    const ZrInputManager* manager = ZrInputManager::Instance();
    const EnInputMouse* mouse = manager ? manager->GetMouse() : nullptr;
    i32 min = 0, max = 0;
    if (!mouse || (mouse->GetModifierMask() & GetModifiers()) != GetModifiers() ||
        m_uCode >= EnInputMouse::AXIS_COUNT || !manager->GetMouseAxisRange(m_uCode, &min, &max) || max <= min)
        return 0.0f;
    i32 v = mouse->GetAxisValue(m_uCode);
    v = v < min ? min : (v > max ? max : v);
    return (static_cast<f32>(v - min) * 2.0f / static_cast<f32>(max - min) - 1.0f) * m_fGain;
}

f32 ZrInputBinding::EvalPadStick() const
{
    const ZrInputManager* manager = ZrInputManager::Instance();
    const EnInputGamePad* pad = manager ? manager->GetGamePad(GetPort()) : nullptr;
    if (!pad || (pad->GetModifierMask() & GetModifiers()) != GetModifiers() || pad->GetAxisCount() == 0)
        return 0.0f;
    static const struct
    {
        u32 m_uMask;
        u32 m_uAxis;
    } STICKS[] = {
        {0x10001, 0}, {0x10002, 1}, {0x20001, 2}, {0x20002, 3}, {0x40001, 4}, {0x40002, 5}, {0x80001, 6}, {0x80002, 7},
    };
    i32 raw = 0;
    for (const auto& row : STICKS)
        if (row.m_uMask == m_uCode)
            raw = pad->GetAxisValue(row.m_uAxis);
    const EnInputGamePad::Axis& range = pad->GetAxis(0);
    if (range.m_iHigh <= range.m_iLow)
        return 0.0f;
    return (static_cast<f32>(raw - range.m_iLow) * 2.0f / static_cast<f32>(range.m_iHigh - range.m_iLow) - 1.0f) *
           m_fGain;
}

f32 ZrInputBinding::EvalPadButtonAxis() const
{
    const ZrInputManager* manager = ZrInputManager::Instance();
    const EnInputGamePad* pad = manager ? manager->GetGamePad(GetPort()) : nullptr;
    if (!pad || (pad->GetModifierMask() & GetModifiers()) != GetModifiers())
        return 0.0f;
    const f32 high = pad->GetButtonValue(m_uCode2);
    const f32 low = pad->GetButtonValue(m_uCode);
    return (high - low) / 255.0f * m_fGain;
}

//-----------------------------------------------------------------------------
// Channels
//-----------------------------------------------------------------------------

u32 ZrInputChannel::s_uGlobalMask = 0;
u32 ZrInputChannel::s_uNextBit = 1;

ZrInputChannel* ZrInputChannel::Create(const char* name)
{
    if (s_uNextBit == 0) {
        ZR_LOG_WARNING("ZrInputChannel: no channel bit left for %s\n", name);
        return nullptr;
    }
    ZrInputChannel* channel = new ZrInputChannel();
    channel->m_strName = ZrString8(name);
    channel->m_uBit = s_uNextBit;
    s_uNextBit <<= 1;
    s_uGlobalMask |= channel->m_uBit;
    return channel;
}

void ZrInputChannel::SetEnabled(bool enabled)
{
    if (enabled)
        s_uGlobalMask |= m_uBit;
    else
        s_uGlobalMask &= ~m_uBit;
}

void ZrInputChannel::ResetBits()
{
    s_uNextBit = 1;
    s_uGlobalMask = 0;
}

//-----------------------------------------------------------------------------
// Triggers and records
//-----------------------------------------------------------------------------

ZrInputTriggerName* ZrInputTriggerName::s_pHead = nullptr;
ZrInputChannelName* ZrInputChannelName::s_pHead = nullptr;

ZrInputTriggerName::ZrInputTriggerName(const char* name) : m_pName(name), m_pNext(s_pHead)
{
    s_pHead = this;
}

ZrInputChannelName::ZrInputChannelName(const char* name) : m_pName(name), m_pNext(s_pHead)
{
    s_pHead = this;
}

ZrInputTrigger::~ZrInputTrigger()
{
    ClearBindings();
}

f32 ZrInputTrigger::GetValue() const
{
    if (!(m_uChannelMask & ZrInputChannel::GetGlobalMask()))
        return 0.0f;
    f32 result = 0.0f;
    for (const ZrInputBinding* binding : m_vBindings) {
        const f32 value = binding->GetValue();
        if (std::fabs(value) > std::fabs(result))
            result = value;
    }
    return result;
}

bool ZrInputTrigger::GetBoolValue() const
{
    if (!(m_uChannelMask & ZrInputChannel::GetGlobalMask()))
        return false;
    for (const ZrInputBinding* binding : m_vBindings)
        if (binding->GetBoolValue())
            return true;
    return false;
}

void ZrInputTrigger::AddBinding(ZrInputBinding* binding)
{
    m_vBindings.push_back(binding);
}

void ZrInputTrigger::ClearBindings()
{
    for (ZrInputBinding* binding : m_vBindings)
        delete binding;
    m_vBindings.clear();
}

//-----------------------------------------------------------------------------
// The triggers file
//-----------------------------------------------------------------------------

namespace
{
bool GetAttribute8(const ZrXmlNode& element, const char16_t* name, ZrString8* out)
{
    ZrString16 value;
    if (!element.GetAttribute(name, value))
        return false;
    *out = ZrToUtf8(value);
    return true;
}

// A whole, finite number.
bool ParseNumber(const ZrString8& text, f32* out)
{
    if (text.Length() == 0)
        return false;
    char* end = nullptr;
    const f32 value = std::strtof(text.CStr(), &end);
    if (end != text.CStr() + text.Length() || !std::isfinite(value))
        return false;
    *out = value;
    return true;
}

struct BindingTypeRow
{
    const char* m_pName;
    ZrInputBinding::EKind m_eKind;
    ZrInputManager::ETable m_eModifiers;
};
const BindingTypeRow BINDING_TYPES[] = {
    {"KEYBOARD_BUTTON", ZrInputBinding::KIND_KEYBOARD_BUTTON, ZrInputManager::TABLE_KEYBOARD_MODIFIERS},
    {"MOUSE_BUTTON", ZrInputBinding::KIND_MOUSE_BUTTON, ZrInputManager::TABLE_MOUSE_MODIFIERS},
    {"GAME_PAD_BUTTON", ZrInputBinding::KIND_GAME_PAD_BUTTON, ZrInputManager::TABLE_PAD_MASKS},
    {"KEYBOARD_AXIS", ZrInputBinding::KIND_KEYBOARD_AXIS, ZrInputManager::TABLE_KEYBOARD_MODIFIERS},
    {"MOUSE_AXIS", ZrInputBinding::KIND_MOUSE_AXIS, ZrInputManager::TABLE_MOUSE_MODIFIERS},
    {"GAME_PAD_ANALOG_AXIS", ZrInputBinding::KIND_GAME_PAD_ANALOG_AXIS, ZrInputManager::TABLE_PAD_MASKS},
    {"GAME_PAD_BUTTON_AXIS", ZrInputBinding::KIND_GAME_PAD_BUTTON_AXIS, ZrInputManager::TABLE_PAD_MASKS},
};

// A required attribute looked up in a table; false after the row's message.
bool ReadCode(const ZrInputManager& manager, const ZrXmlNode& element, const char16_t* attribute,
              ZrInputManager::ETable table, bool list, const char* missing, const char* unknown, u32* code)
{
    ZrString8 value;
    if (!GetAttribute8(element, attribute, &value)) {
        ZR_LOG_WARNING("%s", missing);
        return false;
    }
    const bool found = list ? manager.LookupNameList(table, value, code) : manager.LookupName(table, value, code);
    if (!found) {
        ZR_LOG_WARNING(unknown, value.CStr());
        return false;
    }
    return true;
}
} // namespace

bool ParseChannel(ZrInputManager& manager, const ZrXmlNode& element, bool createUnknown)
{
    if (!(element.GetName() == u"channel"))
        return false;
    ZrString8 name;
    if (!GetAttribute8(element, u"name", &name)) {
        ZR_LOG_WARNING("ParseChannel() Cannot find the name of a channel\n");
        return false;
    }
    if (manager.FindChannelByName(name))
        return true;
    if (createUnknown)
        manager.AddChannel(name);
    else
        ZR_LOG_WARNING("ParseChannel() Channel name not found %s\n", name.CStr());
    return true;
}

void ParseTrigger(ZrInputManager& manager, const ZrXmlNode& element, u32 port, bool createUnknown)
{
    if (!(element.GetName() == u"trigger")) {
        ZR_LOG_WARNING("ParseTrigger() Extected a <%s> node. Found a <%s> node\n", "trigger",
                       ZrToUtf8(element.GetName()).CStr());
        return;
    }
    ZrString8 name;
    if (!GetAttribute8(element, u"name", &name)) {
        ZR_LOG_WARNING("ParseTrigger() Cannot find a \"%s\" attribute in a <%s> node\n", "name", "trigger");
        return;
    }
    ZrInputTrigger* trigger = manager.FindTriggerByName(name);
    if (!trigger) {
        if (!createUnknown) {
            ZR_LOG_WARNING("ParseTrigger() Unrecognized trigger %s\n", name.CStr());
            return;
        }
        trigger = manager.AddTrigger(name);
        if (!trigger)
            return;
    }
    ZrString8 channels;
    if (!GetAttribute8(element, u"channel", &channels)) {
        ZR_LOG_WARNING("ParseTrigger() No Channel defined for trigger %s\n", name.CStr());
        return;
    }
    // The bits found before an unknown name stay; the element's bindings do not count then.
    u32 mask = 0;
    const bool known = manager.ParseChannelList(channels, &mask);
    trigger->AddChannelBits(mask);
    if (!known)
        return;
    if (element.GetChildCount() == 0) {
        ZR_LOG_WARNING("ParseTrigger() Trigger %s doesn't have any binding definition.\n", name.CStr());
        return;
    }
    for (u32 i = 0; i < element.GetChildCount(); ++i)
        if (!ParseBindings(manager, *trigger, *element.GetChild(i), port))
            ZR_LOG_WARNING("ParseTrigger() Skipping binding %d.\n", static_cast<i32>(i));
}

bool ParseBindings(ZrInputManager& manager, ZrInputTrigger& trigger, const ZrXmlNode& element, u32 port)
{
    ZrString8 type;
    const BindingTypeRow* row = nullptr;
    if (element.GetName() == u"binding" && GetAttribute8(element, u"type", &type))
        for (const BindingTypeRow& candidate : BINDING_TYPES)
            if (type == candidate.m_pName)
                row = &candidate;
    if (!row) {
        ZR_LOG_WARNING("ParseBindings() Unrecognized binding found.\n");
        return false;
    }
    const ZrInputBinding::EKind kind = row->m_eKind;
    const bool button = kind <= ZrInputBinding::KIND_GAME_PAD_BUTTON;
    const bool pad = kind == ZrInputBinding::KIND_GAME_PAD_BUTTON || kind == ZrInputBinding::KIND_GAME_PAD_ANALOG_AXIS ||
                     kind == ZrInputBinding::KIND_GAME_PAD_BUTTON_AXIS;
    u32 code = 0, code2 = 0;
    bool ok = true;
    switch (kind) {
    case ZrInputBinding::KIND_KEYBOARD_BUTTON:
        ok = ReadCode(manager, element, u"keyCode", ZrInputManager::TABLE_KEY_CODES, false,
                      "ParseBindings() Missing keyCode attribute in a binding.\n", "ParseBindings() Unrecognized keyCode %s.\n",
                      &code);
        break;
    case ZrInputBinding::KIND_MOUSE_BUTTON:
    case ZrInputBinding::KIND_GAME_PAD_BUTTON:
        ok = ReadCode(manager, element, u"buttonCode",
                      pad ? ZrInputManager::TABLE_PAD_BUTTONS : ZrInputManager::TABLE_MOUSE_BUTTONS, false,
                      "ParseBindings() Missing buttonCode attribute.\n", "ParseBindings() Unrecognized button code %s.\n", &code);
        break;
    case ZrInputBinding::KIND_KEYBOARD_AXIS:
        ok = ReadCode(manager, element, u"keyCodeLow", ZrInputManager::TABLE_KEY_CODES, false,
                      "ParseBindings() Missing keyCodeLow attribute.\n", "ParseBindings() Unrecognized keyCode %s.\n", &code) &&
             ReadCode(manager, element, u"keyCodeHigh", ZrInputManager::TABLE_KEY_CODES, false,
                      "ParseBindings() Missing keyCodeHigh attribute.\n", "ParseBindings() Unrecognized keyCode %s.\n", &code2);
        break;
    case ZrInputBinding::KIND_MOUSE_AXIS:
        ok = ReadCode(manager, element, u"axis", ZrInputManager::TABLE_MOUSE_AXES, false,
                      "ParseBindings() Missing axis attribute.\n", "ParseBindings() Unrecognized axis value : %s.\n", &code);
        break;
    case ZrInputBinding::KIND_GAME_PAD_ANALOG_AXIS:
        ok = ReadCode(manager, element, u"mask", ZrInputManager::TABLE_PAD_STICKS, true,
                      "ParseBindings() Missing gamepad sticks mask.\n",
                      "ParseBindings() Unrecognized gamepad sticks mask : %s.\n", &code);
        break;
    case ZrInputBinding::KIND_GAME_PAD_BUTTON_AXIS:
        ok = ReadCode(manager, element, u"buttonCodeLow", ZrInputManager::TABLE_PAD_BUTTONS, false,
                      "ParseBindings() Missing buttonCodeLow attribute.\n",
                      "ParseBindings() Unrecognized gamepad button code : %s.\n", &code) &&
             ReadCode(manager, element, u"buttonCodeHigh", ZrInputManager::TABLE_PAD_BUTTONS, false,
                      "ParseBindings() Missing buttonCodeHigh attribute.\n",
                      "ParseBindings() Unrecognized gamepad button code : %s.\n", &code2);
        break;
    default: break;
    }
    if (!ok)
        return false;

    u32 state = ZrInputBinding::BUTTON_PRESSED;
    ZrString8 value;
    if (button && GetAttribute8(element, u"state", &value) &&
        !manager.LookupName(ZrInputManager::TABLE_BUTTON_STATES, value, &state)) {
        ZR_LOG_WARNING("ParseBindings() Unrecognized state %s.\n", value.CStr());
        return false;
    }
    f32 gain = 1.0f;
    if (!button && GetAttribute8(element, u"gain", &value) && !ParseNumber(value, &gain)) {
        ZR_LOG_WARNING("ParseBindings() Attribute gain must have a numeric value, %s found instead.\n", value.CStr());
        return false;
    }
    u32 modifiers = 0;
    if (GetAttribute8(element, u"modifiers", &value) && !manager.LookupNameList(row->m_eModifiers, value, &modifiers)) {
        ZR_LOG_WARNING("ParseBindings() Unrecognized modifier %s.\n", value.CStr());
        return false;
    }
    ZrInputBinding* binding = new ZrInputBinding(kind, button ? static_cast<ZrInputBinding::EState>(state)
                                                              : ZrInputBinding::BUTTON_DOWN,
                                                 modifiers, code, code2, gain);
    // A port that would spill into the kind bits is refused (and logged) before it is stored.
    if (pad && !binding->SetPort(port)) {
        delete binding;
        return false;
    }
    trigger.AddBinding(binding);
    return true;
}
