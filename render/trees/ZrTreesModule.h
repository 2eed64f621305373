// ZrTreesModule: the trees library's module: starts the scene framework, registers reflection module 7 (the trees'
// classes), makes the trees manager and removes it at shutdown. The trees' input trigger names live with it.
#pragma once

#include "core/ZrLibraryModule.h"

class ZrTreesModule : public ZrLibraryModule
{
public:
    static ZrTreesModule* Get();

    void StartDependencies() override;
    void StartUp() override;
    void ShutDown() override;
};
