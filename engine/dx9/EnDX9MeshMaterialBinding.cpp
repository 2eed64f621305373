// EnDX9MeshMaterialBinding: format and semantic conversions, the walk's callback and the declaration's assembly.
#include "engine/dx9/EnDX9MeshMaterialBinding.h"

#include "engine/dx9/EnDX9Renderer.h"
#include "engine/main/EnRenderObject.h"
#include "engine/mesh/EnMesh.h"

namespace
{
constexpr const char* CREATE = "EnDX9MeshMaterialBinding::Create";
constexpr const char* CALLBACK = "DX9CreateBindingContext::CallBack_EndOfElementLoop";

const char* BoundMeshName(const EnMesh* pkMesh)
{
    const char* pc = pkMesh ? pkMesh->GetName().GetString() : nullptr;
    return pc ? pc : "";
}

u32 Regular(u32 uType, u32 uCount, bool bNormalized)
{
    return EnDataStreamElement::GetFormat(uType, uCount, bNormalized);
}

struct FormatRow
{
    u32 m_uFormat;
    D3DDECLTYPE m_eType;
};

// The packed formats' codes (the regular ones come from their type and count).
constexpr u32 F_UINT_10_10_10_L1 = 0x10439;
constexpr u32 F_NORMINT_10_10_10_L1 = 0x1043A;
constexpr u32 F_UINT_10_10_10_2 = 0x1043E;

const FormatRow* FormatTable(u32& uRows)
{
    using E = EnDataStreamElement;
    static const FormatRow ROWS[] = {
        {Regular(E::T_UINT8, 4, false), D3DDECLTYPE_UBYTE4},
        {Regular(E::T_UINT8, 4, true), D3DDECLTYPE_UBYTE4N},
        {Regular(E::T_INT16, 2, false), D3DDECLTYPE_SHORT2},
        {Regular(E::T_INT16, 4, false), D3DDECLTYPE_SHORT4},
        {Regular(E::T_INT16, 2, true), D3DDECLTYPE_SHORT2N},
        {Regular(E::T_INT16, 4, true), D3DDECLTYPE_SHORT4N},
        {Regular(E::T_UINT16, 2, true), D3DDECLTYPE_USHORT2N},
        {Regular(E::T_UINT16, 4, true), D3DDECLTYPE_USHORT4N},
        {Regular(E::T_FLOAT16, 2, false), D3DDECLTYPE_FLOAT16_2},
        {Regular(E::T_FLOAT16, 4, false), D3DDECLTYPE_FLOAT16_4},
        {Regular(E::T_FLOAT32, 1, false), D3DDECLTYPE_FLOAT1},
        {Regular(E::T_FLOAT32, 2, false), D3DDECLTYPE_FLOAT2},
        {Regular(E::T_FLOAT32, 3, false), D3DDECLTYPE_FLOAT3},
        {Regular(E::T_FLOAT32, 4, false), D3DDECLTYPE_FLOAT4},
        {F_UINT_10_10_10_L1, D3DDECLTYPE_UDEC3},
        {F_NORMINT_10_10_10_L1, D3DDECLTYPE_DEC3N},
        {E::F_NORMUINT8_4_BGRA, D3DDECLTYPE_D3DCOLOR},
        // The four packed bytes pass as one 32-bit value.
        {F_UINT_10_10_10_2, D3DDECLTYPE_FLOAT1},
    };
    uRows = sizeof(ROWS) / sizeof(ROWS[0]);
    return ROWS;
}

struct SemanticRow
{
    u32 m_uCommon; // index into the common semantic names
    D3DDECLUSAGE m_eUsage;
};
const SemanticRow SEMANTICS[] = {
    {1, D3DDECLUSAGE_POSITION},      {20, D3DDECLUSAGE_POSITION},  {29, D3DDECLUSAGE_POSITION},
    {2, D3DDECLUSAGE_NORMAL},        {21, D3DDECLUSAGE_NORMAL},    {3, D3DDECLUSAGE_BINORMAL},
    {22, D3DDECLUSAGE_BINORMAL},     {4, D3DDECLUSAGE_TANGENT},    {23, D3DDECLUSAGE_TANGENT},
    {5, D3DDECLUSAGE_TEXCOORD},      {6, D3DDECLUSAGE_BLENDWEIGHT}, {7, D3DDECLUSAGE_BLENDINDICES},
    {8, D3DDECLUSAGE_COLOR},         {9, D3DDECLUSAGE_PSIZE},      {10, D3DDECLUSAGE_TESSFACTOR},
    {11, D3DDECLUSAGE_DEPTH},        {12, D3DDECLUSAGE_FOG},       {13, D3DDECLUSAGE_POSITIONT},
    {14, D3DDECLUSAGE_SAMPLE},
};
constexpr u32 SEMANTIC_INDEX_INDEX = 16;
constexpr u32 SEMANTIC_INDEX_DISPLAYLIST = 29;
} // namespace

//-----------------------------------------------------------------------------
// conversions
//-----------------------------------------------------------------------------

bool EnDX9MeshMaterialBinding::ConvertFormat(u32 uFormat, D3DDECLTYPE& eType)
{
    u32 uRows = 0;
    const FormatRow* pkRows = FormatTable(uRows);
    for (u32 i = 0; i < uRows; ++i)
        if (pkRows[i].m_uFormat == uFormat) {
            eType = pkRows[i].m_eType;
            return true;
        }
    EnDX9Debug("Format %x: %s%s_%d not supported by renderer.\n", uFormat,
               EnDataStreamElement::IsNormalized(uFormat) ? "NORM" : "",
               EnDataStreamElement::GetTypeName(EnDataStreamElement::GetType(uFormat)),
               EnDataStreamElement::GetComponentCount(uFormat));
    return false;
}

bool EnDX9MeshMaterialBinding::ConvertSemantic(const EnFixedString& kSemantic, D3DDECLUSAGE& eUsage)
{
    if (kSemantic.IsNull())
        return false;
    for (const SemanticRow& kRow : SEMANTICS)
        if (kSemantic == EnRenderObject::GetCommonSemanticName(kRow.m_uCommon)) {
            eUsage = kRow.m_eUsage;
            return true;
        }
    return false;
}

u32 EnDX9MeshMaterialBinding::GetTypeComponentCount(D3DDECLTYPE eType)
{
    static const u8 COUNTS[D3DDECLTYPE_UNUSED] = {1, 2, 3, 4, 4, 4, 2, 4, 4, 2, 4, 2, 4, 3, 3, 2, 4};
    return eType < D3DDECLTYPE_UNUSED ? COUNTS[eType] : 0;
}

//-----------------------------------------------------------------------------
// the walk's callback
//-----------------------------------------------------------------------------

bool DX9CreateBindingContext::CallBack_EndOfElementLoop(u32 uMeshStream, EnDataStreamRef*,
                                                        const EnDataStreamElement& kElement, u32 uPackedFormat,
                                                        const EnFixedString& kRendererSemantic,
                                                        u32 uRendererSemanticIndex, u32 uComponents,
                                                        u32 uElementOffset)
{
    const char* pcSemantic = kRendererSemantic.IsNull() ? "" : kRendererSemantic.GetString();
    D3DDECLTYPE eType = D3DDECLTYPE_UNUSED;
    D3DDECLUSAGE eUsage = D3DDECLUSAGE_POSITION;
    const bool bType = EnDX9MeshMaterialBinding::ConvertFormat(uPackedFormat, eType);
    if (!bType || !EnDX9MeshMaterialBinding::ConvertSemantic(kRendererSemantic, eUsage)) {
        EnDX9Debug("%s> Malformed semantic adapter table for mesh %s: Data type and/or renderer semantic name %s "
                   "aren't supported by DX9.\n    Vertex declaration cannot be created.\n",
                   CALLBACK, BoundMeshName(m_pkMesh), pcSemantic);
        return false;
    }
    if (m_uiElementCount >= MAX_ELEMENTS) {
        EnDX9Debug("%s> Mesh %s needs more than %u vertex elements.\n", CALLBACK, BoundMeshName(m_pkMesh), MAX_ELEMENTS);
        return false;
    }
    if (EnDX9MeshMaterialBinding::GetTypeComponentCount(eType) < uComponents) {
        char acFormat[256];
        EnDataStreamElement::FormatToString(kElement.m_uFormat, acFormat, sizeof(acFormat));
        EnDX9Debug("%s> Malformed semantic adapter table for mesh %s: not enough components in vertex element %s "
                   "for stream %d.\n    D3D will zero out the remaining components incoming to the shader.\n",
                   CALLBACK, BoundMeshName(m_pkMesh), acFormat, m_uiCurrentStream);
    }
    D3DVERTEXELEMENT9& kOut = m_akElements[m_uiElementCount];
    kOut.Stream = WORD(m_uiCurrentStream);
    kOut.Offset = WORD(uElementOffset);
    kOut.Type = eType;
    kOut.Method = D3DDECLMETHOD_DEFAULT;
    kOut.Usage = eUsage;
    kOut.UsageIndex = BYTE(uRendererSemanticIndex);

    const u32 uSize = u32(m_pkStreamsToSet->size());
    if (uSize == m_uiCurrentStream) {
        m_pkStreamsToSet->push_back(u16(uMeshStream));
        return true;
    }
    if (uSize == m_uiCurrentStream + 1) {
        if ((*m_pkStreamsToSet)[m_uiCurrentStream] == uMeshStream)
            return true;
        EnDX9Debug("%s> m_uiCurrentStream already added to m_pkStreamsToSet, but uiStream did not match.\n",
                   CALLBACK);
        return false;
    }
    EnDX9Debug("%s> m_pkStreamsToSet expected to be same size or +1 of m_uiCurrentStream, but wasn't. Was %d vs "
               "%d.\n",
               CALLBACK, uSize, m_uiCurrentStream);
    return false;
}

//-----------------------------------------------------------------------------
// creation and end
//-----------------------------------------------------------------------------

EnDX9MeshMaterialBinding* EnDX9MeshMaterialBinding::Create(EnMesh* pkMesh, const EnSemanticAdapterTable& kTable,
                                                           bool bConvertBlendIndices)
{
    EnDX9Renderer* pkRenderer = EnDX9Renderer::GetDX9Renderer();
    if (!pkMesh || !pkRenderer || !pkRenderer->GetD3DDevice())
        return nullptr;
    EnPointer<EnDX9MeshMaterialBinding> spBinding = new EnDX9MeshMaterialBinding;

    spBinding->m_pkIndexStream = pkMesh->FindStreamBySemantic(EnRenderObject::GetCommonSemanticName(SEMANTIC_INDEX_INDEX), 0);
    if (!spBinding->m_pkIndexStream &&
        pkMesh->FindStreamBySemantic(EnRenderObject::GetCommonSemanticName(SEMANTIC_INDEX_DISPLAYLIST), 0)) {
        EnDX9Debug("%s> Failed to create a vertex declaration for mesh (pointer: %p, name: %s) because the INDEX "
                   "stream was removed during a platform-specific export.\n",
                   CREATE, static_cast<void*>(pkMesh), BoundMeshName(pkMesh));
        return nullptr;
    }

    spBinding->m_kStreams.clear();
    DX9CreateBindingContext kContext(pkMesh, &spBinding->m_kStreams);
    if (!EnMeshMaterialBinding::CreateBinding(kContext, kTable))
        return nullptr;
    const u32 uCount = kContext.m_uiElementCount;
    D3DVERTEXELEMENT9* pkElements = kContext.m_akElements;

    if (bConvertBlendIndices)
        for (u32 i = 0; i < uCount; ++i) {
            if (pkElements[i].Usage != D3DDECLUSAGE_BLENDINDICES)
                continue;
            if (pkElements[i].Type != D3DDECLTYPE_UBYTE4 && pkElements[i].Type != D3DDECLTYPE_D3DCOLOR)
                EnDX9Debug("%s> Element of semantic E_BLENDINDICES is being converted to type F_NORMUINT8_4_BGRA, "
                           "but is not of expected type F_UINT8_4. \n",
                           CREATE);
            pkElements[i].Type = D3DDECLTYPE_D3DCOLOR;
        }
    pkElements[uCount] = D3DDECL_END();

    // Position data always feeds Direct3D stream 0.
    for (u32 i = 0; i < uCount; ++i) {
        if (pkElements[i].Usage != D3DDECLUSAGE_POSITION || pkElements[i].UsageIndex != 0)
            continue;
        const WORD uPosition = pkElements[i].Stream;
        if (uPosition != 0 && uPosition < spBinding->m_kStreams.size()) {
            for (u32 j = 0; j < uCount; ++j) {
                if (pkElements[j].Stream == uPosition)
                    pkElements[j].Stream = 0;
                else if (pkElements[j].Stream == 0)
                    pkElements[j].Stream = uPosition;
            }
            std::swap(spBinding->m_kStreams[0], spBinding->m_kStreams[uPosition]);
        }
        break;
    }

    if (pkRenderer->GetD3DDevice()->CreateVertexDeclaration(pkElements, &spBinding->m_pkVertexDeclaration) !=
            D3D_OK ||
        !spBinding->m_pkVertexDeclaration) {
        spBinding->m_pkVertexDeclaration = nullptr;
        EnDX9Debug("%s> Failed to create vertex declaration for mesh (pointer: %p, name: %s).\n", CREATE,
                   static_cast<void*>(pkMesh), BoundMeshName(pkMesh));
        return nullptr;
    }
    spBinding->m_kElements.assign(pkElements, pkElements + uCount + 1);
    EnDX9MeshMaterialBinding* pkResult = spBinding;
    pkResult->IncRefCount();
    spBinding = nullptr;
    // As every engine factory: the caller's pointer takes the reference.
    pkResult->DecRefCountKeep();
    return pkResult;
}

EnDX9MeshMaterialBinding::~EnDX9MeshMaterialBinding()
{
    if (!m_pkVertexDeclaration)
        return;
    EnDX9Renderer* pkRenderer = EnDX9Renderer::GetDX9Renderer();
    if (!pkRenderer) {
        m_pkVertexDeclaration->Release();
        return;
    }
    if (EnDX9RenderStateCache* pkCache = pkRenderer->GetRenderStateCache())
        pkCache->ForgetVertexDeclaration(m_pkVertexDeclaration);
    EnDX9Renderer::ReleaseThrough(pkRenderer, m_pkVertexDeclaration, EnDX9Renderer::RELEASE_DECLARATION);
}
