// ZrSocialSteamUser: the user services of the store back end: statistics and achievements, shared files, workshop
// publishing, enumeration with details, downloads and subscription notices. It exists while the back end is
// connected; once cut off from the store every call fails.
#pragma once

#include "io/ZrSocialUser.h"
#include "platform/ZrPlatformStore.h"

class ZrSocialSteamInstance;
struct ZrSocialSteamState;

class ZrSocialSteamUser : public ZrSocialUser
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Registers the standing subscription notice.
    ZrSocialSteamUser(ZrSocialSteamInstance* owner, ZrSocialSteamState* state, ZrPlatformStoreUserStats* userStats,
                      ZrPlatformStoreRemoteStorage* remoteStorage, u32 appId, u64 userId);
    ~ZrSocialSteamUser() override;

    // Withdraws this user's requests and forgets the store.
    void CutOff();

    i32 RequestStats() override;
    i32 StoreStats() override;
    bool GetAchievement(const char* name, bool* achieved, ZrDate* unlockDate) override;
    bool SetAchievement(const char* name, bool achieved) override;
    bool IndicateAchievementProgress(const char* name, f32 progress) override;
    i32 UploadFile(const char* fileName, const void* data, u32 size) override;
    i32 PublishFile(const char* fileName, const char* previewFileName, const char* title, const char* description,
                    u32 fileType, u32 visibility, u32 consumerAppId) override;
    i32 DownloadFile(u64 fileHandle) override;
    bool GetDownloadProgress(u64 fileHandle, u32* downloaded, u32* expected) override;
    i32 EnumerateDownloadableFiles() override;
    u32 ReadDownloadedFile(u64 fileHandle, void* buffer, u32 size, u32 offset) override;

    bool HasReceivedStats() const { return m_bStatsReceived; }
    u32 GetAppId() const { return m_uAppId; }
    u64 GetStoreUserId() const { return m_uUserId; }
    // The progress notice for a fraction: current = fraction x 100 truncated toward zero, within 0..100.
    static u32 ProgressPercent(f32 progress);

private:
    // Registers a standing notice of a subscribed workshop file.
    bool ListenForSubscriptions();
    // Issues the call result of a request whose call the store has already accepted (call != 0).
    i32 Issue(ZrSocialObject::QueryReturnData* reply, i32 callbackId, i32 parameterSize, u64 call,
              void (*handler)(const void*, ZrSocialObject::QueryReturnData*, void*));
    // Details of a published file for a reply that keeps the request id it was given.
    bool RequestDetails(u64 publishedId, ZrSocialObject::QueryReturnData* reply,
                        void (*handler)(const void*, ZrSocialObject::QueryReturnData*, void*));

    static void OnStatsReceived(const void* parameter, ZrSocialObject::QueryReturnData* reply, void* user);
    static void OnStatsStored(const void* parameter, ZrSocialObject::QueryReturnData* reply, void* user);
    static void OnFileShared(const void* parameter, ZrSocialObject::QueryReturnData* reply, void* user);
    static void OnFilePublished(const void* parameter, ZrSocialObject::QueryReturnData* reply, void* user);
    static void OnFilesEnumerated(const void* parameter, ZrSocialObject::QueryReturnData* reply, void* user);
    static void OnEnumeratedFileDetails(const void* parameter, ZrSocialObject::QueryReturnData* reply, void* user);
    static void OnContentDownloaded(const void* parameter, ZrSocialObject::QueryReturnData* reply, void* user);
    static void OnFileSubscribed(const void* parameter, ZrSocialObject::QueryReturnData* reply, void* user);
    static void OnSubscribedFileDetails(const void* parameter, ZrSocialObject::QueryReturnData* reply, void* user);

    ZrSocialSteamInstance* m_pOwner;
    ZrSocialSteamState* m_pState;
    ZrPlatformStoreUserStats* m_pUserStats;
    ZrPlatformStoreRemoteStorage* m_pRemoteStorage;
    u64 m_uUserId;
    u32 m_uAppId;
    bool m_bStatsReceived = false;
};
