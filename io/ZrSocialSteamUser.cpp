// ZrSocialSteamUser: each request calls the store and registers a callback for its answer; the handlers read the
// answer blocks (texts bounded by their arrays, counts by their capacity) and deliver the replies.
#include "io/ZrSocialSteamUser.h"

#include "core/ZrLogger.h"
#include "io/ZrSocialSteamInstance.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <climits>
#include <cstring>

namespace
{
using QueryReturnData = ZrSocialObject::QueryReturnData;

// A copy of the answer block: the library's buffer need not be aligned for its fields.
template <class T>
T ReadAnswer(const void* parameter)
{
    T answer;
    std::memcpy(&answer, parameter, sizeof(T));
    return answer;
}

// A fixed text array of the library, which need not be terminated.
ZrString8 Text(const char* array, u32 size)
{
    return ZrString8(array, size);
}

constexpr i32 FieldSize(u32 bytes)
{
    return static_cast<i32>(bytes);
}
} // namespace

ZrSocialSteamUser::ZrSocialSteamUser(ZrSocialSteamInstance* owner, ZrSocialSteamState* state,
                                     ZrPlatformStoreUserStats* userStats, ZrPlatformStoreRemoteStorage* remoteStorage,
                                     u32 appId, u64 userId)
    : m_pOwner(owner), m_pState(state), m_pUserStats(userStats), m_pRemoteStorage(remoteStorage), m_uUserId(userId),
      m_uAppId(appId)
{
    if (!ListenForSubscriptions())
        ZR_LOG_WARNING("ZrSocialSteamUser: workshop subscriptions will not be heard of\n");
}

ZrSocialSteamUser::~ZrSocialSteamUser()
{
    CutOff();
}

void ZrSocialSteamUser::CutOff()
{
    if (m_pState)
        m_pState->WithdrawRequestsOf(this);
    m_pState = nullptr;
    m_pOwner = nullptr;
    m_pUserStats = nullptr;
    m_pRemoteStorage = nullptr;
}

bool ZrSocialSteamUser::ListenForSubscriptions()
{
    if (!m_pState)
        return false;
    auto* reply = new FileSubscribedReturnData();
    if (reply)
        reply->m_uKind = KIND_FILE_SUBSCRIBED;
    ZrSocialSteamCallback* callback =
        m_pState->CreateRequest(reply, STORE_CALLBACK_FILE_SUBSCRIBED, FieldSize(sizeof(ZrStoreFileSubscribedAnswer)),
                                &ZrSocialSteamUser::OnFileSubscribed, this);
    return callback && m_pState->RegisterStanding(callback);
}

i32 ZrSocialSteamUser::Issue(QueryReturnData* reply, i32 callbackId, i32 parameterSize, u64 call,
                             void (*handler)(const void*, QueryReturnData*, void*))
{
    ZrSocialSteamCallback* callback = m_pState->CreateRequest(reply, callbackId, parameterSize, handler, this);
    if (!callback)
        return NO_REQUEST;
    i32 id = reply->m_iRequestId;
    return m_pState->RegisterCallResult(callback, call) ? id : NO_REQUEST;
}

bool ZrSocialSteamUser::RequestDetails(u64 publishedId, QueryReturnData* reply,
                                       void (*handler)(const void*, QueryReturnData*, void*))
{
    if (!reply) {
        ZR_LOG_ERROR("ZrSocialSteamUser: out of memory for a details reply\n");
        return false;
    }
    u64 call = m_pRemoteStorage ? m_pRemoteStorage->GetPublishedFileDetails(publishedId, 0) : 0;
    if (call == 0) {
        delete reply;
        return false;
    }
    return Issue(reply, STORE_CALLBACK_FILE_DETAILS, FieldSize(sizeof(ZrStoreFileDetailsAnswer)), call, handler) !=
           NO_REQUEST;
}

//-----------------------------------------------------------------------------
// Statistics and achievements
//-----------------------------------------------------------------------------

i32 ZrSocialSteamUser::RequestStats()
{
    if (!m_pState || !m_pUserStats)
        return NO_REQUEST;
    if (m_bStatsReceived)
        return 0;
    ZrSocialSteamCallback* callback = m_pState->CreateRequest(
        new QueryReturnData(KIND_STATS_RECEIVED), STORE_CALLBACK_STATS_RECEIVED,
        FieldSize(sizeof(ZrStoreStatsReceivedAnswer)), &ZrSocialSteamUser::OnStatsReceived, this);
    if (!callback)
        return NO_REQUEST;
    i32 id = callback->m_pReply->m_iRequestId;
    m_pState->RegisterStanding(callback);
    if (!m_pUserStats->RequestCurrentStats()) {
        m_pState->Withdraw(callback);
        return NO_REQUEST;
    }
    return id;
}

i32 ZrSocialSteamUser::StoreStats()
{
    if (!m_pState || !m_pUserStats || !m_bStatsReceived)
        return NO_REQUEST;
    ZrSocialSteamCallback* callback = m_pState->CreateRequest(
        new QueryReturnData(KIND_STATS_STORED), STORE_CALLBACK_STATS_STORED, FieldSize(sizeof(ZrStoreStatsStoredAnswer)),
        &ZrSocialSteamUser::OnStatsStored, this);
    if (!callback)
        return NO_REQUEST;
    i32 id = callback->m_pReply->m_iRequestId;
    m_pState->RegisterStanding(callback);
    if (!m_pUserStats->StoreStats()) {
        m_pState->Withdraw(callback);
        return NO_REQUEST;
    }
    return id;
}

bool ZrSocialSteamUser::GetAchievement(const char* name, bool* achieved, ZrDate* unlockDate)
{
    if (!m_pUserStats || !m_bStatsReceived)
        return false;
    if (!name || !achieved || !unlockDate) {
        ZR_LOG_ERROR("ZrSocialSteamUser::GetAchievement: no achievement name or no place for the answer\n");
        return false;
    }
    bool unlocked = false;
    u32 time = 0;
    if (!m_pUserStats->GetAchievementAndUnlockTime(name, &unlocked, &time))
        return false;
    *achieved = unlocked;
    *unlockDate = ZrDate::FromUnixTime(time);
    return true;
}

bool ZrSocialSteamUser::SetAchievement(const char* name, bool achieved)
{
    if (!m_pUserStats || !m_bStatsReceived)
        return false;
    if (!name) {
        ZR_LOG_ERROR("ZrSocialSteamUser::SetAchievement: no achievement name\n");
        return false;
    }
    return achieved ? m_pUserStats->SetAchievement(name) : m_pUserStats->ClearAchievement(name);
}

u32 ZrSocialSteamUser::ProgressPercent(f32 progress)
{
    // Negative and NaN fractions give 0; the store takes no current value above its maximum.
    if (!(progress > 0.0f))
        return 0;
    f32 percent = progress * 100.0f;
    return percent >= 100.0f ? 100u : static_cast<u32>(percent);
}

bool ZrSocialSteamUser::IndicateAchievementProgress(const char* name, f32 progress)
{
    if (!m_pUserStats || !m_bStatsReceived)
        return false;
    if (!name) {
        ZR_LOG_ERROR("ZrSocialSteamUser::IndicateAchievementProgress: no achievement name\n");
        return false;
    }
    if (!(progress >= 0.0f && progress <= 1.0f))
        ZR_LOG_WARNING("ZrSocialSteamUser::IndicateAchievementProgress: progress %f of \"%s\" is outside 0..1\n",
                       static_cast<double>(progress), name);
    return m_pUserStats->IndicateAchievementProgress(name, ProgressPercent(progress), 100);
}

//-----------------------------------------------------------------------------
// Shared and workshop files
//-----------------------------------------------------------------------------

i32 ZrSocialSteamUser::UploadFile(const char* fileName, const void* data, u32 size)
{
    if (!m_pState || !m_pRemoteStorage)
        return NO_REQUEST;
    if (!fileName || !*fileName || (!data && size) || size > static_cast<u32>(INT_MAX)) {
        ZR_LOG_ERROR("ZrSocialSteamUser::UploadFile: no file name, no data or %u bytes\n", size);
        return NO_REQUEST;
    }
    if (!m_pRemoteStorage->FileWrite(fileName, data, static_cast<i32>(size))) {
        ZR_LOG_WARNING("ZrSocialSteamUser::UploadFile: the store did not take \"%s\"\n", fileName);
        return NO_REQUEST;
    }
    u64 call = m_pRemoteStorage->FileShare(fileName);
    if (call == 0)
        return NO_REQUEST;
    return Issue(new QueryReturnData(KIND_FILE_UPLOADED), STORE_CALLBACK_FILE_SHARED,
                 FieldSize(sizeof(ZrStoreFileSharedAnswer)), call, &ZrSocialSteamUser::OnFileShared);
}

i32 ZrSocialSteamUser::PublishFile(const char* fileName, const char* previewFileName, const char* title,
                                   const char* description, u32 fileType, u32 visibility, u32 consumerAppId)
{
    if (!m_pState || !m_pRemoteStorage)
        return NO_REQUEST;
    if (!fileName || !*fileName || !title) {
        ZR_LOG_ERROR("ZrSocialSteamUser::PublishFile: no file name or no title\n");
        return NO_REQUEST;
    }
    u64 call = m_pRemoteStorage->PublishWorkshopFile(fileName, previewFileName ? previewFileName : "", consumerAppId,
                                                     title, description ? description : "", visibility, nullptr,
                                                     fileType);
    if (call == 0)
        return NO_REQUEST;
    return Issue(new QueryReturnData(KIND_FILE_PUBLISHED), STORE_CALLBACK_FILE_PUBLISHED,
                 FieldSize(sizeof(ZrStoreFilePublishedAnswer)), call, &ZrSocialSteamUser::OnFilePublished);
}

i32 ZrSocialSteamUser::DownloadFile(u64 fileHandle)
{
    if (!m_pState || !m_pRemoteStorage)
        return NO_REQUEST;
    u64 call = m_pRemoteStorage->DownloadContent(fileHandle, 0);
    if (call == 0)
        return NO_REQUEST;
    auto* reply = new DownloadFileReturnData();
    if (reply)
        reply->m_uKind = KIND_FILE_DOWNLOADED;
    return Issue(reply, STORE_CALLBACK_CONTENT_DOWNLOADED, FieldSize(sizeof(ZrStoreContentDownloadedAnswer)), call,
                 &ZrSocialSteamUser::OnContentDownloaded);
}

bool ZrSocialSteamUser::GetDownloadProgress(u64 fileHandle, u32* downloaded, u32* expected)
{
    if (!m_pRemoteStorage)
        return false;
    if (!downloaded || !expected) {
        ZR_LOG_ERROR("ZrSocialSteamUser::GetDownloadProgress: no place for the answer\n");
        return false;
    }
    i32 done = 0;
    i32 total = 0;
    if (!m_pRemoteStorage->GetDownloadProgress(fileHandle, &done, &total))
        return false;
    *downloaded = done > 0 ? static_cast<u32>(done) : 0;
    *expected = total > 0 ? static_cast<u32>(total) : 0;
    return true;
}

i32 ZrSocialSteamUser::EnumerateDownloadableFiles()
{
    if (!m_pState || !m_pRemoteStorage)
        return NO_REQUEST;
    ZrSocialDownloadableFileList* list = ZrSocialDownloadableFileList::Create();
    auto* reply = list ? new EnumerateDownloadableFilesReturnData() : nullptr;
    if (!reply) {
        ZR_LOG_ERROR("ZrSocialSteamUser::EnumerateDownloadableFiles: out of memory\n");
        ZrSocialDownloadableFileList::AddRef(list);
        ZrSocialDownloadableFileList::Release(list);
        return NO_REQUEST;
    }
    reply->m_uKind = KIND_FILES_ENUMERATED;
    reply->m_kFiles = list;
    u64 call = m_pRemoteStorage->EnumerateUserSubscribedFiles(0);
    if (call == 0) {
        delete reply;
        return NO_REQUEST;
    }
    return Issue(reply, STORE_CALLBACK_SUBSCRIBED_FILES, FieldSize(sizeof(ZrStoreSubscribedFilesAnswer)), call,
                 &ZrSocialSteamUser::OnFilesEnumerated);
}

u32 ZrSocialSteamUser::ReadDownloadedFile(u64 fileHandle, void* buffer, u32 size, u32 offset)
{
    if (!m_pRemoteStorage || size == 0)
        return 0;
    if (!buffer) {
        ZR_LOG_ERROR("ZrSocialSteamUser::ReadDownloadedFile: no buffer for %u bytes\n", size);
        return 0;
    }
    i32 asked = size > static_cast<u32>(INT_MAX) ? INT_MAX : static_cast<i32>(size);
    i32 read = m_pRemoteStorage->ReadContent(fileHandle, buffer, asked, offset);
    // Never more than was asked for, whatever the store claims.
    return read > 0 ? (static_cast<u32>(read) < size ? static_cast<u32>(read) : size) : 0;
}

//-----------------------------------------------------------------------------
// Answers
//-----------------------------------------------------------------------------

void ZrSocialSteamUser::OnStatsReceived(const void* parameter, QueryReturnData* reply, void* user)
{
    auto* self = static_cast<ZrSocialSteamUser*>(user);
    reply->m_bSucceeded = ReadAnswer<ZrStoreStatsReceivedAnswer>(parameter).m_iResult == STORE_RESULT_OK;
    if (reply->m_bSucceeded)
        self->m_bStatsReceived = true;
    self->Deliver(reply);
}

void ZrSocialSteamUser::OnStatsStored(const void* parameter, QueryReturnData* reply, void* user)
{
    reply->m_bSucceeded = ReadAnswer<ZrStoreStatsStoredAnswer>(parameter).m_iResult == STORE_RESULT_OK;
    static_cast<ZrSocialSteamUser*>(user)->Deliver(reply);
}

void ZrSocialSteamUser::OnFileShared(const void* parameter, QueryReturnData* reply, void* user)
{
    reply->m_bSucceeded = ReadAnswer<ZrStoreFileSharedAnswer>(parameter).m_iResult == STORE_RESULT_OK;
    static_cast<ZrSocialSteamUser*>(user)->Deliver(reply);
}

void ZrSocialSteamUser::OnFilePublished(const void* parameter, QueryReturnData* reply, void* user)
{
    reply->m_bSucceeded = ReadAnswer<ZrStoreFilePublishedAnswer>(parameter).m_iResult == STORE_RESULT_OK;
    static_cast<ZrSocialSteamUser*>(user)->Deliver(reply);
}

void ZrSocialSteamUser::OnFilesEnumerated(const void* parameter, QueryReturnData* reply, void* user)
{
    auto* self = static_cast<ZrSocialSteamUser*>(user);
    auto* first = static_cast<EnumerateDownloadableFilesReturnData*>(reply);
    // 616 bytes: too large to copy for a count and a few ids.
    const auto* answer = static_cast<const ZrStoreSubscribedFilesAnswer*>(parameter);
    i32 result;
    u32 count;
    std::memcpy(&result, &answer->m_iResult, sizeof(result));
    std::memcpy(&count, &answer->m_uCount, sizeof(count));
    first->m_bSucceeded = result == STORE_RESULT_OK;
    u32 made = 0;
    if (first->m_bSucceeded) {
        if (count > ZrStoreSubscribedFilesAnswer::MAX_IDS) {
            ZR_LOG_WARNING("ZrSocialSteamUser: the store lists %u subscribed files in a block of %u\n", count,
                           ZrStoreSubscribedFilesAnswer::MAX_IDS);
            count = ZrStoreSubscribedFilesAnswer::MAX_IDS;
        }
        // From the last to the first, as the store expects to hear of them.
        for (u32 i = count; i-- > 0;) {
            u64 publishedId;
            std::memcpy(&publishedId, &answer->m_auPublishedIds[i], sizeof(publishedId));
            auto* details = new EnumerateDownloadableFilesReturnData();
            if (details) {
                details->m_uKind = KIND_FILES_ENUMERATED;
                // The caller hears of its enumeration under the id it was given.
                details->m_iRequestId = first->m_iRequestId;
                details->m_kFiles = first->m_kFiles;
            }
            if (self->RequestDetails(publishedId, details, &ZrSocialSteamUser::OnEnumeratedFileDetails))
                ++made;
            else
                first->m_bSucceeded = false;
        }
    }
    if (first->m_kFiles)
        first->m_kFiles->m_uExpected = made;
    if (made == 0)
        self->Deliver(first);
}

void ZrSocialSteamUser::OnEnumeratedFileDetails(const void* parameter, QueryReturnData* reply, void* user)
{
    auto* self = static_cast<ZrSocialSteamUser*>(user);
    auto* record = static_cast<EnumerateDownloadableFilesReturnData*>(reply);
    ZrSocialDownloadableFileList* list = record->m_kFiles.Get();
    if (!list)
        return;
    const auto* answer = static_cast<const ZrStoreFileDetailsAnswer*>(parameter);
    i32 result;
    std::memcpy(&result, &answer->m_iResult, sizeof(result));
    ZrSocialDownloadableFile file;
    if (result == STORE_RESULT_OK) {
        u32 consumer;
        std::memcpy(&consumer, &answer->m_uConsumerAppId, sizeof(consumer));
        file.m_strTitle = Text(answer->m_acTitle, ZrStoreFileDetailsAnswer::TITLE_SIZE);
        file.m_strDescription = Text(answer->m_acDescription, ZrStoreFileDetailsAnswer::DESCRIPTION_SIZE);
        std::memcpy(&file.m_uFileHandle, &answer->m_uFileHandle, sizeof(u64));
        std::memcpy(&file.m_uPreviewHandle, &answer->m_uPreviewHandle, sizeof(u64));
        file.m_strFileName = Text(answer->m_acFileName, ZrStoreFileDetailsAnswer::FILE_NAME_SIZE);
        std::memcpy(&file.m_uFileSize, &answer->m_uFileSize, sizeof(u32));
        std::memcpy(&file.m_uPreviewSize, &answer->m_uPreviewSize, sizeof(u32));
        file.m_bForThisApplication = consumer == self->m_uAppId;
    }
    // An entry that cannot be kept is no longer expected, so the list still completes.
    if (!list->Append(file) && list->m_uExpected > 0)
        --list->m_uExpected;
    if (list->GetCount() == list->m_uExpected)
        self->Deliver(record);
}

void ZrSocialSteamUser::OnContentDownloaded(const void* parameter, QueryReturnData* reply, void* user)
{
    auto* record = static_cast<DownloadFileReturnData*>(reply);
    auto answer = ReadAnswer<ZrStoreContentDownloadedAnswer>(parameter);
    record->m_bSucceeded = answer.m_iResult == STORE_RESULT_OK;
    if (record->m_bSucceeded) {
        record->m_uFileHandle = answer.m_uContentHandle;
        record->m_strFileName = Text(answer.m_acFileName, ZrStoreContentDownloadedAnswer::FILE_NAME_SIZE);
        record->m_uSize = answer.m_uSize;
    }
    static_cast<ZrSocialSteamUser*>(user)->Deliver(record);
}

void ZrSocialSteamUser::OnFileSubscribed(const void* parameter, QueryReturnData* reply, void* user)
{
    auto* self = static_cast<ZrSocialSteamUser*>(user);
    auto answer = ReadAnswer<ZrStoreFileSubscribedAnswer>(parameter);
    auto* details = new FileSubscribedReturnData();
    if (details) {
        details->m_uKind = KIND_FILE_SUBSCRIBED;
        details->m_iRequestId = reply->m_iRequestId;
    }
    bool asked = self->RequestDetails(answer.m_uPublishedId, details, &ZrSocialSteamUser::OnSubscribedFileDetails);
    // Each callback object runs once: a fresh one waits for the next notice.
    if (!self->ListenForSubscriptions())
        ZR_LOG_WARNING("ZrSocialSteamUser: further workshop subscriptions will not be heard of\n");
    if (!asked) {
        reply->m_bSucceeded = false;
        self->Deliver(reply);
    }
}

void ZrSocialSteamUser::OnSubscribedFileDetails(const void* parameter, QueryReturnData* reply, void* user)
{
    auto* record = static_cast<FileSubscribedReturnData*>(reply);
    const auto* answer = static_cast<const ZrStoreFileDetailsAnswer*>(parameter);
    i32 result;
    std::memcpy(&result, &answer->m_iResult, sizeof(result));
    record->m_bSucceeded = result == STORE_RESULT_OK;
    if (record->m_bSucceeded)
        std::memcpy(&record->m_uFileHandle, &answer->m_uFileHandle, sizeof(u64));
    static_cast<ZrSocialSteamUser*>(user)->Deliver(record);
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialSteamUser, "ZrSocialSteamUser", ZrSocialUser, RTTI_MODULE_ONLINE,
                             SOCIAL_CLASS_STEAM_USER, ZR_SOCIAL_FLAGS_NEVER_CREATED, nullptr)
