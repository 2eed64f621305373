// The B-spline interpolators: a transform, point3, float or colour value along open uniform cubic B-splines whose
// control points live in a shared EnBSplineData and whose basis is a shared EnBSplineBasisData. A request's time is
// mapped from [start, end] onto the spline's [0, 1]; the compact forms decode 16-bit control points by a per-channel
// offset and half range.
#pragma once

#include "engine/animation/EnBSplineData.h"
#include "engine/animation/EnInterpolator.h"

namespace EnClassRecords
{
inline constexpr EnRTTI EnBSplineTransformInterpolator{"EnBSplineTransformInterpolator", &EnBSplineInterpolator};
inline constexpr EnRTTI EnBSplineCompTransformInterpolator{"EnBSplineCompTransformInterpolator",
                                                           &EnBSplineTransformInterpolator};
inline constexpr EnRTTI EnBSplinePoint3Interpolator{"EnBSplinePoint3Interpolator", &EnBSplineInterpolator};
inline constexpr EnRTTI EnBSplineCompPoint3Interpolator{"EnBSplineCompPoint3Interpolator",
                                                        &EnBSplinePoint3Interpolator};
inline constexpr EnRTTI EnBSplineFloatInterpolator{"EnBSplineFloatInterpolator", &EnBSplineInterpolator};
inline constexpr EnRTTI EnBSplineCompFloatInterpolator{"EnBSplineCompFloatInterpolator", &EnBSplineFloatInterpolator};
inline constexpr EnRTTI EnBSplineColorInterpolator{"EnBSplineColorInterpolator", &EnBSplineInterpolator};
inline constexpr EnRTTI EnBSplineCompColorInterpolator{"EnBSplineCompColorInterpolator", &EnBSplineColorInterpolator};
} // namespace EnClassRecords

class EnBSplineInterpolator : public EnInterpolator
{
    EN_DECLARE_RTTI(EnBSplineInterpolator)
    EN_DECLARE_STREAM

public:
    static constexpr u32 INVALID_HANDLE = EnBSplineData::INVALID_HANDLE;

    void Collapse() override {}
    void GetActiveTimeRange(f32& fBegin, f32& fEnd) const override;
    void GuaranteeTimeRange(f32, f32) override {}
    // B-spline interpolators are not cut into sub-ranges.
    EnPointer<EnInterpolator> GetSequenceInterpolator(f32, f32) override { return nullptr; }
    bool AlwaysUpdate() const override { return false; }

    virtual u16 GetChannelCount() const = 0;
    virtual u32 GetControlPointCount(u16 uChannel) const;
    virtual u32 GetDimension(u16 uChannel) const = 0;
    virtual u32 GetDegree(u16 uChannel) const = 0;
    virtual bool GetChannelPosed(u16 uChannel) const = 0;
    virtual bool UsesCompactControlPoints() const { return false; }
    // Bytes of the channel's control points.
    virtual u32 GetAllocatedSize(u16 uChannel) const;
    virtual u32 GetControlHandle(u16 uChannel) const = 0;
    virtual void SetControlHandle(u32 uHandle, u16 uChannel) = 0;

    EnBSplineData* GetData() const { return m_spData; }
    EnBSplineBasisData* GetBasisData() const { return m_spBasisData; }
    void SetTimeRange(f32 fStart, f32 fEnd) { m_fStartTime = fStart, m_fEndTime = fEnd; }
    f32 GetStartTime() const { return m_fStartTime; }
    f32 GetEndTime() const { return m_fEndTime; }

protected:
    EnBSplineInterpolator() = default;
    EnBSplineInterpolator(EnBSplineData* pkData, EnBSplineBasisData* pkBasisData)
        : m_spData(pkData), m_spBasisData(pkBasisData)
    {
    }
    // The spline parameter of a time: outside the range the nearest end, a range of no length its start.
    f32 ParameterAt(f32 fTime) const;
    // The channel's d values at u; false (values untouched) without points. Compact classes decode theirs.
    virtual bool Sample(u16 uChannel, u32 uHandle, u32 uDimension, f32 fU, f32* pfValues) const;
    void CopyBSplineMembers(EnBSplineInterpolator& k, EnCloningProcess& kProcess);

    f32 m_fStartTime = FLT_MAX;
    f32 m_fEndTime = -FLT_MAX;
    EnPointer<EnBSplineData> m_spData;
    EnPointer<EnBSplineBasisData> m_spBasisData;
};

// The offset and half range of each channel of a compact class (FLT_MAX until set).
template <u32 CHANNELS>
struct EnBSplineCompactScales
{
    f32 Offset(u16 c) const { return c < CHANNELS ? m_afOffset[c] : FLT_MAX; }
    f32 HalfRange(u16 c) const { return c < CHANNELS ? m_afHalfRange[c] : FLT_MAX; }
    void SetOffset(f32 f, u16 c)
    {
        if (c < CHANNELS)
            m_afOffset[c] = f;
    }
    void SetHalfRange(f32 f, u16 c)
    {
        if (c < CHANNELS)
            m_afHalfRange[c] = f;
    }
    bool operator==(const EnBSplineCompactScales& k) const;
    void Load(EnStream& kStream);
    void Save(EnStream& kStream) const;

    f32 m_afOffset[CHANNELS];
    f32 m_afHalfRange[CHANNELS];
    EnBSplineCompactScales()
    {
        for (u32 c = 0; c < CHANNELS; ++c)
            m_afOffset[c] = m_afHalfRange[c] = FLT_MAX;
    }
};

#define EN_DECLARE_BSPLINE_CLASS(className)                                                                        \
    EN_DECLARE_RTTI(className)                                                                                     \
    EN_DECLARE_STREAM                                                                                              \
public:                                                                                                            \
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);                                    \
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

class EnBSplineTransformInterpolator : public EnBSplineInterpolator
{
    EN_DECLARE_BSPLINE_CLASS(EnBSplineTransformInterpolator)

public:
    using EnInterpolator::Update;
    EnBSplineTransformInterpolator() = default;
    EnBSplineTransformInterpolator(EnBSplineData* pkData, EnBSplineBasisData* pkBasisData)
        : EnBSplineInterpolator(pkData, pkBasisData)
    {
    }

    bool Update(f32 fTime, EnObjectNET* pkTarget, EnQuatTransform& kValue) override;
    bool IsTransformValueSupported() const override { return true; }
    u16 GetChannelCount() const override { return 3; }
    u32 GetDimension(u16 uChannel) const override;
    u32 GetDegree(u16 uChannel) const override { return uChannel < 3 ? 3 : 0; }
    bool GetChannelPosed(u16 uChannel) const override;
    u32 GetControlHandle(u16 uChannel) const override;
    void SetControlHandle(u32 uHandle, u16 uChannel) override;

    const EnQuatTransform& GetPoseValue() const { return m_kTransformValue; }
    void SetPoseTranslate(const EnPoint3& k) { m_kTransformValue.SetTranslate(k); }
    void SetPoseRotate(const EnQuaternion& k) { m_kTransformValue.SetRotate(k); }
    void SetPoseScale(f32 f) { m_kTransformValue.SetScale(f); }

protected:
    void CopyTransformMembers(EnBSplineTransformInterpolator& k, EnCloningProcess& kProcess);

    // The pose of channels without points and the cache of the last update.
    EnQuatTransform m_kTransformValue;
    u32 m_kTransCPHandle = INVALID_HANDLE;
    u32 m_kRotCPHandle = INVALID_HANDLE;
    u32 m_kScaleCPHandle = INVALID_HANDLE;
};

class EnBSplineCompTransformInterpolator : public EnBSplineTransformInterpolator
{
    EN_DECLARE_BSPLINE_CLASS(EnBSplineCompTransformInterpolator)

public:
    EnBSplineCompTransformInterpolator() = default;
    EnBSplineCompTransformInterpolator(EnBSplineData* pkData, EnBSplineBasisData* pkBasisData)
        : EnBSplineTransformInterpolator(pkData, pkBasisData)
    {
    }
    bool UsesCompactControlPoints() const override { return true; }
    f32 GetOffset(u16 uChannel) const { return m_kScales.Offset(uChannel); }
    f32 GetHalfRange(u16 uChannel) const { return m_kScales.HalfRange(uChannel); }
    void SetOffset(f32 f, u16 uChannel) { m_kScales.SetOffset(f, uChannel); }
    void SetHalfRange(f32 f, u16 uChannel) { m_kScales.SetHalfRange(f, uChannel); }

protected:
    bool Sample(u16 uChannel, u32 uHandle, u32 uDimension, f32 fU, f32* pfValues) const override;

private:
    EnBSplineCompactScales<3> m_kScales;
};

// One value of D floats along one channel (point3 3, float 1, colour 4); the cache starts at zero.
template <class V, u32 D>
class EnBSplineValueInterpolatorOf : public EnBSplineInterpolator
{
public:
    using EnInterpolator::Update;
    u16 GetChannelCount() const override { return 1; }
    u32 GetDimension(u16 uChannel) const override { return uChannel == 0 ? D : 0; }
    u32 GetDegree(u16 uChannel) const override { return uChannel == 0 ? 3 : 0; }
    bool GetChannelPosed(u16 uChannel) const override { return uChannel == 0 && GetControlPointCount(0) == 0; }
    u32 GetControlHandle(u16 uChannel) const override { return uChannel == 0 ? m_uHandle : INVALID_HANDLE; }
    void SetControlHandle(u32 uHandle, u16 uChannel) override
    {
        if (uChannel == 0)
            m_uHandle = uHandle;
    }
    const V& GetCachedValue() const { return m_kValue; }

protected:
    EnBSplineValueInterpolatorOf() = default;
    EnBSplineValueInterpolatorOf(EnBSplineData* pkData, EnBSplineBasisData* pkBasisData)
        : EnBSplineInterpolator(pkData, pkBasisData)
    {
    }
    // Always true: without points the cache answers.
    bool Evaluate(f32 fTime, V& kOut);
    void LoadValue(EnStream& kStream);
    void SaveValue(EnStream& kStream) const;
    bool EqualValue(const EnBSplineValueInterpolatorOf& k) const;
    void CopyValueMembers(EnBSplineValueInterpolatorOf& k, EnCloningProcess& kProcess);

    V m_kValue{};
    u32 m_uHandle = INVALID_HANDLE;
};

#define EN_DECLARE_BSPLINE_VALUE(className, valueType, dimension, valueQuery)                                     \
    class className : public EnBSplineValueInterpolatorOf<valueType, dimension>                                    \
    {                                                                                                              \
        EN_DECLARE_BSPLINE_CLASS(className)                                                                        \
    public:                                                                                                        \
        using EnInterpolator::Update;                                                                              \
        className() = default;                                                                                     \
        className(EnBSplineData* pkData, EnBSplineBasisData* pkBasisData)                                          \
            : EnBSplineValueInterpolatorOf(pkData, pkBasisData)                                                    \
        {                                                                                                          \
        }                                                                                                          \
        bool Update(f32 fTime, EnObjectNET* pkTarget, valueType& kValue) override;                                 \
        bool valueQuery() const override { return true; }                                                          \
    };

#define EN_DECLARE_BSPLINE_COMPACT_VALUE(className, baseName)                                                      \
    class className : public baseName                                                                              \
    {                                                                                                              \
        EN_DECLARE_BSPLINE_CLASS(className)                                                                        \
    public:                                                                                                        \
        className() = default;                                                                                     \
        className(EnBSplineData* pkData, EnBSplineBasisData* pkBasisData) : baseName(pkData, pkBasisData) {}       \
        bool UsesCompactControlPoints() const override { return true; }                                            \
        f32 GetOffset(u16 uChannel) const { return m_kScales.Offset(uChannel); }                                   \
        f32 GetHalfRange(u16 uChannel) const { return m_kScales.HalfRange(uChannel); }                             \
        void SetOffset(f32 f, u16 uChannel) { m_kScales.SetOffset(f, uChannel); }                                  \
        void SetHalfRange(f32 f, u16 uChannel) { m_kScales.SetHalfRange(f, uChannel); }                            \
                                                                                                                   \
    protected:                                                                                                     \
        bool Sample(u16 uChannel, u32 uHandle, u32 uDimension, f32 fU, f32* pfValues) const override;              \
                                                                                                                   \
    private:                                                                                                       \
        EnBSplineCompactScales<1> m_kScales;                                                                       \
    };

EN_DECLARE_BSPLINE_VALUE(EnBSplinePoint3Interpolator, EnPoint3, 3, IsPoint3ValueSupported)
EN_DECLARE_BSPLINE_VALUE(EnBSplineFloatInterpolator, f32, 1, IsFloatValueSupported)
EN_DECLARE_BSPLINE_VALUE(EnBSplineColorInterpolator, EnColorA, 4, IsColorValueSupported)
EN_DECLARE_BSPLINE_COMPACT_VALUE(EnBSplineCompPoint3Interpolator, EnBSplinePoint3Interpolator)
EN_DECLARE_BSPLINE_COMPACT_VALUE(EnBSplineCompFloatInterpolator, EnBSplineFloatInterpolator)
EN_DECLARE_BSPLINE_COMPACT_VALUE(EnBSplineCompColorInterpolator, EnBSplineColorInterpolator)

#undef EN_DECLARE_BSPLINE_VALUE
#undef EN_DECLARE_BSPLINE_COMPACT_VALUE
#undef EN_DECLARE_BSPLINE_CLASS
