// EnPersistentSrcTextureRendererData: the pixel block, its stream record (with checks of the level tables) and
// equality.
#include "engine/main/EnPersistentSrcTextureRendererData.h"

#include "engine/main/EnPlainArray.h"
#include "engine/main/EnPixelRecord.h"
#include "engine/main/EnViewerStrings.h"

#include <cstring>

namespace
{
const char* const PLATFORMS[] = {"EN_ANY - Generic (default)", "EN_XENON", "EN_PS3", "EN_DX9", "EN_WII", "EN_D3D10"};
} // namespace

EnObject* EnPersistentSrcTextureRendererData::CreateObject(const char* const*, u32)
{
    return new EnPersistentSrcTextureRendererData;
}

EnPersistentSrcTextureRendererData::~EnPersistentSrcTextureRendererData()
{
    FreeData();
}

const char* EnPersistentSrcTextureRendererData::GetPlatformText(u32 uPlatform)
{
    return uPlatform <= EN_D3D10 ? PLATFORMS[uPlatform] : "UNKNOWN!";
}

void EnPersistentSrcTextureRendererData::AllocateData(u32 uLevels, u32 uFaces, u32 uFaceSize)
{
    const u64 uFaceBytes = (u64(uFaceSize) + 3) & ~u64(3);
    m_uAllocated = uFaces * uFaceBytes + 12 * u64(uLevels) + 4;
    m_puPixels = static_cast<u8*>(EnMemMalloc(size_t(m_uAllocated)));
    m_puWidths = reinterpret_cast<u32*>(m_puPixels + uFaces * uFaceBytes);
    m_puHeights = m_puWidths + uLevels;
    m_puOffsets = m_puHeights + uLevels;
    m_uLevels = uLevels;
    m_uFaces = uFaces;
}

void EnPersistentSrcTextureRendererData::FreeData()
{
    EnMemFree(m_puPixels);
    m_puPixels = nullptr;
    m_puWidths = m_puHeights = m_puOffsets = nullptr;
    m_uAllocated = 0;
}

void EnPersistentSrcTextureRendererData::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    FreeData();
    m_kFormat.LoadBinary(kStream);
    kStream.ReadLinkID();
    u32 uLevels = 0;
    kStream.Read(uLevels);
    kStream.Read(m_uBytesPerPixel);
    // The level tables are sized from the count, which the data must be able to hold.
    if (!kStream.CheckRoom(u64(uLevels) * 12, "mipmap level count"))
        return;
    u32* puTables = EnNewPlainArray<u32>(3 * uLevels + 1);
    for (u32 i = 0; i < uLevels; ++i) {
        kStream.Read(puTables[i]);
        kStream.Read(puTables[uLevels + i]);
        kStream.Read(puTables[2 * uLevels + i]);
    }
    u32 uFaceSize = 0, uFaces = 0;
    kStream.Read(uFaceSize);
    m_uSecondSize = uFaceSize;
    if (kStream.GetFileVersion() >= EnStreamVersion(20, 2, 0, 6))
        kStream.Read(m_uSecondSize);
    kStream.Read(uFaces);
    kStream.Read(m_uPlatform);
    // A level's bytes run from its offset to the next one's: an offset below the one before would give it a span
    // that wraps past the end of the pixels.
    for (u32 i = 0; i < uLevels && !kStream.HasFailed(); ++i)
        if (puTables[2 * uLevels + i] > uFaceSize)
            kStream.SetDamaged("mipmap level offset beyond the face size");
        else if (i > 0 && puTables[2 * uLevels + i] < puTables[2 * uLevels + i - 1])
            kStream.SetDamaged("mipmap level offset below the one before");
    if (kStream.CheckRoom(u64(uFaceSize) * uFaces, "texture pixels")) {
        AllocateData(uLevels, uFaces, uFaceSize);
        std::memcpy(m_puWidths, puTables, sizeof(u32) * 3 * size_t(uLevels));
        m_puOffsets[uLevels] = uFaceSize;
        kStream.ReadArray(m_puPixels, u32(u64(uFaceSize) * uFaces));
    }
    EnMemFree(puTables);
}

void EnPersistentSrcTextureRendererData::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
    m_spPalette = EnPixelRecord::LinkPalette(kStream);
}

bool EnPersistentSrcTextureRendererData::RegisterStreamables(EnStream& kStream)
{
    return EnPixelRecord::RegisterStreamables(this, m_spPalette, kStream);
}

void EnPersistentSrcTextureRendererData::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    EnPixelRecord::SaveHead(kStream, m_kFormat, m_spPalette, m_puPixels ? m_uLevels : 0, m_uBytesPerPixel, m_puWidths,
                            m_puHeights, m_puOffsets);
    const u32 uFaceSize = GetFaceSize();
    const u32 uFaces = m_puPixels ? m_uFaces : 0;
    kStream.Write(uFaceSize);
    kStream.Write(m_uSecondSize);
    kStream.Write(uFaces);
    kStream.Write(m_uPlatform);
    if (m_puPixels)
        kStream.WriteArray(m_puPixels, uFaceSize * uFaces);
}

bool EnPersistentSrcTextureRendererData::IsEqual(EnObject* pkOther)
{
    auto* pk = EnDynamicCast<EnPersistentSrcTextureRendererData>(pkOther);
    if (!pk || !EnObject::IsEqual(pkOther) || !(m_kFormat == pk->m_kFormat))
        return false;
    if (m_spPalette && !m_spPalette->IsEqual(pk->m_spPalette))
        return false;
    if (m_uLevels != pk->m_uLevels || m_uBytesPerPixel != pk->m_uBytesPerPixel || m_uFaces != pk->m_uFaces ||
        m_uPlatform != pk->m_uPlatform || m_uSecondSize != pk->m_uSecondSize)
        return false;
    if (!m_puPixels || !pk->m_puPixels)
        return m_puPixels == pk->m_puPixels;
    // The tables end with the face size; only the first face is compared, and a record without faces holds none.
    return std::memcmp(m_puWidths, pk->m_puWidths, sizeof(u32) * (3 * size_t(m_uLevels) + 1)) == 0 &&
           (m_uFaces == 0 || std::memcmp(m_puPixels, pk->m_puPixels, GetFaceSize()) == 0);
}

void EnPersistentSrcTextureRendererData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnPersistentSrcTextureRendererData"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("Width", m_puWidths && m_uLevels ? m_puWidths[0] : 0));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("Height", m_puHeights && m_uLevels ? m_puHeights[0] : 0));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("MipmapLevels", m_uLevels));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("Faces", m_uFaces));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("TotalSizeInBytes", GetFaceSize() * m_uFaces));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("FaceSizeInBytes", GetFaceSize()));
    EnAppendViewerString(*pkStrings, EnViewerStringText("TargetPlatform", GetPlatformText(m_uPlatform)));
}
