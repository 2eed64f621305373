// EnCubeMapDepthStencilBuffer: the depth buffer of a rendered cube map's face groups. Direct3D 10 pairs a cube
// texture's face views only with a depth view of a cube texture, so its data is made for six faces; every face draws
// against its first slice.
#pragma once

#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/main/EnClassRecords.h"
#include "platform/ZrTypes.h"

class EnD3D10Renderer;
class EnPixelFormat;

class EnCubeMapDepthStencilBuffer : public EnDepthStencilBuffer
{
public:
    static constexpr EnRTTI ms_RTTI{"EnCubeMapDepthStencilBuffer", &EnClassRecords::EnDepthStencilBuffer};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    // Null for a format that is not a depth format, without a renderer, or when its data cannot be made.
    static EnCubeMapDepthStencilBuffer* Create(u32 width, u32 height, EnD3D10Renderer* renderer,
                                               const EnPixelFormat* format, u16 multiSample);

    // The renderer's cube depth data.
    bool CreateRendererData(const EnPixelFormat& format, u16 multiSample) override;

private:
    explicit EnCubeMapDepthStencilBuffer(EnD3D10Renderer* renderer) : m_pkRenderer(renderer) {}
    EnD3D10Renderer* m_pkRenderer;
};
