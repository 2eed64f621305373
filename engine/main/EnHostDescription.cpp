// EnHostDescription: topology from the initial APIC ids seen while the thread is pinned to each processor in turn.
#include "engine/main/EnHostDescription.h"

#include "platform/ZrPlatformEngine.h"
#include "platform/ZrPlatformThread.h"

#include <cstring>

namespace
{
struct Leaf
{
    u32 r[4] = {0, 0, 0, 0};
};

Leaf Query(const EnHostProbe& probe, u32 leaf, u32 subleaf = 0)
{
    Leaf out;
    if (!probe.m_pfnCpuid(probe.m_pContext, leaf, subleaf, out.r))
        std::memset(out.r, 0, sizeof(out.r));
    return out;
}

// 0 for 1, else one more than the index of the highest set bit of n - 1.
u32 Width(u32 n)
{
    if (n <= 1)
        return 0;
    return 32u - static_cast<u32>(__builtin_clz(n - 1));
}

u32 LowBits(u32 width)
{
    return width >= 32 ? ~0u : (1u << width) - 1;
}

bool IsIntel(const Leaf& leaf0)
{
    char vendor[12];
    std::memcpy(vendor, &leaf0.r[1], 4);
    std::memcpy(vendor + 4, &leaf0.r[3], 4);
    std::memcpy(vendor + 8, &leaf0.r[2], 4);
    return std::memcmp(vendor, "GenuineIntel", 12) == 0;
}

bool LiveCpuid(void*, u32 leaf, u32 subleaf, u32 registers[4])
{
    return ZrPlatformCpuid(leaf, subleaf, registers);
}

bool LivePin(void*, u32 mask)
{
    return ZrPlatformSetCurrentThreadAffinityMask(mask);
}

void LiveYield(void*)
{
    ZrPlatformThreadYield();
}
} // namespace

EnHostProbe EnHostProbe::Live()
{
    EnHostProbe probe{LiveCpuid, LivePin, LiveYield, nullptr, 0, false, ZrPlatformGetProcessorCount()};
    probe.m_bHasProcessAffinity = ZrPlatformGetProcessAffinityMask(&probe.m_uProcessAffinityMask);
    return probe;
}

u32 EnHostDescription::CountProcessors(const EnHostProbe& probe, u32)
{
    const Leaf leaf0 = Query(probe, 0);
    const Leaf leaf1 = Query(probe, 1);
    u32 coresPerPackage = 1;
    u32 logicalPerPackage = 1;
    u32 logicalPerCore = 1;
    if (IsIntel(leaf0) && (leaf1.r[3] & (1u << 28))) {
        if (leaf0.r[0] >= 4)
            coresPerPackage = ((Query(probe, 4).r[0] >> 26) & 0x3F) + 1;
        logicalPerPackage = (leaf1.r[1] >> 16) & 0xFF;
        logicalPerCore = logicalPerPackage / coresPerPackage;
        if (logicalPerPackage == 0)
            logicalPerPackage = 1;
        if (logicalPerCore == 0)
            logicalPerCore = 1;
    }
    const u32 packageWidth = Width(logicalPerPackage);
    const u32 threadWidth = Width(logicalPerCore);
    const u32 coreWidth = Width(coresPerPackage);
    const u32 packageMask = ~LowBits(packageWidth);
    const u32 coreMask = LowBits(threadWidth + coreWidth) & ~LowBits(threadWidth);

    const u32 process = probe.m_bHasProcessAffinity ? probe.m_uProcessAffinityMask : 1u;
    u32 cores[32];
    u32 packages[32];
    u32 coreCount = 0;
    u32 packageCount = 0;
    u32 visited = 0;
    for (u32 bit = 0; bit < 32 && (1u << bit) <= process; ++bit) {
        if (!probe.m_pfnPin(probe.m_pContext, 1u << bit))
            return COUNT_PIN_FAILED;
        probe.m_pfnYield(probe.m_pContext);
        const u32 apic = Query(probe, 1).r[1] >> 24;
        const u32 package = apic & packageMask;
        const u32 core = (apic & coreMask) | package;
        ++visited;
        bool seen = false;
        for (u32 i = 0; i < coreCount && !seen; ++i)
            seen = cores[i] == core;
        if (!seen)
            cores[coreCount++] = core;
        seen = false;
        for (u32 i = 0; i < packageCount && !seen; ++i)
            seen = packages[i] == package;
        if (!seen)
            packages[packageCount++] = package;
    }
    probe.m_pfnPin(probe.m_pContext, process);
    probe.m_pfnYield(probe.m_pContext);
    m_uLogicalProcessors = visited;
    m_uCores = coreCount;
    m_uPackages = packageCount;
    return 0;
}

u32 EnHostDescription::DetectTopology(const EnHostProbe& probe)
{
    const Leaf leaf0 = Query(probe, 0);
    const u32 highest = leaf0.r[0];
    if (highest == 0)
        return DETECT_NO_IDENTIFICATION;
    const u32 signature = Query(probe, 1).r[0];
    const u32 family = (signature >> 8) & 0xF;
    const u32 model = (signature >> 4) & 0xF;
    const u32 extendedModel = (signature >> 16) & 0xF;
    const u32 extendedFamily = (signature >> 20) & 0xFF;
    const bool known = extendedFamily == 0 &&
                       (family == 15 || (family == 6 && extendedModel != 0) ||
                        (family == 6 && extendedModel == 0 && (model == 9 || model >= 13)));
    if (!known)
        return DETECT_UNKNOWN_FAMILY;
    u32 cacheLevel = 0;
    if (highest >= 4)
        for (u32 sub = 1; sub <= 6 && (Query(probe, 4, sub).r[0] & 0x1F) != 0; ++sub)
            cacheLevel = sub;
    return CountProcessors(probe, cacheLevel) == COUNT_PIN_FAILED ? DETECT_PIN_FAILED : DETECT_OK;
}

void EnHostDescription::Build(const EnHostProbe& probe, f32 counterFrequency)
{
    m_bSSE = m_bMMX = m_bSSE2 = false;
    if (DetectTopology(probe) != DETECT_OK) {
        m_uPackages = 1;
        m_uCores = m_uLogicalProcessors = probe.m_uSystemProcessorCount == 0 ? 1 : probe.m_uSystemProcessorCount;
    }
    const u32 features = Query(probe, 1).r[3];
    m_bSSE = (features >> 25) & 1;
    m_bMMX = (features >> 23) & 1;
    m_bSSE2 = (features >> 26) & 1;
    m_fCounterFrequency = counterFrequency;
    m_bRendererOverride = false;
    m_uRendererId = DEFAULT_RENDERER_ID;
}

u32 EnHostDescription::GetDefaultWorkerCount() const
{
    if (m_uCores <= 1)
        return 0;
    const u32 extra = m_uLogicalProcessors > m_uCores ? (m_uLogicalProcessors - m_uCores) / 2 : 0;
    return m_uCores - 1 + extra;
}
