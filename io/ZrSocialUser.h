// ZrSocialUser: abstract user services of an online-services back end (statistics and achievements, workshop files)
// and their reply records. A request answers a positive id, or -1 when nothing will follow; the answer reaches the
// completion delegates during a later Update of the instance.
#pragma once

#include "core/ZrArray.h"
#include "core/ZrDate.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "io/ZrSocialDownloadableFileList.h"
#include "io/ZrSocialObject.h"

class ZrSocialUser : public ZrSocialObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Reply records. Those marked (unfilled) are filled by no back end; only their layout is fixed.
    // (unfilled)
    class DownloadAvatarImageReturnData : public QueryReturnData
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        u32 m_uWidth = 0;
        u32 m_uHeight = 0;
        ZrRefPtr<ZrRefObject> m_kImage;
    };
    // (unfilled)
    class DownloadNickNameReturnData : public QueryReturnData
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        ZrString16 m_strNickName;
    };
    // (unfilled)
    class DownloadFriendsReturnData : public QueryReturnData
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        ZrArray<u32> m_vFriends;
    };
    // (unfilled)
    class UploadLeaderboardReturnData : public QueryReturnData
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        ZrString8 m_strLeaderboard;
        u32 m_uScore = 0;
        u32 m_uChanged = 0;
        u32 m_uNewRank = 0;
        u32 m_uPreviousRank = 0;
    };
    // (unfilled)
    class DownloadLeaderboardReturnData : public QueryReturnData
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        ZrString8 m_strLeaderboard;
        u32 m_uEntryCount = 0;
        void* m_pEntries = nullptr;
    };
    // Kind 12: the records of one enumeration share the list.
    class EnumerateDownloadableFilesReturnData : public QueryReturnData
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        ZrRefPtr<ZrSocialDownloadableFileList> m_kFiles;
    };
    // Kind 13.
    class DownloadFileReturnData : public QueryReturnData
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        u32 m_uUnused2 = 0;
        u64 m_uFileHandle = 0;
        ZrString8 m_strFileName;
        u32 m_uSize = 0;
    };
    // Kind 14, unsolicited.
    class FileSubscribedReturnData : public QueryReturnData
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        u32 m_uUnused2 = 0;
        u64 m_uFileHandle = 0;
    };

    // 1 to 9: avatars, names, friends and presence, which no back end serves.
    virtual i32 DownloadAvatarImage(u64 /*userId*/, u32 /*size*/, u32 /*flags*/) { return NO_REQUEST; }
    virtual i32 DownloadNickName(u64 /*userId*/) { return NO_REQUEST; }
    virtual i32 DownloadFriends(u32 /*flags*/) { return NO_REQUEST; }
    virtual i32 DownloadOwnNickName() { return NO_REQUEST; }
    virtual i32 DownloadOwnAvatarImage() { return NO_REQUEST; }
    virtual bool IsLoggedOn(bool* /*loggedOn*/) { return false; }
    virtual bool GetUserId(u64* /*userId*/) { return false; }
    virtual bool GetNickName(ZrString16* /*name*/) { return false; }
    virtual bool GetStat(const char* /*name*/, i32* /*value*/) { return false; }

    // 10: 0 when the statistics are already known (nothing is delivered then).
    virtual i32 RequestStats() { return NO_REQUEST; }
    virtual i32 StoreStats() { return NO_REQUEST; }
    virtual bool GetAchievement(const char* /*name*/, bool* /*achieved*/, ZrDate* /*unlockDate*/) { return false; }
    virtual bool SetStat(const char* /*name*/, i32 /*value*/) { return false; }
    // True unlocks, false clears; nothing is stored until StoreStats.
    virtual bool SetAchievement(const char* /*name*/, bool /*achieved*/) { return false; }
    // progress: a fraction of 1.
    virtual bool IndicateAchievementProgress(const char* /*name*/, f32 /*progress*/) { return false; }

    // 16, 17: leaderboards, which no back end serves.
    virtual i32 UploadLeaderboardScore(const char* /*leaderboard*/, i32 /*score*/, u32 /*method*/)
    {
        return NO_REQUEST;
    }
    virtual i32 DownloadLeaderboard(const char* /*leaderboard*/, i32 /*first*/, i32 /*last*/) { return NO_REQUEST; }

    // 18 to 23: workshop and shared files.
    virtual i32 UploadFile(const char* /*fileName*/, const void* /*data*/, u32 /*size*/) { return NO_REQUEST; }
    virtual i32 PublishFile(const char* /*fileName*/, const char* /*previewFileName*/, const char* /*title*/,
                            const char* /*description*/, u32 /*fileType*/, u32 /*visibility*/, u32 /*consumerAppId*/)
    {
        return NO_REQUEST;
    }
    virtual i32 DownloadFile(u64 /*fileHandle*/) { return NO_REQUEST; }
    virtual bool GetDownloadProgress(u64 /*fileHandle*/, u32* /*downloaded*/, u32* /*expected*/) { return false; }
    virtual i32 EnumerateDownloadableFiles() { return NO_REQUEST; }
    // Bytes read; 0 when nothing could be read.
    virtual u32 ReadDownloadedFile(u64 /*fileHandle*/, void* /*buffer*/, u32 /*size*/, u32 /*offset*/) { return 0; }
};
