// ZrAudioModule: the audio library's module: registers reflection module 4 (the audio classes) and creates the audio
// manager; its shutdown destroys the manager.
#pragma once

#include "core/ZrLibraryModule.h"

class ZrAudioModule : public ZrLibraryModule
{
public:
    static ZrAudioModule* Get();

    void StartDependencies() override;
    void StartUp() override;
    void ShutDown() override;
};
