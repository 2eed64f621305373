// ZrEnPSSMSliceRenderView: the slice byte written before the view's geometry is gathered.
#include "render/shadows/ZrEnPSSMSliceRenderView.h"

u8 g_uCurrentPssmSlice = 0;
u8 g_uRenderingPssmSlice = ZrEnPSSMSliceRenderView::NO_SLICE;

ZrEnPSSMSliceRenderView::ZrEnPSSMSliceRenderView(EnCamera* camera) : En3DRenderView(camera, nullptr, true)
{
}

void ZrEnPSSMSliceRenderView::CalculatePVGeometry()
{
    g_uCurrentPssmSlice = m_uSlice;
    En3DRenderView::CalculatePVGeometry();
}

void ZrEnPSSMSliceRenderView::SetCameraData(const EnRectF* viewport)
{
    g_uCurrentPssmSlice = m_uSlice;
    En3DRenderView::SetCameraData(viewport);
}
