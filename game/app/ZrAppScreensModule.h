// ZrAppScreensModule: the application-screens module (reflection module 9: the game's application and its screens):
// starts the game module, registers its classes and makes the save-slot manager. The entry function reaches it
// through GetApplicationModule and makes the application through CreateApplication.
#pragma once

#include "core/ZrLibraryModule.h"

class ZrApplication;

class ZrAppScreensModule : public ZrLibraryModule
{
public:
    void StartDependencies() override;
    void StartUp() override;
    void ShutDown() override;
};

ZrLibraryModule* GetApplicationModule();
// A new ZrBtvApp; the entry function calls it once.
ZrApplication* CreateApplication();
