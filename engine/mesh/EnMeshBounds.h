// EnMeshBounds: small services several mesh-library classes share: a mesh's model bound from its positions, the
// bounding sphere of an array of points, and the test whether a mesh stream meets a modifier's requirement.
#pragma once

#include "engine/main/EnBound.h"
#include "engine/main/EnSharedString.h"

#include <initializer_list>

class EnMesh;

// Per-axis box centre, then the largest distance; no points give the zero sphere.
void EnComputeBoundFromPoints(EnBound& kBound, u32 uCount, const f32* pfPoints, u32 uStride);
void EnComputeBoundFromHalfPoints(EnBound& kBound, u32 uCount, const u16* puPoints, u32 uStride);
// From the "POSITION" field (F_FLOAT32_3 or F_FLOAT16_3), each submesh's region merged in; any other layout leaves
// the bound as it was.
void EnComputeModelBound(EnMesh* pkMesh, bool bToolLocks);
// The semantic's field exists, the stream has one of the requested CPU write bits (when any is requested) and every
// other requested bit, and its format is one of the list.
bool EnCheckStreamRequirement(const char* pcName, const EnMesh* pkMesh, const EnFixedString& kSemantic, u32 uIndex,
                              std::initializer_list<u32> kFormats, u8 uAccess);
bool EnCheckStreamRequirement(const char* pcName, const EnMesh* pkMesh, const EnFixedString& kSemantic, u32 uIndex,
                              const u32* puFormats, u32 uFormats, u8 uAccess);
