// ZrClock: advancing in whole cycles and the clock's reflection.
#include "scene/ZrClock.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

namespace
{
void BuildClock(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_uTotalCycles", &ZrClock::m_uTotalCycles);
    ZrRttiRegisterField(type, "m_fScaleFactor", &ZrClock::m_fScaleFactor);
    ZrRttiRegisterMethod<ZrClock, &ZrClock::GetCycles>(type, "GetCycles");
    ZrRttiRegisterMethod<ZrClock, &ZrClock::GetDeltaSec>(type, "GetDeltaSec");
    ZrRttiRegisterMethod<ZrClock, &ZrClock::GetScaleFactor>(type, "GetScaleFactor");
    ZrRttiRegisterMethod<ZrClock, &ZrClock::SetScaleFactor>(type, "SetScaleFactor");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrClock, "ZrClock", ZrRttiObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrClock, 0, BuildClock)

void ZrClock::Advance(float dt)
{
    if (m_bPaused) {
        m_fDeltaSec = 0.0f;
        return;
    }
    // The product is rounded to a 32-bit float before it becomes cycles: 0.04 s gives 119,999 cycles, not 120,000.
    float seconds = m_fScaleFactor * dt;
    double cycles = static_cast<double>(seconds) * CYCLES_PER_SECOND;
    // A negative step (or scale) would wrap the unsigned total: it adds nothing. NaN fails the test too.
    u64 added = cycles > 0.0 ? static_cast<u64>(cycles) : 0;
    m_uTotalCycles += added;
    m_fDeltaSec = static_cast<float>(static_cast<double>(added) / CYCLES_PER_SECOND);
}

u64 ZrClock::CyclesOf(float seconds)
{
    const double cycles = static_cast<double>(seconds) * CYCLES_PER_SECOND;
    // Past 2^64 cycles (some 194,000 years) the count stays at its largest.
    return !(cycles > 0.0) ? 0 : cycles < 18446744073709549568.0 ? static_cast<u64>(cycles + 0.5) : ~u64(0);
}

void ZrClock::Reset()
{
    m_uTotalCycles = 0;
    m_fDeltaSec = 0.0f;
}
