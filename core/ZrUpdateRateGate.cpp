// ZrUpdateRateGate: the period and the gathered time.
#include "core/ZrUpdateRateGate.h"

#include "core/ZrLogger.h"

ZrUpdateRateGate::ZrUpdateRateGate(f32 updatesPerSecond)
{
    SetRate(updatesPerSecond);
}

void ZrUpdateRateGate::SetRate(f32 updatesPerSecond)
{
    if (!(updatesPerSecond > 0.0f)) {
        ZR_LOG_ERROR("%s", "fUpdatesPerSeconds must be higher than zero\n");
        return;
    }
    m_fPeriod = 1.0f / updatesPerSecond;
}

bool ZrUpdateRateGate::Tick(f32 deltaTime)
{
    m_fAccumulated += deltaTime;
    if (m_fAccumulated < m_fPeriod)
        return false;
    m_fAccumulated -= m_fPeriod;
    return true;
}
