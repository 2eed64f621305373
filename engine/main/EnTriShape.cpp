// EnTriShape: stream records, triangle accessors and equality of the legacy triangle and line geometry.
#include "engine/main/EnTriShape.h"

#include "engine/main/EnViewerStrings.h"

#include <algorithm>
#include <cstring>

namespace
{
// Whether every index lies below the vertex count; otherwise the load fails.
bool CheckIndices(EnStream& kStream, const u16* pu, u32 uCount, u16 uVertices, const char* pcReason)
{
    for (u32 i = 0; i < uCount; ++i)
        if (pu[i] >= uVertices) {
            kStream.SetDamaged(pcReason);
            return false;
        }
    return true;
}
} // namespace

//-----------------------------------------------------------------------------
// EnTriShapeData
//-----------------------------------------------------------------------------

EnObject* EnTriShapeData::CreateObject(const char* const*, u32)
{
    return new EnTriShapeData;
}

EnTriShapeData::~EnTriShapeData()
{
    FreeShapeArrays();
}

void EnTriShapeData::FreeShapeArrays()
{
    EnMemFree(m_puTriList);
    m_puTriList = nullptr;
    m_uTriListLength = 0;
    EnMemAlignedFree(m_pkGroups);
    m_pkGroups = nullptr;
    m_uGroupCount = 0;
    while (m_pkBlocks) {
        IndexBlock* pkNext = m_pkBlocks->m_pkNext;
        EnMemFree(m_pkBlocks->m_puStorage);
        EnMemAlignedFree(m_pkBlocks);
        m_pkBlocks = pkNext;
    }
}

void EnTriShapeData::SetTriList(u32 uLength, u16* puList)
{
    EnMemFree(m_puTriList);
    m_uTriListLength = uLength;
    m_puTriList = puList;
}

void EnTriShapeData::GetTriangleIndices(u16 i, u16& u0, u16& u1, u16& u2) const
{
    const u32 uFirst = 3u * i;
    if (!m_puTriList || uFirst + 2 >= m_uTriListLength) {
        u0 = u1 = u2 = 0;
        return;
    }
    u0 = m_puTriList[uFirst];
    u1 = m_puTriList[uFirst + 1];
    u2 = m_puTriList[uFirst + 2];
}

u32 EnTriShapeData::GetIndexBlockCapacities(u32* puCapacities, u32 uMax) const
{
    u32 n = 0;
    for (IndexBlock* pk = m_pkBlocks; pk; pk = pk->m_pkNext, ++n)
        if (n < uMax)
            puCapacities[n] = pk->m_uCapacity;
    return n;
}

u16* EnTriShapeData::TakeGroupSlots(u16 n)
{
    IndexBlock* pkBlock = m_pkBlocks;
    while (pkBlock && pkBlock->m_uCapacity - pkBlock->m_uUsed < n)
        pkBlock = pkBlock->m_pkNext;
    if (!pkBlock) {
        // Twice the newest block, but never less than the group: a large group would not fit otherwise.
        const u32 uDouble = 2u * m_pkBlocks->m_uCapacity;
        pkBlock = static_cast<IndexBlock*>(EnMemAlignedMalloc(sizeof(IndexBlock), alignof(IndexBlock)));
        pkBlock->m_uCapacity = uDouble > n ? uDouble : n;
        pkBlock->m_puStorage = EnNewPlainArray<u16>(pkBlock->m_uCapacity);
        pkBlock->m_uUsed = 0;
        pkBlock->m_pkNext = m_pkBlocks;
        m_pkBlocks = pkBlock;
    }
    u16* pu = pkBlock->m_puStorage + pkBlock->m_uUsed;
    pkBlock->m_uUsed += n;
    return pu;
}

void EnTriShapeData::LoadShapeFields(EnStream& kStream)
{
    FreeShapeArrays();
    u32 uLength = 0;
    kStream.Read(uLength);
    const bool bHasList = kStream.ReadBool();
    m_uTriListLength = uLength;
    if (bHasList && uLength > 0) {
        m_puTriList = EnReadNewArray<u16>(kStream, uLength, "triangle list");
        if (!m_puTriList ||
            !CheckIndices(kStream, m_puTriList, uLength, m_uVertices, "triangle index not below the vertex count"))
            return;
    }
    u16 uGroups = 0;
    kStream.Read(uGroups);
    if (uGroups == 0 || !kStream.CheckRoom(2u * uGroups, "shared-normal groups"))
        return;
    m_pkGroups = static_cast<SharedNormalGroup*>(
        EnMemAlignedMalloc(sizeof(SharedNormalGroup) * uGroups, alignof(SharedNormalGroup)));
    for (u16 g = 0; g < uGroups; ++g)
        m_pkGroups[g] = SharedNormalGroup();
    m_uGroupCount = uGroups;
    m_pkBlocks = static_cast<IndexBlock*>(EnMemAlignedMalloc(sizeof(IndexBlock), alignof(IndexBlock)));
    *m_pkBlocks = IndexBlock{EnNewPlainArray<u16>(uGroups), 0, uGroups, nullptr};
    for (u16 g = 0; g < uGroups && !kStream.HasFailed(); ++g) {
        u16 n = 0;
        kStream.Read(n);
        if (n == 0 || !kStream.CheckRoom(2u * n, "shared-normal group"))
            continue;
        u16* pu = TakeGroupSlots(n);
        kStream.ReadArray(pu, n);
        m_pkGroups[g].m_uCount = n;
        m_pkGroups[g].m_puIndices = pu;
    }
}

void EnTriShapeData::SaveShapeFields(EnStream& kStream)
{
    kStream.Write(m_uTriListLength);
    kStream.WriteBool(m_puTriList != nullptr);
    if (m_puTriList)
        kStream.WriteArray(m_puTriList, m_uTriListLength);
    kStream.Write(m_uGroupCount);
    for (u16 g = 0; g < m_uGroupCount; ++g) {
        kStream.Write(m_pkGroups[g].m_uCount);
        if (m_pkGroups[g].m_uCount)
            kStream.WriteArray(m_pkGroups[g].m_puIndices, m_pkGroups[g].m_uCount);
    }
}

bool EnTriShapeData::ShapeFieldsEqual(EnTriShapeData* pk)
{
    // The shared-normal groups are not compared.
    return m_uTriListLength == pk->m_uTriListLength && EnSameArray(m_puTriList, pk->m_puTriList, m_uTriListLength);
}

void EnTriShapeData::StreamLoad(EnStream& kStream)
{
    EnTriBasedGeomData::StreamLoad(kStream);
    LoadShapeFields(kStream);
}

void EnTriShapeData::StreamLink(EnStream& kStream)
{
    EnTriBasedGeomData::StreamLink(kStream);
}

bool EnTriShapeData::RegisterStreamables(EnStream& kStream)
{
    return EnTriBasedGeomData::RegisterStreamables(kStream);
}

void EnTriShapeData::StreamSave(EnStream& kStream)
{
    EnTriBasedGeomData::StreamSave(kStream);
    SaveShapeFields(kStream);
}

bool EnTriShapeData::IsEqual(EnObject* pkOther)
{
    return EnTriBasedGeomData::IsEqual(pkOther) && ShapeFieldsEqual(static_cast<EnTriShapeData*>(pkOther));
}

void EnTriShapeData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnTriBasedGeomData::GetViewerStrings(pkStrings);
}

//-----------------------------------------------------------------------------
// EnTriShapeDynamicData
//-----------------------------------------------------------------------------

EnObject* EnTriShapeDynamicData::CreateObject(const char* const*, u32)
{
    return new EnTriShapeDynamicData;
}

void EnTriShapeDynamicData::StreamLoad(EnStream& kStream)
{
    EnTriShapeData::StreamLoad(kStream);
    kStream.Read(m_uActiveVertices);
    kStream.Read(m_uActiveTriangles);
    if (m_uActiveVertices > m_uVertices || m_uActiveTriangles > m_uTriangles)
        kStream.SetDamaged("active count above its count");
}

void EnTriShapeDynamicData::StreamLink(EnStream& kStream)
{
    EnTriShapeData::StreamLink(kStream);
}

bool EnTriShapeDynamicData::RegisterStreamables(EnStream& kStream)
{
    return EnTriShapeData::RegisterStreamables(kStream);
}

void EnTriShapeDynamicData::StreamSave(EnStream& kStream)
{
    EnTriShapeData::StreamSave(kStream);
    kStream.Write(m_uActiveVertices);
    kStream.Write(m_uActiveTriangles);
}

bool EnTriShapeDynamicData::IsEqual(EnObject* pkOther)
{
    if (!EnTriShapeData::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnTriShapeDynamicData*>(pkOther);
    return m_uActiveVertices == pk->m_uActiveVertices && m_uActiveTriangles == pk->m_uActiveTriangles;
}

void EnTriShapeDynamicData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnTriShapeData::GetViewerStrings(pkStrings);
}

//-----------------------------------------------------------------------------
// EnTriStripsData
//-----------------------------------------------------------------------------

EnObject* EnTriStripsData::CreateObject(const char* const*, u32)
{
    return new EnTriStripsData;
}

EnTriStripsData::~EnTriStripsData()
{
    FreeStrips();
}

void EnTriStripsData::FreeStrips()
{
    EnMemFree(m_puStripLengths);
    EnMemFree(m_puStripLists);
    m_puStripLengths = m_puStripLists = nullptr;
    m_uStrips = 0;
    m_uCursor.store(0, std::memory_order_relaxed);
}

void EnTriStripsData::SetStrips(u16 uStrips, u16* puLengths, u16* puLists)
{
    FreeStrips();
    m_uStrips = uStrips;
    m_puStripLengths = puLengths;
    m_puStripLists = puLists;
    u32 uTriangles = 0;
    for (u16 s = 0; s < uStrips; ++s)
        uTriangles += puLengths[s] - 2u;
    SetTriangleCount(u16(uTriangles));
}

u32 EnTriStripsData::GetBlockAllocationSize() const
{
    return EnTriBasedGeomData::GetBlockAllocationSize() + (m_uStrips + u32(GetStripListLength())) * 2u;
}

void EnTriStripsData::WalkToTriangle(u16 i, u16& u0, u16& u1, u16& u2) const
{
    if (!m_puStripLists || !m_puStripLengths || i >= m_uTriangles) {
        u0 = u1 = u2 = 0;
        return;
    }
    const u64 uCursor = m_uCursor.load(std::memory_order_relaxed);
    u32 uStrip = u32(uCursor & 0xFFFF), uFirst = u32((uCursor >> 16) & 0xFFFF);
    if (i < uFirst || uStrip >= m_uStrips)
        uStrip = uFirst = 0;
    // The walk passes only strips of two indices or more, each two indices longer than its triangles.
    u32 uIndex = uFirst + 2u * uStrip;
    u32 uLocal = i - uFirst;
    // The load checked every length against the triangle count, so the walk ends inside the strips.
    while (uLocal >= m_puStripLengths[uStrip] - 2u) {
        const u32 uInStrip = m_puStripLengths[uStrip] - 2u;
        uLocal -= uInStrip;
        uFirst += uInStrip;
        uIndex += m_puStripLengths[uStrip];
        ++uStrip;
    }
    // A strip shorter than 2 (its count wraps) is never passed: it answers every later triangle, as the walk would.
    const u32 uCount = std::min(m_puStripLengths[uStrip] - 2u, u32(m_uTriangles) - uFirst);
    m_uCursor.store(u64(uStrip) | (u64(uFirst) << 16) | (u64(uCount) << 32), std::memory_order_relaxed);
    const u16* p = m_puStripLists + uIndex;
    if (uLocal & 1) {
        u0 = p[uLocal + 1];
        u1 = p[uLocal];
    } else {
        u0 = p[uLocal];
        u1 = p[uLocal + 1];
    }
    u2 = p[uLocal + 2];
}

void EnTriStripsData::StreamLoad(EnStream& kStream)
{
    EnTriBasedGeomData::StreamLoad(kStream);
    FreeStrips();
    u16 uStrips = 0;
    kStream.Read(uStrips);
    if (uStrips == 0)
        return;
    m_puStripLengths = EnReadNewArray<u16>(kStream, uStrips, "strip lengths");
    if (!m_puStripLengths)
        return;
    m_uStrips = uStrips;
    u32 uSum = 0, uTriangles = 0;
    for (u16 s = 0; s < uStrips; ++s) {
        if (m_puStripLengths[s] < 3) {
            kStream.SetDamaged("strip shorter than 3 indices");
            return;
        }
        uSum += m_puStripLengths[s];
        uTriangles += m_puStripLengths[s] - 2u;
    }
    const u32 uPoints = GetStripListLength();
    if (uSum != uPoints || uTriangles != m_uTriangles) {
        kStream.SetDamaged("strip lengths do not match the triangle count");
        return;
    }
    if (kStream.ReadBool()) {
        m_puStripLists = EnReadNewArray<u16>(kStream, uPoints, "strip indices");
        if (m_puStripLists)
            CheckIndices(kStream, m_puStripLists, uPoints, m_uVertices, "strip index not below the vertex count");
    }
}

void EnTriStripsData::StreamLink(EnStream& kStream)
{
    EnTriBasedGeomData::StreamLink(kStream);
}

bool EnTriStripsData::RegisterStreamables(EnStream& kStream)
{
    return EnTriBasedGeomData::RegisterStreamables(kStream);
}

void EnTriStripsData::StreamSave(EnStream& kStream)
{
    EnTriBasedGeomData::StreamSave(kStream);
    kStream.Write(m_uStrips);
    if (m_uStrips == 0)
        return;
    kStream.WriteArray(m_puStripLengths, m_uStrips);
    kStream.WriteBool(m_puStripLists != nullptr);
    if (m_puStripLists)
        kStream.WriteArray(m_puStripLists, GetStripListLength());
}

bool EnTriStripsData::IsEqual(EnObject* pkOther)
{
    if (!EnTriBasedGeomData::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnTriStripsData*>(pkOther);
    return m_uStrips == pk->m_uStrips && EnSameArray(m_puStripLengths, pk->m_puStripLengths, m_uStrips) &&
           EnSameArray(m_puStripLists, pk->m_puStripLists, GetStripListLength());
}

void EnTriStripsData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnTriBasedGeomData::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnTriStripsData"));
    EnAppendViewerString(*pkStrings, EnViewerStringUShort("m_usStrips", m_uStrips));
}

//-----------------------------------------------------------------------------
// EnLinesData
//-----------------------------------------------------------------------------

EnObject* EnLinesData::CreateObject(const char* const*, u32)
{
    return new EnLinesData;
}

EnLinesData::~EnLinesData()
{
    EnMemFree(m_puFlags);
}

void EnLinesData::SetFlags(u8* puFlags)
{
    EnMemFree(m_puFlags);
    m_puFlags = puFlags;
}

void EnLinesData::StreamLoad(EnStream& kStream)
{
    EnGeometryData::StreamLoad(kStream);
    SetFlags(EnReadNewArray<u8>(kStream, m_uVertices, "line flags"));
}

void EnLinesData::StreamLink(EnStream& kStream)
{
    EnGeometryData::StreamLink(kStream);
}

bool EnLinesData::RegisterStreamables(EnStream& kStream)
{
    return EnGeometryData::RegisterStreamables(kStream);
}

void EnLinesData::StreamSave(EnStream& kStream)
{
    EnGeometryData::StreamSave(kStream);
    // Always present in the file: a data object without flags writes zeros.
    if (m_puFlags)
        kStream.WriteArray(m_puFlags, m_uVertices);
    else
        for (u32 i = 0; i < m_uVertices; ++i)
            kStream.Write(u8(0));
}

bool EnLinesData::IsEqual(EnObject* pkOther)
{
    if (!EnGeometryData::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnLinesData*>(pkOther);
    if (!m_puFlags || !pk->m_puFlags)
        return m_puFlags == pk->m_puFlags;
    return std::memcmp(m_puFlags, pk->m_puFlags, m_uVertices) == 0;
}

void EnLinesData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnGeometryData::GetViewerStrings(pkStrings);
}

//-----------------------------------------------------------------------------
// Geometry objects
//-----------------------------------------------------------------------------

EN_IMPLEMENT_LEGACY_GEOMETRY(EnTriShape, EnTriBasedGeom, false)
EN_IMPLEMENT_LEGACY_GEOMETRY(EnTriStrips, EnTriBasedGeom, true)
EN_IMPLEMENT_LEGACY_GEOMETRY(EnLines, EnGeometry, false)
