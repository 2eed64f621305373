// ZrBuildingConstants: what every building shares: the visibility context in which closed buildings hide what is
// inside them (walls and roofs fade in it too), the engine names of the nodes that make a building's parts, and the
// parts' fade settings. Statics only; the game module creates them at start-up, before any building loads.
#pragma once

#include "platform/ZrTypes.h"

class EnFixedString;

class ZrBuildingConstants
{
public:
    // Allocates the building visibility context once per process (0, with one error line, when none is left) and
    // interns the four node names.
    static void CreateStatic();
    // Releases the names; the context stays allocated for a later start.
    static void DestroyStatic();

    // The camera-only context bit; 0 before CreateStatic or when none was left.
    static u8 GetVisibilityContext();
    // "Wall", "Roof", "Interiors" and "WallName"; null handles outside CreateStatic and DestroyStatic.
    static const EnFixedString& GetWallName();
    static const EnFixedString& GetRoofName();
    static const EnFixedString& GetInteriorsName();
    static const EnFixedString& GetWallNameName();

    static f32 GetPartFadeInTime();
    static f32 GetPartFadeOutTime();
    static f32 GetWallCosThreshold();
};
