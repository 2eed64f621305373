// ZrPlayerHairsTextureLayer: a default texture layer whose descriptor, given "player_row_id", has the faces script
// ("GenerateHairsColor") set the colour and blending of that player's hair.
#pragma once

#include "scene/ZrTextureLayer.h"

class ZrPlayerHairsTextureLayer : public ZrDefaultTextureLayer
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrDefaultTextureLayer::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // The base's attributes, then the player's script call; saving is the base's.
        bool StreamLoad(ZrGameStream& stream) override;
    };

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
};
