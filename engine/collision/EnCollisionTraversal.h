// EnCollisionTraversal: the walk of two scene-graph subtrees that a collision set's pairs start. Wherever both
// current objects carry collision data it chooses the test by their collision modes, reports what it finds to the
// collide callbacks and descends by their propagation modes. The object-pair queries it runs are here too: the two
// objects' volumes (or world bounds) against each other, a volume against a mesh's triangles, and every triangle of
// one mesh against every triangle of another.
#pragma once

#include "engine/collision/EnCollisionData.h"

class EnCollisionTraversal
{
public:
    // A scene graph deeper than this (only a damaged file) is not walked further.
    static constexpr u32 MAX_LEVEL = 512;

    // 1 when a collide callback asked to stop everything, else 0.
    static i32 FindCollisions(f32 fTime, EnCollisionSetEntry& kA, EnCollisionSetEntry& kB);
    // The test the two modes choose; its callback verdict, 0 when nothing was found.
    static i32 FindPair(f32 fTime, EnCollisionSetEntry& kA, EnCollisionSetEntry& kB, EnIntersectionRecord& kRecord,
                        bool& bCollided);
    // 0 when the pair certainly does not meet; may give either object a model volume first.
    static i32 Prefilter(f32 fTime, EnAVObject* pkA, EnAVObject* pkB, u32 uCombined);
    static bool ShouldPropagate(u32 ePropagation, bool bCollided);
    // 1 to stop, else 0.
    static i32 Propagate(f32 fTime, EnCollisionSetEntry& kA, EnCollisionSetEntry& kB, bool bCollided);
};

// Every mesh under the object without collision data gets data of the mode that never propagates.
void EnCollisionCreateMeshCollisionData(EnAVObject* pkObject, u32 eMode);

// The two objects' world volumes moving over the span; an object without a model volume takes its world bound as
// a sphere, and two such objects meet as their bounds do. False when either has no collision data.
bool EnCollisionTestObjectVolumes(f32 fTime, EnAVObject* pkA, EnAVObject* pkB);
bool EnCollisionFindObjectVolumes(f32 fTime, EnAVObject* pkA, EnAVObject* pkB, f32& fContactTime, EnPoint3& kPoint,
                                  bool bWantNormals, EnPoint3& kNormalA, EnPoint3& kNormalB);
// One object's volume against the other's mesh triangles (the mesh is the side of mode USE_OBB or USE_TRI, A
// first), each contact reported by the mesh's data: 1 when a report asked to stop everything, else 0.
i32 EnCollisionFindVolumeTriangles(f32 fTime, EnAVObject* pkA, EnAVObject* pkB, bool bWantNormals,
                                   EnIntersectionRecord& kRecord, bool& bFound);
// Every moving triangle of A against every one of B, reported by A's data; both world vertex arrays must be current.
i32 EnCollisionFindTriangleTriangle(f32 fTime, EnAVObject* pkA, EnAVObject* pkB, bool bWantNormals,
                                    EnIntersectionRecord& kRecord, bool& bFound);
