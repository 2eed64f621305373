// EnCubeMapDepthStencilBuffer: creation through the Direct3D 10 renderer's six-face depth data.
#include "engine/d3d10/EnCubeMapDepthStencilBuffer.h"

#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/main/EnPixelFormat.h"

EnCubeMapDepthStencilBuffer* EnCubeMapDepthStencilBuffer::Create(u32 width, u32 height, EnD3D10Renderer* renderer,
                                                                 const EnPixelFormat* format, u16 multiSample)
{
    if (!renderer || !format || format->m_eFormat != EnPixelFormat::FORMAT_DEPTH_STENCIL)
        return nullptr;
    EnCubeMapDepthStencilBuffer* buffer = new EnCubeMapDepthStencilBuffer(renderer);
    buffer->m_uWidth = width;
    buffer->m_uHeight = height;
    if (!buffer->CreateRendererData(*format, multiSample)) {
        EnAddRef(buffer);
        EnDropRef(buffer);
        return nullptr;
    }
    return buffer;
}

bool EnCubeMapDepthStencilBuffer::CreateRendererData(const EnPixelFormat& format, u16 multiSample)
{
    if (m_spRendererData)
        return true;
    return m_pkRenderer->CreateDepthStencilRendererData(this, &format, multiSample, true);
}
