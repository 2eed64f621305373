// EnMeshUpdateProcess: the process's own or a caller's task-group map, and the post-update completion.
#include "engine/mesh/EnMeshUpdateProcess.h"

#include "engine/sluice/EnSluiceTaskGroupMap.h"

EnMeshUpdateProcess::EnMeshUpdateProcess(EnSluiceTaskGroupMap* pkManager)
    : m_pkManager(pkManager), m_bOwnsManager(pkManager == nullptr)
{
}

EnSluiceTaskGroupMap* EnMeshUpdateProcess::GetWorkflowManager()
{
    // Made late: a process that never meets a modifier (and one made before the engine runs) needs none.
    if (!m_pkManager)
        m_pkManager = new EnSluiceTaskGroupMap(MAP_BUCKETS, MAP_PRIORITY, MAP_THRESHOLD);
    return m_pkManager;
}

EnMeshUpdateProcess::~EnMeshUpdateProcess()
{
    if (m_bOwnsManager)
        delete m_pkManager;
}

void EnMeshUpdateProcess::PostUpdate(EnAVObject*)
{
    // Every key has bit 15 set in its complete half, so this matches every group.
    if (m_pkManager)
        m_pkManager->CompleteGroups(SYNC_ANY, SYNC_ANY);
}
