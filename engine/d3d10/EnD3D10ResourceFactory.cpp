#include "engine/d3d10/EnD3D10ResourceFactory.h"

#include "engine/d3d10/EnD3D10Error.h"

EnD3D10ResourceFactory::EnD3D10ResourceFactory(ID3D10Device* device) : m_pDevice(device)
{
    if (m_pDevice)
        m_pDevice->AddRef();
}

EnD3D10ResourceFactory::~EnD3D10ResourceFactory()
{
    if (m_pDevice)
        m_pDevice->Release();
}

ID3D10Buffer* EnD3D10ResourceFactory::CreateBuffer(u32 byteWidth, D3D10_USAGE usage, u32 bindFlags, u32 cpuAccess,
                                                   u32 miscFlags, const D3D10_SUBRESOURCE_DATA* initial)
{
    if (!m_pDevice)
        return nullptr;
    D3D10_BUFFER_DESC desc{byteWidth, usage, bindFlags, cpuAccess, miscFlags};
    ID3D10Buffer* buffer = nullptr;
    const HRESULT hr = m_pDevice->CreateBuffer(&desc, initial, &buffer);
    if (FAILED(hr))
    {
        EnD3D10Error::ReportError(EnD3D10Error::CREATE_BUFFER, "Error HRESULT = 0x%08X.", u32(hr));
        if (buffer)
            buffer->Release();
        return nullptr;
    }
    if (!buffer)
        EnD3D10Error::ReportError(EnD3D10Error::CREATE_BUFFER, "No error message from D3D10, but buffer is NULL.");
    return buffer;
}

ID3D10Texture2D* EnD3D10ResourceFactory::CreateTexture2D(u32 width, u32 height, u32 mipLevels, u32 arraySize,
                                                         DXGI_FORMAT format, u32 sampleCount, u32 sampleQuality,
                                                         D3D10_USAGE usage, u32 bindFlags, u32 cpuAccess,
                                                         u32 miscFlags, const D3D10_SUBRESOURCE_DATA* initial)
{
    if (!m_pDevice)
        return nullptr;
    D3D10_TEXTURE2D_DESC desc{};
    desc.Width = width;
    desc.Height = height;
    desc.MipLevels = mipLevels;
    desc.ArraySize = arraySize;
    desc.Format = format;
    desc.SampleDesc.Count = sampleCount;
    desc.SampleDesc.Quality = sampleQuality;
    desc.Usage = usage;
    desc.BindFlags = bindFlags;
    desc.CPUAccessFlags = cpuAccess;
    desc.MiscFlags = miscFlags;
    ID3D10Texture2D* texture = nullptr;
    const HRESULT hr = m_pDevice->CreateTexture2D(&desc, initial, &texture);
    if (FAILED(hr))
    {
        EnD3D10Error::ReportError(EnD3D10Error::CREATE_TEXTURE_2D, "Error HRESULT = 0x%08X.", u32(hr));
        if (texture)
            texture->Release();
        return nullptr;
    }
    if (!texture)
        EnD3D10Error::ReportError(EnD3D10Error::CREATE_TEXTURE_2D, "No error message from D3D10, but texture is NULL.");
    return texture;
}
