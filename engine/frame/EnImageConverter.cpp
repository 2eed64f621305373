// EnImageConverter: the current converter, platform file names, and the plain converter's ESF reading and
// same-format conversion.
#include "engine/frame/EnImageConverter.h"

#include "engine/frame/EnPalette.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnFile.h"
#include "engine/main/EnMemoryByteStream.h"
#include "engine/main/EnPath.h"

#include <cstdio>
#include <cstring>

EnImageConverter* EnImageConverter::ms_pkConverter = nullptr;

namespace
{
constexpr u32 READ_BUFFER = 0x8000;

// No setter exists: the sub-directory stays empty unless a platform build configures one here.
char s_acPlatformSubDir[EN_MAX_PATH] = {};
} // namespace

EnImageConverter::~EnImageConverter()
{
    s_acPlatformSubDir[0] = 0;
}

void EnImageConverter::SetImageConverter(EnImageConverter* pkConverter)
{
    if (pkConverter == ms_pkConverter)
        return;
    if (pkConverter)
        pkConverter->IncRefCount();
    EnImageConverter* pkOld = ms_pkConverter;
    ms_pkConverter = pkConverter;
    if (pkOld)
        pkOld->DecRefCount();
}

void EnImageConverter::CreateDefault()
{
    SetImageConverter(new EnImageConverter);
}

void EnImageConverter::ReleaseDefault()
{
    SetImageConverter(nullptr);
}

void EnImageConverter::NormalizeFileName(char* pcName)
{
    if (pcName)
        EnStandardizeFilePath(pcName);
}

bool EnImageConverter::ConvertFilenameToPlatformSpecific(const char* pcName, char* pcOut, u32 uSize)
{
    if (!pcOut || uSize == 0)
        return false;
    pcOut[0] = 0;
    if (!pcName)
        return true;
    if (!s_acPlatformSubDir[0]) {
        if (std::strlen(pcName) >= uSize)
            return false;
        std::strcpy(pcOut, pcName);
        return true;
    }
    EnFilename kParts(pcName);
    std::strncpy(kParts.m_acSubDir, s_acPlatformSubDir, EnFilename::PART - 1);
    kParts.m_acSubDir[EnFilename::PART - 1] = 0;
    return kParts.GetFullPath(pcOut, uSize);
}

EnFixedString EnImageConverter::ConvertFilenameToPlatformSpecific(const EnFixedString& kName)
{
    if (kName.IsNull())
        return kName;
    char ac[EN_MAX_PATH];
    if (!ConvertFilenameToPlatformSpecific(kName.GetString(), ac, sizeof(ac)))
        return kName;
    return EnFixedString(ac);
}

EnByteStream* EnImageConverter::OpenFile(const char* pcFileName)
{
    EnFile* pk = EnFile::Create(pcFileName, EnFile::READ_ONLY, READ_BUFFER);
    if (pk && !pk->IsGood()) {
        delete pk;
        pk = nullptr;
    }
    return pk;
}

void EnImageConverter::GetExtension(const char* pcFileName, char* pcOut, u32 uSize)
{
    EnFilename kParts(pcFileName);
    std::snprintf(pcOut, uSize, "%s", kParts.m_acExt);
}

bool EnImageConverter::CanReadImageFile(const char* pcFileName)
{
    char acExt[EnFilename::PART];
    GetExtension(pcFileName, acExt, sizeof(acExt));
    if (!m_kEsfReader.CanReadFile(acExt))
        return false;
    EnByteStream* pk = OpenFile(pcFileName);
    delete pk;
    return pk != nullptr;
}

bool EnImageConverter::ReadImageFileInfo(const char* pcFileName, EnPixelFormat& kFormat, bool& bMipmapped,
                                         u32& uWidth, u32& uHeight, u32& uFaces)
{
    char acExt[EnFilename::PART];
    GetExtension(pcFileName, acExt, sizeof(acExt));
    if (!m_kEsfReader.CanReadFile(acExt))
        return false;
    EnByteStream* pk = OpenFile(pcFileName);
    if (!pk)
        return false;
    const bool b = m_kEsfReader.ReadHeader(*pk, uWidth, uHeight, kFormat, bMipmapped, uFaces);
    delete pk;
    return b;
}

EnPixelData* EnImageConverter::ReadImageFile(const char* pcFileName, EnPixelData* pkReuse)
{
    char acExt[EnFilename::PART];
    GetExtension(pcFileName, acExt, sizeof(acExt));
    if (!m_kEsfReader.CanReadFile(acExt))
        return nullptr;
    EnByteStream* pk = OpenFile(pcFileName);
    if (!pk)
        return nullptr;
    EnPixelData* pkData = m_kEsfReader.ReadFile(*pk, pkReuse);
    delete pk;
    return pkData;
}

EnPixelData* EnImageConverter::ReadImageMemory(const char* pcFileName, const u8* pData, u32 uSize,
                                              EnPixelData* pkReuse)
{
    char acExt[EnFilename::PART];
    GetExtension(pcFileName, acExt, sizeof(acExt));
    if (!pData || !m_kEsfReader.CanReadFile(acExt))
        return nullptr;
    EnMemoryByteStream kFile(pData, uSize);
    return m_kEsfReader.ReadFile(kFile, pkReuse);
}

bool EnImageConverter::CanConvertPixelData(const EnPixelFormat& kSource, const EnPixelFormat& kDest) const
{
    return kSource == kDest;
}

EnPixelData* EnImageConverter::ConvertPixelData(EnPixelData& kSource, const EnPixelFormat& kDest,
                                                EnPixelData* pkDest, bool)
{
    if (kSource.GetPixelFormat() != kDest)
        return nullptr;
    if (pkDest) {
        if (pkDest == &kSource)
            return pkDest;
        if (pkDest->GetPixelFormat() == kDest && pkDest->GetWidth(0) == kSource.GetWidth(0) &&
            pkDest->GetHeight(0) == kSource.GetHeight(0) &&
            pkDest->GetNumMipmapLevels() <= kSource.GetNumMipmapLevels() && pkDest->GetStorageBlock() &&
            kSource.GetStorageBlock()) {
            for (u32 l = 0; l < pkDest->GetNumMipmapLevels(); ++l)
                std::memcpy(pkDest->GetPixels(l, 0), kSource.GetPixels(l, 0), kSource.GetSizeInBytes(l));
            if (auto* pkPalette = EnDynamicCast<EnPalette>(kSource.GetPalette())) {
                if (auto* pkDestPalette = EnDynamicCast<EnPalette>(pkDest->GetPalette()))
                    *pkDestPalette = *pkPalette;
                else
                    pkDest->SetPalette(new EnPalette(*pkPalette));
            }
            return pkDest;
        }
    }
    return new EnPixelData(kSource);
}
