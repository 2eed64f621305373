// ZrGameModule: the game's library module (reflection module 8): starts the libraries the game builds on, registers
// the game's classes and creates the game-wide singletons in a fixed order, destroying them in reverse at exit.
#pragma once

#include "core/ZrLibraryModule.h"

class ZrGameModule : public ZrLibraryModule
{
public:
    static ZrGameModule* Get();

    void StartDependencies() override;
    void StartUp() override;
    void ShutDown() override;

    // Told after each singleton is made or destroyed, with its name and its state word (2 made, 4 destroyed; the
    // instances without a slot of their own answer 2 while they exist and 4 once gone). Null stops it.
    using LifeObserver = void (*)(void* user, const char* singleton, u32 state);
    static void SetLifeObserver(LifeObserver observer, void* user);
};
