// EnD3DShaderPass: everything one draw of a Direct3D 9 shader needs beyond the geometry: its vertex and pixel
// programs with their constant maps, a run of texture stages and a render-state set. Passes are pooled, since the
// fixed-function shader rebuilds its passes for every draw.
#pragma once

#include "engine/main/EnRefObject.h"

#include <string>
#include <vector>

class EnD3DPixelShader;
class EnD3DRenderStateSet;
class EnD3DSamplerStage;
class EnD3DShaderConstantMap;
class EnD3DVertexShader;
class EnDX9Renderer;
class EnDX9RenderStateCache;
struct EnD3DRenderCall;
struct IDirect3DDevice9;

class EnD3DShaderPass : public EnRefObject
{
public:
    // What the program strings describe (set by the shader builders, read by none of the pass's operations).
    enum EProgramText : u32
    {
        TEXT_FILE = 0,
        TEXT_ENTRY = 1,
        TEXT_TARGET = 2,
        TEXT_COUNT = 3,
    };

    //-----------------------------------------------------------------------------
    // process-wide limits, renderer and pool
    //-----------------------------------------------------------------------------
    static void SetMaxSimultaneousStages(u32 u) { ms_uMaxStages = u; }
    static void SetMaxSimultaneousTextures(u32 u) { ms_uMaxTextures = u; }
    static void SetMaxSamplers(u32 u) { ms_uMaxSamplers = u; }
    static u32 GetMaxSimultaneousStages() { return ms_uMaxStages; }
    static u32 GetMaxSimultaneousTextures() { return ms_uMaxTextures; }
    static u32 GetMaxSamplers() { return ms_uMaxSamplers; }
    // Holds a reference on the renderer's device; null clears.
    static void SetRenderer(EnDX9Renderer* pkRenderer);
    static EnDX9RenderStateCache* GetRenderStateCache() { return ms_pkRenderState; }
    static void CreatePassPool();
    static void DestroyPassPool();
    // A pass from the pool with one reference (the pool is made on first use).
    static EnD3DShaderPass* CreateNewPass();
    static u32 GetFreePassCount();

    EnD3DShaderPass();
    ~EnD3DShaderPass() override;
    // A pooled pass empties itself and goes back to the pool.
    void DeleteThis() override;

    bool CanAddStages(u32 uStages, u32 uTextures) const;
    // 1 (nothing stored) for an index not below the sampler limit, else 0.
    u32 SetStage(u32 uIndex, EnD3DSamplerStage* pkStage);
    EnD3DSamplerStage* GetStage(u32 uIndex) const { return uIndex < m_kStages.size() ? m_kStages[uIndex] : nullptr; }
    u32 GetNextStage() const { return m_uNextStage; }
    u32 GetStageCount() const { return m_uStageCount; }
    u32 GetTextureCount() const { return m_uTextureCount; }

    // The set is taken from its pool on first use.
    EnD3DRenderStateSet* GetRenderStateSet(bool bCreate);
    EnD3DPixelShader* GetPixelProgram() const { return m_pkPixelProgram; }
    EnD3DVertexShader* GetVertexProgram() const { return m_pkVertexProgram; }
    EnD3DShaderConstantMap* GetPixelConstantMap() const { return m_pkPixelMap; }
    EnD3DShaderConstantMap* GetVertexConstantMap() const { return m_pkVertexMap; }
    // Each holds one reference; null lets go.
    void SetPixelProgram(EnD3DPixelShader* pk);
    void SetVertexProgram(EnD3DVertexShader* pk);
    void SetPixelConstantMap(EnD3DShaderConstantMap* pk);
    void SetVertexConstantMap(EnD3DShaderConstantMap* pk);
    const std::string& GetPixelProgramText(u32 e) const { return m_akPixelText[e < TEXT_COUNT ? e : 0]; }
    const std::string& GetVertexProgramText(u32 e) const { return m_akVertexText[e < TEXT_COUNT ? e : 0]; }
    void SetPixelProgramText(u32 e, const char* pc) { m_akPixelText[e < TEXT_COUNT ? e : 0] = pc ? pc : ""; }
    void SetVertexProgramText(u32 e, const char* pc) { m_akVertexText[e < TEXT_COUNT ? e : 0] = pc ? pc : ""; }
    bool IsPooled() const { return m_bPooled; }

    // Binds the programs (or none) through the render-state cache and writes the pass's constant maps.
    virtual u32 SetupShaderPrograms(EnD3DRenderCall* pkCall);
    // The state set, the stages in order up to the first empty slot, then disables the rest.
    virtual u32 SetupRenderingPass(EnD3DRenderCall* pkCall);
    // Restores the state set's saved states.
    virtual u32 PostProcessRenderingPass(EnD3DRenderCall* pkCall);

private:
    void ReleaseContents();

    u32 m_uNextStage = 0;
    u32 m_uStageCount = 0;
    u32 m_uTextureCount = 0;
    std::vector<EnD3DSamplerStage*> m_kStages; // referenced, indexed by stage number
    EnD3DRenderStateSet* m_pkStateSet = nullptr;
    EnD3DShaderConstantMap* m_pkPixelMap = nullptr;
    std::string m_akPixelText[TEXT_COUNT];
    EnD3DPixelShader* m_pkPixelProgram = nullptr;
    EnD3DShaderConstantMap* m_pkVertexMap = nullptr;
    std::string m_akVertexText[TEXT_COUNT];
    EnD3DVertexShader* m_pkVertexProgram = nullptr;
    bool m_bPooled = false;

    static u32 ms_uMaxStages;
    static u32 ms_uMaxTextures;
    static u32 ms_uMaxSamplers;
    static EnDX9Renderer* ms_pkRenderer;
    static IDirect3DDevice9* ms_pkDevice;
    static EnDX9RenderStateCache* ms_pkRenderState;
};
