// EnImageFileReader: extension matching, exact reads and skips, reuse of pixel data and padded palettes.
#include "engine/frame/EnImageFileReader.h"

#include "engine/frame/EnPalette.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnByteStream.h"
#include "engine/main/EnFile.h"
#include "engine/main/EnMemoryByteStream.h"

#include <strings.h>

#include <vector>

bool EnImageFileReader::ExtensionIs(const char* pcExtension, const char* pcWanted)
{
    return pcExtension && strcasecmp(pcExtension, pcWanted) == 0;
}

bool EnImageFileReader::ReadExact(EnByteStream& kFile, void* pBuffer, u64 uCount)
{
    u8* pu = static_cast<u8*>(pBuffer);
    while (uCount > 0) {
        const u32 uChunk = uCount > (1u << 30) ? (1u << 30) : u32(uCount);
        if (kFile.Read(pu, uChunk) != uChunk)
            return false;
        pu += uChunk;
        uCount -= uChunk;
    }
    return true;
}

bool EnImageFileReader::Skip(EnByteStream& kFile, u64 uCount)
{
    u8 au[512];
    while (uCount > 0) {
        const u32 uChunk = uCount > sizeof(au) ? u32(sizeof(au)) : u32(uCount);
        if (kFile.Read(au, uChunk) != uChunk)
            return false;
        uCount -= uChunk;
    }
    return true;
}

bool EnImageFileReader::HasAtLeast(EnByteStream& kFile, u64 uCount)
{
    if (auto* pkMemory = dynamic_cast<EnMemoryByteStream*>(&kFile)) {
        const u64 uLeft = pkMemory->GetOffset() < pkMemory->GetEnd() ? pkMemory->GetEnd() - pkMemory->GetOffset() : 0;
        return uLeft >= uCount;
    }
    if (auto* pkFile = dynamic_cast<EnFile*>(&kFile)) {
        const u64 uSize = pkFile->GetFileSize();
        const u64 uAt = pkFile->GetPosition();
        // A size of 0 means the size is unknown, not that the file is empty.
        return uSize == 0 || (uSize > uAt && uSize - uAt >= uCount);
    }
    return true;
}

EnPixelData* EnImageFileReader::ReuseOrCreate(EnPixelData* pkReuse, u32 uWidth, u32 uHeight,
                                              const EnPixelFormat& kFormat)
{
    if (pkReuse && pkReuse->GetWidth(0) == uWidth && pkReuse->GetHeight(0) == uHeight &&
        pkReuse->GetPixelFormat() == kFormat && pkReuse->GetPixels(0))
        return pkReuse;
    return new EnPixelData(uWidth, uHeight, kFormat, 1, 1);
}

EnPalette* EnImageFileReader::CreatePadded(bool bAlpha, const u8* puEntries, u32 uEntries, u32 uMinimum)
{
    const u32 uCount = uEntries < uMinimum ? uMinimum : uEntries;
    std::vector<u8> k(size_t(uCount) * 4, 0);
    for (u32 i = uEntries; i < uCount; ++i)
        k[4 * size_t(i) + 3] = 255;
    if (uEntries)
        std::copy(puEntries, puEntries + size_t(uEntries) * 4, k.begin());
    return new EnPalette(bAlpha, uCount, k.data());
}
