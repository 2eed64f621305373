// The constant evaluators: one fixed value per value type (the transform one a pose of up to three parts), written
// into the pose buffer once at activation; a record only when the sequence forces always-update.
#pragma once

#include "engine/animation/EnEvaluator.h"
#include "engine/animation/EnQuatTransform.h"
#include "engine/main/EnColor.h"
#include "engine/main/EnPoint3.h"
#include "engine/main/EnQuaternion.h"

#include <cfloat>

namespace EnClassRecords
{
inline constexpr EnRTTI EnConstTransformEvaluator{"EnConstTransformEvaluator", &EnEvaluator};
inline constexpr EnRTTI EnConstQuaternionEvaluator{"EnConstQuaternionEvaluator", &EnEvaluator};
inline constexpr EnRTTI EnConstPoint3Evaluator{"EnConstPoint3Evaluator", &EnEvaluator};
inline constexpr EnRTTI EnConstFloatEvaluator{"EnConstFloatEvaluator", &EnEvaluator};
inline constexpr EnRTTI EnConstColorEvaluator{"EnConstColorEvaluator", &EnEvaluator};
inline constexpr EnRTTI EnConstBoolEvaluator{"EnConstBoolEvaluator", &EnEvaluator};
} // namespace EnClassRecords

// What the six share: the channel answers of a value held as W floats (a quaternion w, x, y, z).
class EnConstEvaluatorBase : public EnEvaluator
{
public:
    bool UpdateChannel(f32 fTime, u32 uChannel, EnEvaluatorSPData* pkRecord, void* pvValue) const override;
    bool GetChannelScratchPadInfo(u32 uChannel, bool bForceAlwaysUpdate, EnAVObjectPalette* pkPalette,
                                  u32& uFillSize, bool& bSharedFillData, u32& uBlock,
                                  EnBSplineBasisData*& pkBasisData) const override;
    bool InitChannelScratchPadData(u32 uChannel, EnEvaluatorSPData* pkRecord, EnBSplineBasisData* pkBasisData,
                                   bool bInitSharedData, EnAVObjectPalette* pkPalette,
                                   EnPoseBufferHandle kHandle) const override;
};

class EnConstTransformEvaluator : public EnConstEvaluatorBase
{
    EN_DECLARE_RTTI(EnConstTransformEvaluator)
    EN_DECLARE_STREAM

public:
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    EnConstTransformEvaluator();
    explicit EnConstTransformEvaluator(const EnQuatTransform& kValue);
    bool GetChannelPosedValue(u32 uChannel, void* pvValue) const override;
    const EnQuatTransform& GetValue() const { return m_kTransformValue; }

private:
    void SetEvalChannelTypes();
    EnQuatTransform m_kTransformValue;
};

// A constant of one value: V its type, TYPE its channel type.
template <class V, u8 TYPE>
class EnConstValueEvaluatorOf : public EnConstEvaluatorBase
{
public:
    bool GetChannelPosedValue(u32 uChannel, void* pvValue) const override;
    const V& GetValue() const { return m_kValue; }
    static V Invalid();
    static bool IsValid(const V& k);

protected:
    void SetValue(const V& k);
    void LoadValue(EnStream& kStream);
    void SaveValue(EnStream& kStream) const;
    bool EqualValue(EnObject* pkOther);
    void CopyValue(EnConstValueEvaluatorOf& k, EnCloningProcess& kProcess);

    V m_kValue = Invalid();
};

#define EN_DECLARE_CONST_EVALUATOR(className, valueType, channelType)                                              \
    class className : public EnConstValueEvaluatorOf<valueType, channelType>                                      \
    {                                                                                                              \
        EN_DECLARE_RTTI(className)                                                                                 \
        EN_DECLARE_STREAM                                                                                          \
                                                                                                                   \
    public:                                                                                                        \
        static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);                                \
        EnObject* CreateClone(EnCloningProcess& kProcess) override;                                                \
        className() = default;                                                                                     \
        explicit className(const valueType& k) { SetValue(k); }                                                    \
    };

EN_DECLARE_CONST_EVALUATOR(EnConstQuaternionEvaluator, EnQuaternion, EnEvaluator::EVAL_CHANNEL_ROTATION)
EN_DECLARE_CONST_EVALUATOR(EnConstPoint3Evaluator, EnPoint3, EnEvaluator::EVAL_CHANNEL_POINT3)
EN_DECLARE_CONST_EVALUATOR(EnConstFloatEvaluator, f32, EnEvaluator::EVAL_CHANNEL_FLOAT)
EN_DECLARE_CONST_EVALUATOR(EnConstColorEvaluator, EnColorA, EnEvaluator::EVAL_CHANNEL_COLOR)
// The bool constant is a float holding 0.0 or 1.0.
EN_DECLARE_CONST_EVALUATOR(EnConstBoolEvaluator, f32, EnEvaluator::EVAL_CHANNEL_BOOL)

#undef EN_DECLARE_CONST_EVALUATOR
