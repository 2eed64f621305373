// EnRenderTargetGroup: up to eight colour buffers rendered into together, and En2DBuffer, the renderer-independent
// handle of one surface (its size); render clicks bind groups. The renderer data and depth buffers come with the
// renderers.
#pragma once

#include "engine/main/EnClassRecords.h"

class EnRenderer;

class En2DBuffer : public EnRefObject
{
public:
    static En2DBuffer* Create(u32 width, u32 height);
    const EnRTTI* GetRTTI() const { return &EnClassRecords::En2DBuffer; }

    u32 GetWidth() const { return m_uWidth; }
    u32 GetHeight() const { return m_uHeight; }
    // Renderers set it when they rebuild the surface.
    void SetSize(u32 width, u32 height);

private:
    u32 m_uWidth = 0;
    u32 m_uHeight = 0;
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

private:
    En2DBuffer* m_apkBuffers[MAX_BUFFERS] = {};
    u32 m_uBufferCount = 0;
};
