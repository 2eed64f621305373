// EnDX9Renderer, mesh entry: the one place the renderer draws geometry: it finds the mesh's shader (or the error
// shader) and binding, builds the render call and drives the shader pass by pass around one draw per sub-mesh; with
// the world and bone transforms the shaders set on the way.
#include "engine/dx9/EnDX9Renderer.h"

#include "engine/dx9/EnD3DDefaultShader.h"
#include "engine/dx9/EnD3DRenderCall.h"
#include "engine/dx9/EnDX9MeshMaterialBinding.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnSharedString.h"
#include "engine/material/EnShader.h"
#include "engine/material/EnSingleShaderMaterial.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"

namespace
{
constexpr u32 SEMANTIC_BONE_PALETTE = 18;
constexpr u32 SEMANTIC_INSTANCETRANSFORMS = 28;
constexpr u32 MAX_FIXED_FUNCTION_BONES = 4;

const char* DrawnMeshName(const EnMesh* mesh)
{
    const char* name = mesh->GetName().GetString();
    return name ? name : "";
}

// Row-vector form of a transform: element (r, c) of the upper 3 x 3 is s R[c][r], the translation the fourth row.
void ToRowVectorMatrix(const EnTransform& transform, D3DMATRIX& out)
{
    const f32 s = transform.m_fScale;
    for (u32 r = 0; r < 3; ++r) {
        for (u32 c = 0; c < 3; ++c)
            out.m[r][c] = s * transform.m_kRotate.m_afEntry[c][r];
        out.m[r][3] = 0.0f;
    }
    out.m[3][0] = transform.m_kTranslate.m_fX;
    out.m[3][1] = transform.m_kTranslate.m_fY;
    out.m[3][2] = transform.m_kTranslate.m_fZ;
    out.m[3][3] = 1.0f;
}

// The same row-vector form of a bone matrix (three rows of rotation times scale and translation).
void ToRowVectorMatrix(const EnBoneMatrix& bone, D3DMATRIX& out)
{
    for (u32 r = 0; r < 3; ++r) {
        for (u32 c = 0; c < 3; ++c)
            out.m[r][c] = bone.m_afRow[c][r];
        out.m[r][3] = 0.0f;
        out.m[3][r] = bone.m_afRow[r][3];
    }
    out.m[3][3] = 1.0f;
}

// Sub-meshes an instanced mesh draws: those with instances in its instance-data stream.
u32 DrawCount(const EnMesh* mesh)
{
    const u32 submeshes = mesh->GetSubmeshCount();
    if (!mesh->GetInstancingEnabled())
        return submeshes;
    const EnDataStreamRef* instances =
        mesh->FindStreamBySemantic(EnRenderObject::GetCommonSemanticName(SEMANTIC_INSTANCETRANSFORMS), 0);
    if (!instances)
        return submeshes;
    u32 count = 0;
    for (u32 i = 0; i < submeshes; ++i) {
        const EnDataStream::Region* region = instances->GetRegionForSubmesh(i);
        count += region && region->m_uCount != 0;
    }
    return count;
}
} // namespace

bool EnDX9Renderer::MapPrimitiveType(u32 type, D3DPRIMITIVETYPE& out)
{
    static const D3DPRIMITIVETYPE TYPES[] = {D3DPT_TRIANGLELIST, D3DPT_TRIANGLESTRIP, D3DPT_LINELIST,
                                             D3DPT_LINESTRIP,    D3DPRIMITIVETYPE(0), D3DPT_POINTLIST};
    out = type < 6 ? TYPES[type] : D3DPRIMITIVETYPE(0);
    return out != D3DPRIMITIVETYPE(0);
}

EnShader* EnDX9Renderer::GetMeshShader(EnMesh* mesh, EnPointer<EnDX9MeshMaterialBinding>& binding)
{
    void* found = nullptr;
    EnShader* shader = GetRenderObjectShader(mesh, found);
    // The shaders of this renderer store Direct3D 9 bindings in their material instances.
    binding = static_cast<EnDX9MeshMaterialBinding*>(found);
    if (shader)
        return shader;
    EnDX9Debug("No shader found for object \"%s\" pointer: %p\nUsing Error Shader!\n", DrawnMeshName(mesh),
               static_cast<void*>(mesh));
    EnShader* error = GetErrorShader();
    if (!error) {
        binding = nullptr;
        return nullptr;
    }
    // Lives for this draw only: the mesh keeps no error binding.
    binding = EnDX9MeshMaterialBinding::Create(mesh, error->GetSemanticAdapterTable(), false);
    return error;
}

void EnDX9Renderer::SetMeshWorldTransform(const EnTransform& transform, bool push)
{
    ToRowVectorMatrix(transform, m_kWorld);
    if (push && m_pkDevice && !m_bDeviceLost)
        m_pkDevice->SetTransform(D3DTS_WORLD, &m_kWorld);
    if (m_pkRenderStateCache)
        m_pkRenderStateCache->UpdateNormalizeNormals(transform.m_fScale);
}

void EnDX9Renderer::SetBoneWorldMatrices(EnMesh* mesh, u32 submesh)
{
    if (!mesh || !m_pkDevice)
        return;
    auto* skin = static_cast<EnSkinningMeshModifier*>(mesh->GetModifierByType(&EnSkinningMeshModifier::ms_RTTI));
    if (!skin)
        return;
    EnDataStreamElementLock palette(mesh, EnRenderObject::GetCommonSemanticName(SEMANTIC_BONE_PALETTE), 0,
                                    EnDataStreamElement::F_UINT16_1, EnDataStream::LOCK_READ);
    if (!palette.GetDataStreamRef())
        return;
    const u32 bones = palette.GetCount(submesh);
    if (bones > MAX_FIXED_FUNCTION_BONES || !palette.DataIsLocked())
        return;
    u32 stride = 0;
    const u8* indices = palette.ElementAt(submesh, stride);
    for (u32 i = 0; i < bones && indices; ++i) {
        const u16 bone = *reinterpret_cast<const u16*>(indices + size_t(i) * stride);
        // The modifier's matrix of the bone, bind pose to world, completed at the mesh's render sync point.
        const EnBoneMatrix matrix = bone < skin->GetBoneMatrixCount() ? skin->GetBoneMatrices()[bone]
                                                                        : EnBoneMatrix::Identity();
        D3DMATRIX out;
        ToRowVectorMatrix(matrix, out);
        m_pkDevice->SetTransform(D3DTRANSFORMSTATETYPE(D3DTS_WORLDMATRIX(i)), &out);
    }
}

void EnDX9Renderer::Do_RenderMesh(EnMesh* mesh)
{
    if (m_bDeviceLost || !mesh || !m_pkDevice)
        return;
    const EnBound worldBound = mesh->GetWorldBound();
    const EnTransform world = mesh->GetWorldTransform();

    EnPointer<EnDX9MeshMaterialBinding> binding;
    EnShader* shader = GetMeshShader(mesh, binding);
    if (!binding || !shader || !binding->GetVertexDeclaration())
        return;

    EnD3DRenderCall call;
    call.m_pkMesh = mesh;
    call.m_pkWorldBound = &worldBound;
    call.m_pkEffects = GetCurrentEffectState();
    call.m_pkProperties = GetCurrentPropertyState();
    call.m_pkWorld = &world;
    call.m_pkBinding = binding;

    if (shader->PreProcessPipeline(&call) != 0)
        return;
    shader->UpdatePipeline(&call);
    D3DPRIMITIVETYPE type;
    if (!MapPrimitiveType(mesh->GetPrimitiveType(), type))
        return;
    if (binding->GetStreamCount() == 0) {
        EnDX9Debug("EnDX9Renderer::Do_RenderMesh> No vertex streams found to render with on'%s' object, pointer: "
                   "%p, skipping render.\n",
                   DrawnMeshName(mesh), static_cast<void*>(mesh));
        return;
    }
    EnDataStreamRef* regions = binding->GetIndexStream();
    const bool indexed = regions != nullptr;
    if (!indexed)
        regions = mesh->GetStreamRefAt(binding->GetStreams()[0]);
    m_pkRenderStateCache->SetVertexDeclaration(binding->GetVertexDeclaration());
    const u32 draws = DrawCount(mesh);
    const EnDataStreamRef* vertices = mesh->FindFirstVertexStreamRef();

    if (shader->FirstPass() != 0) {
        u32 left = 0;
        do {
            shader->SetupRenderingPass(&call);
            shader->SetupTransformations(&call);
            for (u32 i = 0; i < draws; ++i) {
                call.m_uSubmesh = i;
                const EnDataStream::Region* region = regions ? regions->GetRegionForSubmesh(i) : nullptr;
                call.m_uFirstIndex = region ? region->m_uStart : 0;
                call.m_uIndexCount = region ? region->m_uCount : 0;
                const u32 primitives = mesh->ComputePrimitiveCount(call.m_uIndexCount);
                if (primitives == 0) {
                    EnDX9Debug("EnDX9Renderer::Do_RenderMesh> Zero primitive count in submesh %d of "
                               "EnRenderObject '%s' pointer: %p, skipping render.\n",
                               i, DrawnMeshName(mesh), static_cast<void*>(mesh));
                    continue;
                }
                shader->SetupShaderPrograms(&call);
                m_pkRenderStateCache->CommitShaderConstants();
                shader->PreRenderSubmesh(&call);
                if (indexed) {
                    const EnDataStream::Region* vertexRegion = vertices ? vertices->GetRegionForSubmesh(i) : nullptr;
                    m_pkDevice->DrawIndexedPrimitive(type, 0, 0, vertexRegion ? vertexRegion->m_uCount : 0,
                                                     call.m_uFirstIndex, primitives);
                } else {
                    // The region start is already in the stream offsets the shader bound.
                    m_pkDevice->DrawPrimitive(type, 0, primitives);
                }
                shader->PostRenderSubmesh(&call);
            }
            shader->PostRender(&call);
            left = shader->NextPass();
            ++call.m_uPassesRendered;
        } while (left != 0);
    }
    shader->PostProcessPipeline(&call);
}

//-----------------------------------------------------------------------------
// the default and error shaders
//-----------------------------------------------------------------------------

void EnDX9Renderer::CreateDefaultShaders()
{
    // Shaders carry interned names: a renderer made before the engine runs has neither.
    if (!EnSharedStringTable::Get())
        return;
    m_pkDefaultShader = new EnD3DDefaultShader;
    m_pkDefaultShader->IncRefCount();
    m_pkDefaultShader->Initialize();
    m_pkFallbackMaterial = EnSingleShaderMaterial::CreateFromShader(m_pkDefaultShader, true);
    if (m_pkFallbackMaterial) {
        m_pkFallbackMaterial->IncRefCount();
        if (auto* single = dynamic_cast<EnSingleShaderMaterial*>(m_pkFallbackMaterial))
            single->SetCachedShader(m_pkDefaultShader);
    }
    if (m_bFixedFunctionDefault && m_pkFallbackMaterial)
        SetDefaultMaterial(m_pkFallbackMaterial);
    EnPointer<EnDX9ErrorShader> error = new EnDX9ErrorShader;
    error->Initialize();
    SetErrorShader(error);
}

void EnDX9Renderer::DestroyDefaultShaders()
{
    if (m_pkFallbackMaterial && GetDefaultMaterial() == m_pkFallbackMaterial)
        SetDefaultMaterial(GetInitialDefaultMaterial());
    if (m_pkFallbackMaterial)
        m_pkFallbackMaterial->DecRefCount();
    m_pkFallbackMaterial = nullptr;
    if (m_pkDefaultShader)
        m_pkDefaultShader->DecRefCount();
    m_pkDefaultShader = nullptr;
    // The error shader releases its device through this renderer: it goes before the base's destructor.
    ReleaseErrorShader();
}

void EnDX9Renderer::ResetDefaultShaderEffects()
{
    if (m_pkDefaultShader)
        m_pkDefaultShader->ResetEffectCache();
}

void EnDX9Renderer::UseFallbackDefaultMaterial()
{
    m_bFixedFunctionDefault = true;
    if (m_pkFallbackMaterial && GetDefaultMaterial() != m_pkFallbackMaterial)
        SetDefaultMaterial(m_pkFallbackMaterial);
}
