// EnPSSMConfiguration: the per-slice arrays and the copy a new generator's configuration starts from.
#include "engine/frame/EnPSSMConfiguration.h"

EnPSSMConfiguration::EnPSSMConfiguration() : m_spTransitionCamera(new EnCamera)
{
    EnPSSMConfiguration::SetSliceCount(DEFAULT_SLICE_COUNT);
}

EnPSSMConfiguration::EnPSSMConfiguration(const EnPSSMConfiguration& k)
    : EnObject(), m_uFlags(k.m_uFlags), m_spTransitionCamera(new EnCamera), m_fLambda(k.m_fLambda),
      m_fTransitionSizeConstant(k.m_fTransitionSizeConstant),
      m_fTransitionSizeMultiplier(k.m_fTransitionSizeMultiplier), m_fNoiseScale(k.m_fNoiseScale)
{
    // A copy is a configuration of its own: not in use by the source's generator.
    m_uFlags = u8(m_uFlags & ~FLAG_IN_USE);
    EnPSSMConfiguration::SetSliceCount(k.m_uSliceCount);
    SetSliceTransitions(k.GetSliceTransitionEnabled());
}

EnPSSMConfiguration::~EnPSSMConfiguration() = default;

void EnPSSMConfiguration::SetSliceCount(u8 uCount)
{
    m_kViewports.assign(uCount, EnRectF{});
    m_kSplits.assign(size_t(uCount) + 1, 0.0f);
    m_kMatrices.assign(size_t(uCount) * 16, 0.0f);
    m_kShaderSplits.assign((size_t(uCount) + 3) / 4 * 4, 0.0f);
    m_kAtlas.assign(size_t(uCount) * 4, 0.0f);
    m_uFlags |= FLAG_SLICES_CHANGED;
    m_uSliceCount = uCount;
}

void EnPSSMConfiguration::SetSliceTransitions(bool b)
{
    SetFlag(FLAG_TRANSITIONS, b);
    if (m_kTransitionMatrix.empty())
        m_kTransitionMatrix.assign(16, 0.0f);
}
