// EnPoseBlender: mixes the pose buffers of a manager's blended sequences into one result buffer, item by item,
// with 2^24 fixed-point shares that follow the sequences' priorities, weights and ease factors; items of the same
// validity pattern reuse one computed set of shares within a blend.
#pragma once

#include "engine/animation/EnPoseBinding.h"
#include "engine/animation/EnPoseBuffer.h"
#include "engine/main/EnObject.h"

#include <vector>

class EnControllerManager;
class EnControllerSequence;

namespace EnClassRecords
{
inline constexpr EnRTTI EnPoseBlender{"EnPoseBlender", &EnObject};
} // namespace EnClassRecords

class EnPoseBlender : public EnObject
{
    EN_DECLARE_RTTI(EnPoseBlender)

public:
    static constexpr u32 ONE = 1u << 24;           // the fixed-point 1.0 of a share
    static constexpr u32 SHARE_MASK = 0x01FFFFFFu; // bits 0 to 24
    static constexpr u32 EXCLUDED = 0x40000000u;
    static constexpr u32 MAX_SEQUENCES = 32;

    EnPoseBlender() = default;
    // The result buffer follows the binding; the manager is the owner, not counted.
    void Init(EnControllerManager* pkManager, EnPoseBinding* pkBinding);

    // Blends the first uCount sequences (sorted by priority, highest first) at the LOD. One sequence with a share
    // gives its own buffer and itself; several the result buffer and null; none false.
    bool Blend(EnControllerSequence* const* ppkSequences, u32 uCount, u16 usLOD, EnPoseBuffer*& pkResult,
               EnControllerSequence*& pkControlling);

    EnPoseBuffer* GetResultBuffer() const { return m_spResult; }
    EnControllerManager* GetManager() const { return m_pkManager; }

private:
    struct Record
    {
        EnPoseBuffer* m_pkBuffer;
        u32* m_puFlag; // cursor over the buffer's flag words
        bool m_bUsed;
        i32 m_iPriority;
        f32 m_fWeight;
        f32 m_fEase;
        EnControllerSequence* m_pkSequence;
    };
    struct Pattern
    {
        u32 m_uKey;
        u32 m_uMask;
        u32 m_auWords[MAX_SEQUENCES];
    };

    void BuildItemLODs();
    // The shares of one item into the flag words; answers how many sequences the walk examined.
    u32 ComputeItemWeights(u32 uCount);
    void FillResult(const std::vector<u32>& kUsed);

    EnControllerManager* m_pkManager = nullptr;
    EnPointer<EnPoseBinding> m_spBinding;
    EnPointer<EnPoseBuffer> m_spResult;
    std::vector<i16> m_kItemLODs;
    std::vector<Record> m_kRecords;
    std::vector<Pattern> m_kPatterns;
};
