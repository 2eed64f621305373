// ZrGuiModule: the GUI library's module: starts the scene framework it builds on and registers reflection module 6.
#pragma once

#include "core/ZrLibraryModule.h"

class ZrGuiModule : public ZrLibraryModule
{
public:
    static ZrGuiModule* Get();

    void StartDependencies() override;
    void StartUp() override;
};
