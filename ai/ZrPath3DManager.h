// ZrPath3DManager: the three-dimensional path finder of the club world (path graphs, A*, the k-d tree). Headless it
// holds no graph: it is created and destroyed with the application.
#pragma once

#include "ai/ZrPathGraph.h"
#include "core/ZrMat3.h"
#include "core/ZrPath.h"
#include "platform/ZrTypes.h"
#include "core/ZrVec3.h"

#include <vector>

class ZrPath3DManager
{
public:
    static bool Create();
    static void Destroy();
    static ZrPath3DManager* Get() { return s_pInstance; }

    // Replaces the navigation mesh by the file's, placed with the rotation and translation. Headless the mesh is not
    // read: false when the file cannot be opened, else the file and the placement are kept.
    bool ReplaceNavMesh(const ZrPath& path, const ZrMat3& rotation, const ZrVec3& translation);
    const ZrPath& GetNavMeshPath() const { return m_kNavMeshPath; }
    const ZrMat3& GetNavMeshRotation() const { return m_kNavMeshRotation; }
    const ZrVec3& GetNavMeshTranslation() const { return m_vNavMeshTranslation; }
    // The graph of the loaded navigation mesh; empty (no points) until one is read or built.
    ZrPathGraph& GetPathGraph() { return m_kPathGraph; }

    // Whether a path finder runs over a loaded graph: not before the navigation mesh's graph is read, so the path
    // queries below answer false ("no path finder") until then.
    bool IsInitialised() const { return m_bInitialised; }
    // A path for the owner from the position to the target, written to path; the caller's node list is the
    // owner's (at most its first MAX_RELEASED_NODES count). False without a path finder.
    static constexpr u32 MAX_RELEASED_NODES = 20;
    bool FindPath(u32 owner, const ZrVec3& from, const ZrVec3& to, u32 mode, bool flag, const ZrVec3& second,
                  const std::vector<u16>& nodes, std::vector<ZrDropPoint>& path) const;
    bool FindPathReleasingNodes(u32 owner, const ZrVec3& from, const ZrVec3& to, u32 mode, bool flag,
                                const ZrVec3& second, const std::vector<u16>& nodes,
                                const std::vector<u16>& heldNodes, std::vector<ZrDropPoint>& path) const;

private:
    ZrPath m_kNavMeshPath;
    ZrMat3 m_kNavMeshRotation = ZrMat3::IDENTITY;
    ZrVec3 m_vNavMeshTranslation{0.0f, 0.0f, 0.0f};
    ZrPathGraph m_kPathGraph;
    bool m_bInitialised = false;

    static ZrPath3DManager* s_pInstance;
};
