// ZrWorldIconTypes: the ids of the clickable icons over the club world's buildings and places, their activity types,
// and the reader of the world-icon definitions file that says what each icon shows, where and in which phases.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrString.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiObject.h"

#include <set>
#include <unordered_map>

class ZrWorldIconTypes : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // Reflected as "ZrWorldIconTypes::IconsId": scripts, tips and the people AI name icons by these texts.
    enum IconsId : u32
    {
        RADIO_ID,
        RADIO_DEFAULT_ACTIVITY_ID,
        RADIO_MEET_THE_PLAYER_ID,
        FANCLUB_ID,
        FANCLUB_DEFAULT_ACTIVITY_ID,
        FANCLUB_MEET_PLAYER_ID,
        FANCLUB_MEET_MANAGER_ID,
        DISCO_ID,
        DISCO_DEFAULT_ACTIVITY_ID,
        DISCO_CHOCOLATE_PARTY_ACTIVITY_ID,
        DISCO_POLE_DANCE_ACTIVITY_ID,
        GYMNASIUM_BUILDING_ID,
        CASINO_BUILDING_ID,
        CASINO_DEFAULT_ACTIVITY_ID,
        CASINO_MEET_PLAYER_ACTIVITY_ID,
        CLINIC_BUILDING_ID,
        LOCKERSROOM_BUILDING_ID,
        LOCKERSROOM_INTERFACE_ID,
        MAIN_OFFICE_BUILDING_ID,
        NEWSKIOSK_BUILDING_ID,
        PHYSIOTHERAPIST_BUILDING_ID,
        PRESSROOM_BUILDING_ID,
        PRESSROOM_CONFERENCE_ID,
        SECURITY_CHECKPOINT_BUILDING_ID,
        PUB_BUILDING_ID,
        PUB_DEFAULT_ACTIVITY_ID,
        PUB_SINGLES_NIGHT_ACTIVITY_ID,
        PUB_POKER_NIGHT_ACTIVITY_ID,
        RESTAURANT_BUILDING_ID,
        RESTAURANT_DEFAULT_ACTIVITY_ID,
        RESTAURANT_BRAZILIAN_NIGHT_ACTIVITY_ID,
        RESTAURANT_WINE_TASTING_ACTIVITY_ID,
        TRIBUNE_BUILDING_ID,
        SMALLPITCH_ID,
        SMALLPITCH_BUILDING_ID,
        GOAL_PITCH_ID,
        BIG_PITCH_ID,
        RUNNING_TRACK_ID,
        CLUBINFO_ID,
        MARKET_ID,
        CHALLENGE_ID,
        COMPETITION_ID,
        GYM_ID,
        PHYSIO_ID,
        TACTICALEDITOR_ID,
        RULES_ID,
        TRAINING_SCHEDULER_ID,
        SECURITY_CHECKPOINT_ID,
        INJURIES_LIST_ID,
        CLINIC_INTERFACE_ID,
        REMOVEALLPLAYERSFROMEXERCISES_ID,
        ERASEALLTRAININGEXERCISES_ID,
        DOWHATYOUWANT_ID,
        DUMMY_ICON,
    };
    static constexpr u32 ICON_COUNT = DUMMY_ICON + 1;

    enum EActivityType : u32
    {
        ICON_ACTIVITY_TYPE_BUILDING = 0,
        ICON_ACTIVITY_TYPE_ACTIVITY = 1,
        ICON_ACTIVITY_TYPE_INTERFACE = 2,
        ICON_ACTIVITY_TYPE_INTERFACE_OUTDOOR = 3,
        ICON_ACTIVITY_TYPE_INTERFACE_AUGMENT = 4,
        ICON_ACTIVITY_TYPE_UNKNOWN = 5,
    };

    // The id whose name equals the text exactly; DUMMY_ICON for any other text.
    static IconsId ParseIconsId(const ZrStringBase16& text);
    // The type whose name equals the text exactly; ICON_ACTIVITY_TYPE_UNKNOWN for any other text.
    static EActivityType ParseActivityType(const ZrStringBase16& text);
    // The enumerator name of an id; null outside 0 to DUMMY_ICON.
    static const char* GetIconName(u32 id);
};

ZR_RTTI_DECLARE_EXTERNAL(ZrWorldIconTypes::IconsId);

// What one icon shows, to which level object it is pinned and in which day phases it is active.
struct ZrWorldIconDefinition
{
    bool m_bBuildingControlsIconVisibility = false;
    f32 m_fFixedSize = 0.0f;
    ZrWorldIconTypes::IconsId m_eIconId = ZrWorldIconTypes::DUMMY_ICON;
    ZrWorldIconTypes::EActivityType m_eActivityType = ZrWorldIconTypes::ICON_ACTIVITY_TYPE_UNKNOWN;
    // The value of the setting the file's "AssetId" names; 0 when there is no such setting.
    u32 m_uAssetId = 0;
    ZrString8 m_strText;
    ZrString8 m_strPositionObject;
    ZrString8 m_strBuilding;
    ZrString8 m_strBuildingActivity;
    ZrString8 m_strHint;
    std::set<u32> m_kActivePhases; // label values
};

using ZrWorldIconDefinitions = std::unordered_map<u32, ZrWorldIconDefinition>;

// Reads "WorldIcon" elements into the caller's table; the first definition of an id stays.
class ZrWorldIconDefinitionsLoader : public ZrXmlDefinitionsLoader
{
public:
    explicit ZrWorldIconDefinitionsLoader(ZrWorldIconDefinitions* table) : m_pTable(table) {}
    bool ParseNode(ZrXmlNode* node) override;

private:
    ZrWorldIconDefinitions* m_pTable;
};
