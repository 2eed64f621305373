// ZrSampleKernel: texture-sample offsets and weights of the post-processing passes: a Gaussian blur along one axis
// and a 2 x 2 box for downscaling. A kernel computes its table on first use; its parameters are fixed for its life.
#pragma once

#include "platform/ZrTypes.h"
#include "rtti/ZrRefObject.h"

class ZrSampleKernel : public ZrRefObject
{
public:
    ~ZrSampleKernel() override;

    // The table, computed when first asked; the arrays belong to the kernel. Offsets hold two floats (x, y) per
    // sample.
    void GetSamples(const f32** offsets, const f32** weights, u32* count);
    u32 GetCount() const { return m_uCount; }

protected:
    explicit ZrSampleKernel(u32 count);
    // Fills the offsets and weights.
    virtual void Compute() = 0;

    u32 m_uCount;
    f32* m_pfOffsets;
    f32* m_pfWeights;
    bool m_bDirty = true;
};

// Samples -r .. r along one axis of a texture, 2r + 1 of them.
class ZrLinearSampleKernel : public ZrSampleKernel
{
public:
    ZrLinearSampleKernel(u32 radius, u32 textureSize, bool horizontal);
    // The weight of the sample k texels from the centre.
    virtual f32 Weight(i32 k) const = 0;

protected:
    void Compute() override;

    u32 m_uRadius;
    bool m_bHorizontal;
    u32 m_uTextureSize;
};

// Weights of a normal distribution of deviation sigma, scaled so that they add up to 1.
class ZrGaussianSampleKernel : public ZrLinearSampleKernel
{
public:
    ZrGaussianSampleKernel(bool horizontal, u32 textureSize, u32 radius, f32 sigma);
    f32 Weight(i32 k) const override;

private:
    f32 m_fSigma;
    f32 m_fTwoSigmaSquared;
    f32 m_fNormalisation;
    f32 m_fInverseTwoSigmaSquared;
};

// The four samples around a texel corner, row by row, each weighing 0.25.
class ZrBoxSampleKernel : public ZrSampleKernel
{
public:
    static constexpr u32 ROWS = 2;
    static constexpr u32 COLUMNS = 2;

    ZrBoxSampleKernel(u32 textureWidth, u32 textureHeight);

protected:
    void Compute() override;

private:
    u32 m_uTextureWidth;
    u32 m_uTextureHeight;
};
