// EnDX9Renderer: the Direct3D 9 implementation of the engine renderer over the project's device interface: the
// process-wide Direct3D state and system description, creation with its fall-back chain, capabilities and texture
// format tables, frames, render-target groups, clears, copies, screenshots and the camera transforms.
#pragma once

#include "engine/dx9/EnDX92DBufferData.h"
#include "engine/dx9/EnDX9Formats.h"
#include "engine/dx9/EnDX9LightManager.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9SystemDesc.h"
#include "engine/frame/EnRenderer.h"
#include "engine/main/EnFrustum.h"
#include "engine/main/EnPoint3.h"
#include "platform/d3d9/ZrD3DXEffect.h"

#include <list>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

class EnPixelData;
class EnTransform;
class EnDX9DataStream;
class EnD3DDefaultShader;
class EnD3DShaderInterface;
class EnDX9MeshMaterialBinding;
class EnDX9DataStreamFactory;
class EnDX9TextureDataManager;
struct EnDX9BufferRecord;

// Engine debug messages of the Direct3D 9 library: one warning line each in the engine log.
void EnDX9Debug(const char* format, ...) __attribute__((format(printf, 1, 2)));

class EnDX9Renderer : public EnRenderer
{
public:
    static constexpr EnRTTI ms_RTTI{"EnDX9Renderer", &EnClassRecords::EnRenderer};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    enum FrameBufferFormat : u32
    {
        FB_UNKNOWN = 0,
        FB_R8G8B8,
        FB_A8R8G8B8,
        FB_X8R8G8B8,
        FB_R5G6B5,
        FB_X1R5G5B5,
        FB_A1R5G5B5,
        FB_A4R4G4B4,
        FB_R3G3B2,
        FB_A8,
        FB_A8R3G3B2,
        FB_X4R4G4B4,
        FB_R16F,
        FB_G16R16F,
        FB_A16B16G16R16F,
        FB_R32F,
        FB_G32R32F,
        FB_A32B32G32R32F,
    };
    enum TextureFormat : u32
    {
        TEXFMT_X1R5G5B5 = 0,
        TEXFMT_R5G6B5,
        TEXFMT_X8R8G8B8,
        TEXFMT_A1R5G5B5,
        TEXFMT_A4R4G4B4,
        TEXFMT_A8R8G8B8,
        TEXFMT_DXT1 = 8,
        TEXFMT_DXT3,
        TEXFMT_DXT5,
        TEXFMT_V8U8,
        TEXFMT_L6V5U5,
        TEXFMT_X8L8V8U8,
        TEXFMT_L8,
        TEXFMT_A8,
        TEXFMT_R16F,
        TEXFMT_G16R16F,
        TEXFMT_A16B16G16R16F,
        TEXFMT_R32F,
        TEXFMT_G32R32F,
        TEXFMT_A32B32G32R32F,
        TEXFMT_NONE = 22,
    };
    static constexpr u32 TEXFMT_COUNT = 22;
    enum EDeviceKind : u32
    {
        DEVICE_HAL_PURE = 0,
        DEVICE_HAL_HWVP,
        DEVICE_HAL_MIXVP,
        DEVICE_HAL_SWVP,
        DEVICE_REF_SWVP,
        DEVICE_REF_HWVP,
        DEVICE_REF_MIXVP,
    };
    // Creation flags.
    static constexpr u32 CREATE_NO_DEPTHSTENCIL = 0x01;
    static constexpr u32 CREATE_FULLSCREEN = 0x04;
    static constexpr u32 CREATE_STENCIL = 0x08;
    static constexpr u32 CREATE_16BIT = 0x10;
    static constexpr u32 CREATE_MULTITHREADED = 0x20;
    static constexpr u32 CREATE_FPU_PRESERVE = 0x40;
    enum EPresentInterval : u32
    {
        INTERVAL_IMMEDIATE = 0,
        INTERVAL_ONE,
        INTERVAL_TWO,
        INTERVAL_THREE,
        INTERVAL_FOUR,
    };
    enum ESwapEffect : u32
    {
        SWAP_DISCARD = 1,
        SWAP_FLIP,
        SWAP_COPY,
    };
    static constexpr u32 MULTISAMPLE_NONE = 0;
    static constexpr u32 MULTISAMPLE_NONE_LOCKABLE = 1;
    // Capability flags.
    static constexpr u32 CAPS_HARDWARESKINNING = 0x02;
    static constexpr u32 CAPS_HARDWAREINSTANCING = 0x20;
    static constexpr u32 CAPS_ANISOTROPIC = 0x40;
    // Kinds of the deferred release.
    enum EReleaseKind : u32
    {
        RELEASE_SURFACE = 0,
        RELEASE_VERTEX_BUFFER = 1,
        RELEASE_INDEX_BUFFER = 2,
        RELEASE_TEXTURE = 3,
        RELEASE_DEVICE = 5,
        RELEASE_DECLARATION = 6,
    };
    static constexpr u32 RELEASE_KIND_COUNT = 7;
    static constexpr u32 RENDERER_ID = 2;

    struct CreationParameters
    {
        u32 m_uWidth = 0, m_uHeight = 0, m_uFlags = 0;
        HWND m_pkDeviceWindow = nullptr, m_pkFocusWindow = nullptr;
        u32 m_uAdapter = 0, m_uDeviceKind = DEVICE_HAL_PURE;
        u32 m_eFrameBufferFormat = FB_UNKNOWN;
        D3DFORMAT m_eDepthStencilFormat = D3DFMT_UNKNOWN;
        u32 m_uPresentInterval = INTERVAL_IMMEDIATE, m_uSwapEffect = SWAP_DISCARD, m_uMultisample = MULTISAMPLE_NONE;
        u32 m_uBackBufferCount = 1, m_uRefreshRate = 0;
    };

    //-----------------------------------------------------------------------------
    // process-wide Direct3D state
    //-----------------------------------------------------------------------------
    static bool SetD3D9ExDisabled(bool disable);
    // Passed on to the libraries that allocate on their own (the tree kit).
    static void SetLargeAddressAware(bool aware) { ms_bLargeAddressAware = aware; }
    static bool IsLargeAddressAware() { return ms_bLargeAddressAware; }
    static bool LoadD3D9();
    // 0 on success or when the interface exists, -1 on failure.
    static i32 CreateDirect3D();
    static IDirect3D9* GetDirect3D() { return ms_pkDirect3D; }
    static bool IsD3D9ExInUse() { return ms_bD3D9ExInUse; }
    static D3DPOOL GetManagedPool() { return ms_eManagedPool; }
    static EnDX9SystemDesc* GetSystemDesc();
    static void ShutdownDirect3D();
    static void SetDisplayFormats(const std::vector<D3DFORMAT>& formats);
    // Appends the format unless the list holds it.
    static void AddDisplayFormat(D3DFORMAT format);
    static std::vector<D3DFORMAT> GetDisplayFormats();
    static D3DFORMAT GetD3DFormat(FrameBufferFormat format);
    static FrameBufferFormat GetFrameBufferFormat(D3DFORMAT format);
    static D3DFORMAT GetDisplayFormat(FrameBufferFormat format);
    // The device behind the Direct3D object, from the ZR_RENDERER_DEVICE setting ("auto", "gl", "recording"):
    // "auto" is OpenGL with a display. Windows made after it carry the OpenGL flag when OpenGL is chosen.
    static EZrD3D9DeviceKind ChooseDevice();
    // The renderers' last-error text.
    static const char* GetLastError() { return GetLastErrorString(); }
    static void SetLastError(const char* text) { SetLastErrorString(text); }
    static const char* GetVertexShaderProfile() { return ms_pcVertexProfile; }
    static const char* GetPixelShaderProfile() { return ms_pcPixelProfile; }
    // The process-wide renderer when it is this kind.
    static EnDX9Renderer* GetDX9Renderer();

    //-----------------------------------------------------------------------------
    // creation
    //-----------------------------------------------------------------------------
    static EnDX9Renderer* Create(const CreationParameters& parameters);
    ~EnDX9Renderer() override;
    bool Initialize(const CreationParameters& parameters);
    //-----------------------------------------------------------------------------
    // device reset and loss (EnDX9RendererReset.cpp)
    //-----------------------------------------------------------------------------
    enum RecreateStatus : u32
    {
        RECREATESTATUS_FAILED = 0,   // neither the new nor the previous parameters could be applied
        RECREATESTATUS_RESTORED = 1, // the new parameters failed; the previous ones are back
        RECREATESTATUS_OK = 2,
    };
    // A new device state on the same adapter, device kind and focus window (size, flags, formats, window,
    // multisampling), falling back to the previous one.
    RecreateStatus Recreate(const CreationParameters& parameters);
    // Releases every default-pool resource, resets the device and rebuilds everything; false leaves the device
    // lost (the next frame tries again) with nothing held for the rebuild.
    bool ResetDevice();
    // The check at every frame start; false while the device cannot be used.
    bool LostDeviceRestore();
    // Called with true before the device's reset and false after it; false fails the reset.
    using ResetNotificationFunc = bool (*)(bool beforeReset, void* data);
    using LostDeviceNotificationFunc = bool (*)(void* data);
    u32 AddResetNotificationFunc(ResetNotificationFunc function, void* data);
    void RemoveResetNotificationFunc(u32 index);
    bool HasResetNotificationFunc(ResetNotificationFunc function, void* data) const;
    // Removes every entry of that function and data.
    void RemoveResetNotificationFunc(ResetNotificationFunc function, void* data);
    void ClearResetNotificationFuncs();
    u32 AddLostDeviceNotificationFunc(LostDeviceNotificationFunc function, void* data);
    void RemoveLostDeviceNotificationFunc(u32 index);
    void ClearLostDeviceNotificationFuncs();
    // The shaders told of resets (not referenced).
    void AddShader(EnD3DShaderInterface* shader);
    void RemoveShader(EnD3DShaderInterface* shader);
    u32 GetShaderListSize() const { return u32(m_kShaders.size()); }
    u32 GetResetCount() const { return m_uResetCount; }
    const CreationParameters& GetCreationParameters() const { return m_kCreation; }
    bool InitializeDeviceObjects(const D3DPRESENT_PARAMETERS& parameters);
    bool ReadDeviceCaps();
    bool InitializeTextureDefaults();
    const char* GetDriverDescription() override;

    u32 GetFlags() const override { return m_uCapabilityFlags; }
    u32 GetRendererID() const override { return RENDERER_ID; }
    u32 GetMaxBuffersPerRenderTargetGroup() const override { return m_uSimultaneousTargets; }
    bool GetIndependentBufferBitDepths() const override { return m_bIndependentBitDepths; }
    En2DBuffer* CreateRenderTexture(u32 width, u32 height) override;
    bool ReadRenderTexture(En2DBuffer* texture, std::vector<u8>& out) override;

    IDirect3DDevice9* GetD3DDevice() const { return m_pkDevice; }
    u32 GetAdapter() const { return m_uAdapter; }
    D3DDEVTYPE GetDeviceType() const { return m_eDeviceType; }
    D3DFORMAT GetAdapterFormat() const { return m_eAdapterFormat; }
    const D3DCAPS9& GetDeviceCaps() const { return m_kCaps; }
    u32 GetBehaviorFlags() const { return m_uBehaviorFlags; }
    EnDX9RenderStateCache* GetRenderStateCache() const { return m_pkRenderStateCache; }
    EnDX9LightManager* GetLightManager() const { return m_pkLightManager; }
    const EnPixelFormat* GetTextureFormat(u32 table, u32 slot) const
    {
        return table < 4 && slot < TEXFMT_COUNT ? m_aapkFormats[table][slot] : nullptr;
    }
    const EnPixelFormat* GetDefaultTextureFormat(u32 table) const { return table < 4 ? m_apkDefaultFormats[table] : nullptr; }
    u32 GetDefaultTextureFormatSlot() const { return m_uDefaultTextureFormat; }
    u16 GetDeviceMaxAnisotropy() const { return m_uMaxAnisotropy; }
    void SetMaxAnisotropy(u16 value) override;
    // Texture-stage tables of the class, filled from the caps by every creation and reset: sampler address (U, V)
    // by clamp mode 0-3, filters (min, mag, mip) by filter mode 0-6; a bad mode or axis answers 0.
    static constexpr u32 CLAMP_MODE_COUNT = 4;
    static constexpr u32 FILTER_MODE_COUNT = 7;
    enum EFilterSlot : u32
    {
        FILTER_MIN = 0,
        FILTER_MAG,
        FILTER_MIP,
    };
    static u32 GetClampAddress(u32 clampMode, u32 axis);
    static u32 GetFilter(u32 filterMode, u32 slot);
    // COUNT3 | PROJECTED where the device projects texture coordinates, else COUNT2.
    static u32 GetProjectedTransformFlags() { return ms_uProjectedTransformFlags; }
    u32 GetPixelShaderVersion() const { return m_uPixelShaderVersion; }
    u32 GetVertexShaderVersion() const { return m_uVertexShaderVersion; }
    // The fixed-function default material is in use (shader model below 2.0); hooks fill the shaders later.
    bool UsesFixedFunctionDefaultMaterial() const { return m_bFixedFunctionDefault; }
    // The fixed-function default material (the single-shader material of the default shader) becomes the default.
    void UseFallbackDefaultMaterial() override;
    EnD3DDefaultShader* GetDefaultShader() const { return m_pkDefaultShader; }
    EnMaterial* GetFallbackDefaultMaterial() const { return m_pkFallbackMaterial; }
    bool IsDeviceLost() const { return m_bDeviceLost; }
    void SetDeviceLost(bool lost) { m_bDeviceLost = lost; }

    // Releases at once on the creating thread (the result of Release), else queues the caller's reference under its
    // kind until the next frame's deferred releases (1).
    u32 ReleaseResource(IUnknown* object, u32 kind);
    // Through the renderer while it lives; objects that outlive their renderer release at once.
    static u32 ReleaseThrough(EnDX9Renderer* renderer, IUnknown* object, u32 kind);
    // On the creating thread only: releases every queued object, kind by kind from 0 to 6.
    void ProcessDeferredReleases();
    u32 GetDeferredReleaseCount(u32 kind);

    //-----------------------------------------------------------------------------
    // frames, groups, clears (the base's gates call the Do_ operations)
    //-----------------------------------------------------------------------------
    bool Do_BeginFrame() override;
    bool Do_EndFrame() override;
    bool Do_DisplayFrame() override;
    bool Do_BeginUsingRenderTargetGroup(EnRenderTargetGroup* group, u32 clearMode) override;
    bool Do_EndUsingRenderTargetGroup() override;
    // A null viewport clears the whole current group.
    void Do_ClearBuffer(const EnRectF* viewport, u32 clearMode) override;
    void SetBackgroundColor(const EnColorA& color) override;
    void SetBackgroundColor(const EnColor& color) override;
    void GetBackgroundColor(EnColorA& color) const override;
    D3DCOLOR GetBackgroundColorPacked() const { return m_uBackground; }
    void SetDepthClear(f32 value) override { m_fDepthClear = value; }
    f32 GetDepthClear() const override { return m_fDepthClear; }
    void SetStencilClear(u32 value) override { m_uStencilClear = value; }
    u32 GetStencilClear() const override { return m_uStencilClear; }
    bool ValidateRenderTargetGroup(EnRenderTargetGroup* group) override;
    bool IsDepthBufferCompatible(En2DBuffer* buffer, EnDepthStencilBuffer* depth) override;
    EnRenderTargetGroup* GetDefaultRenderTargetGroup() const override { return m_spDefaultGroup; }
    EnRenderTargetGroup* GetCurrentRenderTargetGroup() const override { return m_pkBoundGroup; }
    En2DBuffer* GetDefaultBackBuffer() const override;
    EnDepthStencilBuffer* GetDefaultDepthStencilBuffer() const override;
    const EnPixelFormat* FindClosestPixelFormat(const EnTexture::FormatPreferences& preferences) const override;
    const EnPixelFormat* FindClosestDepthStencilFormat(const EnPixelFormat* front, u32 depthBits,
                                                       u32 stencilBits) const override;
    using EnRenderer::FindClosestDepthStencilFormat;
    bool FastCopy(const En2DBuffer* source, En2DBuffer* dest, const EnRectU* sourceRect, u32 x, u32 y) override;
    bool Copy(const En2DBuffer* source, En2DBuffer* dest, const EnRectU* sourceRect, const EnRectU* destRect,
              u32 filter) override;
    // Owned by the caller; null while lost, for an area outside the buffer, or on any device failure.
    EnPixelData* TakeScreenShot(const EnRectU* area, const EnRenderTargetGroup* group) override;
    // Format 1 PNG, 2 JPEG.
    bool SaveScreenShot(const char* fileName, u32 format) override;
    u32 GetPresentListSize() const { return u32(m_kPresentList.size()); }

    //-----------------------------------------------------------------------------
    // camera
    //-----------------------------------------------------------------------------
    void Do_SetCameraData(const EnPoint3& location, const EnPoint3& direction, const EnPoint3& up,
                          const EnPoint3& right, const EnFrustum& frustum, const EnRectF& viewport) override;
    void Do_SetScreenSpaceCameraData(const EnRectF* viewport) override;
    void Do_GetCameraData(EnPoint3& location, EnPoint3& direction, EnPoint3& up, EnPoint3& right, EnFrustum& frustum,
                          EnRectF& viewport) override;
    bool GetInvertedWinding() const override;
    bool SetInvertedWinding(bool inverted) override;
    const D3DMATRIX& GetViewMatrix() const { return m_kView; }
    const D3DMATRIX& GetProjectionMatrix() const { return m_kProjection; }
    const D3DMATRIX& GetInverseViewMatrix() const { return m_kInverseView; }
    f32 GetMaxFogValue() const override;
    void SetMaxFogValue(f32 value) override;

    //-----------------------------------------------------------------------------
    // slots whose Direct3D 9 work comes with the texture, shader and mesh issues: they answer "nothing"
    //-----------------------------------------------------------------------------
    // Texture slots, with the texture-data manager (EnDX9TextureDataManager.cpp).
    bool PrecacheTexture(EnTexture* texture) override;
    // Queued for the next frame start (any thread); false for anything but a mesh.
    bool PrecacheMesh(EnMesh* mesh, bool releaseSystemMemory) override;
    bool PerformPrecache() override;
    EnDX9TextureDataManager* GetTextureDataManager() const { return m_pkTextureDataManager; }
    std::thread::id GetCreatingThread() const { return m_kCreatingThread; }
    bool HasMipmappedCubeMaps() const { return m_bMipmappedCubeMaps; }
    bool SetMipmapSkipLevel(u16 skip) override
    {
        m_uMipmapSkip = skip;
        return true;
    }
    u16 GetMipmapSkipLevel() const override { return m_uMipmapSkip; }
    void PurgeMaterial(EnMaterialProperty* property) override;
    void PurgeEffect(EnDynamicEffect* effect) override;
    bool PurgeTexture(EnTexture* texture) override;
    bool PurgeAllTextures(bool purgeLocked) override;
    bool CreateSourceTextureRendererData(EnSourceTexture* texture) override;
    bool CreateRenderedTextureRendererData(EnRenderedTexture* texture, u32 flags) override;
    bool CreateSourceCubeMapRendererData(EnSourceCubeMap* cubeMap) override;
    bool CreateRenderedCubeMapRendererData(EnRenderedCubeMap* cubeMap) override;
    bool CreateDynamicTextureRendererData(EnDynamicTexture* texture) override;
    // The maps of rendered, rendered cube-map and dynamic texture data (default-pool data); the data's destruction
    // removes its entry. The counts are for tests.
    void RemoveRenderedTextureData(EnTexture* texture);
    void RemoveRenderedCubeMapData(EnTexture* texture);
    void RemoveDynamicTextureData(EnTexture* texture);
    u32 GetRenderedTextureDataCount();
    u32 GetRenderedCubeMapDataCount();
    u32 GetDynamicTextureDataCount();
    // The textures' part of a device reset: before the device's Reset every rendered texture and cube map is purged
    // and every dynamic texture loses its data, each texture held by the renderer; after it each gets new data and
    // is let go. False when any could not be made again (it stays without data).
    void ReleaseDefaultPoolTextures();
    bool RecreateDefaultPoolTextures();
    void CreatePaletteRendererData(EnPalette*) override {}
    bool CreateDepthStencilRendererData(EnDepthStencilBuffer* buffer, const EnPixelFormat* format,
                                        u16 multiSample) override;
    // Dynamic textures (EnDX9DynamicTextureData.cpp): one lock at a time.
    void* LockDynamicTexture(EnTexture::RendererData* data, i32& pitch) override;
    bool UnLockDynamicTexture(EnTexture::RendererData* data) override;
    bool HasDynamicTextures() const { return m_bDynamicTextures; }
    // The shaders of fragment materials (EnDX9FragmentShader.cpp's classes); the caller takes the first reference.
    EnShader* CreateFragmentShader(EnMaterialDescriptor* descriptor) override;
    // The four flag bytes, lowest first: auto-write, write sources, load, locked.
    void SetupProgramCache(EnFragmentMaterial* material, u32 flags, const char* directory) override;
    // A vertex and a pixel program cache for the material, by the device's profiles (vs_3_0 with a pixel profile
    // below ps_3_0 caches as vs_2_a); nothing before a device exists. A null directory is the default one.
    void SetupProgramCache(EnFragmentMaterial* material, bool autoWrite, bool writeSources, bool load, bool locked,
                           const char* directory);
    // The global, file-type and extra macros merged, ended by a null entry; the extra array itself when the
    // renderer has no macros of its own. Valid until the next call.
    const D3DXMACRO* GetD3DXMacros(const char* fileType, const D3DXMACRO* extra);
    EnShader* CreateShadowWriteShader(EnMaterialDescriptor* descriptor) override;
    void SetRenderBackfacesForShadows(bool render) override { ms_bRenderBackfacesForShadows = render; }
    static bool GetRenderBackfacesForShadows() { return ms_bRenderBackfacesForShadows; }
    //-----------------------------------------------------------------------------
    // meshes (EnDX9RendererMesh.cpp)
    //-----------------------------------------------------------------------------
    // Draws the mesh with its shader, or the error shader, pass by pass and sub-mesh by sub-mesh.
    void Do_RenderMesh(EnMesh* mesh) override;
    // The mesh's shader and binding (counted); the error shader with a binding of this draw only when the mesh has
    // no shader; null without either.
    EnShader* GetMeshShader(EnMesh* mesh, EnPointer<EnDX9MeshMaterialBinding>& binding);
    // False (out 0) for quads and unknown types.
    static bool MapPrimitiveType(u32 type, D3DPRIMITIVETYPE& out);
    // The world matrix in row-vector form, sent to the device when asked; normal renormalisation follows the scale.
    void SetMeshWorldTransform(const EnTransform& transform, bool push);
    // The world transform of the next draws, on the device and for the shader constants.
    void SetModelTransform(const EnTransform& world) { SetMeshWorldTransform(world, true); }
    const D3DMATRIX& GetWorldMatrix() const { return m_kWorld; }
    // D3DTS_WORLDMATRIX(i) of each palette bone of the sub-mesh, for fixed-function blending of at most 4 bones.
    void SetBoneWorldMatrices(EnMesh* mesh, u32 submesh);
    // The shader library's statics (passes, stages, state sets, program creators and factory) follow the renderer
    // made last; null clears them, as the bound renderer's end does.
    static void BindShaderLibrary(EnDX9Renderer* renderer);
    static EnDX9Renderer* GetShaderLibraryRenderer();

    // The frame number the data streams compare with.
    u32 GetFrameNumber() const { return GetFrameCount(); }
    std::recursive_mutex& GetDeviceLock() { return m_kDeviceLock; }
    // The data streams' shared dynamic buffers by stride (under the device lock) and the reset list.
    EnDX9BufferRecord* FindSharedRecord(bool index, u32 stride);
    void SetSharedRecord(bool index, u32 stride, EnDX9BufferRecord* record);
    // Drops the map's entry for the stride when it still names the record.
    void ForgetBufferRecord(EnDX9BufferRecord* record, bool index, u32 stride);
    // A caller holding the renderer lock skips the reset-list lock (a reset takes it before the renderer lock, and
    // none can run elsewhere while the caller holds that); the list itself has an innermost lock of its own.
    void AddToResetList(EnDX9DataStream* stream);
    void RemoveFromResetList(EnDX9DataStream* stream);
    u32 GetResetListSize();
    std::recursive_mutex& GetResetListLock() { return m_kResetListLock; }

private:
    EnDX9Renderer();
    void RegisterLive(bool live);
    bool MapDeviceKind(u32 kind);
    static void FillStageTables(const D3DCAPS9& caps);
    bool BuildPresentParameters(D3DPRESENT_PARAMETERS& out);
    // The release and rebuild halves of ResetDevice; the references the release takes are dropped by the rebuild
    // or, after a failure, by DropResetReferences.
    void ReleaseDefaultPoolResources();
    bool RebuildDefaultPoolResources(const D3DPRESENT_PARAMETERS& present);
    void DropResetReferences();
    bool CallResetNotifications(bool beforeReset);
    D3DPRESENT_PARAMETERS* GetDefaultPresentParameters();
    void AddToPresentList(EnDX92DBufferData* data);
    bool BindGroup(EnRenderTargetGroup* group, u32 clearMode);
    void CreateTextureDataManager();
    // Every texture loses its renderer data first.
    void DestroyTextureDataManager();

    static std::recursive_mutex ms_kSystemLock;
    static ZrD3D9Module ms_kModule;
    static bool ms_bModuleLoaded;
    static bool ms_bD3D9ExDisabled;
    static inline bool ms_bLargeAddressAware = false;
    static bool ms_bD3D9ExInUse;
    static D3DPOOL ms_eManagedPool;
    static IDirect3D9Ex* ms_pkDirect3D9Ex;
    static IDirect3D9* ms_pkDirect3D;
    static EnDX9SystemDesc* ms_pkSystemDesc;
    static std::vector<D3DFORMAT> ms_kDisplayFormats;
    static bool ms_bRenderBackfacesForShadows;
    static const char* ms_pcVertexProfile;
    static u32 ms_aauClampAddress[CLAMP_MODE_COUNT][2];
    static u32 ms_aauFilters[FILTER_MODE_COUNT][3];
    static u32 ms_uProjectedTransformFlags;
    static const char* ms_pcPixelProfile;

    CreationParameters m_kCreation;
    IDirect3DDevice9Ex* m_pkDevice9Ex = nullptr;
    IDirect3DDevice9* m_pkDevice = nullptr;
    D3DCAPS9 m_kCaps{};
    char m_acDriverText[512] = {};
    char m_acBehaviorText[32] = {};
    u32 m_uAdapter = 0;
    D3DDEVTYPE m_eDeviceType = D3DDEVTYPE_HAL;
    u32 m_uBehaviorFlags = 0;
    D3DFORMAT m_eAdapterFormat = D3DFMT_UNKNOWN;
    const EnDX9AdapterDesc* m_pkAdapterDesc = nullptr;
    const EnDX9DeviceDesc* m_pkDeviceDesc = nullptr;
    D3DCOLOR m_uBackground = 0xFF808080u;
    f32 m_fDepthClear = 1.0f;
    u32 m_uStencilClear = 0;
    u32 m_uCapabilityFlags = 0;
    D3DVIEWPORT9 m_kFullViewport{0, 0, 1, 1, 0.0f, 1.0f};
    u32 m_uVertexBlendMatrices = 0, m_uStreams = 0, m_uPixelShaderVersion = 0, m_uVertexShaderVersion = 0;
    bool m_bMipmappedCubeMaps = false, m_bDynamicTextures = false;
    u32 m_uResetCount = 0;
    bool m_bDeviceLost = false;
    u16 m_uMaxAnisotropy = 16;
    u16 m_uMipmapSkip = 0;
    EnPointer<EnRenderTargetGroup> m_spDefaultGroup;
    EnPixelFormat* m_aapkFormats[4][TEXFMT_COUNT] = {};
    const EnPixelFormat* m_apkDefaultFormats[4] = {};
    u32 m_uDefaultTextureFormat = TEXFMT_NONE;
    EnRenderTargetGroup* m_pkBoundGroup = nullptr; // the group the device draws into, between begin and end
    u32 m_uSimultaneousTargets = 1;
    bool m_bIndependentBitDepths = false, m_bPostPixelShaderBlending = false;
    EnDX9RenderStateCache* m_pkRenderStateCache = nullptr;
    EnDX9LightManager* m_pkLightManager = nullptr;
    EnDX9TextureDataManager* m_pkTextureDataManager = nullptr;
    std::vector<EnDX92DBufferData*> m_kPresentList; // referenced, first in first out
    D3DMATRIX m_kWorld{}, m_kView{}, m_kProjection{}, m_kInverseView{};
    std::thread::id m_kCreatingThread;
    mutable std::unordered_map<u32, EnPixelFormat*> m_kDepthStencilFormats;
    EnFrustum m_kFrustum{-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 2.0f, false};
    EnRectF m_kViewport{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_bFixedFunctionDefault = false;
    bool m_bDefaultMaterialPrepared = false;
    // Made with the device (EnDX9RendererMesh.cpp); each holds one reference.
    EnD3DDefaultShader* m_pkDefaultShader = nullptr;
    EnMaterial* m_pkFallbackMaterial = nullptr;
    void CreateDefaultShaders();
    void DestroyDefaultShaders();
    void ResetDefaultShaderEffects();
    std::recursive_mutex m_kDeviceLock;
    // Held for one append or one drain; each list owns the references it holds.
    std::mutex m_kReleaseLock;
    std::vector<IUnknown*> m_akDeferred[RELEASE_KIND_COUNT];
    std::vector<ResetNotificationFunc> m_kResetFuncs;
    std::vector<void*> m_kResetData;
    std::vector<LostDeviceNotificationFunc> m_kLostFuncs;
    std::vector<void*> m_kLostData;
    std::vector<EnD3DShaderInterface*> m_kShaders;
    // What the release half of a reset holds until the rebuild (or the failure) lets go.
    std::vector<EnDX9DataStream*> m_kResetStreams;
    std::vector<EnDX92DBufferData*> m_kResetBuffers;
    std::vector<EnD3DShaderInterface*> m_kResetShaders;
    std::unordered_map<u32, EnDX9BufferRecord*> m_kSharedVertexBuffers, m_kSharedIndexBuffers;
    std::recursive_mutex m_kTextureMapLock; // held for the map operations alone
    std::unordered_map<EnTexture*, EnTexture::RendererData*> m_kRenderedTextures, m_kRenderedCubeMaps,
        m_kDynamicTextures;
    std::vector<EnPointer<EnTexture>> m_kResetTextures; // held between the two halves of a reset
    bool m_bResetTexturesDropped = false;               // a failed reset let them go without data
    std::recursive_mutex m_kResetListLock;
    std::mutex m_kResetListEntriesLock; // innermost: held for the list's own operations alone
    // In the order of their adding; the map finds a stream's place, since a level's end drops thousands at once.
    std::list<EnDX9DataStream*> m_kResetList;
    std::unordered_map<EnDX9DataStream*, std::list<EnDX9DataStream*>::iterator> m_kResetListPlaces;
    EnDX9DataStreamFactory* m_pkStreamFactory = nullptr;
    // GetD3DXMacros' result and the interned texts it points at.
    EnShaderMacroSettings m_kMergedMacros;
    std::vector<D3DXMACRO> m_kMacroBuffer;
};
