// EnMesh2DRenderView: gathering appends the listed meshes; the camera is the renderer's screen space.
#include "engine/mesh/EnMesh2DRenderView.h"

#include <algorithm>

void EnMesh2DRenderView::SetCameraData(const EnRectF* viewport)
{
    // The renderer passes it on only inside a frame with a target group bound.
    if (EnRenderer* pkRenderer = EnRenderer::GetRenderer())
        pkRenderer->SetScreenSpaceCameraData(viewport);
}

void EnMesh2DRenderView::CalculatePVGeometry()
{
    for (const EnPointer<EnMeshScreenElements>& sp : m_kMeshes)
        m_kGeometry.push_back(sp);
}

void EnMesh2DRenderView::AppendScreenElements(EnMeshScreenElements* pkMesh)
{
    if (pkMesh)
        m_kMeshes.emplace_back(pkMesh);
}

bool EnMesh2DRenderView::RemoveScreenElements(EnMeshScreenElements* pkMesh)
{
    const auto it = std::find_if(m_kMeshes.begin(), m_kMeshes.end(),
                                 [pkMesh](const EnPointer<EnMeshScreenElements>& sp) { return sp == pkMesh; });
    if (it == m_kMeshes.end())
        return false;
    m_kMeshes.erase(it);
    return true;
}
