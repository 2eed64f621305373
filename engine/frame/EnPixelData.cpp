// EnPixelData: the storage block and its level tables, copying, the byte-order swap, the scene-file record (with
// the level tables and sizes checked before anything is allocated), equality and viewer strings.
#include "engine/frame/EnPixelData.h"

#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnPixelRecord.h"
#include "engine/main/EnViewerStrings.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr u32 STORAGE_HINT = 0x40020000;

u64 LevelSize(const EnPixelFormat& kFormat, u32 uWidth, u32 uHeight)
{
    switch (kFormat.m_eFormat) {
    case EnPixelFormat::FORMAT_DXT1:
        return u64((uHeight + 3) / 4) * ((uWidth + 3) / 4) * 8;
    case EnPixelFormat::FORMAT_DXT3:
    case EnPixelFormat::FORMAT_DXT5:
        return u64((uHeight + 3) / 4) * ((uWidth + 3) / 4) * 16;
    default:
        if (kFormat.m_uBitsPerPixel < 8)
            return u64(uWidth) * uHeight / 2;
        return u64(kFormat.m_uBitsPerPixel / 8) * uWidth * uHeight;
    }
}

bool IsBlockCompressed(const EnPixelFormat& kFormat)
{
    return kFormat.m_eFormat == EnPixelFormat::FORMAT_DXT1 || kFormat.m_eFormat == EnPixelFormat::FORMAT_DXT3 ||
           kFormat.m_eFormat == EnPixelFormat::FORMAT_DXT5;
}
} // namespace

EnObject* EnPixelData::CreateObject(const char* const*, u32)
{
    return new EnPixelData;
}

EnPixelData::EnPixelData(u32 uWidth, u32 uHeight, const EnPixelFormat& kFormat, u32 uLevels, u32 uFaces)
    : m_kFormat(kFormat)
{
    if (uLevels == 0)
        uLevels = EnPixelFormat::GetNumMipmapLevels(uWidth, uHeight);
    uLevels = std::min(uLevels, MAX_MIPMAP_LEVELS);
    uFaces = std::clamp(uFaces, 1u, MAX_FACES);
    m_uBytesPerPixel = IsBlockCompressed(kFormat) ? 0 : kFormat.m_uBitsPerPixel / 8u;
    u32 auWidths[MAX_MIPMAP_LEVELS];
    u32 auHeights[MAX_MIPMAP_LEVELS];
    u32 auOffsets[MAX_MIPMAP_LEVELS + 1];
    u64 uOffset = 0;
    for (u32 i = 0; i < uLevels; ++i) {
        auWidths[i] = std::max(uWidth >> i, 1u);
        auHeights[i] = std::max(uHeight >> i, 1u);
        auOffsets[i] = u32(uOffset);
        uOffset += LevelSize(kFormat, auWidths[i], auHeights[i]);
    }
    auOffsets[uLevels] = u32(uOffset);
    AllocateStorage(uLevels, uFaces, u32(uOffset));
    std::memcpy(m_puWidths, auWidths, sizeof(u32) * uLevels);
    std::memcpy(m_puHeights, auHeights, sizeof(u32) * uLevels);
    std::memcpy(m_puOffsets, auOffsets, sizeof(u32) * (uLevels + 1));
}

EnPixelData::EnPixelData(const EnPixelData& k)
    : EnObject(), m_kFormat(k.m_kFormat), m_uBytesPerPixel(k.m_uBytesPerPixel)
{
    if (k.m_spPalette)
        m_spPalette = k.m_spPalette->Clone();
    if (!k.m_puPixels)
        return;
    AllocateStorage(k.m_uLevels, k.m_uFaces, k.GetFaceSize());
    std::memcpy(m_puWidths, k.m_puWidths, sizeof(u32) * (3 * size_t(m_uLevels) + 1));
    std::memcpy(m_puPixels, k.m_puPixels, size_t(k.GetTotalSize()));
}

EnPixelData::~EnPixelData()
{
    m_spPalette = nullptr;
    FreeStorage();
}

// One block: the faces at a stride of the face size, padded to 4 bytes at the end, then widths, heights, offsets.
void EnPixelData::AllocateStorage(u32 uLevels, u32 uFaces, u32 uFaceSize)
{
    const u64 uPadded = (u64(uFaceSize) + 3) & ~u64(3);
    const u64 uBytes = uFaces * uPadded + 4 * (3 * u64(uLevels) + 1);
    m_puPixels = static_cast<u8*>(EnMemMalloc(size_t(uBytes), STORAGE_HINT));
    m_puWidths = reinterpret_cast<u32*>(m_puPixels + uFaces * uPadded);
    m_puHeights = m_puWidths + uLevels;
    m_puOffsets = m_puHeights + uLevels;
    m_puOffsets[uLevels] = uFaceSize;
    m_uLevels = uLevels;
    m_uFaces = uFaces;
}

void EnPixelData::FreeStorage()
{
    EnMemFree(m_puPixels);
    m_puPixels = nullptr;
    m_puWidths = m_puHeights = m_puOffsets = nullptr;
}

u8* EnPixelData::GetPixels(u32 uLevel, u32 uFace) const
{
    if (!m_puPixels || uLevel >= m_uLevels || uFace >= m_uFaces)
        return nullptr;
    return m_puPixels + size_t(uFace) * GetFaceSize() + m_puOffsets[uLevel];
}

bool EnPixelData::SwapEndianness()
{
    u32 uElementBits = 0;
    if (m_kFormat.m_uBitsPerPixel == 16) {
        uElementBits = 16;
    } else {
        for (const EnPixelFormat::Channel& kChannel : m_kFormat.m_akChannels) {
            if (kChannel.m_uMeaning == EnPixelFormat::COMP_EMPTY)
                continue;
            if (uElementBits != 0 && kChannel.m_uBits != uElementBits)
                return false;
            uElementBits = kChannel.m_uBits;
        }
        if (uElementBits != 16 && uElementBits != 32 && uElementBits != 64)
            return false;
    }
    const u32 uElementBytes = uElementBits / 8;
    for (u32 uFace = 0; uFace < m_uFaces; ++uFace)
        for (u32 uLevel = 0; uLevel < m_uLevels; ++uLevel) {
            u8* pu = GetPixels(uLevel, uFace);
            const u32 uCount = GetSizeInBytes(uLevel) / uElementBytes;
            for (u32 i = 0; i < uCount; ++i, pu += uElementBytes)
                std::reverse(pu, pu + uElementBytes);
        }
    m_kFormat.m_uFlags ^= 1;
    return true;
}

//-----------------------------------------------------------------------------
// Scene-file record
//-----------------------------------------------------------------------------

void EnPixelData::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    FreeStorage();
    m_uLevels = m_uFaces = 0;
    m_kFormat.LoadBinary(kStream);
    kStream.ReadLinkID();
    u32 uLevels = 0;
    kStream.Read(uLevels);
    kStream.Read(m_uBytesPerPixel);
    if (kStream.HasFailed())
        return;
    if (uLevels > MAX_MIPMAP_LEVELS) {
        kStream.SetDamaged("more mipmap levels than pixel data holds");
        return;
    }
    u32 auTables[3 * MAX_MIPMAP_LEVELS];
    for (u32 i = 0; i < uLevels; ++i) {
        kStream.Read(auTables[i]);
        kStream.Read(auTables[uLevels + i]);
        kStream.Read(auTables[2 * uLevels + i]);
    }
    u32 uFaceSize = 0;
    u32 uFaces = 1;
    kStream.Read(uFaceSize);
    if (kStream.GetFileVersion() > EnStreamVersion(10, 3, 0, 5))
        kStream.Read(uFaces);
    if (kStream.HasFailed())
        return;
    // Every level has a size a texture can have and lies inside the face, in order, and the faces are those of a
    // plain image or a cube.
    for (u32 i = 0; i < uLevels; ++i) {
        const u32 uWidth = auTables[i], uHeight = auTables[uLevels + i];
        if (uWidth == 0 || uHeight == 0 || uWidth > MAX_SIDE || uHeight > MAX_SIDE) {
            kStream.SetDamaged("pixel data level size");
            return;
        }
        if (auTables[2 * uLevels + i] > uFaceSize || (i > 0 && auTables[2 * uLevels + i] < auTables[2 * uLevels + i - 1])) {
            kStream.SetDamaged("mipmap level offset beyond the face size");
            return;
        }
        // Converters walk each level by its sides: a level halves the one before and its bytes fit its span.
        if (i > 0 && (uWidth != std::max(auTables[i - 1] >> 1, 1u) || uHeight != std::max(auTables[uLevels + i - 1] >> 1, 1u))) {
            kStream.SetDamaged("mipmap level that does not halve the one before");
            return;
        }
        const u32 uEnd = i + 1 < uLevels ? auTables[2 * uLevels + i + 1] : uFaceSize;
        if (LevelSize(m_kFormat, uWidth, uHeight) > u64(uEnd) - auTables[2 * uLevels + i]) {
            kStream.SetDamaged("mipmap level larger than its bytes");
            return;
        }
    }
    if (uFaces != 1 && uFaces != MAX_FACES) {
        kStream.SetDamaged("pixel data face count");
        return;
    }
    if (!kStream.CheckRoom(u64(uFaceSize) * uFaces, "pixel data bytes"))
        return;
    AllocateStorage(uLevels, uFaces, uFaceSize);
    std::memcpy(m_puWidths, auTables, sizeof(u32) * 3 * size_t(uLevels));
    m_puOffsets[uLevels] = uFaceSize;
    kStream.ReadArray(m_puPixels, u32(u64(uFaceSize) * uFaces));
}

void EnPixelData::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
    m_spPalette = EnPixelRecord::LinkPalette(kStream);
}

bool EnPixelData::RegisterStreamables(EnStream& kStream)
{
    return EnPixelRecord::RegisterStreamables(this, m_spPalette, kStream);
}

void EnPixelData::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    EnPixelRecord::SaveHead(kStream, m_kFormat, m_spPalette, m_puPixels ? m_uLevels : 0, m_uBytesPerPixel, m_puWidths,
                            m_puHeights, m_puOffsets);
    const u32 uFaceSize = GetFaceSize();
    kStream.Write(uFaceSize);
    kStream.Write(m_puPixels ? m_uFaces : 1u);
    if (m_puPixels)
        kStream.WriteArray(m_puPixels, u32(GetTotalSize()));
}

bool EnPixelData::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPixelData>(pkOther);
    if (!pk || !EnObject::IsEqual(pkOther) || !(m_kFormat == pk->m_kFormat))
        return false;
    if (m_spPalette && !m_spPalette->IsEqual(pk->m_spPalette))
        return false;
    if (m_uLevels != pk->m_uLevels || m_uBytesPerPixel != pk->m_uBytesPerPixel || m_uFaces != pk->m_uFaces)
        return false;
    if (!m_puPixels || !pk->m_puPixels)
        return m_puPixels == pk->m_puPixels;
    return std::memcmp(m_puWidths, pk->m_puWidths, sizeof(u32) * (3 * size_t(m_uLevels) + 1)) == 0 &&
           std::memcmp(m_puPixels, pk->m_puPixels, size_t(GetTotalSize())) == 0;
}

void EnPixelData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPixelData"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("Width", GetWidth(0)));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("Height", GetHeight(0)));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiMipmapLevels", m_uLevels));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiFaces", m_uFaces));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("TotalSizeInBytes", u32(GetTotalSize())));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("FaceSizeInBytes", GetFaceSize()));
}
