// EnAdditionalGeometryData: the block format with per-group component sizes, the accessors and equality.
#include "engine/main/EnAdditionalGeometryData.h"

#include "engine/main/EnGeometry.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cstring>

namespace
{
const char* const GROUP_NAMES[] = {"FLOAT", "LONG", "ULONG", "SHORT", "USHORT", "BYTE", "UBYTE", "BLEND"};
const u32 GROUP_SIZES[] = {4, 4, 4, 2, 2, 1, 1, 1};
// "AGD_ENTYPE_FLOAT1" .. "AGD_ENTYPE_BLEND4" between the invalid and the count names.
struct TypeNames
{
    char m_aac[34][24];
    TypeNames()
    {
        std::strcpy(m_aac[0], "AGD_ENTYPE_INVALID");
        for (u32 t = 1; t <= 32; ++t)
            EnSprintf(m_aac[t], 24, "AGD_ENTYPE_%s%u", GROUP_NAMES[(t - 1) / 4], (t - 1) % 4 + 1);
        std::strcpy(m_aac[33], "AGD_ENTYPE_COUNT");
    }
};
} // namespace

EnObject* EnAdditionalGeometryData::CreateObject(const char* const*, u32)
{
    return new EnAdditionalGeometryData;
}

EnAdditionalGeometryData::~EnAdditionalGeometryData()
{
    for (u32 i = 0; i < m_kBlocks.GetSize(); ++i)
        RemoveDataBlock(i, true);
    EnMemAlignedFree(m_pkStreams);
    m_pkStreams = nullptr;
}

u32 EnAdditionalGeometryData::GetComponentCount(u32 uType)
{
    return uType >= 1 && uType <= 32 ? ((uType - 1) % 4) + 1 : 0;
}

u32 EnAdditionalGeometryData::GetComponentSize(u32 uType)
{
    return uType >= 1 && uType <= 32 ? GROUP_SIZES[(uType - 1) / 4] : 0;
}

const char* EnAdditionalGeometryData::GetTypeName(u32 uType)
{
    static const TypeNames s_kNames;
    return uType <= 33 ? s_kNames.m_aac[uType] : nullptr;
}

void EnAdditionalGeometryData::SetDataStreamCount(u32 n)
{
    EnMemAlignedFree(m_pkStreams);
    m_pkStreams = nullptr;
    m_uStreams = n;
    if (n == 0)
        return;
    m_pkStreams = static_cast<DataStream*>(EnMemAlignedMalloc(sizeof(DataStream) * size_t(n), alignof(DataStream)));
    for (u32 i = 0; i < n; ++i)
        m_pkStreams[i] = DataStream();
}

EnAdditionalGeometryData::DataBlock* EnAdditionalGeometryData::SetDataBlock(u32 uIndex, u32 uSize)
{
    if (uIndex < m_kBlocks.GetSize())
        RemoveDataBlock(uIndex, false);
    auto* pkBlock = EnNew<DataBlock>();
    pkBlock->m_uSize = uSize;
    pkBlock->m_puData = static_cast<u8*>(EnMemMalloc(uSize ? uSize : 1));
    std::memset(pkBlock->m_puData, 0, uSize);
    if (uIndex >= m_kBlocks.GetCapacity())
        m_kBlocks.SetSize(uIndex + 1);
    m_kBlocks.SetAt(uIndex, pkBlock);
    return pkBlock;
}

u32 EnAdditionalGeometryData::GetDataStreamsInUse() const
{
    u32 n = 0;
    for (u32 i = 0; i < m_uStreams; ++i)
        n += m_pkStreams[i].m_uType != 0 ? 1 : 0;
    return n;
}

bool EnAdditionalGeometryData::GetKeep(u32 i, bool& bKeep) const
{
    if (i >= m_uStreams)
        return false;
    bKeep = (m_pkStreams[i].m_uFlags & FLAG_KEEP) != 0;
    return true;
}

bool EnAdditionalGeometryData::GetConsistency(u32 i, u16& uConsistency) const
{
    if (i >= m_uStreams)
        return false;
    const u8 u = (m_pkStreams[i].m_uFlags & CONSISTENCY_MASK) >> 1;
    uConsistency = u == 1 ? EnGeometryData::MUTABLE : (u == 2 ? EnGeometryData::VOLATILE : EnGeometryData::STATIC);
    return true;
}

bool EnAdditionalGeometryData::GetDataStream(u32 i, void*& pvData, u32& uType, u16& uCount, u32& uTotalSize,
                                             u32& uUnitSize, u32& uStride) const
{
    if (i >= m_uStreams || m_pkStreams[i].m_uType == 0)
        return false;
    const DataStream& k = m_pkStreams[i];
    const DataBlock* pkBlock = m_kBlocks.GetAt(k.m_uBlockIndex);
    // The whole stream must lie in its block, not only its start.
    if (!pkBlock || u64(k.m_uBlockOffset) + k.m_uTotalSize > pkBlock->m_uSize)
        return false;
    pvData = pkBlock->m_puData + k.m_uBlockOffset;
    uType = k.m_uType;
    uCount = m_uVertices;
    uTotalSize = k.m_uTotalSize;
    uUnitSize = k.m_uUnitSize;
    uStride = k.m_uStride;
    return true;
}

bool EnAdditionalGeometryData::RemoveDataBlock(u32 uIndex, bool bClearStreams)
{
    DataBlock* pkBlock = m_kBlocks.GetAt(uIndex);
    if (!pkBlock)
        return false;
    EnMemFree(pkBlock->m_puData);
    EnDelete(pkBlock);
    m_kBlocks.SetAt(uIndex, nullptr);
    for (u32 i = 0; bClearStreams && i < m_uStreams; ++i)
        if (m_pkStreams[i].m_uBlockIndex == uIndex) {
            const u8 uFlags = m_pkStreams[i].m_uFlags;
            m_pkStreams[i] = DataStream();
            m_pkStreams[i].m_uFlags = uFlags;
        }
    return true;
}

void EnAdditionalGeometryData::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    kStream.Read(m_uVertices);
    u32 uStreams = 0;
    kStream.Read(uStreams);
    if (!kStream.CheckRoom(u64(uStreams) * 25, "data stream count"))
        return;
    SetDataStreamCount(uStreams);
    for (u32 i = 0; i < uStreams; ++i) {
        DataStream& k = m_pkStreams[i];
        kStream.Read(k.m_uType);
        kStream.Read(k.m_uUnitSize);
        kStream.Read(k.m_uTotalSize);
        kStream.Read(k.m_uStride);
        kStream.Read(k.m_uBlockIndex);
        kStream.Read(k.m_uBlockOffset);
        kStream.Read(k.m_uFlags);
    }
    u32 uBlocks = 0;
    kStream.Read(uBlocks);
    if (!kStream.CheckRoom(uBlocks, "data block count"))
        return;
    if (uBlocks >= EN_ARRAY_MAX_CAPACITY) {
        kStream.SetDamaged("more than 65534 data blocks");
        return;
    }
    m_kBlocks.SetSize(uBlocks);
    for (u32 b = 0; b < uBlocks && !kStream.HasFailed(); ++b) {
        m_kBlocks.SetAt(b, nullptr);
        if (!kStream.ReadBool())
            continue;
        u32 uSize = 0;
        kStream.Read(uSize);
        if (!kStream.CheckRoom(uSize, "data block size"))
            return;
        DataBlock* pkBlock = SetDataBlock(b, uSize);
        u32 uGroups = 0;
        kStream.Read(uGroups);
        if (!kStream.CheckRoom(u64(uGroups) * 8, "data block group count"))
            return;
        u32* puOffsets = EnNewPlainArray<u32>(uGroups);
        if (uGroups)
            kStream.ReadArray(puOffsets, uGroups);
        for (u32 g = 0; g < uGroups && !kStream.HasFailed(); ++g) {
            u32 uComponents = 0;
            kStream.Read(uComponents);
            if (!kStream.CheckRoom(u64(uComponents) * 4, "data block component count"))
                break;
            u32* puSizes = EnNewPlainArray<u32>(uComponents);
            if (uComponents)
                kStream.ReadArray(puSizes, uComponents);
            u64 uSum = 0;
            for (u32 c = 0; c < uComponents; ++c) {
                if (puSizes[c] != 1 && puSizes[c] != 2 && puSizes[c] != 4)
                    kStream.SetDamaged("data block component size other than 1, 2 or 4");
                uSum += puSizes[c];
            }
            if (!kStream.HasFailed() && u64(puOffsets[g]) + uSum * m_uVertices > uSize)
                kStream.SetDamaged("data block group reaches past its block");
            if (!kStream.HasFailed() && kStream.CheckRoom(uSum * m_uVertices, "data block group")) {
                // Each component is read by its own size, so a file of the other byte order is swapped right.
                u8* pu = pkBlock->m_puData + puOffsets[g];
                for (u32 v = 0; v < m_uVertices; ++v)
                    for (u32 c = 0; c < uComponents; ++c) {
                        if (puSizes[c] == 1) {
                            kStream.Read(*pu);
                        } else if (puSizes[c] == 2) {
                            u16 u;
                            kStream.Read(u);
                            std::memcpy(pu, &u, 2);
                        } else {
                            u32 u;
                            kStream.Read(u);
                            std::memcpy(pu, &u, 4);
                        }
                        pu += puSizes[c];
                    }
            }
            EnMemFree(puSizes);
        }
        EnMemFree(puOffsets);
    }
}

void EnAdditionalGeometryData::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
}

bool EnAdditionalGeometryData::RegisterStreamables(EnStream& kStream)
{
    return EnObject::RegisterStreamables(kStream);
}

void EnAdditionalGeometryData::SaveBlock(EnStream& kStream, u32 uBlock)
{
    const DataBlock* pkBlock = m_kBlocks.GetAt(uBlock);
    kStream.Write(pkBlock->m_uSize);
    // The streams of this block by offset (insertion keeps equal offsets in stream order); the lists are as long
    // as the data needs.
    u32* puOrder = EnNewPlainArray<u32>(m_uStreams + 1);
    u32 n = 0;
    for (u32 i = 0; i < m_uStreams; ++i) {
        if (m_pkStreams[i].m_uBlockIndex != uBlock || GetComponentCount(m_pkStreams[i].m_uType) == 0)
            continue;
        u32 j = n++;
        while (j > 0 && m_pkStreams[puOrder[j - 1]].m_uBlockOffset > m_pkStreams[i].m_uBlockOffset) {
            puOrder[j] = puOrder[j - 1];
            --j;
        }
        puOrder[j] = i;
    }
    // Groups: a stream joins the current one when it starts within the head's bytes. puHeads holds each group's
    // first position in puOrder; a group whose bytes would pass the block is left out.
    u32* puHeads = EnNewPlainArray<u32>(n + 1);
    u32 uGroups = 0;
    for (u32 k = 0; k < n; ++k) {
        const DataStream& s = m_pkStreams[puOrder[k]];
        if (uGroups > 0) {
            const DataStream& h = m_pkStreams[puOrder[puHeads[uGroups - 1]]];
            if (u64(s.m_uBlockOffset) <= u64(h.m_uBlockOffset) + h.m_uTotalSize)
                continue;
        }
        puHeads[uGroups++] = k;
    }
    puHeads[uGroups] = n;
    auto GroupBytes = [&](u32 g) {
        u64 uSum = 0;
        for (u32 k = puHeads[g]; k < puHeads[g + 1]; ++k) {
            const u32 t = m_pkStreams[puOrder[k]].m_uType;
            uSum += GetComponentCount(t) * GetComponentSize(t);
        }
        return uSum;
    };
    auto Fits = [&](u32 g) {
        return u64(m_pkStreams[puOrder[puHeads[g]]].m_uBlockOffset) + GroupBytes(g) * m_uVertices <= pkBlock->m_uSize;
    };
    u32 uWritten = 0;
    for (u32 g = 0; g < uGroups; ++g)
        uWritten += Fits(g) ? 1 : 0;
    kStream.Write(uWritten);
    for (u32 g = 0; g < uGroups; ++g)
        if (Fits(g))
            kStream.Write(m_pkStreams[puOrder[puHeads[g]]].m_uBlockOffset);
    for (u32 g = 0; g < uGroups; ++g) {
        if (!Fits(g))
            continue;
        u32 uComponents = 0;
        for (u32 k = puHeads[g]; k < puHeads[g + 1]; ++k)
            uComponents += GetComponentCount(m_pkStreams[puOrder[k]].m_uType);
        u32* puSizes = EnNewPlainArray<u32>(uComponents);
        u32 c = 0;
        for (u32 k = puHeads[g]; k < puHeads[g + 1]; ++k) {
            const u32 t = m_pkStreams[puOrder[k]].m_uType;
            for (u32 j = 0; j < GetComponentCount(t); ++j)
                puSizes[c++] = GetComponentSize(t);
        }
        kStream.Write(uComponents);
        if (uComponents)
            kStream.WriteArray(puSizes, uComponents);
        const u8* pu = pkBlock->m_puData + m_pkStreams[puOrder[puHeads[g]]].m_uBlockOffset;
        for (u32 v = 0; v < m_uVertices; ++v)
            for (c = 0; c < uComponents; ++c) {
                if (puSizes[c] == 1) {
                    kStream.Write(*pu);
                } else if (puSizes[c] == 2) {
                    u16 u;
                    std::memcpy(&u, pu, 2);
                    kStream.Write(u);
                } else {
                    u32 u;
                    std::memcpy(&u, pu, 4);
                    kStream.Write(u);
                }
                pu += puSizes[c];
            }
        EnMemFree(puSizes);
    }
    EnMemFree(puHeads);
    EnMemFree(puOrder);
}

void EnAdditionalGeometryData::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.Write(m_uVertices);
    kStream.Write(m_uStreams);
    for (u32 i = 0; i < m_uStreams; ++i) {
        const DataStream& k = m_pkStreams[i];
        kStream.Write(k.m_uType);
        kStream.Write(k.m_uUnitSize);
        kStream.Write(k.m_uTotalSize);
        kStream.Write(k.m_uStride);
        kStream.Write(k.m_uBlockIndex);
        kStream.Write(k.m_uBlockOffset);
        kStream.Write(k.m_uFlags);
    }
    kStream.Write(m_kBlocks.GetSize());
    for (u32 b = 0; b < m_kBlocks.GetSize(); ++b) {
        kStream.WriteBool(m_kBlocks.GetAt(b) != nullptr);
        if (m_kBlocks.GetAt(b))
            SaveBlock(kStream, b);
    }
}

bool EnAdditionalGeometryData::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnAdditionalGeometryData*>(pkOther);
    if (m_uVertices != pk->m_uVertices || m_uStreams != pk->m_uStreams ||
        m_kBlocks.GetSize() != pk->m_kBlocks.GetSize())
        return false;
    for (u32 i = 0; i < m_uStreams; ++i) {
        const DataStream& a = m_pkStreams[i];
        const DataStream& b = pk->m_pkStreams[i];
        if (a.m_uType != b.m_uType || a.m_uUnitSize != b.m_uUnitSize || a.m_uTotalSize != b.m_uTotalSize ||
            a.m_uStride != b.m_uStride || a.m_uBlockIndex != b.m_uBlockIndex ||
            a.m_uBlockOffset != b.m_uBlockOffset || a.m_uFlags != b.m_uFlags)
            return false;
    }
    for (u32 i = 0; i < m_kBlocks.GetSize(); ++i) {
        const DataBlock* a = m_kBlocks.GetAt(i);
        const DataBlock* b = pk->m_kBlocks.GetAt(i);
        if (!a || !b) {
            if (a != b)
                return false;
            continue;
        }
        if (a->m_uSize != b->m_uSize || std::memcmp(a->m_puData, b->m_puData, a->m_uSize) != 0)
            return false;
    }
    return true;
}

void EnAdditionalGeometryData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnAdditionalGeometryData"));
    EnAppendViewerString(*pkStrings, EnViewerStringUShort("m_usVertexCount", m_uVertices));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiDataStreamCount", m_uStreams));
    for (u32 i = 0; i < m_uStreams; ++i) {
        const DataStream& k = m_pkStreams[i];
        const u8 uConsistency = (k.m_uFlags & CONSISTENCY_MASK) >> 1;
        EnAppendViewerString(*pkStrings, EnViewerStringUInt("    DataStream Index", i));
        EnAppendViewerString(*pkStrings, EnViewerStringBool("Keep", (k.m_uFlags & FLAG_KEEP) != 0));
        EnAppendViewerString(*pkStrings,
                             EnViewerStringEnum("Consistency", uConsistency == 1   ? "MUTABLE"
                                                               : uConsistency == 2 ? "VOLATILE"
                                                                                   : "STATIC"));
        EnAppendViewerString(*pkStrings, EnViewerStringEnum("m_uiType", GetTypeName(k.m_uType)));
        EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiUnitSize", k.m_uUnitSize));
        EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiTotalSize", k.m_uTotalSize));
        EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiStride", k.m_uStride));
        EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiBlockIndex", k.m_uBlockIndex));
        EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiBlockOffset", k.m_uBlockOffset));
    }
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_aDataBlocks.GetSize()", m_kBlocks.GetSize()));
    for (u32 b = 0; b < m_kBlocks.GetSize(); ++b) {
        const DataBlock* pk = m_kBlocks.GetAt(b);
        EnAppendViewerString(*pkStrings, EnViewerStringUInt("    DataBlock Index", b));
        EnAppendViewerString(*pkStrings, EnViewerStringUInt("        m_uiDataBlockSize", pk ? pk->m_uSize : 0));
        EnAppendViewerString(*pkStrings, pk ? EnViewerStringPointer("        m_pucDataBlock", pk->m_puData)
                                            : EnViewerStringText("        m_pucDataBlock", nullptr));
    }
}
