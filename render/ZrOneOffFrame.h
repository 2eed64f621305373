// ZrOneOffFrame: a frame drawn once outside the renderer's own frames, into a render target of its own (a portrait,
// a shirt, a bake): the click that draws a view over a transparent clear, and the frame around one step.
#pragma once

#include "engine/frame/EnRenderFrame.h"
#include "platform/ZrTypes.h"

class EnRenderTargetGroup;
class EnRenderView;

// Draws the view into the group after clearing everything to transparent black.
EnPointer<EnViewRenderClick> ZrCreateTransparentViewClick(EnRenderView* view, EnRenderTargetGroup* group);
// Draws and displays a frame of the one step with the click added to it, the textures' renderer data brought up to
// date first; beforeDraw (may be null) runs between that and the draw.
void ZrDrawOneOffFrame(EnDefaultClickRenderStep* step, EnRenderClick* click, void (*beforeDraw)() = nullptr);
