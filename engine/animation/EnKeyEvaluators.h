// The evaluators that play keys through a scratch pad: one per value type over a shared key data object, and the
// transform evaluator over the three channels of a transform data object and a pose value. Each channel's record
// caches one curve segment and is refilled only when the key time leaves it; a channel of one key is posed (a
// constant written once).
#pragma once

#include "engine/animation/EnEvaluator.h"
#include "engine/animation/EnKeyData.h"
#include "engine/animation/EnQuatTransform.h"
#include "engine/animation/EnScratchPad.h"
#include "engine/animation/EnTransformData.h"

#include <cfloat>

namespace EnClassRecords
{
inline constexpr EnRTTI EnTransformEvaluator{"EnTransformEvaluator", &EnKeyBasedEvaluator};
inline constexpr EnRTTI EnQuaternionEvaluator{"EnQuaternionEvaluator", &EnKeyBasedEvaluator};
inline constexpr EnRTTI EnPoint3Evaluator{"EnPoint3Evaluator", &EnKeyBasedEvaluator};
inline constexpr EnRTTI EnFloatEvaluator{"EnFloatEvaluator", &EnKeyBasedEvaluator};
inline constexpr EnRTTI EnColorEvaluator{"EnColorEvaluator", &EnKeyBasedEvaluator};
inline constexpr EnRTTI EnBoolEvaluator{"EnBoolEvaluator", &EnKeyBasedEvaluator};
inline constexpr EnRTTI EnBoolTimelineEvaluator{"EnBoolTimelineEvaluator", &EnBoolEvaluator};
} // namespace EnClassRecords

// The fill data of a keyed record: where its key search resumes and the keys it searches.
struct EnKeyedFillData
{
    u32 m_uiLastIndex = 0;
    u32 m_uiNumKeys = 0;
    const void* m_pvKeys = nullptr;
    u32 m_eType = 0;
    u8 m_ucKeySize = 0;
};
// A bool timeline also remembers the last fill's key and value, so a key passed between two fills is reported.
struct EnTimelineFillData : EnKeyedFillData
{
    u32 m_uiPreviousIndex = 0;
    u8 m_ucPreviousValue = 0;
};

// Euler rotation keys: each axis's cached float segment and the search over its keys; the rotation is rebuilt for
// every new time.
struct EnEulerFillData
{
    f32 m_afStartTime[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    f32 m_afEndTime[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    EnKeyedFillData m_akAxes[3];
    EnFloatCubicSegment m_akSegments[3];
};

// What the keyed evaluators share: a channel's record, its fill and its value from the segment.
namespace EnKeyEvaluation
{
// The segment block of a channel type (the low six bits of its byte) with its key kind.
u32 BlockOf(u8 uType, u32 eKeyType);
// The segment's value at the time as floats (a quaternion w, x, y, z): the record refilled first when the time
// left its interval; false for a channel byte of 0 or a failed fill.
bool UpdateChannel(u8 uType, f32 fTime, EnEvaluatorSPData* pkRecord, f32* pfValue);
// The constant segment of a posed value (inverse duration 0, valid over [0, FLT_MAX]).
void InitConstantSegment(u8 uType, EnEvaluatorSPData* pkRecord, const f32* pfValue, EnPoseBufferHandle kHandle,
                         bool bReferenced);
// A keyed record: its fill data, fill function and flags from the keys.
void InitKeyedRecord(u8 uType, EnEvaluatorSPData* pkRecord, const void* pvKeys, u32 uCount, u32 eKeyType, u8 uSize,
                     EnPoseBufferHandle kHandle, bool bReferenced, bool bTimeline);
} // namespace EnKeyEvaluation

class EnTransformEvaluator : public EnKeyBasedEvaluator
{
    EN_DECLARE_RTTI(EnTransformEvaluator)
    EN_DECLARE_STREAM

public:
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

    EnTransformEvaluator();
    explicit EnTransformEvaluator(const EnQuatTransform& kPoseValue, EnTransformData* pkData = nullptr);

    void Collapse() override;
    bool GetChannelPosedValue(u32 uChannel, void* pvValue) const override;
    bool UpdateChannel(f32 fTime, u32 uChannel, EnEvaluatorSPData* pkRecord, void* pvValue) const override;
    bool GetChannelScratchPadInfo(u32 uChannel, bool bForceAlwaysUpdate, EnAVObjectPalette* pkPalette,
                                  u32& uFillSize, bool& bSharedFillData, u32& uBlock,
                                  EnBSplineBasisData*& pkBasisData) const override;
    bool InitChannelScratchPadData(u32 uChannel, EnEvaluatorSPData* pkRecord, EnBSplineBasisData* pkBasisData,
                                   bool bInitSharedData, EnAVObjectPalette* pkPalette,
                                   EnPoseBufferHandle kHandle) const override;
    void GetActiveTimeRange(f32& fBegin, f32& fEnd) const override;
    void GuaranteeTimeRange(f32 fStart, f32 fEnd) override;
    EnPointer<EnEvaluator> GetSequenceEvaluator(f32 fStart, f32 fEnd) override;

    u16 GetKeyChannelCount() const override { return 3; }
    u32 GetKeyCount(u16 uChannel) const override;
    u32 GetKeyType(u16 uChannel) const override;
    u32 GetKeyContent(u16 uChannel) const override;
    void* GetKeyArray(u16 uChannel) const override;
    u8 GetKeyStride(u16 uChannel) const override;

    EnTransformData* GetTransformData() const { return m_spTransformData; }
    void SetTransformData(EnTransformData* pkData);
    const EnQuatTransform& GetPoseValue() const { return m_kTransformValue; }
    void SetPoseValue(const EnQuatTransform& k)
    {
        m_kTransformValue = k;
        SetEvalChannelTypes();
    }
    // Null keys drop the channel's keys.
    void SetPosKeys(EnPosKey* pkKeys, u32 uCount, u32 eType);
    void SetRotKeys(EnRotKey* pkKeys, u32 uCount, u32 eType);
    void SetScaleKeys(EnFloatKey* pkKeys, u32 uCount, u32 eType);
    // Keys make a channel's byte its type, else a valid pose part its posed type, else 0.
    void SetEvalChannelTypes();

private:
    EnQuatTransform m_kTransformValue;
    EnPointer<EnTransformData> m_spTransformData;
};

// A key-based evaluator of one value: V the value type, TYPE its channel type.
template <class DATA, class KEY, class V, u32 CONTENT, u8 TYPE>
class EnValueEvaluatorOf : public EnKeyBasedEvaluator
{
public:
    void Collapse() override;
    bool GetChannelPosedValue(u32 uChannel, void* pvValue) const override;
    bool UpdateChannel(f32 fTime, u32 uChannel, EnEvaluatorSPData* pkRecord, void* pvValue) const override;
    bool GetChannelScratchPadInfo(u32 uChannel, bool bForceAlwaysUpdate, EnAVObjectPalette* pkPalette,
                                  u32& uFillSize, bool& bSharedFillData, u32& uBlock,
                                  EnBSplineBasisData*& pkBasisData) const override;
    bool InitChannelScratchPadData(u32 uChannel, EnEvaluatorSPData* pkRecord, EnBSplineBasisData* pkBasisData,
                                   bool bInitSharedData, EnAVObjectPalette* pkPalette,
                                   EnPoseBufferHandle kHandle) const override;
    void GuaranteeTimeRange(f32 fStart, f32 fEnd) override
    {
        if (m_spData)
            m_spData->GuaranteeKeys(fStart, fEnd);
    }
    EnPointer<EnEvaluator> GetSequenceEvaluator(f32 fStart, f32 fEnd) override;

    u16 GetKeyChannelCount() const override { return 1; }
    u32 GetKeyCount(u16) const override { return m_spData ? m_spData->GetNumKeys() : 0; }
    u32 GetKeyType(u16) const override { return m_spData ? m_spData->GetKeyType() : 0; }
    u32 GetKeyContent(u16) const override { return CONTENT; }
    void* GetKeyArray(u16) const override { return m_spData ? m_spData->GetKeys() : nullptr; }
    u8 GetKeyStride(u16) const override { return m_spData ? m_spData->GetKeySize() : 0; }

    DATA* GetData() const { return m_spData; }
    void SetData(DATA* pkData)
    {
        m_spData = pkData;
        SetEvalChannelTypes();
    }
    void SetEvalChannelTypes();

protected:
    void LoadData(EnStream& kStream);
    void SaveData(EnStream& kStream);
    bool RegisterData(EnStream& kStream);
    bool EqualData(EnObject* pkOther);
    void CopyData(EnValueEvaluatorOf& k, EnCloningProcess& kProcess);
    virtual bool IsTimeline() const { return false; }

    EnPointer<DATA> m_spData;
};

#define EN_DECLARE_VALUE_EVALUATOR(className, base)                                                               \
    EN_DECLARE_RTTI(className)                                                                                     \
    EN_DECLARE_STREAM                                                                                              \
public:                                                                                                            \
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);                                    \
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

class EnQuaternionEvaluator
    : public EnValueEvaluatorOf<EnRotData, EnRotKey, EnQuaternion, EnAnimationKey::ROTATION_KEY, 5>
{
    EN_DECLARE_VALUE_EVALUATOR(EnQuaternionEvaluator, EnValueEvaluatorOf)
    EnQuaternionEvaluator() = default;
    explicit EnQuaternionEvaluator(EnRotData* pkData) { SetData(pkData); }
    void GetActiveTimeRange(f32& fBegin, f32& fEnd) const override;
};
class EnPoint3Evaluator : public EnValueEvaluatorOf<EnPosData, EnPosKey, EnPoint3, EnAnimationKey::POINT3_KEY, 4>
{
    EN_DECLARE_VALUE_EVALUATOR(EnPoint3Evaluator, EnValueEvaluatorOf)
    EnPoint3Evaluator() = default;
    explicit EnPoint3Evaluator(EnPosData* pkData) { SetData(pkData); }
};
class EnFloatEvaluator : public EnValueEvaluatorOf<EnFloatData, EnFloatKey, f32, EnAnimationKey::FLOAT_KEY, 3>
{
    EN_DECLARE_VALUE_EVALUATOR(EnFloatEvaluator, EnValueEvaluatorOf)
    EnFloatEvaluator() = default;
    explicit EnFloatEvaluator(EnFloatData* pkData) { SetData(pkData); }
};
class EnColorEvaluator : public EnValueEvaluatorOf<EnColorData, EnColorKey, EnColorA, EnAnimationKey::COLOR_KEY, 1>
{
    EN_DECLARE_VALUE_EVALUATOR(EnColorEvaluator, EnValueEvaluatorOf)
    EnColorEvaluator() = default;
    explicit EnColorEvaluator(EnColorData* pkData) { SetData(pkData); }
};
class EnBoolEvaluator : public EnValueEvaluatorOf<EnBoolData, EnBoolKey, f32, EnAnimationKey::BOOL_KEY, 2>
{
    EN_DECLARE_VALUE_EVALUATOR(EnBoolEvaluator, EnValueEvaluatorOf)
    EnBoolEvaluator() = default;
    explicit EnBoolEvaluator(EnBoolData* pkData) { SetData(pkData); }
};
// Reports a key passed between two fills for one update, so a short pulse is never lost.
class EnBoolTimelineEvaluator : public EnBoolEvaluator
{
    EN_DECLARE_RTTI(EnBoolTimelineEvaluator)

public:
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    EnBoolTimelineEvaluator() = default;
    explicit EnBoolTimelineEvaluator(EnBoolData* pkData) : EnBoolEvaluator(pkData) {}

protected:
    bool IsTimeline() const override { return true; }
};

#undef EN_DECLARE_VALUE_EVALUATOR
