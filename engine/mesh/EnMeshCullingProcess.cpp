// EnMeshCullingProcess: the generic culling routine over the base's plane test, with the task-group map meshes
// submit into and its completion after the pass.
#include "engine/mesh/EnMeshCullingProcess.h"

#include "engine/mesh/EnMeshUpdateProcess.h"
#include "engine/sluice/EnSluiceTaskGroupMap.h"

EnMeshCullingProcess::EnMeshCullingProcess(VisibleArray* pkVisible, EnSluiceTaskGroupMap* pkManager)
    : EnCullingProcess(pkVisible), m_pkManager(pkManager), m_bOwnsManager(pkManager == nullptr)
{
    if (!m_pkManager)
        m_pkManager = new EnSluiceTaskGroupMap(EnMeshUpdateProcess::MAP_BUCKETS, EnMeshUpdateProcess::MAP_PRIORITY,
                                               EnMeshUpdateProcess::MAP_THRESHOLD);
}

EnMeshCullingProcess::~EnMeshCullingProcess()
{
    if (m_bOwnsManager)
        delete m_pkManager;
}

void EnMeshCullingProcess::Process(EnCamera* pkCamera, EnAVObject* pkScene, VisibleArray* pkVisible)
{
    DoCulling(pkCamera, pkScene, pkVisible);
}

void EnMeshCullingProcess::PostProcess()
{
    m_pkManager->CompleteGroups(SYNC_VISIBLE, SYNC_ANY);
}
