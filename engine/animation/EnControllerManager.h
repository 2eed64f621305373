// EnControllerManager: the time controller that animates one character or object: the sequence data it may play
// on its target subtree, its playing sequences (made, pooled and retired here), their update, the choice of the
// sequences that blend (at most two complete priority levels, the second only while the top one eases in) and the
// blend through one pose binding shared by every pose buffer.
#pragma once

#include "engine/animation/EnControllerSequence.h"
#include "engine/animation/EnMultiTargetPoseHandler.h"
#include "engine/animation/EnPoseBinding.h"
#include "engine/animation/EnPoseBlender.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/main/EnAVObjectPalette.h"
#include "engine/main/EnTimeController.h"

#include <vector>

class EnAVObject;
class EnNode;
class EnSkinningLODController;

namespace EnClassRecords
{
inline constexpr EnRTTI EnControllerManager{"EnControllerManager", &EnTimeController};
} // namespace EnClassRecords

class EnControllerManager : public EnTimeController
{
    EN_DECLARE_RTTI(EnControllerManager)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    static constexpr f32 DATA_FREQUENCY = -1.0f; // ActivateSequence's frequency: the data's own

    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);
    // For the loader and cloning: no target, no binding until Init.
    EnControllerManager() = default;
    EnControllerManager(EnAVObject* pkTarget, bool bCumulative, EnPoseBinding* pkBinding = nullptr,
                        bool bMoveAccumTransform = false);
    ~EnControllerManager() override;

    void Init(EnAVObject* pkTarget, bool bCumulative, EnPoseBinding* pkBinding, bool bMoveAccumTransform);

    bool AddSequenceData(EnSequenceData* pkData);
    EnPointer<EnSequenceData> RemoveSequenceData(EnSequenceData* pkData);
    void RemoveAllSequenceData();
    bool OwnsSequenceData(const EnSequenceData* pkData) const;
    EnSequenceData* GetSequenceDataByName(const char* pcName) const;

    // Null for data the manager does not own or whose "morph:" keys do not match the time-sync sequence's.
    EnControllerSequence* ActivateSequence(EnSequenceData* pkData, i32 iPriority, f32 fWeight, f32 fEaseInTime,
                                           EnControllerSequence* pkTimeSync, f32 fFrequency, f32 fStartTime,
                                           bool bBlendIn, bool bHoldStartFrame);
    EnControllerSequence* ActivateSequence(const char* pcName, i32 iPriority, f32 fWeight, f32 fEaseInTime,
                                           EnControllerSequence* pkTimeSync, f32 fFrequency, f32 fStartTime,
                                           bool bBlendIn, bool bHoldStartFrame);
    bool DeactivateAll(f32 fEaseOutTime);
    EnControllerSequence* BlendFromSequence(EnControllerSequence* pkSource, EnSequenceData* pkDestination,
                                            f32 fDuration, f32 fDestStartTime, i32 iPriority, f32 fSourceWeight,
                                            f32 fDestWeight, EnControllerSequence* pkTimeSync, f32 fDestFrequency);
    EnControllerSequence* MorphFromSequence(EnControllerSequence* pkSource, EnSequenceData* pkDestination,
                                            f32 fDuration, i32 iPriority, f32 fSourceWeight, f32 fDestWeight,
                                            f32 fDestFrequency);
    void RetireInactiveSequences(bool bForce);
    void RetireSequence(EnControllerSequence* pkSequence);

    void SetPoolSizeLimit(u16 uLimit);
    u16 GetPoolSizeLimit() const { return m_usPoolLimit; }
    bool AddToPool(EnControllerSequence* pkSequence);
    EnPointer<EnControllerSequence> TakeFromPool();
    u32 GetPoolCount() const { return u32(m_kPool.size()); }

    void Update(f32 fTime) override;
    bool HasRequiredTargetType() const override;
    // A loaded manager starts on its target once every object of the file is linked.
    void PostLinkObject(EnStream& kStream) override;

    // The first node, parent before children, with a child named after it with " NonAccum".
    static EnNode* FindAccumRoot(EnAVObject* pkObject);
    static EnSkinningLODController* FindSkinningLODController(EnAVObject* pkObject);

    // Init has run: the binding, blender and handler exist (a manager loaded without its target has none).
    bool IsStarted() const { return m_spBinding && m_spBlender && m_spHandler; }
    bool GetCumulativeAnimations() const { return m_bCumulative; }
    EnAVObjectPalette* GetObjectPalette() const { return m_spPalette; }
    EnPoseBinding* GetPoseBinding() const { return m_spBinding; }
    EnPoseBlender* GetPoseBlender() const { return m_spBlender; }
    EnMultiTargetPoseHandler* GetPoseHandler() const { return m_spHandler; }
    u32 GetSequenceDataCount() const { return u32(m_kData.size()); }
    EnSequenceData* GetSequenceDataAt(u32 i) const { return i < m_kData.size() ? m_kData[i].Get() : nullptr; }
    u32 GetActiveCount() const { return u32(m_kActive.size()); }
    EnControllerSequence* GetActiveAt(u32 i) const { return i < m_kActive.size() ? m_kActive[i].Get() : nullptr; }
    u16 GetLargestEvaluatorCount() const { return m_usLargestEvaluators; }
    u16 GetLargestBasisCount() const { return m_usLargestBasisCount; }
    u32 GetLargestScratchPadSize() const { return m_uLargestScratchPad; }
    u32 GetActivationCounter() const { return m_uActivationCounter; }
    void SetActivationCounter(u32 u) { m_uActivationCounter = u; }
    // What the last update applied: the pose buffer (a sequence's own or the blend) and the sequence that drove
    // the root alone (null for a blend); the number of sequences that took part.
    EnPoseBuffer* GetAppliedPose() const { return m_pkAppliedPose; }
    EnControllerSequence* GetAppliedController() const { return m_pkAppliedController; }
    u32 GetAppliedCount() const { return m_uAppliedCount; }

private:
    static bool RanksAbove(const EnControllerSequence& a, const EnControllerSequence& b);

    std::vector<EnPointer<EnSequenceData>> m_kData;
    std::vector<EnPointer<EnControllerSequence>> m_kActive;
    bool m_bCumulative = false;
    bool m_bMoveAccumTransform = false;
    EnPointer<EnAVObjectPalette> m_spPalette;
    EnPointer<EnPoseBinding> m_spBinding;
    EnPointer<EnPoseBlender> m_spBlender;
    EnPointer<EnMultiTargetPoseHandler> m_spHandler;
    EnSkinningLODController* m_pkSkinLOD = nullptr;
    u16 m_usLargestEvaluators = 1;
    u16 m_usLargestBasisCount = 0;
    u32 m_uLargestScratchPad = 4;
    // The sequence data a load names, added when the manager starts on its target after linking.
    std::vector<EnPointer<EnSequenceData>> m_kLoadedData;
    u16 m_usPoolLimit = 0xFFFF;
    std::vector<EnPointer<EnControllerSequence>> m_kPool;
    u32 m_uActivationCounter = 0;
    EnPoseBuffer* m_pkAppliedPose = nullptr;
    EnControllerSequence* m_pkAppliedController = nullptr;
    u32 m_uAppliedCount = 0;
};
