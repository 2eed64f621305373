// EnCamera: the world-to-camera matrix and the camera's projection, aiming and stream steps.
#include "engine/main/EnCamera.h"

#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cfloat>
#include <cmath>

EnObject* EnCamera::CreateObject(const char* const*, u32)
{
    return new EnCamera;
}

EnCamera::EnCamera() : m_kFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 2.0f, false), m_kPort(0.0f, 1.0f, 1.0f, 0.0f)
{
    UpdateWorldData();
    m_kWorldBound.m_kCenter = m_kWorld.m_kTranslate;
}

void EnCamera::UpdateWorldData()
{
    EnAVObject::UpdateWorldData();
    UpdateWorldToCameraMatrix();
}

void EnCamera::UpdateWorldBound()
{
    m_kWorldBound.m_kCenter = m_kWorld.m_kTranslate;
}

void EnCamera::UpdateWorldToCameraMatrix()
{
    const EnPoint3 D = GetWorldDirection(), U = GetWorldUpVector(), R = GetWorldRightVector();
    const EnPoint3 E = GetWorldLocation();
    const f32 l = m_kFrustum.m_fLeft, r = m_kFrustum.m_fRight, t = m_kFrustum.m_fTop, b = m_kFrustum.m_fBottom;
    const f32 n = m_kFrustum.m_fNear, f = m_kFrustum.m_fFar;
    auto SetRow = [this](u32 i, const EnPoint3& v, f32 w) {
        m_afWorldToCam[i][0] = v.m_fX;
        m_afWorldToCam[i][1] = v.m_fY;
        m_afWorldToCam[i][2] = v.m_fZ;
        m_afWorldToCam[i][3] = w;
    };
    f32 fRL = 2.0f / (r - l), fTB = 2.0f / (t - b);
    if (m_kFrustum.m_bOrtho) {
        SetRow(0, R * fRL, (r + l) / (r - l) - fRL * R.Dot(E));
        SetRow(1, U * fTB, (t + b) / (t - b) - fTB * U.Dot(E));
        SetRow(2, D / (f - n), (-D.Dot(E) - n) / (f - n));
        SetRow(3, EnPoint3::ZERO, 1.0f);
        return;
    }
    f32 fH = (r + l) / (r - l), fV = (t + b) / (t - b), fDepth = f / (f - n);
    SetRow(0, R * fRL - D * fH, -fRL * R.Dot(E) + fH * D.Dot(E));
    SetRow(1, U * fTB - D * fV, -fTB * U.Dot(E) + fV * D.Dot(E));
    SetRow(2, D * fDepth, -fDepth * D.Dot(E) - f * n / (f - n));
    SetRow(3, D, -D.Dot(E));
}

void EnCamera::SetViewFrustum(const EnFrustum& k)
{
    m_kFrustum = k;
    f32 fNear = k.m_fNear;
    if (k.m_fFar / m_fMaxFarNearRatio > fNear)
        fNear = k.m_fFar / m_fMaxFarNearRatio;
    if (m_fMinNearPlaneDist > fNear)
        fNear = m_fMinNearPlaneDist;
    m_kFrustum.m_fNear = fNear;
}

void EnCamera::AdjustAspectRatio(f32 fAspect, bool bKeepWidth)
{
    if (bKeepWidth) {
        f32 fMiddle = (m_kFrustum.m_fTop + m_kFrustum.m_fBottom) / 2.0f;
        f32 fHalf = (m_kFrustum.m_fRight - m_kFrustum.m_fLeft) / fAspect / 2.0f;
        m_kFrustum.m_fTop = fMiddle + fHalf;
        m_kFrustum.m_fBottom = fMiddle - fHalf;
    } else {
        f32 fMiddle = (m_kFrustum.m_fLeft + m_kFrustum.m_fRight) / 2.0f;
        f32 fHalf = fAspect * (m_kFrustum.m_fTop - m_kFrustum.m_fBottom) / 2.0f;
        m_kFrustum.m_fLeft = fMiddle - fHalf;
        m_kFrustum.m_fRight = fMiddle + fHalf;
    }
}

bool EnCamera::LookAtWorldPoint(const EnPoint3& kPoint, const EnPoint3& kUp)
{
    EnPoint3 v = GetWorldLocation() - kPoint;
    if (v.SqrLength() < 1e-10f)
        return false;
    EnPoint3 kRight, kNewUp;
    EnPoint3::UnitCross(kUp, v, kRight);
    if (kRight.SqrLength() < 0.5f)
        return false;
    EnPoint3::UnitCross(v, kRight, kNewUp);
    if (kNewUp.SqrLength() < 0.5f)
        return false;
    v.Normalize();
    EnMatrix3 kRotate;
    kRotate.FromColumns(-v, kNewUp, kRight);
    if (m_pkParent)
        kRotate = m_pkParent->GetWorldRotate().TransposeTimes(kRotate);
    m_kLocal.m_kRotate = kRotate;
    UpdateWorldData();
    UpdateWorldBound();
    return true;
}

void EnCamera::FrustumPointToRay(f32 fX, f32 fY, EnPoint3& kOrigin, EnPoint3& kDirection) const
{
    EnPoint3 D = GetWorldDirection(), U = GetWorldUpVector(), R = GetWorldRightVector();
    if (m_kFrustum.m_bOrtho) {
        kOrigin = GetWorldLocation() + R * fX + U * fY;
        kDirection = D;
    } else {
        kOrigin = GetWorldLocation();
        kDirection = D + R * fX + U * fY;
    }
    kDirection.Normalize();
}

bool EnCamera::WorldPtToScreenPt3(const EnPoint3& p, f32& fX, f32& fY, f32& fZ, f32 fTolerance) const
{
    auto Row = [&](u32 i) {
        return m_afWorldToCam[i][0] * p.m_fX + m_afWorldToCam[i][1] * p.m_fY + m_afWorldToCam[i][2] * p.m_fZ +
               m_afWorldToCam[i][3];
    };
    f32 w = Row(3);
    if (w <= (fTolerance > 0.0f ? fTolerance : 0.0f)) {
        fX = fY = fZ = FLT_MAX;
        return false;
    }
    f32 x = Row(0) / w, y = Row(1) / w;
    fZ = Row(2) / w;
    const EnRect& k = m_kPort;
    fX = (k.m_fRight - k.m_fLeft) / 2.0f * x + (k.m_fRight + k.m_fLeft) / 2.0f;
    fY = (k.m_fTop - k.m_fBottom) / 2.0f * y + (k.m_fTop + k.m_fBottom) / 2.0f;
    return k.m_fLeft <= fX && fX <= k.m_fRight && k.m_fBottom <= fY && fY <= k.m_fTop;
}

bool EnCamera::WorldPtToScreenPt(const EnPoint3& kPoint, f32& fX, f32& fY, f32 fTolerance) const
{
    f32 fZ;
    return WorldPtToScreenPt3(kPoint, fX, fY, fZ, fTolerance);
}

void EnCamera::GetScreenSizeOfBound(const EnBound& kBound, f32& fWidth, f32& fHeight, f32 fTolerance) const
{
    f32 a = (kBound.m_kCenter - GetWorldLocation()).Dot(GetWorldDirection());
    if (-fTolerance < a && a < fTolerance) {
        fWidth = fHeight = FLT_MAX;
        return;
    }
    a = std::fabs(a);
    f32 fRadius = m_kFrustum.m_bOrtho ? kBound.m_fRadius : kBound.m_fRadius / a;
    fWidth = 2.0f * fRadius / (m_kFrustum.m_fRight - m_kFrustum.m_fLeft);
    fHeight = 2.0f * fRadius / (m_kFrustum.m_fTop - m_kFrustum.m_fBottom);
}

//-----------------------------------------------------------------------------
// cloning
//-----------------------------------------------------------------------------

EnObject* EnCamera::CreateClone(EnCloningProcess& kProcess)
{
    EnCamera* pkClone = new EnCamera;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnCamera::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnAVObject::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnCamera*>(pkClone);
    for (u32 i = 0; i < 4; ++i)
        for (u32 j = 0; j < 4; ++j)
            pk->m_afWorldToCam[i][j] = m_afWorldToCam[i][j];
    pk->m_kWorld.m_kTranslate = m_kWorld.m_kTranslate;
    pk->m_kFrustum = m_kFrustum;
    pk->m_kPort = m_kPort;
    pk->m_fLODAdjust = m_fLODAdjust;
    pk->m_fMinNearPlaneDist = m_fMinNearPlaneDist;
    pk->m_fMaxFarNearRatio = m_fMaxFarNearRatio;
}

void EnCamera::ProcessClone(EnCloningProcess& kProcess)
{
    EnAVObject::ProcessClone(kProcess);
}

//-----------------------------------------------------------------------------
// stream
//-----------------------------------------------------------------------------

void EnCamera::StreamLoad(EnStream& kStream)
{
    EnAVObject::StreamLoad(kStream);
    u16 uReserved;
    kStream.Read(uReserved);
    kStream.Read(m_kFrustum.m_fLeft);
    kStream.Read(m_kFrustum.m_fRight);
    kStream.Read(m_kFrustum.m_fTop);
    kStream.Read(m_kFrustum.m_fBottom);
    kStream.Read(m_kFrustum.m_fNear);
    kStream.Read(m_kFrustum.m_fFar);
    m_kFrustum.m_bOrtho = kStream.ReadBool();
    kStream.Read(m_kPort.m_fLeft);
    kStream.Read(m_kPort.m_fRight);
    kStream.Read(m_kPort.m_fTop);
    kStream.Read(m_kPort.m_fBottom);
    kStream.Read(m_fLODAdjust);
    kStream.ReadLinkID();
    kStream.ReadMultipleLinkIDs();
    kStream.ReadMultipleLinkIDs();
}

void EnCamera::StreamLink(EnStream& kStream)
{
    EnAVObject::StreamLink(kStream);
    // The scene link and the two reserved runs are read and dropped.
    kStream.ResolveLinkID();
    for (u32 uRun = 0; uRun < 2; ++uRun) {
        u32 uCount = kStream.GetNextLinkCount();
        for (u32 i = 0; i < uCount; ++i)
            kStream.ResolveLinkID();
    }
}

bool EnCamera::RegisterStreamables(EnStream& kStream)
{
    return EnAVObject::RegisterStreamables(kStream);
}

void EnCamera::StreamSave(EnStream& kStream)
{
    EnAVObject::StreamSave(kStream);
    kStream.Write(u16(0));
    kStream.Write(m_kFrustum.m_fLeft);
    kStream.Write(m_kFrustum.m_fRight);
    kStream.Write(m_kFrustum.m_fTop);
    kStream.Write(m_kFrustum.m_fBottom);
    kStream.Write(m_kFrustum.m_fNear);
    kStream.Write(m_kFrustum.m_fFar);
    kStream.WriteBool(m_kFrustum.m_bOrtho);
    kStream.Write(m_kPort.m_fLeft);
    kStream.Write(m_kPort.m_fRight);
    kStream.Write(m_kPort.m_fTop);
    kStream.Write(m_kPort.m_fBottom);
    kStream.Write(m_fLODAdjust);
    kStream.Write(EnStream::NULL_LINK_ID);
    kStream.Write(u32(0));
    kStream.Write(u32(0));
}

bool EnCamera::IsEqual(EnObject* pkOther)
{
    if (!EnAVObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnCamera*>(pkOther);
    return m_kFrustum == pk->m_kFrustum && m_kPort == pk->m_kPort && m_fLODAdjust == pk->m_fLODAdjust;
}

void EnCamera::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnAVObject::GetViewerStrings(pkStrings);
    EnViewerStringArray& k = *pkStrings;
    EnAppendViewerString(k, EnViewerTitleString("EnCamera"));
    EnAppendViewerString(k, EnViewerStringFrustum("m_kViewFrustum", m_kFrustum));
    EnAppendViewerString(k, EnViewerStringRect("m_kPort", m_kPort));
    EnAppendViewerString(k, EnViewerStringPoint3("m_kWorldDir", GetWorldDirection()));
    EnAppendViewerString(k, EnViewerStringPoint3("m_kWorldUp", GetWorldUpVector()));
    EnAppendViewerString(k, EnViewerStringPoint3("m_kWorldRight", GetWorldRightVector()));
    EnAppendViewerString(k, EnViewerStringFloat("m_fMinNearPlaneDist", m_fMinNearPlaneDist));
    EnAppendViewerString(k, EnViewerStringFloat("m_fMaxFarNearRatio", m_fMaxFarNearRatio));
}

void EnFrustumPlanes::SetFromCamera(const EnCamera& kCamera)
{
    Set(kCamera.GetViewFrustum(), kCamera.GetWorldTransform());
}
