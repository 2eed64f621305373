// ZrTrainingExerciseDefinition: the placement lookups and the definitions file's reader.
#include "training/ZrTrainingExerciseDefinition.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrText.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "training/ZrTrainingExercisesDataTypes.h"

namespace
{
using Location = ZrTrainingExerciseDefinition;
using TypeDefinition = ZrTrainingExerciseDefinition::TypeDefinition;
using LevelDefinition = TypeDefinition::LevelDefinition;
using Types = ZrTrainingExercisesDataTypes;

class DefinitionsLoader : public ZrXmlDefinitionsLoader
{
public:
    DefinitionsLoader(std::map<u32, Location>& locations, std::map<u32, u32>& buildings)
        : m_rLocations(locations), m_rBuildings(buildings)
    {
    }

    bool ParseNode(ZrXmlNode* node) override
    {
        const bool own = !(node->GetName() == u"Location") || ParseLocation(node);
        const bool generic = ZrXmlDefinitionsLoader::ParseNode(node);
        return own && generic;
    }

private:
    // An optional (or required) whole number from 0 to 255; a text that is not one fails with one line.
    bool ReadByte(const ZrXmlNode* node, const char16_t* name, u8& out, u32 requirement)
    {
        ZrString16 text;
        if (!ReadAttribute(node, ZrConstString16(name), text, requirement))
            return requirement != ATTRIBUTE_REQUIRED;
        const char16_t* cursor = text.CStr();
        u64 magnitude = 0;
        bool negative = false;
        if (text.Length() == 0 || !ZrParseInteger16(&cursor, &magnitude, &negative, 10) || negative || *cursor != 0 ||
            magnitude > 255) {
            ZR_LOG_WARNING("Attribute %s of %s is not a number from 0 to 255\n", ZrNarrow(ZrConstString16(name)).CStr(),
                           DescribeNode(node).CStr());
            out = 0;
            return false;
        }
        out = u8(magnitude);
        return true;
    }

    bool ParseLocation(const ZrXmlNode* node)
    {
        Location location;
        ZrString16 text;
        bool result = ReadAttribute(node, ZrConstString16(u"Type"), text, ATTRIBUTE_REQUIRED);
        location.m_uCategory = Types::ParseLocationCategory(text);
        if (ReadAttribute(node, ZrConstString16(u"Building"), text, ATTRIBUTE_OPTIONAL)) {
            location.m_kBuildingLabel = ZrLabel8(ZrNarrow(text));
            m_rBuildings[location.m_kBuildingLabel.m_uValue] = location.m_uCategory;
        }
        ReadStringAttribute(node, ZrConstString16(u"CategoryTextSetting"), location.m_strTextKey, ATTRIBUTE_REQUIRED);
        for (u32 i = 0; i < node->GetChildCount(); ++i) {
            const ZrXmlNode* child = node->GetChild(i);
            if (!(child->GetName() == u"Type")) {
                ZR_LOG_WARNING("%s", "Only expecting a <Type> node.\n");
                result = false;
                continue;
            }
            result = ParseType(child, location) && result;
        }
        m_rLocations[location.m_uCategory] = location;
        return result;
    }

    bool ParseType(const ZrXmlNode* node, Location& location)
    {
        TypeDefinition type;
        ZrString16 text;
        if (ReadAttribute(node, ZrConstString16(u"Name"), text, ATTRIBUTE_OPTIONAL)) {
            type.m_strName = ZrNarrow(text);
            type.m_kNameLabel = ZrLabel8(type.m_strName);
        }
        bool result = ReadAttribute(node, ZrConstString16(u"Type"), text, ATTRIBUTE_REQUIRED);
        type.m_uType = result ? Types::ParseExerciseType(text) : Types::EXERCISE_TYPE_NONE;
        ReadStringAttribute(node, ZrConstString16(u"Class"), type.m_strClass, ATTRIBUTE_OPTIONAL);
        if (ReadAttribute(node, ZrConstString16(u"Vice"), text, ATTRIBUTE_OPTIONAL))
            type.m_uViceType = Types::ParseVice(text);
        u8 flag = 0;
        if (ReadByte(node, u"IsPunishment", flag, ATTRIBUTE_OPTIONAL))
            type.m_bPunishment = flag == 1;
        else
            result = false;
        flag = 0;
        const bool available = ReadByte(node, u"IsAvailable", flag, ATTRIBUTE_REQUIRED);
        type.m_bAvailable = available && flag != 0;
        result = available && result;
        flag = 0;
        if (ReadByte(node, u"IsSupertraining", flag, ATTRIBUTE_OPTIONAL))
            type.m_bSupertraining = flag == 1;
        else
            result = false;
        flag = 0;
        if (ReadByte(node, u"IsIntensityLocked", flag, ATTRIBUTE_OPTIONAL))
            type.m_bIntensityLocked = flag == 1;
        else
            result = false;
        ReadStringAttribute(node, ZrConstString16(u"DressingMode"), type.m_strDressingMode, ATTRIBUTE_OPTIONAL);
        for (u32 i = 0; i < node->GetChildCount(); ++i) {
            const ZrXmlNode* child = node->GetChild(i);
            if (child->GetName() == u"Level") {
                result = ParseLevel(child, 0, type) && result;
            } else if (child->GetName() == u"Version") {
                u8 version = 0;
                if (!ReadByte(child, u"Number", version, ATTRIBUTE_REQUIRED)) {
                    result = false;
                    continue;
                }
                for (u32 j = 0; j < child->GetChildCount(); ++j) {
                    const ZrXmlNode* level = child->GetChild(j);
                    if (!(level->GetName() == u"Level")) {
                        ZR_LOG_WARNING("%s", "Only expecting a <Level> node.\n");
                        result = false;
                        continue;
                    }
                    result = ParseLevel(level, version, type) && result;
                }
            } else {
                ZR_LOG_WARNING("%s", "Only expecting a <Version> or <Level> node.\n");
                result = false;
            }
        }
        // Kept also when a child failed.
        if (location.m_kTypes.size() >= Location::MAX_ENTRIES &&
            location.m_kTypes.find(type.m_uType) == location.m_kTypes.end()) {
            ZR_LOG_WARNING("ZrTrainingExerciseDefinition: more than %u types in a location, the rest is cut\n",
                           Location::MAX_ENTRIES);
            return false;
        }
        location.AddTypeDefinition(type.m_uType, type);
        return result;
    }

    bool ParseLevel(const ZrXmlNode* node, u8 version, TypeDefinition& type)
    {
        LevelDefinition level;
        ZrString16 text;
        bool result = ReadAttribute(node, ZrConstString16(u"Type"), text, ATTRIBUTE_REQUIRED);
        level.m_uLevel = Types::ParseExerciseLevel(text);
        bool numbers = ReadByte(node, u"EnvironmentLevel", level.m_uEnvironmentLevel, ATTRIBUTE_OPTIONAL);
        numbers = ReadByte(node, u"Slot", level.m_uSlot, ATTRIBUTE_OPTIONAL) && numbers;
        numbers = ReadByte(node, u"NumSlotsWide", level.m_uSlotsWide, ATTRIBUTE_OPTIONAL) && numbers;
        numbers = ReadByte(node, u"NumSlotsHigh", level.m_uSlotsHigh, ATTRIBUTE_OPTIONAL) && numbers;
        if (ReadAttribute(node, ZrConstString16(u"Side"), text, ATTRIBUTE_OPTIONAL))
            level.m_uSide = Types::ParseSide(text);
        result = ReadAttribute(node, ZrConstString16(u"Entity"), level.m_strEntity, ATTRIBUTE_REQUIRED) && result;
        result = ReadAttribute(node, ZrConstString16(u"Xml"), level.m_strXml, ATTRIBUTE_REQUIRED) && result;
        // A placement names a scene below the data folder: no drive, no leading separator, no "..".
        for (const ZrString16* path : {&level.m_strEntity, &level.m_strXml}) {
            if (!ZrPath::StaysBelowItsFolder(*path)) {
                ZR_LOG_WARNING("ZrTrainingExerciseDefinition: %s of %s leaves the data folder, the placement is "
                               "refused\n",
                               path == &level.m_strXml ? "Xml" : "Entity", DescribeNode(node).CStr());
                return false;
            }
        }
        // A number that is not one places nothing.
        if (!numbers)
            return false;
        return type.AddLevelDefinition(version, level.m_uLevel, level) && result;
    }

    std::map<u32, Location>& m_rLocations;
    std::map<u32, u32>& m_rBuildings;
};

void BuildDefinition(ZrRttiGenericClass* type)
{
    using D = ZrTrainingExerciseDefinition;
    ZrRttiRegisterMethod<D, &D::GetBuildingLabel>(type, "GetBuildingLabel");
    ZrRttiRegisterMethod<D, static_cast<TypeDefinition* (D::*)(u32)>(&D::GetTypeDefinition)>(type,
                                                                                             "GetTypeDefinition");
}

void BuildTypeDefinition(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<TypeDefinition, &TypeDefinition::GetName>(type, "GetName");
    ZrRttiRegisterMethod<TypeDefinition, &TypeDefinition::GetNameLabel>(type, "GetNameLabel");
    ZrRttiRegisterMethod<TypeDefinition, &TypeDefinition::GetViceType>(type, "GetViceType");
}
} // namespace

// Value-like: copied in and out of the exercise manager's maps; scripts read them through the methods.
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrTrainingExerciseDefinition, "ZrTrainingExerciseDefinition", RTTI_MODULE_GAME,
                                  CLASS_INDEX_ZrTrainingExerciseDefinition, 0, BuildDefinition)
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(TypeDefinition, "ZrTrainingExerciseDefinition::TypeDefinition", RTTI_MODULE_GAME,
                                  CLASS_INDEX_ZrTrainingExerciseDefinition_TypeDefinition, 0, BuildTypeDefinition)
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(LevelDefinition, "ZrTrainingExerciseDefinition::TypeDefinition::LevelDefinition",
                                  RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingExerciseDefinition_LevelDefinition, 0,
                                  nullptr)

bool TypeDefinition::HasEnvironmentLevel(u8 version, u8 environmentLevel) const
{
    const auto levels = m_kLevels.find(version);
    if (levels == m_kLevels.end())
        return false;
    for (const auto& entry : levels->second)
        if (entry.second.m_uEnvironmentLevel <= environmentLevel)
            return true;
    return false;
}

bool TypeDefinition::HasEnvironmentLevel(u8 version, u32 level, u8 environmentLevel) const
{
    const auto levels = m_kLevels.find(version);
    if (levels == m_kLevels.end())
        return false;
    const auto range = levels->second.equal_range(level);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.m_uEnvironmentLevel <= environmentLevel)
            return true;
    return false;
}

const LevelDefinition* TypeDefinition::GetLevelDefinition(u8 version, u32 level, u8 slot) const
{
    const auto levels = m_kLevels.find(version);
    if (levels == m_kLevels.end())
        return nullptr;
    const auto range = levels->second.equal_range(level);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.m_uSlot == slot)
            return &it->second;
    return nullptr;
}

u8 TypeDefinition::GetSlotForSide(u8 version, u32 level, u32 side) const
{
    const auto levels = m_kLevels.find(version);
    if (levels == m_kLevels.end())
        return ZrTrainingExerciseDefinition::NO_SLOT;
    const auto range = levels->second.equal_range(level);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second.m_uSlot != 0 && it->second.m_uSide == side)
            return it->second.m_uSlot;
    return ZrTrainingExerciseDefinition::NO_SLOT;
}

const LevelDefinition* TypeDefinition::FindLevelDefinition(u8 version, u32 level, u8 slot) const
{
    if (const LevelDefinition* found = GetLevelDefinition(version, level, slot))
        return found;
    if (slot > 0)
        if (const LevelDefinition* found = GetLevelDefinition(version, level, 0))
            return found;
    if (const LevelDefinition* found = GetLevelDefinition(0, level, slot))
        return found;
    return slot > 0 ? GetLevelDefinition(0, level, 0) : nullptr;
}

bool TypeDefinition::AddLevelDefinition(u8 version, u32 level, const LevelDefinition& definition)
{
    if (GetPlacementCount() >= ZrTrainingExerciseDefinition::MAX_ENTRIES) {
        ZR_LOG_WARNING("ZrTrainingExerciseDefinition: more than %u placements of a type, the rest is cut\n",
                       ZrTrainingExerciseDefinition::MAX_ENTRIES);
        return false;
    }
    m_kLevels[version].emplace(level, definition);
    return true;
}

u32 TypeDefinition::GetPlacementCount() const
{
    size_t count = 0;
    for (const auto& version : m_kLevels)
        count += version.second.size();
    return u32(count);
}

ZrTrainingExerciseDefinition::ZrTrainingExerciseDefinition(u32 category, const ZrString8& textSetting,
                                                           std::initializer_list<TypeDefinition> types)
    : m_uCategory(category), m_strTextKey(textSetting)
{
    for (const TypeDefinition& type : types)
        AddTypeDefinition(type.m_uType, type);
}

TypeDefinition* ZrTrainingExerciseDefinition::GetTypeDefinition(u32 type)
{
    const auto found = m_kTypes.find(type);
    return found == m_kTypes.end() ? nullptr : &found->second;
}

const TypeDefinition* ZrTrainingExerciseDefinition::GetTypeDefinition(u32 type) const
{
    const auto found = m_kTypes.find(type);
    return found == m_kTypes.end() ? nullptr : &found->second;
}

void ZrTrainingExerciseDefinition::AddTypeDefinition(u32 type, const TypeDefinition& definition)
{
    m_kTypes[type] = definition;
}

bool ZrTrainingExerciseDefinition::LoadDefinitions(const ZrPath& path, std::map<u32, ZrTrainingExerciseDefinition>& locations,
                                                   std::map<u32, u32>& buildings)
{
    DefinitionsLoader loader(locations, buildings);
    return loader.LoadFile(path);
}
