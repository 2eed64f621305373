// EnGFxInputHandler: turns the engine's keyboard, mouse and game pads into the player's input events for one movie
// at a time. Least form: it holds the input system and the mouse position and sends pointer moves; the key and pad
// tables grow here.
#pragma once

#include "core/ZrTypes.h"
#include "engine/main/EnRefObject.h"

class EnGFxMovie;
class EnInputSystem;

class EnGFxInputHandler : public EnRefObject
{
public:
    // True when the movie handled any event it was sent.
    virtual bool ProcessInput(EnGFxMovie* movie);
    virtual bool ProcessKeyboard(EnGFxMovie*) { return false; }
    virtual bool ProcessGamePad(EnGFxMovie*) { return false; }
    virtual bool ProcessMouse(EnGFxMovie* movie);
    virtual void SetUserFlag(bool flag) { m_bUserFlag = flag; }
    virtual bool GetUserFlag() const { return m_bUserFlag; }
    virtual void SetKeysEnabled(bool enabled) { m_bKeysEnabled = enabled; }

    // True when the system is not null.
    bool SetInputSystem(EnInputSystem* system, f32 x, f32 y);

    f32 m_fMouseX = 0.0f, m_fMouseY = 0.0f;
    EnInputSystem* m_pkInputSystem = nullptr;
    bool m_bMouseEnabled = false;
    bool m_bUserFlag = false;
    bool m_bKeysEnabled = false;
};
