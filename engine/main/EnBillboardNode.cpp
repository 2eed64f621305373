// EnBillboardNode: the facing rotations, the widened bound and the stream record.
#include "engine/main/EnBillboardNode.h"

#include "engine/main/EnCamera.h"
#include "engine/main/EnCullingProcess.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cmath>
#include <cstring>

namespace
{
const char* const MODE_NAMES[] = {"ALWAYS_FACE_CAMERA", "ROTATE_ABOUT_UP", "RIGID_FACE_CAMERA", "ALWAYS_FACE_CENTER",
                                  "RIGID_FACE_CENTER"};

// The camera's frame turned so that its look vector points from P to the camera; false when the camera is at P.
bool FacingFrame(const EnCamera* pkCamera, const EnPoint3& P, EnPoint3& look, EnPoint3& up, EnPoint3& right)
{
    EnPoint3 diff = pkCamera->GetWorldLocation() - P;
    const f32 fSq = diff.Dot(diff);
    if (fSq < 0.001f)
        return false;
    diff = diff / std::sqrt(fSq);
    look = -pkCamera->GetWorldDirection();
    up = pkCamera->GetWorldUpVector();
    right = pkCamera->GetWorldRightVector();
    const f32 fDot = look.Dot(diff);
    if (!(fDot < 0.999999f))
        return true;
    EnPoint3 kAxis = diff.Cross(look);
    const f32 fLength = kAxis.Length();
    kAxis = fLength > 1e-6f ? kAxis / fLength : EnPoint3(0.0f, 0.0f, 0.0f);
    const f32 fAngle = fDot <= -1.0f ? 3.14159265f : (fDot >= 1.0f ? 0.0f : std::acos(fDot));
    const f32 c = std::cos(fAngle), s = std::sin(fAngle), t = 1.0f - c;
    const f32 ax = kAxis.m_fX, ay = kAxis.m_fY, az = kAxis.m_fZ;
    const EnMatrix3 M(c + t * ax * ax, t * ax * ay + s * az, t * ax * az - s * ay, t * ax * ay - s * az, c + t * ay * ay,
                      t * ay * az + s * ax, t * ax * az + s * ay, t * ay * az - s * ax, c + t * az * az);
    look = diff;
    up = M * up;
    right = M * right;
    return true;
}

void UpdateWorldOnly(EnAVObject* pk)
{
    pk->UpdateWorldData();
    auto* pkNode = EnDynamicCast<EnNode>(pk);
    if (!pkNode || !pk->GetFlag(EnAVObject::FLAG_IS_NODE))
        return;
    for (u32 i = 0; i < pkNode->GetArrayCount(); ++i)
        if (EnAVObject* pkChild = pkNode->GetAt(i))
            UpdateWorldOnly(pkChild);
}
} // namespace

EnObject* EnBillboardNode::CreateObject(const char* const*, u32)
{
    return new EnBillboardNode;
}

const char* EnBillboardNode::GetModeName(u16 uMode)
{
    return uMode <= RIGID_FACE_CENTER ? MODE_NAMES[uMode] : nullptr;
}

void EnBillboardNode::UpdateWorldBound()
{
    EnNode::UpdateWorldBound();
    if (GetChildCount() == 0)
        return;
    const f32 d = (m_kWorldBound.m_kCenter - m_kWorld.m_kTranslate).Length();
    m_kWorldBound.m_kCenter = m_kWorld.m_kTranslate;
    m_kWorldBound.m_fRadius += d;
}

void EnBillboardNode::OnVisible(EnCullingProcess& kProcess)
{
    RotateToCamera(kProcess.GetCamera());
    EnNode::OnVisible(kProcess);
}

void EnBillboardNode::RotateToCamera(const EnCamera* pkCamera)
{
    if (!pkCamera)
        return;
    m_kWorld = m_pkParent ? m_pkParent->GetWorldTransform() * m_kLocal : m_kLocal;
    const EnMatrix3 Rw = m_kWorld.m_kRotate;
    EnMatrix3 S;
    S.MakeIdentity();
    EnPoint3 look, up, right;
    bool bFace = false, bRigid = false;
    switch (GetMode()) {
    case ALWAYS_FACE_CAMERA:
    case RIGID_FACE_CAMERA:
        look = -pkCamera->GetWorldDirection();
        up = pkCamera->GetWorldUpVector();
        right = pkCamera->GetWorldRightVector();
        bFace = true;
        bRigid = GetMode() == RIGID_FACE_CAMERA;
        break;
    case ALWAYS_FACE_CENTER:
    case RIGID_FACE_CENTER:
        bFace = FacingFrame(pkCamera, m_kWorld.m_kTranslate, look, up, right);
        bRigid = GetMode() == RIGID_FACE_CENTER;
        break;
    case ROTATE_ABOUT_UP: {
        const EnPoint3 v = Rw.TransposeTimes(pkCamera->GetWorldLocation() - m_kWorld.m_kTranslate) / m_kWorld.m_fScale;
        f32 x = v.m_fX, z = v.m_fZ;
        const f32 fLength = std::sqrt(x * x + z * z);
        if (fLength >= 1e-12f) {
            x /= fLength;
            z /= fLength;
            S = EnMatrix3(z, 0.0f, x, 0.0f, 1.0f, 0.0f, -x, 0.0f, z);
        }
        break;
    }
    default:
        break;
    }
    if (bFace) {
        const EnPoint3 l = Rw.TransposeTimes(look), u = Rw.TransposeTimes(up), r = Rw.TransposeTimes(right);
        if (bRigid) {
            S.FromColumns(r, u, l);
        } else {
            const f32 fLength = std::sqrt(r.m_fY * r.m_fY + u.m_fY * u.m_fY);
            if (fLength > 1e-6f) {
                const f32 c = u.m_fY / fLength, s = -r.m_fY / fLength;
                S.FromColumns(u * s + r * c, u * c - r * s, l);
            } else {
                S.FromColumns(-r, -u, l);
            }
        }
    }
    m_kWorld.m_kRotate = Rw * S;
    for (u32 i = 0; i < GetArrayCount(); ++i)
        if (EnAVObject* pkChild = GetAt(i))
            UpdateWorldOnly(pkChild);
}

void EnBillboardNode::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnNode::CopyMembers(pkClone, kProcess);
    static_cast<EnBillboardNode*>(pkClone)->m_uBillboardFlags = m_uBillboardFlags;
}

EnObject* EnBillboardNode::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnBillboardNode;
    CopyMembers(pk, kProcess);
    return pk;
}

void EnBillboardNode::ProcessClone(EnCloningProcess& kProcess)
{
    EnNode::ProcessClone(kProcess);
}

void EnBillboardNode::StreamLoad(EnStream& kStream)
{
    EnNode::StreamLoad(kStream);
    kStream.Read(m_uBillboardFlags);
    m_uBillboardFlags |= FLAG_UPDATED;
}

void EnBillboardNode::StreamLink(EnStream& kStream)
{
    EnNode::StreamLink(kStream);
}

bool EnBillboardNode::RegisterStreamables(EnStream& kStream)
{
    return EnNode::RegisterStreamables(kStream);
}

void EnBillboardNode::StreamSave(EnStream& kStream)
{
    EnNode::StreamSave(kStream);
    kStream.Write(m_uBillboardFlags);
}

bool EnBillboardNode::IsEqual(EnObject* pkOther)
{
    return EnNode::IsEqual(pkOther) && GetMode() == static_cast<EnBillboardNode*>(pkOther)->GetMode();
}

void EnBillboardNode::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnNode::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnBillboardNode"));
    // Modes 5 to 7 have no name: the enumeration line says so.
    EnAppendViewerString(*pkStrings, EnViewerStringEnum("m_eMode", GetModeName(GetMode())));
}
