// EnMesh2DRenderView: the render view of screen-space overlays: it draws its screen-element meshes, in the order
// they were appended, with the renderer's screen-space camera.
#pragma once

#include "engine/frame/EnRenderView.h"
#include "engine/mesh/EnMeshScreenElements.h"

#include <vector>

class EnMesh2DRenderView : public EnRenderView
{
public:
    EnMesh2DRenderView() = default;
    const EnRTTI* GetRTTI() const override { return &EnClassRecords::EnMesh2DRenderView; }

    // Screen coordinates (0, 0) to (1, 1) over the viewport.
    void SetCameraData(const EnRectF* viewport) override;
    // Every appended mesh, in order.
    void CalculatePVGeometry() override;

    void AppendScreenElements(EnMeshScreenElements* pkMesh);
    // False when the mesh is not one of the view's.
    bool RemoveScreenElements(EnMeshScreenElements* pkMesh);
    void RemoveAllScreenElements() { m_kMeshes.clear(); }
    u32 GetScreenElementsCount() const { return u32(m_kMeshes.size()); }

private:
    std::vector<EnPointer<EnMeshScreenElements>> m_kMeshes;
};
