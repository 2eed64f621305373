// EnTriangleWalk: the triangles of a mesh as vertex index triples, for every index layout the engine's meshes use
// (lists and strips; no indices, 16-bit or 32-bit). A triangle repeating an index, or naming a vertex past the
// mesh's, is not visited.
#pragma once

#include "platform/ZrTypes.h"

class EnMesh;

class EnTriangleVisitor
{
public:
    virtual ~EnTriangleVisitor() = default;
    // False to stop the walk (when the walk was asked to stop on false).
    virtual bool VisitTriangle(u32 i0, u32 i1, u32 i2) = 0;
    // The number of the triangle being visited within its region (list: entry / 3, strip: first entry).
    u32 m_uTriangleNumber = 0;
};

// One walk of uCount entries: index data of the format (null data: the vertices uBase, uBase + 1, ... in order).
// False for a primitive type or index format that is not walked, or when a visit stopped it; uSkipped counts the
// triangles that named a vertex at or past uVertexCount.
bool EnCollisionForEachTriangle(u32 uPrimitive, u32 uFormat, const u8* puIndices, u32 uStride, u32 uCount,
                                u32 uBase, u32 uVertexCount, EnTriangleVisitor& kVisitor, bool bStopOnFalse,
                                u32& uSkipped);
// Every submesh's region in order, each checked against its stream's size; unless told not to, one warning names
// the triangles skipped for vertices past the mesh's (callers that walk a mesh every step warn only once).
bool EnCollisionForEachMeshTriangle(const EnMesh* pkMesh, EnTriangleVisitor& kVisitor, bool bStopOnFalse,
                                    bool bWarn = true);
