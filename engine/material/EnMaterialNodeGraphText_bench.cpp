// EnMaterialNodeGraphText_bench: writing the text of a 60-node graph (a chain of 56 fragment copies between the
// program's inputs, uniforms and outputs) beside compiling that text with EnShaderCompiler.
#include "engine/material/EnMaterialNode.h"
#include "engine/material/EnShaderCompiler.h"
#include "tests/EnTestEngineScope.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
constexpr u32 FRAGMENTS = 56;

struct Graph
{
    EnPtrArray<const char> m_kTargets;
    EnPointer<EnMaterialNodeGraph> m_spGraph;

    Graph()
    {
        m_kTargets.Add("vs_3_0");
        m_spGraph = new EnMaterialNodeGraph("DX9", "hlsl", &m_kTargets);
        m_spGraph->SetDescription("Benchmark vertex program");
        EnPointer<EnMaterialFragmentNode> spLibrary(new EnMaterialFragmentNode);
        spLibrary->SetType("Vertex");
        spLibrary->SetName("MultiplyAddFloat4");
        spLibrary->SetDescription("This fragment implements the operation:\n    Output = (V1 * V2) + V3;");
        EnMaterialCodeBlock* pkBlock = new EnMaterialCodeBlock;
        pkBlock->SetLanguage("hlsl/Cg");
        pkBlock->SetPlatform("D3D10/DX9");
        pkBlock->SetTarget("vs_1_1/vs_3_0");
        pkBlock->SetText("    Output = (V1 * V2) + V3;");
        spLibrary->AddCodeBlock(pkBlock);
        spLibrary->AddInputResource("float4", nullptr, nullptr, "V1");
        spLibrary->AddInputResource("float4", nullptr, nullptr, "V2");
        spLibrary->AddInputResource("float4", nullptr, nullptr, "V3")->SetDefaultValue("(0.0, 0.0, 0.0, 0.0)");
        spLibrary->AddOutputResource("float4", nullptr, nullptr, "Output");

        auto* pkIn = new EnMaterialResourceProducerNode("VertexIn", "Vertex");
        EnMaterialResource* pkPosition = pkIn->AddOutputResource("float4", "Position", nullptr, "Position");
        auto* pkUniforms = new EnMaterialResourceProducerNode("Uniforms", "Uniform");
        EnMaterialResource* pkScale = pkUniforms->AddOutputResource("float4", nullptr, nullptr, "g_Scale");
        auto* pkStatics = new EnMaterialResourceProducerNode("Statics", "Static");
        EnMaterialResource* pkOne = pkStatics->AddOutputConstant("float4", "(1.0, 1.0, 1.0, 1.0)");
        auto* pkOut = new EnMaterialResourceConsumerNode("VertexOut", "Vertex");
        pkOut->AddInputResource("float4", "Position", nullptr, "Position");
        m_spGraph->AddNode(pkIn);
        m_spGraph->AddNode(pkUniforms);
        m_spGraph->AddNode(pkStatics);
        EnMaterialResource* pkPrevious = pkPosition;
        for (u32 i = 0; i < FRAGMENTS; ++i) {
            EnMaterialNode* pkNode = spLibrary->Clone();
            m_spGraph->AddNode(pkNode);
            m_spGraph->Connect(pkPrevious, pkNode->GetInputResource(0));
            m_spGraph->Connect(i % 2 ? pkScale : pkOne, pkNode->GetInputResource(1));
            pkPrevious = pkNode->GetOutputResource(0);
        }
        m_spGraph->AddNode(pkOut);
        m_spGraph->Connect(pkPrevious, pkOut->GetInputResource(0));
    }
};

void EvaluateSixtyNodes(benchmark::State& state)
{
    EnTestEngineScope kEngine;
    Graph kGraph;
    EnRefArray<EnMaterialResource> kUniforms;
    for (auto _ : state) {
        EnString kText;
        kGraph.m_spGraph->Evaluate(kText, "Benchmark", 0, kUniforms);
        benchmark::DoNotOptimize(kText.GetText());
    }
}

void CompileSixtyNodes(benchmark::State& state)
{
    EnTestEngineScope kEngine;
    Graph kGraph;
    EnRefArray<EnMaterialResource> kUniforms;
    EnString kText;
    kGraph.m_spGraph->Evaluate(kText, "Benchmark", 0, kUniforms);
    const EnShaderCompiler::Macro MACROS[] = {{"DIRECT3D", "1"}, {nullptr, nullptr}};
    for (auto _ : state) {
        EnShaderCompiler::Result kResult;
        if (!EnShaderCompiler::Compile(kText.GetText(), "Main", "vs_3_0", MACROS, kResult))
            state.SkipWithError(kResult.m_kLog.c_str());
        benchmark::DoNotOptimize(kResult.m_kSpirv.data());
    }
}
} // namespace

BENCHMARK(EvaluateSixtyNodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(CompileSixtyNodes)->Unit(benchmark::kMicrosecond);
