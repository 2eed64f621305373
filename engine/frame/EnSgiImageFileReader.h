// EnSgiImageFileReader: reads SGI image files of one to four channels, verbatim or run-length encoded, with one or
// two bytes per channel, into RGB24 or RGBA32 pixel data; the header of the current file lives under its lock.
#pragma once

#include "engine/frame/EnImageFileReader.h"

class EnSgiImageFileReader : public EnImageFileReader
{
public:
    static constexpr u32 MAGIC = 474;
    static constexpr u32 HEADER_SIZE = 512;
    // The most bytes of image data one file may hold.
    static constexpr u64 MAX_DATA_BYTES = u64(1) << 30;

    bool CanReadFile(const char* pcExtension) const override;
    EnPixelData* ReadFile(EnByteStream& kFile, EnPixelData* pkReuse) override;
    bool ReadHeader(EnByteStream& kFile, u32& uWidth, u32& uHeight, EnPixelFormat& kFormat, bool& bMipmapped,
                    u32& uFaces) override;

private:
    u32 m_uX = 0, m_uY = 0, m_uZ = 0, m_uBytesPerChannel = 0;
    bool m_bRle = false;
    EnPixelFormat m_kFormat;
};
