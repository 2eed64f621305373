// EnRenderTargetGroup: up to eight colour buffers rendered into together, and En2DBuffer, the renderer-independent
// handle of one surface (its size); render clicks bind groups. The renderer data and depth buffers come with the
// renderers.
#pragma once

#include "engine/main/EnClassRecords.h"
#include "engine/main/EnPixelFormat.h"

class EnRenderer;

class En2DBuffer : public EnRefObject
{
public:
    // What a renderer keeps for the surface behind the buffer; the buffer holds it counted.
    class RendererData : public EnRefObject
    {
    public:
        static constexpr EnRTTI ms_RTTI{"En2DBuffer::RendererData", nullptr};
        virtual const EnRTTI* GetRTTI() const { return &ms_RTTI; }
        bool IsKindOf(const EnRTTI* record) const { return GetRTTI()->IsKindOf(record); }
        ~RendererData() override { delete m_pkPixelFormat; }

        En2DBuffer* m_pkBuffer = nullptr;        // the owner, not counted
        EnPixelFormat* m_pkPixelFormat = nullptr; // owned; null while no surface is held
        u16 m_uMultisample = 0x100;              // sample indicator in the high byte, quality in the low one
    };

    static En2DBuffer* Create(u32 width, u32 height);
    // A buffer of that size around the data, which it then holds.
    static En2DBuffer* Create(u32 width, u32 height, RendererData* data);
    ~En2DBuffer() override;
    const EnRTTI* GetRTTI() const { return &EnClassRecords::En2DBuffer; }

    u32 GetWidth() const { return m_uWidth; }
    u32 GetHeight() const { return m_uHeight; }
    // Renderers set it when they rebuild the surface.
    void SetSize(u32 width, u32 height);
    RendererData* GetRendererData() const { return m_pkRendererData; }
    // Replaces (and drops) the data held before.
    void SetRendererData(RendererData* data);

private:
    u32 m_uWidth = 0;
    u32 m_uHeight = 0;
    RendererData* m_pkRendererData = nullptr;
};

// A depth and stencil surface, attached to a group beside its colour buffers.
class EnDepthStencilBuffer : public En2DBuffer
{
public:
    static EnDepthStencilBuffer* Create(u32 width, u32 height, RendererData* data);
};

class EnRenderTargetGroup : public EnRefObject
{
public:
    static constexpr u32 MAX_BUFFERS = 8;

    // Null for a missing renderer, a missing buffer or a renderer that binds no buffers.
    static EnRenderTargetGroup* Create(En2DBuffer* buffer, EnRenderer* renderer);
    // An empty group; null for a count above the renderer's limit or 8.
    static EnRenderTargetGroup* Create(u32 bufferCount, EnRenderer* renderer);
    ~EnRenderTargetGroup() override;
    const EnRTTI* GetRTTI() const { return &EnClassRecords::EnRenderTargetGroup; }

    // 0 for an index at or above the count or an empty entry.
    u32 GetWidth(u32 index) const;
    u32 GetHeight(u32 index) const;
    u32 GetBufferCount() const { return m_uBufferCount; }
    bool AttachBuffer(En2DBuffer* buffer, u32 index);
    En2DBuffer* GetBuffer(u32 index) const { return index < m_uBufferCount ? m_apkBuffers[index] : nullptr; }
    bool AttachDepthStencilBuffer(EnDepthStencilBuffer* buffer);
    EnDepthStencilBuffer* GetDepthStencilBuffer() const { return m_pkDepthStencil; }

private:
    En2DBuffer* m_apkBuffers[MAX_BUFFERS] = {};
    EnDepthStencilBuffer* m_pkDepthStencil = nullptr;
    u32 m_uBufferCount = 0;
};
