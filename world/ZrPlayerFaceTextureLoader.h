// ZrPlayerFaceTextureLoader: a face texture loader whose descriptor, given "player_row_id", has the faces script
// ("GenerateFaceCoordPath") choose the FG file of that player's head data.
#pragma once

#include "world/ZrFaceTextureLoader.h"

class ZrPlayerFaceTextureLoader : public ZrFaceTextureLoader
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrFaceTextureLoader::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // The base's attributes, then the player's script call; saving is the base's (the player attributes are
        // not written back).
        bool StreamLoad(ZrGameStream& stream) override;
    };

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
};
