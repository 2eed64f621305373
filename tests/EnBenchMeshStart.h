// EnBenchMeshStart: the engine, its task pool and the mesh library started for a mesh benchmark, and the task pool's
// default worker count as the first start found it.
#pragma once

#include "engine/mesh/EnMeshSDM.h"
#include "engine/sluice/EnSluiceScheduler.h"
#include "tests/EnBenchEngineStart.h"

inline u32 EnBenchStartMeshLibrary()
{
    EnBenchStartEngine();
    if (!EnSluiceIsStarted())
        EnSluiceStartup();
    if (!EnMeshSDM::IsInitialized())
        EnMeshSDM::Init();
    static const u32 s_uDefaultWorkers = EnSluiceScheduler::Get()->GetWorkerCount();
    return s_uDefaultWorkers;
}
