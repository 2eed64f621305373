// ZrPoissonDistribution: Poisson-distributed whole numbers around a mean, drawn from the distribution's own
// generator; the match simulation counts its events with it.
#pragma once

#include "core/ZrRandomizer.h"

class ZrPoissonDistribution
{
public:
    ZrPoissonDistribution() { SetMean(1.0f); }

    // Stores the mean and what the draw needs of it; a negative mean acts as 0, a non-finite one is refused
    // (logged) and acts as 0.
    void SetMean(f32 mean);
    // A non-negative whole number as a float: the product method below a mean of 12, rejection from 12 on.
    f32 Draw();
    // The draw truncated toward zero.
    i32 DrawInt() { return static_cast<i32>(Draw()); }

    f32 GetMean() const { return m_fMean; }
    bool IsLarge() const { return m_bLarge; }

    f32 m_fMean;
    bool m_bLarge;
    f32 m_fSpreadOrThreshold; // large: sqrt(2 mean); small: e^-mean
    f32 m_fLogMean;           // large only
    f32 m_fNormaliser;        // large only: mean ln(mean) - lnGamma(mean + 1)
    ZrRandUint m_kGenerator;
};
