// ZrFriendshipStatus: the five statuses a friendship value falls into, with their tunable thresholds and localisable texts.
#include "data/ZrFriendshipStatus.h"

#include "core/ZrSettings.h"
#include "rtti/ZrEventId.h"

ZrEventId g_kEventSimulationPersonDataEventChanged("ZR_SIMULATION_PERSONDATAEVENTCHANGED");

namespace
{
ZR_SETTING_FLOAT(g_fFriendshipThresholdFriends, "ZR_PLAYER_STATUS_FRIENDSHIP_THRESHOLD_FRIENDS",
                 ZrSettings::CATEGORY_TUNABLE, 0.6f);
ZR_SETTING_FLOAT(g_fFriendshipThresholdLike, "ZR_PLAYER_STATUS_FRIENDSHIP_THRESHOLD_LIKE", ZrSettings::CATEGORY_TUNABLE,
                 0.2f);
ZR_SETTING_FLOAT(g_fFriendshipThresholdDislike, "ZR_PLAYER_STATUS_FRIENDSHIP_THRESHOLD_DISLIKE",
                 ZrSettings::CATEGORY_TUNABLE, -0.2f);
ZR_SETTING_FLOAT(g_fFriendshipThresholdEnemy, "ZR_PLAYER_STATUS_FRIENDSHIP_THRESHOLD_ENEMY",
                 ZrSettings::CATEGORY_TUNABLE, -0.6f);

ZR_SETTING_UCS2(g_strFriendshipFriends, "ZR_PLAYER_STATUS_FRIENDSHIP_FRIENDS", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_strFriendshipLike, "ZR_PLAYER_STATUS_FRIENDSHIP_LIKE", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_strFriendshipNeutral, "ZR_PLAYER_STATUS_FRIENDSHIP_NEUTRAL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_strFriendshipDislike, "ZR_PLAYER_STATUS_FRIENDSHIP_DISLIKE", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_strFriendshipEnemy, "ZR_PLAYER_STATUS_FRIENDSHIP_ENEMY", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_strFriendshipUnknown, "ZR_PLAYER_STATUS_FRIENDSHIP_UNKNOWN", ZrSettings::CATEGORY_LOCALISED, u"");

struct StatusText
{
    const ZrConstString16* m_pText;
    const char* m_pKey;
};
// Statuses 0 to 4, then the unknown one.
const StatusText kTexts[] = {
    {&g_strFriendshipFriends, "ZR_PLAYER_STATUS_FRIENDSHIP_FRIENDS"},
    {&g_strFriendshipLike, "ZR_PLAYER_STATUS_FRIENDSHIP_LIKE"},
    {&g_strFriendshipNeutral, "ZR_PLAYER_STATUS_FRIENDSHIP_NEUTRAL"},
    {&g_strFriendshipDislike, "ZR_PLAYER_STATUS_FRIENDSHIP_DISLIKE"},
    {&g_strFriendshipEnemy, "ZR_PLAYER_STATUS_FRIENDSHIP_ENEMY"},
    {&g_strFriendshipUnknown, "ZR_PLAYER_STATUS_FRIENDSHIP_UNKNOWN"},
};
constexpr u32 UNKNOWN_TEXT = 5;
} // namespace

u32 ZrFriendshipStatus::FromValue(f32 value)
{
    // Every comparison with NaN is false, so it falls through to the last status.
    if (value >= g_fFriendshipThresholdFriends)
        return STATUS_FRIENDS;
    if (value >= g_fFriendshipThresholdLike)
        return STATUS_LIKE;
    if (value >= g_fFriendshipThresholdDislike)
        return STATUS_NEUTRAL;
    if (value >= g_fFriendshipThresholdEnemy)
        return STATUS_DISLIKE;
    return STATUS_ENEMY;
}

ZrString16 ZrFriendshipStatus::GetText(u32 status)
{
    return ZrString16(*kTexts[status < UNKNOWN_TEXT ? status : UNKNOWN_TEXT].m_pText);
}

const char* ZrFriendshipStatus::GetTextKey(u32 status)
{
    return kTexts[status < UNKNOWN_TEXT ? status : UNKNOWN_TEXT].m_pKey;
}
