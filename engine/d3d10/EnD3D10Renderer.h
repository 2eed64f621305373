// EnD3D10Renderer: the Direct3D 10 implementation of the engine renderer over the project's device interface: the
// device made from the machine's description, the default swap chain and one render-target group per window,
// frames that bind, clear and present through views, the present statuses (occluded, removed), cameras and
// viewports, depth/stencil buffers and screenshots, and meshes drawn through their shaders' passes. Texture data
// waits for the renderer's resources: those operations refuse with a warning.
#pragma once

#include "engine/d3d10/EnD3D10SystemDesc.h"
#include "engine/frame/EnRenderer.h"
#include "engine/main/EnFrustum.h"
#include "platform/d3d10/ZrD3D10.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class EnD3D10DeviceState;
class EnD3D10MeshMaterialBinding;
class EnShader;
class EnD3D10RenderStateManager;
class EnD3D10DataStreamFactory;
class EnD3D10ResourceFactory;
class EnD3D10SwapChainBufferData;

class EnD3D10Renderer : public EnRenderer
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3D10Renderer", &EnClassRecords::EnRenderer};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    static constexpr u32 ADAPTER_REFERENCE = 0xFFFFFFFFu;
    static constexpr u32 FORMAT_TABLE_SIZE = 89;
    static constexpr u32 DRIVER_DESCRIPTION_SIZE = 512;

    struct CreationParameters
    {
        CreationParameters();
        u32 m_uAdapter = 0;
        u32 m_uOutput = 0;
        u32 m_eDriverType = D3D10_DRIVER_TYPE_HARDWARE;
        u32 m_uDeviceFlags = D3D10_CREATE_DEVICE_SINGLETHREADED;
        bool m_bCreateDefaultSwapChain = false;
        bool m_bDefaultSwapChainDepthStencil = true;
        bool m_bAssociateWindow = false;
        u32 m_uWindowAssociationFlags = 0;
        u32 m_eDepthStencilFormat = DXGI_FORMAT_UNKNOWN;
        DXGI_SWAP_CHAIN_DESC m_kSwapChainDesc{};
    };

    // Releases what out holds, then makes and initialises a renderer; false leaves out null.
    static bool Create(const CreationParameters& parameters, EnPointer<EnD3D10Renderer>& out);
    // The current engine renderer when it is this kind, else null.
    static EnD3D10Renderer* GetRenderer();
    ~EnD3D10Renderer() override;

    bool Initialize(const CreationParameters& parameters);
    bool CreateDevice(const CreationParameters& parameters);

    //-----------------------------------------------------------------------------
    // swap chains and their groups
    //-----------------------------------------------------------------------------
    // The caller owns the reference; null (reported) on failure.
    IDXGISwapChain* CreateSwapChain(const DXGI_SWAP_CHAIN_DESC& description, u32 output);
    bool CreateRenderTargetGroupFromSwapChain(IDXGISwapChain* chain, bool withDepthStencil, u32 depthFormat,
                                              EnPointer<En2DBuffer>& color, EnPointer<EnDepthStencilBuffer>& depth);
    EnRenderTargetGroup* CreateRenderTargetGroupForSwapChain(IDXGISwapChain* chain, bool withDepthStencil,
                                                             u32 depthFormat);
    // false when the window has a group already. A group made while there is no default becomes the default.
    bool CreateSwapChainRenderTargetGroup(const DXGI_SWAP_CHAIN_DESC& description, u32 output, bool withDepthStencil,
                                          u32 depthFormat);
    // The current group stays; the default moves to a remaining group, or none.
    void DestroySwapChainRenderTargetGroup(HWND window);
    EnRenderTargetGroup* GetSwapChainRenderTargetGroup(HWND window) const;
    u32 GetSwapChainGroupCount() const { return u32(m_kSwapChains.size()); }
    // The window's group (null: the default group) gets buffers of the size and a new depth buffer.
    bool ResizeSwapChainBuffers(u32 width, u32 height, HWND window);

    //-----------------------------------------------------------------------------
    // device and status
    //-----------------------------------------------------------------------------
    // false for removal and any failure (the device is then removed for good).
    bool HandleDeviceStatus(HRESULT status);
    u32 QueryFormatSupport(u32 format) const { return format < FORMAT_TABLE_SIZE ? m_auFormatSupport[format] : 0; }
    ID3D10Device* GetD3DDevice() const { return m_pDevice; }
    // What is bound on the device, made with it.
    EnD3D10DeviceState* GetDeviceState() const { return m_pDeviceState.get(); }
    EnD3D10RenderStateManager* GetRenderStateManager() const { return m_pRenderStateManager.get(); }
    EnD3D10ResourceFactory* GetResourceFactory() const { return m_pResourceFactory.get(); }
    EnD3D10DataStreamFactory* GetDataStreamFactory() const { return m_pDataStreamFactory.get(); }
    i32 GetAdapterIndex() const { return m_iAdapter; }
    const CreationParameters& GetCreationParameters() const { return m_kParameters; }
    bool IsInitialized() const { return m_bInitialized; }
    bool IsOccluded() const { return m_bOccluded; }
    bool IsDeviceRemoved() const { return m_bDeviceRemoved; }
    u32 GetPresentInterval() const { return m_uPresentInterval; }
    void SetPresentInterval(u32 interval) { m_uPresentInterval = interval ? 1 : 0; }
    u32 GetPresentListSize() const { return u32(m_kPresentList.size()); }
    const f32 (*GetProjectionMatrix() const)[4] { return m_aafProjection; }
    const f32 (*GetViewMatrix() const)[4] { return m_aafView; }
    const EnFrustum& GetFrustum() const { return m_kFrustum; }
    const EnRectF& GetCurrentViewport() const { return m_kViewport; }

    //-----------------------------------------------------------------------------
    // EnRenderer
    //-----------------------------------------------------------------------------
    const char* GetDriverDescription() override;
    u32 GetFlags() const override { return 0x7A; }
    u32 GetRendererID() const override { return RENDERER_ID_D3D10; }
    void SetDepthClear(f32 depth) override { m_fDepthClear = depth; }
    f32 GetDepthClear() const override { return m_fDepthClear; }
    void SetBackgroundColor(const EnColorA& color) override { m_kBackground = color; }
    void SetBackgroundColor(const EnColor& color) override;
    void GetBackgroundColor(EnColorA& color) const override { color = m_kBackground; }
    void SetStencilClear(u32 stencil) override { m_uStencilClear = stencil; }
    u32 GetStencilClear() const override { return m_uStencilClear; }
    bool ValidateRenderTargetGroup(EnRenderTargetGroup* group) override;
    bool IsDepthBufferCompatible(En2DBuffer* buffer, EnDepthStencilBuffer* depthStencil) override;
    EnRenderTargetGroup* GetDefaultRenderTargetGroup() const override { return m_spDefaultGroup; }
    EnRenderTargetGroup* GetCurrentRenderTargetGroup() const override { return m_spCurrentGroup; }
    EnDepthStencilBuffer* GetDefaultDepthStencilBuffer() const override;
    En2DBuffer* GetDefaultBackBuffer() const override;
    const EnPixelFormat* FindClosestPixelFormat(const EnTexture::FormatPreferences& preferences) const override;
    using EnRenderer::FindClosestDepthStencilFormat;
    const EnPixelFormat* FindClosestDepthStencilFormat(const EnPixelFormat* front, u32 depthBits,
                                                       u32 stencilBits) const override;
    u32 GetMaxBuffersPerRenderTargetGroup() const override { return EnRenderTargetGroup::MAX_BUFFERS; }
    bool GetIndependentBufferBitDepths() const override { return true; }
    void UseFallbackDefaultMaterial() override {}
    bool PrecacheTexture(EnTexture* texture) override;
    bool SetMipmapSkipLevel(u16 skip) override;
    u16 GetMipmapSkipLevel() const override { return m_uMipmapSkip; }
    void PurgeMaterial(EnMaterialProperty*) override {}
    // The shaders of fragment materials (EnD3D10FragmentShader); the caller takes the first reference.
    EnShader* CreateFragmentShader(EnMaterialDescriptor* descriptor) override;
    // The shaders of the shadow-write materials (EnD3D10ShadowWriteShader); the caller takes the first reference.
    EnShader* CreateShadowWriteShader(EnMaterialDescriptor* descriptor) override;
    // A vertex and a pixel EnD3D10GPUProgramCache of profiles "vs_4_0" and "ps_4_0" (flags: auto-write, write
    // sources, load, locked, one byte each, low first).
    void SetupProgramCache(EnFragmentMaterial* material, u32 flags, const char* directory) override;
    void PurgeEffect(EnDynamicEffect*) override {}
    bool PurgeTexture(EnTexture* texture) override;
    bool PurgeAllTextures(bool purgeLocked) override;
    EnPixelData* TakeScreenShot(const EnRectU* area, const EnRenderTargetGroup* group) override;
    // A 32-bit buffer's rows, top first, through a staging texture.
    bool ReadRenderTexture(En2DBuffer* texture, std::vector<u8>& out) override;
    bool FastCopy(const En2DBuffer* src, En2DBuffer* dest, const EnRectU* srcRect, u32 destX, u32 destY) override;
    bool Copy(const En2DBuffer* src, En2DBuffer* dest, const EnRectU* srcRect, const EnRectU* destRect,
              u32 filter) override;
    EnDepthStencilBuffer* CreateCompatibleDepthStencilBuffer(En2DBuffer* buffer) override;
    bool GetInvertedWinding() const override { return m_bMirror; }
    bool SetInvertedWinding(bool inverted) override;
    f32 GetMaxFogValue() const override { return m_fMaxFog; }
    void SetMaxFogValue(f32 value) override;
    f32 GetFogFactor() const { return m_fFogFactor; }
    void SetMaxAnisotropy(u16 value) override;
    bool CreateSourceTextureRendererData(EnSourceTexture* texture) override;
    bool CreateRenderedTextureRendererData(EnRenderedTexture* texture, u32 flags) override;
    bool CreateSourceCubeMapRendererData(EnSourceCubeMap* cubeMap) override;
    bool CreateRenderedCubeMapRendererData(EnRenderedCubeMap* cubeMap) override;
    bool CreateDynamicTextureRendererData(EnDynamicTexture* texture) override;
    void CreatePaletteRendererData(EnPalette*) override {}
    bool CreateDepthStencilRendererData(EnDepthStencilBuffer* buffer, const EnPixelFormat* format,
                                        u16 multiSample) override;
    // As the above, a six-face buffer when cube is set.
    bool CreateDepthStencilRendererData(EnDepthStencilBuffer* buffer, const EnPixelFormat* format, u16 multiSample,
                                        bool cube);
    void* LockDynamicTexture(EnTexture::RendererData* data, i32& pitch) override;
    bool UnLockDynamicTexture(EnTexture::RendererData* data) override;
    // The shadow cull flip of the shadow-write shaders (EnD3D10ShadowWriteShader::SetCullFlip), process-wide.
    void SetRenderBackfacesForShadows(bool render) override;
    // Made at once on the renderer's creating thread; a request from another thread waits for the next frame's
    // start (its pixel data held till then).
    bool CreateSourceTextureData(EnSourceTexture* texture);
    u32 GetPendingTextureCount() const;
    // The caller's macros (up to the first pair with a null name or definition; empty names skipped) merged with the
    // renderer's global and the file type's macros, in the renderer's own array (valid until the next call); the
    // caller's pointer itself when the renderer has no macros for the type.
    const D3D10_SHADER_MACRO* GetShaderMacros(const char* fileType, const D3D10_SHADER_MACRO* macros);
    // The pairs the macro array holds.
    u32 GetShaderMacroCapacity() const { return u32(m_kMacroArray.size()); }
    // The mesh through its shader's passes, one draw per submesh; without a shader, through the error shader.
    void Do_RenderMesh(EnMesh* mesh) override;

protected:
    bool Do_BeginFrame() override;
    bool Do_EndFrame() override { return true; }
    bool Do_DisplayFrame() override;
    void Do_ClearBuffer(const EnRectF* viewport, u32 clearMode) override;
    void Do_SetCameraData(const EnPoint3& location, const EnPoint3& direction, const EnPoint3& up,
                          const EnPoint3& right, const EnFrustum& frustum, const EnRectF& viewport) override;
    void Do_SetScreenSpaceCameraData(const EnRectF* viewport) override;
    void Do_GetCameraData(EnPoint3& location, EnPoint3& direction, EnPoint3& up, EnPoint3& right, EnFrustum& frustum,
                          EnRectF& viewport) override;
    bool Do_BeginUsingRenderTargetGroup(EnRenderTargetGroup* group, u32 clearMode) override;
    bool Do_EndUsingRenderTargetGroup() override;

private:
    EnD3D10Renderer();
    void FillFormatSupport();
    void SetViewport(const EnRectF& rectangle);
    void AddToPresentList(En2DBuffer* buffer);
    static void Identity(f32 matrix[4][4]);
    // The area's rows (rowBytes each) of an array slice into out through a staging texture, resolving a
    // multisampled one first.
    bool ReadTexture(ID3D10Texture2D* texture, u32 left, u32 top, u32 width, u32 height, u8* out, u32 rowBytes,
                     u32 slice = 0);
    // The mesh's shader and binding, else the error shader (made at the first need) with a binding for this draw.
    EnShader* GetMeshShader(EnMesh* pkMesh, EnPointer<EnD3D10MeshMaterialBinding>& spBinding);

    void CreatePendingTextures();

    f32 m_aafView[4][4] = {};
    f32 m_aafCameraToWorld[4][4] = {};
    f32 m_aafProjection[4][4] = {};
    f32 m_aafWorld[4][4] = {};
    CreationParameters m_kParameters;
    EnPointer<EnD3D10SystemDesc> m_spSystemDesc;
    char m_acDriverDescription[DRIVER_DESCRIPTION_SIZE] = {};
    ID3D10Device* m_pDevice = nullptr;
    std::unique_ptr<EnD3D10DeviceState> m_pDeviceState;
    std::unique_ptr<EnD3D10RenderStateManager> m_pRenderStateManager;
    std::unique_ptr<EnD3D10ResourceFactory> m_pResourceFactory;
    std::unique_ptr<EnD3D10DataStreamFactory> m_pDataStreamFactory;
    i32 m_iAdapter = -1;
    bool m_bInitialized = false;
    u32 m_auFormatSupport[FORMAT_TABLE_SIZE] = {};
    EnPointer<EnRenderTargetGroup> m_spDefaultGroup;
    EnPointer<EnRenderTargetGroup> m_spCurrentGroup;
    std::vector<EnPointer<En2DBuffer>> m_kPresentList;
    EnColorA m_kBackground;
    f32 m_fDepthClear = 1.0f;
    u32 m_uStencilClear = 0;
    bool m_bMirror = false;
    EnFrustum m_kFrustum;
    EnRectF m_kViewport;
    // The window's group, in the order the groups were made (the first remaining becomes the default).
    std::vector<std::pair<HWND, EnPointer<EnRenderTargetGroup>>> m_kSwapChains;
    f32 m_fMaxFog = 1.0f;
    f32 m_fFogFactor = 0.0f;
    u32 m_uPresentInterval = 1;
    u16 m_uMipmapSkip = 0;
    EnShaderMacroSettings m_kMergedMacros;
    std::vector<D3D10_SHADER_MACRO> m_kMacroArray;
    bool m_bOccluded = false;
    bool m_bDeviceRemoved = false;
    std::thread::id m_kCreatingThread = std::this_thread::get_id();
    mutable std::mutex m_kPendingLock;
    std::vector<std::pair<EnPointer<EnSourceTexture>, EnPointer<EnPixelData>>> m_kPendingTextures;
};
