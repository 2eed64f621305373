// EnGFxInputHandler: the default key table, the pad scan and the key, pad and mouse passes.
#include "engine/gfx/EnGFxInputHandler.h"

#include "engine/gfx/EnGFxManager.h"
#include "engine/gfx/EnGFxMovie.h"
#include "engine/main/EnInputDevice.h"
#include "engine/main/EnInputSystem.h"
#include "platform/flash/ZrFxMovieView.h"

#include <algorithm>

namespace
{
// Engine key → Flash key, in the table's order; the first entry is {0, 0}. Keys not listed (apostrophe, grave,
// the OEM key, End) have no entry.
const u32 DEFAULT_KEYS[][2] = {
    {0, 0},     {1, 27},    {2, 49},    {3, 50},    {4, 51},    {5, 52},    {6, 53},    {7, 54},    {8, 55},
    {9, 56},    {10, 57},   {11, 48},   {12, 189},  {13, 187},  {14, 8},    {15, 9},    {16, 81},   {17, 87},
    {18, 69},   {19, 82},   {20, 84},   {21, 89},   {22, 85},   {23, 73},   {24, 79},   {25, 80},   {26, 219},
    {27, 221},  {28, 13},   {29, 17},   {30, 65},   {31, 83},   {32, 68},   {33, 70},   {34, 71},   {35, 72},
    {36, 74},   {37, 75},   {38, 76},   {39, 186},  {42, 16},   {43, 220},  {44, 90},   {45, 88},   {46, 67},
    {47, 86},   {48, 66},   {49, 78},   {50, 77},   {51, 188},  {52, 190},  {53, 191},  {54, 16},   {55, 106},
    {56, 18},   {57, 32},   {58, 20},   {59, 112},  {60, 113},  {61, 114},  {62, 115},  {63, 116},  {64, 117},
    {65, 118},  {66, 119},  {67, 120},  {68, 121},  {69, 144},  {70, 145},  {71, 103},  {72, 104},  {73, 105},
    {74, 109},  {75, 100},  {76, 101},  {77, 102},  {78, 107},  {79, 97},   {80, 98},   {81, 99},   {82, 96},
    {83, 110},  {85, 122},  {86, 123},  {87, 124},  {88, 125},  {89, 126},  {106, 108}, {107, 17},  {116, 111},
    {118, 18},  {120, 36},  {121, 38},  {122, 33},  {123, 37},  {124, 39},  {126, 40},  {127, 34},  {128, 45},
    {129, 46},
};
static_assert(sizeof(DEFAULT_KEYS) / sizeof(DEFAULT_KEYS[0]) == 100, "the default key table has 100 entries");

// The pad's left directions move the focus as the arrows do.
const u32 DEFAULT_PAD[][2] = {{1, 40}, {2, 37}, {3, 39}, {0, 38}};

// Unshifted and shifted characters of the punctuation keys (a US layout).
struct Punctuation
{
    u32 m_uFlashKey;
    char m_cPlain, m_cShifted;
};
const Punctuation PUNCTUATION[] = {{189, '-', '_'}, {187, '=', '+'}, {219, '[', '{'}, {221, ']', '}'},
                                   {186, ';', ':'}, {220, '\\', '|'}, {188, ',', '<'}, {190, '.', '>'},
                                   {191, '/', '?'}, {32, ' ', ' '},  {106, '*', '*'}, {107, '+', '+'},
                                   {109, '-', '-'}, {110, '.', '.'}, {111, '/', '/'}};
const char SHIFTED_DIGITS[] = ")!@#$%^&*(";
} // namespace

EnGFxInputHandler::EnGFxInputHandler()
{
    for (const auto& key : DEFAULT_KEYS)
        m_kKeys.push_back({key[0], key[1], true});
    for (const auto& pad : DEFAULT_PAD)
        m_kPadButtons.push_back({pad[0], NO_BUTTON, pad[1], true});
}

bool EnGFxInputHandler::SetInputSystem(EnInputSystem* system, f32 x, f32 y)
{
    m_pkInputSystem = system;
    m_fMouseX = x;
    m_fMouseY = y;
    return system != nullptr;
}

void EnGFxInputHandler::ClearMappings()
{
    m_kPadButtons.clear();
    m_kExtraKeys.clear();
}

void EnGFxInputHandler::AddPadButton(u32 button, u32 flashKey, bool edge)
{
    m_kPadButtons.push_back({button, NO_BUTTON, flashKey, edge});
}

void EnGFxInputHandler::AddExtraKey(u32 key, u32 flashKey, bool edge)
{
    m_kExtraKeys.push_back({key, flashKey, edge});
}

u16 EnGFxInputHandler::GetKeyCharacter(u32 flashKey, bool shift)
{
    if (flashKey >= 65 && flashKey <= 90)
        return static_cast<u16>(shift ? flashKey : flashKey + 32);
    if (flashKey >= 48 && flashKey <= 57)
        return static_cast<u16>(shift ? SHIFTED_DIGITS[flashKey - 48] : flashKey);
    if (flashKey >= 96 && flashKey <= 105)
        return static_cast<u16>('0' + (flashKey - 96));
    for (const Punctuation& p : PUNCTUATION)
        if (p.m_uFlashKey == flashKey)
            return static_cast<u16>(shift ? p.m_cShifted : p.m_cPlain);
    return 0;
}

u8 EnGFxInputHandler::GetSpecialKeys(u32 modifiers)
{
    u8 special = 0;
    if (modifiers & (EN_MOD_L_SHIFT | EN_MOD_R_SHIFT))
        special |= ZrFxEvent::SPECIAL_SHIFT;
    if (modifiers & (EN_MOD_L_CONTROL | EN_MOD_R_CONTROL))
        special |= ZrFxEvent::SPECIAL_CTRL;
    if (modifiers & (EN_MOD_L_ALT | EN_MOD_R_ALT))
        special |= ZrFxEvent::SPECIAL_ALT;
    return special;
}

bool EnGFxInputHandler::Send(EnGFxMovie* movie, u32 type, u32 flashKey, u8 special, f32 x, f32 y, u32 button)
{
    ZrFxEvent event;
    event.m_uType = type;
    event.m_fX = x;
    event.m_fY = y;
    event.m_uButton = button;
    if (type == ZrFxEvent::KEY_DOWN || type == ZrFxEvent::KEY_UP) {
        event.m_uKeyCode = flashKey;
        event.m_uAsciiCode = static_cast<u8>(flashKey & 0xFF);
        event.m_uSpecialKeys = special;
    } else if (type == ZrFxEvent::CHAR) {
        event.m_uWcharCode = flashKey;
    }
    return Deliver(movie, event) != 0;
}

u32 EnGFxInputHandler::Deliver(EnGFxMovie* movie, const ZrFxEvent& event)
{
    movie->Lock();
    const u32 handled = movie->m_pkView ? movie->m_pkView->HandleEvent(event) : 0;
    movie->Unlock();
    return handled;
}

bool EnGFxInputHandler::ProcessInput(EnGFxMovie* movie)
{
    if (!m_pkGamePad && m_pkInputSystem) {
        for (u32 slot = 0; slot < EnInputSystem::PAD_SLOTS; ++slot) {
            EnInputGamePad* pad = m_pkInputSystem->GetGamePad(slot);
            if (pad && pad->GetLastStatus() == EN_INPUT_OK) {
                m_pkGamePad = pad;
                break;
            }
            // None usable: whatever the last slot holds (an empty slot leaves the choice open).
            if (slot + 1 == EnInputSystem::PAD_SLOTS)
                m_pkGamePad = pad;
        }
    }
    bool handled = false;
    if (m_pkGamePad)
        handled = ProcessGamePad(movie) || handled;
    if (m_bMouseEnabled)
        handled = ProcessMouse(movie) || handled;
    return handled;
}

void EnGFxInputHandler::SetWithheld(const std::vector<u32>& keys, const std::vector<u32>& padButtons)
{
    m_kWithheldKeys = keys;
    m_kWithheldPad = padButtons;
}

namespace
{
bool EnGFxInputListHolds(const std::vector<u32>& list, u32 code)
{
    return std::find(list.begin(), list.end(), code) != list.end();
}

void EnGFxInputListDrop(std::vector<u32>& list, u32 code)
{
    list.erase(std::remove(list.begin(), list.end(), code), list.end());
}
} // namespace

bool EnGFxInputHandler::IsKeyWithheld(u32 key, bool down, bool wasDown)
{
    if (EnGFxInputListHolds(m_kSwallowedKeys, key)) {
        if (!down)
            EnGFxInputListDrop(m_kSwallowedKeys, key);
        return true;
    }
    if (!down || !EnGFxInputListHolds(m_kWithheldKeys, key))
        return false;
    // A press the movie saw keeps its release; only its repeats stop.
    if (!wasDown)
        m_kSwallowedKeys.push_back(key);
    return true;
}

bool EnGFxInputHandler::IsPadButtonWithheld(u32 button, bool pressed, bool released)
{
    if (EnGFxInputListHolds(m_kSwallowedPad, button)) {
        if (released)
            EnGFxInputListDrop(m_kSwallowedPad, button);
        return true;
    }
    if (!pressed || !EnGFxInputListHolds(m_kWithheldPad, button))
        return false;
    m_kSwallowedPad.push_back(button);
    return true;
}

bool EnGFxInputHandler::ProcessKey(EnGFxMovie* movie, const KeyEntry& entry)
{
    EnInputKeyboard* keyboard = m_pkInputSystem->GetKeyboard();
    if (entry.m_uKey == 0)
        return false;
    const u32 modifiers = keyboard->GetModifierMask();
    const u8 special = GetSpecialKeys(modifiers);
    const bool down = keyboard->IsKeyDown(entry.m_uKey);
    const bool wasDown = keyboard->WasKeyDown(entry.m_uKey);
    if ((down || wasDown) && IsKeyWithheld(entry.m_uKey, down, wasDown))
        return false;
    bool handled = false;
    if (entry.m_bEdge ? (down && !wasDown) : down) {
        if (Send(movie, ZrFxEvent::KEY_DOWN, entry.m_uFlashKey, special, 0, 0, 0)) {
            handled = true;
            if (u16 c = GetKeyCharacter(entry.m_uFlashKey, (special & ZrFxEvent::SPECIAL_SHIFT) != 0))
                Send(movie, ZrFxEvent::CHAR, c, 0, 0, 0, 0);
        }
    }
    if (!down && wasDown && Send(movie, ZrFxEvent::KEY_UP, entry.m_uFlashKey, special, 0, 0, 0))
        handled = true;
    return handled;
}

bool EnGFxInputHandler::ProcessKeyboard(EnGFxMovie* movie)
{
    if (!m_pkInputSystem || !m_pkInputSystem->GetKeyboard())
        return false;
    bool handled = false;
    if (m_bKeysEnabled)
        for (const KeyEntry& entry : m_kKeys)
            if (ProcessKey(movie, entry)) {
                handled = true;
                break;
            }
    for (const KeyEntry& entry : m_kExtraKeys)
        if (ProcessKey(movie, entry)) {
            handled = true;
            break;
        }
    return handled;
}

bool EnGFxInputHandler::ProcessGamePad(EnGFxMovie* movie)
{
    EnInputGamePad* pad = m_pkGamePad;
    if (!pad)
        return false;
    bool handled = false;
    for (const PadEntry& entry : m_kPadButtons) {
        auto downTest = [&](u32 button) {
            return entry.m_bEdge ? pad->IsButtonPressed(button) : pad->IsButtonDown(button);
        };
        const bool second = entry.m_iSecondButton != NO_BUTTON;
        const u32 other = second ? static_cast<u32>(entry.m_iSecondButton) : 0;
        if (IsPadButtonWithheld(entry.m_uButton, pad->IsButtonPressed(entry.m_uButton),
                                pad->IsButtonReleased(entry.m_uButton)))
            continue;
        if (downTest(entry.m_uButton) && (!second || downTest(other)))
            handled = Send(movie, ZrFxEvent::KEY_DOWN, entry.m_uFlashKey, 0, 0, 0, 0) || handled;
        if (pad->IsButtonReleased(entry.m_uButton) && (!second || pad->IsButtonReleased(other)) &&
            Send(movie, ZrFxEvent::KEY_UP, entry.m_uFlashKey, 0, 0, 0, 0)) {
            handled = true;
            if (movie->m_pkManager)
                movie->m_pkManager->m_uiLastPadKey = entry.m_uFlashKey;
        }
    }
    return handled;
}

bool EnGFxInputHandler::ProcessMouse(EnGFxMovie* movie)
{
    movie->Lock();
    m_fMouseX = movie->m_fMouseX;
    m_fMouseY = movie->m_fMouseY;
    bool handled = Send(movie, ZrFxEvent::MOUSE_MOVE, 0, 0, m_fMouseX, m_fMouseY, 0);
    EnInputMouse* mouse = m_pkInputSystem ? m_pkInputSystem->GetMouse() : nullptr;
    if (!mouse) {
        // Without a mouse device the move still goes, but counts as nothing handled.
        movie->Unlock();
        return false;
    }
    for (u32 button = 0; button < 3; ++button) {
        if (mouse->IsButtonDown(button) && !mouse->WasButtonDown(button))
            handled = Send(movie, ZrFxEvent::MOUSE_DOWN, 0, 0, m_fMouseX, m_fMouseY, button) || handled;
        else if (!mouse->IsButtonDown(button) && mouse->WasButtonDown(button))
            handled = Send(movie, ZrFxEvent::MOUSE_UP, 0, 0, m_fMouseX, m_fMouseY, button) || handled;
    }
    movie->Unlock();
    return handled;
}
