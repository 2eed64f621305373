// EnCullingProcess: the plane test and the frame-to-frame plane cache.
#include "engine/main/EnCullingProcess.h"

#include "engine/main/EnRenderObject.h"

EnCullingProcess::EnCullingProcess(VisibleArray* pkVisible, void* pvSecond) : m_pkVisible(pkVisible), m_pvSecond(pvSecond)
{
}

void EnCullingProcess::Cull(EnCamera* pkCamera, EnAVObject* pkScene, VisibleArray* pkVisible)
{
    PreProcess();
    Process(pkCamera, pkScene, pkVisible);
    PostProcess();
}

void EnCullingProcess::DoCulling(EnCamera* pkCamera, EnAVObject* pkScene, VisibleArray* pkVisible)
{
    if (!pkCamera || !pkScene)
        return;
    m_pkCamera = pkCamera;
    SetFrustum(pkCamera->GetViewFrustum());
    VisibleArray* pkSaved = m_pkVisible;
    if (pkVisible)
        m_pkVisible = pkVisible;
    if (m_pkVisible)
        pkScene->Cull(*this);
    m_pkVisible = pkSaved;
    m_pkCamera = nullptr;
}

void EnCullingProcess::SetFrustum(const EnFrustum& kFrustum)
{
    if (!m_pkCamera)
        return;
    const EnTransform& kWorld = m_pkCamera->GetWorldTransform();
    if (kWorld == m_kCachedWorld && kFrustum == m_kCachedFrustum)
        return;
    m_kCachedWorld = kWorld;
    m_kCachedFrustum = kFrustum;
    m_kPlanes.Set(kFrustum, kWorld);
    m_uActivePlanes = ALL_PLANES;
    ++m_uPlaneUpdates;
}

void EnCullingProcess::ProcessObject(EnAVObject* pkObject)
{
    u32 uSaved = m_uActivePlanes;
    if (m_uActivePlanes != 0) {
        const EnBound& kBound = pkObject->GetWorldBound();
        for (u32 i = 0; i < EnFrustumPlanes::PLANE_COUNT; ++i) {
            u32 uBit = 1u << i;
            if (!(m_uActivePlanes & uBit))
                continue;
            f32 d = m_kPlanes.GetPlane(i).Distance(kBound.m_kCenter);
            if (d <= -kBound.m_fRadius) {
                m_uActivePlanes = uSaved;
                return;
            }
            if (d >= kBound.m_fRadius)
                m_uActivePlanes &= ~uBit;
        }
    }
    pkObject->OnVisible(*this);
    m_uActivePlanes = uSaved;
}

void EnCullingProcess::AddRenderObjects(EnNode* pkNode, EnPtrList<EnAVObject>& kList, NodeTest pfnTest, void* pvContext)
{
    for (u32 i = 0; i < pkNode->GetArrayCount(); ++i) {
        EnAVObject* pkChild = pkNode->GetAt(i);
        if (!pkChild)
            continue;
        EnNode* pkChildNode = EnDynamicCast<EnNode>(pkChild);
        if (EnDynamicCast<EnRenderObject>(pkChild)) {
            if (!pkChild->GetAppCulled())
                kList.AddHead(pkChild);
        } else if (pkChildNode && pfnTest(pkChildNode, pvContext)) {
            AddRenderObjects(pkChildNode, kList, pfnTest, pvContext);
        } else if (!pkChild->GetAppCulled()) {
            kList.AddTail(pkChild);
        }
    }
}

void EnCullingProcess::RemoveRenderObjects(EnNode* pkNode, EnPtrList<EnAVObject>& kList, NodeTest pfnTest, void* pvContext)
{
    for (u32 i = 0; i < pkNode->GetArrayCount(); ++i) {
        EnAVObject* pkChild = pkNode->GetAt(i);
        if (!pkChild)
            continue;
        EnNode* pkChildNode = EnDynamicCast<EnNode>(pkChild);
        if (pkChildNode && pfnTest(pkChildNode, pvContext))
            RemoveRenderObjects(pkChildNode, kList, pfnTest, pvContext);
        else if (pkChildNode || EnDynamicCast<EnRenderObject>(pkChild))
            kList.Remove(pkChild);
    }
}
