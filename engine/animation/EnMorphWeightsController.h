// EnMorphWeightsController: one interpolator per morph target writes the weights stream ("MORPHWEIGHTS") of a mesh
// that carries a morph modifier and marks the modifier for an update. Weights a sequence pushes are collected per
// time and written in one batch when the push of the batch's last index (n - 1 or 0, by its first) arrives.
#pragma once

#include "engine/animation/EnInterpController.h"
#include "engine/main/EnRefArray.h"

#include <vector>

class EnDataStream;
class EnGeomMorpherController;
class EnMesh;
class EnMorphMeshModifier;
class EnStream;

namespace EnClassRecords
{
inline constexpr EnRTTI EnMorphWeightsController{"EnMorphWeightsController", &EnInterpController};
} // namespace EnClassRecords

class EnMorphWeightsController : public EnInterpController
{
    EN_DECLARE_RTTI(EnMorphWeightsController)
    EN_DECLARE_STREAM

public:
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void ProcessClone(EnCloningProcess& kProcess) override;

    EnMorphWeightsController() = default;
    explicit EnMorphWeightsController(u32 uTargets);

    void Update(f32 fTime) override;
    // A mesh whose weights stream has another element count than the targets is refused (no target).
    void SetTarget(EnObjectNET* pkTarget) override;
    void ClearTargetCache() override;
    bool HasRequiredTargetType() const override;

    u16 GetInterpolatorCount() const override { return u16(m_uNumTargets); }
    const char* GetInterpolatorID(u16 uIndex) const override;
    // Names match without regard to case; a null ID matches none.
    u16 GetInterpolatorIndex(const EnFixedString& kID) const override;
    EnInterpolator* GetInterpolator(u16 uIndex) const override;
    void SetInterpolator(EnInterpolator* pkInterpolator, u16 uIndex) override;
    void ResetTimeExtrema() override;
    void GuaranteeTimeRange(f32 fStart, f32 fEnd) override;
    using EnInterpController::UpdateValue;
    // Collects the pushed weight; the batch's last index writes them all.
    bool UpdateValue(f32 fTime, f32 fValue, u16 uIndex) override;
    EnEvaluator* CreatePoseEvaluator(u16 uIndex) override;
    EnInterpolator* CreatePoseInterpolator(u16 uIndex) override;
    void SynchronizePoseInterpolator(EnInterpolator* pkInterpolator, u16 uIndex) override;
    EnBlendInterpolator* CreateBlendInterpolator(u16 uIndex, bool bManagerControlled, f32 fWeightThreshold,
                                                 u8 uArraySize) const override;
    bool InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16 uIndex) const override;

    // The load callback: in files older than 20.3.0.10 every geometry morph controller of a mesh becomes a morph
    // modifier with its target and weights streams, and a weights controller.
    static void ConvertLoadCallback(EnStream& kStream, EnRefArray<EnObject>& kTopObjects);
    // The walk of one object and its subtree.
    // With the loading stream, a mesh converted from partitioned skinned geometry gets its targets by partition.
    static void ConvertGeomMorpherControllers(EnObject* pkObject, const EnStream* pkStream = nullptr);
    static void ConvertGeomMorpherController(EnGeomMorpherController* pkOld, EnMesh* pkMesh,
                                             const EnStream* pkStream = nullptr);

    u32 GetTargetCount() const { return m_uNumTargets; }
    void SetTargetName(u16 uIndex, const EnFixedString& kName);
    EnDataStream* GetWeightsStream() const { return m_pkWeights; }
    EnMorphMeshModifier* GetModifier() const { return m_pkModifier; }

private:
    // The mesh's weights stream and morph modifier; false when either is missing.
    bool FindTargetCache();
    // The current weight of a target from the stream, 0 without it.
    f32 CurrentWeight(u16 uIndex) const;
    // Marks the modifier and waits for the morphing work in flight.
    void BeginWrite();
    void SizeArrays(u32 uTargets);

    std::vector<EnPointer<EnInterpolator>> m_kInterpolators;
    std::vector<EnFixedString> m_kNames;
    u32 m_uNumTargets = 0;
    EnDataStream* m_pkWeights = nullptr;          // the target mesh's, not counted
    EnMorphMeshModifier* m_pkModifier = nullptr;  // the target mesh's, not counted
    f32 m_fLastPushedTime = -3.4028235e38f;
    u16 m_uFlushIndex = INVALID_INDEX;
    std::vector<f32> m_kPushedWeights;
};
