// ZrDirector: a level component that directs part of the level under a name; the game, phase and scene directors
// derive from it. Its schedule, behaviour labels and planner come with the agents' subsystem.
#pragma once

#include "scene/ZrComponent.h"

class ZrDirector : public ZrLevelComponent
{
public:
    ZrDirector() = default;
    // The director's name is also its component name, by which the level finds it.
    explicit ZrDirector(const char* name);
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
