// ZrTrainingExerciseDefinition: what a location category of the club grounds offers: per exercise type its name,
// component class, dressing mode, vice, the punishment, availability and super-training flags, and per layout version
// and level the placements on the location's slot grid (slot, size, side, entity, scene file). Value-like: copied in
// and out of the exercise manager's maps. The definitions file that fills them is outside input: every list is
// bounded, numbers are checked and a placement's scene path must stay below the data folder.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

#include <initializer_list>
#include <map>

class ZrRttiGenericClass;

class ZrTrainingExerciseDefinition
{
public:
    // Types per location and placements per type are cut at this many with one line.
    static constexpr u32 MAX_ENTRIES = 4096;
    static constexpr u8 NO_SLOT = 255;

    class TypeDefinition
    {
    public:
        ZR_RTTI_DECLARE_GENERIC_CLASS();

        // One placement of the type at a level.
        struct LevelDefinition
        {
            ZR_RTTI_DECLARE_GENERIC_CLASS();

            u32 m_uLevel = 4;
            u8 m_uEnvironmentLevel = 0;
            u8 m_uSlot = 0;
            u8 m_uSlotsWide = 1;
            u8 m_uSlotsHigh = 1;
            u32 m_uSide = 2;
            ZrString16 m_strEntity;
            ZrString16 m_strXml;
        };
        // Per version, the placements by level in the order added.
        using Levels = std::multimap<u32, LevelDefinition>;

        TypeDefinition() = default;
        TypeDefinition(u32 type, bool available) : m_uType(type), m_bAvailable(available) {}

        bool HasEnvironmentLevel(u8 version, u8 environmentLevel) const;
        bool HasEnvironmentLevel(u8 version, u32 level, u8 environmentLevel) const;
        // The first placement of the version and level on the slot; null without.
        const LevelDefinition* GetLevelDefinition(u8 version, u32 level, u8 slot) const;
        // The first placement's slot that is not 0 on the side; NO_SLOT without.
        u8 GetSlotForSide(u8 version, u32 level, u32 side) const;
        // (version, slot), (version, 0) for a slot above 0, (0, slot), (0, 0) for a slot above 0: the first hit.
        const LevelDefinition* FindLevelDefinition(u8 version, u32 level, u8 slot) const;
        // False, with one line, once the type holds MAX_ENTRIES placements.
        bool AddLevelDefinition(u8 version, u32 level, const LevelDefinition& definition);
        u32 GetPlacementCount() const;

        const ZrString8& GetName() const { return m_strName; }
        ZrLabel8 GetNameLabel() const { return m_kNameLabel; }
        u32 GetViceType() const { return m_uViceType; }

        ZrString8 m_strName;
        ZrLabel8 m_kNameLabel;
        u32 m_uType = 59;
        ZrString8 m_strClass;
        ZrString8 m_strDressingMode;
        u32 m_uViceType = 0;
        bool m_bPunishment = false;
        // Set by the file and by the club grounds' growth.
        bool m_bAvailable = false;
        bool m_bSupertraining = false;
        // The training tips offer no intensity buttons for it.
        bool m_bIntensityLocked = false;
        std::map<u8, Levels> m_kLevels;
    };

    ZR_RTTI_DECLARE_GENERIC_CLASS();

    ZrTrainingExerciseDefinition() = default;
    ZrTrainingExerciseDefinition(u32 category, const ZrString8& textSetting, std::initializer_list<TypeDefinition> types);

    // Null when the location has no definition of the type.
    TypeDefinition* GetTypeDefinition(u32 type);
    const TypeDefinition* GetTypeDefinition(u32 type) const;
    // A type already held is replaced.
    void AddTypeDefinition(u32 type, const TypeDefinition& definition);
    ZrLabel8 GetBuildingLabel() const { return m_kBuildingLabel; }

    // Reads the definitions file into the location map (a later location of a category replaces the earlier) and the
    // building map; false when the file or one of its elements failed (each logged). What was read before stays.
    static bool LoadDefinitions(const ZrPath& path, std::map<u32, ZrTrainingExerciseDefinition>& locations,
                                std::map<u32, u32>& buildings);

    u32 m_uCategory = 8;
    ZrLabel8 m_kBuildingLabel;
    // The key of the 16-bit text setting that names the location.
    ZrString8 m_strTextKey;
    std::map<u32, TypeDefinition> m_kTypes;
};
