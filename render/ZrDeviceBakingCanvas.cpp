// ZrDeviceBakingCanvas: the pass state machine, the setters and the draw checks of both renderers' canvases.
#include "render/ZrDeviceBakingCanvas.h"

bool ZrDeviceBakingCanvas::Fail(u32 error)
{
    m_uError = error;
    return false;
}

bool ZrDeviceBakingCanvas::RequirePass()
{
    return m_bDrawing || Fail(ERROR_NOT_DRAWING);
}

bool ZrDeviceBakingCanvas::Begin()
{
    const bool wasDrawing = m_bDrawing;
    EnCamera* camera = m_kState.m_pkCamera;
    m_kState = DeviceState();
    m_kState.m_pkCamera = camera;
    m_bDrawing = true;
    return !wasDrawing || Fail(ERROR_ALREADY_DRAWING);
}

bool ZrDeviceBakingCanvas::End()
{
    if (!m_bDrawing)
        return Fail(ERROR_NOT_BEGUN);
    m_kState.m_bAlphaWrite = true;
    m_bDrawing = false;
    OnEnd();
    return true;
}

bool ZrDeviceBakingCanvas::SetCamera(EnCamera* camera)
{
    if (!RequirePass())
        return false;
    m_kState.m_pkCamera = camera;
    return true;
}

bool ZrDeviceBakingCanvas::SetFillMode(u32 mode)
{
    if (!RequirePass())
        return false;
    if (mode > 1)
        return Fail(ERROR_BAD_ARGUMENT);
    if (!OnFillMode(mode))
        return false;
    m_kState.m_uFillMode = mode;
    return true;
}

bool ZrDeviceBakingCanvas::SetDepthMode(u32 mode)
{
    if (!RequirePass())
        return false;
    if (mode > 2)
        return Fail(ERROR_BAD_ARGUMENT);
    if (!OnDepthMode(mode))
        return false;
    m_kState.m_uDepthMode = mode;
    return true;
}

bool ZrDeviceBakingCanvas::SetPointSize(u32 size)
{
    if (!RequirePass())
        return false;
    m_kState.m_uPointSize = size;
    return true;
}

bool ZrDeviceBakingCanvas::SetAlphaBlending(bool enabled)
{
    if (!RequirePass())
        return false;
    m_kState.m_bAlphaBlending = enabled;
    return true;
}

bool ZrDeviceBakingCanvas::SetAlphaWrite(bool enabled)
{
    if (!RequirePass())
        return false;
    m_kState.m_bAlphaWrite = enabled;
    return true;
}

bool ZrDeviceBakingCanvas::SetAlphaBlendFunctions(u32 source, u32 destination)
{
    if (!RequirePass())
        return false;
    // The renderers' tables have no factor beyond the last blend function.
    if (source > MAX_BLEND_FUNC || destination > MAX_BLEND_FUNC)
        return Fail(ERROR_BAD_ARGUMENT);
    m_kState.m_bSeparateAlpha = true;
    m_kState.m_uAlphaSrcBlend = source;
    m_kState.m_uAlphaDstBlend = destination;
    return true;
}

bool ZrDeviceBakingCanvas::SetBlendFunctions(u32 source, u32 destination)
{
    if (!RequirePass())
        return false;
    if (source > MAX_BLEND_FUNC || destination > MAX_BLEND_FUNC)
        return Fail(ERROR_BAD_ARGUMENT);
    m_kState.m_uSrcBlend = source;
    m_kState.m_uDstBlend = destination;
    return true;
}

bool ZrDeviceBakingCanvas::Draw(u32 kind, u32 vertexCount, const void* vertices, u32 stride, const u32* indices,
                                u32 indexCount, bool textured, EnTexture* texture)
{
    if (!RequirePass())
        return false;
    const u32 count = indices ? indexCount : vertexCount;
    if (count == 0)
        return true;
    u32 primitives = 0;
    if (!CountPrimitives(kind, count, primitives))
        return Fail(ERROR_BAD_COUNT);
    if (primitives == 0)
        return true;
    return DrawPrimitives(kind, primitives, vertexCount, vertices, stride, indices, indexCount, textured ? 1 : 0,
                          textured ? texture : nullptr);
}

bool ZrDeviceBakingCanvas::DrawTextured(u32 kind, u32 vertexCount, const TexturedVertex* vertices, EnTexture* texture)
{
    if (vertexCount && !vertices)
        return RequirePass() && Fail(ERROR_BAD_ARGUMENT);
    return Draw(kind, vertexCount, vertices, sizeof(TexturedVertex), nullptr, 0, true, texture);
}

bool ZrDeviceBakingCanvas::DrawColored(u32 kind, u32 vertexCount, const ColoredVertex* vertices)
{
    if (vertexCount && !vertices)
        return RequirePass() && Fail(ERROR_BAD_ARGUMENT);
    return Draw(kind, vertexCount, vertices, sizeof(ColoredVertex), nullptr, 0, false, nullptr);
}

namespace
{
// An index past the vertices would make the device read outside the caller's buffer.
bool IndicesFit(u32 vertexCount, u32 indexCount, const void* vertices, const u32* indices)
{
    if (indexCount && (!vertices || !indices))
        return false;
    for (u32 i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
            return false;
    return true;
}
} // namespace

bool ZrDeviceBakingCanvas::DrawTexturedIndexed(u32 kind, u32 vertexCount, u32 indexCount,
                                               const TexturedVertex* vertices, const u32* indices, EnTexture* texture)
{
    if (!IndicesFit(vertexCount, indexCount, vertices, indices))
        return RequirePass() && Fail(ERROR_BAD_ARGUMENT);
    if (!indices)
        return RequirePass();
    return Draw(kind, vertexCount, vertices, sizeof(TexturedVertex), indices, indexCount, true, texture);
}

bool ZrDeviceBakingCanvas::DrawColoredIndexed(u32 kind, u32 vertexCount, u32 indexCount,
                                              const ColoredVertex* vertices, const u32* indices)
{
    if (!IndicesFit(vertexCount, indexCount, vertices, indices))
        return RequirePass() && Fail(ERROR_BAD_ARGUMENT);
    if (!indices)
        return RequirePass();
    return Draw(kind, vertexCount, vertices, sizeof(ColoredVertex), indices, indexCount, false, nullptr);
}
