// ZrPlayerMeshCollection: the footballer's mesh collection, built from his kit and head. Least form: the player
// generation code with its head data; the kit, dress and bandages come with the player meshes.
#pragma once

#include "world/ZrHumanMeshCollection.h"

class ZrPlayerMeshCollection
{
public:
    class GenerationCode : public ZrHumanMeshCollection::GenerationCode
    {
    public:
        // Bytes 82 to 89, most significant first.
        static constexpr u32 HEAD_DATA_BIT = 656;

        ZR_RTTI_DECLARE_CLASS();

        u64 GetHeadData() const;
    };
};
