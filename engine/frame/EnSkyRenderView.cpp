// EnSkyRenderView: the environment it draws and the camera hand-over from the origin.
#include "engine/frame/EnSkyRenderView.h"

#include "engine/frame/EnEnvironment.h"

EnSkyRenderView::EnSkyRenderView(EnEnvironment* pkEnvironment, EnCamera* pkCamera, EnCullingProcess* pkCulling,
                                 bool bAlwaysUseCameraViewport)
    : En3DRenderView(pkCamera, pkCulling, bAlwaysUseCameraViewport), m_spEnvironment(pkEnvironment)
{
}

EnSkyRenderView::~EnSkyRenderView() = default;

EnEnvironment* EnSkyRenderView::GetEnvironment() const
{
    return static_cast<EnEnvironment*>(m_spEnvironment.Get());
}

void EnSkyRenderView::SetCameraData(const EnRectF* pkViewport)
{
    EnCamera* pkCamera = GetCamera();
    if (!pkCamera) {
        En3DRenderView::SetCameraData(pkViewport);
        return;
    }
    const EnTransform kSaved = pkCamera->GetWorldTransform();
    EnTransform kAtOrigin = kSaved;
    kAtOrigin.m_kTranslate = EnPoint3(0.0f, 0.0f, 0.0f);
    pkCamera->SetWorldTransform(kAtOrigin);
    En3DRenderView::SetCameraData(pkViewport);
    pkCamera->SetWorldTransform(kSaved);
}
