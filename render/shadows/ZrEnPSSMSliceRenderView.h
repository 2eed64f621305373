// ZrEnPSSMSliceRenderView: the camera view of one split-shadow slice; while it gathers its geometry it tells the
// shaders' slice byte which slice that is, so the bias constant can be scaled per slice.
#pragma once

#include "engine/frame/EnRenderView.h"

// The slice whose view is gathering its geometry, and the slice whose geometry is being drawn (16: none).
extern u8 g_uCurrentPssmSlice;
extern u8 g_uRenderingPssmSlice;

class ZrEnPSSMSliceRenderView : public En3DRenderView
{
public:
    static constexpr u8 NO_SLICE = 16;
    static constexpr EnRTTI ms_RTTI{"ZrEnPSSMSliceRenderView", &EnClassRecords::En3DRenderView};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    explicit ZrEnPSSMSliceRenderView(EnCamera* camera);
    // Both write the slice byte: a view's geometry is cached per frame, but its camera is set before every draw.
    void SetCameraData(const EnRectF* viewport) override;
    void CalculatePVGeometry() override;

    f32 GetDepthBias() const { return m_fDepthBias; }
    void SetDepthBias(f32 bias) { m_fDepthBias = bias; }
    f32 GetSlopeBias() const { return m_fSlopeBias; }
    void SetSlopeBias(f32 bias) { m_fSlopeBias = bias; }
    u8 GetSliceIndex() const { return m_uSlice; }
    void SetSliceIndex(u8 slice) { m_uSlice = slice; }

private:
    f32 m_fDepthBias = 0.0f;
    f32 m_fSlopeBias = 0.0f;
    u8 m_uSlice = 0;
};
