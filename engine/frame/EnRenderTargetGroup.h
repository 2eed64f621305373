// EnRenderTargetGroup: up to eight colour buffers and one depth/stencil buffer rendered into together; En2DBuffer,
// the renderer-independent handle of one surface (its size and the renderer's data for it); EnDepthStencilBuffer,
// a 2D buffer of a depth/stencil format. Render clicks bind groups.
#pragma once

#include "engine/frame/EnRectF.h"
#include "engine/main/EnObject.h"
#include "engine/main/EnPixelFormat.h"

class EnRenderer;
class EnDepthStencilBuffer;

class En2DBuffer : public EnObject
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::En2DBuffer;
    // One sample, quality 0: the sample indicator in the high byte, the quality level in the low byte.
    static constexpr u16 MULTISAMPLE_NONE = 0x100;

    // The base of each renderer's data of a buffer: the surface's format and multisampling.
    class RendererData : public EnRefObject
    {
    public:
        RendererData() = default;
        ~RendererData() override;
        RendererData(const RendererData&) = delete;
        RendererData& operator=(const RendererData&) = delete;

        En2DBuffer* GetBuffer() const { return m_pkBuffer; }
        void SetBuffer(En2DBuffer* buffer) { m_pkBuffer = buffer; }
        // Null when the data holds no surface.
        const EnPixelFormat* GetPixelFormat() const { return m_pkPixelFormat; }
        // Keeps a copy; null drops it.
        void SetPixelFormat(const EnPixelFormat* format);
        u16 GetMultiSample() const { return m_uMultiSample; }
        void SetMultiSample(u16 multiSample) { m_uMultiSample = multiSample; }

    protected:
        En2DBuffer* m_pkBuffer = nullptr;
        EnPixelFormat* m_pkPixelFormat = nullptr;
        u16 m_uMultiSample = MULTISAMPLE_NONE;
    };

    // A buffer without renderer data.
    static En2DBuffer* Create(u32 width, u32 height);
    // Null when the data is null or holds no pixel format; the data then points back to the buffer.
    static En2DBuffer* Create(u32 width, u32 height, RendererData* data);
    ~En2DBuffer() override;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;

    // Through the renderer when this buffer, the destination and a renderer have their data; else false.
    virtual bool FastCopy(En2DBuffer* dest, const EnRectU* srcRect, u32 destX, u32 destY) const;
    virtual bool Copy(En2DBuffer* dest, const EnRectU* srcRect, const EnRectU* destRect, u32 filter) const;
    // False here; depth/stencil buffers ask the renderer.
    virtual bool CreateRendererData(const EnPixelFormat& format, u16 multiSample);

    u32 GetWidth() const { return m_uWidth; }
    u32 GetHeight() const { return m_uHeight; }
    // Renderers set it when they rebuild the surface.
    void SetSize(u32 width, u32 height);
    RendererData* GetRendererData() const { return m_spRendererData; }
    // Counted replacement.
    void SetRendererData(RendererData* data) { m_spRendererData = data; }

protected:
    En2DBuffer() = default;

    u32 m_uWidth = 0;
    u32 m_uHeight = 0;
    EnPointer<RendererData> m_spRendererData;
};

class EnDepthStencilBuffer : public En2DBuffer
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnDepthStencilBuffer;

    // Null for a format that is not FORMAT_DEPTH_STENCIL (no renderer call) or when the renderer cannot make the
    // data; the process-wide renderer does the work.
    static EnDepthStencilBuffer* Create(u32 width, u32 height, EnRenderer* renderer, const EnPixelFormat* format,
                                        u16 multiSample = MULTISAMPLE_NONE);
    // Around existing renderer data (the renderers' implicit depth buffers); null for null data.
    static EnDepthStencilBuffer* Create(u32 width, u32 height, RendererData* data);
    // The renderer's CreateCompatibleDepthStencilBuffer; null without a renderer.
    static EnDepthStencilBuffer* CreateCompatible(En2DBuffer* buffer, EnRenderer* renderer);
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    // True when the data exists or no renderer does; else the renderer's CreateDepthStencilRendererData.
    bool CreateRendererData(const EnPixelFormat& format, u16 multiSample) override;

protected:
    EnDepthStencilBuffer() = default;
};

class EnRenderTargetGroup : public EnObject
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnRenderTargetGroup;
    static constexpr u32 MAX_BUFFERS = 8;

    // The renderer's own object for a group; owned by the group.
    class RendererData
    {
    public:
        EN_DECLARE_ENGINE_NEW
        RendererData() = default;
        virtual ~RendererData() = default;
        RendererData(const RendererData&) = delete;
        RendererData& operator=(const RendererData&) = delete;
    };

    // An empty group; null for a null renderer, a count above the renderer's limit or above 8.
    static EnRenderTargetGroup* Create(u32 bufferCount, EnRenderer* renderer);
    // A one-buffer group; null for a null renderer or buffer, a renderer that binds no buffers, or a depth/stencil
    // buffer the renderer finds incompatible.
    static EnRenderTargetGroup* Create(En2DBuffer* buffer, EnRenderer* renderer,
                                       EnDepthStencilBuffer* depthStencil = nullptr);
    // A one-buffer group with the renderer's default depth/stencil buffer when asked and compatible, else with a
    // compatible new one when asked to create it, else without.
    static EnRenderTargetGroup* Create(En2DBuffer* buffer, EnRenderer* renderer, bool useDefaultDepthStencil,
                                       bool createDepthStencil);
    ~EnRenderTargetGroup() override;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;

    // 0 for an index at or above the count or an empty entry.
    virtual u32 GetWidth(u32 index) const;
    virtual u32 GetHeight(u32 index) const;
    virtual u32 GetDepthStencilWidth() const;
    virtual u32 GetDepthStencilHeight() const;
    // Of the buffer's renderer data; null for a bad index, a missing buffer or missing data.
    virtual const EnPixelFormat* GetPixelFormat(u32 index) const;
    virtual const EnPixelFormat* GetDepthStencilPixelFormat() const;
    virtual u32 GetBufferCount() const { return m_uBufferCount; }
    // Drops the renderer data first; false for an index at or above the count.
    virtual bool AttachBuffer(En2DBuffer* buffer, u32 index);
    virtual bool AttachDepthStencilBuffer(EnDepthStencilBuffer* buffer);
    virtual En2DBuffer* GetBuffer(u32 index) const { return index < m_uBufferCount ? m_apkBuffers[index] : nullptr; }
    virtual EnDepthStencilBuffer* GetDepthStencilBuffer() const { return m_pkDepthStencil; }
    virtual RendererData* GetRendererData() const { return m_pkRendererData; }
    // Deletes the previous data, then keeps this one.
    virtual void SetRendererData(RendererData* data);
    virtual En2DBuffer::RendererData* GetBufferRendererData(u32 index) const;
    virtual En2DBuffer::RendererData* GetDepthStencilBufferRendererData() const;

    // The six groups of a cube map's faces, sharing one depth/stencil buffer; all null for a null cube map.
    static void CreateCubeMapGroups(EnPointer<EnRenderTargetGroup> groups[6], class EnRenderedCubeMap* cubeMap);

protected:
    EnRenderTargetGroup() = default;

private:
    En2DBuffer* m_apkBuffers[MAX_BUFFERS] = {};
    u32 m_uBufferCount = 0;
    EnDepthStencilBuffer* m_pkDepthStencil = nullptr;
    RendererData* m_pkRendererData = nullptr;
};
