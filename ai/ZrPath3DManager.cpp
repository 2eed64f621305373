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
