// ZrLibraryModule: the module list; dependencies are started and listed before the modules that need them.
#include "core/ZrLibraryModule.h"

#include "core/ZrLogger.h"

namespace
{
// Head is the module started last, so shutdown walks from the head.
ZrLibraryModule* s_pModuleListHead = nullptr;
} // namespace

void ZrLibraryModule::Start(ZrLibraryModule* module)
{
    if (!module || module->m_uState == LIFE_STATE_RUNNING)
        return;
    if (module->m_uState == LIFE_STATE_STARTING) {
        // Linking it a second time would loop the list; the cycle is a programming error.
        ZR_LOG_ERROR("ZrLibraryModule::Start: dependency cycle, the module is already starting\n");
        return;
    }
    module->m_uState = LIFE_STATE_STARTING;
    module->StartDependencies();
    module->m_pNext = s_pModuleListHead;
    s_pModuleListHead = module;
    module->StartUp();
    module->m_uState = LIFE_STATE_RUNNING;
}

void ZrLibraryModule::ShutdownAll()
{
    while (ZrLibraryModule* module = s_pModuleListHead) {
        module->m_uState = LIFE_STATE_STOPPING;
        module->ShutDown();
        s_pModuleListHead = module->m_pNext;
        module->m_pNext = nullptr;
        module->m_uState = LIFE_STATE_STOPPED;
    }
}

ZrLibraryModule* ZrLibraryModule::GetListHead()
{
    return s_pModuleListHead;
}
