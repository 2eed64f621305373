// ZrPlayerMeshCollection: the footballer's mesh collection. Its descriptor, written by the entity factory, names the
// player by row and the kit, dress and accessories to wear; its load completes the 100-byte generation code from
// these and from the game database (kit data, sponsor, head data, shirt number and name), and the human collection's
// script call builds the model from that code.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrString.h"
#include "gui/ZrFlashTextureLayer.h"
#include "gui/ZrFlashValue.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrDescriptor.h"
#include "world/ZrHumanMeshCollection.h"

#include <vector>

class ZrPlayerMeshCollection : public ZrHumanMeshCollection
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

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

    // The player's code: the human code's block read by this layout (byte offsets).
    class GenerationCode : public ZrHumanMeshCollection::GenerationCode
    {
    public:
        static constexpr u32 KIT_BYTES = 64;
        static constexpr u32 LOGO_FILE_BYTE = 74;
        static constexpr u32 SPONSOR_BYTE = 76;
        static constexpr u32 FLAGS_BYTE = 78;
        static constexpr u32 DRESSING_MODE_BYTE = 79;
        static constexpr u32 SHOES_GLOVES_BYTE = 80;
        // Bytes 82 to 89, most significant first.
        static constexpr u32 HEAD_DATA_BIT = 656;
        static constexpr u32 BANDAGE_BYTE = 90;
        static constexpr u32 HAT_GLASSES_BYTE = 92;
        // Bits of the flags byte.
        static constexpr u8 FLAG_ARM_BAND = 0x01;
        static constexpr u8 FLAG_SCRIMMAGE_VEST = 0x02;
        static constexpr u8 FLAG_TEXTS_LOGOS = 0x04;
        static constexpr u8 FLAG_ARMS_COVERED = 0x08;
        static constexpr u8 FLAG_GOALKEEPER_DRESS = 0x40;
        static constexpr u8 FLAG_KIT_EDITOR = 0x80;

        ZR_RTTI_DECLARE_CLASS();

        DressingMode GetDressingMode() const { return DressingMode(m_auData[DRESSING_MODE_BYTE]); }
        u16 GetLogoFile() const { return u16(m_auData[LOGO_FILE_BYTE] | (m_auData[LOGO_FILE_BYTE + 1] << 8)); }
        // Written high byte first, read low byte first: the sponsor file word is the two bytes swapped.
        u16 GetSponsorFile() const { return u16(m_auData[SPONSOR_BYTE] | (m_auData[SPONSOR_BYTE + 1] << 8)); }
        u64 GetHeadData() const;
        // The RGB565 field of 16 bits at the bit offset, alpha 1.
        void GetColor565FromKitData(u32 offset, ZrColorAlpha& color) const;
        u32 GetValueFromKitData(u32 offset, u32 count) const { return GetValueFromBuffer(offset, count); }
        u32 GetShoes() const { return m_auData[SHOES_GLOVES_BYTE] >> 3; }
        u32 GetGloves() const { return m_auData[SHOES_GLOVES_BYTE] & 7u; }
        u32 GetBandage() const { return u32(m_auData[BANDAGE_BYTE] << 8) | m_auData[BANDAGE_BYTE + 1]; }
        u32 GetHat() const { return m_auData[HAT_GLASSES_BYTE] >> 4; }
        u32 GetGlasses() const { return m_auData[HAT_GLASSES_BYTE] & 15u; }
        bool HasArmBand() const { return (m_auData[FLAGS_BYTE] & FLAG_ARM_BAND) != 0; }
        bool HasArmsCovered() const { return (m_auData[FLAGS_BYTE] & FLAG_ARMS_COVERED) != 0; }
        bool HasScrimmageVest() const { return (m_auData[FLAGS_BYTE] & FLAG_SCRIMMAGE_VEST) != 0; }
        bool HasTextsLogos() const { return (m_auData[FLAGS_BYTE] & FLAG_TEXTS_LOGOS) != 0; }
        bool HasKitEditor() const { return (m_auData[FLAGS_BYTE] & FLAG_KIT_EDITOR) != 0; }
        bool HasGoalKeeperDress() const { return (m_auData[FLAGS_BYTE] & FLAG_GOALKEEPER_DRESS) != 0; }
        // The first 24 bytes as 48 upper-case hexadecimal digits, no prefix.
        ZrString8 GetStrKitData() const;

        void SetHeadData(u64 head);
        // The first 64 bytes; a shorter source fills what it has and zeroes the rest.
        void SetKitData(const u8* bytes, u32 count);
        void SetFlag(u8 flag, bool on);
        void SetTextsLogos(bool on) { SetFlag(FLAG_TEXTS_LOGOS, on); }
    };
    static_assert(sizeof(GenerationCode) == sizeof(ZrHumanMeshCollection::GenerationCode),
                  "the player code is the human code's block");

    // Copies the 100 bytes and answers the destination.
    static GenerationCode* CopyKitGenerationCode(const ZrHumanMeshCollection::GenerationCode* source,
                                                 GenerationCode* destination);

    static constexpr const char16_t* DEFAULT_SCRIPT = u"Scripts\\Meshes\\PlayerMeshCollection.lua";
    static constexpr const char* DEFAULT_FUNCTION = "GenerateModel";

    // The authoring record: which player, kit and dress; its load completes the code from the database.
    class Descriptor : public ZrHumanMeshCollection::Descriptor
    {
    public:
        // Parameter flags: which parameters were given.
        static constexpr u32 PARAM_PLAYER_ROW_ID = 0x1;
        static constexpr u32 PARAM_TEAM_KIT = 0x2;
        static constexpr u32 PARAM_DRESSING_MODE = 0x4;
        static constexpr u32 PARAM_FORCE_GOALKEEPER = 0x8;
        static constexpr u32 PARAM_SHIRT_NUMBER = 0x10;
        static constexpr u32 PARAM_PLAYER_NAME = 0x20;
        static constexpr u32 PARAM_SCRIMMAGE_VEST = 0x40;
        static constexpr u32 PARAM_ARM_BAND = 0x80;
        static constexpr u32 PARAM_BANDAGE = 0x100;
        static constexpr u32 PARAM_ARMS_COVERED = 0x200;
        static constexpr u32 PARAM_KIT_EDITOR = 0x400;
        static constexpr u32 PARAM_HAT = 0x800;
        static constexpr u32 PARAM_GLASSES = 0x1000;
        // The parameters whose read text is kept, in the order of m_astrRaw.
        enum ERaw : u32
        {
            RAW_DRESSING_MODE,
            RAW_TEAM_KIT,
            RAW_PLAYER_ROW_ID,
            RAW_FORCE_GOALKEEPER,
            RAW_SCRIMMAGE_VEST,
            RAW_ARM_BAND,
            RAW_ARMS_COVERED,
            RAW_SHIRT_NUMBER,
            RAW_PLAYER_NAME,
            RAW_BANDAGE,
            RAW_KIT_EDITOR,
            RAW_COUNT
        };

        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoadAttributes(ZrGameStream& stream) override;
        bool StreamSaveAttributes(ZrGameStream& stream) override;
        // Fills the code from the parameters and, when the player, kit and dress are given, from the database.
        // False when they are not all given and the shirt number or name is missing, or the database cannot serve.
        bool CompleteGenerationCode();

        // The descriptor's own code seen through the player's layout (the same block, not a copy).
        GenerationCode* GetPlayerGenerationCode() { return static_cast<GenerationCode*>(&m_kGenerationCode); }
        const GenerationCode& GetPlayerCode() const
        {
            return static_cast<const GenerationCode&>(m_kGenerationCode);
        }
        // Copies the code and marks it valid (the kit editor hands its working copy).
        void SetGenerationCode(const ZrHumanMeshCollection::GenerationCode& code)
        {
            m_kGenerationCode = code;
            m_uGiven |= GIVEN_GENERATION_CODE;
        }
        bool HasGenerationCode() const { return (m_uGiven & GIVEN_GENERATION_CODE) != 0; }
        // The kit script's read of the code: count bits from bit offset (a field outside the code answers 0).
        u32 GetCodeValue(u32 offset, u32 count) const { return m_kGenerationCode.GetValueFromBuffer(offset, count); }
        void SetShirtNumber(u32 number)
        {
            m_uShirtNumber = number;
            m_uParams |= PARAM_SHIRT_NUMBER;
        }
        u32 GetShirtNumber() const { return m_uShirtNumber; }
        void SetPlayerName(const ZrStringBase16& name)
        {
            m_strPlayerName = ZrString16(name);
            m_uParams |= PARAM_PLAYER_NAME;
        }
        const ZrString16& GetPlayerName() const { return m_strPlayerName; }
        void SetLogoCode(const ZrStringBase8& code) { m_strLogoCode = ZrString8(code); }
        const ZrString8& GetLogoCode() const { return m_strLogoCode; }

        u32 m_uParams = 0;
        u32 m_uPlayerRowId = 0;
        u32 m_uSquadKit = 0;
        i32 m_iForceGoalkeeper = -1;
        i32 m_iArmsCovered = 0;
        u32 m_uShirtNumber = 0;
        i32 m_iScrimmageVest = -1;
        i32 m_iArmBand = 0;
        u32 m_uBandage = 0;
        i32 m_iKitEditor = 0;
        u32 m_uHat = 0;
        u32 m_uGlasses = 0;
        DressingMode m_eDressingMode = SHORT_THROUSERS_SHORT_SHIRT_SHORT_SOCKS;
        ZrString16 m_strPlayerName;
        // The texts the parameters were read from; empty for one set by code.
        ZrString16 m_astrRaw[RAW_COUNT];
        ZrString8 m_strLogoCode;
    };

    // The shirt's number and printed name: a layer of the kit's texture drawn by a movie (the base descriptor's
    // "swf"), which the layer tells the number, the name and the top and bottom text and outline colours through
    // four of its functions once it is loaded. The player script fills the descriptor.
    class FlashDecalLayer : public ZrFlashTextureLayer
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        class Descriptor : public ZrFlashTextureLayer::Descriptor
        {
        public:
            ZR_RTTI_DECLARE_VIRTUAL_CLASS();
            // After the base's: "shirt_number", "text_color_top", "outline_color_top", "text_color_bottom",
            // "outline_color_bottom" and "player_name", all required (a missing name fails without a further line).
            bool StreamLoad(ZrGameStream& stream) override;
            bool StreamSave(ZrGameStream& stream) override;

            void SetShirtNumber(u32 number) { m_uShirtNumber = number; }
            void SetPlayerName(const ZrString16& name) { m_strPlayerName = name; }
            void SetColorsTop(const ZrColorAlpha& text, const ZrColorAlpha& outline)
            {
                m_kTextTop = text;
                m_kOutlineTop = outline;
            }
            void SetColorsBottom(const ZrColorAlpha& text, const ZrColorAlpha& outline)
            {
                m_kTextBottom = text;
                m_kOutlineBottom = outline;
            }

            u32 m_uShirtNumber = 0;
            ZrString16 m_strPlayerName;
            ZrColorAlpha m_kTextTop, m_kOutlineTop, m_kTextBottom, m_kOutlineBottom;
            // The colours' texts as read (top text, top outline, bottom text, bottom outline): saved again while
            // they still read as the colour, since the written decimals may miss a byte by a rounding.
            ZrString16 m_astrColourTexts[4];
        };

        // One of the movie's functions and its arguments.
        struct Call
        {
            const char* m_pFunction;
            std::vector<ZrFlashValue> m_kArguments;
        };
        // A colour's component as a byte: times 255, truncated (0.999 gives 254).
        static u32 ColourByte(f32 component);
        // The four calls the descriptor asks of the movie, in order: "ZrDecalSetNumber" (the number in decimal below
        // 1000, else the empty text), "ZrDecalSetName" (the name), "ZrDecalSetTopColors" and
        // "ZrDecalSetBottomColors" (text colour and outline colour as r * 65536 + g * 256 + b, and the outline's
        // alpha byte / 2.55).
        static std::vector<Call> BuildCalls(const Descriptor& descriptor);

        void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
        // The movie path, then " <number> <name>(text top=r, g, b, a; outline top=...; text bottom=...; outline
        // bottom=...)".
        void GetKey(ZrString8& key) const override;
        // The four calls; false (nothing called) without a decal descriptor or a movie.
        bool ApplyToMovie(ZrFlashOverlayMovie* movie) override;
    };
};

ZR_RTTI_DECLARE_EXTERNAL(ZrPlayerMeshCollection::DressingMode);
