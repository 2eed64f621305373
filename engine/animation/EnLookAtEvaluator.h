// EnLookAtEvaluator: the sequence-playback counterpart of the look-at interpolator. It names the object it drives
// and the object it looks at; a scratch pad finds both by name, evaluates the translation, roll and scale
// sub-evaluators through records of their own inside the shared fill data and writes the look-at rotation.
#pragma once

#include "engine/animation/EnEvaluator.h"
#include "engine/main/EnSharedString.h"

class EnLookAtInterpolator;

namespace EnClassRecords
{
inline constexpr EnRTTI EnLookAtEvaluator{"EnLookAtEvaluator", &EnEvaluator};
} // namespace EnClassRecords

class EnLookAtEvaluator : public EnEvaluator
{
    EN_DECLARE_RTTI(EnLookAtEvaluator)
    EN_DECLARE_STREAM

public:
    enum ESub : u32
    {
        SUB_TRANSLATE = 0,
        SUB_ROLL = 1,
        SUB_SCALE = 2,
        SUB_COUNT = 3,
    };

    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    EnLookAtEvaluator();
    // An interpolator's conversion: its sub-interpolators become evaluators (an empty ID tag each); null when one
    // cannot be converted. The driven object is the caller's channel object.
    static EnPointer<EnEvaluator> FromInterpolator(EnLookAtInterpolator* pkInterpolator,
                                                   const EnFixedString& kDrivenName, bool bCollapse);

    void Collapse() override;
    bool GetChannelPosedValue(u32 uChannel, void* pvValue) const override;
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

    u16 GetLookAtFlags() const { return m_uFlags; }
    void SetLookAtFlags(u16 u) { m_uFlags = u; }
    const EnFixedString& GetLookAtObjectName() const { return m_kLookAtObjectName; }
    void SetLookAtObjectName(const EnFixedString& k) { m_kLookAtObjectName = k; }
    const EnFixedString& GetDrivenObjectName() const { return m_kDrivenObjectName; }
    void SetDrivenObjectName(const EnFixedString& k) { m_kDrivenObjectName = k; }
    EnEvaluator* GetSubEvaluator(u32 uSub) const { return uSub < SUB_COUNT ? m_aspSub[uSub] : nullptr; }
    void SetTranslateEvaluator(EnEvaluator* pk);
    void SetRollEvaluator(EnEvaluator* pk) { m_aspSub[SUB_ROLL] = pk; }
    void SetScaleEvaluator(EnEvaluator* pk);
    // Position from the translation sub-evaluator, rotation always, scale from the scale sub-evaluator.
    void SetEvalChannelTypes();

private:
    u16 m_uFlags = 0;
    EnFixedString m_kLookAtObjectName;
    EnFixedString m_kDrivenObjectName;
    EnPointer<EnEvaluator> m_aspSub[SUB_COUNT];
};
