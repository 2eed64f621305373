// EnPathInterpolator: percentage to path segment (by key times, or by arc length with Newton steps), the position on
// the segment, the following frame with smoothing, flip, follow axis and bank, and the stream record.
#include "engine/animation/EnPathInterpolator.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cmath>
#include <new>

using PathKey = EnAnimationKey;

namespace
{
constexpr f32 GAUSS_NODES[5] = {0.046910077f, 0.23076534f, 0.5f, 0.76923466f, 0.9530899f};
constexpr f32 GAUSS_WEIGHTS[5] = {0.11846344f, 0.23931433f, 0.28444445f, 0.23931433f, 0.11846344f};
constexpr u32 NEWTON_STEPS = 32;
constexpr f32 NEWTON_TOLERANCE = 0.0001f;
constexpr f32 FOUR_OVER_PI = 1.2732395f;

// Percentages outside [0, 1] wrap (1.25 is 0.25, -0.25 is 0.75).
f32 WrapPercentage(f32 p)
{
    if (p < 0.0f)
        return std::fmod(p, 1.0f) + 1.0f;
    if (p > 1.0f)
        return std::fmod(p, 1.0f);
    return p;
}
} // namespace

EnObject* EnPathInterpolator::CreateObject(const char* const*, u32)
{
    return new EnPathInterpolator;
}

const EnPosKey* EnPathInterpolator::PathKey(u32 i) const
{
    return reinterpret_cast<const EnPosKey*>(reinterpret_cast<const u8*>(m_spPathData->GetKeys()) +
                                             size_t(i) * m_spPathData->GetKeySize());
}

void EnPathInterpolator::ComputeMaxCurvature()
{
    m_fMaxCurvature = 0.0f;
    if (!m_spPathData || m_spPathData->GetNumKeys() == 0)
        return;
    const auto& kCell = PathKey::GetCell(PathKey::POINT3_KEY, m_spPathData->GetKeyType());
    if (kCell.m_pfnMaxCurvature)
        m_fMaxCurvature = kCell.m_pfnMaxCurvature(m_spPathData->GetKeys(), m_spPathData->GetNumKeys());
}

EnPoint3 EnPathInterpolator::Speed(u32 i, f32 fT) const
{
    EnPoint3 k(0.0f, 0.0f, 0.0f);
    const auto& kCell = PathKey::GetCell(PathKey::POINT3_KEY, m_spPathData->GetKeyType());
    if (kCell.m_pfnInterpolateD1)
        kCell.m_pfnInterpolateD1(fT, PathKey(i), PathKey(i + 1), &k);
    return k;
}

f32 EnPathInterpolator::SegmentLength(u32 i, f32 fT) const
{
    if (!m_spPathData || i + 1 >= m_spPathData->GetNumKeys())
        return 0.0f;
    f32 fSum = 0.0f;
    for (u32 k = 0; k < 5; ++k)
        fSum += Speed(i, fT * GAUSS_NODES[k]).Length() * GAUSS_WEIGHTS[k];
    return fT * fSum;
}

void EnPathInterpolator::BuildArcLengthTable()
{
    delete[] m_pfPartialLength;
    m_pfPartialLength = nullptr;
    m_uPartialCount = 0;
    m_fTotalLength = -1.0f;
    const u32 n = m_spPathData ? m_spPathData->GetNumKeys() : 0;
    if (n == 0)
        return;
    m_pfPartialLength = new (std::nothrow) f32[n];
    if (!m_pfPartialLength)
        return;
    m_uPartialCount = n;
    m_pfPartialLength[0] = 0.0f;
    for (u32 i = 1; i < n; ++i)
        m_pfPartialLength[i] = m_pfPartialLength[i - 1] + SegmentLength(i - 1, 1.0f);
    m_fTotalLength = m_pfPartialLength[n - 1];
    m_uFlags = u16(m_uFlags & ~FLAG_BUILD_TABLE);
}

void EnPathInterpolator::FindSegment(f32 p, u32& uIndex, f32& fT)
{
    const u32 n = m_spPathData ? m_spPathData->GetNumKeys() : 0;
    uIndex = 0, fT = 0.0f;
    if (n < 2)
        return;
    if (m_uFlags & FLAG_CONSTANT_VELOCITY) {
        if (m_fTotalLength < 0.0f || m_uPartialCount != n)
            BuildArcLengthTable();
        if (p == 0.0f)
            return;
        if (p == 1.0f) {
            uIndex = n - 2, fT = 1.0f;
            return;
        }
        p = WrapPercentage(p);
        const f32 fTarget = p * m_fTotalLength;
        u32 i = 0;
        while (i + 2 < n && m_pfPartialLength[i + 1] < fTarget)
            ++i;
        const f32 fWanted = fTarget - m_pfPartialLength[i];
        const f32 fSegment = m_pfPartialLength[i + 1] - m_pfPartialLength[i];
        f32 t = fSegment > 0.0f ? fWanted / fSegment : 0.0f;
        for (u32 s = 0; s < NEWTON_STEPS; ++s) {
            const f32 fError = SegmentLength(i, t) - fWanted;
            if (std::fabs(fError) <= NEWTON_TOLERANCE)
                break;
            const f32 fSpeed = Speed(i, t).Length();
            if (!(fSpeed > 0.0f))
                break;
            t -= fError / fSpeed;
        }
        uIndex = i, fT = t;
        return;
    }
    // The key times are percentages.
    const auto Time = [this](u32 i) { return PathKey(i)->m_fTime; };
    if (p <= Time(0))
        return;
    if (p >= Time(n - 1)) {
        uIndex = n - 2, fT = 1.0f;
        return;
    }
    u32 i = m_uiLastPathIdx < n - 1 ? m_uiLastPathIdx : 0;
    for (u32 uTried = 0; uTried < 2 * n; ++uTried) {
        if (Time(i) == p || (Time(i) < p && p < Time(i + 1)))
            break;
        i = i + 2 < n ? i + 1 : 0;
    }
    m_uiLastPathIdx = i;
    const f32 fLength = Time(i + 1) - Time(i);
    uIndex = i, fT = fLength > 0.0f ? (p - Time(i)) / fLength : 0.0f;
}

EnMatrix3 EnPathInterpolator::Frame(u32 i, f32 t) const
{
    const u32 n = m_spPathData->GetNumKeys();
    const u32 eType = m_spPathData->GetKeyType();
    EnPoint3 kT, kN, kB;
    f32 fCurvature = 0.0f;
    PathKey::CoordinateFrame(t, PathKey(i), PathKey(i + 1), eType, kT, kN, kB, fCurvature);
    EnPoint3 aCol[3];
    if (m_uFlags & FLAG_CURVE_NORMAL) {
        const f32 s = m_fSmoothing;
        if (s != 0.0f) {
            const bool bOpen = (m_uFlags & FLAG_OPEN) != 0;
            // The neighbouring segments by their first key; none past the ends of an open curve.
            const bool bNext = t >= 1.0f - s && (i + 2 < n || !bOpen);
            const bool bPrevious = !bNext && t <= s && (i > 0 || !bOpen);
            if (bNext || bPrevious) {
                const u32 uOther = bNext ? (i + 2 < n ? i + 1 : 0) : (i > 0 ? i - 1 : n - 2);
                const bool bUsable = bNext ? uOther != n - 1 : true;
                if (bUsable && uOther + 1 < n) {
                    EnPoint3 kT0, kN0, kB0, kT1, kN1, kB1;
                    f32 c0 = 0.0f, c1 = 0.0f;
                    const u32 uFirst = bNext ? i : uOther, uSecond = bNext ? uOther : i;
                    PathKey::CoordinateFrame(1.0f - s, PathKey(uFirst), PathKey(uFirst + 1), eType, kT0, kN0, kB0, c0);
                    PathKey::CoordinateFrame(s, PathKey(uSecond), PathKey(uSecond + 1), eType, kT1, kN1, kB1, c1);
                    const f32 w = bNext ? (1.0f - t + s) / (2.0f * s) : (s - t) / (2.0f * s);
                    kN = kN0 * w + kN1 * (1.0f - w);
                    kN.Normalize();
                    fCurvature = c0 * w + c1 * (1.0f - w);
                    kB = kT.Cross(kN);
                }
            }
        }
        aCol[0] = kT, aCol[1] = -kN, aCol[2] = -kB;
    } else {
        aCol[0] = kT;
        aCol[1] = EnPoint3(0.0f, 0.0f, 1.0f).Cross(kT);
        aCol[2] = kT.Cross(aCol[1]);
    }
    if (m_uFlags & FLAG_FLIP)
        aCol[0] = -aCol[0], aCol[1] = -aCol[1];
    if (m_uFollowAxis == 1 || m_uFollowAxis == 2) {
        const EnPoint3 kOld = aCol[0];
        aCol[0] = -aCol[m_uFollowAxis];
        aCol[m_uFollowAxis] = kOld;
    }
    EnMatrix3 kFrame;
    kFrame.FromColumns(aCol[0], aCol[1], aCol[2]);
    if (m_uFlags & FLAG_BANK) {
        f32 fAngle = f32(m_iBankDir) * m_fMaxBankAngle;
        if (fCurvature < m_fMaxCurvature)
            fAngle *= std::atan(fCurvature / m_fMaxCurvature) * FOUR_OVER_PI;
        EnMatrix3 kBank;
        kBank.MakeRotation(fAngle, kT.m_fX, kT.m_fY, kT.m_fZ);
        kFrame = kBank * kFrame;
    }
    return kFrame;
}

bool EnPathInterpolator::PoseAtPercentage(f32 p, EnPoint3& kPosition, EnQuaternion& kRotation)
{
    const u32 n = m_spPathData ? m_spPathData->GetNumKeys() : 0;
    if (n == 0)
        return false;
    if (n == 1) {
        kPosition = PathKey(0)->m_kValue;
        return true;
    }
    u32 i = 0;
    f32 t = 0.0f;
    FindSegment(p, i, t);
    const auto& kCell = PathKey::GetCell(PathKey::POINT3_KEY, m_spPathData->GetKeyType());
    if (kCell.m_pfnInterpolate)
        kCell.m_pfnInterpolate(t, PathKey(i), PathKey(i + 1), &kPosition);
    if (m_uFlags & FLAG_FOLLOW)
        kRotation.FromRotation(Frame(i, t));
    return true;
}

f32 EnPathInterpolator::WrapPercentage(f32 p)
{
    return ::WrapPercentage(p);
}

bool EnPathInterpolator::Update(f32 fTime, EnObjectNET*, EnQuatTransform& kValue)
{
    const bool bFollow = (m_uFlags & FLAG_FOLLOW) != 0;
    const auto Answer = [&]() {
        kValue = EnQuatTransform();
        if (m_kPosition.m_fX == -FLT_MAX)
            return false;
        kValue.SetTranslate(m_kPosition);
        if (bFollow)
            kValue.SetRotate(m_kRotation);
        return true;
    };
    if (fTime == m_fLastTime)
        return Answer();
    if (!m_spPctData || !m_spPathData || m_spPathData->GetNumKeys() == 0)
        return false;
    const f32 p = PathKey::ValueAt(fTime, m_spPctData->GetKeys(), m_spPctData->GetKeyType(), m_spPctData->GetNumKeys(),
                                   m_uiLastPctIdx, m_spPctData->GetKeySize());
    PoseAtPercentage(p, m_kPosition, m_kRotation);
    m_fLastTime = fTime;
    return Answer();
}

void EnPathInterpolator::GetActiveTimeRange(f32& fBegin, f32& fEnd) const
{
    fBegin = fEnd = 0.0f;
    if (!m_spPctData || m_spPctData->GetNumKeys() == 0)
        return;
    const u8* pu = reinterpret_cast<const u8*>(m_spPctData->GetKeys());
    fBegin = reinterpret_cast<const EnFloatKey*>(pu)->m_fTime;
    fEnd = reinterpret_cast<const EnFloatKey*>(pu + size_t(m_spPctData->GetNumKeys() - 1) *
                                                        m_spPctData->GetKeySize())->m_fTime;
}

void EnPathInterpolator::GuaranteeTimeRange(f32 fStart, f32 fEnd)
{
    if (m_spPctData)
        m_spPctData->GuaranteeKeys(fStart, fEnd);
}

EnPointer<EnInterpolator> EnPathInterpolator::GetSequenceInterpolator(f32 fStart, f32 fEnd)
{
    EnPointer<EnInterpolator> sp = EnInterpolator::GetSequenceInterpolator(fStart, fEnd);
    auto* pk = EnDynamicCast<EnPathInterpolator>(sp.Get());
    if (pk && m_spPctData) {
        pk->m_spPctData = m_spPctData->GetSegmentData(fStart, fEnd);
        pk->m_uiLastPctIdx = 0;
    }
    return sp;
}

u32 EnPathInterpolator::GetKeyCount(u16 c) const
{
    return c == 0 ? (m_spPathData ? m_spPathData->GetNumKeys() : 0)
                  : c == 1 && m_spPctData ? m_spPctData->GetNumKeys() : 0;
}
u32 EnPathInterpolator::GetKeyType(u16 c) const
{
    return c == 0 ? (m_spPathData ? m_spPathData->GetKeyType() : 0)
                  : c == 1 && m_spPctData ? m_spPctData->GetKeyType() : 0;
}
u32 EnPathInterpolator::GetKeyContent(u16 c) const
{
    return c == 0 ? PathKey::POINT3_KEY : c == 1 ? PathKey::FLOAT_KEY : NO_CONTENT;
}
void* EnPathInterpolator::GetKeyArray(u16 c) const
{
    return c == 0 ? (m_spPathData ? static_cast<void*>(m_spPathData->GetKeys()) : nullptr)
                  : c == 1 && m_spPctData ? static_cast<void*>(m_spPctData->GetKeys()) : nullptr;
}
u8 EnPathInterpolator::GetKeyStride(u16 c) const
{
    return c == 0 ? (m_spPathData ? m_spPathData->GetKeySize() : 0)
                  : c == 1 && m_spPctData ? m_spPctData->GetKeySize() : 0;
}

EnObject* EnPathInterpolator::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPathInterpolator;
    EnObject::CopyMembers(pk, kProcess);
    pk->m_fLastTime = m_fLastTime;
    pk->m_uFlags = m_uFlags, pk->m_iBankDir = m_iBankDir, pk->m_fMaxBankAngle = m_fMaxBankAngle;
    pk->m_fSmoothing = m_fSmoothing, pk->m_uFollowAxis = m_uFollowAxis;
    if (m_spPathData)
        pk->m_spPathData = static_cast<EnPosData*>(m_spPathData->CreateClone(kProcess));
    if (m_spPctData)
        pk->m_spPctData = static_cast<EnFloatData*>(m_spPctData->CreateClone(kProcess));
    if (m_pfPartialLength && (pk->m_pfPartialLength = new (std::nothrow) f32[m_uPartialCount])) {
        pk->m_uPartialCount = m_uPartialCount;
        for (u32 i = 0; i < m_uPartialCount; ++i)
            pk->m_pfPartialLength[i] = m_pfPartialLength[i];
    }
    pk->m_fTotalLength = m_fTotalLength, pk->m_fMaxCurvature = m_fMaxCurvature;
    pk->m_kRotation = m_kRotation, pk->m_kPosition = m_kPosition;
    if ((m_uFlags & FLAG_CONSTANT_VELOCITY) && (m_uFlags & FLAG_BUILD_TABLE) && pk->m_fTotalLength < 0.0f)
        pk->BuildArcLengthTable();
    return pk;
}

void EnPathInterpolator::ProcessClone(EnCloningProcess& kProcess)
{
    EnKeyBasedInterpolator::ProcessClone(kProcess);
    if (m_spPathData)
        m_spPathData->ProcessClone(kProcess);
    if (m_spPctData)
        m_spPctData->ProcessClone(kProcess);
}

void EnPathInterpolator::StreamLoad(EnStream& kStream)
{
    EnKeyBasedInterpolator::StreamLoad(kStream);
    kStream.Read(m_uFlags);
    kStream.Read(m_iBankDir);
    kStream.Read(m_fMaxBankAngle);
    kStream.Read(m_fSmoothing);
    kStream.Read(m_uFollowAxis);
    kStream.ReadLinkID();
    kStream.ReadLinkID();
}

void EnPathInterpolator::StreamLink(EnStream& kStream)
{
    EnKeyBasedInterpolator::StreamLink(kStream);
    m_spPathData = EnDynamicCast<EnPosData>(kStream.ResolveLinkID());
    m_spPctData = EnDynamicCast<EnFloatData>(kStream.ResolveLinkID());
    m_uFlags = u16(m_uFlags | FLAG_BUILD_TABLE);
    if (m_uFlags & FLAG_CONSTANT_VELOCITY)
        BuildArcLengthTable();
    ComputeMaxCurvature();
}

bool EnPathInterpolator::RegisterStreamables(EnStream& kStream)
{
    if (!EnKeyBasedInterpolator::RegisterStreamables(kStream))
        return false;
    if (m_spPathData)
        m_spPathData->RegisterStreamables(kStream);
    if (m_spPctData)
        m_spPctData->RegisterStreamables(kStream);
    return true;
}

void EnPathInterpolator::StreamSave(EnStream& kStream)
{
    EnKeyBasedInterpolator::StreamSave(kStream);
    kStream.Write(m_uFlags);
    kStream.Write(m_iBankDir);
    kStream.Write(m_fMaxBankAngle);
    kStream.Write(m_fSmoothing);
    kStream.Write(m_uFollowAxis);
    kStream.SaveLinkID(m_spPathData);
    kStream.SaveLinkID(m_spPctData);
}

bool EnPathInterpolator::IsEqual(EnObject* pkOther)
{
    if (!EnKeyBasedInterpolator::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnPathInterpolator*>(pkOther);
    if (!m_spPathData != !pk->m_spPathData || (m_spPathData && !m_spPathData->IsEqual(pk->m_spPathData)))
        return false;
    if (!m_spPctData != !pk->m_spPctData || (m_spPctData && !m_spPctData->IsEqual(pk->m_spPctData)))
        return false;
    if (!m_pfPartialLength != !pk->m_pfPartialLength || m_uPartialCount != pk->m_uPartialCount)
        return false;
    for (u32 i = 0; m_pfPartialLength && i < m_uPartialCount; ++i)
        if (m_pfPartialLength[i] != pk->m_pfPartialLength[i])
            return false;
    return m_fTotalLength == pk->m_fTotalLength && m_fMaxCurvature == pk->m_fMaxCurvature &&
           (m_uFlags & FLAG_MASK) == (pk->m_uFlags & FLAG_MASK) && m_iBankDir == pk->m_iBankDir &&
           m_fMaxBankAngle == pk->m_fMaxBankAngle && m_fSmoothing == pk->m_fSmoothing &&
           m_uFollowAxis == pk->m_uFollowAxis;
}

void EnPathInterpolator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnKeyBasedInterpolator::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPathInterpolator"));
}
