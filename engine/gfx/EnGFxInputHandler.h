// EnGFxInputHandler: turns the engine's keyboard, mouse and game pads into the player's input events for one movie
// at a time: a default key table (engine key → Flash key), extra keys, game-pad buttons and the three mouse buttons.
// The game's cursor handler derives from it.
#pragma once

#include "platform/ZrTypes.h"
#include "engine/main/EnRefObject.h"

#include <vector>

class EnGFxMovie;
class EnInputGamePad;
class EnInputSystem;
struct ZrFxEvent;

class EnGFxInputHandler : public EnRefObject
{
public:
    static constexpr i32 NO_BUTTON = -1;

    struct KeyEntry
    {
        u32 m_uKey;      // engine key code
        u32 m_uFlashKey; // Flash key code
        bool m_bEdge;    // sent once when the key goes down; else on every pass while held
    };
    struct PadEntry
    {
        u32 m_uButton;
        i32 m_iSecondButton; // NO_BUTTON for none
        u32 m_uFlashKey;
        bool m_bEdge;
    };

    EnGFxInputHandler();

    // True when the movie handled any event it was sent. The keyboard is not part of ProcessInput: the users call
    // ProcessKeyboard for the movie that has the keyboard.
    virtual bool ProcessInput(EnGFxMovie* movie);
    virtual bool ProcessKeyboard(EnGFxMovie* movie);
    virtual bool ProcessGamePad(EnGFxMovie* movie);
    virtual bool ProcessMouse(EnGFxMovie* movie);
    virtual void SetUserFlag(bool flag) { m_bUserFlag = flag; }
    virtual bool GetUserFlag() const { return m_bUserFlag; }
    virtual void SetKeysEnabled(bool enabled) { m_bKeysEnabled = enabled; }

    // True when the system is not null.
    bool SetInputSystem(EnInputSystem* system, f32 x, f32 y);
    // Empties the pad entries and the extra keys; the default table stays.
    void ClearMappings();
    void AddPadButton(u32 button, u32 flashKey, bool edge = true);
    void AddExtraKey(u32 key, u32 flashKey, bool edge = true);

    // Keys (engine key codes) and pad buttons another reader of the frame takes for itself: a press begun while
    // withheld reaches no movie, nor does its release, even after the withholding ended; a press the movie already
    // saw still gets its release. Each call replaces the lists; empty lists withhold nothing.
    void SetWithheld(const std::vector<u32>& keys, const std::vector<u32>& padButtons);

    // The character a handled key-down types: the key's own under the shift state (letters, digits and the
    // punctuation of the table), 0 for keys that type nothing.
    static u16 GetKeyCharacter(u32 flashKey, bool shift);
    // The player's special-key bits of a modifier word.
    static u8 GetSpecialKeys(u32 modifiers);

    std::vector<KeyEntry> m_kExtraKeys;
    std::vector<KeyEntry> m_kKeys;
    std::vector<PadEntry> m_kPadButtons;
    f32 m_fMouseX = 0.0f, m_fMouseY = 0.0f;
    EnInputSystem* m_pkInputSystem = nullptr;
    EnInputGamePad* m_pkGamePad = nullptr;
    bool m_bMouseEnabled = false;
    bool m_bUserFlag = false;
    bool m_bKeysEnabled = false;
    std::vector<u32> m_kWithheldKeys;
    std::vector<u32> m_kWithheldPad;
    // Presses that began withheld: their releases are withheld too.
    std::vector<u32> m_kSwallowedKeys;
    std::vector<u32> m_kSwallowedPad;

protected:
    // Whether the press or release of the key (or pad button) is another reader's: false lets it go to the movie.
    bool IsKeyWithheld(u32 key, bool down, bool wasDown);
    bool IsPadButtonWithheld(u32 button, bool pressed, bool released);
    // One key entry: its key-down, then its key-up; true when either was handled.
    bool ProcessKey(EnGFxMovie* movie, const KeyEntry& entry);
    bool Send(EnGFxMovie* movie, u32 type, u32 flashKey, u8 special, f32 x, f32 y, u32 button);
    // Hands one event to the movie's instance under its lock; non-zero when handled. Subclasses may watch it.
    virtual u32 Deliver(EnGFxMovie* movie, const ZrFxEvent& event);
};
