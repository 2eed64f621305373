// ZrVideoModule: the video library's module: registers reflection module 12 (the video handle class) and creates the
// video manager, after the audio and scene modules; its shutdown destroys the manager.
#pragma once

#include "core/ZrLibraryModule.h"

class ZrVideoModule : public ZrLibraryModule
{
public:
    static ZrVideoModule* Get();

    void StartDependencies() override;
    void StartUp() override;
    void ShutDown() override;
};
