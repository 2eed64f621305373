// ZrTestDirect3D10KindRenderer: a recording renderer that answers as the Direct3D 10 renderer, for the tests of what
// chooses by renderer kind.
#pragma once

#include "platform/ZrTypes.h"
#include "engine/frame/EnRecordingRenderer.h"

class ZrTestDirect3D10KindRenderer : public EnRecordingRenderer
{
public:
    ZrTestDirect3D10KindRenderer() : EnRecordingRenderer(16, 16) {}
    u32 GetRendererID() const override { return RENDERER_ID_D3D10; }
};
