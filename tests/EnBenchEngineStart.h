// EnBenchEngineStart: the engine started once per benchmark process as the game starts it (on the program's
// allocator, after the thread system, with the main library), so that every engine benchmark finds the same engine
// whichever of them runs first.
#pragma once

#include "core/ZrLogger.h"
#include "core/ZrThreadSystem.h"
#include "engine/main/EnMainSDM.h"
#include "engine/main/EnSystem.h"
#include "engine/main/ZrEngineMemoryAdapter.h"

inline void EnBenchStartEngine()
{
    static bool s_bStarted = [] {
        ZrLogger::Create();
        if (!EnIsEngineStarted()) {
            // The engine's workers allocate from their own threads: the game's allocator must hold its locks first,
            // as the game's core start-up makes it.
            if (!ZrThreadSystem::IsRunning())
                ZrThreadSystem::Start();
            // Never destroyed: the engine stays installed past the process's static destructors, which still free
            // engine memory.
            static EnStartupOptions* s_pkOptions = new EnStartupOptions(new ZrEngineMemoryAdapter);
            s_pkOptions->m_bOwnsAllocator = true;
            EnEngineStartup(s_pkOptions);
        }
        return true;
    }();
    (void)s_bStarted;
    // Another benchmark may have dropped the main library's registrations.
    if (!EnMainSDM::IsInitialized())
        EnMainSDM::Init();
}
