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
};
