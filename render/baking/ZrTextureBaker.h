// ZrTextureBaker: a layered texture to bake: baking options and the texture layers drawn over each other in order
// (a kit's base picture, coloured masks, dark maps); its descriptor reads them as "layer" children.
#pragma once

#include "core/ZrRefPtr.h"
#include "render/ZrBakingOptions.h"
#include "scene/ZrTextureLayer.h"

#include <vector>

class ZrTextureBaker : public ZrBakingOptions
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrBakingOptions::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // The options' attributes, then each "layer" child as an object ("class", default ZrDefaultTextureLayer,
        // or "path"); a layer that cannot be made fails the read.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        std::vector<ZrRefPtr<ZrTextureLayer>> m_kLayers;
    };

    ZrTextureBaker() = default;
    ~ZrTextureBaker() override = default;

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The options, and the descriptor's layers in place of the baker's own (the same objects).
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;

    void AddLayer(ZrTextureLayer* layer)
    {
        if (layer)
            m_kLayers.emplace_back(layer);
    }
    u32 GetLayerCount() const { return u32(m_kLayers.size()); }
    ZrTextureLayer* GetLayer(u32 index) const { return index < m_kLayers.size() ? m_kLayers[index].Get() : nullptr; }

private:
    std::vector<ZrRefPtr<ZrTextureLayer>> m_kLayers;
};
