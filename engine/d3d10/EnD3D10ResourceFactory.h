// EnD3D10ResourceFactory: the one place where the Direct3D 10 renderer creates buffers and 2D textures, so that
// every failure is reported the same way.
#pragma once

#include "platform/ZrTypes.h"
#include "platform/d3d10/ZrD3D10.h"

class EnD3D10ResourceFactory
{
public:
    explicit EnD3D10ResourceFactory(ID3D10Device* device);
    ~EnD3D10ResourceFactory();
    EnD3D10ResourceFactory(const EnD3D10ResourceFactory&) = delete;
    EnD3D10ResourceFactory& operator=(const EnD3D10ResourceFactory&) = delete;

    // Null on failure, with error 10 reported.
    ID3D10Buffer* CreateBuffer(u32 byteWidth, D3D10_USAGE usage, u32 bindFlags, u32 cpuAccess, u32 miscFlags,
                               const D3D10_SUBRESOURCE_DATA* initial);
    // Null on failure, with error 8 reported.
    ID3D10Texture2D* CreateTexture2D(u32 width, u32 height, u32 mipLevels, u32 arraySize, DXGI_FORMAT format,
                                     u32 sampleCount, u32 sampleQuality, D3D10_USAGE usage, u32 bindFlags,
                                     u32 cpuAccess, u32 miscFlags, const D3D10_SUBRESOURCE_DATA* initial);
    ID3D10Device* GetDevice() const { return m_pDevice; }

private:
    ID3D10Device* m_pDevice;
};
