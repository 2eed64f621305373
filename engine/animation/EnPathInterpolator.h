// EnPathInterpolator: moves an object along a point3 key curve by a float key curve of percentages, optionally at
// constant speed (by an arc-length table), facing along the path and banking into its curves.
#pragma once

#include "engine/animation/EnInterpolator.h"
#include "engine/animation/EnKeyData.h"

namespace EnClassRecords
{
inline constexpr EnRTTI EnPathInterpolator{"EnPathInterpolator", &EnKeyBasedInterpolator};
} // namespace EnClassRecords

class EnPathInterpolator : public EnKeyBasedInterpolator
{
    EN_DECLARE_RTTI(EnPathInterpolator)
    EN_DECLARE_STREAM

public:
    using EnInterpolator::Update;
    enum : u16
    {
        FLAG_BUILD_TABLE = 0x0001,
        FLAG_OPEN = 0x0002,
        FLAG_CURVE_NORMAL = 0x0004,
        FLAG_BANK = 0x0008,
        FLAG_CONSTANT_VELOCITY = 0x0010,
        FLAG_FOLLOW = 0x0020,
        FLAG_FLIP = 0x0040,
        FLAG_MASK = 0x007F,
    };

    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void ProcessClone(EnCloningProcess& kProcess) override;
    EnPathInterpolator() = default;
    EnPathInterpolator(EnPosData* pkPath, EnFloatData* pkPercentage) : m_spPathData(pkPath), m_spPctData(pkPercentage)
    {
        ComputeMaxCurvature();
    }
    ~EnPathInterpolator() override { delete[] m_pfPartialLength; }

    bool Update(f32 fTime, EnObjectNET* pkTarget, EnQuatTransform& kValue) override;
    bool IsTransformValueSupported() const override { return true; }
    void GetActiveTimeRange(f32& fBegin, f32& fEnd) const override;
    void GuaranteeTimeRange(f32 fStart, f32 fEnd) override;
    EnPointer<EnInterpolator> GetSequenceInterpolator(f32 fStart, f32 fEnd) override;
    u16 GetKeyChannelCount() const override { return 2; }
    u32 GetKeyCount(u16 uChannel) const override;
    u32 GetKeyType(u16 uChannel) const override;
    u32 GetKeyContent(u16 uChannel) const override;
    void* GetKeyArray(u16 uChannel) const override;
    u8 GetKeyStride(u16 uChannel) const override;
    bool GetChannelPosed(u16) const override { return false; }

    u16 GetFlags() const { return m_uFlags; }
    void SetFlags(u16 u) { m_uFlags = u; }
    void SetBank(i32 iDirection, f32 fMaxAngle) { m_iBankDir = iDirection, m_fMaxBankAngle = fMaxAngle; }
    void SetSmoothing(f32 f) { m_fSmoothing = f; }
    i32 GetBankDirection() const { return m_iBankDir; }
    f32 GetMaxBankAngle() const { return m_fMaxBankAngle; }
    f32 GetSmoothing() const { return m_fSmoothing; }
    u16 GetFollowAxis() const { return m_uFollowAxis; }
    void SetFollowAxis(u16 u) { m_uFollowAxis = u; }
    EnPosData* GetPathData() const { return m_spPathData; }
    EnFloatData* GetPctData() const { return m_spPctData; }
    f32 GetTotalLength() const { return m_fTotalLength; }
    f32 GetMaxCurvature() const { return m_fMaxCurvature; }
    // The cumulative length at each path key, and the total; -1 total without keys.
    void BuildArcLengthTable();
    // The path segment and its parameter for a percentage (wrapped in constant-velocity mode, else clamped).
    void FindSegment(f32 fPct, u32& uIndex, f32& fT);
    // Steps 4 to 6 for a percentage: the position and, when following, the rotation; false without path keys.
    bool PoseAtPercentage(f32 fPct, EnPoint3& kPosition, EnQuaternion& kRotation);
    // Into [0, 1]: 1.25 is 0.25, -0.25 is 0.75.
    static f32 WrapPercentage(f32 fPct);
    // The length of segment i from 0 to t (five-point Gauss-Legendre).
    f32 SegmentLength(u32 uIndex, f32 fT) const;

private:
    void ComputeMaxCurvature();
    EnPoint3 Speed(u32 uIndex, f32 fT) const;
    const EnPosKey* PathKey(u32 i) const;
    EnMatrix3 Frame(u32 uIndex, f32 fT) const;

    u16 m_uFlags = FLAG_BUILD_TABLE | FLAG_OPEN;
    i32 m_iBankDir = 1;
    f32 m_fMaxBankAngle = 0.0f;
    f32 m_fSmoothing = 0.0f;
    u16 m_uFollowAxis = 0;
    EnPointer<EnPosData> m_spPathData;
    EnPointer<EnFloatData> m_spPctData;
    f32* m_pfPartialLength = nullptr;
    u32 m_uPartialCount = 0;
    f32 m_fTotalLength = -1.0f;
    f32 m_fMaxCurvature = 0.0f;
    u32 m_uiLastPctIdx = 0;
    u32 m_uiLastPathIdx = 0;
    EnQuaternion m_kRotation{1.0f, 0.0f, 0.0f, 0.0f};
    EnPoint3 m_kPosition{-FLT_MAX, -FLT_MAX, -FLT_MAX};
};
