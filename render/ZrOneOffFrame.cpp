// ZrOneOffFrame: a frame drawn once into a render target of its own.
#include "render/ZrOneOffFrame.h"

#include "app/ZrTextureManager.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnRenderView.h"
#include "engine/frame/EnRenderer.h"

EnPointer<EnViewRenderClick> ZrCreateTransparentViewClick(EnRenderView* view, EnRenderTargetGroup* group)
{
    EnPointer<EnViewRenderClick> click(new EnViewRenderClick());
    click->AppendView(view);
    click->SetClearMode(EnRenderer::CLEAR_ALL);
    click->SetUseRendererBackgroundColor(false);
    click->SetBackgroundColor(EnColorA(0.0f, 0.0f, 0.0f, 0.0f));
    click->SetRenderTargetGroup(group);
    return click;
}

void ZrDrawOneOffFrame(EnDefaultClickRenderStep* step, EnRenderClick* click, void (*beforeDraw)())
{
    step->GetRenderClicks().AddTail(click);
    EnPointer<EnRenderFrame> frame(new EnRenderFrame());
    frame->AppendRenderStep(step);
    // The view's textures may still wait for their renderer data.
    if (ZrTextureManager* textures = ZrTextureManager::Instance())
        textures->UpdateRendererData();
    if (beforeDraw)
        beforeDraw();
    frame->Draw();
    frame->Display();
}
