// EnBSPNode: the world plane, the culling order and the stream record.
#include "engine/main/EnBSPNode.h"

#include "engine/main/EnCamera.h"
#include "engine/main/EnCullingProcess.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

namespace
{
// 2 behind the plane, 1 in front, 0 on it.
u32 Side(const EnPlane& k, const EnPoint3& p)
{
    const f32 d = k.Distance(p);
    return d < 0.0f ? 2 : (d > 0.0f ? 1 : 0);
}
} // namespace

EnObject* EnBSPNode::CreateObject(const char* const*, u32)
{
    return new EnBSPNode;
}

void EnBSPNode::UpdateWorldData()
{
    EnNode::UpdateWorldData();
    m_kWorldPlane.m_kNormal = m_kWorld.m_kRotate * m_kModelPlane.m_kNormal;
    m_kWorldPlane.m_fConstant =
        m_kModelPlane.m_fConstant * m_kWorld.m_fScale + m_kWorldPlane.m_kNormal.Dot(m_kWorld.m_kTranslate);
}

void EnBSPNode::OnVisible(EnCullingProcess& kProcess)
{
    const EnCamera* pkCamera = kProcess.GetCamera();
    u32 uSide = 0;
    if (pkCamera) {
        uSide = Side(m_kWorldPlane, pkCamera->GetWorldLocation());
        if (uSide == 0)
            uSide = Side(m_kWorldPlane, pkCamera->GetWorldDirection());
    }
    EnAVObject* pkFirst = GetAt(uSide == 2 ? 1 : 0);
    EnAVObject* pkSecond = GetAt(uSide == 2 ? 0 : 1);
    if (pkFirst)
        pkFirst->Cull(kProcess);
    if (pkSecond)
        pkSecond->Cull(kProcess);
}

void EnBSPNode::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnNode::CopyMembers(pkClone, kProcess);
    static_cast<EnBSPNode*>(pkClone)->m_kModelPlane = m_kModelPlane;
}

EnObject* EnBSPNode::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnBSPNode;
    CopyMembers(pk, kProcess);
    return pk;
}

void EnBSPNode::ProcessClone(EnCloningProcess& kProcess)
{
    EnNode::ProcessClone(kProcess);
}

void EnBSPNode::StreamLoad(EnStream& kStream)
{
    EnNode::StreamLoad(kStream);
    kStream.ReadPoint3(m_kModelPlane.m_kNormal);
    kStream.Read(m_kModelPlane.m_fConstant);
}

void EnBSPNode::StreamLink(EnStream& kStream)
{
    EnNode::StreamLink(kStream);
}

bool EnBSPNode::RegisterStreamables(EnStream& kStream)
{
    return EnNode::RegisterStreamables(kStream);
}

void EnBSPNode::StreamSave(EnStream& kStream)
{
    EnNode::StreamSave(kStream);
    kStream.WritePoint3(m_kModelPlane.m_kNormal);
    kStream.Write(m_kModelPlane.m_fConstant);
}

bool EnBSPNode::IsEqual(EnObject* pkOther)
{
    return EnNode::IsEqual(pkOther) && m_kModelPlane == static_cast<EnBSPNode*>(pkOther)->m_kModelPlane;
}

void EnBSPNode::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnNode::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnBSPNode"));
    EnAppendViewerString(*pkStrings, EnViewerStringPlane("m_kModelPlane", m_kModelPlane));
    EnAppendViewerString(*pkStrings, EnViewerStringPlane("m_kWorldPlane", m_kWorldPlane));
}
