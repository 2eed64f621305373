// The B-spline evaluators: the sequence-playback form of the B-spline interpolators. Each animated channel's record
// holds the four control points of its current span (compact points decoded when copied) and the scratch pad's
// copy of the basis; a channel without points plays its pose (transform) or is posed when all its points are equal.
#pragma once

#include "engine/animation/EnBSplineData.h"
#include "engine/animation/EnEvaluator.h"
#include "engine/animation/EnQuatTransform.h"

#include <cfloat>

namespace EnClassRecords
{
inline constexpr EnRTTI EnBSplineTransformEvaluator{"EnBSplineTransformEvaluator", &EnBSplineEvaluator};
inline constexpr EnRTTI EnBSplineCompTransformEvaluator{"EnBSplineCompTransformEvaluator",
                                                        &EnBSplineTransformEvaluator};
inline constexpr EnRTTI EnBSplinePoint3Evaluator{"EnBSplinePoint3Evaluator", &EnBSplineEvaluator};
inline constexpr EnRTTI EnBSplineCompPoint3Evaluator{"EnBSplineCompPoint3Evaluator", &EnBSplinePoint3Evaluator};
inline constexpr EnRTTI EnBSplineFloatEvaluator{"EnBSplineFloatEvaluator", &EnBSplineEvaluator};
inline constexpr EnRTTI EnBSplineCompFloatEvaluator{"EnBSplineCompFloatEvaluator", &EnBSplineFloatEvaluator};
inline constexpr EnRTTI EnBSplineColorEvaluator{"EnBSplineColorEvaluator", &EnBSplineEvaluator};
inline constexpr EnRTTI EnBSplineCompColorEvaluator{"EnBSplineCompColorEvaluator", &EnBSplineColorEvaluator};
} // namespace EnClassRecords

// The fill data of an animated channel's record; the minimum index starts where no span is, so the first fill
// always copies.
struct EnBSplineFillData
{
    static constexpr i32 NO_SPAN = -2147483647;
    u32 m_uiHandle = EnBSplineData::INVALID_HANDLE;
    f32 m_fStartTime = 0.0f;
    f32 m_fInvDeltaTime = 0.0f;
    i32 m_iLastMin = NO_SPAN;
    const EnBSplineData* m_pkData = nullptr;
};
struct EnBSplineCompFillData : EnBSplineFillData
{
    f32 m_fOffset = FLT_MAX;
    f32 m_fHalfRange = FLT_MAX;
};

class EnBSplineEvaluator : public EnEvaluator
{
    EN_DECLARE_RTTI(EnBSplineEvaluator)
    EN_DECLARE_STREAM

public:
    static constexpr u32 INVALID_HANDLE = EnBSplineData::INVALID_HANDLE;

    void Collapse() override {}
    void GetActiveTimeRange(f32& fBegin, f32& fEnd) const override;
    void GuaranteeTimeRange(f32, f32) override {}
    // B-spline evaluators are not cut into sub-ranges.
    EnPointer<EnEvaluator> GetSequenceEvaluator(f32, f32) override { return nullptr; }

    bool UpdateChannel(f32 fTime, u32 uChannel, EnEvaluatorSPData* pkRecord, void* pvValue) const override;
    bool GetChannelScratchPadInfo(u32 uChannel, bool bForceAlwaysUpdate, EnAVObjectPalette* pkPalette,
                                  u32& uFillSize, bool& bSharedFillData, u32& uBlock,
                                  EnBSplineBasisData*& pkBasisData) const override;
    bool InitChannelScratchPadData(u32 uChannel, EnEvaluatorSPData* pkRecord, EnBSplineBasisData* pkBasisData,
                                   bool bInitSharedData, EnAVObjectPalette* pkPalette,
                                   EnPoseBufferHandle kHandle) const override;

    virtual u16 GetChannelCount() const = 0;
    virtual u32 GetDimension(u16 uChannel) const = 0;
    virtual u32 GetDegree(u16 uChannel) const = 0;
    virtual u32 GetControlPointCount(u16 uChannel) const;
    virtual bool UsesCompactControlPoints() const { return false; }
    // Bytes of the channel's control points.
    virtual u32 GetAllocatedSize(u16 uChannel) const;
    virtual u32 GetControlHandle(u16 uChannel) const = 0;
    // Also recomputes the channel bytes.
    virtual void SetControlHandle(u32 uHandle, u16 uChannel) = 0;

    void SetTimeRange(f32 fStart, f32 fEnd) { m_fStartTime = fStart, m_fEndTime = fEnd; }
    void SetData(EnBSplineData* pkData, EnBSplineBasisData* pkBasisData);
    EnBSplineData* GetData() const { return m_spData; }
    EnBSplineBasisData* GetBasisData() const { return m_spBasisData; }
    f32 GetStartTime() const { return m_fStartTime; }
    f32 GetEndTime() const { return m_fEndTime; }
    // Recomputes the channel bytes from the points and poses.
    virtual void SetEvalChannelTypes() = 0;

protected:
    EnBSplineEvaluator() = default;
    EnBSplineEvaluator(EnBSplineData* pkData, EnBSplineBasisData* pkBasisData)
        : m_spData(pkData), m_spBasisData(pkBasisData)
    {
    }
    // The value type of a channel (its byte without the posed bit).
    virtual u8 ChannelValueType(u16 uChannel) const = 0;
    // The channel's offset and half range; false for plain control points.
    virtual bool CompactScale(u16, f32&, f32&) const { return false; }
    void CopyBSplineMembers(EnBSplineEvaluator& k, EnCloningProcess& kProcess);

    f32 m_fStartTime = FLT_MAX;
    f32 m_fEndTime = -FLT_MAX;
    EnPointer<EnBSplineData> m_spData;
    EnPointer<EnBSplineBasisData> m_spBasisData;
};

#define EN_DECLARE_BSPLINE_EVALUATOR(className)                                                                    \
    EN_DECLARE_RTTI(className)                                                                                     \
    EN_DECLARE_STREAM                                                                                              \
public:                                                                                                            \
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);                                    \
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

class EnBSplineTransformEvaluator : public EnBSplineEvaluator
{
    EN_DECLARE_BSPLINE_EVALUATOR(EnBSplineTransformEvaluator)

public:
    EnBSplineTransformEvaluator();
    EnBSplineTransformEvaluator(EnBSplineData* pkData, EnBSplineBasisData* pkBasisData);

    bool GetChannelPosedValue(u32 uChannel, void* pvValue) const override;
    u16 GetChannelCount() const override { return 3; }
    u32 GetDimension(u16 uChannel) const override;
    u32 GetDegree(u16 uChannel) const override { return uChannel < 3 ? 3 : 0; }
    u32 GetControlHandle(u16 uChannel) const override;
    void SetControlHandle(u32 uHandle, u16 uChannel) override;
    void SetEvalChannelTypes() override;

    const EnQuatTransform& GetPoseValue() const { return m_kTransformValue; }
    // The pose replaces the channel's spline when data is present.
    void SetTranslate(const EnPoint3& k);
    void SetRotate(const EnQuaternion& k);
    void SetScale(f32 f);

protected:
    u8 ChannelValueType(u16 uChannel) const override;
    void CopyTransformMembers(EnBSplineTransformEvaluator& k, EnCloningProcess& kProcess);

    EnQuatTransform m_kTransformValue;
    u32 m_kTransCPHandle = INVALID_HANDLE;
    u32 m_kRotCPHandle = INVALID_HANDLE;
    u32 m_kScaleCPHandle = INVALID_HANDLE;
};

// The offsets and half ranges of a compact evaluator's channels (FLT_MAX until set).
template <u32 CHANNELS>
struct EnBSplineEvaluatorScales
{
    f32 m_afOffset[CHANNELS];
    f32 m_afHalfRange[CHANNELS];
    EnBSplineEvaluatorScales()
    {
        for (u32 c = 0; c < CHANNELS; ++c)
            m_afOffset[c] = m_afHalfRange[c] = FLT_MAX;
    }
    f32 Offset(u16 c) const { return c < CHANNELS ? m_afOffset[c] : FLT_MAX; }
    f32 HalfRange(u16 c) const { return c < CHANNELS ? m_afHalfRange[c] : FLT_MAX; }
    bool operator==(const EnBSplineEvaluatorScales& k) const;
    void Load(EnStream& kStream);
    void Save(EnStream& kStream) const;
};

class EnBSplineCompTransformEvaluator : public EnBSplineTransformEvaluator
{
    EN_DECLARE_BSPLINE_EVALUATOR(EnBSplineCompTransformEvaluator)

public:
    EnBSplineCompTransformEvaluator() = default;
    EnBSplineCompTransformEvaluator(EnBSplineData* pkData, EnBSplineBasisData* pkBasisData)
        : EnBSplineTransformEvaluator(pkData, pkBasisData)
    {
    }
    bool UsesCompactControlPoints() const override { return true; }
    f32 GetOffset(u16 uChannel) const { return m_kScales.Offset(uChannel); }
    f32 GetHalfRange(u16 uChannel) const { return m_kScales.HalfRange(uChannel); }
    void SetOffset(f32 f, u16 uChannel);
    void SetHalfRange(f32 f, u16 uChannel);

protected:
    bool CompactScale(u16 uChannel, f32& fOffset, f32& fHalfRange) const override;

private:
    EnBSplineEvaluatorScales<3> m_kScales;
};

// One value of D floats along one channel of the type (point3 4, float 3, colour 1).
template <u8 TYPE, u32 D>
class EnBSplineValueEvaluatorOf : public EnBSplineEvaluator
{
public:
    bool GetChannelPosedValue(u32 uChannel, void* pvValue) const override;
    u16 GetChannelCount() const override { return 1; }
    u32 GetDimension(u16 uChannel) const override { return uChannel == 0 ? D : 0; }
    u32 GetDegree(u16 uChannel) const override { return uChannel == 0 ? 3 : 0; }
    u32 GetControlHandle(u16 uChannel) const override { return uChannel == 0 ? m_uHandle : INVALID_HANDLE; }
    void SetControlHandle(u32 uHandle, u16 uChannel) override
    {
        if (uChannel == 0)
            m_uHandle = uHandle;
        SetEvalChannelTypes();
    }
    // Posed when every control point equals the first exactly.
    void SetEvalChannelTypes() override;

protected:
    EnBSplineValueEvaluatorOf() = default;
    EnBSplineValueEvaluatorOf(EnBSplineData* pkData, EnBSplineBasisData* pkBasisData)
        : EnBSplineEvaluator(pkData, pkBasisData)
    {
    }
    u8 ChannelValueType(u16) const override { return TYPE; }
    void CopyValueMembers(EnBSplineValueEvaluatorOf& k, EnCloningProcess& kProcess);

    u32 m_uHandle = INVALID_HANDLE;
};

#define EN_DECLARE_BSPLINE_VALUE_EVALUATOR(className, type, dimension)                                           \
    class className : public EnBSplineValueEvaluatorOf<type, dimension>                                            \
    {                                                                                                              \
        EN_DECLARE_BSPLINE_EVALUATOR(className)                                                                    \
    public:                                                                                                        \
        className() = default;                                                                                     \
        className(EnBSplineData* pkData, EnBSplineBasisData* pkBasisData)                                          \
            : EnBSplineValueEvaluatorOf(pkData, pkBasisData)                                                       \
        {                                                                                                          \
            SetEvalChannelTypes();                                                                                 \
        }                                                                                                          \
    };

#define EN_DECLARE_BSPLINE_COMPACT_VALUE_EVALUATOR(className, baseName)                                          \
    class className : public baseName                                                                              \
    {                                                                                                              \
        EN_DECLARE_BSPLINE_EVALUATOR(className)                                                                    \
    public:                                                                                                        \
        className() = default;                                                                                     \
        className(EnBSplineData* pkData, EnBSplineBasisData* pkBasisData) : baseName(pkData, pkBasisData)          \
        {                                                                                                          \
            SetEvalChannelTypes();                                                                                 \
        }                                                                                                          \
        bool UsesCompactControlPoints() const override { return true; }                                            \
        f32 GetOffset(u16 uChannel) const { return m_kScales.Offset(uChannel); }                                   \
        f32 GetHalfRange(u16 uChannel) const { return m_kScales.HalfRange(uChannel); }                             \
        void SetOffset(f32 f, u16 uChannel)                                                                        \
        {                                                                                                          \
            if (uChannel == 0)                                                                                     \
                m_kScales.m_afOffset[0] = f;                                                                       \
        }                                                                                                          \
        void SetHalfRange(f32 f, u16 uChannel)                                                                     \
        {                                                                                                          \
            if (uChannel == 0)                                                                                     \
                m_kScales.m_afHalfRange[0] = f;                                                                    \
        }                                                                                                          \
                                                                                                                   \
    protected:                                                                                                     \
        bool CompactScale(u16 uChannel, f32& fOffset, f32& fHalfRange) const override                              \
        {                                                                                                          \
            fOffset = m_kScales.Offset(uChannel), fHalfRange = m_kScales.HalfRange(uChannel);                      \
            return true;                                                                                           \
        }                                                                                                          \
                                                                                                                   \
    private:                                                                                                       \
        EnBSplineEvaluatorScales<1> m_kScales;                                                                     \
    };

EN_DECLARE_BSPLINE_VALUE_EVALUATOR(EnBSplinePoint3Evaluator, EnEvaluator::EVAL_CHANNEL_POINT3, 3)
EN_DECLARE_BSPLINE_VALUE_EVALUATOR(EnBSplineFloatEvaluator, EnEvaluator::EVAL_CHANNEL_FLOAT, 1)
EN_DECLARE_BSPLINE_VALUE_EVALUATOR(EnBSplineColorEvaluator, EnEvaluator::EVAL_CHANNEL_COLOR, 4)
EN_DECLARE_BSPLINE_COMPACT_VALUE_EVALUATOR(EnBSplineCompPoint3Evaluator, EnBSplinePoint3Evaluator)
EN_DECLARE_BSPLINE_COMPACT_VALUE_EVALUATOR(EnBSplineCompFloatEvaluator, EnBSplineFloatEvaluator)
EN_DECLARE_BSPLINE_COMPACT_VALUE_EVALUATOR(EnBSplineCompColorEvaluator, EnBSplineColorEvaluator)

#undef EN_DECLARE_BSPLINE_VALUE_EVALUATOR
#undef EN_DECLARE_BSPLINE_COMPACT_VALUE_EVALUATOR
#undef EN_DECLARE_BSPLINE_EVALUATOR
