// EnScratchPad: the per-sequence cache between a sequence's evaluators and its pose buffer, in its blocks of
// records and curve segments. Here: its block numbers and the record of one evaluator channel (EnEvaluatorSPData),
// which evaluators fill when a sequence asks them.
#pragma once

#include "engine/main/EnObject.h"

#include <cfloat>

class EnEvaluator;

namespace EnClassRecords
{
inline constexpr EnRTTI EnScratchPad{"EnScratchPad", &EnObject};
} // namespace EnClassRecords

// The record of one evaluator channel: its validity interval, the fill function that recomputes its segment for a
// time, and where its fill data and segment lie in the scratch pad's blocks.
class EnEvaluatorSPData
{
public:
    using FillFunction = bool (*)(f32 fTime, EnEvaluatorSPData* pkRecord);
    enum : u8
    {
        FLAG_ALWAYS_UPDATE = 0x01,
        FLAG_STEP = 0x02,  // step keys: refilled at the end time
        FLAG_SQUAD = 0x04, // Bezier and TCB rotation keys
    };

    virtual ~EnEvaluatorSPData() = default;
    bool Contains(f32 fTime) const { return m_fStartTime <= fTime && fTime <= m_fEndTime; }

    EnEvaluator* m_pkEvaluator = nullptr; // not counted
    i16 m_sLOD = 0;
    u8 m_ucChannel = 0;
    u8 m_ucFlags = 0;
    f32 m_fStartTime = FLT_MAX;
    f32 m_fEndTime = -FLT_MAX;
    FillFunction m_pfnFill = nullptr;
    void* m_pvFillData = nullptr;
    void* m_pvSegment = nullptr;
};

class EnScratchPad : public EnObject
{
    EN_DECLARE_RTTI(EnScratchPad)

public:
    // The blocks an evaluator names for a channel's segment (GetChannelScratchPadInfo).
    enum EBlock : u32
    {
        SCRATCH_BLOCK_FILL_DATA = 0,
        SCRATCH_BLOCK_RECORDS = 1,
        SCRATCH_BLOCK_BASIS_DATA = 2,
        SCRATCH_BLOCK_COLOR_LINEAR = 3,
        SCRATCH_BLOCK_COLOR_BSPLINE = 4,
        SCRATCH_BLOCK_BOOL = 5,
        SCRATCH_BLOCK_FLOAT_CUBIC = 6,
        SCRATCH_BLOCK_FLOAT_BSPLINE = 7,
        SCRATCH_BLOCK_POINT3_CUBIC = 8,
        SCRATCH_BLOCK_POINT3_BSPLINE = 9,
        SCRATCH_BLOCK_ROTATION_SLERP = 10,
        SCRATCH_BLOCK_ROTATION_SQUAD = 11,
        SCRATCH_BLOCK_ROTATION_BSPLINE = 12,
        SCRATCH_BLOCK_COUNT = 13,
    };
};
