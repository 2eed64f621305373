// ZrSceneFrameworkTestStart: the core and the scene framework's module (engine, hooks, types) started once per test
// process, for tests that run the application or engine files as btv does.
#pragma once

#include "core/ZrLibraryModule.h"
#include "scene/ZrSceneFrameworkModule.h"
#include "tests/ZrTestSystemStart.h"

inline void ZrTestStartSceneFramework()
{
    ZrTestStartSystem({});
    ZrLibraryModule::Start(ZrSceneFrameworkModule::Get());
}
