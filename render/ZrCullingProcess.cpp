// ZrCullingProcess: the exclude-mask test ahead of the frustum test.
#include "render/ZrCullingProcess.h"

#include "engine/main/EnAVObject.h"

ZrCullingProcess::ZrCullingProcess(VisibleArray* visible, u16 excludeMask)
    : EnMeshCullingProcess(visible), m_uExcludeMask(excludeMask)
{
}

void ZrCullingProcess::ProcessObject(EnAVObject* object)
{
    if (!object || (object->GetFlags() & m_uExcludeMask) != 0)
        return;
    EnMeshCullingProcess::ProcessObject(object);
}
