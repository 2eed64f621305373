// EnD3D10Renderer, mesh entry: finds the mesh's shader (or the error shader) and binding, and drives the shader pass
// by pass around one draw per submesh, under the renderer's lock; the render-state manager binds what changed.
#include "engine/d3d10/EnD3D10Renderer.h"

#include "engine/d3d10/EnD3D10DeviceState.h"
#include "engine/d3d10/EnD3D10Error.h"
#include "engine/d3d10/EnD3D10ErrorShader.h"
#include "engine/d3d10/EnD3D10FragmentShader.h"
#include "engine/d3d10/EnD3D10GPUProgramCache.h"
#include "engine/d3d10/EnD3D10MeshMaterialBinding.h"
#include "engine/d3d10/EnD3D10Pass.h"
#include "engine/d3d10/EnD3D10RenderStateManager.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnSharedString.h"
#include "engine/material/EnFragmentMaterial.h"
#include "engine/material/EnGPUProgram.h"
#include "engine/material/EnShader.h"
#include "engine/mesh/EnMesh.h"
#include "platform/ZrTypes.h"

namespace
{
const char* DrawnMeshName(const EnMesh* pkMesh)
{
    const char* pc = pkMesh->GetName().GetString();
    return pc ? pc : "";
}

// Holds the renderer's lock for one mesh on every way out.
class RendererLock
{
public:
    explicit RendererLock(EnRenderer& kRenderer) : m_kRenderer(kRenderer) { m_kRenderer.LockRenderer(); }
    ~RendererLock() { m_kRenderer.UnlockRenderer(); }
    RendererLock(const RendererLock&) = delete;
    RendererLock& operator=(const RendererLock&) = delete;

private:
    EnRenderer& m_kRenderer;
};
} // namespace

EnShader* EnD3D10Renderer::GetMeshShader(EnMesh* pkMesh, EnPointer<EnD3D10MeshMaterialBinding>& spBinding)
{
    void* pvFound = nullptr;
    EnShader* pkShader = GetRenderObjectShader(pkMesh, pvFound);
    // This renderer's shaders store Direct3D 10 bindings in their material instances.
    spBinding = static_cast<EnD3D10MeshMaterialBinding*>(pvFound);
    if (pkShader && spBinding)
        return pkShader;
    EnShader* pkError = GetErrorShader();
    if (!pkError && EnSharedStringTable::Get()) {
        // Made at the first need: its programs are compiled from text.
        EnPointer<EnD3D10ErrorShader> spError = new EnD3D10ErrorShader();
        spError->Initialize();
        SetErrorShader(spError);
        pkError = GetErrorShader();
    }
    if (!pkError) {
        spBinding = nullptr;
        return nullptr;
    }
    // Lives for this draw only: the mesh keeps no error binding.
    spBinding = EnD3D10MeshMaterialBinding::Create(pkMesh, pkError->GetSemanticAdapterTable());
    return pkError;
}

void EnD3D10Renderer::Do_RenderMesh(EnMesh* pkMesh)
{
    if (!m_pDevice) {
        EnD3D10Error::ReportWarning("Can't call RenderMesh without a valid device.");
        return;
    }
    if (!pkMesh || !m_pRenderStateManager)
        return;
    RendererLock kLock(*this);

    EnPointer<EnD3D10MeshMaterialBinding> spBinding;
    EnShader* pkShader = GetMeshShader(pkMesh, spBinding);
    auto* pkD3D10Shader = pkShader && pkShader->GetRTTI()->IsKindOf(&EnD3D10Shader::ms_RTTI)
                              ? static_cast<EnD3D10Shader*>(pkShader)
                              : nullptr;
    if (pkD3D10Shader && !spBinding && pkMesh->GetStreamRefCount() == 0) {
        // No binding can be made without streams: the mesh is skipped as one without vertex streams.
        EnD3D10Error::ReportWarning("No vertex streams found to render with on '%s' object, pointer: %p; skipping "
                                    "render.",
                                    DrawnMeshName(pkMesh), static_cast<void*>(pkMesh));
        return;
    }
    if (!pkD3D10Shader || !spBinding)
        return;
    EnPointer<EnRefObject> spHold = pkD3D10Shader;

    const EnBound kWorldBound = pkMesh->GetWorldBound();
    const EnTransform kWorld = pkMesh->GetWorldTransform();
    EnD3D10RenderCall kCall;
    kCall.m_kContext.m_pkMesh = pkMesh;
    kCall.m_kContext.m_pkProperties = GetCurrentPropertyState();
    kCall.m_kContext.m_pkEffects = GetCurrentEffectState();
    kCall.m_kContext.m_pkWorld = &kWorld;
    kCall.m_kContext.m_pkWorldBound = &kWorldBound;
    kCall.m_kContext.TakeCamera(*this);
    kCall.m_pkBinding = spBinding;

    if (pkD3D10Shader->PreProcessPipeline(&kCall) != 0)
        return;
    pkD3D10Shader->UpdatePipeline(&kCall);

    // The index stream makes the draw indexed; else the first vertex stream gives the submeshes' regions. A mesh
    // drawn from stream output takes no index stream.
    const bool bAuto = pkMesh->IsDrawnFromStreamOutput();
    EnDataStreamRef* pkRegions = bAuto ? nullptr : spBinding->GetIndexStream();
    const bool bIndexed = pkRegions != nullptr;
    if (!bIndexed && spBinding->GetSlotCount() != 0)
        pkRegions = pkMesh->GetStreamRefAt(spBinding->GetSlotStreams()[0]);
    if (!pkRegions) {
        EnD3D10Error::ReportWarning("No vertex streams found to render with on '%s' object, pointer: %p; skipping "
                                    "render.",
                                    DrawnMeshName(pkMesh), static_cast<void*>(pkMesh));
        return;
    }
    // An instanced mesh draws the submeshes its instance-data stream fills (as on Direct3D 9), each with the
    // instances of its region there.
    const bool bInstanced = pkMesh->GetInstancingEnabled() && pkMesh->FindStreamBySemantic("INSTANCETRANSFORMS", 0);
    const u32 uSubmeshes = bInstanced ? pkMesh->GetInstancedDrawCount() : pkMesh->GetSubmeshCount();

    if (pkD3D10Shader->FirstPass() != 0) {
        do {
            // A pass whose stream-output targets cannot be bound is not drawn.
            if (pkD3D10Shader->SetupRenderingPass(&kCall) != 0)
                continue;
            if (bAuto && uSubmeshes > 1) {
                EnD3D10Error::ReportWarning("DrawAuto does not yet work with submeshes.\nEnRenderObject '%s', "
                                            "pointer: %p; ",
                                            DrawnMeshName(pkMesh), static_cast<void*>(pkMesh));
                continue;
            }
            for (u32 i = 0; i < uSubmeshes; ++i) {
                kCall.m_kContext.m_uSubmesh = i;
                const u32 uInstances = pkMesh->GetSubmeshInstanceCount(i);
                if (uInstances == 0)
                    continue;
                const EnDataStream::Region* pkRegion = pkRegions->GetRegionForSubmesh(i);
                const u32 uCount = pkRegion ? pkRegion->m_uCount : 0;
                if (pkMesh->ComputePrimitiveCount(uCount) == 0) {
                    EnD3D10Error::ReportWarning("Zero primitive count in submesh %u of EnRenderObject '%s' pointer: "
                                                "%p; skipping render.",
                                                i, DrawnMeshName(pkMesh), static_cast<void*>(pkMesh));
                    pkD3D10Shader->PostRender(&kCall);
                    continue;
                }
                pkD3D10Shader->SetupTransformations(&kCall);
                if (pkD3D10Shader->SetupShaderPrograms(&kCall) != 0)
                    continue;
                if (pkD3D10Shader->SetupSubmeshGeometry(pkMesh, spBinding, i) != 0)
                    continue;
                // The states are bound once a pass: a bind without a change in between binds the defaults.
                if (i == 0) {
                    m_pRenderStateManager->ApplyRenderStateGroup(pkD3D10Shader->GetRenderStateGroup());
                    m_pRenderStateManager->ApplyStates(nullptr);
                }
                EnD3D10ShaderConstantMap::ApplyConstantBuffers(kCall.m_kConstants, m_pDeviceState.get(), m_pDevice);
                if (bAuto && uInstances > 1)
                    EnD3D10Error::ReportWarning("Instancing is not supported with DrawAuto!\nobject \"%s\" pointer: "
                                                "%p\n",
                                                DrawnMeshName(pkMesh), static_cast<void*>(pkMesh));
                else if (bAuto)
                    m_pDevice->DrawAuto();
                else if (bIndexed && uInstances > 1)
                    m_pDevice->DrawIndexedInstanced(uCount, uInstances, 0, 0, 0);
                else if (bIndexed)
                    m_pDevice->DrawIndexed(uCount, 0, 0);
                else if (uInstances > 1)
                    m_pDevice->DrawInstanced(uCount, uInstances, 0, 0);
                else
                    m_pDevice->Draw(uCount, 0);
                pkD3D10Shader->PostRenderSubmesh(&kCall);
                pkD3D10Shader->PostRender(&kCall);
            }
        } while (pkD3D10Shader->NextPass() != 0);
    }
    pkD3D10Shader->PostProcessPipeline(&kCall);
}

EnShader* EnD3D10Renderer::CreateFragmentShader(EnMaterialDescriptor* descriptor)
{
    return new EnD3D10FragmentShader(descriptor);
}

EnShader* EnD3D10Renderer::CreateShadowWriteShader(EnMaterialDescriptor* descriptor)
{
    return new EnD3D10ShadowWriteShader(descriptor);
}

void EnD3D10Renderer::SetRenderBackfacesForShadows(bool render)
{
    EnD3D10ShadowWriteShader::SetCullFlip(render);
}

void EnD3D10Renderer::SetupProgramCache(EnFragmentMaterial* material, u32 flags, const char* directory)
{
    if (!material)
        return;
    const bool bAutoWrite = (flags & 0xFF) != 0, bWriteSources = ((flags >> 8) & 0xFF) != 0;
    const bool bLoad = ((flags >> 16) & 0xFF) != 0, bLocked = ((flags >> 24) & 0xFF) != 0;
    if (!directory)
        directory = GetDefaultProgramCacheDirectory();
    const char* pcName = material->GetName().GetString() ? material->GetName().GetString() : "";
    const struct
    {
        u32 m_uType;
        const char* m_pcProfile;
    } akStages[] = {{EnGPUProgram::PROGRAM_VERTEX, "vs_4_0"}, {EnGPUProgram::PROGRAM_PIXEL, "ps_4_0"}};
    for (const auto& k : akStages) {
        EnPointer<EnGPUProgramCache> spCache =
            new EnD3D10GPUProgramCache(material->GetProgramVersion(k.m_uType), directory, k.m_uType, k.m_pcProfile,
                                       pcName, bAutoWrite, bWriteSources, bLocked, bLoad);
        material->SetProgramCache(spCache, k.m_uType);
    }
}
