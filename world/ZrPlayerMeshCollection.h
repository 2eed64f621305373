// ZrPlayerMeshCollection: the footballer's mesh collection, built from his kit and head. Least form: the player
// generation code with its head data; the kit, dress and bandages come with the player meshes.
#pragma once

#include "core/ZrString.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrDescriptor.h"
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

    // The authoring record of a collection: a generation code with its present flag, the shirt's name and number
    // and the logo code's text (what the kit editor's texture scripts read).
    class Descriptor : public ZrDescriptor
    {
    public:
        static constexpr u32 FLAG_GENERATION_CODE = 1;

        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        void SetGenerationCode(const GenerationCode& code)
        {
            m_kGenerationCode = code;
            m_uFlags |= FLAG_GENERATION_CODE;
        }
        const GenerationCode& GetGenerationCode() const { return m_kGenerationCode; }
        bool HasGenerationCode() const { return (m_uFlags & FLAG_GENERATION_CODE) != 0; }
        // The kit script's read of the code: count bits from bit offset (a field outside the code answers 0).
        u32 GetCodeValue(u32 offset, u32 count) const { return m_kGenerationCode.GetValueFromBuffer(offset, count); }
        void SetShirtNumber(i32 number) { m_iShirtNumber = number; }
        i32 GetShirtNumber() const { return m_iShirtNumber; }
        void SetPlayerName(const ZrStringBase8& name) { m_strPlayerName = ZrString8(name); }
        const ZrString8& GetPlayerName() const { return m_strPlayerName; }
        void SetLogoCode(const ZrStringBase8& code) { m_strLogoCode = ZrString8(code); }
        const ZrString8& GetLogoCode() const { return m_strLogoCode; }

    private:
        u32 m_uFlags = 0;
        GenerationCode m_kGenerationCode;
        i32 m_iShirtNumber = 0;
        ZrString8 m_strPlayerName;
        ZrString8 m_strLogoCode;
    };
};

ZR_RTTI_DECLARE_EXTERNAL(ZrPlayerMeshCollection::DressingMode);
