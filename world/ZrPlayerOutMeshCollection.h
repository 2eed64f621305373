// ZrPlayerOutMeshCollection: a footballer off the pitch in everyday clothes. Its descriptor takes the player's row
// and a dressing word (outfit variant, type, weather and location) from the model's XML, writes them with his head
// data into a generation code, and the human collection's script call dresses him from that code.
#pragma once

#include "core/ZrString.h"
#include "scene/ZrDescriptor.h"
#include "world/ZrHumanMeshCollection.h"

class ZrPlayerOutMeshCollection : public ZrHumanMeshCollection
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // The dressing word: bits 0-9 the variant, bit 10 the location (the entity factory writes 1 outdoor), bit 11
    // warm weather, bit 12 the outfit type (1 fashionable).
    static constexpr u16 VARIANT_MASK = 0x03FF;
    static constexpr u16 LOCATION_BIT = 0x0400;
    static constexpr u16 WARM_BIT = 0x0800;
    static constexpr u16 TYPE_BIT = 0x1000;

    // Bytes 0-1 the dressing word high byte first, bytes 2-9 the head data most significant first, the rest zero.
    class GenerationCode : public ZrHumanMeshCollection::GenerationCode
    {
    public:
        ZR_RTTI_DECLARE_CLASS();

        u16 GetDressingWord() const { return u16((m_auData[0] << 8) | m_auData[1]); }
        u64 GetHeadData() const;
        u32 GetDressingIdx() const { return GetDressingWord() & VARIANT_MASK; }
        u32 GetDressingType() const { return (GetDressingWord() & TYPE_BIT) ? 1u : 0u; }
        bool isWarm() const { return (GetDressingWord() & WARM_BIT) != 0; }
        // The location bit under the name scripts have always called; it is set for an outdoor place.
        bool isIndoor() const { return (GetDressingWord() & LOCATION_BIT) != 0; }
        bool isOutdoor() const { return (GetDressingWord() & LOCATION_BIT) != 0; }
    };
    static_assert(sizeof(GenerationCode) == sizeof(ZrHumanMeshCollection::GenerationCode),
                  "the outfit code is the human code's block");

    static constexpr const char16_t* DEFAULT_SCRIPT = u"Scripts\\Meshes\\PlayerOutMeshCollection.lua";
    static constexpr const char* DEFAULT_FUNCTION = "GenerateModel";

    class Descriptor : public ZrHumanMeshCollection::Descriptor
    {
    public:
        static constexpr u32 PARAM_PLAYER_ROW_ID = 1;
        static constexpr u32 PARAM_DRESSING_MODE = 2;

        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // The parameters first, then the base, so that an explicit code, script or function overrides the
        // completed values.
        bool StreamLoadAttributes(ZrGameStream& stream) override;
        bool StreamSaveAttributes(ZrGameStream& stream) override;
        // Writes the word and the player's head data into the code; false (logged) without a players table.
        bool CompleteGenerationCode();

        GenerationCode* GetPlayerOutGenerationCode() { return static_cast<GenerationCode*>(&m_kGenerationCode); }
        const GenerationCode& GetOutCode() const { return static_cast<const GenerationCode&>(m_kGenerationCode); }

        u32 m_uParams = 0;
        u32 m_uPlayerRowId = 0;
        u16 m_uDressingWord = 0;
        ZrString16 m_strPlayerRowIdText;
        ZrString16 m_strDressingModeText;
    };
};
