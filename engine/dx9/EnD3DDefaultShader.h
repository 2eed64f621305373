// EnD3DDefaultShader: the fixed-function shader ("DX9 Fixed Function Pipeline") of every mesh whose material has
// no programmable shader: it turns the texturing property's maps, the texture effects and the alpha, fog and apply
// settings into fixed-function passes of texture stages within the device's stage and texture limits, built again
// for a draw whose inputs differ from the last build's. EnDX9ErrorShader draws a mesh whose shader cannot be used in one flat random colour, shaken.
#pragma once

#include "engine/dx9/EnD3DShader.h"
#include "engine/main/EnTexturingProperty.h"

#include <vector>

class EnD3DSamplerStage;
class EnDynamicEffectState;
class EnMesh;
class EnSemanticAdapterTable;
class EnTextureEffect;
struct EnD3DRenderCall;

class EnD3DDefaultShader : public EnD3DShader
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3DDefaultShader", &EnD3DShader::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    static constexpr u32 MAX_FIXED_FUNCTION_BONES = 4;

    EnD3DDefaultShader();
    ~EnD3DDefaultShader() override;

    // Reads the device's texture operations again (also after a device loss).
    bool Initialize() override;
    // The mesh's own table (refusals logged), then a binding with blend indices read as D3DCOLOR.
    bool SetupGeometry(EnRenderObject* pkObject, void* pvMaterialInstance) override;
    u32 PreProcessPipeline(void* pvCall) override;
    // Rebuilds the pass list for this draw, unless the last build read the same inputs.
    u32 UpdatePipeline(void* pvCall) override;
    u32 SetupTransformations(void* pvCall) override;
    // Skinned meshes load their bone matrices first.
    u32 PreRenderSubmesh(void* pvCall) override;
    // Puts the lighting state back.
    u32 PostProcessPipeline(void* pvCall) override;

    // The effect lists are rebuilt at the next draw (every frame start).
    void ResetEffectCache();
    // The fixed-function inputs of the mesh; false with one message when the pipeline cannot draw it.
    static bool CreateSemanticAdapterTable(const EnMesh* pkMesh, EnSemanticAdapterTable& kTable);

    bool GetBlendTextureAlphaOk() const { return m_bBlendTextureAlphaOk; }
    u32 GetBumpOp() const { return m_uBumpOp; }
    // The passes of the last draw's pipeline (for tests).
    void ConstructPipelineForTest(EnD3DRenderCall* pkCall) { ConstructPipeline(pkCall); }
    // Builds of the pass list so far (for tests).
    u32 GetPipelineBuildCount() const { return m_uPipelineBuilds; }

private:
    using Map = EnTexturingProperty::Map;

    void ReadTextureOpCaps();
    void SetEffectState(const EnDynamicEffectState* pkEffects);
    u32 ConstructPipeline(EnD3DRenderCall* pkCall);
    void ApplyMultipassFog(EnD3DRenderCall* pkCall, const Map* pkBase, u32 uApplyMode);
    // Every input ConstructPipeline reads, as words; false when the build reads the camera (texture effects) or
    // the words do not fit.
    struct PipelineKey
    {
        static constexpr u32 CAPACITY = 96;
        u32 m_auWords[CAPACITY];
        u32 m_uCount = 0;
        bool operator==(const PipelineKey& k) const;
    };
    bool WritePipelineKey(const EnD3DRenderCall* pkCall, PipelineKey& kKey) const;

    //-----------------------------------------------------------------------------
    // pass primitives
    //-----------------------------------------------------------------------------
    void OpenPass(u32 uSrc, u32 uDst, bool bWantsBaseAlpha, bool bDiffuseAlpha);
    void ClosePass(const Map* pkBase);
    bool PassBlendMatches(u32 uSrc, u32 uDst) const;
    bool HasRoom() const { return m_pkOpenPass && m_uStagesLeft > 0 && m_uTexturesLeft > 0; }
    // Each returns the new stage (held by the open pass) or null without room.
    EnD3DSamplerStage* AddMapStage(const Map* pkMap);
    EnD3DSamplerStage* AddBumpStage(const Map* pkBump);
    EnD3DSamplerStage* AddEffectStage(const EnTextureEffect* pkEffect);
    EnD3DSamplerStage* AddClipStage(const EnTextureEffect* pkEffect);
    EnD3DSamplerStage* NewStage(bool bTexture);
    u32 AlphaArg2();
    void SetStageTransform(EnD3DSamplerStage* pkStage, const Map* pkMap);

    std::vector<const EnTextureEffect*> m_kClippedLights, m_kLights, m_kClippedShadows, m_kShadows;
    std::vector<const EnTextureEffect*> m_kEnvironmentMaps, m_kFogMaps;
    bool m_bPassWantsBaseAlpha = false;
    bool m_bDiffuseAlphaNext = false;
    u32 m_uMaxTexCoordIndex = 0;
    u32 m_uStagesLeft = 0;
    u32 m_uTexturesLeft = 0;
    u32 m_uSavedLighting = 0;
    std::vector<u32> m_kFogPassFlags;
    bool m_bBlendTextureAlphaOk = false;
    u32 m_uBumpOp = 1;
    const EnDynamicEffectState* m_pkLastEffectState = nullptr;
    bool m_bEffectsValid = false;
    // The pass being filled (the shader's pass list holds it too) and the passes closed so far.
    EnD3DShaderPass* m_pkOpenPass = nullptr;
    u32 m_uClosedPasses = 0;
    // The inputs of the last build, while its passes stand; the words of this draw are written into the other.
    PipelineKey m_kPipelineKey, m_kDrawKey;
    bool m_bPipelineKeyValid = false;
    u32 m_uPipelineBuilds = 0;
};

class EnDX9ErrorShader : public EnD3DShader
{
public:
    static constexpr EnRTTI ms_RTTI{"EnDX9ErrorShader", &EnD3DShader::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    EnDX9ErrorShader();
    ~EnDX9ErrorShader() override;
    // The base's, then the one-entry position declaration.
    bool Initialize() override;
    // A new random opaque colour for this draw.
    u32 UpdatePipeline(void* pvCall) override;
    // The world translation jittered by up to a tenth of the bound's radius on each axis.
    u32 SetupTransformations(void* pvCall) override;
    u32 GetLastColor() const { return m_uColor; }

private:
    EnD3DShaderPass* m_pkPass = nullptr;
    u32 m_uColor = 0xFF000000u;
};
