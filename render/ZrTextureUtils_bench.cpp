// ZrTextureUtils_bench: CompressPixelData of a 256 x 256 RGBA picture to DXT5 at quality 2 against libsquish's
// whole-image compression of the same bytes with the same flags (the reference); the block gathering and masks are
// the difference.
#include "engine/frame/EnPixelData.h"
#include "render/baking/ZrTextureUtils.h"
#include "tests/EnBenchEngineStart.h"

#include <benchmark/benchmark.h>
#include <squish.h>

#include <random>
#include <vector>

namespace
{
constexpr u32 SIDE = 256;

// Smooth gradients with noise: the colour fit has real work in every block.
EnPixelData* Picture()
{
    EnPixelData* data = new EnPixelData(SIDE, SIDE, EnPixelFormat::RGBA32, 1, 1);
    std::mt19937 random(11);
    u8* at = data->GetPixels(0);
    for (u32 y = 0; y < SIDE; ++y)
        for (u32 x = 0; x < SIDE; ++x, at += 4) {
            at[0] = u8(x + random() % 16);
            at[1] = u8(y + random() % 16);
            at[2] = u8((x ^ y) + random() % 16);
            at[3] = u8(255 - x / 2);
        }
    return data;
}

void TextureUtilsDxt5(benchmark::State& state)
{
    EnBenchStartEngine();
    EnPointer<EnPixelData> picture(Picture());
    for (auto _ : state) {
        EnPointer<EnPixelData> out = ZrTextureUtils::CompressPixelData(picture, ZrTextureUtils::COMPRESS_DXT5, 2);
        benchmark::DoNotOptimize(out.Get());
    }
}
BENCHMARK(TextureUtilsDxt5)->Unit(benchmark::kMillisecond);

void SquishImageDxt5(benchmark::State& state)
{
    EnBenchStartEngine();
    EnPointer<EnPixelData> picture(Picture());
    std::vector<u8> blocks(SIDE * SIDE);
    for (auto _ : state) {
        squish::CompressImage(picture->GetPixels(0), SIDE, SIDE, blocks.data(),
                              squish::kDxt5 | squish::kColourIterativeClusterFit);
        benchmark::DoNotOptimize(blocks.data());
    }
}
BENCHMARK(SquishImageDxt5)->Unit(benchmark::kMillisecond);
} // namespace
