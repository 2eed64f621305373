// EnDevImageConverter: the full image converter the game installs: its readers (ESF, TGA, SGI, DDS, BMP, consulted
// in that order by extension), which conversions exist, the per-texel conversion between formats, mipmap
// generation, bump maps from height maps, DXT decompression and the format each target platform takes.
#pragma once

#include "engine/frame/EnDxtBlockDecoder.h"
#include "engine/frame/EnImageConverter.h"
#include "engine/frame/EnTexture.h"

#include <list>

// For one format: the mask, shift and loss (8 minus the bits) of red, green, blue and alpha; loss 8 when absent.
struct EnChannelMasks
{
    explicit EnChannelMasks(const EnPixelFormat& kFormat);

    u32 m_auMask[4];
    u32 m_auShift[4];
    u32 m_auLoss[4];
    u32 m_auBits[4];
};

class EnDevImageConverter : public EnImageConverter
{
public:
    static constexpr EnRTTI ms_RTTI{"EnDevImageConverter", &EnImageConverter::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    enum TargetPlatform : u32
    {
        TARGET_ANY = 0,
        TARGET_PALETTED_BE = 3,
        TARGET_CONSOLE_LE = 4,
        TARGET_CONSOLE_BE = 5,
        TARGET_DX9 = 6,
        TARGET_D3D10 = 7,
    };

    // Creates the five readers.
    EnDevImageConverter();
    ~EnDevImageConverter() override;

    bool CanReadImageFile(const char* pcFileName) override;
    bool ReadImageFileInfo(const char* pcFileName, EnPixelFormat& kFormat, bool& bMipmapped, u32& uWidth,
                           u32& uHeight, u32& uFaces) override;
    EnPixelData* ReadImageFile(const char* pcFileName, EnPixelData* pkReuse) override;
    EnPixelData* ReadImageMemory(const char* pcFileName, const u8* pData, u32 uSize, EnPixelData* pkReuse) override;
    bool CanConvertPixelData(const EnPixelFormat& kSource, const EnPixelFormat& kDest) const override;
    EnPixelData* ConvertPixelData(EnPixelData& kSource, const EnPixelFormat& kDest, EnPixelData* pkDest,
                                  bool bMipmap) override;

    // PAL4, PALA4, PAL8, PALA8, RGB24 and RGBA32; the alpha ones are PALA4, PALA8 and RGBA32.
    static bool IsNativeFormat(const EnPixelFormat& k);
    static bool IsNativeAlphaFormat(const EnPixelFormat& k);
    static bool IsNativeOpaqueFormat(const EnPixelFormat& k);

    // A full chain in RGB24 (opaque native sources) or RGBA32 (alpha ones), each level the truncated average of the
    // one above; pkDest is reused when it fits. Null for other formats.
    EnPixelData* GenerateMipmapLevels(EnPixelData& kSource, EnPixelData* pkDest);
    // One level per file, level 0 from pkFirst when given; null when a file is missing, unreadable or of another
    // size than its level.
    EnPixelData* ReadMipmapLevelFiles(const char* const* ppcNames, u32 uCount, EnPixelData* pkFirst);
    // Converts level iLevel of every face (every level of the source when -1) from the source's format into the
    // destination's existing storage; false when the sizes, faces or levels differ or no routine fits.
    static bool ConvertPixelDataFormat(EnPixelData& kDest, const EnPixelData& kSource, i32 iLevel);
    // Height differences of the red channel (with luminance for the 4-byte formats); null unless the source is
    // RGBA32 or RGB24.
    EnPixelData* ConvertToBumpMap(const EnPixelData& kSource, const EnPixelFormat& kRequested);

    // Puts the reader first; the converter owns it.
    void AddReader(EnImageFileReader* pkReader);
    const std::list<EnImageFileReader*>& GetReaders() const { return m_kReaders; }

    // The format a target stores an image in: kAlpha decides "has alpha", kSource is the image's own format. A
    // pointer to a process-wide format or to kSource; null for targets without a choice.
    const EnPixelFormat* GetPlatformFormat(u32 eTarget, const EnTexture::FormatPreferences& kPrefs,
                                           const EnPixelFormat& kAlpha, const EnPixelFormat& kSource) const;
    // kData itself when it already has the target's format, else a converted copy; null when refused.
    EnPixelData* ConvertToPlatformFormat(u32 eTarget, const EnTexture::FormatPreferences& kPrefs, EnPixelData& kData,
                                         const EnPixelFormat& kSource);

private:
    EnDxtBlockDecoder m_kDecoder;
    std::list<EnImageFileReader*> m_kReaders;
};
