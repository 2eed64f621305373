// ZrPoissonDistribution: the product of uniforms for small means, Lorentzian rejection for large ones, all in
// single precision so that one seed gives one sequence everywhere.
#include "db/ZrPoissonDistribution.h"

#include "core/ZrLogger.h"
#include "core/ZrMath.h"

#include <cmath>

namespace
{
// A mean so large that single precision cannot accept a draw could otherwise reject forever.
constexpr u32 MAX_ATTEMPTS = 100000;
} // namespace

void ZrPoissonDistribution::SetMean(f32 mean)
{
    if (!std::isfinite(mean)) {
        ZR_LOG_ERROR("ZrPoissonDistribution::SetMean: the mean is not a finite number; 0 is used\n");
        mean = 0.0f;
    }
    m_fMean = mean;
    m_bLarge = mean >= 12.0f;
    if (m_bLarge) {
        m_fSpreadOrThreshold = std::sqrt(2.0f * mean);
        m_fLogMean = std::log(mean);
        m_fNormaliser = mean * m_fLogMean - ZrLogGamma(mean + 1.0f);
    } else {
        m_fSpreadOrThreshold = std::exp(-mean);
        m_fLogMean = 0.0f;
        m_fNormaliser = 0.0f;
    }
}

f32 ZrPoissonDistribution::Draw()
{
    if (!m_bLarge) {
        f32 k = 0.0f;
        f32 t = m_kGenerator.GetRandomFloat();
        while (t > m_fSpreadOrThreshold) {
            k = k + 1.0f;
            t = t * m_kGenerator.GetRandomFloat();
        }
        return k;
    }
    for (u32 attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        f32 y = std::tan(3.1415927f * m_kGenerator.GetRandomFloat());
        f32 e = m_fSpreadOrThreshold * y + m_fMean;
        if (e < 0.0f)
            continue;
        e = std::floor(e);
        f32 t = 0.9f * (1.0f + y * y) * std::exp(e * m_fLogMean - ZrLogGamma(e + 1.0f) - m_fNormaliser);
        if (m_kGenerator.GetRandomFloat() <= t)
            return e;
    }
    ZR_LOG_ERROR("ZrPoissonDistribution::Draw: no draw accepted for mean %g; the mean is used\n", m_fMean);
    return std::floor(m_fMean);
}
