// EnSkinningKernels: the bone matrix (three rows of four floats) and the task-pool kernels of skinning: the
// bone-matrix kernel, and the five families of vertex kernels whose loop is chosen once per block by the layout
// key the skinning modifier computes when it attaches; the float-to-half rule they write with.
#pragma once

#include "engine/main/EnPoint3.h"
#include "engine/main/EnTransform.h"
#include "engine/sluice/EnSluiceTask.h"

// A point p maps to M·(p, 1); the constant fourth row is not stored.
struct EnBoneMatrix
{
    f32 m_afRow[3][4];

    static EnBoneMatrix FromTransform(const EnTransform& k);
    static EnBoneMatrix Identity();
    EnBoneMatrix Scale(f32 fWeight) const;
    void Add(const EnBoneMatrix& k);
    // Each row's three-term sum is rounded before the translation is added.
    EnPoint3 TransformPoint(const EnPoint3& p) const;
    bool operator==(const EnBoneMatrix& k) const;
};
static_assert(sizeof(EnBoneMatrix) == 48, "a bone matrix is twelve floats");
static_assert(sizeof(EnTransform) == 52, "a transform is thirteen floats");

// The bone-matrix task's fixed input: the transform put before every bone's chain, and the software flag.
struct EnBoneMatrixFixedInput
{
    EnTransform m_kTransform;
    u8 m_uSoftware = 0;
};

// Magnitudes of at least 2^-14 keep sign and exponent with the mantissa truncated; smaller ones give +0; 65,536 and
// more (infinities and NaNs too) saturate to the largest half of their sign.
u16 EnFloatToHalf(f32 f);

// Layout key fields (see BuildKernelKey of the skinning modifier).
struct EnSkinningKernelKey
{
    static constexpr u32 WEIGHTS_3 = 0x1, WEIGHTS_4 = 0x2;
    static constexpr u32 INDEX_8 = 0x4, INDEX_16 = 0x8;
    static constexpr u32 WEIGHT_16 = 0x10, WEIGHT_32 = 0x20;
    static constexpr u32 POSITION_16 = 0x80, POSITION_32 = 0x100, POSITION_OTHER = 0x40;
    static constexpr u32 NORMAL_16 = 0x400, NORMAL_32 = 0x800, NORMAL_OTHER = 0x200;
    static constexpr u32 POSITION_MASK = 0x1C0, NORMAL_MASK = 0xE00, BLEND_MASK = 0x3F;
};

class EnCalculateBoneMatricesKernel : public EnSluiceKernel
{
public:
    EnCalculateBoneMatricesKernel() : EnSluiceKernel("EnCalculateBoneMatricesKernel") {}
    // Input 0 the fixed input, 1 the bones' world-transform pointers, 2 the skin-to-bone transforms; output 0 the
    // matrices: (F · W) · S for each bone of the block.
    void Execute(const EnSluiceBlock& kBlock) override;
};

// The vertex kernels. Inputs: key, bone matrices, weights, indices, bind-pose position, then (PN, PNBT) the bind-pose
// normal, binormal and tangent; outputs: position, then normal, binormal and tangent. Streams are tightly packed.
class EnSkinningKernel : public EnSluiceKernel
{
public:
    enum EFamily : u32
    {
        FAMILY_P,
        FAMILY_PN16,
        FAMILY_PN32,
        FAMILY_PNBT16,
        FAMILY_PNBT32,
        FAMILY_COUNT,
    };
    // The twelve keys each family runs.
    static constexpr u32 KEYS_PER_FAMILY = 12;
    static const u32* GetKeys(EFamily eFamily);
    static EnSkinningKernel* Create(EFamily eFamily);
    // Whether the family has a loop for the key (the positions-only family ignores the normal field).
    static bool Accepts(EFamily eFamily, u32 uKey);

    void Execute(const EnSluiceBlock& kBlock) override;
    EFamily GetFamily() const { return m_eFamily; }

protected:
    EnSkinningKernel(const char* pcName, EFamily eFamily) : EnSluiceKernel(pcName), m_eFamily(eFamily) {}

private:
    EFamily m_eFamily;
};

class EnSkinningKernelP : public EnSkinningKernel
{
public:
    EnSkinningKernelP() : EnSkinningKernel("EnSkinningKernelP", FAMILY_P) {}
};
class EnSkinningKernelPN16 : public EnSkinningKernel
{
public:
    EnSkinningKernelPN16() : EnSkinningKernel("EnSkinningKernelPN16", FAMILY_PN16) {}
};
class EnSkinningKernelPN32 : public EnSkinningKernel
{
public:
    EnSkinningKernelPN32() : EnSkinningKernel("EnSkinningKernelPN32", FAMILY_PN32) {}
};
class EnSkinningKernelPNBT16 : public EnSkinningKernel
{
public:
    EnSkinningKernelPNBT16() : EnSkinningKernel("EnSkinningKernelPNBT16", FAMILY_PNBT16) {}
};
class EnSkinningKernelPNBT32 : public EnSkinningKernel
{
public:
    EnSkinningKernelPNBT32() : EnSkinningKernel("EnSkinningKernelPNBT32", FAMILY_PNBT32) {}
};
