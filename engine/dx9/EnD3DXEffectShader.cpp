// EnD3DXEffectShader: the effect's Begin/BeginPass/EndPass/End around the renderer's mesh drawing, parameter
// uploads, stale-texture unbinding, the effect's acquisition and loss, and the adapter table from the programs.
#include "engine/dx9/EnD3DXEffectShader.h"

#include "engine/dx9/EnD3DRenderCall.h"
#include "engine/dx9/EnD3DShaderPass.h"
#include "engine/dx9/EnD3DXEffectFile.h"
#include "engine/dx9/EnD3DXEffectParameter.h"
#include "engine/dx9/EnD3DXEffectShaderLib.h"
#include "engine/dx9/EnD3DXEffectStateManager.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnTimeSyncController.h"
#include "engine/material/EnShaderDeclaration.h"
#include "engine/mesh/EnMesh.h"

#include <vector>

namespace EnD3DXEffectShaderDetail
{
constexpr DWORD BEGIN_FLAGS = D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE | D3DXFX_DONOTSAVESAMPLERSTATE;

struct UsageRow
{
    u32 m_uRegister;
    u32 m_uType;
};

// The register and parameter type of a Direct3D usage; false for usages the engine does not feed.
bool MapUsage(u32 uUsage, u32 uIndex, UsageRow& kOut)
{
    switch (uUsage) {
    case 0: kOut = {0, 2}; return true;
    case 1: kOut = {8, 2}; return true;
    case 2: kOut = {9, 5}; return true;
    case 3: kOut = {10, 2}; return true;
    case 5:
        if (uIndex > 7)
            return false;
        kOut = {12 + uIndex, 1};
        return true;
    case 6: kOut = {20, 2}; return true;
    case 7: kOut = {21, 2}; return true;
    case 10: kOut = {11, 4}; return true;
    default: return false;
    }
}

const char* MeshName(const EnD3DRenderCall* pkCall)
{
    const char* pc = pkCall && pkCall->m_pkMesh ? pkCall->m_pkMesh->GetName().GetString() : nullptr;
    return pc ? pc : "";
}
} // namespace EnD3DXEffectShaderDetail

using namespace EnD3DXEffectShaderDetail;

EnD3DXEffectShader::EnD3DXEffectShader(EnD3DXEffectTechnique* pkTechnique) : m_pkTechnique(pkTechnique)
{
    RemoveAllPasses();
    if (pkTechnique)
        SetImplementation(pkTechnique->GetImplementation());
}

EnD3DXEffectShader::~EnD3DXEffectShader()
{
    DropEffect();
    if (m_bRegistered && m_pkRenderer)
        m_pkRenderer->RemoveShader(this);
}

void EnD3DXEffectShader::DetachTechnique()
{
    DropEffect();
    m_pkTechnique = nullptr;
    MarkInitialized(false);
}

void EnD3DXEffectShader::DropEffect()
{
    if (m_pkEffectInterface)
        m_pkEffectInterface->Release();
    m_pkEffectInterface = nullptr;
    m_pkEffect = nullptr;
    m_hTechnique = nullptr;
    m_pkValues.reset();
}

bool EnD3DXEffectShader::Initialize()
{
    if (IsInitialized())
        return true;
    if (!EnD3DShaderInterface::Initialize())
        return false;
    if (GetName().IsNull() || !GetName().GetString()[0]) {
        MarkInitialized(false);
        return false;
    }
    // Effect shaders take part in resets: they tell the factory, which tells each effect once.
    if (!m_bRegistered && m_pkRenderer) {
        m_pkRenderer->AddShader(this);
        m_bRegistered = true;
    }
    HandleDeviceReset();
    const bool bReady = m_pkEffectInterface && m_hTechnique;
    MarkInitialized(bReady);
    return bReady;
}

bool EnD3DXEffectShader::SetupGeometry(EnRenderObject* pkObject, void* pvMaterialInstance)
{
    EnMesh* pkMesh = pkObject ? EnDynamicCast<EnMesh>(pkObject) : nullptr;
    if (!pkMesh)
        return false;
    if (m_pkTechnique && m_pkTechnique->UsesTime() &&
        !pkMesh->GetExtraData(EnFixedString(EnTimeSyncController::TIME_DATA_NAME))) {
        EnTimeSyncController* pkController = new EnTimeSyncController;
        pkController->SetTarget(pkMesh);
        // The controller is updated only when the mesh and every ancestor take selective updates.
        for (EnAVObject* pk = pkMesh; pk; pk = pk->GetParent())
            pk->SetFlag(EnAVObject::FLAG_SELECTIVE_UPDATE, true);
    }
    return BindGeometry(pkObject, pvMaterialInstance);
}

u32 EnD3DXEffectShader::PreProcessPipeline(void* pvCall)
{
    if (!m_pkEffectInterface || !m_hTechnique) {
        HandleDeviceReset();
        if (!m_pkEffectInterface || !m_hTechnique) {
            EnDX9Debug("EnD3DXEffectShader::PreProcessPipeline - %s - Effect failed to load\n",
                       GetName().IsNull() ? "" : GetName().GetString());
            return SKIP_MESH;
        }
        MarkInitialized(true);
    }
    const u32 uResult = EnD3DShader::PreProcessPipeline(pvCall);
    m_pkEffectInterface->SetTechnique(m_hTechnique);
    return uResult;
}

u32 EnD3DXEffectShader::FirstPass()
{
    m_uEffectPasses = 0;
    m_uPass = 0;
    if (!m_pkEffectInterface)
        return 0;
    UINT uPasses = 0;
    if (FAILED(m_pkEffectInterface->Begin(&uPasses, BEGIN_FLAGS)))
        EnDX9Debug("EnD3DXEffectShader::FirstPass - %s - ID3DXEffect::Begin failed\n", GetName().GetString());
    m_uEffectPasses = uPasses;
    if (m_uEffectPasses == 0)
        m_pkEffectInterface->End();
    return m_uEffectPasses;
}

u32 EnD3DXEffectShader::SetupTransformations(void* pvCall)
{
    auto* pkCall = static_cast<EnD3DRenderCall*>(pvCall);
    if (m_pkTechnique && m_pkTechnique->PassHasVertexShader(m_uPass)) {
        if (m_pkRenderer && pkCall && pkCall->m_pkWorld)
            m_pkRenderer->SetMeshWorldTransform(*pkCall->m_pkWorld, false);
        return 0;
    }
    // The base sets the fixed-function transform on the first pass only.
    const u32 uPass = m_uCurrentPassIndex;
    m_uCurrentPassIndex = 0;
    EnD3DShader::SetupTransformations(pvCall);
    m_uCurrentPassIndex = uPass;
    return 0;
}

u32 EnD3DXEffectShader::SetupShaderPrograms(void* pvCall)
{
    auto* pkCall = static_cast<EnD3DRenderCall*>(pvCall);
    if (!m_pkEffectInterface || !m_pkTechnique)
        return 0;
    if (!m_pkValues && m_pkRenderer)
        m_pkValues = std::make_unique<EnD3DXEffectValues>(m_pkRenderer);
    const bool bVertex = m_pkTechnique->PassHasVertexShader(m_uPass);
    for (EnD3DXEffectParameter* pk : m_pkTechnique->GetParameters()) {
        const u32 uResult = pk->SetValue(pkCall, m_pkEffectInterface, bVertex, m_pkValues.get());
        if (uResult != EnD3DXEffectParameter::RESULT_SET && uResult != EnD3DXEffectParameter::RESULT_NO_OBJECT)
            EnDX9Debug("%s - %s - Parameter %s failed to be set on geometry with name \"%s\"\n",
                       "EnD3DXEffectShader::SetupShaderPrograms", GetName().GetString(), pk->GetName().GetString(),
                       MeshName(pkCall));
    }
    EnD3DXEffectStateManager* pkManager = EnD3DXEffectStateManager::GetInstance(m_pkRenderer);
    if (pkManager)
        pkManager->ResetHighestTextureStage();
    if (FAILED(m_pkEffectInterface->BeginPass(m_uPass)))
        EnDX9Debug("EnD3DXEffectShader::SetupShaderPrograms - %s - ID3DXEffect::BeginPass failed\n",
                   GetName().GetString());
    if (FAILED(m_pkEffectInterface->CommitChanges()))
        EnDX9Debug("EnD3DXEffectShader::SetupShaderPrograms - %s - ID3DXEffect::CommitChanges failed\n",
                   GetName().GetString());
    // Textures of an earlier draw above the stages this pass bound would still be sampled.
    if (m_pkRenderState) {
        const i32 iHighest = pkManager ? pkManager->GetHighestTextureStage() : -1;
        for (u32 uStage = u32(iHighest + 1); uStage < EnD3DShaderPass::GetMaxSamplers(); ++uStage)
            if (m_pkRenderState->GetTexture(uStage))
                m_pkRenderState->SetTexture(uStage, nullptr);
    }
    return 0;
}

u32 EnD3DXEffectShader::PostRenderSubmesh(void* pvCall)
{
    if (m_pkEffectInterface && FAILED(m_pkEffectInterface->EndPass()))
        EnDX9Debug("%s - %s - ID3DXEffect::EndPass failed\n", "EnD3DXEffectShader::PostRenderSubmesh",
                   GetName().GetString());
    return EnD3DShader::PostRenderSubmesh(pvCall);
}

u32 EnD3DXEffectShader::NextPass()
{
    ++m_uPass;
    const u32 uRemaining = m_uPass < m_uEffectPasses ? m_uEffectPasses - m_uPass : 0;
    if (uRemaining == 0 && m_pkEffectInterface)
        m_pkEffectInterface->End();
    return uRemaining;
}

void EnD3DXEffectShader::NotifyDeviceLost()
{
    if (EnD3DXEffectFactory* pkFactory = EnD3DXEffectFactory::GetInstance(true))
        pkFactory->HandleDeviceLost(m_pkRenderer ? i32(m_pkRenderer->GetResetCount()) : 0);
}

void EnD3DXEffectShader::NotifyDeviceReset()
{
    if (EnD3DXEffectFactory* pkFactory = EnD3DXEffectFactory::GetInstance(true))
        pkFactory->HandleDeviceReset(m_pkRenderer ? i32(m_pkRenderer->GetResetCount()) : 0);
}

void EnD3DXEffectShader::HandleDeviceLost()
{
    if (m_pkTechnique && m_pkTechnique->GetFile())
        m_pkTechnique->GetFile()->ReleaseEffect();
    DropEffect();
    MarkInitialized(false);
}

void EnD3DXEffectShader::HandleDeviceReset()
{
    EnD3DXEffectFile* pkFile = m_pkTechnique ? m_pkTechnique->GetFile() : nullptr;
    if (!pkFile)
        return;
    if (!pkFile->GetEffect())
        pkFile->Recreate(m_pkRenderer ? m_pkRenderer : EnDX9Renderer::GetDX9Renderer());
    if (!pkFile->GetEffect() || !pkFile->IsCreatedOnDevice())
        return;
    DropEffect();
    m_pkEffect = pkFile->GetEffect();
    if (FAILED(m_pkEffect->QueryInterface(IID_ID3DXEffect, reinterpret_cast<void**>(&m_pkEffectInterface)))) {
        m_pkEffectInterface = nullptr;
        return;
    }
    EnD3DXEffectTechniqueSet* pkSet = pkFile->GetTechniqueSet(GetName().GetString());
    EnD3DXEffectTechnique* pkTechnique = pkSet ? pkSet->GetTechnique(GetImplementation()) : nullptr;
    if (!pkTechnique)
        pkTechnique = m_pkTechnique;
    if (!pkTechnique->GetHandle())
        pkFile->BindToEffect();
    m_hTechnique = pkTechnique->GetHandle();
    if (m_pkTechnique->GetAdapterTable().GetFilledCount() > 0)
        GetSemanticAdapterTable().CopyFrom(m_pkTechnique->GetAdapterTable());
    else
        BuildAdapterTableFromSemantics();
}

void EnD3DXEffectShader::BuildAdapterTableFromSemantics()
{
    D3DXTECHNIQUE_DESC kDesc{};
    if (!m_pkEffectInterface || !m_hTechnique || FAILED(m_pkEffectInterface->GetTechniqueDesc(m_hTechnique, &kDesc)))
        return;
    std::vector<D3DXSEMANTIC> kAll;
    for (u32 p = 0; p < kDesc.Passes; ++p) {
        D3DXPASS_DESC kPass{};
        const D3DXHANDLE hPass = m_pkEffectInterface->GetPass(m_hTechnique, p);
        if (!hPass || FAILED(m_pkEffectInterface->GetPassDesc(hPass, &kPass)) || !kPass.pVertexShaderFunction)
            continue;
        D3DXSEMANTIC akSemantics[64];
        UINT uCount = 0;
        if (FAILED(D3DXGetShaderInputSemantics(kPass.pVertexShaderFunction, nullptr, &uCount)) || uCount > 64 ||
            FAILED(D3DXGetShaderInputSemantics(kPass.pVertexShaderFunction, akSemantics, &uCount)))
            continue;
        for (u32 i = 0; i < uCount; ++i) {
            bool bSeen = false;
            for (const D3DXSEMANTIC& k : kAll)
                bSeen = bSeen || (k.Usage == akSemantics[i].Usage && k.UsageIndex == akSemantics[i].UsageIndex);
            if (!bSeen)
                kAll.push_back(akSemantics[i]);
        }
    }
    if (kAll.empty())
        return;
    EnPointer<EnShaderDeclaration> spDeclaration = EnShaderDeclaration::Create(u32(kAll.size()), 1);
    if (!spDeclaration)
        return;
    u32 uEntry = 0;
    for (const D3DXSEMANTIC& k : kAll) {
        UsageRow kRow{};
        if (!MapUsage(k.Usage, k.UsageIndex, kRow))
            continue;
        spDeclaration->SetInput(0, uEntry++, kRow.m_uRegister, kRow.m_uType, EnShaderDeclaration::GetUsageName(k.Usage),
                                k.UsageIndex, 0);
    }
    SetSemanticAdapterTableFromDeclaration(spDeclaration);
}

bool EnD3DXEffectShader::AllPassesUseVertexPrograms() const
{
    if (!m_pkTechnique)
        return false;
    for (u32 i = 0; i < m_pkTechnique->GetPassCount(); ++i)
        if (!m_pkTechnique->PassHasVertexShader(i))
            return false;
    return true;
}

bool EnD3DXEffectShader::AnyPassUsesVertexPrograms() const
{
    if (!m_pkTechnique)
        return false;
    for (u32 i = 0; i < m_pkTechnique->GetPassCount(); ++i)
        if (m_pkTechnique->PassHasVertexShader(i))
            return true;
    return false;
}

bool EnD3DXEffectShader::AllPassesUsePixelPrograms() const
{
    if (!m_pkTechnique)
        return false;
    for (u32 i = 0; i < m_pkTechnique->GetPassCount(); ++i)
        if (!m_pkTechnique->PassHasPixelShader(i))
            return false;
    return true;
}

bool EnD3DXEffectShader::AnyPassUsesPixelPrograms() const
{
    if (!m_pkTechnique)
        return false;
    for (u32 i = 0; i < m_pkTechnique->GetPassCount(); ++i)
        if (m_pkTechnique->PassHasPixelShader(i))
            return true;
    return false;
}
