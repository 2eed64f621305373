// EnGeomMorpherController: the older morph controller, kept so that older files load and can be converted: it reads
// its morph data and one interpolator and weight per target and answers the binding queries, but never animates.
// EnMultiTargetTransformController: an older controller with no targets and no interpolators that does nothing.
#pragma once

#include "engine/animation/EnInterpController.h"
#include "engine/animation/EnMorphData.h"
#include "engine/main/EnRefArray.h"

#include <vector>

namespace EnClassRecords
{
inline constexpr EnRTTI EnGeomMorpherController{"EnGeomMorpherController", &EnInterpController};
inline constexpr EnRTTI EnMultiTargetTransformController{"EnMultiTargetTransformController", &EnInterpController};
} // namespace EnClassRecords

// The answers of a controller that drives nothing; the concrete classes override what they hold.
class EnInertInterpController : public EnInterpController
{
public:
    void Update(f32) override {}
    u16 GetInterpolatorCount() const override { return 0; }
    const char* GetInterpolatorID(u16) const override { return nullptr; }
    u16 GetInterpolatorIndex(const EnFixedString&) const override { return INVALID_INDEX; }
    EnInterpolator* GetInterpolator(u16) const override { return nullptr; }
    void SetInterpolator(EnInterpolator*, u16) override {}
    void ResetTimeExtrema() override {}
    EnEvaluator* CreatePoseEvaluator(u16) override { return nullptr; }
    EnInterpolator* CreatePoseInterpolator(u16) override { return nullptr; }
    void SynchronizePoseInterpolator(EnInterpolator*, u16) override {}
    EnBlendInterpolator* CreateBlendInterpolator(u16, bool, f32, u8) const override { return nullptr; }
    void GuaranteeTimeRange(f32, f32) override {}
    bool InterpolatorIsCorrectType(EnInterpolator*, u16) const override { return false; }
};

class EnGeomMorpherController : public EnInertInterpController
{
    EN_DECLARE_RTTI(EnGeomMorpherController)
    EN_DECLARE_STREAM

public:
    struct Item
    {
        EnPointer<EnInterpolator> m_spInterpolator;
        f32 m_fWeight = 0.0f;
    };
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);
    // Never copied: the conversion replaces it.
    EnObject* CreateClone(EnCloningProcess&) override { return this; }
    bool HasRequiredTargetType() const override;

    u16 GetInterpolatorCount() const override;
    const char* GetInterpolatorID(u16 uIndex) const override;
    // Target names match without regard to case.
    u16 GetInterpolatorIndex(const EnFixedString& kID) const override;
    EnInterpolator* GetInterpolator(u16 uIndex) const override;
    void SetInterpolator(EnInterpolator* pkInterpolator, u16 uIndex) override;
    void ResetTimeExtrema() override;
    void GuaranteeTimeRange(f32 fStart, f32 fEnd) override;
    bool InterpolatorIsCorrectType(EnInterpolator* pkInterpolator, u16 uIndex) const override;

    EnMorphData* GetMorphData() const { return m_spMorphData; }
    u32 GetItemCount() const { return u32(m_kItems.size()); }
    const Item* GetItem(u32 i) const { return i < m_kItems.size() ? &m_kItems[i] : nullptr; }
    u16 GetMorpherFlags() const { return m_uMorpherFlags; }
    bool GetAlwaysUpdate() const { return m_bAlwaysUpdate; }

private:
    u16 m_uMorpherFlags = 0;
    EnPointer<EnMorphData> m_spMorphData;
    bool m_bAlwaysUpdate = false;
    std::vector<Item> m_kItems;
    // What the load read for the link: the file's version and the interpolator link ids it holds.
    u32 m_uLoadedVersion = 0;
    u32 m_uLoadedLinks = 0;
};

class EnMultiTargetTransformController : public EnInertInterpController
{
    EN_DECLARE_RTTI(EnMultiTargetTransformController)

public:
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    // Files of 20.5.0.0 and older list targets, which are read and dropped.
    void StreamLoad(EnStream& kStream) override;
    // The load callback: in files of 20.5.0.0 and older every such controller leaves its object's chain.
    static void RemoveLoadCallback(EnStream& kStream, EnRefArray<EnObject>& kTopObjects);
    // The walk of one object and its subtree.
    static void RemoveFromScene(EnStream& kStream, EnObject* pkObject);
    void StreamSave(EnStream& kStream) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    bool HasRequiredTargetType() const override;
};
