// ZrPlayerMeshCollection: the footballer's mesh collection, built from his kit and head. Least form: the player
// generation code with its head data; the kit, dress and bandages come with the player meshes.
#pragma once

#include "rtti/ZrRttiGenericType.h"
#include "world/ZrHumanMeshCollection.h"

class ZrPlayerMeshCollection
{
public:
    // What a player wears; names kept as registered.
    enum DressingMode : u32
    {
        SHORT_THROUSERS_SHORT_SHIRT_SHORT_SOCKS = 0,
        SHORT_THROUSERS_LONG_SHIRT_SHORT_SOCKS = 1,
        SHORT_THROUSERS_SHORT_SHIRT_LONG_SOCKS = 2,
        SHORT_THROUSERS_LONG_SHIRT_LONG_SOCKS = 3,
        SHORT_THROUSERS_SHORT_SHIRT_NAKED_FEET = 6,
        LONG_THROUSERS_SHORT_SHIRT = 4,
        LONG_THROUSERS_LONG_SHIRT = 5,
        STANDARD_TRAINING_UNIFORM = 7,
        STANDARD_TRAINING_UNIFORM_NAKED_FEET = 8,
        GLADIATOR_UNIFORM = 9,
        GLADIATOR_UNIFORM_NAKED_FEET = 10,
    };
    // Bandages worn, combined as bits.
    enum Bandage : u32
    {
        BANDAGE_FOOT_R = 1,
        BANDAGE_FOOT_L = 2,
        BANDAGE_KNEE_L = 4,
        BANDAGE_KNEE_R = 8,
        BANDAGE_WRIST_L = 16,
        BANDAGE_WRIST_R = 32,
        BANDAGE_ELBOW_L = 64,
        BANDAGE_ELBOW_R = 128,
        BANDAGE_TORSO = 256,
        BANDAGE_HEAD = 512,
        BANDAGE_NECK = 1024,
    };

    class GenerationCode : public ZrHumanMeshCollection::GenerationCode
    {
    public:
        // Bytes 82 to 89, most significant first.
        static constexpr u32 HEAD_DATA_BIT = 656;

        ZR_RTTI_DECLARE_CLASS();

        u64 GetHeadData() const;
    };
};

ZR_RTTI_DECLARE_EXTERNAL(ZrPlayerMeshCollection::DressingMode);
