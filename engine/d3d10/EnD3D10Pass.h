// EnD3D10Pass: one rendering pass of a Direct3D 10 shader: its vertex, geometry and pixel programs with their
// constant maps, up to 16 textures named by semantic with their samplers, the tables from the pixel program's bind
// points to the pass's textures and samplers, and the stream-output targets. EnD3D10Shader: a shader made of such
// passes, walked pass by pass by the renderer's draw, with the shader-wide constant maps every pass's programs read.
#pragma once

#include "engine/d3d10/EnD3D10RenderStateManager.h"
#include "engine/d3d10/EnD3D10ShaderConstantMap.h"
#include "engine/d3d10/EnD3D10ShaderProgram.h"
#include "engine/frame/EnTexture.h"
#include "engine/main/EnRefObject.h"
#include "engine/main/EnSharedString.h"
#include "engine/material/EnShader.h"
#include "platform/ZrTypes.h"

#include <vector>

class EnD3D10DeviceState;
class EnD3D10MeshMaterialBinding;
class EnMesh;
class EnRenderObject;

// What the renderer's mesh draw hands each shader step: the geometry's context, its binding and the constant
// buffers the steps collect for the draw.
struct EnD3D10RenderCall
{
    EnD3D10GeometryContext m_kContext;
    EnD3D10MeshMaterialBinding* m_pkBinding = nullptr;
    EnD3D10ShaderConstantBufferSet m_kConstants;
};

class EnD3D10Pass : public EnRefObject
{
public:
    static constexpr u32 TEXTURE_SLOTS = 16;
    static constexpr u32 NO_SLOT = 0xFFFFFFFFu;
    static constexpr u8 NO_REMAP = 255;
    // Map codes of the texture slots: the texturing property's eight standard maps, decal and shader maps.
    static constexpr u32 MAP_CODE_STANDARD = 0x200000u;
    static constexpr u32 MAP_CODE_DECAL = 0xA00000u;
    static constexpr u32 MAP_CODE_SHADER = 0xB00000u;
    // Object-texture kinds (high byte of the object code; the index in the low byte).
    enum EObjectKind : u16
    {
        OBJECT_NONE = 0,
        OBJECT_ENVIRONMENT_MAP = 8,
        OBJECT_PROJECTED_LIGHT = 9,
        OBJECT_PROJECTED_SHADOW = 10,
        OBJECT_FOG_MAP = 11,
        OBJECT_POINT_SHADOW = 12,
        OBJECT_DIRECTIONAL_SHADOW = 13,
        OBJECT_SPOT_SHADOW = 14,
        OBJECT_PSSM_SHADOW = 15,
    };
    enum EStage : u32
    {
        STAGE_VERTEX = 0,
        STAGE_GEOMETRY = 1,
        STAGE_PIXEL = 2,
        STAGE_COUNT = 3,
    };

    EnD3D10Pass();
    ~EnD3D10Pass() override;
    EnD3D10Pass(const EnD3D10Pass&) = delete;
    EnD3D10Pass& operator=(const EnD3D10Pass&) = delete;

    // By the program's kind; the constant maps must be linked again. False for another kind or none.
    bool SetProgram(EnD3D10ShaderProgram* pkProgram);
    EnD3D10ShaderProgram* GetProgram(u32 eStage) const { return eStage < STAGE_COUNT ? m_apkPrograms[eStage] : nullptr; }
    // The stage's map of that index, made when absent (the program kind of the stage).
    EnD3D10ShaderConstantMap* GetConstantMap(u32 eStage, u32 uIndex);
    u32 GetConstantMapCount(u32 eStage) const { return eStage < STAGE_COUNT ? u32(m_akMaps[eStage].size()) : 0; }

    // The next slot for a semantic (a standard, decal or shader map of the texturing property, an effect texture
    // or a shadow map, the object index going to decal, shader and object codes); the sampler takes the same
    // slot. With 16 slots used: nothing stored, NO_SLOT and false.
    bool AddTexture(u32& uSlot, const char* pcSemantic, const char* pcTextureName, u32 uObjectIndex);
    u32 GetTextureCount() const { return m_uTextureCount; }
    u32 GetMapCode(u32 uSlot) const { return uSlot < TEXTURE_SLOTS ? m_auMapCodes[uSlot] : 0; }
    u16 GetObjectCode(u32 uSlot) const { return uSlot < TEXTURE_SLOTS ? m_auObjectCodes[uSlot] : 0; }
    const EnFixedString& GetTextureName(u32 uSlot) const { return m_akTextureNames[uSlot < TEXTURE_SLOTS ? uSlot : 0]; }
    // The texture a draw resolved for the slot (one reference).
    void SetTexture(u32 uSlot, EnTexture* pkTexture);
    EnTexture* GetTexture(u32 uSlot) const { return uSlot < TEXTURE_SLOTS ? m_aspTextures[uSlot] : nullptr; }

    // For each bind point of the pixel program, the pass slot of its texture and of its sampler (255: none).
    void BuildRemapTables();
    u8 GetTextureRemap(u32 uBindPoint) const { return uBindPoint < TEXTURE_SLOTS ? m_auTextureRemap[uBindPoint] : NO_REMAP; }
    u8 GetSamplerRemap(u32 uBindPoint) const { return uBindPoint < TEXTURE_SLOTS ? m_auSamplerRemap[uBindPoint] : NO_REMAP; }

    // Binds the three programs (a stage without one is cleared).
    void SetupShaderPrograms(ID3D10Device* pkDevice);
    // Links every map to its program once, then fills each and puts it into the set; 0.
    u32 SetupShaderConstants(const EnD3D10GeometryContext& kContext, EnD3D10ShaderConstantBufferSet& kSet);
    // The 16 resource slots of the pixel stage: the view of the texture each bind point's remap names, else null.
    void SetupTextures(EnD3D10DeviceState* pkState);
    // The remap tables when not built, the group (with the pixel stage's sampler remap) over the manager's working
    // state, then the textures; 0.
    u32 ApplyPass(EnD3D10RenderStateManager* pkStates, EnD3D10DeviceState* pkState);
    // The pass's state group, made on first need when asked to.
    EnD3D10RenderStateGroup* GetRenderStateGroup(bool bCreate);

    // The stream-output targets: the ids of the mesh's stream-output streams the pass writes, in slot order, and
    // whether it appends to what they hold. More than the device's slots: nothing kept, false.
    bool SetStreamOutput(const u32* puIds, u16 uCount, bool bAppend);
    u16 GetStreamOutputCount() const { return u16(m_kStreamOutputIds.size()); }
    u32 GetStreamOutputId(u32 i) const { return i < m_kStreamOutputIds.size() ? m_kStreamOutputIds[i] : 0; }
    bool GetStreamOutputAppends() const { return m_bStreamOutputAppend; }

private:
    void ReleaseConstantMaps();

    EnD3D10ShaderProgram* m_apkPrograms[STAGE_COUNT] = {}; // referenced
    std::vector<EnD3D10ShaderConstantMap*> m_akMaps[STAGE_COUNT]; // referenced
    EnPointer<EnTexture> m_aspTextures[TEXTURE_SLOTS];
    EnFixedString m_akTextureNames[TEXTURE_SLOTS];
    u32 m_auMapCodes[TEXTURE_SLOTS] = {};
    u16 m_auObjectCodes[TEXTURE_SLOTS] = {};
    u32 m_uTextureCount = 0;
    EnFixedString m_akSamplerNames[TEXTURE_SLOTS];
    u32 m_uSamplerCount = 0;
    u8 m_auTextureRemap[TEXTURE_SLOTS] = {};
    u8 m_auSamplerRemap[TEXTURE_SLOTS] = {};
    bool m_bMapsLinked = false;
    bool m_bRemapBuilt = false;
    EnPointer<EnD3D10RenderStateGroup> m_spStates;
    std::vector<u32> m_kStreamOutputIds;
    bool m_bStreamOutputAppend = false;
};

class EnD3D10Shader : public EnShader
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3D10Shader", &EnClassRecords::EnShader};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    static constexpr u32 NO_PASS = 0xFFFFFFFFu;

    EnD3D10Shader() = default;
    ~EnD3D10Shader() override;

    // Pass 0 becomes current; the pass count.
    u32 FirstPass() override;
    // The passes still to come; 0 at the end, with no current pass.
    u32 NextPass() override;
    EnD3D10Pass* GetCurrentPass() const { return m_uCurrentPass < m_kPasses.size() ? m_kPasses[m_uCurrentPass] : nullptr; }
    u32 GetPassCount() const { return u32(m_kPasses.size()); }
    EnD3D10Pass* GetPass(u32 uPass) const { return uPass < m_kPasses.size() ? m_kPasses[uPass] : nullptr; }

    // The draw's steps, each given an EnD3D10RenderCall. Not initialised: -1 (as u32), the mesh is skipped; with
    // the property-state flag the call's alpha, stencil, wireframe and Z-buffer properties go to the render-state
    // manager, then the shader's own state group.
    u32 PreProcessPipeline(void* pvCall) override;
    // The current pass's state group and textures.
    u32 SetupRenderingPass(void* pvCall) override;
    // The current pass's programs; then, for each stage that has a program, the shader-wide maps of that stage
    // filled and bound for it; then the pass's own maps (their result).
    u32 SetupShaderPrograms(void* pvCall) override;
    // A constant map every pass's program of the stage (EnD3D10Pass::EStage) reads, one reference taken. False for
    // another stage, no map or a map of another program kind.
    bool AddShaderWideConstantMap(u32 eStage, EnD3D10ShaderConstantMap* pkMap);
    u32 GetShaderWideConstantMapCount(u32 eStage) const
    {
        return eStage < EnD3D10Pass::STAGE_COUNT ? u32(m_akWideMaps[eStage].size()) : 0;
    }
    EnD3D10ShaderConstantMap* GetShaderWideConstantMap(u32 eStage, u32 uIndex) const
    {
        return uIndex < GetShaderWideConstantMapCount(eStage) ? m_akWideMaps[eStage][uIndex] : nullptr;
    }
    bool SetUsePropertyState(bool bUse)
    {
        m_bUsePropertyState = bUse;
        return true;
    }
    bool GetUsePropertyState() const { return m_bUsePropertyState; }
    // A generated material's flag 1: its meshes' alpha, stencil, wireframe and Z-buffer properties decide the states.
    bool SetRenderStateFlag(u32 uFlag) override { return SetUsePropertyState(uFlag != 0); }
    // The shader-wide state group the draw applies for submesh 0: none for these shaders.
    virtual EnD3D10RenderStateGroup* GetRenderStateGroup() const { return nullptr; }

    // The building operations the material system fills a shader through.
    bool AcceptsGeneratedPrograms() const override { return true; }
    bool AppendRenderPass(u32& uPass) override;
    // The pass's blending in its render-state group: off for the 8 targets, or on with ADD, the source blend the
    // previous pass's group sets when keeping it is asked (unset when it sets none), else the code's; the
    // destination likewise. False for an unknown pass.
    bool SetAlphaOverride(u32 uPass, bool bAlphaBlend, bool bKeepSource, u32 uSource, bool bKeepDestination,
                          u32 uDestination) override;
    bool SetGPUProgram(u32 uPass, EnGPUProgram* pkProgram, u32& uProgramType) override;
    EnShaderConstantMap* GetShaderConstantMap(u32 uPass, u32 uProgramType, u32 uMap) override;
    bool AppendTextureSampler(u32 uPass, u32& uSampler, const char* pcSemantic, const char* pcVariable,
                              u32 uObjectIndex) override;

    // The engine's mesh preparation: the mesh-material binding of the mesh and the material instance's adapter
    // table, stored in the instance (which holds one reference through the shader). False when none is made.
    bool SetupGeometry(EnRenderObject* pkObject, void* pvMaterialInstance) override;
    void RetainGeometryBinding(void* pvBinding) override;
    void ReleaseGeometryBinding(void* pvBinding) override;
    // One submesh's geometry on the device: the index buffer, the vertex buffers from slot 0, the topology and the
    // input layout for the current pass's vertex signature. 0, or -1 (as u32) when the submesh cannot be drawn.
    u32 SetupSubmeshGeometry(EnMesh* pkMesh, EnD3D10MeshMaterialBinding* pkBinding, u32 uSubmesh);

    // The Direct3D 10 topology of a mesh primitive type (0 triangles, 1 strips, 2 lines, 3 line strips, 5 points),
    // false for any other type: such a mesh is not drawn.
    static bool GetTopology(u32 uPrimitiveType, bool bAdjacency, D3D10_PRIMITIVE_TOPOLOGY& eOut);

private:
    std::vector<EnD3D10Pass*> m_kPasses; // referenced
    std::vector<EnD3D10ShaderConstantMap*> m_akWideMaps[EnD3D10Pass::STAGE_COUNT]; // referenced
    u32 m_uCurrentPass = NO_PASS;
    bool m_bUsePropertyState = false;
};
