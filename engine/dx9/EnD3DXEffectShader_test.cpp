// EnD3DXEffectShader tests on the recording device, drawn through the renderer's mesh entry: Begin/BeginPass/
// EndPass/End over passes and sub-meshes, an effect of no passes, stale stages unbound after a pass, the time
// controller for techniques that read the time, the adapter table from the programs' inputs, and a device reset.
#include "engine/dx9/EnD3DXEffectShader.h"

#include "engine/dx9/EnD3DRenderCall.h"
#include "engine/dx9/EnD3DXEffectFile.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnTimeSyncController.h"
#include "engine/material/EnMaterial.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/material/shader/EnShaderConstantMap.h"
#include "engine/mesh/EnMesh.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr u8 EFFECT_MESH_ACCESS = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;
const EnFixedString& EffectMeshSemantic(u32 index)
{
    return EnRenderObject::GetCommonSemanticName(index);
}

// An effect that counts the pass calls the shader makes and forwards everything to the real one.
class SpyEffect final : public ID3DXEffect
{
public:
    explicit SpyEffect(ID3DXEffect* pkReal) : m_pReal(pkReal) {}
    ~SpyEffect() { m_pReal->Release(); }
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_INVALIDARG;
        if (riid == IID_IUnknown || riid == IID_ID3DXBaseEffect || riid == IID_ID3DXEffect) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    u32 AddRef() override { return ++m_uRefs; }
    u32 Release() override
    {
        const u32 u = --m_uRefs;
        if (u == 0)
            delete this;
        return u;
    }
    HRESULT GetDesc(D3DXEFFECT_DESC* desc) override { return m_pReal->GetDesc(desc); }
    HRESULT GetParameterDesc(D3DXHANDLE parameter, D3DXPARAMETER_DESC* desc) override
    {
        return m_pReal->GetParameterDesc(parameter, desc);
    }
    HRESULT GetTechniqueDesc(D3DXHANDLE technique, D3DXTECHNIQUE_DESC* desc) override
    {
        return m_pReal->GetTechniqueDesc(technique, desc);
    }
    HRESULT GetPassDesc(D3DXHANDLE pass, D3DXPASS_DESC* desc) override { return m_pReal->GetPassDesc(pass, desc); }
    D3DXHANDLE GetParameter(D3DXHANDLE parent, UINT index) override { return m_pReal->GetParameter(parent, index); }
    D3DXHANDLE GetParameterByName(D3DXHANDLE parent, LPCSTR name) override
    {
        return m_pReal->GetParameterByName(parent, name);
    }
    D3DXHANDLE GetTechnique(UINT index) override { return m_pReal->GetTechnique(index); }
    D3DXHANDLE GetTechniqueByName(LPCSTR name) override { return m_pReal->GetTechniqueByName(name); }
    D3DXHANDLE GetPass(D3DXHANDLE technique, UINT index) override { return m_pReal->GetPass(technique, index); }
    D3DXHANDLE GetAnnotation(D3DXHANDLE object, UINT index) override { return m_pReal->GetAnnotation(object, index); }
    D3DXHANDLE GetAnnotationByName(D3DXHANDLE object, LPCSTR name) override
    {
        return m_pReal->GetAnnotationByName(object, name);
    }
    HRESULT SetValue(D3DXHANDLE parameter, const void* data, UINT bytes) override
    {
        return m_pReal->SetValue(parameter, data, bytes);
    }
    HRESULT SetBool(D3DXHANDLE parameter, BOOL value) override { return m_pReal->SetBool(parameter, value); }
    HRESULT GetBool(D3DXHANDLE parameter, BOOL* value) override { return m_pReal->GetBool(parameter, value); }
    HRESULT SetInt(D3DXHANDLE parameter, INT value) override { return m_pReal->SetInt(parameter, value); }
    HRESULT GetInt(D3DXHANDLE parameter, INT* value) override { return m_pReal->GetInt(parameter, value); }
    HRESULT SetFloat(D3DXHANDLE parameter, float value) override { return m_pReal->SetFloat(parameter, value); }
    HRESULT GetFloat(D3DXHANDLE parameter, float* value) override { return m_pReal->GetFloat(parameter, value); }
    HRESULT SetFloatArray(D3DXHANDLE parameter, const float* values, UINT count) override
    {
        return m_pReal->SetFloatArray(parameter, values, count);
    }
    HRESULT GetFloatArray(D3DXHANDLE parameter, float* values, UINT count) override
    {
        return m_pReal->GetFloatArray(parameter, values, count);
    }
    HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) override
    {
        return m_pReal->SetVector(parameter, vector);
    }
    HRESULT GetVector(D3DXHANDLE parameter, D3DXVECTOR4* vector) override
    {
        return m_pReal->GetVector(parameter, vector);
    }
    HRESULT SetVectorArray(D3DXHANDLE parameter, const D3DXVECTOR4* vectors, UINT count) override
    {
        return m_pReal->SetVectorArray(parameter, vectors, count);
    }
    HRESULT GetVectorArray(D3DXHANDLE parameter, D3DXVECTOR4* vectors, UINT count) override
    {
        return m_pReal->GetVectorArray(parameter, vectors, count);
    }
    HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) override
    {
        return m_pReal->SetMatrix(parameter, matrix);
    }
    HRESULT GetMatrix(D3DXHANDLE parameter, D3DXMATRIX* matrix) override
    {
        return m_pReal->GetMatrix(parameter, matrix);
    }
    HRESULT SetMatrixTranspose(D3DXHANDLE parameter, const D3DXMATRIX* matrix) override
    {
        return m_pReal->SetMatrixTranspose(parameter, matrix);
    }
    HRESULT GetMatrixTranspose(D3DXHANDLE parameter, D3DXMATRIX* matrix) override
    {
        return m_pReal->GetMatrixTranspose(parameter, matrix);
    }
    HRESULT SetMatrixTransposeArray(D3DXHANDLE parameter, const D3DXMATRIX* matrices, UINT count) override
    {
        return m_pReal->SetMatrixTransposeArray(parameter, matrices, count);
    }
    HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) override
    {
        return m_pReal->SetTexture(parameter, texture);
    }
    HRESULT GetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9** texture) override
    {
        return m_pReal->GetTexture(parameter, texture);
    }
    HRESULT SetString(D3DXHANDLE parameter, LPCSTR value) override { return m_pReal->SetString(parameter, value); }
    HRESULT GetString(D3DXHANDLE parameter, LPCSTR* value) override { return m_pReal->GetString(parameter, value); }
    BOOL IsParameterUsed(D3DXHANDLE parameter, D3DXHANDLE technique) override
    {
        return m_pReal->IsParameterUsed(parameter, technique);
    }
    HRESULT ValidateTechnique(D3DXHANDLE technique) override { return m_pReal->ValidateTechnique(technique); }
    HRESULT SetStateManager(ID3DXEffectStateManager* manager) override { return m_pReal->SetStateManager(manager); }
    HRESULT SetTechnique(D3DXHANDLE technique) override
    {
        Count("SetTechnique");
        return m_pReal->SetTechnique(technique);
    }
    HRESULT Begin(UINT* passes, DWORD flags) override
    {
        Count("Begin");
        return m_pReal->Begin(passes, flags);
    }
    HRESULT BeginPass(UINT pass) override
    {
        Count("BeginPass");
        return m_pReal->BeginPass(pass);
    }
    HRESULT CommitChanges() override
    {
        Count("CommitChanges");
        return m_pReal->CommitChanges();
    }
    HRESULT EndPass() override
    {
        Count("EndPass");
        return m_pReal->EndPass();
    }
    HRESULT End() override
    {
        Count("End");
        return m_pReal->End();
    }
    HRESULT OnLostDevice() override { return m_pReal->OnLostDevice(); }
    HRESULT OnResetDevice() override { return m_pReal->OnResetDevice(); }

    void Count(const char* pcName) { ++m_kCounts[pcName]; }
    u32 Calls(const char* pcName) { return m_kCounts[pcName]; }
    std::map<std::string, u32> m_kCounts;

private:
    ID3DXEffect* m_pReal;
    u32 m_uRefs = 1;
};

// A material that answers one shader for every object.
class EffectMaterial : public EnMaterial
{
public:
    EffectMaterial(const char* pcName, EnShader* pkShader) : EnMaterial(EnFixedString(pcName)), m_spShader(pkShader) {}
    bool IsShaderCurrent(EnShader* pkShader, EnRenderObject*, EnPropertyState*, EnDynamicEffectState*, void*) override
    {
        return pkShader == m_spShader;
    }
    EnShader* GetCurrentShader(EnRenderObject*, EnPropertyState*, EnDynamicEffectState*, void*) override
    {
        return m_spShader;
    }
    void UnloadShaders() override {}
    EnPointer<EnShader> m_spShader;
};

class EnD3DXEffectShaderTest : public testing::Test
{
protected:
    EnD3DXEffectShaderTest()
    {
        if (EnShaderConstantMap::GetPredefinedMappingCount() == 0) {
            EnShaderConstantMap::CreatePredefinedMappings();
            m_bOwnTables = true;
        }
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = p.m_uHeight = 64;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
    }
    ~EnD3DXEffectShaderTest() override
    {
        m_spMaterial = nullptr;
        m_spMesh = nullptr;
        m_spParent = nullptr;
        m_pkFile.reset();
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
        if (m_bOwnTables)
            EnShaderConstantMap::DestroyPredefinedMappings();
    }
    // Six vertices with normals and coordinates, two sub-meshes of one and two triangles, under a parent node.
    void MakeMesh()
    {
        m_spMesh = new EnMesh;
        m_spMesh->SetName(EnFixedString("TwoParts"));
        const f32 afPositions[18] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 2, 0, 0, 2, 1, 0};
        m_spMesh->AddStream(EffectMeshSemantic(1), 0, EnDataStreamElement::F_FLOAT32_3, 6, EFFECT_MESH_ACCESS,
                            EnDataStream::USAGE_VERTEX, afPositions);
        const u16 auIndices[9] = {0, 1, 2, 1, 3, 2, 1, 4, 3};
        EnDataStreamRef* pkIndex = m_spMesh->AddStream(EffectMeshSemantic(16), 0, EnDataStreamElement::F_UINT16_1, 9,
                                                       EFFECT_MESH_ACCESS, EnDataStream::USAGE_VERTEX_INDEX, auIndices);
        m_spMesh->SetSubmeshCount(2);
        pkIndex->BindRegionToSubmesh(0, {0, 3});
        pkIndex->BindRegionToSubmesh(1, {3, 6});
        m_spParent = new EnNode;
        m_spParent->AttachChild(m_spMesh);
    }
    // The text's effect in a file, behind a spy; the shader of its set "Fx".
    EnD3DXEffectShader* Load(const std::string& kText)
    {
        ID3DXEffect* pkReal = nullptr;
        ID3DXBuffer* pkErrors = nullptr;
        EXPECT_EQ(D3D_OK, D3DXCreateEffect(m_spRenderer->GetD3DDevice(), kText.data(), UINT(kText.size()), nullptr,
                                           nullptr, 0, nullptr, &pkReal, &pkErrors))
            << (pkErrors ? static_cast<const char*>(pkErrors->GetBufferPointer()) : "");
        if (pkErrors)
            pkErrors->Release();
        if (!pkReal)
            return nullptr;
        m_pkSpy = new SpyEffect(pkReal);
        m_pkFile = std::make_unique<EnD3DXEffectFile>();
        m_pkFile->SetPath("Spy.fx");
        EXPECT_TRUE(m_pkFile->SetEffect(m_pkSpy, m_spRenderer->GetD3DDevice()));
        EnD3DXEffectTechniqueSet* pkSet = m_pkFile->GetTechniqueSet("Fx");
        EnD3DXEffectShader* pkShader = pkSet ? pkSet->GetShader(m_spRenderer, 0) : nullptr;
        EXPECT_NE(nullptr, pkShader);
        if (pkShader) {
            EXPECT_TRUE(pkShader->Initialize());
        }
        return pkShader;
    }
    void Apply(EnShader* pkShader)
    {
        m_spMaterial = new EffectMaterial("EffectMaterial", pkShader);
        ASSERT_TRUE(EnMaterialInstanceList::ApplyAndActivateMaterial(m_spMesh, m_spMaterial, 0));
    }
    void Draw()
    {
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL));
        ZrD3D9ClearCalls(m_spRenderer->GetD3DDevice());
        m_spMesh->RenderImmediate(m_spRenderer);
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        ASSERT_TRUE(m_spRenderer->EndFrame());
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
    }
    std::vector<u32> Draws()
    {
        std::vector<ZrD3D9CallRecord> kCalls(ZR_D3D9_CALL_RING);
        const u32 n = ZrD3D9GetCalls(m_spRenderer->GetD3DDevice(), kCalls.data(), u32(kCalls.size()));
        std::vector<u32> kOut;
        for (u32 i = 0; i < n; ++i)
            if (kCalls[i].m_eCall == ZR_D3D9_CALL_DRAW)
                kOut.push_back(kCalls[i].m_uB);
        return kOut;
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnDX9Renderer> m_spRenderer;
    EnPointer<EnNode> m_spParent;
    EnPointer<EnMesh> m_spMesh;
    EnPointer<EffectMaterial> m_spMaterial;
    std::unique_ptr<EnD3DXEffectFile> m_pkFile;
    SpyEffect* m_pkSpy = nullptr; // the file's reference
    bool m_bOwnTables = false;
};

std::string Passes(u32 uPasses)
{
    std::string k = R"(
float4x4 WVP : WORLDVIEWPROJECTION;
float4 VsMain(float4 p : POSITION) : POSITION { return mul(p, WVP); }
float4 PsMain() : COLOR0 { return float4(1, 1, 1, 1); }
technique Main < string shadername = "Fx"; >
{
)";
    for (u32 i = 0; i < uPasses; ++i)
        k += "    pass P" + std::to_string(i) +
             " { CullMode = None; VertexShader = compile vs_2_0 VsMain(); PixelShader = compile ps_2_0 PsMain(); }\n";
    return k + "}\n";
}
} // namespace

TEST_F(EnD3DXEffectShaderTest, ThreePassesOverTwoSubmeshesBeginOnceAndPassSixTimes)
{
    ASSERT_NE(nullptr, m_spRenderer.Get());
    MakeMesh();
    EnD3DXEffectShader* pkShader = Load(Passes(3));
    ASSERT_NE(nullptr, pkShader);
    EXPECT_TRUE(pkShader->AllPassesUseVertexPrograms());
    EXPECT_TRUE(pkShader->AnyPassUsesPixelPrograms());
    Apply(pkShader);
    Draw();
    EXPECT_EQ((std::vector<u32>{1, 2, 1, 2, 1, 2}), Draws());
    EXPECT_EQ(1u, m_pkSpy->Calls("Begin"));
    EXPECT_EQ(6u, m_pkSpy->Calls("BeginPass"));
    EXPECT_EQ(6u, m_pkSpy->Calls("CommitChanges"));
    EXPECT_EQ(6u, m_pkSpy->Calls("EndPass"));
    EXPECT_EQ(1u, m_pkSpy->Calls("End"));
    EXPECT_EQ(1u, m_pkSpy->Calls("SetTechnique"));
}

TEST_F(EnD3DXEffectShaderTest, AnEffectOfNoPassesEndsInFirstPass)
{
    ASSERT_NE(nullptr, m_spRenderer.Get());
    EnD3DXEffectShader* pkShader = Load(Passes(0));
    ASSERT_NE(nullptr, pkShader);
    EXPECT_TRUE(pkShader->AllPassesUseVertexPrograms()) << "all of none";
    EXPECT_FALSE(pkShader->AnyPassUsesVertexPrograms());
    EnD3DRenderCall kCall;
    EXPECT_EQ(0u, pkShader->PreProcessPipeline(&kCall));
    EXPECT_EQ(0u, pkShader->FirstPass());
    EXPECT_EQ(1u, m_pkSpy->Calls("Begin"));
    EXPECT_EQ(1u, m_pkSpy->Calls("End"));
    EXPECT_EQ(0u, m_pkSpy->Calls("BeginPass"));
}

TEST_F(EnD3DXEffectShaderTest, StagesAboveThoseAPassBindsAreUnbound)
{
    ASSERT_NE(nullptr, m_spRenderer.Get());
    MakeMesh();
    EnD3DXEffectShader* pkShader = Load(R"(
float4x4 WVP : WORLDVIEWPROJECTION;
texture Base < string UIName = "base"; >;
texture Dark < string UIName = "dark"; >;
sampler2D S0 = sampler_state { Texture = <Base>; MinFilter = Linear; };
sampler2D S1 = sampler_state { Texture = <Dark>; };
float4 VsMain(float4 p : POSITION) : POSITION { return mul(p, WVP); }
float4 PsMain() : COLOR0 { return tex2D(S0, float2(0, 0)) + tex2D(S1, float2(0, 0)); }
technique Main < string shadername = "Fx"; >
{
    pass P0 { VertexShader = compile vs_2_0 VsMain(); PixelShader = compile ps_2_0 PsMain(); }
}
)");
    ASSERT_NE(nullptr, pkShader);
    Apply(pkShader);
    EnDX9RenderStateCache* pkCache = m_spRenderer->GetRenderStateCache();
    IDirect3DTexture9* pkTexture = nullptr;
    ASSERT_EQ(D3D_OK, m_spRenderer->GetD3DDevice()->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                                                  &pkTexture, nullptr));
    for (u32 uStage = 0; uStage < 4; ++uStage)
        pkCache->SetTexture(uStage, pkTexture);
    // The mesh has no maps, so the effect keeps the textures it was given.
    m_pkSpy->SetTexture(m_pkSpy->GetParameterByName(nullptr, "Base"), pkTexture);
    m_pkSpy->SetTexture(m_pkSpy->GetParameterByName(nullptr, "Dark"), pkTexture);
    Draw();
    EXPECT_EQ((std::vector<u32>{1, 2}), Draws());
    EXPECT_EQ(nullptr, pkCache->GetTexture(2));
    EXPECT_EQ(nullptr, pkCache->GetTexture(3));
    EXPECT_EQ(pkTexture, pkCache->GetTexture(0));
    EXPECT_EQ(pkTexture, pkCache->GetTexture(1));
    for (u32 uStage = 0; uStage < 4; ++uStage)
        pkCache->SetTexture(uStage, nullptr);
    m_pkFile.reset();
    pkTexture->Release();
}

TEST_F(EnD3DXEffectShaderTest, ATechniqueReadingTheTimeGivesTheMeshATimeController)
{
    ASSERT_NE(nullptr, m_spRenderer.Get());
    MakeMesh();
    EnD3DXEffectShader* pkShader = Load(R"(
float4x4 WVP : WORLDVIEWPROJECTION;
float Now : time;
float4 VsMain(float4 p : POSITION) : POSITION { return mul(p, WVP) + float4(Now, 0, 0, 0); }
technique Main < string shadername = "Fx"; > { pass P0 { VertexShader = compile vs_2_0 VsMain(); } }
)");
    ASSERT_NE(nullptr, pkShader);
    ASSERT_TRUE(pkShader->GetTechnique()->UsesTime());
    m_spParent->SetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE, false);
    m_spMesh->SetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE, false);
    Apply(pkShader);
    Draw();
    EnExtraData* pkTime = m_spMesh->GetExtraData(EnFixedString(EnTimeSyncController::TIME_DATA_NAME));
    ASSERT_NE(nullptr, pkTime);
    EXPECT_NE(nullptr, EnDynamicCast<EnFloatExtraData>(pkTime));
    EXPECT_TRUE(m_spMesh->GetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE));
    EXPECT_TRUE(m_spParent->GetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE));
    EXPECT_EQ((std::vector<u32>{1, 2}), Draws());
}

TEST_F(EnD3DXEffectShaderTest, TheAdapterTableGathersEachPasssInputsOnce)
{
    ASSERT_NE(nullptr, m_spRenderer.Get());
    EnD3DXEffectShader* pkShader = Load(R"(
float4x4 WVP : WORLDVIEWPROJECTION;
float4 VsA(float4 p : POSITION, float2 t : TEXCOORD0) : POSITION { return mul(p, WVP) + float4(t, 0, 0); }
float4 VsB(float4 p : POSITION, float2 t : TEXCOORD0, float3 n : NORMAL) : POSITION
{
    return mul(p, WVP) + float4(t, n.x, 0);
}
technique Main < string shadername = "Fx"; >
{
    pass P0 { VertexShader = compile vs_2_0 VsA(); }
    pass P1 { VertexShader = compile vs_2_0 VsB(); }
}
)");
    ASSERT_NE(nullptr, pkShader);
    EXPECT_EQ(3u, pkShader->GetSemanticAdapterTable().GetFilledCount());
}

TEST_F(EnD3DXEffectShaderTest, AShaderWithoutANameDoesNotInitialize)
{
    ASSERT_NE(nullptr, m_spRenderer.Get());
    EnPointer<EnD3DXEffectShader> spShader = new EnD3DXEffectShader(nullptr);
    EXPECT_FALSE(spShader->Initialize());
    EXPECT_FALSE(spShader->IsInitialized());
    EXPECT_FALSE(spShader->AnyPassUsesPixelPrograms());
    EXPECT_FALSE(spShader->AllPassesUsePixelPrograms()) << "without a technique all four are false";
}

TEST_F(EnD3DXEffectShaderTest, AResetReacquiresTheEffectAndDrawsAgain)
{
    ASSERT_NE(nullptr, m_spRenderer.Get());
    MakeMesh();
    EnD3DXEffectShader* pkShader = Load(Passes(2));
    ASSERT_NE(nullptr, pkShader);
    Apply(pkShader);
    Draw();
    ASSERT_EQ((std::vector<u32>{1, 2, 1, 2}), Draws());
    ASSERT_TRUE(m_spRenderer->ResetDevice());
    EXPECT_EQ(0u, ZrD3D9GetHooks().m_uResetsRefusedForLiveResources);
    Draw();
    EXPECT_EQ((std::vector<u32>{1, 2, 1, 2}), Draws());
    EXPECT_NE(nullptr, pkShader->GetEffectInterface());

    // Losing the effect for good (the file gives it up): the shader skips the mesh instead of drawing with none.
    pkShader->HandleDeviceLost();
    EXPECT_EQ(nullptr, pkShader->GetEffectInterface());
    EXPECT_EQ(nullptr, m_pkFile->GetEffect());
    Draw();
    EXPECT_TRUE(Draws().empty());
}
