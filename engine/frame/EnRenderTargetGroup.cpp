// EnRenderTargetGroup: buffers, depth/stencil buffers and groups with their creation rules.
#include "engine/frame/EnRenderTargetGroup.h"

#include "engine/frame/EnRenderedCubeMap.h"
#include "engine/frame/EnRenderer.h"
#include "engine/main/EnViewerStrings.h"

//-----------------------------------------------------------------------------
// En2DBuffer
//-----------------------------------------------------------------------------

En2DBuffer::RendererData::~RendererData()
{
    delete m_pkPixelFormat;
}

void En2DBuffer::RendererData::SetPixelFormat(const EnPixelFormat* format)
{
    if (format == m_pkPixelFormat)
        return;
    delete m_pkPixelFormat;
    m_pkPixelFormat = format ? new EnPixelFormat(*format) : nullptr;
}

En2DBuffer* En2DBuffer::Create(u32 width, u32 height)
{
    En2DBuffer* buffer = new En2DBuffer();
    buffer->m_uWidth = width;
    buffer->m_uHeight = height;
    return buffer;
}

En2DBuffer* En2DBuffer::Create(u32 width, u32 height, RendererData* data)
{
    if (!data || !data->GetPixelFormat())
        return nullptr;
    En2DBuffer* buffer = Create(width, height);
    buffer->SetRendererData(data);
    data->SetBuffer(buffer);
    return buffer;
}

En2DBuffer::~En2DBuffer()
{
    if (m_spRendererData && m_spRendererData->GetBuffer() == this)
        m_spRendererData->SetBuffer(nullptr);
}

void En2DBuffer::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("En2DBuffer"));
}

void En2DBuffer::SetSize(u32 width, u32 height)
{
    m_uWidth = width;
    m_uHeight = height;
}

bool En2DBuffer::FastCopy(En2DBuffer* dest, const EnRectU* srcRect, u32 destX, u32 destY) const
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    if (!m_spRendererData || !renderer || !dest || !dest->GetRendererData())
        return false;
    return renderer->FastCopy(this, dest, srcRect, destX, destY);
}

bool En2DBuffer::Copy(En2DBuffer* dest, const EnRectU* srcRect, const EnRectU* destRect, u32 filter) const
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    if (!m_spRendererData || !renderer || !dest || !dest->GetRendererData())
        return false;
    return renderer->Copy(this, dest, srcRect, destRect, filter);
}

bool En2DBuffer::CreateRendererData(const EnPixelFormat&, u16)
{
    return false;
}

//-----------------------------------------------------------------------------
// EnDepthStencilBuffer
//-----------------------------------------------------------------------------

EnDepthStencilBuffer* EnDepthStencilBuffer::Create(u32 width, u32 height, EnRenderer*, const EnPixelFormat* format,
                                                   u16 multiSample)
{
    if (!format || format->m_eFormat != EnPixelFormat::FORMAT_DEPTH_STENCIL)
        return nullptr;
    EnDepthStencilBuffer* buffer = new EnDepthStencilBuffer();
    buffer->m_uWidth = width;
    buffer->m_uHeight = height;
    if (!buffer->CreateRendererData(*format, multiSample)) {
        EnAddRef(buffer);
        EnDropRef(buffer);
        return nullptr;
    }
    return buffer;
}

EnDepthStencilBuffer* EnDepthStencilBuffer::Create(u32 width, u32 height, RendererData* data)
{
    if (!data)
        return nullptr;
    EnDepthStencilBuffer* buffer = new EnDepthStencilBuffer();
    buffer->m_uWidth = width;
    buffer->m_uHeight = height;
    buffer->SetRendererData(data);
    data->SetBuffer(buffer);
    return buffer;
}

EnDepthStencilBuffer* EnDepthStencilBuffer::CreateCompatible(En2DBuffer* buffer, EnRenderer* renderer)
{
    return renderer ? renderer->CreateCompatibleDepthStencilBuffer(buffer) : nullptr;
}

bool EnDepthStencilBuffer::CreateRendererData(const EnPixelFormat& format, u16 multiSample)
{
    if (m_spRendererData)
        return true;
    EnRenderer* renderer = EnRenderer::GetRenderer();
    return !renderer || renderer->CreateDepthStencilRendererData(this, &format, multiSample);
}

//-----------------------------------------------------------------------------
// EnRenderTargetGroup
//-----------------------------------------------------------------------------

EnRenderTargetGroup* EnRenderTargetGroup::Create(u32 bufferCount, EnRenderer* renderer)
{
    if (!renderer || bufferCount > MAX_BUFFERS || bufferCount > renderer->GetMaxBuffersPerRenderTargetGroup())
        return nullptr;
    EnRenderTargetGroup* group = new EnRenderTargetGroup();
    group->m_uBufferCount = bufferCount;
    return group;
}

EnRenderTargetGroup* EnRenderTargetGroup::Create(En2DBuffer* buffer, EnRenderer* renderer,
                                                 EnDepthStencilBuffer* depthStencil)
{
    if (!renderer || !buffer || renderer->GetMaxBuffersPerRenderTargetGroup() == 0)
        return nullptr;
    if (depthStencil && !renderer->IsDepthBufferCompatible(buffer, depthStencil))
        return nullptr;
    EnRenderTargetGroup* group = new EnRenderTargetGroup();
    group->m_uBufferCount = 1;
    group->AttachBuffer(buffer, 0);
    if (depthStencil)
        group->AttachDepthStencilBuffer(depthStencil);
    return group;
}

EnRenderTargetGroup* EnRenderTargetGroup::Create(En2DBuffer* buffer, EnRenderer* renderer, bool useDefaultDepthStencil,
                                                 bool createDepthStencil)
{
    if (!renderer)
        return nullptr;
    if (useDefaultDepthStencil) {
        EnDepthStencilBuffer* depth = renderer->GetDefaultDepthStencilBuffer();
        if (depth && renderer->IsDepthBufferCompatible(buffer, depth))
            return Create(buffer, renderer, depth);
    }
    if (!createDepthStencil)
        return Create(buffer, renderer, static_cast<EnDepthStencilBuffer*>(nullptr));
    // Held while the group is made, so that a refused group does not leak the new depth buffer.
    EnPointer<EnDepthStencilBuffer> depth(EnDepthStencilBuffer::CreateCompatible(buffer, renderer));
    return Create(buffer, renderer, depth.Get());
}

void EnRenderTargetGroup::CreateCubeMapGroups(EnPointer<EnRenderTargetGroup> groups[6], EnRenderedCubeMap* cubeMap)
{
    for (u32 i = 0; i < 6; ++i)
        groups[i] = nullptr;
    EnRenderer* renderer = EnRenderer::GetRenderer();
    if (!cubeMap || !renderer)
        return;
    En2DBuffer* face0 = cubeMap->GetFaceBuffer(0);
    EnPointer<EnDepthStencilBuffer> depth(renderer->GetDefaultDepthStencilBuffer());
    if (!depth || !renderer->IsDepthBufferCompatible(face0, depth))
        depth = EnDepthStencilBuffer::CreateCompatible(face0, renderer);
    groups[0] = Create(face0, renderer, depth.Get());
    if (!groups[0])
        return;
    for (u32 i = 1; i < 6; ++i)
        groups[i] = Create(cubeMap->GetFaceBuffer(i), renderer, groups[0]->GetDepthStencilBuffer());
}

EnRenderTargetGroup::~EnRenderTargetGroup()
{
    for (En2DBuffer* buffer : m_apkBuffers)
        EnDropRef(buffer);
    EnDropRef(m_pkDepthStencil);
    delete m_pkRendererData;
}

void EnRenderTargetGroup::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnRenderTargetGroup"));
}

u32 EnRenderTargetGroup::GetWidth(u32 index) const
{
    const En2DBuffer* buffer = GetBuffer(index);
    return buffer ? buffer->GetWidth() : 0;
}

u32 EnRenderTargetGroup::GetHeight(u32 index) const
{
    const En2DBuffer* buffer = GetBuffer(index);
    return buffer ? buffer->GetHeight() : 0;
}

u32 EnRenderTargetGroup::GetDepthStencilWidth() const
{
    return m_pkDepthStencil ? m_pkDepthStencil->GetWidth() : 0;
}

u32 EnRenderTargetGroup::GetDepthStencilHeight() const
{
    return m_pkDepthStencil ? m_pkDepthStencil->GetHeight() : 0;
}

const EnPixelFormat* EnRenderTargetGroup::GetPixelFormat(u32 index) const
{
    const En2DBuffer::RendererData* data = GetBufferRendererData(index);
    return data ? data->GetPixelFormat() : nullptr;
}

const EnPixelFormat* EnRenderTargetGroup::GetDepthStencilPixelFormat() const
{
    const En2DBuffer::RendererData* data = GetDepthStencilBufferRendererData();
    return data ? data->GetPixelFormat() : nullptr;
}

bool EnRenderTargetGroup::AttachBuffer(En2DBuffer* buffer, u32 index)
{
    SetRendererData(nullptr);
    if (index >= m_uBufferCount)
        return false;
    EnAddRef(buffer);
    EnDropRef(m_apkBuffers[index]);
    m_apkBuffers[index] = buffer;
    return true;
}

bool EnRenderTargetGroup::AttachDepthStencilBuffer(EnDepthStencilBuffer* buffer)
{
    SetRendererData(nullptr);
    EnAddRef(buffer);
    EnDropRef(m_pkDepthStencil);
    m_pkDepthStencil = buffer;
    return true;
}

void EnRenderTargetGroup::SetRendererData(RendererData* data)
{
    if (data == m_pkRendererData)
        return;
    delete m_pkRendererData;
    m_pkRendererData = data;
}

En2DBuffer::RendererData* EnRenderTargetGroup::GetBufferRendererData(u32 index) const
{
    const En2DBuffer* buffer = GetBuffer(index);
    return buffer ? buffer->GetRendererData() : nullptr;
}

En2DBuffer::RendererData* EnRenderTargetGroup::GetDepthStencilBufferRendererData() const
{
    return m_pkDepthStencil ? m_pkDepthStencil->GetRendererData() : nullptr;
}
