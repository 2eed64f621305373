// EnD3DXEffectShader: the engine shader that draws a mesh with one technique of a D3DX effect: Begin/End around the
// draw, BeginPass/EndPass around each sub-mesh of each pass, the technique's parameters uploaded before each pass,
// stale textures unbound after it. The effect decides the passes; the shader keeps none of its own.
#pragma once

#include "engine/dx9/EnD3DShader.h"
#include "platform/d3d9/ZrD3DXEffect.h"

#include <memory>

class EnD3DXEffectTechnique;
class EnD3DXEffectValues;

class EnD3DXEffectShader : public EnD3DShader
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3DXEffectShader", &EnD3DShader::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    explicit EnD3DXEffectShader(EnD3DXEffectTechnique* pkTechnique);
    ~EnD3DXEffectShader() override;

    // The base's set-up, a name, then the effect acquired; false without an effect and technique handle.
    bool Initialize() override;
    // A time-sync controller on the mesh when the technique reads the time, then the binding.
    bool SetupGeometry(EnRenderObject* pkObject, void* pvMaterialInstance) override;
    // The base's states, then the technique; SKIP_MESH when no effect can be had.
    u32 PreProcessPipeline(void* pvCall) override;
    u32 UpdatePipeline(void*) override { return 0; }
    u32 FirstPass() override;
    u32 SetupRenderingPass(void*) override { return 0; }
    u32 SetupTransformations(void* pvCall) override;
    // Parameters, then BeginPass and CommitChanges, then stages above those the pass bound are unbound.
    u32 SetupShaderPrograms(void* pvCall) override;
    u32 PostRenderSubmesh(void* pvCall) override;
    u32 PostRender(void*) override { return 0; }
    u32 NextPass() override;

    void NotifyDeviceLost() override;
    void NotifyDeviceReset() override;
    void HandleDeviceLost() override;
    void HandleDeviceReset() override;
    bool AllPassesUseVertexPrograms() const override;
    bool AnyPassUsesVertexPrograms() const override;
    bool AllPassesUsePixelPrograms() const override;
    bool AnyPassUsesPixelPrograms() const override;

    EnD3DXEffectTechnique* GetTechnique() const { return m_pkTechnique; }
    // The technique is going: the shader forgets it.
    void DetachTechnique();
    ID3DXEffect* GetEffectInterface() const { return m_pkEffectInterface; }
    D3DXHANDLE GetTechniqueHandle() const { return m_hTechnique; }
    void SetBoneMatrices(u32 uRows, bool bWorldSpace)
    {
        m_uBoneMatrixRows = uRows;
        m_bWorldSpaceBones = bWorldSpace;
    }
    u32 GetBoneMatrixRows() const { return m_uBoneMatrixRows; }
    bool GetWorldSpaceBones() const { return m_bWorldSpaceBones; }
    u32 GetEffectPassCount() const { return m_uEffectPasses; }

private:
    // The adapter table from the vertex programs' input semantics (no table from the technique).
    void BuildAdapterTableFromSemantics();
    void DropEffect();

    EnD3DXEffectTechnique* m_pkTechnique;
    D3DXHANDLE m_hTechnique = nullptr;
    ID3DXBaseEffect* m_pkEffect = nullptr; // as seen when acquired, not referenced
    ID3DXEffect* m_pkEffectInterface = nullptr; // referenced
    u32 m_uEffectPasses = 0;
    u32 m_uPass = 0;
    u32 m_uBoneMatrixRows = 4;
    bool m_bWorldSpaceBones = false;
    bool m_bRegistered = false;
    std::unique_ptr<EnD3DXEffectValues> m_pkValues;
};
