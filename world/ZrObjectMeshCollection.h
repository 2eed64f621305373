// ZrObjectMeshCollection: an object that is not a person, assembled by a script from a 50-byte generation code;
// ZrEnvObjectMeshCollection is the club-ground item that shows a squad's colours (the clothing rack), its code filled
// from the squad's kit data. The bit accessors and the text form are the human collection's.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiObject.h"
#include "scene/ZrDescriptor.h"
#include "scene/ZrMeshCollection.h"
#include "world/ZrHumanMeshCollection.h"

#include <cstring>

class ZrObjectMeshCollection : public ZrMeshCollection
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Calls the descriptor's function with (model, descriptor); on its true answer the base releases the descriptor.
    bool LoadInto(ZrModel* model, ZrErrorContext* context) override;

    class GenerationCode : public ZrRttiObject
    {
    public:
        static constexpr u32 BYTES = 50;

        GenerationCode() { std::memset(m_auData, 0, sizeof(m_auData)); }
        ZR_RTTI_DECLARE_CLASS();

        u32 GetValueFromBuffer(u32 offset, u32 count) const
        {
            return ZrHumanMeshCollection::GenerationCode::GetValue(m_auData, BYTES, offset, count);
        }
        void SetValueToBuffer(u32 offset, u32 count, u32 value)
        {
            ZrHumanMeshCollection::GenerationCode::SetValue(m_auData, BYTES, offset, count, value);
        }
        bool operator==(const GenerationCode& other) const { return std::memcmp(m_auData, other.m_auData, BYTES) == 0; }

        u8 m_auData[BYTES];
    };

    // "script", "function" and "generation_code" (102 characters), all required for a plain object.
    class Descriptor : public ZrDescriptor
    {
    public:
        static constexpr u32 GIVEN_GENERATION_CODE = 1;
        static constexpr u32 GIVEN_SCRIPT = 2;
        static constexpr u32 GIVEN_FUNCTION = 4;

        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoadAttributes(ZrGameStream& stream) override;
        bool StreamSaveAttributes(ZrGameStream& stream) override;
        // The three attributes after the descriptor part; a derived load completes its values first.
        bool ReadObjectAttributes(ZrGameStream& stream);

        GenerationCode* GetGenerationCode() { return &m_kGenerationCode; }

        u32 m_uGiven = 0;
        GenerationCode m_kGenerationCode;
        ZrPath m_kScriptPath;
        ZrString16 m_strScriptText;
        ZrString8 m_strFunction;
    };
};

class ZrEnvObjectMeshCollection : public ZrObjectMeshCollection
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ItemType : u32
    {
        ITEM_CLOTHING_RACK = 0,
        ENVITEM_2 = 1,
        ENVITEM_3 = 2,
        ENVITEM_4 = 3,
        ENVITEM_5 = 4,
        ENVITEM_6 = 5,
    };

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // Bytes 0-23 the squad's second kit's first 24 bytes, 24-25 the logo file word (low byte first), 26 the item.
    class GenerationCode : public ZrObjectMeshCollection::GenerationCode
    {
    public:
        static constexpr u32 KIT_BYTES = 24;
        static constexpr u32 LOGO_FILE_BYTE = 24;
        static constexpr u32 ITEM_TYPE_BYTE = 26;

        ZR_RTTI_DECLARE_CLASS();

        ItemType GetItemType() const { return ItemType(m_auData[ITEM_TYPE_BYTE]); }
        u16 GetLogoFile() const { return u16(m_auData[LOGO_FILE_BYTE] | (m_auData[LOGO_FILE_BYTE + 1] << 8)); }
        void GetColor565FromKitData(u32 offset, ZrColorAlpha& color) const;
        u32 GetValueFromKitData(u32 offset, u32 count) const { return GetValueFromBuffer(offset, count); }
    };
    static_assert(sizeof(GenerationCode) == sizeof(ZrObjectMeshCollection::GenerationCode),
                  "the item code is the object code's block");

    static constexpr const char16_t* DEFAULT_SCRIPT = u"Scripts\\Meshes\\EnvObjectMeshCollection.lua";
    static constexpr const char* DEFAULT_FUNCTION = "GenerateModel";

    class Descriptor : public ZrObjectMeshCollection::Descriptor
    {
    public:
        static constexpr u32 PARAM_SQUAD_ROW_ID = 1;
        static constexpr u32 PARAM_ITEM_TYPE = 2;

        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // "map_item_type" and "squad_row_id" first, then the object's attributes, which override the completion.
        bool StreamLoadAttributes(ZrGameStream& stream) override;
        bool StreamSaveAttributes(ZrGameStream& stream) override;
        bool CompleteGenerationCode();

        GenerationCode* GetEnvObjectGenerationCode() { return static_cast<GenerationCode*>(&m_kGenerationCode); }

        u32 m_uParams = 0;
        u32 m_uSquadRowId = 0;
        ItemType m_eItemType = ITEM_CLOTHING_RACK;
        ZrString16 m_strSquadRowIdText;
        ZrString16 m_strItemTypeText;
    };
};

ZR_RTTI_DECLARE_EXTERNAL(ZrEnvObjectMeshCollection::ItemType);
