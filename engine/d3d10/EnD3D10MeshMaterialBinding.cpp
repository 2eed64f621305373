#include "engine/d3d10/EnD3D10MeshMaterialBinding.h"

#include "engine/d3d10/EnD3D10Error.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/d3d10/EnD3D10SystemDesc.h"
#include "engine/main/EnRenderObject.h"
#include "engine/mesh/EnMesh.h"

namespace
{
constexpr u32 SEMANTIC_INDEX_INDEX = 16;
constexpr u32 SEMANTIC_INDEX_DISPLAYLIST = 29;
} // namespace

bool D3D10CreateBindingContext::CallBack_EndOfElementLoop(u32 meshStream, EnDataStreamRef* streamRef,
                                                          const EnDataStreamElement&, u32 packedFormat,
                                                          const EnFixedString& rendererSemantic,
                                                          u32 rendererSemanticIndex, u32, u32 elementOffset)
{
    const u32 dxgi = EnD3D10SystemDesc::GetDXGIFormatForElement(packedFormat);
    if (dxgi == 0 || !m_pRenderer ||
        !(m_pRenderer->QueryFormatSupport(dxgi) & D3D10_FORMAT_SUPPORT_IA_VERTEX_BUFFER))
        return false;
    if (m_uiElementCount >= EnD3D10MeshMaterialBinding::MAX_ELEMENTS || rendererSemantic.IsNull())
        return false;
    D3D10_INPUT_ELEMENT_DESC& out = m_akElements[m_uiElementCount];
    out.SemanticName = rendererSemantic.GetString();
    out.SemanticIndex = rendererSemanticIndex;
    out.Format = DXGI_FORMAT(dxgi);
    out.InputSlot = m_uiCurrentStream;
    out.AlignedByteOffset = elementOffset;
    const bool instanced = streamRef && streamRef->IsPerInstance();
    out.InputSlotClass = instanced ? D3D10_INPUT_PER_INSTANCE_DATA : D3D10_INPUT_PER_VERTEX_DATA;
    out.InstanceDataStepRate = instanced ? 1 : 0;
    // The slot reads this mesh stream; a slot already recorded must be the same stream.
    if (m_pkSlotStreams->size() == m_uiCurrentStream)
        m_pkSlotStreams->push_back(u16(meshStream));
    else if (m_pkSlotStreams->size() != m_uiCurrentStream + 1 || (*m_pkSlotStreams)[m_uiCurrentStream] != meshStream)
        return false;
    return true;
}

EnD3D10MeshMaterialBinding::~EnD3D10MeshMaterialBinding()
{
    for (CachedLayout& k : m_kLayouts)
        k.m_pLayout->Release();
}

EnD3D10MeshMaterialBinding* EnD3D10MeshMaterialBinding::Create(EnMesh* mesh, const EnSemanticAdapterTable& table)
{
    if (!mesh)
        return nullptr;
    EnPointer<EnD3D10MeshMaterialBinding> binding = new EnD3D10MeshMaterialBinding;
    if (!binding->FillElementDescArray(mesh, table))
        return nullptr;
    // As every engine factory: the caller's pointer takes the reference.
    EnD3D10MeshMaterialBinding* out = binding;
    out->IncRefCount();
    binding = nullptr;
    out->DecRefCountKeep();
    return out;
}

bool EnD3D10MeshMaterialBinding::FillElementDescArray(EnMesh* mesh, const EnSemanticAdapterTable& table)
{
    EnDataStreamRef* index = mesh->FindStreamBySemantic(EnRenderObject::GetCommonSemanticName(SEMANTIC_INDEX_INDEX), 0);
    if (!index && mesh->FindStreamBySemantic(EnRenderObject::GetCommonSemanticName(SEMANTIC_INDEX_DISPLAYLIST), 0))
        return false;
    m_kSlotStreams.clear();
    D3D10CreateBindingContext context(mesh, EnD3D10Renderer::GetRenderer(), &m_kSlotStreams);
    if (!EnMeshMaterialBinding::CreateBinding(context, table))
        return false;
    m_kElements.assign(context.m_akElements, context.m_akElements + context.m_uiElementCount);
    m_pkIndexStream = index;
    return true;
}

ID3D10InputLayout* EnD3D10MeshMaterialBinding::GetInputLayout(const void* signature, u32 size)
{
    for (const CachedLayout& k : m_kLayouts)
        if (k.m_pvSignature == signature)
            return m_pCurrentLayout = k.m_pLayout;
    EnD3D10Renderer* renderer = EnD3D10Renderer::GetRenderer();
    ID3D10Device* device = renderer ? renderer->GetD3DDevice() : nullptr;
    if (!device || m_kElements.empty())
        return nullptr;
    ID3D10InputLayout* layout = nullptr;
    const HRESULT hr = device->CreateInputLayout(m_kElements.data(), u32(m_kElements.size()), signature, size, &layout);
    if (FAILED(hr))
    {
        EnD3D10Error::ReportError(EnD3D10Error::CREATE_INPUT_LAYOUT, "Error HRESULT = 0x%08X.", u32(hr));
        return nullptr;
    }
    if (!layout)
    {
        EnD3D10Error::ReportError(EnD3D10Error::CREATE_INPUT_LAYOUT,
                                  "No error message from D3D10, but input layout is NULL.");
        return nullptr;
    }
    m_kLayouts.insert(m_kLayouts.begin(), CachedLayout{layout, signature});
    return m_pCurrentLayout = layout;
}
