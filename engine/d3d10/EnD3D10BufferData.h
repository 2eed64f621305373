// EnD3D10BufferData: the Direct3D 10 renderer data behind a 2D buffer: the texture and the one view it is drawn
// through (a render-target view, or a depth/stencil view), with the pixel format and the multisample word read
// from the texture. Swap-chain data also holds its swap chain: it presents and resizes the chain's buffers.
#pragma once

#include "engine/frame/EnRenderTargetGroup.h"
#include "platform/d3d10/ZrD3D10.h"

class EnD3D102DBufferData : public En2DBuffer::RendererData
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3D102DBufferData", nullptr};
    virtual const EnRTTI* GetRTTI() const { return &ms_RTTI; }
    bool IsKindOf(const EnRTTI* record) const { return GetRTTI()->IsKindOf(record); }
    // The kind test on a buffer's data: null for data of another renderer.
    static EnD3D102DBufferData* Of(const En2DBuffer* buffer);
    ~EnD3D102DBufferData() override;

    // E_NOTIMPL but for swap-chain data.
    virtual HRESULT Present(u32 syncInterval, bool test);

    ID3D10Texture2D* GetTexture() const { return m_pTexture; }
    ID3D10View* GetView() const { return m_pView; }

    // (count, at least 1) << 8 | quality.
    static u16 MultiSampleWord(const DXGI_SAMPLE_DESC& samples);

protected:
    EnD3D102DBufferData() = default;
    // Takes one reference to each; the format and multisample word from the texture's description.
    void Hold(ID3D10Texture2D* texture, ID3D10View* view);
    void Drop();
    // Attaches to the buffer the reference holds, or makes a buffer of the texture's size into it.
    bool AttachTo(En2DBuffer*& buffer, bool depthStencil);

    ID3D10Texture2D* m_pTexture = nullptr;
    ID3D10View* m_pView = nullptr;
};

class EnD3D10RenderTargetBufferData : public EnD3D102DBufferData
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3D10RenderTargetBufferData", &EnD3D102DBufferData::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    // Null (error 11 reported) when the view cannot be made; null without a texture.
    static EnD3D10RenderTargetBufferData* Create(ID3D10Texture2D* texture, En2DBuffer*& buffer,
                                                 const D3D10_RENDER_TARGET_VIEW_DESC* desc);
    ID3D10RenderTargetView* GetRenderTargetView() const { return static_cast<ID3D10RenderTargetView*>(m_pView); }

protected:
    bool MakeView(ID3D10Texture2D* texture, const D3D10_RENDER_TARGET_VIEW_DESC* desc);
};

class EnD3D10SwapChainBufferData : public EnD3D10RenderTargetBufferData
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3D10SwapChainBufferData", &EnD3D10RenderTargetBufferData::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    // Over the chain's buffer 0 (error 19 when it cannot be had, 11 for its view).
    static EnD3D10SwapChainBufferData* Create(IDXGISwapChain* chain, En2DBuffer*& buffer);
    ~EnD3D10SwapChainBufferData() override;
    // The chain's present, with DXGI_PRESENT_TEST when testing; S_OK without a chain.
    HRESULT Present(u32 syncInterval, bool test) override;
    // New buffers of the size in the chain's count, format and flags; the buffer's size, format and multisample
    // word follow the new texture.
    bool ResizeBuffers(u32 width, u32 height);
    IDXGISwapChain* GetSwapChain() const { return m_pSwapChain; }

private:
    bool TakeBackBuffer();
    IDXGISwapChain* m_pSwapChain = nullptr;
};

class EnD3D10DepthStencilBufferData : public EnD3D102DBufferData
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3D10DepthStencilBufferData", &EnD3D102DBufferData::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    // Null (error 12 reported) when the view cannot be made; a new buffer is a depth/stencil buffer.
    static EnD3D10DepthStencilBufferData* Create(ID3D10Texture2D* texture, En2DBuffer*& buffer,
                                                 const D3D10_DEPTH_STENCIL_VIEW_DESC* desc);
    ID3D10DepthStencilView* GetDepthStencilView() const { return static_cast<ID3D10DepthStencilView*>(m_pView); }
};
