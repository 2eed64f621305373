// The key-based interpolators of one value each (quaternion, point3, float, colour, bool and the bool timeline) and
// the transform interpolator: a pose value that is also the cache of the last evaluation, a shared key data object
// and the last-key search hints.
#pragma once

#include "engine/animation/EnInterpolator.h"
#include "engine/animation/EnKeyData.h"
#include "engine/animation/EnTransformData.h"

namespace EnClassRecords
{
inline constexpr EnRTTI EnTransformInterpolator{"EnTransformInterpolator", &EnKeyBasedInterpolator};
inline constexpr EnRTTI EnQuaternionInterpolator{"EnQuaternionInterpolator", &EnKeyBasedInterpolator};
inline constexpr EnRTTI EnPoint3Interpolator{"EnPoint3Interpolator", &EnKeyBasedInterpolator};
inline constexpr EnRTTI EnFloatInterpolator{"EnFloatInterpolator", &EnKeyBasedInterpolator};
inline constexpr EnRTTI EnColorInterpolator{"EnColorInterpolator", &EnKeyBasedInterpolator};
inline constexpr EnRTTI EnBoolInterpolator{"EnBoolInterpolator", &EnKeyBasedInterpolator};
inline constexpr EnRTTI EnBoolTimelineInterpolator{"EnBoolTimelineInterpolator", &EnBoolInterpolator};
} // namespace EnClassRecords

// The invalid markers: every component -FLT_MAX; a bool byte 2.
inline void EnSetInvalid(EnQuaternion& k) { k = EnQuaternion(-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX); }
inline void EnSetInvalid(EnPoint3& k) { k = EnPoint3(-FLT_MAX, -FLT_MAX, -FLT_MAX); }
inline void EnSetInvalid(EnColorA& k) { k = EnColorA(-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX); }
inline void EnSetInvalid(f32& f) { f = -FLT_MAX; }
inline void EnSetInvalid(u8& u) { u = 2; }
inline bool EnIsValidValue(const EnQuaternion& k)
{
    return !(k.m_fW == -FLT_MAX && k.m_fX == -FLT_MAX && k.m_fY == -FLT_MAX && k.m_fZ == -FLT_MAX);
}
inline bool EnIsValidValue(const EnPoint3& k) { return !(k.m_fX == -FLT_MAX && k.m_fY == -FLT_MAX && k.m_fZ == -FLT_MAX); }
inline bool EnIsValidValue(const EnColorA& k)
{
    return !(k.m_fR == -FLT_MAX && k.m_fG == -FLT_MAX && k.m_fB == -FLT_MAX && k.m_fA == -FLT_MAX);
}
inline bool EnIsValidValue(f32 f) { return f != -FLT_MAX; }
inline bool EnIsValidValue(u8 u) { return u != 2; }

// What the single-value interpolators share, by value type: the stored value V (bool as a byte, 2 invalid).
template <class DATA, class KEY, class V, u32 CONTENT>
class EnValueInterpolatorOf : public EnKeyBasedInterpolator
{
public:
    using EnInterpolator::Update;

    u16 GetKeyChannelCount() const override { return 1; }
    u32 GetKeyCount(u16) const override { return m_spData ? m_spData->GetNumKeys() : 0; }
    u32 GetKeyType(u16) const override { return m_spData ? m_spData->GetKeyType() : 0; }
    u32 GetKeyContent(u16) const override { return CONTENT; }
    void* GetKeyArray(u16) const override { return m_spData ? m_spData->GetKeys() : nullptr; }
    u8 GetKeyStride(u16) const override { return m_spData ? m_spData->GetKeySize() : 0; }
    bool GetChannelPosed(u16) const override { return !m_spData && IsValid(m_kValue); }
    void Collapse() override;
    void GuaranteeTimeRange(f32 fStart, f32 fEnd) override
    {
        if (m_spData)
            m_spData->GuaranteeKeys(fStart, fEnd);
    }
    EnPointer<EnInterpolator> GetSequenceInterpolator(f32 fStart, f32 fEnd) override;

    DATA* GetData() const { return m_spData; }
    void SetData(DATA* pkData)
    {
        m_spData = pkData;
        m_uiLastIdx = 0;
    }
    KEY* GetKeys(u32& uCount, u32& eType, u8& uSize) const
    {
        uCount = GetKeyCount(0), eType = GetKeyType(0), uSize = GetKeyStride(0);
        return static_cast<KEY*>(GetKeyArray(0));
    }
    const V& GetPoseValue() const { return m_kValue; }

    static V Invalid()
    {
        V k;
        EnSetInvalid(k);
        return k;
    }
    static bool IsValid(const V& k) { return EnIsValidValue(k); }

protected:
    // The value at a time into kOut: the cache, else the keys; false (kOut untouched) when it is invalid.
    [[gnu::always_inline]] bool Evaluate(f32 fTime, V& kOut);
    void LoadValue(EnStream& kStream);
    void SaveValue(EnStream& kStream) const;
    bool EqualValue(const EnValueInterpolatorOf& k) const;
    void CopyTo(EnValueInterpolatorOf& k) const;

    V m_kValue = Invalid();
    EnPointer<DATA> m_spData;
    u32 m_uiLastIdx = 0;
};

#define EN_DECLARE_VALUE_INTERPOLATOR(className, base, valueType)                                                 \
    EN_DECLARE_RTTI(className)                                                                                     \
    EN_DECLARE_STREAM                                                                                              \
public:                                                                                                            \
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);                                    \
    EnObject* CreateClone(EnCloningProcess& kProcess) override;                                                    \
    bool Update(f32 fTime, EnObjectNET* pkTarget, valueType& kValue) override;                                     \
    using base::Update;

class EnQuaternionInterpolator
    : public EnValueInterpolatorOf<EnRotData, EnRotKey, EnQuaternion, EnAnimationKey::ROTATION_KEY>
{
    EN_DECLARE_VALUE_INTERPOLATOR(EnQuaternionInterpolator, EnValueInterpolatorOf, EnQuaternion)
    bool IsQuaternionValueSupported() const override { return true; }
    void GetActiveTimeRange(f32& fBegin, f32& fEnd) const override;
    EnQuaternionInterpolator() = default;
    explicit EnQuaternionInterpolator(const EnQuaternion& k) { m_kValue = k; }
};

class EnPoint3Interpolator : public EnValueInterpolatorOf<EnPosData, EnPosKey, EnPoint3, EnAnimationKey::POINT3_KEY>
{
    EN_DECLARE_VALUE_INTERPOLATOR(EnPoint3Interpolator, EnValueInterpolatorOf, EnPoint3)
    bool IsPoint3ValueSupported() const override { return true; }
    EnPoint3Interpolator() = default;
    explicit EnPoint3Interpolator(const EnPoint3& k) { m_kValue = k; }
    void SetPoseValue(const EnPoint3& k) { m_spData = nullptr, m_kValue = k; }
};

class EnFloatInterpolator : public EnValueInterpolatorOf<EnFloatData, EnFloatKey, f32, EnAnimationKey::FLOAT_KEY>
{
    EN_DECLARE_VALUE_INTERPOLATOR(EnFloatInterpolator, EnValueInterpolatorOf, f32)
    bool IsFloatValueSupported() const override { return true; }
    EnFloatInterpolator() = default;
    explicit EnFloatInterpolator(f32 f) { m_kValue = f; }
    explicit EnFloatInterpolator(EnFloatData* pkData) { m_spData = pkData; }
    void SetPoseValue(f32 f) { m_spData = nullptr, m_kValue = f; }
};

class EnColorInterpolator : public EnValueInterpolatorOf<EnColorData, EnColorKey, EnColorA, EnAnimationKey::COLOR_KEY>
{
    EN_DECLARE_VALUE_INTERPOLATOR(EnColorInterpolator, EnValueInterpolatorOf, EnColorA)
    bool IsColorValueSupported() const override { return true; }
    EnColorInterpolator() = default;
    explicit EnColorInterpolator(const EnColorA& k) { m_kValue = k; }
    void SetPoseValue(const EnColorA& k) { m_spData = nullptr, m_kValue = k; }
};

class EnBoolInterpolator : public EnValueInterpolatorOf<EnBoolData, EnBoolKey, u8, EnAnimationKey::BOOL_KEY>
{
    EN_DECLARE_VALUE_INTERPOLATOR(EnBoolInterpolator, EnValueInterpolatorOf, bool)
    bool IsBoolValueSupported() const override { return true; }
    EnBoolInterpolator() = default;
    explicit EnBoolInterpolator(bool b) { m_kValue = b ? 1 : 0; }
    explicit EnBoolInterpolator(EnBoolData* pkData) { m_spData = pkData; }
    void SetPoseValue(bool b) { m_spData = nullptr, m_kValue = b ? 1 : 0; }
};

// A bool interpolator that reports once a key passed between two updates, so a short pulse is never lost.
class EnBoolTimelineInterpolator : public EnBoolInterpolator
{
    EN_DECLARE_RTTI(EnBoolTimelineInterpolator)

public:
    using EnBoolInterpolator::Update;
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    bool Update(f32 fTime, EnObjectNET* pkTarget, bool& bValue) override;
    EnBoolTimelineInterpolator() = default;
    explicit EnBoolTimelineInterpolator(EnBoolData* pkData) : EnBoolInterpolator(pkData) {}

private:
    u32 m_uiPreviousIdx = 0;
    u8 m_bPreviousValue = 0;
};

#undef EN_DECLARE_VALUE_INTERPOLATOR

class EnTransformInterpolator : public EnKeyBasedInterpolator
{
    EN_DECLARE_RTTI(EnTransformInterpolator)
    EN_DECLARE_STREAM

public:
    using EnInterpolator::Update;
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

    EnTransformInterpolator() = default;
    explicit EnTransformInterpolator(const EnQuatTransform& k) : m_kTransformValue(k) {}

    bool Update(f32 fTime, EnObjectNET* pkTarget, EnQuatTransform& kValue) override;
    bool IsTransformValueSupported() const override { return true; }
    void Collapse() override;
    void GetActiveTimeRange(f32& fBegin, f32& fEnd) const override;
    void GuaranteeTimeRange(f32 fStart, f32 fEnd) override;
    EnPointer<EnInterpolator> GetSequenceInterpolator(f32 fStart, f32 fEnd) override;
    u16 GetKeyChannelCount() const override { return 3; }
    u32 GetKeyCount(u16 uChannel) const override;
    u32 GetKeyType(u16 uChannel) const override;
    u32 GetKeyContent(u16 uChannel) const override;
    void* GetKeyArray(u16 uChannel) const override;
    u8 GetKeyStride(u16 uChannel) const override;
    bool GetChannelPosed(u16 uChannel) const override;

    EnTransformData* GetTransformData() const { return m_spTransformData; }
    void SetTransformData(EnTransformData* pkData);
    EnPosKey* GetPosData(u32& uCount, u32& eType, u8& uSize) const;
    const EnQuatTransform& GetPoseValue() const { return m_kTransformValue; }
    // Each valid part becomes the pose and drops that channel's keys; invalid parts change nothing.
    void SetPoseValue(const EnQuatTransform& k);

    // A pose value and its keys compared and listed alike by the interpolator and the transform evaluator.
    static bool AreTransformsEqual(const EnQuatTransform& a, EnTransformData* pkA, const EnQuatTransform& b,
                                   EnTransformData* pkB);
    static void AppendTransformViewerStrings(EnViewerStringArray* pkStrings, const EnQuatTransform& k,
                                             EnTransformData* pkData);

private:
    EnQuatTransform m_kTransformValue;
    EnPointer<EnTransformData> m_spTransformData;
    u32 m_uiLastTransIdx = 0;
    u32 m_uiLastRotIdx = 0;
    u32 m_uiLastScaleIdx = 0;
};
