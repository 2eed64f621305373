// EnPathEvaluator: the sequence-playback counterpart of the path interpolator: the same path and percentage curves
// and parameters, evaluated into scratch-pad records (the position, and the rotation when following). Percentages
// wrap into [0, 1] in both modes.
#pragma once

#include "engine/animation/EnEvaluator.h"
#include "engine/animation/EnKeyData.h"

class EnPathInterpolator;

namespace EnClassRecords
{
inline constexpr EnRTTI EnPathEvaluator{"EnPathEvaluator", &EnKeyBasedEvaluator};
} // namespace EnClassRecords

class EnPathEvaluator : public EnKeyBasedEvaluator
{
    EN_DECLARE_RTTI(EnPathEvaluator)
    EN_DECLARE_STREAM

public:
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    EnPathEvaluator();
    EnPathEvaluator(EnPosData* pkPath, EnFloatData* pkPercentage);
    // An interpolator's conversion: the same data, its flags 2 to 6 and parameters; null without both data.
    static EnPointer<EnEvaluator> FromInterpolator(EnPathInterpolator* pkInterpolator);

    bool UpdateChannel(f32 fTime, u32 uChannel, EnEvaluatorSPData* pkRecord, void* pvValue) const override;
    bool GetChannelScratchPadInfo(u32 uChannel, bool bForceAlwaysUpdate, EnAVObjectPalette* pkPalette,
                                  u32& uFillSize, bool& bSharedFillData, u32& uBlock,
                                  EnBSplineBasisData*& pkBasisData) const override;
    bool InitChannelScratchPadData(u32 uChannel, EnEvaluatorSPData* pkRecord, EnBSplineBasisData* pkBasisData,
                                   bool bInitSharedData, EnAVObjectPalette* pkPalette,
                                   EnPoseBufferHandle kHandle) const override;
    void ShutdownChannelScratchPadData(u32 uChannel, EnEvaluatorSPData* pkRecord) const override;
    void GetActiveTimeRange(f32& fBegin, f32& fEnd) const override;
    void GuaranteeTimeRange(f32 fStart, f32 fEnd) override;
    EnPointer<EnEvaluator> GetSequenceEvaluator(f32 fStart, f32 fEnd) override;

    u16 GetKeyChannelCount() const override { return 2; }
    u32 GetKeyCount(u16 uChannel) const override;
    u32 GetKeyType(u16 uChannel) const override;
    u32 GetKeyContent(u16 uChannel) const override;
    void* GetKeyArray(u16 uChannel) const override;
    u8 GetKeyStride(u16 uChannel) const override;

    u16 GetPathFlags() const { return m_uFlags; }
    void SetPathFlags(u16 u)
    {
        m_uFlags = u;
        SetEvalChannelTypes();
    }
    void SetBank(i32 iDirection, f32 fMaxAngle) { m_iBankDir = iDirection, m_fMaxBankAngle = fMaxAngle; }
    void SetSmoothing(f32 f) { m_fSmoothing = f; }
    void SetFollowAxis(u16 u) { m_uFollowAxis = u; }
    u16 GetFollowAxis() const { return m_uFollowAxis; }
    EnPosData* GetPathData() const { return m_spPathData; }
    EnFloatData* GetPctData() const { return m_spPctData; }
    void SetPathData(EnPosData* pk)
    {
        m_spPathData = pk;
        SetEvalChannelTypes();
    }
    void SetPctData(EnFloatData* pk)
    {
        m_spPctData = pk;
        SetEvalChannelTypes();
    }
    // Position with both curves' keys; rotation too when following; never scale.
    void SetEvalChannelTypes();
    // The path interpolator of the same curves and parameters, which does the evaluator's mathematics.
    EnPointer<EnPathInterpolator> MakeMath() const;

private:
    u16 m_uFlags;
    i32 m_iBankDir = 1;
    f32 m_fMaxBankAngle = 0.0f;
    f32 m_fSmoothing = 0.0f;
    u16 m_uFollowAxis = 0;
    EnPointer<EnPosData> m_spPathData;
    EnPointer<EnFloatData> m_spPctData;
};
