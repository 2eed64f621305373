// ZrTacticalSettingTexts: the text ids of the tactical settings.
#include "screens/match/tactics/ZrTacticalSettingTexts.h"

#include "core/ZrLogger.h"

namespace
{
constexpr const char* TEAM = "ZR_GUI_TACTICAL_EDITOR_TEAM";
constexpr const char* STANDARD = "ZR_GUI_TACTICAL_EDITOR_SLIDER_STANDARD_SETTING";
constexpr const char* MIXED = "ZR_GUI_TACTICAL_EDITOR_SLIDER_PASSING_MIXED";

const char* Pick(const char* const* table, i32 count, i32 value, const char* error)
{
    if (value >= 0 && value < count)
        return table[value];
    ZR_LOG_ERROR("%s", error);
    return nullptr;
}
} // namespace

const char* ZrTacticalSettingTexts::GetPassingTypeTextId(i32 value)
{
    static const char* const s_apTexts[] = {"ZR_GUI_TACTICAL_EDITOR_SLIDER_PASSING_SHORT",
                                            "ZR_GUI_TACTICAL_EDITOR_SLIDER_PASSING_DIRECT",
                                            "ZR_GUI_TACTICAL_EDITOR_SLIDER_PASSING_LONG", MIXED};
    return Pick(s_apTexts, 4, value, "Invalid passing type");
}

const char* ZrTacticalSettingTexts::GetMentalityTypeTextId(i32 value)
{
    static const char* const s_apTexts[] = {"ZR_GUI_TACTICAL_EDITOR_DEFENSIVE", STANDARD,
                                            "ZR_GUI_TACTICAL_EDITOR_OFFENSIVE", TEAM};
    return Pick(s_apTexts, 4, value, "Invalid mentality type");
}

const char* ZrTacticalSettingTexts::GetTacklingTypeTextId(i32 value)
{
    static const char* const s_apTexts[] = {"ZR_GUI_SUB_SETTINGS1", STANDARD, "ZR_GUI_SUB_SETTINGS3", TEAM};
    return Pick(s_apTexts, 4, value, "Invalid tackling type");
}

const char* ZrTacticalSettingTexts::GetMarkingTypeTextId(i32 value)
{
    static const char* const s_apTexts[] = {TEAM, "ZR_GUI_TACTICAL_EDITOR_MAN_TO_MAN", "ZR_GUI_TACTICAL_EDITOR_ZONE"};
    return Pick(s_apTexts, 3, value, "Invalid marking type");
}

const char* ZrTacticalSettingTexts::GetAttackingZoneTextId(i32 value)
{
    // In this order: all three, then the centre, then a flank.
    if (value == 7)
        return MIXED;
    if (value & 2)
        return "ZR_GUI_TACTICAL_EDITOR_CENTRAL";
    if (value & 5)
        return "ZR_GUI_TACTICAL_EDITOR_SIDE";
    ZR_LOG_ERROR("Invalid attacking zone");
    return nullptr;
}
