// EnRenderTargetGroup: buffers and groups with their size rules.
#include "engine/frame/EnRenderTargetGroup.h"

#include "engine/frame/EnRenderer.h"

En2DBuffer* En2DBuffer::Create(u32 width, u32 height)
{
    En2DBuffer* buffer = new En2DBuffer();
    buffer->m_uWidth = width;
    buffer->m_uHeight = height;
    return buffer;
}

En2DBuffer* En2DBuffer::Create(u32 width, u32 height, RendererData* data)
{
    En2DBuffer* buffer = Create(width, height);
    buffer->SetRendererData(data);
    return buffer;
}

En2DBuffer::~En2DBuffer() { SetRendererData(nullptr); }

void En2DBuffer::SetRendererData(RendererData* data)
{
    if (data == m_pkRendererData)
        return;
    if (data) {
        data->IncRefCount();
        data->m_pkBuffer = this;
    }
    RendererData* old = m_pkRendererData;
    m_pkRendererData = data;
    if (old)
        old->DecRefCount();
}

EnDepthStencilBuffer* EnDepthStencilBuffer::Create(u32 width, u32 height, RendererData* data)
{
    EnDepthStencilBuffer* buffer = new EnDepthStencilBuffer();
    buffer->SetSize(width, height);
    buffer->SetRendererData(data);
    return buffer;
}

bool EnRenderTargetGroup::AttachDepthStencilBuffer(EnDepthStencilBuffer* buffer)
{
    EnAddRef(buffer);
    EnDropRef(m_pkDepthStencil);
    m_pkDepthStencil = buffer;
    return true;
}

void En2DBuffer::SetSize(u32 width, u32 height)
{
    m_uWidth = width;
    m_uHeight = height;
}

EnRenderTargetGroup* EnRenderTargetGroup::Create(u32 bufferCount, EnRenderer* renderer)
{
    if (!renderer || bufferCount > MAX_BUFFERS || bufferCount > renderer->GetMaxBuffersPerRenderTargetGroup())
        return nullptr;
    EnRenderTargetGroup* group = new EnRenderTargetGroup();
    group->m_uBufferCount = bufferCount;
    return group;
}

EnRenderTargetGroup* EnRenderTargetGroup::Create(En2DBuffer* buffer, EnRenderer* renderer)
{
    if (!renderer || !buffer || renderer->GetMaxBuffersPerRenderTargetGroup() == 0)
        return nullptr;
    EnRenderTargetGroup* group = Create(1u, renderer);
    if (group)
        group->AttachBuffer(buffer, 0);
    return group;
}

EnRenderTargetGroup::~EnRenderTargetGroup()
{
    for (En2DBuffer* buffer : m_apkBuffers)
        EnDropRef(buffer);
    EnDropRef(m_pkDepthStencil);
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

bool EnRenderTargetGroup::AttachBuffer(En2DBuffer* buffer, u32 index)
{
    if (index >= m_uBufferCount)
        return false;
    EnAddRef(buffer);
    EnDropRef(m_apkBuffers[index]);
    m_apkBuffers[index] = buffer;
    return true;
}
