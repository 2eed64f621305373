// EnScratchPad: the per-sequence cache between a sequence's evaluators and its pose buffer, in its blocks of
// records and curve segments. Here: its block numbers, the record of one evaluator channel (EnEvaluatorSPData),
// which evaluators fill when a sequence asks them, and the accumulation of root motion: the root's evaluated
// transform becomes an accumulated transform that grows across cycles and its delta since the last step.
#pragma once

#include "engine/animation/EnQuatTransform.h"
#include "engine/main/EnColor.h"
#include "engine/main/EnMatrix3.h"
#include "engine/main/EnObject.h"
#include "engine/main/EnPoint3.h"
#include "engine/main/EnQuaternion.h"

#include <cfloat>
#include <vector>

class EnBSplineBasisData;
class EnControllerSequence;
class EnEvaluator;
class EnPoseBuffer;
class EnSequenceData;
class EnAVObjectPalette;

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

// The curve segments of the blocks: each begins with the record's LOD and the output index (the item within its
// type's array of the pose buffer; 0xFFFF for referenced channels); u = (t - start) * inverse duration.
struct EnSegmentHeader
{
    i16 m_sLOD = 0;
    u16 m_usOutputIndex = 0xFFFF;
};
struct EnColorLinearSegment : EnSegmentHeader
{
    f32 m_fStartTime = 0.0f, m_fInvDeltaTime = 0.0f;
    EnColorA m_kValue0{0.0f, 0.0f, 0.0f, 0.0f}, m_kOutTangent0{0.0f, 0.0f, 0.0f, 0.0f};
};
struct EnColorBSplineSegment : EnSegmentHeader
{
    EnBSplineBasisData* m_pkBasisData = nullptr;
    EnColorA m_akSource[4];
};
struct EnBoolSegment : EnSegmentHeader
{
    f32 m_fValue0 = 0.0f;
};
struct EnFloatCubicSegment : EnSegmentHeader
{
    f32 m_fStartTime = 0.0f, m_fInvDeltaTime = 0.0f;
    f32 m_afCoef[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
struct EnFloatBSplineSegment : EnSegmentHeader
{
    EnBSplineBasisData* m_pkBasisData = nullptr;
    f32 m_afSource[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
struct EnPoint3CubicSegment : EnSegmentHeader
{
    f32 m_fStartTime = 0.0f, m_fInvDeltaTime = 0.0f;
    EnPoint3 m_akCoef[4];
};
struct EnPoint3BSplineSegment : EnSegmentHeader
{
    EnBSplineBasisData* m_pkBasisData = nullptr;
    EnPoint3 m_akSource[4];
};
struct EnRotationSlerpSegment : EnSegmentHeader
{
    f32 m_fStartTime = 0.0f, m_fInvDeltaTime = 0.0f;
    EnQuaternion m_kQuat0, m_kQuat1;
};
struct EnRotationSquadSegment : EnRotationSlerpSegment
{
    EnQuaternion m_kOutQuat0, m_kInQuat1;
};
struct EnRotationBSplineSegment : EnSegmentHeader
{
    EnBSplineBasisData* m_pkBasisData = nullptr;
    EnQuaternion m_akSource[4];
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
    enum EAccumPart : u32
    {
        ACCUM_TRANSLATE = 0,
        ACCUM_ROTATE = 1,
        ACCUM_SCALE = 2,
    };

    // What a sequence of some data needs: records (block 1), basis copies (block 2) and segments by block, and its
    // fill bytes.
    struct BlockCounts
    {
        u32 m_auCounts[SCRATCH_BLOCK_COUNT] = {};
        u32 m_uFillBytes = 0;
        std::vector<EnBSplineBasisData*> m_kBases;
    };
    // The transform evaluator of the accumulation root (named pcAccumName, a shared string or null) is forced.
    static void CountBlocks(const EnSequenceData& kData, const char* pcAccumName, EnAVObjectPalette* pkPalette,
                            BlockCounts& kCounts);
    // The bytes of the one allocation Init lays out for the counts (each block's offset when asked).
    static u32 LayoutSize(const BlockCounts& kCounts, u32* puOffsets = nullptr);
    static u16 ItemSize(u32 uBlock);

    EnScratchPad() { InitItemSizes(); }
    // Lays out the blocks for the sequence's evaluators and initialises their records.
    explicit EnScratchPad(EnControllerSequence* pkSequence);
    ~EnScratchPad() override;

    // For the sequence's data: counts each channel's record, segment and fill data, lays out the blocks (the
    // memory only grows), writes posed values into the sequence's pose buffer and lets the evaluators initialise
    // their records. Expects a shut-down pad (Shutdown is called first otherwise).
    void Init(EnControllerSequence* pkSequence);
    // A later activation: the accumulation and the last update start afresh.
    void Reinit(EnControllerSequence* pkSequence);
    // Refills the segments whose interval left the key time and evaluates every segment fine enough for the LOD
    // into the pose buffer; the same time and LOD again only runs always-update records.
    void Update(f32 fTime, f32 fKeyTime, i16 sLOD, EnPoseBuffer& kBuffer);
    // Releases every record and basis copy; the memory stays for reuse.
    void Shutdown();

    u16 GetBlockCount(u32 uBlock) const { return uBlock < SCRATCH_BLOCK_COUNT ? m_ausBlockCounts[uBlock] : 0; }
    void* GetBlock(u32 uBlock) const { return uBlock < SCRATCH_BLOCK_COUNT ? m_apvBlocks[uBlock] : nullptr; }
    u16 GetBlockItemSize(u32 uBlock) const { return uBlock < SCRATCH_BLOCK_COUNT ? m_ausItemSizes[uBlock] : 0; }
    EnEvaluatorSPData* GetRecord(u32 i) const;
    u32 GetMemoryCapacity() const { return u32(m_kMemory.size() * sizeof(u64)); }
    // The time-by-time segment writes of the last updates (a test's count of evaluations).
    u32 GetEvaluationPassCount() const { return m_uEvaluationPasses; }

    // The evaluator animating the accumulation root and its records for translation, rotation and scale (null for
    // a part it does not animate); the accumulation runs only with an evaluator.
    void SetAccumulation(EnEvaluator* pkEvaluator, EnEvaluatorSPData* pkTranslate, EnEvaluatorSPData* pkRotate,
                         EnEvaluatorSPData* pkScale);
    EnEvaluator* GetAccumEvaluator() const { return m_pkAccumEvaluator; }
    // The displacement of one cycle, from the root at the duration and at 0; the delta items become valid.
    void ComputeStartTransform(f32 fDuration, EnPoseBuffer& kBuffer);
    // After an evaluation: items 0 get the accumulated transform, items 1 its delta since the last step.
    void UpdateAccumulation(f32 fTime, f32 fKeyTime, i16 sLOD, EnPoseBuffer& kBuffer);
    // Each activation accumulates from the identity again.
    void ResetAccumulation();
    // The update the next one compares its time with (an update at the same time adds its delta).
    void SetLastUpdate(f32 fTime, i16 sLOD)
    {
        m_fLastUpdateTime = fTime;
        m_sLastLOD = sLOD;
    }
    f32 GetLastUpdateTime() const { return m_fLastUpdateTime; }
    const EnQuatTransform& GetStartTransform() const { return m_kStartTransform; }
    const EnQuatTransform& GetLastAccumValue() const { return m_kLastAccumValue; }

private:
    void InitItemSizes();
    void EvaluationPass(f32 fKeyTime, i16 sLOD, EnPoseBuffer& kBuffer);

    EnControllerSequence* m_pkSequence = nullptr; // not counted: the sequence owns the pad
    std::vector<u64> m_kMemory;                   // one allocation for all thirteen blocks
    void* m_apvBlocks[SCRATCH_BLOCK_COUNT] = {};
    u16 m_ausBlockCounts[SCRATCH_BLOCK_COUNT] = {};
    u16 m_ausItemSizes[SCRATCH_BLOCK_COUNT] = {};
    u32 m_uEvaluationPasses = 0;
    i16 m_sLastLOD = -2;
    f32 m_fLastUpdateTime = -FLT_MAX;
    EnEvaluator* m_pkAccumEvaluator = nullptr; // not counted: the sequence data holds it
    EnEvaluatorSPData* m_apkAccumRecords[3] = {nullptr, nullptr, nullptr};
    f32 m_fLastAccumTime = -FLT_MAX;
    EnQuatTransform m_kLastAccumValue;
    EnQuatTransform m_kStartTransform;
    EnQuatTransform m_kBaseTransform;
    EnMatrix3 m_kBaseRotation;
};
