// ZrGomapModule: the planner module object.
#include "ai/ZrGomapModule.h"

#include "ai/ZrGomapStatusEffects.h"
#include "core/ZrCoreLibraryModule.h"

namespace
{
ZrGomapModule s_kGomapModule;
} // namespace

ZrGomapModule* ZrGomapModule::Get()
{
    return &s_kGomapModule;
}

void ZrGomapModule::StartDependencies()
{
    ZrLibraryModule::Start(ZrCoreLibraryModule::Get());
}

void ZrGomapModule::StartUp()
{
    ZrGomapFactory::Create();
    ZrGomapStatusEffects::CreateStatusLock();
}

void ZrGomapModule::ShutDown()
{
    ZrGomapStatusEffects::DestroyStatusLock();
    ZrGomapFactory::Destroy();
}
