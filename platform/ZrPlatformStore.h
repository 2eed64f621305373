// ZrPlatformStore: the store client library as the program sees it: ten entry points found by name, a client that
// hands out interfaces by version string, the callback-object layout the library calls back through and the answer
// blocks it passes. No such library exists on this platform: the lookup answers null until a provider (the
// in-process store) is installed.
//
// Sections:
//   1. Result codes and callback ids
//   2. Answer blocks (byte layouts fixed by the library)
//   3. Callback objects
//   4. Interfaces
//   5. Entry points and the library lookup
#pragma once

#include "platform/ZrTypes.h"

#include <cstddef>

//-----------------------------------------------------------------------------
// 1. Result codes and callback ids
//-----------------------------------------------------------------------------

// Result codes carried by answers; only STORE_RESULT_OK is success.
enum EStoreResult : i32
{
    STORE_RESULT_OK = 1,
    STORE_RESULT_FAIL = 2,
    STORE_RESULT_NO_CONNECTION = 3,
    STORE_RESULT_INVALID_PARAM = 8,
    STORE_RESULT_FILE_NOT_FOUND = 9,
};

enum EStoreCallbackId : i32
{
    STORE_CALLBACK_SHUTDOWN = 704,
    STORE_CALLBACK_STATS_RECEIVED = 1101,
    STORE_CALLBACK_STATS_STORED = 1102,
    STORE_CALLBACK_FILE_SHARED = 1307,
    STORE_CALLBACK_FILE_PUBLISHED = 1309,
    STORE_CALLBACK_SUBSCRIBED_FILES = 1314,
    STORE_CALLBACK_CONTENT_DOWNLOADED = 1317,
    STORE_CALLBACK_FILE_DETAILS = 1318,
    STORE_CALLBACK_FILE_SUBSCRIBED = 1321,
};

// The connected universe as the utilities interface reports it.
enum EStoreUniverse : i32
{
    STORE_UNIVERSE_INVALID = 0,
    STORE_UNIVERSE_PUBLIC = 1,
    STORE_UNIVERSE_BETA = 2,
    STORE_UNIVERSE_INTERNAL = 3,
    STORE_UNIVERSE_DEV = 4,
};

//-----------------------------------------------------------------------------
// 2. Answer blocks. The library writes them; the program reads only the fields it names. Texts are fixed arrays
// that the library need not terminate, so readers bound them by the array size.
//-----------------------------------------------------------------------------

struct ZrStoreShutdownAnswer
{
    u8 m_uUnused;
};

struct ZrStoreStatsReceivedAnswer
{
    u64 m_uGameId;
    i32 m_iResult;
    u8 m_aPadding[4];
    u64 m_uUserId;
};

struct ZrStoreStatsStoredAnswer
{
    u64 m_uGameId;
    i32 m_iResult;
    u8 m_aPadding[4];
};

struct ZrStoreFileSharedAnswer
{
    i32 m_iResult;
    u8 m_aPadding[4];
    u64 m_uFileHandle;
};

struct ZrStoreFilePublishedAnswer
{
    i32 m_iResult;
    u8 m_aPadding[4];
    u64 m_uPublishedId;
    u8 m_bNeedsAgreement;
    u8 m_aPadding2[7];
};

struct ZrStoreSubscribedFilesAnswer
{
    static constexpr u32 MAX_IDS = 50;
    i32 m_iResult;
    u32 m_uCount;
    u32 m_uTotal;
    u8 m_aPadding[4];
    u64 m_auPublishedIds[MAX_IDS];
    u32 m_auSubscribedTimes[MAX_IDS];
};

struct ZrStoreContentDownloadedAnswer
{
    static constexpr u32 FILE_NAME_SIZE = 260;
    i32 m_iResult;
    u8 m_aPadding[4];
    u64 m_uContentHandle;
    u32 m_uAppId;
    u32 m_uSize;
    char m_acFileName[FILE_NAME_SIZE];
    u8 m_aPadding2[4];
    u64 m_uOwnerId;
};

struct ZrStoreFileDetailsAnswer
{
    static constexpr u32 TITLE_SIZE = 129;
    static constexpr u32 DESCRIPTION_SIZE = 8000;
    static constexpr u32 TAGS_SIZE = 1025;
    static constexpr u32 FILE_NAME_SIZE = 260;
    static constexpr u32 URL_SIZE = 256;
    i32 m_iResult;
    u8 m_aPadding[4];
    u64 m_uPublishedId;
    u32 m_uCreatorAppId;
    u32 m_uConsumerAppId;
    char m_acTitle[TITLE_SIZE];
    char m_acDescription[DESCRIPTION_SIZE];
    u8 m_aPadding2[7];
    u64 m_uFileHandle;
    u64 m_uPreviewHandle;
    u64 m_uOwnerId;
    u32 m_uCreated;
    u32 m_uUpdated;
    u32 m_uVisibility;
    u8 m_bBanned;
    u8 m_bAccepted;
    char m_acTags[TAGS_SIZE];
    char m_acFileName[FILE_NAME_SIZE];
    u8 m_aPadding3[1];
    u32 m_uFileSize;
    u32 m_uPreviewSize;
    char m_acUrl[URL_SIZE];
    u32 m_uFileType;
    u8 m_bTagsTruncated;
    u8 m_aPadding4[7];
};

struct ZrStoreFileSubscribedAnswer
{
    u64 m_uPublishedId;
    u32 m_uAppId;
    u8 m_aPadding[4];
};

// The sizes and offsets the program reads are the library's, whatever the compiler.
static_assert(sizeof(ZrStoreShutdownAnswer) == 1);
static_assert(sizeof(ZrStoreStatsReceivedAnswer) == 24 && offsetof(ZrStoreStatsReceivedAnswer, m_iResult) == 8);
static_assert(sizeof(ZrStoreStatsStoredAnswer) == 16 && offsetof(ZrStoreStatsStoredAnswer, m_iResult) == 8);
static_assert(sizeof(ZrStoreFileSharedAnswer) == 16 && offsetof(ZrStoreFileSharedAnswer, m_iResult) == 0);
static_assert(sizeof(ZrStoreFilePublishedAnswer) == 24 && offsetof(ZrStoreFilePublishedAnswer, m_iResult) == 0);
static_assert(sizeof(ZrStoreSubscribedFilesAnswer) == 616);
static_assert(offsetof(ZrStoreSubscribedFilesAnswer, m_uCount) == 4);
static_assert(offsetof(ZrStoreSubscribedFilesAnswer, m_auPublishedIds) == 16);
static_assert(sizeof(ZrStoreContentDownloadedAnswer) == 296);
static_assert(offsetof(ZrStoreContentDownloadedAnswer, m_uContentHandle) == 8);
static_assert(offsetof(ZrStoreContentDownloadedAnswer, m_uSize) == 20);
static_assert(offsetof(ZrStoreContentDownloadedAnswer, m_acFileName) == 24);
static_assert(sizeof(ZrStoreFileDetailsAnswer) == 9760);
static_assert(offsetof(ZrStoreFileDetailsAnswer, m_uConsumerAppId) == 20);
static_assert(offsetof(ZrStoreFileDetailsAnswer, m_acTitle) == 24);
static_assert(offsetof(ZrStoreFileDetailsAnswer, m_acDescription) == 153);
static_assert(offsetof(ZrStoreFileDetailsAnswer, m_uFileHandle) == 8160);
static_assert(offsetof(ZrStoreFileDetailsAnswer, m_uPreviewHandle) == 8168);
static_assert(offsetof(ZrStoreFileDetailsAnswer, m_acFileName) == 9223);
static_assert(offsetof(ZrStoreFileDetailsAnswer, m_uFileSize) == 9484);
static_assert(offsetof(ZrStoreFileDetailsAnswer, m_uPreviewSize) == 9488);
static_assert(sizeof(ZrStoreFileSubscribedAnswer) == 16 && offsetof(ZrStoreFileSubscribedAnswer, m_uPublishedId) == 0);

//-----------------------------------------------------------------------------
// 3. Callback objects: the library calls them through this table, in this slot order, and reads the flags byte and
// the callback id after it. The library never destroys one.
//-----------------------------------------------------------------------------

class ZrPlatformStoreCallback
{
public:
    // The answer to one API call (call result); the I/O-failure flag says the answer could not be fetched.
    virtual void RunWithCall(void* parameter, bool ioFailure, u64 call) = 0;
    // An answer to a standing registration.
    virtual void Run(void* parameter) = 0;
    virtual i32 GetParameterSize() = 0;

    u8 m_uCallbackFlags = 0;
    i32 m_iCallbackId = 0;

protected:
    ~ZrPlatformStoreCallback() = default;
};

//-----------------------------------------------------------------------------
// 4. Interfaces
//-----------------------------------------------------------------------------
// Handed out by the client object. A call handle of 0 means the library refused the call.

// Interface version strings the program was built against; the client hands out an interface only by its version.
constexpr const char* ZR_STORE_VERSION_UTILS = "SteamUtils006";
constexpr const char* ZR_STORE_VERSION_USER = "SteamUser017";
constexpr const char* ZR_STORE_VERSION_USER_STATS = "STEAMUSERSTATS_INTERFACE_VERSION011";
constexpr const char* ZR_STORE_VERSION_REMOTE_STORAGE = "STEAMREMOTESTORAGE_INTERFACE_VERSION012";
constexpr const char* ZR_STORE_VERSION_FRIENDS = "SteamFriends014";

class ZrPlatformStoreUtils
{
public:
    virtual u32 GetAppId() = 0;
    virtual i32 GetConnectedUniverse() = 0;
    // Lets the library do its per-frame work.
    virtual void RunFrame() = 0;

protected:
    ~ZrPlatformStoreUtils() = default;
};

class ZrPlatformStoreUser
{
public:
    virtual u64 GetUserId() = 0;

protected:
    ~ZrPlatformStoreUser() = default;
};

class ZrPlatformStoreUserStats
{
public:
    // Answered later by STORE_CALLBACK_STATS_RECEIVED; false when the request cannot be sent.
    virtual bool RequestCurrentStats() = 0;
    // Answered later by STORE_CALLBACK_STATS_STORED.
    virtual bool StoreStats() = 0;
    // The unlock time is in seconds since 1970-01-01 UTC (0 while locked).
    virtual bool GetAchievementAndUnlockTime(const char* name, bool* achieved, u32* unlockTime) = 0;
    virtual bool SetAchievement(const char* name) = 0;
    virtual bool ClearAchievement(const char* name) = 0;
    virtual bool IndicateAchievementProgress(const char* name, u32 current, u32 maximum) = 0;

protected:
    ~ZrPlatformStoreUserStats() = default;
};

class ZrPlatformStoreRemoteStorage
{
public:
    virtual bool FileWrite(const char* fileName, const void* data, i32 size) = 0;
    // STORE_CALLBACK_FILE_SHARED.
    virtual u64 FileShare(const char* fileName) = 0;
    // STORE_CALLBACK_FILE_PUBLISHED; tags may be null.
    virtual u64 PublishWorkshopFile(const char* fileName, const char* previewFileName, u32 consumerAppId,
                                    const char* title, const char* description, u32 visibility, const void* tags,
                                    u32 fileType) = 0;
    // STORE_CALLBACK_CONTENT_DOWNLOADED.
    virtual u64 DownloadContent(u64 contentHandle, u32 priority) = 0;
    virtual bool GetDownloadProgress(u64 contentHandle, i32* downloaded, i32* expected) = 0;
    // STORE_CALLBACK_SUBSCRIBED_FILES.
    virtual u64 EnumerateUserSubscribedFiles(u32 startIndex) = 0;
    // STORE_CALLBACK_FILE_DETAILS.
    virtual u64 GetPublishedFileDetails(u64 publishedId, u32 maxAgeSeconds) = 0;
    // Bytes copied from downloaded content; 0 when there is nothing to read.
    virtual i32 ReadContent(u64 contentHandle, void* buffer, i32 size, u32 offset) = 0;

protected:
    ~ZrPlatformStoreRemoteStorage() = default;
};

class ZrPlatformStoreFriends
{
public:
    virtual void ActivateOverlayToWebPage(const char* url) = 0;

protected:
    ~ZrPlatformStoreFriends() = default;
};

// Each getter answers null for a version string it does not know.
class ZrPlatformStoreClient
{
public:
    virtual ZrPlatformStoreUtils* GetUtils(i32 pipe, const char* version) = 0;
    virtual ZrPlatformStoreUser* GetUser(i32 user, i32 pipe, const char* version) = 0;
    virtual ZrPlatformStoreUserStats* GetUserStats(i32 user, i32 pipe, const char* version) = 0;
    virtual ZrPlatformStoreRemoteStorage* GetRemoteStorage(i32 user, i32 pipe, const char* version) = 0;
    virtual ZrPlatformStoreFriends* GetFriends(i32 user, i32 pipe, const char* version) = 0;

protected:
    ~ZrPlatformStoreClient() = default;
};

//-----------------------------------------------------------------------------
// 5. Entry points and the library lookup
//-----------------------------------------------------------------------------

using ZrStoreInitSafeFunction = bool (*)();
using ZrStoreShutdownFunction = void (*)();
using ZrStoreRunCallbacksFunction = void (*)();
using ZrStoreClientFunction = ZrPlatformStoreClient* (*)();
using ZrStoreRegisterCallbackFunction = void (*)(ZrPlatformStoreCallback* callback, i32 callbackId);
using ZrStoreUnregisterCallbackFunction = void (*)(ZrPlatformStoreCallback* callback);
using ZrStoreRegisterCallResultFunction = void (*)(ZrPlatformStoreCallback* callback, u64 call);
using ZrStoreUnregisterCallResultFunction = void (*)(ZrPlatformStoreCallback* callback, u64 call);
using ZrStoreGetHandleFunction = i32 (*)();

// The library's file name and the names of the entry points the program imports.
extern const char* const ZR_STORE_LIBRARY_NAME;
constexpr u32 ZR_STORE_ENTRY_POINT_COUNT = 10;
extern const char* const ZR_STORE_ENTRY_POINT_NAMES[ZR_STORE_ENTRY_POINT_COUNT];

// Any exported function; callers cast it to the entry point's own type.
using ZrPlatformStoreProc = void (*)();
// A provider's export table: the function exported under name, or null.
using ZrPlatformStoreLookup = ZrPlatformStoreProc (*)(const char* name);

// Makes lookup the library the process has loaded; null unloads it.
void ZrPlatformStoreInstall(ZrPlatformStoreLookup lookup);
bool ZrPlatformStoreIsLoaded();
// The exported function, or null when no library is loaded or it lacks the name.
ZrPlatformStoreProc ZrPlatformStoreGetEntryPoint(const char* name);
