// The start the club grounds' benchmarks share outside a window: a home folder of their own (never the real one),
// the drives, the scene framework, the game's modules and the engine, no save slot, and the build's world loaded.
#pragma once

#include "core/ZrLibraryModule.h"
#include "core/ZrLogger.h"
#include "engine/main/EnSystem.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "io/ZrFileSystem.h"
#include "platform/ZrPlatformProcess.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestBuildWorld.h"

#include <filesystem>
#include <string>

inline void ZrGroundsBenchStart(const std::filesystem::path& home, const std::string& worldFolder)
{
    ZrLogger::Create();
    std::filesystem::create_directories(home);
    ZrPlatformSetEnvironment("HOME", home.c_str());
    ZrPlatformSetEnvironment("XDG_DATA_HOME", (home / "data").c_str());
    ZrFileSystem::SetArchives(nullptr);
    ZrFileSystem::InitDrives();
    ZrTestStartSceneFramework();
    ZrLibraryModule::Start(GetApplicationModule());
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
    ZrTestLoadBuildWorld(worldFolder);
}
