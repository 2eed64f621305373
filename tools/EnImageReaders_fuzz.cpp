// EnImageReaders_fuzz: libFuzzer target for the image file readers (Targa, bitmap, DDS, SGI, engine images), which
// read texture files from the data folder. The first byte picks the reader by extension ('4' the engine image
// reader, else the byte modulo 4), the rest is the file: a file is either
// refused or yields pixel data of the size and format its header reports, palettised data with a palette that every
// index reaches.
#include "core/ZrLogger.h"
#include "engine/frame/EnBmpImageFileReader.h"
#include "engine/frame/EnDdsImageFileReader.h"
#include "engine/frame/EnEsfImageFileReader.h"
#include "engine/frame/EnPalette.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSgiImageFileReader.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/frame/EnTgaImageFileReader.h"
#include "engine/main/EnBlockPoolAllocator.h"
#include "engine/main/EnMainSDM.h"
#include "engine/main/EnMemoryByteStream.h"
#include "engine/main/EnSystem.h"
#include "tests/ZrFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    ZrLogger::Create();
    static EnBlockPoolAllocator s_kAllocator;
    if (!EnMemGetInstalledAllocator())
        EnMemInstallAllocator(&s_kAllocator);
    if (size < 1 || size > (1u << 20))
        return 0;
    static EnTgaImageFileReader s_kTga;
    static EnBmpImageFileReader s_kBmp;
    static EnDdsImageFileReader s_kDds;
    static EnSgiImageFileReader s_kSgi;
    // The engine image reader loads through the engine stream, which needs the engine's class registry.
    static bool s_bEngine = [] {
        EnEngineStartup();
        EnMainSDM::Init();
        EnFrameSDM::Init();
        return true;
    }();
    (void)s_bEngine;
    static EnEsfImageFileReader s_kEsf;
    EnImageFileReader* const apkReaders[] = {&s_kTga, &s_kBmp, &s_kDds, &s_kSgi, &s_kEsf};
    const char* const apcExtensions[] = {".tga", ".bmp", ".dds", ".sgi", ".esf"};
    const u32 uPick = data[0] == '4' ? 4 : data[0] % 4;
    EnImageFileReader& kReader = *apkReaders[uPick];
    ZR_FUZZ_CHECK(kReader.CanReadFile(apcExtensions[uPick]));
    const u8* pFile = data + 1;
    const u32 uSize = u32(size - 1);

    u32 w = 0, h = 0, uFaces = 0;
    EnPixelFormat kFormat;
    bool bMip = false;
    EnMemoryByteStream kHeaderFile(pFile, uSize);
    const bool bHeader = kReader.ReadHeader(kHeaderFile, w, h, kFormat, bMip, uFaces);
    if (bHeader) {
        ZR_FUZZ_CHECK(w >= 1 && w <= EnImageFileReader::MAX_SIDE && h >= 1 && h <= EnImageFileReader::MAX_SIDE);
        ZR_FUZZ_CHECK(uFaces == 1 || uFaces == 6);
        // Huge images are refused only after their pixel data are made; keep runs fast.
        if (u64(w) * h * uFaces > (u64(1) << 22))
            return 0;
    }
    EnMemoryByteStream kFile(pFile, uSize);
    EnPointer<EnPixelData> sp(kReader.ReadFile(kFile, nullptr));
    ZR_FUZZ_CHECK(!sp || bHeader);
    if (!sp)
        return 0;
    ZR_FUZZ_CHECK(sp->GetWidth(0) == w && sp->GetHeight(0) == h && sp->GetNumFaces() == uFaces);
    ZR_FUZZ_CHECK(sp->GetPixelFormat() == kFormat);
    ZR_FUZZ_CHECK(sp->GetNumMipmapLevels() <= EnPixelFormat::GetNumMipmapLevels(w, h));
    const u32 eKind = kFormat.m_eFormat;
    if (eKind == EnPixelFormat::FORMAT_PAL || eKind == EnPixelFormat::FORMAT_PALALPHA) {
        auto* pkPalette = EnDynamicCast<EnPalette>(sp->GetPalette());
        ZR_FUZZ_CHECK(pkPalette);
        ZR_FUZZ_CHECK(pkPalette->GetNumEntries() >= (kFormat.m_uBitsPerPixel == 4 ? 16u : 256u));
    }
    return 0;
}
