// EnGFxInputHandler: the pointer part of the mapping from engine input to the player's events.
#include "engine/gfx/EnGFxInputHandler.h"

#include "engine/gfx/EnGFxMovie.h"
#include "engine/main/EnInputSystem.h"

bool EnGFxInputHandler::SetInputSystem(EnInputSystem* system, f32 x, f32 y)
{
    m_pkInputSystem = system;
    m_fMouseX = x;
    m_fMouseY = y;
    return system != nullptr;
}

bool EnGFxInputHandler::ProcessInput(EnGFxMovie* movie)
{
    return m_bMouseEnabled && ProcessMouse(movie);
}

bool EnGFxInputHandler::ProcessMouse(EnGFxMovie* movie)
{
    movie->Lock();
    m_fMouseX = movie->m_fMouseX;
    m_fMouseY = movie->m_fMouseY;
    bool handled = false;
    if (movie->m_pkView) {
        ZrFxEvent move;
        move.m_uType = ZrFxEvent::MOUSE_MOVE;
        move.m_fX = m_fMouseX;
        move.m_fY = m_fMouseY;
        handled = movie->m_pkView->HandleEvent(move) != 0;
    }
    // Without a mouse device the move still goes, but counts as nothing handled.
    const bool hasMouse = m_pkInputSystem && m_pkInputSystem->GetMouse();
    movie->Unlock();
    return hasMouse && handled;
}
