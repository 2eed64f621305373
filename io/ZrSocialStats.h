// ZrSocialStats: abstract global statistics services (current players, achievement images and details,
// leaderboards) and their reply records. No back end implements them: requests answer -1, queries false.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "io/ZrSocialObject.h"

class ZrSocialStats : public ZrSocialObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Reply records; no back end fills them, only their layout is fixed.
    class DownloadNumberOfCurrentPlayersReturnData : public QueryReturnData
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        u32 m_uPlayers = 0;
    };
    class DownloadAchievementImageReturnData : public QueryReturnData
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        ZrString8 m_strAchievement;
        u32 m_uWidth = 0;
        u32 m_uHeight = 0;
        ZrRefPtr<ZrRefObject> m_kImage;
    };
    class DownloadAchievementDetailsReturnData : public QueryReturnData
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        ZrString8 m_strAchievement;
        ZrString16 m_strDisplayName;
        ZrString16 m_strDescription;
        bool m_bHidden = false;
    };
    class DownloadLeaderboardDetailsReturnData : public QueryReturnData
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        ZrString8 m_strLeaderboard;
        ZrString16 m_strDisplayName;
        u32 m_uEntryCount = 0;
        u32 m_uSortMethod = 0;
        u32 m_uDisplayType = 1;
    };
    class DownloadLeaderboardEntriesReturnData : public QueryReturnData
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        ZrString8 m_strLeaderboard;
        u32 m_auWords[6] = {};
    };

    virtual i32 DownloadAchievementImage(const char* /*achievement*/) { return NO_REQUEST; }
    virtual i32 DownloadNumberOfCurrentPlayers() { return NO_REQUEST; }
    virtual bool GetNumberOfCurrentPlayers(u32* /*players*/) { return false; }
    virtual bool GetAchievementCount(u32* /*count*/) { return false; }
    virtual bool GetAchievementName(u32 /*index*/, ZrString8* /*name*/) { return false; }
    virtual bool GetAchievementDisplayName(const char* /*achievement*/, ZrString16* /*text*/) { return false; }
    virtual i32 DownloadAchievementDetails(const char* /*achievement*/, u32 /*language*/, u32 /*imageSize*/,
                                           bool /*hidden*/)
    {
        return NO_REQUEST;
    }
    virtual i32 DownloadLeaderboardDetails(const char* /*leaderboard*/, u32 /*sortMethod*/, u32 /*displayType*/,
                                           bool /*create*/)
    {
        return NO_REQUEST;
    }
    virtual i32 DownloadGlobalStats() { return NO_REQUEST; }
    virtual bool GetGlobalStat(const char* /*name*/, i64* /*value*/) { return false; }
    virtual i32 DownloadLeaderboardEntries(const char* /*leaderboard*/, u32 /*request*/, i32 /*first*/, i32 /*last*/,
                                           u32 /*flags*/)
    {
        return NO_REQUEST;
    }
    virtual i32 DownloadLeaderboardEntriesForUsers(const char* /*leaderboard*/, const u64* /*users*/, u32 /*count*/,
                                                   u32 /*flags*/, u32 /*reserved*/)
    {
        return NO_REQUEST;
    }
};
