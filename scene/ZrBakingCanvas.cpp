// ZrBakingCanvas: the process-wide instance, the factories by renderer kind and the primitive-count rule.
#include "scene/ZrBakingCanvas.h"

#include "app/ZrTexture.h"
#include "engine/frame/EnRenderer.h"

ZrBakingCanvas* ZrBakingCanvas::s_pInstance = nullptr;

namespace
{
// Renderer kinds 0 to 3.
constexpr u32 FACTORY_COUNT = 4;
ZrBakingCanvas::Factory s_apFactories[FACTORY_COUNT] = {};
} // namespace

void ZrBakingCanvas::RegisterFactory(u32 rendererId, Factory factory)
{
    if (rendererId < FACTORY_COUNT)
        s_apFactories[rendererId] = factory;
}

bool ZrBakingCanvas::CreateInstance()
{
    if (s_pInstance)
        return true;
    EnRenderer* renderer = EnRenderer::GetRenderer();
    if (!renderer)
        return false;
    const u32 id = renderer->GetRendererID();
    if ((id != 2 && id != 3) || !s_apFactories[id])
        return false;
    ZrBakingCanvas* canvas = s_apFactories[id]();
    if (!canvas)
        return false;
    if (!canvas->Initialize()) {
        delete canvas;
        return false;
    }
    s_pInstance = canvas;
    return true;
}

void ZrBakingCanvas::DestroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

bool ZrBakingCanvas::DrawTexturedQuad(ZrBakingCanvas* canvas, ZrTexture* texture, const TexturedVertex* vertices)
{
    return canvas->DrawTextured(TRIANGLE_STRIP, 4, vertices, texture ? texture->GetEnTexture() : nullptr);
}

bool ZrBakingCanvas::CountPrimitives(u32 kind, u32 count, u32& primitives)
{
    primitives = 0;
    switch (kind) {
    case POINT_LIST:
        primitives = count;
        return true;
    case LINE_LIST:
        if (count % 2 != 0)
            return false;
        primitives = count / 2;
        return true;
    case LINE_STRIP:
        primitives = count ? count - 1 : 0;
        return true;
    case TRIANGLE_LIST:
        if (count % 3 != 0)
            return false;
        primitives = count / 3;
        return true;
    case TRIANGLE_STRIP:
        if (count < 3)
            return false;
        primitives = count - 2;
        return true;
    default:
        // No user passes another kind; it draws nothing.
        return false;
    }
}
