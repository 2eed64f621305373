// EnImageFileReader: the interface of the image file readers that turn an open image file into pixel data, with the
// lock that serialises a reader's calls and the bounded reading helpers they share.
#pragma once

#include "engine/main/EnCriticalSection.h"
#include "engine/main/EnPixelFormat.h"

class EnByteStream;
class EnPixelData;

class EnImageFileReader
{
public:
    // Sides above this are refused, so byte sizes stay small and never overflow.
    static constexpr u32 MAX_SIDE = 16384;

    EnImageFileReader() = default;
    EnImageFileReader(const EnImageFileReader&) = delete;
    EnImageFileReader& operator=(const EnImageFileReader&) = delete;
    virtual ~EnImageFileReader() = default;

    // The extension with its dot, compared without case.
    virtual bool CanReadFile(const char* pcExtension) const = 0;
    // New pixel data (or pkReuse when its level 0 matches what the file yields); null when the file is refused or
    // shorter than its header promises.
    virtual EnPixelData* ReadFile(EnByteStream& kFile, EnPixelData* pkReuse) = 0;
    virtual bool ReadHeader(EnByteStream& kFile, u32& uWidth, u32& uHeight, EnPixelFormat& kFormat,
                            bool& bMipmapped, u32& uFaces) = 0;

protected:
    static bool ExtensionIs(const char* pcExtension, const char* pcWanted);
    // Exactly uCount bytes, else false.
    static bool ReadExact(EnByteStream& kFile, void* pBuffer, u64 uCount);
    // Reads and drops uCount bytes; false when the file ends first.
    static bool Skip(EnByteStream& kFile, u64 uCount);
    // False when the stream is known to hold fewer than uCount bytes past its position (files and memory streams
    // know it), so a header that promises more is refused before its pixels are allocated.
    static bool HasAtLeast(EnByteStream& kFile, u64 uCount);
    // Level 0 of the given size and format: pkReuse when it matches, else new data of one level and one face.
    static EnPixelData* ReuseOrCreate(EnPixelData* pkReuse, u32 uWidth, u32 uHeight, const EnPixelFormat& kFormat);
    // A palette of max(uEntries, uMinimum) entries, those past uEntries opaque black, so every index is in range.
    static class EnPalette* CreatePadded(bool bAlpha, const u8* puEntries, u32 uEntries, u32 uMinimum);

    class LockScope
    {
    public:
        explicit LockScope(EnCriticalSection& k) : m_k(k) { m_k.Lock(); }
        ~LockScope() { m_k.Unlock(); }
        LockScope(const LockScope&) = delete;
        LockScope& operator=(const LockScope&) = delete;

    private:
        EnCriticalSection& m_k;
    };

    EnCriticalSection m_kLock;
};
