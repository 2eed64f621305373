// ZrDataModelModule: the club data model's library module: registers the game-database reflection module and creates the data database.
#pragma once

#include "core/ZrLibraryModule.h"

class ZrDataModelModule : public ZrLibraryModule
{
public:
    static ZrDataModelModule* Instance();
    // The database engine.
    void StartDependencies() override;
    // Registers the classes of reflection module 1, then creates ZrDataDatabase, ZrFormationInformation and ZrSimulationConfig.
    void StartUp() override;
    // Flushes the companion caches, then destroys what StartUp created.
    void ShutDown() override;
};
