// ZrWorldIconTypes: the reflected icon ids, the parsers of ids and activity types, and the definitions reader.
#include "world/ZrWorldIconTypes.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiEnumeratorType.h"

#include <cstring>

namespace
{

ZrRttiEnumeratorType s_kIconsIdType("ZrWorldIconTypes::IconsId", 4, RTTI_MODULE_GAME,
                                    CLASS_INDEX_ZrWorldIconTypes_IconsId);

// Index = id: the table stays in the enumeration's order.
const char* const WORLD_ICON_NAMES[ZrWorldIconTypes::ICON_COUNT] = {
    "RADIO_ID", "RADIO_DEFAULT_ACTIVITY_ID", "RADIO_MEET_THE_PLAYER_ID", "FANCLUB_ID",
    "FANCLUB_DEFAULT_ACTIVITY_ID", "FANCLUB_MEET_PLAYER_ID", "FANCLUB_MEET_MANAGER_ID", "DISCO_ID",
    "DISCO_DEFAULT_ACTIVITY_ID", "DISCO_CHOCOLATE_PARTY_ACTIVITY_ID", "DISCO_POLE_DANCE_ACTIVITY_ID",
    "GYMNASIUM_BUILDING_ID", "CASINO_BUILDING_ID", "CASINO_DEFAULT_ACTIVITY_ID", "CASINO_MEET_PLAYER_ACTIVITY_ID",
    "CLINIC_BUILDING_ID", "LOCKERSROOM_BUILDING_ID", "LOCKERSROOM_INTERFACE_ID", "MAIN_OFFICE_BUILDING_ID",
    "NEWSKIOSK_BUILDING_ID", "PHYSIOTHERAPIST_BUILDING_ID", "PRESSROOM_BUILDING_ID", "PRESSROOM_CONFERENCE_ID",
    "SECURITY_CHECKPOINT_BUILDING_ID", "PUB_BUILDING_ID", "PUB_DEFAULT_ACTIVITY_ID", "PUB_SINGLES_NIGHT_ACTIVITY_ID",
    "PUB_POKER_NIGHT_ACTIVITY_ID", "RESTAURANT_BUILDING_ID", "RESTAURANT_DEFAULT_ACTIVITY_ID",
    "RESTAURANT_BRAZILIAN_NIGHT_ACTIVITY_ID", "RESTAURANT_WINE_TASTING_ACTIVITY_ID", "TRIBUNE_BUILDING_ID",
    "SMALLPITCH_ID", "SMALLPITCH_BUILDING_ID", "GOAL_PITCH_ID", "BIG_PITCH_ID", "RUNNING_TRACK_ID", "CLUBINFO_ID",
    "MARKET_ID", "CHALLENGE_ID", "COMPETITION_ID", "GYM_ID", "PHYSIO_ID", "TACTICALEDITOR_ID", "RULES_ID",
    "TRAINING_SCHEDULER_ID", "SECURITY_CHECKPOINT_ID", "INJURIES_LIST_ID", "CLINIC_INTERFACE_ID",
    "REMOVEALLPLAYERSFROMEXERCISES_ID", "ERASEALLTRAININGEXERCISES_ID", "DOWHATYOUWANT_ID", "DUMMY_ICON",
};

const char* const WORLD_ICON_ACTIVITY_TYPE_NAMES[] = {
    "ICON_ACTIVITY_TYPE_BUILDING",          "ICON_ACTIVITY_TYPE_ACTIVITY",
    "ICON_ACTIVITY_TYPE_INTERFACE",         "ICON_ACTIVITY_TYPE_INTERFACE_OUTDOOR",
    "ICON_ACTIVITY_TYPE_INTERFACE_AUGMENT",
};

// The ids as constants of the class, each of its own value.
ZrWorldIconTypes::IconsId s_aWorldIconValues[ZrWorldIconTypes::ICON_COUNT];

void BuildWorldIconTypes(ZrRttiGenericClass* type)
{
    for (u32 id = 0; id < ZrWorldIconTypes::ICON_COUNT; ++id) {
        s_aWorldIconValues[id] = ZrWorldIconTypes::IconsId(id);
        ZrRttiRegisterConstant(type, WORLD_ICON_NAMES[id], &s_aWorldIconValues[id], &s_kIconsIdType);
    }
}

// Exact comparison of a 16-bit text with an ASCII name.
bool IsWorldIconName(const ZrStringBase16& text, const char* name)
{
    const size_t length = std::strlen(name);
    if (text.Length() != length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (text.CStr()[i] != char16_t(u8(name[i])))
            return false;
    return true;
}

// Only the space (32) is trimmed, at both ends.
ZrString8 TrimWorldIconSpaces(const ZrString8& text)
{
    const char* s = text.CStr();
    u32 begin = 0, end = text.Length();
    while (begin < end && s[begin] == ' ')
        ++begin;
    while (end > begin && s[end - 1] == ' ')
        --end;
    return ZrString8(ZrStringBase8(s + begin, end - begin));
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrWorldIconTypes::IconsId>::Get()
{
    return &s_kIconsIdType;
}

ZR_RTTI_DEFINE_CLASS(ZrWorldIconTypes, "ZrWorldIconTypes", ZrRttiObject, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrWorldIconTypes, 0, BuildWorldIconTypes)

ZrWorldIconTypes::IconsId ZrWorldIconTypes::ParseIconsId(const ZrStringBase16& text)
{
    for (u32 id = 0; id < ICON_COUNT; ++id)
        if (IsWorldIconName(text, WORLD_ICON_NAMES[id]))
            return IconsId(id);
    return DUMMY_ICON;
}

ZrWorldIconTypes::EActivityType ZrWorldIconTypes::ParseActivityType(const ZrStringBase16& text)
{
    for (u32 type = 0; type < sizeof(WORLD_ICON_ACTIVITY_TYPE_NAMES) / sizeof(WORLD_ICON_ACTIVITY_TYPE_NAMES[0]); ++type)
        if (IsWorldIconName(text, WORLD_ICON_ACTIVITY_TYPE_NAMES[type]))
            return EActivityType(type);
    return ICON_ACTIVITY_TYPE_UNKNOWN;
}

const char* ZrWorldIconTypes::GetIconName(u32 id)
{
    return id < ICON_COUNT ? WORLD_ICON_NAMES[id] : nullptr;
}

bool ZrWorldIconDefinitionsLoader::ParseNode(ZrXmlNode* node)
{
    if (!(node->GetName() == u"WorldIcon"))
        return ZrXmlDefinitionsLoader::ParseNode(node);
    ZrWorldIconDefinition definition;
    ZrString16 id, type;
    ZrString8 asset;
    bool valid = ReadAttribute(node, ZrConstString16(u"Id"), id, ATTRIBUTE_REQUIRED);
    definition.m_eIconId = ZrWorldIconTypes::ParseIconsId(id);
    valid = ReadAttribute(node, ZrConstString16(u"Type"), type, ATTRIBUTE_REQUIRED) && valid;
    definition.m_eActivityType = ZrWorldIconTypes::ParseActivityType(type);
    if (ReadStringAttribute(node, ZrConstString16(u"AssetId"), asset, ATTRIBUTE_REQUIRED))
        definition.m_uAssetId = ZrSettings::GetUintUnsafe(asset.CStr());
    else
        valid = false;
    ReadStringAttribute(node, ZrConstString16(u"hint"), definition.m_strHint, ATTRIBUTE_OPTIONAL);
    valid = ReadFloatAttribute(node, ZrConstString16(u"FixedSize"), definition.m_fFixedSize, ATTRIBUTE_REQUIRED) &&
            valid;
    bool position = false, phases = false;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (child->GetName() == u"Text") {
            valid = ReadStringAttribute(child, ZrConstString16(u"Text"), definition.m_strText, ATTRIBUTE_REQUIRED) &&
                    valid;
        } else if (child->GetName() == u"PositionObject") {
            valid = ReadStringAttribute(child, ZrConstString16(u"Name"), definition.m_strPositionObject,
                                        ATTRIBUTE_REQUIRED) &&
                    valid;
            position = true;
        } else if (child->GetName() == u"Building") {
            valid = ReadStringAttribute(child, ZrConstString16(u"Name"), definition.m_strBuilding,
                                        ATTRIBUTE_REQUIRED) &&
                    valid;
            ReadStringAttribute(child, ZrConstString16(u"Activity"), definition.m_strBuildingActivity,
                                ATTRIBUTE_OPTIONAL);
            ReadBoolAttribute(child, ZrConstString16(u"BuildingControlsIconVisibility"),
                              definition.m_bBuildingControlsIconVisibility, ATTRIBUTE_OPTIONAL);
        } else if (child->GetName() == u"ActivePhases") {
            ZrString8 list;
            valid = ReadStringAttribute(child, ZrConstString16(u"Phases"), list, ATTRIBUTE_REQUIRED) && valid;
            const char* s = list.CStr();
            for (u32 start = 0, at = 0; at <= list.Length(); ++at) {
                if (at < list.Length() && s[at] != ',')
                    continue;
                definition.m_kActivePhases.insert(ZrLabel8(TrimWorldIconSpaces(ZrString8(ZrStringBase8(s + start, at - start)))).m_uValue);
                start = at + 1;
            }
            phases = true;
        } else {
            ZR_LOG_ERROR("%s", "Invalid World Icon node\n");
        }
    }
    if (!valid || !position || !phases)
        return false;
    m_pTable->emplace(u32(definition.m_eIconId), definition);
    return ZrXmlDefinitionsLoader::ParseNode(node);
}
