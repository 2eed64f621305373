// EnBSplineData and EnBSplineBasisData: the cubic basis over the clamped uniform knots, channel values and streams.
#include "engine/animation/EnBSplineData.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <new>

void EnBSplineBasis::Compute(f32 fU, i32& iMin, i32& iMax)
{
    if (fU == m_fLastTime) {
        iMin = m_iLastMin, iMax = m_iLastMax;
        return;
    }
    m_fLastTime = fU;
    const i32 n = m_iQuantity;
    const i32 i = fU >= 1.0f ? n - 1 : i32((n - 3) * fU) + 3;
    m_iLastMin = iMin = i - 3;
    m_iLastMax = iMax = i;
    if (n < 4)
        return;
    // Cox-de Boor over the knots min(max(j - 3, 0), n - 3).
    auto Knot = [n](i32 j) { return double(j < 3 ? 0 : (j - 3 > n - 3 ? n - 3 : j - 3)); };
    const double x = double(n - 3) * double(fU);
    double afN[4] = {1.0, 0.0, 0.0, 0.0}, afLeft[4] = {}, afRight[4] = {};
    for (i32 j = 1; j <= 3; ++j) {
        afLeft[j] = x - Knot(i + 1 - j);
        afRight[j] = Knot(i + j) - x;
        double fSaved = 0.0;
        for (i32 r = 0; r < j; ++r) {
            const double fDenominator = afRight[r + 1] + afLeft[j - r];
            const double fTemp = fDenominator != 0.0 ? afN[r] / fDenominator : 0.0;
            afN[r] = fSaved + afRight[r + 1] * fTemp;
            fSaved = afLeft[j - r] * fTemp;
        }
        afN[j] = fSaved;
    }
    for (u32 k = 0; k < 4; ++k)
        m_afValue[k] = f32(afN[k]);
}

//-----------------------------------------------------------------------------
// Basis data
//-----------------------------------------------------------------------------
EnObject* EnBSplineBasisData::CreateObject(const char* const*, u32)
{
    return new EnBSplineBasisData;
}
EnObject* EnBSplineBasisData::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnBSplineBasisData;
    EnObject::CopyMembers(pk, kProcess);
    pk->m_kBasis = m_kBasis;
    return pk;
}
void EnBSplineBasisData::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    kStream.Read(m_kBasis.m_iQuantity);
}
void EnBSplineBasisData::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
}
bool EnBSplineBasisData::RegisterStreamables(EnStream& kStream)
{
    return EnObject::RegisterStreamables(kStream);
}
void EnBSplineBasisData::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.Write(m_kBasis.m_iQuantity);
}
bool EnBSplineBasisData::IsEqual(EnObject* pkOther)
{
    return EnObject::IsEqual(pkOther) &&
           m_kBasis.m_iQuantity == static_cast<EnBSplineBasisData*>(pkOther)->m_kBasis.m_iQuantity;
}
void EnBSplineBasisData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnBSplineBasisData"));
}

//-----------------------------------------------------------------------------
// Control points
//-----------------------------------------------------------------------------
EnObject* EnBSplineData::CreateObject(const char* const*, u32)
{
    return new EnBSplineData;
}

EnBSplineData::~EnBSplineData()
{
    delete[] m_pfControlPoints;
    delete[] m_piCompactControlPoints;
}

void EnBSplineData::SetControlPoints(f32* pf, u32 uCount)
{
    delete[] m_pfControlPoints;
    m_pfControlPoints = uCount ? pf : nullptr;
    m_uiControlPointCount = m_pfControlPoints ? uCount : 0;
}

void EnBSplineData::SetCompactControlPoints(i16* pi, u32 uCount)
{
    delete[] m_piCompactControlPoints;
    m_piCompactControlPoints = uCount ? pi : nullptr;
    m_uiCompactControlPointCount = m_piCompactControlPoints ? uCount : 0;
}

f32* EnBSplineData::GetControlPoint(u32 uHandle, u32 uIndex, u32 uDimension) const
{
    const u64 uAt = u64(uHandle) + u64(uIndex) * uDimension;
    return m_pfControlPoints && uAt + uDimension <= m_uiControlPointCount ? m_pfControlPoints + uAt : nullptr;
}

i16* EnBSplineData::GetCompactControlPoint(u32 uHandle, u32 uIndex, u32 uDimension) const
{
    const u64 uAt = u64(uHandle) + u64(uIndex) * uDimension;
    return m_piCompactControlPoints && uAt + uDimension <= m_uiCompactControlPointCount ? m_piCompactControlPoints + uAt
                                                                                          : nullptr;
}

f32 EnBSplineData::Decode(i16 iValue, f32 fOffset, f32 fHalfRange)
{
    return f32(fOffset + fHalfRange * (double(iValue) / 32767.0));
}

bool EnBSplineData::Span(f32 fU, u32 uDimension, EnBSplineBasisData* pkBasis, u32 uHandle, u32 uCount, i32& iMin)
{
    // Times before the spline's start and short bases have no value: no index before the first point.
    if (!pkBasis || !(fU >= 0.0f) || pkBasis->GetBasis().GetQuantity() < 4 || uDimension == 0 || uDimension > 4)
        return false;
    i32 iMax = 0;
    pkBasis->GetBasis().Compute(fU, iMin, iMax);
    return iMin >= 0 && u64(uHandle) + (u64(iMax) + 1) * uDimension <= uCount;
}

bool EnBSplineData::GetValueDegree3(f32 fU, f32* pf, u32 d, EnBSplineBasisData* pkBasis, u32 uHandle) const
{
    i32 iMin = 0;
    if (!m_pfControlPoints || !Span(fU, d, pkBasis, uHandle, m_uiControlPointCount, iMin))
        return false;
    const EnBSplineBasis& kBasis = pkBasis->GetBasis();
    const f32* pfPoint = m_pfControlPoints + uHandle + size_t(iMin) * d;
    for (u32 k = 0; k < d; ++k) {
        f32 f = 0.0f;
        for (u32 j = 0; j < 4; ++j)
            f += kBasis.GetValue(j) * pfPoint[j * d + k];
        pf[k] = f;
    }
    return true;
}

bool EnBSplineData::GetCompactedValueDegree3(f32 fU, f32* pf, u32 d, EnBSplineBasisData* pkBasis, u32 uHandle,
                                             f32 fOffset, f32 fHalfRange) const
{
    i32 iMin = 0;
    if (!m_piCompactControlPoints || !Span(fU, d, pkBasis, uHandle, m_uiCompactControlPointCount, iMin))
        return false;
    const EnBSplineBasis& kBasis = pkBasis->GetBasis();
    const i16* piPoint = m_piCompactControlPoints + uHandle + size_t(iMin) * d;
    for (u32 k = 0; k < d; ++k) {
        f32 f = 0.0f;
        for (u32 j = 0; j < 4; ++j)
            f += kBasis.GetValue(j) * Decode(piPoint[j * d + k], fOffset, fHalfRange);
        pf[k] = f;
    }
    return true;
}

void EnBSplineData::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    u32 uCount = 0;
    kStream.Read(uCount);
    if (uCount && kStream.CheckRoom(u64(uCount) * 4, "B-spline control points")) {
        f32* pf = new (std::nothrow) f32[uCount];
        if (!pf) {
            kStream.SetDamaged("B-spline control points could not be allocated");
            return;
        }
        kStream.ReadArray(pf, uCount);
        SetControlPoints(pf, uCount);
    }
    if (kStream.HasFailed())
        return;
    kStream.Read(uCount);
    if (uCount && kStream.CheckRoom(u64(uCount) * 2, "compact B-spline control points")) {
        i16* pi = new (std::nothrow) i16[uCount];
        if (!pi) {
            kStream.SetDamaged("B-spline control points could not be allocated");
            return;
        }
        kStream.ReadArray(pi, uCount);
        SetCompactControlPoints(pi, uCount);
    }
}

void EnBSplineData::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
}

bool EnBSplineData::RegisterStreamables(EnStream& kStream)
{
    return EnObject::RegisterStreamables(kStream);
}

void EnBSplineData::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.Write(m_uiControlPointCount);
    if (m_uiControlPointCount)
        kStream.WriteArray(m_pfControlPoints, m_uiControlPointCount);
    kStream.Write(m_uiCompactControlPointCount);
    if (m_uiCompactControlPointCount)
        kStream.WriteArray(m_piCompactControlPoints, m_uiCompactControlPointCount);
}

bool EnBSplineData::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnBSplineData*>(pkOther);
    return m_uiControlPointCount == pk->m_uiControlPointCount &&
           m_uiCompactControlPointCount == pk->m_uiCompactControlPointCount;
}

void EnBSplineData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnBSplineData"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiControlPointCount", m_uiControlPointCount));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiCompactControlPointCount", m_uiCompactControlPointCount));
}
