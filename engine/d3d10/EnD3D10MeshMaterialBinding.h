// EnD3D10MeshMaterialBinding: one mesh paired with one shader's adapter table on Direct3D 10: the input-element
// descriptions the generic walk forms, the mesh stream each input slot reads, the index stream, and the input
// layouts made from them, one per shader input signature (kept newest first).
#pragma once

#include "engine/material/EnMeshMaterialBinding.h"
#include "platform/d3d10/ZrD3D10.h"

#include <vector>

class EnD3D10Renderer;
class EnDataStreamRef;
class EnMesh;
class EnSemanticAdapterTable;

class EnD3D10MeshMaterialBinding : public EnMeshMaterialBinding
{
public:
    static constexpr u32 MAX_ELEMENTS = D3D10_IA_VERTEX_INPUT_STRUCTURE_ELEMENT_COUNT;

    // A new binding for the caller's pointer to hold, or null when the mesh and table do not fit (no message).
    static EnD3D10MeshMaterialBinding* Create(EnMesh* mesh, const EnSemanticAdapterTable& table);

    // Makes the layout for this signature current, creating it on first use; null when the device refused it
    // (error 17 reported; the current layout is kept).
    ID3D10InputLayout* GetInputLayout(const void* signature, u32 size);
    ID3D10InputLayout* GetCurrentInputLayout() const { return m_pCurrentLayout; }
    const std::vector<D3D10_INPUT_ELEMENT_DESC>& GetElements() const { return m_kElements; }
    // Entry i: the mesh's stream reference that input slot i reads.
    const std::vector<u16>& GetSlotStreams() const { return m_kSlotStreams; }
    u32 GetSlotCount() const { return u32(m_kSlotStreams.size()); }
    EnDataStreamRef* GetIndexStream() const { return m_pkIndexStream; }
    u32 GetCachedLayoutCount() const { return u32(m_kLayouts.size()); }

protected:
    ~EnD3D10MeshMaterialBinding() override;

private:
    EnD3D10MeshMaterialBinding() = default;
    bool FillElementDescArray(EnMesh* mesh, const EnSemanticAdapterTable& table);

    struct CachedLayout
    {
        ID3D10InputLayout* m_pLayout;
        const void* m_pvSignature;
    };
    std::vector<D3D10_INPUT_ELEMENT_DESC> m_kElements;
    // The semantic names the elements point at (interned strings live as long as the engine).
    std::vector<CachedLayout> m_kLayouts;
    ID3D10InputLayout* m_pCurrentLayout = nullptr;
    EnDataStreamRef* m_pkIndexStream = nullptr;
    std::vector<u16> m_kSlotStreams;
};

// The Direct3D 10 side of the generic walk: each packed element becomes one input element of the current slot.
class D3D10CreateBindingContext : public EnMeshMaterialBinding::CreateBindingContext
{
public:
    D3D10CreateBindingContext(EnMesh* mesh, EnD3D10Renderer* renderer, std::vector<u16>* slotStreams)
        : CreateBindingContext(mesh), m_pRenderer(renderer), m_pkSlotStreams(slotStreams)
    {
    }
    bool CallBack_EndOfElementLoop(u32 meshStream, EnDataStreamRef* streamRef, const EnDataStreamElement& element,
                                   u32 packedFormat, const EnFixedString& rendererSemantic,
                                   u32 rendererSemanticIndex, u32 components, u32 elementOffset) override;

    D3D10_INPUT_ELEMENT_DESC m_akElements[EnD3D10MeshMaterialBinding::MAX_ELEMENTS] = {};
    EnD3D10Renderer* m_pRenderer;
    std::vector<u16>* m_pkSlotStreams;
};
