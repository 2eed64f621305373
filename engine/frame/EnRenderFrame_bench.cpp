// EnRenderFrame_bench: a frame of 8 click steps of 8 view clicks, each view delivering 100 render objects, drawn
// and displayed through the frame model on the recording renderer, beside a plain loop that makes the same renderer
// calls (one bind, a clear per click, one immediate draw per object) over the same objects.
#include "engine/frame/EnRecordingRenderer.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/main/EnRenderObject.h"
#include "tests/EnTestEngineScope.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr u32 STEPS = 8;
constexpr u32 CLICKS = 8;
constexpr u32 OBJECTS = 100;

class FixedView : public EnRenderView
{
public:
    void SetCameraData(const EnRectF* viewport) override
    {
        if (EnRenderer* renderer = EnRenderer::GetRenderer())
            renderer->SetScreenSpaceCameraData(viewport);
    }
    void CalculatePVGeometry() override { m_kGeometry.insert(m_kGeometry.end(), m_kObjects.begin(), m_kObjects.end()); }
    std::vector<EnRenderObject*> m_kObjects;
};

struct Scene
{
    EnTestEngineScope m_kEngine;
    EnPointer<EnRecordingRenderer> m_spRenderer{new EnRecordingRenderer(64, 64)};
    std::vector<EnPointer<EnRenderObject>> m_kObjects;
    EnPointer<EnRenderFrame> m_spFrame{new EnRenderFrame};

    Scene()
    {
        for (u32 i = 0; i < STEPS * CLICKS * OBJECTS; ++i)
            m_kObjects.emplace_back(new EnRenderObject);
        for (u32 s = 0; s < STEPS; ++s) {
            EnPointer<EnDefaultClickRenderStep> step(new EnDefaultClickRenderStep);
            for (u32 c = 0; c < CLICKS; ++c) {
                EnPointer<FixedView> view(new FixedView);
                for (u32 o = 0; o < OBJECTS; ++o)
                    view->m_kObjects.push_back(m_kObjects[(s * CLICKS + c) * OBJECTS + o]);
                EnPointer<EnViewRenderClick> click(new EnViewRenderClick);
                click->SetClearMode(EnRenderer::CLEAR_ALL);
                click->AppendView(view);
                step->GetRenderClicks().AddTail(click);
            }
            m_spFrame->AppendRenderStep(step);
        }
    }
};

void FrameModel(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        scene.m_spFrame->Draw();
        scene.m_spFrame->Display();
    }
    state.SetItemsProcessed(state.iterations() * STEPS * CLICKS * OBJECTS);
}

void PlainLoop(benchmark::State& state)
{
    Scene scene;
    EnRenderer* renderer = scene.m_spRenderer;
    const EnRectF whole;
    for (auto _ : state) {
        renderer->BeginFrame();
        for (u32 click = 0; click < STEPS * CLICKS; ++click) {
            if (click == 0)
                renderer->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL);
            else
                renderer->ClearBuffer(&whole, EnRenderer::CLEAR_ALL);
            renderer->SetScreenSpaceCameraData(&whole);
            for (u32 o = 0; o < OBJECTS; ++o)
                scene.m_kObjects[click * OBJECTS + o]->RenderImmediate(renderer);
        }
        renderer->EndUsingRenderTargetGroup();
        renderer->EndFrame();
        renderer->DisplayFrame();
    }
    state.SetItemsProcessed(state.iterations() * STEPS * CLICKS * OBJECTS);
}
} // namespace

BENCHMARK(FrameModel);
BENCHMARK(PlainLoop);
