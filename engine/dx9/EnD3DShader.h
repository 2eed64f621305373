// EnD3DShader: the Direct3D 9 side of the engine's shader: the renderer it was initialised against and the draw
// protocol the mesh-rendering entry drives, answered with an ordered list of passes plus two shader-wide constant
// maps and a shader-wide render-state set. EnD3DShaderInterface is the base every Direct3D 9 shader kind shares.
#pragma once

#include "engine/material/EnShader.h"

#include <vector>

class EnD3DRenderStateSet;
class EnD3DShaderConstantMap;
class EnD3DShaderPass;
class EnDX9Renderer;
class EnDX9RenderStateCache;
struct EnD3DRenderCall;
struct IDirect3DDevice9;

class EnD3DShaderInterface : public EnShader
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3DShaderInterface", &EnClassRecords::EnShader};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    EnD3DShaderInterface() = default;
    // The device goes through the renderer's deferred release.
    ~EnD3DShaderInterface() override;

    // False, leaving the shader uninitialised, without a Direct3D 9 renderer.
    bool Initialize() override;
    // Keeps the renderer (not referenced), a reference on its device and its render-state cache; null clears.
    void SetD3DRenderer(EnDX9Renderer* pkRenderer);
    EnDX9Renderer* GetD3DRenderer() const { return m_pkRenderer; }
    IDirect3DDevice9* GetD3DDevice() const { return m_pkDevice; }
    EnDX9RenderStateCache* GetRenderStateCache() const { return m_pkRenderState; }

    // The draw protocol's interface answers (the contexts are EnD3DRenderCall records).
    bool SetupGeometry(EnRenderObject*, void*) override { return false; }
    u32 PreProcessPipeline(void*) override { return 0; }
    u32 FirstPass() override { return 0; }
    void RetainGeometryBinding(void* pvBinding) override;
    void ReleaseGeometryBinding(void* pvBinding) override;

    virtual void NotifyDeviceLost() {}
    virtual void NotifyDeviceReset() {}
    virtual void HandleDeviceLost() {}
    virtual void HandleDeviceReset() {}
    virtual bool AllPassesUseVertexPrograms() const { return false; }
    virtual bool AnyPassUsesVertexPrograms() const { return false; }
    virtual bool AllPassesUsePixelPrograms() const { return false; }
    virtual bool AnyPassUsesPixelPrograms() const { return false; }

protected:
    void MarkInitialized(bool b) { SetInitialized(b); }

    IDirect3DDevice9* m_pkDevice = nullptr;
    EnDX9Renderer* m_pkRenderer = nullptr;
    EnDX9RenderStateCache* m_pkRenderState = nullptr;
};

class EnD3DShader : public EnD3DShaderInterface
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3DShader", &EnD3DShaderInterface::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    static constexpr u32 SKIP_MESH = 0xFFFFFFFFu;

    EnD3DShader() = default;
    ~EnD3DShader() override;

    bool IsInitialized() const override { return EnShader::IsInitialized(); }
    // Rebuilds the mesh's attribute cache from the maps, lets the material instance prepare itself and makes the
    // mesh-material binding from the instance's table; the instance keeps it and the shader retains it.
    bool SetupGeometry(EnRenderObject* pkObject, void* pvMaterialInstance) override;
    // SKIP_MESH when uninitialised; else property states, fixed-function lights and the state set as asked.
    u32 PreProcessPipeline(void* pvCall) override;
    u32 FirstPass() override;
    u32 SetupRenderingPass(void* pvCall) override;
    // Vertex blend and model transform, on the first pass only.
    u32 SetupTransformations(void* pvCall) override;
    u32 SetupShaderPrograms(void* pvCall) override;
    // Binds the index buffer and each vertex stream at the sub-mesh's region (EnD3DShaderGeometry.cpp).
    u32 PreRenderSubmesh(void* pvCall) override;
    // An instanced mesh's vertex streams go back to frequency 1.
    u32 PostRenderSubmesh(void* pvCall) override;
    u32 PostRender(void*) override { return 0; }
    // The passes still to render (0 after the last).
    u32 NextPass() override;
    // Restores the state set.
    u32 PostProcessPipeline(void* pvCall) override;
    bool SetRenderStateFlag(u32 uFlag) override
    {
        m_bUsesPropertyStates = uFlag != 0;
        return true;
    }

    void HandleDeviceLost() override;
    void HandleDeviceReset() override;
    bool AllPassesUseVertexPrograms() const override;
    bool AnyPassUsesVertexPrograms() const override;
    bool AllPassesUsePixelPrograms() const override;
    bool AnyPassUsesPixelPrograms() const override;
    virtual void RemoveAllPasses();

    //-----------------------------------------------------------------------------
    // what the shader builders set
    //-----------------------------------------------------------------------------
    // Appends a pass (one reference taken); its index.
    u32 AddPass(EnD3DShaderPass* pkPass);
    EnD3DShaderPass* GetPass(u32 uIndex) const { return uIndex < m_kPasses.size() ? m_kPasses[uIndex] : nullptr; }
    u32 GetPassCount() const { return m_uPassCount; }
    u32 GetCurrentPassIndex() const { return m_uCurrentPassIndex; }
    EnD3DShaderPass* GetCurrentPass() const { return m_pkCurrentPass; }
    bool GetUsesPropertyStates() const { return m_bUsesPropertyStates; }
    void SetUsesFixedFunctionLights(bool b) { m_bUsesFixedFunctionLights = b; }
    bool GetUsesFixedFunctionLights() const { return m_bUsesFixedFunctionLights; }
    void SetConvertBlendIndices(bool b) { m_bConvertBlendIndices = b; }
    bool GetConvertBlendIndices() const { return m_bConvertBlendIndices; }
    // The shader-wide set, taken from its pool on first use.
    EnD3DRenderStateSet* GetRenderStateSet(bool bCreate);
    EnD3DShaderConstantMap* GetPixelConstantMap() const { return m_pkPixelMap; }
    EnD3DShaderConstantMap* GetVertexConstantMap() const { return m_pkVertexMap; }
    void SetPixelConstantMap(EnD3DShaderConstantMap* pk);
    void SetVertexConstantMap(EnD3DShaderConstantMap* pk);

protected:
    // The binding half of SetupGeometry (EnD3DShaderGeometry.cpp).
    bool BindGeometry(EnRenderObject* pkObject, void* pvMaterialInstance);

    bool m_bUsesPropertyStates = false;
    bool m_bUsesFixedFunctionLights = false;
    bool m_bConvertBlendIndices = false;
    EnD3DRenderStateSet* m_pkStateSet = nullptr;
    EnD3DShaderConstantMap* m_pkPixelMap = nullptr;
    EnD3DShaderConstantMap* m_pkVertexMap = nullptr;
    u32 m_uCurrentPassIndex = 0;
    u32 m_uPassCount = 0;
    EnD3DShaderPass* m_pkCurrentPass = nullptr;
    std::vector<EnD3DShaderPass*> m_kPasses; // referenced
};
