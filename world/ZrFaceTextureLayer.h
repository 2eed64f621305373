// ZrFaceTextureLayer: a layer of a baked texture that draws a generated face texture over its whole rectangle; its
// descriptor holds the face texture loader ("loader", or a file named by "path").
#pragma once

#include "scene/ZrTextureLayer.h"
#include "world/ZrFaceTextureLoader.h"

class ZrFaceTextureLayer : public ZrTextureLayer
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // The loader, of ZrFaceTextureLoader or a class derived from it; the load fails without one.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        ZrRefPtr<ZrFaceTextureLoader> m_kLoader;
    };

    // The base's initialisation, then the descriptor's loader.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The loader's source name; nothing without a loader.
    void GetKey(ZrString8& key) const override;
    // Generates the loader's texture and keeps it (a failure keeps none); without a loader nothing happens.
    void LoadResources(ZrTaskContext* context) override;
    // Sets the canvas's depth mode, then draws the kept texture white over the rectangle, if there is one.
    bool Draw(ZrBakingCanvas* canvas, f32 x, f32 y, f32 width, f32 height) override;

    ZrFaceTextureLoader* GetTextureLoader() const { return m_kLoader.Get(); }
    void SetTextureLoader(ZrFaceTextureLoader* loader) { m_kLoader.Reset(loader); }
    ZrTexture* GetTexture() const { return m_kTexture.Get(); }

private:
    ZrRefPtr<ZrFaceTextureLoader> m_kLoader;
    ZrRefPtr<ZrTexture> m_kTexture;
};
