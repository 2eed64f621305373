// EnDevImageConverter_fuzz: libFuzzer target for the image converter over engine images read from the data folder.
// The first byte picks the format asked for (modulo the table) and, by its bit 3, mipmaps; the rest is an engine
// image file. A file the reader takes converts, or is refused, without reading or writing past any level; a result
// has the asked format and the source's first level's sides.
#include "core/ZrLogger.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnEsfImageFileReader.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnBlockPoolAllocator.h"
#include "engine/main/EnMainSDM.h"
#include "engine/main/EnMemoryByteStream.h"
#include "engine/main/EnPixelFormat.h"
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
    static bool s_bEngine = [] {
        EnEngineStartup();
        EnMainSDM::Init();
        EnFrameSDM::Init();
        return true;
    }();
    (void)s_bEngine;
    static EnEsfImageFileReader s_kReader;
    static EnDevImageConverter s_kConverter;
    using F = EnPixelFormat;
    const EnPixelFormat* const apkFormats[] = {&F::RGBA32, &F::RGB24, &F::PAL8, &F::BGRA4443,
                                               &F::BUMP16, &F::BUMPLUMA32, &F::BUMPLUMA32_PLATFORM, &F::RGBA5551};
    const EnPixelFormat& kAsked = *apkFormats[data[0] % 8];
    const bool bMipmap = (data[0] & 8) != 0;
    EnMemoryByteStream kFile(data + 1, u32(size - 1));
    EnPointer<EnPixelData> sp(s_kReader.ReadFile(kFile, nullptr));
    if (!sp || u64(sp->GetWidth(0)) * sp->GetHeight(0) * sp->GetNumFaces() > (u64(1) << 20))
        return 0;
    EnPointer<EnPixelData> spOut(s_kConverter.ConvertPixelData(*sp, kAsked, nullptr, bMipmap));
    if (!spOut)
        return 0;
    ZR_FUZZ_CHECK(spOut->GetWidth(0) == sp->GetWidth(0) && spOut->GetHeight(0) == sp->GetHeight(0));
    return 0;
}
