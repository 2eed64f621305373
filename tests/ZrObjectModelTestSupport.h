// ZrObjectModelTestSupport: starts the system, the scene framework's reflected types (and the game module's, where
// test classes register) and the descriptor defaults, for the tests of objects, components and levels.
#pragma once

#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrSystem.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrDescriptor.h"

class ZrObjectModelTestRootModule : public ZrLibraryModule
{
public:
    void StartDependencies() override { ZrLibraryModule::Start(ZrCoreLibraryModule::Get()); }
};

// Safe to call from every test: each step runs once per process.
inline void ZrStartObjectModelForTests()
{
    static ZrObjectModelTestRootModule s_kRoot;
    if (ZrSystem::GetState() != ZrSystem::STATE_RUNNING) {
        ZrStartOptions options;
        options.m_pRootModule = &s_kRoot;
        ZrSystem::Start(options);
    }
    ZrRttiManager::InitModule(RTTI_MODULE_ENGINE);
    // The data model's types before the game's, in the program's order: a game type that names one of them built
    // first left it without its methods for every script of the process (a season's divisions could not start).
    ZrRttiManager::InitModule(RTTI_MODULE_DATABASE);
    // The interface's types too, before the first script state of the process takes every method it will know: a
    // player's decal layer reads its movie setters from there.
    ZrRttiManager::InitModule(RTTI_MODULE_GUI);
    ZrRttiManager::InitModule(RTTI_MODULE_GAME);
    ZrDescriptor::CreateStaticData();
}
