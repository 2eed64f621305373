// EnDdsImageFileReader_fuzz: libFuzzer target for the DDS header reader, which reads texture files from the data
// folder. Every input is read as a file: a header either is refused or describes a bounded image, and a texture is
// made only when the bytes hold all of its data, which it then keeps exactly.
#include "core/ZrLogger.h"
#include "engine/frame/EnDdsImageFileReader.h"
#include "engine/main/EnBlockPoolAllocator.h"
#include "tests/ZrFuzzCheck.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    ZrLogger::Create();
    static EnBlockPoolAllocator s_kAllocator;
    if (!EnMemGetInstalledAllocator())
        EnMemInstallAllocator(&s_kAllocator);
    if (size > (1u << 20))
        return 0;
    EnDdsHeader kHeader;
    const bool bHeader = EnDdsImageFileReader::ReadHeader(data, size, kHeader);
    if (bHeader) {
        const EnSourceTexture::Shape& k = kHeader.m_kShape;
        ZR_FUZZ_CHECK(k.m_uWidth >= 1 && k.m_uWidth <= EnDdsImageFileReader::MAX_SIDE);
        ZR_FUZZ_CHECK(k.m_uHeight >= 1 && k.m_uHeight <= EnDdsImageFileReader::MAX_SIDE);
        ZR_FUZZ_CHECK(k.m_uFaces == 1 || k.m_uFaces == 6);
        ZR_FUZZ_CHECK(k.m_uLevels >= 1 && k.m_uLevels <= EnPixelFormat::GetNumMipmapLevels(k.m_uWidth, k.m_uHeight));
    }
    EnSourceTexture* pk = EnDdsImageFileReader::ReadFile(data, size, EnTexture::FormatPreferences());
    ZR_FUZZ_CHECK(!pk || bHeader);
    if (pk) {
        EnPointer<EnSourceTexture> sp(pk);
        const u64 uImage = EnSourceTexture::GetImageSize(sp->GetShape());
        ZR_FUZZ_CHECK(uImage <= size - EnDdsImageFileReader::DATA_OFFSET);
        ZR_FUZZ_CHECK(sp->GetPixelData());
        ZR_FUZZ_CHECK(std::memcmp(sp->GetPixelData()->GetStorageBlock(), data + EnDdsImageFileReader::DATA_OFFSET,
                                  size_t(uImage)) == 0);
        ZR_FUZZ_CHECK(sp->GetWidth() == kHeader.m_kShape.m_uWidth);
    }
    return 0;
}
