// ZrSocialStats: descriptors of the abstract statistics services and of their reply records.
#include "io/ZrSocialStats.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialStats, "ZrSocialStats", ZrSocialObject, RTTI_MODULE_ONLINE, SOCIAL_CLASS_STATS,
                             ZR_SOCIAL_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialStats::DownloadNumberOfCurrentPlayersReturnData,
                             "ZrSocialStats::DownloadNumberOfCurrentPlayersReturnData", ZrSocialObject::QueryReturnData,
                             RTTI_MODULE_ONLINE, SOCIAL_CLASS_DOWNLOAD_NUMBER_OF_CURRENT_PLAYERS,
                             ZR_SOCIAL_FLAGS_RECORD, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialStats::DownloadAchievementImageReturnData,
                             "ZrSocialStats::DownloadAchievementImageReturnData", ZrSocialObject::QueryReturnData,
                             RTTI_MODULE_ONLINE, SOCIAL_CLASS_DOWNLOAD_ACHIEVEMENT_IMAGE, ZR_SOCIAL_FLAGS_RECORD,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialStats::DownloadAchievementDetailsReturnData,
                             "ZrSocialStats::DownloadAchievementDetailsReturnData", ZrSocialObject::QueryReturnData,
                             RTTI_MODULE_ONLINE, SOCIAL_CLASS_DOWNLOAD_ACHIEVEMENT_DETAILS, ZR_SOCIAL_FLAGS_RECORD,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialStats::DownloadLeaderboardDetailsReturnData,
                             "ZrSocialStats::DownloadLeaderboardDetailsReturnData", ZrSocialObject::QueryReturnData,
                             RTTI_MODULE_ONLINE, SOCIAL_CLASS_DOWNLOAD_LEADERBOARD_DETAILS, ZR_SOCIAL_FLAGS_RECORD,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialStats::DownloadLeaderboardEntriesReturnData,
                             "ZrSocialStats::DownloadLeaderboardEntriesReturnData", ZrSocialObject::QueryReturnData,
                             RTTI_MODULE_ONLINE, SOCIAL_CLASS_DOWNLOAD_LEADERBOARD_ENTRIES, ZR_SOCIAL_FLAGS_RECORD,
                             nullptr)
