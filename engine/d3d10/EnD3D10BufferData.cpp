// EnD3D10BufferData: making the views over textures and swap chains, attaching the data to buffers, presenting and
// resizing a swap chain's buffers.
#include "engine/d3d10/EnD3D10BufferData.h"

#include "engine/d3d10/EnD3D10Error.h"
#include "engine/d3d10/EnD3D10SystemDesc.h"

namespace
{
template <typename T> void ReleaseOf(T*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}
} // namespace

EnD3D102DBufferData* EnD3D102DBufferData::Of(const En2DBuffer* buffer)
{
    return buffer ? dynamic_cast<EnD3D102DBufferData*>(buffer->GetRendererData()) : nullptr;
}

EnD3D102DBufferData::~EnD3D102DBufferData() { Drop(); }

HRESULT EnD3D102DBufferData::Present(u32, bool) { return E_NOTIMPL; }

u16 EnD3D102DBufferData::MultiSampleWord(const DXGI_SAMPLE_DESC& samples)
{
    const u32 count = samples.Count > 1 ? samples.Count : 1;
    return u16(((count & 0xFF) << 8) | (samples.Quality & 0xFF));
}

void EnD3D102DBufferData::Hold(ID3D10Texture2D* texture, ID3D10View* view)
{
    Drop();
    m_pTexture = texture;
    m_pView = view;
    if (m_pTexture)
        m_pTexture->AddRef();
    if (m_pView)
        m_pView->AddRef();
    if (!m_pTexture)
        return;
    D3D10_TEXTURE2D_DESC desc{};
    m_pTexture->GetDesc(&desc);
    SetPixelFormat(EnD3D10SystemDesc::GetPixelFormat(desc.Format));
    SetMultiSample(MultiSampleWord(desc.SampleDesc));
}

void EnD3D102DBufferData::Drop()
{
    ReleaseOf(m_pView);
    ReleaseOf(m_pTexture);
}

bool EnD3D102DBufferData::AttachTo(En2DBuffer*& buffer, bool depthStencil)
{
    if (buffer) {
        buffer->SetRendererData(this);
        SetBuffer(buffer);
        return true;
    }
    D3D10_TEXTURE2D_DESC desc{};
    m_pTexture->GetDesc(&desc);
    if (depthStencil)
        buffer = EnDepthStencilBuffer::Create(desc.Width, desc.Height, this);
    else
        buffer = En2DBuffer::Create(desc.Width, desc.Height, this);
    return buffer != nullptr;
}

//-----------------------------------------------------------------------------
// render-target data
//-----------------------------------------------------------------------------

bool EnD3D10RenderTargetBufferData::MakeView(ID3D10Texture2D* texture, const D3D10_RENDER_TARGET_VIEW_DESC* desc)
{
    ID3D10Device* device = nullptr;
    texture->GetDevice(&device);
    if (!device)
        return false;
    ID3D10RenderTargetView* view = nullptr;
    const HRESULT hr = device->CreateRenderTargetView(texture, desc, &view);
    device->Release();
    if (FAILED(hr)) {
        EnD3D10Error::ReportError(EnD3D10Error::CREATE_TARGET_VIEW, "Error HRESULT = 0x%08X.", u32(hr));
        return false;
    }
    if (!view) {
        EnD3D10Error::ReportError(EnD3D10Error::CREATE_TARGET_VIEW,
                                  "No error message from D3D10, but render target view is NULL.");
        return false;
    }
    Hold(texture, view);
    view->Release();
    return true;
}

EnD3D10RenderTargetBufferData* EnD3D10RenderTargetBufferData::Create(ID3D10Texture2D* texture, En2DBuffer*& buffer,
                                                                     const D3D10_RENDER_TARGET_VIEW_DESC* desc)
{
    if (!texture)
        return nullptr;
    EnPointer<EnD3D10RenderTargetBufferData> data(new EnD3D10RenderTargetBufferData());
    if (!data->MakeView(texture, desc) || !data->AttachTo(buffer, false))
        return nullptr;
    return data.Get();
}

//-----------------------------------------------------------------------------
// swap-chain data
//-----------------------------------------------------------------------------

EnD3D10SwapChainBufferData::~EnD3D10SwapChainBufferData() { ReleaseOf(m_pSwapChain); }

HRESULT EnD3D10SwapChainBufferData::Present(u32 syncInterval, bool test)
{
    return m_pSwapChain ? m_pSwapChain->Present(syncInterval, test ? DXGI_PRESENT_TEST : 0) : S_OK;
}

bool EnD3D10SwapChainBufferData::TakeBackBuffer()
{
    ID3D10Texture2D* texture = nullptr;
    const HRESULT hr = m_pSwapChain->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&texture));
    if (FAILED(hr)) {
        EnD3D10Error::ReportError(EnD3D10Error::GET_SWAP_CHAIN_BUFFER, "Error HRESULT = 0x%08X.", u32(hr));
        return false;
    }
    if (!texture) {
        EnD3D10Error::ReportError(EnD3D10Error::GET_SWAP_CHAIN_BUFFER, "No error message from D3D10, but buffer is NULL.");
        return false;
    }
    const bool made = MakeView(texture, nullptr);
    texture->Release();
    return made;
}

EnD3D10SwapChainBufferData* EnD3D10SwapChainBufferData::Create(IDXGISwapChain* chain, En2DBuffer*& buffer)
{
    if (!chain)
        return nullptr;
    EnPointer<EnD3D10SwapChainBufferData> data(new EnD3D10SwapChainBufferData());
    data->m_pSwapChain = chain;
    chain->AddRef();
    if (!data->TakeBackBuffer() || !data->AttachTo(buffer, false))
        return nullptr;
    return data.Get();
}

bool EnD3D10SwapChainBufferData::ResizeBuffers(u32 width, u32 height)
{
    if (!m_pSwapChain)
        return false;
    DXGI_SWAP_CHAIN_DESC desc{};
    if (FAILED(m_pSwapChain->GetDesc(&desc)))
        return false;
    Drop();
    const HRESULT hr = m_pSwapChain->ResizeBuffers(desc.BufferCount, width, height, desc.BufferDesc.Format, desc.Flags);
    if (FAILED(hr))
        EnD3D10Error::ReportWarning("IDXGISwapChain::ResizeBuffers failed with error HRESULT = 0x%08X.", u32(hr));
    if (!TakeBackBuffer())
        return false;
    // The word is read from the new texture (count << 8 | quality), so the depth buffer made for it matches.
    D3D10_TEXTURE2D_DESC texture{};
    m_pTexture->GetDesc(&texture);
    if (m_pkBuffer)
        m_pkBuffer->SetSize(texture.Width, texture.Height);
    return SUCCEEDED(hr);
}

//-----------------------------------------------------------------------------
// depth/stencil data
//-----------------------------------------------------------------------------

EnD3D10DepthStencilBufferData* EnD3D10DepthStencilBufferData::Create(ID3D10Texture2D* texture, En2DBuffer*& buffer,
                                                                     const D3D10_DEPTH_STENCIL_VIEW_DESC* desc)
{
    if (!texture)
        return nullptr;
    ID3D10Device* device = nullptr;
    texture->GetDevice(&device);
    if (!device)
        return nullptr;
    ID3D10DepthStencilView* view = nullptr;
    const HRESULT hr = device->CreateDepthStencilView(texture, desc, &view);
    device->Release();
    if (FAILED(hr)) {
        EnD3D10Error::ReportError(EnD3D10Error::CREATE_DEPTH_VIEW, "Error HRESULT = 0x%08X.", u32(hr));
        return nullptr;
    }
    if (!view) {
        EnD3D10Error::ReportError(EnD3D10Error::CREATE_DEPTH_VIEW,
                                  "No error message from D3D10, but depth stencil view is NULL.");
        return nullptr;
    }
    EnPointer<EnD3D10DepthStencilBufferData> data(new EnD3D10DepthStencilBufferData());
    data->Hold(texture, view);
    view->Release();
    if (!data->AttachTo(buffer, true))
        return nullptr;
    return data.Get();
}
