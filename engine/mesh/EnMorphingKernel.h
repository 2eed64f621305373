// EnMorphingKernel: the task-pool kernel that blends one morphed element for a block: the weighted sum of the active
// targets per vertex, written as 32-bit or 16-bit floats and optionally normalised. EnRecomputeNormals: a submesh's
// vertex normals rebuilt from its positions and triangles, on the calling thread.
#pragma once

#include "engine/main/EnSharedString.h"
#include "engine/sluice/EnSluiceTask.h"

class EnMesh;

class EnMorphingKernel : public EnSluiceKernel
{
public:
    // Parameter word: output component size (1 two bytes, 2 four), target component size (4 two, 8 four), normalise.
    static constexpr u32 OUTPUT_16 = 0x1, OUTPUT_32 = 0x2, TARGETS_16 = 0x4, TARGETS_32 = 0x8, NORMALIZE = 0x10;
    // Weights strictly inside this band (and NaN) leave their target out.
    static constexpr f32 ACTIVE_WEIGHT = 0.001f;
    static constexpr u32 MAX_ACTIVE = 32;

    EnMorphingKernel() : EnSluiceKernel("EnMorphingKernel") {}
    // Inputs: targets 0 to n-1, the weights (fixed), the parameter (fixed); one output. A parameter outside the
    // eight variants writes nothing.
    void Execute(const EnSluiceBlock& kBlock) override;
};

// h = half(float(h) + x), truncating as every half written here.
void EnAddToHalf(u16& uHalf, f32 fValue);
// Multiplies by 1 / length (length rounded once); a length of 1e-6 or less, or NaN, gives the zero vector.
void EnNormalizeExactly(f32& fX, f32& fY, f32& fZ);

// False when the position, normal or a present sharing stream cannot be locked. Triangles that cannot be walked
// (no index data nor "POSITION", another primitive type or index format) leave the submesh's normals zero.
bool EnRecomputeNormals(EnMesh* pkMesh, const EnFixedString& kPosition, u16 uPositionIndex,
                        const EnFixedString& kNormal, u16 uNormalIndex, u32 uSubmesh, bool bToolLocks);
