// EnImageConverter_bench: decoding 1024 x 1024 DXT5 with the engine's decoder against libsquish's decompression of
// the same blocks, and reading a 1024 x 1024 32-bit run-length Targa into pixel data against copying its bytes.
#include "engine/frame/EnDxtBlockDecoder.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnTgaImageFileReader.h"
#include "engine/main/EnMemoryByteStream.h"
#include "tests/EnBenchEngineStart.h"

#include <benchmark/benchmark.h>
#include <squish.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
constexpr u32 SIDE = 1024;

// Blocks of random bytes: every alpha and colour index path is taken.
EnPixelData* Dxt5Blocks()
{
    EnPixelData* pk = new EnPixelData(SIDE, SIDE, EnPixelFormat::DXT5, 1, 1);
    std::mt19937 kRandom(5);
    for (u32 i = 0; i < pk->GetSizeInBytes(0); ++i)
        pk->GetPixels(0)[i] = u8(kRandom());
    return pk;
}

// Rows of alternating runs of 1 to 16 pixels and raw packets of as many, as painted art gives.
std::vector<u8> RleTarga()
{
    std::vector<u8> k = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, u8(SIDE), u8(SIDE >> 8), u8(SIDE), u8(SIDE >> 8), 32, 0x28};
    std::mt19937 kRandom(7);
    u32 uLeft = SIDE * SIDE;
    bool bRun = true;
    while (uLeft) {
        u32 n = 1 + kRandom() % 16;
        n = n < uLeft ? n : uLeft;
        k.push_back(u8((bRun ? 0x80 : 0) | (n - 1)));
        for (u32 i = 0; i < (bRun ? 1 : n); ++i)
            for (u32 b = 0; b < 4; ++b)
                k.push_back(u8(kRandom()));
        uLeft -= n;
        bRun = !bRun;
    }
    return k;
}

void EngineDxt5(benchmark::State& kState)
{
    EnBenchStartEngine();
    EnPointer<EnPixelData> spBlocks(Dxt5Blocks());
    EnDxtBlockDecoder kDecoder;
    for (auto _ : kState) {
        EnPointer<EnPixelData> sp(kDecoder.Decompress(*spBlocks));
        benchmark::DoNotOptimize(sp->GetPixels(0));
    }
    kState.SetBytesProcessed(i64(kState.iterations()) * SIDE * SIDE * 4);
}
BENCHMARK(EngineDxt5)->Unit(benchmark::kMillisecond);

void SquishDxt5(benchmark::State& kState)
{
    EnBenchStartEngine();
    EnPointer<EnPixelData> spBlocks(Dxt5Blocks());
    std::vector<u8> kRgba(size_t(SIDE) * SIDE * 4);
    for (auto _ : kState) {
        squish::DecompressImage(kRgba.data(), int(SIDE), int(SIDE), spBlocks->GetPixels(0), squish::kDxt5);
        benchmark::DoNotOptimize(kRgba.data());
    }
    kState.SetBytesProcessed(i64(kState.iterations()) * SIDE * SIDE * 4);
}
BENCHMARK(SquishDxt5)->Unit(benchmark::kMillisecond);

void ReadRleTarga(benchmark::State& kState)
{
    EnBenchStartEngine();
    const std::vector<u8> kFile = RleTarga();
    EnTgaImageFileReader kReader;
    EnPointer<EnPixelData> spReuse;
    for (auto _ : kState) {
        EnMemoryByteStream kStream(kFile.data(), u32(kFile.size()));
        spReuse = kReader.ReadFile(kStream, spReuse);
        benchmark::DoNotOptimize(spReuse->GetPixels(0));
    }
    kState.SetBytesProcessed(i64(kState.iterations()) * SIDE * SIDE * 4);
}
BENCHMARK(ReadRleTarga)->Unit(benchmark::kMillisecond);

// The reference: the file's bytes copied into a buffer of the image's size.
void CopyTargaBytes(benchmark::State& kState)
{
    const std::vector<u8> kFile = RleTarga();
    std::vector<u8> kOut(size_t(SIDE) * SIDE * 4);
    for (auto _ : kState) {
        std::memcpy(kOut.data(), kFile.data(), kFile.size() < kOut.size() ? kFile.size() : kOut.size());
        benchmark::DoNotOptimize(kOut.data());
    }
    kState.SetBytesProcessed(i64(kState.iterations()) * SIDE * SIDE * 4);
}
BENCHMARK(CopyTargaBytes)->Unit(benchmark::kMillisecond);
} // namespace
