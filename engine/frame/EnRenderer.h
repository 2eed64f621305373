// EnRenderer: the abstract renderer every back end implements: the process-wide renderer pointer, the frame state
// machine, render-target-group binding under the renderer lock, the default materials and error shader, the shader
// macro settings and the fixed order of virtual operations. Public operations are gates that check the frame state
// and call the concrete renderer's Do_ operations; callers never call those directly.
//
// Sections: EnShaderMacroSettings; EnRenderer (constants); lock; frame gates; target group gates; shader macros;
// virtual operations, in slot order; framework extras, with base bodies.
#pragma once

#include "engine/frame/EnRectF.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnTexture.h"
#include "engine/main/EnColor.h"
#include "engine/main/EnCriticalSection.h"
#include "engine/main/EnPoint3.h"
#include "engine/main/EnPtrArray.h"
#include "engine/main/EnPtrMap.h"

#include <thread>
#include <vector>

class EnDynamicEffect;
class EnDynamicEffectState;
class EnDynamicTexture;
class EnFragmentMaterial;
class EnFrustum;
class EnMaterial;
class EnMaterialDescriptor;
class EnMaterialProperty;
class EnMesh;
class EnPalette;
class EnPixelData;
class EnPropertyState;
class EnRenderObject;
class EnRenderedCubeMap;
class EnRenderedTexture;
class EnShader;
class EnShadowTechnique;
class EnSourceCubeMap;
class EnSourceTexture;

//-----------------------------------------------------------------------------
// EnShaderMacroSettings
//-----------------------------------------------------------------------------

// Macros (name to value, both interned texts), compile flags and an enabled flag: one global set and one per shader
// file type.
class EnShaderMacroSettings
{
public:
    EN_DECLARE_ENGINE_NEW
    // A position of the iteration; null past the last macro.
    using Pos = const void*;

    EnShaderMacroSettings();
    ~EnShaderMacroSettings();
    EnShaderMacroSettings(const EnShaderMacroSettings&) = delete;
    EnShaderMacroSettings& operator=(const EnShaderMacroSettings&) = delete;

    // Inserts or overwrites.
    void AddMacro(const EnFixedString& name, const EnFixedString& value);
    bool HasMacro(const EnFixedString& name) const;
    // False when the name is absent.
    bool GetMacro(const EnFixedString& name, EnFixedString& value) const;
    u32 GetMacroCount() const { return m_kMacros.GetCount(); }
    void RemoveAllMacros() { m_kMacros.RemoveAll(); }
    Pos GetFirstPos() const;
    // The macro at the position; the position moves to the next (null after the last).
    void GetNext(Pos& pos, EnFixedString& name, EnFixedString& value) const;

    u32 GetCompileFlags() const { return m_uCompileFlags; }
    void SetCompileFlags(u32 flags) { m_uCompileFlags = flags; }
    bool GetEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }

private:
    // Interned-text handles as keys and values, each holding one reference.
    class HandleMap : public EnPtrMap<const char*, const char*>
    {
    public:
        HandleMap() : EnPtrMap(37) {}
        ~HandleMap() override { RemoveAll(); }

    protected:
        void SetValue(Item* item, const char* key, const char* value) override;
        void ClearValue(Item* item) override;
    };
    const HandleMap::Item* NextItem(const HandleMap::Item* item) const;

    HandleMap m_kMacros;
    u32 m_uCompileFlags = 0;
    bool m_bEnabled = true;
};

//-----------------------------------------------------------------------------
// EnRenderer
//-----------------------------------------------------------------------------

class EnRenderer : public EnObject
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnRenderer;

    enum FrameState : u32
    {
        FRAMESTATE_OUTSIDE_FRAME = 0,       // no frame begun, or the last frame displayed
        FRAMESTATE_INSIDE_FRAME = 1,        // Do_BeginFrame succeeded; rendering is allowed
        FRAMESTATE_WAITING_FOR_DISPLAY = 3, // Do_EndFrame succeeded
    };
    using EFrameState = FrameState;
    // Capability flags of GetFlags: non-power-of-two texture sides with restrictions, and without.
    static constexpr u32 CAPS_NONPOW2_CONDITIONAL_TEXT = 0x04;
    static constexpr u32 CAPS_NONPOW2_TEXT = 0x08;
    // Clear mask bits.
    static constexpr u32 CLEAR_BACKBUFFER = 1;
    static constexpr u32 CLEAR_STENCIL = 2;
    static constexpr u32 CLEAR_ZBUFFER = 4;
    static constexpr u32 CLEAR_ALL = 7;
    // Renderer ids of GetRendererID.
    static constexpr u32 RENDERER_ID_DX9 = 2;
    static constexpr u32 RENDERER_ID_D3D10 = 3;
    // The default material's extra data.
    static constexpr u32 DEFAULT_MATERIAL_EXTRA_DATA = 0xFFFFFFFFu;
    static constexpr u32 LAST_ERROR_SIZE = 256;

    // What the material library (which this library cannot see) supplies at its start-up: the initial default
    // material, the counting of materials and shaders, and applying a material to a render object.
    struct MaterialServices
    {
        // A new "EnStandardMaterial" with its default fallbacks; the caller takes a reference.
        EnMaterial* (*m_pfnCreateInitialDefaultMaterial)() = nullptr;
        EnRefObject* (*m_pfnMaterialBase)(EnMaterial*) = nullptr;
        EnRefObject* (*m_pfnShaderBase)(EnShader*) = nullptr;
        // Makes the material the object's active one with the extra data; a null material leaves none active.
        bool (*m_pfnApplyAndActivateMaterial)(EnRenderObject*, EnMaterial*, u32 extraData) = nullptr;
        // The active material's shader for the object and the renderer binding its instance holds; hasActive
        // tells whether the object has an active material at all.
        EnShader* (*m_pfnGetActiveShader)(EnRenderObject*, void** binding, bool* hasActive) = nullptr;
        // The shadow code's needs: the object's active material (null for none), a material by name (the live one,
        // else one a material library makes; null when none), and a new VSM blur material (null when none exists).
        EnMaterial* (*m_pfnGetActiveMaterial)(EnRenderObject*) = nullptr;
        EnMaterial* (*m_pfnFindMaterial)(const char* name) = nullptr;
        EnMaterial* (*m_pfnCreateVSMBlurMaterial)() = nullptr;
    };
    static void SetMaterialServices(const MaterialServices& services) { ms_kMaterialServices = services; }
    static const MaterialServices& GetMaterialServices() { return ms_kMaterialServices; }

    // The one renderer of the process (the last constructed that still lives); null when none.
    static EnRenderer* GetRenderer() { return ms_pkRenderer; }
    // The engine library's shut-down forgets the renderer.
    static void RemoveRenderer() { ms_pkRenderer = nullptr; }
    // At most 255 characters are kept; null empties the text.
    static void SetLastErrorString(const char* text);
    static const char* GetLastErrorString() { return ms_acLastError; }

    EnRenderer();
    ~EnRenderer() override;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;

    //-----------------------------------------------------------------------------
    // Lock
    //-----------------------------------------------------------------------------
    // Held from binding a group until its release; other threads that take it wait.
    void LockRenderer();
    void UnlockRenderer();
    u32 GetLockOwner() const { return m_kRendererLock.GetOwner(); }
    u32 GetLockDepth() const { return m_kRendererLock.GetDepth(); }
    // The concrete renderers' own locks, of the same kind.
    EnCriticalSection& GetSpareLock(u32 index) { return index == 0 ? m_kSpareLock0 : m_kSpareLock1; }

    //-----------------------------------------------------------------------------
    // Frame gates
    //-----------------------------------------------------------------------------
    // Outside a frame: Do_BeginFrame; inside on success.
    bool BeginFrame();
    // Inside a frame: Do_EndFrame; waiting for display on success, outside on failure.
    bool EndFrame();
    // Waiting for display: Do_DisplayFrame; outside whatever the result; counts the frame on success.
    bool DisplayFrame();
    FrameState GetFrameState() const { return m_eFrameState; }
    u32 GetFrameCount() const { return m_uFrameCount; }

    //-----------------------------------------------------------------------------
    // Target group gates
    //-----------------------------------------------------------------------------
    // Inside a frame with no group active: takes the lock and binds the group, clearing the whole of it.
    bool BeginUsingRenderTargetGroup(EnRenderTargetGroup* group, u32 clearMode);
    bool BeginUsingDefaultRenderTargetGroup(u32 clearMode);
    bool EndUsingRenderTargetGroup();
    bool IsRenderTargetGroupActive() const { return m_bTargetGroupActive; }
    // The group of the last successful bind while it is active; null otherwise.
    EnRenderTargetGroup* GetBoundRenderTargetGroup() const { return m_bTargetGroupActive ? m_pkTargetGroup : nullptr; }
    // These three reach the renderer only inside a frame with a group active.
    void ClearBuffer(const EnRectF* viewport, u32 clearMode);
    void SetCameraData(const EnPoint3& location, const EnPoint3& direction, const EnPoint3& up, const EnPoint3& right,
                       const EnFrustum& frustum, const EnRectF& viewport);
    void SetScreenSpaceCameraData(const EnRectF* viewport = nullptr);
    // The camera data last set.
    void GetCameraData(EnPoint3& location, EnPoint3& direction, EnPoint3& up, EnPoint3& right, EnFrustum& frustum,
                       EnRectF& viewport)
    {
        Do_GetCameraData(location, direction, up, right, frustum, viewport);
    }

    u16 GetMaxAnisotropy() const { return m_uMaxAnisotropy; }
    EnMaterial* GetInitialDefaultMaterial() const { return m_pkInitialDefaultMaterial; }
    EnMaterial* GetDefaultMaterial() const { return m_pkDefaultMaterial; }

    //-----------------------------------------------------------------------------
    // Shader macros
    //-----------------------------------------------------------------------------
    // Case-insensitive file type; null when absent and not to be created, or for a null type.
    EnShaderMacroSettings* GetShaderMacroSettings(const char* fileType, bool create);
    EnShaderMacroSettings* GetGlobalShaderMacroSettings() { return &m_kGlobalMacros; }
    // Overrides win over the file type's macros, which win over the global ones.
    void MergeShaderMacros(const char* fileType, const EnShaderMacroSettings* overrides,
                           EnShaderMacroSettings* out) const;
    u32 GetShaderCompileFlags(const char* fileType, u32 extraFlags) const;
    void RemoveAllShaderMacros();
    u32 GetShaderMacroFileTypeCount() const { return m_kFileTypeSettings.GetSize(); }

    //-----------------------------------------------------------------------------
    // Virtual operations, in slot order
    //-----------------------------------------------------------------------------
    virtual const char* GetDriverDescription() = 0;
    virtual u32 GetFlags() const = 0;
    // 2 for Direct3D 9, 3 for Direct3D 10.
    virtual u32 GetRendererID() const = 0;
    virtual void SetDepthClear(f32 depth) = 0;
    virtual f32 GetDepthClear() const = 0;
    virtual void SetBackgroundColor(const EnColorA& color) = 0;
    // Alpha 1.
    virtual void SetBackgroundColor(const EnColor& color) = 0;
    virtual void GetBackgroundColor(EnColorA& color) const = 0;
    virtual void SetStencilClear(u32 stencil) = 0;
    virtual u32 GetStencilClear() const = 0;
    // The group's buffers fit together and fit the device.
    virtual bool ValidateRenderTargetGroup(EnRenderTargetGroup* group) = 0;
    virtual bool IsDepthBufferCompatible(En2DBuffer* buffer, EnDepthStencilBuffer* depthStencil) = 0;
    // The group of the back buffer.
    virtual EnRenderTargetGroup* GetDefaultRenderTargetGroup() const = 0;
    // The group bound on the device, or null.
    virtual EnRenderTargetGroup* GetCurrentRenderTargetGroup() const = 0;
    virtual EnDepthStencilBuffer* GetDefaultDepthStencilBuffer() const = 0;
    virtual En2DBuffer* GetDefaultBackBuffer() const = 0;
    virtual const EnPixelFormat* FindClosestPixelFormat(const EnTexture::FormatPreferences& preferences) const = 0;
    virtual const EnPixelFormat* FindClosestDepthStencilFormat(const EnPixelFormat* front, u32 depthBits,
                                                               u32 stencilBits) const = 0;
    // 24 depth bits and 8 stencil bits.
    virtual const EnPixelFormat* FindClosestDepthStencilFormat(const EnPixelFormat* front) const;
    virtual u32 GetMaxBuffersPerRenderTargetGroup() const = 0;
    // Whether the buffers of one group may differ in bit depth.
    virtual bool GetIndependentBufferBitDepths() const = 0;
    // Makes the renderer's own fallback material the current default material.
    virtual void UseFallbackDefaultMaterial() = 0;
    // The current default material, activated on the object with the default extra data.
    virtual void ApplyDefaultMaterial(EnRenderObject* object);
    // The active material's shader of the object and its instance's renderer binding (null when none). An object
    // without an active material is asked with the current default material applied (extra data -1), which is
    // taken off again afterwards. Null when no shader results.
    EnShader* GetRenderObjectShader(EnRenderObject* object, void*& binding);
    virtual bool PrecacheTexture(EnTexture* texture) = 0;
    // The number of top mipmap levels that texture uploads skip.
    virtual bool SetMipmapSkipLevel(u16 skip) = 0;
    virtual u16 GetMipmapSkipLevel() const = 0;
    virtual bool PrecacheMesh(EnMesh* mesh, bool releaseSystemMemory);
    // Processes the queued precache requests.
    virtual bool PerformPrecache();
    // Called from a material property's destructor.
    virtual void PurgeMaterial(EnMaterialProperty* property) = 0;
    // Called from a light's or texture effect's destructor.
    virtual void PurgeEffect(EnDynamicEffect* effect) = 0;
    virtual bool PurgeTexture(EnTexture* texture) = 0;
    virtual bool PurgeAllTextures(bool purgeLocked) = 0;
    // A new image of the area (whole target when null) of the group (the back buffer when null); the caller owns it.
    virtual EnPixelData* TakeScreenShot(const EnRectU* area, const EnRenderTargetGroup* group) = 0;
    // Format 1 PNG, 2 JPEG.
    virtual bool SaveScreenShot(const char* fileName, u32 format);
    virtual bool FastCopy(const En2DBuffer* src, En2DBuffer* dest, const EnRectU* srcRect, u32 destX,
                          u32 destY) = 0;
    virtual bool Copy(const En2DBuffer* src, En2DBuffer* dest, const EnRectU* srcRect, const EnRectU* destRect,
                      u32 filter) = 0;
    // Of the closest depth/stencil format to the buffer's; null without one.
    virtual EnDepthStencilBuffer* CreateCompatibleDepthStencilBuffer(En2DBuffer* buffer);
    // When true, callers that set a cull mode swap clockwise and counter-clockwise (mirrored rendering).
    virtual bool GetInvertedWinding() const = 0;
    virtual bool SetInvertedWinding(bool inverted) = 0;
    virtual f32 GetMaxFogValue() const = 0;
    virtual void SetMaxFogValue(f32 value) = 0;
    // Clamped to at least 1 and at most the device maximum.
    virtual void SetMaxAnisotropy(u16 value) = 0;
    virtual EnShader* GetErrorShader() const;
    // Null keeps the current shader.
    virtual void SetErrorShader(EnShader* shader);
    // Drops the error shader: a back end whose shaders release through it calls this from its own destructor.
    void ReleaseErrorShader();
    // True; nothing calls it.
    virtual bool ReservedQuery(EnObject* object);
    virtual bool CreateSourceTextureRendererData(EnSourceTexture* texture) = 0;
    virtual bool CreateRenderedTextureRendererData(EnRenderedTexture* texture, u32 flags) = 0;
    virtual bool CreateSourceCubeMapRendererData(EnSourceCubeMap* cubeMap) = 0;
    virtual bool CreateRenderedCubeMapRendererData(EnRenderedCubeMap* cubeMap) = 0;
    // Makes the device texture of a dynamic texture and gives it the data; false when the device cannot.
    virtual bool CreateDynamicTextureRendererData(EnDynamicTexture* texture) = 0;
    // Called by every palette constructor.
    virtual void CreatePaletteRendererData(EnPalette* palette) = 0;
    virtual bool CreateDepthStencilRendererData(EnDepthStencilBuffer* buffer, const EnPixelFormat* format,
                                                u16 multiSample) = 0;
    // The pixels of the data and the row pitch in bytes; null when they cannot be locked.
    virtual void* LockDynamicTexture(EnTexture::RendererData* data, i32& pitch) = 0;
    virtual bool UnLockDynamicTexture(EnTexture::RendererData* data) = 0;
    // A new fragment shader holding the descriptor; none in the base.
    virtual EnShader* CreateFragmentShader(EnMaterialDescriptor*) { return nullptr; }
    // Gives a fragment material one program cache per program type the renderer supports; nothing in the base.
    virtual void SetupProgramCache(EnFragmentMaterial*, u32 /*flags*/, const char* /*directory*/) {}
    // SetupProgramCache with the material library's default flags and directory.
    virtual void SetupDefaultProgramCache(EnFragmentMaterial* material);
    // A new shadow-write shader for the descriptor; none in the base.
    virtual EnShader* CreateShadowWriteShader(EnMaterialDescriptor*) { return nullptr; }
    // SetupDefaultProgramCache on the current renderer; nothing without one.
    static void SetDefaultProgramCache(EnFragmentMaterial* material);
    // Set by shadow render clicks before rendering casters.
    virtual void SetRenderBackfacesForShadows(bool render) = 0;
    virtual void SetActiveShadowTechnique(EnShadowTechnique* technique);

    // The material library's default program-cache flags and directory, which it sets at start-up.
    static void SetDefaultProgramCacheSettings(u32 flags, const char* directory);
    // The directory of those settings; null when none was given.
    static const char* GetDefaultProgramCacheDirectory();

    // Draws one mesh with its active material; only EnMesh::RenderImmediate calls it, after storing the mesh's
    // property and effect states here.
    virtual void Do_RenderMesh(EnMesh* mesh) = 0;
    // The object being drawn and its property and effect states, stored by the object right before it is drawn.
    void SetCurrentRenderObject(EnRenderObject* object);
    EnRenderObject* GetCurrentRenderObject() const { return m_pkCurrentObject; }
    EnPropertyState* GetCurrentPropertyState() const { return m_pkCurrentPropertyState; }
    EnDynamicEffectState* GetCurrentEffectState() const { return m_pkCurrentEffectState; }

    //-----------------------------------------------------------------------------
    // Framework extras, with base bodies
    //-----------------------------------------------------------------------------
    // The thread that created the renderer, on which it runs.
    std::thread::id GetThreadId() const { return m_kThread; }
    // A surface to render into of the given size; null for a zero side or when the device cannot make one.
    virtual En2DBuffer* CreateRenderTexture(u32 width, u32 height);
    // The texels of a render texture, BGRA, row after row; false when the device cannot read it back.
    virtual bool ReadRenderTexture(En2DBuffer* texture, std::vector<u8>& out);
    // Draws a render object that is not a mesh at once (legacy shapes, the alpha accumulator's late objects);
    // nothing in the base.
    virtual void Do_RenderImmediate(EnRenderObject*) {}

protected:
    virtual void Do_LockRenderer() {}
    virtual void Do_UnlockRenderer() {}
    virtual bool Do_BeginFrame() = 0;
    virtual bool Do_EndFrame() = 0;
    virtual bool Do_DisplayFrame() = 0;
    virtual void Do_ClearBuffer(const EnRectF* viewport, u32 clearMode) = 0;
    virtual void Do_SetCameraData(const EnPoint3& location, const EnPoint3& direction, const EnPoint3& up,
                                  const EnPoint3& right, const EnFrustum& frustum, const EnRectF& viewport) = 0;
    virtual void Do_SetScreenSpaceCameraData(const EnRectF* viewport) = 0;
    virtual void Do_GetCameraData(EnPoint3& location, EnPoint3& direction, EnPoint3& up, EnPoint3& right,
                                  EnFrustum& frustum, EnRectF& viewport) = 0;
    virtual bool Do_BeginUsingRenderTargetGroup(EnRenderTargetGroup* group, u32 clearMode) = 0;
    virtual bool Do_EndUsingRenderTargetGroup() = 0;

    // For the concrete renderers.
    void SetDefaultMaterial(EnMaterial* material);
    void SetMaxAnisotropyValue(u16 value) { m_uMaxAnisotropy = value; }

    EnPropertyState* m_pkCurrentPropertyState = nullptr;
    EnDynamicEffectState* m_pkCurrentEffectState = nullptr;
    EnRenderObject* m_pkCurrentObject = nullptr;

private:
    EnRenderTargetGroup* m_pkTargetGroup = nullptr;
    EnMaterial* m_pkInitialDefaultMaterial = nullptr;
    EnMaterial* m_pkDefaultMaterial = nullptr;
    EnShader* m_pkErrorShader = nullptr;
    EnCriticalSection m_kRendererLock;
    EnCriticalSection m_kSpareLock0;
    EnCriticalSection m_kSpareLock1;
    bool m_bTargetGroupActive = false;
    FrameState m_eFrameState = FRAMESTATE_OUTSIDE_FRAME;
    u32 m_uFrameCount = 0;
    EnShaderMacroSettings m_kGlobalMacros;
    EnPtrArray<EnShaderMacroSettings> m_kFileTypeSettings;
    // Lower-cased interned file-type name to its settings.
    EnPtrMap<const char*, EnShaderMacroSettings*> m_kFileTypeMap;
    u16 m_uMaxAnisotropy = 1;
    std::thread::id m_kThread = std::this_thread::get_id();

    static EnRenderer* ms_pkRenderer;
    static char ms_acLastError[LAST_ERROR_SIZE];
    static MaterialServices ms_kMaterialServices;
};
