// EnBSplineData: one pool of open uniform cubic B-spline control points shared by B-spline channels, as floats or
// compact 16-bit values scaled by a channel's offset and half range. EnBSplineBasisData: the control-point count of
// the channels using it and the cached basis of the last parameter.
#pragma once

#include "engine/main/EnObject.h"

namespace EnClassRecords
{
inline constexpr EnRTTI EnBSplineData{"EnBSplineData", &EnObject};
inline constexpr EnRTTI EnBSplineBasisData{"EnBSplineBasisData", &EnObject};
} // namespace EnClassRecords

class EnBSplineBasis
{
public:
    // Fills the four basis values for u; answers the cached indices when u is the last parameter.
    void Compute(f32 fU, i32& iMin, i32& iMax);
    f32 GetValue(u32 i) const { return m_afValue[i & 3]; }
    i32 GetQuantity() const { return m_iQuantity; }
    void SetQuantity(i32 i) { m_iQuantity = i; }

private:
    friend class EnBSplineBasisData;
    i32 m_iQuantity = 0;
    f32 m_afValue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    f32 m_fLastTime = -1.0f;
    i32 m_iLastMin = 0;
    i32 m_iLastMax = 3;
};

class EnBSplineBasisData : public EnObject
{
    EN_DECLARE_RTTI(EnBSplineBasisData)
    EN_DECLARE_STREAM

public:
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    EnBSplineBasis& GetBasis() { return m_kBasis; }

private:
    EnBSplineBasis m_kBasis;
};

class EnBSplineData : public EnObject
{
    EN_DECLARE_RTTI(EnBSplineData)
    EN_DECLARE_STREAM

public:
    static constexpr u32 INVALID_HANDLE = 0xFFFF;

    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);
    ~EnBSplineData() override;

    // Null when the point lies outside the array.
    f32* GetControlPoint(u32 uHandle, u32 uIndex, u32 uDimension) const;
    i16* GetCompactControlPoint(u32 uHandle, u32 uIndex, u32 uDimension) const;
    // The channel's value at u; false (values untouched) for u below 0, no basis or points outside the array.
    bool GetValueDegree3(f32 fU, f32* pfValues, u32 uDimension, EnBSplineBasisData* pkBasis, u32 uHandle) const;
    bool GetCompactedValueDegree3(f32 fU, f32* pfValues, u32 uDimension, EnBSplineBasisData* pkBasis, u32 uHandle,
                                  f32 fOffset, f32 fHalfRange) const;
    static f32 Decode(i16 iValue, f32 fOffset, f32 fHalfRange);

    // Takes the arrays (made with new[]).
    void SetControlPoints(f32* pfPoints, u32 uCount);
    void SetCompactControlPoints(i16* piPoints, u32 uCount);
    const f32* GetControlPoints() const { return m_pfControlPoints; }
    const i16* GetCompactControlPoints() const { return m_piCompactControlPoints; }
    u32 GetControlPointCount() const { return m_uiControlPointCount; }
    u32 GetCompactControlPointCount() const { return m_uiCompactControlPointCount; }

private:
    // The first control point the basis weighs at u, when all four lie in an array of the count.
    static bool Span(f32 fU, u32 uDimension, EnBSplineBasisData* pkBasis, u32 uHandle, u32 uCount, i32& iMin);

    f32* m_pfControlPoints = nullptr;
    i16* m_piCompactControlPoints = nullptr;
    u32 m_uiControlPointCount = 0;
    u32 m_uiCompactControlPointCount = 0;
};
