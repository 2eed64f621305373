// ZrSampleKernel: the kernels' tables; 32-bit floats throughout, as the shaders read them.
#include "scene/ZrSampleKernel.h"

#include "core/ZrAllocator.h"

#include <cmath>
#include <numbers>

ZrSampleKernel::ZrSampleKernel(u32 count) : m_uCount(count)
{
    m_pfOffsets = static_cast<f32*>(ZrAllocator::AllocNoFail(sizeof(f32) * 2 * count, alignof(f32)));
    m_pfWeights = static_cast<f32*>(ZrAllocator::AllocNoFail(sizeof(f32) * count, alignof(f32)));
}

ZrSampleKernel::~ZrSampleKernel()
{
    ZrAllocator::Free(m_pfOffsets);
    ZrAllocator::Free(m_pfWeights);
}

void ZrSampleKernel::GetSamples(const f32** offsets, const f32** weights, u32* count)
{
    if (m_bDirty) {
        Compute();
        m_bDirty = false;
    }
    if (offsets)
        *offsets = m_pfOffsets;
    if (weights)
        *weights = m_pfWeights;
    if (count)
        *count = m_uCount;
}

ZrLinearSampleKernel::ZrLinearSampleKernel(u32 radius, u32 textureSize, bool horizontal)
    : ZrSampleKernel(2 * radius + 1), m_uRadius(radius), m_bHorizontal(horizontal), m_uTextureSize(textureSize)
{
}

void ZrLinearSampleKernel::Compute()
{
    for (u32 i = 0; i < m_uCount; ++i) {
        const i32 k = i32(i) - i32(m_uRadius);
        const f32 offset = static_cast<f32>(k) / static_cast<f32>(m_uTextureSize);
        m_pfOffsets[2 * i] = m_bHorizontal ? offset : 0.0f;
        m_pfOffsets[2 * i + 1] = m_bHorizontal ? 0.0f : offset;
        m_pfWeights[i] = Weight(k);
    }
}

ZrGaussianSampleKernel::ZrGaussianSampleKernel(bool horizontal, u32 textureSize, u32 radius, f32 sigma)
    : ZrLinearSampleKernel(radius, textureSize, horizontal), m_fSigma(sigma), m_fTwoSigmaSquared(0.0f),
      m_fNormalisation(1.0f), m_fInverseTwoSigmaSquared(0.0f)
{
    if (!(sigma > 0.0f))
        return;
    m_fTwoSigmaSquared = 2.0f * sigma * sigma;
    m_fNormalisation = 1.0f / std::sqrt(std::numbers::pi_v<f32> * m_fTwoSigmaSquared);
    m_fInverseTwoSigmaSquared = 1.0f / m_fTwoSigmaSquared;
    f32 sum = 0.0f;
    for (i32 k = -i32(radius); k <= i32(radius); ++k)
        sum += Weight(k);
    m_fNormalisation /= sum;
}

f32 ZrGaussianSampleKernel::Weight(i32 k) const
{
    // A deviation that is not positive has no spread: the whole weight stays on the centre, never NaN.
    if (!(m_fSigma > 0.0f))
        return k == 0 ? 1.0f : 0.0f;
    return m_fNormalisation / std::exp(static_cast<f32>(k * k) * m_fInverseTwoSigmaSquared);
}

ZrBoxSampleKernel::ZrBoxSampleKernel(u32 textureWidth, u32 textureHeight)
    : ZrSampleKernel(ROWS * COLUMNS), m_uTextureWidth(textureWidth), m_uTextureHeight(textureHeight)
{
}

void ZrBoxSampleKernel::Compute()
{
    const f32 weight = 1.0f / static_cast<f32>(m_uCount);
    u32 i = 0;
    for (u32 row = 0; row < ROWS; ++row) {
        for (u32 column = 0; column < COLUMNS; ++column, ++i) {
            m_pfOffsets[2 * i] = (static_cast<f32>(column) - (COLUMNS - 1) / 2.0f) / static_cast<f32>(m_uTextureWidth);
            m_pfOffsets[2 * i + 1] = (static_cast<f32>(row) - (ROWS - 1) / 2.0f) / static_cast<f32>(m_uTextureHeight);
            m_pfWeights[i] = weight;
        }
    }
}
