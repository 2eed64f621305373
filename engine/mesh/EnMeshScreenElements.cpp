// EnMeshScreenElements: polygons, stream growth, the locks and the scene-file record of screen-element meshes.
#include "engine/mesh/EnMeshScreenElements.h"

#include "core/ZrLogger.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"
#include "engine/mesh/EnMeshBounds.h"
#include "engine/mesh/EnMeshModifier.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr u32 SCREEN_TEXCOORD_SIZE = 8;
constexpr u32 SCREEN_VECTOR_SIZE = 12;

u32 ScreenColorFormat(bool bForceBGRA)
{
    return (bForceBGRA || EnMeshModifier::GetCurrentRendererId() == 2) ? EnDataStreamElement::F_NORMUINT8_4_BGRA
                                                                        : EnDataStreamElement::F_FLOAT32_4;
}

u16 Positive(i32 i, u16 uOtherwise)
{
    return i > 0 ? u16(i) : uOtherwise;
}
} // namespace

EnObject* EnMeshScreenElements::CreateObject(const char* const*, u32)
{
    return new EnMeshScreenElements;
}

EnMeshScreenElements::EnMeshScreenElements() : m_eColorFormat(ScreenColorFormat(false))
{
}

EnMeshScreenElements::EnMeshScreenElements(bool bNormals, bool bColors, u16 uTextureSets, i32 iMaxPolygons,
                                           i32 iPolygonStep, i32 iMaxVertices, i32 iVertexStep, i32 iMaxTriangles,
                                           i32 iTriangleStep, u8 uAccess, bool bForceBGRA)
    : m_eColorFormat(ScreenColorFormat(bForceBGRA))
{
    m_usMaxPQuantity = Positive(iMaxPolygons, 1);
    m_usPGrowBy = Positive(iPolygonStep, 1);
    m_akPolygon.assign(m_usMaxPQuantity, Polygon());
    m_ausPIndexer.assign(m_usMaxPQuantity, FREE);
    m_usMaxVQuantity = Positive(iMaxVertices, 1);
    m_usVGrowBy = Positive(iVertexStep, 1);
    auto Add = [&](const char* pcName, u32 uIndex, u32 uFormat, u32 uCount, u32 uUsage) {
        EnDataStream* pk = EnDataStream::CreateSingleElementDataStream(uFormat, uCount, uAccess, uUsage, nullptr, true);
        if (pk)
            AddStreamRef(pk, pcName, uIndex)->SetRegionIndexForSubmesh(0, 0);
    };
    Add("POSITION", 0, EnDataStreamElement::F_FLOAT32_3, m_usMaxVQuantity, EnDataStream::USAGE_VERTEX);
    if (bNormals)
        Add("NORMAL", 0, EnDataStreamElement::F_FLOAT32_3, m_usMaxVQuantity, EnDataStream::USAGE_VERTEX);
    if (bColors)
        Add("COLOR", 0, m_eColorFormat, m_usMaxVQuantity, EnDataStream::USAGE_VERTEX);
    for (u32 i = 0; i < uTextureSets; ++i)
        Add("TEXCOORD", i, EnDataStreamElement::F_FLOAT32_2, m_usMaxVQuantity, EnDataStream::USAGE_VERTEX);
    m_bHasNormals = bNormals;
    m_bHasColors = bColors;
    m_uTextureSets = uTextureSets;
    m_usMaxIQuantity = iMaxTriangles > 0 ? u16(iMaxTriangles * 3) : 3;
    m_usIGrowBy = iTriangleStep > 0 ? u16(iTriangleStep * 3) : 3;
    Add("INDEX", 0, EnDataStreamElement::F_UINT16_1, m_usMaxIQuantity, EnDataStream::USAGE_VERTEX_INDEX);
    SetSubmeshCount(1);
    for (u32 r = 0; r < GetStreamRefCount(); ++r)
        GetStreamRefAt(r)->SetRegionIndexForSubmesh(0, 0);
    SetVertexCount(0);
    SetIndexCount(0);
    UpdateCachedPrimitiveCount();
    if (EnDataStream* pk = bNormals ? GetNormalStream() : nullptr)
        if (auto* pf = static_cast<f32*>(pk->Lock(EnDataStream::LOCK_WRITE))) {
            for (u32 v = 0; v < m_usMaxVQuantity; ++v) {
                pf[v * 3] = 0.0f;
                pf[v * 3 + 1] = 0.0f;
                pf[v * 3 + 2] = -1.0f;
            }
            pk->Unlock(EnDataStream::LOCK_WRITE);
        }
}

EnMeshScreenElements::~EnMeshScreenElements()
{
    if (m_bLockedAll)
        UnlockAllStreams();
}

//-----------------------------------------------------------------------------
// streams
//-----------------------------------------------------------------------------

EnDataStream* EnMeshScreenElements::FindOwnStream(const char* pcName, u32 uIndex, u32 uFormat) const
{
    EnDataStreamRef* pk = FindStreamBySemantic(pcName, uIndex, uFormat);
    return pk ? pk->GetDataStream() : nullptr;
}

EnDataStream* EnMeshScreenElements::GetPositionStream() const
{
    return FindOwnStream("POSITION", 0, EnDataStreamElement::F_FLOAT32_3);
}
EnDataStream* EnMeshScreenElements::GetNormalStream() const
{
    return FindOwnStream("NORMAL", 0, EnDataStreamElement::F_FLOAT32_3);
}
EnDataStream* EnMeshScreenElements::GetColorStream() const
{
    return FindOwnStream("COLOR", 0, m_eColorFormat);
}
EnDataStream* EnMeshScreenElements::GetTexCoordStream(u32 uSet) const
{
    return FindOwnStream("TEXCOORD", uSet, EnDataStreamElement::F_FLOAT32_2);
}
EnDataStream* EnMeshScreenElements::GetIndexStream() const
{
    return FindOwnStream("INDEX", 0, EnDataStreamElement::F_UINT16_1);
}

void EnMeshScreenElements::RefreshStreamFlags()
{
    m_bHasNormals = GetNormalStream() != nullptr;
    m_bHasColors = GetColorStream() != nullptr;
    m_uTextureSets = GetSemanticCount("TEXCOORD");
}

u32 EnMeshScreenElements::GetVertexCountInUse() const
{
    const EnDataStream* pk = GetPositionStream();
    return pk && pk->GetRegionCount() ? pk->GetRegion(0).m_uCount : 0;
}

u32 EnMeshScreenElements::GetIndexCountInUse() const
{
    const EnDataStream* pk = GetIndexStream();
    return pk && pk->GetRegionCount() ? pk->GetRegion(0).m_uCount : 0;
}

void EnMeshScreenElements::SetVertexCount(u32 uCount)
{
    auto Set = [uCount](EnDataStream* pk) {
        if (!pk)
            return;
        if (!pk->GetRegionCount())
            pk->AddRegion({0, 0});
        pk->GetRegions()[0].m_uCount = uCount;
    };
    Set(GetPositionStream());
    if (m_bHasNormals)
        Set(GetNormalStream());
    if (m_bHasColors)
        Set(GetColorStream());
    for (u32 i = 0; i < m_uTextureSets; ++i)
        Set(GetTexCoordStream(i));
}

void EnMeshScreenElements::SetIndexCount(u32 uCount)
{
    if (EnDataStream* pk = GetIndexStream()) {
        if (!pk->GetRegionCount())
            pk->AddRegion({0, 0});
        pk->GetRegions()[0].m_uCount = uCount;
    }
}

u32 EnMeshScreenElements::GrownCapacity(u32 uCapacity, u32 uStep, u32 uRequired)
{
    if (uRequired <= uCapacity)
        return uCapacity;
    const u32 uSteps = u32(f32(uRequired - uCapacity) / f32(uStep) + 0.5f);
    return uCapacity + uStep * (uSteps + 1);
}

void EnMeshScreenElements::ResizeStream(EnDataStream* pkStream, u32 uElementSize, u32 uCount)
{
    if (!pkStream)
        return;
    std::vector<u8> kCopy;
    if (pkStream->GetAccessMask() & EnDataStream::ACCESS_CPU_READ) {
        const u32 uBytes = std::min(pkStream->GetSize(), uElementSize * pkStream->GetCount());
        if (const void* pv = pkStream->Lock(EnDataStream::LOCK_READ)) {
            kCopy.assign(static_cast<const u8*>(pv), static_cast<const u8*>(pv) + uBytes);
            pkStream->Unlock(EnDataStream::LOCK_READ);
        }
    }
    pkStream->Resize(uElementSize * uCount);
    if (!kCopy.empty())
        if (void* pv = pkStream->Lock(EnDataStream::LOCK_WRITE)) {
            std::memcpy(pv, kCopy.data(), std::min<size_t>(kCopy.size(), pkStream->GetSize()));
            pkStream->Unlock(EnDataStream::LOCK_WRITE);
        }
}

bool EnMeshScreenElements::GrowVertices(u32 uRequired)
{
    const u32 uNew = GrownCapacity(m_usMaxVQuantity, m_usVGrowBy, uRequired);
    if (uNew == m_usMaxVQuantity)
        return true;
    // The capacity is a u16: past it the streams would be smaller than what is written.
    if (uNew > MAX_COUNT)
        return false;
    ResizeStream(GetPositionStream(), SCREEN_VECTOR_SIZE, uNew);
    if (m_bHasNormals)
        ResizeStream(GetNormalStream(), SCREEN_VECTOR_SIZE, uNew);
    if (m_bHasColors)
        ResizeStream(GetColorStream(), m_eColorFormat == EnDataStreamElement::F_FLOAT32_4 ? 16 : 4, uNew);
    for (u32 i = 0; i < m_uTextureSets; ++i)
        ResizeStream(GetTexCoordStream(i), SCREEN_TEXCOORD_SIZE, uNew);
    m_usMaxVQuantity = u16(uNew);
    return true;
}

bool EnMeshScreenElements::GrowIndices(u32 uRequired)
{
    const u32 uNew = GrownCapacity(m_usMaxIQuantity, m_usIGrowBy, uRequired);
    if (uNew == m_usMaxIQuantity)
        return true;
    if (uNew > MAX_COUNT)
        return false;
    ResizeStream(GetIndexStream(), 2, uNew);
    m_usMaxIQuantity = u16(uNew);
    return true;
}

//-----------------------------------------------------------------------------
// polygons
//-----------------------------------------------------------------------------

i32 EnMeshScreenElements::Insert(u16 uVertices, u16 uTriangles, const u32* puTriangles)
{
    if (uVertices < 3 || (uTriangles > 0 && !puTriangles))
        return -1;
    if (uTriangles == 0)
        uTriangles = u16(uVertices - 2);
    const u32 uFirstVertex = GetVertexCountInUse();
    const u32 uFirstIndex = GetIndexCountInUse();
    const u32 V = uFirstVertex + uVertices;
    const u32 I = uFirstIndex + 3u * uTriangles;
    // Counts are u16: a polygon past them is refused before anything changes.
    const bool bPolygonsFull = m_usPQuantity == MAX_COUNT ||
                               (m_usPQuantity >= m_usMaxPQuantity && u32(m_usMaxPQuantity) + m_usPGrowBy > MAX_COUNT);
    if (V > MAX_COUNT || I > MAX_COUNT || GrownCapacity(m_usMaxVQuantity, m_usVGrowBy, V) > MAX_COUNT ||
        GrownCapacity(m_usMaxIQuantity, m_usIGrowBy, I) > MAX_COUNT || bPolygonsFull) {
        ZR_LOG_WARNING("EnMeshScreenElements: a polygon of %u vertices and %u triangles passes 65,535; refused\n",
                       u32(uVertices), u32(uTriangles));
        return -1;
    }
    const u16 p = m_usPQuantity++;
    if (m_usPQuantity > m_usMaxPQuantity) {
        m_usMaxPQuantity = u16(m_usMaxPQuantity + m_usPGrowBy);
        m_akPolygon.resize(m_usMaxPQuantity);
        m_ausPIndexer.resize(m_usMaxPQuantity, FREE);
    }
    m_akPolygon[p] = {uVertices, u16(uFirstVertex), uTriangles, u16(uFirstIndex)};
    i32 iHandle = -1;
    for (u32 h = 0; h < m_usPQuantity; ++h)
        if (m_ausPIndexer[h] == FREE) {
            m_ausPIndexer[h] = p;
            iHandle = i32(h);
            break;
        }
    const bool bRelock = m_bLockedAll && (V > m_usMaxVQuantity || I > m_usMaxIQuantity);
    if (bRelock)
        UnlockAllStreams();
    GrowVertices(V);
    SetVertexCount(V);
    GrowIndices(I);
    SetIndexCount(I);
    UpdateCachedPrimitiveCount();
    if (bRelock)
        LockAllStreams(EnDataStream::LOCK_WRITE);
    EnDataStream* pkIndex = GetIndexStream();
    u16* pu = m_bLockedAll ? m_puLockedIndices
                           : (pkIndex ? static_cast<u16*>(pkIndex->Lock(EnDataStream::LOCK_WRITE)) : nullptr);
    if (pu) {
        for (u32 i = 0; i < uTriangles; ++i)
            for (u32 c = 0; c < 3; ++c)
                pu[uFirstIndex + i * 3 + c] =
                    u16(uFirstVertex + (puTriangles ? puTriangles[i * 3 + c] : (c == 0 ? 0 : i + c)));
        if (!m_bLockedAll)
            pkIndex->Unlock(EnDataStream::LOCK_WRITE);
    }
    return iHandle;
}

bool EnMeshScreenElements::IsValid(i32 iHandle) const
{
    return iHandle >= 0 && iHandle < i32(m_usMaxPQuantity) && u32(iHandle) < m_ausPIndexer.size() &&
           m_ausPIndexer[iHandle] != FREE && m_ausPIndexer[iHandle] < m_akPolygon.size();
}

const EnMeshScreenElements::Polygon* EnMeshScreenElements::GetPolygon(i32 iHandle) const
{
    return IsValid(iHandle) ? &m_akPolygon[m_ausPIndexer[iHandle]] : nullptr;
}

bool EnMeshScreenElements::SetRectangle(i32 iHandle, f32 fX, f32 fY, f32 fWidth, f32 fHeight)
{
    const Polygon* pk = GetPolygon(iHandle);
    if (!pk || pk->m_uVertices != 4)
        return false;
    EnDataStream* pkStream = GetPositionStream();
    f32* pf = m_bLockedAll ? m_pfLockedPositions
                           : (pkStream ? static_cast<f32*>(pkStream->Lock(EnDataStream::LOCK_WRITE)) : nullptr);
    if (!pf)
        return false;
    const f32 af[12] = {fX, fY, 0, fX, fY + fHeight, 0, fX + fWidth, fY + fHeight, 0, fX + fWidth, fY, 0};
    std::memcpy(pf + size_t(pk->m_uFirstVertex) * 3, af, sizeof af);
    if (!m_bLockedAll)
        pkStream->Unlock(EnDataStream::LOCK_WRITE);
    m_bBoundNeedsUpdate = true;
    return true;
}

bool EnMeshScreenElements::SetTextures(i32 iHandle, u32 uSet, f32 fLeft, f32 fTop, f32 fRight, f32 fBottom)
{
    const Polygon* pk = GetPolygon(iHandle);
    if (uSet >= m_uTextureSets || !pk || pk->m_uVertices != 4)
        return false;
    const f32 af[8] = {fLeft, fTop, fLeft, fBottom, fRight, fBottom, fRight, fTop};
    return SetTextureArray(iHandle, uSet, af);
}

bool EnMeshScreenElements::SetTextureArray(i32 iHandle, u32 uSet, const f32* pfCoordinates)
{
    const Polygon* pk = GetPolygon(iHandle);
    if (uSet >= m_uTextureSets || !pk || !pfCoordinates || pk->m_uVertices == 0)
        return false;
    auto* pf = static_cast<f32*>(LockTexCoords(uSet, EnDataStream::LOCK_WRITE));
    if (!pf)
        return false;
    std::memcpy(pf + size_t(pk->m_uFirstVertex) * 2, pfCoordinates, size_t(pk->m_uVertices) * 2 * sizeof(f32));
    UnlockTexCoords(uSet, EnDataStream::LOCK_WRITE);
    return true;
}

//-----------------------------------------------------------------------------
// locks
//-----------------------------------------------------------------------------

void EnMeshScreenElements::LockAllStreams(u8 uLock)
{
    auto Lock = [uLock](EnDataStream* pk) { return pk ? pk->Lock(uLock) : nullptr; };
    m_pfLockedPositions = static_cast<f32*>(Lock(GetPositionStream()));
    m_puLockedIndices = static_cast<u16*>(Lock(GetIndexStream()));
    m_pfLockedNormals = m_bHasNormals ? static_cast<f32*>(Lock(GetNormalStream())) : nullptr;
    m_pvLockedColors = m_bHasColors ? Lock(GetColorStream()) : nullptr;
    m_kLockedTexCoords.resize(m_uTextureSets, nullptr);
    for (u32 i = 0; i < m_uTextureSets; ++i)
        m_kLockedTexCoords[i] = static_cast<f32*>(Lock(GetTexCoordStream(i)));
    m_uLockMask = uLock;
    m_bLockedAll = true;
}

void EnMeshScreenElements::UnlockAllStreams()
{
    auto Unlock = [this](EnDataStream* pk, const void* pv) {
        if (pk && pv)
            pk->Unlock(m_uLockMask);
    };
    Unlock(GetPositionStream(), m_pfLockedPositions);
    Unlock(GetIndexStream(), m_puLockedIndices);
    Unlock(GetNormalStream(), m_pfLockedNormals);
    Unlock(GetColorStream(), m_pvLockedColors);
    for (u32 i = 0; i < m_kLockedTexCoords.size(); ++i) {
        Unlock(GetTexCoordStream(i), m_kLockedTexCoords[i]);
        m_kLockedTexCoords[i] = nullptr;
    }
    m_pfLockedPositions = m_pfLockedNormals = nullptr;
    m_puLockedIndices = nullptr;
    m_pvLockedColors = nullptr;
    m_uLockMask = 0;
    m_bLockedAll = false;
}

void* EnMeshScreenElements::LockTexCoords(u32 uSet, u8 uLock)
{
    if (m_bLockedAll)
        return uSet < m_kLockedTexCoords.size() ? m_kLockedTexCoords[uSet] : nullptr;
    EnDataStream* pk = uSet < m_uTextureSets ? GetTexCoordStream(uSet) : nullptr;
    return pk ? pk->Lock(uLock) : nullptr;
}

void EnMeshScreenElements::UnlockTexCoords(u32 uSet, u8 uLock)
{
    if (m_bLockedAll)
        return;
    EnDataStream* pk = uSet < m_uTextureSets ? GetTexCoordStream(uSet) : nullptr;
    if (pk && pk->IsLocked())
        pk->Unlock(uLock);
}

void EnMeshScreenElements::UpdateBound()
{
    m_bBoundNeedsUpdate = false;
    const u32 n = GetVertexCountInUse();
    EnDataStream* pk = GetPositionStream();
    if (!n || !pk)
        return;
    if (const auto* pf = static_cast<const f32*>(pk->Lock(EnDataStream::LOCK_READ))) {
        EnBound k;
        EnComputeBoundFromPoints(k, std::min(n, pk->GetCount()), pf, SCREEN_VECTOR_SIZE);
        SetModelBound(k);
        pk->Unlock(EnDataStream::LOCK_READ);
    }
}

void EnMeshScreenElements::SetPolygonArray(const Polygon* pk, u32 uCount)
{
    if (!uCount || !pk)
        return;
    m_akPolygon.assign(pk, pk + uCount);
}

void EnMeshScreenElements::SetIndexerArray(const u16* pu, u32 uCount)
{
    if (!uCount || !pu)
        return;
    m_ausPIndexer.assign(pu, pu + uCount);
}

//-----------------------------------------------------------------------------
// scene file
//-----------------------------------------------------------------------------

void EnMeshScreenElements::StreamLoad(EnStream& kStream)
{
    EnMesh::StreamLoad(kStream);
    u16 c = 0;
    kStream.Read(c);
    // The arrays are sized from the capacity, which the bytes left must hold.
    if (!kStream.CheckRoom(u64(c) * 10 + 12, "screen-element polygon capacity"))
        return;
    m_usMaxPQuantity = c;
    m_akPolygon.assign(c, Polygon());
    m_ausPIndexer.assign(c, FREE);
    for (Polygon& k : m_akPolygon) {
        kStream.Read(k.m_uVertices);
        kStream.Read(k.m_uFirstVertex);
        kStream.Read(k.m_uTriangles);
        kStream.Read(k.m_uFirstIndex);
    }
    for (u16& u : m_ausPIndexer)
        kStream.Read(u);
    kStream.Read(m_usPGrowBy);
    kStream.Read(m_usPQuantity);
    kStream.Read(m_usMaxVQuantity);
    kStream.Read(m_usVGrowBy);
    kStream.Read(m_usMaxIQuantity);
    kStream.Read(m_usIGrowBy);
    if (kStream.GetFileVersion() >= EnStreamVersion(20, 4, 0, 12))
        kStream.Read(m_eColorFormat);
    // A count past the capacity would address records that do not exist.
    if (m_usPQuantity > m_usMaxPQuantity) {
        ZR_LOG_WARNING("EnMeshScreenElements: %u polygons in a capacity of %u; none kept\n", u32(m_usPQuantity),
                       u32(m_usMaxPQuantity));
        m_usPQuantity = 0;
        m_ausPIndexer.assign(c, FREE);
    }
    if (!m_usPGrowBy)
        m_usPGrowBy = 1;
    if (!m_usVGrowBy)
        m_usVGrowBy = 1;
    if (!m_usIGrowBy)
        m_usIGrowBy = 3;
}

void EnMeshScreenElements::StreamLink(EnStream& kStream)
{
    EnMesh::StreamLink(kStream);
    RefreshStreamFlags();
}

bool EnMeshScreenElements::RegisterStreamables(EnStream& kStream)
{
    return EnMesh::RegisterStreamables(kStream);
}

void EnMeshScreenElements::StreamSave(EnStream& kStream)
{
    EnMesh::StreamSave(kStream);
    kStream.Write(m_usMaxPQuantity);
    for (u32 i = 0; i < m_usMaxPQuantity; ++i) {
        const Polygon k = i < m_akPolygon.size() ? m_akPolygon[i] : Polygon();
        kStream.Write(k.m_uVertices);
        kStream.Write(k.m_uFirstVertex);
        kStream.Write(k.m_uTriangles);
        kStream.Write(k.m_uFirstIndex);
    }
    for (u32 i = 0; i < m_usMaxPQuantity; ++i)
        kStream.Write(u16(i < m_ausPIndexer.size() ? m_ausPIndexer[i] : FREE));
    kStream.Write(m_usPGrowBy);
    kStream.Write(m_usPQuantity);
    kStream.Write(m_usMaxVQuantity);
    kStream.Write(m_usVGrowBy);
    kStream.Write(m_usMaxIQuantity);
    kStream.Write(m_usIGrowBy);
    kStream.Write(m_eColorFormat);
}

bool EnMeshScreenElements::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnMeshScreenElements>(pkOther);
    if (!pk || !EnMesh::IsEqual(pkOther) || m_usMaxPQuantity != pk->m_usMaxPQuantity ||
        m_usPGrowBy != pk->m_usPGrowBy || m_usPQuantity != pk->m_usPQuantity ||
        m_usMaxVQuantity != pk->m_usMaxVQuantity || m_usVGrowBy != pk->m_usVGrowBy ||
        m_usMaxIQuantity != pk->m_usMaxIQuantity || m_usIGrowBy != pk->m_usIGrowBy ||
        m_eColorFormat != pk->m_eColorFormat || m_akPolygon.size() != pk->m_akPolygon.size() ||
        m_ausPIndexer != pk->m_ausPIndexer)
        return false;
    return m_akPolygon.empty() ||
           std::memcmp(m_akPolygon.data(), pk->m_akPolygon.data(), m_akPolygon.size() * sizeof(Polygon)) == 0;
}

EnObject* EnMeshScreenElements::CreateClone(EnCloningProcess& kProcess)
{
    auto* pkClone = new EnMeshScreenElements;
    CopyMembers(pkClone, kProcess);
    return pkClone;
}

void EnMeshScreenElements::CopyMembers(EnObject* pkObject, EnCloningProcess& kProcess)
{
    EnMesh::CopyMembers(pkObject, kProcess);
    auto* pk = static_cast<EnMeshScreenElements*>(pkObject);
    pk->m_akPolygon = m_akPolygon;
    pk->m_ausPIndexer = m_ausPIndexer;
    pk->m_usMaxPQuantity = m_usMaxPQuantity;
    pk->m_usPGrowBy = m_usPGrowBy;
    pk->m_usPQuantity = m_usPQuantity;
    pk->m_usMaxVQuantity = m_usMaxVQuantity;
    pk->m_usVGrowBy = m_usVGrowBy;
    pk->m_usMaxIQuantity = m_usMaxIQuantity;
    pk->m_usIGrowBy = m_usIGrowBy;
    pk->m_eColorFormat = m_eColorFormat;
    pk->m_bHasNormals = m_bHasNormals;
    pk->m_bHasColors = m_bHasColors;
    pk->m_uTextureSets = m_uTextureSets;
}

void EnMeshScreenElements::ProcessClone(EnCloningProcess& kProcess)
{
    EnMesh::ProcessClone(kProcess);
}

void EnMeshScreenElements::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnMesh::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnMeshScreenElements"));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("m_akPolygon", m_akPolygon.data()));
    EnAppendViewerString(*pkStrings, EnViewerStringPointer("m_ausPIndexer", m_ausPIndexer.data()));
    EnAppendViewerString(*pkStrings, EnViewerStringUShort("m_usMaxPQuantity", m_usMaxPQuantity));
    EnAppendViewerString(*pkStrings, EnViewerStringUShort("m_usPGrowBy", m_usPGrowBy));
    EnAppendViewerString(*pkStrings, EnViewerStringUShort("m_usPQuantity", m_usPQuantity));
    EnAppendViewerString(*pkStrings, EnViewerStringUShort("m_usMaxVQuantity", m_usMaxVQuantity));
    EnAppendViewerString(*pkStrings, EnViewerStringUShort("m_usVGrowBy", m_usVGrowBy));
    EnAppendViewerString(*pkStrings, EnViewerStringUShort("m_usMaxIQuantity", m_usMaxIQuantity));
    EnAppendViewerString(*pkStrings, EnViewerStringUShort("m_usIGrowBy", m_usIGrowBy));
    EnAppendViewerString(*pkStrings, EnViewerStringInt("m_eColorFormat", i32(m_eColorFormat)));
}
