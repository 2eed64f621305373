// EnEsfImageFileReader: reads engine image files, scene files that hold exactly one pixel-data object, through one
// engine stream it keeps for every file.
#pragma once

#include "engine/frame/EnImageFileReader.h"

class EnStream;

class EnEsfImageFileReader : public EnImageFileReader
{
public:
    EnEsfImageFileReader();
    ~EnEsfImageFileReader() override;

    bool CanReadFile(const char* pcExtension) const override;
    // The file's pixel data (the reuse argument is ignored); null unless the file holds one pixel-data object.
    EnPixelData* ReadFile(EnByteStream& kFile, EnPixelData* pkReuse) override;
    bool ReadHeader(EnByteStream& kFile, u32& uWidth, u32& uHeight, EnPixelFormat& kFormat, bool& bMipmapped,
                    u32& uFaces) override;

private:
    // The loaded pixel data, taken out of the stream, or null; takes the locks itself.
    EnPixelData* Load(EnByteStream& kFile);

    EnStream* m_pkStream;
};
