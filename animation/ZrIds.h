// ZrIds: the process's one animation database (animations, action states, objects, ball interactions). Its least
// form: the game module creates it at start and destroys it at exit; until the animation files are read it holds
// nothing, so it never answers that its animations are loaded.
#pragma once

#include "platform/ZrTypes.h"

class ZrIds
{
public:
    // Creates the database when there is none and returns it; null (nothing changed) when one exists.
    static ZrIds* CreateInstance();
    static void DestroyInstance();
    static ZrIds* Instance();

    // Loads the animation documents; reads nothing yet and counts the request.
    void Create() { ++m_uLoadRequests; }
    // The animation, action-state and object tables and the ball interaction groups all hold something.
    bool AreAnimationsLoaded() const { return false; }
    u32 GetLoadRequestCount() const { return m_uLoadRequests; }

private:
    u32 m_uLoadRequests = 0;
};
