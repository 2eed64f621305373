// EnHostDescription: the host processor as the engine sees it (packages, cores, logical processors, counter
// frequency, feature flags), detected once at engine start from the processor's identification leaves.
#pragma once

#include "platform/ZrTypes.h"

// What the detection reads of the machine. The live probe asks the processor and the scheduler; tests give a table
// of leaves and a pin callback.
struct EnHostProbe
{
    // Registers eax, ebx, ecx, edx of one leaf; false (zeros) when the leaf does not exist.
    bool (*m_pfnCpuid)(void* context, u32 leaf, u32 subleaf, u32 registers[4]);
    // Pins the calling thread to the processors of mask; false when refused.
    bool (*m_pfnPin)(void* context, u32 mask);
    void (*m_pfnYield)(void* context);
    void* m_pContext;
    u32 m_uProcessAffinityMask;
    bool m_bHasProcessAffinity;
    u32 m_uSystemProcessorCount;

    // The machine this process runs on.
    static EnHostProbe Live();
};

class EnHostDescription
{
public:
    enum EDetectResult : u32
    {
        DETECT_OK = 0,
        DETECT_NO_IDENTIFICATION = 1,
        DETECT_UNKNOWN_FAMILY = 2,
        DETECT_PIN_FAILED = 3,
    };
    static constexpr u32 COUNT_PIN_FAILED = 8;
    static constexpr u32 DEFAULT_RENDERER_ID = 5;

    // Detects the topology, falls back to the system's processor count on any failure, reads the feature flags
    // (always, from leaf 1) and stores the counter frequency.
    void Build(const EnHostProbe& probe, f32 counterFrequency);

    // Writes packages, cores and logical processors on success only.
    u32 DetectTopology(const EnHostProbe& probe);
    // 0 or COUNT_PIN_FAILED.
    u32 CountProcessors(const EnHostProbe& probe, u32 cacheLevel);

    // Task pool workers for this host: 0 for one core, else cores - 1 + (logical - cores) / 2.
    u32 GetDefaultWorkerCount() const;

    u32 m_uPackages = 1;
    u32 m_uCores = 1;
    u32 m_uLogicalProcessors = 1;
    f32 m_fCounterFrequency = 0.0f;
    bool m_bSSE = false;
    bool m_bMMX = false;
    bool m_bSSE2 = false;
    bool m_bRendererOverride = false;
    u32 m_uRendererId = DEFAULT_RENDERER_ID;
};
