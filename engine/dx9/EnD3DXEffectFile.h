// EnD3DXEffectFile: one loaded effect: its D3DX object, parsed once into parameters and techniques; techniques are
// grouped by shader name into EnD3DXEffectTechniqueSets, each technique at the index of its implementation. A
// technique validates against the device and makes the EnD3DXEffectShader that draws with it; a set answers the
// requested implementation or the first that validates, and publishes a shader description of its implementations.
#pragma once

#include "engine/dx9/EnD3DXEffectParameter.h"
#include "engine/dx9/EnD3DXEffectParser.h"
#include "engine/main/EnShaderTechniquesInfo.h"
#include "engine/material/EnSemanticAdapterTable.h"

#include <memory>
#include <string>
#include <vector>

class EnD3DXEffectFile;
class EnD3DXEffectShader;
class EnDX9Renderer;

// The ranges of a requirement or shader description.
enum EEffectRange : u32
{
    EFFECT_RANGE_PIXEL = 0,
    EFFECT_RANGE_VERTEX = 1,
    EFFECT_RANGE_USER = 2,
};

class EnD3DXEffectTechnique : public EnRefObject
{
public:
    EnD3DXEffectTechnique();
    ~EnD3DXEffectTechnique() override;

    void Initialize(const EnD3DXEffectParser::TechniqueDesc& kDesc);
    // The handle of its name in the effect, and which passes have vertex and pixel code.
    void UpdateHandles(ID3DXEffect* pkEffect);
    // Made on first request when the technique validates; null otherwise.
    EnD3DXEffectShader* GetShader(EnDX9Renderer* pkRenderer);
    EnD3DXEffectShader* PeekShader() const { return m_spShader; }
    bool ReleaseShader();
    // The handle goes, and the shader (kept) drops its device objects.
    void ReleaseHandle();

    void AddParameter(EnD3DXEffectParameter* pkParameter);
    const std::vector<EnD3DXEffectParameter*>& GetParameters() const { return m_kParameters; }
    bool PassHasVertexShader(u32 uPass) const { return uPass < m_kVertex.size() && m_kVertex[uPass]; }
    bool PassHasPixelShader(u32 uPass) const { return uPass < m_kPixel.size() && m_kPixel[uPass]; }
    u32 GetAllocatedPassCount() const { return u32(m_kVertex.size()); }
    u32 GetPassCount() const { return m_uPassCount; }

    const char* GetName() const { return m_kName.c_str(); }
    // The technique's name, or its shader name without one: how the effect knows it.
    const char* GetEffectName() const;
    const char* GetShaderName() const;
    u32 GetImplementation() const { return m_uImplementation; }
    D3DXHANDLE GetHandle() const { return m_hHandle; }
    EnD3DXEffectFile* GetFile() const { return m_pkFile; }
    void SetFile(EnD3DXEffectFile* pkFile) { m_pkFile = pkFile; }
    EnShaderInfo* GetRequirements() const { return m_spRequirements; }
    const EnSemanticAdapterTable& GetAdapterTable() const { return m_kAdapterTable; }
    bool UsesTime() const { return m_bUsesTime; }
    void SetUsesTime() { m_bUsesTime = true; }
    bool UsesEngineRenderStates() const { return m_bUsesEngineRenderState; }
    bool UsesEngineLightStates() const { return m_bUsesEngineLightState; }
    bool BlendIndicesAsD3DColor() const { return m_bBlendIndicesAsD3DColor; }

private:
    std::string m_kName;
    u32 m_uImplementation = 0;
    D3DXHANDLE m_hHandle = nullptr;
    EnD3DXEffectFile* m_pkFile = nullptr;
    EnPointer<EnD3DXEffectShader> m_spShader;
    std::vector<EnD3DXEffectParameter*> m_kParameters; // the file's
    std::vector<u8> m_kVertex, m_kPixel;
    u32 m_uPassCount = 0;
    bool m_bUsesTime = false;
    bool m_bUsesEngineRenderState = false, m_bUsesEngineLightState = false, m_bBlendIndicesAsD3DColor = false;
    bool m_bSoftwareVPRequired = false, m_bSoftwareVPFallback = false;
    EnPointer<EnShaderInfo> m_spRequirements;
    EnSemanticAdapterTable m_kAdapterTable{4};
};

class EnD3DXEffectTechniqueSet : public EnRefObject
{
public:
    EnD3DXEffectTechniqueSet() = default;
    ~EnD3DXEffectTechniqueSet() override;

    void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }
    const char* GetName() const { return m_kName.c_str(); }
    // At the index of its implementation (16 bits); one already there is dropped.
    void AddTechnique(EnD3DXEffectTechnique* pkTechnique);
    // The implementation's shader when it exists (null when it does not validate), else the best.
    EnD3DXEffectShader* GetShader(EnDX9Renderer* pkRenderer, u32 uImplementation);
    // The stored best technique's, or the first in index order that validates (then stored).
    EnD3DXEffectShader* GetBestShader(EnDX9Renderer* pkRenderer);
    // Built once from the implementations and the file's attributes.
    EnShaderTechniquesInfo* GetShaderDesc(EnD3DXEffectAttributeTable& kTable);
    void ReleaseShaders();

    u32 GetSize() const { return u32(m_kTechniques.size()); }
    // Slots holding a technique.
    u32 GetCount() const;
    EnD3DXEffectTechnique* GetTechnique(u32 uIndex) const
    {
        return uIndex < m_kTechniques.size() ? m_kTechniques[uIndex].Get() : nullptr;
    }
    EnD3DXEffectTechnique* GetBestTechnique() const { return m_pkBest; }

private:
    std::string m_kName;
    std::vector<EnPointer<EnD3DXEffectTechnique>> m_kTechniques;
    EnD3DXEffectTechnique* m_pkBest = nullptr;
    EnPointer<EnShaderTechniquesInfo> m_spDesc;
};

class EnD3DXEffectFile
{
public:
    EnD3DXEffectFile();
    // Leaves the factory's map, releases the effect and every parameter, drops the sets.
    ~EnD3DXEffectFile();
    EnD3DXEffectFile(const EnD3DXEffectFile&) = delete;
    EnD3DXEffectFile& operator=(const EnD3DXEffectFile&) = delete;

    void SetPath(const char* pcPath) { m_kPath = pcPath ? pcPath : ""; }
    const char* GetPath() const { return m_kPath.c_str(); }
    // Takes the object's reference; parses on first use; with a device, binds the handles. False for the held one.
    bool SetEffect(ID3DXBaseEffect* pkEffect, IDirect3DDevice9* pkDevice);
    bool Parse();
    bool BindToEffect();
    // Keeps the parsed content; handles go and shaders drop their device objects.
    void ReleaseEffect();
    // The effect made again through the factory, and the handles bound.
    bool Recreate(EnDX9Renderer* pkRenderer);
    void AddTechnique(EnD3DXEffectTechnique* pkTechnique);

    EnD3DXEffectTechniqueSet* GetTechniqueSet(const char* pcName) const;
    EnD3DXEffectTechnique* GetFirstTechnique();
    EnD3DXEffectTechnique* GetNextTechnique();
    EnShaderTechniquesInfo* GetFirstShaderDesc();
    EnShaderTechniquesInfo* GetNextShaderDesc();

    ID3DXBaseEffect* GetEffect() const { return m_pkEffect; }
    bool IsCreatedOnDevice() const { return m_bCreatedOnDevice; }
    bool IsParsed() const { return m_bParsed; }
    u32 GetTechniqueSetCount() const { return u32(m_kSets.size()); }
    u32 GetParameterCount() const { return u32(m_kParameters.size()); }
    EnD3DXEffectParameter* GetParameter(u32 uIndex) const
    {
        return uIndex < m_kParameters.size() ? m_kParameters[uIndex].get() : nullptr;
    }
    EnD3DXEffectAttributeTable& GetAttributeTable() { return m_kAttributes; }

private:
    struct SetItem
    {
        std::string m_kName;
        EnPointer<EnD3DXEffectTechniqueSet> m_spSet;
    };

    std::string m_kPath;
    std::vector<SetItem> m_kSets; // in the order the names were met
    std::vector<std::unique_ptr<EnD3DXEffectParameter>> m_kParameters;
    size_t m_uSetCursor = 0, m_uIndexCursor = 0, m_uDescCursor = 0;
    EnD3DXEffectAttributeTable m_kAttributes;
    ID3DXBaseEffect* m_pkEffect = nullptr;
    bool m_bCreatedOnDevice = false;
    bool m_bParsed = false;
};
