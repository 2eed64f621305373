// ZrFaceMeshCollection: a footballer's head (with hat and glasses). Its descriptor takes the player's row, a hat and
// glasses from the model's XML, writes them with his head data into a generation code, and the human collection's
// script call ("GenerateFaceModel" of "FacesMeshCollection.lua" unless told otherwise) builds the head from it.
#pragma once

#include "core/ZrString.h"
#include "scene/ZrDescriptor.h"
#include "world/ZrHumanMeshCollection.h"

class ZrRttiGenericType;

class ZrFaceMeshCollection : public ZrHumanMeshCollection
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // Bytes 0-7 the head data most significant first, byte 10 the hat (bits 4-7) and the glasses (bits 0-3), the
    // rest zero.
    class GenerationCode : public ZrHumanMeshCollection::GenerationCode
    {
    public:
        ZR_RTTI_DECLARE_CLASS();

        u64 GetHeadData() const;
        u8 GetHatIndex() const { return u8(m_auData[10] >> 4); }
        u8 GetGlassesIndex() const { return u8(m_auData[10] & 15); }
    };
    static_assert(sizeof(GenerationCode) == sizeof(ZrHumanMeshCollection::GenerationCode),
                  "the face code is the human code's block");

    static constexpr const char16_t* DEFAULT_SCRIPT = u"Scripts\\Meshes\\FacesMeshCollection.lua";
    static constexpr const char* DEFAULT_FUNCTION = "GenerateFaceModel";

    // What a player's face loaders ask of a descriptor being loaded that gives "player_row_id": the function
    // ("function" of the "script" data path, else defaultFunction of the faces script) called with the descriptor
    // and a human code holding the player's head data in bytes 0-7. True when there is no "player_row_id" or the
    // function answers true; otherwise false with one line (failureLine when the function fails or answers false).
    // descriptorPointerType is the script type of a pointer to the descriptor's class.
    static bool RunHeadDataScript(ZrGameStream& stream, ZrRttiGenericType* descriptorPointerType, void* descriptor,
                                  const char* defaultFunction, const char* failureLine);
    // The head data of a players-table row: false (logged) without a bound players table; 0 for an empty row.
    static bool FindHeadData(u32 playerRowId, u64& head);

    class Descriptor : public ZrHumanMeshCollection::Descriptor
    {
    public:
        static constexpr u32 PARAM_PLAYER_ROW_ID = 1;
        static constexpr u32 PARAM_HAT = 2;
        static constexpr u32 PARAM_GLASSES = 4;

        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // The parameters first, then the base, so that an explicit code, script or function overrides the
        // completed values. Without a player row the code is left as the XML gives it.
        bool StreamLoadAttributes(ZrGameStream& stream) override;
        bool StreamSaveAttributes(ZrGameStream& stream) override;
        // Writes the hat, the glasses and the player's head data into the code; false (logged) without a players
        // table.
        bool CompleteGenerationCode();

        // The descriptor's own code, not a copy.
        GenerationCode* GetFaceGenerationCode() { return static_cast<GenerationCode*>(&m_kGenerationCode); }
        const GenerationCode& GetFaceCode() const { return static_cast<const GenerationCode&>(m_kGenerationCode); }

        u32 m_uParams = 0;
        u32 m_uPlayerRowId = 0;
        u32 m_uHat = 0;
        u32 m_uGlasses = 0;
        ZrString16 m_strPlayerRowIdText;
        ZrString16 m_strHatText;
        ZrString16 m_strGlassesText;
    };
};
