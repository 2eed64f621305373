// EnStandardMaterialTrees_bench: building and writing both programs of every render state of the tests' table (the
// shade trees and Evaluate) beside compiling the same texts with EnShaderCompiler, the reference the generation is
// measured against (the goal: generation at most 0.2x of the compile time).
#include "engine/frame/EnShadowManager.h"
#include "engine/material/EnStandardMaterial.h"
#include "engine/material/EnStandardPixelProgramDescriptor.h"
#include "engine/material/EnStandardVertexProgramDescriptor.h"
#include "tests/EnShadeTreeTestSupport.h"
#include "tests/EnTestMaterialScope.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The table's passes on "DX9" with vs_3_0 and ps_3_0, and the texts they write.
struct ShadeScene
{
    EnTestMaterialScope m_kScope;
    EnPointer<EnStandardMaterial> m_spMaterial{new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary(), false)};
    EnShadeCaches m_kCaches{m_spMaterial, "DX9", "vs_3_0", "ps_3_0", false};
    std::vector<std::unique_ptr<EnFragmentMaterial::RenderPassDescriptor>> m_kPasses;
    std::vector<std::string> m_kTexts[2];

    ShadeScene()
    {
        EnShadowManager::Initialize();
        EnShadowManager* pkShadows = EnShadowManager::GetShadowManager();
        pkShadows->SetActiveShadowTechnique(1, pkShadows->GetKnownShadowTechnique(EnShadowManager::PCF_TECHNIQUE_ID));
        pkShadows->SetActiveShadowTechnique(2, pkShadows->GetKnownShadowTechnique(EnShadowManager::VSM_TECHNIQUE_ID));
        for (const EnShadeState& kState : EnShadeStateTable()) {
            EnPointer<EnMaterialDescriptor> spDescriptor(new EnMaterialDescriptor(EnStandardMaterialDescriptor::WORD_COUNT));
            kState.Write(*spDescriptor);
            auto spPass = std::make_unique<EnFragmentMaterial::RenderPassDescriptor>();
            spPass->CreateDescriptors(EnStandardVertexProgramDescriptor::WORD_COUNT, 0,
                                      EnStandardPixelProgramDescriptor::WORD_COUNT);
            u32 uPasses = 0;
            if (m_spMaterial->GenerateShaderDescArray(spDescriptor, spPass.get(), 1, uPasses) != 0 || uPasses != 1)
                continue;
            m_kPasses.push_back(std::move(spPass));
        }
        for (const auto& spPass : m_kPasses)
            for (u32 uType = 0; uType < 2; ++uType)
                m_kTexts[uType].push_back(Generate(*spPass, uType));
    }
    ~ShadeScene() { EnShadowManager::Shutdown(); }

    std::string Generate(const EnFragmentMaterial::RenderPassDescriptor& kPass, u32 uType)
    {
        EnShadeContext kContext(uType == 0 ? m_kCaches.m_spVertex.Get() : m_kCaches.m_spPixel.Get());
        const bool bTree = uType == 0
                               ? m_spMaterial->GenerateVertexShadeTree(kContext.m_kContext, kPass.m_pkVertexDesc)
                               : m_spMaterial->GeneratePixelShadeTree(kContext.m_kContext, kPass.m_pkPixelDesc);
        return bTree ? kContext.Text() : std::string();
    }
};

ShadeScene& Scene()
{
    static ShadeScene s_kScene;
    return s_kScene;
}

void BM_ShadeTreesGenerateBothProgramsOfEveryState(benchmark::State& kState)
{
    ShadeScene& kScene = Scene();
    for (auto _ : kState) {
        size_t uBytes = 0;
        for (const auto& spPass : kScene.m_kPasses)
            for (u32 uType = 0; uType < 2; ++uType)
                uBytes += kScene.Generate(*spPass, uType).size();
        benchmark::DoNotOptimize(uBytes);
    }
    kState.SetItemsProcessed(kState.iterations() * int64_t(kScene.m_kPasses.size()));
}
BENCHMARK(BM_ShadeTreesGenerateBothProgramsOfEveryState)->Unit(benchmark::kMillisecond);

// The reference: the same texts through the compiler.
void BM_ShadeTreesCompileTheSameTexts(benchmark::State& kState)
{
    ShadeScene& kScene = Scene();
    static const EnShaderCompiler::Macro MACROS[] = {{"DIRECT3D", "1"}, {nullptr, nullptr}};
    static const char* const PROFILES[] = {"vs_3_0", "ps_3_0"};
    for (auto _ : kState) {
        u32 uCompiled = 0;
        for (u32 uType = 0; uType < 2; ++uType)
            for (const std::string& kText : kScene.m_kTexts[uType]) {
                EnShaderCompiler::Result kResult;
                uCompiled += EnShaderCompiler::Compile(kText.c_str(), "Main", PROFILES[uType], MACROS, kResult) ? 1 : 0;
            }
        benchmark::DoNotOptimize(uCompiled);
    }
    kState.SetItemsProcessed(kState.iterations() * int64_t(kScene.m_kPasses.size()));
}
BENCHMARK(BM_ShadeTreesCompileTheSameTexts)->Unit(benchmark::kMillisecond);
} // namespace
