// EnDX9MeshMaterialBinding: one mesh paired with one shader's adapter table on Direct3D 9: the vertex declaration
// that says which bytes of which stream feed which shader input, the mesh stream bound to each Direct3D stream slot
// (position data always in slot 0) and the index stream. Built once when a shader binds geometry, used every draw.
#pragma once

#include "engine/material/EnMeshMaterialBinding.h"
#include "platform/d3d9/ZrD3D9.h"

#include <vector>

class EnDataStreamRef;
class EnMesh;
class EnSemanticAdapterTable;

class EnDX9MeshMaterialBinding : public EnMeshMaterialBinding
{
public:
    // A new binding for the caller's pointer to hold, or null (one message) when the mesh and table do not fit
    // or the device refuses the declaration. With convertBlendIndices, blend indices are read as D3DCOLOR.
    static EnDX9MeshMaterialBinding* Create(EnMesh* pkMesh, const EnSemanticAdapterTable& kTable,
                                            bool bConvertBlendIndices);

    IDirect3DVertexDeclaration9* GetVertexDeclaration() const { return m_pkVertexDeclaration; }
    // Entry i: the mesh's stream reference bound to Direct3D stream slot i.
    const std::vector<u16>& GetStreams() const { return m_kStreams; }
    u32 GetStreamCount() const { return u32(m_kStreams.size()); }
    EnDataStreamRef* GetIndexStream() const { return m_pkIndexStream; }
    // The elements given to the device, end marker included (empty after a failed creation).
    const std::vector<D3DVERTEXELEMENT9>& GetElements() const { return m_kElements; }

    // The Direct3D type of a mesh element format; false for a format the renderer does not take.
    static bool ConvertFormat(u32 uFormat, D3DDECLTYPE& eType);
    // The Direct3D usage of a renderer semantic (compared by interned handle); false for any other.
    static bool ConvertSemantic(const EnFixedString& kSemantic, D3DDECLUSAGE& eUsage);
    static u32 GetTypeComponentCount(D3DDECLTYPE eType);

protected:
    ~EnDX9MeshMaterialBinding() override;

private:
    EnDX9MeshMaterialBinding() = default;
    friend class DX9CreateBindingContext;

    IDirect3DVertexDeclaration9* m_pkVertexDeclaration = nullptr;
    std::vector<u16> m_kStreams;
    EnDataStreamRef* m_pkIndexStream = nullptr;
    std::vector<D3DVERTEXELEMENT9> m_kElements;
};

// The Direct3D 9 side of the generic walk: each packed element becomes one vertex element of the current slot.
class DX9CreateBindingContext : public EnMeshMaterialBinding::CreateBindingContext
{
public:
    static constexpr u32 MAX_ELEMENTS = 64;

    DX9CreateBindingContext(EnMesh* pkMesh, std::vector<u16>* pkStreamsToSet)
        : CreateBindingContext(pkMesh), m_pkStreamsToSet(pkStreamsToSet)
    {
    }
    bool CallBack_EndOfElementLoop(u32 uMeshStream, EnDataStreamRef* pkStreamRef, const EnDataStreamElement& kElement,
                                   u32 uPackedFormat, const EnFixedString& kRendererSemantic,
                                   u32 uRendererSemanticIndex, u32 uComponents, u32 uElementOffset) override;

    // Room for 64 elements and the end marker.
    D3DVERTEXELEMENT9 m_akElements[MAX_ELEMENTS + 1] = {};
    std::vector<u16>* m_pkStreamsToSet;
};
