// BuildNormalShareStreams: gives a mesh the normal-sharing streams its morph modifier's normal recomputation reads,
// so that vertices of one submesh with equal position and normal (the seams of a morphed face) share one normal.
#pragma once

#include "platform/ZrTypes.h"
#include "engine/main/EnSharedString.h"

class EnMesh;

// "NORMALSHAREINDEX" holds, per vertex, the first entry of its group in "NORMALSHAREGROUP" (each submesh begins
// with an empty group its lone vertices point at); a group is a count and that many vertex numbers. Vertex numbers
// and entries count from the start of the streams. False, the mesh unchanged, without both streams as three floats.
bool BuildNormalShareStreams(EnMesh* pkMesh, const EnFixedString& kPosition, u32 uPositionIndex,
                             const EnFixedString& kNormal, u32 uNormalIndex);
