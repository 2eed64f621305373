// EnMeshCullingProcess: the generic culling routine over the base's plane test.
#include "engine/mesh/EnMeshCullingProcess.h"

EnMeshCullingProcess::EnMeshCullingProcess(VisibleArray* pkVisible) : EnCullingProcess(pkVisible)
{
}

void EnMeshCullingProcess::Process(EnCamera* pkCamera, EnAVObject* pkScene, VisibleArray* pkVisible)
{
    DoCulling(pkCamera, pkScene, pkVisible);
}
