// EnImageConverter: the process-wide image converter that reads image files into pixel data and converts pixel data
// between formats. This plain form, installed at engine start-up, reads only engine image files (".esf") and
// converts only to the same format; the full converter (EnDevImageConverter) replaces it when the game starts.
#pragma once

#include "engine/frame/EnEsfImageFileReader.h"
#include "engine/main/EnRefObject.h"
#include "engine/main/EnSharedString.h"

class EnByteStream;
class EnPixelData;

class EnImageConverter : public EnRefObject
{
public:
    static constexpr EnRTTI ms_RTTI{"EnImageConverter", nullptr};
    virtual const EnRTTI* GetRTTI() const { return &ms_RTTI; }

    EnImageConverter() = default;
    // Releases the process-wide platform sub-directory, so a later converter starts without one.
    ~EnImageConverter() override;

    // Whether a reader takes the name's extension and the file opens.
    virtual bool CanReadImageFile(const char* pcFileName);
    virtual bool ReadImageFileInfo(const char* pcFileName, EnPixelFormat& kFormat, bool& bMipmapped, u32& uWidth,
                                   u32& uHeight, u32& uFaces);
    // New pixel data, or pkReuse refilled; null when no reader yields any.
    virtual EnPixelData* ReadImageFile(const char* pcFileName, EnPixelData* pkReuse);
    // The image of a file already in memory (the game's archives hand out streams, not paths), chosen by the name's
    // extension as ReadImageFile chooses; null when no reader yields any.
    virtual EnPixelData* ReadImageMemory(const char* pcFileName, const u8* pData, u32 uSize, EnPixelData* pkReuse);
    virtual bool CanConvertPixelData(const EnPixelFormat& kSource, const EnPixelFormat& kDest) const;
    // The source itself, the given destination or new data (the caller takes a reference); null when refused.
    virtual EnPixelData* ConvertPixelData(EnPixelData& kSource, const EnPixelFormat& kDest, EnPixelData* pkDest,
                                          bool bMipmap);

    // The current converter, or null before engine start-up and after shut-down.
    static EnImageConverter* GetImageConverter() { return ms_pkConverter; }
    // Takes a reference to the new one and releases the old one.
    static void SetImageConverter(EnImageConverter* pkConverter);
    static void CreateDefault();
    static void ReleaseDefault();

    // Forward slashes become backslashes and repeated backslashes collapse, in place.
    static void NormalizeFileName(char* pcName);
    // The name with the platform sub-directory (none unless configured) before its base name; false when the
    // result does not fit uSize.
    static bool ConvertFilenameToPlatformSpecific(const char* pcName, char* pcOut, u32 uSize);
    static EnFixedString ConvertFilenameToPlatformSpecific(const EnFixedString& kName);

protected:
    // The file opened for reading with the readers' buffer, or null.
    static EnByteStream* OpenFile(const char* pcFileName);
    // The name's extension with its dot ("" when none).
    static void GetExtension(const char* pcFileName, char* pcOut, u32 uSize);

    EnEsfImageFileReader m_kEsfReader;

private:
    static EnImageConverter* ms_pkConverter;
};
