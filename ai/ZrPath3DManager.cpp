// ZrPath3DManager: the one path manager.
#include "ai/ZrPath3DManager.h"

#include "io/ZrFileObject.h"
#include "io/ZrFileStream.h"
#include "io/ZrFileSystem.h"

ZrPath3DManager* ZrPath3DManager::s_pInstance = nullptr;

bool ZrPath3DManager::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrPath3DManager();
    return s_pInstance != nullptr;
}

void ZrPath3DManager::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

bool ZrPath3DManager::ReplaceNavMesh(const ZrPath& path, const ZrMat3& rotation, const ZrVec3& translation)
{
    ZrFileObject* file = ZrFileSystem::OpenFile(path, ZrFileStream::READ_ONLY);
    if (!file)
        return false;
    ZrFileObject::Destroy(file);
    m_kNavMeshPath = path;
    m_kNavMeshRotation = rotation;
    m_vNavMeshTranslation = translation;
    return true;
}

bool ZrPath3DManager::FindPath(u32, const ZrVec3&, const ZrVec3&, u32, bool, const ZrVec3&, const std::vector<u16>&,
                               std::vector<ZrDropPoint>&) const
{
    // No path finder runs before the navigation mesh's graph is read.
    return false;
}

bool ZrPath3DManager::FindPathReleasingNodes(u32, const ZrVec3&, const ZrVec3&, u32, bool, const ZrVec3&,
                                             const std::vector<u16>&, const std::vector<u16>&,
                                             std::vector<ZrDropPoint>&) const
{
    return false;
}
