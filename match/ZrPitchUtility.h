// ZrPitchUtility: the pitches of the match (records by pitch id: centre, goal lines, boxes, restart points) and the
// geometry the match players ask of them. Its least form: the game module creates it at start and destroys it at
// exit; the pitch files are read once per run, and until the pitch records exist it knows no pitch.
#pragma once

#include "core/ZrTypes.h"

class ZrPitchUtility
{
public:
    // Creates the utility when there is none and returns it; null (nothing changed) when one exists.
    static ZrPitchUtility* CreateInstance();
    static void DestroyInstance();
    static ZrPitchUtility* Instance();

    // Reads the pitches once; later calls do nothing.
    void LoadPitches() { m_bLoaded = true; }
    bool IsInitialized() const { return m_bLoaded; }

private:
    bool m_bLoaded = false;
};
