// EnDX92DBufferData: the Direct3D 9 renderer data behind a 2D buffer: one surface, its pixel format and multisample
// value, binding as render target or depth/stencil surface (with a table of what the device has bound, so a repeat
// costs no call), presenting, and rebuilding around a device reset; its family covers textures, surfaces made
// elsewhere, the implicit back buffer and depth buffer, and additional depth/stencil surfaces.
#pragma once

#include "engine/frame/EnRenderTargetGroup.h"
#include "platform/d3d9/ZrD3D9.h"

class EnDX92DBufferData : public En2DBuffer::RendererData
{
public:
    static constexpr EnRTTI ms_RTTI{"EnDX92DBufferData", nullptr};
    virtual const EnRTTI* GetRTTI() const { return &ms_RTTI; }
    bool IsKindOf(const EnRTTI* record) const { return GetRTTI()->IsKindOf(record); }
    // The kind test on a buffer's data: null for data of another renderer.
    static EnDX92DBufferData* Of(const En2DBuffer* buffer);
    ~EnDX92DBufferData() override;

    virtual bool CanDisplayFrame() { return false; }
    virtual bool DisplayFrame() { return false; }
    virtual bool Shutdown();
    virtual bool Recreate(IDirect3DDevice9*) { return false; }
    bool SetRenderTarget(IDirect3DDevice9* device, u32 index);
    virtual bool SetDepthTarget(IDirect3DDevice9*) { return false; }
    virtual void ReleaseSurface();

    static bool ClearRenderTarget(IDirect3DDevice9* device, u32 index);
    static bool ClearDepthTarget(IDirect3DDevice9* device);
    // Entries 0-3 the render targets, 4 the depth/stencil surface (raw), 5 the maximum target count.
    static void* GetCurrentTarget(u32 entry);
    static void SetCurrentTarget(u32 entry, void* surface);
    static u32 GetMaxTargets();
    static void SetMaxTargets(u32 count);
    // Empties the table (a new device binds nothing yet).
    static void ResetTargetTable();

    IDirect3DSurface9* GetSurface() const { return m_pkSurface; }

protected:
    // The common tail of creation: description, pixel format, buffer, multisample value; false destroys.
    bool FinishCreate(En2DBuffer*& buffer, bool depthBuffer);
    void SetFormatOf(D3DFORMAT format);

    IDirect3DSurface9* m_pkSurface = nullptr;
};

class EnDX9TextureBufferData : public EnDX92DBufferData
{
public:
    static constexpr EnRTTI ms_RTTI{"EnDX9TextureBufferData", &EnDX92DBufferData::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    static EnDX9TextureBufferData* Create(IDirect3DTexture9* texture, En2DBuffer*& buffer);
    static EnDX9TextureBufferData* Create(IDirect3DCubeTexture9* texture, D3DCUBEMAP_FACES face, En2DBuffer*& buffer);
    ~EnDX9TextureBufferData() override;
    void ReleaseSurface() override;

private:
    IDirect3DBaseTexture9* m_pkTexture = nullptr;
};

class EnDX9Direct3DBufferData : public EnDX92DBufferData
{
public:
    static constexpr EnRTTI ms_RTTI{"EnDX9Direct3DBufferData", &EnDX92DBufferData::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    static EnDX9Direct3DBufferData* Create(IDirect3DSurface9* surface, En2DBuffer*& buffer);
};

class EnDX9DepthStencilBufferData : public EnDX92DBufferData
{
public:
    static constexpr EnRTTI ms_RTTI{"EnDX9DepthStencilBufferData", &EnDX92DBufferData::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    ~EnDX9DepthStencilBufferData() override;
    bool SetDepthTarget(IDirect3DDevice9* device) override;
    bool HasDepth() const;
    bool HasStencil() const;
};

class EnDX9ImplicitDepthStencilBufferData : public EnDX9DepthStencilBufferData
{
public:
    static constexpr EnRTTI ms_RTTI{"EnDX9ImplicitDepthStencilBufferData", &EnDX9DepthStencilBufferData::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    static EnDX9ImplicitDepthStencilBufferData* Create(IDirect3DDevice9* device, EnDepthStencilBuffer*& buffer);
    bool Recreate(IDirect3DDevice9* device) override;
};

class EnDX9AdditionalDepthStencilBufferData : public EnDX9DepthStencilBufferData
{
public:
    static constexpr EnRTTI ms_RTTI{"EnDX9AdditionalDepthStencilBufferData", &EnDX9DepthStencilBufferData::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    static EnDX9AdditionalDepthStencilBufferData* Create(IDirect3DDevice9* device, EnDepthStencilBuffer* buffer,
                                                         const EnPixelFormat* format, u16 multisample);
    EnDX9AdditionalDepthStencilBufferData();
    ~EnDX9AdditionalDepthStencilBufferData() override;
    bool Recreate(IDirect3DDevice9* device) override;
    static void ShutdownAll();
    static void RecreateAll(IDirect3DDevice9* device);

private:
    D3DFORMAT m_eFormat = D3DFMT_UNKNOWN;
};

class EnDX9OnscreenBufferData : public EnDX92DBufferData
{
public:
    static constexpr EnRTTI ms_RTTI{"EnDX9OnscreenBufferData", &EnDX92DBufferData::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    ~EnDX9OnscreenBufferData() override;
    bool CanDisplayFrame() override { return true; }
    bool DisplayFrame() override;
    D3DPRESENT_PARAMETERS& GetPresentParameters() { return m_kPresent; }

protected:
    D3DPRESENT_PARAMETERS m_kPresent{};
    IDirect3DDevice9* m_pkDevice = nullptr;
};

class EnDX9ImplicitBufferData : public EnDX9OnscreenBufferData
{
public:
    static constexpr EnRTTI ms_RTTI{"EnDX9ImplicitBufferData", &EnDX9OnscreenBufferData::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    static EnDX9ImplicitBufferData* Create(IDirect3DDevice9* device, const D3DPRESENT_PARAMETERS& parameters,
                                           En2DBuffer*& buffer);
    bool Recreate(IDirect3DDevice9* device) override;
    void ReleaseSurface() override;
};

// Type records only: kind tests against them behave as the family says.
struct EnDX9BufferDataRecords
{
    static constexpr EnRTTI EnDX9Direct3DDepthStencilBufferData{"EnDX9Direct3DDepthStencilBufferData",
                                                                &EnDX9DepthStencilBufferData::ms_RTTI};
    static constexpr EnRTTI EnDX9SwapChainDepthStencilBufferData{"EnDX9SwapChainDepthStencilBufferData",
                                                                 &EnDX9DepthStencilBufferData::ms_RTTI};
    static constexpr EnRTTI EnDX9SwapChainBufferData{"EnDX9SwapChainBufferData", &EnDX9OnscreenBufferData::ms_RTTI};
};
