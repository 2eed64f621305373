// EnD3D10GPUProgramCache_bench: 45 pixel programs of a generated material loaded from their cache file
// (BM_D3D10ProgramCacheLoad45) against the reference BM_D3D10ProgramCompile45, the same 45 compiled from their HLSL
// in the same run, on the recording device. Run by hand.
#include "engine/d3d10/EnD3D10GPUProgramCache.h"

#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/d3d10/EnD3D10ShaderProgram.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrTestD3D10Library.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr u32 PROGRAMS = 45;

// Each program differs in a constant and a texture lookup, as a material's generated variants do.
std::string ProgramText(u32 i)
{
    return "Texture2D g_Base; SamplerState g_Linear;\ncbuffer cb0 { float4 g_Color; float4 g_Fog; };\n"
           "float4 Main(float4 Pos : SV_Position, float2 UV : TEXCOORD0) : SV_Target\n{\n"
           "    float4 c = g_Base.Sample(g_Linear, UV * " +
           std::to_string(i + 1) + ".0) * g_Color;\n    return lerp(c, g_Fog, saturate(Pos.z * " +
           std::to_string(0.01 * (i + 1)) + "));\n}\n";
}

std::string ProgramName(u32 i)
{
    return "Variant" + std::to_string(i);
}

struct CacheBench
{
    CacheBench()
    {
        ZrD3D10ResetHooks();
        m_kLibrary.Start();
        EnD3D10Renderer::Create(EnD3D10Renderer::CreationParameters(), m_spRenderer);
        m_kRoot = std::filesystem::temp_directory_path() / ("btv_d3d10cachebench_" + std::to_string(getpid()));
        std::filesystem::remove_all(m_kRoot);
        std::filesystem::create_directories(m_kRoot);
        for (u32 i = 0; i < PROGRAMS; ++i)
            m_kTexts.push_back(ProgramText(i)), m_kNames.push_back(ProgramName(i));
    }
    ~CacheBench()
    {
        m_spRenderer.Release();
        m_kLibrary.Stop();
        std::filesystem::remove_all(m_kRoot);
    }
    EnPointer<EnD3D10GPUProgramCache> Make(bool bLoad) const
    {
        return new EnD3D10GPUProgramCache(1, m_kRoot.string().c_str(), EnGPUProgram::PROGRAM_PIXEL, "ps_4_0",
                                          "Pitch", false, false, false, bLoad);
    }
    // The programs made through the cache leave the program factory, so the next round makes them again.
    void Forget(const std::vector<EnGPUProgram*>& kPrograms) const
    {
        for (EnGPUProgram* pk : kPrograms)
            if (pk)
                EnD3D10ShaderProgramFactory::RemoveProgram(static_cast<EnD3D10ShaderProgram*>(pk));
    }
    // 45 programs compiled; false when one failed.
    bool Compile(EnD3D10GPUProgramCache& kCache, std::vector<EnGPUProgram*>& kOut) const
    {
        kOut.clear();
        for (u32 i = 0; i < PROGRAMS; ++i) {
            EnGPUProgramCache::UniformArray kUniforms;
            kOut.push_back(kCache.GenerateProgram(m_kNames[i].c_str(), m_kTexts[i].c_str(), kUniforms));
            if (!kOut.back())
                return false;
        }
        return true;
    }

    EnTestEngineScope m_kEngine;
    ZrTestD3D10Library m_kLibrary;
    EnPointer<EnD3D10Renderer> m_spRenderer;
    std::filesystem::path m_kRoot;
    std::vector<std::string> m_kTexts, m_kNames;
};

void BM_D3D10ProgramCompile45(benchmark::State& state)
{
    CacheBench k;
    std::vector<EnGPUProgram*> kPrograms;
    for (auto _ : state) {
        EnPointer<EnD3D10GPUProgramCache> sp = k.Make(false);
        if (!k.Compile(*sp, kPrograms)) {
            state.SkipWithError("a program did not compile");
            break;
        }
        state.PauseTiming();
        k.Forget(kPrograms);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_D3D10ProgramCompile45)->Unit(benchmark::kMillisecond);

void BM_D3D10ProgramCacheLoad45(benchmark::State& state)
{
    CacheBench k;
    std::vector<EnGPUProgram*> kPrograms;
    {
        EnPointer<EnD3D10GPUProgramCache> sp = k.Make(false);
        if (!k.Compile(*sp, kPrograms) || !sp->Save()) {
            state.SkipWithError("the cache could not be written");
            return;
        }
        k.Forget(kPrograms);
    }
    for (auto _ : state) {
        EnPointer<EnD3D10GPUProgramCache> sp = k.Make(true);
        kPrograms.clear();
        for (u32 i = 0; i < PROGRAMS; ++i) {
            EnGPUProgramCache::UniformArray kUniforms;
            bool bFailed = false;
            kPrograms.push_back(sp->FindCachedProgram(k.m_kNames[i].c_str(), kUniforms, bFailed));
        }
        if (sp->GetProgramCount() != PROGRAMS || !kPrograms.back()) {
            state.SkipWithError("the cache did not load its 45 programs");
            break;
        }
        state.PauseTiming();
        k.Forget(kPrograms);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_D3D10ProgramCacheLoad45)->Unit(benchmark::kMillisecond);
} // namespace
