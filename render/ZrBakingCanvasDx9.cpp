// ZrBakingCanvasDx9: the pass state machine, the device state and the draws handed to the recording renderer.
#include "render/ZrBakingCanvasDx9.h"

#include "core/ZrAllocator.h"
#include "engine/frame/EnRecordingRenderer.h"

namespace
{
constexpr u32 RENDERER_KIND_DX9 = 2;
constexpr u32 MAX_BLEND_FUNC = 10; // BLEND_SRC_ALPHA_SAT

// Registers the canvas for its renderer kind during static initialisation.
struct Registration
{
    Registration() { ZrBakingCanvas::RegisterFactory(RENDERER_KIND_DX9, &ZrBakingCanvasDx9::Make); }
} s_kRegistration;

template <class T>
T* AllocateArray(u32 count)
{
    if (count == 0 || count > 0xFFFFFFFFu / sizeof(T))
        return nullptr;
    return static_cast<T*>(ZrAllocator::Alloc(u32(count * sizeof(T)), alignof(T) < 4 ? 4 : alignof(T)));
}
} // namespace

ZrBakingCanvas* ZrBakingCanvasDx9::Make()
{
    return new ZrBakingCanvasDx9;
}

bool ZrBakingCanvasDx9::Initialize()
{
    m_pkRenderer = dynamic_cast<EnRecordingRenderer*>(EnRenderer::GetRenderer());
    return m_pkRenderer != nullptr;
}

bool ZrBakingCanvasDx9::Fail(u32 error)
{
    m_uError = error;
    return false;
}

bool ZrBakingCanvasDx9::RequirePass()
{
    return m_bDrawing || Fail(ERROR_NOT_DRAWING);
}

bool ZrBakingCanvasDx9::Begin()
{
    const bool wasDrawing = m_bDrawing;
    const EnCamera* camera = m_kState.m_pkCamera;
    m_kState = DeviceState();
    m_kState.m_pkCamera = const_cast<EnCamera*>(camera);
    m_bDrawing = true;
    return !wasDrawing || Fail(ERROR_ALREADY_DRAWING);
}

bool ZrBakingCanvasDx9::End()
{
    if (!m_bDrawing)
        return Fail(ERROR_NOT_BEGUN);
    m_kState.m_bAlphaWrite = true;
    m_bDrawing = false;
    return true;
}

bool ZrBakingCanvasDx9::SetCamera(EnCamera* camera)
{
    if (!RequirePass())
        return false;
    m_kState.m_pkCamera = camera;
    return true;
}

bool ZrBakingCanvasDx9::SetFillMode(u32 mode)
{
    if (!RequirePass())
        return false;
    if (mode > 1)
        return Fail(ERROR_BAD_ARGUMENT);
    m_kState.m_uFillMode = mode;
    return true;
}

bool ZrBakingCanvasDx9::SetDepthMode(u32 mode)
{
    if (!RequirePass())
        return false;
    if (mode > 2)
        return Fail(ERROR_BAD_ARGUMENT);
    m_kState.m_uDepthMode = mode;
    return true;
}

bool ZrBakingCanvasDx9::SetPointSize(u32 size)
{
    if (!RequirePass())
        return false;
    m_kState.m_uPointSize = size;
    return true;
}

bool ZrBakingCanvasDx9::SetAlphaBlending(bool enabled)
{
    if (!RequirePass())
        return false;
    m_kState.m_bAlphaBlending = enabled;
    return true;
}

bool ZrBakingCanvasDx9::SetAlphaWrite(bool enabled)
{
    if (!RequirePass())
        return false;
    m_kState.m_bAlphaWrite = enabled;
    return true;
}

bool ZrBakingCanvasDx9::SetAlphaBlendFunctions(u32 source, u32 destination)
{
    if (!RequirePass())
        return false;
    // The renderer's table has no factor beyond the last blend function.
    if (source > MAX_BLEND_FUNC || destination > MAX_BLEND_FUNC)
        return Fail(ERROR_BAD_ARGUMENT);
    m_kState.m_bSeparateAlpha = true;
    m_kState.m_uAlphaSrcBlend = source;
    m_kState.m_uAlphaDstBlend = destination;
    return true;
}

bool ZrBakingCanvasDx9::SetBlendFunctions(u32 source, u32 destination)
{
    if (!RequirePass())
        return false;
    if (source > MAX_BLEND_FUNC || destination > MAX_BLEND_FUNC)
        return Fail(ERROR_BAD_ARGUMENT);
    m_kState.m_uSrcBlend = source;
    m_kState.m_uDstBlend = destination;
    return true;
}

ZrBakingCanvas::ColoredVertex* ZrBakingCanvasDx9::AllocateColoredVertices(u32 count)
{
    return AllocateArray<ColoredVertex>(count);
}

void ZrBakingCanvasDx9::FreeColoredVertices(ColoredVertex* vertices)
{
    ZrAllocator::Free(vertices);
}

ZrBakingCanvas::TexturedVertex* ZrBakingCanvasDx9::AllocateTexturedVertices(u32 count)
{
    return AllocateArray<TexturedVertex>(count);
}

void ZrBakingCanvasDx9::FreeTexturedVertices(TexturedVertex* vertices)
{
    ZrAllocator::Free(vertices);
}

u32* ZrBakingCanvasDx9::AllocateIndices(u32 count)
{
    return AllocateArray<u32>(count);
}

void ZrBakingCanvasDx9::FreeIndices(u32* indices)
{
    ZrAllocator::Free(indices);
}

bool ZrBakingCanvasDx9::Draw(u32 kind, u32 count, bool textured, EnTexture* texture)
{
    if (!RequirePass())
        return false;
    if (count == 0)
        return true;
    u32 primitives = 0;
    if (!CountPrimitives(kind, count, primitives))
        return Fail(ERROR_BAD_COUNT);
    if (primitives == 0)
        return true;
    if (!m_pkRenderer)
        return Fail(ERROR_DEVICE_LOST);
    m_pkRenderer->Draw2D(kind, primitives, textured ? texture : nullptr);
    return true;
}

bool ZrBakingCanvasDx9::DrawTextured(u32 kind, u32 vertexCount, const TexturedVertex* vertices, EnTexture* texture)
{
    if (vertexCount && !vertices)
        return RequirePass() && Fail(ERROR_BAD_ARGUMENT);
    return Draw(kind, vertexCount, true, texture);
}

bool ZrBakingCanvasDx9::DrawColored(u32 kind, u32 vertexCount, const ColoredVertex* vertices)
{
    if (vertexCount && !vertices)
        return RequirePass() && Fail(ERROR_BAD_ARGUMENT);
    return Draw(kind, vertexCount, false, nullptr);
}

bool ZrBakingCanvasDx9::DrawTexturedIndexed(u32 kind, u32 vertexCount, u32 indexCount,
                                            const TexturedVertex* vertices, const u32* indices, EnTexture* texture)
{
    // An index past the vertices would make the device read outside the caller's buffer.
    if (indexCount && (!vertices || !indices))
        return RequirePass() && Fail(ERROR_BAD_ARGUMENT);
    for (u32 i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
            return RequirePass() && Fail(ERROR_BAD_ARGUMENT);
    return Draw(kind, indexCount, true, texture);
}

bool ZrBakingCanvasDx9::DrawColoredIndexed(u32 kind, u32 vertexCount, u32 indexCount, const ColoredVertex* vertices,
                                           const u32* indices)
{
    if (indexCount && (!vertices || !indices))
        return RequirePass() && Fail(ERROR_BAD_ARGUMENT);
    for (u32 i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
            return RequirePass() && Fail(ERROR_BAD_ARGUMENT);
    return Draw(kind, indexCount, false, nullptr);
}
