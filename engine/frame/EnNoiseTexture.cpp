// EnNoiseTexture: the noise levels from a private generator with 15-bit output.
#include "engine/frame/EnNoiseTexture.h"

#include "engine/frame/EnPixelData.h"

EnFixedString EnNoiseTexture::ms_kGreyscaleNoiseName;

namespace
{
// A linear congruential generator whose outputs are 15 bits wide, so "shifted right by 7" spans 0..255 on every
// platform (the C library's rand gives 31 bits here).
class NoiseGenerator
{
public:
    explicit NoiseGenerator(u32 uSeed) : m_uState(uSeed) {}
    u32 Next()
    {
        m_uState = m_uState * 214013u + 2531011u;
        return (m_uState >> 16) & 0x7FFF;
    }

private:
    u32 m_uState;
};
} // namespace

EnNoiseTexture* EnNoiseTexture::Create(u32 uSize, u32 uSeed, u32 uLevels)
{
    if (uSize == 0 || uSize > EnPixelData::MAX_SIDE)
        return nullptr;
    EnPointer<EnPixelData> spData(new EnPixelData(uSize, uSize, EnPixelFormat::I8, uLevels, 1));
    if (!spData->GetStorageBlock())
        return nullptr;
    NoiseGenerator kRandom(uSeed);
    u8* p0 = spData->GetPixels(0);
    for (u32 i = 0, n = uSize * uSize; i < n; ++i)
        p0[i] = u8(kRandom.Next() >> 7);
    for (u32 l = 1; l < spData->GetNumMipmapLevels(); ++l) {
        const u32 pw = spData->GetWidth(l - 1), ph = spData->GetHeight(l - 1);
        const u32 w = spData->GetWidth(l), h = spData->GetHeight(l);
        if (w * 2 != pw || h * 2 != ph)
            return nullptr;
        const u8* pP = spData->GetPixels(l - 1);
        u8* pD = spData->GetPixels(l);
        for (u32 y = 0; y < h; ++y)
            for (u32 x = 0; x < w; ++x) {
                static constexpr u32 auDx[4] = {0, 1, 0, 1}, auDy[4] = {1, 1, 0, 0};
                const u32 k = kRandom.Next() & 3;
                pD[y * w + x] = pP[(2 * y + auDy[k]) * pw + 2 * x + auDx[k]];
            }
    }
    EnPointer<EnNoiseTexture> sp(new EnNoiseTexture);
    sp->m_kFormatPrefs = {LAYOUT_SINGLE_8, ALPHA_FORMAT_NONE, MIPMAP_DEFAULT};
    sp->m_spPixelData = spData;
    if (IsPreloading() && !sp->CreateRendererData())
        return nullptr;
    return sp.Detach();
}
